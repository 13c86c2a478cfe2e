/*
 * Pins down how TMvrIniFile parses, changes and writes ini text. Most tests write a small file
 * under FRoot, open it and compare what the read methods return, including the order of lines and
 * repeated names. Changes can be read back from the object at once; the tests that compare the
 * file on disk call UpdateFile first.
 */
#include "settings/IniFile.h"
#include "settings/tests/SettingsTestSupport.h"

#include "services/NumberText.h"
#include "services/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

class IniFileTest : public TSettingsHome {
protected:
  std::string IniName() const { return (FRoot / "test.ini").string(); }
};

TEST_F(IniFileTest, KeysAreTrimmedValuesAreNot)
{
  WriteText(IniName(), "[S]\n  key = value \n");
  TMvrIniFile ini(IniName());
  // Blanks around the key are cut, but the value keeps the one after the equals sign and the one
  // at the line end. ReadSectionValues builds its line from the trimmed key.
  EXPECT_EQ(" value ", ini.ReadString("S", "key", "none"));
  EXPECT_EQ(std::vector<std::string>{"key"}, ini.ReadSection("S"));
  EXPECT_EQ(std::vector<std::string>{"key= value "}, ini.ReadSectionValues("S"));
}

TEST_F(IniFileTest, CommentsAndSectionsCountOnlyInTheFirstColumn)
{
  WriteText(IniName(), "[A]\n; a comment\n ;not a comment\n [B]\nk=1\n");
  TMvrIniFile ini(IniName());
  // A comment or a section header needs its mark in the first column. The indented lines are
  // therefore plain content of section A, and no section B comes into being.
  EXPECT_EQ((std::vector<std::string>{" ;not a comment", " [B]", "k=1"}), ini.ReadSectionValues("A"));
  EXPECT_EQ(std::vector<std::string>{"A"}, ini.ReadSections());
}

TEST_F(IniFileTest, LinesBeforeTheFirstSectionAreDroppedAndNamesTrimmed)
{
  WriteText(IniName(), "orphan=1\r\n[  Name  ]\r\nk=v\r\n");
  TMvrIniFile ini(IniName());
  EXPECT_EQ(std::vector<std::string>{"Name"}, ini.ReadSections());
  // Section and key are both found in a different case, which is the default.
  EXPECT_EQ("v", ini.ReadString("name", "K", ""));
  // The line before the first header belongs to no section, so the lookup ends in the default.
  EXPECT_EQ("d", ini.ReadString("Name", "orphan", "d"));
}

TEST_F(IniFileTest, RepeatedSectionsAreListedAndTheFirstIsFound)
{
  WriteText(IniName(), "[S]\nk=1\n[S]\nk=2\n");
  TMvrIniFile ini(IniName());
  // Both sections stay in the list, but a lookup by name stops at the first and gives k=1.
  EXPECT_EQ((std::vector<std::string>{"S", "S"}), ini.ReadSections());
  EXPECT_EQ("1", ini.ReadString("S", "k", ""));
}

TEST_F(IniFileTest, DisabledCheckAppendsAndTheFirstKeyIsRead)
{
  TMvrIniFile ini(IniName());
  // With the check off, WriteString appends without looking for the key, which leaves two lines
  // for k. With it on again, the first match is replaced together with the spelling of its key:
  // k=1 turns into K=3 and k=2 stays.
  ini.SetDisableCheck(true);
  ini.WriteString("S", "k", "1");
  ini.WriteString("S", "k", "2");
  EXPECT_EQ((std::vector<std::string>{"k=1", "k=2"}), ini.ReadSectionValues("S"));
  EXPECT_EQ("1", ini.ReadString("S", "k", ""));
  ini.SetDisableCheck(false);
  ini.WriteString("S", "K", "3");
  EXPECT_EQ((std::vector<std::string>{"K=3", "k=2"}), ini.ReadSectionValues("S"));
}

TEST_F(IniFileTest, FloatsReadWithCommaOrPointWhateverTheLocale)
{
  WriteText(IniName(), "[F]\na=3,5\nb=3.5\nc=\nd=x\n");
  TMvrIniFile ini(IniName());
  for (char separator : {'.', ','}) {
    // The values are read under both separators, so neither 3,5 nor 3.5 may depend on the current
    // one. An empty value gives the default 7, while text that is no number raises instead of
    // falling back.
    const TDecimalSeparatorScope scope(separator);
    EXPECT_DOUBLE_EQ(3.5, ini.ReadFloat("F", "a", 0));
    EXPECT_DOUBLE_EQ(3.5, ini.ReadFloat("F", "b", 0));
    EXPECT_DOUBLE_EQ(7, ini.ReadFloat("F", "c", 7));
    EXPECT_THROW(ini.ReadFloat("F", "d", 0), EConvertError);
  }
}

