// Spline curves of the five kinds, the fitted kinds' tables, the trace and the lines
// written into the drawing.
#include "draftcmds/splines/SplineCurve.h"
#include "draft2d/tests/ServicesTestSupport.h"
#include "draftcmds/splines/SplineDrawing.h"
#include "draftcmds/splines/SplineFits.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

struct TCurve {
  TSplineWork W;
  bool Made = false;
  TCurve(int Kind, const std::vector<double>& X, const std::vector<double>& Y)
  {
    Made = BuildSplineCoefs(Kind, W, int(X.size()), X.data(), Y.data());
  }
  Pnt At(double T)
  {
    return {EvalPiecewise(W.X, 0, T, W.Memory), EvalPiecewise(W.Y, 0, T, W.Memory)};
  }
};

TEST(SplineCurve, TooFewPointsGiveNoCurve)
{
  for (int kind = 1; kind <= 5; ++kind)
    EXPECT_FALSE(TCurve(kind, {0, 10}, {0, 5}).Made) << kind;
  EXPECT_FALSE(TCurve(3, {0, 10, 20}, {0, 5, 0}).Made);
  EXPECT_TRUE(TCurve(1, {0, 10, 20}, {0, 5, 0}).Made);
}

TEST(SplineCurve, CollinearNaturalIsStraight)
{
  TCurve c(1, {0, 10, 20}, {0, 5, 10});
  ASSERT_TRUE(c.Made);
  for (int i = 1; i <= 3; ++i)
    EXPECT_NEAR(c.W.X.C[size_t(i)][3], 0, 1e-12);
  for (double t = 0; t <= c.W.T[3]; t += 0.7) {
    const Pnt p = c.At(t);
    EXPECT_NEAR(p.yp, p.xp / 2, 1e-9);
  }
}

TEST(SplineCurve, CoincidentPointsStepByAFloor)
{
  TCurve c(1, {0, 10, 10, 20}, {0, 0, 0, 5});
  ASSERT_TRUE(c.Made);
  EXPECT_NEAR(c.W.T[3] - c.W.T[2], 0.3, 1e-12);
  // Through the shared position twice.
  for (double t : {c.W.T[2], c.W.T[3]}) {
    const Pnt p = c.At(t);
    EXPECT_NEAR(p.xp, 10, 1e-9);
    EXPECT_NEAR(p.yp, 0, 1e-9);
  }
}

TEST(SplineCurve, EndsAndInteriorPoints)
{
  const std::vector<double> x{0, 10, 25, 30, 50}, y{0, 20, 5, 18, 0};
  for (int kind : {1, 2, 3, 4, 5}) {
    TCurve c(kind, x, y);
    ASSERT_TRUE(c.Made);
    const Pnt a = c.At(c.W.T[1]), b = c.At(c.W.T[5]);
    if (kind != 2) {
      EXPECT_NEAR(a.xp, 0, 1e-9) << kind;
      EXPECT_NEAR(a.yp, 0, 1e-9) << kind;
      EXPECT_NEAR(b.xp, 50, 1e-9) << kind;
      EXPECT_NEAR(b.yp, 0, 1e-9) << kind;
    }
    const Pnt mid = c.At(c.W.T[3]);
    const double off = std::hypot(mid.xp - 25, mid.yp - 5);
    if (kind == 1 || kind == 3) {
      EXPECT_NEAR(off, 0, 1e-9) << kind;
    } else if (kind != 2) {
      EXPECT_GT(off, 0.1) << kind;
    }
  }
  // The tension pulls the Beta-spline nearer to the control polygon.
  TCurve b(4, x, y), beta(5, x, y);
  const Pnt pb = b.At(2), pbeta = beta.At(2);
  EXPECT_LT(std::hypot(pbeta.xp - 25, pbeta.yp - 5), std::hypot(pb.xp - 25, pb.yp - 5));
}

TEST(SplineCurve, BSplineOfThreePointsHasTwoPieces)
{
  TCurve c(4, {0, 10, 30}, {0, 20, 0});
  ASSERT_TRUE(c.Made);
  EXPECT_EQ(c.W.X.L, 2);
  // Controls (2 P1 - P2, P1, P2, P3) and (P1, P2, P3, 2 P3 - P2).
  auto value = [](double q0, double q1, double q2) { return 2 * q1 / 3 + q0 / 6 + q2 / 6; };
  EXPECT_NEAR(c.W.X.C[1][1], value(-10, 0, 10), 1e-12);
  EXPECT_NEAR(c.W.X.C[2][1], value(0, 10, 30), 1e-12);
  EXPECT_NEAR(c.W.X.C[2][4], -0 + 3 * 10 - 3 * 30 + (2 * 30 - 10), 1e-12);
  EXPECT_NEAR(c.W.T[3], 2, 0);
}

