// Drawers, drawer lists, bounding rectangles and the text tables, drawn into the
// buffers of a windowless drafting workbench.
#include "drawings/drawers/ItemDrawers.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/model/OblBufer.h"
#include "draftcmds/engine/Workbench.h"
#include "drawings/settings/ColumnFormats.h"
#include "drawings/DrawingError.h"
#include "drawings/tests/BufferProbes.h"
#include "settings/MvrParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>

namespace {

// Sets up the parameters, the workbench and the current editor context for each test, with a scale
// and text height that the expected numbers are built on: 2 on paper are 4 in the view, and the
// text is 7 high there.
class DrawersTest : public testing::Test {
protected:
  void SetUp() override
  {
    Params = std::make_unique<TMvrParams>("", false);
    // The global setting gets a plain pointer while the fixture keeps ownership, so TearDown() has
    // to reset it before Params is destroyed.
    SetMvrParams(Params.get());
    W = MakeDraftWorkbench();
    Scope = std::make_unique<TEditorScope>(W->Editor().Context);
    Ctx().Drafting.MstbTek = 0.5; // 1:2, so paper lengths double
    Ctx().ParRaz80.htxtrn = 3.5;
    Ctx().NotDraw = true;
  }
  void TearDown() override
  {
    // Released in the reverse order of SetUp(): the scope refers to the workbench's context and
    // has to go first.
    Scope.reset();
    W.reset();
    SetMvrParams(nullptr);
  }
  TEditorContext& Ctx() { return W->Editor().Context; }
  double S() { return Ctx().Drafting.MstbTek; }
  double H() { return Ctx().ParRaz80.htxtrn; }

  std::unique_ptr<TMvrParams> Params;
  std::unique_ptr<TDraftWorkbench> W;
  std::unique_ptr<TEditorScope> Scope;
};

// A drawer that draws one line.
class TLineDrawer : public TCustomItemDrawer {
public:
  // Writes the line at construction, so the drawer has contents and extents without a call of
  // Draw().
  TLineDrawer(T2DPoint A, T2DPoint B)
  {
    AddLin(DrBufer(), TLinSpec{.Seg = {{A.x, A.y}, {B.x, B.y}}});
  }
};

// Copies the coordinates, so the result does not depend on the buffer afterwards. It does not look
// inside blocks; for those the caller passes the block's own buffer.
std::vector<LIN> LinesOf(const TOblBufer& B)
{
  std::vector<LIN> out;
  for (int i = 0; i < B.Count(); ++i)
    if (auto* l = dynamic_cast<TLin*>(B.Items(i)))
      out.push_back(l->Tli);
  return out;
}

// Returns pointers to the buffer's own elements, to be used while the buffer still holds them.
std::vector<TText*> TextsOf(const TOblBufer& B) { return buffer_probe::Of<TText>(B); }

// Whether a drawn line covers the segment A-B (either way round).
bool Covers(const std::vector<LIN>& Lines, Pnt A, Pnt B)
{
  for (const LIN& l : Lines) {
    // A point is on the line if its distance from it, cross / len, is about zero and its share t
    // of the way lies between 0 and 1. For the line from (0, 0) to (30, 0), the point (10, 0)
    // gives distance 0 and t = 300 / 900. A line without length gives no valid number and covers
    // nothing.
    const auto on = [&](Pnt P) {
      const double cross = (l.pl2.xp - l.pl1.xp) * (P.yp - l.pl1.yp) - (l.pl2.yp - l.pl1.yp) * (P.xp - l.pl1.xp);
      const double len = std::hypot(l.pl2.xp - l.pl1.xp, l.pl2.yp - l.pl1.yp);
      const double t = ((P.xp - l.pl1.xp) * (l.pl2.xp - l.pl1.xp) + (P.yp - l.pl1.yp) * (l.pl2.yp - l.pl1.yp)) / (len * len);
      return std::abs(cross / len) < 1e-6 && t > -1e-9 && t < 1 + 1e-9;
    };
    // Both ends have to lie on the same line. A border made of two pieces does not count, which is
    // how the tests below notice borders that were not joined.
    if (on(A) && on(B))
      return true;
  }
  return false;
}

} // namespace

