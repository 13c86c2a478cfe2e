// Position callouts on real views drawn on a windowless workbench: which rectangle of
// which view carries a number, the frame the callouts stand on and its sides, and the
// callout elements written into the view's buffer.
#include "drawings/drawers/PositionCallouts.h"
#include "drawings/tests/ViewsFixture.h"
#include "drawings/tests/TestScenes.h"

#include "draft2d/editor/CommandEngine.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblBufer.h"
#include "draftcmds/engine/Engine.h"
#include "draftcmds/engine/ExtClipboard.h"
#include "drawings/DrawingError.h"
#include "drawings/sheets/ObjectViewProvider.h"
#include "furniture/FurnitureModel.h"
#include "geometry/Geometry2D.h"
#include "kernel3d/List3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double Tol = 0.001;

// Every callout sign of B, blocks entered.
void Signs(const TOblBufer& B, std::vector<const TSpecznak*>& Out)
{
  for (int i = 0; i < B.Count(); ++i) {
    TElement* e = B.Items(i);
    if (auto* s = dynamic_cast<TSpecznak*>(e))
      Out.push_back(s);
    else if (auto* st = dynamic_cast<TStructurs*>(e); st && !dynamic_cast<TRazmer*>(e))
      Signs(*st->Structur, Out);
  }
}

std::vector<const TSpecznak*> Signs(const TOblBufer& B)
{
  std::vector<const TSpecznak*> out;
  Signs(B, out);
  return out;
}

std::vector<TObjectViewRect*> Carrying(TObjViewDrawer& D)
{
  std::vector<TObjectViewRect*> out;
  for (TObjectViewRect* r : D.RectList())
    if (r->DrawSPC)
      out.push_back(r);
  return out;
}

bool SegmentsCross(const T2DPoint& A1, const T2DPoint& A2, const T2DPoint& B1, const T2DPoint& B2)
{
  const double d1 = SideOfLine2D(A1, A2, B1), d2 = SideOfLine2D(A1, A2, B2);
  const double d3 = SideOfLine2D(B1, B2, A1), d4 = SideOfLine2D(B1, B2, A2);
  return ((d1 > Tol && d2 < -Tol) || (d1 < -Tol && d2 > Tol)) && ((d3 > Tol && d4 < -Tol) || (d3 < -Tol && d4 > Tol));
}

class Callouts : public ViewsScene {
protected:
  void SetUp() override
  {
    ViewsScene::SetUp();
    View.ViewStyle = 2;
    View.PositionsEnabled = true;
    View.PositionsForDetails = true;
    View.PositionsType = 0;
  }
  // A panel parallel to the front view with a position.
  TFurnPanel* Part(double Wd, double H, const TVector3d& Pos, const std::string& ArtPos)
  {
    TFurnPanel* p = Panel(Wd, H, Pos);
    p->SetArtPos(ArtPos);
    return p;
  }
  // Views of the whole model, then the decision on their callouts.
  void Decide(std::vector<std::unique_ptr<TObjViewDrawer>>& Views, TDrawerListPositions& L)
  {
    for (auto& v : Views) {
      Draw(*v);
      L.Add(*v);
    }
    L.SetParams(View);
    ASSERT_TRUE(L.CheckNeededPositions());
  }
  // The front view of the model with N callouts decided and placed on their frame.
  TSPCAligner& PlacedFront(size_t N)
  {
    Front = Views({avFront});
    TDrawerListPositions L;
    Decide(Front, L);
    EXPECT_EQ(Carrying(*Front[0]).size(), N);
    Aligner = std::make_unique<TSPCAligner>(*Front[0]);
    Aligner->AlignPositions();
    return *Aligner;
  }
  std::vector<std::unique_ptr<TObjViewDrawer>> Front;
  std::unique_ptr<TSPCAligner> Aligner;

  std::vector<std::unique_ptr<TObjViewDrawer>> Views(std::initializer_list<TAssemblyViewType> Types)
  {
    std::vector<std::unique_ptr<TObjViewDrawer>> out;
    for (TAssemblyViewType t : Types)
      out.push_back(std::make_unique<TObjViewDrawer>(t));
    return out;
  }
};

} // namespace

