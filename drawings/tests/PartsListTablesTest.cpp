// Parts-list tables filled from entries: band footnotes and their codes, multi-line
// cells, counts per product, assembly columns, hidden empty columns and the drawing of
// a table with its caption, header and footer, on a windowless workbench.
#include "drawings/partslists/PartsListTables.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draftcmds/engine/Workbench.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/partslists/PartsListObjects.h"
#include "drawings/partslists/PartsListSheets.h"
#include "services/DialogAnswerer.h"
#include "services/NumberText.h"
#include "settings/tests/AnsweringFileDialogs.h"
#include "settings/MainForm.h"
#include "settings/MvrParams.h"

#include "DrawingSettingsFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// Base of the table tests and, further down, of the sheet tests. It installs one parameter object
// as the program's global settings and one workbench whose editor context the drawing code uses,
// and offers small builders for list entries and formats.
class SpecifTablesTest : public DrawingSettingsTest {
protected:
  // The global parameters go in first, before the workbench is made. Scale 1 and the text height
  // 3.5 are fixed here so that sizes do not depend on the loaded settings.
  void SetUp() override
  {
    DrawingSettingsTest::SetUp();
    Params = std::make_unique<TMvrParams>("", false);
    SetMvrParams(Params.get());
    FStore.Get(FilePath("CreateDrawings.xml"));
    W = MakeDraftWorkbench();
    Scope = std::make_unique<TEditorScope>(W->Editor().Context);
    Ctx().Drafting.MstbTek = 1;
    Ctx().ParRaz80.htxtrn = 3.5;
    Ctx().NotDraw = true;
  }
  // Goes backwards through SetUp: the scope refers to the context inside the workbench, so it must
  // end before the workbench does. The global parameter pointer is cleared while Params still
  // lives, so nothing is left pointing at a destroyed object.
  void TearDown() override
  {
    Scope.reset();
    W.reset();
    SetMvrParams(nullptr);
    DrawingSettingsTest::TearDown();
  }
  TEditorContext& Ctx() { return W->Editor().Context; }

  // Appends a band to one edge of a panel and returns a pointer that the list owns. The sign is
  // derived from the material ("Кромка" gives "S-Кромка"), which lets a test tell a cell showing
  // the sign from one showing the material. OnSide false stands for a band that the code text can
  // only mark with "*".
  static TSpecifButt* Band(TSpecifButtList& L, const std::string& Material, double Thickness, bool OnSide,
                           bool Checked = true)
  {
    auto b = std::make_unique<TSpecifButt>();
    b->Material = Material;
    b->Sign = "S-" + Material;
    b->Thickness = Thickness;
    b->OnSide = OnSide;
    b->Checked = Checked;
    // Adding a band also marks the edge's list as filled, so a caller needs no separate step for
    // it.
    L.ListFillType = lftYes;
    return L.Add(std::move(b));
  }
  static TSpecifPanel* AddPanel(TSpecifObjList& List, const std::string& Pos)
  {
    auto p = std::make_unique<TSpecifPanel>();
    p->Position = Pos;
    p->Name = "Side " + Pos;
    // A carriage return splits a material into name and article; the article columns show only the
    // part after it.
    p->Material = "ЛДСП\rA-16";
    p->Thickness = 16;
    p->GabRaspilWidth = 600;
    p->GabRaspilHeight = 400;
    p->Count = 1;
    return static_cast<TSpecifPanel*>(List.Add(std::move(p)));
  }
  // A part format of the given kinds, in this order.
  static TOutInfoFormatPanel Format(std::initializer_list<TOutInfoColumnType> Kinds)
  {
    TOutInfoFormatPanel f;
    f.Clear();
    for (TOutInfoColumnType k : Kinds) {
      TOutInfoFormatItem& i = f.AddNew();
      i.Column = k;
      // The caption carries the numeric value of the column kind, so an expected "c11" shows that
      // octPosition landed in that column. Renumbering the enum changes these expected texts.
      i.CaptionOrig = "c" + std::to_string(int(k));
      // These two kinds spread over two table columns and need a second header row for their
      // subcaptions. One such item therefore moves the first data row from 1 to 2.
      if (k == octZagotovka || k == octCountInProduc)
        i.ColCount = 2, i.RowCount = 2;
    }
    return f;
  }
  // Reads a whole column from row 0, so expected lists begin with the header rows.
  static std::vector<std::string> Column(const TSpecificTable& T, int C)
  {
    std::vector<std::string> out;
    for (int r = 0; r < T.RowCount(); ++r)
      out.push_back(T.Cells(C, r));
    return out;
  }

