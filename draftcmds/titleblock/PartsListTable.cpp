/*
 * Holds a parts list as rows of text and edits, numbers, sorts, loads and saves it. Row 0 of the
 * grid carries the captions, so the row operations work from row 1 down. Sections are not stored
 * separately: a row is a header when its name column equals a translated section name, and
 * numbering and sorting derive their ranges from that test and from the last filled row. In a
 * file, line i belongs to grid row i. The free functions supply captions, widths, sheet counts and
 * wrapped lines and keep no state.
 */
#include "draftcmds/titleblock/PartsListTable.h"

#include "draftcmds/texts/TextFiles.h"
#include "services/Localization.h"
#include "services/TextCase.h"
#include "services/TextUtils.h"
#include "services/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr const char* HeaderV60 = "*Таблица Мавор v60*";
constexpr const char* HeaderV35 = "*Таблица Мавор*";

// Index 0 is a filler so that a section's number is its index; the strings are the keys given to
// TranslateText.
constexpr std::array<const char*, 8> SectionNames = {
    "", "Документация", "Комплексы", "Сборочные единицы", "Детали", "Стандартные изделия", "Материалы", "Прочие изделия",
};

// Returns at most seven fields, so the separator Write puts after the seventh column yields no
// eighth one. A line with fewer separators gives fewer fields, and an empty line gives one empty
// field.
std::vector<std::string> SplitFields(const std::string& Line, char Separator)
{
  std::vector<std::string> f;
  size_t start = 0;
  while (f.size() < PartsListColumns) {
    const size_t p = Line.find(Separator, start);
    if (p == std::string::npos) {
      f.push_back(Line.substr(start));
      break;
    }
    f.push_back(Line.substr(start, p - start));
    start = p + 1;
  }
  return f;
}

// A standard's abbreviation that must not end a line.
bool IsStandardWord(const std::u16string& W)
{
  for (const char* s : {"ГОСТ", "ОСТ", "ТУ"})
    if (W == Utf8ToUtf16(s))
      return true;
  return false;
}

} // namespace

bool TStrokaSpec::Filled() const
{
  return std::any_of(Text.begin(), Text.end(), [](const std::string& t) { return !t.empty(); });
}

// Rows with equal texts keep their order. The texts compare as strings, so "10" comes before "9".
// Column is used directly as an index and must be 0..6.
void TSpisokStrok::Sort(int Column)
{
  const auto c = size_t(Column);
  std::stable_sort(MasStr.begin(), MasStr.end(), [c](const auto& A, const auto& B) {
    return Utf8ToUtf16(A->Text[c]) < Utf8ToUtf16(B->Text[c]);
  });
}

std::string PartsListSectionName(int Index)
{
  if (Index < 1 || Index > 7)
    return {};
  return TranslateText(SectionNames[size_t(Index)]);
}

// The match is exact and made against the translated names, so a header is recognised only in the
// language TranslateText currently delivers.
int PartsListSectionIndex(const std::string& Text)
{
  if (Text.empty())
    return 0;
  for (int i = 1; i <= 7; ++i)
    if (Text == PartsListSectionName(i))
      return i;
  return 0;
}

std::string PartsListColumnCaption(int Column)
{
  static constexpr const char* Captions[] = {"Ф-т", "Зона", "Поз.", "Обозначение", "Наименование", "Кол-во", "Примечание"};
  return Column >= 0 && Column < PartsListColumns ? TranslateText(Captions[Column]) : std::string();
}

std::string PartsListColumnFieldCaption(int Column)
{
  static constexpr const char* Captions[] = {"Формат",       "Зона",       "Позиция",   "Обозначение",
                                             "Наименование", "Количество", "Примечание"};
  return Column >= 0 && Column < PartsListColumns ? TranslateText(Captions[Column]) : std::string();
}

int PartsListColumnPixels(int Column)
{
  static constexpr int Units[] = {10, 10, 12, 70, 63, 16, 30};
  // For example, 12 units give 43.2 and so 43 pixels.
  return Column >= 0 && Column < PartsListColumns ? int(std::lround(3.6 * Units[Column])) : 0;
}

int PartsListSheetCount(int LastFilled)
{
  // 27 rows leave rest 0 and need one sheet, 28 need two, 57 still two and 58 three. An empty list
  // gives rest -27, whose quotient is 0 and whose remainder is not positive, so it still takes one
  // sheet.
  const int rest = LastFilled - 27;
  return 1 + rest / 30 + (rest % 30 > 0 ? 1 : 0);
}

