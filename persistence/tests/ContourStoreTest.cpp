/*
 * Checks how contours are saved and loaded in three forms: XML nodes, a tagged binary stream and
 * the raw data of an XBS node. The usual path is to fill a list, save it, compare the stored text
 * or bytes, load it into a second list and compare that as text through Describe. Damaged or
 * foreign input is put together by hand and shows what is kept and when an exception is raised.
 * The forms differ in what survives: XML drops nested lists, ellipses and colours, the stream
 * drops colours, and XBS keeps the colours of top-level elements.
 */
#include "persistence/ContourStore.h"

#include <cstring>
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "persistence/tests/ByteParts.h"

#include "geometry/ElemList2D.h"
#include "persistence/ExStream.h"
#include "persistence/XBSDoc.h"

namespace {

// One line per element, nested lists indented: the whole content of a list as text,
// so that round trips compare everything at once.
void Describe(const T2DElemList& list, std::ostream& os, int depth, bool colors)
{
  for (int i = 0; i < list.Count(); ++i) {
    const T2DElement* e = list.GetObjects(i);
    os << std::string(2 * depth, ' ');
    switch (e->ElType()) {
    case etLine:
      os << "L " << e->AsLine().Pos1.x << "," << e->AsLine().Pos1.y << " " << e->AsLine().Pos2.x << ","
         << e->AsLine().Pos2.y;
      break;
    case etArc: {
      const T2DArc& a = e->AsArc();
      os << "A " << a.Center.x << "," << a.Center.y << " " << a.Pos1.x << "," << a.Pos1.y << " " << a.Pos2.x << ","
         << a.Pos2.y << (a.ArcDir ? " ccw" : " cw");
      break;
    }
    case etCircle:
      os << "C " << e->AsCircle().Center.x << "," << e->AsCircle().Center.y << " r" << e->AsCircle().CirRadius
         << (e->AsCircle().Dir ? " ccw" : " cw");
      break;
    case etEllipse: {
      const T2DEllipse& el = e->AsEllipse();
      os << "E " << el.Center.x << "," << el.Center.y << " " << el.MajorRadius << " " << el.MinorRadius << " "
         << el.MajorAxisAngle;
      break;
    }
    case etList:
      // There is no closing bracket: the deeper indentation of the lines that follow shows what
      // belongs to the nested list.
      os << "[";
      break;
    default:
      os << "?";
    }
    if (colors && e->Color() != ElementNoColor)
      os << " #" << e->Color();
    os << "\n";
    if (e->IsList())
      Describe(e->AsList(), os, depth + 1, colors);
  }
}

std::string Describe(const T2DElemList& list, bool colors = true)
{
  std::ostringstream os;
  Describe(list, os, 0, colors);
  return os.str();
}

// Levels of single nested lists below List.
int NestingDepth(const T2DElemList& list)
{
  int depth = 0;
  // Goes down in a loop while a list holds exactly one element and that is a list, so a sibling or
  // a line ends the count. For a chain made by AddChain(list, 3) the result is 3.
  for (const T2DElemList* l = &list; l->Count() == 1 && l->GetObjects(0)->IsList(); l = &l->GetObjects(0)->AsList())
    ++depth;
  return depth;
}

// Depth nested lists, one inside the other, in List; the innermost holds a line.
void AddChain(T2DElemList& list, int depth)
{
  T2DElemList* l = &list;
  for (int i = 0; i < depth; ++i)
    l = l->AddNewList();
  l->AddLine(0, 0, 1, 1);
}

// A circle (Dir true), a nested list of two lines, an arc and an ellipse.
void FillMixed(T2DElemList& list)
{
  auto* c = list.AddCircle(1, 2, 3);
  c->Dir = true;
  T2DElemList* sub = list.AddNewList();
  sub->AddLine(0, 0, 10, 0);
  sub->AddLine(10, 0, 10, 5.5);
  list.AddArc({1, 0}, {0, 1}, {0, 0}, true);
  auto* el = new T2DEllipse;
  el->Center = {4, 5};
  el->MajorRadius = 6;
  el->MinorRadius = 2;
  el->MajorAxisAngle = 0.5;
  list.Add(el);
}

std::string XmlText(const pugi::xml_node& node)
{
  std::ostringstream os;
  // No indentation and no line breaks, so that whole documents can be compared as one string.
  node.print(os, "", pugi::format_raw);
  return os.str();
}

// --- XML ------------------------------------------------------------------------------

class ContourXml : public testing::Test {
protected:
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("Contour");
  T2DElemList list;
};

TEST_F(ContourXml, ZeroValuesAreLeftOut)
{
  list.AddLine(0, 0, 10, 5);
  SaveElemListToXml(node, list);
  // x1 and y1 are 0 and get no child; a missing child reads as 0, so the line still comes back
  // whole.
  EXPECT_EQ(XmlText(node), "<Contour><L><x2>10</x2><y2>5</y2></L></Contour>");
  T2DElemList back;
  LoadElemListFromXml(node, back, true);
  EXPECT_EQ(Describe(back), "L 0,0 10,5\n");
}

TEST_F(ContourXml, DefaultValuesWrittenWhenTheDocumentSaysSo)
{
  list.AddLine(0, 0, 10, 5);
  list.AddArc({1, 0}, {0, 1}, {0, 0}, false);
  SaveElemListToXml(node, list, {.WriteDefaultValues = true});
  EXPECT_EQ(XmlText(node), "<Contour><L><x1>0</x1><y1>0</y1><x2>10</x2><y2>5</y2></L>"
                           "<A><Cx>0</Cx><Cy>0</Cy><x1>1</x1><y1>0</y1><x2>0</x2><y2>1</y2><Dir>N</Dir></A></Contour>");
}

TEST_F(ContourXml, NumberTexts)
{
  list.AddCircle(0.1, -2.5e-7, 3.14159265);
  SaveElemListToXml(node, list);
  EXPECT_EQ(XmlText(node), "<Contour><C><x>0.1</x><y>-2.5e-07</y><Rad>3.14159265</Rad></C></Contour>");
  pugi::xml_document doc2;
  pugi::xml_node n2 = doc2.append_child("Contour");
  // Without the option all nine digits of 3.14159265 are written, with three digits 3.14; the
  // shorter 0.1 isn't padded in either case.
  SaveElemListToXml(n2, list, {.FloatSignificantDigits = 3});
  EXPECT_EQ(XmlText(n2), "<Contour><C><x>0.1</x><y>-2.5e-07</y><Rad>3.14</Rad></C></Contour>");
}

TEST_F(ContourXml, ArcDirection)
{
  list.AddArc({1, 0}, {0, 1}, {0, 0}, true);
  SaveElemListToXml(node, list);
  EXPECT_EQ(XmlText(node.child("A").child("Dir")), "<Dir>Y</Dir>");
  T2DElemList back;
  LoadElemListFromXml(node, back, true);
  EXPECT_EQ(Describe(back), "A 0,0 1,0 0,1 ccw\n");
}

struct DirCase {
  const char* Text;
  bool Expected;
  friend void PrintTo(const DirCase& c, std::ostream* os) { *os << '"' << c.Text << '"'; }
};

class ContourXmlDir : public testing::TestWithParam<DirCase> {};

TEST_P(ContourXmlDir, ReadsByTheFirstLetter)
{
  pugi::xml_document doc;
  pugi::xml_node a = doc.append_child("Contour").append_child("A");
  a.append_child("Dir").text().set(GetParam().Text);
  T2DElemList list;
  LoadElemListFromXml(doc.child("Contour"), list, true);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetObjects(0)->AsArc().ArcDir, GetParam().Expected);
}

