// Extrusion bodies built with their own mesh code: sides, faces, edges, texture
// coordinates, holes, clip planes and Z limits.
#include "geometry/Routines3D.h"
#include "kernel3d/ClassRegistry3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"

#include "kernel3d/tests/BodyTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using TAccurateExtrusion = TAccurate<TExtrusionBody>;

int Sides(const TTriMesh& Mesh)
{
  int n = 0;
  for (int i = 0; i < Mesh.TriListsCount(); ++i) {
    n += dynamic_cast<TExtrusionSide*>(Mesh.GetTriList(i)) ? 1 : 0;
  }
  return n;
}

class Extrusion : public testing::Test {
protected:
  TAccurateExtrusion* Body(double Thickness)
  {
    auto* body = TObject3D::CreateOwned<TAccurateExtrusion>(DS.Model());
    body->SetThickness(Thickness);
    return body;
  }
  TDesigner3D DS;
};

TEST_F(Extrusion, RectangleOfFourLines)
{
  TAccurateExtrusion* body = Body(16);
  body->Contour().AddRectangle(0, 0, 100, 50);
  body->Build();
  // Four sides, then bottom and top.
  ASSERT_EQ(body->TriListsCount(), 6);
  EXPECT_EQ(Sides(*body), 4);
  int sideTriangles = 0;
  double maxU = 0;
  for (int i = 0; i < 4; ++i) {
    TTriangleList* side = body->GetTriList(i);
    ASSERT_EQ(side->Count(), 2);
    sideTriangles += side->Count();
    const T3DTriangle* t1 = side->GetTriangle(0);
    const T3DTriangle* t2 = side->GetTriangle(1);
    // The quad's border is flagged, its diagonal (A-D) is not.
    EXPECT_FALSE(t1->Edge12);
    EXPECT_TRUE(t1->Edge23 && t1->Edge31);
    EXPECT_TRUE(t2->Edge12 && t2->Edge23);
    EXPECT_FALSE(t2->Edge31);
    // Outward, flat.
    const TVector3d center(50, 25, 8);
    EXPECT_GT((t1->Vertex1 - center) * t1->Normal, 0);
    EXPECT_EQ(t1->Normal1, t1->Normal);
    EXPECT_FLOAT_EQ(t1->TexCoord1.y, 0);
    EXPECT_FLOAT_EQ(t1->TexCoord3.y, 16);
    maxU = std::max(maxU, static_cast<double>(t2->TexCoord2.x));
  }
  EXPECT_EQ(sideTriangles, 8);
  EXPECT_DOUBLE_EQ(maxU, 300);
  EXPECT_EQ(body->GetEdgesCount(), 16);
  EXPECT_EQ(CountEdges(body, T3DEdge::e3tLine), 16);
  TTriangleList* bottom = body->GetTriList(4);
  TTriangleList* top = body->GetTriList(5);
  ASSERT_EQ(bottom->Count(), 2);
  ASSERT_EQ(top->Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const T3DTriangle* b = bottom->GetTriangle(i);
    const T3DTriangle* t = top->GetTriangle(i);
    EXPECT_EQ(b->Normal, TVector3d(0, 0, -1));
    EXPECT_EQ(TriangleNormal(b->Vertex1, b->Vertex2, b->Vertex3), TVector3d(0, 0, -1));
    EXPECT_EQ(t->Normal, TVector3d(0, 0, 1));
    EXPECT_EQ(TriangleNormal(t->Vertex1, t->Vertex2, t->Vertex3), TVector3d(0, 0, 1));
    EXPECT_DOUBLE_EQ(b->Vertex1.z, 0);
    EXPECT_DOUBLE_EQ(t->Vertex2.z, 16);
    // Face texture coordinates are the vertices' x and y.
    EXPECT_FLOAT_EQ(b->TexCoord1.x, static_cast<float>(b->Vertex1.x));
    EXPECT_FLOAT_EQ(b->TexCoord2.y, static_cast<float>(b->Vertex2.y));
    // Two of three edges of each half of the rectangle lie on its border.
    EXPECT_EQ(int(b->Edge12) + int(b->Edge23) + int(b->Edge31), 2);
  }
  EXPECT_EQ(body->GMin(), TVector3d(0, 0, 0));
  EXPECT_EQ(body->GMax(), TVector3d(100, 50, 16));
}