struct TEncodingCase {
  const char* Name;
  // Empty for a file without a mark, as in the code page case.
  std::string Bom;
  std::string Body; // the encoded text after the mark

  friend void PrintTo(const TEncodingCase& c, std::ostream* os) { *os << c.Name; }
};

class IniEncoding : public IniFileTest, public ::testing::WithParamInterface<TEncodingCase> {};

TEST_P(IniEncoding, ReadAndWrittenBackInTheSameEncoding)
{
  const TEncodingCase& c = GetParam();
  WriteText(IniName(), c.Bom + c.Body);
  {
    TMvrIniFile ini(IniName());
    // The same UTF-8 text must come out whichever encoding the bytes have.
    EXPECT_EQ("Ж", ini.ReadString("S", "k", ""));
    ini.UpdateFile();
  }
  // Written as sections with an empty line after each, CR LF line ends.
  EXPECT_EQ(c.Bom + c.Body, ReadText(IniName()));
}

// The UTF-16 bodies need their explicit length of 24, which is 12 characters of two bytes: a
// string built from the bare pointer would end at the first zero byte. The bodies already have the
// layout that UpdateFile writes, so the file can be compared byte for byte.
INSTANTIATE_TEST_SUITE_P(
    Encodings, IniEncoding,
    ::testing::Values(TEncodingCase{"Utf8", "\xEF\xBB\xBF", "[S]\r\nk=\xD0\x96\r\n\r\n"},
                      TEncodingCase{"Utf16LE", "\xFF\xFE",
                                    std::string("[\0S\0]\0\r\0\n\0k\0=\0\x16\x04\r\0\n\0\r\0\n\0", 24)},
                      TEncodingCase{"Utf16BE", "\xFE\xFF",
                                    std::string("\0[\0S\0]\0\r\0\n\0k\0=\x04\x16\0\r\0\n\0\r\0\n", 24)},
                      TEncodingCase{"AnsiCodePage", "", "[S]\r\nk=\xC6\r\n\r\n"}),
    [](const ::testing::TestParamInfo<TEncodingCase>& info) { return std::string(info.param.Name); });

TEST_F(IniFileTest, NewFileIsCreatedByUpdateFile)
{
  {
    TMvrIniFile ini(IniName());
    EXPECT_TRUE(ini.ReadSections().empty());
    ini.WriteInteger("Main", "Count", 12);
    ini.WriteBool("Main", "On", true);
    ini.UpdateFile();
  }
  EXPECT_EQ("[Main]\r\nCount=12\r\nOn=1\r\n\r\n", ReadText(IniName()));
  // A second object reads the file afresh, so these values come from disk and not from the memory
  // of the first.
  TMvrIniFile ini(IniName());
  EXPECT_EQ(12, ini.ReadInteger("Main", "Count", 0));
  EXPECT_TRUE(ini.ReadBool("Main", "On", false));
}

TEST_F(IniFileTest, ReadOnlyFileIsKeptAndUpdateFileRaises)
{
  WriteText(IniName(), "[Main]\r\nCount=1\r\n");
  std::filesystem::permissions(IniName(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                              std::filesystem::perms::others_read);
  TMvrIniFile ini(IniName());
  // The change is accepted in memory; the failure comes with UpdateFile, and the old content must
  // survive it.
  ini.WriteInteger("Main", "Count", 12);
  EXPECT_THROW(ini.UpdateFile(), EWriteError);
  EXPECT_EQ("[Main]\r\nCount=1\r\n", ReadText(IniName()));
}

TEST_F(IniFileTest, EraseDeleteAndCaseSensitivity)
{
  WriteText(IniName(), "[A]\nk=1\nK=2\n[B]\nx=1\n");
  TMvrIniFile ini(IniName());
  // Without case sensitivity K stops at the first match, k=1. With it, the exact K=2 is found, and
  // section a no longer matches A.
  EXPECT_EQ("1", ini.ReadString("A", "K", ""));
  ini.SetCaseSensitive(true);
  EXPECT_EQ("2", ini.ReadString("A", "K", ""));
  EXPECT_EQ("", ini.ReadString("a", "k", ""));
  ini.SetCaseSensitive(false);
  // Deletes the first match, k=1, and leaves the second line that differs in case.
  ini.DeleteKey("a", "K");
  EXPECT_EQ(std::vector<std::string>{"K=2"}, ini.ReadSectionValues("A"));
  ini.EraseSection("b");
  EXPECT_EQ(std::vector<std::string>{"A"}, ini.ReadSections());
  EXPECT_FALSE(ini.ValueExists("B", "x"));
}
