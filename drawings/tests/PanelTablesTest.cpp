// The tables beside the views of a part drawing on a windowless drafting workbench:
// the hole legend, the coordinate tables of one view and of both faces, the edge bands
// and the layers of facings, read back as cells and as the elements drawn.
#include "drawings/drawers/PanelTables.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblBufer.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/DrawingError.h"
#include "drawings/settings/SymbolTables.h"
#include "drawings/tests/BufferProbes.h"
#include "drawings/tests/SizesFixture.h"
#include "drawings/tests/TestScenes.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "geometry/ElemList2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// Fixture for the panel table drawers. Tests place holes or bands through the helpers, set
// switches through Adv(), run a drawer and then read back its cells or its drawing buffer.
class PanelTablesTest : public SizesScene {
protected:
  void SetUp() override
  {
    SizesScene::SetUp();
    // The stored defaults group the coordinate table; each test asks for its own.
    Adv().TableHolesCoordGroup = false;
    Adv().TableHolesCoordSortByType = false;
    Adv().ButtsShowNumber = false;
  }

  // Divisor that turns millimetres on paper into drawing units: a gap of 10 mm on paper is
  // expected as 10 / S().
  double S() { return Ctx().Drafting.MstbTek; }
  // Text height on paper, so it needs dividing by S() too; a legend row is never expected lower
  // than 2 * H() / S().
  double H() { return Ctx().ParRaz80.htxtrn; }
  TCreateDrawingsParamsDrawingAdvanced& Adv() { return Drawing().Advanced; }

  // Each call makes a new fitting symbol with a single hole, so two calls with equal sizes still
  // give distinct objects. That lets the legend tests prove that merging goes by value and not by
  // address.
  TMvrHoleSymbol& Symbol(double D, double Depth, const std::string& Short = "Ш")
  {
    TMvrFastSymbol& fs = *Symbols.emplace_back(std::make_unique<TMvrFastSymbol>());
    fs.Name = "Шкант";
    TMvrHoleSymbol& hs = fs.AddHole();
    hs.Diameter = D;
    hs.Depth = Depth;
    hs.ShortName = Short;
    return hs;
  }

  TFurnPanel* Panel()
  {
    return test_scenes::AddPanel(DS.Model(), {.Built = false});
  }

  // The material text holds the name and the article parted by \r; the band table is expected to
  // show only the part before it, "Кромка". The reference returned lets a test change further
  // fields before drawing.
  static TFurnButt& Band(TFurnPanel& P, int Elem, const std::string& Sign, int Cut = -1)
  {
    return test_scenes::AddBand(P.Butts(),
                                {.Elem = Elem, .Material = "Кромка\rK-" + Sign, .Thickness = 2, .Sign = Sign, .Cut = Cut});
  }

  // Borrowed pointers in the order the holes were added, hidden ones included; leaving those out
  // is the drawer's work. The pointers are good only while Holes keeps its elements.
  TDrilledHoles All() const
  {
    TDrilledHoles out;
    for (const auto& h : Holes)
      out.push_back(h.get());
    return out;
  }

  // Owns the symbols handed out by Symbol(). Because the elements are pointers, growth of the
  // vector does not move the symbols, and a reference taken early, such as s in the first legend
  // test, stays valid after later calls.
  std::vector<std::unique_ptr<TMvrFastSymbol>> Symbols;
};

using buffer_probe::FirstBlock;
using buffer_probe::Of;

// Cells takes the column first and the row second. Row 0 is the header.
std::vector<std::string> Row(const TStringTable& T, int R)
{
  std::vector<std::string> out;
  for (int c = 0; c < T.ColCount(); ++c)
    out.push_back(T.Cells(c, R));
  return out;
}

// Starts below the header, so element i of the result is table row i + 1.
std::vector<std::string> Column(const TStringTable& T, int C)
{
  std::vector<std::string> out;
  for (int r = 1; r < T.RowCount(); ++r)
    out.push_back(T.Cells(C, r));
  return out;
}

