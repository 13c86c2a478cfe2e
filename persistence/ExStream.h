// Binary stream with a one-byte type tag before every value. The tags let a reader verify
// what it gets, step over unknown values and still read files from newer versions. On top
// come nested blocks, sections looked up by name (versioned, body optionally
// zlib-packed), raw byte blocks and a message list. Materials, meshes, edges and 2D
// contours are saved through it.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/Geometry2D.h"
#include "geometry/Vector3D.h"
#include "persistence/Stream.h"
#include "persistence/StringStream.h"
#include "persistence/Variant.h"
#include "persistence/ZlibStream.h"
#include "platform/Exception.h"
#include "platform/Guid.h"

class ERWError : public Exception {
public:
  using Exception::Exception;
  // "Wrong data type. Expected %x but found %x".
  static ERWError CreateWrongDT(uint8_t Expected, uint8_t Written);
};

// Type tags of the wire format.
enum TExDataType : uint8_t {
  edtEmptyString = 0xA0,
  edtByte = 0xA1,
  edtInteger = 0xA2,
  edtString = 0xA3,
  edtTrue = 0xA4,
  edtFalse = 0xA5,
  edtFloat = 0xA6,
  edtDouble = 0xA7,
  edtPoint = 0xA8,
  edtVector = 0xA9,
  edtQuaternion = 0xAA,
  edtMatrix = 0xAB,
  edtVector3f = 0xAE,
  edtRect = 0xAF,
  edtRaw = 0xB0,
  edtObjectID = 0xB1,
  edtGUID = 0xB2,
  edtArray = 0xB3,
  edtASCII = 0xC0,
  edtSectionBegin = 0xF0,
  edtSectionEnd = 0xF1,
  edtBlockBegin = 0xF3,
  edtBlockEnd = 0xF4,
};

// Largest raw data block written, read or passed over.
inline constexpr int64_t MaxRawDataSize = 67108864;

enum TRWMessageKind { rwmkInfo, rwmkError };

struct TRWMessage {
  std::string Text;
  TRWMessageKind Kind = rwmkInfo;
};

class TExStream {
public:
  // The stream is not owned.
  explicit TExStream(TStream* AStream);
  virtual ~TExStream();
  TExStream(const TExStream&) = delete;
  TExStream& operator=(const TExStream&) = delete;

  // --- writing: every operation first writes out a pending memory stream -------------
  void WriteDT(uint8_t DT);
  void WriteByte(uint8_t Value);
  void WriteInteger(int32_t Value);
  void WriteObjectID(int32_t Value);
  // UTF-8 in, UTF-16LE on the wire.
  void WriteString(std::string_view Value);
  // 8-bit text: the bytes as they are.
  void WriteASCII(std::string_view Value);
  void WriteBool(bool Value);
  void WriteFloat(double Value);
  void WriteDouble(double Value);
  void WritePoint(const T2DPoint& Value);
  void WriteVector(const TVector3d& Value);
  void WriteQuaternion(const TQuaternion& Value);
  void WriteRect(const T2DRect& Value);
  void WriteMatrix(const TMatrix4& Value);
  void WriteGUID(const TGUID& Value);
  void WriteRaw(const void* Buffer, size_t Size);
  void WriteNullRaw();
  void WriteMemStream(const TMemoryStream& Stream);
  // A new memory stream for the caller to fill; it is written as raw data at the next
  // write or section operation. A stream still pending is dropped unwritten.
  TMemoryStream& WriteStream();
  void WriteIntArray(std::span<const int32_t> Data);
  void WriteVectorArray(std::span<const TVector3d> Data);
  void WriteVector3fArray(std::span<const TVector3f> Data);
  // By kind; a kind without a tag fails with "Unsupported variant type %x".
  void WriteVariant(const TVariant& V);
  void WriteBegin();
  void WriteEnd();
  void WriteSectionBegin(std::string_view Name, int32_t Version, bool Compressed);
  void WriteSectionEnd();

  // --- reading ---------------------------------------------------------------------
  uint8_t ReadDT();
  uint8_t ReadByte();
  int32_t ReadInteger();
  int32_t ReadObjectID();
  double ReadFloat();
  double ReadDouble();
  T2DPoint ReadPoint();
  TVector3d ReadVector();
  TQuaternion ReadQuaternion();
  T2DRect ReadRect();
  TMatrix4 ReadMatrix();
  TGUID ReadGUID();
  std::string ReadASCII();
  bool ReadBool();
  std::string ReadString();
  void ReadRaw(void* Buffer, size_t ExpectedSize);
  void ReadMemStream(TMemoryStream& Stream);
  // The stream stays owned here until the next ReadStream, WriteStream, write or
  // section operation, or destruction.
  TMemoryStream& ReadStream();
  void ReadVectorArray(std::span<TVector3d> Data);
  void ReadVector3fArray(std::span<TVector3f> Data);
  // Null, 8-bit unsigned, 32-bit integer, text, Boolean or double by the tag; one block
  // end before the value is passed over.
  TVariant ReadVariant();
  void ReadBegin();
  // Passes over values up to and including the end of the current block.
  void SkipUpToTheEnd(bool Silent);

