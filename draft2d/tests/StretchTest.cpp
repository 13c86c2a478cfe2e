/*
 * Stretches lines, circles, arcs and texts through a window and checks the elements written. The
 * window's corners are command points 1 and 2; what lies inside is moved, and the results are
 * appended to FWrite, with connectors where a cut opens a gap. LinRN cuts at the window's edge and
 * shifts, PntRN shifts points without cutting, UglRN turns about a centre and RadRN pushes away
 * from one. These write new elements, while EditPnt changes the source in place.
 */
#include "draft2d/base/Draft2DError.h"
#include "draft2d/elements/Stretch.h"
#include "draft2d/tests/ElementsTestSupport.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

class Stretch : public TElementsTest {
protected:
  // The fixed colour and line type let a case check that the written pieces inherit them.
  TLin& Line(const LIN& L, uint16_t StartStyle = 0, uint16_t EndStyle = 0)
  {
    AddLin(FObl, TLinSpec{.Color = {0x1234, false}, .LineType = 3, .Seg = L, .EndStyle = EndStyle, .StartStyle = StartStyle});
    return At<TLin>(FObl, FObl.Count() - 1);
  }
  std::vector<LIN> WrittenLines()
  {
    std::vector<LIN> out;
    for (int i = 0; i < FWrite.Count(); ++i)
      if (auto* l = dynamic_cast<TLin*>(FWrite.Items(i)))
        out.push_back(l->Tli);
    return out;
  }
  int Count(uint8_t Code)
  {
    int n = 0;
    for (int i = 0; i < FWrite.Count(); ++i)
      n += FWrite.Items(i)->nom == Code ? 1 : 0;
    return n;
  }
};

// C1 and C2 are the window's corners. Pieces are compared by index, so they must be listed in the
// order they are written, from the line's first end to its second.
struct TLineCase {
  const char* Name;
  LIN Line;
  Pnt C1, C2;
  double dx, dy;
  std::vector<LIN> Pieces;
};

TEST_F(Stretch, LinesSplitAndShift)
{
  // The window cuts the x axis at 5 and 15. With a shift of (0, 2), the line from 0 to 10 stays up
  // to 5, a connector climbs from (5, 0) to (5, 2), and the rest runs on to (10, 2). A shift along
  // the line needs no connector, so just an end inside moves: 10 becomes 13. With both ends
  // outside, such a shift changes nothing.
  const TLineCase cases[] = {
      {"along the line", {{0, 0}, {10, 0}}, {5, -1}, {15, 1}, 3, 0, {{{0, 0}, {13, 0}}}},
      {"across, second end inside", {{0, 0}, {10, 0}}, {5, -1}, {15, 1}, 0, 2,
       {{{0, 0}, {5, 0}}, {{5, 0}, {5, 2}}, {{5, 2}, {10, 2}}}},
      {"along, first end inside", {{10, 0}, {20, 0}}, {5, -1}, {15, 1}, 3, 0, {{{13, 0}, {20, 0}}}},
      {"along, both inside", {{6, 0}, {8, 0}}, {5, -1}, {15, 1}, 3, 0, {{{9, 0}, {11, 0}}}},
      {"inside moves whole", {{6, 0}, {8, 0}}, {5, -1}, {15, 1}, 1, 1, {{{7, 1}, {9, 1}}}},
      {"crossing, both ends outside", {{0, 0}, {20, 0}}, {5, -1}, {15, 1}, 0, 2,
       {{{0, 0}, {5, 0}}, {{5, 0}, {5, 2}}, {{5, 2}, {15, 2}}, {{15, 2}, {15, 0}}, {{15, 0}, {20, 0}}}},
      {"along, both ends outside", {{0, 0}, {20, 0}}, {5, -1}, {15, 1}, 2, 0, {{{0, 0}, {20, 0}}}},
      {"outside is copied", {{0, 5}, {10, 5}}, {5, -1}, {15, 1}, 0, 2, {{{0, 5}, {10, 5}}}},
  };
  for (const TLineCase& c : cases) {
    FObl.AllClear();
    FWrite.AllClear();
    SetWindow(c.C1, c.C2);
    TLin& l = Line(c.Line, 1, 2);
    l.LinRN(true, c.dx, c.dy);
    const std::vector<LIN> got = WrittenLines();
    ASSERT_EQ(c.Pieces.size(), got.size()) << c.Name;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_TRUE(SameSegment(c.Pieces[i], got[i])) << c.Name << " piece " << i;
      const TLin& p = At<TLin>(FWrite, int(i));
      EXPECT_EQ(1, p.tipns) << c.Name;
      EXPECT_EQ(2, p.tipks) << c.Name;
      EXPECT_EQ(3, p.tipl) << c.Name;
      EXPECT_EQ(0x1234, p.ColorEl.Color) << c.Name;
    }
    EXPECT_EQ(c.Line, l.Tli) << c.Name;
  }
}