std::vector<std::string> WrapSpecText(const std::string& Text, int L)
{
  std::vector<std::string> lines;
  // Lengths are counted in UTF-16 units because a Cyrillic letter takes two bytes in UTF-8.
  std::u16string t = Utf8ToUtf16(Text);
  const size_t limit = size_t(std::max(L, 1));
  while (!t.empty()) {
    const size_t first = t.find(u' ');
    if (first == std::u16string::npos || t.size() <= limit) {
      lines.push_back(Utf16ToUtf8(t));
      break;
    }
    // From position L (the character at index L - 1), or from the first blank
    // when that lies further on.
    size_t b = std::max(first, limit - 1);
    // The walk back ends at the first blank at the latest, since b never starts before it.
    while (b > 0 && t[b] != u' ')
      --b;
    if (t[b] != u' ')
      b = first;
    std::u16string line = t.substr(0, b);
    size_t next = b + 1;
    const size_t lastBlank = line.rfind(u' ');
    // With L = 13, "Болт М6 ГОСТ 7798" is first cut after "ГОСТ"; the cut then moves back one
    // word, giving "Болт М6" and "ГОСТ 7798". An abbreviation alone on its line stays, otherwise
    // the line would be empty and the text would never get shorter.
    if (lastBlank != std::u16string::npos && lastBlank > 0 && IsStandardWord(line.substr(lastBlank + 1))) {
      next = lastBlank + 1;
      line.resize(lastBlank);
    }
    lines.push_back(Utf16ToUtf8(line));
    t.erase(0, next);
  }
  return lines;
}

TPartsListGrid::TPartsListGrid()
{
  Clear();
}

void TPartsListGrid::Clear()
{
  Rows.assign(PartsListStartRows, TStrokaSpec{});
  for (int c = 0; c < PartsListColumns; ++c)
    Rows[0].Text[size_t(c)] = PartsListColumnCaption(c);
}

void TPartsListGrid::EnsureRows(int Count)
{
  if (RowCount() < Count)
    Rows.resize(size_t(Count));
}

// Stops above row 0, whose captions would otherwise count as text. Section headers count as filled
// rows.
int TPartsListGrid::LastFilled() const
{
  for (int r = RowCount() - 1; r >= 1; --r)
    if (Rows[size_t(r)].Filled())
      return r;
  return 0;
}

// Only the name column decides; texts in the other columns do not stop a row from being a header.
bool TPartsListGrid::IsHeader(int Row) const
{
  return Row >= 1 && Row < RowCount() && PartsListSectionIndex(Rows[size_t(Row)].Text[PartsListColumnName]) != 0;
}

bool TPartsListGrid::HasSection(const std::string& Name) const
{
  for (int r = 1; r < RowCount(); ++r)
    if (Rows[size_t(r)].Text[PartsListColumnName] == Name)
      return true;
  return false;
}

void TPartsListGrid::InsertRow(int Current)
{
  if (Current < 1 || Current >= RowCount())
    return;
  Rows.insert(Rows.begin() + Current, TStrokaSpec{});
}

void TPartsListGrid::DeleteRow(int Current)
{
  // The caption row and one row below it are kept.
  if (RowCount() <= 2 || Current < 1 || Current >= RowCount())
    return;
  Rows.erase(Rows.begin() + Current);
}

int TPartsListGrid::InsertSection(int Current, const std::string& Name)
{
  if (Current < 1 || Current >= RowCount())
    return Current;
  InsertRow(Current);
  Rows[size_t(Current)].Text[PartsListColumnName] = Name;
  return std::min(Current + 1, RowCount() - 1);
}

int TPartsListGrid::MoveUp(int Current)
{
  // Row 1 stays where it is, because swapping it upwards would move the captions.
  if (Current <= 1 || Current >= RowCount())
    return Current;
  std::swap(Rows[size_t(Current)], Rows[size_t(Current - 1)]);
  return Current - 1;
}

int TPartsListGrid::MoveDown(int Current)
{
  // The last grid row has nothing below it to swap with.
  if (Current < 1 || Current + 1 >= RowCount())
    return Current;
  std::swap(Rows[size_t(Current)], Rows[size_t(Current + 1)]);
  return Current + 1;
}

