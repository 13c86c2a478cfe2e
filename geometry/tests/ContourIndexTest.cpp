#include "geometry/ContourIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

double Uniform(std::mt19937_64& gen, double lo, double hi)
{
  return std::uniform_real_distribution<double>(lo, hi)(gen);
}

TElemBox RandomBox(std::mt19937_64& gen, double extent, double size)
{
  const T2DPoint c{Uniform(gen, -extent, extent), Uniform(gen, -extent, extent)};
  const T2DPoint h{Uniform(gen, 0, size), Uniform(gen, 0, size)};
  return {c - h, c + h};
}

// Boxes of mixed sizes: most small (one or two cells), some spanning several cells, and
// with Wide some wider than the grid files in cells and a few not finite.
std::vector<TElemBox> MixedBoxes(uint64_t seed, int n, bool wide)
{
  std::mt19937_64 gen(seed);
  std::vector<TElemBox> boxes;
  for (int i = 0; i < n; ++i) {
    const int kind = static_cast<int>(gen() % 20);
    if (wide && kind == 0) {
      const double inf = std::numeric_limits<double>::infinity();
      boxes.push_back({{-inf, Uniform(gen, -100, 0)}, {Uniform(gen, 0, 100), 1}});
    } else if (kind <= 2) {
      boxes.push_back(RandomBox(gen, 100, wide ? 40 : 6));
    } else if (kind <= 5) {
      boxes.push_back(RandomBox(gen, 100, 6));
    } else {
      boxes.push_back(RandomBox(gen, 100, 1));
    }
  }
  return boxes;
}

bool BoxHolds(const TElemBox& b, const T2DPoint& p)
{
  return b.min.x <= p.x && p.x <= b.max.x && b.min.y <= p.y && p.y <= b.max.y;
}

// N points round C at the radius Radius(I) gives the I-th, counter-clockwise.
template <class Radius>
std::vector<T2DPoint> RingPoints(int n, T2DPoint c, Radius radius)
{
  std::vector<T2DPoint> pts;
  for (int i = 0; i < n; ++i) {
    pts.push_back(PolarPoint2D(c, radius(i), 2 * 3.141592653589793 * i / n));
  }
  return pts;
}

// The closed polyline through the points.
void AddClosedPolyline(T2DElemList& list, const std::vector<T2DPoint>& pts)
{
  for (size_t i = 0; i < pts.size(); ++i) {
    list.AddLine(pts[i], pts[(i + 1) % pts.size()]);
  }
}

void ExpectAnswers(const std::vector<TElemBox>& boxes, const TElemBox& query, const std::vector<int>& found,
                   const std::string& what)
{
  EXPECT_TRUE(std::is_sorted(found.begin(), found.end())) << what;
  EXPECT_TRUE(std::adjacent_find(found.begin(), found.end()) == found.end()) << what << ": a box twice";
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (ElemBoxesMeet(query, boxes[i])) {
      EXPECT_TRUE(std::binary_search(found.begin(), found.end(), static_cast<int>(i)))
          << what << ": box " << i << " meets the query but was not offered";
    }
  }
}

// Every box meeting a query is offered once, in ascending order, whatever the number of
// cells the query spans, for filed boxes and for others, inside the extent and beyond;
// grids of few boxes (no map of occupied blocks) and of more.
TEST(ElemBoxGrid, QueriesOfferEveryMeetingBoxOnceInOrder)
{
  for (const bool wide : {false, true}) {
    for (const uint64_t seed : {1u, 2u, 3u}) {
      const std::vector<TElemBox> boxes = MixedBoxes(seed, seed == 2 ? 150 : 600, wide);
      const TElemBoxGrid grid(boxes);
      std::mt19937_64 gen(seed + 100);
      std::vector<int> found;
      for (int q = 0; q < 300; ++q) {
        const double size = q % 3 == 0 ? 0.5 : (q % 3 == 1 ? 3 : 30);
        const TElemBox query = RandomBox(gen, q % 10 == 0 ? 150 : 100, size);
        ASSERT_TRUE(grid.Query(query, found));
        ExpectAnswers(boxes, query, found, "query " + std::to_string(q));
      }
      for (size_t i = 0; i < boxes.size(); i += 7) {
        if (!std::isfinite(boxes[i].min.x)) {
          continue;
        }
        ASSERT_TRUE(grid.QueryFiled(i, boxes[i], found));
        ExpectAnswers(boxes, boxes[i], found, "filed box " + std::to_string(i));
      }
    }
  }
}

