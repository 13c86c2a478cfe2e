/*
 * Caches what drawing derives from the model: the boundary contours of bodies for one view, and
 * vertex buffers with triangles and edge lines batched by material. A contour is rendered on first
 * request and stays until a view arrives that is more than a scale and a translation away. An
 * update empties the batches, walks the object tree to refill them and then uploads them. Drawing
 * takes its data from the uploaded buffers and does nothing when the buffer entry points are
 * absent.
 */
#include "view3d/RenderCaches.h"

#include "geometry/Matrix3D.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/TriMesh.h"
#include "view3d/GLRenderer.h"

#include <cmath>

namespace {

// The cached view and a new one differ only by a scale and a translation when their
// quotient has no rotation and no perspective part.
bool ScalesAndTranslates(const TMatrix4& D)
{
  // Points are row vectors, so row 3 holds the translation and column 3 the perspective part. The
  // diagonal and row 3 are left free: a diagonal of (2, 3, 1) with a shift passes, while a turn by
  // one degree about z puts about 0.017 off the diagonal and fails.
  constexpr double eps = 1e-10;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      if (i != j && std::fabs(D[i][j]) > eps)
        return false;
    if (std::fabs(D[i][3]) > eps)
      return false;
  }
  return true;
}

}  // namespace

TBoundaryContoursCache::TBoundaryContoursCache()
{
  FContours.reserve(10);
  // The detector renders under the cached view from the start.
  FBD.SetTransformMatrix(FTransformMatrix);
}

TBoundaryContoursCache::~TBoundaryContoursCache() = default;

void TBoundaryContoursCache::SetTransformMatrix(const TMatrix4& Value)
{
  // Cached screen back to the world, then onto the new screen.
  const TMatrix4 d = MultiplyMatrices(Value, MatrixInverse(FTransformMatrix));
  if (ScalesAndTranslates(d)) {
    // FTransformMatrix stays as it is, because the cached contours belong to it. Two zooms by 2 in
    // a row therefore give a d that scales by 4, measured from the cached view and not from the
    // last one.
    FAdvTransMatrix = d;
    return;
  }
  FAdvTransMatrix = IdentityMatrix;
  FTransformMatrix = Value;
  FBD.SetTransformMatrix(Value);
  // Destroys the contours, so pointers handed out by GetBoundary end here.
  FContours.clear();
}

TBodyBoundaryContour* TBoundaryContoursCache::GetBoundary(TTriangleList* Body)
{
  // The key is the address alone: a body whose shape changed keeps its old contour until the map
  // is cleared.
  if (auto it = FContours.find(Body); it != FContours.end())
    return it->second.get();
  FBD.Render(Body);
  auto contour = std::make_unique<TBodyBoundaryContour>();
  contour->Lines = FBD.Boundary();
  contour->Body = Body;
  TBodyBoundaryContour* result = contour.get();
  FContours.emplace(Body, std::move(contour));
  return result;
}

TGLMeshVBO::TGLMeshVBO(const TGLEntryPoints* GL, TMaterial* AMaterial) : FGL(GL), FMaterial(AMaterial)
{
  FVertices.reserve(InitialVertices);
  FNormals.reserve(InitialVertices);
  FTexCoords.reserve(InitialVertices);
  FLines.reserve(InitialLines);
}

TGLMeshVBO::~TGLMeshVBO()
{
  if (FCompiled && FGL->glDeleteBuffers)
    FGL->glDeleteBuffers(static_cast<GLsizei>(FVBOBuffers.size()), FVBOBuffers.data());
}

void TGLMeshVBO::AddTriList(const TTriangleList* List, const TMatrix4& Matrix)
{
  auto point = [&](const TVector3d& p) { return static_cast<TVector3f>(TransformPoint(p, Matrix)); };
  for (int i = 0; i < List->Count(); ++i) {
    const T3DTriangle* t = List->GetTriangle(i);
    const TVector3f a = point(t->Vertex1), b = point(t->Vertex2), c = point(t->Vertex3);
    // Vertices are not shared between triangles. Normals and texture coordinates grow in step,
    // three per triangle, since glDrawArrays takes the same index from all three arrays.
    FVertices.insert(FVertices.end(), {a, b, c});
    for (const TVector3d* n : {&t->Normal1, &t->Normal2, &t->Normal3})
      FNormals.push_back(static_cast<TVector3f>(TransformDirection(*n, Matrix)));
    for (const TVector2f* uv : {&t->TexCoord1, &t->TexCoord2, &t->TexCoord3})
      FTexCoords.push_back({uv->x * 10, uv->y * 10});
    if (t->Edge12)
      FLines.insert(FLines.end(), {a, b});
    if (t->Edge23)
      FLines.insert(FLines.end(), {b, c});
    if (t->Edge31)
      FLines.insert(FLines.end(), {c, a});
  }
}

// The buffer names and the vectors' capacity survive for a refill. Draw counts come from the
// vectors, so a cleared batch draws nothing and a refilled one needs Compile before it is drawn.
void TGLMeshVBO::Clear()
{
  FVertices.clear();
  FNormals.clear();
  FTexCoords.clear();
  FLines.clear();
}

