/*
 * Checks how the settings sections for lines, drawing steps, snapping, hatching, text and model
 * view load from XML, above all what they make of absent, malformed or out-of-range values. The
 * line and hatch sections write into a TDraftingState owned by the test, so many expectations read
 * that state and not the section. The nodes they load from are handles into a pugi document, which
 * must stay alive while a section reads them.
 */
#include "settings/DraftingState.h"
#include "settings/ParamsDrawing.h"
#include "settings/tests/SettingsTestSupport.h"

#include <gtest/gtest.h>

class DraftingSectionsTest : public TSettingsHome {};

TEST_F(DraftingSectionsTest, LinesClampTypeAndThicknessAndCopyEntryTwo)
{
  pugi::xml_document doc;
  TDraftingState drafting;
  TMvrParamsLines lines(drafting);
  // Values out of range fall back to fixed ones and do not move to the nearest limit: type 10
  // gives 1, and thicknesses 0.005 and 11 both give 2.0.
  lines.LoadFromXml(ParseXml(doc, "<Lines><LineType>10</LineType><CustomLineThickness>0.005</CustomLineThickness>"
                                  "<LineColor2>255</LineColor2><LinesLayerColor2>N</LinesLayerColor2></Lines>"));
  EXPECT_EQ(1, lines.LineType);
  EXPECT_DOUBLE_EQ(2.0, lines.WidthCustom);
  // Loading entry 2 also sets the current line colour, and "N" for its layer switch turns PoSloy
  // off.
  EXPECT_EQ(255, drafting.CurrentLineColor.Color);
  EXPECT_FALSE(drafting.CurrentLineColor.PoSloy);
  lines.LoadFromXml(ParseXml(doc, "<Lines><CustomLineThickness>11</CustomLineThickness></Lines>"));
  EXPECT_DOUBLE_EQ(2.0, lines.WidthCustom);
  // An absent colour keeps the one the entry has; its layer switch takes the default.
  EXPECT_EQ(255, drafting.CurrentLineColor.Color);
  EXPECT_TRUE(drafting.CurrentLineColor.PoSloy);
}

TEST_F(DraftingSectionsTest, OnlyTheColoursInUseAreStored)
{
  TDraftingState drafting;
  // A count of 3 puts entries 0 to 2 in use. Entry 3 exists in the array but lies beyond the
  // count.
  drafting.LineColorCount = 3;
  drafting.LineColors[2].Color = 7;
  drafting.LineColors[3].Color = 8;
  TMvrParamsLines lines(drafting);
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("Lines");
  lines.SaveToXml(node);
  EXPECT_STREQ("7", node.child_value("LineColor2"));
  EXPECT_FALSE(node.child("LineColor3"));
  EXPECT_FALSE(node.child("LinesLayerColor3"));
  node.child("LineColor2").text().set("5");
  // An element for entry 3 is planted by hand to show that the count limits loading as well: the 9
  // is ignored and the 8 stays.
  node.append_child("LineColor3").text().set("9");
  lines.LoadFromXml(node);
  EXPECT_EQ(5, drafting.LineColors[2].Color);
  EXPECT_EQ(8, drafting.LineColors[3].Color);
}

TEST_F(DraftingSectionsTest, StepListsTakeDefaultsOnlyWhenEmpty)
{
  pugi::xml_document doc;
  TDraftingState drafting;
  TMvrParamsDrawing drawing(drafting);
  // An empty Steps element yields the nine default steps, while Scales keeps its single entry and
  // is not topped up.
  drawing.LoadFromXml(ParseXml(doc, "<Drawings><Steps/><Scales>3</Scales><GridStep>0.001</GridStep>"
                                    "<ShowGrid>Y</ShowGrid></Drawings>"));
  EXPECT_EQ((TStringList{"10.0", "5.0", "1.0", "0.5", "0.1", "0.05", "0.01", "50.0", "20.0"}), drawing.MasStep);
  EXPECT_EQ(TStringList{"3"}, drawing.MasMstb);
  // The "Y" alone does not show the grid. After loading a step of 0.001 the answer is false, and
  // setting the step to 1 makes it true without another load.
  EXPECT_FALSE(drawing.ShowGrig());
  drawing.GridStep = 1;
  EXPECT_TRUE(drawing.ShowGrig());
  EXPECT_DOUBLE_EQ(10.0, drawing.CurrentStep);
}

