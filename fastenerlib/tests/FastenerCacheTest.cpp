/*
 * Runs the fastener cache over temporary folders that the tests fill with small model files, old
 * scheme files and fastener libraries. Load points the cache at two folders, and its three
 * sections then show what is there: Standart mirrors the parametric database, FreeForm the first
 * folder and Fragment the second. A folder is read when its section's list is first asked for,
 * while old schemes move into the database during Load itself. Later changes on disk reach the
 * tree through ContentChanged followed by Prepare, and groups added to the database in memory
 * through FillParamSection.
 */
#include "fastenerlib/FastenerCache.h"
#include "fastenerlib/tests/TestFolder.h"

#include "furniture/InstallationScheme.h"
#include "furniture/ModelFile.h"
#include "furniture/ParamFastGroup.h"
#include "furniture/ParamFastener.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/ParamFastenerLibrary.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "persistence/XBSDoc.h"
#include "platform/Unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A binary model file whose header carries the article and the datum mode.
void WriteBinaryModel(const std::string& FileName, const std::string& Name, int DatumMode, bool Furniture)
{
  // No model is written behind the header, so whatever the cache shows for such a file comes from
  // the header alone. A carriage return in Name splits it: "Screw 4x16\rSC-416" is listed with the
  // code "SC-416".
  TXBS3DFile file(nullptr);
  file.WriteHeader();
  TXBSNode* article = file.ArticleNode();
  article->WriteString("Name", Name);
  article->WriteInteger("DatumMode", DatumMode);
  article->WriteBool("Furniture", Furniture);
  file.SaveToFile(FileName);
}

// DatumMode is the whole element with its tags, or nothing to leave it out. Rest comes after the
// article, so damage placed there lies behind the datum mode in reading order.
std::string XmlModel(const std::string& Name, const std::string& DatumMode, const std::string& Rest = "<Model/>")
{
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document><Article><Name>" + Name + "</Name>" + DatumMode +
         "</Article>" + Rest + "</Document>";
}

// Every test gets two fresh folders, so files of one test cannot show up in another. Registration
// runs again before each test and therefore has to bear being repeated in one process.
class FastenerCacheTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterFurnitureClasses(); }
  TTestFolder Fast;
  TTestFolder Frag;
};

std::vector<std::string> Names(TCacheFastDir& Dir)
{
  std::vector<std::string> names;
  for (int i = 0; i < Dir.List().Count(); ++i)
    names.push_back(Dir.List()[i]->Name);
  return names;
}

} // namespace

TEST_F(FastenerCacheTest, NewCacheHoldsThreeEmptySections)
{
  TFastenerCache cache;
  // The sections exist before any Load, in a fixed order that the tree relies on: parametric, free
  // form, fragment.
  ASSERT_EQ(cache.List().Count(), 3);
  EXPECT_EQ(cache.List()[0], cache.Standart());
  EXPECT_EQ(cache.List()[1], cache.FreeForm());
  EXPECT_EQ(cache.List()[2], cache.Fragment());
  EXPECT_EQ(static_cast<TCacheFastSection*>(cache.Standart())->Mode(), fsmParamteric);
  EXPECT_EQ(static_cast<TCacheFastSection*>(cache.Fragment())->Mode(), fsmFragment);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(static_cast<TCacheFastDir*>(cache.List()[i])->List().Count(), 0);
}

