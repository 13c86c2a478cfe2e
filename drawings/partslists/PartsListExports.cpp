/*
 * Writes a filled specification table out as SPC or TXT text or as a dBase file, starting from a
 * plain copy of its cells. Text output gathers in memory, one entry per file name, so that several
 * tables can be added before Write() stores the bytes; the destructor stores what is still
 * waiting. dBase output goes in one pass: column captions are matched to format items, the items
 * to field names, and the rows become records. For TXT and dBase the active parameter set decides
 * between disk and drawings library, while SPC goes to disk only.
 */
#include "drawings/partslists/PartsListExports.h"

#include "draft2d/base/NumberTexts.h"
#include "drawings/settings/ColumnFormats.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/DrawingError.h"
#include "persistence/DbfIII.h"
#include "persistence/Library.h"
#include "persistence/ReplaceFile.h"
#include "persistence/Stream.h"
#include "persistence/TempFile.h"
#include "persistence/TextCodecs.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "services/Utf8.h"
#include "settings/DigitsText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Cell() returns a reference, so a cell outside the table needs an object that outlives the call.
const std::string Empty;

const char* const SpcHeader = "*Таблица Мавор v60*";
const char* const CaptionPrefix = "Спецификация на ";
// The caption prefix as the table filler writes it before translation.
const char* const CaptionPrefixResource = "Спецификация на";

// Every failed write ends here, so callers may treat the line after it as reached only on success.
[[noreturn]] void FileFailure(const std::string& FileName, const std::string& Reason)
{
  throw EDrawingError(TranslateFmt("Не удалось записать файл %s: %s", TFormatArgs{FileName, Reason}));
}

void MakeFolderOf(const std::string& FileName)
{
  // A bare file name has no parent path; it is left alone because creating a folder with an empty
  // name would report an error. A folder that exists already is no error.
  const fs::path folder = fs::path(FileName).parent_path();
  if (folder.empty())
    return;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error)
    FileFailure(FileName, error.message());
}

// How a text file's bytes were stored, so that an appended file keeps its form.
enum class TTextForm { Ansi, Utf8, Utf8Bom, Utf16LE, Utf16BE };

// A file appended to: its bytes stay as they are in front of the new lines.
struct TTextFile {
  std::string Bytes;
  TTextForm Form = TTextForm::Ansi;
};

