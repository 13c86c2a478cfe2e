/*
 * Exercises projects against real files in a scratch folder: items and their kinds, loading and
 * saving, expansion of nested projects, and the old table format. The fixture supplies the folder
 * provider that turns relative item names into full paths, so a document meant to exist must be
 * created in the folder of its kind before a tree is expanded. Expansion tests create a
 * TDialogAnswerer first and then compare the messages it collected, since failures there are
 * reported to the user and answered with false. Loading and saving errors are checked as return
 * values or exceptions, together with what remains in the project and on disk.
 */
#include "projects/ProjectFile.h"

#include "persistence/tests/TestFiles.h"
#include "persistence/tests/XmlTestSupport.h"
#include "persistence/CodePage.h"
#include "persistence/DbfIII.h"
#include "persistence/Stream.h"
#include "persistence/TextCodecs.h"
#include "services/DialogAnswerer.h"
#include "settings/tests/FoldersUnder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Reads in binary mode so that comparisons see the exact bytes. A file that can't be opened gives
// an empty string.
std::string FileText(const std::string& FileName)
{
  std::ifstream In(FileName, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the bytes are on disk before the
// caller loads the file.
void WriteFileText(const std::string& FileName, const std::string& Text)
{
  std::ofstream(FileName, std::ios::binary) << Text;
}

using TTestFolders = TFoldersUnder;

// Gives each test its own folder tree, with projects that resolve item names inside it.
class ProjectFileTest : public TScratchFolder {
protected:
  void SetUp() override
  {
    // The base set-up has to come first, because the lines below build on FFolder.
    TScratchFolder::SetUp();
    FPaths = std::make_shared<TTestFolders>(FFolder.string());
    // These names must match the folders FPaths answers with, as WriteProject and Touch write
    // there without creating anything.
    for (const char* Sub : {"Models", "Drawings", "Libs", "Projects", "Panels", "Cabinets", "Fragments"})
      std::filesystem::create_directories(FFolder / Sub);
  }

  std::unique_ptr<TProjectFile> NewProject() { return std::make_unique<TProjectFile>(FPaths); }

  // Expansion asks only whether a document exists, so one meaningless character is enough content.
  void Touch(const std::string& Path) { std::ofstream(Path) << "x"; }

  // A project file in the projects folder holding the given items.
  void WriteProject(const std::string& Name, const std::vector<std::tuple<std::string, std::string, int>>& Items)
  {
    // Goes through the real AddItem and SaveToFile, so nested projects on disk have the format the
    // loader expects. The items named need not exist yet.
    auto P = NewProject();
    for (const auto& [ItemName, Sign, Count] : Items) {
      const int Index = P->AddItem(ItemName, "", Sign);
      P->Items(Index)->SetCountFile(Count);
    }
    P->SaveToFile(FPaths->GetProjectsPath() + Name);
  }

  // Renders each document as "name sign count" in the order of iteration. An empty sign leaves two
  // spaces, as in "a.b3d  1".
  std::vector<std::string> Leaves(TProjectFile& P)
  {
    std::vector<std::string> Result;
    for (P.FirstFile(); !P.EofFiles(); P.NextFile()) {
      TProjectFile* F = P.CurrentFile();
      // Without this check a broken iteration would dereference null; leaving the loop ends the
      // test with a readable failure instead.
      if (F == nullptr) {
        ADD_FAILURE() << "no current file before the end";
        break;
      }
      Result.push_back(F->Name() + " " + F->Sign() + " " + std::to_string(F->CountFile()));
    }
    // Once the end is reached there must be no current file, and for a tree without documents that
    // holds straight after FirstFile.
    EXPECT_EQ(P.CurrentFile(), nullptr);
    return Result;
  }

  std::shared_ptr<TTestFolders> FPaths;
};

// ---------------------------------------------------------------------------

struct TKindCase {
  const char* Name;
  TProjectFile::TProjectFileType Type;
  const char* Folder;
  // GoogleTest finds this friend by the argument's type and shows the name in failures instead of
  // the raw bytes of the struct.
  friend void PrintTo(const TKindCase& C, std::ostream* Out) { *Out << C.Name; }
};

class ProjectItemKindTest : public ProjectFileTest, public ::testing::WithParamInterface<TKindCase> {};

// AddItem derives the kind from the extension alone; none of these files is created.
TEST_P(ProjectItemKindTest, ExtensionGivesKindAndFolder)
{
  auto P = NewProject();
  const int Index = P->AddItem(GetParam().Name, "", "S");
  TProjectFile* Item = P->Items(Index);
  ASSERT_NE(Item, nullptr);
  EXPECT_EQ(Item->FileType(), GetParam().Type);
  EXPECT_EQ(Item->IsFileProject(), GetParam().Type == TProjectFile::pftProject);
  // A library item's full name also carries the path inside the library, so it can't equal folder
  // plus name. A separate test covers it.
  if (GetParam().Type != TProjectFile::pftLibrary) {
    EXPECT_EQ(Item->FullName(), FFolder.string() + "/" + GetParam().Folder + "/" + GetParam().Name);
  }
}

// Upper-case extensions (LDW, BLN) count like lower-case ones. Drawings share the kind pftModel
// with models but live in their own folder, so the folder can't be derived from the kind alone. An
// unknown or absent extension falls back to a project.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ProjectItemKindTest,
    ::testing::Values(TKindCase{"Shelf.b3d", TProjectFile::pftModel, "Models"},
                      TKindCase{"Plan.LDW", TProjectFile::pftModel, "Drawings"},
                      TKindCase{"Set.blf", TProjectFile::pftLibrary, "Libs"},
                      TKindCase{"Set.BLN", TProjectFile::pftLibrary, "Libs"},
                      TKindCase{"Cut.obl", TProjectFile::pftCutting, "Panels"},
                      TKindCase{"Order.bprj", TProjectFile::pftProject, "Projects"},
                      TKindCase{"Notes.xyz", TProjectFile::pftProject, "Projects"},
                      TKindCase{"NoExtension", TProjectFile::pftProject, "Projects"},
                      TKindCase{"Wardrobe.shn", TProjectFile::pftCabinet, "Cabinets"},
                      TKindCase{"Corner.fr3d", TProjectFile::pftFragment, "Fragments"}),
    [](const auto& Info) {
      // GoogleTest allows only letters, digits and underscores in these names, hence "Shelf.b3d"
      // becomes "Shelf_b3d".
      std::string N = Info.param.Name;
      for (char& C : N)
        if (C == '.')
          C = '_';
      return N;
    });

TEST_F(ProjectFileTest, LibraryItemFullNameAddressesTheDocumentInside)
{
  auto P = NewProject();
  P->AddItem("Set.bln", "Doors\\Door1.b3d", "");
  // Two backslashes separate the library file from the path inside it, while that path keeps its
  // single ones: Set.bln\\Doors\Door1.b3d.
  EXPECT_EQ(P->Items(0)->FullName(), FPaths->GetLibrariesPath() + "Set.bln\\\\Doors\\Door1.b3d");
}

TEST_F(ProjectFileTest, ItemsExchangeFindAndSorts)
{
  auto P = NewProject();
  P->AddItem("b.b3d", "", "2");
  P->AddItem("a.b3d", "", "3");
  P->AddItem("c.b3d", "", "1");
  P->Items(0)->SetCountFile(5);
  P->Items(1)->SetCountFile(0);
  // A count below 1 is raised to 1, which holds for 0 here and for -4 below.
  EXPECT_EQ(P->Items(1)->CountFile(), 1);
  P->Items(2)->SetCountFile(-4);
  EXPECT_EQ(P->Items(2)->CountFile(), 1);
  P->Items(2)->SetCountFile(2);
  EXPECT_EQ(P->Items(3), nullptr);
  EXPECT_EQ(P->Items(-1), nullptr);
  // Only a project has items; asking a model for one gives nullptr even for index 0.
  EXPECT_EQ(P->Items(0)->Items(0), nullptr); // not a project
  EXPECT_EQ(P->FindItem("A.B3D", ""), P->Items(1));
  // The name matches but the sub-name does not, and both are needed.
  EXPECT_EQ(P->FindItem("a.b3d", "x"), nullptr);
  // Index 3 is one past the end, so nothing moves. The next exchange depends on that, as it
  // expects c.b3d to arrive at index 0.
  EXPECT_FALSE(P->Exchange(0, 3));
  EXPECT_TRUE(P->Exchange(0, 2));
  EXPECT_EQ(P->Items(0)->Name(), "c.b3d");
  P->SortByName();
  EXPECT_EQ(P->Items(0)->Name(), "a.b3d");
  EXPECT_EQ(P->Items(2)->Name(), "c.b3d");
  P->SortBySign();
  // Sign "1" belongs to c.b3d, which the sort by name had just put last, so this sort must really
  // move it.
  EXPECT_EQ(P->Items(0)->Sign(), "1");
  P->SortByCountFile();
  // The counts 5, 1 and 2 come out as 1, 2, 5.
  EXPECT_EQ(P->Items(0)->CountFile(), 1);
  EXPECT_EQ(P->Items(2)->CountFile(), 5);
  P->Delete(0);
  EXPECT_EQ(P->Count(), 2);
}

// ---------------------------------------------------------------------------

struct TFolderCase {
  const char* Label;
  const char* Folder;
  const char* FileName;
  bool Contains;
  // The file name as the call must leave it: relative on success, unchanged otherwise.
  const char* After;
  friend void PrintTo(const TFolderCase& C, std::ostream* Out) { *Out << C.Label; }
};

class ContainsFolderTest : public ::testing::TestWithParam<TFolderCase> {};

// FileName is both input and output, so the test works on a copy and checks the answer and the
// text left behind.
TEST_P(ContainsFolderTest, FolderOnlyAsLeadingComponents)
{
  std::string FileName = GetParam().FileName;
  EXPECT_EQ(TProjectFile::ContainsFolder(GetParam().Folder, FileName), GetParam().Contains);
  EXPECT_EQ(FileName, GetParam().After);
}

// The folder must match from the start and end at a component boundary: "/home/u/Models" is no
// folder of "/home/u/ModelsOld/a.b3d". The folder itself answers false, since no relative name
// would be left. Case is ignored for Cyrillic letters too, and the folder may come with or without
// its closing delimiter.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContainsFolderTest,
    ::testing::Values(
        TFolderCase{"TrailingDelimiter", "/home/u/Models/", "/home/u/Models/Sub/a.b3d", true, "Sub/a.b3d"},
        TFolderCase{"OtherCase", "C:\\Docs\\Модели\\", "c:\\docs\\МОДЕЛИ\\a.b3d", true, "a.b3d"},
        TFolderCase{"NoTrailingDelimiter", "/home/u/Models", "/home/u/models/a.b3d", true, "a.b3d"},
        TFolderCase{"InsideThePath", "/home/u/Models", "/backup/home/u/Models/a.b3d", false,
                    "/backup/home/u/Models/a.b3d"},
        TFolderCase{"LongerComponent", "/home/u/Models", "/home/u/ModelsOld/a.b3d", false,
                    "/home/u/ModelsOld/a.b3d"},
        TFolderCase{"TheFolderItself", "/home/u/Models/", "/home/u/Models/", false, "/home/u/Models/"},
        TFolderCase{"EmptyFolder", "", "a.b3d", false, "a.b3d"}),
    [](const auto& Info) { return std::string(Info.param.Label); });