TEST_F(DraftingSectionsTest, EmptySnappingSetBecomesTheDefaultModes)
{
  pugi::xml_document doc;
  TMvrParamsAutoBinding binding;
  // The 24 base64 characters, two of them padding, stand for 16 bytes, which is one bit for each
  // of the 128 members checked below.
  binding.LoadFromXml(ParseXml(doc, "<AutoBinding>AAAAAAAAAAAAAAAAAAAAAA==</AutoBinding>"));
  for (int member = 0; member < 128; ++member)
    EXPECT_EQ(member == 1 || member == 2 || member == 3 || member == 4 || member == 10, binding.Contains(member));
  // Member n is bit n % 8 of byte n / 8. Members 1 to 4 give 2 + 4 + 8 + 16 = 30 in byte 0, and
  // member 10 gives 4 in byte 1, so 30 + 4 * 256 = 1054.
  EXPECT_EQ(1054, binding.AutoBindingStyle[0] | (binding.AutoBindingStyle[1] << 8));
  // The set stays non-empty, so the defaults must not return on loading: 10 stays out. Member 100,
  // in byte 12, shows that the later bytes are stored too.
  binding.Exclude(10);
  binding.Include(100);
  pugi::xml_document out;
  binding.SaveToXml(out.append_child("AutoBinding"));
  TMvrParamsAutoBinding loaded;
  loaded.LoadFromXml(out.child("AutoBinding"));
  EXPECT_TRUE(loaded.Contains(100));
  EXPECT_FALSE(loaded.Contains(10));
}

// Restored tells whether the buffer takes the bytes from the XML or keeps what it held. The test
// framework finds PrintTo by argument lookup and prints the case name in failures.
struct THatchCase {
  const char* Name;
  const char* Xml;
  bool Restored;
  friend void PrintTo(const THatchCase& c, std::ostream* os) { *os << c.Name; }
};

class HatchLineStyle : public DraftingSectionsTest, public ::testing::WithParamInterface<THatchCase> {};

TEST_P(HatchLineStyle, BufferIsRestoredFromEitherSpelling)
{
  TDraftingState drafting;
  // The marker 0xEE is not among the expected values 1 to 16, so an untouched buffer can be told
  // from a restored one.
  drafting.LineStyleBuffer.fill(0xEE);
  pugi::xml_document doc;
  // The section is a temporary; its result outlives it because it is written into the drafting
  // state.
  TMvrParamsShtrih(drafting).LoadFromXml(ParseXml(doc, GetParam().Xml));
  std::array<uint8_t, 16> expected{};
  if (GetParam().Restored)
    for (int i = 0; i < 16; ++i)
      expected[size_t(i)] = uint8_t(i + 1);
  else
    expected.fill(0xEE);
  EXPECT_EQ(expected, drafting.LineStyleBuffer);
}

// XML names are case-sensitive, so LinStr and Linstr are two elements to look for. The short text
// holds only 3 bytes and is refused whole, not copied in part.
INSTANTIATE_TEST_SUITE_P(
    Spellings, HatchLineStyle,
    ::testing::Values(THatchCase{"Written", "<Hatch><LinStr>AQIDBAUGBwgJCgsMDQ4PEA==</LinStr></Hatch>", true},
                      THatchCase{"Older", "<Hatch><Linstr>AQIDBAUGBwgJCgsMDQ4PEA==</Linstr></Hatch>", true},
                      THatchCase{"Short", "<Hatch><LinStr>AQID</LinStr></Hatch>", false},
                      THatchCase{"NoBase64", "<Hatch><LinStr>!!</LinStr></Hatch>", false},
                      THatchCase{"Absent", "<Hatch/>", false}),
    [](const ::testing::TestParamInfo<THatchCase>& info) { return std::string(info.param.Name); });

