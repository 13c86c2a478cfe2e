// Bent panels: the mesh split and bent along the bend line, edges refined and made arcs
// again, the bend line of the older radius form and its re-save, and the bent panel
// class of older files in both stored forms.
#include "furniture/ObsoleteBentPanel.h"
#include "furniture/RegisterFurnitureClasses.h"

#include "kernel3d/ClassRegistry3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Material.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"
#include "services/XmlValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The vector operator / acts here as the cross product, whose length is the area of the
// parallelogram on two sides, so half of it is the triangle's area. The winding does not matter.
double Area(const T3DTriangle& T) { return ((T.Vertex2 - T.Vertex1) / (T.Vertex3 - T.Vertex1)).Length() / 2; }

// Two ways lead to a bent mesh here. Some tests put a triangle into the panel by hand and call
// BendMesh directly, so each expected coordinate can be worked out; another goes through Build.
class PanelBendMesh : public testing::Test {
protected:
  // A panel 1000 wide outside any model (accuracy 1), so the split limit is 100.
  std::unique_ptr<TFurnPanel> NewPanel(const T2DElemList& Line)
  {
    auto p = std::make_unique<TFurnPanel>(&DS);
    p->SetThickness(16);
    p->MakeRectangleContour(1000, 400);
    // The bend line is passed by address. The tests declare it before the panel, so it outlives
    // the panel.
    p->SetBentContour(&Line);
    p->SetBent(true);
    return p;
  }
  // One list with a triangle 300 long in x, all normals +z, and an edge along its long side.
  static void AddLongTriangle(TFurnPanel& P)
  {
    // The list is not kept or deleted here. Constructing it with the panel attaches it, and the
    // tests fetch it back through GetTriList.
    auto* list = new TTriangleList(&P, static_cast<TMaterial*>(nullptr));
    T3DTriangle* t = list->Add(TVector3d(0, 0, 0), TVector3d(300, 0, 0), TVector3d(0, 50, 0));
    // All three sides are flagged as outline, which lets the tests see whether splitting passes
    // the flags on correctly.
    t->Edge12 = t->Edge23 = t->Edge31 = true;
    P.TObject3D::GetEdges()->AddLine(TVector3d(0, 0, 0), TVector3d(300, 0, 0));
  }
  // Panels are made with this object's address. As a fixture member it outlives the panels local
  // to a test body.
  TDesigner3D DS;
};

TEST_F(PanelBendMesh, StraightBendSplitsLongTrianglesAndMovesNothing)
{
  T2DElemList line;
  line.AddLine(0, 0, 1000, 0);
  auto p = NewPanel(line);
  AddLongTriangle(*p);
  p->BendMesh();
  const TTriangleList& list = *p->GetTriList(p->TriListsCount() - 1);
  // A length of 300 with pieces of at most 100 needs three triangles or more.
  ASSERT_GE(list.Count(), 3);
  double area = 0;
  int outer = 0;
  for (int i = 0; i < list.Count(); ++i) {
    const T3DTriangle& t = *list.GetTriangle(i);
    const double lo = std::min({t.Vertex1.x, t.Vertex2.x, t.Vertex3.x});
    const double hi = std::max({t.Vertex1.x, t.Vertex2.x, t.Vertex3.x});
    EXPECT_LE(hi - lo, 100 + 1e-9) << i;
    for (const TVector3d* v : {&t.Vertex1, &t.Vertex2, &t.Vertex3}) {
      EXPECT_NEAR(v->z, 0, 1e-12);
      EXPECT_GE(v->y, -1e-12);
    }
    EXPECT_NEAR(t.Normal.z, 1, 1e-12);
    outer += t.Edge12 + t.Edge23 + t.Edge31;
    area += Area(t);
  }
  // Splitting may neither lose nor overlap surface: the pieces must add up to the 7500 of the
  // original triangle.
  EXPECT_NEAR(area, 300 * 50 / 2.0, 1e-6);
  // The outline's three sides are cut into pieces; no inner diagonal is flagged.
  EXPECT_GE(outer, 3);
  // A triangle cut into n pieces without inner points has at most n + 2 outline sides: 3 for one
  // piece, 5 for three. A flagged diagonal would count twice, once in each neighbour, and push the
  // sum over this bound.
  EXPECT_LE(outer, list.Count() + 2);
}