TEST_F(Stretch, PreviewsDrawAndCreateNothing)
{
  SetWindow({5, -1}, {15, 1});
  TLin& l = Line({{0, 0}, {20, 0}});
  AddOkr(FObl, TOkrSpec{.Circle = {{10, 0}, 1}});
  AddDug(FObl, TDugSpec{.Arc = {true, {11, 0}, {10, 1}, {10, 0}}});
  AddText(FObl, TTextSpec{.Text = "ab", .Start = {10, 0}});
  for (int i = 0; i < FObl.Count(); ++i) {
    const int before = FCanvas.Lines + FCanvas.Ellipses;
    FObl.Items(i)->LinRN(false, 0, 20);
    FObl.Items(i)->PntRN(false, 0, 20);
    EXPECT_GT(FCanvas.Lines + FCanvas.Ellipses, before) << i;
  }
  EXPECT_EQ(0, FWrite.Count());
  // Auxiliary lines show no preview but their commits still run.
  l.tipl = LineTypeHidden;
  const int before = FCanvas.Lines;
  l.LinRN(false, 0, 20);
  EXPECT_EQ(before, FCanvas.Lines);
  // The hidden line type stops the drawing, not the commit: both ends lie outside the window, so
  // five pieces are written.
  l.LinRN(true, 0, 20);
  EXPECT_EQ(5, FWrite.Count());
}

TEST_F(Stretch, LinePointStretchAndEdit)
{
  SetWindow({5, -1}, {15, 1});
  TLin& l = Line({{0, 0}, {10, 0}}, 1, 2);
  // Only the end inside the window moves; nothing is cut, so one slanted line comes out.
  l.PntRN(true, 0, 3);
  ASSERT_EQ(1, FWrite.Count());
  EXPECT_EQ((LIN{{0, 0}, {10, 3}}), At<TLin>(FWrite, 0).Tli);
  EXPECT_EQ(2, At<TLin>(FWrite, 0).tipks);

  // Code 1 moves the first end to p1, code 10 the second end to p2, in place.
  l.EditPnt(true, {-1, -1}, {50, 50});
  EXPECT_EQ((LIN{{-1, -1}, {10, 0}}), l.Tli);
  // Selects the second end and with it the second point; the first point is ignored. tc must
  // follow to the new middle, (-1 + 4) / 2 = 1.5.
  l.DragEnds = TDragEnds::LineSecond;
  l.EditPnt(true, {-7, -7}, {4, 4});
  EXPECT_EQ((LIN{{-1, -1}, {4, 4}}), l.Tli);
  ExpectNear({1.5, 1.5}, l.tc);
  l.EditPnt(false, {-7, -7}, {9, 9});
  EXPECT_EQ((LIN{{-1, -1}, {4, 4}}), l.Tli);
  EXPECT_EQ(1, FWrite.Count());
}

