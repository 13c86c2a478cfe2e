/*
 * Fills, changes, saves and reopens libraries in a scratch folder, and checks them by reading
 * through the library, by opening the storage directly, or by having a separate program list the
 * streams on disk. A library stays open while a pointer to it or a stream from it lives, and
 * changes not saved by then are reverted; hence the inner blocks and the reset() calls before a
 * file is opened again. A stored file's stream is named by a running number and its extension,
 * such as File1.b3d, and the structure is a stream too, so three files make four streams.
 */
#include "persistence/Library.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "BlfSamples.h"
#include "TestFiles.h"
#include "persistence/CodePage.h"
#include "platform/ProgramLauncher.h"
#include "platform/Unprivileged.h"

namespace fs = std::filesystem;

namespace {

std::string Text(const std::vector<std::uint8_t>& Bytes)
{
  return std::string(Bytes.begin(), Bytes.end());
}

std::string ReadAll(TStream& Stream)
{
  std::string s(static_cast<size_t>(Stream.GetSize()), '\0');
  // Reading starts at the beginning wherever the caller left the position, while the size taken
  // above is that of the whole stream.
  Stream.SetPosition(0);
  Stream.ReadBuffer(s.data(), static_cast<int64_t>(s.size()));
  return s;
}

std::vector<std::string> Names(const std::vector<TLibEntry>& List)
{
  std::vector<std::string> names;
  for (const auto& e : List)
    names.push_back(e.Name);
  return names;
}

class LibraryTest : public TScratchFolder {
protected:
  std::string Lib() const { return PathOf("lib.bln"); }

  // Returns the full path of the file it wrote, so that a call can stand directly as an argument
  // of AddFile or ReplaceFile.
  std::string MakeDiskFile(const std::string& Name, const std::string& Contents)
  {
    std::string path = PathOf(Name);
    WriteWholeFile(path, std::vector<std::uint8_t>(Contents.begin(), Contents.end()));
    return path;
  }

  void Add(ILibrary& L, const std::string& Path, const std::string& Contents)
  {
    TMemoryStream s(Contents);
    L.AddFromStream(Path, s);
  }

  std::string Contents(ILibrary& L, const std::string& Path)
  {
    // The stream is local, so it is released on return and does not keep the library open after
    // the caller drops its own pointer.
    auto s = L.GetFileStream(Path, fmOpenRead);
    return ReadAll(*s);
  }

  // Streams of the file as the independent reader sees them: name -> listing line.
  std::map<std::string, std::string> Streams(const std::string& FileName)
  {
    // The program reads the file on disk, so it can be asked while the library is still open, to
    // see what has been written so far. A failed run is reported with EXPECT because ASSERT cannot
    // be used in a function that returns a value.
    TProgramResult run = RunProgram(KD_OLEFILE_PYTHON, {KD_OLEFILE_CHECKER, FileName});
    EXPECT_EQ(run.ExitCode, 0) << "the independent reader refused " << FileName;
    std::map<std::string, std::string> streams;
    std::istringstream in(run.Output);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("stream ", 0) == 0) {
        // "stream " has 7 characters, so the name runs from there to " size=". The line "stream
        // File2.ldw size=5 data=..." gives the key "File2.ldw" and the value "size=5 data=...".
        size_t end = line.find(" size=");
        streams[line.substr(7, end - 7)] = line.substr(end + 1);
      }
    return streams;
  }

  static std::string Hex(const std::string& S)
  {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    // The bytes are taken as unsigned, since a negative char would give an index outside the
    // digits. The letter d, 0x64, becomes "64".
    for (unsigned char c : S) {
      hex += digits[c >> 4];
      hex += digits[c & 15];
    }
    return hex;
  }
};

TEST_F(LibraryTest, FilledRenamedDeletedSavedAndReadBack)
{
  {
    auto lib = GetLibManager().CreateLibrary(Lib());
    lib->CreateDirectory("Кухни\\Шкафы");
    lib->AddFile(MakeDiskFile("door.b3d", "door bytes"), "Кухни\\Дверь.b3d");
    Add(*lib, "Кухни\\Шкафы\\top.ldw", "sheet");
    Add(*lib, "root.frw", "fragment");
    Add(*lib, "gone.b3d", "to be deleted");
    lib->RenameFile("Кухни\\Дверь.b3d", "Фасад.b3d");
    lib->RenameDirectory("Кухни\\Шкафы", "Полки");
    lib->DeleteFile("gone.b3d");
    EXPECT_TRUE(lib->IsChanged());
    lib->Save();
    EXPECT_FALSE(lib->IsChanged());
  }
  // Leaving the block dropped the last pointer, so the manager no longer knows the library and the
  // next OpenLibrary reads the saved file.
  EXPECT_EQ(GetLibManager().FindOpenLib(Lib()), nullptr);

  auto lib = GetLibManager().OpenLibrary(Lib(), true);
  std::vector<TLibEntry> list;
  lib->GetDirectories("", list);
  EXPECT_EQ(Names(list), std::vector<std::string>{"Кухни"});
  lib->GetFiles("кухни", list);
  EXPECT_EQ(Names(list), std::vector<std::string>{"Фасад.b3d"});
  lib->GetDirectories("Кухни", list);
  EXPECT_EQ(Names(list), std::vector<std::string>{"Полки"});
  EXPECT_EQ(Contents(*lib, "Кухни\\Фасад.b3d"), "door bytes");
  EXPECT_EQ(Contents(*lib, "КУХНИ\\полки\\TOP.LDW"), "sheet");
  EXPECT_EQ(Contents(*lib, "root.frw"), "fragment");
  EXPECT_FALSE(lib->FileExists("gone.b3d"));
  // The count is of files ever added, not of those present: the deleted gone.b3d was the fourth.
  // Stream numbers come from this count, so it must not go down.
  EXPECT_EQ(lib->Structure().FilesCount(), 4);
  EXPECT_EQ(lib->Structure().Version(), 81);
  lib.reset();

  auto streams = Streams(Lib());
  ASSERT_EQ(streams.size(), 4u);
  // The number follows the order of adding, and a rename does not touch it: File1.b3d was added as
  // "Дверь.b3d" and is now listed as "Фасад.b3d".
  EXPECT_EQ(streams["File1.b3d"], "size=10 data=" + Hex("door bytes"));
  EXPECT_EQ(streams["File2.ldw"], "size=5 data=" + Hex("sheet"));
  EXPECT_EQ(streams["File3.frw"], "size=8 data=" + Hex("fragment"));
  EXPECT_EQ(streams.count("File4.b3d"), 0u) << "the deleted file's stream goes at saving";
  EXPECT_EQ(streams.count("$$Lib_structure$$"), 1u);
}

