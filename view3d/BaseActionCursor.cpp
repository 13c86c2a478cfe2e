// The 3D cursor of an action: where it is kept, snapping to binding points and edges on
// mouse moves, ortho, the grid, the projection onto the fixed view plane, the cursor
// commands of the 3D window, the system pointer and the capture marks.
#include "view3d/BaseAction.h"

#include "geometry/Matrix3D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Canvas2D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/MeshFilling.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/ParamAnchor.h"
#include "services/DynParameters.h"
#include "view3d/ActionView.h"
#include "view3d/GLCanvas.h"
#include "view3d/GLEntryPoints.h"

#include <cmath>
#include <cstdio>

namespace {

std::string VectorText(const TVector3d& P)
{
  char buf[128];
  // A %f of a huge coordinate can run to hundreds of digits; snprintf then cuts the text at 127
  // characters and still ends it with a zero.
  std::snprintf(buf, sizeof buf, "(%f, %f, %f)", P.x, P.y, P.z);
  return buf;
}

// Rounds half to even, as the view's pixel rounding does.
double RoundHalfEven(double Value) { return std::nearbyint(Value); }

// The point of segment ab (window plane) nearest to p.
T2DPoint NearestOnSegment(const T2DPoint& a, const T2DPoint& b, const T2DPoint& p)
{
  // The two ends must differ, because len2 is the divisor below; ExaminePolyline drops segments
  // shorter than Eps before it calls here.
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
  // Without the clamp the foot could lie on the line beyond an end. For a=(0,0), b=(10,0),
  // p=(15,3), t is 1.5, becomes 1, and the result is b.
  t = std::clamp(t, 0.0, 1.0);
  return T2DPoint(a.x + dx * t, a.y + dy * t);
}

double Dist2D(const T2DPoint& a, const T2DPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The nearest point of the visible edges to a window point, walked depth first.
struct TPointOnEdgeSearch {
  // FindPointOnEdge fills these fields by position in a braced list, so their order here must
  // match that list.
  TDesigner3D* DS;
  T2DPoint P;
  // Model length of one window pixel; dividing a radius by it gives the radius in pixels.
  double PixelLength;
  // Smallest window distance accepted so far, in pixels. It is shared by the whole walk, so a
  // later edge has to be strictly nearer to replace Pos.
  double Best = HugeValue;
  bool Found = false;
  TVector3d Pos;

  // Works in the object's own coordinates: m takes them straight to the window, inv brings a
  // window point back, and global turns the result into model coordinates. The three are computed
  // once per object and reused for its edges.
  void Examine(TObject3D* Obj)
  {
    T3DEdgeList* edges = Obj->GetEdgesCount() > 0 ? Obj->Edges() : nullptr;
    if (!edges)
      return;
    const TMatrix4 global = Obj->GlobalMatrix();
    const TMatrix4 m = MultiplyMatrices(DS->Camera()->WindowTransformMatrix(), global);
    const TMatrix4 inv = MatrixInverse(m);
    for (int i = 0; i < edges->Count(); ++i) {
      T3DEdge* e = edges->GetEdge(i);
      // An arc of two points or fewer is treated as a plain segment, since it has no interior
      // vertices to describe a curve.
      const bool round = (e->EdgeType() == T3DEdge::e3tArc && e->Count() > 2) || e->EdgeType() == T3DEdge::e3tCircle;
      if (round && FacesViewer(static_cast<T3DCircleEdge*>(e), m)) {
        ExamineRound(static_cast<T3DCircleEdge*>(e), m, inv, global);
        continue;
      }
      ExaminePolyline(e, m, global);
    }
  }

  // True when the normal, carried into the window, has no sideways part. The circle then appears
  // as a true circle and can be solved exactly; a tilted one appears as an ellipse and goes
  // through its polyline instead.
  static bool FacesViewer(const T3DCircleEdge* E, const TMatrix4& M)
  {
    const TVector3d n = TransformDirection(E->Normal(), M);
    constexpr double Resolution = 1e-12;
    return std::fabs(n.x) <= Resolution && std::fabs(n.y) <= Resolution;
  }

  // Solves the circle in the window: the distance from P to the outline is |d - r|. With the
  // centre 50 pixels away and a radius of 30 pixels the distance is 20, and the candidate lies 30
  // pixels from the centre towards P.
  void ExamineRound(const T3DCircleEdge* E, const TMatrix4& M, const TMatrix4& Inv, const TMatrix4& Global)
  {
    const TVector3d cw = TransformPointPerspective(E->Center(), M);
    const T2DPoint c(cw.x, cw.y);
    const double d = Dist2D(c, P);
    const double r = E->Radius() / PixelLength;
    if (!(std::fabs(d - r) < Best))
      return;
    // At the centre itself the direction to P is undefined and r / d would divide by zero, so the
    // rightmost point of the circle is taken.
    T2DPoint cand =
        d < Eps ? T2DPoint(c.x + r, c.y) : T2DPoint(c.x + (P.x - c.x) * (r / d), c.y + (P.y - c.y) * (r / d));
    // The centre's window depth is reused for the candidate, which holds because a circle facing
    // the viewer has one depth all round.
    const TVector3d local = TransformPointPerspective(TVector3d(cand.x, cand.y, cw.z), Inv);
    if (E->EdgeType() == T3DEdge::e3tArc) {
      const TVector3d centre = E->Center();
      const TVector3d middle = static_cast<const T3DArcEdge*>(E)->GetArcCenter();
      // Keeps the candidate if it reaches at least as far towards the arc's middle as the arc's
      // first end does. For a unit arc from 0 to 90 degrees the limit is cos 45 = 0.707: a
      // candidate at 30 degrees gives 0.966 and passes, one at 180 degrees gives -0.707 and fails.
      if (!((local - centre) * (middle - centre) > (E->GetFirst() - centre) * (middle - centre) - Eps))
        return;
    }
    // Best is lowered after the arc test, so a rejected candidate does not shut out edges that are
    // farther away.
    Best = std::fabs(d - r);
    Pos = TransformPoint(local, Global);
    Found = true;
  }

  // Measures each segment in the window but returns a point on the 3D segment. For a=(0,0),
  // b=(100,0) and P=(25,10) the foot is (25,0), the distance 10 and t 0.25, so Pos lies a quarter
  // of the way from v1 to v2.
  void ExaminePolyline(const T3DEdge* E, const TMatrix4& M, const TMatrix4& Global)
  {
    for (int k = 0; k + 1 < E->Count(); ++k) {
      const TVector3d v1 = E->GetVertices(k), v2 = E->GetVertices(k + 1);
      const TVector3d w1 = TransformPointPerspective(v1, M), w2 = TransformPointPerspective(v2, M);
      const T2DPoint a(w1.x, w1.y), b(w2.x, w2.y);
      // A segment seen end on shrinks to a point in the window; it would give a zero divisor both
      // in NearestOnSegment and in t.
      if (Dist2D(a, b) < Eps)
        continue;
      const T2DPoint f = NearestOnSegment(a, b, P);
      const double dist = Dist2D(f, P);
      if (dist < Best) {
        Best = dist;
        const double t = Dist2D(a, f) / Dist2D(a, b);
        Pos = TransformPoint(v1 + (v2 - v1) * t, Global);
        Found = true;
      }
    }
  }

  void Walk(T3DObjectList* List)
  {
    for (int i = 0; i < List->Count(); ++i) {
      TObject3D* obj = (*List)[i];
      // An invisible list is skipped together with everything inside it, because the descent comes
      // after this test.
      if (!obj || !obj->Visible())
        continue;
      Examine(obj);
      if (obj->IsList())
        Walk(static_cast<T3DObjectList*>(obj));
    }
  }
};

} // namespace

// ---- the cursor ----

TVector3d TBaseAction::GetPos3() const
{
  // The cursor is stored relative to the current coordinate system, in FPos3 when the action has
  // one and otherwise in the options. Callers receive model coordinates, so they need not know
  // which store is in use.
  const TVector3d stored = FPos3 ? TVector3d(FPos3->GetX(), FPos3->GetY(), FPos3->GetZ()) : FOptions->FPosValue;
  return TransformPoint(stored, FDS->CoordinateSystem());
}

void TBaseAction::SetPos3(const TVector3d& Value)
{
  // Inverse of the step in GetPos3, so that a value written here reads back the same while the
  // coordinate system stays unchanged.
  const TVector3d stored = TransformPoint(Value, MatrixInverse(FDS->CoordinateSystem()));
  WriteLog("Pos3 moved to " + VectorText(stored));
  if (FPos3) {
    FPos3->SetX(stored.x);
    FPos3->SetY(stored.y);
    FPos3->SetZ(stored.z);
  } else {
    FOptions->FPosValue = stored;
  }
}

// Sets the cursor and records the window point that belongs to it. The cursor commands call this
// after the viewport adjustment and before DoMove, so the flag and the point are already in place
// when the move is handled.
void TBaseAction::FixPos3(const TVector3d& Pos, int x, int y)
{
  FPos3Fix = true;
  SetPos3(Pos);
  FPos3FixPos = {x, y};
}

void TBaseAction::Pos3Changed()
{
  const TVector3d p = GetPos3();
  // The fixed view plane is moved through the new cursor first; otherwise ProjectPoint would pull
  // the position back to the old plane during the move sent below.
  FDS->Camera()->SetFixedProjectionPos(p);
  SetPointAvailable(true);
  // Has to follow SetPointAvailable(true), which switches the drawing flag on as well; here the
  // point counts as available but gets no mark.
  SetPointAvailableDraw(false);
  const TPoint s = FDS->ModelCoordToScreen(p);
  DoMove(s.X, s.Y);
}

void TBaseAction::BeginOrtho3(const TVector3d& Src)
{
  FOrthoActive = true;
  FOrthoPos = Src;
}

bool TBaseAction::PointAvailable() const { return FOptions->FPointAvailable; }

// The drawing flag follows the availability flag, so a caller that wants the two to differ must
// call SetPointAvailableDraw afterwards. A repaint is requested when the drawing flag changes.
void TBaseAction::SetPointAvailable(bool Value)
{
  FOptions->FPointAvailable = Value;
  if (Value != FOptions->FPointAvailableDraw) {
    FOptions->FPointAvailableDraw = Value;
    FDS->Repaint();
  }
}

bool TBaseAction::PointAvailableDraw() const { return FOptions->FPointAvailableDraw; }

void TBaseAction::SetPointAvailableDraw(bool Value)
{
  FOptions->FPointAvailableDraw = Value;
  FDS->Repaint();
}

// Sets the two flags independently, unlike SetPointAvailable, and gathers the changes into at most
// one repaint. A change of availability alone does not repaint.
void TBaseAction::SetPointParams(bool Available, bool Draw, TBindPointType PointType)
{
  FOptions->FPointAvailable = Available;
  bool repaint = false;
  if (FOptions->FPointAvailableDraw != Draw) {
    FOptions->FPointAvailableDraw = Draw;
    repaint = true;
  }
  if (FOptions->FPoint3Type != PointType) {
    FOptions->FPoint3Type = PointType;
    repaint = true;
  }
  if (repaint)
    FDS->Repaint();
}

// The highlighted edge is not held as a pointer but looked up through the anchor, so it exists
// while FEdgeAvailable is set and the anchor still leads to an edge.
T3DEdge* TBaseAction::Edge() const { return FEdgeAvailable && FParAnchor ? FParAnchor->Edge() : nullptr; }

TProjection3d TBaseAction::GetProjection3d()
{
  if (FDisableRotation)
    return p3dNone;
  return FOptions->GetProjection3d();
}

void TBaseAction::SetProjection3d(TProjection3d Value)
{
  HideEdge();
  FView->SetDrawFromBitmap(false);
  FOptions->SetProjection3d(Value);
  // Both range tests rely on the order of the TProjection3d values; a new value placed between the
  // ends of a range would count as a standard view.
  const bool standard =
      (Value >= p3dFront && Value <= p3dBottom) || (Value >= p3dAutoStandart && Value <= p3dAutoBottom);
  if (!standard)
    return;
  const TVector3d dir = FDS->Camera()->ViewDirection();
  TVector3d p = GetPos3();
  // In a view along an axis the cursor is put at zero depth on that axis: with direction (0,0,-1),
  // (3,4,7) becomes (3,4,0). An oblique direction has no component near 1 and leaves the cursor
  // alone.
  for (int i = 0; i < 3; ++i)
    if (std::fabs(dir[i]) > 1 - Eps)
      p[i] = 0;
  SetPos3(p);
}

// ---- searches ----

bool TBaseAction::FindBindingPoint(const TPoint& Cur, double Distance, TVector3d& Pos, TBindPointType& PointType,
                                   TParamAnchor* Anchor)
{
  double distance = Distance;
  return FDS->FindBindingPoint(Cur, Pos, FOptions->BindingTypes(), distance, PointType, Anchor,
                               [this](const TVector3d& P) { return PointFilter(P); }) != nullptr;
}

T3DEdge* TBaseAction::FindEdge(const TPoint& CursorPos)
{
  return FDS->FindEdge(
      CursorPos, FEdgeSearchDistance, [this](T3DEdge* E) { return EdgeFilter(E); }, true);
}

bool TBaseAction::FindEdgeMiddle(const TPoint& Cur, TVector3d& Pos, TParamAnchor* Anchor)
{
  // The user's binding types and capture distance are bypassed here: middles and centres are
  // searched with no limit on distance.
  double distance = HugeValue;
  TBindPointType type = bptMiddle;
  return FDS->FindBindingPoint(Cur, Pos, BindPointBit(bptMiddle) | BindPointBit(bptCenter), distance, type, Anchor,
                               [this](const TVector3d& P) { return PointFilter(P); }) != nullptr;
}

bool TBaseAction::FindPointOnEdge(const TVector3d& Src, TVector3d& Pos)
{
  // The search runs in window pixels, so "nearest" means nearest as seen, not nearest in space.
  // Pos is left untouched when no edge is found.
  TPointOnEdgeSearch search{FDS, FDS->ModelToScreen(Src), FDS->MillimetersInPixel(), HugeValue, false, {}};
  search.Walk(FModel);
  if (search.Found)
    Pos = search.Pos;
  return search.Found;
}

void TBaseAction::ProjectPoint(const TVector3d& Src, TVector3d& Dst)
{
  TCamera3D* camera = FDS->Camera();
  // A view that can turn freely has no fixed plane, so the point passes through unchanged;
  // FDoNotProjectPoint has the same effect in any view.
  if (FDoNotProjectPoint || (!camera->FixedProjection() && !FDisableRotation)) {
    Dst = Src;
    return;
  }
  const TVector3d n = camera->ViewDirection();
  const TVector3d base = camera->FixedProjectionPos();
  // Moves the point along the view direction onto the plane through base. With n=(0,0,-1), base at
  // z=5 and Src=(1,2,9) the factor is -4 and Dst is (1,2,5). Dividing by n*n makes the length of n
  // irrelevant, and SnapCursor passes one variable as both Src and Dst.
  Dst = Src - n * ((Src - base) * n / (n * n));
}

// ---- snapping on a move ----

void TBaseAction::SnapCursor(int x, int y)
{
  TParamAnchor anchor(FModel);
  const double capture = FOptions->CaptureDistance();
  // The wider radius finds points that are merely close. With a capture distance of 8 the search
  // reaches 40 pixels, but the cursor jumps to a point less than 10 pixels away; from there
  // outwards the point is shown as a near point.
  const double distance = FOptions->CaptureForthcomingPoints() ? capture * 5 : capture;
  const TPoint cur{x, y};
  TVector3d pos;
  bool found = false;
  if (FOptions->CapturePoints() && FShowPoints)
    found = FindBindingPoint(cur, distance, pos, FOptions->FPoint3Type, &anchor);
  bool captured = false, nearPoint = false;
  if (found) {
    const T2DPoint s = FDS->ModelToScreen(pos);
    if (std::hypot(x - s.x, y - s.y) < capture + 2) {
      captured = true;
      FParAnchor->Assign(&anchor);
    } else {
      nearPoint = true;
      FOptions->FPos3Near = pos;
      // The near point is kept for its mark alone; the cursor itself stays under the mouse.
      pos = FDS->Get3dPointOnNearestPlane(x, y, GetPos3());
    }
  } else {
    pos = FDS->Get3dPointOnNearestPlane(x, y, GetPos3());
    FDS->Repaint();
    FParAnchor->Clear();
  }
  // A captured point is exact and must not be bent onto an ortho axis, nor onto the grid further
  // down.
  if (FOptions->OrthoEnabled() && FOrthoActive && !captured) {
    int ix = 0, iy = 1, iz = 2;
    FDS->FindObservedPlane(ix, iy, iz);
    const double a = std::fabs(pos[ix] - FOrthoPos[ix]);
    const double b = std::fabs(pos[iy] - FOrthoPos[iy]);
    // If either offset is already about zero the point lies on an axis and nothing needs
    // correcting.
    if (a > Eps && b > Eps) {
      // The smaller offset over the larger gives the angle to the nearer axis, in radians. Offsets
      // of 10 and 1 give atan(0.1), about 0.1, so with a larger OrthoAngle the offset of 1 is
      // dropped.
      if (a > b && std::atan2(b, a) < FOptions->OrthoAngle())
        pos[iy] = FOrthoPos[iy];
      else if (a <= b && std::atan2(a, b) < FOptions->OrthoAngle())
        pos[ix] = FOrthoPos[ix];
    }
  }
  if (!captured)
    SnapToGrid(pos);
  // Projection comes last, so that captured, ortho and grid positions alike end on the fixed view
  // plane.
  ProjectPoint(pos, pos);
  SetPos3(pos);
  // Compares with the flags of the previous move, so it must run before the two assignments that
  // follow.
  if (captured || FOptions->FPointAvailable != captured || nearPoint || FOptions->FShowNearPoint != nearPoint)
    FDS->Repaint();
  SetPointAvailable(captured);
  FOptions->FShowNearPoint = nearPoint;
}

void TBaseAction::HighlightEdge(int x, int y)
{
  // A captured point takes precedence: while one is available no edge is looked for, and an
  // earlier highlight is dropped below.
  T3DEdge* edge = FShowEdges && !FOptions->FPointAvailable ? FindEdge(TPoint{x, y}) : nullptr;
  if (edge == Edge())
    return;
  if (!edge || PointAvailableDraw()) {
    FEdgeAvailable = false;
  } else {
    FEdgeAvailable = true;
    // The anchor is shared with point capture, so the old binding is cleared before the edge is
    // written as owner plus index. Edge() reads it back, which lets the next call recognise the
    // same edge and return without a repaint.
    FParAnchor->Clear();
    TObject3D* owner = edge->Owner();
    FParAnchor->SetObj(owner);
    if (owner && owner->Edges())
      FParAnchor->SetEdgeIndex(owner->Edges()->IndexOf(edge));
    FParAnchor->SetPointIndex(0);
  }
  FDS->Repaint();
}

// ---- the grid ----

bool TBaseAction::GridActive()
{
  if (!FOptions->GridEnabled())
    return false;
  // The active action is asked through the root, so a nested action that forbids rotation also
  // turns the grid on for the others.
  TBaseAction* root = FRootAction ? FRootAction : this;
  return FDS->Camera()->FixedProjection() || root->ActiveAction()->FDisableRotation;
}

void TBaseAction::SnapToGrid(TVector3d& Pos)
{
  if (FIgnoreGrid || !GridActive())
    return;
  TCamera3D* camera = FDS->Camera();
  const TMatrix4& mv = camera->ModelViewMatrix();
  // Snapping is done in camera space, where x and y run along the window. Depth is carried over
  // unchanged, so the point does not shift along the view.
  const TVector3d v = TransformPoint(Pos, mv);
  const TVector3d o = TransformPoint(TransformPoint(TVector3d(0, 0, 0), FDS->CoordinateSystem()), mv);
  const TBaseAction* root = FRootAction ? FRootAction : this;
  // FDrawGrid is the result of the root's last DrawGrid: when the fine points are too dense to
  // show, the cursor snaps to the lines, ten steps apart. With a grid of 5, an offset of 12 goes
  // to 10 on the fine grid and to 0 on the coarse one.
  const double step = root->FDrawGrid ? FOptions->GridSize() : FOptions->GridSize() * 10;
  if (!(step > 0))
    return;
  const TVector3d snapped(o.x + step * RoundHalfEven((v.x - o.x) / step),
                          o.y + step * RoundHalfEven((v.y - o.y) / step), v.z);
  Pos = TransformPoint(snapped, camera->InvModelViewMatrix());
}

void TBaseAction::DrawGrid()
{
  // The flags are worked out even without a rendering context, because SnapToGrid takes its step
  // from FDrawGrid.
  FDrawGrid = false;
  FDrawGridLines = false;
  const double mm = FDS->MillimetersInPixel();
  if (!(mm > 0) || !(FOptions->GridSize() > 0))
    return;
  // Grid step in pixels. A step of 1 at 0.05 per pixel gives 20, so points are drawn, with lines
  // every 200; at 0.2 it gives 5, and only the lines, 50 apart, remain.
  double p = FOptions->GridSize() / mm;
  const T2DPoint origin = FDS->ModelToScreen(TransformPoint(TVector3d(0, 0, 0), FDS->CoordinateSystem()));
  const double w = FDS->Width(), h = FDS->Height();
  const TGLEntryPoints* gl = FView->RCAvailable() ? &FView->GL() : nullptr;
  // Finds the last grid position at or before the window's zero edge. With the origin at 35 and a
  // step of 20 it returns -5, so the grid fills the window wherever the origin lies.
  auto first = [](double o, double step) { return o + std::floor(-o / step) * step; };
  if (p > 10) {
    FDrawGrid = true;
    if (gl) {
      if (FView->Samples() > 1)
        gl->glEnable(GL_POINT_SMOOTH);
      else
        gl->glDisable(GL_POINT_SMOOTH);
      SetGLColor(*gl, FDS->LinesColor(), 1);
      gl->glPointSize(static_cast<float>(FOptions->GridPointSize()));
      const double x0 = first(origin.x, p), y0 = first(origin.y, p);
      // The extra column makes up for the start before the edge: from -15 with step 20 and width
      // 100, six columns end at 85 and the next would fall outside.
      const int cols = static_cast<int>(std::ceil(w / p)) + 1, rows = static_cast<int>(std::ceil(h / p)) + 1;
      gl->glBegin(GL_POINTS);
      for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j)
          gl->glVertex2d(x0 + i * p, y0 + j * p);
      gl->glEnd();
    }
  }
  p *= 10;
  if (p > 10) {
    FDrawGridLines = true;
    if (gl) {
      SetGLColor(*gl, FDS->LinesColor(), 0.1);
      gl->glLineWidth(1);
      const double x0 = first(origin.x, p), y0 = first(origin.y, p);
      const int cols = static_cast<int>(std::ceil(w / p)) + 1, rows = static_cast<int>(std::ceil(h / p)) + 1;
      gl->glBegin(GL_LINES);
      for (int i = 0; i < cols; ++i) {
        gl->glVertex2d(x0 + i * p, 0);
        gl->glVertex2d(x0 + i * p, h);
      }
      for (int j = 0; j < rows; ++j) {
        gl->glVertex2d(0, y0 + j * p);
        gl->glVertex2d(w, y0 + j * p);
      }
      gl->glEnd();
    }
  }
}

