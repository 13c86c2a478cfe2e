// Names of the entries a legacy library import makes when many of them share a name,
// and what the import leaves when it fails half-way.
#include "persistence/LibImportNames.h"
#include "persistence/Library.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BlfSamples.h"
#include "TestFiles.h"

namespace {

std::vector<std::string> Names(const std::vector<TLibEntry>& List)
{
  std::vector<std::string> names;
  for (const auto& e : List)
    names.push_back(e.Name);
  return names;
}

// Door, Копия Door, Копия (2) Door ... for Count entries.
std::vector<std::string> CopyNames(const std::string& Plain, size_t Count, const std::string& Ext = "")
{
  std::vector<std::string> names;
  // Index 0 keeps the plain name, index 1 gets the prefix without a number, and numbers start at
  // 2. So Count 2000 ends with "Копия (1999) Door", and Ext follows the name in all three forms.
  for (size_t i = 0; i < Count; ++i)
    names.push_back(i == 0   ? Plain + Ext
                    : i == 1 ? "Копия " + Plain + Ext
                             : "Копия (" + std::to_string(i) + ") " + Plain + Ext);
  return names;
}

TEST(BlfEntryNamesTest, SameNamedEntriesTakeCopyNamesWithAFewLookupsEach)
{
  TBlfEntryNames names;
  std::vector<std::string> got;
  for (int i = 0; i < 2000; ++i) {
    // Name proposes a name and Record marks it as taken. Both calls are needed in this order, or
    // the next round would be offered "Door" again.
    got.push_back(names.Name(1, "Door"));
    names.Record(1, got.back());
  }
  EXPECT_EQ(got, CopyNames("Door", 2000));
  // Trying every earlier copy name again would take about two million look-ups.
  EXPECT_LE(names.Lookups(), 3u * 2000u);
}

TEST(BlfEntryNamesTest, CopyNamesSkipNamesEntriesAlreadyHave)
{
  struct TStep {
    uint16_t Level;
    std::string Plain, Path, Expected; // Path: where the entry is recorded, "" for its bare name
  };
  // The rows run in order against one TBlfEntryNames, so an expected name depends on the rows
  // above it. "Door" in the fourth row gets number 3 because the first three rows hold the plain
  // name and both earlier copies; its next turn at level 1 gives 4. A row put in the middle can
  // change the results below it.
  const std::vector<TStep> steps = {
      {1, "Door", "", "Door"},
      {1, "Копия Door", "", "Копия Door"},
      {1, "Копия (2) Door", "", "Копия (2) Door"},
      // The first two copy names are taken by entries named so.
      {1, "Door", "", "Копия (3) Door"},
      {1, "Копия (2) Door", "", "Копия Копия (2) Door"},
      // Another level has names of its own.
      {2, "Door", "", "Door"},
      // An entry inside a folder is recorded under its path: its name stays free.
      {1, "Shelf", "F\\Shelf", "Shelf"},
      {1, "Shelf", "", "Shelf"},
      {1, "Shelf", "", "Копия Shelf"},
      {1, "Door", "", "Копия (4) Door"},
      // The name is compared as it is: other case, other name.
      {1, "door", "", "door"},
  };
  TBlfEntryNames names;
  for (const TStep& s : steps) {
    std::string name = names.Name(s.Level, s.Plain);
    EXPECT_EQ(name, s.Expected) << s.Plain;
    // What gets recorded is the name returned, not the expected one, so one wrong answer can make
    // later rows fail too. Look at the first failure.
    names.Record(s.Level, s.Path.empty() ? name : s.Path);
  }
}

TEST(LibEntryIndexTest, FreeFileNameNumbersBeforeTheExtension)
{
  TLibStructure structure(nullptr);
  pugi::xml_node root = structure.Root();
  // These names set up the second query below: "Door.ldw" takes the plain name and "door1.LDW"
  // takes number 1 in spite of its case, so "DOOR.ldw" has to move on to 2.
  for (const char* file : {"Door.ldw", "door1.LDW", "Shelf.ldw"}) {
    pugi::xml_node f = root.append_child("File");
    TLibStructure::SetEntryName(f, file);
    f.append_child("Storage").text().set("File1.ldw");
  }
  TLibStructure::SetEntryName(root.append_child("Directory"), "Door2.ldw");

  TLibEntryIndex index;
  EXPECT_EQ(index.FreeFileName(root, "New.ldw"), "New.ldw");
  // Files are compared without regard to case; a folder of the name does not count.
  EXPECT_EQ(index.FreeFileName(root, "DOOR.ldw"), "DOOR2.ldw");
  // Find does see folders. It returns the Directory node "Door2.ldw", the last child at this
  // point, although FreeFileName has just given out the same name for a file.
  EXPECT_EQ(index.Find(root, "DOOR2.LDW"), root.last_child());

  std::vector<std::string> got, expected;
  for (int i = 1; i <= 2000; ++i) {
    got.push_back(index.FreeFileName(root, "Shelf.ldw"));
    expected.push_back("Shelf" + std::to_string(i) + ".ldw");
    pugi::xml_node f = root.append_child("File");
    TLibStructure::SetEntryName(f, got.back());
    f.append_child("Storage").text().set("File2.ldw");
    // The index is told about the new node once its name and storage are set, so that the next
    // round counts that name as taken. "Shelf.ldw" exists from the start, so the numbers run from
    // 1 to 2000.
    index.Appended(root, f);
  }
  EXPECT_EQ(got, expected);
  // Trying every number from 1 again would take about two million look-ups.
  EXPECT_LE(index.Lookups(), 3u * 2000u + 10u);
}

class LibraryImportTest : public TScratchFolder {
protected:
  std::string Lib() const { return PathOf("lib.bln"); }