TEST_F(DraftingSectionsTest, HatchSettersKeepDrawableValues)
{
  pugi::xml_document doc;
  TDraftingState drafting;
  // These values differ from the defaults, so the results 1, 3.0 and 45 show that absent elements
  // reset the state and do not leave it alone.
  drafting.ParStrih = {7, 8.0, 9};
  TMvrParamsShtrih hatch(drafting);
  hatch.LoadFromXml(ParseXml(doc, "<Hatch/>"));
  EXPECT_EQ(1, drafting.ParStrih.TypStrihV);
  EXPECT_DOUBLE_EQ(3.0, drafting.ParStrih.StepStrihV);
  EXPECT_EQ(45, drafting.ParStrih.NaklStrihV);
  hatch.LoadFromXml(
      ParseXml(doc, "<Hatch><ShtrihType>5</ShtrihType><ShtrihStep>20000</ShtrihStep><ShtrihAngle>-400</ShtrihAngle></Hatch>"));
  EXPECT_EQ(5, drafting.ParStrih.TypStrihV);
  EXPECT_DOUBLE_EQ(3.0, drafting.ParStrih.StepStrihV);
  EXPECT_EQ(45, drafting.ParStrih.NaklStrihV);
  // 360 is still accepted as an angle, while type 10 is already too high and becomes 1.
  hatch.LoadFromXml(ParseXml(doc, "<Hatch><ShtrihType>10</ShtrihType><ShtrihAngle>360</ShtrihAngle></Hatch>"));
  EXPECT_EQ(1, drafting.ParStrih.TypStrihV);
  EXPECT_EQ(360, drafting.ParStrih.NaklStrihV);
}

TEST_F(DraftingSectionsTest, TextHeightBeyondRangeOrNoNumberIsTheDefault)
{
  pugi::xml_document doc;
  TMvrParamsText text;
  // 3e12 is a number but too large, and "abc" is none; both end as 3.5. A decimal comma is read,
  // so "7,25" gives 7.25.
  text.LoadFromXml(ParseXml(doc, "<Text><TextHeight>3e12</TextHeight></Text>"));
  EXPECT_DOUBLE_EQ(3.5, text.HSimStr);
  text.LoadFromXml(ParseXml(doc, "<Text><TextHeight>abc</TextHeight></Text>"));
  EXPECT_DOUBLE_EQ(3.5, text.HSimStr);
  text.LoadFromXml(ParseXml(doc, "<Text><TextHeight>7,25</TextHeight></Text>"));
  EXPECT_DOUBLE_EQ(7.25, text.HSimStr);
}

TEST_F(DraftingSectionsTest, ExceptionMasksIgnoreCase)
{
  TMvrModelViewParams params;
  EXPECT_TRUE(params.CanPosition("Shelf"));
  // In the second mask "b1x" fits because b is in a-c and "?" takes the 1; "d1x" fails on its
  // first letter.
  params.PositionsExceptions = {"shelf*", "[a-c]?x"};
  EXPECT_FALSE(params.CanPosition("Shelf left"));
  EXPECT_FALSE(params.CanPosition("b1x"));
  EXPECT_TRUE(params.CanPosition("d1x"));
  // Case must be folded for Cyrillic letters too, which a comparison limited to ASCII would miss.
  params.PositionsExceptions = {"полка*"};
  EXPECT_FALSE(params.CanPosition("Полка верхняя"));
}

TEST_F(DraftingSectionsTest, CommaTextRoundTrip)
{
  const TStringList items{"plain", "with blank", "a,b", "say \"hi\""};
  const std::string text = ToCommaText(items);
  // Items with a blank, comma or quote are wrapped in quotes, and inner quotes are doubled.
  // Outside quotes a blank separates just like a comma, which is why "a b,c" reads as three items.
  EXPECT_EQ("plain,\"with blank\",\"a,b\",\"say \"\"hi\"\"\"", text);
  EXPECT_EQ(items, FromCommaText(text));
  EXPECT_EQ((TStringList{"a", "b", "c"}), FromCommaText("a b,c"));
}

TEST_F(DraftingSectionsTest, AssignCopiesOnlyStoredFields)
{
  TMvrModelViewParams source, target;
  source.ShowProgress = false;
  source.ViewStyle = 1;
  source.FastDrawStyle = fdsOnlyBody;
  source.PositionsExceptions = {"x y"};
  target.Assign(source);
  // The source holds false here, so the true in the target shows that Assign leaves this field
  // out.
  EXPECT_TRUE(target.ShowProgress);
  EXPECT_EQ(1, target.ViewStyle);
  EXPECT_EQ(fdsOnlyBody, target.FastDrawStyle);
  EXPECT_EQ(TStringList{"x y"}, target.PositionsExceptions);
  target.PositionsEnabled = true;
  // The general switch is not enough: with all three specific ones off, no positions are drawn.
  target.PositionsForFast = target.PositionsForDetails = target.PositionsForAsm = false;
  EXPECT_FALSE(target.DrawPositions());
}
