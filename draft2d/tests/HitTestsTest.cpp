/*
 * Checks how drawing elements answer the two selection questions: how far a point is from them
 * (Find) and whether a window catches them (Inokno). The HitTests fixture wraps both calls with
 * known starting values, so a test can also tell when an element wrote no answer. Primitives are
 * covered by direct tests and a table of window cases; texts, pictures, blocks, hatches and
 * dimensions follow with rules of their own. Some answers also depend on guards that switch a
 * search or selection mode for as long as they live.
 */
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/DerivedShapes.h"
#include "draft2d/tests/ElementsTestSupport.h"

#include <QImage>

#include <functional>
#include <string>
#include <vector>

namespace {

class HitTests : public TElementsTest {
protected:
  // The buffer must not be empty, since the index is Count() - 1.
  TElement& Last(TOblBufer& B) { return *B.Items(B.Count() - 1); }
  // Distance and nearest point of E, starting from a far incoming distance.
  double Find(TElement& E, const Pnt& P, Pnt* Pn = nullptr, int* Index = nullptr,
              TElemTypes Types = MakeElemTypes({0}))
  {
    // These three values mark "nothing found": an element that does not answer leaves them as they
    // are, and the tests compare with 1e21 and (-7, -7) to see it. They are passed on to the
    // caller in that case too.
    double d = 1e21;
    Pnt pn{-7, -7};
    int index = -3;
    E.Find(Types, P, d, pn, index);
    if (Pn)
      *Pn = pn;
    if (Index)
      *Index = index;
    return d;
  }
  bool Window(TElement& E, uint8_t Mode, Pnt p1 = {0, 0}, Pnt p2 = {10, 10})
  {
    // Inokno reports through us, and some elements leave it untouched, so it must start as false
    // to give a defined answer.
    bool us = false;
    E.Inokno(p1, p2, Mode, us);
    return us;
  }
  TRastr& Picture(const Pnt& Corner, int W = 96, int H = 48)
  {
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::white);
    return *AddRastr(FObl, Corner, TRasterPicture::FromImage(img), 1, 1);
  }
};

TEST_F(HitTests, PrimitivesMeasureTheirDistanceAndAuxiliaryLinesAreNeverFound)
{
  AddLin(FObl, TLinSpec{.Seg = {{0, 0}, {10, 0}}});
  Pnt pn;
  EXPECT_DOUBLE_EQ(3, Find(Last(FObl), {4, 3}, &pn));
  EXPECT_EQ((Pnt{4, 0}), pn);
  // The foot of the perpendicular would lie at x = 13, past the end (10, 0), so the distance is
  // hypot(3, 4) = 5.
  EXPECT_DOUBLE_EQ(5, Find(Last(FObl), {13, 4}, &pn)); // beyond the end: the nearer end
  EXPECT_EQ((Pnt{10, 0}), pn);
  AddLin(FObl, TLinSpec{.LineType = 10, .Seg = {{0, 0}, {10, 0}}});
  // The point lies exactly on the line, yet a line of type 10 gives no answer at all.
  EXPECT_EQ(1e21, Find(Last(FObl), {4, 0}, &pn));
  EXPECT_EQ((Pnt{-7, -7}), pn);
  EXPECT_FALSE(Window(Last(FObl), 1, {-1, -1}, {11, 1}));
  AddOkr(FObl, TOkrSpec{.Circle = {{0, 0}, 5}});
  EXPECT_DOUBLE_EQ(2, Find(Last(FObl), {7, 0}));
  AddOkr(FObl, TOkrSpec{.LineType = 10, .Circle = {{0, 0}, 5}});
  EXPECT_EQ(1e21, Find(Last(FObl), {7, 0}));
  AddDug(FObl, TDugSpec{.Arc = {true, {5, 0}, {0, 5}, {0, 0}}});
  EXPECT_DOUBLE_EQ(1, Find(Last(FObl), {6, 0}));
  // From (0, -5) the start (5, 0) is about 7.07 away and the end (0, 5) is 10 away.
  EXPECT_DOUBLE_EQ(std::hypot(5, 5), Find(Last(FObl), {0, -5}, &pn)); // off the arc: the nearer end
  EXPECT_EQ((Pnt{5, 0}), pn);
  FObl.Add(std::make_unique<TPnt>(Pnt{3, 4}));
  EXPECT_DOUBLE_EQ(5, Find(Last(FObl), {0, 0}, &pn));
  EXPECT_EQ((Pnt{3, 4}), pn);
}

