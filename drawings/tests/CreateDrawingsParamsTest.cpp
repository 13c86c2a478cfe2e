// The settings object of drawing generation: its sets, modes and file.
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/DrawingError.h"
#include "drawings/tests/DrawingSettingsFixture.h"

#include <pugixml.hpp>

#include <stdexcept>

namespace {

// Builds the text of one set. Extra lands inside the set element after Name, so a test can add
// plain keys or whole sub-elements there. Nothing is escaped: both arguments must already be valid
// XML text.
std::string SetNode(const std::string& Name, const std::string& Extra = {})
{
  return "<CreateDrawingsSet><Name>" + Name + "</Name>" + Extra + "</CreateDrawingsSet>";
}

// Turns everything SaveTo writes into one string, so two settings objects can be compared in a
// single check. A field that SaveTo leaves out does not show up in the comparison.
std::string SavedText(const TCreateDrawingsParams& Params)
{
  pugi::xml_document doc;
  Params.SaveTo(doc.append_child("Mavor_Create_Drawings"));
  std::ostringstream out;
  doc.save(out);
  return out.str();
}

} // namespace

TEST_F(DrawingSettingsTest, NoFileGivesOneStandardSet)
{
  TCreateDrawingsParams& params = CreateDrawingsParams(FilePath("absent.xml"));
  ASSERT_EQ(params.ParamsSetList.Count(), 1);
  // ASSERT rather than EXPECT, because the following lines dereference the pointer and would crash
  // the test run on null.
  ASSERT_NE(params.ActiveSet(), nullptr);
  EXPECT_EQ(params.ActiveSet()->Name, "Стандартная");
  EXPECT_TRUE(params.ShowParams);
  EXPECT_FALSE(params.ProjectDrawings);
  // The defaults of a read set, not the blank values of creation.
  EXPECT_TRUE(params.ActiveSet()->Drawing.AutoMstbDraw);
  EXPECT_EQ(params.ActiveSet()->Drawing.Advanced.ButtsLineType, 5);
  EXPECT_EQ(params.ActiveSet()->Drawing.Scopes.Items.size(), 29u);
}

// The path counts only for the call that creates the object. The two files disagree on
// ShowFormParams, so the value read tells which one was loaded: N from a.xml while the object
// lives, Y from b.xml once it has been freed and asked for again.
TEST_F(DrawingSettingsTest, AccessorKeepsItsObjectAndIgnoresLaterPaths)
{
  const std::string first = WriteFile("a.xml", Document("<ShowFormParams>N</ShowFormParams>"));
  const std::string second = WriteFile("b.xml", Document("<ShowFormParams>Y</ShowFormParams>"));
  TCreateDrawingsParams& params = CreateDrawingsParams(first);
  EXPECT_FALSE(params.ShowParams);
  EXPECT_EQ(&CreateDrawingsParams(second), &params);
  EXPECT_FALSE(CreateDrawingsParams(second).ShowParams);
  FreeCreateDrawingsParams();
  // Looks at the store directly. Asking through CreateDrawingsParams here would load a new object
  // and hide whether the old one was dropped.
  EXPECT_EQ(FStore.Current(), nullptr);
  EXPECT_TRUE(CreateDrawingsParams(second).ShowParams);
}

// The file contradicts itself on purpose: ActiveSetIndex 0 points at A while the ActiveSet element
// names B. Version 8 follows the name and gives B; version 9 follows the index and gives A. A file
// without a version is treated like 9, not like an old one.
TEST_F(DrawingSettingsTest, ActiveSetByNameOnlyInOldVersions)
{
  struct Case {
    const char* Version;
    const char* Expected;
  };
  for (const Case& c : {Case{"8", "B"}, Case{"9", "A"}, Case{"", "A"}}) {
    SCOPED_TRACE(c.Version);
    // An empty Version leaves the element out altogether instead of writing an empty one.
    const std::string version = *c.Version ? std::string("<Version>") + c.Version + "</Version>" : "";
    const std::string path = WriteFile("v.xml", Document(version + "<CreateDrawingsSets>" + SetNode("A", "<SetName>A</SetName>") +
                                                         SetNode("B", "<SetName>B</SetName>") +
                                                         "<ActiveSetIndex>0</ActiveSetIndex></CreateDrawingsSets>"
                                                         "<ActiveSet>B</ActiveSet>"));
    TCreateDrawingsParams params;
    params.LoadFromFile(path);
    ASSERT_EQ(params.ParamsSetList.Count(), 2);
    EXPECT_EQ(params.ActiveSet()->Name, c.Expected);
  }
}

