// The model in vertex buffers, one batch per material, in a real context (Mesa under
// xvfb-run).
#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/TriMesh.h"
#include "view3d/GLRenderer.h"
#include "view3d/RenderCaches.h"

#include "view3d/tests/GLPixels.h"
#include "view3d/tests/GLTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Builds a designer on a real renderer, with one red and one blue material, and tests the vertex
// buffers at two levels. Some tests fill a TGLDataCache directly and look at its batches; another
// paints through the renderer and compares the centre pixel with and without the cache. The
// objects lean on each other in the order textures, renderer, designer, so they are made in that
// order and released in reverse, while the base class still has its context.
class GLModelCacheTest : public TGLContextFixture<120, 120> {
protected:
  void SetUp() override
  {
    TGLContextFixture::SetUp();
    // A skip in the base class's SetUp returns from that function alone, so it has to be asked for
    // here. Going on would use GL without a context.
    if (IsSkipped())
      return;
    FTextures = std::make_unique<TGLTextureCache>(&FGL);
    FRender = std::make_unique<TGLRenderer>(&FGL, FTextures.get());
    FDS = std::make_unique<TDesigner3D>(FRender.get());
    FRender->SetDefaultOptions();
    FRed = FDS->MtList()->AddMaterial("red");
    FRed->SetColorUse(true);
    FRed->SetDiffuseColor(RgbColor(200, 40, 40));
    FBlue = FDS->MtList()->AddMaterial("blue");
    FBlue->SetColorUse(true);
    FBlue->SetDiffuseColor(RgbColor(40, 40, 200));
  }

  void TearDown() override
  {
    // TearDown also runs after a skipped SetUp, when these pointers are still null; reset does
    // nothing then.
    FDS.reset();
    FRender.reset();
    FTextures.reset();
    TGLContextFixture::TearDown();
  }

