// The progress window of the drawings, offscreen: what it shows, its Cancel button, and
// an assembly drawing stopped by it.
#include "drawings/widgets/DrawingProgress.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/sheets/DrawingObjects.h"
#include "drawings/widgets/tests/WindowTestSupport.h"
#include "widgets/FormProgress.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Finds the window through Qt's list of top-level widgets, because MakeDrawingProgress hands back
// just the interface. That list holds hidden widgets too, so the visibility test lets a null
// result mean that no progress window is showing.
TFormProgress* OpenProgressForm()
{
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = dynamic_cast<TFormProgress*>(w); f && f->isVisible())
      return f;
  return nullptr;
}

class DrawingProgress : public TDrawingWindowTest {};

TEST_F(DrawingProgress, ShowsTheStepAndHandsOnTheCancelButton)
{
  std::unique_ptr<IFormProgress> p = MakeDrawingProgress("Создание сборочного чертежа", 3);
  TFormProgress* form = OpenProgressForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle().toStdString(), "Создание сборочного чертежа");
  EXPECT_EQ(form->ProgressCount(), 3);
  bool cancel = false;
  // The flag is passed by reference; with nothing pressed yet the call must leave it false.
  p->OnProgress(40, cancel, "Загрузка...");
  EXPECT_EQ(form->LabelProc->text().toStdString(), "Загрузка...");
  EXPECT_FALSE(cancel);
  EXPECT_FALSE(p->Cancel());
  QTest::mouseClick(form->ButtonCancel, Qt::LeftButton);
  EXPECT_TRUE(p->Cancel());
  // The click is known to Cancel() at once, but the caller's own flag turns true through the next
  // OnProgress call.
  p->OnProgress(50, cancel, "");
  EXPECT_TRUE(cancel);
  // Destroying the interface object must take the window off the screen with it.
  p.reset();
  EXPECT_EQ(OpenProgressForm(), nullptr);
}

TEST_F(DrawingProgress, CancelPressedStopsAnAssemblyDrawingEmpty)
{
  TCreateDrawingsParamsStore store;
  // The inner block destroys the drawing and the editor scope before the previous store is put
  // back, so neither outlives the settings it was built on.
  TCreateDrawingsParamsStore* previous = SetCreateDrawingsParamsStore(&store);
  {
    TEditorScope scope(W->Editor().Context);
    W->Editor().Context.NotDraw = true;
    TCreateDrawingsParamsSet& set = *CreateDrawingsParams().ActiveSet();
    set.Shtamp.ShtampType = shtNone;
    set.Assembly.AsmViews = AsmView(avFront) | AsmView(avTop);
    Panel("1");
    TDrawingObj obj(DS.Model());
    obj.DrawingObjType = dotAssembly;
    TDrawingAssembly d(&obj, W->Editor().Context, W->Editor().Model);
    int made = 0;
    // The drawing calls this factory for its window; made proves it was called exactly once, so
    // the empty buffer below comes from a run that really reached the window.
    d.ProgressWindow = [&made](const std::string& Text, int Steps) {
      std::unique_ptr<IFormProgress> p = MakeDrawingProgress(Text, Steps);
      ++made;
      // The user cancels as soon as the window shows.
      if (TFormProgress* form = OpenProgressForm())
        QTest::mouseClick(form->ButtonCancel, Qt::LeftButton);
      return p;
    };
    d.BuildDrawing();
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(d.Cancel());
    EXPECT_EQ(d.OblOkn().TekBufer()->Count(), 0);
    EXPECT_EQ(OpenProgressForm(), nullptr);
  }
  SetCreateDrawingsParamsStore(previous);
}

} // namespace
