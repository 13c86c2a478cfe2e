// The small dialogs of the drawing-set settings, offscreen: the sheet format, the user
// title block, the dimension base, the output information and the scale list; what each
// writes back on OK and what it leaves on cancel.
#include "drawings/widgets/OutputInfoDialog.h"
#include "drawings/widgets/ScaleListDialog.h"
#include "drawings/widgets/TitleBlockDialogs.h"

#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/maker/DrawingMaker.h"
#include "drawings/sheets/DrawingObjects.h"
#include "furniture/FurnitureModel.h"
#include "persistence/XBSNode.h"
#include "drawings/settings/DrawingSetOptions.h"
#include "drawings/settings/PartDrawingParams.h"
#include "drawings/widgets/tests/WindowTestSupport.h"
#include "services/DialogAnswerer.h"
#include "settings/FileDialogKinds.h"
#include "services/Localization.h"
#include "widgets/ComponentTranslation.h"
#include "drawings/widgets/ModelViewFrames.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Works the dialogs mostly by direct calls: a test builds a form on a parameter object, uses its
// public controls, calls accept or reject and compares the object. Accept writes the edits back
// and reject drops them, except in the output information dialog, which hands its materials over
// either way. Entry functions such as ShowOutputInfo block in a modal loop, so their answer is
// queued with a zero timer first. Message boxes and file choices are answered by objects a test
// installs, which also record what was asked.
class SmallDialogs : public TDrawingWindowTest {};

// A file dialog that answers with one name and remembers what it was asked.
class TFileRunner : public IFileDialogRunner {
public:
  bool Run(TFileDialogRun& Run) override
  {
    // Noted before the answer replaces it, so it holds the name the caller proposed.
    Asked.push_back(Run.FileName);
    // An empty Answer acts as a cancelled dialog and leaves the request as it came.
    if (Answer.empty())
      return false;
    Run.FileName = Answer;
    Run.Files = {Answer};
    return true;
  }
  bool RunColor(TColor&) override { return false; }
  std::string Answer;
  std::vector<std::string> Asked;
};

// Names in list order, so a comparison checks sorting and dragging as well as content.
std::vector<std::string> Names(const TMaterials& M)
{
  std::vector<std::string> out;
  for (int i = 0; i < M.Count(); ++i)
    out.push_back(M.Items(i).Name);
  return out;
}

// The order is neither ascending nor descending by name, so the maker's order and both sorts can
// be told apart. New materials start with both marks, Drawing and Specific, set.
TMaterials ThreeMaterials()
{
  TMaterials m;
  for (const char* name : {"ЛДСП Бук", "ДВП", "МДФ"})
    m.Add(TDrawingMaterial(name));
  return m;
}

// Size first, scale second: {1000, 0.3} is a largest size of 1000 drawn at 0.3.
std::vector<std::pair<double, double>> Rows(const TMstbList& L)
{
  std::vector<std::pair<double, double>> out;
  for (const TMstbItem& i : L.Items)
    out.emplace_back(i.MaxGab, i.Mstb);
  return out;
}

} // namespace

TEST_F(SmallDialogs, TheTitleBlockOptionsCancelledChangeNothing)
{
  TCrDrawingShtamp S;
  S.MashFormat = 3;
  S.MashKratn = 2;
  S.MashOrientHoriz = true;
  for (bool ok : {false, true}) {
    // Each round edits a copy, so the second one starts from the same values as the first.
    TCrDrawingShtamp Edited = S;
    TFormShtampOptions F(Edited);
    EXPECT_EQ(F.ComboFormat->currentText(), "А3");
    EXPECT_EQ(F.SpinKratn->value(), 2);
    EXPECT_TRUE(F.ButtonHoriz->isChecked());
    // The combo index is the format number itself: 3 showed "А3" above, and index 0 is saved as 0.
    F.ComboFormat->setCurrentIndex(0);
    F.SpinKratn->setValue(5);
    F.ButtonVert->click();
    ok ? F.accept() : F.reject();
    EXPECT_EQ(Edited.MashFormat, ok ? 0 : 3);
    EXPECT_EQ(Edited.MashKratn, ok ? 5 : 2);
    EXPECT_EQ(Edited.MashOrientHoriz, !ok);
  }
  TFormShtampOptions F(S);
  ASSERT_NE(F.SpinKratn->findChild<QLineEdit*>(), nullptr);
  // The number cannot be typed into the spin box, because its inner line edit is read-only.
  EXPECT_TRUE(F.SpinKratn->findChild<QLineEdit*>()->isReadOnly());
  EXPECT_EQ(F.SpinKratn->maximum(), 9);
}

