/*
 * Edits a placed special sign by dragging its grips: each call of EditSpecznakDrawProc is one
 * step, and a confirmed step puts a rebuilt copy in the sign's place. MakeEdit picks the TKindEdit
 * descendant for the kind, which loads the sign's points and texts, moves them with the cursor,
 * previews them and builds the result. These objects live for one call, so whatever must last
 * between steps sits in the editor context, the grip list or the command. Load therefore runs on
 * the first step only, and Commit follows a click or an accepted dialog once Check has passed.
 */
#include "draftcmds/signs/SignEdit.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/model/ShapeList.h"
#include "draft2d/view/ViewDraw.h"
#include "draft2d/view/ViewSearch.h"
#include "draftcmds/edit/EditSupport.h"
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/engine/Engine.h"
#include "draftcmds/signs/FramedSigns.h"
#include "draftcmds/signs/LeaderSigns.h"
#include "draftcmds/signs/SignRebuild.h"
#include "draftcmds/signs/SignSupport.h"
#include "services/Localization.h"
#include "settings/MvrParams.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// The text records of slots 0 to 4 of the sign under edit.
StrTxtNew& SlotRecord(TEditorContext& C, int N)
{
  // Slot 0 is the element's own record, the one TMainTextGuard hands to the builders. Numbers
  // outside 0 to 3 all land on the last record, so callers must stay within 0 to 4.
  switch (N) {
  case 0:
    return C.PrmMas[1].tt;
  case 1:
    return C.Dim.PrimitivExt1.tt;
  case 2:
    return C.Dim.PrimitivExt2.tt;
  case 3:
    return C.Dim.PrimitivText1.tt;
  default:
    return C.Dim.PrimitivText2.tt;
  }
}

std::string& Slot(TEditorContext& C, int N)
{
  // Returned by reference: texts assigned here stay in the context and are found again by the next
  // step's object.
  return SlotRecord(C, N).txt;
}

bool InOpen(double Deg, double A, double B)
{
  // Both ends are excluded, so exactly 90 or 120 degrees is not inside 90..120.
  return Deg > A && Deg < B;
}

// The text parameters of the sign for one step, and the colour of thin lines, put back
// on every way out.
class TStepParams {
public:
  explicit TStepParams(TEditorContext& C) : FC(C), FPar(C.ParRaz80), FColour(C.Drafting.LineColors[2])
  {
    // FFactor stays empty when there are no settings, and the destructor then has nothing to put
    // back.
    if (TMvrParams* p = MvrParams()) {
      FFactor = p->Text().Suzhenie;
      p->Text().Suzhenie = 1;
    }
    // The builders take the text height from htxtrn, so the sign's own height and font must be in
    // place before a preview or a build.
    const StrTxtNew& t = C.PrmMas[1].tt;
    C.ParRaz80.htxtrn = t.hsim;
    C.ParRaz80.Italic = t.Italic;
    C.ParRaz80.FontName = t.FontName;
  }
  ~TStepParams()
  {
    // Only these three fields go back, although the whole record was copied; a change a step makes
    // to another field of ParRaz80 stays.
    FC.ParRaz80.htxtrn = FPar.htxtrn;
    FC.ParRaz80.Italic = FPar.Italic;
    FC.ParRaz80.FontName = FPar.FontName;
    FC.Drafting.LineColors[2] = FColour;
    if (TMvrParams* p = MvrParams(); p && FFactor)
      p->Text().Suzhenie = *FFactor;
  }
  TStepParams(const TStepParams&) = delete;
  TStepParams& operator=(const TStepParams&) = delete;

private:
  TEditorContext& FC;
  Tparraz80 FPar;
  TPColor FColour;
  std::optional<double> FFactor;
};

// The grip-driven builders read their main text from the dimension builder's record,
// while the grip collection puts it into the element record: hand it over for one call.
class TMainTextGuard {
public:
  explicit TMainTextGuard(TEditorContext& C) : FText(C.Dim.PrimitivTek.tt.txt), FKept(FText)
  {
    FText = C.PrmMas[1].tt.txt;
  }
  ~TMainTextGuard() { FText = FKept; }
  TMainTextGuard(const TMainTextGuard&) = delete;
  TMainTextGuard& operator=(const TMainTextGuard&) = delete;

private:
  // Must be declared before FKept, which is initialised through this reference in declaration
  // order.
  std::string& FText;
  std::string FKept;
};

// The leader builders leave their own points in KomPnt, where the edit keeps the
// sign's points between steps.
class TPointsGuard {
public:
  explicit TPointsGuard(std::array<Pnt, 11>& P) : FP(P), FKept(P) {}
  ~TPointsGuard() { FP = FKept; }
  TPointsGuard(const TPointsGuard&) = delete;
  TPointsGuard& operator=(const TPointsGuard&) = delete;

private:
  std::array<Pnt, 11>& FP;
  std::array<Pnt, 11> FKept;
};

