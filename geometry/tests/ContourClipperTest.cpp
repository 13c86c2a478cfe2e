// The Boolean operations and offsets of large contours checked against an independent
// polygon library on seeded inputs: the area of the result and whether its pieces
// close into the same number of contours. Arcs are replaced by chords within
// ContourCases::ChordError for the library; the tolerance allows for that and for the
// library's integer grid.
#include "geometry/tests/ContourCases.h"

#include "geometry/ContourBoolean.h"
#include "geometry/ContourOffset.h"
#include "geometry/ContourOrder.h"

#include "geometry/tests/Geometry2DTestSupport.h"
#include "geometry/tests/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace ContourCases;

// The signed area of one chained contour (counter-clockwise positive). Consecutive
// elements meet within Eps, not exactly: the area is that of the outline closed by the
// short steps between them, as the library's polygon through the elements is.
double SignedArea(const T2DElemList& contour)
{
  double area = 0;
  for (int i = 0; i < contour.Count(); ++i) {
    const T2DElement& e = *contour[i];
    if ((e.IsLine() || e.IsArc()) && contour.Count() > 1) {
      const T2DElement& next = *contour[(i + 1) % contour.Count()];
      T2DPoint end, start;
      e.PointOn(1, end);
      next.PointOn(0, start);
      area += (end.x * start.y - start.x * end.y) / 2;
    }
    if (e.IsLine()) {
      const T2DLine& l = e.AsLine();
      area += (l.Pos1.x * l.Pos2.y - l.Pos2.x * l.Pos1.y) / 2;
    } else if (e.IsArc()) {
      const T2DArc& a = e.AsArc();
      const double r = a.ArcRadius();
      const double sweep = a.ArcAngle();
      area += (a.Pos1.x * a.Pos2.y - a.Pos2.x * a.Pos1.y) / 2;
      area += (a.ArcDir ? 1 : -1) * r * r / 2 * (sweep - std::sin(sweep));
    } else if (e.IsCircle()) {
      const double r = e.AsCircle().CirRadius;
      area += (e.AsCircle().Dir ? -1 : 1) * Pi * r * r;
    }
  }
  return area;
}

double Perimeter(const T2DElemList& list) { return list.ObjLength(); }

// What the comparison needs of a set of kept pieces.
struct TChained {
  int contours = 0;
  int used = 0;  // pieces taken into closed contours
  double area = 0;
};

TChained ChainPieces(const T2DElemList& pieces)
{
  TContoursList contours;
  contours.AddAndOrder(pieces);
  TChained r;
  r.contours = contours.Count();
  for (int i = 0; i < contours.Count(); ++i) {
    r.used += contours.GetContour(i)->Count();
    r.area += SignedArea(*contours.GetContour(i));
  }
  return r;
}

const char* OpName(int op)
{
  switch (op) {
    case ContourDifference:
      return "Difference";
    case ContourUnion:
      return "Union";
    default:
      return "Intersection";
  }
}

struct TBooleanCase {
  EPairKind kind;
  int n;
  int op;
};

void PrintTo(const TBooleanCase& c, std::ostream* os) { *os << PairKindName(c.kind) << c.n << OpName(c.op); }

class ClipperBooleans : public ::testing::TestWithParam<TBooleanCase> {};

TEST_P(ClipperBooleans, AreaAndContoursAgree)
{
  const TBooleanCase& c = GetParam();
  T2DElemList a, b;
  BuildPair(c.kind, c.n, 1000 + static_cast<uint64_t>(c.n), a, b);
  T2DElemList kept;
  ASSERT_TRUE(ContourBooleanToList(a, b, c.op, kept));
  const TChained ours = ChainPieces(kept);
  EXPECT_EQ(ours.used, kept.Count()) << "every kept piece belongs to a closed contour";

  const ClipperLib::Paths theirs = ClipperBoolean(FlattenOperand(a), FlattenOperand(b), c.op);
  EXPECT_EQ(ours.contours, static_cast<int>(theirs.size()));
  const double areaA = std::fabs(SignedArea(a)), areaB = std::fabs(SignedArea(b));
  const double tolerance = 2e-6 * (areaA + areaB) + 2 * (Perimeter(a) + Perimeter(b)) * ChordError;
  EXPECT_NEAR(ours.area, PathsArea(theirs), tolerance);
}

