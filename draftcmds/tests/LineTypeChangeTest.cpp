// Line type and colour changes of the selection and of picked elements, on a view
// without a window through the engine, with the dialog's choices made by its presenter.
#include "draftcmds/contours/LineTypeChange.h"
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/tests/EngineTestSupport.h"

#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/editor/Selection.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/Otkat.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <set>
#include <tuple>

namespace {

// The tests change line types and colours in two ways: a command that works on the collected
// selection, and the construction command's pick mode, which changes one element a click. Answer()
// installs a callback that plays the dialog through TLineTypeChoice, the presenter that turns rows
// and buttons into parameters. Signature() records a layer before and after, so that a change, a
// cancel or an undo is checked element by element. Commands do their work in Idle(), so results
// are read after it. Two tests use the presenter alone, without a command.
constexpr TColor Red = RgbColor(220, 0, 0), Blue = RgbColor(0, 0, 230), Teal = RgbColor(0, 128, 128);

// What an element is, for comparing a layer before and after.
struct TSig {
  uint8_t Nom;
  uint16_t Type;
  TPColor Colour;
  // The meaning depends on the kind: the two ends of a line or an arc, or the centre of a circle
  // and its radius as the first coordinate of B. Other kinds leave both points at their defaults
  // and are compared by kind, type and colour.
  Pnt A, B;
  bool operator==(const TSig&) const = default;
};

// The result follows the order of the layer, so two signatures are equal only if each element is
// also back at its old index.
std::vector<TSig> Signature(const TOblBufer& L)
{
  std::vector<TSig> out;
  for (int i = 0; i < L.Count(); ++i) {
    const TElement& e = *L.Items(i);
    TSig s{e.nom, e.tipl, e.ColorEl, {}, {}};
    if (const auto* l = dynamic_cast<const TLin*>(&e))
      s.A = l->Tli.pl1, s.B = l->Tli.pl2;
    else if (const auto* o = dynamic_cast<const TOkr*>(&e))
      s.A = o->TOk.pl1, s.B = {o->TOk.RO, 0};
    else if (const auto* d = dynamic_cast<const TDug*>(&e))
      s.A = d->Tdu.pl1, s.B = d->Tdu.pl2;
    out.push_back(s);
  }
  return out;
}

class LineTypeChangeTest : public TEngineTest {
protected:
  void SetUp() override
  {
    TEngineTest::SetUp();
    // The window is dropped and made anew so that it is built with the field panel already on the
    // host; the pick tests press a button of the command's fields.
    Window.reset();
    EHost->Params = std::make_shared<TFieldPanel>();
    Window = NewWindow();
    PlainView();
    Idle();
    // The array is indexed by line type, while dialog rows count from 0: row 2 is type 3, which is
    // red here. The flag tells a colour by layer from a fixed one, so types 3 and 4 cover both
    // cases.
    auto& colours = Editor->Context.Drafting.LineColors;
    colours[1] = {0, false};
    colours[3] = {Red, false};
    colours[4] = {Teal, true};
    // The model's layer array may still be unfilled, and Layer0 below would then be null.
    if (!Editor->Model.OblSloi[0])
      Editor->Model.WidTek->FillOblSloi();
    Layer0 = Editor->Model.OblSloi[0];
  }

  // The dialog answers with what Choose made of its choices, or is cancelled.
  void Answer(std::function<void(TLineTypeChoice&)> Choose, bool Ok = true)
  {
    // Choose and Ok are captured by value because the callback runs later, when Answer() has
    // returned.
    Cmd->LineTypeDialog = [this, Choose, Ok](TLineTypeParams& P) {
      ++Shown;
      // A new choice is made each time the dialog is shown, so it starts from the colours in force
      // at that moment.
      TLineTypeChoice choice(Editor->Context.Drafting.LineColors, Layer().Color);
      Choose(choice);
      // Choose runs even for a cancelled dialog, but P is written only on OK.
      if (Ok)
        choice.Apply(P);
      return Ok;
    };
  }