// ---- cursor commands ----

void TBaseAction::CursorToClosestPoint()
{
  TActiveScope active(this);
  TParamAnchor anchor(FModel);
  TVector3d pos;
  if (!FindBindingPoint(FPrevMousePos, HugeValue, pos, FOptions->FPoint3Type, &anchor))
    return;
  WriteLog("MOVETOPOINT");
  TVector3d projected;
  ProjectPoint(pos, projected);
  SetPos3(projected);
  SetPointAvailable(true);
  // SetPointAvailable has just switched drawing on; this brings it back to the user's capture
  // setting.
  SetPointAvailableDraw(FOptions->CapturePoints());
  TPoint s = FDS->ModelCoordToScreen(pos);
  // May scroll the view and change s, so FixPos3 and DoMove must use the adjusted values.
  AdjustPointAndCameraToViewport(s.X, s.Y);
  FixPos3(GetPos3(), s.X, s.Y);
  DoMove(s.X, s.Y);
  // Assigned after DoMove, since handling a move can clear or replace FParAnchor, as SnapCursor
  // does.
  if (anchor.Valid())
    FParAnchor->Assign(&anchor);
}

void TBaseAction::CursorToClosestLine()
{
  TBaseAction* active = ActiveAction();
  TVector3d pos;
  if (!FindPointOnEdge(active->GetPos3(), pos))
    return;
  WriteLog("MOVETOLINE");
  // A point somewhere along an edge is not a binding point, so the previous binding must not stay
  // attached to it.
  FParAnchor->Clear();
  SetPointAvailable(true);
  SetPointAvailableDraw(false);
  TVector3d projected;
  ProjectPoint(pos, projected);
  SetPos3(projected);
  TPoint s = FDS->ModelCoordToScreen(projected);
  AdjustPointAndCameraToViewport(s.X, s.Y);
  FixPos3(GetPos3(), s.X, s.Y);
  active->DoMove(s.X, s.Y);
}

