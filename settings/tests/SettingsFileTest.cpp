/*
 * Checks how the settings file is read, merged, saved and refused, with real files in the folder
 * of the test. The usual path is to write a file, reload a TMvrParams from it, and compare its
 * values or the file it leaves behind. Saving is done by SaveToIni, which returns false when
 * something was not written, or by the destructor of an object made with saveOnDestroy; in the
 * second case the object must be gone before the file is read. Messages to the user collect in
 * FDialogs, where the tests count them and search their text. Two parameterised tests run one body
 * over refused files and over several encodings.
 */
#include "settings/MvrParams.h"
#include "persistence/tests/XmlTestSupport.h"
#include "settings/SettingsFolders.h"
#include "settings/tests/SettingsTestSupport.h"

#include "persistence/TextCodecs.h"
#include "services/Dialogs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// The root's children in a freshly saved file, compared as a whole: a section that is added,
// removed or moved needs the same change here and in the golden file.
const char* const SaveOrder[] = {"Main",     "Furniture",     "Paths",  "Set3D",
                                 "Colors",   "Lines",         "Text",   "Drawings",
                                 "FurnPositions", "Dialogs",  "ClipboardPasteParams", "SaveToLinesParams",
                                 "PrintModelParams", "ModelTree", "FormData"};

// Names in document order, repeated ones included; comments and other nodes that are not elements
// are left out.
std::vector<std::string> RootChildren(const pugi::xml_node& root)
{
  std::vector<std::string> names;
  for (const pugi::xml_node& child : root.children())
    if (child.type() == pugi::node_element)
      names.emplace_back(child.name());
  return names;
}

// Goes on searching behind the inserted text, so a replacement that contains what cannot loop: "a"
// to "aa" turns "aba" into "aabaa". The text in what must not be empty, as an empty text is found
// at every position.
std::string ReplaceAllText(std::string text, const std::string& what, const std::string& with)
{
  for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size()))
    text.replace(pos, what.size(), with);
  return text;
}

// The text at the bottom of a chain of Levels elements Name under node; empty when the
// chain is shorter.
std::string TextBelow(pugi::xml_node node, const char* name, size_t levels)
{
  // child of a null node is null again, so a chain that ends early needs no check of its own.
  for (size_t i = 0; i < levels; ++i)
    node = node.child(name);
  return node.text().get();
}

// Takes text as UTF-8 when the way through UTF-16 and back gives the same bytes.
bool IsUtf8(const std::string& text)
{
  return Utf16ToUtf8(Utf8ToUtf16(text)) == text;
}

class SettingsFileTest : public TSettingsHome {
protected:
  // Constructs and reloads in one step. With the default argument the file is written when the
  // pointer is released; tests that just want to look pass false, so that looking does not write
  // the file again.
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
  // Releasing the object at once makes the destructor write the file, with nothing set by hand.
  Create().reset();
  ASSERT_TRUE(std::filesystem::exists(SettingsFile()));

  std::string text = ReadText(SettingsFile());
  // The folders of this run stand as @HOME@ in the committed file.
  text = ReplaceAllText(text, FRoot.string(), "@HOME@");
  const std::string goldenFile = std::string(KD_TEST_DATA_DIR) + "/Settings.fresh.xml";
  // With KD_WRITE_GOLDEN set the golden file is written first and read back below, so the
  // comparison passes in that run. The change then has to be judged in the committed file.
  if (std::getenv("KD_WRITE_GOLDEN"))
    WriteText(goldenFile, text);
  const std::string golden = ReadText(goldenFile);
  EXPECT_EQ(golden, text);

  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(SettingsFile().c_str()));
  EXPECT_STREQ("Settings", doc.document_element().name());
  // Checked apart from the golden text, so the order still holds after the golden file was written
  // anew.
  EXPECT_EQ(std::vector<std::string>(std::begin(SaveOrder), std::end(SaveOrder)),
            RootChildren(doc.document_element()));
}

