// The host main window as the document windows and the commands see it. It names
// only declared types, so code below the window toolkit may hold and call a host.
#pragma once

#include "services/DynParameters.h"
#include "services/MessageList.h"

#include <memory>
#include <string>
#include <vector>

class IActionPropertiesWindow;
class IEstimateServices;
class TActionDataStorage;
class TAppEnvironment;
class TCustomChild;
class TMaterialList;

// The host main window, as far as the document windows call it.
class IMainForm {
public:
  virtual ~IMainForm() = default;
  virtual std::shared_ptr<IDynParameters> GetParams() = 0;
  virtual TActionDataStorage* GetDataStorage() = 0;
  virtual void UpdateState() = 0;
  virtual void AddChild(TCustomChild* Child) = 0;
  virtual void RemoveChild(TCustomChild* Child) = 0;
  virtual void ChildActivated(TCustomChild* Child) = 0;
  virtual void ChildCaptionChanged(TCustomChild* Child) = 0;
  // Returns what the host wants the progress's caller to see (a request to stop).
  virtual int Progress(int Value) = 0;
  virtual void UpdateContent() = 0;
  // What the 2D drawing windows ask of the host; a host without them keeps the
  // defaults (no element-properties panel, nothing to notify).
  virtual bool GetElementPropertiesShown() { return false; }
  virtual void SetElementPropertiesShown(bool Value) { (void)Value; }
  // The Ortho or grid switch of a drawing window changed.
  virtual void DraftOptionsChanged() {}

  // What the 3D document windows ask of their host besides; a host without 3D windows
  // keeps these answers.
  virtual TAppEnvironment* GetEnvironment() { return nullptr; }
  // The material list the 3D windows share.
  virtual TMaterialList* GetMaterialList() { return nullptr; }
  // Opens FileName, as a new document when AsNew; false when it was not opened.
  virtual bool OpenFile(const std::string& /*FileName*/, bool /*AsNew*/) { return false; }
  // The settings object was changed by a window: every window takes them over.
  virtual void SettingsChanged() {}
  virtual void BeginProgress(const std::string& /*Caption*/) {}
  // The host refreshes the state of its commands.
  virtual void UpdateInterface() {}
  virtual std::shared_ptr<IActionPropertiesWindow> GetPropertiesWindow() { return nullptr; }
  // The hint line under the drawing: an empty text clears it.
  virtual void ShowHint(const std::string& Text, TInfoMessageKind Kind) { (void)Text, (void)Kind; }
  virtual std::string GetHintText() { return {}; }
  // Menus and tool bars follow the state of the current command.
  virtual void UpdateControls() {}
  // The drafting engine's state changed; a host that starts posted commands asks the
  // engine for the posted class after the current event (never from inside it).
  virtual void StateChanged() {}
  // What the drawing generator asks of the host: a new 2D drawing window on the
  // program's 2D editor, captioned Caption (the window belongs to the host; null when
  // it makes none), and the open document windows in the host's order.
  virtual TCustomChild* CreateChild2D(const std::string& Caption)
  {
    (void)Caption;
    return nullptr;
  }
  virtual std::vector<TCustomChild*> DocumentChildren() { return {}; }
  // Hands a saved sheet file to the print program; false when nothing was started (a
  // host that cannot print starts nothing).
  virtual bool PrintSheetFile(const std::string& FileName)
  {
    (void)FileName;
    return false;
  }
  // What the drawing-set maker tells the host, in this order: a run begins (before it
  // draws), the main window is disabled for it and enabled again, the run ended and
  // its windows are made, then the host may refresh itself; and a document library
  // the run saved, to be shown when Show.
  virtual void BeginDrawingSet() {}
  virtual void SetMainWindowEnabled(bool Enabled) { (void)Enabled; }
  virtual void EndDrawingSet() {}
  virtual void AfterDrawingSet() {}
  virtual void DrawingLibrarySaved(const std::string& FileName, bool Show)
  {
    (void)FileName;
    (void)Show;
  }
  // The services the host offers the estimate library; null when it offers none.
  virtual std::shared_ptr<IEstimateServices> EstimateServices() { return nullptr; }
};

// A host with no window and no panel: it keeps nothing, and a progress report goes on.
// Windowless hosts derive from it and answer only what they keep.
class TQuietMainForm : public IMainForm {
public:
  std::shared_ptr<IDynParameters> GetParams() override { return nullptr; }
  TActionDataStorage* GetDataStorage() override { return nullptr; }
  void UpdateState() override {}
  void AddChild(TCustomChild*) override {}
  void RemoveChild(TCustomChild*) override {}
  void ChildActivated(TCustomChild*) override {}
  void ChildCaptionChanged(TCustomChild*) override {}
  int Progress(int Value) override { return Value; }
  void UpdateContent() override {}
};

// The host for code that has no window at hand; empty where no host assigned it. The
// program sets it once on the main thread; SetMainFormInterface answers the previous one.
std::shared_ptr<IMainForm> MainFormInterface();
std::shared_ptr<IMainForm> SetMainFormInterface(std::shared_ptr<IMainForm> Host);
