// The installation scheme editor with a fake browser: schemes edited and kept on OK,
// left untouched on cancel (schemes marked deleted too), the field rules, the table,
// the fastener choice and the refused OK.
#include "fastenerlib/widgets/SchemeEditor.h"
#include "fastenerlib/widgets/tests/QtApp.h"

#include "fastenerlib/FastenerSelectorRules.h"
#include "furniture/FurnitureInfo.h"
#include "furniture/InstallationScheme.h"
#include "furniture/ParamFastGroup.h"
#include "furniture/ParamFastenerKinds.h"
#include "services/DialogAnswerer.h"
#include "settings/DigitsText.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Answers every choice with its screw, and records the filters it was given.
class TFakeSelector : public IFrmFastenerSelector {
public:
  // The name holds a carriage return, so the tests can tell the stored name, compared as it is,
  // from the shown one, which goes through FormatMaterialName.
  TFakeSelector()
  {
    Screw.SetName("Конфирмат\r7x50");
    Screw.d1 = 7;
    Screw.h = 50;
  }
  // On success Param points to the fake's own Screw, so the selector must outlive any use of that
  // pointer. On refusal the file name is emptied, and Code and Param stay as the caller passed
  // them.
  bool SelectFastener(std::string& ActiveFile, std::string& Code, TParamFastener*& Param, TFastFilter Filter,
                      TParamFastFilter ParamFilter, TMaterialList*) override
  {
    ++Calls;
    LastFilter = Filter;
    LastParamFilter = ParamFilter;
    if (!Answer) {
      ActiveFile.clear();
      return false;
    }
    ActiveFile = "Евровинты\\Конфирмат";
    Code = "7x50";
    Param = &Screw;
    return true;
  }
  TScrewFastener Screw;
  bool Answer = true;
  int Calls = 0;
  TFastFilter LastFilter = 0;
  TParamFastFilter LastParamFilter = 0;
};

// Makes a scheme that the editor accepts on OK: it has a name and a main fastener with a file name
// and parameters. A scheme with a name alone is refused, as OkWithAWrongSchemeStaysOpenAndMarksIt
// shows.
std::unique_ptr<TInstallationScheme> ValidScheme(const std::string& Name)
{
  auto s = std::make_unique<TInstallationScheme>();
  s->SetName(Name); // a new scheme sets two fasteners on any joint
  auto furn = std::make_unique<TFurnitureInfo>(nullptr, FurnitureFastenerFactory());
  TScrewFastener screw;
  screw.SetName("Винт");
  furn->SetFileName("Евровинты\\Винт");
  furn->SetParams(&screw);
  s->SetFurn(std::move(furn));
  return s;
}

// The selector is passed to the editors by reference and, as a fixture member, outlives those made
// in a test body. Dialogs supplies the answers to name prompts and records the messages and
// prompts for the checks.
class SchemeEditorTest : public ::testing::Test {
protected:
  // Widgets cannot be made without an application object, so it is ensured before any test body
  // runs.
  void SetUp() override { EnsureQtApplication(); }
  TDialogAnswerer Dialogs;
  TFakeSelector Selector;
};

// Runs Body on the editor once it is shown modally.
void OnEditor(std::function<void(TFrmSchemeEditor&)> Body)
{
  // The timer fires only once an event loop runs, so OnEditor is called before Edit, whose modal
  // loop then runs Body. The lambda holds its own copy of Body, as OnEditor has returned by then.
  // Body has to close the form, or Edit does not return.
  QTimer::singleShot(0, [Body] {
    auto* form = qobject_cast<TFrmSchemeEditor*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    Body(*form);
  });
}

} // namespace

