/*
 * Constructs normals and tangents to existing elements: free functions do the geometry, and three
 * interactive tools feed them picked elements and cursor points. Each tool first takes its element
 * or elements from FCurElem, then shows previews it owns, and hands a chosen one over on a click.
 * Once tangents are up for choice, FCurElem points into those previews instead of at a contour
 * element, so it has to be cleared before a preview is moved or reset. The first two tools create
 * their controls in Start, and their other methods use them without a null check, so Start must
 * come first.
 */
#include "editors3d/contour/TangentTools.h"

#include "editors3d/contour/ToolControls.h"
#include "kernel3d/Designer3D.h"
#include "services/Localization.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double TinyLength = 1e-10;

bool IsRound(const T2DElement* E) { return E && (E->IsArc() || E->IsCircle()); }

// E must be an arc or a circle, since whatever is not an arc is read as a circle. RadiusOf has the
// same precondition, and IsRound is the matching test.
T2DPoint CenterOf(const T2DElement& E) { return E.IsArc() ? E.AsArc().Center : E.AsCircle().Center; }

double RadiusOf(const T2DElement& E) { return E.IsArc() ? E.AsArc().ArcRadius() : E.AsCircle().CirRadius; }

T2DPoint Turned(const T2DPoint& V, double Angle) { return RotateVector2D(V, Angle); }

} // namespace

// For round elements P is moved along its radius by d - r. With centre (0, 0) and r 5, P (6, 8)
// has d 10 and moves halfway to the centre, to (3, 4). For P (3, 0) the factor is negative, so it
// moves outward to (5, 0).
T2DPoint NormalFoot(const T2DElement& Elem, const T2DPoint& P)
{
  if (Elem.IsLine())
    return ProjectPointToLine2D(P, Elem.AsLine().Pos1, Elem.AsLine().LineDir());
  const T2DPoint c = CenterOf(Elem);
  const double r = RadiusOf(Elem);
  const double d = PointDistance2D(P, c);
  // At the centre the normal has no direction of its own, and the formula below would divide by
  // zero. Any point of the circle serves as the foot: an arc's start, or the circle's rightmost
  // point.
  if (d < TinyLength)
    return Elem.IsArc() ? Elem.AsArc().Pos1 : c + T2DPoint(r, 0);
  // P exactly on the circle would be its own foot and give a line of no length; returning the
  // centre gives one of length r.
  if (d == r)
    return c;
  return P + (c - P) * ((d - r) / d);
}

int TangentsFromPoint(const T2DPoint& C, double R, const T2DPoint& P, T2DLine& T1, T2DLine& T2)
{
  T2DPoint q1, q2;
  // The circle on C-P as diameter meets the given circle where the radius and the line to P form a
  // right angle, which are the touch points. For C (0, 0), R 3 and P (5, 0) they are (1.8, 2.4)
  // and (1.8, -2.4), and each tangent is 4 long.
  const int n = IntersectCircles2D(C, R, MiddlePoint2D(C, P), PointDistance2D(C, P) / 2, q1, q2);
  if (n == 2) {
    T1.Pos1 = q1;
    T1.Pos2 = P;
    T2.Pos1 = q2;
    T2.Pos2 = P;
    return 2;
  }
  // P lies on the circle and is the touch point itself. T1 and T2 both receive the same line; from
  // (3, 0) on a circle of radius 3 about the origin it runs to (3, -3).
  if (n == 1) {
    T2DPoint t(q1.y - C.y, C.x - q1.x);
    NormalizeVector2D(t);
    T1.Pos1 = T2.Pos1 = q1;
    T1.Pos2 = T2.Pos2 = q1 + t * R;
    return 1;
  }
  return 0;
}

