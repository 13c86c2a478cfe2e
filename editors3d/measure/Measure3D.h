// The measuring command of the model view: in four modes it measures the distance of
// two points, the angle of two flat faces, the angle of two straight edges and the
// radius of a circular edge. Each mode is a sub-action of the command; the face mode
// picks faces through a further child that highlights the face under the cursor.
// Results go to number fields of the command's panel, the distance also to a label in
// the view. Everything runs on the main thread.
#pragma once

#include "kernel3d/TriMesh.h"
#include "view3d/BaseAction.h"
#include "view3d/Window3DHooks.h"

#include <memory>
#include <string>

class IDynFloat;
class T3DCircleEdge;
class T3DEdge;
class TRayInfo;

// The highlight of one flat face of a mesh: the mesh's triangles that lie in the plane,
// lifted a little above it.
class TSelectedPlaneObject : public TTriMesh {
  KD_OBJECT3D_CLASS(TSelectedPlaneObject)
public:
  explicit TSelectedPlaneObject(const TObject3DInit& Init);
  explicit TSelectedPlaneObject(TDesigner3D* DS) : TSelectedPlaneObject(TObject3DInit{DS}) {}

  // PlanePoint and PlaneNormal in Mesh's coordinates.
  void Make(const TVector3d& PlanePoint, const TVector3d& PlaneNormal, TTriMesh* Mesh);
  // Filled half transparent in the selection colour, then outlined.
  void AdvDraw(TRenderer* RD);

  TTriMesh* Object3D() const { return FObject3D; }
  // Global.
  const TVector3d& PlanePoint() const { return FPlanePoint; }
  const TVector3d& PlaneNormal() const { return FPlaneNormal; }

private:
  TTriMesh* FObject3D = nullptr;
  TVector3d FPlanePoint, FPlaneNormal;
};

// The orientation whose Z axis is N (normalised here): E3DError "Invalid normal" when
// N is shorter than Eps.
TMatrix4 FaceOrientation(const TVector3d& N);

// The face under the cursor, highlighted; a click on a face finishes the action.
class TSelectPlaneAction : public TBaseAction {
public:
  using TBaseAction::TBaseAction;
  ~TSelectPlaneAction() override;
  std::string ClassName() const override { return "TSelectPlaneAction"; }

  TSelectedPlaneObject* PlaneObj() const { return FPlaneObj; }
  // Placed at the face point, its Z axis along the face normal (global).
  TObject3D* Transform() const { return FTransform.get(); }
  bool PlaneFound() const { return FPlaneFound; }
  std::function<void(TSelectPlaneAction* Sender)> OnPlaneChange;

  void Start() override;
  void Stop() override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;

private:
  TSelectedPlaneObject* FPlaneObj = nullptr; // in the model's temporary list
  std::unique_ptr<TObject3D> FTransform;
  bool FPlaneFound = false;
  std::unique_ptr<TRayInfo> FRay;
};

// The base of the modes: they snap exactly as the command's host does.
class TMeasureSubAction : public TBaseAction {
public:
  using TBaseAction::TBaseAction;
  bool FindBindingPoint(const TPoint& Cur, double Distance, TVector3d& Pos, TBindPointType& PointType,
                        TParamAnchor* Anchor) override;
  bool FindPointOnEdge(const TVector3d& Src, TVector3d& Pos) override;
  bool FindEdgeMiddle(const TPoint& Cur, TVector3d& Pos, TParamAnchor* Anchor) override;
  T3DEdge* FindEdge(const TPoint& CursorPos) override;

protected:
  // The command's owner, else the command; null for a root.
  TBaseAction* SnapSource() const;
};

class TMeasure3DDistance : public TMeasureSubAction {
public:
  using TMeasureSubAction::TMeasureSubAction;
  std::string ClassName() const override { return "TMeasure3DDistance"; }

  void Start() override;
  void Stop() override;
  void MouseHover() override;
  void Click() override;
  void Paint2D() override;

