/*
 * Splits the line, arc or circle under the cursor into equal parts, or only marks the division
 * points and leaves the element whole. Mouse moves keep a copy of the picked element in FCutElem,
 * and a click divides that copy; a circle needs one more click, with FPointNum at 1 while the
 * angle follows the mouse. Divide computes points and parts from the copy and goes back to the
 * contour's own element, FSrcElem, only when replacing it. ResetDivide then returns the tool to
 * picking.
 */
#include "editors3d/contour/DivideTool.h"

#include "editors3d/contour/ToolSupport.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "services/Localization.h"

#include <cmath>
#include <numbers>

using namespace contour_tools;

namespace {

constexpr int DefaultCount = 6;

} // namespace

void TCutElemNPartsSubAction::Start() {
  TContourSubAction::Start();
  Editor()->ClearSelection();
  if (IDynParameters *panel = Params().get()) {
    const TContourEditorImages *images = Editor()->BtnImages();
    FRazbitTochki = AddPictureButton(
        *panel, images->DividePoints,
        TranslateText("Отметить только точки разбиения"), 2, {});
    FRazbitTochki->SetDown(true);
    FRazbitNaN =
        AddPictureButton(*panel, images->DivideElems,
                         TranslateText("Разбить элемент на N частей"), 1, {});
    panel->GroupButtons({FRazbitTochki, FRazbitNaN});
    panel->AddSeparator();
    FCount = panel->AddInteger(std::string(), DefaultCount);
    FCount->SetHint(TranslateText("Количество частей"));
    FCount->SetOnChange([this](IDynControl *) { CountChanged(); });
    FAngle = panel->AddFloat(std::string());
    FAngle->SetHint(TranslateText("Угол"));
    FAngle->SetOnChange([this](IDynControl *) { AngleChanged(); });
    FAngle->SetVisible(false);
  }
  ResetDivide();
}

void TCutElemNPartsSubAction::Stop() {
  FCutElem.reset();
  TContourSubAction::Stop();
}

void TCutElemNPartsSubAction::SaveTo(pugi::xml_node Node) {
  TContourSubAction::SaveTo(Node);
  WriteBool(Node, "Mode", IsDown(FRazbitNaN));
  WriteInt(Node, "Count", PartCount());
}

// The saved values go into the controls that Start made, and without a panel they are skipped.
// Only the splitting mode has to be restored, because Start already leaves the points button down.
void TCutElemNPartsSubAction::LoadFrom(pugi::xml_node Node) {
  TContourSubAction::LoadFrom(Node);
  if (ReadBool(Node, "Mode", false) && FRazbitNaN) {
    FRazbitNaN->SetDown(true);
    FRazbitTochki->SetDown(false);
  }
  if (FCount) {
    FCount->SetValue(ReadInt(Node, "Count", DefaultCount));
    CountChanged();
  }
}

// Rounds to a whole number and never returns less than 2, so a field holding 0 or 1 gives 2.
// Divide relies on this, since it divides by the result.
int TCutElemNPartsSubAction::PartCount() const {
  return FCount ? std::max(2, static_cast<int>(std::lround(FCount->GetValue())))
                : DefaultCount;
}

void TCutElemNPartsSubAction::CountChanged() {
  if (FCount && FCount->GetValue() < 2)
    FCount->SetValue(2);
}

void TCutElemNPartsSubAction::AngleChanged() { DoClick(); }

// The step and the copy are cleared together: with FPointNum left at 1, the next circle clicked
// would be divided at once without its angle being asked for.
void TCutElemNPartsSubAction::ResetDivide() {
  FPointNum = 0;
  FCutElem.reset();
  if (FAngle)
    FAngle->SetVisible(false);
  if (FCount)
    FCount->SetFixed(false);
  SetCursor(acPicker);
  UpdateHint();
  DS()->Repaint();
}

void TCutElemNPartsSubAction::UpdateHint() {
  TContourSubAction::UpdateHint();
  SetHint(TranslateText(FCutElem && FCutElem->IsCircle()
                            ? "Укажите начальный угол разбиения"
                            : "Укажите элемент"));
}

void TCutElemNPartsSubAction::MouseMove(TShiftState Shift, int x, int y) {
  TContourSubAction::MouseMove(Shift, x, y);
  // Once a circle waits for its angle, picking stops, so the cursor may leave the circle without
  // losing it.
  if (FCutElem && FCutElem->IsCircle() && FPointNum > 0) {
    double angle = NormalizeAngle180(
        DirectionAngle2D(FCutElem->AsCircle().Center, CurPoint2D()) *
        DegPerRad);
    // The field shows 0 to 360 degrees: a direction of -90 becomes 270.
    if (angle < 0)
      angle += 360;
    SetValueOf(FAngle, angle);
  } else {
    FCutElem.reset();
    FSrcElem = ContourElemUnderCursor(this);
    if (FSrcElem)
      FCutElem = FSrcElem->MakeCopy();
    UpdateHint();
  }
  DS()->Repaint();
}