// Blanks around the number are ignored, but the rest must be a whole number from 1 to 1000: " 12 "
// gives 12, while "12a", "0" and "1001" give 1.
int TPartsListGrid::ProposedPosition(int Current) const
{
  if (Current < 1 || Current >= RowCount())
    return 1;
  const std::string t = Trim(Rows[size_t(Current)].Text[PartsListColumnPosition]);
  char* end = nullptr;
  const long v = std::strtol(t.c_str(), &end, 10);
  if (t.empty() || *end != '\0' || v < 1 || v > 1000)
    return 1;
  return int(v);
}

void TPartsListGrid::SetPositions(int Current, int Start, int Step)
{
  if (Start < 1)
    return;
  const int last = LastFilled();
  int n = Start;
  // Empty rows are skipped without using up a number: Start 5 and Step 2 give 5, 7, 9 to the next
  // three filled rows. When Current is itself a header, nothing is numbered.
  for (int r = std::max(Current, 1); r <= last; ++r) {
    if (IsHeader(r))
      break;
    if (!Rows[size_t(r)].Filled())
      continue;
    Rows[size_t(r)].Text[PartsListColumnPosition] = std::to_string(n);
    n += Step;
  }
}

void TPartsListGrid::SortSections()
{
  // Stays valid throughout, because sorting only exchanges filled rows among filled places.
  const int last = LastFilled();
  int r = 1;
  while (r <= last && !IsHeader(r))
    ++r;
  while (r <= last) {
    const int section = PartsListSectionIndex(Rows[size_t(r)].Text[PartsListColumnName]);
    const int column = section <= 4 ? PartsListColumnDesignation : PartsListColumnName;
    // Only the filled rows between this header and the next are sorted, each written
    // back into one of the places the filled rows held.
    std::vector<int> places;
    TSpisokStrok list;
    int e = r + 1;
    for (; e <= last && !IsHeader(e); ++e)
      if (Rows[size_t(e)].Filled()) {
        places.push_back(e);
        // A copy is sorted, so writing one row back cannot overwrite another that is still needed.
        // Whole rows move, position numbers included.
        list.MasStr.push_back(std::make_unique<TStrokaSpec>(Rows[size_t(e)]));
      }
    list.Sort(column);
    for (size_t i = 0; i < places.size(); ++i)
      Rows[size_t(places[i])] = *list.MasStr[i];
    // Here e is the next header or last + 1, which ends the loop.
    r = e;
  }
}

int TPartsListGrid::NextDuplicatePosition(int After) const
{
  const int last = LastFilled();
  // Row 1 has no earlier row to repeat. Passing the previous result as After steps through the
  // duplicates one by one.
  for (int r = std::max(After + 1, 2); r <= last; ++r) {
    const std::string& p = Rows[size_t(r)].Text[PartsListColumnPosition];
    if (p.empty())
      continue;
    for (int q = 1; q < r; ++q)
      if (SameTextUtf8(p, Rows[size_t(q)].Text[PartsListColumnPosition]))
        return r;
  }
  return 0;
}

int TPartsListGrid::Read(const std::string& FileName)
{
  const std::vector<std::string> lines = ReadTextLines(FileName);
  if (lines.empty())
    return 0;
  int version = 0;
  if (lines[0] == HeaderV60)
    version = 60;
  else if (lines[0] == HeaderV35)
    version = 35;
  else
    return 0;
  const char separator = version == 60 ? '\t' : '|';
  // Cleared only once the header line is recognised; the rows a shorter file does not reach are
  // then empty.
  Clear();
  EnsureRows(int(lines.size()) + 1);
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> f = SplitFields(lines[i], separator);
    for (size_t c = 0; c < f.size(); ++c)
      Rows[i].Text[c] = f[c];
  }
  return version;
}

void TPartsListGrid::Write(const std::string& FileName) const
{
  std::vector<std::string> lines{HeaderV60};
  const int last = LastFilled();
  // Empty rows between filled ones are written too, as seven tabs, so every row returns to its
  // number when read.
  for (int r = 1; r <= last; ++r) {
    std::string l;
    for (const std::string& t : Rows[size_t(r)].Text)
      l += t + '\t';
    lines.push_back(std::move(l));
  }
  WriteTextLines(FileName, lines);
}
