// The keys of every section, walked from the sections' own tables: the tables list
// what the file holds, a value other than the default is read and written back
// unchanged, and a file without a key gives the default of the table. The golden
// file (SettingsFileTest) pins the names, order and defaults of the tables; the
// fixed cases here pin where the values land.
#include "settings/MvrParams.h"
#include "settings/tests/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>

namespace {

// A row of a section's table with the name of its section. Key.Path starts below the section, so
// Section "Main" and Key.Path "DrawingsInterface/PageIndexSpecif" make
// "Main/DrawingsInterface/PageIndexSpecif", the path below the root element of the file.
struct TSectionKey {
  std::string Section;
  TSettingKeyInfo Key;

  std::string Path() const { return Section + "/" + Key.Path; }
};

// pugixml reads CR LF back as LF.
std::string WithoutCR(std::string text)
{
  std::erase(text, '\r');
  return text;
}

// Tells whether a changed text can be sent through the file. Element and Custom rows are left out
// because OtherValue has no text for them, and Never rows because a value in the file would not
// come back on save.
bool Readable(const TSettingKeyInfo& key)
{
  return key.Form != TSettingForm::Element && key.Form != TSettingForm::Custom && key.Read != TSettingRead::Never;
}

// Wider than Readable: a key that is never read is still written, so its default can be compared
// in a saved file.
bool HasValue(const TSettingKeyInfo& key)
{
  return key.Form != TSettingForm::Element && key.Form != TSettingForm::Custom;
}

// A value of the key's form other than its default, within every range the
// sections check.
std::string OtherValue(const TSettingKeyInfo& key)
{
  int64_t integer = 0;
  double number = 0;
  switch (key.Form) {
  case TSettingForm::Bool:
    return key.Default == "Y" ? "N" : "Y";
  case TSettingForm::TextBool:
    return key.Default == "true" ? "false" : "true";
  case TSettingForm::Int:
    // EXPECT and not ASSERT, here and below: the fatal form returns without a value and does not
    // compile in a function that returns a string.
    EXPECT_TRUE(ParseSettingInt(key.Default, integer)) << key.Path;
    return std::to_string(integer + 1);
  case TSettingForm::HexColor: {
    EXPECT_TRUE(ParseSettingInt(key.Default, integer)) << key.Path;
    char text[16];
    // The exclusive or with a mask that is not zero gives another colour whatever the default is,
    // and leaves the top byte as it was. A default of $000000FF becomes $001234A9.
    std::snprintf(text, sizeof text, "$%08X", static_cast<uint32_t>(integer) ^ 0x00123456u);
    return text;
  }
  case TSettingForm::Float:
    EXPECT_TRUE(ParseSettingFloat(key.Default, number)) << key.Path;
    return SettingFloatText(number + 1);
  case TSettingForm::String:
    // An empty default gets a text of its own, as appending would give one that starts with a
    // blank.
    return key.Default.empty() ? "Some_text" : key.Default + " changed";
  case TSettingForm::Lines:
    return "one\r\ntwo\r\n";
  case TSettingForm::Bytes: {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(DecodeBase64(key.Default, bytes)) << key.Path;
    // Keeps the length and changes the first byte and those after it: 0, 0, 0 becomes 1, 2, 3. The
    // cast wraps, so 255 at index 0 becomes 0. An empty default would come back empty and be
    // stopped by the ASSERT_NE of the caller.
    for (size_t i = 0; i < bytes.size(); ++i)
      bytes[i] = static_cast<uint8_t>(bytes[i] + i + 1);
    return EncodeBase64(bytes.data(), bytes.size());
  }
  case TSettingForm::Element:
  case TSettingForm::Custom:
    break;
  }
  // Reached for Element and Custom rows, which the caller skips through Readable.
  return {};
}

// Walks path below node, reuses the elements that exist, appends the missing ones and returns the
// last. For "Set3D/BackColor" the first round takes "Set3D" and moves start to 6; the second finds
// no further slash and returns "BackColor".
pugi::xml_node MakePath(pugi::xml_node node, const std::string& path)
{
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    pugi::xml_node child = node.child(name.c_str());
    node = child ? child : node.append_child(name.c_str());
    if (slash == std::string::npos)
      return node;
    start = slash + 1;
  }
}

