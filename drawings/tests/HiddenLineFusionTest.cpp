// Cleaning of hidden-line output: joins of collinear pieces, arcs and circles from
// chords, hidden pieces under visible ones, and the trees that keep the work local.
#include "drawings/hiddenlines/HiddenLineFusion.h"

#include "geometry/ElemList2D.h"
#include "geometry/Element2D.h"
#include "geometry/RandomSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <numeric>
#include <random>

using namespace HLTrees;

namespace {

constexpr double Pi = 3.14159265358979323846;

class HiddenLineFusionTest : public ::testing::Test {
protected:
  THLLine* Line(const TVector3d& A, const TVector3d& B, TObject3D* Owner = nullptr)
  {
    return &FStore.emplace_back(A, B, Owner);
  }
  THLLine* Line(double x1, double y1, double x2, double y2) { return Line({x1, y1, 0}, {x2, y2, 0}); }
  // N equal chords of the circle (C, R) from angle A0 on, each step Step radians.
  THLLines Chords(const T2DPoint& C, double R, double A0, double Step, int N, TObject3D* Owner)
  {
    THLLines l;
    for (int i = 0; i < N; ++i) {
      const double a = A0 + i * Step, b = A0 + (i + 1) * Step;
      l.Add(Line({C.x + R * std::cos(a), C.y + R * std::sin(a), 0}, {C.x + R * std::cos(b), C.y + R * std::sin(b), 0},
                 Owner));
    }
    return l;
  }
  static double Length(const THLLine& L) { return std::hypot(L.Pos2.x - L.Pos1.x, L.Pos2.y - L.Pos1.y); }

