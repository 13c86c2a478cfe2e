/*
 * Turns messages, questions and file, folder, colour and input dialogs into calls on the installed
 * IDialogUI, or on a fallback that fails them. The plain, Check and Fmt messages funnel through
 * Show, which answers from the exclusion list or asks the UI and may remember the reply. One
 * static state holds that list, the translated captions and the UI pointer, while MessageID passes
 * a key from the caller into the next Show. LoadFromXml and SaveToXml carry the list between
 * sessions.
 */
#include "services/Dialogs.h"

#include "services/Localization.h"
#include "services/TextUtils.h"
#include "services/XmlValues.h"

#include <array>
#include <filesystem>
#include <map>
#include <system_error>

namespace {

struct TButtonKind {
  const char* Caption;
  int Result;
};

// Indexed by the TMsgDlgBtn value, so the rows must stay in the order of that enumeration: mbOK is
// 3 and row 3 gives mrOk. The captions are the source strings handed to TranslateText.
constexpr TButtonKind ButtonKinds[MsgDlgBtnCount] = {
  {"Сохранить", mrSave},     {"Да", mrYes},           {"Нет", mrNo},
  {"ОК", mrOk},              {"Отмена", mrCancel},    {"Остановить", mrAbort},
  {"Повторить", mrRetry},    {"Игнорировать", mrIgnore}, {"Все", mrAll},
  {"Нет для всех", mrNoToAll}, {"Да для всех", mrYesToAll}, {"Помощь", mrHelp},
  {"Закрыть", mrClose},      {"Сохранить как...", mrSaveAs},
};

constexpr const char* DontShowAgain = "Больше не показывать";
constexpr const char* DontAskAgain = "Больше не спрашивать";

// Fails every dialog: what the core does while no window layer is installed.
class TNoDialogUI : public IDialogUI {
public:
  // The default answer has Shown false, so Show returns mrNone and remembers nothing.
  TMessageAnswer ShowMessage(const TMessageRequest&) override { return {}; }
  bool InputQuery(const std::string&, const std::string&, const std::vector<std::string>*, std::string&) override
  {
    return false;
  }
  bool ColorDialog(TColor&) override { return false; }
  bool SelectDirectory(const std::string&, std::string&) override { return false; }
  bool FileDialog(const TFileDialogRequest&, std::string&) override { return false; }
  void OpenFileManager(const std::string&) override {}
};

struct TDialogState {
  // From message key to the result returned in place of the dialog. The map is sorted, so
  // SaveToXml writes entries in key order.
  std::map<std::string, int> ExcludeList;
  std::array<std::string, MsgDlgBtnCount> Captions;
  bool Translated = false;
  // Not owned: whoever installs it keeps it alive until another one is set.
  IDialogUI* UI = nullptr;
};

TDialogState& State()
{
  // Created on first use, so it also works when called during the start-up of other statics.
  static TDialogState state;
  return state;
}

std::string Title(TMsgDlgType type)
{
  switch (type) {
  case mtWarning:
    return TranslateText("Предупреждение");
  case mtError:
    return TranslateText("Ошибка");
  case mtInformation:
    return TranslateText("Информация");
  case mtConfirmation:
    return TranslateText("Подтверждение");
  case mtCustom:
    break;
  }
  // Reached only for mtCustom; this title is used as set, without translation.
  return TDialogs::ApplicationTitle;
}

std::vector<TDialogButton> StandardButtons(TMsgDlgButtons buttons)
{
  std::vector<TDialogButton> result;
  // The buttons come out in the order of the enumeration, whatever order the caller listed them
  // in: {mbNo, mbYes} still gives Yes, then No.
  for (int b = 0; b < MsgDlgBtnCount; ++b)
    if (buttons.Contains(static_cast<TMsgDlgBtn>(b)))
      result.push_back({TDialogs::ButtonCaption(static_cast<TMsgDlgBtn>(b)), ButtonKinds[b].Result});
  return result;
}

// Prefers OK, then Yes, then Retry. A set with none of them, such as Save and Cancel, gives
// mrNone, which the request defines as the leftmost button.
int StandardDefault(TMsgDlgButtons buttons)
{
  if (buttons.Contains(mbOK))
    return mrOk;
  if (buttons.Contains(mbYes))
    return mrYes;
  if (buttons.Contains(mbRetry))
    return mrRetry;
  return mrNone;
}

std::vector<TDialogButton> CustomButtons(const std::vector<std::string>& captions)
{
  std::vector<TDialogButton> result;
  // An empty caption is skipped but still uses up its index, so results stay tied to the caller's
  // list: {"A", "", "C"} gives 500 and 502.
  for (size_t i = 0; i < captions.size(); ++i)
    if (!captions[i].empty())
      result.push_back({captions[i], mrCustomButton + static_cast<int>(i)});
  return result;
}

// Shows a message through the seam, with the exclusion list when withCheck is set.
// checkText: the box's text when the list is used (empty: no box).
int Show(IDialogUI& ui, const std::string& text, TMsgDlgType type, std::vector<TDialogButton> buttons,
         int defaultResult, bool withCheck, const std::string& checkText)
{
  // Without a key set by the caller the text itself is the key, so a reworded or translated
  // message counts as a new one.
  std::string id = TDialogs::MessageID.empty() ? text : TDialogs::MessageID;
  // Each line break character becomes one underscore, making the key a single line: "a\r\nb" turns
  // into "a__b". Lookup and storing both use this form.
  for (char& c : id)
    if (c == '\r' || c == '\n')
      c = '_';
  // While the dialog is open the UI can read the key in use here; both ways out of this function
  // clear it, so it can't leak into the next message.
  TDialogs::MessageID = id;

  TDialogState& s = State();
  if (withCheck) {
    const auto found = s.ExcludeList.find(id);
    // The user has ticked the box earlier: return the remembered answer without calling the UI at
    // all.
    if (found != s.ExcludeList.end()) {
      TDialogs::MessageID.clear();
      return found->second;
    }
  }

  TMessageRequest request;
  request.Title = Title(type);
  request.Text = text;
  request.DlgType = type;
  request.Buttons = std::move(buttons);
  request.DefaultResult = defaultResult;
  if (withCheck)
    request.CheckText = checkText;
  const TMessageAnswer answer = ui.ShowMessage(request);
  // A dialog that could not be shown gives mrNone, whatever Result holds.
  const int result = answer.Shown ? answer.Result : mrNone;
  // Any answer is kept, a refusal too: No with the box ticked stores 7, and later Check questions
  // with this key return 7 unseen. A failed dialog is not stored, so the question comes up again
  // next time.
  if (withCheck && answer.Shown && answer.Checked)
    s.ExcludeList.emplace(id, result);
  TDialogs::MessageID.clear();
  return result;
}

int ShowStandardOn(IDialogUI& ui, const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, bool withCheck)
{
  // A lone OK button only informs, so the box offers not to show it again; any other set is a
  // question. Show ignores this text unless withCheck is set.
  const std::string checkText = TranslateText(buttons == TMsgDlgButtons{mbOK} ? DontShowAgain : DontAskAgain);
  return Show(ui, text, type, StandardButtons(buttons), StandardDefault(buttons), withCheck, checkText);
}

int ShowStandard(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, bool withCheck)
{
  return ShowStandardOn(TDialogs::UI(), text, type, buttons, withCheck);
}

int ShowCustom(const std::string& text, TMsgDlgType type, const std::vector<std::string>& captions, int defaultIndex,
               bool withCheck)
{
  // defaultIndex counts in the caller's list, empty captions included, just as CustomButtons
  // numbers its results.
  return Show(TDialogs::UI(), text, type, CustomButtons(captions), mrCustomButton + defaultIndex, withCheck,
              TranslateText(DontAskAgain));
}

} // namespace

