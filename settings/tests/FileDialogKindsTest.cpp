/*
 * Checks the table of file dialog kinds and the open and save functions that use it, without
 * showing a dialog. The fixture points the program and user folders into a temporary tree and
 * installs its own parameters and a fake runner. The open and save functions hand their request to
 * that runner, and the tests then examine the recorded request, the returned name and the
 * remembered folder. Table entries point into the installed parameters, so the table has to be
 * cleared whenever those are replaced.
 */
#include "settings/FileDialogKinds.h"

#include "persistence/TempFile.h"
#include "services/DialogAnswerer.h"
#include "settings/MvrParams.h"
#include "settings/SettingsFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

namespace {

// Stands in for the user: it records each request and then answers it from Answer and ChosenIndex.
class TFakeRunner : public IFileDialogRunner {
public:
  bool Run(TFileDialogRun& R) override
  {
    // The copy is taken before the answer is filled in, so Runs holds what the caller asked for,
    // cancelled dialogs included.
    Runs.push_back(R);
    // An empty Answer plays a user who cancels; R is then left unchanged.
    if (Answer.empty())
      return false;
    R.Files = Answer;
    R.FilterIndex = ChosenIndex;
    return true;
  }
  bool RunColor(TColor&) override { return false; }
  std::vector<TFileDialogRun> Runs;
  std::vector<std::string> Answer;
  // Filters are numbered from 1, so this means the first one.
  int ChosenIndex = 1;
};

class FileDialogKindsTest : public ::testing::Test {
protected:
  // The folders are set before the parameters are created, so any path their constructor derives
  // from them lies in the temporary tree.
  void SetUp() override
  {
    FHome = std::make_unique<TTempFolder>("kd_fdk_");
    FRoot = FHome->Path();
    for (const char* Sub : {"program", "config", "docs"})
      std::filesystem::create_directories(FRoot / Sub);
    SetProgramFolder((FRoot / "program/").string());
    SetSpecialFolderPath(CSIDL_APPDATA, (FRoot / "config/").string());
    SetSpecialFolderPath(CSIDL_PERSONAL, (FRoot / "docs/").string());
    FParams = std::make_unique<TMvrParams>("", false);
    SetMvrParams(FParams.get());
    // Entries left from an earlier test would point into parameters that no longer exist.
    ClearDialogProperties();
    FPrevious = SetFileDialogRunner(&Runner);
  }
  void TearDown() override
  {
    // The fake runner is a member of the fixture and dies with it, so the previous one goes back
    // first. The table and the global pointer are then cleared before the parameters they refer to
    // are destroyed.
    SetFileDialogRunner(FPrevious);
    ClearDialogProperties();
    SetMvrParams(nullptr);
    FParams.reset();
    SetProgramFolder("");
    SetSpecialFolderPath(CSIDL_APPDATA, "");
    SetSpecialFolderPath(CSIDL_PERSONAL, "");
    FHome.reset();
  }
  // Dialogs are given their start folder without a trailing slash, while the stored paths end in
  // one, so "/work/orders/" is compared as "/work/orders". A lone "/" is kept, since stripping it
  // would leave no path.
  static std::string NoDelimiter(std::string Path)
  {
    while (Path.size() > 1 && Path.back() == '/')
      Path.pop_back();
    return Path;
  }

  std::unique_ptr<TTempFolder> FHome;
  std::filesystem::path FRoot;
  std::unique_ptr<TMvrParams> FParams;
  TFakeRunner Runner;
  IFileDialogRunner* FPrevious = nullptr;
  TDialogAnswerer Answerer;
};

} // namespace

TEST_F(FileDialogKindsTest, TableHoldsEveryKindButFourOnceInOrder)
{
  // SetUp has cleared the table; this lookup fills it again before the entries are counted.
  GetDialogProperty(OALL);
  const auto& Table = DialogProperties();
  ASSERT_EQ(Table.size(), 98u);
  std::set<int> Seen;
  // Starting below 0 lets the first kind pass. Each kind must then be greater than the one before,
  // which fixes the order.
  int Previous = -1;
  for (const TCustomDialogProperty& P : Table) {
    EXPECT_TRUE(Seen.insert(P.DialogType).second) << FileDialogTypeName(P.DialogType);
    EXPECT_GT(P.DialogType, Previous);
    Previous = P.DialogType;
    EXPECT_NE(P.Path, nullptr);
    EXPECT_FALSE(P.Caption.empty());
    EXPECT_GT(P.Filter.find('|'), 0u);
  }
  // These four kinds have no entry, and looking one up throws with a message instead of returning
  // an empty property.
  for (TFileDialogType Missing : {LPRK, OPackage, OCustom, Snil}) {
    EXPECT_EQ(Seen.count(Missing), 0u);
    try {
      GetDialogProperty(Missing);
      ADD_FAILURE() << FileDialogTypeName(Missing);
    } catch (const EFileDialogError& E) {
      EXPECT_EQ(E.Message(), "Не найден тип диалога");
    }
  }
  EXPECT_STREQ(FileDialogTypeName(STPAxmlst), "STPAxmlst");
  EXPECT_STREQ(FileDialogTypeName(OFFRW_Picture), "OFFRW_Picture");
}