TEST_F(PanelBendMesh, ArcBendTurnsNormalsAndMakesEdgesArcsAgain)
{
  T2DElemList line;
  // A quarter circle of radius 1000 about the origin. A distance x along the flat panel becomes
  // the angle x / 1000, so the triangle's far end at 300 lands at 0.3 radians.
  line.AddArc(T2DPoint(1000, 0), T2DPoint(0, 1000), T2DPoint(0, 0), true);
  auto p = NewPanel(line);
  AddLongTriangle(*p);
  p->BendMesh();
  const TTriangleList& list = *p->GetTriList(p->TriListsCount() - 1);
  for (int i = 0; i < list.Count(); ++i) {
    const T3DTriangle& t = *list.GetTriangle(i);
    const std::pair<const TVector3d*, const TVector3d*> corners[] = {
        {&t.Vertex1, &t.Normal1}, {&t.Vertex2, &t.Normal2}, {&t.Vertex3, &t.Normal3}};
    for (auto [v, n] : corners) {
      // On the circle of the bend, the normal pointing at its centre.
      EXPECT_NEAR(std::hypot(v->x, v->z), 1000, 1e-9);
      // The angle is taken from the bent vertex itself, so the check holds wherever the split
      // placed its points. At angle 0 the flat normal +z has turned to -x.
      const double e = std::atan2(v->z, v->x);
      EXPECT_NEAR(n->x, -std::cos(e), 1e-9);
      EXPECT_NEAR(n->z, -std::sin(e), 1e-9);
      EXPECT_NEAR(n->y, 0, 1e-12);
    }
    // The flat normal of a piece must stay close to its corner normals. A piece spans at most 0.1
    // radians, and cos 0.1 is about 0.995; a normal left unturned or flipped would fail.
    EXPECT_GT(t.Normal.x * t.Normal1.x + t.Normal.z * t.Normal1.z, 0.99) << i;
  }
  const T3DEdgeList& edges = *p->TObject3D::GetEdges();
  // The one straight line gives three edges: the arc first, then the two point edges checked
  // below.
  ASSERT_EQ(edges.Count(), 3);
  const auto* arc = dynamic_cast<const T3DArcEdge*>(edges[0]);
  ASSERT_NE(arc, nullptr);
  EXPECT_NEAR(arc->Radius(), 1000, 1e-6);
  EXPECT_NEAR(arc->Center().Length(), 0, 1e-6);
  for (int i = 1; i < arc->Count(); ++i) {
    EXPECT_LT(std::fabs(arc->GetVertices(i).x - arc->GetVertices(i - 1).x), 100);
  }
  // The line's middle, bent, and the centre of the bend's arc stay as point edges.
  EXPECT_EQ(edges[1]->EdgeType(), T3DEdge::e3tPoint);
  // The middle of the line is at 150, so its angle is 0.15 and it lands near (988.8, 149.4).
  EXPECT_NEAR(edges[1]->First().x, 1000 * std::cos(0.15), 1e-9);
  EXPECT_NEAR(edges[1]->First().z, 1000 * std::sin(0.15), 1e-9);
  EXPECT_EQ(edges[2]->EdgeType(), T3DEdge::e3tPoint);
  EXPECT_NEAR(edges[2]->First().Length(), 0, 1e-12);
}

