/*
 * Drives the cut-preset chooser in two ways: as a modal dialog opened through its static Choose
 * functions, and as a plain object worked through Prepare, SelectType, AddCut and EndEdit. A modal
 * test queues a step before the blocking call; the step inspects the form and has to close it, and
 * the code after the call checks the returned preset and the caller's document. The fixture
 * supplies a loaded copy of the preset file, the chooser's remembered state and a recorder of the
 * messages shown. The last test works without the fixture, on installed default settings and the
 * catalogue window.
 */
#include "app/frames/CutParamsForm.h"
#include "app/FormChooseMaterial.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/FrameTestSupport.h"
#include "services/DialogAnswerer.h"
#include "widgets/QtText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <functional>

namespace {

class CutParamsFormTest : public ::testing::Test, public TWithApplication {
protected:
  // Works on a copy in a temporary directory because a test saves the document back to File, which
  // would otherwise change the shared test data. The directory is checked first: without it the
  // copy has nowhere to go.
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    File = Dir.filePath("CutEdge.xml").toStdString();
    std::filesystem::copy_file(std::string(KD_TEST_DATA_DIR) + "/CutEdge.xml", File);
    Doc.LoadFromFile(File);
  }

  // Runs Step on the chooser once its modal loop runs.
  static void WhenShown(std::function<void(TFrmCutParams&)> Step)
  {
    // Has to be queued before the Choose call, which blocks until the dialog closes; the zero
    // timer then fires inside the dialog's own event loop. Step is captured by value because
    // WhenShown has returned by that time. A failed ASSERT here leaves only this lambda, so the
    // test body still goes on.
    QTimer::singleShot(0, [Step] {
      auto* form = qobject_cast<TFrmCutParams*>(QApplication::activeModalWidget());
      ASSERT_NE(nullptr, form);
      Step(*form);
    });
  }

  static std::vector<std::string> Names(const std::vector<TCutParams*>& Cuts)
  {
    std::vector<std::string> names;
    for (const TCutParams* c : Cuts)
      names.push_back(c->Name());
    return names;
  }

  // Declared first and so destroyed last of these members; its destructor removes the directory
  // with the copied file.
  QTemporaryDir Dir;
  std::string File;
  TCutEdgeDocument Doc;
  // Passed to successive choosers within a test, which is how a later opening knows the type
  // selected in an earlier one.
  TCutChooserState State;
  TDialogAnswerer Answerer;
};

} // namespace

TEST_F(CutParamsFormTest, TheBoxChooserOffersRectanglesEditsThemAndTheChoiceIsSaved)
{
  WhenShown([](TFrmCutParams& Form) {
    EXPECT_EQ((std::vector<TCutType>{ctRectangle}), Form.ButtonTypes());
    EXPECT_FALSE(Form.rgTraj->isVisible());
    EXPECT_EQ((std::vector<std::string>{"Паз под дно", "Паз под направляющую"}), Names(Form.ActiveCuts()));
    EXPECT_EQ("16", GridCell(Form.VTCutList, 1, cttWidth));
    // Cell text is evaluated as an expression, so 16+2 is stored and shown as 18.
    Form.EndEdit(1, cttWidth, "16+2");
    EXPECT_EQ("18", GridCell(Form.VTCutList, 1, cttWidth));
    Form.EndEdit(1, cttDepth, "no number");
    EXPECT_EQ("12", GridCell(Form.VTCutList, 1, cttDepth)) << "an expression that does not evaluate changes nothing";
    Form.VTCutList->setCurrentCell(1, cttName);
    Form.ButtonOK->click();
  });
  TCutParams* chosen = TFrmCutParams::ChooseCutBox(Doc.Cuts(), State);
  ASSERT_NE(nullptr, chosen);
  // Row 1 of the filtered grid is item 3 of the document's five presets. The result points into
  // the caller's list, so the row number must not be used as an index there.
  EXPECT_EQ(&Doc.Cuts()[3], chosen) << "the caller's preset at the focused preset's place";
  EXPECT_DOUBLE_EQ(18, chosen->Width());
  Doc.SaveToFile();

  // Reads the file into a fresh document, so the checks see what was written and not what is still
  // in memory. Five presets show that those hidden by the rectangle filter survived the save.
  TCutEdgeDocument back;
  back.LoadFromFile(File);
  ASSERT_EQ(5u, back.Cuts().Count());
  EXPECT_DOUBLE_EQ(18, back.Cuts().Find("Паз под направляющую")->Width());
  EXPECT_DOUBLE_EQ(4, back.Cuts().Find("Паз под дно")->Width());
  EXPECT_EQ(1u, back.Edges().Count()) << "the edgings stay";
}

