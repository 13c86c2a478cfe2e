/*
 * Tests the folder settings: the defaults made on creation, loading and saving of the Paths node,
 * and the answers given through the path interface. An entry has two forms: RealPath is the stored
 * one, which is relative inside the program folder, and GetPath is the absolute one for use. The
 * tests put a path in through XML or SetPath and compare these forms, in some cases after a second
 * object has loaded what the first one saved.
 */
#include "settings/MvrParams.h"
#include "settings/Registry.h"
#include "settings/SettingsFolders.h"
#include "settings/tests/SettingsTestSupport.h"

#include "services/Localization.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

class PathsTest : public TSettingsHome {};

TEST_F(PathsTest, CreationMakesTheDocumentsFolderAndItsDefaultSubfolders)
{
  // Construction alone creates the folders checked below; nothing is loaded or saved first.
  TMvrParamsPaths paths;
  for (const char* sub : {"", "Autosave", "Templates", "Scripts", "Blum", "Фрагменты", "Фурнитура"})
    EXPECT_TRUE(fs::is_directory(DocumentsDir() + sub)) << sub;
  EXPECT_EQ(DocumentsDir(), paths.Documents());
  EXPECT_EQ(DocumentsDir() + "Autosave/", paths.GetAutoSavePath());
  EXPECT_EQ(DocumentsDir(), paths.B3D.GetPath());
  EXPECT_EQ(SettingsDir(), paths.DocSet());
  EXPECT_EQ(ProgramDir(), paths.EXEDir());
  EXPECT_EQ(DocumentsDir(), paths.DocumentsPath.GetPath());
  EXPECT_EQ(paths.FRW.Descr, paths.LastActiveDescr);
}

TEST_F(PathsTest, MissingFolderFallsBackToTheDocumentsFolder)
{
  pugi::xml_document doc;
  const pugi::xml_node node = ParseXml(doc, "<Paths><PathB3D>/no/such/folder/</PathB3D></Paths>");
  TMvrParamsPaths paths;
  // The folder does not exist, so the entry falls back to the documents folder. Saving then writes
  // the fallback, and the path from the XML is not kept.
  paths.LoadFromXml(node);
  EXPECT_EQ(DocumentsDir(), paths.B3D.GetPath());
  pugi::xml_document out;
  paths.SaveToXml(out.append_child("Paths"));
  EXPECT_EQ(DocumentsDir(), out.child("Paths").child_value("PathB3D"));
}

TEST_F(PathsTest, PathsInsideTheProgramFolderAreStoredRelative)
{
  fs::create_directories(ProgramDir() + "Templates");
  TMvrParamsPaths paths;
  // The program folder at the start of the path becomes ./ in the stored form, and GetPath puts it
  // back. The entry therefore follows the program folder when that moves.
  paths.TEMPLATES.SetPath(ProgramDir() + "Templates/");
  EXPECT_EQ("./Templates/", paths.TEMPLATES.RealPath());
  EXPECT_EQ(ProgramDir() + "Templates/", paths.TEMPLATES.GetPath());

  pugi::xml_document doc;
  paths.SaveToXml(doc.append_child("Paths"));
  EXPECT_STREQ("./Templates/", doc.child("Paths").child_value("PathTEMPLATES"));
  TMvrParamsPaths loaded;
  loaded.LoadFromXml(doc.child("Paths"));
  EXPECT_EQ(ProgramDir() + "Templates/", loaded.TEMPLATES.GetPath());
}

TEST_F(PathsTest, ProgramFolderIsComparedWithCase)
{
  TMvrParamsPath entry;
  std::string upper = ProgramDir();
  // The cast is needed because toupper takes no negative values, which bytes above 127 can be as
  // plain char.
  for (char& c : upper)
    c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  // The path differs from the program folder in case alone, yet it does not count as inside it and
  // stays absolute.
  entry.SetPath(upper + "x/");
  EXPECT_EQ(upper + "x/", entry.RealPath());
}

TEST_F(PathsTest, FolderEntryGainsItsTrailingDelimiter)
{
  // The folder has to exist, or loading would replace the path with the documents folder and the
  // added delimiter could not be seen.
  fs::create_directories(FRoot / "models");
  pugi::xml_document doc;
  const pugi::xml_node node =
      ParseXml(doc, "<Paths><PathB3D>" + (FRoot / "models").string() + "</PathB3D></Paths>");
  TMvrParamsPaths paths;
  paths.LoadFromXml(node);
  EXPECT_EQ((FRoot / "models").string() + "/", paths.B3D.GetPath());
  EXPECT_EQ((FRoot / "models").string() + "/", paths.B3D.RealPath());
}

TEST_F(PathsTest, MaterialsBaseIsAFileAndReadsOnlyItsPath)
{
  pugi::xml_document doc;
  // The extension in the XML is ignored: .fdb stays and .x is not taken. Nothing here creates the
  // file, and its path is kept all the same.
  const pugi::xml_node node = ParseXml(
      doc, "<Paths><PathMtBase>/bases/main.fdb</PathMtBase><PathMtBase_ext>.x</PathMtBase_ext></Paths>");
  TMvrParamsPaths paths;
  paths.LoadFromXml(node);
  EXPECT_EQ("/bases/main.fdb", paths.MtBase.GetPath());
  EXPECT_EQ(".fdb", paths.MtBase.Ext);
}

