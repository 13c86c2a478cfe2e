#include "settings/FurnPositionOptions.h"

#include "geometry/Vector3D.h"
#include "settings/SettingsValues.h"

#include <cmath>

void TFurnPositionOptions::SetDefault()
{
  FComparePanelHoles = true;
  FComparePanelButts = true;
  FComparePanelCuts = true;
  FComparePanelTexture = true;
  FComparePanelPlastics = true;
  FComparePanelThickness = false;
  FArrangeAssemblies = true;
  FArtPosGap = 3;
  FStartArtPos = 1;
  FContinueNumeration = true;
  FRecursivePositions = false;
  FComparePanelFaceType = true;
  FComparePanelButtOrder = true;
  FComparisonAccuracyType = 2;
}

void TFurnPositionOptions::LoadFromXml(pugi::xml_node Node)
{
  FStartArtPos = ReadSettingOrdinal<uint32_t>(Node, "StartArtPos", 1);
  FArtPosGap = ReadSettingOrdinal<int32_t>(Node, "ArtPosGap", 3);
  FArrangeObjsFirst = ReadSettingBool(Node, "ArrangeObjectsFirst", false);
  FArrangeAssemblies = ReadSettingBool(Node, "ArrangeAssemblies", true);
  FArrangeFasteners = ReadSettingBool(Node, "ArrangeFasteners", true);
  const pugi::xml_node compare = FindOrCreateChild(Node, "Compare");
  FComparePanelNames = ReadSettingBool(compare, "PanelName", false);
  FComparePanelHoles = ReadSettingBool(compare, "PanelHoles", true);
  FCompareThroughHolesDir = ReadSettingBool(compare, "PanelHolesDir", false);
  FComparePanelButts = ReadSettingBool(compare, "PanelButts", true);
  FComparePanelButtOrder = ReadSettingBool(compare, "PanelButtOrder", true);
  FComparePanelCuts = ReadSettingBool(compare, "PanelCuts", true);
  FComparePanelPlastics = ReadSettingBool(compare, "PanelPlastics", true);
  FComparePanelTexture = ReadSettingBool(compare, "PanelTexture", true);
  FComparePanelThickness = ReadSettingBool(compare, "PanelThickness", false);
  FComparePanelFaceType = ReadSettingBool(compare, "PanelFaceType", true);
  FCompareUserProperties = ReadSettingBool(compare, "UserProperties", false);
  FContinueNumeration = ReadSettingBool(compare, "ContinueNumeration", true);
  // Written by every save, so it is read back as well.
  FRecursivePositions = ReadSettingBool(compare, "Hierarchical", false);
  // The accuracy is written as a floating value; an integral one reads as the integer.
  double accuracy = 2;
  const char* text = XmlChildText(compare, "Accuracy");
  if (text && ParseSettingFloat(text, accuracy) && accuracy >= 0 && accuracy <= 4294967295.0 &&
      accuracy == std::floor(accuracy))
    FComparisonAccuracyType = static_cast<uint32_t>(accuracy);
  else
    FComparisonAccuracyType = 2;
}

void TFurnPositionOptions::SaveToXml(pugi::xml_node Node) const
{
  RemoveChildElements(Node);
  WriteSettingInt(Node, "StartArtPos", FStartArtPos);
  WriteSettingInt(Node, "ArtPosGap", FArtPosGap);
  WriteSettingBool(Node, "ArrangeObjectsFirst", FArrangeObjsFirst);
  WriteSettingBool(Node, "ArrangeAssemblies", FArrangeAssemblies);
  WriteSettingBool(Node, "ArrangeFasteners", FArrangeFasteners);
  pugi::xml_node compare = Node.append_child("Compare");
  WriteSettingBool(compare, "PanelName", FComparePanelNames);
  WriteSettingBool(compare, "PanelHoles", FComparePanelHoles);
  WriteSettingBool(compare, "PanelHolesDir", FCompareThroughHolesDir);
  WriteSettingBool(compare, "PanelButts", FComparePanelButts);
  WriteSettingBool(compare, "PanelButtOrder", FComparePanelButtOrder);
  WriteSettingBool(compare, "PanelCuts", FComparePanelCuts);
  WriteSettingBool(compare, "PanelPlastics", FComparePanelPlastics);
  WriteSettingBool(compare, "PanelTexture", FComparePanelTexture);
  WriteSettingBool(compare, "PanelThickness", FComparePanelThickness);
  WriteSettingBool(compare, "PanelFaceType", FComparePanelFaceType);
  WriteSettingBool(compare, "UserProperties", FCompareUserProperties);
  WriteSettingBool(compare, "ContinueNumeration", FContinueNumeration);
  WriteSettingBool(compare, "Hierarchical", FRecursivePositions);
  WriteSettingFloat(compare, "Accuracy", FComparisonAccuracyType);
}

double TFurnPositionOptions::ComparisonAccuracy() const
{
  switch (FComparisonAccuracyType) {
  case 0:
    return 0.1;
  case 1:
    return 0.01;
  default:
    return Eps;
  }
}
