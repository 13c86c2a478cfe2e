#include "settings/ParamsGL.h"

#include <algorithm>

namespace {

int ReadInt32(const pugi::xml_node& node, const char* name, int def)
{
  return ReadSettingOrdinal<int32_t>(node, name, def);
}

} // namespace

void TFileHotKeys::SetHotKey(const std::string& Path, uint16_t Value)
{
  const auto it = std::find_if(FFiles.begin(), FFiles.end(),
                               [&](const std::string& file) { return SameFileName(file, Path); });
  if (it != FFiles.end()) {
    const size_t index = size_t(it - FFiles.begin());
    if (Value != 0) {
      FHotKeys[index] = Value;
    } else {
      FFiles.erase(it);
      FHotKeys.erase(FHotKeys.begin() + std::ptrdiff_t(index));
    }
  } else if (Value != 0) {
    FFiles.push_back(Path);
    FHotKeys.push_back(Value);
  }
}

uint16_t TFileHotKeys::GetHotKey(const std::string& Path) const
{
  for (size_t i = 0; i < FFiles.size(); ++i)
    if (SameFileName(FFiles[i], Path))
      return static_cast<uint16_t>(FHotKeys[i]);
  return 0;
}

std::string TFileHotKeys::HotKeyFile(uint16_t HotKey) const
{
  for (size_t i = 0; i < FFiles.size(); ++i)
    if (FHotKeys[i] == HotKey)
      return FFiles[i];
  return {};
}

uint16_t TFileHotKeys::GetHotKeyByIndex(int Index) const
{
  return static_cast<uint16_t>(FHotKeys.at(size_t(Index)));
}

const std::string& TFileHotKeys::GetFile(int Index) const
{
  return FFiles.at(size_t(Index));
}

void TFileHotKeys::Clear()
{
  FFiles.clear();
  FHotKeys.clear();
}

void TFileHotKeys::Assign(const TFileHotKeys& Source)
{
  if (&Source == this)
    return;
  Clear();
  FFiles = Source.FFiles;
  FHotKeys = Source.FHotKeys;
}

void TFileHotKeys::LoadFromXml(const pugi::xml_node& Node)
{
  Clear();
  for (const pugi::xml_node& child : Node.children()) {
    if (child.type() != pugi::node_element)
      continue;
    // A key outside the 16-bit range cannot be a hot key: the entry is skipped.
    const uint16_t key = ReadSettingOrdinal<uint16_t>(child, "Key", 0);
    SetHotKey(ReadSettingString(child, "Path", ""), key);
  }
}

void TFileHotKeys::SaveToXml(pugi::xml_node Node) const
{
  for (size_t i = 0; i < FFiles.size(); ++i) {
    pugi::xml_node script = Node.append_child("Script");
    WriteSettingString(script, "Path", FFiles[i]);
    WriteSettingInt(script, "Key", FHotKeys[i]);
  }
}