using Strings = std::vector<std::string>;

} // namespace

// ---- the legend

TEST_F(PanelTablesTest, EqualSymbolsShareOneLegendRowWithTheirCount)
{
  TTableFGRDrawer t;
  EXPECT_EQ(Row(t, 0), (Strings{"", "Наим.", "Тип", "D", "H", "n"}));
  TMvrHoleSymbol& s = Symbol(8, 12);
  // Add returns the new item when it opens a row, and null when the symbol was counted into an
  // existing one.
  ASSERT_NE(t.Add("a.frw", s, tfhtFront), nullptr);
  // Within 0.001 the sizes are the same symbol's.
  TMvrHoleSymbol& near = Symbol(8.0004, 11.9996);
  EXPECT_EQ(t.Add("a.frw", near, tfhtFront), nullptr);
  EXPECT_EQ(t.ItemsCount(), 1);
  EXPECT_EQ(Row(t, 1), (Strings{"", "Ш", "лиц.", "8", "12", "2"}));
  EXPECT_EQ(t.Items(0).Count, 2);

  // Any one difference makes a row of its own.
  struct Case {
    const char* File;
    double D, Depth;
    const char* Short;
    TTableFGRHoleType Kind;
    const char* KindText;
  };
  // Every case differs from the first row in exactly one of file, diameter, depth, short name or
  // kind. The rows pile up in the same table, so a case must also differ from those before it. The
  // size steps of 0.01 lie well above the 0.001 tolerance.
  const Case cases[] = {{"b.frw", 8, 12, "Ш", tfhtFront, "лиц."},
                        {"a.frw", 8, 12, "Ш", tfhtBack, "обр."},
                        {"a.frw", 8, 12, "Ш", tfhtSkvozn, "скв."},
                        {"a.frw", 8, 12, "Ш", tfhtTorec, "торц."},
                        {"a.frw", 8.01, 12, "Ш", tfhtFront, "лиц."},
                        {"a.frw", 8, 12.01, "Ш", tfhtFront, "лиц."},
                        {"a.frw", 8, 12, "Э", tfhtFront, "лиц."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.KindText);
    // The row count includes the header, so it is also the index that the next appended row will
    // get.
    const int before = t.RowCount();
    EXPECT_NE(t.Add(c.File, Symbol(c.D, c.Depth, c.Short), c.Kind), nullptr);
    ASSERT_EQ(t.RowCount(), before + 1);
    EXPECT_EQ(t.Cells(2, before), c.KindText);
    EXPECT_EQ(t.Cells(5, before), "1");
  }
  // Sizes are shown without sign.
  TTableFGRDrawer u;
  u.Add("a.frw", Symbol(-5, -10), tfhtBack);
  EXPECT_EQ(Row(u, 1), (Strings{"", "Ш", "обр.", "5", "10", "1"}));

  t.Clear();
  // Clearing keeps the header row and drops the items.
  EXPECT_EQ(t.RowCount(), 1);
  EXPECT_EQ(t.ItemsCount(), 0);
  // The symbol that was already listed opens a row again, so no trace of the earlier items takes
  // part in the comparison.
  EXPECT_NE(t.Add("a.frw", s, tfhtFront), nullptr);
}