// Y or T in either case as the very first character means true; 1, an empty text and a leading
// blank read as false.
const DirCase DirCases[] = {{"Y", true},     {"y", true},  {"T", true},   {"true", true},  {"yes", true},
                            {"N", false},    {"F", false}, {"no", false}, {"false", false}, {"1", false},
                            {"", false},     {" Y", false}};

// GoogleTest takes only letters, digits and underscores in these names and wants them unique, so
// other characters become _ and the index goes in front: " Y" gives t11__Y.
INSTANTIATE_TEST_SUITE_P(Texts, ContourXmlDir, testing::ValuesIn(DirCases), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.Text; *p; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return "t" + std::to_string(info.index) + "_" + name;
});

TEST_F(ContourXml, OnlyLinesArcsAndCirclesAreStored)
{
  FillMixed(list);
  list.GetObjects(0)->SetColor(255);
  SaveElemListToXml(node, list);
  // The nested list with its two lines, the ellipse and the colour leave no trace. The circle's
  // direction is dropped too, so it comes back as cw although FillMixed set Dir to true.
  EXPECT_EQ(XmlText(node), "<Contour><C><x>1</x><y>2</y><Rad>3</Rad></C>"
                           "<A><x1>1</x1><y2>1</y2><Dir>Y</Dir></A></Contour>");
  T2DElemList back;
  LoadElemListFromXml(node, back, true);
  EXPECT_EQ(Describe(back), "C 1,2 r3 cw\nA 0,0 1,0 0,1 ccw\n");
}

