// The Boolean operations and offsets of large contours checked against an independent
// polygon library on seeded inputs: the area of the result and whether its pieces
// close into the same number of contours. Arcs are replaced by chords within
// ContourCases::ChordError for the library; the tolerance allows for that and for the
// library's integer grid.
#include "geometry/tests/ContourCases.h"

#include "geometry/ContourBoolean.h"
#include "geometry/ContourOffset.h"
#include "geometry/ContourOrder.h"
#include "geometry/RandomSource.h"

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
  SetRandomSeed(77);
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

class ClipperOffsets : public ::testing::TestWithParam<TOffsetCase> {};

TEST_P(ClipperOffsets, OneClosedContourOfTheSameArea)
{
  const TOffsetCase& c = GetParam();
  SetRandomSeed(78);
  T2DElemList src;
  BuildOffsetSource(c.shape, c.n, 2000 + static_cast<uint64_t>(c.n), src);
  T2DElemList ours;
  ProjectOffset(src, c.outward, c.sharp, OffsetDist, ours);
  ASSERT_GT(ours.Count(), 0);
  EXPECT_TRUE(ours.IsClosedContour());
  int gaps = 0;
  for (int i = 0; i + 1 < ours.Count(); ++i) {
    T2DPoint end, start;
    ours[i]->PointOn(1, end);
    ours[i + 1]->PointOn(0, start);
    gaps += PointsEqual2D(end, start) ? 0 : 1;
  }
  EXPECT_EQ(gaps, 0);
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

  const ClipperLib::Paths theirs = ClipperOffset(FlattenOperand(src), c.outward, c.sharp, OffsetDist);
  EXPECT_EQ(theirs.size(), 1u);
  const double theirArea = PathsArea(theirs);
  const double tolerance = 2e-6 * theirArea + 4 * (Perimeter(src) + Perimeter(ours)) * ChordError;
  EXPECT_NEAR(std::fabs(SignedArea(ours)), theirArea, tolerance);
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

}  // namespace
