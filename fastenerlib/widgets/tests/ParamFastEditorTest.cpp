// The parametric group editor on every kind: a group shown, edited, checked by the
// kind's own validity and saved with the library; rows added, deleted, sorted; keys,
// hints and the L-corner's nested hole groups.
#include "fastenerlib/widgets/ParamFastEditor.h"
#include "fastenerlib/widgets/ParamStringGrid.h"
#include "fastenerlib/widgets/tests/QtApp.h"

#include "fastenerlib/tests/TestFolder.h"
#include "furniture/InstallationScheme.h"
#include "furniture/ParamFastGroup.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/ParamFastenerLibrary.h"
#include "services/DialogAnswerer.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ParamFastEditorTest : public ::testing::Test {
protected:
  // Qt widgets can't be built without an application object, so this runs before the test body
  // makes an editor.
  void SetUp() override { EnsureQtApplication(); }
  // Collects the messages an editor shows, so a refusal can be checked by count and text. It is
  // new for each test and starts empty.
  TDialogAnswerer Dialogs;
};

// A fastener of the kind whose every size column holds a different value.
std::unique_ptr<TParamFastener> FilledFastener(const TFastKindEditorInfo& Kind, double Base)
{
  std::unique_ptr<TParamFastener> f = FurnitureFastenerFactory().CreateNew(Kind.Type);
  double v = Base;
  // Sizes run up by one from Base: with 10 the bound columns get 10, 11, 12 and so on. Two columns
  // swapped on the way through the editor would therefore show. Columns with an empty Field are
  // not bound to a size and are passed over.
  for (const TFastParamColumn& c : Kind.Columns)
    if (!c.Field.empty())
      SetFloatProperty(*f, c.Field, v++);
  // An L-corner carries its content in hole groups, not in size columns. One hole goes on the
  // first plane and none on the second, which the L-corner test further down relies on.
  if (auto* corner = dynamic_cast<TLCornerFastener*>(f.get())) {
    auto* hole = dynamic_cast<THoleFastener*>(corner->Plane1Holes()->AddNew());
    hole->d = 5;
    hole->h = 12;
  }
  // Base is cut to a whole number for the name, so 10 gives "Крепеж 10" followed by \r and the
  // article.
  f->SetName("Крепеж " + std::to_string(static_cast<int>(Base)) + "\rART");
  return f;
}

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base next to the one from the fixture.
class EveryKind : public ParamFastEditorTest, public ::testing::WithParamInterface<TParamFastType> {};

} // namespace

TEST_P(EveryKind, GroupIsShownEditedCheckedAndSaved)
{
  // The pointer is dereferenced at once, so each kind in the Values list below must have an editor
  // entry.
  const TFastKindEditorInfo& kind = *FastKindEditorInfo(GetParam());
  TParamFastGroup group(kind.Type, FurnitureFastenerFactory());
  group.SetName("Группа");
  group.Add(FilledFastener(kind, 10));
  group.Add(FilledFastener(kind, 30));

  std::unique_ptr<TFormParamFastEditor> form = TFormParamFastEditor::Create(kind, {});
  TFormParamFastEditor& editor = *form;
  editor.LoadGroup(group);
  TParamStringGrid* grid = editor.Grid();
  ASSERT_EQ(grid->rowCount(), 3);
  // The grid has three columns more than the kind declares, the row number in column 0 among them.
  ASSERT_EQ(grid->columnCount(), static_cast<int>(kind.Columns.size()) + 3);
  EXPECT_EQ(grid->Cell(0, 2), "2");
  EXPECT_EQ(grid->Cell(editor.NameColumn(), 1), "Крепеж 10\rART");
  EXPECT_FALSE(editor.Picture()->pixmap().isNull()) << kind.Picture;

  // The first size column takes a new value; the other sizes stay as they were.
  int firstField = -1;
  // Columns() is indexed by grid column, so the search starts past the row number. For a kind
  // without a bound size firstField stays -1, and the edit below is skipped.
  for (int c = 1; c < editor.NameColumn() && firstField < 0; ++c)
    if (!editor.Columns()[static_cast<size_t>(c)].Field.empty())
      firstField = c;
  if (firstField > 0) {
    // The first bound column holds Base itself, here 10.
    EXPECT_EQ(grid->Cell(firstField, 1), "10");
    // Typed with a decimal comma; it must come back as 25.5.
    grid->SetCell(firstField, 1, "25,5");
  }
  // Validate reads the grid rows back into Group(), so it has to succeed before the group is
  // compared or saved.
  ASSERT_TRUE(editor.Validate());
  ASSERT_EQ(editor.Group().Count(), 2);
  // Rows read back are the group's: their path is its name.
  std::unique_ptr<TParamFastener> expected = FilledFastener(kind, 10);
  // The path is part of what has to match, and a fastener made by the helper has not been given
  // the group's name as its path.
  expected->SetPath("Группа");
  std::unique_ptr<TParamFastener> second = FilledFastener(kind, 30);
  second->SetPath("Группа");
  if (firstField > 0)
    SetFloatProperty(*expected, editor.Columns()[static_cast<size_t>(firstField)].Field, 25.5);
  EXPECT_TRUE(TParamFastener::FastenerEqual(*editor.Group().Items(0), *expected));
  EXPECT_TRUE(TParamFastener::FastenerEqual(*editor.Group().Items(1), *second));

  // Saved with the library and read back.
  TTestFolder folder;
  TParamFastDB db(FurnitureFastenerFactory());
  db.Clear();
  db.AddGroup(kind.Type, "Группа")->Assign(editor.Group());
  db.SaveToFile(folder / "Fasteners.config");
  // A second library object, so that the comparison reads what went through the file and not what
  // is still in memory.
  TParamFastDB loaded(FurnitureFastenerFactory());
  loaded.LoadFromFile(folder / "Fasteners.config");
  TParamFastGroup* back = loaded.FindGroup("Группа");
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->Count(), 2);
  EXPECT_TRUE(TParamFastener::FastenerEqual(*back->Items(0), *expected));
}

