// The fakes a drawing view's tests drive it with: a recording command engine whose
// step driver runs the installed pick mode, a host main form with a parameter panel of
// plain holders and file dialogs answered by the test; and a fixture with settings in a
// temporary folder, dialogs, an editor and one view of it, a window or a view without
// one, with the helpers the view tests share.
#pragma once

#include "draft2d/editor/ViewInput.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblOkn.h"
#include "services/DialogAnswerer.h"
#include "services/DynControlHolders.h"
#include "settings/FileDialogKinds.h"
#include "settings/MainForm.h"
#include "settings/MvrParams.h"

#include <gtest/gtest.h>

#include <QImage>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TRecordingEngine : public I2DCommandEngine {
public:
  std::vector<std::string> Calls;
  std::string Current = CmdClass::Default;
  std::string Posted;
  bool FFinished = false, FCancelled = false, FFirstRun = true, FEditPending = false;
  int FSub = 0, FStep = 0;
  TPickModeProc PickMode;
  int PickNumber = 0;
  bool AutoExists = false, AutoActive = false;
  int AutoTool = 0;
  int StepsOn = 0, StepsOff = 0;
  std::vector<std::string> Errors;
  bool OpenResult = true;

  int Count(const std::string& Call) const;

  void RunCommandStep(bool Draw) override;
  std::string CurrentCommandClass() const override { return Current; }
  void StartCommand(const std::string& ClassName) override;
  void PostCommand(const std::string& ClassName) override;
  void ClearPostedCommand() override;
  void FinishCommand() override;
  void CancelCommand() override;
  void RunCommandNow(const std::string& ClassName) override;
  bool OpenFragment(const std::string& FileName) override;
  bool Finished() const override { return FFinished; }
  void SetFinished(bool Value) override { FFinished = Value; }
  bool Cancelled() const override { return FCancelled; }
  int SubCommand() const override { return FSub; }
  void SetSubCommand(int Value) override { FSub = Value; }
  int CommandStep() const override { return FStep; }
  void SetCommandStep(int Step) override { FStep = Step; }
  bool FirstRun() const override { return FFirstRun; }
  void ClearFirstRun() override { FFirstRun = false; }
  void DoMouseDown() override { Calls.push_back("DoMouseDown"); }
  void MouseMiddleButtonDown() override { Calls.push_back("MouseMiddleButtonDown"); }
  void MouseMiddleButtonUp() override { Calls.push_back("MouseMiddleButtonUp"); }
  void KeyDown(int& Key, TShiftState Shift) override;
  void KeyUp(int& Key, TShiftState Shift) override;
  void UpdateHint() override {}
  void UpdateCtrls() override { Calls.push_back("UpdateCtrls"); }
  void Error(const std::string& Text) override { Errors.push_back(Text); }
  void SetErrorHintState(bool) override {}
  void SetPickMode(TPickModeProc Proc, int Number) override;
  void ClearPickMode() override;
  void EditSelected() override { Calls.push_back("EditSelected"); }
  void CollectElementGrips() override { Calls.push_back("CollectElementGrips"); }
  bool ElementEditPending() const override { return FEditPending; }
  void SetElementEditPending(bool Value) override { FEditPending = Value; }
  void CreateAutoCommand() override { AutoExists = true; }
  bool AutoCommandExists() const override { return AutoExists; }
  bool AutoCommandActive() const override { return AutoActive; }
  int AutoToolIndex() const override { return AutoTool; }
  void RunAutoCommand(int Tool) override;
  void DeactivateAutoCommand() override { AutoActive = false; }
};

class TFakePos : public IDynPos {
public:
  double X = 0, Y = 0, Z = 0;
  double GetX() const override { return X; }
  void SetX(double Value) override { X = Value; }
  double GetY() const override { return Y; }
  void SetY(double Value) override { Y = Value; }
  double GetZ() const override { return Z; }
  void SetZ(double Value) override { Z = Value; }
};

class TFakeParams : public IDynParameters {
public:
  std::shared_ptr<TFakePos> Pos = std::make_shared<TFakePos>();
  std::vector<std::pair<std::string, std::shared_ptr<IDynButton>>> Items;
  std::vector<std::string> Order;
  std::vector<std::pair<int, int>> Popups;
  int Digits = -1;
  std::shared_ptr<TDynButtonHolder> Add(const std::string& Kind, const std::string& Caption);