// One value from each of several sections goes through a save by the first object and a load by a
// second one, so nothing can be left over in memory.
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

// Shows which unknown parts outlive a save: a foreign element below the root with its attributes,
// and unknown children of ModelTree and FormData. An unknown key of Main is dropped.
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
  // The input had the root Options; it is read all the same and saved under the name Settings.
  EXPECT_STREQ("Settings", root.name());
  EXPECT_STREQ("42", root.child("OtherProgram").child_value("Value"));
  EXPECT_STREQ("x", root.child("OtherProgram").attribute("attr").value());
  EXPECT_FALSE(root.child("Main").child("ForeignKey"));
  EXPECT_STREQ("lt", root.child("Main").child_value("Language"));
  EXPECT_STREQ("kept", root.child("ModelTree").child_value("ForeignTreeKey"));
  EXPECT_STREQ("true", root.child("ModelTree").child_value("Flat"));
  // Placement of a window that this run never opened must not be lost.
  EXPECT_STREQ("5", root.child("FormData").child("TFormNeverOpened").child_value("Left"));
  // The foreign element keeps its place; our missing sections follow it.
  const std::vector<std::string> names = RootChildren(root);
  ASSERT_GE(names.size(), 3u);
  // Main is replaced where it stood and not moved to the end, so the foreign element stays second.
  EXPECT_EQ("Main", names[0]);
  EXPECT_EQ("OtherProgram", names[1]);
}

// The file breaks off inside a closing tag. The "en" before the break is not used: the object has
// the default "ru", and that is what the save writes.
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
  // What the damaged file held is kept beside it.
  EXPECT_EQ("<Settings><Main><Language>en</Lang", ReadText(SettingsFile() + ".damaged"));
}

// A value that is out of range costs no more than itself: DigitsCount falls back to 3, while
// ExplorerView and Language from the same element are read.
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
  // For a script the unit is the whole entry: the key 70000 drops /a.js, and /b.js with key 9 is
  // the one that is left.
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
  // A name of 250 characters still fits the 255 bytes that common file systems allow, so this
  // write works, while a name longer by six or more does not fit.
  WriteText(longName, old);
  {
    // Made without saveOnDestroy, so the destructor does not try a second save and the single
    // message counted below comes from SaveToIni.
    TMvrParams params(longName, false);
    params.Reload();
    params.Main().ActiveLanguage = "en";
    EXPECT_FALSE(params.SaveToIni());
  }
  EXPECT_EQ(old, ReadText(longName));
  ASSERT_EQ(1u, FDialogs->Messages.size());
  EXPECT_EQ(mtError, FDialogs->Messages[0].DlgType);
  // The message has to name the file, so the user knows which one was not written.
  EXPECT_NE(std::string::npos, FDialogs->Messages[0].Text.find(longName));
}

// Both the settings and the presets are read-only. The save fails with one message, about the
// settings, and both files keep their bytes.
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
    // Loads the presets, so that the save below has to deal with them too.
    params.GetCutEdgeDoc();
    EXPECT_FALSE(params.SaveToIni());
  }
  EXPECT_EQ(old, ReadText(SettingsFile()));
  EXPECT_EQ(oldPresets, ReadText(presets)) << "a read-only presets file stays as it was, without a message";
  ASSERT_EQ(1u, FDialogs->Messages.size());
  EXPECT_EQ(mtError, FDialogs->Messages[0].DlgType);
  EXPECT_NE(std::string::npos, FDialogs->Messages[0].Text.find(SettingsFile()));
  // The reason given by the system is part of the message, here the text for a denied access.
  EXPECT_NE(std::string::npos, FDialogs->Messages[0].Text.find(std::strerror(EACCES)));
}

// The document saved directly raises EWriteError. In the test above, the same state of the file
// goes by without a message of its own when the save comes through TMvrParams.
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

