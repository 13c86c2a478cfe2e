/*
 * Tests flat contours and the faces built on them: segments are gathered into closed contours,
 * merged, searched, nested and cut into triangles, and faces are then met by lines, turned round
 * and drawn in space. Most contour tests fill a TKontur through Segs, and several hand it to
 * TSpKonturov, which empties it while sorting it into contours. The matrix, the drawing method and
 * the random seed sit in the shared WireFrame() and the tolerance in Editor(), so they must be set
 * before the call that depends on them.
 */
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/furniture2d/Contours.h"
#include "draft2d/furniture2d/WireFrameContext.h"
#include "draft2d/tests/Draft2DTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace Karkas3D;
using namespace GprDatKarkas3D;

namespace {

using TContoursTest = TEditorTest;

// Goes through TKontur::Add, so repeated and zero-length segments are dropped here as well; tl
// lets a test tell later which segments came from which call.
void Segs(TKontur& K, const std::vector<LIN>& Ls, int tl = 1)
{
  for (const LIN& l : Ls)
    K.Add(l, tl, -1, ekOtr, gdNaDuge);
}

// Half the sum of the cross products of the segment ends, positive for a counter-clockwise
// contour. For the square of side 10 the four terms are 0, 100, 100 and 0, which gives 100. The
// result depends on the direction of each segment, not on its place in the list.
double SignedArea(const TKontur& K)
{
  double a = 0;
  for (int i = 0; i < K.Count(); ++i) {
    const LIN& s = K.Items(i).Seg();
    a += s.pl1.xp * s.pl2.yp - s.pl2.xp * s.pl1.yp;
  }
  return a / 2;
}

TEST_F(TContoursTest, AHeapOfSquareSidesBecomesOneCounterClockwiseConvexContour)
{
  TKontur heap;
  // The second and fourth sides run against the other two, so the sorting has to turn segments
  // round as well as order them.
  Segs(heap, {{{0, 0}, {10, 0}}, {{10, 10}, {10, 0}}, {{0, 10}, {10, 10}}, {{0, 0}, {0, 10}}});
  TSpKonturov l;
  l.RazbitNaKontura(heap);
  ASSERT_EQ(1, l.Count());
  const TKontur& k = l.Items(0);
  ASSERT_EQ(4, k.Count());
  EXPECT_NEAR(100, SignedArea(k), 1e-9);
  EXPECT_TRUE(k.Vipukl);
  EXPECT_EQ(1, k.NaprObhoda());
  // The remainder joins the last side back to the first, so closure is checked too.
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(PntEqual(k.Items(i).Seg().pl2, k.Items((i + 1) % 4).Seg().pl1)) << i;
  EXPECT_EQ(0, heap.Count());
}

TEST_F(TContoursTest, EndsWithinATenthJoinAndAChainMissingByTwoTenthsIsDropped)
{
  TKontur near;
  // Two corners are open by 0.05: 10 against 10.05 in x, and 0.05 against 0 in y at the closing
  // end. The open contour below misses its start by 0.2.
  Segs(near, {{{0, 0}, {10, 0}}, {{10.05, 0}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 0.05}}});
  TSpKonturov a;
  a.RazbitNaKontura(near);
  ASSERT_EQ(1, a.Count());
  EXPECT_EQ(4, a.Items(0).Count());
  TKontur open;
  Segs(open, {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 0.2}}});
  // Finding no closed chain returns 0 and keeps the segments, while RazbitNaKontura below throws
  // the same chain away and leaves its source empty.
  EXPECT_EQ(0, open.KolElemDoZamik(false));
  EXPECT_EQ(4, open.Count());
  TSpKonturov b;
  b.RazbitNaKontura(open);
  EXPECT_EQ(0, b.Count());
  EXPECT_EQ(0, open.Count());
  EXPECT_EQ(0.001, Editor().Eps2D); // restored
}

