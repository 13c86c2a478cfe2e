/*
 * Builds small documents in memory and checks how panels and fasteners are renumbered, linked
 * after a load and adjusted on a selected copy. Panels go into layer 1 of a view and fasteners
 * into a panel's own lists; a test then calls one or more of the three entry points and reads the
 * result through the references it kept. The calls with 100 work on OblKrepPanel as it stands,
 * while those with 60 start from the older lists such as OblVint1.
 */
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/furniture2d/Assemblies.h"
#include "draft2d/furniture2d/Relinking.h"
#include "draft2d/furniture2d/tests/PanelTestSupport.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class Relinking : public TModelTest {
protected:
  TOblBufer& Layer(int View = 1) { return *FDoc.Items(View)->Items(1); }

  // The number is set before the panel moves into the layer. The returned reference is to the
  // object the layer now owns, so it is valid until that layer is cleared. A null Into means layer
  // 1 of view 1.
  TBlockM& AddPanel(int Number, TOblBufer* Into = nullptr, int Tip = 3)
  {
    auto b = RectanglePanel(Tip, 100, 50, 16);
    b->NomerPanel = Number;
    return static_cast<TBlockM&>(*(Into ? Into : &Layer())->Add(std::move(b)));
  }
  // Two halves of one joint are made by two calls with the same Nom and a different TipIz, one on
  // each panel.
  static TKrepeg& AddFastener(TOblKrep& L, int Nom, int Tipkr, int TipIz, const std::string& Txt = "")
  {
    TKrepeg& k = L.Add(std::make_unique<TKrepeg>(Nom, TipIz));
    k.Tipkr = Tipkr;
    k.txt = Txt;
    return k;
  }

  // Layer indexes views 0 and 1 and their item 1 without adding anything, so a newly constructed
  // document must already have them.
  TOblOkn FDoc{"", 1.0};
};

// The numbers start as 5, 5 and 7. The 7 in the sheet view counts towards the largest, so one of
// the fives becomes 8 and not 6. Sorting leaves open which of the two fives is changed.
TEST_F(Relinking, EqualPanelNumbersGetNewOnesAboveTheLargest)
{
  AddPanel(5);
  // One inside an assembly of the model view, one in the sheet view.
  auto a = std::make_unique<TSborkaM>(TPColor{});
  TSborkaM& s = static_cast<TSborkaM&>(*Layer().Add(std::move(a)));
  AddPanel(5, s.Structur.get());
  AddPanel(7, &Layer(0));
  int32_t next = 0;
  RenumberPanelsAndFasteners(FDoc, next, 100);
  std::vector<int> numbers;
  for (TOblBufer* l : {&Layer(0), &Layer()})
    for (int i = 0; i < l->Count(); ++i)
      if (auto* b = dynamic_cast<TBlockM*>(l->Items(i)))
        numbers.push_back(b->NomerPanel);
  // The loop above sees only direct items of the two layers, so the panel inside the assembly is
  // added by hand.
  numbers.push_back(dynamic_cast<TBlockM&>(*s.Structur->Items(0)).NomerPanel);
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ((std::vector<int>{5, 7, 8}), numbers);
  EXPECT_EQ(8, FDoc.NomPa);
  // There are no fasteners here, so the fastener counter stays where it was.
  EXPECT_EQ(0, next);
}

