/*
 * Holds a DBF table wholly in memory: loading parses the header, the field descriptors and the
 * fixed-length records, and saving builds the file image afresh and hands it to
 * WriteFileReplacing. Field reads and writes share one path: FindField turns a name into a byte
 * offset, RecordToRead or RecordToWrite picks the record, and the value is converted to or from
 * the raw bytes. Lookup failures go into KodErr, which these calls reset on entry, so it must be
 * examined before the next one; malformed data raises EDbfError. The record length in Zagolovok
 * and the size of each record buffer must change together.
 */
#include "persistence/DbfIII.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

#include "persistence/CodePage.h"
#include "persistence/ReplaceFile.h"
#include "platform/LittleEndian.h"

namespace {

constexpr int HeaderSize = 32;
constexpr int DescriptorSize = 32;
constexpr int MaxFields = 255;
// One less than the 11 bytes a descriptor reserves for the name, so a zero byte always ends it.
constexpr int MaxNameLength = 10;
constexpr std::uint8_t HeaderEnd = 0x0D;
constexpr std::uint8_t FileEnd = 0x1A;
constexpr std::uint8_t DeletedMark = '*';

// Changes only a to z, independent of the locale. The bytes of other letters in UTF-8 are all
// above 0x7F and pass through, so names that differ in the case of Cyrillic letters stay different
// names.
std::string UpperAscii(std::string Text)
{
  for (char& c : Text)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return Text;
}

// A field name as the table keeps it: upper case, at most ten characters of the ANSI
// code page (a longer name is cut, the same way when it is looked up).
std::string FieldName(const std::string& Name)
{
  // The cut is made on the single-byte form, where one byte is one character; cutting the UTF-8
  // text could split a letter and would allow fewer Cyrillic letters than Latin ones.
  std::string ansi = Utf8ToCodePage(UpperAscii(Name), CodePageAnsi);
  if (ansi.size() > MaxNameLength)
    ansi.resize(MaxNameLength);
  return CodePageToUtf8(ansi, CodePageAnsi);
}

// Blanks and control characters off both ends.
std::string Trimmed(const std::string& Text)
{
  size_t first = 0;
  size_t last = Text.size();
  while (first < last && static_cast<unsigned char>(Text[first]) <= ' ')
    ++first;
  while (last > first && static_cast<unsigned char>(Text[last - 1]) <= ' ')
    --last;
  return Text.substr(first, last - first);
}

// Cuts or pads with blanks to exactly Length bytes. Length counts bytes, so the text must already
// be in its single-byte code page.
std::string FitToField(std::string Bytes, size_t Length)
{
  Bytes.resize(Length, ' ');
  return Bytes;
}

// A number of a field's text: "." or "," as the decimal point, whatever the user's
// settings say.
bool TryParseNumber(std::string Text, double& Value)
{
  // A comma is taken as the decimal point only when there is no "." as well: "1,5" gives 1.5,
  // while "1,234.5" keeps its comma and is refused by the end check below.
  auto comma = Text.find(',');
  if (comma != std::string::npos && Text.find('.') == std::string::npos)
    Text[comma] = '.';
  const char* first = Text.data();
  const char* last = Text.data() + Text.size();
  // std::from_chars accepts a leading minus but not a plus, so the plus is stepped over here.
  if (first != last && *first == '+')
    ++first;
  if (first == last)
    return false;
  auto [end, error] = std::from_chars(first, last, Value);
  // The whole text must be used up; "12A" stops at the letter and is refused.
  return error == std::errc() && end == last;
}

std::chrono::year_month_day Today()
{
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return std::chrono::year_month_day{std::chrono::year(local.tm_year + 1900),
                                     std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                     std::chrono::day(static_cast<unsigned>(local.tm_mday))};
}

} // namespace

TDbfIII::TDbfIII() = default;

// A record of blanks. The blank first byte also marks it as not deleted, and blank fields read as
// empty text or 0.
std::unique_ptr<TRecord> TDbfIII::NewRecord() const
{
  auto record = std::make_unique<TRecord>();
  record->Massiv.assign(Zagolovok.DlRecord, ' ');
  return record;
}