TEST_F(SmallDialogs, TheUserTitleBlockKeepsACoordinateThatIsNoNumber)
{
  TFileRunner Files;
  IFileDialogRunner* previous = SetFileDialogRunner(&Files);
  ClearDialogProperties();
  TCrDrawingShtamp S;
  S.UserFileName = "old.frw";
  S.Gab1 = {10, 20};
  S.Gab2 = {300.5, 400};
  TFormUserShtamp F(S);
  EXPECT_EQ(F.EditX2->text(), "300.5");
  Files.Answer = "/frag/stamp.frw";
  F.ButtonFile->click();
  EXPECT_EQ(F.EditFileName->text(), "/frag/stamp.frw");
  F.EditX1->clear();
  // The point is dropped here as well, so "1a2.5-" leaves 125. A fraction can still be shown when
  // it is loaded, as the 300.5 in the other field.
  QTest::keyClicks(F.EditX1, "1a2.5-");
  EXPECT_EQ(F.EditX1->text(), "125") << "digits only";
  // Neither an empty field nor "x" is a number, so the coordinates already in the struct stay: 20
  // for Gab1.y and 400 for Gab2.y.
  F.EditY1->setText("");
  F.EditY2->setText("x");
  F.CheckWriteToGabarits->setChecked(true);
  F.accept();
  SetFileDialogRunner(previous);
  ClearDialogProperties();
  EXPECT_EQ(Files.Asked.size(), 1u);
  EXPECT_EQ(S.UserFileName, "/frag/stamp.frw");
  EXPECT_TRUE(S.WriteToGabarits);
  EXPECT_DOUBLE_EQ(S.Gab1.x, 125);
  EXPECT_DOUBLE_EQ(S.Gab1.y, 20);
  EXPECT_DOUBLE_EQ(S.Gab2.x, 300.5);
  EXPECT_DOUBLE_EQ(S.Gab2.y, 400);
}

TEST_F(SmallDialogs, FromTheCentreDisablesTheBaseValue)
{
  TCreateDrawingsParamsDrawing D;
  D.CurrentBase = btFrontTopLeft;
  D.SymmetrBaseType = sbtValue;
  D.SymmetrBaseValue = 12.5;
  TFormSelectBase F(D);
  // BaseButtons and RadioBase are indexed by the enum values, so the order of the buttons has to
  // follow the enums.
  EXPECT_TRUE(F.BaseButtons[btFrontTopLeft]->isChecked());
  EXPECT_TRUE(F.EditValue->isEnabled());
  EXPECT_EQ(F.EditValue->text(), "12.5");
  F.RadioBase[sbtCenter]->click();
  EXPECT_FALSE(F.EditValue->isEnabled());
  EXPECT_FALSE(F.LabelValue->isEnabled());
  F.BaseButtons[bt2DRightBottom]->click();
  F.accept();
  EXPECT_EQ(D.CurrentBase, bt2DRightBottom);
  EXPECT_EQ(D.SymmetrBaseType, sbtCenter);
  // The edit is disabled by now but is still read on accept.
  EXPECT_DOUBLE_EQ(D.SymmetrBaseValue, 12.5) << "what the edit shows";
  for (int i = 0; i < 12; ++i)
    EXPECT_FALSE(F.BaseButtons[i]->icon().isNull()) << i;
}

