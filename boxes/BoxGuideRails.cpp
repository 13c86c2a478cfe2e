#include "boxes/BoxGuideRails.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "geometry/ElemList2D.h"

namespace {

// Lines from Start through each point in turn.
void AddPolyline(T2DElemList& Contour, T2DPoint Start, std::initializer_list<T2DPoint> Points)
{
  T2DPoint Prev = Start;
  for (const T2DPoint& P : Points) {
    Contour.AddLine(Prev, P);
    Prev = P;
  }
}

}  // namespace

void TBoxDrawerGuideRails::MakeRailsRect(T2DElemList& Contour, const T2DRect& Rect, bool ADefault)
{
  T2DRect R = Rect;
  if (ADefault) {
    R.Top += 10;
    R.Bottom -= 10;
  }
  if (R.Bottom < 0)
    R.Bottom = 0;
  if (std::fabs(R.Right - R.Left) < 0.001 || std::fabs(R.Top - R.Bottom) < 0.001)
    return;
  Contour.AddRectangle(std::min(R.Left, R.Right), std::min(R.Bottom, R.Top), std::max(R.Left, R.Right),
                       std::max(R.Bottom, R.Top));
}

void TBoxDrawerGuideRails::MakeRailsBottom(T2DElemList& Contour, const T2DRect& Rect)
{
  const double L = Rect.Left, B = Rect.Bottom, R = Rect.Right, T = Rect.Top;
  AddPolyline(Contour, {L, T},
              {{0, 0},
               {-12, 0},
               {-12, -1},
               {1, -1},
               {1, T + 9},
               {R - 3, T + 9},
               {R - 3, T + 5},
               {R - 2, T + 5},
               {R - 2, T + 10},
               {0, T + 10},
               {L, T}});
  const double M = (R - L) / 2;
  AddPolyline(Contour, {R, B},
              {{R, B - 10},
               {R - 1, B - 10},
               {R - 1, T + 16},
               {M, T + 16},
               {M, T + 11},
               {M - 1, T + 11},
               {M - 1, T + 17},
               {R, T + 17},
               {R, B}});
}

void TBoxDrawerGuideRails::MakeRailsSide(T2DElemList& Contour, const T2DRect& Rect, bool ADefault)
{
  const double L = Rect.Left, B = Rect.Bottom, R = Rect.Right, T = Rect.Top;
  const double M = (T - B) / 2;
  const double Y0 = ADefault ? M + 15 : M;
  T2DElemList Half;
  AddPolyline(Half, {L, 0},
              {{L, Y0}, {R - 2, Y0}, {R - 2, Y0 - 5}, {R - 3, Y0 - 5}, {R - 3, Y0 - 1}, {L + 1, Y0 - 1}, {L + 1, 0}});
  AddPolyline(Half, {R, 0},
              {{R, Y0 - 6}, {L + 3, Y0 - 6}, {L + 3, Y0 - 2}, {L + 2, Y0 - 2}, {L + 2, Y0 - 7}, {R - 1, Y0 - 7}, {R - 1, 0}});
  // Each half once as drawn and once mirrored, both lifted to the middle of the rail.
  T2DElemList Upper;
  Upper.AddList(Half, true);
  Upper.Move(T2DPoint{0, T - M});
  T2DElemList Lower;
  Lower.AddList(Half, true);
  Lower.Transform(MakeScaleMatrix2D(1, -1));
  Lower.Move(T2DPoint{0, T - M});
  Contour.AddList(Upper, true);
  Contour.AddList(Lower, true);
}