void TBaseAction::CursorToMiddleOfLine()
{
  TBaseAction* active = ActiveAction();
  TVector3d pos;
  if (!FindEdgeMiddle(active->MousePos(), pos, nullptr))
    return;
  WriteLog("MOVETOMIDDLE");
  TVector3d projected;
  ProjectPoint(pos, projected);
  SetPos3(projected);
  TPoint s = FDS->ModelCoordToScreen(projected);
  SetPointAvailable(true);
  SetPointAvailableDraw(FOptions->CapturePoints());
  FOptions->FPoint3Type = bptMiddle;
  AdjustPointAndCameraToViewport(s.X, s.Y);
  FixPos3(GetPos3(), s.X, s.Y);
  DoMove(s.X, s.Y);
}

// Scrolls the view so that an outside point lands 20 pixels inside. At width 800, x=830 gives
// bx=-50 and x=780. MoveY grows upwards while window y grows downwards, hence the subtraction:
// y=-5 gives by=-25 and y=20.
void TBaseAction::AdjustPointAndCameraToViewport(int& x, int& y)
{
  const int w = FDS->Width(), h = FDS->Height();
  const int bx = x < 0 ? 20 - x : x > w ? w - x - 20 : 0;
  const int by = y < 0 ? y - 20 : y > h ? y - h + 20 : 0;
  if (bx == 0 && by == 0)
    return;
  FDS->SetMoveX(FDS->MoveX() + bx);
  FDS->SetMoveY(FDS->MoveY() + by);
  x += bx;
  y -= by;
}

