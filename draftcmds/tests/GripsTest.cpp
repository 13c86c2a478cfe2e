// The default command's edit points, made by a double click on a view without a window.
#include "draftcmds/tests/EngineTestSupport.h"

#include "draft2d/elements/Annotation.h"
#include "draft2d/model/ShapeList.h"
#include "draftcmds/engine/AutoCommand.h"
#include "draftcmds/engine/EditCommands.h"

namespace {

// Stands for an edit command: records the steps it is given.
class TEditRecorder : public TcmCommand {
public:
  using TcmCommand::TcmCommand;
  // One pair for each ComDrawProc call, in call order, so a test can check what the command was
  // told on its very first step.
  std::vector<std::pair<bool, bool>> Steps; // Log, point entered
  void ComDrawProc(bool Log) override
  {
    // The base step runs first; StepClick is read afterwards, so the pair shows the flag as the
    // base class left it.
    TcmCommand::ComDrawProc(Log);
    Steps.emplace_back(Log, Engine().Editor2D().Context.StepClick);
  }
};

// The edit commands for lines and circles are replaced by recorders, so a test sees that the
// command was started and with which step, without any editing taking place. TcmRazmEdit is
// registered as itself because the dimension test checks the grips that it offers.
class GripsTest : public TEngineTest {
protected:
  void SetUp() override
  {
    TEngineTest::SetUp();
    for (const char* c : {"TcmEditLine", "TcmEditCircle", "TStepper"})
      Cmd->Register<TEditRecorder>(c);
    Cmd->Register<TcmRazmEdit>("TcmRazmEdit");
  }
  // Dereferences ShapeList2D without a check, so the list must exist by then. Its points are
  // numbered from 1, hence the i + 1 in the loops below.
  TShapeList& Grips() const { return *Editor->Model.ShapeList2D; }

  // A linear dimension in Target whose dimension line runs from A to B.
  void AddDimension(TOblBufer& Target, const Pnt& A, const Pnt& B)
  {
    // The structure holds the two extension lines first and the dimension line last. For A = (100,
    // 100) the first extension line runs from (100, 80) to (100, 102), that is 20 below and 2
    // beyond the dimension line. The finished dimension is moved into Target, which owns it from
    // then on.
    auto r = std::make_unique<TRazmer>(TPColor{});
    r->tiprazm = 1;
    r->gde_nadp = 1;
    TNotDrawGuard quiet;
    for (const LIN& l : {LIN{A - Pnt{0, 20}, A + Pnt{0, 2}}, LIN{B - Pnt{0, 20}, B + Pnt{0, 2}}, LIN{A, B}}) {
      TLinSpec s;
      s.Seg = l;
      s.LineType = 2;
      AddLin(*r->Structur, s);
    }
    Target.Add(std::move(r));
  }
};

} // namespace

TEST_F(GripsTest, ADoubleClickTwentyFivePixelsOffFindsNothingAndClearsTheGrips)
{
  AddLine({100, 100}, {200, 100});
  // This hit fills the list with the two line ends; without it the zero count after the miss would
  // prove nothing.
  DoubleClick({150, 100});
  ASSERT_EQ(2, Grips().Count());
  EXPECT_EQ(0, Cmd->CommandStep());
  DoubleClick({150, 125});
  EXPECT_EQ(0, Grips().Count());
}

TEST_F(GripsTest, ACircleShowsFiveGripsCentreFirstAtStepZero)
{
  AddCircle({150, 150}, 30);
  // The click is on the circle itself, at its rightmost point. After the centre the grips go
  // counterclockwise from there: right, top, left, bottom.
  DoubleClick({180, 150});
  ASSERT_EQ(5, Grips().Count());
  const std::vector<Pnt> want{{150, 150}, {180, 150}, {150, 180}, {120, 150}, {150, 120}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(want[size_t(i)].xp, Grips().Point(i + 1).xp, 1e-9) << i;
    EXPECT_NEAR(want[size_t(i)].yp, Grips().Point(i + 1).yp, 1e-9) << i;
  }
  EXPECT_EQ(0, Cmd->CommandStep());
  EXPECT_EQ("Укажите точку элемента для редактирования", EHost->Hint());
  EXPECT_TRUE(Layer().Items(0)->jrk);
}