// The slowest cases are slow in the library, not in ours: ArcGons at 20,000 elements
// take it about 1.5 to 6 s (many collinear chords), Stars at 20,000 about 0.5 to 1.2 s
// (ours about 1 s there); every other case runs within a few hundred milliseconds.
std::vector<TBooleanCase> BooleanTable()
{
  std::vector<TBooleanCase> table;
  for (const EPairKind kind :
       {EPairKind::NGons, EPairKind::RegularNGons, EPairKind::Stars, EPairKind::ArcGons, EPairKind::Touching, EPairKind::Nested}) {
    for (const int n : {100, 1000, 5000, 20000}) {
      for (const int op : {ContourDifference, ContourUnion, ContourIntersection}) {
        table.push_back({kind, n, op});
      }
    }
  }
  return table;
}

INSTANTIATE_TEST_SUITE_P(Seeded, ClipperBooleans, ::testing::ValuesIn(BooleanTable()), [](const auto& info) {
  return std::string(PairKindName(info.param.kind)) + std::to_string(info.param.n) + OpName(info.param.op);
});

struct TOffsetCase {
  EOffsetShape shape;
  int n;
  bool outward;
  bool sharp;
};

std::string OffsetCaseName(const TOffsetCase& c)
{
  return std::string(OffsetShapeName(c.shape)) + std::to_string(c.n) + (c.outward ? "Outward" : "Inward") +
         (c.sharp ? "Sharp" : "Rounded");
}

void PrintTo(const TOffsetCase& c, std::ostream* os) { *os << OffsetCaseName(c); }

constexpr double OffsetDist = 5;

// Our offset Ours of the counter-clockwise Src is one closed chain, every element
// starting where the one before ends, of the area of the library's one polygon.
void ExpectOneClosedOffset(const T2DElemList& src, const T2DElemList& ours, bool outward, bool sharp, double dist)
{
  EXPECT_TRUE(ours.IsClosedContour());
  int gaps = 0;
  for (int i = 0; i < ours.Count(); ++i) {
    T2DPoint end, start;
    ours[i]->PointOn(1, end);
    ours[(i + 1) % ours.Count()]->PointOn(0, start);
    gaps += PointsEqual2D(end, start) ? 0 : 1;
  }
  EXPECT_EQ(gaps, 0);
  const ClipperLib::Paths theirs = ClipperOffset(FlattenOperand(src), outward, sharp, dist);
  EXPECT_EQ(theirs.size(), 1u);
  const double theirArea = PathsArea(theirs);
  const double tolerance = 2e-6 * theirArea + 4 * (Perimeter(src) + Perimeter(ours)) * ChordError;
  EXPECT_NEAR(std::fabs(SignedArea(ours)), theirArea, tolerance);
}

class ClipperOffsets : public ::testing::TestWithParam<TOffsetCase> {};

TEST_P(ClipperOffsets, OneClosedContourOfTheSameArea)
{
  const TOffsetCase& c = GetParam();
  T2DElemList src;
  BuildOffsetSource(c.shape, c.n, 2000 + static_cast<uint64_t>(c.n), src);
  T2DElemList ours;
  ProjectOffset(src, c.outward, c.sharp, OffsetDist, ours);
  ASSERT_GT(ours.Count(), 0);
  ExpectOneClosedOffset(src, ours, c.outward, c.sharp, OffsetDist);
  if (c.shape == EOffsetShape::NGon) {
    // A regular polygon: every side stays; rounded outward corners add one arc each.
    int lines = 0, arcs = 0;
    for (int i = 0; i < ours.Count(); ++i) {
      lines += ours[i]->IsLine() ? 1 : 0;
      arcs += ours[i]->IsArc() ? 1 : 0;
    }
    // Sharp outward corners turning less than the crossing tolerance of two lines
    // (their offsets count as parallel) are closed by a connector line each.
    const bool connectors = c.outward && c.sharp && 2 * Pi / c.n < Eps;
    EXPECT_EQ(lines, connectors ? 2 * c.n : c.n);
    EXPECT_EQ(arcs, c.outward && !c.sharp ? c.n : 0);
  }
}

