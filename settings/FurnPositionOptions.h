// How equal parts get position numbers: the first number, the step between groups, the
// ordering that comes first, and which properties two panels must agree on to be treated
// as one part.
#pragma once

#include "settings/SettingKeys.h"

#include <pugixml.hpp>

#include <cstdint>

struct TFurnPositionOptions {
  bool FComparePanelNames = false;
  bool FComparePanelHoles = true;
  bool FComparePanelButts = true;
  bool FComparePanelCuts = true;
  bool FComparePanelTexture = true;
  bool FComparePanelPlastics = true;
  bool FComparePanelThickness = false;
  bool FArrangeObjsFirst = false;
  bool FArrangeAssemblies = true;
  int32_t FArtPosGap = 3;
  uint32_t FStartArtPos = 1;
  bool FArrangeFasteners = true;
  bool FCompareThroughHolesDir = false;
  bool FCompareUserProperties = false;
  bool FContinueNumeration = true;
  bool FRecursivePositions = false;
  bool FComparePanelFaceType = true;
  bool FComparePanelButtOrder = true;
  uint32_t FComparisonAccuracyType = 2;

  // Resets the options the user normally leaves alone; names, object order,
  // fasteners, hole direction and user properties keep their values.
  void SetDefault();
  static const TSettingKeys<TFurnPositionOptions>& Keys();
  void LoadFromXml(const pugi::xml_node& Node);
  void SaveToXml(pugi::xml_node Node) const;
  // The comparison accuracy of the identity hashing: 0.1, 0.01 or 0.001.
  double ComparisonAccuracy() const;
};
