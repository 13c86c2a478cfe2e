// The drafting commands of the 2D window: every interactive operation is a command
// object that runs as a step machine under the command engine (Engine.h). The base
// keeps the command's flags, builds the standard Finish and Cancel controls on the
// host's panel and keeps its settings in its own node of the command settings.
#pragma once

#include "draft2d/editor/CommandEngine.h"
#include "platform/Exception.h"
#include "services/DynParameters.h"
#include "services/MessageList.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>

class TCommandEngine;

// What the engine raises: a panel control asked for without a panel, no command made.
KD_DECLARE_EXCEPTION(EDraftCommandError, Exception);

// Cursor kinds of the window: picking elements, entering points, panning.
inline constexpr int CursorPick = 1, CursorPoint = 3, CursorPan = 5;

class TcmCommand {
public:
  TcmCommand(TCommandEngine& Engine, std::shared_ptr<IDynParameters> AParams);
  virtual ~TcmCommand() = default;
  TcmCommand(const TcmCommand&) = delete;
  TcmCommand& operator=(const TcmCommand&) = delete;

  // The class name the engine made the command by (its identity).
  const std::string& ClassName() const { return FClassName; }

  // The prompt of the current step; the base gives none and asks for points.
  virtual void GetPrompt(std::string& Text);
  // True shows the prompt as a hint, False as information.
  virtual bool GetPromptMtType() { return false; }
  virtual void SetSubCommand(uint8_t Value) { FSubCommand = Value; }
  // Once, after the settings were loaded: the panel controls and the first prompt.
  virtual void AfterCreate();
  virtual void BeforeDestroy();
  virtual void UpdateCtrls();
  // The step: Log True brings the rubber image up to date at the cursor and takes the
  // point when one was entered; False only takes the image off the screen.
  virtual void ComDrawProc(bool Log) { FLastDraw = Log; }
  virtual void DoMouseDown();
  virtual int GetHelpContext() { return 1; }
  virtual void KeyDown(int& Key, TShiftState Shift);
  virtual void KeyUp(int& Key, TShiftState Shift) { (void)Key, (void)Shift; }
  virtual void MouseMiddleButtonDown() {}
  virtual void MouseMiddleButtonUp() {}
  virtual void SaveTo(pugi::xml_node Node);
  virtual void LoadFrom(const pugi::xml_node& Node);
  virtual void SaveToRoot(pugi::xml_node Node) { (void)Node; }
  // The file a paste command just started is to read; a command that reads none
  // refuses.
  virtual bool OpenFile(const std::string& FileName)
  {
    (void)FileName;
    return false;
  }
  virtual void LoadFromRoot(const pugi::xml_node& Node) { (void)Node; }

  bool CmdFirstRun = true;
  bool CmdRepeat = false;
  bool CmdFinish = false;
  bool CmdCancel = false;

  uint8_t SubCommand() const { return FSubCommand; }
  int CurN() const { return FCursor; }
  // Also the cursor of the current window.
  void SetCurN(int Kind);
  bool LastDraw() const { return FLastDraw; }

  // Shared by all commands of the engine (a new command sees the previous one's).
  int CountSpl() const;
  void SetCountSpl(int Value);
  int TekCount() const;
  void SetTekCount(int Value);
  bool FirstPoint() const;
  void SetFirstPoint(bool Value);

  // The hint line.
  void Hint(const std::string& Text, TInfoMessageKind Kind);
  // An error of the user: shown as such; the step does not advance until a move.
  void Error(const std::string& Text);
  // Shows the current step's prompt again and clears the error state.
  void UpdateHint();

  std::shared_ptr<IDynButton> AddButton(const std::string& Caption);
  std::shared_ptr<IDynButton> AddTextButton(const std::string& Caption);
  std::shared_ptr<IDynFloat> AddFloat(const std::string& Caption);
  std::shared_ptr<IDynInteger> AddInteger(const std::string& Caption);
  std::shared_ptr<IDynSeparator> AddSeparator();
  void SetOkEnabled(bool Value);
  void PostDefault();
  void PostSelf();
  // Replays two moves around the last mouse position so the step redraws at the cursor.
  void RefreshAtCursor();

  TCommandEngine& Engine() const { return FEngine; }
  const std::shared_ptr<IDynParameters>& Params() const { return FParams; }

  std::shared_ptr<IDynSeparator> Separator1;
  std::shared_ptr<IDynButton> ButtonOk;
  std::shared_ptr<IDynButton> ButtonOkContext;
  std::shared_ptr<IDynButton> ButtonCancel;
  std::shared_ptr<IDynButton> ButtonCancelContext;
  std::shared_ptr<IDynButton> ButtonCancelUnSelectContext;

protected:
  IDynParameters& Panel() const;

  std::shared_ptr<IDynParameters> FParams;
  uint8_t FSubCommand = 1;
  int FCursor = 0;
  bool FLastDraw = false;

private:
  friend class TCommandEngine;
  bool IsDefault() const;

  TCommandEngine& FEngine;
  std::string FClassName;
};

// A command that does its work in AfterCreate and ends at once: no panel controls, no
// prompt. Descendants call the base first, then work.
class TcmCommandRunOnce : public TcmCommand {
public:
  using TcmCommand::TcmCommand;
  void AfterCreate() override { CmdFinish = true; }
  void UpdateCtrls() override {}
};

// The command current whenever no other runs: selection, and the edit points of the
// element double-clicked.
class TcmDefault : public TcmCommand {
public:
  using TcmCommand::TcmCommand;
  void GetPrompt(std::string& Text) override;
};