// With TipIz 0 and 1, k1 and k2 are two halves and share number 1, and k3 gets 2. With TipIz 0 on
// both, the equal number 3 does not join them and three numbers are given out.
TEST_F(Relinking, FastenerNumbersJoinHalvesOfOneKindAndDifferentVariants)
{
  struct TCase {
    int SecondTipIz;
    std::vector<int> Want;
  };
  for (const TCase& c : {TCase{1, {1, 1, 2}}, TCase{0, {1, 2, 3}}}) {
    // Both rounds use one document. Panels left from the first round would be numbered again in
    // the second and shift the results.
    Layer().AllClear();
    TBlockM& a = AddPanel(1);
    TBlockM& b = AddPanel(2);
    TKrepeg& k1 = AddFastener(a.OblKrepPanel, 3, 4, 0);
    TKrepeg& k2 = AddFastener(b.OblKrepPanel, 3, 4, c.SecondTipIz);
    TKrepeg& k3 = AddFastener(b.OblKrepPanel, 9, 4, 0);
    int32_t next = 0;
    RenumberPanelsAndFasteners(FDoc, next, 100);
    // The later of two equal numbers stands first and takes the first new number.
    const std::vector<int> got{k1.nom(), k2.nom(), k3.nom()};
    // For {1, 2, 3} the swap gives {2, 1, 3}: k2 takes 1 and k1 takes 2. For {1, 1, 2} there is
    // nothing to swap.
    std::vector<int> want = c.Want;
    if (want[0] != want[1])
      std::swap(want[0], want[1]);
    EXPECT_EQ(want, got) << c.SecondTipIz;
    EXPECT_EQ(c.Want.back(), next);
  }
}

// With 60 the fastener in OblVint1 is renumbered and the one in OblKrepPanel keeps its 8.
// Numbering goes on from the caller's counter, so 10 gives 11, and the counter ends at the last
// number used.
TEST_F(Relinking, OldFilesNumberTheirOldLists)
{
  TBlockM& a = AddPanel(1);
  TKrepeg& s = AddFastener(a.OblVint1, 8, 0, 0);
  TKrepeg& kept = AddFastener(a.OblKrepPanel, 8, 0, 0);
  int32_t next = 10;
  RenumberPanelsAndFasteners(FDoc, next, 60);
  EXPECT_EQ(11, s.nom());
  EXPECT_EQ(8, kept.nom());
  EXPECT_EQ(11, next);
}

// The halves of number 4 start with kinds 2 and 6 and both end as 6. Each MasP lists the
// fastener's own panel first and the mate's second.
TEST_F(Relinking, LinkedHalvesKnowBothPanels)
{
  TBlockM& a = AddPanel(1);
  TBlockM& b = AddPanel(2);
  TKrepeg& ka = AddFastener(a.OblKrepPanel, 4, 2, 0);
  TKrepeg& kb = AddFastener(b.OblKrepPanel, 4, 6, 1);
  // This fastener and the next have no mate and the same kind, so only the wording of their text
  // can lead to 9 for one and 2 for the other.
  TKrepeg& blind = AddFastener(b.OblKrepPanel, 5, 2, 0, "Отв.глухие(5мм)");
  TKrepeg& through = AddFastener(b.OblKrepPanel, 6, 2, 0, "Отв.сквозные(5мм)");
  LinkFastenersAfterLoad(false, FDoc, 100);
  EXPECT_EQ((std::vector<TBlockM*>{&a, &b}), ka.MasP);
  EXPECT_EQ((std::vector<TBlockM*>{&b, &a}), kb.MasP);
  EXPECT_EQ(6, ka.Tipkr);
  EXPECT_EQ(6, kb.Tipkr);
  EXPECT_TRUE(ka.EdtK && kb.EdtK);
  EXPECT_EQ(9, blind.Tipkr);
  EXPECT_EQ(2, through.Tipkr);
  // A version 70 file keeps its fasteners as read.
  EXPECT_EQ(1, a.OblKrepPanel.Count());
  EXPECT_EQ(0, ka.MasOtw.Count());
}

TEST_F(Relinking, TheListReaderLinksAFragmentToo)
{
  TOblBufer list{ScratchLayerNumber};
  TBlockM& a = AddPanel(1, &list);
  TBlockM& b = AddPanel(2, &list);
  TKrepeg& ka = AddFastener(a.OblKrepPanel, 4, 2, 0);
  AddFastener(b.OblKrepPanel, 4, 2, 1);
  LinkFastenersAfterLoad(false, list, 100);
  EXPECT_EQ((std::vector<TBlockM*>{&a, &b}), ka.MasP);
}

