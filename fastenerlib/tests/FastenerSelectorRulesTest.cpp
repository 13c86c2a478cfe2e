// The browser's rules without a window: the tabs a caller's filters leave, the type
// filter of each tab, the tree's natural order, the names of new groups, the pictures,
// and the columns of the group editor against the kinds' property tables.
#include "fastenerlib/FastenerSelectorRules.h"
#include "fastenerlib/ParamFastColumns.h"

#include "furniture/InstallationScheme.h"
#include "furniture/ParamFastGroup.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/ParamFastenerLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A filter is a set of bits, one for each kind, so kinds are removed with a complement and joined
// with |.
constexpr TParamFastFilter AllButNone = AllParamFastFilter & ~ParamFastFilterOf(pftNone);
constexpr TParamFastFilter OnlyJoint = ParamFastFilterOf(pftJoint);
constexpr TParamFastFilter Screws = ParamFastFilterOf(pftScrew);

// One call of SelectorTabs with its four inputs, followed by the two results expected from it.
struct TTabCase {
  const char* Name;
  TFastFilter Filter;
  TParamFastFilter ParamFilter;
  const char* ActiveFile;
  TViewGroupType Remembered;
  // In the order parametric, files, fragments, schemes.
  std::array<bool, 4> Visible;
  TViewGroupType Active;
};

// The joint bit of ParamFilter opens the schemes tab and other kinds open the parametric one;
// Filter opens files and fragments. The extension of ActiveFile decides the active tab before the
// remembered one does. A remembered tab that is hidden gives way to a visible one: from vgtParams
// to files when they are shown, from vgtSchemes to fragments. With no tab visible the answer is
// still vgtFiles.
const TTabCase TabCases[] = {
  // The drawer kernel's choice: parametric only.
  {"ParamFastenerOnly", 0, Screws, "", vgtFiles, {true, false, false, false}, vgtParams},
  {"OnlyJointShowsOnlySchemes", 0, OnlyJoint, "", vgtParams, {false, false, false, true}, vgtSchemes},
  {"CapitalFr3dOpensFragments", AllFastFilter, AllButNone, "C:\\x\\Part.FR3D", vgtParams, {true, true, true, true},
   vgtFragments},
  {"F3dOpensFreeForm", AllFastFilter, AllButNone, "/lib/a.f3d", vgtSchemes, {true, true, true, true}, vgtFiles},
  {"PathWithoutExtensionKeepsRememberedTab", AllFastFilter, AllButNone, "Петли\\Петля", vgtSchemes,
   {true, true, true, true}, vgtSchemes},
  {"EmptyPathKeepsRememberedTab", AllFastFilter, AllButNone, "", vgtFragments, {true, true, true, true}, vgtFragments},
  {"FilesOnly", AllFastFilter, 0, "", vgtParams, {false, true, true, false}, vgtFiles},
  {"JointFilesOnlyLeaveNothingButLastTab", FastFilterOf(fdmJoint), 0, "", vgtParams, {false, false, false, false},
   vgtFiles},
  {"SchemesWithFilesOpenOnFiles", AllFastFilter, OnlyJoint, "", vgtParams, {false, true, true, true}, vgtFiles},
  {"HiddenRememberedTabGivesTheLastVisible", AllFastFilter, Screws, "", vgtSchemes, {true, true, true, false},
   vgtFragments},
};

class SelectorTabsTable : public ::testing::TestWithParam<TTabCase> {};

} // namespace

TEST_P(SelectorTabsTable, VisibleTabsAndActiveTab)
{
  const TTabCase& c = GetParam();
  const TSelectorTabs tabs = SelectorTabs(c.Filter, c.ParamFilter, c.ActiveFile, c.Remembered);
  EXPECT_EQ(tabs.Visible, c.Visible);
  EXPECT_EQ(tabs.Active, c.Active);
}

// The name becomes part of the test's name, so each must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SelectorTabsTable, ::testing::ValuesIn(TabCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(SelectorRules, BoxAndParallelFacesBringEachOther)
{
  EXPECT_EQ(WidenFastFilter(FastFilterOf(fdmBox)), FastFilterOf(fdmBox) | FastFilterOf(fdmParallelFaces));
  EXPECT_EQ(WidenFastFilter(FastFilterOf(fdmParallelFaces)), FastFilterOf(fdmBox) | FastFilterOf(fdmParallelFaces));
  EXPECT_EQ(WidenFastFilter(FastFilterOf(fdmFace)), FastFilterOf(fdmFace));
  // SelectorTabs widens the filter itself and returns the widened one, so a caller need not do it
  // first.
  EXPECT_EQ(SelectorTabs(FastFilterOf(fdmBox), 0, "", vgtFiles).Filter,
            FastFilterOf(fdmBox) | FastFilterOf(fdmParallelFaces));
}

