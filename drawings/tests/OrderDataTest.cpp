// Order data of the estimate and the file-name rules.
#include "drawings/maker/CncFileNames.h"
#include "drawings/partner/OrderData.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

// A parse failure is reported but does not stop the test. The returned node points into Doc, so
// Doc has to outlive it.
pugi::xml_node Root(pugi::xml_document& Doc, const std::string& Text) {
  EXPECT_TRUE(Doc.load_string(Text.c_str()));
  return Doc.document_element();
}

} // namespace

// Text that is empty, is not XML or has no Order gives an empty name and a count of 1, and so does
// a count that is not a number. An Order with a name alone keeps the name and still counts one
// product.
TEST(OrderData, MissingOrderOrCountReadsOneProduct) {
  struct Case {
    const char* Text;
    const char* Name;
    int Count;
  };
  const Case Cases[] = {
      {"", "", 1},
      {"not xml <<", "", 1},
      {"<Estimate/>", "", 1},
      {"<Estimate><Order><OrderName>K-7</OrderName></Order></Estimate>", "K-7", 1},
      {"<Estimate><Order><OrderCount>x</OrderCount></Order></Estimate>", "", 1},
      {"<Estimate><Order><OrderCount>25</OrderCount></Order></Estimate>", "", 25},
  };
  for (const Case& C : Cases) {
    TEstimateDataHelper H(false);
    // Values from before the load, which would show up below if it left a field alone instead of
    // resetting it.
    H.SetOrderName("old");
    H.SetOrderCount(7);
    H.LoadFromString(C.Text);
    EXPECT_EQ(H.OrderName(), C.Name) << C.Text;
    EXPECT_EQ(H.OrderCount(), C.Count) << C.Text;
  }
}

// The creator differs from the name and count above: a load without an Order leaves it as it was,
// and an Order that names one replaces it.
TEST(OrderData, CreatorKeptWithoutOrder) {
  TEstimateDataHelper H(false);
  H.SetCreatorName("Ivanov");
  H.LoadFromString("<Estimate/>");
  EXPECT_EQ(H.CreatorName(), "Ivanov");
  H.LoadFromString("<Estimate><Order><CreatorName>Petrov</CreatorName></Order></Estimate>");
  EXPECT_EQ(H.CreatorName(), "Petrov");
}

TEST(OrderData, MaterialsReadInOrderAndFound) {
  TEstimateDataHelper H(true);
  // Has to be gone after the load, which replaces the list instead of adding to it.
  H.AddMaterial(std::make_unique<TEstimateDataMaterial>("stale", "x", 1));
  H.LoadFromString("<Estimate><Materials>"
                   "<Material><Article>A1</Article><Name>ДСП 16</Name><CountHand>2.5</CountHand></Material>"
                   "<Material><Article>A1</Article><Name>ДСП 18</Name></Material>"
                   "</Materials></Estimate>");
  // Both materials share an article, so a lookup needs article and name together, and the name is
  // matched with its case. A missing CountHand reads as 0.
  ASSERT_EQ(H.MaterialCount(), 2);
  EXPECT_EQ(H.Material(0)->Name, "ДСП 16");
  EXPECT_DOUBLE_EQ(H.Material(0)->CountHand, 2.5);
  EXPECT_DOUBLE_EQ(H.Material(1)->CountHand, 0);
  EXPECT_EQ(H.FindMaterial("A1", "ДСП 18"), H.Material(1));
  EXPECT_EQ(H.FindMaterial("A1", "дсп 18"), nullptr);
  EXPECT_EQ(H.FindMaterial("stale", "x"), nullptr);
}

// With false given to the constructor the helper drops an added material at once, and the saved
// text has no Materials element at all.
TEST(OrderData, WithoutListMaterialsAreNeitherKeptNorWritten) {
  TEstimateDataHelper H(false);
  H.AddMaterial(std::make_unique<TEstimateDataMaterial>("A", "B", 1));
  EXPECT_EQ(H.MaterialCount(), 0);
  EXPECT_EQ(H.FindMaterial("A", "B"), nullptr);
  pugi::xml_document Doc;
  pugi::xml_node R = Root(Doc, H.SaveToString(""));
  EXPECT_FALSE(R.child("Materials"));
}