// The same sizes are set to zero in the grid and on a separate fastener, and that fastener's own
// IsValid decides what the editor should answer. No table of kinds is needed here: a changed rule
// in a kind changes the expectation with it.
TEST_P(EveryKind, ZeroSizesAreRefusedExactlyWhenTheKindSaysSo)
{
  const TFastKindEditorInfo& kind = *FastKindEditorInfo(GetParam());
  // With no bound columns the loop below would zero nothing, and the test would say nothing about
  // this kind.
  if (kind.Type == pftLCorner)
    GTEST_SKIP() << "an L-corner has no sizes of its own";
  TParamFastGroup group(kind.Type, FurnitureFastenerFactory());
  group.Add(FilledFastener(kind, 10));
  TFormParamFastEditor editor(kind, {});
  editor.LoadGroup(group);
  std::unique_ptr<TParamFastener> zero = FilledFastener(kind, 10);
  for (int c = 1; c < editor.NameColumn(); ++c)
    if (!editor.Columns()[static_cast<size_t>(c)].Field.empty()) {
      editor.Grid()->SetCell(c, 1, "0");
      SetFloatProperty(*zero, editor.Columns()[static_cast<size_t>(c)].Field, 0);
    }
  EXPECT_EQ(editor.Validate(), zero->IsValid());
  // A refusal gives exactly one message; an accepted row gives none.
  EXPECT_EQ(Dialogs.Messages.size(), zero->IsValid() ? 0u : 1u);
  if (!zero->IsValid()) {
    EXPECT_EQ(Dialogs.Messages[0].Text, "Не заданы параметры крепежа");
  }
}

// A kind is covered by the tests above only if it is listed here. Its Picture becomes the test
// name, so GoogleTest needs it to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind,
                         ::testing::Values(pftScrew, pftMiniFix, pftPin, pftHinge, pftHole, pftBlindHole, pftLCorner,
                                           pftShelfPin, pftDblMiniFix, pftKnobHandle, pftCabHandle, pftHinge180),
                         [](const auto& Info) { return FastKindEditorInfo(Info.param)->Picture; });

// The blank row is there to be typed into: two grid rows, the header and row 1. Validate passes
// over it without a complaint, so the group stays empty.
TEST_F(ParamFastEditorTest, EmptyGroupOpensWithOneBlankRowWithoutColour)
{
  TParamFastGroup group(pftScrew);
  TFormParamFastEditor editor(*FastKindEditorInfo(pftScrew), {});
  editor.LoadGroup(group);
  ASSERT_EQ(editor.Grid()->rowCount(), 2);
  EXPECT_EQ(editor.Grid()->Cell(0, 1), "1");
  EXPECT_EQ(editor.Grid()->RowColor(1), GridNoColor);
  EXPECT_TRUE(editor.Validate());
  EXPECT_EQ(editor.Group().Count(), 0);
}

