/*
 * Drives the general settings sections directly: XML goes in through LoadFromXml, and the tests
 * compare the fields, the saved nodes and the texts made from them. The digit functions take no
 * settings argument, so the number tests first register a TMvrParams through SetMvrParams and set
 * DigitsCount on it. That object is a local of the test, which is why those tests end with
 * SetMvrParams(nullptr), before the registered pointer would outlive it.
 */
#include "settings/DigitsText.h"
#include "settings/DraftingState.h"
#include "settings/MvrParams.h"
#include "settings/tests/SettingsTestSupport.h"

#include "services/NumberText.h"
#include "services/tests/TestSupport.h"

#include <gtest/gtest.h>

class GeneralSectionsTest : public TSettingsHome {};

TEST_F(GeneralSectionsTest, AddedFileMovesToTheTopWithoutRepeats)
{
  TMvrParamsMain main;
  main.ListOpenFiles = {"/x/1.b3d", "/x/2.b3d", "c:\\a.B3D", "/x/4.b3d"};
  // The third entry matches although drive letter and extension differ in case. It is removed and
  // the new spelling goes on top, so the list keeps four entries.
  main.AddFileToList("C:\\A.b3d");
  EXPECT_EQ((TStringList{"C:\\A.b3d", "/x/1.b3d", "/x/2.b3d", "/x/4.b3d"}), main.ListOpenFiles);
}

TEST_F(GeneralSectionsTest, ListIsCutToItsLimitAndEmptyNamesChangeNothing)
{
  TMvrParamsMain main;
  // Six names go in and five come out, newest first: /f1 has dropped off the end.
  for (int i = 1; i <= 6; ++i)
    main.AddFileToList("/f" + std::to_string(i));
  EXPECT_EQ((TStringList{"/f6", "/f5", "/f4", "/f3", "/f2"}), main.ListOpenFiles);
  main.ListFilesMaxCount = 2;
  // An empty name returns before the new limit of 2 is applied, so the five entries stay.
  main.AddFileToList("");
  EXPECT_EQ(5u, main.ListOpenFiles.size());
  TStringList list{"a", "b"};
  // With a limit of 0 not even the name just added remains.
  AddFileToListExt("c", list, 0);
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(main.DeleteFileInList("/F3"));
  EXPECT_FALSE(main.DeleteFileInList("/F3"));
}

TEST_F(GeneralSectionsTest, ColoursClampTheMarkSizeAndLayerColourFollowsBackground)
{
  struct TCase {
    const char* Xml;
    int Size;
    TColor Layer;
  };
  // Sizes 0 and 11 both load as 3 while 10 is kept, so a size out of range falls back to 3 and not
  // to the nearest bound. LayerColor in the XML has no effect: 0 ends as 0xFFFFFF on background 0,
  // and 255 ends as 0 when no background is given.
  for (const TCase& c : {TCase{"<Colors><LCSSize>0</LCSSize><BackgroundColor>0</BackgroundColor>"
                               "<LayerColor>0</LayerColor></Colors>",
                               3, 0xFFFFFF},
                         TCase{"<Colors><LCSSize>11</LCSSize><LayerColor>255</LayerColor></Colors>", 3, 0},
                         TCase{"<Colors><LCSSize>10</LCSSize></Colors>", 10, 0}}) {
    pugi::xml_document doc;
    TDraftingState drafting;
    TMvrParamsColors colors(drafting);
    // None of the cases expects 123, so a load that left the colour untouched would fail.
    drafting.DefaultLayerColor = 123;
    colors.LoadFromXml(ParseXml(doc, c.Xml));
    EXPECT_EQ(c.Size, colors.LskSize) << c.Xml;
    EXPECT_EQ(c.Layer, drafting.DefaultLayerColor) << c.Xml;
  }
}