TEST_F(FastenerCacheTest, FolderListsSubfoldersFirstThenModelFilesWithTheirHeaders)
{
  // Of the five entries made here three are listed. The Furniture flag alone does not decide it:
  // c.b3d carries false and is left out, but sub/d.f3d carries false too and is shown.
  WriteBinaryModel(Fast / "a.f3d", "Screw 4x16\rSC-416", 2, true);
  TTestFolder::Write(Fast / "b.fr3d", XmlModel("Hinge&#13;H-7", "<DatumMode>3</DatumMode>"));
  WriteBinaryModel(Fast / "c.b3d", "Cabinet\rK-1", 1, false);
  fs::create_directory(Fast / "sub");
  WriteBinaryModel(Fast / "sub/d.f3d", "Deep\rD-1", 1, false);
  TTestFolder::Write(Fast / "broken.f3d", "JQ85 not a model at all");

  TFastenerCache cache;
  cache.Load(Fast.Path(), Frag.Path());
  TCacheFastDir* free = cache.FreeForm();
  ASSERT_EQ(free->List().Count(), 3) << "c.b3d and the damaged file are left out";
  auto* sub = dynamic_cast<TCacheFastDir*>(free->List()[0]);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->Name, "sub");
  EXPECT_TRUE(sub->Path.empty());
  EXPECT_EQ(Names(*sub), std::vector<std::string>{"d"});

  // Only the subfolder's place at index 0 is fixed. The two files are looked up by name, so their
  // order between themselves is left open.
  std::map<std::string, TCacheFastFile*> files;
  for (int i = 1; i < 3; ++i) {
    auto* f = dynamic_cast<TCacheFastFile*>(free->List()[i]);
    ASSERT_NE(f, nullptr);
    files[f->Name] = f;
  }
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files["a"]->Path, Fast / "a.f3d");
  EXPECT_EQ(files["a"]->Code, "SC-416");
  // The stored number becomes the enum value: 2 in the binary header reads as fdmFaceFace, and 3
  // in the XML text as fdmFaceButt.
  EXPECT_EQ(files["a"]->FastSetupType, fdmFaceFace);
  EXPECT_FALSE(files["a"]->ExistItems);
  EXPECT_EQ(files["b"]->Code, "H-7");
  EXPECT_EQ(files["b"]->FastSetupType, fdmFaceButt);
  EXPECT_FALSE(files["b"]->ExistItems);
  EXPECT_EQ(Names(*cache.Fragment()), std::vector<std::string>{});
}

TEST_F(FastenerCacheTest, XmlModelFilesAreReadOnlyUpToTheirDatumMode)
{
  struct TCase {
    const char* File;
    std::string Text;
    bool Listed;
    TFastenerDatumMode Mode;
  };
  // The same unclosed element appears in stop.f3d and bad.f3d. With a datum mode in front of it
  // the file is listed; without one the reader goes on looking, meets the damage and the file is
  // dropped. A missing or non-numeric mode in a well-formed file gives fdmNone and keeps the file.
  const TCase cases[] = {
      // Damaged after the datum mode: parsing never got there.
      {"stop.f3d", XmlModel("A&#13;1", "<DatumMode>5</DatumMode>", "<Model><Unclosed></Model>"), true, fdmParallelFaces},
      {"none.f3d", XmlModel("B&#13;2", ""), true, fdmNone},
      {"text.f3d", XmlModel("C&#13;3", "<DatumMode>many</DatumMode>"), true, fdmNone},
      {"bad.f3d", XmlModel("D&#13;4", "", "<Model><Unclosed></Model>"), false, fdmNone},
  };
  for (const TCase& c : cases) {
    TTestFolder::Write(Frag / c.File, c.Text);
    // A new directory node per case keeps the count at 0 or 1, so it speaks for this one file.
    TCacheFastDir dir;
    dir.LoadFolder({});
    dir.AddFile(Frag / c.File);
    ASSERT_EQ(dir.List().Count(), c.Listed ? 1 : 0) << c.File;
    if (c.Listed) {
      EXPECT_EQ(static_cast<TCacheFastFile*>(dir.List()[0])->FastSetupType, c.Mode) << c.File;
    }
  }
}

TEST_F(FastenerCacheTest, FileTheSystemRefusesReachesTheCallerAndKeepsEarlierNodes)
{
  WriteBinaryModel(Fast / "a.f3d", "A\r1", 1, false);
  // The file's mode refuses it to an ordinary user only, who owns what it works on.
  for (const std::string& Path : {Fast.Path(), Frag.Path(), Fast / "a.f3d"})
    ASSERT_TRUE(GiveToUnprivileged(Path)) << Path;
  // The outcome travels back as the lambda's int result, and the parent makes the check on it.
  enum { Kept, NotRefused, SubfolderLost };
  const int Child = RunUnprivileged([&] {
    TFastenerCache cache;
    cache.Load(Fast.Path(), Frag.Path());
    // The subfolder is created and the file locked after Load, yet both affect the list: the
    // folder is read by the first List call, not by Load.
    fs::create_directory(Fast / "sub");
    ::chmod((Fast / "a.f3d").c_str(), 0);
    try {
      cache.FreeForm()->List();
      return int(NotRefused);
    } catch (const EFOpenError&) {
    }
    // The list is not made again: the subfolder read before the refusal stays.
    return Names(*cache.FreeForm()) == std::vector<std::string>{"sub"} ? int(Kept) : int(SubfolderLost);
  });
  EXPECT_EQ(Child, Kept);
  ::chmod((Fast / "a.f3d").c_str(), 0644);
}