TEST_F(ContourXml, OtherChildrenAndMissingValues)
{
  // Element names are case-sensitive, so l is skipped like X and the bare text. A text that is no
  // number counts as 0, and a decimal comma is accepted: 2,5 gives 2.5.
  ASSERT_TRUE(doc.load_string("<Contour><X/>text<L><x1>1</x1><y1>bad</y1></L><l/><C/><A><Cx>2,5</Cx></A></Contour>"));
  list.AddLine(0, 0, 1, 1);
  LoadElemListFromXml(doc.child("Contour"), list, false);
  EXPECT_EQ(Describe(list), "L 0,0 1,1\nL 1,0 0,0\nC 0,0 r0 cw\nA 2.5,0 0,0 0,0 cw\n");
}

TEST_F(ContourXml, AbsentNodeOnlyClears)
{
  list.AddLine(0, 0, 1, 1);
  LoadElemListFromXml(pugi::xml_node(), list, false);
  EXPECT_EQ(list.Count(), 1);
  LoadElemListFromXml(pugi::xml_node(), list, true);
  EXPECT_EQ(list.Count(), 0);
}

// --- tagged stream --------------------------------------------------------------------

TEST(ContourStream, LineBytes)
{
  T2DElemList list;
  list.AddLine(1, 2, 3, 4);
  TExMemStream s;
  SaveElemListToStream(s, list);
  // A tag byte goes before each value: 0xA2 before the count, 0xA1 before a one-byte code, 0xA8
  // before a point of two doubles. That makes 5 + 2 + 17 + 17 = 41 bytes for a line on its own.
  EXPECT_EQ(s.MemStream().Bytes(),
            Cat({B({0xA2, 1, 0, 0, 0, 0xA1, 0x10, 0xA8}), F64({1, 2}), B({0xA8}), F64({3, 4})}));
}

TEST(ContourStream, RoundTripOfEveryKind)
{
  T2DElemList list;
  FillMixed(list);
  TExMemStream s;
  SaveElemListToStream(s, list);
  const Bytes& bytes = s.MemStream().Bytes();
  EXPECT_EQ(bytes[5], 0xA1);
  EXPECT_EQ(bytes[6], 20);  // circle with Dir true
  // The circle's code ends at byte 6; its centre takes 17 bytes with the tag and its radius 9, so
  // the nested list starts at 33.
  const size_t nested = 7 + 17 + 9;
  EXPECT_EQ(bytes[nested], 0xA1);
  EXPECT_EQ(bytes[nested + 1], 32);

  s.Restart();
  T2DElemList back;
  back.AddLine(9, 9, 9, 9);
  EXPECT_EQ(LoadElemListFromStream(s, back, true), 0);
  EXPECT_EQ(Describe(back), Describe(list));
  EXPECT_TRUE(s.Eof());
}

TEST(ContourStream, ColoursAreNotStored)
{
  T2DElemList list;
  list.AddLine(1, 2, 3, 4)->SetColor(255);
  TExMemStream s;
  SaveElemListToStream(s, list);
  EXPECT_EQ(s.MemStream().GetSize(), 5 + 2 + 17 + 17);
}

TEST(ContourStream, UnknownCodeEndsReadingWithTheElementsLeft)
{
  TExMemStream s;
  s.WriteInteger(5);
  for (int i = 0; i < 2; ++i) {
    s.WriteByte(16);
    s.WritePoint({0, 0});
    s.WritePoint({1, static_cast<double>(i)});
  }
  s.WriteByte(21);
  s.Restart();
  T2DElemList list;
  list.AddCircle(0, 0, 1);
  // The result is the number of announced elements not read; the one with the unknown code counts
  // among them, giving 3.
  EXPECT_EQ(LoadElemListFromStream(s, list, false), 5 - 2);
  EXPECT_EQ(Describe(list), "C 0,0 r1 cw\nL 0,0 1,0\nL 0,0 1,1\n");
}

