/*
 * Exercises the drawing edits of a panel block: stretching and moving through LinRN, turning
 * through Affin, the mirrored and kit copies, and fastener renumbering. The fixture points
 * FModel.OblWrite at its own buffer, so LinRN and Affin leave their result in FTarget and Only()
 * fetches it from there. LinRN also takes its window from FContext.KomPnt[1] and [2], so Window()
 * has to run before it. Only() expects a single result, which is why the tests that loop empty
 * FTarget on each pass.
 */
#include "draft2d/furniture2d/tests/PanelTestSupport.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

class PanelGeometryTest : public TModelTest {
protected:
  void SetUp() override { FModel.OblWrite = &FTarget; }

  TBlockM& Only()
  {
    EXPECT_EQ(1, FTarget.Count());
    return *dynamic_cast<TBlockM*>(FTarget.Items(FTarget.Count() - 1));
  }
  void Window(const Pnt& A, const Pnt& B)
  {
    FContext.KomPnt[1] = A;
    FContext.KomPnt[2] = B;
  }
  // Extent of the outline alone, corner to corner, so a moved panel measures the same as an
  // unmoved one.
  static Pnt Size(TBlockM& B)
  {
    Pnt a, b;
    OutlineOf(B).GabaritM(a, b);
    return b - a;
  }

  // FModel.OblWrite holds the address of this buffer during a test, so it has to outlive the edits
  // that write through it.
  TOblBufer FTarget{ScratchLayerNumber};
};

TEST_F(PanelGeometryTest, StretchTakesTheLargerComponent)
{
  auto b = RectanglePanel(3, 600, 400, 16);
  Window({-10, 390}, {700, 500}); // the top edge only
  // Of the shift (5, 7) only the larger part counts: the height becomes 400 + 7 = 407 and the
  // width stays 600.
  b->LinRN(true, 5, 7);
  TBlockM& s = Only();
  EXPECT_NEAR(600, Size(s).xp, 1e-9);
  EXPECT_NEAR(407, Size(s).yp, 1e-9);
  EXPECT_NEAR(407, s.Y, 1e-9);
  // The stretch must leave the caller's window as it was set.
  EXPECT_EQ((Pnt{-10, 390}), FContext.KomPnt[1]);
}

TEST_F(PanelGeometryTest, EdgeBandsFollowTheStretchedEdges)
{
  auto b = RectanglePanel(3, 600, 400, 16);
  // One band point in the middle of the top edge and one in the middle of the right edge.
  for (Pnt at : {Pnt{300, 400}, Pnt{600, 200}}) {
    auto k = std::make_unique<TKrepeg>(0, 0);
    k->tp2 = at;
    k->tp22 = at + Pnt{10, 10};
    k->Dlina = 2;
    b->OblRasklad.Add(std::move(k));
  }
  b->NewKromka();
  Window({-10, 390}, {700, 500});
  b->LinRN(true, 0, 50);
  TBlockM& s = Only();
  ASSERT_EQ(2, s.OblRasklad.Count());
  std::vector<Pnt> at;
  for (int i = 0; i < s.OblRasklad.Count(); ++i)
    at.push_back(s.OblRasklad.Items(i).tp2);
  // The order of the bands after the stretch is not fixed, so the points are searched for. Both
  // move by the full 50: the right one goes from 200 to 250, not to the new middle of its edge at
  // 225.
  EXPECT_NE(std::find(at.begin(), at.end(), Pnt{300, 450}), at.end());
  EXPECT_NE(std::find(at.begin(), at.end(), Pnt{600, 250}), at.end());
  int banded = 0;
  for (int i = 0; i < OutlineOf(s).Count(); ++i)
    banded += OutlineOf(s).Items(i)->tipl == 8;
  EXPECT_EQ(2, banded);
}

