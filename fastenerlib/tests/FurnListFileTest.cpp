// The component list of a fastener as rows and as a text file: the lines read back into
// names and articles in every encoding a list file comes in, and only complete rows
// written.
#include "fastenerlib/FurnListFile.h"

#include "fastenerlib/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

struct TReadCase {
  const char* Name;
  std::string Bytes;
  std::vector<TFurnListRow> Rows;
};

class FurnListReadTest : public ::testing::TestWithParam<TReadCase> {};

// Goes through a real file, because the encoding is found from the bytes on disk.
TEST_P(FurnListReadTest, LinesBecomeNamesAndArticles)
{
  TTestFolder dir;
  TTestFolder::Write(dir / "list.txt", GetParam().Bytes);
  EXPECT_EQ(ReadFurnListFile(dir / "list.txt"), GetParam().Rows);
}

// "Ручка" in UTF-16LE, and "Ручка (Артикул 7)" in the single-byte code page.
const std::string HandleUtf16 = std::string("\xFF\xFE\x20\x04\x43\x04\x47\x04\x3A\x04\x30\x04", 12);
// There is no byte order mark, and 0xD0 followed by 0xF3 is not valid UTF-8, so these bytes can
// only be read as single-byte text.
const std::string HandleAnsi = "\xD0\xF3\xF7\xEA\xE0 (\xC0\xF0\xF2\xE8\xEA\xF3\xEB 7)\r\n";

// Only parentheses that open with the marker word split off an article; others stay in the name.
// Blank lines and lines of spaces give no row, and the last line counts without a line break.
INSTANTIATE_TEST_SUITE_P(
    Files, FurnListReadTest,
    ::testing::Values(
        TReadCase{"MarkerAndArticle", "Ручка (Артикул 123)\n", {{"Ручка", "123"}}},
        TReadCase{"NameWithoutMarker", "Петля накладная\n", {{"Петля накладная", ""}}},
        TReadCase{"ParenthesesWithoutMarkerStayInTheName", "Шкант (8x30)\n", {{"Шкант (8x30)", ""}}},
        TReadCase{"CrLfBlankLinesAndNoFinalBreak",
                  "Шуруп (Артикул 4x16)\r\n\r\n   \r\nСтяжка (Артикул S-1)",
                  {{"Шуруп", "4x16"}, {"Стяжка", "S-1"}}},
        TReadCase{"Utf8ByteOrderMark", "\xEF\xBB\xBFОпора (Артикул O-2)\n", {{"Опора", "O-2"}}},
        TReadCase{"Utf16ByteOrderMark", HandleUtf16, {{"Ручка", ""}}},
        TReadCase{"SingleByteCodePage", HandleAnsi, {{"Ручка", "7"}}},
        TReadCase{"EmptyFile", "", {}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(FurnListFileTest, OnlyRowsWithNameAndArticleAreWritten)
{
  TTestFolder dir;
  // Of the five rows two have both parts. A name without an article is lost here, although the
  // reader accepts such a line, so writing and reading back can shorten a list.
  WriteFurnListFile(dir / "out.txt",
                    {{"Ручка", "123"}, {"Петля", ""}, {"", "77"}, {"", ""}, {"Шуруп", "4x16"}});
  // Written as UTF-8 without a byte order mark, with a plain line feed after each row.
  EXPECT_EQ(TTestFolder::Read(dir / "out.txt"), "Ручка (Артикул 123)\nШуруп (Артикул 4x16)\n");
  EXPECT_EQ(ReadFurnListFile(dir / "out.txt"),
            (std::vector<TFurnListRow>{{"Ручка", "123"}, {"Шуруп", "4x16"}}));
}

TEST(FurnListFileTest, AnUnwritableFileIsReportedAndTheOldOneStays)
{
  TTestFolder dir;
  // The writer does not create the folder.
  EXPECT_THROW(WriteFurnListFile(dir / "missing/out.txt", {{"Ручка", "1"}}), EFurnListError);
  TTestFolder::Write(dir / "old.txt", "Петля (Артикул 5)\n");
  ::chmod((dir / "old.txt").c_str(), 0444);
  // The folder itself stays writable, so putting a new file in place of the old one by renaming
  // would get past the mode 0444. The writer has to respect the file's own mode and must not empty
  // the file before it fails.
  EXPECT_THROW(WriteFurnListFile(dir / "old.txt", {{"Ручка", "1"}}), EFurnListError);
  EXPECT_EQ(TTestFolder::Read(dir / "old.txt"), "Петля (Артикул 5)\n");
}

TEST(FurnListFileTest, AMissingFileIsReported)
{
  TTestFolder dir;
  EXPECT_THROW(ReadFurnListFile(dir / "none.txt"), EFurnListError);
}

TEST(FurnListRowsTest, AnEmptyListHasOneBlankRow)
{
  EXPECT_EQ(FurnListRows({}), (std::vector<TFurnListRow>{{"", ""}}));
  // The carriage return divides name and article, and spaces around a name are trimmed.
  EXPECT_EQ(FurnListRows({"Ручка\rH-1", " Петля "}), (std::vector<TFurnListRow>{{"Ручка", "H-1"}, {"Петля", ""}}));
}

TEST(FurnListRowsTest, RowsWithoutANameAreDropped)
{
  // A name alone is kept here, without a carriage return, unlike in the text file; an article
  // alone is dropped.
  EXPECT_EQ(FurnListFromRows({{"Ручка", "H-1"}, {"", "9"}, {"Петля", ""}, {"", ""}}),
            (std::vector<std::string>{"Ручка\rH-1", "Петля"}));
  // The blank row made for an empty list disappears on the way back, so the list stays empty.
  EXPECT_TRUE(FurnListFromRows(FurnListRows({})).empty());
}

} // namespace