TEST_F(SmallDialogs, TheBaseValueThatIsNoNumberGivesZeroAndCancelKeepsAll)
{
  TCreateDrawingsParamsDrawing D;
  D.SymmetrBaseType = sbtNone;
  D.SymmetrBaseValue = 7;
  {
    TFormSelectBase F(D);
    EXPECT_FALSE(F.EditValue->isEnabled());
    F.RadioBase[sbtValue]->click();
    EXPECT_TRUE(F.EditValue->isEnabled());
    F.BaseButtons[3]->click();
    F.reject();
  }
  EXPECT_EQ(D.CurrentBase, btBackBottomLeft);
  EXPECT_EQ(D.SymmetrBaseType, sbtNone);
  TFormSelectBase F(D);
  F.RadioBase[sbtValue]->click();
  F.EditValue->clear();
  // The first comma becomes a point and the second is dropped, which leaves 3.51.
  QTest::keyClicks(F.EditValue, "3,5,1");
  EXPECT_EQ(F.EditValue->text(), "3.51");
  F.accept();
  EXPECT_EQ(D.SymmetrBaseType, sbtValue);
  EXPECT_DOUBLE_EQ(D.SymmetrBaseValue, 3.51);
  TFormSelectBase G(D);
  // Text that is no number writes 0 here, whereas the coordinates of the user title block keep
  // their old value.
  G.EditValue->setText("?");
  G.accept();
  EXPECT_DOUBLE_EQ(D.SymmetrBaseValue, 0);
}

TEST_F(SmallDialogs, TheOutputDialogCancelledAfterADragStillReordersTheMakersList)
{
  TMaterials Maker = ThreeMaterials();
  TDrawingObjects Asms;
  {
    TFormOutputInfo F(Maker, Asms);
    EXPECT_FALSE(F.PageControl->isTabVisible(1)) << "no assembly objects";
    EXPECT_EQ(F.SGMaterials->rowCount(), 3);
    // A drag with the mouse from the last row to the first.
    F.show();
    // Mouse input and item rectangles of a table belong to its viewport, so the events are sent
    // there and not to the table.
    QWidget* view = F.SGMaterials->viewport();
    const QPoint from = F.SGMaterials->visualItemRect(F.SGMaterials->item(2, 0)).center();
    const QPoint to = F.SGMaterials->visualItemRect(F.SGMaterials->item(0, 0)).center();
    // Only a press and a release are sent, with no move between them, so the two end points alone
    // must be enough to move row 2 in front of row 0.
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    EXPECT_EQ(Names(F.WorkingList()), (std::vector<std::string>{"МДФ", "ЛДСП Бук", "ДВП"}));
    // Column 1 is the Drawing mark and column 2 the Specific mark; column 0 holds the name.
    F.ToggleCell(0, 1);
    F.reject();
  }
  // The form edits its own working list, yet a reject copies order and marks back as well. Callers
  // cannot rely on cancel to keep the materials as they were.
  EXPECT_EQ(Names(Maker), (std::vector<std::string>{"МДФ", "ЛДСП Бук", "ДВП"}));
  EXPECT_FALSE(Maker.Items(0).Drawing) << "the marks are taken over too";
  EXPECT_TRUE(Maker.Items(0).Specific);
}

// The maker's entry: its stored choice is read first, saved again on OK only, and its
// list takes the dialog's order either way.
TEST_F(SmallDialogs, TheMakersOutputDialogSavesItsChoiceOnOkOnly)
{
  std::unique_ptr<TFurnArticle> Article = TObject3D::CreateTemp<TFurnArticle>(&DS);
  TDrawingMaker Maker;
  Maker.SetFurnInfo(Article.get());
  // Looks the node up anew on each call and gives null while either level is absent, since it may
  // come into being only with a save.
  const auto stored = [&]() -> const TXBSNode* {
    const TXBSNode* drawings = Article->ExtraInfo.FindNode("Drawings");
    return drawings ? drawings->FindNode("Materials") : nullptr;
  };
  // Cancel goes first, while the article has nothing stored. After an OK the node would remain,
  // and its absence could no longer be checked.
  for (bool ok : {false, true}) {
    TMaterials& list = Maker.Materials().MaterialList();
    // Refilled in each round, because the cancelled one has changed the order and a mark too.
    list.Clear();
    list.AddList(ThreeMaterials());
    QTimer::singleShot(0, [ok] {
      auto* form = qobject_cast<TFormOutputInfo*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      // Lifts ДВП to the front; the toggle then clears the Specific mark of that same material,
      // now in row 0.
      form->MoveRow(1, 0);
      form->ToggleCell(0, 2);
      ok ? form->accept() : form->reject();
    });
    EXPECT_EQ(ShowOutputInfo(nullptr, Maker), ok);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"ДВП", "ЛДСП Бук", "МДФ"}));
    EXPECT_FALSE(list.Items(0).Specific);
    const TXBSNode* node = stored();
    EXPECT_EQ(node != nullptr && node->Count() == 3, ok);
  }
}

