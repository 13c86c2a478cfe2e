/*
 * Moves or turns a window of the contour by cutting elements at its border and bridging each cut
 * with a new line or arc, the thread. CollectElems sorts the cut pieces into FDynamicPart (inside)
 * and FStaticPart (outside) and keeps the whole elements in FThreadSource. ApplyShift rebuilds
 * FNewContour from these three lists on each change, and CommitShift puts it in place of the
 * source elements. The turning tool swaps the shift for a rotation about the base point and reuses
 * the rest.
 */
#include "editors3d/contour/ElasticThreads.h"

#include "geometry/ContourBoolean.h"
#include "geometry/Transform2D.h"
#include "kernel3d/Designer3D.h"

#include <cmath>
#include <numbers>

namespace {

// A line runs along D when D has no part across it (with D = 0 every line does).
bool RunsAlong(const T2DElement& E, const T2DPoint& D)
{
  if (!E.IsLine())
    return false;
  T2DPoint u = E.AsLine().LineDir();
  const double length = VectorLength2D(u);
  if (length <= 0)
    return true;
  // Dividing by the length turns the cross product into the extent of D across the line, so Eps
  // means the same for long and short lines. For a line along x and D = (5, 2) it is 2.
  return std::fabs(CrossProduct2D(u * (1 / length), D)) < Eps;
}

// Returns false and leaves A and B alone for elements without ends, such as circles, which
// therefore give no border points.
bool EndsOf(const T2DElement& E, T2DPoint& A, T2DPoint& B)
{
  if (E.IsLine()) {
    A = E.AsLine().Pos1;
    B = E.AsLine().Pos2;
    return true;
  }
  if (E.IsArc()) {
    A = E.AsArc().Pos1;
    B = E.AsArc().Pos2;
    return true;
  }
  return false;
}

} // namespace

void TElasticThreadSubAction::Start()
{
  TElasticMoveSubAction::Start();
  FThreadSource = std::make_unique<T2DElemList>();
  // The list only points at elements of the contour; if it owned them, clearing it would destroy
  // them.
  FThreadSource->SetOwnsObjects(false);
  FStaticPart = std::make_unique<T2DElemList>();
  FDynamicPart = std::make_unique<T2DElemList>();
  FNewContour = std::make_unique<T2DElemList>();
}

void TElasticThreadSubAction::Stop()
{
  FThreadSource.reset();
  FStaticPart.reset();
  FDynamicPart.reset();
  FNewContour.reset();
  TElasticMoveSubAction::Stop();
}

void TElasticThreadSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TElasticMoveSubAction::AfterDrawModel(Renderer);
  for (int i = 0; i < FThreadSource->Count(); ++i)
    if (const T2DElement* e = (*FThreadSource)[i])
      DrawSelectedElem(*e);
  for (int i = 0; i < FNewContour->Count(); ++i)
    if (const T2DElement* e = (*FNewContour)[i])
      DrawDynamicElem(*e);
}

// The point must be level with a side and also within its extent: for the window (0, 0) to (10,
// 10), (10, 4) is on the border and (10, 14) is not. The corners come from the clicks, which store
// them before CollectElems runs.
bool TElasticThreadSubAction::OnBorder(const T2DPoint& P) const
{
  const T2DPoint lo = MinPoint2D(FRectStart, FRectEnd), hi = MaxPoint2D(FRectStart, FRectEnd);
  const bool inX = P.x > lo.x - Eps && P.x < hi.x + Eps;
  const bool inY = P.y > lo.y - Eps && P.y < hi.y + Eps;
  return (inX && (std::fabs(P.y - lo.y) < Eps || std::fabs(P.y - hi.y) < Eps)) ||
         (inY && (std::fabs(P.x - lo.x) < Eps || std::fabs(P.x - hi.x) < Eps));
}

// Unlike the strict test in the base tool, the border counts as inside here, so an end lying on it
// moves with the window.
bool TElasticThreadSubAction::InWindow(const T2DPoint& P) const
{
  const T2DPoint lo = MinPoint2D(FRectStart, FRectEnd), hi = MaxPoint2D(FRectStart, FRectEnd);
  return P.x > lo.x - Eps && P.y > lo.y - Eps && P.x < hi.x + Eps && P.y < hi.y + Eps;
}

