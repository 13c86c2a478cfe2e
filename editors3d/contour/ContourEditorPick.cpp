// The editor while no tool runs: picking, selection by click and by window, the keys,
// and the drawing of the contour, the auxiliary lines and the selection over the view.
#include "editors3d/contour/ContourEditor.h"

#include "editors3d/contour/ContourSubAction.h"
#include "editors3d/contour/ElemEditor.h"
#include "geometry/ContourBoolean.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Only these three bits are tested, so any other bit set in Shift does not block the key.
bool NoShiftKeys(TShiftState Shift) { return (Shift & (ssShift | ssCtrl | ssAlt)) == 0; }

// The point a right-to-left window tests: a line's or an arc's first end, the point of
// a circle nearest to the origin, an ellipse's centre.
T2DPoint StartPoint(const T2DElement& E)
{
  switch (E.ElType()) {
  case etLine: return E.AsLine().Pos1;
  case etArc: return E.AsArc().Pos1;
  // A circle has no ends, so a point on its rim stands in. With centre (30, 40) and radius 10 it
  // is (24, 32).
  case etCircle: return E.ClosestPoint(T2DPoint(0, 0));
  case etEllipse: return E.AsEllipse().Center;
  default: return T2DPoint(0, 0);
  }
}

} // namespace

// Curves are approximated to a fifth of a view pixel, so the tolerance must follow every zoom. At
// 0.5 mm per pixel it becomes 0.1 mm.
void TContourEditorAction::CameraChanged() { FDrawAccuracy = MMPerPixel() * 0.2; }

void TContourEditorAction::RemoveElem(T2DElement* Elem)
{
  // The selection and FCurElem hold plain pointers, so both must let go of the element before its
  // list frees it; the next redraw would otherwise read freed memory.
  FSelList.erase(std::remove(FSelList.begin(), FSelList.end(), Elem), FSelList.end());
  if (FCurElem == Elem)
    FCurElem = nullptr;
  // An element that neither list finds is deleted through its own owner, and one without an owner
  // is left alone.
  if (FContour->IndexOf(Elem) >= 0)
    FContour->Delete(Elem);
  else if (FAuxContour->IndexOf(Elem) >= 0)
    FAuxContour->Delete(Elem);
  else if (Elem->Owner())
    Elem->Owner()->Delete(Elem);
}

T2DElement* TContourEditorAction::FindCurElem()
{
  // The pixel reach becomes millimetres of the plane. The first search lowers distance to that of
  // the element it finds, which then sets the limit for the auxiliary lines.
  double distance = MMPerPixel() * ActiveAction()->EdgeSearchDistance();
  const T2DPoint p = CurPoint2D();
  T2DElement* found = nullptr;
  FContour->FindNearestObject(p, distance, found);
  // An auxiliary line wins only when nearer by more than Eps.
  double auxDistance = distance - Eps;
  T2DElement* aux = nullptr;
  if (FAuxContour->FindNearestObject(p, auxDistance, aux))
    found = aux;
  return found;
}

bool TContourEditorAction::FindEndPoint(T2DPoint& P)
{
  // The reach is the capture distance, not the edge search distance used for elements, and
  // auxiliary lines are not searched for ends.
  double distance = MMPerPixel() * Options()->CaptureDistance();
  uint8_t kind = 0;
  return FindContourBindPoint(*FContour, CurPoint2D(), distance, kind, BindElemEnds, P);
}

// ---- mouse and keys ----

void TContourEditorAction::MouseDown(TMouseButton Button, TShiftState Shift, int x, int y)
{
  TBaseAction::MouseDown(Button, Shift, x, y);
  FPressSeen = true;
  // Each press starts as a plain click; only a later drag in MouseMove turns it into a window.
  FSelectByWindow = false;
  DS()->Repaint();
}

void TContourEditorAction::MouseMove(TShiftState Shift, int x, int y)
{
  if (!FObject)
    return;
  const bool moved = WasMoved() || std::abs(x - PrevMouseDownPos().X) > MoveThreshold ||
                     std::abs(y - PrevMouseDownPos().Y) > MoveThreshold;
  if (LeftBtnDown()) {
    // A drag with the left button is a selection window, never a turn of the view.
    if (moved)
      FSelectByWindow = true;
  } else if (IsMouseBtnDown()) {
    TBaseAction::MouseMove(Shift, x, y);
  } else {
    // Nothing is pressed, so what lies under the cursor is found afresh. An end point goes before
    // an element, and in a read-only contour ends are still marked but elements are not.
    FCurElem = nullptr;
    T2DPoint end;
    FEndPointActive = FindEndPoint(end);
    if (FEndPointActive)
      FEndPoint = end;
    else if (!FReadOnlyContour)
      FCurElem = FindCurElem();
  }
  DS()->Repaint();
}

