// The program's task-dialog component: properties and events in the shape of the
// toolkit's task dialog, translated into the configuration record of the
// task-dialog entry. Every message box of the system runs through it.
#pragma once

#include "widgets/TaskDialogApi.h"

#include <functional>
#include <string>
#include <vector>

class QWidget;

enum TTaskDialogIcon : int {
  tdiNone = 0,
  tdiWarning = TD_WARNING_ICON,
  tdiError = TD_ERROR_ICON,
  tdiInformation = TD_INFORMATION_ICON,
  tdiShield = TD_SHIELD_ICON,
};

struct TTaskDialogButtonItem {
  std::string Caption;
  int ModalResult = 0; // the button's identifier in the dialog
  bool Default = false;
  bool Enabled = true;
  bool ElevationRequired = false;
  std::string CommandLinkHint; // the note of a command link
};

struct TTaskDialogRadioButtonItem {
  std::string Caption;
  int ID = 0;
  bool Default = false;
  bool Enabled = true;
};

class TTaskDialog {
public:
  // TDF_* flags; TDF_VERIFICATION_FLAG_CHECKED is added when the box was ticked.
  uint32_t Flags = TDF_ALLOW_DIALOG_CANCELLATION;
  uint32_t CommonButtons = 0; // TDCBF_* flags
  int DefaultButton = 0;      // identifier used when no own button is the default
  std::string Caption, Title, Text, FooterText, VerificationText, ExpandedText, ExpandButtonCaption;
  TTaskDialogIcon MainIcon = tdiInformation;
  TTaskDialogIcon FooterIcon = tdiNone;
  std::vector<TTaskDialogButtonItem> Buttons;
  std::vector<TTaskDialogRadioButtonItem> RadioButtons;
  int Width = 0;

  std::function<void(TTaskDialog&)> OnDialogConstructed, OnDialogCreated, OnDialogDestroyed, OnHelp;
  std::function<void(TTaskDialog&, int modalResult, bool& canClose)> OnButtonClicked;
  std::function<void(TTaskDialog&, const std::string& url)> OnHyperlinkClicked;
  std::function<void(TTaskDialog&, int tickCount, bool& reset)> OnTimer;
  std::function<void(TTaskDialog&)> OnRadioButtonClicked, OnVerificationClicked, OnExpanded;

  // Shows the dialog modally over parent (or the active window); true when it ran.
  bool Execute(QWidget* parent = nullptr);

  // Results.
  int ModalResult = 0;
  const TTaskDialogButtonItem* Button = nullptr;
  const TTaskDialogRadioButtonItem* RadioButton = nullptr;
  bool Expanded = false;
  // The window while it is shown, for task-dialog messages.
  TTaskForm* Handle = nullptr;

private:
  HRESULT Callback(TTaskForm* window, unsigned notification, uintptr_t wParam, intptr_t lParam);
  const TTaskDialogButtonItem* FindButton(int id) const;
  const TTaskDialogRadioButtonItem* FindRadioButton(int id) const;
};
