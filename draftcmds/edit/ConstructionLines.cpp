/*
 * Builds long auxiliary lines on layer 0 in five ways: through a point at an angle, at an angle to
 * a segment, normal to a line, circle or arc, as bisectors of two lines, and parallel to a
 * segment. The step procedure gathers points and picked elements over several clicks, keeping them
 * in KomPnt and the Dim primitives between calls. Whatever the way, the result is two points that
 * give a position and a direction. Preview and AddConstruction both stretch these through
 * ExtendConstructionLine, so the drawn line matches the stored one.
 */
#include "draftcmds/edit/ConstructionLines.h"
#include "draftcmds/edit/EditSupport.h"

#include "draft2d/base/DraftElemList.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/view/ViewDraw.h"
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/engine/Engine.h"
#include "services/Localization.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double Deg = EditDeg;
constexpr double Reach = 1000000;

// The second point gives just the direction, one unit away; the length does not matter because the
// line is stretched before use.
LIN Through(const Pnt& P, double A)
{
  return {P, PolarPnt(P, A, 1)};
}

void Preview(const LIN& L)
{
  LIN l = L;
  if (ExtendConstructionLine(l))
    DrawRubberLine(l.pl1, l.pl2);
}

// Asks the current view to fill the layer table when layer 0 is not there yet. The result can
// still be null, for instance without a view, so the caller has to check it.
TOblBufer* ConstructionLayer(T2DEditor& Ed)
{
  TDraftModel& m = Ed.Model;
  if (!m.OblSloi[0] && m.WidTek)
    m.WidTek->FillOblSloi();
  return m.OblSloi[0];
}

// Adds the construction line through L, with its own undo step.
void AddConstruction(T2DEditor& Ed, const LIN& L)
{
  LIN l = L;
  TOblBufer* layer = ConstructionLayer(Ed);
  if (!layer || !ExtendConstructionLine(l))
    return;
  if (!AddLin(*layer, {Ed.Context.Drafting.LineColors[0], 0, l, -1, 0, 0}))
    return;
  if (TOtkat* undo = TekOtkat()) {
    // A group of its own: the number of the last group would join it to that.
    ++undo->CountOtkat;
    // AddLin put the line last in the layer, so its index is Count - 1.
    undo->Add(layer->Count() - 1, layer->Count() - 1, layer);
    undo->AddCount();
  }
}

bool PickLine(T2DEditor& Ed, const Pnt& At, Primitiv& Prm)
{
  // Cleared first, so that a search that finds nothing, or no view at all, leaves no earlier pick
  // behind.
  Prm = Primitiv{};
  if (!Ed.Model.WidTek)
    return false;
  Ed.Model.WidTek->FindPrm(MakeElemTypes({ElemLine}), At, Prm, false);
  return Prm.npr == ElemLine;
}

// The segment under the point, highlighted; the step's error when there is none.
bool PickSegment(TcmStrVspomPostr& C, const Pnt& At, Primitiv& Prm)
{
  if (!PickLine(C.Engine().Editor2D(), At, Prm)) {
    C.Error(TranslateText("Укажите отрезок"));
    return false;
  }
  ZaswetPrimitiv(Prm, false, true);
  return true;
}

// The angle shown for a direction relative to a base: 0 to 180 degrees.
double RelativeDegrees(double A, double Base)
{
  // Half a turn does not change the direction of a line, so 180 may be added or taken off. A at 20
  // and Base at 50 give -30, shown as 150; A at 250 gives 200, shown as 20. One correction is
  // enough because the caller folds Base to at most half a turn.
  double d = (A - Base) / Deg;
  if (d < 0)
    d += 180;
  if (d > 180)
    d -= 180;
  return d;
}