  std::deque<THLLine> FStore;
  // Stands for a scene object: only its address is used.
  TObject3D* const FOwner = reinterpret_cast<TObject3D*>(&FStore);
};

// Two segments along one carrier (or two carriers) and what the joins make of them.
TEST_F(HiddenLineFusionTest, CollinearSegmentsThatTouchOverlapOrNearlyMeetJoin)
{
  struct TCase {
    const char* Name;
    double Ax1, Ay1, Ax2, Ay2, Bx1, By1, Bx2, By2;
    int Count;          // after both joins
    double Length;      // of the first remaining segment when one remains
  };
  const TCase cases[] = {
      {"touching", 0, 0, 10, 0, 10, 0, 25, 0, 1, 25},
      {"touching reversed", 0, 0, 10, 0, 25, 0, 10, 0, 1, 25},
      {"overlapping", 0, 0, 10, 0, 5, 0, 25, 0, 1, 25},
      {"contained", 0, 0, 30, 0, 5, 0, 25, 0, 1, 30},
      {"gap 0.0009", 0, 0, 10, 0, 10.0009, 0, 20, 0, 1, 20},
      {"gap 0.0011", 0, 0, 10, 0, 10.0011, 0, 20, 0, 2, 0},
      {"parallel 0.002 apart", 0, 0, 10, 0, 0, 0.002, 10, 0.002, 2, 0},
      {"parallel 0.0009 apart", 0, 0, 10, 0, 5, 0.0009, 15, 0.0009, 1, 15},
      {"vertical overlapping", 3, 0, 3, 10, 3, 8, 3, 12, 1, 12},
      {"slanted touching", 0, 0, 3, 4, 3, 4, 6, 8, 1, 10},
      {"at right angles", 0, 0, 10, 0, 10, 0, 10, 10, 2, 0},
  };
  for (const TCase& c : cases) {
    for (int way = 0; way < 3; ++way) {
      THLLines l;
      l.Add(Line(c.Ax1, c.Ay1, c.Ax2, c.Ay2));
      l.Add(Line(c.Bx1, c.By1, c.Bx2, c.By2));
      if (way == 0) {
        l.FuseByPointKD();
        l.FuseByLinesKD();
      } else if (way == 1) {
        l.FuseByLinesKD();
      } else {
        l.FuseContour();
      }
      ASSERT_EQ(l.Count(), c.Count) << c.Name << " " << way;
      if (c.Count == 1) {
        EXPECT_NEAR(Length(*l[0]), c.Length, 1e-6) << c.Name << " " << way;
        EXPECT_EQ(l[0]->Pos1.z, 0);
      }
    }
  }
}

TEST_F(HiddenLineFusionTest, PointJoinJoinsOnlyAtSharedEnds)
{
  THLLines l;
  l.Add(Line(0, 0, 10, 0));
  l.Add(Line(10, 0, 20, 0));
  l.Add(Line(5, 0, 15, 0));  // overlaps both, shares no end
  l.FuseByPointKD();
  double longest = 0;
  for (THLLine* x : l.Items()) {
    longest = std::max(longest, Length(*x));
  }
  EXPECT_NEAR(longest, 20, 1e-9);
  EXPECT_EQ(l.Count(), 2);
}

TEST_F(HiddenLineFusionTest, DirectionsJoinAtCosine0_9999995WhenCloseAndNeverAt0_999998)
{
  struct TCase {
    double Cos;
    bool FromCommonStart;  // else the second starts where the first ends
    bool Joins;
  };
  const TCase cases[] = {
      {0.9999995, true, true},
      {0.9999995, false, false},  // the first's start lies 0.01 off the second's carrier
      {0.999998, true, false},
      {0.999998, false, false},
  };
  for (const TCase& c : cases) {
    const double s = std::sqrt(1 - c.Cos * c.Cos);
    THLLine* a = Line(0, 0, 10, 0);
    const double x0 = c.FromCommonStart ? 0 : 10;
    THLLine* b = Line(x0, 0, x0 + 10 * c.Cos, 10 * s);
    THLLine merged;
    EXPECT_EQ(TryMergeLines(*a, *b, merged), c.Joins) << c.Cos << " " << c.FromCommonStart;
    THLLines l;
    l.Add(a);
    l.Add(b);
    l.FuseContour();
    EXPECT_EQ(l.Count(), c.Joins ? 1 : 2);
  }
}

TEST_F(HiddenLineFusionTest, PiecesShorterThan0_001LeaveTheList)
{
  for (int way = 0; way < 2; ++way) {
    THLLines l;
    l.Add(Line(0, 0, 10, 0));
    l.Add(Line(20, 20, 20.0007, 20.0007));
    l.Add(Line({30, 30, 0}, {30, 30, 50}));  // a point in the drawing, long in depth
    l.Add(Line(40, 0, 40.0011, 0));
    way == 0 ? l.FuseByPointKD() : l.FuseByLinesKD();
    EXPECT_EQ(l.Count(), 2) << way;
  }
}

TEST_F(HiddenLineFusionTest, EqualChordsOfACircleBecomeACircleOrAnArc)
{
  struct TCase {
    int Chords;
    double Sweep;            // of the chain, radians
    T2DElementType Type;     // etUnknown: no element, the chords stay
  };
  const TCase cases[] = {
      {12, 2 * Pi, etCircle},
      {6, 2 * Pi, etUnknown},
      {7, 2 * Pi, etCircle},
      {10, Pi / 2, etArc},
      {6, Pi / 2, etUnknown},
      {7, Pi, etArc},
      {40, 2 * Pi, etCircle},
  };
  const T2DPoint centre{50, -20};
  const double r = 30;
  for (const TCase& c : cases) {
    THLLines l = Chords(centre, r, 0.3, c.Sweep / c.Chords, c.Chords, FOwner);
    l.Add(Line(200, 0, 300, 0));  // a stranger stays
    T2DElemList out;
    l.FuseLinesToArcsAndCircles({}, out);
    if (c.Type == etUnknown) {
      EXPECT_EQ(out.Count(), 0) << c.Chords;
      EXPECT_EQ(l.Count(), c.Chords + 1);
      continue;
    }
    ASSERT_EQ(out.Count(), 1) << c.Chords;
    EXPECT_EQ(l.Count(), 1);
    const T2DElement* e = out.GetObjects(0);
    ASSERT_EQ(e->ElType(), c.Type) << c.Chords;
    EXPECT_EQ(e->Data, FOwner);
    if (c.Type == etCircle) {
      EXPECT_NEAR(e->AsCircle().Center.x, centre.x, 1e-9);
      EXPECT_NEAR(e->AsCircle().Center.y, centre.y, 1e-9);
      EXPECT_NEAR(e->AsCircle().CirRadius, r, 1e-9);
    } else {
      const T2DArc& a = e->AsArc();
      const T2DPoint first{centre.x + r * std::cos(0.3), centre.y + r * std::sin(0.3)};
      const T2DPoint last{centre.x + r * std::cos(0.3 + c.Sweep), centre.y + r * std::sin(0.3 + c.Sweep)};
      EXPECT_TRUE((PointsEqual2D(a.Pos1, first) && PointsEqual2D(a.Pos2, last)) ||
                  (PointsEqual2D(a.Pos1, last) && PointsEqual2D(a.Pos2, first)));
      EXPECT_NEAR(a.ArcRadius(), r, 1e-9);
      EXPECT_NEAR(a.ArcAngle(), c.Sweep, 1e-9);
      // The arc's middle is the chain's, not the other side of the circle.
      const T2DPoint mid{centre.x + r * std::cos(0.3 + c.Sweep / 2), centre.y + r * std::sin(0.3 + c.Sweep / 2)};
      EXPECT_TRUE(PointsEqual2D(a.ArcCenter(), mid));
    }
  }
}

TEST_F(HiddenLineFusionTest, AnArcOfTenPassesThroughTheEndOfItsSecondChord)
{
  const T2DPoint centre{0, 0};
  THLLines l = Chords(centre, 10, 0, Pi / 20, 10, FOwner);
  // Taken from its last chord, the chain runs backwards from there: its second chord
  // is the ninth of the arc, whatever the orientation the pair takes.
  std::vector<T2DPoint> vertices;
  for (int i = 0; i <= 10; ++i) {
    vertices.push_back({10 * std::cos(i * Pi / 20), 10 * std::sin(i * Pi / 20)});
  }
  T2DElemList out;
  l.FuseLinesToArcsAndCircles({}, out);
  ASSERT_EQ(out.Count(), 1);
  const T2DArc& a = out.GetObjects(0)->AsArc();
  EXPECT_TRUE(PointsEqual2D(a.Pos1, vertices.front()) || PointsEqual2D(a.Pos1, vertices.back()));
  EXPECT_TRUE(PointsEqual2D(a.Pos2, vertices.front()) || PointsEqual2D(a.Pos2, vertices.back()));
  // Every vertex of the chain lies on the arc.
  for (const T2DPoint& v : vertices) {
    EXPECT_NEAR(PointDistance2D(a.Center, v), 10, 1e-9);
    EXPECT_TRUE(a.PointOnCircleOnArc(v));
  }
  EXPECT_EQ(l.Count(), 0);
}

TEST_F(HiddenLineFusionTest, AHiddenSegmentInsideAVisibleOneGoes)
{
  struct TCase {
    const char* Name;
    double Hx1, Hx2, Hy;
    bool Removed;
  };
  const TCase cases[] = {
      {"inside", 2, 8, 0, true},
      {"inside reversed", 8, 2, 0, true},
      {"the same", 0, 10, 0, true},
      {"the same reversed", 10, 0, 0, true},
      {"out by 0.0009", -0.0009, 5, 0, true},
      {"out by 0.002", -0.002, 5, 0, false},
      {"partly under", 5, 15, 0, false},
      {"beside by 0.0009", 2, 8, 0.0009, true},
      {"beside by 0.002", 2, 8, 0.002, false},
  };
  for (const TCase& c : cases) {
    for (bool reversedVisible : {false, true}) {
      THLLines visible, hidden;
      visible.Add(reversedVisible ? Line(10, 0, 0, 0) : Line(0, 0, 10, 0));
      THLLine* h = Line(c.Hx1, c.Hy, c.Hx2, c.Hy);
      hidden.Add(h);
      hidden.Add(Line(0, 50, 10, 50));
      visible.RemoveInvisibleUnderVisible(hidden);
      EXPECT_EQ(visible.Count(), 1);
      const bool kept = std::count(hidden.Items().begin(), hidden.Items().end(), h) == 1;
      EXPECT_EQ(!kept, c.Removed) << c.Name;
      EXPECT_EQ(hidden.Count(), c.Removed ? 1 : 2) << c.Name;
      if (kept) {
        EXPECT_NEAR(Length(*h), std::fabs(c.Hx2 - c.Hx1), 1e-12);
      }
    }
  }
}

TEST_F(HiddenLineFusionTest, EmptyListsStayEmptyAndHaveAZeroBox)
{
  THLLines l, other;
  T2DElemList out;
  l.FuseByPointKD();
  l.FuseByLinesKD();
  l.FuseContour();
  l.FuseLinesToArcsAndCircles({}, out);
  l.RemoveInvisibleUnderVisible(other);
  EXPECT_EQ(l.Count(), 0);
  EXPECT_EQ(other.Count(), 0);
  EXPECT_EQ(out.Count(), 0);
  T2DPoint mn{5, 5}, mx{5, 5};
  l.Gabarits(mn, mx);
  EXPECT_EQ(mn.x, 0);
  EXPECT_EQ(mn.y, 0);
  EXPECT_EQ(mx.x, 0);
  EXPECT_EQ(mx.y, 0);
  l.Add(Line({-1, 2, 7}, {3, -4, 9}));
  l.Add(Line(10, 1, 11, 1));
  l.Gabarits(mn, mx);
  EXPECT_EQ(mn.x, -1);
  EXPECT_EQ(mn.y, -4);
  EXPECT_EQ(mx.x, 11);
  EXPECT_EQ(mx.y, 2);
}

TEST_F(HiddenLineFusionTest, ManyDirectionsSplitByDirectionManyHorizontalsByOffset)
{
  for (int n : {194, 195}) {
    TDrHLTreeLinesAngleNode angles(nullptr);
    for (int i = 0; i < n; ++i) {
      const double a = Pi * i / n * 0.99;
      angles.Add(Line(0, 0, 10 * std::cos(a), 10 * std::sin(a)));
    }
    angles.Split();
    EXPECT_EQ(angles.Splitted(), n == 195) << n;

    TDrHLTreeLinesAngleNode horizontals(nullptr);
    for (int i = 0; i < n; ++i) {
      horizontals.Add(Line(0, i * 1.0, 10, i * 1.0));
    }
    horizontals.Split();
    EXPECT_FALSE(horizontals.Splitted());
    // The groups of equal direction go on by offset: none holds more than 194.
    std::vector<int> groups;
    horizontals.Optimize([&](THLLines& G) { groups.push_back(G.Count()); });
    EXPECT_EQ(groups.size(), n == 195 ? 2u : 1u) << n;
    EXPECT_EQ(std::accumulate(groups.begin(), groups.end(), 0), n);

    TDrHLTreeLinesParallelNode offsets(nullptr);
    for (int i = 0; i < n; ++i) {
      THLLine* l = Line(0, i * 1.0, 10, i * 1.0);
      offsets.Lines().emplace_back(l, l->Pos1.y);
    }
    offsets.Split();
    EXPECT_EQ(offsets.Splitted(), n == 195);
  }
}

TEST_F(HiddenLineFusionTest, DirectionsAreCanonical)
{
  struct TCase {
    double dx, dy, ex, ey;
  };
  const TCase cases[] = {
      {-5, 0, 1, 0}, {5, 0, 1, 0}, {-5, 0.0005, 1, 0}, {3, -4, -0.6, 0.8}, {0, -2, 0, 1}, {0, 0, 1, 0},
  };
  for (const TCase& c : cases) {
    const THLLine l({1, 1, 0}, {1 + c.dx, 1 + c.dy, 0}, nullptr);
    const T2DPoint d = CanonicalDirection(l);
    EXPECT_NEAR(d.x, c.ex, 1e-9) << c.dx << " " << c.dy;
    EXPECT_NEAR(d.y, c.ey, 1e-9) << c.dx << " " << c.dy;
  }
}

TEST_F(HiddenLineFusionTest, APointOfTheTreeHasTwoAxes)
{
  TDrHLTreePoint p;
  p.SetVal(0, 3);
  p.SetVal(1, 4);
  EXPECT_EQ(p.GetVal(0), 3);
  EXPECT_EQ(p.GetVal(1), 4);
  EXPECT_THROW(p.GetVal(2), EDrawingError);
  EXPECT_THROW(p.SetVal(-1, 0), EDrawingError);
}

// Pieces of one carrier in random order, overlapping, touching and leaving gaps below
// the tolerance, as many as a long silhouette cut by thousands of occluders.
TEST_F(HiddenLineFusionTest, HundredThousandCollinearPiecesOnOneCarrierJoinIntoOneLine)
{
  TRandomSource rnd(98);
  const T2DPoint o{12.5, -7.25};
  const T2DPoint d{0.8, 0.6};
  std::vector<std::pair<double, double>> spans;
  double at = 0;
  for (int i = 0; i < 100000; ++i) {
    const double len = 0.5 + rnd.Value() * 5;
    const double back = rnd.Value() < 0.3 ? -0.0009 * rnd.Value() : rnd.Value() * len * 0.5;
    spans.emplace_back(at - back, at - back + len);
    at = at - back + len;
  }
  std::vector<size_t> order(spans.size());
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(98));
  THLLines l;
  double lo = HugeValue, hi = -HugeValue;
  for (size_t k : order) {
    const auto [a, b] = spans[k];
    lo = std::min(lo, a);
    hi = std::max(hi, b);
    const bool flip = (k & 1) != 0;
    const double s = flip ? b : a, e = flip ? a : b;
    l.Add(Line(o.x + d.x * s, o.y + d.y * s, o.x + d.x * e, o.y + d.y * e));
  }
  l.FuseByPointKD();
  l.FuseByLinesKD();
  ASSERT_EQ(l.Count(), 1);
  EXPECT_NEAR(Length(*l[0]), hi - lo, 1e-6);
  // One join alone does it too.
  THLLines again;
  for (size_t k : order) {
    const auto [a, b] = spans[k];
    again.Add(Line(o.x + d.x * a, o.y + d.y * a, o.x + d.x * b, o.y + d.y * b));
  }
  again.FuseByLinesKD();
  ASSERT_EQ(again.Count(), 1);
  EXPECT_NEAR(Length(*again[0]), hi - lo, 1e-6);
}