// Valid UTF-8 with at least one character beyond ASCII; stops at the first fault, so
// that a file of the single-byte code page is told at its first letter.
bool Utf8BeyondAscii(std::string_view S)
{
  // Bytes CF F0, "Пр" in Windows-1251, show how the scan tells the two apart: CF looks like the
  // lead of a two-byte character, but F0 is no continuation byte, so the answer is false. Pure
  // ASCII gives false too, because nothing in it decides the matter.
  bool beyond = false;
  for (size_t i = 0; i < S.size();) {
    const auto c = static_cast<unsigned char>(S[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int more = 0;
    // C0 and C1 could only start an overlong form of an ASCII character, and leads above F4 lie
    // beyond U+10FFFF, so both count as faults.
    if ((c & 0xE0) == 0xC0 && c >= 0xC2)
      more = 1;
    else if ((c & 0xF0) == 0xE0)
      more = 2;
    else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
      more = 3;
    else
      return false;
    // A character cut off by the end of the text is a fault; the test also keeps the loop below
    // inside the string.
    if (i + size_t(more) >= S.size())
      return false;
    for (int k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(S[i + size_t(k)]) & 0xC0) != 0x80)
        return false;
    beyond = true;
    i += size_t(more) + 1;
  }
  return beyond;
}

std::string Utf16Bytes(const std::string& Text, bool BigEndian)
{
  std::string bytes;
  // Works on 16-bit units, so a character beyond U+FFFF goes out as its two surrogates in order.
  // "А" (U+0410) becomes 10 04 in little-endian form and 04 10 in big-endian.
  for (char16_t u : Utf8ToUtf16(Text)) {
    const char hi = char(u >> 8), lo = char(u & 0xFF);
    bytes += BigEndian ? hi : lo;
    bytes += BigEndian ? lo : hi;
  }
  return bytes;
}

// Text in the file's form, without a byte-order mark.
std::string Encoded(const std::string& Text, TTextForm Form)
{
  switch (Form) {
  case TTextForm::Ansi:
    return Utf8ToAnsi(Text);
  case TTextForm::Utf8:
  case TTextForm::Utf8Bom:
    return Text;
  case TTextForm::Utf16LE:
    return Utf16Bytes(Text, false);
  case TTextForm::Utf16BE:
    return Utf16Bytes(Text, true);
  }
  return Text;
}

// A missing file gives no bytes; one that exists but cannot be read raises.
TTextFile ReadTextFile(const std::string& FileName)
{
  TTextFile file;
  std::error_code error;
  if (!fs::exists(FileName, error))
    return file;
  // Opened at its end so that tellg() gives the size; binary mode keeps the line ends and offsets
  // exactly as stored.
  std::ifstream in(FileName, std::ios::binary | std::ios::ate);
  if (in) {
    const std::streamoff size = in.tellg();
    in.seekg(0);
    file.Bytes.resize(size > 0 ? size_t(size) : 0);
    in.read(file.Bytes.data(), std::streamsize(file.Bytes.size()));
  }
  if (!in || in.bad())
    throw EDrawingError(TranslateFmt("Не удалось прочитать файл %s: %s",
                                     TFormatArgs{FileName, std::string(std::strerror(errno ? errno : EIO))}));
  const std::string_view b(file.Bytes);
  // The marks are tested before the contents are scanned. A file without a mark whose bytes are
  // all ASCII stays Ansi, so lines added to it pass through Utf8ToAnsi.
  if (b.starts_with("\xEF\xBB\xBF"))
    file.Form = TTextForm::Utf8Bom;
  else if (b.starts_with("\xFF\xFE"))
    file.Form = TTextForm::Utf16LE;
  else if (b.starts_with("\xFE\xFF"))
    file.Form = TTextForm::Utf16BE;
  else if (Utf8BeyondAscii(b))
    file.Form = TTextForm::Utf8;
  // The last line ends before the new ones begin.
  const bool wide = file.Form == TTextForm::Utf16LE || file.Form == TTextForm::Utf16BE;
  // Length of the byte-order mark. A file holding nothing more than its mark has no last line to
  // end, and a blank line must not appear at its top.
  const size_t mark = file.Form == TTextForm::Utf8Bom ? 3 : wide ? 2 : 0;
  if (b.size() > mark) {
    const bool ended = wide ? b.size() >= 2 && (b.substr(b.size() - 2) == std::string_view("\n\0", 2) ||
                                                b.substr(b.size() - 2) == std::string_view("\0\n", 2))
                            : b.back() == '\n';
    // The line end is encoded like the rest of the file: 0D 0A in the byte forms, but 0D 00 0A 00
    // in UTF-16LE. Without it the first new line would run on from the old last one.
    if (!ended)
      file.Bytes += Encoded("\r\n", file.Form);
  }
  return file;
}

// The new lines after the file's bytes, each ending in CR LF, in the file's form; a
// new file gets its byte-order mark.
void AppendLines(TTextFile& File, const std::vector<std::string>& Lines)
{
  if (File.Bytes.empty()) {
    if (File.Form == TTextForm::Utf8Bom)
      File.Bytes = "\xEF\xBB\xBF";
    else if (File.Form == TTextForm::Utf16LE)
      File.Bytes = "\xFF\xFE";
    else if (File.Form == TTextForm::Utf16BE)
      File.Bytes = "\xFE\xFF";
  }
  std::string text;
  for (const std::string& l : Lines) {
    text += l;
    text += "\r\n";
  }
  // Only the new text is encoded; the bytes in front of it are already in the file's form and
  // would be spoilt by a second conversion.
  File.Bytes += Encoded(text, File.Form);
}

void WriteBytes(const std::string& FileName, const std::string& Bytes)
{
  MakeFolderOf(FileName);
  // The callback reports a short write as false, and a nonzero result is taken as an errno value
  // for the message.
  const int error = WriteFileReplacing(FileName, [&Bytes](std::FILE* F) {
    return std::fwrite(Bytes.data(), 1, Bytes.size(), F) == Bytes.size();
  });
  if (error != 0)
    FileFailure(FileName, std::strerror(error));
}

std::string NamePart(const std::string& FileName) { return fs::path(FileName).filename().string(); }

// The library's entry of the file's name in its active folder, replaced when present.
std::string LibraryEntry(ILibrary& Library, const std::string& FileName)
{
  // Has a side effect: the old entry is deleted here, before the new one is added. Call it only
  // once the new contents are ready, as both callers do.
  const std::string name = Library.ActivePath() + NamePart(FileName);
  if (Library.FileExists(name))
    Library.DeleteFile(name);
  return name;
}

void RemoveAll(std::string& S, const std::string& What)
{
  // An empty search text is found at every position and erases nothing, so the loop would not end.
  if (What.empty())
    return;
  for (size_t at = S.find(What); at != std::string::npos; at = S.find(What, at))
    S.erase(at, What.size());
}

// Where a table goes when the active set may send it into the drawings library.
struct TStorageTargets {
  bool Disk = true;
  bool Library = false;
};

// Without an active set, or with SaveToLibrary off, the answer is disk only. Otherwise TxtSaveMode
// chooses, and the library counts only when the caller passed one.
TStorageTargets StorageTargets(ILibrary* Library)
{
  TStorageTargets targets;
  const TCreateDrawingsParamsSet* set = CreateDrawingsParams().ActiveSet();
  if (!set || !set->SaveToLibrary)
    return targets;
  targets.Library = Library && (set->TxtSaveMode == txtsmToLibrary || set->TxtSaveMode == txtsmToAll);
  targets.Disk = set->TxtSaveMode == txtsmToDisk || set->TxtSaveMode == txtsmToAll;
  return targets;
}

// ---------------------------------------------------------------------------------------
// dBase

} // namespace

