// The special-sign edit on a view without a window: grips dragged, the text grip's dialog, the
// commit as one undo step and the refusals.
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/signs/FramedSigns.h"
#include "draftcmds/signs/LeaderSigns.h"
#include "draftcmds/signs/SignEdit.h"
#include "draftcmds/signs/SignRebuild.h"
#include "draftcmds/signs/SignServices.h"
#include "draftcmds/signs/SignSupport.h"
#include "draftcmds/tests/EngineTestSupport.h"

#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/editor/Editor2D.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/model/ShapeList.h"
#include "draft2d/tests/ServicesTestSupport.h"
#include "draft2d/editor/ViewInput.h"

#include <cmath>
#include <numbers>
#include <functional>
#include <optional>
#include <sstream>

namespace {

// These tests drive the special-sign edit as a user would: build a sign, double click it, press
// one of its grips, then move and click or answer a dialog. The fixture replaces the dialog by a
// callback that counts its calls and types a fixed text, so a test can tell a commit from a cancel
// or a refusal. A commit puts a new element in the sign's place, so signs are read again from the
// layer after an edit. The derived fixture runs tables of kinds through the same cycle, comparing
// printed states of a sign before the edit, after it and after one undo.
class SignEditTest : public TEngineTest {
protected:
  void SetUp() override
  {
    // The base set-up runs first because the lines after it already use Editor and Cmd.
    TEngineTest::SetUp();
    TDraftServices s;
    AddSignServices(s);
    // The scope sits in an optional so that it begins here and can be ended in TearDown, rather
    // than when the fixture object is destroyed.
    FServices.emplace(std::move(s));
    Editor->Context.ParRaz80.htxtrn = 5;
    Editor->Context.Drafting.OrthoOn = false;
    // Stands in for the modal dialog. It writes NewText into the first field even when Answer is
    // false, so a cancel test also proves that the command drops a text that was already changed.
    // The other three fields keep what the command passed in. OnDialog runs before the text is
    // written, while the command is still waiting for its answer.
    Cmd->SignDialog = [this](int Kind, bool Flag, std::array<std::string, 4>& T) {
      ++Dialogs;
      Kinds.push_back(SignDialogFieldCount(Kind, Flag));
      if (OnDialog)
        OnDialog();
      T[0] = NewText;
      return Answer;
    };
  }
  void TearDown() override
  {
    // Ends the services scope before the base fixture takes down the editor it was set up on.
    FServices.reset();
    TEngineTest::TearDown();
  }

  // Builds a sign without drawing it. The builder is not handed the sign: what it makes goes into
  // the structure that s holds open, so s must exist before the builder is called. The returned
  // reference is good until the next edit, since a commit replaces the element.
  TSpecznak& MakeSign(int Kind, const Pnt& P1, const Pnt& Knee, const Pnt& End, const TSignTexts& T)
  {
    TNotDrawGuard quiet;
    TNewStructure<TSpecznak> s = NewSpecznak(Layer(), Kind, P1);
    BuildSpecznak1to18(::Editor(), Kind, P1, Knee, End, 0, 1, T);
    return s.Made();
  }
  // The cast to a reference throws std::bad_cast when the element is not a sign, which fails the
  // test at once. Call it anew after each commit instead of keeping the result.
  TSpecznak& SignAt(int I) const { return dynamic_cast<TSpecznak&>(*Layer().Items(I)); }
  LIN LineOf(const TSpecznak& S, int I) const { return S.Structur->Items(I)->View().L; }

  // Shows the sign's grips by a double click on its leader and presses Grip.
  // A dragged grip keeps the command running; a text grip's dialog ends it.
  void PressGrip(const Pnt& OnLeader, const Pnt& Grip, bool Dragged = true)
  {
    DoubleClick(OnLeader);
    // This point lies away from the signs and lines that the tests build, so the click hits none
    // of them; ShowGrips makes the same click before it reads the grips.
    Click({390, 290});
    Click(Grip);
    if (Dragged) {
      // An ASSERT in a helper leaves the helper and not the test, so the calling test runs on
      // after a failure here.
      ASSERT_EQ(Cmd->CurrentCommandClass(), "TcmEditSpecznak");
    }
  }