  // One triangle list of Count triangles, every edge flagged on the first.
  TTriangleList* AddList(TTriMesh* Mesh, TMaterial* Mt, int Count)
  {
    TTriangleList* list = Mesh->AddTriList(Mt);
    list->SetCapacity(Count);
    for (int i = 0; i < Count; ++i) {
      // Each triangle lies in the z = 0 plane with its normal along +z, so the effect of a mesh's
      // matrix is easy to work out.
      T3DTriangle* t = list->Add({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
      t->TexCoord1 = {0.1f, 0.2f};
      t->TexCoord2 = {0.3f, 0.4f};
      t->TexCoord3 = {0.5f, 0.6f};
      t->Edge12 = t->Edge23 = t->Edge31 = i == 0;
    }
    return list;
  }

  TTriMesh* AddMesh() { return TObject3D::CreateOwned<TTriMesh>(FDS->Model()); }

  // A square over the middle of the view, facing it.
  TTriMesh* AddSquare(TMaterial* Mt)
  {
    TTriMesh* mesh = AddMesh();
    // The sides x and y give a normal along +z, towards the viewer. The square covers half of the
    // -1 to 1 view each way, so the centre pixel is well inside it.
    mesh->AddTriList(Mt)->AddRect({-0.5, -0.5, 0}, {1, 0, 0}, {0, 1, 0}, false, true);
    return mesh;
  }

  // Paints one frame by hand and returns its middle pixel. Both matrices are loaded afresh, so
  // model coordinates map straight to the view and a result does not depend on an earlier paint.
  TColor PaintCentre(TModelDrawMode Mode)
  {
    FGL.glClearColor(1, 1, 1, 1);
    FGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    FGL.glMatrixMode(GL_PROJECTION);
    FGL.glLoadIdentity();
    FGL.glOrtho(-1, 1, -1, 1, -10, 10);
    FGL.glMatrixMode(GL_MODELVIEW);
    FGL.glLoadIdentity();
    FRender->BeforeDraw(nullptr);
    FRender->SetDrawMode(Mode);
    FRender->ApplyLighting(FDS->LightList());
    FRender->DrawScene(false);
    FRender->ResetColors();
    FGL.glDisable(GL_LIGHTING);
    FRender->AfterDraw();
    return ReadPixel(FGL, H, W / 2, H / 2);
  }

  std::unique_ptr<TGLTextureCache> FTextures;
  std::unique_ptr<TGLRenderer> FRender;
  std::unique_ptr<TDesigner3D> FDS;
  TMaterial* FRed = nullptr;
  TMaterial* FBlue = nullptr;
};

TEST_F(GLModelCacheTest, BatchesHoldTheTrianglesOfAMaterialInGlobalCoordinates)
{
  AddList(AddMesh(), FRed, 2);
  TTriMesh* moved = AddMesh();
  // The rotation applies first and the translation second; the other order would swing the shift
  // round to the y axis.
  moved->SetLocalMatrix(MultiplyMatrices(CreateTranslationMatrix(5, 0, 0), CreateRotationMatrixZ(1.5707963267948966)));
  AddList(moved, FRed, 1);
  // Without its own material a list takes the mesh's.
  TTriMesh* blue = AddMesh();
  blue->SetMaterial(FBlue);
  AddList(blue, nullptr, 1);

  TGLDataCache cache(FRender.get());
  cache.Update(FDS->Model());
  ASSERT_EQ(cache.Count(), 2);
  const TGLMeshVBO* red = cache.Items(0);
  EXPECT_EQ(red->Material(), FRed);
  // Lists of one material from different meshes share a batch: 2 + 1 triangles make 9 vertices.
  EXPECT_EQ(red->VertexCount(), 9);
  EXPECT_EQ(cache.Items(1)->Material(), FBlue);
  EXPECT_EQ(cache.Items(1)->VertexCount(), 3);
  // The moved list: turned a quarter about z, then moved by 5 along x.
  const TVector3f v = red->Vertices()[7], n = red->Normals()[7];
  EXPECT_NEAR(v.x, 5, 1e-5);
  EXPECT_NEAR(v.y, 1, 1e-5);
  EXPECT_NEAR(n.x, 0, 1e-5);
  EXPECT_NEAR(n.z, 1, 1e-5) << "normals turn but do not move";
  // Texture coordinates reach the buffers multiplied by 10: 0.1 becomes 1 and 0.6 becomes 6.
  EXPECT_FLOAT_EQ(red->TexCoords()[0].x, 1.0f);
  EXPECT_FLOAT_EQ(red->TexCoords()[2].y, 6.0f);
  // Flagged edges only: three of the first triangle of each list.
  EXPECT_EQ(red->LineVertexCount(), 12);
  EXPECT_TRUE(red->Compiled());
  for (GLuint b : red->Buffers())
    EXPECT_NE(b, 0u);

  // A new fill empties the batches and keeps their buffers.
  const auto buffers = red->Buffers();
  cache.Update(FDS->Model());
  ASSERT_EQ(cache.Count(), 2);
  // Still 9 and not 18, so the old contents were dropped before refilling. The pointer taken
  // before stays usable because the batch itself is reused.
  EXPECT_EQ(red->VertexCount(), 9);
  EXPECT_EQ(red->Buffers(), buffers);
}

TEST_F(GLModelCacheTest, AListIsNeverSplitAndAFullBatchTakesNoFurtherList)
{
  TTriMesh* mesh = AddMesh();
  for (int i = 0; i < 3; ++i)
    AddList(mesh, FRed, 3400);  // 10200 vertices each
  TGLDataCache cache(FRender.get());
  cache.Update(FDS->Model());
  // The first list leaves the batch at 10200 vertices, still open, so the second goes in whole and
  // makes 20400. That batch is then full and the third list starts a new one, although the
  // material is the same.
  ASSERT_EQ(cache.Count(), 2);
  EXPECT_EQ(cache.Items(0)->VertexCount(), 20400) << "below the limit it takes the whole next list";
  EXPECT_EQ(cache.Items(1)->VertexCount(), 10200);
  EXPECT_EQ(cache.Items(1)->Material(), FRed);
}

TEST_F(GLModelCacheTest, TheRendererDrawsFromTheCacheAndRefillsItWhenTheModelChanged)
{
  AddSquare(FRed);
  // Painted without buffers, this is the reference for the cached pictures below.
  const TColor direct = PaintCentre(dmShade);
  EXPECT_EQ(FRender->ModelCache(), nullptr) << "off unless switched on";
  EXPECT_LE(ColorDistance(direct, RgbColor(200, 40, 40)), 60);

  FRender->SetUseVBO(true);
  EXPECT_EQ(ColorDistance(PaintCentre(dmShade), direct), 0) << "the same picture from the buffers";
  // The cache is looked at after a paint, which is when the renderer fills it.
  ASSERT_NE(FRender->ModelCache(), nullptr);
  ASSERT_EQ(FRender->ModelCache()->Count(), 1);
  EXPECT_EQ(FRender->ModelCache()->Items(0)->VertexCount(), 6);

  // The meshes do not draw themselves meanwhile: no body is collected for outlines.
  FRender->DrawScene(true);
  EXPECT_TRUE(FRender->BoundaryList().empty());

  // A new mesh shows only once the model reports the change.
  FDS->Model()->Clear();
  AddSquare(FBlue);
  // Clears the flag by hand, so the next paint must still show the red square although the model
  // now holds a blue one.
  FRender->SetModelChanged(false);
  EXPECT_EQ(ColorDistance(PaintCentre(dmShade), direct), 0) << "the cache is kept";
  FRender->SetModelChanged(true);
  EXPECT_LE(ColorDistance(PaintCentre(dmShade), RgbColor(40, 40, 200)), 60);
  // The paint that refills the cache also clears the flag, so later paints reuse the buffers.
  EXPECT_FALSE(FRender->ModelChanged());
  ASSERT_EQ(FRender->ModelCache()->Count(), 2) << "the red batch stays, empty";
  // The emptied red batch keeps its place at index 0 and the blue one follows it, so an index does
  // not change its material on a refill.
  EXPECT_EQ(FRender->ModelCache()->Items(0)->VertexCount(), 0);

  // Switching the buffers off drops the cache at once; switching them on and painting makes a new
  // one for the next check.
  FRender->SetUseVBO(false);
  EXPECT_EQ(FRender->ModelCache(), nullptr);
  FRender->SetUseVBO(true);
  PaintCentre(dmLines);
  ASSERT_NE(FRender->ModelCache(), nullptr);
  FRender->RCDeleting();
  EXPECT_EQ(FRender->ModelCache(), nullptr) << "the buffers leave with the context";
}

}  // namespace
