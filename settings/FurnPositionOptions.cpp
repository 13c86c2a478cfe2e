/*
 * Resets, loads and saves the numbering options and turns the stored accuracy choice into a
 * tolerance. Loading and saving share the table from Keys(), so an entry added there takes part in
 * both directions. SetDefault does not use that table and assigns its values directly.
 */
#include "settings/FurnPositionOptions.h"

#include "geometry/Vector3D.h"
#include "settings/SettingsValues.h"

#include <cmath>

// The values here repeat the member initialisers and the defaults in Keys(), so a changed default
// has to be changed in all three places.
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

// The table is built on the first call and shared by all instances; its entries hold member
// pointers, not values of one object. The key strings are the stored names, so renaming one, or
// moving it out of "Compare", cuts the link to settings already saved.
const TSettingKeys<TFurnPositionOptions>& TFurnPositionOptions::Keys()
{
  using S = TFurnPositionOptions;
  // Accuracy passes through double: 1.0 is stored as 1, while 1.5 differs from its floor and
  // becomes 2.
  static const TSettingKeys<S> keys{
      Key("StartArtPos", &S::FStartArtPos, 1),
      Key("ArtPosGap", &S::FArtPosGap, 3),
      Key("ArrangeObjectsFirst", &S::FArrangeObjsFirst, false),
      Key("ArrangeAssemblies", &S::FArrangeAssemblies, true),
      Key("ArrangeFasteners", &S::FArrangeFasteners, true),
      GroupKey<S>("Compare",
                  {
                      Key("PanelName", &S::FComparePanelNames, false),
                      Key("PanelHoles", &S::FComparePanelHoles, true),
                      Key("PanelHolesDir", &S::FCompareThroughHolesDir, false),
                      Key("PanelButts", &S::FComparePanelButts, true),
                      Key("PanelButtOrder", &S::FComparePanelButtOrder, true),
                      Key("PanelCuts", &S::FComparePanelCuts, true),
                      Key("PanelPlastics", &S::FComparePanelPlastics, true),
                      Key("PanelTexture", &S::FComparePanelTexture, true),
                      Key("PanelThickness", &S::FComparePanelThickness, false),
                      Key("PanelFaceType", &S::FComparePanelFaceType, true),
                      Key("UserProperties", &S::FCompareUserProperties, false),
                      Key("ContinueNumeration", &S::FContinueNumeration, true),
                      Key("Hierarchical", &S::FRecursivePositions, false),
                      // Written as a floating value; only an integral one is read back.
                      Key<S, double>(
                          "Accuracy", [](const S& s) { return double(s.FComparisonAccuracyType); },
                          [](S& s, double v) { s.FComparisonAccuracyType = v == std::floor(v) ? uint32_t(v) : 2; },
                          2.0, {.Min = 0, .Max = 4294967295.0}),
                  }),
  };
  return keys;
}

void TFurnPositionOptions::LoadFromXml(const pugi::xml_node& Node)
{
  LoadSettingKeys(Keys(), *this, Node);
}

void TFurnPositionOptions::SaveToXml(pugi::xml_node Node) const
{
  // Old child elements go first, so entries from an earlier save do not remain beside the new
  // ones.
  RemoveChildElements(Node);
  SaveSettingKeys(Keys(), *this, Node);
}

double TFurnPositionOptions::ComparisonAccuracy() const
{
  switch (FComparisonAccuracyType) {
  case 0:
    return 0.1;
  case 1:
    return 0.01;
  // Type 2 and any larger number read from a file both end here.
  default:
    return Eps;
  }
}