std::vector<TOffsetCase> OffsetTable()
{
  std::vector<TOffsetCase> table;
  for (const EOffsetShape shape : {EOffsetShape::NGon, EOffsetShape::Wavy, EOffsetShape::RoundedGon}) {
    for (const int n : {100, 1000, 5000, 20000}) {
      for (const bool outward : {false, true}) {
        for (const bool sharp : {true, false}) {
          table.push_back({shape, n, outward, sharp});
        }
      }
    }
  }
  return table;
}

INSTANTIATE_TEST_SUITE_P(Seeded, ClipperOffsets, ::testing::ValuesIn(OffsetTable()),
                         [](const auto& info) { return OffsetCaseName(info.param); });

// Noisy outlines offset by several edge lengths: most offset pieces then cross many of
// their neighbours' and vanish in the band, whole offset lines among them. Jitter and
// offset are in edge lengths; the seeds come from a fixed list, one per case in turn,
// so that the table covers several outlines and every run is the same.
struct TJitteredCase {
  int n;
  double jitter;
  double edges;  // the offset
  bool outward;
  bool sharp;
  uint64_t seed;
};

std::string JitteredCaseName(const TJitteredCase& c)
{
  std::string jitter = std::to_string(c.jitter * 1e4);
  jitter = jitter.substr(0, jitter.find('.'));
  return "NGon" + std::to_string(c.n) + "Jitter" + jitter + "e4By" + std::to_string(static_cast<int>(c.edges)) +
         (c.outward ? "Outward" : "Inward") + (c.sharp ? "Sharp" : "Rounded") + "Seed" + std::to_string(c.seed);
}

void PrintTo(const TJitteredCase& c, std::ostream* os) { *os << JitteredCaseName(c); }

// The offset of case C is one closed contour of the library's area, of Least to Most
// elements, and the outline started a third of the way round gives the same offset, its
// area within SameArea of the first one's (and, with SameCount, as many elements).
void ExpectJitteredOffset(const TJitteredCase& c, int least, int most, double sameArea, bool sameCount)
{
  T2DElemList src;
  BuildJitteredSource(c.n, c.jitter, c.seed, src);
  const double dist = c.edges * JitteredEdge(c.n);
  T2DElemList ours;
  ProjectOffset(src, c.outward, c.sharp, dist, ours);
  ASSERT_GT(ours.Count(), 0);
  ExpectOneClosedOffset(src, ours, c.outward, c.sharp, dist);
  EXPECT_LE(ours.Count(), most);
  EXPECT_GE(ours.Count(), least);
  T2DElemList turned;
  for (int i = 0; i < c.n; ++i) {
    turned.AddCopy(*src[(i + c.n / 3) % c.n]);
  }
  T2DElemList again;
  ProjectOffset(turned, c.outward, c.sharp, dist, again);
  ASSERT_GT(again.Count(), 0);
  EXPECT_TRUE(again.IsClosedContour());
  if (sameCount) {
    EXPECT_EQ(again.Count(), ours.Count());
  }
  EXPECT_NEAR(std::fabs(SignedArea(again)), std::fabs(SignedArea(ours)), sameArea * std::fabs(SignedArea(ours)));
}

class ClipperJitteredOffsets : public ::testing::TestWithParam<TJitteredCase> {};

TEST_P(ClipperJitteredOffsets, OneClosedContourOfTheSameArea)
{
  const TJitteredCase& c = GetParam();
  ExpectJitteredOffset(c, 1, 3 * c.n, 1e-6, false);
}

