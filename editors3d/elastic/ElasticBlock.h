// Elastic blocks resize to any overall size while their parts keep their shape. The
// "Elastic" section of the block stores, per axis, the planes to stretch across, limits
// and steps of the size, and possibly a parametric scheme that regenerates the content
// instead. A size change on an axis is split among that axis's planes by weight; for each
// plane the transformer moves all that lies past it using the elastic stretch, viewed
// through a private orthographic camera. When no planes were stored it suggests some from
// the empty gaps between parts.
#pragma once

#include "geometry/Vector3D.h"

#include <array>
#include <memory>
#include <vector>

class IActionNotificationWindow;
class TObject3D;
class T3DObjectList;
class TParametricScheme;
class TSize3D;
class TUndo3D;
class TXBSNode;

class TElasticPlane {
public:
  int Axis = 0;         // 0 x, 1 y, 2 z of the block's own frame
  double Position = 0;  // on that axis, in the block's own frame
  double Weight = 0;    // share of a size change on the axis

  void LoadFrom(TXBSNode* Node);
  void SaveTo(TXBSNode* Node) const;
};

class TElasticBlockTransformer {
public:
  TElasticBlockTransformer();
  ~TElasticBlockTransformer();
  TElasticBlockTransformer(const TElasticBlockTransformer&) = delete;
  TElasticBlockTransformer& operator=(const TElasticBlockTransformer&) = delete;

  // ---- planes ----
  TElasticPlane* AddPlane();
  TElasticPlane* AddPlane(std::unique_ptr<TElasticPlane> Plane);
  TElasticPlane* AddPlane(int Axis, double Pos);
  void DeletePlane(int Index);
  void DeletePlanes(int Axis);
  // The planes only: limits, steps and scheme stay.
  void Clear();
  TElasticPlane* Planes(int Index) const;
  int PlaneCount() const { return static_cast<int>(FPlanes.size()); }
  bool HasPlanes(int Axis) const;
  // An axis outside 0..2 raises std::out_of_range.
  bool AxisInverted(int Axis) const;
  void SetAxisInverted(int Axis, bool Value);
  // One plane per axis at a tenth of the object's size past its centre.
  void MakeDefaultPlanes(TObject3D* Obj);

  // ---- limits, steps, scheme ----
  const TVector3d& AreaMin() const { return FAreaMin; }
  void SetAreaMin(const TVector3d& V) { FAreaMin = V; }
  const TVector3d& AreaMax() const { return FAreaMax; }
  void SetAreaMax(const TVector3d& V) { FAreaMax = V; }
  const TVector3d& AreaStep() const { return FAreaStep; }
  void SetAreaStep(const TVector3d& V) { FAreaStep = V; }
  std::vector<double>& AreaSteps(int Axis) { return FAreaSteps.at(static_cast<size_t>(Axis)); }
  TParametricScheme* Scheme() const { return FScheme.get(); }
  void SetScheme(std::unique_ptr<TParametricScheme> Value);
  IActionNotificationWindow* Notification() const { return FNotify; }
  void SetNotification(IActionNotificationWindow* Value) { FNotify = Value; }
  bool TransformHidden() const { return FTrasformHidden; }
  void SetTransformHidden(bool Value) { FTrasformHidden = Value; }

  // ---- the "Elastic" section ----
  // False for a nil node; true when the node has at least one child.
  bool LoadFrom(TXBSNode* Node);
  // The block's section, not created; false without one.
  bool LoadFrom(TObject3D* Block);
  // Rewrites the keys the transformer owns; other keys of the section stay.
  void SaveTo(TXBSNode* Node) const;
  // The section is created when missing.
  void SaveTo(TObject3D* Block) const;

  // ---- sizes ----
  bool ComputePlanes(T3DObjectList* Root, int Axis);
  bool ComputeAllPlanes(T3DObjectList* Root);
  // The block has no parts that would stop it shrinking: nothing is computed, the zero
  // vector comes back.
  TVector3d ComputeMinimumSize() const { return {}; }
  // The size reached.
  TVector3d Resize(T3DObjectList* Root, const TVector3d& NewSize, bool ForceRemount);
  // The dimension object Size, somewhere in the block, is made to measure NewValue;
  // the size reached (the block's area afterwards).
  TVector3d Resize(T3DObjectList* Root, TSize3D* Size, double NewValue);
  TVector3d EditSize(T3DObjectList* Root, const TVector3d& Delta);
  // Carries the planes through a transformation of the block.
  void TransformPlanes(const TMatrix4& Matrix);

  // ---- questions about blocks ----
  static bool IsElasticBlock(TObject3D* Obj);
  static bool IsElasticAlongAxis(TObject3D* Obj, int Axis);
  static bool IsParamtericBlock(TObject3D* Obj);
  static T3DObjectList* FindElasticOwner(TObject3D* Obj);
  static T3DObjectList* FindCommonElasticOwner(TObject3D* Obj1, TObject3D* Obj2);
  // Undo must be given.
  static void RemoveElasticData(TObject3D* Obj, TUndo3D* Undo, bool Recurse);
  static TVector3d CalcBlockArea(TObject3D* Obj);
  static TRange3d CalcBlockBox(TObject3D* Obj);
  static TVector3d CalcBlockCorner(TObject3D* Obj);
  static void CalcSizeConstraints(TObject3D* Block, TVector3d& Min, TVector3d& Max);
  static TVector3d GetCorrectSize(TObject3D* Obj, const TVector3d& FirstSize);
  static bool CheckSizeConstraints(TObject3D* Obj, const TVector3d& NewSize);

  // ---- load, resize and save in one call ----
  static TVector3d ResizeBlock(T3DObjectList* Block, const TVector3d& NewSize, IActionNotificationWindow* Notify,
                               bool ForceRemount);
  static TVector3d ResizeBlock(T3DObjectList* Block, TSize3D* Size, double NewValue,
                               IActionNotificationWindow* Notify);
  static TVector3d EditBlockSize(T3DObjectList* Block, const TVector3d& Delta, IActionNotificationWindow* Notify);
  // True when the block reached the requested size.
  static bool AdjustBlockDimensions(T3DObjectList* Block, const TVector3d& GMin, const TVector3d& GMax);
  static bool AdjustBlockDimensions(T3DObjectList* Block, const TRange3d& Box);
  // Takes Source's placement, corner and area.
  static bool AdjustBlockDimensions(T3DObjectList* Block, TObject3D* Source);
  static void TransformPlanes(TObject3D* Block, const TMatrix4& Matrix);

private:
  bool ResizeAxis(T3DObjectList* Root, int Axis, double Delta, const TRanged& Range);
  void StretchAtPlane(T3DObjectList* Root, int Axis, double Pos, double Delta);
  bool ResizeParametric(T3DObjectList* Root, int Axis, double Delta);
  void RebuildPlanes(T3DObjectList* Block);

  std::vector<std::unique_ptr<TElasticPlane>> FPlanes;
  std::array<bool, 3> FAxisInverted{};
  TVector3d FAreaMin, FAreaMax, FAreaStep;
  std::array<std::vector<double>, 3> FAreaSteps;
  IActionNotificationWindow* FNotify = nullptr;
  bool FTrasformHidden = true;
  std::unique_ptr<TParametricScheme> FScheme;
};
