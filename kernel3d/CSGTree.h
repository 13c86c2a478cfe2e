// Spatial index for the mesh booleans: a binary tree of axis-aligned boxes over a
// triangle set, each node split the first time a query gets to it. It finds the triangles
// near a box, tells inside from outside by counting hits of a slightly jittered ray,
// returns the first hit of a ray and measures a point's distance to the surface.
//
// Instead of visited sets, a query stamps each triangle it has handled; the stamp counter
// is the one handed to the tree, so no state is shared across the process.
#pragma once

#include "kernel3d/TriMesh.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TCSGOperand;
class TRandomGenerator;
class TRenderer;

// The working triangle of the boolean operations: a mesh triangle with its box, the
// dominant axis of its normal and the stamp of the last query that handled it.
class TCSG3DTriangle : public T3DTriangle {
public:
  explicit TCSG3DTriangle(TTriangleList* AOwner) : T3DTriangle(AOwner) {}

  // The box and the dominant axis of the face normal.
  void CalcSize();
  // The triangle with its box and axis; the stamp stays that of a fresh triangle.
  void AssignCSG(const TCSG3DTriangle& Source);

  uint32_t LastRayNum = 0;
  // Set by the Boolean operand as the triangle comes in: an edge too short to keep it.
  // (Beside the box, which the operation reads of every triangle anyway.)
  bool ShortEdge = false;
  TVector3d GMin, GMax;
  int MaxNormalCoord = 2;
};

// The planar test in the coordinates that drop the dominant axis of the normal. A point
// on an edge counts as inside only when that normal component is negative.
bool PointInTriangle(const TCSG3DTriangle& Tri, const TVector3d& P);

class TCSGTestRay {
public:
  explicit TCSGTestRay(TRandomGenerator& ARandom) : FRandom(&ARandom) {}
  // A ray from APos pointing away from ANodePos, jittered, with a new stamp.
  TCSGTestRay(TRandomGenerator& ARandom, const TVector3d& APos, const TVector3d& ANodePos);
  static TCSGTestRay CreateRandom(TRandomGenerator& ARandom, const TVector3d& APos, const TVector3d& ANodePos)
  {
    return TCSGTestRay(ARandom, APos, ANodePos);
  }

  void SetRandom(const TVector3d& APos, const TVector3d& ANodePos);
  // A new stamp, then CalcData.
  void SetRandom();
  // A ray of a given unit direction with a new stamp.
  void SetRay(const TVector3d& APos, const TVector3d& ADir);
  void CalcData();

  TVector3d Pos;
  TVector3d Dir;
  TVector3d AbsDir;
  bool DirXPos = false, DirYPos = false, DirZPos = false;
  uint32_t Num = 0;

private:
  TRandomGenerator* FRandom;
};

// One line of the diagnostic view of a tree: the parent line (-1 for a top line), the
// text and the node it shows.
struct TCSGTreeLine {
  int Parent = -1;
  std::string Text;
  const class TCSGKDNode* Node = nullptr;
};
using TCSGTreeLines = std::vector<TCSGTreeLine>;

class TCSGKDNode {
public:
  explicit TCSGKDNode(TCSGKDNode* AOwner);
  virtual ~TCSGKDNode();
  TCSGKDNode(const TCSGKDNode&) = delete;
  TCSGKDNode& operator=(const TCSGKDNode&) = delete;

  void AddTriangle(TCSG3DTriangle* Tri) { FTriList.push_back(Tri); }
  TCSG3DTriangle* GetTriangles(int Index) const { return FTriList.at(static_cast<size_t>(Index)); }
  int TriCount() const { return static_cast<int>(FTriList.size()); }
  // Reading either makes the split decision first when it has not been made.
  bool Splitted();
  bool SplittedCSG();
  TCSGKDNode* ChildL() const { return FChildL.get(); }
  TCSGKDNode* ChildR() const { return FChildR.get(); }
  TCSGKDNode* Owner() const { return FOwner; }
  int Level() const { return FLevel; }
  int SplitAxis() const { return FSplitAxis; }
  double SplitPos() const { return FSplitPos; }
  const TVector3d& GMin() const { return FGMin; }
  const TVector3d& GMax() const { return FGMax; }
  const TVector3d& GPos() const { return FGPos; }
  const TVector3d& GSize() const { return FGSize; }

  // How many triangles the ray crosses.
  int IntersectCount(TCSGTestRay& Ray);
  // True when the ray meets a triangle at 0 < t < Distance; Distance is then the nearest.
  bool FindIntersectDistance(TCSGTestRay& Ray, double& Distance);
  double ClosestDistance(const TVector3d& Pos);
  // Appends this node's line under Parent and its children's lines under it; returns the
  // triangle count of a leaf, the sum of the children's answers for a split node.
  int AddToTree(TCSGTreeLines& Tree, int Parent);

protected:
  void CalcSize();
  void TrySplit();
  double SplitCost(int Axis, double Pos) const;
  bool RayHitsBox(const TCSGTestRay& Ray) const;
  double FindClosestDistance(const TVector3d& Pos, double Best);

  TCSGKDNode* FOwner;
  std::vector<TCSG3DTriangle*> FTriList;
  TVector3d FGMin, FGMax;
  TVector3d FGPos;
  TVector3d FGSize;
  int FLevel = 0;
  bool FTryToSplit = false;
  bool FSplitted = false;
  bool FSplittedCSG = false;
  double FSplitPos = 0;
  int FSplitAxis = 0;
  std::unique_ptr<TCSGKDNode> FChildL, FChildR;
};

class TCSGKDTree : public TCSGKDNode {
public:
  // The triangles of Source1 followed by those of Source2 (which may be null); nothing
  // is split yet. The rays of the inside tests draw from Random.
  TCSGKDTree(TRandomGenerator& Random, TCSGOperand* Source1, TCSGOperand* Source2 = nullptr);
  // Over a plain set of triangles.
  TCSGKDTree(TRandomGenerator& Random, const std::vector<TCSG3DTriangle*>& Triangles);

  bool IsPointInside(const TVector3d& Pos);
  TCSGTestRay& Ray() { return FRay; }
  TRandomGenerator& Random() const { return *FRandom; }

private:
  TRandomGenerator* FRandom;
  TCSGTestRay FRay;
};

// The twelve edges of a node's box, in blue with depth test and lighting off (the
// selected line of the diagnostic view).
void DrawNodeBox(TRenderer* RD, const TCSGKDNode* Node);