TEST_F(Callouts, OneViewCollapsesEqualPositionsOnlyWhenAsked)
{
  Part(100, 50, {0, 0, 0}, "1");
  Part(100, 50, {300, 0, 0}, "1");
  Part(80, 40, {600, 0, 0}, "2");
  struct {
    bool DeleteDuplicates;
    size_t Expected;
  } cases[] = {{true, 2}, {false, 3}};
  for (const auto& c : cases) {
    View.PositionsDeleteDuplicates = c.DeleteDuplicates;
    auto v = Views({avFront});
    TDrawerListPositions L;
    Decide(v, L);
    const auto with = Carrying(*v[0]);
    EXPECT_EQ(with.size(), c.Expected) << c.DeleteDuplicates;
    std::vector<std::string> numbers;
    for (TObjectViewRect* r : with)
      numbers.push_back(r->Obj->ArtPos());
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), "2"), 1);
    // Every rectangle that carries a callout gets one drawn.
    v[0]->AlignAndDrawSPC();
    EXPECT_EQ(Signs(v[0]->DrBufer()).size(), c.Expected);
  }
}

TEST_F(Callouts, SharedNumbersGoToTheViewWhereTheyOverlapLeast)
{
  // Wire frames: the part behind stays in the front view.
  View.ViewStyle = 1;
  View.PositionsDeleteDuplicates = false;
  struct {
    double SecondZ, SecondX;
    int BestView; // 0 front, 1 top
  } cases[] = {
      // One behind the other: they cover each other in front, lie apart seen from above.
      {-100, 0, 1},
      // Side by side: apart in both views, the first view wins the tie.
      {0, 300, 0},
  };
  for (const auto& c : cases) {
    DS.Model()->Clear();
    Part(100, 50, {0, 0, 0}, "4");
    Part(100, 50, {c.SecondX, 0, c.SecondZ}, "4");
    auto v = Views({avFront, avTop});
    TDrawerListPositions L;
    Decide(v, L);
    EXPECT_EQ(Carrying(*v[static_cast<size_t>(c.BestView)]).size(), 2u) << c.SecondZ;
    EXPECT_TRUE(Carrying(*v[static_cast<size_t>(1 - c.BestView)]).empty()) << c.SecondZ;
  }
}

TEST_F(Callouts, ObjectsThatCannotCarryACalloutInAnyViewGetNone)
{
  Part(100, 50, {0, 0, 0}, "1");
  Part(100, 50, {300, 0, 0}, "2");
  auto v = Views({avStandart, avStandart});
  TDrawerListPositions L;
  Decide(v, L);
  for (auto& d : v) {
    EXPECT_TRUE(Carrying(*d).empty());
    d->AlignAndDrawSPC();
    EXPECT_TRUE(Signs(d->DrBufer()).empty());
  }
}

TEST_F(Callouts, AnObjectWithoutLinesInTheOnlyViewGetsNoCallout)
{
  // The part behind is hidden whole: its rectangle has no extents.
  Part(100, 50, {0, 0, 0}, "1");
  Part(60, 30, {20, 10, -100}, "2");
  auto v = Views({avFront});
  TDrawerListPositions L;
  Decide(v, L);
  const auto with = Carrying(*v[0]);
  ASSERT_EQ(with.size(), 1u);
  EXPECT_EQ(with[0]->Obj->ArtPos(), "1");
  v[0]->AlignAndDrawSPC();
  EXPECT_EQ(Signs(v[0]->DrBufer()).size(), 1u);
}

TEST_F(Callouts, ASharedNumberHiddenInTheFirstViewStillGetsOneCallout)
{
  // The second "5" is hidden whole from the front and seen from above.
  View.PositionsDeleteDuplicates = true;
  Part(100, 50, {0, 0, 0}, "5");
  Part(60, 30, {20, 10, -100}, "5");
  auto v = Views({avFront, avTop});
  TDrawerListPositions L;
  Decide(v, L);
  EXPECT_EQ(Carrying(*v[0]).size() + Carrying(*v[1]).size(), 1u);
}

