#include "persistence/XmlObject.h"

#include <cmath>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "TestFiles.h"

namespace {

enum TEdgeKind : uint8_t { ekNone, ekThin, ekThick };
KD_ENUM_INFO(TEdgeKind, ekNone, ekThin, ekThick);

class TEdging : public TXmlObject {
  KD_PERSISTENT(TEdging, TXmlObject);

public:
  double Width = 0;
  int Defaults = 0;
  void SetDefaults() override
  {
    Width = 0.4;
    ++Defaults;
  }
  static void DescribeProperties(TPropertyTableBuilder<TEdging>& t) { t.Float("Width", &TEdging::Width); }
};

class TPlain : public TPersistentObject {
  KD_PERSISTENT(TPlain, TPersistentObject);

public:
  int Code = 5;
  static void DescribeProperties(TPropertyTableBuilder<TPlain>& t) { t.Integer("Code", &TPlain::Code); }
};

class TPresetBase : public TXmlObject {
  KD_PERSISTENT(TPresetBase, TXmlObject);

public:
  std::string Name;
  static void DescribeProperties(TPropertyTableBuilder<TPresetBase>& t) { t.String("Name", &TPresetBase::Name); }
};

class TPreset : public TPresetBase {
  KD_PERSISTENT(TPreset, TPresetBase);

public:
  int32_t Count = 0;
  int64_t Big = 0;
  bool Flag = false;
  TEdgeKind Kind = ekNone;
  uint32_t Sides = 0;
  double Ratio = 0;
  double When = 0;
  TEdging Edging;
  TPlain Plain;
  std::vector<std::string> Lines;
  int32_t ReadOnlyValue = 3;