// In this layout the name sits in SetName, and MainParams and AdvancedParams hang directly under
// the set, with no Drawing element around them. The values must still arrive in Drawing and
// Drawing.Advanced. AutoMstbDraw N and ButtsLineType 7 differ from the defaults (true and 5), so a
// reader that skipped these elements would fail here.
TEST_F(DrawingSettingsTest, VersionEightSetReadsTheOlderLayoutAgain)
{
  const std::string path = WriteFile(
      "old.xml", Document("<Version>8</Version><CreateDrawingsSets><CreateDrawingsSet>"
                          "<SetName>Цех</SetName>"
                          "<MainParams><AutoMstbDraw>N</AutoMstbDraw><MstbDrawing>0.5</MstbDrawing>"
                          "<FormatNameLibrary>%Z</FormatNameLibrary></MainParams>"
                          "<AdvancedParams><ButtsLineType>7</ButtsLineType><HoleAxisLength>3.5</HoleAxisLength>"
                          "</AdvancedParams></CreateDrawingsSet></CreateDrawingsSets>"
                          "<ActiveSet>Цех</ActiveSet>"));
  TCreateDrawingsParams params;
  params.LoadFromFile(path);
  const TCreateDrawingsParamsSet& set = *params.ActiveSet();
  EXPECT_EQ(set.Name, "Цех");
  EXPECT_FALSE(set.Drawing.AutoMstbDraw);
  EXPECT_DOUBLE_EQ(set.Drawing.MstbDrawing, 0.5);
  EXPECT_EQ(set.Drawing.FormatNameLibrary, "%Z");
  EXPECT_EQ(set.Drawing.Advanced.ButtsLineType, 7);
  EXPECT_DOUBLE_EQ(set.Drawing.Advanced.HoleAxisLength, 3.5);
  // The object remembers the version found in the file, even though a save writes 9.
  EXPECT_EQ(params.ReadVersion, 8);
}

// Set A has only AssemblyOnBlocks, so its 17 goes to the doors part. Set B has both elements, and
// there the doors element wins with 5 over 17.
TEST_F(DrawingSettingsTest, BlocksElementFeedsTheDoorsPartWhenDoorsAreMissing)
{
  const std::string path = WriteFile(
      "doors.xml", Document("<CreateDrawingsSets>" +
                            SetNode("A", "<AssemblyOnBlocks><ViewOffset>17</ViewOffset></AssemblyOnBlocks>") +
                            SetNode("B", "<AssemblyOnDoors><ViewOffset>5</ViewOffset></AssemblyOnDoors>"
                                         "<AssemblyOnBlocks><ViewOffset>17</ViewOffset></AssemblyOnBlocks>") +
                            "</CreateDrawingsSets>"));
  TCreateDrawingsParams params;
  params.LoadFromFile(path);
  EXPECT_DOUBLE_EQ(params.ParamsSetList.Items[0]->AssemblyOnDoors.ViewOffset, 17);
  // The element does not feed the field of the same name: the blocks part stays at 10 although the
  // file says 17.
  EXPECT_DOUBLE_EQ(params.ParamsSetList.Items[0]->AssemblyOnBlocks.ViewOffset, 10);
  EXPECT_DOUBLE_EQ(params.ParamsSetList.Items[1]->AssemblyOnDoors.ViewOffset, 5);
  // Written back under the current name.
  pugi::xml_document doc;
  params.ParamsSetList.Items[0]->SaveTo(doc.append_child("CreateDrawingsSet"));
  EXPECT_STREQ(doc.child("CreateDrawingsSet").child("AssemblyOnDoors").child_value("ViewOffset"), "17");
  // The plural spelling is only read. The current layout has AssemblyOnBlock, in the singular, so
  // a rename on either side would change which part old files fill.
  EXPECT_FALSE(doc.child("CreateDrawingsSet").child("AssemblyOnBlocks"));
}