TEST(BoundRects, EdgesCountAsIntersectionButNotAsInside)
{
  // b shares the edge x = 10 with a, while c starts 0.001 further on. Touching is enough, and no
  // tolerance bridges the gap.
  const TBoundRect2P a{{0, 0}, {10, 10}}, b{{10, 0}, {20, 5}}, c{{10.001, 0}, {20, 5}};
  EXPECT_TRUE(a.Intersect(b));
  EXPECT_FALSE(a.Intersect(c));
  // Given with the corners swapped: normalised first.
  EXPECT_TRUE(TBoundRect2P({{20, 5}, {10, 0}}).Intersect(a));
  EXPECT_FALSE(a.IngoingPoint({10, 5}));
  EXPECT_FALSE(a.IngoingPoint({5, 0}));
  EXPECT_TRUE(a.IngoingPoint({5, 5}));
  // The sum is the smallest rectangle around both: the lower values of 0 and -5 and of 0 and 2,
  // the higher ones of 10 and 3 and of 10 and 30.
  const TBoundRect2P u = a + TBoundRect2P{{-5, 2}, {3, 30}};
  EXPECT_TRUE(u.Equals({{-5, 0}, {10, 30}}));
  EXPECT_FALSE(u.Equals({{-5, 0}, {10, 30.0000001}}));
  EXPECT_EQ((a / 2).TopRight.x, 5);
  EXPECT_EQ((a * 3).Width(), 30);
  // Left, right, top and bottom points. Just the x of the first two and the y of the last two
  // count: width 5 + 1, height 7 + 3, centre at y = (7 - 3) / 2.
  const TBoundRect4P p{{-1, 0}, {5, 2}, {0, 7}, {1, -3}};
  EXPECT_EQ(p.Width(), 6);
  EXPECT_EQ(p.Height(), 10);
  EXPECT_EQ(p.Center().y, 2);
  EXPECT_TRUE(p.Rect2P().Equals({{-1, -3}, {5, 7}}));
}

TEST_F(DrawersTest, RectangleIsABlockOfFourThickLines)
{
  TOblBufer* const target = W->Editor().Model.OblWrite;
  TOblBufer buf(ScratchLayerNumber);
  TBoundRect2P{{0, 0}, {40, 20}}.Draw(buf, 0x0000FF);
  ASSERT_EQ(buf.Count(), 1);
  auto* block = dynamic_cast<TBlock*>(buf.Items(0));
  ASSERT_TRUE(block);
  EXPECT_EQ(block->zagolowok, "Rect");
  // The lines are inside the block, so its own buffer is searched and not the outer one, which
  // holds the block alone.
  const auto lines = LinesOf(*block->Structur);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(Covers(lines, {0, 0}, {40, 0}));
  EXPECT_TRUE(Covers(lines, {40, 20}, {0, 20}));
  // The target buffer is back.
  EXPECT_EQ(W->Editor().Model.OblWrite, target);
}

TEST_F(DrawersTest, NewTableHasDefaultSizesAndEmptyCells)
{
  // Columns come first, then rows, and cells are addressed in the same order.
  TStringTable t(3, 2);
  ASSERT_EQ(t.ColCount(), 3);
  ASSERT_EQ(t.RowCount(), 2);
  for (int c = 0; c < 3; ++c)
    EXPECT_DOUBLE_EQ(t.ColWidths(c), 1 / S());
  // Two text heights: 2 * 3.5 / 0.5 = 14. The column width above is 1 / 0.5 = 2.
  for (int r = 0; r < 2; ++r)
    EXPECT_DOUBLE_EQ(t.RowHeights(r), 2 * H() / S());
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(t.Cells(c, r), "");
  t.SetCells(2, 1, "x");
  // Setting the count it already has must not lose the cells.
  t.SetColCount(3);
  EXPECT_EQ(t.Cells(2, 1), "x");
  // Changes the rows and columns that exist now. Those added afterwards get the initial sizes
  // again, so the total width is 3 * 7 + 2 = 23.
  t.SetDefaultCellSize(7);
  t.SetRowCount(3);
  t.SetColCount(4);
  EXPECT_EQ(t.RowHeights(1), 7);
  EXPECT_DOUBLE_EQ(t.RowHeights(2), 2 * H() / S());
  EXPECT_DOUBLE_EQ(t.ColWidths(3), 1 / S());
  EXPECT_DOUBLE_EQ(t.Width(), 3 * 7 + 1 / S());
  EXPECT_EQ(t.Cells(3, 2), "");
  try {
    (void)t.Cells(0, 5);
    FAIL();
  } catch (const EDrawingError& e) {
    EXPECT_STREQ(e.what(), "Строка = 5 не найдена в таблице. Всего строк = 3");
  }
  try {
    // The table has columns 0 to 3, so 4 is the first index outside. Writing there throws, as
    // reading does, and does not enlarge the table.
    t.SetCells(4, 0, "y");
    FAIL();
  } catch (const EDrawingError& e) {
    EXPECT_STREQ(e.what(), "Колонка = 4 не найдена в таблице. Всего колонок = 4");
  }
  t.Clear();
  EXPECT_EQ(t.RowCount(), 0);
  EXPECT_EQ(t.ColCount(), 0);
}