// Random horizontal, vertical and slanted pieces on a few carriers each, many of them
// overlapping: the joins keep what the pieces cover and drop nothing. (A direction on
// the bisector of two others, such as 45 degrees between the axes, may be parted by
// rounding in the direction tree; its pieces would then stay apart, so none is used.)
TEST_F(HiddenLineFusionTest, JoinsKeepTheCoveredSetOfNoisyPieces)
{
  TRandomSource rnd(7);
  std::vector<THLLine> originals;
  THLLines l;
  for (int i = 0; i < 3000; ++i) {
    const int kind = static_cast<int>(rnd.Value() * 3);
    const double k = std::floor(rnd.Value() * 20);
    const double c = k * 5 + 0.123 * k * k + (rnd.Value() - 0.5) * 0.0004;
    const double a = rnd.Value() * 100, len = 0.5 + rnd.Value() * 10;
    TVector3d p1, p2;
    if (kind == 0) {
      p1 = {a, c, 0};
      p2 = {a + len, c, 0};
    } else if (kind == 1) {
      p1 = {c, a, 0};
      p2 = {c, a + len, 0};
    } else {
      p1 = {a, a / 2 + c, 0};
      p2 = {a + len, (a + len) / 2 + c, 0};
    }
    if (rnd.Value() < 0.5) {
      std::swap(p1, p2);
    }
    originals.emplace_back(p1, p2, nullptr);
    l.Add(Line(p1, p2));
  }
  l.FuseByPointKD();
  l.FuseByLinesKD();
  EXPECT_LT(l.Count(), 3000);
  auto distanceTo = [](const T2DPoint& P, const THLLine& L) {
    return DistanceToSegment2D(P, {L.Pos1.x, L.Pos1.y}, {L.Pos2.x, L.Pos2.y});
  };
  // Samples of every original lie on some result, and of every result on some original.
  for (const THLLine& o : originals) {
    for (double t : {0.0, 0.37, 1.0}) {
      const TVector3d p = o.FindPos(t);
      double best = HugeValue;
      for (const THLLine* r : l.Items()) {
        best = std::min(best, distanceTo({p.x, p.y}, *r));
      }
      ASSERT_LT(best, 2 * Eps);
    }
  }
  for (const THLLine* r : l.Items()) {
    for (double t : {0.0, 0.5, 1.0}) {
      const TVector3d p = r->FindPos(t);
      double best = HugeValue;
      for (const THLLine& o : originals) {
        best = std::min(best, distanceTo({p.x, p.y}, o));
      }
      ASSERT_LT(best, 2 * Eps);
    }
  }
  // Nothing left that the rule would still join.
  THLLine merged;
  for (size_t i = 0; i < l.Items().size(); ++i) {
    for (size_t j = i + 1; j < l.Items().size(); ++j) {
      const THLLine &a = *l[static_cast<int>(i)], &b = *l[static_cast<int>(j)];
      ASSERT_FALSE(TryMergeLines(a, b, merged))
          << a.Pos1.x << "," << a.Pos1.y << " " << a.Pos2.x << "," << a.Pos2.y << " | " << b.Pos1.x << ","
          << b.Pos1.y << " " << b.Pos2.x << "," << b.Pos2.y;
    }
  }
}