TEST_F(PanelGeometryTest, ASidePanelIsStretchedOnlyInItsPlane)
{
  auto b = RectanglePanel(1, 600, 400, 16);
  Window({590, -10}, {700, 500});
  // The window holds the right edge and the shift is 10 along x, yet a panel of Tip 1 comes out at
  // 600 x 400. A result is still written to the target.
  b->LinRN(true, 10, 0);
  TBlockM& s = Only();
  EXPECT_NEAR(600, Size(s).xp, 1e-9);
  EXPECT_NEAR(400, Size(s).yp, 1e-9);
}

TEST_F(PanelGeometryTest, APanelWhollyInsideMovesAndKeepsItsNumber)
{
  auto b = RectanglePanel(3, 600, 400, 16);
  b->NomerPanel = 12;
  FContext.NomPanelTek = 40;
  // The window encloses the whole outline, so LinRN moves the panel by 30 instead of stretching
  // it.
  Window({-10, -10}, {700, 500});
  FContext.KomPnt[9] = {0, 0};
  b->LinRN(true, 0, 30);
  TBlockM& s = Only();
  // The number stays 12 although the running number stands at 40.
  EXPECT_EQ(12, s.NomerPanel);
  Pnt a, c;
  OutlineOf(s).GabaritM(a, c);
  EXPECT_NEAR(30, a.yp, 1e-9);
  EXPECT_NEAR(30, s.p.yp, 1e-9);
  // The flag has to be down again afterwards, or the next Affin would keep the old number instead
  // of taking a new one.
  EXPECT_FALSE(FContext.KeepNomerPanel);
}

TEST_F(PanelGeometryTest, AMaterialOfKind2LimitsTheStretch)
{
  for (double width : {600.0, 700.0}) {
    FTarget.AllClear();
    auto b = RectanglePanel(3, 400, 600, 16);
    b->SetOrient("W");
    b->ParamM.AddNew("Стекло", "", 4, width, 2);
    Window({-10, 590}, {500, 700});
    b->LinRN(true, 0, 50);
    TBlockM& s = Only();
    // The stretch asks for 600 + 50 = 650. With a material width of 600 that is too much and the
    // panel stays at 600; with 700 it gets the full 650.
    EXPECT_NEAR(width < 650 ? 600 : 650, Size(s).yp, 1e-9) << width;
  }
}

TEST_F(PanelGeometryTest, AMoveRenumbersUnlessNumbersAreKept)
{
  for (bool keep : {false, true}) {
    FTarget.AllClear();
    auto b = RectanglePanel(3, 600, 400, 16);
    b->NomerPanel = 5;
    b->imjpaneli = "Полка";
    b->SetOrient("W");
    FContext.NomPanelTek = 9;
    FContext.KeepNomerPanel = keep;
    b->Affin(false, 0, 100, 50, 1, Pnt{0, 0}, true);
    TBlockM& s = Only();
    // Without the flag the moved panel takes the next running number, 9 + 1 = 10; with it the
    // panel keeps its 5.
    EXPECT_EQ(keep ? 5 : 10, s.NomerPanel);
    EXPECT_EQ(3, s.Tip);
    EXPECT_EQ("Полка", s.imjpaneli);
    EXPECT_EQ("W", s.GetOrient());
    Pnt a, c;
    OutlineOf(s).GabaritM(a, c);
    EXPECT_NEAR(100, a.xp, 1e-9);
    EXPECT_NEAR(50, a.yp, 1e-9);
  }
}

TEST_F(PanelGeometryTest, TurningIntoAnotherPlaneRenamesDefaultNamesOnly)
{
  struct Case {
    std::string Name;
    std::string After;
  } cases[] = {{"Дверь вертикальная", "Дверь горизонтальная"},
               {"Вертикальная", "Горизонтальная"},
               {"Боковина левая", "Боковина левая"}};
  for (const Case& c : cases) {
    FTarget.AllClear();
    auto b = RectanglePanel(1, 600, 400, 16);
    b->imjpaneli = c.Name;
    b->Affin(false, Pi / 2, 0, 0, 1, Pnt{0, 0}, true);
    TBlockM& s = Only();
    EXPECT_EQ(2, s.Tip) << c.Name;
    EXPECT_EQ(c.After, s.imjpaneli);
    // The quarter turn is expressed by the change of Tip from 1 to 2, so no angle may remain, or
    // the turn would count twice.
    EXPECT_EQ(0.0, s.fix);
  }
}