// The normal to the picked element through P: for a line through the foot of the
// perpendicular, for a circle or arc through the point of the circle towards P. The
// circle's centre is in Prm.pl and its radius in Prm.max.
LIN NormalThrough(const Primitiv& Prm, const Pnt& P)
{
  if (Prm.npr == ElemLine) {
    LIN foot;
    double dist = 0;
    PerpendicularToLin(Prm.L, P, foot, dist);
    // A point on the line coincides with its foot and the two give no direction, so the segment's
    // own direction is turned by 90 degrees instead.
    if (PntEqual(P, foot.pl2))
      return Through(P, PntAngle(Prm.L.pl1, Prm.L.pl2) + std::numbers::pi / 2);
    return {P, foot.pl2};
  }
  const double a = PntAngle(Prm.pl, P);
  const Pnt q = PolarPnt(Prm.pl, a, Prm.max);
  // For a point on the circle the second point is taken 10 further in on the same ray: at radius
  // 50 it lies 40 from the centre. With a radius under 10 it passes the centre but stays on the
  // same line.
  return PntEqual(P, q) ? LIN{P, PolarPnt(Prm.pl, a, Prm.max - 10)} : LIN{P, q};
}

bool PickCurve(TcmStrVspomPostr& C, const Pnt& At, Primitiv& Prm)
{
  T2DEditor& ed = C.Engine().Editor2D();
  Prm = Primitiv{};
  if (ed.Model.WidTek)
    ed.Model.WidTek->FindPrm(MakeElemTypes({ElemLine, ElemCircle, ElemArc}), At, Prm, false);
  if (Prm.npr != ElemLine && Prm.npr != ElemCircle && Prm.npr != ElemArc) {
    C.Error(TranslateText("Укажите элемент"));
    return false;
  }
  ZaswetPrimitiv(Prm, false, true);
  // Circle and arc are brought to one form, centre in pl and radius in max, which NormalThrough
  // relies on. A line needs neither.
  if (Prm.npr == ElemCircle) {
    Prm.max = Prm.O.RO;
    Prm.pl = Prm.O.pl1;
  } else if (Prm.npr == ElemArc) {
    Prm.max = PntDistance(Prm.D.pl3, Prm.D.pl1);
    Prm.pl = Prm.D.pl3;
  }
  return true;
}

// The two bisectors of the lines of First and Second, or the middle parallel of two
// parallels; false when the lines coincide.
bool AddBisectors(T2DEditor& Ed, const LIN& First, const LIN& Second)
{
  uint8_t code = 1;
  Pnt x;
  IntersectLinLines(First, Second, code, x);
  if (code == 1) {
    // Points at the same distance from the crossing form an isosceles triangle, so the middle of
    // its base lies on the bisector. Lines at 0 and 90 degrees crossing at the origin give (10, 0)
    // and (0, 10), middle (5, 5): one bisector at 45 degrees, the other a quarter turn on.
    const Pnt a = PolarPnt(x, PntAngle(First.pl1, First.pl2), 10);
    const Pnt b = PolarPnt(x, PntAngle(Second.pl1, Second.pl2), 10);
    const Pnt m = MiddlePnt(a, b);
    AddConstruction(Ed, {x, m});
    AddConstruction(Ed, Through(x, PntAngle(x, m) + std::numbers::pi / 2));
    return true;
  }
  if (code == 5) {
    // The middle of the two segment middles lies halfway between the parallels, and First supplies
    // the direction. Segments on y = 0 and y = 10 give a line on y = 5.
    const Pnt c = MiddlePnt(LinMiddle(First), LinMiddle(Second));
    AddConstruction(Ed, {c, Pnt{c.xp + First.pl1.xp - First.pl2.xp, c.yp + First.pl1.yp - First.pl2.yp}});
    return true;
  }
  return false;
}

} // namespace