void TDialogs::MsgBox(const std::string& msg)
{
  ShowStandard(msg, mtInformation, {mbOK}, false);
}

void TDialogs::MsgBoxCheck(const std::string& msg)
{
  ShowStandard(msg, mtInformation, {mbOK}, true);
}

void TDialogs::MsgBoxFmt(const std::string& msg, const TFormatArgs& params)
{
  MsgBox(Format(msg, params));
}

void TDialogs::MsgBoxFmtCheck(const std::string& msg, const TFormatArgs& params)
{
  // The formatted text is what becomes the key, so the same pattern with other parameters is
  // remembered separately unless MessageID is set first.
  MsgBoxCheck(Format(msg, params));
}

void TDialogs::ErrBox(const std::string& msg)
{
  ShowStandard(msg, mtError, {mbOK}, false);
}

void TDialogs::ErrBoxCheck(const std::string& msg)
{
  ShowStandard(msg, mtError, {mbOK}, true);
}

int TDialogs::MessageDlgOn(IDialogUI& ui, const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                           bool withCheck)
{
  return ShowStandardOn(ui, msg, dlgType, buttons, withCheck);
}

int TDialogs::MessageDlg(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons)
{
  return ShowStandard(msg, dlgType, buttons, false);
}

int TDialogs::MessageDlgCheck(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons)
{
  return ShowStandard(msg, dlgType, buttons, true);
}

