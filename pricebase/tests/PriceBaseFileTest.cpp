/*
 * Pins the binary layout of a saved price base and how LoadFile deals with good, old, odd and
 * damaged bytes. The helpers write expected bytes field by field into a TBytes, independently of
 * the classes under test, and the fixture's Saved and Load pass such bytes through a memory
 * stream. A file is a count of top groups followed by the groups. A group holds its name, three
 * counts and nested blocks, and a block opens with a kind: 1 for a group, 2 for a material, 3 for
 * an operation. Reading adds to the base as it goes, so a load that raises leaves behind what it
 * had already made.
 */
#include "pricebase/PriceBase.h"

#include "persistence/Stream.h"
#include "pricebase/tests/TestBytes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using LegacyPrice::TZna;

// Filled by position in braces, so the order of the members matters; fields left out at the end
// take the defaults here, such as a Kf of 1.
struct TMatFields {
  std::string imj, kod, kodG, EdIz, FF;
  double Cena = 0, Kol = 0, KolHand = 0, Kf = 1;
};

struct TOpFields {
  std::string imjM, imj, kod, kodG, EdIz, FF;
  double Cena = 0, Kol = 0, KolHand = 0;
  int32_t ParamPanel = -1;
};

// W is the longest text the name and code can hold, and their width in the file is W plus a length
// byte. With 255 the record takes 256 + 256 + 11 + 11 + 256 + 32 = 822 bytes; with 40, the old
// layout, it takes 41 + 41 + 11 + 11 + 256 + 32 = 392. FF keeps its full width in both.
TBytes& MatRec(TBytes& B, const TMatFields& F, int W = 255)
{
  return B.Str(F.imj, W).Str(F.kod, W).S10(F.kodG).S10(F.EdIz).SS(F.FF).F64(F.Cena).F64(F.Kol).F64(F.KolHand).F64(
      F.Kf);
}

// Here W governs three strings. The sizes are 3 * 256 + 22 + 256 + 24 + 4 = 1074 bytes with 255,
// and 3 * 41 + 22 + 256 + 24 + 4 = 429 with 40.
TBytes& OpRec(TBytes& B, const TOpFields& F, int W = 255)
{
  return B.Str(F.imjM, W)
      .Str(F.imj, W)
      .Str(F.kod, W)
      .S10(F.kodG)
      .S10(F.EdIz)
      .SS(F.FF)
      .F64(F.Cena)
      .F64(F.Kol)
      .F64(F.KolHand)
      .I32(F.ParamPanel);
}

// The four parameters a new material record is made with.
TBytes& DefaultParams(TBytes& B)
{
  // The count comes first, then for each parameter a kind, a number and a text. Both values are
  // stored whatever the kind, so an entry has a fixed 4 + 8 + 41 = 53 bytes and the whole list
  // takes 4 + 4 * 53 = 216.
  B.I32(4);
  B.I32(1).F64(0).S40("");
  B.I32(2).F64(0).S40("");
  B.I32(1).F64(0).S40("");
  return B.I32(1).F64(0).S40("");
}

// A material block without lists.
TBytes& MatBlock(TBytes& B, const TMatFields& F, int W = 255)
{
  // The kind of a material. The two zeros after the record are the counts of its accompanying
  // materials and operations, and the parameters follow them.
  B.I32(2);
  MatRec(B, F, W).I32(0).I32(0);
  return DefaultParams(B);
}

// The three zeros count accompanying materials, accompanying operations and elements, in that
// order. The block takes 4 + 256 + 12 = 272 bytes, the least a top group can need.
TBytes& EmptyGroup(TBytes& B, const std::string& Name)
{
  return B.I32(1).SS(Name).I32(0).I32(0).I32(0);
}

class PriceBaseFileTest : public ::testing::Test {
protected:
  TPriceBaseContext FContext;
  TBaza FBase{1, FContext};