  // Lines, circles and arcs at seeded places over the window, none selected.
  void Scatter(int Lines, int Curves)
  {
    // The fixed seed repeats the same drawing on each run, and the braced lists below draw their
    // numbers from left to right.
    std::mt19937 rng(81);
    std::uniform_real_distribution<double> x(5, 395), y(5, 295), r(2, 20);
    TNotDrawGuard quiet;
    // Types 1 and 2 alternate, so a test that keeps the types has two of them to keep.
    for (int i = 0; i < Lines; ++i)
      AddLin(Layer(), {.Color = {0, false}, .LineType = 1 + i % 2, .Seg = {{x(rng), y(rng)}, {x(rng), y(rng)}}});
    // Each pass adds a circle and an arc: Scatter(300, 40) makes 380 elements.
    for (int i = 0; i < Curves; ++i) {
      const Pnt c{x(rng), y(rng)};
      AddOkr(Layer(), {.Color = {0, false}, .Circle = {c, r(rng)}});
      const double a = r(rng);
      // A quarter arc of radius a about c, from its right end to its top.
      AddDug(Layer(), {.Color = {0, false}, .Arc = {true, {c.xp + a, c.yp}, {c.xp, c.yp + a}, c}});
    }
  }

  std::set<int> Highlighted() const
  {
    std::set<int> out;
    for (int i = 0; i < Layer().Count(); ++i)
      if (Layer().Items(i)->jrk)
        out.insert(i);
    return out;
  }

  void Press(const std::shared_ptr<IDynButton>& B)
  {
    // Setting the button down is followed by calling its handler directly, as a user's press would
    // do; a button without a handler is only set.
    B->SetDown(true);
    if (auto f = B->GetOnChange())
      f(B.get());
    Idle();
  }

  // Borrowed from the model's layer array; construction elements go to this layer.
  TOblBufer* Layer0 = nullptr;
  // How many times the dialog callback ran, which tells a cancelled dialog from one that was not
  // shown.
  int Shown = 0;
};

} // namespace

TEST_F(LineTypeChangeTest, TheSelectionTakesTypeThreeInItsColourAndOneUndoRestoresIt)
{
  Scatter(300, 40);
  const std::vector<TSig> before = Signature(Layer());
  SelectInWindow(*Editor, {0, 0}, {200, 150}, 1, true);
  CollectSelect(*Editor);
  // Read before the command starts, because the command takes the highlight off.
  const std::set<int> chosen = Highlighted();
  // The bounds make sure that the window caught a fair number of the 380 elements and left more
  // than half outside, so both branches of the loop below are tested.
  ASSERT_GT(chosen.size(), 10u);
  ASSERT_LT(chosen.size(), before.size() / 2);
  Answer([](TLineTypeChoice& C) { C.SelectRow(2); });
  const int steps = TekOtkat()->Count();
  Cmd->StartCommand(CmdClass::ChangeLineType);
  Idle();
  EXPECT_EQ(Shown, 1);
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
  EXPECT_EQ(Editor->Model.OblSelect.Count(), 0);
  const std::vector<TSig> after = Signature(Layer());
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    SCOPED_TRACE(i);
    TSig want = before[i];
    // Type and colour change together: row 2 gives type 3 with the fixed red of the fixture, and
    // everything outside the selection stays equal to its old signature.
    if (chosen.count(int(i)))
      want.Type = 3, want.Colour = {Red, false};
    EXPECT_EQ(after[i], want);
    EXPECT_FALSE(Layer().Items(int(i))->jrk);
  }
  // The command may record more than one entry, but a single Get() must take them all back to the
  // old count.
  EXPECT_GT(TekOtkat()->Count(), steps);
  TekOtkat()->Get();
  EXPECT_EQ(Signature(Layer()), before);
  EXPECT_EQ(TekOtkat()->Count(), steps);
}