TEST_F(HiddenLineFusionTest, ProgressReachesTheCallerAndACancelStopsTheWork)
{
  THLLines l;
  for (int i = 0; i < 2000; ++i) {
    l.Add(Line(i * 1.0, 0, i * 1.0 + 1, 0));
  }
  std::vector<double> reports;
  l.FuseByLinesKD([&](double P, bool&) { reports.push_back(P); });
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front(), 100);
  EXPECT_EQ(l.Count(), 1);
  // Cancelled at once: the root skips its own join.
  THLLines c;
  for (int i = 0; i < 10; ++i) {
    c.Add(Line(i * 1.0, 0, i * 1.0 + 1, 0));
  }
  c.FuseByPointKD([](double, bool& Cancel) { Cancel = true; });
  EXPECT_EQ(c.Count(), 10);
}

} // namespace

namespace {

// Points for segments make no direction: they neither join nor send the direction tree
// into endless splitting.
TEST_F(HiddenLineFusionTest, PointsAmongTheSegmentsNeitherJoinNorStallTheTrees)
{
  THLLines visible, hidden;
  visible.Add(Line(0, 0, 10, 0));
  for (int i = 0; i < 300; ++i) {
    hidden.Add(Line({i * 0.01, 0, 0}, {i * 0.01, 0, 5}));
  }
  hidden.Add(Line(2, 0, 3, 0));
  visible.RemoveInvisibleUnderVisible(hidden);
  EXPECT_EQ(hidden.Count(), 300);
  hidden.FuseContour();
  EXPECT_EQ(hidden.Count(), 300);
  THLLine merged;
  EXPECT_FALSE(TryMergeLines(*hidden[0], *visible[0], merged));
}

// Far from the origin the middle of two neighbouring coordinates can round onto the
// larger: a split there would send every point to one side, again and again.
TEST_F(HiddenLineFusionTest, TreesStopWhereASplitWouldPartNothing)
{
  const double a = 1e16 + 2, b = a + 2;
  ASSERT_EQ((a + b) / 2, b);
  THLLines l;
  for (int i = 0; i < 300; ++i) {
    l.Add(Line(a, 0, b, 0));
  }
  l.FuseByPointKD();
  EXPECT_EQ(l.Count(), 1);
  THLLines offsets;
  for (int i = 0; i < 300; ++i) {
    offsets.Add(Line(0, i % 2 ? a : b, 10, i % 2 ? a : b));
  }
  // Two carriers 2 apart: each joins its own.
  offsets.FuseByLinesKD();
  EXPECT_EQ(offsets.Count(), 2);
}

} // namespace