// One old fastener with a block of the given circles in its drawing (none: no block).
TKrepeg& OldFastener(TOblKrep& L, int Nom, int TipIz, std::vector<OKR> Circles, bool Block = true)
{
  // The sizes differ from one another so that a test can tell which one ended up in a converted
  // hole.
  TKrepeg& k = L.Add(std::make_unique<TKrepeg>(Nom, TipIz));
  k.Diam = 8;
  k.Dlina = 30;
  k.Param1 = 12;
  k.Param2 = 6;
  k.tp2 = {40, 0};
  if (Block) {
    // An empty Circles list still makes a block with nothing in it, which is not the same as no
    // block: below, the screw with an empty block is converted and the bracket without a block is
    // dropped.
    TOblWriteGuard g = NewBlock(*k.OB, "K", false);
    for (const OKR& c : Circles)
      AddOkr(g.Target(), TOkrSpec{.Circle = c});
  }
  return k;
}

// Six old fasteners go in and five come out. The result is ordered by list (brackets, screw,
// dowel, hinge, support) and not by the order in which they were added here.
TEST_F(Relinking, OldFastenersBecomeFastenersOfTheCurrentModel)
{
  TBlockM& p = AddPanel(1);
  OldFastener(p.OblUgol1, 1, 1, {}, false);                        // a bracket without its block: gone
  OldFastener(p.OblUgol1, 2, 1, {{{10, 10}, 2}, {{20, 10}, 2}});   // two holes
  OldFastener(p.OblSkant1, 3, 9, {}, false);                       // one hole at tp2
  OldFastener(p.OblPolkoder1, 4, 2, {{{5, 5}, 2.5}});              // the support's diameter from its circle
  OldFastener(p.OblVint1, 5, 6, {});                               // a through hole
  OldFastener(p.OblPetli1, 6, 0, {{{0, 10}, 17.5}, {{0, 42}, 17.5}}); // a hinge of two cups
  int32_t next = 0;
  RenumberPanelsAndFasteners(FDoc, next, 60);
  LinkFastenersAfterLoad(true, FDoc, 60);
  ASSERT_EQ(5, p.OblKrepPanel.Count());
  const TKrepeg& bracket = p.OblKrepPanel.Items(0);
  EXPECT_EQ(1, bracket.Tipkr);
  EXPECT_EQ(12, bracket.MasCount);
  EXPECT_EQ(std::vector<double>(12, 0.0), bracket.MasParamKr);
  ASSERT_EQ(2, bracket.MasOtw.Count());
  EXPECT_EQ((Pnt{20, 10}), bracket.MasOtw.Items(1).tp2);
  // The diameter is twice the radius of the drawn circle, 2 * 2 = 4, and not the fastener's own
  // Diam of 8. The two depths match Dlina, 30, and Param2, 6.
  EXPECT_EQ(4.0, bracket.MasOtw.Items(0).diam);
  EXPECT_EQ(30.0, bracket.MasOtw.Items(0).Gl);
  EXPECT_EQ(6.0, bracket.MasOtw.Items(1).Gl);

  const TKrepeg& screw = p.OblKrepPanel.Items(1);
  EXPECT_EQ(8, screw.Tipkr);
  EXPECT_EQ(1, screw.TipIz);
  EXPECT_EQ("Отв.сквозные(8мм)", screw.txt);
  ASSERT_EQ(1, screw.MasOtw.Count());
  EXPECT_TRUE(screw.MasOtw.Items(0).skw);

  const TKrepeg& dowel = p.OblKrepPanel.Items(2);
  EXPECT_EQ(13, dowel.Tipkr);
  EXPECT_EQ(5, dowel.MasCount);
  ASSERT_EQ(1, dowel.MasOtw.Count());
  // With no circle to read, the hole is placed at the fastener's tp2.
  EXPECT_EQ((Pnt{40, 0}), dowel.MasOtw.Items(0).tp2);
  EXPECT_EQ(12.0, dowel.MasOtw.Items(0).diam);

  const TKrepeg& hinge = p.OblKrepPanel.Items(3);
  EXPECT_EQ(10, hinge.Tipkr);
  EXPECT_EQ(12.0, hinge.MasCount);
  // Two cups at (0, 10) and (0, 42) give three holes, the added one at height (10 + 42) / 2 = 26.
  ASSERT_EQ(3, hinge.MasOtw.Count());
  // The middle hole at the midpoint of the cups comes first.
  EXPECT_EQ((Pnt{0, 26}), hinge.MasOtw.Items(0).tp2);
  EXPECT_EQ((Pnt{0, 26}), hinge.tp2);

  const TKrepeg& support = p.OblKrepPanel.Items(4);
  EXPECT_EQ(3, support.Tipkr);
  EXPECT_EQ(0, support.TipIz);
  // The circle's radius 2.5 gives 5, which replaces the Diam of 8 set by OldFastener.
  EXPECT_EQ(5.0, support.Diam);
  // The old lists keep what they had.
  EXPECT_EQ(2, p.OblUgol1.Count());
}

