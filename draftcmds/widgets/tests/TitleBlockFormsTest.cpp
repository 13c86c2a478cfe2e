// The title-block editor, the technical requirements and the parts-list dialog
// offscreen, driven through their widgets.
#include "draftcmds/widgets/TitleBlockForms.h"

#include "draft2d/elements/Annotation.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/widgets/Child2D.h"
#include "draft2d/widgets/tests/WindowTestSupport.h"
#include "draft2d/tests/ElementsTestSupport.h"
#include "persistence/TempFile.h"
#include "services/DialogAnswerer.h"
#include "settings/MvrParams.h"
#include "widgets/QtText.h"
#include "widgets/tests/WidgetTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextBlock>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each test runs with its own settings object and a fresh document. The fixture puts the earlier
// settings back afterwards, so no test sees what another one changed.
class TitleBlockFormsTest : public TElementsTest {
protected:
  // Member order matters here: FParams is complete before its address is installed, and FDoc is
  // built after that, with these settings already in place.
  TitleBlockFormsTest() : FSaved(SetMvrParams(&FParams)) { FDoc.Activate(); }
  // This body runs before the members are destroyed, so FParams is no longer installed when its
  // memory goes.
  ~TitleBlockFormsTest() override { SetMvrParams(FSaved); }
  TOblBufer& Sheet() { return *FDoc.Items(0)->Items(1); }

  TMvrParams FParams{"", false};
  TMvrParams* FSaved;
  TOblOkn FDoc{"d", 1.0};
  TDialogAnswerer FDialogs;
};

TEST_F(TitleBlockFormsTest, EditorProposesStampOneAtA1AndCancelRestoresTheTexts)
{
  // Stored before the editor opens, so that rejecting it later has an old value to bring back.
  FDoc.ListStampOkn->Cells[1]->s[0] = "Иванов";
  TFormShtamp f(FContext, false);
  f.show();
  EXPECT_EQ(0, f.FormList()->currentIndex());
  EXPECT_EQ("А1", FromQt(f.FormatList()->currentText()));
  EXPECT_FALSE(f.DeleteButton()->isVisible());
  EXPECT_EQ("Формирование основной надписи", FromQt(f.windowTitle()));
  // A fixed cell and a border select nothing.
  f.ClickAt(5, 2.5);
  EXPECT_FALSE(f.Line(0)->isVisible());
  f.ClickAt(17, 2.5);
  EXPECT_FALSE(f.Line(0)->isVisible());
  // The clicks share one height and differ only across the sheet: 5 and 17 open nothing, while 20
  // lands in the cell that shows Cells[1].
  f.ClickAt(20, 2.5);
  ASSERT_TRUE(f.Line(0)->isVisible());
  EXPECT_FALSE(f.Line(1)->isVisible());
  EXPECT_EQ("Утвердил", FromQt(f.FieldLabel()->text()));
  EXPECT_EQ("Иванов", FromQt(f.Line(0)->text()));
  f.Line(0)->setText("Сидоров");
  // Qt emits textEdited only for typing, not for setText, so the test sends the signal itself.
  emit f.Line(0)->textEdited("Сидоров");
  // An edit reaches the document at once, before OK. That is why reject has to write the old text
  // back.
  EXPECT_EQ("Сидоров", FDoc.ListStampOkn->Cells[1]->s[0]);
  f.reject();
  EXPECT_EQ("Иванов", FDoc.ListStampOkn->Cells[1]->s[0]);
  EXPECT_EQ(0, Sheet().Count());
}

TEST_F(TitleBlockFormsTest, A4AtOneHorizontalTurnsVerticalAndOkDraws)
{
  TFormShtamp f(FContext, false);
  f.show();
  // Horizontal is chosen first, so the vertical button checked below can only come from the change
  // of format.
  f.Horizontal()->click();
  f.FormatList()->setCurrentIndex(4);
  // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user.
  emit f.FormatList()->activated(4);
  EXPECT_TRUE(f.VerticalButton()->isChecked());
  EXPECT_FALSE(f.Horizontal()->isChecked());
  // Names chosen from the stored list go into the cell.
  f.ChooseTexts = [](const std::string& Caption, const std::string& Ext, const std::string&, bool Hint) {
    EXPECT_EQ("Наименование детали", Caption);
    EXPECT_EQ(".stm", Ext);
    EXPECT_TRUE(Hint);
    return TStoredTextChoice{{"Тумба", "", ""}, true};
  };
  f.ClickAt(100, 30);
  f.ListButton()->click();
  EXPECT_FALSE(f.Line(0)->isVisible());
  f.OkButton()->click();
  const TStamp* s = FindSheetStamp(FDoc);
  ASSERT_NE(nullptr, s);
  // The format number equals the list index chosen above, 4, and the orientation 1 goes with the
  // vertical button.
  EXPECT_EQ(4, s->nomf);
  EXPECT_EQ(1, s->orienf);
  EXPECT_EQ("Тумба", FDoc.ListStampOkn->Cells[18]->s[0]);
}