TEST_F(DrawersTest, MergeCellsKeepsTheLargerRangeAndTheLastAlignment)
{
  TStringTableMerged t(4, 4);
  t.MergeCells(1, 1, 3, 1, 5);
  // Starts at the same cell as the first range, so the two become one entry. Each direction keeps
  // its larger end, column 3 from the first call and row 3 from the second, while the alignment is
  // the newer 9.
  t.MergeCells(1, 1, 2, 3, 9);
  ASSERT_EQ(t.MergedCells().Count(), 1);
  const TMergedCell& m = t.MergedCells().Items(0);
  EXPECT_EQ(m.Col2, 3);
  EXPECT_EQ(m.Row2, 3);
  EXPECT_EQ(m.TextAlign, 9);
  // The first two arguments work both ways: the cell (2, 2) goes in and the first cell of its
  // range, (1, 1), comes out.
  int c1 = 2, r1 = 2, c2 = 0, r2 = 0, a = 0;
  EXPECT_TRUE(t.MergedCells().GetMergeCell(c1, r1, c2, r2, a));
  EXPECT_EQ(c1, 1);
  EXPECT_EQ(r1, 1);
  c1 = 0;
  EXPECT_FALSE(t.MergedCells().GetMergeCell(c1, r1, c2, r2, a));
  // A single cell with an alignment is stored as a range of its own.
  t.AlignCell(0, 0, 3);
  EXPECT_EQ(t.MergedCells().Count(), 2);
  EXPECT_EQ(t.MergedCells().FindMergedCell(0, 0)->TextAlign, 3);
}

TEST_F(DrawersTest, ColumnWidthsFollowTextsMergesAndTheAdapter)
{
  const std::string text = "Наименование детали";
  const double w = GetTextWidth(Ctx().ParRaz80.FontName, false, text, H(), 1);
  ASSERT_GT(w, 10);
  TStringTableMerged t(3, 2);
  t.SetCells(0, 0, text);
  t.MergeCells(0, 0, 1, 0, 0);
  t.CalcColWidths();
  // The text needs its width plus 2 on paper at either side, 8 in the view together. The merged
  // range shares this equally between its two columns.
  EXPECT_NEAR(t.ColWidths(0), (w + 4 / S()) / 2, 1e-9);
  EXPECT_NEAR(t.ColWidths(1), (w + 4 / S()) / 2, 1e-9);
  // Columns never shrink.
  t.SetColWidths(2, 500);
  t.CalcColWidths();
  EXPECT_EQ(t.ColWidths(2), 500);

  TOutInfoFormatPanel format;
  format.Clear();
  // A width of 0 sets no limit, so this column still follows its text; the next one is held to 20
  // on paper, 40 in the view.
  format.AddNew().SetWidth(0);
  format.AddNew().SetWidth(20);
  TStringTableMerged capped(2, 1);
  capped.SetCells(0, 0, text);
  capped.SetCells(1, 0, text);
  // The table keeps a pointer, so the format has to outlive both the calculation and the drawing.
  capped.ColumnAdapter = &format;
  capped.CalcColWidths();
  EXPECT_NEAR(capped.ColWidths(0), w + 4 / S(), 1e-9);
  EXPECT_NEAR(capped.ColWidths(1), 20 / S(), 1e-9);
  capped.Draw();
  // The capped text is compressed to fit.
  for (TText* x : TextsOf(capped.DrBufer())) {
    // Picks the texts of the second column by their start, which lies beyond the width of the
    // first.
    if (x->Tte.tp.xp > capped.ColWidths(0)) {
      EXPECT_LT(x->Tte.sug, 1);
    }
  }
}

