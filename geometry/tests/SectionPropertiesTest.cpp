/*
 * Checks area, static moments, moments of inertia and section moduli of 2D contours against closed
 * formulas and fine polygons. The table-driven tests build an element list from a case, run the
 * calculator on it and compare six integrals taken about the coordinate axes, not about the
 * centroid. Disc, Box and Minus produce the expected numbers, so regions with holes or rounded
 * corners are composed from simple shapes. A second table compares the arc formula with a sum over
 * short chords. The plain tests at the end cover moduli, tiny segments, a long arc in a contour,
 * and accumulation.
 */
#include "geometry/SectionProperties.h"


#include "geometry/tests/Geometry2DTestSupport.h"
#include "geometry/tests/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <tuple>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

// The modulo closes the contour: three points give edges 0-1, 1-2 and 2-0. An empty vector adds
// nothing, as the loop body, and so the modulo by zero, is never reached. The order of the points
// sets the winding.
void AddPolygon(T2DElemList& list, const std::vector<T2DPoint>& p)
{
  for (size_t i = 0; i < p.size(); ++i) {
    list.AddLine(p[i], p[(i + 1) % p.size()]);
  }
}

// The eight summing values expected of a region.
struct TExpected {
  double A, Sy, Sx, Jx, Jy, Jxy;
};

// The inner braces of each table entry, such as {"UnitSquare"}, initialise the NamedCase base; the
// build function and expected values follow. build receives an empty list and fills it.
struct SectionCase : NamedCase<SectionCase> {
  std::function<void(T2DElemList&)> build;
  TExpected expected;
};

class SectionValues : public ::testing::TestWithParam<SectionCase> {};

TEST_P(SectionValues, ExactValues)
{
  T2DElemList list;
  GetParam().build(list);
  const int before = list.Count();
  const TVMCHParameters v = TVMCHCalculator::Сalculate(list);
  const TExpected& e = GetParam().expected;
  // The tolerance grows with the inertia values but never drops below 1e-9. For the unit square
  // the sum is 2/3, so 1e-9 applies; for the disc of radius 3 at (2, 5) it is about 947, giving
  // about 9.5e-7.
  const double tol = 1e-9 * std::max(1.0, std::fabs(e.Jx) + std::fabs(e.Jy));
  EXPECT_NEAR(v.A, e.A, tol);
  EXPECT_NEAR(v.Sy, e.Sy, tol);
  EXPECT_NEAR(v.Sx, e.Sx, tol);
  EXPECT_NEAR(v.Jx, e.Jx, tol);
  EXPECT_NEAR(v.Jy, e.Jy, tol);
  EXPECT_NEAR(v.Jxy, e.Jxy, tol);
  // Xc and Yc must be exactly zero in every case, even for the unit square with its centroid at
  // (0.5, 0.5). They can't be read as the centroid of the result; Sy / A and Sx / A give that.
  EXPECT_EQ(v.Xc, 0);
  EXPECT_EQ(v.Yc, 0);
  EXPECT_EQ(list.Count(), before) << "the caller's list is not changed";
  EXPECT_NEAR(TVMCHCalculator::СalcArea(list), e.A, tol);
}

// Circle of radius r about (cx, cy): its values about the axes.
TExpected Disc(double r, double cx, double cy)
{
  // Parallel axis theorem: the disc's own inertia j plus area times squared distance. The product
  // of inertia has no own term, because a disc is symmetric about its centre.
  const double a = Pi * r * r;
  const double j = Pi * r * r * r * r / 4;
  return {a, a * cx, a * cy, j + a * cy * cy, j + a * cx * cx, a * cx * cy};
}

// Subtracting field by field is valid because both arguments are integrals about the same axes. It
// describes a region with a hole only if b lies wholly inside a.
TExpected Minus(const TExpected& a, const TExpected& b)
{
  return {a.A - b.A, a.Sy - b.Sy, a.Sx - b.Sx, a.Jx - b.Jx, a.Jy - b.Jy, a.Jxy - b.Jxy};
}

// Rectangle [x1, x2] x [y1, y2].
TExpected Box(double x1, double y1, double x2, double y2)
{
  const double a = (x2 - x1) * (y2 - y1);
  return {a,
          a * (x1 + x2) / 2,
          a * (y1 + y2) / 2,
          (x2 - x1) * (y2 * y2 * y2 - y1 * y1 * y1) / 3,
          (y2 - y1) * (x2 * x2 * x2 - x1 * x1 * x1) / 3,
          (x2 * x2 - x1 * x1) * (y2 * y2 - y1 * y1) / 4};
}