TEST_F(TitleBlockFormsTest, TheEditorOffersDeletingAnExistingTitleBlock)
{
  {
    // The first editor lives in its own block: OK leaves a title block on the sheet, and the form
    // is gone before the second one opens.
    TFormShtamp f(FContext, false);
    f.show();
    f.OkButton()->click();
  }
  // An element outside the title block, there to show that deleting takes the stamp and leaves the
  // rest of the sheet.
  AddLin(Sheet(), TLinSpec{.Seg = {{1, 1}, {9, 9}}});
  TFormShtamp f(FContext, false);
  f.show();
  EXPECT_TRUE(f.DeleteButton()->isVisible());
  EXPECT_EQ("Редактирование основной надписи", FromQt(f.windowTitle()));
  f.DeleteButton()->click();
  // Deleting ends the dialog with a code of its own, different from Accepted (1) and Rejected (0).
  EXPECT_EQ(3, f.result());
  ASSERT_EQ(1, Sheet().Count());
  EXPECT_EQ(ElemLine, Sheet().Items(0)->nom);
}

TEST_F(TitleBlockFormsTest, PartsModeHidesTheSheetControls)
{
  TFormShtamp f(FContext, true);
  f.show();
  EXPECT_FALSE(f.FormList()->isVisible());
  EXPECT_FALSE(f.DeleteButton()->isVisible());
  EXPECT_EQ("Формирование основной надписи спецификации", FromQt(f.windowTitle()));
  f.OkButton()->click();
  // In this mode OK only switches the document's stamp list to number 3; the sheet stays empty.
  EXPECT_EQ(3, FDoc.ListStampOkn->NomerStamp);
  EXPECT_EQ(0, Sheet().Count());
}

TEST_F(TitleBlockFormsTest, TechnicalRequirementsRenumberAndNeedATitleBlock)
{
  TFormTT f(FContext);
  // The document has no title block yet, so there is nothing to place the text against and both
  // controls are off.
  EXPECT_FALSE(f.Button("Разместить на чертеже")->isEnabled());
  EXPECT_FALSE(f.HeightBox()->isEnabled());
  EXPECT_EQ("1:8", FromQt(f.StatusField()->text()));
  f.Memo()->setPlainText("    1. a\n    2. b\n    3. c\n    4. d");
  QTextCursor c(f.Memo()->document()->findBlockByNumber(1));
  // BlockUnderCursor also takes the paragraph break before the line, so the whole second line goes
  // and the items after it move up one number.
  c.select(QTextCursor::BlockUnderCursor);
  c.removeSelectedText();
  EXPECT_EQ("    1. a\n    2. c\n    3. d", FromQt(f.Memo()->toPlainText()));
  QTextCursor at(f.Memo()->document()->findBlockByNumber(1));
  f.Memo()->setTextCursor(at);
  f.Button("Удалить номер пункта")->click();
  // The line without a number is passed over in the count: "d" follows "a" and becomes 2.
  // Inserting the number again restores 2 and 3.
  EXPECT_EQ("    1. a\nc\n    2. d", FromQt(f.Memo()->toPlainText()));
  f.Button("Вставить номер пункта")->click();
  EXPECT_EQ("    1. a\n    2. c\n    3. d", FromQt(f.Memo()->toPlainText()));
}

TEST_F(TitleBlockFormsTest, PartsListAsksOnceForTwoEqualPositionsAndSelectsTheSecond)
{
  TFormSpecif f;
  f.show();
  // The rows are filled in the grid and Push hands them to the form. Column 2 holds the position,
  // and rows 2 and 3 both have 3.
  f.Grid().Rows[1].Text = {"", "", "1", "Д-1", "Стенка", "1", ""};
  f.Grid().Rows[2].Text = {"", "", "3", "Д-2", "Полка", "1", ""};
  f.Grid().Rows[3].Text = {"", "", "3", "Д-3", "Дно", "1", ""};
  f.Push();
  FDialogs.AnswerMessage(mrYes);
  f.accept();
  ASSERT_EQ(1u, FDialogs.Messages.size());
  EXPECT_EQ("Есть одинаковые позиции! Исправить?", FDialogs.Messages[0].Text);
  // Yes keeps the dialog open with row 3 current, the later row of the equal pair.
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(3, f.CurrentRow());
  // Nothing was corrected, so the question comes again; No accepts the table with its equal
  // positions.
  FDialogs.AnswerMessage(mrNo);
  f.accept();
  EXPECT_EQ(2u, FDialogs.Messages.size());
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(QDialog::Accepted, f.result());
}