TEST_F(SchemeEditorTest, OkKeepsTheEditedCopiesInTheGroup)
{
  TParamFastGroup group(pftJoint, FurnitureFastenerFactory());
  group.Add(ValidScheme("Б"));
  group.Add(ValidScheme("А"));
  // Index 0 is Б, the scheme added first. It is the one the editor must open on, although А stands
  // above it in the sorted tree.
  group.SetSelectedIndex(0);
  OnEditor([](TFrmSchemeEditor& form) {
    ASSERT_NE(form.SelectedScheme(), nullptr);
    EXPECT_EQ(form.SelectedScheme()->Name(), "Б");
    EXPECT_EQ(form.Tree()->topLevelItem(0)->text(0).toStdString(), "А"); // sorted
    form.NameEdit()->setText("В");
    // QLineEdit::setText does not emit editingFinished, so the tests call the handler themselves
    // after filling a field.
    form.NameDone();
    form.ChooseMainFastener();
    form.accept();
    // A refused OK leaves the form open and the modal loop running. Rejecting it lets the test
    // fail instead of hanging.
    if (form.isVisible()) {
      ADD_FAILURE() << "the editor refused OK";
      form.reject();
    }
  });
  ASSERT_TRUE(TFrmSchemeEditor::Edit(group, Selector)) << (Dialogs.Messages.empty() ? "" : Dialogs.Messages[0].Text);
  ASSERT_EQ(group.Count(), 2);
  // The edited scheme went in as item 0 and comes back as item 1: renamed from Б to В, it follows
  // А in name order.
  auto& s = dynamic_cast<TInstallationScheme&>(*group.Items(1));
  EXPECT_EQ(s.Name(), "В");
  ASSERT_NE(s.Furn(), nullptr);
  EXPECT_EQ(s.Furn()->GetName(), "Конфирмат\r7x50");
  ASSERT_NE(s.Furn()->Params(), nullptr);
  // ValidScheme left d1 of its own screw unset, so 7 shows that the parameters come from the
  // fastener chosen in the browser.
  EXPECT_DOUBLE_EQ(dynamic_cast<TScrewFastener&>(*s.Furn()->Params()).d1, 7);
  EXPECT_EQ(Selector.LastFilter, FastFilterOf(fdmFaceFace) | FastFilterOf(fdmFaceButt) | FastFilterOf(fdmFaceEdge));
  EXPECT_EQ(Selector.LastParamFilter & ParamFastFilterOf(pftHole), 0u);
  // The mask must lack the hole kind but contain this one, which also rules out a mask still at
  // its initial 0.
  EXPECT_NE(Selector.LastParamFilter & ParamFastFilterOf(pftHinge180), 0u);
}

TEST_F(SchemeEditorTest, CancelLeavesTheGroupEvenAfterAddingAndDeleting)
{
  TParamFastGroup group(pftJoint, FurnitureFastenerFactory());
  group.Add(ValidScheme("А"));
  // The answer is queued before the editor opens, because AddScheme asks for the name from inside
  // the modal loop.
  Dialogs.AnswerInput("Новая");
  OnEditor([](TFrmSchemeEditor& form) {
    form.AddScheme();
    form.SelectScheme(nullptr);
    // Row 0 is А, which sorts before Новая, so the scheme deleted is the one that came from the
    // group. Neither the addition nor the deletion may reach the group on cancel.
    form.Tree()->setCurrentItem(form.Tree()->topLevelItem(0));
    form.DeleteScheme();
    form.reject();
  });
  EXPECT_FALSE(TFrmSchemeEditor::Edit(group, Selector));
  ASSERT_EQ(group.Count(), 1);
  EXPECT_EQ(group.Items(0)->Name(), "А");
}

TEST_F(SchemeEditorTest, SchemesMarkedDeletedGoOnlyOnOk)
{
  // The same steps are run once with cancel and once with OK, each time on a fresh list.
  for (bool ok : {false, true}) {
    TInstallSchemes schemes(nullptr);
    schemes.Add(ValidScheme("А"));
    schemes.Add(ValidScheme("Б"));
    OnEditor([ok](TFrmSchemeEditor& form) {
      // Edit is given no scheme to start on. The form selects А by itself, as the check of
      // Items(0) after the cancel confirms.
      form.SelectScheme(form.SelectedScheme());
      form.DeleteScheme();
      // Deleting only marks the scheme: its row stays under another text, the action now offers to
      // restore it, and copying is off.
      EXPECT_EQ(form.Tree()->currentItem()->text(0).toStdString(), "Схема удалена");
      EXPECT_EQ(form.DeleteAction()->text().toStdString(), "Восстановить схему");
      EXPECT_FALSE(form.CopyAction()->isEnabled());
      ok ? form.accept() : form.reject();
    });
    EXPECT_EQ(TFrmSchemeEditor::Edit(schemes, Selector, nullptr), ok);
    // Of two schemes OK removes the marked one and leaves 1; cancel keeps both.
    EXPECT_EQ(schemes.Count(), ok ? 1 : 2) << ok;
    if (!ok) {
      // The mark survives the cancel: for a TInstallSchemes the editor changes the schemes in
      // place, whereas the group tests above see no change after a cancel.
      EXPECT_TRUE(schemes.Items(0)->Deleted());
    }
  }
}

