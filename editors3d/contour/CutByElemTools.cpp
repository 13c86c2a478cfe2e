#include "editors3d/contour/CutByElemTools.h"

#include "editors3d/contour/ToolSupport.h"
#include "geometry/ContourBoolean.h"
#include "kernel3d/Designer3D.h"
#include "services/Localization.h"

#include <cmath>

using namespace contour_tools;

namespace {

// The crossings of Cutter with one element.
T2DPointList CrossingsWith(const T2DElement& Cutter, T2DElement* Elem)
{
  T2DElemList one;
  one.SetOwnsObjects(false);
  one.Add(Elem);
  T2DPointList points;
  CollectIntersectionPoints(Cutter, one, points);
  return points;
}

T2DPoint& NearerEnd(T2DLine& L, const T2DPoint& X)
{
  return PointDistance2D(L.Pos1, X) < PointDistance2D(L.Pos2, X) ? L.Pos1 : L.Pos2;
}

// The end of an arc nearer to P is moved to whichever of Q1, Q2 is nearer to that end;
// the centre stays (both points lie on the arc's circle).
void MoveArcEnd(T2DArc& A, const T2DPoint& P, const T2DPoint& Q1, const T2DPoint& Q2)
{
  T2DPoint& end = PointDistance2D(A.Pos1, P) <= PointDistance2D(A.Pos2, P) ? A.Pos1 : A.Pos2;
  end = PointDistance2D(end, Q1) <= PointDistance2D(end, Q2) ? Q1 : Q2;
}

} // namespace

// ---- splitting at a cutter ----

void TCutElemsByElemSubAction::Start()
{
  TContourSubAction::Start();
  Editor()->ClearSelection();
  SetHint(TranslateText("Укажите элемент, которым рассечь"));
  if (IDynParameters* panel = Params().get()) {
    const int ok = Editor()->BtnImages()->Ok;
    auto apply = [this](IDynControl*) { ApplyCut(); };
    FApply = panel->AddButton(TranslateText("Закончить"));
    FApplyContext = panel->AddApplyButton(TranslateText("Закончить"));
    for (const auto& b : {FApply, FApplyContext}) {
      b->SetImageIndex(ok);
      b->SetOnChange(apply);
      b->SetVisible(false);
    }
  }
  ResetCutter();
}

void TCutElemsByElemSubAction::ResetCutter()
{
  FFocusedElem = FSelectedElem = nullptr;
  SetCursor(acPicker);
  for (const auto& b : {FApply, FApplyContext})
    if (b)
      b->SetVisible(false);
  DS()->Repaint();
}

void TCutElemsByElemSubAction::MouseHover()
{
  TContourSubAction::MouseHover();
  FFocusedElem = ContourElemUnderCursor(this);
  DS()->Repaint();
}

void TCutElemsByElemSubAction::Click()
{
  TContourSubAction::Click();
  FSelectedElem = FFocusedElem;
  for (const auto& b : {FApply, FApplyContext})
    if (b)
      b->SetVisible(FSelectedElem != nullptr);
  DS()->Repaint();
}

void TCutElemsByElemSubAction::ApplyCut()
{
  if (!FSelectedElem)
    return;
  T2DElement* s = FSelectedElem;
  T2DElemList crossed;
  crossed.SetOwnsObjects(false);
  TEditedContour* contour = EditContour();
  for (int i = 0; i < contour->Count(); ++i) {
    T2DElement* e = (*contour)[i];
    if (!e || e == s || e->IsList())
      continue;
    // A circle only touching an element does not cut it.
    if (CrossingsWith(*s, e).Count() >= (s->IsCircle() ? 2 : 1))
      crossed.Add(e);
  }
  if (crossed.Count() > 0) {
    T2DElemList cutters;
    cutters.SetOwnsObjects(false);
    cutters.Add(s);
    T2DElemList pieces;
    SplitElemsAtIntersections(crossed, cutters, pieces);
    for (int i = 0; i < crossed.Count(); ++i)
      DeleteElem(crossed[i]);
    while (pieces.Count() > 0)
      contour->Add(pieces.Extract(0));
    ContourChanged();
  }
  ResetCutter();
}

void TCutElemsByElemSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TContourSubAction::AfterDrawModel(Renderer);
  if (FFocusedElem)
    DrawCurElem(*FFocusedElem);
  if (FSelectedElem)
    DrawSelectedElem(*FSelectedElem);
}

// ---- trimming and extending to a boundary ----

void TCutElemByElemSubAction::Start()
{
  TContourSubAction::Start();
  Editor()->ClearSelection();
  if (IDynParameters* panel = Params().get()) {
    FApply = panel->AddApplyButton(TranslateText("Закончить"));
    FApply->SetImageIndex(Editor()->BtnImages()->Ok);
    FApply->SetOnChange([this](IDynControl*) { ResetBoundary(); });
    FApply->SetVisible(false);
    FDynamic = panel->AddButton(TranslateText("Динамически"));
    FDynamic->SetOnChange([this](IDynControl*) { DynamicChanged(); });
    FDynamic->SetToggle(true);
  }
  ResetBoundary();
}

void TCutElemByElemSubAction::Stop()
{
  FCropElem.reset();
  TContourSubAction::Stop();
}

void TCutElemByElemSubAction::SaveTo(pugi::xml_node Node)
{
  TContourSubAction::SaveTo(Node);
  WriteBool(Node, "Dynamic", IsDown(FDynamic));
}

void TCutElemByElemSubAction::LoadFrom(pugi::xml_node Node)
{
  TContourSubAction::LoadFrom(Node);
  if (FDynamic)
    FDynamic->SetDown(ReadBool(Node, "Dynamic", true));
}

void TCutElemByElemSubAction::ResetBoundary()
{
  FFocusedElem = FSeparateElem = nullptr;
  FCropElem.reset();
  SetCursor(acPicker);
  if (FApply)
    FApply->SetVisible(false);
  UpdateHint();
  DS()->Repaint();
}

void TCutElemByElemSubAction::DynamicChanged()
{
  DoMove();
  DS()->Repaint();
}

void TCutElemByElemSubAction::UpdateHint()
{
  TContourSubAction::UpdateHint();
  SetHint(TranslateText(FSeparateElem ? "Укажите редактируемый элемент. Останется указанная часть"
                                      : "Укажите элемент - границу"));
}

void TCutElemByElemSubAction::MouseHover()
{
  TContourSubAction::MouseHover();
  FCropElem.reset();
  FFocusedElem = FindCurElem();
  if (FFocusedElem &&
      (FFocusedElem->IsList() || FFocusedElem == FSeparateElem ||
       (FSeparateElem && Editor()->AuxContour()->IndexOf(FFocusedElem) >= 0)))
    FFocusedElem = nullptr;
  if (FSeparateElem && FFocusedElem)
    ComputeCrop();
  DS()->Repaint();
}

void TCutElemByElemSubAction::ComputeCrop()
{
  T2DElement& E = *FFocusedElem;
  const T2DElement& S = *FSeparateElem;
  const T2DPoint P = CurPoint2D();
  T2DPointList points = CrossingsWith(S, &E);
  auto addNew = [&](const T2DPoint& q) {
    T2DPoint found;
    if (!points.FindClosestPoint(q, Eps, found))
      points.Add(q);
  };
  auto ends = [](const T2DElement& e, T2DPoint& a, T2DPoint& b) {
    if (e.IsLine()) {
      a = e.AsLine().Pos1;
      b = e.AsLine().Pos2;
      return true;
    }
    if (e.IsArc()) {
      a = e.AsArc().Pos1;
      b = e.AsArc().Pos2;
      return true;
    }
    return false;
  };
  T2DPoint a, b;
  if (ends(E, a, b))
    for (const T2DPoint& q : {a, b})
      if (S.DistanceToPoint(q) < Eps)
        addNew(q);
  if (ends(S, a, b))
    for (const T2DPoint& q : {a, b})
      if (E.DistanceToPoint(q) < Eps)
        addNew(q);
  const int n = points.Count();
  if ((E.IsLine() && n >= 1) || ((E.IsArc() || E.IsCircle()) && n >= 2)) {
    T2DElemList list, cutters, pieces;
    list.SetOwnsObjects(false);
    cutters.SetOwnsObjects(false);
    list.Add(&E);
    cutters.Add(const_cast<T2DElement*>(&S));
    SplitElemsAtIntersections(list, cutters, pieces);
    double d = 1e21;
    T2DElement* nearest = nullptr;
    if (pieces.FindNearestObject(P, d, nearest) && nearest)
      FCropElem = nearest->MakeCopy();
    return;
  }
  Extend(S, E, P);
}

