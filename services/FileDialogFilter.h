// One entry of a file dialog's filter list, and the kinds of file dialog.
#pragma once

#include <cstdint>
#include <string>

// The dialog class to create; None leaves the choice to the caller of the dialog.
enum class TOpenDialogType : uint8_t { None, Open, Save };

struct TFileDialogFilter {
  std::string Name;
  std::string FilterName;  // shown in the filter list
  std::string Filter;      // patterns "*.ext" separated by ";"
  TOpenDialogType DlgClass = TOpenDialogType::None;
  std::string Path;        // not used by the message dialogs
  std::string SessionPath; // not used by the message dialogs
};