TEST(SplineCurve, SpanSearchExtendsTheEndPieces)
{
  const double b[] = {0, 0, 1, 2, 4, 8};
  int memory = 1;
  EXPECT_EQ(FindSpan(b, 4, -1, memory).Position, -1);
  EXPECT_EQ(FindSpan(b, 4, 9, memory).Piece, 4);
  EXPECT_EQ(FindSpan(b, 4, 9, memory).Position, 1);
  EXPECT_EQ(FindSpan(b, 4, 1.5, memory).Piece, 2);
  EXPECT_EQ(FindSpan(b, 4, 3.9, memory).Piece, 3);
  EXPECT_EQ(FindSpan(b, 4, 0.5, memory).Piece, 1);
}

// A spline from a file may span the whole drawing range: its trace stays within what
// memory holds, begins and ends on its end points, while a short curve keeps the step.
TEST(SplineCurve, ATraceAcrossTheDrawingRangeIsBounded)
{
  const std::vector<double> x{0, 3e10, 7e10, 1e11}, y{0, 2e10, -2e10, 0};
  for (int kind : {1, 3, 4}) {
    SCOPED_TRACE(kind);
    TSplineWork w;
    ASSERT_TRUE(BuildSplineCoefs(kind, w, 4, x.data(), y.data()));
    std::vector<std::array<double, 2>> out;
    TraceSpline(w, 4, x.data(), y.data(), out);
    EXPECT_GT(out.size(), 1000000u);
    EXPECT_LT(out.size(), 3 * size_t(MaxTracePoints));
    if (kind != 4) {
      EXPECT_NEAR(out.front()[0], 0, 1e-3);
      EXPECT_NEAR(out.back()[0], 1e11, 1e-3);
    }
  }
  // A curve some 1000 units long: a point about every 5 units.
  TSplineWork w;
  const std::vector<double> sx{0, 300, 700, 1000}, sy{0, 0, 0, 0};
  ASSERT_TRUE(BuildSplineCoefs(1, w, 4, sx.data(), sy.data()));
  std::vector<std::array<double, 2>> out;
  TraceSpline(w, 4, sx.data(), sy.data(), out);
  EXPECT_NEAR(double(out.size()), 1000.0 / 5, 4);
}

TEST(SmoothingFit, ThreePointsAndCollinearPoints)
{
  std::array<std::array<double, 5>, SplinePointLimit + 1> a{};
  const double t[] = {0, 0, 10, 20}, dy[] = {0, 0.75, 0.75, 0.75};
  const double flat[] = {0, 0, 5, 10};
  SmoothSplineCoefs(t, flat, dy, 3, 3, a);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_NEAR(a[size_t(i)][1], flat[i], 1e-12);
    EXPECT_NEAR(a[size_t(i)][3], 0, 1e-12);
    EXPECT_NEAR(a[size_t(i)][2], 0.5, 1e-12);
  }
  const double bent[] = {0, 0, 8, 0};
  SmoothSplineCoefs(t, bent, dy, 3, 3, a);
  // A smoothing spline does not pass through the middle point.
  EXPECT_LT(a[2][1], 8);
  EXPECT_GT(a[2][1], 0);
  for (int i = 1; i <= 3; ++i)
    for (int k = 1; k <= 4; ++k)
      EXPECT_TRUE(std::isfinite(a[size_t(i)][size_t(k)]));
}

TEST(SmoothingFit, WeightFollowsTheScale)
{
  const std::vector<double> x{0, 10, 20, 30, 40, 50}, y{0, 6, -4, 7, -3, 0};
  auto residual = [&](double Mstb) {
    TSplineWork w;
    w.Dy = 0.75 / Mstb;
    EXPECT_TRUE(BuildSplineCoefs(2, w, 6, x.data(), y.data()));
    double sum = 0;
    for (int i = 1; i <= 5; ++i) {
      const double dv = EvalPiecewise(w.Y, 0, w.T[size_t(i)], w.Memory) - y[size_t(i - 1)];
      sum += dv * dv;
    }
    return sum;
  };
  // A smaller scale value gives a larger weight and a looser fit.
  EXPECT_GT(residual(0.1), residual(1));
  EXPECT_GT(residual(1), residual(10));
}

