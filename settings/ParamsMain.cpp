#include "settings/ParamsMain.h"

#include "settings/DraftingState.h"

#include <algorithm>

namespace {

bool DeleteFirst(TStringList& list, const std::string& fileName)
{
  const auto it = std::find_if(list.begin(), list.end(),
                               [&](const std::string& entry) { return SameFileName(entry, fileName); });
  if (it == list.end())
    return false;
  list.erase(it);
  return true;
}

// The ModelTree booleans are read by their first letter; any other text keeps the
// default rather than failing the whole load.
void ReadTreeBool(const pugi::xml_node& node, const char* name, bool& value)
{
  const char* text = XmlChildText(node, name);
  if (!text)
    return;
  switch (*text) {
  case '0': case 'F': case 'f': case 'N': case 'n':
    value = false;
    break;
  case '1': case 'T': case 't': case 'Y': case 'y':
    value = true;
    break;
  default:
    break;
  }
}

void WriteTreeBool(pugi::xml_node node, const char* name, bool value)
{
  WriteSettingString(node, name, value ? "true" : "false");
}

} // namespace

void TMvrDrawingsInterface::LoadFromXml(const pugi::xml_node& Node)
{
  PageIndexMain = ReadSettingInt32(Node, "PageIndexMain", 0);
  PageIndexAdv = ReadSettingInt32(Node, "PageIndexAdv", 0);
  PageIndexDrawing = ReadSettingInt32(Node, "PageIndexDrawing", 0);
  PageIndexAssembly = ReadSettingInt32(Node, "PageIndexAssembly", 0);
  PageIndexSpecif = ReadSettingInt32(Node, "PageIndexSpecif", 0);
}

void TMvrDrawingsInterface::SaveToXml(pugi::xml_node Node) const
{
  WriteSettingInt(Node, "PageIndexMain", PageIndexMain);
  WriteSettingInt(Node, "PageIndexAdv", PageIndexAdv);
  WriteSettingInt(Node, "PageIndexDrawing", PageIndexDrawing);
  WriteSettingInt(Node, "PageIndexAssembly", PageIndexAssembly);
  WriteSettingInt(Node, "PageIndexSpecif", PageIndexSpecif);
}

void AddFileToListExt(const std::string& FileName, TStringList& List, int MaxCount)
{
  if (FileName.empty())
    return;
  if (MaxCount > 0) {
    DeleteFirst(List, FileName);
    List.insert(List.begin(), FileName);
  }
  const size_t limit = MaxCount > 0 ? size_t(MaxCount) : 0;
  if (List.size() > limit)
    List.resize(limit);
}

void TMvrParamsMain::AddFileToList(const std::string& FileName)
{
  AddFileToListExt(FileName, ListOpenFiles, ListFilesMaxCount);
}

void TMvrParamsMain::AddFileToPackList(const std::string& FileName)
{
  AddFileToListExt(FileName, ListOpenPackFiles, ListFilesMaxCount);
}

void TMvrParamsMain::AddCabinetToList(const std::string& FileName)
{
  AddFileToListExt(FileName, ListOpenCabinets, ListCabinetsMaxCount);
}

void TMvrParamsMain::AddBLFtoList(const std::string& FileName)
{
  AddFileToListExt(FileName, ListOpenBLF, ListBLFMaxCount);
}

bool TMvrParamsMain::DeleteFileInList(const std::string& FileName)
{
  return DeleteFirst(ListOpenFiles, FileName);
}

bool TMvrParamsMain::DeleteFileInPackList(const std::string& FileName)
{
  return DeleteFirst(ListOpenPackFiles, FileName);
}

bool TMvrParamsMain::DeleteCabinetInList(const std::string& FileName)
{
  return DeleteFirst(ListOpenCabinets, FileName);
}

