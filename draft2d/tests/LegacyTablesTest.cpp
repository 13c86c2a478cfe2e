/*
 * Exercises the parameter lists, material tables, hole lists and part lists, both in memory and
 * through their stored forms. The binary tests write into a memory stream, rewind it with Seek(0)
 * and read into a second object, so the stream position is state that each step depends on. The
 * material table tests go through ini files in a directory of their own instead. Several tests
 * also watch FContext, where choosing a material leaves its thickness and where the decimal
 * separator has to be intact after a load.
 */
#include "draft2d/model/LegacyTables.h"
#include "draft2d/tests/Draft2DTestSupport.h"
#include "persistence/Stream.h"
#include "platform/Exception.h"
#include "services/NumberText.h"
#include "settings/IniFile.h"
#include "settings/SettingsFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace LegacyPrice;

namespace {

class LegacyTablesTest : public TEditorTest {
protected:
  TMemoryStream FStream;
  // Holds the address of FStream, so it must stay declared after it: members are built in
  // declaration order. Both share one position, so a test that has just written must seek to 0
  // before it reads.
  TMvrStreamWrapper FWrapper{&FStream};
};

TEST_F(LegacyTablesTest, ParameterListsGiveValuesByKindAndFalsePastTheEnd)
{
  TSPM l;
  l.AddParamR(2.5);
  l.AddParamS("W");
  EXPECT_EQ(TZna(2.5), l.GetZna(0));
  EXPECT_EQ(TZna(std::string("W")), l.GetZna(1));
  EXPECT_EQ(TZna(false), l.GetZna(2));
  EXPECT_EQ(TZna(false), l.GetZna(-1));
  // An item keeps its kind and converts what it is given: the text "7.25" becomes the number 7.25
  // here, and the number 3.0 becomes the text "3" in the next item.
  l.SetZna(0, std::string("7.25"));
  l.SetZna(1, 3.0);
  // Index 5 lies past the end of a list of two. The write is dropped and does not grow the list,
  // which the count of 2 below confirms.
  l.SetZna(5, 1.0);
  EXPECT_EQ(TZna(7.25), l.GetZna(0));
  EXPECT_EQ(TZna(std::string("3")), l.GetZna(1));
  EXPECT_EQ(2, l.Count());
  TSPM c;
  c.AddParamR(9);
  // Copies from l into c, the argument. The 9 already in c is replaced, not kept in front, so c
  // ends with two items and not three.
  l.CopyP(c);
  ASSERT_EQ(2, c.Count());
  EXPECT_EQ(TZna(7.25), c.GetZna(0));
}

TEST_F(LegacyTablesTest, ParameterListsWriteFourAndFiftyThreeBytesAnItem)
{
  TSPM l;
  l.AddParamR(1);
  l.AddParamS("H");
  l.AddParamR(-1);
  l.SaveFile(FWrapper);
  // A 4-byte count and three entries of 53 bytes give 163 bytes. Numbers and texts take the same
  // room, so an entry can be skipped without knowing its kind.
  EXPECT_EQ(4 + 3 * TSPM::ItemBytes, FStream.GetSize());
  // Reading updates the items of the same kind and keeps the length.
  TSPM r;
  r.AddParamR(0);
  r.AddParamR(5); // a number where the file holds a text: kept
  FWrapper.Seek(0);
  r.LoadFile(FWrapper);
  // The file holds three items and r only two. The third must still be consumed, or whatever
  // follows the list in a stream would be read from the wrong place.
  EXPECT_TRUE(FWrapper.Eof());
  ASSERT_EQ(2, r.Count());
  EXPECT_EQ(TZna(1.0), r.GetZna(0));
  EXPECT_EQ(TZna(5.0), r.GetZna(1));
}

TEST_F(LegacyTablesTest, ADamagedCountIsAReadErrorBeforeAnythingIsRead)
{
  // A count of a million with no bytes behind it. Both loaders have to compare the count with what
  // is left in the stream before they add or change items.
  FWrapper.WriteInteger(1000000);
  FWrapper.Seek(0);
  TSPM r;
  EXPECT_THROW(r.LoadFile(FWrapper), EReadError);
  FWrapper.Seek(0);
  TmaspntOtw h;
  EXPECT_THROW(h.LoadFile(FWrapper, "x"), EReadError);
  EXPECT_EQ(0, h.Count());
}

TEST_F(LegacyTablesTest, MaterialRecordsAndTheirTable)
{
  TTabMaterial t;
  // The name is stored without its surrounding blanks, and FullImj is built from the trimmed name
  // and the thickness. The reference m is used again after the next record is added, so growing
  // the table must not move existing records.
  TMaterial& m = t.AddNew("  ЛДСП ", "K1", 16, 0, 1);
  EXPECT_EQ("ЛДСП", m.imjM);
  EXPECT_EQ("ЛДСП[16мм]", m.FullImj);
  EXPECT_EQ("Б[0.5мм]", TMaterial("Б", "", 0.5, 0, 1).FullImj);
  EXPECT_EQ("Б[18.2мм]", TMaterial("Б", "", 18.2, 0, 1).FullImj);
  t.AddM(std::make_unique<TMaterial>("МДФ", "K2", 19, 600, 2));
  ASSERT_EQ(2, t.FCount());
  EXPECT_EQ(2, t.Items(1).tipM);
  EXPECT_EQ(600, t.Items(1).whM);
  // Thicknesses 0.0005 apart count as equal, 0.002 apart do not. The differing code "other" plays
  // no part in the comparison.
  EXPECT_TRUE(m.SowpalM(TMaterial("ЛДСП", "other", 16.0005, 0, 1)));
  EXPECT_FALSE(m.SowpalM(TMaterial("ЛДСП", "", 16.002, 0, 1)));
  // No material has been chosen yet: adding records leaves the index at -1 until GetTekMaterial is
  // called.
  EXPECT_EQ(-1, t.TekNomMaterial);
  t.AllClear();
  EXPECT_EQ(0, t.FCount());
}

TEST_F(LegacyTablesTest, TheMaterialReferenceRecordIs520Bytes)
{
  TParamM w{"КОД", "ДСП", 18};
  w.SaveTo(FWrapper);
  EXPECT_EQ(TParamM::RecordBytes, FStream.GetSize());
  FWrapper.Seek(0);
  TParamM r;
  r.LoadFrom(FWrapper);
  EXPECT_EQ("КОД", r.komment);
  EXPECT_EQ("ДСП", r.imj);
  EXPECT_EQ(18, r.tl);
}

TEST_F(LegacyTablesTest, HoleListsCopyWriteAndReadBack)
{
  TmaspntOtw h;
  h.AddOK({10, 20}, 8, 12, 0.5, 9, true, false, true, "Шкант", 3, 4);
  h.AddOK({1, 2}, 5, 30, 0, 8, true, true, false, "Конфирмат", 1, 2);
  EXPECT_TRUE(h.Items(0).skw);
  EXPECT_FALSE(h.Items(1).skw); // an edge hole is never through
  // The argument is the source here and its holes are appended. With the list as its own source,
  // the loop must stop at the original length: two holes become four, where a loop testing the
  // growing count would not end.
  h.Copy(h);
  ASSERT_EQ(4, h.Count());
  EXPECT_EQ("Шкант", h.Items(2).imjk);
  h.SaveToFile(FWrapper);
  EXPECT_EQ(4 + 4 * TmaspntOtw::RecordBytes, FStream.GetSize());
  FWrapper.Seek(0);
  TmaspntOtw r;
  r.LoadFile(FWrapper, "read");
  ASSERT_EQ(4, r.Count());
  EXPECT_EQ((Pnt{10, 20}), r.Items(0).tp2);
  EXPECT_EQ(12, r.Items(0).Gl);
  EXPECT_EQ(0.5, r.Items(0).Ugolk);
  EXPECT_EQ(9, r.Items(0).dx);
  EXPECT_EQ(3, r.Items(0).indk);
  EXPECT_EQ(4, r.Items(0).tipk);
  EXPECT_TRUE(r.Items(0).speredi);
  EXPECT_TRUE(r.Items(1).torec);
  // The name comes from the argument of LoadFile, not from the stream: this hole was saved as
  // "Конфирмат".
  EXPECT_EQ("read", r.Items(1).imjk);
  r.AlClear();
  EXPECT_EQ(0, r.Count());
}

TEST_F(LegacyTablesTest, PartListsAppendPanels)
{
  TMasDl l;
  TZapdl& z = l.AddPar(1, "ДСП", 16, 250000, 500, 400, 0, 900, 0, 2);
  z.NomPaket = 3;
  EXPECT_EQ(1, z.CountPanel);
  EXPECT_EQ(900, l.Items(0).dlk1);
  EXPECT_EQ(2, l.Items(0).CountKromka);
  EXPECT_EQ(3, l.Items(0).NomPaket);
  TParamPaz g;
  EXPECT_EQ(1, g.TipPaz);
}

// A settings folder of its own, so that the program's table is read from there.
class MaterialTableTest : public TEditorTest {
protected:
  void SetUp() override
  {
    // The process id keeps test processes that run at the same time out of each other's
    // directories. Leftovers under the same name are removed before the directory is created.
    FDir = std::filesystem::path(::testing::TempDir()) / ("legacy-tables-" + std::to_string(::getpid()));
    std::filesystem::remove_all(FDir);
    std::filesystem::create_directories(FDir);
    SetSettingsFolder(FDir.string());
  }
  void TearDown() override
  {
    SetSettingsFolder("");
    std::filesystem::remove_all(FDir);
  }
  std::string Settings() const { return (FDir / "MavPar.ini").string(); }
  // With the byte-order mark: a file without one is read in the single-byte code page.
  void Write(const std::string& File, const std::string& Text) const { std::ofstream(File) << "\xEF\xBB\xBF" << Text; }