// Accepts what a table cell may show: outer blanks, a leading sign, and one comma or point.
// "12,50" gives 12.5, while "1,234.5" has two separators and fails, as do "-" and an empty cell.
bool SpecifCellDecimal(std::string_view S, double& Value)
{
  while (!S.empty() && S.front() == ' ')
    S.remove_prefix(1);
  while (!S.empty() && S.back() == ' ')
    S.remove_suffix(1);
  std::string t(S);
  bool digits = false, separator = false;
  for (size_t i = 0; i < t.size(); ++i) {
    char& c = t[i];
    if (c >= '0' && c <= '9')
      digits = true;
    else if ((c == ',' || c == '.') && !separator)
      separator = true, c = '.';
    else if (!((c == '-' || c == '+') && i == 0))
      return false;
  }
  if (!digits)
    return false;
  // std::from_chars reads no leading plus, so it is stepped over. t[0] exists because at least one
  // digit was seen.
  const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
  const auto [end, ec] = std::from_chars(begin, t.data() + t.size(), Value);
  return ec == std::errc() && end == t.data() + t.size() && std::isfinite(Value);
}

// Whole numbers only: "12" passes, but "12,0" fails because reading stops at the comma before the
// end. A number too large for long long fails as well.
bool SpecifCellInteger(std::string_view S, long long& Value)
{
  while (!S.empty() && S.front() == ' ')
    S.remove_prefix(1);
  while (!S.empty() && S.back() == ' ')
    S.remove_suffix(1);
  if (!S.empty() && S.front() == '+') {
    S.remove_prefix(1);
    // Once the plus is gone, from_chars would read "+-5" as -5; the pair of signs is refused here.
    if (!S.empty() && S.front() == '-')
      return false;
  }
  if (S.empty())
    return false;
  const auto [end, ec] = std::from_chars(S.data(), S.data() + S.size(), Value);
  return ec == std::errc() && end == S.data() + S.size();
}

