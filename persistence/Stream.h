// Byte streams of the run-time library, in place of its stream classes: one interface
// over memory, text and files, so that readers and writers of the binary formats work
// on any of them. Short reads and writes of the Buffer operations raise the stream's
// own read and write errors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Exception.h"

KD_DECLARE_EXCEPTION(EFOpenError, EStreamError);
KD_DECLARE_EXCEPTION(EFCreateError, EStreamError);

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
  virtual ~TStream() = default;
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;

  // Reads or writes up to Count bytes and returns how many were moved.
  virtual int64_t Read(void* Buffer, int64_t Count) = 0;
  virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
  // Returns the new position.
  virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;

  virtual int64_t Size();
  virtual void SetSize(int64_t NewSize);
  int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(int64_t Pos) { Seek(Pos, TSeekOrigin::soBeginning); }

  // All or nothing: "Stream read error" / "Stream write error" when short.
  void ReadBuffer(void* Buffer, int64_t Count);
  void WriteBuffer(const void* Buffer, int64_t Count);
  // Copies Count bytes from Source at its position; Count 0 copies from its start to its end.
  int64_t CopyFrom(TStream& Source, int64_t Count);
};

// Growable bytes in memory. The position may lie past the end; writing there fills the
// gap with zeros.
class TMemoryStream : public TStream {
public:
  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t Size() override { return static_cast<int64_t>(FData.size()); }
  void SetSize(int64_t NewSize) override;

  void Clear();
  uint8_t* Memory() { return FData.data(); }
  const uint8_t* Memory() const { return FData.data(); }
  const std::vector<uint8_t>& Bytes() const { return FData; }

private:
  std::vector<uint8_t> FData;
  int64_t FPosition = 0;
};

// A memory stream whose bytes are also reachable as one string of one character per byte.
class TStringStream : public TMemoryStream {
public:
  TStringStream() = default;
  explicit TStringStream(const std::string& AData);
  std::string DataString() const;
};

// File open modes: fmCreate creates or truncates; the others open an existing file.
enum TFileMode : uint16_t {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmCreate = 0xFF00,
};

class TFileStream : public TStream {
public:
  TFileStream(const std::string& AFileName, uint16_t Mode);
  ~TFileStream() override;

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  void SetSize(int64_t NewSize) override;
  const std::string& FileName() const { return FFileName; }

private:
  std::string FFileName;
  int FHandle = -1;
};
