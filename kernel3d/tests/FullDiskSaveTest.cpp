// Saving the material list and the stroke font onto a full disk: the save reports the
// failure and the file that was there stays as it was. The full disk is a limit on the
// size of written files, set in a child process so that it never reaches other tests.
#include "kernel3d/Font3D.h"
#include "kernel3d/Material.h"
#include "persistence/Stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class TSaveOutcome { Saved, Refused, Threw, Crashed };

std::ostream& operator<<(std::ostream& os, TSaveOutcome o)
{
  static const char* const Names[] = {"saved", "refused", "threw", "crashed"};
  return os << Names[static_cast<int>(o)];
}

// Runs Save in a child whose files cannot grow beyond Limit bytes; a write beyond it
// fails with EFBIG (SIGXFSZ is ignored), as on a disk that runs full.
TSaveOutcome SaveWithFileSizeLimit(std::uintmax_t Limit, const std::function<bool()>& Save)
{
  const pid_t pid = fork();
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(Limit), static_cast<rlim_t>(Limit)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      _exit(3);
    }
    int code = 2;
    try {
      code = Save() ? 0 : 1;
    } catch (...) {
    }
    _exit(code);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
    return TSaveOutcome::Crashed;
  }
  switch (WEXITSTATUS(status)) {
  case 0:
    return TSaveOutcome::Saved;
  case 1:
    return TSaveOutcome::Refused;
  case 2:
    return TSaveOutcome::Threw;
  default:
    return TSaveOutcome::Crashed;
  }
}

std::string FileText(const std::filesystem::path& Path)
{
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void FillList(TMaterialList& List, int Count)
{
  for (int i = 0; i < Count; ++i) {
    TMaterial* m = List.AddMaterial("Material " + std::to_string(i));
    m->SetPath("textures/wood" + std::to_string(i) + ".jpg");
    m->SetTexSY(static_cast<float>(100 + i));
  }
}

bool SaveFont(const TFont3D& Font, const std::string& Path)
{
  try {
    Font.SaveToFile(Path);
  } catch (const EFCreateError&) {
    return false;
  }
  return true;
}

struct TFullDiskCase {
  const char* Name;
  // Writes the small file that is there before.
  std::function<bool(const std::string&)> SaveSmall;
  // A save of much more than the small file holds.
  std::function<bool(const std::string&)> SaveLarge;
  friend void PrintTo(const TFullDiskCase& c, std::ostream* os) { *os << c.Name; }
};

const TFullDiskCase FullDiskCases[] = {
    {"MaterialFile",
     [](const std::string& path) {
       TMaterialList list;
       FillList(list, 1);
       return list.SaveToFile(path);
     },
     [](const std::string& path) {
       TMaterialList list;
       FillList(list, 300);
       // A refusal without its reason counts as a crash.
       std::string reason;
       const bool saved = list.SaveToFile(path, &reason);
       if (!saved && reason != "Не удалось сохранить список материалов в файл " + path + ": " + std::strerror(EFBIG))
         std::abort();
       return saved;
     }},
    {"MaterialXmlFile",
     [](const std::string& path) {
       TMaterialList list;
       FillList(list, 1);
       return list.SaveToFileXml(path);
     },
     [](const std::string& path) {
       TMaterialList list;
       FillList(list, 300);
       // A refusal without its reason counts as a crash.
       std::string reason;
       const bool saved = list.SaveToFileXml(path, &reason);
       if (!saved && reason != "Не удалось сохранить список материалов в файл " + path + ": " + std::strerror(EFBIG))
         std::abort();
       return saved;
     }},
    {"FontFile",
     [](const std::string& path) {
       TFont3D font;
       return SaveFont(font, path);
     },
     [](const std::string& path) {
       TFont3D font;
       font.LoadFromRes("Font3D");
       return SaveFont(font, path);
     }},
};

class FullDisk : public testing::TestWithParam<TFullDiskCase> {
protected:
  void SetUp() override
  {
    std::string pattern = testing::TempDir() + "/fulldisk_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    FFolder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(FFolder); }

  std::filesystem::path FFolder;
};

TEST_P(FullDisk, SaveFailsAndKeepsTheOldFile)
{
  const TFullDiskCase& c = GetParam();
  const std::filesystem::path path = FFolder / "saved.file";
  ASSERT_TRUE(c.SaveSmall(path.string()));
  const std::string before = FileText(path);
  ASSERT_FALSE(before.empty());

  EXPECT_EQ(SaveWithFileSizeLimit(before.size(), [&] { return c.SaveLarge(path.string()); }), TSaveOutcome::Refused);
  const std::string after = FileText(path);
  EXPECT_EQ(after.size(), before.size());
  EXPECT_TRUE(after == before) << "the old file was changed";
  // Nothing of the failed save is left beside the file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FFolder), std::filesystem::directory_iterator()), 1);

  // With room the same save replaces the file.
  ASSERT_TRUE(c.SaveLarge(path.string()));
  EXPECT_GT(FileText(path).size(), before.size());
}

INSTANTIATE_TEST_SUITE_P(Savers, FullDisk, testing::ValuesIn(FullDiskCases),
                         [](const testing::TestParamInfo<TFullDiskCase>& i) { return std::string(i.param.Name); });

}  // namespace
