// Messages, questions and the small standard dialogs of the system, behind one
// class-method front. Whatever asks the user goes through the seam IDialogUI: the
// window layer installs the implementation that shows real windows, tests install
// an answerer (TDialogAnswerer). A message may be switched off by the user with a
// check box; its answer is then kept in the exclusion list and returned at once.
#pragma once

#include "platform/Color.h"
#include "services/FileDialogFilter.h"
#include "services/Format.h"

#include <pugixml.hpp>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

enum TMsgDlgType : uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : uint8_t {
  mbSave,
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp,
  mbClose,
  mbSaveAs,
};
constexpr int MsgDlgBtnCount = 14;

// A set of buttons: bit n for the button of value n.
class TMsgDlgButtons {
public:
  constexpr TMsgDlgButtons() = default;
  constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons)
  {
    for (TMsgDlgBtn b : buttons)
      FBits = static_cast<uint16_t>(FBits | (1u << b));
  }
  constexpr bool Contains(TMsgDlgBtn b) const { return (FBits >> b) & 1u; }
  constexpr uint16_t Bits() const { return FBits; }
  constexpr bool operator==(const TMsgDlgButtons&) const = default;

private:
  uint16_t FBits = 0;
};

// Results of the dialogs: the toolkit's modal results, the two save buttons, help,
// and 500 + index for custom buttons; 0 when no dialog was shown or it failed.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrAbort = 3;
constexpr int mrRetry = 4;
constexpr int mrIgnore = 5;
constexpr int mrYes = 6;
constexpr int mrNo = 7;
constexpr int mrClose = 8;
constexpr int mrAll = 12;
constexpr int mrNoToAll = 13;
constexpr int mrYesToAll = 14;
constexpr int mrSave = 100;
constexpr int mrSaveAs = 101;
constexpr int mrHelp = -1;
constexpr int mrCustomButton = 500;

struct TDialogButton {
  std::string Caption;
  int Result = 0;
};

// One message or question, ready to be shown.
struct TMessageRequest {
  std::string Title;                 // window caption
  std::string Text;                  // the message
  TMsgDlgType DlgType = mtInformation; // decides the icon
  std::vector<TDialogButton> Buttons; // left to right
  int DefaultResult = mrNone;         // result of the default button; none: the leftmost
  std::string CheckText;              // empty: no check box
};

struct TMessageAnswer {
  bool Shown = false; // false: the dialog could not be shown
  int Result = mrNone;
  bool Checked = false;
};

struct TFileDialogRequest {
  TOpenDialogType Kind = TOpenDialogType::Open; // Open or Save
  std::string FileName;
  std::string Title;
  std::string InitialDir;
  std::string DefaultExt; // without the point
  std::string Filter;     // "Name|*.a;*.b|Name2|*.c"
  bool OverwritePrompt = true;
};

// The seam through which the system asks the user.
class IDialogUI {
public:
  virtual ~IDialogUI() = default;
  virtual TMessageAnswer ShowMessage(const TMessageRequest& request) = 0;
  // The input box; value holds the start text and, on OK (true), the text as typed.
  // valueList, when given, fills the editable drop-down list.
  virtual bool InputQuery(const std::string& caption, const std::string& prompt,
                          const std::vector<std::string>* valueList, std::string& value) = 0;
  virtual bool ColorDialog(TColor& color) = 0;
  // The folder browser, starting at directory (empty: anywhere).
  virtual bool SelectDirectory(const std::string& caption, std::string& directory) = 0;
  // fileName holds the initial name and, on OK, the chosen path.
  virtual bool FileDialog(const TFileDialogRequest& request, std::string& fileName) = 0;
  // Opens the file manager with the file shown.
  virtual void OpenFileManager(const std::string& fileName) = 0;
};

class TDialogs {
public:
  TDialogs() = delete;

