/*
 * Checks compound files, which hold a tree of folders and streams inside one file, by changing
 * them through TStorageFolder and TStorageStream and then looking at the result from two sides.
 * One side is the library reading its own data back; the other is Listing, which runs a separate
 * Python reader on the file on disk, often while the folder is still open. MakeSample supplies the
 * tree that many tests start from, and the expected line counts derive from it. Failed operations
 * on an open folder or stream return false, 0 or -1 and leave a code in LastError, while a failed
 * opening throws EStorageError. Elements open exclusively, so tests release a stream or folder
 * before opening it again.
 */
#include "persistence/LibStorage.h"

#include <algorithm>
#include <filesystem>
#include <pthread.h>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestFiles.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

constexpr TStorageAccessModes ReadWriteExclusive = amOpenRead | amOpenWrite | amShareDenyRead | amShareDenyWrite;
constexpr TStorageAccessModes CreateMode = ReadWriteExclusive | amCreate;
// Denies writing alone, so several such openings of one file can exist side by side, which the
// share mode test relies on.
constexpr TStorageAccessModes ReadOnly = amOpenRead | amShareDenyWrite;

// Rewinds before reading and leaves the position behind the last byte read. A caller that goes on
// using the stream continues from there, not from where it was before.
std::string Bytes(TStorageStream& Stream)
{
  Stream.Seek(0, soBeginning);
  std::string text(static_cast<size_t>(Stream.GetSize()), '\0');
  Stream.Read(text.data(), static_cast<std::int64_t>(text.size()));
  return text;
}

// Returns void because the ASSERT macros need that. A failed assertion ends this helper but not
// the calling test.
void WriteStream(TStorageFolder& Folder, const std::string& Name, const std::string& Text)
{
  ASSERT_TRUE(Folder.Add(Name, false));
  // The stream is released when the helper returns. That hands its bytes to the storage and lets
  // the same element be opened again.
  std::unique_ptr<TStorageStream> stream;
  ASSERT_TRUE(Folder.GetFileStream(Name, stream));
  ASSERT_EQ(stream->Write(Text.data(), static_cast<std::int64_t>(Text.size())), static_cast<std::int64_t>(Text.size()));
}

std::string ReadStream(TStorageFolder& Folder, const std::string& Name)
{
  std::unique_ptr<TStorageStream> stream;
  // The marker text keeps a stream that could not be opened apart from one that is empty. A stream
  // still open elsewhere also ends up here, since elements open exclusively.
  if (!Folder.GetFileStream(Name, stream))
    return "<missing>";
  return Bytes(*stream);
}

std::vector<std::string> Items(TStorageFolder& Folder, bool Folders)
{
  std::vector<std::string> names;
  EXPECT_TRUE(Folder.GetSubItems(names, Folders));
  return names;
}