// One kind family's part of the edit: its points, its dialog, its check and builder.
class TKindEdit {
public:
  TKindEdit(TcmEditSpecznak& C, TSpecznak& Sign)
      : Cmd(C), Ed(C.Engine().Editor2D()), Ctx(Ed.Context), P(Ctx.KomPnt), Grips(*Ed.Model.ShapeList2D),
        Sign(Sign)
  {
  }
  virtual ~TKindEdit() = default;
  // Runs on the first step only, so its results must go into the context, the grips or the
  // command, not into fields of the descendant.
  virtual void Load() = 0;
  // A step calls this with the points as they stood and again after Move, so it must draw from
  // kept state alone.
  virtual void Rubber() = 0;
  // Skipped for a grip that opens the dialog.
  virtual void Move(const Pnt& Cursor) = 0;
  // The grip that opens the dialog; 0 for none.
  virtual int DialogGrip() const { return 0; }
  // Without the test for a positive number, grip 0 would match the 0 that means no dialog grip.
  virtual bool IsDialogGrip(int Grip) const { return Grip > 0 && Grip == DialogGrip(); }
  // The dialog: false when it was cancelled.
  virtual bool Dialog() { return false; }
  // Asked only once a click or a dialog has confirmed the step; false leaves the sign as it is and
  // the edit running.
  virtual bool Check() { return true; }
  // The builder into OblWrite; the sign's reference point.
  virtual Pnt Build() = 0;

  // The dialog on the fields of slots From..From+3 (or slot 0 alone).
  bool SlotDialog(bool Flag, const int (&Slots)[4])
  {
    // Slots names the slot behind each dialog field, and -1 a field that the kind does not use:
    // {0, 1, 2, -1} passes three texts and an empty fourth.
    TCommandEngine& e = Cmd.Engine();
    std::array<std::string, 4> t;
    for (int i = 0; i < 4; ++i)
      if (Slots[i] >= 0)
        t[size_t(i)] = Slot(Ctx, Slots[i]);
    // An engine without a dialog handler counts as a cancelled dialog.
    const bool ok = e.SignDialog && e.SignDialog(Cmd.SubCommand(), Flag, t);
    // The texts are written back whatever the answer was; after a cancel the command ends without
    // rebuilding the sign.
    for (int i = 0; i < 4; ++i)
      if (Slots[i] >= 0)
        Slot(Ctx, Slots[i]) = t[size_t(i)];
    return ok;
  }
  // An index past the end gives the last grip: with three grips, GripAt(4) is grip 3. The list
  // must hold at least one grip, since std::clamp needs a lower bound not above the upper one.
  const Pnt& GripAt(int I) const { return Grips.Point(std::clamp(I, 1, Grips.Count())); }
  // The four texts read back from the sign into the slots from First on.
  void LoadSignTexts(int First)
  {
    TSignTexts t;
    GetSpecznakTexts(Sign, t);
    // First can only be 0 or 1: from 2 on, the last texts would pile up in slot 4.
    for (int i = 0; i < 4; ++i)
      Slot(Ctx, First + i) = t[size_t(i)];
  }
  // CP1 and CP2 from grips 1 and 2, and the dragged one of them to the cursor.
  void LoadFirstTwo()
  {
    P[1] = GripAt(1);
    P[2] = GripAt(2);
  }
  void MoveFirstTwo(const Pnt& Cursor)
  {
    if (Cmd.Grip == 1 || Cmd.Grip == 2)
      P[size_t(Cmd.Grip)] = Cursor;
  }
  int LastGrip() const { return Grips.Count(); }

  // The constructor initialises these in the order declared, and Ed, Ctx, P and Grips are each
  // reached through an earlier one. All are references, so the object must not outlive the command
  // or the sign.
  TcmEditSpecznak& Cmd;
  T2DEditor& Ed;
  TEditorContext& Ctx;
  std::array<Pnt, 11>& P;
  TShapeList& Grips;
  TSpecznak& Sign;
};

// Kinds 1 to 18: a leader to a knee and a shelf with up to four texts.
class TShelfLeaderEdit : public TKindEdit {
public:
  using TKindEdit::TKindEdit;
  void Load() override
  {
    LoadSignTexts(1);
    P[1] = GripAt(1);
    P[2] = GripAt(2);
    // A sign with only two grips gets a shelf end equal to the knee, that is, a shelf of no length
    // yet.
    P[3] = Grips.Count() >= 3 ? GripAt(3) : GripAt(2);
    // The first line in the sign supplies the leader's end styles for the rebuild; if there is
    // none, the command keeps the styles it has.
    for (int i = 0; i < Sign.Structur->Count(); ++i)
      if (const TElement* e = Sign.Structur->Items(i); e->nom == ElemLine) {
        Cmd.LeaderStart = e->tipns;
        Cmd.LeaderEnd = e->tipks;
        break;
      }
  }
  void Rubber() override { DrawShelfRubber(Ctx); }
  void Move(const Pnt& Cursor) override
  {
    switch (Cmd.Grip) {
    case 1:
      P[1] = Cursor;
      break;
    case 2:
      // The shelf end goes first because the shift is measured from the old knee: moving the knee
      // from (10, 10) to (15, 12) takes a shelf end at (30, 10) to (35, 12).
      P[3] = {P[3].xp + Cursor.xp - P[2].xp, P[3].yp + Cursor.yp - P[2].yp};
      P[2] = Cursor;
      break;
    case 3:
      P[3] = Cursor;
      break;
    default:
      break;
    }
  }
  int DialogGrip() const override { return 4; }
  bool Dialog() override
  {
    const double a = PntAngle(P[2], P[1]) * 180 / Pi;
    // A leader start seen from the knee at 90 to 120 or 270 to 300 degrees sets the flag, for
    // which SignDialogFieldCount gives two fields instead of four in kinds 1 to 11.
    return SlotDialog(InOpen(a, 90, 120) || InOpen(a, 270, 300), {1, 2, 3, 4});
  }
  bool Check() override
  {
    const double a = PntAngle(P[2], P[1]);
    const bool right = P[3].xp >= P[2].xp;
    // Refuses a leader that would lie along its own shelf. For a shelf to the right the direction
    // may come out just above 0 or just below 2π, so both are tested; to the left only π matters.
    // The tolerance is 0.001 radian.
    if (std::abs(a - (right ? 0 : Pi)) <= 0.001 || (right && std::abs(a - 2 * Pi) <= 0.001)) {
      Cmd.Error(TranslateText("Некорректное задание параметра."));
      return false;
    }
    return true;
  }
  Pnt Build() override
  {
    // Copies, because the builder takes its points by reference and writes KomPnt, which is what P
    // refers to.
    const Pnt p1 = P[1], p2 = P[2], p3 = P[3];
    BuildSpecznak1to18(Ctx, Cmd.SubCommand(), p1, p2, p3, Cmd.LeaderStart, Cmd.LeaderEnd,
                       {Slot(Ctx, 1), Slot(Ctx, 2), Slot(Ctx, 3), Slot(Ctx, 4)});
    return p1;
  }
};

