/*
 * Builds library and setup files in the legacy binary layout byte by byte, imports them from a
 * temporary folder and checks the drawer types, setup fields and errors that come out. Small
 * builders nest: fasteners go into a record's tail, records with tails into a library, and a
 * parameter block, eight fasteners and one drawer into a setup file. The numbers given to the Put
 * calls are byte offsets inside a fixed-size block, while tails are appended in reading order, so
 * one item of the wrong length shifts everything after it. Libraries are loaded through
 * TBoxesLibrary, setup files through TBoxesImporter directly. Refusal of a file is expected as a
 * false result, a file that ends too early as EReadError.
 */
#include "boxes/BoxesImporter.h"
#include "boxes/tests/LegacyBytes.h"

#include "boxes/BoxKinds.h"
#include "boxes/BoxesLibrary.h"
#include "boxes/BoxesSetupParams.h"
#include "furniture/ParamFastenerKinds.h"
#include "persistence/TempFile.h"
#include "persistence/XBSDoc.h"
#include "services/DialogAnswerer.h"
#include "settings/SettingsFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The whole file as a string; a file that cannot be opened gives an empty one, so comparing with
// non-empty bytes also proves that the file exists.
std::string ReadBytes(const std::string& FileName)
{
  std::ifstream in(FileName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& FileName, const std::string& Bytes)
{
  // Binary mode keeps bytes equal to a line feed from being translated on Windows, which would
  // shift every later offset; truncation lets a loop reuse one file name.
  std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
  out << Bytes;
}

// One fastener as the file stores it. The defaults describe a valid entry of type 2 with four
// values, so FastenerBytes({}) serves wherever the content does not matter.
struct TFast {
  int Type = 2;
  std::vector<double> Values{4, 16, 0, 0};
  int Count = -1; // the count written: the number of values unless given
  std::string Name = "Винт";
};

// One rail. The first of Doubles is the width and the ones after it are the niche holes; BoxHoles
// is a separate list written with its own count.
struct TRail {
  std::vector<double> Doubles; // eleven
  std::string Mat = "ДСП", Article = "A1", Pogon = "Кромка", PogonArticle = "";
  std::vector<double> BoxHoles;
};

// What follows a record of kind 0 or 1. Left at its defaults it is four plain screws, no holes and
// no rails. The four fasteners are, in order, those of the sides, the bottom, the facade and the
// additional one.
struct TTrailing {
  TFast Fasts[4];
  std::vector<std::vector<double>> Front, Back;
  std::vector<TRail> Rails;
};

std::string FastenerBytes(const TFast& F)
{
  TLegacyBytes b;
  // A given Count is written even when it disagrees with Values, which is how the tests produce
  // counts of 0 and 101 with no data behind them.
  b.Str(F.Name).Str("K").Int(F.Type).Int(F.Count >= 0 ? F.Count : static_cast<int32_t>(F.Values.size()));
  // The values follow only an unforced count or one from 1 to 100, the rule the importer is tested
  // against. With Count = 101 the next item starts directly after the count.
  if (F.Count < 0 || (F.Count >= 1 && F.Count <= 100))
    b.Doubles(F.Values);
  return b.Bytes();
}

std::string TrailingBytes(const TTrailing& T)
{
  TLegacyBytes b;
  for (const TFast& f : T.Fasts)
    b.Append(FastenerBytes(f));
  for (const auto* holes : {&T.Front, &T.Back}) {
    b.Int(static_cast<int32_t>(holes->size()));
    // Each hole goes out without a count of its own, so it must hold exactly four numbers: x, y,
    // diameter and depth.
    for (const auto& h : *holes)
      b.Doubles(h);
  }
  b.Int(static_cast<int32_t>(T.Rails.size()));
  for (const TRail& r : T.Rails) {
    std::vector<double> d = r.Doubles;
    // The block of doubles has a fixed length in the file. {450, 32} becomes 450, 32 and nine
    // zeros, and the first zero also ends the list of niche holes.
    d.resize(11, 0.0);
    b.Doubles(d).Str(r.Mat).Str(r.Article).Str(r.Pogon).Str(r.PogonArticle);
    b.Int(static_cast<int32_t>(r.BoxHoles.size())).Doubles(r.BoxHoles);
  }
  return b.Bytes();
}

// A record's common part: name, picture, kind and the three offsets of the version.
TLegacyBytes Record(bool Version70, uint8_t Kind, const std::string& Name, double OffsetTop = 18)
{
  // Kind 0 makes a drawer system and kind 1 a standard or board drawer; kind 2 gives no drawer
  // type. The caller adds the fields of the kind at higher offsets and appends the tail.
  TLegacyBytes r;
  // The record gets its full length in zeros first, so fields a test does not set are read as zero
  // and the tail appended later starts at the right place.
  r.Zeros(Version70 ? TBoxesImporter::BoxRecordSize70 : TBoxesImporter::BoxRecordSize40);
  r.PutStr(0, Name).PutStr(256, "").PutByte(512, Kind).PutDbl(513, OffsetTop).PutDbl(529, 3);
  if (Version70)
    r.PutDbl(521, 14);
  else
    r.PutDbl(521, 999); // ignored by the old version
  return r;
}

// The count is taken from Records, so an empty vector gives a well-formed header with a count of
// 0. Each element must already carry its own tail.
std::string Library(const std::string& Header, const std::vector<std::string>& Records)
{
  TLegacyBytes b;
  b.Str(Header, 12).Int(static_cast<int32_t>(Records.size()));
  for (const std::string& r : Records)
    b.Append(r);
  return b.Bytes();
}

// Records every entry and makes a screw of each entry of type 2.
struct TRecordingConverter {
  // Shared, because the converter is handed over to the library or importer while the test goes on
  // reading the same vector.
  std::shared_ptr<std::vector<TLegacyFastenerEntry>> Seen = std::make_shared<std::vector<TLegacyFastenerEntry>>();
  TLegacyFastenerConverter Converter()
  {
    // The lambda captures the pointer and not this, so it stays usable even after the recorder
    // itself is gone.
    auto seen = Seen;
    return [seen](const TLegacyFastenerEntry& E) -> std::unique_ptr<TParamFastener> {
      // Recorded before the type is checked, so that entries giving no fastener are counted too.
      seen->push_back(E);
      if (E.Type != 2)
        return nullptr;
      auto s = std::make_unique<TScrewFastener>();
      s->d1 = E.Values.at(0);
      s->SetName(E.Name);
      return s;
    };
  }
};

// googletest constructs the fixture anew for each test, so files and recorded messages do not
// carry over from one test to another, only between the loop passes of one test.
class BoxesImporterTest : public ::testing::Test {
protected:
  std::string File(const std::string& Name) const { return Folder.PathOf(Name); }
  std::string Write(const std::string& Name, const std::string& Bytes)
  {
    WriteBytes(File(Name), Bytes);
    return File(Name);
  }
  // Imports a library of the records; the library read.
  std::unique_ptr<TBoxesLibrary> Import(const std::string& Bytes, TLegacyFastenerConverter Converter = {})
  {
    auto lib = std::make_unique<TBoxesLibrary>();
    // Has to be set before the load, since the fasteners are converted while the file is being
    // read.
    lib->FastenerConverter = std::move(Converter);
    // EXPECT and not ASSERT, because googletest's fatal assertions return without a value and
    // cannot be used in a function that returns one. After a failed load the library is still
    // handed back.
    EXPECT_TRUE(lib->LoadFromFile(Write("lib.bb", Bytes))) << lib->LastError();
    return lib;
  }
  TTempFolder Folder{"boxes-import"};
  TDialogAnswerer Answerer;
};

} // namespace