TEST_F(FastenerCacheTest, VisibilityFollowsTheFilters)
{
  WriteBinaryModel(Fast / "face.f3d", "F\r1", fdmFace, false);
  WriteBinaryModel(Fast / "box.f3d", "B\r2", fdmBox, false);
  fs::create_directory(Fast / "empty");
  TFastenerCache cache;
  cache.Load(Fast.Path(), Frag.Path());

  struct TCase {
    TFastFilter Filter;
    TParamFastFilter ParamFilter;
    int Sections, FreeItems;
  };
  // With no filter set no section is visible, although FreeForm still counts its subfolder, hence
  // 0 and 1. A datum mode filter shows the two model sections, a kind filter shows Standart, and
  // fdmFace adds face.f3d to the subfolder, which makes 2 items.
  const TCase cases[] = {
      {0, 0, 0, 1},
      {FastFilterOf(fdmFace), 0, 2, 2},
      {0, ParamFastFilterOf(pftScrew), 1, 1},
      {AllFastFilter, AllParamFastFilter, 3, 3},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(cache.GetVisibleCount(c.Filter, c.ParamFilter), c.Sections);
    // The subfolder is always shown, even when no file in it passes.
    EXPECT_EQ(cache.FreeForm()->GetVisibleCount(c.Filter, c.ParamFilter), c.FreeItems);
    // Valid indexes run from 0 to the count less one, so asking at the count itself must give
    // null.
    EXPECT_EQ(cache.FreeForm()->GetVisibleItem(c.FreeItems, c.Filter, c.ParamFilter), nullptr);
  }
  // Indexes count visible nodes only. The subfolder takes 0 and face.f3d is filtered out, so
  // box.f3d moves up to 1.
  TCacheFast* second = cache.FreeForm()->GetVisibleItem(1, FastFilterOf(fdmBox), 0);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Name, "box");
  EXPECT_EQ(cache.GetVisibleItem(0, FastFilterOf(fdmBox), 0), cache.FreeForm());

  // Groups and fasteners by their kind.
  int screwGroups = 0;
  // The expected number is taken from the database, so the test holds however many screw groups
  // the default library has. The check above zero keeps the comparison from passing on nothing.
  for (int i = 0; i < cache.ParamDB().Count(); ++i)
    screwGroups += cache.ParamDB()[i]->FastType() == pftScrew ? 1 : 0;
  ASSERT_GT(screwGroups, 0);
  EXPECT_EQ(cache.Standart()->GetVisibleCount(0, ParamFastFilterOf(pftScrew)), screwGroups);
  auto* group = dynamic_cast<TCacheFastGroup*>(cache.Standart()->GetVisibleItem(0, 0, ParamFastFilterOf(pftScrew)));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Group->FastType(), pftScrew);
}

TEST_F(FastenerCacheTest, ParamSectionNamesAndFindFastener)
{
  TFastenerCache cache;
  cache.Load(Fast.Path(), Frag.Path());
  TParamFastDB& db = cache.ParamDB();
  // Groups added straight to the database are not in the tree until FillParamSection is called, so
  // all of them are made before it.
  TParamFastGroup* holes = db.AddGroup(pftBlindHole, "Holes");
  auto* blind = static_cast<THoleFastener*>(holes->AddNew());
  blind->d = 5;
  blind->h = 12.5;
  TParamFastGroup* through = db.AddGroup(pftHole, "Through");
  static_cast<THoleFastener*>(through->AddNew())->d = 8;
  TParamFastener* named = holes->AddNew();
  named->SetName("Shelf");
  cache.FillParamSection();

  TCacheFastDir* groupNode = nullptr;
  for (int i = 0; i < cache.Standart()->List().Count(); ++i)
    if (cache.Standart()->List()[i]->Name == "Holes")
      groupNode = static_cast<TCacheFastDir*>(cache.Standart()->List()[i]);
  ASSERT_NE(groupNode, nullptr);
  EXPECT_EQ(groupNode->Path, "Holes");
  // A fastener without a name is shown by its sizes, here d 5 and h 12.5 as "5x12.5". The through
  // hole below shows its diameter alone.
  EXPECT_EQ(Names(*groupNode), (std::vector<std::string>{"5x12.5", "Shelf"}));
  EXPECT_EQ(groupNode->List()[1]->Path, "Holes\\Shelf");
  EXPECT_EQ(GetParamFastName(through->Items(0)), "8");

  // The group part of the path is matched without regard to case, the fastener's name with regard
  // to it. The backslash between them is required.
  EXPECT_EQ(cache.FindFastener("holes\\Shelf"), named);
  EXPECT_EQ(cache.FindFastener("Holes\\shelf"), nullptr);
  EXPECT_EQ(cache.FindFastener("HolesShelf"), nullptr);
  EXPECT_EQ(cache.FindFastener("Nowhere\\Shelf"), nullptr);
}