  std::string Saved() const
  {
    TMemoryStream m;
    TMvrStreamWrapper s(&m);
    FBase.SaveFile(s);
    return m.AsByteString();
  }
  void Load(const std::string& Bytes)
  {
    TMemoryStream m(Bytes);
    TMvrStreamWrapper s(&m);
    FBase.LoadFile(s);
  }
  TGruppa& Top(const std::string& Name)
  {
    EXPECT_TRUE(FBase.AddNewGruppa(Name));
    return FBase.Items(FBase.Count() - 1);
  }
  // Hands ownership to the caller, who moves the record into a group or an accompanying list.
  static std::unique_ptr<TZapisMaterial> Mat(TPriceBaseContext& C, const TMatFields& F)
  {
    auto m = std::make_unique<TZapisMaterial>(C);
    m->imj = F.imj;
    m->kod = F.kod;
    m->kodG = F.kodG;
    m->EdIz = F.EdIz;
    m->FF = F.FF;
    m->Cena = F.Cena;
    m->Kol = F.Kol;
    m->KolHand = F.KolHand;
    m->Kf = F.Kf;
    return m;
  }
};

TEST_F(PriceBaseFileTest, AnEmptyTopGroupIs276Bytes)
{
  Top("Плиты");
  TBytes want;
  want.I32(1);
  EmptyGroup(want, "Плиты");
  ASSERT_EQ(276u, want.Size());
  EXPECT_EQ(want.Data, Saved());

  TPriceBaseContext c;
  c.CountGrupp = 7; // numbers continue from the counter
  // The file does not say what kind of base it came from: a base made with 2 reads the bytes saved
  // by one made with 1.
  TBaza back(2, c);
  // Set once more after the base is built, so that the load starts from 7 whatever construction
  // does to the counter; the group read next then gets 8.
  c.CountGrupp = 7;
  TMemoryStream m(want.Data);
  TMvrStreamWrapper s(&m);
  back.LoadFile(s);
  ASSERT_EQ(1, back.Count());
  EXPECT_EQ("Плиты", back.Items(0).imj);
  EXPECT_EQ(8, back.Items(0).kodG);
  EXPECT_EQ(0, back.Items(0).Structur.Count());
}

TEST_F(PriceBaseFileTest, RecordsHaveTheirFixedLayouts)
{
  const TMatFields mf{"ЛДСП", "K-1", "G1", "кв.м", "M1*2", 12.5, 2, 0.5, 1.1};
  TZapisMaterial m(FContext);
  m.FromRecord(TZapisMaterialRec{mf.imj, mf.kod, mf.kodG, mf.EdIz, mf.FF, mf.Cena, mf.Kol, mf.KolHand, mf.Kf});
  const TOpFields of{"Плиты", "Распил", "O-7", "G2", "м.п.", "O0/3", 4, 3, 1, 5};
  TZapisOperacij o(FContext);
  o.FromRecord(TZapisOperacijRec{of.imjM, of.imj, of.kod, of.kodG, of.EdIz, of.FF, of.Cena, of.Kol, of.KolHand,
                                of.ParamPanel});
  // Save writes the record under test, Want is the image built by hand, and Bytes is its size as a
  // plain number.
  struct TCase {
    std::function<void(TMvrStreamWrapper&)> Save;
    std::string Want;
    size_t Bytes;
  };
  TBytes m61, m60, o61, o60;
  MatRec(m61, mf);
  MatRec(m60, mf, 40);
  OpRec(o61, of);
  OpRec(o60, of, 40);
  const TCase cases[] = {
      {[&](TMvrStreamWrapper& s) { m.ToRecord().SaveTo(s); }, m61.Data, 822},
      {[&](TMvrStreamWrapper& s) { m.ToRecord().SaveTo(s, 60); }, m60.Data, 392},
      {[&](TMvrStreamWrapper& s) { o.ToRecord().SaveTo(s); }, o61.Data, 1074},
      {[&](TMvrStreamWrapper& s) { o.ToRecord().SaveTo(s, 60); }, o60.Data, 429},
  };
  for (const TCase& c : cases) {
    TMemoryStream ms;
    TMvrStreamWrapper s(&ms);
    c.Save(s);
    // Checks the hand-built image against the plain number first, so a slip in MatRec or OpRec
    // shows up apart from a slip in SaveTo.
    EXPECT_EQ(c.Bytes, c.Want.size());
    EXPECT_EQ(c.Want, ms.AsByteString());
  }
  // And back.
  TMemoryStream ms(o60.Data);
  TMvrStreamWrapper s(&ms);
  TZapisOperacijRec r;
  // The record carries no version of its own, so the caller has to name the layout. Reaching the
  // end of the stream below shows that exactly the 429 bytes were taken.
  r.LoadFrom(s, 60);
  EXPECT_EQ("Плиты", r.imjM);
  EXPECT_EQ("O0/3", r.FF);
  EXPECT_EQ(5, r.ParamPanel);
  EXPECT_TRUE(s.Eof());
}