TEST_F(Stretch, LineAngularAndRadial)
{
  SetWindow({5, -1}, {15, 1});
  TLin& l = Line({{0, 0}, {10, 0}}, 1, 2);
  // The last argument picks the connector: true gives a straight line, false an arc about the
  // centre. It is not a commit flag like that of LinRN, as both calls write. The part from 5 to 10
  // turns to (0, 5)-(0, 10), and the connector joins (5, 0) to (0, 5).
  l.UglRN({0, 0}, Pi / 2, true);
  const std::vector<LIN> want = {{{0, 0}, {5, 0}}, {{5, 0}, {0, 5}}, {{0, 5}, {0, 10}}};
  std::vector<LIN> got = WrittenLines();
  ASSERT_EQ(want.size(), got.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_TRUE(SameSegment(want[i], got[i], 1e-9)) << i;
    EXPECT_EQ(0, At<TLin>(FWrite, int(i)).tipns);
  }
  FWrite.AllClear();
  l.UglRN({0, 0}, Pi / 2, false);
  ASSERT_EQ(3, FWrite.Count());
  const TDug& c = At<TDug>(FWrite, 1);
  EXPECT_TRUE(c.Tdu.ORN); // follows the counter-clockwise turn
  ExpectNear({5, 0}, c.Tdu.pl1);
  ExpectNear({0, 5}, c.Tdu.pl2);
  ExpectNear({0, 0}, c.Tdu.pl3);
  FWrite.AllClear();
  l.UglRN({0, 0}, -Pi / 2, false);
  EXPECT_FALSE(At<TDug>(FWrite, 1).Tdu.ORN);

  FWrite.AllClear();
  // The end inside is pushed 2 away from the centre, from 10 to 12, without a cut.
  l.RadRN({0, 0}, 2);
  got = WrittenLines();
  ASSERT_EQ(1u, got.size());
  EXPECT_TRUE(SameSegment(LIN{{0, 0}, {12, 0}}, got[0]));
  EXPECT_EQ(2, At<TLin>(FWrite, 0).tipks);
}

TEST_F(Stretch, CircleAcrossTheWindowEdge)
{
  // The left edge passes through the centre and cuts the circle at (0, 1) and (0, -1). The right
  // half moves by 1, so its centre is (1, 0) and its middle (2, 0); two lines of length 1 close
  // the gaps.
  SetWindow({0, -2}, {2, 2});
  AddOkr(FObl, TOkrSpec{.LineType = 2, .Circle = {{0, 0}, 1}});
  At<TOkr>(FObl, 0).LinRN(true, 1, 0);
  ASSERT_EQ(2, Count(ElemArc));
  ASSERT_EQ(2, Count(ElemLine));
  int shifted = 0;
  for (int i = 0; i < FWrite.Count(); ++i) {
    TElement* e = FWrite.Items(i);
    EXPECT_EQ(2, e->tipl);
    if (auto* a = dynamic_cast<TDug*>(e)) {
      EXPECT_NEAR(Pi, DugaSweepAngle(a->Tdu), 1e-9);
      if (PntEqual(a->Tdu.pl3, {1, 0})) {
        ++shifted;
        ExpectNear({2, 0}, a->tc); // the right half moved
      } else {
        ExpectNear({0, 0}, a->Tdu.pl3);
        ExpectNear({-1, 0}, a->tc);
      }
    } else {
      const TLin& l = dynamic_cast<TLin&>(*e);
      EXPECT_NEAR(1, PntDistance(l.Tli.pl1, l.Tli.pl2), 1e-9);
    }
  }
  EXPECT_EQ(1, shifted);
}

struct TCircleCase {
  const char* Name;
  Pnt C1, C2;
  OKR Result;
};

TEST_F(Stretch, CircleWholeOrUnchanged)
{
  const TCircleCase cases[] = {
      {"inside moves whole", {-5, -5}, {5, 5}, {{1, 0.5}, 1}},
      {"outside stays", {10, 10}, {20, 20}, {{0, 0}, 1}},
  };
  for (const TCircleCase& c : cases) {
    FObl.AllClear();
    FWrite.AllClear();
    SetWindow(c.C1, c.C2);
    AddOkr(FObl, TOkrSpec{.Circle = {{0, 0}, 1}});
    At<TOkr>(FObl, 0).LinRN(true, 1, 0.5);
    ASSERT_EQ(1, FWrite.Count()) << c.Name;
    EXPECT_EQ(c.Result, At<TOkr>(FWrite, 0).TOk) << c.Name;
  }
}

TEST_F(Stretch, CirclePointAngularRadial)
{
  // The window holds the centre but none of the circle's outline, and the point stretch goes by
  // the centre.
  SetWindow({-1, -1}, {1, 1});
  AddOkr(FObl, TOkrSpec{.Circle = {{0, 0}, 5}});
  TOkr& o = At<TOkr>(FObl, 0);
  o.PntRN(true, 2, 0);
  // Pushed from its own centre the circle has no direction to move in, so the radius grows, 5 +
  // 1.5 = 6.5. From (-3, 0) the centre moves instead, 1 to the right.
  o.RadRN({0, 0}, 1.5);
  o.RadRN({-3, 0}, 1);
  SetWindow({-10, -10}, {10, 10});
  o.UglRN({10, 0}, Pi, true);
  ASSERT_EQ(4, FWrite.Count());
  EXPECT_EQ((OKR{{2, 0}, 5}), At<TOkr>(FWrite, 0).TOk);
  EXPECT_EQ((OKR{{0, 0}, 6.5}), At<TOkr>(FWrite, 1).TOk);
  ExpectNear({1, 0}, At<TOkr>(FWrite, 2).TOk.pl1);
  ExpectNear({20, 0}, At<TOkr>(FWrite, 3).TOk.pl1);
}

