// Drilling holes into bodies, hole bodies and their silhouettes.
#include "furniture/FurnitureModel.h"
#include "furniture/HoleBodies.h"
#include "furniture/RegisterFurnitureClasses.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"

#include <gtest/gtest.h>

namespace {

// A slab 100 x 100 with its front face at z = 0 and its back at z = -Thickness.
TExtrusionBody* Slab(TDesigner3D& DS, double Thickness)
{
  auto* b = TObject3D::CreateOwned<TExtrusionBody>(DS.Model());
  b->Contour().AddRectangle(-50, -50, 50, 50);
  // The negative thickness extrudes the contour backwards, which leaves the front face at z = 0
  // for holes drilled along -z.
  b->SetThickness(-Thickness);
  b->Build();
  return b;
}

// A case holds the slab and the hole as asked for, then what the drilled hole must be.
// HoleDepthAfter stands apart because drilling may also change the depth of the hole passed in.
struct DrillCase {
  double Panel;
  THoleDrillMode Mode;
  double Depth;
  double StartZ;
  bool Drilled;
  THoleDrillMode DrilledMode;
  double DrilledDepth;
  double HoleDepthAfter;
};

class Drilling : public testing::TestWithParam<DrillCase> {};

TEST_P(Drilling, Table)
{
  const DrillCase& c = GetParam();
  TDesigner3D DS;
  TExtrusionBody* slab = Slab(DS, c.Panel);
  THole hole;
  hole.SetPosition({0, 0, c.StartZ});
  hole.SetDirection({0, 0, -1});
  hole.SetRadius(4);
  hole.SetDepth(c.Depth);
  hole.SetDrillMode(c.Mode);
  // A null result means that nothing was drilled. The drilled hole points back to the source
  // through OldHole, so the source is declared first and outlives it.
  std::unique_ptr<TDrilledHole> d = DrillHole(slab, nullptr, &hole, true);
  ASSERT_EQ(d != nullptr, c.Drilled);
  EXPECT_NEAR(hole.Depth(), c.HoleDepthAfter, 1e-6);
  if (d) {
    EXPECT_EQ(d->DrillMode(), c.DrilledMode);
    EXPECT_NEAR(d->Depth(), c.DrilledDepth, 1e-6);
    // The drilled hole starts on the slab's face even when the source starts 0.05 above it.
    EXPECT_NEAR(d->Position().z, 0, 1e-6);
    EXPECT_EQ(d->OldHole(), &hole);
  }
}

INSTANTIATE_TEST_SUITE_P(Holes, Drilling,
                         testing::Values(DrillCase{16, hdmAutomatic, 10, 0, true, hdmBlind, 10, 10},
                                         DrillCase{8, hdmAutomatic, 10, 0, true, hdmThrough, 8, 10},
                                         DrillCase{16, hdmThrough, 30, 0, true, hdmThrough, 16, 16},
                                         DrillCase{8, hdmThrough, 30, 0.05, true, hdmThrough, 8, 8.05},
                                         DrillCase{200, hdmThrough, 300, 0, false, hdmThrough, 0, 300},
                                         DrillCase{8, hdmBlind, 12, 0, false, hdmBlind, 0, 12},
                                         DrillCase{16, hdmAutomatic, 10, 20, false, hdmBlind, 0, 10}));

TEST(HoleRecord, AssignKeepsTagAndOptionalAndCompareIgnoresContour)
{
  THole a, b;
  a.SetPosition({1, 2, 3});
  a.SetDirection({0, 0, 1});
  a.SetRadius(4);
  a.SetDepth(5);
  a.SetDrillMode(hdmBlind);
  T2DElemList c;
  c.AddRectangle(1, 1);
  a.SetContour(&c);
  b.SetTag(7);
  b.SetOptional(true);
  // Assign brings over the geometry and the contour but leaves the target's own tag and optional
  // flag. With b's contour then removed and a's still there, the two compare as equal.
  b.Assign(a);
  EXPECT_EQ(b.Tag(), 7);
  EXPECT_TRUE(b.Optional());
  ASSERT_NE(b.Contour(), nullptr);
  b.SetContour(nullptr);
  EXPECT_TRUE(a.CompareHole(b));
}

TEST(HoleRecord, BadDrillModeIsReadError)
{
  TXBSDoc doc;
  TXBSNode* n = doc.NodeNew("Hole");
  // A mode outside the known values must stop the reading, not end up in the enum.
  n->WriteInteger("DrillMode", 9);
  THole h;
  EXPECT_THROW(h.LoadFromXBS(n), EReadError);
}

TEST(HoleBody, NewBuildsTwoCirclesAndBox)
{
  RegisterFurnitureClasses();
  TDesigner3D DS;
  auto* h = TObject3D::CreateOwned<TFastenerHole>(DS.Model());
  // No radius or depth is set, so the box below shows the defaults: radius 5 and depth 10.
  h->Build();
  ASSERT_EQ(h->GetEdgesCount(), 4);
  EXPECT_EQ(h->GetEdges()->GetEdge(2)->EdgeType(), T3DEdge::e3tCircle);
  EXPECT_NEAR(h->GetEdges()->GetEdge(3)->GetVertices(0).z, 10, 1e-9);
  TVector3d mn, mx;
  h->CalculateGabarits(mn, mx, IdentityMatrix);
  EXPECT_TRUE(VectorsEqual(mn, {-5, -5, 0}));
  EXPECT_TRUE(VectorsEqual(mx, {5, 5, 10}));
}

TEST(HoleBody, Silhouettes)
{
  THole h;
  h.SetDirection(ZAxis);
  h.SetRadius(5);
  h.SetDepth(10);
  // Starting at -1 shows that the function writes the count itself, even when it is 0.
  int count = -1;
  THoleSilhouette p;
  CalcHoleSilhouette(false, {}, ZAxis, h, nullptr, count, p);
  EXPECT_EQ(count, 0);
  CalcHoleSilhouette(false, {}, XAxis, h, nullptr, count, p);
  ASSERT_EQ(count, 4);
  EXPECT_TRUE(VectorsEqual(p[0], {0, -5, 0}));
  EXPECT_TRUE(VectorsEqual(p[3], {0, 5, 10}));
  // The first argument switches from a view along a direction to a view from a point. From (1, 1,
  // 100) the eye is inside the hole's cylinder of radius 5, so there is no silhouette; from (100,
  // 0, 5) it is outside and gets four points.
  CalcHoleSilhouette(true, {1, 1, 100}, ZAxis, h, nullptr, count, p);
  EXPECT_EQ(count, 0);
  CalcHoleSilhouette(true, {100, 0, 5}, ZAxis, h, nullptr, count, p);
  ASSERT_EQ(count, 4);
  EXPECT_NEAR(p[0].Length(), 5, 1e-9);
}

TEST(HoleBody, RoundTripKeepsHole)
{
  RegisterFurnitureClasses();
  TDesigner3D DS;
  auto* h = TObject3D::CreateOwned<TFastenerHole>(DS.Model());
  h->Hole().SetRadius(3);
  h->Hole().SetDepth(12);
  h->Hole().SetDrillMode(hdmThrough);
  h->Hole().SetTag(4);
  TXBSDoc doc;
  h->SaveToXBS(doc.NodeNew("Obj"));
  auto back = TObject3D::Create<TFastenerHole>(&DS);
  back->LoadFromXBS(doc.FindNode("Obj"));
  EXPECT_TRUE(back->Hole().CompareHole(h->Hole()));
  // The tag is checked on its own, next to the comparison of the two holes.
  EXPECT_EQ(back->Hole().Tag(), 4);
}

TEST(Drilling, ProgressEveryHundredHoles)
{
  TDesigner3D DS;
  TExtrusionBody* slab = Slab(DS, 16);
  auto* f = TObject3D::CreateOwned<TFastener>(DS.Model());
  // The holes share one position, and all 250 must still be kept.
  for (int i = 0; i < 250; ++i) {
    THole* h = f->Holes().NewHole();
    h->SetDirection({0, 0, -1});
    h->SetRadius(1);
    h->SetDepth(5);
  }
  THoleDrilling drilling;
  drilling.AddBody(slab);
  drilling.AddFastener(f);
  std::vector<int> progress;
  drilling.OnProgress = [&](int p, bool&) { progress.push_back(p); };
  drilling.DrillHoles();
  // Progress comes after each full hundred: 100 / 250 is 40 percent and 200 / 250 is 80. The last
  // 50 holes bring no further call, so a listener must not wait for 100.
  EXPECT_EQ(progress, (std::vector<int>{40, 80}));
  EXPECT_EQ(drilling.Bodies()[0]->Holes().Count(), 250);
  EXPECT_TRUE(drilling.Fasteners(0)->IsAllHolesDrilled());
}

} // namespace