TEST_F(BoxesImporterTest, AnotherHeaderShowsTheUnsupportedVersionMessageAndLeavesTheLibraryEmpty)
{
  // Another version number, a header one character short and a lower-case first letter: the header
  // must match exactly, case included.
  for (const char* header : {"Kandrivel 50", "Kandrivel 7", "kandrivel 70"}) {
    TBoxesLibrary lib;
    // Gives the library a drawer type beforehand, so that the count of 0 below shows the refused
    // load emptied it.
    lib.NewStandartBox();
    const std::string bytes = Library(header, {Record(true, 1, "Ящик").Bytes() + TrailingBytes({})});
    // The answerer lives through the whole loop, so the new message is found by comparing with the
    // number seen before this load.
    const size_t before = Answerer.Messages.size();
    EXPECT_FALSE(lib.LoadFromFile(Write("other.bb", bytes))) << header;
    ASSERT_EQ(Answerer.Messages.size(), before + 1) << header;
    EXPECT_EQ(Answerer.Messages.back().Text, "Данная версия файла не поддерживается");
    EXPECT_EQ(Answerer.Messages.back().DlgType, mtInformation);
    EXPECT_EQ(lib.Count(), 0);
    EXPECT_FALSE(lib.IsChanged);
  }
  // An empty file and a library of no records are refused without a message.
  const size_t before = Answerer.Messages.size();
  for (const std::string& bytes : {std::string(), Library("Kandrivel 70", {})}) {
    TBoxesLibrary lib;
    EXPECT_FALSE(lib.LoadFromFile(Write("none.bb", bytes)));
    EXPECT_NE(lib.LastError().find("none.bb"), std::string::npos) << lib.LastError();
    EXPECT_FALSE(lib.IsChanged);
  }
  EXPECT_EQ(Answerer.Messages.size(), before);
}