  // A stable key for the next message with a check box; the next message or
  // question (but for the custom-button variant with a check variable) consumes it.
  static inline std::string MessageID;
  // The title of mtCustom dialogs.
  static inline std::string ApplicationTitle;

  static void MsgBox(const std::string& msg);
  static void MsgBoxCheck(const std::string& msg);
  // The format string is used as it is, without translation.
  static void MsgBoxFmt(const std::string& msg, const TFormatArgs& params);
  static void MsgBoxFmtCheck(const std::string& msg, const TFormatArgs& params);
  static void ErrBox(const std::string& msg);
  static void ErrBoxCheck(const std::string& msg);
  static int MessageDlg(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons);
  static int MessageDlgCheck(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons);
  // MessageDlg (MessageDlgCheck with withCheck) asked of ui instead of the installed
  // seam: an editor that answers its own messages.
  static int MessageDlgOn(IDialogUI& ui, const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                          bool withCheck = false);
  static int MessageDlgFmt(const std::string& msg, const TFormatArgs& params, TMsgDlgType dlgType,
                           TMsgDlgButtons buttons);
  static int MessageDlgFmtCheck(const std::string& msg, const TFormatArgs& params, TMsgDlgType dlgType,
                                TMsgDlgButtons buttons);
  static bool MsgDlgYesNo(const std::string& msg, TMsgDlgType dlgType);
  static bool MsgDlgYesNoCheck(const std::string& msg, TMsgDlgType dlgType);
  // Custom buttons: one per non-empty caption, result 500 + its index in captions.
  static int MessageDlg(const std::string& msg, TMsgDlgType dlgType, const std::vector<std::string>& captions,
                        int defaultIndex);
  static int MessageDlgCheck(const std::string& msg, TMsgDlgType dlgType, const std::vector<std::string>& captions,
                             int defaultIndex);
  // Custom buttons with a check box shown only when check is true on entry; check
  // is the box's state afterwards. Neither the exclusion list nor MessageID is used.
  static int MessageDlg(const std::string& msg, TMsgDlgType dlgType, const std::vector<std::string>& captions,
                        bool& check, const std::string& checkText, int defaultIndex);

  // True on OK; value is then the trimmed input.
  static bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value);
  // The same with a drop-down list; on OK the trimmed value is appended to valueList.
  static bool InputQuery(const std::string& caption, const std::string& prompt, std::vector<std::string>& valueList,
                         std::string& value);
  static bool ColorDialog(TColor& color);
  static bool SelectDirectory(const std::string& caption, std::string& directory);
  // SelectDirectory, with a trailing path delimiter on success.
  static bool SelectPath(const std::string& caption, std::string& directory);
  // The open or save dialog for the filters; savePath has no effect.
  static bool ExecDialog(const std::vector<TFileDialogFilter>& fileTypes, std::string& fileName,
                         const std::string& caption, TOpenDialogType dlgType, const std::string& path,
                         const std::string& savePath);
  // One filter from a comma-separated list of extensions ("dxf,dwg"); the chosen
  // path, or empty when cancelled.
  static std::string OpenDialog(const std::string& fileType, const std::string& caption);
  static std::string SaveDialog(const std::string& fileType, const std::string& caption);
  static void OpenExplorerOnFile(const std::string& fileName);

  // Translates the fourteen button captions (at start-up and on every language switch).
  static void Translate();
  static const std::string& ButtonCaption(TMsgDlgBtn button);

  // The exclusion list in a settings node: one "Exclude" child per entry with the
  // values "Message" and "Value".
  static void LoadFromXml(const pugi::xml_node& node);
  static void SaveToXml(pugi::xml_node node);
  static int ClearExcludeList();
  static void ClearExcludeItem(const std::string& messageID);
  static bool IsExcludeListEmpty();

  // The seam; without an installed one nothing can be shown and every dialog fails.
  static IDialogUI& UI();
  // Installs ui (nullptr: none) and returns the one installed before.
  static IDialogUI* SetUI(IDialogUI* ui);
};
