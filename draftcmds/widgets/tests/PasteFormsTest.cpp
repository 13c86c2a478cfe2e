/*
 * Checks the paste parameters dialog, the blocks window and the progress window offscreen. The
 * dialog test passes in a factory for a frame with one check box; a queued callback ticks the box
 * and presses a button while the modal call blocks, and the result is read from the parameters
 * afterwards. The remaining tests use the engine fixture and call InstallPasteWindows before
 * asking the engine for a window.
 */
#include "draftcmds/widgets/PasteForms.h"

#include "draft2d/widgets/Blocks.h"
#include "draftcmds/engine/Engine.h"
#include "draftcmds/widgets/tests/EngineTestSupport.h"
#include "settings/ParamsDrawing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// A frame of one check box: the gabarit sizes.
class TCheckFrame : public IModelViewParamsFrame {
public:
  explicit TCheckFrame(int& Loads) : FLoads(Loads), FBox(new QCheckBox) {}
  // The dialog may parent the box and delete it first. QPointer then turns null and the delete
  // does nothing, so the box is freed once either way.
  ~TCheckFrame() override { delete FBox.data(); }
  QWidget* Widget() override { return FBox; }
  void LoadParams(const TMvrModelViewParams& P) override
  {
    ++FLoads;
    FBox->setChecked(P.ShowGabaritSizes);
  }
  void SaveParams(TMvrModelViewParams& P) override { P.ShowGabaritSizes = FBox->isChecked(); }

private:
  int& FLoads;
  QPointer<QCheckBox> FBox;
};

// Closes the modal form with its OK or Cancel after ticking the frame's box.
void CloseWith(bool Ok, QString* Caption = nullptr, QSize* Size = nullptr)
{
  // Must be called before the dialog opens, as the callback runs inside its modal loop. Caption
  // and Size are written from there, so they have to outlive that call.
  QTimer::singleShot(0, [Ok, Caption, Size] {
    auto* form = qobject_cast<TFormClipboardPasteParam*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    if (Caption)
      *Caption = form->windowTitle();
    if (Size)
      *Size = form->size();
    // The cast holds because the factory in the test makes only TCheckFrame, whose widget is a
    // QCheckBox. The box is ticked for Cancel as well, so a cancel has a real change to drop.
    static_cast<QCheckBox*>(form->FrameModelViewParams().Widget())->setChecked(true);
    (Ok ? form->Button2() : form->Button1())->click();
  });
}

TEST(PasteForms, OkWritesTheFrameBackCancelLeavesTheParameters)
{
  int loads = 0;
  const TModelViewParamsFrameFactory make = [&] { return std::make_unique<TCheckFrame>(loads); };
  // An empty InterCaption falls back to the default title; any other text becomes the title
  // itself.
  const struct {
    bool Ok;
    const char* InterCaption;
    const char* Caption;
  } cases[] = {{true, "", "Параметры вставки"}, {false, "Вставка", "Вставка"}};
  for (const auto& c : cases) {
    TMvrModelViewParams p;
    p.ShowGabaritSizes = false;
    p.InterCaption = c.InterCaption;
    QString caption;
    QSize size;
    CloseWith(c.Ok, &caption, &size);
    EXPECT_EQ(ShowClipboardPasteParams(p, make), c.Ok);
    EXPECT_EQ(p.ShowGabaritSizes, c.Ok);
    EXPECT_EQ(caption.toStdString(), c.Caption);
    EXPECT_LE(size.width(), 1366);
    EXPECT_LE(size.height(), 768);
  }
  // Two dialogs were shown and each loaded its frame exactly once.
  EXPECT_EQ(loads, 2);
  TMvrModelViewParams p;
  // Without a factory the call returns false at once. No callback is queued here, so a dialog that
  // opened would block the test.
  EXPECT_FALSE(ShowClipboardPasteParams(p, nullptr));
}

} // namespace

namespace {

class PasteWindowsTest : public TEngineTest {};

} // namespace

TEST_F(PasteWindowsTest, TheBlockSelectionCommandOpensTheBlocksWindowInItsSelectMode)
{
  // Without the window layer the command only ends.
  Cmd->StartCommand("TscmBlockSelectByName");
  Idle();
  EXPECT_EQ(FormBlockOf(*Editor), nullptr);
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
  InstallPasteWindows(*Cmd);
  Cmd->StartCommand("TscmBlockSelectByName");
  Idle();
  TFormBlock* f = FormBlockOf(*Editor);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->Comand, BlockModeSelect);
  // The command is already over while the window stays visible, so the window does not need it
  // running.
  EXPECT_EQ(Cmd->CurrentCommandClass(), CmdClass::Default);
}

TEST_F(PasteWindowsTest, TheProgressWindowCountsItsStepsAndIsNotCancelledByItself)
{
  InstallPasteWindows(*Cmd);
  std::unique_ptr<ICommandProgress> p = Cmd->ProgressWindow("paste", 2);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->Cancel());
  // One of the two announced steps is made, so Cancel is read both before and in the middle of the
  // work.
  p->NextProgress();
  EXPECT_FALSE(p->Cancel());
}