  std::optional<TDraftServicesScope> FServices;
  int Dialogs = 0;
  std::vector<int> Kinds;
  // The default is OK; tests set it to false for a cancel and must set it back before they expect
  // a commit.
  bool Answer = true;
  std::string NewText = "Б";
  // Called from inside the dialog callback when set. It lets a test act on the window while the
  // command waits.
  std::function<void()> OnDialog;
};

// Tol bounds each coordinate on its own, not the distance between the points.
void ExpectNearPnt(const Pnt& Want, const Pnt& Got, double Tol)
{
  EXPECT_NEAR(Want.xp, Got.xp, Tol);
  EXPECT_NEAR(Want.yp, Got.yp, Tol);
}

TEST_F(SignEditTest, DraggingTheKneeOfAKindFiveSignDragsTheShelfEndAlong)
{
  MakeSign(5, {100, 100}, {150, 150}, {200, 150}, {"А", "", "", ""});
  // Measured on the built sign before the drag, because the commit replaces that sign and its old
  // shelf can no longer be read from the layer.
  const double shelf = PntDistance(LineOf(SignAt(0), 1).pl1, LineOf(SignAt(0), 1).pl2);
  PressGrip({125, 125}, {150, 150});
  Move({160, 170});
  Click({160, 170});
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
  ASSERT_EQ(Layer().Count(), 1);
  const TSpecznak& s = SignAt(0);
  ExpectNearPnt({100, 100}, s.Tp, 1e-9);
  // The looser tolerance of 1 is for where the mouse position lands. The shelf must still start
  // exactly at the knee, wherever that came to be, so the next checks use 1e-9.
  ExpectNearPnt({160, 170}, LineOf(s, 0).pl2, 1);
  const LIN sh = LineOf(s, 1);
  ExpectNearPnt(LineOf(s, 0).pl2, sh.pl1, 1e-9);
  EXPECT_NEAR(sh.pl2.yp, sh.pl1.yp, 1e-9);
  EXPECT_NEAR(PntDistance(sh.pl1, sh.pl2), shelf, 1e-6);
  TSignTexts t;
  GetSpecznakTexts(s, t);
  EXPECT_EQ(t[0], "А");
}

// Ortho is switched off in the set-up, so the snapping seen here belongs to the shelf itself. From
// the knee at {150, 150} the cursor at {150, 215} is 0 across and 65 up, which makes the shelf
// vertical.
TEST_F(SignEditTest, ADiagonalDragOfTheShelfEndSnapsTheShelf)
{
  MakeSign(5, {100, 100}, {150, 150}, {200, 150}, {"", "", "", ""});
  PressGrip({125, 125}, {200, 150});
  Move({150, 215}); // mostly upward: a vertical shelf
  Click({150, 215});
  const LIN sh = LineOf(SignAt(0), 1);
  EXPECT_NEAR(sh.pl1.xp, sh.pl2.xp, 1e-9);
  EXPECT_GT(sh.pl2.yp, sh.pl1.yp);
}

TEST_F(SignEditTest, ASteepLeaderShowsTwoFieldsAndOkCommitsTheText)
{
  const Pnt knee{150, 150};
  // The leader leaves the knee at 100 degrees, just past the vertical: p1 is about {139.6, 209.1},
  // 10.4 to the left and 59.1 up. This steepness is what brings the dialog down to two fields.
  const double a = 100 * std::numbers::pi / 180;
  const Pnt p1{knee.xp + 60 * std::cos(a), knee.yp + 60 * std::sin(a)};
  MakeSign(3, p1, knee, {200, 150}, {"А", "", "", ""});
  // A copy, not a reference into the sign, since OK replaces the sign. Its tp is the place where
  // the text grip is pressed.
  const StrTxtNew text = *SignAt(0).Structur->Items(2)->TextLine();
  PressGrip({(p1.xp + knee.xp) / 2, (p1.yp + knee.yp) / 2}, text.tp, false);
  EXPECT_EQ(Dialogs, 1);
  ASSERT_EQ(Kinds.size(), 1u);
  EXPECT_EQ(Kinds[0], 2);
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
  TSignTexts t;
  GetSpecznakTexts(SignAt(0), t);
  EXPECT_EQ(t[0], "Б");
}

TEST_F(SignEditTest, CancelLeavesTheSignAndUndoRestoresItAtItsIndex)
{
  {
    // An element ahead of the sign puts it at index 1, so the checks cover its place in the layer
    // and not just its presence.
    TNotDrawGuard quiet;
    AddLin(Layer(), TLinSpec{{}, 1, LIN{{0, 0}, {10, 0}}});
  }
  MakeSign(5, {100, 100}, {150, 150}, {200, 150}, {"А", "", "", ""});
  const TElement* before = Layer().Items(1);
  const StrTxtNew text = *SignAt(1).Structur->Items(2)->TextLine();
  Answer = false;
  PressGrip({125, 125}, text.tp, false);
  EXPECT_EQ(Dialogs, 1);
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
  // Comparing addresses shows that a cancel does not even swap the sign for an equal one. After OK
  // the address must differ.
  EXPECT_EQ(Layer().Items(1), before);
  Answer = true;
  PressGrip({125, 125}, text.tp, false);
  EXPECT_EQ(Dialogs, 2);
  ASSERT_EQ(Layer().Count(), 2);
  EXPECT_NE(Layer().Items(1), before);
  // One undo step has to bring back the whole sign. The count stays at 2 before and after it, so
  // the edit is a replacement and not an added sign with the old one left over.
  TekOtkat()->Get();
  ASSERT_EQ(Layer().Count(), 2);
  TSignTexts t;
  GetSpecznakTexts(SignAt(1), t);
  EXPECT_EQ(t[0], "А");
  ExpectNearPnt({150, 150}, LineOf(SignAt(1), 0).pl2, 1e-9);
}

TEST_F(SignEditTest, ARepaintWhileTheDialogIsOpenOpensNoSecondOne)
{
  MakeSign(5, {100, 100}, {150, 150}, {200, 150}, {"А", "", "", ""});
  const StrTxtNew text = *SignAt(0).Structur->Items(2)->TextLine();
  // The paints run synchronously from within the dialog callback, nested in the command's step. If
  // that step were run again without a guard, Dialogs would rise above 1.
  OnDialog = [this] {
    Window->PaintBoxPaint();
    Window->PaintBoxPaint();
  };
  PressGrip({125, 125}, text.tp, false);
  EXPECT_EQ(Dialogs, 1);
}

TEST_F(SignEditTest, ALeaderAlongTheShelfIsRefused)
{
  MakeSign(5, {100, 100}, {150, 150}, {200, 150}, {"А", "", "", ""});
  PressGrip({125, 125}, {100, 100});
  Move({250, 150}); // to the right of the knee, along a shelf to the right
  Click({250, 150});
  EXPECT_EQ(EHost->HintKind(), imkError);
  EXPECT_EQ(EHost->Hint(), "Некорректное задание параметра.");
  // A refusal does not end the command. The grip stays in hand for another try, and the sign in
  // the layer keeps its old start at {100, 100}.
  EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmEditSpecznak");
  ExpectNearPnt({100, 100}, SignAt(0).Tp, 1e-9);
}

TEST_F(SignEditTest, APositionCalloutTakesItsLinesFromTheGroupDialog)
{
  std::vector<std::string> lines{"1", "2"};
  {
    TNotDrawGuard quiet;
    TNewStructure<TSpecznak> s = NewSpecznak(Layer(), 19, {100, 100});
    BuildPositionSign(::Editor(), true, {100, 100}, {150, 150}, lines);
  }
  std::vector<std::string> seen;
  // The callback holds a reference to the local seen, so it may run only while this test is on the
  // stack.
  Cmd->PositionGroupDialog = [&](std::vector<std::string>& L) {
    seen = L;
    L.push_back("3");
    return true;
  };
  const StrTxtNew text = *SignAt(0).Structur->Items(1)->TextLine();
  PressGrip({125, 125}, text.tp, false);
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2"}));
  // TextLine gives null for an element without text, so each comparison adds 1 for a text and 0
  // for anything else.
  int texts = 0;
  for (int i = 0; i < SignAt(0).Structur->Count(); ++i)
    texts += SignAt(0).Structur->Items(i)->TextLine() != nullptr;
  EXPECT_EQ(texts, 3);
}

TEST_F(SignEditTest, ACircleSignRefusesAnInscriptionInTheForbiddenZone)
{
  {
    TNotDrawGuard quiet;
    TNewStructure<TSpecznak> s = NewSpecznak(Layer(), 36, {100, 100});
    BuildShelfSign(::Editor(), 36, true, {100, 100}, {160, 100}, "1", "", "");
  }
  LIN leader{};
  // The leader is found as the first line with a start style, so the test does not depend on where
  // the builder puts it among the circle and the other lines.
  for (int i = 0; i < SignAt(0).Structur->Count(); ++i)
    if (const TElement* e = SignAt(0).Structur->Items(i); e->nom == ElemLine && e->tipns != 0) {
      leader = e->View().L;
      break;
    }
  const Pnt grip2 = leader.pl2;
  const Pnt grip1 = leader.pl1;
  PressGrip(MiddlePnt(grip1, grip2), grip2);
  const double a = 100 * std::numbers::pi / 180;
  // 50 units from the leader's start at 100 degrees, about 8.7 to the left and 49.2 up: too steep
  // for the inscription. The later point at 40 across and 40 up lies at 45 degrees and is accepted
  // by the same running command.
  const Pnt steep{grip1.xp + 50 * std::cos(a), grip1.yp + 50 * std::sin(a)};
  Move(steep);
  Click(steep);
  EXPECT_EQ(EHost->HintKind(), imkError);
  EXPECT_EQ(EHost->Hint(), "Надпись в запретной зоне");
  EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmEditSpecznak");
  const Pnt flat{grip1.xp + 40, grip1.yp + 40};
  Move(flat);
  Click(flat);
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
  ASSERT_EQ(Layer().Count(), 1);
  EXPECT_EQ(SignAt(0).nomspc, 36);
}

TEST_F(SignEditTest, ARoughnessTipSlidesAlongTheLineUnderItAndKeepsItsText)
{
  {
    TNotDrawGuard quiet;
    // The tip needs a line under it to slide along. With that line at y = 100, the cursor at {180,
    // 106} gives a tip near x = 180 whose y is still 100; the 6 units off the line are dropped.
    AddLin(Layer(), TLinSpec{{}, 1, LIN{{0, 100}, {300, 100}}});
    TNewStructure<TSpecznak> s = NewSpecznak(Layer(), 41, {150, 100});
    BuildRoughnessSign(::Editor(), 41, true, {150, 100}, 0, {150, 130}, "Ra 3,2", "", "", false, LIN{}, LIN{});
  }
  const TSpecznak& sign = SignAt(1);
  // Copied out before the drag. After the commit the sign is fetched again as edited, because the
  // earlier reference names the replaced element.
  const LIN first = LineOf(sign, 0);
  PressGrip(MiddlePnt(first.pl1, first.pl2), {150, 100});
  Move({180, 106});
  Click({180, 106});
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
  ASSERT_EQ(Layer().Count(), 2);
  const TSpecznak& edited = SignAt(1);
  EXPECT_EQ(edited.nomspc, 41);
  EXPECT_NEAR(edited.Tp.yp, 100, 1e-9); // on the line
  EXPECT_NEAR(edited.Tp.xp, 180, 1);
  // The text is searched for through the whole inner list, since the rebuilt sign need not keep it
  // at a known index.
  bool text = false;
  for (int i = 0; i < edited.Structur->Count(); ++i)
    if (const StrTxtNew* t = edited.Structur->Items(i)->TextLine())
      text = text || t->txt == "Ra 3,2";
  EXPECT_TRUE(text);
}

TEST_F(SignEditTest, ADirectionArrowTurnsTowardsTheCursorAboutItsStart)
{
  {
    TNotDrawGuard quiet;
    TNewStructure<TSpecznak> s = NewSpecznak(Layer(), 50, {100, 100});
    BuildDirectionArrow(::Editor(), 50, {100, 100}, 0);
  }
  const TOblBufer& in = *SignAt(0).Structur;
  const Pnt end = in.Items(in.Count() - 1)->View().L.pl2;
  // The cursor gives the direction and not the length: at {100, 200} it is 100 above the start,
  // yet the arrow must keep the length measured here while it turns to a right angle.
  const double length = PntDistance({100, 100}, end);
  PressGrip(MiddlePnt({100, 100}, end), end);
  Move({100, 200});
  Click({100, 200});
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
  const TSpecznak& s = SignAt(0);
  ExpectNearPnt({100, 100}, s.Tp, 1e-9);
  const TOblBufer& after = *s.Structur;
  const Pnt turned = after.Items(after.Count() - 1)->View().L.pl2;
  EXPECT_NEAR(PntAngle(s.Tp, turned), std::numbers::pi / 2, 0.02);
  EXPECT_NEAR(PntDistance(s.Tp, turned), length, 1e-6);
}

// Needs no editor, so it is a plain test without the fixture. The edit tests rely on the same
// function through the Kinds list, which makes this table the place to look first when their field
// counts fail.
TEST(SignDialogFields, TheRefusalTableOfFieldCounts)
{
  struct Case {
    int Kind;
    bool Flag;
    int Fields;
  } cases[] = {{1, false, 4}, {11, true, 2},  {12, false, 2}, {18, true, 2}, {47, false, 2}, {23, false, 4},
               {30, true, 4}, {35, false, 3}, {38, true, 2},  {41, false, 3}, {42, true, 3}, {43, false, 1},
               {19, false, 1}, {52, false, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(SignDialogFieldCount(c.Kind, c.Flag), c.Fields) << c.Kind;
}

// Every element of a sign's inner list with its geometry, to compare states.
std::string Describe(const TOblBufer& List)
{
  std::ostringstream s;
  // Nine significant digits hide the rounding noise of a rebuild: 100.0000000001 prints as 100. A
  // real move still shows.
  s.precision(9);
  for (int i = 0; i < List.Count(); ++i) {
    const TElement& e = *List.Items(i);
    const TDraftElemView v = e.View();
    // Both the line and the circle part of the view are printed for every element, whatever its
    // type. Two states that differ in something not printed here, such as a pen, compare as equal.
    s << int(e.nom) << ' ' << v.L.pl1.xp << ' ' << v.L.pl1.yp << ' ' << v.L.pl2.xp << ' ' << v.L.pl2.yp << ' '
      << v.O.pl1.xp << ' ' << v.O.pl1.yp << ' ' << v.O.RO << ' ' << e.tipns << ' ' << e.tipks;
    if (const StrTxtNew* t = e.TextLine())
      s << " '" << t->txt << "' " << t->tp.xp << ' ' << t->tp.yp;
    s << '\n';
  }
  return s.str();
}

// The texts come in the order of the inner list, and the expected lists such as {"A", "B"} depend
// on that order.
std::vector<std::string> TextsOf(const TSpecznak& S)
{
  std::vector<std::string> t;
  for (int i = 0; i < S.Structur->Count(); ++i)
    if (const StrTxtNew* l = S.Structur->Items(i)->TextLine())
      t.push_back(l->txt);
  return t;
}

// Keeps the order of the inner list, which the checks use to tell lines apart: the leader of the
// cells is the first, the sides of an outline are the first four, and a shelf is the last.
std::vector<LIN> LinesOf(const TSpecznak& S)
{
  std::vector<LIN> l;
  for (int i = 0; i < S.Structur->Count(); ++i)
    if (const TElement* e = S.Structur->Items(i); e->nom == ElemLine)
      l.push_back(e->View().L);
  return l;
}

// The lines of a sign that carry an end style (its leaders and arrows).
std::vector<LIN> ArrowedLinesOf(const TSpecznak& S)
{
  std::vector<LIN> l;
  for (int i = 0; i < S.Structur->Count(); ++i)
    if (const TElement* e = S.Structur->Items(i); e->nom == ElemLine && (e->tipns != 0 || e->tipks != 0))
      l.push_back(e->View().L);
  return l;
}

// The lower left and upper right corners of the first N lines.
std::array<double, 4> Bounds(const std::vector<LIN>& L, size_t N)
{
  // Starts inside out, so that the first point sets all four values. Without lines the result
  // stays inverted, with a lower left corner above the upper right one.
  std::array<double, 4> b{1e9, 1e9, -1e9, -1e9};
  for (size_t i = 0; i < N && i < L.size(); ++i)
    for (const Pnt& p : {L[i].pl1, L[i].pl2}) {
      b[0] = std::min(b[0], p.xp);
      b[1] = std::min(b[1], p.yp);
      b[2] = std::max(b[2], p.xp);
      b[3] = std::max(b[3], p.yp);
    }
  return b;
}

// The first circle of the sign, or nothing. Callers check for a value before they read from it.
std::optional<TDraftElemView> CircleOf(const TSpecznak& S)
{
  for (int i = 0; i < S.Structur->Count(); ++i)
    if (const TElement* e = S.Structur->Items(i); e->nom == ElemCircle)
      return e->View();
  return std::nullopt;
}

using namespace SignSupport;

// The signs of the edit scripts, made by their builders.
void BuildBox()
{
  BuildTextBoxSign(::Editor(), {100, 100}, "AB", 1, 1);
}
void BuildCells()
{
  // The leader is drawn before the cells and so becomes element 0. The sign is anchored at the
  // leader's start {80, 90}, while the cells hang on its other end {100, 100}.
  Line(::Editor(), true, {80, 90}, {100, 100}, ThinLine, ArrowEnd);
  BuildMarkSign(::Editor(), 25, {100, 100}, "A", 20, 10, "B", "", "");
}
void BuildColumn()
{
  Line(::Editor(), true, {80, 90}, {100, 100}, ThinLine, ArrowEnd);
  BuildMarkSign(::Editor(), 29, {100, 100}, "A", 20, 10, "B", "", "");
}
void BuildCircle()
{
  // The second point lies on the circle, 10 above the centre, which gives the radius 10 that the
  // drag table expects. The knee is {140, 140} and the shelf runs right towards {170, 140}.
  BuildCircleLeaderSign(::Editor(), true, {100, 100}, {100, 110}, "AB", {170, 140}, {140, 140});
}
void BuildSlot()
{
  // Shares its points with BuildRect and differs in the first flag, which rounds the outline. Null
  // stands in place of a running command, since none is active while the sign is built.
  BuildOutlineSign(::Editor(), nullptr, true, true, {80, 80}, {120, 100}, "Т", {200, 150}, {160, 150});
}
void BuildRect()
{
  BuildOutlineSign(::Editor(), nullptr, false, true, {80, 80}, {120, 100}, "Т", {200, 150}, {160, 150});
}
void BuildView()
{
  BuildViewArrowSign(::Editor(), true, {100, 100}, "А", 0);
}
void BuildSection()
{
  BuildSectionLine(::Editor(), true, {{100, 100}, {200, 100}}, {150, 150}, "А");
}
// The note of kind 47 with a further leader from (80, 40).
void BuildMulti()
{
  BuildSpecznak1to18(::Editor(), 47, {60, 60}, {100, 100}, {140, 100}, ArrowEnd, NoEnd, {"А", "", "", ""});
  Line(::Editor(), true, {80, 40}, {100, 100}, ThinLine, ArrowEnd);
}
void BuildDirection()
{
  BuildDirectionArrow(::Editor(), 51, {100, 100}, 0);
}

// The signs of the kinds whose builders read more than their arguments, each editable
// by its grips on a real window.
class SignKindEditTest : public SignEditTest {
protected:
  using TBuild = std::function<void()>;

  void SetUp() override
  {
    SignEditTest::SetUp();
    // The grips go where the script says, not to the nearest point of the sign.
    Editor->AutoBindingEnabled = false;
  }

  // A line first, so that the sign sits at index 1 of its layer.
  TSpecznak& Make(int Kind, const Pnt& Anchor, const TBuild& Build)
  {
    TNotDrawGuard quiet;
    // The line is added to an empty layer alone, so a test must clear the layer before it makes
    // another sign; otherwise SignAt(1) would still be the earlier one.
    if (Layer().Count() == 0)
      AddLin(Layer(), TLinSpec{{}, 1, LIN{{0, 0}, {10, 0}}});
    TNewStructure<TSpecznak> s = NewSpecznak(Layer(), Kind, Anchor);
    Build();
    return s.Made();
  }
  // The grip-driven builders take their first point from the grips.
  void AtGrips(std::initializer_list<Pnt> P, const TBuild& Build)
  {
    TShapeList& g = *Editor->Model.ShapeList2D;
    for (const Pnt& p : P)
      g.Copy(p);
    Build();
    // The points put in for the builder share their collection with the grips of an edit. Left
    // there, they could be taken for grips by ShowGrips.
    g.Cleer();
  }
  TShapeList& Grips() const { return *Editor->Model.ShapeList2D; }
  TBuild Circled()
  {
    return [this] { AtGrips({{100, 100}}, [] { BuildCircledText(::Editor(), true, "7"); }); };
  }
  // A point on the sign's first line or circle, where a double click finds it.
  static Pnt OnSign(const TSpecznak& S)
  {
    for (int i = 0; i < S.Structur->Count(); ++i) {
      const TElement* e = S.Structur->Items(i);
      const TDraftElemView v = e->View();
      if (e->nom == ElemLine)
        return MiddlePnt(v.L.pl1, v.L.pl2);
      // A circle is picked on its outline, at the right of the centre, because its centre is not a
      // point of the curve.
      if (e->nom == ElemCircle)
        return {v.O.pl1.xp + v.O.RO, v.O.pl1.yp};
    }
    return S.Tp;
  }
  // Shows the grips of the sign at index 1; their positions.
  std::vector<Pnt> ShowGrips()
  {
    DoubleClick(OnSign(SignAt(1)));
    Click({390, 290});
    std::vector<Pnt> g;
    // The collection counts from 1 and the vector from 0, so grip N of the tables is element N - 1
    // of the result.
    for (int i = 1; i <= Grips().Count(); ++i)
      g.push_back(Grips().Point(i));
    return g;
  }
  // Drags grip N of the sign to To as a user does: press, move, click.
  void Drag(int N, const Pnt& To)
  {
    const std::vector<Pnt> g = ShowGrips();
    ASSERT_GE(int(g.size()), N);
    Click(g[size_t(N - 1)]);
    ASSERT_EQ(Cmd->CurrentCommandClass(), "TcmEditSpecznak");
    Move(To);
    Click(To);
  }
  // After a commit: the sign replaced at its index, and one undo puts the old one back.
  void ExpectOneUndoStepBackTo(const std::string& Before)
  {
    // Carries out the undo itself and leaves the old sign in the layer. Checks of the edited sign
    // must therefore come before this call.
    EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
    ASSERT_EQ(Layer().Count(), 2);
    // Without this check an edit that changed nothing would pass the comparison after the undo as
    // well.
    EXPECT_NE(Describe(*SignAt(1).Structur), Before);
    TekOtkat()->Get();
    ASSERT_EQ(Layer().Count(), 2);
    EXPECT_EQ(Describe(*SignAt(1).Structur), Before);
    EXPECT_NE(Layer().Items(0)->nom, ElemSign);
  }
  // Esc in the middle of a drag: the command ends, the sign is as it was and no
  // rubber image is left on the canvas.
  void ExpectCancelLeavesAll(int Kind, const Pnt& Anchor, const TBuild& Build, int N, const Pnt& To)
  {
    // Starts from a fresh sign, so it does not depend on what the drag and undo before it left
    // behind.
    Layer().AllClear();
    Make(Kind, Anchor, Build);
    const std::string before = Describe(*SignAt(1).Structur);
    RepaintChild2D(*Editor);
    Idle();
    // Taken before the grips are shown, so the final comparison fails on a leftover grip mark as
    // well as on a rubber image.
    const QImage clean = Screen();
    const std::vector<Pnt> g = ShowGrips();
    ASSERT_GE(int(g.size()), N);
    Click(g[size_t(N - 1)]);
    ASSERT_EQ(Cmd->CurrentCommandClass(), "TcmEditSpecznak");
    // Two moves on purpose: the image drawn at the halfway point has to be wiped when the cursor
    // goes on, and the one at To when Esc ends the command.
    Move(MiddlePnt(g[size_t(N - 1)], To));
    Move(To);
    Key(27);
    Idle();
    EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
    ASSERT_EQ(Layer().Count(), 2);
    EXPECT_EQ(Describe(*SignAt(1).Structur), before);
    EXPECT_TRUE(Screen() == clean);
  }
};

// One row serves three runs: the committed drag, its undo and the cancelled drag. Grip counts from
// 1, and Check gets a copy of the sign from before the edit together with the new one.
struct TDragCase {
  const char* Name;
  int Kind;
  Pnt Anchor;
  std::function<void()> Build;
  int Grips;  // how many the grip collection gives
  int Grip;   // the one dragged
  Pnt To;
  std::function<void(const TSpecznak& Old, const TSpecznak& New)> Check;
};


void ExpectNearLin(const LIN& Want, const LIN& Got, double Tol)
{
  ExpectNearPnt(Want.pl1, Got.pl1, Tol);
  ExpectNearPnt(Want.pl2, Got.pl2, Tol);
}

TEST_F(SignKindEditTest, DraggedGripsRebuildTheSignAsOneUndoStep)
{
  const TBuild box = BuildBox, cells = BuildCells, column = BuildColumn, circle = BuildCircle, slot = BuildSlot, rect = BuildRect,
               view = BuildView, section = BuildSection, multi = BuildMulti, direction = BuildDirection,
               circled = Circled();

  const TDragCase cases[] = {
      {"the framed text moved by its corner", 22, {100, 100}, box, 2, 1, {130, 120},
       [](const TSpecznak&, const TSpecznak& S) {
         EXPECT_EQ(TextsOf(S), (std::vector<std::string>{"AB"}));
         ExpectNearPnt({130, 120}, S.Tp, 1e-9);
         ASSERT_EQ(LinesOf(S).size(), 4u);
         ExpectNearPnt({130, 120}, LinesOf(S)[0].pl1, 1e-9);
       }},
      {"the cells turned to the lower left by the last grip", 25, {80, 90}, cells, 4, 4, {60, 70},
       [](const TSpecznak& Old, const TSpecznak& S) {
         EXPECT_EQ(TextsOf(S), (std::vector<std::string>{"A", "B"}));
         EXPECT_EQ(S.Structur->Count(), Old.Structur->Count());
         const std::vector<LIN> l = LinesOf(S);
         ASSERT_FALSE(l.empty());
         ExpectNearLin({{80, 90}, {100, 100}}, l[0], 1e-9);
         EXPECT_EQ(S.Structur->Items(0)->tipns, ArrowEnd);
         // The leader at index 0 is skipped because it stays where it was. The cells must lie
         // wholly to the left of and below their corner {100, 100}, towards the cursor at {60,
         // 70}.
         for (size_t i = 1; i < l.size(); ++i)
           for (const Pnt& p : {l[i].pl1, l[i].pl2}) {
             EXPECT_LE(p.xp, 100 + 1e-6) << i;
             EXPECT_LE(p.yp, 100 + 1e-6) << i;
           }
       }},
      {"the cells moved with their corner", 25, {80, 90}, cells, 4, 2, {120, 130},
       [](const TSpecznak& Old, const TSpecznak& S) {
         EXPECT_EQ(TextsOf(S), (std::vector<std::string>{"A", "B"}));
         const std::vector<LIN> was = LinesOf(Old), l = LinesOf(S);
         ASSERT_EQ(l.size(), was.size());
         ExpectNearLin({{80, 90}, {120, 130}}, l[0], 1e-9);
         // The corner goes from {100, 100} to {120, 130}, so each line of the cells shifts by {20,
         // 30}. The leader only has its end moved; its start stays at {80, 90}.
         for (size_t i = 1; i < l.size(); ++i)
           ExpectNearLin({was[i].pl1 + Pnt{20, 30}, was[i].pl2 + Pnt{20, 30}}, l[i], 1e-9);
       }},
      {"the column turned to the lower left by the last grip", 29, {80, 90}, column, 4, 4, {60, 70},
       [](const TSpecznak& Old, const TSpecznak& S) {
         EXPECT_EQ(TextsOf(S), (std::vector<std::string>{"A", "B"}));
         EXPECT_EQ(S.Structur->Count(), Old.Structur->Count());
         const std::vector<LIN> l = LinesOf(S);
         ExpectNearLin({{80, 90}, {100, 100}}, l[0], 1e-9);
         // The leader is left out of the bounds, since its start at {80, 90} would otherwise count
         // as part of the column.
         const auto [x0, y0, x1, y1] = Bounds({l.begin() + 1, l.end()}, l.size() - 1);
         EXPECT_NEAR(x1, 100, 1e-9);
         EXPECT_NEAR(y1, 100, 1e-9);
         EXPECT_LT(x0, 100);
         EXPECT_LT(y0, 100);
       }},
      {"the cells' leader started elsewhere", 25, {80, 90}, cells, 4, 1, {60, 60},
       [](const TSpecznak& Old, const TSpecznak& S) {
         EXPECT_EQ(TextsOf(S), (std::vector<std::string>{"A", "B"}));
         const std::vector<LIN> was = LinesOf(Old), l = LinesOf(S);
         ASSERT_EQ(l.size(), was.size());
         ExpectNearLin({{60, 60}, {100, 100}}, l[0], 1e-9);
         for (size_t i = 1; i < l.size(); ++i)
           ExpectNearLin(was[i], l[i], 1e-9);
       }},
      {"the circle sign moved whole by its centre", 31, {100, 100}, circle, 5, 1, {90, 90},
       [](const TSpecznak& Old, const TSpecznak& S) {
         EXPECT_EQ(TextsOf(S), (std::vector<std::string>{"AB"}));
         ASSERT_TRUE(CircleOf(S));
         ExpectNearPnt({90, 90}, CircleOf(S)->O.pl1, 1e-9);
         EXPECT_NEAR(CircleOf(S)->O.RO, 10, 1e-9);
         const std::vector<LIN> was = LinesOf(Old), l = LinesOf(S);
         ASSERT_EQ(l.size(), was.size());
         // The centre moves from {100, 100} to {90, 90}, and the leader and shelf must follow by
         // the same {-10, -10}.
         for (size_t i = 0; i < l.size(); ++i)
           ExpectNearLin({was[i].pl1 + Pnt{-10, -10}, was[i].pl2 + Pnt{-10, -10}}, l[i], 1e-6);
       }},
      {"the circle sign's radius", 31, {100, 100}, circle, 5, 2, {125, 100},
       [](const TSpecznak& Old, const TSpecznak& S) {
         ASSERT_TRUE(CircleOf(S));
         ExpectNearPnt({100, 100}, CircleOf(S)->O.pl1, 1e-9);
         // The new radius is the distance from the centre {100, 100} to the cursor {125, 100},
         // that is 25.
         EXPECT_NEAR(CircleOf(S)->O.RO, 25, 1e-9);
         ExpectNearPnt(LinesOf(Old)[0].pl2, LinesOf(S)[0].pl2, 1e-9);
         EXPECT_EQ(TextsOf(S), (std::vector<std::string>{"AB"}));
       }},
      {"the circle sign's shelf turned by the x of its end", 31, {100, 100}, circle, 5, 4, {60, 200},
       [](const TSpecznak& Old, const TSpecznak& S) {
         const std::vector<LIN> was = LinesOf(Old), l = LinesOf(S);
         ASSERT_EQ(l.size(), was.size());
         ExpectNearLin(was[0], l[0], 1e-9);
         ExpectNearPnt({140, 140}, l.back().pl1, 1e-9);
         EXPECT_NEAR(l.back().pl2.yp, 140, 1e-9);
         // The cursor at {60, 200} is left of the knee at x = 140, so the shelf flips to the left.
         // Its y of 200 has no effect: the shelf stays level at 140.
         EXPECT_LT(l.back().pl2.xp, 140);
         EXPECT_EQ(TextsOf(S), (std::vector<std::string>{"AB"}));
       }},
      {"the outline's first corner alone", 33, {80, 80}, rect, 5, 1, {70, 60},
       [](const TSpecznak& Old, const TSpecznak& S) {
         const std::vector<LIN> was = LinesOf(Old), l = LinesOf(S);
         ASSERT_EQ(l.size(), was.size());
         // The first four lines are the outline. Its corner moves from {80, 80} to {70, 60} while
         // the opposite one stays at {120, 100}, giving 70 to 120 across and 60 to 100 up.
         const auto [x0, y0, x1, y1] = Bounds(l, 4);
         EXPECT_NEAR(x0, 70, 1e-9);
         EXPECT_NEAR(x1, 120, 1e-9);
         EXPECT_NEAR(y0, 60, 1e-9);
         EXPECT_NEAR(y1, 100, 1e-9);
         ExpectNearPnt({70, 60}, S.Tp, 1e-9);
         ExpectNearLin(was.back(), l.back(), 1e-9);
       }},
      {"the outline's far corner", 33, {80, 80}, rect, 5, 2, {130, 110},
       [](const TSpecznak&, const TSpecznak& S) {
         const std::vector<LIN> l = LinesOf(S);
         ASSERT_GE(l.size(), 4u);
         const auto [x0, y0, x1, y1] = Bounds(l, 4);
         EXPECT_NEAR(x0, 80, 1e-9);
         EXPECT_NEAR(x1, 130, 1e-9);
         EXPECT_NEAR(y0, 80, 1e-9);
         EXPECT_NEAR(y1, 110, 1e-9);
         EXPECT_EQ(TextsOf(S), (std::vector<std::string>{"Т"}));
       }},
      {"the rounded outline's knee takes the shelf along", 32, {80, 80}, slot, 5, 3, {170, 160},
       [](const TSpecznak& Old, const TSpecznak& S) {
         const std::vector<LIN> was = LinesOf(Old), l = LinesOf(S);
         ASSERT_EQ(l.size(), was.size());
         // The last two lines are the leader and the shelf. Both must meet at the new knee, and
         // the shelf keeps its length instead of stretching from its old end.
         ExpectNearPnt({170, 160}, l[l.size() - 2].pl2, 1e-9);
         ExpectNearPnt({170, 160}, l.back().pl1, 1e-9);
         EXPECT_NEAR(l.back().pl2.yp, 160, 1e-9);
         EXPECT_NEAR(PntDistance(l.back().pl1, l.back().pl2), PntDistance(was.back().pl1, was.back().pl2), 1e-9);
         EXPECT_EQ(TextsOf(S), (std::vector<std::string>{"Т"}));
       }},
      {"the view arrow turned about its tip", 39, {100, 100}, view, 3, 1, {40, 160},
       [](const TSpecznak& Old, const TSpecznak& S) {
         const Pnt tip = LinesOf(Old)[0].pl2;
         // The arrow keeps a fixed length of 15 drawing millimetres from its tip, so the cursor
         // {40, 160} sets only the direction in which the start lies.
         EXPECT_NEAR(PntDistance(S.Tp, tip), Mm(::Editor(), 15), 1e-9);
         EXPECT_NEAR(PntAngle(tip, S.Tp), PntAngle(tip, {40, 160}), 1e-9);
         EXPECT_NEAR(PntAngle(LinesOf(S)[0].pl1, LinesOf(S)[0].pl2), PntAngle(S.Tp, tip), 1e-9);
         EXPECT_EQ(TextsOf(S), (std::vector<std::string>{"А"}));
       }},
      {"the view arrow aimed by its second grip", 39, {100, 100}, view, 3, 2, {100, 160},
       [](const TSpecznak&, const TSpecznak& S) {
         ExpectNearPnt({100, 100}, S.Tp, 1e-9);
         EXPECT_NEAR(PntAngle(LinesOf(S)[0].pl1, LinesOf(S)[0].pl2), std::numbers::pi / 2, 1e-9);
         EXPECT_EQ(TextsOf(S), (std::vector<std::string>{"А"}));
       }},
      {"the section line's last vertex", 40, {100, 100}, section, 4, 2, {200, 150},
       [](const TSpecznak&, const TSpecznak& S) {
         // The expected sign is built from scratch into a separate list, and the two are compared
         // as text. The write guard sends the builder's elements to that list and must end before
         // the list is read.
         TOblBufer want{ScratchLayerNumber};
         {
           TOblWriteGuard write(&want);
           Pnt side{150, 150};
           // The side point turns with the section. The line swings from level to the direction of
           // {200, 150}, atan2(50, 100) or about 26.6 degrees, and the side is turned by as much
           // about the fixed vertex.
           RotatePntAbout(side, {100, 100}, std::atan2(50, 100));
           BuildSectionLine(::Editor(), true, {{100, 100}, {200, 150}}, side, "А");
         }
         EXPECT_EQ(Describe(want), Describe(*S.Structur));
         EXPECT_EQ(TextsOf(S), (std::vector<std::string>{"А", "А"}));
       }},
      {"the section line's first vertex", 40, {100, 100}, section, 4, 1, {100, 50},
       [](const TSpecznak&, const TSpecznak& S) {
         TOblBufer want{ScratchLayerNumber};
         {
           TOblWriteGuard write(&want);
           Pnt side{150, 150};
           // Here {200, 100} is the fixed vertex. Seen from it the first vertex lay at 180
           // degrees, so taking pi from the new direction leaves the turn of the section, again
           // about 26.6 degrees.
           RotatePntAbout(side, {200, 100}, PntAngle({200, 100}, {100, 50}) - std::numbers::pi);
           BuildSectionLine(::Editor(), true, {{100, 50}, {200, 100}}, side, "А");
         }
         EXPECT_EQ(Describe(want), Describe(*S.Structur));
         ExpectNearPnt({100, 50}, S.Tp, 1e-9);
       }},
      {"the multi-leader note's shelf end snapped upright", 47, {60, 60}, multi, 5, 2, {110, 150},
       [](const TSpecznak&, const TSpecznak& S) {
         std::optional<LIN> shelf;
         // The shelf is the one line without a style at either end. The cursor {110, 150} is 10
         // across and 50 up from the knee, so the shelf becomes vertical at x = 100.
         for (int i = 0; i < S.Structur->Count() && !shelf; ++i)
           if (const TElement* e = S.Structur->Items(i); e->nom == ElemLine && e->tipns == 0 && e->tipks == 0)
             shelf = e->View().L;
         ASSERT_TRUE(shelf);
         ExpectNearPnt({100, 100}, shelf->pl1, 1e-9);
         EXPECT_NEAR(shelf->pl2.xp, 100, 1e-9);
         EXPECT_GT(shelf->pl2.yp, 100);
         EXPECT_EQ(ArrowedLinesOf(S).size(), 2u);
       }},
      {"the multi-leader note's knee takes the shelf and leaders", 47, {60, 60}, multi, 5, 1, {110, 120},
       [](const TSpecznak&, const TSpecznak& S) {
         const std::vector<LIN> a = ArrowedLinesOf(S);
         ASSERT_EQ(a.size(), 2u);
         for (const LIN& l : a)
           EXPECT_TRUE(PntEqual(l.pl1, {110, 120}) || PntEqual(l.pl2, {110, 120}));
         EXPECT_EQ(TextsOf(S), (std::vector<std::string>{"А"}));
       }},
      {"a further leader end dropped on the main one", 47, {60, 60}, multi, 5, 4, {60, 60},
       [](const TSpecznak&, const TSpecznak& S) {
         const std::vector<LIN> a = ArrowedLinesOf(S);
         // Two leaders from the same point would coincide, so the edit keeps one of them.
         ASSERT_EQ(a.size(), 1u);
         EXPECT_TRUE(PntEqual(a[0].pl1, {60, 60}) || PntEqual(a[0].pl2, {60, 60}));
       }},
      {"the main leader end dropped on the knee takes the further one's place", 47, {60, 60}, multi, 5, 3,
       {100, 100},
       [](const TSpecznak&, const TSpecznak& S) {
         const std::vector<LIN> a = ArrowedLinesOf(S);
         ASSERT_EQ(a.size(), 1u);
         // A leader dropped on the knee would have no length and goes away. The leader from {80,
         // 40} remains and becomes the main one, so the sign's anchor moves there too.
         EXPECT_TRUE(PntEqual(a[0].pl1, {80, 40}) || PntEqual(a[0].pl2, {80, 40}));
         ExpectNearPnt({80, 40}, S.Tp, 1e-9);
       }},
      {"the direction arrow's start kept at its length from the end", 51, {100, 100}, direction, 2, 1, {100, 60},
       [](const TSpecznak& Old, const TSpecznak& S) {
         const Pnt end = LinesOf(Old).back().pl2;
         EXPECT_NEAR(PntDistance(S.Tp, end), Mm(::Editor(), 24.33), 1e-9);
         EXPECT_NEAR(PntAngle(end, S.Tp), PntAngle(end, {100, 60}), 1e-9);
       }},
      {"the circled text moved by its centre", 52, {100, 100}, circled, 2, 1, {130, 120},
       [](const TSpecznak&, const TSpecznak& S) {
         ASSERT_TRUE(CircleOf(S));
         ExpectNearPnt({130, 120}, CircleOf(S)->O.pl1, 1e-9);
         ExpectNearPnt({130, 120}, S.Tp, 1e-9);
         EXPECT_EQ(TextsOf(S), (std::vector<std::string>{"7"}));
       }},
  };
  for (const TDragCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Layer().AllClear();
    Make(c.Kind, c.Anchor, c.Build);
    // The layer's sign is about to be replaced, so Check needs its own copy of the old state.
    const std::unique_ptr<TElement> old = SignAt(1).Copy();
    const std::string before = Describe(*SignAt(1).Structur);
    EXPECT_EQ(int(ShowGrips().size()), c.Grips);
    // The first showing of the grips serves the count alone. Esc ends it, so that Drag can begin
    // with its own double click.
    Key(27);
    Drag(c.Grip, c.To);
    EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default) << EHost->Hint();
    ASSERT_EQ(Layer().Count(), 2);
    EXPECT_EQ(SignAt(1).nomspc, c.Kind);
    // Must come before the undo check, which puts the old sign back in the layer.
    c.Check(dynamic_cast<const TSpecznak&>(*old), SignAt(1));
    ExpectOneUndoStepBackTo(before);
    ExpectCancelLeavesAll(c.Kind, c.Anchor, c.Build, c.Grip, c.To);
  }
}

// The section line has two rows because grips 3 and 4 both open its dialog, and two texts because
// its one letter stands at both ends.
struct TDialogCase {
  int Kind;
  Pnt Anchor;
  std::function<void()> Build;
  int Grip;    // the text grip
  int Fields;  // how many fields the dialog shows
  std::vector<std::string> Texts;  // the sign's texts after "Б" is typed into the first
};

TEST_F(SignKindEditTest, TheTextGripOpensTheDialogOnceAndCancelLeavesTheSign)
{
  const TDialogCase cases[] = {
      {22, {100, 100}, BuildBox, 2, 1, {"Б"}},
      {25, {80, 90}, BuildCells, 3, 4, {"Б", "B"}},
      {31, {100, 100}, BuildCircle, 5, 1, {"Б"}},
      {33, {80, 80}, BuildRect, 5, 1, {"Б"}},
      {39, {100, 100}, BuildView, 3, 1, {"Б"}},
      {40, {100, 100}, BuildSection, 3, 1, {"Б", "Б"}},
      {40, {100, 100}, BuildSection, 4, 1, {"Б", "Б"}},
      {47, {60, 60}, BuildMulti, 5, 2, {"Б"}},
      {52, {100, 100}, Circled(), 2, 1, {"Б"}},
  };
  for (const TDialogCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    SCOPED_TRACE(c.Grip);
    Layer().AllClear();
    Make(c.Kind, c.Anchor, c.Build);
    const TElement* kept = Layer().Items(1);
    const std::string before = Describe(*SignAt(1).Structur);
    // The rows share one fixture, so the counters start again for each of them; the later checks
    // expect exactly two calls per row.
    Dialogs = 0;
    Kinds.clear();
    Answer = false;
    std::vector<Pnt> g = ShowGrips();
    ASSERT_GE(int(g.size()), c.Grip);
    Click(g[size_t(c.Grip - 1)]);
    EXPECT_EQ(Dialogs, 1);
    EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
    ASSERT_EQ(Layer().Count(), 2);
    // The same address and the same description: the cancelled dialog neither replaced the sign
    // nor changed it in place.
    EXPECT_EQ(Layer().Items(1), kept);
    EXPECT_EQ(Describe(*SignAt(1).Structur), before);

    // A repaint of the window while the dialog is up replays the step.
    Answer = true;
    OnDialog = [this] {
      Window->PaintBoxPaint();
      Window->PaintBoxPaint();
    };
    g = ShowGrips();
    Click(g[size_t(c.Grip - 1)]);
    // Taken off again so that the cancelled pass of the next row runs without repaints.
    OnDialog = nullptr;
    EXPECT_EQ(Dialogs, 2);
    ASSERT_EQ(Kinds.size(), 2u);
    EXPECT_EQ(Kinds[1], c.Fields);
    EXPECT_EQ(SignAt(1).nomspc, c.Kind);
    EXPECT_EQ(TextsOf(SignAt(1)), c.Texts);
    ExpectOneUndoStepBackTo(before);
  }
}

TEST_F(SignKindEditTest, ABlankLetterTakesTheLettersOffTheSectionLine)
{
  Make(40, {100, 100}, BuildSection);
  const size_t strokes = LinesOf(SignAt(1)).size();
  // Two spaces count as no letter at all. The edit is still committed, and the strokes counted
  // beforehand must all remain.
  NewText = "  ";
  const std::vector<Pnt> g = ShowGrips();
  ASSERT_EQ(g.size(), 4u);
  // The fourth grip is one of the two text grips of a section line.
  Click(g[3]);
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
  EXPECT_TRUE(TextsOf(SignAt(1)).empty());
  EXPECT_EQ(LinesOf(SignAt(1)).size(), strokes);
}

TEST_F(SignKindEditTest, FramedTextsWithALeaderHaveNoGrips)
{
  for (const int kind : {20, 21}) {
    SCOPED_TRACE(kind);
    Layer().AllClear();
    Make(kind, {60, 60}, [kind] {
      // The leader is what sets these signs apart from kind 22, which has grips. The two kinds
      // differ in the end style at the leader's start.
      Line(::Editor(), true, {60, 60}, {100, 100}, ThinLine, kind == 20 ? OpenEnd : ArrowEnd);
      BuildTextBoxSign(::Editor(), {100, 100}, "AB", 40, 40);
    });
    EXPECT_TRUE(ShowGrips().empty());
    // With no grips shown, a click on the leader's start must not begin an edit either.
    Click({60, 60});
    EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
  }
}

// Each row makes two attempts within one run of the command: To must be refused with Error, and
// Later must then be accepted without pressing the grip again.
struct TRefusalCase {
  const char* Name;
  int Kind;
  Pnt Anchor;
  std::function<void()> Build;
  int Grip;
  Pnt To;     // refused
  const char* Error;
  Pnt Later;  // accepted afterwards
  int Onto = 0;  // when set, To is the position of this grip
};

TEST_F(SignKindEditTest, RefusedDragsKeepTheCommandAndTheSign)
{
  // Has the main leader alone. In BuildMulti a leader dropped on the knee is simply removed; here
  // that would leave the note without any, so it is refused.
  const std::function<void()> single = [] {
    BuildSpecznak1to18(::Editor(), 47, {60, 60}, {100, 100}, {140, 100}, ArrowEnd, NoEnd, {"А", "", "", ""});
  };
  const TRefusalCase cases[] = {
      {"a rounded outline's knee inside it", 32, {80, 80}, BuildSlot, 3, {100, 90},
       "Tребуемое построение выполнить невозможно", {170, 160}},
      {"an outline's knee inside it", 33, {80, 80}, BuildRect, 3, {110, 90},
       "Tребуемое построение выполнить невозможно", {170, 160}},
      {"the shelf end on the knee", 47, {60, 60}, BuildMulti, 2, {100, 100}, "Конец отрезка совпадает с началом",
       {100, 140}},
      {"the only leader end on the knee", 47, {60, 60}, single, 3, {100, 100}, "Конец отрезка совпадает с началом",
       {60, 30}},
      {"the only leader end on the shelf end", 47, {60, 60}, single, 3, {}, "Конец отрезка совпадает с началом",
       {60, 30}, 2},
  };
  for (const TRefusalCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Layer().AllClear();
    Make(c.Kind, c.Anchor, c.Build);
    const std::string before = Describe(*SignAt(1).Structur);
    Pnt to = c.To;
    if (c.Onto > 0) {
      // The position is read from the sign itself, as the builder decides where the shelf ends.
      // Esc then closes this showing, because Drag opens its own.
      to = ShowGrips()[size_t(c.Onto - 1)];
      Key(27);
    }
    Drag(c.Grip, to);
    EXPECT_EQ(EHost->HintKind(), imkError);
    EXPECT_EQ(EHost->Hint(), c.Error);
    EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmEditSpecznak");
    ASSERT_EQ(Layer().Count(), 2);
    EXPECT_EQ(Describe(*SignAt(1).Structur), before);
    Move(c.Later);
    Click(c.Later);
    EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
    // The error hint of the refused attempt must be gone once the later point is accepted.
    EXPECT_NE(EHost->HintKind(), imkError);
    ExpectOneUndoStepBackTo(before);
  }
}

TEST_F(SignKindEditTest, TheCellsSideGripDrawsACircleAboutTheCellsCorner)
{
  Make(25, {80, 90}, BuildCells);
  RepaintChild2D(*Editor);
  Idle();
  // Kept from before the grips appear, as the state against which the drawn circle is looked for.
  const QImage clean = Screen();
  const std::vector<Pnt> g = ShowGrips();
  ASSERT_EQ(g.size(), 4u);
  ExpectNearPnt({100, 100}, g[1], 1e-9);
  Click(g[3]);
  // The cursor is 40 left of and 30 below the corner {100, 100}, which gives the radius of 50. The
  // four points tested lie on that circle to the right, above, left and below.
  Move({60, 70});
  // The circle about the third-last grip through the cursor, radius 50.
  const QImage dragged = Screen();
  auto marked = [&](const Pnt& P) {
    const TCanvasPoint c = Pixel(P);
    // Looks at the 3 by 3 pixels around the point, so that rounding to whole pixels does not miss
    // a thin line.
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (dragged.pixel(c.x + dx, c.y + dy) != clean.pixel(c.x + dx, c.y + dy))
          return true;
    return false;
  };
  EXPECT_TRUE(marked({150, 100}));
  EXPECT_TRUE(marked({100, 150}));
  EXPECT_TRUE(marked({50, 100}));
  EXPECT_TRUE(marked({100, 50}));
  // This point is about 35.4 from the centre, well inside the circle: the drag must draw an
  // outline there and not a filled disc.
  EXPECT_FALSE(marked({125, 125}));
  Click({60, 70});
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
}

TEST_F(SignKindEditTest, OrthoKeepsADraggedSectionVertexSquareToTheOneBefore)
{
  for (const bool ortho : {false, true}) {
    SCOPED_TRACE(ortho);
    Layer().AllClear();
    Make(40, {100, 100}, BuildSection);
    // Set after the sign is built, so that both runs start from the same sign.
    Editor->Context.Drafting.OrthoOn = ortho;
    Editor->Context.Drafting.OrthoZone = 5;
    Drag(2, {250, 106}); // within the ortho zone of the horizontal
    EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
    // The stroke at the dragged vertex.
    const LIN last = LinesOf(SignAt(1))[1];
    // Comparing with ortho tests both ways. With it on, the stroke is pulled down to y = 100; with
    // it off, the 6 units of the cursor above the horizontal must remain visible.
    EXPECT_EQ(ortho, std::abs(last.pl1.yp - 100) < 1e-9);
    EXPECT_EQ(ortho, std::abs(last.pl2.yp - 100) < 1e-9);
    // Shows that the vertex did follow the cursor towards x = 250, so a drag that left it at 200
    // cannot pass as a level one.
    EXPECT_GT(last.pl1.xp, 240);
  }
}

} // namespace