namespace {

// Names are compared exactly, case included. The pointer belongs to the table, and null means it
// has no such field.
const TDeskriptor* FieldOf(const TDbfIII& Table, const std::string& Name)
{
  for (const auto& d : Table.SpDeskriptor)
    if (d->Name == Name)
      return d.get();
  return nullptr;
}

// One cell into the record's field of its kind (NomRec <= 0 appends the record).
void WriteDbfCell(TDbfIII& Table, const TDeskriptor& Field, int NomRec, const std::string& Text)
{
  if (Field.Tip == 'C') {
    Table.WriteFieldSym(Field.Name, NomRec, Text);
    return;
  }
  // A number that cannot be read is stored as -1, which also covers an empty cell. The field's
  // decimals pick the reader: "2,5" gives 2.5 in a field with decimals, but -1 in a whole-number
  // field.
  double value = -1;
  if (Field.Tos > 0) {
    if (!SpecifCellDecimal(Text, value))
      value = -1;
  } else {
    long long n = 0;
    value = SpecifCellInteger(Text, n) ? double(n) : -1;
  }
  try {
    Table.WriteFieldNum(Field.Name, NomRec, value);
  } catch (const EDbfError&) {
    // A number too long for its field is stored as one that does not convert.
    Table.WriteFieldNum(Field.Name, NomRec, -1);
  }
}

void SaveDbf(const TSpecifTableContent& Table, ILibrary* Library, const std::string& FileName, bool AddDataToFile,
             const TOutInfoFormat& Format, int FirstRow)
{
  TDbfIII dbf;
  std::error_code error;
  if (AddDataToFile && fs::exists(FileName, error)) {
    // An appended file keeps the fields it was made with; the format adds none to it. Columns
    // without a field there are left out of the new records.
    bool loaded = false;
    std::string reason = TranslateText("файл не является таблицей dBase");
    try {
      loaded = dbf.LoadFromFile(FileName);
    } catch (const EDbfError& e) {
      reason = e.what();
    }
    // Never written over: what the file holds would be lost.
    if (!loaded)
      throw EDrawingError(TranslateFmt("Не удалось прочитать файл %s: %s", TFormatArgs{FileName, reason}));
  } else {
    for (int i = 0; i < Format.Count(); ++i) {
      const TOutInfoFormatItem* item = Format.Item(i);
      std::vector<TSpecifDbfField> fields;
      if (!item->Visible || !SpecifDbfFields(item->Column, fields))
        continue;
      // Several column types share a field name, such as the assembly and panel names that both
      // use NAME, so a field is added only the first time. The fields follow the order of the
      // format's visible items.
      for (const TSpecifDbfField& f : fields)
        if (!FieldOf(dbf, f.Name))
          dbf.AddDescriptor(f.Name, f.Tip, std::uint8_t(f.Length), std::uint8_t(f.Decimals));
    }
  }

  // The columns are read by the format the table was filled with, when it says.
  const std::vector<std::pair<int, int>> kinds =
      SpecifColumnKinds(Table, Table.ColumnAdapter ? *Table.ColumnAdapter : Format);
  // One entry per table column, null where the column has nowhere to go. The descriptors are
  // complete by now, so the pointers stay good while the rows are written.
  std::vector<const TDeskriptor*> target(kinds.size(), nullptr);
  for (size_t c = 0; c < kinds.size(); ++c) {
    std::vector<TSpecifDbfField> fields;
    if (kinds[c].first >= 0 && SpecifDbfFields(kinds[c].first, fields) && kinds[c].second < int(fields.size()))
      target[c] = FieldOf(dbf, fields[size_t(kinds[c].second)].Name);
  }
  for (int r = FirstRow; r < Table.RowCount(); ++r) {
    bool added = false;
    for (size_t c = 0; c < target.size(); ++c) {
      if (!target[c])
        continue;
      // The first cell written passes 0 and so appends the record; the rest of the row passes
      // dbf.Count() and lands in that same last record. A row whose columns all lack a field adds
      // no record.
      WriteDbfCell(dbf, *target[c], added ? dbf.Count() : 0, Table.Cell(int(c), r));
      added = true;
    }
  }

  std::string failure;
  // SaveToFile returns only true or false; its reason arrives through this handler, which must be
  // set before saving. The text is cleared for each target so that one save cannot report the
  // message of another.
  dbf.OnShowMessage = [&failure](const std::string& Text) { failure = Text; };
  auto save = [&](const std::string& Target) {
    MakeFolderOf(Target);
    failure.clear();
    if (!dbf.SaveToFile(Target))
      FileFailure(Target, failure.empty() ? std::strerror(EIO) : failure);
  };
  const TStorageTargets targets = StorageTargets(Library);
  if (targets.Library) {
    // A folder of its own, so that two exports never meet in the temporary folder.
    TTempFolder folder("kdspec");
    // The temporary copy is complete before LibraryEntry removes the old entry, so a failed save
    // leaves the library as it was.
    const std::string temp = folder.PathOf(NamePart(FileName));
    save(temp);
    Library->AddFile(temp, LibraryEntry(*Library, FileName));
  }
  if (targets.Disk)
    save(FileName);
}

// Returns a reference into the active set itself, not a copy. Raises when there is no set, since
// the columns cannot be told without a format.
const TOutInfoFormat& ActiveFormat(bool Assembly)
{
  const TCreateDrawingsParamsSet* set = CreateDrawingsParams().ActiveSet();
  if (!set)
    throw EDrawingError(TranslateText("Нет набора параметров чертежей"));
  return Assembly ? static_cast<const TOutInfoFormat&>(set->Specif.OutInfoFormatAssembly)
                  : static_cast<const TOutInfoFormat&>(set->Specif.OutInfoFormatPanel);
}

} // namespace