TEST_F(Callouts, TheMostElongatedRectangleUnlessItIsDegenerate)
{
  // 100 x 50 seen from the front (ratio 0.5), 16 x 50 from the left (0.32).
  Part(100, 50, {0, 0, 0}, "3");
  {
    auto v = Views({avFront, avLeft});
    TDrawerListPositions L;
    Decide(v, L);
    EXPECT_TRUE(Carrying(*v[0]).empty());
    EXPECT_EQ(Carrying(*v[1]).size(), 1u);
  }
  // The left view's rectangle squeezed below the ratio 0.001: the front one is taken.
  {
    auto v = Views({avFront, avLeft});
    TDrawerListPositions L;
    for (auto& d : v) {
      Draw(*d);
      L.Add(*d);
    }
    TObjectViewRect* side = v[1]->RectList().front();
    side->Max.x = side->Min.x + 0.0001 * (side->Max.y - side->Min.y);
    L.SetParams(View);
    ASSERT_TRUE(L.CheckNeededPositions());
    EXPECT_EQ(Carrying(*v[0]).size(), 1u);
    EXPECT_TRUE(Carrying(*v[1]).empty());
  }
  // Alone, the degenerate rectangle still carries the callout.
  {
    auto v = Views({avLeft});
    Draw(*v[0]);
    TObjectViewRect* side = v[0]->RectList().front();
    side->Max.x = side->Min.x + 0.0001 * (side->Max.y - side->Min.y);
    TDrawerListPositions L;
    L.Add(*v[0]);
    L.SetParams(View);
    ASSERT_TRUE(L.CheckNeededPositions());
    EXPECT_EQ(Carrying(*v[0]).size(), 1u);
  }
}

TEST_F(Callouts, EqualCentresAndNumbersLeaveOneRectangle)
{
  View.ViewStyle = 1;
  View.PositionsDeleteDuplicates = false;
  Part(100, 50, {0, 0, 0}, "6");
  Part(100, 50, {0, 0, 0}, "6");
  Part(100, 50, {0, 0, 0}, "7");
  auto v = Views({avFront});
  TDrawerListPositions L;
  Decide(v, L);
  std::vector<std::string> left;
  for (TObjectViewRect* r : v[0]->RectList())
    left.push_back(r->Obj->ArtPos());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"6", "7"}));
}

TEST_F(Callouts, CalloutKindsByPositionsType)
{
  Part(100, 50, {0, 0, 0}, "9");
  struct {
    int Type;
    int Sign; // 0: none
  } cases[] = {{0, 19}, {1, 52}, {2, 36}, {3, 0}};
  for (const auto& c : cases) {
    View.PositionsType = c.Type;
    auto v = Views({avFront});
    TDrawerListPositions L;
    Decide(v, L);
    v[0]->AlignAndDrawSPC();
    const auto signs = Signs(v[0]->DrBufer());
    if (c.Sign == 0) {
      EXPECT_TRUE(signs.empty());
      continue;
    }
    ASSERT_EQ(signs.size(), 1u) << c.Type;
    EXPECT_EQ(signs[0]->nomspc, c.Sign);
    // The sign stands at the part's centre; the circle of type 1 is centred there.
    EXPECT_NEAR(signs[0]->Tp.xp, 50, Tol);
    EXPECT_NEAR(signs[0]->Tp.yp, 25, Tol);
    if (c.Type == 1) {
      bool circle = false;
      for (int i = 0; i < signs[0]->Inner()->Count(); ++i)
        if (auto* o = dynamic_cast<TOkr*>(signs[0]->Inner()->Items(i))) {
          circle = true;
          EXPECT_NEAR(o->TOk.pl1.xp, 50, Tol);
          EXPECT_NEAR(o->TOk.pl1.yp, 25, Tol);
        }
      EXPECT_TRUE(circle);
    }
  }
}

