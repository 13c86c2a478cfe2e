// The parts-list grid: sheets, line splitting, sections, numbering and its text file.
#include "draftcmds/titleblock/PartsListTable.h"

#include "draftcmds/texts/TextFiles.h"
#include "persistence/TempFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <set>

namespace {

using Strings = std::vector<std::string>;

// Binary mode keeps line ends and encoded letters as they are on disk. A file that cannot be
// opened gives an empty string.
std::string Bytes(const std::string& Path)
{
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The cells follow the column order: index 2 is the position, 3 the designation, 4 the name and 5
// the quantity. The tests below read them by these numbers.
TStrokaSpec Row(const std::string& Pos, const std::string& Designation, const std::string& Name,
                const std::string& Quantity = "1")
{
  TStrokaSpec r;
  r.Text = {"A4", "", Pos, Designation, Name, Quantity, ""};
  return r;
}

// A header is an ordinary row with a section name in its name cell and the other cells empty;
// IsHeader has to recognise it from that.
TStrokaSpec Header(int Section)
{
  TStrokaSpec r;
  r.Text[PartsListColumnName] = PartsListSectionName(Section);
  return r;
}

// Rows[0] keeps the captions, so list element i lands in grid row i + 1. Rows past the list are
// not touched.
void Fill(TPartsListGrid& G, const std::vector<TStrokaSpec>& Rows)
{
  for (size_t i = 0; i < Rows.size(); ++i)
    G.Rows[i + 1] = Rows[i];
}

TEST(PartsListTable, SheetCountFollowsTheRowsPerSheet)
{
  struct Case {
    int Rows, Sheets;
  };
  // The cases sit on both sides of each limit: 27, 27 + 30 = 57 and 57 + 30 = 87 rows still fit,
  // and one more row opens another sheet.
  for (const Case& c : {Case{1, 1}, Case{27, 1}, Case{28, 2}, Case{57, 2}, Case{58, 3}, Case{87, 3}, Case{88, 4}})
    EXPECT_EQ(c.Sheets, PartsListSheetCount(c.Rows)) << c.Rows;
}

TEST(PartsListTable, WrapKeepsAStandardWithItsNumber)
{
  // L counts characters, not bytes: "Лак НЦ" has 6 characters but 11 bytes in UTF-8, and still
  // stays on one line at a limit of 10.
  struct Case {
    std::string Text;
    int L;
    Strings Lines;
  };
  const Case cases[] = {
      {"", 20, {}},
      {"Болт", 2, {"Болт"}},
      {"Винт М4", 20, {"Винт М4"}},
      // The break point falls right after "ГОСТ": the word goes down with its number.
      {"Болт М8 по ГОСТ 7798-70", 20, {"Болт М8 по", "ГОСТ 7798-70"}},
      {"Шайба 8 ОСТ 1-2 сталь", 12, {"Шайба 8", "ОСТ 1-2", "сталь"}},
      {"Лак НЦ ТУ 6-10", 10, {"Лак НЦ", "ТУ 6-10"}},
      // A long first word stays whole.
      {"Полиэтилентерефталат плёнка", 10, {"Полиэтилентерефталат", "плёнка"}},
      {"a b c d e f", 4, {"a b", "c d", "e f"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.Lines, WrapSpecText(c.Text, c.L)) << c.Text;
}

TEST(PartsListTable, WrappedLinesNeverLoseOrReorderWords)
{
  // The fixed seed repeats the same texts on every run, so a failure can be reproduced.
  std::mt19937 rng(17);
  const Strings words = {"ГОСТ", "ТУ", "ОСТ", "Болт", "М10х40", "7798-70", "a", "Полиэтилен", "сталь", "3"};
  for (int run = 0; run < 300; ++run) {
    std::string text;
    // The text has 1 to 12 words parted by single spaces. Joining the lines with single spaces can
    // give it back only because of that.
    const int n = 1 + int(rng() % 12);
    for (int i = 0; i < n; ++i)
      text += (i ? " " : "") + words[rng() % words.size()];
    // Limits run from 3 to 27, so some are shorter than "Полиэтилен" and the rule for overlong
    // words is exercised too.
    const int L = 3 + int(rng() % 25);
    std::string joined;
    for (const std::string& l : WrapSpecText(text, L))
      joined += (joined.empty() ? "" : " ") + l;
    EXPECT_EQ(text, joined) << L;
  }
}

TEST(PartsListTable, SortingOrdersEachSectionByItsColumn)
{
  TPartsListGrid g;
  // The headers land in rows 3 and 7, which leaves rows 1-2 above them, rows 4-6 in section 4 and
  // rows 8-10 in section 6.
  Fill(g, {Row("", "Я-1", "Сборочный чертёж"), Row("", "А-1", "Пояснение"), Header(4), Row("", "Д-3", "Полка"),
           Row("", "Д-1", "Стенка"), Row("", "Д-2", "Дно"), Header(6), Row("", "", "ЛДСП"), Row("", "", "Клей"),
           Row("", "", "Кромка")});
  g.SortSections();
  // Rows above the first header stay.
  EXPECT_EQ("Я-1", g.Rows[1].Text[3]);
  EXPECT_EQ("А-1", g.Rows[2].Text[3]);
  // Section 4 goes by designation. By name the order would be Дно, Полка, Стенка, that is Д-2,
  // Д-3, Д-1.
  EXPECT_EQ((Strings{"Д-1", "Д-2", "Д-3"}), (Strings{g.Rows[4].Text[3], g.Rows[5].Text[3], g.Rows[6].Text[3]}));
  EXPECT_TRUE(g.IsHeader(7));
  // Section 6 goes by name; its rows have no designation to compare.
  EXPECT_EQ((Strings{"Клей", "Кромка", "ЛДСП"}), (Strings{g.Rows[8].Text[4], g.Rows[9].Text[4], g.Rows[10].Text[4]}));
}

TEST(PartsListTable, SortingNeverMovesRowsAcrossHeadersOrGaps)
{
  std::mt19937 rng(5);
  for (int run = 0; run < 200; ++run) {
    TPartsListGrid g;
    const int n = 5 + int(rng() % 40);
    for (int r = 1; r <= n; ++r) {
      // Of the six kinds, 0 gives a header, 1 leaves the row empty and the rest give a filled row.
      // The row number in the position cell identifies the row after sorting.
      const int kind = int(rng() % 6);
      if (kind == 0)
        g.Rows[size_t(r)] = Header(1 + int(rng() % 7));
      else if (kind != 1)
        g.Rows[size_t(r)] = Row(std::to_string(r), "D" + std::to_string(rng() % 9), "N" + std::to_string(rng() % 9));
    }
    const TPartsListGrid before = g;
    g.SortSections();
    // Headers and empty rows keep their places; each run between two headers holds
    // the same rows as before.
    int start = 1;
    // The loop runs one step past the last row so that the final run, which has no header after
    // it, is compared as well.
    for (int r = 1; r <= n + 1; ++r) {
      const bool boundary = r == n + 1 || before.IsHeader(r);
      if (r <= n) {
        EXPECT_EQ(before.IsHeader(r), g.IsHeader(r));
        EXPECT_EQ(before.Rows[size_t(r)].Filled(), g.Rows[size_t(r)].Filled());
      }
      if (!boundary)
        continue;
      std::multiset<std::string> a, b;
      // The multisets ignore order, so rows may move within a run, but one that crossed a header
      // would show up in the wrong set.
      for (int q = start; q < r; ++q) {
        a.insert(before.Rows[size_t(q)].Text[2]);
        b.insert(g.Rows[size_t(q)].Text[2]);
      }
      EXPECT_EQ(a, b);
      start = r + 1;
    }
  }
}

TEST(PartsListTable, PositionsRunToTheNextHeader)
{
  TPartsListGrid g;
  Fill(g, {Header(4), Row("7", "a", "x"), TStrokaSpec{}, Row("", "b", "y"), Row("", "c", "z"), Header(5), Row("", "d", "w")});
  // A row that has a position proposes its own, 7. Row 4 has none and gets 1, even though 7 stands
  // above it.
  EXPECT_EQ(7, g.ProposedPosition(2));
  EXPECT_EQ(1, g.ProposedPosition(4));
  // Numbering starts at 10 with a step of 5. The empty row 3 is skipped without using up a number,
  // so row 4 gets 15 and row 5 gets 20; the header in row 6 ends the run and row 7 stays blank.
  g.SetPositions(2, 10, 5);
  EXPECT_EQ((Strings{"10", "", "15", "20", "", ""}),
            (Strings{g.Rows[2].Text[2], g.Rows[3].Text[2], g.Rows[4].Text[2], g.Rows[5].Text[2], g.Rows[6].Text[2],
                     g.Rows[7].Text[2]}));
  // A start of 0 writes no number.
  g.SetPositions(7, 0, 1);
  EXPECT_EQ("", g.Rows[7].Text[2]);
}

TEST(PartsListTable, DuplicatePositionsAreFoundOneByOne)
{
  TPartsListGrid g;
  Fill(g, {Row("1", "a", "x"), Row("3", "b", "y"), Row("", "c", "z"), Row("3", "d", "w"), Row("2", "e", "v"),
           Row("1", "f", "u")});
  // Row 4 repeats the 3 of row 2. The search then goes on after row 4 and finds row 6, whose 1
  // stands in row 1, so rows above the starting point are compared too. 0 means no further repeat;
  // blank positions do not count as one.
  EXPECT_EQ(4, g.NextDuplicatePosition(0));
  EXPECT_EQ(6, g.NextDuplicatePosition(4));
  EXPECT_EQ(0, g.NextDuplicatePosition(6));
  TPartsListGrid letters;
  Fill(letters, {Row("1а", "a", "x"), Row("1А", "b", "y")});
  // Positions that differ only in the case of a letter count as the same.
  EXPECT_EQ(2, letters.NextDuplicatePosition(0));
}

TEST(PartsListTable, RowEditing)
{
  TPartsListGrid g;
  Fill(g, {Row("1", "a", "x"), Row("2", "b", "y")});
  // The new empty row takes index 2 and the old row 2 moves to 3.
  g.InsertRow(2);
  EXPECT_EQ(PartsListStartRows + 1, g.RowCount());
  EXPECT_FALSE(g.Rows[2].Filled());
  EXPECT_EQ("2", g.Rows[3].Text[2]);
  g.DeleteRow(2);
  EXPECT_EQ("2", g.Rows[2].Text[2]);
  EXPECT_EQ(PartsListStartRows, g.RowCount());
  EXPECT_FALSE(g.HasSection(PartsListSectionName(4)));
  // The header takes row 1 and pushes the rest down; the result is the index of the row after it.
  EXPECT_EQ(2, g.InsertSection(1, PartsListSectionName(4)));
  EXPECT_TRUE(g.IsHeader(1));
  EXPECT_TRUE(g.HasSection(PartsListSectionName(4)));
  // Both moves return the row's new index. Row 1 cannot go higher and stays, while row 2 swaps
  // with the header.
  EXPECT_EQ(1, g.MoveUp(1));
  EXPECT_EQ(1, g.MoveUp(2));
  EXPECT_EQ("1", g.Rows[1].Text[2]);
  EXPECT_EQ(2, g.MoveDown(1));
  EXPECT_EQ("1", g.Rows[2].Text[2]);
  EXPECT_EQ(g.RowCount() - 1, g.MoveDown(g.RowCount() - 1));
  // Only the captions and one data row are left. Deleting that row must not shrink the grid below
  // two rows.
  g.Rows.resize(2);
  g.DeleteRow(1);
  EXPECT_EQ(2, g.RowCount());
  g.Clear();
  EXPECT_EQ(0, g.LastFilled());
  // Clearing empties the data but keeps the caption row.
  EXPECT_EQ(PartsListColumnCaption(3), g.Rows[0].Text[3]);
}

TEST(PartsListTable, FileRoundTripAndTheOldSeparator)
{
  TTempFolder dir("spc");
  TPartsListGrid g;
  // The name has a bar and outer spaces in it, which must survive because the written cells are
  // parted by tabs.
  Fill(g, {Header(1), Row("", "АБВГ.123", "Сборочный чертёж", ""), TStrokaSpec{}, Row("1", "Д-1", " Стенка | левая ")});
  const std::string path = dir.PathOf("Тумба.spc");
  g.Write(path);
  const std::string bytes = Bytes(path);
  // One byte per Cyrillic letter, every cell followed by a tab, empty rows kept.
  EXPECT_EQ(0, bytes.rfind("*\xD2\xE0\xE1\xEB\xE8\xF6\xE0 \xCC\xE0\xE2\xEE\xF0 v60*", 0));
  EXPECT_EQ(5u, ReadTextLines(path).size());
  EXPECT_EQ("\t\t\t\t\t\t\t", ReadTextLines(path)[3]);
  TPartsListGrid back;
  // A leftover in a row beyond the file's last one; the full comparison below fails unless Read
  // wipes it.
  back.Rows[30].Text[1] = "стирается";
  EXPECT_EQ(60, back.Read(path));
  EXPECT_EQ(g.Rows, back.Rows);

  // The header without a version goes with bars between the cells and makes Read return 35. A
  // short line is filled up with empty cells, and text after the seventh bar is an eighth cell and
  // is dropped.
  WriteTextLines(path, {"*Таблица Мавор*", "A4|Б|1|Д-2|Стенка|2|прим", "A3|", "|||||||лишнее"});
  EXPECT_EQ(35, back.Read(path));
  EXPECT_EQ((std::array<std::string, 7>{"A4", "Б", "1", "Д-2", "Стенка", "2", "прим"}), back.Rows[1].Text);
  EXPECT_EQ((std::array<std::string, 7>{"A3", "", "", "", "", "", ""}), back.Rows[2].Text);
  EXPECT_FALSE(back.Rows[3].Filled());

  // An unknown header leaves the grid as it was.
  WriteTextLines(path, {"Таблица", "x\ty"});
  // 0 stands for an unknown header; the rows are still those of the read before.
  EXPECT_EQ(0, back.Read(path));
  EXPECT_EQ("Стенка", back.Rows[1].Text[4]);
  // A file with a byte-order mark is read in its Unicode encoding.
  std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF*Таблица Мавор v60*\r\n\t\t1\tД-9\tПолка\t1\t\t\r\n";
  EXPECT_EQ(60, back.Read(path));
  EXPECT_EQ("Полка", back.Rows[1].Text[4]);
  // More rows than the grid holds: the grid grows.
  Strings many{"*Таблица Мавор v60*"};
  for (int i = 0; i < 620; ++i)
    many.push_back("\t\t" + std::to_string(i + 1) + "\t\tx\t\t\t");
  WriteTextLines(path, many);
  EXPECT_EQ(60, back.Read(path));
  EXPECT_EQ(620, back.LastFilled());
  // A missing file throws, unlike an unknown header, which gives 0.
  EXPECT_THROW(back.Read(dir.PathOf("нет.spc")), ETextFileError);
}

} // namespace