TEST(ContourStream, NestedUnknownCodeEndsOnlyTheNestedList)
{
  TExMemStream s;
  s.WriteInteger(2);
  s.WriteByte(32);
  s.WriteInteger(3);
  s.WriteByte(17);
  s.WritePoint({1, 1});
  s.WriteDouble(2);
  // 99 ends the nested list after one of its three elements, and the next code is taken as the
  // second element of the outer list. The result is 0 because it covers the outer list alone.
  s.WriteByte(99);
  s.WriteByte(17);
  s.WritePoint({5, 5});
  s.WriteDouble(1);
  s.Restart();
  T2DElemList list;
  EXPECT_EQ(LoadElemListFromStream(s, list, true), 0);
  EXPECT_EQ(Describe(list), "[\n  C 1,1 r2 cw\nC 5,5 r1 cw\n");
}

TEST(ContourStream, WrongTagRaisesAndKeepsWhatWasRead)
{
  TExMemStream s;
  s.WriteInteger(2);
  s.WriteByte(16);
  s.WritePoint({0, 0});
  s.WritePoint({1, 1});
  s.WriteByte(18);
  s.WriteDouble(1);  // a point is expected
  s.Restart();
  T2DElemList list;
  EXPECT_THROW(LoadElemListFromStream(s, list, true), ERWError);
  // The arc is in the list before its values are read, so it stays there when the wrong tag
  // raises.
  EXPECT_EQ(list.Count(), 2);
  EXPECT_TRUE(list.GetObjects(0)->IsLine());
}

TEST(ContourStream, DeepNestingRaisesWithoutExhaustingTheStack)
{
  // Each level is a list whose one element is a list again. The reader has to give up at its own
  // limit of 256, long before 100000 levels of input could use up the stack.
  TExMemStream s;
  for (int i = 0; i < 100000; ++i) {
    s.WriteInteger(1);
    s.WriteByte(32);
  }
  s.Restart();
  T2DElemList list;
  EXPECT_THROW(LoadElemListFromStream(s, list, true), ERWError);
  EXPECT_EQ(NestingDepth(list), 256) << "what was read before stays";
}

// A chain of Depth nested lists followed by a line at the top level, by hand.
void WriteChainByHand(TExStream& s, int depth)
{
  s.WriteInteger(2);
  for (int i = 0; i < depth; ++i) {
    s.WriteByte(32);
    // Unlike in AddChain, the innermost list is empty. The line after the chain shows that reading
    // returns to the top level.
    s.WriteInteger(i + 1 < depth ? 1 : 0);
  }
  s.WriteByte(16);
  s.WritePoint({5, 5});
  s.WritePoint({6, 6});
}

TEST(ContourStream, NestingLimit)
{
  for (const int depth : {255, 256}) {
    T2DElemList list;
    AddChain(list, depth);
    list.AddLine(5, 5, 6, 6);
    TExMemStream s;
    SaveElemListToStream(s, list);
    s.Restart();
    T2DElemList back;
    EXPECT_EQ(LoadElemListFromStream(s, back, true), 0) << depth;
    EXPECT_EQ(Describe(back), Describe(list)) << depth;
    EXPECT_TRUE(s.Eof()) << depth;
  }
  T2DElemList tooDeep;
  AddChain(tooDeep, 257);
  TExMemStream s;
  EXPECT_THROW(SaveElemListToStream(s, tooDeep), ERWError);
  // The depth is checked before the first write, so the stream stays empty rather than holding
  // half a contour.
  EXPECT_EQ(s.MemStream().GetSize(), 0) << "nothing of the contour is written";
}

TEST(ContourStream, ReadingNestingBeyondTheLimitRaises)
{
  TExMemStream fits;
  WriteChainByHand(fits, 256);
  fits.Restart();
  T2DElemList list;
  EXPECT_EQ(LoadElemListFromStream(fits, list, true), 0);
  EXPECT_EQ(list.Count(), 2);
  // The first element is itself the outermost of the 256 lists, and NestingDepth counts those
  // below it.
  EXPECT_EQ(NestingDepth(list.GetObjects(0)->AsList()), 255);
  EXPECT_TRUE(list.GetObjects(1)->IsLine());

  TExMemStream deeper;
  // Made by hand, since SaveElemListToStream refuses to write 257 levels.
  WriteChainByHand(deeper, 257);
  deeper.Restart();
  try {
    LoadElemListFromStream(deeper, list, true);
    ADD_FAILURE() << "no error";
  } catch (const ERWError& e) {
    EXPECT_STREQ(e.what(), "Contour nested deeper than 256 lists");
  }
}