TEST_F(LibraryTest, StructureStreamIsReadableXml)
{
  {
    auto lib = GetLibManager().CreateLibrary(Lib());
    Add(*lib, "Папка\\a.b3d", "a");
    lib->Save();
  }
  // The library has been closed by the block above, so its storage can be opened here without it,
  // denying writing to others.
  TStorageFolder root(Lib(), amOpenRead | amShareDenyWrite, true);
  std::unique_ptr<TStorageStream> s;
  ASSERT_TRUE(root.GetFileStream(LibStructureStream, s));
  // The whole text is compared, with its indentation and order of elements, so a change in how the
  // structure is written shows up here. Name is what the user sees and Storage is the stream that
  // holds the contents.
  EXPECT_EQ(ReadAll(*s), "<?xml version=\"1.0\"?>\n"
                         "<FileSystem>\n"
                         "  <FilesCount>1</FilesCount>\n"
                         "  <Version>81</Version>\n"
                         "  <Directory>\n"
                         "    <Name>Папка</Name>\n"
                         "    <File>\n"
                         "      <Name>a.b3d</Name>\n"
                         "      <Storage>File1.b3d</Storage>\n"
                         "    </File>\n"
                         "  </Directory>\n"
                         "</FileSystem>\n");
}

TEST_F(LibraryTest, UnsavedAddIsRevertedWithItsStream)
{
  {
    auto lib = GetLibManager().CreateLibrary(Lib());
    Add(*lib, "kept.b3d", "kept");
    lib->Save();
    // The stream of an added file reaches the disk before Save does. Closing without saving must
    // therefore remove File2.b3d from the file as well as forget the entry and the new folder.
    Add(*lib, "new.b3d", "new");
    lib->CreateDirectory("Folder");
    EXPECT_EQ(Streams(Lib()).count("File2.b3d"), 1u) << "added contents are written at once";
  }
  auto streams = Streams(Lib());
  EXPECT_EQ(streams.count("File1.b3d"), 1u);
  EXPECT_EQ(streams.count("File2.b3d"), 0u);
  auto lib = GetLibManager().OpenLibrary(Lib(), true);
  EXPECT_TRUE(lib->FileExists("kept.b3d"));
  EXPECT_FALSE(lib->FileExists("new.b3d"));
  std::vector<TLibEntry> list;
  lib->GetDirectories("", list);
  EXPECT_TRUE(list.empty());
}

// A library filled in one go keeps its changes in memory: the file stays as it was
// until Save, then holds everything, and later changes are written at once again.
TEST_F(LibraryTest, KeptChangesReachTheFileAtSaveAlone)
{
  auto lib = GetLibManager().CreateLibrary(Lib());
  Add(*lib, "first.b3d", "first");
  lib->Save();
  // The bytes are compared as a whole further down, so that even a small write before Save would
  // be noticed.
  const std::vector<std::uint8_t> saved = ReadWholeFile(Lib());
  lib->KeepChangesUntilSave();
  // The file first.b3d took number 1, so these thirty take File2.ldw to File31.ldw, and later.b3d
  // becomes File32.b3d.
  for (int i = 0; i < 30; ++i)
    Add(*lib, "Чертежи\\part" + std::to_string(i) + ".ldw", "sheet " + std::to_string(i));
  lib->DeleteFile("first.b3d");
  EXPECT_EQ(ReadWholeFile(Lib()), saved) << "a kept change reached the file";
  EXPECT_EQ(Contents(*lib, "Чертежи\\part7.ldw"), "sheet 7");
  lib->Save();
  // Save ends the keeping of changes; a caller that wants it for another batch has to call
  // KeepChangesUntilSave again.
  EXPECT_FALSE(static_cast<TLibrary&>(*lib).KeepsChangesUntilSave());
  std::map<std::string, std::string> streams = Streams(Lib());
  EXPECT_EQ(streams.count("File31.ldw"), 1u);
  EXPECT_EQ(streams.count("File1.b3d"), 0u);
  Add(*lib, "later.b3d", "later");
  EXPECT_EQ(Streams(Lib()).count("File32.b3d"), 1u) << "after Save changes are written at once again";
  lib->Save();
  lib.reset();

  auto read = GetLibManager().OpenLibrary(Lib(), true);
  EXPECT_FALSE(read->FileExists("first.b3d"));
  EXPECT_EQ(Contents(*read, "Чертежи\\part29.ldw"), "sheet 29");
  EXPECT_TRUE(read->FileExists("later.b3d"));
}

// Kept changes that are never saved go with the library, as unsaved direct ones do.
TEST_F(LibraryTest, UnsavedKeptChangesAreReverted)
{
  {
    auto lib = GetLibManager().CreateLibrary(Lib());
    Add(*lib, "kept.b3d", "kept");
    lib->Save();
    lib->KeepChangesUntilSave();
    Add(*lib, "new.b3d", "new");
    // Undoing this batch takes both directions: the added file must vanish and the deleted one
    // must still have its contents.
    lib->DeleteFile("kept.b3d");
  }
  auto lib = GetLibManager().OpenLibrary(Lib(), true);
  EXPECT_TRUE(lib->FileExists("kept.b3d"));
  EXPECT_EQ(Contents(*lib, "kept.b3d"), "kept");
  EXPECT_FALSE(lib->FileExists("new.b3d"));
}