TEST_F(TitleBlockFormsTest, PartsListSectionsTextsAndPositions)
{
  TFormSpecif f;
  f.show();
  // Grid rows count from 1 and table rows from 0, so grid row 1 is table row 0 in the checks
  // below.
  EXPECT_EQ(PartsListStartRows - 1, f.Table()->rowCount());
  EXPECT_EQ(3.5, f.HeightBox()->value());
  f.SetCurrentRow(1);
  f.InsertSection(4);
  EXPECT_EQ(2, f.CurrentRow());
  EXPECT_EQ("Детали", FromQt(f.Table()->item(0, 4)->text()));
  // A second "Детали" is asked for; No keeps one.
  FDialogs.AnswerMessage(mrNo);
  f.InsertSection(4);
  EXPECT_EQ(1u, FDialogs.Messages.size());
  // After the refusal, grid row 2 is still untouched: the table has no item there.
  EXPECT_EQ(nullptr, f.Table()->item(1, 4));
  f.ChooseTexts = [](const std::string& Caption, const std::string& Ext, const std::string&, bool Hint) {
    EXPECT_EQ("Обозначение", Caption);
    EXPECT_EQ(".spt", Ext);
    EXPECT_FALSE(Hint);
    return TStoredTextChoice{{"АБВГ.001", "x", ""}, true};
  };
  // The column under the mouse decides the caption and the extension asked for, and the text goes
  // into that column of the current row.
  f.MouseColumn = 3;
  f.InsertText();
  EXPECT_EQ("АБВГ.001", FromQt(f.Table()->item(1, 3)->text()));
  f.AskPositions = [](int Proposed, double& Start, double& Step) {
    EXPECT_EQ(1, Proposed);
    Start = 5.4;
    Step = 2;
    return true;
  };
  f.SetPositions();
  // The start 5.4 is shown as the whole number 5. Row 2 gets the start itself and not 7, so the
  // section heading in row 1 was not counted.
  EXPECT_EQ("5", FromQt(f.Table()->item(1, 2)->text()));
  f.SectionMenu()->popup(QPoint(0, 0));
  emit f.SectionMenu()->aboutToShow();
  // Sections are numbered from 1 and menu actions from 0, so section 4 is action 3.
  EXPECT_TRUE(f.SectionMenu()->actions()[3]->isChecked());
  EXPECT_FALSE(f.SectionMenu()->actions()[0]->isChecked());
  f.SectionMenu()->hide();

  TTempFolder dir("spc");
  f.SaveToFile(dir.PathOf("a.spc"));
  // A second form reads the saved file, so the check covers writing and reading together.
  TFormSpecif g;
  g.OpenNewFile(dir.PathOf("a.spc"));
  EXPECT_EQ(60, g.VersTabl);
  EXPECT_EQ("АБВГ.001", FromQt(g.Table()->item(1, 3)->text()));
  g.reject();
  f.reject();
}

} // namespace

namespace {

class PartsListWindows : public TWindowTest {};

TEST_F(PartsListWindows, EachSheetOpensItsOwnDrawingWindow)
{
  TPartsListGrid g;
  // Forty rows are too many for one sheet, which is what makes the drawing open two windows.
  for (int r = 1; r <= 40; ++r)
    g.Rows[size_t(r)].Text = {"A4", "", std::to_string(r), "Д-" + std::to_string(r), "Деталь", "1", ""};
  TPartsListSheetHooks h = Child2DSheetHooks(Host, *Editor, *WindowEngine);
  h.EditTitleBlock = [] {
    // The hook reaches the stamp through the model's current document, so that must be the
    // parts-list document when the hook is called.
    TListStamp& l = *Model().OknTek->ListStampOkn;
    l.InitSt(3);
    for (auto& c : l.Cells)
      if (!c->fics && c->fics_txt == "Наименование детали")
        c->s[0] = "Тумба";
    return true;
  };
  // Drawing changes the current document on its way, and must hand this one back at the end.
  TOblOkn* before = Model().OknTek;
  std::vector<TOblOkn*> windows;
  ASSERT_TRUE(DrawSpecification(Editor->Context, g, 3.5, "t", &windows, h));
  EXPECT_EQ(2u, windows.size());
  EXPECT_EQ(before, Model().OknTek);
  std::vector<TChild2D*> sheets;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* c = dynamic_cast<TChild2D*>(w); c && c != Window.get())
      sheets.push_back(c);
  ASSERT_EQ(2u, sheets.size());
  for (TChild2D* c : sheets) {
    EXPECT_EQ("Тумба", FromQt(c->windowTitle()));
    EXPECT_NE(nullptr, FindSheetStamp(c->OknObl()));
    delete c; // the host would free it on closing
  }
}

