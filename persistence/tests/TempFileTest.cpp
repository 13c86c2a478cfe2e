/*
 * Checks who owns temporary files and folders: TTempFile and TTempFolder create their entry on
 * construction and remove it on destruction, unless Release has given it up. Inner scopes end the
 * owners early so that the disk can be examined afterwards. The tests work inside a TTempFolder of
 * their own where they need a parent folder.
 */
#include "persistence/TempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky.
mode_t ModeOf(const std::string& Path)
{
  struct stat st {};
  EXPECT_EQ(stat(Path.c_str(), &st), 0) << Path;
  return st.st_mode & 07777;
}

} // namespace

TEST(TempFile, FileIsNewPrivateOpenAndGoesWithItsOwner)
{
  const TTempFolder folder("kd_tempfile_");
  std::string path;
  {
    TTempFile file("pre.", folder.Path());
    path = file.Path();
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(folder.Path()));
    EXPECT_EQ(fs::path(path).filename().string().rfind("pre.", 0), 0u);
    // The four characters of "pre." plus six generated ones.
    EXPECT_EQ(fs::path(path).filename().string().size(), 4u + 6u);
    EXPECT_EQ(fs::file_size(path), 0u);
    EXPECT_EQ(ModeOf(path), 0600u);
    ASSERT_GE(file.Handle(), 0);
    EXPECT_EQ(write(file.Handle(), "abc", 3), 3);
    EXPECT_EQ(fs::file_size(path), 3u);
    // Same prefix and folder while the first file still exists, so the names have to differ.
    TTempFile other("pre.", folder.Path());
    EXPECT_NE(other.Path(), path);
  }
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::is_empty(folder.Path()));
}

TEST(TempFile, ReleasedFileAndTakenHandleStay)
{
  const TTempFolder folder("kd_tempfile_");
  std::string path;
  int handle = -1;
  {
    TTempFile file("kept", folder.Path());
    // From here closing the handle is the test's job; the object reports -1.
    handle = file.TakeHandle();
    EXPECT_EQ(file.Handle(), -1);
    path = file.Release();
    EXPECT_EQ(path, file.Path());
  }
  EXPECT_TRUE(fs::exists(path));
  // The owner did not close the handle it gave away.
  EXPECT_EQ(write(handle, "x", 1), 1);
  EXPECT_EQ(close(handle), 0);
  EXPECT_EQ(fs::file_size(path), 1u);
}

TEST(TempFile, FolderIsPrivateAndGoesWithWhatItHolds)
{
  std::string path;
  {
    const TTempFolder folder("kd_tempfolder_");
    path = folder.Path();
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(TempFolder()));
    EXPECT_EQ(ModeOf(path), 0700u);
    fs::create_directories(folder.PathOf("a/b"));
    TTempFile inside("f", folder.PathOf("a/b"));
    // Released, so only the folder's own removal can take this file away.
    inside.Release();
    // Taking the writing right away does not keep the folder.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec);
  }
  EXPECT_FALSE(fs::exists(path));
  std::string kept;
  {
    TTempFolder folder("kd_tempfolder_");
    kept = folder.Release();
  }
  EXPECT_TRUE(fs::is_directory(kept));
  // A released folder has no owner left to delete it.
  fs::remove_all(kept);
}

TEST(TempFile, MissingFolderIsAnErrorWithTheSystemsCode)
{
  const TTempFolder folder("kd_tempfile_");
  const std::string missing = folder.PathOf("missing");
  try {
    TTempFile file("x", missing);
    FAIL() << "made " << file.Path();
  } catch (const ETempFileError& e) {
    EXPECT_EQ(e.code().value(), ENOENT);
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
  // The folder class reports a missing parent with the same error type.
  EXPECT_THROW(TTempFolder("x", missing), ETempFileError);
}