  std::unique_ptr<TMvrParams> Params;
  std::unique_ptr<TDraftWorkbench> W;
  std::unique_ptr<TEditorScope> Scope;
};

} // namespace

// Two separate reasons for an empty footer: a list with no panels although the code column is
// there, and a banded panel although the format has no code column.
TEST_F(SpecifTablesTest, NoPanelsNoFooterAndNoCodeColumnNoFooter)
{
  TSpecifObjList list;
  auto a = std::make_unique<TSpecifAssembly>();
  a->Position = "1";
  list.Add(std::move(a));
  TSpecificTable t;
  // Text planted beforehand proves that a fill clears the old footer instead of merely adding
  // nothing to it.
  t.Footer = {"stale"};
  auto f = Format({octPosition, octOblicovkaLLWW});
  TTableSpecifExport::FillTable(t, list, ffTXT, f, false);
  EXPECT_TRUE(t.Footer.empty());
  EXPECT_EQ(Column(t, 0), (std::vector<std::string>{"c11", "1"}));

  TSpecifPanel* p = AddPanel(list, "2");
  Band(p->ButtsTop, "Кромка", 2, true);
  auto noCode = Format({octPosition, octOblicovkaL1});
  TTableSpecifExport::FillTable(t, list, ffTXT, noCode, false);
  EXPECT_TRUE(t.Footer.empty());
  // The empty string in the middle is the row of the assembly, which has no bands.
  EXPECT_EQ(Column(t, 1), (std::vector<std::string>{"c24", "", "S-Кромка"}));
}

// Footnotes are ordered by material first and by thickness second: "Другая" at 1 mm comes before
// "Кромка" at 0.4 mm. Equal material and thickness share one footnote, so top and bottom give a
// single line, and the "*" line closes the list without a number.
TEST_F(SpecifTablesTest, FootnotesSortedNumberedSeeDrawingLast)
{
  TSpecifObjList list;
  TSpecifPanel* p = AddPanel(list, "1");
  Band(p->ButtsTop, "Кромка", 2, true);
  Band(p->ButtsBottom, "Кромка", 2, true);
  Band(p->ButtsLeft, "Кромка", 0.4, true);
  // OnSide is false here, so this band gets no numbered footnote of its own and leads to the "*"
  // line instead.
  Band(p->ButtsRight, "Кромка", 1, false);
  // Unchecked bands count only outside the sheet format.
  TSpecifPanel* q = AddPanel(list, "2");
  Band(q->ButtsTop, "Другая", 1, true, false);
  TSpecificTable t;
  auto f = Format({octPosition, octOblicovkaLLWW});
  TTableSpecifExport::FillTable(t, list, ffTXT, f, false);
  EXPECT_EQ(t.Footer, (std::vector<std::string>{"1 - Другая(1мм)", "2 - Кромка(0.4мм)", "3 - Кромка(2мм)",
                                                "*  - (смотри чертеж)"}));
  // Without the unchecked band the list closes up: "Кромка" at 0.4 mm goes from number 2 to 1, and
  // at 2 mm from 3 to 2.
  TTableSpecifExport::FillTable(t, list, ffLDW, f, false);
  EXPECT_EQ(t.Footer,
            (std::vector<std::string>{"1 - Кромка(0.4мм)", "2 - Кромка(2мм)", "*  - (смотри чертеж)"}));
  {
    // The thickness is written with the user's decimal separator.
    TFormatSettings comma;
    comma.DecimalSeparator = ',';
    // The setter returns the previous settings. They are put back before the expectation, so later
    // fills again write a point.
    const TFormatSettings old = SetFormatSettings(comma);
    TTableSpecifExport::FillTable(t, list, ffLDW, f, false);
    SetFormatSettings(old);
    EXPECT_EQ(t.Footer,
              (std::vector<std::string>{"1 - Кромка(0,4мм)", "2 - Кромка(2мм)", "*  - (смотри чертеж)"}));
  }
  // The code: top and bottom footnote 2, left 1, right on the drawing.
  EXPECT_EQ(t.Cells(1, 1), "L$2$L$2$W$1$W$*$");
  // The table must be filled again as text, because the numbers belong to the latest fill. With
  // "Другая" back as 1, the same edges now read 3, 3 and 2, and this format writes them without
  // the "$" marks.
  TTableSpecifExport::FillTable(t, list, ffTXT, f, false);
  EXPECT_EQ(t.Cells(1, 1), "L3L3W2W*");
  // The index is the zero-based place in the footer: of the four lines the "*" line is the last,
  // at 3. It must not be confused with the printed number 3, which stands at index 2.
  EXPECT_EQ(p->ButtsRight.Items(0)->MaterialIndex, 3);
}

