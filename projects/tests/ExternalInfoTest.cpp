/*
 * Pins down how lists of cutting and estimate parameters are filled, saved, read back and copied.
 * Items go in through Add or through a load, and the results are read back by index, as text or as
 * an XML node. Cutting data has to survive the trip through text bit for bit, while estimate data
 * keeps its source text and lists just the items with a quantity entered by hand. Damaged values
 * and malformed text are told apart: the first empties the list, the second raises.
 */
#include "projects/ExternalInfo.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace {

// The numbers are picked to strain a conversion to text: 0.1 has no exact binary form, 1e-300 is
// lost by fixed-point output and -2.5 needs its sign. Active keeps its default, which the round
// trip relies on.
std::unique_ptr<TParamCuttingInfo> CuttingParam(const std::string& Name, const std::string& Article, double Value)
{
  auto P = std::make_unique<TParamCuttingInfo>();
  P->Name = Name;
  P->Article = Article;
  P->Value = Value;
  P->SquareBandsRotate = Value * 2;
  P->LengthCuts = 0.1;
  P->CountRotatePanel = 3;
  P->CountSizes = -2.5;
  P->CountCuts = 1e-300;
  return P;
}

// Of the five entries three count as entered by hand: 2, 0.5 and -4. The 0 and the 0.000000001 are
// taken as zero. The Value of 7 differs from each CountHand, so a reader taking the wrong element
// shows up.
const char* const EstimateText = R"(<?xml version="1.0" encoding="UTF-8"?>
<Estimate>
  <Materials>
    <Item><Name>ДСП 16</Name><Article>A-1</Article><Value>7</Value><CountHand>2</CountHand></Item>
    <Item><Name>Кромка</Name><Article>A-2</Article><Value>7</Value><CountHand>0</CountHand></Item>
    <Item><Name>Клей</Name><Article>A-3</Article><CountHand>0.5</CountHand></Item>
  </Materials>
  <Operations>
    <Op><Name>Распил</Name><Article>O-1</Article><CountHand>0.000000001</CountHand></Op>
    <Op><Name>Сверление</Name><Article>O-2</Article><CountHand>-4</CountHand></Op>
  </Operations>
</Estimate>
)";

} // namespace

// Name and article together form the key, compared without regard to case, Cyrillic included. The
// third Add therefore removes the first item and appends its own, leaving "Кромка" at index 0.
TEST(ExternalInfoTest, AddingTheSameNameAndArticleReplacesAndMovesToTheEnd)
{
  TExternalInfo Info("Data");
  Info.Add(CuttingParam("Плита", "a-1", 1));
  Info.Add(CuttingParam("Кромка", "b", 2));
  Info.Add(CuttingParam("ПЛИТА", "A-1", 3));
  ASSERT_EQ(Info.Count(), 2);
  EXPECT_EQ(Info.Items(0)->Name, "Кромка");
  EXPECT_EQ(Info.Items(1)->Name, "ПЛИТА");
  EXPECT_EQ(Info.Items(1)->Value, 3);
  Info.Add(CuttingParam("Плита", "A-2", 4)); // another article: a new item
  EXPECT_EQ(Info.Count(), 3);
  // The list holds indices 0 to 2 here; an index outside them gives nullptr rather than raising.
  EXPECT_EQ(Info.Items(3), nullptr);
  EXPECT_EQ(Info.Items(-1), nullptr);
}