TEST_F(PanelBendMesh, OwnBuildWrapsTheBoardAroundTheBend)
{
  T2DElemList line;
  line.AddArc(T2DPoint(1000, 0), T2DPoint(0, 1000), T2DPoint(0, 0), true);
  auto p = NewPanel(line);
  p->Build();
  ASSERT_TRUE(p->BuildError().empty()) << p->BuildError();
  int vertices = 0;
  for (int l = 0; l < p->TriListsCount(); ++l) {
    const TTriangleList& list = *p->GetTriList(l);
    for (int i = 0; i < list.Count(); ++i) {
      const T3DTriangle& t = *list.GetTriangle(i);
      for (const TVector3d* v : {&t.Vertex1, &t.Vertex2, &t.Vertex3}) {
        const double r = std::hypot(v->x, v->z);
        // The outer face keeps the bend's radius of 1000 and the thickness of 16 goes towards the
        // centre, which leaves 984 for the inner face.
        EXPECT_GE(r, 984 - 1e-9);
        EXPECT_LE(r, 1000 + 1e-9);
        ++vertices;
      }
    }
  }
  // Keeps the radius checks from passing on an empty or hardly split mesh.
  EXPECT_GT(vertices, 100);
  // The flat panel is 1000 long: one radian of the bend.
  TVector3d mn, mx;
  ASSERT_TRUE(p->CalculateGabarits(mn, mx, IdentityMatrix));
  // The largest x is the outer face at angle 0, and the largest z is the outer face at the far
  // end, about 841.5. The smallest x belongs to the inner face at that end, about 531.7.
  EXPECT_NEAR(mx.x, 1000, 1e-6);
  EXPECT_NEAR(mx.z, 1000 * std::sin(1.0), 1e-6);
  EXPECT_NEAR(mn.x, 984 * std::cos(1.0), 1e-6);
}

TEST_F(PanelBendMesh, WithoutBendLineNothingIsBent)
{
  auto p = std::make_unique<TFurnPanel>(&DS);
  p->MakeRectangleContour(1000, 400);
  AddLongTriangle(*p);
  p->BendMesh();
  EXPECT_FALSE(p->Bent());
  // The triangle is 300 long, over the split limit, yet stays whole: without a bend line BendMesh
  // does not even refine.
  EXPECT_EQ(p->GetTriList(0)->Count(), 1);
}

// ---- the older radius form ------------------------------------------------------------------

struct RadiusCase {
  const char* Name;
  // Signed: the sign selects the side of the bend, and the thickness is taken off the absolute
  // value.
  double Radius;
  bool Bent;
  // Expected arc ends, rounded to two decimals, hence the tolerance of 0.005 where they are
  // compared.
  T2DPoint P1, P2;
  bool ArcDir;
  // GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
  friend void PrintTo(const RadiusCase& c, std::ostream* os) { *os << c.Name; }
};

class PanelRadiusForm : public testing::TestWithParam<RadiusCase> {
protected:
  void SetUp() override { RegisterFurnitureClasses(); }
  TDesigner3D DS;
};