TEST_F(TContoursTest, CollinearNeighboursMerge)
{
  TKontur k;
  Segs(k, {{{0, 0}, {5, 0}}, {{5, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 0}}});
  k.ObjedOtrezki();
  ASSERT_EQ(3, k.Count());
  EXPECT_EQ((LIN{{0, 0}, {10, 0}}), k.Items(0).Seg());
  TKontur one;
  // A contour of a single segment comes out empty, not unchanged.
  Segs(one, {{{0, 0}, {5, 0}}});
  one.ObjedOtrezki();
  EXPECT_EQ(0, one.Count());
}

TEST_F(TContoursTest, EqualAndZeroLengthSegmentsEnterOnce)
{
  TKontur k;
  // The second segment is the first reversed, the third repeats it and the fourth has no length,
  // so one of the four stays.
  Segs(k, {{{0, 0}, {5, 0}}, {{5, 0}, {0, 0}}, {{0, 0}, {5, 0}}, {{3, 3}, {3, 3}}});
  EXPECT_EQ(1, k.Count());
  // A LineNever segment is taken even though a visible one with the same ends is there.
  Segs(k, {{{5, 0}, {0, 0}}}, LineNever);
  EXPECT_EQ(2, k.Count());
}

// The first segment with the ends of L, by looking at every one.
int FirstSameByScan(const TKontur& K, const LIN& L)
{
  for (int i = 0; i < K.Count(); ++i) {
    const LIN& s = K.Items(i).Seg();
    if ((PntEqual(s.pl1, L.pl1) && PntEqual(s.pl2, L.pl2)) || (PntEqual(s.pl1, L.pl2) && PntEqual(s.pl2, L.pl1)))
      return i;
  }
  return -1;
}

// Compares addresses, not coordinates, so it tells which of several equal segments was found. A
// null pointer matches nothing and gives -1, the same answer as the scan's for no match.
int IndexOf(const TKontur& K, const TLinKont* Found)
{
  for (int i = 0; i < K.Count(); ++i)
    if (&K.Items(i) == Found)
      return i;
  return -1;
}

// The search for a segment held agrees with a scan of every segment on seeded chains of
// short segments with ends a little off, exact and reversed copies, ends near the
// tolerance either side, cells' edges, far-out and non-finite ends, and after the
// changes that reorder or move segments.
TEST_F(TContoursTest, TheSegmentSearchAgreesWithAScan)
{
  std::mt19937 rng(5150);
  // The jitter reaches 0.0015 on each axis, past the tolerance of 0.001, so ends fall on both
  // sides of it.
  std::uniform_real_distribution<double> u(-1, 1), jitter(-0.0015, 0.0015);
  TKontur k;
  Pnt at{0, 0};
  for (int i = 0; i < 3000; ++i) {
    const Pnt next = at + Pnt{u(rng) * 0.01, u(rng) * 0.01};
    k.Add({at, next}, 1, -1, ekOtr, gdNaDuge);
    at = next + Pnt{jitter(rng), jitter(rng)};
  }
  k.Add({{1e300, 0}, {0, 1e300}}, 1, -1, ekOtr, gdNaDuge);
  k.Add({{std::nan(""), 0}, {1, 1}}, 1, -1, ekOtr, gdNaDuge);
  const int held = k.Count();
  // Some of the random segments may be dropped on adding, so only a lower bound is expected of the
  // 3002.
  EXPECT_GT(held, 2900);
  // The picker is made anew at each call because the count changes between calls. Odd rounds ask
  // for the segment reversed, each third shifts both ends a little, and each fifth replaces the
  // start by a random point, which mostly finds nothing. A failed ASSERT leaves only this lambda.
  auto probe = [&](const char* When) {
    std::uniform_int_distribution<int> pick(0, k.Count() - 1);
    for (int t = 0; t < 4000; ++t) {
      const LIN& s = k.Items(pick(rng)).Seg();
      LIN q = t % 2 ? LIN{s.pl2, s.pl1} : s;
      if (t % 3 == 0)
        q = {q.pl1 + Pnt{jitter(rng), jitter(rng)}, q.pl2 + Pnt{jitter(rng), jitter(rng)}};
      if (t % 5 == 0)
        q = {{u(rng) * 0.3, u(rng) * 0.3}, q.pl2};
      ASSERT_EQ(FirstSameByScan(k, q), IndexOf(k, k.FindLinKont(q))) << When << " " << t;
    }
    // Random picks among some 3000 segments could miss the far one, so it is asked for by name
    // each time.
    const LIN far{{1e300, 0}, {0, 1e300}};
    EXPECT_EQ(FirstSameByScan(k, far), IndexOf(k, k.FindLinKont(far))) << When;
  };
  probe("as added");
  // Copies are not added again, however many segments there are.
  for (int i = 0; i < held; i += 7)
    k.Add(k.Items(i).Seg(), 1, -1, ekOtr, gdNaDuge);
  EXPECT_EQ(held, k.Count());
  k.ZamenaOrient();
  probe("turned");
  k.ShiftBack({0.5, -0.25});
  probe("moved");
  k.TakeFirst(100);
  probe("shortened");
  {
    // A coarser tolerance finds more.
    TEps2DGuard eps(0.01);
    probe("coarser");
  }
  probe("finer again");
}