void TContourEditorAction::MouseUp(TMouseButton Button, TShiftState Shift, int x, int y)
{
  TBaseAction::MouseUp(Button, Shift, x, y);
  // The flag is taken and cleared before the early return, so a release of any button uses up the
  // press and cannot pair with a later one.
  const bool pressSeen = FPressSeen;
  FPressSeen = false;
  if (Button != mbLeft || !FObject || !pressSeen)
    return;
  const bool shift = (Shift & ssShift) != 0;
  if (FSelectByWindow) {
    FSelectByWindow = false;
    // A window adds to the selection, and with Shift held it removes from it.
    DoSelectByWindow(!shift);
  } else if (!WasMoved() && !FReadOnlyContour) {
    // A click acts on the end point found by the last mouse move; if there was none, the element
    // under the cursor is looked up again.
    if (FEndPointActive) {
      auto* tool = RunSubAction<TPointEditSubAction>();
      tool->EditPoint(FEndPoint);
    } else {
      FCurElem = FindCurElem();
      T2DElement* elem = FCurElem;
      // With this option a plain click replaces the selection, and a plain click on empty space
      // just clears it. Without it, every click on an element toggles that element and leaves the
      // others selected.
      if (Options()->SelectionUsingShift()) {
        if (!shift)
          ClearSelection();
        if (elem) {
          const bool auxiliary = FAuxContour->IndexOf(elem) >= 0;
          // The element editor opens at once only for a single contour element, with FAutoEdit on
          // and no Shift. In all other cases the element is selected, and Shift on one already
          // selected takes it out.
          if (!FSelList.empty() || auxiliary || elem->IsList() || !FAutoEdit || shift)
            AddToSelection(elem, shift);
          else
            EditElement(elem);
        }
      } else if (elem) {
        AddToSelection(elem, true);
      }
    }
  }
  FEndPointActive = false;
  FCurElem = nullptr;
}

void TContourEditorAction::DblClick(TMouseButton /*Button*/, int /*x*/, int /*y*/)
{
  if (FReadOnlyContour || !FObject)
    return;
  T2DElement* elem = FindCurElem();
  if (!elem || elem->IsList())
    return;
  // The clicks that make up the double click may have changed the selection, so it is emptied
  // before the editor opens.
  ClearSelection();
  EditElement(elem);
}

void TContourEditorAction::KeyDown(uint16_t& Key, TShiftState Shift)
{
  // A handled key is set to 0 before the base sees it. The first Escape thus only clears the
  // selection; with nothing selected, Escape reaches the base unchanged.
  if (Key == vk::Delete && NoShiftKeys(Shift)) {
    Key = 0;
    DeleteSelection();
  } else if (Key == vk::Escape && NoShiftKeys(Shift) && !FSelList.empty()) {
    Key = 0;
    ClearSelection();
  }
  TBaseAction::KeyDown(Key, Shift);
}

void TContourEditorAction::KeyUp(uint16_t& Key, TShiftState Shift)
{
  TBaseAction::KeyUp(Key, Shift);
  if (Key == vk::Space) {
    // The flag is switched first so that SetupCamera already runs with the new value.
    FAutoChooseProjection = !FAutoChooseProjection;
    SetupCamera();
  }
}

// ---- selection ----

bool TContourEditorAction::GetElemSelected(const T2DElement* Elem) const
{
  return std::find(FSelList.begin(), FSelList.end(), Elem) != FSelList.end();
}

void TContourEditorAction::AddToSelection(T2DElement* Elem, bool Invert)
{
  // An element is never listed twice: without Invert a second add leaves the list as it is, though
  // the content notification is still sent.
  const auto it = std::find(FSelList.begin(), FSelList.end(), Elem);
  if (it == FSelList.end())
    FSelList.push_back(Elem);
  else if (Invert)
    FSelList.erase(it);
  DoContentChanged();
  DS()->Repaint();
}

