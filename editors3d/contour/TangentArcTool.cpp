/*
 * Builds arcs that pass through a picked point and touch a picked line, arc or circle, and adds
 * them one at a time. Clicks drive the state: the first sets FElem, in the second mode another
 * freezes FPointElem and sets EstPointEl, and the next stores FPointSopr, sets FStartAssigned and
 * calls BuildCandidates. From then on mouse moves highlight the nearest candidate in FRounding and
 * clicks commit it, until FRoundingList is empty and BackToElement restarts the cycle. A change of
 * mode drops this progress, while a change of radius rebuilds the candidates for the same element
 * and point.
 */
#include "editors3d/contour/TangentArcTool.h"

#include "editors3d/contour/ToolSupport.h"
#include "kernel3d/Designer3D.h"
#include "services/Localization.h"

#include <cmath>
#include <numbers>

using namespace contour_tools;

namespace {

constexpr double DefaultRadius = 50;

// Centre and radius of an arc's or a circle's circle.
bool CircleOf(const T2DElement& E, T2DPoint& Centre, double& Radius)
{
  if (E.IsArc()) {
    Centre = E.AsArc().Center;
    Radius = E.AsArc().ArcRadius();
    return true;
  }
  if (E.IsCircle()) {
    Centre = E.AsCircle().Center;
    Radius = E.AsCircle().CirRadius;
    return true;
  }
  return false;
}

// Unit vector from one point to the other. Points closer than Eps give (1, 0) instead of a
// division by a near-zero length, so TouchPoint still gets a direction with the cursor on a
// circle's centre.
T2DPoint Direction(const T2DPoint& From, const T2DPoint& To)
{
  T2DPoint d = To - From;
  if (VectorLength2D(d) < Eps)
    return {1, 0};
  NormalizeVector2D(d);
  return d;
}

} // namespace

void TRoundingPointMavSubAction::Start()
{
  TContourSubAction::Start();
  Editor()->ClearSelection();
  if (IDynParameters* panel = Params().get()) {
    const TContourEditorImages* images = Editor()->BtnImages();
    auto mode = [this](IDynControl*) { ModeChanged(); };
    FSoprElTUg = panel->AddButton(TranslateText("Элемент, точка, радиус"));
    FSoprElTUg->SetDown(true);
    FSoprElTUg->SetImageIndex(images->SoprElTUg);
    FSoprElTUg->SetOnChange(mode);
    FSoprEl2T = panel->AddButton(TranslateText("Элемент, точка на элементе, точка"));
    FSoprEl2T->SetImageIndex(images->SoprEl2T);
    FSoprEl2T->SetOnChange(mode);
    panel->GroupButtons({FSoprElTUg, FSoprEl2T});
    FRadius = panel->AddFloat(TranslateText("Радиус сопряжения"), DefaultRadius);
    FRadius->SetFixable(true);
    FRadius->SetFixed(true);
    FRadius->SetOnChange([this](IDynControl*) { RadiusChanged(); });
  }
  FStartAssigned = EstPointEl = false;
  UpdateHint();
}

void TRoundingPointMavSubAction::Stop()
{
  FRoundingList.reset();
  FRounding.reset();
  FCurElem = nullptr;
  TContourSubAction::Stop();
}

void TRoundingPointMavSubAction::SaveTo(pugi::xml_node Node)
{
  TContourSubAction::SaveTo(Node);
  WriteFloat(Node, "Radius", ValueOf(FRadius));
  WriteBool(Node, "Mode", IsDown(FSoprElTUg));
}

void TRoundingPointMavSubAction::LoadFrom(pugi::xml_node Node)
{
  TContourSubAction::LoadFrom(Node);
  SetValueOf(FRadius, ReadFloat(Node, "Radius", 0));
  if (FSoprElTUg) {
    const bool first = ReadBool(Node, "Mode", false);
    FSoprElTUg->SetDown(first);
    FSoprEl2T->SetDown(!first);
  }
  if (FRadius)
    FRadius->SetVisible(FirstMode());
}

// Start leaves the buttons null when there is no panel, and the tool then works in the radius
// mode.
bool TRoundingPointMavSubAction::FirstMode() const { return !FSoprElTUg || FSoprElTUg->GetDown(); }

// FRounding is left alone here, so callers that need the highlight gone reset it themselves.
void TRoundingPointMavSubAction::BackToElement()
{
  FRoundingList.reset();
  FElem = nullptr;
  FCurElem = nullptr;
  FStartAssigned = EstPointEl = false;
}

void TRoundingPointMavSubAction::ModeChanged()
{
  if (FRadius)
    FRadius->SetVisible(FirstMode());
  BackToElement();
  FRounding.reset();
  DS()->Repaint();
  UpdateHint();
}

void TRoundingPointMavSubAction::RadiusChanged()
{
  // Returns at once while the point is not set. Afterwards the old candidates no longer match the
  // radius, so the highlight copied from them is dropped as well.
  BuildCandidates();
  FRounding.reset();
  DoMove();
}

