/*
 * Holds two drawing tools that rebuild a preview on each mouse move and add it to the contour on a
 * click. The chain tool carries FLastPoint from one element to the next, so lines and arcs can be
 * mixed, and FFirstPoint lets CloseChain return to the start. The polygon tool needs two clicks,
 * one for the centre and one for size and direction. In both, typed values repeat the move, and
 * once both values are fixed they also trigger the click.
 */
#include "editors3d/contour/PolylineTools.h"

#include "editors3d/contour/ToolControls.h"
#include "kernel3d/Designer3D.h"
#include "services/Localization.h"

#include <cmath>
#include <numbers>

namespace {

// The arc from A through M to B; null when the three points give no circle.
std::unique_ptr<T2DArc> ArcThrough(const T2DPoint& A, const T2DPoint& M, const T2DPoint& B)
{
  T2DPoint c;
  // Points on one straight line have no common circle, and callers must expect the null.
  if (!CircleCenterBy3Points2D(A, M, B, c))
    return nullptr;
  auto arc = std::make_unique<T2DArc>();
  arc->Pos1 = A;
  arc->Pos2 = B;
  arc->Center = c;
  // Two arcs of the circle join A and B, and M tells which is meant. With A (1, 0), M (0, 1) and B
  // (-1, 0), the lower half is about 1.41 away from M, so the direction is inverted.
  if (arc->DistanceToPoint(M) >= Eps)
    arc->InvertDir();
  return arc;
}

} // namespace

// ---- chains ----

void TAddSequenceSubAction::Start()
{
  TAddSubAction::Start();
  TContourEditorImages* images = GetEditor()->BtnImages();
  // The button tags 0 and 1 are the FMode values themselves.
  auto mode = [this](IDynControl* Sender) { SetMode(Sender->GetTag()); };
  FBtnLine = contourtool::AddButton(this, TranslateText("Линия"), images->Line, mode, 0);
  FBtnLine->SetDown(true);
  FBtnArc = contourtool::AddButton(this, TranslateText("Дуга"), images->Arc, mode, 1);
  contourtool::GroupButtons(this, {FBtnLine, FBtnArc});
  FSep = contourtool::AddSeparator(this);
  auto close = [this](IDynControl*) { CloseChain(); };
  FBtnClose = contourtool::AddButton(this, TranslateText("Замкнуть"), images->CloseContour, close);
  FBtnClose->SetEnabled(false);
  FMenuClose = contourtool::AddApplyButton(this, TranslateText("Замкнуть"), images->CloseContour, close);
  FMenuClose->SetEnabled(false);
  auto typed = [this](IDynControl*) { ValueTyped(); };
  FLength = contourtool::AddFloat(this, TranslateText("Длина"), 0, true, typed);
  FLength->SetVisible(false);
  FAngle = contourtool::AddFloat(this, TranslateText("Угол"), 0, true, typed);
  FAngle->SetVisible(false);
}

void TAddSequenceSubAction::Stop()
{
  FCurElem.reset();
  TAddSubAction::Stop();
}

void TAddSequenceSubAction::SaveTo(pugi::xml_node Node) { Node.append_child("Mode").text().set(FMode); }

void TAddSequenceSubAction::LoadFrom(pugi::xml_node Node)
{
  // Any number but 0 means arcs, and a missing node means lines.
  FMode = Node.child("Mode").text().as_int(0) != 0 ? 1 : 0;
  FBtnArc->SetDown(FMode != 0);
  FBtnLine->SetDown(FMode == 0);
  UpdateHint();
}

void TAddSequenceSubAction::SetMode(int Value)
{
  // The chain survives a change of mode: FLastPoint stays, so the next element starts there. Only
  // the preview and a half-made arc are dropped.
  FMode = Value;
  FCurElem.reset();
  FArcPointAssigned = false;
  EndOrtho();
  if (FMode == 0 && FLastPointAssigned)
    BeginOrtho(FLastPoint);
  UpdateHint();
}