// --- XBS raw data ---------------------------------------------------------------------

class ContourXBS : public testing::Test {
protected:
  Bytes Save(const T2DElemList& l)
  {
    SaveElemListToXBS(*node, l);
    return node->Data();
  }
  void SetData(const Bytes& b) { node->SetData(b.data(), b.size()); }

  TXBSDoc doc{"Root"};
  TXBSNode* node = doc.NodeNew("Contour");
  T2DElemList list;
};

TEST_F(ContourXBS, LineWithoutColour)
{
  list.AddLine(1, 2, 3, 4);
  // No tags in this form: 4 bytes of count, 1 of code and 32 of coordinates make 37. Without a
  // colour in the list no colour block follows.
  EXPECT_EQ(Save(list), Cat({I32(1), B({16}), F64({1, 2, 3, 4})}));
  EXPECT_EQ(node->GetDataSize(), 37u);
}

TEST_F(ContourXBS, LineWithAColourBlock)
{
  list.AddLine(1, 2, 3, 4)->SetColor(255);
  const Bytes data = Save(list);
  // Spelled out byte by byte, unlike the F64 and I32 helpers, which copy the machine's own byte
  // order; this fixes the stored order as little-endian.
  EXPECT_EQ(data, B({1, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0x08,
                     0x40, 0, 0, 0, 0, 0, 0, 0x10, 0x40, 0xFF, 0, 0, 0}));
  EXPECT_EQ(data.size(), 41u);
  T2DElemList back;
  LoadElemListFromXBS(node, back, true);
  EXPECT_EQ(Describe(back), "L 1,2 3,4 #255\n");
}

// The high bit of a code announces a colour record: 0x90 is line code 16 plus 0x80, 0xA0 list code
// 32 and 0x92 arc code 18. The record, a colour and 16 more bytes, comes ahead of the element's
// own values, for a list ahead of its count.
TEST_F(ContourXBS, ColourRecordsOfAnEarlierWriterAreRead)
{
  // A colour record after each coloured code, nested ones included, and no block.
  SetData(Cat({I32(2), B({0x90}), I32(255), Bytes(16, 0), F64({1, 2, 3, 4}), B({0xA0}), I32(6), Bytes(16, 0), I32(1),
               B({0x92}), I32(7), Bytes(16, 0), F64({0, 0, 1, 0, 0, 1}), B({1})}));
  LoadElemListFromXBS(node, list, true);
  EXPECT_EQ(Describe(list), "L 1,2 3,4 #255\n[ #6\n  A 0,0 1,0 0,1 ccw #7\n");
}

TEST_F(ContourXBS, ColourBlockGoesToTheElementsOfThisReading)
{
  list.AddLine(0, 0, 1, 0)->SetColor(7);
  list.AddLine(1, 0, 1, 1);
  SetData(Cat({I32(1), B({16}), F64({1, 2, 3, 4}), I32(255)}));
  // The block starts with the first element added by this load: 255 goes to the third line, and
  // the older two keep what they had.
  LoadElemListFromXBS(node, list, false);
  EXPECT_EQ(Describe(list), "L 0,0 1,0 #7\nL 1,0 1,1\nL 1,2 3,4 #255\n");
}

TEST_F(ContourXBS, ShortColourBlockLeavesTheRestUncoloured)
{
  SetData(Cat({I32(2), B({16}), F64({1, 2, 3, 4}), B({16}), F64({5, 6, 7, 8}), I32(9), B({1, 2})}));
  LoadElemListFromXBS(node, list, true);
  // The two leftover bytes are less than a colour and are ignored without an exception.
  EXPECT_EQ(Describe(list), "L 1,2 3,4 #9\nL 5,6 7,8\n");
}

// A colour inside a nested list is enough to make the block appear, though its entries are for
// top-level elements alone.
TEST_F(ContourXBS, NestedColouredLineMakesTheBlockOfTheTopLevel)
{
  list.AddNewList()->AddLine(1, 2, 3, 4)->SetColor(255);
  // The block holds the nested list's own colour, which is none; the line's is lost.
  EXPECT_EQ(Save(list), Cat({I32(1), B({32}), I32(1), B({16}), F64({1, 2, 3, 4}), I32(0x1FFFFFFF)}));
  T2DElemList back;
  LoadElemListFromXBS(node, back, true);
  EXPECT_EQ(Describe(back), "[\n  L 1,2 3,4\n");
}

