/*
 * Draws the cross-sections of drawer rails and works out where rails and their holes go. A profile
 * is drawn for the right-hand side, with X 0 at the box side and X growing towards the niche;
 * FinishProfile then mirrors it for the left. For the holes, HoleRows gives the segments,
 * HolePoints turns a list of distances into points on one of them, and MakeHoles places a turned
 * copy of the fitting at each point. The layout works from two ranges, the box part on the rails
 * and the facade area, and changes neither.
 */
#include "boxes/BoxGuideRails.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "boxes/BoxSetupFasteners.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ParamFastener.h"
#include "geometry/ContourBoolean.h"
#include "geometry/ElemList2D.h"

namespace {

// Lines from Start through each point in turn.
void AddPolyline(T2DElemList& Contour, T2DPoint Start, std::initializer_list<T2DPoint> Points)
{
  // The outline closes only if the last point repeats Start.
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
  // Growth comes before the size test, so the flat rectangle that ProfileRect gives without a
  // second hole row still yields a rail: Bottom and Top both 30 become 20 to 40. With Bottom 5 the
  // lower edge would be -5 and is held at 0.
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
  // The first outline mixes fixed X values with L, so it expects Left to be 0, as ProfileRect
  // supplies. With R 13 and T 37 its top flange spans X 0 to 11 at Y 46 to 47, and the second
  // outline's flange spans X 6.5 to 13 at Y 53 to 54, clear above it.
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
  // Y0 is the half height above the rail's middle. A Rect 32 high gives M 16 and, with ADefault,
  // Y0 31, so the rail is 62 high. Y0 must exceed 7 for the inner part to rise above the mirror
  // line.
  const double Y0 = ADefault ? M + 15 : M;
  // Both parts are left open at Y 0, where the mirrored half closes them. Their hooked flanges
  // interlock with 1 unit between them.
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
  // Mirroring is about Y 0, so it has to come before the move; afterwards the halves would no
  // longer meet at the middle, T - M.
  Lower.Transform(MakeScaleMatrix2D(1, -1));
  Lower.Move(T2DPoint{0, T - M});
  Contour.AddList(Upper, true);
  Contour.AddList(Lower, true);
}

TVector3d TBoxRailLayout::RailPosition(bool Right, double RailLength) const
{
  // The gap is split evenly, so X falls on the box sides when the box is centred: a niche of 0 to
  // 600 and a box of 13 to 587 give K 13 and X 13 or 587.
  const double K = Gap();
  const double X = Right ? FGabs.Max.x - K : FGabs.Min.x + K;
  return TVector3d(X, FGab.Min.y, FGab.Max.z - RailLength);
}

void TBoxRailLayout::FinishProfile(T2DElemList& Contour, bool Right)
{
  if (!Right)
    Contour.Transform(MakeScaleMatrix2D(-1, 1));
  MergeOverlappingElems(Contour);
}

std::vector<TBoxRailHoleRow> TBoxRailLayout::HoleRows(bool WithBoxHoles, bool BoxSizesFromFacade) const
{
  const double Y = RailsPosY();
  const double Back = FGab.Min.z, Front = FGab.Max.z;
  std::vector<TBoxRailHoleRow> Rows;
  // Box rows run from the back unless the sizes count from the facade.
  auto BoxRow = [&](double X, bool Right, bool Mirror) {
    TBoxRailHoleRow R;
    R.From = BoxSizesFromFacade ? TVector3d(X, Y, Front) : TVector3d(X, Y, Back);
    R.To = BoxSizesFromFacade ? TVector3d(X, Y, Back) : TVector3d(X, Y, Front);
    R.Right = Right;
    R.Niche = false;
    R.Mirror = Mirror;
    // Box distances are each measured from the row's start, while the niche rows below keep the
    // defaults, Niche and Cumulative both true.
    R.Cumulative = false;
    return R;
  };
  // Niche rows run from the front of the niche to the back.
  TBoxRailHoleRow L;
  L.From = TVector3d(FGabs.Min.x, Y, Front);
  L.To = TVector3d(FGabs.Min.x, Y, Back);
  Rows.push_back(L);
  if (WithBoxHoles)
    Rows.push_back(BoxRow(FGab.Min.x, false, true));
  TBoxRailHoleRow R;
  R.From = TVector3d(FGabs.Max.x, Y, Front);
  R.To = TVector3d(FGabs.Max.x, Y, Back);
  R.Right = true;
  // Mirror marks the rows whose panel lies towards +X: the left box side and the right niche side.
  R.Mirror = true;
  Rows.push_back(R);
  if (WithBoxHoles)
    Rows.push_back(BoxRow(FGab.Max.x, true, false));
  return Rows;
}

void TBoxRailLayout::HolePoints(const TBoxRailHoleRow& Row, const std::vector<double>& Sizes,
                                std::vector<TVector3d>& Points) const
{
  TVector3d D = Row.To - Row.From;
  const double Len = D.Length();
  // A row of no length keeps D at zero, which puts its holes at From instead of dividing by zero.
  if (Len > 0)
    D = D / Len;
  double S = 0;
  for (double V : Sizes) {
    // Sizes 37, 224, 32 give holes at 37, 261 and 293 when cumulative, otherwise at 37, 224 and
    // 32. Nothing limits them to the row's length.
    S = Row.Cumulative ? S + V : V;
    const TVector3d P = Row.From + D * S;
    Points.push_back(P);
    if (std::fabs(FOffsetHole2) >= 0.001)
      Points.push_back(TVector3d(P.x, P.y - FOffsetHole2, P.z));
  }
}

int TBoxRailLayout::MakeHoles(T3DObjectList* Owner, const TBoxRailHoleRow& Row, TParamFastener* P,
                              const std::vector<double>& Sizes, double PanelThickness) const
{
  // T is only a pattern: it is turned once before cloning so that the copies share its turn, and
  // is freed on return.
  std::unique_ptr<TFastener> T = TBoxSetupFasteners::GetFast(P, PanelThickness, 0, Owner);
  if (!T)
    return 0;
  TBoxAxis Axis = bNone;
  switch (P->FastType()) {
  case pftScrew:
    Axis = Row.Mirror ? bAxis_Z : bAxisZ;
    break;
  case pftHole:
  case pftBlindHole:
    Axis = Row.Mirror ? bAxisX : bAxis_X;
    break;
  default:
    break;
  }
  TBoxSetupFasteners Placer(nullptr, Owner);
  Placer.TransformFast(*T, Axis);
  std::vector<TVector3d> Points;
  HolePoints(Row, Sizes, Points);
  for (const TVector3d& Pt : Points) {
    TObject3D* Copy = Owner->Add(T->Clone());
    Copy->SetPosition(Pt);
  }
  // Second-row holes count too, so three distances with a second row return 6.
  return static_cast<int>(Points.size());
}
