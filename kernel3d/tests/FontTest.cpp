/*
 * Checks the stroke font, which keeps one symbol for each 8-bit character code and a second table
 * of special signs numbered 1 to 52. Most tests load the "Font3D" resource, afresh through the
 * fixture or once through a shared instance for the parameterised tables, and reduce a glyph's
 * points to a bounding box that is compared with known numbers or with another glyph. The last two
 * tests build fonts from text or through setters, to pin down what loading accepts and how saving
 * rounds. Points come in pairs, two to a stroke, and heights are measured in units of the cap
 * height.
 */
#include "kernel3d/Font3D.h"
#include "kernel3d/Font3DError.h"
#include "kernel3d/ProgramResources.h"
#include "persistence/TempFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct TExtent {
  // The box starts inside out, so the first point replaces all four limits. A glyph without points
  // keeps MinX at 1e9 and MaxX at -1e9.
  float MinX = 1e9f, MinY = 1e9f, MaxX = -1e9f, MaxY = -1e9f;
};

TExtent Extent(const TFont3DSymbol* s)
{
  TExtent e;
  // Count() is the number of points, not of strokes. Strokes are straight, so their end points
  // alone bound the drawn shape.
  for (int i = 0; i < s->Lines().Count(); ++i) {
    const TVector2f p = s->Lines().GetItem(i);
    e.MinX = std::min(e.MinX, p.x);
    e.MaxX = std::max(e.MaxX, p.x);
    e.MinY = std::min(e.MinY, p.y);
    e.MaxY = std::max(e.MaxY, p.y);
  }
  return e;
}

// Each test gets its own fixture and so its own font, which lets a test load again without
// disturbing the others.
class ShippedFont : public testing::Test {
protected:
  void SetUp() override { Font.LoadFromRes("Font3D"); }
  TFont3D Font;
};

TEST_F(ShippedFont, GlyphCounts)
{
  int chars = 0, signs = 0;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int c = 0; c < 256; ++c) {
    chars += Font.GetSymbol(static_cast<uint8_t>(c))->Lines().Count() > 0;
  }
  // 1 and 52 are the ends of the valid range: GetSpcSymbol throws ERangeError for 0 and for 53.
  for (int i = 1; i <= 52; ++i) {
    signs += Font.GetSpcSymbol(i)->Lines().Count() > 0;
  }
  // This agrees with PrintableCodes: 33 to 255 is 223 codes, less the three empty ones 127, 152
  // and 160, makes 220. A glyph added or dropped in the resource changes both places.
  EXPECT_EQ(chars, 220);
  EXPECT_EQ(signs, 41);
  // In code page 1251 this range holds the basic Russian letters, capitals first, then small ones.
  for (int c = 0xC0; c <= 0xFF; ++c) {
    EXPECT_GT(Font.GetSymbol(static_cast<uint8_t>(c))->Lines().Count(), 0) << c;
  }
  // A space draws nothing but must still move the pen, otherwise words would run together.
  EXPECT_EQ(Font.GetSymbol(' ')->Lines().Count(), 0);
  EXPECT_GT(Font.GetSymbol(' ')->IncX(), 0);
}

// The expected box and advance of one glyph, as fractions of the cap height, so a capital reaches
// from 0 to 1.
struct TGlyphCase {
  uint8_t Code;
  float MinX, MinY, MaxX, MaxY;
  double IncX;
};

// googletest finds this by argument-dependent lookup and shows the code in a failure message
// instead of the raw bytes of the struct.
void PrintTo(const TGlyphCase& c, std::ostream* os) { *os << "code " << int(c.Code); }

class GlyphExtent : public testing::TestWithParam<TGlyphCase> {};

TEST_P(GlyphExtent, MatchesTheHersheyOutline)
{
  TFont3D font;
  font.LoadFromRes("Font3D");
  const TFont3DSymbol* s = font.GetSymbol(GetParam().Code);
  const TExtent e = Extent(s);
  // The tolerance is finer than the two digits SaveToFile keeps: 1/21 is 0.0476 and would come
  // back as 0.05, which is 0.0024 off. A resource rewritten through SaveToFile would therefore
  // fail here.
  EXPECT_NEAR(e.MinX, GetParam().MinX, 1e-3);
  EXPECT_NEAR(e.MinY, GetParam().MinY, 1e-3);
  EXPECT_NEAR(e.MaxX, GetParam().MaxX, 1e-3);
  EXPECT_NEAR(e.MaxY, GetParam().MaxY, 1e-3);
  EXPECT_NEAR(s->IncX(), GetParam().IncX, 1e-3);
}

