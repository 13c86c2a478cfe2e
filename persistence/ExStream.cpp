#include "persistence/ExStream.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "persistence/TextCodecs.h"

static_assert(std::endian::native == std::endian::little, "the wire format is written as host bytes");
static_assert(sizeof(TGUID) == 16);

namespace {

std::string Hex(unsigned value)
{
  char buf[16];
  std::snprintf(buf, sizeof buf, "%X", value);
  return buf;
}

[[noreturn]] void TooLarge(int64_t size)
{
  throw ERWError("Data size is too large " + std::to_string(size) + " bytes");
}

// Payload size of one array element by its tag; 0 for tags that make no array.
int64_t ArrayElementSize(uint8_t dt)
{
  switch (dt) {
  case edtByte:
  case edtTrue:
  case edtFalse:
    return 1;
  case edtInteger:
  case edtObjectID:
    return 4;
  case edtFloat:
  case edtDouble:
    return 8;
  case edtPoint:
    return 16;
  case edtVector:
    return 24;
  case edtMatrix:
    return 128;
  case edtVector3f:
    return 12;
  default:
    return 0;
  }
}

// Reads of unknown length are taken in pieces of this size, so that a damaged count
// costs no more memory than the bytes that are really there.
constexpr int64_t ReadChunk = 1 << 20;

}  // namespace

ERWError ERWError::CreateWrongDT(uint8_t Expected, uint8_t Written)
{
  return ERWError("Wrong data type. Expected " + Hex(Expected) + " but found " + Hex(Written));
}

TExStream::TExStream(TStream* AStream) : FDestStream(AStream), FStream(AStream) {}

TExStream::~TExStream() = default;

// --- primitives ---------------------------------------------------------------------

void TExStream::Put(const void* Buffer, int64_t Count)
{
  FStream->WriteBuffer(Buffer, Count);
}

void TExStream::Get(void* Buffer, int64_t Count)
{
  if (Count <= 0)
    return;
  auto* p = static_cast<uint8_t*>(Buffer);
  if (FHasPeek) {
    *p++ = FPeek;
    FHasPeek = false;
    --Count;
  }
  FStream->ReadBuffer(p, Count);
}

int32_t TExStream::GetInt32()
{
  int32_t v;
  Get(&v, 4);
  return v;
}

void TExStream::Expect(uint8_t DT)
{
  for (;;) {
    uint8_t b;
    Get(&b, 1);
    if (b == DT)
      return;
    if (b != edtBlockBegin)
      throw ERWError::CreateWrongDT(DT, b);
  }
}

void TExStream::ReadValue(uint8_t DT, void* Payload, int64_t Size)
{
  Expect(DT);
  Get(Payload, Size);
}

std::vector<uint8_t> TExStream::GetBytes(int64_t Count)
{
  if (Count < 0 || (!Decompressing() && Count > FStream->GetSize() - FStream->GetPosition()))
    RaiseStreamReadError();
  std::vector<uint8_t> out;
  for (int64_t done = 0; done < Count;) {
    const int64_t n = std::min(Count - done, ReadChunk);
    out.resize(static_cast<size_t>(done + n));
    Get(out.data() + done, n);
    done += n;
  }
  return out;
}

void TExStream::PassOver(int64_t Count)
{
  if (Count < 0)
    RaiseStreamReadError();
  if (Decompressing()) {
    // Decompressed data cannot be seeked: it is read and dropped.
    uint8_t buffer[4096];
    while (Count > 0) {
      const int64_t n = std::min<int64_t>(Count, sizeof buffer);
      Get(buffer, n);
      Count -= n;
    }
    return;
  }
  if (Count > FStream->GetSize() - FStream->GetPosition())
    RaiseStreamReadError();
  FStream->Seek(Count, soCurrent);
}

void TExStream::FlushMemStream()
{
  if (!FMemStream)
    return;
  std::unique_ptr<TMemoryStream> m = std::move(FMemStream);
  // A stream handed out by ReadStream is read data: it is dropped, never written back.
  if (FMemStreamPending) {
    FMemStreamPending = false;
    WriteMemStream(*m);
  }
}

// --- writing ------------------------------------------------------------------------

void TExStream::WriteValue(uint8_t DT, const void* Payload, int64_t Size)
{
  WriteDT(DT);
  Put(Payload, Size);
}

