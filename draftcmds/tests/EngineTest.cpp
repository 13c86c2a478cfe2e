// The command engine driven by scripted events on a view without a window.
#include "draftcmds/tests/EngineTestSupport.h"

#include "draft2d/editor/Selection.h"
#include "draft2d/model/ShapeList.h"
#include "draft2d/tests/ServicesTestSupport.h"
#include "services/XmlValues.h"

#include <algorithm>

namespace {

// Takes each point it is given and never ends: the engine advances it.
class TStepper : public TcmCommand {
public:
  using TcmCommand::TcmCommand;
  // One counter shared by TStepper and the classes derived from it. It is not reset between tests,
  // so a test compares it with a value taken beforehand.
  static inline int Made = 0;
  int Draws = 0;
  void AfterCreate() override
  {
    ++Made;
    TcmCommand::AfterCreate();
  }
  void GetPrompt(std::string& Text) override
  {
    // The base call runs first and its text is then replaced. With the step number in the prompt,
    // a hint of "step 2" shows both the step and that the prompt was asked for again.
    TcmCommand::GetPrompt(Text);
    Text = "step " + std::to_string(Engine().CommandStep());
  }
  void ComDrawProc(bool Log) override
  {
    TcmCommand::ComDrawProc(Log);
    ++Draws;
  }
};

// Refuses the first point of step 2.
class TRefuser : public TStepper {
public:
  using TStepper::TStepper;
  // Limits the refusal to one. Without it a click at step 2 would be refused each time and the
  // step could not reach 3.
  bool Refused = false;
  void ComDrawProc(bool Log) override
  {
    TStepper::ComDrawProc(Log);
    if (Log && Engine().Editor2D().Context.StepClick && Engine().CommandStep() == 2 && !Refused) {
      Refused = true;
      Error("refused");
    }
  }
};

// Picks a base point, whose pick hands over to a window pick at once.
class TPicker : public TcmCommand {
public:
  using TcmCommand::TcmCommand;
  // Keeps the Log value of each call, so a test sees both how often the second pick ran and with
  // what.
  std::vector<bool> SecondCalls;
  int FirstCalls = 0;
  void AfterCreate() override
  {
    TcmCommand::AfterCreate();
    TCommandEngine& e = Engine();
    e.SetPickMode(
        [this, &e](bool) {
          ++FirstCalls;
          if (e.Editor2D().Context.StepClick) {
            e.SetPickMode([this](bool Log) { SecondCalls.push_back(Log); }, 4);
            // The point was the first pick's.
            e.Editor2D().Context.StepClick = false;
          }
        },
        2);
  }
};

class TOnce : public TcmCommandRunOnce {
public:
  using TcmCommandRunOnce::TcmCommandRunOnce;
  // Static because the command does not stay current after its start, which leaves no instance to
  // ask.
  static inline int Runs = 0;
  void AfterCreate() override
  {
    TcmCommandRunOnce::AfterCreate();
    ++Runs;
  }
};

// Ends at its first point and starts again.
class TRepeater : public TStepper {
public:
  using TStepper::TStepper;
  void ComDrawProc(bool Log) override
  {
    TStepper::ComDrawProc(Log);
    if (Log && Engine().Editor2D().Context.StepClick) {
      // Raises the counter above zero, so that a zero after the restart shows a reset and not a
      // value nobody touched.
      SetCountSpl(CountSpl() + 5);
      CmdFinish = CmdRepeat = true;
    }
  }
};

// A copy along a line with the settings of that class.
class TCopyOnLine : public TStepper {
public:
  using TStepper::TStepper;
  // The same defaults stand in LoadFrom for a missing key; the two places have to agree.
  int Count = 2;
  double Step = 10;
  void SaveTo(pugi::xml_node Node) override
  {
    TcmCommand::SaveTo(Node);
    WriteXmlInteger(Node, "Count", Count);
    WriteXmlString(Node, "Step", XmlFloatText(Step));
  }
  void LoadFrom(const pugi::xml_node& Node) override
  {
    TcmCommand::LoadFrom(Node);
    Count = ReadXmlInteger(Node, "Count", 2);
    Step = XmlReadFloat(Node, "Step", 10);
  }
};

// Counts exact matches only. Tests compare the count before and after a start to learn whether a
// command added a button with that caption.
int Occurrences(const std::vector<std::string>& Order, const std::string& Entry)
{
  return int(std::count(Order.begin(), Order.end(), Entry));
}

class EngineTest : public TEngineTest {
protected:
  void SetUp() override
  {
    TEngineTest::SetUp();
    // The base SetUp makes a new engine for each test, so the classes have to be registered after
    // it.
    Cmd->Register<TStepper>("TStepper");
    Cmd->Register<TStepper>("TcmOperSimmetr"); // keeps the selection
    Cmd->Register<TRefuser>("TRefuser");
    Cmd->Register<TPicker>("TPicker");
    Cmd->Register<TOnce>("TOnce");
    Cmd->Register<TRepeater>("TRepeater");
    // The name given here, not the C++ type, is the one ClassName reports and the settings node
    // carries.
    Cmd->Register<TCopyOnLine>("TcmOperCopyOnLine");
  }
  // The cast is to a reference, so a current command of another type throws std::bad_cast and
  // fails the test instead of giving null.
  template <class T>
  T& As()
  {
    return dynamic_cast<T&>(Current());
  }
};

} // namespace