void TMvrParamsGL::LoadFromXml(const pugi::xml_node& Node)
{
  DrawMode = ReadInt32(Node, "DrawMode", 4);
  Projection = ReadInt32(Node, "Projection", 0);
  BackGrColor = ReadSettingColor(Node, "BackColor", 0xFFFFFF);
  BackGrColorTop = ReadSettingColor(Node, "BackColorTop", 0xFFFFFF);
  GripColor = ReadSettingColor(Node, "GripColor", 0xFF0000);
  SelectLineColor = ReadSettingColor(Node, "SelectedLineColor", 0xFF0000);
  SelectTexturColor = ReadSettingColor(Node, "SelectedTextureColor", 0xFF5555);
  HideLineColor = ReadSettingColor(Node, "HideLineColor", 0x808080);
  Elem2DColor = ReadSettingColor(Node, "Elem2DColor", 0x808000);
  EdgesHighlight = ReadSettingBool(Node, "EdgesHighlight", true);
  Gestures = ReadSettingBool(Node, "Gestures", false);
  AutoEdit = ReadSettingBool(Node, "AutoEdit", false);
  CapturePlaneTransparency = ReadSettingFloat(Node, "CapturePlaneTransparency", 0.25);
  CapturePlaneColor = ReadSettingColor(Node, "CapturePlaneColor", 0xFF5555);
  CapturePlaneColor2 = ReadSettingColor(Node, "CapturePlaneColor2", 0x808000);
  HighlightedColor = ReadSettingColor(Node, "HighlightedColor", 0x808000);
  BackGrType = ReadInt32(Node, "BackgroundMode", 0);
  BackGrImage = ReadSettingString(Node, "BackgroundImage", "");
  AnimateEnabled = ReadSettingBool(Node, "Animation", true);
  AnimateTime = ReadInt32(Node, "AnimationTime", 250);
  DefaultTexture = ReadSettingString(Node, "TextureDefault", "");
  ActionMode = ReadInt32(Node, "CommandMode", 0);
  SelectionUsingShift = ReadSettingBool(Node, "SelectionUsingShift", true);
  AutomaticEditorProjection = ReadSettingBool(Node, "AutomaticEditorProjection", true);
  SmoothLines = ReadSettingBool(Node, "SmoothLines", false);
  SmoothModel = ReadInt32(Node, "SmoothFaces", 0);
  SmoothArc = static_cast<float>(ReadSettingFloat(Node, "ArcQuality", 0.05));
  SoftwareRendering = ReadSettingBool(Node, "SoftwareRendering", false);
  MakePreview = ReadSettingBool(Node, "SavePreviewInFile", true);
  UndoCount = ReadInt32(Node, "DepthUndo", 100);
  UndoSaveToFile = ReadSettingBool(Node, "SaveUndoInFile", true);
  CapturePoints = ReadSettingBool(Node, "AutoPoints", true);
  SelectAuxLines = ReadSettingBool(Node, "SelectAux", true);
  C3DExperimental = ReadSettingBool(Node, "C3DExperimental", false);
  MiddleButtonChangeView = ReadSettingBool(Node, "MiddleButtonChangeView", true);
  MiddleButtonInvMode = ReadSettingBool(Node, "MiddleButtonInvMode", true);
  SelectFasteners = ReadSettingBool(Node, "SelectFasteners", true);
  SelectObjectsInsideBlocks = ReadSettingBool(Node, "SelectObjectsInsideBlocks", false);
  ActiveColor = ReadSettingColor(Node, "ActiveColor", ColorNotSet);
  NullMaterialColor = ReadSettingColor(Node, "NullMaterialColor", 0x0000FF);
  DrawNullMaterialAsDefault = ReadSettingBool(Node, "DrawNullMtAsDefault", true);
  HighlightActiveMaterial = ReadSettingBool(Node, "HighlightActiveMaterial", true);
  ShowMaterialPreview = ReadSettingBool(Node, "ShowMaterialPreview", false);
  NumberingObjects = ReadSettingBool(Node, "NumberingObjects", true);
  ManualPanelNaming = ReadSettingBool(Node, "ManualPanelNaming", false);
  ShowHoleAxes = ReadInt32(Node, "ShowHoleAxes", 0);
  HoleAxesOffset = ReadSettingFloat(Node, "HoleAxesOffset", 2.0);
  Scripts.LoadFromXml(Node.child("Scripts"));
  AnalyzeSettings = ReadSettingString(Node, "Analyze", "");
  AnalyzeBeforeSaving = ReadSettingString(Node, "CheckB4Saving", "");
}

void TMvrParamsGL::SaveToXml(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  WriteSettingInt(Node, "DrawMode", DrawMode);
  WriteSettingInt(Node, "Projection", Projection);
  WriteSettingInt(Node, "BackColor", BackGrColor);
  WriteSettingInt(Node, "BackColorTop", BackGrColorTop);
  WriteSettingInt(Node, "GripColor", GripColor);
  WriteSettingInt(Node, "HighlightedColor", HighlightedColor);
  WriteSettingInt(Node, "SelectedTextureColor", SelectTexturColor);
  WriteSettingInt(Node, "SelectedLineColor", SelectLineColor);
  WriteSettingInt(Node, "HideLineColor", HideLineColor);
  WriteSettingInt(Node, "Elem2DColor", Elem2DColor);
  WriteSettingString(Node, "BackgroundImage", BackGrImage);
  WriteSettingInt(Node, "BackgroundMode", BackGrType);
  WriteSettingBool(Node, "Animation", AnimateEnabled);
  WriteSettingInt(Node, "AnimationTime", AnimateTime);
  WriteSettingString(Node, "TextureDefault", DefaultTexture);
  WriteSettingBool(Node, "SmoothLines", SmoothLines);
  WriteSettingInt(Node, "SmoothFaces", SmoothModel);
  WriteSettingFloat(Node, "ArcQuality", SmoothArc);
  WriteSettingInt(Node, "CommandMode", ActionMode);
  WriteSettingBool(Node, "SavePreviewInFile", MakePreview);
  WriteSettingInt(Node, "DepthUndo", UndoCount);
  WriteSettingBool(Node, "SaveUndoInFile", UndoSaveToFile);
  WriteSettingBool(Node, "AutoPoints", CapturePoints);
  WriteSettingBool(Node, "SelectAux", SelectAuxLines);
  WriteSettingBool(Node, "MiddleButtonChangeView", MiddleButtonChangeView);
  WriteSettingBool(Node, "C3DExperimental", C3DExperimental);
  WriteSettingBool(Node, "MiddleButtonInvMode", MiddleButtonInvMode);
  WriteSettingInt(Node, "NullMaterialColor", NullMaterialColor);
  WriteSettingBool(Node, "DrawNullMtAsDefault", DrawNullMaterialAsDefault);
  WriteSettingBool(Node, "HighlightActiveMaterial", HighlightActiveMaterial);
  WriteSettingBool(Node, "ShowMaterialPreview", ShowMaterialPreview);
  WriteSettingBool(Node, "EdgesHighlight", EdgesHighlight);
  WriteSettingBool(Node, "Gestures", Gestures);
  WriteSettingBool(Node, "SelectionUsingShift", SelectionUsingShift);
  WriteSettingBool(Node, "AutomaticEditorProjection", AutomaticEditorProjection);
  WriteSettingBool(Node, "NumberingObjects", NumberingObjects);
  WriteSettingBool(Node, "ManualPanelNaming", ManualPanelNaming);
  WriteSettingHexColor(Node, "ActiveColor", ActiveColor);
  WriteSettingHexColor(Node, "CapturePlaneColor", CapturePlaneColor);
  WriteSettingHexColor(Node, "CapturePlaneColor2", CapturePlaneColor2);
  WriteSettingFloat(Node, "CapturePlaneTransparency", CapturePlaneTransparency);
  WriteSettingInt(Node, "ShowHoleAxes", ShowHoleAxes);
  WriteSettingFloat(Node, "HoleAxesOffset", HoleAxesOffset);
  WriteSettingBool(Node, "SelectFasteners", SelectFasteners);
  WriteSettingBool(Node, "SelectObjectsInsideBlocks", SelectObjectsInsideBlocks);
  WriteSettingBool(Node, "AutoEdit", AutoEdit);
  WriteSettingBool(Node, "SoftwareRendering", SoftwareRendering);
  Scripts.SaveToXml(Node.append_child("Scripts"));
  WriteSettingString(Node, "Analyze", AnalyzeSettings);
  WriteSettingString(Node, "CheckB4Saving", AnalyzeBeforeSaving);
}