TEST_F(PanelTablesTest, LegendPicturesSitCentredInTheirGrownCells)
{
  TTableFGRDrawer t;
  const double r1 = 20, r2 = 4;
  // Pictures far from the origin: the legend moves them into place.
  TTableFGRItem* a = t.Add("a.frw", Symbol(8, 12), tfhtFront);
  AddOkr(a->DrBufer(), TOkrSpec{.LineType = 1, .Circle = {{500, 700}, r1}});
  TTableFGRItem* b = t.Add("b.frw", Symbol(5, 10), tfhtBack);
  AddOkr(b->DrBufer(), TOkrSpec{.LineType = 1, .Circle = {{-300, 40}, r2}});
  t.Draw();

  // Margin around a picture, 4 mm on paper for both sides together. The first circle therefore
  // needs a cell of 40 + pad each way.
  const double pad = 4 / S();
  EXPECT_NEAR(t.ColWidths(0), 2 * r1 + pad, 1e-9);
  EXPECT_NEAR(t.RowHeights(1), 2 * r1 + pad, 1e-9);
  // A small picture leaves the text height.
  EXPECT_NEAR(t.RowHeights(2), std::max(2 * H() / S(), 2 * r2 + pad), 1e-9);

  TBlock* block = FirstBlock(t.DrBufer());
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Caption(), "Таблица условных обозначений отверстий");
  const std::vector<TOkr*> circles = Of<TOkr>(*block->Inner());
  ASSERT_EQ(circles.size(), 2u);
  // Both pictures share the column, whose width is set by the larger one, so the small circle is
  // centred in a cell far wider than itself.
  const double x = t.ColWidths(0) / 2;
  EXPECT_NEAR(circles[0]->TOk.pl1.xp, x, 1e-6);
  // The table's top edge is at y = 0 and rows run downwards, hence the negative sums: the full
  // heights above, then half of the picture's own row.
  EXPECT_NEAR(circles[0]->TOk.pl1.yp, -t.RowHeights(0) - t.RowHeights(1) / 2, 1e-6);
  EXPECT_NEAR(circles[1]->TOk.pl1.xp, x, 1e-6);
  EXPECT_NEAR(circles[1]->TOk.pl1.yp, -t.RowHeights(0) - t.RowHeights(1) - t.RowHeights(2) / 2, 1e-6);
  // The items keep their own pictures where they were.
  EXPECT_NEAR(Of<TOkr>(a->DrBufer()).front()->TOk.pl1.xp, 500, 1e-9);
}

// ---- the coordinate table

TEST_F(PanelTablesTest, CoordinateRowsLeaveDepthOfThroughAndZOfFaceHolesEmpty)
{
  TTableHolesCoordDrawer t;
  TDrilledHole* face = Hole(30, 40, {0, 0, -1}, hdmBlind, 8, 12);
  face->SetPosition({30, 40, 16});
  TDrilledHole* through = Hole(100, 50, {0, 0, -1}, hdmThrough, 5, 16);
  through->SetPosition({100, 50, 16});
  TDrilledHole* back = Hole(200, 60, {0, 0, 1}, hdmBlind, 8, 12);
  back->SetPosition({200, 60, 0});
  TDrilledHole* edge = Hole(0, 120, {1, 0, 0}, hdmBlind, 8, 30);
  // An edge hole, 9 above the lower face of a panel 16 thick; it is the only kind here whose Z is
  // listed.
  edge->SetPosition({0, 120, 9});
  Hole(300, 300, {0, 0, -1}, hdmBlind, 8, 12, true); // hidden
  // The table takes copies, and the hidden hole is dropped at this step: five go in, four are
  // counted below.
  t.SetAllHoles(All());
  t.Data.BottomLeft = {0, 0};
  t.Data.TopRight = {600, 400};
  t.Data.Base = SizedBit(sLeft) | SizedBit(sBottom);
  t.Data.PanelHighZ = 16;
  t.Data.PanelLowZ = 0;
  // Fills the cells from the holes and Data, so both have to be set before it.
  t.PreDraw();

  ASSERT_EQ(t.AllHoles().Count(), 4);
  ASSERT_EQ(t.RowCount(), 5);
  EXPECT_EQ(Row(t, 0), (Strings{"№", "D", "H", "X", "Y", "Z", "Тип"}));
  // By diameter, then depth: the through hole first.
  EXPECT_EQ(Row(t, 1), (Strings{"1", "5", "", "100", "50", "", "скв."}));
  EXPECT_EQ(Row(t, 2), (Strings{"2", "8", "12", "30", "40", "", "лиц."}));
  EXPECT_EQ(Row(t, 3), (Strings{"3", "8", "12", "200", "60", "", "обр."}));
  // Z is the depth below the upper face: PanelHighZ 16 less the hole's 9 gives 7.
  EXPECT_EQ(Row(t, 4), (Strings{"4", "8", "30", "0", "120", "7", "торц."}));

  // The view's numbers come from the table's copies of its holes.
  for (const auto& [hole, index] : std::vector<std::pair<TDrilledHole*, int>>{{through, 0}, {face, 1}, {edge, 3}}) {
    // Looks up the table's copy that matches a hole of the scene; the index asked for next accepts
    // only the copy's address. Indexes count from 0 in sorted order, so the through hole has index
    // 0 and shows number 1.
    const TDrilledHole* copy = t.GetHoleAddr(*hole);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, hole);
    EXPECT_EQ(t.GetIndexByAddr(copy), index);
  }
  EXPECT_EQ(t.GetIndexByAddr(face), -1);
  EXPECT_EQ(t.GetHoleAddr(*Holes.back()), nullptr);

  // From the top right corner the distances are measured from there.
  t.Data.Base = SizedBit(sRight) | SizedBit(sTop);
  t.PreDraw();
  // 600 - 30 = 570 and 400 - 40 = 360. The row order does not follow the shown distances: the back
  // hole, now 400 from the right, still comes after this one, because sorting goes by the true x.
  EXPECT_EQ(Row(t, 2), (Strings{"2", "8", "12", "570", "360", "", "лиц."}));
}

