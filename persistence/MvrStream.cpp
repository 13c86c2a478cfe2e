#include "persistence/MvrStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "persistence/CodePage.h"
#include "persistence/Library.h"
#include "platform/LittleEndian.h"
#include "services/Localization.h"

namespace {

template <class T>
T ReadLE(TStream& S)
{
  uint8_t b[sizeof(T)];
  S.ReadBuffer(b, sizeof(T));
  return GetLE<T>(b);
}

template <class T>
void WriteLE(TStream& S, T Value)
{
  uint8_t b[sizeof(T)];
  PutLE(b, Value);
  S.WriteBuffer(b, sizeof(T));
}

void CheckLength(int Length)
{
  if (Length < 0 || Length > 255)
    throw ERangeError("Range check error");
}

} // namespace

int32_t TMvrStreamWrapper::Position() const
{
  int64_t p = FStream->GetPosition();
  if (p > std::numeric_limits<int32_t>::max())
    throw ERangeError("Range check error");
  return static_cast<int32_t>(p);
}

uint8_t TMvrStreamWrapper::ReadByte() { return ReadLE<uint8_t>(*FStream); }
int8_t TMvrStreamWrapper::ReadShortInt() { return ReadLE<int8_t>(*FStream); }
bool TMvrStreamWrapper::ReadBoolean() { return ReadByte() != 0; }
uint16_t TMvrStreamWrapper::ReadWord() { return ReadLE<uint16_t>(*FStream); }
int16_t TMvrStreamWrapper::ReadSmallInt() { return ReadLE<int16_t>(*FStream); }
int32_t TMvrStreamWrapper::ReadInteger() { return ReadLE<int32_t>(*FStream); }
uint32_t TMvrStreamWrapper::ReadColor() { return ReadLE<uint32_t>(*FStream); }

double TMvrStreamWrapper::ReadDouble() { return ReadLE<double>(*FStream); }

void TMvrStreamWrapper::ReadDoubleArray(std::span<double> Arr)
{
  for (double& d : Arr)
    d = ReadDouble();
}

void TMvrStreamWrapper::WriteByte(uint8_t Value) { WriteLE(*FStream, Value); }
void TMvrStreamWrapper::WriteShortInt(int8_t Value) { WriteLE(*FStream, Value); }
void TMvrStreamWrapper::WriteBoolean(bool Value) { WriteByte(Value ? 1 : 0); }
void TMvrStreamWrapper::WriteWord(uint16_t Value) { WriteLE(*FStream, Value); }
void TMvrStreamWrapper::WriteSmallInt(int16_t Value) { WriteLE(*FStream, Value); }
void TMvrStreamWrapper::WriteInteger(int32_t Value) { WriteLE(*FStream, Value); }
void TMvrStreamWrapper::WriteColor(uint32_t Value) { WriteLE(*FStream, Value); }

void TMvrStreamWrapper::WriteDouble(double Value) { WriteLE(*FStream, Value); }

void TMvrStreamWrapper::WriteDoubleArray(std::span<const double> Arr)
{
  for (double d : Arr)
    WriteDouble(d);
}

std::string TMvrStreamWrapper::ReadString(int Length)
{
  CheckLength(Length);
  uint8_t field[256];
  FStream->ReadBuffer(field, 1 + Length);
  size_t used = std::min<size_t>(field[0], static_cast<size_t>(Length));
  return CodePageToUtf8(std::string_view(reinterpret_cast<const char*>(field + 1), used), CodePageAnsi);
}

void TMvrStreamWrapper::WriteString(const std::string& Value, int Length)
{
  CheckLength(Length);
  std::string bytes = Utf8ToCodePage(Value, CodePageAnsi);
  size_t used = std::min<size_t>(bytes.size(), static_cast<size_t>(Length));
  uint8_t field[256] = {};
  field[0] = static_cast<uint8_t>(used);
  std::memcpy(field + 1, bytes.data(), used);
  FStream->WriteBuffer(field, 1 + Length);
}

std::string TMvrStreamWrapper::ReadStringNL(int Length)
{
  if (Length < 0)
    throw ERangeError("Range check error");
  if (Length > FStream->GetSize() - FStream->GetPosition())
    RaiseStreamReadError();
  std::string bytes(static_cast<size_t>(Length), '\0');
  FStream->ReadBuffer(bytes.data(), Length);
  return CodePageToUtf8(bytes, CodePageAnsi);
}

std::string TMvrStreamWrapper::ReadStringUTF8()
{
  int32_t count = ReadInteger();
  if (count <= 0)
    return {};
  // The count comes from the file: it cannot ask for more than the bytes left.
  if (count > FStream->GetSize() - FStream->GetPosition())
    RaiseStreamReadError();
  std::string text(static_cast<size_t>(count), '\0');
  FStream->ReadBuffer(text.data(), count);
  return text;
}

void TMvrStreamWrapper::WriteStringUTF8(const std::string& Value)
{
  if (Value.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw ERangeError("Range check error");
  WriteInteger(static_cast<int32_t>(Value.size()));
  if (!Value.empty())
    FStream->WriteBuffer(Value.data(), static_cast<int64_t>(Value.size()));
}

void TMvrStreamWrapper::ReadBlock(void* Buffer, int64_t Count) { FStream->ReadBuffer(Buffer, Count); }
void TMvrStreamWrapper::WriteBlock(const void* Buffer, int64_t Count) { FStream->WriteBuffer(Buffer, Count); }
void TMvrStreamWrapper::Seek(int64_t Offset) { FStream->Seek(Offset, soBeginning); }
int64_t TMvrStreamWrapper::BytesLeft() const { return FStream->GetSize() - FStream->GetPosition(); }

void TMvrStreamWrapper::CheckCount(int64_t Count, int64_t ItemSize) const
{
  if (Count > 0 && Count > BytesLeft() / ItemSize)
    RaiseStreamReadError();
}

void RaiseReadErrorOfFile(const std::string& FileName, const EReadError& E)
{
  throw EReadError(TranslateFmt("Не удалось прочитать файл %s: %s", {FileName, E.Message()}));
}

bool TMvrStreamWrapper::Eof() const { return FStream->GetPosition() >= FStream->GetSize(); }
void TMvrStreamWrapper::TrunCate() { FStream->SetSize(0); }

TMvrFileReader::TMvrFileReader(const std::string& FileName) : TMvrStreamWrapper(nullptr)
{
  FFileStream = GetLibManager().OpenFileStream(FileName, 0);
  FStream = FFileStream.get();
}

TMvrFileWriter::TMvrFileWriter(const std::string& FileName) : TMvrStreamWrapper(nullptr)
{
  FFileStream = GetLibManager().OpenFileStream(FileName, fmCreate);
  FStream = FFileStream.get();
  FOwnsStream = true;
}