// Kind 19: the position callout, its lines edited in the group positions dialog.
class TPositionEdit : public TKindEdit {
public:
  using TKindEdit::TKindEdit;
  void Load() override
  {
    LoadFirstTwo();
    P[3] = GripAt(3);
    Cmd.PositionLines.clear();
    const TOblBufer& in = *Sign.Structur;
    // Texts are taken from elements 1, 3, 5 and so on, leaving out the last element: a sign of 8
    // elements is read at 1, 3 and 5. An element without a text line is passed over.
    for (int i = 1; i + 1 < in.Count(); i += 2)
      if (const StrTxtNew* t = in.Items(i)->TextLine())
        Cmd.PositionLines.push_back(t->txt);
  }
  void Rubber() override
  {
    if (Cmd.Grip == 1) {
      DrawRubberLine(P[1], P[2]);
      return;
    }
    // BuildPositionSign turns empty lines into blanks in the list it is given, so the preview
    // works on a copy and the kept lines stay as entered.
    std::vector<std::string> lines = Cmd.PositionLines;
    BuildPositionSign(Ctx, false, P[1], P[2], lines);
  }
  void Move(const Pnt& Cursor) override { MoveFirstTwo(Cursor); }
  int DialogGrip() const override { return 3; }
  bool Dialog() override
  {
    TCommandEngine& e = Cmd.Engine();
    // The dialog edits a copy: a cancel or an emptied list leaves PositionLines untouched.
    std::vector<std::string> lines = Cmd.PositionLines;
    if (!e.PositionGroupDialog || !e.PositionGroupDialog(lines) || lines.empty())
      return false;
    Cmd.PositionLines = lines;
    return true;
  }
  Pnt Build() override
  {
    const Pnt p1 = P[1], p2 = P[2];
    BuildPositionSign(Ctx, true, p1, p2, Cmd.PositionLines);
    return p1;
  }
};

// Kinds 31 to 33: a circle or an outline with a leader to a knee and a shelf.
class TFramedLeaderEdit : public TKindEdit {
public:
  using TKindEdit::TKindEdit;
  void Load() override
  {
    for (int i = 1; i <= 4; ++i)
      P[size_t(i)] = GripAt(i);
  }
  void Rubber() override { Run(false); }
  void Move(const Pnt& Cursor) override
  {
    // The shift is fixed here, before the switch overwrites the dragged point. The clamp keeps the
    // index valid for grip numbers that the switch ignores.
    const Pnt d{Cursor.xp - P[Cmd.Grip == 4 ? 4 : std::clamp(Cmd.Grip, 1, 3)].xp,
                Cursor.yp - P[Cmd.Grip == 4 ? 4 : std::clamp(Cmd.Grip, 1, 3)].yp};
    switch (Cmd.Grip) {
    case 1:
      // The whole sign moves with its first point only for the circle.
      if (Cmd.SubCommand() == 31)
        for (int i = 2; i <= 4; ++i)
          P[size_t(i)] = {P[size_t(i)].xp + d.xp, P[size_t(i)].yp + d.yp};
      P[1] = Cursor;
      break;
    case 2:
      P[2] = Cursor;
      break;
    case 3:
      // The shelf's side point travels with the knee, so the shelf stays on the same side.
      P[4] = {P[4].xp + d.xp, P[4].yp + d.yp};
      P[3] = Cursor;
      break;
    case 4:
      // Only x follows the cursor, as this point tells the builder on which side of the knee the
      // shelf runs.
      P[4].xp = Cursor.xp;
      break;
    default:
      break;
    }
  }
  // A sign without text has no text grip, so its last grip must not open the dialog.
  int DialogGrip() const override { return Slot(Ctx, 0).empty() ? 0 : LastGrip(); }
  bool Dialog() override { return SlotDialog(false, {0, -1, -1, -1}); }
  // The outline builder reports a leader that does not cross the outline through the command; a
  // click is not accepted while an error hint is up.
  bool Check() override { return !Cmd.Engine().ErrorHintShown(); }
  Pnt Build() override
  {
    Run(true);
    return P[1];
  }

private:
  void Run(bool Build)
  {
    const Pnt p1 = P[1], p2 = P[2], p3 = P[3], p4 = P[4];
    // The next step needs the four points again, so they are put back after the builder has used
    // KomPnt. In both calls the side point P[4] comes before the knee P[3].
    TPointsGuard keep(P);
    const int kind = Cmd.SubCommand();
    if (kind == 31)
      BuildCircleLeaderSign(Ctx, Build, p1, p2, Slot(Ctx, 0), p4, p3);
    else
      BuildOutlineSign(Ctx, &Cmd, kind == 32, Build, p1, p2, Slot(Ctx, 0), p4, p3);
  }
};