TEST_F(FastenerCacheTest, StaleCacheReloadsOnPrepareOnly)
{
  TFastenerCache cache;
  cache.Load(Fast.Path(), Frag.Path());
  // This first call reads the empty folder. The result is kept, which is why the file written next
  // stays unseen until the cache is marked stale.
  EXPECT_EQ(cache.FreeForm()->List().Count(), 0);
  WriteBinaryModel(Fast / "new.f3d", "N\r1", 1, false);
  cache.Prepare();
  EXPECT_EQ(cache.FreeForm()->List().Count(), 0) << "not stale: nothing is re-read";
  cache.ContentChanged();
  EXPECT_TRUE(cache.NeedUpdate());
  cache.Prepare();
  EXPECT_FALSE(cache.NeedUpdate());
  EXPECT_EQ(Names(*cache.FreeForm()), std::vector<std::string>{"new"});
}

TEST_F(FastenerCacheTest, SharedCacheRetargetsWhenTheFolderChanges)
{
  TSharedFastenerCache shared;
  TFastenerCache& empty = shared.Get("", "");
  EXPECT_EQ(empty.Notify(), nullptr);
  EXPECT_EQ(empty.NotifyFrag(), nullptr);
  EXPECT_EQ(empty.FreeForm()->List().Count(), 0);

  WriteBinaryModel(Fast / "a.f3d", "A\r1", 1, false);
  TFastenerCache& cache = shared.Get(Fast.Path(), Frag.Path());
  // Get returns one and the same object and turns it to the new folders, so a reference from an
  // earlier call stays valid but shows other content afterwards.
  EXPECT_EQ(&cache, &empty);
  ASSERT_NE(cache.Notify(), nullptr);
  ASSERT_NE(cache.NotifyFrag(), nullptr);
  EXPECT_EQ(cache.Notify()->Directory(), Fast.Path());
  EXPECT_EQ(cache.NotifyFrag()->Directory(), Frag.Path());
  EXPECT_FALSE(cache.NeedUpdate());
  EXPECT_EQ(Names(*cache.FreeForm()), std::vector<std::string>{"a"});
  TDirThread* watcher = cache.Notify();
  shared.Get(Fast.Path(), Frag.Path());
  EXPECT_EQ(cache.Notify(), watcher) << "the same folder keeps its watchers";
}

namespace {

// Writes the old scheme format, used here for both Schemes.config and Schemes.xbs. A scheme's name
// is the value of its own node, while its group is a child value.
void WriteOldSchemes(const std::string& FileName, const std::vector<std::pair<std::string, std::string>>& Schemes)
{
  TXBSDoc doc;
  TXBSNode* list = doc.NodeNew("FurnitureWizard")->NodeNew("Schemes");
  for (const auto& [name, group] : Schemes) {
    TXBSNode* s = list->NodeNew("Scheme");
    s->SetAsString(name);
    s->WriteString("Group", group);
    s->WriteFloat("PrimStep", 32);
    s->NodeNew("Table")->NodeNew("")->WriteInteger("FurnCount", 2);
    TXBSNode* furn = s->NodeNew("Furniture");
    furn->WriteString("Name", "Minifix");
    furn->WriteString("File", "minifix.frw");
  }
  doc.SaveToFile(FileName);
}

// A null group gives an empty list, so a group that was not found shows up as a failed comparison
// instead of a crash.
std::vector<std::string> FastenerNames(TParamFastGroup* Group)
{
  std::vector<std::string> names;
  for (int i = 0; Group && i < Group->Count(); ++i)
    names.push_back(Group->Items(i)->Name());
  return names;
}

} // namespace