TEST_F(Callouts, WithBlocksACalloutGoesIntoItsObjectsBlock)
{
  View.MakeObjectsBlocks = true;
  Part(100, 50, {0, 0, 0}, "11");
  auto v = Views({avFront});
  TDrawerListPositions L;
  Decide(v, L);
  v[0]->AlignAndDrawSPC();
  const TOblBufer& B = v[0]->DrBufer();
  ASSERT_EQ(B.Count(), 1);
  auto* block = dynamic_cast<TStructurs*>(B.Items(0));
  ASSERT_NE(block, nullptr);
  bool inside = false;
  for (int i = 0; i < block->Structur->Count(); ++i)
    inside |= dynamic_cast<TSpecznak*>(block->Structur->Items(i)) != nullptr;
  EXPECT_TRUE(inside);
}

TEST_F(Callouts, SquareFrameCapacityIsAQuarterPlusOne)
{
  // Square views: N parts on a diagonal of a square model, in wire frames.
  View.ViewStyle = 1;
  for (int n : {1, 3, 4, 7, 8, 13}) {
    DS.Model()->Clear();
    Panel(400, 400, {0, 0, -50});
    for (int i = 0; i < n; ++i)
      Part(10, 10, {20.0 + i * 25, 20.0 + i * 25, 0}, std::to_string(i + 1));
    const TSPCAligner& a = PlacedFront(static_cast<size_t>(n));
    EXPECT_EQ(a.Counts.CountH, n / 4 + 1) << n;
    EXPECT_EQ(a.Counts.CountV, n / 4 + 1) << n;
    EXPECT_NEAR(a.TR.x - a.BL.x, 400 + 8 * 3.5, Tol);
    const TSPCAlignerSidesCount& k = a.Counts;
    EXPECT_EQ(k.LeftCount + k.RightCount + k.TopCount + k.BottomCount, n);
    // Every callout got a place outside the frame's inside.
    for (TObjectViewRect* r : Carrying(*Front[0]))
      EXPECT_FALSE(r->SPCPos.x > a.BL.x + Tol && r->SPCPos.x < a.TR.x - Tol && r->SPCPos.y > a.BL.y + Tol &&
                   r->SPCPos.y < a.TR.y - Tol);
    EXPECT_FALSE(a.Counts.NeedMove()) << n;
  }
}

TEST_F(Callouts, AnOverfullSideGrowsEquallyAlongTheDiagonals)
{
  // Tiny parts on a ring in a square of about 3 mm: the frame is some 31 mm wide and
  // the top side cannot hold its three callouts at the spacing: it grows until its
  // four steps are a spacing each, the one that keeps facing numbers apart.
  View.ViewStyle = 1;
  const int n = 12;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n;
    Part(0.2, 0.2, {2 + 1.5 * std::cos(a) - 0.1, 2 + 1.5 * std::sin(a) - 0.1, 0}, std::to_string(i + 1));
  }
  const TSPCAligner& a = PlacedFront(n);
  const double h = 3.5;
  const double w = GetTextWidth(Ctx().ParRaz80.FontName, Ctx().ParRaz80.Italic, "99", 2 * h, 1);
  const double s = std::max({(2 * h + 2) * 2, 4 + w, 2 * (w + 2) + 1});
  const double side = a.TR.x - a.BL.x;
  ASSERT_NEAR(side, 3.2 + 28, Tol);
  ASSERT_NEAR(a.TR.y - a.BL.y, side, Tol);
  // The three parts at the top of the ring stand on the top side.
  std::vector<TObjectViewRect*> top;
  for (TObjectViewRect* r : Front[0]->RectList())
    if (r->DrawSPC && r->Center.y > 3)
      top.push_back(r);
  ASSERT_EQ(top.size(), static_cast<size_t>(n / 4));
  ASSERT_GT((top.size() + 1) * s, side);
  const double grow = ((top.size() + 1) * s - side) / 2;
  std::vector<double> xs;
  for (TObjectViewRect* r : top) {
    // The ends moved up the diagonals by as much as they moved out (r = 1).
    EXPECT_NEAR(r->SPCPos.y, a.TL.y + grow, Tol);
    xs.push_back(r->SPCPos.x);
  }
  std::sort(xs.begin(), xs.end());
  const double step = (side + 2 * grow) / (top.size() + 1);
  EXPECT_NEAR(step, s, Tol);
  for (size_t i = 0; i < xs.size(); ++i)
    EXPECT_NEAR(xs[i], a.TL.x - grow + step / 2 + static_cast<double>(i) * step, Tol);
}