  bool FirstPointSet() const { return FFirstPointSet; }
  double DistanceValue() const { return FDistanceVal; }
  std::string LabelText() const;
  // Where the label's text starts: right of the mouse, or left of it where the text
  // would leave the view.
  T2DPoint LabelPos() const;
  bool UseProjections = false;

private:
  TVector3d CurrentPoint() const;
  void Reset();

  TVector3d FFirstPoint;
  bool FFirstPointSet = false;
  double FDistanceVal = 0;
  std::shared_ptr<IDynFloat> FDistance, FDx, FDy, FDz;
};

class TMeasure3DAngle : public TMeasureSubAction {
public:
  using TMeasureSubAction::TMeasureSubAction;
  ~TMeasure3DAngle() override;
  std::string ClassName() const override { return "TMeasure3DAngle"; }

  void Start() override;
  void Stop() override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void ChildFinishing() override;
  void ChildFinished() override;

  IDynFloat* Angle1() const { return FAngle1.get(); }
  IDynFloat* Angle2() const { return FAngle2.get(); }
  bool FirstNormalSet() const { return FFirstNormalSet; }
  bool SecondNormalSet() const { return FSecondNormalSet; }
  TSelectedPlaneObject* FirstObj() const { return FFirstObj.get(); }

private:
  void Reset();
  void PlaneChanged(TSelectPlaneAction* Sender);

  bool FFirstNormalSet = false, FSecondNormalSet = false;
  std::shared_ptr<IDynFloat> FAngle1, FAngle2;
  std::unique_ptr<TObject3D> FFirstPlane;
  std::unique_ptr<TSelectedPlaneObject> FFirstObj;
};

class TMeasure3DLineAngle : public TMeasureSubAction {
public:
  using TMeasureSubAction::TMeasureSubAction;
  ~TMeasure3DLineAngle() override;
  std::string ClassName() const override { return "TMeasure3DLineAngle"; }

  void Start() override;
  void Stop() override;
  void MouseHover() override;
  void Click() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void UpdateHint() override;

  IDynFloat* Angle1() const { return FAngle1.get(); }
  IDynFloat* Angle2() const { return FAngle2.get(); }
  T3DEdge* Edge1() const { return FEdge1.get(); }
  T3DEdge* Edge2() const { return FEdge2.get(); }
  // The angle of two straight edges (global vertices) in degrees, as seen on the screen
  // with a fixed projection; false when either is not a straight edge of length.
  bool EdgeAngle(const T3DEdge* E1, const T3DEdge* E2, double& Angle) const;

private:
  void ShowAngle(const T3DEdge* E1, const T3DEdge* E2);

  std::shared_ptr<IDynFloat> FAngle1, FAngle2;
  std::unique_ptr<T3DEdge> FEdge1, FEdge2;
};

class TMeasure3DRadius : public TMeasureSubAction {
public:
  using TMeasureSubAction::TMeasureSubAction;
  ~TMeasure3DRadius() override;
  std::string ClassName() const override { return "TMeasure3DRadius"; }

  void Start() override;
  void Stop() override;
  void MouseHover() override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void Paint2D() override;

  IDynFloat* Radius() const { return FRadius.get(); }
  IDynFloat* Diameter() const { return FDiameter.get(); }

private:
  void ShowEdge(const T3DCircleEdge* Edge);

  std::shared_ptr<IDynFloat> FRadius, FDiameter;
  std::unique_ptr<T3DCircleEdge> FEdge;
};

class TMeasure3DAcion : public TBaseAction {
public:
  using TBaseAction::TBaseAction;
  std::string ClassName() const override { return "TMeasure3DAcion"; }

  TMeasure3DMode Mode() const { return FMode; }
  // Ends the running mode and runs the one of Value.
  void SetMode(TMeasure3DMode Value);

  void Start() override;
  void ChildFinishing() override;

private:
  TMeasure3DMode FMode = m3dmDistance;
};

// Copies of an edge in global coordinates, without owner.
std::unique_ptr<T3DEdge> GlobalEdgeCopy(const T3DEdge* Edge);