TEST_F(PanelTablesTest, EqualHolesGoByXThenYWithXWithinTheTolerance)
{
  // Strictly by x, (10, 50) would come first.
  Hole(10, 50);
  // Only 0.0004 from the hole before it, so the two count as equal in x and y decides: 20 goes
  // before 50.
  Hole(10.0004, 20);
  Hole(5, 90);
  // Half a millimetre is a real difference in x, so this hole comes last although its y is the
  // smallest.
  Hole(10.5, 10);
  TTableHolesCoordDrawer t;
  t.SetAllHoles(All());
  t.Data.Base = SizedBit(sLeft) | SizedBit(sBottom);
  t.PreDraw();
  EXPECT_EQ(Column(t, 3), (Strings{"5", "10", "10", "10.5"}));
  EXPECT_EQ(Column(t, 4), (Strings{"90", "20", "50", "10"}));
  ASSERT_EQ(t.SortedList().size(), 4u);
  // Only the cell text is rounded to "10"; the copy in the list keeps the exact coordinate.
  EXPECT_DOUBLE_EQ(t.SortedList()[1]->Position().x, 10.0004);
}

TEST_F(PanelTablesTest, SortingNoisyHolesKeepsEveryHoleInOrder)
{
  // Many holes on a few rows, each coordinate jittered below the tolerance.
  std::mt19937 rng(7);
  // Two jittered values of one grid line differ by at most 0.0008, below the 0.001 tolerance,
  // while grid lines are 32 apart. Near-equality is thus unambiguous in this scene.
  std::uniform_real_distribution<double> jitter(-0.0004, 0.0004);
  std::uniform_int_distribution<int> grid(0, 20);
  // 600 holes on 21 x 21 = 441 grid points must share some points, so near-duplicates are certain
  // to occur. The order in which the arguments draw their random numbers is left to the compiler,
  // so the checks below rely on the order of the holes and not on exact positions.
  for (int i = 0; i < 600; ++i)
    Hole(grid(rng) * 32 + jitter(rng), grid(rng) * 32 + jitter(rng), {0, 0, -1}, hdmBlind, i % 3 == 0 ? 5 : 8,
         12);
  TTableHolesCoordDrawer t;
  t.SetAllHoles(All());
  const TDrilledHoles& s = t.SortedList();
  ASSERT_EQ(s.size(), Holes.size());
  for (size_t i = 1; i < s.size(); ++i) {
    const TDrilledHole& a = *s[i - 1];
    const TDrilledHole& b = *s[i];
    ASSERT_LE(a.Diameter(), b.Diameter() + 0.001);
    // Across a change of diameter x starts afresh, so there is nothing more to compare. Depth
    // needs no check, being 12 throughout.
    if (std::abs(a.Diameter() - b.Diameter()) > 0.001)
      continue;
    ASSERT_LE(a.Position().x, b.Position().x + 0.001) << i;
    if (std::abs(a.Position().x - b.Position().x) < 0.001) {
      ASSERT_LE(a.Position().y, b.Position().y + 0.001) << i;
    }
  }
}