// Chords as the hidden-line pass hands them over: in any order, each either way round,
// the vertices rounded to floats as the meshes hold them and the shared ends a little
// apart. Whatever chord the search meets first, every arc and circle comes out once,
// whole, and none of its chords stays behind.
TEST_F(HiddenLineFusionTest, ChordsInAnyOrderBecomeOneArcEach)
{
  struct TCase {
    double Radius;
    int Chords;
    double Sweep;  // radians; 2 pi closes the circle
  };
  const TCase cases[] = {
      {30, 12, 2 * Pi}, {30, 10, Pi / 2},  {4, 7, Pi},       {250, 64, 2 * Pi},  {250, 40, 1.5 * Pi},
      {8, 24, 0.8 * Pi}, {1.5, 9, Pi / 2}, {600, 180, Pi},   {900, 360, 2 * Pi},
  };
  enum TOrder { oShuffled, oRotated, oReversed };
  TRandomSource rnd(112);
  for (const TCase& c : cases) {
    for (int run = 0; run < 12; ++run) {
      const TOrder order = static_cast<TOrder>(run % 3);
      const T2DPoint centre{-300 + rnd.Value() * 600, -300 + rnd.Value() * 600};
      const double a0 = rnd.Value() * 2 * Pi, step = c.Sweep / c.Chords;
      const bool closed = std::fabs(c.Sweep - 2 * Pi) < 1e-9;
      auto vertex = [&](int i) {
        const double a = a0 + (closed ? i % c.Chords : i) * step;
        return TVector3d{static_cast<float>(centre.x + c.Radius * std::cos(a)),
                         static_cast<float>(centre.y + c.Radius * std::sin(a)), 0};
      };
      auto noisy = [&](TVector3d P) {
        P.x += (rnd.Value() - 0.5) * 4e-5;
        P.y += (rnd.Value() - 0.5) * 4e-5;
        return P;
      };
      std::vector<THLLine*> chords;
      for (int i = 0; i < c.Chords; ++i) {
        TVector3d p1 = noisy(vertex(i)), p2 = noisy(vertex(i + 1));
        if (rnd.Value() < 0.5) {
          std::swap(p1, p2);
        }
        chords.push_back(Line(p1, p2, FOwner));
      }
      const int k = static_cast<int>(rnd.Value() * c.Chords);
      if (order == oShuffled) {
        std::mt19937 g(static_cast<unsigned>(run * 7919 + c.Chords));
        std::shuffle(chords.begin(), chords.end(), g);
      } else if (order == oRotated) {
        std::rotate(chords.begin(), chords.begin() + k, chords.end());
      } else {
        std::reverse(chords.begin(), chords.end());
        std::rotate(chords.begin(), chords.begin() + k, chords.end());
      }
      THLLines l;
      // A stranger of another length meets the arc at its first vertex and stays.
      l.Add(Line(vertex(0), {vertex(0).x + 77, vertex(0).y + 5, 0}));
      for (THLLine* ch : chords) {
        l.Add(ch);
      }
      T2DElemList out;
      l.FuseLinesToArcsAndCircles({}, out);
      const std::string what = std::to_string(c.Radius) + " r, " + std::to_string(c.Chords) + " chords, order " +
                               std::to_string(order) + ", run " + std::to_string(run);
      ASSERT_EQ(out.Count(), 1) << what;
      ASSERT_EQ(l.Count(), 1) << what;
      EXPECT_NEAR(l[0]->Pos2.x - l[0]->Pos1.x, 77, 1e-9) << what;
      const T2DElement* e = out.GetObjects(0);
      EXPECT_EQ(e->Data, FOwner) << what;
      const double tol = 2e-4;
      if (closed) {
        ASSERT_EQ(e->ElType(), etCircle) << what;
        EXPECT_NEAR(e->AsCircle().Center.x, centre.x, tol) << what;
        EXPECT_NEAR(e->AsCircle().Center.y, centre.y, tol) << what;
        EXPECT_NEAR(e->AsCircle().CirRadius, c.Radius, tol) << what;
        continue;
      }
      ASSERT_EQ(e->ElType(), etArc) << what;
      const T2DArc& a = e->AsArc();
      EXPECT_NEAR(a.Center.x, centre.x, tol) << what;
      EXPECT_NEAR(a.Center.y, centre.y, tol) << what;
      EXPECT_NEAR(a.ArcRadius(), c.Radius, tol) << what;
      EXPECT_NEAR(a.ArcAngle(), c.Sweep, tol / c.Radius) << what;
      const T2DPoint first{vertex(0).x, vertex(0).y}, last{vertex(c.Chords).x, vertex(c.Chords).y};
      EXPECT_TRUE((PointsEqual2D(a.Pos1, first) && PointsEqual2D(a.Pos2, last)) ||
                  (PointsEqual2D(a.Pos1, last) && PointsEqual2D(a.Pos2, first)))
          << what;
      // The arc covers the chords' side of the circle, not the rest of it.
      for (int i = 1; i < c.Chords; ++i) {
        EXPECT_TRUE(a.AngleOnArc(DirectionAngle2D(a.Center, {vertex(i).x, vertex(i).y}))) << what << " vertex " << i;
      }
    }
  }
}