TEST_F(Extrusion, NegativeThicknessLiesBelowZero)
{
  TAccurateExtrusion* body = Body(-16);
  body->Contour().AddRectangle(0, 0, 100, 50);
  body->Build();
  const T3DTriangle* b = body->GetTriList(4)->GetTriangle(0);
  const T3DTriangle* t = body->GetTriList(5)->GetTriangle(0);
  EXPECT_DOUBLE_EQ(b->Vertex1.z, -16);
  EXPECT_EQ(b->Normal, TVector3d(0, 0, -1));
  EXPECT_DOUBLE_EQ(t->Vertex1.z, 0);
  EXPECT_EQ(t->Normal, TVector3d(0, 0, 1));
  double zMin, zMax;
  body->CalcZLimits(zMin, zMax);
  EXPECT_DOUBLE_EQ(zMin, -16);
  EXPECT_DOUBLE_EQ(zMax, 0);
}

TEST_F(Extrusion, LoneCircle)
{
  TAccurateExtrusion* body = Body(10);
  body->Contour().AddCircle(0, 0, 10);
  body->Build();
  ASSERT_EQ(Sides(*body), 1);
  TTriangleList* side = body->GetTriList(0);
  // 2 pi / (2 acos 0.9) = 6.97 segments.
  EXPECT_EQ(side->Count(), 14);
  for (int i = 0; i < side->Count(); ++i) {
    const T3DTriangle* t = side->GetTriangle(i);
    EXPECT_FALSE(t->Edge31 || (i % 2 == 1 && t->Edge23)) << i;
    // Smooth: vertex normals are radial.
    const TVector3d radial = TVector3d(t->Vertex1.x, t->Vertex1.y, 0) / 10.0;
    EXPECT_EQ(t->Normal1, radial);
  }
  EXPECT_EQ(CountEdges(body, T3DEdge::e3tCircle), 2);
  EXPECT_EQ(CountEdges(body, T3DEdge::e3tLine), 0);
  EXPECT_TRUE(body->HasArcsOrCircles());
  EXPECT_EQ(body->Edges()->GetEdge(0)->Count(), 8);
}

TEST_F(Extrusion, ArcSegmentsFollowTheAccuracy)
{
  struct TCase {
    double Radius, Accuracy;
    int Segments;
  } cases[] = {{0.5, 1.0, 5}, {100, 1.0, 11}, {100, 0.1, 35}, {1000, 0.01, 100}};
  for (const TCase& c : cases) {
    TAccurateExtrusion* body = Body(5);
    body->Accuracy = c.Accuracy;
    // A half disc: the arc runs counter-clockwise from (r, 0) to (-r, 0), closed by a line.
    body->Contour().AddArc(T2DPoint{c.Radius, 0}, T2DPoint{-c.Radius, 0}, T2DPoint{0, 0}, true);
    body->Contour().AddLine(-c.Radius, 0, c.Radius, 0);
    body->Build();
    int arcTriangles = 0;
    for (int i = 0; i < body->TriListsCount(); ++i) {
      TTriangleList* l = body->GetTriList(i);
      if (dynamic_cast<TExtrusionSide*>(l) && l->Count() != 2) {
        arcTriangles = l->Count();
      }
    }
    EXPECT_EQ(arcTriangles, 2 * c.Segments) << c.Radius << " " << c.Accuracy;
  }
}

TEST_F(Extrusion, HoleSidesFaceIntoTheHole)
{
  TAccurateExtrusion* body = Body(16);
  body->Contour().AddRectangle(0, 0, 100, 100);
  // The hole given counter-clockwise as well: the ordering turns it.
  body->Contour().AddRectangle(40, 40, 60, 60);
  body->Build();
  ASSERT_EQ(Sides(*body), 8);
  int inward = 0;
  for (int i = 0; i < 8; ++i) {
    const T3DTriangle* t = body->GetTriList(i)->GetTriangle(0);
    const TVector3d mid = (t->Vertex1 + t->Vertex2) / 2.0;
    const bool onHole = mid.x > 39 && mid.x < 61 && mid.y > 39 && mid.y < 61;
    if (onHole) {
      // Out of the material: toward the hole's centre.
      EXPECT_LT((mid - TVector3d(50, 50, mid.z)) * t->Normal, 0);
      ++inward;
    }
  }
  EXPECT_EQ(inward, 4);
  // The faces leave the hole open: their area is the ring's.
  for (int f : {8, 9}) {
    EXPECT_NEAR(body->GetTriList(f)->SurfaceArea(), 100 * 100 - 20 * 20, 1e-6);
  }
}