  std::filesystem::path FDir;
};

TEST_F(MaterialTableTest, AGapInTheIndexesEndsTheTable)
{
  const std::string f = (FDir / "own.ini").string();
  // Index 1 is absent, so reading stops there and the record at index 2 is never reached. The key
  // "Тип _0" has a blank before the underscore that must be kept, and the width 2,5 shows that a
  // decimal comma is accepted.
  Write(f, "[Список материалаS]\nМатериал_0=ЛДСП\nТолщина_0=18\nКод_0=L1\nТип _0=2\nШирина_0=2,5\n"
           "Материал_2=МДФ\n");
  TTabMaterial t;
  t.LoadTabMaterial(true, f);
  ASSERT_EQ(1, t.FCount());
  EXPECT_EQ("ЛДСП", t.Items(0).imjM);
  EXPECT_EQ("L1", t.Items(0).kodM);
  EXPECT_EQ(18, t.Items(0).tlM);
  EXPECT_EQ(2.5, t.Items(0).whM);
  EXPECT_EQ(2, t.Items(0).tipM);
  EXPECT_EQ('.', FContext.DecimalSeparator);
}

TEST_F(MaterialTableTest, TheProgramsTableHoldsTheDefaultMaterialWhenEmptyOrMissing)
{
  for (const bool exists : {false, true}) {
    SCOPED_TRACE(exists);
    // The written file holds nothing but the byte-order mark, so it exists but has no section. It
    // must behave exactly like a missing file.
    if (exists)
      Write(Settings(), "");
    TTabMaterial t;
    t.AddNew("old", "", 1, 0, 1);
    // With false the file name is ignored and the table comes from the settings folder. Loading
    // also drops the "old" record, so one material is left and not two.
    t.LoadTabMaterial(false, "ignored.ini");
    ASSERT_EQ(1, t.FCount());
    EXPECT_EQ("ДСП", t.Items(0).imjM);
    EXPECT_EQ("", t.Items(0).kodM);
    EXPECT_EQ(16, t.Items(0).tlM);
    EXPECT_EQ(1, t.Items(0).tipM);
    // A given file gets no default material.
    t.LoadTabMaterial(true, (FDir / "none.ini").string());
    EXPECT_EQ(0, t.FCount());
  }
}

TEST_F(MaterialTableTest, ARoundTripWritesScientificNumbersAndReadsThemBack)
{
  TTabMaterial t;
  t.AddNew("ЛДСП", "K-7", 16, 0, 1);
  t.AddNew("Стекло", "", 4.5, 1200.25, 2);
  t.SaveTabMaterial(false, "ignored.ini");
  const TMvrIniFile ini(Settings());
  // The stored form is a leading blank, 14 decimals and a four-digit exponent: 1.6 times 10 gives
  // 16, and 1.20025 times 1000 gives 1200.25. The section name ends in T for the program's table,
  // but in S for a file passed by name.
  EXPECT_EQ(" 1.60000000000000E+0001", ini.ReadString("Список материалаT", "Толщина_0", ""));
  EXPECT_EQ(" 1.20025000000000E+0003", ini.ReadString("Список материалаT", "Ширина_1", ""));
  EXPECT_EQ("2", ini.ReadString("Список материалаT", "Тип _1", ""));
  TTabMaterial r;
  r.LoadTabMaterial(false, "");
  ASSERT_EQ(2, r.FCount());
  EXPECT_EQ("K-7", r.Items(0).kodM);
  EXPECT_EQ(4.5, r.Items(1).tlM);
  EXPECT_EQ(1200.25, r.Items(1).whM);
  EXPECT_EQ("Стекло[4.5мм]", r.Items(1).FullImj);
  // Saving again erases the section first.
  r.AllClear();
  r.AddNew("Один", "", 10, 0, 1);
  r.SaveTabMaterial(false, "");
  TTabMaterial q;
  q.LoadTabMaterial(false, "");
  // Without erasing the section, the old entry at index 1 would follow the new one at index 0
  // without a gap, and two materials would be read.
  ASSERT_EQ(1, q.FCount());
  EXPECT_EQ("Один", q.Items(0).imjM);
}

TEST_F(MaterialTableTest, ANumberThatIsNoNumberNamesTheFile)
{
  const std::string f = (FDir / "bad.ini").string();
  Write(f, "[Список материалаS]\nМатериал_0=ЛДСП\nТолщина_0=шестнадцать\n");
  TTabMaterial t;
  try {
    t.LoadTabMaterial(true, f);
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_NE(std::string::npos, std::string(e.what()).find("bad.ini"));
  }
  // The record whose thickness failed to convert must not stay in the table half filled, and the
  // separator has to be put back on the exception path too.
  EXPECT_EQ(0, t.FCount());
  EXPECT_EQ('.', FContext.DecimalSeparator);
}

TEST_F(LegacyTablesTest, FindingMaterialsWithinTheTolerance)
{
  TTabMaterial t;
  t.AddNew("ЛДСП", "A", 16, 0, 1);
  t.AddNewVerifyP("ЛДСП", "", 16, 0, 1); // plastic: another material
  EXPECT_EQ(2, t.FCount());
  EXPECT_TRUE(t.Items(1).plastik);
  const struct {
    double Thickness;
    int Kind;
    bool Found;
  } cases[] = {{16.0005, 1, true}, {15.9995, 1, true}, {16.002, 1, false}, {16, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Thickness);
    EXPECT_EQ(c.Found, t.FindM("ЛДСП", "other code", c.Thickness, c.Kind));
  }
  // Within the tolerance of the stored 16, so nothing is added. The next call, 0.002 away, adds a
  // third record.
  t.AddNewVerify("ЛДСП", "", 16.0005, 0, 1);
  EXPECT_EQ(2, t.FCount());
  t.AddNewVerify("ЛДСП", "", 16.002, 0, 1);
  EXPECT_EQ(3, t.FCount());
  EXPECT_EQ(&t.Items(0), t.FindMat("ЛДСП"));
  // The whole name must match: "ДСП" is not found although "ЛДСП" contains it.
  EXPECT_EQ(nullptr, t.FindMat("ДСП"));
  TMaterial m("МДФ", "K", 19, 5, 2);
  m.plastik = true;
  // Adding by reference stores a new record that does not take over the plastic flag of m.
  EXPECT_FALSE(t.AddM(m).plastik);
  TTabMaterial c;
  c.AddNew("x", "", 1, 0, 1);
  // Here the argument is the destination, the reverse of the hole list's Copy. Its "x" record is
  // replaced, leaving the four materials of t.
  t.Copy(c);
  ASSERT_EQ(4, c.FCount());
  EXPECT_EQ(19, c.Items(3).tlM);
}

TEST_F(LegacyTablesTest, TheCurrentMaterialIsTheFirstPanelMaterial)
{
  TTabMaterial t;
  EXPECT_EQ(nullptr, t.GetTekMaterial());
  t.AddNew("Стекло", "", 4, 0, 2);
  t.AddNew("Зеркало", "", 5, 0, 2);
  TTabMaterial only2;
  t.Copy(only2);
  // With no material of kind 1 in the table the choice falls back to index 0, and its thickness 4
  // is put into FContext.
  EXPECT_EQ(&only2.Items(0), only2.GetTekMaterial());
  EXPECT_EQ(4, FContext.TekTlMaterial);
  // The empty table chose index 0 already; a new one chooses the kind-1 material.
  EXPECT_EQ(0, t.TekNomMaterial);
  t.AddNew("ЛДСП", "", 18, 0, 1);
  TTabMaterial mixed;
  t.Copy(mixed);
  // The chosen index is not copied along: t already stands at 0, yet the copy makes its own choice
  // and finds the kind-1 material at index 2.
  EXPECT_EQ(&mixed.Items(2), mixed.GetTekMaterial());
  EXPECT_EQ(2, mixed.TekNomMaterial);
  EXPECT_EQ(18, FContext.TekTlMaterial);
}

TEST_F(LegacyTablesTest, FiveStoredParametersIntoFour)
{
  TSPM w;
  w.AddParamR(1.5);
  w.AddParamS("кромка");
  w.AddParamS("текст где число");
  w.AddParamR(4);
  w.AddParamR(5);
  w.SaveFile(FWrapper);
  TSPM r;
  r.AddParamR(0);
  r.AddParamS("");
  r.AddParamR(-7);
  r.AddParamR(0);
  FWrapper.Seek(0);
  r.LoadFile(FWrapper);
  // Items are matched by position. The stored text at index 2 is passed over and -7 stays, but the
  // 4 after it still lands at index 3, and the surplus fifth entry is read and dropped.
  EXPECT_TRUE(FWrapper.Eof());
  ASSERT_EQ(4, r.Count());
  EXPECT_EQ(TZna(1.5), r.GetZna(0));
  EXPECT_EQ(TZna(std::string("кромка")), r.GetZna(1));
  EXPECT_EQ(TZna(-7.0), r.GetZna(2));
  EXPECT_EQ(TZna(4.0), r.GetZna(3));
}

TEST_F(LegacyTablesTest, AHoleCountBeyondTheBytesLeftAddsNothing)
{
  TmaspntOtw h;
  h.AddO({1, 1}, 5, 10, false, false, true, "a", 0, 0);
  h.SaveToFile(FWrapper);
  FWrapper.Seek(0);
  FWrapper.WriteInteger(2); // one record follows
  FWrapper.Seek(0);
  TmaspntOtw r;
  EXPECT_THROW(r.LoadFile(FWrapper, "x"), EReadError);
  EXPECT_EQ(0, r.Count());
  TSPM p;
  p.AddParamR(1);
  p.SaveFile(FWrapper); // overwrites: count 1 and one 53-byte entry, then the hole's tail
  // That leaves 56 bytes, one fewer than the 57 that a count and one entry need. The load must
  // fail before it touches q, which keeps its 9.
  FStream.SetSize(4 + TSPM::ItemBytes - 1);
  FWrapper.Seek(0);
  TSPM q;
  q.AddParamR(9);
  EXPECT_THROW(q.LoadFile(FWrapper), EReadError);
  EXPECT_EQ(TZna(9.0), q.GetZna(0));
}

TEST_F(LegacyTablesTest, PartListQuantitiesByCode)
{
  TMasDl l;
  // The references a and b are written to after more lines have been added, so the list must keep
  // its records in place as it grows.
  TZapdl& a = l.AddPar(1, "X", 16, 500000, 100, 200, 300, 400, 50, 2);
  TZapdl& b = l.AddPar(1, "X", 18, 250000, 1000, 0, 0, 0, 25, 1);
  l.AddPar(1, "Y", 22, 1000000, 0, 0, 0, 0, 0, 0);
  a.CountOtwSk = 1;
  a.CountOtwGl = 2;
  a.CountOtwTr = 3;
  b.CountDwer = 1;
  l.AddParOtw("Y", 4, 0, 0);
  l.AddParAB("X", 600, 700, 10);
  l.AddParAB("none", 1, 1, 1);
  const struct {
    int Code;
    double Quantity;
  } rows[] = {{0, 0.75},   {1, 1.1},    {2, 0.2},  {3, 0.3}, {4, 0.475}, {5, 6},  {6, 10}, {8, 1},  {12, 0.4},
              {13, 0.075}, {22, 3},     {23, 0.6}, {25, 2},  {27, 0.7},  {28, 2}, {30, 3}, {31, 1}, {7, 0}};
  // Areas are divided by 1e6 and lengths by 1000: code 0 is (500000 + 250000) / 1e6 = 0.75, and
  // code 4 is (400 + 50 + 25) / 1000 = 0.475. Code 5 counts the holes of "X", 1 + 2 + 3 = 6, while
  // code 6 adds the 4 of "Y" and ignores the name.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Code);
    EXPECT_NEAR(r.Quantity, l.Dai_Kol("X", r.Code), 1e-12);
  }
  EXPECT_EQ(10, l.Dai_Kol("no such material", 6));
  EXPECT_EQ(0, l.Dai_Kol("no such material", 0));
  // The "X" lines are 16 and 18 thick, so the answer is not simply taken from the first match. An
  // unknown material gives 0.
  EXPECT_EQ(18, l.Dai_Tol("X"));
  EXPECT_EQ(0, l.Dai_Tol("Z"));
  TZapdl& c = l.Copy(a);
  // The copy carries the sizes, hole counts and edge count but starts with no panels, although the
  // source has one.
  EXPECT_EQ(0, c.CountPanel);
  EXPECT_EQ(600, c.a);
  EXPECT_EQ(3, c.CountOtwTr);
  EXPECT_EQ(2, c.CountKromka);
  EXPECT_EQ(0, c.CountDwer);
}