// ---- the system pointer ----

bool TBaseAction::MoveCursor(int x, int y, bool Force)
{
  // Both positions are recorded even if the pointer is then left where it is, so the action's own
  // idea of the mouse does not depend on the system pointer.
  FMousePos = {x, y};
  FPrevMousePos = {x, y};
  if (!Force && !FView->PointerInView())
    return false;
  const bool ok = FView->SetPointerPos(x, y);
  if (!ok)
    WriteLog(std::string(Force ? "SetCursorPos at MoveCursor[Force]" : "SetCursorPos at MoveCursor") +
             " failed");
  return ok;
}

namespace {

// The button bits of the buttons Action holds, so that a move made by the action is not
// taken for a release outside the view.
TShiftState HeldButtons(const TBaseAction* Action)
{
  TShiftState s = 0;
  if (Action->LeftBtnDown())
    s |= ssLeft;
  if (Action->RightBtnDown())
    s |= ssRight;
  if (Action->MiddleBtnDown())
    s |= ssMiddle;
  return s;
}

} // namespace

void TBaseAction::DoMove(int x, int y, TShiftState Shift)
{
  MoveCursor(x, y, false);
  TBaseAction* root = FRootAction ? FRootAction : this;
  // The event is sent whether or not the pointer could be moved, and enters at the root, so it
  // takes the same path for a nested action.
  root->OnMouseMoveEvent(nullptr, Shift | HeldButtons(root), x, y);
}

