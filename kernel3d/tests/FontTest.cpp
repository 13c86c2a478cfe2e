#include "kernel3d/Font3D.h"
#include "kernel3d/Font3DError.h"
#include "kernel3d/ProgramResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

struct TExtent {
  float MinX = 1e9f, MinY = 1e9f, MaxX = -1e9f, MaxY = -1e9f;
};

TExtent Extent(const TFont3DSymbol* s)
{
  TExtent e;
  for (int i = 0; i < s->Lines().Count(); ++i) {
    const TVector2f p = s->Lines().GetItem(i);
    e.MinX = std::min(e.MinX, p.x);
    e.MaxX = std::max(e.MaxX, p.x);
    e.MinY = std::min(e.MinY, p.y);
    e.MaxY = std::max(e.MaxY, p.y);
  }
  return e;
}

class ShippedFont : public testing::Test {
protected:
  void SetUp() override { Font.LoadFromRes("Font3D"); }
  TFont3D Font;
};

TEST_F(ShippedFont, GlyphCounts)
{
  int chars = 0, signs = 0;
  for (int c = 0; c < 256; ++c) {
    chars += Font.GetSymbol(static_cast<uint8_t>(c))->Lines().Count() > 0;
  }
  for (int i = 1; i <= 52; ++i) {
    signs += Font.GetSpcSymbol(i)->Lines().Count() > 0;
  }
  EXPECT_EQ(chars, 179);
  EXPECT_EQ(signs, 41);
  for (int c = 0xC0; c <= 0xFF; ++c) {
    EXPECT_GT(Font.GetSymbol(static_cast<uint8_t>(c))->Lines().Count(), 0) << c;
  }
  EXPECT_EQ(Font.GetSymbol(' ')->Lines().Count(), 0);
  EXPECT_GT(Font.GetSymbol(' ')->IncX(), 0);
}

struct TGlyphCase {
  uint8_t Code;
  float MinX, MinY, MaxX, MaxY;
  double IncX;
};

void PrintTo(const TGlyphCase& c, std::ostream* os) { *os << "code " << int(c.Code); }

class GlyphExtent : public testing::TestWithParam<TGlyphCase> {};

TEST_P(GlyphExtent, MatchesTheHersheyOutline)
{
  TFont3D font;
  font.LoadFromRes("Font3D");
  const TFont3DSymbol* s = font.GetSymbol(GetParam().Code);
  const TExtent e = Extent(s);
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
  for (uint8_t c : {uint8_t('H'), uint8_t(0xC0), uint8_t(0xDF)}) {
    const TExtent e = Extent(Font.GetSymbol(c));
    EXPECT_NEAR(e.MinY, 0, 1e-3) << int(c);
    EXPECT_NEAR(e.MaxY, 1, 0.06) << int(c);
  }
}

TEST_F(ShippedFont, LoadingTwiceKeepsOneCopyOfEachStroke)
{
  const int before = Font.GetSymbol('A')->Lines().Count();
  Font.LoadFromRes("Font3D");
  EXPECT_EQ(Font.GetSymbol('A')->Lines().Count(), before);
}

TEST(Font3D, DocumentRules)
{
  TFont3D font;
  font.LoadFromText(
      "<Font><Symbols>"
      "<Symbol><ID>300</ID><IncX>1</IncX><Lines><Line><x1>1</x1></Line></Lines></Symbol>"
      "<Symbol><ID>65</ID><IncX>0.5</IncX></Symbol>"
      "<Symbol><ID>66</ID><Lines><Any><x1>0.25</x1><y2>1</y2></Any></Lines></Symbol>"
      "</Symbols><SpcSymbols><Symbol><ID>0</ID><IncX>2</IncX></Symbol>"
      "<Symbol><ID>52</ID><IncX>3</IncX></Symbol></SpcSymbols></Font>");
  EXPECT_DOUBLE_EQ(font.GetSymbol('A')->IncX(), 0.5);
  EXPECT_EQ(font.GetSymbol('A')->Lines().Count(), 0);
  ASSERT_EQ(font.GetSymbol('B')->Lines().Count(), 2);
  EXPECT_FLOAT_EQ(font.GetSymbol('B')->Lines().GetItem(0).x, 0.25f);
  EXPECT_FLOAT_EQ(font.GetSymbol('B')->Lines().GetItem(1).y, 1);
  EXPECT_DOUBLE_EQ(font.GetSpcSymbol(52)->IncX(), 3);
  EXPECT_DOUBLE_EQ(font.GetSpcSymbol(1)->IncX(), 0);
  EXPECT_THROW(font.GetSpcSymbol(53), ERangeError);
  EXPECT_THROW(font.GetSpcSymbol(0), ERangeError);
  EXPECT_THROW(font.LoadFromText("<Font><Symbols>"), EXmlError);
  EXPECT_THROW(font.LoadFromRes("NoSuchResource"), EResNotFound);
}

TEST(Font3D, SaveAndLoadRoundsToTwoDigits)
{
  TFont3D font;
  font.GetSymbol('x')->SetIncX(0.678);
  font.GetSymbol('x')->Lines().Add(0.123f, 0.987f);
  font.GetSymbol('x')->Lines().Add(1.0f, -0.25f);
  font.GetSymbol('x')->Lines().Add(5.0f, 5.0f);  // an odd point is not written
  font.GetSpcSymbol(7)->SetIncX(2.5);
  const std::string path = testing::TempDir() + "/font3d_test.xml";
  font.SaveToFile(path);
  TFont3D back;
  back.LoadFromFile(path);
  const TFont3DSymbol* s = back.GetSymbol('x');
  EXPECT_DOUBLE_EQ(s->IncX(), 0.68);
  ASSERT_EQ(s->Lines().Count(), 2);
  EXPECT_FLOAT_EQ(s->Lines().GetItem(0).x, 0.12f);
  EXPECT_FLOAT_EQ(s->Lines().GetItem(0).y, 0.99f);
  EXPECT_FLOAT_EQ(s->Lines().GetItem(1).y, -0.25f);
  EXPECT_DOUBLE_EQ(back.GetSpcSymbol(7)->IncX(), 2.5);
}

}  // namespace
