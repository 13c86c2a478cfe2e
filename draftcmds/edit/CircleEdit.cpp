/*
 * Moves a picked circle or changes its diameter, then commits it with optional centre lines and an
 * extra arc. The cursor fills the fields that were not typed, and the new circle is built from the
 * fields, so typed values override the cursor. Grip 1 moves the centre and the other grips set the
 * size. KomPnt must hold the grip points before the first pass, because they are read there
 * without being filled.
 */
#include "draft2d/base/DraftElemList.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/ShapeList.h"
#include "draft2d/view/ViewDraw.h"
#include "draftcmds/edit/EditSupport.h"
#include "draftcmds/edit/GripEdit.h"
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/engine/Engine.h"

#include <algorithm>
#include <numbers>

namespace {

constexpr double Deg = EditDeg;

} // namespace

void EditCircleDrawProc(TcmEditCircle& C, bool Log)
{
  TCommandEngine& E = C.Engine();
  T2DEditor& ed = E.Editor2D();
  TEditorContext& c = ed.Context;
  if (E.CommandStep() != 1)
    return;
  std::array<Pnt, 11>& P = c.KomPnt;
  const Primitiv& tek = c.PrmMas[1];
  if (C.CmdFirstRun)
    C.Grip = std::clamp(ed.Model.ShapeList2D->nom, 1, 5);
  const int grip = C.Grip;
  const OKR old = tek.O;

  // The new circle as the fields give it.
  auto circle = [&] {
    OKR o = old;
    if (grip == 1) {
      o.pl1 = {old.pl1.xp + C.Dx->GetValue(), old.pl1.yp + C.Dy->GetValue()};
    } else {
      o.RO = C.Diametr->GetValue() / 2;
    }
    return o;
  };
  auto preview = [&] {
    const OKR o = circle();
    DrawRubberCircle(o.pl1, PolarPnt(o.pl1, 0, o.RO));
    DrawRubberLine(old.pl1, grip == 1 ? o.pl1 : P[grip]);
    DrawPntMarker(P[grip]);
  };
  auto showFields = [&] {
    if (grip == 1) {
      if (!FieldTyped(C.Dx))
        C.Dx->SetValue(P[1].xp - old.pl1.xp);
      if (!FieldTyped(C.Dy))
        C.Dy->SetValue(P[1].yp - old.pl1.yp);
    } else if (!FieldTyped(C.Diametr)) {
      C.Diametr->SetValue(2 * PntDistance(old.pl1, P[grip]));
    }
  };

  if (C.CmdFirstRun) {
    showFields();
    preview();
    C.CmdFirstRun = false;
  }
  preview();
  if (!Log) {
    if (C.CmdFinish)
      ed.Model.ShapeList2D->Cleer();
    return;
  }
  P[grip] = c.CursorPnt;
  // Keeps P2 at the original radius from the moved centre.
  if (grip == 1)
    P[2] = PolarPnt(P[1], PntAngle(P[1], P[2]), old.RO);
  // Has to follow the update of P[grip], since circle() reads the fields and not the point. A
  // cursor 7 from the centre shows a diameter of 14, which comes back as radius 7.
  showFields();
  if (!c.StepClick) {
    preview();
    return;
  }
  TOblBufer* buf = dynamic_cast<TOblBufer*>(tek.OblAdres);
  if (!buf || tek.adres < 0 || tek.adres >= buf->Count())
    return;
  const OKR o = circle();
  const TElement& was = *buf->Items(tek.adres);
  const TPColor colour = was.ColorEl;
  const int lineType = was.tipl;
  const double width = was.tolst;
  ed.Model.ShapeList2D->Cleer();
  TOtkat* undo = TekOtkat();
  if (undo)
    undo->Open();
  buf->Delete(tek.adres);
  // Counted after the deletion, so everything added from here on is the range n to Count - 1 and
  // goes into one undo record.
  const int n = buf->Count();
  const double mm = 1 / c.Drafting.MstbTek;
  if (C.OkrOsi->GetDown()) {
    const double e = o.RO + 2 * mm;
    const Pnt z = o.pl1;
    AddLin(*buf, {colour, 4, {{z.xp - e, z.yp}, {z.xp + e, z.yp}}, -1, 0, 0});
    AddLin(*buf, {colour, 4, {{z.xp, z.yp - e}, {z.xp, z.yp + e}}, -1, 0, 0});
  }
  double r = o.RO;
  // The arc lies mm inside the circle for 1; for 2 it takes the given radius and the circle
  // shrinks instead. With r = 20 and mm = 2 that is arc 18 and circle 20, or arc 20 and circle 18.
  // The test r > mm keeps the smaller radius positive.
  if ((C.RezbaOkr == 1 || C.RezbaOkr == 2) && r > mm) {
    const double arcR = C.RezbaOkr == 1 ? r - mm : r;
    if (C.RezbaOkr == 2)
      r -= mm;
    DUGA d;
    d.ORN = true;
    d.pl3 = o.pl1;
    // From 75 to 345 degrees with ORN set, the arc covers 270 degrees and leaves a quarter open.
    d.pl1 = PolarPnt(o.pl1, 75 * Deg, arcR);
    d.pl2 = PolarPnt(o.pl1, 345 * Deg, arcR);
    AddDug(*buf, {c.Drafting.LineColors[2], 2, 0, 0, -1, d});
  }
  AddOkr(*buf, {colour, lineType, {o.pl1, r}, width});
  if (undo) {
    if (buf->Count() > n)
      undo->SetAdres(n, buf->Count() - 1, buf);
    undo->es = false;
  }
  C.CmdFinish = true;
}
