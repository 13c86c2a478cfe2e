/*
 * Checks the sets of materials and operations against a small price base built in memory. A test
 * puts groups, records and their accompanying lists into BM and BO, enters items by name or code,
 * and then lets SetParam, SetSoputstwie or SoberiSmeta expand them through the lists of the record
 * and of its groups. Quantities come from the owner, from the part lists MasDlM and MasDlR or from
 * the order values, and all of these hang on the shared context C. Further tests cover totals by
 * code, the rebuilding of operations from header entries, and the two things that end an
 * expansion: a loop and a length limit.
 */
#include "pricebase/PriceBase.h"

#include <gtest/gtest.h>

namespace {

class PriceSetsTest : public ::testing::Test {
protected:
  // C is declared first because both bases are built on it; SetUp then points it back at them, so
  // that lookups by name can go from one base to the other.
  TPriceBaseContext C;
  TBaza BM{1, C};
  TBaza BO{2, C};

  void SetUp() override
  {
    C.BazaM = &BM;
    C.BazaO = &BO;
  }

  static TGruppa& Top(TBaza& B, const std::string& Name)
  {
    EXPECT_TRUE(B.AddNewGruppa(Name));
    // Relies on a new group being placed at the end of the base.
    return B.Items(B.Count() - 1);
  }
  TZapisMaterial& Mat(TGruppa& G, const std::string& Name, const std::string& KodG, const std::string& Ed, double Cena,
                      double Kf = 1, const std::string& Kod = "")
  {
    auto m = std::make_unique<TZapisMaterial>(C);
    m->imj = Name;
    m->kodG = KodG;
    m->EdIz = Ed;
    m->Cena = Cena;
    m->Kf = Kf;
    m->kod = Kod;
    return static_cast<TZapisMaterial&>(G.AddZapis(std::move(m)));
  }
  TZapisOperacij& Op(TGruppa& G, const std::string& Name, int32_t Param, double Cena)
  {
    auto o = std::make_unique<TZapisOperacij>(C);
    o->imj = Name;
    // The code is made from the name, so a test can tell a code taken from the base from one that
    // was typed in.
    o->kod = "K-" + Name;
    o->ParamPanel = Param;
    o->Cena = Cena;
    return static_cast<TZapisOperacij&>(G.AddZapis(std::move(o)));
  }
  // An accompanying entry of a list: name, quantity a unit, price.
  template <class L>
  static void Acc(L& List, const std::string& Name, double Kol, double Cena = 0)
  {
    using T = std::remove_reference_t<decltype(List.Items(0))>;
    // The entry gets the context of its list, and its type is taken from what Items returns, so
    // one helper serves both materials and operations.
    auto e = std::make_unique<T>(List.Context());
    e->imj = Name;
    e->Kol = Kol;
    e->Cena = Cena;
    List.Add(std::move(e));
  }

