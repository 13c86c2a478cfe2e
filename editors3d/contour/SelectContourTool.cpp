/*
 * Collects source elements from the edited contour, either a whole region around the cursor or one
 * piece at a time. A mode change rebuilds FCropContour from a split copy of the edited contour;
 * mouse moves then derive FFocusedContour from those pieces, and a click merges the focus into
 * FSrc. The three lists exist from Start to Stop, so the mode handler and the list accessors may
 * be used only in between. FSrcSelected freezes both the focus and the source.
 */
#include "editors3d/contour/SelectContourTool.h"

#include "editors3d/contour/ToolSupport.h"
#include "geometry/ContourBoolean.h"
#include "geometry/ContourCompare.h"
#include "geometry/ContourOrder.h"
#include "kernel3d/Designer3D.h"
#include "services/Localization.h"

using namespace contour_tools;

namespace {

// Linear search by geometry rather than by address, since the lists hold separate copies; null
// entries are skipped.
bool HasEqual(const T2DElemList &List, const T2DElement &E) {
  for (int i = 0; i < List.Count(); ++i)
    if (List[i] && TContourComparator::CompareElems(*List[i], E))
      return true;
  return false;
}

} // namespace

void TSelectContourSubAction::Start() {
  TContourSubAction::Start();
  FSrc = std::make_unique<T2DElemList>();
  FCropContour = std::make_unique<T2DElemList>();
  FFocusedContour = std::make_unique<T2DElemList>();
  FSelectOneContour = true;
  if (IDynParameters *panel = Params().get()) {
    const TContourEditorImages *images = Editor()->BtnImages();
    auto mode = [this](IDynControl *Sender) { SelectModeChanged(Sender); };
    FSelectPoint =
        AddPictureButton(*panel, images->SelContourPoint,
                         TranslateText("Точкой внутри контура"), 1, mode);
    FSelectPoint->SetDown(true);
    FSelectElem =
        AddPictureButton(*panel, images->SelContourElems,
                         TranslateText("Указанием элементов"), 5, mode);
    panel->GroupButtons({FSelectPoint, FSelectElem});
  }
  // This first call fills FCropContour, so the lists must exist by now. Without a panel the
  // pointer passed is null, which is harmless as the handler ignores its argument.
  SelectModeChanged(FSelectPoint.get());
}

void TSelectContourSubAction::Stop() {
  TContourSubAction::Stop();
  FSrc.reset();
  FCropContour.reset();
  FFocusedContour.reset();
}

void TSelectContourSubAction::SaveTo(pugi::xml_node Node) {
  TContourSubAction::SaveTo(Node);
  WriteBool(Node, "SelectByElem", IsDown(FSelectElem));
}

// Runs after Start, because the mode handler works on the lists. A missing value gives point mode,
// and restoring the mode empties the source.
void TSelectContourSubAction::LoadFrom(pugi::xml_node Node) {
  TContourSubAction::LoadFrom(Node);
  if (!FSelectElem)
    return;
  const bool byElem = ReadBool(Node, "SelectByElem", false);
  FSelectElem->SetDown(byElem);
  FSelectPoint->SetDown(!byElem);
  SelectModeChanged(byElem ? FSelectElem.get() : FSelectPoint.get());
}

bool TSelectContourSubAction::PointMode() const {
  return !FSelectElem || !FSelectElem->GetDown();
}

// The pieces differ between the modes, so the source is dropped with them. DoMove comes last: the
// focus has to be taken from the rebuilt pieces.
void TSelectContourSubAction::SelectModeChanged(IDynControl *) {
  FSrc->Clear();
  FSrcSelected = false;
  RebuildCropContour();
  SetCursor(PointMode() ? acPointer : acPicker);
  UpdateHint();
  DoMove();
}

void TSelectContourSubAction::RebuildCropContour() {
  FCropContour->Clear();
  FFocusedContour->Clear();
  T2DElemList copy;
  copy.AddList(*EditContour(), true);
  // The copy is passed twice to split the contour against itself, which leaves the edited contour
  // untouched.
  SplitElemsAtIntersections(copy, copy, *FCropContour);
  if (!PointMode())
    return;
  // A dangling piece cannot bound a region.
  auto endsOf = [](const T2DElement &e, T2DPoint &a, T2DPoint &b) {
    GetElemEndPoint(e, true, a);
    GetElemEndPoint(e, false, b);
  };
  // Going from the end keeps the remaining indices valid after Delete(i). Circles are skipped on
  // both sides, as they have no ends to join.
  for (int i = FCropContour->Count() - 1; i >= 0; --i) {
    const T2DElement *e = (*FCropContour)[i];
    if (e->IsCircle())
      continue;
    T2DPoint a, b;
    endsOf(*e, a, b);
    // Both ends must touch some other piece. A tail sticking out of a square's corner meets the
    // sides at one end only, so it is dropped.
    bool aMet = false, bMet = false;
    for (int j = 0; j < FCropContour->Count() && !(aMet && bMet); ++j) {
      const T2DElement *o = (*FCropContour)[j];
      if (j == i || o->IsCircle())
        continue;
      T2DPoint c, d;
      endsOf(*o, c, d);
      aMet = aMet || PointsEqual2D(a, c) || PointsEqual2D(a, d);
      bMet = bMet || PointsEqual2D(b, c) || PointsEqual2D(b, d);
    }
    if (!aMet || !bMet)
      FCropContour->Delete(i);
  }
}