TEST_F(TContoursTest, ASquareWithAHoleIsCutIntoTrianglesWithInvisibleInnerEdges)
{
  TKontur heap;
  Segs(heap, {{{0, 0}, {30, 0}}, {{30, 0}, {30, 30}}, {{30, 30}, {0, 30}}, {{0, 30}, {0, 0}}});
  Segs(heap, {{{10, 10}, {20, 10}}, {{20, 10}, {20, 20}}, {{20, 20}, {10, 20}}, {{10, 20}, {10, 10}}}, 2);
  TSpKonturov l;
  l.RazbitNaKontura(heap);
  ASSERT_EQ(2, l.Count());
  l.SetVlogenieKontura();
  EXPECT_EQ(-1, l.Items(0).NomerVneshKont);
  EXPECT_EQ(0, l.Items(1).NomerVneshKont);
  l.Triangle();
  // Four outer and four hole corners with one hole give 4 + 4 + 2 - 2 = 8 triangles. Of their 24
  // sides 8 are original edges; the other 16 are 8 inner cuts, each seen from both sides.
  ASSERT_EQ(8, l.Count());
  int outline = 0, inner = 0, holeEdges = 0;
  double area = 0;
  for (int i = 0; i < l.Count(); ++i) {
    const TKontur& t = l.Items(i);
    ASSERT_EQ(3, t.Count());
    // The absolute value keeps the sum at 900 - 100 = 800 whichever way each triangle runs.
    area += std::fabs(SignedArea(t));
    for (int j = 0; j < 3; ++j) {
      const int tl = t.Items(j).LineType();
      if (tl == LineNever)
        ++inner;
      else if (tl == 2)
        ++holeEdges;
      else
        ++outline;
    }
  }
  EXPECT_NEAR(800, area, 1e-9);
  EXPECT_EQ(4, outline);
  EXPECT_EQ(4, holeEdges);
  EXPECT_EQ(8 * 3 - 8, inner);
}

TEST_F(TContoursTest, OneConvexContourIsLeftAsItIs)
{
  TKontur heap;
  Segs(heap, {{{0, 0}, {10, 0}}, {{10, 0}, {5, 8}}, {{5, 8}, {0, 0}}});
  TSpKonturov l;
  l.RazbitNaKontura(heap);
  l.Triangle();
  ASSERT_EQ(1, l.Count());
  EXPECT_EQ(3, l.Items(0).Count());
  EXPECT_EQ(1, l.Items(0).Items(0).LineType());
}

