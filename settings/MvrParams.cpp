#include "settings/MvrParams.h"

#include "persistence/ReplaceFile.h"
#include "persistence/XmlFile.h"
#include "platform/WindowMessages.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "settings/RunApplication.h"
#include "settings/SettingsValues.h"

#include <atomic>
#include <cstring>
#include <filesystem>

namespace {
std::atomic<TMvrParams*> TheSettings{nullptr};
}

TMvrParams* MvrParams() { return TheSettings.load(); }
TMvrParams* SetMvrParams(TMvrParams* Params) { return TheSettings.exchange(Params); }

TCutEdgeDocument* SettingsCutPresets()
{
  TMvrParams* params = MvrParams();
  return params ? &params->CutEdgeDoc() : nullptr;
}

namespace {

constexpr unsigned SettingsParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

// False for a missing or broken file (its tree is then empty); a file refused for its
// nesting or encoding raises EXmlFileError.
bool LoadDocument(pugi::xml_document& doc, const std::string& fileName)
{
  return LoadXmlFile(doc, fileName, SettingsParseOptions);
}

} // namespace

TMvrParams::TMvrParams(std::string AFileName, bool SaveOnDestroy)
    : FFileName(std::move(AFileName)), FSaveOnDestroy(SaveOnDestroy)
{
  FFormData.append_child("FormData");
  FColors = std::make_unique<TMvrParamsColors>(FDrafting);
  FParamsGL = std::make_unique<TMvrParamsGL>();
  FPaths = std::make_shared<TMvrParamsPaths>();
  FMebel = std::make_unique<TMvrParamsMebel>();
  FLines = std::make_unique<TMvrParamsLines>(FDrafting);
  FText = std::make_unique<TMvrParamsText>();
  FMain = std::make_unique<TMvrParamsMain>();
  FDrawing = std::make_unique<TMvrParamsDrawing>(FDrafting);
  FClipboardPasteParams = std::make_unique<TMvrModelViewParams>();
  FSaveToLinesParams = std::make_unique<TMvrModelViewParams>();
  FPrintModelParams = std::make_unique<TMvrModelViewParams>();
  FModelTreeOptions = std::make_unique<TMvrModelTreeOptions>();
  FSettingsNotificationMessage = RegisterWindowMessage("Mavor10OptionsChanged");
}

TMvrParams::~TMvrParams()
{
  if (FSaveOnDestroy && !FFileName.empty()) {
    try {
      SaveToIni();
    } catch (const std::exception&) {
      // A destructor must not throw; SaveToIni has told the user what it could.
    }
  }
  DeActivate();
}

void TMvrParams::Reload()
{
  if (!FFileName.empty())
    LoadFromIni();
  if (FCutEdgeDoc)
    FCutEdgeDoc->LoadFromFile(GetCutEdgeFileName());
}

void TMvrParams::LoadFromIni()
{
  pugi::xml_document doc;
  try {
    LoadDocument(doc, FFileName); // a missing or broken file reads as defaults
  } catch (const EXmlFileError&) {
    // So does a refused one; saving then tells the user and leaves it alone.
  }
  pugi::xml_node root = doc.document_element();
  if (!root)
    root = doc.append_child("Settings");
  for (const TSettingsSection& section : SettingsSections())
    section.Load(*this, FindOrCreateChild(root, section.Name));
  FFormData.reset();
  pugi::xml_node formData = FFormData.append_child("FormData");
  if (pugi::xml_node stored = root.child("FormData"))
    CopyXmlElement(stored, formData);
}

