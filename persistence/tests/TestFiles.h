// Helpers of the persistence tests: a scratch folder per test, whole-file reads and
// writes, and running a checker program without a shell.
#pragma once

#include "persistence/TempFile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class TScratchFolder : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  std::string PathOf(const std::string& Name) const { return (FFolder / Name).string(); }

  std::unique_ptr<TTempFolder> FScratch;
  std::filesystem::path FFolder;
};

std::vector<std::uint8_t> ReadWholeFile(const std::string& FileName);
void WriteWholeFile(const std::string& FileName, const std::vector<std::uint8_t>& Bytes);

struct TProgramResult {
  int ExitCode = -1;
  std::string Output; // standard output
};

// Runs Program with exactly these arguments (no shell) and collects its output.
TProgramResult RunProgram(const std::string& Program, const std::vector<std::string>& Arguments);