void TElasticThreadSubAction::CollectElems(const T2DPoint& A, const T2DPoint& B)
{
  FThreadSource->Clear();
  FDynamicPart->Clear();
  FStaticPart->Clear();
  FNewContour->Clear();
  const T2DPoint lo = MinPoint2D(A, B), hi = MaxPoint2D(A, B);
  // A window without width or height catches nothing, and the lists just cleared leave the preview
  // empty.
  if (hi.x - lo.x < Eps || hi.y - lo.y < Eps)
    return;
  for (T2DElement* e : ElemsMeeting(lo, hi))
    FThreadSource->Add(e);
  T2DElemList sides;
  sides.AddRectangle(lo, hi);
  T2DElemList pieces;
  // After the cut no line or arc piece crosses the border, so one middle point can decide for the
  // whole piece.
  SplitElemsAtIntersections(*FThreadSource, sides, pieces);
  while (pieces.Count() > 0) {
    T2DElement* piece = pieces.Extract(0);
    // A piece lies on the side of its middle; an element without one (an ellipse,
    // never cut) by its box.
    T2DPoint m, m2;
    if (piece->IsLine() || piece->IsArc() || piece->IsCircle()) {
      GetElemSidePoint(*piece, m, 0);
      m2 = m;
    } else {
      piece->Gabarits(m, m2);
    }
    // For an element judged by its box, m and m2 are the two corners, so any overhang puts it in
    // the static part.
    const bool outside = m.x < lo.x || m.y < lo.y || m2.x > hi.x || m2.y > hi.y;
    (outside ? FStaticPart : FDynamicPart)->Add(piece);
  }
}

// Skipped elements are left to the caller, which stretches them whole from FThreadSource. Border
// points are noted before the copies are moved, so they mark the fixed end of each thread; a null
// Border means none are wanted.
template <class Pred>
void TElasticThreadSubAction::CopyPieces(const T2DElemList& Part, Pred Skip, std::vector<TBorderPoint>* Border)
{
  for (int i = 0; i < Part.Count(); ++i) {
    const T2DElement* e = Part[i];
    if (!e || Skip(*e))
      continue;
    FNewContour->AddCopy(*e);
    T2DPoint a, b;
    if (Border && EndsOf(*e, a, b))
      for (const T2DPoint& q : {a, b})
        if (OnBorder(q))
          Border->push_back({q, e->Data, e->Color()});
  }
}

void TElasticThreadSubAction::ApplyShift(const T2DPoint& D)
{
  FNewContour->Clear();
  auto along = [&D](const T2DElement& e) { return RunsAlong(e, D); };
  std::vector<TBorderPoint> border;
  CopyPieces(*FDynamicPart, along, &border);
  const T2DMatrix shift = MakeTranslateMatrix2D(D.x, D.y);
  // At this point FNewContour holds only the inside pieces. The static ones must be added after
  // this loop, or they would move too.
  for (int i = 0; i < FNewContour->Count(); ++i)
    (*FNewContour)[i]->Transform(shift);
  CopyPieces(*FStaticPart, along, nullptr);
  // Lines along the shift stretch whole: the ends inside move with the window.
  for (int i = 0; i < FThreadSource->Count(); ++i) {
    const T2DElement* e = (*FThreadSource)[i];
    if (!e || !along(*e))
      continue;
    auto line = e->MakeCopy();
    T2DLine& l = line->AsLine();
    // With a window reaching to x = 10 and D = (3, 0), a line from (0, 0) to (20, 0) becomes (3,
    // 0) to (20, 0), with no cut and no thread. A line with both ends inside moves as a whole.
    if (InWindow(l.Pos1))
      l.Pos1 = l.Pos1 + D;
    if (InWindow(l.Pos2))
      l.Pos2 = l.Pos2 + D;
    if (l.ObjLength() > Eps)
      FNewContour->Add(line.release());
  }
  // No thread where nothing moved: it would be an element of no length.
  for (const TBorderPoint& q : border) {
    if (VectorLength2D(D) <= Eps)
      break;
    // The thread joins the place of the cut to where the moved piece now ends, and looks like the
    // element that was cut.
    T2DLine* thread = FNewContour->AddLine(q.Pos, q.Pos + D);
    thread->Data = q.Data;
    thread->SetColor(q.Color);
  }
  DS()->Repaint();
}