// Produces the form the independent reader prints for small streams, two lower-case digits a byte:
// "box" becomes 626f78.
std::string Hex(const std::string& Text)
{
  static const char* digits = "0123456789abcdef";
  std::string hex;
  // With a plain signed char, bytes from 0x80 up would be negative and index before the digit
  // table.
  for (unsigned char c : Text) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

class CompoundFile : public TScratchFolder {
protected:
  // The file as the independent reader lists it.
  std::vector<std::string> Listing(const std::string& FileName)
  {
    // The reader is another process, so it sees what has reached the disk and nothing that is
    // still held in memory.
    TProgramResult run = RunProgram(KD_OLEFILE_PYTHON, {KD_OLEFILE_CHECKER, FileName});
    EXPECT_EQ(run.ExitCode, 0) << "the independent reader refused " << FileName;
    std::vector<std::string> lines;
    std::istringstream in(run.Output);
    // The first line does not belong to an element of the tree, so elements start at index 1 and
    // the sample's five elements give six lines.
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }

  // A file with a folder tree and streams of both small and large size.
  void MakeSample(const std::string& FileName)
  {
    // Opened without a transaction, so each step is saved as it is made and no commit is needed.
    // The folder declared later is destroyed first, before the root it came from.
    TStorageFolder root(FileName, CreateMode, true);
    ASSERT_TRUE(root.Add("Models", true));
    WriteStream(root, "$$Lib_structure$$", "<FileSystem/>");
    std::unique_ptr<TStorageFolder> models;
    ASSERT_TRUE(root.GetFolder("Models", models));
    WriteStream(*models, "File1.b3d", "box");
    // The compound format keeps streams below 4096 bytes in a shared area of small sectors and
    // larger ones in ordinary sectors. With 3 and 5000 bytes the sample covers both.
    WriteStream(*models, "Стол", std::string(5000, 'x'));
    ASSERT_TRUE(models->Add("Empty", true));
  }
};

// ---------------------------------------------------------------------------------------
// Mode flags

struct TModeCase {
  const char* Name;
  TStorageAccessModes Modes;
  bool Temporary;
  std::uint32_t Flags;
  // Lets a failing case be reported by its name instead of as a dump of the structure's bytes.
  friend void PrintTo(const TModeCase& c, std::ostream* os) { *os << c.Name; }
};

class ModeFlags : public ::testing::TestWithParam<TModeCase> {};

TEST_P(ModeFlags, FollowTheAccessSet)
{
  EXPECT_EQ(StorageModeFlags(GetParam().Modes, GetParam().Temporary), GetParam().Flags);
}

// The flags are sums of the Windows storage mode values. Read and write is 2, write alone 1 and
// read 0; denying both is 0x10, reading 0x30, writing 0x20 and nothing 0x40. ReadWriteExclusive is
// thus 0x10 + 2 = 0x12. Creating always gives 0x1000 + 0x12 and drops the transacted flag, even if
// it was asked for.
INSTANTIATE_TEST_SUITE_P(
    Storage, ModeFlags,
    ::testing::Values(TModeCase{"CreateIgnoresTheRest", amCreate | amOpenRead | amTransacted | amShareDenyRead, false, 0x1012},
                      TModeCase{"ReadWriteExclusive", ReadWriteExclusive, false, 0x12},
                      TModeCase{"WriteAlone", amOpenWrite, false, 0x41},
                      TModeCase{"NothingIsRead", 0, false, 0x40},
                      TModeCase{"DenyReadAlone", amOpenRead | amShareDenyRead, false, 0x30},
                      TModeCase{"DenyWriteAlone", amOpenRead | amShareDenyWrite, false, 0x20},
                      TModeCase{"TransactedAddsItsFlag", amOpenRead | amOpenWrite | amTransacted, false, 0x10042},
                      TModeCase{"TemporaryIsDeletedOnRelease", amCreate, true, 0x4001012}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------------------
// Writing, reading back, and the independent reader

TEST_F(CompoundFile, TreeWrittenIsReadBackByUsAndByTheIndependentReader)
{
  std::string file = PathOf("lib.bln");
  MakeSample(file);

  TStorageFolder root(file, ReadOnly, true);
  EXPECT_THAT(Items(root, true), ElementsAre("Models"));
  EXPECT_THAT(Items(root, false), ElementsAre("$$Lib_structure$$"));
  EXPECT_EQ(ReadStream(root, "$$Lib_structure$$"), "<FileSystem/>");
  std::unique_ptr<TStorageFolder> models;
  // The lookup ignores case, but Name() returns the spelling that was stored, not the one asked
  // for.
  ASSERT_TRUE(root.GetFolder("models", models)) << "names are case-insensitive";
  EXPECT_EQ(models->Name(), "Models");
  EXPECT_THAT(Items(*models, false), ElementsAre("Стол", "File1.b3d"));
  EXPECT_EQ(ReadStream(*models, "FILE1.B3D"), "box");
  EXPECT_EQ(ReadStream(*models, "Стол"), std::string(5000, 'x'));

  // The sample's root is already closed and this one is read-only, so the listing shows the file
  // exactly as MakeSample left it.
  auto listing = Listing(file);
  ASSERT_EQ(listing.size(), 6u);
  EXPECT_EQ(listing[1].substr(0, 32), "stream $$Lib_structure$$ size=13");
  EXPECT_THAT(listing[2], HasSubstr("storage Models "));
  EXPECT_THAT(listing[3], HasSubstr("storage Models/Empty "));
  EXPECT_EQ(listing[4], "stream Models/File1.b3d size=3 data=" + Hex("box"));
  // The reader prints a digest instead of the bytes for a large stream, so just the size is
  // compared here. The content was checked above through ReadStream.
  EXPECT_THAT(listing[5], HasSubstr("stream Models/Стол size=5000 data=sha256:"));
}

TEST_F(CompoundFile, ElementsAreOrderedByLengthThenByUpperCase)
{
  TStorageFolder root(PathOf("order.bln"), CreateMode, true);
  for (const char* name : {"b", "A", "aa", "C", "Zz", "ab", "a1"})
    ASSERT_TRUE(root.Add(name, false));
  // Length decides first, which puts b and C ahead of a1. Within one length the upper-case forms
  // are compared: A, B, C, and then A1 before AA because digits precede letters. Lookups in the
  // file's directory tree depend on this order, so a different one would make elements impossible
  // to find for other readers.
  EXPECT_THAT(Items(root, false), ElementsAre("A", "b", "C", "a1", "aa", "ab", "Zz"));
  EXPECT_TRUE(Items(root, true).empty());
}

TEST_F(CompoundFile, FolderOfManyStreamsIsReadOnASmallStack)
{
  // The format library reads a folder's entries one level deeper for each of them.
  const std::string file = PathOf("many.bln");
  { TStorageFolder create(file, CreateMode, true); }
  {
    // Creating ignores the transacted flag, so the file is made first and opened again here. The
    // transaction lets 4000 additions be written by a single commit instead of one save each.
    TStorageFolder root(file, ReadWriteExclusive | amTransacted, true);
    for (int i = 1; i <= 4000; ++i)
      ASSERT_TRUE(root.Add("File" + std::to_string(i) + ".ldw", false));
    ASSERT_TRUE(root.Commit());
  }
  // Opened on a thread of 256 KB of stack, as worker threads may have.
  struct TRead {
    std::string File;
    size_t Streams = 0;
    std::string Error;
  } read{file, 0, ""};
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  // 256 KB shared by 4000 entries is about 65 bytes each, less than a nested call can be expected
  // to need. Reading that went one call deeper per entry on this stack would overflow it.
  ASSERT_EQ(pthread_attr_setstacksize(&attr, 256 * 1024), 0);
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, &attr,
                [](void* Read) -> void* {
                  auto* read = static_cast<TRead*>(Read);
                  // An exception that left the thread function would end the whole process, so its
                  // text is stored and checked after the join.
                  try {
                    TStorageFolder root(read->File, ReadOnly, true);
                    std::vector<std::string> names;
                    root.GetSubItems(names, false);
                    read->Streams = names.size();
                  } catch (const std::exception& e) {
                    read->Error = e.what();
                  }
                  return nullptr;
                },
                &read),
            0);
  pthread_attr_destroy(&attr);
  // The join must come before the results are examined. It also keeps the structure on this stack
  // alive for as long as the thread uses it.
  pthread_join(thread, nullptr);
  EXPECT_EQ(read.Error, "");
  EXPECT_EQ(read.Streams, 4000u);
}

TEST_F(CompoundFile, EveryDirectChangeReachesTheFileAtOnce)
{
  std::string file = PathOf("direct.bln");
  MakeSample(file);
  TStorageFolder root(file, ReadWriteExclusive, true);

  // The root stays open through the whole test, so each listing proves that the change was saved
  // by the call itself and not by closing.
  ASSERT_TRUE(root.Rename("$$Lib_structure$$", "Structure"));
  EXPECT_THAT(Listing(file), Contains(HasSubstr("stream Structure size=13")));

  ASSERT_TRUE(root.Delete("Models"));
  // Deleting a folder takes its contents with it: of the six lines, the first one and the renamed
  // stream remain.
  EXPECT_EQ(Listing(file).size(), 2u);

  ASSERT_TRUE(root.Add("New", true));
  EXPECT_THAT(Listing(file), Contains(HasSubstr("storage New ")));
}

TEST_F(CompoundFile, StreamBytesReachTheFileWhenFlushedOrReleased)
{
  std::string file = PathOf("bytes.bln");
  {
    TStorageFolder root(file, CreateMode, true);
    ASSERT_TRUE(root.Add("Data", false));
    std::unique_ptr<TStorageStream> stream;
    ASSERT_TRUE(root.GetFileStream("Data", stream));
    stream->WriteBuffer("written as a stream", 19);
    // Up to the flush the bytes may be held by the stream. This call is what makes them visible to
    // another process.
    ASSERT_TRUE(stream->Flush());
    EXPECT_EQ(Listing(file)[1], "stream Data size=19 data=" + Hex("written as a stream"));
    stream->Write("!", 1);
    // The extra byte follows the first 19 and is not flushed. Releasing the stream has to save it,
    // which gives size 20.
    stream.reset();
    EXPECT_EQ(Listing(file)[1], "stream Data size=20 data=" + Hex("written as a stream!"));
  }
  TStorageFolder again(file, ReadOnly, true);
  EXPECT_EQ(ReadStream(again, "Data"), "written as a stream!");
}

TEST_F(CompoundFile, ClassIdAndModificationTimeArePreserved)
{
  std::string file = PathOf("times.bln");
  // The unit is 100 nanoseconds counted from the year 1601, the usual Windows file time, so the
  // value needs 64 bits.
  const std::uint64_t when = 132332224890000000ULL; // 2020-05-06 07:08:09 UTC
  {
    TStorageFolder root(file, CreateMode, true);
    ASSERT_TRUE(root.Add("Folder", true));
    TStatStg stat;
    stat.MTime = when;
    ASSERT_TRUE(root.SetElementTimes("Folder", stat));
    EXPECT_EQ(root.SetElementTimes("Missing", stat), false);
    EXPECT_EQ(root.LastError(), STG_E_FILENOTFOUND);
  }
  // The exact tick count must appear, which shows that the time is neither rounded nor replaced by
  // the time of saving.
  EXPECT_EQ(Listing(file)[1], "storage Folder clsid=- mtime=132332224890000000");
  TStorageFolder root(file, ReadOnly, true);
  std::unique_ptr<TStorageFolder> folder;
  ASSERT_TRUE(root.GetFolder("Folder", folder));
  TStatStg stat;
  ASSERT_TRUE(folder->GetStats(stat, true));
  EXPECT_EQ(stat.Name, "Folder");
  EXPECT_EQ(stat.Type, STGTY_STORAGE);
  EXPECT_EQ(stat.MTime, when);
  // The subfolder reports exclusive sharing, 0x10, although the root was opened with the mode that
  // denies writing alone, 0x20.
  EXPECT_EQ(stat.Mode, 0x10u) << "read access, exclusive";
  // The caller releases the filled structure through this call, and the name is empty afterwards.
  // Copy the name beforehand if it is needed later.
  folder->FreeStats(stat);
  EXPECT_TRUE(stat.Name.empty());
}

// ---------------------------------------------------------------------------------------
// Transactions

TEST_F(CompoundFile, TransactedChangesWaitForCommitAndRevertDropsThem)
{
  std::string file = PathOf("tx.bln");
  MakeSample(file);
  // Taken before the transaction begins, as the reference for showing that neither the addition
  // nor the deletion has touched the disk.
  auto before = Listing(file);
  TStorageFolder root(file, ReadWriteExclusive | amTransacted, true);
  WriteStream(root, "Added", "new");
  ASSERT_TRUE(root.Delete("Models"));
  EXPECT_EQ(Listing(file), before) << "nothing reaches the file before the commit";

  // Both pending changes are undone together: Added disappears and Models is back with its place
  // in the list.
  ASSERT_TRUE(root.Revert());
  EXPECT_THAT(Items(root, true), ElementsAre("Models"));
  EXPECT_THAT(Items(root, false), ElementsAre("$$Lib_structure$$"));

  WriteStream(root, "Added", "new");
  ASSERT_TRUE(root.Commit());
  auto after = Listing(file);
  EXPECT_EQ(after.size(), before.size() + 1);
  EXPECT_THAT(after, Contains("stream Added size=3 data=" + Hex("new")));

  // Added now belongs to the committed state, so reverting its deletion restores it. The state
  // from when the file was opened no longer counts.
  ASSERT_TRUE(root.Delete("Added"));
  ASSERT_TRUE(root.Revert());
  EXPECT_EQ(ReadStream(root, "Added"), "new") << "revert goes back to the last commit";
}

TEST_F(CompoundFile, RevertInvalidatesWhatWasOpenedSinceTheCommit)
{
  std::string file = PathOf("tx2.bln");
  MakeSample(file);
  TStorageFolder root(file, ReadWriteExclusive | amTransacted, true);
  std::unique_ptr<TStorageStream> stream;
  ASSERT_TRUE(root.GetFileStream("$$Lib_structure$$", stream));
  ASSERT_TRUE(root.Revert());
  char c;
  // A stream opened before the revert stays a valid object but is cut off from the data. It
  // reports 0 bytes and a code instead of throwing, so callers must check LastError and open the
  // element anew.
  EXPECT_EQ(stream->Read(&c, 1), 0);
  EXPECT_EQ(stream->LastError(), STG_E_REVERTED);
}

TEST_F(CompoundFile, TransactedSubFolderHandsItsChangesUpOnCommit)
{
  std::string file = PathOf("sub.bln");
  MakeSample(file);
  TStorageFolder root(file, ReadWriteExclusive | amTransacted, true);
  std::unique_ptr<TStorageFolder> models;
  ASSERT_TRUE(root.GetFolder("Models", models));
  // The subfolder takes over the transaction of its root: 0x10000 for transacted, 0x10 for
  // exclusive and 2 for read and write.
  EXPECT_EQ(models->ConvertedMode(), 0x10012u);

  WriteStream(*models, "Kept", "1");
  // Commits to the parent folder, not to the disk. The later revert goes back to this point, so
  // Kept stays and Dropped goes.
  ASSERT_TRUE(models->Commit());
  WriteStream(*models, "Dropped", "2");
  ASSERT_TRUE(models->Revert());
  EXPECT_THAT(Items(*models, false), ElementsAre("Kept", "Стол", "File1.b3d"));
  // Must be released before Models is opened a second time, because an element can be open once at
  // a time.
  models.reset();

  std::unique_ptr<TStorageFolder> again;
  ASSERT_TRUE(root.GetFolder("Models", again));
  EXPECT_THAT(Items(*again, false), ElementsAre("Kept", "Стол", "File1.b3d"));
  again.reset();
  EXPECT_EQ(Listing(file).size(), 6u) << "the file changes with the root's commit only";
  // The change needs both levels of commit. Until this one the file still lists six lines, and
  // Kept makes the seventh.
  ASSERT_TRUE(root.Commit());
  EXPECT_EQ(Listing(file).size(), 7u);
}

TEST_F(CompoundFile, SubFolderOfADirectFileWritesThrough)
{
  std::string file = PathOf("subdirect.bln");
  MakeSample(file);
  TStorageFolder root(file, ReadWriteExclusive, true);
  std::unique_ptr<TStorageFolder> models;
  ASSERT_TRUE(root.GetFolder("Models", models));
  // Without a transaction on the root, the subfolder has none either. Its deletion reaches the
  // disk at once, so six lines become five.
  ASSERT_TRUE(models->Delete("Empty"));
  EXPECT_EQ(Listing(file).size(), 5u);
}

TEST_F(CompoundFile, DiscardedTransactionLeavesTheFileAlone)
{
  std::string file = PathOf("discard.bln");
  MakeSample(file);
  auto before = ReadWholeFile(file);
  {
    TStorageFolder root(file, ReadWriteExclusive | amTransacted, true);
    // The root is destroyed without a commit, which discards the deletion. Comparing raw bytes is
    // stricter than comparing listings, as it would also reveal a rewrite with the same content.
    ASSERT_TRUE(root.Delete("Models"));
  }
  EXPECT_EQ(ReadWholeFile(file), before);
}

// ---------------------------------------------------------------------------------------
// Copy and move

TEST_F(CompoundFile, CopyAndMoveWithinAFileAndBetweenFiles)
{
  std::string file = PathOf("a.bln");
  std::string other = PathOf("b.bln");
  MakeSample(file);
  TStorageFolder root(file, ReadWriteExclusive, true);
  TStorageFolder target(other, CreateMode, true);

  // Source and destination may be the same folder as long as the new name is free. The whole
  // subtree is copied, not just the folder itself.
  ASSERT_TRUE(root.CopyTo("Models", "Copy", &root));
  ASSERT_TRUE(root.MoveTo("$$Lib_structure$$", "Moved", &target));
  EXPECT_FALSE(root.CopyTo("Models", "X", nullptr));
  // A copy never overwrites an element of the same name. It fails and leaves the existing one
  // alone, unlike CopyAllTo, which replaces streams.
  EXPECT_FALSE(root.CopyTo("Models", "Copy", &root));
  EXPECT_EQ(root.LastError(), STG_E_FILEALREADYEXISTS);
  EXPECT_FALSE(root.MoveTo("Nothing", "X", &target));
  EXPECT_EQ(root.LastError(), STG_E_FILENOTFOUND);

  EXPECT_THAT(Items(root, true), ElementsAre("Copy", "Models"));
  EXPECT_TRUE(Items(root, false).empty());
  std::unique_ptr<TStorageFolder> copy;
  ASSERT_TRUE(root.GetFolder("Copy", copy));
  EXPECT_EQ(ReadStream(*copy, "File1.b3d"), "box");
  EXPECT_EQ(ReadStream(target, "Moved"), "<FileSystem/>");
  EXPECT_EQ(Listing(other).size(), 2u);
  // Starting from six lines, the copied folder adds itself and its three elements, and the moved
  // stream is gone: 6 + 4 - 1 = 9.
  EXPECT_EQ(Listing(file).size(), 9u);
}

TEST_F(CompoundFile, CopyAllMergesFoldersAndReplacesStreams)
{
  std::string file = PathOf("src.bln");
  std::string packed = PathOf("packed.bln");
  MakeSample(file);
  TStorageFolder source(file, ReadOnly, true);
  TStorageFolder dest(packed, CreateMode, true);
  WriteStream(dest, "$$Lib_structure$$", "old");
  ASSERT_TRUE(dest.Add("Models", true));
  {
    std::unique_ptr<TStorageFolder> models;
    // The inner block releases this folder before the copy starts. CopyAllTo has to work inside
    // Models, and elements open exclusively.
    ASSERT_TRUE(dest.GetFolder("Models", models));
    WriteStream(*models, "Own", "mine");
  }
  // Streams of the same name are replaced, while folders of the same name are merged. Own
  // therefore survives beside the copied streams, and Empty is copied although it holds nothing.
  ASSERT_TRUE(source.CopyAllTo(&dest));
  EXPECT_EQ(ReadStream(dest, "$$Lib_structure$$"), "<FileSystem/>");
  std::unique_ptr<TStorageFolder> models;
  ASSERT_TRUE(dest.GetFolder("Models", models));
  EXPECT_THAT(Items(*models, false), ElementsAre("Own", "Стол", "File1.b3d"));
  EXPECT_THAT(Items(*models, true), ElementsAre("Empty"));
}

// ---------------------------------------------------------------------------------------
// Opening rules

TEST_F(CompoundFile, ElementsOpenExclusivelyAndDestroyedOnesBecomeUnusable)
{
  std::string file = PathOf("open.bln");
  MakeSample(file);
  TStorageFolder root(file, ReadWriteExclusive, true);
  std::unique_ptr<TStorageStream> first, second;
  ASSERT_TRUE(root.GetFileStream("$$Lib_structure$$", first));
  // The refused second opening leaves the output pointer null, so a caller cannot confuse it with
  // a usable stream.
  EXPECT_FALSE(root.GetFileStream("$$Lib_structure$$", second));
  EXPECT_EQ(root.LastError(), STG_E_ACCESSDENIED);
  EXPECT_EQ(second, nullptr);
  EXPECT_FALSE(root.Rename("$$Lib_structure$$", "Other"));
  EXPECT_FALSE(root.Add("$$Lib_structure$$", false)) << "an open element is not replaced";

  // An open stream blocks renaming and replacing but not deletion. The handle that is still held
  // turns unusable instead, and its writes return 0.
  ASSERT_TRUE(root.Delete("$$Lib_structure$$"));
  EXPECT_EQ(first->Write("x", 1), 0);
  EXPECT_EQ(first->LastError(), STG_E_REVERTED);
  first.reset();
  EXPECT_FALSE(root.GetFileStream("$$Lib_structure$$", second));
  EXPECT_EQ(root.LastError(), STG_E_FILENOTFOUND);
  std::unique_ptr<TStorageFolder> folder;
  EXPECT_FALSE(root.GetFolder("$$Lib_structure$$", folder)) << "a stream is no folder";
  EXPECT_EQ(root.LastError(), STG_E_FILENOTFOUND);
}

TEST_F(CompoundFile, ReadOnlyOpeningRefusesChanges)
{
  std::string file = PathOf("ro.bln");
  MakeSample(file);
  TStorageFolder root(file, ReadOnly, true);
  EXPECT_FALSE(root.Add("X", false));
  EXPECT_EQ(root.LastError(), STG_E_ACCESSDENIED);
  EXPECT_FALSE(root.Delete("Models"));
  std::unique_ptr<TStorageStream> stream;
  ASSERT_TRUE(root.GetFileStream("$$Lib_structure$$", stream));
  EXPECT_EQ(stream->Write("x", 1), 0);
  EXPECT_EQ(stream->LastError(), STG_E_ACCESSDENIED);
  // SetSize returns nothing, so LastError is the only sign of the refusal. The size stays at the
  // 13 bytes of the sample.
  stream->SetSize(0);
  EXPECT_EQ(stream->LastError(), STG_E_ACCESSDENIED);
  EXPECT_EQ(stream->GetSize(), 13);
}

TEST_F(CompoundFile, ReadOnlyFileIsNotReplaced)
{
  std::string file = PathOf("ro.bln");
  MakeSample(file);
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  const std::vector<std::uint8_t> before = ReadWholeFile(file);
  TStorageNode root;
  root.IsFolder = true;
  // On POSIX systems, replacing a file by renaming needs rights on its folder and not on the file.
  // The file's own write permission therefore has to be respected explicitly, or a read-only file
  // would be replaced.
  EXPECT_EQ(WriteCompoundFile(file, root), STG_E_ACCESSDENIED);
  {
    // Opened for writing (root may), the first change cannot reach the file.
    TStorageFolder folder(file, ReadWriteExclusive, true);
    EXPECT_FALSE(folder.Add("X", false));
    EXPECT_EQ(folder.LastError(), STG_E_ACCESSDENIED);
  }
  EXPECT_EQ(ReadWholeFile(file), before);
}

TEST_F(CompoundFile, ShareModesKeepOutConflictingOpenings)
{
  std::string file = PathOf("share.bln");
  MakeSample(file);
  {
    TStorageFolder writer(file, ReadWriteExclusive, true);
    // Sharing is enforced between two openings in the same process too, and the constructor throws
    // because it has no return value to report with.
    EXPECT_THROW(TStorageFolder(file, ReadOnly, true), EStorageError);
  }
  TStorageFolder reader(file, ReadOnly, true);
  TStorageFolder secondReader(file, ReadOnly, true);
  try {
    // This opening denies nothing itself, yet it must fail because the readers before it deny
    // writing. Both directions of the share rules count.
    TStorageFolder writer(file, amOpenRead | amOpenWrite, true);
    FAIL() << "a writer opened a file whose readers deny writing";
  } catch (const EStorageError& e) {
    EXPECT_EQ(e.Code(), STG_E_SHAREVIOLATION);
  }
}

TEST_F(CompoundFile, OpeningIsDeferredUntilFirstUse)
{
  std::string file = PathOf("lazy.bln");
  // With false the constructor just records the name and mode. The file is neither created nor
  // checked until an operation needs it.
  TStorageFolder root(file, CreateMode, false);
  EXPECT_FALSE(root.IsOpen());
  EXPECT_FALSE(std::filesystem::exists(file));
  // The first operation opens the folder, creates the file and then makes the change, all within
  // this one call.
  ASSERT_TRUE(root.Add("X", true));
  EXPECT_TRUE(root.IsOpen());
  EXPECT_EQ(root.Name(), file);
  EXPECT_EQ(Listing(file).size(), 2u);
}

TEST_F(CompoundFile, TemporaryFileVanishesWithItsLastUser)
{
  std::string name;
  {
    TStorageFolder temp("", amCreate, true);
    // The path is known from the folder alone, so it is copied to a string outside the block to
    // check the file after the folder is gone.
    name = temp.Name();
    EXPECT_TRUE(TStorageFolder::IsStructured(name));
    WriteStream(temp, "S", "bytes");
    EXPECT_EQ(ReadStream(temp, "S"), "bytes");
  }
  EXPECT_FALSE(std::filesystem::exists(name));
}

TEST_F(CompoundFile, InvalidNamesAreRefused)
{
  TStorageFolder root(PathOf("names.bln"), CreateMode, true);
  for (std::string bad : {std::string(), std::string(32, 'a'), std::string("a/b"), std::string("a\\b"),
                          std::string("a:b"), std::string("a!"), std::string("\xff\xfe")}) {
    EXPECT_FALSE(root.Add(bad, false)) << bad;
    EXPECT_EQ(root.LastError(), STG_E_INVALIDNAME) << bad;
  }
  EXPECT_TRUE(root.Add(std::string(31, 'a'), false));
  EXPECT_TRUE(root.Add("Ж", false));
  // The clash check ignores case, so it has to leave out the element being renamed. Otherwise
  // changing just the case of a name would be refused as a duplicate.
  EXPECT_TRUE(root.Rename("Ж", "ж")) << "the same element in another case";
  EXPECT_THAT(Items(root, false), Contains("ж"));
  ASSERT_TRUE(root.Add("Second", false));
  EXPECT_FALSE(root.Rename("Second", "ж"));
  EXPECT_EQ(root.LastError(), STG_E_FILEALREADYEXISTS);
}

// ---------------------------------------------------------------------------------------
// Streams

TEST_F(CompoundFile, StreamSeekSizeCloneAndCopy)
{
  TStorageFolder root(PathOf("stream.bln"), CreateMode, true);
  WriteStream(root, "A", "0123456789");
  ASSERT_TRUE(root.Add("B", false));
  std::unique_ptr<TStorageStream> a, b;
  ASSERT_TRUE(root.GetFileStream("A", a));
  ASSERT_TRUE(root.GetFileStream("B", b));

  EXPECT_EQ(a->Seek(-3, soEnd), 7);
  // From position 7 this would lead to -3. The result is -1, and a position before the start is
  // never taken up.
  EXPECT_EQ(a->Seek(-10, soCurrent), -1);
  EXPECT_EQ(a->Seek(2, soBeginning), 2);
  auto clone = a->Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetPosition(), 2);
  // Copying starts at position 2 and advances both streams: five bytes leave a at 7 and b at 5.
  EXPECT_TRUE(a->CopyTo(*b, 5));
  EXPECT_EQ(a->GetPosition(), 7);
  EXPECT_EQ(Bytes(*b), "23456");
  // Three bytes remain in a and go to position 5 of b, giving eight in all. Reaching the end of
  // the source early still counts as success.
  EXPECT_TRUE(a->CopyTo(*b, 100)) << "copies what there is, at the destination's position";
  EXPECT_EQ(Bytes(*b), "23456789");
  char c = 0;
  EXPECT_EQ(clone->Read(&c, 1), 1);
  EXPECT_EQ(c, '2') << "a clone keeps its own position";

  // Seeking beyond the end is allowed and does not change the size by itself. The write at 10
  // extends the 8 bytes to 11, with bytes 8 and 9 as zeros.
  EXPECT_EQ(b->Seek(10, soBeginning), 10);
  EXPECT_EQ(b->Write("!", 1), 1);
  // The length is given explicitly because the text contains zero bytes, at which the string
  // constructor would otherwise stop.
  EXPECT_EQ(Bytes(*b), std::string("23456789\0\0!", 11)) << "a gap is filled with zeros";
  // The size belongs to the shared bytes while the position belongs to each stream, so the clone
  // sees the shortened content.
  a->SetSize(4);
  EXPECT_EQ(a->LastError(), STG_OK);
  EXPECT_EQ(Bytes(*clone), "0123") << "clones share the bytes";
  // A negative size is refused and the 4 bytes stay. As nothing is returned, the code must be read
  // from LastError.
  a->SetSize(-1);
  EXPECT_NE(a->LastError(), STG_OK);
  EXPECT_EQ(a->GetSize(), 4);

  TStatStg stat;
  ASSERT_TRUE(a->GetStats(stat, true));
  EXPECT_EQ(stat.Name, "A");
  EXPECT_EQ(stat.Type, STGTY_STREAM);
  EXPECT_EQ(stat.Size, 4u);
}

