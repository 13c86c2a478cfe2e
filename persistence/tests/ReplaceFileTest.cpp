#include "persistence/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "TestFiles.h"

namespace {

const std::vector<std::uint8_t> OldBytes = {'o', 'l', 'd'};

bool WriteNew(std::FILE* File)
{
  return std::fputs("new", File) >= 0;
}

mode_t ModeOf(const std::string& FileName)
{
  struct stat st {};
  EXPECT_EQ(stat(FileName.c_str(), &st), 0) << FileName;
  return st.st_mode & 07777;
}

size_t FilesIn(const std::filesystem::path& Folder)
{
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(Folder), {}));
}

struct TModeCase {
  mode_t Mode;
  int Expected;
  friend void PrintTo(const TModeCase& c, std::ostream* os) { *os << std::oct << c.Mode; }
};

class ReplaceFileMode : public TScratchFolder, public testing::WithParamInterface<TModeCase> {};

// Whoever runs the test: an old file without any write bit is kept, also for root.
TEST_P(ReplaceFileMode, FileWithoutWriteBitIsKept)
{
  const std::string file = PathOf("Settings.xml");
  WriteWholeFile(file, OldBytes);
  ASSERT_EQ(chmod(file.c_str(), GetParam().Mode), 0);
  bool called = false;
  const int error = WriteFileReplacing(file, [&](std::FILE* f) {
    called = true;
    return WriteNew(f);
  });
  EXPECT_EQ(error, GetParam().Expected) << std::strerror(error);
  EXPECT_EQ(called, GetParam().Expected == 0) << "the writer runs only when the file may be replaced";
  const std::vector<std::uint8_t> expected =
      GetParam().Expected == 0 ? std::vector<std::uint8_t>{'n', 'e', 'w'} : OldBytes;
  EXPECT_EQ(ReadWholeFile(file), expected);
  EXPECT_EQ(ModeOf(file), GetParam().Mode);
  EXPECT_EQ(FilesIn(FFolder), 1u) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Modes, ReplaceFileMode,
                         testing::Values(TModeCase{0444, EACCES}, TModeCase{0400, EACCES}, TModeCase{0555, EACCES},
                                         TModeCase{0644, 0}, TModeCase{0200, 0}),
                         [](const auto& info) {
                           char name[16];
                           std::snprintf(name, sizeof name, "m%04o", static_cast<unsigned>(info.param.Mode));
                           return std::string(name);
                         });

class ReplaceFileLink : public TScratchFolder {};

TEST_F(ReplaceFileLink, ReadOnlyFileBehindALinkIsKept)
{
  const std::string file = PathOf("table.dbf");
  const std::string link = PathOf("link.dbf");
  WriteWholeFile(file, OldBytes);
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  std::filesystem::create_symlink(file, link);
  EXPECT_EQ(WriteFileReplacing(link, WriteNew), EACCES);
  EXPECT_EQ(ReadWholeFile(file), OldBytes);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
}

// An unprivileged user may replace any file of a folder it can write, as rename asks
// nothing of the file itself. Here another user's file that has a write bit (so the
// mode rule lets it pass) must be refused by asking whether this user may write it.
TEST(ReplaceFileAccess, AnotherUsersFileIsKeptInAFolderTheUserMayWrite)
{
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root to act as another user";
  constexpr uid_t Nobody = 65534;
  std::string pattern = (std::filesystem::temp_directory_path() / "kdaccessXXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  ASSERT_NE(mkdtemp(name.data()), nullptr);
  const std::filesystem::path folder = name.data();
  // Writable by everyone and without the sticky bit, so nothing but the check refuses.
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  const std::string target = (folder / "doc.xbs").string();
  const std::string control = (folder / "control.xbs").string();
  const std::string probe = (folder / "probe").string();
  for (const std::string& f : {target, control}) {
    WriteWholeFile(f, OldBytes);
    ASSERT_EQ(chmod(f.c_str(), 0644), 0);
    ASSERT_EQ(chown(f.c_str(), 0, 0), 0);
  }

  // Exit codes of the child: what went wrong, or 0.
  enum { ChildOk, ChildNoUser, ChildCannotCreate, ChildCannotRename, ChildNotRefused, ChildWriterCalled };
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)
      _exit(ChildNoUser);
    // The folder lets this user replace root's files: a rename over the control file
    // goes through.
    const int fd = open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
    if (fd < 0 || write(fd, "new", 3) != 3 || close(fd) != 0)
      _exit(ChildCannotCreate);
    if (rename(probe.c_str(), control.c_str()) != 0)
      _exit(ChildCannotRename);
    bool called = false;
    const int error = WriteFileReplacing(target, [&](std::FILE* f) {
      called = true;
      return WriteNew(f);
    });
    _exit(called ? ChildWriterCalled : error == EACCES ? ChildOk : ChildNotRefused);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), ChildOk);
  EXPECT_EQ(ReadWholeFile(control), (std::vector<std::uint8_t>{'n', 'e', 'w'})) << "the rename was possible";
  EXPECT_EQ(ReadWholeFile(target), OldBytes);
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(FilesIn(folder), 2u) << "no temporary file is left";
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

} // namespace

