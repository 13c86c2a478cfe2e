#pragma once

#include "geometry/Geometry2D.h"
#include "geometry/Vector3D.h"

#include <vector>

class T2DElemList;
class T3DObjectList;
class TParamFastener;

// Profiles of drawer guide rails drawn into a contour; X runs across the gap between box
// side and niche side, Y upwards from the lower edge of the box.
class TBoxDrawerGuideRails {
public:
  // The plain rail every box kind uses: Rect, grown 10 up and down with ADefault and
  // never below 0; nothing when it has no width or no height.
  static void MakeRailsRect(T2DElemList& Contour, const T2DRect& Rect, bool ADefault);
  // A rail running under the bottom: two closed outlines.
  static void MakeRailsBottom(T2DElemList& Contour, const T2DRect& Rect);
  // A side-mounted rail of an outer and an inner part, each with its mirror image.
  static void MakeRailsSide(T2DElemList& Contour, const T2DRect& Rect, bool ADefault);
};


// One row of rail holes: a segment along the rail and how its distances are read.
struct TBoxRailHoleRow {
  TVector3d From, To;
  bool Right = false;      // the right-hand rail
  bool Niche = true;       // into the niche's side panel; false: into the box
  bool Mirror = false;     // the fitting turned the other way
  bool Cumulative = true;  // each distance counts from the previous hole
};

// Where the two rails of a box go: Gab is the part of the box on the rails, Gabs the
// facade area of the box (its X extent is the niche opening).
class TBoxRailLayout {
public:
  TBoxRailLayout(const TRange3d& Gab, const TRange3d& Gabs, double OffsetFastSideBottom, double OffsetFastHole2)
      : FGab(Gab), FGabs(Gabs), FOffsetBottom(OffsetFastSideBottom), FOffsetHole2(OffsetFastHole2)
  {
  }

  // The height of the rail fastening, the box's RailsPosY.
  double RailsPosY() const { return FGab.Min.y + FOffsetBottom; }
  // The gap between a box side and the niche side.
  double Gap() const { return (FGabs.Width() - FGab.Width()) / 2; }
  // The rectangle a rail profile is drawn in, X across the gap, Y up from Gab.Min.y.
  T2DRect ProfileRect() const { return T2DRect{0, FOffsetBottom - FOffsetHole2, Gap(), FOffsetBottom}; }
  // Where a rail body goes; its extrusion runs from there RailLength back.
  TVector3d RailPosition(bool Right, double RailLength) const;
  // Turns a drawn profile into the rail of its side (the left one is mirrored) and fuses
  // overlapping collinear lines and co-circular arcs.
  static void FinishProfile(T2DElemList& Contour, bool Right);
  // The hole rows in the order they are drilled: left niche, left box, right niche,
  // right box; the box rows only WithBoxHoles.
  std::vector<TBoxRailHoleRow> HoleRows(bool WithBoxHoles, bool BoxSizesFromFacade) const;
  // The hole points of a row for its list of distances; with a second row each point
  // again OffsetFastHole2 lower.
  void HolePoints(const TBoxRailHoleRow& Row, const std::vector<double>& Sizes, std::vector<TVector3d>& Points) const;
  // Drills a row: a copy of the fitting made from P for a panel of PanelThickness at each
  // hole point, in Owner, turned across the rail by the fitting's kind. Returns the
  // number placed; none without a fitting or for one that cannot be made.
  int MakeHoles(T3DObjectList* Owner, const TBoxRailHoleRow& Row, TParamFastener* P, const std::vector<double>& Sizes,
                double PanelThickness) const;

private:
  TRange3d FGab, FGabs;
  double FOffsetBottom, FOffsetHole2;
};
