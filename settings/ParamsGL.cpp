#include "settings/ParamsGL.h"

#include <algorithm>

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

const TSettingKeys<TMvrParamsGL>& TMvrParamsGL::Keys()
{
  using S = TMvrParamsGL;
  const TSettingOptions hex{.Form = TSettingForm::HexColor};
  static const TSettingKeys<S> keys{
      Key("DrawMode", &S::DrawMode, 4),
      Key("Projection", &S::Projection, 0),
      Key("BackColor", &S::BackGrColor, 0xFFFFFF),
      Key("BackColorTop", &S::BackGrColorTop, 0xFFFFFF),
      Key("GripColor", &S::GripColor, 0xFF0000),
      Key("HighlightedColor", &S::HighlightedColor, 0x808000),
      Key("SelectedTextureColor", &S::SelectTexturColor, 0xFF5555),
      Key("SelectedLineColor", &S::SelectLineColor, 0xFF0000),
      Key("HideLineColor", &S::HideLineColor, 0x808080),
      Key("Elem2DColor", &S::Elem2DColor, 0x808000),
      Key("BackgroundImage", &S::BackGrImage, ""),
      Key("BackgroundMode", &S::BackGrType, 0),
      Key("Animation", &S::AnimateEnabled, true),
      Key("AnimationTime", &S::AnimateTime, 250),
      Key("TextureDefault", &S::DefaultTexture, ""),
      Key("SmoothLines", &S::SmoothLines, false),
      Key("SmoothFaces", &S::SmoothModel, 0),
      Key("ArcQuality", &S::SmoothArc, 0.05f),
      Key("CommandMode", &S::ActionMode, 0),
      Key("SavePreviewInFile", &S::MakePreview, true),
      Key("DepthUndo", &S::UndoCount, 100),
      Key("SaveUndoInFile", &S::UndoSaveToFile, true),
      Key("AutoPoints", &S::CapturePoints, true),
      Key("SelectAux", &S::SelectAuxLines, true),
      Key("MiddleButtonChangeView", &S::MiddleButtonChangeView, true),
      Key("C3DExperimental", &S::C3DExperimental, false),
      Key("MiddleButtonInvMode", &S::MiddleButtonInvMode, true),
      Key("NullMaterialColor", &S::NullMaterialColor, 0x0000FF),
      Key("DrawNullMtAsDefault", &S::DrawNullMaterialAsDefault, true),
      Key("HighlightActiveMaterial", &S::HighlightActiveMaterial, true),
      Key("ShowMaterialPreview", &S::ShowMaterialPreview, false),
      Key("EdgesHighlight", &S::EdgesHighlight, true),
      Key("Gestures", &S::Gestures, false),
      Key("SelectionUsingShift", &S::SelectionUsingShift, true),
      Key("AutomaticEditorProjection", &S::AutomaticEditorProjection, true),
      Key("NumberingObjects", &S::NumberingObjects, true),
      Key("ManualPanelNaming", &S::ManualPanelNaming, false),
      Key("ActiveColor", &S::ActiveColor, ColorNotSet, hex),
      Key("CapturePlaneColor", &S::CapturePlaneColor, 0xFF5555, hex),
      Key("CapturePlaneColor2", &S::CapturePlaneColor2, 0x808000, hex),
      Key("CapturePlaneTransparency", &S::CapturePlaneTransparency, 0.25),
      Key("ShowHoleAxes", &S::ShowHoleAxes, 0),
      Key("HoleAxesOffset", &S::HoleAxesOffset, 2.0),
      Key("SelectFasteners", &S::SelectFasteners, true),
      Key("SelectObjectsInsideBlocks", &S::SelectObjectsInsideBlocks, false),
      Key("AutoEdit", &S::AutoEdit, false),
      Key("SoftwareRendering", &S::SoftwareRendering, false),
      ElementKey("Scripts", &S::Scripts),
      Key("Analyze", &S::AnalyzeSettings, ""),
      Key("CheckB4Saving", &S::AnalyzeBeforeSaving, ""),
  };
  return keys;
}

void TMvrParamsGL::LoadFromXml(const pugi::xml_node& Node)
{
  LoadSettingKeys(Keys(), *this, Node);
}

void TMvrParamsGL::SaveToXml(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  SaveSettingKeys(Keys(), *this, Node);
}

const TSettingKeys<TMvrParamsMebelGabarits>& TMvrParamsMebelGabarits::Keys()
{
  using S = TMvrParamsMebelGabarits;
  static const TSettingKeys<S> keys{
      Key("Width", &S::Width, 200.0),
      Key("Height", &S::Height, 300.0),
      Key("Depth", &S::Depth, 100.0),
      Key("GridSize", &S::GridSize, 0.0),
      Key("FastWidth", &S::FastWidth, 100.0),
      Key("FastHeight", &S::FastHeight, 100.0),
      Key("FastDepth", &S::FastDepth, 100.0),
      Key("FragWidth", &S::FragWidth, 100.0),
      Key("FragHeight", &S::FragHeight, 100.0),
      Key("FragDepth", &S::FragDepth, 100.0),
      Key("LimitsColor", &S::Color, 0x00FF00),
      Key("LimitsVisible", &S::Visible, true),
  };
  return keys;
}

void TMvrParamsMebelGabarits::LoadFromXml(const pugi::xml_node& Node)
{
  LoadSettingKeys(Keys(), *this, Node);
}

void TMvrParamsMebelGabarits::SaveToXml(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  SaveSettingKeys(Keys(), *this, Node);
}

T2DRect TMvrParamsMebelOffset::Rect() const
{
  if (!Enabled)
    return T2DRect{};
  return T2DRect::Create(Left, Bottom, Right, Top);
}

const TSettingKeys<TMvrParamsMebelOffset>& TMvrParamsMebelOffset::Keys()
{
  using S = TMvrParamsMebelOffset;
  static const TSettingKeys<S> keys{
      Key("Left", &S::Left, 0.0),
      Key("Right", &S::Right, 0.0),
      Key("Top", &S::Top, 0.0),
      Key("Bottom", &S::Bottom, 0.0),
  };
  return keys;
}

void TMvrParamsMebelOffset::LoadFromXml(const pugi::xml_node& Node)
{
  LoadSettingKeys(Keys(), *this, Node);
}

void TMvrParamsMebelOffset::SaveToXml(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  SaveSettingKeys(Keys(), *this, Node);
}

const TSettingKeys<TMvrParamsMebel>& TMvrParamsMebel::Keys()
{
  using S = TMvrParamsMebel;
  static const TSettingKeys<S> keys{
      ElementKey("Gabarits", &S::FGabarits),
      ElementKey("Offsets", &S::FOffsets),
      Key("AutoNamePanels", &S::AutoNamePanels, true),
      Key("Parametrization", &S::EnableParametrization, false),
  };
  return keys;
}

void TMvrParamsMebel::LoadFromXml(const pugi::xml_node& Node)
{
  LoadSettingKeys(Keys(), *this, Node);
}

void TMvrParamsMebel::SaveToXml(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  SaveSettingKeys(Keys(), *this, Node);
}
