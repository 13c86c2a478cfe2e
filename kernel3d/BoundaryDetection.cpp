/*
 * Projects front-facing triangles to the screen, feeds them to a GLU tessellator as contours of
 * one polygon and turns the loops it reports into closed chains of segments. Both Render overloads
 * end in RenderLists, which resets the pool and the boundary before feeding. GLU then calls the
 * static callbacks with the object as user data, and these pass the state of the current loop
 * along in FCallBackStart, FFirstVertex and FLastVertex. Pool vertices must keep their addresses
 * until the polygon ends, because GLU holds pointers to them.
 */
#include "kernel3d/BoundaryDetection.h"

#include "geometry/Matrix3D.h"
#include "kernel3d/TriMesh.h"

#include <GL/glu.h>

#include <cmath>
#include <new>

namespace {

using TGLUCallback = void (*)();
// GLU takes this relative to the largest coordinate, as a hint for merging: with coordinates up to
// 1000 it stands for a distance of 1.
constexpr double BoundaryEps = 0.001;

} // namespace

TBoundaryDetection::TBoundaryDetection() : FVertexData(InitialPoolSize)
{
  FTess = gluNewTess();
  if (!FTess)
    throw std::bad_alloc();
  gluTessProperty(FTess, GLU_TESS_BOUNDARY_ONLY, GL_TRUE);
  // Overlapping triangles of equal orientation add up to a winding of 2 or more, which still
  // counts as inside, so edges within the union vanish. An odd rule would punch holes where two
  // overlap.
  gluTessProperty(FTess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
  gluTessProperty(FTess, GLU_TESS_TOLERANCE, BoundaryEps);
  // A fixed normal makes GLU work in the screen's xy plane instead of fitting a plane to vertices
  // of differing depth.
  gluTessNormal(FTess, 0, 0, 1);
  gluTessCallback(FTess, GLU_TESS_BEGIN_DATA, reinterpret_cast<TGLUCallback>(&TessBegin));
  gluTessCallback(FTess, GLU_TESS_VERTEX_DATA, reinterpret_cast<TGLUCallback>(&TessVertex));
  gluTessCallback(FTess, GLU_TESS_END_DATA, reinterpret_cast<TGLUCallback>(&TessEnd));
  gluTessCallback(FTess, GLU_TESS_COMBINE_DATA, reinterpret_cast<TGLUCallback>(&TessCombine));
}

TBoundaryDetection::~TBoundaryDetection() { gluDeleteTess(FTess); }

TVector3d* TBoundaryDetection::NewVertex(const TVector3d& P)
{
  // Slots left from earlier renders are overwritten first; the pool grows only once the index
  // reaches its end.
  if (FVertexIndex < FVertexData.size())
    FVertexData[FVertexIndex] = P;
  else
    FVertexData.push_back(P);
  return &FVertexData[FVertexIndex++];
}

void TBoundaryDetection::Render(TTriangleList* TriList)
{
  // Returning here skips the reset, so Boundary() keeps the segments of the previous render.
  if (!TriList)
    return;
  RenderLists(TriList->Owner(), &TriList, 1);
}

void TBoundaryDetection::Render(TTriMesh* Body)
{
  if (!Body)
    return;
  std::vector<TTriangleList*> lists;
  for (int i = 0; i < Body->GetTriListsCount(); ++i)
    lists.push_back(Body->GetTriList(i));
  // All lists go into one polygon, so edges between neighbouring lists disappear too.
  RenderLists(Body, lists.data(), static_cast<int>(lists.size()));
}

void TBoundaryDetection::RenderLists(TTriMesh* Mesh, TTriangleList* const* Lists, int ListCount)
{
  FVertexIndex = 0;
  FBoundary.clear();
  try {
    // Object to world first, then world to screen.
    const TMatrix4 m = Mesh ? MultiplyMatrices(FTransformMatrix, Mesh->GlobalMatrix()) : FTransformMatrix;
    gluTessBeginPolygon(FTess, this);
    try {
      for (int l = 0; l < ListCount; ++l) {
        const TTriangleList* list = Lists[l];
        for (int i = 0; i < list->GetCount(); ++i) {
          const T3DTriangle* t = list->GetTriangle(i);
          // Edge-on triangles, with z = 0, are skipped; the negated form also skips a NaN normal.
          if (!(TransformDirection(t->Normal, m).z > 0))
            continue;
          gluTessBeginContour(FTess);
          for (const TVector3d* v : {&t->Vertex1, &t->Vertex2, &t->Vertex3}) {
            TVector3d* slot = NewVertex(TransformPointPerspective(*v, m));
            // GLU reads three consecutive doubles from the first pointer and hands the second back
            // to TessVertex.
            gluTessVertex(FTess, &slot->x, slot);
          }
          gluTessEndContour(FTess);
        }
      }
    } catch (...) {
      // The polygon is closed on failure too, so that the tessellator can begin another one at the
      // next render.
      gluTessEndPolygon(FTess);
      throw;
    }
    gluTessEndPolygon(FTess);
  } catch (...) {
    // The outline is advisory: a failed render keeps what was reported before it.
  }
}

void TBoundaryDetection::TessBegin(unsigned /*Type*/, void* Data)
{
  static_cast<TBoundaryDetection*>(Data)->FCallBackStart = false;
}

void TBoundaryDetection::TessVertex(void* Vertex, void* Data)
{
  auto* self = static_cast<TBoundaryDetection*>(Data);
  const TVector3d& v = *static_cast<const TVector3d*>(Vertex);
  try {
    // The first vertex of a loop is only remembered; each later one adds a segment from its
    // predecessor. A loop A, B, C gives AB and BC here, and TessEnd adds CA.
    if (self->FCallBackStart) {
      self->FBoundary.emplace_back(self->FLastVertex, v);
    } else {
      self->FCallBackStart = true;
      self->FFirstVertex = v;
    }
  } catch (...) {
    // No exception may cross the tessellator's C frames.
  }
  // Updated even when storing the segment failed, so the next segment starts at the right vertex.
  self->FLastVertex = v;
}

void TBoundaryDetection::TessEnd(void* Data)
{
  auto* self = static_cast<TBoundaryDetection*>(Data);
  if (self->FCallBackStart) {
    try {
      // GLU does not repeat the first vertex of a line loop, so the closing segment is added here.
      self->FBoundary.emplace_back(self->FLastVertex, self->FFirstVertex);
    } catch (...) {
    }
  }
}

// GLU calls this where edges cross or vertices merge; the new point goes into the pool because it
// must outlive the callback.
void TBoundaryDetection::TessCombine(double Coords[3], void* /*VertexData*/[4], float /*Weight*/[4], void** OutData,
                                     void* Data)
{
  auto* self = static_cast<TBoundaryDetection*>(Data);
  try {
    *OutData = self->NewVertex({Coords[0], Coords[1], Coords[2]});
  } catch (...) {
    *OutData = nullptr;
  }
}