TEST_F(PriceBaseFileTest, AMaterialBlockWithoutListsIs1050Bytes)
{
  const TMatFields f{"ЛДСП 16", "00012", "G1", "кв.м", "", 100, 1, 0, 1};
  TGruppa& g = Top("Плиты");
  g.AddZapis(Mat(FContext, f));
  TBytes want;
  want.I32(1).I32(1).SS("Плиты").I32(0).I32(0).I32(1);
  const size_t before = want.Size();
  MatBlock(want, f);
  // The block is 4 for the kind, 822 for the record, 4 + 4 for the two empty lists and 216 for the
  // parameters.
  EXPECT_EQ(1050u, want.Size() - before);
  EXPECT_EQ(want.Data, Saved());
}

TEST_F(PriceBaseFileTest, ListsAndParametersTravelAndNamesAreCut)
{
  TGruppa& g = Top("G");
  auto acc = Mat(FContext, {"Кромка", "", "", "м.п.", "", 2, 1});
  g.SoputM.Add(std::move(acc));
  auto gop = std::make_unique<TZapisOperacij>(FContext);
  gop->imj = "Упаковка";
  gop->ParamPanel = 29;
  g.SoputO.Add(std::move(gop));
  const std::string longName(300, 'x');
  auto m = Mat(FContext, {longName, "", "", "шт", "", 3, 1});
  m->ParamM.SetZna(0, 16.0);
  m->ParamM.SetZna(1, std::string("белый"));
  m->SoputM.Add(Mat(FContext, {" Клей ", "", "", "кг", "", 1, 0.2}));
  auto op = std::make_unique<TZapisOperacij>(FContext);
  op->imj = "Сверление";
  op->imjM = "G";
  op->Cena = 0.5;
  op->SoputM.Add(Mat(FContext, {" Шуруп ", "", "", "шт", "", 0.1, 4}));
  g.AddZapis(std::move(op));
  // Added after the operation, and records keep their order, so after loading the operation is
  // element 0 and the material element 1.
  g.AddZapis(std::move(m));
  const std::string bytes = Saved();

  TPriceBaseContext c;
  TBaza back(1, c);
  TMemoryStream ms(bytes);
  TMvrStreamWrapper s(&ms);
  back.LoadFile(s);
  // A field read too wide or too narrow would shift what follows it, so stopping exactly at the
  // end is a check on the whole layout.
  EXPECT_TRUE(s.Eof());
  ASSERT_EQ(1, back.Count());
  const TGruppa& b = back.Items(0);
  ASSERT_EQ(1, b.SoputM.Count());
  EXPECT_EQ("Кромка", b.SoputM.Items(0).imj);
  ASSERT_EQ(1, b.SoputO.Count());
  EXPECT_EQ(29, b.SoputO.Items(0).ParamPanel);
  ASSERT_EQ(2, b.Structur.Count());
  const auto& o = static_cast<const TZapisOperacij&>(b.Structur.Items(0));
  EXPECT_EQ(0.5, o.Cena);
  ASSERT_EQ(1, o.SoputM.Count());
  EXPECT_EQ("Шуруп", o.SoputM.Items(0).imj); // the current layout trims these
  const auto& r = static_cast<const TZapisMaterial&>(b.Structur.Items(1));
  // The name of 300 characters loses what does not fit in the 255 of its field, and saving it
  // raises no error.
  EXPECT_EQ(std::string(255, 'x'), r.imj);
  EXPECT_EQ(TZna(16.0), r.ParamM.GetZna(0));
  EXPECT_EQ(TZna(std::string("белый")), r.ParamM.GetZna(1));
  ASSERT_EQ(1, r.SoputM.Count());
  EXPECT_EQ(" Клей ", r.SoputM.Items(0).imj); // kept as read
  EXPECT_DOUBLE_EQ(0.2, r.SoputM.Items(0).Kol);

  // The old layout holds 40 characters of a name.
  TZapisMaterial x(FContext);
  x.imj = longName;
  TMemoryStream m60;
  TMvrStreamWrapper w60(&m60);
  x.ToRecord().SaveTo(w60, 60);
  w60.Seek(0);
  TZapisMaterialRec r60;
  r60.LoadFrom(w60, 60);
  EXPECT_EQ(std::string(40, 'x'), r60.imj);
}