TEST_F(LineTypeChangeTest, ACancelledDialogChangesNothing)
{
  Scatter(40, 5);
  const std::vector<TSig> before = Signature(Layer());
  SelectAllLayers(*Editor);
  CollectSelect(*Editor);
  Answer([](TLineTypeChoice& C) { C.SelectRow(2); }, false);
  const int steps = TekOtkat()->Count();
  Cmd->StartCommand(CmdClass::ChangeLineType);
  Idle();
  EXPECT_EQ(Shown, 1);
  // The callback did select a row, so an unchanged layer shows that the refusal was heeded.
  EXPECT_EQ(Signature(Layer()), before);
  EXPECT_EQ(TekOtkat()->Count(), steps);
}

TEST_F(LineTypeChangeTest, TheConstructionTypeMovesEveryConsecutiveCurveIntoLayerZero)
{
  Scatter(6, 0);
  {
    TNotDrawGuard quiet;
    AddOkr(Layer(), {.Color = {0, false}, .Circle = {{200, 150}, 30}});
    AddDug(Layer(), {.Color = {0, false}, .Arc = {true, {240, 150}, {200, 190}, {200, 150}}});
    AddText(Layer(), {.Text = "A", .Start = {50, 50}});
    AddLin(Layer(), {.Seg = {{10, 10}, {20, 20}}});
  }
  const std::vector<TSig> before = Signature(Layer());
  const int zeroBefore = Layer0->Count();
  // The first five lines, the circle, the arc and the text, one after the other.
  for (int i : {0, 1, 2, 3, 4, 6, 7, 8})
    Layer().Items(i)->Zaswet(true);
  CollectSelect(*Editor);
  Answer([](TLineTypeChoice& C) { C.SelectRow(9); });
  Cmd->StartCommand(CmdClass::ChangeLineType);
  Idle();
  // Of ten elements the five lines, the circle and the arc leave. The text was selected too, but
  // it is no curve and stays.
  ASSERT_EQ(Layer().Count(), 3); // line 5, the text and the last line stay
  EXPECT_EQ(Layer().Items(0)->nom, ElemLine);
  EXPECT_EQ(Layer().Items(1)->nom, ElemText);
  ASSERT_EQ(Layer0->Count(), zeroBefore + 7);
  std::vector<uint8_t> kinds;
  // Moved elements are appended, so those from zeroBefore on are the new ones.
  for (int i = zeroBefore; i < Layer0->Count(); ++i) {
    const TElement& e = *Layer0->Items(i);
    kinds.push_back(e.nom);
    EXPECT_EQ(e.tipl, 0);
    EXPECT_EQ(e.ColorEl, MakePColor(Editor->Context.Drafting.LineColors[0].Color, true));
  }
  // The kinds 1, 2 and 3 are line, circle and arc, and the move keeps their order.
  EXPECT_EQ(kinds, (std::vector<uint8_t>{1, 1, 1, 1, 1, 2, 3}));
  TekOtkat()->Get();
  // The undo must also put the curves back between the elements that stayed, since the signature
  // depends on the order.
  EXPECT_EQ(Signature(Layer()), before);
  EXPECT_EQ(Layer0->Count(), zeroBefore);
}

TEST_F(LineTypeChangeTest, KeepingTheTypesWithTheLayerColourRecoloursByLayer)
{
  Scatter(30, 5);
  // The layer's colour is set before the dialog is shown, as the choice reads it when it is made.
  Layer().Color = Blue;
  const std::vector<TSig> before = Signature(Layer());
  SelectAllLayers(*Editor);
  CollectSelect(*Editor);
  Answer([](TLineTypeChoice& C) {
    // Keeping the types sets the colours to kept as well, so the layer's colour has to be pressed
    // after it.
    C.SetKeepType(true);
    EXPECT_TRUE(C.PressColour(TLineTypeChoice::ColourOfLayer));
  });
  Cmd->StartCommand(CmdClass::ChangeLineType);
  Idle();
  const std::vector<TSig> after = Signature(Layer());
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    TSig want = before[i];
    // Only the colour differs from before; the alternating types 1 and 2 must come through
    // unchanged.
    want.Colour = {Blue, true};
    EXPECT_EQ(after[i], want) << i;
  }
}

