// The 3D previews of the browser and of the group editor on a display (xvfb-run): a
// parametric fitting made into the preview, a model file opened without its limits
// frame, and a fastener without valid sizes shown as a caption instead.
#include "fastenerlib/widgets/FastenerSelector.h"
#include "fastenerlib/widgets/ParamFastEditor.h"
#include "fastenerlib/widgets/ParamStringGrid.h"

#include "fastenerlib/tests/TestFolder.h"
#include "furniture/FurnitureInfo.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ImportedMesh.h"
#include "furniture/ParamFastGroup.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/ParamFastenerLibrary.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "furniture/InstallationScheme.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/TriMesh.h"
#include "services/DialogAnswerer.h"
#include "view3d/Control3D.h"
#include "view3d/GLControl.h"

#include <QApplication>
#include <QLabel>
#include <QThread>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Each test gets its own folder, library file and browser context, so a test that hides the
// preview or rewrites the library leaves the next one untouched.
class PreviewGLTest : public ::testing::Test {
protected:
  // Qt refers to argc and argv for as long as the application lives, so they are static. The
  // application is made only when the process has none, and it is not deleted here, so later
  // suites can go on using it.
  static void SetUpTestSuite()
  {
    static int argc = 1;
    static char name[] = "fastenerlib_gl_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
      // Runs before the application object is constructed, and is skipped together with it when
      // one exists already.
      PrepareGLControls();
      new QApplication(argc, argv);
    }
    RegisterFurnitureClasses();
  }
  // Writes a library of one screw to disk, because the browser's cache is loaded from folders and
  // not from a database in memory. The group and fastener names set here form the path by which
  // the first test finds its item.
  void SetUp() override
  {
    fs::create_directories(Folder / "fast");
    fs::create_directories(Folder / "frag");
    TParamFastDB db(FurnitureFastenerFactory());
    db.Clear();
    auto* screw = dynamic_cast<TScrewFastener*>(db.AddGroup(pftScrew, "Евровинты")->AddNew());
    screw->SetName("Конфирмат");
    screw->d1 = 7;
    screw->h = 50;
    db.SaveToFile(Folder / "fast/Fasteners.config");
    // PreviewOn has to be set before a browser is made from the context: the tests expect its
    // preview to be visible right after show().
    Context.GLGroup = &Group;
    Context.PreviewOn = true;
  }
  void TearDown() override
  {
    // The test body's windows are destroyed by now, while the fixture's members still live, so
    // events left over are handled before those go. Handling one event can post another, hence
    // several rounds.
    for (int i = 0; i < 3; ++i)
      QCoreApplication::processEvents();
  }
  // True once the control shows with its context; false when the display gives none.
  static bool WaitForContext(TControl3D* Control)
  {
    // A round handles events for up to about 10 ms and then sleeps 2 ms, so a display that gives
    // no context costs roughly 0.8 to 5 seconds before the test is skipped. The window handle is
    // null until the native window exists, so it is tested before isExposed().
    for (int i = 0; i < 400 && !(Control->RCAvailable() && Control->window()->windowHandle() &&
                                 Control->window()->windowHandle()->isExposed());
         ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(2);
    }
    QCoreApplication::processEvents();
    // The context alone decides the answer: a control that has one but was not exposed in time
    // still counts as ready.
    return Control->RCAvailable();
  }

  TTestFolder Folder;
  // Declared before Context, which points to it, so the group is destroyed after the context.
  TGLControlGroup Group;
  TFastenerSelectorContext Context;
  TDialogAnswerer Dialogs;
};

} // namespace

TEST_F(PreviewGLTest, BrowserShowsTheChosenFittingAndAModelFileWithoutItsLimits)
{
  // A model file with a box and the limits frame its editor left in it.
  {
    // The writer lives in a block of its own, so it is gone before the browser makes its preview
    // in the same group. The file must be on disk before the cache is loaded.
    TControl3D writer(&Group);
    auto* mesh = TObject3D::CreateOwned<TImportedMesh>(writer.Model());
    TTriangleList* list = mesh->AddTriList(nullptr);
    list->AddRect(TVector3d(0, 0, 0), TVector3d(0, 10, 0), TVector3d(10, 0, 0), false, true);
    // The frame is saved into the file, so its absence from the preview later is the browser's
    // doing.
    TObject3D::CreateOwned<TModelLimits>(writer.Model());
    writer.SaveFile(Folder / "fast/Угол.f3d");
  }
  TFastenerCache cache;
  cache.Load(Folder / "fast/", Folder / "frag/");
  TFrmFastenerSelector browser(Context, cache, AllFastFilter, ParamFastFilterOf(pftScrew), "");
  browser.show();
  ASSERT_TRUE(browser.PreviewVisible());
  // Without a context only the checks on the model are skipped; that the preview is there has been
  // checked already.
  if (!WaitForContext(browser.Preview()))
    GTEST_SKIP() << "no OpenGL context on this display";

  // An item is found by group name, backslash and fastener name, while the files tab below uses
  // the full path of the file.
  browser.SelectItem(browser.FindItem("Евровинты\\Конфирмат"));
  auto* fitting = dynamic_cast<TFastener*>(browser.Preview()->Model()->FindChild(&TFastener::ClassInfo, true));
  ASSERT_NE(fitting, nullptr);
  EXPECT_GT(fitting->Holes().Count(), 0);
  // The test sets no thickness itself, so 16 has to come from the code under test.
  EXPECT_DOUBLE_EQ(browser.ParamFastener()->Thickness1(), 16);

  browser.ActivateTab(vgtFiles);
  QTreeWidgetItem* file = browser.FindItem(Folder / "fast/Угол.f3d");
  ASSERT_NE(file, nullptr);
  browser.SelectItem(file);
  // Choosing the file replaces what the preview held: the fitting found above must be gone.
  EXPECT_EQ(browser.Preview()->Model()->FindChild(&TFastener::ClassInfo, true), nullptr);
  EXPECT_NE(browser.Preview()->Model()->FindChild(&TImportedMesh::ClassInfo, true), nullptr);
  EXPECT_EQ(browser.Preview()->Model()->FindChild(&TModelLimits::ClassInfo, true), nullptr);

  // Hidden, the preview is gone, and the next browser remembers that.
  browser.SetPreviewVisible(false);
  EXPECT_EQ(browser.Preview(), nullptr);
}