TEST_F(DrawingSettingsTest, IndexOutsideTheListFallsBackToTheFirst)
{
  const std::string path = WriteFile("idx.xml", Document("<CreateDrawingsSets>" + SetNode("A") + SetNode("B") +
                                                         SetNode("C") + "<ActiveSetIndex>7</ActiveSetIndex>"
                                                                        "</CreateDrawingsSets>"));
  TCreateDrawingsParams params;
  params.LoadFromFile(path);
  // Loading keeps the 7 as it stands, although there are only three sets. The correction happens
  // in ActiveSet(), which returns the first set and also stores 0 as the index. It therefore
  // changes state, and the order of these three checks matters.
  EXPECT_EQ(params.ParamsSetList.ActiveSetIndex, 7);
  EXPECT_EQ(params.ActiveSet()->Name, "A");
  EXPECT_EQ(params.ParamsSetList.ActiveSetIndex, 0);
  params.ParamsSetList.Items.clear();
  // With no sets there is nothing to fall back to, so callers must expect null.
  EXPECT_EQ(params.ActiveSet(), nullptr);
}

// The index moves down by one but not below zero. Deleting C at 2 gives 1, which is B; deleting B
// at 1 gives 0, which is A; deleting A at 0 keeps 0, where B has moved up.
TEST_F(DrawingSettingsTest, DeletingTheActiveSetStepsBack)
{
  struct Case {
    int Index;
    int After;
    const char* Active;
  };
  for (const Case& c : {Case{0, 0, "B"}, Case{2, 1, "B"}, Case{1, 0, "A"}}) {
    SCOPED_TRACE(c.Index);
    // A newly made object has an empty list. The standard set comes from loading, so three
    // additions and one deletion leave exactly two.
    TCreateDrawingsParams params;
    for (const char* name : {"A", "B", "C"})
      params.ParamsSetList.Add().Name = name;
    params.ParamsSetList.ActiveSetIndex = c.Index;
    params.DeleteActiveParams();
    EXPECT_EQ(params.ParamsSetList.Count(), 2);
    EXPECT_EQ(params.ParamsSetList.ActiveSetIndex, c.After);
    EXPECT_EQ(params.ActiveSet()->Name, c.Active);
  }
}

TEST_F(DrawingSettingsTest, NamesAndSelectionByName)
{
  TCreateDrawingsParams params;
  for (const char* name : {"A", "B", "b", "B"})
    params.ParamsSetList.Add().Name = name;
  // The old entry shows that GetSetList replaces the contents of the list it is given instead of
  // appending to them.
  TStringList names{"old"};
  params.GetSetList(names);
  EXPECT_EQ(names, (TStringList{"A", "B", "b", "B"}));
  // Matching respects case: "b" finds index 2, not the "B" at 1. Of the two sets named "B", the
  // first wins, so index 3 cannot be reached by name. An unknown name leaves the selection where
  // it was.
  params.SetIndexByName("b");
  EXPECT_EQ(params.ParamsSetList.ActiveSetIndex, 2);
  params.SetIndexByName("B");
  EXPECT_EQ(params.ParamsSetList.ActiveSetIndex, 1);
  params.SetIndexByName("none");
  EXPECT_EQ(params.ParamsSetList.ActiveSetIndex, 1);
}