TEST_F(SmallDialogs, TheOutputGridSortsByNameAndBackToTheMakersOrder)
{
  TMaterials Maker = ThreeMaterials();
  TDrawingObjects Asms;
  TFormOutputInfo F(Maker, Asms);
  EXPECT_EQ(F.SGMaterials->horizontalHeaderItem(0)->text(), "Материал");
  // The header's signal is emitted by hand, which spares the test a mouse click at the right
  // place. Each step goes on from the maker's order to ascending, to descending and round again.
  F.SGMaterials->horizontalHeader()->sectionClicked(0);
  EXPECT_EQ(F.SortState(), 1);
  EXPECT_EQ(F.SGMaterials->horizontalHeaderItem(0)->text(), "Материал (По возрастанию)");
  EXPECT_EQ(Names(F.WorkingList()), (std::vector<std::string>{"ДВП", "ЛДСП Бук", "МДФ"}));
  // Made while sorted: МДФ is in row 2 here, in row 0 when descending and in row 2 again at the
  // end. The mark has to travel with the material and not stay with a row.
  F.ToggleCell(2, 2); // МДФ loses its parts-list mark
  F.AdvanceSort();
  EXPECT_EQ(F.SGMaterials->horizontalHeaderItem(0)->text(), "Материал (По убыванию)");
  EXPECT_EQ(Names(F.WorkingList()), (std::vector<std::string>{"МДФ", "ЛДСП Бук", "ДВП"}));
  F.AdvanceSort();
  EXPECT_EQ(F.SortState(), 0);
  EXPECT_EQ(Names(F.WorkingList()), (std::vector<std::string>{"ЛДСП Бук", "ДВП", "МДФ"}));
  EXPECT_FALSE(F.WorkingList().Items(2).Specific) << "the marks survive the way back";
  EXPECT_TRUE(F.WorkingList().Items(2).Drawing);
  F.accept();
  EXPECT_FALSE(Maker.Items(2).Specific);
}

TEST_F(SmallDialogs, TheAllBoxesSetAColumnAndShowWhetherAnyIsMarked)
{
  TMaterials Maker = ThreeMaterials();
  TDrawingObjects Asms;
  TFormOutputInfo F(Maker, Asms);
  // The box is on while at least one row is marked and off when none is. Clicking it while it is
  // on therefore clears the whole column.
  EXPECT_TRUE(F.CheckAllDrawing->isChecked());
  F.CheckAllDrawing->click();
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(F.WorkingList().Items(i).Drawing);
    EXPECT_TRUE(F.WorkingList().Items(i).Specific);
  }
  EXPECT_FALSE(F.CheckAllDrawing->isChecked());
  F.SGMaterials->cellClicked(1, 1);
  EXPECT_TRUE(F.WorkingList().Items(1).Drawing);
  EXPECT_TRUE(F.CheckAllDrawing->isChecked()) << "one marked material is enough";
  F.SGMaterials->cellClicked(1, 0);
  EXPECT_TRUE(F.WorkingList().Items(1).Drawing) << "the name column marks nothing";
  F.CheckAllSpecific->click();
  EXPECT_EQ(F.WorkingList().SpecificCount(), 0);
}

