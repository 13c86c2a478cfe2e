/*
 * Feeds hand-made sheet and fragment bytes to the drawing reader with the furniture readers
 * installed and looks at the panels, items and assemblies that come out. The bytes are composed by
 * TFileBytes with WritePanel and WriteItem in the layout of a chosen file version; Read loads them
 * into FDoc, and Sheet and Panel reach the result. Many tests put a plain line after the record in
 * question, since that line reads properly only if the record was consumed to its last byte.
 * Others damage a single count, or write an assembly out and read it again.
 */
#include "draft2d/elements/Primitives.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/furniture2d/Assemblies.h"
#include "draft2d/furniture2d/FurnitureFiles.h"
#include "draft2d/furniture2d/WireFrame.h"
#include "draft2d/furniture2d/WireFrameContext.h"
#include "draft2d/furniture2d/tests/FurnitureBytes.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <unistd.h>

namespace {

// The readers and OknTek are shared state outside the fixture. Both are cleared in TearDown,
// because FDoc goes with the fixture and a later test must not find a pointer to it.
class FurnitureFiles : public TModelTest {
protected:
  void SetUp() override
  {
    InstallFurnitureFileReaders();
    FModel.OknTek = &FDoc;
  }
  void TearDown() override
  {
    InstallFurnitureReaders({});
    FModel.OknTek = nullptr;
  }

  // The stream works on the caller's bytes for the length of this call. Tests that read more than
  // once empty the sheet first, so that counts and indexes start from 0.
  bool Read(const std::string& Bytes)
  {
    TBufferStream s(Bytes);
    return TRWFiles::ReadLDWFromStream(::Editor(), s, FDoc);
  }
  TOblBufer& Sheet() { return *FDoc.Items(1)->Items(1); }
  // The cast to a reference throws if the element is no panel, so a wrong kind fails the test at
  // once.
  TBlockM& Panel(int I) { return dynamic_cast<TBlockM&>(*Sheet().Items(I)); }