void TContourEditorAction::ClearSelection()
{
  if (FSelList.empty())
    return;
  FSelList.clear();
  DoContentChanged();
  DS()->Repaint();
}

void TContourEditorAction::SelectAll()
{
  // The running tool ends first, so that the list is built from the contour it leaves behind.
  // Auxiliary lines are not included.
  FinishChild();
  FSelList.clear();
  for (int i = 0; i < FContour->Count(); ++i)
    FSelList.push_back((*FContour)[i]);
  if (FSelList.size() == 1 && FAutoEdit)
    EditElement(FSelList.front());
  DoContentChanged();
  DS()->Repaint();
}

void TContourEditorAction::SetElemSelected(T2DElement* Elem, bool Value)
{
  if (Value) {
    AddToSelection(Elem, false);
    return;
  }
  FSelList.erase(std::remove(FSelList.begin(), FSelList.end(), Elem), FSelList.end());
  DoContentChanged();
}

void TContourEditorAction::SetCurElem(T2DElement* Value)
{
  // Setting the same element again does nothing. Null only drops the highlight, while another
  // element empties the selection and opens its editor.
  if (Value == FCurElem)
    return;
  FCurElem = Value;
  if (!Value) {
    DS()->Repaint();
    return;
  }
  FSelList.clear();
  EditElement(Value);
}

bool TContourEditorAction::IsAllSelected() const
{
  return static_cast<int>(FSelList.size()) == FContour->Count();
}

bool TContourEditorAction::Is2DSelected() const
{
  // An element open in the editor counts as selected even when FSelList is empty, and auxiliary
  // lines alone do not count. CanCopyToClipboard rests on this answer.
  if (dynamic_cast<TElemEditorSubAction*>(ChildAction()))
    return true;
  for (const T2DElement* e : FSelList)
    if (FContour->IndexOf(e) >= 0)
      return true;
  return false;
}

void TContourEditorAction::DeleteSelection()
{
  // The running tool must end before the elements it may be working on are freed.
  FinishChild();
  FCurElem = nullptr;
  // The loop ends because RemoveElem takes its argument out of FSelList; an override that failed
  // to do so would make it run forever.
  while (!FSelList.empty())
    RemoveElem(FSelList.back());
  ContourChanged();
  DoContentChanged();
  DS()->Repaint();
}

void TContourEditorAction::DoSelectByWindow(bool NewState)
{
  DoSelectByWindow(T2DRect{static_cast<double>(PrevMouseDownPos().X), static_cast<double>(PrevMouseDownPos().Y),
                           static_cast<double>(MousePos().X), static_cast<double>(MousePos().Y)},
                   NewState);
}

void TContourEditorAction::DoSelectByWindow(const T2DRect& Rect, bool NewState)
{
  const T2DPoint a = ScreenToContour(Rect.Left, Rect.Bottom), b = ScreenToContour(Rect.Right, Rect.Top);
  // A window with no width or height in the plane selects nothing, which also covers both corners
  // missing the plane and coming back as (0, 0).
  if (std::fabs(a.x - b.x) < Eps || std::fabs(a.y - b.y) < Eps)
    return;
  const T2DPoint lo(std::min(a.x, b.x), std::min(a.y, b.y)), hi(std::max(a.x, b.x), std::max(a.y, b.y));
  // The direction is read in view pixels. A press at 100 released at 300 takes only elements
  // wholly inside, while 300 to 100 also takes those the window merely touches.
  const bool toRight = Rect.Left < Rect.Right;
  const T2DLine sides[4] = {T2DLine(lo, T2DPoint(hi.x, lo.y)), T2DLine(T2DPoint(hi.x, lo.y), hi),
                            T2DLine(hi, T2DPoint(lo.x, hi.y)), T2DLine(T2DPoint(lo.x, hi.y), lo)};
  auto inside = [&](const T2DPoint& p) { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; };
  auto qualifies = [&](const T2DElement& e) {
    if (toRight) {
      T2DPoint emin, emax;
      // Both corners of the bounding box inside mean the whole element is inside; points on the
      // border count as inside.
      e.Gabarits(emin, emax);
      return inside(emin) && inside(emax);
    }
    if (inside(StartPoint(e)))
      return true;
    // A line that passes right through the window has no end in it, so it is caught by crossing a
    // side.
    for (const T2DLine& s : sides) {
      try {
        if (e.IsIntersected(s))
          return true;
      } catch (const E2DError&) {
        // An element the intersection routine cannot handle is judged by its start.
      }
    }
    return false;
  };
  // The lambda receives itself as a parameter in order to recurse. Members of a nested list are
  // tested and selected one by one, never the list itself.
  auto visit = [&](auto& self, const T2DElemList& List) -> void {
    for (int i = 0; i < List.Count(); ++i) {
      T2DElement* e = List[i];
      if (!e)
        continue;
      if (e->IsList()) {
        self(self, e->AsList());
        continue;
      }
      if (!qualifies(*e))
        continue;
      const auto it = std::find(FSelList.begin(), FSelList.end(), e);
      if (NewState && it == FSelList.end())
        FSelList.push_back(e);
      else if (!NewState && it != FSelList.end())
        FSelList.erase(it);
    }
  };
  visit(visit, *FContour);
  visit(visit, *FAuxContour);
  // The notification is sent once for the whole window, not for each element.
  DoContentChanged();
  DS()->Repaint();
}