// A version 40 record has one fastener layout for the box, at 542 to 570. The bottom takes its
// offset 50, spacing 400 and main counts 2 and 3 from there, but not the additional counts 1 and
// 4, which stay with the box alone.
TEST_F(BoxesImporterTest, VersionFortyStandardDrawerTakesTheBoxLayoutForItsBottom)
{
  TLegacyBytes r = Record(false, 1, "Старый", 21);
  r.PutByte(537, 3).PutByte(538, 1).PutByte(539, 0).PutByte(540, 4).PutByte(541, 1);
  r.PutDbl(542, 50).PutDbl(550, 400).PutInt(558, 2).PutInt(562, 3).PutInt(566, 1).PutInt(570, 4);
  // What the old record holds where the new one keeps the bottom layout is dropped.
  r.PutInt(631, 77).PutInt(635, 77).PutDbl(639, 77).PutDbl(647, 77);
  r.PutDbl(663, 7).PutDbl(735, 25).PutByte(743, 1).PutByte(744, 1);
  auto lib = Import(Library("Kandrivel 40", {r.Bytes() + TrailingBytes({})}));
  ASSERT_EQ(lib->Count(), 1);
  auto* b = dynamic_cast<TBoxParamsStandart*>(&lib->Items(0));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->Name, "Старый");
  EXPECT_EQ(b->OffsetTop, 21);
  // Version 40 has no bottom offset of its own: the top offset 21 is used for both, and the 999
  // that Record puts at 521 must not show up.
  EXPECT_EQ(b->OffsetBottomFast, 21);
  EXPECT_EQ(b->KorpPlus, 3);
  EXPECT_EQ(b->BoxConstruction, bctVertFront);
  EXPECT_EQ(b->BoxBottomType, bbtCutsSides);
  EXPECT_EQ(b->BoxGuideRailsType, bgrtSide);
  const TBoxSetupFastener& bottom = b->FastSetupBottom();
  EXPECT_EQ(bottom.OffsetSide, 50);
  EXPECT_EQ(bottom.SizeInter, 400);
  EXPECT_EQ(bottom.FastMainCountBefore, 2);
  EXPECT_EQ(bottom.FastMainCountAfter, 3);
  EXPECT_EQ(bottom.FastAdditionalCountBefore, 0);
  EXPECT_FALSE(bottom.SetupFastener);
  EXPECT_TRUE(b->FastSetupBox().SetupFastener);
  EXPECT_EQ(b->FastSetupBox().FastAdditionalCountAfter, 4);
  EXPECT_EQ(b->OffsetBottomPanel, 0);
  EXPECT_EQ(b->Rez1, 0);
  EXPECT_EQ(b->Rez2, 0);
  EXPECT_EQ(b->OffsetSide, 7);
  EXPECT_EQ(b->BoxDepthMinus, 25);
  EXPECT_TRUE(b->CutInFacade);
  EXPECT_TRUE(b->BokBaza);
  EXPECT_EQ(b->CutInFacadeType, ciftCutter);
  EXPECT_TRUE(lib->IsChanged);
  EXPECT_EQ(lib->ActiveIndex(), 0);
}

// The byte at 537 is read by kind. In a kind 1 record 6 selects a construction and 7 turns the
// drawer into a board type; in a kind 0 record it is the facade type, and the fields after it are
// laid out differently.
TEST_F(BoxesImporterTest, VersionSeventyRecordsOfEveryKind)
{
  TLegacyBytes std70 = Record(true, 1, "Стандартный");
  std70.PutByte(537, 6).PutByte(540, 9).PutDbl(639, 40).PutDbl(647, 300).PutDbl(655, 44);
  std70.PutDbl(671, 5).PutDbl(679, 8).PutDbl(687, 0.5).PutDbl(695, 37).PutDbl(703, 32).PutDbl(711, 4);
  std70.PutDbl(719, 12).PutDbl(745, 6).PutDbl(753, 1).PutDbl(761, 2);
  std70.PutDbl(582, 70).PutInt(622, 5);
  TLegacyBytes board = Record(true, 1, "Полка");
  board.PutByte(537, 7).PutDbl(663, 2).PutDbl(735, 30).PutDbl(695, 9).PutDbl(703, 10);
  TLegacyBytes sys = Record(true, 0, "Система");
  sys.PutByte(537, 1).PutDbl(538, 40).PutDbl(546, 90).PutByte(554, 1).PutDbl(596, 3).PutDbl(604, 60);
  sys.PutDbl(613, 33);
  // Nothing is appended to this record below. The importer has to skip it without looking for a
  // tail, or the board record after it would be read from the wrong place.
  TLegacyBytes none = Record(true, 2, "Никакой");
  TTrailing sysTail;
  sysTail.Front = {{1, 2, 3, 4}};
  sysTail.Back = {{5, 6, 7, 8}, {9, 10, 11, 12}};
  // A standard drawer has no use for front holes, but the file still holds them; they must be read
  // past for the next record to line up.
  TTrailing stdTail;
  stdTail.Front = {{1, 2, 3, 4}};
  auto lib = Import(Library("Kandrivel 70", {std70.Bytes() + TrailingBytes(stdTail), none.Bytes(),
                                             board.Bytes() + TrailingBytes({}), sys.Bytes() + TrailingBytes(sysTail)}));
  // Four records are written and three types arrive, so the indexes below are positions among the
  // imported types, not among the records.
  ASSERT_EQ(lib->Count(), 3);

  // A cast to a reference throws on a wrong type, which fails the test at once instead of going on
  // with a null pointer.
  auto& s = dynamic_cast<TBoxParamsStandart&>(lib->Items(0));
  EXPECT_EQ(s.OffsetBottomFast, 14);
  EXPECT_EQ(s.BoxConstruction, bctFPFrontAll);
  // The value 9 at offset 540 is no known bottom type, and an unknown value must leave the field
  // as the constructor set it.
  EXPECT_EQ(s.BoxBottomType, TBoxParamsStandart().BoxBottomType); // 9 keeps the default
  EXPECT_EQ(s.FastSetupBottom().OffsetSide, 44);
  EXPECT_EQ(s.FastSetupBottom().SizeInter, 300);
  EXPECT_EQ(s.FastSetupFacadeHor().OffsetSide, 70);
  EXPECT_EQ(s.FastSetupFacadeHor().FastMainCountBefore, 5);
  EXPECT_EQ(s.CutForRails().Depth(), 5);
  EXPECT_EQ(s.RailsInCutDepth, 5);
  EXPECT_EQ(s.CutForRails().Width(), 4);
  EXPECT_EQ(s.CutForBottom().Depth(), 8);
  EXPECT_EQ(s.CutForBottom().Offset(), 12);
  EXPECT_EQ(s.CutDepthEps, 0.5);
  EXPECT_EQ(s.OffsetFastSideBottom, 37);
  EXPECT_EQ(s.OffsetFastHole2, 32);
  EXPECT_EQ(s.OffsetBottomPanel, 6);
  EXPECT_EQ(s.Rez1, 1);
  EXPECT_EQ(s.Rez2, 2);

  auto& b = dynamic_cast<TBoxParamsBoard&>(lib->Items(1));
  EXPECT_EQ(b.Name, "Полка");
  EXPECT_EQ(b.OffsetSide, 2);
  EXPECT_EQ(b.BoxDepthMinus, 30);
  EXPECT_EQ(b.OffsetFastSideBottom, 9);
  EXPECT_EQ(b.OffsetFastHole2, 10);

  auto& y = dynamic_cast<TBoxParamsSys&>(lib->Items(2));
  EXPECT_EQ(y.FacadeType, bsftFalsity);
  EXPECT_EQ(y.BackWidthMinus, 40);
  EXPECT_EQ(y.BackHeight, 90);
  EXPECT_TRUE(y.BackTop);
  EXPECT_EQ(y.FalsityWidthMinus, 3);
  EXPECT_EQ(y.FalsityHeight, 60);
  EXPECT_EQ(y.OffsetFastSideBottom, 33);
  EXPECT_EQ(y.OffsetFastHole2, 0);
  ASSERT_EQ(y.HoleListFront().Count(), 1);
  ASSERT_EQ(y.HoleListBack().Count(), 2);
  const THoleFastener* h = y.HoleListBack().Items(1).Hole();
  EXPECT_EQ(h->x, 9);
  EXPECT_EQ(h->y, 10);
  EXPECT_EQ(h->d, 11);
  EXPECT_EQ(h->h, 12);
  EXPECT_EQ(y.HoleListFront().Items(0).Fast()->FastType(), pftBlindHole);
}

