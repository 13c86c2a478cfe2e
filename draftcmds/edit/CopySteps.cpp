/*
 * Copies, mirrors, rotates and shifts the current selection. The procedures keep their points in
 * KomPnt between calls, and most of them use point 3 as the base that AffinSelected carries to a
 * target. The same call shows the image when its third argument is false and makes the elements
 * when it is true. The old image is repeated before the points change and a new one follows, so
 * the order of these calls matters. NextGroup comes before the elements are made, which separates
 * them from the previous undo step.
 */
#include "draftcmds/edit/CopySteps.h"

#include "draft2d/base/DraftElemList.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/editor/Selection.h"
#include "draft2d/editor/SnapPoints.h"
#include "draft2d/editor/View2D.h"
#include "draft2d/elements/EditHelpers.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/view/ViewDraw.h"
#include "draftcmds/edit/EditSupport.h"
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/engine/Engine.h"
#include "services/Localization.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Deg = std::numbers::pi / 180;

// Automatic binding takes precedence: a point it may have placed is not pulled onto an axis.
void Snap(TEditorContext& c, const T2DEditor& ed, const Pnt& Base, Pnt& P)
{
  if (c.Drafting.OrthoOn && !ed.AutoBindingEnabled)
    OrthoSnapPnt(Base, P);
}

void NextGroup()
{
  if (TOtkat* undo = TekOtkat())
    ++undo->CountOtkat;
}

} // namespace

void BasePointPickProc(TCommandEngine& E, bool Log)
{
  TEditorContext& c = E.Editor2D().Context;
  if (!Log || !c.StepClick)
    return;
  // Point 3 is the base the copy and shift procedures read, so the pick has to be done before they
  // place anything.
  c.KomPnt[3] = c.CursorPnt;
  E.ClearPickMode();
}

void OperCopyOnLineDrawProc(TcmOperCopyOnLine& C, bool Log)
{
  TCommandEngine& E = C.Engine();
  T2DEditor& ed = E.Editor2D();
  TEditorContext& c = ed.Context;
  std::array<Pnt, 11>& P = c.KomPnt;
  if (E.CommandStep() == 1) {
    if (Log && c.StepClick) {
      P[1] = c.CursorPnt;
      P[2] = P[1];
      DrawPntMarker(P[1]);
    }
    return;
  }
  DrawRubberArrow(P[1], P[2]);
  if (!Log) {
    if (C.CmdFinish || C.CmdCancel)
      DrawPntMarker(P[1]);
    return;
  }
  P[2] = c.CursorPnt;
  Snap(c, ed, P[1], P[2]);
  if (!c.StepClick) {
    DrawRubberArrow(P[1], P[2]);
    return;
  }
  // The count as the field took it; a value beyond the limit never gets here.
  const int count = std::clamp(static_cast<int>(std::fabs(C.Count->GetValue())), 1, MaxCopyCount);
  const double step = C.Step->GetValue();
  // The angle is read before P2 is reused as the running target.
  const double a = PntAngle(P[1], P[2]);
  P[2] = P[1];
  NextGroup();
  // The first copy goes to P1 itself. A count of 3 and a step of 10 place copies at 0, 10 and 20
  // along the direction. The distance is measured from P1 each time, so rounding does not build
  // up.
  for (int i = 0; i < count; ++i) {
    AffinSelected(P[2], P[3], true, 1, 0);
    P[2] = PolarPnt(P[1], a, step * (i + 1));
  }
  DrawPntMarker(P[1]);
  C.CmdFinish = true;
}

namespace {

// Every copy of the grid with its origin at O: rows along y, copies along x.
template <class F>
void EachGridPlace(const TParamOtw& G, const Pnt& O, F Place)
{
  // The row start moves by dx2 while x is counted from it. With kolx 3, koly 2, dx1 10 and dx2 5
  // the places are (0, 0), (10, 0), (20, 0) and then the same three at y = 5. A zero count places
  // nothing.
  Pnt row = O;
  for (int y = 0; y < G.koly; ++y) {
    for (int x = 0; x < G.kolx; ++x)
      Place(Pnt{row.xp + G.dx1 * x, row.yp});
    row.yp += G.dx2;
  }
}

void GridPreview(const TParamOtw& G, const Pnt& O, const Pnt& Base)
{
  // The angle turns the copies, not the grid: the places stay lined up with the axes.
  EachGridPlace(G, O, [&](const Pnt& At) { AffinSelected(At, Base, false, 1, G.fi * Deg); });
}

} // namespace

