// Messages and questions through the dialog seam: button choice, titles, the
// exclusion list of switched-off messages and its XML form, the small dialogs.
#include "services/DialogAnswerer.h"
#include "services/Dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sstream>

namespace {

// TDialogs keeps its exclusion list and MessageID in static state, so both outlive a test and have
// to be reset around each one. Constructing the answerer is enough to receive the requests: it
// records each one and replies with the answer queued beforehand.
class Dialogs : public ::testing::Test {
protected:
  void SetUp() override
  {
    TDialogs::ClearExcludeList();
    // A test may leave a key behind, as the check variable test does with "Key". The next message
    // would then be remembered under that key instead of its own text.
    TDialogs::MessageID.clear();
  }
  void TearDown() override { TDialogs::ClearExcludeList(); }

  // Writes the list without indentation or declaration, so that a test can compare the whole
  // result with one literal.
  static std::string ExcludeXml()
  {
    pugi::xml_document doc;
    TDialogs::SaveToXml(doc.append_child("Dialogs"));
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
  }

  TDialogAnswerer answerer;
};

TEST_F(Dialogs, AnsweredNoWithTheBoxTickedIsRememberedUntilCleared)
{
  // The queued answer serves one dialog only: the result No together with a ticked box. The ticked
  // box is what puts the question on the exclusion list.
  answerer.AnswerMessage(mrNo, true);
  EXPECT_FALSE(TDialogs::MsgDlgYesNoCheck("Удалить?", mtConfirmation));
  ASSERT_EQ(answerer.Messages.size(), 1u);
  EXPECT_EQ(answerer.Messages[0].CheckText, "Больше не спрашивать");

  EXPECT_FALSE(TDialogs::MsgDlgYesNoCheck("Удалить?", mtConfirmation));
  EXPECT_EQ(answerer.Messages.size(), 1u) << "a switched-off question is not shown";

  // The item is removed by its identifier, which equals the text here because no MessageID was set
  // and the text has no line breaks. The question is then shown a second time, hence two recorded
  // messages below.
  TDialogs::ClearExcludeItem("Удалить?");
  answerer.AnswerMessage(mrYes);
  EXPECT_TRUE(TDialogs::MsgDlgYesNoCheck("Удалить?", mtConfirmation));
  EXPECT_EQ(answerer.Messages.size(), 2u);
}

TEST_F(Dialogs, ARememberedYesAnswersTrueAtOnce)
{
  answerer.AnswerMessage(mrYes, true);
  EXPECT_TRUE(TDialogs::MsgDlgYesNoCheck("Продолжить?", mtWarning));
  EXPECT_TRUE(TDialogs::MsgDlgYesNoCheck("Продолжить?", mtWarning));
  // The list holds the button result and not a yes or no flag, so an answer remembered through
  // MsgDlgYesNoCheck also serves MessageDlgCheck with the same text.
  EXPECT_EQ(TDialogs::MessageDlgCheck("Продолжить?", mtWarning, {mbYes, mbNo}), mrYes);
  EXPECT_EQ(answerer.Messages.size(), 1u);
}

TEST_F(Dialogs, LineBreaksBecomeUnderscoresInTheIdentifier)
{
  answerer.AnswerMessage(mrOk, true);
  TDialogs::MsgBoxCheck("Строка 1\r\nСтрока 2");
  // Carriage return and line feed are replaced one by one, which gives two underscores for a
  // single Windows line break. The stored value 1 is the result of the OK button.
  EXPECT_EQ(ExcludeXml(), "<Dialogs><Exclude><Message>Строка 1__Строка 2</Message><Value>1</Value></Exclude></Dialogs>");
  TDialogs::MsgBoxCheck("Строка 1\r\nСтрока 2");
  EXPECT_EQ(answerer.Messages.size(), 1u);
  EXPECT_EQ(answerer.Messages[0].Text, "Строка 1\r\nСтрока 2") << "the text itself keeps its breaks";
}

// Without a MessageID the identifier is the text after formatting. The second call repeats "a.bbb"
// and is suppressed, while "b.bbb" makes a new identifier and is shown, so three calls give two
// messages.
TEST_F(Dialogs, FormattedMessagesAreSwitchedOffOneByOne)
{
  answerer.AnswerMessage(mrOk, true);
  TDialogs::MsgBoxFmtCheck("Файл %s сохранен", {"a.bbb"});
  TDialogs::MsgBoxFmtCheck("Файл %s сохранен", {"a.bbb"});
  TDialogs::MsgBoxFmtCheck("Файл %s сохранен", {"b.bbb"});
  ASSERT_EQ(answerer.Messages.size(), 2u);
  EXPECT_EQ(answerer.Messages[1].Text, "Файл b.bbb сохранен");
}

TEST_F(Dialogs, AMessageIdentifierIsConsumedByTheNextMessage)
{
  // A key set before the call replaces the text as identifier. This lets messages with changing
  // names, here "A" and "B", share one entry in the list.
  TDialogs::MessageID = "Destroy_block_2d";
  answerer.AnswerMessage(mrOk, true);
  TDialogs::MsgBoxFmtCheck("Блок %s разрушен", {"A"});
  EXPECT_TRUE(TDialogs::MessageID.empty());
  EXPECT_NE(ExcludeXml().find("<Message>Destroy_block_2d</Message>"), std::string::npos);

  TDialogs::MessageID = "Destroy_block_2d";
  TDialogs::MsgBoxFmtCheck("Блок %s разрушен", {"B"});
  EXPECT_EQ(answerer.Messages.size(), 1u) << "another text under the same key is switched off too";
  // The key is cleared on the suppressed path too. If it stayed, the next unrelated message would
  // be taken for this one and be switched off with it.
  EXPECT_TRUE(TDialogs::MessageID.empty());

  // A message without a check box consumes the key as well.
  TDialogs::MessageID = "SelectBlocks";
  TDialogs::MsgBox("x");
  EXPECT_TRUE(TDialogs::MessageID.empty());
}

// One button set with the default result and the row of results that the dialog request must carry
// for it.
struct DefaultCase {
  const char* Name;
  TMsgDlgButtons Buttons;
  int Default;
  std::vector<int> Results;
};

class DefaultButtons : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultButtons, FollowTheButtonSet)
{
  TDialogAnswerer answerer;
  // The answerer is local because this fixture does not derive from Dialogs. No answer is queued,
  // since only the recorded request matters and not what the call returns.
  TDialogs::MessageDlg("?", mtConfirmation, GetParam().Buttons);
  ASSERT_EQ(answerer.Messages.size(), 1u);
  const TMessageRequest& r = answerer.Messages[0];
  EXPECT_EQ(r.DefaultResult, GetParam().Default);
  std::vector<int> results;
  for (const TDialogButton& b : r.Buttons)
    results.push_back(b.Result);
  EXPECT_EQ(results, GetParam().Results);
  EXPECT_TRUE(r.CheckText.empty());
}