TEST_F(CompoundFile, StreamServesWhereAnyStreamDoes)
{
  TStorageFolder root(PathOf("any.bln"), CreateMode, true);
  ASSERT_TRUE(root.Add("Data", false));
  std::unique_ptr<TStorageStream> stream;
  ASSERT_TRUE(root.GetFileStream("Data", stream));
  TStream& any = *stream;
  TMemoryStream source(std::string_view("copied through the base"));
  // A count of 0 means the whole source, here 23 bytes, and not an empty copy.
  EXPECT_EQ(any.CopyFrom(source, 0), 23);
  any.SetPosition(7);
  char word[7];
  any.ReadBuffer(word, 7);
  EXPECT_EQ(std::string(word, 7), "through");
  any.SetPosition(20);
  // From position 20 just 3 of the 23 bytes are left for a request of 7. ReadBuffer raises in that
  // case, where Read would return the smaller count.
  EXPECT_THROW(any.ReadBuffer(word, 7), EReadError) << "a short read of the strict form";
  TMemoryStream target;
  ASSERT_TRUE(stream->Seek(0, soBeginning) == 0);
  // The destination can be any stream, not just one inside a compound file.
  EXPECT_TRUE(stream->CopyTo(target, 6));
  EXPECT_EQ(target.AsByteString(), "copied");
}