// Lists the rows of the tables and sends one value at a time through a settings file in the folder
// of the test.
class SectionKeysTest : public TSettingsHome {
protected:
  // Collects the rows in the order of the sections. A section without a Describe function adds
  // nothing, so it is outside what these tests check.
  static std::vector<TSectionKey> AllKeys(TMvrParams& params)
  {
    std::vector<TSectionKey> keys;
    for (const TSettingsSection& section : SettingsSections()) {
      if (!section.Describe)
        continue;
      // A fresh list for each section, since its rows are moved out below and must not be seen
      // again under the next section's name.
      TSettingKeyInfos infos;
      section.Describe(params, infos);
      for (TSettingKeyInfo& info : infos)
        keys.push_back({section.Name, std::move(info)});
    }
    return keys;
  }

  // A file with Text at Path alone, read by a settings object and saved again.
  pugi::xml_node ReadAndSave(pugi::xml_document& saved, const std::string& path, const std::string& text,
                             const std::function<void(TMvrParams&)>& check = {})
  {
    // Writes the input with pugixml and not with TMvrParams, so that the file holds this one key
    // and the object has to fill in the rest.
    pugi::xml_document doc;
    MakePath(doc.append_child("Settings"), path).text().set(text.c_str());
    // save_file makes no folders, so the folder has to exist first.
    std::filesystem::create_directories(SettingsDir());
    EXPECT_TRUE(doc.save_file(SettingsFile().c_str()));
    {
      // This object saves when it is destroyed. The block ends its life before the file is loaded
      // again; without the block, saved would hold the input and not the output.
      TMvrParams params(SettingsFile(), true);
      params.Reload();
      // Runs between reading and saving, the one moment when the caller can look at the fields.
      if (check)
        check(params);
    }
    // The returned node points into saved, so the caller owns the document and must keep it as
    // long as it uses the node.
    EXPECT_TRUE(saved.load_file(SettingsFile().c_str()));
    return saved.document_element();
  }
};

// Adds the path of each element that has no child elements; text and comments do not count as
// children. Siblings of one name fall together in the set. A missing section comes in as a null
// node without children and adds its bare name, which is in no table, so the test below reports
// it.
void CollectLeaves(const pugi::xml_node& node, const std::string& path, std::set<std::string>& leaves)
{
  bool hasElements = false;
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() != pugi::node_element)
      continue;
    hasElements = true;
    CollectLeaves(child, path + "/" + child.name(), leaves);
  }
  if (!hasElements)
    leaves.insert(path);
}

} // namespace

// Compares both ways: each row must have its element in a saved file, and each leaf of the
// described sections must lead back to a row.
TEST_F(SectionKeysTest, TablesListEveryValueOfAFreshFile)
{
  TMvrParams params(SettingsFile(), false);
  params.Reload();
  // Saved by hand, because the object is still needed to list the tables after the file is loaded.
  ASSERT_TRUE(params.SaveToIni());
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(SettingsFile().c_str()));

  std::set<std::string> listed, leaves;
  for (const TSectionKey& key : AllKeys(params)) {
    EXPECT_TRUE(listed.insert(key.Path()).second) << "listed twice: " << key.Path();
    EXPECT_TRUE(doc.document_element().first_element_by_path(key.Path().c_str())) << key.Path();
  }
  for (const TSettingsSection& section : SettingsSections())
    if (section.Describe)
      CollectLeaves(doc.document_element().child(section.Name), section.Name, leaves);
  // Every value in the file stands in a table (the content of an element row is the
  // row's own business).
  for (const std::string& leaf : leaves) {
    std::string path = leaf;
    // Cuts the last name off until a listed path is found, so a leaf "A/B/C/D" is accepted when
    // "A/B" is a row. The search ends at the bare section name, which is never listed because Path
    // always adds a slash.
    while (!listed.count(path) && path.find('/') != std::string::npos)
      path.erase(path.rfind('/'));
    EXPECT_TRUE(listed.count(path)) << "not in a table: " << leaf;
  }
  // A floor, so that tables that come back nearly empty are noticed.
  EXPECT_GT(listed.size(), 400u);
}