TEST_F(PreviewGLTest, GroupEditorPreviewsTheRowWithItsDrillingAndLimits)
{
  TParamFastGroup group(pftScrew);
  auto* screw = dynamic_cast<TScrewFastener*>(group.AddNew());
  screw->SetName("Винт");
  screw->d1 = 7;
  screw->h = 50;
  screw->SetColor(0x0000FF);
  // No preview state is passed here, unlike in the camera test below.
  TFormParamFastEditor editor(*FastKindEditorInfo(pftScrew), TFastEditorServices{&Group, {}});
  editor.LoadGroup(group);
  editor.show();
  ASSERT_NE(editor.Preview(), nullptr);
  if (!WaitForContext(editor.Preview()))
    GTEST_SKIP() << "no OpenGL context on this display";
  editor.UpdatePreview();
  TModel3D* model = editor.Preview()->Model();
  EXPECT_NE(model->FindChild(&TFastener::ClassInfo, true), nullptr);
  EXPECT_NE(model->FindChild(&TExtrusionBody::ClassInfo, true), nullptr);
  EXPECT_NE(model->FindChild(&TModelLimits::ClassInfo, true), nullptr);
  EXPECT_TRUE(editor.PreviewShown());

  // Sizes that make no fitting show the caption instead.
  editor.Grid()->SetCell(1, 1, "0");
  editor.UpdatePreview();
  EXPECT_FALSE(editor.PreviewShown());
}

TEST_F(PreviewGLTest, TheNextEditorStartsWithTheCameraTheLastOneLeft)
{
  // Both editors get the address of this state, so it is declared before them and outlives them.
  TFastEditorPreviewState state;
  TParamFastGroup group(pftPin);
  {
    // The block destroys the first editor before the state is read. No window is shown and no
    // context awaited, so this test is not skipped on a display without OpenGL.
    TFormParamFastEditor first(*FastKindEditorInfo(pftPin), TFastEditorServices{&Group, {}, &state});
    first.LoadGroup(group);
    ASSERT_NE(first.Preview(), nullptr);
    // 20 is the angle an editor starts with while nothing has been stored. The test sets 35 so
    // that the final check cannot pass on that starting value.
    EXPECT_DOUBLE_EQ(first.Preview()->DS()->AngleX(), 20);
    first.Preview()->DS()->SetAngleX(35);
  }
  EXPECT_DOUBLE_EQ(state.AngleX, 35);
  TFormParamFastEditor second(*FastKindEditorInfo(pftPin), TFastEditorServices{&Group, {}, &state});
  EXPECT_DOUBLE_EQ(second.Preview()->DS()->AngleX(), 35);
}

TEST_F(PreviewGLTest, BrowserShowsTheJointBlockOfAScheme)
{
  {
    TParamFastDB db(FurnitureFastenerFactory());
    // The file from SetUp is loaded first and saved under the same path, so it keeps its screw
    // group and gains the scheme. The block ends before the cache reads it.
    db.LoadFromFile(Folder / "fast/Fasteners.config");
    auto* scheme = dynamic_cast<TInstallationScheme*>(db.AddGroup(pftJoint, "Схемы стыков")->AddNew());
    ASSERT_NE(scheme, nullptr);
    scheme->SetName("Стык");
    TScrewFastener screw;
    screw.SetName("Конфирмат");
    screw.d1 = 7;
    screw.h = 50;
    auto main = std::make_unique<TFurnitureInfo>(nullptr);
    main->SetParams(&screw);
    // The scheme takes over the info; main is null afterwards.
    scheme->SetFurn(std::move(main));
    db.SaveToFile(Folder / "fast/Fasteners.config");
  }
  TFastenerCache cache;
  cache.Load(Folder / "fast/", Folder / "frag/");
  TFrmFastenerSelector browser(Context, cache, AllFastFilter, ParamFastFilterOf(pftJoint), "");
  browser.show();
  ASSERT_TRUE(browser.PreviewVisible());
  if (!WaitForContext(browser.Preview()))
    GTEST_SKIP() << "no OpenGL context on this display";
  browser.ActivateTab(vgtSchemes);
  QTreeWidgetItem* item = browser.FindItem("Схемы стыков\\Стык");
  ASSERT_NE(item, nullptr);
  browser.SelectItem(item);
  auto* block = dynamic_cast<TFurnBlock*>(browser.Preview()->Model()->FindChild(&TFurnBlock::ClassInfo, false));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->DatumMode(), fdmJoint);
  // The scheme is given no joint length, so 300 is what the preview code chooses.
  EXPECT_DOUBLE_EQ(block->JointLength(), 300);
  // The search starts at the block and not at the model, which shows that the fastener and the
  // frame belong to the block.
  EXPECT_NE(block->FindChild(&TFastener::ClassInfo, false), nullptr);
  EXPECT_NE(block->FindChild(&TModelLimits::ClassInfo, false), nullptr);
}