// ---------------------------------------------------------------------------

TEST_F(ProjectFileTest, ProjectRoundTripsWithItsOrderData)
{
  auto P = NewProject();
  P->AddItem("Стол.b3d", "", "Изд.1");
  P->AddItem("Set.bln", "Doors\\Door1.b3d", "Д-1");
  P->Items(1)->SetCountFile(3);
  // Characters that XML reserves must be escaped on writing and restored on reading.
  P->Items(1)->SetNote("note <&>");
  P->Items(1)->SetComment("комментарий");
  auto Param = std::make_unique<TParamCuttingInfo>();
  Param->Name = "ЛДСП";
  Param->Article = "A1";
  Param->Value = 2.75;
  Param->CountCuts = 14;
  P->CuttingInfo().Add(std::move(Param));
  P->CuttingInfo().ProductCount = 2;
  const std::string Estimate = "<E><Materials><M><Name>Клей</Name><CountHand>1.5</CountHand></M></Materials></E>";
  P->EstimateInfo().LoadFromString(Estimate);
  EXPECT_TRUE(P->HasInfoCutting());
  EXPECT_TRUE(P->HasInfoEstimate());

  const std::string FileName = PathOf("Order.bprj");
  P->SaveToFile(FileName);
  // A successful save makes the project take on the name of the file it was written to.
  EXPECT_EQ(P->ProjectName(), FileName);

  auto Back = NewProject();
  ASSERT_TRUE(Back->LoadFromFile(FileName));
  EXPECT_EQ(Back->ProjectName(), FileName);
  ASSERT_EQ(Back->Count(), 2);
  EXPECT_EQ(Back->Items(0)->Name(), "Стол.b3d");
  EXPECT_EQ(Back->Items(0)->Sign(), "Изд.1");
  EXPECT_EQ(Back->Items(0)->FileType(), TProjectFile::pftModel);
  EXPECT_EQ(Back->Items(1)->FileType(), TProjectFile::pftLibrary);
  EXPECT_EQ(Back->Items(1)->SubName(), "Doors\\Door1.b3d");
  EXPECT_EQ(Back->Items(1)->CountFile(), 3);
  EXPECT_EQ(Back->Items(1)->Note(), "note <&>");
  EXPECT_EQ(Back->Items(1)->Comment(), "комментарий");
  ASSERT_EQ(Back->CuttingInfo().Count(), 1);
  EXPECT_EQ(Back->CuttingInfo().ProductCount, 2);
  EXPECT_EQ(Back->CuttingInfo().Items(0)->CountCuts, 14);
  // The estimate is carried as its own text, so it has to come back character for character and
  // not as a rebuilt document.
  EXPECT_EQ(Back->EstimateInfo().Source(), Estimate);
  ASSERT_EQ(Back->EstimateInfo().Count(), 1);
  EXPECT_EQ(Back->EstimateInfo().Items(0)->Value, 1.5);
  // Comparing the whole text covers the fields that have no check of their own above.
  EXPECT_EQ(Back->SaveToString(), P->SaveToString());

  auto FromText = NewProject();
  ASSERT_TRUE(FromText->LoadFromString(P->SaveToString()));
  EXPECT_EQ(FromText->SaveToString(), P->SaveToString());
  // Text has no file behind it, so the project stays without a name.
  EXPECT_EQ(FromText->ProjectName(), "");
}