// The spacing is a length on paper: the width of the numbers is divided by the scale
// like the rest (neither missing nor twice), so at two scales an overfull top side keeps
// its callouts equally far apart on the sheet, far enough for two four-digit numbers
// facing each other.
TEST_F(Callouts, TheSpacingOfWideNumbersFollowsTheScale)
{
  View.ViewStyle = 1;
  const int n = 12;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n;
    Part(0.2, 0.2, {2 + 1.5 * std::cos(a) - 0.1, 2 + 1.5 * std::sin(a) - 0.1, 0}, std::to_string(1001 + i));
  }
  const double h = 3.5;
  // The number's width on paper, measured at the scale 1.
  Ctx().Drafting.MstbTek = 1;
  const double w = GetTextWidth(Ctx().ParRaz80.FontName, Ctx().ParRaz80.Italic, "1001", 2 * h, 1);
  std::vector<double> onPaper;
  for (const double m : {1.0, 0.25}) {
    SCOPED_TRACE(m);
    View.DrawMstb = m;
    Ctx().Drafting.MstbTek = m;
    Front = Views({avFront});
    TDrawerListPositions L;
    Decide(Front, L);
    Ctx().Drafting.MstbTek = m;
    TSPCAligner a(*Front[0]);
    a.AlignPositions();
    // The top row: the highest height shared by callouts (a side column has a height
    // of its own for each).
    const std::vector<TObjectViewRect*> with = Carrying(*Front[0]);
    double top = -1e300;
    for (const TObjectViewRect* r : with)
      for (const TObjectViewRect* o : with)
        if (o != r && std::fabs(o->SPCPos.y - r->SPCPos.y) < Tol)
          top = std::max(top, r->SPCPos.y);
    ASSERT_GT(top, a.TL.y - Tol);
    std::vector<double> xs;
    for (const TObjectViewRect* r : with)
      if (std::fabs(r->SPCPos.y - top) < Tol)
        xs.push_back(r->SPCPos.x);
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_NEAR(xs[2] - xs[1], xs[1] - xs[0], Tol);
    onPaper.push_back((xs[1] - xs[0]) * m);
    EXPECT_NEAR(onPaper.back(), 2 * (w + 2) + 1, Tol);
  }
  EXPECT_NEAR(onPaper[0], onPaper[1], Tol);
}

TEST_F(Callouts, CrowdedSeededViewsGetCalloutsThatDoNotCross)
{
  for (unsigned seed : {3u, 17u, 2026u}) {
    DS.Model()->Clear();
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> at(0, 900), size(8, 120);
    const int n = 40;
    for (int i = 0; i < n; ++i)
      Part(size(rng), size(rng) * 0.6, {at(rng), at(rng) * 0.5, -static_cast<double>(i)}, std::to_string(i + 1));
    auto v = Views({avFront});
    TDrawerListPositions L;
    Decide(v, L);
    v[0]->AlignAndDrawSPC();
    const auto with = Carrying(*v[0]);
    ASSERT_FALSE(with.empty());
    EXPECT_EQ(Signs(v[0]->DrBufer()).size(), with.size());
    // Here every side holds its callouts on the frame, 4 text heights off the view.
    const TObjectViewRect& root = *v[0]->RectList().ModelRect;
    const double d = 4 * 3.5;
    const auto sideOf = [&](const T2DPoint& P) {
      if (std::fabs(P.y - (root.Max.y + d)) < Tol)
        return spcTop;
      if (std::fabs(P.y - (root.Min.y - d)) < Tol)
        return spcBottom;
      if (std::fabs(P.x - (root.Min.x - d)) < Tol)
        return spcLeft;
      if (std::fabs(P.x - (root.Max.x + d)) < Tol)
        return spcRight;
      return spcNone;
    };
    for (size_t i = 0; i < with.size(); ++i) {
      const T2DPoint& p = with[i]->SPCPos;
      ASSERT_NE(sideOf(p), spcNone) << seed << ": " << p.x << ", " << p.y;
      for (size_t j = i + 1; j < with.size(); ++j) {
        EXPECT_GT(PointDistance2D(p, with[j]->SPCPos), 7.0) << seed;
        // Leaders to one side never cross (those to two sides may, near a corner).
        if (sideOf(p) == sideOf(with[j]->SPCPos)) {
          EXPECT_FALSE(SegmentsCross(with[i]->Center, p, with[j]->Center, with[j]->SPCPos))
              << seed << ": " << with[i]->Obj->ArtPos() << " and " << with[j]->Obj->ArtPos();
        }
      }
    }
  }
}