TEST_F(ContourXBS, OnlyTopLevelColoursComeBack)
{
  list.AddCircle(0, 0, 5)->SetColor(1);
  T2DElemList* sub = list.AddNewList();
  sub->SetColor(2);
  sub->AddArc({1, 0}, {0, 1}, {0, 0}, true)->SetColor(3);
  sub->AddLine(0, 1, 1, 0);
  T2DElemList* deeper = sub->AddNewList();
  deeper->AddLine(5, 5, 6, 6)->SetColor(4);
  list.AddLine(2, 2, 3, 3);
  const Bytes data = Save(list);
  // 4 + circle 25 + nested list (1 + 4 + arc 50 + line 33 + (1 + 4 + 33)) + line 33, then 3 colours
  ASSERT_EQ(data.size(), 4u + 25 + 126 + 33 + 12);
  // One entry for each of the three top-level elements, the uncoloured line included; 3 and 4, set
  // inside the nested lists, are not stored.
  EXPECT_EQ(Bytes(data.end() - 12, data.end()), Cat({I32(1), I32(2), I32(0x1FFFFFFF)}));
  T2DElemList back;
  LoadElemListFromXBS(node, back, true);
  EXPECT_EQ(Describe(back), "C 0,0 r5 cw #1\n[ #2\n  A 0,0 1,0 0,1 ccw\n  L 0,1 1,0\n  [\n    L 5,5 6,6\nL 2,2 3,3\n");
}

TEST_F(ContourXBS, RoundTripOfEveryKind)
{
  FillMixed(list);
  const Bytes data = Save(list);
  // 4 + circle (1 + 24) + nested list (1 + 4 + 2 x 33) + arc (1 + 49) + ellipse (1 + 40)
  EXPECT_EQ(data.size(), 4u + 25 + 71 + 50 + 41);
  EXPECT_EQ(data[4], 20);
  EXPECT_EQ(data[29], 32);
  T2DElemList back;
  LoadElemListFromXBS(node, back, true);
  EXPECT_EQ(Describe(back), Describe(list));
}

TEST_F(ContourXBS, ArcAloneWithAColour)
{
  list.AddArc({1, 0}, {0, 1}, {0, 0}, false)->SetColor(0x00FF00);
  EXPECT_EQ(Save(list), Cat({I32(1), B({18}), F64({0, 0, 1, 0, 0, 1}), B({0}), I32(0x00FF00)}));
}