TEST_F(SmallDialogs, TheAssemblyListNamesItsObjectsAndSetsTheirChecks)
{
  TMaterials None;
  TDrawingObjects Asms;
  // Made without an object, this entry gets the label "Модель". The returned references are used
  // after later additions, so the list must not move its objects when it grows.
  TDrawingObj& model = Asms.Add(std::make_unique<TDrawingObj>(nullptr));
  model.DrawingObjType = dotAssembly;
  TDrawingObj& door = Asms.Add(std::make_unique<TDrawingObj>(Panel("", "Дверь левая")));
  door.DrawingObjType = dotAssemblyOnDoor;
  TDrawingObj& block = Asms.Add(std::make_unique<TDrawingObj>(Panel("12", "Тумба")));
  block.DrawingObjType = dotAssemblyOnBlock;
  // Cleared beforehand, yet building the form sets it again: opening the dialog already changes
  // the objects, before any OK.
  block.Checked = false;
  TFormOutputInfo F(None, Asms);
  EXPECT_FALSE(F.PageControl->isTabVisible(0)) << "no materials";
  EXPECT_EQ(F.PageControl->currentIndex(), 1);
  ASSERT_EQ(F.CheckListBox1->count(), 3);
  EXPECT_EQ(F.CheckListBox1->item(0)->text().toStdString(), "[Модель] Модель");
  EXPECT_EQ(F.CheckListBox1->item(1)->text().toStdString(), "[Дверь] Дверь левая");
  // The position as the drawing names show it ("012" under the default length).
  ASSERT_NE(block.Position(), "");
  EXPECT_EQ(F.CheckListBox1->item(2)->text().toStdString(), "[Блок] Тумба (поз." + block.Position() + ")");
  EXPECT_TRUE(block.Checked) << "every item starts checked";
  // The tick goes straight to the object, with no accept in between.
  F.CheckListBox1->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(door.Checked);
  F.CheckAllAssemblies(false);
  EXPECT_FALSE(model.Checked);
  F.CheckAllAssemblies(true);
  EXPECT_TRUE(door.Checked);
  EXPECT_EQ(F.CheckListBox1->item(1)->checkState(), Qt::Checked);
}

TEST_F(SmallDialogs, TheOutputDialogFitsTheSmallScreen)
{
  TMaterials Maker = ThreeMaterials();
  TDrawingObjects Asms;
  TFormOutputInfo F(Maker, Asms);
  // The form's own starting size is checked first, before the resize to a smaller one.
  EXPECT_LE(F.width(), 1366);
  EXPECT_LE(F.height(), 768);
  F.resize(600, 400);
  F.show();
  EXPECT_EQ(F.SGMaterials->columnWidth(1), 70);
  EXPECT_EQ(F.SGMaterials->columnWidth(2), 70);
  // One mark column of 70 plus one pixel, which keeps each box above its own column.
  EXPECT_EQ(F.CheckAllSpecific->x() - F.CheckAllDrawing->x(), 71);
  // The mark columns stand inside the grid, the "Все" boxes above them.
  QTableWidget* grid = F.SGMaterials;
  // The last column must end inside the viewport, or it could be reached only by scrolling.
  EXPECT_LE(grid->columnViewportPosition(2) + 70, grid->viewport()->width());
  // The name column takes what the mark columns leave: they need 2 x 70 = 140, and 10 more pixels
  // are allowed.
  EXPECT_GE(grid->columnWidth(0), grid->viewport()->width() - 150);
  // The left edge of the first mark column in the form's coordinates. The frame width is added
  // because the columns begin inside the grid's frame.
  const int over = grid->mapTo(&F, QPoint(grid->frameWidth() + grid->columnWidth(0), 0)).x();
  EXPECT_NEAR(F.CheckAllDrawing->mapTo(&F, QPoint(0, 0)).x(), over + 5, 3);
}

TEST_F(SmallDialogs, CancelAfterResetKeepsTheScaleList)
{
  TMstbList L;
  L.Koef = 250;
  L.Add(500, 0.5);
  L.Add(1000, 0.25);
  TFormListMSTB F(L);
  EXPECT_EQ(F.RowCount(), 2);
  EXPECT_EQ(F.EditKoef->text(), "250");
  // Reset fills only the dialog: 2 rows become 29 and the coefficient goes from 250 to 300, while
  // the list itself waits for accept.
  F.ButtonReset->click();
  EXPECT_EQ(F.RowCount(), 29);
  EXPECT_EQ(F.EditKoef->text(), "300");
  F.reject();
  EXPECT_EQ(Rows(L), (std::vector<std::pair<double, double>>{{500, 0.5}, {1000, 0.25}}));
  EXPECT_DOUBLE_EQ(L.Koef, 250);

  TFormListMSTB G(L);
  G.ButtonReset->click();
  G.accept();
  EXPECT_EQ(L.Items.size(), 29u) << "OK writes the reset list back";
  EXPECT_DOUBLE_EQ(L.Items.front().MaxGab, 200);
  EXPECT_DOUBLE_EQ(L.Koef, 300);
}