TEST(StorageStream, WithoutElementEveryOperationRaises)
{
  // A stream that was never attached to an element raises on use. That differs from one cut off by
  // a deletion or a revert, which returns 0 and sets LastError.
  TStorageStream stream;
  char c;
  EXPECT_FALSE(stream.IsOpen());
  try {
    stream.Read(&c, 1);
    FAIL();
  } catch (const EStorageError& e) {
    EXPECT_STREQ(e.what(), "Stream is nil");
  }
  EXPECT_THROW(stream.Write(&c, 1), EStorageError);
  EXPECT_THROW(stream.Seek(0, soBeginning), EStorageError);
  EXPECT_THROW(stream.SetSize(1), EStorageError);
  EXPECT_THROW(stream.Clone(), EStorageError);
  TStatStg stat;
  EXPECT_THROW(stream.GetStats(stat, false), EStorageError);
  EXPECT_THROW(stream.CopyTo(stream, 1), EStorageError);
}

// ---------------------------------------------------------------------------------------
// Flat files, damage, failed saves

TEST_F(CompoundFile, FlatFileIsConvertedAndRecognised)
{
  std::string file = PathOf("flat.txt");
  WriteWholeFile(file, {'f', 'l', 'a', 't'});
  EXPECT_FALSE(TStorageFolder::IsStructured(file));
  ASSERT_TRUE(TStorageFolder::Convert(file));
  EXPECT_TRUE(TStorageFolder::IsStructured(file));
  // The former content is kept whole as a single stream named CONTENTS in the new root.
  EXPECT_EQ(Listing(file)[1], "stream CONTENTS size=4 data=" + Hex("flat"));
  // Converting again succeeds without wrapping the file a second time, so it can be called without
  // asking IsStructured first.
  ASSERT_TRUE(TStorageFolder::Convert(file)) << "a compound file stays as it is";
  EXPECT_EQ(Listing(file).size(), 2u);
  EXPECT_FALSE(TStorageFolder::Convert(PathOf("missing")));
  EXPECT_FALSE(TStorageFolder::IsStructured(PathOf("missing")));
}