TEST_F(EngineTest, TheFirstCommandIsTheDefaultWithOnlyCancelDisabledWithoutGrips)
{
  // A fresh engine has no command until one is asked for; the host gives it to its window.
  Cmd = std::make_unique<TCommandEngine>(*Editor);
  EHost->Engine = Cmd.get();
  // The window was made on the engine just replaced, so it is pointed at the new one before
  // anything asks for a command.
  Window->SetEngine(*Cmd);
  // Drops the entries of the earlier default, so that the order checked below holds only what the
  // new one adds.
  Host->Params->Order.clear();
  // CurrentCommand only reports what is there, while GetCurrentCommand makes the default when
  // there is none.
  ASSERT_EQ(nullptr, Cmd->CurrentCommand());
  TcmCommand* c = Cmd->GetCurrentCommand();
  ASSERT_NE(nullptr, c);
  EXPECT_EQ("TcmDefault", c->ClassName());
  EXPECT_EQ((std::vector<std::string>{"text:Отмена", "mirror:Отмена"}), Host->Params->Order);
  ASSERT_TRUE(c->ButtonCancel && c->ButtonCancelContext);
  EXPECT_FALSE(c->ButtonOk);
  EXPECT_FALSE(c->ButtonCancel->GetEnabled());
  c->UpdateCtrls();
  EXPECT_FALSE(c->ButtonCancel->GetEnabled());
  EXPECT_FALSE(c->ButtonCancelContext->GetEnabled());
}

TEST_F(EngineTest, CancelUnderTheDefaultStartsAFreshDefaultWithoutGrips)
{
  AddLine({100, 100}, {200, 100});
  DoubleClick({150, 100});
  // The double click fills the shape list, which the fresh default must leave empty again.
  ASSERT_EQ(2, Editor->Model.ShapeList2D->Count());
  TcmCommand* before = &Current();
  before->UpdateCtrls();
  ASSERT_TRUE(before->ButtonCancel->GetEnabled());
  EXPECT_EQ("Укажите точку элемента для редактирования", EHost->Hint());
  // Calls the button's handler directly, as a press on the panel would; Idle then runs whatever
  // was put off.
  before->ButtonCancel->GetOnChange()(before->ButtonCancel.get());
  Idle();
  // Only the address of the old command is compared, since the object may be gone by now.
  EXPECT_NE(before, &Current());
  EXPECT_EQ("TcmDefault", Current().ClassName());
  EXPECT_EQ(0, Editor->Model.ShapeList2D->Count());
  EXPECT_EQ("", EHost->Hint());
  EXPECT_EQ(1, Window->TekCursor());
}