TEST_F(ParamFastEditorTest, RowsWithoutNameAreWrongUnlessTheKindAllowsThem)
{
  TParamFastGroup group(pftScrew);
  TFormParamFastEditor screws(*FastKindEditorInfo(pftScrew), {});
  screws.LoadGroup(group);
  // Sizes without a name make the row more than blank, so it can't be skipped as in an empty group
  // and is refused.
  screws.Grid()->SetCell(1, 1, "7");
  screws.Grid()->SetCell(3, 1, "50");
  EXPECT_FALSE(screws.Validate());
  // The refused row is marked by selection, which shows the user where the name is missing.
  EXPECT_TRUE(screws.Grid()->item(1, 1)->isSelected());

  TParamFastGroup holes(pftHole);
  TFormParamFastEditor holeEditor(*FastKindEditorInfo(pftHole), {});
  holeEditor.LoadGroup(holes);
  // A hole needs no name, so one size is enough for the row to be accepted and to become an item
  // with d = 8.
  holeEditor.Grid()->SetCell(1, 1, "8");
  EXPECT_TRUE(holeEditor.Validate());
  ASSERT_EQ(holeEditor.Group().Count(), 1);
  EXPECT_DOUBLE_EQ(dynamic_cast<THoleFastener&>(*holeEditor.Group().Items(0)).d, 8);
}

TEST_F(ParamFastEditorTest, AddWaitsForANameWhereOneIsNeeded)
{
  TParamFastGroup group(pftScrew);
  TFormParamFastEditor screws(*FastKindEditorInfo(pftScrew), {});
  screws.LoadGroup(group);
  // Row 1 has no name yet, so the command leaves the grid at two rows.
  screws.AddRowCmd();
  EXPECT_EQ(screws.Grid()->rowCount(), 2);
  screws.Grid()->SetCell(screws.NameColumn(), 1, "Винт");
  screws.AddRowCmd();
  // With the name filled in, the same command adds row 2, numbers it and makes it current.
  ASSERT_EQ(screws.Grid()->rowCount(), 3);
  EXPECT_EQ(screws.Grid()->Cell(0, 2), "2");
  EXPECT_EQ(screws.Grid()->currentRow(), 2);

  TParamFastGroup holes(pftBlindHole);
  TFormParamFastEditor holeEditor(*FastKindEditorInfo(pftBlindHole), {});
  holeEditor.LoadGroup(holes);
  // Blind holes go without names, so a second row is added below one that is still blank.
  holeEditor.AddRowCmd();
  EXPECT_EQ(holeEditor.Grid()->rowCount(), 3);
}

TEST_F(ParamFastEditorTest, DeletingTheOnlyRowEmptiesItAndKeepsItsColour)
{
  TParamFastGroup group(pftScrew);
  TFormParamFastEditor editor(*FastKindEditorInfo(pftScrew), {});
  std::unique_ptr<TParamFastener> f = FilledFastener(*FastKindEditorInfo(pftScrew), 5);
  // The colour reaches the grid with the fastener when the group is loaded, and is looked for
  // again after the delete.
  f->SetColor(0x0000FF);
  group.Add(std::move(f));
  editor.LoadGroup(group);
  editor.Grid()->setCurrentCell(1, 1);
  editor.DeleteRowCmd();
  // The grid keeps one data row to type into, so deleting the last one clears its cells and not
  // the row itself.
  ASSERT_EQ(editor.Grid()->rowCount(), 2);
  EXPECT_EQ(editor.Grid()->Cell(1, 1), "");
  EXPECT_EQ(editor.Grid()->Cell(editor.NameColumn(), 1), "");
  EXPECT_EQ(editor.Grid()->RowColor(1), 0x0000FFu);
}

TEST_F(ParamFastEditorTest, DeletingARowRenumbersTheRest)
{
  TParamFastGroup group(pftPin);
  for (int i = 1; i <= 3; ++i)
    group.Add(FilledFastener(*FastKindEditorInfo(pftPin), i * 10));
  TFormParamFastEditor editor(*FastKindEditorInfo(pftPin), {});
  editor.LoadGroup(group);
  editor.Grid()->setCurrentCell(1, 1);
  editor.DeleteRowCmd();
  ASSERT_EQ(editor.Grid()->rowCount(), 3);
  EXPECT_EQ(editor.Grid()->Cell(0, 1), "1");
  EXPECT_EQ(editor.Grid()->Cell(0, 2), "2");
  // Of 10, 20 and 30 the first is gone, so 20 moves up to row 1 under a new number. The current
  // row stays at 1 and now points at it.
  EXPECT_EQ(editor.Grid()->Cell(1, 1), "20");
  EXPECT_EQ(editor.Grid()->currentRow(), 1);
}