// ---- drawing ----

void TContourEditorAction::DrawElem(const T2DElement& Elem, TColor Color, bool UseOwnColour, double Width)
{
  // Outside a frame that has set FDrawRenderer, the view's own renderer is used.
  TRenderer* render = FDrawRenderer ? FDrawRenderer : DS()->Render();
  if (!render)
    return;
  TVectorList strip;
  Elem.Approximate(FDrawAccuracy > 0 ? FDrawAccuracy : 0.2, strip, 0);
  if (strip.Count() < 2)
    return;
  TVectorList lines;
  // DrawLines gets separate segments, so inner points are doubled: a strip of 4 points becomes 3
  // segments with 6 vertices.
  for (int i = 0; i + 1 < strip.Count(); ++i) {
    lines.Add(strip.GetItem(i));
    lines.Add(strip.GetItem(i + 1));
  }
  // The contour is drawn over the model, whatever lies in front of its plane.
  render->SetDepthTest(false);
  render->SetLighting(false);
  render->PushObjectMatrix(FObjMatrix);
  // The colour is given back afterwards, so that it does not pass to what is drawn next.
  const TColor colour = UseOwnColour && Elem.Color() != ElementNoColor ? Elem.Color() : Color;
  render->PushObjectColor(colour);
  render->SetColor(colour, 0);
  render->SetLineWidth(Width);
  render->DrawLines(&lines);
  render->PopObjectColor();
  render->PopObjectMatrix();
  render->SetLighting(true);
  render->SetDepthTest(true);
}

void TContourEditorAction::DrawGreyElem(const T2DElement& E)
{
  DrawElem(E, DS()->GreyLinesColor(), false, DS()->GreyLinesWidth());
}

void TContourEditorAction::DrawHighlightElem(const T2DElement& E)
{
  DrawElem(E, Options()->CaptureRectColor(), false, FSelectedLineWidth);
}

void TContourEditorAction::DrawCurElem(const T2DElement& E)
{
  if (Options()->DynamicHighlight())
    DrawHighlightElem(E);
}

void TContourEditorAction::DrawPointMarker(const T2DPoint& P, TColor Color, double SizeFactor)
{
  const T2DPoint s = ContourToScreen(P);
  DrawBindingPoint(bptEnd, Color, std::nearbyint(s.x), std::nearbyint(s.y), SizeFactor);
}

void TContourEditorAction::DrawArrow(const T2DPoint& A, const T2DPoint& B)
{
  DrawSelectorElem(T2DLine(A, B), true);
  // With both ends in one place there is no direction for a head, so only the shaft is drawn.
  if (PointDistance2D(A, B) < Eps)
    return;
  const double len = 20 * MMPerPixel();
  // The head opens from B back towards A. For A (0, 0) and B (10, 0) that is 180 degrees, and the
  // two 20 pixel strokes run at 195 and 165 degrees.
  const double back = DirectionAngle2D(B, A);
  const double stroke = 15 * std::numbers::pi / 180;
  DrawSelectorElem(T2DLine(B, PolarPoint2D(B, len, back + stroke)), true);
  DrawSelectorElem(T2DLine(B, PolarPoint2D(B, len, back - stroke)), true);
}