// Hershey units over 21 (the cap height), measured from the glyph's left side.
INSTANTIATE_TEST_SUITE_P(Known, GlyphExtent,
                         testing::Values(TGlyphCase{'A', 1 / 21.f, 0, 19 / 21.f, 1, 20 / 21.},
                                         TGlyphCase{'1', 6 / 21.f, 0, 15 / 21.f, 1, 20 / 21.}),
                         [](const auto& info) { return "Code" + std::to_string(int(info.param.Code)); });

TEST_F(ShippedFont, CapitalsStandOnTheBaseline)
{
  // 0xC0 and 0xDF are the first and the last Russian capital in code page 1251, checked beside a
  // Latin one.
  for (uint8_t c : {uint8_t('H'), uint8_t(0xC0), uint8_t(0xDF)}) {
    const TExtent e = Extent(Font.GetSymbol(c));
    EXPECT_NEAR(e.MinY, 0, 1e-3) << int(c);
    // The top is allowed more play than the baseline: 0.06 covers an overshoot of one Hershey
    // unit, 1/21 = 0.048.
    EXPECT_NEAR(e.MaxY, 1, 0.06) << int(c);
  }
}

// The shipped font, loaded once for the table tests.
TFont3D& Shared()
{
  static TFont3D font;
  // The comma expression turns the load into an initialiser, so it runs on the first call only. If
  // the load throws, the variable stays uninitialised and the next call tries again. Tests must
  // only read this font, since its state carries over from one to the next.
  static const bool loaded = (font.LoadFromRes("Font3D"), true);
  (void)loaded;
  return font;
}

// Every printable character of the 8-bit Cyrillic code page (1251) has strokes; 127 and the
// undefined 152 stay empty, and so does the no-break space.
std::vector<int> PrintableCodes()
{
  std::vector<int> codes;
  for (int c = 33; c < 256; ++c) {
    if (c != 127 && c != 152 && c != 160) {
      codes.push_back(c);
    }
  }
  return codes;
}

class PrintableGlyph : public testing::TestWithParam<int> {};

TEST_P(PrintableGlyph, HasStrokesAndAnAdvance)
{
  const TFont3DSymbol* s = Shared().GetSymbol(static_cast<uint8_t>(GetParam()));
  // This check has to stand beside the box checks below, because the inside-out box of an empty
  // glyph would pass all four of them.
  EXPECT_GT(s->Lines().Count(), 0);
  EXPECT_GT(s->IncX(), 0);
  const TExtent e = Extent(s);
  // The strokes stay between 0 and the advance, so glyphs set side by side do not run into each
  // other.
  EXPECT_GE(e.MinX, 0);
  EXPECT_LE(e.MaxX, s->IncX() + 1e-3);
  // Descenders and accents may leave the band from 0 to 1 by about a third of the cap height on
  // either side.
  EXPECT_GE(e.MinY, -0.34);
  EXPECT_LE(e.MaxY, 1.34);
}

INSTANTIATE_TEST_SUITE_P(Cp1251, PrintableGlyph, testing::ValuesIn(PrintableCodes()),
                         [](const auto& info) { return "Code" + std::to_string(info.param); });

TEST_F(ShippedFont, CodesWithoutAGlyphStayEmpty)
{
  for (int c : {0, 9, 31, 32, 127, 152, 160}) {
    EXPECT_EQ(Font.GetSymbol(static_cast<uint8_t>(c))->Lines().Count(), 0) << c;
  }
  // The two codes without a character take no room at all, while the no-break space is as wide as
  // the ordinary space.
  EXPECT_EQ(Font.GetSymbol(127)->IncX(), 0);
  EXPECT_EQ(Font.GetSymbol(152)->IncX(), 0);
  EXPECT_DOUBLE_EQ(Font.GetSymbol(160)->IncX(), Font.GetSymbol(' ')->IncX());
}

TEST_F(ShippedFont, SoftHyphenIsTheHyphen)
{
  const TFont3DSymbol* soft = Font.GetSymbol(173);
  const TFont3DSymbol* hyphen = Font.GetSymbol('-');
  // The loop below indexes both glyphs with the count of one, so a difference in length has to end
  // the test here.
  ASSERT_EQ(soft->Lines().Count(), hyphen->Lines().Count());
  for (int i = 0; i < soft->Lines().Count(); ++i) {
    // Points are compared in stored order, so the same picture drawn in another stroke order would
    // fail.
    EXPECT_EQ(soft->Lines().GetItem(i).x, hyphen->Lines().GetItem(i).x);
    EXPECT_EQ(soft->Lines().GetItem(i).y, hyphen->Lines().GetItem(i).y);
  }
  EXPECT_DOUBLE_EQ(soft->IncX(), hyphen->IncX());
}

// How a derived glyph compares with the letter or sign it is built from.
enum class ERelation { TopAbove, BottomBelow, BottomLevel, Wider, LongerStroke };

// One row compares the glyph Code with the glyph Ref. Name becomes the test's name, so it must be
// unique and hold only characters valid in an identifier.
struct TRelationCase {
  const char* Name;
  uint8_t Code, Ref;
  ERelation Relation;
};

