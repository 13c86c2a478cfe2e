// Rail profiles drawn into a contour.
#include "boxes/BoxGuideRails.h"

#include "geometry/Element2D.h"
#include "geometry/ElemList2D.h"

#include <gtest/gtest.h>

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