// Kinds 35 to 38: a circle or triangle on a leader, its point 5 mm beyond the knee.
class TCircleShelfEdit : public TKindEdit {
public:
  using TKindEdit::TKindEdit;
  void Load() override { LoadFirstTwo(); }
  void Rubber() override { Run(false); }
  void Move(const Pnt& Cursor) override { MoveFirstTwo(Cursor); }
  int DialogGrip() const override { return 3; }
  bool Dialog() override { return SlotDialog(false, {0, 1, 2, -1}); }
  bool Check() override
  {
    // Rounded down to whole degrees before the open-range test: 90.5 becomes 90 and is allowed, 91
    // is refused, 119.9 becomes 119 and is refused.
    const double a = std::floor(PntAngle(P[1], P[2]) * 180 / Pi);
    if (InOpen(a, 90, 120) || InOpen(a, 270, 300)) {
      Cmd.Error(TranslateText("Надпись в запретной зоне"));
      return false;
    }
    return true;
  }
  Pnt Build() override
  {
    Run(true);
    return P[1];
  }

private:
  void Run(bool Build)
  {
    // Worked out afresh from P[1] and P[2] on each run, so it cannot lag behind a dragged point;
    // the builder gets this point instead of P[2].
    P[3] = PolarPnt(P[2], PntAngle(P[1], P[2]), SignSupport::Mm(Ctx, 5));
    const Pnt p1 = P[1], p3 = P[3];
    TPointsGuard keep(P);
    BuildShelfSign(Ctx, Cmd.SubCommand(), Build, p1, p3, Slot(Ctx, 0), Slot(Ctx, 1), Slot(Ctx, 2));
  }
};

// Kind 39: the view arrow turning about its tip; kinds 50 and 51: the direction arrow.
class TArrowEdit : public TKindEdit {
public:
  using TKindEdit::TKindEdit;
  void Load() override { LoadFirstTwo(); }
  void Rubber() override
  {
    if (View())
      BuildViewArrowSign(Ctx, false, P[1], Slot(Ctx, 0), PntAngle(P[1], P[2]));
    else
      DrawRubberLine(P[1], P[2]);
  }
  void Move(const Pnt& Cursor) override
  {
    // The distance kept between the two points in sheet millimetres: the dragged end turns about
    // the other one and the cursor gives the direction only.
    const double len = SignSupport::Mm(Ctx, View() ? 15 : 24.33);
    if (Cmd.Grip == 1)
      P[1] = PolarPnt(P[2], PntAngle(P[2], Cursor), len);
    else if (Cmd.Grip == 2)
      P[2] = View() ? Cursor : PolarPnt(P[1], PntAngle(P[1], Cursor), len);
  }
  int DialogGrip() const override { return View() ? 3 : 0; }
  bool Dialog() override { return SlotDialog(false, {0, -1, -1, -1}); }
  Pnt Build() override
  {
    const Pnt p1 = P[1];
    if (View())
      BuildViewArrowSign(Ctx, true, p1, Slot(Ctx, 0), PntAngle(P[1], P[2]));
    else
      BuildDirectionArrow(Ctx, Cmd.SubCommand(), p1, PntAngle(P[1], P[2]));
    return p1;
  }

private:
  bool View() const { return Cmd.SubCommand() == 39; }
};

// Kinds 20 to 22 and 52: the builders read the grips, which follow the cursor.
class TGripDrivenEdit : public TKindEdit {
public:
  using TKindEdit::TKindEdit;
  void Load() override
  {
    if (Circled()) {
      const StrTxtNew* t = Sign.Structur->Count() > 1 ? Sign.Structur->Items(1)->TextLine() : nullptr;
      // Kind 52 takes its text from the sign's second element; without one the slot is emptied so
      // that no older text remains.
      Slot(Ctx, 0) = t ? t->txt : std::string();
    }
    // Where the grabbed grip stood at the start. Move never changes it, so the direction used for
    // the orthogonal snap stays fixed during the drag.
    P[1] = GripAt(Cmd.Grip);
  }
  void Rubber() override { Run(false); }
  void Move(const Pnt& Cursor) override
  {
    if (Cmd.Grip < 1 || Cmd.Grip > Grips.Count() || Cmd.Grip == DialogGrip())
      return;
    Pnt to = Cursor;
    const bool offFirst = !PntEqual(Cursor, GripAt(1));
    // With ortho on, grip 2 slides along the line from grip 1 through its starting place: from (0,
    // 0) and (10, 0), a cursor at (14, 3) gives (14, 0). In kinds 20 to 22 a cursor on grip 1 is
    // taken as it is.
    if (Cmd.Grip == 2 && Ctx.Drafting.OrthoOn && (Circled() || offFirst)) {
      LIN foot;
      double d = 0;
      PerpendicularToLin(LIN{GripAt(1), P[1]}, Cursor, foot, d);
      to = foot.pl2;
    }
    Grips.UpdatePnt(Cmd.Grip, to);
  }
  int DialogGrip() const override { return Slot(Ctx, 0).empty() ? 0 : LastGrip(); }
  bool Dialog() override { return SlotDialog(false, {0, -1, -1, -1}); }
  Pnt Build() override
  {
    const Pnt first = GripAt(1);
    Run(true);
    return first;
  }

private:
  bool Circled() const { return Cmd.SubCommand() == 52; }
  void Run(bool Build)
  {
    TMainTextGuard text(Ctx);
    if (Circled())
      BuildCircledText(Ctx, Build, Slot(Ctx, 0));
    else
      DrawBoxLeaderStep(Ctx, Build, Cmd.SubCommand());
  }
};