// Adds a field at the end of the layout. Every refusal returns before anything but KodErr has
// changed. The type decides the sizes: D is forced to 8 bytes, L to 1, and only N keeps its
// decimals.
void TDbfIII::AddDescriptor(const std::string& Name, char Tip, std::uint8_t Dlina, std::uint8_t Tos)
{
  KodErr = ErrNone;
  if (Tip >= 'a' && Tip <= 'z')
    Tip = static_cast<char>(Tip - 'a' + 'A');
  switch (Tip) {
  case 'C':
    Tos = 0;
    break;
  case 'D':
    Dlina = 8;
    Tos = 0;
    break;
  case 'L':
    Dlina = 1;
    Tos = 0;
    break;
  case 'N':
    if (Dlina < Tos) {
      KodErr = ErrDecimals;
      return;
    }
    break;
  default:
    KodErr = ErrFieldType;
    return;
  }
  // Names are compared in their cut form, so "CustomerName1" and "CustomerName2" both become
  // "CUSTOMERNA" and the second is refused with ErrFieldExists.
  std::string name = FieldName(Name);
  for (const auto& field : SpDeskriptor)
    if (field->Name == name) {
      KodErr = ErrFieldExists;
      return;
    }
  if (SpDeskriptor.size() >= MaxFields || Zagolovok.DlRecord + Dlina > DbfMaxRecordLength) {
    KodErr = ErrTableFull;
    return;
  }
  auto field = std::make_unique<TDeskriptor>();
  field->Name = name;
  field->Tip = Tip;
  field->Dlina = Dlina;
  field->Tos = Tos;
  SpDeskriptor.push_back(std::move(field));
  Zagolovok.DlZagol = static_cast<std::uint16_t>(Zagolovok.DlZagol + DescriptorSize);
  Zagolovok.DlRecord = static_cast<std::uint16_t>(Zagolovok.DlRecord + Dlina);
  ++Zagolovok.DeckriptorCount;
  // Records already held get the new field blank.
  for (auto& record : SpRecord)
    record->Massiv.resize(Zagolovok.DlRecord, ' ');
}

// Fills Zagolovok and appends the descriptors to SpDeskriptor, which the caller has to empty
// first. Bytes must hold at least HeaderSize bytes, as both callers check. It can throw after
// Zagolovok is already overwritten, so a caller that wants the old state must restore it.
void TDbfIII::ReadHeader(const std::vector<std::uint8_t>& Bytes)
{
  Zagolovok.Version = Bytes[0];
  std::copy(Bytes.begin() + 1, Bytes.begin() + 4, Zagolovok.Data);
  Zagolovok.Count = GetLE<std::int32_t>(Bytes.data() + 4);
  Zagolovok.DlZagol = GetLE<std::uint16_t>(Bytes.data() + 8);
  Zagolovok.DlRecord = GetLE<std::uint16_t>(Bytes.data() + 10);
  // The field count comes from the header length, less the closing byte and the 32-byte header: 97
  // gives 96 / 32 - 1 = 2 fields. The division drops a remainder, so a few extra bytes after the
  // descriptors are tolerated; a length below 33 gives -1 and is refused.
  int fields = (static_cast<int>(Zagolovok.DlZagol) - 1) / DescriptorSize - 1;
  if (fields < 0 || fields > MaxFields)
    throw EDbfError("Wrong table header: header length " + std::to_string(Zagolovok.DlZagol));
  Zagolovok.DeckriptorCount = static_cast<std::uint8_t>(fields);
  if (Bytes.size() < static_cast<size_t>(HeaderSize + fields * DescriptorSize))
    throw EDbfError("The table file ends inside its field descriptors");
  for (int i = 0; i < fields; ++i) {
    const std::uint8_t* d = Bytes.data() + HeaderSize + i * DescriptorSize;
    auto field = std::make_unique<TDeskriptor>();
    std::string name(reinterpret_cast<const char*>(d), 11);
    // The name ends at its first zero byte; whatever follows within the 11 bytes is ignored.
    name.resize(std::strlen(name.c_str()));
    field->Name = UpperAscii(CodePageToUtf8(name, CodePageAnsi));
    field->Tip = static_cast<char>(d[11]);
    field->Dlina = d[16];
    field->Tos = d[17];
    SpDeskriptor.push_back(std::move(field));
  }
}