// A query box lying along a cell border (two cells, either way round) and on the
// extent's edges.
TEST(ElemBoxGrid, QueriesAlongCellBordersAndExtentEdges)
{
  std::vector<TElemBox> boxes;
  for (int i = 0; i < 50; ++i) {
    for (int j = 0; j < 50; ++j) {
      boxes.push_back({{i * 1.0, j * 1.0}, {i + 0.9, j + 0.9}});
    }
  }
  const TElemBoxGrid grid(boxes);
  std::vector<int> found;
  const TElemBox queries[] = {
      {{0, 0}, {0, 0}},          {{49.9, 49.9}, {49.9, 49.9}}, {{3.5, 7.2}, {4.5, 7.3}},
      {{3.2, 7.5}, {3.3, 8.5}},  {{-1, -1}, {0.5, 0.5}},        {{49, 49}, {60, 60}},
      {{10.95, 0}, {11.0, 50}}, {{0, 20.95}, {50, 21.05}},
  };
  for (const TElemBox& q : queries) {
    ASSERT_TRUE(grid.Query(q, found));
    ExpectAnswers(boxes, q, found, "query at " + std::to_string(q.min.x) + "," + std::to_string(q.min.y));
  }
}

// Huge contours: queries spanning billions of cells each way, and boxes whose extent is
// wider than a double holds, are answered whole (no cell count or number overflows).
TEST(ElemBoxGrid, HugeExtentsAndQueriesAreAnsweredWhole)
{
  std::mt19937_64 gen(113);
  std::uniform_real_distribution<double> at(-100, 100);
  std::vector<TElemBox> small;
  for (int i = 0; i < 200; ++i) {
    const T2DPoint p{at(gen), at(gen)};
    small.push_back({p, {p.x + 0.5, p.y + 0.5}});
  }
  std::vector<TElemBox> vast = small;
  vast.push_back({{-1.5e308, -1.5e308}, {-1e308, -1e308}});
  vast.push_back({{1e308, 1e308}, {1.5e308, 1.5e308}});
  vast.push_back({{-1e307, 5}, {1e307, 6}});
  const TElemBox queries[] = {
      {{-1e300, -1e300}, {1e300, 1e300}},
      {{-1e12, -3}, {1e12, 3}},
      {{-1.7e308, -1.7e308}, {1.7e308, 1.7e308}},
      {{1.2e308, 1.2e308}, {1.3e308, 1.3e308}},
      {{10, 10}, {11, 11}},
  };
  for (const std::vector<TElemBox>* boxes : {&small, &vast}) {
    const TElemBoxGrid grid(*boxes);
    std::vector<int> found;
    for (const TElemBox& q : queries) {
      ASSERT_TRUE(grid.Query(q, found));
      ExpectAnswers(*boxes, q, found, "query from " + std::to_string(q.min.x));
    }
    for (size_t i = 0; i < boxes->size(); i += 13) {
      ASSERT_TRUE(grid.QueryPoint((*boxes)[i].max, found));
      EXPECT_NE(std::find(found.begin(), found.end(), int(i)), found.end()) << "point of box " << i;
    }
  }
}

// Boxes along two rings, as the elements of two outlines lie, leave most of the extent
// empty: queries there, beside the rings and across them, and beyond the extent still
// get every box they meet.
TEST(ElemBoxGrid, QueriesBesideSparseOutlines)
{
  // Either size of cell: rings of fewer and of more boxes than the grid files narrowly.
  for (const int n : {3000, 7000}) {
    std::vector<TElemBox> boxes;
    for (int ring = 0; ring < 2; ++ring) {
      const T2DPoint c{ring * 60.0, ring * 10.0};
      for (int i = 0; i < n; ++i) {
        const T2DPoint a = PolarPoint2D(c, 100, 2 * 3.141592653589793 * i / n);
        const T2DPoint b = PolarPoint2D(c, 100, 2 * 3.141592653589793 * (i + 1) / n);
        boxes.push_back({{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}});
      }
    }
    const TElemBoxGrid grid(boxes);
    std::mt19937_64 gen(11);
    std::vector<int> found;
    for (int q = 0; q < 3000; ++q) {
      TElemBox query;
      if (q % 3 == 0) {
        // Near a ring, within a box's size of it.
        const T2DPoint on = PolarPoint2D({(q % 2) * 60.0, (q % 2) * 10.0}, 100 + Uniform(gen, -0.3, 0.3),
                                         Uniform(gen, 0, 2 * 3.141592653589793));
        const T2DPoint h{Uniform(gen, 0, 0.2), Uniform(gen, 0, 0.2)};
        query = {on - h, on + h};
      } else {
        query = RandomBox(gen, 200, q % 3 == 1 ? 0.2 : 20);
      }
      ASSERT_TRUE(grid.Query(query, found));
      ExpectAnswers(boxes, query, found, "query " + std::to_string(q));
      ASSERT_TRUE(grid.QueryPoint(query.min, found));
      std::sort(found.begin(), found.end());
      ExpectAnswers(boxes, {query.min, query.min}, found, "point of query " + std::to_string(q));
    }
  }
}

