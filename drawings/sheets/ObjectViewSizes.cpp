// Dimensions of an object view, read from the rectangles and lines its last drawing
// left: the overall width and height, the overall sizes of a chosen set of objects, and
// the chains of door sizes between the profiles of the doors along the view's edges.
#include "drawings/sheets/ObjectViews.h"

#include "draft2d/base/EditorContext.h"
#include "drawings/drawers/DrawingCalc.h"
#include "drawings/drawers/SizeDrawers.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "geometry/ContourBoolean.h"
#include "geometry/Element2D.h"
#include "kernel3d/Extrusion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Door sizes closer than this are not dimensioned.
constexpr double MinDoorSize = 60;
// A profile body thinner than this in its contour is no door.
constexpr double MinDoorContour = 10;
// How far to each side of a door's longest line the probe points are set; the parallel line
// nearest a probe is the door's outermost on that side.
constexpr double FarSide = 10000;

double Mstb() { return Editor().Drafting.MstbTek; }
// The distance of a dimension line from the view, in drawing units at Scale.
double LineOffset(double Scale) { return SizeLineStep(Editor().ParRaz80.htxtrn) / Scale; }

T2DPoint XY(const TVector3d& P) { return {P.x, P.y}; }
T2DPoint Scaled(const T2DPoint& P, double K) { return {P.x * K, P.y * K}; }

// Directions of one carrier: equal, opposite, or equal across the turn at 2π.
bool Parallel(double A, double B)
{
  // Angles 0 and 2π differ by 2π, and π/2 and 3π/2 by π; both pairs count as parallel, since a
  // line's drawing direction does not matter here.
  const double d = std::fabs(A - B);
  constexpr double Pi = std::numbers::pi;
  return d < Eps || std::fabs(d - Pi) < Eps || std::fabs(d - 2 * Pi) < Eps;
}

} // namespace

void TObjViewDrawer::DrawGabaritSizes(TOblBufer& AOblBufer) { DrawGabaritSizes(AOblBufer, FViewGabarits); }

void TObjViewDrawer::DrawGabaritSizes(TOblBufer& AOblBufer, const TBoundRect2P& AViewGabarits)
{
  // A view of nothing has no size to give.
  if (!ExtentsSet(AViewGabarits) || !ExtentsSet(FViewGabarits4P.Rect2P()))
    return;
  const double k = Mstb();
  // Each side point keeps its other coordinate from the view's own extreme points and takes only
  // its extent from AViewGabarits: Left gets a new x but keeps its y.
  TBoundRect4P p = FViewGabarits4P;
  p.Left.x = AViewGabarits.BottomLeft.x;
  p.Right.x = AViewGabarits.TopRight.x;
  p.Top.y = AViewGabarits.TopRight.y;
  p.Bottom.y = AViewGabarits.BottomLeft.y;
  // AViewGabarits comes in unscaled. At scale 0.1 an x of 600 becomes 60, which can then be set
  // against Gabarits() below.
  p.Left = Scaled(p.Left, k);
  p.Right = Scaled(p.Right, k);
  p.Top = Scaled(p.Top, k);
  p.Bottom = Scaled(p.Bottom, k);
  const TBoundRect2P g = Gabarits();
  const double d = LineOffset(k);
  // The third point places the dimension line: the width goes below the view, the height to its
  // left.
  TSizeDrawer::DrawLineRazmer(AOblBufer, p.Left, p.Right, {p.Right.x, g.BottomLeft.y - d}, false);
  TSizeDrawer::DrawLineRazmer(AOblBufer, p.Bottom, p.Top, {g.BottomLeft.x - d, p.Top.y}, false);
}