std::array<std::unique_ptr<T2DLine>, 4> CommonTangents(T2DPoint C1, double R1, T2DPoint C2, double R2)
{
  std::array<std::unique_ptr<T2DLine>, 4> result;
  // The larger circle comes first, so R1 - R2 below is not negative and can serve as a radius.
  if (R1 < R2) {
    std::swap(C1, C2);
    std::swap(R1, R2);
  }
  const T2DPoint thales = MiddlePoint2D(C1, C2);
  const double thalesR = PointDistance2D(C1, C2) / 2;
  const double d = 2 * thalesR;
  // Concentric circles have no direction between their centres, so all four slots stay null.
  if (d < TinyLength)
    return result;
  // P is where a tangent from C2 touches a helper circle of radius Offset about C1. Scaling C1-P
  // to R1 gives the real touch point, and the tangent is shifted there. With C1 (0, 0), R1 8, C2
  // (10, 0), R2 2 and Offset 6, P (3.6, 4.8) gives a line from (4.8, 6.4) to (11.2, 1.6), which is
  // 2 from C2. When one circle touches the other from inside, P falls on C2 and the line has no
  // length, so null is returned.
  auto fromTouch = [&](const T2DPoint& P, double Offset) -> std::unique_ptr<T2DLine> {
    const T2DPoint q = C1 + (P - C1) * (R1 / Offset);
    auto line = std::make_unique<T2DLine>(q, q + (C2 - P));
    return line->ObjLength() < TinyLength ? nullptr : std::move(line);
  };
  T2DPoint p1, p2;
  // This case is split off because a helper circle of radius R1 - R2 would shrink to a point and
  // fromTouch would divide by zero.
  if (R1 - R2 < TinyLength) {
    // Equal radii: the centre line shifted by the radius to either side.
    T2DPoint n = C2 - C1;
    NormalizeVector2D(n);
    for (int i = 0; i < 2; ++i) {
      const T2DPoint s = Turned(n, i == 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2);
      result[static_cast<size_t>(i)] = std::make_unique<T2DLine>(C1 + s * R1, C2 + s * R2);
    }
  } else if (const int n = IntersectCircles2D(C1, R1 - R2, thales, thalesR, p1, p2); n > 0) {
    result[0] = fromTouch(p1, R1 - R2);
    if (n > 1)
      result[1] = fromTouch(p2, R1 - R2);
  }
  // Inner tangents pass between the circles, so they need a gap. The same construction applies
  // with the sum of the radii as the helper radius, and slots 2 and 3 are filled.
  if (d > R1 + R2) {
    if (const int n = IntersectCircles2D(C1, R1 + R2, thales, thalesR, p1, p2); n > 0) {
      result[2] = fromTouch(p1, R1 + R2);
      if (n > 1)
        result[3] = fromTouch(p2, R1 + R2);
    }
  }
  return result;
}

// ---- the normal ----

void TAddPerpendicularSubAction::Start()
{
  TAddSubAction::Start();
  // Entering a length acts as a click: the preview is rebuilt with the new value and the line is
  // added.
  FLength = contourtool::AddFloat(this, TranslateText("Длина"), 0, true, [this](IDynControl*) {
    DoMove();
    DoClick();
  });
  FApply = contourtool::AddApplyButton(this, TranslateText("Закончить"), GetEditor()->BtnImages()->Ok,
                                       [this](IDynControl*) { Done(); });
  FApply->SetVisible(false);
  SetCursor(acPicker);
}

void TAddPerpendicularSubAction::Stop()
{
  FPerpendicular.reset();
  TAddSubAction::Stop();
}

void TAddPerpendicularSubAction::Build(const T2DPoint& P)
{
  const T2DPoint foot = NormalFoot(*FElem, P);
  T2DPoint start = P;
  const double d = PointDistance2D(foot, P);
  // A fixed length keeps the foot and slides the start along the normal: foot (0, 0), P (0, 10)
  // and length 4 give the start (0, 4). With P on the foot there is no direction to slide along,
  // so the start stays at P. A free field shows the measured distance instead.
  if (FLength->GetFixed()) {
    if (d > TinyLength)
      start = foot - (foot - P) * (FLength->GetValue() / d);
  } else {
    FLength->SetValue(d);
  }
  FPerpendicular = std::make_unique<T2DLine>(start, foot);
}

void TAddPerpendicularSubAction::MouseMove(TShiftState Shift, int x, int y)
{
  TAddSubAction::MouseMove(Shift, x, y);
  if (FElem)
    Build(CurPoint2D());
  else
    FCurElem = FindCurElem();
  DS()->Repaint();
}

void TAddPerpendicularSubAction::Click()
{
  TAddSubAction::Click();
  if (FElem) {
    Build(CurPoint2D());
    // The preview is handed over and is null until the next Build. FElem is kept, so further
    // clicks add more normals to the same element until Done.
    AddElem(std::move(FPerpendicular), true, true);
    FApply->SetVisible(true);
    DS()->Repaint();
  } else if (FCurElem) {
    FElem = FCurElem;
    FCurElem = nullptr;
    SetCursor(acPointer);
    DS()->Repaint();
  }
  UpdateHint();
}

