// The outline of a triangle mesh as seen through a view transformation: the boundary of
// the union of its front-facing triangles, as 2D segments in screen space, found by the
// GLU tessellator in boundary-only mode. Needs GLU, no rendering context.
#pragma once

#include "geometry/Vector3D.h"

#include <deque>
#include <vector>

class TTriangleList;
class TTriMesh;
struct GLUtesselator;

struct TBDLine {
  TVector3d V1, V2;
  TBDLine() = default;
  TBDLine(const TVector3d& APos1, const TVector3d& APos2) : V1(APos1), V2(APos2) {}
};

class TBoundaryDetection {
public:
  TBoundaryDetection();
  ~TBoundaryDetection();
  TBoundaryDetection(const TBoundaryDetection&) = delete;
  TBoundaryDetection& operator=(const TBoundaryDetection&) = delete;

  // World to screen; all zeros until the owner sets it.
  const TMatrix4& TransformMatrix() const { return FTransformMatrix; }
  void SetTransformMatrix(const TMatrix4& Value) { FTransformMatrix = Value; }

  // The outline of one list, under its mesh's global matrix.
  void Render(TTriangleList* TriList);
  // The outline of all lists of a mesh together.
  void Render(TTriMesh* Body);
  // The segments of the last render, in the order the tessellator reported them.
  const std::vector<TBDLine>& Boundary() const { return FBoundary; }
  // Slots of the vertex pool; it grows past its first size without moving a vertex.
  size_t PoolSize() const { return FVertexData.size(); }

  static constexpr size_t InitialPoolSize = 100000;

private:
  void RenderLists(TTriMesh* Mesh, TTriangleList* const* Lists, int ListCount);
  TVector3d* NewVertex(const TVector3d& P);

  static void TessBegin(unsigned Type, void* Data);
  static void TessVertex(void* Vertex, void* Data);
  static void TessEnd(void* Data);
  static void TessCombine(double Coords[3], void* VertexData[4], float Weight[4], void** OutData, void* Data);

  GLUtesselator* FTess = nullptr;
  TMatrix4 FTransformMatrix{};
  size_t FVertexIndex = 0;
  // A deque never moves its elements when it grows, so the tessellator's pointers stay
  // valid however many vertices a render needs.
  std::deque<TVector3d> FVertexData;
  std::vector<TBDLine> FBoundary;
  bool FCallBackStart = false;
  TVector3d FFirstVertex, FLastVertex;
};