TEST_F(HitTests, TextsAreFoundInTheirBandAndBeyondTheirEnd)
{
  // "ABCD" of height 5: 10 long, its box from the base line up to 5, turned by 90
  // degrees about (20, 0).
  AddText(FObl, TTextSpec{.Text = "ABCD", .Start = {20, 0}, .Height = 5, .Angle = std::numbers::pi / 2});
  // After the turn the text runs upwards from y = 0 to 10, and its band covers x from 15 to 20.
  TElement& t = Last(FObl);
  Pnt pn;
  EXPECT_NEAR(0, Find(t, {18, 4}, &pn), 1e-12); // inside the band
  // For a hit in the band the nearest point reported is the start of the text, not the point asked
  // about.
  EXPECT_EQ((Pnt{20, 0}), pn);
  EXPECT_NEAR(0, Find(t, {15, 10}), 1e-12); // on the upper edge's end
  EXPECT_NEAR(3, Find(t, {23, 6}), 1e-12);  // below the base line
  // Beyond the right end: the distance to the nearer of the two edges' ends.
  EXPECT_NEAR(std::hypot(3, 1), Find(t, {19, 13}), 1e-12);
  // The point (19, 13) is measured to the edge end (20, 10) and (16, 13) to (15, 10); both give
  // hypot(3, 1).
  EXPECT_NEAR(std::hypot(3, 1), Find(t, {16, 13}), 1e-12);
  // A text of type 10 is found but never window-selected.
  t.tipl = 10;
  EXPECT_NEAR(0, Find(t, {18, 4}), 1e-12);
  EXPECT_FALSE(Window(t, 0, {0, -1}, {30, 30}));
  t.tipl = 1;
  // This window holds the start (20, 0) but not the whole text, which reaches up to y = 10. The
  // start is enough in all six modes.
  for (uint8_t m : {0, 1, 2, 3, 4, 5})
    EXPECT_TRUE(Window(t, m, {19, -1}, {21, 1})) << int(m);
}

// One element and the answers expected for the window (0, 0)-(10, 10). In these cases mode 1 wants
// the element wholly inside and mode 2 accepts any part of its outline. Mode 0 goes by an end
// point for lines and arcs and by the centre for circles.
struct TWindowCase {
  std::string Name;
  std::function<void(TOblBufer&)> Make;
  bool Mode1, Mode2, Mode0;
};

class WindowTests : public HitTests, public ::testing::WithParamInterface<TWindowCase> {};

TEST_P(WindowTests, InTheWindowZeroToTen)
{
  const TWindowCase& c = GetParam();
  c.Make(FObl);
  TElement& e = Last(FObl);
  EXPECT_EQ(c.Mode1, Window(e, 1)) << "mode 1";
  EXPECT_EQ(c.Mode2, Window(e, 2)) << "mode 2";
  // Modes 4 and 3 have no columns in the table because they must agree with modes 2 and 0 for
  // these primitives.
  EXPECT_EQ(c.Mode2, Window(e, 4)) << "mode 4";
  EXPECT_EQ(c.Mode0, Window(e, 0)) << "mode 0";
  EXPECT_EQ(c.Mode0, Window(e, 3)) << "mode 3";
}