// The deletion empties the form's own list, which also disables OK and Delete, yet the caller
// still has five presets after Cancel: edits reach the document only on acceptance.
TEST_F(CutParamsFormTest, CancelLeavesTheListUntouched)
{
  WhenShown([](TFrmCutParams& Form) {
    Form.VTCutList->selectAll();
    Form.DeleteCuts();
    EXPECT_TRUE(Form.ActiveCuts().empty());
    EXPECT_FALSE(Form.ButtonOK->isEnabled());
    EXPECT_FALSE(Form.ButtonDelete->isEnabled());
    Form.ButtonCancel->click();
  });
  EXPECT_EQ(nullptr, TFrmCutParams::ChooseCutBox(Doc.Cuts(), State));
  EXPECT_EQ(5u, Doc.Cuts().Count());
}

TEST_F(CutParamsFormTest, OkIsRefusedWhileAVisibleCellIsEmpty)
{
  TFrmCutParams form(State);
  const TCutTypeFilter filter = CutTypeBit(ctQuarter);
  form.Prepare(Doc.Cuts(), &filter, -1);
  // The file has one preset of this type, so the new one lands in row 1, with cells still to be
  // filled.
  form.AddCut();
  ASSERT_EQ(2u, form.ActiveCuts().size());
  EXPECT_FALSE(form.CanClose());
  ASSERT_EQ(1u, Answerer.Messages.size());
  EXPECT_EQ("Введите все параметры пазов", Answerer.Messages[0].Text);
  form.EndEdit(1, cttName, "Четверть 6");
  form.EndEdit(1, cttSign, "Ч10");
  // Counted before CanClose is called again, since a refused close reports a message of its own.
  ASSERT_EQ(2u, Answerer.Messages.size());
  EXPECT_EQ("Паз с таким обозначением уже существует", Answerer.Messages[1].Text);
  EXPECT_EQ("Ч10", form.ActiveCuts()[1]->Sign()) << "a duplicate sign is only warned about";
  form.EndEdit(1, cttWidth, "6");
  EXPECT_FALSE(form.CanClose()) << "the depth is still 0";
  // Evaluates to 4. A depth of 0 counts as not filled in, so this is the last value the row needs.
  form.EndEdit(1, cttDepth, "SQRT(16)");
  EXPECT_TRUE(form.CanClose());
}

// Three openings share State. The first switches to the pocket type and cancels, the second starts
// on that type all the same, and the third, being filtered, ignores it. Cancelling also leaves the
// caller's trajectory mode as it was.
TEST_F(CutParamsFormTest, TheUnfilteredChooserReopensOnTheLastType)
{
  TCutTrajectoryMode traj = ctmElement;
  WhenShown([](TFrmCutParams& Form) {
    EXPECT_EQ(10u, Form.ButtonTypes().size());
    EXPECT_TRUE(Form.rgTraj->isVisible());
    EXPECT_EQ(ctQuarter, Form.CurrentType()) << "the first profile at the first opening";
    EXPECT_EQ(1, Form.TrajectoryIndex());
    Form.SelectType(ctPocket);
    EXPECT_FALSE(Form.rgTraj->isEnabled());
    EXPECT_EQ((std::vector<std::string>{"Выемка"}), Names(Form.ActiveCuts()));
    Form.ButtonCancel->click();
  });
  EXPECT_EQ(nullptr, TFrmCutParams::ChooseCut(Doc.Cuts(), traj, State));
  EXPECT_EQ(ctmElement, traj);

  WhenShown([](TFrmCutParams& Form) {
    EXPECT_EQ(ctPocket, Form.CurrentType());
    EXPECT_EQ((std::vector<std::string>{"Выемка"}), Names(Form.ActiveCuts()));
    Form.ButtonOK->click();
  });
  TCutParams* chosen = TFrmCutParams::ChooseCut(Doc.Cuts(), traj, State);
  ASSERT_NE(nullptr, chosen);
  EXPECT_EQ("Выемка", chosen->Name());

  // A filtered chooser always starts on its first admitted type.
  WhenShown([](TFrmCutParams& Form) {
    EXPECT_EQ((std::vector<TCutType>{ctQuarter, ctRectangle}), Form.ButtonTypes());
    EXPECT_EQ(ctQuarter, Form.CurrentType());
    Form.ButtonCancel->click();
  });
  TFrmCutParams::ChooseCutCabinet(Doc.Cuts(), State);
}