TEST(SelectorRules, SchemesTabListsJointGroupsOnlyAndTheOthersEverythingElse)
{
  // The schemes tab keeps just the joint bit and the other tabs take it out, so no group is listed
  // on both sides.
  EXPECT_EQ(EffectiveParamFilter(vgtSchemes, AllButNone), OnlyJoint);
  EXPECT_EQ(EffectiveParamFilter(vgtParams, AllButNone), AllButNone & ~OnlyJoint);
  EXPECT_EQ(EffectiveParamFilter(vgtFiles, Screws | OnlyJoint), Screws);
  // The section index is not the position in Visible: schemes stand last there but have index 0.
  EXPECT_EQ(SectionIndexOfTab(vgtSchemes), 0);
  EXPECT_EQ(SectionIndexOfTab(vgtFragments), 2);
}

TEST(SelectorRules, NaturalOrderComparesDigitRunsAsNumbersAndIgnoresCase)
{
  // Character by character "1" would come before "2" and put 10 first; as numbers 2 is less than
  // 10. Case is ignored for Cyrillic letters as well as Latin ones.
  EXPECT_LT(NaturalCompare("Петля 2", "петля 10"), 0);
  EXPECT_GT(NaturalCompare("a10", "A9"), 0);
  EXPECT_EQ(NaturalCompare("Шкант", "шкант"), 0);
  EXPECT_LT(NaturalCompare("Евровинт", "Шкант"), 0);
}

TEST(SelectorRules, TreeOrderPutsFoldersFirst)
{
  TCacheFastFile file;
  file.Name = "a";
  TCacheFastDir folder;
  folder.Name = "z";
  TCacheFastFile file10, file9;
  file10.Name = "b10";
  file9.Name = "B9";
  // By name alone the folder "z" would come last. The two files starting with b are ordered by 9
  // and 10, whatever the case of the letter.
  std::vector<TCacheFast*> nodes{&file10, &file, &folder, &file9};
  std::stable_sort(nodes.begin(), nodes.end(), CacheNodeLess);
  EXPECT_EQ(nodes, (std::vector<TCacheFast*>{&folder, &file, &file9, &file10}));
}

TEST(SelectorRules, NewGroupNameIsNumberedWhileTaken)
{
  TParamFastDB db;
  db.Clear();
  // Only proposes a name and adds no group, so the same answer would come back until a group takes
  // it.
  EXPECT_EQ(ProposeGroupName(db, pftMiniFix), "Стяжки");
  db.AddGroup(pftScrew, "Стяжки");
  EXPECT_EQ(ProposeGroupName(db, pftMiniFix), "Стяжки1");
  // The name is taken even though it is written in lower case and belongs to a group of another
  // kind, so the count moves on from 1 to 2.
  db.AddGroup(pftHole, "стяжки1");
  EXPECT_EQ(ProposeGroupName(db, pftMiniFix), "Стяжки2");
  EXPECT_EQ(ProposeGroupName(db, pftJoint), "Схемы");
  EXPECT_EQ(ProposeGroupName(db, pftNone), "Крепеж");
}

TEST(SelectorRules, GroupNameIsTakenByAnotherGroupInAnyCase)
{
  TParamFastDB db;
  db.Clear();
  TParamFastGroup* hinges = db.AddGroup(pftHinge, "Петли");
  db.AddGroup(pftPin, "Шканты");
  EXPECT_TRUE(GroupNameTaken(db, "шканты"));
  // The third argument is the group being renamed. It is left out of the search, so a group may
  // keep its own name or change its letter case, but can't take the name of another.
  EXPECT_TRUE(GroupNameTaken(db, "Шканты", hinges));
  EXPECT_FALSE(GroupNameTaken(db, "ПЕТЛИ", hinges));
  EXPECT_FALSE(GroupNameTaken(db, "Уголки"));
}

TEST(SelectorRules, CreateItemsCarryTheirKinds)
{
  const auto& items = NewGroupItems();
  EXPECT_EQ(items.front().Type, pftPin);
  EXPECT_EQ(std::string(items.back().Caption), "Группу схем");
  EXPECT_EQ(items.back().Type, pftJoint);
  for (const TNewGroupItem& item : items)
    EXPECT_NE(item.Type, pftNone);
}

TEST(SelectorRules, PicturesByDatumModeAndKind)
{
  // Indexed by the numeric value of the datum mode, so the order of that enum must not change
  // without this table.
  const int files[] = {0, 13, 4, 5, 12, 0, 0, 15};
  for (int m = 0; m < 8; ++m)
    EXPECT_EQ(FileImageIndex(static_cast<TFastenerDatumMode>(m)), files[m]) << m;
  // Needs an entry for each value up to pftBox, since the loop below reads them all; a kind
  // inserted before pftBox needs one here too.
  const int kinds[] = {0, 5, 8, 7, 10, 9, 9, 4, 6, 12, 14, 13, 10, 15, 0};
  for (int k = 0; k <= pftBox; ++k)
    EXPECT_EQ(ParamImageIndex(static_cast<TParamFastType>(k)), kinds[k]) << k;
}