// Here the materials differ and the thickness is equal. "C" is not on the side, so it takes no
// number and the footer has three lines: "A", "B" and the "*" line.
TEST_F(SpecifTablesTest, CodeTextOfTheTxtExample)
{
  TSpecifObjList list;
  TSpecifPanel* p = AddPanel(list, "1");
  Band(p->ButtsTop, "A", 2, true);
  Band(p->ButtsBottom, "A", 2, true);
  Band(p->ButtsLeft, "B", 2, true);
  Band(p->ButtsRight, "C", 2, false);
  TSpecificTable t;
  auto f = Format({octPosition, octOblicovkaLLWW});
  TTableSpecifExport::FillTable(t, list, ffTXT, f, false);
  EXPECT_EQ(t.Cells(1, 1), "L1L1W2W*");
  EXPECT_EQ(t.Footer.size(), 3u);
}

// In the text format each further band of an edge opens a continuation row whose other cells stay
// empty, and the running number counts entries, not rows: the second panel is 2 although it stands
// in row 3. The DBF format keeps one row per entry and joins the articles with ";".
TEST_F(SpecifTablesTest, TwoTopBandsTwoRowsOrOneJoinedCell)
{
  TSpecifObjList list;
  TSpecifPanel* p = AddPanel(list, "1");
  Band(p->ButtsTop, "Кромка\rK-1", 2, true);
  Band(p->ButtsTop, "Кромка\rK-2", 1, true);
  AddPanel(list, "2");
  auto f = Format({ctNumber, octPosition, octOblicovkeL1Art});
  TSpecificTable t;
  TTableSpecifExport::FillTable(t, list, ffTXT, f, false);
  ASSERT_EQ(t.RowCount(), 4);
  EXPECT_EQ(Column(t, 0), (std::vector<std::string>{"c0", "1", "", "2"}));
  EXPECT_EQ(Column(t, 1), (std::vector<std::string>{"c11", "1", "", "2"}));
  EXPECT_EQ(Column(t, 2), (std::vector<std::string>{"c23", "K-1", "K-2", ""}));
  TTableSpecifExport::FillTable(t, list, ffDBF, f, false);
  ASSERT_EQ(t.RowCount(), 3);
  EXPECT_EQ(Column(t, 2), (std::vector<std::string>{"c23", "K-1;K-2", ""}));
}