TEST(ExternalInfoTest, CuttingDataRoundTripsThroughItsText)
{
  TCuttingInfo Info;
  Info.ProductCount = 4;
  Info.Add(CuttingParam("ЛДСП Дуб", "1001", 12.345678901234567));
  Info.Add(CuttingParam("ХДФ", "", 0.30000000000000004));
  const std::string Text = Info.SaveToString();

  TCuttingInfo Back;
  Back.LoadFromString(Text);
  EXPECT_EQ(Back.ProductCount, 4);
  ASSERT_EQ(Back.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const TParamCuttingInfo& A = *Info.Items(i);
    const TParamCuttingInfo& B = *Back.Items(i);
    EXPECT_EQ(A.Name, B.Name);
    EXPECT_EQ(A.Article, B.Article);
    // Exact comparison is intended: 0.30000000000000004 differs from 0.3 in its last bit alone, so
    // text with too few digits fails here.
    EXPECT_EQ(A.Value, B.Value);
    EXPECT_EQ(A.SquareBandsRotate, B.SquareBandsRotate);
    EXPECT_EQ(A.LengthCuts, B.LengthCuts);
    EXPECT_EQ(A.CountRotatePanel, B.CountRotatePanel);
    EXPECT_EQ(A.CountSizes, B.CountSizes);
    EXPECT_EQ(A.CountCuts, B.CountCuts);
    // Loading marks each item active, while an item that was merely added stays inactive.
    EXPECT_TRUE(B.Active);
    EXPECT_FALSE(A.Active);
  }
  EXPECT_TRUE(Back.Active());
  Back.SetActive(false);
  EXPECT_FALSE(Back.Active());
  // The active state is not part of the text, so switching it off leaves the output the same.
  EXPECT_EQ(Back.SaveToString(), Text);
}

TEST(ExternalInfoTest, CuttingNodeLayout)
{
  TCuttingInfo Info;
  Info.Add(CuttingParam("M", "1", 1));
  pugi::xml_document Doc;
  pugi::xml_node Node = Doc.append_child("CuttingInfo");
  // SaveToNode must clear the node first; otherwise this child would turn up in the list compared
  // below.
  Node.append_child("Old"); // replaced
  Info.SaveToNode(Node);
  std::vector<std::string> Children;
  for (pugi::xml_node C : Node.children())
    Children.push_back(C.name());
  // Comparing vectors fixes the order of the elements as well as their names.
  EXPECT_EQ(Children, (std::vector<std::string>{"Parameters", "ProductCount"}));
  std::vector<std::string> Keys;
  for (pugi::xml_node C : Node.child("Parameters").child("Parameter").children())
    Keys.push_back(C.name());
  EXPECT_EQ(Keys, (std::vector<std::string>{"Name", "Article", "Value", "SquareBandsRotate", "LengthCuts",
                                            "CountRotatePanel", "CountSizes", "CountCuts"}));
  EXPECT_STREQ(Node.child("ProductCount").text().get(), "1");
}

TEST(ExternalInfoTest, MissingProductCountAndValuesReadAsDefaults)
{
  pugi::xml_document Doc;
  ASSERT_TRUE(Doc.load_string("<CuttingInfo><Parameters><Any><Name>N</Name></Any><P/></Parameters></CuttingInfo>"));
  TCuttingInfo Info;
  // A value other than the default shows that loading resets the count to 1 instead of leaving the
  // old 9.
  Info.ProductCount = 9;
  Info.LoadFromNode(Doc.document_element());
  EXPECT_EQ(Info.ProductCount, 1);
  ASSERT_EQ(Info.Count(), 2); // children count whatever their names
  EXPECT_EQ(Info.Items(0)->Name, "N");
  EXPECT_EQ(Info.Items(0)->Value, 0);
  EXPECT_EQ(Info.Items(0)->CountCuts, 0);
}

TEST(ExternalInfoTest, DamagedParameterLeavesTheListEmpty)
{
  pugi::xml_document Doc;
  // The first parameter is sound and the second has a number that can't be read. Neither the sound
  // one nor the item held before the load may remain.
  ASSERT_TRUE(Doc.load_string("<C><Parameters><P><Name>A</Name><Value>1</Value></P>"
                              "<P><Name>B</Name><LengthCuts>1,5x</LengthCuts></P></Parameters></C>"));
  TCuttingInfo Info;
  Info.Add(CuttingParam("old", "", 1));
  Info.LoadFromNode(Doc.document_element());
  EXPECT_EQ(Info.Count(), 0);
}

