/*
 * Checks an outline for degenerate, duplicate and crossing elements and for chains that do not
 * close, and turns each problem into a notice in the notification window. The check itself is
 * static and works on whatever list it is given; the editor action calls it on its own working
 * contour with its own limits, both to refresh the window and to decide whether it may close.
 * Notices made for an editor carry element indexes, which are resolved against the contour at the
 * moment the notice is selected.
 */
#include "editors3d/panel/ContourCheck.h"

#include "editors3d/contour/EditedContour.h"
#include "geometry/ContourCompare.h"
#include "geometry/ElemList2D.h"
#include "services/Localization.h"
#include "view3d/ActionOptions.h"

#include <cmath>
#include <cstdint>
#include <memory>

TFurnContourError::TFurnContourError(const std::string& Descr, TContourEditorAction* Editor)
  : TActionNotify(Descr), FEditor(Editor)
{
}

void TFurnContourError::Select()
{
  TActionNotify::Select();
  if (!FEditor || !FEditor->EditContour())
    return;
  FEditor->ClearSelection();
  TEditedContour* contour = FEditor->EditContour();
  // The contour may have shrunk since the notice was made, so indexes that no longer exist are
  // skipped.
  for (int index : Objects())
    if (index >= 0 && index < contour->Count())
      FEditor->AddToSelection((*contour)[index], false);
  FEditor->ViewAll(false, true);
}

void TContourCheckEditorAction::Start()
{
  TContourEditorAction::Start();
  FOneContour = true;
  // Start resets the limits to closed contours, at least one, with 0 meaning no upper limit.
  // Different limits have to be set after Start, or they are overwritten here.
  SetNotClosedContour(false);
  FMinContourNumber = 1;
  FMaxContourNumber = 0;
}

void TContourCheckEditorAction::Stop()
{
  if (IActionNotificationWindow* wnd = GetNotifyWindow())
    wnd->Close();
  TContourEditorAction::Stop();
}

bool TContourCheckEditorAction::GetNotifyState()
{
  FindContourErrors();
  return true;
}

IActionNotificationWindow* TContourCheckEditorAction::GetNotifyWindow() const
{
  return Options() ? Options()->NotifyWnd().get() : nullptr;
}

void TContourCheckEditorAction::OpenErrorWindow(IActionNotificationWindow* Wnd)
{
  if (Wnd && !Wnd->GetVisible())
    Wnd->Open(TranslateText("Ошибки контура"));
}

bool TContourCheckEditorAction::FindContourErrors()
{
  IActionNotificationWindow* wnd = GetNotifyWindow();
  // Notices of the previous run are dropped first, otherwise repeated checks would pile them up.
  // Without a contour there is nothing to fault, so the editor may close.
  if (wnd)
    wnd->Clear();
  if (!EditContour())
    return false;
  return !CheckContour(*EditContour(), FAllowedContourTypes, FMinContourNumber, FMaxContourNumber, wnd, this,
                       nullptr);
}

namespace {

// The end points of lines and arcs; a circle has none.
bool IsEndPoint(const T2DElement& E, const T2DPoint& P)
{
  if (E.IsLine())
    return PointsEqual2D(E.AsLine().Pos1, P) || PointsEqual2D(E.AsLine().Pos2, P);
  if (E.IsArc())
    return PointsEqual2D(E.AsArc().Pos1, P) || PointsEqual2D(E.AsArc().Pos2, P);
  return false;
}

// Where two elements meet at a point that is an end of both, they only join.
bool Harmless(const T2DElement& A, const T2DElement& B, const T2DPoint& P)
{
  return IsEndPoint(A, P) && IsEndPoint(B, P);
}

}  // namespace