TEST_F(LegacyTablesTest, HoleListsCompareFindAndDelete)
{
  TmaspntOtw h;
  h.AddOK({10, 20}, 8, 12, 0, 0, true, true, true, "edge", 0, 0);
  EXPECT_FALSE(h.Items(0).skw);
  EXPECT_TRUE(h.Items(0).torec);
  h.AddO({30, 40}, 5, 10, true, false, false, "through", 0, 0);
  h.AddO({50, 60}, 5, 10, false, false, false, "back", 0, 0);
  TmaspntOtw same;
  same.Copy(h);
  EXPECT_TRUE(h.SrawniOtw(same, 0, 0, 0, 0, true));
  TmaspntOtw shifted;
  for (int i = 0; i < h.Count(); ++i) {
    const TpntOtw& o = h.Items(i);
    // The y offset is 0.0005 away from the -5 passed below, which is within the tolerance. The
    // last argument of SrawniOtw decides whether names count, so "other" fails just the strict
    // comparison.
    shifted.AddOK({o.tp2.xp + 100, o.tp2.yp - 5.0005}, o.diam, o.Gl, 0, 0, o.skw, o.torec, o.speredi, "other", 0, 0);
  }
  EXPECT_TRUE(h.SrawniOtw(shifted, 0, 0, 100, -5, false));
  EXPECT_FALSE(h.SrawniOtw(shifted, 0, 0, 100, -5, true));
  EXPECT_FALSE(h.SrawniOtw(shifted, 0, 0, 0, 0, false));
  TmaspntOtw reversed;
  for (int i = h.Count() - 1; i >= 0; --i) {
    const TpntOtw& o = h.Items(i);
    reversed.AddOK(o.tp2, o.diam, o.Gl, 0, 0, o.skw, o.torec, o.speredi, o.imjk, 0, 0);
  }
  // Holes are compared index by index, so the same holes in reverse order do not match.
  EXPECT_FALSE(h.SrawniOtw(reversed, 0, 0, 0, 0, false));
  TmaspntOtw shorter;
  shorter.AddO({10, 20}, 8, 12, false, true, true, "edge", 0, 0);
  EXPECT_FALSE(h.SrawniOtw(shorter, 0, 0, 0, 0, false));
  EXPECT_TRUE(h.FindP({30.0009, 39.9991}));
  EXPECT_FALSE(h.FindP({30.002, 40}));
  h.DelOtw(false); // the back hole that is not through goes
  ASSERT_EQ(2, h.Count());
  EXPECT_EQ("through", h.Items(1).imjk);
  h.Delete(0);
  // After the first deletion two holes remain one fewer, and index 5 is out of range: the call
  // changes nothing.
  h.Delete(5);
  ASSERT_EQ(1, h.Count());
  EXPECT_EQ("through", h.Items(0).imjk);
}

