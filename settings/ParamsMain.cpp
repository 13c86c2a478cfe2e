#include "settings/ParamsMain.h"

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

} // namespace

const TSettingKeys<TMvrDrawingsInterface>& TMvrDrawingsInterface::Keys()
{
  using S = TMvrDrawingsInterface;
  static const TSettingKeys<S> keys{
      Key("PageIndexMain", &S::PageIndexMain, 0),
      Key("PageIndexAdv", &S::PageIndexAdv, 0),
      Key("PageIndexDrawing", &S::PageIndexDrawing, 0),
      Key("PageIndexAssembly", &S::PageIndexAssembly, 0),
      Key("PageIndexSpecif", &S::PageIndexSpecif, 0),
  };
  return keys;
}

void TMvrDrawingsInterface::LoadFromXml(const pugi::xml_node& Node)
{
  LoadSettingKeys(Keys(), *this, Node);
}

void TMvrDrawingsInterface::SaveToXml(pugi::xml_node Node) const
{
  SaveSettingKeys(Keys(), *this, Node);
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

const TSettingKeys<TMvrParamsMain>& TMvrParamsMain::Keys()
{
  using S = TMvrParamsMain;
  static const TSettingKeys<S> keys{
      Key("Language", &S::ActiveLanguage, "ru"),
      Key("RecentFilesCount", &S::ListFilesMaxCount, 5),
      Key("RecentFiles", &S::ListOpenFiles, {}),
      Key("RecentCabinetsCount", &S::ListCabinetsMaxCount, 5),
      Key("RecentCabinets", &S::ListOpenCabinets, {}),
      Key("RecentLibrariesCount", &S::ListBLFMaxCount, 5),
      Key("RecentLibrary", &S::ListOpenBLF, {}),
      Key("RecentWorkLibrary", &S::ListLibraryWork, {}),
      Key("ListOpenPackFiles", &S::ListOpenPackFiles, {}),
      Key("AutoSaveTime", &S::AutoSaveTime, 3),
      Key("DeleteAutoSaveFiles", &S::DeleteAutoSaveFiles, false),
      Key("DigitsCount", &S::DigitsCount, 3),
      Key("ExplorerView", &S::ExplorerViewStyle, 0),
      Key("LibPreviewFile", &S::LibraryPreviewFile, true),
      Key("LibraryPreviewFileAlign", &S::LibraryPreviewFileAlign, 0),
      Key("ProjectPreviewFile", &S::ProjectPreviewFile, false),
      Key("ProjectPreviewFileAlign", &S::ProjectPreviewFileAlign, true),
      Key("ProjectPreviewFileSize", &S::ProjectPreviewFileSize, 5),
      Key("ProjectFormatSign", &S::ProjectFormatSign, "%O"),
      Key("LibCopyFile", &S::LibraryCopyFile, false),
      Key("ModelTreePreview", &S::ModelTreePreview, true),
      Key("ModelTreePreviewAlign", &S::ModelTreePreviewAlign, 0),
      Key("ActivateDockWindow", &S::ActivateDockWindow, true),
      Key("ClickOnMouseUp", &S::ClickOnMouseUp, true),
      Key("OpenDialogPreview", &S::OpenDialogPreview, true),
      Key("CursorSize", &S::CursorSize, 24),
      Key("CursorColor", &S::CursorColor, 0),
      Key("MaterialNameWithArticul", &S::MaterialNameWithArticul, true),
      Key("CheckForUpdates", &S::CheckForUpdates, true),
      Key("DeveloperMode", &S::DeveloperMode, false),
      ElementKey("DrawingsInterface", &S::DrawingsInterface),
  };
  return keys;
}

void TMvrParamsMain::LoadFromXml(const pugi::xml_node& Node)
{
  LoadSettingKeys(Keys(), *this, Node);
}

void TMvrParamsMain::SaveToXml(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  SaveSettingKeys(Keys(), *this, Node);
}

const TSettingKeys<TMvrParamsColors>& TMvrParamsColors::Keys()
{
  using S = TMvrParamsColors;
  static const TSettingKeys<S> keys{
      Key("LCSColor", &S::LskColor, 0xFF00FF),
      Key("LCSSize", &S::LskSize, 3, {.Min = 1, .Max = 10}),
      Key("CursorColor", &S::CursorBlack, true),
      Key("BackgroundColor", &S::ColorFon, 0xFFFFFF),
      // Follows the background, whatever the file says.
      DraftingKey<S>("LayerColor", &TDraftingState::DefaultLayerColor, 0, {.Read = TSettingRead::Never}),
  };
  return keys;
}

void TMvrParamsColors::LoadFromXml(const pugi::xml_node& Node)
{
  SysColor = 0xC0C0C0;
  jrk_color = 0xFF00FF;
  wid_color = 0xC0C0C0;
  LoadSettingKeys(Keys(), *this, Node);
  FDrafting.DefaultLayerColor = ColorFon == 0 ? 0xFFFFFF : 0;
}

void TMvrParamsColors::SaveToXml(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  SaveSettingKeys(Keys(), *this, Node);
}

const TSettingKeys<TMvrModelTreeOptions>& TMvrModelTreeOptions::Keys()
{
  using S = TMvrModelTreeOptions;
  const TSettingOptions text{.Form = TSettingForm::TextBool};
  static const TSettingKeys<S> keys{
      Key("ShowAuxLines", &S::FShowAuxLines, true, text),
      Key("ShowPlanarObjects", &S::FShowPlanarObjects, true, text),
      Key("ShowBlocks", &S::FShowBlocks, true, text),
      Key("ShowAsms", &S::FShowAsms, true, text),
      Key("ShowFasteners", &S::FShowFasteners, true, text),
      Key("ShowBodies", &S::FShowBodies, true, text),
      Key("Flat", &S::FFlat, false, text),
  };
  return keys;
}

void TMvrModelTreeOptions::SetDefaults()
{
  FShowAuxLines = FShowBlocks = FShowFasteners = FShowBodies = FShowAsms = FShowPlanarObjects = true;
  FFlat = false;
}

void TMvrModelTreeOptions::LoadFrom(const pugi::xml_node& Node)
{
  SetDefaults();
  LoadSettingKeys(Keys(), *this, Node);
}

// Keys of others in the element stay.
void TMvrModelTreeOptions::SaveTo(pugi::xml_node Node) const
{
  SaveSettingKeys(Keys(), *this, Node);
}