// The equal number 7 pairs the screws. The mate has neither text nor block and takes the text from
// the other half; the change shows on the old list's own object too, as mate refers to that one.
TEST_F(Relinking, ScrewsOfTwoPanelsShareTheirText)
{
  TBlockM& a = AddPanel(1);
  TBlockM& b = AddPanel(2);
  TKrepeg& k = OldFastener(a.OblVint1, 7, 5, {});
  k.txt = "Евровинт";
  TKrepeg& mate = OldFastener(b.OblVint1, 7, -1, {}, false);
  LinkFastenersAfterLoad(true, FDoc, 60);
  EXPECT_EQ("Евровинт", mate.txt);
  EXPECT_EQ(0, mate.TipIz);
  EXPECT_EQ(6, mate.Tipkr);
  ASSERT_EQ(1, b.OblKrepPanel.Count());
  // Without a block of its own the half gets a nail symbol.
  EXPECT_EQ(ElemBlock, b.OblKrepPanel.Items(0).OB->Items(0)->nom);
  EXPECT_EQ(1, a.OblKrepPanel.Items(0).TipIz);
}

// Panel 1 is selected and has a copy in the selection buffer. Fastener 4 also has a half on panel
// 2, which is not selected, while fastener 5 has no mate, so the two must be treated differently.
class SelectedPanels : public Relinking {
protected:
  SelectedPanels()
  {
    // UpdateSelectedPanels takes no document, so this one is made the active one first.
    FDoc.Activate();
    FSelected = &AddPanel(1);
    FOther = &AddPanel(2);
    AddFastener(FSelected->OblKrepPanel, 4, 2, 0);
    AddFastener(FSelected->OblKrepPanel, 5, 2, 0);
    AddFastener(FOther->OblKrepPanel, 4, 2, 1);
    FCopy = &AddPanel(1, &FModel.OblSelect);
    AddFastener(FCopy->OblKrepPanel, 4, 2, 0);
    AddFastener(FCopy->OblKrepPanel, 5, 2, 0);
    FSelected->jrk = true;
  }
  // These pointers own nothing: the document's layer holds the first two panels and
  // FModel.OblSelect holds the copy.
  TBlockM* FSelected;
  TBlockM* FOther;
  TBlockM* FCopy;
};

// Passing false only marks fastener 4 with NotOtw; passing true on the same copy removes it, and
// fastener 5 is left as the only item.
TEST_F(SelectedPanels, AFastenerToAnUnselectedPanelIsMarkedOrRemoved)
{
  UpdateSelectedPanels(false);
  ASSERT_EQ(2, FCopy->OblKrepPanel.Count());
  EXPECT_TRUE(FCopy->OblKrepPanel.Items(0).NotOtw);
  EXPECT_FALSE(FCopy->OblKrepPanel.Items(1).NotOtw);
  UpdateSelectedPanels(true);
  ASSERT_EQ(1, FCopy->OblKrepPanel.Count());
  EXPECT_EQ(5, FCopy->OblKrepPanel.Items(0).nom());
}

TEST_F(SelectedPanels, ASelectedMateKeepsTheFastener)
{
  // With panel 2 selected as well, fastener 4 has both its halves in the selection, so even the
  // removing call leaves it unmarked.
  FOther->jrk = true;
  UpdateSelectedPanels(true);
  ASSERT_EQ(2, FCopy->OblKrepPanel.Count());
  EXPECT_FALSE(FCopy->OblKrepPanel.Items(0).NotOtw);
}

} // namespace