// The count at 621 is limited to the two positions the record has room for: 3 gives 2 holes and -4
// gives none. Both holes share the diameter at 625, the depth at 633 and x at 657; only y differs,
// 37 at 641 and 69 at 649.
TEST_F(BoxesImporterTest, BottomHolesOfADrawerSystemAreTwoAtMost)
{
  struct TCase {
    int Holes;
    int Expected;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {-4, 0}};
  for (const TCase& c : cases) {
    TLegacyBytes r = Record(true, 0, "С");
    r.PutInt(621, c.Holes).PutDbl(625, 5).PutDbl(633, 12).PutDbl(641, 37).PutDbl(649, 69).PutDbl(657, 9);
    auto lib = Import(Library("Kandrivel 70", {r.Bytes() + TrailingBytes({})}));
    auto& y = dynamic_cast<TBoxParamsSys&>(lib->Items(0));
    ASSERT_EQ(y.HoleListBottom().Count(), c.Expected) << c.Holes;
    for (int i = 0; i < c.Expected; ++i) {
      const THoleFastener* h = y.HoleListBottom().Items(i).Hole();
      EXPECT_EQ(h->x, 9);
      EXPECT_EQ(h->y, i == 0 ? 37 : 69);
      EXPECT_EQ(h->d, 5);
      EXPECT_EQ(h->h, 12);
    }
  }
}

TEST_F(BoxesImporterTest, RailNicheHolesEndAtTheFirstValueNotAboveZero)
{
  TTrailing t;
  // The niche list 32, 160, 0, 96, 128 stops at the 0, so 96 and 128 are dropped. The box holes
  // are counted and all three are kept.
  t.Rails = {{{500, 32, 160, 0, 96, 128}, "ДСП", "A1", "Кромка", "", {37, 69, 101}}, {{450, 32}, "М", "", "", "", {}}};
  auto lib = Import(Library("Kandrivel 70", {Record(true, 1, "Р").Bytes() + TrailingBytes(t)}));
  TBoxWidthList& widths = lib->Items(0).BoxWidthList();
  ASSERT_EQ(widths.Count(), 2);
  EXPECT_EQ(widths.Items(0).Width, 500);
  EXPECT_EQ(widths.Items(0).HolesNiche().Sizes, (std::vector<double>{32, 160}));
  EXPECT_EQ(widths.Items(0).HolesBox().Sizes, (std::vector<double>{37, 69, 101}));
  // Name and article are joined by a carriage return. The edge material has an empty article, so
  // its name stays without one.
  EXPECT_EQ(widths.Items(0).Material().MaterialName, "ДСП\rA1");
  EXPECT_EQ(widths.Items(0).Material().PogonMat().MaterialName, "Кромка");
  EXPECT_EQ(widths.Items(1).Width, 450);
  EXPECT_EQ(widths.ActiveIndex(), 0);
  EXPECT_EQ(widths.CurrentWidth, 500);
}