// A grid filing only the boxes meeting a region: queries within it still get every box
// they meet, and a box missing the region is never offered (one not finite always is).
TEST(ElemBoxGrid, FilesOnlyTheBoxesMeetingTheRegion)
{
  for (const bool wide : {false, true}) {
    const std::vector<TElemBox> boxes = MixedBoxes(7, 2000, wide);
    const TElemBox within{{20, -30}, {70, 10}};
    const TElemBoxGrid grid(boxes, &within);
    std::mt19937_64 gen(8);
    std::vector<int> found;
    for (int q = 0; q < 400; ++q) {
      const T2DPoint c{Uniform(gen, 20, 70), Uniform(gen, -30, 10)};
      const double size = q % 2 == 0 ? 0.5 : 4;
      const TElemBox query{{std::max(20.0, c.x - size), std::max(-30.0, c.y - size)},
                           {std::min(70.0, c.x + size), std::min(10.0, c.y + size)}};
      ASSERT_TRUE(grid.Query(query, found));
      ExpectAnswers(boxes, query, found, "query " + std::to_string(q));
      for (const int i : found) {
        const TElemBox& b = boxes[static_cast<size_t>(i)];
        const bool finite = std::isfinite(b.min.x) && std::isfinite(b.max.x);
        EXPECT_TRUE(!finite || ElemBoxesMeet(b, within)) << "box " << i << " lies off the region";
      }
    }
    // A query beyond the region meets no filed box there.
    ASSERT_TRUE(grid.Query({{-90, 50}, {-80, 60}}, found));
    for (const int i : found) {
      EXPECT_FALSE(std::isfinite(boxes[static_cast<size_t>(i)].min.x)) << "box " << i;
    }
  }
}

// An arc's box is its Gabarits' box within rounding and holds every point of the arc: arcs of either direction, of short and long sweeps, half turns and
// ends lying on the extreme points of their circles.
TEST(ElemBoxOf, ArcBoxIsItsGabaritsBox)
{
  std::mt19937_64 gen(5);
  const double pi = 3.141592653589793;
  for (int k = 0; k < 4000; ++k) {
    const T2DPoint c{Uniform(gen, -50, 50), Uniform(gen, -50, 50)};
    const double r = Uniform(gen, 0.01, 40);
    // Every fourth arc starts or ends on a multiple of a quarter turn.
    double a1 = k % 4 == 0 ? pi / 2 * static_cast<double>(gen() % 4) : Uniform(gen, -pi, pi);
    const int kind = static_cast<int>(gen() % 5);
    const double sweep = kind == 0 ? pi : (kind == 1 ? Uniform(gen, 1e-4, 0.1) : Uniform(gen, 0.1, 2 * pi - 0.1));
    double a2 = a1 + sweep;
    if (k % 4 == 1) {
      a2 = pi / 2 * std::round(a2 / (pi / 2));
      if (std::fabs(a2 - a1) < 1e-3) {
        a2 += pi / 2;
      }
    }
    T2DArc arc;
    arc.Center = c;
    arc.Pos1 = PolarPoint2D(c, r, a1);
    arc.Pos2 = PolarPoint2D(c, r, a2);
    arc.ArcDir = gen() % 2 == 0;
    T2DPoint gmin, gmax;
    arc.Gabarits(gmin, gmax);
    const TElemBox box = ElemBoxOf(arc, 0);
    const double tol = 1e-9 * (1 + r + std::fabs(c.x) + std::fabs(c.y));
    const std::string what = "arc " + std::to_string(k);
    EXPECT_NEAR(box.min.x, gmin.x, tol) << what;
    EXPECT_NEAR(box.min.y, gmin.y, tol) << what;
    EXPECT_NEAR(box.max.x, gmax.x, tol) << what;
    EXPECT_NEAR(box.max.y, gmax.y, tol) << what;
    // The points by angle, near a half turn as rough as its sweep.
    const double ptol = 1e-6 * (1 + r);
    for (int i = 0; i <= 64; ++i) {
      T2DPoint p;
      ASSERT_TRUE(arc.PointOn(i / 64.0, p));
      EXPECT_TRUE(box.min.x - ptol <= p.x && p.x <= box.max.x + ptol && box.min.y - ptol <= p.y &&
                  p.y <= box.max.y + ptol)
          << what << " point " << i;
    }
  }
}

