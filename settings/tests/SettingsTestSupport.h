// A temporary home for the settings tests: the program, configuration and
// documents folders point into a fresh folder, the message exclusions start clean,
// and dialogs are answered by a recorder.
#pragma once

#include "persistence/TempFile.h"
#include "services/DialogAnswerer.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <string>

class TSettingsHome : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  std::string ProgramDir() const { return (FRoot / "program/").string(); }
  std::string ConfigDir() const { return (FRoot / "config/").string(); }
  std::string DocsDir() const { return (FRoot / "docs/").string(); }
  // "<config>/Mavor10/"
  std::string SettingsDir() const { return ConfigDir() + "Mavor10/"; }
  std::string DocumentsDir() const { return DocsDir() + "Mavor10/"; }
  std::string SettingsFile() const { return SettingsDir() + "Settings.xml"; }

  static std::string ReadText(const std::string& FileName);
  static void WriteText(const std::string& FileName, const std::string& Text);

  std::unique_ptr<TTempFolder> FHome;
  std::filesystem::path FRoot;
  std::unique_ptr<TDialogAnswerer> FDialogs;
};

// A document from XML text (fails the test when it does not parse).
pugi::xml_node ParseXml(pugi::xml_document& Doc, const std::string& Text);
// The element texts of a node's children, "name=value" each, in order.
std::string ChildSummary(const pugi::xml_node& Node);
