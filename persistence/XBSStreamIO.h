// Buffered little-endian reading and writing of XBS data over a stream. Every read is
// strict: data that ends early raises EXBSReadError "Stream read error". Counts taken
// from the data are checked against what the stream can still hold before anything is
// allocated for them (for a compressed body: what it may still expand to); where that is
// unknown memory grows only with the bytes that actually arrive.
#pragma once

#include "persistence/Stream.h"
#include "platform/LittleEndian.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

// A little-endian number at P; one load on a little-endian machine (the byte loop of
// GetLE is not always folded into one, and the reader takes millions of them).
template <class T>
T XBSLoadLE(const uint8_t* P)
{
  if constexpr (std::endian::native == std::endian::little) {
    T v;
    std::memcpy(&v, P, sizeof v);
    return v;
  } else {
    return GetLE<T>(P);
  }
}

class TXBSReader {
public:
  // SizeKnown: the stream can tell its size (memory and file streams).
  TXBSReader(TStream& Stream, bool SizeKnown);
  // Reads Size bytes in memory that outlive the reader.
  TXBSReader(const uint8_t* Data, size_t Size);
  // Reads a stream of Size bytes into Block (of that size, outliving the reader) as far
  // as the data is read, so that what was read stays in place.
  TXBSReader(TStream& Stream, uint8_t* Block, size_t Size);
  // Puts bytes read ahead back into the stream, so that it stands just past the data.
  ~TXBSReader();
  TXBSReader(const TXBSReader&) = delete;
  TXBSReader& operator=(const TXBSReader&) = delete;

  void Read(void* Buffer, size_t Count)
  {
    if (Count <= FEnd - FPos) {
      std::memcpy(Buffer, FData + FPos, Count);
      FPos += Count;
    } else {
      ReadSlow(Buffer, Count);
    }
  }
  uint8_t ReadByte()
  {
    if (FPos < FEnd)
      return FData[FPos++];
    uint8_t b;
    ReadSlow(&b, 1);
    return b;
  }
  int32_t ReadInt32()
  {
    uint8_t b[4];
    Read(b, 4);
    return XBSLoadLE<int32_t>(b);
  }
  double ReadDouble()
  {
    uint8_t b[8];
    Read(b, 8);
    return XBSLoadLE<double>(b);
  }
  // Over bytes in memory: the next Count bytes in place, read; nullptr over a stream.
  const uint8_t* Take(size_t Count);
  bool InMemory() const { return FStream == nullptr || FBlock; }
  // The next Count bytes in place when they are already there (read), else nullptr.
  const uint8_t* TakeBuffered(size_t Count)
  {
    if (Count > FEnd - FPos)
      return nullptr;
    const uint8_t* p = FData + FPos;
    FPos += Count;
    return p;
  }
  // Bytes already read.
  size_t Consumed() const { return FPos; }
  // Count bytes appended to Out.
  void ReadBytes(std::vector<uint8_t>& Out, size_t Count);
  // Count little-endian UTF-16 code units.
  void ReadUtf16(std::u16string& Out, size_t Count);

  // Bytes the stream can still give: exact when its size is known, else unbounded.
  int64_t Remaining() const;
  [[noreturn]] static void RaiseReadError();

private:
  size_t Fill();
  void ReadSlow(void* Buffer, size_t Count);
  // Into the block: reads on until Count bytes are there or the stream ends.
  bool Ensure(size_t Count);

  TStream* FStream;
  std::vector<uint8_t> FBuffer;
  uint8_t* FBlock = nullptr;
  size_t FBlockSize = 0;
  const uint8_t* FData;
  size_t FPos = 0;
  size_t FEnd = 0;
  int64_t FStreamLeft; // bytes left in the stream after the buffer; max() when unknown
};

class TXBSWriter {
public:
  explicit TXBSWriter(TStream& Stream);
  // Writes what is still buffered, so that a failed save leaves what came before it.
  ~TXBSWriter();
  TXBSWriter(const TXBSWriter&) = delete;
  TXBSWriter& operator=(const TXBSWriter&) = delete;

  void Write(const void* Buffer, size_t Count);
  void WriteByte(uint8_t Value) { Write(&Value, 1); }
  void WriteInt32(int32_t Value);
  void WriteDouble(double Value);
  void WriteUtf16(const std::u16string& Text);
  void Flush();

private:
  TStream& FStream;
  std::vector<uint8_t> FBuffer;
};