// In arc mode the type of FCurElem tells Click which step was shown: a line is the chord to the
// middle point, an arc is the finished element. Null means there is nothing to add.
void TAddSequenceSubAction::BuildPreview(const T2DPoint& P)
{
  FCurElem.reset();
  const T2DPoint s = FLastPoint;
  if (FMode == 1 && FArcPointAssigned) {
    FCurElem = ArcThrough(s, FArcPoint, P);
    return;
  }
  if (FMode == 1) {
    // The chord shows where the middle point goes.
    if (PointDistance2D(s, P) > Eps)
      FCurElem = std::make_unique<T2DLine>(s, P);
    return;
  }
  T2DPoint e = P;
  const bool lengthFixed = FLength->GetFixed(), angleFixed = FAngle->GetFixed();
  if (lengthFixed && angleFixed) {
    e = PolarPoint2D(s, FLength->GetValue(), FAngle->GetValue() / contourtool::DegPerRad);
  } else if (lengthFixed) {
    // With the cursor on the start there is no direction to take, so the angle in the field is
    // used.
    const double c = PointsEqual2D(P, s) ? FAngle->GetValue() / contourtool::DegPerRad : DirectionAngle2D(s, P);
    e = PolarPoint2D(s, FLength->GetValue(), c);
    FAngle->SetValue(c * contourtool::DegPerRad);
  } else if (angleFixed) {
    // The free length comes from the projection of the cursor: at 90 degrees, a cursor at (3, 4)
    // from the start gives the end (0, 4) and length 4.
    e = ProjectPointToLine2D(P, s, VectorFromAngle2D(1, FAngle->GetValue() / contourtool::DegPerRad));
    FLength->SetValue(PointDistance2D(s, e));
  } else {
    FLength->SetValue(PointDistance2D(s, e));
    FAngle->SetValue(DirectionAngle2D(s, e) * contourtool::DegPerRad);
  }
  const double maxLength = GetEditor()->LineMaxLength();
  // A limit of 0 or less means no limit. With limit 4, an offset of (6, 8), length 10, is scaled
  // by 0.4 to (2.4, 3.2).
  if (maxLength > 0 && PointDistance2D(s, e) > maxLength)
    e = s + (e - s) * (maxLength / PointDistance2D(s, e));
  FCurElem = std::make_unique<T2DLine>(s, e);
}

void TAddSequenceSubAction::Click()
{
  TAddSubAction::Click();
  if (!FLastPointAssigned) {
    FLastPoint = FFirstPoint = CurPoint2D();
    FLastPointAssigned = true;
    FArcPointAssigned = false;
    if (FMode == 0)
      BeginOrtho(FLastPoint);
  } else if (FCurElem && FCurElem->ObjLength() > Eps) {
    // What gets added is the preview from the last BuildPreview, not a new one at the cursor. The
    // end has to be read from FCurElem before the move empties it.
    if (FMode == 0) {
      FLastPoint = FCurElem->AsLine().Pos2;
      BeginOrtho(FLastPoint);
      AddElem(std::move(FCurElem), true, true);
    } else if (FCurElem->IsLine()) {
      // The chord was only a guide: its end becomes the middle point of the arc, and nothing is
      // added yet.
      FArcPoint = FCurElem->AsLine().Pos2;
      FArcPointAssigned = true;
      FCurElem.reset();
    } else {
      FLastPoint = FCurElem->AsArc().Pos2;
      AddElem(std::move(FCurElem), true, true);
      FArcPointAssigned = false;
    }
  }
  UpdateClose();
  UpdateHint();
}

void TAddSequenceSubAction::UpdateClose()
{
  // A chain that has come back to its first point, or has only that point, has no gap to close.
  const bool can = FLastPointAssigned && PointDistance2D(FLastPoint, FFirstPoint) > Eps;
  FBtnClose->SetEnabled(can);
  FMenuClose->SetEnabled(can);
}

void TAddSequenceSubAction::MouseMove(TShiftState Shift, int x, int y)
{
  TAddSubAction::MouseMove(Shift, x, y);
  if (FLastPointAssigned) {
    BuildPreview(CurPoint2D());
    DS()->Repaint();
  }
}

void TAddSequenceSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TAddSubAction::AfterDrawModel(Renderer);
  if (FCurElem)
    DrawDynamicElem(*FCurElem);
}