void OperCopyOnGridDrawProc(TcmOperCopyOnGrid& C, bool Log)
{
  TCommandEngine& E = C.Engine();
  T2DEditor& ed = E.Editor2D();
  TEditorContext& c = ed.Context;
  std::array<Pnt, 11>& P = c.KomPnt;
  if (C.CmdFirstRun) {
    // The flag keeps the dialog from opening again if this pass is entered anew while it is on the
    // screen or after it.
    if (!C.FormShow) {
      C.FormShow = true;
      // Cancel keeps the parameters in force: the result is not consulted.
      if (E.CopyOnGridDialog)
        E.CopyOnGridDialog(C.ParOtw);
    }
    C.CmdFirstRun = false;
    P[1] = P[3];
    P[2] = P[1];
    GridPreview(C.ParOtw, P[1], P[3]);
  }
  GridPreview(C.ParOtw, P[1], P[3]);
  if (!Log)
    return;
  P[1] = c.CursorPnt;
  Snap(c, ed, P[3], P[1]);
  P[2] = P[1];
  if (c.StepClick) {
    // Inside the click branch, so that each grid placed gets an undo group of its own.
    NextGroup();
    EachGridPlace(C.ParOtw, P[1], [&](const Pnt& At) { AffinSelected(At, P[3], true, 1, C.ParOtw.fi * Deg); });
    // The step stays: every entered point places another grid.
    c.StepClick = false;
  }
  GridPreview(C.ParOtw, P[1], P[3]);
}

namespace {

int PanelBlocks(const TOblBufer& Selection)
{
  const TCountElems n = Selection.CountElems();
  return n[ElemPanel - 1];
}

void MirrorSelection(const LIN& Axis)
{
  TDraftModel& m = Model();
  TOtkat* undo = TekOtkat();
  NextGroup();
  for (int i = 0; i < m.OblSelect.Count(); ++i) {
    TElement* e = m.OblSelect.Items(i);
    TOblBufer* b = e->AdresObl;
    // Selected elements may live in different buffers, so the growth is measured on the element's
    // own one. If it held 12 and the mirror adds 2, the range 12 to 13 is recorded. A null buffer
    // gets no record.
    const int n = b ? b->Count() : 0;
    e->Summet(true, Axis, true);
    if (b && undo && b->Count() > n) {
      undo->Add(n, b->Count() - 1, b);
      undo->AddCount();
    }
  }
}

} // namespace

void OperSimmetrDrawProc(TcmOperSimmetr& C, bool Log)
{
  TCommandEngine& E = C.Engine();
  T2DEditor& ed = E.Editor2D();
  TEditorContext& c = ed.Context;
  std::array<Pnt, 11>& P = c.KomPnt;
  const int panels = PanelBlocks(ed.Model.OblSelect);
  if (C.CmdFirstRun) {
    // Panel blocks mirrored together snap their axis horizontal or vertical.
    C.OrthoZoneSaved = c.Drafting.OrthoZone;
    C.OrthoZoneTaken = true;
    if (panels > 1)
      c.Drafting.OrthoZone = 45;
    C.CmdFirstRun = false;
  }
  const bool entered = Log && c.StepClick;
  if (C.SubCommand() == 1) {
    if (!entered)
      return;
    Primitiv& tek = c.Dim.PrimitivTek;
    tek = Primitiv{};
    if (ed.Model.WidTek)
      ed.Model.WidTek->FindPrm(MakeElemTypes({ElemLine}), c.CursorPnt, tek, false);
    if (tek.npr != ElemLine)
      return;
    const LIN axis = tek.L;
    // Panels mirrored together keep their faces only about a horizontal or vertical axis.
    if (panels >= 2 && !ValuesEqual(axis.pl1.xp, axis.pl2.xp) && !ValuesEqual(axis.pl1.yp, axis.pl2.yp)) {
      C.Error(TranslateText("Отрезок должен быть ортогональным"));
      return;
    }
    MirrorSelection(axis);
    C.CmdFinish = true;
    return;
  }
  if (E.CommandStep() == 1) {
    if (entered) {
      P[1] = P[2] = c.CursorPnt;
      DrawPntMarker(P[1]);
    }
    return;
  }
  DrawRubberLine(P[1], P[2]);
  if (!Log) {
    DrawPntMarker(P[1]);
    return;
  }
  P[2] = c.CursorPnt;
  // Several panels force the snap even with ortho off or automatic binding on.
  if ((c.Drafting.OrthoOn && !ed.AutoBindingEnabled) || panels > 1)
    OrthoSnapPnt(P[1], P[2]);
  if (!entered) {
    DrawRubberLine(P[1], P[2]);
    return;
  }
  DrawPntMarker(P[1]);
  // Equal points define no axis, so nothing is mirrored and the command does not finish.
  if (PntEqual(P[1], P[2]))
    return;
  MirrorSelection({P[1], P[2]});
  C.CmdFinish = true;
}