TEST_F(PathsTest, OtherProgramFolderComesFromTheConfigurationStoreOnlyWhenEmpty)
{
  {
    TMvrParamsPaths paths; // no store on this system: the documents folder
    EXPECT_EQ(DocumentsDir(), paths.Blum.GetPath());
  }
  // Answers for a single key and name. The stored value is /opt/blum/dynalog/, and the entry takes
  // its parent folder, /opt/blum/.
  SetRegistryReader([](const std::string& key, const std::string& name) -> std::optional<std::string> {
    if (key == "SOFTWARE\\Blum\\DYNALOG" && name == "Maindir")
      return std::string("/opt/blum/dynalog/");
    return std::nullopt;
  });
  TMvrParamsPaths paths;
  EXPECT_EQ("/opt/blum/", paths.Blum.GetPath());
  pugi::xml_document doc;
  // A path from the XML wins over the store. Unlike PathB3D it is kept although the test creates
  // no such folder.
  paths.LoadFromXml(ParseXml(doc, "<Paths><PathBlumDir>/gone/blum/</PathBlumDir></Paths>"));
  EXPECT_EQ("/gone/blum/", paths.Blum.GetPath());
  // The reader also serves objects created later, so it must not stay set after this test.
  SetRegistryReader(nullptr);
}

TEST_F(PathsTest, DescriptionWithExtensions)
{
  TMvrParamsPaths paths;
  // Several extensions are joined by semicolons, and an entry without one gets no brackets.
  EXPECT_EQ("Шаблоны (*.ldwt;*.b3dt;*.f3dt)", paths.TEMPLATES.DescrWithExt());
  EXPECT_EQ("Модели (*.b3d)", paths.B3D.DescrWithExt());
  EXPECT_EQ("Временные файлы", paths.TEMP.DescrWithExt());
}

TEST_F(PathsTest, TranslationHappensOncePerLanguageAndKeepsTheOriginal)
{
  TMvrParamsPaths paths;
  paths.Raskr.Descr = "edited";
  paths.GTTranslate(false);
  // The language has not changed since creation: nothing to do.
  EXPECT_EQ(TLocalization::CurrentLanguage(), paths.Raskr.Lang);
  EXPECT_EQ("edited", paths.Raskr.Descr);
  // A language other than the current one makes the entry due for translation: its text moves to
  // FOrigDescr and the translated default takes its place. The call also brings Lang up to date,
  // which is why the text set next survives another call.
  paths.Raskr.Lang = "xx";
  paths.GTTranslate(false);
  EXPECT_EQ("Файлы заготовок", paths.Raskr.Descr);
  EXPECT_EQ("edited", paths.Raskr.FOrigDescr);
  paths.Raskr.Descr = "again";
  paths.GTTranslate(false);
  EXPECT_EQ("again", paths.Raskr.Descr);
}

TEST_F(PathsTest, CustomPathsAreWrittenAbsoluteAndReadRelative)
{
  TMvrParamsPaths paths;
  auto entry = std::make_unique<TMvrParamsPath>();
  entry->SetPath(ProgramDir() + "own/");
  entry->Descr = "Own";
  entry->Ext = ".own";
  paths.CustomPaths.push_back(std::move(entry));
  pugi::xml_document doc;
  paths.SaveToXml(doc.append_child("Paths"));
  // Written with the full path, but the loaded entry stores ./own/, since reading makes it
  // relative to the program folder.
  const pugi::xml_node item = doc.child("Paths").child("_CUSTOM_").child("Path");
  EXPECT_EQ(ProgramDir() + "own/", item.child_value("Path"));
  TMvrParamsPaths loaded;
  loaded.LoadFromXml(doc.child("Paths"));
  ASSERT_EQ(1u, loaded.CustomPaths.size());
  EXPECT_EQ("./own/", loaded.CustomPaths[0]->RealPath());
  EXPECT_EQ("Own", loaded.CustomPaths[0]->Descr);
  EXPECT_EQ(".own", loaded.CustomPaths[0]->Ext);
}

TEST_F(PathsTest, InterfaceAnswersTheEntriesAndOutlivesTheSettings)
{
  std::shared_ptr<IPathInterface> intf;
  {
    TMvrParams params("", false);
    params.Paths().SHN.SetPath("/cabinets/");
    // The settings object ends with this block while the pointer lives on, so the interface must
    // not depend on it for the answers below.
    intf = params.PathInterface();
  }
  EXPECT_EQ("/cabinets/", intf->GetCabinetsPath());
  EXPECT_EQ(DocumentsDir(), intf->GetModelsPath());
}

TEST_F(PathsTest, AssignCopiesPathsOnly)
{
  TMvrParamsPaths a, b;
  a.LDW.SetPath("/drawings/");
  a.LDW.Descr = "mine";
  a.SetSavePath(false);
  // Takes over the path and the SavePath flag; the description of b stays its own.
  b.Assign(a);
  EXPECT_EQ("/drawings/", b.LDW.GetPath());
  EXPECT_EQ("Чертежи", b.LDW.Descr);
  EXPECT_FALSE(b.SavePath());
}
