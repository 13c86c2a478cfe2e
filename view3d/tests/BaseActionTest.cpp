// Interactive actions run as scripts of points and keys in a view without a window (no
// display): clicks and double clicks, click on release, the single deferred finish,
// posted messages, sub-actions and the modal wait, Esc, Tab between value editors, the
// value editor's typing and number reading, and the trace lines.
#include "kernel3d/Designer3D.h"
#include "kernel3d/MeshFilling.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/TriMesh.h"
#include "kernel3d/Undo3D.h"
#include "persistence/AppEnvironment.h"
#include "services/DynParameters.h"
#include "services/NumberText.h"
#include "services/tests/NullDynParameters.h"
#include "settings/ActionDataStorage.h"
#include "view3d/ActionParameters.h"
#include "view3d/BaseAction.h"

#include "view3d/GLControl.h"

#include "view3d/tests/TestActionView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What the probe actions saw, kept by the test.
struct TProbeLog {
  // Entries have the form "name:event" and stand in call order across the probes that share the
  // log.
  std::vector<std::string> Lines;
  // Counts destructor runs, which lets a test tell an action that has stopped from one whose
  // memory is gone.
  int Destroyed = 0;
  // Puts single spaces between the entries, so a test can compare a whole sequence at once:
  // "root:click" and "child:stop" give "root:click child:stop", and an empty log gives an empty
  // string.
  std::string Joined() const
  {
    std::string s;
    for (const auto& l : Lines)
      s += (s.empty() ? "" : " ") + l;
    return s;
  }
};

const char* ButtonName(TMouseButton B) { return B == mbLeft ? "L" : B == mbRight ? "R" : "M"; }

// Writes down the calls it gets from the base action. Stop and KeyDown go on to the base, whose
// teardown and key handling the tests need, while the mouse and click handlers end here. The log
// is not owned and the destructor still writes to it, so it has to outlive the deferred freeing.
class TProbeAction : public TBaseAction {
public:
  // Makes a root action without a parameter panel and without undo. Null options are allowed; the
  // action then makes its own.
  TProbeAction(IActionView* View, TActionOptions* Options, TProbeLog* Log, std::string Name = "root")
      : TBaseAction(View, nullptr, Options, nullptr), FLog(Log), FName(std::move(Name))
  {
  }
  // Makes a sub-action, which gets its view and options through Owner.
  TProbeAction(TBaseAction* Owner, TProbeLog* Log, std::string Name)
      : TBaseAction(Owner), FLog(Log), FName(std::move(Name))
  {
  }
  ~TProbeAction() override { ++FLog->Destroyed; }

  std::string ClassName() const override { return "TProbeAction"; }

  // Let a test act from inside the handler, for instance finish the action or start a modal wait
  // while the event is still being processed.
  std::function<void()> OnClick, OnMouseDown;

  void Stop() override
  {
    Add("stop");
    TBaseAction::Stop();
  }
  void MouseDown(TMouseButton Button, TShiftState, int, int) override
  {
    Add(std::string("down ") + ButtonName(Button));
    if (OnMouseDown)
      OnMouseDown();
    // Written after the hook, so the entry also shows that the handler ran to its end when the
    // hook finished the action.
    Add("down-end");
  }
  void MouseUp(TMouseButton Button, TShiftState, int x, int y) override
  {
    Add(std::string("up ") + ButtonName(Button) + " " + std::to_string(x) + "," + std::to_string(y));
  }
  void DblClick(TMouseButton Button, int, int) override { Add(std::string("dbl ") + ButtonName(Button)); }
  void Click() override
  {
    Add("click");
    if (OnClick)
      OnClick();
  }
  void ChildFinishing() override { Add("child-finishing"); }
  void ChildFinished() override { Add("child-finished"); }
  void BeforePopupMenu() override { Add("before-popup"); }
  void ValueEditorEnter() override { Add("enter"); }
  void SelectionChanged(TObject3D*) override { Add("selection"); }
  void KeyDown(uint16_t& Key, TShiftState Shift) override
  {
    Add("key " + std::to_string(Key));
    TBaseAction::KeyDown(Key, Shift);
  }

  void Add(const std::string& Line) { FLog->Lines.push_back(FName + ":" + Line); }
  using TBaseAction::FActionActive;

private:
  TProbeLog* FLog;
  std::string FName;
};

class BaseActionTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { EnsureHeadlessApplication(); }
  void SetUp() override
  {
    // Time comes from Now, so whether two presses make a double click depends on the test and not
    // on how fast it runs.
    View.DS()->SetTickClock([this] { return Now; });
    Options = std::make_unique<TActionOptions>(View.DS(), nullptr, nullptr);
  }
  // Root may be null here, as tests clear it once their action frees itself. Draining comes before
  // the options go, because freed actions wait in the event loop for their destructor.
  void TearDown() override
  {
    TBaseAction::Free(Root);
    Root = nullptr;
    Drain();
    Options.reset();
  }

  // Tests that end the action themselves must clear Root afterwards, or TearDown would free it a
  // second time.
  TProbeAction* MakeRoot(TActionOptions* Opt)
  {
    Root = TBaseAction::New<TProbeAction>(&View, Opt, &Log);
    return Root;
  }
  TProbeAction* MakeRoot() { return MakeRoot(Options.get()); }

  void Press(TMouseButton B, int x, int y) { Input.Press(B, x, y); }
  void Release(TMouseButton B, int x, int y) { Input.Release(B, x, y); }
  void Move(int x, int y) { Input.Move(x, y); }
  void Type(uint16_t Key, TShiftState Shift = 0) { Input.Type(Key, Shift); }
  static void Drain() { DrainPosted(); }

  TTestActionView View{200, 150};
  std::unique_ptr<TActionOptions> Options;
  TProbeLog Log;
  TProbeAction* Root = nullptr;
  // Asks for Root at each event instead of keeping a pointer, so it follows a root that a test
  // creates later, replaces or clears.
  TActionInput Input{&View, [this] { return Root; }};
  // In milliseconds; it stands still unless a test moves it.
  uint32_t Now = 100000;
};

