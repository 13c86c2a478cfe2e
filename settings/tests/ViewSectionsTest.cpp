#include "settings/ParamsGL.h"
#include "settings/tests/SettingsTestSupport.h"

#include <gtest/gtest.h>

TEST(HotKeys, SetReplaceAndRemoveWithoutRegardToCase)
{
  TFileHotKeys keys;
  keys.SetHotKey("/s/Run.js", 0);
  EXPECT_EQ(0, keys.Count());
  keys.SetHotKey("/s/Run.js", 100);
  keys.SetHotKey("/s/other.js", 200);
  keys.SetHotKey("/S/RUN.JS", 300);
  EXPECT_EQ(2, keys.Count());
  EXPECT_EQ("/s/Run.js", keys.GetFile(0));
  EXPECT_EQ(300, keys.GetHotKey("/s/run.js"));
  EXPECT_EQ("/s/other.js", keys.HotKeyFile(200));
  EXPECT_EQ("", keys.HotKeyFile(100));
  keys.SetHotKey("/s/OTHER.js", 0);
  EXPECT_EQ(1, keys.Count());
  EXPECT_EQ(300, keys.GetHotKeyByIndex(0));
  TFileHotKeys copy;
  copy.Assign(keys);
  EXPECT_EQ(keys.Files(), copy.Files());
}

TEST(HotKeys, ScriptsElementReadsEveryChildLaterKeysWinZeroKeysAreSkipped)
{
  pugi::xml_document doc;
  const pugi::xml_node node = ParseXml(doc, R"(<Scripts>
    <Script><Path>/a.js</Path><Key>1</Key></Script>
    <Other><Path>/A.JS</Path><Key>2</Key></Other>
    <Script><Path>/b.js</Path><Key>0</Key></Script>
    <Script><Path>/c.js</Path><Key>65535</Key></Script></Scripts>)");
  TFileHotKeys keys;
  keys.LoadFromXml(node);
  ASSERT_EQ(2, keys.Count());
  EXPECT_EQ("/a.js", keys.GetFile(0));
  EXPECT_EQ(2, keys.GetHotKeyByIndex(0));
  EXPECT_EQ(65535, keys.GetHotKey("/c.js"));
  pugi::xml_document out;
  keys.SaveToXml(out.append_child("Scripts"));
  EXPECT_EQ("Path=/a.js;Key=2", ChildSummary(out.child("Scripts").child("Script")));
}

TEST(View3D, HexColoursAreWrittenWithTheirPrefixAndReadEitherWay)
{
  pugi::xml_document doc;
  TMvrParamsGL gl;
  gl.LoadFromXml(ParseXml(doc, "<Set3D><ActiveColor>$00FF0000</ActiveColor><CapturePlaneColor>255</CapturePlaneColor>"
                               "<CapturePlaneColor2>junk</CapturePlaneColor2></Set3D>"));
  EXPECT_EQ(0xFF0000, gl.ActiveColor);
  EXPECT_EQ(255, gl.CapturePlaneColor);
  EXPECT_EQ(0x808000, gl.CapturePlaneColor2);
  pugi::xml_document out;
  gl.SaveToXml(out.append_child("Set3D"));
  EXPECT_STREQ("$000000FF", out.child("Set3D").child_value("CapturePlaneColor"));
}

TEST(Furniture, MissingLimitsGiveDefaultsAndOffsetsStayDisabled)
{
  pugi::xml_document doc;
  TMvrParamsMebel mebel;
  mebel.LoadFromXml(ParseXml(doc, "<Furniture><Offsets><Left>5</Left><Top>7</Top></Offsets></Furniture>"));
  EXPECT_DOUBLE_EQ(200, mebel.Gabarits().Width);
  EXPECT_DOUBLE_EQ(300, mebel.Gabarits().Height);
  EXPECT_DOUBLE_EQ(100, mebel.Gabarits().Depth);
  EXPECT_DOUBLE_EQ(5, mebel.Offsets().Left);
  T2DRect r = mebel.Offsets().Rect();
  EXPECT_EQ(0, r.Left);
  EXPECT_EQ(0, r.Top);
  mebel.Offsets().Enabled = true;
  r = mebel.Offsets().Rect();
  EXPECT_EQ(5, r.Left);
  EXPECT_EQ(7, r.Top);
}
