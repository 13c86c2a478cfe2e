// Plain little-endian fields of the old binary formats, with no tags: integers, doubles,
// colours, raw blocks and fixed-size text fields (one length byte followed by a fixed
// count of ANSI bytes). Reads never guess: running out of data inside a field raises
// EReadError "Stream read error".
#pragma once

#include "platform/Exception.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "persistence/Stream.h"

// "Range check error": a value that does not fit the field asked for.

class TMvrStreamWrapper {
public:
  explicit TMvrStreamWrapper(TStream* AStream) : FStream(AStream) {}
  virtual ~TMvrStreamWrapper() = default;
  TMvrStreamWrapper(const TMvrStreamWrapper&) = delete;
  TMvrStreamWrapper& operator=(const TMvrStreamWrapper&) = delete;

  TStream* Stream() const { return FStream; }
  // The position as a 32-bit integer; ERangeError beyond 2 GB.
  int32_t Position() const;

  uint8_t ReadByte();
  int8_t ReadShortInt();
  // Any non-zero byte is True.
  bool ReadBoolean();
  uint16_t ReadWord();
  int16_t ReadSmallInt();
  int32_t ReadInteger();
  uint32_t ReadColor();
  double ReadDouble();
  void ReadDoubleArray(std::span<double> Arr);

  void WriteByte(uint8_t Value);
  void WriteShortInt(int8_t Value);
  void WriteBoolean(bool Value);
  void WriteWord(uint16_t Value);
  void WriteSmallInt(int16_t Value);
  void WriteInteger(int32_t Value);
  void WriteColor(uint32_t Value);
  void WriteDouble(double Value);
  void WriteDoubleArray(std::span<const double> Arr);

  // A fixed text field of Length bytes (0..255) after the length byte.
  std::string ReadString(int Length);
  void WriteString(const std::string& Value, int Length);
  // Exactly Length bytes of text, all of them taken.
  std::string ReadStringNL(int Length);

  std::string ReadAlf3() { return ReadString(3); }
  std::string ReadAlf4() { return ReadString(4); }
  std::string ReadAlfKW() { return ReadString(6); }
  std::string ReadString10() { return ReadString(10); }
  std::string ReadAlf15() { return ReadString(15); }
  std::string ReadString40() { return ReadString(40); }
  std::string ReadAlfOld() { return ReadString(80); }
  std::string ReadKommentF() { return ReadString(80); }
  std::string ReadShortString() { return ReadString(255); }
  std::string ReadStringNL6() { return ReadStringNL(6); }
  void WriteAlf3(const std::string& Value) { WriteString(Value, 3); }
  void WriteAlf4(const std::string& Value) { WriteString(Value, 4); }
  void WriteAlfKW(const std::string& Value) { WriteString(Value, 6); }
  void WriteString10(const std::string& Value) { WriteString(Value, 10); }
  void WriteAlf15(const std::string& Value) { WriteString(Value, 15); }
  void WriteString40(const std::string& Value) { WriteString(Value, 40); }
  void WriteAlfOld(const std::string& Value) { WriteString(Value, 80); }
  void WriteKommentF(const std::string& Value) { WriteString(Value, 80); }
  void WriteShortString(const std::string& Value) { WriteString(Value, 255); }

  // Text stored as a 32-bit length and its UTF-8 bytes; a length that is not positive
  // means "".
  std::string ReadStringUTF8();
  void WriteStringUTF8(const std::string& Value);

  void ReadBlock(void* Buffer, int64_t Count);
  void WriteBlock(const void* Buffer, int64_t Count);

  // The bytes from the position to the end.
  int64_t BytesLeft() const;
  // Count items of at least ItemSize bytes each cannot follow in the bytes left: the
  // data is damaged or cut short, and EReadError "Stream read error" is raised before
  // anything is made for them.
  void CheckCount(int64_t Count, int64_t ItemSize) const;

  // Absolute position from the start.
  void Seek(int64_t Offset);
  // Named Eof: EOF is a macro of the C library.
  bool Eof() const;
  void TrunCate();

protected:
  TStream* FStream;
};

// Reads a file by plain or library path, or a given stream.
class TMvrFileReader : public TMvrStreamWrapper {
public:
  // Opened through the library manager for reading, others denied writing.
  explicit TMvrFileReader(const std::string& FileName);
  explicit TMvrFileReader(TStream* Stream) : TMvrStreamWrapper(Stream) {}

  // A place for the users of the reader to keep an error text; never set here.
  const std::string& ReadError() const { return FReadError; }
  void SetReadError(const std::string& Value) { FReadError = Value; }

private:
  std::unique_ptr<TStream> FFileStream;
  std::string FReadError;
};

[[noreturn]] void RaiseReadErrorOfFile(const std::string& FileName, const EReadError& E);

// Runs Read, which reads the file FileName; its stream read error is raised again as
// an EReadError that names the file.
template <class F>
auto ReadFileNamed(const std::string& FileName, F&& Read)
{
  try {
    return Read();
  } catch (const EReadError& E) {
    RaiseReadErrorOfFile(FileName, E);
  }
}

// Writes a file by plain or library path (created or truncated), or a given stream.
class TMvrFileWriter : public TMvrStreamWrapper {
public:
  explicit TMvrFileWriter(const std::string& FileName);
  explicit TMvrFileWriter(TStream* Stream) : TMvrStreamWrapper(Stream) {}
  bool OwnsStream() const { return FOwnsStream; }

private:
  std::unique_ptr<TStream> FFileStream;
  bool FOwnsStream = false;
};