void TElasticThreadSubAction::CommitShift()
{
  MergeOverlappingElems(*FNewContour);
  for (int i = 0; i < FThreadSource->Count(); ++i)
    if (T2DElement* e = (*FThreadSource)[i])
      DeleteElem(e);
  // The pointers in this list refer to elements just deleted, so they must go before anything
  // draws or reads them.
  FThreadSource->Clear();
  AddElem(*FNewContour, true, false);
  FNewContour->Clear();
  FStaticPart->Clear();
  FDynamicPart->Clear();
}

// ---- turning ----

void TAngleElasticThreadSubAction::Start()
{
  TElasticThreadSubAction::Start();
  FNeedFromDir = true;
}

void TAngleElasticThreadSubAction::Stop()
{
  FOldArc.reset();
  TElasticThreadSubAction::Stop();
}

void TAngleElasticThreadSubAction::CollectElems(const T2DPoint& A, const T2DPoint& B)
{
  // A new window starts a new turn, which must not inherit the direction of the previous guide
  // arc.
  FOldArc.reset();
  TElasticThreadSubAction::CollectElems(A, B);
}

// Only the direction of D counts, not its length: a reference direction at 30 degrees and D at 75
// give a turn of 45.
void TAngleElasticThreadSubAction::ApplyShift(const T2DPoint& D)
{
  const T2DPoint f = FPointFrom;
  FNewContour->Clear();
  // Arcs centred on the base point slide along themselves in a turn, as lines along the shift do
  // in a move, so they are stretched whole.
  auto aboutBase = [&f](const T2DElement& e) { return e.IsArc() && PointsEqual2D(e.AsArc().Center, f); };
  std::vector<TBorderPoint> border;
  CopyPieces(*FDynamicPart, aboutBase, &border);
  const double a0 = DirectionAngle2D(T2DPoint(), FPointFromDir);
  const double a1 = DirectionAngle2D(T2DPoint(), D);
  const double theta = a1 - a0;
  T2DTransform turn;
  turn.Rotate(f, theta);
  for (int i = 0; i < FNewContour->Count(); ++i)
    (*FNewContour)[i]->Transform(turn);
  CopyPieces(*FStaticPart, aboutBase, nullptr);

  // The guide arc starts the short way and then follows the cursor past a half turn.
  auto guide = std::make_unique<T2DArc>();
  guide->Center = f;
  guide->Pos1 = PolarPoint2D(f, 1, a0);
  guide->Pos2 = PolarPoint2D(f, 1, a1);
  // The direction carries over from the last preview, so growing from 170 to 190 degrees does not
  // flip it. A jump from under 45 to over 315 means the cursor went back through the start: 10
  // degrees followed by 350 becomes 10 the other way.
  if (FOldArc) {
    guide->ArcDir = FOldArc->ArcDir;
    if (guide->ArcAngle() > 7 * std::numbers::pi / 4 && FOldArc->ArcAngle() < std::numbers::pi / 4)
      guide->InvertDir();
  } else if (guide->ArcAngle() > std::numbers::pi) {
    guide->InvertDir();
  }

  for (int i = 0; i < FThreadSource->Count(); ++i) {
    const T2DElement* e = (*FThreadSource)[i];
    if (!e || !aboutBase(*e))
      continue;
    auto arc = e->MakeCopy();
    T2DArc& a = arc->AsArc();
    if (InWindow(a.Pos1))
      a.Pos1 = RotatePoint2D(f, a.Pos1, theta);
    if (InWindow(a.Pos2))
      a.Pos2 = RotatePoint2D(f, a.Pos2, theta);
    if (a.ObjLength() > Eps)
      FNewContour->Add(arc.release());
  }
  for (const TBorderPoint& q : border) {
    // A zero turn, or a border point at the base point itself, would give an arc of no length.
    if (PointsEqual2D(q.Pos, RotatePoint2D(f, q.Pos, theta)))
      continue;
    // The shared guide direction makes the threads follow the way the cursor went: a turn of 200
    // degrees gives arcs of 200, not 160.
    T2DArc* thread = FNewContour->AddArc(q.Pos, RotatePoint2D(f, q.Pos, theta), f, guide->ArcDir);
    thread->Data = q.Data;
    thread->SetColor(q.Color);
  }
  // Handed over last, because the loop above still reads the guide.
  FOldArc = std::move(guide);
  DS()->Repaint();
}