  // --- sections --------------------------------------------------------------------
  bool OpenSection(std::string_view Name);
  void CloseSection();
  // The open section's version; the largest integer outside sections, so that tests
  // for newer versions pass.
  int32_t GetSectVer() const { return FSectionOpened ? FSectionVersion : std::numeric_limits<int32_t>::max(); }
  int32_t SectVer() const { return GetSectVer(); }
  int64_t SectionHeaderPos() const { return FSectionHeaderPos; }
  void SetSectionHeaderPos(int64_t Value) { FSectionHeaderPos = Value; }

  bool Eof();
  void Restart();

  // --- messages --------------------------------------------------------------------
  void AppendMsg(const std::string& Msg, TRWMessageKind MsgType);
  void ClearMsgs();
  std::span<const TRWMessage> Messages() const;

  int32_t Tag() const { return FTag; }
  void SetTag(int32_t Value) { FTag = Value; }

protected:
  // Typed reads of descendants in other units build on these.
  void Put(const void* Buffer, int64_t Count);
  void Get(void* Buffer, int64_t Count);
  // Reads one tag; block begins before it are passed over.
  void Expect(uint8_t DT);
  // Writes out a pending memory stream; drops one handed out by ReadStream.
  void FlushMemStream();

private:
  int32_t GetInt32();
  // A tag and its fixed-size payload.
  void WriteValue(uint8_t DT, const void* Payload, int64_t Size);
  void ReadValue(uint8_t DT, void* Payload, int64_t Size);
  std::u16string ReadString16();
  // Count and UTF-16 code units after a text tag.
  std::u16string GetUtf16();
  std::vector<uint8_t> GetBytes(int64_t Count);
  // Passes over Count bytes that must be there.
  void PassOver(int64_t Count);
  // Opens the decompression of the open section's body, which begins at FBodyPos.
  void StartDecompression();
  bool Compressing() const { return FCompressor && FStream == FCompressor.get(); }
  bool Decompressing() const { return FDecompressor && FStream == FDecompressor.get(); }
  void DropZStreams();

  TStream* FDestStream = nullptr;
  TStream* FStream = nullptr;
  std::unique_ptr<TZCompressionStream> FCompressor;
  std::unique_ptr<TZDecompressionStream> FDecompressor;
  std::unique_ptr<TMemoryStream> FMemStream;
  bool FMemStreamPending = false;  // true for WriteStream, false for ReadStream
  std::unique_ptr<std::vector<TRWMessage>> FMessages;
  int64_t FSectionHeaderPos = 0;
  bool FSectionOpened = false;
  int32_t FSectionVersion = 0;
  int64_t FSizeSeekPos = 0;
  int32_t FTag = 0;
  // Where the compressed body of the open section begins in FDestStream.
  int64_t FBodyPos = 0;
  // The end of a compressed body is known only by reading on: a byte read ahead to
  // answer Eof waits here for the next read.
  bool FHasPeek = false;
  uint8_t FPeek = 0;
};

// Holds a descendant's own stream; a base placed before TExStream, so the stream lives
// longer than everything TExStream does on destruction.
template <class S>
struct TExOwnedStream {
  std::unique_ptr<S> FOwned = std::make_unique<S>();
};

// Over an owned memory stream.
class TExMemStream : private TExOwnedStream<TMemoryStream>, public TExStream {
public:
  TExMemStream() : TExStream(FOwned.get()) {}
  TMemoryStream& MemStream() { return *FOwned; }
};

// Over an owned string stream.
class TExStrStream : private TExOwnedStream<TStringStream>, public TExStream {
public:
  TExStrStream() : TExStream(FOwned.get()) {}
  TStringStream& StrStream() { return *FOwned; }
};

struct TExOwnedFile {
  std::unique_ptr<TFileStream> FFileStream;
};

// Over an owned file stream opened with the given mode.
class TExFileStream : private TExOwnedFile, public TExStream {
public:
  TExFileStream(const std::string& AFileName, uint32_t Mode)
      : TExOwnedFile{std::make_unique<TFileStream>(AFileName, Mode)}, TExStream(FFileStream.get())
  {
  }
  TFileStream& FileStream() { return *FFileStream; }
};