TEST_F(FileDialogKindsTest, TableIsBuiltOnce)
{
  const TCustomDialogProperty* First = &GetDialogProperty(OBBB);
  // The same address means that the second lookup did not rebuild the table, so a reference taken
  // earlier still holds.
  const TCustomDialogProperty* Second = &GetDialogProperty(OBBB);
  EXPECT_EQ(First, Second);
  EXPECT_EQ(DialogProperties().size(), 98u);
}

// Entry is a pointer to member because the cases are created before any parameters exist; the test
// applies it to the object that SetUp installs. SecondExt is empty for a kind with a single
// filter.
struct TKindCase {
  TFileDialogType Kind;
  TMvrParamsPath TMvrParamsPaths::*Entry;
  const char* Caption;
  const char* Filter;
  const char* FirstExt;
  const char* SecondExt;
  friend void PrintTo(const TKindCase& C, std::ostream* Out) { *Out << FileDialogTypeName(C.Kind); }
};

class DialogKindCaseTest : public FileDialogKindsTest, public ::testing::WithParamInterface<TKindCase> {};

TEST_P(DialogKindCaseTest, EntryCaptionFilterAndDefaultExtensions)
{
  const TKindCase& C = GetParam();
  const TCustomDialogProperty& P = GetDialogProperty(C.Kind);
  EXPECT_EQ(P.DialogType, C.Kind);
  // Addresses are compared: the table must refer to the live path entry, not to a copy, for a
  // remembered folder to reach the settings.
  EXPECT_EQ(P.Path, &(MvrParams()->Paths().*C.Entry));
  EXPECT_EQ(P.Caption, C.Caption);
  EXPECT_EQ(P.Filter, C.Filter);
  EXPECT_EQ(DefaultExtOfFilter(P.Filter, 1), C.FirstExt);
  EXPECT_EQ(DefaultExtOfFilter(P.Filter, 2), C.SecondExt);
}