TEST_F(SmallDialogs, RecalculatingDividesTheCoefficientBySize)
{
  TMstbList L;
  TFormListMSTB F(L);
  EXPECT_EQ(F.RowCount(), 1) << "an empty list shows one empty row";
  F.SetCell(0, 0, "1000");
  F.ButtonAdd->click();
  EXPECT_EQ(F.RowCount(), 2);
  EXPECT_EQ(F.Grid->currentRow(), 1);
  EXPECT_EQ(F.Grid->currentColumn(), 1);
  F.SetCell(1, 0, "2000");
  F.ButtonAdd->click();
  // The scale is the coefficient divided by the size: 300 / 1000 = 0.3 and 300 / 2000 = 0.15. A
  // size of 0 is passed over, which avoids the division and keeps the 7.
  F.SetCell(2, 0, "0");
  F.SetCell(2, 1, "7");
  F.EditKoef->setText("300");
  F.ButtonRecalculate->click();
  EXPECT_EQ(F.Cell(0, 1), "0.3");
  EXPECT_EQ(F.Cell(1, 1), "0.15");
  EXPECT_EQ(F.Cell(2, 1), "7") << "a zero size is left alone";
  // Changed after the recalculation, so 7 is stored with 3000; another recalculation would have
  // made it 0.1.
  F.SetCell(2, 0, "3000");
  F.accept();
  EXPECT_EQ(F.result(), QDialog::Accepted);
  EXPECT_EQ(Rows(L), (std::vector<std::pair<double, double>>{{1000, 0.3}, {2000, 0.15}, {3000, 7}}));
}

TEST_F(SmallDialogs, RecalculatingWithoutACoefficientAsksForIt)
{
  // Has to exist before the click: it answers the message box, which would otherwise wait for a
  // user, and records the text.
  TDialogAnswerer Answers;
  TMstbList L;
  L.Add(1000, 1);
  TFormListMSTB F(L);
  F.EditKoef->setText("");
  F.ButtonRecalculate->click();
  ASSERT_EQ(Answers.Messages.size(), 1u);
  EXPECT_EQ(Answers.Messages[0].Text, "Введите значение коэффициента");
  EXPECT_EQ(F.Cell(0, 1), "1");
}

TEST_F(SmallDialogs, DeletingTheOnlyRowLeavesOneEmptyRow)
{
  TMstbList L;
  L.Add(1000, 0.3);
  TFormListMSTB F(L);
  // The grid is not left without rows, just as an empty list opens with one empty row.
  F.ButtonDelete->click();
  EXPECT_EQ(F.RowCount(), 1);
  EXPECT_EQ(F.Cell(0, 0), "");
  EXPECT_EQ(F.Cell(0, 1), "");

  TMstbList Three;
  Three.Add(100, 3);
  Three.Add(200, 1.5);
  Three.Add(300, 1);
  TFormListMSTB G(Three);
  // The current row is the last one and disappears, so the cursor must move to row 1, where a
  // further delete still finds a row.
  G.Grid->setCurrentCell(2, 0);
  G.ButtonDelete->click();
  EXPECT_EQ(G.RowCount(), 2);
  EXPECT_EQ(G.Grid->currentRow(), 1) << "the current row stays inside the grid";
  G.Grid->setCurrentCell(0, 0);
  G.ButtonDelete->click();
  EXPECT_EQ(G.Cell(0, 0), "200");
}

TEST_F(SmallDialogs, AnIncompleteRowIsRefused)
{
  TDialogAnswerer Answers;
  TMstbList L;
  L.Add(1000, 0.3);
  TFormListMSTB F(L);
  F.ButtonAdd->click();
  F.SetCell(1, 0, "2000");
  // Set beforehand, so an Accepted result afterwards could only come from this accept.
  F.setResult(QDialog::Rejected);
  F.accept();
  ASSERT_EQ(Answers.Messages.size(), 1u);
  EXPECT_EQ(Answers.Messages[0].Text, "Не все поля таблицы заполнены");
  EXPECT_NE(F.result(), QDialog::Accepted) << "the dialog stays open";
  EXPECT_EQ(Rows(L), (std::vector<std::pair<double, double>>{{1000, 0.3}}));

  // Rows complete, the coefficient missing: still open, and a cancel then loses nothing.
  F.SetCell(1, 1, "0.15");
  F.EditKoef->setText("");
  F.accept();
  ASSERT_EQ(Answers.Messages.size(), 2u);
  EXPECT_EQ(Answers.Messages[1].Text, "Введите значение коэффициента");
  EXPECT_NE(F.result(), QDialog::Accepted);
  F.reject();
  // Both rows were complete when the coefficient stopped the accept, and still the 2000 row is not
  // in the list. All checks must come before the first write, or a cancel after a refusal would
  // keep half of the edits.
  EXPECT_EQ(Rows(L), (std::vector<std::pair<double, double>>{{1000, 0.3}}));
  EXPECT_DOUBLE_EQ(L.Koef, 300);
}