TEST_F(LineTypeChangeTest, ADimensionGetsTypeTwoWhateverTheLastSearchLeft)
{
  for (const uint8_t stale : {uint8_t(0), ElemDimension, ElemSign}) {
    SCOPED_TRACE(int(stale));
    // Each pass starts from an empty layer, so the line is again element 0.
    Layer().AllClear();
    TElement* line = AddLine({10, 10}, {100, 10});
    TRazmer* dim = nullptr;
    {
      TNotDrawGuard quiet;
      auto r = NewRazmer(Layer());
      AddLin(r.Target(), {.LineType = 2, .Seg = {{10, 50}, {100, 50}}});
      AddLin(r.Target(), {.LineType = 2, .Seg = {{10, 40}, {10, 60}}});
      // The dimension stays in the layer when the handle r ends with this block, and dim goes on
      // pointing at it.
      dim = &r.Made();
    }
    line->Zaswet(true);
    dim->Zaswet(true);
    CollectSelect(*Editor);
    // Set just before the command, so that selecting cannot overwrite it. The type has to follow
    // from the element itself, whatever kind stands here.
    Editor->Context.Dim.PrimitivTek.ins = stale;
    Answer([](TLineTypeChoice& C) { C.SelectRow(2); });
    Cmd->StartCommand(CmdClass::ChangeLineType);
    Idle();
    EXPECT_EQ(Layer().Items(0)->tipl, 3);
    for (int i = 0; i < dim->Structur->Count(); ++i) {
      // The dialog chose type 3, which the plain line took; the lines of the dimension stay at
      // type 2 and take only the red of type 3.
      EXPECT_EQ(dim->Structur->Items(i)->tipl, 2);
      EXPECT_EQ(dim->Structur->Items(i)->ColorEl, MakePColor(Red, false));
    }
  }
}

TEST_F(LineTypeChangeTest, BlocksAreWalkedInsideAndOtherStructuresKeepTheirType)
{
  auto block = std::make_unique<TBlock>(TPColor{}, "B", false);
  AddLin(*block->Structur, {.Seg = {{10, 10}, {50, 10}}});
  AddLin(*block->Structur, {.Seg = {{10, 20}, {50, 20}}});
  // Add() takes the block over and leaves the local pointer empty, so the test goes on with the
  // returned element.
  TElement* b = Layer().Add(std::move(block));
  TRazmer* sign = nullptr;
  {
    TNotDrawGuard quiet;
    auto h = NewRazmer(Layer());
    // Despite its name this is a dimension, left out of the selection as the control.
    sign = &h.Made();
    AddLin(h.Target(), {.LineType = 2, .Seg = {{10, 80}, {60, 80}}});
  }
  b->Zaswet(true);
  CollectSelect(*Editor);
  Answer([](TLineTypeChoice& C) { C.SelectRow(3); });
  Cmd->StartCommand(CmdClass::ChangeLineType);
  Idle();
  for (int i = 0; i < b->Inner()->Count(); ++i)
    EXPECT_EQ(b->Inner()->Items(i)->tipl, 4);
  EXPECT_FALSE(b->jrk);
  // Not selected: untouched.
  EXPECT_EQ(sign->Structur->Items(0)->tipl, 2);
}