TEST_F(ProjectFileTest, SavingKeepsTheRestOfAnExistingFile)
{
  const std::string FileName = PathOf("Order.bprj");
  // Owner and Status are unknown to the project and must outlive a save. CuttingInfo is its own
  // data and gets rewritten, which drops Junk.
  std::ofstream(FileName) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document><Owner>Иванов</Owner>"
                             "<DataProject><Status>open</Status><ListFiles><File><Name>old.b3d</Name></File>"
                             "</ListFiles><CuttingInfo><Junk/></CuttingInfo></DataProject></Document>";
  auto P = NewProject();
  ASSERT_TRUE(P->LoadFromFile(FileName));
  ASSERT_EQ(P->Count(), 1);
  EXPECT_EQ(P->Items(0)->CountFile(), 1); // Count absent
  P->AddItem("new.b3d", "", "");
  P->SaveToFile(FileName);
  // The second save finds its own output. If it appended to the file list instead of replacing it,
  // four entries would be counted below.
  P->SaveToFile(FileName);

  pugi::xml_document Doc;
  ASSERT_TRUE(Doc.load_file(FileName.c_str()));
  const pugi::xml_node Root = Doc.child("Document");
  EXPECT_STREQ(Root.child("Owner").text().get(), "Иванов");
  EXPECT_STREQ(Root.child("DataProject").child("Status").text().get(), "open");
  EXPECT_FALSE(Root.child("DataProject").child("CuttingInfo").child("Junk"));
  int Files = 0;
  for (pugi::xml_node F : Root.child("DataProject").child("ListFiles").children("File")) {
    ++Files;
    // The entry for old.b3d had just a name; saving writes its kind and count as well.
    EXPECT_TRUE(F.child("Type") && F.child("Count"));
  }
  EXPECT_EQ(Files, 2);
}