TEST_F(DrawingSettingsTest, CloneCopiesTheActiveSetAndMakesItActive)
{
  TCreateDrawingsParams params;
  params.LoadFromFile(FilePath("absent.xml"));
  params.ParamsSetList.Add().Name = "Второй";
  // The second set is made active before cloning, so a clone taken from the first set would show
  // up in the name and values below.
  params.ParamsSetList.ActiveSetIndex = 1;
  params.ActiveSet()->Drawing.MstbDrawing = 0.75;
  params.ActiveSet()->Drawing.Advanced.SizesHolesInfoCountSym = 6;
  params.CloneActiveParams();
  ASSERT_EQ(params.ParamsSetList.Count(), 3);
  EXPECT_EQ(params.ParamsSetList.ActiveSetIndex, 2);
  // The clone keeps the name of its source. Until it is renamed, SetIndexByName finds the source,
  // which stands earlier in the list.
  EXPECT_EQ(params.ActiveSet()->Name, "Второй");
  EXPECT_DOUBLE_EQ(params.ActiveSet()->Drawing.MstbDrawing, 0.75);
  EXPECT_EQ(params.ActiveSet()->Drawing.Advanced.SizesHolesInfoCountSym, 6);
  EXPECT_NE(params.ActiveSet(), params.ParamsSetList.Items[1].get());
}

TEST_F(DrawingSettingsTest, PreviewTakesTheUsersBandLineType)
{
  TCreateDrawingsParams params;
  params.LoadFromFile(FilePath("absent.xml"));
  // This has to come before SetMode. In the default mode ActiveSet() is the user's set, while
  // afterwards it would be one of the fixed sets.
  params.ActiveSet()->Drawing.Advanced.ButtsLineType = 4;
  params.SetMode(TDrawingMode::dmContourEditor);
  EXPECT_EQ(params.ActiveSet(), &params.ContourEditorSet());
  EXPECT_EQ(params.ActiveSet()->Drawing.Advanced.ButtsLineType, 3);
  // The preview set still has its own 3 here. It takes the user's 4 only with the switch to
  // dmPreview, and the contour editor's set keeps 3 throughout.
  EXPECT_EQ(params.PreviewSet().Drawing.Advanced.ButtsLineType, 3);
  params.SetMode(TDrawingMode::dmPreview);
  EXPECT_EQ(params.ActiveSet(), &params.PreviewSet());
  EXPECT_EQ(params.ActiveSet()->Drawing.Advanced.ButtsLineType, 4);
  EXPECT_EQ(params.ContourEditorSet().Drawing.Advanced.ButtsLineType, 3);
}

TEST_F(DrawingSettingsTest, ModeSelectsTheFixedSets)
{
  TCreateDrawingsParams params;
  params.LoadFromFile(FilePath("absent.xml"));
  struct Case {
    TDrawingMode Mode;
    TCreateDrawingsParamsSet* Set;
  };
  // The addresses are taken before any mode is switched. The check therefore also requires that
  // SetMode keeps the fixed sets in place and does not replace them with new objects.
  for (const Case& c : {Case{TDrawingMode::dmDefault, params.ParamsSetList.Items[0].get()},
                        Case{TDrawingMode::dmPreview, &params.PreviewSet()},
                        Case{TDrawingMode::dmContourEditor, &params.ContourEditorSet()},
                        Case{TDrawingMode::dmSpecifProject, &params.SpecifProjectSet()},
                        Case{TDrawingMode::dmCuttingBirka, &params.CuttingBirkaSet()}}) {
    params.SetMode(c.Mode);
    EXPECT_EQ(params.ActiveSet(), c.Set) << int(c.Mode);
  }
}

