// Every message box goes through this task-dialog interface: the caller passes a
// configuration record and gets back the button pressed, the radio button chosen and
// whether the verification box was ticked. Codes, flags and messages follow the classic
// task-dialog API; since the platform has no native one, our own emulation always handles
// the call.
#pragma once

#include "platform/Exception.h"

#include <QIcon>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;
class TTaskForm;

using HRESULT = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);

// The result code of an operating-system error code (0 stays 0).
constexpr HRESULT HResultFromWin32(uint32_t code)
{
  return code == 0 ? 0 : static_cast<HRESULT>((code & 0xFFFFu) | 0x80070000u);
}

// An operating-system error, such as an icon that cannot be loaded.
class EOSError : public Exception {
public:
  EOSError(const std::string& message, uint32_t code) : Exception(message), ErrorCode(code) {}
  uint32_t ErrorCode;
};

// An error that carries a result code of its own.
class EOleSysError : public Exception {
public:
  EOleSysError(const std::string& message, HRESULT code) : Exception(message), ErrorCode(code) {}
  HRESULT ErrorCode;
};

constexpr uint32_t ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;

// Flags of the record.
constexpr uint32_t TDF_ENABLE_HYPERLINKS = 0x0001;
constexpr uint32_t TDF_USE_HICON_MAIN = 0x0002;
constexpr uint32_t TDF_USE_HICON_FOOTER = 0x0004;
constexpr uint32_t TDF_ALLOW_DIALOG_CANCELLATION = 0x0008;
constexpr uint32_t TDF_USE_COMMAND_LINKS = 0x0010;
constexpr uint32_t TDF_USE_COMMAND_LINKS_NO_ICON = 0x0020;
constexpr uint32_t TDF_EXPAND_FOOTER_AREA = 0x0040;
constexpr uint32_t TDF_EXPANDED_BY_DEFAULT = 0x0080;
constexpr uint32_t TDF_VERIFICATION_FLAG_CHECKED = 0x0100;
constexpr uint32_t TDF_SHOW_PROGRESS_BAR = 0x0200;
constexpr uint32_t TDF_SHOW_MARQUEE_PROGRESS_BAR = 0x0400;
constexpr uint32_t TDF_CALLBACK_TIMER = 0x0800;
constexpr uint32_t TDF_POSITION_RELATIVE_TO_WINDOW = 0x1000;
constexpr uint32_t TDF_RTL_LAYOUT = 0x2000;
constexpr uint32_t TDF_NO_DEFAULT_RADIO_BUTTON = 0x4000;
constexpr uint32_t TDF_CAN_BE_MINIMIZED = 0x8000;

// Common buttons.
constexpr uint32_t TDCBF_OK_BUTTON = 0x0001;
constexpr uint32_t TDCBF_YES_BUTTON = 0x0002;
constexpr uint32_t TDCBF_NO_BUTTON = 0x0004;
constexpr uint32_t TDCBF_CANCEL_BUTTON = 0x0008;
constexpr uint32_t TDCBF_RETRY_BUTTON = 0x0010;
constexpr uint32_t TDCBF_CLOSE_BUTTON = 0x0020;

// Button identifiers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDCLOSE = 8;
constexpr int IDHELP = 9;

// Standard icon identifiers.
constexpr int TD_WARNING_ICON = 0xFFFF;
constexpr int TD_ERROR_ICON = 0xFFFE;
constexpr int TD_INFORMATION_ICON = 0xFFFD;
constexpr int TD_SHIELD_ICON = 0xFFFC;

// Notifications sent to the callback.
constexpr unsigned TDN_CREATED = 0;
constexpr unsigned TDN_NAVIGATED = 1;
constexpr unsigned TDN_BUTTON_CLICKED = 2;
constexpr unsigned TDN_HYPERLINK_CLICKED = 3;
constexpr unsigned TDN_TIMER = 4;
constexpr unsigned TDN_DESTROYED = 5;
constexpr unsigned TDN_RADIO_BUTTON_CLICKED = 6;
constexpr unsigned TDN_DIALOG_CONSTRUCTED = 7;
constexpr unsigned TDN_VERIFICATION_CLICKED = 8;
constexpr unsigned TDN_HELP = 9;
constexpr unsigned TDN_EXPANDO_BUTTON_CLICKED = 10;

