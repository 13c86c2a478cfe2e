// The adapters of elastic stretching for bodies that keep a flat contour in their own xy
// plane with a thickness along z: panels, extrusions, free-form holes, sweeps along a 2D
// trajectory and flat 3D contours. The screen box is mapped into the contour plane by
// how the camera sees the object (face-on, edge-on horizontally or vertically, or
// obliquely); then the contour is stretched, the whole object moved, or one z face moved.
#pragma once

#include "editors3d/elastic/ElasticTransformer.h"
#include "geometry/ElemList2D.h"

#include <cstdint>

class TFurnPanel;
class TExtrusionBody;
class TFastenerHole;
class T2DTrajectoryBody;
class TContour3D;

class TContourElasticObject : public TElasticObject {
public:
  enum TMoveMode : uint8_t { mmContour, mmLowZ, mmHighZ };

  explicit TContourElasticObject(TObject3D* Obj);
  ~TContourElasticObject() override;

  bool Accept(TObject3D* Obj, const TElasticRect& Rect) override;
  void Draw(TRenderer* RD) override;
  void Move(const TVector3d& Dir) override;
  // Moves the object by the last whole-object displacement; descendants go on.
  void Apply(TUndo3D* Undo, IActionNotificationWindow* Notify) override;

  // The object's contour (not a copy) and its z range in its own frame.
  virtual T2DElemList& GetContour() = 0;
  virtual void GetZLimits(double& ZMin, double& ZMax) = 0;

  // Stretches List (in the contour plane) by Shift given in the stretch frame.
  void StretchList(T2DElemList& List, const T2DPoint& Shift) const;

  TMoveMode MoveMode() const { return FMoveMode; }
  bool MoveOnly() const { return FMoveOnly; }
  bool ElasticXAxisOnly() const { return FElasticXAxisOnly; }
  const T2DElemList& NewContour() const { return FNewContour; }
  const TVector3d& PanelMove() const { return FPanelMove; }
  const T2DPoint& LastMove() const { return FLastMove; }

protected:
  bool SetupBox(const TVector3d& Dir, bool LimitAcross, bool LimitAlong);
  bool EdgeOn(const TVector3d& Dir, const TVector3d& LastDir);

  T2DElemList FNewContour;
  bool FElasticXAxisOnly = false;
  bool FMoveOnly = false;
  TMoveMode FMoveMode = mmContour;
  TVector3d FPanelMove;
  double FAngle = 0;
  T2DPoint FRectMin, FRectMax;
  T2DPoint FLastMove;
  bool FCanMoveZ = true;
  bool FCanMoveAlongZ = true;
  // The box corners in the object's frame, P1.z <= P2.z, and the z range.
  TVector3d FP1, FP2;
  double FZMin = 0, FZMax = 0;
};

class TPanelElasticObject : public TContourElasticObject {
public:
  explicit TPanelElasticObject(TObject3D* Obj);
  bool Accept(TObject3D* Obj, const TElasticRect& Rect) override;
  void Apply(TUndo3D* Undo, IActionNotificationWindow* Notify) override;
  T2DElemList& GetContour() override;
  void GetZLimits(double& ZMin, double& ZMax) override;

private:
  TFurnPanel* FPanel = nullptr;
};

// Moving a z face of an extrusion or a hole changes its thickness or depth.
class TZFaceElasticObject : public TContourElasticObject {
public:
  using TContourElasticObject::TContourElasticObject;
  void Move(const TVector3d& Dir) override;

protected:
  // The new thickness and the shift of the near face for a thickness T0.
  void MoveFace(double T0, double& NewT, double& NearShift) const;

  double FDz = 0;
};

class TExtrusionElasticObject : public TZFaceElasticObject {
public:
  using TZFaceElasticObject::TZFaceElasticObject;
  bool Accept(TObject3D* Obj, const TElasticRect& Rect) override;
  void Apply(TUndo3D* Undo, IActionNotificationWindow* Notify) override;
  T2DElemList& GetContour() override;
  void GetZLimits(double& ZMin, double& ZMax) override;

private:
  TExtrusionBody* FExtr = nullptr;
};

class TFastenerHoleObject : public TZFaceElasticObject {
public:
  using TZFaceElasticObject::TZFaceElasticObject;
  bool Accept(TObject3D* Obj, const TElasticRect& Rect) override;
  void Apply(TUndo3D* Undo, IActionNotificationWindow* Notify) override;
  T2DElemList& GetContour() override;
  void GetZLimits(double& ZMin, double& ZMax) override;

private:
  TFastenerHole* FHole = nullptr;
};

class TTrajectoryElasticObject : public TContourElasticObject {
public:
  using TContourElasticObject::TContourElasticObject;
  bool Accept(TObject3D* Obj, const TElasticRect& Rect) override;
  void Apply(TUndo3D* Undo, IActionNotificationWindow* Notify) override;
  T2DElemList& GetContour() override;
  void GetZLimits(double& ZMin, double& ZMax) override;

private:
  T2DTrajectoryBody* FTraj = nullptr;
};

class TContour3DElasticObject : public TContourElasticObject {
public:
  using TContourElasticObject::TContourElasticObject;
  bool Accept(TObject3D* Obj, const TElasticRect& Rect) override;
  void Apply(TUndo3D* Undo, IActionNotificationWindow* Notify) override;
  T2DElemList& GetContour() override;
  void GetZLimits(double& ZMin, double& ZMax) override;

private:
  TContour3D* FCont = nullptr;
};