void TAddPerpendicularSubAction::Done()
{
  FApply->SetVisible(false);
  SetCursor(acPicker);
  // FElem is cleared before UpdateHint, which picks its text by it, and before DoMove, so that
  // element picking resumes.
  FElem = nullptr;
  FPerpendicular.reset();
  UpdateHint();
  DoMove();
}

void TAddPerpendicularSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TAddSubAction::AfterDrawModel(Renderer);
  if (FPerpendicular)
    DrawDynamicElem(*FPerpendicular);
  if (FElem)
    DrawSelectedElem(*FElem);
  if (FCurElem)
    DrawCurElem(*FCurElem);
}

void TAddPerpendicularSubAction::UpdateHint()
{
  SetHint(FElem ? TranslateText("Введите конечную точку отрезка или длину")
                : TranslateText("Укажите элемент, к которому построить нормаль"));
}

// ---- tangents from a point ----

void TAddTangent1CircleSubAction::Start()
{
  TAddSubAction::Start();
  GetEditor()->ClearSelection();
  SetCursor(acPicker);
  TContourEditorImages* images = GetEditor()->BtnImages();
  auto mode = [this](IDynControl*) { ModeChanged(); };
  FTangentPoint = contourtool::AddButton(this, TranslateText("Касательные из точки"), images->TangentPoint, mode);
  FTangentPoint->SetDown(true);
  FTangentAngle =
      contourtool::AddButton(this, TranslateText("Касательные под заданным углом"), images->TangentAngle, mode);
  contourtool::GroupButtons(this, {FTangentPoint, FTangentAngle});
  // A new angle is treated as a click, so with a circle already chosen in the angle mode it adds
  // the helper lines straight away.
  FAngle = contourtool::AddFloat(this, TranslateText("Угол"), 10, true, [this](IDynControl*) { Click(); });
  FAngle->SetVisible(false);
  Reset();
}

void TAddTangent1CircleSubAction::Stop()
{
  FTangent1.reset();
  FTangent2.reset();
  FAuxTangent1.reset();
  FAuxTangent2.reset();
  TAddSubAction::Stop();
}

// FElem is not cleared here; callers that start over set it to null first, so that MouseMove goes
// back to picking a circle.
void TAddTangent1CircleSubAction::Reset()
{
  SetCursor(acPicker);
  SetHint(TranslateText("Укажите окружность или дугу"));
  DoMove();
}

bool TAddTangent1CircleSubAction::AngleMode() const { return FTangentAngle->GetDown(); }

void TAddTangent1CircleSubAction::SaveTo(pugi::xml_node Node)
{
  Node.append_child("TangentAngle").text().set(AngleMode());
}

void TAddTangent1CircleSubAction::LoadFrom(pugi::xml_node Node)
{
  // Start leaves the point mode pressed, so a stored false needs no action. Both buttons are set
  // by hand because without a panel they are not grouped.
  if (!Node.child("TangentAngle").text().as_bool(false))
    return;
  FTangentAngle->SetDown(true);
  FTangentPoint->SetDown(false);
  ModeChanged();
}

void TAddTangent1CircleSubAction::Build(const T2DPoint& P)
{
  FTangent1.reset();
  FTangent2.reset();
  FAuxTangent1.reset();
  FAuxTangent2.reset();
  if (!FElem)
    return;
  const T2DPoint c = CenterOf(*FElem);
  const double r = RadiusOf(*FElem);
  T2DLine t1, t2;
  if (TangentsFromPoint(c, r, P, t1, t2) == 0)
    return;
  if (t1.ObjLength() >= Eps)
    FTangent1 = std::make_unique<T2DLine>(t1.Pos1, t1.Pos2);
  if (t2.ObjLength() >= Eps)
    FTangent2 = std::make_unique<T2DLine>(t2.Pos1, t2.Pos2);
  if (!AngleMode() || (!FTangent1 && !FTangent2))
    return;
  double d = 0;
  // In the angle mode the tangents from P supply the direction only while the field is free; the
  // first one present is used and its angle shown in degrees. A fixed field overrides it.
  if (FAngle->GetFixed()) {
    d = FAngle->GetValue() / contourtool::DegPerRad;
  } else {
    d = (FTangent1 ? FTangent1 : FTangent2)->LineAngle();
    FAngle->SetValue(d * contourtool::DegPerRad);
  }
  const T2DPoint dir = VectorFromAngle2D(1, d);
  // The touch points lie a quarter turn to either side of the direction. For centre (0, 0), radius
  // 5 and angle 0 they are (0, 5) and (0, -5), and both helper lines are horizontal.
  const T2DPoint a = PolarPoint2D(c, r, d + std::numbers::pi / 2);
  const T2DPoint b = PolarPoint2D(c, r, d - std::numbers::pi / 2);
  FAuxTangent1 = MakeAuxLine(a, a + dir);
  FAuxTangent2 = MakeAuxLine(b, b + dir);
  FTangent1.reset();
  FTangent2.reset();
}

