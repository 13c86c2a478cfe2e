// Mesh booleans that work purely on triangles: subtract, unite or intersect two triangle
// sets and put the result back into the meshes they were taken from, and tell whether two
// bodies overlap by more than a permitted depth. TCSGOperation is the scene object that
// combines its children on every build.
#pragma once

#include "kernel3d/CSGTree.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/RandomGenerator.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TSolidBody;

// One byte as stored; values other than these three leave both sides as they are.
enum TCSGFunction : uint8_t {
  csgfSubstraction = 0,  // the first operand minus the second
  csgfUnion = 1,
  csgfIntersection = 2
};

// One side of an operation: copies of the triangles of the meshes added to it, with the
// meshes and objects they came from.
class TCSGOperand {
public:
  TCSGOperand();
  ~TCSGOperand();
  TCSGOperand(const TCSGOperand&) = delete;
  TCSGOperand& operator=(const TCSGOperand&) = delete;

  void AddMesh(TTriMesh* Mesh);
  // A solid body adds its mesh, a list its children in order; every object is recorded.
  void AddObject(TObject3D* Obj);
  // One triangle; its list is not recorded.
  void Add(const T3DTriangle* Tri);
  void Assign(const TCSGOperand& Source);
  void Clear();
  void Delete(int Index);
  TCSG3DTriangle* GetTriangle(int Index) const { return FList.at(static_cast<size_t>(Index)).get(); }
  int TriCount() const { return static_cast<int>(FList.size()); }
  bool CalcSize(TVector3d& Min, TVector3d& Max) const;
  void CutEdges(TCSGKDTree* KDTree);
  void ClearEdges();
  // The lines of the diagnostic view of the operand's tree (its window belongs to the
  // 3D view); empty without a tree.
  TCSGTreeLines TreeLines() const;

  bool TransformToGCS() const { return FTransformToGCS; }
  void SetTransformToGCS(bool Value) { FTransformToGCS = Value; }
  TCSGKDTree* KDTree() const { return FKDTree; }
  const std::vector<TTriangleList*>& MeshList() const { return FMeshList; }
  const std::vector<TObject3D*>& ObjectList() const { return FObjectList; }

private:
  friend class TCSGOperator;

  void CreateKDTree(TRandomGenerator& Random);
  void SetKDTree(TCSGKDTree* Tree);
  void ClearTriangles();
  void WriteResult();
  void CutObjectEdges(TObject3D* Obj, TCSGKDTree* KDTree);
  TCSG3DTriangle* AddCopy(const TCSG3DTriangle* Source);

  std::vector<std::unique_ptr<TCSG3DTriangle>> FList;
  std::vector<TTriangleList*> FMeshList;
  bool FTransformToGCS = true;
  TCSGKDTree* FKDTree = nullptr;
  std::unique_ptr<TCSGKDTree> FOwnKDTree;
  std::vector<TObject3D*> FObjectList;
};

class TCSGOperator {
public:
  TCSGOperator();
  ~TCSGOperator();
  TCSGOperator(const TCSGOperator&) = delete;
  TCSGOperator& operator=(const TCSGOperator&) = delete;

  // Combines the operands by the function and writes the surviving triangles back into
  // their meshes; returns the triangles left on both sides. Both operands end empty.
  int Apply();
  // Whether the operands overlap more than the depth in every axis; nothing is written
  // back and both operands end empty.
  bool Intersect(double AllowedPenetrationDepth);
  static bool IsBodiesIntersect(TSolidBody* Body1, TSolidBody* Body2, double AllowedPenetrationDepth);

  TCSGOperand* Operand1() const { return FOperand1.get(); }
  TCSGOperand* Operand2() const { return FOperand2.get(); }
  TCSGFunction CSGFunction() const { return FCSGFunction; }
  void SetCSGFunction(TCSGFunction Value) { FCSGFunction = Value; }
  bool ProcessEdges() const { return FProcessEdges; }
  void SetProcessEdges(bool Value) { FProcessEdges = Value; }
  // The visit stamps and ray jitter of this operator's queries; seed it to repeat a run.
  TRandomGenerator& Random() { return FRandom; }

private:
  // Each side a tree of its own over its triangles as they came in.
  void CreateTrees();
  // Whether the point at an offset along a triangle's normal lies inside the other side.
  using TInsideAt = std::function<bool(double Offset)>;
  // 0 drop, 1 keep, 2 keep turned over.
  using TVerdict = std::function<int(const TInsideAt& Inside)>;
  // Drops, keeps or turns over the split triangles of a side by regions.
  void Classify(TCSGOperand* Side, const class TCSGSplitter& Split, int Index, TCSGKDTree* Other,
                const TVerdict& Verdict, std::vector<std::unique_ptr<TCSG3DTriangle>>& Dropped);

  std::unique_ptr<TCSGOperand> FOperand1, FOperand2;
  TCSGFunction FCSGFunction = csgfSubstraction;
  bool FProcessEdges = false;
  TRandomGenerator FRandom;
};

// A scene list whose first child is combined with the others by its function each time
// it is built; with the designer's external kernel the kernel does the operation.
class TCSGOperation : public T3DObjectList {
  KD_OBJECT3D_CLASS(TCSGOperation)
public:
  explicit TCSGOperation(const TObject3DInit& Init);
  explicit TCSGOperation(TDesigner3D* DS) : TCSGOperation(TObject3DInit{DS}) {}

  void SaveToXml(pugi::xml_node& Node) override;
  void LoadFromXml(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;
  void Build() override;

  TCSGFunction CSGFunction() const { return FCSGFunction; }
  void SetCSGFunction(TCSGFunction Value) { FCSGFunction = Value; }

private:
  void BuildWithC3D();

  TCSGFunction FCSGFunction = csgfSubstraction;
};