// A record must hold the deletion flag and every field, and fit the record buffer.
void TDbfIII::CheckLayout() const
{
  // Starts at 1 for the deletion flag in front of the fields.
  int length = 1;
  for (const auto& field : SpDeskriptor)
    length += field->Dlina;
  if (SpDeskriptor.size() > MaxFields)
    throw EDbfError("The table has more than 255 fields");
  // FieldBytes and PutField do no bounds check of their own and rely on this. It also guarantees a
  // record length of at least 1, without which the loading loop would not advance. Records longer
  // than their fields are accepted.
  if (Zagolovok.DlRecord < length)
    throw EDbfError("Wrong table header: record length " + std::to_string(Zagolovok.DlRecord) +
                    " is shorter than the fields (" + std::to_string(length) + ")");
  if (Zagolovok.DlRecord > DbfMaxRecordLength)
    throw EDbfError("The table's records are longer than " + std::to_string(DbfMaxRecordLength) + " bytes");
}

// Returns false when the file cannot be read or is shorter than a header; a header that
// contradicts itself raises EDbfError instead.
bool TDbfIII::LoadFromFile(const std::string& NameFile)
{
  SpDeskriptor.clear();
  KodErr = ErrNone;
  std::ifstream in(NameFile, std::ios::binary);
  if (!in)
    return false;
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad() || bytes.size() < HeaderSize)
    return false;
  // A second load replaces what the table held: records of another layout would be
  // garbage under the new fields.
  SpRecord.clear();
  ReadHeader(bytes);
  CheckLayout();
  if (Zagolovok.Count < 0)
    throw EDbfError("Wrong table header: record count " + std::to_string(Zagolovok.Count));
  // Records as far as the file holds them: each is DlRecord bytes, the last one
  // possibly cut short by the end of the file.
  size_t at = Zagolovok.DlZagol;
  const size_t length = Zagolovok.DlRecord;
  for (std::int32_t i = 0; i < Zagolovok.Count && at < bytes.size(); ++i) {
    // For a record cut short by the end of the file, only the bytes present are copied; the rest
    // stays blank from NewRecord.
    size_t n = std::min(length, bytes.size() - at);
    auto record = NewRecord();
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), n, record->Massiv.begin());
    at += n;
    // Deleted records are not kept, so the numbers of later ones move down and a following save
    // leaves them out. With record 2 of 5 deleted, record 3 of the file becomes number 2 and Count
    // becomes 4.
    if (record->Massiv[0] != DeletedMark)
      SpRecord.push_back(std::move(record));
  }
  Zagolovok.Count = static_cast<std::int32_t>(SpRecord.size());
  return true;
}

// Appends the fields of another table file to those already held, without reading its records. If
// it throws, the fields and the header are as they were before.
void TDbfIII::LoadDeskriptorFromFile(const std::string& NameFile)
{
  std::ifstream in(NameFile, std::ios::binary);
  if (!in)
    throw EDbfError("Cannot open the table file " + NameFile);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad() || bytes.size() < HeaderSize)
    throw EDbfError("The table file " + NameFile + " has no whole header");
  // ReadHeader appends to SpDeskriptor, so the held fields are set aside while it runs. The new
  // ones can then be counted separately and dropped again on failure.
  std::vector<std::unique_ptr<TDeskriptor>> held = std::move(SpDeskriptor);
  SpDeskriptor.clear();
  TZagolovok before = Zagolovok;
  try {
    ReadHeader(bytes);
  } catch (...) {
    SpDeskriptor = std::move(held);
    Zagolovok = before;
    throw;
  }
  // The table's layout follows the fields it now has, and Count the records it holds.
  std::vector<std::unique_ptr<TDeskriptor>> read = std::move(SpDeskriptor);
  SpDeskriptor = std::move(held);
  int length = 1;
  for (const auto& field : SpDeskriptor)
    length += field->Dlina;
  // New fields go behind the held ones, so the offsets of the held fields do not move and existing
  // records only need blanks at their end.
  for (auto& field : read) {
    length += field->Dlina;
    SpDeskriptor.push_back(std::move(field));
  }
  if (SpDeskriptor.size() > MaxFields || length > DbfMaxRecordLength) {
    SpDeskriptor.resize(SpDeskriptor.size() - read.size());
    Zagolovok = before;
    throw EDbfError("The fields of " + NameFile + " do not fit the table");
  }
  Zagolovok.DeckriptorCount = static_cast<std::uint8_t>(SpDeskriptor.size());
  Zagolovok.DlZagol = static_cast<std::uint16_t>(HeaderSize + DescriptorSize * SpDeskriptor.size() + 1);
  Zagolovok.DlRecord = static_cast<std::uint16_t>(length);
  Zagolovok.Count = static_cast<std::int32_t>(SpRecord.size());
  for (auto& record : SpRecord)
    record->Massiv.resize(Zagolovok.DlRecord, ' ');
}