// The outline of a panel with rounded corners and two holes, cut into chords and put
// through the joins in the view drawer's order, shuffled: four arcs, two circles and
// the four straight sides, each once.
TEST_F(HiddenLineFusionTest, ARoundedOutlineWithHolesComesOutWhole)
{
  TRandomSource rnd(1120);
  for (int run = 0; run < 20; ++run) {
    const double w = 1600, h = 900, r = 60 + run * 12;
    std::vector<THLLine*> pieces;
    // Rounded to floats, each end a little apart from its neighbour's.
    auto add = [&](TVector3d A, TVector3d B) {
      for (TVector3d* p : {&A, &B}) {
        p->x += (rnd.Value() - 0.5) * 2e-5;
        p->y += (rnd.Value() - 0.5) * 2e-5;
      }
      const bool flip = rnd.Value() < 0.5;
      pieces.push_back(Line(flip ? B : A, flip ? A : B, FOwner));
    };
    auto round = [](double V) { return static_cast<double>(static_cast<float>(V)); };
    auto chords = [&](const T2DPoint& C, double R, double A0, double Sweep, int N) {
      for (int i = 0; i < N; ++i) {
        const double a = A0 + Sweep * i / N, b = A0 + Sweep * (i + 1) / N;
        add({round(C.x + R * std::cos(a)), round(C.y + R * std::sin(a)), 0},
            {round(C.x + R * std::cos(b)), round(C.y + R * std::sin(b)), 0});
      }
    };
    const T2DPoint corners[] = {{w - r, r}, {w - r, h - r}, {r, h - r}, {r, r}};
    for (int i = 0; i < 4; ++i) {
      chords(corners[i], r, -Pi / 2 + i * Pi / 2, Pi / 2, 48);
    }
    // Each straight side in pieces cut by occluders.
    auto side = [&](const T2DPoint& A, const T2DPoint& B) {
      const int n = 2 + static_cast<int>(rnd.Value() * 4);
      for (int i = 0; i < n; ++i) {
        const double t0 = double(i) / n, t1 = double(i + 1) / n;
        add({A.x + (B.x - A.x) * t0, A.y + (B.y - A.y) * t0, 0}, {A.x + (B.x - A.x) * t1, A.y + (B.y - A.y) * t1, 0});
      }
    };
    side({r, 0}, {w - r, 0});
    side({w, r}, {w, h - r});
    side({w - r, h}, {r, h});
    side({0, h - r}, {0, r});
    chords({150, 200}, 4, 0.1, 2 * Pi, 24);
    chords({900, 450}, 160, 1.3, 2 * Pi, 128);
    std::mt19937 g(static_cast<unsigned>(run));
    std::shuffle(pieces.begin(), pieces.end(), g);
    THLLines l;
    for (THLLine* p : pieces) {
      l.Add(p);
    }
    l.FuseByPointKD();
    l.FuseByLinesKD();
    T2DElemList out;
    l.FuseLinesToArcsAndCircles({}, out);
    int arcs = 0, circles = 0;
    for (int i = 0; i < out.Count(); ++i) {
      const T2DElement* e = out.GetObjects(i);
      if (e->IsArc()) {
        ++arcs;
        EXPECT_NEAR(e->AsArc().ArcRadius(), r, 2e-4) << run;
        EXPECT_NEAR(e->AsArc().ArcAngle(), Pi / 2, 1e-5) << run;
      } else if (e->IsCircle()) {
        ++circles;
      }
    }
    EXPECT_EQ(arcs, 4) << run;
    EXPECT_EQ(circles, 2) << run;
    EXPECT_EQ(out.Count(), 6) << run;
    ASSERT_EQ(l.Count(), 4) << run;
    for (const THLLine* s : l.Items()) {
      EXPECT_NEAR(Length(*s), std::fabs(s->Pos1.x - s->Pos2.x) < 1 ? h - 2 * r : w - 2 * r, 1e-4) << run;
    }
  }
}
