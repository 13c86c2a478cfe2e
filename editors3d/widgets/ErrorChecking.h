// The error-check window of the 3D actions: a small tool window on top of the main
// window listing what actions report, with "Проверить" to ask the host to check again
// or the actions' own command buttons in its place. A click on an entry lets the
// action select and show the objects concerned.
#pragma once

#include "view3d/ActionServices.h"
#include "widgets/Form.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QListWidget;
class QToolBar;
class QAction;
class TMvrErrorChecking;

class TFormErrorChecking : public TForm {
  Q_OBJECT

public:
  TFormErrorChecking(TMvrErrorChecking* Owner, QWidget* Parent);

  // A toolbar item that clicks Button and hides the window; "Проверить" goes away.
  void AddButton(TNotifyWindowButton* Button);
  // Only "Проверить" is left, and shown.
  void ClearButtons();
  QListWidget* ListViewErrors() const { return FList; }
  QAction* ItemUpdate() const { return FItemUpdate; }
  QToolBar* Toolbar() const { return FToolbar; }
  const std::vector<QAction*>& ButtonItems() const { return FButtonItems; }

protected:
  // The close box only hides the window: what it lists stays.
  void closeEvent(QCloseEvent* Event) override;

private:
  void ListViewErrorsClick();

  TMvrErrorChecking* FMvrErrorCheching;
  QToolBar* FToolbar;
  QAction* FItemUpdate;
  QListWidget* FList;
  std::vector<QAction*> FButtonItems;
};

class TMvrErrorChecking : public IActionNotificationWindow {
public:
  // MainWindow: the window that gets the focus back and at whose lower left corner the
  // window opens; may be null.
  explicit TMvrErrorChecking(QWidget* MainWindow = nullptr);
  ~TMvrErrorChecking() override;

  std::string Caption() const override { return FCaption; }
  void SetCaption(const std::string& Value) override;
  bool GetVisible() const override;
  void SetVisible(bool Value) override;
  std::function<void(IActionNotificationWindow*)> GetOnUpdate() const override { return FOnUpdate; }
  void SetOnUpdate(std::function<void(IActionNotificationWindow*)> Value) override;
  TActionNotify* Add(std::unique_ptr<TActionNotify> Notice) override;
  void AddButton(std::unique_ptr<TNotifyWindowButton> Button) override;
  void Clear() override;
  void Open(const std::string& Caption) override;
  void Close() override;

  TFormErrorChecking* Form() const { return FFormErrCheck.get(); }
  int Count() const { return static_cast<int>(FNotifications.size()); }
  TActionNotify* Notice(int Index) const { return FNotifications.at(static_cast<size_t>(Index)).get(); }
  // The user picked line Index (what a click on it does).
  void SelectLine(int Index);
  // "Проверить" was pressed.
  void CheckAgain();

private:
  void FocusMainWindow();

  QWidget* FMainWindow;
  std::unique_ptr<TFormErrorChecking> FFormErrCheck;
  std::string FCaption;
  std::vector<std::unique_ptr<TActionNotify>> FNotifications;
  std::vector<std::unique_ptr<TNotifyWindowButton>> FButtons;
  std::function<void(IActionNotificationWindow*)> FOnUpdate;
};