TEST_F(Callouts, PositionsOffSwitchesEveryKindOff)
{
  View.PositionsEnabled = false;
  View.PositionsForFast = View.PositionsForDetails = View.PositionsForAsm = true;
  View.PositionsDeleteDuplicates = true;
  TDrawerListPositions L;
  L.SetParams(View);
  EXPECT_FALSE(L.Params().PositionsForFast);
  EXPECT_FALSE(L.Params().PositionsForDetails);
  EXPECT_FALSE(L.Params().PositionsForAsm);
  EXPECT_FALSE(L.Params().PositionsDeleteDuplicates);
  EXPECT_FALSE(L.Params().DrawPositions());

  Part(100, 50, {0, 0, 0}, "1");
  TFurnAsm* asmb = test_scenes::AddAssembly(DS.Model(), {}, "2");
  Panel(50, 50, {300, 0, 0}, asmb);
  auto v = Views({avFront});
  Decide(v, L);
  EXPECT_TRUE(Carrying(*v[0]).empty());
  EXPECT_TRUE(v[0]->RectList().empty());
}

TEST_F(Callouts, WhatIsStruckFromTheCallouts)
{
  struct {
    const char* Case;
    bool Details, Asm, InBlocks;
    std::vector<std::string> Expected;
  } cases[] = {
      {"all kinds", true, true, false, {"1", "2", "4"}},
      {"no parts", false, true, false, {"2"}},
      {"no assemblies", true, false, false, {"1", "4"}},
      {"not in blocks", true, true, true, {"1", "2"}},
  };
  for (const auto& c : cases) {
    DS.Model()->Clear();
    Part(100, 50, {0, 0, 0}, "1");
    // An assembly carries its number; what lies inside it does not.
    TFurnAsm* asmb = test_scenes::AddAssembly(DS.Model(), {}, "2");
    Panel(50, 50, {300, 0, 0}, asmb)->SetArtPos("3");
    auto* block = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
    Panel(50, 50, {600, 0, 0}, block)->SetArtPos("4");
    Part(50, 50, {900, 0, 0}, "");         // no position
    Part(50, 50, {1200, 0, 0}, "5")->SetName("Заглушка 1"); // an exception mask
    View.PositionsExceptions = {"заглушка*"};
    View.PositionsForDetails = c.Details;
    View.PositionsForAsm = c.Asm;
    auto v = Views({avFront});
    TDrawerListPositions L;
    L.DisablePositionsInBlocks = c.InBlocks;
    Decide(v, L);
    std::vector<std::string> got;
    for (TObjectViewRect* r : Carrying(*v[0]))
      got.push_back(r->Obj->ArtPos());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.Expected) << c.Case;
  }
}

TEST_F(Callouts, ACancelAtTheStartLeavesEveryCalloutOff)
{
  Part(100, 50, {0, 0, 0}, "1");
  auto v = Views({avFront});
  Draw(*v[0]);
  TDrawerListPositions L;
  L.Add(*v[0]);
  L.SetParams(View);
  int reports = 0;
  L.OnProgress = [&](double, bool& Cancel, const std::string&) { Cancel = ++reports == 1; };
  EXPECT_FALSE(L.CheckNeededPositions());
  EXPECT_TRUE(Carrying(*v[0]).empty());
  v[0]->AlignAndDrawSPC();
  EXPECT_TRUE(Signs(v[0]->DrBufer()).empty());
}