TEST_F(ProjectFileTest, ReadOnlyFileIsKeptAndTheSaveRaises)
{
  const std::string FileName = PathOf("Order.bprj");
  const std::string Old = "<?xml version=\"1.0\"?>\n<Document><DataProject/></Document>";
  std::ofstream(FileName) << Old;
  // With write permission removed for everyone, the save must fail without having emptied or
  // replaced the file.
  std::filesystem::permissions(FileName, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
  auto P = NewProject();
  P->AddItem("new.b3d", "", "");
  EXPECT_THROW(P->SaveToFile(FileName), EFCreateError);
  // The name may change only after the write has succeeded; otherwise the project would claim to
  // be stored in a file that still holds the old order.
  EXPECT_NE(P->ProjectName(), FileName) << "the project did not become that file";
  const std::vector<std::uint8_t> Bytes = ReadWholeFile(FileName);
  EXPECT_EQ(std::string(Bytes.begin(), Bytes.end()), Old);
}

TEST_F(ProjectFileTest, LoadAnswersFalseForUnknownOrBrokenInput)
{
  auto P = NewProject();
  EXPECT_FALSE(P->LoadFromFile(PathOf("x.txt")));
  EXPECT_FALSE(P->LoadFromFile(PathOf("missing.bprj")));
  EXPECT_FALSE(P->LoadFromString(""));
  EXPECT_FALSE(P->LoadFromString("<Document>"));
  // Kinds run from 0 to 5, so type 9 makes the second item invalid and ends the load with false.
  EXPECT_FALSE(P->LoadFromString("<Document><DataProject><ListFiles><File><Name>a.b3d</Name></File>"
                                 "<File><Type>9</Type></File></ListFiles></DataProject></Document>"));
  EXPECT_EQ(P->Count(), 1); // items read so far stay
  // A count that is not a number fails the load just as an unknown kind does. The element is
  // called X here, so the entry is read whatever its name.
  EXPECT_FALSE(P->LoadFromString("<Document><DataProject><ListFiles><X><Count>zwei</Count></X></ListFiles>"
                                 "</DataProject></Document>"));
  // A document without any project data is a valid empty project. The load also clears the items
  // earlier attempts left.
  EXPECT_TRUE(P->LoadFromString("<Document/>"));
  EXPECT_EQ(P->Count(), 0);
}

// With indentation, the white space grows with the square of the depth: level 2000 alone would be
// preceded by 2000 indents. The output must stay in proportion to the input, and 2000 levels are
// well within the 5000 that loading accepts.
TEST_F(ProjectFileTest, DeeplyNestedForeignElementsSaveInSizeLinearInTheirDepth)
{
  const std::string FileName = PathOf("Deep.bprj");
  const std::string Input = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document><Owner a=\"1\">" +
                            Nested("Level", 2000, "deep") +
                            "</Owner><DataProject><ListFiles><File><Name>a.b3d</Name></File></ListFiles>"
                            "</DataProject></Document>";
  WriteFileText(FileName, Input);
  auto P = NewProject();
  ASSERT_TRUE(P->LoadFromFile(FileName));
  P->AddItem("b.b3d", "", "");
  P->SaveToFile(FileName);
  const std::string Saved = FileText(FileName);
  EXPECT_LT(Saved.size(), 3 * Input.size()); // indenting every level again wrote some 8 MB

  pugi::xml_document Doc;
  ASSERT_TRUE(Doc.load_string(Saved.c_str()));
  pugi::xml_node Node = Doc.child("Document").child("Owner");
  EXPECT_STREQ(Node.attribute("a").value(), "1");
  // A missing level turns Node into pugixml's null node, on which further calls are harmless; the
  // text check after the loop then fails.
  for (int I = 0; I < 2000; ++I)
    Node = Node.child("Level");
  EXPECT_STREQ(Node.text().get(), "deep");
  auto Back = NewProject();
  ASSERT_TRUE(Back->LoadFromFile(FileName));
  EXPECT_EQ(Back->Count(), 2);
  Back->SaveToFile(FileName);
  // Saving what was just loaded must reproduce the file exactly, so repeated saves can't make it
  // grow.
  EXPECT_EQ(FileText(FileName), Saved);
}

struct TRefusedProject {
  const char* Label;
  // A std::string, because the deep cases are assembled at run time and may not be reduced to a
  // literal.
  std::string Bytes;
  const char* Reason;
  friend void PrintTo(const TRefusedProject& C, std::ostream* Out) { *Out << C.Label; }
};

// Covers files whose contents must not be replaced because they could not be read in full.
class RefusedProjectTest : public ProjectFileTest, public ::testing::WithParamInterface<TRefusedProject> {};

TEST_P(RefusedProjectTest, RaisesOnLoadAndSaveAndIsNotWrittenOver)
{
  const std::string FileName = PathOf("Refused.bprj");
  WriteFileText(FileName, GetParam().Bytes);
  auto P = NewProject();
  try {
    P->LoadFromFile(FileName);
    FAIL() << "the project was read"; // a refused text must not be saved over below
  } catch (const EFilerError& E) {
    // The message has to name the file as well as the reason, so that the user knows which project
    // is meant.
    EXPECT_NE(E.Message().find(FileName), std::string::npos) << E.Message();
    EXPECT_NE(E.Message().find(GetParam().Reason), std::string::npos) << E.Message();
  }
  // A refused load must not leave the project bound to the file.
  EXPECT_EQ(P->ProjectName(), "");
  P->AddItem("new.b3d", "", "");
  // The save reads the existing file first in order to keep its other contents. When that is
  // refused it raises before writing, so the bytes compared next are the original ones.
  EXPECT_THROW(P->SaveToFile(FileName), EFilerError);
  EXPECT_EQ(FileText(FileName), GetParam().Bytes);
}

// The 5001 nested levels exceed the limit by themselves, whatever the enclosing elements add. The
// 100000 levels ask for the same orderly error where code that recurses once per level could
// exhaust the stack. An encoding name that is not known is refused rather than read as something
// else, which would garble names on the next save.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedProjectTest,
    ::testing::Values(TRefusedProject{"NestedTooDeeply",
                                      "<Document><Owner>" + Nested("L", 5001, "x") +
                                          "</Owner><DataProject><ListFiles/></DataProject></Document>",
                                      "nested deeper than 5000 levels"},
                      TRefusedProject{"NestedHundredThousandLevels",
                                      "<Document><DataProject><ListFiles/></DataProject>" +
                                          Nested("L", 100000, "x") + "</Document>",
                                      "nested deeper than 5000 levels"},
                      TRefusedProject{"UnknownEncoding",
                                      "<?xml version=\"1.0\" encoding=\"koi9-x\"?><Document><DataProject><ListFiles>"
                                      "<File><Name>a.b3d</Name></File></ListFiles></DataProject></Document>",
                                      "Unknown encoding \"koi9-x\""}),
    [](const auto& Info) { return std::string(Info.param.Label); });

