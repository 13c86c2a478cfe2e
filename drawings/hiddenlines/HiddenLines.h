// Hidden-line removal for drawings: scene objects are taken into view space as
// occluding triangles and candidate segments (triangle edges, object edges, silhouette
// edges); every candidate is then cut against every triangle that can cover it, through
// a kd-tree over the segments, into visible and hidden pieces. x and y of a piece are
// drawing coordinates, z is depth (growing away from the viewer).
#pragma once

#include "geometry/Vector3D.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TObject3D;
class TTriMesh;

// One segment in view space. Owner is the scene object it comes from (not owned).
class THLLine {
public:
  THLLine() = default;
  THLLine(const TVector3d& APos1, const TVector3d& APos2, TObject3D* AOwner)
      : Owner(AOwner), Pos1(APos1), Pos2(APos2)
  {
    UpdateData();
  }

  // LineDir, Min and Max from the two ends.
  void UpdateData()
  {
    LineDir = Pos2 - Pos1;
    Min = {std::fmin(Pos1.x, Pos2.x), std::fmin(Pos1.y, Pos2.y), std::fmin(Pos1.z, Pos2.z)};
    Max = {std::fmax(Pos1.x, Pos2.x), std::fmax(Pos1.y, Pos2.y), std::fmax(Pos1.z, Pos2.z)};
  }
  // t = 0 at Pos1, 1 at Pos2.
  TVector3d FindPos(double t) const { return Pos1 + LineDir * t; }
  // The geometry only: the owner stays.
  void Assign(const THLLine& Src)
  {
    Pos1 = Src.Pos1;
    Pos2 = Src.Pos2;
    LineDir = Src.LineDir;
    Min = Src.Min;
    Max = Src.Max;
  }

  TObject3D* Owner = nullptr;
  TVector3d Pos1, Pos2;
  TVector3d LineDir;
  TVector3d Min, Max;
};

// One occluder, its vertices in the mesh's order.
struct THLTriangle {
  TVector3d Pos1, Pos2, Pos3;
  TVector3d Normal;
  TPlane Plane;
  TVector3d Min, Max;
};

enum THLAddEdgeMode : uint8_t {
  hlaemAuto,      // edges of front faces are candidates, the others hidden at once
  hlaemVisible,   // every triangle edge is a candidate
  hlaemDoNotAdd,  // only occluders; AddObject adds no object edges either
};

// Progress in percent (0..100); the callee sets Cancel to stop the work.
using THLProgressEvent = std::function<void(double Percent, bool& Cancel)>;

// A node of the tree over the candidate segments. Segments that straddle a node's split
// stay in the node, so that no segment is held twice.
class THLKDNode {
public:
  explicit THLKDNode(THLKDNode* AOwner);
  ~THLKDNode();
  THLKDNode(const THLKDNode&) = delete;
  THLKDNode& operator=(const THLKDNode&) = delete;

  // Builds the subtree over the node's segments.
  void Build();
  // (R + L + 2 S) / N of a split of this node's segments at Pos on Axis.
  double SplitCost(int Axis, double Pos) const;
  // Every segment of the subtree, the left subtree first, then the right, then its own.
  void CollectLines(std::vector<THLLine*>& Dest) const;

  THLKDNode* Owner() const { return FOwner; }
  int Level() const { return FLevel; }
  int LineCount() const { return static_cast<int>(FLinesList.size()); }
  THLLine* GetLines(int Index) const { return FLinesList.at(static_cast<size_t>(Index)); }
  std::vector<THLLine*>& LinesList() { return FLinesList; }
  bool Splitted() const { return FSplitted; }
  int SplitAxis() const { return FSplitAxis; }
  double SplitPos() const { return FSplitPos; }
  THLKDNode* ChildL() const { return FChildL.get(); }
  THLKDNode* ChildR() const { return FChildR.get(); }
  const TVector3d& GMin() const { return FGMin; }
  const TVector3d& GMax() const { return FGMax; }
  // The box the node starts from; the root computes its own.
  void SetBounds(const TVector3d& AMin, const TVector3d& AMax);

private:
  friend class THLModel;
  void CalcBounds();
  // The subtree's counts and line boxes, before the cut.
  int PrepareCut();
  void AddToSubtree(int Delta);