TEST_F(SmallDialogs, ScaleCellsTakeNumbersAndEnterGoesOnToTheScale)
{
  TMstbList L;
  TFormListMSTB F(L);
  F.show();
  F.Grid->setCurrentCell(0, 0);
  F.Grid->editItem(F.Grid->item(0, 0));
  // Lets the cell editor open and take the focus, which the next line depends on.
  QApplication::processEvents();
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  // "x" is dropped, the comma becomes a point and the second separator is dropped: 12.53.
  QTest::keyClicks(editor, "12x,5.3");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(F.Cell(0, 0), "12.53");
  EXPECT_EQ(F.Grid->currentColumn(), 1);
}

// The entries run the dialogs modally: OK from a timer, as a user would close them.
TEST_F(SmallDialogs, TheEntriesAnswerWhetherOkClosedThem)
{
  // One call answers one dialog, so it belongs directly before the entry it is meant for. The size
  // limits are checked here, while the dialog is open.
  const auto closeWith = [](bool Ok) {
    QTimer::singleShot(0, [Ok] {
      if (auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        EXPECT_LE(form->width(), 1366);
        EXPECT_LE(form->height(), 768);
        Ok ? form->accept() : form->reject();
      }
    });
  };
  TCrDrawingShtamp S;
  TCreateDrawingsParamsDrawing D;
  TMstbList L;
  // An empty list would open with one empty row, and OK refuses rows with missing fields; the
  // dialog would then stay open and the entry would not return.
  L.FillDefaults();
  TMaterials M = ThreeMaterials();
  TDrawingObjects A;
  for (bool ok : {true, false}) {
    closeWith(ok);
    EXPECT_EQ(ShowShtampOptions(nullptr, S), ok);
    closeWith(ok);
    EXPECT_EQ(ShowUserShtamp(nullptr, S), ok);
    closeWith(ok);
    EXPECT_EQ(ShowSelectBase(nullptr, D), ok);
    closeWith(ok);
    EXPECT_EQ(ShowListMSTB(nullptr, L), ok);
    closeWith(ok);
    EXPECT_EQ(ShowOutputInfo(nullptr, M, A), ok);
  }
}