TEST_F(ParamFastEditorTest, SortingTwiceReversesAndNumberColumnRestores)
{
  TParamFastGroup group(pftScrew);
  for (double d : {8.0, 5.0, 7.0}) {
    std::unique_ptr<TParamFastener> f = FilledFastener(*FastKindEditorInfo(pftScrew), 1);
    // The rows differ in d1 alone, and its starting order 8, 5, 7 is neither rising nor falling,
    // so each sort below gives a different sequence.
    dynamic_cast<TScrewFastener&>(*f).d1 = d;
    group.Add(std::move(f));
  }
  TFormParamFastEditor editor(*FastKindEditorInfo(pftScrew), {});
  editor.LoadGroup(group);
  auto column = [&](int Col) {
    std::vector<std::string> v;
    for (int r = 1; r < editor.Grid()->rowCount(); ++r)
      v.push_back(editor.Grid()->Cell(Col, r));
    return v;
  };
  // The arguments are row and column: a click on header row 0 sorts by that column. A second click
  // on the same column turns the order round.
  editor.CellClicked(0, 1);
  EXPECT_EQ(column(1), (std::vector<std::string>{"5", "7", "8"}));
  editor.CellClicked(0, 1);
  EXPECT_EQ(column(1), (std::vector<std::string>{"8", "7", "5"}));
  // The row numbers moved with their rows, so sorting by column 0 brings back 1, 2, 3 and with
  // them 8, 5, 7. The sort is rising again although the last one was falling.
  editor.CellClicked(0, 0);
  EXPECT_EQ(column(1), (std::vector<std::string>{"8", "5", "7"}));
}

TEST_F(ParamFastEditorTest, KeysHintsAndTheNameCell)
{
  TParamFastGroup group(pftMiniFix);
  TFormParamFastEditor minifix(*FastKindEditorInfo(pftMiniFix), {});
  minifix.LoadGroup(group);
  // The column just before the name takes a minus sign, while the size in column 1 refuses it.
  const int a = minifix.NameColumn() - 1;
  EXPECT_TRUE(minifix.KeyAllowed(a, 1, '-'));
  EXPECT_FALSE(minifix.KeyAllowed(1, 1, '-'));
  EXPECT_TRUE(minifix.KeyAllowed(1, 1, ','));
  EXPECT_FALSE(minifix.KeyAllowed(1, 1, 'x'));
  EXPECT_FALSE(minifix.KeyAllowed(minifix.PartsColumn(), 1, '1'));
  // The name is typed only once the row has component parts.
  EXPECT_FALSE(minifix.CellEditable(minifix.NameColumn(), 1));
  EXPECT_FALSE(minifix.KeyAllowed(minifix.NameColumn(), 1, 'a'));
  // Items in the parts cell are each ended by \v. Having one opens the name cell for typing, but
  // the parts cell itself stays closed to it.
  minifix.Grid()->SetCell(minifix.PartsColumn(), 1, "Эксцентрик\v");
  EXPECT_TRUE(minifix.CellEditable(minifix.NameColumn(), 1));
  EXPECT_FALSE(minifix.CellEditable(minifix.PartsColumn(), 1));
  EXPECT_NE(minifix.EditButton(minifix.NameColumn()), nullptr);
  EXPECT_EQ(minifix.EditButton(1), nullptr);

  TParamFastGroup pins(pftPin);
  TFormParamFastEditor pin(*FastKindEditorInfo(pftPin), {});
  pin.LoadGroup(pins);
  // Row 1, column 3: the hint follows the current cell. By its text, H = 30 with H1 = 0 would be
  // taken as H1 = 10.
  pin.Grid()->setCurrentCell(1, 3);
  EXPECT_EQ(pin.HintText().toStdString(), "Если H1 = 0, то берется H1 = H/3");
}

TEST_F(ParamFastEditorTest, ComponentPartsAreEditedThroughTheHost)
{
  TParamFastGroup group(pftScrew);
  std::vector<std::string> seen;
  TFastEditorServices services;
  // Stands in for the list dialog. It keeps what it was given, replaces the list in place and
  // returns true, as an accepted dialog would.
  services.EditFurnList = [&](std::vector<std::string>& List) {
    seen = List;
    List = {"Винт\r01", "Шайба"};
    return true;
  };
  TFormParamFastEditor editor(*FastKindEditorInfo(pftScrew), services);
  editor.LoadGroup(group);
  editor.Grid()->SetCell(editor.PartsColumn(), 1, "Старый\v");
  // EditButtonClick is told the column only; the row comes from the current cell, so it has to be
  // set first.
  editor.Grid()->setCurrentCell(1, 1);
  editor.EditButtonClick(editor.PartsColumn());
  EXPECT_EQ(seen, (std::vector<std::string>{"Старый"}));
  // Both separators appear here: \r splits name from article inside an item, and \v ends each
  // item, the last one included.
  EXPECT_EQ(editor.Grid()->Cell(editor.PartsColumn(), 1), "Винт\r01\vШайба\v");
}