// The dialog on a saved table: OK draws its sheets into the caller's list, titled by the
// file's base name when the title block names nothing; Cancel draws nothing.
TEST_F(PartsListWindows, TheDialogOnAFileDrawsItsSheetsIntoTheList)
{
  TTempFolder dir("spc");
  const std::string file = dir.PathOf("Тумба-1.spc");
  TPartsListGrid g;
  for (int r = 1; r <= 40; ++r)
    g.Rows[size_t(r)].Text = {"A4", "", std::to_string(r), "Д-" + std::to_string(r), "Деталь", "1", ""};
  g.Write(file);
  TPartsListSheetHooks h = Child2DSheetHooks(Host, *Editor, *WindowEngine);
  int edits = 0;
  // Counts the calls: one edit of the title block serves both sheets.
  h.EditTitleBlock = [&edits] {
    ++edits;
    Model().OknTek->ListStampOkn->InitSt(3);
    return true;
  };
  // Cancel goes first because edits is counted over both passes: it must still be 0 then and 1
  // after OK.
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    int rows = 0;
    // Registered before the dialog opens, since the call below does not return until the handler
    // accepts or rejects it.
    WhenModal([ok, &rows](QWidget* w) {
      auto* f = qobject_cast<TFormSpecif*>(w);
      ASSERT_NE(nullptr, f);
      rows = f->Grid().LastFilled();
      ok ? f->accept() : f->reject();
    });
    std::vector<TOblOkn*> windows;
    EXPECT_EQ(ok, ShowSpecificationDialog(Editor->Context, file, &windows, h));
    EXPECT_EQ(40, rows);
    EXPECT_EQ(ok ? 1 : 0, edits);
    ASSERT_EQ(ok ? 2u : 0u, windows.size());
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* c = dynamic_cast<TChild2D*>(w); c && c != Window.get()) {
        // Each window found must show a document from the caller's list, not merely match it in
        // number.
        EXPECT_NE(windows.end(), std::find(windows.begin(), windows.end(), &c->OknObl()));
        EXPECT_EQ("Тумба-1", FromQt(c->windowTitle()));
        delete c;
      }
  }
}

} // namespace

namespace {

TEST_F(TitleBlockFormsTest, AWrongHeightIsToldWhenTheMemoIsEntered)
{
  {
    // The height box is enabled only once the sheet has a title block, so one is drawn first.
    TFormShtamp s(FContext, false);
    s.show();
    s.OkButton()->click();
  }
  TFormTT f(FContext);
  ASSERT_TRUE(f.HeightBox()->isEnabled());
  f.HeightBox()->setCurrentText("0,5");
  EXPECT_FALSE(f.CheckHeight());
  ASSERT_EQ(1u, FDialogs.Messages.size());
  // An accepted height adds no message, so the count stays at the one from the refused 0,5.
  f.HeightBox()->setCurrentText("3,5");
  EXPECT_TRUE(f.CheckHeight());
  EXPECT_EQ(1u, FDialogs.Messages.size());
}

} // namespace

namespace {

TEST_F(TitleBlockFormsTest, PartsListEditingEndsWhenTheGridIsLeft)
{
  TFormSpecif f;
  f.show();
  QApplication::setActiveWindow(&f);
  f.Table()->setFocus();
  QApplication::processEvents();
  // The test is about losing focus and proves nothing where the platform never gives it.
  if (!f.Table()->hasFocus())
    GTEST_SKIP() << "the platform gives no focus";
  EXPECT_TRUE(f.Button("Переместить вверх")->isEnabled());
  f.Button("Редактировать")->click();
  EXPECT_EQ("Закончить редактирование", FromQt(f.Button("Закончить редактирование")->toolTip()));
  EXPECT_FALSE(f.Button("Сортировать")->isEnabled());
  // Moving the focus is the only step here that ends editing; processEvents lets the change arrive
  // before the checks.
  f.HeightBox()->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(f.Button("Сортировать")->isEnabled());
  EXPECT_EQ("Редактировать", FromQt(f.Button("Редактировать")->toolTip()));
  EXPECT_FALSE(f.Button("Переместить вверх")->isEnabled());
  f.reject();
}

} // namespace