TEST_F(SchemeEditorTest, DeletedAndRestoredSchemeKeepsItsValues)
{
  TInstallSchemes schemes(nullptr);
  // Add returns a pointer to the scheme inside the list, so the test can watch the values the form
  // writes.
  TInstallationScheme* s = schemes.Add(ValidScheme("А"));
  s->SetPrimStep(16);
  TFrmSchemeEditor form(schemes, Selector, s);
  form.show();
  form.DeleteScheme();
  EXPECT_FALSE(form.StepEdit()->isEnabled());
  // The second call on the same scheme restores it, as DeleteScheme switches the mark over.
  form.DeleteScheme();
  EXPECT_EQ(form.DeleteAction()->text().toStdString(), "Удалить схему");
  EXPECT_EQ(form.StepEdit()->text().toStdString(), "16");
  EXPECT_DOUBLE_EQ(s->PrimStep(), 16);
  // Every scheme deleted and nothing selected: the action restores.
  form.DeleteScheme();
  form.Tree()->setCurrentItem(nullptr);
  EXPECT_EQ(form.DeleteAction()->text().toStdString(), "Восстановить схему");
}

TEST_F(SchemeEditorTest, FieldRules)
{
  // One form goes through the rules in turn, and the later steps build on the earlier ones: the
  // fixed indent, for one, is ticked while the scheme is still symmetric.
  TInstallSchemes schemes(nullptr);
  TInstallationScheme* s = schemes.Add(ValidScheme("А"));
  schemes.Add(ValidScheme("Б"));
  TFrmSchemeEditor form(schemes, Selector, s);
  form.show();
  ASSERT_EQ(form.SelectedScheme(), s);

  // A name that exists goes back to the scheme's own.
  form.NameEdit()->setText("Б");
  form.NameDone();
  // Both the field and the scheme are checked, since either could keep the refused name alone.
  EXPECT_EQ(form.NameEdit()->text().toStdString(), "А");
  EXPECT_EQ(s->Name(), "А");

  // An offset below 0.1 becomes the step multiple.
  s->SetPrimStep(32);
  form.OffsetEdit()->setText("0.05");
  form.OffsetDone();
  EXPECT_DOUBLE_EQ(s->AdditStep(), 32);

  // A symmetric scheme in per cent of the joint keeps its start indent at 50 at most.
  form.TypeCombo()->setCurrentIndex(stSymmetric);
  form.TypeChanged();
  // The combo index was set from the enum value, so the rows of the combo must stand in the order
  // of the scheme types.
  EXPECT_EQ(s->SchType(), stSymmetric);
  // isVisibleTo asks whether the field would show along with the form, so the answer does not
  // depend on the window really being on the screen.
  EXPECT_FALSE(form.EndIndentEdit()->isVisibleTo(&form));
  EXPECT_TRUE(form.FixCheck()->isVisibleTo(&form));
  form.PercentCheck()->setChecked(true);
  // setChecked does not emit clicked, so the handler is called by hand.
  form.PercentClicked();
  form.StartIndentEdit()->setText("70");
  form.StartIndentDone();
  // With an indent of 50 per cent from each edge the two ends meet in the middle of the joint, so
  // 70 is cut to 50, both in the scheme and in the field's text.
  EXPECT_DOUBLE_EQ(s->StartIndent().Value, 50);
  EXPECT_EQ(form.StartIndentEdit()->text().toStdString(), "50");

  // A fixed indent hides the step.
  form.FixCheck()->setChecked(true);
  form.FixClicked();
  EXPECT_TRUE(s->StartIndent().GetFixType());
  EXPECT_EQ(form.StartIndentLabel()->text().toStdString(), "Фиксированный отступ от краев");
  EXPECT_FALSE(form.StepEdit()->isVisibleTo(&form));

  // The variable step shows only the step, named the minimum step.
  form.TypeCombo()->setCurrentIndex(stRearWall);
  form.TypeChanged();
  EXPECT_FALSE(form.StartIndentEdit()->isVisibleTo(&form));
  EXPECT_FALSE(form.Table()->isVisibleTo(&form));
  EXPECT_TRUE(form.StepEdit()->isVisibleTo(&form));
  EXPECT_EQ(form.StepLabel()->text().toStdString(), "Минимальный шаг");
}