TEST_F(PanelTablesTest, GroupedTablesGetAGroupRowPerSizeAndFitting)
{
  TFastener* other = TObject3D::CreateOwned<TFastener>(DS.Model());
  other->SetName("Эксцентрик");
  Hole(50, 10, {0, 0, -1}, hdmBlind, 8, 12);
  Hole(20, 10, {0, 0, -1}, hdmBlind, 8, 12, false, other);
  Hole(10, 10, {0, 0, -1}, hdmThrough, 8, 16);
  Hole(30, 10, {0, 0, -1}, hdmBlind, 8, 12);
  // A hole of no fitting is in no fitting's group but keeps its row.
  Holes.push_back(test_scenes::MakeDrilledHole(nullptr, nullptr, {.At = {70, 10, 0}, .D = 3, .Depth = 5}));

  Adv().TableHolesCoordGroup = true;
  TTableHolesCoordDrawer t;
  t.SetAllHoles(All());
  // The names are ready before PreDraw. The hole without a fitting adds no entry.
  EXPECT_EQ(t.FastenerNames(), (Strings{"Шкант 8x30", "Эксцентрик"}));
  t.PreDraw();
  ASSERT_EQ(t.SortedList().size(), 5u);
  // 8x12 of the dowel (x 30, 50), 8x12 of the other, the through 8 of the dowel, the
  // loose hole last.
  EXPECT_EQ(Column(t, 3), (Strings{"", "30", "50", "", "20", "", "10", "", "70"}));
  // Group rows take a table row but no number: element 1 is the first hole, and the fifth hole
  // sits in the ninth row.
  EXPECT_EQ(Column(t, 0)[1], "1");
  EXPECT_EQ(Column(t, 0)[8], "5");
  // The group's count, size and short fitting name, no face words.
  EXPECT_EQ(t.Cells(0, 1), "2отв ⌀8x12 Шка");
  // The count is written only for more than one hole, and the fitting's name is cut to three
  // letters. Without a fitting the text ends in the space before the missing name.
  EXPECT_EQ(t.Cells(0, 4), "⌀8x12 Экс");
  EXPECT_EQ(t.Cells(0, 8), "⌀3x5 ");
  // The group row is one merged cell across the table.
  TMergedCell* m = t.MergedCells().FindMergedCell(0, 1);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Col2, t.ColCount() - 1);

  // By kind alone: through holes first, then the blind ones by size and place.
  Adv().TableHolesCoordGroup = false;
  Adv().TableHolesCoordSortByType = true;
  // The holes are handed over again so that the list is built under the changed settings.
  t.SetAllHoles(All());
  t.PreDraw();
  // The through hole leads despite its diameter of 8. Then 3x5 precedes the 8x12 holes, which run
  // by x with no regard to their fitting.
  EXPECT_EQ(Column(t, 3), (Strings{"10", "70", "20", "30", "50"}));
  EXPECT_EQ(t.GetIndexByAddr(t.SortedList()[0]), 0);
}

