// Objects that follow others: they hold anchors on edge points of other objects and on
// every build place or size themselves from them. There is a panel whose outline and
// position track anchors, a container repeating an assembly as a grid within an
// anchor-defined box, and a fitting and a helper line positioned by an anchor. Moving a
// panel or fitting by hand drops its position anchor.
#pragma once

#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "geometry/Geometry2D.h"
#include "kernel3d/Construction3D.h"
#include "kernel3d/ParamAnchor.h"
#include "kernel3d/UIDGenerator.h"
#include "platform/Guid.h"

#include <memory>

// What every anchored object answers through QueryIntf.
class IParamObj3D {
public:
  static constexpr TGUID IID{0x5B0E7A61, 0x2C4D, 0x4F1A, {0x9E, 0x33, 0x41, 0x6D, 0x0B, 0x72, 0xA8, 0x15}};
  // At least one of the object's anchors refers to an existing edge point.
  virtual bool IsAnchored() = 0;

protected:
  ~IParamObj3D() = default;
};

// A panel whose outline rectangle sides and position follow anchors. Sides without a
// valid anchor come from PanelRect; the insets of PanelOffset are applied to all four.
class TParamFurnPanel : public TFurnPanel, public IParamObj3D {
  KD_OBJECT3D_CLASS(TParamFurnPanel)
public:
  explicit TParamFurnPanel(const TObject3DInit& Init);
  explicit TParamFurnPanel(TDesigner3D* DS) : TParamFurnPanel(TObject3DInit{DS}) {}
  ~TParamFurnPanel() override;

  // The panel's own form, then "Rect" and the five anchors.
  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;
  void Build() override;
  void TransformationChanged() override;
  bool QueryIntf(const TGUID& IID, void*& Obj) override;
  bool IsAnchored() override;

  // Clears the four side anchors; the position anchor stays.
  void ClearParams();
  // PanelRect becomes the box of the contour.
  void GetRectFromPanel();

  TParamAnchor& AnchorLeft() { return *FAnchorLeft; }
  TParamAnchor& AnchorRight() { return *FAnchorRight; }
  TParamAnchor& AnchorTop() { return *FAnchorTop; }
  TParamAnchor& AnchorBottom() { return *FAnchorBottom; }
  TParamAnchor& AnchorPosition() { return *FAnchorPosition; }
  const T2DRect& PanelRect() const { return FPanelRect; }
  void SetPanelRect(const T2DRect& Value) { FPanelRect = Value; }
  // Left and Bottom are added to the sides, Right and Top taken off.
  const T2DRect& PanelOffset() const { return FPanelOffset; }
  void SetPanelOffset(const T2DRect& Value) { FPanelOffset = Value; }

private:
  std::unique_ptr<TParamAnchor> FAnchorBottom;
  std::unique_ptr<TParamAnchor> FAnchorTop;
  std::unique_ptr<TParamAnchor> FAnchorLeft;
  std::unique_ptr<TParamAnchor> FAnchorRight;
  std::unique_ptr<TParamAnchor> FAnchorPosition;
  T2DRect FPanelRect;
  T2DRect FPanelOffset;
  bool FBuilding = false;
};

// Repeats an assembly in a grid of ObjCountX x ObjCountY x ObjCountZ cells inside a box
// given by anchors (or SizeMin and SizeMax); a model-limits object shows one cell. The
// copies are clones the container makes, reuses and frees itself. Nothing of it but
// the list's own form is stored.
class TParamContainter : public T3DObjectList, public IParamObj3D {
  KD_OBJECT3D_CLASS(TParamContainter)
public:
  explicit TParamContainter(const TObject3DInit& Init);
  explicit TParamContainter(TDesigner3D* DS) : TParamContainter(TObject3DInit{DS}) {}
  ~TParamContainter() override;

  // E3DError naming the class when ManagedObject is no model limits, before anything
  // of the container changes.
  void Build() override;
  bool QueryIntf(const TGUID& IID, void*& Obj) override;
  bool IsAnchored() override;
  void ClearParams() {}