TEST(TautFit, BreaksWhereTheDataBend)
{
  auto fit = [](const std::vector<double>& Y) {
    std::vector<double> t{0};
    for (size_t i = 0; i < Y.size(); ++i)
      t.push_back(double(i) * 10);
    std::vector<double> y{0};
    y.insert(y.end(), Y.begin(), Y.end());
    TPiecewise f;
    EXPECT_EQ(TautSplineCoefs(t.data(), y.data(), int(Y.size()), 2.5, f), 1);
    // Interpolating: through every data value.
    int memory = 1;
    for (size_t i = 1; i < t.size(); ++i)
      EXPECT_NEAR(EvalPiecewise(f, 0, t[i], memory), y[i], 1e-9);
    return f;
  };
  // Alternating bends: one cubic per interval.
  EXPECT_EQ(fit({0, 5, 0, 5, 0, 5}).L, 5);
  // A flat run next to a steep one: the product of second differences is 0.
  EXPECT_EQ(fit({0, 0, 0, 10, 20, 30}).L, 5);
  // Second differences of one sign but near balance: |z - 0.5| <= 1/6.
  EXPECT_EQ(fit({0, 1, 3, 6, 10, 15}).L, 5);
  // A sharp knee: extra breaks, never in the first or last interval.
  const TPiecewise knee = fit({0, 0.1, 0.3, 10, 20.5, 31, 41.2});
  EXPECT_GT(knee.L, 6);
  EXPECT_NEAR(knee.B[2], 10, 1e-12);
  EXPECT_NEAR(knee.B[size_t(knee.L)], 50, 1e-12);
  EXPECT_NEAR(knee.B[size_t(knee.L + 1)], 60, 1e-12);
  TPiecewise few;
  const double t[] = {0, 0, 1, 2}, y[] = {0, 0, 1, 0};
  EXPECT_EQ(TautSplineCoefs(t, y, 3, 2.5, few), 10);
  const double back[] = {0, 0, 1, 1, 3, 4};
  const double yy[] = {0, 0, 1, 2, 3, 4};
  EXPECT_EQ(TautSplineCoefs(back, yy, 5, 2.5, few), 110);
}

TEST(TautFit, FiftyRandomPointsStayInTheTables)
{
  std::mt19937 rng(50);
  std::uniform_real_distribution<double> u(-100, 100);
  int most = 0;
  for (int run = 0; run < 30; ++run) {
    std::vector<double> x, y;
    for (int i = 0; i < 50; ++i) {
      x.push_back(u(rng));
      y.push_back(u(rng));
    }
    TSplineWork w;
    ASSERT_TRUE(BuildSplineCoefs(3, w, 50, x.data(), y.data()));
    for (const TPiecewise* f : {&w.X, &w.Y}) {
      EXPECT_LE(f->L, 96);
      EXPECT_GE(f->L, 49);
      EXPECT_NEAR(f->B[size_t(f->L + 1)], w.T[50], 1e-9);
      most = std::max(most, f->L);
    }
    for (int i = 1; i <= 50; ++i) {
      EXPECT_NEAR(EvalPiecewise(w.X, 0, w.T[size_t(i)], w.Memory), x[size_t(i - 1)], 1e-6);
      EXPECT_NEAR(EvalPiecewise(w.Y, 0, w.T[size_t(i)], w.Memory), y[size_t(i - 1)], 1e-6);
    }
  }
  // The pieces beyond one per interval are really made, well past 50.
  EXPECT_GT(most, 60);
}

class SplineDraw : public ::testing::Test {
protected:
  TEditorContext FContext{TestDraftServices()};
  TEditorScope FScope{FContext};
  TDraftModel FModel{FContext};
  TOblBufer FTarget{1};
  int FLineType = 3;

  void SetUp() override
  {
    FContext.NotDraw = true;
    FModel.OblWrite = &FTarget;
  }
  void Draw(const std::vector<double>& X, const std::vector<double>& Y, int Kind, bool Normal, bool Write)
  {
    DrawSpline(TSplineCall{.LineType = FLineType,
                           .Color = {0x123456, false},
                           .Style = 1,
                           .Thickness = 0.7,
                           .Xs = X.data(),
                           .Ys = Y.data(),
                           .Count = int(X.size()),
                           .Kind = Kind,
                           .Normal = Normal,
                           .Write = Write});
  }
  const LIN& At(int I) const { return dynamic_cast<const TLin&>(*FTarget.Items(I)).Tli; }
};

TEST_F(SplineDraw, TooFewPointsKeepTheRubberBand)
{
  Draw({0, 10, 20}, {0, 10, 0}, 1, false, false);
  const size_t traced = FContext.SplinePoints.size();
  EXPECT_GT(traced, 3u);
  Draw({0, 10}, {0, 10}, 1, false, false);
  EXPECT_EQ(FContext.SplinePoints.size(), traced);
  Draw({0, 10}, {0, 10}, 1, true, true);
  EXPECT_EQ(FTarget.Count(), 0);
  EXPECT_TRUE(FContext.SplinePoints.empty());
}

