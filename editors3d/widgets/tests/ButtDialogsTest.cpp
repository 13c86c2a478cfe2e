// The replacement and order dialogs of the panel editor, and the error-check window
// serving the editor.
#include "editors3d/tests/PanelEditorTestSupport.h"
#include "editors3d/widgets/ButtReplacement.h"
#include "editors3d/widgets/ButtsChangeOrder.h"
#include "editors3d/widgets/ErrorChecking.h"
#include "editors3d/widgets/tests/WidgetsApplication.h"

#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>

namespace {

// An edge-band base whose chooser hands out the materials queued.
class TQueuedBase : public TTempButtMaterials {
public:
  // The options are kept first, so a test can look at them even when nothing is handed out. An
  // empty queue gives null, which stands for a chooser left without a choice.
  IButtMaterialPtr ChooseButtMaterial(const TButtChooseOptions& Options) override
  {
    LastOptions = Options;
    if (Queue.empty())
      return nullptr;
    IButtMaterialPtr m = Queue.front();
    Queue.pop_front();
    return m;
  }
  std::deque<IButtMaterialPtr> Queue;
  TButtChooseOptions LastOptions;
};

// Two equal entries "Дуб" 0.4 and one "Бук" 2. Duplicates are allowed before the first Add, so the
// second "Дуб" stays an entry of its own and the dialogs get three materials.
std::shared_ptr<IButtMaterialBase> Current()
{
  auto list = std::make_shared<TTempButtMaterials>();
  list->SetAllowDuplicates(true);
  list->Add("Дуб", 0.4);
  list->Add("Дуб", 0.4);
  list->Add("Бук", 2);
  return list;
}

// Widgets need the application object first, so it is made once for the suite. Dialogs records the
// message boxes in Messages and gives the answers queued with AnswerMessage.
class ButtReplacement : public testing::Test {
protected:
  static void SetUpTestSuite() { EnsureWidgetsApplication(); }
  std::shared_ptr<TQueuedBase> Base = std::make_shared<TQueuedBase>();
  TDialogAnswerer Dialogs;
};

// Rows 1 and 2 hold the equal "Дуб" entries and get different replacements; row 3, "Бук", gets
// none. The two lists handed to the callback must then have two entries each, paired by index.
TEST_F(ButtReplacement, OnlyChosenRowsGoOutAndDuplicatesStayParallel)
{
  TFrmButtReplacement frame(nullptr, Base);
  frame.resize(600, 300);
  int calls = 0;
  std::vector<std::string> oldNames, newNames;
  // The callback runs inside ReplaceOk, not here, and appends to the outer vectors, which is why
  // they are emptied before the second ReplaceOk.
  frame.ReplaceContourEditor([](bool) { return Current(); },
                             [&](const IButtMaterialBase& Old, const IButtMaterialBase& New, bool Selected) {
                               ++calls;
                               EXPECT_FALSE(Selected);
                               ASSERT_EQ(Old.MtCount(), New.MtCount());
                               for (int i = 0; i < Old.MtCount(); ++i) {
                                 oldNames.push_back(Old.GetButtMaterial(i)->Name());
                                 newNames.push_back(New.GetButtMaterial(i)->Name());
                               }
                             });
  EXPECT_TRUE(frame.PanelOptions()->isHidden());
  EXPECT_TRUE(frame.RbAll()->isChecked());
  // Three materials and the heading in row 0 make four rows, so material 0 sits in row 1.
  ASSERT_EQ(frame.MtTable()->rowCount(), 4);
  EXPECT_EQ(frame.MtTable()->item(1, 0)->text(), QStringLiteral("Дуб (0.4)"));
  // The material is queued before ChooseFor, since the chooser takes it from the queue during that
  // call.
  Base->Queue.push_back(ButtMaterial("Клен", 0.4));
  frame.ChooseFor(1);
  EXPECT_FALSE(Base->LastOptions.Flags[0]);
  EXPECT_FALSE(Base->LastOptions.Flags[1]);
  Base->Queue.push_back(ButtMaterial("Ясень", 0.4));
  frame.ChooseFor(2);
  // Both replacements are 0.4 thick like the bands they replace, so no thickness question comes
  // up.
  EXPECT_TRUE(Dialogs.Messages.empty());
  EXPECT_EQ(frame.MtTable()->item(2, 1)->text(), QStringLiteral("Ясень (0.4)"));
  frame.ReplaceOk();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(oldNames, (std::vector<std::string>{"Дуб", "Дуб"}));
  EXPECT_EQ(newNames, (std::vector<std::string>{"Клен", "Ясень"}));
  // A dropped choice goes out no more.
  frame.CancelFor(1);
  oldNames.clear();
  newNames.clear();
  frame.ReplaceOk();
  EXPECT_EQ(newNames, std::vector<std::string>{"Ясень"});
}

// The replace callback is empty because this test never reaches ReplaceOk; only the choice itself
// and its question are looked at.
TEST_F(ButtReplacement, TheThicknessQuestionComesOnlyForPlainBands)
{
  TFrmButtReplacement frame(nullptr, Base);
  frame.ReplaceContourEditor([](bool) { return Current(); }, {});
  // A plain 2 mm band for the plain 0.4 one: asked, and No keeps the row unchanged.
  Base->Queue.push_back(ButtMaterial("Толстая", 2));
  // The answer is queued ahead of ChooseFor, which asks while it runs.
  Dialogs.AnswerMessage(mrNo);
  frame.ChooseFor(1);
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, "Толщина нового материала = 2\r\nТолщина заменяемого = 0.4\r\nПродолжить?");
  EXPECT_TRUE(frame.MtTable()->item(1, 1)->text().isEmpty());
  // An edging material is taken without a word.
  auto edging = std::make_shared<TTempButtMaterial>("Кант");
  // 5 differs from 0.4 as much as the 2 before did, so only the edging set on the next line can be
  // what keeps the question away.
  edging->SetThickness(5);
  edging->SetEdging("kant.frw");
  Base->Queue.push_back(edging);
  frame.ChooseFor(1);
  // Still the one message from the first choice.
  EXPECT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(frame.MtTable()->item(1, 1)->text(), QStringLiteral("Кант [кант]"));
  EXPECT_FALSE(frame.BtnCancelMaterial()->isHidden());
}