TEST_F(LegacyTablesTest, ReadHolesAllTakeTheNamePassed)
{
  TmaspntOtw h;
  h.AddO({1, 2}, 5, 10, true, false, false, "Шкант", 0, 0);
  h.AddO({3, 4}, 8, 12, false, false, true, "Конфирмат", 0, 0);
  h.SaveToFile(FWrapper);
  FWrapper.Seek(0);
  TmaspntOtw r;
  r.AddO({0, 0}, 1, 1, false, false, false, "kept", 0, 0);
  // Loading appends to the list: the "kept" hole stays first under its own name, and the two holes
  // read after it get the passed one.
  r.LoadFile(FWrapper, "Эксцентрик");
  ASSERT_EQ(3, r.Count());
  EXPECT_EQ("kept", r.Items(0).imjk);
  EXPECT_EQ("Эксцентрик", r.Items(1).imjk);
  EXPECT_EQ("Эксцентрик", r.Items(2).imjk);
}

TEST_F(LegacyTablesTest, TheEditorHoldsTheGrooveSettingsAndRestoresTheSeparator)
{
  EXPECT_EQ(1, FContext.ParamPaz.TipPaz);
  EXPECT_EQ(nullptr, FContext.TabMaterialTek);
  FContext.DecimalSeparator = ',';
  {
    TDecimalSeparatorGuard g('.');
    EXPECT_EQ('.', FContext.DecimalSeparator);
  }
  // The guard restores the value it found, here a comma, and not a fixed default.
  EXPECT_EQ(',', FContext.DecimalSeparator);
}

} // namespace