void TRoundingPointMavSubAction::UpdateHint()
{
  SetCursor(acPicker);
  const char* hint = "Укажите элемент";
  TActionCursor cursor = acPicker;
  if (FElem) {
    if (FStartAssigned) {
      hint = "Выберите необходимые дуги";
    } else if (!FirstMode() && !EstPointEl) {
      hint = "Укажите точку на элементе";
      cursor = acPointer;
    } else {
      hint = "Укажите точку, из которой провести сопряженную дугу";
      cursor = acPointer;
    }
  }
  SetCursor(cursor);
  SetHint(TranslateText(hint));
}

void TRoundingPointMavSubAction::MouseMove(TShiftState Shift, int x, int y)
{
  TContourSubAction::MouseMove(Shift, x, y);
  if (FElem && FStartAssigned) {
    PickCandidate(false);
    return;
  }
  // The touching point follows the cursor until a click sets EstPointEl; after that it must stay
  // fixed while the user looks for the second point.
  if (!FirstMode() && FElem && !EstPointEl)
    TouchPoint();
  T2DElement* e = FindCurElem();
  if (e && !(e->IsLine() || e->IsArc() || e->IsCircle()))
    e = nullptr;
  if (e != FCurElem) {
    FCurElem = e;
    DS()->Repaint();
  }
}

void TRoundingPointMavSubAction::Click()
{
  TContourSubAction::Click();
  // FRounding is filled by a mouse move, so a click counts as a choice once a candidate has been
  // highlighted.
  if (FStartAssigned && FRounding) {
    PickCandidate(true);
    if (!FRoundingList || FRoundingList->Count() == 0)
      BackToElement();
    FRounding.reset();
    DS()->Repaint();
  } else if (FElem) {
    if (!FirstMode() && !EstPointEl) {
      // MouseMove stops updating the touching point once this flag is set, so TouchPoint runs once
      // more to take the position of the click itself.
      EstPointEl = true;
      TouchPoint();
    } else {
      FStartAssigned = true;
      FPointSopr = CurPoint2D();
      BuildCandidates();
      // No solution for this point, for example one on the tangent at the touching point of a
      // circle: the element has to be picked again.
      if (!FRoundingList || FRoundingList->Count() == 0)
        BackToElement();
    }
  } else {
    FElem = FCurElem;
    DS()->Repaint();
  }
  SetShowPoints(FElem != nullptr);
  UpdateHint();
}

void TRoundingPointMavSubAction::PickCandidate(bool Commit)
{
  if (!FElem || !FRoundingList || FRoundingList->Count() == 0)
    return;
  double d = HugeValue;
  T2DElement* nearest = nullptr;
  if (!FRoundingList->FindNearestObject(CurPoint2D(), d, nearest) || !nearest)
    return;
  // The highlight is a copy because nearest belongs to FRoundingList and is removed from it on
  // commit. The contour gets a second copy for the same reason, made before the Delete.
  FRounding = nearest->MakeCopy();
  if (Commit) {
    AddElem(nearest->MakeCopy(), false, true);
    FRoundingList->Delete(nearest);
    ContourChanged();
  }
  DS()->Repaint();
}

void TRoundingPointMavSubAction::TouchPoint()
{
  if (!FElem)
    return;
  const T2DPoint p = CurPoint2D();
  T2DPoint c;
  double r = 0;
  // An arc counts as its whole circle, so the touching point may lie off the drawn arc. With
  // centre (0, 0), radius 5 and the cursor at (6, 8) the direction is (0.6, 0.8) and the point is
  // (3, 4).
  if (FElem->IsLine())
    FPointElem = ProjectPointToLine2D(p, FElem->AsLine().Pos1, FElem->AsLine().LineDir());
  else if (CircleOf(*FElem, c, r))
    FPointElem = c + Direction(c, p) * r;
  DS()->Repaint();
}

void TRoundingPointMavSubAction::AddArcPair(const T2DPoint& C, const T2DPoint& A, const T2DPoint& B)
{
  FRoundingList->AddArc(A, B, C, true);
  FRoundingList->AddArc(A, B, C, false);
}

