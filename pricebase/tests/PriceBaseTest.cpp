/*
 * Exercises the price base in memory: the tree of groups, lookups by name and code, price
 * formulas, accompanying lists and their links, and the list of units. The fixture holds a
 * material base and an operation base on one shared context, so the counters and the last group
 * found are common to both. Groups are made first, records are added to them by path or directly,
 * and the searches then walk the tree. Accompanying entries are separate records that carry a
 * name, and a linking pass ties them to the base records of that name.
 */
#include "pricebase/PriceBase.h"
#include "draft2d/tests/ServicesTestSupport.h"

#include "draft2d/base/EditorContext.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Sums by name, as the sets of an estimate answer them.
class TSums : public IFormulaSet {
public:
  std::map<std::string, double> Values;
  // An unknown name counts as 0 and is not an error, so a formula that uses one can still be
  // worked out.
  double Summa(const std::string& Name) const override
  {
    const auto it = Values.find(Name);
    return it == Values.end() ? 0 : it->second;
  }
};

class PriceBaseTest : public ::testing::Test {
protected:
  // Declared before the two bases built on it, so it outlives them.
  TPriceBaseContext FContext;
  TBaza FMat{1, FContext};
  TBaza FOp{2, FContext};

  TGruppa& Top(const std::string& Name)
  {
    EXPECT_TRUE(FMat.AddNewGruppa(Name));
    return FMat.Items(FMat.Count() - 1);
  }
};

TEST_F(PriceBaseTest, ANewBaseAndItsGroups)
{
  EXPECT_EQ("База материалов", FMat.ImjSklada);
  EXPECT_EQ("База операций", FOp.ImjSklada);
  EXPECT_EQ("База расходов", TBaza(3, FContext).ImjSklada);
  EXPECT_EQ(FMat.NilGruppa.get(), FMat.TekGrupp);
  EXPECT_TRUE(FMat.NewBaza);
  EXPECT_EQ(0, FContext.CountGrupp);
  TGruppa& g = Top("Плиты");
  EXPECT_EQ(1, g.kodG);
  EXPECT_FALSE(FMat.AddNewGruppa("плиты")); // paths compare without regard to case
  TGruppa& a = g.AddGruppaInGruppa("A");
  TGruppa& b = g.AddGruppaInGruppa("B");
  ASSERT_EQ(2, g.Structur.Count());
  EXPECT_EQ(&b, &g.Structur.Items(0));
  EXPECT_EQ(&a, &g.Structur.Items(1));
  EXPECT_EQ("Плиты/B", b.fullimj);
  EXPECT_EQ(3, b.kodG);
  EXPECT_EQ(&FMat, b.MainBZ);
  // The result comes back through this pointer. A failed search sets it to the base's NilGruppa,
  // not to null, so callers have to test the returned bool.
  TGruppa* found = nullptr;
  EXPECT_TRUE(FMat.FindGruppa("ПЛИТЫ/a", found));
  EXPECT_EQ(&a, found);
  EXPECT_FALSE(FMat.FindGruppa("Плиты/C", found));
  EXPECT_EQ(FMat.NilGruppa.get(), found);
  EXPECT_EQ(&g, FMat.FindParendGruppa(a));
  // A top group has no parent, and here the answer is a null pointer.
  EXPECT_EQ(nullptr, FMat.FindParendGruppa(g));
  a.AddGruppaInGruppa("Deep");
  // Changes the path of the whole subtree: a group two levels down gets the new beginning too.
  g.ZameniPath("Root/Плиты");
  EXPECT_EQ("Root/Плиты/A/Deep", static_cast<TGruppa&>(a.Structur.Items(0)).fullimj);
}