TEST_F(DrawersTest, GridBordersAreFusedIntoOneLineEach)
{
  TStringTableMerged t(3, 3);
  // Makes the table 30 by 30. Rows run downwards from y = 0, so the bottom border is at -30 and
  // the merged range covers 0 to 20 in x and 0 to -20 in y.
  t.SetDefaultCellSize(10);
  t.MergeCells(0, 0, 1, 1, 0); // a 2 x 2 range at the top left
  t.Draw();
  const auto lines = LinesOf(t.DrBufer());
  // Outer frame 4, two inner verticals and two inner horizontals, cut by the range.
  EXPECT_TRUE(Covers(lines, {0, 0}, {30, 0}));
  EXPECT_TRUE(Covers(lines, {0, -30}, {30, -30}));
  EXPECT_TRUE(Covers(lines, {20, 0}, {20, -30}));
  EXPECT_TRUE(Covers(lines, {0, -20}, {30, -20}));
  EXPECT_TRUE(Covers(lines, {20, -10}, {30, -10}));
  // The border at x = 10 is left just below the range, as the one at y = -10 is left just to the
  // right of it.
  EXPECT_TRUE(Covers(lines, {10, -20}, {10, -30}));
  // Nothing inside the merged range.
  EXPECT_FALSE(Covers(lines, {10, -5}, {10, -6}));
  EXPECT_FALSE(Covers(lines, {5, -10}, {6, -10}));
  // One line per straight border: 4 outer, x=20 and y=-20 across, two short pieces.
  EXPECT_EQ(lines.size(), 8u);
  // No line is shorter than one cell, so joining the borders leaves no stubs.
  for (const LIN& l : lines)
    EXPECT_GT(std::hypot(l.pl2.xp - l.pl1.xp, l.pl2.yp - l.pl1.yp), 9.999);
}

TEST_F(DrawersTest, MergedTextIsPlacedByItsKeypadCode)
{
  struct {
    int Align;
    double X, Y; // expected start, from the range (0..40, -20..0) of one row of 2 cells
    uint8_t Anchor;
  } cases[] = {
      {0, -1, -1, 1}, {1, 0, 0, 0}, {3, 0, 0, 2}, {5, -1, -1, 1}, {7, 0, 0, 0}, {42, 0, 0, 0},
  };
  for (auto c : cases) {
    TStringTableMerged t(2, 1);
    t.SetColWidths(0, 20);
    t.SetColWidths(1, 20);
    t.SetRowHeights(0, 20);
    t.SetCells(0, 0, "Дверь");
    t.MergeCells(0, 0, 1, 0, c.Align);
    t.Draw();
    const auto texts = TextsOf(t.DrBufer());
    ASSERT_EQ(texts.size(), 1u) << c.Align;
    const StrTxtNew& x = texts[0]->Tte;
    const double pad = 2 / S(), h = H() / S();
    // The text may have been compressed to fit, so the expected position is worked out from its
    // drawn width.
    const double w = GetTextWidth(Ctx().ParRaz80.FontName, Ctx().ParRaz80.Italic, "Дверь", H(), 1) * x.sug;
    EXPECT_EQ(x.gde_tp, c.Anchor) << c.Align;
    // The starting values mean left and centred in height: x = 4 and y = -10 - 3.5 = -13.5. Code
    // 42 has no case below and so expects this placement.
    double ex = pad, ey = -10 - h / 2;
    // Codes 0 and 5 centre the text across the 40 wide range. Codes 1 and 3 put it at the top, y =
    // -7 - 4 = -11, to the left and to the right, and code 7 at the bottom, y = -16.
    switch (c.Align) {
    case 0:
    case 5:
      ex = 20 - w / 2;
      break;
    case 1:
      ey = -h - pad;
      break;
    case 3:
      ex = 40 - w - pad;
      ey = -h - pad;
      break;
    case 7:
      ey = -20 + pad;
      break;
    }
    EXPECT_NEAR(x.tp.xp, ex, 1e-6) << c.Align;
    EXPECT_NEAR(x.tp.yp, ey, 1e-6) << c.Align;
  }
}