// A wrong step over the counts 0 and 101 would misplace all that follows, so the rail width 350
// and the name of the second record serve as proof that reading stayed in line.
TEST_F(BoxesImporterTest, FastenersOfCountZeroOrAboveAHundredAreFollowedAtOnceByTheNextItem)
{
  TRecordingConverter rec;
  TTrailing t;
  t.Fasts[0] = {2, {5, 16, 0, 0}};
  t.Fasts[1] = {2, {}, 0, "Ноль"};
  t.Fasts[2] = {2, {}, 101, "Много"};
  t.Fasts[3] = {7, {1, 2, 3, 4, 5, 6, 7}};
  t.Rails = {{{350}, "М", "", "", "", {}}};
  auto lib = Import(Library("Kandrivel 70", {Record(true, 1, "Ф").Bytes() + TrailingBytes(t),
                                             Record(true, 1, "Следующий").Bytes() + TrailingBytes({})}),
                    rec.Converter());
  ASSERT_EQ(lib->Count(), 2);
  EXPECT_EQ(lib->Items(1).Name, "Следующий");
  // Four fasteners for each of two records; the converter is called even for the two entries
  // without values.
  ASSERT_EQ(rec.Seen->size(), 8u);
  EXPECT_EQ((*rec.Seen)[1].Name, "Ноль");
  // An entry without stored values reaches the converter with a single 0, so a converter may read
  // the first value without checking.
  EXPECT_EQ((*rec.Seen)[1].Values, (std::vector<double>{0}));
  EXPECT_EQ((*rec.Seen)[2].Name, "Много");
  EXPECT_EQ((*rec.Seen)[2].Values, (std::vector<double>{0}));
  EXPECT_EQ((*rec.Seen)[3].Values.size(), 7u);
  EXPECT_EQ((*rec.Seen)[3].Code, "K");
  const TBoxFasteners& f = lib->Items(0).Fasts();
  ASSERT_TRUE(f.Sides());
  EXPECT_EQ(static_cast<TScrewFastener*>(f.Sides())->d1, 5);
  ASSERT_TRUE(f.Bottom());
  EXPECT_EQ(f.Bottom()->Name(), "Ноль");
  EXPECT_EQ(f.Facade()->Name(), "Много");
  // The fourth entry has type 7, for which the recording converter returns null, and null is what
  // the drawer keeps.
  EXPECT_EQ(f.Additional(), nullptr);
  EXPECT_EQ(lib->Items(0).BoxWidthList().Items(0).Width, 350);

  // Without a converter the fasteners are read and give nothing.
  auto plain = Import(Library("Kandrivel 70", {Record(true, 1, "Ф").Bytes() + TrailingBytes(t)}));
  // The rail list of the same record still depends on these bytes being consumed, so having no
  // converter must not mean skipping the read.
  EXPECT_EQ(plain->Items(0).Fasts().Sides(), nullptr);
}

// Past the common part these records are all zeros, so a side height of 100 and a side thickness
// limit of 16 can only come from the defaults of the kind.
TEST_F(BoxesImporterTest, ImportedTypesCarryTheKindsDefaults)
{
  auto lib = Import(Library("Kandrivel 70", {Record(true, 0, "С").Bytes() + TrailingBytes({}),
                                             Record(true, 1, "Я").Bytes() + TrailingBytes({})}));
  auto& y = dynamic_cast<TBoxParamsSys&>(lib->Items(0));
  EXPECT_EQ(y.SideHeight, 100);
  EXPECT_EQ(y.Name, "С");
  auto& s = dynamic_cast<TBoxParamsStandart&>(lib->Items(1));
  EXPECT_EQ(s.MaxSideThickness, 16);
  EXPECT_EQ(s.BoxWidthList().Count(), 0);
}

// A file that ends too early raises EReadError, unlike an unsupported header, which returns false.
// The error names the file, and the file on disk keeps its bytes.
TEST_F(BoxesImporterTest, ACutShortLibraryFailsUnchangedAndIsLeftAsItIs)
{
  TTrailing t;
  t.Rails = {{{500, 32}, "М", "", "", "", {}}};
  const std::string whole =
      Library("Kandrivel 70", {Record(true, 1, "А").Bytes() + TrailingBytes(t), Record(true, 0, "Б").Bytes() + TrailingBytes(t)});
  TLegacyBytes huge;
  // Announces 1000 records and ends there, so the very first read of a record runs out of data.
  huge.Str("Kandrivel 70", 12).Int(1000);
  TLegacyBytes rails;
  rails.Str("Kandrivel 70", 12).Int(1).Append(Record(true, 1, "В").Bytes());
  for (int i = 0; i < 4; ++i)
    rails.Append(FastenerBytes({}));
  // Two empty hole lists, then a rail count of 1073741824 with no rail behind it. The expected
  // result is the same read error, not an attempt to allocate that many rails.
  rails.Int(0).Int(0).Int(0x40000000);
  const std::string cases[] = {whole.substr(0, whole.size() - 1), whole.substr(0, whole.size() / 2 + 300), huge.Bytes(),
                               rails.Bytes()};
  for (const std::string& bytes : cases) {
    const std::string file = Write("cut.bb", bytes);
    TBoxesLibrary lib;
    // Caught by hand because the message is checked as well. Any other exception, such as one from
    // a failed allocation, passes this handler and fails the test.
    try {
      lib.LoadFromFile(file);
      ADD_FAILURE() << "no error at " << bytes.size();
    } catch (const EReadError& E) {
      EXPECT_NE(std::string(E.what()).find("cut.bb"), std::string::npos) << E.what();
    }
    EXPECT_FALSE(lib.IsChanged);
    EXPECT_EQ(ReadBytes(file), bytes);
  }
}

