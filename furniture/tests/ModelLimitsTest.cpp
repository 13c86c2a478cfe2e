// The model-limits frame: the defaults of a new object against those a stored one
// reads back, its stored forms, the mesh, edges and grids of the box and of the
// panel modes, the rebuild only on Build, and which rays it stops.
#include "furniture/FurnitureModel.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/RayInfo.h"
#include "kernel3d/Renderer.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr double HalfPi = std::numbers::pi / 2;

int CountEdges(TObject3D& Obj, T3DEdge::TEdgeType Type)
{
  // An object without edges answers 0 here, before Edges() is used, so the loop below starts from
  // a list that has something in it.
  if (Obj.GetEdgesCount() == 0)
    return 0;
  int n = 0;
  for (int i = 0; i < Obj.Edges()->Count(); ++i)
    n += Obj.Edges()->GetEdge(i)->EdgeType() == Type;
  return n;
}

// The corners of the box around every triangle of every list, whichever panel a list belongs to.
// Both corners start inverted, at 1e30 and -1e30, so the first vertex replaces them. A mesh
// without triangles leaves them that way, which fails the comparisons made with real sizes.
void MeshBounds(const TTriMesh& Mesh, TVector3d& Lo, TVector3d& Hi)
{
  Lo = TVector3d(1e30, 1e30, 1e30);
  Hi = TVector3d(-1e30, -1e30, -1e30);
  for (int i = 0; i < Mesh.TriListsCount(); ++i)
    for (int k = 0; k < Mesh.GetTriList(i)->Count(); ++k) {
      const T3DTriangle* t = Mesh.GetTriList(i)->GetTriangle(k);
      for (const TVector3d& v : {t->Vertex1, t->Vertex2, t->Vertex3}) {
        Lo = TVector3d(std::min(Lo.x, v.x), std::min(Lo.y, v.y), std::min(Lo.z, v.z));
        Hi = TVector3d(std::max(Hi.x, v.x), std::max(Hi.y, v.y), std::max(Hi.z, v.z));
      }
    }
}

} // namespace

TEST(ModelLimits, NewObjectDefaults)
{
  TDesigner3D DS;
  auto l = TObject3D::Create<TModelLimits>(&DS);
  // These sizes differ from the 200, 300 and 100 that loading falls back on, and so does
  // LDistance, 200 here against 100. A stored object that lacks its sizes therefore does not come
  // back looking like a new one.
  EXPECT_TRUE(VectorsEqual(l->LimitSize(), {500, 800, 300}));
  EXPECT_DOUBLE_EQ(l->Thickness1(), 16);
  EXPECT_DOUBLE_EQ(l->Thickness2(), 16);
  EXPECT_DOUBLE_EQ(l->GridSize(), 0);
  EXPECT_DOUBLE_EQ(l->LCornerAngle(), HalfPi);
  EXPECT_DOUBLE_EQ(l->LDistance(), 200);
  EXPECT_DOUBLE_EQ(l->LineWidth(), 1);
  EXPECT_EQ(l->DatumMode(), fdmNone);
  EXPECT_EQ(l->ParamType(), pftNone);
  EXPECT_FALSE(l->Active());
  EXPECT_FALSE(l->ForceDraw());
  EXPECT_EQ(l->Name(), "Size");
  EXPECT_EQ(l->Color(), 0x00FF00);
  EXPECT_TRUE(l->HasFlag(o3fLimits));
  EXPECT_EQ(l->RayTraced(), 0);
}

TEST(ModelLimits, StoredWithoutSizesReadsTheSmallerDefaults)
{
  TDesigner3D DS;
  auto l = TObject3D::Create<TModelLimits>(&DS);
  // With no key in the document, the values checked below come from the reader's fallbacks: the
  // 500, 800 and 300 given on creation are overwritten, not kept.
  TXBSDoc empty;
  l->LoadFromXBS(&empty);
  EXPECT_TRUE(VectorsEqual(l->LimitSize(), {200, 300, 100}));
  EXPECT_DOUBLE_EQ(l->LDistance(), 100);
  EXPECT_DOUBLE_EQ(l->LCornerAngle(), HalfPi);
  EXPECT_EQ(l->DatumMode(), fdmNone);
  // Loading rebuilds.
  EXPECT_EQ(l->TriCount(), 12);

  auto x = TObject3D::Create<TModelLimits>(&DS);
  // The pugi node is a handle into this document, so the document has to live until the load is
  // over.
  pugi::xml_document xml;
  x->LoadFromXml(xml.append_child("Limits"));
  EXPECT_TRUE(VectorsEqual(x->LimitSize(), {200, 300, 100}));
  EXPECT_DOUBLE_EQ(x->LDistance(), 100);
}

