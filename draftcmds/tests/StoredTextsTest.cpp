// The stored-text lists of the text fields and the text files they live in.
#include "draftcmds/texts/TextFiles.h"
#include "draftcmds/titleblock/StoredTexts.h"

#include "persistence/TempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Opened in binary so that line ends and code page bytes come back just as they lie on disk. A
// file that cannot be opened yields an empty string, not an error.
std::string Bytes(const std::string& Path)
{
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const std::string& Path, const std::string& Content)
{
  // The stream is a temporary, closed at the end of the statement, so the content is on disk
  // before a test reads it.
  std::ofstream(Path, std::ios::binary) << Content;
}

using Texts = std::array<std::string, 3>;

TEST(StoredTextsTest, AnEntryFillsUpToThreeLines)
{
  EXPECT_EQ(SplitStoredEntry("a|b"), (Texts{"a", "b", ""}));
  // A fourth part has no line to go to and is dropped, not joined to the third.
  EXPECT_EQ(SplitStoredEntry("a|b|c|d"), (Texts{"a", "b", "c"}));
  EXPECT_EQ(SplitStoredEntry("|x"), (Texts{"", "x", ""}));
  EXPECT_EQ(SplitStoredEntry("Сталь"), (Texts{"Сталь", "", ""}));
}

TEST(StoredTextsTest, TheCaptionNeverLeadsOutOfTheFolder)
{
  TTempFolder dir("st");
  for (const char* caption : {"..", "../../etc/passwd", "/etc/passwd", "a/b", "Материал"}) {
    const fs::path p = StoredTextPath(dir.Path(), caption, ".stm");
    EXPECT_EQ(p.parent_path(), fs::path(dir.Path())) << caption;
    // The folder check alone would let ".." through, because the parent path of "dir/.." is still
    // "dir".
    EXPECT_NE(p.filename(), "..") << caption;
  }
  EXPECT_EQ(fs::path(StoredTextPath(dir.Path(), "Материал", ".stm")).filename(), "Материал.stm");
}

TEST(StoredTextsTest, OkSavesTheListAndSplitsTheSelectedEntry)
{
  TTempFolder dir("st");
  // The file opens with a UTF-8 mark and has CRLF line ends; neither may show up in the entries
  // below.
  Put(dir.PathOf("Материал.stm"), "\xEF\xBB\xBF" "Сталь 45|ГОСТ 1050\r\nДСП 16\r\n");
  TStoredTextList l("Материал", ".stm", dir.Path());
  l.Load();
  ASSERT_EQ(l.Entries, (std::vector<std::string>{"Сталь 45|ГОСТ 1050", "ДСП 16"}));
  EXPECT_EQ(l.Selected, 0);
  l.AddEntry();
  EXPECT_TRUE(l.Editing());
  // The new entry stands at index 0, before the selected one, and stays selected; two moves down
  // carry both entry and selection to index 2.
  l.EndEdit("МДФ|19");
  EXPECT_EQ(l.Selected, 0);
  l.MoveDown();
  l.MoveDown();
  EXPECT_EQ(l.Selected, 2);
  const TStoredTextChoice c = l.Accept();
  EXPECT_TRUE(c.Chosen);
  EXPECT_EQ(c.Texts, (Texts{"МДФ", "19", ""}));
  // Written in the single-byte code page, read back as it was.
  const std::string saved = Bytes(dir.PathOf("Материал.stm"));
  // Position 0 also shows that no encoding mark is written before the text.
  EXPECT_EQ(saved.find("\xD1\xF2\xE0\xEB\xFC"), 0u); // "Сталь" in code page 1251
  EXPECT_EQ(ReadTextLines(dir.PathOf("Материал.stm")),
            (std::vector<std::string>{"Сталь 45|ГОСТ 1050", "ДСП 16", "МДФ|19"}));
}

TEST(StoredTextsTest, EditingTheEmptyListAddsOneEntryAndDeletingKeepsASelection)
{
  TTempFolder dir("st");
  TStoredTextList l("Поле", ".spt", dir.Path());
  l.Load();
  EXPECT_TRUE(l.Entries.empty());
  EXPECT_FALSE(l.Accept().Chosen); // nothing selected: nothing saved
  EXPECT_FALSE(fs::exists(l.FilePath()));
  // Editing an empty list creates its first entry. Each later AddEntry puts the new one ahead of
  // the selected one, hence c, a, b.
  EXPECT_EQ(l.BeginEdit(), "");
  l.EndEdit("b");
  l.AddEntry();
  l.EndEdit("a");
  l.AddEntry(); // not the single empty entry: a new one
  l.EndEdit("c");
  EXPECT_EQ(l.Entries, (std::vector<std::string>{"c", "a", "b"}));
  l.Sort();
  EXPECT_EQ(l.Entries, (std::vector<std::string>{"a", "b", "c"}));
  // The selection follows "c" from index 0 to 2. Deleting it there leaves index 1, the new last
  // entry.
  EXPECT_EQ(l.Selected, 2);
  l.DeleteEntry();
  EXPECT_EQ(l.Selected, 1);
  l.MoveUp();
  EXPECT_EQ(l.Entries, (std::vector<std::string>{"b", "a"}));
}

TEST(StoredTextsTest, OpeningAnotherFileTakesItsNameAsTheCaption)
{
  TTempFolder dir("st");
  // The literal is split because "\xFEa" would read the letter as a hex digit. The length is given
  // because the text holds zero bytes.
  Put(dir.PathOf("Покрытие.txt"), std::string("\xFF\xFE" "a\0|\0b\0\n\0", 10));
  TStoredTextList l("Материал", ".txt", dir.Path());
  l.Open(dir.PathOf("Покрытие.txt"));
  EXPECT_EQ(l.Caption(), "Покрытие");
  EXPECT_EQ(l.Entries, (std::vector<std::string>{"a|b"}));
}

TEST(TextFilesTest, EncodingsAndErrors)
{
  TTempFolder dir("tf");
  // These bytes are not valid UTF-8, so they are read by the code page. The blank line in the
  // middle counts as an entry.
  Put(dir.PathOf("ansi.txt"), "\xD1\xF2\xE0\xEB\xFC\n\nx");
  EXPECT_EQ(ReadTextLines(dir.PathOf("ansi.txt")), (std::vector<std::string>{"Сталь", "", "x"}));
  Put(dir.PathOf("utf8.txt"), "Сталь\r\n");
  EXPECT_EQ(ReadTextLines(dir.PathOf("utf8.txt")), (std::vector<std::string>{"Сталь"}));
  Put(dir.PathOf("be.txt"), std::string("\xFE\xFF\x04\x21\0a", 6));
  EXPECT_EQ(ReadTextLines(dir.PathOf("be.txt")), (std::vector<std::string>{"Сa"}));
  try {
    ReadTextLines(dir.PathOf("missing.txt"));
    FAIL();
  } catch (const ETextFileError& e) {
    EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos);
  }
  // Writing does not create folders that are absent; it throws.
  EXPECT_THROW(WriteTextLines(dir.PathOf("no/such/folder.txt"), {"a"}), ETextFileError);
}

} // namespace