bool TDbfIII::SaveToFile(const std::string& NameFile)
{
  auto today = Today();
  const size_t fields = SpDeskriptor.size();
  // The header length is the one of the layout written, whatever a loaded file said.
  const size_t headerLength = HeaderSize + DescriptorSize * fields + 1;
  // Zero-filled, so descriptor bytes not set below, including the one that ends a ten-character
  // name, are written as zero.
  std::vector<std::uint8_t> out(headerLength, 0);
  out[0] = Zagolovok.Version;
  // The year is stored in one byte as years since 1900: 2024 becomes 124.
  out[1] = static_cast<std::uint8_t>(static_cast<int>(today.year()) - 1900);
  out[2] = static_cast<std::uint8_t>(static_cast<unsigned>(today.month()));
  out[3] = static_cast<std::uint8_t>(static_cast<unsigned>(today.day()));
  PutLE(out.data() + 4, Zagolovok.Count);
  PutLE(out.data() + 8, static_cast<std::uint16_t>(headerLength));
  PutLE(out.data() + 10, Zagolovok.DlRecord);
  for (size_t i = 0; i < fields; ++i) {
    const TDeskriptor& field = *SpDeskriptor[i];
    std::uint8_t* d = out.data() + HeaderSize + i * DescriptorSize;
    std::string name = Utf8ToCodePage(field.Name, CodePageAnsi);
    std::memcpy(d, name.data(), std::min<size_t>(name.size(), MaxNameLength));
    d[11] = static_cast<std::uint8_t>(field.Tip);
    d[16] = field.Dlina;
    d[17] = field.Tos;
  }
  out[headerLength - 1] = HeaderEnd;
  out.reserve(headerLength + SpRecord.size() * Zagolovok.DlRecord + 1);
  for (const auto& record : SpRecord)
    out.insert(out.end(), record->Massiv.begin(), record->Massiv.begin() + Zagolovok.DlRecord);
  out.push_back(FileEnd);

  int error = WriteFileReplacing(NameFile, [&](std::FILE* File) {
    return std::fwrite(out.data(), 1, out.size(), File) == out.size();
  });
  if (error != 0) {
    // Error codes that concern the path itself select the first message; every other failure gets
    // the second. Without a handler in OnShowMessage the caller learns of it only through the
    // false result.
    bool badName = error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == EINVAL ||
                   error == EISDIR || error == ELOOP;
    if (OnShowMessage)
      OnShowMessage(badName ? "Недопустимое имя файла" : "Файл занят другим приложением");
    return false;
  }
  // The held date changes only once the file has been written.
  std::copy(out.begin() + 1, out.begin() + 4, Zagolovok.Data);
  return true;
}

// Finds a field and its byte offset in a record. Tip 0 accepts any type; otherwise a field of the
// right name but another type ends the search with WrongTypeCode. Offsets start at 1, behind the
// deletion flag: after fields of 10 and 8 bytes the third one lies at 19.
bool TDbfIII::FindField(const std::string& NameField, char Tip, int WrongTypeCode, TFieldPlace& Place)
{
  std::string name = FieldName(NameField);
  int offset = 1;
  for (const auto& field : SpDeskriptor) {
    if (field->Name == name) {
      if (Tip != 0 && field->Tip != Tip) {
        KodErr = WrongTypeCode;
        return false;
      }
      Place = {field.get(), offset};
      return true;
    }
    offset += field->Dlina;
  }
  KodErr = ErrNoField;
  return false;
}

// Record numbers start at 1. Anything outside the held records gives nullptr and ErrRecordNumber.
TRecord* TDbfIII::RecordToRead(int NomRec)
{
  if (NomRec < 1 || NomRec > Zagolovok.Count || static_cast<size_t>(NomRec) > SpRecord.size()) {
    KodErr = ErrRecordNumber;
    return nullptr;
  }
  return SpRecord[static_cast<size_t>(NomRec - 1)].get();
}

