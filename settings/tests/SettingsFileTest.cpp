#include "settings/MvrParams.h"
#include "settings/SettingsFolders.h"
#include "settings/tests/SettingsTestSupport.h"

#include "services/Dialogs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

const char* const SaveOrder[] = {"Main",     "Furniture",     "Paths",  "Set3D",
                                 "Colors",   "Lines",         "Text",   "Drawings",
                                 "FurnPositions", "Dialogs",  "ClipboardPasteParams", "SaveToLinesParams",
                                 "PrintModelParams", "ModelTree", "FormData"};

std::vector<std::string> RootChildren(const pugi::xml_node& root)
{
  std::vector<std::string> names;
  for (const pugi::xml_node& child : root.children())
    if (child.type() == pugi::node_element)
      names.emplace_back(child.name());
  return names;
}

std::string ReplaceAllText(std::string text, const std::string& what, const std::string& with)
{
  for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size()))
    text.replace(pos, what.size(), with);
  return text;
}

class SettingsFileTest : public TSettingsHome {
protected:
  std::unique_ptr<TMvrParams> Create(bool saveOnDestroy = true)
  {
    auto params = std::make_unique<TMvrParams>(SettingsFile(), saveOnDestroy);
    params->Reload();
    return params;
  }
};

} // namespace

TEST_F(SettingsFileTest, FreshFileHoldsEverySectionWithItsDefaultsInSaveOrder)
{
  ASSERT_FALSE(std::filesystem::exists(SettingsFile()));
  Create().reset();
  ASSERT_TRUE(std::filesystem::exists(SettingsFile()));

  std::string text = ReadText(SettingsFile());
  // The folders of this run stand as @HOME@ in the committed file.
  text = ReplaceAllText(text, FRoot.string(), "@HOME@");
  const std::string goldenFile = std::string(KD_TEST_DATA_DIR) + "/Settings.fresh.xml";
  if (std::getenv("KD_WRITE_GOLDEN"))
    WriteText(goldenFile, text);
  const std::string golden = ReadText(goldenFile);
  EXPECT_EQ(golden, text);

  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(SettingsFile().c_str()));
  EXPECT_STREQ("Settings", doc.document_element().name());
  EXPECT_EQ(std::vector<std::string>(std::begin(SaveOrder), std::end(SaveOrder)),
            RootChildren(doc.document_element()));
}

TEST_F(SettingsFileTest, ChangedValuesSurviveSaveAndLoad)
{
  {
    auto params = Create();
    params->Main().ActiveLanguage = "en";
    params->Main().AddFileToList("/data/a.b3d");
    params->GLPar().UndoCount = 7;
    params->Drawing().GridStep = 2.5;
    params->FurnPositions().FStartArtPos = 10;
  }
  auto params = Create(false);
  EXPECT_EQ("en", params->Main().ActiveLanguage);
  EXPECT_EQ(std::vector<std::string>{"/data/a.b3d"}, params->Main().ListOpenFiles);
  EXPECT_EQ(7, params->GLPar().UndoCount);
  EXPECT_DOUBLE_EQ(2.5, params->Drawing().GridStep);
  EXPECT_EQ(10u, params->FurnPositions().FStartArtPos);
}

TEST_F(SettingsFileTest, MergeKeepsForeignElementsButNotUnknownKeysOfOurSections)
{
  WriteText(SettingsFile(), R"(<?xml version="1.0" encoding="UTF-8"?>
<Options>
  <Main><Language>lt</Language><ForeignKey>1</ForeignKey></Main>
  <OtherProgram attr="x"><Value>42</Value></OtherProgram>
  <ModelTree><Flat>true</Flat><ForeignTreeKey>kept</ForeignTreeKey></ModelTree>
  <FormData><TFormNeverOpened><Left>5</Left></TFormNeverOpened></FormData>
</Options>
)");
  {
    auto params = Create();
    EXPECT_EQ("lt", params->Main().ActiveLanguage);
    EXPECT_TRUE(params->ModelTree().Flat());
  }
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(SettingsFile().c_str()));
  const pugi::xml_node root = doc.document_element();
  EXPECT_STREQ("Settings", root.name());
  EXPECT_STREQ("42", root.child("OtherProgram").child_value("Value"));
  EXPECT_STREQ("x", root.child("OtherProgram").attribute("attr").value());
  EXPECT_FALSE(root.child("Main").child("ForeignKey"));
  EXPECT_STREQ("lt", root.child("Main").child_value("Language"));
  EXPECT_STREQ("kept", root.child("ModelTree").child_value("ForeignTreeKey"));
  EXPECT_STREQ("true", root.child("ModelTree").child_value("Flat"));
  EXPECT_STREQ("5", root.child("FormData").child("TFormNeverOpened").child_value("Left"));
  // The foreign element keeps its place; our missing sections follow it.
  const std::vector<std::string> names = RootChildren(root);
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ("Main", names[0]);
  EXPECT_EQ("OtherProgram", names[1]);
}