TEST_F(PriceBaseFileTest, SubgroupsComeFirstInReverseAndRecordsKeepTheirOrder)
{
  TBytes b;
  b.I32(1).I32(1).SS("T").I32(0).I32(0).I32(4);
  EmptyGroup(b, "A");
  MatBlock(b, {"R1", "", "", "шт", "", 1, 0});
  EmptyGroup(b, "B");
  MatBlock(b, {"R2", "", "", "шт", "", 2, 0});
  Load(b.Data);
  ASSERT_EQ(1, FBase.Count());
  const TGruppa& t = FBase.Items(0);
  ASSERT_EQ(4, t.Structur.Count());
  // A subgroup goes in at the front and a record at the end. Reading A, R1, B, R2 therefore gives
  // [A], [A, R1], [B, A, R1] and [B, A, R1, R2].
  const char* order[] = {"B", "A", "R1", "R2"};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(order[i], t.Structur.Items(i).imj) << i;
  EXPECT_EQ("T/B", static_cast<const TGruppa&>(t.Structur.Items(0)).fullimj);
  // Numbers follow the order of reading: T, A, B.
  EXPECT_EQ(1, t.kodG);
  EXPECT_EQ(2, static_cast<const TGruppa&>(t.Structur.Items(1)).kodG);
  EXPECT_EQ(3, static_cast<const TGruppa&>(t.Structur.Items(0)).kodG);
  EXPECT_EQ(2, FContext.CountZapisMat);
}

TEST_F(PriceBaseFileTest, TwoStoredParametersUpdateTheFirstTwoOfFour)
{
  TBytes b;
  b.I32(1).I32(1).SS("T").I32(0).I32(0).I32(1).I32(2);
  MatRec(b, {"  Плита  ", "", "", "шт", "", 1, 0}).I32(0).I32(0);
  // The kind picks the value to use: 1 takes the number 18 and passes over the text, 2 takes the
  // text and passes over 99.
  b.I32(2).I32(1).F64(18).S40("ignored").I32(2).F64(99).S40("дуб");
  Load(b.Data);
  const auto& m = static_cast<const TZapisMaterial&>(FBase.Items(0).Structur.Items(0));
  EXPECT_EQ("Плита", m.imj);
  // A short stored list does not shrink the record's own: entries 2 and 3 keep the values they
  // were made with.
  ASSERT_EQ(4, m.ParamM.Count());
  EXPECT_EQ(TZna(18.0), m.ParamM.GetZna(0));
  EXPECT_EQ(TZna(std::string("дуб")), m.ParamM.GetZna(1));
  EXPECT_EQ(TZna(0.0), m.ParamM.GetZna(2));
  EXPECT_EQ(TZna(0.0), m.ParamM.GetZna(3));
}