TEST(ModelLimits, XbsKeysAndRoundTrip)
{
  TDesigner3D DS;
  auto l = TObject3D::Create<TModelLimits>(&DS);
  TXBSDoc plain;
  l->SaveToXBS(&plain);
  EXPECT_DOUBLE_EQ(plain.ReadFloat("Width"), 500);
  EXPECT_DOUBLE_EQ(plain.ReadFloat("Height"), 800);
  EXPECT_DOUBLE_EQ(plain.ReadFloat("Depth"), 300);
  // GridSize is written even at 0, whereas the angle of pi/2 and the mode fdmNone equal their
  // defaults and are left out. The XML form differs: there a grid size of 0 leaves no node.
  EXPECT_NE(plain.FindNode("GridSize"), nullptr);
  EXPECT_EQ(plain.FindNode("LAngle"), nullptr);
  EXPECT_EQ(plain.FindNode("DatumMode"), nullptr);
  // A new object's distance is not the stored default, so it is written.
  EXPECT_DOUBLE_EQ(plain.ReadFloat("LDistance"), 200);
  EXPECT_EQ(plain.FindNode("Thickness1"), nullptr);

  l->SetLimitSize({600, 720, 560});
  l->SetGridSize(32);
  l->SetLCornerAngle(2.0);
  // 100 is the distance a reader assumes, so setting it makes the key disappear, and loading gives
  // 100 again without it.
  l->SetLDistance(100);
  l->SetDatumMode(fdmParallelFaces);
  // Chosen to differ from the default 16: a thickness that had been stored would come back as 22.
  l->SetThickness1(22);
  TXBSDoc doc;
  l->SaveToXBS(&doc);
  EXPECT_EQ(doc.FindNode("LDistance"), nullptr);
  EXPECT_EQ(doc.ReadInteger("DatumMode"), fdmParallelFaces);
  auto back = TObject3D::Create<TModelLimits>(&DS);
  back->LoadFromXBS(&doc);
  EXPECT_TRUE(VectorsEqual(back->LimitSize(), {600, 720, 560}));
  EXPECT_DOUBLE_EQ(back->GridSize(), 32);
  EXPECT_DOUBLE_EQ(back->LCornerAngle(), 2.0);
  EXPECT_DOUBLE_EQ(back->LDistance(), 100);
  EXPECT_EQ(back->DatumMode(), fdmParallelFaces);
  // Thicknesses are not stored.
  EXPECT_DOUBLE_EQ(back->Thickness1(), 16);
}

TEST(ModelLimits, XmlRoundTripAndTheArticlesDatumMode)
{
  TDesigner3D DS;
  auto l = TObject3D::Create<TModelLimits>(&DS);
  l->SetLimitSize({410, 320, 230});
  l->SetDatumMode(fdmFaceFace);
  l->SetLDistance(150);
  pugi::xml_document xml;
  pugi::xml_node node = xml.append_child("Limits");
  l->SaveToXml(node);
  EXPECT_FALSE(node.child("GridSize"));
  EXPECT_FALSE(node.child("LAngle"));
  auto back = TObject3D::Create<TModelLimits>(&DS);
  back->LoadFromXml(node);
  EXPECT_TRUE(VectorsEqual(back->LimitSize(), {410, 320, 230}));
  EXPECT_DOUBLE_EQ(back->LDistance(), 150);
  EXPECT_EQ(back->DatumMode(), fdmFaceFace);

  // Inside a designer that holds an article, the article's mode wins.
  TDesigner3D withArticle;
  // The node carries fdmFaceFace, and loading it in a designer without an article gave just that.
  // Here the model owns an article set to fdmFace before the load, and the same node yields
  // fdmFace.
  auto* article = TObject3D::CreateOwned<TFurnArticle>(withArticle.Model());
  article->DatumMode = fdmFace;
  auto inArticle = TObject3D::Create<TModelLimits>(&withArticle);
  inArticle->LoadFromXml(node);
  EXPECT_EQ(inArticle->DatumMode(), fdmFace);
}