void TExStream::WriteDT(uint8_t DT)
{
  FlushMemStream();
  Put(&DT, 1);
}

void TExStream::WriteByte(uint8_t Value)
{
  WriteValue(edtByte, &Value, 1);
}

void TExStream::WriteInteger(int32_t Value)
{
  WriteValue(edtInteger, &Value, 4);
}

void TExStream::WriteObjectID(int32_t Value)
{
  WriteValue(edtObjectID, &Value, 4);
}

void TExStream::WriteString(std::string_view Value)
{
  if (Value.empty()) {
    WriteDT(edtEmptyString);
    return;
  }
  const std::u16string w = Utf8ToUtf16(Value);
  const auto count = static_cast<int32_t>(w.size());
  WriteValue(edtString, &count, 4);
  Put(w.data(), 2 * static_cast<int64_t>(count));
}

void TExStream::WriteASCII(std::string_view Value)
{
  const auto count = static_cast<int32_t>(Value.size());
  WriteValue(edtASCII, &count, 4);
  Put(Value.data(), count);
}

void TExStream::WriteBool(bool Value)
{
  WriteDT(Value ? edtTrue : edtFalse);
}

void TExStream::WriteFloat(double Value)
{
  WriteValue(edtFloat, &Value, 8);
}

void TExStream::WriteDouble(double Value)
{
  WriteValue(edtDouble, &Value, 8);
}

void TExStream::WritePoint(const T2DPoint& Value)
{
  const double d[2] = {Value.x, Value.y};
  WriteValue(edtPoint, d, sizeof d);
}

void TExStream::WriteVector(const TVector3d& Value)
{
  const double d[3] = {Value.x, Value.y, Value.z};
  WriteValue(edtVector, d, sizeof d);
}

void TExStream::WriteQuaternion(const TQuaternion& Value)
{
  const double d[4] = {Value.ImagPart.x, Value.ImagPart.y, Value.ImagPart.z, Value.RealPart};
  WriteValue(edtQuaternion, d, sizeof d);
}

void TExStream::WriteRect(const T2DRect& Value)
{
  const double d[4] = {Value.Left, Value.Bottom, Value.Right, Value.Top};
  WriteValue(edtRect, d, sizeof d);
}

void TExStream::WriteMatrix(const TMatrix4& Value)
{
  WriteValue(edtMatrix, Value.M, sizeof Value.M);
}

void TExStream::WriteGUID(const TGUID& Value)
{
  WriteValue(edtGUID, &Value, 16);
}

void TExStream::WriteRaw(const void* Buffer, size_t Size)
{
  if (Size > static_cast<size_t>(MaxRawDataSize))
    TooLarge(static_cast<int64_t>(std::min<size_t>(Size, INT64_MAX)));
  WriteDT(edtRaw);
  WriteInteger(static_cast<int32_t>(Size));
  Put(Buffer, static_cast<int64_t>(Size));
}

void TExStream::WriteNullRaw()
{
  WriteRaw(nullptr, 0);
}

void TExStream::WriteMemStream(const TMemoryStream& Stream)
{
  WriteRaw(Stream.Memory(), Stream.Bytes().size());
}

TMemoryStream& TExStream::WriteStream()
{
  FMemStream = std::make_unique<TMemoryStream>();
  FMemStreamPending = true;
  return *FMemStream;
}

void TExStream::WriteIntArray(std::span<const int32_t> Data)
{
  const auto count = static_cast<int32_t>(Data.size());
  WriteDT(edtArray);
  WriteValue(edtInteger, &count, 4);
  Put(Data.data(), 4 * static_cast<int64_t>(Data.size()));
}

void TExStream::WriteVectorArray(std::span<const TVector3d> Data)
{
  const auto count = static_cast<int32_t>(Data.size());
  WriteDT(edtArray);
  WriteValue(edtVector, &count, 4);
  for (const TVector3d& v : Data) {
    const double d[3] = {v.x, v.y, v.z};
    Put(d, sizeof d);
  }
}

void TExStream::WriteVector3fArray(std::span<const TVector3f> Data)
{
  static_assert(sizeof(TVector3f) == 12);
  const auto count = static_cast<int32_t>(Data.size());
  WriteDT(edtArray);
  WriteValue(edtVector3f, &count, 4);
  Put(Data.data(), 12 * static_cast<int64_t>(Data.size()));
}