void TMvrParamsMain::LoadFromXml(pugi::xml_node Node)
{
  ActiveLanguage = ReadSettingString(Node, "Language", "ru");
  ListFilesMaxCount = ReadSettingInt32(Node, "RecentFilesCount", 5);
  ListOpenFiles = ReadSettingLines(Node, "RecentFiles");
  ListOpenPackFiles = ReadSettingLines(Node, "ListOpenPackFiles");
  ListCabinetsMaxCount = ReadSettingInt32(Node, "RecentCabinetsCount", 5);
  ListOpenCabinets = ReadSettingLines(Node, "RecentCabinets");
  ListBLFMaxCount = ReadSettingInt32(Node, "RecentLibrariesCount", 5);
  ListOpenBLF = ReadSettingLines(Node, "RecentLibrary");
  ListLibraryWork = ReadSettingLines(Node, "RecentWorkLibrary");
  LibraryPreviewFile = ReadSettingBool(Node, "LibPreviewFile", true);
  LibraryPreviewFileAlign = ReadSettingInt32(Node, "LibraryPreviewFileAlign", 0);
  LibraryCopyFile = ReadSettingBool(Node, "LibCopyFile", false);
  ProjectPreviewFile = ReadSettingBool(Node, "ProjectPreviewFile", false);
  ProjectPreviewFileAlign = ReadSettingBool(Node, "ProjectPreviewFileAlign", true);
  ProjectPreviewFileSize = ReadSettingInt32(Node, "ProjectPreviewFileSize", 5);
  ProjectFormatSign = ReadSettingString(Node, "ProjectFormatSign", "%O");
  ActivateDockWindow = ReadSettingBool(Node, "ActivateDockWindow", true);
  ClickOnMouseUp = ReadSettingBool(Node, "ClickOnMouseUp", true);
  AutoSaveTime = ReadSettingInt32(Node, "AutoSaveTime", 3);
  MaterialNameWithArticul = ReadSettingBool(Node, "MaterialNameWithArticul", true);
  DeleteAutoSaveFiles = ReadSettingBool(Node, "DeleteAutoSaveFiles", false);
  DigitsCount = ReadSettingOrdinal<uint8_t>(Node, "DigitsCount", 3);
  ExplorerViewStyle = ReadSettingInt32(Node, "ExplorerView", 0);
  ModelTreePreview = ReadSettingBool(Node, "ModelTreePreview", true);
  ModelTreePreviewAlign = ReadSettingInt32(Node, "ModelTreePreviewAlign", 0);
  OpenDialogPreview = ReadSettingBool(Node, "OpenDialogPreview", true);
  CursorSize = ReadSettingInt32(Node, "CursorSize", 24);
  CursorColor = ReadSettingColor(Node, "CursorColor", 0);
  CheckForUpdates = ReadSettingBool(Node, "CheckForUpdates", true);
  DeveloperMode = ReadSettingBool(Node, "DeveloperMode", false);
  DrawingsInterface.LoadFromXml(FindOrCreateChild(Node, "DrawingsInterface"));
}

void TMvrParamsMain::SaveToXml(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  WriteSettingString(Node, "Language", ActiveLanguage);
  WriteSettingInt(Node, "RecentFilesCount", ListFilesMaxCount);
  WriteSettingLines(Node, "RecentFiles", ListOpenFiles);
  WriteSettingInt(Node, "RecentCabinetsCount", ListCabinetsMaxCount);
  WriteSettingLines(Node, "RecentCabinets", ListOpenCabinets);
  WriteSettingInt(Node, "RecentLibrariesCount", ListBLFMaxCount);
  WriteSettingLines(Node, "RecentLibrary", ListOpenBLF);
  WriteSettingLines(Node, "RecentWorkLibrary", ListLibraryWork);
  WriteSettingLines(Node, "ListOpenPackFiles", ListOpenPackFiles);
  WriteSettingInt(Node, "AutoSaveTime", AutoSaveTime);
  WriteSettingBool(Node, "DeleteAutoSaveFiles", DeleteAutoSaveFiles);
  WriteSettingInt(Node, "DigitsCount", DigitsCount);
  WriteSettingInt(Node, "ExplorerView", ExplorerViewStyle);
  WriteSettingBool(Node, "LibPreviewFile", LibraryPreviewFile);
  WriteSettingInt(Node, "LibraryPreviewFileAlign", LibraryPreviewFileAlign);
  WriteSettingBool(Node, "ProjectPreviewFile", ProjectPreviewFile);
  WriteSettingBool(Node, "ProjectPreviewFileAlign", ProjectPreviewFileAlign);
  WriteSettingInt(Node, "ProjectPreviewFileSize", ProjectPreviewFileSize);
  WriteSettingString(Node, "ProjectFormatSign", ProjectFormatSign);
  WriteSettingBool(Node, "LibCopyFile", LibraryCopyFile);
  WriteSettingBool(Node, "ModelTreePreview", ModelTreePreview);
  WriteSettingInt(Node, "ModelTreePreviewAlign", ModelTreePreviewAlign);
  WriteSettingBool(Node, "ActivateDockWindow", ActivateDockWindow);
  WriteSettingBool(Node, "ClickOnMouseUp", ClickOnMouseUp);
  WriteSettingBool(Node, "OpenDialogPreview", OpenDialogPreview);
  WriteSettingInt(Node, "CursorSize", CursorSize);
  WriteSettingInt(Node, "CursorColor", CursorColor);
  WriteSettingBool(Node, "MaterialNameWithArticul", MaterialNameWithArticul);
  WriteSettingBool(Node, "CheckForUpdates", CheckForUpdates);
  WriteSettingBool(Node, "DeveloperMode", DeveloperMode);
  DrawingsInterface.SaveToXml(Node.append_child("DrawingsInterface"));
}