// Row 0 holds the captions, row 1 the subcaptions and row 2 the panel. The five columns are one
// for the position and two each for the count and the blank size.
TEST_F(SpecifTablesTest, CountPerProductAndSizes)
{
  TSpecifObjList list;
  TSpecifPanel* p = AddPanel(list, "1");
  p->Count = 5;
  auto f = Format({octPosition, octCountInProduc, octZagotovka});
  TSpecificTable t;
  // A delivery list has no order quantity: one product.
  CreateDrawingsParams().CountInZakaz = 0;
  TTableSpecifExport::FillTable(t, list, ffTXT, f, false);
  ASSERT_EQ(t.ColCount(), 5);
  EXPECT_EQ(t.Cells(1, 1), "В изделии");
  EXPECT_EQ(t.Cells(3, 1), "Длина[L]");
  EXPECT_EQ(t.Cells(1, 2) + "/" + t.Cells(2, 2), "5/5");
  EXPECT_EQ(t.Cells(3, 2) + "x" + t.Cells(4, 2), "600x400");
  // 5 / 2 rounds half to even.
  CreateDrawingsParams().CountInZakaz = 2;
  TTableSpecifExport::FillTable(t, list, ffTXT, f, false);
  EXPECT_EQ(t.Cells(1, 2), "2");
  // 7 / 2 = 3.5 gives 4, which rules out plain truncation, while 2.5 giving 2 above rules out
  // rounding halves up.
  p->Count = 7;
  TTableSpecifExport::FillTable(t, list, ffTXT, f, false);
  EXPECT_EQ(t.Cells(1, 2), "4");
}

// All four items ask to be hidden when empty, and two of them are empty: octPaz in first place
// stays, octPlasticTop goes. After the removal table columns and format items no longer share
// indices: column 2 shows item 3.
TEST_F(SpecifTablesTest, HiddenEmptyColumnRemovedNeverTheFirst)
{
  TSpecifObjList list;
  AddPanel(list, "1");
  auto f = Format({octPaz, octPosition, octPlasticTop, octName});
  for (int i = 0; i < f.Count(); ++i)
    f.Item(i)->isHideEmpty = true;
  TSpecificTable t;
  TTableSpecifExport::FillTable(t, list, ffTXT, f, false);
  ASSERT_EQ(t.ColCount(), 3);
  EXPECT_EQ(Column(t, 0), (std::vector<std::string>{"c22", ""}));
  EXPECT_EQ(Column(t, 1), (std::vector<std::string>{"c11", "1"}));
  EXPECT_EQ(Column(t, 2), (std::vector<std::string>{"c12", "Side 1"}));
  // The fill writes its finding back into the caller's format, so the flags are read from f and
  // still use the item indices from before the removal.
  EXPECT_TRUE(f.Item(2)->isEmpty);
  EXPECT_FALSE(f.Item(1)->isEmpty);
  EXPECT_FALSE(f.Item(0)->isEmpty); // never examined
}

// Ranges are given as first column, first row, last column, last row. With column 2 of five
// deleted, 0 to 1 keeps its bounds, the range in column 2 alone disappears, and 3 to 4 becomes 2
// to 3, along with the text of the cells.
TEST_F(SpecifTablesTest, DeletedColumnMovesMergedRanges)
{
  TSpecificTable t(5, 2);
  t.MergeCells(0, 0, 1, 0, 0); // across the deleted column: stays
  t.MergeCells(2, 0, 2, 1, 0); // ends at it: dropped
  t.MergeCells(3, 0, 4, 0, 0); // right of it: moves
  t.SetCells(3, 1, "x");
  TTableSpecifExport::DeleteColumn(t, 2);
  ASSERT_EQ(t.ColCount(), 4);
  EXPECT_EQ(t.Cells(2, 1), "x");
  ASSERT_EQ(t.MergedCells().Count(), 2);
  EXPECT_EQ(t.MergedCells().Items(0).Col2, 1);
  EXPECT_EQ(t.MergedCells().Items(1).Col1, 2);
  EXPECT_EQ(t.MergedCells().Items(1).Col2, 3);
}