void TCutElemNPartsSubAction::Click() {
  TContourSubAction::Click();
  if (!FCutElem || !FSrcElem)
    return;
  const bool replace = IsDown(FRazbitNaN);
  if (FCutElem->IsCircle() && FPointNum == 0) {
    // A circle waits for the angle of its first division point.
    SetCursor(acPointer);
    if (FAngle) {
      FAngle->SetVisible(true);
      FAngle->SetFixed(false);
    }
    if (FCount)
      FCount->SetFixed(true);
    FPointNum = 1;
    DoMove();
    return;
  }
  if (!FCutElem->IsLine() && !FCutElem->IsArc() && !FCutElem->IsCircle())
    return;
  Divide(replace);
  ResetDivide();
}

// Points and parts are both built in either mode; Replace only decides which of them is used.
void TCutElemNPartsSubAction::Divide(bool Replace) {
  const int n = PartCount();
  std::vector<T2DPoint> points;
  T2DElemList parts;
  const T2DElement &e = *FCutElem;
  if (e.IsLine()) {
    const T2DLine &l = e.AsLine();
    // The loop includes i = n, so both ends are among the points: n = 4 gives the fractions 0,
    // 0.25, 0.5, 0.75 and 1.
    for (int i = 0; i <= n; ++i)
      points.push_back(
          LerpPoints2D(l.Pos1, l.Pos2, static_cast<double>(i) / n));
    for (int i = 0; i < n; ++i)
      parts.AddLine(points[static_cast<size_t>(i)],
                    points[static_cast<size_t>(i) + 1]);
  } else {
    T2DPoint centre;
    double radius = 0, start = 0, step = 0;
    bool dir = true;
    if (e.IsArc()) {
      const T2DArc &a = e.AsArc();
      centre = a.Center;
      radius = a.ArcRadius();
      dir = a.ArcDir;
      start = a.Pos1Angle();
      // An arc whose ends meet sweeps the whole circle.
      const double sweep =
          a.ArcAngle() > 0 ? a.ArcAngle() : 2 * std::numbers::pi;
      // The sign makes the points run from Pos1 to Pos2: a 90 degree arc in 3 parts steps by 30
      // degrees, or by -30 when ArcDir is false.
      step = (dir ? 1 : -1) * sweep / n;
    } else {
      const T2DCircle &c = e.AsCircle();
      centre = c.Center;
      radius = c.CirRadius;
      // The field is in degrees. With 90 in it and n = 4, the points fall at 90, 180, 270, 360 and
      // 450 degrees, the last being the first again.
      start = ValueOf(FAngle) / DegPerRad;
      step = 2 * std::numbers::pi / n;
    }
    for (int i = 0; i <= n; ++i)
      points.push_back(PolarPoint2D(centre, radius, start + i * step));
    // The ends are taken exactly from the source where it has them.
    if (e.IsArc()) {
      points.front() = e.AsArc().Pos1;
      points.back() = e.AsArc().Pos2;
    } else {
      // Copying the first point closes the ring exactly, without the rounding of a full turn.
      points.back() = points.front();
    }
    for (int i = 0; i < n; ++i)
      parts.AddArc(points[static_cast<size_t>(i)],
                   points[static_cast<size_t>(i) + 1], centre, dir);
  }
  if (!Replace) {
    for (const T2DPoint &p : points)
      Editor()->BindPoints2D().push_back(p);
    return;
  }
  // The parts take Data and colour from the source, so this loop must run before the source is
  // deleted.
  for (int i = 0; i < parts.Count(); ++i) {
    parts[i]->Data = FSrcElem->Data;
    parts[i]->SetColor(FSrcElem->Color());
    EditContour()->AddCopy(*parts[i]);
  }
  DeleteElem(FSrcElem);
  FSrcElem = nullptr;
  ContourChanged();
}

void TCutElemNPartsSubAction::AfterDrawModel(TRenderer *Renderer) {
  TContourSubAction::AfterDrawModel(Renderer);
  if (!FCutElem)
    return;
  DrawCurElem(*FCutElem);
  // The cross uses the same centre, radius and angle as Divide, so it shows where the first
  // division point will fall.
  if (FCutElem->IsCircle() && FPointNum > 0)
    DrawCross(PolarPoint2D(FCutElem->AsCircle().Center,
                           FCutElem->AsCircle().CirRadius,
                           ValueOf(FAngle) / DegPerRad));
}