namespace {

// The names in Folder, sorted.
std::vector<std::string> NamesIn(const std::filesystem::path& Folder)
{
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(Folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A save of File in a child that dies in the middle of writing, as a killed program.
void SaveKilledHalfWay(const std::string& File)
{
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    WriteFileReplacing(File, [](std::FILE* f) {
      std::fputs("half", f);
      std::fflush(f);
      _exit(0);
      return true;
    });
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the writer ran";
}

} // namespace

class ReplaceFileStale : public TScratchFolder {};

// A save killed before its rename leaves its new file; the next save of the same file
// removes it, and nothing else of the folder, whatever its name.
TEST_F(ReplaceFileStale, TheNextSaveRemovesWhatAKilledOneLeft)
{
  const std::string file = PathOf("lib.bbb");
  WriteWholeFile(file, OldBytes);
  // Not this file's, or not a save's: names like it, another file's, a folder, a link.
  const std::vector<std::string> foreign = {".lib.bbb.swp", ".lib.bbb.~kd12345", ".lib.bbb.~kd1234567",
                                            ".lib.bbb.~kd12-456", "lib.bbb.~kdABCDEF", ".other.bbb.~kdABCDEF",
                                            ".lib.bbb.abcdef", "lib.bbb~"};
  for (const std::string& name : foreign)
    WriteWholeFile(PathOf(name), OldBytes);
  std::filesystem::create_directory(PathOf(".lib.bbb.~kdFOLDER"));
  std::filesystem::create_symlink(PathOf("lib.bbb~"), PathOf(".lib.bbb.~kdLINKED"));
  const std::vector<std::string> before = NamesIn(FFolder);

  SaveKilledHalfWay(file);
  const std::vector<std::string> left = NamesIn(FFolder);
  EXPECT_EQ(left.size(), before.size() + 1) << "what the killed save left";
  // A second killed save removes the first one's file and leaves its own.
  SaveKilledHalfWay(file);
  EXPECT_EQ(ReadWholeFile(file), OldBytes);
  const std::vector<std::string> leftAgain = NamesIn(FFolder);
  EXPECT_EQ(leftAgain.size(), before.size() + 1);
  EXPECT_NE(leftAgain, left);

  EXPECT_EQ(WriteFileReplacing(file, WriteNew), 0);
  EXPECT_EQ(ReadWholeFile(file), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
  EXPECT_EQ(NamesIn(FFolder), before);
  for (const std::string& name : foreign)
    EXPECT_EQ(ReadWholeFile(PathOf(name)), OldBytes) << name;
  EXPECT_TRUE(std::filesystem::is_directory(PathOf(".lib.bbb.~kdFOLDER")));
  EXPECT_TRUE(std::filesystem::is_symlink(PathOf(".lib.bbb.~kdLINKED")));
}

// A save of the same file still writing in another process keeps its new file and
// ends as it would alone.
TEST_F(ReplaceFileStale, ASaveStillWritingIsLeftAlone)
{
  const std::string file = PathOf("Settings.xml");
  WriteWholeFile(file, OldBytes);
  int go[2], ready[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int error = WriteFileReplacing(file, [&](std::FILE* f) {
      char c = 0;
      if (write(ready[1], "r", 1) != 1 || read(go[0], &c, 1) != 1)
        return false;
      return std::fputs("child", f) >= 0;
    });
    _exit(error == 0 ? 0 : 1);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(NamesIn(FFolder).size(), 2u);
  EXPECT_EQ(WriteFileReplacing(file, WriteNew), 0);
  EXPECT_EQ(NamesIn(FFolder).size(), 2u) << "the child's new file stays";
  ASSERT_EQ(write(go[1], "g", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's save went through";
  EXPECT_EQ(ReadWholeFile(file), (std::vector<std::uint8_t>{'c', 'h', 'i', 'l', 'd'}));
  EXPECT_EQ(NamesIn(FFolder), (std::vector<std::string>{"Settings.xml"}));
  for (int fd : {go[0], go[1], ready[0], ready[1]})
    close(fd);
}