// The Cut element is never closed, so the presets cannot be parsed. The object goes on with an
// empty list, but must not save that list over the user's text.
TEST_F(SettingsFileTest, APresetsFileThatFailedToLoadIsNotWrittenOver)
{
  const std::string presets = SettingsDir() + "CutEdge.xml";
  const std::string broken = "<CutEdge><Cuts><Cut><Name>hand edit</Name></Cuts></CutEdge>";
  WriteText(presets, broken);
  {
    auto params = Create(false);
    EXPECT_EQ(0u, params->GetCutEdgeDoc().Cuts().Count());
    // Gives the document something new, so a save that just looked for changes would want to write
    // it.
    params->GetCutEdgeDoc().Cuts().Add().SetName("new");
    // The settings are written, the presets are not, and the user is told so.
    EXPECT_FALSE(params->SaveToIni());
    ASSERT_EQ(1u, FDialogs->Messages.size());
    EXPECT_EQ(mtError, FDialogs->Messages[0].DlgType);
    EXPECT_NE(std::string::npos, FDialogs->Messages[0].Text.find(presets)) << FDialogs->Messages[0].Text;
    FDialogs->Messages.clear();
  }
  // Read after the object is gone, so this covers its destructor as well as SaveToIni.
  EXPECT_EQ(broken, ReadText(presets));
}

// Reload starts from the defaults and does not lay the file over the present values. After the
// second one UndoCount is 100 and not the 5 read before, and DrawMode is 4 and not the 1 set in
// memory.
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
    // Asks for a save on destruction and gives no file name: the empty name wins, and the block
    // lets the destructor run before the folder is checked.
    TMvrParams params("", true);
    params.Reload();
    EXPECT_EQ("", params.GetCutEdgeFileName());
    EXPECT_EQ(0u, params.GetCutEdgeDoc().Cuts().Count());
  }
  EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
  EXPECT_FALSE(std::filesystem::exists(SettingsDir() + "CutEdge.xml"));
}

TEST_F(SettingsFileTest, FirstUseOfPresetsCreatesAnEmptyPresetsFile)
{
  auto params = Create(false);
  // The call alone makes the file; no SaveToIni is needed.
  params->GetCutEdgeDoc();
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((SettingsDir() + "CutEdge.xml").c_str()));
  EXPECT_STREQ("CutEdge", doc.document_element().name());
  // Both accessors must give the same document, or changes made through one would be missing from
  // the other.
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
  // This grid has one column more than the stored one. Column 0 keeps its 5 because it was not
  // stored, columns 1 and 2 take 22 and 33, and column 3 keeps its 8 because the file has nothing
  // for it.
  TGridColumns grid{1, {5, 6, 7, 8}};
  params->LoadGridColumns(grid, "BoxGrid");
  EXPECT_EQ((std::vector<int>{5, 22, 33, 8}), grid.ColWidths);
  EXPECT_FALSE(params->FormData().child("BoxGrid").child("ColWidths").child("Col0"));
}

// The number must be the same for separate objects, so that a message sent with one is recognised
// with the other.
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
  // The folder is chosen in this call and not on each question, so a Settings folder made later
  // counts only after calling it again.
  SetProgramFolder(ProgramDir()); // the folders are fixed again
  EXPECT_EQ(ProgramDir() + "Settings/", SettingsFolder());
}

// With no folder at either place, the one under the configuration is made, and none appears beside
// the program.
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
  // Asked of the class after the object was destroyed: the exclusions read from the file live in
  // TDialogs and not in the settings object.
  EXPECT_FALSE(TDialogs::IsExcludeListEmpty());
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(SettingsFile().c_str()));
  EXPECT_STREQ("m1", doc.document_element().child("Dialogs").child("Exclude").child_value("Message"));
}