TEST_F(GeneralSectionsTest, UnknownKeysOfMainVanishOnSave)
{
  pugi::xml_document doc;
  pugi::xml_node node = ParseXml(doc, "<Main><Other>1</Other><Language>en</Language></Main>");
  TMvrParamsMain main;
  main.LoadFromXml(node);
  // Saves into the node that was loaded: Other is gone afterwards, and DrawingsInterface appears
  // although the input had none.
  main.SaveToXml(node);
  EXPECT_FALSE(node.child("Other"));
  EXPECT_STREQ("en", node.child_value("Language"));
  EXPECT_TRUE(node.child("DrawingsInterface"));
}

TEST_F(GeneralSectionsTest, ModelTreeReadsBooleansByTheirFirstLetter)
{
  pugi::xml_document doc;
  TMvrModelTreeOptions tree;
  tree.LoadFrom(ParseXml(doc, "<ModelTree><Flat>Yes</Flat><ShowBlocks>0</ShowBlocks><ShowBodies>maybe</ShowBodies>"
                              "</ModelTree>"));
  EXPECT_TRUE(tree.Flat());
  EXPECT_FALSE(tree.ShowBlocks());
  EXPECT_TRUE(tree.ShowBodies());
}

struct TDigitsCase {
  const char* Text;
  int Digits;
  double Expected;
  friend void PrintTo(const TDigitsCase& c, std::ostream* os) { *os << c.Text << " @" << c.Digits; }
};

class DigitsRounding : public GeneralSectionsTest, public ::testing::WithParamInterface<TDigitsCase> {};

TEST_P(DigitsRounding, TextIsReadWithEitherSeparatorAndRoundedHalfToEven)
{
  const TDigitsCase& c = GetParam();
  TMvrParams params("", false);
  SetMvrParams(&params);
  params.Main().DigitsCount = static_cast<uint8_t>(c.Digits);
  // The comma is the current separator here, yet cases with a point must be read too.
  const TDecimalSeparatorScope scope(',');
  double value = 0;
  EXPECT_TRUE(TryStrToFloatDigits(c.Text, value));
  EXPECT_DOUBLE_EQ(c.Expected, value);
  SetMvrParams(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, DigitsRounding,
                         ::testing::Values(TDigitsCase{"1,5", 3, 1.5}, TDigitsCase{"1.5", 3, 1.5},
                                           TDigitsCase{"2.5", 0, 2}, TDigitsCase{"3.5", 0, 4},
                                           TDigitsCase{"1.23456", 2, 1.23}, TDigitsCase{"-0.125", 2, -0.12}));

TEST_F(GeneralSectionsTest, NumberTextsUseTheDecimalsOfTheSettings)
{
  TMvrParams params("", false);
  SetMvrParams(&params);
  params.Main().DigitsCount = 2;
  EXPECT_EQ("1.23", FloatToStrDigits(1.23456));
  // Two decimals are a maximum: 2.001 rounds to 2.00 and the trailing zeros are dropped.
  EXPECT_EQ("2", FloatToStrDigits(2.001));
  EXPECT_DOUBLE_EQ(9.0, StrToFloatDigitsDef("abc", 9.0));
  EXPECT_EQ("", VariantToStrDigits(TVariant::Null()));
  EXPECT_EQ("Да", VariantToStrDigits(TVariant(true)));
  EXPECT_EQ("Нет", VariantToStrDigits(TVariant(false)));
  EXPECT_EQ("42", VariantToStrDigits(TVariant::Word(42)));
  EXPECT_EQ("0.33", VariantToStrDigits(TVariant(1.0 / 3)));
  // The carriage return parts name and article. With MaterialNameWithArticul off the article is
  // left out.
  EXPECT_EQ("Board (Артикул A-1)", FormatMaterialName("Board \rA-1"));
  params.Main().MaterialNameWithArticul = false;
  EXPECT_EQ("Board", FormatMaterialName(" Board \rA-1"));
  SetMvrParams(nullptr);
}