TEST_P(PanelRadiusForm, LoadsBentAndReSavesAsBendLine)
{
  const RadiusCase& c = GetParam();
  TFurnPanel flat(&DS);
  flat.SetThickness(16);
  flat.MakeRectangleContour(500, 300);
  pugi::xml_document xml;
  pugi::xml_node node = xml.append_child("Panel");
  flat.SaveToXml(node);
  // The older form is imitated by adding its two values to the node of a saved flat panel.
  XmlWriteFloat(node, "BentRad", c.Radius);
  XmlWriteFloat(node, "BentPos", 0);

  TFurnPanel p(&DS);
  p.LoadFromXml(node);
  ASSERT_EQ(p.Bent(), c.Bent);
  if (!c.Bent) {
    EXPECT_EQ(p.BentContour(), nullptr);
    return;
  }
  // An ASSERT inside the lambda leaves only the lambda, so the test goes on after a failed check.
  auto check = [&](const TFurnPanel& Q) {
    ASSERT_NE(Q.BentContour(), nullptr);
    ASSERT_EQ(Q.BentContour()->Count(), 1);
    const T2DArc& arc = Q.BentContour()->First()->AsArc();
    EXPECT_NEAR(arc.ArcRadius(), 284, 1e-9);
    EXPECT_NEAR(arc.Center.x, 0, 1e-12);
    EXPECT_NEAR(arc.Center.y, 0, 1e-12);
    EXPECT_NEAR(arc.Pos1.x, c.P1.x, 0.005);
    EXPECT_NEAR(arc.Pos1.y, c.P1.y, 0.005);
    EXPECT_NEAR(arc.Pos2.x, c.P2.x, 0.005);
    EXPECT_NEAR(arc.Pos2.y, c.P2.y, 0.005);
    EXPECT_EQ(arc.ArcDir, c.ArcDir);
    // The arc is as long as the panel is wide, so bending does not stretch the board.
    EXPECT_NEAR(arc.ObjLength(), 500, 1e-9);
  };
  check(p);
  pugi::xml_document again;
  pugi::xml_node saved = again.append_child("Panel");
  p.SaveToXml(saved);
  EXPECT_TRUE(saved.child("BentContour"));
  TFurnPanel q(&DS);
  q.LoadFromXml(saved);
  EXPECT_TRUE(q.Bent());
  // The radius must still be 284 after the second load. Taking the thickness off again would give
  // 268.
  check(q);
}

INSTANTIATE_TEST_SUITE_P(
    Radii, PanelRadiusForm,
    testing::Values(RadiusCase{"Positive", 300, true, {-218.94, -180.89}, {218.94, -180.89}, true},
                    RadiusCase{"Negative", -300, true, {-218.94, 180.89}, {218.94, 180.89}, false},
                    // The thickness uses the radius up: no arc, never a division by zero.
                    RadiusCase{"UsedUp", 16.0005, false, {}, {}, false},
                    RadiusCase{"ThicknessOnly", -16, false, {}, {}, false}),
    [](const testing::TestParamInfo<RadiusCase>& i) { return std::string(i.param.Name); });

TEST(RadiusBendLine, NoArcWithoutRadiusOrWidth)
{
  T2DElemList line;
  // A marker element: the refused calls below must leave it alone, and the successful one must
  // replace it.
  line.AddLine(1, 2, 3, 4);
  EXPECT_FALSE(MakeRadiusBendLine(300, 0, 16, 0, line));
  EXPECT_FALSE(MakeRadiusBendLine(0.0005, 0, 0, 500, line));
  // The remainder of 0.0009 is not zero but still counts as no radius.
  EXPECT_FALSE(MakeRadiusBendLine(16.0009, 0, 16, 500, line));
  EXPECT_EQ(line.Count(), 1);
  ASSERT_TRUE(MakeRadiusBendLine(-100, 50, 0, 100, line));
  // One element again means the marker is gone; an appended arc would make two.
  ASSERT_EQ(line.Count(), 1);
  EXPECT_NEAR(line.First()->AsArc().Center.x, 50, 1e-12);
  EXPECT_NEAR(line.First()->ObjLength(), 100, 1e-9);
}

// ---- the bent panel of older files ----------------------------------------------------------