TEST_F(ProjectFileTest, ProjectInAnotherEncodingIsReadAndSavedAsUtf8)
{
  const std::string Items = "<Document><DataProject><ListFiles><File><Name>Стол.b3d</Name><Note>Заметка</Note>"
                            "</File></ListFiles></DataProject></Document>";
  // FF FE is the byte order mark of little-endian UTF-16, so each unit follows with its low byte
  // first. The letter С, U+0421, becomes 21 04.
  std::string Utf16 = "\xFF\xFE";
  for (const char16_t Unit : Utf8ToUtf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + Items)) {
    Utf16 += static_cast<char>(Unit & 0xFF);
    Utf16 += static_cast<char>(Unit >> 8);
  }
  // The items are converted to the bytes the declaration announces; the declaration itself is
  // plain ASCII and needs no conversion.
  const std::string Cp1251 =
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n" + Utf8ToCodePage(Items, CodePageAnsi);
  for (const std::string& Bytes : {Cp1251, Utf16}) {
    const std::string FileName = PathOf("Encoded.bprj");
    WriteFileText(FileName, Bytes);
    auto P = NewProject();
    ASSERT_TRUE(P->LoadFromFile(FileName));
    ASSERT_EQ(P->Count(), 1);
    EXPECT_EQ(P->Items(0)->Name(), "Стол.b3d");
    EXPECT_EQ(P->Items(0)->Note(), "Заметка");
    P->SaveToFile(FileName);
    const std::string Saved = FileText(FileName);
    // Position 0 means that no byte order mark precedes the declaration and that the old encoding
    // name is gone. A declaration left as it was would make the next load misread the UTF-8 text.
    EXPECT_EQ(Saved.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"), 0u) << Saved.substr(0, 60);
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(Saved)), Saved) << "valid UTF-8";
    EXPECT_NE(Saved.find("<Name>Стол.b3d</Name>"), std::string::npos);
    auto Back = NewProject();
    ASSERT_TRUE(Back->LoadFromFile(FileName));
    EXPECT_EQ(Back->Items(0)->Note(), "Заметка");
  }
}

// ---------------------------------------------------------------------------

