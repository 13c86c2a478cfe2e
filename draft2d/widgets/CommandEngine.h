// What the 2D drawing window asks of the drafting command engine. The engine is built
// above this library and installs itself into the editor (T2DEditor::Engine); the
// window and the selection steps reach the current command only through this seam.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The class names the window starts, posts and compares the current command with.
namespace CmdClass {
inline constexpr const char* Default = "TcmDefault";
inline constexpr const char* ClipboardCopy = "TscmClipboardCopy";
inline constexpr const char* ClipboardCut = "TscmClipboardCut";
inline constexpr const char* ClipboardPaste = "TscmClipboardPaste";
inline constexpr const char* PovorotSdvig = "TcmOperPovorotSdvig";
inline constexpr const char* Simmetr = "TcmOperSimmetr";
inline constexpr const char* CopyOnPoint = "TcmOperCopyOnPoint";
inline constexpr const char* CopyOnLine = "TcmOperCopyOnLine";
inline constexpr const char* CopyOnCircle = "TcmOperCopyOnCircle";
inline constexpr const char* CopyOnGrid = "TcmOperCopyOnGrid";
inline constexpr const char* PovorotTochka = "TcmOperPovorotTochka";
inline constexpr const char* ChangeLineType = "TcmEditChangeLineTypeSelected";
inline constexpr const char* FragmentPaste = "TscmFragmentPaste";
inline constexpr const char* FragmentPasteNoExec = "TscmFragmentPasteNoExec";
inline constexpr const char* SheetPaste = "TscmSheetPaste";
inline constexpr const char* DeleteSelected = "TscmDeleteSelected";
inline constexpr const char* OformShtrih = "TcmOformShtrih";
inline constexpr const char* EditElem = "TcmEditElem";
inline constexpr const char* SloyRassloenie = "TcmOperSloyRassloenie";
inline constexpr const char* EditRezNitLin = "TcmEditRezNitLin";
inline constexpr const char* EditRezNitPoint = "TcmEditRezNitPoint";
} // namespace CmdClass

// The tools of the window's automatic sub-command.
inline constexpr int AutoToolZoomWindow = 5;
inline constexpr int AutoToolMoveLsk = 6;

// A pick-mode step: run by the step driver before the command's own step.
using TPickModeProc = std::function<void(bool Draw)>;

// Shift states of the window's events: Shift 1, Alt 2, Ctrl 4, left 8, right 16,
// middle 32.
using TShiftState = uint16_t;
inline constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32;

class I2DCommandEngine {
public:
  virtual ~I2DCommandEngine() = default;

  // The step driver: Draw False erases the command's temporary figures; True draws
  // them, or lets the command take CursorPnt when StepClick is set.
  virtual void RunCommandStep(bool Draw) = 0;
  // The class name of the current command ("TcmDefault" when none runs).
  virtual std::string CurrentCommandClass() const = 0;
  // Makes the class current at once.
  virtual void StartCommand(const std::string& ClassName) = 0;
  // Keeps the class until the host starts it (it hears of it through IMainForm::StateChanged).
  virtual void PostCommand(const std::string& ClassName) = 0;
  virtual void ClearPostedCommand() = 0;
  virtual void FinishCommand() = 0;
  virtual void CancelCommand() = 0;
  // Runs a command that acts at once, without becoming current (deleting the selection).
  virtual void RunCommandNow(const std::string& ClassName) = 0;
  // Opens a file for the fragment-paste command just started; false when it cannot.
  virtual bool OpenFragment(const std::string& FileName) = 0;

  // The current command's flags and counters.
  virtual bool Finished() const = 0;
  virtual void SetFinished(bool Value) = 0;
  virtual bool Cancelled() const = 0;
  virtual int SubCommand() const = 0;
  virtual void SetSubCommand(int Value) = 0;
  virtual int CommandStep() const = 0;
  // Sets the step number and shows its prompt.
  virtual void SetCommandStep(int Step) = 0;
  // The command runs its steps for the first time.
  virtual bool FirstRun() const = 0;
  virtual void ClearFirstRun() = 0;

  // The current command's handlers.
  virtual void DoMouseDown() = 0;
  virtual void MouseMiddleButtonDown() = 0;
  virtual void MouseMiddleButtonUp() = 0;
  virtual void KeyDown(int& Key, TShiftState Shift) = 0;
  virtual void KeyUp(int& Key, TShiftState Shift) = 0;
  virtual void UpdateHint() = 0;
  virtual void UpdateCtrls() = 0;
  // The error hint line of the command.
  virtual void Error(const std::string& Text) = 0;
  virtual void SetErrorHintState(bool Value) = 0;

  virtual void SetPickMode(TPickModeProc Proc, int Number) = 0;
  virtual void ClearPickMode() = 0;

  // Used by the default command: run the edit command that matches the element whose edit
  // points are showing, and collect edit points on a double click.
  virtual void EditSelected() = 0;
  virtual void CollectElementGrips() = 0;
  // Set by the element-edit pick step; the mouse-move handler reads it.
  virtual bool ElementEditPending() const = 0;
  virtual void SetElementEditPending(bool Value) = 0;

  // The window's automatic sub-command: made on first use, then active while one of
  // its tools runs.
  virtual void CreateAutoCommand() = 0;
  virtual bool AutoCommandExists() const = 0;
  virtual bool AutoCommandActive() const = 0;
  virtual int AutoToolIndex() const = 0;
  virtual void RunAutoCommand(int Tool) = 0;
  virtual void DeactivateAutoCommand() = 0;
};