// The inside of a contour by the index equals the count of crossings of a plain ray
// over every element, for points away from the outline.
TEST(ContourPointIndex, AgreesWithACountOverEveryElement)
{
  std::mt19937_64 gen(7);
  T2DElemList contour;
  const int n = 400;
  const std::vector<T2DPoint> pts =
      RingPoints(n, {0, 0}, [&](int i) { return 50 + 30 * (i % 2) + Uniform(gen, -5, 5); });
  AddClosedPolyline(contour, pts);
  const TContourPointIndex index(contour);
  int inside = 0;
  for (int q = 0; q < 2000; ++q) {
    const T2DPoint p{Uniform(gen, -90, 90), Uniform(gen, -90, 90)};
    bool odd = false;
    double nearest = 1e9;
    for (int i = 0; i < n; ++i) {
      const T2DPoint a = pts[static_cast<size_t>(i)];
      const T2DPoint b = pts[static_cast<size_t>((i + 1) % n)];
      nearest = std::min(nearest, contour[i]->DistanceToPoint(p));
      if ((a.y > p.y) != (b.y > p.y) && a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y) > p.x) {
        odd = !odd;
      }
    }
    if (nearest < 1e-6) {
      continue;
    }
    EXPECT_EQ(index.IsInside(p), odd) << p.x << "," << p.y;
    inside += odd ? 1 : 0;
  }
  EXPECT_GT(inside, 200);  // the points test both answers
  EXPECT_LT(inside, 1800);
}

}  // namespace