void TBaseAction::DoClick(TShiftState Shift)
{
  if (!FView->SetPointerPos(FPrevMousePos.X, FPrevMousePos.Y))
    WriteLog("SetCursorPos at DoClick failed");
  TBaseAction* root = FRootAction ? FRootAction : this;
  // Copied because handling the press may change FPrevMousePos, and the release must come at the
  // same point.
  const TPoint at = FPrevMousePos;
  // The count stays raised across both events and is lowered on an exception too; TryFinish runs
  // after it has dropped, and not when a handler throws.
  ++FActionActive;
  try {
    root->OnMouseDownEvent(nullptr, mbLeft, Shift, at.X, at.Y);
    root->OnMouseUpEvent(nullptr, mbLeft, Shift, at.X, at.Y);
  } catch (...) {
    --FActionActive;
    throw;
  }
  --FActionActive;
  TryFinish();
}

// ---- drawing ----

void TBaseAction::AfterDrawModel(TRenderer* /*Renderer*/)
{
  if (FOptions->DynamicHighlight() && !FDisableDrawEdge)
    DrawEdgeHighlight(Edge(), ColorNotSet, 1.5);
}

void TBaseAction::DrawEdgeHighlight(T3DEdge* AEdge, TColor Color, double Width)
{
  if (!AEdge || !FView->RCAvailable())
    return;
  const TGLEntryPoints& gl = FView->GL();
  SetGLColor(gl, Color == ColorNotSet ? FOptions->CaptureRectColor() : Color, 1);
  gl.glLineWidth(static_cast<float>(Width));
  gl.glPushMatrix();
  // Edge vertices are in the owner's coordinates, so its matrix is applied inside a push and pop
  // that leaves later drawing unaffected.
  if (TObject3D* owner = AEdge->Owner()) {
    const TMatrix4 g = owner->GlobalMatrix();
    gl.glMultMatrixd(&g.M[0][0]);
  }
  gl.glBegin(GL_LINE_STRIP);
  for (int i = 0; i < AEdge->Count(); ++i) {
    const TVector3d v = AEdge->GetVertices(i);
    gl.glVertex3d(v.x, v.y, v.z);
  }
  gl.glEnd();
  gl.glPopMatrix();
}

