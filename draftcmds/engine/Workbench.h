// A drafting workbench without a window: an editor that carries its own table of the
// drafting services and answers its own message dialogs, the furniture's record readers
// installed, a command engine on it and a view without a window that holds one sheet
// document. The drawing generator and the tests make one by one call; nothing in it
// needs a display.
#pragma once

#include "draft2d/editor/Editor2D.h"
#include "draft2d/editor/ViewInput.h"
#include "draftcmds/engine/Engine.h"
#include "services/Dialogs.h"
#include "settings/MainForm.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TActionDataStorage;

// The host of a view without a window: the commands' settings kept in memory, the hint
// line kept as text, a parameter panel whose controls only hold their state, and the
// posted command started when asked (a windowless run has no message loop).
class THeadlessHost : public TQuietMainForm {
public:
  THeadlessHost();
  ~THeadlessHost() override;

  std::shared_ptr<IDynParameters> GetParams() override { return FParams; }
  TActionDataStorage* GetDataStorage() override { return FStorage.get(); }
  void ShowHint(const std::string& Text, TInfoMessageKind Kind) override;
  std::string GetHintText() override { return FHint; }
  void StateChanged() override { ++FStateChanges; }

  // The hint line's text and kind.
  const std::string& Hint() const { return FHint; }
  TInfoMessageKind HintKind() const { return FHintKind; }
  int StateChanges() const { return FStateChanges; }

private:
  std::shared_ptr<IDynParameters> FParams;
  std::unique_ptr<TActionDataStorage> FStorage;
  std::string FHint;
  TInfoMessageKind FHintKind = imkInfo;
  int FStateChanges = 0;
};

// The message dialogs of an editor without a window: nothing is shown, every message
// is kept in its order and answered with Answer, or as Enter would answer it (the
// default button, the leftmost when there is none); the other dialogs are cancelled.
class THeadlessDialogs : public IDialogUI {
public:
  // mrNone: each message's default button.
  int Answer = mrNone;

  const std::vector<TMessageRequest>& Messages() const { return FMessages; }
  // The texts of the messages kept.
  std::vector<std::string> Texts() const;

  TMessageAnswer ShowMessage(const TMessageRequest& Request) override;
  bool InputQuery(const std::string&, const std::string&, const std::vector<std::string>*, std::string&) override
  {
    return false;
  }
  bool ColorDialog(TColor&) override { return false; }
  bool SelectDirectory(const std::string&, std::string&) override { return false; }
  bool FileDialog(const TFileDialogRequest&, std::string&) override { return false; }
  void OpenFileManager(const std::string&) override {}

private:
  std::vector<TMessageRequest> FMessages;
};

// A view of an editor without a window: one sheet document, the view transform of one
// drawing unit a millimetre and pixel, and events given at world points or, as a
// window takes them, in pixels. It draws nothing unless it is given a canvas.
class THeadlessView2D : public T2DViewInput {
public:
  // Engine is the one the workbench made for Editor.
  THeadlessView2D(T2DEditor& Editor, I2DCommandEngine& Engine, std::shared_ptr<IMainForm> Host);
  ~THeadlessView2D() override;
  THeadlessView2D(const THeadlessView2D&) = delete;
  THeadlessView2D& operator=(const THeadlessView2D&) = delete;

  // Makes the view the editor's current one, with its document and transform.
  void Activate();
  // The pointer moves to P (the snap points capture it as in a window) and the current
  // command follows it.
  void Move(const Pnt& P);
  // A left click at P: the command takes the point.
  void Click(const Pnt& P);
  // A key of the classic virtual codes.
  void Key(int Code, TShiftState Shift = 0);
  // Starts what the command engine posted (the host's part after an event).
  void Idle();
  int Repaints() const { return FRepaints; }
  // The canvas the view draws on from now on (its size is the view's in pixels).
  void SetCanvas(std::unique_ptr<IDraftCanvas> Canvas);
  IDraftCanvas* Canvas() const { return FCanvas.get(); }

  // I2DView.
  uint32_t UID() const override { return FUID; }
  IMainForm& MainForm() const override { return *FHost; }
  const std::shared_ptr<IDynParameters>& Params() const override { return FParams; }
  void RepaintAll() override;
  void UpdatePopupItems() override {}
  IDraftCanvas* ViewCanvas() const override { return FCanvas.get(); }

protected:
  // T2DViewInput.
  void ActivateView() override { Activate(); }

private:
  std::shared_ptr<IMainForm> FHost;
  std::shared_ptr<IDynParameters> FParams;
  uint32_t FUID;
  std::unique_ptr<IDraftCanvas> FCanvas;
  int FRepaints = 0;
};

// What one call makes. The members go in the reverse order of their making.
class TDraftWorkbench {
public:
  ~TDraftWorkbench();

  T2DEditor& Editor() { return *FEditor; }
  TCommandEngine& Engine() { return *FEngine; }
  THeadlessView2D& View() { return *FView; }
  THeadlessHost& Host() { return *FHost; }
  // What the editor's message dialogs were asked.
  THeadlessDialogs& Dialogs() { return *FDialogs; }

private:
  friend std::unique_ptr<TDraftWorkbench> MakeDraftWorkbench();
  TDraftWorkbench() = default;

  std::shared_ptr<THeadlessDialogs> FDialogs;
  std::unique_ptr<T2DEditor> FEditor;
  std::shared_ptr<THeadlessHost> FHost;
  std::unique_ptr<TCommandEngine> FEngine;
  std::unique_ptr<THeadlessView2D> FView;
};

// An editor with a copy of the drafting services of this library as its own table and
// the workbench's dialogs as its own, the furniture's record readers and the
// furniture's refresh of selected panels installed, its command engine, and a view
// current in it. The estimate reader is the one the program installed
// (InstallSmetaListsReader).
std::unique_ptr<TDraftWorkbench> MakeDraftWorkbench();