TEST_F(ContourXBS, EmptyData)
{
  T2DElemList empty;
  EXPECT_EQ(Save(empty), I32(0));
  list.AddLine(0, 0, 1, 1);
  LoadElemListFromXBS(node, list, false);
  EXPECT_EQ(list.Count(), 1);
  LoadElemListFromXBS(node, list, true);
  EXPECT_EQ(list.Count(), 0);
  list.AddLine(0, 0, 1, 1);
  // A null node acts like an empty one: with the clearing flag set, the list is emptied.
  LoadElemListFromXBS(nullptr, list, true);
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(ContourXBS, SavingReplacesTheWholeData)
{
  SetData(Bytes(100, 0xEE));
  list.AddLine(1, 2, 3, 4);
  EXPECT_EQ(Save(list).size(), 37u);
}

struct DamagedXBSCase {
  const char* Name;
  Bytes Data;
  const char* Expected;  // what was read before the damage
  bool Raises;
  friend void PrintTo(const DamagedXBSCase& c, std::ostream* os) { *os << c.Name; }
};

class ContourXBSDamaged : public testing::TestWithParam<DamagedXBSCase> {};

TEST_P(ContourXBSDamaged, KeepsWhatWasRead)
{
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("C");
  node->SetData(GetParam().Data.data(), GetParam().Data.size());
  T2DElemList list;
  if (GetParam().Raises)
    EXPECT_THROW(LoadElemListFromXBS(node, list, true), EReadError);
  else
    EXPECT_NO_THROW(LoadElemListFromXBS(node, list, true));
  EXPECT_EQ(Describe(list), GetParam().Expected);
}

const Bytes Line1234 = Cat({B({16}), F64({1, 2, 3, 4})});

// An unknown code ends its list quietly, while data that runs out among the elements raises; a
// count of 5 with nothing at all behind it is the exception and gives an empty list. A cut line
// stays with zero coordinates because it is added before they are read, but a cut colour record
// adds nothing. After an unknown code, even in a nested list, the bytes left over aren't taken as
// a colour block: the 5 does not show in the text.
const DamagedXBSCase DamagedXBSCases[] = {
    {"UnknownCodeEndsTheList", Cat({I32(3), Line1234, B({21}), Line1234}), "L 1,2 3,4\n", false},
    {"CodeBelowSixteen", Cat({I32(2), Line1234, B({15})}), "L 1,2 3,4\n", false},
    {"CodeAboveThirtyTwo", Cat({I32(2), B({33}), Line1234}), "", false},
    {"NestedListEndsEarlyOuterGoesOn", Cat({I32(2), B({32}), I32(5), Line1234, B({0}), Line1234}),
     "[\n  L 1,2 3,4\nL 1,2 3,4\n", false},
    {"NoColourBlockAfterAnUnknownCode", Cat({I32(1), B({32}), I32(2), Line1234, B({0}), I32(5)}),
     "[\n  L 1,2 3,4\n", false},
    {"TruncatedLine", Cat({I32(2), Line1234, B({16, 1, 2, 3})}), "L 1,2 3,4\nL 0,0 0,0\n", true},
    {"TruncatedColourRecord", Cat({I32(1), B({0x90}), I32(5), Bytes(3, 0)}), "", true},
    {"HugeCountWithLittleData", Cat({I32(0x7FFFFFFF), Line1234}), "L 1,2 3,4\n", true},
    {"NegativeCount", Cat({I32(-1), Line1234}), "", false},
    {"FourBytesOnly", I32(5), "", false},
};

INSTANTIATE_TEST_SUITE_P(Data, ContourXBSDamaged, testing::ValuesIn(DamagedXBSCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ContourXBS, DeepNestingRaisesWithoutExhaustingTheStack)
{
  Bytes data;
  for (int i = 0; i < 100000; ++i) {
    const Bytes one = Cat({I32(1), B({32})});
    data.insert(data.end(), one.begin(), one.end());
  }
  SetData(data);
  EXPECT_THROW(LoadElemListFromXBS(node, list, true), EReadError);
  EXPECT_EQ(NestingDepth(list), 256) << "what was read before stays";
}

// A chain of Depth nested lists followed by a line at the top level, by hand.
Bytes ChainByHand(int depth)
{
  Bytes data = I32(2);
  for (int i = 0; i < depth; ++i) {
    const Bytes level = Cat({B({32}), I32(i + 1 < depth ? 1 : 0)});
    data.insert(data.end(), level.begin(), level.end());
  }
  const Bytes line = Cat({B({16}), F64({5, 5, 6, 6})});
  data.insert(data.end(), line.begin(), line.end());
  return data;
}

TEST_F(ContourXBS, NestingLimit)
{
  for (const int depth : {255, 256}) {
    T2DElemList l;
    AddChain(l, depth);
    // The colour makes a block follow the chain, so its place after 256 nested lists is checked
    // too.
    l.AddLine(5, 5, 6, 6)->SetColor(3);
    Save(l);
    T2DElemList back;
    LoadElemListFromXBS(node, back, true);
    EXPECT_EQ(Describe(back), Describe(l)) << depth;
  }
  const Bytes before = node->Data();
  T2DElemList tooDeep;
  AddChain(tooDeep, 257);
  EXPECT_THROW(SaveElemListToXBS(*node, tooDeep), EWriteError);
  // A refused save leaves the node's earlier data as it was.
  EXPECT_EQ(node->Data(), before);
}

TEST_F(ContourXBS, ReadingNestingBeyondTheLimitRaises)
{
  SetData(ChainByHand(256));
  LoadElemListFromXBS(node, list, true);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(NestingDepth(list.GetObjects(0)->AsList()), 255);
  EXPECT_TRUE(list.GetObjects(1)->IsLine());

  SetData(ChainByHand(257));
  try {
    LoadElemListFromXBS(node, list, true);
    ADD_FAILURE() << "no error";
  } catch (const EReadError& e) {
    // Same text as for the tagged stream, but the type is EReadError here and ERWError there.
    EXPECT_STREQ(e.what(), "Contour nested deeper than 256 lists");
  }
}

}  // namespace
