// Byte streams of the run-time library the persistence layer is written against: an
// abstract stream with strict and lenient reads, a growable memory stream, a read-only
// view over bytes someone else owns, and a file stream. Readers of file formats take a
// TStream so that the same code reads files, memory blocks and node data.
#pragma once

#include "platform/Exception.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

KD_DECLARE_EXCEPTION(EFileStreamError, EStreamError);
KD_DECLARE_EXCEPTION(EFCreateError, EFileStreamError);
KD_DECLARE_EXCEPTION(EFOpenError, EFileStreamError);

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
  virtual ~TStream() = default;
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;

  // Reads up to Count bytes; returns how many were read (0 at the end).
  virtual int64_t Read(void* Buffer, int64_t Count) = 0;
  // Writes up to Count bytes; returns how many were written.
  virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
  // Returns the new position; a stream that cannot seek raises EStreamError.
  virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;

  virtual int64_t GetSize();
  virtual void SetSize(int64_t NewSize);
  int64_t GetPosition() { return Seek(0, soCurrent); }
  void SetPosition(int64_t Pos) { Seek(Pos, soBeginning); }

  // Strict forms: a short read raises EReadError "Stream read error", a short write
  // EWriteError "Stream write error".
  void ReadBuffer(void* Buffer, int64_t Count);
  void WriteBuffer(const void* Buffer, int64_t Count);
  // Copies Count bytes from Source (all from its position to its end when Count is 0).
  int64_t CopyFrom(TStream& Source, int64_t Count);
};

[[noreturn]] void RaiseStreamReadError();
[[noreturn]] void RaiseStreamWriteError();

// A stream over a growable block of memory it owns.
class TMemoryStream : public TStream {
public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<uint8_t> Bytes) : FData(std::move(Bytes)) {}
  explicit TMemoryStream(std::string_view Bytes) : FData(Bytes.begin(), Bytes.end()) {}

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t GetSize() override { return static_cast<int64_t>(FData.size()); }
  void SetSize(int64_t NewSize) override;

  void Clear();
  const uint8_t* Memory() const { return FData.data(); }
  const std::vector<uint8_t>& Bytes() const { return FData; }
  std::vector<uint8_t> TakeBytes();
  std::string AsByteString() const { return std::string(FData.begin(), FData.end()); }

private:
  std::vector<uint8_t> FData;
  int64_t FPosition = 0;
};

// A read-only stream over bytes that outlive it.
class TBufferStream : public TStream {
public:
  TBufferStream(const void* Data, size_t Size) : FData(static_cast<const uint8_t*>(Data)), FSize(static_cast<int64_t>(Size)) {}
  explicit TBufferStream(std::string_view Bytes) : TBufferStream(Bytes.data(), Bytes.size()) {}

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t GetSize() override { return FSize; }

private:
  const uint8_t* FData;
  int64_t FSize;
  int64_t FPosition = 0;
};

// File modes of TFileStream. Share modes of the original platform have no counterpart
// here and are accepted for the callers' sake only.
enum TFileMode : uint32_t {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmShareDenyWrite = 0x0020,
  fmShareDenyNone = 0x0040,
  fmCreate = 0xFF00,
};

class TFileStream : public TStream {
public:
  TFileStream(const std::string& FileName, uint32_t Mode);
  ~TFileStream() override;

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  void SetSize(int64_t NewSize) override;

  // Forces the written bytes to the disk; raises EWriteError on failure.
  void Flush();
  const std::string& FileName() const { return FFileName; }

private:
  std::string FFileName;
  int FHandle = -1;
};