  TParamAnchor& AnchorBottom() { return *FAnchorBottom; }
  TParamAnchor& AnchorBack() { return *FAnchorBack; }
  TParamAnchor& AnchorTop() { return *FAnchorTop; }
  TParamAnchor& AnchorLeft() { return *FAnchorLeft; }
  TParamAnchor& AnchorRight() { return *FAnchorRight; }
  TParamAnchor& AnchorFront() { return *FAnchorFront; }

  // nullptr when the reference resolves to nothing; E3DError naming the class when it
  // resolves to an object that is no model limits.
  TModelLimits* ManagedObject() const;
  void SetManagedObject(TObject3D* Value) { FManagedObj.SetObj(Value); }
  TObject3D* ManagedModel() const { return FManagedModel.GetObj(); }
  void SetManagedModel(TObject3D* Value) { FManagedModel.SetObj(Value); }
  const TVector3d& SizeMin() const { return FSizeMin; }
  void SetSizeMin(const TVector3d& Value) { FSizeMin = Value; }
  const TVector3d& SizeMax() const { return FSizeMax; }
  void SetSizeMax(const TVector3d& Value) { FSizeMax = Value; }
  // A count below 1 is ignored.
  int ObjCountX() const { return FObjCountX; }
  void SetObjCountX(int Value) { SetCount(FObjCountX, Value); }
  int ObjCountY() const { return FObjCountY; }
  void SetObjCountY(int Value) { SetCount(FObjCountY, Value); }
  int ObjCountZ() const { return FObjCountZ; }
  void SetObjCountZ(int Value) { SetCount(FObjCountZ, Value); }
  // The clones the container made, in order of making.
  const TUIDList& Clones() const { return FClones; }

private:
  static void SetCount(int& Count, int Value)
  {
    if (Value >= 1)
      Count = Value;
  }
  // Frees the clones beyond the Needed first ones.
  void TrimClones(int Needed);

  TVector3d FSizeMin;
  TVector3d FSizeMax;
  std::unique_ptr<TParamAnchor> FAnchorBottom;
  std::unique_ptr<TParamAnchor> FAnchorBack;
  std::unique_ptr<TParamAnchor> FAnchorTop;
  std::unique_ptr<TParamAnchor> FAnchorLeft;
  std::unique_ptr<TParamAnchor> FAnchorRight;
  std::unique_ptr<TParamAnchor> FAnchorFront;
  TObject3DID FManagedObj;
  TObject3DID FManagedModel;
  int FObjCountX = 1;
  int FObjCountY = 1;
  int FObjCountZ = 1;
  TUIDList FClones;
};

// A fitting whose position follows an anchor.
class TParametricFastener : public TFastener, public IParamObj3D {
  KD_OBJECT3D_CLASS(TParametricFastener)
public:
  explicit TParametricFastener(const TObject3DInit& Init);
  explicit TParametricFastener(TDesigner3D* DS) : TParametricFastener(TObject3DInit{DS}) {}
  ~TParametricFastener() override;

  void Build() override;
  void TransformationChanged() override;
  bool QueryIntf(const TGUID& IID, void*& Obj) override;
  bool IsAnchored() override;

  TParamAnchor& AnchorPosition() { return *FAnchorPosition; }

private:
  std::unique_ptr<TParamAnchor> FAnchorPosition;
  bool FBuilding = false;
};

// An auxiliary line whose position follows an anchor.
class TParamAuxLine3D : public TAuxLine3D, public IParamObj3D {
  KD_OBJECT3D_CLASS(TParamAuxLine3D)
public:
  explicit TParamAuxLine3D(const TObject3DInit& Init);
  explicit TParamAuxLine3D(TDesigner3D* DS) : TParamAuxLine3D(TObject3DInit{DS}) {}
  ~TParamAuxLine3D() override;

  void Build() override;
  bool QueryIntf(const TGUID& IID, void*& Obj) override;
  bool IsAnchored() override;

  TParamAnchor& AnchorPosition() { return *FAnchorPosition; }

private:
  std::unique_ptr<TParamAnchor> FAnchorPosition;
};
