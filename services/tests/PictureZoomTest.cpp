// Fitting, wheel zoom and panning of the picture box.
#include "services/PictureZoom.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureZoom, ATinyPictureIsShownUnscaledFromTheCorner)
{
  TPictureZoom z;
  // Leftover zoom and offset, to show that ShowAll sets both anew.
  z.ZoomKoef = 3;
  z.Offset = {5, 5};
  z.ShowAll(200, 100, 3, 3);
  EXPECT_EQ(z.ZoomKoef, 1.0);
  EXPECT_EQ(z.Offset, (TPoint{0, 0}));
  // Wheel zoom stays usable: it can grow and fits again below scale 1.
  z.Wheel(120, {0, 0}, 200, 100, 3, 3);
  EXPECT_GT(z.ZoomKoef, 1.0);
  z.Wheel(-120, {0, 0}, 200, 100, 3, 3);
  z.Wheel(-120, {0, 0}, 200, 100, 3, 3);
  EXPECT_EQ(z.ZoomKoef, 1.0);
}

TEST(PictureZoom, FittingCentresThePicture)
{
  TPictureZoom z;
  // Two pixels stay free at the left and right: (204 - 4) / 400 = 0.5. The picture is then 200 by
  // 50, and centring gives (204 - 200) / 2 = 2 and (104 - 50) / 2 = 27.
  z.ShowAll(204, 104, 400, 100);
  EXPECT_DOUBLE_EQ(z.ZoomKoef, 0.5);
  EXPECT_DOUBLE_EQ(z.MinScale, 0.5);
  EXPECT_EQ(z.Offset, (TPoint{2, 27}));
  int left, top, width, height;
  z.PictureRect(400, 100, left, top, width, height);
  EXPECT_EQ(width, 200);
  EXPECT_EQ(height, 50);
}

TEST(PictureZoom, ZoomStopsAtSevenTimesTheFittingScale)
{
  TPictureZoom z;
  z.ShowAll(204, 104, 400, 100);
  // Each step divides the scale by 0.6: 0.5, 0.83, 1.39, 2.31. The fourth would give 3.86 and is
  // held at 7 * 0.5 = 3.5, where the remaining steps leave it.
  for (int i = 0; i < 10; ++i)
    z.Wheel(120, {100, 50}, 204, 104, 400, 100);
  EXPECT_DOUBLE_EQ(z.ZoomKoef, 3.5);
  z.Wheel(-120, {100, 50}, 204, 104, 400, 100);
  EXPECT_DOUBLE_EQ(z.ZoomKoef, 3.5 * 0.6);
}

TEST(PictureZoom, ZoomingOutBelowTheFitFitsAgain)
{
  TPictureZoom z;
  z.ShowAll(204, 104, 400, 100);
  z.Wheel(120, {10, 10}, 204, 104, 400, 100);
  z.Pan({0, 0}, {30, -7});
  z.Wheel(-120, {10, 10}, 204, 104, 400, 100);
  // This step would lead to about 0.3, below the fitting scale of 0.5, so the picture is fitted
  // again and the panning is lost with the zoom.
  z.Wheel(-120, {10, 10}, 204, 104, 400, 100);
  EXPECT_DOUBLE_EQ(z.ZoomKoef, 0.5);
  EXPECT_EQ(z.Offset, (TPoint{2, 27}));
}

TEST(PictureZoom, ThePointUnderThePointerStaysInPlace)
{
  TPictureZoom z;
  z.ShowAll(204, 104, 400, 100);
  const TPoint p{102, 52};
  // Picture coordinates under the pointer before and after.
  const double beforeX = (p.X - z.Offset.X) / z.ZoomKoef;
  z.Wheel(120, p, 204, 104, 400, 100);
  const double afterX = (p.X - z.Offset.X) / z.ZoomKoef;
  EXPECT_NEAR(beforeX, afterX, 1.0);
  EXPECT_DOUBLE_EQ(z.ZoomKoef, 0.5 / 0.6);
}

TEST(PictureZoom, PanningMovesTheOffset)
{
  TPictureZoom z;
  z.Pan({10, 10}, {15, 3});
  EXPECT_EQ(z.Offset, (TPoint{5, -7}));
}

} // namespace