TRecord* TDbfIII::RecordToWrite(int NomRec)
{
  // Zero or a negative number means "append a blank record". Callers therefore validate their
  // value first, so that a refused value does not leave an empty record behind.
  if (NomRec <= 0) {
    SpRecord.push_back(NewRecord());
    ++Zagolovok.Count;
    return SpRecord.back().get();
  }
  return RecordToRead(NomRec);
}

std::string TDbfIII::FieldBytes(const TRecord& Record, const TFieldPlace& Place) const
{
  return std::string(reinterpret_cast<const char*>(Record.Massiv.data()) + Place.Offset, Place.Field->Dlina);
}

// Overwrites no more than the field's width. Shorter Bytes would leave the old tail in place,
// which is why callers pad to the full width first.
void TDbfIII::PutField(TRecord& Record, const TFieldPlace& Place, const std::string& Bytes)
{
  std::copy_n(Bytes.begin(), std::min<size_t>(Bytes.size(), Place.Field->Dlina), Record.Massiv.begin() + Place.Offset);
}

std::string TDbfIII::ReadFieldSym(const std::string& NameField, int NomRec, bool IsOEM)
{
  KodErr = ErrNone;
  TFieldPlace place;
  if (!FindField(NameField, 'C', ErrNotText, place))
    return {};
  const TRecord* record = RecordToRead(NomRec);
  if (record == nullptr)
    return {};
  return CodePageToUtf8(Trimmed(FieldBytes(*record, place)), IsOEM ? CodePageOem : CodePageAnsi);
}

// Text is stored in the DOS code page, so it reads back unchanged through ReadFieldSym only with
// IsOEM true, apart from trimmed ends, cut text and characters the page lacks.
void TDbfIII::WriteFieldSym(const std::string& NameField, int NomRec, const std::string& Txt)
{
  KodErr = ErrNone;
  TFieldPlace place;
  if (!FindField(NameField, 'C', ErrNotText, place))
    return;
  TRecord* record = RecordToWrite(NomRec);
  if (record != nullptr)
    PutField(*record, place, FitToField(Utf8ToCodePage(Txt, CodePageOem), place.Field->Dlina));
}

std::chrono::year_month_day TDbfIII::ReadFieldData(const std::string& NameField, int NomRec)
{
  KodErr = ErrNone;
  TFieldPlace place;
  const TRecord* record = nullptr;
  if (FindField(NameField, 'D', ErrNotText, place))
    record = RecordToRead(NomRec);
  // A missing field or record gives today's date, so only KodErr tells it from a stored one. A
  // blank or malformed date in an existing record raises EDbfError.
  if (record == nullptr)
    return Today();
  std::string text = CodePageToUtf8(FieldBytes(*record, place), CodePageOem);
  auto number = [&](size_t From, size_t Count, int& Value) {
    if (text.size() < From + Count)
      return false;
    auto [end, error] = std::from_chars(text.data() + From, text.data() + From + Count, Value);
    // All Count characters must be digits. A sign is refused explicitly because from_chars would
    // take "-123" as a year.
    return error == std::errc() && end == text.data() + From + Count && text[From] != '-' && text[From] != '+';
  };
  int year = 0, month = 0, day = 0;
  if (number(0, 4, year) && number(4, 2, month) && number(6, 2, day)) {
    std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                     std::chrono::day(static_cast<unsigned>(day))};
    // Rejects days the calendar lacks: "20240229" is accepted, "20230229" is not.
    if (date.ok() && year > 0)
      return date;
  }
  throw EDbfError("'" + Trimmed(text) + "' is not a valid date");
}

void TDbfIII::WriteFieldData(const std::string& NameField, int NomRec, std::chrono::year_month_day D)
{
  KodErr = ErrNone;
  TFieldPlace place;
  if (!FindField(NameField, 'D', ErrNotText, place))
    return;
  int year = static_cast<int>(D.year());
  if (!D.ok() || year < 1)
    throw EDbfError("Not a valid date for the field " + place.Field->Name);
  char text[16];
  std::snprintf(text, sizeof text, "%d%02u%02u", year, static_cast<unsigned>(D.month()), static_cast<unsigned>(D.day()));
  TRecord* record = RecordToWrite(NomRec);
  if (record != nullptr)
    PutField(*record, place, FitToField(Utf8ToCodePage(text, CodePageOem), place.Field->Dlina));
}

