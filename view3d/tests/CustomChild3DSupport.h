// The 3D document window on a display (xvfb-run) with a host of its own: the host
// records what the window asks of it, the settings object and the file dialogs are the
// test's, and the window is shown with its control's context.
#pragma once

#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "persistence/TempFile.h"
#include "services/DialogAnswerer.h"
#include "settings/ActionDataStorage.h"
#include "settings/FileDialogKinds.h"
#include "settings/MvrParams.h"
#include "settings/SettingsFolders.h"
#include "view3d/CustomChild3D.h"
#include "view3d/Window3DOptions.h"

#include "view3d/tests/Control3DSupport.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Gives document-window tests a private world: a temporary folder tree for the program, settings,
// documents and temp paths, a recording host and scripted file dialogs. The fixture's SetUp puts
// these into process-wide settings, and TearDown takes them out again once the windows are gone.
// Tests get a window through KD_SHOWN_WINDOW3D, drive it, and then read what the host, the dialogs
// and the window counted.
class TFakeHost3D : public TQuietMainForm {
public:
  std::shared_ptr<IDynParameters> GetParams() override { return Panel; }
  TActionDataStorage* GetDataStorage() override { return &Storage; }
  int Progress(int Value) override
  {
    Progresses.push_back(Value);
    return 0;
  }
  void BeginProgress(const std::string& Caption) override { ProgressCaptions.push_back(Caption); }
  TMaterialList* GetMaterialList() override { return &Materials; }
  bool OpenFile(const std::string& FileName, bool AsNew) override
  {
    Opened.push_back(FileName);
    // Opened and OpenedAsNew grow together, so entry i of both belongs to the same call.
    OpenedAsNew.push_back(AsNew);
    return true;
  }
  void SettingsChanged() override { ++SettingsChanges; }
  void ShowHint(const std::string& Hint, TInfoMessageKind) override { Hints.push_back(Hint); }
  void UpdateInterface() override { ++InterfaceUpdates; }

  // Null until a test assigns it, and GetParams hands out that null.
  std::shared_ptr<IDynParameters> Panel;
  TActionDataStorage Storage;
  TMaterialList Materials;
  std::vector<std::string> Opened, Hints, ProgressCaptions;
  std::vector<int> Progresses;
  std::vector<bool> OpenedAsNew;
  int SettingsChanges = 0, InterfaceUpdates = 0;
};

// The save dialog answers the queued names, cancelling when none is left.
class TScriptedFileDialogs : public IFileDialogRunner {
public:
  bool Run(TFileDialogRun& R) override
  {
    // Recorded before the answer is filled in, so Runs keeps the request as the window made it,
    // cancelled runs included.
    Runs.push_back(R);
    if (Answers.empty())
      return false;
    // An answer {"a.bmp", 2} fills both Files and FileName with "a.bmp" and FilterIndex with 2,
    // and is then used up.
    R.Files = {Answers.front().first};
    R.FileName = Answers.front().first;
    R.FilterIndex = Answers.front().second;
    Answers.erase(Answers.begin());
    return true;
  }
  bool RunColor(TColor&) override { return false; }
  std::vector<std::pair<std::string, int>> Answers;
  std::vector<TFileDialogRun> Runs;
};

// The window with the document window's own key handling counted.
class TTestChild3D : public TCustomChild3D {
public:
  using TCustomChild3D::TCustomChild3D;
  int InheritedKeys = 0;

protected:
  // The base handler is not called, so a key that gets here is counted and goes no further.
  void InheritedKeyDown(uint16_t&, TShiftState) override { ++InheritedKeys; }
};

class CustomChild3DFixture : public Control3DFixture {
protected:
  void SetUp() override
  {
    Control3DFixture::SetUp();
    RegisterFurnitureClasses();
    Home = std::make_unique<TTempFolder>("kd_child3d_");
    const std::filesystem::path root = Home->Path();
    for (const char* sub : {"program", "config", "docs", "temp"})
      std::filesystem::create_directories(root / sub);
    SetProgramFolder((root / "program/").string());
    SetSpecialFolderPath(CSIDL_APPDATA, (root / "config/").string());
    SetSpecialFolderPath(CSIDL_PERSONAL, (root / "docs/").string());
    Params = std::make_unique<TMvrParams>("", false);
    SetMvrParams(Params.get());
    Params->Paths().TEMP.SetRealPath((root / "temp/").string());
    ClearDialogProperties();
    // Dialogs is a member of the fixture, so the earlier runner is kept to replace it before the
    // fixture dies.
    PreviousRunner = SetFileDialogRunner(&Dialogs);
    Hooks = Window3DHooks();
  }
  void TearDown() override
  {
    // The hooks come back first, so the windows close with the hooks that were there before the
    // test.
    Window3DHooks() = Hooks;
    // Windows close while the settings and the dialog runner are still installed; the event rounds
    // then deliver what closing them posted.
    Windows.clear();
    for (int i = 0; i < 3; ++i)
      QCoreApplication::processEvents();
    SetFileDialogRunner(PreviousRunner);
    ClearDialogProperties();
    // The global pointer is cleared before the object it points to is destroyed.
    SetMvrParams(nullptr);
    Params.reset();
    SetProgramFolder("");
    SetSpecialFolderPath(CSIDL_APPDATA, "");
    SetSpecialFolderPath(CSIDL_PERSONAL, "");
    Home.reset();
    Control3DFixture::TearDown();
  }

  // A shown window; null when the display gives no context.
  TTestChild3D* NewWindow(int Width = 600, int Height = 400)
  {
    // Windows owns the window; the pointer returned is good until TearDown clears the list.
    Windows.push_back(std::make_unique<TTestChild3D>(Host, FGroup.get()));
    TTestChild3D* w = Windows.back().get();
    w->resize(Width, Height);
    w->show();
    TControl3D* c = w->Control3D();
    // Context and exposure arrive through events, so both are polled; 400 rounds with a 2 ms sleep
    // wait at least 0.8 s before giving up.
    for (int i = 0; i < 400 && !(c->RCAvailable() && c->windowHandle() && c->windowHandle()->isExposed()); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(2);
    }
    QCoreApplication::processEvents();
    return c->RCAvailable() ? w : nullptr;
  }

  std::string PathOf(const std::string& Name) const { return Home->PathOf(Name); }

  std::shared_ptr<TFakeHost3D> Host = std::make_shared<TFakeHost3D>();
  std::unique_ptr<TTempFolder> Home;
  std::unique_ptr<TMvrParams> Params;
  TScriptedFileDialogs Dialogs;
  IFileDialogRunner* PreviousRunner = nullptr;
  TWindow3DHooks Hooks;
  TDialogAnswerer Answers;
  std::vector<std::unique_ptr<TTestChild3D>> Windows;
};

// Expands to a declaration and an if, so it must stand at block level, in a function returning
// void because GTEST_SKIP returns from it.
#define KD_SHOWN_WINDOW3D(Var)                                                                          \
  TTestChild3D* Var = NewWindow();                                                                      \
  if (!Var)                                                                                             \
  GTEST_SKIP() << "No OpenGL context on this display (" << qPrintable(QGuiApplication::platformName()) \
               << ")"
