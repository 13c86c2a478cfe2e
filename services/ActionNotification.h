// What a check reports to the host's notification window: the notices with the objects
// they concern, the buttons a check adds to the window, and the window's interface.
// No window toolkit here, so that logic below the 3D view (the position numbering) can
// report through the same window as the interactive commands.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TActionNotify;
class TNotifyWindowButton;

// The host's notification window that lists what commands report (TActionNotify), and
// lets the user pick an entry or ask for the check again.
class IActionNotificationWindow {
public:
  virtual ~IActionNotificationWindow() = default;
  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& Value) = 0;
  virtual bool GetVisible() const = 0;
  // True opens the window empty, false closes it.
  virtual void SetVisible(bool Value) = 0;
  // Called with the window when the user asks for the check again.
  virtual std::function<void(IActionNotificationWindow* Sender)> GetOnUpdate() const = 0;
  virtual void SetOnUpdate(std::function<void(IActionNotificationWindow* Sender)> Value) = 0;
  // Appends a notification, which the window owns from now on; answers it.
  virtual TActionNotify* Add(std::unique_ptr<TActionNotify> Notice) = 0;
  // A command's own button in the window, owned by the window from now on.
  virtual void AddButton(std::unique_ptr<TNotifyWindowButton> Button) = 0;
  // Removes every notification and every command button.
  virtual void Clear() = 0;
  // Clears and shows the window with that caption.
  virtual void Open(const std::string& Caption) = 0;
  // Hides the window; what it lists stays until the next Clear or Open.
  virtual void Close() = 0;
};

using TActionNotifyEvent = std::function<void(TActionNotify* Sender)>;

// A problem a command reports to the notification window, with the objects concerned.
class TActionNotify {
public:
  explicit TActionNotify(const std::string& Descr);
  virtual ~TActionNotify() = default;

  const std::string& Description() const { return FDescrition; }
  // Identifiers of the objects concerned.
  const std::vector<int>& Objects() const { return FErrorObjects; }
  int AddObject(int ObjectID);
  const TActionNotifyEvent& OnSelect() const { return FOnSelect; }
  void SetOnSelect(TActionNotifyEvent Value) { FOnSelect = std::move(Value); }
  // The user picked the notification.
  virtual void Select();
  // A notification of this kind offers no repair.
  virtual bool CanFix() { return false; }
  virtual bool Fix() { return false; }

private:
  std::string FDescrition;
  std::vector<int> FErrorObjects;
  TActionNotifyEvent FOnSelect;
};

// A button of the notification window.
class TNotifyWindowButton {
public:
  explicit TNotifyWindowButton(const std::string& Caption) : FCaption(Caption) {}
  virtual ~TNotifyWindowButton() = default;
  const std::string& Caption() const { return FCaption; }
  virtual void Click() = 0;

private:
  std::string FCaption;
};
