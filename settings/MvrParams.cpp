#include "settings/MvrParams.h"

#include "persistence/ReplaceFile.h"
#include "platform/WindowMessages.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "settings/RunApplication.h"
#include "settings/SettingsValues.h"

#include <cstring>
#include <filesystem>
#include <sstream>

TMvrParams* MvrParams = nullptr;

namespace {

constexpr unsigned SettingsParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

bool LoadDocument(pugi::xml_document& doc, const std::string& fileName)
{
  if (doc.load_file(fileName.c_str(), SettingsParseOptions, pugi::encoding_auto))
    return true;
  doc.reset(); // a broken file leaves a partial tree behind
  return false;
}

void EnsureDeclaration(pugi::xml_document& doc)
{
  pugi::xml_node first = doc.first_child();
  if (first && first.type() == pugi::node_declaration)
    return;
  pugi::xml_node decl = doc.prepend_child(pugi::node_declaration);
  decl.append_attribute("version").set_value("1.0");
  decl.append_attribute("encoding").set_value("UTF-8");
}

} // namespace

TMvrParams::TMvrParams(std::string AFileName, bool SaveOnDestroy)
    : FFileName(std::move(AFileName)), FSaveOnDestroy(SaveOnDestroy)
{
  FFormData.append_child("FormData");
  FColors = std::make_unique<TMvrParamsColors>();
  FParamsGL = std::make_unique<TMvrParamsGL>();
  FPaths = std::make_shared<TMvrParamsPaths>();
  FMebel = std::make_unique<TMvrParamsMebel>();
  FLines = std::make_unique<TMvrParamsLines>();
  FText = std::make_unique<TMvrParamsText>();
  FMain = std::make_unique<TMvrParamsMain>();
  FDrawing = std::make_unique<TMvrParamsDrawing>();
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
  LoadDocument(doc, FFileName); // a missing or broken file reads as defaults
  pugi::xml_node root = doc.document_element();
  if (!root)
    root = doc.append_child("Settings");
  FMain->LoadFromXml(FindOrCreateChild(root, "Main"));
  FPaths->LoadFromXml(FindOrCreateChild(root, "Paths"));
  FParamsGL->LoadFromXml(FindOrCreateChild(root, "Set3D"));
  FColors->LoadFromXml(FindOrCreateChild(root, "Colors"));
  FMebel->LoadFromXml(FindOrCreateChild(root, "Furniture"));
  FLines->LoadFromXml(FindOrCreateChild(root, "Lines"));
  FText->LoadFromXml(FindOrCreateChild(root, "Text"));
  FDrawing->LoadFromXml(FindOrCreateChild(root, "Drawings"));
  FFurnPositions.LoadFromXml(FindOrCreateChild(root, "FurnPositions"));
  TDialogs::LoadFromXml(FindOrCreateChild(root, "Dialogs"));
  FClipboardPasteParams->LoadFromXml(FindOrCreateChild(root, "ClipboardPasteParams"));
  FSaveToLinesParams->LoadFromXml(FindOrCreateChild(root, "SaveToLinesParams"));
  FPrintModelParams->LoadFromXml(FindOrCreateChild(root, "PrintModelParams"));
  FModelTreeOptions->LoadFrom(FindOrCreateChild(root, "ModelTree"));
  FFormData.reset();
  pugi::xml_node formData = FFormData.append_child("FormData");
  if (pugi::xml_node stored = root.child("FormData"))
    CopyXmlElement(stored, formData);
}

bool TMvrParams::SaveToIni()
{
  pugi::xml_document doc;
  if (!LoadDocument(doc, FFileName))
    doc.reset();
  EnsureDeclaration(doc);
  pugi::xml_node root = doc.document_element();
  if (!root)
    root = doc.append_child("Settings");
  root.set_name("Settings");
  FMain->SaveToXml(FindOrCreateChild(root, "Main"));
  FMebel->SaveToXml(FindOrCreateChild(root, "Furniture"));
  FPaths->SaveToXml(FindOrCreateChild(root, "Paths"));
  FParamsGL->SaveToXml(FindOrCreateChild(root, "Set3D"));
  FColors->SaveToXml(FindOrCreateChild(root, "Colors"));
  FLines->SaveToXml(FindOrCreateChild(root, "Lines"));
  FText->SaveToXml(FindOrCreateChild(root, "Text"));
  FDrawing->SaveToXml(FindOrCreateChild(root, "Drawings"));
  FFurnPositions.SaveToXml(FindOrCreateChild(root, "FurnPositions"));
  TDialogs::SaveToXml(FindOrCreateChild(root, "Dialogs"));
  FClipboardPasteParams->SaveToXml(FindOrCreateChild(root, "ClipboardPasteParams"));
  FSaveToLinesParams->SaveToXml(FindOrCreateChild(root, "SaveToLinesParams"));
  FPrintModelParams->SaveToXml(FindOrCreateChild(root, "PrintModelParams"));
  FModelTreeOptions->SaveTo(FindOrCreateChild(root, "ModelTree"));
  CopyXmlElement(FFormData.document_element(), FindOrCreateChild(root, "FormData"));

  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  const std::string text = out.str();
  // Written beside the old file and renamed over it: a failed write keeps the old
  // settings instead of leaving a truncated file.
  const int error = WriteFileReplacing(FFileName, [&](std::FILE* file) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
  });
  if (error != 0)
    TDialogs::ErrBox(TranslateFmt("Не удалось сохранить настройки в файл %s: %s", {FFileName, std::strerror(error)}));

  if (FCutEdgeDoc) {
    try {
      FCutEdgeDoc->SaveToFile(GetCutEdgeFileName());
    } catch (const EWriteError&) {
      // A read-only presets file stays as it was.
    }
  }
  return error == 0;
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
