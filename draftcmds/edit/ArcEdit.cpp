/*
 * Reshapes the picked arc by its grips or typed values, then replaces it in its buffer. KomPnt
 * holds the centre in 1, the ends in 2 and 3 and the middle in 4, while PrmMas 1 keeps the arc as
 * picked, from which a new shape is worked out. Submode and grip decide how the points move. A
 * pass with Log false redraws the preview, a pass without a click follows the cursor, and a click
 * commits with an undo record.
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
#include <cmath>
#include <numbers>

namespace {

constexpr double Deg = EditDeg;

// P on the circle of Centre and R, along its ray.
Pnt OnCircle(const Pnt& Centre, const Pnt& P, double R)
{
  return PolarPnt(Centre, PntAngle(Centre, P), R);
}

} // namespace

void EditDugDrawProc(TcmEditDug& C, bool Log)
{
  TCommandEngine& E = C.Engine();
  T2DEditor& ed = E.Editor2D();
  TEditorContext& c = ed.Context;
  if (E.CommandStep() != 1)
    return;
  std::array<Pnt, 11>& P = c.KomPnt;
  Primitiv& tek = c.PrmMas[1];
  const DUGA old = tek.D;
  if (C.CmdFirstRun)
    C.Grip = std::clamp(ed.Model.ShapeList2D->nom, 1, 4);
  const int grip = C.Grip;
  const int mode = C.SubCommand();
  const bool sm = C.EditDugSm->GetDown();

  // The direction ORN stays that of the picked arc, so the code below must keep P2 and P3 in the
  // order that fits it.
  auto arc = [&] {
    DUGA d;
    d.ORN = old.ORN;
    d.pl1 = P[2];
    d.pl2 = P[3];
    d.pl3 = P[1];
    return d;
  };
  auto preview = [&] {
    DrawDugTl(1, c.DrawSettings.SysColor, 100, arc(), 0, 0);
    DrawRubberLine(P[1], P[2]);
    DrawRubberLine(P[1], P[3]);
    DrawPntMarker(P[grip]);
    if (sm)
      C.Neighbours.Preview(P[2], P[3]);
  };

  if (C.CmdFirstRun) {
    // Modes 2 and 3 slide the ends on this radius; it is stored on the first pass and read on
    // later ones.
    tek.max = PntDistance(old.pl3, old.pl1);
    P[1] = old.pl3;
    P[2] = old.pl1;
    P[3] = old.pl2;
    P[4] = DugaMiddle(old);
    preview();
    P[8] = P[2];
    P[9] = P[3];
    C.Neighbours.Collect(ed, old.pl1, old.pl2, P[8], P[9], &old);
    C.CmdFirstRun = false;
  }
  // Repeats the last drawing from unchanged points, so it has to come before P is touched below.
  preview();
  if (!Log) {
    if (C.CmdFinish)
      ed.Model.ShapeList2D->Cleer();
    return;
  }
  const bool entered = c.StepClick;
  const std::array<Pnt, 11> last = P;
  const Pnt cur = c.CursorPnt;
  P[5] = cur;
  // Starting again from the picked arc keeps cursor moves from adding up from pass to pass.
  P[1] = old.pl3;
  P[2] = old.pl1;
  P[3] = old.pl2;
  P[4] = DugaMiddle(old);
  const double R = tek.max;
  if (mode == 0 && grip == 1) {
    const double dx = entered || FieldTyped(C.Dx) ? C.Dx->GetValue() : cur.xp - P[1].xp;
    const double dy = entered || FieldTyped(C.Dy) ? C.Dy->GetValue() : cur.yp - P[1].yp;
    for (int i = 1; i <= 3; ++i)
      MovePnt(P[size_t(i)], dx, dy);
    if (!entered) {
      C.Dx->SetValue(dx);
      C.Dy->SetValue(dy);
    }
  } else if (mode == 0) {
    P[size_t(grip)] = cur;
    DUGA d;
    if (!DugaBy3Pnt(P[2], P[4], P[3], d)) {
      // Ends and dragged point on one line make no arc: the last one stays shown
      // and an entered point is not taken.
      P = last;
      c.StepClick = false;
      preview();
      return;
    }
    // arc() reuses the old ORN, so when the three points give the other direction the ends change
    // places and the curve stays the same.
    if (d.ORN != old.ORN)
      std::swap(d.pl1, d.pl2);
    P[2] = d.pl1;
    P[3] = d.pl2;
    P[1] = d.pl3;
    if (entered && grip == 4 && FieldTyped(C.Radius)) {
      const double chord = PntDistance(P[2], P[3]);
      // The chord is kept and the centre moves along its perpendicular. Chord 6 and radius 5 put
      // it sqrt(25 - 9) = 4 from the chord's middle; a radius of 2 is raised to 3, which gives 0.
      // Of the two sides, the one nearer the dragged arc's centre wins.
      const double r = std::max(C.Radius->GetValue(), chord / 2);
      const Pnt mid = MiddlePnt(P[2], P[3]);
      const double h = std::sqrt(std::max(0.0, r * r - chord * chord / 4));
      const double n = PntAngle(P[2], P[3]) + std::numbers::pi / 2;
      const Pnt a = PolarPnt(mid, n, h), b = PolarPnt(mid, n, -h);
      P[4] = mid;
      P[1] = PntDistance(a, d.pl3) <= PntDistance(b, d.pl3) ? a : b;
    }
    if (!entered && grip == 4 && !FieldTyped(C.Radius))
      C.Radius->SetValue(PntDistance(P[1], P[2]));
  } else if (mode == 1) {
    const double r = entered && FieldTyped(C.Radius) ? C.Radius->GetValue() : PntDistance(P[1], cur);
    P[2] = OnCircle(P[1], P[2], r);
    P[3] = OnCircle(P[1], P[3], r);
    if (!entered)
      C.Radius->SetValue(PntDistance(P[1], P[2]));
  } else if (mode == 2) {
    if (!entered) {
      P[size_t(grip)] = OnCircle(P[1], cur, R);
    } else {
      // The sweep is laid off from the end that stays, its sign following ORN. With ORN set, P2 at
      // 30 degrees and an angle of 90, P3 lands at 120.
      const double a = C.Angle->GetValue() * Deg;
      if (grip == 3)
        P[3] = PolarPnt(P[1], PntAngle(P[1], P[2]) + (old.ORN ? a : -a), R);
      else
        P[2] = PolarPnt(P[1], PntAngle(P[1], P[3]) + (old.ORN ? -a : a), R);
    }
  } else if (mode == 3) {
    // Both ends stay symmetric about the old middle direction. With the middle at 90 degrees, an
    // angle of 60 gives ends at 60 and 120, and an end dragged to 50 sends the other to 130.
    const double m = PntAngle(P[1], DugaMiddle(old));
    if (entered) {
      const double h = C.Angle->GetValue() * Deg / 2;
      P[old.ORN ? 3 : 2] = PolarPnt(P[1], m + h, R);
      P[old.ORN ? 2 : 3] = PolarPnt(P[1], m - h, R);
    } else {
      const int other = grip == 2 ? 3 : 2;
      const Pnt moved = OnCircle(P[1], cur, R);
      P[size_t(grip)] = moved;
      P[size_t(other)] = PolarPnt(P[1], 2 * m - PntAngle(P[1], moved), R);
    }
  }
  if ((mode == 2 || mode == 3) && !entered && !FieldTyped(C.Angle))
    C.Angle->SetValue(DugaSweepAngle(arc()) / Deg);
  if (!entered) {
    preview();
    return;
  }
  TOblBufer* buf = dynamic_cast<TOblBufer*>(tek.OblAdres);
  if (!buf || tek.adres < 0 || tek.adres >= buf->Count())
    return;
  const TElement& was = *buf->Items(tek.adres);
  // Copied out because was refers to the element that Delete removes below.
  const TPColor colour = was.ColorEl;
  const int lineType = was.tipl;
  const double width = was.tolst;
  const uint16_t ns = was.tipns, ks = was.tipks;
  ed.Model.ShapeList2D->Cleer();
  TOtkat* undo = TekOtkat();
  if (undo && sm)
    ++undo->CountOtkat;
  if (undo)
    undo->Open();
  const int index = tek.adres;
  buf->Delete(index);
  const DUGA d = arc();
  // Ends that meet make a full circle, which is appended and recorded at the last index. An arc
  // goes back to the index it came from and keeps its place in the buffer.
  if (PntEqual(P[2], P[3])) {
    if (AddOkr(*buf, {colour, lineType, {P[1], PntDistance(P[1], P[2])}, width}) && undo)
      undo->SetAdres(buf->Count() - 1, buf->Count() - 1, buf);
  } else if (InsertDug(*buf, index, {colour, lineType, ns, ks, width, d}) && undo) {
    undo->SetAdres(index, index, buf);
  }
  if (undo && sm)
    undo->AddCount();
  if (undo)
    undo->es = false;
  if (sm) {
    tek.D = d;
    C.Neighbours.Commit(ed, P[2], P[3]);
  }
  C.CmdFinish = true;
}