// ---------------------------------------------------------------------------------------

const std::string& TSpecifTableContent::Cell(int Col, int Row) const
{
  // The column is checked against its own row, so rows of unequal length are allowed and the
  // missing cells read as empty.
  if (Row < 0 || Row >= RowCount() || Col < 0 || Col >= int(Cells[size_t(Row)].size()))
    return Empty;
  return Cells[size_t(Row)][size_t(Col)];
}

// Clears every cell, also when the size stays the same; negative sizes count as zero.
void TSpecifTableContent::SetSize(int Cols, int Rows)
{
  Cells.assign(size_t(std::max(Rows, 0)), std::vector<std::string>(size_t(std::max(Cols, 0))));
}

// Copies the texts cell by cell, which lets the exporters work without going back to the source
// table.
TSpecifTableContent SpecifTableContent(const TSpecificTable& Table)
{
  TSpecifTableContent c;
  c.Caption = Table.Caption;
  for (int i = 0; i < int(Table.Header.size()); ++i)
    c.Header.emplace_back(Table.HeaderName(i), Table.HeaderValue(i));
  c.Footer = Table.Footer;
  c.TableName = Table.TableName;
  c.BlockName = Table.BlockName;
  c.SetSize(Table.ColCount(), Table.RowCount());
  for (int r = 0; r < Table.RowCount(); ++r)
    for (int col = 0; col < Table.ColCount(); ++col)
      c.SetCell(col, r, Table.Cells(col, r));
  const TMergedCells& merged = Table.MergedCells();
  for (int i = 0; i < merged.Count(); ++i)
    c.Merged.push_back(merged.Items(i));
  c.ColumnAdapter = Table.ColumnAdapter;
  return c;
}

std::vector<std::string> SpecifTableTextLines(const TSpecifTableContent& Table, bool WithHeader, bool WithFooter)
{
  std::vector<std::string> lines;
  if (WithHeader) {
    for (const auto& [name, value] : Table.Header)
      lines.push_back(name + '\t' + value);
    const std::string prefix = TranslateText(CaptionPrefix);
    // Each caption line is taken by value because the prefix is cut out of it. A line that held
    // nothing but the prefix disappears instead of leaving a blank one.
    for (std::string line : Table.Caption) {
      RemoveAll(line, prefix);
      if (!line.empty())
        lines.push_back(std::move(line));
    }
  }
  for (const std::vector<std::string>& row : Table.Cells) {
    std::string line;
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0)
        line += '\t';
      line += row[c];
    }
    // Dollar signs are stripped after the cells are joined, so they go from every column of the
    // row, captions included.
    RemoveAll(line, "$");
    lines.push_back(std::move(line));
  }
  if (WithFooter) {
    // The blank line parts the footer from the rows and is written even when the footer is empty.
    lines.emplace_back();
    lines.insert(lines.end(), Table.Footer.begin(), Table.Footer.end());
  }
  return lines;
}

