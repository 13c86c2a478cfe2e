// What the window tests of the drawing generator share: the application object, a
// document window with nothing in it, and a fixture with the settings, a drafting
// workbench and a scene to make panels in.
#pragma once

#include "draftcmds/engine/Workbench.h"
#include "drawings/tests/TestScenes.h"
#include "furniture/FurnPanel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "settings/MvrParams.h"
#include "widgets/ChildForm.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline void StartWindowTestApplication()
{
  static int Argc = 1;
  static char Name[] = "drawings_widgets_tests";
  static char* Argv[] = {Name, nullptr};
  if (!QApplication::instance())
    new QApplication(Argc, Argv);
}

class TPlainChild : public TCustomChild {
public:
  explicit TPlainChild(std::shared_ptr<IMainForm> Host) : TCustomChild(std::move(Host)) {}
  void MakeAutosave() override {}
  bool SaveToFile(bool, const std::string&) override { return true; }
  void InsertFragment() override {}
};

class TDrawingWindowTest : public testing::Test {
protected:
  void SetUp() override
  {
    StartWindowTestApplication();
    RegisterFurnitureClasses();
    Params = std::make_unique<TMvrParams>("", false);
    SetMvrParams(Params.get());
    W = MakeDraftWorkbench();
  }
  // Windows on the workbench's editor are gone before this runs.
  void TearDown() override
  {
    W.reset();
    SetMvrParams(nullptr);
  }
  TFurnPanel* Panel(const std::string& Pos, const std::string& Name = {})
  {
    return test_scenes::AddPanel(DS.Model(), {.W = 500, .H = 300, .ArtPos = Pos, .Name = Name});
  }

  std::unique_ptr<TMvrParams> Params;
  std::unique_ptr<TDraftWorkbench> W;
  TDesigner3D DS;
};