void TAddTangent1CircleSubAction::MouseMove(TShiftState Shift, int x, int y)
{
  TAddSubAction::MouseMove(Shift, x, y);
  const T2DPoint p = CurPoint2D();
  if (FElem) {
    // While the user is choosing, the tangents stay where the click left them and the nearest is
    // highlighted. A missing one counts as 1e21 away, so the other wins.
    if (EsTangent) {
      const double d1 = FTangent1 ? FTangent1->DistanceToPoint(p) : 1e21;
      const double d2 = FTangent2 ? FTangent2->DistanceToPoint(p) : 1e21;
      FCurElem = d1 < d2 ? static_cast<T2DElement*>(FTangent1.get()) : FTangent2.get();
    } else {
      Build(p);
    }
  } else {
    T2DElement* e = FindCurElem();
    // Elements that are round but do not belong to the edited contour are ignored.
    FCurElem = IsRound(e) && EditContour()->IndexOf(e) >= 0 ? e : nullptr;
  }
  DS()->Repaint();
}

void TAddTangent1CircleSubAction::Click()
{
  TAddSubAction::Click();
  if (!FElem) {
    if (!FCurElem)
      return;
    FElem = FCurElem;
    SetCursor(acPointer);
    FAngle->SetVisible(AngleMode());
    EsTangent = false;
    FCurElem = nullptr;
    DS()->Repaint();
    SetHint(TranslateText("Введите точку, из которой провести касательные"));
    return;
  }
  if (EsTangent) {
    const T2DPoint p = CurPoint2D();
    const double d1 = FTangent1 ? FTangent1->DistanceToPoint(p) : 1e21;
    const double d2 = FTangent2 ? FTangent2->DistanceToPoint(p) : 1e21;
    if (FTangent1 || FTangent2) {
      std::unique_ptr<T2DLine>& chosen = d1 < d2 ? FTangent1 : FTangent2;
      // FCurElem may point to the very line about to be moved out, so it is cleared first. The
      // move empties the slot, and once both are empty the tool returns to picking a circle.
      FCurElem = nullptr;
      AddElem(std::move(chosen), false, true);
      ContourChanged();
    }
    if (!FTangent1 && !FTangent2) {
      FElem = nullptr;
      FCurElem = nullptr;
      EsTangent = false;
      Reset();
    }
    return;
  }
  if (!AngleMode()) {
    SetCursor(acPicker);
    SetHint(TranslateText("Выберите необходимые касательные"));
    Build(CurPoint2D());
    // From here MouseMove no longer rebuilds the tangents, so the user can move towards one of
    // them.
    EsTangent = true;
    return;
  }
  FAngle->SetVisible(false);
  Build(CurPoint2D());
  // Build creates the two helper lines together, so testing one covers both. Release then passes
  // each to the auxiliary contour and leaves the preview empty.
  if (!FAuxTangent1)
    return;
  for (auto* line : {&FAuxTangent1, &FAuxTangent2}) {
    GetEditor()->AuxContour()->Add(line->release());
    ContourChanged();
  }
  FElem = nullptr;
  Reset();
}

void TAddTangent1CircleSubAction::ModeChanged()
{
  FAngle->SetVisible(FElem && AngleMode());
  EsTangent = false;
  // FElem survives the switch, so the new mode goes on with the same circle. FCurElem may refer to
  // a tangent that is reset just below.
  FCurElem = nullptr;
  FTangent1.reset();
  FTangent2.reset();
  FAuxTangent1.reset();
  FAuxTangent2.reset();
  DoMove();
}