// Line, Circle and Arc return closures that copy their arguments, because the element is only
// built later, when the test hands over its buffer.
auto Line(double x1, double y1, double x2, double y2)
{
  return [=](TOblBufer& B) { AddLin(B, TLinSpec{.Seg = {{x1, y1}, {x2, y2}}}); };
}
auto Circle(double x, double y, double r)
{
  return [=](TOblBufer& B) { AddOkr(B, TOkrSpec{.Circle = {{x, y}, r}}); };
}
auto Arc(DUGA D)
{
  return [=](TOblBufer& B) { AddDug(B, TDugSpec{.Arc = D}); };
}

// Circles of radius 6 and 20 about (5, 5) separate the modes. The first reaches from -1 to 11 and
// crosses the sides, so only mode 1 fails. The second passes outside even the corners, which are
// about 7.07 away, so mode 2 fails while the centre still satisfies mode 0. The bulging arc has
// radius 4 and its top at (5, 11). The leaving arc has both ends outside, but its middle near
// (9.95, 9.95) lies just inside.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowTests,
    ::testing::Values(TWindowCase{"line inside", Line(1, 1, 9, 9), true, true, true},
                      TWindowCase{"line leaving", Line(1, 1, 11, 9), false, true, true},
                      TWindowCase{"line across", Line(-5, 5, 15, 5), false, true, false},
                      TWindowCase{"line half in", Line(5, 5, 20, 20), false, true, true},
                      TWindowCase{"line outside", Line(11, 0, 20, 5), false, false, false},
                      TWindowCase{"circle r 2", Circle(5, 5, 2), true, true, true},
                      TWindowCase{"circle r 6", Circle(5, 5, 6), false, true, true},
                      TWindowCase{"circle r 20", Circle(5, 5, 20), false, false, true},
                      TWindowCase{"circle outside", Circle(30, 5, 2), false, false, false},
                      // ends inside, its top at (5, 9) inside too
                      TWindowCase{"arc inside", Arc({true, {8, 6}, {2, 6}, {5, 6}}), true, true, true},
                      // ends inside, the arc bulges through the top side
                      TWindowCase{"arc bulging", Arc({true, {9, 7}, {1, 7}, {5, 7}}), false, true, true},
                      // one end outside: never wholly inside
                      TWindowCase{"arc leaving", Arc({true, {12, 5}, {5, 12}, {5, 5}}), false, true, false},
                      TWindowCase{"arc outside", Arc({true, {22, 5}, {15, 12}, {15, 5}}), false, false, false}),
    [](const auto& Info) {
      // GoogleTest allows only letters, digits and underscores in these names, and each must be
      // unique within the suite.
      std::string n = Info.param.Name;
      for (char& ch : n)
        if (ch == ' ')
          ch = '_';
      return n;
    });

TEST_F(HitTests, PicturesAreSelectedOnlyWithBothCornersAndNeverInModesFourAndFive)
{
  // 96 by 48 pixels at 96 per inch: 25.4 by 12.7 mm at scale 1.
  TRastr& in = Picture({1, 1});
  // The corner at x = 1 plus a width of 25.4 gives 26.4; the top is at 1 + 12.7 = 13.7. That is
  // why the default window up to 10 cannot hold the picture.
  EXPECT_NEAR(26.4, in.tk.xp, 1e-9);
  EXPECT_FALSE(Window(in, 1));
  EXPECT_TRUE(Window(in, 1, {0, 0}, {30, 30}));
  EXPECT_TRUE(Window(in, 2, {0, 0}, {30, 30}));
  EXPECT_TRUE(Window(in, 0, {0, 0}, {30, 30}));
  EXPECT_FALSE(Window(in, 4, {0, 0}, {30, 30}));
  EXPECT_FALSE(Window(in, 5, {0, 0}, {30, 30}));
  EXPECT_FALSE(Window(in, 2, {0, 0}, {20, 30})); // one corner outside
  Pnt pn;
  EXPECT_NEAR(1, Find(in, {0, 5}, &pn), 1e-12); // the left side
  ExpectNear({1, 5}, pn);
  EXPECT_NEAR(2, Find(in, {10, 15.7}, &pn), 1e-9); // the top side
  ExpectNear({10, 13.7}, pn);
}