TEST_F(FastenerCacheTest, OldSchemesMigrateOnceIntoJointGroups)
{
  // When both files are present, Schemes.config is the one read. Schemes.xbs is still renamed to
  // its backup, so it cannot be picked up by a later load.
  WriteOldSchemes(Fast / "Schemes.config", {{"Plain", ""}, {"Grouped", "Cabinets"}});
  WriteOldSchemes(Fast / "Schemes.xbs", {{"Ignored", ""}});
  TFastenerCache cache;
  cache.Load(Fast.Path(), Frag.Path());

  EXPECT_FALSE(fs::exists(Fast / "Schemes.config"));
  EXPECT_FALSE(fs::exists(Fast / "Schemes.xbs"));
  EXPECT_TRUE(fs::exists(Fast / "Schemes.config.backup"));
  EXPECT_TRUE(fs::exists(Fast / "Schemes.xbs.backup"));
  EXPECT_TRUE(fs::exists(Fast / "Fasteners.config")) << "the library was flushed";

  TParamFastDB& db = cache.ParamDB();
  // A scheme without a group goes into a joint group with this default name, and one with a group
  // into a joint group of that name.
  EXPECT_EQ(FastenerNames(db.FindGroup("Схемы стыков", pftJoint)), std::vector<std::string>{"Plain"});
  EXPECT_EQ(FastenerNames(db.FindGroup("Cabinets", pftJoint)), std::vector<std::string>{"Grouped"});

  // A second load finds nothing to migrate and reads the flushed library.
  TFastenerCache again;
  again.Load(Fast.Path(), Frag.Path());
  EXPECT_EQ(FastenerNames(again.ParamDB().FindGroup("Схемы стыков", pftJoint)), std::vector<std::string>{"Plain"});
  EXPECT_EQ(FastenerNames(again.ParamDB().FindGroup("Cabinets", pftJoint)), std::vector<std::string>{"Grouped"});
}

TEST_F(FastenerCacheTest, XbsSchemesAreReadWithoutConfigAndAnExistingBackupIsReplaced)
{
  WriteOldSchemes(Fast / "Schemes.xbs", {{"Only", ""}});
  // A backup is already in the way. The migration has to replace it, or the old scheme file would
  // remain and be read again.
  TTestFolder::Write(Fast / "Schemes.xbs.backup", "old backup");
  TFastenerCache cache;
  cache.Load(Fast.Path(), Frag.Path());
  EXPECT_EQ(FastenerNames(cache.ParamDB().FindGroup("Схемы стыков", pftJoint)), std::vector<std::string>{"Only"});
  EXPECT_NE(TTestFolder::Read(Fast / "Schemes.xbs.backup"), "old backup");
  EXPECT_FALSE(fs::exists(Fast / "Schemes.xbs"));
}

TEST_F(FastenerCacheTest, UnreadableLibraryGivesDefaultsAndIsNeverWrittenOver)
{
  const std::string garbage = "not a fastener library";
  TTestFolder::Write(Fast / "Fasteners.config", garbage);
  // The migration still works in memory when the library cannot be read: the scheme lands among
  // the default groups, while the file on disk keeps its bytes.
  WriteOldSchemes(Fast / "Schemes.config", {{"Plain", ""}});
  TFastenerCache cache;
  cache.Load(Fast.Path(), Frag.Path());
  EXPECT_TRUE(cache.ParamDB().FileUnreadable());
  EXPECT_GE(cache.ParamDB().Count(), 13) << "the default groups";
  EXPECT_EQ(FastenerNames(cache.ParamDB().FindGroup("Схемы стыков", pftJoint)), std::vector<std::string>{"Plain"});
  EXPECT_EQ(TTestFolder::Read(Fast / "Fasteners.config"), garbage);
  // An explicit Flush and a full reload are the two further occasions on which the unreadable file
  // could be overwritten.
  cache.ParamDB().Flush();
  cache.ContentChanged();
  cache.Prepare();
  EXPECT_EQ(TTestFolder::Read(Fast / "Fasteners.config"), garbage);
}
