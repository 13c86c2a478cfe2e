/*
 * Exercises a dBase III table through the class that holds it: tables are built in memory, saved,
 * reloaded, damaged and sorted, and the results are compared with golden.dbf or with the raw
 * record bytes. AddFields and FillGolden build the same table that the golden file holds, so
 * header, record and file sizes can be checked as fixed numbers. Field calls take a one-based
 * record number, where writing to record 0 appends a record, and they report misuse through
 * KodErr, which has to be read before the next call changes it. Bad file contents and unreadable
 * values raise EDbfError instead.
 */
#include "persistence/DbfIII.h"

#include <clocale>
#include <cstring>
#include <filesystem>
#include <locale>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestFiles.h"

using namespace std::chrono;

namespace {

// KD_TEST_DATA_DIR has to be defined by the build as a string literal. The golden file is only
// read; tests that need a changed table write their copy under another path.
const std::string Golden = std::string(KD_TEST_DATA_DIR) + "/golden.dbf";

// The table of the golden file: NAME C 20, QTY N 10.2, DAY D, FLAG L.
void AddFields(TDbfIII& Table)
{
  // Names and type letters are given in mixed case to show that the table stores them in upper
  // case. The record becomes 1 + 20 + 10 + 8 + 1 = 40 bytes, with NAME at offset 1, QTY at 21, DAY
  // at 31 and FLAG at 39; byte 0 is the deletion mark. The image checks below rely on these
  // offsets.
  Table.AddDescriptor("Name", 'C', 20, 0);
  Table.AddDescriptor("qty", 'n', 10, 2);
  // Length 3 and 5 decimals do not fit a date on purpose: the table replaces them by 8 and 0. FLAG
  // is treated the same way and ends up with 1 and 0.
  Table.AddDescriptor("DAY", 'D', 3, 5);
  Table.AddDescriptor("FLAG", 'L', 7, 3);
  // ASSERT_EQ works here because the helper returns void. A failure leaves the helper but not the
  // test that called it.
  ASSERT_EQ(Table.KodErr, 0);
}

void FillGolden(TDbfIII& Table)
{
  // The order of the writes matters, as each write to record 0 creates the next record. The result
  // is record 1 with all four fields, record 2 with "abc", -12.5, 31 December 1999 and false, and
  // record 3 with only a zero quantity and blanks elsewhere.
  AddFields(Table);
  Table.WriteFieldSym("NAME", 0, "Ящик");
  Table.WriteFieldNum("QTY", 1, 3.14159);
  Table.WriteFieldData("DAY", 1, year_month_day{2024y, March, 5d});
  Table.WriteFieldLog("FLAG", 1, true);
  Table.WriteFieldSym("NAME", 0, "abc");
  Table.WriteFieldNum("QTY", 2, -12.5);
  Table.WriteFieldData("DAY", 2, year_month_day{1999y, December, 31d});
  Table.WriteFieldLog("FLAG", 2, false);
  Table.WriteFieldNum("QTY", 0, 0);
  ASSERT_EQ(Table.KodErr, 0);
}

// Cuts the stored characters out of a record without going through the read methods, so padding
// and alignment become visible. Record counts from 1 as in the table's own calls, and Offset
// counts the deletion mark, so the first field begins at 1. A wrong record number throws from
// at(), but Offset and Length are not checked.
std::string FieldImage(const TDbfIII& Table, int Record, int Offset, int Length)
{
  const auto& bytes = Table.SpRecord.at(static_cast<size_t>(Record - 1))->Massiv;
  return std::string(bytes.begin() + Offset, bytes.begin() + Offset + Length);
}

year_month_day LocalToday()
{
  // The conversion goes through local time, because the tests compare the result with dates the
  // table takes from the user's day. tm_year counts from 1900 and tm_mon from 0, hence the two
  // corrections below.
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return year_month_day{year(local.tm_year + 1900), month(static_cast<unsigned>(local.tm_mon + 1)),
                        day(static_cast<unsigned>(local.tm_mday))};
}

// Adds nothing to its base, but gives the file tests their suite name and serves as the base of
// DamagedDbf.
class DbfFile : public TScratchFolder {};

// ---------------------------------------------------------------------------------------
// The file, byte for byte

TEST_F(DbfFile, WrittenTableMatchesTheGoldenFileByteForByte)
{
  TDbfIII table;
  FillGolden(table);
  // The header is 32 bytes, then 32 for each of four descriptors, then one closing byte: 32 + 128
  // + 1 = 161.
  EXPECT_EQ(table.Zagolovok.DlZagol, 161);
  EXPECT_EQ(table.Zagolovok.DlRecord, 40);
  EXPECT_EQ(table.Count(), 3);
  std::string file = PathOf("out.dbf");
  // The day is taken before and after saving, so a run that crosses midnight still accepts
  // whichever date was stamped.
  auto before = LocalToday();
  ASSERT_TRUE(table.SaveToFile(file));
  auto after = LocalToday();

  auto written = ReadWholeFile(file);
  auto golden = ReadWholeFile(Golden);
  // Has to stop the test on a difference, as the date bytes are then read and overwritten by
  // index.
  ASSERT_EQ(written.size(), golden.size());
  // Bytes 1 to 3 carry the day of writing.
  year_month_day stamped{year(1900 + written[1]), month(written[2]), day(written[3])};
  EXPECT_TRUE(stamped == before || stamped == after);
  // The golden date replaces the fresh one, which leaves the rest of the file to be compared
  // exactly.
  std::copy(golden.begin() + 1, golden.begin() + 4, written.begin() + 1);
  EXPECT_EQ(written, golden);
  // The folder must hold out.dbf alone, so a save that leaves a temporary file beside it fails
  // here.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FFolder), std::filesystem::directory_iterator()), 1);
}

TEST_F(DbfFile, GoldenFileReadsBack)
{
  TDbfIII table;
  ASSERT_TRUE(table.LoadFromFile(Golden));
  EXPECT_EQ(table.Zagolovok.Version, 3);
  // The year is kept as an offset from 1900, so 124 stands for 2024.
  EXPECT_EQ(table.Zagolovok.Data[0], 124);
  EXPECT_EQ(table.Zagolovok.DeckriptorCount, 4);
  ASSERT_EQ(table.SpDeskriptor.size(), 4u);
  EXPECT_EQ(table.SpDeskriptor[1]->Name, "QTY");
  EXPECT_EQ(table.SpDeskriptor[1]->Tip, 'N');
  EXPECT_EQ(table.SpDeskriptor[1]->Dlina, 10);
  EXPECT_EQ(table.SpDeskriptor[1]->Tos, 2);
  EXPECT_EQ(table.Count(), 3);

  // The last argument chooses the decoding. The stored bytes are 9F E9 A8 AA, which read as OEM
  // text give the word written, and taken as ANSI give the four other letters expected on the next
  // line.
  EXPECT_EQ(table.ReadFieldSym("name", 1, true), "Ящик");
  EXPECT_EQ(table.ReadFieldSym("NAME", 1, false), "џйЁЄ") << "the same bytes taken as ANSI text";
  // Only two decimals are stored, so the 3.14159 written by FillGolden comes back as 3.14.
  EXPECT_DOUBLE_EQ(table.ReadFieldNum("QTY", 1), 3.14);
  EXPECT_TRUE(table.ReadFieldData("DAY", 1) == (year_month_day{2024y, March, 5d}));
  EXPECT_TRUE(table.ReadFieldLog("FLAG", 1));
  EXPECT_EQ(table.ReadFieldSym("NAME", 2, true), "abc");
  EXPECT_DOUBLE_EQ(table.ReadFieldNum("QTY", 2), -12.5);
  EXPECT_FALSE(table.ReadFieldLog("FLAG", 2));
  // The third record had only its quantity written. Blank text reads as an empty string, with the
  // padding removed.
  EXPECT_EQ(table.ReadFieldSym("NAME", 3, true), "");
  EXPECT_DOUBLE_EQ(table.ReadFieldNum("QTY", 3), 0);
  EXPECT_FALSE(table.ReadFieldLog("FLAG", 3)) << "a blank logical field is false";
  EXPECT_EQ(table.KodErr, 0);
}

TEST_F(DbfFile, TableRoundTripsThroughItsFile)
{
  TDbfIII table;
  // Loading and saving without a change in between must reproduce the file, apart from the three
  // date bytes that the save sets anew.
  ASSERT_TRUE(table.LoadFromFile(Golden));
  std::string file = PathOf("copy.dbf");
  ASSERT_TRUE(table.SaveToFile(file));
  auto written = ReadWholeFile(file);
  auto golden = ReadWholeFile(Golden);
  std::copy(golden.begin() + 1, golden.begin() + 4, written.begin() + 1);
  EXPECT_EQ(written, golden);
}

TEST_F(DbfFile, DeletedRecordsAreDroppedOnLoading)
{
  auto bytes = ReadWholeFile(Golden);
  // The records start at 161 and each takes 40 bytes, so this is the first byte of the second one,
  // where an asterisk marks a deleted record.
  bytes[161 + 40] = '*'; // the second record
  std::string file = PathOf("deleted.dbf");
  WriteWholeFile(file, bytes);
  TDbfIII table;
  ASSERT_TRUE(table.LoadFromFile(file));
  // The count must follow the records kept, not the 3 that the file's header still claims.
  EXPECT_EQ(table.Count(), 2);
  EXPECT_EQ(table.SpRecord.size(), 2u);
  EXPECT_EQ(table.ReadFieldSym("NAME", 1, true), "Ящик");
  EXPECT_DOUBLE_EQ(table.ReadFieldNum("QTY", 2), 0) << "the third record moved up";
}

TEST_F(DbfFile, SecondLoadReplacesTheRecords)
{
  TDbfIII table;
  ASSERT_TRUE(table.LoadFromFile(Golden));
  // Without clearing first, the second load would leave 6 records and 8 descriptors.
  ASSERT_TRUE(table.LoadFromFile(Golden));
  EXPECT_EQ(table.Count(), 3);
  EXPECT_EQ(table.SpRecord.size(), 3u);
  EXPECT_EQ(table.SpDeskriptor.size(), 4u);
}

TEST_F(DbfFile, DescriptorsAloneAreAppendedAndTheTableStaysConsistent)
{
  TDbfIII table;
  table.AddDescriptor("ID", 'N', 5, 0);
  // The table already has a record when the descriptors arrive, so that record must be lengthened
  // together with the header figures.
  table.WriteFieldNum("ID", 0, 7);
  table.LoadDeskriptorFromFile(Golden);
  EXPECT_EQ(table.SpDeskriptor.size(), 5u);
  EXPECT_EQ(table.Zagolovok.DeckriptorCount, 5);
  // One field of its own plus four from the file give 32 + 160 + 1 = 193.
  EXPECT_EQ(table.Zagolovok.DlZagol, 32 + 5 * 32 + 1);
  // The mark, the 5 characters of ID and the 39 of the added fields make 45.
  EXPECT_EQ(table.Zagolovok.DlRecord, 45);
  EXPECT_EQ(table.Count(), 1) << "the records held, not the file's";
  EXPECT_DOUBLE_EQ(table.ReadFieldNum("ID", 1), 7);
  // The fields added to an existing record are filled with blanks, and the value of ID before them
  // stays as it was.
  EXPECT_EQ(table.ReadFieldSym("NAME", 1, true), "");
  table.WriteFieldSym("NAME", 1, "x");
  EXPECT_EQ(table.ReadFieldSym("NAME", 1, true), "x");
  // A missing file raises here, whereas LoadFromFile answers false for it.
  EXPECT_THROW(table.LoadDeskriptorFromFile(PathOf("missing.dbf")), EDbfError);
}

TEST_F(DbfFile, SaveToAnUnusablePathAnswersFalseWithAMessage)
{
  TDbfIII table;
  FillGolden(table);
  std::vector<std::string> shown;
  // The handler captures shown by reference and collects the texts in order, so the messages can
  // be matched with the three saves below.
  table.OnShowMessage = [&](const std::string& Text) { shown.push_back(Text); };
  // A folder that does not exist and a path that is itself a folder both count as a wrong file
  // name. The third path lies in sysfs, where even root cannot create a file, and gets the other
  // message.
  EXPECT_FALSE(table.SaveToFile(PathOf("no/such/folder/t.dbf")));
  EXPECT_FALSE(table.SaveToFile(FFolder.string()));
  EXPECT_FALSE(table.SaveToFile("/sys/t.dbf"));
  EXPECT_THAT(shown, ::testing::ElementsAre("Недопустимое имя файла", "Недопустимое имя файла",
                                            "Файл занят другим приложением"));
}

TEST_F(DbfFile, SaveReplacesAnExistingFileKeepingItsPermissions)
{
  std::string file = PathOf("t.dbf");
  WriteWholeFile(file, {'o', 'l', 'd'});
  // Only the owner may read and write, which differs from what a newly created file usually gets,
  // so permissions lost in a replacement would show.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  TDbfIII table;
  FillGolden(table);
  ASSERT_TRUE(table.SaveToFile(file));
  // Three records of 40 bytes after the 161 of the header, and one end byte, make 282.
  EXPECT_EQ(ReadWholeFile(file).size(), 282u);
  EXPECT_EQ(std::filesystem::status(file).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(DbfFile, ReadOnlyTableIsKeptAndTheSaveAnswersFalseWithAMessage)
{
  std::string file = PathOf("t.dbf");
  WriteWholeFile(file, {'o', 'l', 'd'});
  // No one has write permission on the old file. The save must respect that even if the folder
  // itself would allow the file to be replaced.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  TDbfIII table;
  FillGolden(table);
  std::vector<std::string> shown;
  table.OnShowMessage = [&](const std::string& Text) { shown.push_back(Text); };
  EXPECT_FALSE(table.SaveToFile(file));
  EXPECT_THAT(shown, ::testing::ElementsAre("Файл занят другим приложением"));
  // The old three bytes are still there, so the refusal comes before the target is changed.
  EXPECT_EQ(ReadWholeFile(file), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
}

// ---------------------------------------------------------------------------------------
// Damaged files

struct TDamage {
  const char* Name;
  // A plain function pointer is enough, as the lambdas in the list capture nothing. Each one edits
  // a copy of the golden bytes in memory.
  void (*Damage)(std::vector<std::uint8_t>& Bytes);
  // GoogleTest finds this friend by the argument's type and prints the case by name instead of
  // dumping its bytes.
  friend void PrintTo(const TDamage& c, std::ostream* os) { *os << c.Name; }
};

// Stores the low byte first, as the header does: 9000 is 0x2328 and becomes 28 23. Both At and At
// + 1 must lie within Bytes, and bits above the sixteenth are dropped.
void PutWord(std::vector<std::uint8_t>& Bytes, size_t At, unsigned Value)
{
  Bytes[At] = static_cast<std::uint8_t>(Value);
  Bytes[At + 1] = static_cast<std::uint8_t>(Value >> 8);
}

class DamagedDbf : public DbfFile, public ::testing::WithParamInterface<TDamage> {};

TEST_P(DamagedDbf, RaisesAClearError)
{
  auto bytes = ReadWholeFile(Golden);
  GetParam().Damage(bytes);
  std::string file = PathOf("damaged.dbf");
  WriteWholeFile(file, bytes);
  TDbfIII table;
  // Answering false is not enough for these files. FAIL returns from the test rather than
  // throwing, so the handler runs only for the table's own error.
  try {
    table.LoadFromFile(file);
    FAIL() << "a damaged table was read";
  } catch (const EDbfError& e) {
    // Asks for a real sentence without fixing its wording.
    EXPECT_GT(std::strlen(e.what()), 10u);
  }
}

// Offset 8 holds the header length, 10 the record length and 4 to 7 the record count. A header of
// 32 * 257 + 1 bytes would describe 256 fields, 100 bytes end inside the third descriptor, 9000
// exceeds the record buffer of 8194, 20 is less than the 40 the fields need, and 0x80 in byte 7
// sets the sign of the count.
INSTANTIATE_TEST_SUITE_P(
    Dbf, DamagedDbf,
    ::testing::Values(TDamage{"HeaderLengthZero", [](auto& b) { PutWord(b, 8, 0); }},
                      TDamage{"HeaderLengthOfTooManyFields", [](auto& b) { PutWord(b, 8, 32 * 257 + 1); }},
                      TDamage{"DescriptorsCutOff", [](auto& b) { b.resize(100); }},
                      TDamage{"RecordLongerThanTheBuffer", [](auto& b) { PutWord(b, 10, 9000); }},
                      TDamage{"RecordShorterThanItsFields", [](auto& b) { PutWord(b, 10, 20); }},
                      TDamage{"NegativeCount", [](auto& b) { b[7] = 0x80; }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DbfFile, ShortHeaderAnswersFalse)
{
  std::string file = PathOf("short.dbf");
  // One byte less than the fixed header. Such a file, like a missing one, gives false and no
  // exception.
  WriteWholeFile(file, std::vector<std::uint8_t>(31, 0));
  TDbfIII table;
  EXPECT_FALSE(table.LoadFromFile(file));
  EXPECT_FALSE(table.LoadFromFile(PathOf("missing.dbf")));
}

TEST_F(DbfFile, RecordsAreBoundedByTheBytesTheFileHolds)
{
  auto bytes = ReadWholeFile(Golden);
  // Together with the next line this makes a count of 0x7FFFFFFF. The loader must size its records
  // by what the file holds, not by this figure.
  bytes[4] = bytes[5] = bytes[6] = 0xFF;
  bytes[7] = 0x7F; // two thousand million records claimed
  // Leaves one whole record and 15 bytes of the second: its mark and 14 characters of NAME. QTY
  // would begin at offset 21 and is missing altogether.
  bytes.resize(161 + 40 + 15);
  std::string file = PathOf("claims.dbf");
  WriteWholeFile(file, bytes);
  TDbfIII table;
  ASSERT_TRUE(table.LoadFromFile(file));
  EXPECT_EQ(table.Count(), 2);
  ASSERT_EQ(table.SpRecord.size(), 2u);
  // The cut record is still lengthened to 40 bytes, so reading its later fields stays inside the
  // buffer.
  EXPECT_EQ(table.SpRecord[1]->Massiv.size(), 40u);
  EXPECT_EQ(table.ReadFieldSym("NAME", 2, true), "abc") << "the cut record keeps what the file has";
  EXPECT_DOUBLE_EQ(table.ReadFieldNum("QTY", 2), 0) << "and blanks where it ends";
}

// ---------------------------------------------------------------------------------------
// Fields

TEST(DbfTable, NewTableLayoutFollowsItsFields)
{
  TDbfIII table;
  EXPECT_EQ(table.Zagolovok.Version, 3);
  // Without fields there are only the 32 fixed bytes and the closing byte, and a record is just
  // its deletion mark.
  EXPECT_EQ(table.Zagolovok.DlZagol, 33);
  EXPECT_EQ(table.Zagolovok.DlRecord, 1);
  AddFields(table);
  EXPECT_EQ(table.Zagolovok.DlZagol, 161);
  EXPECT_EQ(table.Zagolovok.DlRecord, 40);
  EXPECT_EQ(table.SpDeskriptor[0]->Name, "NAME");
  EXPECT_EQ(table.SpDeskriptor[1]->Tip, 'N');
  EXPECT_EQ(table.SpDeskriptor[2]->Dlina, 8) << "a date is eight characters";
  EXPECT_EQ(table.SpDeskriptor[2]->Tos, 0);
  EXPECT_EQ(table.SpDeskriptor[3]->Dlina, 1);
  EXPECT_EQ(table.SpDeskriptor[3]->Tos, 0);
}

TEST_F(DbfFile, OneRecordTableIsTwoHundredAndTwoBytes)
{
  TDbfIII table;
  AddFields(table);
  table.WriteFieldSym("NAME", 0, "abc");
  std::string file = PathOf("one.dbf");
  ASSERT_TRUE(table.SaveToFile(file));
  // 161 bytes of header, one record of 40 and the end byte.
  EXPECT_EQ(std::filesystem::file_size(file), 202u);
}

struct TDescriptorCase {
  const char* Name;
  std::string Field;
  char Tip;
  // Held as int for the list and narrowed to one byte at the call, so values have to stay within 0
  // to 255.
  int Dlina, Tos;
  int KodErr;
  friend void PrintTo(const TDescriptorCase& c, std::ostream* os) { *os << c.Name; }
};

class AddDescriptor : public ::testing::TestWithParam<TDescriptorCase> {};

TEST_P(AddDescriptor, SetsItsResultCode)
{
  TDbfIII table;
  // This first field gives the duplicate case something to collide with.
  table.AddDescriptor("NAME", 'C', 20, 0);
  const auto& c = GetParam();
  table.AddDescriptor(c.Field, c.Tip, static_cast<std::uint8_t>(c.Dlina), static_cast<std::uint8_t>(c.Tos));
  EXPECT_EQ(table.KodErr, c.KodErr);
  EXPECT_EQ(table.SpDeskriptor.size(), c.KodErr == 0 ? 2u : 1u);
  // One field gives 32 + 32 + 1 = 65 and two give 97, so a refused descriptor must leave the
  // header length alone too.
  EXPECT_EQ(table.Zagolovok.DlZagol, c.KodErr == 0 ? 97 : 65);
}

// Code 6 is an unknown type, 7 a length that cannot hold the decimals, 8 a name already present. A
// logical field is accepted with length 0, as its length is fixed anyway. The long name is cut to
// NAMEXXXXXX, which still differs from NAME.
INSTANTIATE_TEST_SUITE_P(
    Dbf, AddDescriptor,
    ::testing::Values(TDescriptorCase{"Accepted", "PRICE", 'N', 12, 2, 0},
                      TDescriptorCase{"LowerCaseTypeLetter", "D1", 'l', 0, 0, 0},
                      TDescriptorCase{"UnknownTypeLetter", "X", 'x', 5, 0, 6},
                      TDescriptorCase{"NumberShorterThanDecimals", "N", 'N', 2, 3, 7},
                      TDescriptorCase{"NameExistsInOtherCase", "name", 'C', 5, 0, 8},
                      TDescriptorCase{"LongNameIsCut", "NAMEXXXXXXX", 'C', 5, 0, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(DbfTable, LongNamesAreCutToTenCharactersAlsoWhenLookedUp)
{
  TDbfIII table;
  table.AddDescriptor("QUANTITYOFPARTS", 'N', 6, 0);
  EXPECT_EQ(table.SpDeskriptor[0]->Name, "QUANTITYOF");
  // The name is cut and raised to upper case before the search, so the full name finds the field
  // stored as QUANTITYOF.
  table.WriteFieldNum("QuantityOfParts", 0, 12);
  EXPECT_EQ(table.KodErr, 0);
  EXPECT_DOUBLE_EQ(table.ReadFieldNum("QUANTITYOF", 1), 12);
  // Differs only in the eleventh character, which is cut off, so it counts as a duplicate.
  table.AddDescriptor("QUANTITYOFX", 'N', 6, 0);
  EXPECT_EQ(table.KodErr, 8);
}

TEST(DbfTable, RecordMayNotOutgrowItsBuffer)
{
  TDbfIII table;
  // Fills the record to 1 + 32 * 255 = 8161 bytes, one field short of overflowing.
  for (int i = 0; i < 32; ++i)
    table.AddDescriptor("F" + std::to_string(i), 'C', 255, 0);
  EXPECT_EQ(table.KodErr, 0);
  EXPECT_EQ(table.Zagolovok.DlRecord, 1 + 32 * 255);
  table.AddDescriptor("LAST", 'C', 255, 0);
  EXPECT_EQ(table.KodErr, TDbfIII::ErrTableFull);
  // Exactly the 33 bytes left, so the limit itself is allowed. The accepted call also resets the
  // code that the refusal set.
  table.AddDescriptor("FITS", 'C', 8194 - 8161, 0);
  EXPECT_EQ(table.KodErr, 0);
  EXPECT_EQ(table.Zagolovok.DlRecord, DbfMaxRecordLength);
}

TEST(DbfTable, FieldAddedLaterIsBlankInEarlierRecords)
{
  TDbfIII table;
  table.AddDescriptor("A", 'C', 3, 0);
  table.WriteFieldSym("A", 0, "abc");
  table.AddDescriptor("B", 'N', 4, 0);
  EXPECT_DOUBLE_EQ(table.ReadFieldNum("B", 1), 0);
  table.WriteFieldNum("B", 1, 5);
  // The image starts behind the mark: three characters of A, then B right-aligned in four. The
  // text written before B existed has not moved.
  EXPECT_EQ(FieldImage(table, 1, 1, 7), "abc   5");
}

TEST(DbfTable, TextIsPaddedCutAndStoredInTheOemCodePage)
{
  TDbfIII table;
  AddFields(table);
  table.WriteFieldSym("NAME", 0, "abc");
  EXPECT_EQ(FieldImage(table, 1, 1, 20), "abc" + std::string(17, ' '));
  EXPECT_EQ(table.ReadFieldSym("NAME", 1, false), "abc");
  // The cut is made at 20 characters, not at 20 bytes of the UTF-8 source, where each Cyrillic
  // letter takes two.
  table.WriteFieldSym("NAME", 1, "Дно ящика длиной больше поля");
  // These are the first three letters in the OEM code page, one byte each.
  EXPECT_EQ(FieldImage(table, 1, 1, 3), "\x84\xAD\xAE");
  EXPECT_EQ(table.ReadFieldSym("NAME", 1, true), "Дно ящика длиной бол");
  EXPECT_EQ(FieldImage(table, 1, 21, 10), std::string(10, ' ')) << "the next field is untouched";
}

TEST(DbfTable, NumbersAreRightAlignedWithTheirDecimals)
{
  TDbfIII table;
  AddFields(table);
  table.WriteFieldNum("QTY", 0, 3.14159);
  EXPECT_EQ(FieldImage(table, 1, 21, 10), "      3.14");
  table.WriteFieldNum("QTY", 1, -0.5);
  EXPECT_EQ(FieldImage(table, 1, 21, 10), "     -0.50");
  // Rounded to two decimals this takes exactly ten characters, the widest value the field can hold
  // here.
  table.WriteFieldNum("QTY", 1, 1234567.891);
  EXPECT_EQ(FieldImage(table, 1, 21, 10), "1234567.89");
  EXPECT_DOUBLE_EQ(table.ReadFieldNum("QTY", 1), 1234567.89);
}

TEST(DbfTable, NumberTooWideForItsFieldIsRefused)
{
  TDbfIII table;
  AddFields(table);
  table.WriteFieldNum("QTY", 0, 1.5);
  try {
    // With its two decimals the number needs 11 characters in a field of 10. The error must name
    // both the number and the field.
    table.WriteFieldNum("QTY", 1, 12345678.9);
    FAIL() << "a number wider than its field was written";
  } catch (const EDbfError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("12345678.90"));
    EXPECT_THAT(e.what(), ::testing::HasSubstr("QTY"));
  }
  EXPECT_EQ(FieldImage(table, 1, 21, 10), "      1.50") << "the record is unchanged";
  // The width has to be checked before the append, or a blank record would remain after the
  // exception.
  EXPECT_THROW(table.WriteFieldNum("QTY", 0, -1e12), EDbfError);
  EXPECT_EQ(table.Count(), 1) << "no record is appended for a refused number";
  EXPECT_THROW(table.WriteFieldNum("QTY", 1, std::nan("")), EDbfError);
}

// A locale whose decimal point is a comma, as a Russian user's is.
struct TCommaPunct : std::numpunct<char> {
  // Stream formatting asks this facet for the decimal point, so a table that used the global
  // locale would write "3,14".
  char do_decimal_point() const override { return ','; }
};

TEST(DbfTable, NumbersIgnoreAndLeaveAloneTheProcessLocale)
{
  // The new locale owns the facet, so it is not deleted here. The previous global locale is kept
  // for the last line, since later tests share the process.
  std::locale before = std::locale::global(std::locale(std::locale::classic(), new TCommaPunct));
  // Taken after the global locale was changed, so the comparison below shows only what the table's
  // own work does to the C locale.
  std::string cPoint = std::localeconv()->decimal_point;
  TDbfIII table;
  AddFields(table);
  table.WriteFieldNum("QTY", 0, 3.14159);
  EXPECT_EQ(FieldImage(table, 1, 21, 10), "      3.14");
  EXPECT_DOUBLE_EQ(table.ReadFieldNum("QTY", 1), 3.14);
  EXPECT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',') << "the global locale is kept";
  EXPECT_EQ(std::localeconv()->decimal_point, cPoint);
  std::locale::global(before);
}

TEST(DbfTable, NumbersReadWithEitherDecimalPointAndBlankAsZero)
{
  TDbfIII table;
  table.AddDescriptor("N", 'N', 8, 2);
  for (auto text : {"  2,50  ", "    2.50", "+2.5    "}) {
    // Appends a record with a valid number, whose characters are then overwritten directly. The
    // write method itself would not produce a comma or a leading plus. Each text must be exactly
    // eight characters, as that many are copied.
    table.WriteFieldNum("N", 0, 0);
    auto& bytes = table.SpRecord.back()->Massiv;
    std::copy(text, text + 8, bytes.begin() + 1);
    EXPECT_DOUBLE_EQ(table.ReadFieldNum("N", table.Count()), 2.5) << text;
  }
  table.WriteFieldSym("N", 1, "");
  // Begins at 1 to leave the deletion mark untouched.
  std::fill(table.SpRecord[0]->Massiv.begin() + 1, table.SpRecord[0]->Massiv.end(), ' ');
  EXPECT_DOUBLE_EQ(table.ReadFieldNum("N", 1), 0);
  // Trailing characters make the whole value unreadable; the leading 12 is not returned by itself.
  std::copy_n("12a", 3, table.SpRecord[0]->Massiv.begin() + 1);
  EXPECT_THROW(table.ReadFieldNum("N", 1), EDbfError);
}

TEST(DbfTable, DatesAreWrittenAsYearMonthDayAndMalformedOnesRaise)
{
  TDbfIII table;
  AddFields(table);
  table.WriteFieldData("DAY", 0, year_month_day{2023y, February, 7d});
  EXPECT_EQ(FieldImage(table, 1, 31, 8), "20230207");
  EXPECT_TRUE(table.ReadFieldData("DAY", 1) == (year_month_day{2023y, February, 7d}));
  // A blank, letters among the digits, a day that February does not have, and dashes with single
  // digits. All are eight characters long, so only their content is wrong.
  for (auto bad : {"        ", "2023AB07", "20230230", "2023-1-1"}) {
    std::copy(bad, bad + 8, table.SpRecord[0]->Massiv.begin() + 31);
    EXPECT_THROW(table.ReadFieldData("DAY", 1), EDbfError) << bad;
  }
  // An impossible date is refused on writing as well, so it does not reach the file.
  EXPECT_THROW(table.WriteFieldData("DAY", 1, year_month_day{2023y, February, 30d}), EDbfError);
}

TEST(DbfTable, LogicalFieldsHoldTOrF)
{
  TDbfIII table;
  AddFields(table);
  table.WriteFieldLog("FLAG", 0, true);
  // FLAG follows the date: 31 + 8 = 39.
  EXPECT_EQ(FieldImage(table, 1, 39, 1), "T");
  EXPECT_TRUE(table.ReadFieldLog("FLAG", 1));
  table.WriteFieldLog("FLAG", 1, false);
  EXPECT_EQ(FieldImage(table, 1, 39, 1), "F");
  EXPECT_FALSE(table.ReadFieldLog("FLAG", 1));
}

// Every field operation and the code it sets when the field, its type or the record is
// wrong. The table holds one record.
struct TFieldErrorCase {
  const char* Name;
  void (*Operation)(TDbfIII& Table);
  int KodErr;
  friend void PrintTo(const TFieldErrorCase& c, std::ostream* os) { *os << c.Name; }
};

class FieldError : public ::testing::TestWithParam<TFieldErrorCase> {};

TEST_P(FieldError, SetsItsCodeAndChangesNothing)
{
  TDbfIII table;
  AddFields(table);
  table.WriteFieldSym("NAME", 0, "kept");
  // A copy of the whole record, mark included, against which the state after the failed call is
  // compared.
  auto image = table.SpRecord[0]->Massiv;
  GetParam().Operation(table);
  EXPECT_EQ(table.KodErr, GetParam().KodErr);
  // Several operations write to record 0, so this also shows that a refused write does not append.
  EXPECT_EQ(table.Count(), 1);
  ASSERT_EQ(table.SpRecord.size(), 1u);
  EXPECT_EQ(table.SpRecord[0]->Massiv, image);
}

// Code 1 is a record outside the table, 5 an unknown field. A type mismatch depends on the
// operation: 2 for text and dates, 3 for numbers, 4 for logicals. Failed reads still return a
// value: empty text, 0, false, or today's date. Record 0 means append only when writing; reading
// it is an error.
INSTANTIATE_TEST_SUITE_P(
    Dbf, FieldError,
    ::testing::Values(
        TFieldErrorCase{"ReadTextPastTheLastRecord", [](TDbfIII& t) { EXPECT_EQ(t.ReadFieldSym("NAME", 2, true), ""); }, 1},
        TFieldErrorCase{"ReadRecordZero", [](TDbfIII& t) { EXPECT_EQ(t.ReadFieldSym("NAME", 0, true), ""); }, 1},
        TFieldErrorCase{"ReadNegativeRecord", [](TDbfIII& t) { EXPECT_EQ(t.ReadFieldNum("QTY", -1), 0); }, 1},
        TFieldErrorCase{"WriteTextPastTheLastRecord", [](TDbfIII& t) { t.WriteFieldSym("NAME", 5, "x"); }, 1},
        TFieldErrorCase{"TextIntoANumber", [](TDbfIII& t) { t.WriteFieldSym("QTY", 1, "x"); }, 2},
        TFieldErrorCase{"TextOfADate", [](TDbfIII& t) { EXPECT_EQ(t.ReadFieldSym("DAY", 1, true), ""); }, 2},
        TFieldErrorCase{"DateOfAText",
                        [](TDbfIII& t) { EXPECT_TRUE(t.ReadFieldData("NAME", 1) == LocalToday()); }, 2},
        TFieldErrorCase{"DateIntoALogical",
                        [](TDbfIII& t) { t.WriteFieldData("FLAG", 0, year_month_day{2020y, May, 1d}); }, 2},
        TFieldErrorCase{"NumberOfAText", [](TDbfIII& t) { EXPECT_EQ(t.ReadFieldNum("NAME", 1), 0); }, 3},
        TFieldErrorCase{"NumberIntoADate", [](TDbfIII& t) { t.WriteFieldNum("DAY", 0, 1); }, 3},
        TFieldErrorCase{"LogicalOfANumber", [](TDbfIII& t) { EXPECT_FALSE(t.ReadFieldLog("QTY", 1)); }, 4},
        TFieldErrorCase{"LogicalIntoAText", [](TDbfIII& t) { t.WriteFieldLog("NAME", 0, true); }, 4},
        TFieldErrorCase{"MissingField", [](TDbfIII& t) { t.WriteFieldNum("PRICE", 0, 1); }, 5},
        TFieldErrorCase{"SortByMissingField", [](TDbfIII& t) { t.SortField("PRICE"); }, 5}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(DbfTable, TableWithoutFieldsAnswersNoField)
{
  TDbfIII table;
  table.SortField("NAME");
  EXPECT_EQ(table.KodErr, 5);
  // The table has no records either, yet the code stays 5, so the field is looked up before the
  // record number is checked.
  EXPECT_EQ(table.ReadFieldSym("NAME", 1, true), "");
  EXPECT_EQ(table.KodErr, 5);
}

// ---------------------------------------------------------------------------------------
// Sorting

std::vector<std::string> Names(TDbfIII& Table)
{
  std::vector<std::string> names;
  // Records are read in their present order, which lets the sort tests see the rows move.
  for (int i = 1; i <= Table.Count(); ++i)
    names.push_back(Table.ReadFieldSym("NAME", i, true));
  return names;
}

TDbfIII SortSample()
{
  TDbfIII table;
  table.AddDescriptor("NAME", 'C', 10, 0);
  table.AddDescriptor("QTY", 'N', 6, 1);
  table.AddDescriptor("CODE", 'C', 6, 0);
  const std::tuple<const char*, double, const char*> rows[] = {
      {"Бук", 10, "b7"}, {"Ясень", 2.5, "a1"}, {"Дуб", -1, "10"}, {"Акация", 100, "9"}};
  for (auto [name, qty, code] : rows) {
    // Record 0 appends, and Count() then is the number of the new record, so the other two fields
    // go into the same row.
    table.WriteFieldSym("NAME", 0, name);
    table.WriteFieldNum("QTY", table.Count(), qty);
    table.WriteFieldSym("CODE", table.Count(), code);
  }
  return table;
}

TEST(DbfTable, SortsByTheFieldAskedForNotTheFirst)
{
  TDbfIII table = SortSample();
  // By number the order is -1, 2.5, 10, 100, which differs from the order of the names, the first
  // field.
  table.SortField("QTY");
  EXPECT_EQ(table.KodErr, 0);
  EXPECT_THAT(Names(table), ::testing::ElementsAre("Дуб", "Ясень", "Бук", "Акация"));
  // The keys left from the previous sort must be replaced, otherwise the rows would stay in order
  // of quantity.
  table.SortField("NAME");
  EXPECT_THAT(Names(table), ::testing::ElementsAre("Акация", "Бук", "Дуб", "Ясень"));
  table.SortField("QTY");
  EXPECT_THAT(Names(table), ::testing::ElementsAre("Дуб", "Ясень", "Бук", "Акация")) << "fresh keys every time";
}

TEST(DbfTable, SortsAsNumbersOnlyWhenEveryValueIsOne)
{
  TDbfIII table = SortSample();
  // As text the codes run "10", "9", "a1", "b7".
  table.SortField("CODE"); // b7 and a1 are no numbers: the whole sort is by text
  EXPECT_THAT(Names(table), ::testing::ElementsAre("Дуб", "Акация", "Ясень", "Бук"));
  // The numbers refer to the order after the sort: record 3 held a1 and record 4 held b7, so no
  // letters remain.
  table.WriteFieldSym("CODE", 3, "5");
  table.WriteFieldSym("CODE", 4, "");
  table.SortField("CODE"); // 10, 9, 5 and blank (read as 0): by number
  EXPECT_THAT(Names(table), ::testing::ElementsAre("Бук", "Ясень", "Акация", "Дуб"));
  // SpRecord counts from 0, so this is the fourth row. The sort leaves its keys in the records:
  // the number in Num and the text in Ctr, where a blank has become "0".
  EXPECT_DOUBLE_EQ(table.SpRecord[3]->Num, 10);
  EXPECT_EQ(table.SpRecord[0]->Ctr, "0");
}

} // namespace