// The count per product takes two columns in project mode and one otherwise, so every later column
// must be placed after the width actually used, not after its item index. The article stands in
// column 3 in the first fill and in column 2 in the second.
TEST_F(SpecifTablesTest, AssemblyCellsFollowTheColumnsBefore)
{
  TSpecifObjList list;
  auto a = std::make_unique<TSpecifAssembly>();
  a->Position = "7";
  a->Name = "Ящик\rY-1";
  a->Count = 3;
  list.Add(std::move(a));
  TOutInfoFormatAssembly f;
  f.Clear();
  for (TOutInfoColumnType k : {actPosition, actCountInProduc, actArticul, actCount}) {
    TOutInfoFormatItem& i = f.AddNew();
    i.Column = k;
    i.CaptionOrig = "a" + std::to_string(int(k));
    if (k == actCountInProduc)
      i.ColCount = 2;
  }
  CreateDrawingsParams().CountInZakaz = 3;
  TSpecificTable t;
  {
    // The guard sets the mode for this block only; the fill after the block depends on the earlier
    // mode being back.
    TDrawingModeGuard project(CreateDrawingsParams(), TDrawingMode::dmSpecifProject);
    TTableSpecifExport::FillTableAssembly(t, list, f);
  }
  ASSERT_EQ(t.ColCount(), 5);
  ASSERT_EQ(t.RowCount(), 3);
  // The assembly counts 3 and the order quantity is 3, so one product holds 3 / 3 = 1 and the
  // total stays 3.
  EXPECT_EQ(Column(t, 1), (std::vector<std::string>{"a10", "В изделии", "1"}));
  EXPECT_EQ(Column(t, 2), (std::vector<std::string>{"", "Всего", "3"}));
  EXPECT_EQ(Column(t, 3), (std::vector<std::string>{"a8", "", "Y-1"}));
  EXPECT_EQ(Column(t, 4), (std::vector<std::string>{"a9", "", "3"}));

  TTableSpecifExport::FillTableAssembly(t, list, f);
  // The same table object is refilled, so it must also shrink: from five columns to four, and from
  // two header rows to one.
  ASSERT_EQ(t.ColCount(), 4);
  EXPECT_EQ(Column(t, 1), (std::vector<std::string>{"a10", "1"}));
  EXPECT_EQ(Column(t, 2), (std::vector<std::string>{"a8", "Y-1"}));
}

// The panel in the list yields no row: the two rows are the header and the strip.
TEST_F(SpecifTablesTest, BandTableListsStrips)
{
  TSpecifObjList list;
  AddPanel(list, "1");
  auto k = std::make_unique<TSpecifKromka>();
  k->Position = "1(1)";
  k->Name = "K";
  k->Material = "Кромка\rK-2";
  k->Thickness = 2;
  k->GabRaspilWidth = 1234.56;
  k->GabRaspilHeight = 16;
  list.Add(std::move(k));
  TSpecificTable t;
  TTableSpecifExport::FillTableButts(t, list);
  ASSERT_EQ(t.RowCount(), 2);
  // The whole row is searched, so the test does not tie the strip's values to particular columns.
  // The width 1234.56 must appear rounded to one decimal.
  std::vector<std::string> row;
  for (int c = 0; c < t.ColCount(); ++c)
    row.push_back(t.Cells(c, 1));
  EXPECT_NE(std::find(row.begin(), row.end(), "1(1)"), row.end());
  EXPECT_NE(std::find(row.begin(), row.end(), "1234.6"), row.end());
}

