/*
 * Checks the kernel's log, which is switched on by the presence of its file: opening does nothing
 * when the file is missing, and otherwise starts it anew between a Start and a Finish line. The
 * log is one state for the whole process, so the fixture closes it after each test.
 */
#include "kernel3d/MeshFilling.h"
#include "persistence/TempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadAll(const std::filesystem::path& p)
{
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class KernelLog : public testing::Test {
protected:
  // A folder of each test's own: the test programs run side by side.
  TTempFolder Folder{"kernel3d_log_"};
  // Built from Folder, so it must stay declared after it.
  std::filesystem::path Path = Folder.PathOf("kernel3d_testDS.log");
  void TearDown() override { CloseDSLog(); }
};

TEST_F(KernelLog, WithoutTheFileNothingIsWritten)
{
  OpenDSLog(Path.string());
  EXPECT_FALSE(DSLogActive());
  WriteDSLog("line");
  CloseDSLog();
  EXPECT_FALSE(std::filesystem::exists(Path));
}

TEST_F(KernelLog, AnExistingFileIsRestartedAndFramed)
{
  std::ofstream(Path) << "old run\r\n";
  OpenDSLog(Path.string());
  EXPECT_TRUE(DSLogActive());
  WriteDSLog("first");
  // An empty line is dropped: the text below has "second" directly after "first".
  WriteDSLog("");
  WriteDSLog("second");
  CloseDSLog();
  EXPECT_FALSE(DSLogActive());
  const std::string text = ReadAll(Path);
  EXPECT_EQ(text.rfind("Start: ", 0), 0u) << text;
  EXPECT_EQ(text.find("old run"), std::string::npos);
  const size_t body = text.find("\r\nfirst\r\nsecond\r\nFinish: ");
  EXPECT_NE(body, std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST_F(KernelLog, AFailingWriteSwitchesLoggingOff)
{
  std::ofstream(Path) << "";
  OpenDSLog(Path.string());
  ASSERT_TRUE(DSLogActive());
  std::filesystem::remove(Path);
  // A directory in the file's place cannot be opened for writing, so the next write fails. It must
  // switch logging off without throwing.
  std::filesystem::create_directory(Path);
  WriteDSLog("lost");
  EXPECT_FALSE(DSLogActive());
  std::filesystem::remove(Path);
}

} // namespace