TEST_F(PriceBaseTest, LookupsTrimNamesAndCompareCodesExactly)
{
  TGruppa& g = Top("G");
  TGruppa& sub = g.AddGruppaInGruppa("S");
  // The path comes first and the code last, after quantity, price and Kf. AddNMat on a group takes
  // the code in third place instead.
  ASSERT_TRUE(FMat.AddGRNMat("G/S", "ЛДСП ", "кв.м", 2, 100, 1.1, "A-1"));
  Top("H");
  ASSERT_TRUE(FMat.AddGRNMat("H", "ЛДСП", "кв.м", 1, 90, 1, "00000000"));
  EXPECT_FALSE(FMat.AddGRNMat("G", "ЛДСП", "кв.м", 1, 90, 1, "")); // the name is in the subtree
  // A quantity below zero is refused, as is a path that leads to no group on the next line.
  EXPECT_FALSE(FMat.AddGRNMat("G", "Новый", "кв.м", -1, 90, 1, ""));
  EXPECT_FALSE(FMat.AddGRNMat("nowhere", "Новый", "кв.м", 1, 90, 1, ""));
  EXPECT_EQ(2, FMat.CountZapis);
  EXPECT_EQ(2, FContext.CountZapisMat);
  ASSERT_TRUE(sub.AddNMat("лдсп", "кв.м", "B", 1, 80, 1)); // another case, another record
  // A code of eight zeros is stored as no code at all.
  EXPECT_EQ("", static_cast<TZapisMaterial&>(FMat.Items(1).Structur.Items(0)).kod);

  TZapisMaterial* m = FMat.Find_TowarImj("ЛДСП");
  ASSERT_NE(nullptr, m);
  EXPECT_EQ("ЛДСП", m->imj); // stored trimmed
  EXPECT_EQ("A-1", m->kod);
  // A successful search also leaves the group that holds the record in the shared context.
  EXPECT_EQ(&sub, FContext.FindGruppa);
  EXPECT_EQ(&sub, m->MainG);
  // The sought name is trimmed as well, but case counts, so this finds the record priced 80 and
  // not the one stored as "ЛДСП".
  EXPECT_EQ(80, FMat.Find_TowarImj(" лдсп")->Cena);
  EXPECT_EQ(nullptr, FMat.Find_TowarImj("  "));
  // Name and code must both fit: the empty code passes over A-1, which comes first in the tree,
  // and reaches the record in H.
  EXPECT_EQ(90, FMat.Find_Towar("ЛДСП", "")->Cena);
  EXPECT_EQ(nullptr, FMat.Find_Towar("ЛДСП", "a-1"));
  EXPECT_EQ(m, FMat.Find_TowarKod("A-1"));
  EXPECT_EQ(nullptr, FMat.Find_TowarKod("A-1 "));
  std::string k;
  EXPECT_TRUE(FMat.Dai_KodT(" ЛДСП ", k));
  EXPECT_EQ("A-1", k);
  // The code is tried first and the name serves when no code fits: "B" sets the price to 55, while
  // "none" falls back to the name on the next call.
  EXPECT_TRUE(FMat.ObnowiCenaMat("B", "", 55));
  EXPECT_EQ(55, FMat.Find_TowarImj("лдсп")->Cena);
  EXPECT_TRUE(FMat.ObnowiCenaMat("none", "ЛДСП", 60));
  EXPECT_EQ(60, m->Cena);
  EXPECT_FALSE(FMat.ObnowiCenaMat("none", "none", 1));
  EXPECT_TRUE(FMat.DelGRZapis("G/S", m));
  // Refused because the record lies in G/S; a record is deleted through the path of its own group.
  EXPECT_FALSE(FMat.DelGRZapis("H", FMat.Find_TowarImj("лдсп")));
  // Two records came in through AddGRNMat and one went. The one added straight to the group by
  // AddNMat is not part of this count.
  EXPECT_EQ(1, FMat.CountZapis);
}