namespace {

// Commits the transform of the selection; what it makes is highlighted and becomes the
// selection. Panel and fastener numbers stay as they are through the transform.
void CommitAndReselect(T2DEditor& Ed, const Pnt& Target, const Pnt& Base, double Fi)
{
  TEditorContext& c = Ed.Context;
  TOtkat* undo = TekOtkat();
  // The previous value is put back after the transform, so the flag does not stay set for later
  // commands.
  const bool keep = c.KeepNomerPanel;
  c.KeepNomerPanel = true;
  // The undo count before the transform marks where its records start; those from there to the end
  // are the new elements to highlight. This has to happen before CollectSelect gathers the new
  // selection.
  const int before = undo ? undo->Count() : 0;
  AffinSelected(Target, Base, true, 1, Fi);
  if (undo)
    undo->ZaswetEl(before, undo->Count() - 1);
  c.KeepNomerPanel = keep;
  ClearSelect();
  CollectSelect(Ed);
}

} // namespace

void OperPovorotTochkaDrawProc(TcmOperPovorotTochka& C, bool Log)
{
  TCommandEngine& E = C.Engine();
  T2DEditor& ed = E.Editor2D();
  TEditorContext& c = ed.Context;
  std::array<Pnt, 11>& P = c.KomPnt;
  const bool entered = Log && c.StepClick;
  switch (E.CommandStep()) {
  case 1:
    if (entered) {
      P[1] = P[3] = c.CursorPnt;
      DrawPntMarker(P[1]);
    }
    return;
  case 2:
    DrawRubberLine(P[1], P[3]);
    if (!Log) {
      DrawPntMarker(P[1]);
      return;
    }
    P[3] = c.CursorPnt;
    Snap(c, ed, P[1], P[3]);
    if (entered) {
      // Target and base start out equal with no rotation, which is the image the next pass repeats
      // before it moves anything.
      P[2] = P[3];
      DrawPntMarker(P[3]);
      AffinSelected(P[3], P[3], false, 1, 0);
      C.Fi = 0;
      C.Angle->SetEnabled(true);
    }
    DrawRubberLine(P[1], P[3]);
    return;
  default:
    break;
  }
  AffinSelected(P[2], P[3], false, 1, C.Fi);
  DrawRubberLine(P[1], P[2]);
  if (!Log) {
    DrawPntMarker(P[3]);
    DrawPntMarker(P[1]);
    return;
  }
  P[2] = c.CursorPnt;
  Snap(c, ed, P[1], P[2]);
  const double radius = PntDistance(P[1], P[3]);
  if (!entered) {
    // The target is put on the circle through P3 about P1, so the image turns without changing its
    // distance to the centre.
    P[2] = PolarPnt(P[1], PntAngle(P[1], P[2]), radius);
    const double a2 = PntAngle(P[1], P[2]), a3 = PntAngle(P[1], P[3]);
    C.Fi = a2 - a3;
    // The field shows the turn as a positive angle. From 350 to 10 degrees Fi is -340 and the
    // field shows 20; from 50 to 20 it is -30 and shows 330, which is the same rotation.
    if (!FieldTyped(C.Angle))
      C.Angle->SetValue((a2 >= a3 ? C.Fi : 2 * std::numbers::pi - std::fabs(C.Fi)) / Deg);
    AffinSelected(P[2], P[3], false, 1, C.Fi);
    DrawRubberLine(P[1], P[2]);
    return;
  }
  C.Fi = C.Angle->GetValue() * Deg;
  TOtkat* undo = TekOtkat();
  DrawPntMarker(P[3]);
  DrawPntMarker(P[1]);
  // With the button down the originals are deleted before the rotated elements are made; otherwise
  // they stay and just lose their highlight.
  if (C.PovorotMove->GetDown()) {
    if (undo)
      undo->Open();
    NextGroup();
    if (ed.Model.WidTek)
      DeleteSelectedInViewKeepBlocks(*ed.Model.WidTek);
    if (undo) {
      undo->AddCount();
      undo->es = false;
    }
  } else {
    NextGroup();
    UnZaswetView(ed);
  }
  // Target and base are both the centre, so the commit is a pure rotation by the angle in the
  // field.
  CommitAndReselect(ed, P[1], P[1], C.Fi);
  // The point reached becomes the reference for the next turn, and going back to step 2 lets the
  // new selection be turned again about the same centre.
  P[3] = P[2];
  DrawPntMarker(P[1]);
  DrawPntMarker(P[3]);
  C.Fi = 0;
  C.Angle->SetValue(0);
  C.Angle->SetFixed(false);
  C.SetCountSpl(C.CountSpl() + 1);
  E.SetCommandStep(2);
  c.StepClick = true;
  RepaintChild2D(ed);
}