// Foreign content can be nested deeply both below the root and inside FormData, so the input has a
// chain of 2000 levels in each place.
TEST_F(SettingsFileTest, DeeplyNestedForeignElementsSaveInSizeLinearInTheirDepth)
{
  const std::string input = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings><Main><Language>en</Language></Main>"
                            "<OtherProgram a=\"1\">" + Nested("Level", 2000, "deep &amp; value") + "</OtherProgram>"
                            "<FormData><TFormX><Left>5</Left>" + Nested("Sub", 2000, "window") + "</TFormX></FormData>"
                            "</Settings>";
  WriteText(SettingsFile(), input);
  EXPECT_TRUE(Create(false)->SaveToIni());
  const std::string saved = ReadText(SettingsFile());
  // Indenting every level again wrote some 16 MB here.
  EXPECT_LT(saved.size(), 3 * input.size());
  EXPECT_NE(std::string::npos, saved.find("\n  <Furniture>\n")) << "our sections were merged in";

  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(saved.c_str()));
  const pugi::xml_node root = doc.document_element();
  EXPECT_STREQ("en", root.child("Main").child_value("Language"));
  EXPECT_STREQ("1", root.child("OtherProgram").attribute("a").value());
  // The input had the ampersand as an entity, so this also shows that it was not escaped twice.
  EXPECT_EQ("deep & value", TextBelow(root.child("OtherProgram"), "Level", 2000));
  EXPECT_EQ("window", TextBelow(root.child("FormData").child("TFormX"), "Sub", 2000));
  EXPECT_STREQ("5", root.child("FormData").child("TFormX").child_value("Left"));

  EXPECT_TRUE(Create(false)->SaveToIni());
  // Equal bytes mean that the layout is stable and does not grow with each save.
  EXPECT_EQ(saved, ReadText(SettingsFile())) << "a second save changes nothing";
}

// A file that must be left alone, with a piece of the message that tells why. PrintTo is found by
// GoogleTest and prints the label in place of the raw bytes, which can be very long.
struct TRefusedFile {
  const char* Label;
  std::string Bytes;
  const char* Reason;
  friend void PrintTo(const TRefusedFile& c, std::ostream* out) { *out << c.Label; }
};

class RefusedSettingsFileTest : public SettingsFileTest, public ::testing::WithParamInterface<TRefusedFile> {};

// Differs from a malformed file, which is replaced on save: here the object also starts with the
// defaults, but SaveToIni returns false and the bytes stay.
TEST_P(RefusedSettingsFileTest, ReadsAsDefaultsAndIsNotWrittenOver)
{
  WriteText(SettingsFile(), GetParam().Bytes);
  {
    TMvrParams params(SettingsFile(), false);
    params.Reload();
    EXPECT_EQ("ru", params.Main().ActiveLanguage);
    // Gives the save a value that is neither in the file nor the default.
    params.Main().ActiveLanguage = "lt";
    EXPECT_FALSE(params.SaveToIni());
  }
  EXPECT_EQ(GetParam().Bytes, ReadText(SettingsFile()));
  ASSERT_EQ(1u, FDialogs->Messages.size());
  EXPECT_EQ(mtError, FDialogs->Messages[0].DlgType);
  EXPECT_NE(std::string::npos, FDialogs->Messages[0].Text.find(SettingsFile())) << FDialogs->Messages[0].Text;
  EXPECT_NE(std::string::npos, FDialogs->Messages[0].Text.find(GetParam().Reason)) << FDialogs->Messages[0].Text;
}

// The first case has 5001 levels below Other, one more than the limit even when the elements
// around them are not counted. In the last, the byte E9 lies above 7F, where US-ASCII ends. The
// labels become part of the test names, so they must be unique and hold just letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedSettingsFileTest,
    ::testing::Values(
        TRefusedFile{"NestedTooDeeply",
                     "<Settings><Main><Language>en</Language></Main><Other>" + Nested("L", 5001, "x") +
                         "</Other></Settings>",
                     "nested deeper than 5000 levels"},
        TRefusedFile{"UnknownEncoding",
                     "<?xml version=\"1.0\" encoding=\"koi9-x\"?><Settings><Main><Language>en</Language></Main>"
                     "</Settings>",
                     "Unknown encoding \"koi9-x\""},
        TRefusedFile{"BytesNotInTheEncoding",
                     "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><Settings><Main><Language>en</Language></Main>"
                     "<Text><FontName>Caf\xE9</FontName></Text></Settings>",
                     "no character of the encoding \"US-ASCII\""}),
    [](const auto& info) { return std::string(info.param.Label); });