// The regions cover both windings, holes, curved edges and input that encloses no area. The suite
// registers as Regions/SectionValues, so the plain tests below can share the name SectionValues.
INSTANTIATE_TEST_SUITE_P(
    Regions, SectionValues,
    ::testing::Values(
        SectionCase{{"UnitSquare"}, [](T2DElemList& l) { l.AddRectangle(0, 0, 1, 1); },
                    {1, 0.5, 0.5, 1.0 / 3, 1.0 / 3, 0.25}},
        SectionCase{{"UnitSquareClockwise"},
                    [](T2DElemList& l) {
                      // Reversing the contour must leave the area at +1 and the other values
                      // unchanged: the winding may not leak into the signs.
                      l.AddRectangle(0, 0, 1, 1);
                      l.InvertDirection();
                    },
                    {1, 0.5, 0.5, 1.0 / 3, 1.0 / 3, 0.25}},
        SectionCase{{"TriangleLeaningLeft"}, [](T2DElemList& l) { AddPolygon(l, {{0, 0}, {1, 0}, {0, 1}}); },
                    {0.5, 1.0 / 6, 1.0 / 6, 1.0 / 12, 1.0 / 12, 1.0 / 24}},
        SectionCase{{"TriangleLeaningRight"}, [](T2DElemList& l) { AddPolygon(l, {{0, 0}, {1, 0}, {1, 1}}); },
                    {0.5, 1.0 / 3, 1.0 / 6, 1.0 / 12, 0.25, 1.0 / 8}},
        SectionCase{{"Circle"}, [](T2DElemList& l) { l.AddCircle(2, 5, 3); }, Disc(3, 2, 5)},
        SectionCase{{"CircleCounterClockwiseFlag"}, [](T2DElemList& l) { l.AddCircle(-4, 1, 2)->Dir = true; },
                    Disc(2, -4, 1)},
        SectionCase{{"Ring"},
                    [](T2DElemList& l) {
                      // The inner circle goes in first, so the hole has to be found by nesting and
                      // not by order. The expected area is Pi * (25 - 4).
                      l.AddCircle(1, 1, 2);
                      l.AddCircle(1, 1, 5);
                    },
                    Minus(Disc(5, 1, 1), Disc(2, 1, 1))},
        SectionCase{{"SquareWithHoleGivenAnyWay"},
                    [](T2DElemList& l) {
                      // Again the hole precedes its outer contour, and the list is inverted as
                      // well. The area must still be 80 - 4 = 76.
                      l.AddRectangle(2, 3, 4, 5);
                      l.AddRectangle(0, 0, 10, 8);
                      l.InvertDirection();
                    },
                    Minus(Box(0, 0, 10, 8), Box(2, 3, 4, 5))},
        SectionCase{{"RoundedRectangle"}, [](T2DElemList& l) { l.AddRoundRect(0, 0, 10, 6, 2); },
                    // The box minus the four corner squares plus the four quarter discs.
                    [] {
                      // The area goes from 60 to 44 once the four 2 x 2 corners are gone, and to
                      // 44 + 4 * Pi, about 56.57, once the quarter discs are added.
                      TExpected e = Minus(Box(0, 0, 10, 6), Box(0, 0, 2, 2));
                      e = Minus(e, Box(8, 0, 10, 2));
                      e = Minus(e, Box(8, 4, 10, 6));
                      e = Minus(e, Box(0, 4, 2, 6));
                      TExpected d = Disc(2, 0, 0);
                      const double q = d.A / 4;
                      // A quarter of the disc's inertia refers to the axis through the arc centre.
                      // Subtracting q * g^2 moves it to the quarter's own centroid, from where the
                      // loop can shift it to the coordinate axes.
                      const double jc = d.Jx / 4 - q * std::pow(4 * 2 / (3 * Pi), 2);  // about own centroid
                      const double g = 4 * 2 / (3 * Pi);
                      const T2DPoint centres[4] = {{8 + g, 2 - g}, {8 + g, 4 + g}, {2 - g, 4 + g}, {2 - g, 2 - g}};
                      // The sign follows the quadrant the quarter disc fills around its arc
                      // centre: -1 for lower right and upper left, where x and y have opposite
                      // signs, +1 for the other two.
                      const double jxyc[4] = {-1, 1, -1, 1};
                      for (int k = 0; k < 4; ++k) {
                        const T2DPoint c = centres[k];
                        // Product of inertia of a quarter disc about its centroid.
                        const double pc = jxyc[k] * (std::pow(2.0, 4) / 8 - q * g * g);
                        e.A += q;
                        e.Sy += q * c.x;
                        e.Sx += q * c.y;
                        e.Jx += jc + q * c.y * c.y;
                        e.Jy += jc + q * c.x * c.x;
                        e.Jxy += pc + q * c.x * c.y;
                      }
                      return e;
                    }()},
        SectionCase{{"Empty"}, [](T2DElemList&) {}, {0, 0, 0, 0, 0, 0}},
        SectionCase{{"OpenChainOnly"},
                    [](T2DElemList& l) {
                      // The chain ends at (5, 5) and never returns to (0, 0), so it bounds no
                      // region. Closing it silently would show up as an area of 12.5.
                      l.AddLine(0, 0, 5, 0);
                      l.AddLine(5, 0, 5, 5);
                    },
                    {0, 0, 0, 0, 0, 0}},
        SectionCase{{"EllipseAddsNothing"},
                    [](T2DElemList& l) {
                      l.AddRectangle(0, 0, 1, 1);
                      // Only the square may count. An ellipse with these radii would otherwise add
                      // 3 * Pi to the area.
                      auto* e = new T2DEllipse;
                      e->MajorRadius = 3;
                      e->MinorRadius = 1;
                      e->Center = {10, 10};
                      l.Add(e);
                    },
                    {1, 0.5, 0.5, 1.0 / 3, 1.0 / 3, 0.25}}),
    CaseName());