TEST_F(ParamFastEditorTest, OkWritesBackAndCancelLeavesTheGroup)
{
  const TFastKindEditorInfo& kind = *FastKindEditorInfo(pftScrew);
  TParamFastGroup group(pftScrew);
  group.SetName("Винты");
  group.Add(FilledFastener(kind, 4));
  // Cancel has to come first. It expects the original 4, which the accepted pass overwrites with
  // 9.
  for (bool ok : {false, true}) {
    // Queued before EditGroup, which blocks in the dialog's own event loop; the timer fires inside
    // that loop. Both branches close the form, otherwise EditGroup would not return.
    QTimer::singleShot(0, [ok] {
      auto* form = qobject_cast<TFormParamFastEditor*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->windowTitle().toStdString(), "Параметры крепежа - Винты");
      form->Grid()->SetCell(1, 1, "9");
      ok ? form->accept() : form->reject();
    });
    EXPECT_EQ(TFormParamFastEditor::EditGroup(kind, group, {}), ok);
    EXPECT_DOUBLE_EQ(dynamic_cast<TScrewFastener&>(*group.Items(0)).d1, ok ? 9 : 4);
  }
}

TEST_F(ParamFastEditorTest, LCornerHoleGroupsTravelThroughTheirCells)
{
  const TFastKindEditorInfo& kind = *FastKindEditorInfo(pftLCorner);
  TParamFastGroup group(pftLCorner, FurnitureFastenerFactory());
  group.Add(FilledFastener(kind, 1));
  TLCornerParamEditor editor({});
  editor.LoadGroup(group);
  EXPECT_EQ(editor.Grid()->Cell(1, 1), "Изменить...");
  // The cell text is the same caption whatever the holes are; the holes travel in the object
  // attached to the cell.
  ASSERT_NE(editor.Grid()->Object(1, 1), nullptr);
  ASSERT_TRUE(editor.Validate());
  auto& corner = dynamic_cast<TLCornerFastener&>(*editor.Group().Items(0));
  ASSERT_EQ(corner.Plane1Holes()->Count(), 1);
  EXPECT_DOUBLE_EQ(dynamic_cast<THoleFastener&>(*corner.Plane1Holes()->Items(0)).d, 5);
  // The helper put its hole on the first plane only, so the second must come back empty, not as a
  // copy of the first.
  EXPECT_EQ(corner.Plane2Holes()->Count(), 0);

  // The nested editor cancelled leaves the first face's holes as they were.
  editor.Grid()->setCurrentCell(1, 1);
  // The nested editor is modal as well, so its answer is queued before the button is clicked. The
  // 99 typed before rejecting would show in the result if a cancelled edit leaked through.
  QTimer::singleShot(0, [] {
    auto* nested = qobject_cast<TFormParamFastEditor*>(QApplication::activeModalWidget());
    ASSERT_NE(nested, nullptr);
    nested->Grid()->SetCell(3, 1, "99");
    nested->reject();
  });
  editor.EditButtonClick(1);
  ASSERT_TRUE(editor.Validate());
  // The corner is fetched again after Validate, so the check looks at what was read back last and
  // not at the earlier item.
  auto& again = dynamic_cast<TLCornerFastener&>(*editor.Group().Items(0));
  EXPECT_DOUBLE_EQ(dynamic_cast<THoleFastener&>(*again.Plane1Holes()->Items(0)).d, 5);

  // Accepted, the second face gets its holes.
  editor.Grid()->setCurrentCell(1, 2);
  QTimer::singleShot(0, [] {
    auto* nested = qobject_cast<TFormParamFastEditor*>(QApplication::activeModalWidget());
    ASSERT_NE(nested, nullptr);
    nested->Grid()->SetCell(3, 1, "6");
    nested->Grid()->SetCell(4, 1, "-1");
    nested->accept();
  });
  // Grid column 2 leads to Plane2Holes as column 1 does to Plane1Holes. The value typed in nested
  // column 4 comes back as h, with its minus sign kept.
  editor.EditButtonClick(2);
  ASSERT_TRUE(editor.Validate());
  auto& last = dynamic_cast<TLCornerFastener&>(*editor.Group().Items(0));
  ASSERT_EQ(last.Plane2Holes()->Count(), 1);
  EXPECT_DOUBLE_EQ(dynamic_cast<THoleFastener&>(*last.Plane2Holes()->Items(0)).h, -1);
}