std::vector<TJitteredCase> JitteredTable()
{
  const uint64_t seeds[] = {4101, 4127, 4133, 4139, 4153, 4157, 4159};
  std::vector<TJitteredCase> table;
  size_t next = 0;
  auto add = [&](int n, double jitter, double edges, bool outward, bool sharp) {
    if (!outward && edges * JitteredEdge(n) > 50) {
      return;  // most of the way to the centre
    }
    table.push_back({n, jitter, edges, outward, sharp, seeds[next++ % std::size(seeds)]});
  };
  const int sizes[] = {100, 1000, 5000, 20000};
  const double jitters[] = {0.02, 0.05, 0.1};
  for (size_t s = 0; s < std::size(sizes); ++s) {
    for (const double edges : {4.0, 8.0, 16.0}) {
      for (const bool outward : {false, true}) {
        for (const bool sharp : {true, false}) {
          add(sizes[s], jitters[(s + table.size()) % std::size(jitters)], edges, outward, sharp);
        }
      }
    }
  }
  // At the largest size a jitter below the point tolerance, and the offset of 2 drawing
  // units (64 edge lengths there).
  for (const bool outward : {false, true}) {
    for (const bool sharp : {true, false}) {
      add(20000, 5e-4 / JitteredEdge(20000), 16, outward, sharp);
      add(20000, 0.05, 2 / JitteredEdge(20000), outward, sharp);
      add(5000, 0.05, 2 / JitteredEdge(5000), outward, sharp);
    }
  }
  return table;
}

INSTANTIATE_TEST_SUITE_P(Seeded, ClipperJitteredOffsets, ::testing::ValuesIn(JitteredTable()),
                         [](const auto& info) { return JitteredCaseName(info.param); });

// Noisy outlines offset by a few edge lengths or less, the jitter (in edge lengths) a
// fraction of the turn at each vertex or, in the last column, twice that: most offset
// pieces then cross only their neighbours along the chain, each crossing cutting off a
// small loop at one corner, while here and there a short edge's offset still vanishes
// between its neighbours, and where the noise turns corners the other way the rounded
// joins come between. Seeds from a fixed list as above.
std::string NearCaseName(const TJitteredCase& c)
{
  return "NGon" + std::to_string(c.n) + "Jitter" + std::to_string(static_cast<int>(std::lround(c.jitter * 1e6))) +
         "e6By" + std::to_string(static_cast<int>(std::lround(c.edges * 100))) + "e2" +
         (c.outward ? "Outward" : "Inward") + (c.sharp ? "Sharp" : "Rounded") + "Seed" + std::to_string(c.seed);
}

class ClipperNearOffsets : public ::testing::TestWithParam<TJitteredCase> {};

TEST_P(ClipperNearOffsets, OneClosedContourOfTheSameArea)
{
  // Every corner keeps its side but where a short edge vanishes, and a rounded outward
  // corner adds one arc at most; from either start the same elements.
  const TJitteredCase& c = GetParam();
  ExpectJitteredOffset(c, c.n / 2, 2 * c.n, 1e-9, true);
}

std::vector<TJitteredCase> NearTable()
{
  const uint64_t seeds[] = {5101, 5107, 5113, 5119, 5147, 5153, 5167, 5171, 5179};
  std::vector<TJitteredCase> table;
  size_t next = 0;
  for (const int n : {100, 1000, 5000}) {
    for (const double turns : {0.2, 0.5, 2.0}) {
      const double jitter = turns * Pi / n;
      for (const double edges : {0.25, 1.0, 4.0}) {
        for (const bool outward : {false, true}) {
          for (const bool sharp : {true, false}) {
            table.push_back({n, jitter, edges, outward, sharp, seeds[next++ % std::size(seeds)]});
          }
        }
      }
    }
  }
  return table;
}

INSTANTIATE_TEST_SUITE_P(Seeded, ClipperNearOffsets, ::testing::ValuesIn(NearTable()),
                         [](const auto& info) { return NearCaseName(info.param); });

}  // namespace