class LineTypePickTest : public LineTypeChangeTest {
protected:
  // The two vertical lines cross the construction line y = 150 at x = 100 and x = 300, which gives
  // the pick tests their intersections. The construction line runs far beyond both, so a piece
  // between them is clearly cut out.
  void SetUp() override
  {
    LineTypeChangeTest::SetUp();
    AddLine({100, 20}, {100, 280});
    AddLine({300, 20}, {300, 280});
    TNotDrawGuard quiet;
    AddLin(*Layer0, {.Color = Editor->Context.Drafting.LineColors[0], .LineType = 0, .Seg = {{-1e5, 150}, {1e5, 150}}});
  }
  // Starts the construction command and presses its line type button, which switches it to
  // subcommand 6; from then on each click is a pick. The dialog's answer must be installed before
  // this is called.
  TcmStrVspomPostr& StartPicking()
  {
    Cmd->StartCommand("TcmStrVspomPostr");
    Idle();
    auto& c = dynamic_cast<TcmStrVspomPostr&>(Current());
    EXPECT_TRUE(c.VspomIzmLineType->GetVisible());
    Press(c.VspomIzmLineType);
    EXPECT_EQ(c.SubCommand(), 6);
    return c;
  }
};

TEST_F(LineTypePickTest, AConstructionLineBecomesRealBetweenItsIntersections)
{
  Answer([](TLineTypeChoice& C) { C.SelectRow(0); });
  const int zero = Layer0->Count();
  StartPicking();
  // The click falls between the crossings at 100 and 300, so that piece becomes a new line of type
  // 1 in the current layer.
  Click({200, 150});
  ASSERT_EQ(Layer().Count(), 3);
  const auto& made = dynamic_cast<const TLin&>(*Layer().Items(2));
  EXPECT_EQ(made.tipl, 1);
  EXPECT_EQ(made.tipks, 0);
  EXPECT_EQ(made.tipns, 0);
  // The smaller and larger ends are compared because the direction of the new line is left open.
  EXPECT_NEAR(std::min(made.Tli.pl1.xp, made.Tli.pl2.xp), 100, 1e-6);
  EXPECT_NEAR(std::max(made.Tli.pl1.xp, made.Tli.pl2.xp), 300, 1e-6);
  EXPECT_NEAR(made.Tli.pl1.yp, 150, 1e-6);
  EXPECT_NEAR(made.Tli.pl2.yp, 150, 1e-6);
  EXPECT_EQ(Layer0->Count(), zero); // the construction line stays
  EXPECT_EQ(Current().CountSpl(), 1);
  // The run is finished before the undo, which then takes the pick back as one step.
  Cmd->FinishCommand();
  Idle();
  TekOtkat()->Get();
  EXPECT_EQ(Layer().Count(), 2);
  EXPECT_EQ(Layer0->Count(), zero);
}

TEST_F(LineTypePickTest, CancellingUndoesEveryPickOfTheRunAndLeavesTheCanvasAsItWas)
{
  Answer([](TLineTypeChoice& C) { C.SelectRow(2); });
  // The view is repainted first, so that the picture kept for comparison shows the finished
  // drawing.
  RepaintChild2D(*Editor);
  const QImage before = Screen();
  const std::vector<TSig> layer = Signature(Layer());
  const std::vector<TSig> zero = Signature(*Layer0);
  const int steps = TekOtkat()->Count();
  StartPicking();
  // The first two picks change real lines in place; the third hits the construction line and adds
  // an element. Cancelling has to undo both kinds of change.
  Click({100, 60});
  Click({300, 250});
  Click({200, 150});
  EXPECT_EQ(Layer().Items(0)->tipl, 3);
  EXPECT_EQ(Layer().Items(1)->tipl, 3);
  EXPECT_EQ(Layer().Count(), 3);
  EXPECT_EQ(Current().CountSpl(), 3);
  // Code 27 is the Escape key. It drops the whole run, whereas FinishCommand() keeps what was
  // picked.
  Key(27);
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
  EXPECT_EQ(Signature(Layer()), layer);
  EXPECT_EQ(Signature(*Layer0), zero);
  EXPECT_EQ(TekOtkat()->Count(), steps);
  EXPECT_EQ(Screen(), before);
}