int TDialogs::MessageDlgFmt(const std::string& msg, const TFormatArgs& params, TMsgDlgType dlgType,
                            TMsgDlgButtons buttons)
{
  return MessageDlg(Format(msg, params), dlgType, buttons);
}

int TDialogs::MessageDlgFmtCheck(const std::string& msg, const TFormatArgs& params, TMsgDlgType dlgType,
                                 TMsgDlgButtons buttons)
{
  return MessageDlgCheck(Format(msg, params), dlgType, buttons);
}

bool TDialogs::MsgDlgYesNo(const std::string& msg, TMsgDlgType dlgType)
{
  // Only an explicit Yes is true; No, closing the window with another result and a dialog that
  // could not be shown all count as false.
  return MessageDlg(msg, dlgType, {mbYes, mbNo}) == mrYes;
}

bool TDialogs::MsgDlgYesNoCheck(const std::string& msg, TMsgDlgType dlgType)
{
  return MessageDlgCheck(msg, dlgType, {mbYes, mbNo}) == mrYes;
}

int TDialogs::MessageDlg(const std::string& msg, TMsgDlgType dlgType, const std::vector<std::string>& captions,
                         int defaultIndex)
{
  return ShowCustom(msg, dlgType, captions, defaultIndex, false);
}

int TDialogs::MessageDlgCheck(const std::string& msg, TMsgDlgType dlgType, const std::vector<std::string>& captions,
                              int defaultIndex)
{
  return ShowCustom(msg, dlgType, captions, defaultIndex, true);
}

int TDialogs::MessageDlg(const std::string& msg, TMsgDlgType dlgType, const std::vector<std::string>& captions,
                         bool& check, const std::string& checkText, int defaultIndex)
{
  TMessageRequest request;
  request.Title = Title(dlgType);
  request.Text = msg;
  request.DlgType = dlgType;
  request.Buttons = CustomButtons(captions);
  request.DefaultResult = mrCustomButton + defaultIndex;
  // Here check is both input and output: false on entry means no box is requested, and an empty
  // checkText falls back to the standard wording.
  if (check)
    request.CheckText = checkText.empty() ? TranslateText(DontAskAgain) : checkText;
  const TMessageAnswer answer = UI().ShowMessage(request);
  // The last condition keeps check false when no box was requested, even if the UI reports
  // Checked.
  check = answer.Shown && answer.Checked && !request.CheckText.empty();
  return answer.Shown ? answer.Result : mrNone;
}