// The test relies on the order in which texts enter the buffer: the caption is the fourth and the
// footer the fifth. Empty cells add no text, otherwise the count of five would not hold.
TEST_F(SpecifTablesTest, DrawnWithCaptionHeaderAndFooter)
{
  TSpecificTable t(2, 2);
  t.SetCells(0, 0, "A");
  t.SetCells(1, 1, "B");
  t.AddHeaderLine("Заказ", "42");
  t.AddCaptionLine("Спецификация на очень длинное изделие с длинным названием");
  t.AddFooterLine("1 - Кромка(2мм)");
  EXPECT_EQ(t.HeaderName(0), "Заказ");
  EXPECT_EQ(t.HeaderValue(0), "42");
  t.Draw();
  TBoundRect2P grid{{0, -14}, {14, 0}};
  std::vector<TText*> texts;
  for (int i = 0; i < t.DrBufer().Count(); ++i)
    if (auto* x = dynamic_cast<TText*>(t.DrBufer().Items(i)))
      texts.push_back(x);
  ASSERT_EQ(texts.size(), 5u);
  const auto& caption = texts[3]->Tte;
  // The caption is squeezed into the table's width and centred over it.
  EXPECT_LT(caption.sug, 1.0);
  const auto& footer = texts[4]->Tte;
  // The y axis points up, so a smaller value means that the footer stands below the table's first
  // text.
  EXPECT_LT(footer.tp.yp, texts[0]->Tte.tp.yp);
  // In a block when asked.
  TSpecificTable b(1, 1);
  b.TablesInBlocks = true;
  b.Draw();
  // The buffer then holds the block as its only element, with the table's lines and texts inside
  // it.
  ASSERT_EQ(b.DrBufer().Count(), 1);
  EXPECT_NE(dynamic_cast<TBlock*>(b.DrBufer().Items(0)), nullptr);
  (void)grid;
}

// ---- sheets

namespace {

// Records what the host is asked to print and whether the file is there meanwhile.
class TPrintingHost : public TQuietMainForm {
public:
  // Only the name is kept and success is reported, so a test looks at the file on disk itself
  // after Print has returned.
  bool PrintSheetFile(const std::string& FileName) override
  {
    Printed.push_back(FileName);
    return true;
  }
  std::vector<std::string> Printed;
};

using TCancellingFileDialogs = TInstalledFileDialogs;

} // namespace

class SpecifSheetsTest : public SpecifTablesTest {
protected:
  // Puts a table of the given size on the sheet. The single "x" must match the one in TableHeight
  // and TableWidth, since those measure a table of the same content for comparison.
  std::shared_ptr<ISpecificTable> AddTable(ISpecificSheet& S, int Cols, int Rows)
  {
    std::shared_ptr<ISpecificTable> t = S.NewTable();
    t->SetColCount(Cols);
    t->SetRowCount(Rows);
    t->SetCells(0, 0, "x");
    return t;
  }
  // Measures what the sheet has drawn into its current buffer, so DrawAction has to run first.
  static TBoundRect2P Extents(TSpecificSheet& S)
  {
    Pnt p1{}, p2{};
    S.OblOkn().TekBufer()->Gabarit(p1, p2);
    return {{p1.xp, p1.yp}, {p2.xp, p2.yp}};
  }
  // The heights of the tables as drawn alone.
  double TableHeight(int Cols, int Rows)
  {
    TSpecificTable t(Cols, Rows);
    t.SetCells(0, 0, "x");
    t.Draw();
    return t.Gabarits().Height();
  }
  double TableWidth(int Cols, int Rows)
  {
    TSpecificTable t(Cols, Rows);
    t.SetCells(0, 0, "x");
    t.Draw();
    return t.Gabarits().Width();
  }
};