namespace {

// The target and rotation of the copy at angle T (radians) of the circle.
void CircleCopy(TcmOperCopyOnCircle& C, const OKR& O, double T, double Start, bool First, bool Commit)
{
  const Pnt& base = C.Engine().Editor2D().Context.KomPnt[3];
  // AngleFragm applies to any copy; the turn along the circle is added for copies after the first
  // when Povorot is set. With AngleFragm 15, Start 30 and T 75 the copy is turned by 15 + 45 = 60
  // degrees.
  double turn = C.AngleFragm * EditDeg;
  if (!First && C.Povorot)
    turn += T - Start;
  AffinSelected(PolarPnt(O.pl1, T, O.RO), base, Commit, 1, turn);
}

} // namespace

void OperCopyOnCircleDrawProc(TcmOperCopyOnCircle& C, bool Log)
{
  TCommandEngine& E = C.Engine();
  T2DEditor& ed = E.Editor2D();
  TEditorContext& c = ed.Context;
  std::array<Pnt, 11>& P = c.KomPnt;
  Primitiv& circle = c.Dim.PrimitivEdit;
  Primitiv& picked = c.Dim.PrimitivExt1;
  const bool entered = Log && c.StepClick;
  if (E.CommandStep() == 1) {
    if (!entered)
      return;
    P[1] = c.CursorPnt;
    Primitiv hit;
    if (ed.Model.WidTek)
      ed.Model.WidTek->FindPrm(MakeElemTypes({ElemCircle, ElemArc}), P[1], hit, false);
    // A click on neither a circle nor an arc is no pick: the step waits for one.
    if (hit.npr != ElemCircle && hit.npr != ElemArc) {
      c.StepClick = false;
      return;
    }
    circle = hit;
    picked = hit;
    ZaswetPrimitiv(circle, false, true);
    if (hit.npr == ElemArc) {
      // An arc is handled as its full circle from here on, while picked keeps the arc itself. Its
      // end angles are ordered so that going from MIN to max follows rising angles, whichever way
      // the arc was drawn.
      circle.npr = ElemCircle;
      circle.O = {hit.D.pl3, PntDistance(hit.D.pl1, hit.D.pl3)};
      double a = PntAngle(hit.D.pl3, hit.D.pl1), b = PntAngle(hit.D.pl3, hit.D.pl2);
      if (!hit.D.ORN)
        std::swap(a, b);
      picked.MIN = a;
      picked.max = b;
    }
    if (!E.CopyOnCircleDialog || !E.CopyOnCircleDialog(C)) {
      ZaswetPrimitiv(circle, false, false);
      C.CmdFinish = true;
      return;
    }
    C.SetCountSpl(0);
    circle.MIN = C.Fi * EditDeg;
    if (!C.Ravn) {
      CircleCopy(C, circle.O, PntAngle(circle.O.pl1, P[1]), circle.MIN, true, false);
      return;
    }
    const int n = std::clamp(C.KsKopiFr, 1, MaxCopyCount);
    // Around the whole circle the last copy must not fall on the first, so the turn is divided by
    // n: 4 copies stand 90 degrees apart.
    double step = 2 * std::numbers::pi / n;
    if (C.RavnDug && picked.npr == ElemArc && n > 1) {
      // Along an arc both ends of the range are filled, hence n - 1 gaps. An arc from 30 to 150
      // degrees with 5 copies from 30 gives steps of 30; starting at 60 the lead is 30 and the
      // step 90 / 4 = 22.5. An arc from 300 to 60 yields -240, wrapped to 120.
      double sweep = picked.max - picked.MIN;
      if (sweep <= 0)
        sweep += 2 * std::numbers::pi;
      double lead = circle.MIN - picked.MIN;
      if (lead < 0)
        lead += 2 * std::numbers::pi;
      // The comparison catches a start a rounding error below the arc's beginning, whose lead
      // would otherwise have become almost a full turn.
      step = (ValuesEqual(circle.MIN, picked.MIN) ? sweep : sweep - lead) / (n - 1);
    }
    NextGroup();
    for (int i = 0; i < n; ++i)
      CircleCopy(C, circle.O, circle.MIN + step * i, circle.MIN, i == 0, true);
    ZaswetPrimitiv(circle, false, false);
    C.CmdFinish = true;
    return;
  }
  auto placeAngle = [&] {
    return entered && FieldTyped(C.Angle) ? C.Angle->GetValue() * EditDeg : PntAngle(circle.O.pl1, P[1]);
  };
  CircleCopy(C, circle.O, PntAngle(circle.O.pl1, P[1]), circle.MIN, true, false);
  if (!Log) {
    if (C.CmdFinish)
      ZaswetPrimitiv(circle, false, false);
    // A cancelled placement takes back the copies it made.
    if (C.CmdCancel && C.CountSpl() > 0)
      if (TOtkat* undo = TekOtkat())
        undo->GetOO();
    return;
  }
  P[1] = c.CursorPnt;
  if (entered) {
    // The group is opened for the first copy alone, so later ones join it and one undo call on
    // cancel covers them all.
    if (C.CountSpl() == 0)
      NextGroup();
    const double a = placeAngle();
    // With Start 0 the copy turns by its full angle on the circle, and passing !Povorot as First
    // switches that turn off.
    CircleCopy(C, circle.O, a, 0, !C.Povorot, true);
    C.SetCountSpl(C.CountSpl() + 1);
    C.Angle->SetEnabled(true);
    c.StepClick = false;
  }
  C.Angle->SetValue(PntAngle(circle.O.pl1, P[1]) / EditDeg);
  CircleCopy(C, circle.O, PntAngle(circle.O.pl1, P[1]), circle.MIN, true, false);
}