TEST(SectionValues, SectionModuliDivideByTheFarthestCoordinate)
{
  T2DElemList l;
  // The extents are uneven on purpose of the check: the farthest |y| is 4, on the negative side,
  // and the farthest |x| is 2. With Jx = 91 and Jy = 21 this gives Wx = 22.75 and Wy = 10.5.
  l.AddRectangle(-1, -4, 2, 3);
  const TVMCHParameters v = TVMCHCalculator::Сalculate(l);
  EXPECT_NEAR(v.Wx, v.Jx / 4, 1e-12);
  EXPECT_NEAR(v.Wy, v.Jy / 2, 1e-12);
  T2DElemList square;
  square.AddRectangle(0, 0, 1, 1);
  const TVMCHParameters u = TVMCHCalculator::Сalculate(square);
  EXPECT_NEAR(u.Wx, 1.0 / 3, 1e-12);
  EXPECT_NEAR(u.Wy, 1.0 / 3, 1e-12);
}

// A tiny triangle far from the origin against the polygon formulas: every segment's
// triangle part counts, however short the segment.
TEST(SectionValues, ShortSegmentsKeepTheirTriangles)
{
  // The points run counterclockwise, which keeps the signed sums below positive, as the
  // calculator's results are. The area is about 6.1e-5, while Jx is about 6.1e-5 * 200^2 = 2.44,
  // hence the relative tolerances for the inertias.
  const std::vector<T2DPoint> p{{100, 200}, {100.01, 200.002}, {100.004, 200.013}};
  T2DElemList l;
  AddPolygon(l, p);
  double a = 0, jx = 0, jy = 0, jxy = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const T2DPoint u = p[i], w = p[(i + 1) % p.size()];
    const double c = u.x * w.y - w.x * u.y;
    a += c / 2;
    jx += c * (u.y * u.y + u.y * w.y + w.y * w.y) / 12;
    jy += c * (u.x * u.x + u.x * w.x + w.x * w.x) / 12;
    jxy += c * (u.x * w.y + 2 * u.x * u.y + 2 * w.x * w.y + w.x * u.y) / 24;
  }
  const TVMCHParameters v = TVMCHCalculator::Сalculate(l);
  EXPECT_NEAR(v.A, a, 1e-12);
  EXPECT_NEAR(v.Jx, jx, std::fabs(jx) * 1e-7);
  EXPECT_NEAR(v.Jy, jy, std::fabs(jy) * 1e-7);
  EXPECT_NEAR(v.Jxy, jxy, std::fabs(jxy) * 1e-7);
}

// The closed form of an arc against the sum over 10000 chords of equal angle.
struct ArcCase : NamedCase<ArcCase> {
  T2DPoint center;
  double radius, startAngle, sweep;
  bool dir;
};

class ArcClosedForm : public ::testing::TestWithParam<ArcCase> {};