TEST_F(PanelTablesTest, NoHolesNoCoordinateTable)
{
  Hole(10, 10, {0, 0, -1}, hdmBlind, 8, 12, true);
  TTableHolesCoordDrawer t;
  t.SetAllHoles(All());
  t.PreDraw();
  t.Draw();
  // With nothing to list even the header row is missing, and no empty block reaches the buffer.
  EXPECT_EQ(t.RowCount(), 0);
  EXPECT_EQ(t.DrBufer().Count(), 0);

  // The paired drawer behaves differently: it still adds its outer block, with nothing inside.
  TTableHolesCoordTwoDrawer two;
  two.Draw({}, {});
  ASSERT_EQ(two.DrBufer().Count(), 1);
  EXPECT_EQ(FirstBlock(two.DrBufer())->Inner()->Count(), 0);
}

TEST_F(PanelTablesTest, BaseSignMarksTheCornerOutsideTheTable)
{
  Hole(10, 10);
  Hole(20, 30);
  struct Case {
    TSizedBase Base;
    bool Right, Top;
  };
  const Case cases[] = {{SizedBit(sLeft) | SizedBit(sBottom), false, false},
                        {SizedBit(sRight) | SizedBit(sBottom), true, false},
                        {SizedBit(sRight) | SizedBit(sTop), true, true},
                        {SizedBit(sLeft) | SizedBit(sTop), false, true}};
  for (const Case& c : cases) {
    TTableHolesCoordDrawer t;
    t.SetAllHoles(All());
    t.Data.TopRight = {600, 400};
    t.Data.Base = c.Base;
    t.PreDraw();
    t.Draw();
    TBlock* block = FirstBlock(t.DrBufer());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Caption(), "Таблица координат отверстий");
    const double d = 3 / S(), w = t.Width(), h = t.Height();
    // The table hangs from its top left corner at the origin, so its bottom is at -h. The sign
    // stands off by d in both directions; for left and bottom that is (-d, -h - d).
    const Pnt centre{c.Right ? w + d : -d, c.Top ? d : -h - d};
    const std::vector<TOkr*> circles = Of<TOkr>(*block->Inner());
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_NEAR(circles[0]->TOk.pl1.xp, centre.xp, 1e-9);
    EXPECT_NEAR(circles[0]->TOk.pl1.yp, centre.yp, 1e-9);
    EXPECT_NEAR(circles[0]->TOk.RO, d / 2, 1e-9);
    // Two thick lines from the centre along the table.
    const double len = 2 * t.RowHeights(0) + d;
    int thick = 0;
    for (TLin* l : Of<TLin>(*block->Inner())) {
      // Line type 1 belongs to the sign alone here; the table's own lines are passed over.
      if (l->tipl != 1)
        continue;
      ++thick;
      EXPECT_NEAR(l->Tli.pl1.xp, centre.xp, 1e-9);
      EXPECT_NEAR(l->Tli.pl1.yp, centre.yp, 1e-9);
      const double dx = l->Tli.pl2.xp - centre.xp, dy = l->Tli.pl2.yp - centre.yp;
      EXPECT_NEAR(std::hypot(dx, dy), len, 1e-9);
      // One arm is horizontal and the other vertical, each running back along the table: from a
      // right-hand corner to the left, from a top corner downwards.
      if (std::abs(dx) > 1e-9)
        EXPECT_EQ(dx > 0, !c.Right);
      else
        EXPECT_EQ(dy > 0, !c.Top);
    }
    EXPECT_EQ(thick, 2);
  }
}