void TMvrParamsColors::LoadFromXml(const pugi::xml_node& Node)
{
  SysColor = 0xC0C0C0;
  jrk_color = 0xFF00FF;
  wid_color = 0xC0C0C0;
  LskColor = ReadSettingColor(Node, "LCSColor", 0xFF00FF);
  LskSize = ReadSettingOrdinal<int32_t>(Node, "LCSSize", 3);
  if (LskSize < 1 || LskSize > 10)
    LskSize = 3;
  CursorBlack = ReadSettingBool(Node, "CursorColor", true);
  ColorFon = ReadSettingColor(Node, "BackgroundColor", 0xFFFFFF);
  // The layer colour follows the background, whatever the file says.
  DefaultLayerColor = ColorFon == 0 ? 0xFFFFFF : 0;
}

void TMvrParamsColors::SaveToXml(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  WriteSettingInt(Node, "LCSColor", LskColor);
  WriteSettingInt(Node, "LCSSize", LskSize);
  WriteSettingBool(Node, "CursorColor", CursorBlack);
  WriteSettingInt(Node, "BackgroundColor", ColorFon);
  WriteSettingInt(Node, "LayerColor", DefaultLayerColor);
}

void TMvrModelTreeOptions::SetDefaults()
{
  FShowAuxLines = FShowBlocks = FShowFasteners = FShowBodies = FShowAsms = FShowPlanarObjects = true;
  FFlat = false;
}

void TMvrModelTreeOptions::LoadFrom(const pugi::xml_node& Node)
{
  SetDefaults();
  ReadTreeBool(Node, "ShowAuxLines", FShowAuxLines);
  ReadTreeBool(Node, "ShowPlanarObjects", FShowPlanarObjects);
  ReadTreeBool(Node, "ShowBlocks", FShowBlocks);
  ReadTreeBool(Node, "ShowAsms", FShowAsms);
  ReadTreeBool(Node, "ShowFasteners", FShowFasteners);
  ReadTreeBool(Node, "ShowBodies", FShowBodies);
  ReadTreeBool(Node, "Flat", FFlat);
}

void TMvrModelTreeOptions::SaveTo(pugi::xml_node Node) const
{
  WriteTreeBool(Node, "ShowAuxLines", FShowAuxLines);
  WriteTreeBool(Node, "ShowPlanarObjects", FShowPlanarObjects);
  WriteTreeBool(Node, "ShowBlocks", FShowBlocks);
  WriteTreeBool(Node, "ShowAsms", FShowAsms);
  WriteTreeBool(Node, "ShowFasteners", FShowFasteners);
  WriteTreeBool(Node, "ShowBodies", FShowBodies);
  WriteTreeBool(Node, "Flat", FFlat);
}
