/*
 * Resizes a picture by dragging one corner. The first run finds the fixed corner, later calls
 * toggle a rubber rectangle from it to the cursor, and an entered point swaps the picture for a
 * copy with a new origin and new scales at the same buffer index. Width and height scale
 * separately, so the proportions may change.
 */
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/elements/DerivedShapes.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/model/ShapeList.h"
#include "draft2d/view/ViewDraw.h"
#include "draftcmds/edit/EditSupport.h"
#include "draftcmds/edit/GripEdit.h"
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/engine/Engine.h"

#include <algorithm>

void EditBitMapDrawProc(TcmEditBitMap& C, bool Log)
{
  TCommandEngine& E = C.Engine();
  T2DEditor& ed = E.Editor2D();
  TEditorContext& c = ed.Context;
  std::array<Pnt, 11>& P = c.KomPnt;
  const Primitiv& tek = c.PrmMas[1];
  TOblBufer* buf = HitBuffer(tek);
  const auto* was = dynamic_cast<const TRastr*>(HitElement(tek));
  if (C.CmdFirstRun) {
    C.CmdFirstRun = false;
    if (!was) {
      C.CmdFinish = true;
      return;
    }
    // The corner across from the picked one stays where it is.
    const Pnt corners[4] = {was->Tp, was->Tp1, was->tk, was->Tp2};
    // The corners run round the frame, so two places on is the opposite one: grip 1 gives index 2
    // (tk), grip 4 gives index 1 (Tp1).
    const int grip = std::clamp(ed.Model.ShapeList2D->nom, 1, 4);
    P[1] = corners[(grip + 1) % 4];
    P[2] = c.CursorPnt;
    DrawRubberRect(P[1], P[2]);
  }
  DrawRubberRect(P[1], P[2]);
  if (!Log) {
    if (C.CmdFinish)
      ed.Model.ShapeList2D->Cleer();
    return;
  }
  P[2] = c.CursorPnt;
  if (!c.StepClick) {
    DrawRubberRect(P[1], P[2]);
    return;
  }
  ed.Model.ShapeList2D->Cleer();
  if (!buf || !was)
    return;
  std::unique_ptr<TElement> copy = was->Copy();
  auto* pic = dynamic_cast<TRastr*>(copy.get());
  // The size at a scale of 1: 200 pixels at 4 per mm and MstbTek 0.5 give 100, so a frame 50 wide
  // sets kx to 0.5.
  const double w = was->Bit.PixelWidth() / c.PixPerMmX / c.Drafting.MstbTek;
  const double h = was->Bit.PixelHeight() / c.PixPerMmY / c.Drafting.MstbTek;
  if (!pic || w <= 0 || h <= 0)
    return;
  // Sorting keeps both scales positive when the cursor crosses the fixed corner.
  const Pnt lo{std::min(P[1].xp, P[2].xp), std::min(P[1].yp, P[2].yp)};
  const Pnt hi{std::max(P[1].xp, P[2].xp), std::max(P[1].yp, P[2].yp)};
  // A frame of no width or height would leave a picture nobody can pick again.
  if (ValuesEqual(hi.xp, lo.xp) || ValuesEqual(hi.yp, lo.yp))
    return;
  pic->Tp = lo;
  pic->kx = (hi.xp - lo.xp) / w;
  pic->ky = (hi.yp - lo.yp) / h;
  pic->UpdateCorners();
  TOtkat* undo = TekOtkat();
  if (undo)
    undo->Open();
  const int index = tek.adres;
  buf->Delete(index);
  buf->Insert(index, std::move(copy))->Draw();
  if (undo) {
    undo->SetAdres(index, index, buf);
    undo->es = false;
  }
  C.CmdFinish = true;
}