TEST_F(PriceBaseFileTest, AnOldBaseReadsInTheOldLayout)
{
  TBytes b;
  b.I32(1).I32(1).SS("Старая").I32(0).I32(1);
  // b.I32(3) runs as the argument, so the kind of the group's accompanying operation lands before
  // its record. The two zeros after the record are that operation's own empty lists.
  OpRec(b.I32(3), {"Старая", "Упаковка", "U1", "", "шт", "", 5, 1, 0, -1}, 40).I32(0).I32(0);
  // Three elements follow, and the 2 is the kind of the first, a material.
  b.I32(3).I32(2);
  MatRec(b, {"ДСП", "D", "", "кв.м", "", 90, 2, 0, 1}, 40).I32(1);
  MatRec(b, {" Кромка ", "", "", "м.п.", "", 3, 1, 0, 1}, 40).I32(0);
  DefaultParams(b);
  b.I32(3);
  OpRec(b, {"", "Распил", "", "", "м.п.", "", 4, 1, 0, 1}, 40).I32(1);
  MatRec(b, {" Пыль ", "", "", "кг", "", 0, 0, 0, 1}, 40).I32(0);
  // Counted as the third element but making no record: the load goes on to the end without an
  // error, and the group ends up with two elements.
  b.I32(7); // a kind of nothing
  // Told by the unit's record version, or by the caller.
  FContext.VersionZapis = 60;
  TMemoryStream ms(b.Data);
  TMvrStreamWrapper s(&ms);
  FBase.LoadFile(s);
  EXPECT_TRUE(s.Eof());
  TPriceBaseContext c61;
  // This context is left at its own record version, so the 60 handed to LoadFile has to decide the
  // layout.
  TBaza told(1, c61);
  TMemoryStream ms2(b.Data);
  TMvrStreamWrapper s2(&ms2);
  told.LoadFile(s2, 60);
  EXPECT_TRUE(s2.Eof());
  EXPECT_EQ("ДСП", told.Items(0).Structur.Items(0).imj);
  const TGruppa& g = FBase.Items(0);
  ASSERT_EQ(1, g.SoputO.Count());
  EXPECT_EQ("Упаковка", g.SoputO.Items(0).imj);
  ASSERT_EQ(2, g.Structur.Count());
  const auto& m = static_cast<const TZapisMaterial&>(g.Structur.Items(0));
  EXPECT_EQ("ДСП", m.imj);
  EXPECT_EQ(90, m.Cena);
  EXPECT_EQ(" Кромка ", m.SoputM.Items(0).imj);
  const auto& o = static_cast<const TZapisOperacij&>(g.Structur.Items(1));
  EXPECT_EQ(1, o.ParamPanel);
  EXPECT_EQ(" Пыль ", o.SoputM.Items(0).imj); // the old layout keeps these as read
}

TEST_F(PriceBaseFileTest, ARepeatedTopGroupReadsIntoTheGroupOfItsName)
{
  TBytes b;
  b.I32(3);
  b.I32(1).SS("A").I32(0).I32(0).I32(1);
  MatBlock(b, {"m1", "", "", "шт", "", 1, 0});
  b.I32(1).SS("B").I32(0).I32(0).I32(1);
  MatBlock(b, {"m3", "", "", "шт", "", 1, 0});
  b.I32(1).SS("A").I32(0).I32(0).I32(1);
  MatBlock(b, {"m2", "", "", "шт", "", 1, 0});
  Load(b.Data);
  // Three blocks make two groups. The second A adds m2 behind m1 in the group already there, and B
  // keeps its place after A.
  ASSERT_EQ(2, FBase.Count());
  ASSERT_EQ(2, FBase.Items(0).Structur.Count());
  EXPECT_EQ("m1", FBase.Items(0).Structur.Items(0).imj);
  EXPECT_EQ("m2", FBase.Items(0).Structur.Items(1).imj);
  ASSERT_EQ(1, FBase.Items(1).Structur.Count());
  EXPECT_EQ("m3", FBase.Items(1).Structur.Items(0).imj);
}