  THLKDNode* FOwner;
  std::vector<THLLine*> FLinesList;
  TVector3d FGMin, FGMax;
  int FLevel;
  bool FSplitted = false;
  bool FBoundsGiven = false;
  double FSplitPos = 0;
  int FSplitAxis = 0;
  std::unique_ptr<THLKDNode> FChildL, FChildR;
  // Lines of the node and its subtree: a triangle skips a subtree emptied by earlier ones.
  int FSubtreeLines = 0;
  // The boxes of the node's own lines side by side, kept with the lines while they are
  // cut, so that the lines a triangle misses are passed over without reading them.
  struct TBox {
    TVector3d Min, Max;
  };
  std::vector<TBox> FBoxes;
};

class THLModel {
public:
  THLModel();
  virtual ~THLModel();
  THLModel(const THLModel&) = delete;
  THLModel& operator=(const THLModel&) = delete;

  // Lists are walked child by child; meshes give triangles and their edges.
  virtual void AddObject(TObject3D* Obj);
  // As AddObject, the object scaled by Scale about the centre of its box.
  virtual void AddObjectScale(TObject3D* Obj, double Scale);
  // Only the object's edge polylines and silhouette edges, as candidates.
  virtual void AddObjectEdges(TObject3D* Obj);
  virtual void AddObjectEdgesScale(TObject3D* Obj, double Scale);
  // A segment already in view space.
  void AddLine(const TVector3d& Pos1, const TVector3d& Pos2, bool Hidden, TObject3D* Owner);

  // Afterwards Lines holds the visible pieces and HiddenLines has gained the hidden ones.
  // False when the progress callback cancelled: the segments not yet cut against the
  // remaining triangles are then taken as visible.
  bool HideLines();
  // Lines and triangles go; the settings stay.
  void Clear();

  int LineCount() const { return static_cast<int>(FLines.size()); }
  int HiddenLineCount() const { return static_cast<int>(FHiddenLines.size()); }
  int TriangleCount() const { return static_cast<int>(FTriangles.size()); }
  int LinesCapacity() const { return static_cast<int>(FLines.capacity()); }
  void SetLinesCapacity(int Value);
  THLLine* GetLines(int Index) const { return FLines.at(static_cast<size_t>(Index)); }
  THLLine* GetHiddenLines(int Index) const { return FHiddenLines.at(static_cast<size_t>(Index)); }
  const THLTriangle& GetTriangles(int Index) const { return FTriangles.at(static_cast<size_t>(Index)); }
  const std::vector<THLLine*>& Lines() const { return FLines; }
  const std::vector<THLLine*>& HiddenLines() const { return FHiddenLines; }

  THLProgressEvent OnProgress;
  TMatrix4 TransformationMatrix = IdentityMatrix;
  THLAddEdgeMode AddEdgeMode = hlaemAuto;
  // Each object's global matrix comes before the view matrix.
  bool TransformObjects = true;
  // Normals from the first two vertices exchanged, for a matrix that does not mirror.
  bool InvertedMatrix = false;
  // A material more transparent than this does not occlude.
  double TransparencyThresold = 0.5;
  bool AddTriangles = true;

protected:
  void AddMesh(TTriMesh* Mesh);
  void AddTriangle(const TVector3d& V1, const TVector3d& V2, const TVector3d& V3, bool E12, bool E23, bool E31,
                   const TMatrix4& M, bool Opaque, TObject3D* Owner);
  TMatrix4 ObjectMatrix(TObject3D* Obj);

private:
  class TLinePool;

  THLLine* NewLine(const TVector3d& Pos1, const TVector3d& Pos2, TObject3D* Owner);
  void HideByTriangle(THLKDNode* Node, const THLTriangle& Tri);
  // Room for Extra more items without regrowing for each mesh.
  template <class V>
  static void Grow(V& List, size_t Extra);
  void WithScale(TObject3D* Obj, double Scale, void (THLModel::*Add)(TObject3D*));

  std::unique_ptr<TLinePool> FPool;
  std::vector<THLLine*> FLines;
  std::vector<THLLine*> FHiddenLines;
  std::vector<THLTriangle> FTriangles;
};
