// Bodies that are built rather than imported (extrusions, bodies of rotation and along
// trajectories, primitives, boolean results, furniture panels). A solid body is a mesh
// that may in addition hold a solid of the optional external kernel; while the designer
// uses that kernel, the triangles, the box and the edges come from the kernel's solid.
#pragma once

#include "kernel3d/TriMesh.h"

struct ISolid;
struct IC3DCurve;
class T3DEdge;

// The state of the body's last kernel build.
enum TC3DBuildState : uint8_t {
  c3dbNone,   // no solid was built since the body was made or its solid was replaced
  c3dbBuilt,  // the last Build succeeded
  c3dbFailed  // the last Build failed; the failed solid is kept
};

class TSolidBody : public TTriMesh {
  KD_OBJECT3D_CLASS(TSolidBody)
public:
  explicit TSolidBody(const TObject3DInit& Init);
  explicit TSolidBody(TDesigner3D* DS) : TSolidBody(TObject3DInit{DS}) {}
  ~TSolidBody() override;

  T3DEdgeList* GetEdges() override;
  void PrepareView(const TMatrix4& Matrix) override;
  void Draw(TRenderer* RD) override;
  void SaveToXml(pugi::xml_node& Node) override;
  void LoadFromXml(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;
  bool CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt) override;
  void UpdateEdges() override;
  virtual void Triangulate();

  // Takes Solid in place of the current one (which is freed) and builds it for this
  // body's UID. On failure the designer fires C3DBuildError; C3DBuildState and
  // C3DBuildResult keep the outcome for later.
  bool BuildSolid(ISolid* Solid);
  void WriteMaterialToC3D();

  ISolid* C3DSolid() const { return FC3D; }
  TC3DBuildState C3DBuildState() const { return FBuildState; }
  bool C3DBuildFailed() const { return FBuildState == c3dbFailed; }
  // What the kernel's Build answered last (0 = success); 0 before any build.
  int32_t C3DBuildResult() const { return FBuildResult; }
  double MaterialWidth() const { return FMaterialWidth; }
  void SetMaterialWidth(double Value) { FMaterialWidth = Value; }
  bool WrongEdges() const { return FWrongEdges; }

protected:
  // Stores Solid without building it (the previous one is deleted), for bodies whose
  // kernel solid was built and triangulated before it was handed over.
  void StoreSolid(ISolid* Solid);

private:
  bool UsesKernel() const;
  void LoadMaterial(const std::string& Name);

  double FMaterialWidth = 0;
  bool FWrongEdges = false;
  ISolid* FC3D = nullptr;
  TC3DBuildState FBuildState = c3dbNone;
  int32_t FBuildResult = 0;
};

// The common base of the parametric solids (extrusions, bodies of rotation and along
// trajectories, primitives): what they share is that of a solid body.
class TSolidBuilder : public TSolidBody {
  KD_OBJECT3D_CLASS(TSolidBuilder)
public:
  explicit TSolidBuilder(const TObject3DInit& Init) : TSolidBody(Init) {}
  explicit TSolidBuilder(TDesigner3D* DS) : TSolidBuilder(TObject3DInit{DS}) {}
};

// Fills Body's triangle lists (one per face) and static edges from Solid. Factory, when
// given, returns the list to fill for a face material; without it a plain list of Body
// is made, with the face's material when it is one of the designer's, else Body's.
using TTriListFactory = TTriangleList* (*)(void* Builder, void* Material);
void TriangulateSolid(ISolid* Solid, TSolidBody* Body, TTriListFactory Factory = nullptr, void* Builder = nullptr);
// Appends to Body's edges the edge made from one kernel curve (a line, or a circle, arc
// or spline with the curve's polyline at the body's accuracy).
T3DEdge* AddCurveEdge(IC3DCurve* Curve, TSolidBody* Body);
