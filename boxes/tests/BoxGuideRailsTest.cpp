// Rail profiles drawn into a contour.
#include "boxes/BoxGuideRails.h"

#include "furniture/FurnitureModel.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"

#include "geometry/Element2D.h"
#include "geometry/ElemList2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

namespace {

const T2DLine& Line(const T2DElemList& L, int I) { return static_cast<const T2DLine&>(*L[I]); }

struct RectCase {
  T2DRect Rect;
  bool Default;
  int Count;
  T2DPoint Min, Max;
};

class RailsRect : public testing::TestWithParam<RectCase> {};

TEST_P(RailsRect, RectangleGrownClampedOrNone)
{
  const RectCase& c = GetParam();
  T2DElemList Contour;
  TBoxDrawerGuideRails::MakeRailsRect(Contour, c.Rect, c.Default);
  ASSERT_EQ(Contour.Count(), c.Count);
  if (c.Count == 0)
    return;
  T2DPoint Min, Max;
  Contour.Gabarits(Min, Max);
  EXPECT_NEAR(Min.x, c.Min.x, 1e-9);
  EXPECT_NEAR(Min.y, c.Min.y, 1e-9);
  EXPECT_NEAR(Max.x, c.Max.x, 1e-9);
  EXPECT_NEAR(Max.y, c.Max.y, 1e-9);
  EXPECT_TRUE(Contour.IsClosedContour());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RailsRect,
    testing::Values(RectCase{{0, 37, 13, 45}, false, 4, {0, 37}, {13, 45}},
                    RectCase{{0, 37, 13, 45}, true, 4, {0, 27}, {13, 55}},
                    // The grown lower edge would fall below the box: it starts at 0.
                    RectCase{{0, 5, 13, 45}, true, 4, {0, 0}, {13, 55}},
                    RectCase{{13, 45, 0, 37}, false, 4, {0, 37}, {13, 45}},
                    // No gap beside the box: no rail.
                    RectCase{{0, 37, 0, 45}, true, 0, {}, {}},
                    RectCase{{0, 45, 13, 45}, false, 0, {}, {}}));

TEST(RailsBottom, TwoClosedOutlines)
{
  T2DElemList Contour;
  TBoxDrawerGuideRails::MakeRailsBottom(Contour, T2DRect{0, 0, 20, 40});
  ASSERT_EQ(Contour.Count(), 11 + 9);
  for (int i = 0; i < Contour.Count(); ++i)
    ASSERT_TRUE(Contour[i]->IsLine());
  // Each outline ends where it started.
  EXPECT_NEAR(Line(Contour, 0).Pos1.x, Line(Contour, 10).Pos2.x, 1e-12);
  EXPECT_NEAR(Line(Contour, 0).Pos1.y, Line(Contour, 10).Pos2.y, 1e-12);
  EXPECT_NEAR(Line(Contour, 11).Pos1.x, Line(Contour, 19).Pos2.x, 1e-12);
  EXPECT_NEAR(Line(Contour, 11).Pos1.y, Line(Contour, 19).Pos2.y, 1e-12);
  T2DPoint Min, Max;
  Contour.Gabarits(Min, Max);
  EXPECT_NEAR(Min.x, -12, 1e-9);
  EXPECT_NEAR(Min.y, -10, 1e-9);
  EXPECT_NEAR(Max.x, 20, 1e-9);
  EXPECT_NEAR(Max.y, 57, 1e-9);
  // The hook of the second outline sits in the middle of the rail.
  EXPECT_NEAR(Line(Contour, 14).Pos2.x, 10, 1e-12);
  EXPECT_NEAR(Line(Contour, 14).Pos2.y, 56, 1e-12);
}

struct SideCase {
  bool Default;
  double MinY, MaxY;
};

class RailsSide : public testing::TestWithParam<SideCase> {};

TEST_P(RailsSide, TwoPartsMirroredAboutTheMiddle)
{
  T2DElemList Contour;
  // Middle height 20 of the rail 10..50, lifted by 30.
  TBoxDrawerGuideRails::MakeRailsSide(Contour, T2DRect{0, 10, 20, 50}, GetParam().Default);
  ASSERT_EQ(Contour.Count(), 28);
  T2DPoint Min, Max;
  Contour.Gabarits(Min, Max);
  EXPECT_NEAR(Min.x, 0, 1e-9);
  EXPECT_NEAR(Max.x, 20, 1e-9);
  EXPECT_NEAR(Min.y, GetParam().MinY, 1e-9);
  EXPECT_NEAR(Max.y, GetParam().MaxY, 1e-9);
  // The mirrored copy of every line lies opposite it about y = 30.
  for (int i = 0; i < 14; ++i) {
    EXPECT_NEAR(Line(Contour, i).Pos1.y - 30, 30 - Line(Contour, i + 14).Pos1.y, 1e-9) << i;
    EXPECT_NEAR(Line(Contour, i).Pos2.x, Line(Contour, i + 14).Pos2.x, 1e-9) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RailsSide, testing::Values(SideCase{false, 10, 50}, SideCase{true, -5, 65}));

}  // namespace

namespace {

// A box 500 deep and 436 wide in a niche opening of 464: a gap of 14 on each side.
const TRange3d Box = TRange3d::Create({14, 50, 0}, {450, 250, 500});
const TRange3d Facade = TRange3d::Create({0, 40, 0}, {464, 260, 520});

struct RowCase {
  bool BoxHoles, FromFacade;
  double Hole2;
  // Per row: x, whether it is a box row, and the z of its points in order.
  std::vector<std::tuple<double, bool, std::vector<double>>> Rows;
};

class RailHoles : public testing::TestWithParam<RowCase> {};

TEST_P(RailHoles, RowsInTheNicheAndInTheBox)
{
  const RowCase& c = GetParam();
  TBoxRailLayout Layout(Box, Facade, 37, c.Hole2);
  EXPECT_EQ(Layout.RailsPosY(), 87);
  const std::vector<TBoxRailHoleRow> Rows = Layout.HoleRows(c.BoxHoles, c.FromFacade);
  ASSERT_EQ(Rows.size(), c.Rows.size());
  for (size_t i = 0; i < Rows.size(); ++i) {
    const auto& [X, IsBox, Zs] = c.Rows[i];
    EXPECT_EQ(Rows[i].Niche, !IsBox) << i;
    std::vector<TVector3d> Points;
    Layout.HolePoints(Rows[i], {100, 224}, Points);
    const size_t PerHole = c.Hole2 != 0 ? 2 : 1;
    ASSERT_EQ(Points.size(), Zs.size() * PerHole) << i;
    for (size_t j = 0; j < Points.size(); ++j) {
      EXPECT_NEAR(Points[j].x, X, 1e-9) << i;
      EXPECT_NEAR(Points[j].z, Zs[j / PerHole], 1e-9) << i << " " << j;
      EXPECT_NEAR(Points[j].y, j % PerHole == 1 ? 87 - c.Hole2 : 87, 1e-9) << i << " " << j;
    }
  }
  // The left niche row and the right box row turn the fitting one way, the others the other.
  EXPECT_FALSE(Rows[0].Mirror);
  EXPECT_TRUE(Rows[c.BoxHoles ? 2 : 1].Mirror);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RailHoles,
    testing::Values(
        // Niche holes count on from the front: 100 and 324 back from z = 500.
        RowCase{false, false, 0, {{0, false, {400, 176}}, {464, false, {400, 176}}}},
        // Box holes are absolute, from the back.
        RowCase{true, false, 0,
                {{0, false, {400, 176}}, {14, true, {100, 224}}, {464, false, {400, 176}}, {450, true, {100, 224}}}},
        // ... or from the front when the sizes count from the facade; a second row 32 lower.
        RowCase{true, true, 32,
                {{0, false, {400, 176}}, {14, true, {400, 276}}, {464, false, {400, 176}}, {450, true, {400, 276}}}}));

TEST(RailLayout, ProfilesOfBothSidesAndNoneWithoutAGap)
{
  TBoxRailLayout Layout(Box, Facade, 37, 32);
  EXPECT_NEAR(Layout.Gap(), 14, 1e-12);
  const T2DRect R = Layout.ProfileRect();
  EXPECT_EQ(R.Bottom, 5);
  EXPECT_EQ(R.Top, 37);
  T2DElemList Left, Right;
  TBoxDrawerGuideRails::MakeRailsRect(Left, R, true);
  TBoxRailLayout::FinishProfile(Left, false);
  TBoxDrawerGuideRails::MakeRailsRect(Right, R, true);
  TBoxRailLayout::FinishProfile(Right, true);
  T2DPoint Min, Max;
  Left.Gabarits(Min, Max);
  EXPECT_NEAR(Min.x, -14, 1e-9);
  EXPECT_NEAR(Max.x, 0, 1e-9);
  EXPECT_NEAR(Min.y, 0, 1e-9);
  EXPECT_NEAR(Max.y, 47, 1e-9);
  Right.Gabarits(Min, Max);
  EXPECT_NEAR(Min.x, 0, 1e-9);
  EXPECT_NEAR(Max.x, 14, 1e-9);
  // Each rail ends at the front of the box and reaches its length back, from the niche side.
  const TVector3d PL = Layout.RailPosition(false, 450), PR = Layout.RailPosition(true, 450);
  EXPECT_NEAR(PL.x, 14, 1e-9);
  EXPECT_NEAR(PR.x, 450, 1e-9);
  EXPECT_NEAR(PL.y, 50, 1e-9);
  EXPECT_NEAR(PL.z, 50, 1e-9);

  // A box as wide as its facade area: no rail bodies.
  TBoxRailLayout Tight(Facade, Facade, 37, 0);
  T2DElemList None;
  TBoxDrawerGuideRails::MakeRailsRect(None, Tight.ProfileRect(), true);
  EXPECT_EQ(None.Count(), 0);
}

}  // namespace

namespace {

TEST(RailLayout, HoleFittingsAlongTheRowsTurnedByTheirSide)
{
  RegisterFurnitureClasses();
  TDesigner3D DS;
  TScrewFastener Screw;
  Screw.d1 = 4;
  Screw.d2 = 3;
  Screw.h = 16;
  TBoxRailLayout Layout(Box, Facade, 37, 32);
  const std::vector<TBoxRailHoleRow> Rows = Layout.HoleRows(false, false);
  ASSERT_EQ(Rows.size(), 2u);
  auto* Left = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
  auto* Right = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
  EXPECT_EQ(Layout.MakeHoles(Left, Rows[0], &Screw, {100, 224}, 16), 4);
  EXPECT_EQ(Layout.MakeHoles(Right, Rows[1], &Screw, {100, 224}, 16), 4);
  ASSERT_EQ(Left->Count(), 4);
  ASSERT_EQ(Right->Count(), 4);
  const TVector3d Expected[4] = {{0, 87, 400}, {0, 55, 400}, {0, 87, 176}, {0, 55, 176}};
  for (int i = 0; i < 4; ++i) {
    TObject3D* F = (*Left)[i];
    ASSERT_NE(dynamic_cast<TFastener*>(F), nullptr);
    EXPECT_NEAR((F->Position() - Expected[i]).Length(), 0, 1e-9) << i;
    EXPECT_NEAR((*Right)[i]->GetPositionX(), 464, 1e-9) << i;
    // The two sides' screws are turned opposite ways, each along the rail.
    const TVector3d L = F->NObjectToLocal(ZAxis), R = (*Right)[i]->NObjectToLocal(ZAxis);
    EXPECT_NEAR(std::fabs(L.z), 1, 1e-9) << i;
    EXPECT_NEAR((L + R).Length(), 0, 1e-9) << i;
  }
  // No fitting, no holes.
  EXPECT_EQ(Layout.MakeHoles(Left, Rows[0], nullptr, {100, 224}, 16), 0);
  EXPECT_EQ(Left->Count(), 4);
}

}  // namespace