void TCutElemByElemSubAction::Extend(const T2DElement& S, const T2DElement& E, const T2DPoint& P)
{
  if (E.IsLine() && S.IsLine()) {
    auto line = std::make_unique<T2DLine>();
    line->Assign(E);
    T2DPoint x;
    if (IntersectLines2D(S.AsLine().Pos1, S.AsLine().Pos2, line->Pos1, line->Pos2, x)) {
      // The second end on a tie.
      T2DPoint& end = PointDistance2D(line->Pos1, x) < PointDistance2D(line->Pos2, x) ? line->Pos1 : line->Pos2;
      end = x;
    }
    FCropElem = std::move(line);
  } else if (E.IsArc() && S.IsLine()) {
    const T2DLine& s = S.AsLine();
    const T2DArc& e = E.AsArc();
    double t1 = 0, t2 = 0;
    if (IntersectLineCircleParams2D(s.Pos1, s.LineDir(), e.Center, e.ArcRadius(), t1, t2) != 2 ||
        e.ArcRadius() < DistanceToSegment2D(e.Center, s.Pos1, s.Pos2))
      return;
    auto arc = std::make_unique<T2DArc>();
    arc->Assign(E);
    MoveArcEnd(*arc, P, s.Pos1 + s.LineDir() * t1, s.Pos1 + s.LineDir() * t2);
    FCropElem = std::move(arc);
  } else if ((S.IsArc() || S.IsCircle()) && (E.IsLine() || E.IsArc())) {
    const T2DPoint c = S.IsArc() ? S.AsArc().Center : S.AsCircle().Center;
    const double r = S.IsArc() ? S.AsArc().ArcRadius() : S.AsCircle().CirRadius;
    if (E.IsLine()) {
      auto line = std::make_unique<T2DLine>();
      line->Assign(E);
      double t1 = 0, t2 = 0;
      if (IntersectLineCircleParams2D(line->Pos1, line->LineDir(), c, r, t1, t2) != 2)
        return;
      const T2DPoint q1 = line->Pos1 + line->LineDir() * t1, q2 = line->Pos1 + line->LineDir() * t2;
      if (PointDistance2D(line->Pos1, c) < r && PointDistance2D(line->Pos2, c) < r) {
        // Wholly inside: stretched to the chord.
        line->Pos1 = q1;
        line->Pos2 = q2;
      } else {
        const T2DPoint& q = DistanceToSegment2D(q1, line->Pos1, line->Pos2) <=
                                    DistanceToSegment2D(q2, line->Pos1, line->Pos2)
                                ? q1
                                : q2;
        NearerEnd(*line, q) = q;
      }
      FCropElem = std::move(line);
    } else {
      const T2DArc& e = E.AsArc();
      T2DPoint q1, q2;
      if (IntersectCircles2D(c, r, e.Center, e.ArcRadius(), q1, q2) != 2)
        return;
      auto arc = std::make_unique<T2DArc>();
      arc->Assign(E);
      MoveArcEnd(*arc, P, q1, q2);
      FCropElem = std::move(arc);
    }
  }
}

void TCutElemByElemSubAction::Click()
{
  TContourSubAction::Click();
  if (FFocusedElem && !FSeparateElem) {
    FSeparateElem = FFocusedElem;
    FFocusedElem = nullptr;
    if (FApply)
      FApply->SetVisible(true);
  } else if (FCropElem && FFocusedElem) {
    DeleteElem(FFocusedElem);
    FFocusedElem = nullptr;
    EditContour()->Add(FCropElem.release());
    ContourChanged();
  }
  UpdateHint();
  DS()->Repaint();
}

void TCutElemByElemSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TContourSubAction::AfterDrawModel(Renderer);
  if (FFocusedElem)
    DrawCurElem(*FFocusedElem);
  if (FCropElem && IsDown(FDynamic))
    DrawSelectorElem(*FCropElem, false);
  if (FSeparateElem)
    DrawSelectedElem(*FSeparateElem);
}
