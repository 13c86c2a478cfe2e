/*
 * Gives a test its own throwaway folder tree and small helpers for text and XML. SetUp builds the
 * tree and redirects the program and special folders into it, and TearDown undoes this before the
 * tree goes. ParseXml yields a node that ChildSummary can flatten into one comparable line.
 */
#include "settings/tests/SettingsTestSupport.h"

#include "services/Dialogs.h"
#include "settings/MakerLibraries.h"
#include "settings/SettingsFolders.h"

#include <fstream>
#include <iterator>

void TSettingsHome::SetUp()
{
  FHome = std::make_unique<TTempFolder>("kd_settings_");
  FRoot = FHome->Path();
  std::filesystem::create_directories(FRoot / "program");
  std::filesystem::create_directories(FRoot / "config");
  std::filesystem::create_directories(FRoot / "docs");
  SetProgramFolder(ProgramDir());
  SetSpecialFolderPath(CSIDL_APPDATA, ConfigDir());
  SetSpecialFolderPath(CSIDL_PERSONAL, DocsDir());
  TDialogs::ClearExcludeList();
  FDialogs = std::make_unique<TDialogAnswerer>();
}

void TSettingsHome::TearDown()
{
  FDialogs.reset();
  SetMakerLibraries(nullptr);
  SetProgramFolder("");
  SetSpecialFolderPath(CSIDL_APPDATA, "");
  SetSpecialFolderPath(CSIDL_PERSONAL, "");
  FHome.reset();
}

std::string TSettingsHome::ReadText(const std::string& FileName)
{
  std::ifstream in(FileName, std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void TSettingsHome::WriteText(const std::string& FileName, const std::string& Text)
{
  std::filesystem::create_directories(std::filesystem::path(FileName).parent_path());
  std::ofstream out(FileName, std::ios::binary);
  out << Text;
}

pugi::xml_node ParseXml(pugi::xml_document& Doc, const std::string& Text)
{
  // Whitespace that is an element's whole content is kept, so <a> </a> has the value " ".
  const pugi::xml_parse_result result =
      Doc.load_string(Text.c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single);
  // A failed expectation does not stop the test; the return below still runs.
  EXPECT_TRUE(result) << result.description();
  return Doc.document_element();
}

std::string ChildSummary(const pugi::xml_node& Node)
{
  std::string text;
  for (const pugi::xml_node& child : Node.children()) {
    // Comments and bare text are skipped: <r><a>1</a><b/></r> gives "a=1;b=".
    if (child.type() != pugi::node_element)
      continue;
    if (!text.empty())
      text += ';';
    text += std::string(child.name()) + "=" + child.child_value();
  }
  return text;
}