namespace {

// An index holding only what points within a region need answers as the whole index
// does, there and off it (where it takes every element), and so do both with the
// elements' boxes: lines, arcs of either direction and a circle, points anywhere, at
// the heights of the ends and within rounding of them.
TEST(ContourPointIndex, IndexOfARegionAnswersAsTheWholeIndex)
{
  std::mt19937_64 gen(5);
  T2DElemList contour;
  const int n = 120;
  const std::vector<T2DPoint> pts = RingPoints(n, {0, 0}, [&](int) { return 60 + Uniform(gen, -8, 8); });
  for (int i = 0; i < n; ++i) {
    const T2DPoint a = pts[static_cast<size_t>(i)], b = pts[static_cast<size_t>((i + 1) % n)];
    if (i % 3 == 0) {
      const T2DPoint m{(a.x + b.x) / 2, (a.y + b.y) / 2};
      const T2DPoint across{a.y - b.y, b.x - a.x};  // the centre lies on the bisector
      contour.AddArc(a, b, m + across * (i % 2 == 0 ? 0.6 : -0.6), i % 2 == 0);
    } else {
      contour.AddLine(a, b);
    }
  }
  contour.AddCircle({20, -10}, 7);
  const TContourPointIndex whole(contour);
  const TElemBox region{{-10, -35}, {65, 25}};  // across the outline on the right
  const TContourPointIndex part(contour, &region);
  // Passes told by the elements' own boxes which to look at, before the bands and off
  // the region.
  std::vector<TElemBox> boxes;
  for (int i = 0; i < contour.Count(); ++i) {
    boxes.push_back(ElemBoxOf(*contour[i], 1e-6));
  }
  const TContourPointIndex boxedWhole(contour, nullptr, &boxes), boxedPart(contour, &region, &boxes);
  int off = 0;
  for (int q = 0; q < 4000; ++q) {
    T2DPoint p{Uniform(gen, -80, 80), Uniform(gen, -80, 80)};
    if (q % 4 == 0) {
      p.y = pts[static_cast<size_t>(q / 4 % n)].y;  // a ray through an end
    } else if (q % 4 == 1) {
      // Within the tolerance of an end's height, above or below.
      p.y = pts[static_cast<size_t>(q / 4 % n)].y + (q % 8 == 1 ? 1 : -1) * 5e-9 * (1 + std::fabs(p.x));
    }
    bool clearWhole = true, clearPart = true, clearBoxed = true, clearBoxedPart = true;
    const bool inWhole = whole.IsInside(p, &clearWhole);
    EXPECT_EQ(part.IsInside(p, &clearPart), inWhole) << p.x << "," << p.y;
    EXPECT_EQ(clearPart, clearWhole) << p.x << "," << p.y;
    EXPECT_EQ(boxedWhole.IsInside(p, &clearBoxed), inWhole) << p.x << "," << p.y;
    EXPECT_EQ(clearBoxed, clearWhole) << p.x << "," << p.y;
    EXPECT_EQ(boxedPart.IsInside(p, &clearBoxedPart), inWhole) << p.x << "," << p.y;
    EXPECT_EQ(clearBoxedPart, clearWhole) << p.x << "," << p.y;
    off += BoxHolds(region, p) ? 0 : 1;
  }
  EXPECT_GT(off, 1000);  // both ways of answering are tried
  EXPECT_LT(off, 3900);
}

// A square whose last side ends a hair below where the first begins: a ray at a height
// inside that gap crosses no side on the right, and the index says the answer is not
// clear there; a ray away from the corner is clear and right.
TEST(ContourPointIndex, RayThroughAGapBetweenElementsIsNotClear)
{
  T2DElemList square;
  square.AddLine({10, 0}, {10, 10});
  square.AddLine({10, 10}, {0, 10});
  square.AddLine({0, 10}, {0, 0});
  square.AddLine({0, 0}, {10, -1e-14});
  const TContourPointIndex index(square);
  struct TCase {
    T2DPoint p;
    bool clear;
    bool inside;  // checked only where clear
  };
  const TCase cases[] = {
      {{5, -5e-15}, false, false},
      {{5, 5}, true, true},
      {{5, 10.5}, true, false},
      {{5, 1e-3}, true, true},
  };
  for (const TCase& c : cases) {
    bool clear = true;
    const bool inside = index.IsInside(c.p, &clear);
    EXPECT_EQ(clear, c.clear) << c.p.x << "," << c.p.y;
    if (c.clear) {
      EXPECT_EQ(inside, c.inside) << c.p.x << "," << c.p.y;
      EXPECT_EQ(index.IsInside(c.p), inside);
    }
  }
}

}  // namespace

namespace {

// A fine star: its teeth are lines far taller than the index's bands, side by side, so
// that most of them pass a band from below to above. Points on and a hair off the lines
// at random heights, and at the heights of their ends, get the answer (and the clear
// flag) a pass over every element gives: an index of a region away from everything
// answers every point so.
TEST(ContourPointIndex, TallLinesSideBySideAnswerAsAPassOverEveryElement)
{
  std::mt19937_64 gen(11);
  T2DElemList star;
  const int n = 3000;
  AddClosedPolyline(star,
                    RingPoints(n, {3, -2}, [&](int i) { return (i % 2 == 0 ? 100 : 90) + Uniform(gen, -0.3, 0.3); }));
  const TContourPointIndex index(star);
  const TElemBox away{{1e6, 1e6}, {1e6 + 1, 1e6 + 1}};
  const TContourPointIndex everyElement(star, &away);
  int inside = 0, unclear = 0;
  for (int q = 0; q < 20000; ++q) {
    const T2DLine& line = star[static_cast<int>(gen() % static_cast<uint64_t>(n))]->AsLine();
    T2DPoint p;
    switch (q % 4) {
      case 0:  // anywhere about the ring
        p = {Uniform(gen, -105, 110), Uniform(gen, -110, 105)};
        break;
      case 1:
      case 2: {  // on a line as the ray works it out, or the next value either side
        const double t = Uniform(gen, 0, 1);
        p.y = line.Pos1.y + t * (line.Pos2.y - line.Pos1.y);
        p.x = line.Pos1.x + (p.y - line.Pos1.y) * (line.Pos2.x - line.Pos1.x) / (line.Pos2.y - line.Pos1.y);
        if (q % 4 == 2) {
          p.x = std::nextafter(p.x, gen() % 2 == 0 ? 1e9 : -1e9);
        }
        break;
      }
      default:  // at the height of an end, a little to its left
        p = {line.Pos1.x - Uniform(gen, 0, 5), line.Pos1.y};
        break;
    }
    bool clear = true, clearEvery = true;
    const bool in = index.IsInside(p, &clear);
    ASSERT_EQ(in, everyElement.IsInside(p, &clearEvery)) << q << ": " << p.x << "," << p.y;
    ASSERT_EQ(clear, clearEvery) << q << ": " << p.x << "," << p.y;
    inside += in ? 1 : 0;
    unclear += clear ? 0 : 1;
  }
  EXPECT_GT(inside, 4000);  // both answers, and rays past ends, are tried
  EXPECT_LT(inside, 16000);
  EXPECT_GT(unclear, 2000);
}

}  // namespace