  // Materials: Плиты (with Кромка ×2 and Распил) / ЛДСП / ЛДСП16 (with Сверление);
  // Кромки / Кромка. Operations: Распил by the owner's quantity, Сверление by holes.
  void PanelBase()
  {
    TGruppa& plates = Top(BM, "Плиты");
    // The quantity here is per unit of the owner: an owner of 3 brings 6 of this material.
    Acc(plates.SoputM, "Кромка", 2);
    Acc(plates.SoputO, "Распил", 0, 5);
    TGruppa& ldsp = plates.AddGruppaInGruppa("ЛДСП");
    TZapisMaterial& m = Mat(ldsp, "ЛДСП16", "G1", "кв.м", 10, 1.5);
    Acc(m.SoputO, "Сверление", 0, 0.3);
    Mat(Top(BM, "Кромки"), "Кромка", "G2", "м.п.", 2, 1, "E-1");
    TGruppa& ops = Top(BO, "Ops");
    Op(ops, "Распил", -1, 5);
    Op(ops, "Сверление", 5, 0.3);
    // The holes of this material are spread over two part lists and three kinds, 4 + 2 + 1 = 7, so
    // an expected 7 proves that all of them were counted.
    C.MasDlM.AddPar(1, "ЛДСП16", 16, 0, 0, 0, 0, 0, 0, 0).CountOtwSk = 4;
    C.MasDlM.Items(0).CountOtwGl = 2;
    C.MasDlR.AddPar(1, "ЛДСП16", 16, 0, 0, 0, 0, 0, 0, 0).CountOtwTr = 1;
  }
};

TEST_F(PriceSetsTest, SumsByGroupCode)
{
  TKomplektMaterial km(C);
  TZapisMaterial& a = *km.AddInIzo(true, "A", "", 2);
  a.KolHand = 1;
  a.Kf = 1.5;
  a.Cena = 10;
  a.kodG = "G1";
  TZapisMaterial& b = *km.AddInIzo(true, "B", "", 4);
  b.Cena = 2;
  b.kodG = "G2";
  km.AddInIzo(true, "C", "", 100)->Cena = 1; // no group code: only in "M0"
  // (2 + 1) × 1.5 × 10 = 45 for A and 4 × 2 = 8 for B. With the 100 of C, "M0" makes 153.
  EXPECT_DOUBLE_EQ(45, km.GetZnaSumma("G1"));
  EXPECT_DOUBLE_EQ(8, km.GetZnaSumma("G2"));
  EXPECT_DOUBLE_EQ(153, km.GetZnaSumma("M0"));
  EXPECT_DOUBLE_EQ(0, km.GetZnaSumma(""));
  // Takes out C, the third entry, so that 45 + 8 = 53 remains.
  km.Delete(2);
  EXPECT_DOUBLE_EQ(53, km.Summa("M0"));

  TKomplektOperacij ko(C);
  Acc(ko, "O", 3, 2);
  EXPECT_DOUBLE_EQ(60, ko.GetZnaSumma("O0"));
  EXPECT_DOUBLE_EQ(60, ko.GetZnaSumma("S0"));
  EXPECT_DOUBLE_EQ(0, ko.GetZnaSumma("G1"));
  // The sum is 3 × 2 × 5 × 2 = 60. The same 60 before these lines shows that the initial rate and
  // coefficient also multiply to 10.
  C.StawkaOperacij = 5;
  C.KfOperacij = 2;
  EXPECT_DOUBLE_EQ(60, ko.Summa("O0"));
}

TEST_F(PriceSetsTest, EnteringAndMergingMaterials)
{
  PanelBase();
  TKomplektMaterial km(C);
  EXPECT_EQ(nullptr, km.AddInIzo(false, "  ", "", 1));
  TZapisMaterial* e = km.AddInIzo(false, " Кромка ", "", 3);
  ASSERT_NE(nullptr, e);
  EXPECT_EQ("Кромка", e->imj);
  EXPECT_EQ("E-1", e->kod); // the base prefers names: the code comes from it
  // With False an entry of the same name is merged. 3 − 5 is held at 0, and the entry stays in the
  // list with no quantity.
  EXPECT_EQ(e, km.AddInIzo(false, "Кромка", "", -5));
  EXPECT_EQ(0, e->Kol);
  EXPECT_EQ(1, km.Count());
  // With True a new entry is made even though the name is already there.
  km.AddInIzo(true, "Кромка", "", 1);
  EXPECT_EQ(2, km.Count());
  // Codes preferred: the name comes from the base.
  BM.priorImj = false;
  BM.PriorKod = true;
  EXPECT_EQ("Кромка", km.AddInIzo(true, "whatever", "E-1", 1)->imj);
  // A code the base does not have leaves the name as it was entered.
  EXPECT_EQ("unknown", km.AddInIzo(true, "unknown", "E-9", 1)->imj);

  TKomplektMaterial n(C);
  // A negative quantity for a name not yet in the set creates no entry.
  n.AddNM("Клей", "", "кг", -1, 0, 5, 1);
  EXPECT_EQ(0, n.Count());
  n.AddNM("Кромка", "", "м.п.", 2, 0.5, 2, 1);
  ASSERT_EQ(1, n.Count());
  EXPECT_EQ("E-1", n.Items(0).kod); // a code left empty comes from the base
  // 2 − 3 is held at 0, but the hand quantity of 0.5 still keeps the entry alive.
  n.AddNM("Кромка", "", "м.п.", -3, 0, 2, 1);
  ASSERT_EQ(1, n.Count());
  EXPECT_EQ(0, n.Items(0).Kol);
  n.AddNM("Кромка", "", "м.п.", 0, -0.5, 2, 1);
  EXPECT_EQ(0, n.Count()); // both quantities gone

  TZapisMaterial m(C);
  m.imj = "X";
  m.Kol = 2;
  m.KolHand = 1;
  m.NomPaket = 7;
  n.AddM(m);
  // The second call adds both quantities: 2 + 2 = 4 and, by hand, 1 + 1 = 2.
  n.AddM(m);
  EXPECT_EQ(4, n.Items(0).Kol);
  EXPECT_EQ(2, n.Items(0).KolHand);
  EXPECT_EQ(7, n.Items(0).NomPaket);
  m.KolHand = 5;
  // SetHand replaces the hand quantity, where AddSMH below adds to it: 5 + 5 = 10. Neither touches
  // Kol.
  n.SetHand(m);
  EXPECT_EQ(5, n.Items(0).KolHand);
  n.AddSMH(m);
  EXPECT_EQ(10, n.Items(0).KolHand);
  EXPECT_EQ(4, n.Items(0).Kol);
  m.imj = "Y";
  // For a name not yet in the set AddSMH makes an entry, with Kol at 0 although m carries 2.
  n.AddSMH(m);
  EXPECT_EQ(0, n.Items(1).Kol);
  TKomplektMaterial keep(C);
  keep.AddInIzo(true, "Y", "", 1);
  // Keeps the entries whose names occur in the given set, so X goes and Y stays.
  n.DeletFull(keep);
  ASSERT_EQ(1, n.Count());
  EXPECT_EQ("Y", n.Items(0).imj);
}

TEST_F(PriceSetsTest, EnteringAndMergingOperations)
{
  PanelBase();
  TKomplektOperacij ko(C);
  // An operation missing from the base is refused on this path; the calls further down take names
  // the base does not have.
  EXPECT_EQ(nullptr, ko.AddInIzo(false, "Неизвестно", "", 1));
  // The code "x" gives way to the one in the base, and the price comes from there too.
  TZapisOperacij* e = ko.AddInIzo(false, "Распил", "x", 2);
  ASSERT_NE(nullptr, e);
  EXPECT_EQ("K-Распил", e->kod);
  EXPECT_EQ(5, e->Cena);
  ko.AddInIzo(false, "Распил", "", -2);
  EXPECT_EQ(0, e->Kol);

  TZapisOperacij o(C);
  o.imj = "Сверление";
  o.imjM = "A";
  o.Kol = 1;
  o.Cena = 2;
  ko.AddSO(o);
  // Merges into the entry just made and adds the price as well as the quantity: 1 + 1 = 2 and 2 +
  // 2 = 4.
  ko.AddSODop(o);
  // The owner's name is part of the key, so the same operation under B becomes an entry of its
  // own.
  o.imjM = "B";
  ko.AddSO(o);
  ASSERT_EQ(3, ko.Count());
  EXPECT_EQ(2, ko.Items(1).Kol);
  EXPECT_EQ(4, ko.Items(1).Cena);
  EXPECT_EQ("B", ko.Items(2).imjM);
  // The seventh decimal is rounded away, so this and the next call give exactly 2.
  ko.AddNO("H", "Новая", "шт", 29, 1.0000004, 0, 3);
  ko.AddNO("H", "Новая", "шт", 29, 1, 2, 3);
  EXPECT_DOUBLE_EQ(2.0, ko.Items(3).Kol);
  EXPECT_DOUBLE_EQ(2.0, ko.Items(3).KolHand);
  ko.AddN("Новая", 5);
  // The name before this one was already in the set and added nothing; this one is new and gets
  // its unit from parameter code 5.
  ko.AddN("Дырки", 5);
  EXPECT_EQ("шт", ko.Items(4).EdIz);
  // An owner name already present adds no header, so only the next call makes the sixth entry.
  ko.AddM("H");
  ko.AddM("Шапка");
  EXPECT_EQ(6, ko.Count());
  // What remains is the entry that was given a hand quantity of 2, with its Kol set back to 0.
  ko.AllClear1();
  ASSERT_EQ(1, ko.Count());
  EXPECT_EQ("Новая", ko.Items(0).imj);
  EXPECT_EQ(0, ko.Items(0).Kol);
}

TEST_F(PriceSetsTest, QuantityByParameterCode)
{
  LegacyPrice::TMasDl mm;
  LegacyPrice::TMasDl mr;
  auto fill = [](LegacyPrice::TZapdl& z, double f) {
    // The fields hold millimetres and square millimetres while the results are in metres, so 1e6
    // here counts as 1.
    z.s = 1e6 * f;
    z.dl1 = 1000 * f;
    z.dl2 = 2000 * f;
    z.dl3 = 3000 * f;
    z.dlk1 = 100 * f;
    z.dlk2 = 200 * f;
    z.a = 4000 * f;
    z.b = 5000 * f;
    z.CountOtwSk = int32_t(1 * f);
    z.CountOtwGl = int32_t(2 * f);
    z.CountOtwTr = int32_t(3 * f);
    z.CountDwer = int32_t(4 * f);
    z.CountKromka = int32_t(5 * f);
  };
  // The factors 1, 10 and 100 show in the result which rows were added: 11 means M in both lists,
  // 10 or 1 just one of them, and a share of Other would add a hundredfold.
  fill(mm.AddPar(1, "M", 16, 0, 0, 0, 0, 0, 0, 0), 1);
  fill(mm.AddPar(1, "Other", 16, 0, 0, 0, 0, 0, 0, 0), 100);
  fill(mr.AddPar(1, "M", 16, 0, 0, 0, 0, 0, 0, 0), 10);
  // Each order value is 1000 plus its code, so a value fetched under a wrong code is seen at once.
  for (int32_t code : {9, 10, 11, 15, 16, 17, 18, 19, 20, 21, 24, 26})
    C.OrderValues[code] = 1000 + code;
  struct TRow {
    int32_t Code;
    double X;
    double Want;
  };
  // For codes such as 9 or 15 an X of 0 or more is taken as the quantity, and -1 lets the order
  // value in. Codes 24 and 26 take the order value even with X at 7. Code 5 adds three kinds of
  // holes over both lists: (1 + 2 + 3) × 11 = 66.
  const TRow rows[] = {
      {-1, 5, 0},     {0, -1, 11},    {1, -1, 11},   {2, -1, 22},   {3, -1, 33},   {5, -1, 66},   {8, -1, 44},
      {4, -1, 3},     {6, -1, 60},   {12, -1, 1},   {13, -1, 2},   {22, -1, 50},  {23, -1, 4},   {25, -1, 2},
      {27, -1, 5},    {28, -1, 1},    {30, -1, 3},   {31, -1, 1},   {29, -1, 2},   {24, 7, 1024}, {26, 7, 1026},
      {9, 7, 7},      {9, -1, 1009},  {10, 0, 0},    {11, -1, 1011}, {15, 2, 2},   {21, -1, 1021}, {7, 3, 0},
      {14, 3, 0},     {40, 3, 0},
  };
  for (const TRow& r : rows)
    EXPECT_NEAR(r.Want, Dai_KolParam(C, "M", r.Code, mm, mr, r.X), 1e-9) << r.Code << " " << r.X;
}

TEST_F(PriceSetsTest, ExpansionThroughGroupAndRecordLists)
{
  PanelBase();
  TZapisMaterial r(C);
  r.imj = "ЛДСП16";
  r.Kol = 2;
  r.KolHand = 1;
  // The record is both source and target: its name finds the base record, whose fields and
  // accompanying items are then filled into it.
  r.SetParam(r);
  EXPECT_EQ("G1", r.kodG);
  EXPECT_EQ("кв.м", r.EdIz);
  EXPECT_EQ(10, r.Cena);
  EXPECT_EQ(1.5, r.Kf);
  ASSERT_EQ(1, r.SoputM.Count());
  EXPECT_EQ("Кромка", r.SoputM.Items(0).imj);
  // 2 a unit × (2 + 1), so the hand quantity of the owner counts too.
  EXPECT_DOUBLE_EQ(6, r.SoputM.Items(0).Kol);
  EXPECT_EQ("E-1", r.SoputM.Items(0).kod);
  EXPECT_EQ(BM.Find_TowarImj("Кромка"), r.SoputM.Items(0).InBM);
  ASSERT_EQ(2, r.SoputO.Count());
  const TZapisOperacij& cut = r.SoputO.Items(0);
  EXPECT_EQ("Распил", cut.imj);
  EXPECT_DOUBLE_EQ(3, cut.Kol); // the owner's quantity and hand quantity
  EXPECT_EQ("кв.м", cut.EdIz);
  EXPECT_EQ(5, cut.Cena);
  // An operation from a group's list carries the name of the group, while one from the record's
  // own list carries the name of the material, as the drilling below does.
  EXPECT_EQ("Плиты", cut.imjM);
  const TZapisOperacij& drill = r.SoputO.Items(1);
  EXPECT_EQ("Сверление", drill.imj);
  EXPECT_DOUBLE_EQ(7, drill.Kol); // holes of the material in both part lists
  EXPECT_EQ("шт", drill.EdIz);
  EXPECT_EQ("ЛДСП16", drill.imjM);
  EXPECT_EQ(BO.Find_OperacijImj("Сверление"), drill.InBO);

  // In place: entering one more merges its accompanying items; taking it out again
  // removes them.
  TKomplektMaterial km(C);
  TKomplektOperacij ko(C);
  TZapisMaterial& e = *km.AddInIzo(false, "ЛДСП16", "", 2);
  e.SetSoputstwie(1, km, ko);
  ASSERT_EQ(2, km.Count());
  // 2 a unit × the 1 passed in; the quantity of 2 in the entry itself plays no part.
  EXPECT_DOUBLE_EQ(2, km.Items(1).Kol);
  ASSERT_EQ(1, ko.Count()); // drilling counts minus the holes and goes at once
  EXPECT_EQ("Распил", ko.Items(0).imj);
  EXPECT_DOUBLE_EQ(1, ko.Items(0).Kol);
  // The same call with -1 undoes the first: the accompanying material falls from 2 to 0 and the
  // cutting from 1 to 0, and both leave their sets. Only the entry itself remains.
  km.Items(0).SetSoputstwie(-1, km, ko);
  EXPECT_EQ(1, km.Count());
  EXPECT_EQ(0, ko.Count());

  // A material the base does not know brings nothing.
  TZapisMaterial u(C);
  u.imj = "Нет";
  u.Kol = 1;
  u.SetParam(u);
  EXPECT_EQ(0, u.SoputM.Count());
  EXPECT_EQ(0, u.SoputO.Count());
}

TEST_F(PriceSetsTest, CollectingAnEstimateWithOrderValues)
{
  PanelBase();
  TGruppa& ops = BO.Items(0);
  TZapisMaterial& base = *BM.Find_TowarImj("ЛДСП16");
  const int32_t codes[] = {9, 10, 11, 15, 16, 17, 18, 19, 20, 21};
  for (int32_t code : codes) {
    const std::string name = "Op" + std::to_string(code);
    Op(ops, name, code, 1);
    Acc(base.SoputO, name, 0, 1);
    C.OrderValues[code] = 10.0 * code;
  }
  TKomplektMaterial set(C);
  TZapisMaterial& e = *set.AddInIzo(false, "ЛДСП16", "", 2);
  e.KolHand = 1;
  e.NomPaket = 4;
  TKomplektMaterial km(C);
  TKomplektOperacij ko(C);
  set.SoberiSmeta(km, ko);
  // Collecting marks the entries of the source set, so it is not free of side effects on them.
  EXPECT_TRUE(e.NotSoput);
  ASSERT_EQ(2, km.Count());
  EXPECT_EQ("ЛДСП16", km.Items(0).imj);
  EXPECT_DOUBLE_EQ(3, km.Items(0).Kol + km.Items(0).KolHand);
  EXPECT_EQ("Кромка", km.Items(1).imj);
  EXPECT_DOUBLE_EQ(6, km.Items(1).Kol);
  EXPECT_EQ(4, km.Items(1).NomPaket);
  // The ten operations added above, plus cutting and drilling.
  ASSERT_EQ(12, ko.Count());
  EXPECT_DOUBLE_EQ(3, ko.FindObj("Распил", "")->Kol);
  EXPECT_DOUBLE_EQ(7, ko.FindObj("Сверление", "")->Kol);
  for (int32_t code : codes)
    EXPECT_DOUBLE_EQ(10.0 * code, ko.FindObj("Op" + std::to_string(code), "")->Kol) << code;
  // 3 × 1.5 × 10 = 45 for the panel; its accompanying material gives 6 × 2 = 12 under the other
  // code.
  EXPECT_DOUBLE_EQ(45, km.GetZnaSumma("G1"));
  EXPECT_DOUBLE_EQ(12, km.GetZnaSumma("G2"));

  // Collecting the same again adds to the totals.
  set.SoberiSmeta(km, ko);
  // The targets are not cleared first: 6 + 6 = 12. For fresh totals, pass empty sets.
  EXPECT_DOUBLE_EQ(12, km.Items(1).Kol);

  // Operations: each enters with its accompanying items collected aside.
  TGruppa& g = BO.Items(0);
  TZapisOperacij& cut = *BO.Find_OperacijImj("Распил");
  // Changes the base record itself, so 4 of the operation bring 4 × 0.5 = 2 of this material.
  Acc(cut.SoputM, "Кромка", 0.5);
  Acc(g.SoputO, "Сверление", 0, 0.3);
  TKomplektOperacij work(C);
  work.AddInIzo(false, "Распил", "", 4);
  TKomplektMaterial km2(C);
  TKomplektOperacij ko2(C);
  work.SoberiSmeta(km2, ko2);
  ASSERT_EQ(1, km2.Count());
  EXPECT_DOUBLE_EQ(2, km2.Items(0).Kol);
  EXPECT_EQ(nullptr, ko2.FindObj("Сверление", "")); // by holes of a nameless owner: none
  ASSERT_NE(nullptr, ko2.FindObj("Распил", ""));
  EXPECT_DOUBLE_EQ(4, ko2.FindObj("Распил", "")->Kol);
}

TEST_F(PriceSetsTest, ZapolniRebuildsTheOperationsOfMaterialHeaders)
{
  PanelBase();
  TKomplektMaterial sp(C);
  TZapisMaterial& q = *sp.AddInIzo(false, "ЛДСП16", "", 2);
  q.EdIz = "кв.м";
  auto op = [&](const std::string& Name, int32_t Param, double Cena) {
    auto o = std::make_unique<TZapisOperacij>(C);
    o->imj = Name;
    o->ParamPanel = Param;
    o->Cena = Cena;
    q.SoputO.Add(std::move(o));
  };
  op("Сверление", 5, 0.3);
  op("Распил", -1, 5); // no quantity by code: left out
  op("Упаковка", 29, 1);
  // Has no operations of its own, so its header below contributes nothing.
  sp.AddInIzo(false, "Другой", "", 1);
  TKomplektOperacij ko(C);
  // The header text is the material's name with a bracketed number after it, and Zapolni still
  // finds the material by it.
  ko.AddM("ЛДСП16 [1]");
  ko.AddM("ЛДСП16 [2]");
  ko.AddM("Другой [1]");
  ko.Zapolni(sp, C.MasDlM, C.MasDlR);
  ASSERT_EQ(2, ko.Count());
  EXPECT_EQ("Сверление", ko.Items(0).imj);
  EXPECT_EQ("ЛДСП16 [1]", ko.Items(0).imjM);
  // 7 holes for each of the two headers. The merged entry keeps the name of the first header as
  // its owner.
  EXPECT_DOUBLE_EQ(14, ko.Items(0).Kol); // both headers, merged by name
  EXPECT_EQ("шт", ko.Items(0).EdIz);
  EXPECT_EQ(0.3, ko.Items(0).Cena);
  EXPECT_EQ("Упаковка", ko.Items(1).imj);
  EXPECT_DOUBLE_EQ(2, ko.Items(1).Kol);
  // The headers decide what is built: without one, the materials of sp bring no operations.
  TKomplektOperacij none(C);
  none.Zapolni(sp, C.MasDlM, C.MasDlR);
  EXPECT_EQ(0, none.Count());
}

TEST_F(PriceSetsTest, ALoopOfAccompanyingItemsEnds)
{
  TGruppa& g = Top(BM, "G");
  TZapisMaterial& x = Mat(g, "X", "", "шт", 1);
  TZapisMaterial& y = Mat(g, "Y", "", "шт", 1);
  // X brings Y and Y brings X; the operations P and Q below form a loop of the same kind.
  Acc(x.SoputM, "Y", 1);
  Acc(y.SoputM, "X", 1);
  TGruppa& o = Top(BO, "O");
  TZapisOperacij& p = Op(o, "P", -1, 1);
  TZapisOperacij& q = Op(o, "Q", -1, 1);
  Acc(p.SoputO, "Q", 0, 1);
  Acc(q.SoputO, "P", 0, 1);
  Acc(x.SoputO, "P", 0, 1);

  TZapisMaterial r(C);
  r.imj = "X";
  r.Kol = 1;
  r.SetParam(r);
  ASSERT_EQ(2, r.SoputM.Count());
  EXPECT_EQ("Y", r.SoputM.Items(0).imj);
  EXPECT_EQ("X", r.SoputM.Items(1).imj); // entered, not expanded again
  ASSERT_EQ(3, r.SoputO.Count()); // P, Q, and P again not expanded

  TKomplektMaterial km(C);
  TKomplektOperacij ko(C);
  TZapisMaterial& e = *km.AddInIzo(false, "X", "", 1);
  e.SetSoputstwie(1, km, ko);
  EXPECT_EQ(2, km.Count());
  // The loop comes back to X once and merges into the entry that started it: 1 + 1 = 2.
  EXPECT_DOUBLE_EQ(2, km.Items(0).Kol);

  TKomplektMaterial set(C);
  set.AddInIzo(false, "X", "", 1);
  TKomplektMaterial km2(C);
  TKomplektOperacij ko2(C);
  set.SoberiSmeta(km2, ko2);
  EXPECT_EQ(2, km2.Count());

  TKomplektOperacij ops(C);
  // The entry expands into the very set that holds it, so the set grows while the call runs.
  ops.AddInIzo(false, "P", "", 1)->SetSoputstwie(1, km2, ops);
  ops.SoberiSmeta(km2, ko2);
  EXPECT_NE(nullptr, ko2.FindObj("Q", ""));
}

TEST_F(PriceSetsTest, ALongChainStopsExpanding)
{
  TGruppa& g = Top(BM, "G");
  // Each record names the next, without a loop, so only a limit on the length can stop the
  // expansion before the chain runs out.
  for (int i = 0; i < 1200; ++i)
    Acc(Mat(g, "M" + std::to_string(i), "", "шт", 1).SoputM, "M" + std::to_string(i + 1), 1);
  TZapisMaterial r(C);
  r.imj = "M0";
  r.Kol = 1;
  r.SetParam(r);
  // The list ends at 1000 entries, M1 to M1000, although the base goes on to M1199.
  ASSERT_EQ(1000, r.SoputM.Count());
  EXPECT_EQ("M1000", r.SoputM.Items(999).imj);
}

} // namespace
