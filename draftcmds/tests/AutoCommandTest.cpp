// The automatic sub-command of a view, driven by scripted events.
#include "draftcmds/tests/EngineTestSupport.h"

#include "draft2d/base/PlaneGeometry.h"
#include "draftcmds/engine/AutoCommand.h"

namespace {

// Takes each point it is given and never ends.
class TPointTaker : public TcmCommand {
public:
  using TcmCommand::TcmCommand;
  // The base call runs first and its text is then replaced, so the host's hint carries the step
  // number and a test can see which step the command stands on.
  void GetPrompt(std::string& Text) override
  {
    TcmCommand::GetPrompt(Text);
    Text = "step " + std::to_string(Engine().CommandStep());
  }
};

class AutoCommandTest : public TEngineTest {
protected:
  void SetUp() override
  {
    TEngineTest::SetUp();
    Cmd->Register<TPointTaker>("TPointTaker");
  }
  // Also read after a tool has ended: the picked geometry stays in Element and Element1 once
  // AutoCommandActive is false.
  TAutoCommand& Auto() { return *Cmd->GetAutoCommand(); }
  // A point entered exactly at P, finer than a pixel.
  void Enter(const Pnt& P)
  {
    TEditorScope scope(Editor->Context);
    // The point goes straight into the context instead of through a mouse position, so an x of
    // 100.005 reaches the step unrounded.
    Editor->Context.CursorPnt = P;
    Editor->Context.StepClick = true;
    Cmd->RunCommandStep(true);
  }
};

} // namespace

TEST_F(AutoCommandTest, PlacingTheLocalOriginAtStepTwoGivesTheCommandStepTwoBack)
{
  Cmd->StartCommand("TPointTaker");
  Click({50, 50});
  // The one click has moved the command from step 1 to step 2, which is the value the tool has to
  // give back.
  ASSERT_EQ(2, Cmd->CommandStep());
  Window->ChangeLSKPosition();
  ASSERT_TRUE(Cmd->AutoCommandActive());
  EXPECT_EQ("Укажите новое положение ЛСК", EHost->Hint());
  Move({120, 80});
  Click({120, 80});
  EXPECT_FALSE(Cmd->AutoCommandActive());
  // The comparison allows only a few units in the last place, so the click must arrive at 120, 80
  // itself and not at a neighbouring position.
  EXPECT_DOUBLE_EQ(120, Editor->Context.XLsk);
  EXPECT_DOUBLE_EQ(80, Editor->Context.YLsk);
  EXPECT_EQ("TPointTaker", Current().ClassName());
  EXPECT_EQ(2, Cmd->CommandStep());
  // The hint is the command's own prompt again, not the last text of the tool.
  EXPECT_EQ("step 2", EHost->Hint());
}

TEST_F(AutoCommandTest, AZoomWindowTooNarrowIsRefusedAndTheToolWaits)
{
  Window->Zoom(true);
  ASSERT_TRUE(Cmd->AutoCommandActive());
  EXPECT_EQ("Укажите начало диагонали окна", EHost->Hint());
  Enter({100, 100});
  EXPECT_EQ("Укажите конец диагонали окна", EHost->Hint());
  const double k = Editor->Context.KFokno;
  // The window is 50 high but only 0.005 wide: one side that is too small is enough for the
  // refusal, and the scale saved above must stay as it was.
  Enter({100.005, 150});
  EXPECT_TRUE(Cmd->AutoCommandActive());
  EXPECT_EQ("Слишком маленькое окно", EHost->Hint());
  EXPECT_EQ(imkError, EHost->HintKind());
  EXPECT_DOUBLE_EQ(k, Editor->Context.KFokno);
}

TEST_F(AutoCommandTest, TheZoomWindowFitsTheRectangleCentred)
{
  const TEditorContext& c = Editor->Context;
  Window->Zoom(true);
  Click({200, 150});
  Click({100, 100}); // corners in either order
  EXPECT_FALSE(Cmd->AutoCommandActive());
  // The paint box in millimetres of the screen, as the window bound it.
  const double W = c.ScreenMmX2 - c.ScreenMmX1, H = c.ScreenMmY2 - c.ScreenMmY1;
  // With a width of 0, k would be 0 and W / k below would be 0 / 0.
  ASSERT_GT(W, 0);
  // The smaller ratio makes the whole rectangle fit, and the other direction shares its spare room
  // equally. With W 300 and H 200, k is min(3, 4) = 3, the visible height is 66.67 and Yokno is
  // 100 - 16.67 / 2 = 91.67, while Xokno stays 100.
  const double k = std::min(W / 100, H / 50);
  EXPECT_DOUBLE_EQ(100 - (W / k - 100) / 2, c.Xokno);
  EXPECT_DOUBLE_EQ(100 - (H / k - 50) / 2, c.Yokno);
  EXPECT_DOUBLE_EQ(k / c.Drafting.MstbTek, c.KFokno);
  EXPECT_DOUBLE_EQ(c.KFokno, Window->ParamCanvas().KFoknoF);
}