void TAddTangent1CircleSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TAddSubAction::AfterDrawModel(Renderer);
  if (FElem)
    DrawSelectedElem(*FElem);
  const T2DLine* previews[] = {FTangent1.get(), FTangent2.get(), FAuxTangent1.get(), FAuxTangent2.get()};
  for (const T2DLine* l : previews)
    if (l)
      DrawDynamicElem(*l);
  if (FCurElem) {
    if (FElem)
      DrawSelectorElem(*FCurElem, false);
    else
      DrawCurElem(*FCurElem);
  }
}

// ---- tangents of two circles ----

void TAddTangentTwoCircleSubAction::Start()
{
  TAddSubAction::Start();
  SetCursor(acPicker);
}

void TAddTangentTwoCircleSubAction::Stop()
{
  TAddSubAction::Stop();
  for (auto& t : FTangents)
    t.reset();
}

void TAddTangentTwoCircleSubAction::Release()
{
  for (auto& t : FTangents)
    t.reset();
  FElem1 = FElem2 = FCurElem = nullptr;
}

void TAddTangentTwoCircleSubAction::MouseMove(TShiftState Shift, int x, int y)
{
  TAddSubAction::MouseMove(Shift, x, y);
  if (!FElem1)
    SetHint(TranslateText("Укажите первую окружность или дугу для построения касательных"));
  if (FElem1 && FElem2) {
    const T2DPoint p = CurPoint2D();
    double best = 1e25;
    FCurElem = nullptr;
    for (auto& t : FTangents)
      if (t && t->DistanceToPoint(p) < best) {
        best = t->DistanceToPoint(p);
        FCurElem = t.get();
      }
    DS()->Repaint();
  } else if (T2DElement* e = FindCurElem(); IsRound(e) && e != FElem1) {
    FCurElem = e;
    DS()->Repaint();
  }
}

void TAddTangentTwoCircleSubAction::Click()
{
  TAddSubAction::Click();
  if (!FElem1 || !FElem2) {
    if (!FCurElem)
      return;
    if (!FElem1) {
      FElem1 = FCurElem;
      SetHint(TranslateText("Укажите вторую дугу для построения касательных"));
    } else {
      FElem2 = FCurElem;
      FTangents = CommonTangents(CenterOf(*FElem1), RadiusOf(*FElem1), CenterOf(*FElem2), RadiusOf(*FElem2));
      SetHint(TranslateText("Выберите необходимые касательные"));
    }
    FCurElem = nullptr;
    DS()->Repaint();
    return;
  }
  const T2DPoint p = CurPoint2D();
  double best = 1e25;
  std::unique_ptr<T2DLine>* chosen = nullptr;
  for (auto& t : FTangents)
    if (t && t->DistanceToPoint(p) < best) {
      best = t->DistanceToPoint(p);
      chosen = &t;
    }
  // Each slot is emptied as its tangent is added, and the tool starts over once all four are
  // empty. If the pair had no common tangents, nothing is chosen and this same click restarts it.
  if (chosen) {
    FCurElem = nullptr;
    AddElem(std::move(*chosen), false, true);
    ContourChanged();
  }
  bool any = false;
  for (const auto& t : FTangents)
    any = any || t;
  if (!any) {
    Release();
    DoMove();
  }
  DS()->Repaint();
}

void TAddTangentTwoCircleSubAction::KeyDown(uint16_t& Key, TShiftState Shift)
{
  if (Key == vk::Escape && FElem1) {
    Release();
    DS()->Repaint();
    // Escape first drops the picked circles. With Key zeroed, the base handler below does not see
    // it; with no first circle, Escape reaches the base as usual.
    Key = 0;
  }
  TAddSubAction::KeyDown(Key, Shift);
}

void TAddTangentTwoCircleSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TAddSubAction::AfterDrawModel(Renderer);
  for (const auto& t : FTangents)
    if (t)
      DrawDynamicElem(*t);
  if (FElem1)
    DrawSelectedElem(*FElem1);
  if (FElem2)
    DrawSelectedElem(*FElem2);
  if (FCurElem) {
    if (FElem1 && FElem2)
      DrawSelectorElem(*FCurElem, false);
    else
      DrawCurElem(*FCurElem);
  }
}