TEST_F(PriceBaseTest, OperationsAreAddedOnceAndFoundByNameAndCode)
{
  TBaza& b = FOp;
  ASSERT_TRUE(b.AddNewGruppa("Работы"));
  TGruppa& g = b.Items(0);
  g.AddNOp("ЛДСП", " Распил ", "м.п.", 1, 1.23456789, 2.0000004, 15);
  // Names are compared after trimming, so this repeats the operation above. It adds nothing and
  // changes nothing: the first quantities stay.
  g.AddNOp("ЛДСП", "Распил", "м.п.", 1, 9, 9, 99);
  ASSERT_EQ(1, g.Structur.Count());
  TZapisOperacij* o = b.Find_OperacijImj("Распил");
  ASSERT_NE(nullptr, o);
  // Quantities are rounded to six decimals: 1.23456789 becomes 1.234568 and 2.0000004 becomes 2.
  EXPECT_EQ(1.234568, o->Kol);
  EXPECT_EQ(2.0, o->KolHand);
  EXPECT_EQ("ЛДСП", o->imjM);
  EXPECT_EQ(1, o->ParamPanel);
  g.AddNOperacij("Кромление", "OP-2");
  EXPECT_EQ(-1, b.Find_OperacijKod("OP-2")->ParamPanel);
  EXPECT_EQ(nullptr, b.Find_TowarImj("Распил")); // not a material
  // Both bases share the context, but operations leave the counter of materials alone.
  EXPECT_EQ(0, FContext.CountZapisMat);
}

TEST_F(PriceBaseTest, PriceFormulas)
{
  TSums m;
  m.Values = {{"M1", 3.5}, {"M12", 10}, {"MNEG", -4}};
  TSums o;
  o.Values = {{"O1", 2}};
  FContext.FormulaM = &m;
  FContext.FormulaO = &o;
  FContext.FormulaNames = {"M1", "M12", "O1", "MNEG", "X1"};
  // The name is given twice and the later value is used: (3.5 + 2) * 4 = 22.
  FContext.NamedValues = {{"T1", 1}, {"T1", 4}};
  TEditorContext editor{TestDraftServices()};
  TEditorScope scope(editor);
  // Price is what Cena must hold afterwards. A failed formula keeps the 5 set before the call,
  // while an empty one succeeds and gives 0. Names match without regard to case, but a space makes
  // the formula fail. A negative sum counts as 0, so MNEG+1 gives 1.
  const struct {
    const char* Formula;
    bool Ok;
    double Price;
  } cases[] = {
      {"M1*2", true, 7},         {"m1*2", true, 7},         {"M1 *2", false, 5},     {"M1+M12", true, 13.5},
      {"M12+M1", true, 13.5},    {"(M1+O1)*T1", true, 22},  {"MNEG+1", true, 1},     {"", true, 0},
      {"X1+2", true, 2},         {"M1/0", false, 5},        {"M1+", false, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Formula);
    TZapisOperacij op(FContext);
    op.Cena = 5;
    op.FF = c.Formula;
    editor.PendingInput = "typed";
    EXPECT_EQ(c.Ok, op.GetZnaFormula());
    EXPECT_DOUBLE_EQ(c.Price, op.Cena);
    // A failure also empties the editor's pending input; a success leaves it as it was.
    EXPECT_EQ(c.Ok ? "typed" : "", editor.PendingInput);
  }
  // M12+M1 with only M1 known: its first occurrence is followed by "2" and stays.
  FContext.FormulaNames = {"M1"};
  TZapisOperacij op(FContext);
  op.Cena = 5;
  op.FF = "M12+M1";
  // What is left of the formula still holds a name without a value, so it fails and the price
  // stays.
  EXPECT_FALSE(op.GetZnaFormula());
  EXPECT_EQ(5, op.Cena);
}

TEST_F(PriceBaseTest, ANameReplacedByItsOwnTextEndsThePasses)
{
  TSums m;
  m.Values = {{"M1", 3.5}};
  FContext.FormulaM = &m;
  FContext.FormulaNames = {"0", "M1"}; // "0" has the value 0: its text comes back
  TZapisOperacij op(FContext);
  // Replacing "0" by its value gives the same text again, so repeating until no name is left would
  // not end. The passes have to stop, leaving 3.5+0.
  op.FF = "M1+0";
  EXPECT_TRUE(op.GetZnaFormula());
  EXPECT_EQ(3.5, op.Cena);
}