TEST_F(HitTests, StructuresBlocksAndHatches)
{
  auto add = [&](auto&& Make) { return Make(); };
  {
    auto b = NewBlock(FObl, "B", false);
    AddLin(b.Target(), TLinSpec{.Seg = {{0, 0}, {10, 0}}});
    AddOkr(b.Target(), TOkrSpec{.Circle = {{20, 0}, 2}});
  }
  TElement& block = Last(FObl);
  Pnt pn;
  int index = 0;
  // The circle's centre is 3 below the point and its radius is 2, which leaves 1. The index names
  // the inner element that was nearest, here the circle.
  EXPECT_DOUBLE_EQ(1, Find(block, {20, 3}, &pn, &index));
  EXPECT_EQ(1, index);
  // With {1} only its lines count.
  EXPECT_DOUBLE_EQ(3, Find(block, {10, 3}, &pn, &index, MakeElemTypes({1})));
  EXPECT_EQ(0, index);
  // An inner structure counts for {1} only while the search runs across the layers.
  {
    // The guard makes the outer block's contents the write target, so the new block becomes its
    // third element, with index 2.
    TOblWriteGuard w(block.Inner());
    auto inner = NewBlock(WriteTarget(), "Inner", false);
    AddLin(inner.Target(), TLinSpec{.Seg = {{40, 0}, {41, 0}}});
  }
  // The inner block is passed over, so the nearest line end is (10, 0), 30 across and 3 down.
  EXPECT_DOUBLE_EQ(std::hypot(30, 3), Find(block, {40, 3}, &pn, &index, MakeElemTypes({1})));
  {
    TFindInAllLayersGuard across(true);
    EXPECT_DOUBLE_EQ(3, Find(block, {40, 3}, &pn, &index, MakeElemTypes({1})));
    // The index is the inner block's place in the outer one, not the place of the line within the
    // inner block.
    EXPECT_EQ(2, index);
  }
  // A structure writes nothing unless it beats the incoming distance.
  double d = 0.5;
  // The circle is 1 away, which does not beat 0.5, so the distance and the index must keep the
  // values given here.
  pn = {-1, -1};
  index = 9;
  block.Find(MakeElemTypes({0}), {20, 3}, d, pn, index);
  EXPECT_EQ(0.5, d);
  EXPECT_EQ(9, index);

  // The sheet frame is never found and leaves a window test's answer alone.
  {
    auto b = NewBlock(FObl, RamkaCaption, true);
    AddLin(b.Target(), TLinSpec{.Seg = {{0, 0}, {10, 0}}});
  }
  EXPECT_EQ(1e21, Find(Last(FObl), {5, 0}));
  // Both starting values are tried, because a single one could not tell "left alone" from "set to
  // the same value".
  bool us = true;
  Last(FObl).Inokno({-1, -1}, {11, 1}, 1, us);
  EXPECT_TRUE(us);
  us = false;
  Last(FObl).Inokno({-1, -1}, {11, 1}, 1, us);
  EXPECT_FALSE(us);

  // A hatch: found inside its contour at 0 with index 0 when type 6 is asked for.
  {
    auto h = NewStrih(FObl, TPColor{}, 1, 45, 3);
    AddRectangle(h.Target(), TPColor{}, LineTypeHidden, {0, 0}, {10, 10});
  }
  TElement& hatch = Last(FObl);
  EXPECT_EQ(0, Find(hatch, {4, 5}, &pn, &index, MakeElemTypes({6})));
  EXPECT_EQ((Pnt{4, 5}), pn);
  EXPECT_EQ(0, index);
  // When lines are asked for, the contour's sides are measured although they carry LineTypeHidden.
  // The left side at x = 0 is 4 away and was added last, hence index 3.
  EXPECT_DOUBLE_EQ(4, Find(hatch, {4, 5}, &pn, &index, MakeElemTypes({1})));
  EXPECT_EQ(3, index);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(LineTypeHidden, hatch.Inner()->Items(i)->tipl);
  // The window straddles the left side only, so it touches the hatch without holding it.
  EXPECT_TRUE(Window(hatch, 2, {-1, 4}, {1, 6}));
  EXPECT_FALSE(Window(hatch, 1, {-1, 4}, {1, 6}));
  (void)add;
}