// A stored path that exists is kept. Otherwise only the part after the last slash or backslash is
// looked up in BoxesImages, so C:\Mavor\Pictures\box.jpg finds box.jpg there. A missing picture, a
// name with a bar, a path ending in a backslash and ".." all give an empty string.
TEST_F(BoxesImporterTest, PicturesAreFoundBesideTheProgramByFileNameOnly)
{
  const std::string program = File("program/");
  std::filesystem::create_directories(program + "BoxesImages");
  WriteBytes(program + "BoxesImages/box.jpg", "jpg");
  WriteBytes(File("here.jpg"), "jpg");
  // The program folder is global to the process, so it is cleared again at the end for the tests
  // that run later.
  SetProgramFolder(program);
  struct TCase {
    std::string Stored, Expected;
  } cases[] = {
      {File("here.jpg"), File("here.jpg")},
      {"C:\\Mavor\\Pictures\\box.jpg", program + "BoxesImages/box.jpg"},
      {"/elsewhere/box.jpg", program + "BoxesImages/box.jpg"},
      {"C:\\Mavor\\Pictures\\none.jpg", ""},
      {"C:\\Mavor\\bo|x.jpg", ""},
      {"C:\\Mavor\\", ""},
      {"..", ""},
  };
  for (const TCase& c : cases) {
    TLegacyBytes r = Record(true, 1, "К");
    r.PutStr(256, c.Stored);
    auto lib = Import(Library("Kandrivel 70", {r.Bytes() + TrailingBytes({})}));
    EXPECT_EQ(lib->Items(0).PictureFile, c.Expected) << c.Stored;
  }
  SetProgramFolder("");
}

// --- box setup files --------------------------------------------------------------------

namespace {

// The parameter block of a setup file, filled with distinct values where possible so that a field
// read from a neighbouring offset shows. Test expectations further down repeat these numbers.
TLegacyBytes ParamBox()
{
  TLegacyBytes p;
  p.Zeros(TBoxesImporter::ParamBoxSize);
  p.PutByte(0, 0).PutDbl(1, 2).PutDbl(9, 3).PutDbl(17, 4).PutDbl(25, 5);
  p.PutByte(362, 1).PutByte(363, 1).PutDbl(364, 32).PutDbl(372, 40).PutByte(380, 1);
  p.PutByte(390, 1).PutDbl(391, 150).PutDbl(399, 20).PutDbl(407, 0.5).PutByte(415, 1).PutByte(416, 1);
  p.PutByte(425, 1);
  for (int i = 0; i < 5; ++i)
    p.PutDbl(426 + 8 * static_cast<size_t>(i), i + 1);
  p.PutByte(466, 4);
  // Twelve facade heights, 100 to 111. They take 96 bytes from 467 and end at 563, where the first
  // material begins.
  for (int i = 0; i < 12; ++i)
    p.PutDbl(467 + 8 * static_cast<size_t>(i), 100 + i);
  // A material takes 524 bytes: name, code at +256 and thickness at +512. Twelve of them from 2135
  // reach exactly 8423, where the plastics start, and those reach 14711.
  auto mat = [&p](size_t Off, const std::string& Name, const std::string& Code, double T) {
    p.PutStr(Off, Name).PutStr(Off + 256, Code).PutDbl(Off + 512, T);
  };
  mat(563, "Бок", "B1", 16);
  mat(1087, "Погонаж", "", 1);
  mat(1611, "ДВП", "", 4);
  for (int i = 0; i < 12; ++i) {
    // The thickness grows with the index, so facade 12 is 18 + 11 = 29 thick and a shifted list
    // would be noticed.
    mat(2135 + 524 * static_cast<size_t>(i), "Фасад " + std::to_string(i + 1), "", 18 + i);
    mat(8423 + 524 * static_cast<size_t>(i), "Пластик", "", 0.5);
  }
  p.PutByte(14711, 1).PutByte(14712, 0).PutByte(14713, 1).PutByte(14714, 2).PutByte(14716, 1);
  const char* names[] = {"Фасад", "Фальш", "Дно", "Зад", "Левый", "Правый"};
  // Six names in slots of 81 bytes: 14717 + 6 * 81 = 15203, the offset of the flags that follow.
  for (int i = 0; i < 6; ++i)
    p.PutStr(14717 + 81 * static_cast<size_t>(i), names[i], 80);
  p.PutByte(15203, 1).PutByte(15204, 1).PutByte(15206, 1);
  return p;
}

// Order matters here: magic, a number, the value that must be 0 for the file to be accepted, a
// text, the parameter block, eight fasteners with the handle first, a block of zeros and at last
// the drawer.
std::string SetupFile(const std::string& Magic, int32_t At260, const std::string& BoxBytes, const TFast& Handle = {})
{
  TLegacyBytes b;
  b.Str(Magic).Int(0x12345678).Int(At260).Str("пропущено").Append(ParamBox().Bytes());
  // Only version 8.0 has 35 more bytes between the parameter block and the handle; reading them in
  // a 7.0 file, or missing them here, would misplace the fasteners and the drawer.
  if (Magic == "mavor_box_8.0")
    b.Zeros(35);
  b.Append(FastenerBytes(Handle));
  for (int i = 0; i < 7; ++i)
    b.Append(FastenerBytes({}));
  b.Zeros(6 * 821);
  b.Append(BoxBytes);
  return b.Bytes();
}

// The setup as saved text, so that one string comparison covers every field that SaveTo writes.
std::string SetupState(TBoxesSetupParams& P)
{
  TXBSDoc doc;
  P.SaveTo(&doc);
  return doc.GetDataString();
}

} // namespace