TEST(OrderData, SaveKeepsForeignElementsAndAppendsMaterials) {
  TEstimateDataHelper H(true);
  H.SetOrderName("Кухня");
  H.SetOrderCount(3);
  H.AddMaterial(std::make_unique<TEstimateDataMaterial>("N2", "Кромка", 12.75));
  H.AddMaterial(std::make_unique<TEstimateDataMaterial>("N3", "", 0));
  // The source has another root name, an attribute, foreign elements and a material of its own.
  // Saving renames the root and keeps the rest, apart from the order fields it writes itself.
  const std::string Src = "<Old a=\"1\"><Foreign>keep</Foreign><Order><CreatorName>Z</CreatorName>"
                          "<Extra>e</Extra></Order><Materials><Material><Article>N1</Article>"
                          "</Material></Materials></Old>";
  pugi::xml_document Doc;
  pugi::xml_node R = Root(Doc, H.SaveToString(Src));
  EXPECT_STREQ(R.name(), "Estimate");
  EXPECT_STREQ(R.attribute("a").value(), "1");
  EXPECT_STREQ(R.child("Foreign").text().get(), "keep");
  pugi::xml_node Order = R.child("Order");
  EXPECT_STREQ(Order.child("OrderName").text().get(), "Кухня");
  EXPECT_EQ(Order.child("OrderCount").text().as_int(), 3);
  EXPECT_STREQ(Order.child("Extra").text().get(), "e");
  // An empty creator is a default value: the old one is removed, not kept.
  EXPECT_FALSE(Order.child("CreatorName"));
  std::vector<pugi::xml_node> Items;
  for (pugi::xml_node M : R.child("Materials").children("Material"))
    Items.push_back(M);
  // One material from the source, then the two added ones in their order. The last has an empty
  // name and a zero count, and neither is written.
  ASSERT_EQ(Items.size(), 3u);
  EXPECT_STREQ(Items[0].child("Article").text().get(), "N1");
  EXPECT_STREQ(Items[1].child("Article").text().get(), "N2");
  EXPECT_DOUBLE_EQ(Items[1].child("CountHand").text().as_double(), 12.75);
  EXPECT_FALSE(Items[2].child("CountHand"));
  EXPECT_FALSE(Items[2].child("Name"));

  // What was written reads back.
  TEstimateDataHelper Back(true);
  // Saved over an empty source this time, so two materials come back and not three.
  Back.LoadFromString(H.SaveToString(""));
  EXPECT_EQ(Back.OrderName(), "Кухня");
  EXPECT_EQ(Back.OrderCount(), 3);
  ASSERT_EQ(Back.MaterialCount(), 2);
  EXPECT_DOUBLE_EQ(Back.Material(0)->CountHand, 12.75);
}

// Pads with zeros on the left or cuts on the right until Count characters are left. Characters are
// counted, not bytes: the four Cyrillic letters take eight bytes in UTF-8, yet a count of 6 adds
// two zeros.
TEST(CncFileNames, SetCountChar) {
  struct Case {
    const char* Value;
    int Count;
    const char* Result;
  };
  const Case Cases[] = {
      {"12", 5, "00012"},   {"123456", 4, "1234"}, {"1234", 4, "1234"}, {"", 3, "000"},
      {"Щука", 6, "00Щука"}, {"Щукарь", 3, "Щук"},  {"ab", 0, ""},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(TSetFileNameCNC::SetCountChar(C.Value, C.Count), C.Result) << C.Value;
}

TEST(CncFileNames, TransliterationThenCleaning) {
  // Transliteration leaves the number sign and the space alone. The sign becomes # in the second
  // step, which edits the string in place, and the space an underscore in the third, which returns
  // a new string.
  std::string Name = TSetFileNameCNC::Transliteration("Щука №5");
  EXPECT_EQ(Name, "SCHuka №5");
  TSetFileNameCNC::ReplaceBanChar(Name);
  EXPECT_EQ(Name, "SCHuka #5");
  EXPECT_EQ(TSetFileNameCNC::ReplaceSpace(Name), "SCHuka_#5");
}

// The mapping cannot be reversed: Г and Ж both give G, И and Ы both give I, and the hard and soft
// signs vanish, so two names may end up the same. A capital gives all its letters in capitals, as
// in JOlka. Characters outside the Russian alphabet pass unchanged.
TEST(CncFileNames, TransliterationTable) {
  struct Case {
    const char* Value;
    const char* Result;
  };
  const Case Cases[] = {
      {"АБВГДЕЁЖЗИЙКЛМНОП", "ABVGDEJOGZIJKLMNOP"},
      {"РСТУФХЦЧШЩЪЫЬЭЮЯ", "RSTUFHCCHSHSCHIEJUJA"},
      {"абвгдеёжзийклмноп", "abvgdejogzijklmnop"},
      {"рстуфхцчшщъыьэюя", "rstufhcchshschiejuja"},
      {"Ёлка Жук Хлеб", "JOlka Guk Hleb"},
      {"x-1 Ǆ ä €", "x-1 Ǆ ä €"},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(TSetFileNameCNC::Transliteration(C.Value), C.Result) << C.Value;
}

// One underscore replaces each banned character, so the length in characters stays. The dot is
// among them: an extension put through this would lose its dot.
TEST(CncFileNames, ReplaceBanChar) {
  struct Case {
    const char* Value;
    const char* Result;
  };
  const Case Cases[] = {
      {"a.b/c", "a_b_c"},
      {"\"*,./:<>?\\|", "___________"},
      {"№№ 1", "## 1"},
      {"Шкаф-1 (a)", "Шкаф-1 (a)"},
  };
  for (const Case& C : Cases) {
    std::string V = C.Value;
    TSetFileNameCNC::ReplaceBanChar(V);
    EXPECT_EQ(V, C.Result) << C.Value;
  }
}