  TOblOkn FDoc{"", 1.0};
};

TFastenerData Fastener(int32_t Nom, int32_t TipIz, const std::string& Txt, double Diam = 0, double Dlina = 0)
{
  TFastenerData k;
  k.Nom = Nom;
  k.TipIz = TipIz;
  k.Txt = Txt;
  k.Diam = Diam;
  k.Dlina = Dlina;
  return k;
}

// The sheet of one version the independent checker reads back: a panel of type 5
// without name (version 59 and older) or named, the old fasteners below 70, a hinge
// and values from 70, a groove and a plastic from 61, and a furniture item.
TPanelData VersionPanel(int Version)
{
  TPanelData s;
  s.Nomer = 4;
  s.Tip = Version < 60 ? 5 : 1;
  // A door of type 5 is read as a horizontal panel: its top outline is drawn.
  s.E[0] = 0;
  // Only the list that the type draws gets a rectangle: WorkObl1 for type 1, WorkObl2 for type 5.
  // A panel without that list filled would be dropped on reading.
  s.E[1] = s.Tip == 1 ? 1 : 0;
  s.E[2] = s.Tip == 5 ? 1 : 0;
  s.Materials = {{"C", "N", 16, 1}};
  if (Version < 70) {
    // Before version 70 the category comes from the list a fastener stands in; from 70 the writer
    // puts out the first list alone.
    s.F[0] = {Fastener(1, 1, "Без комментария"), Fastener(2, 1, "K1")};
    s.F[1] = {Fastener(3, 2, "", 4, 30)};
  } else {
    TFastenerData h = Fastener(5, 0, "Петля");
    h.Tipkr = 10;
    // No drawing lines, so the reader has to make the hinge's symbol itself. Value 5 gives the
    // cup's offset of 10 and value 9 its diameter of 35.
    h.Lines = 0;
    h.Holes = 1;
    h.Values.assign(12, 0);
    h.Values[5] = 10;
    h.Values[9] = 35;
    s.F[0] = {h};
    s.Extra = {{1, 0}};
  }
  if (Version >= 61) {
    s.Grooves = 1;
    s.Plastics = 1;
  }
  return s;
}

// The item's two values, 4 and 7, are read back as the numbers of the panels it joins; 4 is the
// panel written just before it.
std::string VersionSheet(int Version)
{
  TFileBytes f(Version);
  f.Ldw();
  WritePanel(f, VersionPanel(Version));
  WriteItem(f, 3, "Ручка", 2, {4, 7});
  return f.Bytes();
}

struct TVersionCase {
  int Version;
  const char* Name;
  int Tip;
  const char* Material;
};

TEST_F(FurnitureFiles, PanelsOfEachVersionReadWithTheirNamesTypesAndMaterials)
{
  // Up to version 59 no name is stored, and type 5 turns into type 2 with a name made for it.
  // Version 50 has no material kind, and there the material name is joined from name, comment and
  // thickness: N, C and 16.
  const TVersionCase cases[] = {{50, "Дверь горизонтальная", 2, "N C 16"}, {55, "Дверь горизонтальная", 2, "N"},
                                {59, "Дверь горизонтальная", 2, "N"},     {60, "Вертикальная", 1, "N"},
                                {69, "Вертикальная", 1, "N"},             {70, "Вертикальная", 1, "N"},
                                {76, "Вертикальная", 1, "N"}};
  for (const TVersionCase& c : cases) {
    SCOPED_TRACE(c.Version);
    const std::string bytes = VersionSheet(c.Version);
    SaveGolden("furniture" + std::to_string(c.Version) + ".ldw", bytes);
    Sheet().AllClear();
    ASSERT_TRUE(Read(bytes)) << FContext.PendingMessage;
    ASSERT_EQ(2, Sheet().Count());
    TBlockM& b = Panel(0);
    EXPECT_EQ(c.Name, b.imjpaneli);
    EXPECT_EQ(c.Tip, b.Tip);
    ASSERT_EQ(1, b.ParamM.FCount());
    EXPECT_EQ(c.Material, b.ParamM.Items(0).imjM);
    EXPECT_EQ(c.Version >= 61 ? 1 : 0, b.OblPaz.Count());
    EXPECT_EQ(c.Version >= 61 ? 1 : 0, b.OblPlastik.Count());
    auto& item = dynamic_cast<TMvrFurniture&>(*Sheet().Items(1));
    EXPECT_EQ("Ручка", item.imjf);
    EXPECT_EQ(2.0, item.kolf);
    EXPECT_EQ(4, item.Panel1());
    EXPECT_EQ(7, item.Panel2());
    if (c.Version >= 61) {
      // The stored text of the groove, Паз=Профиль, is split at the equals sign into these two
      // names.
      EXPECT_EQ("Паз", b.OblPaz.Items(0).Param.ImjP);
      EXPECT_EQ("Профиль", b.OblPaz.Items(0).imjO);
    }
  }
}

TEST_F(FurnitureFiles, OldFastenersGetTheirDisplayNames)
{
  ASSERT_TRUE(Read(VersionSheet(55)));
  TBlockM& b = Panel(0);
  // After the conversion the old lists keep their fasteners; the names come from them.
  ASSERT_EQ(2, b.OblUgol1.Count());
  // The stock text for a missing comment adds nothing to the category name, while a real comment
  // such as K1 is appended. The screws have no text, so their diameter 4 and length 30 make the
  // name.
  EXPECT_EQ("Уголки", b.OblUgol1.Items(0).txt);
  EXPECT_EQ("Уголки K1", b.OblUgol1.Items(1).txt);
  ASSERT_EQ(1, b.OblVint1.Count());
  EXPECT_EQ("Шурупы 4*30", b.OblVint1.Items(0).txt);
}

TEST_F(FurnitureFiles, AHingeWithoutADrawingGetsItsSymbol)
{
  for (double p4 : {0.0, 500.0}) {
    SCOPED_TRACE(p4);
    TPanelData s = VersionPanel(70);
    // Value 4 is the distance between two cups set evenly about the middle: 500 puts them at y =
    // -250 and 250, and 0 leaves a single cup at y = 0.
    s.F[0][0].Values[4] = p4;
    TFileBytes f(70);
    f.Ldw();
    WritePanel(f, s);
    Sheet().AllClear();
    ASSERT_TRUE(Read(f.Bytes())) << FContext.PendingMessage;
    TKrepeg& k = Panel(0).OblKrepPanel.Items(0);
    EXPECT_EQ(12, k.MasCount);
    // The whole symbol is a single block in OB; its circles and centre lines lie inside it.
    ASSERT_EQ(1, k.OB->Count());
    ASSERT_EQ(ElemBlock, k.OB->Items(0)->nom);
    std::vector<OKR> circles;
    const TOblBufer& in = *k.OB->Items(0)->Inner();
    for (int i = 0; i < in.Count(); ++i)
      if (in.Items(i)->nom == ElemCircle)
        circles.push_back(in.Items(i)->View().O);
    const std::vector<Pnt> want = p4 == 0 ? std::vector<Pnt>{{10, 0}} : std::vector<Pnt>{{10, -250}, {10, 250}};
    ASSERT_EQ(want.size(), circles.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(want[i].xp, circles[i].pl1.xp, 1e-9);
      EXPECT_NEAR(want[i].yp, circles[i].pl1.yp, 1e-9);
      // Half the diameter of 35.
      EXPECT_NEAR(17.5, circles[i].RO, 1e-9);
    }
    EXPECT_EQ(int(3 * want.size()), in.Count()) << "a circle and two centre lines each";
  }
}

TEST_F(FurnitureFiles, PanelsWithoutTheOutlineTheirTypeDrawsAreDropped)
{
  TFileBytes f(70);
  f.Ldw();
  TPanelData s = VersionPanel(70);
  s.E[0] = 1; // type 1 draws its side outline, which is empty
  s.E[1] = 0;
  WritePanel(f, s);
  TPanelData none = VersionPanel(70);
  none.E[1] = 0;
  WritePanel(f, none);
  f.Line(0, 0, 1, 1);
  ASSERT_TRUE(Read(f.Bytes())) << FContext.PendingMessage;
  // Both panels are gone but their records were read through, or the line after them would not be
  // found.
  ASSERT_EQ(1, Sheet().Count());
  EXPECT_EQ(ElemLine, Sheet().Items(0)->nom);
}

TEST_F(FurnitureFiles, FurnitureItemsOfBothLayouts)
{
  // Version 60 stores the amount as an integer and version 70 as a floating-point number; both
  // must give the same item.
  for (int version : {60, 70}) {
    SCOPED_TRACE(version);
    TFileBytes f(version);
    f.Ldw();
    WriteItem(f, 1, "one", 3, {12});
    WriteItem(f, 2, "five", 1, {1, 2, 3, 4, 5});
    WriteItem(f, 3, "none", 1, {});
    Sheet().AllClear();
    ASSERT_TRUE(Read(f.Bytes())) << FContext.PendingMessage;
    ASSERT_EQ(3, Sheet().Count());
    auto& one = dynamic_cast<TMvrFurniture&>(*Sheet().Items(0));
    // An item has at least two values, so a single one is filled up with 0 and an empty list
    // becomes two values, while a longer list is kept whole.
    EXPECT_EQ((std::vector<double>{12, 0}), one.MasParam);
    EXPECT_EQ(3.0, one.kolf);
    auto& five = dynamic_cast<TMvrFurniture&>(*Sheet().Items(1));
    EXPECT_EQ((std::vector<double>{1, 2, 3, 4, 5}), five.MasParam);
    EXPECT_EQ("five", five.imjf);
    EXPECT_EQ(2, five.tipfur);
    EXPECT_EQ(2u, dynamic_cast<TMvrFurniture&>(*Sheet().Items(2)).MasParam.size());
  }
}

TEST_F(FurnitureFiles, FragmentItemsGoToTheSelection)
{
  TFileBytes f(100);
  f.Frw();
  WriteItem(f, 1, "one", 3, {12, 13});
  TOblBufer list{ScratchLayerNumber};
  const std::string bytes = f.Bytes();
  TBufferStream s(bytes);
  ASSERT_TRUE(TRWFiles::ReadFrgFromStream(::Editor(), s, list)) << FContext.PendingMessage;
  // The caller's list stays empty: in a fragment the item goes to the model's selection instead.
  EXPECT_EQ(0, list.Count());
  ASSERT_EQ(1, FModel.OblSelect.Count());
  EXPECT_EQ(ElemFurnitureItem, FModel.OblSelect.Items(0)->nom);
}

TEST_F(FurnitureFiles, APlasticTagWithoutRoomIsNotRead)
{
  TFileBytes f(61);
  f.Ldw();
  TPanelData s = VersionPanel(61);
  s.Plastics = 0;
  // Leaves out the tag JQPL that WritePanel otherwise puts after the grooves, so the reader meets
  // what follows the panel in its place.
  s.PlasticTag = false;
  WritePanel(f, s);
  // Three bytes of a tag that does not fit end the file.
  f.Byte(4).Byte('J').Byte('Q');
  ASSERT_TRUE(Read(f.Bytes())) << FContext.PendingMessage;
  ASSERT_EQ(1, Sheet().Count());
  EXPECT_EQ(0, Panel(0).OblPlastik.Count());
  EXPECT_EQ(1, Panel(0).OblPaz.Count());
}

TEST_F(FurnitureFiles, ListsAfterANegativeNumberOrABandWithoutDrawingAreConsumed)
{
  TFileBytes f(70);
  f.Ldw();
  TPanelData gone = VersionPanel(70);
  // A panel with a negative number is not kept, yet its outline, fasteners, groove and plastic
  // still have to be read through.
  gone.Nomer = -3;
  WritePanel(f, gone);
  TPanelData banded = VersionPanel(70);
  TFastenerData band = Fastener(1, 0, "Кромка|ПВХ");
  band.Lines = 0;
  // Dropped counts the lines in each of the two further lists, so four lines follow this band and
  // must be passed over although the band itself is not kept.
  band.Dropped = 2;
  banded.Bands = {band};
  WritePanel(f, banded);
  f.Line(0, 0, 3, 3);
  ASSERT_TRUE(Read(f.Bytes())) << FContext.PendingMessage;
  ASSERT_EQ(2, Sheet().Count());
  EXPECT_EQ(4, Panel(0).NomerPanel);
  EXPECT_EQ(0, Panel(0).OblRasklad.Count());
  EXPECT_EQ(1, Panel(0).OblKrepPanel.Count());
  EXPECT_EQ(ElemLine, Sheet().Items(1)->nom);
}

// An edge band without a drawing drops its two lists. Each holds an assembly whose panel
// has such a band of its own: the inner drop runs while the outer one still reads into
// the assembly it has made.
std::string NestedDropSheet()
{
  TFastenerData innerBand = Fastener(1, 0, "Кромка");
  innerBand.Lines = 0;
  innerBand.Dropped = 2;
  TPanelData inner = VersionPanel(70);
  inner.Bands = {innerBand};
  TFileBytes assembly(70);
  // One record of content is announced, the panel written below. The trailing zero closes the
  // assembly with an empty parameter list; without it the next record's first bytes would be taken
  // for that count.
  assembly.Rec(30, 1).Int(1).Str("Сборка", 255).Str("S", 255).Dbl(1).Dbl(1).Int(1);
  assembly.Dbl(0).Dbl(0).Dbl(0).Dbl(0).Dbl(0).Dbl(0).Dbl(0).Dbl(0);
  WritePanel(assembly, inner);
  assembly.Int(0); // no extra parameters
  TFastenerData outerBand = Fastener(1, 0, "Кромка");
  outerBand.Lines = 0;
  outerBand.Dropped = 1;
  // WriteFastener puts these bytes out once for each of the two lists, so the file holds the
  // assembly twice and the nested drop runs twice.
  outerBand.DroppedRecords = assembly.Bytes();
  TPanelData outer = VersionPanel(70);
  outer.Bands = {outerBand};
  TFileBytes f(70);
  f.Ldw();
  WritePanel(f, outer);
  f.Line(0, 0, 3, 3);
  return f.Bytes();
}

TEST_F(FurnitureFiles, ListsDroppedWithinDroppedListsAreReadPast)
{
  const std::string bytes = NestedDropSheet();
  // The process number in the name keeps runs at the same time apart.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("kd_nested_drop_" + std::to_string(::getpid()) + ".ldw");
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // reader opens the file.
  std::ofstream(file, std::ios::binary) << bytes;
  const bool read = TRWFiles::ReadLDWFromFile(::Editor(), file.string(), FDoc);
  std::ifstream in(file, std::ios::binary);
  const std::string after{std::istreambuf_iterator<char>(in), {}};
  // Removed ahead of the assertions, as a failing ASSERT would leave the test and the file behind.
  // The copy in after shows that reading left the file unchanged.
  std::filesystem::remove(file);
  EXPECT_EQ(bytes, after);
  ASSERT_TRUE(read) << FContext.PendingMessage;
  ASSERT_EQ(2, Sheet().Count());
  EXPECT_EQ(4, Panel(0).NomerPanel);
  EXPECT_EQ(0, Panel(0).OblRasklad.Count());
  EXPECT_EQ(1, Panel(0).OblKrepPanel.Count());
  EXPECT_EQ(ElemLine, Sheet().Items(1)->nom);
}

struct TBreach {
  const char* Name;
  std::string Bytes;
};

// Each entry is a version 70 or 60 sheet with one value out of range, so a refusal can come only
// from that value. The names are shown when a case fails.
std::vector<TBreach> Breaches()
{
  std::vector<TBreach> r;
  // Applies Change to the valid panel before it is written, so the counts in the file agree with
  // the changed lists.
  auto panel = [](auto Change) {
    TFileBytes f(70);
    f.Ldw();
    TPanelData s = VersionPanel(70);
    Change(s);
    WritePanel(f, s);
    return f.Bytes();
  };
  r.push_back({"no fastener values", panel([](TPanelData& s) { s.F[0][0].Values.clear(); })});
  r.push_back({"21 fastener values", panel([](TPanelData& s) { s.F[0][0].Values.assign(21, 0); })});
  r.push_back({"11 extra parameters", panel([](TPanelData& s) { s.Extra.assign(11, {1, 0}); })});
  {
    TFileBytes f(70);
    // The count asks for 2^28 values, 2 GiB as doubles, and none follow; it has to be refused from
    // the count alone.
    f.Ldw().Rec(22, 18).Word(1).Str("", 255).Str("", 255).Dbl(1).Int(1 << 28);
    r.push_back({"huge item values", f.Bytes()});
  }
  {
    TFileBytes f(70);
    f.Ldw().Rec(22, 18).Word(1).Str("", 255).Str("", 255).Dbl(1).Int(-1);
    r.push_back({"negative item values", f.Bytes()});
  }
  {
    std::string b = panel([](TPanelData&) {});
    // The material count of the panel record.
    const int32_t huge = 1 << 26;
    // The first 250 bytes are the sheet's header with the panel record's own. Then come 97 bytes
    // of fields: two integers (8), eleven doubles (88) and a flag (1). The material count is next,
    // the three outline counts stand at 101, 105 and 109, and the first fastener count at 113.
    // These places move if WritePanel's order changes.
    std::memcpy(b.data() + 246 + 4 + 97, &huge, 4);
    r.push_back({"huge material count", b});
    std::string c = panel([](TPanelData&) {});
    const int32_t negative = -4;
    std::memcpy(c.data() + 246 + 4 + 105, &negative, 4);
    r.push_back({"negative outline count", c});
    std::string d = panel([](TPanelData&) {});
    std::memcpy(d.data() + 246 + 4 + 113, &huge, 4);
    r.push_back({"huge fastener count", d});
  }
  {
    TFileBytes f(70);
    f.Ldw();
    TPanelData s = VersionPanel(70);
    s.F[0][0].Holes = 0;
    WritePanel(f, s);
    std::string b = f.Bytes();
    // The hole count follows the hinge record and its (empty) lists.
    const size_t at = 246 + 4 + 141 + 256 + 4 * 55 + 361;
    const int32_t huge = 1 << 25;
    std::memcpy(b.data() + at, &huge, 4);
    r.push_back({"huge hole count", b});
  }
  // The smallest 32-bit integer has no positive counterpart: turning the sign of -2147483648
  // overflows.
  r.push_back({"fastener number of no magnitude",
               panel([](TPanelData& s) { s.F[0][0].Nom = std::numeric_limits<int32_t>::min(); })});
  r.push_back({"old fastener number of no magnitude", [] {
                 TFileBytes f(60);
                 f.Ldw();
                 TPanelData s = VersionPanel(60);
                 // The same number in the second of the old lists, which a version 60 file still
                 // writes out.
                 s.F[1][0].Nom = std::numeric_limits<int32_t>::min();
                 WritePanel(f, s);
                 return f.Bytes();
               }()});
  return r;
}

TEST_F(FurnitureFiles, CountsBeyondTheirLimitsAreTheStructureError)
{
  for (const TBreach& c : Breaches()) {
    SCOPED_TRACE(c.Name);
    Sheet().AllClear();
    EXPECT_FALSE(Read(c.Bytes));
    EXPECT_EQ(FileStructureError, FContext.PendingMessage);
  }
}

// An arc of radius 1.1e9 is half a disc of some 52,000 chords. The sheet reads at once
// (bench_wireframe times it: reading an edge hole no longer makes the panel's model),
// the hole's body lies where it lies on a panel of the same place with a plain
// outline, and the panel's model is one prism with a side for every chord and the
// straight side.
TEST_F(FurnitureFiles, AHalfDiscOfAHugeRadiusReadsWithEveryChord)
{
  // About (pi / 2) * sqrt(R) chords: the root is some 33,166, which gives roughly 52,100.
  constexpr double R = 1.1e9;
  const std::string bytes = HalfDiscSheet(R);
  // A few thousand bytes stand for more than 50,000 chords, so the size of the file says little
  // about the work of modelling it.
  EXPECT_LT(bytes.size(), 4500u);
  ASSERT_TRUE(Read(bytes)) << FContext.PendingMessage;
  ASSERT_EQ(1, Sheet().Count());
  TBlockM& b = Panel(0);
  ASSERT_EQ(1, b.OblKrepPanel.Count());
  ASSERT_EQ(1, b.OblKrepPanel.Items(0).MasOtw.Count());
  const auto* body = dynamic_cast<const TBlockM*>(b.OblKrepPanel.Items(0).MasOtw.Items(0).B01);
  ASSERT_NE(nullptr, body);
  // The same panel with its rectangle for an outline.
  TOblOkn other{"", 1.0};
  // The same radius, hole and panel sizes, but with the rectangle's four lines; the hole's body
  // must not depend on the outline's shape.
  const std::string plainBytes = HalfDiscSheet(R, 1, false);
  {
    TBufferStream st(plainBytes);
    ASSERT_TRUE(TRWFiles::ReadLDWFromStream(::Editor(), st, other)) << FContext.PendingMessage;
  }
  const auto& otherPanel = dynamic_cast<TBlockM&>(*other.Items(1)->Items(1)->Items(0));
  const auto* want = dynamic_cast<const TBlockM*>(otherPanel.OblKrepPanel.Items(0).MasOtw.Items(0).B01);
  ASSERT_NE(nullptr, want);
  EXPECT_EQ(want->p, body->p);
  EXPECT_EQ(want->Z, body->Z);

  Karkas3D::TSpParDug arcs;
  // AddDugaKontur runs with this pointer set to a local list, so it is cleared again before arcs
  // goes out of scope.
  Karkas3D::WireFrame().SpParDugTek = &arcs;
  Karkas3D::TKontur chords;
  // The same ends, centre and direction as the arc written by HalfDiscSheet, so the chords can be
  // compared with the model's sides.
  Karkas3D::AddDugaKontur(DUGA{true, {R, 0}, {-R, 0}, {0, 0}}, chords);
  Karkas3D::WireFrame().SpParDugTek = nullptr;
  EXPECT_GT(chords.Count(), 50000);
  Karkas3D::TModel3D model(0, "");
  const Karkas3D::TPanel3D& p = model.AddPanelM(b);
  ASSERT_EQ(1, p.Count());
  // Top, bottom and a side for each outline segment.
  EXPECT_EQ(chords.Count() + 1 + 2, p.Items(0).Count());
}

// Beyond the stated number of chords the outline is refused as a structure error (the
// window names the file); at the limit it reads. Counted as the model would cut it:
// circles too, and arcs inside a block of the outline.
TEST_F(FurnitureFiles, AnOutlineBeyondTheChordLimitIsRefused)
{
  // Half a disc of radius R gives about (pi / 2) sqrt(R) chords.
  const double atLimit = std::pow(2 * double(MaxPanelOutlineChords) / std::numbers::pi, 2) * 0.98;
  Sheet().AllClear();
  EXPECT_TRUE(Read(HalfDiscSheet(atLimit))) << FContext.PendingMessage;
  EXPECT_EQ(1, Sheet().Count());
  Sheet().AllClear();
  EXPECT_FALSE(Read(HalfDiscSheet(atLimit * 1.05)));
  EXPECT_EQ(FileStructureError, FContext.PendingMessage);
  // Circles count too: one of two thirds of the limit reads, two of them do not.
  const double r = std::pow(double(MaxPanelOutlineChords) / std::numbers::pi, 2) * 0.45;
  for (const int circles : {1, 2}) {
    SCOPED_TRACE(circles);
    TFileBytes outline(100);
    for (int c = 0; c < circles; ++c)
      outline.Circle(3 * r * c, 0, r);
    TPanelData s;
    s.X = 2 * r;
    s.Y = 2 * r;
    s.OutlineRecords = outline.Bytes();
    s.OutlineCount = circles;
    TFileBytes f(100);
    f.Ldw();
    WritePanel(f, s);
    Sheet().AllClear();
    EXPECT_EQ(circles == 1, Read(f.Bytes()));
  }
}

TEST_F(FurnitureFiles, AssembliesReadAsAssembliesAndWriteBack)
{
  TFileBytes f(100);
  f.Ldw().Rec(30, 1).Int(3).Str("Тумба", 255).Str("T1", 255).Dbl(600).Dbl(400).Int(5);
  f.Dbl(0).Dbl(0).Dbl(0).Dbl(0).Dbl(0).Dbl(0).Dbl(0).Dbl(0);
  f.Line(0, 0, 5, 5);
  // Five parameters, each a kind, a number and a text. The third carries the position 12, the
  // fourth the visible count 3, and the fifth, number 4 counted from 0, is 1, which makes
  // IsSborkaBlock true.
  f.Int(5).Int(1).Dbl(7).Str("", 40).Int(2).Dbl(0).Str("x", 40).Int(2).Dbl(0).Str("12", 40).Int(1).Dbl(3).Str("", 40);
  f.Int(1).Dbl(1).Str("", 40);
  ASSERT_TRUE(Read(f.Bytes())) << FContext.PendingMessage;
  ASSERT_EQ(1, Sheet().Count());
  auto& a = dynamic_cast<TSborkaM&>(*Sheet().Items(0));
  EXPECT_EQ("Тумба", a.imj);
  EXPECT_EQ("T1", a.kod);
  EXPECT_EQ(600.0, a.s);
  EXPECT_EQ(400.0, a.dl);
  EXPECT_EQ(1, a.kolS);
  EXPECT_EQ("12", a.GetPozicij());
  EXPECT_EQ(3, a.CountVidim);
  EXPECT_EQ(1.0, a.ExtraParam(4).value_or(-1));
  EXPECT_TRUE(IsSborkaBlock(&a));
  ASSERT_EQ(1, a.Structur->Count());
  // Written and read again: the same assembly.
  TMemoryStream m;
  TMvrStreamWrapper w{&m};
  a.SaveToFile(w, 100);
  EXPECT_EQ(6 + 600 + 57 + 4 + 8 * 53, m.GetSize());
  TFileBytes again(100);
  // The saved bytes hold only the assembly's record, so a fresh sheet header goes in front of it.
  again.Ldw().Raw(m.AsByteString());
  Sheet().AllClear();
  ASSERT_TRUE(Read(again.Bytes()));
  auto& b = dynamic_cast<TSborkaM&>(*Sheet().Items(0));
  EXPECT_EQ("12", b.GetPozicij());
  EXPECT_EQ(1.0, b.ExtraParam(4).value_or(-1));
}

TEST_F(FurnitureFiles, APanelWritesItsDrawingAndItsOwnerCountsThat)
{
  auto b = std::make_unique<TBlockM>(3, TPColor{});
  AddLin(*b->Structur, TLinSpec{.Seg = {{0, 0}, {10, 0}}});
  AddLin(*b->Structur, TLinSpec{.Seg = {{10, 0}, {10, 10}}});
  TBlockM empty(3, TPColor{});
  // Counts the drawing's lines, as the panel has no record of its own here. This has to be asked
  // before b is moved into the assembly below.
  EXPECT_EQ(2, b->SavedRecordCount());
  EXPECT_EQ(0, empty.SavedRecordCount());
  TMemoryStream m;
  TMvrStreamWrapper w{&m};
  empty.SaveToFile(w, 100);
  EXPECT_EQ(0, m.GetSize());
  TSborkaM a(TPColor{});
  a.Structur->Add(std::move(b));
  a.SaveToFile(w, 100);
  m.SetPosition(0);
  EXPECT_EQ(30, w.ReadWord());
  // The assembly announces the two lines its panel writes, not the one panel it holds; a count of
  // 1 would make a reader stop short.
  EXPECT_EQ(2, w.ReadInteger());
  TSborkaM none(TPColor{});
  TMemoryStream n;
  TMvrStreamWrapper wn{&n};
  none.SaveToFile(wn, 100);
  // An assembly without content writes not even a header, and its record count of 0 tells its
  // owner so.
  EXPECT_EQ(0, n.GetSize());
  EXPECT_EQ(0, none.SavedRecordCount());
}

TEST_F(FurnitureFiles, WithoutTheReadersPanelsAreRefusedAndItemsDropped)
{
  InstallFurnitureReaders({});
  // A panel's record cannot be passed over without its reader, so the whole file is refused. An
  // item alone is read past, and the file still opens.
  EXPECT_FALSE(Read(VersionSheet(70)));
  TFileBytes f(70);
  f.Ldw();
  WriteItem(f, 1, "one", 3, {12, 13});
  Sheet().AllClear();
  EXPECT_TRUE(Read(f.Bytes()));
  EXPECT_EQ(0, Sheet().Count());
}

TEST_F(FurnitureFiles, AnOldProductDataRecordSwitchesToTheOldPanelLayout)
{
  TFileBytes f(60);
  // The older product data: a parameter list of one 264-byte item follows.
  f.Ldw().Rec(21, 44).Dbl(1).Dbl(2).Dbl(3).Dbl(4).Int(0).Int(0).Int(1).Zeros(264);
  // An old panel: number, type, position, sizes, material, thickness, flag, nine counts.
  f.Rec(20, 0).Int(6).Int(3).Dbl(0).Dbl(0).Dbl(0).Dbl(80).Dbl(40).Dbl(18).Str("ДСП", 255).Dbl(18).Byte(0);
  // The first count announces the four outline lines written next, and the last one the single
  // edge band after them.
  f.Int(4).Int(0).Int(0).Int(0).Int(0).Int(0).Int(0).Int(0).Int(1);
  RectangleLines(f, 80, 40);
  // One old edge-band record with one drawing line.
  f.Int(7).Dbl(0).Dbl(0).Dbl(0).Dbl(1).Dbl(2).Int(0).Byte(1).Dbl(3).Dbl(0).Int(1).Int(0).Int(0);
  f.Line(1, 2, 3, 4);
  ASSERT_TRUE(Read(f.Bytes())) << FContext.PendingMessage;
  ASSERT_EQ(1, Sheet().Count());
  TBlockM& b = Panel(0);
  EXPECT_EQ("Фронтальная", b.imjpaneli);
  EXPECT_EQ("ДСП", b.ParamM.Items(0).imjM);
  EXPECT_EQ(4, b.WorkObl0->Count());
  ASSERT_EQ(1, b.OblRasklad.Count());
  // The band was written with number 7 and comes back as 1, with the text supplied by the reader,
  // since the old record has none.
  EXPECT_EQ(1, b.OblRasklad.Items(0).nom());
  EXPECT_EQ("Кромка", b.OblRasklad.Items(0).txt);
}

} // namespace