void TExStream::WriteVariant(const TVariant& V)
{
  switch (V.VarType()) {
  case varEmpty:
  case varNull:
    WriteDT(edtEmptyString);
    break;
  case varShortInt:
  case varSmallint:
  case varInteger:
  case varWord:
  case varLongWord:
    // Unsigned 32-bit values keep their bits.
    WriteInteger(static_cast<int32_t>(static_cast<uint32_t>(V.AsInt64())));
    break;
  case varByte:
    WriteByte(static_cast<uint8_t>(V.AsInt64()));
    break;
  case varSingle:
    WriteFloat(V.AsFloat());
    break;
  case varDouble:
  case varCurrency:
    WriteDouble(V.AsFloat());
    break;
  case varOleStr:
  case varString:
  case varUString:
    WriteString(V.TextValue());
    break;
  case varBoolean:
    WriteBool(V.AsBool());
    break;
  default:
    throw ERWError("Unsupported variant type " + Hex(V.VarType()));
  }
}

void TExStream::WriteBegin()
{
  WriteDT(edtBlockBegin);
}

void TExStream::WriteEnd()
{
  WriteBool(false);
  WriteDT(edtBlockEnd);
}

void TExStream::WriteSectionBegin(std::string_view Name, int32_t Version, bool Compressed)
{
  if (FSectionOpened)
    throw ERWError("Section has been already opened");
  WriteDT(edtSectionBegin);
  WriteString(Name);
  FSizeSeekPos = FStream->GetPosition();
  WriteInteger(0);
  WriteInteger(Version);
  WriteBool(Compressed);
  if (Compressed) {
    FCompressor = std::make_unique<TZCompressionStream>(*FDestStream);
    FStream = FCompressor.get();
  }
  FSectionVersion = Version;
  FSectionOpened = true;
}

void TExStream::WriteSectionEnd()
{
  if (!FSectionOpened)
    throw ERWError("Section has not been opened");
  FlushMemStream();
  if (FCompressor) {
    FCompressor->Finish();
    DropZStreams();
  }
  WriteDT(edtSectionEnd);
  const int64_t end = FStream->GetPosition();
  FStream->SetPosition(FSizeSeekPos);
  WriteInteger(static_cast<int32_t>(end - FSizeSeekPos - 5));
  FStream->SetPosition(end);
  FSectionOpened = false;
}

// --- reading ------------------------------------------------------------------------

uint8_t TExStream::ReadDT()
{
  uint8_t b;
  Get(&b, 1);
  return b;
}

uint8_t TExStream::ReadByte()
{
  Expect(edtByte);
  return ReadDT();
}

int32_t TExStream::ReadInteger()
{
  Expect(edtInteger);
  return GetInt32();
}

int32_t TExStream::ReadObjectID()
{
  Expect(edtObjectID);
  return GetInt32();
}

double TExStream::ReadFloat()
{
  double v;
  ReadValue(edtFloat, &v, 8);
  return v;
}

double TExStream::ReadDouble()
{
  double v;
  ReadValue(edtDouble, &v, 8);
  return v;
}

T2DPoint TExStream::ReadPoint()
{
  double d[2];
  ReadValue(edtPoint, d, sizeof d);
  return {d[0], d[1]};
}

TVector3d TExStream::ReadVector()
{
  double d[3];
  ReadValue(edtVector, d, sizeof d);
  return {d[0], d[1], d[2]};
}

TQuaternion TExStream::ReadQuaternion()
{
  double d[4];
  ReadValue(edtQuaternion, d, sizeof d);
  return {{d[0], d[1], d[2]}, d[3]};
}

T2DRect TExStream::ReadRect()
{
  double d[4];
  ReadValue(edtRect, d, sizeof d);
  return {d[0], d[1], d[2], d[3]};
}

TMatrix4 TExStream::ReadMatrix()
{
  TMatrix4 m;
  ReadValue(edtMatrix, m.M, sizeof m.M);
  return m;
}

TGUID TExStream::ReadGUID()
{
  TGUID g;
  ReadValue(edtGUID, &g, 16);
  return g;
}