TEST_F(BoxesImporterTest, SetupFilesOfBothVersionsConvertIntoTheSetupAndOneDrawerType)
{
  for (const char* magic : {"mavor_box_7.0", "mavor_box_8.0"}) {
    for (bool sys : {false, true}) {
      SCOPED_TRACE(std::string(magic) + (sys ? " sys" : " standard"));
      TLegacyBytes box;
      // The drawer in a setup file has the library header but no record count: exactly one record
      // with its tail follows.
      box.Str("Kandrivel 70", 12).Append(Record(true, sys ? 0 : 1, "Тип").Bytes()).Append(TrailingBytes({}));
      const std::string file = Write("setup.box", SetupFile(magic, 0, box.Bytes()));
      TBoxesSetupParams p;
      p.SetDefaultsWithRecords();
      std::unique_ptr<TBoxParamsCustom> type;
      TBoxesImporter importer;
      ASSERT_TRUE(importer.LoadParamsFromFile(file, p, type)) << importer.LastError();
      ASSERT_TRUE(type);
      EXPECT_EQ(type->Name, "Тип");
      EXPECT_EQ(dynamic_cast<TBoxParamsSys*>(type.get()) != nullptr, sys);

      EXPECT_EQ(p.Facade().SetupType, bfstInsertFacade);
      EXPECT_EQ(p.Facade().InsSide, 2);
      EXPECT_EQ(p.Facade().InsBack, 3);
      EXPECT_EQ(p.Facade().AddLeft, 4);
      EXPECT_EQ(p.Facade().AddRight, 5);
      EXPECT_EQ(p.Handles().HandleCount, bhcOne);
      EXPECT_TRUE(p.Handles().SizesCenter);
      EXPECT_EQ(p.Handles().PosX, 32);
      EXPECT_EQ(p.Handles().PosY, 40);
      EXPECT_TRUE(p.Handles().VertSymmetry);
      EXPECT_FALSE(p.Box().SizeTop);
      EXPECT_EQ(p.Box().Height, 150);
      EXPECT_EQ(p.Box().SizeTopValue, 20);
      EXPECT_EQ(p.CalcAccuracy, 0.5);
      EXPECT_TRUE(p.Facade().TopFacadeUnderCover);
      EXPECT_TRUE(p.Facade().AllFacadeEqualsHeight);
      EXPECT_TRUE(p.Box().MiddleFacade);
      EXPECT_EQ(p.Box().OffsetsAddOnFacade().Z3, 3);
      EXPECT_EQ(p.Box().OffsetsInsertFacade().Z5, 5);
      EXPECT_EQ(p.BoxCount, 4);
      ASSERT_EQ(p.Facade().FacadeHeights().HeightsCount(), 12);
      EXPECT_EQ(p.Facade().FacadeHeights().Heights[11], 111);
      EXPECT_EQ(p.Materials().PanelSide().MaterialName, "Бок\rB1");
      EXPECT_EQ(p.Materials().PanelSide().Thickness, 16);
      EXPECT_EQ(p.Materials().PanelBottom().MaterialName, "ДВП");
      TBoxMaterialFacadeList& list = p.Materials().PanelsFacade().MatList();
      ASSERT_EQ(list.ItemsCount(), 12);
      EXPECT_EQ(list.Item(11).MaterialName, "Фасад 12");
      EXPECT_EQ(list.Item(11).Thickness, 29);
      EXPECT_EQ(list.Item(0).Plastic().MaterialName, "Пластик");
      EXPECT_EQ(list.Item(0).Plastic().Thickness, 0.5);
      EXPECT_TRUE(p.Materials().FacadesEqualsMaterials);
      EXPECT_FALSE(p.Materials().FacadesEqualsPlastics);
      EXPECT_TRUE(p.Materials().FacadeAddPlastic);
      EXPECT_EQ(p.Materials().PanelButtType, bpbtNone);
      EXPECT_TRUE(p.Materials().FacadesEqualsButts);
      // The part names go to the set that fits the kind of the imported drawer; the other set must
      // keep its own. The cast gives both branches of the conditional a common type.
      TBoxPanelsNamesCustom& names = sys ? static_cast<TBoxPanelsNamesCustom&>(p.NamesSys()) : p.NamesStand();
      TBoxPanelsNamesCustom& other = sys ? static_cast<TBoxPanelsNamesCustom&>(p.NamesStand()) : p.NamesSys();
      EXPECT_EQ(names.PanelFacade, "Фасад");
      EXPECT_EQ(names.PanelFront, "Фальш");
      EXPECT_EQ(names.PanelBottom, "Дно");
      EXPECT_EQ(names.PanelBack, "Зад");
      EXPECT_EQ(names.PanelLeft, "Левый");
      EXPECT_EQ(names.PanelRight, "Правый");
      EXPECT_NE(other.PanelLeft, "Левый");
      EXPECT_EQ(p.WriteBoxesToBlock, btBlocks);
      EXPECT_TRUE(p.CalcSystem32);
      EXPECT_FALSE(p.Materials().TextureHorizOrient);
    }
  }
}

