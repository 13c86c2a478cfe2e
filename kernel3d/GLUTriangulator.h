// Triangle list filled by body builders from flat contours (extrusion caps, faces of
// trajectory bodies) through the designer's GLU tessellator. We keep GLU's default odd
// rule, so areas covered an even number of times become holes regardless of contour
// orientation.
#pragma once

#include "geometry/FastList.h"
#include "kernel3d/TriMesh.h"

#include <cmath>
#include <deque>
#include <exception>
#include <vector>

// How far from the origin a coordinate of a model may lie (a thousand kilometres in
// millimetres). Farther, or not finite, it is damage: the tessellator would overflow on
// it or never finish.
inline constexpr double ModelCoordinateLimit = 1e9;
inline bool WithinModelLimits(double V) { return std::fabs(V) <= ModelCoordinateLimit; } // false for NaN

class TGLUTriangulator : public TTriangleList {
public:
  using TTriangleList::TTriangleList;

  // One closed contour; a last vertex repeating the first is not passed, and fewer than
  // three vertices give nothing.
  void Triangulate(const TVectorList& Contour, const TVector3d& Normal);
  // Several contours forming one polygon (outer contours and holes), passed as they are.
  // Both raise E3DError for a point or normal beyond the model's limits.
  void Triangulate(const std::vector<TVectorList>& Contours, const TVector3d& Normal);

private:
  friend void TessVertexCallback(void* VertexData, void* PolygonData);
  friend void TessEdgeFlagCallback(unsigned char Flag, void* PolygonData);
  friend void TessCombineCallback(double Coords[3], void* VertexData[4], float Weights[4], void** OutData,
                                  void* PolygonData);

  // The vertices of one tessellation: the input copied, and the points the tessellator
  // makes where contours cross. A deque keeps every address while it grows, so the
  // tessellator may hold them until the polygon ends, however many there are.
  struct TTessStore {
    std::vector<TVector3d> Input;
    std::deque<TVector3d> NewVertices;
  };
  void Run(TTessStore& Store, const std::vector<size_t>& ContourEnds, const TVector3d& Normal);
  void Fail(std::exception_ptr Error);

  T3DTriangle* FTessTriangle = nullptr;
  int32_t FTessPoint = 0;
  bool FTessEdgeFlag = false;
  TVector3d FNormal;
  // Set only while a tessellation runs.
  TTessStore* FStore = nullptr;
  std::exception_ptr FError;
};
