/*
 * Feeds flat contours to the GLU tessellator, which reports its triangles back through callbacks.
 * Both Triangulate overloads copy their points into a local store together with the end index of
 * each contour, then call Run. Run checks the coordinates, picks a tessellator, resets the state
 * shared with the callbacks and passes the polygon through. An error recorded by Fail on the way
 * is thrown only after GLU has finished.
 */
#include "kernel3d/GLUTriangulator.h"

#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Kernel3DError.h"
#include "kernel3d/MeshFilling.h"

#include <GL/glu.h>

#include <algorithm>
#include <memory>

namespace {

// A tessellator of its own for a list outside any designer.
struct TTessDeleter {
  void operator()(GLUtesselator* Tess) const { DeleteMeshTesselator(Tess); }
};

} // namespace

void TGLUTriangulator::Triangulate(const TVectorList& Contour, const TVector3d& Normal)
{
  int n = Contour.Count();
  if (n < 3) {
    return;
  }
  // Four points A, B, C, A are passed as A, B, C, since GLU closes each contour itself.
  if (VectorsEqual(Contour.GetItem(n - 1), Contour.GetItem(0))) {
    --n;
  }
  TTessStore store;
  store.Input.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    store.Input.push_back(Contour.GetItem(i));
  }
  Run(store, {store.Input.size()}, Normal);
}

void TGLUTriangulator::Triangulate(const std::vector<TVectorList>& Contours, const TVector3d& Normal)
{
  TTessStore store;
  size_t total = 0;
  for (const TVectorList& c : Contours) {
    total += static_cast<size_t>(c.Count());
  }
  store.Input.reserve(total);
  std::vector<size_t> ends;
  ends.reserve(Contours.size());
  for (const TVectorList& c : Contours) {
    for (int i = 0; i < c.Count(); ++i) {
      store.Input.push_back(c.GetItem(i));
    }
    // Contours of 4 and 3 points give the ends 4 and 7, which Run reads as the ranges 0..3 and
    // 4..6.
    ends.push_back(store.Input.size());
  }
  Run(store, ends, Normal);
}

void TGLUTriangulator::Fail(std::exception_ptr Error)
{
  // The first error is kept, as later ones may only follow from it.
  if (!FError) {
    FError = Error;
  }
}

void TGLUTriangulator::Run(TTessStore& Store, const std::vector<size_t>& ContourEnds, const TVector3d& Normal)
{
  auto within = [](const TVector3d& V) {
    return WithinModelLimits(V.x) && WithinModelLimits(V.y) && WithinModelLimits(V.z);
  };
  if (!within(Normal) || !std::all_of(Store.Input.begin(), Store.Input.end(), within)) {
    throw E3DError("Contour point beyond the model's limits");
  }
  GLUtesselator* tess = nullptr;
  std::unique_ptr<GLUtesselator, TTessDeleter> own;
  TTriMesh* mesh = Owner();
  if (mesh && mesh->DS()) {
    tess = mesh->DS()->GLUTesselator();
  }
  // The designer's tessellator is borrowed and must not be deleted here; only one created for this
  // call goes into own.
  if (!tess) {
    own.reset(NewMeshTesselator());
    tess = own.get();
  }
  if (!tess) {
    throw E3DError("Contour tesselation failed");
  }

  FTessPoint = 0;
  FTessEdgeFlag = false;
  FTessTriangle = nullptr;
  FNormal = Normal;
  FStore = &Store;
  FError = nullptr;

  gluTessNormal(tess, Normal.x, Normal.y, Normal.z);
  gluTessBeginPolygon(tess, this);
  size_t begin = 0;
  for (size_t end : ContourEnds) {
    gluTessBeginContour(tess);
    for (size_t i = begin; i < end; ++i) {
      TVector3d& v = Store.Input[i];
      double coords[3] = {v.x, v.y, v.z};
      // GLU hands this address back to the vertex callback, so Input must not grow or move from
      // here until the polygon ends.
      gluTessVertex(tess, coords, &v);
    }
    gluTessEndContour(tess);
    begin = end;
  }
  gluTessEndPolygon(tess);

  // The store belongs to the caller's stack frame, so the pointer must not outlive this call.
  FStore = nullptr;
  FTessTriangle = nullptr;
  if (FError) {
    std::exception_ptr error = std::exchange(FError, nullptr);
    std::rethrow_exception(error);
  }
}