// An unknown drawer header does not fail the load: the parameters are taken over, the type pointer
// stays null, and with no kind to go by the names go to the standard set.
TEST_F(BoxesImporterTest, ASetupFileWithoutAValidDrawerTypeKeepsTheTypeAndNamesTheStandardParts)
{
  TLegacyBytes box;
  box.Str("Kandrivel 99", 12);
  const std::string file = Write("setup.box", SetupFile("mavor_box_7.0", 0, box.Bytes()));
  TBoxesSetupParams p;
  p.SetDefaultsWithRecords();
  std::unique_ptr<TBoxParamsCustom> type;
  TBoxesImporter importer;
  ASSERT_TRUE(importer.LoadParamsFromFile(file, p, type));
  EXPECT_EQ(type, nullptr);
  EXPECT_EQ(p.NamesStand().PanelLeft, "Левый");
}

TEST_F(BoxesImporterTest, ARefusedOrCutShortSetupFileLeavesTheSetupUntouched)
{
  TLegacyBytes box;
  box.Str("Kandrivel 70", 12).Append(Record(true, 1, "Тип").Bytes()).Append(TrailingBytes({}));
  const std::string good = SetupFile("mavor_box_8.0", 0, box.Bytes());
  // Three refusals: the value after the first number is 1, the magic is unknown, and that value is
  // -1. Each returns false with the file name in the error.
  const std::string cases[] = {SetupFile("mavor_box_8.0", 1, box.Bytes()), SetupFile("mavor_box_9.0", 0, box.Bytes()),
                               SetupFile("mavor_box_7.0", -1, box.Bytes())};
  for (const std::string& bytes : cases) {
    TBoxesSetupParams p;
    p.SetDefaultsWithRecords();
    const std::string before = SetupState(p);
    std::unique_ptr<TBoxParamsCustom> type;
    TBoxesImporter importer;
    EXPECT_FALSE(importer.LoadParamsFromFile(Write("refused.box", bytes), p, type));
    EXPECT_NE(importer.LastError().find("refused.box"), std::string::npos);
    EXPECT_EQ(SetupState(p), before);
    EXPECT_EQ(type, nullptr);
  }
  // The last cut removes only the final byte of the drawer's tail. The setup must still be
  // unchanged, so nothing may be stored in it until the whole file has been read.
  for (size_t cut : {size_t(100), size_t(20000), good.size() - 1}) {
    TBoxesSetupParams p;
    p.SetDefaultsWithRecords();
    const std::string before = SetupState(p);
    std::unique_ptr<TBoxParamsCustom> type;
    TBoxesImporter importer;
    EXPECT_THROW(importer.LoadParamsFromFile(Write("cut.box", good.substr(0, cut)), p, type), EReadError) << cut;
    EXPECT_EQ(SetupState(p), before);
    EXPECT_EQ(type, nullptr);
  }
}

TEST_F(BoxesImporterTest, TheHandleGoesThroughTheConverter)
{
  TRecordingConverter rec;
  TLegacyBytes box;
  box.Str("Kandrivel 40", 12).Append(Record(false, 1, "Тип").Bytes()).Append(TrailingBytes({}));
  const std::string file = Write("setup.box", SetupFile("mavor_box_7.0", 0, box.Bytes(), {14, {1, 2, 3}, -1, "Ручка"}));
  TBoxesSetupParams p;
  p.SetDefaultsWithRecords();
  // Set beforehand so that the null check below means something: the converter returns nothing for
  // type 14, and that result must replace the screw instead of leaving it.
  p.Handles().SetFastener(std::make_unique<TScrewFastener>());
  std::unique_ptr<TBoxParamsCustom> type;
  TBoxesImporter importer(rec.Converter());
  ASSERT_TRUE(importer.LoadParamsFromFile(file, p, type));
  // Eight entries come from the setup file itself, the handle first; the drawer's own fasteners
  // may add more.
  ASSERT_GE(rec.Seen->size(), 8u);
  EXPECT_EQ((*rec.Seen)[0].Name, "Ручка");
  EXPECT_EQ(p.Handles().Fastener(), nullptr);
  ASSERT_TRUE(type);
  // The drawer here is a version 40 record, so its bottom offset is the default top offset 18 of
  // Record.
  EXPECT_EQ(type->OffsetBottomFast, 18);
}