// Kind 47: a shelf from grip 1 to grip 2, the main leader from grip 3 and further
// leaders from every leader-end grip after it.
class TMultiLeaderEdit : public TKindEdit {
public:
  using TKindEdit::TKindEdit;
  void Load() override
  {
    // Starts at slot 0, unlike kinds 1 to 18, because Dialog and Build here use slots 0 and 1.
    LoadSignTexts(0);
  }
  void Rubber() override
  {
    if (Cmd.Grip == 1) {
      // Grip 1 is the knee shared by the leaders; the preview form starts from grip 3 and so
      // includes the main one.
      BuildExtraLeaders(Ctx, false);
    } else if (Cmd.Grip == 2) {
      DrawRubberLine(GripAt(1), GripAt(2));
    } else if (Cmd.Grip >= 3 && Cmd.Grip <= Grips.Count() && !Grips.Shapes(Cmd.Grip).tptxt) {
      DrawRubberLine(GripAt(Cmd.Grip), GripAt(1));
    }
  }
  void Move(const Pnt& Cursor) override
  {
    if (Cmd.Grip < 1 || Cmd.Grip > Grips.Count() || Grips.Shapes(Cmd.Grip).tptxt)
      return;
    if (Cmd.Grip == 1) {
      // Taken before grip 1 is updated, so that the shelf end can follow by the same amount.
      const Pnt d{Cursor.xp - GripAt(1).xp, Cursor.yp - GripAt(1).yp};
      if (Grips.Count() >= 2)
        Grips.UpdatePnt(2, {GripAt(2).xp + d.xp, GripAt(2).yp + d.yp});
      Grips.UpdatePnt(1, Cursor);
    } else if (Cmd.Grip == 2) {
      // The shelf stays horizontal or vertical.
      const Pnt k = GripAt(1);
      // The larger shift decides, and a tie gives a vertical shelf: from a knee at (0, 0), a
      // cursor at (8, 3) gives (8, 0) and one at (3, 3) gives (0, 3).
      const bool flat = std::abs(Cursor.xp - k.xp) > std::abs(Cursor.yp - k.yp);
      Grips.UpdatePnt(2, flat ? Pnt{Cursor.xp, k.yp} : Pnt{k.xp, Cursor.yp});
    } else {
      Grips.UpdatePnt(Cmd.Grip, Cursor);
    }
  }
  int DialogGrip() const override
  {
    if (Slot(Ctx, 0).empty() && Slot(Ctx, 1).empty())
      return 0;
    for (int i = 1; i <= Grips.Count(); ++i)
      if (Grips.Shapes(i).tptxt)
        return i;
    return 0;
  }
  bool Dialog() override { return SlotDialog(false, {0, 1, -1, -1}); }
  bool Check() override
  {
    const std::string coincide = TranslateText("Конец отрезка совпадает с началом");
    if (Cmd.Grip == 2 && PntEqual(GripAt(2), GripAt(1))) {
      Cmd.Error(coincide);
      return false;
    }
    if (Cmd.Grip < 3 || Cmd.Grip > Grips.Count() || Grips.Shapes(Cmd.Grip).tptxt)
      return true;
    // Counts the grips that are not texts: the knee, the shelf end and the leader ends. Three of
    // them mean a single leader.
    int ends = 0;
    for (int i = 1; i <= Grips.Count(); ++i)
      ends += !Grips.Shapes(i).tptxt;
    for (int i = 1; i <= Grips.Count(); ++i) {
      if (i == Cmd.Grip || Grips.Shapes(i).tptxt || !PntEqual(GripAt(i), GripAt(Cmd.Grip)))
        continue;
      if (Cmd.Grip == 3) {
        // The only leader may not shrink onto the knee or the shelf end. With more leaders the
        // drop is accepted, and the main leader takes over the place of grip 4.
        if (i <= 2 && ends <= 3) {
          Cmd.Error(coincide);
          return false;
        }
        if (Grips.Count() >= 4) {
          Grips.UpdatePnt(3, GripAt(4));
          Grips.Shapes(4).es1 = false;
        }
      } else {
        Grips.Shapes(Cmd.Grip).es1 = false;
      }
      // The first grip found at the same place settles the matter.
      break;
    }
    return true;
  }
  Pnt Build() override
  {
    // The reference point of this kind is the tip of the main leader, not grip 1.
    const Pnt tip = GripAt(3);
    BuildSpecznak1to18(Ctx, 47, tip, GripAt(1), GripAt(2), 1, 0, {Slot(Ctx, 0), Slot(Ctx, 1), "", ""});
    // Appended after the main leader and shelf; when building it starts from grip 4, so the leader
    // of grip 3 is not drawn twice.
    BuildExtraLeaders(Ctx, true);
    return tip;
  }
};