TEST_F(GripsTest, AClickOnAGripStartsTheEditCommandThatTakesItAtOnce)
{
  AddLine({100, 100}, {200, 100});
  DoubleClick({150, 100});
  ASSERT_EQ(2, Grips().Count());
  Click({300, 250}); // the mouse down after a double click is the double click's
  // The second end of the line, which is one of the two grips shown.
  Click({200, 100});
  ASSERT_EQ("TcmEditLine", Current().ClassName());
  auto& edit = dynamic_cast<TEditRecorder&>(Current());
  // Guards the front() below, which needs at least one recorded step.
  ASSERT_FALSE(edit.Steps.empty());
  // The first step is a logged one with no point entered: the command works with the grip just
  // clicked and does not wait for another click.
  EXPECT_EQ(std::make_pair(true, false), edit.Steps.front());
  EXPECT_EQ(2, Grips().Count()); // the edit command works on them
}

TEST_F(GripsTest, ADimensionInAnotherLayerDoesNothingInTheCurrentOneStartsItsEdit)
{
  TOblBufer* other = AddLayerWithLine("Другой");
  AddDimension(*other, {100, 200}, {300, 200});
  // The middle of the dimension line that lies in the other layer. The default command stays and
  // no grips appear.
  DoubleClick({200, 200});
  EXPECT_EQ("TcmDefault", Current().ClassName());
  EXPECT_EQ(0, Grips().Count());

  // The same kind of dimension, 100 lower and in the current layer, so the layer is what makes the
  // difference between the two double clicks.
  AddDimension(Layer(), {100, 100}, {300, 100});
  DoubleClick({200, 100});
  EXPECT_EQ("TcmRazmEdit", Current().ClassName());
  EXPECT_TRUE(Cmd->CurSizeAssigned);
  // The edit offers the dimension's grips at once.
  EXPECT_EQ(11, Editor->Context.PickMode);
  EXPECT_EQ(5, Grips().Count());
}

TEST_F(GripsTest, SignFortyEightIsHighlightedWithoutGripsAndThePromptStays)
{
  // The sign's one sub-element is a line starting at the anchor. The double click hits it at (175,
  // 150), 25 away from the anchor, so the sign is found through its line.
  auto s = std::make_unique<TSpecznak>(TPColor{}, 48, Pnt{150, 150});
  TLinSpec l;
  l.Seg = {{150, 150}, {200, 150}};
  {
    TNotDrawGuard quiet;
    AddLin(*s->Structur, l);
  }
  Layer().Add(std::move(s));
  // Hint and step are taken before the double click, because the test is that neither changes even
  // though the sign gets highlighted.
  const std::string before = EHost->Hint();
  const int step = Cmd->CommandStep();
  DoubleClick({175, 150});
  EXPECT_EQ(0, Grips().Count());
  EXPECT_TRUE(Layer().Items(0)->jrk);
  EXPECT_EQ(before, EHost->Hint());
  EXPECT_EQ(step, Cmd->CommandStep());
}

TEST_F(GripsTest, NothingUnderAnotherCommandOrWhileTheZoomToolRuns)
{
  AddLine({100, 100}, {200, 100});
  Cmd->StartCommand("TStepper");
  // The cursor is put on the line first, so that an empty list comes from the running command and
  // not from a cursor beside the element. CollectElementGrips is called directly, without a double
  // click.
  Move({150, 100});
  Cmd->CollectElementGrips();
  EXPECT_EQ(0, Grips().Count());
  Cmd->CancelCommand();
  // The default command must be back here, otherwise the second half would pass because of the
  // stepper and say nothing about the zoom tool.
  ASSERT_EQ("TcmDefault", Current().ClassName());
  Window->Zoom(true);
  ASSERT_TRUE(Cmd->AutoCommandActive());
  Move({150, 100});
  Cmd->CollectElementGrips();
  EXPECT_EQ(0, Grips().Count());
}