// Stacked tables add their heights plus the gap of 20 and take the larger width; side by side the
// widths add up instead. In both layouts the lower left corner of the whole drawing is at the
// origin.
TEST_F(SpecifSheetsTest, TablesTwentyApartFromTheOrigin)
{
  TSheetList list(nullptr, Ctx(), W->Editor().Model);
  std::shared_ptr<ISpecificSheet> s = list.NewSheet("Спецификация");
  ASSERT_EQ(list.Count(), 1);
  TSpecificSheet& sheet = list.GetItem(0);
  EXPECT_EQ(sheet.Caption, "Спецификация");
  EXPECT_EQ(s->GetTablesOffset(), 20);
  AddTable(*s, 2, 3);
  AddTable(*s, 4, 2);
  EXPECT_EQ(s->CountTables(), 2);
  sheet.DrawAction();
  const TBoundRect2P v = Extents(sheet);
  EXPECT_NEAR(v.BottomLeft.x, 0, 1e-9);
  EXPECT_NEAR(v.BottomLeft.y, 0, 1e-9);
  EXPECT_NEAR(v.Height(), TableHeight(2, 3) + 20 + TableHeight(4, 2), 1e-6);
  EXPECT_NEAR(v.Width(), std::max(TableWidth(2, 3), TableWidth(4, 2)), 1e-6);

  s->SetHorizOrientation(true);
  // Changing the orientation is followed by a new DrawAction, because the extents are taken from
  // the drawn elements.
  sheet.DrawAction();
  const TBoundRect2P h = Extents(sheet);
  EXPECT_NEAR(h.BottomLeft.x, 0, 1e-9);
  EXPECT_NEAR(h.BottomLeft.y, 0, 1e-9);
  EXPECT_NEAR(h.Width(), TableWidth(2, 3) + 20 + TableWidth(4, 2), 1e-6);

  s->DeleteTable(0);
  EXPECT_EQ(s->CountTables(), 1);
  // One table and one sheet remain, so indices 3 and 1 are past the end and must raise instead of
  // being ignored.
  EXPECT_THROW(s->DeleteTable(3), std::out_of_range);
  EXPECT_THROW(list.GetItem(1), std::out_of_range);
}

// The block setting passes down when a sheet and its tables are created, and a later change on the
// sheet reaches tables that already exist.
TEST_F(SpecifSheetsTest, SheetSettingsReachItsTables)
{
  TSheetList list(nullptr, Ctx(), W->Editor().Model);
  list.SetTablesInBlocks(true);
  std::shared_ptr<ISpecificSheet> s = list.NewSheet("A");
  std::shared_ptr<ISpecificTable> t = AddTable(*s, 1, 1);
  EXPECT_TRUE(t->GetTablesInBlocks());
  s->SetTablesInBlocks(false);
  EXPECT_FALSE(t->GetTablesInBlocks());
  TOutInfoFormatPanel f;
  list.GetItem(0).SetColumnAdapter(&f);
  EXPECT_EQ(list.GetItem(0).GetItem(0).ColumnAdapter, &f);
  // The adapter is a plain pointer to a local format that is destroyed before the sheet list, so
  // it is taken away again here.
  list.GetItem(0).SetColumnAdapter(nullptr);
  // An empty sheet makes no library file.
  TSpecificSheet empty(nullptr, Ctx(), W->Editor().Model);
  empty.DrawAction();
  EXPECT_TRUE(empty.IsEmpty());
}