// Kind 40: a section line through its vertex grips, its letters at the last two grips.
class TSectionLineEdit : public TKindEdit {
public:
  using TKindEdit::TKindEdit;
  void Load() override {}
  void Rubber() override
  {
    TMainTextGuard text(Ctx);
    BuildSectionLineStep(Ctx, false);
  }
  bool IsDialogGrip(int Grip) const override
  {
    // Both letters open the dialog: of 5 grips, 4 and 5 are letters and 1 to 3 are vertices.
    return HasLetter() && Grip > Grips.Count() - 2 && Grip <= Grips.Count();
  }
  void Move(const Pnt& Cursor) override
  {
    const int m = Vertices();
    const int g = Cmd.Grip;
    // At least two vertices are needed, as each case below refers to a neighbouring one.
    if (g < 1 || g > m || m < 2)
      return;
    Pnt to = Cursor;
    // Snaps against the previous vertex, or against the second when the first is dragged;
    // automatic binding takes precedence over ortho.
    if (Ctx.Drafting.OrthoOn && !Ed.AutoBindingEnabled)
      OrthoSnapPnt(GripAt(g == 1 ? 2 : g - 1), to);
    // The side of view turns with the last segment.
    if (g == m)
      RotatePntAbout(P[3], GripAt(m - 1), PntAngle(GripAt(m - 1), to) - PntAngle(GripAt(m - 1), GripAt(m)));
    else if (g == m - 1)
      RotatePntAbout(P[3], GripAt(m), PntAngle(GripAt(m), to) - PntAngle(GripAt(m), GripAt(m - 1)));
    // Comes last because the rotations above still need the old position of the grip.
    Grips.UpdatePnt(g, to);
  }
  bool Dialog() override
  {
    if (!SlotDialog(false, {0, -1, -1, -1}))
      return false;
    std::string& letter = Slot(Ctx, 0);
    if (letter.find_first_not_of(' ') == std::string::npos) {
      // No letters then: the builder must not take two more grips for them.
      letter.clear();
      // Must go together with clearing the letter, since Vertices subtracts two grips only while
      // there is one: 5 grips with a letter and 3 without both mean 3 vertices.
      Grips.DeletePnt(Grips.Count());
      Grips.DeletePnt(Grips.Count());
    }
    return true;
  }
  Pnt Build() override
  {
    const Pnt first = GripAt(1);
    TMainTextGuard text(Ctx);
    BuildSectionLineStep(Ctx, true);
    return first;
  }

private:
  bool HasLetter() const { return !Slot(Ctx, 0).empty(); }
  int Vertices() const { return HasLetter() ? Grips.Count() - 2 : Grips.Count(); }
};

// Kinds 41 to 46: the roughness mark, its tip on the surface found under it.
class TRoughnessEdit : public TKindEdit {
public:
  using TKindEdit::TKindEdit;
  void Load() override
  {
    P[1] = GripAt(1);
    P[2] = GripAt(2);
    Primitiv& under = Ctx.Dim.PrimitivEdit;
    TOblBufer* buf = HitBuffer(Ctx.PrmMas[1]);
    FindPrmTekEx(MakeElemTypes({ElemLine, ElemCircle, ElemArc}), P[1], buf, Ctx.PrmMas[1].adres, false, under);
    // Records what the tip rides on for the rest of the drag: 1 a line, 2 a circle, 3 an arc. It
    // is 0, a free mark, when nothing suitable was found or the found point is not the tip.
    under.ins = under.npr >= 1 && under.npr <= 3 && PntEqual(under.pl, P[1]) ? under.npr : 0;
    SortTexts();
  }
  void Rubber() override { Run(false); }
  void Move(const Pnt& Cursor) override
  {
    if (Cmd.Grip == 2) {
      P[2] = Cursor;
      return;
    }
    if (Cmd.Grip != 1)
      return;
    const Primitiv& under = Ctx.Dim.PrimitivEdit;
    // Kept in the element record because Run reads the surface direction from there; a free mark
    // leaves it as it was.
    double& surface = Ctx.PrmMas[1].MIN;
    switch (under.ins) {
    case 1: {
      LIN foot;
      double d = 0;
      PerpendicularToLin(under.L, Cursor, foot, d);
      // The tip goes to the foot of the perpendicular from the cursor, while P[2] stays in place.
      P[1] = foot.pl2;
      surface = PntAngle(under.L.pl1, under.L.pl2);
      break;
    }
    case 2:
    case 3: {
      const Pnt c = under.ins == 2 ? under.O.pl1 : under.D.pl3;
      const double r = under.ins == 2 ? under.O.RO : PntDistance(under.D.pl3, under.D.pl1);
      const double a = PntAngle(c, Cursor);
      // Measured before P[2] is moved: the mark turns around the centre with both points keeping
      // their distance from it.
      const double keep = PntDistance(c, P[2]);
      P[1] = PolarPnt(c, a, r);
      // The tangent is the radius direction plus a quarter turn, brought below a full turn: 300
      // degrees gives 30.
      surface = std::fmod(a + Pi / 2, 2 * Pi);
      P[2] = PolarPnt(c, a, keep);
      break;
    }
    default:
      // Shifted before P[1] changes, since the offset is measured from the old tip.
      P[2] = {P[2].xp + Cursor.xp - P[1].xp, P[2].yp + Cursor.yp - P[1].yp};
      P[1] = Cursor;
      break;
    }
  }
  int DialogGrip() const override { return 3; }
  bool Dialog() override { return SlotDialog(false, {0, 1, 2, 4}); }
  Pnt Build() override
  {
    Run(true);
    return P[1];
  }

private:
  void Run(bool Build)
  {
    const Pnt p1 = P[1], p2 = P[2];
    BuildRoughnessSign(Ctx, Cmd.SubCommand(), Build, p1, Ctx.PrmMas[1].MIN, p2, Slot(Ctx, 0), Slot(Ctx, 1),
                       Slot(Ctx, 2), false, LIN{}, LIN{});
  }
  // The texts back into their slots by their distance from the two lines of the mark.
  void SortTexts()
  {
    // A mark may carry fewer texts than slots, so old contents are cleared before sorting.
    for (int i = 0; i <= 2; ++i)
      Slot(Ctx, i).clear();
    const double c = Ctx.PrmMas[1].tt.nakstr;
    const TOblBufer& in = *Sign.Structur;
    Pnt second = P[2];
    bool found = false;
    int atKnee = 0;
    // Ends with second at the start of the last line looked at. The walk stops early at the second
    // line that starts at P[2], and both distances are then measured from the same place.
    for (int i = 1; i < in.Count() && !found; ++i)
      if (const TElement* e = in.Items(i); e->nom == ElemLine) {
        second = e->View().L.pl1;
        if (PntEqual(second, P[2]) && ++atKnee == 2)
          found = true;
      }
    auto distance = [c](const Pnt& Through, const Pnt& Q) {
      // Distance of Q from the line through Through at the angle c; for c = 0 it is simply the
      // difference in y.
      return std::abs(-(Q.xp - Through.xp) * std::sin(c) + (Q.yp - Through.yp) * std::cos(c));
    };
    TEps2DGuard eps(0.001);
    for (int i = 0; i < in.Count(); ++i) {
      const StrTxtNew* t = in.Items(i)->TextLine();
      if (!t)
        continue;
      const double d1 = distance(P[2], t->tp);
      const double d2 = distance(second, t->tp);
      int slot = 2;
      // A text 2 mm from the first line, or its own height plus 2 mm, belongs to slot 0: for a
      // height of 3.5 that is 2 or 5.5 mm. Next, 2 mm from the second line means slot 1; the rest
      // go to slot 2, where a later text replaces an earlier one.
      if (IsEqualEps2D(d1, SignSupport::Mm(Ctx, 2)) || IsEqualEps2D(d1, SignSupport::Mm(Ctx, t->hsim + 2)))
        slot = 0;
      else if (IsEqualEps2D(d2, SignSupport::Mm(Ctx, 2)))
        slot = 1;
      Slot(Ctx, slot) = t->txt;
    }
  }
};