void TBaseAction::DrawCaptureMarks()
{
  if (FOptions->FPointAvailable && FOptions->FPointAvailableDraw) {
    const T2DPoint s = FDS->ModelToScreen(GetPos3());
    DrawBindingPoint(FOptions->FPoint3Type, ColorNotSet, RoundHalfEven(s.x), RoundHalfEven(s.y), 1);
  } else if (FOptions->FShowNearPoint) {
    // The near point is drawn dashed and with the end-point mark whatever its type, to set it
    // apart from a captured one. Stippling is switched off again so that later lines stay solid.
    const T2DPoint s = FDS->ModelToScreen(FOptions->FPos3Near);
    const TGLEntryPoints* gl = FView->RCAvailable() ? &FView->GL() : nullptr;
    if (gl) {
      gl->glEnable(GL_LINE_STIPPLE);
      gl->glLineStipple(3, 0xAAAA);
    }
    DrawBindingPoint(bptEnd, ColorNotSet, RoundHalfEven(s.x), RoundHalfEven(s.y), 1);
    if (gl)
      gl->glDisable(GL_LINE_STIPPLE);
  }
}

void TBaseAction::DrawBindingPoint(TBindPointType PointType, TColor Color, double X, double Y, double Scale)
{
  // The cast yields null for a missing canvas as well as for one of another class; nothing is
  // drawn in either case.
  auto* canvas = dynamic_cast<TGLCanvas*>(FCanvas);
  if (!canvas || !FView->RCAvailable())
    return;
  const bool own = Color == ColorNotSet;
  canvas->DrawCaptureRect(X, Y, FOptions->CaptureDistance(), Scale, PointType,
                          own ? FOptions->CaptureRectColor() : Color, own ? FOptions->CaptureRectWidth() : 1);
}