TEST_F(SplineDraw, ShortSegmentsAreNotWritten)
{
  Draw({0, 5.005, 10.01}, {0, 0, 0}, 1, true, true);
  ASSERT_EQ(FTarget.Count(), 2);
  EXPECT_NEAR(At(0).pl2.xp, 5, 1e-9);
  EXPECT_NEAR(At(1).pl1.xp, 5.005, 1e-9);
  EXPECT_NEAR(At(1).pl2.xp, 10.005, 1e-9);
  EXPECT_TRUE(FContext.SplinePoints.empty());
}

TEST_F(SplineDraw, WrittenLinesCarryTheCallersAttributes)
{
  // The thickness shows on the line type of given thickness.
  FLineType = 8;
  Draw({0, 30, 60, 90}, {0, 40, -10, 20}, 1, true, true);
  ASSERT_GT(FTarget.Count(), 10);
  for (int i = 0; i < FTarget.Count(); ++i) {
    const TElement& e = *FTarget.Items(i);
    EXPECT_EQ(e.tipl, 8);
    EXPECT_EQ(e.ColorEl.Color, TColor(0x123456));
    EXPECT_EQ(e.tolst, 0.7);
    EXPECT_EQ(e.tipns, 0);
    EXPECT_EQ(e.tipks, 0);
    if (i > 0) {
      EXPECT_EQ(At(i).pl1, At(i - 1).pl2);
    }
  }
}

TEST_F(SplineDraw, SmoothingIsWrittenFromTheFirstToTheLastPoint)
{
  const std::vector<double> x{0, 10, 20, 30, 40}, y{0, 9, -7, 8, 3};
  Draw(x, y, 2, true, true);
  ASSERT_GT(FTarget.Count(), 2);
  EXPECT_EQ(At(0).pl1, (Pnt{0, 0}));
  EXPECT_EQ(At(FTarget.Count() - 1).pl2, (Pnt{40, 3}));
}

TEST_F(SplineDraw, ACuspGivesNoTracedPoint)
{
  // The B-spline's controls either side of the middle coincide: at t = 1 both
  // derivatives vanish.
  Draw({0, 10, 0}, {0, 0, 0}, 4, false, false);
  TCurve c(4, {0, 10, 0}, {0, 0, 0});
  const Pnt cusp = c.At(1);
  EXPECT_NEAR(EvalPiecewise(c.W.X, 1, 1, c.W.Memory), 0, 1e-12);
  for (const Pnt& p : FContext.SplinePoints)
    EXPECT_GT(std::hypot(p.xp - cusp.xp, p.yp - cusp.yp), 1e-6);
}

TEST_F(SplineDraw, AForeignKindIsThePolyline)
{
  Draw({0, 10, 20, 35}, {0, 10, 0, 4}, 9, true, true);
  ASSERT_EQ(FTarget.Count(), 3);
  EXPECT_EQ(At(1).pl1, (Pnt{10, 10}));
  EXPECT_EQ(At(2).pl2, (Pnt{35, 4}));
}

TEST_F(SplineDraw, TheCurveTracesOnlyWhenAsked)
{
  const std::vector<double> x{0, 30, 60, 90}, y{0, 40, -10, 20};
  Draw({0, 10, 20}, {0, 10, 0}, 1, false, false);
  const std::vector<Pnt> band = FContext.SplinePoints;
  ASSERT_GT(band.size(), 3u);
  TSplineWork w;
  // Coefficients alone leave the last rubber band where it is.
  ASSERT_TRUE(BuildSplineCurve(1, false, w, 4, x.data(), y.data()));
  EXPECT_TRUE(w.HasCurve);
  EXPECT_EQ(band, FContext.SplinePoints);
  EXPECT_NEAR(EvalPiecewise(w.X, 0, w.T[3], w.Memory), 60, 1e-9);
  // Too few points for the taut kind: nothing computed and the band stays.
  TSplineWork none;
  EXPECT_FALSE(BuildSplineCurve(3, true, none, 3, x.data(), y.data()));
  EXPECT_FALSE(none.HasCurve);
  EXPECT_EQ(band, FContext.SplinePoints);
  // The trace replaces the band by the new curve from its first to its last point.
  TSplineWork traced;
  ASSERT_TRUE(BuildSplineCurve(1, true, traced, 4, x.data(), y.data()));
  const std::vector<Pnt>& pts = FContext.SplinePoints;
  ASSERT_GT(pts.size(), 20u);
  EXPECT_EQ(pts.front(), (Pnt{0, 0}));
  EXPECT_NEAR(pts.back().xp, 90, 1e-9);
  EXPECT_NEAR(pts.back().yp, 20, 1e-9);
}

} // namespace