// Kinds 23 to 30: framed cells on a leader; the last grip gives the side of the cells.
class TMarkEdit : public TKindEdit {
public:
  using TKindEdit::TKindEdit;
  void Load() override
  {
    // The grips give the first cell's text only; the dialog edits them all.
    if (HasText()) {
      // Whole records are copied, not just the strings, because the text height is read from them
      // below.
      int n = 0;
      for (int i = 0; i < Sign.Structur->Count() && n < 4; ++i)
        if (const StrTxtNew* t = Sign.Structur->Items(i)->TextLine())
          SlotRecord(Ctx, n++) = *t;
    }
    if (!HasText() || Grips.Count() < 3)
      return;
    // The grip between these two opens the dialog: with 6 grips the points are 4 and 6, and 5 is
    // the text.
    P[1] = GripAt(Grips.Count() - 2);
    P[2] = GripAt(Grips.Count());
    // The cells take the height of the last filled text.
    for (Primitiv* r : {&Ctx.Dim.PrimitivText1, &Ctx.Dim.PrimitivExt2, &Ctx.Dim.PrimitivExt1})
      if (!r->tt.txt.empty()) {
        // Set for the current step; the copy in the element record carries it to later ones, where
        // TStepParams loads htxtrn from there again.
        Ctx.ParRaz80.htxtrn = r->tt.hsim;
        Ctx.PrmMas[1].tt.hsim = r->tt.hsim;
        break;
      }
  }
  void Rubber() override
  {
    if (HasText() && Cmd.Grip == Grips.Count())
      DrawRubberCircle(P[1], P[2]);
    else
      RunMark(false);
  }
  void Move(const Pnt& Cursor) override
  {
    if (Cmd.Grip < 1 || Cmd.Grip > Grips.Count() || IsDialogGrip(Cmd.Grip))
      return;
    // Kept beside the grip because the preview circle is drawn from P[1] and P[2].
    if (HasText() && Cmd.Grip == Grips.Count())
      P[2] = Cursor;
    Grips.UpdatePnt(Cmd.Grip, Cursor);
  }
  int DialogGrip() const override { return HasText() ? Grips.Count() - 1 : 0; }
  bool Dialog() override { return SlotDialog(false, {0, 1, 2, 3}); }
  Pnt Build() override
  {
    const Pnt first = GripAt(1);
    RunMark(true);
    return first;
  }

private:
  void RunMark(bool Build)
  {
    TMainTextGuard text(Ctx);
    DrawMarkLeaderStep(Ctx, Build, Cmd.SubCommand());
  }
  bool HasText() const { return !Slot(Ctx, 0).empty(); }
};