void TBaseAction::DrawRubberBand(const TPoint& P1, const TPoint& P2, bool ToRight)
{
  if (!FCanvas || !FView->RCAvailable())
    return;
  FCanvas->SetPenColor(FDS->SelectionColor());
  FCanvas->SetPenWidth(1);
  FCanvas->Rect(P1.X, P1.Y, P2.X, P2.Y);
  const TGLEntryPoints& gl = FView->GL();
  gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  SetGLColor(gl, ToRight ? FOptions->CapturePlaneColor() : FOptions->CapturePlaneColor2(), 0.25);
  gl.glBegin(GL_QUADS);
  gl.glVertex2d(P1.X, P1.Y);
  gl.glVertex2d(P2.X, P1.Y);
  gl.glVertex2d(P2.X, P2.Y);
  gl.glVertex2d(P1.X, P2.Y);
  gl.glEnd();
  // The drawing code here leaves polygons in line mode, so filling is switched on just for the
  // shape that needs it.
  gl.glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
}

void TBaseAction::DrawSelectionRect()
{
  // The fill colour depends on the drag direction; a drag with no horizontal travel counts as
  // leftward.
  DrawRubberBand(FPrevMouseDownPos, FPrevMousePos, FPrevMouseDownPos.X < FPrevMousePos.X);
}