bool ExtendConstructionLine(LIN& L)
{
  if (PntEqual(L.pl1, L.pl2))
    return false;
  // The angle is taken before the ends are overwritten. The new pl2 lies Reach ahead of the old
  // pl1, and going back twice Reach from there puts pl1 the same distance behind it. From (0, 0)
  // towards (1, 0) the ends become 1000000 and -1000000 on x, before clipping to the square.
  const double a = PntAngle(L.pl1, L.pl2);
  L.pl2 = PolarPnt(L.pl1, a, Reach);
  L.pl1 = PolarPnt(L.pl2, a + std::numbers::pi, 2 * Reach);
  return ClipLine({-Reach, -Reach}, {Reach, Reach}, L.pl1, L.pl2);
}

void StrVspomPostrDrawProc(TcmStrVspomPostr& C, bool Log)
{
  TCommandEngine& E = C.Engine();
  T2DEditor& ed = E.Editor2D();
  TEditorContext& c = ed.Context;
  std::array<Pnt, 11>& P = c.KomPnt;
  Primitiv& tek = c.Dim.PrimitivTek;
  const int step = E.CommandStep();
  const bool entered = Log && c.StepClick;
  switch (C.SubCommand()) {
  case 1: {
    if (step == 1) {
      if (entered) {
        P[1] = P[2] = c.CursorPnt;
        DrawPntMarker(P[1]);
        C.Angle->SetEnabled(true);
        Preview(Through(P[1], 0));
      }
      return;
    }
    // Until the cursor leaves the first point there is no direction, and a horizontal line stands
    // in.
    auto line = [&] {
      return PntEqual(P[1], P[2]) ? Through(P[1], 0) : LIN{P[1], P[2]};
    };
    Preview(line());
    if (!Log) {
      if (C.CmdFinish)
        DrawPntMarker(P[1]);
      return;
    }
    P[2] = c.CursorPnt;
    if (!entered) {
      if (!FieldTyped(C.Angle))
        C.Angle->SetValue(PntAngle(line().pl1, line().pl2) / Deg);
      Preview(line());
      return;
    }
    DrawPntMarker(P[1]);
    // A typed angle is measured from the x axis and replaces the direction to the cursor.
    AddConstruction(ed, FieldTyped(C.Angle) ? Through(P[1], C.Angle->GetValue() * Deg) : line());
    C.Angle->SetEnabled(false);
    C.CmdFinish = true;
    return;
  }
  case 2: {
    if (step == 1) {
      if (entered) {
        P[1] = c.CursorPnt;
        if (!PickSegment(C, P[1], tek))
          return;
        double base = PntAngle(tek.L.pl1, tek.L.pl2);
        // A segment drawn either way gets a base direction of at most half a turn, the range
        // RelativeDegrees counts on.
        if (base > std::numbers::pi)
          base -= std::numbers::pi;
        tek.MIN = base;
      }
      return;
    }
    auto line = [&] {
      return PntEqual(tek.pl, P[1]) ? Through(tek.pl, tek.MIN) : LIN{tek.pl, P[1]};
    };
    if (step == 2) {
      if (entered) {
        tek.pl = P[1] = c.CursorPnt;
        C.Angle->SetEnabled(true);
        Preview(line());
      }
      return;
    }
    Preview(line());
    if (!Log) {
      if (C.CmdFinish)
        ZaswetPrimitiv(tek, false, false);
      return;
    }
    P[1] = c.CursorPnt;
    if (!entered) {
      if (!FieldTyped(C.Angle))
        C.Angle->SetValue(RelativeDegrees(PntAngle(line().pl1, line().pl2), tek.MIN));
      Preview(line());
      return;
    }
    ZaswetPrimitiv(tek, false, false);
    const double a = C.Angle->GetValue();
    AddConstruction(ed, Through(tek.pl, tek.MIN + a * Deg));
    // A typed angle gives a line to both sides of the base: base 20 and angle 30 make lines at 50
    // and -10 degrees. At multiples of 90 the two would coincide, so the second is left out.
    // Without a typed angle the cursor has already chosen the side.
    const double m = std::fmod(std::fabs(a), 360);
    const bool axis = ValuesEqual(m, 0) || ValuesEqual(m, 90) || ValuesEqual(m, 180) || ValuesEqual(m, 270);
    if (!axis && FieldTyped(C.Angle))
      AddConstruction(ed, Through(tek.pl, tek.MIN - a * Deg));
    C.CmdFinish = true;
    return;
  }
  case 3: {
    if (step == 1) {
      if (entered) {
        P[1] = c.CursorPnt;
        if (!PickCurve(C, P[1], tek))
          return;
        Preview(NormalThrough(tek, P[1]));
      }
      return;
    }
    Preview(NormalThrough(tek, P[1]));
    if (!Log) {
      if (C.CmdFinish)
        ZaswetPrimitiv(tek, false, false);
      return;
    }
    P[1] = c.CursorPnt;
    if (!entered) {
      Preview(NormalThrough(tek, P[1]));
      return;
    }
    ZaswetPrimitiv(tek, false, false);
    AddConstruction(ed, NormalThrough(tek, P[1]));
    C.CmdFinish = true;
    return;
  }
  case 4: {
    Primitiv& first = c.Dim.PrimitivExt1;
    Primitiv& second = c.Dim.PrimitivExt2;
    if (step == 1) {
      if (entered) {
        P[1] = c.CursorPnt;
        PickSegment(C, P[1], first);
      }
      return;
    }
    // The first segment stays highlighted while the second is awaited; the highlight goes when the
    // command finishes.
    if (!Log) {
      if (C.CmdFinish)
        ZaswetPrimitiv(first, false, false);
      return;
    }
    if (!entered)
      return;
    P[2] = c.CursorPnt;
    if (!PickLine(ed, P[2], second)) {
      C.Error(TranslateText("Укажите отрезок"));
      return;
    }
    if (!AddBisectors(ed, first.L, second.L)) {
      // Coinciding lines have no bisector: the step waits for another second line.
      C.Error(TranslateText("Tребуемое построение выполнить невозможно."));
      return;
    }
    ZaswetPrimitiv(first, false, false);
    C.CmdFinish = true;
    return;
  }
  case 5: {
    if (step == 1) {
      if (entered) {
        P[1] = c.CursorPnt;
        if (!PickSegment(C, P[1], tek))
          return;
        tek.max = PntAngle(tek.L.pl1, tek.L.pl2);
        C.Length->SetEnabled(true);
        Preview(Through(P[1], tek.max));
      }
      return;
    }
    Preview(Through(P[1], tek.max));
    if (!Log) {
      if (C.CmdFinish)
        ZaswetPrimitiv(tek, false, false);
      return;
    }
    P[1] = c.CursorPnt;
    LIN foot;
    double dist = 0;
    PerpendicularToLin(tek.L, P[1], foot, dist);
    if (!entered) {
      if (!FieldTyped(C.Length))
        C.Length->SetValue(PntDistance(P[1], foot.pl2));
      Preview(Through(P[1], tek.max));
      return;
    }
    ZaswetPrimitiv(tek, false, false);
    if (FieldTyped(C.Length)) {
      const double d = C.Length->GetValue();
      // A typed distance needs a side. A point on the line gives none, so a parallel is drawn on
      // both; otherwise the line goes from the foot towards the point. For a segment on y = 0, a
      // click at (3, 8) and length 5, the foot is (3, 0) and the line runs through (3, 5).
      if (PntOnLin(P[1], tek.L)) {
        AddConstruction(ed, Through(OffsetPntFromLin(tek.L, tek.pl, -d), tek.max));
        AddConstruction(ed, Through(OffsetPntFromLin(tek.L, tek.pl, d), tek.max));
      } else {
        AddConstruction(ed, Through(PolarPnt(foot.pl2, PntAngle(foot.pl2, P[1]), d), tek.max));
      }
    } else {
      AddConstruction(ed, Through(P[1], tek.max));
    }
    C.CmdFinish = true;
    return;
  }
  default:
    return;
  }
}