void TRoundingPointMavSubAction::BuildCandidates()
{
  // Without the point there is nothing to pass through yet.
  if (!FElem || !FStartAssigned)
    return;
  double R = ValueOf(FRadius);
  // The old list is replaced before the geometry is checked, so an early return below leaves an
  // empty list and not stale arcs. Click reads an empty list as no solution.
  FRoundingList = std::make_unique<T2DElemList>();
  const T2DPoint& P = FPointSopr;
  T2DPoint O;
  double rho = 0;
  const bool round = CircleOf(*FElem, O, rho);
  if (!FirstMode()) {
    // The circle touching the element at the touching point T and passing through P:
    // its centre lies on the normal n at T, at L / (2 cos a) from T.
    const T2DPoint& T = FPointElem;
    T2DPoint n;
    if (FElem->IsLine()) {
      const T2DPoint foot = ProjectPointToLine2D(P, FElem->AsLine().Pos1, FElem->AsLine().LineDir());
      n = Direction(foot, P);
    } else if (round) {
      // The normal points outward. For P on the inner side cosA is negative, which moves the
      // centre from T towards O: with O (0, 0), T (5, 0) and P (1, 0) the centre is (3, 0) and the
      // radius 2.
      n = Direction(O, T);
    } else {
      return;
    }
    const double L = PointDistance2D(T, P);
    if (L < Eps)
      return;
    const T2DPoint toP = Direction(T, P);
    const double cosA = n * toP;
    // P on the tangent at T: no circle.
    if (std::fabs(cosA) < Eps)
      return;
    // Example with a line along the x axis, T (0, 0) and P (3, 4): n is (0, 1), L is 5 and cosA
    // 0.8, so the centre is (0, 3.125), which is 3.125 away from both T and P.
    AddArcPair(T + n * (L / (2 * cosA)), T, P);
    return;
  }
  if (FElem->IsLine()) {
    const T2DLine& l = FElem->AsLine();
    // The smallest circle that reaches both P and the line has the distance between them as its
    // diameter. With P 10 away from the line, a radius of 3 is raised to 5 and shown in the field.
    const double half = DistanceToLine2D(P, l.Pos1, l.LineDir()) / 2;
    if (R < half) {
      // A smaller arc cannot reach the line.
      R = half;
      SetValueOf(FRadius, R);
    }
    if (R < Eps)
      return;
    // The direction must have unit length: the offsets along its normal below are meant as
    // distances equal to R.
    T2DPoint dir = l.LineDir();
    NormalizeVector2D(dir);
    if (R - half < Eps) {
      // The one circle halfway between the point and the line; computed directly, as
      // the tangent crossing below could be lost to rounding.
      const T2DPoint foot = ProjectPointToLine2D(P, l.Pos1, dir);
      AddArcPair(MiddlePoint2D(P, foot), P, foot);
      return;
    }
    const T2DPoint left(-dir.y, dir.x);
    if (half < Eps) {
      // The point on the line: the full circles touching it there, one on each side.
      for (const double offset : {-R, R})
        FRoundingList->AddCircle(P + left * offset, R);
      return;
    }
    // A centre lies R away from the line and R away from P, so each parallel at distance R is cut
    // with the circle of radius R about P. For the line y = 0, P (0, 8) and R 5, the parallel y =
    // 5 gives centres (-4, 5) and (4, 5), while y = -5 is 13 away from P and gives none. Two
    // centres make four arcs.
    for (const double offset : {-R, R}) {
      const T2DPoint origin = l.Pos1 + left * offset;
      double t1 = 0, t2 = 0;
      const int n = IntersectLineCircleParams2D(origin, dir, P, R, t1, t2);
      for (int i = 0; i < n; ++i) {
        const T2DPoint c = origin + dir * (i == 0 ? t1 : t2);
        const T2DPoint foot = ProjectPointToLine2D(c, l.Pos1, dir);
        if (PointsEqual2D(P, foot))
          FRoundingList->AddCircle(c, R);
        else
          AddArcPair(c, P, foot);
      }
    }
    return;
  }
  if (!round || R < Eps)
    return;
  T2DPoint q1, q2;
  const bool meets = IntersectCircles2D(P, R, O, rho, q1, q2) != 0;
  std::vector<T2DPoint> centres;
  // Adds the points that lie Radius from O and R from P. With rho 7, R 10 and P at (21, 0) from O,
  // the outer distance 17 gives the centres (15, 8) and (15, -8).
  auto collect = [&](double Radius) {
    T2DPoint c1, c2;
    const int n = IntersectCircles2D(O, Radius, P, R, c1, c2);
    if (n >= 1)
      centres.push_back(c1);
    if (n == 2)
      centres.push_back(c2);
  };
  collect(rho + R);
  if (!meets)
    collect(std::fabs(R - rho));
  for (const T2DPoint& c : centres) {
    const T2DPoint T = meets || PointDistance2D(O, P) + rho > R ? O + Direction(O, c) * rho : c + Direction(c, O) * R;
    AddArcPair(c, T, P);
  }
}

void TRoundingPointMavSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TContourSubAction::AfterDrawModel(Renderer);
  // The candidates are drawn before the highlighted copy, which then covers the one it was taken
  // from.
  if (FRoundingList)
    for (int i = 0; i < FRoundingList->Count(); ++i)
      DrawDynamicElem(*(*FRoundingList)[i]);
  if (FCurElem)
    DrawCurElem(*FCurElem);
  if (FElem)
    DrawSelectedElem(*FElem);
  if (FRounding)
    DrawSelectorElem(*FRounding, false);
  if (FStartAssigned)
    DrawCross(FPointSopr);
  if (!FirstMode() && FElem)
    DrawCross(FPointElem);
}