TEST_F(SchemeEditorTest, LeavingTheTableUpdatesAndAppendsRelations)
{
  TInstallSchemes schemes(nullptr);
  TInstallationScheme* s = schemes.Add(ValidScheme("А"));
  // A new scheme brings relations of its own; they are cleared so that the rows have known
  // contents.
  s->Relations().Clear();
  s->Relations().AddNewRelation(300, 2);
  s->Relations().AddNewRelation(600, 3);
  s->Relations().AddNewRelation(900, 4);
  TFrmSchemeEditor form(schemes, Selector, s);
  form.show();
  // A table row is the index of a relation; column 0 holds its length and column 1 its count.
  EXPECT_EQ(form.Table()->item(1, 0)->text().toStdString(), "600");
  // Rows past the three relations read 0 and not blank.
  EXPECT_EQ(form.Table()->item(5, 1)->text().toStdString(), "0");
  // Row r gets length 100 * (r + 1) and count r + 1, so rows 0 to 2 change existing relations and
  // the others have none yet. The last row is emptied again below.
  for (int r = 0; r < 8; ++r) {
    form.Table()->item(r, 0)->setText(QString::number(100 * (r + 1)));
    form.Table()->item(r, 1)->setText(QString::number(r + 1));
  }
  form.Table()->item(7, 0)->setText("");
  form.Table()->item(7, 1)->setText("");
  form.ReadTable(true);
  // The three relations have become eight: the emptied row is appended as well, with length 0 and
  // count 0, and its cells are rewritten as 0.
  ASSERT_EQ(s->Relations().Count(), 8);
  EXPECT_DOUBLE_EQ(s->Relations()[0].Length, 100);
  EXPECT_EQ(s->Relations()[2].Count, 3);
  EXPECT_DOUBLE_EQ(s->Relations()[7].Length, 0);
  EXPECT_EQ(s->Relations()[7].Count, 0);
  EXPECT_EQ(form.Table()->item(7, 0)->text().toStdString(), "0");
}

TEST_F(SchemeEditorTest, OkWithAWrongSchemeStaysOpenAndMarksIt)
{
  TInstallSchemes schemes(nullptr);
  schemes.Add(ValidScheme("А"));
  // CreateEmptyScheme puts the scheme into the list itself. It gets a name but no main fastener,
  // and that makes it wrong.
  TInstallationScheme* wrong = schemes.CreateEmptyScheme();
  wrong->SetName("Б");
  // The form starts on the valid scheme, so the later selection of the wrong one is the work of
  // CheckOk.
  TFrmSchemeEditor form(schemes, Selector, schemes.Items(0));
  form.show();
  EXPECT_FALSE(form.CheckOk());
  EXPECT_TRUE(form.IncorrectSchemes());
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text,
            "Одна или несколько форм некорректны. Проверьте правильность заполнения форм.");
  EXPECT_EQ(form.SelectedScheme(), wrong);
  EXPECT_EQ(form.NodeOf(wrong)->text(0).toStdString(), "(Ошибка в схеме) Б");
  EXPECT_FALSE(form.MainFastEdit()->styleSheet().isEmpty());

  // Marked deleted, it no longer stops the OK.
  form.DeleteScheme();
  // CheckOk had selected the wrong scheme, so that is the one DeleteScheme marked.
  EXPECT_TRUE(form.CheckOk());
}

TEST_F(SchemeEditorTest, NewAndCopiedSchemesAskAgainForATakenName)
{
  TInstallSchemes schemes(nullptr);
  schemes.Add(ValidScheme("А"));
  TFrmSchemeEditor form(schemes, Selector, schemes.Items(0));
  form.show();
  // The first answer is a name already in the list, which makes the editor ask a second time and
  // take the next answer.
  Dialogs.AnswerInput("А");
  Dialogs.AnswerInput("Новая");
  form.AddScheme();
  ASSERT_EQ(schemes.Count(), 2);
  EXPECT_EQ(form.SelectedScheme()->Name(), "Новая");
  ASSERT_EQ(Dialogs.Inputs.size(), 2u);
  EXPECT_EQ(Dialogs.Inputs[0].Caption, "Создание схемы");
  EXPECT_EQ(Dialogs.Inputs[1].Prompt, "Такое имя уже существует. Введите новое имя схемы");

  form.SelectScheme(schemes.Items(0));
  Dialogs.AnswerInput("А копия");
  form.CopyScheme();
  ASSERT_EQ(schemes.Count(), 3);
  EXPECT_EQ(Dialogs.Inputs[2].Value, "А копия");
  EXPECT_EQ(form.SelectedScheme()->Name(), "А копия");
  // The copy is valid at once because it takes over the main fastener; a name alone would not be
  // enough.
  EXPECT_TRUE(form.SelectedScheme()->IsValid());

  // A cancelled name makes nothing.
  form.AddScheme();
  // No answer is queued for this prompt, so it counts as cancelled.
  EXPECT_EQ(schemes.Count(), 3);
}

