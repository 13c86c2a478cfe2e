/*
 * Runs a task dialog from the fields of TTaskDialog and writes the outcome back into them. Execute
 * copies the fields into a config and calls TaskDialogIndirectEntry, which reports events through
 * Callback while the window is open. Callback updates the fields first and then calls the matching
 * handler, so a handler sees the new state. After the call Execute turns the returned ids into
 * pointers to the caller's items.
 */
#include "widgets/TaskDialog.h"

#include "widgets/TaskDialogEmu.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

// The result points into Buttons, so it holds only until that list changes; null means that no
// button has the id.
const TTaskDialogButtonItem* TTaskDialog::FindButton(int id) const
{
  for (const TTaskDialogButtonItem& b : Buttons)
    if (b.ModalResult == id)
      return &b;
  return nullptr;
}

const TTaskDialogRadioButtonItem* TTaskDialog::FindRadioButton(int id) const
{
  for (const TTaskDialogRadioButtonItem& r : RadioButtons)
    if (r.ID == id)
      return &r;
  return nullptr;
}

HRESULT TTaskDialog::Callback(TTaskForm* window, unsigned notification, uintptr_t wParam, intptr_t lParam)
{
  Handle = window;
  switch (notification) {
  case TDN_DIALOG_CONSTRUCTED:
    // The config carries no disabled or elevation state, so both are sent as messages once the
    // window exists, before the handler, which may still change them.
    for (const TTaskDialogButtonItem& b : Buttons) {
      if (!b.Enabled)
        window->SendTaskMessage(TDM_ENABLE_BUTTON, static_cast<uintptr_t>(b.ModalResult), 0);
      if (b.ElevationRequired)
        window->SendTaskMessage(TDM_SET_BUTTON_ELEVATION_REQUIRED_STATE, static_cast<uintptr_t>(b.ModalResult), 1);
    }
    for (const TTaskDialogRadioButtonItem& r : RadioButtons)
      if (!r.Enabled)
        window->SendTaskMessage(TDM_ENABLE_RADIO_BUTTON, static_cast<uintptr_t>(r.ID), 0);
    if (OnDialogConstructed)
      OnDialogConstructed(*this);
    break;
  case TDN_CREATED:
    if (OnDialogCreated)
      OnDialogCreated(*this);
    break;
  case TDN_DESTROYED:
    if (OnDialogDestroyed)
      OnDialogDestroyed(*this);
    // Cleared after the handler, which can still reach the window through Handle.
    Handle = nullptr;
    break;
  case TDN_BUTTON_CLICKED: {
    bool canClose = true;
    if (OnButtonClicked)
      OnButtonClicked(*this, static_cast<int>(wParam), canClose);
    // S_FALSE keeps the dialog open; without a handler a click closes it.
    return canClose ? S_OK : S_FALSE;
  }
  case TDN_HYPERLINK_CLICKED:
    if (OnHyperlinkClicked)
      OnHyperlinkClicked(*this, reinterpret_cast<const char*>(lParam));
    break;
  case TDN_TIMER: {
    bool reset = false;
    if (OnTimer)
      OnTimer(*this, static_cast<int>(wParam), reset);
    // S_FALSE tells the dialog to start its tick count again from zero.
    return reset ? S_FALSE : S_OK;
  }
  case TDN_RADIO_BUTTON_CLICKED:
    RadioButton = FindRadioButton(static_cast<int>(wParam));
    if (OnRadioButtonClicked)
      OnRadioButtonClicked(*this);
    break;
  case TDN_VERIFICATION_CLICKED:
    if (wParam != 0)
      Flags |= TDF_VERIFICATION_FLAG_CHECKED;
    else
      Flags &= ~TDF_VERIFICATION_FLAG_CHECKED;
    if (OnVerificationClicked)
      OnVerificationClicked(*this);
    break;
  case TDN_EXPANDO_BUTTON_CLICKED:
    Expanded = wParam != 0;
    if (OnExpanded)
      OnExpanded(*this);
    break;
  case TDN_HELP:
    if (OnHelp)
      OnHelp(*this);
    break;
  default:
    break;
  }
  return S_OK;
}

bool TTaskDialog::Execute(QWidget* parent)
{
  TTaskDialogConfig config;
  config.hwndParent = parent != nullptr ? parent : QApplication::activeWindow();
  config.dwFlags = Flags;
  config.dwCommonButtons = CommonButtons;
  config.pszWindowTitle = Caption;
  config.pszMainIcon = MainIcon;
  config.pszMainInstruction = Title;
  config.pszContent = Text;
  config.nDefaultButton = DefaultButton;
  const bool commandLinks = (Flags & (TDF_USE_COMMAND_LINKS | TDF_USE_COMMAND_LINKS_NO_ICON)) != 0;
  for (const TTaskDialogButtonItem& b : Buttons) {
    std::string text = b.Caption;
    // The hint travels in the button's text after a line break, and only when command links are in
    // use.
    if (commandLinks && !b.CommandLinkHint.empty())
      text += "\n" + b.CommandLinkHint;
    config.pButtons.push_back({b.ModalResult, text});
    // A button marked as default overrides DefaultButton; if several are marked, the last one
    // wins.
    if (b.Default)
      config.nDefaultButton = b.ModalResult;
  }
  for (const TTaskDialogRadioButtonItem& r : RadioButtons) {
    config.pRadioButtons.push_back({r.ID, r.Caption});
    if (r.Default)
      config.nDefaultRadioButton = r.ID;
  }
  config.pszVerificationText = VerificationText;
  config.pszExpandedInformation = ExpandedText;
  config.pszExpandedControlText = ExpandButtonCaption;
  config.pszFooterIcon = FooterIcon;
  config.pszFooter = FooterText;
  config.cxWidth = static_cast<uint32_t>(Width);
  // The lambda holds this object itself, so the context argument at the end is not needed.
  config.pfCallback = [this](TTaskForm* window, unsigned notification, uintptr_t wParam, intptr_t lParam, intptr_t) {
    return Callback(window, notification, wParam, lParam);
  };

  // The modal window disables the others; focus and activation come back afterwards.
  const QPointer<QWidget> focus = QApplication::focusWidget();
  const QPointer<QWidget> owner = config.hwndParent;
  // Drops the pointers left from an earlier run, so a failed call does not leave old answers
  // behind.
  Button = nullptr;
  RadioButton = nullptr;
  int button = 0, radio = 0;
  bool checked = false;
  const HRESULT result = TaskDialogIndirectEntry(&config, &button, &radio, &checked);
  Handle = nullptr;
  if (owner)
    owner->activateWindow();
  if (focus)
    focus->setFocus();
  ModalResult = button;
  if (result != S_OK)
    return false;
  // Stays null when the id belongs to none of the items in Buttons, as with a common button;
  // ModalResult still holds the id.
  Button = FindButton(button);
  RadioButton = FindRadioButton(radio);
  if (checked)
    Flags |= TDF_VERIFICATION_FLAG_CHECKED;
  return true;
}