TEST_F(AutoCommandTest, TheAngleToolLeavesTheHighlightAsItFoundIt)
{
  TElement* a = AddLine({100, 100}, {200, 100});
  TElement* b = AddLine({100, 200}, {200, 250});
  Click({150, 100}); // selects the first
  ASSERT_TRUE(a->jrk);
  Cmd->RunAutoCommand(AutoAngle2);
  // A tool started through RunAutoCommand is put on its first step by hand, and the first prompt
  // is expected after that; the tests that start with Window->Zoom make no such call.
  Cmd->SetCommandStep(1);
  EXPECT_EQ("Укажите первую линию", EHost->Hint());
  Click({150, 100});
  EXPECT_EQ("Укажите вторую линию", EHost->Hint());
  Click({150, 225});
  EXPECT_FALSE(Cmd->AutoCommandActive());
  // The first line was selected before the tool picked it and must stay so; the second was not,
  // and its highlight must go with the tool.
  EXPECT_TRUE(a->jrk);
  EXPECT_FALSE(b->jrk);
  EXPECT_NEAR(0, PntAngle(Auto().Element.L.pl1, Auto().Element.L.pl2), 1e-12);
  // The second line rises 50 over 100, about 0.464 radians. The ends must keep their drawn order,
  // since swapping them would turn the angle by Pi.
  EXPECT_NEAR(std::atan2(50, 100), PntAngle(Auto().Element1.L.pl1, Auto().Element1.L.pl2), 1e-12);
}

TEST_F(AutoCommandTest, CancellingTheCommandEndsTheToolAndLeavesTheScreenAsItWas)
{
  AddLine({100, 100}, {200, 100});
  Window->RepaintAll();
  const QImage before = Screen();
  for (int tool : {AutoZoom, AutoDistance}) {
    Cmd->StartCommand("TPointTaker");
    Cmd->RunAutoCommand(tool);
    Cmd->SetCommandStep(1);
    ASSERT_TRUE(Cmd->AutoCommandActive());
    Click({60, 60});
    // Two moves after the first point make the tool show its shape in one place and then another,
    // so a trace left at either would break the comparison of the pictures.
    Move({150, 120});
    Move({170, 140});
    Cmd->CancelCommand();
    EXPECT_FALSE(Cmd->AutoCommandActive()) << tool;
    EXPECT_EQ("TcmDefault", Current().ClassName()) << tool;
    EXPECT_TRUE(Screen() == before) << tool;
  }
}

TEST_F(AutoCommandTest, TheMeasuringToolsShowTheirKindOfInformation)
{
  std::vector<int> shown;
  // The kinds are kept in the order of the calls, so the comparison at the end also fails on a
  // missing or repeated call.
  Cmd->ShowInfoForm = [&](int Kind) { shown.push_back(Kind); };
  AddLine({100, 100}, {200, 100});
  AddCircle({300, 200}, 40);
  Cmd->StartCommand("TPointTaker");
  Click({20, 20});
  ASSERT_EQ(2, Cmd->CommandStep());

  Cmd->RunAutoCommand(AutoLineAngle);
  Cmd->SetCommandStep(1);
  EXPECT_EQ("Укажите элемент", EHost->Hint());
  Click({150, 100});
  EXPECT_FALSE(Cmd->AutoCommandActive());

  Cmd->RunAutoCommand(AutoCentre);
  Cmd->SetCommandStep(1);
  // The rightmost point of the circle: 300 + 40.
  Click({340, 200});
  EXPECT_FALSE(Cmd->AutoCommandActive());
  EXPECT_DOUBLE_EQ(40, Auto().Element.O.RO);

  Cmd->RunAutoCommand(AutoDistance);
  Cmd->SetCommandStep(1);
  Click({10, 10});
  Move({40, 50});
  Click({40, 50});
  EXPECT_FALSE(Cmd->AutoCommandActive());
  // The legs are 30 and 40, which makes the distance 50.
  EXPECT_NEAR(50, PntDistance(Auto().Element.L.pl1, Auto().Element.L.pl2), 1e-9);

  EXPECT_EQ((std::vector<int>{22, 3, 1}), shown);
  EXPECT_EQ("TPointTaker", Current().ClassName());
  EXPECT_EQ(2, Cmd->CommandStep());
  // The line picked by the first tool was not selected before, so it must not be left highlighted.
  EXPECT_FALSE(Layer().Items(0)->jrk);
}