// The temporary folder is read when the parameters are constructed. TMPDIR therefore points to the
// test folder only around that construction, and Print later takes the folder from the installed
// parameters.
TEST_F(SpecifSheetsTest, PrintHandsOneTemporaryFileThatOutlivesTheCall)
{
  const std::string tmp = FilePath("tmp");
  std::filesystem::create_directories(tmp);
  const char* old = std::getenv("TMPDIR");
  // The value is copied before setenv, which may invalidate the pointer from getenv. The pointer
  // itself still tells an unset variable from an empty one, so the right state can be restored.
  const std::string saved = old ? old : "";
  setenv("TMPDIR", tmp.c_str(), 1);
  auto params = std::make_unique<TMvrParams>("", false);
  if (old)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
  SetMvrParams(params.get());
  auto host = std::make_shared<TPrintingHost>();
  std::shared_ptr<IMainForm> previous = SetMainFormInterface(host);

  TSpecificSheet sheet(nullptr, Ctx(), W->Editor().Model);
  AddTable(sheet, 2, 2);
  sheet.Print();
  // The globals are put back before the first ASSERT, which leaves the test on failure. Otherwise
  // the parameter pointer would outlive the local object behind it.
  SetMainFormInterface(previous);
  SetMvrParams(Params.get());
  ASSERT_EQ(host->Printed.size(), 1u);
  const std::filesystem::path file = host->Printed[0];
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(file.parent_path(), std::filesystem::path(tmp));
  // rfind with start 0 can match only at the beginning, so a result of 0 means the name starts
  // with this prefix.
  EXPECT_EQ(file.filename().string().rfind("SpecificSheet", 0), 0u);
  EXPECT_GT(std::filesystem::file_size(file), 0u);
}

// A TMPDIR naming a folder that does not exist leaves the temporary path empty. Print then shows
// one message and opens one save dialog; a cancelled dialog ends it without a call to the host.
TEST_F(SpecifSheetsTest, PrintWithoutTemporaryFolderOffersASaveAndPrintsNothingWhenCancelled)
{
  const char* old = std::getenv("TMPDIR");
  const std::string saved = old ? old : "";
  setenv("TMPDIR", FilePath("missing").c_str(), 1);
  auto params = std::make_unique<TMvrParams>("", false);
  if (old)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
  ASSERT_EQ(params->Paths().WinTempDir(), "");
  SetMvrParams(params.get());
  auto host = std::make_shared<TPrintingHost>();
  std::shared_ptr<IMainForm> previous = SetMainFormInterface(host);
  TDialogAnswerer answers;
  TCancellingFileDialogs files;

  TSpecificSheet sheet(nullptr, Ctx(), W->Editor().Model);
  AddTable(sheet, 2, 2);
  sheet.Print();
  ASSERT_EQ(answers.Messages.size(), 1u);
  EXPECT_NE(answers.Messages[0].Text.find("Временная папка не найдена."), std::string::npos);
  EXPECT_NE(answers.Messages[0].Text.find("Сохраните файл в другую папку"), std::string::npos);
  ASSERT_EQ(files.Runs.size(), 1u);
  EXPECT_TRUE(host->Printed.empty());

  // A chosen name is saved and printed.
  files.Answer = FilePath("chosen.ldw");
  // With a name to answer, the same sheet prints on the second attempt, and the host gets the
  // chosen file itself instead of a temporary one.
  sheet.Print();
  ASSERT_EQ(host->Printed.size(), 1u);
  EXPECT_EQ(host->Printed[0], FilePath("chosen.ldw"));
  EXPECT_TRUE(std::filesystem::exists(FilePath("chosen.ldw")));
  SetMainFormInterface(previous);
  SetMvrParams(Params.get());
}

// The window maker receives the sheet after it has been built: the "1" in the recorded text says
// that its buffer already holds elements. A sheet without tables does not reach the window maker.
TEST_F(SpecifSheetsTest, DrawSheetShowsTheBuiltSheetUnderItsCaption)
{
  TSheetList list(nullptr, Ctx(), W->Editor().Model);
  std::vector<std::string> shown;
  list.WindowMaker = [&](TSpecificSheet& S, const std::string& Name) {
    shown.push_back(Name + ":" + std::to_string(S.OblOkn().TekBufer()->Count() > 0));
  };
  std::shared_ptr<ISpecificSheet> s = list.NewSheet("Операции");
  s->DrawSheet();
  EXPECT_TRUE(shown.empty()); // nothing drawn, no window
  AddTable(*s, 2, 2);
  s->DrawSheet();
  EXPECT_EQ(shown, (std::vector<std::string>{"Операции:1"}));
}