class ObsoleteBentPanelStore : public testing::Test {
protected:
  void SetUp() override { RegisterFurnitureClasses(); }
  std::unique_ptr<TObsoleteBentPanel> Full()
  {
    auto p = std::make_unique<TObsoleteBentPanel>(&DS);
    p->Contour().AddRectangle(0, 0, 600, 400);
    p->SetThickness(18);
    // Differs from the panel's thickness of 18, so mixing up the two values would show.
    p->SetMaterialThickness(16.5);
    TFurnPlastic* a = p->BentMaterials().Add();
    a->Material = "Oak";
    a->Thickness = 0.6;
    TFurnPlastic* b = p->BentMaterials().Add();
    b->Material = "Paper";
    b->Thickness = 0.2;
    b->Side = fpfBack;
    return p;
  }
  static void ExpectSameFacings(const TObsoleteBentPanel& A, const TObsoleteBentPanel& B)
  {
    // The counts must agree before the loop indexes both lists, so this one has to stop the
    // function.
    ASSERT_EQ(A.BentMaterials().Count(), B.BentMaterials().Count());
    for (int i = 0; i < A.BentMaterials().Count(); ++i) {
      EXPECT_EQ(A.BentMaterials().Plastics(i)->Material, B.BentMaterials().Plastics(i)->Material);
      // Compared exactly, so 0.6 and 0.2 must come back from either stored form without rounding.
      EXPECT_EQ(A.BentMaterials().Plastics(i)->Thickness, B.BentMaterials().Plastics(i)->Thickness);
      EXPECT_EQ(A.BentMaterials().Plastics(i)->Side, B.BentMaterials().Plastics(i)->Side);
    }
  }
  TDesigner3D DS;
};

TEST_F(ObsoleteBentPanelStore, RegisteredUnderItsOldNumberAndTag)
{
  EXPECT_EQ(Registered3DClasses().Get3DClass(999), &TObsoleteBentPanel::ClassInfo);
  EXPECT_EQ(Registered3DClasses().Get3DClass("ObsoleteBentPanel"), &TObsoleteBentPanel::ClassInfo);
  // The reverse lookup matters for writing, as the first two do for reading.
  EXPECT_EQ(Registered3DClasses().GetStreamID(&TObsoleteBentPanel::ClassInfo), 999);
}

TEST_F(ObsoleteBentPanelStore, BinaryFormRoundTrips)
{
  auto p = Full();
  TXBSDoc doc;
  p->SaveToXBS(&doc);
  TXBSNode* materials = doc.FindNode("BentMaterials");
  ASSERT_NE(materials, nullptr);
  ASSERT_EQ(materials->Count(), 2);
  EXPECT_EQ(materials->GetNode(0)->GetName(), "Plastic");
  TObsoleteBentPanel q(&DS);
  // A facing already present before loading must be replaced: two are expected afterwards, not
  // three.
  q.BentMaterials().Add();
  q.LoadFromXBS(&doc);
  EXPECT_EQ(q.MaterialThickness(), 16.5);
  EXPECT_EQ(q.Thickness(), 18);
  EXPECT_EQ(q.Contour().Count(), 4);
  ExpectSameFacings(*p, q);

  // Without facings no node is written, and the board thickness is always.
  TObsoleteBentPanel bare(&DS);
  TXBSDoc bareDoc;
  bare.SaveToXBS(&bareDoc);
  EXPECT_EQ(bareDoc.FindNode("BentMaterials"), nullptr);
  EXPECT_NE(bareDoc.FindNode("MatThick"), nullptr);
}

TEST_F(ObsoleteBentPanelStore, XmlFormRoundTripsWithoutTheBoardThickness)
{
  auto p = Full();
  pugi::xml_document xml;
  pugi::xml_node node = xml.append_child("ObsoleteBentPanel");
  p->SaveToXml(node);
  EXPECT_TRUE(node.child("BentMaterials"));
  TObsoleteBentPanel q(&DS);
  q.LoadFromXml(node);
  // The value is still that of a new panel, since this form does not carry the 16.5.
  EXPECT_EQ(q.MaterialThickness(), 0);
  EXPECT_EQ(q.Thickness(), 18);
  ExpectSameFacings(*p, q);
}

TEST_F(ObsoleteBentPanelStore, BuildsAsAPlainExtrusion)
{
  auto p = Full();
  p->Build();
  TVector3d mn, mx;
  ASSERT_TRUE(p->CalculateGabarits(mn, mx, IdentityMatrix));
  EXPECT_NEAR(mx.x - mn.x, 600, 1e-9);
  // The depth is the panel's 18, not the board's 16.5, and the facings add nothing to it.
  EXPECT_NEAR(mx.z - mn.z, 18, 1e-9);
}

} // namespace