// Built texts (grid headers, assembly items) follow the language as the controls do,
// at creation and on a switch while open.
TEST_F(SmallDialogs, TheTextsFollowTheInterfaceLanguage)
{
  TLocalization::SetWindowsTranslator(&TranslateWindows);
  TMstbList L;
  TMaterials M = ThreeMaterials();
  TDrawingObjects A;
  TDrawingObj& block = A.Add(std::make_unique<TDrawingObj>(Panel("", "Тумба")));
  block.DrawingObjType = dotAssemblyOnBlock;
  {
    TFormListMSTB Scales(L);
    TFormOutputInfo Output(M, A);
    // Puts the grid in ascending order, so the header under test is one put together from a title
    // and a sort suffix.
    Output.AdvanceSort();
    TFrameAssemblyParams Frame;
    // Reads the live widgets on every call, so the same comparison serves before and after each
    // language switch.
    const auto texts = [&] {
      return std::vector<std::string>{Scales.windowTitle().toStdString(),
                                      Scales.Grid->horizontalHeaderItem(0)->text().toStdString(),
                                      Scales.Grid->horizontalHeaderItem(1)->text().toStdString(),
                                      Scales.ButtonReset->text().toStdString(),
                                      Output.SGMaterials->horizontalHeaderItem(0)->text().toStdString(),
                                      Output.CheckListBox1->item(0)->text().toStdString(),
                                      Frame.ButtonFront->text().toStdString(),
                                      Frame.FrameModelView->PageControl->tabText(2).toStdString(),
                                      Frame.FrameModelView->ComboPositionsType->itemText(0).toStdString()};
    };
    const std::vector<std::string> russian{"Подбор масштабов чертежей", "Макс. габарит чертежа", "Масштаб", "Сброс",
                                           "Материал (По возрастанию)", "[Блок] Тумба", "Спереди", "Позиции",
                                           "спецзнак"};
    // "Тумба" is the object's own name and stays as it is; only the kind in brackets is
    // translated.
    const std::vector<std::string> english{"Drawing scales", "Max. drawing size", "Scale", "Reset",
                                           "Material (Ascending)", "[Block] Тумба", "Front", "Positions",
                                           "special sign"};
    EXPECT_EQ(texts(), russian);
    TLocalization::SetLanguage("en");
    EXPECT_EQ(texts(), english);
    TLocalization::SetLanguage("ru");
    EXPECT_EQ(texts(), russian);
  }
  TLocalization::SetLanguage("en");
  {
    // Built when the language is already English, so no switch reaches this form; its headers must
    // be translated as they are made.
    TFormListMSTB Scales(L);
    EXPECT_EQ(Scales.Grid->horizontalHeaderItem(0)->text().toStdString(), "Max. drawing size");
  }
  TLocalization::SetLanguage("ru");
  TLocalization::SetLanguage("");
  TLocalization::SetWindowsTranslator(nullptr);
}

// Without a part given, the dialogs work on the active set of the process's settings.
TEST_F(SmallDialogs, ThePlainEntriesEditTheActiveSet)
{
  QTemporaryDir Dir;
  // Takes the place of the process-wide settings. It lives on the stack, so the previous store is
  // put back at the end.
  TCreateDrawingsParamsStore Store;
  TCreateDrawingsParamsStore* previous = SetCreateDrawingsParamsStore(&Store);
  TCreateDrawingsParams& Settings = CreateDrawingsParams(Dir.filePath("CreateDrawings.xml").toStdString());
  // The copy becomes the active set at index 1. Set 0 stays as a control: an entry that wrote to
  // the first set and not the active one would show there.
  Settings.CloneActiveParams();
  TCreateDrawingsParamsSet& active = *Settings.ActiveSet();
  ASSERT_EQ(Settings.ParamsSetList.ActiveSetIndex, 1);
  const auto ok = [] {
    // One callback serves all four dialogs: qobject_cast gives null for the classes that are not
    // open, so only the matching edit is made before the accept.
    QTimer::singleShot(0, [] {
      if (auto* form = QApplication::activeModalWidget()) {
        if (auto* shtamp = qobject_cast<TFormShtampOptions*>(form))
          shtamp->SpinKratn->setValue(7);
        if (auto* base = qobject_cast<TFormSelectBase*>(form))
          base->BaseButtons[bt2DLeftTop]->click();
        if (auto* user = qobject_cast<TFormUserShtamp*>(form))
          user->EditFileName->setText("mine.frw");
        if (auto* scales = qobject_cast<TFormListMSTB*>(form))
          scales->ButtonDelete->click();
        static_cast<QDialog*>(form)->accept();
      }
    });
  };
  ok();
  EXPECT_TRUE(ShowShtampOptions(nullptr));
  ok();
  EXPECT_TRUE(ShowUserShtamp(nullptr));
  ok();
  EXPECT_TRUE(ShowSelectBase(nullptr));
  const size_t rows = active.Drawing.Scopes.Items.size();
  // There must be a second row, because deleting the only one leaves an empty row that OK refuses.
  ASSERT_GT(rows, 1u);
  ok();
  EXPECT_TRUE(ShowListMSTB(nullptr));
  EXPECT_EQ(active.Shtamp.MashKratn, 7);
  EXPECT_EQ(active.Shtamp.UserFileName, "mine.frw");
  EXPECT_EQ(active.Drawing.CurrentBase, bt2DLeftTop);
  EXPECT_EQ(active.Drawing.Scopes.Items.size(), rows - 1);
  EXPECT_NE(Settings.ParamsSetList.Items[0]->Shtamp.MashKratn, 7) << "the other set is left";
  SetCreateDrawingsParamsStore(previous);
}