TEST(ModelLimits, BoxMeshEdgesAndGrids)
{
  TDesigner3D DS;
  auto l = TObject3D::Create<TModelLimits>(&DS);
  l->SetLimitSize({10, 20, 30});
  // The setter leaves the mesh alone; this call makes six faces of two triangles each, all in one
  // list.
  l->Build();
  ASSERT_EQ(l->TriListsCount(), 1);
  EXPECT_EQ(l->TriCount(), 12);
  EXPECT_EQ(l->GetMaterialName(), "~$$$ModelLimits");
  ASSERT_NE(l->GetTriList(0)->Material(), nullptr);
  EXPECT_EQ(l->GetTriList(0)->Material()->MaterialName(), "~$$$ModelLimits");
  EXPECT_TRUE(l->Material()->ColorUse());
  EXPECT_FLOAT_EQ(l->Material()->TransparentValue(), 0.75f);
  EXPECT_EQ(CountEdges(*l, T3DEdge::e3tLine), 12);
  EXPECT_EQ(CountEdges(*l, T3DEdge::e3tGrid), 0);
  // Half of 10, 20 and 30. The centre lies on the inner side of every face, so the dot product
  // below is positive exactly when a normal points inward, whichever vertex of the triangle it is
  // measured from.
  const TVector3d centre(5, 10, 15);
  int borderEdges = 0;
  for (int k = 0; k < 12; ++k) {
    const T3DTriangle* t = l->GetTriList(0)->GetTriangle(k);
    // Every normal points into the box.
    EXPECT_GT(t->Normal * (centre - t->Vertex1), 0) << k;
    // The flags mark sides that belong to a face's border. A rectangle split in two gives each
    // triangle two such sides and an unmarked diagonal, so 12 triangles make 24.
    borderEdges += t->Edge12 + t->Edge23 + t->Edge31;
  }
  EXPECT_EQ(borderEdges, 24);
  TVector3d lo, hi;
  MeshBounds(*l, lo, hi);
  EXPECT_TRUE(VectorsEqual(lo, {0, 0, 0}));
  EXPECT_TRUE(VectorsEqual(hi, {10, 20, 30}));

  l->SetGridSize(5);
  l->Build();
  EXPECT_EQ(CountEdges(*l, T3DEdge::e3tGrid), 6);
  // Grid edges sit in the same list as the 12 line edges; the cast gives null for a line edge,
  // which is then passed over.
  for (int i = 0; i < l->Edges()->Count(); ++i)
    if (auto* g = dynamic_cast<T3DGridEdge*>(l->Edges()->GetEdge(i))) {
      EXPECT_FALSE(g->TwoSided());
    }
}

TEST(ModelLimits, NoGridWithoutGridSizeInAnyMode)
{
  TDesigner3D DS;
  // Stepping through the numeric values covers the modes from fdmNone to fdmJoint; one numbered
  // beyond fdmJoint would need the bound moved. A new object per mode keeps the grid size of 50
  // out of the next turn's check without a grid.
  for (int mode = fdmNone; mode <= fdmJoint; ++mode) {
    SCOPED_TRACE(mode);
    auto l = TObject3D::Create<TModelLimits>(&DS);
    l->SetDatumMode(static_cast<TFastenerDatumMode>(mode));
    l->Build();
    EXPECT_GT(l->TriCount(), 0);
    EXPECT_EQ(CountEdges(*l, T3DEdge::e3tGrid), 0);
    l->SetGridSize(50);
    l->Build();
    // fdmNone and fdmBox give 6 grids, as many as a box has faces, fdmFaceFace and fdmJoint give
    // 2, and fdmParallelFaces gives none although a grid size is set. A mode not named here falls
    // through to 1.
    const int expected = mode == fdmParallelFaces ? 0 : mode == fdmNone || mode == fdmBox ? 6
                         : mode == fdmFaceFace || mode == fdmJoint                      ? 2
                                                                                         : 1;
    EXPECT_EQ(CountEdges(*l, T3DEdge::e3tGrid), expected);
  }
}