TEST_F(SettingsFileTest, MalformedFileGivesDefaultsAndIsReplacedOnSave)
{
  WriteText(SettingsFile(), "<Settings><Main><Language>en</Lang");
  {
    auto params = Create();
    EXPECT_EQ("ru", params->Main().ActiveLanguage);
  }
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(SettingsFile().c_str()));
  EXPECT_STREQ("ru", doc.document_element().child("Main").child_value("Language"));
}

TEST_F(SettingsFileTest, ValueOutOfRangeKeepsItsDefaultAndTheRestIsRead)
{
  WriteText(SettingsFile(), R"(<Settings>
  <Main><DigitsCount>300</DigitsCount><ExplorerView>2</ExplorerView><Language>en</Language></Main>
  <Text><TextAlignment>40000</TextAlignment><FontName>Mono</FontName></Text>
  <Set3D><Scripts><Script><Path>/a.js</Path><Key>70000</Key></Script><Script><Path>/b.js</Path><Key>9</Key></Script></Scripts></Set3D>
  <Lines><LineType>99999</LineType><ThinLineThickness>3</ThinLineThickness></Lines>
</Settings>)");
  auto params = Create(false);
  EXPECT_EQ(3, params->Main().DigitsCount);
  EXPECT_EQ(2, params->Main().ExplorerViewStyle);
  EXPECT_EQ("en", params->Main().ActiveLanguage);
  EXPECT_EQ(0, params->Text().Napravlen);
  EXPECT_EQ("Mono", params->Text().FontName);
  EXPECT_EQ(1, params->GLPar().Scripts.Count());
  EXPECT_EQ(9, params->GLPar().Scripts.GetHotKey("/b.js"));
  EXPECT_EQ(1, params->Lines().LineType);
  EXPECT_EQ(3, params->Lines().WidthTonk);
}

TEST_F(SettingsFileTest, FailedWriteKeepsTheOldFileAndTellsTheUser)
{
  // A name so long that no file can be made beside it: the write fails as a full
  // disk would, while the old file is readable.
  const std::string longName = SettingsDir() + std::string(250, 'S');
  const std::string old = "<Settings><Main><Language>lt</Language></Main></Settings>";
  WriteText(longName, old);
  {
    TMvrParams params(longName, false);
    params.Reload();
    params.Main().ActiveLanguage = "en";
    EXPECT_FALSE(params.SaveToIni());
  }
  EXPECT_EQ(old, ReadText(longName));
  ASSERT_EQ(1u, FDialogs->Messages.size());
  EXPECT_EQ(mtError, FDialogs->Messages[0].DlgType);
  EXPECT_NE(std::string::npos, FDialogs->Messages[0].Text.find(longName));
}

TEST_F(SettingsFileTest, ReadOnlyFileIsKeptAndTheUserIsTold)
{
  const std::string old = "<Settings><Main><Language>lt</Language></Main></Settings>";
  const std::string oldPresets = "<CutEdge><Cuts/><Edges/></CutEdge>";
  const std::string presets = SettingsDir() + "CutEdge.xml";
  WriteText(SettingsFile(), old);
  WriteText(presets, oldPresets);
  const auto readOnly =
      std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read;
  std::filesystem::permissions(SettingsFile(), readOnly);
  std::filesystem::permissions(presets, readOnly);
  {
    TMvrParams params(SettingsFile(), false);
    params.Reload();
    params.Main().ActiveLanguage = "en";
    params.GetCutEdgeDoc();
    EXPECT_FALSE(params.SaveToIni());
  }
  EXPECT_EQ(old, ReadText(SettingsFile()));
  EXPECT_EQ(oldPresets, ReadText(presets)) << "a read-only presets file stays as it was, without a message";
  ASSERT_EQ(1u, FDialogs->Messages.size());
  EXPECT_EQ(mtError, FDialogs->Messages[0].DlgType);
  EXPECT_NE(std::string::npos, FDialogs->Messages[0].Text.find(SettingsFile()));
  EXPECT_NE(std::string::npos, FDialogs->Messages[0].Text.find(std::strerror(EACCES)));
}