TEST_F(LineTypePickTest, PickingWhatAlreadyHasTheTypeChangesNothing)
{
  Answer([](TLineTypeChoice& C) { C.SelectRow(0); });
  StartPicking();
  Click({100, 60});
  // The line already has type 1, so the pick is not counted, just like the click on nothing below.
  EXPECT_EQ(Current().CountSpl(), 0);
  Click({250, 250}); // nothing there
  EXPECT_EQ(Current().CountSpl(), 0);
  Key(27);
}

struct TChoiceCase {
  const char* Name;
  std::function<void(TLineTypeChoice&)> Do;
  // In the expected values -1 means that the property is kept or, for a colour by layer, that no
  // colour of its own is given.
  int Type;
  TColor Colour;
  // 1 is a colour by layer, 0 a fixed colour and -1 the colours as they are.
  int PoSloy;
};

TEST_F(LineTypeChangeTest, TheDialogChoicesGiveTheParameters)
{
  const TColor zero = Editor->Context.Drafting.LineColors[0].Color;
  // The cases pin down how the choices act on each other. In the last one releasing the types
  // brings back row 0 and so type 1, but the colours stay kept: 1, -1, -1.
  const std::vector<TChoiceCase> cases{
      {"first row", [](TLineTypeChoice&) {}, 1, 0, 0},
      {"type 3 current", [](TLineTypeChoice& C) { C.SelectRow(2); }, 3, Red, 0},
      {"type 4 by layer in the table", [](TLineTypeChoice& C) { C.SelectRow(3); }, 4, Teal, 1},
      {"construction", [](TLineTypeChoice& C) { C.SelectRow(9); }, 0, zero, 1},
      {"layer colour", [](TLineTypeChoice& C) { C.SelectRow(4), C.PressColour(3); }, 5, -1, 1},
      {"colour kept", [](TLineTypeChoice& C) { C.SelectRow(4), C.PressColour(4); }, 5, -1, -1},
      {"type kept", [](TLineTypeChoice& C) { C.SetKeepType(true); }, -1, -1, -1},
      {"type kept, layer colour", [](TLineTypeChoice& C) { C.SetKeepType(true), C.PressColour(3); }, -1, -1, 1},
      {"type kept, then released", [](TLineTypeChoice& C) { C.SetKeepType(true), C.SetKeepType(false); }, 1, -1, -1},
  };
  for (const TChoiceCase& k : cases) {
    SCOPED_TRACE(k.Name);
    // Each case has a fresh choice, so no button pressed in one carries over to the next.
    TLineTypeChoice c(Editor->Context.Drafting.LineColors, Blue);
    k.Do(c);
    TLineTypeParams p;
    c.Apply(p);
    EXPECT_EQ(p.LineTypeNew, k.Type);
    EXPECT_EQ(p.ColorNew, k.Colour);
    EXPECT_EQ(p.PoSloyNew, k.PoSloy);
  }
}