void PrintTo(const TRelationCase& c, std::ostream* os) { *os << c.Name; }

class GlyphRelation : public testing::TestWithParam<TRelationCase> {};

TEST_P(GlyphRelation, Holds)
{
  const TRelationCase& c = GetParam();
  const TFont3DSymbol* glyph = Shared().GetSymbol(c.Code);
  const TFont3DSymbol* ref = Shared().GetSymbol(c.Ref);
  const TExtent e = Extent(glyph), r = Extent(ref);
  // The margins make sure that a glyph merely equal to its reference fails. BottomLevel asks for
  // the opposite: Dje (0x80) must hang below 0xD2, while Tshe (0x8E), set against the same letter,
  // must end level with it.
  switch (c.Relation) {
  case ERelation::TopAbove: EXPECT_GT(e.MaxY, r.MaxY + 0.05); break;
  case ERelation::BottomBelow: EXPECT_LT(e.MinY, r.MinY - 0.1); break;
  case ERelation::BottomLevel: EXPECT_NEAR(e.MinY, r.MinY, 1e-3); break;
  case ERelation::Wider: EXPECT_GT(glyph->IncX(), ref->IncX() + 0.2); break;
  // This measures the drawn width, whereas Wider looks at the advance. The dash rows chain: en
  // dash over hyphen and em dash over en dash by more than 0.1 each puts the em dash more than 0.2
  // beyond the hyphen.
  case ERelation::LongerStroke: EXPECT_GT(e.MaxX - e.MinX, r.MaxX - r.MinX + 0.1); break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cp1251, GlyphRelation,
    testing::Values(TRelationCase{"ShortUAboveU", 0xA1, 0xD3, ERelation::TopAbove},
                    TRelationCase{"SmallShortUAboveU", 0xA2, 0xF3, ERelation::TopAbove},
                    TRelationCase{"GjeAboveGhe", 0x81, 0xC3, ERelation::TopAbove},
                    TRelationCase{"SmallGjeAboveGhe", 0x83, 0xE3, ERelation::TopAbove},
                    TRelationCase{"KjeAboveKa", 0x8D, 0xCA, ERelation::TopAbove},
                    TRelationCase{"SmallKjeAboveKa", 0x9D, 0xEA, ERelation::TopAbove},
                    TRelationCase{"UpturnAboveGhe", 0xA5, 0xC3, ERelation::TopAbove},
                    TRelationCase{"SmallUpturnAboveGhe", 0xB4, 0xE3, ERelation::TopAbove},
                    TRelationCase{"LowQuoteBelowComma", 0x82, ',', ERelation::BottomBelow},
                    TRelationCase{"LowQuotesBelowComma", 0x84, ',', ERelation::BottomBelow},
                    TRelationCase{"DzheDescends", 0x8F, 0xCF, ERelation::BottomBelow},
                    TRelationCase{"SmallDzheDescends", 0x9F, 0xEF, ERelation::BottomBelow},
                    TRelationCase{"DjeHooksBelow", 0x80, 0xD2, ERelation::BottomBelow},
                    TRelationCase{"SmallDjeHooksBelow", 0x90, 'h', ERelation::BottomBelow},
                    TRelationCase{"TsheOnTheBaseline", 0x8E, 0xD2, ERelation::BottomLevel},
                    TRelationCase{"SmallTsheOnTheBaseline", 0x9E, 'h', ERelation::BottomLevel},
                    TRelationCase{"MicroDescends", 0xB5, 'u', ERelation::BottomBelow},
                    TRelationCase{"LjeWiderThanEl", 0x8A, 0xCB, ERelation::Wider},
                    TRelationCase{"NjeWiderThanEn", 0x8C, 0xCD, ERelation::Wider},
                    TRelationCase{"SmallLjeWiderThanEl", 0x9A, 0xEB, ERelation::Wider},
                    TRelationCase{"SmallNjeWiderThanEn", 0x9C, 0xED, ERelation::Wider},
                    TRelationCase{"PerMilleWiderThanPerCent", 0x89, '%', ERelation::Wider},
                    TRelationCase{"EnDashOutreachesHyphen", 0x96, '-', ERelation::LongerStroke},
                    TRelationCase{"EmDashOutreachesEnDash", 0x97, 0x96, ERelation::LongerStroke}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ShippedFont, QuotesAndRaisedSigns)
{
  for (uint8_t c : {uint8_t(0x91), uint8_t(0x92), uint8_t(0x93), uint8_t(0x94)}) {
    const TExtent e = Extent(Font.GetSymbol(c));
    // Raised quotes lie wholly in the top 0.3 of the cap height. The low quotes below are the
    // counterpart: they dip under the baseline and end before 0.2.
    EXPECT_GT(e.MinY, 0.7) << int(c);
    EXPECT_NEAR(e.MaxY, 1, 1e-3) << int(c);
  }
  const TExtent low = Extent(Font.GetSymbol(0x84));
  EXPECT_LT(low.MinY, 0);
  EXPECT_LT(low.MaxY, 0.2);
  const TExtent trademark = Extent(Font.GetSymbol(0x99));
  EXPECT_GT(trademark.MinY, 0.5);
  EXPECT_NEAR(trademark.MaxY, 1, 1e-3);
}

TEST_F(ShippedFont, LoadingTwiceKeepsOneCopyOfEachStroke)
{
  const int before = Font.GetSymbol('A')->Lines().Count();
  // SetUp has already loaded the font, so this is the second load. It has to replace the strokes:
  // appending them would give twice the count.
  Font.LoadFromRes("Font3D");
  EXPECT_EQ(Font.GetSymbol('A')->Lines().Count(), before);
}

TEST(Font3D, DocumentRules)
{
  TFont3D font;
  // The text mixes valid and odd entries, and loading must not throw on any of them. ID 300 lies
  // beyond the 256 characters and ID 0 before the first sign. Symbol 65 has no Lines, symbol 66
  // has no IncX, and its stroke is named Any instead of Line and lacks y1 and x2.
  font.LoadFromText(
      "<Font><Symbols>"
      "<Symbol><ID>300</ID><IncX>1</IncX><Lines><Line><x1>1</x1></Line></Lines></Symbol>"
      "<Symbol><ID>65</ID><IncX>0.5</IncX></Symbol>"
      "<Symbol><ID>66</ID><Lines><Any><x1>0.25</x1><y2>1</y2></Any></Lines></Symbol>"
      "</Symbols><SpcSymbols><Symbol><ID>0</ID><IncX>2</IncX></Symbol>"
      "<Symbol><ID>52</ID><IncX>3</IncX></Symbol></SpcSymbols></Font>");
  EXPECT_DOUBLE_EQ(font.GetSymbol('A')->IncX(), 0.5);
  EXPECT_EQ(font.GetSymbol('A')->Lines().Count(), 0);
  // One stroke element yields two points: x1 goes to the first and y2 to the second.
  ASSERT_EQ(font.GetSymbol('B')->Lines().Count(), 2);
  EXPECT_FLOAT_EQ(font.GetSymbol('B')->Lines().GetItem(0).x, 0.25f);
  EXPECT_FLOAT_EQ(font.GetSymbol('B')->Lines().GetItem(1).y, 1);
  EXPECT_DOUBLE_EQ(font.GetSpcSymbol(52)->IncX(), 3);
  // The advance 2 given for ID 0 must not end up in the first sign.
  EXPECT_DOUBLE_EQ(font.GetSpcSymbol(1)->IncX(), 0);
  EXPECT_THROW(font.GetSpcSymbol(53), ERangeError);
  EXPECT_THROW(font.GetSpcSymbol(0), ERangeError);
  // The elements are left open, so the text is not well-formed XML and is refused with an
  // exception.
  EXPECT_THROW(font.LoadFromText("<Font><Symbols>"), EXmlError);
  EXPECT_THROW(font.LoadFromRes("NoSuchResource"), EResNotFound);
}

TEST(Font3D, SaveAndLoadRoundsToTwoDigits)
{
  TFont3D font;
  font.GetSymbol('x')->SetIncX(0.678);
  // Worked through: 0.123 is written as 0.12 and 0.987 as 0.99, while -0.25 already has two digits
  // and survives unchanged, sign included.
  font.GetSymbol('x')->Lines().Add(0.123f, 0.987f);
  font.GetSymbol('x')->Lines().Add(1.0f, -0.25f);
  font.GetSymbol('x')->Lines().Add(5.0f, 5.0f);  // an odd point is not written
  font.GetSpcSymbol(7)->SetIncX(2.5);
  const TTempFolder folder("kd_font_");
  const std::string path = folder.PathOf("font3d_test.xml");
  font.SaveToFile(path);
  // A second, empty font is used for reading, so the values checked below can only have come from
  // the file.
  TFont3D back;
  back.LoadFromFile(path);
  const TFont3DSymbol* s = back.GetSymbol('x');
  EXPECT_DOUBLE_EQ(s->IncX(), 0.68);
  // Three points went in and two come back, the one complete pair.
  ASSERT_EQ(s->Lines().Count(), 2);
  EXPECT_FLOAT_EQ(s->Lines().GetItem(0).x, 0.12f);
  EXPECT_FLOAT_EQ(s->Lines().GetItem(0).y, 0.99f);
  EXPECT_FLOAT_EQ(s->Lines().GetItem(1).y, -0.25f);
  EXPECT_DOUBLE_EQ(back.GetSpcSymbol(7)->IncX(), 2.5);
}

}  // namespace