// Among the cases are filters with several masks, where the first mask gives the extension, one
// with a trailing semicolon, one with a blank before the bar, and one whose mask is a full file
// name, which comes back whole.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DialogKindCaseTest,
    ::testing::Values(
        TKindCase{OALL, &TMvrParamsPaths::B3D, "Введите имя файла",
                  "Документы (*.b3d,*.f3d,*.fr3d,*.ldw,*.blf,*.bln,*.bsl, *.shn)|*.b3d;*.f3d;*.fr3d;*.ldw;*.blf;*.bln;"
                  "*.bsl;*.shn|Трехмерные модели (*.b3d)|*.b3d|Модели фурнитуры (*.f3d)|*.f3d|Трехмерные фрагменты "
                  "(*.fr3d)|*.fr3d|Чертежи (*.ldw)|*.ldw|Шкафы (*.shn)|*.shn|Библиотеки документов (*.bln,*.blf)|"
                  "*.bln;*.blf|Все файлы (*.*)|*.*",
                  "b3d", "b3d"},
        TKindCase{OPictureTexture, &TMvrParamsPaths::TEXTUR, "Открыть изображение",
                  "JPEG (*.jpg)|*.jpg|BMP (*.bmp)|*.bmp", "jpg", "bmp"},
        TKindCase{OBBB, &TMvrParamsPaths::BOXES, "Открыть библиотеку ящиков",
                  "Библиотеки ящиков (*.bb,*.bbb)|*.bb;*.bbb|Библиотеки ящиков (*.bb)|*.bb|Библиотеки ящиков "
                  "(*.bbb)|*.bbb",
                  "bb", "bb"},
        TKindCase{OBOX, &TMvrParamsPaths::BOXX, "Открыть параметры установки ящиков",
                  "Параметры установки ящиков (*.box,*.boxx)|*.box;*.boxx|Параметры установки ящиков (*.box)|*.box|"
                  "Параметры установки ящиков (*.boxx)|*.boxx",
                  "box", "box"},
        TKindCase{OFurnOld, &TMvrParamsPaths::DocumentsPath, "Открытие файла",
                  "Файл базы фурнитуры (MavShFurn.dat)|MavShFurn.dat", "MavShFurn.dat", ""},
        TKindCase{SBBB, &TMvrParamsPaths::BOXES, "Сохранить библиотеку ящиков", "Библиотеки ящиков (*.bbb)|*.bbb",
                  "bbb", ""},
        TKindCase{SBOX, &TMvrParamsPaths::BOXX, "Сохранить параметры установки ящиков",
                  "Параметры установки ящиков (*.boxx)|*.boxx", "boxx", ""},
        TKindCase{SB3D, &TMvrParamsPaths::B3D, "Сохранение файла",
                  "Трехмерные модели (*.b3d)|*.b3d|Трехмерные модели Мавор 9 (*.b3d)|*.b3d|Трехмерные фрагменты "
                  "(*.fr3d)|*.fr3d|Модели фурнитуры (*.f3d)|*.f3d",
                  "b3d", "b3d"},
        TKindCase{SSOSH, &TMvrParamsPaths::ShKroms, "Введите имя файла", "Параметры облицовки (*.osh) |*.osh", "osh",
                  ""},
        TKindCase{OPRK, &TMvrParamsPaths::PRK, "Открыть проект", "Проекты (*.bprj)|*.bprj;", "bprj", ""},
        TKindCase{SRasrkExprort, &TMvrParamsPaths::ImportExport3D, "Сохранение файла",
                  "Файлы системы Cut Rite (*.pnx)|*.pnx|Файлы системы OptiPro (*.csv)|*.csv|DBF 3 (dBASE III) "
                  "(*.dbf)|*.dbf|Список всех материалов (*.svm)|*.svm|Файлы XML (*.xml)|*.xml",
                  "pnx", "csv"},
        TKindCase{STPAxmlst, &TMvrParamsPaths::PNC, "Сохранение файла", "List file (*.xmlst)|*.xmlst", "xmlst", ""}),
    [](const auto& Info) { return std::string(FileDialogTypeName(Info.param.Kind)); });

TEST_F(FileDialogKindsTest, OpenStartsInTheEntryFolderAndRemembersTheChosenOne)
{
  TMvrParamsPaths& Paths = MvrParams()->Paths();
  // Remembering is on but nothing is remembered yet, so the first dialog has to start in the
  // entry's own folder.
  Paths.SetSavePath(true);
  Paths.B3D.SavePath.clear();
  Runner.Answer = {"/work/orders/Kitchen.b3d"};
  std::string FileName;
  ASSERT_TRUE(OpenFileDialog(OB3D, FileName));
  EXPECT_EQ(FileName, "/work/orders/Kitchen.b3d");
  ASSERT_EQ(Runner.Runs.size(), 1u);
  // R points into Runs, which may move when another dialog is recorded, so its checks all come
  // before the next call.
  const TFileDialogRun& R = Runner.Runs[0];
  EXPECT_EQ(R.InitialDir, NoDelimiter(Paths.B3D.GetPath()));
  EXPECT_EQ(R.Title, "Открытие файла");
  EXPECT_EQ(R.Filter, "Трехмерные модели (*.b3d)|*.b3d");
  EXPECT_EQ(R.FilterIndex, 1);
  EXPECT_FALSE(R.MultiSelect);
  // The entry's own setting decides between the preview dialog and the plain one.
  EXPECT_EQ(R.DialogClass, Paths.B3D.DialogType == dtPreview ? TFileDialogRun::dcOpenPreview : TFileDialogRun::dcOpen);
  EXPECT_EQ(Paths.B3D.SavePath, "/work/orders/");

  std::string Next;
  Runner.Answer.clear(); // cancelled
  // OALL uses the same B3D entry as OB3D, so it starts in the folder that the first dialog left
  // there.
  EXPECT_FALSE(OpenFileDialog(OALL, Next));
  EXPECT_EQ(Runner.Runs.back().InitialDir, "/work/orders");
  EXPECT_EQ(Next, "");
}

TEST_F(FileDialogKindsTest, OpenStartsInTheFolderOfTheGivenFile)
{
  MvrParams()->Paths().SetSavePath(false);
  std::string FileName = "/data/old/Plan.ldw";
  // No answer is set, so this dialog is cancelled: the given name serves as the starting point and
  // is then cleared.
  EXPECT_FALSE(OpenFileDialog(OLDW, FileName));
  ASSERT_EQ(Runner.Runs.size(), 1u);
  EXPECT_EQ(Runner.Runs[0].InitialDir, "/data/old");
  EXPECT_EQ(Runner.Runs[0].FileName, "/data/old/Plan.ldw");
  EXPECT_EQ(FileName, "");
}