TEST(ExternalInfoTest, EmptyTextAndEmptyList)
{
  TCuttingInfo Info;
  // An empty list gives no text at all, not an empty document, and loading empty text clears the
  // list without an error.
  EXPECT_EQ(Info.SaveToString(), "");
  Info.Add(CuttingParam("old", "", 1));
  Info.LoadFromString("");
  EXPECT_EQ(Info.Count(), 0);
  EXPECT_FALSE(Info.HasInfo());
}

TEST(ExternalInfoTest, MalformedTextRaises)
{
  TCuttingInfo Cutting;
  EXPECT_THROW(Cutting.LoadFromString("<Document><CuttingInfo>"), EExternalInfoError);
  TEstimateInfo Estimate;
  EXPECT_THROW(Estimate.LoadFromString("not xml <"), EExternalInfoError);
  // The source text is kept even when parsing it fails, though no items come of it.
  EXPECT_EQ(Estimate.Source(), "not xml <");
  EXPECT_EQ(Estimate.Count(), 0);
}

TEST(ExternalInfoTest, EstimateKeepsHandEnteredItemsAndItsText)
{
  TEstimateInfo Info;
  Info.LoadFromString(EstimateText);
  ASSERT_EQ(Info.Count(), 3);
  EXPECT_EQ(Info.Items(0)->Name, "ДСП 16");
  EXPECT_EQ(Info.Items(0)->Value, 2);
  EXPECT_TRUE(Info.Items(0)->IsMaterial());
  EXPECT_EQ(Info.Items(1)->Name, "Клей");
  EXPECT_EQ(Info.Items(1)->Value, 0.5);
  EXPECT_EQ(Info.Items(2)->Name, "Сверление");
  EXPECT_EQ(Info.Items(2)->Value, -4);
  EXPECT_TRUE(Info.Items(2)->IsOperation());
  EXPECT_EQ(Info.SaveToString(), EstimateText);
  Info.Clear();
  EXPECT_EQ(Info.SaveToString(), "");
}

TEST(ExternalInfoTest, AssignMakesItemsOfTheReceiversClass)
{
  TCuttingInfo Cutting;
  Cutting.ProductCount = 5;
  Cutting.Add(CuttingParam("M", "1", 7));

  TExternalInfo Plain("Data");
  Plain.Assign(Cutting);
  ASSERT_EQ(Plain.Count(), 1);
  // The receiver creates the items, so a plain list keeps the common fields such as Value and
  // drops the cutting ones.
  EXPECT_EQ(dynamic_cast<TParamCuttingInfo*>(Plain.Items(0)), nullptr);
  EXPECT_EQ(Plain.Items(0)->Value, 7);

  TCuttingInfo Copy;
  Copy.Assign(Cutting);
  // Assign copies items but not the product count: the source has 5, the copy stays at 1.
  EXPECT_EQ(Copy.ProductCount, 1);
  ASSERT_EQ(Copy.Count(), 1);
  // CuttingParam stores twice the value, 2 * 7 = 14.
  EXPECT_EQ(Copy.Items(0)->SquareBandsRotate, 14);
  EXPECT_EQ(Copy.Items(0)->CountCuts, 1e-300);

  TEstimateInfo Estimate;
  Estimate.LoadFromString(EstimateText);
  TEstimateInfo EstimateCopy;
  EstimateCopy.Assign(Estimate);
  ASSERT_EQ(EstimateCopy.Count(), 3);
  EXPECT_TRUE(EstimateCopy.Items(0)->IsMaterial());
  EXPECT_TRUE(EstimateCopy.Items(2)->IsOperation());
  EXPECT_EQ(EstimateCopy.Items(2)->Value, -4);
  // The items are copied without the text they came from.
  EXPECT_EQ(EstimateCopy.Source(), "");
}