  // Writes the bytes to old.blf, replacing those of an earlier call, and loads them into Into, or
  // into a new lib.bln when Into is null. The caller must keep a pointer to the library for as
  // long as it wants it open.
  std::shared_ptr<ILibrary> Import(const BlfWriter& Blf, std::shared_ptr<ILibrary> Into = nullptr)
  {
    WriteWholeFile(PathOf("old.blf"), Blf.Bytes());
    if (!Into)
      Into = GetLibManager().CreateLibrary(Lib());
    Into->LoadLibraryFromBLF(PathOf("old.blf"));
    return Into;
  }

  // An empty Path means the top of the library. Names come in the order GetFiles lists them, and
  // the tests compare that order too.
  std::vector<std::string> Files(ILibrary& L, const std::string& Path)
  {
    std::vector<TLibEntry> list;
    L.GetFiles(Path, list);
    return Names(list);
  }

  // The string gets its full length before the read, as ReadBuffer fills memory that must already
  // be there. The stream is released on return.
  std::string Contents(ILibrary& L, const std::string& Path)
  {
    auto s = L.GetFileStream(Path, fmOpenRead);
    std::string text(static_cast<size_t>(s->GetSize()), '\0');
    s->ReadBuffer(text.data(), static_cast<int64_t>(text.size()));
    return text;
  }