TEST_F(LibraryTest, UnsavedDeleteRenameAndExchangeAreReverted)
{
  {
    auto lib = GetLibManager().CreateLibrary(Lib());
    Add(*lib, "a.b3d", "A");
    Add(*lib, "b.b3d", "B");
    Add(*lib, "D\\c.b3d", "C");
    lib->Save();
    // These changes build on one another: the exchange uses the name the rename has just given,
    // and the folder deleted last held one of the two exchanged files. Reverting has to bring back
    // names, places and contents together.
    lib->DeleteFile("a.b3d");
    lib->RenameFile("b.b3d", "bb.b3d");
    lib->ExchangeObjects("bb.b3d", "D\\c.b3d");
    lib->DeleteDirectory("D");
  }
  auto lib = GetLibManager().OpenLibrary(Lib(), true);
  std::vector<TLibEntry> list;
  lib->GetFiles("", list);
  // A deleted entry comes back as the last one of its folder.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"b.b3d", "a.b3d"}));
  EXPECT_EQ(Contents(*lib, "a.b3d"), "A");
  EXPECT_EQ(Contents(*lib, "D\\c.b3d"), "C");
  EXPECT_EQ(Streams(Lib()).size(), 4u);
}

TEST_F(LibraryTest, SavedDeletionsPackTheFile)
{
  auto lib = GetLibManager().CreateLibrary(Lib());
  Add(*lib, "big.b3d", std::string(200000, 'x'));
  Add(*lib, "small.b3d", "s");
  lib->Save();
  // This size includes the 200000 bytes of big.b3d. After the deletion is saved the file must be
  // under a quarter of it, which holds only if the space is given back and not just marked as
  // free.
  auto before = fs::file_size(Lib());
  lib->DeleteFile("big.b3d");
  EXPECT_EQ(Streams(Lib()).count("File1.b3d"), 1u) << "contents stay until saving";
  lib->Save();
  EXPECT_EQ(static_cast<const TLibrary&>(*lib).Undo().DeleteFilesSize(), 200000);
  EXPECT_LT(fs::file_size(Lib()), before / 4);
  EXPECT_FALSE(fs::exists(Lib() + ".old"));
  // The search matches "bln" at the start of a name, so lib.bln itself is not taken for a
  // temporary file.
  for (const auto& e : fs::directory_iterator(FFolder))
    EXPECT_NE(e.path().filename().string().rfind("bln", 0), 0u) << "temporary file left: " << e.path();
  EXPECT_EQ(Contents(*lib, "small.b3d"), "s");
  lib.reset();
  EXPECT_EQ(Streams(Lib()).size(), 2u);
}

TEST_F(LibraryTest, StorageNamesAreNeverReused)
{
  auto lib = GetLibManager().CreateLibrary(Lib());
  for (int i = 1; i <= 4; ++i)
    Add(*lib, "f" + std::to_string(i) + ".b3d", "x");
  // Deletes one file from the middle and the one with the highest number. The next file must get
  // 5, neither filling the gap at 2 nor taking 4 again.
  lib->DeleteFile("f2.b3d");
  lib->DeleteFile("f4.b3d");
  lib->Save();
  Add(*lib, "fifth.ldw", "5");
  lib->Save();
  std::vector<TLibEntry> files;
  lib->GetFiles("", files);
  EXPECT_EQ(TLibStructure::StorageName(files.back().Node), "File5.ldw");
  EXPECT_EQ(Streams(Lib()).count("File5.ldw"), 1u);
}

TEST_F(LibraryTest, SortDirectoryByExtensionAndByName)
{
  auto lib = GetLibManager().CreateLibrary(Lib());
  for (const char* n : {"a.b3d", "b.ldw", "c.b3d"})
    Add(*lib, n, n);
  lib->CreateDirectory("z");
  lib->CreateDirectory("m");
  // With false the files are grouped by extension, so both .b3d files come before b.ldw; with true
  // the name decides. Folders are put in name order by this call as well.
  lib->SortDirectory("", false);
  std::vector<TLibEntry> list;
  lib->GetFiles("", list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a.b3d", "c.b3d", "b.ldw"}));
  lib->GetDirectories("", list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"m", "z"}));
  lib->SortDirectory("", true);
  lib->GetFiles("", list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a.b3d", "b.ldw", "c.b3d"}));
  // Sorting moves entries, and the contents must still belong to their names. That is why the
  // files were filled with their own names.
  EXPECT_EQ(Contents(*lib, "c.b3d"), "c.b3d");
}

TEST_F(LibraryTest, MoveWithinTheLibraryAndCopyIntoAnother)
{
  auto lib = GetLibManager().CreateLibrary(Lib());
  Add(*lib, "A\\x.b3d", "X");
  // The third argument chooses between moving (false) and copying (true). The target folder B does
  // not exist yet and is made on the way.
  lib->MoveFile("A\\x.b3d", "B\\y.b3d", false, nullptr);
  EXPECT_FALSE(lib->FileExists("A\\x.b3d"));
  EXPECT_EQ(Contents(*lib, "B\\y.b3d"), "X");

  auto other = GetLibManager().CreateLibrary(PathOf("other.bln"));
  Add(*other, "y.b3d", "old");
  std::vector<std::string> asked;
  // The callback is asked when the target name is already taken, and gets the path inside the
  // target library, without the library's file name. False leaves the old contents alone, true
  // lets them be replaced.
  auto refuse = [&](ILibrary&, const std::string& p) {
    asked.push_back(p);
    return false;
  };
  lib->MoveFile("B\\y.b3d", PathOf("other.bln") + "\\\\y.b3d", true, refuse);
  EXPECT_EQ(asked, std::vector<std::string>{"y.b3d"});
  EXPECT_EQ(Contents(*other, "y.b3d"), "old");
  lib->MoveFile("B\\y.b3d", PathOf("other.bln") + "\\\\y.b3d", true, [](ILibrary&, const std::string&) { return true; });
  EXPECT_EQ(Contents(*other, "y.b3d"), "X");
  EXPECT_TRUE(lib->FileExists("B\\y.b3d")) << "a copy keeps the source";
}

