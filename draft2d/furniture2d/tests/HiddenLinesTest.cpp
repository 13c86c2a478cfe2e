#include "draft2d/furniture2d/HiddenLines.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/furniture2d/WireFrame.h"
#include "draft2d/furniture2d/tests/SceneSupport.h"
#include "draft2d/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace Karkas3D;
using namespace GprDatKarkas3D;

namespace {

class HiddenLinesTest : public TModelTest {
protected:
  void SetUp() override
  {
    WireFrame().SumMatrixTek.LoadOneMatrix();
    WireFrame().MetodDrawTek = mdHideLine;
  }
  void Method(TMetodDraw M) { WireFrame().MetodDrawTek = M; }
};

// A face through the points (counter-clockwise seen from +z) with its plane, outline,
// extents and view lines in view coordinates (the identity view).
std::unique_ptr<TPoligon> Face(const std::vector<ZPoint3D>& Pts)
{
  auto f = std::make_unique<TPoligon>();
  for (size_t i = 0; i < Pts.size(); ++i)
    f->Add({LineVisible, tpVerh, Pts[i], Pts[(i + 1) % Pts.size()]});
  f->GetNaprCos();
  f->ZapolniSpLine3D();
  return f;
}

// The square [0, 100] x [0, 100] in the plane z = 0, facing the viewer.
std::unique_ptr<TPoligon> Hider() { return Face({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}); }

// A face far behind the hider, its own lines replaced by L.
std::unique_ptr<TPoligon> Holding(const ZLine3D& L)
{
  auto q = Face({{-100, -100, -40}, {200, -100, -40}, {200, 200, -40}, {-100, 200, -40}});
  q->SpLine3D.AllClear();
  q->SpLine3D.Add(L);
  return q;
}

ZLine3D Line(const ZPoint3D& A, const ZPoint3D& B) { return {LineVisible, tpBok, A, B}; }

struct TPiece {
  int Code;
  double X1, X2; // the x of its ends, in order of x
};

std::vector<TPiece> Pieces(const TPoligon& Q)
{
  std::vector<TPiece> r;
  for (int i = 0; i < Q.SpLine3D.Count(); ++i) {
    const ZLine3D& l = Q.SpLine3D.Items(i).L3D;
    r.push_back({l.TipL, std::min(l.p1.x, l.p2.x), std::max(l.p1.x, l.p2.x)});
  }
  std::sort(r.begin(), r.end(), [](const TPiece& a, const TPiece& b) { return a.X1 < b.X1; });
  return r;
}

void ExpectPieces(const std::vector<TPiece>& Want, const TPoligon& Q)
{
  const std::vector<TPiece> got = Pieces(Q);
  ASSERT_EQ(Want.size(), got.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(Want[i].Code, got[i].Code) << i;
    EXPECT_NEAR(Want[i].X1, got[i].X1, 1e-6) << i;
    EXPECT_NEAR(Want[i].X2, got[i].X2, 1e-6) << i;
  }
}

TEST_F(HiddenLinesTest, ALineInTheFacesPlaneIsNeverHidden)
{
  for (TMetodDraw m : {mdHideLine, mdShtrihLine}) {
    Method(m);
    auto p = Hider();
    auto q = Holding(Line({10, 50, 0}, {90, 50, 0}));
    HideLinePoligon(*q, *p);
    ExpectPieces({{LineVisible, 10, 90}}, *q);
  }
}

// From (20, 50, 10) in front to (140, 50, -12) behind: the plane is pierced at
// x = 20 + 120 * 10 / 22, inside the square; the line leaves the outline at x = 100.
constexpr double Pierce = 20 + 120.0 * 10 / 22;

TEST_F(HiddenLinesTest, APiercingLineLosesThePartBehindTheFaceEitherWayRound)
{
  for (bool reversed : {false, true}) {
    ZLine3D l = Line({20, 50, 10}, {140, 50, -12});
    if (reversed)
      std::swap(l.p1, l.p2);
    auto p = Hider();
    auto q = Holding(l);
    HideLinePoligon(*q, *p);
    ExpectPieces({{LineVisible, 20, Pierce}, {LineVisible, 100, 140}}, *q);
    // The front piece starts at the front end; the pieces keep the line's surface.
    const ZLine3D& front = q->SpLine3D.Items(0).L3D;
    EXPECT_NEAR(10, front.p1.z, 1e-9);
    EXPECT_NEAR(0, front.p2.z, 1e-9);
    EXPECT_EQ(tpBok, q->SpLine3D.Items(1).L3D.Poverhn);
  }
}

TEST_F(HiddenLinesTest, APiercingLineKeepsThePartBehindAsAHiddenLineInTheDashesMethod)
{
  Method(mdShtrihLine);
  auto p = Hider();
  auto q = Holding(Line({20, 50, 10}, {140, 50, -12}));
  HideLinePoligon(*q, *p);
  ExpectPieces({{LineVisible, 20, Pierce}, {LineHidden, Pierce, 100}, {LineVisible, 100, 140}}, *q);
}

TEST_F(HiddenLinesTest, APiercingLineEndingBehindInsideTheOutline)
{
  Method(mdShtrihLine);
  auto p = Hider();
  auto q = Holding(Line({20, 50, 10}, {80, 50, -10}));
  HideLinePoligon(*q, *p);
  ExpectPieces({{LineVisible, 20, 50}, {LineHidden, 50, 80}}, *q);
}

// From (-40, 50, 10) to (140, 50, -8): it crosses the outline at x = 0 in front,
// pierces the plane at x = 60 and leaves the outline at x = 100 behind, so the visible
// rest starts where it leaves, not where it came in.
TEST_F(HiddenLinesTest, ALineEnteringInFrontPiercingAndLeavingBehind)
{
  for (TMetodDraw m : {mdHideLine, mdShtrihLine})
    for (bool reversed : {false, true}) {
      SCOPED_TRACE(reversed ? "reversed" : "in order");
      Method(m);
      ZLine3D l = Line({-40, 50, 10}, {140, 50, -8});
      if (reversed)
        std::swap(l.p1, l.p2);
      auto p = Hider();
      auto q = Holding(l);
      HideLinePoligon(*q, *p);
      if (m == mdShtrihLine)
        ExpectPieces({{LineVisible, -40, 60}, {LineHidden, 60, 100}, {LineVisible, 100, 140}}, *q);
      else
        ExpectPieces({{LineVisible, -40, 60}, {LineVisible, 100, 140}}, *q);
    }
}

TEST_F(HiddenLinesTest, ALineBehindAndInsideIsRemovedOrDashed)
{
  const ZLine3D l = Line({20, 20, -5}, {80, 80, -5});
  {
    auto p = Hider();
    auto q = Holding(l);
    HideLinePoligon(*q, *p);
    EXPECT_EQ(0, q->SpLine3D.Count());
  }
  Method(mdShtrihLine);
  auto p = Hider();
  auto q = Holding(l);
  HideLinePoligon(*q, *p);
  ExpectPieces({{LineHidden, 20, 80}}, *q);
}

TEST_F(HiddenLinesTest, ALineInFrontOrBesideIsLeftAlone)
{
  for (const ZLine3D& l : {Line({20, 20, 5}, {80, 80, 5}), Line({120, 20, -5}, {180, 80, -5}),
                           Line({-50, 150, -5}, {150, 150, -5})}) {
    auto p = Hider();
    auto q = Holding(l);
    HideLinePoligon(*q, *p);
    ASSERT_EQ(1, q->SpLine3D.Count());
    EXPECT_EQ(l, q->SpLine3D.Items(0).L3D);
  }
}

struct TOverCase {
  double D1; // depth at the first crossing (x = 0)
  double D2; // depth at the second crossing (x = 100)
  bool Cut;
};

void PrintTo(const TOverCase& C, std::ostream* Os) { *Os << C.D1 << " / " << C.D2; }

class LineOverTheFace : public HiddenLinesTest, public ::testing::WithParamInterface<TOverCase> {};

// A line over the whole face, both ends outside: cut in three when a crossing lies
// behind the plane; the first crossing has a slack of 1.0, the second of 0.0001.
TEST_P(LineOverTheFace, IsCutInThreeOnlyWhenACrossingLiesBehind)
{
  Method(mdShtrihLine);
  const TOverCase& c = GetParam();
  const double slope = (c.D2 - c.D1) / 100;
  auto p = Hider();
  auto q = Holding(Line({-20, 50, c.D1 - 20 * slope}, {120, 50, c.D2 + 20 * slope}));
  HideLinePoligon(*q, *p);
  if (c.Cut)
    ExpectPieces({{LineVisible, -20, 0}, {LineHidden, 0, 100}, {LineVisible, 100, 120}}, *q);
  else
    ExpectPieces({{LineVisible, -20, 120}}, *q);
}

INSTANTIATE_TEST_SUITE_P(Depths, LineOverTheFace,
                         ::testing::Values(TOverCase{-5, -5, true}, TOverCase{-0.5, -0.00005, false},
                                           TOverCase{-0.5, -0.0002, true}, TOverCase{-1.5, 0, true},
                                           TOverCase{-0.9, 0, false}));

TEST_F(HiddenLinesTest, CrossingFacesGetOneSeamInsideBothOutlines)
{
  // Q rises through z = 0 at x = 50; P is the smaller square [20, 80] x [10, 60].
  auto q = Face({{0, 0, -25}, {100, 0, 25}, {100, 100, 25}, {0, 100, -25}});
  auto p = Face({{20, 10, 0}, {80, 10, 0}, {80, 60, 0}, {20, 60, 0}});
  const int before = q->SpLine3D.Count();
  PrsPoligonov(*q, *p);
  ASSERT_EQ(before + 1, q->SpLine3D.Count());
  const ZLine3D& s = q->SpLine3D.Items(before).L3D;
  EXPECT_EQ(LineVisible, s.TipL);
  EXPECT_NEAR(50, s.p1.x, 1e-6);
  EXPECT_NEAR(50, s.p2.x, 1e-6);
  EXPECT_NEAR(10, std::min(s.p1.y, s.p2.y), 1e-6);
  EXPECT_NEAR(60, std::max(s.p1.y, s.p2.y), 1e-6);
  EXPECT_NEAR(0, s.p1.z, 1e-6);
  EXPECT_NEAR(0, s.p2.z, 1e-6);
  // Once only: the same seam again is a repeated line.
  PrsPoligonov(*q, *p);
  EXPECT_EQ(before + 1, q->SpLine3D.Count());
}

TEST_F(HiddenLinesTest, CoplanarParallelOrApartFacesGetNoSeam)
{
  auto q = Hider();
  const int before = q->SpLine3D.Count();
  const std::vector<std::vector<ZPoint3D>> others{{{20, 10, 0}, {80, 10, 0}, {80, 60, 0}, {20, 60, 0}},
                                                   {{20, 10, -3}, {80, 10, -3}, {80, 60, -3}, {20, 60, -3}},
                                                   {{300, 0, -25}, {400, 0, 25}, {400, 100, 25}, {300, 100, -25}}};
  for (const auto& o : others) {
    PrsPoligonov(*q, *Face(o));
    EXPECT_EQ(before, q->SpLine3D.Count());
  }
}

TEST_F(HiddenLinesTest, BoxesReachOnlyFromBehind)
{
  const ZLine3D k{0, tpVerh, {0, 0, 0}, {10, 10, 10}};
  EXPECT_TRUE(GabaritReaches({0, tpVerh, {5, 5, -5}, {15, 15, 5}}, k));
  EXPECT_FALSE(GabaritReaches({0, tpVerh, {11, 5, -5}, {15, 15, 5}}, k));  // apart in x
  EXPECT_FALSE(GabaritReaches({0, tpVerh, {5, -9, -5}, {15, -1, 5}}, k));  // apart in y
  EXPECT_FALSE(GabaritReaches({0, tpVerh, {5, 5, 11}, {15, 15, 20}}, k));  // wholly in front
  EXPECT_TRUE(GabaritReaches({0, tpVerh, {5, 5, -50}, {15, 15, -20}}, k)); // wholly behind
}

// Inside Face's outline by more than Margin: an even-odd count of crossings of a
// horizontal ray, independent of the scene's own inside test.
bool DeepInside(const TPoligon& Face, const Pnt& P, double Margin)
{
  bool in = false;
  for (int i = 0; i < Face.Kontur.Count(); ++i) {
    const LIN& s = Face.Kontur.Items(i).Seg();
    const Pnt a = s.pl1, b = s.pl2;
    const Pnt ab = b - a, ap = P - a;
    const double len2 = ab.xp * ab.xp + ab.yp * ab.yp;
    const double t = len2 > 0 ? std::clamp((ap.xp * ab.xp + ap.yp * ab.yp) / len2, 0.0, 1.0) : 0;
    if (std::hypot(P.xp - (a.xp + t * ab.xp), P.yp - (a.yp + t * ab.yp)) <= Margin)
      return false;
    if ((a.yp > P.yp) != (b.yp > P.yp) && P.xp < a.xp + (P.yp - a.yp) * ab.xp / ab.yp)
      in = !in;
  }
  return in;
}

struct TSceneResult {
  double VisibleLength = 0;
  int Visible = 0;
  int Behind = 0; // visible pieces whose middle lies behind a face over it
};

TSceneResult HideCabinets(TOblBufer& Layer, TMetodDraw Method, bool Hide, double FiX = 0.35, double FiY = -0.6)
{
  TScena& s = *WireFrame().ScenaTek;
  s.AllClear();
  s.FiX = FiX;
  s.FiY = FiY;
  TModel3D& m = s.Add(std::make_unique<TModel3D>(1, "row"));
  m.MetodDrawModel = Method;
  m.LoadModelObl(Layer);
  s.ZapolniSpLine3D();
  if (Hide)
    s.HideLine();
  std::vector<const TPoligon*> faces;
  for (int i = 0; i < m.Count(); ++i)
    for (int k = 0; k < m.Items(i).Count(); ++k)
      for (int f = 0; f < m.Items(i).Items(k).Count(); ++f)
        if (m.Items(i).Items(k).Items(f).C > 0)
          faces.push_back(&m.Items(i).Items(k).Items(f));
  TSceneResult r;
  for (const TPoligon* own : faces)
    for (int i = 0; i < own->SpLine3D.Count(); ++i) {
      const ZLine3D& l = own->SpLine3D.Items(i).L3D;
      if (l.TipL != LineVisible)
        continue;
      ++r.Visible;
      r.VisibleLength += Distance3D(l.p1, l.p2);
      const ZPoint3D mid{(l.p1.x + l.p2.x) / 2, (l.p1.y + l.p2.y) / 2, (l.p1.z + l.p2.z) / 2};
      for (const TPoligon* g : faces)
        if (g != own && g->GetOtklPoint(mid) < -0.5 && DeepInside(*g, {mid.x, mid.y}, 0.5)) {
          ++r.Behind;
          break;
        }
    }
  return r;
}

struct TRowCase {
  unsigned Seed;
  double FiX, FiY; // the view
};

void PrintTo(const TRowCase& C, std::ostream* Os) { *Os << "seed " << C.Seed << " view " << C.FiX << ", " << C.FiY; }

class CabinetRows : public HiddenLinesTest, public ::testing::WithParamInterface<TRowCase> {};

// Seeded rows of cabinets with small position noise, holes and finely cut corners,
// seen from several sides: no visible piece is left behind a face, and both hiding
// methods leave the same visible lines (up to pieces that the two methods split
// differently: a new piece equal to a line kept as hidden is not added again).
TEST_P(CabinetRows, LeaveNoVisiblePieceBehindAFace)
{
  const TRowCase& c = GetParam();
  TOblBufer layer(1);
  SceneSupport::AddCabinets(layer, 15, c.Seed, 0.3);
  const TSceneResult before = HideCabinets(layer, mdHideLine, false, c.FiX, c.FiY);
  const TSceneResult hidden = HideCabinets(layer, mdHideLine, true, c.FiX, c.FiY);
  const TSceneResult dashed = HideCabinets(layer, mdShtrihLine, true, c.FiX, c.FiY);
  EXPECT_GT(before.Behind, 100);
  EXPECT_EQ(0, hidden.Behind);
  EXPECT_EQ(0, dashed.Behind);
  EXPECT_LT(hidden.VisibleLength, 0.9 * before.VisibleLength);
  EXPECT_NEAR(hidden.VisibleLength, dashed.VisibleLength, 1e-4 * hidden.VisibleLength);
  EXPECT_NEAR(hidden.Visible, dashed.Visible, 0.02 * hidden.Visible);
}

INSTANTIATE_TEST_SUITE_P(SeedsAndViews, CabinetRows,
                         ::testing::Values(TRowCase{11, 0.35, -0.6}, TRowCase{4711, 0.35, -0.6},
                                           TRowCase{90125, 0.35, -0.6}, TRowCase{77, -0.7, 0.6},
                                           TRowCase{77, 0.1, -0.8}, TRowCase{78, 0.9, 0.2}));

} // namespace
