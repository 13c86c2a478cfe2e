// The splitting step of the mesh booleans: both triangle sets are cut along the curve
// where their surfaces cross, so that each cut piece lies wholly on one side of the
// other surface and the cut curve is the same polyline on both sides.
//
// Every point of the curve is made once and shared: a crossing of an edge of one side
// with a triangle of the other is computed from that edge and that triangle alone, and
// every triangle that has the edge, or takes the segment ending there, uses the same
// point. A triangle is then triangulated anew with its segments as edges, the points on
// its own edges included, so neighbours meet vertex to vertex.
#pragma once

#include "kernel3d/CSGTree.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

using TCSGTriangles = std::vector<std::unique_ptr<TCSG3DTriangle>>;

class TCSGSplitter {
public:
  // Splits both lists in place: each triangle crossed by the other side gives way to its
  // pieces (boxes computed). The triangles that give way are kept until the splitter
  // goes, so indexes over the sides as they were given stay whole.
  // Lo and Hi: each side's box over its triangles' boxes, widened by Eps (as the root of
  // a tree over the side holds it), which spares a walk over every triangle here.
  TCSGSplitter(TCSGTriangles& Side1, TCSGTriangles& Side2, const TVector3d Lo[2], const TVector3d Hi[2]);

  // For each triangle of the side's list (as split): the number of its region, the
  // pieces reachable from it without crossing the cut curve, or -1 for a triangle off the
  // box both sides share (outside the other side). RegionCount gives how many.
  std::vector<int> Regions(int Side, int& RegionCount) const;

  // How a triangle of the side lies against the other side at its edges on the cut: the
  // signed distance of the vertex off such an edge from the plane of the other side's
  // triangle the edge runs through (negative behind it, inside), the largest found; 0
  // without such an edge.
  double CutSide(int Side, size_t Tri) const;
  // Whether the triangle (or its source) lies in the plane of one of the other side that
  // its box meets.
  bool IsCoplanar(int Side, size_t Tri) const { return FSides[Side].Coplanar[Tri]; }
  // Whether the triangle is a piece made by the split rather than one given.
  bool IsPiece(int Side, size_t Tri) const { return FSides[Side].Piece[Tri]; }
  // Whether the triangle is one given (not a piece) with an edge too short to keep it.
  bool IsShortGiven(int Side, size_t Tri) const { return FSides[Side].Short[Tri] && !FSides[Side].Piece[Tri]; }

private:
  struct TSide {
    TCSGTriangles* List = nullptr;
    std::vector<std::array<int, 3>> Ids;    // point ids of the triangles
    // The segment (index into the side's segments) edge i (Vi to Vi+1) lies on, -1 off the cut.
    std::vector<std::array<int, 3>> Cut;
    std::vector<bool> Piece;     // made by the split
    std::vector<bool> Coplanar;  // lies in the plane of a triangle of the other side
    std::vector<bool> Near;      // its box meets the box both sides share
    std::vector<bool> Short;     // its ShortEdge as given, read with its box
  };
  // A segment of the cut curve on a triangle, by point ids.
  struct TSegment {
    int Tri;
    int P, Q;
    // The plane of the other side's triangle it lies on, and whether it runs through that
    // triangle rather than along one of its edges.
    TVector3d Normal, Origin;
    bool Through;
  };

  // Marks the triangles near the box both sides share (FLo to FHi) and splits them.
  void Split(bool Shared);
  void Weld(int Side);
  void FindPairs();
  double PlaneDistance(int Side, int Tri, int Point) const;
  int Crossing(int EdgeSide, int U, int V, int Tri);
  void CrossPair(int A, int B);
  void Retriangulate(int Side, std::vector<TSegment>& Segments);
  // For every point, the triangles of the side that have it (offsets into one list).
  void Incidence(int Side, std::vector<int>& First, std::vector<int>& Tris) const;

  TSide FSides[2];
  std::vector<TVector3d> FPoints;
  TCSGTriangles FRetired;
  TVector3d FLo, FHi;  // the box both sides share, widened by Eps
  // For a point made on an edge: the side and the edge's ends (lower id first); -1 else.
  std::vector<std::array<int, 3>> FOnEdge;
  std::vector<TSegment> FSegments[2];
  // Edge crossings made so far: (edge side, lower end, upper end, triangle) to point id.
  struct TCrossKeyHash {
    size_t operator()(const std::array<int, 4>& K) const
    {
      uint64_t h = 1469598103934665603ull;
      for (int v : K) {
        h = (h ^ static_cast<uint32_t>(v)) * 1099511628211ull;
      }
      return static_cast<size_t>(h);
    }
  };
  std::unordered_map<std::array<int, 4>, int, TCrossKeyHash> FCrossings;
  // Points of the cut on an edge of a side, by (side, lower end, upper end, 0).
  std::unordered_map<std::array<int, 4>, std::vector<int>, TCrossKeyHash> FEdgePoints;
};