struct TDamageCase {
  const char* Name;
  // Makes the damaged file out of a sound one.
  void (*Damage)(std::vector<std::uint8_t>& Bytes);
  HRESULT Code;
  friend void PrintTo(const TDamageCase& c, std::ostream* os) { *os << c.Name; }
};

// The directory entry of the stream named File1.b3d in a sample file.
size_t EntryOf(const std::vector<std::uint8_t>& Bytes, const std::string& Name)
{
  // Directory entries store names as UTF-16 with the low byte first, so each letter is followed by
  // a zero byte. This simple widening works for ASCII names only.
  std::vector<std::uint8_t> utf16;
  for (char c : Name) {
    utf16.push_back(static_cast<std::uint8_t>(c));
    utf16.push_back(0);
  }
  auto it = std::search(Bytes.begin(), Bytes.end(), utf16.begin(), utf16.end());
  // Zero can stand for "not found" because the file begins with its header, so no directory entry
  // starts there. The name is the first field of an entry, which makes the match the start of the
  // entry.
  return it == Bytes.end() ? 0 : static_cast<size_t>(it - Bytes.begin());
}

// The fixture is already a test class, so just the parameter interface is added. TestWithParam
// would bring in the test base a second time.
class DamagedFile : public CompoundFile, public ::testing::WithParamInterface<TDamageCase> {};