TEST_F(EngineTest, AStepAdvancesOncePerClickAndNeverOnAMove)
{
  Cmd->StartCommand("TStepper");
  ASSERT_EQ("TStepper", Current().ClassName());
  EXPECT_EQ(1, Cmd->CommandStep());
  EXPECT_EQ(1, Occurrences(Host->Params->Order, "text:Закончить"));
  for (int i = 0; i < 5; ++i)
    Move({50.0 + i * 7, 60.0 + i});
  EXPECT_EQ(1, Cmd->CommandStep());
  // Shows that the moves did reach the command, so the unchanged step is not the result of lost
  // events.
  EXPECT_GT(As<TStepper>().Draws, 0);
  Click({80, 80});
  EXPECT_EQ(2, Cmd->CommandStep());
  EXPECT_EQ("step 2", EHost->Hint());
  Move({90, 90});
  Move({95, 91});
  EXPECT_EQ(2, Cmd->CommandStep());
  Click({120, 80});
  Click({130, 80});
  // Steps count from 1, so three clicks give 1 + 3 = 4.
  EXPECT_EQ(4, Cmd->CommandStep());
}

TEST_F(EngineTest, AnErrorHoldsTheStepUntilTheCursorMoves)
{
  Cmd->StartCommand("TRefuser");
  Click({80, 80});
  ASSERT_EQ(2, Cmd->CommandStep());
  // The first click took step 1 to 2, so this is the first point given at step 2, the one TRefuser
  // refuses.
  Click({120, 80});
  EXPECT_EQ(2, Cmd->CommandStep());
  EXPECT_TRUE(Cmd->ErrorHintShown());
  EXPECT_EQ("refused", EHost->Hint());
  EXPECT_EQ(imkError, EHost->HintKind());
  // The same point again, the mouse not moved: still held.
  const TCanvasPoint p = Pixel({120, 80});
  // Sent without Click, which would move the mouse first and so release the hold.
  Window->PaintBoxMouseDown(mbLeft2D, ssLeft, p.x, p.y);
  Window->PaintBoxMouseUp(mbLeft2D, 0, p.x, p.y);
  // Refused is already true, so the command itself raises no second error; it is the engine that
  // holds the step.
  EXPECT_EQ(2, Cmd->CommandStep());
  Move({140, 90});
  EXPECT_FALSE(Cmd->ErrorHintShown());
  EXPECT_EQ("step 2", EHost->Hint());
  EXPECT_EQ(imkInfo, EHost->HintKind());
  Click({140, 90});
  EXPECT_EQ(3, Cmd->CommandStep());
}

TEST_F(EngineTest, APickModeThatInstallsAnotherHasItCalledOnceInTheSameEvent)
{
  Cmd->StartCommand("TPicker");
  ASSERT_EQ(2, Cmd->PickMode());
  EXPECT_EQ("Укажите базовую точку фрагмента", EHost->Hint());
  EXPECT_EQ(imkHint, EHost->HintKind());
  Move({60, 60});
  EXPECT_TRUE(As<TPicker>().SecondCalls.empty());
  // The move and the press are sent separately so that the calls made by the move are counted in
  // firstBefore and the press alone accounts for the one more.
  const TCanvasPoint p = Pixel({70, 60});
  Window->PaintBoxMouseMove(0, p.x, p.y);
  const int firstBefore = As<TPicker>().FirstCalls;
  Window->PaintBoxMouseDown(mbLeft2D, ssLeft, p.x, p.y);
  EXPECT_EQ(firstBefore + 1, As<TPicker>().FirstCalls);
  // A single true: the second pick ran within the press that installed it, and was not run twice.
  EXPECT_EQ(std::vector<bool>{true}, As<TPicker>().SecondCalls);
  EXPECT_EQ(4, Cmd->PickMode());
  EXPECT_EQ("Укажите начало диагонали окна", EHost->Hint());
}