TEST(ModelLimits, SecondPanelReachesDownForMiniFixesAndShelfPins)
{
  TDesigner3D DS;
  struct TCase {
    TParamFastType Type;
    double LowestY;
  };
  // -800 is the default height taken below zero, -16 one default thickness. With the top at 800 in
  // each case, the mesh spans 1600 for mini-fixes and shelf pins but 816 for screws.
  for (const TCase& c : {TCase{pftMiniFix, -800}, TCase{pftShelfPin, -800}, TCase{pftScrew, -16}}) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    auto l = TObject3D::Create<TModelLimits>(&DS);
    l->SetDatumMode(fdmFaceFace);
    l->SetParamType(c.Type);
    l->Build();
    EXPECT_EQ(l->TriListsCount(), 2);
    TVector3d lo, hi;
    MeshBounds(*l, lo, hi);
    EXPECT_NEAR(lo.y, c.LowestY, 1e-6);
    EXPECT_NEAR(hi.y, 800, 1e-6);
    // Pointers are compared: both lists must share the object's own material, not hold equal
    // copies of it.
    for (int i = 0; i < l->TriListsCount(); ++i)
      EXPECT_EQ(l->GetTriList(i)->Material(), l->Material());
  }
}

TEST(ModelLimits, PanelModesPlaceTheirPanels)
{
  TDesigner3D DS;
  // The bounds follow from the sizes given below. fdmFace centres 500 by 800 on the origin and
  // puts the thickness under zero: -250 to 250, -400 to 400, -16 to 0. In fdmParallelFaces the far
  // side lies at the distance 200 plus a thickness, 216. fdmFaceFace centres the depth, -150 to
  // 150, where fdmJoint runs it from 0 to 300, and fdmFaceButt adds a thickness to the width, 516.
  struct TCase {
    TFastenerDatumMode Mode;
    TVector3d Lo, Hi;
  };
  // W 500, H 800, D 300, both thicknesses 16, distance 200.
  const TCase cases[] = {
      {fdmFace, {-250, -400, -16}, {250, 400, 0}},
      {fdmFaceEdge, {-250, -400, -16}, {250, 400, 0}},
      {fdmParallelFaces, {0, -400, -16}, {500, 400, 216}},
      {fdmFaceFace, {-16, -16, -150}, {500, 800, 150}},
      {fdmJoint, {-16, -16, 0}, {500, 800, 300}},
      {fdmFaceButt, {0, -400, -150}, {516, 400, 150}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Mode));
    auto l = TObject3D::Create<TModelLimits>(&DS);
    l->SetDatumMode(c.Mode);
    l->Build();
    TVector3d lo, hi;
    MeshBounds(*l, lo, hi);
    EXPECT_TRUE(VectorsEqual(lo, c.Lo)) << lo.x << " " << lo.y << " " << lo.z;
    EXPECT_TRUE(VectorsEqual(hi, c.Hi)) << hi.x << " " << hi.y << " " << hi.z;
    EXPECT_GT(l->GetEdgesCount(), 0);
  }
}

TEST(ModelLimits, SizesChangeTheMeshOnlyOnBuild)
{
  TDesigner3D DS;
  auto l = TObject3D::Create<TModelLimits>(&DS);
  l->Build();
  TVector3d lo, hi;
  // Until the next Build the mesh still ends at 500, so code that changes a size has to build
  // before it measures the mesh.
  l->SetWidth(1000);
  MeshBounds(*l, lo, hi);
  EXPECT_DOUBLE_EQ(hi.x, 500);
  l->Build();
  MeshBounds(*l, lo, hi);
  EXPECT_DOUBLE_EQ(hi.x, 1000);
}

TEST(ModelLimits, OnlyRaysTaggedOneHitIt)
{
  TDesigner3D DS;
  auto* l = TObject3D::CreateOwned<TModelLimits>(DS.Model());
  l->Build();
  for (int tag : {0, 1, 2}) {
    SCOPED_TRACE(tag);
    TRayInfo ray(1e6);
    ray.SetTag(tag);
    // The box's normals point inward, so a ray from outside meets the near face, at z 300, from
    // its back. Accepting back faces leaves the tag to decide the result.
    ray.SetIntersectBackFaces(true);
    // Above the middle of the 500 by 800 face and aimed straight down, so the ray does cross the
    // box whatever its tag.
    ray.SetPosition({250, 400, 1000});
    ray.SetDirection({0, 0, -1});
    ray.Start();
    l->RayIntersect(&ray);
    EXPECT_EQ(ray.Intersected(), tag == 1);
  }
}