double TDbfIII::ReadFieldNum(const std::string& NameField, int NomRec)
{
  KodErr = ErrNone;
  TFieldPlace place;
  if (!FindField(NameField, 'N', ErrNotNumber, place))
    return 0;
  const TRecord* record = RecordToRead(NomRec);
  if (record == nullptr)
    return 0;
  std::string text = Trimmed(FieldBytes(*record, place));
  if (text.empty())
    return 0;
  double value = 0;
  if (!TryParseNumber(text, value))
    throw EDbfError("'" + CodePageToUtf8(text, CodePageOem) + "' is not a valid number");
  return value;
}

void TDbfIII::WriteFieldNum(const std::string& NameField, int NomRec, double Num)
{
  KodErr = ErrNone;
  TFieldPlace place;
  if (!FindField(NameField, 'N', ErrNotNumber, place))
    return;
  // The checks down to the width test come before RecordToWrite, so a number that does not fit
  // neither appends a record nor alters one.
  const int width = place.Field->Dlina;
  if (!std::isfinite(Num))
    throw EDbfError("The field " + place.Field->Name + " takes finite numbers only");
  // Fixed point with "." whatever the user's settings, formatted without touching any
  // process-wide state.
  char text[400];
  // Rounds to the field's decimals. The buffer can run out, since a double may have 309 digits
  // before the point and Tos may ask for up to 255 after it; the message then uses std::to_string.
  auto [end, error] = std::to_chars(text, text + sizeof text, Num, std::chars_format::fixed, place.Field->Tos);
  if (error != std::errc() || end - text > width)
    throw EDbfError("The number " + (error == std::errc() ? std::string(text, end) : std::to_string(Num)) +
                    " does not fit the field " + place.Field->Name + " of " + std::to_string(width) + " characters");
  std::string formatted(text, end);
  TRecord* record = RecordToWrite(NomRec);
  if (record != nullptr)
    PutField(*record, place, std::string(width - formatted.size(), ' ') + formatted);
}

bool TDbfIII::ReadFieldLog(const std::string& NameField, int NomRec)
{
  KodErr = ErrNone;
  TFieldPlace place;
  if (!FindField(NameField, 'L', ErrNotLogical, place))
    return false;
  const TRecord* record = RecordToRead(NomRec);
  // Only a single upper-case "T" is true. Blank, any other text and a failed lookup all read as
  // false.
  return record != nullptr && Trimmed(FieldBytes(*record, place)) == "T";
}

void TDbfIII::WriteFieldLog(const std::string& NameField, int NomRec, bool Log)
{
  KodErr = ErrNone;
  TFieldPlace place;
  if (!FindField(NameField, 'L', ErrNotLogical, place))
    return;
  TRecord* record = RecordToWrite(NomRec);
  // A loaded file may declare a logical field of length 0; writing there would hit the byte of the
  // next field.
  if (record != nullptr && place.Field->Dlina > 0)
    record->Massiv[place.Offset] = Log ? 'T' : 'F';
}

// Reorders the records in memory, so record numbers obtained earlier may then mean other records.
// Records with equal keys keep their order.
void TDbfIII::SortField(const std::string& NameField)
{
  KodErr = ErrNone;
  TFieldPlace place;
  if (!FindField(NameField, 0, ErrNone, place))
    return;
  // Sorting is numeric only if every key parses as a number, with blanks counting as 0. One other
  // key switches the whole sort to text, where "10" comes before "9". Dates stored as eight digits
  // sort by time either way.
  bool numbers = true;
  for (auto& record : SpRecord) {
    std::string key = Trimmed(FieldBytes(*record, place));
    if (key.empty())
      key = "0";
    record->Ctr = CodePageToUtf8(key, CodePageOem);
    double value = 0;
    if (numbers && !TryParseNumber(key, value))
      numbers = false;
    record->Num = numbers ? value : 0;
  }
  if (numbers)
    std::stable_sort(SpRecord.begin(), SpRecord.end(), [](const auto& a, const auto& b) { return a->Num < b->Num; });
  else
    std::stable_sort(SpRecord.begin(), SpRecord.end(), [](const auto& a, const auto& b) { return a->Ctr < b->Ctr; });
}
