/*
 * Carries out two interactive edits: dragging one point of a spline, and rotating the selection
 * about a picked line. Each is called repeatedly while its command runs; CmdFirstRun marks the
 * preparing call, StepClick the one that changes the model, and CmdFinish the end. In both, the
 * undo record is opened before elements are deleted and is given the index range of the result
 * afterwards. The dragged points live in the editor context between calls, apart from the element
 * itself.
 */
#include "draftcmds/splines/SplineEdit.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/editor/Selection.h"
#include "draft2d/elements/DerivedShapes.h"
#include "draft2d/elements/EditHelpers.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/model/ShapeList.h"
#include "draft2d/view/ViewSearch.h"
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/engine/Engine.h"
#include "draftcmds/splines/SplineDrawing.h"

#include <algorithm>
#include <numbers>

namespace {

// Looks the element up again through its list and index at each call, so no pointer is held
// between steps. Gives nullptr when the list is not a TOblBufer, the index is out of range or the
// element is no spline.
TSplain* PickedSpline(const Primitiv& P)
{
  auto* list = dynamic_cast<TOblBufer*>(P.OblAdres);
  if (!list || P.adres < 0 || P.adres >= list->Count())
    return nullptr;
  return dynamic_cast<TSplain*>(list->Items(P.adres));
}

void RubberBand(TcmEditSpline& C)
{
  TEditorContext& c = C.Engine().Editor2D().Context;
  DrawSpline(TSplineCall{.LineType = 1,
                         .Color = c.ColorTek,
                         .Style = 1,
                         .Thickness = 0,
                         .Xs = c.SplineEditX.data(),
                         .Ys = c.SplineEditY.data(),
                         .Count = C.CountSpl(),
                         .Kind = C.SubCommand(),
                         .Normal = false,
                         .Write = false});
}

} // namespace

void EditSplineDrawProc(TcmEditSpline& C, bool Log)
{
  T2DEditor& ed = C.Engine().Editor2D();
  TEditorContext& c = ed.Context;
  TDraftModel& m = ed.Model;
  Primitiv& tek = c.PrmMas[1];
  TShapeList& grips = *m.ShapeList2D;
  if (C.CmdFirstRun) {
    TSplain* s = PickedSpline(tek);
    if (!s) {
      C.CmdFinish = true;
      return;
    }
    // nom counts from 1, so 0 or a number above Count() deletes nothing.
    if (grips.nom >= 1 && grips.nom <= grips.Count())
      grips.Delete(grips.nom);
    c.SplineEditX = s->masx;
    c.SplineEditY = s->masy;
    C.SetCountSpl(std::clamp(int(s->countspl), 0, MaxSplinePoints));
    C.Zamknut = false;
    C.SetSubCommand(static_cast<uint8_t>(s->tipspl));
    // Points left from another curve would otherwise be drawn again by the first rubber band.
    ClearSplinePoints();
    RubberBand(C);
    C.CmdFirstRun = false;
  }
  const int point = grips.nom;
  if (!Log) {
    if (C.CmdFinish) {
      // With the stored points gone, the build has nothing to redraw, so the curve is drawn once
      // here and not twice.
      ClearSplinePoints();
      RubberBand(C);
    }
    return;
  }
  // Grip numbers start at 1 and the arrays at 0: grip 3 moves element 2. A number outside the
  // range leaves the points as they are.
  if (point >= 1 && point <= MaxSplinePoints) {
    c.SplineEditX[size_t(point - 1)] = c.CursorPnt.xp;
    c.SplineEditY[size_t(point - 1)] = c.CursorPnt.yp;
  }
  if (!c.StepClick) {
    RubberBand(C);
    return;
  }
  grips.Cleer();
  TSplain* old = PickedSpline(tek);
  auto* list = dynamic_cast<TOblBufer*>(tek.OblAdres);
  if (!old || !list) {
    C.CmdFinish = true;
    return;
  }
  // What the new element needs is copied out before the Delete below; old is not used after it.
  const uint16_t kind = old->tipspl;
  const int count = old->countspl;
  // The colour and line type of the element the pick designates.
  const TPColor colour = old->ColorEl;
  const uint16_t lineType = old->tipl;
  const int index = tek.adres;
  TOtkat* undo = TekOtkat();
  if (undo)
    undo->Open();
  list->Delete(index);
  {
    // The new spline goes in at the index of the deleted one, and Y is passed before X. The guard
    // is held to the end of the block, so it still stands when DrawSpline adds its line elements
    // to OblWrite.
    TOblWriteGuard write = InsertSplain(*list, index, colour, c.SplineEditY.data(), c.SplineEditX.data(), count, kind,
                                        lineType);
    const auto* made = dynamic_cast<const TSplain*>(list->Items(index));
    ClearSplinePoints();
    if (made)
      DrawSpline(TSplineCall{.LineType = made->tipl,
                             .Color = made->ColorEl,
                             .Style = 1,
                             .Thickness = made->tolst,
                             .Xs = made->masx.data(),
                             .Ys = made->masy.data(),
                             .Count = made->countspl,
                             .Kind = made->tipspl,
                             .Normal = false,
                             .Write = true});
  }
  if (undo) {
    // One element replaced one element, so the range starts and ends at the same index.
    undo->SetAdres(index, index, list);
    undo->es = false;
  }
  C.CmdFinish = true;
}

void DeselectForAxisRotation(TOblBufer& List)
{
  for (int i = 0; i < List.Count(); ++i) {
    TElement* e = List.Items(i);
    if (e->nom == ElemBlock) {
      // A block is not unhighlighted itself; its contents are handled by recursion, to any depth.
      if (TOblBufer* inner = e->Inner())
        DeselectForAxisRotation(*inner);
      continue;
    }
    if (e->jrk && e->nom != ElemLine && e->nom != ElemCircle && e->nom != ElemArc && e->nom != ElemHatch) {
      e->Zaswet(false);
      e->Draw();
    }
  }
}

void EditPovorotOsDrawProc(TcmEditPovorotOs& C)
{
  T2DEditor& ed = C.Engine().Editor2D();
  TEditorContext& c = ed.Context;
  TDraftModel& m = ed.Model;
  TOblBufer* layer = m.OblSloi[c.SloyTek];
  if (!layer)
    return;
  if (C.CmdFirstRun) {
    DeselectForAxisRotation(*layer);
    C.CmdFirstRun = false;
  }
  if (!c.StepClick)
    return;
  Primitiv& tek = c.PrmMas[1];
  tek = Primitiv{};
  FindPrmTek(MakeElemTypes({ElemLine}), c.CursorPnt, true, tek);
  // No line found: the record would still hold the geometry of an earlier search.
  if (tek.npr != ElemLine)
    return;
  const LIN axis = tek.L;
  // The angle is entered in degrees, 45 when there is no Angle field; 90 becomes about 1.571
  // radians.
  const double phi = (C.Angle ? C.Angle->GetValue() : 45) * std::numbers::pi / 180;
  TOtkat* undo = TekOtkat();
  if (undo)
    undo->Open();
  DeleteSelected(*layer);
  // Taken after the deletion, so it is the index of the first element added next: with 10 left and
  // 3 added, the undo range is 10 to 12.
  const int start = layer->Count();
  {
    TOblWriteGuard write(layer);
    PovorotOs(*layer, m.OblSelect, axis, phi);
  }
  ClearSelect();
  if (undo)
    undo->SetAdres(start, layer->Count() - 1, layer);
  C.CmdFinish = true;
}
