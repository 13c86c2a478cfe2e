// The host's panel of dynamic parameter controls, through which interactive commands show
// their modes, values and buttons, and its position control that holds the 3D cursor.
// No code of this system implements them: the window hosting a view supplies them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IDynControl;
using TDynChangeEvent = std::function<void(IDynControl* Sender)>;

// What every control of the panel has.
class IDynControl {
public:
  virtual ~IDynControl() = default;
  virtual bool GetVisible() const = 0;
  virtual void SetVisible(bool Value) = 0;
  virtual bool GetEnabled() const = 0;
  virtual void SetEnabled(bool Value) = 0;
  // Caption of a number field, or what a picture button shows.
  virtual std::string GetHint() const = 0;
  virtual void SetHint(const std::string& Value) = 0;
  // An integer the command reads back, such as a mode number.
  virtual int GetTag() const = 0;
  virtual void SetTag(int Value) = 0;
  // Fires on the user's confirmation of a typed value or a button press only; a command
  // setting the property from code does not trigger it.
  virtual TDynChangeEvent GetOnChange() const = 0;
  virtual void SetOnChange(TDynChangeEvent Value) = 0;
  virtual uint16_t GetShortCut() const = 0;
  virtual void SetShortCut(uint16_t Value) = 0;
  // Typing into a fixable field sets its Fixed.
  virtual bool GetFixable() const = 0;
  virtual void SetFixable(bool Value) = 0;
};

class IDynButton : public virtual IDynControl {
public:
  virtual int GetImageIndex() const = 0;
  virtual void SetImageIndex(int Value) = 0;
  virtual bool GetDown() const = 0;
  virtual void SetDown(bool Value) = 0;
  // A toggle button flips Down at each press.
  virtual bool GetToggle() const = 0;
  virtual void SetToggle(bool Value) = 0;
  // A panel button the host shows whatever command is current.
  virtual void SetKeepShown(bool Value) { (void)Value; }
};

class IDynSeparator : public virtual IDynControl {};

// The base of the number fields.
class IDynNumEdit : public virtual IDynControl {
public:
  virtual double GetValue() const = 0;
  virtual void SetValue(double Value) = 0;
  // The user typed the value; the command keeps it instead of the one from the mouse.
  virtual bool GetFixed() const = 0;
  virtual void SetFixed(bool Value) = 0;
  virtual bool GetReadOnly() const = 0;
  virtual void SetReadOnly(bool Value) = 0;
  // A value was typed in (the command then takes it over the mouse's).
  virtual bool HasValue() const { return GetFixed(); }
};

class IDynFloat : public virtual IDynNumEdit {};
class IDynInteger : public virtual IDynNumEdit {};

// A handler the host hands to a command, called when the user asks for its further
// parameters.
class IDynClickPredicate {
public:
  virtual ~IDynClickPredicate() = default;
  virtual void Click() = 0;
};

// The position control: the coordinates of the 3D cursor as the panel shows them.
class IDynPos {
public:
  virtual ~IDynPos() = default;
  virtual double GetX() const = 0;
  virtual void SetX(double Value) = 0;
  virtual double GetY() const = 0;
  virtual void SetY(double Value) = 0;
  virtual double GetZ() const = 0;
  virtual void SetZ(double Value) = 0;
};

class IDynParameters {
public:
  virtual ~IDynParameters() = default;
  // A document window of the host became active.
  virtual void ChildWindowActivated() = 0;
  // A button for a tool or a mode; an empty caption makes it a picture button, its hint
  // serving as text.
  virtual std::shared_ptr<IDynButton> AddButton(const std::string& Caption) = 0;
  // A button that shows its caption.
  virtual std::shared_ptr<IDynButton> AddTextButton(const std::string& Caption) = 0;
  // A separate command button.
  virtual std::shared_ptr<IDynButton> AddApplyButton(const std::string& Caption) = 0;
  // An item of the command's pop-up menu.
  virtual std::shared_ptr<IDynButton> AddMenuItem(const std::string& Caption) = 0;
  virtual std::shared_ptr<IDynSeparator> AddSeparator() = 0;
  virtual std::shared_ptr<IDynFloat> AddFloat(const std::string& Caption, double Value = 0) = 0;
  virtual std::shared_ptr<IDynInteger> AddInteger(const std::string& Caption, int Value = 0) = 0;
  // The buttons form one group with one of them down.
  virtual void GroupButtons(const std::vector<std::shared_ptr<IDynButton>>& Buttons) = 0;
  // Bracket a batch of changes.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  // The control holding the 3D cursor; null when the panel has none.
  virtual std::shared_ptr<IDynPos> GetPos() = 0;

  // The pop-up menu of a document window. Hosts without one keep these defaults: the
  // items still hold their state, nothing is shown.
  // An item that mirrors a panel button: its caption, image and click are the button's.
  virtual std::shared_ptr<IDynButton> AddMenuItemFor(const std::shared_ptr<IDynButton>& Button);
  // An item with a tick (its Down).
  virtual std::shared_ptr<IDynButton> AddCheckMenuItem(const std::string& Caption);
  // A separator of the pop-up; Strong: the separator of the second kind, which also
  // starts a new group.
  virtual std::shared_ptr<IDynSeparator> AddMenuSeparator(bool Strong);
  // Shows the pop-up at a point of the screen.
  virtual void ShowPopupMenu(int ScreenX, int ScreenY) { (void)ScreenX, (void)ScreenY; }
  // A clickable text on the panel that opens a command's further parameters.
  virtual std::shared_ptr<IDynButton> AddLink(const std::string& Caption) { return AddTextButton(Caption); }
  // How many decimals the number fields show.
  virtual void SetDigits(int Digits) { (void)Digits; }
};