TEST_F(TContoursTest, PointInKonturOnAnEdgeOutsideAndInsideWhateverTheSeed)
{
  TKontur k;
  Segs(k, {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 0}}});
  for (uint32_t seed : {1u, 2u, 77u, 4096u, 123456789u}) {
    WireFrame().Seed(seed);
    EXPECT_EQ(gpNaGranice, k.PointInKontur({5, 0})) << seed;
    EXPECT_EQ(gpNaGranice, k.PointInKontur({10, 3})) << seed;
    EXPECT_EQ(gpSnarugi, k.PointInKontur({15, 5})) << seed;
    EXPECT_EQ(gpSnarugi, k.PointInKontur({-3, -4})) << seed;
    EXPECT_EQ(gpVnutri, k.PointInKontur({5, 5})) << seed;
    EXPECT_EQ(gpVnutri, k.PointInKontur({0.5, 9.5})) << seed;
  }
  for (int i = 0; i < 200; ++i) {
    const int d = WireFrame().RandomProbeDegrees();
    EXPECT_GE(d, 0);
    EXPECT_LE(d, 88);
  }
}

TEST_F(TContoursTest, GetPointPrsFindsTwoCrossingsNearestFirst)
{
  TKontur k;
  Segs(k, {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 0}}});
  int n;
  Pnt p1, p2;
  bool k1, k2;
  // The line runs from x = 15 to x = -5, so it meets x = 10 after 5 and x = 0 after 15; the points
  // come in that order.
  k.GetPointPrs({0, tpVerh, {15, 5, 0}, {-5, 5, 0}}, false, n, p1, p2, k1, k2);
  ASSERT_EQ(2, n);
  EXPECT_TRUE(PntEqual(p1, {10, 5}));
  EXPECT_TRUE(PntEqual(p2, {0, 5}));
  // Ending on the contour: a touch, counted only when asked for.
  k.GetPointPrs({0, tpVerh, {5, 5, 0}, {10, 5, 0}}, false, n, p1, p2, k1, k2);
  EXPECT_EQ(0, n);
  k.GetPointPrs({0, tpVerh, {5, 5, 0}, {10, 5, 0}}, true, n, p1, p2, k1, k2);
  EXPECT_EQ(1, n);
  EXPECT_TRUE(k1);
}

TEST_F(TContoursTest, PrsLineTouchesAtTheEndAndMissesJustBeyondIt)
{
  TPoligon f; // the plane z = 0
  int n;
  ZPoint3D p;
  bool kas;
  f.PrsLine({0, tpVerh, {1, 1, 5}, {1, 1, 0}}, n, p, kas);
  EXPECT_EQ(1, n);
  EXPECT_TRUE(kas);
  EXPECT_EQ((ZPoint3D{1, 1, 0}), p);
  f.PrsLine({0, tpVerh, {1, 1, 5}, {1, 1, 0.0000005}}, n, p, kas);
  // t = 1.0000001
  EXPECT_EQ(0, n);
  // Crossing halfway is a hit without a touch; the next line runs parallel to the plane at z = 1
  // and gives none.
  f.PrsLine({0, tpVerh, {1, 1, 5}, {1, 1, -5}}, n, p, kas);
  EXPECT_EQ(1, n);
  EXPECT_FALSE(kas);
  f.PrsLine({0, tpVerh, {0, 0, 1}, {5, 0, 1}}, n, p, kas);
  EXPECT_EQ(0, n);
}

struct TBehindCase {
  TMetodDraw Method;
  int Lines;
  int Code;
};

// GoogleTest finds this by argument type and prints the method's number instead of the raw bytes
// of the case.
void PrintTo(const TBehindCase& C, std::ostream* Os) { *Os << "method " << int(C.Method); }

class FaceFromBehind : public TContoursTest, public ::testing::WithParamInterface<TBehindCase> {};