std::unique_ptr<TKindEdit> MakeEdit(int Kind, TcmEditSpecznak& C, TSpecznak& Sign)
{
  if (Kind >= 1 && Kind <= 18)
    return std::make_unique<TShelfLeaderEdit>(C, Sign);
  if (Kind == 19)
    return std::make_unique<TPositionEdit>(C, Sign);
  if (Kind >= 31 && Kind <= 33)
    return std::make_unique<TFramedLeaderEdit>(C, Sign);
  if (Kind >= 35 && Kind <= 38)
    return std::make_unique<TCircleShelfEdit>(C, Sign);
  if (Kind == 39 || Kind == 50 || Kind == 51)
    return std::make_unique<TArrowEdit>(C, Sign);
  if ((Kind >= 20 && Kind <= 22) || Kind == 52)
    return std::make_unique<TGripDrivenEdit>(C, Sign);
  if (Kind == 47)
    return std::make_unique<TMultiLeaderEdit>(C, Sign);
  if (Kind == 40)
    return std::make_unique<TSectionLineEdit>(C, Sign);
  if (Kind >= 41 && Kind <= 46)
    return std::make_unique<TRoughnessEdit>(C, Sign);
  if (Kind >= 23 && Kind <= 30)
    return std::make_unique<TMarkEdit>(C, Sign);
  // Kinds without an editor, 34 for instance, end the step with the sign untouched.
  return nullptr;
}

// The sign replaced by a copy rebuilt from the edited points, as one undo step.
void Commit(TKindEdit& K, TOblBufer& Buf, int Index)
{
  TEditorContext& c = K.Ctx;
  std::unique_ptr<TElement> made = K.Sign.Copy();
  auto* copy = dynamic_cast<TSpecznak*>(made.get());
  if (!copy)
    return;
  // Read before the list is emptied, so the rebuilt lines keep the colour of the sign's first
  // element; TStepParams puts the setting back afterwards.
  if (copy->Structur->Count() > 0)
    c.Drafting.LineColors[2] = copy->Structur->Items(0)->ColorEl;
  copy->Structur->AllClear();
  {
    // While this guard lives, the builders append to the copy's emptied list instead of the
    // drawing.
    TOblWriteGuard write(copy->Structur.get());
    TNotDrawGuard quiet;
    copy->Tp = K.Build();
  }
  // Several builders read the grips, so they go only once the copy is built.
  K.Grips.Cleer();
  TOtkat* undo = TekOtkat();
  if (undo)
    undo->Open();
  // K.Sign must not be used from here on, as its element leaves the buffer. The copy takes the
  // same index, so the order of elements does not change.
  Buf.Delete(Index);
  Buf.Insert(Index, std::move(made));
  if (undo) {
    undo->SetAdres(Index, Index, &Buf);
    undo->es = false;
  }
  K.Cmd.CmdFinish = true;
  if (TOblOkn* okn = K.Ed.Model.OknTek)
    okn->DrawAll(true);
}

} // namespace

int SignDialogFieldCount(int Kind, bool Flag)
{
  // For kinds 1 to 11 the flag drops the two texts along the leader. Kinds not listed, such as 39,
  // 40 and 52, get a single field.
  if (Kind >= 1 && Kind <= 11)
    return Flag ? 2 : 4;
  if ((Kind >= 12 && Kind <= 18) || Kind == 47)
    return 2;
  if (Kind >= 23 && Kind <= 30)
    return 4;
  if (Kind >= 35 && Kind <= 38)
    return Flag ? 2 : 3;
  if (Kind == 41 || Kind == 42)
    return 3;
  return 1;
}

void EditSpecznakDrawProc(TcmEditSpecznak& C, bool Log)
{
  TCommandEngine& E = C.Engine();
  T2DEditor& ed = E.Editor2D();
  TEditorContext& c = ed.Context;
  TShapeList& grips = *ed.Model.ShapeList2D;
  Primitiv& tek = c.PrmMas[1];
  TOblBufer* buf = HitBuffer(tek);
  auto* sign = dynamic_cast<TSpecznak*>(HitElement(tek));
  if (!sign || !buf)
    return;
  if (C.CmdFirstRun)
    grips.DrawAllNew(false);
  // Lives until the function returns, so previews, dialog and Commit all work with the sign's own
  // text parameters.
  TStepParams params(c);
  const int kind = sign->nomspc;
  // The subcommand is a single byte, so a kind outside its range must not be narrowed into another
  // one.
  if (kind < 0 || kind > 255)
    return;
  // Has to precede the use of the kind object, whose methods ask the command for the subcommand to
  // choose a builder.
  C.SetSubCommand(uint8_t(kind));
  std::unique_ptr<TKindEdit> k = MakeEdit(kind, C, *sign);
  if (!k)
    return;
  if (C.CmdFirstRun) {
    C.Grip = grips.nom;
    k->Load();
    // The first run draws once here and goes on to the call below, which later steps use for the
    // points left by the step before.
    k->Rubber();
    C.CmdFirstRun = false;
  }
  k->Rubber();
  if (!Log)
    return;
  if (k->IsDialogGrip(C.Grip)) {
    // A repaint replays the step: the dialog is shown once, never from a repaint.
    if (c.DialogActive || C.DialogShown) {
      // Keeps the number of preview calls the same as in a step that moves a point.
      k->Rubber();
      return;
    }
    C.DialogShown = true;
    if (!k->Dialog()) {
      C.CmdFinish = true;
      return;
    }
    // An accepted dialog counts as a click, so the check and the commit follow in the same call.
    c.StepClick = true;
  } else {
    k->Move(c.CursorPnt);
  }
  // Check runs only after a click, because it can show an error and, for kind 47, change the
  // grips.
  if (c.StepClick && k->Check()) {
    Commit(*k, *buf, tek.adres);
    return;
  }
  k->Rubber();
}
