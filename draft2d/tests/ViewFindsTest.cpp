/*
 * Checks searches over all views and layers of a document, which report the nearest element in the
 * current view's units. The tests put lines straight into a layer, probe near them and read the
 * result from a Primitiv. Flags in FContext and on the views and layers decide what takes part.
 */
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/tests/ElementsTestSupport.h"
#include "draft2d/view/ViewSearch.h"

namespace {

// View 1 has the document's scale 1 and view 2 has 0.5, so 10 units of view 2 are 5 in view 1.
class ViewFinds : public TElementsTest {
protected:
  ViewFinds()
  {
    FModel.OknTek = &FDoc;
    FDoc.AddWid(0.5); // view 2
  }
  TOblBufer& Layer(int View, int L) { return *FDoc.Items(View)->Items(L); }
  TOblOkn FDoc{"d", 1.0};
  TElemTypes FAll = MakeElemTypes({0});
};

TEST_F(ViewFinds, AHitInAViewOfAnotherScaleIsReportedInTheCurrentViewsUnits)
{
  AddLin(Layer(2, 1), TLinSpec{.Seg = {{0, 0}, {10, 0}}});
  Primitiv prm;
  // In view 2 the probe is (4, 2). Its foot on the line is (4, 0), 2 away, which comes back as (2,
  // 0) and 1.
  FDoc.FindPrmAll(FAll, {2, 1}, false, prm);
  ASSERT_EQ(ElemLine, prm.npr);
  EXPECT_EQ(2, prm.nomerwid);
  EXPECT_EQ(1, prm.nomsl);
  EXPECT_EQ(0.5, prm.mstbw);
  EXPECT_DOUBLE_EQ(1.0, prm.MIN); // 2 in view 2, converted once
  EXPECT_EQ((Pnt{2, 0}), prm.pl);
  EXPECT_EQ((LIN{{0, 0}, {5, 0}}), prm.L);
  EXPECT_FALSE(FContext.FindInAllLayers);
  EXPECT_EQ(1.0, FContext.Drafting.MstbTek);
}

TEST_F(ViewFinds, InaccessibleLayersOnlyWhenAskedOrForConstructionLines)
{
  AddLin(Layer(1, 1), TLinSpec{.Seg = {{0, 0}, {10, 0}}});
  Layer(1, 1).Dostup = false;
  Primitiv prm;
  FDoc.FindPrm(FAll, {2, 1}, prm);
  EXPECT_EQ(0, prm.npr);
  FDoc.FindPrmAll(FAll, {2, 1}, true, prm);
  EXPECT_EQ(ElemLine, prm.npr);
  FContext.AuxConstructionCommand = true;
  FDoc.FindPrm(FAll, {2, 1}, prm);
  EXPECT_EQ(ElemLine, prm.npr);
  // Hidden views and layers are never searched.
  FDoc.Items(1)->SostW = 3;
  // prm still holds the line of the search before, so the 0 also shows that a miss clears it.
  FDoc.FindPrmAll(FAll, {2, 1}, true, prm);
  EXPECT_EQ(0, prm.npr);
}

TEST_F(ViewFinds, TiesGoToTheFirstViewAndLayer)
{
  FDoc.Items(1)->AddS(2, "second", true);
  // Layer 2 is filled before layer 1, so the result shows that layer order decides the tie, not
  // the order of adding.
  AddLin(Layer(1, 2), TLinSpec{.Seg = {{0, 1}, {10, 1}}});
  AddLin(Layer(1, 1), TLinSpec{.Seg = {{0, -1}, {10, -1}}});
  AddLin(Layer(2, 1), TLinSpec{.Seg = {{0, 2}, {20, 2}}}); // 1 away in the current units
  Primitiv prm;
  FDoc.FindPrmAll(FAll, {5, 0}, false, prm);
  EXPECT_EQ(1, prm.nomerwid);
  EXPECT_EQ(1, prm.nomsl);
  EXPECT_EQ((LIN{{0, -1}, {10, -1}}), prm.L);
}

TEST_F(ViewFinds, StructuresCountAsOneElementInTheElementWiseSearch)
{
  {
    auto b = NewBlock(Layer(2, 1), "B", false);
    AddLin(b.Target(), TLinSpec{.Seg = {{0, 0}, {10, 0}}});
  }
  Layer(2, 1).Dostup = false;
  Primitiv prm;
  // This search reaches the layer although it is inaccessible. It converts the point found, (4, 0)
  // in view 2, but leaves the distance in view 2's units.
  FDoc.FindStrPrm(FAll, {2, 1}, prm);
  EXPECT_EQ(ElemBlock, prm.npr);
  EXPECT_EQ(0, prm.adres);
  EXPECT_DOUBLE_EQ(2.0, prm.MIN); // as that search measured it
  EXPECT_EQ((Pnt{2, 0}), prm.pl);
}

TEST_F(ViewFinds, TheViewSearchCapturesWithinTwentyScreenUnits)
{
  FDoc.SetTekwid(1);
  // With KFokno 1, 4 pixels per mm and scale 1 this gives 5 drawing units; KFokno 2 would halve
  // it.
  const double capture = 20.0 / FContext.KFokno / FContext.PixPerMmX / FContext.Drafting.MstbTek;
  AddLin(Layer(1, 1), TLinSpec{.Seg = {{0, 0}, {10, 0}}});
  Primitiv prm;
  FDoc.Items(1)->FindPrm(FAll, {5, capture * 1.01}, prm, true);
  EXPECT_EQ(0, prm.npr);
  FDoc.Items(1)->FindPrm(FAll, {5, capture * 1.01}, prm, false);
  EXPECT_EQ(ElemLine, prm.npr);
  EXPECT_EQ(1, prm.nomerwid);
  FDoc.Items(1)->FindPrm(FAll, {5, capture * 0.99}, prm, true);
  EXPECT_EQ(ElemLine, prm.npr);
  // Layer 0 only when asked for and nothing else was found.
  Layer(1, 1).AllClear();
  AddLin(Layer(1, 0), TLinSpec{.Seg = {{0, 0}, {10, 0}}});
  FDoc.Items(1)->FindPrm(FAll, {5, 1}, prm, false);
  EXPECT_EQ(0, prm.npr);
  FDoc.Items(1)->FindPrmAllW(FAll, {5, 1}, prm, true, false);
  EXPECT_EQ(ElemLine, prm.npr);
  EXPECT_EQ(0, prm.nomsl);
}

TEST_F(ViewFinds, NearestPointAndHighlighting)
{
  FContext.XLsk = 6;
  FContext.YLsk = 8;
  FContext.Drafting.MstbTek = 2;
  Pnt pn;
  bool log = false;
  FDoc.FindPnt({1, 1}, pn, true, true, log);
  EXPECT_EQ((Pnt{3, 4}), pn);
  EXPECT_TRUE(log);
  AddLin(Layer(2, 1), TLinSpec{.Seg = {{0, 0}, {10, 0}}});
  // The line's end, at (2.5, 0) in current units, is nearer to the probe, yet with these flags the
  // middle is taken.
  FDoc.FindPnt({2.4, 0.1}, pn, false, true, log);
  EXPECT_EQ((Pnt{1.25, 0}), pn); // the middle (5, 0) of view 2 at scale 0.5, in units of 2

  Primitiv none;
  ZaswetPrimitiv(none, false, true);
  Primitiv prm;
  FDoc.FindPrmAll(FAll, {1.25, 0.1}, false, prm);
  ASSERT_EQ(ElemLine, prm.npr);
  ZaswetPrimitiv(prm, false, true);
  EXPECT_TRUE(Layer(2, 1).Items(0)->jrk);
  EXPECT_EQ(2.0, FContext.Drafting.MstbTek);
  // The layer holds one element, so address 5 names none and the call must leave element 0
  // highlighted.
  prm.adres = 5;
  ZaswetPrimitiv(prm, false, false);
  EXPECT_TRUE(Layer(2, 1).Items(0)->jrk);
}

} // namespace