// ---- clicks ----

struct TSecondPress {
  const char* Name;
  // Seven pixels still count as the same place, eight do not.
  int Dx;         // the mouse moves this far between the presses
  uint32_t Delay; // milliseconds from the first release to the second press
  TMouseButton Second;
  bool Double;
};

class DoubleClickTest : public BaseActionTest, public ::testing::WithParamInterface<TSecondPress> {};

TEST_P(DoubleClickTest, SecondPressIsDoubleClickOnlyCloseInPlaceTimeAndButton)
{
  const TSecondPress& c = GetParam();
  MakeRoot();
  Press(mbLeft, 50, 50);
  // Together with a delay of 100 this puts the two presses 120 milliseconds apart.
  Now += 20;
  Release(mbLeft, 50, 50);
  Move(50 + c.Dx, 50);
  Now += c.Delay;
  // Drops the entries of the first click, so that the checks see the second press and its release
  // alone.
  Log.Lines.clear();
  Press(c.Second, 50 + c.Dx, 50);
  Release(c.Second, 50 + c.Dx, 50);
  if (c.Double) {
    // The press is a double click, and the release that follows finds no button down.
    EXPECT_EQ(Log.Joined(), std::string("root:dbl ") + ButtonName(c.Second));
    EXPECT_FALSE(Root->IsMouseBtnDown());
  } else {
    EXPECT_EQ(Log.Joined().find("dbl"), std::string::npos) << Log.Joined();
    // A second press that is no double click has to arrive as a normal press of its own button.
    EXPECT_NE(Log.Joined().find(std::string("root:down ") + ButtonName(c.Second)), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DoubleClickTest,
                         ::testing::Values(TSecondPress{"Still", 0, 100, mbLeft, true},
                                           TSecondPress{"SevenPixels", 7, 100, mbLeft, true},
                                           TSecondPress{"EightPixels", 8, 100, mbLeft, false},
                                           TSecondPress{"TooLate", 0, 5000, mbLeft, false},
                                           TSecondPress{"OtherButton", 0, 100, mbRight, false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Unlike the left button, whose release after a double click is not reported, the middle button
// still delivers its MouseUp.
TEST_F(BaseActionTest, MiddleReleaseAfterDoubleClickStillReachesTheAction)
{
  MakeRoot();
  Press(mbMiddle, 20, 20);
  Release(mbMiddle, 20, 20);
  Log.Lines.clear();
  Press(mbMiddle, 20, 20);
  Release(mbMiddle, 20, 20);
  EXPECT_EQ(Log.Joined(), "root:dbl M root:up M 20,20");
}

struct TClickCase {
  const char* Name;
  bool ClickOnMouseUp;
  int Drag; // pixels moved with the button down
  // A click on an unmoved release comes before MouseUp, so its log reads like that of a click on
  // press. The dragged cases tell the modes apart: on press, a drag of 20 pixels still clicks; on
  // release, 7 pixels click and 8 do not.
  const char* Expected;
};

class ClickTest : public BaseActionTest, public ::testing::WithParamInterface<TClickCase> {};

TEST_P(ClickTest, ClickOnPressOrOnUnmovedRelease)
{
  const TClickCase& c = GetParam();
  Options->SetClickOnMouseUp(c.ClickOnMouseUp);
  MakeRoot();
  Press(mbLeft, 30, 30);
  if (c.Drag)
    Move(30 + c.Drag, 30);
  Release(mbLeft, 30 + c.Drag, 30);
  EXPECT_EQ(Log.Joined(), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
  Cases, ClickTest,
  ::testing::Values(TClickCase{"OnPress", false, 0, "root:down L root:down-end root:click root:up L 30,30"},
                    TClickCase{"OnPressDragged", false, 20, "root:down L root:down-end root:click root:up L 50,30"},
                    TClickCase{"OnRelease", true, 0, "root:down L root:down-end root:click root:up L 30,30"},
                    TClickCase{"OnReleaseSevenPixels", true, 7,
                               "root:down L root:down-end root:click root:up L 37,30"},
                    TClickCase{"OnReleaseEightPixels", true, 8, "root:down L root:down-end root:up L 38,30"}),
  [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(BaseActionTest, ReleaseOutsideTheControlIsSeenAtTheNextMove)
{
  MakeRoot();
  Press(mbLeft, 40, 40);
  Move(45, 42);
  Log.Lines.clear();
  // The button came up outside: the next move lacks its bit.
  Input.ReleasedOutside(mbLeft);
  Move(60, 60);
  // The late MouseUp carries the last position seen with the button down, (45, 42), and not the
  // (60, 60) of the move that revealed it.
  EXPECT_EQ(Log.Joined(), "root:up L 45,42");
  EXPECT_FALSE(Root->LeftBtnDown());
}

TEST_F(BaseActionTest, RightClickOpensThePopupOnceFromTheInnermostActionUnmoved)
{
  int popups = 0;
  Options->OnPopupMenu = [&](int x, int y) {
    ++popups;
    EXPECT_EQ(x, 70);
    EXPECT_EQ(y, 80);
    return true;
  };
  MakeRoot();
  Press(mbRight, 70, 80);
  Release(mbRight, 70, 80);
  EXPECT_EQ(popups, 1);
  EXPECT_NE(Log.Joined().find("root:up R 70,80 root:before-popup"), std::string::npos) << Log.Joined();
  // Moves the clock on, so that the next press is not taken for a double click.
  Now += 1000;
  Press(mbRight, 70, 80);
  Move(90, 80);
  Release(mbRight, 90, 80);
  // A drag of 20 pixels is no click, so the release opens nothing.
  EXPECT_EQ(popups, 1);
  // With a child the innermost action opens it, once.
  TBaseAction::New<TProbeAction>(Root, &Log, "child");
  Now += 1000;
  Log.Lines.clear();
  Press(mbRight, 70, 80);
  Release(mbRight, 70, 80);
  EXPECT_EQ(popups, 2);
  // The root does not appear in the log: with a child running, the press, the release and the
  // popup notice go to the child.
  EXPECT_EQ(Log.Joined(), "child:down R child:down-end child:up R 70,80 child:before-popup");
}

// ---- finishing ----

TEST_F(BaseActionTest, FinishInsideMouseDownCompletesOnceAfterTheEntryReturns)
{
  // The hook finishes the action twice and posts a third finish while the press is still being
  // handled. The completion waits until MouseDown and Click are through and then runs once.
  TProbeAction* a = MakeRoot();
  int finished = 0;
  // With a finish handler the action is left to its holder: it is not stopped or freed here, and
  // TearDown does that through Root.
  a->SetOnFinish([&](TBaseAction* Sender) {
    ++finished;
    EXPECT_EQ(Sender, a);
    a->Add("finished");
  });
  a->OnMouseDown = [&] {
    a->Finish();
    a->Finish();
    a->PostFinish();
  };
  Press(mbLeft, 10, 10);
  EXPECT_EQ(Log.Joined(), "root:down L root:down-end root:click root:finished");
  Drain();
  Release(mbLeft, 10, 10);
  Drain();
  EXPECT_EQ(finished, 1);
}

TEST_F(BaseActionTest, ActionFinishingWithoutHandlerIsFreedFromTheEventLoop)
{
  TProbeAction* a = MakeRoot();
  a->OnMouseDown = [&] { a->Finish(); };
  Press(mbLeft, 10, 10);
  // Without a finish handler the action frees itself, so the fixture must let go of it before
  // TearDown.
  Root = nullptr;
  // Torn down at once, its memory still there until the event loop runs.
  EXPECT_NE(Log.Joined().find("root:stop"), std::string::npos);
  EXPECT_EQ(Log.Destroyed, 0);
  Drain();
  EXPECT_EQ(Log.Destroyed, 1);
}

TEST_F(BaseActionTest, ActionFreedAfterTheLastEventLoopGoesWithTheApplication)
{
  // In a child: the application ends there, as at the program's exit.
  EXPECT_EXIT(
    {
      TProbeLog log;
      TBaseAction::Free(TBaseAction::New<TProbeAction>(&View, Options.get(), &log));
      const bool waited = log.Destroyed == 0;
      delete QCoreApplication::instance();
      std::_Exit(waited && log.Destroyed == 1 ? 0 : 1);
    },
    ::testing::ExitedWithCode(0), "");
}

// The first message finishes and frees the action, and the second must neither stop it again nor
// touch it once it is gone.
TEST_F(BaseActionTest, TwoPostedFinishesFinishOnce)
{
  TProbeAction* a = MakeRoot();
  a->PostFinish();
  a->PostFinish();
  // Cleared before the messages run, because the action is gone after Drain.
  Root = nullptr;
  EXPECT_EQ(Log.Destroyed, 0);
  Drain();
  EXPECT_EQ(Log.Destroyed, 1);
  EXPECT_EQ(std::count(Log.Lines.begin(), Log.Lines.end(), "root:stop"), 1);
}

TEST_F(BaseActionTest, SkippedMouseMovesComeBackWithTheirMessage)
{
  TProbeAction* a = MakeRoot();
  a->SkipMouseMoveEvents();
  Move(10, 10);
  // The move was dropped, so the position is still the initial one. Draining delivers the message
  // that lets moves through again.
  EXPECT_EQ(a->MousePos(), (TPoint{0, 0}));
  Drain();
  Move(12, 14);
  EXPECT_EQ(a->MousePos(), (TPoint{12, 14}));
}

TEST_F(BaseActionTest, OptionsTheActionMadeGoWithIt)
{
  TProbeAction* a = MakeRoot(nullptr);
  ASSERT_NE(a->Options(), nullptr);
  // The handler holds a copy of the token, so the count shows whether the options still exist: 2
  // while they do, 1 once they are destroyed.
  auto token = std::make_shared<int>(0);
  a->Options()->OnChange = [token](TActionOptions*) {};
  EXPECT_EQ(token.use_count(), 2);
  TBaseAction::Free(a);
  Root = nullptr;
  // Checked before Drain: the options go at once with Free, although the memory of a freed action
  // waits for the event loop.
  EXPECT_EQ(token.use_count(), 1);
  Drain();
}

// ---- keys ----

TEST_F(BaseActionTest, EscCancelsTheInnermostActionOnly)
{
  MakeRoot();
  Root->RunSubAction([&](TBaseAction* Owner) -> TBaseAction* { return TBaseAction::New<TProbeAction>(Owner, &Log, "child"); });
  Log.Lines.clear();
  Type(vk::Escape);
  // The order matters to an owner: it hears that the child is finishing, then the child stops, and
  // then it hears that the child has finished.
  EXPECT_EQ(Log.Joined(), "child:key 27 root:child-finishing child:stop root:child-finished");
  EXPECT_EQ(Root->ChildAction(), nullptr);
  EXPECT_FALSE(Root->Finishing());
  Drain();
  // One destructor run, the child's; the root lives on.
  EXPECT_EQ(Log.Destroyed, 1);
}

TEST_F(BaseActionTest, EscWhileRayTracingAbortsInsteadOfCancelling)
{
  MakeRoot();
  View.SetRendering(true);
  Type(vk::Escape);
  // The first Esc is used up by stopping the rendering, so it takes a second one to cancel the
  // action.
  EXPECT_FALSE(View.Rendering());
  EXPECT_FALSE(Root->Canceled());
  Type(vk::Escape);
  // The cancelled action may still be read here, since its memory stays until Drain.
  EXPECT_TRUE(Root->Canceled());
  Root = nullptr;
  Drain();
}

// ---- sub-actions and the modal wait ----

TEST_F(BaseActionTest, SubActionStartsBelowTheInnermostChild)
{
  MakeRoot();
  TBaseAction* first = Root->RunSubAction(TBaseAction::ClassOf<TBaseAction>());
  // Called on the root again, yet the new action goes below first, because a sub-action is
  // attached to the end of the chain.
  TBaseAction* second = Root->RunSubAction(TBaseAction::ClassOf<TBaseAction>());
  EXPECT_EQ(Root->ChildAction(), first);
  EXPECT_EQ(first->ChildAction(), second);
  EXPECT_EQ(second->RootAction(), Root);
  EXPECT_EQ(Root->ActiveAction(), second);
}

TEST_F(BaseActionTest, ModalRunEndsWhenTheChildFinishes)
{
  MakeRoot();
  TProbeAction* child = nullptr;
  Root->OnClick = [&] {
    // The first function makes the child. The second runs once it has started and before the wait,
    // which is the place to queue the step that ends the wait.
    Root->RunModal(
      [&](TBaseAction* Owner) -> TBaseAction* { return child = TBaseAction::New<TProbeAction>(Owner, &Log, "child"); },
      [&](TBaseAction* Started) {
        EXPECT_EQ(Started, child);
        View.DuringWait([&] {
          // The modal state belongs to the owner that called RunModal and lasts as long as the
          // wait does.
          EXPECT_TRUE(Root->HasModalState());
          child->Finish();
        });
      });
    Root->Add("modal-returned");
  };
  Press(mbLeft, 5, 5);
  // The entry after RunModal comes last, so the call returned only when the child had stopped and
  // the owner had been told.
  EXPECT_EQ(Log.Joined(), "root:down L root:down-end root:click root:child-finishing child:stop "
                          "root:child-finished root:modal-returned");
  EXPECT_FALSE(Root->HasModalState());
  EXPECT_EQ(Root->ChildAction(), nullptr);
  // One turn of the wait ran the step that finished the child.
  EXPECT_EQ(View.WaitTurns(), 1);
  Drain();
  EXPECT_EQ(Log.Destroyed, 1);
}

TEST_F(BaseActionTest, WaitWithNothingLeftToEndItReturnsUnfinished)
{
  MakeRoot();
  TBaseAction* child = Root->RunSubAction(TBaseAction::ClassOf<TBaseAction>());
  // No step is queued that could finish the child, so the wait gives up after one turn instead of
  // hanging, and it clears the modal state.
  child->WaitForFinish();
  EXPECT_FALSE(child->Finishing());
  EXPECT_FALSE(child->HasModalState());
  EXPECT_EQ(View.WaitTurns(), 1);
}

TEST_F(BaseActionTest, PressTakesTheFocusOfTheView)
{
  MakeRoot();
  Press(mbLeft, 10, 10);
  Release(mbLeft, 10, 10);
  // Press and release together take the focus once.
  EXPECT_EQ(View.FocusTaken(), 1);
}

// The handler that called RunModal belongs to an action that is being torn down, so it must not go
// on behind the call. The wait leaves it by unwinding, and that ends inside the mouse entry, so
// the caller of the event sees no exception.
TEST_F(BaseActionTest, DestroyingTheActionsDuringTheModalWaitEndsItQuietly)
{
  MakeRoot();
  Root->OnClick = [&] {
    Root->RunModal([&](TBaseAction* Owner) -> TBaseAction* { return TBaseAction::New<TProbeAction>(Owner, &Log, "child"); },
                   [&](TBaseAction*) {
                     // The holder replaces its action while the wait runs.
                     View.DuringWait([&] {
                       TBaseAction::Free(Root);
                       Root = nullptr;
                     });
                   });
    ADD_FAILURE() << "the wait returned normally";
  };
  EXPECT_NO_THROW(Press(mbLeft, 5, 5));
  // The teardown runs from the inside out, the child before the root, and the owner gets no
  // notices about a finishing child.
  EXPECT_EQ(Log.Joined(), "root:down L root:down-end root:click child:stop root:stop");
  // Nothing was freed while the entry ran; afterwards both go.
  EXPECT_EQ(Log.Destroyed, 0);
  Drain();
  EXPECT_EQ(Log.Destroyed, 2);
}

TEST_F(BaseActionTest, SecondModalWaitRaises)
{
  MakeRoot();
  bool raised = false;
  Root->OnClick = [&] {
    // Queued before the wait starts, since nothing after WaitForFinish runs until the wait is
    // over.
    View.DuringWait([&] {
      try {
        Root->WaitForFinish();
      } catch (const E3DError& e) {
        raised = std::string(e.what()) == "Action is already in modal state";
      }
      // Ends the outer wait, which the refused inner one has left intact.
      Root->Finish();
    });
    Root->WaitForFinish();
  };
  // Having a handler keeps the finished root alive for TearDown.
  Root->SetOnFinish([](TBaseAction*) {});
  Press(mbLeft, 5, 5);
  EXPECT_TRUE(raised);
}

// ---- value editors ----

TEST_F(BaseActionTest, TabMovesBetweenVisibleEditorsBothWays)
{
  MakeRoot();
  // The constructor adds the editor to the root's list, and the first one becomes the current
  // editor.
  auto* e1 = new TActionValueEditor(Root);
  auto* e2 = new TActionValueEditor(Root);
  auto* e3 = new TActionValueEditor(Root);
  // The hidden editor stays in the list but Tab passes over it, so the ring is e1, e3, e1 and
  // Shift+Tab goes from e1 back round to e3.
  e2->SetVisible(false);
  ASSERT_EQ(Root->ValueEditor(), e1);
  Type(vk::Tab);
  EXPECT_EQ(Root->ValueEditor(), e3);
  Type(vk::Tab);
  EXPECT_EQ(Root->ValueEditor(), e1);
  Type(vk::Tab, ssShift);
  EXPECT_EQ(Root->ValueEditor(), e3);
  // Typing, then Tab: the editor stops editing.
  Type('4');
  EXPECT_TRUE(e3->Editing());
  Type(vk::Tab);
  EXPECT_FALSE(e3->Editing());
  EXPECT_EQ(Root->ValueEditor(), e1);
  EXPECT_EQ(Root->ValueEditors().size(), 3u);
}

// The search for the next visible editor comes round to the same one and must not end with none.
TEST_F(BaseActionTest, TabWithOneEditorKeepsIt)
{
  MakeRoot();
  auto* e1 = new TActionValueEditor(Root);
  Type(vk::Tab);
  EXPECT_EQ(Root->ValueEditor(), e1);
}

struct TTyping {
  const char* Name;
  const char* Start;
  // Virtual key codes, typed one after another into the current editor.
  std::vector<uint16_t> Keys;
  const char* Text;
  // Counts from 1 and names the character the caret stands before, so an empty text has 1. Typing
  // 1 and 2 gives 3, Left gives 2, and a 5 typed there makes "152" with the caret at 3.
  int Caret;
};

class TypingTest : public BaseActionTest, public ::testing::WithParamInterface<TTyping> {};

TEST_P(TypingTest, KeysEditTheText)
{
  const TTyping& c = GetParam();
  MakeRoot();
  auto* e = new TActionValueEditor(Root);
  // A text set from outside is not being edited yet, so the first digit replaces it whole: "100"
  // and then 7 gives "7".
  e->SetText(c.Start);
  for (uint16_t k : c.Keys)
    Type(k);
  EXPECT_EQ(e->Text(), c.Text);
  EXPECT_EQ(e->CaretPos(), c.Caret);
}

INSTANTIATE_TEST_SUITE_P(
  Cases, TypingTest,
  ::testing::Values(TTyping{"InsertBeforeCaret", "", {'1', '2', vk::Left, '5'}, "152", 3},
                    TTyping{"FirstKeyReplaces", "100", {'7'}, "7", 2},
                    TTyping{"CommaAndMinus", "", {vk::OemMinus, '1', vk::Comma, '5'}, "-1,5", 5},
                    TTyping{"BackspaceAtStart", "", {'1', vk::Left, vk::Back}, "1", 1},
                    TTyping{"DeleteAtEnd", "", {'1', '2', vk::Delete}, "12", 3},
                    TTyping{"DeleteAfterCaret", "", {'1', '2', vk::Left, vk::Left, vk::Delete},
                            "2", 1},
                    TTyping{"RightStopsAtEnd", "", {'1', vk::Right, vk::Right}, "1", 2},
                    TTyping{"LettersIgnored", "", {'A', '3'}, "3", 2}),
  [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(BaseActionTest, EnterEndsEditingAndEscStillCancels)
{
  MakeRoot();
  auto* e = new TActionValueEditor(Root);
  Type('9');
  EXPECT_TRUE(e->Editing());
  Type(vk::Return);
  EXPECT_FALSE(e->Editing());
  // Return ends the editing and tells the action through ValueEditorEnter; it does not finish the
  // action.
  EXPECT_NE(Log.Joined().find("root:enter"), std::string::npos);
  Type('1');
  Type(vk::Escape);
  // Esc during typing does not stop at the editor: it cancels the whole action.
  EXPECT_TRUE(Root->Canceled());
  Root = nullptr;
  Drain();
}

TEST_F(BaseActionTest, ReadOnlyEditorRefusesTyping)
{
  MakeRoot();
  auto* e = new TActionValueEditor(Root);
  e->SetText("5");
  e->SetReadOnly(true);
  Type('1');
  EXPECT_EQ(e->Text(), "5");
}

// The editor types ',' for the decimals: the text reads the same under either separator
// of the format settings.
TEST_F(BaseActionTest, ValueReadsCommaAndPointWhateverTheSeparator)
{
  MakeRoot();
  auto* e = new TActionValueEditor(Root);
  // A text that is no single number reads as 0 and raises nothing; this covers the empty text, a
  // lone minus and "1,2,3" as well as letters.
  const struct {
    const char* Text;
    double Value;
  } cases[] = {{"1,5", 1.5}, {"-0,25", -0.25}, {"10.5", 10.5}, {" 3 ", 3}, {"", 0}, {"1,2,3", 0}, {"-", 0},
               {"abc", 0}, {"1e3", 1000}};
  for (const char separator : {'.', ','}) {
    TFormatSettings settings = FormatSettings();
    settings.DecimalSeparator = separator;
    // The format settings are shared by the whole program, so the old ones are kept and put back
    // after each round. The checks inside do not leave the loop, so the restore is reached even
    // when one fails.
    const TFormatSettings old = SetFormatSettings(settings);
    for (const auto& c : cases) {
      e->SetText(c.Text);
      EXPECT_DOUBLE_EQ(e->GetValue(), c.Value) << "'" << c.Text << "' with '" << separator << "'";
    }
    SetFormatSettings(old);
  }
}

TEST_F(BaseActionTest, SetValueKeepsTextWithinEps)
{
  MakeRoot();
  View.DS()->SetPrecisionDigitsCount(2);
  auto* e = new TActionValueEditor(Root);
  e->SetText("10");
  e->SetValue(10.0004);
  // 10.0004 differs from the 10 in the text by less than the tolerance, so the text stays as
  // typed; 10.5 is far enough away to replace it.
  EXPECT_EQ(e->Text(), "10");
  e->SetValue(10.5);
  EXPECT_EQ(e->Text(), View.DS()->FloatToStr(10.5));
  EXPECT_DOUBLE_EQ(e->GetValue(), 10.5);
}

TEST_F(BaseActionTest, HidingTheCurrentEditorPassesTheFocus)
{
  MakeRoot();
  auto* e1 = new TActionValueEditor(Root);
  auto* e2 = new TActionValueEditor(Root);
  // Hiding the current editor moves the focus to the next visible one, and to none when no other
  // is left.
  e1->SetVisible(false);
  EXPECT_EQ(Root->ValueEditor(), e2);
  e2->SetVisible(false);
  EXPECT_EQ(Root->ValueEditor(), nullptr);
  e1->SetVisible(true);
  EXPECT_EQ(Root->ValueEditor(), e1);
  // The destructor takes the editor out of the root's list. The remaining e2 is hidden, so no
  // editor becomes current.
  delete e1;
  EXPECT_EQ(Root->ValueEditor(), nullptr);
  EXPECT_EQ(Root->ValueEditors().size(), 1u);
}

TEST_F(BaseActionTest, PressOnAnEditorSelectsItAndIsNoClick)
{
  MakeRoot();
  new TActionValueEditor(Root);
  auto* e2 = new TActionValueEditor(Root);
  e2->SetText("25");
  e2->SetPosition(T2DPoint(100, 60));
  const T2DRect r = e2->Bounds();
  // The box reaches 3 units left of and above the position (100, 60) and 18 below it. Top is the
  // larger number here, and the press at y = 50 falls between 42 and 63.
  EXPECT_DOUBLE_EQ(r.Left, 97);
  EXPECT_DOUBLE_EQ(r.Bottom, 42);
  EXPECT_DOUBLE_EQ(r.Top, 63);
  // The right side depends on the width of the text, so it has just a lower limit.
  EXPECT_GT(r.Right, 103);
  Press(mbLeft, 101, 50);
  Release(mbLeft, 101, 50);
  EXPECT_EQ(Root->ValueEditor(), e2);
  // The editor takes both the press and the release, so the action sees neither of them and no
  // click.
  EXPECT_EQ(Log.Joined(), "");
}


// ---- panel, hints, properties, notifications ----

// A panel that only counts its update bracket and holds a position control.
class TCountingPanel : public TNullDynParameters {
public:
  class TPos : public IDynPos {
  public:
    double GetX() const override { return 0; }
    void SetX(double) override {}
    double GetY() const override { return 0; }
    void SetY(double) override {}
    double GetZ() const override { return 0; }
    void SetZ(double) override {}
  };
  // Begins keeps growing while Depth goes back with EndUpdate, so Depth 0 means balanced and
  // Begins tells how many brackets were opened.
  void BeginUpdate() override { ++Depth, ++Begins; }
  void EndUpdate() override { --Depth; }
  // Returns the same object at each call, which lets a test check by pointer that root and child
  // share it.
  std::shared_ptr<IDynPos> GetPos() override { return Pos; }
  int Depth = 0, Begins = 0;
  std::shared_ptr<IDynPos> Pos = std::make_shared<TPos>();
};

class TPanelAction : public TBaseAction {
public:
  TPanelAction(IActionView* View, std::shared_ptr<IDynParameters> Params, TActionOptions* Options)
      : TBaseAction(View, std::move(Params), Options, nullptr)
  {
  }
  // The constructor that RunSubAction needs when it makes the class from its owner.
  explicit TPanelAction(TBaseAction* Owner) : TBaseAction(Owner) {}
};

class TFailingStart : public TBaseAction {
public:
  explicit TFailingStart(TBaseAction* Owner) : TBaseAction(Owner) {}
  void Start() override
  {
    // The base start runs first, so the failure comes from an action that is already partly under
    // way.
    TBaseAction::Start();
    throw E3DError("start failed");
  }
};

TEST_F(BaseActionTest, SubActionStartsInsideThePanelsUpdateBracketAndSharesItsPosition)
{
  auto panel = std::make_shared<TCountingPanel>();
  TBaseAction* root = TBaseAction::New<TPanelAction>(&View, panel, Options.get());
  EXPECT_EQ(root->Pos3Control(), panel->Pos);
  TBaseAction* child = root->RunSubAction(TBaseAction::ClassOf<TPanelAction>());
  EXPECT_EQ(child->Pos3Control(), panel->Pos);
  // One bracket for the child; making the root opened none.
  EXPECT_EQ(panel->Begins, 1);
  EXPECT_EQ(panel->Depth, 0);
  // A start that fails leaves the bracket closed as well.
  EXPECT_THROW(child->RunSubAction(TBaseAction::ClassOf<TFailingStart>()), E3DError);
  EXPECT_EQ(panel->Depth, 0);
  // The exception reaches the caller, and the failed action must not stay behind as a child.
  EXPECT_EQ(child->ChildAction(), nullptr);
  TBaseAction::Free(root);
  Drain();
}

TEST_F(BaseActionTest, HintComesFromTheInnermostActionThatHasOne)
{
  std::vector<std::pair<std::string, TInfoMessageKind>> hints;
  Options->OnChangeHint = [&](const std::string& Hint, TInfoMessageKind Kind) { hints.emplace_back(Hint, Kind); };
  MakeRoot();
  Root->SetHint("root hint");
  TBaseAction* child = Root->RunSubAction(TBaseAction::ClassOf<TBaseAction>());
  ASSERT_FALSE(hints.empty());
  // The child has no hint of its own, so the root's stays on show.
  EXPECT_EQ(hints.back(), std::make_pair(std::string("root hint"), imkInfo));
  child->SetErrorHint("child error");
  EXPECT_EQ(hints.back(), std::make_pair(std::string("child error"), imkError));
  child->Finish();
  // The child's hint goes with it, and the kind returns to plain information together with the
  // root's text.
  EXPECT_EQ(hints.back(), std::make_pair(std::string("root hint"), imkInfo));
  Root->HintFormat("%d of %s", {3, "five"});
  EXPECT_EQ(hints.back(), std::make_pair(std::string("3 of five"), imkInfo));
  Root->SetBlinkHint("");
  // An empty blinking hint arrives as a plain empty one.
  EXPECT_EQ(hints.back(), std::make_pair(std::string(), imkInfo));
  Drain();
}

TEST_F(BaseActionTest, KeyPreviewLetsTheOwnerSeeKeysFirst)
{
  MakeRoot();
  Root->RunSubAction([&](TBaseAction* Owner) -> TBaseAction* { return TBaseAction::New<TProbeAction>(Owner, &Log, "child"); });
  // Without the preview the key goes to the innermost action alone. With it the root comes first,
  // and the child still gets the key afterwards.
  Input.KeyDown('5');
  EXPECT_EQ(Log.Joined(), "child:key 53");
  Log.Lines.clear();
  Root->SetKeyPreview(true);
  Input.KeyDown('5');
  EXPECT_EQ(Log.Joined(), "root:key 53 child:key 53");
}

TEST_F(BaseActionTest, SelectionChangeReachesTheChainInnermostFirst)
{
  MakeRoot();
  Root->RunSubAction([&](TBaseAction* Owner) -> TBaseAction* { return TBaseAction::New<TProbeAction>(Owner, &Log, "child"); });
  auto* mesh = TObject3D::CreateOwned<TTriMesh>(View.DS()->Model());
  // Clears what making the object may have logged, so that the selection is the sole event
  // checked.
  Log.Lines.clear();
  mesh->SetSelected(true);
  EXPECT_EQ(Log.Joined(), "child:selection root:selection");
}

class TShownProperties : public IActionPropertiesWindow {
public:
  void ShowProperties(TScriptOptions* Properties) override { Shown.push_back(Properties); }
  // Null entries stand for an emptied window. The pointers are there to be compared, since a tree
  // may be gone by the time the list is checked.
  std::vector<TScriptOptions*> Shown;
};

TEST_F(BaseActionTest, PropertiesAreMadeOnDemandAndShownAgainAfterAChild)
{
  auto window = std::make_shared<TShownProperties>();
  Options->SetPropertiesWindow(window);
  MakeRoot();
  EXPECT_FALSE(Root->HasProperties());
  // Asking for the active properties makes none. The first call of Properties does, and it shows
  // them; a second call returns the same tree without showing it again.
  EXPECT_EQ(Root->ActiveProperties(), nullptr);
  TScriptOptions* tree = Root->Properties();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(Root->Properties(), tree);
  EXPECT_EQ(window->Shown, std::vector<TScriptOptions*>{tree});
  TBaseAction* child = Root->RunSubAction(TBaseAction::ClassOf<TBaseAction>());
  // A child without properties of its own leaves those of its owner active.
  EXPECT_EQ(Root->ActiveProperties(), tree);
  TScriptOptions* childTree = child->Properties();
  EXPECT_EQ(Root->ActiveProperties(), childTree);
  child->Finish();
  // The child's tree went (the window shows nothing), then the owner's came back.
  EXPECT_EQ(window->Shown, (std::vector<TScriptOptions*>{tree, childTree, nullptr, tree}));
  Drain();
}

TEST_F(BaseActionTest, AnObjectNotificationSelectsItsObjectWhileItExists)
{
  TModel3D* model = View.DS()->Model();
  auto* a = TObject3D::CreateOwned<TTriMesh>(model);
  auto* b = TObject3D::CreateOwned<TTriMesh>(model);
  a->SetSelected(true);
  TActionObjectNotify onB("b", b);
  onB.Select();
  // Selecting through the notification replaces the current selection instead of adding to it.
  EXPECT_FALSE(a->Selected());
  EXPECT_TRUE(b->Selected());
  model->UnSelectAll();
  delete b;
  // The notification notices that its object was deleted: Obj gives null, and Select neither
  // touches the dead object nor selects another.
  onB.Select();
  EXPECT_EQ(onB.Obj(), nullptr);
  EXPECT_FALSE(a->Selected());
}

TEST_F(BaseActionTest, SentMessageIsHandledAtOnce)
{
  TActionMsgReceiver receiver;
  std::vector<int> seen;
  receiver.SetOnMessage([&](int ID) { seen.push_back(ID); });
  receiver.Post(1026);
  receiver.Send(1025);
  // Send overtakes the message posted before it, because it calls the handler directly while the
  // posted one waits for the event loop.
  EXPECT_EQ(seen, std::vector<int>{1025});
  Drain();
  EXPECT_EQ(seen, (std::vector<int>{1025, 1026}));
}

// A command that keeps one setting, as the document window stores it: loaded when the
// command is made, saved when it goes.
class TStoringAction : public TBaseAction {
public:
  TStoringAction(IActionView* View, TActionOptions* Options) : TBaseAction(View, nullptr, Options, nullptr) {}
  // The name under which the storage keeps the settings, so the next action of this class finds
  // them.
  std::string ClassName() const override { return "TStoringAction"; }
  void SaveTo(pugi::xml_node Node) override { Node.append_child("Mode").append_attribute("Value") = Mode; }
  // A node without the value would give -1. The first action in the test keeps its 0, which shows
  // that nothing is loaded when nothing has been stored.
  void LoadFrom(pugi::xml_node Node) override { Mode = Node.child("Mode").attribute("Value").as_int(-1); }
  int Mode = 0;
};

TEST_F(BaseActionTest, SettingsAreSavedWhenTheActionGoesAndLoadedWhenTheNextComes)
{
  TAppEnvironment environment(std::string(), false);
  TActionDataStorage storage(std::string(), &environment);
  // Both hooks refer to the local storage, so the two actions are freed inside the test and the
  // fixture's Root stays unused.
  Options->AfterActionCreation = [&](TBaseAction* A) { storage.LoadAction(A); };
  Options->BeforeActionDestruction = [&](TBaseAction* A) { storage.SaveAction(A); };
  auto* first = TBaseAction::New<TStoringAction>(&View, Options.get());
  EXPECT_EQ(first->Mode, 0);
  first->Mode = 4;
  TBaseAction::Free(first);
  // Checked before Drain: the saving happens during Free, while the action can still be asked for
  // its settings.
  EXPECT_EQ(storage.NodeByName("TStoringAction", false).child("Mode").attribute("Value").as_int(), 4);
  auto* second = TBaseAction::New<TStoringAction>(&View, Options.get());
  EXPECT_EQ(second->Mode, 4);
  TBaseAction::Free(second);
  Drain();
}

// A command that left its compound undo operation open.
class TGroupingAction : public TBaseAction {
public:
  TGroupingAction(IActionView* View, TActionOptions* Options, TUndo3D* Undo) : TBaseAction(View, nullptr, Options, Undo)
  {
  }
  void Click() override
  {
    Undo()->BeginOper("move");
    // Tells the base action that an operation is open, so that its teardown closes it.
    FUndoGroup = true;
  }
};

TEST_F(BaseActionTest, OpenUndoGroupIsClosedWhenTheActionGoes)
{
  TUndo3D undo(View.DS());
  auto* action = TBaseAction::New<TGroupingAction>(&View, Options.get(), &undo);
  // Sent straight to the action, because the fixture's input goes to Root, which is not set here.
  // The press clicks at once, and the click opens the operation.
  action->OnMouseDownEvent(&View, mbLeft, ssLeft, 5, 5);
  EXPECT_TRUE(undo.IsOperationInProgress());
  TBaseAction::Free(action);
  // Closed by Free itself, before the event loop destroys the action, while the local undo still
  // exists.
  EXPECT_FALSE(undo.IsOperationInProgress());
  Drain();
}

// ---- trace ----

TEST_F(BaseActionTest, EventsWriteTheirTraceLines)
{
  const std::string path = ::testing::TempDir() + "base_action_trace.log";
  std::ofstream(path).put('\n');
  OpenDSLog(path);
  MakeRoot();
  Press(mbLeft, 11, 12);
  Move(13, 14);
  Release(mbLeft, 13, 14);
  // Closed before the file is read and removed, which also keeps later tests from writing to it.
  CloseDSLog();
  std::ifstream f(path);
  std::stringstream text;
  text << f.rdbuf();
  const std::string s = text.str();
  // A trace line starts with the action's ClassName and ends with a carriage return and a line
  // feed.
  EXPECT_NE(s.find("TProbeAction:Mouse down at (11, 12)\r\n"), std::string::npos) << s;
  EXPECT_NE(s.find("TProbeAction:Mouse move at (13, 14)\r\n"), std::string::npos);
  EXPECT_NE(s.find("TProbeAction:Mouse up at (13, 14)\r\n"), std::string::npos);
  std::remove(path.c_str());
}

// ---- key translation ----

TEST(VirtualKeys, QtKeysMapToTheCommandsCodes)
{
  // The keypad flag decides where one Qt key stands for two codes: 5 gives 53 on the main block
  // and 101 on the keypad, minus gives 189 and 109. Backtab gives the same 9 as Tab, so going
  // backwards is known by Shift alone, and an unknown key gives 0.
  const struct {
    int Qt;
    bool Keypad;
    uint16_t Key;
  } cases[] = {{Qt::Key_5, false, '5'},       {Qt::Key_5, true, 101},        {Qt::Key_Minus, true, 109},
               {Qt::Key_Minus, false, 189},   {Qt::Key_Comma, false, 44},    {Qt::Key_Period, false, 190},
               {Qt::Key_Escape, false, 27},   {Qt::Key_Tab, false, 9},       {Qt::Key_Backtab, false, 9},
               {Qt::Key_Return, false, 13},   {Qt::Key_Enter, true, 13},     {Qt::Key_Delete, false, 46},
               {Qt::Key_Backspace, false, 8}, {Qt::Key_Left, false, 37},     {Qt::Key_Right, false, 39},
               {Qt::Key_A, false, 'A'},       {Qt::Key_F4, false, 115},      {Qt::Key_Plus, true, 107},
               {Qt::Key_PageUp, false, 33},   {Qt::Key_unknown, false, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(VirtualKeyOfQtKey(c.Qt, c.Keypad), c.Key) << c.Qt;
}

} // namespace
