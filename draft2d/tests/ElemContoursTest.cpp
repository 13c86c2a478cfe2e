/*
 * Converts drafting buffers to contour lists and back: OblToElemList appends lines, circles and
 * arcs from a TOblBufer to a T2DElemList, and the AddT2D functions create drafting elements from
 * such a list. Colour changes form on the way. A TPColor has a by-layer flag, while a contour
 * element has a plain value in which ColorNotSet takes the place of that flag, and the way back
 * settles it to a concrete colour. The fixture builds the input, nested or flat, and the tests
 * compare geometry, order and colour on the other side.
 */
#include "draft2d/base/Draft2DError.h"
#include "draft2d/elements/ElemContours.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/tests/ElementsTestSupport.h"
#include "geometry/Element2D.h"

#include <gtest/gtest.h>

namespace {

// The builders return references into elements that B owns, so a reference is good as long as B
// keeps its element.
class ElemContours : public TElementsTest {
protected:
  TLin& Line(TOblBufer& B, double x1, double y1, double x2, double y2, int LineType = 1, TPColor C = {7, false})
  {
    TLinSpec s;
    s.Color = C;
    s.LineType = LineType;
    s.Seg = {{x1, y1}, {x2, y2}};
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns a reference. A successful creator appends, so the new element is the last one.
    EXPECT_TRUE(AddLin(B, s));
    return At<TLin>(B, B.Count() - 1);
  }
  TOkr& Circle(TOblBufer& B, double x, double y, double r, int LineType = 1)
  {
    TOkrSpec s;
    s.Color = {9, false};
    s.LineType = LineType;
    s.Circle = {{x, y}, r};
    EXPECT_TRUE(AddOkr(B, s));
    return At<TOkr>(B, B.Count() - 1);
  }
  // A structure of any code with an inner list, appended to B.
  TOblBufer& Structure(TOblBufer& B, uint8_t Code)
  {
    auto s = std::make_unique<TStructurs>(Code, TPColor{});
    // Taken before the move: the structure stays at the same heap address when B becomes its
    // owner, so the reference remains valid.
    TOblBufer& inner = *s->Structur;
    B.Add(std::move(s));
    return inner;
  }
  TOblBufer& Block(TOblBufer& B)
  {
    auto s = std::make_unique<TBlock>(TPColor{}, "B", false);
    TOblBufer& inner = *s->Structur;
    B.Add(std::move(s));
    return inner;
  }
  T2DElemList FContour;
};

TEST_F(ElemContours, ColourValuesMapBothWays)
{
  // The by-layer flag outweighs the stored number, which is lost here: the way back from
  // ColorNotSet gives number 0 with the flag set.
  EXPECT_EQ(ColorNotSet, PColorToColor(MakePColor(0x123456, true)));
  EXPECT_EQ(0x123456u, PColorToColor(MakePColor(0x123456, false)));
  EXPECT_EQ(MakePColor(0, true), ColorToPColor(ColorNotSet));
  EXPECT_EQ(MakePColor(0x00FF00, false), ColorToPColor(0x00FF00));
  // Zero is a real colour, black, and must not be mistaken for an unset one.
  EXPECT_EQ(MakePColor(0, false), ColorToPColor(0));
}

TEST_F(ElemContours, ContourColourComesFromTheElementThenTheLineTypeThenTheGivenColour)
{
  FContext.Drafting.LineColors[3] = MakePColor(0x0000AA, false);
  T2DLine own({0, 0}, {1, 0});
  own.SetColor(0x00BB00);
  T2DLine byLayer({0, 0}, {1, 0});
  EXPECT_EQ(MakePColor(0x00BB00, false), T2DColorToPColor(own, ColorNotSet, 3));
  EXPECT_EQ(MakePColor(0x0000AA, false), T2DColorToPColor(byLayer, ColorNotSet, 3));
  // A colour given by the caller goes before the table entry of line type 3; the table is the last
  // resort, after the element's own colour and the given one.
  EXPECT_EQ(MakePColor(0x445566, false), T2DColorToPColor(byLayer, 0x445566, 3));
  // The table has entries 0 to 10 only.
  EXPECT_THROW(T2DColorToPColor(byLayer, ColorNotSet, 11), EDraft2DError);
  // With a given colour the table is not consulted, so type 11 is accepted.
  EXPECT_EQ(MakePColor(0x445566, false), T2DColorToPColor(byLayer, 0x445566, 11));
}

TEST_F(ElemContours, LineByLayerComesBackInTheColourOfItsLineType)
{
  FContext.Drafting.LineColors[2] = MakePColor(0x00C0FF, false);
  Line(FObl, 1, 2, 3, 4, 1, MakePColor(0x111111, true));
  // The first flag keeps nested structures as sublists, the second limits the result to line type
  // 1.
  OblToElemList(FObl, FContour, false, false);
  ASSERT_EQ(1, FContour.Count());
  ASSERT_TRUE(FContour[0]->IsLine());
  EXPECT_EQ(ColorNotSet, FContour[0]->Color());
  EXPECT_EQ(T2DPoint(1, 2), FContour[0]->AsLine().Pos1);
  EXPECT_EQ(T2DPoint(3, 4), FContour[0]->AsLine().Pos2);

  TOblBufer back(ScratchLayerNumber);
  EXPECT_TRUE(AddT2DLine(back, FContour[0]->AsLine(), 2, ColorNotSet));
  const TLin& l = At<TLin>(back, 0);
  // The line returns with the concrete colour of type 2; its by-layer flag is not restored.
  EXPECT_EQ(MakePColor(0x00C0FF, false), l.ColorEl);
  EXPECT_EQ(2, l.tipl);
  EXPECT_EQ(-1.0, l.tolst);
  EXPECT_EQ((LIN{{1, 2}, {3, 4}}), l.Tli);
}

TEST_F(ElemContours, CirclesAndArcsKeepTheirGeometryAndSense)
{
  Circle(FObl, 5, 6, 2);
  for (bool orn : {true, false}) {
    TDugSpec s;
    s.Color = {3, false};
    // Both arcs share their ends and centre, so the direction flag alone tells them apart and must
    // survive both conversions.
    s.Arc = DUGA{orn, {1, 0}, {0, 1}, {0, 0}};
    ASSERT_TRUE(AddDug(FObl, s));
  }
  OblToElemList(FObl, FContour, false, false);
  ASSERT_EQ(3, FContour.Count());
  const T2DCircle& c = FContour[0]->AsCircle();
  EXPECT_EQ(T2DPoint(5, 6), c.Center);
  EXPECT_EQ(2.0, c.CirRadius);
  EXPECT_EQ(9u, c.Color());
  for (int i = 1; i <= 2; ++i) {
    const T2DArc& a = FContour[i]->AsArc();
    EXPECT_EQ(i == 1, a.ArcDir);
    EXPECT_EQ(T2DPoint(1, 0), a.Pos1);
    EXPECT_EQ(T2DPoint(0, 1), a.Pos2);
    EXPECT_EQ(T2DPoint(0, 0), a.Center);
  }

  TOblBufer back(ScratchLayerNumber);
  AddT2DElemList(back, FContour, 4, ColorNotSet);
  ASSERT_EQ(3, back.Count());
  EXPECT_EQ((OKR{{5, 6}, 2}), At<TOkr>(back, 0).TOk);
  EXPECT_EQ(MakePColor(9, false), At<TOkr>(back, 0).ColorEl);
  EXPECT_EQ((DUGA{true, {1, 0}, {0, 1}, {0, 0}}), At<TDug>(back, 1).Tdu);
  EXPECT_EQ((DUGA{false, {1, 0}, {0, 1}, {0, 0}}), At<TDug>(back, 2).Tdu);
  EXPECT_EQ(4, At<TDug>(back, 2).tipl);

  // Circles get thickness 0, lines and arcs -1 (kept by line type 8 only).
  TOblBufer thick(ScratchLayerNumber);
  AddT2DElement(thick, *FContour[0], LineTypeThick, 0);
  AddT2DElement(thick, *FContour[1], LineTypeThick, 0);
  AddT2DLine(thick, T2DLine({0, 0}, {1, 0}), LineTypeThick, 0);
  ASSERT_EQ(3, thick.Count());
  EXPECT_EQ(0.0, thick.Items(0)->tolst);
  EXPECT_EQ(-1.0, thick.Items(1)->tolst);
  EXPECT_EQ(-1.0, thick.Items(2)->tolst);
}

TEST_F(ElemContours, BlockHoldingASignNestsOrFlattens)
{
  TOblBufer& block = Block(FObl);
  TOblBufer& sign = Structure(block, ElemSign);
  Line(sign, 0, 0, 1, 0);
  Line(sign, 1, 0, 1, 1);

  // With nesting on, every level becomes a list: the block holds the sign, and the sign holds the
  // two lines.
  OblToElemList(FObl, FContour, true, false);
  ASSERT_EQ(1, FContour.Count());
  ASSERT_TRUE(FContour[0]->IsList());
  const T2DElemList& outer = FContour[0]->AsList();
  ASSERT_EQ(1, outer.Count());
  ASSERT_TRUE(outer[0]->IsList());
  EXPECT_EQ(2, outer[0]->AsList().Count());
  EXPECT_TRUE(outer[0]->AsList()[1]->IsLine());

  T2DElemList flat;
  OblToElemList(FObl, flat, false, false);
  ASSERT_EQ(2, flat.Count());
  EXPECT_TRUE(flat[0]->IsLine() && flat[1]->IsLine());
}

TEST_F(ElemContours, HatchesTextsAndPanelsNeverReachTheContour)
{
  // The structure's code decides: these inner lines would be convertible elsewhere, yet must not
  // leak out. The lone line added below ends at (0, 3), not (5, 5), so the survivor can be
  // identified.
  for (uint8_t code : {ElemHatch, ElemPanel, ElemStamp, ElemFramedText, ElemAssembly})
    Line(Structure(FObl, code), 0, 0, 5, 5);
  TTextSpec t;
  t.Text = "AB";
  ASSERT_TRUE(AddText(FObl, t));
  Line(FObl, 0, 0, 0, 3);
  OblToElemList(FObl, FContour, true, false);
  ASSERT_EQ(1, FContour.Count());
  EXPECT_EQ(T2DPoint(0, 3), FContour[0]->AsLine().Pos2);
}

TEST_F(ElemContours, MainLinesOnlyKeepsLineTypeOneAlsoInsideBlocks)
{
  Circle(FObl, 0, 0, 4, 0);
  TOblBufer& block = Block(FObl);
  Line(block, 0, 0, 1, 0, 1);
  Line(block, 0, 0, 0, 1, 2);
  Line(block, 2, 0, 3, 0, 1);
  // The filter also looks at the elements inside the block: the circle of type 0 and the line of
  // type 2 drop out, and the other two lines keep their order.
  OblToElemList(FObl, FContour, false, true);
  ASSERT_EQ(2, FContour.Count());
  EXPECT_EQ(T2DPoint(1, 0), FContour[0]->AsLine().Pos2);
  EXPECT_EQ(T2DPoint(3, 0), FContour[1]->AsLine().Pos2);

  T2DElemList all;
  OblToElemList(FObl, all, false, false);
  EXPECT_EQ(4, all.Count());
}

TEST_F(ElemContours, ElementsAreAppendedAndNothingIsRemoved)
{
  FContour.AddLine(9, 9, 10, 10);
  Line(FObl, 0, 0, 1, 1);
  OblToElemList(FObl, FContour, false, false);
  ASSERT_EQ(2, FContour.Count());
  EXPECT_EQ(T2DPoint(9, 9), FContour[0]->AsLine().Pos1);
}

TEST_F(ElemContours, EllipsesAndNestedListsAdd)
{
  T2DElemList src;
  auto* e = new T2DEllipse();
  src.Add(e);
  T2DElemList* inner = src.AddNewList();
  inner->AddLine(0, 0, 2, 0);
  inner->AddCircle(1, 1, 0.5);
  TOblBufer back(ScratchLayerNumber);
  // The ellipse is skipped without an error and the nested list is flattened, so three shapes
  // yield two elements.
  AddT2DElemList(back, src, 1, 0x101010);
  ASSERT_EQ(2, back.Count());
  EXPECT_EQ(ElemLine, back.Items(0)->nom);
  EXPECT_EQ(ElemCircle, back.Items(1)->nom);
  EXPECT_EQ(MakePColor(0x101010, false), back.Items(0)->ColorEl);

  TOblBufer onlyEllipse(ScratchLayerNumber);
  T2DElemList one;
  one.Add(new T2DEllipse());
  AddT2DElemList(onlyEllipse, one, 1, ColorNotSet);
  EXPECT_EQ(0, onlyEllipse.Count());
}

TEST_F(ElemContours, BadArgumentsRaiseTheDraftingError)
{
  T2DLine l({0, 0}, {1, 0});
  // These are the values just outside the accepted line types; 65535, the largest 16-bit number,
  // still passes below.
  for (int t : {-1, 65536})
    EXPECT_THROW(AddT2DLine(FObl, l, t, 0), EDraft2DError) << t;
  EXPECT_TRUE(AddT2DLine(FObl, l, 65535, 0));
  // Degenerate geometry is refused by the creators.
  EXPECT_FALSE(AddT2DLine(FObl, T2DLine({1, 1}, {1, 1}), 1, 0));
  T2DElemList borrowing;
  borrowing.SetOwnsObjects(false);
  // New contour elements need an owner, so a list that does not own its objects is refused before
  // anything is added.
  EXPECT_THROW(OblToElemList(FObl, borrowing, false, false), EDraft2DError);
  EXPECT_EQ(0, borrowing.Count());
}

} // namespace