TEST_P(DamagedFile, GivesAClearError)
{
  std::string file = PathOf("damaged.bln");
  MakeSample(file);
  auto bytes = ReadWholeFile(file);
  GetParam().Damage(bytes);
  WriteWholeFile(file, bytes);
  try {
    // The constructor opens at once and has to find the damage itself, before any element is asked
    // for.
    TStorageFolder root(file, ReadOnly, true);
    FAIL() << "a damaged file was opened";
  } catch (const EStorageError& e) {
    EXPECT_EQ(e.Code(), GetParam().Code);
    EXPECT_EQ(e.Message(), StorageErrorText(GetParam().Code));
  }
}

// The cases differ in how far reading gets. Without the format's signature at the start the code
// is STG_E_INVALIDHEADER; with an intact signature but an unusable structure behind it the code is
// STG_E_DOCFILECORRUPT. Byte 30 holds the sector size as a power of two, so 40 would mean sectors
// of 2^40 bytes.
INSTANTIATE_TEST_SUITE_P(
    Storage, DamagedFile,
    ::testing::Values(
        TDamageCase{"Empty", [](auto& b) { b.clear(); }, STG_E_INVALIDHEADER},
        TDamageCase{"FlatText", [](auto& b) { b.assign({'t', 'e', 'x', 't', ' ', 'f', 'i', 'l', 'e'}); },
                    STG_E_INVALIDHEADER},
        TDamageCase{"HeaderOnly", [](auto& b) { b.resize(512); }, STG_E_DOCFILECORRUPT},
        TDamageCase{"CutInHalf", [](auto& b) { b.resize(b.size() / 2); }, STG_E_DOCFILECORRUPT},
        TDamageCase{"SectorShiftWrong", [](auto& b) { b[30] = 40; }, STG_E_DOCFILECORRUPT},
        TDamageCase{"StreamLongerThanTheFile",
                    [](auto& b) {
                      size_t entry = EntryOf(b, "File1.b3d");
                      ASSERT_NE(entry, 0u);
                      // size field at 120 of the 128-byte entry
                      b[entry + 120] = 0xFF;
                      b[entry + 121] = 0xFF;
                      b[entry + 122] = 0xFF;
                      b[entry + 123] = 0x7F;
                    },
                    STG_E_DOCFILECORRUPT}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CompoundFile, MissingFileGivesAClearError)
{
  try {
    TStorageFolder root(PathOf("none.bln"), ReadOnly, true);
    FAIL();
  } catch (const EStorageError& e) {
    EXPECT_EQ(e.Code(), STG_E_FILENOTFOUND);
    EXPECT_FALSE(e.Message().empty());
  }
  TStorageFolder lazy(PathOf("none.bln"), ReadOnly, false);
  std::vector<std::string> names;
  // Although GetSubItems normally reports failure by its result, a deferred opening that fails
  // inside it throws, as the constructor would. Callers using deferred opening must expect
  // exceptions from the first operation.
  EXPECT_THROW(lazy.GetSubItems(names, true), EStorageError) << "deferred opening raises on first use";
}

TEST_F(CompoundFile, FailedSaveKeepsTheOldFileAndTheFolderAsItWas)
{
  std::filesystem::create_directory(FFolder / "sub");
  std::string file = PathOf("sub/lib.bln");
  MakeSample(file);
  TStorageFolder root(file, ReadWriteExclusive, true);
  auto before = ReadWholeFile(file);
  // The folder goes away under the open file: nothing can be written beside it.
  std::filesystem::rename(FFolder / "sub", FFolder / "gone");

  // In direct mode each change is saved immediately, so a save that fails makes the call itself
  // fail.
  EXPECT_FALSE(root.Add("New", false));
  EXPECT_EQ(root.LastError(), STG_E_PATHNOTFOUND);
  EXPECT_FALSE(root.Delete("Models"));
  EXPECT_FALSE(root.Rename("Models", "Other"));
  // The failed changes must also be taken back in memory: New is not listed and Models keeps its
  // name. Otherwise the open folder would show a state that the file does not have.
  EXPECT_THAT(Items(root, false), ElementsAre("$$Lib_structure$$"));
  EXPECT_THAT(Items(root, true), ElementsAre("Models"));
  EXPECT_EQ(ReadWholeFile(PathOf("gone/lib.bln")), before);
  // Counts the entries of the moved folder. The one expected is lib.bln itself.
  auto leftovers = std::distance(std::filesystem::directory_iterator(FFolder / "gone"),
                                 std::filesystem::directory_iterator());
  EXPECT_EQ(leftovers, 1) << "no temporary file is left behind";
}

TEST_F(CompoundFile, WrittenFileKeepsThePermissionsOfTheOldOne)
{
  std::string file = PathOf("perm.bln");
  MakeSample(file);
  // These rights, 0640, are set on purpose so that they can be recognised after the save. A save
  // that puts a new file in place of the old one has to carry them over.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read);
  {
    TStorageFolder root(file, ReadWriteExclusive, true);
    // Any change will do here, since its purpose is to make the file be written again.
    ASSERT_TRUE(root.Add("X", true));
  }
  EXPECT_EQ(std::filesystem::status(file).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
}

} // namespace