TEST_F(Extrusion, ShortLinesAndOpenChainsAddNothing)
{
  TAccurateExtrusion* body = Body(16);
  body->Contour().AddRectangle(0, 0, 100, 50);
  body->Contour().AddLine(100, 50, 100, 50.0005);
  body->Contour().AddLine(200, 0, 300, 0);
  body->Build();
  EXPECT_EQ(body->GetEdgesCount(), 16);
  EXPECT_EQ(body->TriCount(), 8 + 4);
}

struct TClipCase {
  const char* Name;
  double Thickness;
  TPlane Plane;
  double ZMin, ZMax;
  bool Cut;
  friend void PrintTo(const TClipCase& c, std::ostream* os) { *os << c.Name; }
};

class ExtrusionClip : public testing::TestWithParam<TClipCase> {};

TEST_P(ExtrusionClip, KeepsThePositiveSide)
{
  const TClipCase& c = GetParam();
  TDesigner3D ds;
  auto* body = TObject3D::CreateOwned<TExtrusionBody>(ds.Model());
  body->SetThickness(c.Thickness);
  body->Contour().AddRectangle(0, 0, 100, 50);
  body->ClipPlanes().Add(c.Plane);
  body->Build();
  double zMin, zMax;
  body->CalcZLimits(zMin, zMax);
  EXPECT_NEAR(zMin, c.ZMin, 1e-6);
  EXPECT_NEAR(zMax, c.ZMax, 1e-6);
  // A cut appends its surface as further lists after the four sides and two faces; the
  // lists the cut went through find their silhouettes themselves.
  ASSERT_GE(body->TriListsCount(), 6);
  double area = 0;
  for (int l = 6; l < body->TriListsCount(); ++l) {
    const TTriangleList* cut = body->GetTriList(l);
    for (int i = 0; i < cut->Count(); ++i) {
      const T3DTriangle* t = cut->GetTriangle(i);
      EXPECT_NEAR(t->Vertex1.z, 10, 1e-6);
      EXPECT_GT(t->Normal.z, 0.99);
      area += TriangleArea3D(t->Vertex1, t->Vertex2, t->Vertex3);
    }
  }
  EXPECT_NEAR(area, c.Cut ? 5000 : 0, 1e-3);
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(body->GetTriList(i)->AdvBoundary());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtrusionClip,
    testing::Values(TClipCase{"TopCutAtTen", 16, TPlane{TVector3d(0, 0, -1), 10}, 0, 10, true},
                    TClipCase{"NegativeBodyUntouched", -16, TPlane{TVector3d(0, 0, -1), 10}, -16, 0, false},
                    TClipCase{"ParallelToZCutsNothing", 16, TPlane{TVector3d(1, 0, 0), -50}, 0, 16, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ExtrusionPlanes, TransformClipPlanesMovesThePlanesOfTheFarFace)
{
  TDesigner3D ds;
  for (double thickness : {16.0, -16.0}) {
    auto body = TObject3D::Create<TExtrusionBody>(&ds);
    body->SetThickness(thickness);
    body->ClipPlanes().Add(TPlane{TVector3d(0, 0, -1), 10});
    body->ClipPlanes().Add(TPlane{TVector3d(0, 0, 1), 2});
    body->TransformClipPlanes(5);
    const bool positive = thickness > 0;
    // N.z < 0 planes move on a positive body: d := d - N.z dz.
    EXPECT_DOUBLE_EQ(body->ClipPlanes()[0].d, positive ? 15 : 10);
    EXPECT_DOUBLE_EQ(body->ClipPlanes()[1].d, positive ? 2 : -3);
  }
}

// Damaged values as a model file may hold them: each body is left empty with its reason,
// reported once through the designer, and the body beside it in the model still builds.
struct TDamageCase {
  const char* Name;
  void (*Damage)(TExtrusionBody& Body);
  const char* Reason;
  friend void PrintTo(const TDamageCase& c, std::ostream* os) { *os << c.Name; }
};

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

const TDamageCase DamageCases[] = {
    {"NaN line end", [](TExtrusionBody& b) { b.Contour()[1]->AsLine().Pos2.x = NaN; }, "contour"},
    {"huge line end", [](TExtrusionBody& b) { b.Contour()[2]->AsLine().Pos1.y = 1e300; }, "contour"},
    {"just beyond the limit",
     [](TExtrusionBody& b) { b.Contour()[0]->AsLine().Pos1.x = -ModelCoordinateLimit * 1.0001; }, "contour"},
    {"infinite circle radius", [](TExtrusionBody& b) { b.Contour().AddCircle(50, 25, Inf); }, "contour"},
    {"NaN arc centre", [](TExtrusionBody& b) { b.Contour().AddArc({10, 10}, {20, 10}, {15, NaN}, true); },
     "contour"},
    {"NaN in a nested list", [](TExtrusionBody& b) { b.Contour().AddNewList()->AddLine(NaN, 0, 1, 1); }, "contour"},
    {"NaN thickness", [](TExtrusionBody& b) { b.SetThickness(NaN); }, "thickness"},
    {"huge thickness", [](TExtrusionBody& b) { b.SetThickness(-2e9); }, "thickness"},
    {"NaN clip plane", [](TExtrusionBody& b) { b.ClipPlanes().Add(TPlane{{0, NaN, 1}, -8}); }, "clip plane 1"},
};

class ExtrusionDamage : public testing::TestWithParam<TDamageCase> {};

TEST_P(ExtrusionDamage, LeavesTheBodyEmptyWithItsReasonAndTheModelBuilds)
{
  TDesigner3D ds;
  std::vector<TObject3D*> failed;
  ds.C3DBuildError = [&](TObject3D* Obj) { failed.push_back(Obj); };
  auto* good = TObject3D::CreateOwned<TExtrusionBody>(ds.Model());
  good->Contour().AddRectangle(0, 0, 100, 50);
  auto* bad = TObject3D::CreateOwned<TExtrusionBody>(ds.Model());
  bad->SetThickness(16);
  bad->Contour().AddRectangle(0, 0, 100, 50);
  GetParam().Damage(*bad);
  ds.Model()->Build();
  ASSERT_EQ(failed, std::vector<TObject3D*>{bad});
  EXPECT_NE(bad->BuildError().find(GetParam().Reason), std::string::npos) << bad->BuildError();
  EXPECT_NE(bad->BuildError().find("beyond the model's limits"), std::string::npos) << bad->BuildError();
  EXPECT_EQ(bad->TriCount(), 0);
  EXPECT_EQ(good->BuildError(), "");
  EXPECT_EQ(good->TriCount(), 12);
  // Mended, the body builds again and forgets the failure.
  bad->Contour().Clear();
  bad->Contour().AddRectangle(0, 0, 10, 10);
  bad->SetThickness(16);
  bad->ClipPlanes().Clear();
  bad->Build();
  EXPECT_EQ(bad->BuildError(), "");
  EXPECT_EQ(bad->TriCount(), 12);
  EXPECT_EQ(failed.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Values, ExtrusionDamage, testing::ValuesIn(DamageCases));

// Far from the origin but within the limits, a finely noisy outline builds whole.
TEST(ExtrusionLimits, ANoisyOutlineNearTheLimitBuilds)
{
  TDesigner3D ds;
  auto* body = TObject3D::CreateOwned<TExtrusionBody>(ds.Model());
  body->SetThickness(16);
  std::mt19937 random(113);
  std::uniform_real_distribution<double> noise(-0.5, 0.5);
  const double far = 0.99 * ModelCoordinateLimit - 2000;
  constexpr int n = 400;
  T2DPoint first{}, previous{};
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n;
    const T2DPoint p{far + (1000 + noise(random)) * std::cos(a), far + (1000 + noise(random)) * std::sin(a)};
    if (i == 0) {
      first = p;
    } else {
      body->Contour().AddLine(previous, p);
    }
    previous = p;
  }
  body->Contour().AddLine(previous, first);
  body->Build();
  EXPECT_EQ(body->BuildError(), "");
  // Two caps of n - 2 triangles and a side strip of two a segment.
  EXPECT_EQ(body->TriCount(), 2 * (n - 2) + 2 * n);
}

TEST(ExtrusionPlanes, EmptyBodyHasNoHeight)
{
  TDesigner3D ds;
  auto body = TObject3D::Create<TExtrusionBody>(&ds);
  double zMin = 1, zMax = 1;
  body->CalcZLimits(zMin, zMax);
  EXPECT_EQ(zMin, 0);
  EXPECT_EQ(zMax, 0);
  EXPECT_EQ(body->CalcRealHeight(), 0);
  body->Build();
  EXPECT_EQ(body->TriCount(), 0);
}

} // namespace