TEST_F(PriceBaseTest, GroupCodesCodesAndAccompanyingListsThroughTheTree)
{
  TGruppa& g = Top("G");
  TGruppa& a = g.AddGruppaInGruppa("A");
  TGruppa& deep = a.AddGruppaInGruppa("Deep");
  ASSERT_TRUE(deep.AddNMat("m1", "шт", "K1", 1, 1, 1));
  ASSERT_TRUE(g.AddNMat("m2", "шт", "K2", 1, 1, 1));
  deep.SetKodG("77");
  // False means the code is taken somewhere in the tree, here two levels down; true means it is
  // free.
  EXPECT_FALSE(FMat.ProwerkaGrupp("77"));
  EXPECT_TRUE(FMat.ProwerkaGrupp("78"));
  // Gives the whole tree the code 5, so 77 is free again.
  FMat.SetKodG("5");
  EXPECT_TRUE(FMat.ProwerkaGrupp("77"));
  FMat.ClearKod();
  EXPECT_EQ("", FMat.Find_TowarImj("m1")->kod);
  FMat.Find_TowarImj("m1")->SoputO.Add(std::make_unique<TZapisOperacij>(FContext));
  g.SoputM.Add(std::make_unique<TZapisMaterial>(FContext));
  // Empties the accompanying lists of records in nested groups as well as those of the groups
  // themselves.
  FMat.ClearSop();
  EXPECT_EQ(0, FMat.Find_TowarImj("m1")->SoputO.Count());
  EXPECT_EQ(0, g.SoputM.Count());
  TZapisiList all;
  FMat.SoberiZapisi(all);
  EXPECT_EQ(2u, all.size());
  TZapisiList direct;
  // With false the walk stays in this group and leaves out the record in Deep.
  g.SoberiZapisi(direct, false);
  ASSERT_EQ(1u, direct.size());
  EXPECT_EQ("m2", direct[0]->imj);
  TZapisiCopies copies;
  FMat.SoberiZapisiCopy(copies);
  ASSERT_EQ(2u, copies.size());
  // The copies are objects of their own, in the same order as the pointers in the other list.
  EXPECT_NE(all[0], copies[0].get());
  EXPECT_EQ("m1", copies[0]->imj);
}

TEST_F(PriceBaseTest, DeletingTheLastTopGroupLeavesNoname)
{
  TGruppa& g = Top("Один");
  TGruppa& sub = g.AddGruppaInGruppa("Под");
  FMat.DeleteGr(&sub);
  EXPECT_EQ(0, g.Structur.Count());
  // Once its subgroup is deleted, the parent is the current group.
  EXPECT_EQ(&g, FMat.TekGrupp);
  // A base is not left without a top group by this call: a group named Noname takes the place of
  // the last one and becomes current. ClearBaza below does leave the base empty, with NilGruppa as
  // the current group.
  FMat.DeleteGr(&g);
  ASSERT_EQ(1, FMat.Count());
  EXPECT_EQ("Noname", FMat.Items(0).imj);
  EXPECT_EQ(&FMat.Items(0), FMat.TekGrupp);
  FMat.ClearBaza();
  EXPECT_EQ(0, FMat.Count());
  EXPECT_EQ(FMat.NilGruppa.get(), FMat.TekGrupp);
}

TEST_F(PriceBaseTest, RenamingAnItemThroughTheSubtree)
{
  TGruppa& g = Top("G");
  TGruppa& sub = g.AddGruppaInGruppa("S");
  ASSERT_TRUE(sub.AddNMat("Old", "шт", "k", 1, 1, 1));
  ASSERT_TRUE(g.AddNMat("Other", "шт", "k", 1, 1, 1));
  // Two entries of one name go into the group's list and into a record's list, to show where the
  // renaming stops.
  for (TKomplektMaterial* l : {&g.SoputM, &FMat.Find_TowarImj("Other")->SoputM})
    for (const char* n : {"Old", "Old"}) {
      auto e = std::make_unique<TZapisMaterial>(FContext);
      e->imj = n;
      l->Add(std::move(e));
    }
  // The record's code is "k", not "ignored", and it is renamed all the same: the match goes by the
  // old name. The new code replaces the old one.
  FMat.ZameniImjElementa("Old", "ignored", "New", "NK");
  EXPECT_EQ(nullptr, FMat.Find_TowarImj("Old"));
  ASSERT_NE(nullptr, FMat.Find_TowarImj("New"));
  EXPECT_EQ("NK", FMat.Find_TowarImj("New")->kod);
  // Only the first entry of each list is renamed.
  EXPECT_EQ("New", g.SoputM.Items(0).imj);
  EXPECT_EQ("Old", g.SoputM.Items(1).imj);
  const TKomplektMaterial& own = FMat.Find_TowarImj("Other")->SoputM;
  EXPECT_EQ("New", own.Items(0).imj);
  EXPECT_EQ("NK", own.Items(0).kod);
  EXPECT_EQ("Old", own.Items(1).imj);
  // An operation base renames operations, not materials.
  ASSERT_TRUE(FOp.AddNewGruppa("W"));
  FOp.Items(0).AddNOperacij("New", "");
  FOp.ZameniImjElementa("New", "", "Newer", "");
  EXPECT_NE(nullptr, FOp.Find_OperacijImj("Newer"));
  EXPECT_NE(nullptr, FMat.Find_TowarImj("New"));
}