TEST_P(ArcClosedForm, AgreesWithTheSteppedSum)
{
  const ArcCase& c = GetParam();
  T2DArc arc;
  arc.Center = c.center;
  arc.ArcDir = c.dir;
  arc.Pos1 = PolarPoint2D(c.center, c.radius, c.startAngle);
  // sweep is an unsigned size and dir gives its sense. QuarterClockwise starts at Pi / 2 and ends
  // at 0.
  arc.Pos2 = PolarPoint2D(c.center, c.radius, c.startAngle + (c.dir ? c.sweep : -c.sweep));
  const TVMCHParameters exact = ArcSectionParams(arc);
  TVMCHParameters stepped;
  const double phi = arc.ArcAngle();
  // The 10000 steps reach Pos2 only if Eps * 0.1 equals 1 / 10000, so the loop count must change
  // together with Eps. The sign makes the chords run the same way as the arc, otherwise the two
  // sums would differ in sign.
  const double step = (c.dir ? 1 : -1) * phi * Eps * 0.1;
  T2DPoint previous = arc.Pos1;
  for (int k = 1; k <= 10000; ++k) {
    // Each point is rotated from Pos1 and not from the previous point, so rounding errors don't
    // build up along the arc.
    const T2DPoint next = RotatePoint2D(arc.Center, arc.Pos1, step * k);
    stepped.Add(TrapezoidSectionParams(previous, next));
    previous = next;
  }
  for (const auto& [name, a, b] : {std::tuple{"A", exact.A, stepped.A}, std::tuple{"Sx", exact.Sx, stepped.Sx},
                                   std::tuple{"Sy", exact.Sy, stepped.Sy}, std::tuple{"Jx", exact.Jx, stepped.Jx},
                                   std::tuple{"Jy", exact.Jy, stepped.Jy},
                                   std::tuple{"Jxy", exact.Jxy, stepped.Jxy}}) {
    // Chords cut off R^2 * phi * step^2 / 12 of the area: far below Eps here.
    EXPECT_NEAR(a, b, Eps) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Arcs, ArcClosedForm,
    ::testing::Values(ArcCase{{"QuarterAtOrigin"}, {0, 0}, 1, 0, Pi / 2, true},
                      ArcCase{{"QuarterClockwise"}, {0, 0}, 1, Pi / 2, Pi / 2, false},
                      ArcCase{{"HalfAboveCentreLine"}, {3, 2}, 2, 0, Pi, true},
                      ArcCase{{"CrossesTheCentreLineTwice"}, {-2, 1}, 3, Pi / 4, 1.5 * Pi, true},
                      ArcCase{{"LongClockwiseFarAway"}, {5, -6}, 1.5, 0.3, 1.8 * Pi, false},
                      ArcCase{{"ShortArc"}, {1, 4}, 2, 1, 0.05, true}),
    CaseName());

// A contour with an arc of more than half a turn against a very fine polygon of it.
TEST(SectionValues, ArcContourMatchesItsFinePolygon)
{
  T2DElemList l;
  const T2DPoint c{1, 2};
  const double r = 3;
  const T2DPoint a = PolarPoint2D(c, r, -Pi / 4), b = PolarPoint2D(c, r, Pi + Pi / 4);
  l.AddArc(a, b, c, true);
  l.AddLine(b, a);
  std::vector<T2DPoint> poly;
  const int n = 20000;
  // Both ends are included, giving n + 1 points. The edge with which AddPolygon closes the contour
  // is then the same chord from b to a that closes the arc. The chords lose only about 2e-7 of the
  // area, well within 1e-5.
  for (int k = 0; k <= n; ++k) {
    poly.push_back(PolarPoint2D(c, r, -Pi / 4 + 1.5 * Pi * k / n));
  }
  T2DElemList fine;
  AddPolygon(fine, poly);
  const TVMCHParameters v = TVMCHCalculator::Сalculate(l);
  const TVMCHParameters w = TVMCHCalculator::Сalculate(fine);
  EXPECT_NEAR(v.A, w.A, 1e-5);
  EXPECT_NEAR(v.Jx, w.Jx, 1e-3);
  EXPECT_NEAR(v.Jxy, w.Jxy, 1e-3);
}

TEST(SectionValues, AddSumsTheFirstEightFields)
{
  TVMCHParameters a, b;
  b.A = 1;
  b.Xc = 2;
  b.Yc = 3;
  b.Sy = 4;
  b.Sx = 5;
  b.Jx = 6;
  b.Jy = 7;
  b.Jxy = 8;
  b.Wx = 9;
  b.Jcx = 10;
  // Adding twice tells accumulation from assignment: Jxy goes 0, 8, 16. Wx and Jcx must stay zero,
  // since a modulus divides by the farthest coordinate of the whole region and can't be summed
  // over parts.
  a.Add(b);
  a.Add(b);
  EXPECT_EQ(a.A, 2);
  EXPECT_EQ(a.Jxy, 16);
  EXPECT_EQ(a.Xc, 4);
  EXPECT_EQ(a.Wx, 0);
  EXPECT_EQ(a.Jcx, 0);
}

}  // namespace