TEST_F(DrawersTest, ListsMeasureReferAndOwn)
{
  TDrawerList empty;
  EXPECT_TRUE(empty.Gabarits().Equals({}));
  // Both lines lie far from the origin, so extents that wrongly took in an empty rectangle at zero
  // would show at once.
  auto a = std::make_shared<TLineDrawer>(T2DPoint{1000, 1000}, T2DPoint{1010, 1004});
  auto b = std::make_shared<TLineDrawer>(T2DPoint{990, 1002}, T2DPoint{995, 1020});
  TDrawerList plain;
  plain.Add(*a);
  plain.Add(*b);
  const TBoundRect2P g = plain.Gabarits();
  EXPECT_NEAR(g.BottomLeft.x, 990, 1e-9);
  EXPECT_NEAR(g.TopRight.y, 1020, 1e-9);
  EXPECT_EQ(a.use_count(), 1); // a plain list only refers
  std::weak_ptr<TCustomItemDrawer> child;
  {
    TCustomItemsDrawer owner(true);
    auto c = std::make_shared<TLineDrawer>(T2DPoint{0, 0}, T2DPoint{5, 0});
    child = c;
    owner.List().Add(c);
    owner.List().Add(std::static_pointer_cast<TCustomItemDrawer>(a));
    // Leaves the list as the sole owner, so the child being alive afterwards proves that the list
    // holds it.
    c.reset();
    EXPECT_FALSE(child.expired());
    owner.Draw();
    EXPECT_EQ(owner.DrBufer().Count(), 2);
    // The parent takes copies of the elements, and a second Draw() replaces them instead of adding
    // two more.
    EXPECT_EQ(a->DrBufer().Count(), 1); // the children keep theirs
    owner.Draw();
    EXPECT_EQ(owner.DrBufer().Count(), 2);
    // A list that owns its members refuses one handed over by plain reference, since it could not
    // share the ownership.
    EXPECT_THROW(owner.List().Add(*b), EDrawingError);
  }
  EXPECT_TRUE(child.expired());
  EXPECT_EQ(a.use_count(), 1);
}

TEST_F(DrawersTest, BorrowedBufferComesBackAndStaysWithItsLender)
{
  TOblBufer outer(ScratchLayerNumber);
  auto d = std::make_unique<TLineDrawer>(T2DPoint{0, 0}, T2DPoint{10, 0});
  TOblBufer& own = d->DrBufer();
  {
    TOblWriteGuard block = NewBlock(outer, "Hole", false);
    // Declared after the block's guard and so destroyed before it: the drawer gets its own buffer
    // back before the block is closed.
    TDrBuferBorrow borrow(*d, block.Target());
    AddLin(d->DrBufer(), TLinSpec{.Seg = {{0, 0}, {0, 10}}});
    EXPECT_TRUE(d->Borrowing());
  }
  EXPECT_EQ(&d->DrBufer(), &own);
  EXPECT_FALSE(d->Borrowing());
  // Just the line from the constructor; the one added during the loan went into the block.
  EXPECT_EQ(own.Count(), 1);
  // The drawer is destroyed before the block is checked, to show that the borrowed buffer does not
  // go with it.
  d.reset();
  auto* block = dynamic_cast<TBlock*>(outer.Items(0));
  ASSERT_TRUE(block);
  EXPECT_EQ(block->Structur->Count(), 1);
}

TEST_F(DrawersTest, ExtentsAreDividedByTheScaleAndObjectRectsEnterBlocks)
{
  TLineDrawer d({0, 0}, {40, 10});
  {
    TOblWriteGuard block = NewBlock(d.DrBufer(), "B", false);
    AddLin(block.Target(), TLinSpec{.Seg = {{-10, -5}, {-2, 3}}});
  }
  const TBoundRect2P g = d.Gabarits();
  Pnt p1{}, p2{};
  d.DrBufer().Gabarit(p1, p2);
  EXPECT_NEAR(g.BottomLeft.x, p1.xp / S(), 1e-9);
  EXPECT_NEAR(g.TopRight.x, p2.xp / S(), 1e-9);
  d.CalcObjectsRects();
  // One rectangle for the line and one for the line inside the block, which starts at x = -10.
  ASSERT_EQ(d.ObjectsRects().size(), 2u);
  EXPECT_NEAR(d.ObjectsRects()[1].BottomLeft.x, -10, 1e-9);
  const TBoundRect4P q = d.Gabarits4P();
  // The right edge is 40 / 0.5 = 80, whereas the object rectangles above are compared undivided.
  EXPECT_NEAR(q.Right.x * S(), 40, 1e-9);
  EXPECT_NEAR(q.Bottom.y * S(), -5, 1e-9);
  EXPECT_TRUE(d.Visible());
  d.Clear();
  EXPECT_FALSE(d.Visible());
}

TEST_F(DrawersTest, LargeNoisyTableKeepsOneLinePerBorder)
{
  // A fixed seed repeats the same sizes on each run. Uneven widths add up to positions with
  // rounding errors, and neighbouring cells must still be recognised as sharing one border.
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> wd(3, 40);
  TStringTableMerged t(12, 40);
  for (int c = 0; c < 12; ++c)
    t.SetColWidths(c, wd(gen));
  for (int r = 0; r < 40; ++r)
    t.SetRowHeights(r, wd(gen) / 3);
  t.Draw();
  // Uncut borders: 13 verticals and 41 horizontals.
  EXPECT_EQ(LinesOf(t.DrBufer()).size(), 13u + 41u);
}