TEST_F(EngineTest, ARunOnceCommandLeavesTheDefaultCurrentWithNoButtonsOfItsOwn)
{
  // Runs is static and carries over from other tests, so only the difference counts.
  const int runs = TOnce::Runs;
  const int finish = Occurrences(Host->Params->Order, "text:Закончить");
  Cmd->StartCommand("TOnce");
  EXPECT_EQ(runs + 1, TOnce::Runs);
  EXPECT_EQ("TcmDefault", Current().ClassName());
  // An equal count means that neither the command nor the default that follows it added a finish
  // button.
  EXPECT_EQ(finish, Occurrences(Host->Params->Order, "text:Закончить"));
  // The settings node exists even though the command ended within its own start.
  EXPECT_TRUE(EHost->Storage.NodeByName("TOnce", false));
}

TEST_F(EngineTest, ARepeatRestartsANewInstanceAtStepOneWithCountSplZeroAndItsSettings)
{
  Cmd->StartCommand("TRepeater");
  // Set on the instance that is about to be replaced, so the new one can have 3 only from the
  // saved settings.
  Current().SetSubCommand(3);
  const int made = TStepper::Made;
  TcmCommand* before = &Current();
  Click({90, 80});
  EXPECT_EQ(made + 1, TStepper::Made);
  EXPECT_NE(before, &Current());
  EXPECT_EQ("TRepeater", Current().ClassName());
  EXPECT_EQ(1, Cmd->CommandStep());
  // The repeater raised it to 5 just before it ended; the restart brings it back to 0.
  EXPECT_EQ(0, Cmd->CountSpl);
  EXPECT_EQ(3, Current().SubCommand());
  EXPECT_EQ(3, ReadXmlInteger(EHost->Storage.NodeByName("TRepeater", false), "SubCommand", 0));
}

TEST_F(EngineTest, EscKeepsTheSelectionUnderACommandAndDropsItUnderTheDefault)
{
  AddLine({100, 100}, {200, 100});
  Click({150, 100});
  ASSERT_EQ(1, Editor->Model.OblSelect.Count());
  Cmd->StartCommand("TcmOperSimmetr");
  ASSERT_EQ("TcmOperSimmetr", Current().ClassName());
  // The first Esc ends the command and leaves the selection alone; the second, under the default,
  // clears it.
  Key(27);
  EXPECT_EQ("TcmDefault", Current().ClassName());
  EXPECT_EQ(1, Editor->Model.OblSelect.Count());
  // The selection shows in two places, the selected list and the element's own flag, and they must
  // agree.
  EXPECT_TRUE(Layer().Items(0)->jrk);
  Key(27);
  EXPECT_EQ("TcmDefault", Current().ClassName());
  EXPECT_EQ(0, Editor->Model.OblSelect.Count());
  EXPECT_FALSE(Layer().Items(0)->jrk);
}

TEST_F(EngineTest, EachClassKeepsItsSettingsInItsOwnNode)
{
  Cmd->StartCommand("TcmOperCopyOnLine");
  As<TCopyOnLine>().Count = 4;
  As<TCopyOnLine>().Step = 12.5;
  Cmd->FinishCommand();
  ASSERT_EQ("TcmDefault", Current().ClassName());
  pugi::xml_node node = EHost->Storage.NodeByName("TcmOperCopyOnLine", false);
  ASSERT_TRUE(node);
  EXPECT_EQ(1, ReadXmlInteger(node, "SubCommand", 0));
  // The fallback of 0 differs from the saved value and the class default, so a missing key could
  // not pass for either.
  EXPECT_EQ(4, ReadXmlInteger(node, "Count", 0));
  EXPECT_DOUBLE_EQ(12.5, XmlReadFloat(node, "Step", 0));

  Cmd->StartCommand("TcmOperCopyOnLine");
  EXPECT_EQ(4, As<TCopyOnLine>().Count);
  EXPECT_DOUBLE_EQ(12.5, As<TCopyOnLine>().Step);
  // Ends the command before the node is edited, because a save by this instance would write Step
  // back as 12.5.
  Cmd->CancelCommand();
  // A key missing gives the class's default; a sub-command no byte holds is missing.
  node.remove_child("Step");
  // 300 is above 255. Cut down to a byte it would read as 44, while the test expects the default
  // of 1.
  WriteXmlInteger(node, "SubCommand", 300);
  Cmd->StartCommand("TcmOperCopyOnLine");
  EXPECT_EQ(4, As<TCopyOnLine>().Count);
  EXPECT_DOUBLE_EQ(10, As<TCopyOnLine>().Step);
  EXPECT_EQ(1, Current().SubCommand());
}