// Each case gives a count that the remaining bytes cannot satisfy. The load has to raise before it
// adds entries for that count, while a top group whose name was already read stays in the base.
TEST_F(PriceBaseFileTest, CountsBeyondTheBytesLeftRaiseBeforeAnythingIsMade)
{
  struct TCase {
    const char* Name;
    TBytes Bytes;
    int Groups; // top groups that stay
  };
  std::vector<TCase> cases;
  {
    TBytes b;
    // Fails before the first group is made, although that one group is present in full, so no
    // group stays.
    b.I32(0x7FFFFFFF);
    EmptyGroup(b, "A");
    cases.push_back({"top groups", b, 0});
  }
  {
    TBytes b;
    b.I32(1).I32(1).SS("A").I32(1000000).I32(0).I32(0);
    cases.push_back({"group materials", b, 1});
  }
  {
    TBytes b;
    b.I32(1).I32(1).SS("A").I32(0).I32(50000).I32(0);
    cases.push_back({"group operations", b, 1});
  }
  {
    TBytes b;
    // At four bytes for the kind of an element this count needs 2^32 bytes, a product that would
    // wrap to zero in 32-bit arithmetic and seem to fit.
    b.I32(1).I32(1).SS("A").I32(0).I32(0).I32(0x40000000).I32(7);
    cases.push_back({"elements", b, 1});
  }
  {
    TBytes b;
    b.I32(1).I32(1).SS("A").I32(0).I32(0).I32(1).I32(2);
    // The record itself is complete; it is the count behind it that cannot be met.
    MatRec(b, {"m", "", "", "", "", 0, 0}).I32(9999);
    cases.push_back({"accompanying materials", b, 1});
  }
  {
    TBytes b;
    b.I32(1).I32(1).SS("A").I32(0).I32(0).I32(1).I32(2);
    MatRec(b, {"m", "", "", "", "", 0, 0}).I32(0).I32(9999);
    cases.push_back({"accompanying operations", b, 1});
  }
  {
    TBytes b;
    b.I32(1).I32(1).SS("A").I32(0).I32(0).I32(1).I32(2);
    MatRec(b, {"m", "", "", "", "", 0, 0}).I32(0).I32(0).I32(100000);
    cases.push_back({"parameters", b, 1});
  }
  for (TCase& c : cases) {
    // A new context and base for each case keep groups and counters of one case out of the next.
    TPriceBaseContext ctx;
    TBaza base(1, ctx);
    TMemoryStream ms(c.Bytes.Data);
    TMvrStreamWrapper s(&ms);
    EXPECT_THROW(base.LoadFile(s), EReadError) << c.Name;
    EXPECT_EQ(c.Groups, base.Count()) << c.Name;
    if (base.Count() > 0) {
      EXPECT_EQ(0, base.Items(0).SoputM.Count()) << c.Name;
      EXPECT_EQ(0, base.Items(0).SoputO.Count()) << c.Name;
    }
  }
}

