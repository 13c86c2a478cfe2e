// Drafting elements into plane elements: primitives as they are, composites nested, a
// text as strokes of the stroke font at its height times the scale.
#include "editors3d/panel/OblConvert.h"

#include "draft2d/elements/Primitives.h"
#include "draft2d/model/Element.h"
#include "draft2d/model/OblBufer.h"
#include "geometry/ElemList2D.h"
#include "kernel3d/Font3D.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Loads the font resource on the first call and hands the same object to every later caller.
TFont3D& StrokeFont()
{
  static TFont3D font = [] {
    TFont3D f;
    f.LoadFromRes("Font3D");
    return f;
  }();
  return font;
}

TEST(OblConvert, PrimitivesAsTheyAreCompositesNested)
{
  TOblBufer obl(ScratchLayerNumber);
  obl.Add(std::make_unique<TLin>(TPColor{}, 1, 0, 0, -1, LIN{{0, 0}, {10, 5}}));
  obl.Add(std::make_unique<TOkr>(TPColor{}, 1, -1, OKR{{3, 4}, 2}));
  // The composite's two lines must stay together in one nested list: the output has three
  // elements, where flattening would give four.
  auto sign = std::make_unique<TStructurs>(ElemSign, TPColor{});
  sign->Structur->Add(std::make_unique<TLin>(TPColor{}, 1, 0, 0, -1, LIN{{1, 1}, {2, 2}}));
  sign->Structur->Add(std::make_unique<TLin>(TPColor{}, 1, 0, 0, -1, LIN{{2, 2}, {3, 1}}));
  obl.Add(std::move(sign));
  T2DElemList out;
  ConvertOblBufer(obl, out, 1, StrokeFont());
  ASSERT_EQ(out.Count(), 3);
  ASSERT_TRUE(out[0]->IsLine());
  EXPECT_NEAR(out[0]->AsLine().Pos2.x, 10, 1e-9);
  EXPECT_NEAR(out[0]->AsLine().Pos2.y, 5, 1e-9);
  ASSERT_TRUE(out[1]->IsCircle());
  EXPECT_NEAR(out[1]->AsCircle().CirRadius, 2, 1e-9);
  ASSERT_TRUE(out[2]->IsList());
  EXPECT_EQ(out[2]->AsList().Count(), 2);
}

TEST(OblConvert, ATextBecomesStrokesScaledByTheDrawingScale)
{
  // Converts the same text, with its insertion point at (100, 50), at the given scale, so that two
  // results differ by scale alone.
  auto make = [](double Scale) {
    StrTxtNew t;
    t.txt = "1Ж";
    t.hsim = 5;
    t.sug = 1;
    t.tp = {100, 50};
    TOblBufer obl(ScratchLayerNumber);
    obl.Add(std::make_unique<TText>(TPColor{}, t));
    auto out = std::make_unique<T2DElemList>();
    ConvertOblBufer(obl, *out, Scale, StrokeFont());
    return out;
  };
  auto one = make(1), two = make(2);
  ASSERT_EQ(one->Count(), 1);
  ASSERT_TRUE((*one)[0]->IsList());
  // A text is nested two deep: the element is a list, and its first item is the list holding the
  // strokes of both characters.
  const T2DElemList& run = (*one)[0]->AsList()[0]->AsList();
  // Strokes of both glyphs.
  const int strokes = StrokeFont().GetSymbol('1')->Lines().Count() / 2 + StrokeFont().GetSymbol(0xC6)->Lines().Count() / 2;
  // Lines() holds two entries per stroke, hence the halving above. The letter Ж is looked up by
  // its one-byte code 0xC6.
  ASSERT_GT(strokes, 2);
  EXPECT_EQ(run.Count(), strokes);
  T2DPoint a1, b1, a2, b2;
  (*one)[0]->Gabarits(a1, b1);
  (*two)[0]->Gabarits(a2, b2);
  EXPECT_GE(a1.x, 100 - 1e-9);
  // Extents are measured from the insertion point, because the scale enlarges the strokes and
  // leaves that point at (100, 50). A top edge 5 above it at scale 1 would be 10 above it at scale
  // 2.
  EXPECT_NEAR(b2.y - 50, (b1.y - 50) * 2, 1e-6);
  EXPECT_NEAR(b2.x - 100, (b1.x - 100) * 2, 1e-6);
  // The strokes must span more than half of the text height 5, which rules out a collapsed glyph.
  EXPECT_GT(b1.y - a1.y, 2.5);
}

}  // namespace