TEST_P(FaceFromBehind, ViewLinesByDrawMethod)
{
  TPoligon f;
  // Clockwise seen from +z: the face looks away (C < 0).
  f.Add({1, tpVerh, {0, 0, 0}, {0, 10, 0}});
  f.Add({1, tpVerh, {0, 10, 0}, {10, 10, 0}});
  // This edge goes in with type 10 and is expected as LineNever whichever method is set, while the
  // other two take the method's code.
  f.Add({10, tpVerh, {10, 10, 0}, {0, 0, 0}});
  f.GetNaprCos();
  ASSERT_LT(f.C, 0);
  WireFrame().MetodDrawTek = GetParam().Method;
  f.ZapolniSpLine3D();
  ASSERT_EQ(GetParam().Lines, f.SpLine3D.Count());
  for (int i = 0; i < f.SpLine3D.Count(); ++i)
    EXPECT_EQ(i == 2 ? LineNever : GetParam().Code, f.SpLine3D.Items(i).L3D.TipL) << i;
  EXPECT_EQ(GetParam().Lines, f.Kontur.Count());
}

// mdHideLine yields no lines, so its code of 0 is never compared.
INSTANTIATE_TEST_SUITE_P(Methods, FaceFromBehind,
                         ::testing::Values(TBehindCase{mdShtrihLine, 3, LineHidden}, TBehindCase{mdHideLine, 0, 0},
                                           TBehindCase{mdKarkasLine, 3, LineVisible},
                                           TBehindCase{mdVseStrih, 3, LineHidden}));

TEST_F(TContoursTest, FacesTakeTheCurrentMatrixAndReverse)
{
  TPoligon f;
  f.Add({1, tpVerh, {0, 0, 0}, {10, 0, 0}});
  f.Add({1, tpVerh, {10, 0, 0}, {10, 10, 0}});
  f.Add({1, tpVerh, {10, 10, 0}, {0, 0, 0}});
  WireFrame().SumMatrixTek.Sdvig(0, 0, 4);
  f.GetNaprCos();
  EXPECT_DOUBLE_EQ(1, f.C);
  EXPECT_DOUBLE_EQ(4, f.D);
  // With C = 1 and D = 4 the deviation is z - D, here 0 - 4.
  EXPECT_DOUBLE_EQ(-4, f.GetOtklPoint({3, 3, 0}));
  f.ZapolniSpLine3D();
  EXPECT_EQ(4, f.Gabarit.p1.z);
  EXPECT_EQ(10, f.Gabarit.p2.x);
  f.ZamenaOrient();
  EXPECT_DOUBLE_EQ(-1, f.C);
  // The edges keep their own coordinates, without the shift by 4. Turning the face reverses the
  // order and each edge, so the last one, (10, 10) to (0, 0), comes first as (0, 0) to (10, 10).
  EXPECT_EQ((ZPoint3D{0, 0, 0}), f.Items(0).L3D.p1);
  EXPECT_EQ((ZPoint3D{10, 10, 0}), f.Items(0).L3D.p2);
  // The matrix is shared, so the shift is taken out again before another test uses it.
  WireFrame().SumMatrixTek.LoadOneMatrix();
}

TEST_F(TContoursTest, SceneLinesAreKeptOnceWithinFiveThousandths)
{
  TSpLine3D l;
  l.Add({1, tpVerh, {0, 0, 0}, {10, 0, 0}});
  l.Add({1, tpVerh, {10, 0, 0}, {0, 0, 0}});
  // Its ends differ by 0.004 on an axis, under 0.005, so it counts as the first line again; 0.006
  // below makes a new one. A line of no length is not kept.
  l.Add({1, tpVerh, {0.004, 0.004, -0.004}, {10.004, 0, 0}});
  EXPECT_EQ(1, l.Count());
  l.Add({1, tpVerh, {0.006, 0, 0}, {10, 0, 0}});
  EXPECT_EQ(2, l.Count());
  l.Add({1, tpVerh, {3, 3, 3}, {3, 3, 3}});
  EXPECT_EQ(2, l.Count());
}

} // namespace