  void SetDefaults() override
  {
    Kind = ekThin;
    Count = 1;
  }
  int32_t GetReadOnly() const { return ReadOnlyValue; }
  static void DescribeProperties(TPropertyTableBuilder<TPreset>& t)
  {
    t.Integer("Count", &TPreset::Count);
    t.Int64("Big", &TPreset::Big);
    t.Boolean("Flag", &TPreset::Flag);
    t.Enum("Kind", &TPreset::Kind);
    t.Set("Sides", EnumTypeInfo(TEdgeKind{}), &TPreset::Sides);
    t.Float("Ratio", &TPreset::Ratio);
    t.DateTime("When", &TPreset::When);
    t.Object("Edging", &TPreset::Edging);
    t.Object("Plain", &TPreset::Plain);
    t.StringList("Lines", &TPreset::Lines);
    t.Integer("ReadOnly", &TPreset::GetReadOnly);
  }
};

std::string Print(pugi::xml_node Node)
{
  std::ostringstream out;
  Node.print(out, "", pugi::format_raw);
  return out.str();
}

TPreset Sample()
{
  TPreset p;
  p.Name = "Кромка";
  p.Count = -7;
  p.Big = 1234567890123;
  p.Flag = true;
  p.Kind = ekThick;
  p.Sides = 3;
  p.Ratio = 0.1;
  p.When = 45000.5;
  p.Edging.Width = 2.5;
  p.Plain.Code = 9;
  p.Lines = {"a"};
  return p;
}

TEST(XmlObject, EveryKindHasItsFixedForm)
{
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Preset");
  Sample().SaveTo(root);
  EXPECT_EQ(Print(root), "<Preset><Count>-7</Count><Big>1234567890123</Big><Flag>true</Flag><Kind>ekThick</Kind>"
                         "<Sides/><Ratio>0.1</Ratio><When>2023-03-15T12:00:00.000Z</When>"
                         "<Edging><Width>2.5</Width></Edging><Plain/><Lines/><Name>Кромка</Name></Preset>");
}

TEST(XmlObject, RoundTripOfEveryKind)
{
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Preset");
  Sample().SaveTo(root);
  TPreset back;
  back.Plain.Code = 1;
  back.LoadFrom(root);
  EXPECT_EQ(back.Name, "Кромка");
  EXPECT_EQ(back.Count, -7);
  EXPECT_EQ(back.Big, 1234567890123);
  EXPECT_TRUE(back.Flag);
  EXPECT_EQ(back.Kind, ekThick);
  EXPECT_EQ(back.Sides, 0u) << "sets are not read";
  EXPECT_EQ(back.Ratio, 0.1);
  EXPECT_EQ(back.When, 45000.5);
  EXPECT_EQ(back.Edging.Width, 2.5);
  EXPECT_EQ(back.Plain.Code, 1) << "objects of other classes are not read";
  EXPECT_TRUE(back.Lines.empty());
}

TEST(XmlObject, SavingTwiceLeavesOneElementPerProperty)
{
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Preset");
  TPreset p = Sample();
  p.SaveTo(root);
  p.Count = 8;
  p.SaveTo(root);
  EXPECT_EQ(std::distance(root.children("Count").begin(), root.children("Count").end()), 1);
  EXPECT_STREQ(root.child("Count").text().get(), "8");
  EXPECT_EQ(std::distance(root.child("Edging").children().begin(), root.child("Edging").children().end()), 1);
}

TEST(XmlObject, MissingElementsKeepDefaults)
{
  pugi::xml_document doc;
  doc.load_string("<P><Name>x</Name><Kind>ekRemoved</Kind><Unknown>1</Unknown></P>");
  TPreset p = Sample();
  p.LoadFrom(doc.document_element());
  EXPECT_EQ(p.Name, "x");
  EXPECT_EQ(p.Count, 1) << "SetDefaults runs first";
  EXPECT_EQ(p.Kind, ekThin) << "an identifier no longer declared is ignored";
  EXPECT_EQ(p.Edging.Width, 0.4) << "a nested object without its element gets its defaults";
}

struct TValueCase {
  const char* Name;
  const char* Element;
  const char* Text;
  std::function<void(const TPreset&)> Check;
  friend void PrintTo(const TValueCase& c, std::ostream* os) { *os << c.Name; }
};

class XmlObjectValueTest : public ::testing::TestWithParam<TValueCase> {};

TEST_P(XmlObjectValueTest, ReadsTheTextForm)
{
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("P");
  root.append_child(GetParam().Element).text().set(GetParam().Text);
  TPreset p;
  p.LoadFrom(root);
  GetParam().Check(p);
}

INSTANTIATE_TEST_SUITE_P(
    Values, XmlObjectValueTest,
    ::testing::Values(TValueCase{"BoolYes", "Flag", "Yes", [](auto& p) { EXPECT_TRUE(p.Flag); }},
                      TValueCase{"BoolOne", "Flag", "1", [](auto& p) { EXPECT_TRUE(p.Flag); }},
                      TValueCase{"BoolLowerT", "Flag", "t", [](auto& p) { EXPECT_TRUE(p.Flag); }},
                      TValueCase{"BoolNo", "Flag", "N", [](auto& p) { EXPECT_FALSE(p.Flag); }},
                      TValueCase{"BoolFalse", "Flag", "false", [](auto& p) { EXPECT_FALSE(p.Flag); }},
                      TValueCase{"FloatComma", "Ratio", "2,75", [](auto& p) { EXPECT_EQ(p.Ratio, 2.75); }},
                      TValueCase{"FloatExponent", "Ratio", "1.5E-3", [](auto& p) { EXPECT_EQ(p.Ratio, 0.0015); }},
                      TValueCase{"EnumAnyCase", "Kind", "EKTHICK", [](auto& p) { EXPECT_EQ(p.Kind, ekThick); }},
                      TValueCase{"DateOnly", "When", "2023-03-15", [](auto& p) { EXPECT_EQ(p.When, 45000.0); }},
                      TValueCase{"DateTime", "When", "1899-12-30T06:00:00.000Z", [](auto& p) { EXPECT_EQ(p.When, 0.25); }},
                      TValueCase{"Int64", "Big", "-9000000000", [](auto& p) { EXPECT_EQ(p.Big, -9000000000); }},
                      TValueCase{"ReadOnlyIgnored", "ReadOnly", "77", [](auto& p) { EXPECT_EQ(p.ReadOnlyValue, 3); }}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TBadCase {
  const char* Name;
  const char* Element;
  const char* Text;
  const char* Message;
  friend void PrintTo(const TBadCase& c, std::ostream* os) { *os << c.Name; }
};

class XmlObjectBadValueTest : public ::testing::TestWithParam<TBadCase> {};

TEST_P(XmlObjectBadValueTest, FailsWithTheConversionError)
{
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("P");
  root.append_child(GetParam().Element).text().set(GetParam().Text);
  TPreset p;
  try {
    p.LoadFrom(root);
    FAIL();
  } catch (const EXmlConvertError& e) {
    EXPECT_STREQ(e.what(), GetParam().Message);
  }
}

INSTANTIATE_TEST_SUITE_P(Values, XmlObjectBadValueTest,
                         ::testing::Values(TBadCase{"Bool", "Flag", "maybe", "Cannot convert value to bool"},
                                           TBadCase{"EmptyBool", "Flag", "", "Cannot convert value to bool"},
                                           TBadCase{"Float", "Ratio", "1.2.3", "Cannot convert value to float"},
                                           TBadCase{"Integer", "Count", "12x", "Cannot convert value to integer"},
                                           TBadCase{"IntegerTooWide", "Count", "9000000000", "Cannot convert value to integer"},
                                           TBadCase{"Date", "When", "2023-13-01", "Cannot convert value to date"}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TFloatCase {
  double Value;
  const char* Text;
};

TEST(XmlObject, FloatsHaveAtMostEightSignificantDigits)
{
  for (TFloatCase c : {TFloatCase{0.1, "0.1"}, {1.0 / 3, "0.33333333"}, {123456789.0, "1.2345679e+08"}, {-2, "-2"},
                       {1e-9, "1e-09"}, {350, "350"}})
    EXPECT_EQ(XmlFloatToText(c.Value), c.Text);
}

TEST(XmlObject, DatesOfAWholeDayAreWrittenAsTheDateAlone)
{
  EXPECT_EQ(XmlDateTimeToText(45000), "2023-03-15");
  EXPECT_EQ(XmlDateTimeToText(0), "1899-12-30");
  EXPECT_EQ(XmlDateTimeToText(45000.0 + 1.0 / 86400000 * 1500), "2023-03-15T00:00:01.500Z");
  EXPECT_EQ(XmlTextToDateTime("2023-03-15T00:00:01.5Z"), XmlTextToDateTime("2023-03-15T00:00:01.500Z"));
}

TEST(XmlObject, AssignAndCloneCopyThroughTheStoredForm)
{
  TPreset p = Sample();
  std::unique_ptr<TXmlObject> copy = p.Clone();
  auto* c = dynamic_cast<TPreset*>(copy.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Name, "Кромка");
  EXPECT_EQ(c->Edging.Width, 2.5);
  TPresetBase base;
  base.Assign(p);
  EXPECT_EQ(base.Name, "Кромка");
}

class TPresetList : public TXmlObjList<TPreset> {
  KD_XML_ROOT("Presets");
  KD_XML_ITEM("Preset");
};

class XmlObjListTest : public TScratchFolder {};

TEST_F(XmlObjListTest, ListWithoutAttributesUsesListAndItem)
{
  TXmlObjList<TPreset> list;
  list.Add().Name = "one";
  list.Add().Name = "two";
  list.SaveToFile(PathOf("list.xml"));
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(PathOf("list.xml").c_str()));
  EXPECT_STREQ(doc.document_element().name(), "List");
  EXPECT_EQ(std::distance(doc.document_element().children("Item").begin(), doc.document_element().children("Item").end()), 2);
  std::vector<std::uint8_t> bytes = ReadWholeFile(PathOf("list.xml"));
  std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?>\n<List>\n  <Item>\n    <Count>0</Count>", 0), 0u) << text;
}

TEST_F(XmlObjListTest, NamedListRoundTripsThroughAFile)
{
  TPresetList list;
  list.Add(std::make_unique<TPreset>(Sample()));
  list.Add().Name = "второй";
  list.SaveToFile(PathOf("presets.xml"));
  TPresetList back;
  back.Add();
  back.LoadFromFile(PathOf("presets.xml"));
  ASSERT_EQ(back.Count(), 2u);
  EXPECT_EQ(back[0].Big, 1234567890123);
  EXPECT_EQ(back[1].Name, "второй");
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(PathOf("presets.xml").c_str()));
  EXPECT_STREQ(doc.document_element().name(), "Presets");
  EXPECT_STREQ(doc.document_element().first_child().name(), "Preset");
  EXPECT_THROW(back.LoadFromFile(PathOf("none.xml")), EReadError);
}

TEST_F(XmlObjListTest, ReadOnlyFileIsKeptAndTheSaveRaises)
{
  const std::string file = PathOf("presets.xml");
  WriteWholeFile(file, {'o', 'l', 'd'});
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  TPresetList list;
  list.Add().Name = "new";
  EXPECT_THROW(list.SaveToFile(file), EWriteError);
  EXPECT_EQ(ReadWholeFile(file), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
}

TEST_F(XmlObjListTest, ChildrenOfAnyNameBecomeItems)
{
  pugi::xml_document doc;
  doc.load_string("<Presets><A><Name>a</Name></A><B/><!-- note --><C><Count>4</Count></C></Presets>");
  TPresetList list;
  list.LoadFrom(doc.document_element());
  ASSERT_EQ(list.Count(), 3u);
  EXPECT_EQ(list[0].Name, "a");
  EXPECT_EQ(list[2].Count, 4);
  TPresetList copy;
  copy.Assign(list);
  EXPECT_EQ(copy.Count(), 3u);
  EXPECT_EQ(copy[2].Count, 4);
}

} // namespace