// In a frame 600 wide, 1 and 20 pixels fall below a tenth and 590 and 2000 above nine tenths,
// while 300 lies between. UpdateEditor has to bring the stored share back into 0.1 to 0.9.
TEST_F(ButtReplacement, TheFirstColumnStaysWithinATenthAndNineTenths)
{
  TFrmButtReplacement frame(nullptr, Base);
  frame.resize(600, 300);
  frame.show();
  frame.ReplaceContourEditor([](bool) { return Current(); }, {});
  for (int width : {1, 20, 300, 590, 2000}) {
    frame.MtTable()->setColumnWidth(0, width);
    frame.UpdateEditor();
    // The width is streamed out so that a failure tells which of the five values caused it.
    EXPECT_GE(frame.WidthColumn(), 0.1) << width;
    EXPECT_LE(frame.WidthColumn(), 0.9) << width;
  }
}

// With this variant the dialog opens on choosing by hand: the material table is disabled, and
// ReplaceOk calls the last handler once in place of the replace callback.
TEST_F(ButtReplacement, TheScopeVariantStartsByHand)
{
  TFrmButtReplacement frame(nullptr, Base);
  int hand = 0, replaced = 0;
  frame.Replace([](bool) { return Current(); },
                [&](const IButtMaterialBase&, const IButtMaterialBase&, bool) { ++replaced; }, false,
                [&] { ++hand; });
  EXPECT_TRUE(frame.RbBySelect()->isChecked());
  EXPECT_TRUE(frame.RbSelected()->isHidden());
  EXPECT_FALSE(frame.MtTable()->isEnabled());
  frame.ReplaceOk();
  EXPECT_EQ(hand, 1);
  EXPECT_EQ(replaced, 0);
}

class ButtsOrderDialog : public PanelEditorFixture {
protected:
  static void SetUpTestSuite() { EnsureWidgetsApplication(); }
};

// Tag holds the place of a band in the order. The first dialog moves Right above Top and is
// rejected, the second does the same and is accepted, so both the immediate effect and the way
// back are checked.
TEST_F(ButtsOrderDialog, MovesApplyAtOnceAndCancelRestores)
{
  StartEditor();
  BandLeftTopRight();
  {
    TFormButtsChangeOrder form(nullptr, *Editor);
    QListWidget* list = form.ListBox();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("1. Л (Левая)"));
    EXPECT_EQ(list->currentRow(), 0);
    // The first line has nowhere to go up to.
    EXPECT_FALSE(form.ButtonTop()->isEnabled());
    // The selected position shows by its sign.
    EXPECT_EQ(Editor->Selection().size(), 1u);
    // Row 2 is "П"; one step up makes it row 1, the selection goes with it and the number in its
    // text changes from 3 to 2.
    list->setCurrentRow(2);
    QTest::mouseClick(form.ButtonTop(), Qt::LeftButton);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("2. П (Правая)"));
    // Checked while the dialog is still open: the move has already reached the contour.
    EXPECT_LT(ButtsOf(Right()).Butts(0)->Tag, ButtsOf(Top()).Butts(0)->Tag);
    form.reject();
  }
  EXPECT_LT(ButtsOf(Top()).Butts(0)->Tag, ButtsOf(Right()).Butts(0)->Tag);
  EXPECT_LT(ButtsOf(Left()).Butts(0)->Tag, ButtsOf(Top()).Butts(0)->Tag);
  {
    TFormButtsChangeOrder form(nullptr, *Editor);
    form.ListBox()->setCurrentRow(2);
    form.ButtonTopClick(true);
    form.accept();
  }
  Editor->ContourDataChanged(true);
  // The order is now Left, Right, Top; places count from zero, so Right has 1 and Top 2.
  EXPECT_EQ(ButtsOf(Right()).Butts(0)->Tag, 1);
  EXPECT_EQ(ButtsOf(Top()).Butts(0)->Tag, 2);
}

// The window is set in the options before the editor starts. The test holds its own shared
// pointer, so the window can still be asked after the editor is freed.
TEST_F(ButtsOrderDialog, TheErrorWindowSelectsTheElementsOfAContourError)
{
  auto wnd = std::make_shared<TMvrErrorChecking>();
  Options->SetNotifyWnd(wnd);
  StartEditor();
  // A line from (50, 0) to (50, 50) in panel coordinates spoils the contour, so CanClose refuses
  // and reports into the window.
  Contour().AddLine(TransformPoint2D({50, 0}, Editor->ContMatrix()), TransformPoint2D({50, 50}, Editor->ContMatrix()));
  Editor->ContourChanged();
  EXPECT_FALSE(Editor->CanClose());
  ASSERT_TRUE(wnd->GetVisible());
  EXPECT_EQ(wnd->Caption(), "Ошибки контура");
  ASSERT_GE(wnd->Count(), 1);
  // Emptied first, so the two selected elements can only come from picking the line.
  Editor->ClearSelection();
  wnd->SelectLine(0);
  EXPECT_EQ(Editor->Selection().size(), 2u);
  TBaseAction::Free(Editor);
  // The pointer is cleared because the editor it named is gone.
  Editor = nullptr;
  EXPECT_FALSE(wnd->GetVisible());
}

}  // namespace