// Points counts both ends and the crossings between them: n points make n - 1 arcs and n - 2
// connectors. To may pass 360 so that the sweep is simply To - From; from 10 to 365 all eight
// crossings are met, from 40 only seven.
struct TArcCase {
  const char* Name;
  double From, To; // degrees, counter-clockwise
  size_t Points;   // ends and crossings
  bool FirstInside;
};

// A circle of radius 1.2 about the centre of the window (-1, -1)-(1, 1) crosses every
// edge twice: eight crossings at +-33.56, +-56.44, +-123.56 and +-146.44 degrees.
TEST_F(Stretch, ArcsWithNineAndTenPoints)
{
  const double r = 1.2;
  const TArcCase cases[] = {
      {"ten points: both ends outside", 10, 365, 10, false},
      {"nine points: the first end inside", 40, 365, 9, true},
      {"two crossings", 10, 80, 4, false},
  };
  for (const TArcCase& c : cases) {
    FObl.AllClear();
    FWrite.AllClear();
    SetWindow({-1, -1}, {1, 1});
    const Pnt s = PolarPnt({0, 0}, c.From * Pi / 180, r), e = PolarPnt({0, 0}, c.To * Pi / 180, r);
    ASSERT_TRUE(AddDug(FObl, TDugSpec{.StartStyle = 1, .EndStyle = 2, .Arc = {true, s, e, {0, 0}}}));
    At<TDug>(FObl, 0).LinRN(true, 0.1, 0);
    const size_t pieces = c.Points - 1;
    ASSERT_EQ(int(pieces), Count(ElemArc)) << c.Name;
    ASSERT_EQ(int(pieces - 1), Count(ElemLine)) << c.Name;
    // Pieces and connectors alternate: arc, line, arc, ...
    bool inside = c.FirstInside;
    double sweep = 0;
    for (int i = 0; i < FWrite.Count(); ++i) {
      if (i % 2 == 1) {
        const TLin& l = At<TLin>(FWrite, i);
        EXPECT_NEAR(0.1, PntDistance(l.Tli.pl1, l.Tli.pl2), 1e-9) << c.Name;
        EXPECT_EQ(0, l.tipns);
        continue;
      }
      const TDug& a = At<TDug>(FWrite, i);
      ExpectNear(inside ? Pnt{0.1, 0} : Pnt{0, 0}, a.Tdu.pl3);
      EXPECT_TRUE(a.Tdu.ORN);
      EXPECT_EQ(1, a.tipns);
      EXPECT_EQ(2, a.tipks);
      sweep += DugaSweepAngle(a.Tdu);
      inside = !inside;
    }
    // Together the pieces sweep the whole arc, from its first end to its last.
    EXPECT_NEAR((c.To - c.From) * Pi / 180, sweep, 1e-9) << c.Name;
    const TDug& first = At<TDug>(FWrite, 0);
    const TDug& last = At<TDug>(FWrite, FWrite.Count() - 1);
    ExpectNear(c.FirstInside ? s + Pnt{0.1, 0} : s, first.Tdu.pl1);
    // The last end stays put in every case: 365 degrees, the same place as 5, and 80 degrees both
    // lie outside the window.
    ExpectNear(e, last.Tdu.pl2);
  }
}

TEST_F(Stretch, ArcWithoutCrossings)
{
  SetWindow({-5, -5}, {5, 5});
  AddDug(FObl, TDugSpec{.StartStyle = 3, .Arc = {false, {0, 1}, {1, 0}, {0, 0}}});
  TDug& d = At<TDug>(FObl, 0);
  d.LinRN(true, 1, 1);
  SetWindow({10, 10}, {20, 20});
  d.LinRN(true, 1, 1);
  ASSERT_EQ(2, FWrite.Count());
  EXPECT_EQ((DUGA{false, {1, 2}, {2, 1}, {1, 1}}), At<TDug>(FWrite, 0).Tdu);
  EXPECT_EQ(d.Tdu, At<TDug>(FWrite, 1).Tdu);
  EXPECT_EQ(3, At<TDug>(FWrite, 1).tipns);
}