bool TDialogs::InputQuery(const std::string& caption, const std::string& prompt, std::string& value)
{
  // The UI edits a copy, so a cancelled box leaves value as it was.
  std::string text = value;
  if (!UI().InputQuery(caption, prompt, nullptr, text))
    return false;
  value = Trim(text);
  return true;
}

bool TDialogs::InputQuery(const std::string& caption, const std::string& prompt, std::vector<std::string>& valueList,
                          std::string& value)
{
  std::string text = value;
  if (!UI().InputQuery(caption, prompt, &valueList, text))
    return false;
  value = Trim(text);
  // Appended without looking for duplicates; entering the same value twice lists it twice.
  valueList.push_back(value);
  return true;
}

bool TDialogs::ColorDialog(TColor& color)
{
  return UI().ColorDialog(color);
}

bool TDialogs::SelectDirectory(const std::string& caption, std::string& directory)
{
  std::error_code error;
  // The overload with an error code reports an unreadable path as false instead of throwing. A
  // path that is no existing folder is emptied, which lets the browser start anywhere.
  if (!std::filesystem::is_directory(directory, error))
    directory.clear();
  return UI().SelectDirectory(caption, directory);
}

bool TDialogs::SelectPath(const std::string& caption, std::string& directory)
{
  if (!SelectDirectory(caption, directory))
    return false;
  // The empty test must come first, since back() needs at least one character. "/tmp" becomes
  // "/tmp/", and "/tmp/" stays.
  if (directory.empty() || directory.back() != '/')
    directory += '/';
  return true;
}

bool TDialogs::ExecDialog(const std::vector<TFileDialogFilter>& fileTypes, std::string& fileName,
                          const std::string& caption, TOpenDialogType dlgType, const std::string& path,
                          const std::string& /*savePath*/)
{
  TOpenDialogType kind = dlgType;
  // With no kind given, the filters decide if they all agree: all Save gives a save dialog. Mixed
  // kinds, or an empty list, end as Open.
  if (kind == TOpenDialogType::None && !fileTypes.empty()) {
    kind = fileTypes.front().DlgClass;
    for (const TFileDialogFilter& f : fileTypes)
      if (f.DlgClass != kind)
        kind = TOpenDialogType::None;
  }
  if (kind == TOpenDialogType::None)
    kind = TOpenDialogType::Open;

  TFileDialogRequest request;
  request.Kind = kind;
  request.FileName = fileName;
  request.Title = caption;
  request.InitialDir = path;
  if (!fileTypes.empty()) {
    const std::string& first = fileTypes.front().Filter;
    // Takes what follows the last point of the first filter: "*.dxf;*.dwg" gives "dwg".
    const size_t point = first.rfind('.');
    if (point != std::string::npos)
      request.DefaultExt = first.substr(point + 1);
  }
  // Each filter adds a label and a pattern, "%1:s" repeating the second argument: "Drawing" with
  // "*.dxf" gives "Drawing (*.dxf)|*.dxf|". The closing bar joins it to the next pair, and finally
  // to the entry for all files.
  for (const TFileDialogFilter& f : fileTypes)
    request.Filter += Format("%s (%s)|%1:s|", {f.FilterName, f.Filter});
  request.Filter += TranslateText("Все файлы (*.*)|*.*");
  request.OverwritePrompt = true;

  std::string chosen = fileName;
  if (!UI().FileDialog(request, chosen))
    return false;
  fileName = chosen;
  return true;
}

