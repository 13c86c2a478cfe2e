// Selection: window and pick steps, the collection of the selection buffer and the
// shared step procedures.
#include "draft2d/widgets/tests/WindowTestSupport.h"

#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/furniture2d/PanelBlock.h"
#include "draft2d/model/ShapeList.h"

#include <cmath>

namespace {

// Drives the selection without a mouse: the helpers set the step number, the click flag and the
// cursor by hand, then call the step procedures directly.
class SelectionTest : public TWindowTest {
protected:
  void SetUp() override
  {
    TWindowTest::SetUp();
    PlainView();
  }
  // The window step of a selection from A to B, as the input gives it.
  void Band(TSelectType Type, const Pnt& A, const Pnt& B)
  {
    TSelect& s = Editor->Select2D;
    s.SetSelectType(Type);
    TEditorContext& c = Editor->Context;
    // The order matters: a click at step 1 fixes corner A, a move without a click at step 2
    // carries the window to B, and the click at B closes it. StepClick tells the move from the
    // click.
    Engine.FStep = 1;
    c.StepClick = true;
    c.CursorPnt = A;
    s.Select(true);
    Engine.FStep = 2;
    c.StepClick = false;
    c.CursorPnt = B;
    s.Select(true);
    c.StepClick = true;
    s.Select(true);
  }
  TElement* Block(const std::string& Caption, std::initializer_list<LIN> Lines)
  {
    // Nothing is drawn while the block is put together.
    TNotDrawGuard quiet;
    {
      // The guard has a scope of its own, so the block is finished before it is looked up as the
      // last element of the layer.
      TOblWriteGuard g = NewBlock(Layer(), Caption, false);
      for (const LIN& l : Lines) {
        TLinSpec s;
        s.Seg = l;
        AddLin(g.Target(), s);
      }
    }
    return Layer().Items(Layer().Count() - 1);
  }
};

// The corners are 0.05 apart, which counts as a click. The step goes back to 0 and p1 to a point
// far outside the drawing, so no corner is left over for the next window.
TEST_F(SelectionTest, AClickWithoutDragSelectsNothingByTheWindow)
{
  AddLine({10, 10}, {20, 20});
  Band(stSelectRect, {15, 15}, {15.05, 15.05});
  EXPECT_FALSE(Layer().Items(0)->jrk);
  EXPECT_EQ(Editor->Select2D.p1, (Pnt{-WholePlane, -WholePlane}));
  EXPECT_EQ(Engine.FStep, 0);
}

// Only the x direction counts. From x 15 to 30 gives mode 1, where the line reaching out to (40,
// 40) is left alone; from 30 to 15 gives mode 3, where it is taken. Swapping the y values changes
// nothing.
TEST_F(SelectionTest, TheDirectionOfTheWindowChoosesInsideOrCrossing)
{
  AddLine({20, 20}, {40, 40}); // one end inside the windows
  AddLine({20, 21}, {25, 25}); // inside them
  struct TCase {
    Pnt A, B;
    uint8_t Nom;
    bool First;
  } cases[] = {
      {{15, 15}, {30, 30}, 1, false},
      {{30, 30}, {15, 15}, 3, true},
      {{30, 15}, {15, 30}, 3, true},
      {{15, 30}, {30, 15}, 1, false},
  };
  for (const TCase& k : cases) {
    // Highlights of the previous case are removed first, or they would pass for hits of this one.
    UnZaswetObl(*Editor, Layer());
    Band(stSelectRect, k.A, k.B);
    EXPECT_EQ(Editor->Select2D.nom, k.Nom);
    EXPECT_EQ(Layer().Items(0)->jrk, k.First);
    EXPECT_TRUE(Layer().Items(1)->jrk);
  }
}

// The drag from x 50 to 0 would mean crossing, but with no height the window falls back to mode 1.
TEST_F(SelectionTest, AFlatWindowFromRightToLeftCountsAsInside)
{
  AddLine({10, 20}, {40, 20});
  Band(stSelectRect, {50, 20}, {0, 20});
  EXPECT_EQ(Editor->Select2D.nom, 1);
}

TEST_F(SelectionTest, HighlightsOfALayerWithoutAccessAreDropped)
{
  TOblBufer* closed = AddLayerWithLine("Closed");
  AddLine({1, 1}, {2, 2});
  closed->Items(0)->jrk = true;
  Layer().Items(0)->jrk = true;
  // Access is taken away after the highlight is set; the collection must clear that highlight as
  // well as leave the element out.
  closed->Dostup = false;
  CollectSelect(*Editor);
  EXPECT_EQ(Editor->Model.OblSelect.Count(), 1);
  EXPECT_FALSE(closed->Items(0)->jrk);
  EXPECT_TRUE(Layer().Items(0)->jrk);
}

// The first window holds one of the two inner lines, which is enough neither for the block nor for
// that line. The second, up to 120, holds both and takes the block as one element.
TEST_F(SelectionTest, BlocksAreSelectedAndCollectedWhole)
{
  TElement* b = Block("B", {{{10, 10}, {20, 20}}, {{100, 100}, {110, 110}}});
  // Inside mode: the block is not wholly inside, and its parts are not tested alone.
  Band(stSelectRect, {0, 0}, {30, 30});
  EXPECT_FALSE(b->jrk);
  EXPECT_FALSE(b->Inner()->Items(0)->jrk);
  Band(stSelectRect, {0, 0}, {120, 120});
  EXPECT_TRUE(b->jrk);
  CollectSelect(*Editor);
  ASSERT_EQ(Editor->Model.OblSelect.Count(), 1);
  // What is collected is a block with its two lines inside, not two loose lines.
  EXPECT_EQ(Editor->Model.OblSelect.Items(0)->nom, ElemBlock);
  EXPECT_EQ(Editor->Model.OblSelect.Items(0)->Inner()->Count(), 2);
}

// The lines from 0 to 10 and from 5 to 15 overlap between 5 and 10 and come out as one line of
// length 15.
TEST_F(SelectionTest, CollectedPanelsHaveTheirOverlappingLinesMerged)
{
  auto panel = std::make_unique<TBlockM>(3, TPColor{});
  {
    TNotDrawGuard quiet;
    for (const LIN& l : {LIN{{0, 0}, {10, 0}}, LIN{{5, 0}, {15, 0}}}) {
      TLinSpec s;
      s.Seg = l;
      AddLin(*panel->Structur, s);
    }
  }
  panel->jrk = true;
  Layer().Add(std::move(panel));
  CollectSelect(*Editor);
  ASSERT_EQ(Editor->Model.OblSelect.Count(), 1);
  const TOblBufer& drawing = *Editor->Model.OblSelect.Items(0)->Inner();
  ASSERT_EQ(drawing.Count(), 1);
  const auto* line = dynamic_cast<const TLin*>(drawing.Items(0));
  ASSERT_NE(line, nullptr);
  // The absolute value leaves open which end of the merged line comes first.
  EXPECT_NEAR(std::abs(line->Tli.pl2.xp - line->Tli.pl1.xp), 15.0, 1e-9);
}

// The frame lies wholly inside the window, so in either mode it would be taken if its caption did
// not exempt it and its inner line.
TEST_F(SelectionTest, TheSheetFrameIsNeverSelectedByAWindow)
{
  TElement* frame = Block(RamkaCaption, {{{0, 0}, {50, 0}}});
  for (uint8_t mode : {1, 3}) {
    SelectInWindow(*Editor, {-10, -10}, {100, 100}, mode, true);
    EXPECT_FALSE(frame->jrk);
    EXPECT_FALSE(frame->Inner()->Items(0)->jrk);
  }
  SelectAllLayers(*Editor);
  EXPECT_FALSE(frame->jrk);
}

TEST_F(SelectionTest, HatchPicksIgnoreOtherElementsAndKeepHighlightsWhenCancelled)
{
  AddLine({10, 10}, {20, 10});
  AddLine({0, 50}, {20, 50});
  // This highlight stands for an earlier selection, which cancelling the hatch pick must leave as
  // it was.
  Layer().Items(1)->jrk = true;
  TSelect& s = Editor->Select2D;
  s.Init(false, stShtrih);
  Editor->Context.StepClick = true;
  Editor->Context.CursorPnt = {15, 10};
  Engine.FSub = stShtrih;
  s.Select(true);
  EXPECT_FALSE(Layer().Items(0)->jrk);
  // Finished and cancelled together make the next call the closing one: it drops the pick mode
  // instead of picking.
  Engine.FFinished = Engine.FCancelled = true;
  s.Select(true);
  EXPECT_TRUE(Layer().Items(1)->jrk);
  EXPECT_FALSE(Engine.PickMode);
  // The element pick of sub-command 3 takes the line and toggles it.
  Engine.FFinished = Engine.FCancelled = false;
  s.Init(false, stElement);
  Engine.FSub = stElement;
  s.Select(true);
  EXPECT_TRUE(Layer().Items(0)->jrk);
  // A second pick at the same place takes the highlight off again.
  s.Select(true);
  EXPECT_FALSE(Layer().Items(0)->jrk);
}

TEST_F(SelectionTest, AWindowBelowOneHundredthIsRefused)
{
  TEditorContext& c = Editor->Context;
  Engine.FStep = 1;
  c.StepClick = true;
  c.CursorPnt = {10, 10};
  WindowDrawProc(*Editor, true);
  // A pick mode that does nothing is put in, so that its removal can be seen: the refused window
  // keeps it, the accepted one clears it.
  Engine.PickMode = [](bool) {};
  Engine.FStep = 2;
  // The width is 0.009, below 0.01, and the height of 40 does not make up for it.
  c.CursorPnt = {10.009, 50};
  WindowDrawProc(*Editor, true);
  EXPECT_EQ(Engine.Errors, std::vector<std::string>{"Слишком маленькое окно."});
  EXPECT_TRUE(bool(Engine.PickMode));
  c.CursorPnt = {5, 40};
  WindowDrawProc(*Editor, true);
  EXPECT_EQ(Engine.Errors.size(), 1u);
  EXPECT_FALSE(Engine.PickMode);
  // The corners are stored in order, smallest first: (10, 10) and (5, 40) become (5, 10) and (10,
  // 40).
  EXPECT_EQ(c.KomPnt[1], (Pnt{5, 10}));
  EXPECT_EQ(c.KomPnt[2], (Pnt{10, 40}));
}

TEST_F(SelectionTest, TheBasePointStepTakesTheCursor)
{
  // Set so that the end of the step shows: taking the point removes the pick mode.
  Engine.PickMode = [](bool) {};
  Editor->Context.StepClick = true;
  Editor->Context.CursorPnt = {3, 4};
  BasePntDrawProc(*Editor, true);
  EXPECT_EQ(Editor->Context.KomPnt[3], (Pnt{3, 4}));
  EXPECT_FALSE(Engine.PickMode);
}

TEST_F(SelectionTest, TheElementEditStepPublishesTheEditPointsOfALine)
{
  AddLine({10, 10}, {60, 10});
  Editor->Context.StepClick = true;
  Editor->Context.CursorPnt = {30, 12};
  Engine.FEditPending = true;
  EditElemDrawProc(*Editor, true);
  EXPECT_TRUE(Layer().Items(0)->jrk);
  // The two ends become the edit points; Point counts from 1.
  ASSERT_EQ(Editor->Model.ShapeList2D->Count(), 2);
  EXPECT_EQ(Editor->Model.ShapeList2D->Point(1), (Pnt{10, 10}));
  EXPECT_EQ(Editor->Model.ShapeList2D->Point(2), (Pnt{60, 10}));
  EXPECT_FALSE(Engine.FEditPending);
  // The click is used up and the step is back at 1, so the same click cannot also start the edit;
  // that takes a new one.
  EXPECT_FALSE(Editor->Context.StepClick);
  EXPECT_EQ(Engine.FStep, 1);
  Editor->Context.StepClick = true;
  // About 1.4 units from the end (60, 10), near enough to take it and start the edit.
  Editor->Context.CursorPnt = {61, 11};
  EditElemFindShape(*Editor, true);
  EXPECT_EQ(Engine.Count("EditSelected"), 1);
  EXPECT_FALSE(Engine.FFirstRun);
}

} // namespace