struct TSignCase {
  bool HasSignPrj;
  bool IsIncCount;
  // The line Leaves must give for Inner.b3d under these two settings.
  const char* Leaf;
  friend void PrintTo(const TSignCase& C, std::ostream* Out)
  {
    *Out << (C.HasSignPrj ? "Signs" : "NoSigns") << (C.IsIncCount ? "Counts" : "NoCounts");
  }
};

// Runs one project tree under different settings for combining designations and counts.
class ProjectExpansionTest : public ProjectFileTest, public ::testing::WithParamInterface<TSignCase> {};

// Inner.bprj has sign A and count 2, and its Inner.b3d has sign B and count 3. Combined they give
// "A/B" and 2 * 3 = 6; with a setting off, the document keeps its own B or 3.
TEST_P(ProjectExpansionTest, SignsAndCountsCombineDownTheTree)
{
  Touch(FPaths->GetModelsPath() + "Inner.b3d");
  Touch(FPaths->GetModelsPath() + "Top.b3d");
  WriteProject("Empty.bprj", {});
  WriteProject("Inner.bprj", {{"Inner.b3d", "B", 3}, {"Empty.bprj", "E", 1}});
  auto P = NewProject();
  // Starting with an empty project makes FirstFile step over an item that has no documents. The
  // one inside Inner.bprj makes NextFile do the same one level down.
  P->AddItem("Empty.bprj", "", "");
  P->AddItem("Inner.bprj", "", "A");
  P->Items(1)->SetCountFile(2);
  P->AddItem("Top.b3d", "", "T");
  // Must exist before the expansion so that a dialog raised by it lands in Messages. An empty list
  // afterwards shows that nothing was reported.
  TDialogAnswerer Answerer;
  ASSERT_TRUE(P->CreateListAllFiles(GetParam().HasSignPrj, "/", GetParam().IsIncCount));
  EXPECT_TRUE(Answerer.Messages.empty());
  // Top.b3d lies directly in the outer project, so there is nothing to combine and its line is the
  // same in each case.
  EXPECT_EQ(Leaves(*P), (std::vector<std::string>{GetParam().Leaf, "Top.b3d T 1"}));
}

INSTANTIATE_TEST_SUITE_P(Signs, ProjectExpansionTest,
                         ::testing::Values(TSignCase{true, true, "Inner.b3d A/B 6"},
                                           TSignCase{true, false, "Inner.b3d A/B 3"},
                                           TSignCase{false, true, "Inner.b3d B 6"}),
                         [](const auto& Info) {
                           return std::string(Info.param.HasSignPrj ? "Signs" : "NoSigns") +
                                  (Info.param.IsIncCount ? "Counts" : "NoCounts");
                         });

// Iteration descends into a nested project at its place in the list and then goes on behind it.
// Empty projects stand first, between and last, so skipping is tested at the start, in the middle
// and where it must run into the end.
TEST_F(ProjectFileTest, IterationVisitsLeavesDepthFirst)
{
  for (const char* M : {"a.b3d", "b.b3d", "c.b3d", "d.b3d"})
    Touch(FPaths->GetModelsPath() + M);
  WriteProject("Deep.bprj", {{"c.b3d", "", 1}});
  WriteProject("Mid.bprj", {{"b.b3d", "", 1}, {"Deep.bprj", "", 1}});
  WriteProject("Empty.bprj", {});
  auto P = NewProject();
  P->AddItem("Empty.bprj", "", "");
  P->AddItem("a.b3d", "", "");
  P->AddItem("Mid.bprj", "", "");
  P->AddItem("Empty.bprj", "", "");
  P->AddItem("d.b3d", "", "");
  P->AddItem("Empty.bprj", "", "");
  ASSERT_TRUE(P->CreateListAllFiles(false, "", false));
  EXPECT_EQ(Leaves(*P), (std::vector<std::string>{"a.b3d  1", "b.b3d  1", "c.b3d  1", "d.b3d  1"}));
  // An expanded item takes the full path of its file as project name. It is still at index 2,
  // because empty projects stay in the list and are only passed over by the iteration.
  EXPECT_EQ(P->Items(2)->ProjectName(), FPaths->GetProjectsPath() + "Mid.bprj");
}

TEST_F(ProjectFileTest, CycleOfProjectsIsReportedWithItsChain)
{
  const std::string A = FPaths->GetProjectsPath() + "A.bprj";
  const std::string B = FPaths->GetProjectsPath() + "B.bprj";
  // B is written before A exists, which works because saving does not look for the items it names.
  WriteProject("B.bprj", {{"A.bprj", "", 1}});
  WriteProject("A.bprj", {{"B.bprj", "", 1}});
  auto P = NewProject();
  ASSERT_TRUE(P->LoadFromFile(A));
  TDialogAnswerer Answerer;
  EXPECT_FALSE(P->CreateListAllFiles(false, "", false));
  ASSERT_EQ(Answerer.Messages.size(), 1u);
  // P was loaded from A and opens B, B opens A, and that A asks for B again, where the loop is
  // caught. The chain runs from the outermost item inward, leaves out P itself and ends with the
  // repeated item's bare name.
  EXPECT_EQ(Answerer.Messages[0].Text, "Замкнутый цикл проекта\r" + B + " -> \r" + A + " -> \rB.bprj");
  EXPECT_EQ(P->Items(0)->Count(), 0); // nothing half-expanded is left behind
}