namespace {

// The chained rounded offset takes the pieces that can lie on it. Chaining every split
// piece instead (the test mode's pieces, the chosen start first) gives the same contour,
// except where two offsets meet at a crossing within Eps of their ends, which cuts
// neither: that chain then turns onto a cap inside the band. The route taken keeps to
// the offset everywhere.
struct TRouteCase {
  EOffsetShape shape;
  bool outward;
  bool open;  // the source without its last quarter
};

std::string RouteCaseName(const TRouteCase& c)
{
  return std::string(OffsetShapeName(c.shape)) + (c.outward ? "Outward" : "Inward") + (c.open ? "Open" : "Closed");
}

void PrintTo(const TRouteCase& c, std::ostream* os) { *os << RouteCaseName(c); }

// The largest difference between Dist and the distance from the source of the points
// at a quarter, half and three quarters of each element.
double WorstDeviation(const T2DElemList& offset, const T2DElemList& src, double dist)
{
  double worst = 0;
  for (int i = 0; i < offset.Count(); ++i) {
    for (const double t : {0.25, 0.5, 0.75}) {
      T2DPoint p;
      offset[i]->PointOn(t, p);
      double d = HugeValue;
      for (int j = 0; j < src.Count(); ++j) {
        d = std::min(d, src[j]->DistanceToPoint(p));
      }
      worst = std::max(worst, std::fabs(d - dist));
    }
  }
  return worst;
}

bool SameContour(const T2DElemList& a, const T2DElemList& b)
{
  if (a.Count() != b.Count()) {
    return false;
  }
  for (int i = 0; i < a.Count(); ++i) {
    T2DPoint a0, a1, b0, b1;
    a[i]->PointOn(0, a0);
    a[i]->PointOn(1, a1);
    b[i]->PointOn(0, b0);
    b[i]->PointOn(1, b1);
    if (a[i]->ElType() != b[i]->ElType() || !PointNear(a0, b0, 1e-9) || !PointNear(a1, b1, 1e-9)) {
      return false;
    }
  }
  return true;
}

class RoundedOffsetRoute : public ::testing::TestWithParam<TRouteCase> {};

TEST_P(RoundedOffsetRoute, ChainsAsEverySplitPieceWould)
{
  const TRouteCase& c = GetParam();
  T2DElemList ccw;
  BuildOffsetSource(c.shape, 240, 3000, ccw);
  T2DElemList src;
  src.AddList(ccw, true);
  if (c.outward) {
    src.InvertDirection();
  }
  if (c.open) {
    while (src.Count() > 180) {
      src.Delete(src.Count() - 1);
    }
  }
  T2DPoint m, nrm;
  src[0]->PointOn(0.5, m);
  src[0]->NormalOn(0.5, nrm);
  const T2DPoint pos = m - nrm * OffsetDist;
  T2DElemList fast;
  OffsetContour(src, fast, pos, 0, false, OffsetDist);
  T2DElemList all, full;
  OffsetContour(src, all, pos, OffsetAllPiecesStartFirst, false, OffsetDist);
  ChainContour(all, full);
  EXPECT_LT(WorstDeviation(fast, src, OffsetDist), 1e-6);
  if (c.shape == EOffsetShape::Wavy) {
    // Near the inflections the offsets of two elements meet at a crossing within Eps of
    // their ends.
    EXPECT_FALSE(SameContour(fast, full));
    EXPECT_GT(WorstDeviation(full, src, OffsetDist), 1e-2);
  } else {
    EXPECT_TRUE(SameContour(fast, full));
  }
  EXPECT_GT(fast.Count(), 100);
}

std::vector<TRouteCase> RouteTable()
{
  std::vector<TRouteCase> table;
  for (const EOffsetShape shape : {EOffsetShape::NGon, EOffsetShape::Wavy, EOffsetShape::RoundedGon}) {
    for (const bool outward : {false, true}) {
      for (const bool open : {false, true}) {
        table.push_back({shape, outward, open});
      }
    }
  }
  return table;
}

INSTANTIATE_TEST_SUITE_P(Shapes, RoundedOffsetRoute, ::testing::ValuesIn(RouteTable()),
                         [](const auto& info) { return RouteCaseName(info.param); });

// The sharp offset chains its pieces exactly as chaining the split pieces with the
// start first does, whichever way the chain is found; at 20,000 elements the corners
// of an n-gon turn by less than the tolerance and get connectors.
struct TSharpChainCase {
  EOffsetShape shape;
  bool outward;
  bool open;
  int n;
};

class SharpOffsetChain : public ::testing::TestWithParam<TSharpChainCase> {};

TEST_P(SharpOffsetChain, EqualsChainingTheSplitPieces)
{
  const TSharpChainCase& c = GetParam();
  T2DElemList ccw;
  BuildOffsetSource(c.shape, c.n, 3100, ccw);
  T2DElemList src;
  src.AddList(ccw, true);
  if (c.outward) {
    src.InvertDirection();
  }
  if (c.open) {
    while (src.Count() > c.n * 3 / 4) {
      src.Delete(src.Count() - 1);
    }
  }
  T2DPoint m, nrm;
  src[0]->PointOn(0.5, m);
  src[0]->NormalOn(0.5, nrm);
  const T2DPoint pos = m - nrm * OffsetDist;
  T2DElemList chained;
  OffsetContour(src, chained, pos, 0, true, OffsetDist);
  T2DElemList pieces, full;
  OffsetContour(src, pieces, pos, OffsetAllPiecesStartFirst, true, OffsetDist);
  ChainContour(pieces, full);
  EXPECT_TRUE(SameContour(chained, full));
  EXPECT_GE(chained.Count(), c.open ? c.n / 2 : c.n);
}

std::vector<TSharpChainCase> SharpChainTable()
{
  std::vector<TSharpChainCase> table;
  for (const EOffsetShape shape : {EOffsetShape::NGon, EOffsetShape::Wavy, EOffsetShape::RoundedGon}) {
    for (const bool outward : {false, true}) {
      for (const bool open : {false, true}) {
        table.push_back({shape, outward, open, 240});
      }
    }
  }
  table.push_back({EOffsetShape::NGon, true, false, 20000});
  table.push_back({EOffsetShape::RoundedGon, true, false, 20000});
  return table;
}

INSTANTIATE_TEST_SUITE_P(Shapes, SharpOffsetChain, ::testing::ValuesIn(SharpChainTable()), [](const auto& info) {
  const TSharpChainCase& c = info.param;
  return std::string(OffsetShapeName(c.shape)) + (c.outward ? "Outward" : "Inward") + (c.open ? "Open" : "Closed") +
         std::to_string(c.n);
});

// A slot narrower than twice the offset, every side in many short lines and the whole
// turned off the axes: the offsets of the slot's walls and floor cross each other far
// from where they meet along the outline, and the offset closes over the slot. Both
// corner modes chain as the split pieces do.
TEST(OffsetAcrossASlot, ChainsAsTheSplitPiecesDo)
{
  const T2DPoint corners[] = {{0, 0}, {100, 0}, {100, 60}, {52, 60}, {52, 20}, {48, 20}, {48, 60}, {0, 60}};
  T2DElemList src;
  for (int i = 0; i < 8; ++i) {
    const T2DPoint a = corners[i], b = corners[(i + 1) % 8];
    for (int k = 0; k < 25; ++k) {
      src.AddLine(RotateVector2D(a + (b - a) * (k / 25.0), 0.3), RotateVector2D(a + (b - a) * ((k + 1) / 25.0), 0.3));
    }
  }
  src.InvertDirection();  // the outside on the left
  T2DPoint m, nrm;
  src[0]->PointOn(0.5, m);
  src[0]->NormalOn(0.5, nrm);
  const T2DPoint pos = m - nrm * OffsetDist;
  for (const bool sharp : {true, false}) {
    T2DElemList chained;
    OffsetContour(src, chained, pos, 0, sharp, OffsetDist);
    T2DElemList pieces, full;
    OffsetContour(src, pieces, pos, OffsetAllPiecesStartFirst, sharp, OffsetDist);
    ChainContour(pieces, full);
    EXPECT_TRUE(SameContour(chained, full)) << (sharp ? "sharp" : "rounded");
    EXPECT_TRUE(chained.IsClosedContour());
    if (sharp) {
      // The mitres close the slot: the outline is the rectangle grown by the offset.
      EXPECT_NEAR(std::fabs(SignedArea(chained)), 110 * 70, 1e-6);
    } else {
      // Rounded corners, and over the slot two arcs about its edges meeting in a notch.
      EXPECT_LT(WorstDeviation(chained, src, OffsetDist), 1e-6);
      const double notch = 20 - 2 * std::sqrt(21.0) - 25 * std::asin(2.0 / 5);
      EXPECT_NEAR(std::fabs(SignedArea(chained)), 110 * 70 - (100 - 25 * Pi) - notch, 1e-6);
    }
  }
}

}  // namespace