TEST_F(CutParamsFormTest, ColumnsFollowTheProfileType)
{
  TFrmCutParams form(State);
  form.Prepare(Doc.Cuts(), nullptr, 0);
  struct TCase {
    TCutType Type;
    std::vector<TCutColumnTag> Visible;
  };
  const std::vector<TCase> cases = {
      {ctQuarter, {cttName, cttSign, cttWidth, cttDepth}},
      {ctRectangle, {cttName, cttSign, cttWidth, cttDepth, cttOffset}},
      {ctFlatFaceA, {cttName, cttSign, cttAngle}},
      {ctFlatFaceLL, {cttName, cttSign, cttOffset, cttOffset2}},
      {ctRounding, {cttName, cttSign, cttRadius}},
      {ctFreeForm, {cttName, cttSign, cttOffset, cttFragment}},
      {ctFreeFormDepth, {cttName, cttSign, cttDepth, cttFragment}},
      {ctPocket, {cttName, cttSign, cttDepth}},
  };
  for (const TCase& c : cases) {
    form.SelectType(c.Type);
    std::vector<TCutColumnTag> visible;
    // Column tags double as grid column numbers. The visible ones are gathered in ascending tag
    // order, so each case above must list its tags in that order to compare equal.
    for (int col = cttName; col <= cttFragment; ++col)
      if (!form.VTCutList->isColumnHidden(col))
        visible.push_back(static_cast<TCutColumnTag>(col));
    EXPECT_EQ(c.Visible, visible) << "type " << c.Type;
  }
  // Selected again because the loop ended on the pocket type, and the offset column's heading
  // depends on the current type.
  form.SelectType(ctFreeForm);
  EXPECT_EQ("Смещение (dy)", form.VTCutList->horizontalHeaderItem(cttOffset)->text().toStdString());
  TCutParams zero;
  zero.SetCutType(ctFreeForm);
  EXPECT_EQ("0", form.CellText(zero, cttOffset)) << "a free-form offset shows even when 0";
  zero.SetCutType(ctRectangle);
  EXPECT_EQ("", form.CellText(zero, cttOffset));
}

TEST_F(CutParamsFormTest, TheNameComesFromTheMaterialsDatabaseWithAWarningForADuplicate)
{
  TFakeFrameLibraries libraries;
  TFrmCutParams form(State);
  const TCutTypeFilter filter = CutTypeBit(ctRectangle);
  form.Prepare(Doc.Cuts(), &filter, -1);
  libraries.CutName = "Паз под дно";
  // The name offered for row 1 already belongs to another preset. It is returned nonetheless: the
  // duplicate brings a warning, not a refusal.
  EXPECT_EQ("Паз под дно", form.ChooseName(1, "Паз под направляющую"));
  ASSERT_EQ(1u, Answerer.Messages.size());
  EXPECT_EQ("Паз с таким названием уже существует", Answerer.Messages[0].Text);
  libraries.CutName.clear();
  EXPECT_EQ("old", form.ChooseName(1, "old")) << "nothing chosen keeps the text";
}

TEST_F(CutParamsFormTest, AFragmentIsStoredAsTypedAndNeverFetched)
{
  TFrmCutParams form(State);
  form.Prepare(Doc.Cuts(), nullptr, 0);
  form.SelectType(ctFreeForm);
  form.AddCut();
  ASSERT_EQ(1u, form.ActiveCuts().size());
  EXPECT_EQ(40, form.VTCutList->verticalHeader()->defaultSectionSize()) << "room for the preview";
  form.EndEdit(0, cttFragment, "http://example.invalid/profile.frw");
  EXPECT_EQ("http://example.invalid/profile.frw", form.ActiveCuts()[0]->Fragment());
  EXPECT_EQ("", form.ActiveCuts()[0]->FragmentFile()) << "a URL names no file to open";
  form.VTCutList->viewport()->repaint(); // paints the cell without a preview
  // Empty text is accepted and clears the fragment, unlike a numeric cell, where text that does
  // not evaluate leaves the old value.
  form.EndEdit(0, cttFragment, "");
  EXPECT_EQ("", form.ActiveCuts()[0]->Fragment());
}

