#include "settings/FurnPositionOptions.h"
#include "settings/tests/SettingsTestSupport.h"

#include <gtest/gtest.h>

TEST(FurnPositions, EmptyElementGivesTheDefaults)
{
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("FurnPositions");
  TFurnPositionOptions o;
  o.FStartArtPos = 9;
  o.FComparePanelNames = true;
  o.LoadFromXml(node);
  EXPECT_EQ(1u, o.FStartArtPos);
  EXPECT_EQ(3, o.FArtPosGap);
  EXPECT_TRUE(o.FArrangeAssemblies && o.FArrangeFasteners && o.FContinueNumeration);
  EXPECT_FALSE(o.FComparePanelNames || o.FCompareThroughHolesDir || o.FComparePanelThickness ||
               o.FCompareUserProperties);
  EXPECT_TRUE(o.FComparePanelHoles && o.FComparePanelButts && o.FComparePanelCuts && o.FComparePanelTexture &&
              o.FComparePanelPlastics && o.FComparePanelFaceType && o.FComparePanelButtOrder);
  EXPECT_EQ(2u, o.FComparisonAccuracyType);
  EXPECT_DOUBLE_EQ(0.001, o.ComparisonAccuracy());
}

TEST(FurnPositions, AccuracyAndHierarchyRoundTrip)
{
  TFurnPositionOptions o;
  o.FComparisonAccuracyType = 1;
  o.FRecursivePositions = true;
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("FurnPositions");
  o.SaveToXml(node);
  EXPECT_STREQ("1", node.child("Compare").child_value("Accuracy"));
  EXPECT_STREQ("Y", node.child("Compare").child_value("Hierarchical"));
  TFurnPositionOptions loaded;
  loaded.LoadFromXml(node);
  EXPECT_EQ(1u, loaded.FComparisonAccuracyType);
  EXPECT_TRUE(loaded.FRecursivePositions);
  EXPECT_DOUBLE_EQ(0.01, loaded.ComparisonAccuracy());
}

TEST(FurnPositions, SetDefaultLeavesTheUserChoicesAlone)
{
  TFurnPositionOptions o;
  o.FComparePanelNames = true;
  o.FArrangeObjsFirst = true;
  o.FArrangeFasteners = false;
  o.FComparePanelHoles = false;
  o.FArtPosGap = 10;
  o.SetDefault();
  EXPECT_TRUE(o.FComparePanelNames);
  EXPECT_TRUE(o.FArrangeObjsFirst);
  EXPECT_FALSE(o.FArrangeFasteners);
  EXPECT_TRUE(o.FComparePanelHoles);
  EXPECT_EQ(3, o.FArtPosGap);
}