void TSelectContourSubAction::FocusRegion(const T2DPoint &P) {
  // The search starts with no distance limit, so the nearest piece is found however far it is from
  // P.
  double d = HugeValue;
  T2DElement *nearest = nullptr;
  if (!FCropContour->FindNearestObject(P, d, nearest) || !nearest)
    return;
  if (nearest->IsCircle()) {
    // A circle is a region by itself and keeps its direction: the offset of a
    // circle reads its side from it.
    FFocusedContour->AddCopy(*nearest);
  } else {
    // The pieces are copied, as the search turns candidates round in place; the
    // index of their ends finds each continuation among the few pieces meeting
    // there.
    T2DElemList work;
    work.AddList(*FCropContour, true);
    TContourEndIndex ends(work);
    // The index in FCropContour also serves for the copies, which were added in the same order.
    int slot = FCropContour->IndexOf(nearest);
    T2DPoint s1, s2;
    GetElemEndPoint(*nearest, true, s1);
    GetElemEndPoint(*nearest, false, s2);
    // The side of the starting chord on which P lies selects the turn taken at each junction, and
    // it stays the same for the whole trace.
    const bool rightMost = SideOfLine2D(s1, s2, P) > 0;
    const T2DPoint start = s1;
    // Around a plain square this copies the nearest side and three continuations; the fourth piece
    // ends at the start point and stops the loop. A trace with no continuation stops early and
    // stays open.
    while (slot >= 0) {
      const T2DElement *current = ends.Take(slot);
      FFocusedContour->AddCopy(*current);
      T2DPoint end;
      GetElemEndPoint(*current, false, end);
      if (PointsEqual2D(end, start) ||
          !ends.FindNext(*current, rightMost, slot, slot))
        break;
    }
    FFocusedContour->OrderContours(false);
    // Orients the loop by P: counterclockwise when P is inside, clockwise when it is outside. For
    // P inside a clockwise loop the test reads true == true and the loop is inverted.
    if (FFocusedContour->IsClosedContour() &&
        FFocusedContour->IsPointInside(P) ==
            !FFocusedContour->IsClockOtherWise())
      FFocusedContour->InvertDirection();
  }
  // Once something is picked, a further region must share a piece with the source, otherwise
  // nothing is focused. The first pick is unrestricted.
  if (FSelectOneContour && FSrc->Count() > 0) {
    bool shares = false;
    for (int i = 0; i < FFocusedContour->Count() && !shares; ++i)
      shares = HasEqual(*FSrc, *(*FFocusedContour)[i]);
    if (!shares)
      FFocusedContour->Clear();
  }
}

void TSelectContourSubAction::MouseMove(TShiftState Shift, int x, int y) {
  TContourSubAction::MouseMove(Shift, x, y);
  if (FSrcSelected || !FFocusedContour)
    return;
  FFocusedContour->Clear();
  const T2DPoint p = CurPoint2D();
  if (PointMode()) {
    FocusRegion(p);
  } else {
    // Scaling by MMPerPixel keeps the pick distance constant on screen at any zoom.
    double d = ActiveAction()->EdgeSearchDistance() * Editor()->MMPerPixel();
    T2DElement *nearest = nullptr;
    if (FCropContour->FindNearestObject(p, d, nearest) && nearest &&
        !nearest->IsList())
      FFocusedContour->AddCopy(*nearest);
  }
  DS()->Repaint();
}

void TSelectContourSubAction::Click() {
  TContourSubAction::Click();
  if (FSrcSelected) {
    SetCursor(PointMode() ? acPointer : acPicker);
    return;
  }
  // Toggles piece by piece. With one square picked, clicking a neighbour that shares a side
  // removes that side and adds the other three, leaving the six sides of the joint outline.
  for (int i = 0; i < FFocusedContour->Count(); ++i) {
    const T2DElement &e = *(*FFocusedContour)[i];
    bool removed = false;
    // Runs backwards so that Delete(j) shifts no unvisited entry, and does not stop at the first
    // match, so repeated equal pieces go too.
    for (int j = FSrc->Count() - 1; j >= 0; --j)
      if (TContourComparator::CompareElems(*(*FSrc)[j], e)) {
        FSrc->Delete(j);
        removed = true;
      }
    if (!removed)
      FSrc->AddCopy(e);
  }
  UpdateHint();
  DS()->Repaint();
}

void TSelectContourSubAction::UpdateHint() {
  TContourSubAction::UpdateHint();
  if (!FSrcSelected)
    SetHint(TranslateText(PointMode() ? "Укажите исходный контур"
                                      : "Укажите элемент"));
}

// The focus is drawn after the source, so it stays visible over pieces already picked. The lists
// may be null outside Start and Stop.
void TSelectContourSubAction::AfterDrawModel(TRenderer *Renderer) {
  TContourSubAction::AfterDrawModel(Renderer);
  if (FSrc)
    for (int i = 0; i < FSrc->Count(); ++i)
      DrawSelectedElem(*(*FSrc)[i]);
  if (FFocusedContour)
    for (int i = 0; i < FFocusedContour->Count(); ++i)
      DrawCurElem(*(*FFocusedContour)[i]);
}