TEST_F(PriceBaseTest, LinksAndTheirRefresh)
{
  TGruppa& g = Top("G");
  ASSERT_TRUE(g.AddNMat("Плита", "кв.м", "P", 1.2, 100, 1));
  ASSERT_TRUE(g.AddNMat("Кромка", "м.п.", "K", 1, 10, 1));
  ASSERT_TRUE(FOp.AddNewGruppa("W"));
  TZapisOperacij& cut = FOp.Items(0).AddNOperacij("Распил", "R");
  cut.FF = "M1*2";
  cut.ParamPanel = 3;
  cut.Cena = 40;
  TZapisMaterial* plate = FMat.Find_TowarImj("Плита");
  // The first name exists in the base and the second does not, so one entry gets a link and the
  // other stays without.
  for (const char* n : {"Кромка", "Нет такой"}) {
    auto e = std::make_unique<TZapisMaterial>(FContext);
    e->imj = n;
    e->Kol = 2.5;
    plate->SoputM.Add(std::move(e));
  }
  auto op = std::make_unique<TZapisOperacij>(FContext);
  op->imj = "Распил";
  plate->SoputO.Add(std::move(op));
  auto gm = std::make_unique<TZapisMaterial>(FContext);
  gm->imj = "Плита";
  g.SoputM.Add(std::move(gm));

  FMat.UstanowkaPointerM(&FOp);
  // A base record is linked to itself, while an accompanying entry is linked to the base record of
  // its name.
  EXPECT_EQ(plate, plate->InBM);
  EXPECT_EQ(FMat.Find_TowarImj("Кромка"), plate->SoputM.Items(0).InBM);
  EXPECT_EQ(nullptr, plate->SoputM.Items(1).InBM);
  EXPECT_EQ(&cut, plate->SoputO.Items(0).InBO);
  EXPECT_EQ(plate, g.SoputM.Items(0).InBM);

  // Changed after linking, so the new values can reach the entry only through the refresh below.
  FMat.Find_TowarImj("Кромка")->Cena = 12;
  FMat.Find_TowarImj("Кромка")->EdIz = "м";
  plate->Cena = 111;
  // Goes through the lists of records and groups. A material entry takes unit and price from its
  // base record; an operation entry takes the formula and ParamPanel but not the price of 40.
  FMat.ProwerkaSoputForM(&FOp);
  ASSERT_EQ(1, plate->SoputM.Count()); // the unlinked entry went
  EXPECT_EQ(12, plate->SoputM.Items(0).Cena);
  EXPECT_EQ("м", plate->SoputM.Items(0).EdIz);
  EXPECT_EQ(2.5, plate->SoputM.Items(0).Kol); // the quantity is the entry's own
  EXPECT_EQ("M1*2", plate->SoputO.Items(0).FF);
  EXPECT_EQ(3, plate->SoputO.Items(0).ParamPanel);
  EXPECT_EQ(0, plate->SoputO.Items(0).Cena); // operations keep their price
  EXPECT_EQ(111, g.SoputM.Items(0).Cena);

  FOp.UstanowkaPointerO(&FMat);
  EXPECT_EQ(&cut, cut.InBO);
}