void TMvrParamsMebelGabarits::LoadFromXml(const pugi::xml_node& Node)
{
  Width = ReadSettingFloat(Node, "Width", 200);
  Height = ReadSettingFloat(Node, "Height", 300);
  Depth = ReadSettingFloat(Node, "Depth", 100);
  GridSize = ReadSettingFloat(Node, "GridSize", 0);
  FastWidth = ReadSettingFloat(Node, "FastWidth", 100);
  FastHeight = ReadSettingFloat(Node, "FastHeight", 100);
  FastDepth = ReadSettingFloat(Node, "FastDepth", 100);
  FragWidth = ReadSettingFloat(Node, "FragWidth", 100);
  FragHeight = ReadSettingFloat(Node, "FragHeight", 100);
  FragDepth = ReadSettingFloat(Node, "FragDepth", 100);
  Color = ReadSettingColor(Node, "LimitsColor", 0x00FF00);
  Visible = ReadSettingBool(Node, "LimitsVisible", true);
}

void TMvrParamsMebelGabarits::SaveToXml(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  WriteSettingFloat(Node, "Width", Width);
  WriteSettingFloat(Node, "Height", Height);
  WriteSettingFloat(Node, "Depth", Depth);
  WriteSettingFloat(Node, "GridSize", GridSize);
  WriteSettingFloat(Node, "FastWidth", FastWidth);
  WriteSettingFloat(Node, "FastHeight", FastHeight);
  WriteSettingFloat(Node, "FastDepth", FastDepth);
  WriteSettingFloat(Node, "FragWidth", FragWidth);
  WriteSettingFloat(Node, "FragHeight", FragHeight);
  WriteSettingFloat(Node, "FragDepth", FragDepth);
  WriteSettingInt(Node, "LimitsColor", Color);
  WriteSettingBool(Node, "LimitsVisible", Visible);
}

T2DRect TMvrParamsMebelOffset::Rect() const
{
  if (!Enabled)
    return T2DRect{};
  return T2DRect::Create(Left, Bottom, Right, Top);
}

void TMvrParamsMebelOffset::LoadFromXml(const pugi::xml_node& Node)
{
  Left = ReadSettingFloat(Node, "Left", 0);
  Right = ReadSettingFloat(Node, "Right", 0);
  Top = ReadSettingFloat(Node, "Top", 0);
  Bottom = ReadSettingFloat(Node, "Bottom", 0);
}

void TMvrParamsMebelOffset::SaveToXml(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  WriteSettingFloat(Node, "Left", Left);
  WriteSettingFloat(Node, "Right", Right);
  WriteSettingFloat(Node, "Top", Top);
  WriteSettingFloat(Node, "Bottom", Bottom);
}

void TMvrParamsMebel::LoadFromXml(pugi::xml_node Node)
{
  FGabarits.LoadFromXml(FindOrCreateChild(Node, "Gabarits"));
  FOffsets.LoadFromXml(FindOrCreateChild(Node, "Offsets"));
  AutoNamePanels = ReadSettingBool(Node, "AutoNamePanels", true);
  EnableParametrization = ReadSettingBool(Node, "Parametrization", false);
}

void TMvrParamsMebel::SaveToXml(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  FGabarits.SaveToXml(Node.append_child("Gabarits"));
  FOffsets.SaveToXml(Node.append_child("Offsets"));
  WriteSettingBool(Node, "AutoNamePanels", AutoNamePanels);
  WriteSettingBool(Node, "Parametrization", EnableParametrization);
}