TEST_F(Stretch, ArcRefitKeepsTheSweep)
{
  // A quarter arc; the window holds only its second end.
  SetWindow({-0.5, 0.5}, {0.5, 1.5});
  AddDug(FObl, TDugSpec{.Arc = {true, {1, 0}, {0, 1}, {0, 0}}});
  TDug& d = At<TDug>(FObl, 0);
  // The second end goes from (0, 1) to (0, 2) and the first stays, so the chord grows from sqrt(2)
  // to sqrt(5). With the quarter sweep kept, the radius becomes sqrt(5) / sqrt(2), about 1.58, and
  // the centre has to move.
  d.PntRN(true, 0, 1);
  const TDug& n = At<TDug>(FWrite, 0);
  ExpectNear({1, 0}, n.Tdu.pl1);
  ExpectNear({0, 2}, n.Tdu.pl2);
  EXPECT_NEAR(Pi / 2, DugaSweepAngle(n.Tdu), 1e-9);
  EXPECT_NEAR(PntDistance(n.Tdu.pl3, n.Tdu.pl1), PntDistance(n.Tdu.pl3, n.Tdu.pl2), 1e-9);

  // Point editing: code 30 moves the second end, in place, and the code returns to 3.
  d.DragEnds = TDragEnds::ArcSecond;
  // A preview must leave both the arc and DragEnds alone, since the next call still relies on
  // them.
  d.EditPnt(false, {}, {-1, 0});
  EXPECT_EQ((Pnt{0, 1}), d.Tdu.pl2);
  d.EditPnt(true, {}, {-1, 0});
  ExpectNear({-1, 0}, d.Tdu.pl2);
  ExpectNear({1, 0}, d.Tdu.pl1);
  EXPECT_NEAR(Pi / 2, DugaSweepAngle(d.Tdu), 1e-9);
  EXPECT_EQ(TDragEnds::None, d.DragEnds);
  ExpectNear(DugaMiddle(d.Tdu), d.tc);
}

TEST_F(Stretch, ArcRadial)
{
  AddDug(FObl, TDugSpec{.StartStyle = 1, .Arc = {true, {1, 0}, {0, 1}, {0, 0}}});
  TDug& d = At<TDug>(FObl, 0);
  // From the arc's own centre the radius just grows, 1 to 2, and the centre stays. The start style
  // is dropped: the source has 1, the copy 0.
  d.RadRN({0, 0}, 1);
  const TDug& c = At<TDug>(FWrite, 0);
  ExpectNear({2, 0}, c.Tdu.pl1);
  ExpectNear({0, 2}, c.Tdu.pl2);
  ExpectNear({0, 0}, c.Tdu.pl3);
  EXPECT_EQ(0, c.tipns);
  // Pushed from elsewhere: the chord grows, the radius with it; the centre nearer the
  // old one is taken.
  d.RadRN({-1, -1}, std::sqrt(8.0));
  const TDug& p = At<TDug>(FWrite, 1);
  const double k = PntDistance(p.Tdu.pl1, p.Tdu.pl2) / std::sqrt(2.0);
  EXPECT_NEAR(k, PntDistance(p.Tdu.pl3, p.Tdu.pl1), 1e-9);
  EXPECT_NEAR(k, PntDistance(p.Tdu.pl3, p.Tdu.pl2), 1e-9);
  // Mirroring the centre in the chord gives the other possible one. The two must lie apart, or the
  // last comparison would prove nothing.
  Pnt other = p.Tdu.pl3;
  MirrorPnt(other, LIN{p.Tdu.pl1, p.Tdu.pl2});
  EXPECT_GT(PntDistance(other, p.Tdu.pl3), 0.1);
  EXPECT_LT(PntDistance(p.Tdu.pl3, {0, 0}), PntDistance(other, {0, 0}));
}