// The order of the fields matters: a field's index is the sub-column it takes, so for octZagotovka
// sub-column 0 fills LENGTHZ and sub-column 1 fills WIDTHZ. A type without a field clears the list
// and returns false.
bool SpecifDbfFields(int ColumnType, std::vector<TSpecifDbfField>& Fields)
{
  auto text = [](const char* Name) { return TSpecifDbfField{Name, 'C', 80, 0}; };
  auto size = [](const char* Name) { return TSpecifDbfField{Name, 'N', 20, 2}; };
  auto count = [](const char* Name) { return TSpecifDbfField{Name, 'N', 20, 0}; };
  switch (TOutInfoColumnType(ColumnType)) {
  case ctNumber: Fields = {count("N")}; break;
  // The longer names of these fields do not fit the format's ten characters.
  case ctDescription: Fields = {text("DESCRIPTIO")}; break;
  case ctUserProperty1: Fields = {text("USERPROP1")}; break;
  case ctUserProperty2: Fields = {text("USERPROP2")}; break;
  case ctUserProperty3: Fields = {text("USERPROP3")}; break;
  case actPosition:
  case octPosition: Fields = {text("POZ")}; break;
  case actName:
  case octName: Fields = {text("NAME")}; break;
  case actDetail:
  case octDetail: Fields = {text("DETAIL")}; break;
  case octMaterial: Fields = {text("MATERIAL")}; break;
  case actArticul:
  case octArticul: Fields = {text("KODMAT")}; break;
  case octThickness: Fields = {size("THICKNESS")}; break;
  case actCount:
  case octCount: Fields = {count("COUNT")}; break;
  case octZagotovka: Fields = {size("LENGTHZ"), size("WIDTHZ")}; break;
  case octDetalBezOblic: Fields = {size("LENGTHDNO"), size("WIDTHDNO")}; break;
  case octGotovayaDetal: Fields = {size("LENGTHD"), size("WIDTHD")}; break;
  case octPaz: Fields = {text("PAZ")}; break;
  case octOblicovkeL1Art: Fields = {text("KROMKALA1")}; break;
  case octOblicovkaL1: Fields = {text("KROMKAL1")}; break;
  case octOblicovkeL2Art: Fields = {text("KROMKALA2")}; break;
  case octOblicovkaL2: Fields = {text("KROMKAL2")}; break;
  case octOblicovkeW1Art: Fields = {text("KROMKAWA1")}; break;
  case octOblicovkaW1: Fields = {text("KROMKAW1")}; break;
  case octOblicovkeW2Art: Fields = {text("KROMKAWA2")}; break;
  case octOblicovkaW2: Fields = {text("KROMKAW2")}; break;
  case octOblicovkaLLWW: Fields = {text("KROMKA")}; break;
  case octPlasticTop: Fields = {text("PLASTICTOP")}; break;
  case octPlasticTopArt: Fields = {text("PLASTTOPA")}; break;
  case octPlasticBottom: Fields = {text("PLASTICBOT")}; break;
  case octPlasticBottomArt: Fields = {text("PLASTBOTA")}; break;
  case octOrient: Fields = {text("ORIENT")}; break;
  default: Fields.clear(); return false;
  }
  return true;
}

