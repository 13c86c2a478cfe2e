// The main form as the drawing-set maker's host: what it does when a run begins and
// ends and a library was saved, and the window side it installs, whose drawing windows
// are the form's own and whose parts-list dialog runs on the form's 2D editor.
#include "app/Composition.h"
#include "app/FormKandrivel.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/ProgramSettingsTest.h"
#include "drawings/sheets/DrawingForms.h"
#include "drawings/DrawingError.h"
#include "drawings/maker/DrawingMaker.h"
#include "drawings/widgets/DrawingWindows.h"
#include "persistence/Library.h"
#include "settings/MvrParams.h"
#include "settings/SettingsFolders.h"
#include "widgets/ChildForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class DrawingSetHost : public TProgramSettingsTest {};

} // namespace

TEST_F(DrawingSetHost, TheFormWaitsDuringARunAndNamesTheSavedLibrary)
{
  TProgramComposition Composition;
  TFrmKandrivel Form(nullptr, &Composition.FastenerContext(), &Composition);
  Form.BeginDrawingSet();
  EXPECT_NE(QApplication::overrideCursor(), nullptr);
  // The form's controls wait; a window of the run stays usable.
  auto& Windows = dynamic_cast<TDrawingWindowMaker&>(DrawingMakerUI()->DrawingWindows());
  const TDrawingWindowID Id = Windows.NewWindow("Панель");
  TCustomChild* W = &Windows.WindowOf(Id);
  Form.SetMainWindowEnabled(false);
  EXPECT_FALSE(Form.centralWidget()->isEnabled());
  EXPECT_FALSE(Form.menuBar()->isEnabled());
  EXPECT_TRUE(W->isEnabled());
  Form.SetMainWindowEnabled(true);
  EXPECT_TRUE(Form.centralWidget()->isEnabled());
  EXPECT_TRUE(Form.menuBar()->isEnabled());
  DrawingMakerUI()->CloseWindow(Id);
  Form.EndDrawingSet();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  Form.AfterDrawingSet();
  Form.DrawingLibrarySaved("/tmp/Шкаф.bln", true);
  EXPECT_EQ(Form.LastDrawingLibrary(), "/tmp/Шкаф.bln");
  EXPECT_TRUE(Form.statusBar()->currentMessage().contains("/tmp/Шкаф.bln"));
  const std::shared_ptr<IEstimateServices> services = Form.EstimateServices();
  EXPECT_NE(services, nullptr);
  EXPECT_EQ(Form.EstimateServices(), services);
}

TEST_F(DrawingSetHost, TheMakersWindowsAreTheFormsOwn)
{
  TProgramComposition Composition;
  TFrmKandrivel Form(nullptr, &Composition.FastenerContext(), &Composition);
  IDrawingMakerUI* UI = DrawingMakerUI();
  ASSERT_NE(UI, nullptr);
  auto& Windows = dynamic_cast<TDrawingWindowMaker&>(UI->DrawingWindows());
  const TDrawingWindowID Id = Windows.NewWindow("Панель");
  ASSERT_TRUE(Id);
  TCustomChild* W = &Windows.WindowOf(Id);
  // The id is the window's own number.
  EXPECT_EQ(Id.Value(), W->UID());
  EXPECT_EQ(Form.DocumentWindows(), std::vector<TCustomChild*>{W});
  EXPECT_EQ(UI->WindowCaption(Id), "Панель");
  UI->SetWindowCaption(Id, "Панель Лист_1");
  EXPECT_EQ(W->windowTitle().toStdString(), "Панель Лист_1");
  W->DrawingInfo().WriteInteger("ChildUID", 5);
  W->DrawingInfo().WriteInteger("ObjUID", 9);
  W->DrawingInfo().WriteInteger("DrawingObjType", dotSpecific);
  EXPECT_EQ(UI->ModelWindows(5), std::vector<TDrawingWindowID>{Id});
  EXPECT_TRUE(UI->ModelWindows(6).empty());
  EXPECT_EQ(UI->WindowObjectID(Id), 9);
  EXPECT_EQ(UI->WindowDrawingType(Id), dotSpecific);
  EXPECT_FALSE(UI->WindowModified(Id));
  {
    // The sheet goes into a library, also over a document of its name.
    TLibManager manager;
    std::shared_ptr<ILibrary> lib = manager.CreateLibrary(Dir.filePath("set.bln").toStdString());
    for (int i = 0; i < 2; ++i)
      UI->SaveWindowToLibrary(Id, *lib, "Шкаф\\Лист.ldw");
    EXPECT_TRUE(lib->FileExists("Шкаф\\Лист.ldw"));
    std::vector<TLibEntry> files;
    lib->GetFiles("Шкаф", files);
    EXPECT_EQ(files.size(), 1u);
  }
  UI->CloseWindow(Id);
  EXPECT_TRUE(Form.DocumentWindows().empty());
  // A closed window is no longer found by its id.
  EXPECT_THROW(UI->WindowCaption(Id), EDrawingError);

  // The parts-list dialog runs modally; closed, it makes no sheet.
  TUnexpectedModalCloser closer;
  std::vector<TDrawingWindowID> sheets;
  EXPECT_FALSE(UI->RunSpecificationDialog(Dir.filePath("none.spc").toStdString(), sheets));
  EXPECT_TRUE(closer.Stop());
  EXPECT_TRUE(sheets.empty());
}