bool TMvrParams::SaveToIni()
{
  pugi::xml_document doc;
  bool parsed = false;
  try {
    parsed = LoadDocument(doc, FFileName);
  } catch (const EXmlFileError& E) {
    // Merging into a file that could not be read would lose what it holds.
    TDialogs::ErrBox(TranslateFmt("Не удалось сохранить настройки в файл %s: %s", {FFileName, E.Message()}));
    return false;
  }
  std::error_code ec;
  namespace fs = std::filesystem;
  const fs::file_status old = fs::status(FFileName, ec);
  const fs::perms writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  // A read-only file is left to the refusal of the write below.
  if (!parsed && fs::is_regular_file(old) && (old.permissions() & writable) != fs::perms::none) {
    // A file that is no XML is replaced by the settings, as it always was; what it held
    // stays beside it, so a hand edit gone wrong costs nothing.
    KeepDamagedCopy(FFileName);
  }
  DeclareXmlUtf8(doc);
  pugi::xml_node root = doc.document_element();
  if (!root)
    root = doc.append_child("Settings");
  root.set_name("Settings");
  for (const TSettingsSection& section : SettingsSections())
    section.Save(*this, FindOrCreateChild(root, section.Name));
  CopyXmlElement(FFormData.document_element(), FindOrCreateChild(root, "FormData"));

  const std::string text = XmlDocumentText(doc);
  // Written beside the old file and renamed over it: a failed write keeps the old
  // settings instead of leaving a truncated file.
  const int error = WriteFileReplacing(FFileName, [&](std::FILE* file) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
  });
  if (error != 0)
    TDialogs::ErrBox(TranslateFmt("Не удалось сохранить настройки в файл %s: %s", {FFileName, std::strerror(error)}));

  bool presetsSaved = true;
  if (FCutEdgeDoc) {
    try {
      FCutEdgeDoc->SaveToFile(GetCutEdgeFileName());
    } catch (const EWriteError& E) {
      // A read-only presets file is a shared one and stays as it was without a word; one
      // that failed to load is not written over either, but then the presets edited since
      // are lost, and the user must learn it.
      if (FCutEdgeDoc->IsUnreadFile(GetCutEdgeFileName())) {
        TDialogs::ErrBox(TranslateFmt("Не удалось сохранить настройки в файл %s: %s", {GetCutEdgeFileName(), E.what()}));
        presetsSaved = false;
      }
    }
  }
  return error == 0 && presetsSaved;
}

TCutEdgeDocument& TMvrParams::GetCutEdgeDoc()
{
  if (!FCutEdgeDoc) {
    FCutEdgeDoc = std::make_unique<TCutEdgeDocument>();
    const std::string fileName = GetCutEdgeFileName();
    if (!fileName.empty()) {
      try {
        FCutEdgeDoc->LoadFromFile(fileName);
      } catch (const EReadError&) {
      } catch (const EWriteError&) {
      }
    }
  }
  return *FCutEdgeDoc;
}

std::string TMvrParams::GetCutEdgeFileName() const
{
  if (FFileName.empty())
    return {};
  const std::filesystem::path folder = std::filesystem::path(FFileName).parent_path();
  return (folder / "CutEdge.xml").string();
}

pugi::xml_node TMvrParams::GetFormParams(const std::string& FormClassName)
{
  return FindOrCreateChild(FFormData.document_element(), FormClassName.c_str());
}

void TMvrParams::SaveWindowSize(const std::string& FormClassName, const TWindowPlacement& Placement)
{
  SaveWindowPlacement(GetFormParams(FormClassName), Placement);
}

void TMvrParams::LoadWindowSize(const std::string& FormClassName, TWindowPlacement& Placement, int DesktopWidth,
                                int DesktopHeight)
{
  LoadWindowPlacement(GetFormParams(FormClassName), Placement, DesktopWidth, DesktopHeight);
}

pugi::xml_node TMvrParams::FindOrCreateGridNode(const std::string& AName)
{
  return FindOrCreateChild(FindOrCreateChild(FFormData.document_element(), AName.c_str()), "ColWidths");
}

void TMvrParams::SaveGridColumns(const TGridColumns& Grid, const std::string& AName)
{
  pugi::xml_node widths = FindOrCreateGridNode(AName);
  for (size_t i = size_t(std::max(Grid.FixedCols, 0)); i < Grid.ColWidths.size(); ++i)
    WriteSettingInt(widths, ("Col" + std::to_string(i)).c_str(), Grid.ColWidths[i]);
}

void TMvrParams::LoadGridColumns(TGridColumns& Grid, const std::string& AName)
{
  const pugi::xml_node widths = FindOrCreateGridNode(AName);
  for (size_t i = size_t(std::max(Grid.FixedCols, 0)); i < Grid.ColWidths.size(); ++i)
    Grid.ColWidths[i] = ReadSettingOrdinal<int32_t>(widths, ("Col" + std::to_string(i)).c_str(), Grid.ColWidths[i]);
}

bool TMvrParams::RunApplication(const std::string& ExeName, const std::string& FileName, const std::string& Params)
{
  return ::RunApplication(*this, ExeName, FileName, Params);
}