TEST_F(FileDialogKindsTest, SeveralChosenFilesComeBackOnePerLine)
{
  MvrParams()->Paths().SetSavePath(true);
  Runner.Answer = {"/a/b/1.txt", "/a/b/2.txt", "/a/b/3.txt"};
  std::string FileName;
  ASSERT_TRUE(OpenFileDialog(OTXT, FileName, true));
  EXPECT_TRUE(Runner.Runs[0].MultiSelect);
  EXPECT_EQ(Runner.Runs[0].DialogClass, TFileDialogRun::dcOpen);
  // Every name ends in a line break, the last one too, so code that splits this text must expect
  // an empty tail.
  EXPECT_EQ(FileName, "/a/b/1.txt\r\n/a/b/2.txt\r\n/a/b/3.txt\r\n");
  EXPECT_EQ(MvrParams()->Paths().TXT.SavePath, "/a/b/");
}

TEST_F(FileDialogKindsTest, SaveProposesAValidNameAndReturnsTheChosenType)
{
  TMvrParamsPaths& Paths = MvrParams()->Paths();
  Paths.SetSavePath(true);
  Paths.B3D.SavePath.clear();
  Runner.Answer = {"/out/Kitchen.fr3d"};
  Runner.ChosenIndex = 3;
  // The folder is dropped from the proposal, and the colon and question mark become underscores.
  std::string FileName = "/some/where/Кухня: вариант?.b3d";
  int FilterIndex = 2;
  // FilterIndex works both ways: 2 goes in as the preselected filter and 3 comes back as the
  // user's choice.
  ASSERT_TRUE(SaveFileDialog(SB3D, FileName, FilterIndex));
  const TFileDialogRun& R = Runner.Runs[0];
  EXPECT_EQ(R.DialogClass, TFileDialogRun::dcSave);
  EXPECT_TRUE(R.OverwritePrompt);
  EXPECT_EQ(R.FileName, "Кухня_ вариант_.b3d");
  EXPECT_EQ(R.InitialDir, NoDelimiter(Paths.B3D.GetPath())); // not the folder of the name
  EXPECT_EQ(R.FilterIndex, 2);
  EXPECT_EQ(R.DefaultExt, "b3d");
  EXPECT_EQ(FileName, "/out/Kitchen.fr3d");
  EXPECT_EQ(FilterIndex, 3);
  EXPECT_EQ(Paths.B3D.SavePath, "/out/");

  std::string Plain = "x.b3d";
  Runner.Answer.clear();
  // Without a filter index the dialog starts at filter 1. SF3D has the separate entry FAST, so the
  // folder just remembered for SB3D does not show up here.
  EXPECT_FALSE(SaveFileDialog(SF3D, Plain));
  EXPECT_FALSE(Runner.Runs.back().OverwritePrompt);
  EXPECT_EQ(Runner.Runs.back().FilterIndex, 1);
  EXPECT_EQ(Runner.Runs.back().InitialDir, NoDelimiter(Paths.FAST.GetPath())); // nothing remembered there
  EXPECT_EQ(Plain, "");
}

TEST(FileDialogTextTest, DefaultExtensionsAndValidNames)
{
  // A filter is a row of description and mask pairs. The index picks a pair, counted from 1, and
  // the first mask of that pair gives the extension: 1 gives "b3d", 2 gives "ldw", while 0 and 3
  // lie outside and give an empty string.
  EXPECT_EQ(DefaultExtOfFilter("A|*.b3d;*.f3d|B|*.ldw", 1), "b3d");
  EXPECT_EQ(DefaultExtOfFilter("A|*.b3d;*.f3d|B|*.ldw", 2), "ldw");
  EXPECT_EQ(DefaultExtOfFilter("A|*.b3d;*.f3d|B|*.ldw", 3), "");
  EXPECT_EQ(DefaultExtOfFilter("A|*.b3d", 0), "");
  EXPECT_EQ(DefaultExtOfFilter("All|*.*", 1), "*");
  // Each forbidden character becomes one underscore, so the length stays the same; blanks, dots
  // and Cyrillic letters pass unchanged.
  EXPECT_EQ(ValidFileName("a<b>c|d\"e*f\\g/h"), "a_b_c_d_e_f_g_h");
  EXPECT_EQ(ValidFileName("Шкаф 1.b3d"), "Шкаф 1.b3d");
}