TEST_F(SchemeEditorTest, SecondFastenerShowsAndHidesTheOffset)
{
  TInstallSchemes schemes(nullptr);
  TInstallationScheme* s = schemes.Add(ValidScheme("А"));
  TFrmSchemeEditor form(schemes, Selector, s);
  form.show();
  EXPECT_EQ(form.SecondFastEdit()->text().toStdString(), "(отсутствует)");
  EXPECT_FALSE(form.OffsetEdit()->isVisibleTo(&form));
  form.ChooseSecondFastener();
  // The fake browser answers with its screw, and having a second fastener is what brings up the
  // offset field.
  ASSERT_NE(s->SecondFurn(), nullptr);
  EXPECT_TRUE(form.OffsetEdit()->isVisibleTo(&form));
  EXPECT_EQ(form.SecondFastEdit()->text().toStdString(), FormatMaterialName("Конфирмат\r7x50"));
  form.RemoveSecondFastener();
  // After the removal the scheme may hold no info at all or one that no longer exists; either is
  // accepted.
  EXPECT_FALSE(s->SecondFurn() && s->SecondFurn()->Exists());
  EXPECT_FALSE(form.OffsetEdit()->isVisibleTo(&form));
  EXPECT_TRUE(form.OffsetEdit()->text().isEmpty());
}

TEST_F(SchemeEditorTest, TypingInTheTableAndLeavingItWritesTheRelations)
{
  TInstallSchemes schemes(nullptr);
  TInstallationScheme* s = schemes.Add(ValidScheme("А"));
  TFrmSchemeEditor form(schemes, Selector, s);
  form.show();
  form.activateWindow();
  // Keyboard focus needs an active window, and without it focusWidget() below would not give the
  // cell's editor.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.Table()->setFocus();
  form.Table()->setCurrentCell(1, 0);
  // Opens the line edit of the cell, which takes the focus and so can be fetched as the focus
  // widget.
  form.Table()->editItem(form.Table()->item(1, 0));
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  // Letters are not taken, digits are.
  QTest::keyClicks(editor, "x450");
  form.Table()->item(1, 1)->setText("3");
  // Moving the focus out of the table commits the open cell and makes the form read the table;
  // ReadTable is not called here.
  form.NameEdit()->setFocus();
  QApplication::processEvents();
  // Only a lower bound: how many relations a new scheme has does not matter here, as long as row 1
  // exists.
  ASSERT_GE(s->Relations().Count(), 2);
  EXPECT_DOUBLE_EQ(s->Relations()[1].Length, 450);
  EXPECT_EQ(s->Relations()[1].Count, 3);
}

// An editor closed while a table cell is being edited: the focus leaves the table as its
// widgets go, and nothing of the half-destroyed editor may run on it then.
TEST_F(SchemeEditorTest, AnEditorDestroyedInTheTableReadsNothingAsItGoes)
{
  TInstallSchemes schemes(nullptr);
  TInstallationScheme* s = schemes.Add(ValidScheme("А"));
  std::vector<double> before;
  {
    // Held by pointer so that the form can be destroyed at a chosen moment, with the cell's editor
    // still open.
    auto form = std::make_unique<TFrmSchemeEditor>(schemes, Selector, s);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->Table()->setFocus();
    form->Table()->setCurrentCell(1, 0);
    form->Table()->editItem(form->Table()->item(1, 0));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "450");
    // The lengths are noted after the typing and right before the destruction, so any difference
    // later comes from the form's end.
    for (int i = 0; i < s->Relations().Count(); ++i)
      before.push_back(s->Relations()[i].Length);
    form.reset();
  }
  // Lets anything the destroyed form left in the event queue run before the second reading.
  QApplication::processEvents();
  std::vector<double> after;
  for (int i = 0; i < s->Relations().Count(); ++i)
    after.push_back(s->Relations()[i].Length);
  EXPECT_EQ(after, before);
}