TEST_F(ProjectFileTest, MissingFileIsReportedWithItsChain)
{
  Touch(FPaths->GetModelsPath() + "Here.b3d");
  // Here.b3d comes first and exists, so the expansion is already part of the way through when
  // Gone.b3d stops it.
  WriteProject("Inner.bprj", {{"Here.b3d", "", 1}, {"Gone.b3d", "", 1}});
  WriteProject("Outer.bprj", {{"Inner.bprj", "", 1}});
  auto P = NewProject();
  P->AddItem("Outer.bprj", "", "");
  TDialogAnswerer Answerer;
  EXPECT_FALSE(P->CreateListAllFiles(false, "", false));
  ASSERT_EQ(Answerer.Messages.size(), 1u);
  // The projects leading to the missing document are listed from the outside in, and the full path
  // of the document closes the chain.
  EXPECT_EQ(Answerer.Messages[0].Text, "Файл не найден\r" + FPaths->GetProjectsPath() + "Outer.bprj -> \r" +
                                           FPaths->GetProjectsPath() + "Inner.bprj -> \r" +
                                           FPaths->GetModelsPath() + "Gone.b3d");
  // The items already read for Outer.bprj are dropped again, so a failed expansion leaves no
  // partial tree.
  EXPECT_EQ(P->Items(0)->Count(), 0);
}

TEST_F(ProjectFileTest, UnreadableNestedProjectCountsAsMissing)
{
  // The file exists but its elements are not closed, so loading answers false. Expansion reports
  // that in the same words as a file that is not there.
  std::ofstream(FPaths->GetProjectsPath() + "Broken.bprj") << "<Document><DataProject>";
  auto P = NewProject();
  P->AddItem("Broken.bprj", "", "");
  TDialogAnswerer Answerer;
  EXPECT_FALSE(P->CreateListAllFiles(false, "", false));
  ASSERT_EQ(Answerer.Messages.size(), 1u);
  EXPECT_EQ(Answerer.Messages[0].Text, "Файл не найден\r" + FPaths->GetProjectsPath() + "Broken.bprj");
}

// ---------------------------------------------------------------------------

namespace {

// Builds an old project table with one record per row and fixed texts in the remaining columns.
// Leaving out NAMEFILE gives the table the loader has to reject.
void WriteLegacyTable(const std::string& FileName, const std::vector<std::tuple<std::string, std::string, double>>& Rows,
                      bool WithNameFile = true)
{
  TDbfIII Table;
  if (WithNameFile)
    Table.AddDescriptor("NAMEFILE", 'C', 200, 0);
  Table.AddDescriptor("PATHBLF", 'C', 100, 0);
  Table.AddDescriptor("KOL", 'N', 8, 2);
  Table.AddDescriptor("OBOZN", 'C', 30, 0);
  Table.AddDescriptor("PRIM", 'C', 30, 0);
  Table.AddDescriptor("KOMMENT", 'C', 30, 0);
  int Rec = 0;
  for (const auto& [Name, Blf, Kol] : Rows) {
    ++Rec;
    // Record 0 appends a new record, and the writes that follow address it by its number, counted
    // from 1. PATHBLF goes first because it is present in both variants of the table.
    Table.WriteFieldSym("PATHBLF", 0, Blf); // appends the record
    if (WithNameFile)
      Table.WriteFieldSym("NAMEFILE", Rec, Name);
    Table.WriteFieldNum("KOL", Rec, Kol);
    Table.WriteFieldSym("OBOZN", Rec, "Об-" + std::to_string(Rec));
    Table.WriteFieldSym("PRIM", Rec, "Прим");
    Table.WriteFieldSym("KOMMENT", Rec, "Комм");
  }
  // A failed ASSERT returns from this helper only; the calling test still runs on.
  ASSERT_TRUE(Table.SaveToFile(FileName));
}

} // namespace

// The table stores full paths, and loading reduces each to the part below the folder of its kind.
// Sub/Шкаф.b3d keeps its subfolder.
TEST_F(ProjectFileTest, LegacyTableGivesItemsRelativeToTheirFolders)
{
  const std::string FileName = PathOf("Old.dbf");
  // The quantities 2.5, 3.5 and 0 must become the counts 2, 4 and 1.
  WriteLegacyTable(FileName, {{FPaths->GetModelsPath() + "Стол.b3d", "", 2.5},
                              {FPaths->GetLibrariesPath() + "Set.bln", "Doors\\Door1.b3d", 3.5},
                              {FPaths->GetModelsPath() + "Sub/Шкаф.b3d", "", 0}});
  auto P = NewProject();
  ASSERT_TRUE(P->LoadFromFile(FileName));
  EXPECT_EQ(P->ProjectName(), FileName);
  ASSERT_EQ(P->Count(), 3);
  EXPECT_EQ(P->Items(0)->Name(), "Стол.b3d");
  EXPECT_EQ(P->Items(0)->FileType(), TProjectFile::pftModel);
  EXPECT_EQ(P->Items(0)->CountFile(), 2); // halves to even
  EXPECT_EQ(P->Items(0)->Sign(), "Об-1");
  EXPECT_EQ(P->Items(0)->Note(), "Прим");
  EXPECT_EQ(P->Items(0)->Comment(), "Комм");
  EXPECT_EQ(P->Items(1)->FileType(), TProjectFile::pftLibrary);
  EXPECT_EQ(P->Items(1)->Name(), "Set.bln");
  EXPECT_EQ(P->Items(1)->SubName(), "Doors\\Door1.b3d");
  // Together with 2.5 giving 2, this rules out both cutting off the fraction and always rounding
  // halves up.
  EXPECT_EQ(P->Items(1)->CountFile(), 4);
  EXPECT_EQ(P->Items(2)->Name(), "Sub/Шкаф.b3d");
  // A quantity of 0 ends up as the smallest count allowed.
  EXPECT_EQ(P->Items(2)->CountFile(), 1);
}