void TGLMeshVBO::Compile()
{
  if (!FGL->glGenBuffers)
    return;
  if (!FCompiled) {
    FGL->glGenBuffers(static_cast<GLsizei>(FVBOBuffers.size()), FVBOBuffers.data());
    FCompiled = true;
  }
  auto upload = [&](GLuint Buffer, const void* Data, size_t Bytes) {
    FGL->glBindBuffer(GL_ARRAY_BUFFER, Buffer);
    FGL->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Bytes), Data, GL_STATIC_DRAW);
  };
  if (!FVertices.empty()) {
    upload(FVBOBuffers[0], FVertices.data(), FVertices.size() * sizeof(TVector3f));
    upload(FVBOBuffers[1], FNormals.data(), FNormals.size() * sizeof(TVector3f));
    upload(FVBOBuffers[2], FTexCoords.data(), FTexCoords.size() * sizeof(TVector2f));
  }
  if (!FLines.empty())
    upload(FVBOBuffers[3], FLines.data(), FLines.size() * sizeof(TVector3f));
  FGL->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void TGLMeshVBO::DrawTriangles()
{
  if (!FCompiled || FVertices.empty())
    return;
  FGL->glBindBuffer(GL_ARRAY_BUFFER, FVBOBuffers[0]);
  // The pointer call latches the buffer bound at that moment, and nullptr means offset 0 in it;
  // hence the bind before each one.
  FGL->glVertexPointer(3, GL_FLOAT, 0, nullptr);
  FGL->glBindBuffer(GL_ARRAY_BUFFER, FVBOBuffers[1]);
  FGL->glNormalPointer(GL_FLOAT, 0, nullptr);
  FGL->glBindBuffer(GL_ARRAY_BUFFER, FVBOBuffers[2]);
  FGL->glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
  FGL->glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(FVertices.size()));
}

void TGLMeshVBO::DrawLines()
{
  if (!FCompiled || FLines.empty())
    return;
  FGL->glBindBuffer(GL_ARRAY_BUFFER, FVBOBuffers[3]);
  FGL->glVertexPointer(3, GL_FLOAT, 0, nullptr);
  FGL->glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(FLines.size()));
}

TGLDataCache::TGLDataCache(TGLRenderer* ARenderer) : FRenderer(ARenderer) {}

TGLDataCache::~TGLDataCache() { Clear(); }

void TGLDataCache::Clear() { FItems.clear(); }

void TGLDataCache::Update(TObject3D* Model)
{
  for (auto& batch : FItems)
    batch->Clear();
  if (Model)
    AddObject(Model);
  // Uploading waits until the whole tree has been added, as several meshes can share one batch.
  for (auto& batch : FItems)
    batch->Compile();
}

void TGLDataCache::AddObject(TObject3D* Obj)
{
  if (Obj->IsList()) {
    T3DObjectList* list = Obj->AsList();
    for (int i = 0; i < list->Count(); ++i)
      AddObject((*list)[i]);
  } else if (Obj->IsMesh()) {
    AddMesh(Obj->AsMesh());
  }
}

void TGLDataCache::AddMesh(TTriMesh* Mesh)
{
  const TMatrix4 g = Mesh->GlobalMatrix();
  for (int l = 0; l < Mesh->TriListsCount(); ++l) {
    TTriangleList* list = Mesh->GetTriList(l);
    TMaterial* mt = list->Material();
    if (!mt && FRenderer->DrawNullMaterialAsDefault())
      mt = Mesh->Material();
    TGLMeshVBO* batch = nullptr;
    // Room is checked before adding and a list is never split, so a batch just under the limit
    // still takes a whole list and may end above it.
    for (auto& b : FItems)
      if (b->Material() == mt && b->VertexCount() < MaxBatchVertices) {
        batch = b.get();
        break;
      }
    if (!batch)
      batch = FItems.emplace_back(std::make_unique<TGLMeshVBO>(FRenderer->GL(), mt)).get();
    batch->AddTriList(list, g);
  }
}

void TGLDataCache::DrawTriangles(TRenderer* RD)
{
  const TGLEntryPoints& gl = *FRenderer->GL();
  if (!gl.glBindBuffer)
    return;
  gl.glEnableClientState(GL_VERTEX_ARRAY);
  gl.glEnableClientState(GL_NORMAL_ARRAY);
  gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  for (auto& batch : FItems) {
    RD->SetMaterial(batch->Material());
    batch->DrawTriangles();
  }
  gl.glDisableClientState(GL_VERTEX_ARRAY);
  gl.glDisableClientState(GL_NORMAL_ARRAY);
  gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  // With a buffer still bound, later client-side array pointers would be read as offsets into it.
  gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void TGLDataCache::DrawLines()
{
  const TGLEntryPoints& gl = *FRenderer->GL();
  if (!gl.glBindBuffer)
    return;
  // Positions alone are enabled here, as the line buffer carries no normals or texture
  // coordinates.
  gl.glEnableClientState(GL_VERTEX_ARRAY);
  for (auto& batch : FItems)
    batch->DrawLines();
  gl.glDisableClientState(GL_VERTEX_ARRAY);
  gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
}