  void Add(ILibrary& L, const std::string& Path, const std::string& Text)
  {
    TMemoryStream s(Text);
    L.AddFromStream(Path, s);
  }
};

TEST_F(LibraryImportTest, ManySheetsOfOneNameOutsideFoldersAreNamedAsCopies)
{
  BlfWriter blf;
  blf.Entry("root", 0, 1);
  // The contents are the entry's index, which shows later which entry received which name: index
  // 1999 must be found under "Копия (1999) Door.ldw".
  for (int i = 0; i < 2000; ++i)
    blf.Entry("Door", 1, 2, std::to_string(i));
  auto lib = Import(blf);
  EXPECT_FALSE(lib->IsChanged());
  const std::vector<std::string> expected = CopyNames("Door", 2000, ".ldw");
  EXPECT_EQ(Files(*lib, ""), expected);
  EXPECT_EQ(Contents(*lib, "Копия (1999) Door.ldw"), "1999");
  // The pointer has to go before the library is opened again, so that the second half reads the
  // file and not the object still in memory. It also proves that the import saved by itself, since
  // the test never calls Save.
  lib.reset();
  auto again = GetLibManager().OpenLibrary(Lib(), true);
  EXPECT_EQ(Files(*again, ""), expected);
  EXPECT_EQ(Contents(*again, "Копия Door.ldw"), "1");
}

TEST_F(LibraryImportTest, ManySheetsOfOneNameInAFolderAreNumbered)
{
  BlfWriter blf;
  blf.Entry("root", 0, 1);
  blf.Entry("Шкафы", 1, 1);
  // In Entry the second argument is the level and the third the kind: 1 makes a folder, 2 a .ldw
  // and 3 a .frw. Level 2 puts these sheets inside "Шкафы", where repeated names get a number and
  // no "Копия" prefix.
  for (int i = 0; i < 2000; ++i)
    blf.Entry("Door", 2, 2, std::to_string(i));
  auto lib = Import(blf);
  std::vector<std::string> expected = {"Door.ldw"};
  for (int i = 1; i < 2000; ++i)
    expected.push_back("Door" + std::to_string(i) + ".ldw");
  EXPECT_EQ(Files(*lib, "Шкафы"), expected);
  EXPECT_EQ(Contents(*lib, "Шкафы\\Door1999.ldw"), "1999");
}

TEST_F(LibraryImportTest, NamesMadeMeetNamesOfTheLibraryAndOfTheFile)
{
  auto lib = GetLibManager().CreateLibrary(Lib());
  Add(*lib, "Door.ldw", "old");
  Add(*lib, "Копия Door.ldw", "old copy");
  Add(*lib, "Шкафы\\Door.frw", "old fragment");
  lib->Save();

  BlfWriter blf;
  blf.Entry("root", 0, 1);
  // Names are settled twice, first among the file's entries and then against the library. "b"
  // becomes "Копия Door" in the file, and as the library has that name it ends as "Копия
  // Door1.ldw". "c" then finds "Копия Door" used by "b" and becomes "Копия Копия Door". "e"
  // differs from "Door" in the file, but meets Door.ldw and Door1.ldw in the library, so it gets
  // number 2.
  blf.Entry("Door", 1, 2, "a");
  blf.Entry("Door", 1, 2, "b");
  blf.Entry("Копия Door", 1, 2, "c");
  blf.Entry("Door", 1, 2, "d");
  blf.Entry("door.LDW", 1, 2, "e");
  // The library's folder takes the file's folder of the same name in other case.
  blf.Entry("ШКАФЫ", 1, 1);
  blf.Entry("Door", 2, 3, "f");
  blf.Entry("Door", 2, 3, "g");
  Import(blf, lib);
  EXPECT_EQ(Files(*lib, ""), (std::vector<std::string>{"Door.ldw", "Копия Door.ldw", "Door1.ldw", "Копия Door1.ldw",
                                                        "Копия Копия Door.ldw", "Копия (2) Door.ldw", "door2.LDW"}));
  EXPECT_EQ(Files(*lib, "Шкафы"), (std::vector<std::string>{"Door.frw", "Door1.frw", "Door2.frw"}));
  EXPECT_EQ(Contents(*lib, "Door.ldw"), "old");
  EXPECT_EQ(Contents(*lib, "Door1.ldw"), "a");
  EXPECT_EQ(Contents(*lib, "Копия Door1.ldw"), "b");
  EXPECT_EQ(Contents(*lib, "Копия Копия Door.ldw"), "c");
  EXPECT_EQ(Contents(*lib, "Копия (2) Door.ldw"), "d");
  EXPECT_EQ(Contents(*lib, "door2.LDW"), "e");
  EXPECT_EQ(Contents(*lib, "Шкафы\\Door2.frw"), "g");
}

TEST_F(LibraryImportTest, FailureHalfWayLeavesWhatWasAddedUnsaved)
{
  auto lib = GetLibManager().CreateLibrary(Lib());
  lib->CreateDirectory("Plan.ldw");
  lib->Save();
  BlfWriter blf;
  blf.Entry("root", 0, 1);
  // The order of entries matters: Door comes before the one that fails and Shelf after it. Finding
  // Door.ldw alone below shows that the import stopped at Plan and kept what it had already added.
  blf.Entry("Door", 1, 2, "door");
  // Its file name is the name of a folder of the library.
  blf.Entry("Plan", 1, 2, "plan");
  blf.Entry("Shelf", 1, 2, "shelf");
  WriteWholeFile(PathOf("old.blf"), blf.Bytes());
  try {
    lib->LoadLibraryFromBLF(PathOf("old.blf"));
    FAIL() << "no error";
  } catch (const ELibraryError& e) {
    EXPECT_EQ(e.Message(), "Объект Plan.ldw уже есть в библиотеке");
  }
  EXPECT_TRUE(lib->IsChanged());
  EXPECT_EQ(Files(*lib, ""), std::vector<std::string>{"Door.ldw"});
  EXPECT_EQ(Contents(*lib, "Door.ldw"), "door");
  // Still usable, and what goes unsaved goes.
  Add(*lib, "After.b3d", "after");
  lib.reset();
  auto again = GetLibManager().OpenLibrary(Lib(), true);
  // The one Save came before any file was added, so both Door.ldw and After.b3d are lost when the
  // library is closed.
  EXPECT_EQ(Files(*again, ""), std::vector<std::string>{});
}

std::string Nested(int Depth)
{
  std::string path;
  for (int i = 0; i < Depth; ++i)
    path += i == 0 ? "d" : "\\d";
  return path;
}

TEST_F(LibraryImportTest, FoldersNestedDeeperThanALibraryHoldsAreRefusedWithoutChanges)
{
  // Tries both sides of the limit: the deepest nesting still accepted, then one folder more. Both
  // rounds use the same paths, which works because the first round's library pointer is gone by
  // the time the second creates its own.
  for (int depth : {LibMaxFolderDepth, LibMaxFolderDepth + 1}) {
    BlfWriter blf;
    blf.Entry("root", 0, 1);
    // Each folder lies one level below the one before, so the sheet after the loop needs level
    // depth + 1 to be inside the last folder.
    for (int i = 1; i <= depth; ++i)
      blf.Entry("d", static_cast<uint16_t>(i), 1);
    blf.Entry("deep", static_cast<uint16_t>(depth + 1), 2, "deep");
    WriteWholeFile(PathOf("old.blf"), blf.Bytes());
    auto lib = GetLibManager().CreateLibrary(Lib());
    if (depth == LibMaxFolderDepth) {
      lib->LoadLibraryFromBLF(PathOf("old.blf"));
      EXPECT_EQ(Contents(*lib, Nested(depth) + "\\deep.ldw"), "deep");
      continue;
    }
    try {
      lib->LoadLibraryFromBLF(PathOf("old.blf"));
      FAIL() << "no error";
    } catch (const ELibraryError& e) {
      EXPECT_EQ(e.Message(), "Ошибка в структуре файла " + PathOf("old.blf"));
    }
    EXPECT_FALSE(lib->IsChanged());
    // The outer folders alone would be within the limit, so the element count checks that none of
    // them was left in the structure.
    EXPECT_EQ(lib->Structure().Nesting().Elements, 2);
  }
}

} // namespace