TEST_F(EngineTest, AClassNotKnownRaisesAndLeavesNoCommand)
{
  try {
    Cmd->StartCommand("TcmNoSuchCommand");
    FAIL() << "no exception";
  } catch (const EDraftCommandError& e) {
    EXPECT_STREQ("Класс текущей команды = Nil", e.what());
  }
  // The default that was current before the failed start is not kept either.
  EXPECT_EQ(nullptr, Cmd->CurrentCommand());
  // The next request makes the default again.
  EXPECT_EQ("TcmDefault", Cmd->GetCurrentCommand()->ClassName());
}

TEST_F(EngineTest, WithoutAWindowNothingHappens)
{
  T2DEditor other{TestDraftServices()};
  TEditorScope scope(other.Context);
  TCommandEngine engine(other);
  engine.Register<TStepper>("TStepper");
  // With a window this call would make the default; without one it gives null, and the calls below
  // must cope with that.
  EXPECT_EQ(nullptr, engine.GetCurrentCommand());
  engine.StartCommand("TStepper");
  engine.RunCommandStep(true);
  engine.CancelCommand();
  engine.FinishCommand();
  engine.CollectElementGrips();
  engine.EditSelected();
  EXPECT_EQ(nullptr, engine.CurrentCommand());
  EXPECT_EQ(nullptr, engine.GetAutoCommand());
  // The class name is still reported although no command exists.
  EXPECT_EQ("TcmDefault", engine.CurrentCommandClass());
  EXPECT_EQ(&engine, other.Engine);
}

TEST_F(EngineTest, APostedClassStartsAfterTheEvent)
{
  Cmd->PostCommand("TStepper");
  // Until Idle runs, the posted name is only remembered and the default stays current.
  EXPECT_EQ("TcmDefault", Current().ClassName());
  EXPECT_EQ("TStepper", Cmd->PostedCommandClass());
  Idle();
  EXPECT_EQ("TStepper", Current().ClassName());
  EXPECT_TRUE(Cmd->PostedCommandClass().empty());
}

TEST_F(EngineTest, AFinishClickedOnThePanelEndsTheCommand)
{
  Cmd->StartCommand("TStepper");
  TcmCommand& c = Current();
  // Enabling reaches ButtonOkContext too, not only ButtonOk.
  c.SetOkEnabled(true);
  EXPECT_TRUE(c.ButtonOkContext->GetEnabled());
  c.ButtonOk->GetOnChange()(c.ButtonOk.get());
  Idle();
  EXPECT_EQ("TcmDefault", Current().ClassName());
}

TEST_F(EngineTest, AFileIsOpenedByTheCurrentCommandOnly)
{
  struct TReader : TStepper {
    using TStepper::TStepper;
    // Keeps the name received, to show that OpenFragment passes it on unchanged along with the
    // command's answer.
    std::string Opened;
    bool OpenFile(const std::string& FileName) override
    {
      Opened = FileName;
      return true;
    }
  };
  Cmd->Register<TReader>("TReader");
  EXPECT_FALSE(Cmd->OpenFragment("a.frw")); // the default reads nothing
  Cmd->StartCommand("TReader");
  EXPECT_TRUE(Cmd->OpenFragment("b.frw"));
  EXPECT_EQ("b.frw", As<TReader>().Opened);
}
