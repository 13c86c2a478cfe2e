// The command engine of a 2D drafting editor: exactly one current command, driven by
// the events of the editor's current view. It installs itself into the editor's
// seam (T2DEditor::Engine) and reaches the view, its host and panel through the view's
// interface, so that it runs the same with a window or without one. The
// state of the running command (step, pick mode, shared counters, error state) is
// this object's, one per editor. Commands are made by class name from the classes
// registered with the engine; the name is also their node in the command settings.
#pragma once

#include "draftcmds/engine/Command.h"
#include "platform/SeamEntries.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

class IMainForm;
class TActionDataStorage;
class TAutoCommand;
class T2DEditor;
class I2DView;
class TExtClipboard;
class TLineTypeParams;
struct TParamOtw;
class TcmOperCopyOnCircle;
class TRazmer;
class TcmOformTextCustom;
class TTableGrid;
class IObjectViewProvider;
class TMvrModelViewParams;

// A progress window the engine's host shows: the next step, and the user's request
// to stop.
class ICommandProgress {
public:
  virtual ~ICommandProgress() = default;
  virtual void NextProgress() = 0;
  virtual bool Cancel() const = 0;
};

using TCommandFactory = std::function<std::unique_ptr<TcmCommand>(TCommandEngine&, std::shared_ptr<IDynParameters>)>;

class TCommandEngine : public I2DCommandEngine {
public:
  // Registers TcmDefault and installs itself into Editor; the editor must outlive it.
  explicit TCommandEngine(T2DEditor& Editor);
  ~TCommandEngine() override;
  TCommandEngine(const TCommandEngine&) = delete;
  TCommandEngine& operator=(const TCommandEngine&) = delete;

  void RegisterClass(const std::string& ClassName, TCommandFactory Factory);
  template <class T>
  void Register(const std::string& ClassName)
  {
    RegisterClass(ClassName, [](TCommandEngine& E, std::shared_ptr<IDynParameters> P) {
      return std::make_unique<T>(E, std::move(P));
    });
  }
  bool IsRegistered(const std::string& ClassName) const { return FClasses.count(ClassName) > 0; }

  T2DEditor& Editor2D() const { return FEditor; }
  // The editor's current view and its host; null without a view.
  I2DView* Window() const;
  IMainForm* Host() const;

  // The current command; made (TcmDefault) when none is while a window is current.
  TcmCommand* GetCurrentCommand();
  TcmCommand* CurrentCommand() const { return FCurrent.get(); }
  // Empty: only removes the current command.
  void SetCurrentCommand(const std::string& ClassName);
  // Starts an edit command on the element whose edit points are shown, keeping them.
  void SwitchCommand(const std::string& ClassName);
  const std::string& PostedCommandClass() const { return FPosted; }
  // The host's part after the event that posted: starts the posted class, once.
  void StartPostedCommand();
  // The current window's automatic sub-command, made on first use; null without a window.
  TAutoCommand* GetAutoCommand() const;

  std::string GetPickModePrompt(TInfoMessageKind& Kind);
  void ResetSelectionMode();
  void PrepareSelection();
  void LoadCommandSettings(TActionDataStorage& Storage, TcmCommand& Command);
  void SaveCommandSettings(TActionDataStorage& Storage, TcmCommand& Command);

  // The shared state of the steps.
  bool ErrorHintShown() const { return FErrorHintShown; }
  int PickMode() const;
  int CountSpl = 0;
  int TekCount = 0;
  bool FirstPoint = false;
  // The dimension under the cursor was handed to the dimension edit.
  bool CurSizeAssigned = false;
  // The number of elements of the current layer when the command started; later
  // elements are the command's own.
  int LayerCountAtStart = 0;
  // Opens the information window of the measuring tools with a kind; nothing is shown
  // while none is installed (a window layer installs it).
  std::function<void(int Kind)> ShowInfoForm;
  // The line-type change dialog: fills the parameters, true on OK; the commands that
  // change line types offer that mode only while a window layer installs it.
  std::function<bool(TLineTypeParams& Params)> LineTypeDialog;
  // The layer separation's dialog: the target layer's index in the view, true on OK.
  std::function<bool(int& Layer)> LayerSeparationDialog;
  // The grid copy's parameters dialog: true on OK.
  std::function<bool(TParamOtw& Params)> CopyOnGridDialog;
  // The circle copy's dialog: fills the command's copy fields, true on OK.
  std::function<bool(TcmOperCopyOnCircle& Command)> CopyOnCircleDialog;
  // The dimension text dialog on Dim; Editing when a dimension edit opens it. True on
  // OK, with the text composed and the attributes stored in Dim.
  std::function<bool(TRazmer& Dim, bool Editing)> DimensionTextDialog;
  // The text dialog on the records of the model's OblPrimitiv2D with a caption: true
  // on OK, the records then hold the typed lines and parameters.
  std::function<bool(TcmOformTextCustom& Command, const std::string& Caption)> TextDialog;
  // The table dialog: fills the grid, true on OK.
  std::function<bool(TTableGrid& Grid)> TableDialog;
  // The special-sign dialog for a sign of Kind with its four text fields (Flag: the
  // sign's leader is steep, fewer fields): the fields are copied back whatever the
  // answer, true on OK.
  std::function<bool(int Kind, bool Flag, std::array<std::string, 4>& Texts)> SignDialog;
  // The position lines of a position callout: true on OK with at least one line.
  std::function<bool(std::vector<std::string>& Lines)> PositionGroupDialog;
  // The hatch parameters dialog: true on OK.
  std::function<bool()> HatchDialog;
  // The technical-requirements dialog; nothing is shown while none is installed.
  std::function<void()> TTDialog;
  // The drawing generator's drawers for pasting 3D objects as a view; without them the
  // 3D paste is absent.
  std::shared_ptr<IObjectViewProvider> ObjectViews;
  // The paste parameters dialog: true on OK.
  std::function<bool(TMvrModelViewParams& Params)> ClipboardPasteParamsDialog;
  // The blocks window in a mode (BlockModeSelect ...); nothing is shown while none is
  // installed.
  std::function<void(int Kind)> BlocksWindow;
  // A progress window of Steps steps with a Cancel button, shown while a long paste
  // runs; without one the paste runs to its end.
  std::function<std::unique_ptr<ICommandProgress>(const std::string& Caption, int Steps)> ProgressWindow;