TEST(CutParamsFreshInstall, ANewRowOfTheShippedPresetsIsNamedThroughTheCatalogueWindow)
{
  TestApplication();
  TDialogAnswerer answerer;
  QTemporaryDir dir;
  InstallDefaultSettingsFiles(KD_SHIPPED_SETTINGS, dir.path().toStdString());
  TCatalogueLibraries libraries(dir.path().toStdString());
  TCutEdgeDocument doc;
  doc.LoadFromFile(dir.filePath("CutEdge.xml").toStdString());
  TCutChooserState state;
  std::vector<std::string> offered;
  // Capturing locals by reference holds because ChooseCutBox below does not return until this step
  // has closed the form.
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TFrmCutParams*>(QApplication::activeModalWidget());
    ASSERT_NE(nullptr, form);
    EXPECT_GE(form->ActiveCuts().size(), 2u) << "the chooser starts with presets to choose";
    // The row count before the addition is also the index of the new row, which is appended last;
    // the EndEdit calls below rely on that.
    const int before = static_cast<int>(form->ActiveCuts().size());
    form->ButtonAdd->click();
    ASSERT_EQ(before + 1, static_cast<int>(form->ActiveCuts().size()));
    // The new row's focused cell is in editing: the name's.
    ASSERT_EQ(cttName, form->VTCutList->currentColumn());
    auto* edit = form->VTCutList->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(nullptr, edit);
    ASSERT_FALSE(edit->actions().isEmpty());
    // The choice is seen on the cell: a line edit draws an action by its picture.
    const QImage picture = edit->actions().first()->icon().pixmap(16, 16).toImage();
    ASSERT_FALSE(picture.isNull()) << "the choice has no picture";
    bool drawn = false;
    // An image can be non-null and still fully transparent, so the scan looks for at least one
    // pixel with some opacity.
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        drawn = drawn || qAlpha(picture.pixel(x, y)) > 0;
    EXPECT_TRUE(drawn) << "the choice's picture is empty";
    // Queued ahead of the trigger below, which blocks in the catalogue window's modal loop; this
    // inner step runs there and closes that window.
    QTimer::singleShot(0, [&] {
      auto* window = qobject_cast<TFormChooseMaterial*>(QApplication::activeModalWidget());
      ASSERT_NE(nullptr, window);
      for (int i = 0; i < window->ListMaterials->count(); ++i)
        offered.push_back(FromQt(window->ListMaterials->item(i)->text()));
      const auto found = window->ListMaterials->findItems(QStringLiteral("Паз 4×4"), Qt::MatchExactly);
      ASSERT_EQ(1, found.size());
      window->ListMaterials->setCurrentItem(found[0]);
      window->Buttons->button(QDialogButtonBox::Ok)->click();
    });
    edit->actions().first()->trigger();
    EXPECT_EQ("Паз 4×4", FromQt(edit->text()));
    // The window took the focus, which ended the edit; the name is stored all the same.
    EXPECT_EQ("Паз 4×4", form->ActiveCuts().back()->Name());
    // Together with the name, these four fill the columns visible for a rectangle; OK is refused
    // while one of them is empty.
    form->EndEdit(before, cttSign, "П4×4");
    form->EndEdit(before, cttWidth, "4");
    form->EndEdit(before, cttDepth, "4");
    form->EndEdit(before, cttOffset, "12");
    form->VTCutList->setCurrentCell(before, cttName);
    form->ButtonOK->click();
    // A refused OK leaves the form open. Cancelling then ends the modal loop, so the test fails on
    // the null result instead of hanging.
    if (form->isVisible())
      form->ButtonCancel->click();
  });
  TCutParams* chosen = TFrmCutParams::ChooseCutBox(doc.Cuts(), state);
  // Any message counts as a failure here. They are listed before the null check, which would
  // otherwise end the test without telling why OK was refused.
  for (const auto& m : answerer.Messages)
    ADD_FAILURE() << m.Text;
  ASSERT_NE(nullptr, chosen);
  EXPECT_EQ("Паз 4×4", chosen->Name());
  EXPECT_DOUBLE_EQ(4, chosen->Width());
  EXPECT_FALSE(offered.empty());
}
