/*
 * Runs both stretches as three steps. Step 1 turns the window into a selection, step 2 takes the
 * base point P9, and the last step follows the cursor with P10, showing an arrow and the elements
 * moved by FDx and FDy. An entered target point deletes the originals and writes the moved
 * elements, by LinRN or PntRN, under undo. The toggled image must be taken off with the offsets
 * that drew it, so the last step changes them only after the erase.
 */
#include "draftcmds/edit/StretchSteps.h"

#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/editor/Selection.h"
#include "draft2d/elements/EditHelpers.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/view/ViewDraw.h"
#include "draftcmds/edit/EditSupport.h"
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/engine/Engine.h"

namespace {

// The selection drawn moved by the command's offsets (not-xor: a second call erases).
void PreviewStretch(TcmEditRezNitLin& C)
{
  TOblBufer& sel = C.Engine().Editor2D().Model.OblSelect;
  for (int i = 0; i < sel.Count(); ++i) {
    TElement* e = sel.Items(i);
    if (C.PointStretch)
      e->PntRN(false, C.FDx, C.FDy);
    else
      e->LinRN(false, C.FDx, C.FDy);
  }
}

// The highlight is taken off the layer before the selection is emptied.
void DropSelection(T2DEditor& Ed)
{
  if (TOblBufer* layer = EditLayer(Ed))
    UnZaswetObl(Ed, *layer);
  ClearSelect();
}

// Each element's stretched pieces go to its own buffer, each under its own undo step
// of one group.
void CommitLineStretch(TcmEditRezNitLin& C, TOblBufer& Layer)
{
  T2DEditor& ed = C.Engine().Editor2D();
  TOtkat* undo = TekOtkat();
  if (undo) {
    undo->Open();
    ++undo->CountOtkat;
  }
  CollectSelect(ed);
  DeleteSelected(Layer);
  if (undo)
    undo->AddCount();
  TOblBufer& sel = ed.Model.OblSelect;
  for (int i = 0; i < sel.Count(); ++i) {
    TElement* e = sel.Items(i);
    // An element that names no buffer of its own goes to the layer.
    TOblBufer* own = e->AdresObl ? e->AdresObl : &Layer;
    // New elements go to the end, so those from n on are this element's pieces: 12 before and 14
    // after give the range 12 to 13.
    const int n = own->Count();
    {
      TOblWriteGuard target(own);
      e->LinRN(true, C.FDx, C.FDy);
    }
    if (undo && own->Count() > n) {
      undo->Add(n, own->Count() - 1, own);
      undo->AddCount();
    }
  }
  if (undo)
    undo->es = false;
  ClearSelect();
}

// Every moved element goes to the current layer under one undo step.
void CommitPointStretch(TcmEditRezNitLin& C, TOblBufer& Layer)
{
  T2DEditor& ed = C.Engine().Editor2D();
  TOtkat* undo = TekOtkat();
  if (undo)
    undo->Open();
  DeleteSelected(Layer);
  // Counted after the delete, so that the range from n holds just the new elements.
  const int n = Layer.Count();
  {
    TOblWriteGuard target(&Layer);
    TOblBufer& sel = ed.Model.OblSelect;
    for (int i = 0; i < sel.Count(); ++i)
      sel.Items(i)->PntRN(true, C.FDx, C.FDy);
  }
  if (undo) {
    if (Layer.Count() > n)
      undo->SetAdres(n, Layer.Count() - 1, &Layer);
    undo->es = false;
  }
  ClearSelect();
}

} // namespace

void EditRezNitDrawProc(TcmEditRezNitLin& C, bool Log)
{
  TCommandEngine& E = C.Engine();
  T2DEditor& ed = E.Editor2D();
  TEditorContext& c = ed.Context;
  std::array<Pnt, 11>& P = c.KomPnt;
  TOblBufer* layer = EditLayer(ed);
  const bool entered = Log && c.StepClick;
  const bool line = !C.PointStretch;
  switch (E.CommandStep()) {
  case 1:
    // The window P1-P2 was just taken by the window pick.
    if (!Log || !layer)
      return;
    SelectInWindow(ed, P[1], P[2], line ? 2 : 3, true);
    CollectSelect(ed);
    // A window that catches nothing ends the command, as there is nothing to move.
    if (ed.Model.OblSelect.Count() == 0) {
      C.CmdFinish = true;
      return;
    }
    c.StepClick = true;
    return;
  case 2:
    if (!Log) {
      if (C.CmdFinish)
        DropSelection(ed);
      return;
    }
    if (!entered)
      return;
    // Base and target start together, so the arrow has no length until the cursor moves.
    P[9] = P[10] = c.CursorPnt;
    DrawRubberArrow(P[9], P[10]);
    PreviewStretch(C);
    C.Dx->SetEnabled(true);
    C.Dy->SetEnabled(true);
    if (line)
      DrawPntMarker(P[9]);
    return;
  default:
    break;
  }
  if (line)
    DrawPntMarker(P[9]);
  DrawRubberArrow(P[9], P[10]);
  PreviewStretch(C);
  if (!Log) {
    // A cancel or finish here leaves nothing highlighted behind.
    if (C.CmdFinish)
      DropSelection(ed);
    return;
  }
  P[10] = c.CursorPnt;
  if (c.Drafting.OrthoOn && !ed.AutoBindingEnabled)
    OrthoSnapPnt(P[9], P[10]);
  // With base x 10, Dx typed as 5 and the cursor at 30, both stretches move by 5; the point
  // stretch pulls the arrow tip to 15, the line stretch leaves it at 30.
  if (FieldTyped(C.Dx)) {
    C.FDx = C.Dx->GetValue();
    if (!line)
      P[10].xp = P[9].xp + C.FDx;
  } else {
    C.FDx = P[10].xp - P[9].xp;
    C.Dx->SetValue(C.FDx);
  }
  if (FieldTyped(C.Dy)) {
    C.FDy = C.Dy->GetValue();
    if (!line)
      P[10].yp = P[9].yp + C.FDy;
  } else {
    C.FDy = P[10].yp - P[9].yp;
    C.Dy->SetValue(C.FDy);
  }
  if (!entered) {
    if (line)
      DrawPntMarker(P[9]);
    DrawRubberArrow(P[9], P[10]);
    PreviewStretch(C);
    return;
  }
  if (layer) {
    if (line)
      CommitLineStretch(C, *layer);
    else
      CommitPointStretch(C, *layer);
  }
  // Runs even without a layer, so the selection is emptied in either case.
  DropSelection(ed);
  C.CmdFinish = true;
}