TEST_F(PanelTablesTest, BothFacesShareWidthsAndStackTenMillimetresApart)
{
  // The long number makes the first table's X column wider than the short values of the second
  // would need, so equal widths show that the two were matched.
  Hole(12345.5, 10);
  TTableHolesCoordTwoDrawer two;
  two.Item1().SetAllHoles(All());
  // Destroys the source holes. The first table goes on with its copies, and the next All() returns
  // only the holes of the other face.
  Holes.clear();
  Hole(1, 2, {0, 0, 1});
  Hole(3, 4, {0, 0, 1});
  two.Item2().SetAllHoles(All());
  TTableHolesCoordDrawerData data;
  data.Base = SizedBit(sLeft) | SizedBit(sBottom);
  two.Draw(data, data);

  for (int c = 0; c < two.Item1().ColCount(); ++c)
    EXPECT_DOUBLE_EQ(two.Item1().ColWidths(c), two.Item2().ColWidths(c));
  TBlock* block = FirstBlock(two.DrBufer());
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Caption(), "Таблицы координат отверстий");
  const std::vector<TBlock*> tables = Of<TBlock>(*block->Inner());
  ASSERT_EQ(tables.size(), 2u);
  Pnt a1, a2, b1, b2;
  // The two corners may come in either order, so the lower edge of the first table and the upper
  // edge of the second are found with min and max.
  tables[0]->Gabarit(a1, a2);
  tables[1]->Gabarit(b1, b2);
  // 10 mm on paper between the tables.
  EXPECT_NEAR(std::min(a1.yp, a2.yp) - std::max(b1.yp, b2.yp), 10 / S(), 1e-6);
}

// ---- the edge bands

TEST_F(PanelTablesTest, BandRowsShowTheirValuesAndNumbers)
{
  TFurnPanel* p = Panel();
  TFurnButt& a = Band(*p, 0, "K1");
  // A negative width is listed as "0".
  a.Width = -1;
  a.ClipPanel = true;
  // Counted from 0 in the model and from 1 in the table, so 4 is shown as 5.
  a.CutIndex = 4;
  TFurnButt& b = Band(*p, 1, "K2");
  b.Width = 22.5;
  b.ButtType = fbtSheet;
  b.Thickness = 0.4;
  TFurnButt& again = Band(*p, 2, "K1"); // the same band again: one row
  again.ClipPanel = true;
  again.CutIndex = 4;
  TOutInfoFormat& format = Adv().OutInfoFormatButts;
  format.ItemByColumn(bctWidth)->Visible = true;
  format.ItemByColumn(bctButtType)->Visible = true;
  const int columns = format.Count();

  TTableButtsListDrawer t;
  t.Draw(*p);
  // Drawing must leave the shared settings alone. The number column in front is the table's own
  // and is not part of the format.
  EXPECT_EQ(format.Count(), columns);
  EXPECT_EQ(Row(t, 0), (Strings{"№", "Наименование облиц.", "Обозн.", "Толщина", "Ширина", "Лента", "Подрез",
                                "Отрез"}));
  ASSERT_EQ(t.RowCount(), 3);
  EXPECT_EQ(Row(t, 1), (Strings{"1", "Кромка", "K1", "2", "0", "Да", "Да", "5"}));
  EXPECT_EQ(Row(t, 2), (Strings{"2", "Кромка", "K2", "0.4", "22.5", "Нет", "Нет", ""}));
  // The caption about the banding order appears only when ButtsShowNumber is on.
  EXPECT_TRUE(t.Caption.empty());
  TBlock* block = FirstBlock(t.DrBufer());
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Caption(), "Таблица используемых кромок");
  EXPECT_GT(Of<TLin>(*block->Inner()).size(), 4u);
}