// One encoding and the same word in its bytes, so that every case can expect the same text.
struct TEncodedFile {
  const char* Label;
  const char* Encoding;
  const char* FontName; // "Шрифт" in that encoding
  friend void PrintTo(const TEncodedFile& c, std::ostream* out) { *out << c.Label; }
};

class EncodedSettingsFileTest : public SettingsFileTest, public ::testing::WithParamInterface<TEncodedFile> {};

TEST_P(EncodedSettingsFileTest, IsReadInItsEncodingAndSavedAsUtf8)
{
  const std::string name = GetParam().FontName;
  // The word stands both in a key of ours and in a foreign element, as one goes through a field
  // and the other is merged from the old file; both have to be converted.
  WriteText(SettingsFile(), std::string("<?xml version=\"1.0\" encoding=\"") + GetParam().Encoding +
                                "\"?>\n<Settings><Text><FontName>" + name + "</FontName></Text><OtherProgram>" + name +
                                "</OtherProgram></Settings>");
  {
    auto params = Create();
    EXPECT_EQ("Шрифт", params->Text().FontName);
  }
  const std::string saved = ReadText(SettingsFile());
  // The declaration must change together with the bytes, or the next load would decode UTF-8 under
  // the old name.
  EXPECT_EQ(0u, saved.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")) << saved.substr(0, 60);
  EXPECT_TRUE(IsUtf8(saved));
  pugi::xml_document doc;
  // The encoding is given and not detected, so the parser reads the bytes as UTF-8 whatever they
  // look like.
  ASSERT_TRUE(doc.load_buffer(saved.data(), saved.size(), pugi::parse_default, pugi::encoding_utf8));
  EXPECT_STREQ("Шрифт", doc.document_element().child("Text").child_value("FontName"));
  EXPECT_STREQ("Шрифт", doc.document_element().child_value("OtherProgram"));
  // Closes the circle: the file just saved is read by the settings code itself.
  EXPECT_EQ("Шрифт", Create(false)->Text().FontName);
}

// These encodings use one byte for a letter, so the five letters are five bytes in each. A further
// encoding needs just one more row.
INSTANTIATE_TEST_SUITE_P(Encodings, EncodedSettingsFileTest,
                         ::testing::Values(TEncodedFile{"Windows1251", "windows-1251", "\xD8\xF0\xE8\xF4\xF2"},
                                           TEncodedFile{"Koi8r", "KOI8-R", "\xFB\xD2\xC9\xC6\xD4"},
                                           TEncodedFile{"Ibm866", "IBM866", "\x98\xE0\xA8\xE4\xE2"}),
                         [](const auto& info) { return std::string(info.param.Label); });

TEST_F(SettingsFileTest, Utf16FileWithByteOrderMarkIsSavedAsUtf8)
{
  const std::u16string text =
      Utf8ToUtf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Settings><Text><FontName>Шрифт</FontName></Text>"
                  "</Settings>");
  // The mark FF FE stands for little endian, so the low byte of each unit goes first below: the
  // letter U+0428 becomes 28 04. Units of plain ASCII bring zero bytes, which a std::string can
  // hold.
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  WriteText(SettingsFile(), bytes);
  // The temporary object lives to the end of this statement and saves there, so the file is ready
  // for the next line.
  EXPECT_EQ("Шрифт", Create()->Text().FontName);
  const std::string saved = ReadText(SettingsFile());
  EXPECT_EQ(0u, saved.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
  EXPECT_NE(std::string::npos, saved.find("<FontName>Шрифт</FontName>"));
}