// Gives each table column its column type and sub-column, working from the captions in row 0. A
// column that matches no visible item keeps the type -1.
std::vector<std::pair<int, int>> SpecifColumnKinds(const TSpecifTableContent& Table, const TOutInfoFormat& Format)
{
  std::vector<std::pair<int, int>> kinds(size_t(Table.ColCount()), {-1, 0});
  int next = 0; // the format item after the one matched last
  int current = -1, sub = 0, width = 0;
  for (int c = 0; c < Table.ColCount(); ++c) {
    const std::string& caption = Table.Cell(c, 0);
    // With an item two columns wide, the captions "X", "", "" give sub-columns 0 and 1 for the
    // first two. The third blank is beyond the width, so it ends the item and stays unmatched.
    if (caption.empty()) {
      // The further sub-columns of a wide item have no caption of their own.
      if (current >= 0 && ++sub < width)
        kinds[size_t(c)] = {int(Format.Item(current)->Column), sub};
      else
        current = -1;
      continue;
    }
    current = -1;
    // The first visible item of that caption from the last match on, else from the start.
    for (int pass = 0; pass < 2 && current < 0; ++pass)
      for (int i = pass == 0 ? next : 0; i < (pass == 0 ? Format.Count() : next) && current < 0; ++i) {
        const TOutInfoFormatItem* item = Format.Item(i);
        if (item->Visible && item->Caption() == caption)
          current = i;
      }
    if (current < 0)
      continue;
    // Starting after the last match lets equal captions pair up in turn: items A, B, A against
    // columns A, B, A match items 0, 1 and 2, where a search from the start would take item 0
    // twice.
    next = current + 1;
    sub = 0;
    width = std::max(Format.Item(current)->ColCount, 1);
    kinds[size_t(c)] = {int(Format.Item(current)->Column), 0};
  }
  return kinds;
}

// ---------------------------------------------------------------------------------------

struct TSpecifTextFiles::TFile {
  std::string Name;
  TTextFile Text;
  // Not owned. The library must live until Write() or the destructor has stored the file.
  ILibrary* Library = nullptr;
  TStorageTargets Targets;
};

TSpecifTextFiles::TSpecifTextFiles() = default;

TSpecifTextFiles::~TSpecifTextFiles()
{
  // Last chance for files not yet written. Each is tried on its own, so one failure does not hold
  // up the others, and the error is shown because an exception leaving a destructor would end the
  // program.
  for (const auto& f : FFiles) {
    try {
      WriteFile(*f);
    } catch (const std::exception& e) {
      TDialogs::ErrBox(e.what());
    }
  }
}

bool TSpecifTextFiles::Empty() const { return FFiles.empty(); }

// Finds or starts the entry for a name. The disk is read only when a name is first met with
// AddDataToFile set; later tables go on from the text in memory. The reference stays valid as
// FFiles grows, because each entry is allocated separately.
TSpecifTextFiles::TFile& TSpecifTextFiles::File(const std::string& FileName, bool AddDataToFile)
{
  const auto known = FByName.find(FileName);
  if (known != FByName.end()) {
    // Without appending, the text gathered so far under this name is dropped and the file begins
    // anew.
    if (!AddDataToFile)
      known->second->Text = TTextFile();
    return *known->second;
  }
  auto file = std::make_unique<TFile>();
  file->Name = FileName;
  if (AddDataToFile)
    file->Text = ReadTextFile(FileName);
  FFiles.push_back(std::move(file));
  return *(FByName[FileName] = FFiles.back().get());
}

void TSpecifTextFiles::WriteFile(const TFile& File)
{
  const std::string& bytes = File.Text.Bytes;
  if (File.Targets.Library) {
    TMemoryStream stream(bytes);
    stream.SetPosition(0);
    File.Library->AddFromStream(LibraryEntry(*File.Library, File.Name), stream);
  }
  if (File.Targets.Disk)
    WriteBytes(File.Name, bytes);
}

void TSpecifTextFiles::Write()
{
  // The lists are emptied before anything is written. If a write raises, the error reaches the
  // caller and the destructor finds nothing to try again.
  std::vector<std::unique_ptr<TFile>> files = std::move(FFiles);
  FFiles.clear();
  FByName.clear();
  for (const auto& f : files)
    WriteFile(*f);
}

