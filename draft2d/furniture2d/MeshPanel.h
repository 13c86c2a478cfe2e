// A panel face, an outline with holes, split into triangles by the GLU polygon
// tessellator (no GL context needed). The caller feeds contours of 3D vertices;
// after the polygon ends the object holds every vertex (those given plus those the
// tessellator made at crossings) and the triangles by vertex index, each with the
// flags of its edges that lie on the outline.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct GLUtesselator;

namespace Triangle3D {

struct TSVector {
  double x = 0;
  double y = 0;
  double z = 0;
};

// VState marks which triangle edges lie on the outline: V1-V2 is bit 0, V2-V3 bit 1,
// V3-V1 bit 2.
struct TSTriangle {
  void* Mt = nullptr;
  int32_t V1 = 0;
  int32_t V2 = 0;
  int32_t V3 = 0;
  int32_t VState = 0;
};

// Owns separate copies of its vectors, so their addresses stay put while the
// tessellator holds them.
class TVectorList {
public:
  int Add(const TSVector& Item);
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  TSVector* Items(int Index) const { return FItems[size_t(Index)].get(); }
  int IndexOf(const TSVector* Item) const;

private:
  std::vector<std::unique_ptr<TSVector>> FItems;
};

// A growable array of triangles, at most MaxCapacity of them. Refused sizes show
// "Неправильный размер списка" and change nothing.
class TTriangleList {
public:
  static constexpr int MaxCapacity = 128000;
  static constexpr int MaxCount = 134217727;

  // The index of the new triangle; -1 when the list is full and cannot grow.
  int Add(const TSTriangle& Item);
  TSTriangle* Get(int Index) { return &FList[size_t(Index)]; }
  const TSTriangle* Get(int Index) const { return &FList[size_t(Index)]; }
  TSTriangle* Last() { return FCount > 0 ? &FList[size_t(FCount - 1)] : nullptr; }
  void Clear();
  int Count() const { return FCount; }
  int Capacity() const { return FCapacity; }
  void SetCapacity(int Value);
  void SetCount(int Value);

private:
  void Grow();
  std::vector<TSTriangle> FList;
  int FCount = 0;
  int FCapacity = 0;
};

class TMeshPanel {
public:
  TMeshPanel();
  ~TMeshPanel();
  TMeshPanel(const TMeshPanel&) = delete;
  TMeshPanel& operator=(const TMeshPanel&) = delete;

  // Ignored while a polygon is open.
  void BeginPolygon();
  // The contour and vertex calls are ignored while no polygon is open.
  void BeginContour();
  void EndContour();
  void AddContourVertex(const TSVector& Vertex);
  void EndPolygon();

  bool InProgress() const { return FProgress; }
  TSVector* GetVertex(int Index) const { return FVertexList.Items(Index); }
  const TSTriangle* GetTriangle(int Index) const { return FTriangles.Get(Index); }
  int VertexCount() const { return FVertexList.Count(); }
  int TriangleCount() const { return FTriangles.Count(); }
  void ClearData();
  // Kept from the interface of the mesh classes; a panel face needs neither.
  void Tesselate(double /*MaxL*/) {}
  void Draw() {}

private:
  struct TTessDeleter {
    void operator()(GLUtesselator* T) const;
  };
  friend struct TMeshCallbacks;

  TVectorList FVertexList;
  TTriangleList FTriangles;
  bool FProgress = false;
  std::unique_ptr<GLUtesselator, TTessDeleter> Tess;
  std::vector<TSVector*> FPointList;
  std::vector<bool> FEdgeFlag;
  bool FLastEdgeFlag = false;
  uint32_t FMode = 0;
};

} // namespace Triangle3D