void OperPovorotSdvigDrawProc(TcmOperPovorotSdvig& C, bool Log)
{
  TCommandEngine& E = C.Engine();
  T2DEditor& ed = E.Editor2D();
  TEditorContext& c = ed.Context;
  std::array<Pnt, 11>& P = c.KomPnt;
  // P4 is the target of the image on the screen.
  auto preview = [&] {
    DrawRubberArrow(P[3], P[4]);
    AffinSelected(P[4], P[3], false, 1, C.Angle->GetValue() * EditDeg);
  };
  if (C.CmdFirstRun) {
    for (const auto& f : {C.Dx, C.Dy, C.Angle})
      f->SetEnabled(true);
    P[4] = P[3];
    DrawPntMarker(P[3]);
    preview();
    C.CmdFirstRun = false;
  }
  preview();
  if (!Log) {
    DrawPntMarker(P[3]);
    return;
  }
  P[4] = c.CursorPnt;
  const bool dx = FieldTyped(C.Dx), dy = FieldTyped(C.Dy);
  // A typed offset replaces the cursor on its own axis. With P3 at (10, 10), Dx typed as 5 and the
  // cursor at (40, 25), P4 is (15, 25) and Dy shows 15. Ortho snapping is skipped then, as it
  // could move the typed coordinate.
  if (dx)
    P[4].xp = P[3].xp + C.Dx->GetValue();
  if (dy)
    P[4].yp = P[3].yp + C.Dy->GetValue();
  if (!dx && !dy)
    Snap(c, ed, P[3], P[4]);
  if (!dx)
    C.Dx->SetValue(P[4].xp - P[3].xp);
  if (!dy)
    C.Dy->SetValue(P[4].yp - P[3].yp);
  if (!c.StepClick) {
    preview();
    return;
  }
  DrawPntMarker(P[3]);
  TOtkat* undo = TekOtkat();
  if (undo)
    undo->Open();
  // The group is advanced once, before the deletion, and not again before the shifted elements are
  // made.
  NextGroup();
  if (ed.Model.WidTek)
    DeleteSelectedInViewKeepBlocks(*ed.Model.WidTek);
  if (undo)
    undo->AddCount();
  CommitAndReselect(ed, P[4], P[3], C.Angle->GetValue() * EditDeg);
  if (undo)
    undo->es = false;
  C.CmdFinish = true;
  RepaintChild2D(ed);
}
