// A scratch folder for settings files and a store of drawing settings of the test's
// own, so that no test sees another's settings object.
#pragma once

#include "drawings/settings/CreateDrawingsParams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

class DrawingSettingsTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    std::random_device seed;
    FDir = std::filesystem::temp_directory_path() / ("kd_drawset_" + std::to_string(seed()));
    std::filesystem::create_directories(FDir);
    FPrevious = SetCreateDrawingsParamsStore(&FStore);
  }
  void TearDown() override
  {
    SetCreateDrawingsParamsStore(FPrevious);
    std::error_code ec;
    std::filesystem::remove_all(FDir, ec);
  }

  std::string FilePath(const std::string& Name) const { return (FDir / Name).string(); }
  std::string WriteFile(const std::string& Name, const std::string& Text) const
  {
    const std::string path = FilePath(Name);
    std::ofstream(path, std::ios::binary) << Text;
    return path;
  }
  static std::string ReadFile(const std::string& Path)
  {
    std::ifstream in(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // A settings document around Body.
  static std::string Document(const std::string& Body)
  {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Mavor_Create_Drawings>" + Body + "</Mavor_Create_Drawings>";
  }

  std::filesystem::path FDir;
  TCreateDrawingsParamsStore FStore;
  TCreateDrawingsParamsStore* FPrevious = nullptr;
};