TEST_F(PriceBaseFileTest, GroupsNestedTooDeepAreAnError)
{
  TBytes b;
  b.I32(1).I32(1).SS("top").I32(0).I32(0).I32(1);
  // Each group announces one element, which is the next group, so the file is a single chain 300
  // levels deep below the top.
  for (int i = 0; i < 300; ++i)
    b.I32(1).SS("g" + std::to_string(i)).I32(0).I32(0).I32(1);
  b.I32(0);
  EXPECT_THROW(Load(b.Data), EPriceBaseError);
  ASSERT_EQ(1, FBase.Count()); // what was read stays
  int depth = 0;
  for (const TGruppa* g = &FBase.Items(0); g->Structur.Count() > 0; g = &static_cast<const TGruppa&>(g->Structur.Items(0)))
    ++depth;
  // The loop counts steps down the chain: 257 subgroups were made below the top one, and the
  // innermost is empty because reading stopped there.
  EXPECT_EQ(257, depth);
}

TEST_F(PriceBaseFileTest, FilesCutAtEveryBlockBoundaryKeepWhatWasRead)
{
  // A: one material with an accompanying material; B: a subgroup with an operation.
  TBytes b;
  // Sizes after each block: 4, 276, 1102, 1928, 2148, 2420 and 2692, the last being the whole
  // file. The checks below pick their cuts by index into this list.
  std::vector<size_t> bounds;
  b.I32(2);
  bounds.push_back(b.Size());
  b.I32(1).SS("A").I32(0).I32(0).I32(1);
  bounds.push_back(b.Size());
  b.I32(2);
  MatRec(b, {"m1", "", "", "шт", "", 1, 0});
  bounds.push_back(b.Size());
  b.I32(1);
  MatRec(b, {"acc", "", "", "шт", "", 1, 0});
  bounds.push_back(b.Size());
  b.I32(0);
  DefaultParams(b);
  bounds.push_back(b.Size());
  b.I32(1).SS("B").I32(0).I32(0).I32(1);
  bounds.push_back(b.Size());
  EmptyGroup(b, "C");
  bounds.push_back(b.Size());
  const size_t whole = b.Size();
  // Whole, the file reads to its end.
  Load(b.Data);
  ASSERT_EQ(2, FBase.Count());
  for (size_t cut : bounds) {
    TPriceBaseContext ctx;
    TBaza base(1, ctx);
    TMemoryStream ms(b.Data.substr(0, cut));
    TMvrStreamWrapper s(&ms);
    bool raised = false;
    try {
      base.LoadFile(s);
    } catch (const EReadError&) {
      raised = true;
    }
    if (cut == whole) {
      EXPECT_FALSE(raised);
      continue;
    }
    // From bounds[4] on, group A is complete, and the test accepts both an error and a quiet end
    // there; every shorter cut has to raise.
    EXPECT_TRUE(raised || cut >= bounds[4]) << cut;
    // The count of two top groups needs the bytes of two empty ones.
    if (cut < 4 + 2 * 272) {
      EXPECT_EQ(0, base.Count()) << cut;
    }
    // Everything made before the cut stays.
    if (cut >= bounds[2]) {
      ASSERT_GE(base.Count(), 1) << cut;
      EXPECT_EQ("A", base.Items(0).imj);
    }
    // At 2148 bytes the material is there with its parameters, so it must be in the group together
    // with its accompanying material.
    if (cut >= bounds[4]) {
      ASSERT_EQ(1, base.Items(0).Structur.Count()) << cut;
      EXPECT_EQ(1, static_cast<const TZapis&>(base.Items(0).Structur.Items(0)).SoputM.Count()) << cut;
    }
  }
  // Cut inside every record, too: never more than the whole file holds.
  for (size_t cut = 0; cut < whole; cut += 7) {
    TPriceBaseContext ctx;
    TBaza base(1, ctx);
    TMemoryStream ms(b.Data.substr(0, cut));
    TMvrStreamWrapper s(&ms);
    // An error is allowed but not required; an exception of another type gets out of the loop and
    // fails the test.
    try {
      base.LoadFile(s);
    } catch (const EReadError&) {
    }
    EXPECT_LE(base.Count(), 2);
  }
}

} // namespace