TEST_F(SectionKeysTest, EveryKeyReadsBackAValueOtherThanItsDefault)
{
  std::vector<TSectionKey> keys;
  {
    // An object without a file, made just to list the rows.
    TMvrParams params("", false);
    keys = AllKeys(params);
  }
  int walked = 0;
  for (const TSectionKey& key : keys) {
    if (!Readable(key.Key))
      continue;
    SCOPED_TRACE(key.Path());
    const std::string value = OtherValue(key.Key);
    // If the two were equal, a key that is not read at all would still pass, as the save writes
    // the default.
    ASSERT_NE(WithoutCR(key.Key.Default), WithoutCR(value));
    pugi::xml_document saved;
    const pugi::xml_node root = ReadAndSave(saved, key.Path(), value);
    EXPECT_EQ(WithoutCR(value), root.first_element_by_path(key.Path().c_str()).child_value());
    ++walked;
  }
  // Counts the rows that were really tried, so that a wrong Readable cannot empty the test
  // unnoticed.
  EXPECT_GT(walked, 350);
}

TEST_F(SectionKeysTest, AbsentKeysGiveTheDefaultsOfTheTables)
{
  pugi::xml_document saved;
  // The file holds one element that belongs to no section, so each key is absent while the file
  // itself is well formed.
  const pugi::xml_node root = ReadAndSave(saved, "Other", "");
  TMvrParams params("", false);
  for (const TSectionKey& key : AllKeys(params)) {
    if (!HasValue(key.Key))
      continue;
    EXPECT_EQ(WithoutCR(key.Key.Default), root.first_element_by_path(key.Path().c_str()).child_value())
        << key.Path();
  }
}