TEST_F(Stretch, TextsMoveWhole)
{
  SetWindow({-1, -1}, {1, 1}); // holds only the start of the text
  AddText(FObl, TTextSpec{.Color = {5, true}, .FontName = "f", .Text = "abcd", .Start = {0, 0}, .zerk = 2,
                          .gde_tp = 1, .WidthFactor = 1.5, .Height = 2, .Angle = 0.25, .Italic = true});
  TText& t = At<TText>(FObl, 0);
  // Each call starts from the unmoved text at (0, 0): a half turn about (1, 0) gives (2, 0), and a
  // push of 2 from (-1, 0) gives (2, 0) as well. The angle stays 0.25 even when turned.
  t.LinRN(true, 3, 4);
  t.PntRN(true, -1, 0);
  t.UglRN({1, 0}, Pi, true);
  t.RadRN({-1, 0}, 2);
  ASSERT_EQ(4, FWrite.Count());
  const Pnt starts[] = {{3, 4}, {-1, 0}, {2, 0}, {2, 0}};
  for (int i = 0; i < 4; ++i) {
    const TText& n = At<TText>(FWrite, i);
    ExpectNear(starts[i], n.Tte.tp);
    EXPECT_EQ("abcd", n.Tte.txt);
    EXPECT_EQ(0.25, n.Tte.nakstr);
    EXPECT_EQ(2, n.Tte.hsim);
    EXPECT_EQ(1.5, n.Tte.sug);
    EXPECT_EQ("f", n.Tte.FontName);
    EXPECT_TRUE(n.Tte.Italic);
    EXPECT_EQ(2, n.Tte.zerk);
    EXPECT_EQ(1, n.Tte.gde_tp);
    EXPECT_EQ(5, n.ColorEl.Color);
  }
  EXPECT_EQ((Pnt{0, 0}), t.Tte.tp);
  const int before = FCanvas.Lines;
  t.LinRN(false, 3, 4);
  EXPECT_EQ(4, FWrite.Count());
  EXPECT_EQ(before + 4, FCanvas.Lines); // the four sides of the box
}

TEST_F(Stretch, BorrowedPointsComeBackAlsoAfterAnException)
{
  SetWindow({0, -2}, {2, 2});
  // Marker values: cutting borrows these two command points as working space, and the caller's
  // points must be back in them afterwards.
  FContext.KomPnt[3] = {7, 7};
  FContext.KomPnt[4] = {8, 8};
  AddOkr(FObl, TOkrSpec{.Circle = {{0, 0}, 1}});
  AddDug(FObl, TDugSpec{.Arc = {true, {1, 0}, {-1, 0}, {0, 0}}});
  for (int i = 0; i < 2; ++i) {
    // Set again on each pass, because the one before left it null.
    FModel.OblWrite = &FWrite;
    FObl.Items(i)->LinRN(true, 1, 0);
    EXPECT_EQ((Pnt{7, 7}), FContext.KomPnt[3]) << i;
    EXPECT_EQ((Pnt{8, 8}), FContext.KomPnt[4]) << i;
    // No target buffer: the commit fails half-way.
    FModel.OblWrite = nullptr;
    EXPECT_THROW(FObl.Items(i)->LinRN(true, 1, 0), EDraft2DError) << i;
    EXPECT_EQ((Pnt{7, 7}), FContext.KomPnt[3]) << i;
    EXPECT_EQ((Pnt{8, 8}), FContext.KomPnt[4]) << i;
    EXPECT_EQ((Pnt{0, -2}), FContext.KomPnt[1]) << i;
  }
}

TEST_F(Stretch, WideWindowGuardRestoresTheCorners)
{
  SetWindow({1, 2}, {3, 4});
  try {
    // Within its scope the window takes in even far points. The exception leaves that scope before
    // the checks below, so they show that the destructor puts the corners back.
    TWideStretchWindowGuard wide;
    EXPECT_TRUE(InStretchWindow({-9e9, 9e9}));
    throw EDraft2DError("test");
  } catch (const EDraft2DError&) {
  }
  EXPECT_EQ((Pnt{1, 2}), FContext.KomPnt[1]);
  EXPECT_EQ((Pnt{3, 4}), FContext.KomPnt[2]);
  EXPECT_FALSE(InStretchWindow({-9e9, 9e9}));
  EXPECT_TRUE(InStretchWindow({1, 4})); // edges count as inside
}

} // namespace