namespace {

// The tip of a notch from the top lies on the edge between two bands, the parts from
// it filed only above: a ray passing a hair below the tip is not clear, through the
// bands as through a pass over every element.
TEST(ContourPointIndex, EndJustAboveABandEdgeIsNotClear)
{
  T2DElemList contour;
  // 32 parts over heights 0 to 32: bands one high, their edges at whole heights.
  T2DPoint from{-10, 32};
  contour.AddLine(T2DPoint{0, 5}, from);
  for (int i = 1; i <= 29; ++i) {
    const T2DPoint to{i % 2 == 0 ? -50.0 : -51.0, 32 - 32.0 * i / 29};
    contour.AddLine(from, to);
    from = to;
  }
  contour.AddLine(from, {50, 0});
  contour.AddLine({50, 0}, {50, 32});
  contour.AddLine({50, 32}, {10, 32});
  contour.AddLine({10, 32}, {0, 5});
  const TContourPointIndex index(contour);
  index.MakeBands();
  const TElemBox away{{1e6, 1e6}, {1e6 + 1, 1e6 + 1}};
  const TContourPointIndex everyElement(contour, &away);
  struct TCase {
    T2DPoint p;
    bool clear;
  };
  const TCase cases[] = {
      {{-20, 5 - 1e-9}, false}, {{-20, 5}, false}, {{-20, 5 + 1e-9}, false}, {{-20, 4.5}, true}, {{20, 5 - 1e-9}, true}};
  for (const TCase& c : cases) {
    bool clear = true, clearEvery = true;
    const bool inside = index.IsInside(c.p, &clear);
    EXPECT_EQ(clear, c.clear) << c.p.x << "," << c.p.y;
    EXPECT_EQ(inside, everyElement.IsInside(c.p, &clearEvery)) << c.p.x << "," << c.p.y;
    EXPECT_EQ(clear, clearEvery) << c.p.x << "," << c.p.y;
    EXPECT_TRUE(inside) << c.p.x << "," << c.p.y;
  }
}

// A tall arc beside many tall lines: the lines passing a band from edge to edge are
// answered by a search on their x there, the arc by its own curve, so that points
// between the arc and its chord answer as a pass over every element does.
TEST(ContourPointIndex, TallArcAmongTallLinesIsNotTakenForItsChord)
{
  std::mt19937_64 gen(13);
  T2DElemList contour;
  for (const bool dir : {true, false}) {
    contour.Clear();
    contour.AddArc({0, -100}, {0, 100}, {0, 0}, dir);
    T2DPoint from{0, 100};
    for (int i = 1; i <= 300; ++i) {
      const T2DPoint to{-static_cast<double>(i), i % 2 == 1 ? -99.0 : 99.0};
      contour.AddLine(from.x, from.y, to.x, to.y);
      from = to;
    }
    contour.AddLine(from.x, from.y, -301, -100);
    contour.AddLine(-301, -100, 0, -100);
    const TContourPointIndex index(contour);
    const TElemBox away{{1e6, 1e6}, {1e6 + 1, 1e6 + 1}};
    const TContourPointIndex everyElement(contour, &away);
    int inside = 0;
    for (int q = 0; q < 4000; ++q) {
      // Between the chord and either half of the circle, or anywhere about.
      const T2DPoint p = q % 2 == 0 ? T2DPoint{Uniform(gen, -95, 95), Uniform(gen, -60, 60)}
                                    : T2DPoint{Uniform(gen, -310, 110), Uniform(gen, -105, 105)};
      const bool in = index.IsInside(p);
      ASSERT_EQ(in, everyElement.IsInside(p)) << dir << " " << q << ": " << p.x << "," << p.y;
      inside += in ? 1 : 0;
    }
    EXPECT_GT(inside, 400) << dir;
    EXPECT_LT(inside, 3600) << dir;
  }
}

}  // namespace