void TSpecifTextFiles::AddSPC(const TSpecificTable& Source, const std::string& FileName, bool AddDataToFile)
{
  const TSpecifTableContent Table = SpecifTableContent(Source);
  TFile& file = File(FileName, AddDataToFile);
  // The default targets mean disk only, whatever the active set says about the library.
  file.Targets = TStorageTargets{};
  std::vector<std::string> rows;
  if (!AddDataToFile)
    rows.push_back(SpcHeader);
  std::vector<std::string> lines = SpecifTableTextLines(Table, false, false);
  if (!lines.empty())
    lines.erase(lines.begin()); // the column captions
  const TCreateDrawingsParamsSet* set = CreateDrawingsParams().ActiveSet();
  if (set && set->Specif.AddGOSTMater) {
    if (!Table.Caption.empty()) {
      const std::string& caption = Table.Caption.front();
      // With "Спецификация на ДСП 16" the material is "ДСП 16". Lengths are in bytes, as find()
      // counts them, and the limit to caption.size() keeps substr() from raising when the caption
      // ends right at the prefix.
      const size_t at = caption.find(CaptionPrefixResource);
      // The text after the prefix and its blank; a caption without it stays whole.
      const std::string material =
          at == std::string::npos
              ? caption
              : caption.substr(std::min(caption.size(), at + std::strlen(CaptionPrefixResource) + 1));
      // Four tabs before and two after put the material into the fifth of seven columns, in a row
      // above the table's own.
      lines.insert(lines.begin(), "\t\t\t\t" + FormatMaterialName(material) + "\t\t");
    }
    lines.insert(lines.end(), 3, std::string());
  }
  rows.insert(rows.end(), lines.begin(), lines.end());
  AppendLines(file.Text, rows);
}

void TSpecifTextFiles::AddTXT(const TSpecificTable& Source, ILibrary* DrawingsLibrary, const std::string& FileName,
                              bool AddDataToFile, const std::string& Separator)
{
  const TSpecifTableContent Table = SpecifTableContent(Source);
  TFile& file = File(ValidFileName(FileName, true), AddDataToFile);
  file.Library = DrawingsLibrary;
  // Set anew with each table added, so for a file built from several tables the last call decides
  // where it goes.
  file.Targets = StorageTargets(DrawingsLibrary);
  std::vector<std::string> lines = SpecifTableTextLines(Table, true, true);
  // A blank line closes each table; a separator, when given, gets another one after it, so
  // appended tables stay apart.
  lines.emplace_back();
  if (!Separator.empty()) {
    lines.push_back(Separator);
    lines.emplace_back();
  }
  AppendLines(file.Text, lines);
}

void TTableSpecifExport::SaveToSPC(const TSpecificTable& Source, const std::string& FileName, bool AddDataToFile)
{
  TSpecifTextFiles files;
  files.AddSPC(Source, FileName, AddDataToFile);
  files.Write();
}

void TTableSpecifExport::SaveToTXT(const TSpecificTable& Source, ILibrary* DrawingsLibrary,
                                   const std::string& FileName, bool AddDataToFile, const std::string& Separator)
{
  TSpecifTextFiles files;
  files.AddTXT(Source, DrawingsLibrary, FileName, AddDataToFile, Separator);
  files.Write();
}

void TTableSpecifExport::SaveToDBF(const TSpecificTable& Source, ILibrary* DrawingsLibrary,
                                   const std::string& FileName, bool AddDataToFile)
{
  const TSpecifTableContent Table = SpecifTableContent(Source);
  const TOutInfoFormat& format = ActiveFormat(false);
  // Records start below the format's MaxRowCount() rows, which are passed over as captions, while
  // the assembly table below passes over just one. Column matching still reads row 0 in both
  // cases.
  SaveDbf(Table, DrawingsLibrary, ValidFileName(FileName, true), AddDataToFile, format, format.MaxRowCount());
}

void TTableSpecifExport::SaveToDBFAssembly(const TSpecificTable& Source, ILibrary* DrawingsLibrary,
                                           const std::string& FileName, bool AddDataToFile)
{
  const TSpecifTableContent Table = SpecifTableContent(Source);
  SaveDbf(Table, DrawingsLibrary, FileName, AddDataToFile, ActiveFormat(true), 1);
}