TEST_F(Callouts, ItemOfAnotherClassRaises)
{
  TStringTable table(1, 1);
  TDrawerListPositions L;
  L.Add(table);
  EXPECT_THROW(L.Item(0), EDrawingError);
}

// The drafting commands' paste of 3D objects, through the drawers the program installs:
// a box of panels with an assembly drawn as the camera sees it, with its callouts.
TEST_F(Callouts, APastedBoxGetsItsViewAndCallouts)
{
  TCommandEngine& E = W->Engine();
  Part(400, 200, {0, 0, 0}, "2");
  Part(400, 200, {0, 0, -300}, "3");
  TFurnAsm* asmb = test_scenes::AddAssembly(DS.Model(), {}, "1");
  Panel(300, 200, {0, 0, -300}, asmb, XAxis)->SetArtPos("1.1");
  Panel(300, 200, {384, 0, -300}, asmb, XAxis)->SetArtPos("1.2");
  TList3D list;
  list.AddList(DS.Model());
  E.ExtClipboard().SaveObjects3D(DS, list, TVector3d(0, 0, 0));
  ASSERT_TRUE(E.ExtClipboard().Is3DAvailable());

  E.ObjectViews = MakeObjectViewProvider();
  // Wire frames: whatever way the camera looks, no part hides another.
  E.ClipboardPasteParamsDialog = [](TMvrModelViewParams& P) {
    P.ViewStyle = 1;
    P.PositionsEnabled = true;
    P.PositionsType = 0;
    return true;
  };
  E.StartCommand(CmdClass::ClipboardPaste);
  W->View().Idle();
  ASSERT_EQ(E.CurrentCommandClass(), CmdClass::ClipboardPaste);
  const TOblBufer& pasted = W->Editor().Model.OblSelect;
  ASSERT_GT(pasted.Count(), 0);

  // Thick contour lines, and one callout for each loose panel and for the assembly.
  std::vector<const TLin*> lines;
  const std::function<void(const TOblBufer&)> walk = [&](const TOblBufer& B) {
    for (int i = 0; i < B.Count(); ++i)
      if (auto* l = dynamic_cast<const TLin*>(B.Items(i)))
        lines.push_back(l);
      else if (auto* s = dynamic_cast<const TStructurs*>(B.Items(i)); s && !dynamic_cast<const TSpecznak*>(s))
        walk(*s->Structur);
  };
  walk(pasted);
  ASSERT_FALSE(lines.empty());
  T2DPoint mn{HugeValue, HugeValue}, mx{-HugeValue, -HugeValue};
  for (const TLin* l : lines) {
    EXPECT_EQ(l->tipl, 1);
    for (const Pnt& p : {l->Tli.pl1, l->Tli.pl2}) {
      mn = {std::min(mn.x, p.xp), std::min(mn.y, p.yp)};
      mx = {std::max(mx.x, p.xp), std::max(mx.y, p.yp)};
    }
  }
  const auto signs = Signs(pasted);
  ASSERT_EQ(signs.size(), 3u);
  std::vector<std::string> numbers;
  for (const TSpecznak* s : signs) {
    EXPECT_EQ(s->nomspc, 19);
    // Each callout points at the middle of what it numbers, inside the view.
    EXPECT_GT(s->Tp.xp, mn.x - Tol);
    EXPECT_LT(s->Tp.xp, mx.x + Tol);
    EXPECT_GT(s->Tp.yp, mn.y - Tol);
    EXPECT_LT(s->Tp.yp, mx.y + Tol);
    for (int i = 0; i < s->Inner()->Count(); ++i)
      if (auto* t = dynamic_cast<const TText*>(s->Inner()->Items(i)))
        numbers.push_back(t->Tte.txt);
  }
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3"}));
  E.CancelCommand();
  W->View().Idle();
}