TEST_F(LineTypeChangeTest, TheDialogRulesOfItsButtons)
{
  TLineTypeChoice c(Editor->Context.Drafting.LineColors, Blue);
  EXPECT_EQ(c.Row(), 0);
  EXPECT_EQ(c.IndexC(), TLineTypeChoice::ColourOfType);
  c.SelectRow(2);
  EXPECT_EQ(c.Sample(), MakePColor(Red, false));
  // The construction type has its own colour: the group is off and "Текущий" pressed.
  c.PressColour(TLineTypeChoice::ColourOfLayer);
  c.SelectRow(9);
  EXPECT_FALSE(c.ColoursEnabled());
  EXPECT_EQ(c.IndexC(), TLineTypeChoice::ColourOfType);
  // A press that is not allowed returns false and leaves the choice as it is.
  EXPECT_FALSE(c.PressColour(TLineTypeChoice::ColourKept));
  c.SelectRow(1);
  EXPECT_TRUE(c.ColoursEnabled());
  // "Выбрать цвет" cancelled keeps the previous choice; confirmed takes the colour.
  Answers->AnswerColor(std::nullopt);
  EXPECT_FALSE(c.PressColour(TLineTypeChoice::ColourChosen));
  EXPECT_EQ(c.IndexC(), TLineTypeChoice::ColourOfType);
  Answers->AnswerColor(Blue);
  EXPECT_TRUE(c.PressColour(TLineTypeChoice::ColourChosen));
  EXPECT_EQ(c.Sample(), MakePColor(Blue, false));
  TLineTypeParams p;
  c.Apply(p);
  EXPECT_EQ(p.LineTypeNew, 2);
  EXPECT_EQ(p.ColorNew, Blue);
  EXPECT_EQ(p.PoSloyNew, 0);
  // Keeping the types: no row, the colours kept, "Текущий" off.
  c.SetKeepType(true);
  EXPECT_EQ(c.Row(), -1);
  EXPECT_EQ(c.IndexC(), TLineTypeChoice::ColourKept);
  EXPECT_FALSE(c.CurrentEnabled());
  EXPECT_FALSE(c.PressColour(TLineTypeChoice::ColourOfType));
  // While the types are kept, selecting a row has no effect.
  c.SelectRow(3);
  EXPECT_EQ(c.Row(), -1);
  c.SetKeepType(false);
  // Releasing goes back to the first row, not to row 1 that was selected before.
  EXPECT_EQ(c.Row(), 0);
  EXPECT_TRUE(c.CurrentEnabled());
}

TEST_F(LineTypeChangeTest, BothClassesStartByNameAndACancelLeavesTheCanvasAsItWas)
{
  Scatter(20, 3);
  RepaintChild2D(*Editor);
  const QImage before = Screen();
  const std::vector<TSig> drawing = Signature(Layer());
  // The first pass leaves both dialog callbacks unset, the second sets them and cancels. In both
  // the command has to end by itself and return to the default one.
  for (const bool seams : {false, true}) {
    if (seams) {
      Answer([](TLineTypeChoice& C) { C.SelectRow(2); }, false);
      Cmd->LayerSeparationDialog = [](int&) { return false; };
    }
    for (const char* name : {CmdClass::ChangeLineType, CmdClass::SloyRassloenie}) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(Cmd->IsRegistered(name));
      Cmd->StartCommand(name);
      Idle();
      EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
      EXPECT_EQ(Signature(Layer()), drawing);
      EXPECT_EQ(Screen(), before);
    }
  }
  // Only the line type command of the second pass reaches this callback.
  EXPECT_EQ(Shown, 1);
}

TEST_F(LineTypePickTest, AConstructionLineAfterAPickRunIsUndoneOnItsOwn)
{
  Answer([](TLineTypeChoice& C) { C.SelectRow(2); });
  StartPicking();
  Click({100, 60});
  Cmd->FinishCommand();
  Idle();
  ASSERT_EQ(Layer().Items(0)->tipl, 3);
  const int zero = Layer0->Count();
  auto& c = dynamic_cast<TcmStrVspomPostr&>(Current());
  // After the picks are finished the same command is back in subcommand 1, where two clicks draw a
  // construction line.
  ASSERT_EQ(c.SubCommand(), 1);
  Click({150, 200});
  Move({250, 250});
  Click({250, 250});
  ASSERT_EQ(Layer0->Count(), zero + 1);
  // The first undo removes only the construction line, and the second takes back the earlier pick.
  // The two must not merge into one step.
  TekOtkat()->Get();
  EXPECT_EQ(Layer0->Count(), zero);
  EXPECT_EQ(Layer().Items(0)->tipl, 3);
  TekOtkat()->Get();
  EXPECT_EQ(Layer().Items(0)->tipl, 1);
}