TEST_F(HitTests, SelectWholeAsksEveryVisibleInnerElement)
{
  {
    auto b = NewBlock(FObl, "B", false);
    AddLin(b.Target(), TLinSpec{.Seg = {{1, 1}, {2, 2}}});
    AddLin(b.Target(), TLinSpec{.Seg = {{1, 1}, {20, 2}}});
  }
  TElement& mixed = Last(FObl);
  {
    auto b = NewBlock(FObl, "Aux", false);
    AddLin(b.Target(), TLinSpec{.LineType = 10, .Seg = {{50, 1}, {60, 2}}});
  }
  TElement& aux = Last(FObl);
  // Without the guard one inner line inside the window is enough for mode 1, even though the
  // second line runs out to x = 20.
  EXPECT_TRUE(Window(mixed, 1));
  EXPECT_FALSE(Window(aux, 1));
  // From here to the end of the test mode 1 demands all visible inner elements. The mixed block
  // now fails; the block with only an auxiliary line has no visible element that could fail, so it
  // passes. Mode 2 is not affected.
  TSelectWholeGuard whole(true);
  EXPECT_FALSE(Window(mixed, 1));
  EXPECT_TRUE(Window(aux, 1));
  EXPECT_TRUE(Window(mixed, 2));
}

TEST_F(HitTests, DimensionWindowTestsByKind)
{
  // The returned reference is used after the builder d is gone; it refers to the finished
  // dimension in FObl.
  auto dim = [&](uint8_t Kind, uint8_t Sub, std::vector<TLinSpec> Lines) -> TElement& {
    auto d = NewRazmer(FObl);
    d.Made().tiprazm = Kind;
    d.Made().podtip = Sub;
    for (const TLinSpec& l : Lines)
      AddLin(d.Target(), l);
    return d.Made();
  };
  // The styles are passed start first, while TLinSpec lists the end style first.
  auto seg = [](double x1, double y1, double x2, double y2, uint16_t s = 0, uint16_t e = 0) {
    return TLinSpec{.Seg = {{x1, y1}, {x2, y2}}, .EndStyle = e, .StartStyle = s};
  };
  // Only element 1, at x = 5, passes through the window. Element 0 is outside at x = 20, and
  // element 2 lies along the top edge at y = 10.
  TElement& linear = dim(1, 0, {seg(20, 0, 20, 12), seg(5, 0, 5, 12), seg(20, 10, 5, 10)});
  EXPECT_TRUE(Window(linear, 2));
  EXPECT_FALSE(Window(linear, 1));
  TElement& broken = dim(1, 1, {seg(20, 0, 20, 12), seg(5, 0, 5, 12), seg(20, 10, 5, 10)});
  EXPECT_FALSE(Window(broken, 2)); // element 1 is not looked at
  // Element 1 runs from (20, 20) to (5, 5), and its styled end decides. With the style at the end,
  // (5, 5) is inside; with the style at the start, (20, 20) is outside. Element 0 lies inside both
  // times and does not help.
  TElement& radius = dim(3, 0, {seg(0, 0, 1, 1), seg(20, 20, 5, 5, 0, 1)});
  EXPECT_TRUE(Window(radius, 2));
  TElement& radius2 = dim(3, 0, {seg(0, 0, 1, 1), seg(20, 20, 5, 5, 1, 0)});
  EXPECT_FALSE(Window(radius2, 2));
  // Element 0 is wholly inside while element 1 leaves the window, and modes 5 and 0 both accept
  // the dimension.
  TElement& diameter = dim(5, 0, {seg(1, 1, 9, 9), seg(9, 9, 30, 30)});
  EXPECT_TRUE(Window(diameter, 5));
  EXPECT_TRUE(Window(diameter, 0)); // other modes as a structure
}

} // namespace