  // The editor's clipboard formats, made on first use.
  TExtClipboard& ExtClipboard();

  // I2DCommandEngine.
  void RunCommandStep(bool Draw) override;
  std::string CurrentCommandClass() const override;
  void StartCommand(const std::string& ClassName) override;
  void PostCommand(const std::string& ClassName) override;
  void ClearPostedCommand() override { FPosted.clear(); }
  void FinishCommand() override;
  void CancelCommand() override;
  void RunCommandNow(const std::string& ClassName) override;
  bool OpenFragment(const std::string& FileName) override;
  bool Finished() const override;
  void SetFinished(bool Value) override;
  bool Cancelled() const override;
  int SubCommand() const override;
  void SetSubCommand(int Value) override;
  int CommandStep() const override { return FCommandStep; }
  void SetCommandStep(int Step) override;
  bool FirstRun() const override;
  void ClearFirstRun() override;
  void DoMouseDown() override;
  void MouseMiddleButtonDown() override;
  void MouseMiddleButtonUp() override;
  void KeyDown(int& Key, TShiftState Shift) override;
  void KeyUp(int& Key, TShiftState Shift) override;
  void UpdateHint() override { SetCommandStep(FCommandStep); }
  void UpdateCtrls() override;
  void Error(const std::string& Text) override;
  void SetErrorHintState(bool Value) override;
  void SetPickMode(TPickModeProc Proc, int Number) override;
  void ClearPickMode() override;
  void EditSelected() override;
  void CollectElementGrips() override;
  bool ElementEditPending() const override { return FEditPending; }
  void SetElementEditPending(bool Value) override { FEditPending = Value; }
  void CreateAutoCommand() override;
  bool AutoCommandExists() const override { return GetAutoCommand() != nullptr; }
  bool AutoCommandActive() const override;
  int AutoToolIndex() const override;
  void RunAutoCommand(int Tool) override;
  void DeactivateAutoCommand() override;

private:
  // Commands freed while their methods may still run stay until the outermost call of
  // the engine returns.
  class TEventScope {
  public:
    explicit TEventScope(TCommandEngine& E) : FE(E) { ++FE.FDepth; }
    ~TEventScope()
    {
      if (--FE.FDepth == 0)
        FE.FFreed.clear();
    }
    TEventScope(const TEventScope&) = delete;
    TEventScope& operator=(const TEventScope&) = delete;

  private:
    TCommandEngine& FE;
  };

  void ShowHint(const std::string& Text, TInfoMessageKind Kind) const;
  std::unique_ptr<TcmCommand> Make(const std::string& ClassName, std::shared_ptr<IDynParameters> Params);
  void FreeCurrent(bool Save);

  T2DEditor& FEditor;
  std::map<std::string, TCommandFactory> FClasses;
  std::unique_ptr<TcmCommand> FCurrent;
  std::vector<std::unique_ptr<TcmCommand>> FFreed;
  int FDepth = 0;
  std::string FPosted;
  TPickModeProc FPickModeProc;
  int FCommandStep = 1;
  bool FErrorHintShown = false;
  bool FEditPending = false;
  std::unique_ptr<TExtClipboard> FExtClipboard;
  // One automatic sub-command per window, by the window's number.
  mutable std::map<uint32_t, std::unique_ptr<TAutoCommand>> FAuto;
};

// The dialogs a window layer installs on every engine the program makes, one row each,
// for the program's start-up check. The 3D paste's drawers and its parameters dialog
// come from the drawing generator and are not among them.
std::span<const TSeamEntry<TCommandEngine>> EngineDialogEntries();