TEST_F(PanelTablesTest, NumberedBandsOfOneTagShareARow)
{
  TFurnPanel* p = Panel();
  // Added out of element order on purpose, to show that rows follow the order of the panel's list
  // and not the element index.
  Band(*p, 3, "K3");
  Band(*p, 0, "K1", 7);
  Band(*p, 1, "K2");
  Band(*p, 2, "K1b", 7); // the other piece of the first band
  Adv().ButtsShowNumber = true;
  TTableButtsListDrawer t;
  t.Draw(*p);
  // Numbered in the panel's order: K3 0, the shared band 1, K2 2.
  EXPECT_EQ(Column(t, 0), (Strings{"1", "2", "3"}));
  // The row shared through cut 7 carries the sign of the piece met first, so K1b does not appear.
  EXPECT_EQ(Column(t, 2), (Strings{"K3", "K1", "K2"}));
  EXPECT_EQ(t.Caption, (Strings{"Порядок облицовывания кромок"}));

  // Drawn again, the table is made anew and the settings' columns stay as they were.
  const int columns = Adv().OutInfoFormatButts.Count();
  t.Draw(*p);
  EXPECT_EQ(Adv().OutInfoFormatButts.Count(), columns);
  // The header and three bands; a second Draw that appended to the first would give more.
  EXPECT_EQ(t.RowCount(), 4);
  EXPECT_EQ(t.ColCount(), Adv().OutInfoFormatButts.VisibleCount() + 1);
  EXPECT_EQ(t.DrBufer().Count(), 1);
  // The model's bands keep their order and carry no numbers.
  EXPECT_EQ(p->Butts().Butts(0)->Sign, "K3");
  EXPECT_EQ(p->Butts().Butts(0)->Tag, -1);
}

// ---- the facings

TEST_F(PanelTablesTest, FacingLayersRunFromOneFaceThroughTheCoreToTheOther)
{
  TFurnPanel* p = Panel();
  p->SetArtPos("5");
  // Appends a layer to the panel's list. The order of calls matters: on the front face the first
  // layer added lies next to the core and later ones lie further out.
  const auto facing = [&](const std::string& Material, double Thickness, TFurnPanelFaceType Side) {
    TFurnPlastic* f = p->Plastics().Add();
    f->Material = Material;
    f->Thickness = Thickness;
    f->Side = Side;
  };
  facing("Шпон\rS-1", 0.6, fpfFront);
  facing("Пластик\rP-2", 0.8, fpfFront);
  facing("Бумага\rB-3", 0.2, fpfBack);
  TTablePlasticsListDrawer t;
  t.Draw(p->Plastics(), *p);
  EXPECT_EQ(Row(t, 0), (Strings{"Поз.", "Материал", "Артикул", "Толщина"}));
  ASSERT_EQ(t.RowCount(), 5);
  // The letter follows the order of adding while the row follows the position in the stack. The
  // second front layer is outermost, so "5б" stands above "5а", and the back layer goes on with
  // "5в".
  EXPECT_EQ(Row(t, 1), (Strings{"5б", "Пластик", "P-2", "0.8"}));
  EXPECT_EQ(Row(t, 2), (Strings{"5а", "Шпон", "S-1", "0.6"}));
  // Element 2 is table row 3, the core itself: the panel's position without a letter, and its
  // thickness of 16.
  EXPECT_EQ(Column(t, 0)[2], "5");
  EXPECT_EQ(Column(t, 3)[2], "16");
  EXPECT_EQ(Row(t, 4), (Strings{"5в", "Бумага", "B-3", "0.2"}));
  TBlock* block = FirstBlock(t.DrBufer());
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Caption(), "Таблица облицовки пласти");
}

TEST_F(PanelTablesTest, OutsideTheUsersDrawingsHiddenBandsAreListedToo)
{
  TFurnPanel* p = Panel();
  Band(*p, 0, "K1");
  // Unchecked bands are left out in the user's drawings, so the first table lists K1 alone.
  Band(*p, 1, "K2").Checked = false;
  TTableButtsListDrawer t;
  t.Draw(*p);
  EXPECT_EQ(Column(t, 2), (Strings{"K1"}));
  {
    TDrawingModeGuard preview(CreateDrawingsParams(), TDrawingMode::dmPreview);
    Adv().ButtsShowNumber = false;
    TTableButtsListDrawer all;
    all.Draw(*p);
    EXPECT_EQ(Column(all, 2), (Strings{"K1", "K2"}));
  }
}