namespace {

// Counts what the limits hand to the renderer.
class TCountingRenderer : public TNullRenderer {
public:
  explicit TCountingRenderer(bool Rendering) { SetRendering(Rendering); }
  void DrawTriangles(TTriangleList*) override { ++Triangles; }
  void DrawMesh(TTriMesh*) override { ++Meshes; }
  void DrawLines(TVectorList*) override { ++Lines; }
  void SetColor(TColor Color, double Transparency) override
  {
    LastColor = Color;
    LastTransparency = Transparency;
  }
  // Records the value and still passes it to the base class, which the counting overrides do not
  // do. The list keeps the order of the calls, so a width that is set and then replaced shows as
  // two entries.
  void SetLineWidth(double Value) override
  {
    Widths.push_back(Value);
    TNullRenderer::SetLineWidth(Value);
  }
  int Triangles = 0, Meshes = 0, Lines = 0;
  TColor LastColor = 0;
  double LastTransparency = 0;
  std::vector<double> Widths;
};

} // namespace

TEST(ModelLimits, DrawsSeeThroughFillAndItsOwnLineWidth)
{
  TDesigner3D DS;
  auto l = TObject3D::Create<TModelLimits>(&DS);
  l->SetDatumMode(fdmFaceEdge);
  l->SetLineWidth(3);
  l->Build();

  TCountingRenderer fill(true);
  fill.SetMode(rmFill);
  l->Draw(&fill);
  // Fill goes out one triangle list at a time, while the lines mode below hands over the whole
  // mesh once.
  EXPECT_EQ(fill.Triangles, l->TriListsCount());
  EXPECT_EQ(fill.LastColor, 0x00FF00);
  EXPECT_DOUBLE_EQ(fill.LastTransparency, 0.75);

  TCountingRenderer lines(true);
  lines.SetMode(rmLines);
  l->Draw(&lines);
  EXPECT_EQ(lines.Meshes, 1);
  EXPECT_EQ(lines.Triangles, 0);
  // The object's width of 3 comes first and 1 follows, so the renderer is not left at 3. The outer
  // parentheses are needed: without them the comma in the braces would split the macro's
  // arguments.
  EXPECT_EQ(lines.Widths, (std::vector<double>{3, 1}));

  // Three ways to draw nothing: the combined lines and fill mode, a renderer that is not
  // rendering, and the visible-line draw mode even with fill set.
  TCountingRenderer both(true);
  both.SetMode(rmLinesFill);
  l->Draw(&both);
  TCountingRenderer idle(false);
  l->Draw(&idle);
  TCountingRenderer visibleLines(true);
  visibleLines.SetMode(rmFill);
  visibleLines.SetDrawMode(dmVisibleLine);
  l->Draw(&visibleLines);
  for (const TCountingRenderer* r : {&both, &idle, &visibleLines})
    EXPECT_EQ(r->Triangles + r->Meshes, 0);

  // Hidden limits are drawn only when picked or forced.
  DS.SetDrawLimits(false);
  // One renderer serves both draws. Its count is still 0 after the first, so the number read after
  // the second belongs to the forced draw alone.
  TCountingRenderer hidden(true);
  l->Draw(&hidden);
  EXPECT_EQ(hidden.Triangles, 0);
  l->SetForceDraw(true);
  l->Draw(&hidden);
  EXPECT_EQ(hidden.Triangles, l->TriListsCount());
  l->SetForceDraw(false);
  // The limits are still hidden here, and the visible-line mode drew nothing above; ForceDraw
  // overrides both.
  TCountingRenderer forcedVisibleLines(true);
  forcedVisibleLines.SetDrawMode(dmVisibleLine);
  l->SetForceDraw(true);
  l->Draw(&forcedVisibleLines);
  EXPECT_EQ(forcedVisibleLines.Triangles, l->TriListsCount());
}

TEST(ModelLimits, DrawnFirstInLinesModeLastOtherwise)
{
  TDesigner3D DS;
  auto l = TObject3D::Create<TModelLimits>(&DS);
  l->Build();
  // PrepareView works out the order from the designer's draw mode, so it is called again after
  // each change of mode and before ZOrder is read.
  DS.SetDrawMode(dmLines);
  l->PrepareView(IdentityMatrix);
  EXPECT_DOUBLE_EQ(l->ZOrder(), -1e25);
  DS.SetDrawMode(dmShade);
  l->PrepareView(IdentityMatrix);
  EXPECT_DOUBLE_EQ(l->ZOrder(), 1e25);
}
