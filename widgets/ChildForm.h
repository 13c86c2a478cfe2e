// The base of the document windows of the 3D and the 2D editors: a child window of
// the host's document area. It reaches the host main window through IMainForm,
// keeps the host's parameter panel and the stored options of interactive commands,
// holds the window's own XBS document "DrawingInfo" and asks, when a changed
// document is closed, whether it is to be saved.
#pragma once

#include "services/DynParameters.h"
#include "settings/MainForm.h"
#include "widgets/Form.h"

#include <QStringList>

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>

class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;

class TActionDataStorage;
class TXBSDoc;

enum TCloseAction { caNone, caHide, caFree, caMinimize };

class TCustomChild : public TForm {
  Q_OBJECT

public:
  explicit TCustomChild(std::shared_ptr<IMainForm> AForm, QWidget* Parent = nullptr);
  ~TCustomChild() override;

  // The most derived constructor ends with this: the window activates, registers
  // with the main window, applies the settings and builds its pop-up items.
  void AfterConstruction();
  // Deactivates and unregisters; runs once, before the window is deleted (closing a
  // window does it). A window deleted without it unregisters in its destructor.
  void BeforeDestruction();

  uint32_t UID() const { return FUID; }
  const std::shared_ptr<IDynParameters>& Params() const { return FParams; }
  TXBSDoc& DrawingInfo() { return *FDrawingInfo; }
  TActionDataStorage* DataStorage() const { return FDataStorage; }
  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& Value) { FFileName = Value; }
  bool ContentChanged() { return GetContentChanged(); }
  IMainForm& MainForm() const { return *FMainForm; }

  virtual void MakePopupItems() {}
  virtual bool GetContentChanged() { return false; }
  virtual void DoActivate();
  virtual void DoDeactivate() {}
  virtual void MakeAutosave() = 0;
  virtual void PositionChanged() {}
  virtual void UpdateSettings() {}
  virtual void UpdateHint() {}
  virtual void UpdatePopupItems() {}
  virtual bool LoadFromFile(const std::string& AFileName);
  virtual bool SaveToFile(bool SaveAs, const std::string& NewFile) = 0;
  virtual void InsertFragment() = 0;
  virtual void InsertSheet() {}
  virtual bool CanBeClosed() { return true; }
  virtual bool CanBeSaved() { return true; }
  virtual bool InsertFile(const std::string& FileName);

  // The close protocol: Action says what becomes of the window.
  virtual void DoClose(TCloseAction& Action);
  // Shows the window without the document area flickering.
  void Show();
  void UpdateContent();
  int DoProgress(int Progress);
  void SaveWindowSize(pugi::xml_node Node) const;
  void LoadWindowSize(const pugi::xml_node& Node);

  // How many windows were created in the process.
  static uint32_t CreatedCount();

protected:
  bool event(QEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;
  // Files dropped from the file manager; the base ignores them.
  virtual void FilesDropped(const QStringList& Files);

  uint32_t FUID;
  std::shared_ptr<IMainForm> FMainForm;
  std::shared_ptr<IDynParameters> FParams;
  TActionDataStorage* FDataStorage;
  std::unique_ptr<TXBSDoc> FDrawingInfo;
  std::string FFileName;

private:
  bool FConstructed = false;
  bool FDestroying = false;
};