std::string TExStream::ReadASCII()
{
  Expect(edtASCII);
  const std::vector<uint8_t> bytes = GetBytes(GetInt32());
  return std::string(bytes.begin(), bytes.end());
}

bool TExStream::ReadBool()
{
  const uint8_t b = ReadDT();
  if (b == edtTrue)
    return true;
  if (b == edtFalse)
    return false;
  throw ERWError::CreateWrongDT(edtFalse, b);
}

std::u16string TExStream::GetUtf16()
{
  const int32_t count = GetInt32();
  const std::vector<uint8_t> bytes = GetBytes(2 * static_cast<int64_t>(count));
  std::u16string w(bytes.size() / 2, u'\0');
  if (!bytes.empty())
    std::memcpy(w.data(), bytes.data(), bytes.size());
  return w;
}

std::u16string TExStream::ReadString16()
{
  const uint8_t b = ReadDT();
  if (b == edtEmptyString)
    return {};
  if (b != edtString)
    throw ERWError::CreateWrongDT(edtString, b);
  return GetUtf16();
}

std::string TExStream::ReadString()
{
  return Utf16ToUtf8(ReadString16());
}

void TExStream::ReadRaw(void* Buffer, size_t ExpectedSize)
{
  Expect(edtRaw);
  const int32_t size = ReadInteger();
  if (size < 0 || static_cast<size_t>(size) != ExpectedSize)
    throw ERWError("Invalid raw data size");
  if (size > MaxRawDataSize)
    TooLarge(size);
  Get(Buffer, size);
}

void TExStream::ReadMemStream(TMemoryStream& Stream)
{
  Expect(edtRaw);
  const int32_t size = ReadInteger();
  if (size > MaxRawDataSize)
    TooLarge(size);
  if (size < 0)
    throw ERWError("Invalid raw data size");
  const std::vector<uint8_t> bytes = GetBytes(size);
  const int64_t pos = Stream.GetPosition();
  Stream.SetSize(0);
  Stream.WriteBuffer(bytes.data(), size);
  Stream.SetPosition(std::min<int64_t>(pos, size));
}

TMemoryStream& TExStream::ReadStream()
{
  FMemStream = std::make_unique<TMemoryStream>();
  FMemStreamPending = false;
  ReadMemStream(*FMemStream);
  return *FMemStream;
}

void TExStream::ReadVectorArray(std::span<TVector3d> Data)
{
  Expect(edtArray);
  Expect(edtVector);
  const int32_t count = GetInt32();
  if (count < 0 || static_cast<size_t>(count) != Data.size())
    throw ERWError("Invalid array size");
  for (TVector3d& v : Data) {
    double d[3];
    Get(d, sizeof d);
    v = {d[0], d[1], d[2]};
  }
}

void TExStream::ReadVector3fArray(std::span<TVector3f> Data)
{
  Expect(edtArray);
  Expect(edtVector3f);
  const int32_t count = GetInt32();
  if (count < 0 || static_cast<size_t>(count) != Data.size())
    throw ERWError("Invalid array size");
  Get(Data.data(), 12 * static_cast<int64_t>(Data.size()));
}

TVariant TExStream::ReadVariant()
{
  uint8_t dt = ReadDT();
  if (dt == edtBlockEnd)
    dt = ReadDT();
  switch (dt) {
  case edtEmptyString:
    return TVariant::Null();
  case edtByte:
    return TVariant::Byte(ReadDT());
  case edtInteger:
    return TVariant(GetInt32());
  case edtString: {
    return TVariant::OleStr(Utf16ToUtf8(GetUtf16()));
  }
  case edtTrue:
    return TVariant(true);
  case edtFalse:
    return TVariant(false);
  case edtFloat:
  case edtDouble: {
    double v;
    Get(&v, 8);
    return TVariant(v);
  }
  default:
    throw ERWError("Unsupported data type " + Hex(dt));
  }
}

void TExStream::ReadBegin()
{
  Expect(edtBlockBegin);
}