void TAddSequenceSubAction::ValueTyped()
{
  // Arcs take no typed values, and without a start there is nothing to measure from.
  if (FMode != 0 || !FLastPointAssigned)
    return;
  DoMove();
  if (FCurElem && FCurElem->IsLine()) {
    // The cursor goes to the end, so that the view and the next move agree.
    const T2DPoint end = FCurElem->AsLine().Pos2;
    SetPos3(ContourToGlobal(end));
    // Mouse positions are whole pixels, so the end is rounded here. When both values are fixed,
    // BuildPreview takes the end from them and the rounding does no harm.
    const T2DPoint s = GetEditor()->ContourToScreen(end);
    DoMove(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
  }
  if (FLength->GetFixed() && FAngle->GetFixed())
    DoClick();
}

void TAddSequenceSubAction::CloseChain()
{
  FBtnClose->SetEnabled(false);
  FMenuClose->SetEnabled(false);
  if (!FLastPointAssigned)
    return;
  std::unique_ptr<T2DElement> closing;
  // With the middle point already given, the closing element is the arc through it; otherwise it
  // is a straight line, in arc mode too.
  if (FMode == 1 && FArcPointAssigned)
    closing = ArcThrough(FLastPoint, FArcPoint, FFirstPoint);
  else if (PointDistance2D(FLastPoint, FFirstPoint) > Eps)
    closing = std::make_unique<T2DLine>(FLastPoint, FFirstPoint);
  FCurElem.reset();
  // If no arc can be built, the chain stays open and the user can go on from FLastPoint.
  if (closing) {
    AddElem(std::move(closing), true, true);
    FLastPointAssigned = false;
    FArcPointAssigned = false;
    EndOrtho();
  }
  UpdateHint();
}

// Does more than set the text: it shows or hides the fields and frees their values. It must
// therefore run after a click has used the typed values, not before.
void TAddSequenceSubAction::UpdateHint()
{
  if (FMode == 1) {
    SetHint(FArcPointAssigned    ? TranslateText("Укажите конец дуги")
            : FLastPointAssigned ? TranslateText("Укажите середину дуги")
                                 : TranslateText("Укажите начало дуги"));
  } else {
    SetHint(FLastPointAssigned ? TranslateText("Укажите конец линии") : TranslateText("Укажите начало линии"));
  }
  // Every new element starts with free values.
  const bool shown = FMode == 0 && FLastPointAssigned;
  FLength->SetVisible(shown);
  FAngle->SetVisible(shown);
  FLength->SetFixed(false);
  FAngle->SetFixed(false);
}

// ---- regular polygons ----

void TAddPolygonSubAction::Start()
{
  TAddSubAction::Start();
  FPolygon = std::make_unique<T2DElemList>();
  TContourEditorImages* images = GetEditor()->BtnImages();
  auto move = [this](IDynControl*) { DoMove(); };
  FBtnIn = contourtool::AddButton(this, TranslateText("Вписанный многоугольник"), images->PolygonIn, move, 2);
  FBtnIn->SetDown(true);
  FBtnOut = contourtool::AddButton(this, TranslateText("Описанный многоугольник"), images->PolygonOut, move, 3);
  contourtool::GroupButtons(this, {FBtnIn, FBtnOut});
  auto changed = [this](IDynControl*) { ValueChanged(); };
  FVertexCount = contourtool::AddInteger(this, "N", 6, false, changed);
  FDiameter = contourtool::AddFloat(this, "D", 0, true, changed);
  FAngle = contourtool::AddFloat(this, TranslateText("Угол"), 0, true, changed);
}

void TAddPolygonSubAction::Stop()
{
  FPolygon.reset();
  TAddSubAction::Stop();
}

void TAddPolygonSubAction::SaveTo(pugi::xml_node Node) { Node.append_child("Inner").text().set(FBtnIn->GetDown()); }

void TAddPolygonSubAction::LoadFrom(pugi::xml_node Node)
{
  // A missing node selects the circumscribed polygon, although Start begins with the inscribed
  // one.
  const bool inner = Node.child("Inner").text().as_bool(false);
  FBtnIn->SetDown(inner);
  FBtnOut->SetDown(!inner);
}

void TAddPolygonSubAction::ValueChanged()
{
  // Unusable input is replaced, not refused: 2 vertices become 3, a diameter of -20 becomes 20,
  // and 0 becomes 10.
  if (FVertexCount->GetValue() < 3)
    FVertexCount->SetValue(3);
  if (FDiameter->GetValue() < 0)
    FDiameter->SetValue(-FDiameter->GetValue());
  if (FDiameter->GetValue() < Eps)
    FDiameter->SetValue(10);
  DoMove();
  if (FDiameter->GetFixed() && FAngle->GetFixed())
    DoClick();
}

void TAddPolygonSubAction::BuildPreview(const T2DPoint& P)
{
  FPolygon->Clear();
  if (!FStartAssigned)
    return;
  const T2DPoint c = FPolygonStart;
  double b = 0;
  // A fixed value is taken from its field; a free one follows the cursor and is written back for
  // the user to see.
  if (FAngle->GetFixed()) {
    b = FAngle->GetValue() / contourtool::DegPerRad;
  } else {
    b = DirectionAngle2D(c, P);
    FAngle->SetValue(b * contourtool::DegPerRad);
  }
  const int n = std::max(3, static_cast<int>(std::lround(FVertexCount->GetValue())));
  double r = 0;
  if (FDiameter->GetFixed()) {
    r = FDiameter->GetValue() / 2;
  } else {
    r = PointDistance2D(c, P);
    FDiameter->SetValue(2 * r);
  }
  const double f = 2 * std::numbers::pi / n;
  if (FBtnOut->GetDown()) {
    // Every side touches the circle, the middle of one in the direction found.
    b += f / 2;
    // The distance to a vertex is larger than that to the middle of a side. For 4 sides, diameter
    // 20 and angle 0, the first vertex is at 45 degrees and r is 10 / cos 45 = 14.14, which puts
    // one side at distance 10 in direction 0.
    r /= std::cos(f / 2);
  }
  auto vertex = [&](int k) { return PolarPoint2D(c, r, b + k * f); };
  // The last side ends at vertex(n), a full turn from vertex(0), so the outline closes.
  for (int k = 0; k < n; ++k)
    FPolygon->AddLine(vertex(k), vertex(k + 1));
}

void TAddPolygonSubAction::Click()
{
  TAddSubAction::Click();
  if (!FStartAssigned) {
    FPolygonStart = CurPoint2D();
    FStartAssigned = true;
    // While size and direction are being set, the vertex count can't be fixed; it becomes fixable
    // again once the polygon is added.
    FVertexCount->SetFixable(false);
    BeginOrtho(FPolygonStart);
  } else {
    // Rebuilt here so that the click uses the current point even if no move came before it.
    BuildPreview(CurPoint2D());
    AddElem(*FPolygon, true, true);
    FPolygon->Clear();
    FDiameter->SetFixed(false);
    FAngle->SetFixed(false);
    FStartAssigned = false;
    FVertexCount->SetFixable(true);
  }
  UpdateHint();
}

void TAddPolygonSubAction::MouseMove(TShiftState Shift, int x, int y)
{
  TAddSubAction::MouseMove(Shift, x, y);
  BuildPreview(CurPoint2D());
  DS()->Repaint();
}

void TAddPolygonSubAction::AfterDrawModel(TRenderer* Renderer)
{
  TAddSubAction::AfterDrawModel(Renderer);
  for (int i = 0; i < FPolygon->Count(); ++i)
    DrawDynamicElem(*(*FPolygon)[i]);
  if (FStartAssigned) {
    DrawCross(FPolygonStart);
    // The guide runs to the cursor even when a fixed angle points the polygon elsewhere.
    DrawDynamicElem(T2DLine(FPolygonStart, CurPoint2D()));
  }
}

void TAddPolygonSubAction::UpdateHint()
{
  SetHint(FStartAssigned ? TranslateText("Задайте радиус и угол") : TranslateText("Укажите центр многоугольника"));
}