TEST_F(PanelGeometryTest, FastenersOfAListAreNumberedDensely)
{
  TOblBufer list(ScratchLayerNumber);
  auto a = RectanglePanel(3, 600, 400, 16);
  auto b = RectanglePanel(3, 600, 400, 16);
  for (int n : {7, 3})
    a->OblKrepPanel.Add(std::make_unique<TKrepeg>(n, 0));
  for (int n : {7, 12})
    b->OblKrepPanel.Add(std::make_unique<TKrepeg>(n, 0));
  // The list takes ownership and leaves a and b empty, so the panels are reached through the
  // returned references from here on.
  TBlockM& pa = static_cast<TBlockM&>(*list.Add(std::move(a)));
  TBlockM& pb = static_cast<TBlockM&>(*list.Add(std::move(b)));
  TDraftServices s;
  InstallFurnitureServices(s);
  ASSERT_TRUE(s.RenumberFastenersInList);
  // The distinct numbers over both panels are 3, 7 and 12, which become 1, 2 and 3. The order of
  // the fasteners within each panel does not change.
  s.RenumberFastenersInList(list);
  EXPECT_EQ(2, pa.OblKrepPanel.Items(0).nom());
  EXPECT_EQ(1, pa.OblKrepPanel.Items(1).nom());
  EXPECT_EQ(2, pb.OblKrepPanel.Items(0).nom()); // one fastener shared by both
  EXPECT_EQ(3, pb.OblKrepPanel.Items(1).nom());
}

TEST_F(PanelGeometryTest, MirroredCopyForTheOtherSide)
{
  auto b = RectanglePanel(3, 600, 400, 16);
  TKrepeg& k = b->OblKrepPanel.Add(std::make_unique<TKrepeg>(1, 0));
  k.tp2 = {100, 50};
  k.MasOtw.AddOK({100, 50}, 5, 10, 0, 0, false, false, true, "", 0, 0);
  auto c = b->SummetForIzo();
  // Mirrored within the width: 600 - 100 = 500, with y unchanged. The hole moves along with its
  // fastener and changes face.
  EXPECT_EQ((Pnt{500, 50}), c->OblKrepPanel.Items(0).tp2);
  EXPECT_EQ((Pnt{500, 50}), c->OblKrepPanel.Items(0).MasOtw.Items(0).tp2);
  EXPECT_FALSE(c->OblKrepPanel.Items(0).MasOtw.Items(0).speredi);
  EXPECT_FALSE(c->OblKrepPanel.Items(0).Speredi);
  EXPECT_NEAR(600, Size(*c).xp, 1e-9);
}

TEST_F(PanelGeometryTest, KitCopyIsFlatAtTheOrigin)
{
  auto b = RectanglePanel(3, 600, 400, 16);
  b->p = {30, 200, 100};
  b->SetOrient("H");
  auto kit = b->AffinKolj();
  EXPECT_EQ(3, kit->Tip);
  EXPECT_EQ("N", kit->GetOrient());
  Pnt a, c;
  kit->WorkObl0->GabaritM(a, c);
  EXPECT_NEAR(0, a.xp, 1e-9);
  EXPECT_NEAR(0, a.yp, 1e-9);
  // The kit copy is handed back to the caller only; the write target receives nothing and is still
  // the same buffer afterwards.
  EXPECT_EQ(0, FTarget.Count());
  EXPECT_EQ(&FTarget, FModel.OblWrite);
}

} // namespace