TEST_F(LineTypePickTest, ConstructionCirclesAndArcsBecomeRealArcsOrWholeCircles)
{
  struct TCase {
    const char* Name;
    bool Arc;
    OKR Circle;
    Pnt Pick;
    uint8_t Made;
    // Compared for arcs only; a whole circle is checked by its centre and radius.
    double Sweep; // degrees of the arc made
  };
  // The vertical lines at x 100 and 300 cut a circle about (200, 150) of radius 150
  // at about 48 and 132 degrees (and their mirror), the construction line y = 150 at
  // 0 and 180; a circle of radius 20 about (200, 60) nothing cuts.
  const double cut = std::acos(100.0 / 150) * 180 / std::numbers::pi;
  const double a20 = 20 * std::numbers::pi / 180;
  const std::vector<TCase> cases{
      {"cut circle, top piece", false, {{200, 150}, 150}, {200, 300}, ElemArc, 180 - 2 * cut},
      {"cut circle, right piece", false, {{200, 150}, 150}, {200 + 150 * std::cos(a20), 150 + 150 * std::sin(a20)},
       ElemArc, cut},
      {"whole circle", false, {{200, 60}, 20}, {200, 80}, ElemCircle, 360},
      {"arc", true, {{200, 150}, 150}, {200, 300}, ElemArc, 180 - 2 * cut},
  };
  Answer([](TLineTypeChoice& C) { C.SelectRow(0); });
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    {
      TNotDrawGuard quiet;
      const TPColor c = Editor->Context.Drafting.LineColors[0];
      if (k.Arc) {
        // The arc is the upper half of the circle, from its right end to its left. Its own ends
        // lie outside the top piece, so the verticals alone bound the result.
        const Pnt a{k.Circle.pl1.xp + k.Circle.RO, k.Circle.pl1.yp}, b{k.Circle.pl1.xp - k.Circle.RO, k.Circle.pl1.yp};
        AddDug(*Layer0, {.Color = c, .LineType = 0, .Arc = {true, a, b, k.Circle.pl1}});
      } else {
        AddOkr(*Layer0, {.Color = c, .LineType = 0, .Circle = k.Circle});
      }
    }
    const int count = Layer().Count();
    StartPicking();
    Click(k.Pick);
    ASSERT_EQ(Layer().Count(), count + 1);
    const TElement& made = *Layer().Items(count);
    EXPECT_EQ(made.nom, k.Made);
    EXPECT_EQ(made.tipl, 1);
    if (const auto* d = dynamic_cast<const TDug*>(&made)) {
      EXPECT_TRUE(PntEqual(d->Tdu.pl3, k.Circle.pl1));
      EXPECT_NEAR(DugaSweepAngle(d->Tdu) * 180 / std::numbers::pi, k.Sweep, 1e-6);
      // The sweep alone would also fit the mirrored piece below; the picked point must lie on the
      // arc made.
      EXPECT_TRUE(PntOnDuga(k.Pick, d->Tdu));
    } else {
      EXPECT_EQ(dynamic_cast<const TOkr&>(made).TOk, k.Circle);
    }
    Key(27);
    EXPECT_EQ(Layer().Count(), count);
    // Escape has undone the pick, and this removes the construction curve, the last in its layer,
    // so that it cannot cut the curve of the next case.
    Layer0->Delete(Layer0->Count() - 1);
  }
}

TEST_F(LineTypePickTest, APickedDimensionTakesTypeTwo)
{
  TRazmer* dim = nullptr;
  {
    TNotDrawGuard quiet;
    auto r = NewRazmer(Layer());
    AddLin(r.Target(), {.LineType = 2, .Seg = {{150, 250}, {250, 250}}});
    dim = &r.Made();
  }
  Answer([](TLineTypeChoice& C) { C.SelectRow(2); });
  StartPicking();
  Click({200, 250});
  EXPECT_EQ(Current().CountSpl(), 1);
  // A pick follows the same rule as the selection: a dimension keeps type 2 and takes the colour
  // of the chosen type.
  EXPECT_EQ(dim->Structur->Items(0)->tipl, 2);
  EXPECT_EQ(dim->Structur->Items(0)->ColorEl, MakePColor(Red, false));
  Cmd->FinishCommand();
}