// The round trip alone cannot see a key tied to the wrong field, since reading and writing would
// agree with each other. Here the field is looked at directly, and some cases also check that a
// neighbour kept its default.
TEST_F(SectionKeysTest, ValuesLandInTheirFields)
{
  struct TCase {
    const char* Path;
    const char* Text;
    std::function<bool(TMvrParams&)> Holds;
  };
  // Text must be written just as the save writes it, because it is compared with the saved file
  // too: BackColor comes back as "255", ActiveColor as "$00123456".
  const TCase cases[] = {
      {"Main/Language", "en", [](TMvrParams& p) { return p.Main().ActiveLanguage == "en"; }},
      {"Main/RecentWorkLibrary", "a\r\nb\r\n",
       [](TMvrParams& p) { return p.Main().ListLibraryWork == TStringList{"a", "b"} && p.Main().ListOpenBLF.empty(); }},
      {"Main/DrawingsInterface/PageIndexSpecif", "4",
       [](TMvrParams& p) { return p.Main().DrawingsInterface.PageIndexSpecif == 4; }},
      {"Furniture/Gabarits/LimitsColor", "255", [](TMvrParams& p) { return p.Mebel().Gabarits().Color == 255; }},
      {"Furniture/Offsets/Bottom", "7", [](TMvrParams& p) { return p.Mebel().Offsets().Bottom == 7; }},
      {"Paths/PathScript_descr", "Scripts", [](TMvrParams& p) { return p.Paths().Script3D.Descr == "Scripts"; }},
      {"Set3D/BackColor", "255", [](TMvrParams& p) { return p.GLPar().BackGrColor == 255; }},
      {"Set3D/ActiveColor", "$00123456", [](TMvrParams& p) { return p.GLPar().ActiveColor == 0x123456; }},
      {"Set3D/ArcQuality", "0.5", [](TMvrParams& p) { return p.GLPar().SmoothArc == 0.5f; }},
      {"Colors/CursorColor", "N", [](TMvrParams& p) { return !p.Colors().CursorBlack; }},
      {"Lines/LineColor9", "77", [](TMvrParams& p) { return p.Drafting().LineColors[9].Color == 77; }},
      {"Lines/LinesLayerColor3", "N",
       [](TMvrParams& p) { return !p.Drafting().LineColors[3].PoSloy && p.Drafting().LineColors[2].PoSloy; }},
      {"Text/TextAlignment", "2", [](TMvrParams& p) { return p.Text().Napravlen == 2; }},
      {"Drawings/Sizes/AccuracyOfTheAngularSize", "3",
       [](TMvrParams& p) { return p.Drafting().ParRaz.tosuraz == 3 && p.Drafting().ParRaz.toslraz == 1; }},
      {"Drawings/Sizes/FontName", "Mono", [](TMvrParams& p) { return p.Drafting().DimFontName == "Mono"; }},
      {"Drawings/Hatch/ShtrihAngle", "30", [](TMvrParams& p) { return p.Drafting().ParStrih.NaklStrihV == 30; }},
      {"Drawings/Hatch/LinStr", "AQIDBAUGBwgJCgsMDQ4PEA==",
       [](TMvrParams& p) { return p.Drafting().LineStyleBuffer[0] == 1 && p.Drafting().LineStyleBuffer[15] == 16; }},
      {"Drawings/Scope", "2.5", [](TMvrParams& p) { return p.Drafting().MstbTek == 2.5; }},
      {"Drawings/OrthoStep", "45", [](TMvrParams& p) { return p.Drawing().StepOrtogonal == 45; }},
      {"Drawings/ShowGrid", "Y", [](TMvrParams& p) { return p.Drawing().ShowGrig(); }},
      {"FurnPositions/Compare/PanelHolesDir", "Y",
       [](TMvrParams& p) { return p.FurnPositions().FCompareThroughHolesDir; }},
      {"FurnPositions/Compare/Accuracy", "1",
       [](TMvrParams& p) { return p.FurnPositions().FComparisonAccuracyType == 1; }},
      {"PrintModelParams/PositionsExceptions", "a*,\"b c\"",
       [](TMvrParams& p) {
         // The quotes hold "b c" together, so the text gives two items. The list of the same name
         // in the paste parameters must stay empty.
         return p.PrintModelParams().PositionsExceptions == TStringList{"a*", "b c"} &&
                p.ClipboardPasteParams().PositionsExceptions.empty();
       }},
      {"SaveToLinesParams/HideLinesColor", "$00010203",
       [](TMvrParams& p) { return p.SaveToLinesParams().HideLinesColor == 0x010203; }},
      {"ModelTree/ShowAsms", "false",
       [](TMvrParams& p) { return !p.ModelTree().ShowAsms() && p.ModelTree().ShowBodies(); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path);
    // Starts as false, so a check that was never called fails the case.
    bool holds = false;
    pugi::xml_document saved;
    const pugi::xml_node root = ReadAndSave(saved, c.Path, c.Text, [&](TMvrParams& p) { holds = c.Holds(p); });
    EXPECT_TRUE(holds);
    EXPECT_EQ(WithoutCR(c.Text), root.first_element_by_path(c.Path).child_value());
  }
}

// Loads two objects side by side from different files and keeps a third without a file, so that
// state shared between them would show in the values of another.
TEST_F(SectionKeysTest, EachSettingsObjectHasADraftingStateOfItsOwn)
{
  const std::string other = SettingsDir() + "Other.xml";
  WriteText(SettingsFile(), "<Settings><Drawings><Scope>2</Scope><Hatch><ShtrihType>3</ShtrihType></Hatch></Drawings>"
                            "<Lines><LineColor2>255</LineColor2></Lines></Settings>");
  WriteText(other, "<Settings><Drawings><Scope>4</Scope></Drawings></Settings>");
  TMvrParams first(SettingsFile(), false);
  first.Reload();
  TMvrParams second(other, false);
  second.Reload();
  TMvrParams none("", false);

  EXPECT_DOUBLE_EQ(2, first.Drafting().MstbTek);
  EXPECT_EQ(3, first.Drafting().ParStrih.TypStrihV);
  // The file gives LineColor2 alone, and both the current colour and entry 2 of the list hold it.
  EXPECT_EQ(255, first.Drafting().CurrentLineColor.Color);
  EXPECT_DOUBLE_EQ(4, second.Drafting().MstbTek);
  // ShtrihType is absent from the second file: the default 1 is expected, not the 3 that the first
  // object read.
  EXPECT_EQ(1, second.Drafting().ParStrih.TypStrihV);
  EXPECT_EQ(TDraftingState{}, none.Drafting());

  // An editor's copy is its own: changing it leaves the settings alone.
  TDraftingState copy = first.Drafting();
  EXPECT_EQ(first.Drafting(), copy);
  // Changes a plain number, an entry of the line colours and a string, as storage shared with the
  // original could hide in the last two.
  copy.MstbTek = 9;
  copy.LineColors[2].Color = 1;
  copy.DimFontName = "Mono";
  EXPECT_DOUBLE_EQ(2, first.Drafting().MstbTek);
  EXPECT_EQ(255, first.Drafting().LineColors[2].Color);
  EXPECT_EQ("", first.Drafting().DimFontName);
}