TEST_F(LibraryTest, ReplaceFileKeepsNameAndPlace)
{
  auto lib = GetLibManager().CreateLibrary(Lib());
  Add(*lib, "a.b3d", "A");
  Add(*lib, "b.b3d", "old B");
  Add(*lib, "c.b3d", "C");
  int calls = 0;
  // Registered after the three files were added, so the count covers the replacement alone.
  lib->AddOnChangeEvent([&](ILibrary&) { ++calls; });
  lib->ReplaceFile(MakeDiskFile("new.b3d", "new B"), "b.b3d");
  EXPECT_EQ(calls, 1) << "callbacks are held back until the replacement is done";
  std::vector<TLibEntry> list;
  lib->GetFiles("", list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a.b3d", "b.b3d", "c.b3d"}));
  EXPECT_EQ(Contents(*lib, "b.b3d"), "new B");
  {
    // The inner block closes the stream before the contents are read back. The entry keeps its
    // name while its contents are written anew.
    auto s = lib->ReplaceFileStream("c.b3d", true);
    s->WriteBuffer("new C", 5);
  }
  EXPECT_EQ(Contents(*lib, "c.b3d"), "new C");
  lib->Save();
  // Three files and the structure: the streams of the replaced contents are gone after saving.
  EXPECT_EQ(Streams(Lib()).size(), 4u);
}

TEST_F(LibraryTest, LockUpdateHoldsCallbacksBack)
{
  auto lib = GetLibManager().CreateLibrary(Lib());
  int calls = 0;
  lib->AddOnChangeEvent([&](ILibrary&) { ++calls; });
  // While the lock is on, the new folder and the new file cause no calls. Releasing it makes one
  // call for both, and from then on a change is reported as it happens.
  lib->SetLockUpdate(true);
  lib->CreateDirectory("a");
  Add(*lib, "a\\b.b3d", "b");
  EXPECT_EQ(calls, 0);
  lib->SetLockUpdate(false);
  EXPECT_EQ(calls, 1);
  lib->DeleteFile("a\\b.b3d");
  EXPECT_EQ(calls, 2);
}

TEST_F(LibraryTest, ManagerFindsOpenLibrariesAndOpensInnerFiles)
{
  auto lib = GetLibManager().CreateLibrary(Lib());
  Add(*lib, "Models\\Шкаф.b3d", "cupboard");
  lib->Save();
  std::string upper = Lib();
  // The cast to unsigned char is required, as toupper is undefined for negative values and the
  // path may hold bytes above 127.
  for (char& c : upper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(GetLibManager().FindOpenLib(upper), lib);
  EXPECT_EQ(GetLibManager().OpenLibrary(Lib(), false), lib);
  {
    auto s = GetLibManager().OpenFileStream(Lib() + "\\\\Models\\Шкаф.b3d", 0);
    EXPECT_EQ(ReadAll(*s), "cupboard");
    // The stream is now the last thing that holds the library. Once it goes too, at the end of the
    // block, the manager finds nothing open.
    lib.reset();
    EXPECT_NE(GetLibManager().FindOpenLib(Lib()), nullptr) << "a stream keeps its library open";
  }
  EXPECT_EQ(GetLibManager().FindOpenLib(Lib()), nullptr);
  // The library is closed by now, so this question is answered from the file on disk.
  EXPECT_TRUE(GetLibManager().FileExists(Lib() + "\\\\Models\\Шкаф.b3d"));
  EXPECT_FALSE(GetLibManager().FileExists(Lib() + "\\\\Models\\none.b3d"));
  // The path names the file without its folder and in other case. GetFullPathInLib finds it in the
  // whole library and rewrites the argument as the full path, spelt as stored.
  std::string path = Lib() + "\\\\шкаф.B3D";
  EXPECT_TRUE(GetLibManager().GetFullPathInLib(path));
  EXPECT_EQ(path, Lib() + "\\\\Models\\Шкаф.b3d");
  EXPECT_THROW(GetLibManager().OpenLibrary(PathOf("none.bln"), false), ELibraryError);
  try {
    GetLibManager().OpenFileStream(PathOf("none.bln") + "\\\\x", 0);
    FAIL();
  } catch (const ELibraryError& e) {
    EXPECT_EQ(e.Message(), "Библиотека " + PathOf("none.bln") + " не найдена");
  }
}

struct TPathCase {
  const char* Name;
  const char* Path;
  const char* Lib;
  const char* Inner;
  // GoogleTest calls PrintTo to show a parameter in its messages, so a failing case is listed by
  // name.
  friend void PrintTo(const TPathCase& c, std::ostream* os) { *os << c.Name; }
};

class LibraryPathTest : public ::testing::TestWithParam<TPathCase> {};

TEST_P(LibraryPathTest, SplitsLibraryAndInnerPath)
{
  EXPECT_EQ(ExtractLibFileName(GetParam().Path), GetParam().Lib);
  EXPECT_EQ(ExtractPathInLib(GetParam().Path), GetParam().Inner);
}

// Two backslashes part the library from the path inside it, but a network path begins with two as
// well. The Network case must therefore not be split at its start, and NetworkLibrary must be
// split at the second pair. Without a library the first part is empty and the whole path is
// returned as the inner one.
INSTANTIATE_TEST_SUITE_P(Paths, LibraryPathTest,
                         ::testing::Values(TPathCase{"Plain", "/home/u/a.b3d", "", "/home/u/a.b3d"},
                                           TPathCase{"Library", "/l/x.bln\\\\A\\b.b3d", "/l/x.bln", "A\\b.b3d"},
                                           TPathCase{"Network", "\\\\srv\\share\\a.b3d", "", "\\\\srv\\share\\a.b3d"},
                                           TPathCase{"NetworkLibrary", "\\\\srv\\x.bln\\\\a.b3d", "\\\\srv\\x.bln",
                                                     "a.b3d"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LibraryTest, ExtractsFoldersRecursively)
{
  auto lib = GetLibManager().CreateLibrary(Lib());
  Add(*lib, "Top\\a.b3d", "A");
  Add(*lib, "Top\\Sub\\b.ldw", "B");
  // The folder asked for is not repeated under the target: "Top\a.b3d" becomes out/a.b3d, while
  // Sub below it is kept as a folder.
  lib->ExtractFilesFromDir("Top", PathOf("out"), true);
  EXPECT_EQ(Text(ReadWholeFile(PathOf("out/a.b3d"))), "A");
  EXPECT_EQ(Text(ReadWholeFile(PathOf("out/Sub/b.ldw"))), "B");
  lib->ExtractFile("Top\\Sub\\b.ldw", PathOf("single.ldw"));
  EXPECT_EQ(Text(ReadWholeFile(PathOf("single.ldw"))), "B");
  EXPECT_THROW(lib->ExtractFile("Top\\none", PathOf("x")), ELibraryError);
}

class RefusedEntryTest : public LibraryTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedEntryTest, NameThatLeavesTheFolderIsRefused)
{
  auto lib = GetLibManager().CreateLibrary(Lib());
  Add(*lib, "Top\\good.b3d", "good");
  Add(*lib, "Top\\Sub\\bad.b3d", "evil");
  // A crafted library: the name is stored as it is in the structure.
  pugi::xml_node entry = lib->Structure().FindFile("Top\\Sub\\bad.b3d");
  TLibStructure::SetEntryName(entry, GetParam());
  try {
    lib->ExtractFilesFromDir("Top", PathOf("out"), true);
    FAIL() << "extracted";
  } catch (const ELibraryError& e) {
    EXPECT_NE(e.Message().find(GetParam()), std::string::npos) << e.Message();
  }
  // The file good.b3d lies in the outer folder and has a valid name. Its absence shows that the
  // names of the whole tree are checked before the first file is written.
  EXPECT_FALSE(fs::exists(PathOf("out/good.b3d"))) << "nothing is written before the check";
  // From out/Sub the name "../../evil.b3d" leads two folders up, to the scratch folder itself,
  // which is where this looks.
  EXPECT_FALSE(fs::exists(PathOf("evil.b3d")));
  // A file of that name may be in /tmp for other reasons, so it counts only if it holds this
  // test's text.
  EXPECT_FALSE(fs::exists("/tmp/evil.b3d") && Text(ReadWholeFile("/tmp/evil.b3d")) == "evil");
}

// Test names may hold only letters, digits and underscores, so the cases are named by index and
// not by their paths.
INSTANTIATE_TEST_SUITE_P(Names, RefusedEntryTest,
                         ::testing::Values("../../evil.b3d", "..", "sub/evil.b3d", "/tmp/evil.b3d", "C:evil.b3d",
                                           "C:\\evil.b3d", "."),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(LibraryTest, RefusedFolderNameIsReported)
{
  auto lib = GetLibManager().CreateLibrary(Lib());
  Add(*lib, "Top\\Sub\\a.b3d", "a");
  // With this name a.b3d would go to out/../a.b3d, which is the scratch folder, so the last check
  // looks there.
  TLibStructure::SetEntryName(lib->Structure().FindFolder("Top\\Sub"), "..");
  EXPECT_THROW(lib->ExtractFilesFromDir("Top", PathOf("out"), true), ELibraryError);
  EXPECT_FALSE(fs::exists(PathOf("a.b3d")));
}

class FakeLauncher : public IProgramLauncher {
public:
  struct TCall {
    std::string Program;
    std::vector<std::string> Arguments;
    std::string Folder;
  };
  // Puts itself in place of the current launcher and keeps the one it replaced, which the
  // destructor puts back even when an assertion ends the test early. It stores a reference to
  // Calls, so that vector must be declared before the launcher and outlive it.
  explicit FakeLauncher(std::vector<TCall>& Calls) : FCalls(Calls), FPrevious(SetProgramLauncher(this)) {}
  ~FakeLauncher() override { SetProgramLauncher(FPrevious); }
  int Launch(const TLaunchRequest& Request) override
  {
    FCalls.push_back({Request.Program, Request.Arguments, Request.WorkingFolder});
    return LaunchOk;
  }

private:
  std::vector<TCall>& FCalls;
  IProgramLauncher* FPrevious;
};

TEST_F(LibraryTest, PrintingExtractsSheetsIntoAPrivateFolderAndStartsTheProgramWithArguments)
{
  std::vector<FakeLauncher::TCall> calls;
  FakeLauncher launcher(calls);
  auto lib = GetLibManager().CreateLibrary(Lib());
  Add(*lib, "s1.ldw", "one");
  Add(*lib, "model.b3d", "no sheet");
  Add(*lib, "F\\s2.ldw", "two");
  std::string program = MakeDiskFile("print prog", "#!");
  lib->PrintLibrary(program);
  // This is an ASSERT because the lines below read calls[0], which must exist.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Program, program);
  ASSERT_EQ(calls[0].Arguments.size(), 2u);
  EXPECT_EQ(calls[0].Arguments[1], "/T");
  // The program starts in the folder it lies in, here the scratch folder, and not in the one with
  // the extracted sheets.
  EXPECT_EQ(calls[0].Folder, FFolder.string());
  fs::path list = calls[0].Arguments[0];
  EXPECT_EQ(list.filename(), "MavorPrintFiles.txt");
  fs::path folder = list.parent_path();
  EXPECT_NE(folder, fs::temp_directory_path());
  // Exactly the owner's rights and no others: the user may read, write and enter, while group and
  // others get nothing.
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  // The list holds one full path per line, the last line ended as well. Sheets are numbered as
  // they are extracted, and model.b3d takes no number.
  std::string expected = (folder / "MavorPrintFile1.ldw").string() + "\n" + (folder / "MavorPrintFile2.ldw").string() + "\n";
  EXPECT_EQ(Text(ReadWholeFile(list.string())), expected);
  EXPECT_EQ(Text(ReadWholeFile((folder / "MavorPrintFile1.ldw").string())), "two") << "sub-folders come first";
  EXPECT_EQ(Text(ReadWholeFile((folder / "MavorPrintFile2.ldw").string())), "one");
  // PrintLibrary leaves the folder in place when it returns, as the started program still has to
  // read it. The test therefore removes it.
  fs::remove_all(folder);

  // A program that does not exist is passed over without an exception and without a launch.
  lib->PrintLibrary(PathOf("missing program"));
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(LibraryTest, SaveToFileWritesACommittedCopy)
{
  auto lib = GetLibManager().CreateLibrary(Lib());
  Add(*lib, "a.b3d", "A");
  lib->Save();
  // From here the library and its file differ: in memory b has been added and a deleted. The copy
  // must show the state in memory, while lib.bln still counts as changed.
  Add(*lib, "b.b3d", "B");
  lib->DeleteFile("a.b3d");
  lib->SaveToFile(PathOf("copy.bln"));
  EXPECT_TRUE(lib->IsChanged());
  auto streams = Streams(PathOf("copy.bln"));
  EXPECT_EQ(streams.count("File1.b3d"), 0u);
  EXPECT_EQ(streams.count("File2.b3d"), 1u);
  // Closing without saving reverts the original, so the two files now differ: the copy holds b,
  // the original holds a.
  lib.reset();
  auto copy = GetLibManager().OpenLibrary(PathOf("copy.bln"), true);
  EXPECT_FALSE(copy->FileExists("a.b3d"));
  EXPECT_EQ(Contents(*copy, "b.b3d"), "B");
  auto original = GetLibManager().OpenLibrary(Lib(), true);
  EXPECT_TRUE(original->FileExists("a.b3d"));
  EXPECT_FALSE(original->FileExists("b.b3d"));
}

TEST_F(LibraryTest, OlderStructuresAreConverted)
{
  {
    TStorageFolder root(Lib(), amCreate, true);
    ASSERT_TRUE(root.Add(LibStructureStream, false));
    std::unique_ptr<TStorageStream> s;
    ASSERT_TRUE(root.GetFileStream(LibStructureStream, s));
    // The text is turned into the code page that its XML header declares; the Russian name would
    // otherwise be read wrongly.
    std::string xml = Utf8ToCodePage("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                                     "<FileSystem><FilesCount>2</FilesCount>"
                                     "<File><NameF>Группа</NameF><Files/>"
                                     "<File><Name>model.f3d</Name><Storage>File1.f3d</Storage></File></File>"
                                     "<Directory/>"
                                     "</FileSystem>",
                                     CodePageAnsi);
    s->WriteBuffer(xml.data(), static_cast<int64_t>(xml.size()));
  }
  auto lib = GetLibManager().OpenLibrary(Lib(), false);
  EXPECT_EQ(lib->Structure().Version(), 81);
  std::vector<TLibEntry> list;
  lib->GetDirectories("", list);
  // In the old form a File with NameF and Files stands for a folder, and it becomes a Directory.
  // The Directory without a name gets "$$$", and the extension .f3d turns into .fr3d.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Группа", "$$$"}));
  lib->GetFiles("Группа", list);
  EXPECT_EQ(Names(list), std::vector<std::string>{"model.fr3d"});
  EXPECT_EQ(lib->Structure().Root().child("File"), pugi::xml_node());
}

TEST_F(LibraryTest, DamagedStructureIsReported)
{
  {
    TStorageFolder root(Lib(), amCreate, true);
    ASSERT_TRUE(root.Add(LibStructureStream, false));
    std::unique_ptr<TStorageStream> s;
    ASSERT_TRUE(root.GetFileStream(LibStructureStream, s));
    // The length 18 covers the whole text, 12 characters and 6. Both elements are left open, so it
    // does not parse as XML.
    s->WriteBuffer("<FileSystem><File>", 18);
  }
  try {
    GetLibManager().OpenLibrary(Lib(), false);
    FAIL();
  } catch (const ELibraryError& e) {
    EXPECT_EQ(e.Message(), "Повреждена структура библиотеки \r\n " + Lib());
  }
  // Three bytes are not even a storage, so this fails earlier than the case above, when the file
  // itself is opened.
  WriteWholeFile(Lib(), {1, 2, 3});
  EXPECT_THROW(GetLibManager().OpenLibrary(Lib(), false), ELibraryError);
}

TEST_F(LibraryTest, RestoreRecoversStreamsOfADamagedLibrary)
{
  {
    TStorageFolder root(PathOf("damaged.bln"), amCreate, true);
    for (auto [name, data] : {std::pair{"File7.ldw", "L"}, {"File2.b3d", "B"}, {"junk", "J"}, {LibStructureStream, "<"}}) {
      ASSERT_TRUE(root.Add(name, false));
      std::unique_ptr<TStorageStream> s;
      ASSERT_TRUE(root.GetFileStream(name, s));
      s->WriteBuffer(data, 1);
    }
  }
  auto lib = GetLibManager().CreateLibrary(Lib());
  EXPECT_TRUE(lib->RestoreLibrary(PathOf("damaged.bln")));
  std::vector<TLibEntry> list;
  lib->GetFiles("", list);
  // Files are renumbered in the order of their old numbers, not in the order of their streams:
  // File2 becomes LibFile1 and File7 becomes LibFile2. A stream whose name does not fit comes last
  // and has no extension. The structure stream is not restored as a file.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"LibFile1.b3d", "LibFile2.ldw", "LibFile3"}));
  EXPECT_EQ(Contents(*lib, "LibFile1.b3d"), "B");
  EXPECT_EQ(Contents(*lib, "LibFile2.ldw"), "L");
  EXPECT_EQ(Contents(*lib, "LibFile3"), "J");
  // RestoreLibrary saves what it has recovered, so no Save is needed after it.
  EXPECT_FALSE(lib->IsChanged());
  EXPECT_THROW(lib->RestoreLibrary(PathOf("none.bln")), ELibraryError);
}

TEST_F(LibraryTest, LegacyLibraryIsImported)
{
  BlfWriter blf;
  blf.Entry("Корень", 0, 1);
  // All three Doors compete for one name, whatever their kind. The fragment becomes "Копия (2)
  // Door.frw" although no other Door has that extension, because the name is settled before the
  // extension is added.
  blf.Entry("Door", 1, 2, "sheet one");
  blf.Entry("Door", 1, 2, "sheet two");
  blf.Entry("Door", 1, 3, "fragment");
  blf.Entry("Шкафы", 1, 1);
  // The characters / and : become underscores. The next entry already ends in .ldw, so the
  // extension is not added twice.
  blf.Entry("a/b:c", 2, 2, "inner");
  blf.Entry("plan.ldw", 2, 2, "plan");
  // Going back to level 1 ends the folder "Шкафы", so this entry lands at the top again.
  blf.Entry("after", 1, 3, "back at the top");
  WriteWholeFile(PathOf("old.blf"), blf.Bytes());

  auto lib = GetLibManager().CreateLibrary(Lib());
  lib->LoadLibraryFromBLF(PathOf("old.blf"));
  EXPECT_FALSE(lib->IsChanged());
  std::vector<TLibEntry> list;
  lib->GetFiles("", list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Door.ldw", "Копия Door.ldw", "Копия (2) Door.frw", "after.frw"}));
  lib->GetFiles("Шкафы", list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a_b_c.ldw", "plan.ldw"}));
  EXPECT_EQ(Contents(*lib, "Door.ldw"), "sheet one");
  EXPECT_EQ(Contents(*lib, "Копия Door.ldw"), "sheet two");
  EXPECT_EQ(Contents(*lib, "Шкафы\\a_b_c.ldw"), "inner");
  EXPECT_EQ(Contents(*lib, "after.frw"), "back at the top");
}

struct TBlfDamage {
  const char* Name;
  std::function<void(std::vector<std::uint8_t>&)> Damage;
  friend void PrintTo(const TBlfDamage& c, std::ostream* os) { *os << c.Name; }
};

class LegacyLibraryDamageTest : public LibraryTest, public ::testing::WithParamInterface<TBlfDamage> {};

TEST_P(LegacyLibraryDamageTest, IsRefusedWithoutChanges)
{
  BlfWriter blf;
  blf.Entry("root", 0, 1);
  blf.Entry("s", 1, 2, "contents");
  std::vector<std::uint8_t> bytes = blf.Bytes();
  // The bytes are a valid file until this call, so a refusal comes from the one damage under test.
  GetParam().Damage(bytes);
  WriteWholeFile(PathOf("old.blf"), bytes);
  auto lib = GetLibManager().CreateLibrary(Lib());
  try {
    lib->LoadLibraryFromBLF(PathOf("old.blf"));
    FAIL();
  } catch (const ELibraryError& e) {
    EXPECT_EQ(e.Message(), "Ошибка в структуре файла " + PathOf("old.blf"));
  }
  EXPECT_FALSE(lib->IsChanged());
}

std::size_t DirOffset(const std::vector<std::uint8_t>& b)
{
  // The offset of the directory is stored at byte 256 with the lowest byte first: 0x10, 0x01, 0, 0
  // gives 272. The highest byte is widened before the shift, as a value of 128 or more would not
  // fit a signed int.
  return b[256] | (b[257] << 8) | (b[258] << 16) | (static_cast<std::size_t>(b[259]) << 24);
}

// Each case spoils one thing. A file cut to 200 bytes ends before the directory offset at 256, and
// an offset equal to the file size points just past the last byte. The bytes at DirOffset belong
// to the number of entries. The last four bytes of the file bound the contents of the last entry,
// and are set once far too high and once too low.
INSTANTIATE_TEST_SUITE_P(
    Damages, LegacyLibraryDamageTest,
    ::testing::Values(TBlfDamage{"Title", [](auto& b) { b[5] ^= 1; }},
                      TBlfDamage{"Short", [](auto& b) { b.resize(200); }},
                      TBlfDamage{"DirectoryPastEnd", [](auto& b) { BlfWriter::Put32(b, 256, static_cast<std::int32_t>(b.size())); }},
                      TBlfDamage{"NegativeDirectory", [](auto& b) { BlfWriter::Put32(b, 256, -4); }},
                      TBlfDamage{"NoEntries", [](auto& b) { b[DirOffset(b)] = 0; }},
                      TBlfDamage{"CountPastEnd", [](auto& b) { b[DirOffset(b) + 1] = 0xFF; }},
                      TBlfDamage{"ContentsPastEnd", [](auto& b) { BlfWriter::Put32(b, b.size() - 4, 0x7FFFFFFF); }},
                      TBlfDamage{"ContentsReversed", [](auto& b) { BlfWriter::Put32(b, b.size() - 4, 1); }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LibraryTest, ReadOnlyLibraryCanBeReopenedWritable)
{
  auto lib = GetLibManager().CreateLibrary(Lib());
  Add(*lib, "a.b3d", "A");
  lib->Save();
  // The switch works on the open library in both directions, without a new pointer. While it is
  // read-only a write throws and adds nothing, which the three streams at the end confirm: a, b
  // and the structure.
  lib->SetReadOnlyLib(true);
  EXPECT_TRUE(lib->ReadOnlyLib());
  EXPECT_THROW(Add(*lib, "b.b3d", "B"), ELibraryError);
  lib->SetReadOnlyLib(false);
  EXPECT_FALSE(lib->ReadOnlyLib());
  Add(*lib, "b.b3d", "B");
  lib->Save();
  EXPECT_EQ(Streams(Lib()).size(), 3u);
}

TEST_F(LibraryTest, GetFileStreamCreatesAndTruncates)
{
  auto lib = GetLibManager().CreateLibrary(Lib());
  {
    auto s = lib->GetFileStream("D\\new.b3d", fmCreate);
    s->WriteBuffer("long contents", 13);
  }
  {
    // Opening an existing file with fmCreate must empty it first. If it did not, writing 5
    // characters over "long contents" would leave "shortcontents".
    auto s = lib->GetFileStream("D\\new.b3d", fmCreate);
    s->WriteBuffer("short", 5);
  }
  EXPECT_EQ(Contents(*lib, "D\\new.b3d"), "short");
  EXPECT_THROW(lib->GetFileStream("D\\missing.b3d", fmOpenRead), ELibraryError);
  // GetFullPath needs just the file name, in either case, and replaces it by the full path with
  // the stored spelling.
  std::string path = "NEW.B3D";
  EXPECT_TRUE(lib->GetFullPath(path));
  EXPECT_EQ(path, "D\\new.b3d");
}

} // namespace

// A library the user may only read is opened for reading; every way of writing into it
// fails with the write error that names the library and why, never as a read error,
// and the file keeps what it held.
TEST_F(LibraryTest, ALibraryThatCannotBeWrittenSaysWhyAndNamesIt)
{
  {
    // A manager of its own, inside a block, makes sure that the library is closed before its
    // rights are changed and others open it.
    TLibManager manager;
    auto lib = manager.CreateLibrary(Lib());
    Add(*lib, "Шкаф\\old.ldw", "old");
    lib->Save();
  }
  const std::uintmax_t before = fs::file_size(Lib());
  // The folder and the file are given to an ordinary user because file rights do not hold back a
  // privileged one. The folder stays writable for now, as one of the writes below first makes
  // x.txt in it.
  ASSERT_TRUE(GiveToUnprivileged(FFolder.string()));
  ASSERT_TRUE(GiveToUnprivileged(Lib()));
  fs::permissions(Lib(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The message ends with the system's own text for a refused access, so it is taken from strerror
  // and not spelt out.
  const std::string denied = std::strerror(EACCES);
  // Each write, run by an ordinary user: 0 when it failed as it should.
  const struct {
    const char* Name;
    std::function<void(ILibrary&)> Write;
  } writes[] = {
      {"a stream made", [](ILibrary& L) { L.GetFileStream("Шкаф\\new.ldw", fmCreate); }},
      {"a stream rewritten", [](ILibrary& L) { L.GetFileStream("Шкаф\\old.ldw", fmCreate); }},
      {"a stream added", [this](ILibrary& L) { Add(L, "Шкаф\\new.ldw", "new"); }},
      {"a disk file added", [this](ILibrary& L) { L.AddFile(MakeDiskFile("x.txt", "x"), "Шкаф\\x.txt"); }},
  };
  for (const auto& w : writes) {
    const int child = RunUnprivileged([&]() -> int {
      try {
        // A new manager opens the file under the rights of the ordinary user. Asking for a
        // writable library does not fail here; it comes back read-only, and the error belongs to
        // the write.
        TLibManager manager;
        auto lib = manager.OpenLibrary(Lib(), false);
        if (!lib->ReadOnlyLib())
          return 1;
        w.Write(*lib);
        return 2;
      } catch (const ELibraryError& e) {
        const std::string said = e.what();
        return said == "Ошибка записи файла " + Lib() + ": " + denied ? 0 : 3;
      } catch (...) {
        return 4;
      }
    });
    EXPECT_EQ(child, 0) << w.Name << " (1 opened for writing, 2 written, 3 another message, 4 another error)";
  }
  // A new library where the user may not write is a write error too, naming the file.
  fs::permissions(FFolder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // The folder has just lost its write right even for its owner, so no new file can be made in it.
  const std::string fresh = PathOf("new.bln");
  const int made = RunUnprivileged([&]() -> int {
    try {
      TLibManager manager;
      manager.CreateLibrary(fresh);
      return 2;
    } catch (const ELibraryError& e) {
      const std::string said = e.what();
      // Only the start of the message is compared here, up to the colon; the reason after it is
      // left open.
      return said.starts_with("Ошибка записи файла " + fresh + ": ") ? 0 : 3;
    } catch (...) {
      return 4;
    }
  });
  EXPECT_EQ(made, 0) << "2 made, 3 another message, 4 another error";
  EXPECT_FALSE(fs::exists(fresh));
  // The owner's rights are added back to those that are left, so that the folder can be written to
  // and cleared again after the test.
  fs::permissions(FFolder, fs::perms::owner_all, fs::perm_options::add);
  EXPECT_EQ(fs::file_size(Lib()), before);
  // The last look is at the file itself, through a new manager: old.ldw still has its contents
  // although one of the writes tried to rewrite it.
  TLibManager manager;
  auto lib = manager.OpenLibrary(Lib(), true);
  EXPECT_EQ(Contents(*lib, "Шкаф\\old.ldw"), "old");
  EXPECT_FALSE(lib->FileExists("Шкаф\\new.ldw"));
}