  void ChildWindowActivated() override {}
  std::shared_ptr<IDynButton> AddButton(const std::string& Caption) override { return Add("button", Caption); }
  std::shared_ptr<IDynButton> AddTextButton(const std::string& Caption) override { return Add("text", Caption); }
  std::shared_ptr<IDynButton> AddApplyButton(const std::string& Caption) override { return Add("apply", Caption); }
  std::shared_ptr<IDynButton> AddMenuItem(const std::string& Caption) override { return Add("item", Caption); }
  std::shared_ptr<IDynSeparator> AddSeparator() override;
  std::shared_ptr<IDynFloat> AddFloat(const std::string&, double) override { return nullptr; }
  std::shared_ptr<IDynInteger> AddInteger(const std::string&, int) override { return nullptr; }
  void GroupButtons(const std::vector<std::shared_ptr<IDynButton>>&) override {}
  void BeginUpdate() override {}
  void EndUpdate() override {}
  std::shared_ptr<IDynPos> GetPos() override { return Pos; }
  std::shared_ptr<IDynButton> AddMenuItemFor(const std::shared_ptr<IDynButton>& Button) override;
  std::shared_ptr<IDynButton> AddCheckMenuItem(const std::string& Caption) override { return Add("check", Caption); }
  std::shared_ptr<IDynSeparator> AddMenuSeparator(bool Strong) override;
  void ShowPopupMenu(int X, int Y) override { Popups.emplace_back(X, Y); }
  void SetDigits(int Value) override { Digits = Value; }
  // The item of that caption; null when none.
  std::shared_ptr<IDynButton> Item(const std::string& Caption) const;
};

class TFakeHost : public TQuietMainForm {
public:
  std::shared_ptr<TFakeParams> Params = std::make_shared<TFakeParams>();
  int Refreshes = 0, Notices = 0;
  bool Properties = false;

  std::shared_ptr<IDynParameters> GetParams() override { return Params; }
  void UpdateContent() override { ++Refreshes; }
  bool GetElementPropertiesShown() override { return Properties; }
  void SetElementPropertiesShown(bool Value) override { Properties = Value; }
  void DraftOptionsChanged() override { ++Notices; }
};

class TFakeFileRunner : public IFileDialogRunner {
public:
  std::deque<std::optional<std::pair<std::string, int>>> Answers;
  std::vector<TFileDialogRun> Runs;
  bool Run(TFileDialogRun& Run) override;
  bool RunColor(TColor&) override { return false; }
};

// What a view's fixture keeps besides the view: settings whose folders lie in a
// temporary folder, the dialogs and file dialogs answered by the test, the editor
// driven by the recording engine until a test puts another in, and the host.
class TViewTestBase : public ::testing::Test {
protected:
  void MakeEnvironment();
  // After the view went.
  void DropEnvironment();
  // The view the helpers work on.
  virtual T2DViewInput& FixtureView() const = 0;
  // Called once the editor is made, before its first view.
  virtual void EditorMade() {}
  // F runs after the event, as a host's message loop runs what was posted to it;
  // RunLater runs what was put off, DropLater forgets it.
  virtual void Later(std::function<void()> F) = 0;
  virtual void RunLater() = 0;
  virtual void DropLater() = 0;
  // What the view's canvas shows.
  virtual QImage Screen() const = 0;

  // A line of line type 1 in the current layer of the view's document.
  TElement* AddLine(const Pnt& A, const Pnt& B);
  TElement* AddTextAt(const Pnt& P, const std::string& Text);
  // A new layer of the current view holding one line.
  TOblBufer* AddLayerWithLine(const std::string& Name);
  // The pixel of a world point in the view.
  TCanvasPoint Pixel(const Pnt& P) const;
  TOblBufer& Layer() const;
  // A view where one pixel is one drawing unit, the origin at the bottom-left pixel.
  void PlainView();

  std::filesystem::path Folder;
  std::unique_ptr<TMvrParams> Params;
  std::unique_ptr<TDialogAnswerer> Answers;
  TFakeFileRunner Files;
  IFileDialogRunner* PreviousRunner = nullptr;
  std::unique_ptr<T2DEditor> Editor;
  TRecordingEngine Engine;
  // The engine the fixture, as the views' host, gives each new view: the recording one
  // unless a fixture installs another in the editor.
  I2DCommandEngine* WindowEngine = &Engine;
  std::shared_ptr<TFakeHost> Host;
  std::unique_ptr<TEditorScope> Scope;
};

// The fixture of one view of the kind TView, which the derived fixture makes.
template <class TView>
class TViewTest : public TViewTestBase {
protected:
  void SetUp() override
  {
    MakeEnvironment();
    EditorMade();
    Window = NewWindow();
    Engine.AutoExists = true;
  }
  void TearDown() override
  {
    Window.reset();
    DropEnvironment();
  }
  virtual std::unique_ptr<TView> NewWindow() = 0;
  T2DViewInput& FixtureView() const override { return *Window; }

  std::unique_ptr<TView> Window;
};