// Nested blocks are counted rather than recursed into, so that a run of block begins
// in damaged data cannot exhaust the call stack. Only the outermost level may be silent:
// nested blocks are passed over strictly.
void TExStream::SkipUpToTheEnd(bool Silent)
{
  int64_t depth = 0;
  for (;;) {
    const uint8_t dt = ReadDT();
    switch (dt) {
    case edtEmptyString:
    case edtTrue:
    case edtFalse:
      break;
    case edtByte:
      PassOver(1);
      break;
    case edtInteger:
    case edtObjectID:
      PassOver(4);
      break;
    case edtString:
      PassOver(2 * static_cast<int64_t>(GetInt32()));
      break;
    case edtFloat:
    case edtDouble:
      PassOver(8);
      break;
    case edtPoint:
      PassOver(16);
      break;
    case edtVector:
      PassOver(24);
      break;
    case edtQuaternion:
    case edtRect:
      PassOver(32);
      break;
    case edtMatrix:
      PassOver(128);
      break;
    case edtGUID:
      PassOver(16);
      break;
    case edtRaw: {
      const int32_t size = ReadInteger();
      if (size > MaxRawDataSize)
        TooLarge(size);
      if (size < 0)
        throw ERWError("Invalid raw data size");
      PassOver(size);
      break;
    }
    case edtArray: {
      const uint8_t element = ReadDT();
      const int64_t count = GetInt32();
      const int64_t size = ArrayElementSize(element);
      if (size == 0) {
        // Elements of unknown size cannot be passed over.
        if (!Silent || depth > 0)
          throw ERWError("Unknown data type " + Hex(element));
        break;
      }
      PassOver(count < 0 ? -1 : count * size);
      break;
    }
    case edtASCII:
      PassOver(GetInt32());
      break;
    case edtBlockBegin:
      ++depth;
      break;
    case edtBlockEnd:
      if (depth == 0)
        return;
      --depth;
      break;
    default:
      // Silent: the unknown tag alone is consumed and the bytes after it are taken as
      // the next value.
      if (!Silent || depth > 0)
        throw ERWError("Unknown data type " + Hex(dt));
      break;
    }
  }
}

// --- sections -----------------------------------------------------------------------

bool TExStream::OpenSection(std::string_view Name)
{
  if (FSectionOpened)
    throw ERWError("Section has been already opened");
  FlushMemStream();
  const std::u16string wanted = Utf8ToUtf16(Name);
  try {
    FStream->SetPosition(FSectionHeaderPos);
    while (!Eof()) {
      Expect(edtSectionBegin);
      if (ReadString16() != wanted) {
        PassOver(ReadInteger());
        continue;
      }
      FSizeSeekPos = FStream->GetPosition();
      ReadInteger();
      FSectionVersion = ReadInteger();
      if (ReadBool()) {
        FBodyPos = FDestStream->GetPosition();
        StartDecompression();
      }
      FSectionOpened = true;
      return true;
    }
  } catch (const ERWError&) {
    return false;
  } catch (const EStreamError&) {
    return false;
  }
  return false;
}

void TExStream::StartDecompression()
{
  FDecompressor.reset();
  FHasPeek = false;
  FDestStream->SetPosition(FBodyPos);
  FDecompressor = std::make_unique<TZDecompressionStream>(*FDestStream);
  FStream = FDecompressor.get();
}

void TExStream::DropZStreams()
{
  FStream = FDestStream;
  FHasPeek = false;
  FCompressor.reset();
  FDecompressor.reset();
}

void TExStream::CloseSection()
{
  if (!FSectionOpened)
    return;
  DropZStreams();
  FSectionOpened = false;
}

bool TExStream::Eof()
{
  if (!Decompressing())
    return FStream->GetPosition() >= FStream->GetSize();
  if (FHasPeek)
    return false;
  if (FDecompressor->AtEnd() || FStream->Read(&FPeek, 1) != 1)
    return true;
  FHasPeek = true;
  return false;
}

void TExStream::Restart()
{
  // Position 0 of a compressed body is its beginning: decompression starts over.
  if (Decompressing())
    StartDecompression();
  else
    FStream->SetPosition(0);
}

// --- messages -----------------------------------------------------------------------

void TExStream::AppendMsg(const std::string& Msg, TRWMessageKind MsgType)
{
  if (!FMessages)
    FMessages = std::make_unique<std::vector<TRWMessage>>();
  FMessages->push_back({Msg, MsgType});
}

void TExStream::ClearMsgs()
{
  FMessages.reset();
}

std::span<const TRWMessage> TExStream::Messages() const
{
  if (!FMessages)
    return {};
  return *FMessages;
}