void TObjViewDrawer::ExtendCustomGabarits(const THLLines& Lines)
{
  for (const THLLine* l : Lines.Items()) {
    const T2DPoint a = XY(l->Pos1), b = XY(l->Pos2);
    const TBoundRect2P own{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    // Until the first line arrives the box holds the caller's fallback, so that line replaces it
    // and later ones extend it. With no lines at all the fallback stays.
    if (!FCustomGabsInit) {
      FCustomGabsInit = true;
      FCustomGabarits = own;
    } else {
      FCustomGabarits = FCustomGabarits + own;
    }
  }
}

void TObjViewDrawer::CalcBoxesSizes()
{
  FCustomGabsInit = false;
  // The whole view is the fallback when no object qualifies. It is multiplied by the scale because
  // the collected lines are merged in as they stand; DrawCustomGabaritSizes divides the scale out
  // again.
  FCustomGabarits = FViewGabarits * Mstb();
  for (TObjectViewRect* r : FRectList) {
    TObject3D* o = r->Obj;
    // Only panels and extrusion bodies count, and only those with no TFurnAsm among their owners.
    if (!(o->Is<TFurnPanel>() || o->Is<TExtrusionBody>()) || o->FindOwner(&TFurnAsm::ClassInfo))
      continue;
    ExtendCustomGabarits(r->VisibleLines);
    ExtendCustomGabarits(r->HiddenLines);
  }
}

void TObjViewDrawer::CalcDoorsSizes()
{
  FCustomGabsInit = false;
  FCustomGabarits = FViewGabarits * Mstb();
  std::vector<TObjectViewRect*> doors;
  for (TObjectViewRect* r : FRectList) {
    if (!r->Obj->Is<TExtrusionBody>())
      continue;
    T2DPoint mn, mx;
    static_cast<TExtrusionBody*>(r->Obj)->Contour().Gabarits(mn, mx);
    // The smaller side of the contour decides: 80 by 16 passes with 16, while 80 by 10 is left out
    // because the limit itself does not pass.
    if (std::min(mx.x - mn.x, mx.y - mn.y) > MinDoorContour)
      doors.push_back(r);
  }
  for (TObjectViewRect* r : doors) {
    ExtendCustomGabarits(r->VisibleLines);
    ExtendCustomGabarits(r->HiddenLines);
  }
  for (TObjectViewRect* r : doors) {
    std::vector<const THLLine*> lines(r->VisibleLines.Items().begin(), r->VisibleLines.Items().end());
    lines.insert(lines.end(), r->HiddenLines.Items().begin(), r->HiddenLines.Items().end());
    if (lines.empty())
      continue;
    const auto length = [](const THLLine* L) { return PointDistance2D(XY(L->Pos1), XY(L->Pos2)); };
    // The longest line, visible or hidden, gives the door's direction; among equal lengths the
    // first one stays.
    const THLLine* l0 = lines.front();
    for (const THLLine* l : lines)
      if (length(l) > length(l0))
        l0 = l;
    const T2DLine ref(XY(l0->Pos1), XY(l0->Pos2));
    T2DPoint minus, plus;
    GetElemSidePoint(ref, minus, -FarSide);
    GetElemSidePoint(ref, plus, FarSide);
    const double angle = ref.LineAngle();
    // Both searches start from the longest line, so each has a result even when nothing else runs
    // parallel. The same line may then be added twice, and DrawDoorsSizes drops the repeated
    // crossing.
    const THLLine* nearMinus = l0;
    const THLLine* nearPlus = l0;
    const auto dist = [](const T2DPoint& P, const THLLine* L) { return DistanceToSegment2D(P, XY(L->Pos1), XY(L->Pos2)); };
    for (const THLLine* l : lines) {
      if (!Parallel(DirectionAngle2D(XY(l->Pos1), XY(l->Pos2)), angle))
        continue;
      if (dist(minus, l) < dist(minus, nearMinus))
        nearMinus = l;
      if (dist(plus, l) < dist(plus, nearPlus))
        nearPlus = l;
    }
    for (const THLLine* l : {nearMinus, nearPlus})
      FDoorProfileLines.Add(new T2DLine(XY(l->Pos1), XY(l->Pos2)));
  }
}

void TObjViewDrawer::DrawCustomGabaritSizes()
{
  // The division undoes the multiplication inside DrawGabaritSizes: at scale 0.1 a stored 60 goes
  // in as 600 and is drawn at 60 again.
  if (FParams.ShowGabaritSizes && FViewType != avStandart)
    DrawGabaritSizes(DrBufer(), FCustomGabarits / Mstb());
}

void TObjViewDrawer::DrawDoorsSizes()
{
  const TBoundRect2P g = Gabarits();
  const double d = LineOffset(Mstb());
  const TBoundRect2P& c = FCustomGabarits;
  struct TEdge {
    T2DPoint From, To;
    bool ByX;
  };
  // The order is top, bottom, left, right, and the switch below relies on it through the index e.
  const TEdge edges[] = {{c.TopLeft(), c.TopRight, true},
                         {c.BottomLeft, c.BottomRight(), true},
                         {c.BottomLeft, c.TopLeft(), false},
                         {c.BottomRight(), c.TopRight, false}};
  for (int e = 0; e < 4; ++e) {
    const TEdge& edge = edges[e];
    std::vector<T2DPoint> pts;
    for (int i = 0; i < FDoorProfileLines.Count(); ++i) {
      const T2DElement* el = FDoorProfileLines[i];
      if (el->ElType() != etLine)
        continue;
      const auto* l = static_cast<const T2DLine*>(el);
      T2DPoint p;
      // The crossing has to lie on the edge itself, not merely on its extension.
      if (IntersectLines2D(edge.From, edge.To, l->Pos1, l->Pos2, p) && DistanceToSegment2D(p, edge.From, edge.To) < Eps)
        pts.push_back(p);
    }
    // Runs from the end so that an erase does not shift the points still to be checked; the
    // earliest of equal points is kept.
    for (int i = static_cast<int>(pts.size()) - 1; i > 0; --i) {
      for (int j = 0; j < i; ++j) {
        if (PointsEqual2D(pts[static_cast<size_t>(i)], pts[static_cast<size_t>(j)])) {
          pts.erase(pts.begin() + i);
          break;
        }
      }
    }
    // Sorted along the edge, so that each pair of neighbours bounds one interval of the chain.
    std::stable_sort(pts.begin(), pts.end(),
                     [&](const T2DPoint& A, const T2DPoint& B) { return edge.ByX ? A.x < B.x : A.y < B.y; });
    for (size_t i = 1; i < pts.size(); ++i) {
      const T2DPoint& p = pts[i - 1];
      const T2DPoint& q = pts[i];
      // A short interval is skipped, not joined to the next: points at 0, 50 and 650 give one
      // size, from 50 to 650.
      if (!(PointDistance2D(p, q) > MinDoorSize))
        continue;
      T2DPoint at;
      // Each chain lies outside the view on its own edge's side, at one offset from the view's
      // box, so its sizes share a line.
      switch (e) {
      case 0: at = {q.x, g.TopRight.y + d}; break;
      case 1: at = {q.x, g.BottomLeft.y - d}; break;
      case 2: at = {g.BottomLeft.x - d, q.y}; break;
      default: at = {g.TopRight.x + d, q.y}; break;
      }
      TSizeDrawer::DrawLineRazmer(DrBufer(), p, q, at, false);
    }
  }
}