// Messages a callback may send to the dialog window.
constexpr unsigned TDM_NAVIGATE_PAGE = 0x465;
constexpr unsigned TDM_CLICK_BUTTON = 0x466;
constexpr unsigned TDM_SET_MARQUEE_PROGRESS_BAR = 0x467;
constexpr unsigned TDM_SET_PROGRESS_BAR_STATE = 0x468;
constexpr unsigned TDM_SET_PROGRESS_BAR_RANGE = 0x469;
constexpr unsigned TDM_SET_PROGRESS_BAR_POS = 0x46A;
constexpr unsigned TDM_SET_PROGRESS_BAR_MARQUEE = 0x46B;
constexpr unsigned TDM_SET_ELEMENT_TEXT = 0x46C;
constexpr unsigned TDM_CLICK_RADIO_BUTTON = 0x46E;
constexpr unsigned TDM_ENABLE_BUTTON = 0x46F;
constexpr unsigned TDM_ENABLE_RADIO_BUTTON = 0x470;
constexpr unsigned TDM_CLICK_VERIFICATION = 0x471;
constexpr unsigned TDM_UPDATE_ELEMENT_TEXT = 0x472;
constexpr unsigned TDM_SET_BUTTON_ELEVATION_REQUIRED_STATE = 0x473;
constexpr unsigned TDM_UPDATE_ICON = 0x474;

// Elements of TDM_SET_ELEMENT_TEXT and TDM_UPDATE_ELEMENT_TEXT, icons of TDM_UPDATE_ICON.
constexpr unsigned TDE_CONTENT = 0;
constexpr unsigned TDE_EXPANDED_INFORMATION = 1;
constexpr unsigned TDE_FOOTER = 2;
constexpr unsigned TDE_MAIN_INSTRUCTION = 3;
constexpr unsigned TDIE_ICON_MAIN = 0;
constexpr unsigned TDIE_ICON_FOOTER = 1;

// States of TDM_SET_PROGRESS_BAR_STATE.
constexpr unsigned PBST_NORMAL = 1;
constexpr unsigned PBST_ERROR = 2;
constexpr unsigned PBST_PAUSED = 3;

// A text of the record: the text itself, or (ResourceId not 0) a string resource
// of the record's module.
struct TTaskDialogString {
  std::string Text;
  int ResourceId = 0;

  TTaskDialogString() = default;
  TTaskDialogString(const char* text) : Text(text != nullptr ? text : "") {}
  TTaskDialogString(std::string text) : Text(std::move(text)) {}
  static TTaskDialogString Resource(int id)
  {
    TTaskDialogString s;
    s.ResourceId = id;
    return s;
  }
  bool Empty() const { return ResourceId == 0 && Text.empty(); }
};

// Message parameters that carry a text: a pointer to UTF-8 text, or a string
// resource identifier (a value below 0x10000).
inline intptr_t TaskTextParam(const char* text)
{
  return reinterpret_cast<intptr_t>(text);
}

// The module whose string and icon resources the record names.
class ITaskDialogModule {
public:
  virtual ~ITaskDialogModule() = default;
  virtual std::optional<std::string> LoadStringResource(int id) const = 0;
  // A null icon when the module has none of that identifier.
  virtual QIcon LoadIconResource(int id) const = 0;
};

struct TTaskDialogButton {
  int nButtonID = 0;
  TTaskDialogString pszButtonText;
};

// The window, the notification, its two parameters and the record's callback data;
// the answer's meaning depends on the notification.
using TTaskDialogCallback =
  std::function<HRESULT(TTaskForm* window, unsigned notification, uintptr_t wParam, intptr_t lParam, intptr_t data)>;

struct TTaskDialogConfig {
  uint32_t cbSize = sizeof(TTaskDialogConfig);
  QWidget* hwndParent = nullptr;
  const ITaskDialogModule* hInstance = nullptr;
  uint32_t dwFlags = 0;
  uint32_t dwCommonButtons = 0;
  TTaskDialogString pszWindowTitle;
  QIcon hMainIcon;     // shown with TDF_USE_HICON_MAIN
  int pszMainIcon = 0; // otherwise: a standard icon or one of the module
  TTaskDialogString pszMainInstruction;
  TTaskDialogString pszContent;
  std::vector<TTaskDialogButton> pButtons;
  int nDefaultButton = 0;
  std::vector<TTaskDialogButton> pRadioButtons;
  int nDefaultRadioButton = 0;
  TTaskDialogString pszVerificationText;
  TTaskDialogString pszExpandedInformation;
  TTaskDialogString pszExpandedControlText;
  TTaskDialogString pszCollapsedControlText;
  QIcon hFooterIcon;     // shown with TDF_USE_HICON_FOOTER
  int pszFooterIcon = 0;
  TTaskDialogString pszFooter;
  TTaskDialogCallback pfCallback;
  intptr_t lpCallbackData = 0;
  uint32_t cxWidth = 0; // client width in pixels; 0: the standard width
};

// Shows the task dialog modally. A record whose size field is wrong gives
// E_INVALIDARG and touches nothing; otherwise the given result pointers are zeroed,
// then set when the dialog closed. Errors while building or showing become result
// codes: an EOleSysError its own, an EOSError the code of its error, any other
// error of the program E_UNEXPECTED.
HRESULT TaskDialogIndirectEntry(const TTaskDialogConfig* config, int* pnButton, int* pnRadioButton,
                                bool* pfVerificationFlagChecked);