TEST_F(GripsTest, SignsGetTheGripsOfTheirKindAndHandTheirTextsOver)
{
  // Each sign: anchor (150, 150), a line to (200, 150) with an arrow at its start, a
  // line to (200, 180), a text at (210, 185).
  struct TCase {
    int Kind;
    std::vector<Pnt> Grips;
    // Number of the grip that must carry the text flag, counted from 1; 0 means none, since i + 1
    // never equals 0.
    int TextGrip;
  };
  const std::vector<TCase> cases{
      {5, {{150, 150}, {200, 150}, {200, 180}, {210, 185}}, 0},
      {19, {{150, 150}, {200, 150}}, 0}, // its sub-element 1 is no text
      {52, {{150, 150}, {210, 185}}, 0},
      {36, {{150, 150}, {200, 150}, {210, 185}}, 0},
      {47, {{200, 150}, {200, 180}, {150, 150}, {210, 185}}, 4},
      // The arrow line 0 and the one before it are out of the walk: no joint.
      {40, {{150, 150}, {150, 150}, {210, 185}}, 0},
  };
  for (const TCase& c : cases) {
    // The previous sign and its grips are removed, so each case finds its own sign and counts from
    // zero.
    Layer().AllClear();
    auto s = std::make_unique<TSpecznak>(TPColor{}, c.Kind, Pnt{150, 150});
    {
      TNotDrawGuard quiet;
      TLinSpec a;
      a.Seg = {{150, 150}, {200, 150}};
      a.StartStyle = 1;
      AddLin(*s->Structur, a);
      TLinSpec b;
      b.Seg = {{200, 150}, {200, 180}};
      AddLin(*s->Structur, b);
      TTextSpec t;
      t.Start = {210, 185};
      t.Text = "A";
      AddText(*s->Structur, t);
    }
    Layer().Add(std::move(s));
    Grips().Cleer();
    DoubleClick({175, 150});
    // Stops here on a wrong count, so the loop never indexes past the end of the expected points.
    ASSERT_EQ(int(c.Grips.size()), Grips().Count()) << c.Kind;
    for (int i = 0; i < Grips().Count(); ++i) {
      EXPECT_NEAR(c.Grips[size_t(i)].xp, Grips().Point(i + 1).xp, 1e-9) << c.Kind << " " << i;
      EXPECT_NEAR(c.Grips[size_t(i)].yp, Grips().Point(i + 1).yp, 1e-9) << c.Kind << " " << i;
      EXPECT_EQ(i + 1 == c.TextGrip, Grips().Shapes(i + 1).tptxt) << c.Kind << " " << i;
    }
    EXPECT_EQ(c.Kind, Current().SubCommand());
    // Kind 19 is left out because its text is not handed over.
    if (c.Kind != 19) {
      EXPECT_EQ("A", Editor->Context.PrmMas[1].tt.txt) << c.Kind;
    }
    EXPECT_EQ(0, Cmd->CommandStep());
  }
}

TEST_F(GripsTest, SignFortyWalksTheJointsOfItsLeaderAndKeepsTheArrowEnd)
{
  auto s = std::make_unique<TSpecznak>(TPColor{}, 40, Pnt{150, 150});
  {
    TNotDrawGuard quiet;
    // Four joined leader lines and a separate arrow line, marked by its start style 1. Of the
    // joints (160, 160), (170, 160) and (180, 170), just the middle one becomes a grip.
    const std::vector<std::pair<LIN, uint16_t>> lines{{{{150, 150}, {160, 160}}, 0},
                                                      {{{160, 160}, {170, 160}}, 0},
                                                      {{{170, 160}, {180, 170}}, 0},
                                                      {{{180, 170}, {185, 170}}, 0},
                                                      {{{190, 190}, {200, 200}}, 1}};
    for (const auto& [seg, arrow] : lines) {
      TLinSpec l;
      l.Seg = seg;
      l.StartStyle = arrow;
      AddLin(*s->Structur, l);
    }
    TTextSpec t;
    t.Start = {210, 185};
    t.Text = "B";
    AddText(*s->Structur, t);
  }
  Layer().Add(std::move(s));
  DoubleClick({155, 155});
  // Anchor, joint, start of the arrow line, text.
  const std::vector<Pnt> want{{150, 150}, {170, 160}, {190, 190}, {210, 185}};
  ASSERT_EQ(int(want.size()), Grips().Count());
  for (int i = 0; i < Grips().Count(); ++i) {
    EXPECT_NEAR(want[size_t(i)].xp, Grips().Point(i + 1).xp, 1e-9) << i;
    EXPECT_NEAR(want[size_t(i)].yp, Grips().Point(i + 1).yp, 1e-9) << i;
  }
  // The far end of the arrow line, (200, 200), is not a grip; it is kept in KomPnt[3] instead.
  EXPECT_NEAR(200, Editor->Context.KomPnt[3].xp, 1e-9);
  EXPECT_NEAR(200, Editor->Context.KomPnt[3].yp, 1e-9);
  EXPECT_EQ("B", Editor->Context.PrmMas[1].tt.txt);
}