void TContourEditorAction::DrawCross(const T2DPoint& P, double Factor)
{
  const double len = 15 * MMPerPixel() * Factor;
  const double q = std::numbers::pi / 4;
  // Each pass draws one full diagonal through P, at 45 and then 135 degrees; with Factor 1 it is
  // 30 pixels long.
  for (const double a : {q, 3 * q})
    DrawSelectorElem(T2DLine(PolarPoint2D(P, len, a), PolarPoint2D(P, len, a + std::numbers::pi)), true);
}

void TContourEditorAction::DrawContourText(const T2DPoint& P, const std::string& Text)
{
  TRenderer* render = FDrawRenderer ? FDrawRenderer : DS()->Render();
  if (!render || !Model())
    return;
  // Text height follows the size of the model, not the zoom: a sphere radius of 1000 gives 15.
  const double height = Model()->SphereRad() * 0.015;
  render->PushTextMatrix(FObjMatrix);
  render->DrawText(P.x, P.y - height / 2, Text, height, 1.31);
  render->PopTextMatrix();
}

void TContourEditorAction::DrawElemSizes()
{
  const TColor grey = DS()->GreyLinesColor();
  const double width = DS()->GreyLinesWidth();
  const double ext = 15 * MMPerPixel();
  for (int i = 0; i < FContour->Count(); ++i) {
    const T2DElement* e = (*FContour)[i];
    if (!e)
      continue;
    if (e->IsLine()) {
      const T2DLine& l = e->AsLine();
      if (l.ObjLength() < Eps)
        continue;
      // The dimension line lies a quarter turn clockwise from the line's direction. For a line
      // from (0, 0) to (100, 0) at 0.5 mm per pixel it runs at y = -7.5.
      const double side = l.LineAngle() - std::numbers::pi / 2;
      const T2DPoint a = PolarPoint2D(l.Pos1, ext, side), b = PolarPoint2D(l.Pos2, ext, side);
      DrawElem(T2DLine(l.Pos1, a), grey, false, width);
      DrawElem(T2DLine(l.Pos2, b), grey, false, width);
      DrawElem(T2DLine(a, b), grey, false, width);
      DrawContourText(MiddlePoint2D(a, b), DS()->SizeFloatToStr(l.ObjLength()));
    } else if (e->IsArc()) {
      // Arcs show their radius and circles their diameter, so a circle of radius 10 reads 20.
      // Other kinds of element get no size.
      DrawContourText(e->AsArc().ArcCenter(), DS()->SizeFloatToStr(e->AsArc().ArcRadius()));
    } else if (e->IsCircle()) {
      DrawContourText(e->AsCircle().Center, DS()->SizeFloatToStr(e->AsCircle().CirRadius * 2));
    }
  }
}

void TContourEditorAction::AfterDrawModel(TRenderer* Renderer)
{
  TBaseAction::AfterDrawModel(Renderer);
  // This is set before the early return and before any drawing, because DrawElem and
  // DrawContourText take the renderer from here.
  FDrawRenderer = Renderer;
  if (!FObject || !FContour)
    return;
  // DrawElem switches the depth test off, so what is drawn later covers what came before: sizes
  // lie lowest, then auxiliary lines, the contour, the highlight and the selection.
  if (FShowElemSizes)
    DrawElemSizes();
  for (int i = 0; i < FAuxContour->Count(); ++i)
    if (const T2DElement* e = (*FAuxContour)[i])
      DrawAuxElem(*e);
  for (int i = 0; i < FContour->Count(); ++i)
    if (const T2DElement* e = (*FContour)[i])
      DrawContourElem(*e);
  if (FCurElem)
    DrawCurElem(*FCurElem);
  for (const T2DElement* e : FSelList)
    DrawSelectedElem(*e);
  if (FTempOrthoPointDraw)
    DrawAuxElem(T2DLine(CurPoint2D(), FTempOrthoPoint));
}

void TContourEditorAction::Paint2D()
{
  TBaseAction::Paint2D();
  if (FSelectByWindow)
    DrawSelectionRect();
  if (FEndPointActive)
    DrawPointMarker(FEndPoint, ColorNotSet, 1);
  for (const T2DPoint& p : FBindPoints2D)
    DrawPointMarker(p, FAuxLineColor, 0.75);
}