bool TContourCheckEditorAction::CheckContour(T2DElemList& Contour, TAllowedContourTypes ContourTypes,
                                             int MinContourNumber, int MaxContourNumber,
                                             IActionNotificationWindow* NotifyWnd,
                                             TContourEditorAction* ContourEditor, TObject3D* CheckedObject)
{
  bool result = true;
  // The result turns false even without a window, so a caller can pass null just to get the
  // answer. Editor errors are selected as they are added, which leaves the last reported one
  // selected.
  auto report = [&](int I1, int I2, const char* Text) {
    result = false;
    if (!NotifyWnd)
      return;
    OpenErrorWindow(NotifyWnd);
    const std::string text = TranslateText(Text);
    if (ContourEditor) {
      auto error = std::make_unique<TFurnContourError>(text, ContourEditor);
      if (I1 >= 0)
        error->AddObject(I1);
      if (I2 >= 0)
        error->AddObject(I2);
      NotifyWnd->Add(std::move(error))->Select();
    } else if (CheckedObject) {
      NotifyWnd->Add(std::make_unique<TActionObjectNotify>(text, CheckedObject));
    } else {
      NotifyWnd->Add(std::make_unique<TActionNotify>(text));
    }
  };

  if (Contour.Count() < MinContourNumber)
    report(-1, -1, "Контур не задан");

  // Deleting from the end keeps the indexes still to be visited valid. It comes before the element
  // checks because their reports store indexes into the shortened list.
  for (int i = Contour.Count() - 1; i >= 0; --i)
    if (Contour[i]->ObjLength() < Eps)
      Contour.Delete(i);

  for (int i = 0; i < Contour.Count(); ++i) {
    const T2DElement* e = Contour[i];
    if (e->IsArc()) {
      const T2DArc& a = e->AsArc();
      // Both ends of an arc must lie equally far from its centre: distances of 10 and 10.5 are
      // reported if Eps is below 0.5.
      if (std::fabs(PointDistance2D(a.Center, a.Pos1) - PointDistance2D(a.Center, a.Pos2)) >= Eps)
        report(i, -1, "Некорректный элемент контура");
    }
  }

  // Stopping at the first match reports each surplus element once: three identical elements give
  // two reports, for indexes 2 and 1.
  for (int a = Contour.Count() - 1; a >= 1; --a)
    for (int b = a - 1; b >= 0; --b)
      if (TContourComparator::CompareElems(*Contour[a], *Contour[b])) {
        report(a, -1, "Совпадение элементов контура");
        break;
      }

  for (int i = 0; i < Contour.Count(); ++i)
    for (int j = i + 1; j < Contour.Count(); ++j) {
      const T2DElement& A = *Contour[i];
      const T2DElement& B = *Contour[j];
      T2DPoint p1, p2;
      int n = 0;
      try {
        n = A.Intersect(B, p1, p2);
      } catch (const E2DError&) {
        // A pair the routine cannot handle (an ellipse, a nested list) is no crossing
        // it can name.
        continue;
      }
      // An end touching the middle of another element is still reported, because the point must be
      // an end of both. The else keeps a pair that crosses twice to one report.
      if (n > 0 && !Harmless(A, B, p1))
        report(i, j, "Пересечение элементов");
      else if (n == 2 && !Harmless(A, B, p2))
        report(i, j, "Пересечение элементов");
    }

  // The copies carry their places in Contour, since chaining reorders and turns them.
  T2DElemList rest;
  rest.AddList(Contour, true);
  for (int k = 0; k < rest.Count(); ++k)
    rest[k]->Data = reinterpret_cast<void*>(static_cast<intptr_t>(k));
  auto placeOf = [](const T2DElement* E) { return static_cast<int>(reinterpret_cast<intptr_t>(E->Data)); };
  int count = 0;
  while (true) {
    T2DElemList chain;
    const bool found = rest.FindContour(chain, ContourTypes == actCloset);
    if (!found) {
      // When no further contour is found, a non-empty chain is the piece that failed to close, and
      // its two outermost elements are reported.
      if (chain.Count() > 0) {
        report(placeOf(chain.First()), placeOf(chain.Last()), "Контур не замкнут: элементы не соединены");
      }
      break;
    }
    if (ContourTypes == actOpen && chain.IsClosedContour())
      report(-1, -1, "Контур должен быть разомкнут");
    ++count;
    // With a maximum of 1, the second contour found raises count to 2, is reported and ends the
    // search.
    if (MaxContourNumber > 0 && count > MaxContourNumber) {
      report(-1, -1, "Слишком много контуров");
      break;
    }
  }
  return result;
}