TEST_F(SettingsFileTest, ReadOnlyPresetsFileIsKeptAndTheSaveRaises)
{
  const std::string presets = SettingsDir() + "CutEdge.xml";
  const std::string oldPresets = "<CutEdge><Cuts/><Edges/></CutEdge>";
  WriteText(presets, oldPresets);
  std::filesystem::permissions(presets, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                            std::filesystem::perms::others_read);
  TCutEdgeDocument doc;
  doc.LoadFromFile(presets);
  EXPECT_THROW(doc.SaveToFile(presets), EWriteError);
  EXPECT_EQ(oldPresets, ReadText(presets));
}

TEST_F(SettingsFileTest, ReloadReadsAbsentValuesAsDefaults)
{
  WriteText(SettingsFile(), "<Settings><Set3D><DepthUndo>5</DepthUndo></Set3D></Settings>");
  auto params = Create(false);
  EXPECT_EQ(5, params->GLPar().UndoCount);
  params->GLPar().DrawMode = 1;
  WriteText(SettingsFile(), "<Settings><Set3D/></Settings>");
  params->Reload();
  EXPECT_EQ(100, params->GLPar().UndoCount);
  EXPECT_EQ(4, params->GLPar().DrawMode);
}

TEST_F(SettingsFileTest, ObjectWithoutFileReadsAndWritesNothing)
{
  {
    TMvrParams params("", true);
    params.Reload();
    EXPECT_EQ("", params.GetCutEdgeFileName());
    EXPECT_FALSE(params.GetCutEdgeDoc().Cuts().first_child());
  }
  EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
  EXPECT_FALSE(std::filesystem::exists(SettingsDir() + "CutEdge.xml"));
}

TEST_F(SettingsFileTest, FirstUseOfPresetsCreatesAnEmptyPresetsFile)
{
  auto params = Create(false);
  params->GetCutEdgeDoc();
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((SettingsDir() + "CutEdge.xml").c_str()));
  EXPECT_STREQ("CutEdge", doc.document_element().name());
  EXPECT_EQ(&params->GetCutEdgeDoc(), &params->CutEdgeDoc());
}

TEST_F(SettingsFileTest, FormDataKeepsWindowsAndGridColumns)
{
  {
    auto params = Create();
    TWindowPlacement placement{wsNormal, 10, 20, 300, 200};
    params->SaveWindowSize("TFormMain", placement);
    params->SaveGridColumns(TGridColumns{1, {11, 22, 33}}, "BoxGrid");
  }
  auto params = Create(false);
  TWindowPlacement placement;
  params->LoadWindowSize("TFormMain", placement, 1920, 1080);
  EXPECT_EQ(20, placement.Top);
  EXPECT_EQ(300, placement.Width);
  TGridColumns grid{1, {5, 6, 7, 8}};
  params->LoadGridColumns(grid, "BoxGrid");
  EXPECT_EQ((std::vector<int>{5, 22, 33, 8}), grid.ColWidths);
  EXPECT_FALSE(params->FormData().child("BoxGrid").child("ColWidths").child("Col0"));
}

TEST_F(SettingsFileTest, OptionsChangedMessageIsRegistered)
{
  TMvrParams a("", false), b("", false);
  EXPECT_NE(0u, a.SettingsNotificationMessage());
  EXPECT_EQ(a.SettingsNotificationMessage(), b.SettingsNotificationMessage());
}

TEST_F(SettingsFileTest, SettingsFolderBesideTheProgramWinsWhenPresent)
{
  EXPECT_EQ(SettingsDir(), SettingsFolder());
  std::filesystem::create_directories(ProgramDir() + "Settings");
  SetProgramFolder(ProgramDir()); // the folders are fixed again
  EXPECT_EQ(ProgramDir() + "Settings/", SettingsFolder());
}

TEST_F(SettingsFileTest, SettingsFolderUnderConfigurationIsCreated)
{
  std::filesystem::remove_all(SettingsDir());
  SetProgramFolder(ProgramDir());
  EXPECT_EQ(SettingsDir(), SettingsFolder());
  EXPECT_TRUE(std::filesystem::is_directory(SettingsDir()));
  EXPECT_FALSE(std::filesystem::exists(ProgramDir() + "Settings"));
}

TEST_F(SettingsFileTest, DialogExclusionsAreStoredInTheirSection)
{
  WriteText(SettingsFile(),
            "<Settings><Dialogs><Exclude><Message>m1</Message><Value>6</Value></Exclude></Dialogs></Settings>");
  Create().reset();
  EXPECT_FALSE(TDialogs::IsExcludeListEmpty());
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(SettingsFile().c_str()));
  EXPECT_STREQ("m1", doc.document_element().child("Dialogs").child("Exclude").child_value("Message"));
}