TEST_F(DrawingSettingsTest, ModeGuardRestoresTheDefaultOnEveryWayOut)
{
  TCreateDrawingsParams params;
  {
    TDrawingModeGuard guard(params, TDrawingMode::dmContourEditor);
    EXPECT_EQ(params.Mode(), TDrawingMode::dmContourEditor);
  }
  EXPECT_EQ(params.Mode(), TDrawingMode::dmDefault);
  try {
    TDrawingModeGuard guard(params, TDrawingMode::dmPreview);
    // Unwinding destroys the guard before the handler runs, so the mode is already back when the
    // check after the catch reads it.
    throw std::runtime_error("drawing failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(params.Mode(), TDrawingMode::dmDefault);
}

TEST_F(DrawingSettingsTest, SaveAndLoadKeepEveryValueButNeverTheRebuiltSets)
{
  TCreateDrawingsParams params;
  params.LoadFromFile(FilePath("absent.xml"));
  params.ShowParams = false;
  params.ProjectDrawings = true;
  params.FastenerTable.CellWidth = 12.5;
  TCreateDrawingsParamsSet& first = *params.ActiveSet();
  first.Name = "Первый";
  first.SaveToLibrary = true;
  first.TxtSaveMode = txtsmToAll;
  first.TitlePage.Make = true;
  first.TitlePage.FragmentFileName = "title.frw";
  first.Drawing.FormatNameDrawing = "%Z-%P";
  first.Drawing.SpaceSymbol = "";
  // One digit more than the file keeps: the value returns as 0.12345679. Comparing saved texts
  // still works, since both objects write the same rounded number.
  first.Drawing.MstbDrawing = 0.123456789;
  first.Drawing.Advanced.RotatePanel = rpTextureAxisY;
  first.Drawing.Advanced.FastFilter.Exceptions = {"Шуруп*"};
  first.Drawing.Advanced.FastFilter.UserChecked = {"Шуруп 4x16"};
  first.Drawing.ElemsPage.CutsNextList = true;
  first.Drawing.Scopes.Items = {{500, 0.5}, {1000, 0.2}};
  // Cloned after the first set is filled, so both sets start equal. The 9 given to the clone must
  // not reach the first set, which is checked for 5 after loading.
  params.CloneActiveParams();
  params.ActiveSet()->Name = "Второй";
  params.ActiveSet()->Drawing.Advanced.ButtsLineType = 9;
  params.SpecifProjectSet().Name = "Проект";
  // These three names occur nowhere else, so finding one in the saved text would prove that its
  // set was written.
  params.PreviewSet().Name = "PREVIEW-SET";
  params.ContourEditorSet().Name = "EDITOR-SET";
  params.CuttingBirkaSet().Name = "LABEL-SET";

  const std::string path = FilePath("CreateDrawings.xml");
  params.SaveToFile(path);
  const std::string text = ReadFile(path);
  for (const char* name : {"PREVIEW-SET", "EDITOR-SET", "LABEL-SET"})
    EXPECT_EQ(text.find(name), std::string::npos) << name;
  EXPECT_NE(text.find("Проект"), std::string::npos);
  // Two spaces have to be asked for when saving, as pugixml indents with a tab by default.
  EXPECT_NE(text.find("\n  <ShowFormParams>N</ShowFormParams>"), std::string::npos) << "indented";

  TCreateDrawingsParams back;
  back.LoadFromFile(path);
  EXPECT_EQ(SavedText(back), SavedText(params));
  // The text comparison cannot notice a key missing from both texts, so single fields are also
  // checked after loading.
  EXPECT_FALSE(back.ShowParams);
  EXPECT_EQ(back.ActiveSet()->Name, "Второй");
  EXPECT_EQ(back.ActiveSet()->Drawing.Advanced.ButtsLineType, 9);
  EXPECT_EQ(back.ParamsSetList.Items[0]->Drawing.Advanced.ButtsLineType, 5);
  EXPECT_EQ(back.SpecifProjectSet().Name, "Проект");
  // The preview set comes back under the standard name, because it is built anew on loading and
  // not read.
  EXPECT_EQ(back.PreviewSet().Name, "Стандартная");
  const TCreateDrawingsParamsSet& again = *back.ParamsSetList.Items[0];
  EXPECT_DOUBLE_EQ(again.Drawing.MstbDrawing, 0.12345679);
  EXPECT_EQ(again.Drawing.Advanced.RotatePanel, rpTextureAxisY);
  EXPECT_EQ(again.Drawing.Advanced.FastFilter.Exceptions, TStringList{"Шуруп*"});
  EXPECT_EQ(again.Drawing.SpaceSymbol, "");
  EXPECT_EQ(back.SpecifProjectSet().Drawing.SpaceSymbol, " ");
  EXPECT_EQ(again.TxtSaveMode, txtsmToAll);
}

TEST_F(DrawingSettingsTest, EveryKeyIsWrittenAlsoAtItsDefault)
{
  TCreateDrawingsParams params;
  params.LoadFromFile(FilePath("absent.xml"));
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Mavor_Create_Drawings");
  params.SaveTo(root);
  std::vector<std::string> top;
  for (pugi::xml_node child : root.children())
    top.push_back(child.name());
  // The vectors compare order as well as names, so moving a key in SaveTo fails here just like
  // dropping one.
  EXPECT_EQ(top, (std::vector<std::string>{"ShowFormParams", "ProjectDrawings", "Version", "CreateDrawingsSets",
                                           "FastSymbols", "CutSymbols", "SchemeAssembly", "FastenerTable",
                                           "SpecifProjectSet"}));
  EXPECT_STREQ(root.child_value("Version"), "9");
  std::vector<std::string> set;
  for (pugi::xml_node child : root.child("CreateDrawingsSets").child("CreateDrawingsSet").children())
    set.push_back(child.name());
  EXPECT_EQ(set, (std::vector<std::string>{"SaveToLibrary", "TxtSaveMode", "Name", "Shtamp", "TitlePage", "Drawing",
                                           "Assembly", "AssemblyOnDoors", "AssemblyOnBoxes", "AssemblyOnBlock",
                                           "Specification"}));
  const pugi::xml_node drawing = root.child("CreateDrawingsSets").child("CreateDrawingsSet").child("Drawing");
  for (const char* key : {"FormatNameLibrary", "SymmetrBaseValue", "MstbDrawing", "AdvancedParams", "Scopes",
                          "AlignViews", "ElemsPage"})
    EXPECT_TRUE(drawing.child(key)) << key;
  EXPECT_STREQ(drawing.child("AdvancedParams").child_value("ButtsLineType"), "5");
  EXPECT_STREQ(root.child("FastenerTable").child_value("CellHeight"), "30");
}

// The bad value, ButtsLineType 300, sits in the second set. ShowFormParams and set A are read
// before it, and they must remain in the object although the load throws.
TEST_F(DrawingSettingsTest, UnreadContentIsPublishedAndNeverWrittenOver)
{
  const std::string bad =
      Document("<ShowFormParams>N</ShowFormParams><CreateDrawingsSets>" + SetNode("A") +
               SetNode("B", "<Drawing><AdvancedParams><ButtsLineType>300</ButtsLineType></AdvancedParams></Drawing>") +
               "</CreateDrawingsSets>");
  const std::string path = WriteFile("CreateDrawings.xml", bad);
  EXPECT_THROW(CreateDrawingsParams(path), EDrawingError);
  // The accessor threw, so it returned no reference. The store already holds the partly read
  // object, and this is the way to reach it.
  TCreateDrawingsParams* published = FStore.Current();
  ASSERT_NE(published, nullptr);
  EXPECT_FALSE(published->ShowParams);
  EXPECT_EQ(published->ParamsSetList.Items[0]->Name, "A");
  // The maker's save would lose the rest of the file: refused, the file stays as it was.
  EXPECT_THROW(published->SaveToFile(path), EDrawingError);
  EXPECT_EQ(ReadFile(path), bad);
  // A set file elsewhere still saves.
  const std::string other = FilePath("mine.pdrw");
  // The refusal is tied to the path whose load failed, not to the object as a whole.
  EXPECT_NO_THROW(published->SaveToFile(other));
  EXPECT_NE(ReadFile(other).find("<Name>A</Name>"), std::string::npos);
  // Once read in full, the file may be written again.
  WriteFile("CreateDrawings.xml", Document(""));
  published->LoadFromFile(path);
  EXPECT_NO_THROW(published->SaveToFile(path));
}

// Text that cannot be parsed is handled differently from bad content: no exception, and full
// defaults. Even the readable N is not used, so ShowParams is true. Saving to the same path is
// allowed here, because the broken text is kept beside it with .damaged added to the name.
TEST_F(DrawingSettingsTest, UnparsableFileGivesDefaultsAndIsKeptAside)
{
  const std::string broken = "<Mavor_Create_Drawings><ShowFormParams>N</ShowForm";
  const std::string path = WriteFile("CreateDrawings.xml", broken);
  TCreateDrawingsParams params;
  EXPECT_NO_THROW(params.LoadFromFile(path));
  EXPECT_TRUE(params.ShowParams);
  EXPECT_EQ(params.ActiveSet()->Name, "Стандартная");
  params.SaveToFile(path);
  EXPECT_EQ(ReadFile(path + ".damaged"), broken);
  EXPECT_NE(ReadFile(path).find("Mavor_Create_Drawings"), std::string::npos);
}

TEST_F(DrawingSettingsTest, WriteFailureNamesTheFile)
{
  TCreateDrawingsParams params;
  const std::string path = FilePath("no-such-folder/CreateDrawings.xml");
  try {
    params.SaveToFile(path);
    // Without this, a save that silently succeeded would pass the test, since the only check is in
    // the handler.
    FAIL() << "no error";
  } catch (const EDrawingError& E) {
    EXPECT_NE(E.Message().find(path), std::string::npos);
  }
}

// DraftBlockIsAsm is static and its answer is set through the store, so freeing the settings
// object and loading again must not bring back the initial true.
TEST_F(DrawingSettingsTest, SemiFinishedAnswerOutlivesAReload)
{
  CreateDrawingsParams(FilePath("absent.xml"));
  EXPECT_TRUE(TCreateDrawingsParamsDrawing::DraftBlockIsAsm());
  FStore.SetDraftBlockIsAsm(false);
  FreeCreateDrawingsParams();
  CreateDrawingsParams(FilePath("absent.xml"));
  EXPECT_FALSE(TCreateDrawingsParamsDrawing::DraftBlockIsAsm());
}

TEST_F(DrawingSettingsTest, EveryContentErrorLeavesTheFileAlone)
{
  // Each entry breaks a different part of a set, and each must block the save by itself. The
  // parentheses hold two literals joined into one entry, so there are four faults, not five.
  const char* const faults[] = {
      "<Drawing><AdvancedParams><ContourLineType>999</ContourLineType></AdvancedParams></Drawing>",
      ("<Drawing><AdvancedParams><OutInfoFormatButts><FormatVersion>2</FormatVersion><Item><UID>bctNoSuch</UID>"
       "</Item></OutInfoFormatButts></AdvancedParams></Drawing>"),
      "<Assembly><SelectedViews></SelectedViews></Assembly>",
      "<Specification><FileFormats>!!</FileFormats></Specification>",
  };
  for (const char* fault : faults) {
    SCOPED_TRACE(fault);
    const std::string text = Document("<CreateDrawingsSets>" + SetNode("A", fault) + "</CreateDrawingsSets>");
    const std::string path = WriteFile("CreateDrawings.xml", text);
    // A new object for each fault, so a refusal left over from the previous pass cannot make this
    // one succeed.
    TCreateDrawingsParams params;
    EXPECT_THROW(params.LoadFromFile(path), EDrawingError);
    EXPECT_THROW(params.SaveToFile(path), EDrawingError);
    EXPECT_EQ(ReadFile(path), text);
  }
}