namespace {

// Builds one filter from the list, "dxf,dwg" becoming "*.dxf;*.dwg", and runs it through
// ExecDialog. Cancelling and a failed dialog both give an empty string.
std::string SingleFilterDialog(const std::string& fileType, const std::string& caption, TOpenDialogType kind)
{
  TFileDialogFilter filter;
  filter.Name = fileType;
  filter.FilterName = fileType;
  size_t start = 0;
  while (start <= fileType.size()) {
    const size_t comma = fileType.find(',', start);
    const std::string ext = fileType.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!filter.Filter.empty())
      filter.Filter += ';';
    filter.Filter += "*." + ext;
    if (comma == std::string::npos)
      break;
    start = comma + 1;
  }
  std::string fileName;
  if (!TDialogs::ExecDialog({filter}, fileName, caption, kind, {}, {}))
    return {};
  return fileName;
}

} // namespace

std::string TDialogs::OpenDialog(const std::string& fileType, const std::string& caption)
{
  return SingleFilterDialog(fileType, caption, TOpenDialogType::Open);
}

std::string TDialogs::SaveDialog(const std::string& fileType, const std::string& caption)
{
  return SingleFilterDialog(fileType, caption, TOpenDialogType::Save);
}

void TDialogs::OpenExplorerOnFile(const std::string& fileName)
{
  UI().OpenFileManager(fileName);
}

void TDialogs::Translate()
{
  TDialogState& s = State();
  // Starts from the source captions each time, not from the previous translation, so it can be
  // repeated after a language switch.
  for (int b = 0; b < MsgDlgBtnCount; ++b)
    s.Captions[static_cast<size_t>(b)] = TranslateText(ButtonKinds[b].Caption);
  s.Translated = true;
}

const std::string& TDialogs::ButtonCaption(TMsgDlgBtn button)
{
  TDialogState& s = State();
  // Covers a caption requested before the first explicit Translate. The returned reference points
  // into the shared array, so its text changes with the next Translate.
  if (!s.Translated)
    Translate();
  return s.Captions.at(button);
}

void TDialogs::LoadFromXml(const pugi::xml_node& node)
{
  TDialogState& s = State();
  // Loading replaces the list instead of merging into it.
  s.ExcludeList.clear();
  for (const pugi::xml_node& child : node.children()) {
    // Skips comments and text between the entries; the name of an element is not checked.
    if (child.type() != pugi::node_element)
      continue;
    const int value = ReadXmlInteger(child, "Value", 0);
    const std::string message = XmlRead(child, "Message");
    s.ExcludeList.emplace(message, value); // a repeated message keeps its first value
  }
}

void TDialogs::SaveToXml(pugi::xml_node node)
{
  // The node is a handle, so these edits reach the caller's document though it is passed by value.
  // Old children go first, or repeated saves would pile up entries.
  while (node.first_child())
    node.remove_child(node.first_child());
  for (const auto& [message, value] : State().ExcludeList) {
    pugi::xml_node entry = node.append_child("Exclude");
    WriteXmlString(entry, "Message", message);
    WriteXmlInteger(entry, "Value", value);
  }
}

int TDialogs::ClearExcludeList()
{
  TDialogState& s = State();
  // Counted before clearing, to tell the caller how many answers were dropped.
  const int count = static_cast<int>(s.ExcludeList.size());
  s.ExcludeList.clear();
  return count;
}

void TDialogs::ClearExcludeItem(const std::string& messageID)
{
  // The key must be in its stored form, with line breaks already turned into underscores. An
  // unknown key does nothing.
  State().ExcludeList.erase(messageID);
}

bool TDialogs::IsExcludeListEmpty()
{
  return State().ExcludeList.empty();
}

IDialogUI& TDialogs::UI()
{
  // Kept apart from the state, so SetUI returns nullptr, not this fallback, when nothing was
  // installed.
  static TNoDialogUI none;
  IDialogUI* ui = State().UI;
  return ui != nullptr ? *ui : none;
}

IDialogUI* TDialogs::SetUI(IDialogUI* ui)
{
  // Returning the former pointer lets a caller install its own UI for a while and put the old one
  // back afterwards.
  IDialogUI* previous = State().UI;
  State().UI = ui;
  return previous;
}