// OK is preferred as default over Yes, as YesNoOK shows, and Retry is chosen among Abort, Retry
// and Ignore. Sets with none of OK, Yes and Retry get mrNone. The buttons come out in the order of
// the enumeration, whatever the order in the braces: SaveAs, Cancel, Save, Help is shown as Save,
// Cancel, Help, SaveAs.
INSTANTIATE_TEST_SUITE_P(
  Sets, DefaultButtons,
  ::testing::Values(DefaultCase{"YesNoCancel", {mbYes, mbNo, mbCancel}, mrYes, {mrYes, mrNo, mrCancel}},
                    DefaultCase{"AbortRetryIgnore", {mbAbort, mbRetry, mbIgnore}, mrRetry, {mrAbort, mrRetry, mrIgnore}},
                    DefaultCase{"YesNoOK", {mbYes, mbNo, mbOK}, mrOk, {mrYes, mrNo, mrOk}},
                    DefaultCase{"NoCancel", {mbNo, mbCancel}, mrNone, {mrNo, mrCancel}},
                    DefaultCase{"InEnumOrder", {mbSaveAs, mbCancel, mbSave, mbHelp}, mrNone,
                                {mrSave, mrCancel, mrHelp, mrSaveAs}},
                    DefaultCase{"ToAll", {mbYesToAll, mbNoToAll, mbAll, mbClose}, mrNone,
                                {mrAll, mrNoToAll, mrYesToAll, mrClose}}),
  [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Dialogs, ButtonsCarryTheirCaptions)
{
  // The captions are compared by position, which works because the set yields its buttons in
  // enumeration order.
  TDialogs::MessageDlg("?", mtConfirmation, {mbOK, mbCancel, mbSaveAs});
  const auto& buttons = answerer.Messages.at(0).Buttons;
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(buttons[0].Caption, "ОК");
  EXPECT_EQ(buttons[1].Caption, "Отмена");
  EXPECT_EQ(buttons[2].Caption, "Сохранить как...");
}

TEST_F(Dialogs, TitlesFollowTheDialogType)
{
  // Only mtCustom has no title of its own and falls back to the application title; the other four
  // types ignore it.
  TDialogs::ApplicationTitle = "Kandrivel";
  const std::pair<TMsgDlgType, const char*> cases[] = {{mtWarning, "Предупреждение"},
                                                       {mtError, "Ошибка"},
                                                       {mtInformation, "Информация"},
                                                       {mtConfirmation, "Подтверждение"},
                                                       {mtCustom, "Kandrivel"}};
  for (const auto& [type, title] : cases) {
    TDialogs::MessageDlg("x", type, {mbOK});
    EXPECT_EQ(answerer.Messages.back().Title, title);
    EXPECT_EQ(answerer.Messages.back().DlgType, type);
  }
  TDialogs::ErrBox("e");
  EXPECT_EQ(answerer.Messages.back().DlgType, mtError);
  EXPECT_EQ(answerer.Messages.back().CheckText, "");
  // The box on a plain message says "do not show again", whereas the questions in the other tests
  // say "do not ask again".
  TDialogs::ErrBoxCheck("e");
  EXPECT_EQ(answerer.Messages.back().CheckText, "Больше не показывать");
}

// A custom button returns 500 plus its index in the caption list. The empty caption at index 1
// produces no button, yet the third one still returns 502 and not 501, so callers can map a result
// back to their own list. The default is given as an index too: 2 becomes 502.
TEST_F(Dialogs, CustomButtonsSkipEmptyCaptionsButKeepTheirIndex)
{
  answerer.AnswerMessage(502);
  EXPECT_EQ(TDialogs::MessageDlg("?", mtConfirmation, {"Первый", "", "Третий"}, 2), 502);
  const TMessageRequest& r = answerer.Messages.at(0);
  ASSERT_EQ(r.Buttons.size(), 2u);
  EXPECT_EQ(r.Buttons[0].Caption, "Первый");
  EXPECT_EQ(r.Buttons[0].Result, 500);
  EXPECT_EQ(r.Buttons[1].Result, 502);
  EXPECT_EQ(r.DefaultResult, 502);
  EXPECT_TRUE(r.CheckText.empty());
}

TEST_F(Dialogs, CustomButtonsWithTheExclusionList)
{
  // Custom results are remembered like the standard ones. The second call returns 501 from the
  // list without a dialog.
  answerer.AnswerMessage(501, true);
  EXPECT_EQ(TDialogs::MessageDlgCheck("Как?", mtConfirmation, {"Так", "Иначе"}, 0), 501);
  EXPECT_EQ(answerer.Messages.at(0).CheckText, "Больше не спрашивать");
  EXPECT_EQ(TDialogs::MessageDlgCheck("Как?", mtConfirmation, {"Так", "Иначе"}, 0), 501);
  EXPECT_EQ(answerer.Messages.size(), 1u);
}

// This overload hands the state of the box to the caller through a reference and stores nothing
// itself. On entry the variable decides whether there is a box, on return it tells whether the box
// was ticked.
TEST_F(Dialogs, TheCheckVariableVariantLeavesListAndIdentifierAlone)
{
  bool check = false;
  TDialogs::MessageID = "Key";
  // The tick in this answer must have no effect, because a dialog without a box cannot report one.
  answerer.AnswerMessage(500, true);
  EXPECT_EQ(TDialogs::MessageDlg("a", mtWarning, {"A"}, check, "", 0), 500);
  EXPECT_TRUE(answerer.Messages.back().CheckText.empty()) << "no box when check is false on entry";
  EXPECT_FALSE(check);

  check = true;
  answerer.AnswerMessage(500, true);
  TDialogs::MessageDlg("a", mtWarning, {"A"}, check, "", 0);
  EXPECT_EQ(answerer.Messages.back().CheckText, "Больше не спрашивать");
  EXPECT_TRUE(check);

  // The variable is set again before the call because it is both input and output. An unticked box
  // turns it to false.
  check = true;
  answerer.AnswerMessage(500, false);
  TDialogs::MessageDlg("a", mtWarning, {"A"}, check, "Запомнить", 0);
  EXPECT_EQ(answerer.Messages.back().CheckText, "Запомнить");
  EXPECT_FALSE(check);

  // The key is neither used nor consumed here, unlike in the other message calls, so it is still
  // waiting for the next one.
  EXPECT_EQ(TDialogs::MessageID, "Key");
  EXPECT_TRUE(TDialogs::IsExcludeListEmpty());
}

TEST_F(Dialogs, AFailedDialogAnswersZeroAndRemembersNothing)
{
  // A failure must not be stored as an answer. An entry with the value 0 would suppress the
  // question from then on, as "novalue" does in the XML test.
  answerer.FailNextMessage();
  EXPECT_EQ(TDialogs::MessageDlgCheck("x", mtWarning, {mbYes, mbNo}), mrNone);
  EXPECT_TRUE(TDialogs::IsExcludeListEmpty());
  EXPECT_TRUE(TDialogs::MessageID.empty());
}

TEST(DialogsWithoutWindows, EveryDialogFails)
{
  // With a null interface there is nothing to show a dialog, and the calls report failure through
  // their normal results. The previous pointer has to be put back, because the setting is shared
  // by the whole process.
  IDialogUI* previous = TDialogs::SetUI(nullptr);
  EXPECT_EQ(TDialogs::MessageDlg("x", mtWarning, {mbYes, mbNo}), mrNone);
  std::string value = "v";
  EXPECT_FALSE(TDialogs::InputQuery("c", "p", value));
  EXPECT_EQ(value, "v");
  TDialogs::SetUI(previous);
}

// Loading is tolerant and saving is strict. Four entries are read, with a repeated message, a
// foreign element name, swapped children and a missing value; three uniform ones are written back.
TEST_F(Dialogs, ExclusionListRoundTripsThroughXml)
{
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("Dialogs");
  for (const char* xml : {"<Exclude><Message>first</Message><Value>6</Value></Exclude>",
                          "<Other><Value>7</Value><Message>second</Message></Other>",
                          "<Exclude><Message>first</Message><Value>2</Value></Exclude>",
                          "<Exclude><Message>novalue</Message></Exclude>"}) {
    // Each fragment is parsed into its own document and then copied. The copy belongs to the
    // target document, so it survives the end of the loop body that destroys the fragment.
    pugi::xml_document part;
    ASSERT_TRUE(part.load_string(xml));
    node.append_copy(part.first_child());
  }
  TDialogs::LoadFromXml(node);
  EXPECT_FALSE(TDialogs::IsExcludeListEmpty());

  // Loaded values are returned as they stand, without a check that one of the offered buttons has
  // that result.
  EXPECT_EQ(TDialogs::MessageDlgCheck("first", mtWarning, {mbYes, mbNo}), 6) << "the first of two entries counts";
  EXPECT_EQ(TDialogs::MessageDlgCheck("second", mtWarning, {mbYes, mbNo}), 7) << "any element name is read";
  // A missing value is read as 0, and the entry still counts: the message is suppressed and
  // answers 0.
  EXPECT_EQ(TDialogs::MessageDlgCheck("novalue", mtWarning, {mbYes, mbNo}), 0);
  EXPECT_TRUE(answerer.Messages.empty());

  TDialogs::SaveToXml(node);
  // The entries are written in order of their identifiers and not in the order they were loaded,
  // so "novalue" now precedes "second".
  EXPECT_EQ(ExcludeXml(), "<Dialogs><Exclude><Message>first</Message><Value>6</Value></Exclude>"
                          "<Exclude><Message>novalue</Message><Value>0</Value></Exclude>"
                          "<Exclude><Message>second</Message><Value>7</Value></Exclude></Dialogs>");
  int entries = 0;
  for (const pugi::xml_node& child : node.children()) {
    EXPECT_STREQ(child.name(), "Exclude");
    ++entries;
  }
  EXPECT_EQ(entries, 3) << "saving replaces the node's children";

  // Clearing returns the number of removed entries. The same count after loading again shows that
  // the saved form loses nothing.
  EXPECT_EQ(TDialogs::ClearExcludeList(), 3);
  EXPECT_TRUE(TDialogs::IsExcludeListEmpty());
  TDialogs::LoadFromXml(node);
  EXPECT_EQ(TDialogs::ClearExcludeList(), 3);
}

TEST_F(Dialogs, InputQueryTrimsTheConfirmedValue)
{
  std::string value = "start";
  answerer.AnswerInput("  abc  ");
  EXPECT_TRUE(TDialogs::InputQuery("Имя", "Введите имя", value));
  EXPECT_EQ(value, "abc");
  ASSERT_EQ(answerer.Inputs.size(), 1u);
  // The dialog starts with the caller's value as it was before the call; trimming concerns only
  // what comes back.
  EXPECT_EQ(answerer.Inputs[0].Value, "start");
  EXPECT_FALSE(answerer.Inputs[0].HasList);

  // An empty optional stands for a cancelled dialog, which must leave the caller's variable
  // untouched.
  answerer.AnswerInput(std::nullopt);
  EXPECT_FALSE(TDialogs::InputQuery("Имя", "Введите имя", value));
  EXPECT_EQ(value, "abc");
}

TEST_F(Dialogs, InputQueryWithAListAppendsTheValue)
{
  std::vector<std::string> list{"one"};
  std::string value;
  answerer.AnswerInput(" two ");
  EXPECT_TRUE(TDialogs::InputQuery("c", "p", list, value));
  EXPECT_EQ(list, (std::vector<std::string>{"one", "two"}));
  // The request was recorded before the new value was added, so it holds one item while the
  // caller's list already holds two. The appended value is the trimmed one.
  EXPECT_EQ(answerer.Inputs.at(0).ValueList, std::vector<std::string>{"one"});
  answerer.AnswerInput(std::nullopt);
  EXPECT_FALSE(TDialogs::InputQuery("c", "p", list, value));
  EXPECT_EQ(list.size(), 2u);
}

TEST_F(Dialogs, ExecDialogChoosesTheClassAndBuildsTheFilter)
{
  std::vector<TFileDialogFilter> filters(2);
  filters[0].FilterName = "DXF";
  filters[0].Filter = "*.dxf;*.dwg";
  filters[0].DlgClass = TOpenDialogType::Save;
  filters[1].FilterName = "Чертежи";
  filters[1].Filter = "*.ldw";
  filters[1].DlgClass = TOpenDialogType::Open;
  std::string fileName = "start.dxf";
  answerer.AnswerFile("/tmp/chosen.dwg");
  // With None the class is derived from the filters: if they all agree, theirs is used, otherwise
  // the dialog is an open dialog. An explicit class from the caller goes before both.
  EXPECT_TRUE(TDialogs::ExecDialog(filters, fileName, "Сохранить", TOpenDialogType::None, "/tmp", "ignored"));
  EXPECT_EQ(fileName, "/tmp/chosen.dwg");
  const TFileDialogRequest& r = answerer.FileDialogs.at(0);
  EXPECT_EQ(r.Kind, TOpenDialogType::Open) << "mixed classes give the open dialog";
  EXPECT_EQ(r.FileName, "start.dxf");
  EXPECT_EQ(r.Title, "Сохранить");
  EXPECT_EQ(r.InitialDir, "/tmp");
  // The default extension comes from the first filter and is the last of its masks: "*.dxf;*.dwg"
  // gives "dwg". The extension passed as the last argument is not used when there are filters.
  EXPECT_EQ(r.DefaultExt, "dwg");
  // Each filter gives a pair of description and masks separated by bars, with the masks repeated
  // in the description. The entry for all files is added at the end without being asked for.
  EXPECT_EQ(r.Filter, "DXF (*.dxf;*.dwg)|*.dxf;*.dwg|Чертежи (*.ldw)|*.ldw|Все файлы (*.*)|*.*");
  EXPECT_TRUE(r.OverwritePrompt);

  filters[1].DlgClass = TOpenDialogType::Save;
  // Only one file answer was queued, so this call and the later ones in the test behave as
  // cancelled dialogs; their requests are recorded all the same.
  EXPECT_FALSE(TDialogs::ExecDialog(filters, fileName, "", TOpenDialogType::None, "", ""));
  EXPECT_EQ(answerer.FileDialogs.at(1).Kind, TOpenDialogType::Save) << "one class for all filters is kept";
  EXPECT_EQ(fileName, "/tmp/chosen.dwg") << "a cancelled dialog keeps the name";

  TDialogs::ExecDialog(filters, fileName, "", TOpenDialogType::Open, "", "");
  EXPECT_EQ(answerer.FileDialogs.at(2).Kind, TOpenDialogType::Open) << "the caller's class wins";

  // An empty filter list is allowed. It leaves just the entry for all files, no default extension
  // and the open dialog.
  TDialogs::ExecDialog({}, fileName, "", TOpenDialogType::None, "", "");
  EXPECT_EQ(answerer.FileDialogs.at(3).DefaultExt, "");
  EXPECT_EQ(answerer.FileDialogs.at(3).Filter, "Все файлы (*.*)|*.*");
  EXPECT_EQ(answerer.FileDialogs.at(3).Kind, TOpenDialogType::Open);
}

TEST_F(Dialogs, OpenAndSaveDialogsBuildOneFilterFromExtensions)
{
  answerer.AnswerFile("/tmp/a.dxf");
  EXPECT_EQ(TDialogs::OpenDialog("dxf,dwg", "Открыть"), "/tmp/a.dxf");
  // The comma list serves as the description unchanged, and each extension becomes a mask:
  // "dxf,dwg" turns into "*.dxf;*.dwg".
  EXPECT_EQ(answerer.FileDialogs.at(0).Filter, "dxf,dwg (*.dxf;*.dwg)|*.dxf;*.dwg|Все файлы (*.*)|*.*");
  EXPECT_EQ(answerer.FileDialogs.at(0).Kind, TOpenDialogType::Open);
  // The single queued answer went to the open dialog, so this one is cancelled, which is reported
  // as an empty name.
  EXPECT_EQ(TDialogs::SaveDialog("bbb", "Сохранить"), "");
  EXPECT_EQ(answerer.FileDialogs.at(1).Kind, TOpenDialogType::Save);
  EXPECT_EQ(answerer.FileDialogs.at(1).DefaultExt, "bbb");
}

TEST_F(Dialogs, SelectDirectoryStartsOnlyAtAnExistingFolder)
{
  const std::string existing = std::filesystem::temp_directory_path().string();
  std::string dir = existing;
  answerer.AnswerDirectory(existing);
  EXPECT_TRUE(TDialogs::SelectPath("Папка", dir));
  EXPECT_EQ(answerer.Directories.at(0).Directory, existing);
  // SelectPath adds the closing separator to the chosen folder, so that a file name can be
  // appended directly.
  EXPECT_EQ(dir, existing + "/");

  // A folder that does not exist is replaced by an empty start directory before the dialog opens.
  // The caller's variable is emptied as well, even though nothing was chosen.
  dir = "/no/such/folder";
  EXPECT_FALSE(TDialogs::SelectDirectory("Папка", dir));
  EXPECT_EQ(answerer.Directories.at(1).Directory, "");
  EXPECT_EQ(dir, "");
}

TEST_F(Dialogs, ColorAndFileManager)
{
  TColor color = 0x123456;
  answerer.AnswerColor(0x00FF00);
  EXPECT_TRUE(TDialogs::ColorDialog(color));
  EXPECT_EQ(color, 0x00FF00);
  // The color answer has been used up, so this call is cancelled and must keep the color chosen
  // before.
  EXPECT_FALSE(TDialogs::ColorDialog(color));
  EXPECT_EQ(color, 0x00FF00);
  TDialogs::OpenExplorerOnFile("/tmp/x.bbb");
  EXPECT_EQ(answerer.OpenedInFileManager, std::vector<std::string>{"/tmp/x.bbb"});
}

} // namespace
