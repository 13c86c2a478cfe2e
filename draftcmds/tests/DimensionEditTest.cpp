// The dimension edit command driven on a view without a window: grips picked and dragged,
// the text dialog, undo on finish and the parameters it gives back.
#include "draftcmds/tests/DimensionEditSupport.h"

#include "draft2d/model/Otkat.h"

namespace {

using namespace DimensionEditSupport;

// The double click lands on the middle of the dimension line, which runs at y = 150 between the
// two extension lines. Grips 1 to 3 stand at the three points given to AddLinear; grip 4 is the
// first origin carried up to the dimension line, from (100, 100) to (100, 150).
TEST_F(DimensionEditTest, ADoubleClickOnADimensionOfTheLayerShowsItsFiveGrips)
{
  AddLinear({100, 100}, {200, 100}, {200, 150});
  DoubleClick({150, 150});
  ASSERT_EQ("TcmRazmEdit", Current().ClassName());
  ASSERT_EQ(5, Grips().Count());
  ExpectNear({100, 100}, Grips().Point(1));
  ExpectNear({200, 100}, Grips().Point(2));
  ExpectNear({200, 150}, Grips().Point(3));
  ExpectNear({100, 150}, Grips().Point(4));
  // PickMode is 11 while a dimension is held and a grip is awaited, and 10 while a dimension is
  // still to be picked, as the next test shows.
  EXPECT_EQ(11, Editor->Context.PickMode);
  EXPECT_EQ("Укажите опорную точку для редактирования", EHost->Hint());
}

TEST_F(DimensionEditTest, AClickOnNoDimensionOrOnAnUnknownKindFinishesTheEdit)
{
  TRazmer& d = AddLinear({100, 100}, {200, 100}, {200, 150});
  Start();
  EXPECT_EQ("Укажите размер для редактирования", EHost->Hint());
  const int undo = UndoCount();
  Click({400, 400});
  // The command starts again, waiting for a dimension; nothing changed.
  EXPECT_EQ(10, Editor->Context.PickMode);
  EXPECT_EQ(0, Grips().Count());
  EXPECT_EQ(undo, UndoCount());

  // The kind is changed over an intact inner list, so the click hits the same line as before and
  // must still be answered as a miss: no grips and no undo step.
  d.tiprazm = 7;
  Click({150, 150});
  EXPECT_EQ(10, Editor->Context.PickMode);
  EXPECT_EQ(0, Grips().Count());
  EXPECT_EQ(undo, UndoCount());
}

// Dimensions from other files need not hold what their kind draws: the inner list of a
// linear dimension, cut short, relabelled as each kind, is refused and left as it was.
TEST_F(DimensionEditTest, ADimensionWhoseInnerListIsNotOfItsKindIsLeftAlone)
{
  // Kind and Subtype are stamped on a linear dimension; Kept is how many of its inner elements
  // stay. The list holds two extension lines, then the dimension line, then the text, so Kept 2
  // leaves no dimension line and Kept 3 no text.
  struct TCase {
    uint8_t Kind;
    uint8_t Subtype;
    int Kept;
  };
  for (const TCase& k : {TCase{1, 0, 2}, TCase{1, 1, 2}, TCase{1, 3, 2}, TCase{1, 4, 2}, TCase{2, 0, 3},
                         TCase{2, 1, 3}, TCase{2, 3, 1}, TCase{3, 0, 3}, TCase{4, 0, 3}, TCase{5, 1, 3}}) {
    SCOPED_TRACE(testing::Message() << int(k.Kind) << '/' << int(k.Subtype) << '/' << k.Kept);
    ClearLayer();
    TRazmer& d = AddLinear({100, 100}, {200, 100}, {200, 150});
    d.tiprazm = k.Kind;
    d.podtip = k.Subtype;
    while (d.Structur->Count() > k.Kept)
      d.Structur->Extract(d.Structur->Count() - 1);
    Window->RepaintAll();
    // Taken after the cut and the relabelling, so the comparison at the end measures what the
    // command does and not what the test did.
    const std::string before = Describe(Layer());
    const int undo = UndoCount();
    // On the first extension line, the one element every case keeps.
    Edit({100, 130});
    EXPECT_EQ(0, Grips().Count());
    // With no grips up, this drag from the first origin has nothing to take hold of. On an intact
    // dimension the same drag moves the origin, as the next test shows.
    Drag({100, 100}, {60, 80});
    Cmd->CancelCommand();
    Idle();
    EXPECT_EQ(before, Describe(Layer()));
    EXPECT_EQ(undo, UndoCount());
  }
}

// The first origin goes to (60, 80) while the dimension line stays at y = 150. Its foot follows to
// x = 60, both extension lines run 2 past the line to 152, and the value becomes 200 - 60 = 140.
TEST_F(DimensionEditTest, MovingAnOriginKeepsTheOtherAndTheSecondFootAndStoresTheNewValue)
{
  AddLinear({100, 100}, {200, 100}, {200, 150});
  Edit({150, 150});
  const int undo = UndoCount();
  Drag({100, 100}, {60, 80});
  TRazmer& d = Dim();
  ASSERT_GE(d.Structur->Count(), 4);
  ExpectLine(d, 0, {60, 80}, {60, 152});
  ExpectLine(d, 1, {200, 100}, {200, 152});
  ExpectLine(d, 2, {200, 150}, {60, 150});
  EXPECT_DOUBLE_EQ(140, d.Zna);
  EXPECT_EQ("140", Texts(d).front());
  // gde_nadp tells where the text stands. In these tests 1 is on the line, 2 on a shelf and 3
  // along the line.
  EXPECT_EQ(1, d.gde_nadp);
  // One undo step for the change, one opened for the next edit.
  EXPECT_EQ(undo + 1, UndoCount());
  EXPECT_EQ(1, Cmd->CommandStep());
  EXPECT_EQ(5, Grips().Count());
  ExpectNear({60, 80}, Grips().Point(1));
}

// The grip stands at (100, 100). A click at (106, 100) is 6 away and leaves the command in step 1;
// (103, 101) is about 3.2 away, takes the grip and starts step 2. TekCount is 0 while no grip is
// held, then the number of the held one.
TEST_F(DimensionEditTest, AGripFartherThanFourPixelsIsNotTaken)
{
  AddLinear({100, 100}, {200, 100}, {200, 150});
  Edit({150, 150});
  Click({106, 100});
  EXPECT_EQ(1, Cmd->CommandStep());
  EXPECT_EQ(0, Cmd->TekCount);
  Click({103, 101});
  EXPECT_EQ(2, Cmd->CommandStep());
  EXPECT_EQ(1, Cmd->TekCount);
}

// The angle is taken at the second origin, (200, 100). A drop at (205, 170) leans about 4 degrees
// from the vertical and is pulled back to x = 200; (230, 170) leans about 23 degrees and stays
// where it is.
TEST_F(DimensionEditTest, TheDimensionLineSnapsOrthogonallyWithinFifteenDegrees)
{
  struct Case {
    bool Ortho;
    Pnt To, Want;
  } cases[] = {
      {true, {205, 170}, {200, 170}},
      {true, {230, 170}, {230, 170}}, // 67 degrees: beyond the zone
      {false, {205, 170}, {205, 170}},
  };
  for (const Case& k : cases) {
    ClearLayer();
    AddLinear({100, 100}, {200, 100}, {200, 150});
    Edit({150, 150});
    Command().DimOrtho = k.Ortho;
    Drag({200, 150}, k.To);
    TRazmer& d = Dim();
    ExpectNear(k.Want, d.Structur->Items(2)->View().L.pl1);
    // The extension line runs 2 past the dimension line in its own direction. Those 2 are taken
    // off its far end, so that what is left can be compared with the foot.
    ExpectNear(k.Want, d.Structur->Items(1)->View().L.pl2 - (k.Want - Pnt{200, 100}) *
                                                               (2 / PntDistance(k.Want, {200, 100})));
    // Each pass ends its command, so the next one picks its dimension from a fresh start and not
    // with grips still up.
    Cmd->CancelCommand();
    Idle();
  }
}

// The drag leaves a line of 200 - 192 = 8, shorter than the 11 mm needed beside the text. The
// command then holds in step 3 until a click says where the text goes. A click past the second
// end, at x = 230, puts it over the continued line, 2 above it.
TEST_F(DimensionEditTest, ATextThatNoLongerFitsGoesAlongTheLineAtTheNextClick)
{
  AddLinear({100, 100}, {200, 100}, {200, 150});
  Edit({150, 150});
  Drag({100, 100}, {192, 100});
  // The text needs its extent and 11 mm between the arrows: it waits for a point.
  EXPECT_EQ(3, Cmd->CommandStep());
  Click({230, 150});
  TRazmer& d = Dim();
  EXPECT_EQ(3, d.gde_nadp);
  EXPECT_DOUBLE_EQ(8, d.Zna);
  // One text in all: the old "100" has to go when the "8" is written.
  ASSERT_EQ(1u, Texts(d).size());
  EXPECT_EQ("8", Texts(d).front());
  const Pnt at = TextAt(d, 0);
  EXPECT_GT(at.xp, 200);
  EXPECT_NEAR(152, at.yp, 1e-6);
  EXPECT_EQ(1, Cmd->CommandStep());
}

// The style is set before the dimension is made, so ticks apply from the start. The drag leaves a
// line of 20 and the text stays on it without an extra click, which is why the command is back in
// step 1.
TEST_F(DimensionEditTest, TicksNeedOnlyTwoMillimetresBesideTheText)
{
  Editor->Context.ParRaz80.strraz = 3;
  AddLinear({100, 100}, {200, 100}, {200, 150});
  Edit({150, 150});
  Drag({100, 100}, {180, 100});
  EXPECT_EQ(1, Cmd->CommandStep());
  EXPECT_EQ(1, Dim().gde_nadp);
}

// A line at 105 degrees reads at 285 once its ends are swapped, which falls in the zone just past
// 270. Its text therefore goes on a shelf although a line of 110 is long enough to hold it.
TEST_F(DimensionEditTest, ALineInTheThirtyDegreeZoneGetsAShelf)
{
  // A dimension line at 105 degrees.
  const Pnt p1{100, 100}, p2{100 + 100 * std::cos(Rad(105)), 100 + 100 * std::sin(Rad(105))};
  // Perpendicular to the measured segment (105 - 90 = 15), so the dimension line lies parallel to
  // it, 50 away.
  const Pnt dir{std::cos(Rad(15)), std::sin(Rad(15))};
  AddLinear(p1, p2, p2 + 50.0 * dir);
  Edit(MiddlePnt(p1, p2) + 50.0 * dir);
  // Moves the first origin 10 farther from the second along the same direction: the length goes
  // from 100 to 110 and the angle stays 105.
  Drag(p1, p1 - 10.0 * Pnt{std::cos(Rad(105)), std::sin(Rad(105))});
  EXPECT_EQ(3, Cmd->CommandStep());
  // Step 3 takes the start of the shelf, step 4 its direction.
  Click({300, 300});
  EXPECT_EQ(4, Cmd->CommandStep());
  Click({350, 300});
  TRazmer& d = Dim();
  EXPECT_EQ(2, d.gde_nadp);
  EXPECT_EQ(1, Cmd->CommandStep());
  ASSERT_EQ(1u, Texts(d).size());
  EXPECT_NEAR(110, d.Zna, 1); // the pixel the drop lands on
  EXPECT_EQ(ValueText(1, d.Zna), Texts(d).front());
}

// Dragging the dimension line changes no measured length, so a stored value that differs from the
// measured one survives it. Moving an origin measures anew: 220 - 100 = 120 replaces the 0.
TEST_F(DimensionEditTest, AStoredValueZeroIsKeptOnALineDragAndReplacedOnAnOriginMove)
{
  TRazmer& d0 = AddLinear({100, 100}, {200, 100}, {200, 150});
  d0.Zna = 0;
  Edit({150, 150});
  Drag({200, 150}, {200, 170});
  EXPECT_DOUBLE_EQ(0, Dim().Zna);
  Drag({200, 100}, {220, 100});
  EXPECT_DOUBLE_EQ(120, Dim().Zna);
}

// The first drag is complete and must stay. The later ones are cut off after their Move, once by
// FinishCommand and once by CancelCommand, and must leave neither a change in the layer nor lines
// on the canvas.
TEST_F(DimensionEditTest, FinishingInTheMiddleOfADragLeavesTheDimensionAsBefore)
{
  AddLinear({100, 100}, {200, 100}, {200, 150});
  Editor->Context.Dim = {};
  Window->RepaintAll();
  const QImage clean = Screen();
  const std::string before = Describe(Layer());
  Edit({150, 150});
  Drag({100, 100}, {60, 80});
  // The state after the completed drag, to which both interrupted drags must fall back.
  const std::string changed = Describe(Layer());
  Click({200, 150});
  Move({200, 190});
  Cmd->FinishCommand();
  Idle();
  EXPECT_EQ(changed, Describe(Layer()));
  // A cancel in the middle of the next drag: the canvas shows the drawing alone.
  Edit({150, 150});
  Click({200, 150});
  Move({210, 190});
  Cmd->CancelCommand();
  Idle();
  EXPECT_EQ(changed, Describe(Layer()));
  EXPECT_EQ("TcmDefault", Current().ClassName());
  // One Get leads from the changed dimension straight back to the one first added, so the
  // interrupted drags left no undo steps of their own.
  Editor->Model.OknTek->OblOtkat->Get();
  EXPECT_EQ(before, Describe(Layer()));
  Window->RepaintAll();
  EXPECT_TRUE(Screen() == clean);
}

// The dialog answer writes into the editor's shared parameters, and the edit rebuilds the
// dimension from them. The command has to put the earlier values back when it ends, or this
// dimension's style would carry over to later work.
TEST_F(DimensionEditTest, TheDimensionParametersAreTheSameAfterTheCommand)
{
  AddLinear({100, 100}, {200, 100}, {200, 150});
  const Tparraz params = Editor->Context.Drafting.ParRaz;
  const Tparraz80 draw = Editor->Context.ParRaz80;
  DialogAnswer = [&](TRazmer&) {
    Editor->Context.Drafting.ParRaz.Kwalitet = "h7";
    Editor->Context.Drafting.ParRaz.polka = false;
    Editor->Context.ParRaz80.strraz = 3;
    Editor->Context.ParRaz80.htxtrn = 7;
    SetTexts("100h7");
    return true;
  };
  Edit({150, 150});
  EditTextPressed();
  EXPECT_EQ(1, Dialogs);
  EXPECT_EQ("100h7", Texts(Dim()).front());
  // tipns 3 is the strraz chosen in the dialog: the choice reaches the dimension line before the
  // parameters are put back.
  EXPECT_EQ(3, Dim().Structur->Items(2)->tipns);
  Cmd->FinishCommand();
  Idle();
  EXPECT_EQ(params, Editor->Context.Drafting.ParRaz);
  EXPECT_EQ(draw, Editor->Context.ParRaz80);
}

// While the guard lives, a press for the text dialog is dropped and not put off: the paint that
// follows the block opens no dialog either.
TEST_F(DimensionEditTest, TheTextDialogIsNotOpenedWhileTheWindowRepaints)
{
  AddLinear({100, 100}, {200, 100}, {200, 150});
  Edit({150, 150});
  {
    TDialogActiveGuard repaint;
    EditTextPressed();
  }
  EXPECT_EQ(0, Dialogs);
  Window->PaintBoxPaint();
  EXPECT_EQ(0, Dialogs);
}

// A false answer returns the command to step 1 with its grips up, ready for another edit of the
// same dimension.
TEST_F(DimensionEditTest, ACancelledTextDialogLeavesTheDimensionUnchanged)
{
  AddLinear({100, 100}, {200, 100}, {200, 150});
  const std::string before = Describe(Layer());
  DialogAnswer = [](TRazmer&) { return false; };
  Edit({150, 150});
  EditTextPressed();
  EXPECT_EQ(1, Dialogs);
  EXPECT_EQ(before, Describe(Layer()));
  EXPECT_EQ(1, Cmd->CommandStep());
  EXPECT_EQ(5, Grips().Count());
}

// The list of texts is compared whole, so a leftover "100" beside the new text would show.
TEST_F(DimensionEditTest, ANewTextOnTheLineReplacesTheOldOne)
{
  AddLinear({100, 100}, {200, 100}, {200, 150});
  DialogAnswer = [&](TRazmer&) {
    SetTexts("R100");
    return true;
  };
  Edit({150, 150});
  EditTextPressed();
  EXPECT_EQ(std::vector<std::string>{"R100"}, Texts(Dim()));
  EXPECT_EQ(1, Dim().gde_nadp);
}

// No click follows the dialog: with subtype 3 the text goes along the line at once, giving
// gde_nadp 3 and not 1.
TEST_F(DimensionEditTest, ASubtypeThreeTextEditKeepsItAlong)
{
  TRazmer& d = AddLinear({100, 100}, {200, 100}, {200, 150});
  d.podtip = 3;
  DialogAnswer = [&](TRazmer&) {
    SetTexts("5");
    Editor->Context.Drafting.ParRaz.Handrn = true;
    return true;
  };
  Edit({150, 150});
  EditTextPressed();
  EXPECT_EQ(std::vector<std::string>{"5"}, Texts(Dim()));
  EXPECT_EQ(3, Dim().gde_nadp);
}

// Moving the origin by (30, 20) shifts the whole dimension by that amount: the line's ends go from
// (200, 150) and (100, 150) to (230, 170) and (130, 170), and the value stays 100. Four grips are
// offered here, against five for a dimension as AddLinear makes it.
TEST_F(DimensionEditTest, ASubtypeOneDimensionMovesWholeByItsOriginAndStretchesByItsLine)
{
  AddLinear({100, 100}, {200, 100}, {200, 150}).podtip = 1;
  const std::string before = Describe(Dim());
  Edit({150, 150});
  ASSERT_EQ(4, Grips().Count());
  Drag({100, 100}, {130, 120});
  TRazmer& d = Dim();
  EXPECT_EQ(0, Layer().IndexOf(&d));
  ExpectLine(d, 0, {130, 120}, {130, 172});
  ExpectLine(d, 2, {230, 170}, {130, 170});
  EXPECT_DOUBLE_EQ(100, d.Zna);
  EXPECT_EQ(Texts(d), std::vector<std::string>{"100"});
  EXPECT_NE(before, Describe(d));

  // The dimension line's end on the first extension line, dragged along it: that
  // extension line keeps its origin and stretches.
  Drag({130, 170}, {128, 200});
  TRazmer& d2 = Dim();
  ExpectLine(d2, 0, {130, 120}, {130, 202});
  ExpectLine(d2, 2, {230, 200}, {130, 200});
}

TEST_F(DimensionEditTest, ASubtypeFourDimensionLineMovesParallelAndItsOriginCarriesTheLine)
{
  AddLinear({100, 100}, {200, 100}, {200, 150}).podtip = 4;
  Edit({150, 150});
  // The first origin is not offered.
  ASSERT_EQ(3, Grips().Count());
  // The sideways 3 of the drop is discarded: the line keeps its direction and moves from y = 150
  // to 180.
  Drag({200, 150}, {203, 180});
  TRazmer& d = Dim();
  ExpectLine(d, 0, {100, 100}, {100, 182});
  ExpectLine(d, 1, {200, 100}, {200, 182});
  ExpectLine(d, 2, {200, 180}, {100, 180});
  EXPECT_DOUBLE_EQ(100, d.Zna);
  // The near end of the line goes with the origin, from (200, 180) to (220, 180), while the other
  // end stays, so the value grows from 100 to 120.
  Drag({200, 100}, {220, 100});
  TRazmer& d2 = Dim();
  ExpectLine(d2, 1, {220, 100}, {220, 182});
  ExpectLine(d2, 2, {220, 180}, {100, 180});
  EXPECT_DOUBLE_EQ(120, d2.Zna);
}

TEST_F(DimensionEditTest, AChainDimensionFollowsItsMovedOriginAndMeasuresAnew)
{
  TEditorContext& c = Editor->Context;
  {
    TNotDrawGuard quiet;
    Fresh(1, 3);
    auto made = NewRazmer(Layer());
    // For a chain, point 1 is the first origin, point 2 the place of the dimension line above it
    // and point 3 the next origin. The line therefore runs at y = 150 from x = 100 to x = 200.
    c.KomPnt[1] = {100, 100};
    c.KomPnt[2] = {100, 150};
    c.KomPnt[3] = {200, 100};
    bool ok = false;
    LayoutLinearDimension(::Editor(), true, 1, 1, ok);
    ASSERT_TRUE(ok);
    SetDimensionTexts(::Editor(), ValueText(1, 100), "");
    PlaceDimensionTextOnLine(::Editor(), {{140, 150}, {160, 150}});
    Finish(made, 1, 100, 1);
  }
  Edit({150, 150});
  // Only the second origin is offered while the text is not on a shelf.
  ASSERT_EQ(1, Grips().Count());
  ExpectNear({200, 100}, Grips().Point(1));
  Drag({200, 100}, {240, 100});
  TRazmer& d = Dim();
  ExpectLine(d, 0, {100, 100}, {100, 152});
  ExpectLine(d, 1, {240, 100}, {240, 152});
  ExpectLine(d, 2, {240, 150}, {100, 150});
  EXPECT_DOUBLE_EQ(140, d.Zna);
  EXPECT_EQ(std::vector<std::string>{"140"}, Texts(d));
  EXPECT_EQ(1, d.gde_nadp);
  EXPECT_EQ(1, Cmd->CommandStep());
}

// A shelf chosen in the dialog is placed by two clicks, its start in step 2 and its direction in
// step 3; after a drag the same pair is taken in steps 3 and 4. TekCount is 5 meanwhile, though no
// grip was clicked.
TEST_F(DimensionEditTest, ATextPutOnAShelfByTheDialogTakesTwoClicks)
{
  AddLinear({100, 100}, {200, 100}, {200, 150});
  DialogAnswer = [&](TRazmer&) {
    Editor->Context.Drafting.ParRaz.polka = true;
    SetTexts("100");
    return true;
  };
  Edit({150, 150});
  EditTextPressed();
  EXPECT_EQ(2, Cmd->CommandStep());
  EXPECT_EQ(5, Cmd->TekCount);
  Click({260, 220});
  EXPECT_EQ(3, Cmd->CommandStep());
  Click({300, 220});
  TRazmer& d = Dim();
  EXPECT_EQ(2, d.gde_nadp);
  EXPECT_EQ(std::vector<std::string>{"100"}, Texts(d));
  int lines = 0;
  for (int i = 0; i < d.Structur->Count(); ++i)
    lines += d.Structur->Items(i)->nom == ElemLine;
  EXPECT_EQ(5, lines); // two extension lines, the dimension line, the leader, the shelf
  const Pnt at = TextAt(d, 0);
  // The shelf starts at (260, 220) and runs to the right, so the text stands past 260 and 2 above
  // the shelf.
  EXPECT_GT(at.xp, 260);
  EXPECT_NEAR(222, at.yp, 1e-6);
}

} // namespace