TEST(SelectorRules, SelectionOfFileParametricAndFolderNodes)
{
  TCacheFastFile file;
  file.Path = "/f/a.f3d";
  file.Code = "A1";
  TSelectorSelection sel = SelectionOf(&file);
  EXPECT_EQ(sel.ActiveFile, "/f/a.f3d");
  EXPECT_EQ(sel.Code, "A1");
  EXPECT_EQ(sel.Param, nullptr);

  TScrewFastener screw;
  // The carriage return separates the name from the code, so "123" is what the selection reports
  // as Code.
  screw.SetName("Винт\r123");
  TCacheFastParam param;
  param.Path = "Евровинты\\Винт";
  // The selection passes on this very pointer, so the screw has to outlive the node and the
  // selection.
  param.Param = &screw;
  sel = SelectionOf(&param);
  EXPECT_EQ(sel.ActiveFile, "Евровинты\\Винт");
  EXPECT_EQ(sel.Code, "123");
  EXPECT_EQ(sel.Param, &screw);

  TCacheFastGroup group;
  group.Path = "Евровинты";
  // The folder has a path, yet ActiveFile stays empty: a folder is not a choice of a fastener.
  sel = SelectionOf(&group);
  EXPECT_EQ(sel.ActiveFile, "");
  EXPECT_EQ(sel.Param, nullptr);
}

// Every size column names a Double property of its kind (letter case aside).
TEST(GroupEditorColumns, EveryFieldIsAPropertyOfTheKind)
{
  const TParamFastenerFactory& factory = FurnitureFastenerFactory();
  int kinds = 0;
  for (int k = pftScrew; k <= pftBox; ++k) {
    // Null means that the kind has no columns to edit, as for pftJoint, and it is passed over.
    const TFastKindEditorInfo* info = FastKindEditorInfo(static_cast<TParamFastType>(k));
    if (!info)
      continue;
    ++kinds;
    std::unique_ptr<TParamFastener> fast = factory.CreateNew(static_cast<TParamFastType>(k));
    for (const TFastParamColumn& col : info->Columns)
      if (!col.Field.empty()) {
        EXPECT_NE(FindFloatProperty(*fast, col.Field), nullptr) << info->Picture << " " << col.Field;
        // Written and read back to show that the property can be set and keeps a fraction. The
        // value 4.5 is exact in binary, so the comparison does not hang on rounding.
        SetFloatProperty(*fast, col.Field, 4.5);
        EXPECT_DOUBLE_EQ(GetFloatProperty(*fast, col.Field), 4.5);
      }
  }
  // Without this count the test would also pass if the lookup returned null for every kind and
  // nothing were compared.
  EXPECT_EQ(kinds, 12);
  THoleFastener hole;
  // These columns come from a function of their own and not from the lookup by kind, so the loop
  // above does not reach them.
  for (const TFastParamColumn& col : LCornerHolesEditorInfo().Columns)
    EXPECT_NE(FindFloatProperty(hole, col.Field), nullptr) << col.Field;
  EXPECT_EQ(FastKindEditorInfo(pftJoint), nullptr);
}

TEST(GroupEditorColumns, HintsAndSignsByKind)
{
  const TFastKindEditorInfo& minifix = *FastKindEditorInfo(pftMiniFix);
  EXPECT_EQ(minifix.Columns.front().Caption, "X");
  // Caption and property may differ: the column headed X edits X2. Code that reads or writes
  // values must go by Field.
  EXPECT_EQ(minifix.Columns.front().Field, "X2");
  EXPECT_FALSE(minifix.Columns.front().Negative);
  EXPECT_TRUE(minifix.Columns.back().Negative); // A
  EXPECT_EQ(minifix.Columns[1].Hint, "При D = 0 соответствующие отверстия не формируются");
  EXPECT_EQ(minifix.Columns[5].Hint, "При H1 < 0 формируется сквозное отверстие");
  // Negative goes with the hint: a value below zero is how this column asks for a through hole, so
  // it must be accepted.
  EXPECT_TRUE(minifix.Columns[5].Negative);
  // By this rule a pin with H = 30 and H1 = 0 gets H1 = 10.
  EXPECT_EQ(FastKindEditorInfo(pftPin)->Columns[2].Hint, "Если H1 = 0, то берется H1 = H/3");
  EXPECT_TRUE(FastKindEditorInfo(pftHole)->NameColumnCanBeEmpty);
  EXPECT_FALSE(FastKindEditorInfo(pftScrew)->NameColumnCanBeEmpty);
  EXPECT_EQ(FastKindEditorInfo(pftHinge180)->Picture, "HINGE180");
  EXPECT_EQ(FastKindEditorInfo(pftHinge)->DefaultColWidth, 40);
  EXPECT_TRUE(LCornerHolesEditorInfo().HideNameColumn);
  EXPECT_TRUE(LCornerHolesEditorInfo().TopPanelHidden);
  TScrewFastener screw;
  // An unknown property name is an error and does not read as zero.
  EXPECT_THROW(GetFloatProperty(screw, "Q"), EFastenerEditorError);
}