// Files outside the configured folders are collected and raised as one error after the whole table
// is read, so a single load names them all.
TEST_F(ProjectFileTest, LegacyTableWithFilesOutsideTheFoldersRaisesAndKeepsItems)
{
  const std::string FileName = PathOf("Old.dbf");
  WriteLegacyTable(FileName, {{"/elsewhere/a.b3d", "", 1},
                              {FPaths->GetModelsPath() + "b.b3d", "", 1},
                              {"/elsewhere/c.bln", "X.b3d", 1}});
  auto P = NewProject();
  try {
    P->LoadFromFile(FileName);
    FAIL() << "no error";
  } catch (const EFilerError& E) {
    // The comparison fixes the order too: the file of the third row stands before that of the
    // first. The file inside the models folder is not mentioned.
    EXPECT_EQ(E.Message(), "Указанные файлы должны находиться в папке, заданной в настройках программы\r"
                           "/elsewhere/c.bln\r/elsewhere/a.b3d");
  }
  // All three items are kept despite the exception, including the two outside the folders.
  EXPECT_EQ(P->Count(), 3);
  EXPECT_EQ(P->Items(1)->Name(), "b.b3d");
}

TEST_F(ProjectFileTest, LegacyTableWithoutFileNamesRaises)
{
  const std::string FileName = PathOf("Old.dbf");
  // The false leaves out the NAMEFILE column itself, which is a different matter from a column
  // with empty names.
  WriteLegacyTable(FileName, {{"", "x", 1}}, false);
  auto P = NewProject();
  try {
    P->LoadFromFile(FileName);
    FAIL() << "no error";
  } catch (const EFilerError& E) {
    EXPECT_EQ(E.Message(), "Ошибка в структуре файла");
  }
}

// Loaded directly, such a table raises EFilerError. Met during expansion, the exception must not
// reach the caller: the user gets one message and the answer is false.
TEST_F(ProjectFileTest, NestedLegacyTableOutsideTheFoldersCountsAsMissing)
{
  WriteLegacyTable(FPaths->GetProjectsPath() + "Old.dbf", {{"/elsewhere/a.b3d", "", 1}});
  auto P = NewProject();
  P->AddItem("Old.dbf", "", "");
  TDialogAnswerer Answerer;
  EXPECT_FALSE(P->CreateListAllFiles(false, "", false));
  ASSERT_EQ(Answerer.Messages.size(), 1u);
  EXPECT_EQ(Answerer.Messages[0].Text, "Файл не найден\r" + FPaths->GetProjectsPath() + "Old.dbf");
}

// ---------------------------------------------------------------------------

struct TCountHandCase {
  // Doubles as the test name, so it must be unique within the list and consist of letters, digits
  // and underscores.
  const char* Label;
  const char* Text;
  bool Expected;
  friend void PrintTo(const TCountHandCase& C, std::ostream* Out) { *Out << C.Label; }
};

class CountHandTest : public ::testing::TestWithParam<TCountHandCase> {};

// The method takes text rather than a document; several cases have no single root element or no
// closing tag.
TEST_P(CountHandTest, FindsAQuantityOtherThanZero)
{
  EXPECT_EQ(TProjectFile::HasEstimateInfoCountHand(GetParam().Text), GetParam().Expected);
}

// A quantity has to differ from zero by more than rounding noise, so 0.000000001 does not count
// while -1 does. Text that is no number, or an element without its end, counts as nothing found.
// SecondOne shows that the search goes on after a zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountHandTest,
    ::testing::Values(TCountHandCase{"None", "<A><B>1</B></A>", false},
                      TCountHandCase{"Zero", "<CountHand>0</CountHand>", false},
                      TCountHandCase{"Tiny", "<CountHand>0.000000001</CountHand>", false},
                      TCountHandCase{"NotANumber", "<CountHand>abc</CountHand>", false},
                      TCountHandCase{"Unclosed", "<CountHand>5", false},
                      TCountHandCase{"Fraction", "<CountHand>0.25</CountHand>", true},
                      TCountHandCase{"Negative", "<CountHand>-1</CountHand>", true},
                      TCountHandCase{"SecondOne", "<CountHand>0</CountHand><CountHand>3</CountHand>", true}),
    [](const auto& Info) { return std::string(Info.param.Label); });

} // namespace
