// The program's composition gives every panel editor that starts the host that draws
// its band marks and its part drawing with the drawing generator, and takes the hook
// back when it goes.
#include "app/Composition.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/ProgramSettingsTest.h"
#include "drawings/widgets/PanelDrawingHost.h"
#include "drawings/tests/TestScenes.h"
#include "editors3d/panel/PanelEditor.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Undo3D.h"
#include "settings/MvrParams.h"
#include "view3d/ActionOptions.h"
#include "view3d/tests/TestActionView.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class PanelEditorStart : public TProgramSettingsTest {
protected:

  // A panel editor started as the program starts one, on a 200 x 100 panel.
  TFurnPanelEditor* Start()
  {
    TDesigner3D* ds = View.DS();
    // Each editor keeps its own options and undo for as long as it runs.
    Options.push_back(std::make_unique<TActionOptions>(ds, nullptr, nullptr));
    Undo.push_back(std::make_unique<TUndo3D>(ds));
    TFurnPanel* panel = test_scenes::AddPanel(ds->Model(), {.W = 200, .H = 100});
    auto* editor = TBaseAction::New<TFurnPanelEditor>(&View, nullptr, Options.back().get(), Undo.back().get());
    editor->EditPanel(panel);
    return editor;
  }
  void Stop(TFurnPanelEditor* Editor)
  {
    TBaseAction* e = Editor;
    TBaseAction::CancelAndNil(e);
    DrainPosted();
  }

  TTestActionView View{400, 300};
  std::vector<std::unique_ptr<TActionOptions>> Options;
  std::vector<std::unique_ptr<TUndo3D>> Undo;
};

TEST_F(PanelEditorStart, EveryEditorTheProgramStartsDrawsWithTheDrawingGenerator)
{
  EXPECT_FALSE(PanelEditorHooks().NewHost);
  {
    TProgramComposition Composition;
    const std::vector<std::string> missing = EmptyProgramSeams(nullptr);
    EXPECT_EQ(std::count(missing.begin(), missing.end(), "TPanelEditorHooks.NewHost"), 0);
    TFurnPanelEditor* first = Start();
    TFurnPanelEditor* second = Start();
    ASSERT_NE(dynamic_cast<TPanelDrawingHost*>(first->Host()), nullptr);
    ASSERT_NE(dynamic_cast<TPanelDrawingHost*>(second->Host()), nullptr);
    // Each has its own: the workbenches of two editors never meet.
    EXPECT_NE(first->Host(), second->Host());
    EXPECT_TRUE(first->Host()->CanDrawPanel());
    Stop(second);
    Stop(first);
  }
  EXPECT_FALSE(PanelEditorHooks().NewHost);
  const std::vector<std::string> missing = EmptyProgramSeams(nullptr);
  EXPECT_EQ(std::count(missing.begin(), missing.end(), "TPanelEditorHooks.NewHost"), 1);
  // Without the program the editor runs on its own signs.
  TFurnPanelEditor* bare = Start();
  EXPECT_EQ(bare->Host(), nullptr);
  Stop(bare);
}

} // namespace