TEST_F(PriceBaseTest, CopiesPerGroupLevelCarryTheLevelsOperations)
{
  FContext.BazaM = &FMat;
  TGruppa& g = Top("G");
  TGruppa& sub = g.AddGruppaInGruppa("S");
  ASSERT_TRUE(sub.AddNMat("m", "шт", "", 1, 1, 1));
  auto own = std::make_unique<TZapisOperacij>(FContext);
  own->imj = "own";
  FMat.Find_TowarImj("m")->SoputO.Add(std::move(own));
  FMat.Find_TowarImj("m")->SoputM.Add(std::make_unique<TZapisMaterial>(FContext));
  for (TGruppa* level : {&g, &sub}) {
    auto e = std::make_unique<TZapisOperacij>(FContext);
    e->imj = "of " + level->imj;
    level->SoputO.Add(std::move(e));
  }
  TZapisiCopies s;
  FMat.SoberiZapisiO(s);
  // One material gives two copies, one for each group level above it, starting with the innermost.
  ASSERT_EQ(2u, s.size());
  const auto& first = static_cast<const TZapisMaterial&>(*s[0]);
  const auto& second = static_cast<const TZapisMaterial&>(*s[1]);
  // The copy drops the accompanying material, and its operations are those of the level followed
  // by the material's own.
  EXPECT_EQ(0, first.SoputM.Count());
  ASSERT_EQ(2, first.SoputO.Count());
  EXPECT_EQ("of S", first.SoputO.Items(0).imj);
  EXPECT_EQ("own", first.SoputO.Items(1).imj);
  EXPECT_EQ("of G", second.SoputO.Items(0).imj);
}

TEST_F(PriceBaseTest, ALoopOfAccompanyingEntriesIsNamed)
{
  TGruppa& g = Top("G");
  ASSERT_TRUE(g.AddNMat("X", "шт", "", 1, 1, 1));
  TZapisMaterial& x = *FMat.Find_TowarImj("X");
  TZapisMaterial y(FContext);
  y.imj = "Y";
  y.Parend = &x;
  // A different object from x with the same name, so the loop has to be recognised by name and not
  // by address.
  TZapisMaterial x2(FContext);
  x2.imj = "X";
  x2.Parend = &y;
  EXPECT_EQ("", y.Prowerka());
  // With the escapes read, this is G, two backslashes, and then the chain from the outermost
  // record down to the repeated one. A chain without a repeat gives an empty text.
  EXPECT_EQ("G\\\\/X/Y/X", x2.Prowerka());
}

TEST_F(PriceBaseTest, TheUnitsListAndTheContextsDefaults)
{
  const TSpisokParam& p = FContext.SpisokParam;
  // There are 29 entries although the codes below go up to 31, so a code is not a position in the
  // list.
  EXPECT_EQ(29, p.Count());
  const struct {
    int Code;
    const char* Unit;
  } rows[] = {{0, "кв.м"}, {1, "м.п."}, {4, "м.п."}, {5, "шт"}, {15, "шт"}, {21, "шт"}, {24, "м.п."},
              {31, "шт"},  {7, ""},     {14, ""},     {26, ""}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Code);
    EXPECT_EQ(r.Unit, p.DaiEdIz(r.Code));
  }
  // An empty name gives code 0 and an unknown one -1, so 0 alone does not show that a name was
  // found.
  EXPECT_EQ(0, p.DaiParam(""));
  EXPECT_EQ(-1, p.DaiParam("x"));
  TSpisokParam q;
  q.Add("Площадь", "м2", 40);
  EXPECT_EQ(40, q.DaiParam("Площадь"));
  EXPECT_EQ("Площадь", q.DaiStr(40));
  EXPECT_EQ(1.0, FContext.KfOperacij);
  EXPECT_EQ(10.0, FContext.StawkaOperacij);
  TZapisMaterial m(FContext);
  EXPECT_EQ(4, m.ParamM.Count());
  // The second parameter starts as an empty text, which is a different value from the number 0.
  EXPECT_EQ(LegacyPrice::TZna(std::string()), m.ParamM.GetZna(1));
  EXPECT_EQ(1.0, m.Kf);
}

} // namespace
