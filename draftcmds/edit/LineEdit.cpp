/*
 * Drags one end of a line and replaces the line in its buffer when a point is entered. A call
 * first takes off the rubber image of the last one, works out P1 (the end held) and P2 (the end
 * dragged) for the current subcommand, and then either draws the image again or commits. The lines
 * and arcs touching the old ends are gathered on the first run and follow through C.Neighbours
 * while SmezhnElem is set.
 */
#include "draftcmds/edit/EditSupport.h"
#include "draftcmds/edit/GripEdit.h"

#include "draft2d/base/DraftElemList.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/ShapeList.h"
#include "draft2d/view/ViewDraw.h"
#include "draftcmds/edit/Neighbours.h"
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/engine/Engine.h"

#include <cmath>
#include <algorithm>
#include <numbers>

namespace {

constexpr double Deg = EditDeg;

} // namespace

void EditLineDrawProc(TcmEditLine& C, bool Log)
{
  TCommandEngine& E = C.Engine();
  T2DEditor& ed = E.Editor2D();
  TEditorContext& c = ed.Context;
  if (E.CommandStep() != 1)
    return;
  std::array<Pnt, 11>& P = c.KomPnt;
  Primitiv& tek = c.PrmMas[1];
  if (C.CmdFirstRun)
    C.Grip = std::clamp(ed.Model.ShapeList2D->nom, 1, 2);
  const bool startPicked = C.Grip == 1;
  const LIN old = tek.L;
  const Pnt fixed0 = startPicked ? old.pl2 : old.pl1;
  const int mode = C.SubCommand();

  // Drawing is by toggling, so the same call with unchanged P1 and P2 erases; they may change only
  // after that.
  auto preview = [&] {
    DrawRubberLine(P[1], P[2]);
    if (C.SmezhnElem)
      C.Neighbours.Preview(P[2], P[1]);
    DrawPntMarker(P[2]);
  };

  if (C.CmdFirstRun) {
    P[1] = fixed0;
    P[2] = startPicked ? old.pl1 : old.pl2;
    tek.pl = P[1];
    P[3] = P[1];
    P[4] = P[2];
    C.Neighbours.Collect(ed, old.pl1, old.pl2, P[4], P[3], nullptr);
      C.CmdFirstRun = false;
    // Drawn here because the common call below erases; without it that call would leave a stray
    // image.
    preview();
  }
  preview();
  if (!Log) {
    if (C.CmdFinish)
      ed.Model.ShapeList2D->Cleer();
    return;
  }
  const double len0 = PntDistance(old.pl1, old.pl2);
  const Pnt mid = LinMiddle(old);
  P[1] = fixed0;
  Pnt cur = c.CursorPnt;
  LIN foot;
  double d = 0;
  switch (mode) {
  case 2:
    PerpendicularToLin(old, cur, foot, d);
    P[2] = foot.pl2;
    // Mirrors the foot about the middle, so both ends move by the same amount: a line from 0 to 10
    // with the foot at 12 gets its other end at -2, length 14.
    P[1] = PolarPnt(P[2], PntAngle(P[2], mid), 2 * PntDistance(P[2], mid));
    break;
  case 3:
    if (c.Drafting.OrthoOn && !ed.AutoBindingEnabled)
      OrthoSnapPnt(P[1], cur);
    P[2] = PolarPnt(P[1], PntAngle(P[1], cur), len0);
    break;
  case 4:
    if (c.Drafting.OrthoOn && !ed.AutoBindingEnabled)
      OrthoSnapPnt(P[1], cur);
    P[2] = cur;
    break;
  default:
    PerpendicularToLin(old, cur, foot, d);
    P[2] = foot.pl2;
    break;
  }
  if (!c.StepClick) {
    if (mode <= 2) {
      if (!FieldTyped(C.Length))
        C.Length->SetValue(PntDistance(P[1], P[2]));
      P[2] = PolarPnt(P[1], PntAngle(P[1], P[2]), C.Length->GetValue());
    } else if (mode == 3) {
      if (!FieldTyped(C.Angle))
        C.Angle->SetValue(PntAngle(P[1], P[2]) / Deg);
      P[2] = PolarPnt(P[1], C.Angle->GetValue() * Deg, PntDistance(P[1], P[2]));
    } else {
      if (!FieldTyped(C.Length))
        C.Length->SetValue(PntDistance(P[1], P[2]));
      if (!FieldTyped(C.Angle))
        C.Angle->SetValue(PntAngle(P[1], P[2]) / Deg);
      P[2] = PolarPnt(P[1], C.Angle->GetValue() * Deg, C.Length->GetValue());
    }
    preview();
    return;
  }
  // The entered point: the typed values win over the mouse.
  const double a = (mode >= 3 && FieldTyped(C.Angle)) ? C.Angle->GetValue() * Deg : PntAngle(P[1], P[2]);
  // Turning (mode 3) keeps the old length whatever the length field holds.
  double L = mode == 3 ? len0 : (FieldTyped(C.Length) ? C.Length->GetValue() : PntDistance(P[1], P[2]));
  // Rebuilds the line evenly about its old middle from the final length: middle 5 and length 14
  // give 12 and -2.
  if (mode == 2) {
    P[1] = mid;
    P[2] = PolarPnt(P[1], a, L / 2);
    P[1] = PolarPnt(P[2], PntAngle(P[2], mid), L);
  } else {
    P[2] = PolarPnt(P[1], a, L);
  }
  TOblBufer* buf = HitBuffer(tek);
  if (!buf || tek.adres < 0 || tek.adres >= buf->Count())
    return;
  ed.Model.ShapeList2D->Cleer();
  TOtkat* undo = TekOtkat();
  if (undo && C.SmezhnElem)
    ++undo->CountOtkat;
  if (undo)
    undo->Open();
  // Each style stays at its geometric end: a start picked makes P2 the old start.
  const int index = tek.adres;
  // This refers to the element in the buffer, so its values are copied into s before Delete
  // removes it.
  const TElement& was = *buf->Items(index);
  TLinSpec s;
  s.Color = was.ColorEl;
  s.LineType = was.tipl;
  s.Thickness = was.tolst;
  s.Seg = {P[1], P[2]};
  s.StartStyle = startPicked ? was.tipks : was.tipns;
  s.EndStyle = startPicked ? was.tipns : was.tipks;
  buf->Delete(index);
  if (InsertLin(*buf, index, s) && undo)
    undo->SetAdres(index, index, buf);
  if (undo && C.SmezhnElem)
    undo->AddCount();
  if (undo)
    undo->es = false;
  if (C.SmezhnElem) {
    tek.L = s.Seg;
    // Both ends are passed because mode 2 moves the held end as well.
    C.Neighbours.Commit(ed, P[2], P[1]);
  }
  C.CmdFinish = true;
}
