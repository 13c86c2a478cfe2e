// The furniture model's blocks (the animated block with its kind and opening, the
// furniture block, assembly, kit, drawing block and parametric block), the fitting, the
// model-limits object and the article of a file.
#pragma once

#include "furniture/Holes.h"
#include "geometry/Routines3D.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/TriMesh.h"
#include "kernel3d/UIDGenerator.h"
#include "persistence/XBSDoc.h"
#include "platform/Guid.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum TVirdoAnimType : uint8_t {
  satNone,
  satCustom,
  satDoorLeft,
  satDoorRight,
  satDoorFlap,
  satDoorLift,
  satSDoorLeft,
  satSDoorRight,
  satBox,
  satFurnSupport,
  satFurnHandle,
  satFacade,
};

class TFurnAnimation;
class TStrings;

enum TFurnAnimationType : uint8_t { fatNone, fatRotation, fatTranslation };

enum TParamBlockKind : uint8_t { pbkNone, pbkBoxes, pbkDoors, pbkBlum };

// The base of every furniture block: its kind, which chooses the default opening, the
// opening animation and the furniture type.
class TAnimBlock3D : public T3DObjectList {
  KD_OBJECT3D_CLASS(TAnimBlock3D)
public:
  explicit TAnimBlock3D(const TObject3DInit& Init);
  explicit TAnimBlock3D(TDesigner3D* DS) : TAnimBlock3D(TObject3DInit{DS}) {}
  ~TAnimBlock3D() override;

  void Animate(int Time) override;
  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;
  void Transforming() override;

  TVirdoAnimType VirdoType() const { return FVirdoType; }
  TVirdoAnimType AnimType() const { return FVirdoType; }
  void SetVirdoType(TVirdoAnimType Value);
  TFurnAnimationType AnimationType() const;
  void SetAnimationType(TFurnAnimationType Value);
  double DoorAngle() const;
  void SetDoorAngle(double Value);
  double DoorShift() const;
  void SetDoorShift(double Value);
  const std::string& FurnType() const { return FFurnType; }
  void SetFurnType(const std::string& Value) { FFurnType = Value; }
  // Made on first use.
  TFurnAnimation* Animation();
  TFurnAnimation* AnimationIfAny() const { return FAnimation.get(); }
  bool HasAnimation() const;

  void AnimateTo(double Pos);
  void ToggleAnimatePos();
  void ResetAnimation();
  // The axis from the block's box for a kind (0: the block's own).
  void ApplyDefaultAnimation(TVirdoAnimType VirdoType);
  // As ApplyDefaultAnimation; the hinge edge of a door is found on the geometry.
  void ApplyMavor7DefaultAnimation();
  void ReflectVirdoType();

  static TAnimBlock3D* FindAnimation(const TObject3D* Obj);
  static TAnimBlock3D* FindVirdoBlock(const TObject3D* Obj);
  static TAnimBlock3D* FindOwnerByFurnType(const TObject3D* Obj, const std::string& FurnType);
  static void ResetAnimationRecursive(TObject3D* Obj);
  static void ToogleAnimationRecursive(TObject3D* Obj);

private:
  TVirdoAnimType FVirdoType = satNone;
  std::unique_ptr<TFurnAnimation> FAnimation;
  std::string FFurnType;
};

// The opening of a block: positions run from 0 (closed) to 1 (open).
class TFurnAnimation {
public:
  explicit TFurnAnimation(TObject3D* AObj) : FObj(AObj) {}
  ~TFurnAnimation();
  TFurnAnimation(const TFurnAnimation&) = delete;
  TFurnAnimation& operator=(const TFurnAnimation&) = delete;

  TFurnAnimationType AnimType() const { return FAnimType; }
  void SetAnimType(TFurnAnimationType Value) { FAnimType = Value; }
  double DoorAngle() const { return FDoorAngle; }
  void SetDoorAngle(double Value) { FDoorAngle = Value; }
  double DoorShift() const { return FDoorShift; }
  void SetDoorShift(double Value) { FDoorShift = Value; }
  const TVector3d& AxisStart() const { return FAxisStart; }
  void SetAxisStart(const TVector3d& V) { FAxisStart = V; }
  const TVector3d& AxisEnd() const { return FAxisEnd; }
  void SetAxisEnd(const TVector3d& V) { FAxisEnd = V; }
  double Distance() const { return (FAxisEnd - FAxisStart).Length(); }
  void SetDistance(double X);
  double Duration() const { return FDuration; }
  // At least 0.1 s.
  void SetDuration(double X);
  double AnimPos() const { return FAnimPos; }
  double DestAnimPos() const { return FDestAnimPos; }
  void SetAnimPos(double X);

  void AnimateTo(double Pos);
  // Time: a tick of the designer's clock, in milliseconds.
  void AnimateObject(uint32_t Time);
  void ApplyAnimPos(double X);
  void RestoreTransform();
  void ResetAnimation();
  void ToggleAnimatePos() { AnimateTo(FAnimPos >= 0.5 ? 0 : 1); }
  void Invert() { std::swap(FAxisStart, FAxisEnd); }
  void Transform(const TMatrix4& Mt);

  // DocVersion and VirdoType: the older documents kept the block's kind under "AnimType".
  void SaveToXBS(TXBSNode* Node, int DocVersion, TVirdoAnimType VirdoType) const;
  void LoadFromXBS(TXBSNode* Node, int DocVersion);

  static std::string GetVirdoTypeText(int AnimType);
  static std::string GetAnimationTypeText(int AnimType);
  static void FillVirdoTypeItems(std::vector<std::string>& Items);
  static void FillAnimationTypeItems(std::vector<std::string>& Items);
  static TFurnAnimationType VirdoToAnimType(int Virdo);

private:
  TObject3D* FObj;
  TFurnAnimationType FAnimType = fatNone;
  TTransformation FOrigTransform;
  bool FOrigTransformAssigned = false;
  uint32_t FLastAnimTime = 0;
  double FAnimPos = 0;
  double FDestAnimPos = 0;
  TVector3d FAxisStart, FAxisEnd;
  double FDoorAngle = 75;
  double FDoorShift = 18;
  double FDuration = 0;
};

class TFurnAsm : public TAnimBlock3D {
  KD_OBJECT3D_CLASS(TFurnAsm)
public:
  explicit TFurnAsm(const TObject3DInit& Init);
  explicit TFurnAsm(TDesigner3D* DS) : TFurnAsm(TObject3DInit{DS}) {}
};

class TAsmKit : public TFurnAsm {
  KD_OBJECT3D_CLASS(TAsmKit)
public:
  explicit TAsmKit(const TObject3DInit& Init);
  explicit TAsmKit(TDesigner3D* DS) : TAsmKit(TObject3DInit{DS}) {}
};

class TDraftBlock : public TAnimBlock3D {
  KD_OBJECT3D_CLASS(TDraftBlock)
public:
  explicit TDraftBlock(const TObject3DInit& Init);
  explicit TDraftBlock(TDesigner3D* DS) : TDraftBlock(TObject3DInit{DS}) {}
};

enum TFastenerDatumMode : uint8_t {
  fdmNone,
  fdmFace,
  fdmFaceFace,
  fdmFaceButt,
  fdmFaceEdge,
  fdmParallelFaces,
  fdmBox,
  fdmJoint,
};

enum TFurnFileType : uint8_t { fftNone, fftModel, fftFurniture, fftBlockFurn, fftFragment };

enum TVirdoFastType : uint8_t { sftNone, sftCustom, sftHandle, sftLeg };

enum TParamFastType : uint8_t {
  pftNone,
  pftScrew,
  pftMiniFix,
  pftPin,
  pftHinge,
  pftHole,
  pftBlindHole,
  pftLCorner,
  pftShelfPin,
  pftDblMiniFix,
  pftKnobHandle,
  pftCabHandle,
  pftHinge180,
  pftJoint,
  pftBox,
};

class TFurnBlock : public TAnimBlock3D {
  KD_OBJECT3D_CLASS(TFurnBlock)
public:
  explicit TFurnBlock(const TObject3DInit& Init);
  explicit TFurnBlock(TDesigner3D* DS) : TFurnBlock(TObject3DInit{DS}) {}

  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;

  TFastenerDatumMode DatumMode() const { return FDatumMode; }
  void SetDatumMode(TFastenerDatumMode Value) { FDatumMode = Value; }
  bool Fragment() const { return FFragment; }
  void SetFragment(bool Value) { FFragment = Value; }
  bool Symmetrize() const { return FSymmetrize; }
  void SetSymmetrize(bool Value) { FSymmetrize = Value; }
  const std::string& JointData() const { return FJointData; }
  void SetJointData(const std::string& Value) { FJointData = Value; }
  double JointLength() const { return FJointLength; }
  void SetJointLength(double Value) { FJointLength = Value; }
  bool IsFastener() const { return FDatumMode != fdmNone; }

private:
  TFastenerDatumMode FDatumMode = fdmNone;
  bool FFragment = false;
  std::string FJointData;
  double FJointLength = 0;
  bool FSymmetrize = false;
};

// A block made by a parametric model maker.
class TParamBlock3D : public TFurnBlock {
  KD_OBJECT3D_CLASS(TParamBlock3D)
public:
  explicit TParamBlock3D(const TObject3DInit& Init);
  explicit TParamBlock3D(TDesigner3D* DS) : TParamBlock3D(TObject3DInit{DS}) {}

  void SaveToXml(pugi::xml_node& Node) override;
  void LoadFromXml(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;

  TParamBlockKind BlockKind() const { return FBlockKind; }
  void SetBlockKind(TParamBlockKind Value) { FBlockKind = Value; }
  const std::string& ModelMaker() const { return FModelMaker; }
  void SetModelMaker(const std::string& Value) { FModelMaker = Value; }

private:
  std::string FModelMaker;
  TParamBlockKind FBlockKind = pbkNone;
};

// A fitting: furniture hardware held as a mesh with the holes it needs in the panels
// it joins. Copies of one design share FastID and one stored description.
class TFastener : public TTriMesh {
  KD_OBJECT3D_CLASS(TFastener)
public:
  explicit TFastener(const TObject3DInit& Init);
  explicit TFastener(TDesigner3D* DS) : TFastener(TObject3DInit{DS}) {}
  ~TFastener() override;

  void Draw(TRenderer* RD) override;
  void SaveToXml(pugi::xml_node& Node) override;
  void LoadFromXml(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;
  void Build() override;
  void TextureCoordsChanged() override {}
  bool CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt) override;
  void RayIntersect(TRayInfo* Ray) override;

  // Reads a description node; with SetColor the colour too. A stored enumeration or
  // index outside its range raises EReadError naming the fitting.
  virtual void LoadFurnitureXBS(TXBSNode* FastNode, bool SetColor);
  virtual void LoadFurniture(const pugi::xml_node& FastNode, bool SetColor);
  // Writes the description (the design at its nominal angle) into a key node.
  void SaveDescriptionXBS(TXBSNode* Node);
  void SaveDescriptionXml(pugi::xml_node& Node);
  // "F" and the decimal FastID.
  std::string DescriptionKey() const { return "F" + std::to_string(FFastID); }

  const std::string& CodeNumber() const { return FCodeNumber; }
  void SetCodeNumber(const std::string& Value) { FCodeNumber = Value; }
  TFastenerDatumMode DatumMode() const { return FDatumMode; }
  void SetDatumMode(TFastenerDatumMode Value) { FDatumMode = Value; }
  TParamFastType ParamType() const { return FParamType; }
  void SetParamType(TParamFastType Value) { FParamType = Value; }
  TVirdoFastType VirdoType() const { return FVirdoType; }
  void SetVirdoType(TVirdoFastType Value) { FVirdoType = Value; }
  double ParamOffset() const { return FParamOffset; }
  void SetParamOffset(double Value) { FParamOffset = Value; }
  TXBSNode* AdvParamData() const;
  void SetAdvParamData(const TXBSNode* Value);
  TXBSNode* GetParams();
  const TRanged& LAngleRange() const { return FLAngleRange; }
  void SetLAngleRange(const TRanged& Value) { FLAngleRange = Value; }
  double LAngle() const { return FLAngle; }
  void SetLAngle(double Value);
  double RotationAngle() const { return FRotAngle; }
  void SetRotationAngle(double Value);
  double NeedRotAngle() const { return FNeedRotAngle; }
  bool ForEstimate() const { return FForEstimate; }
  void SetForEstimate(bool Value) { FForEstimate = Value; }
  bool Symmetrizable() const { return FSymmetrizable; }
  void SetSymmetrizable(bool Value) { FSymmetrizable = Value; }
  bool Symmetrized() const { return FSymmetrized; }
  THoleList& Holes() { return FHoles; }
  const THoleList& Holes() const { return FHoles; }
  int FirstRotHole() const { return FFirstRotHole; }
  void SetFirstRotatedHole(int Value) { FFirstRotHole = Value; }
  int FirstRotTriList() const { return FFirstRotTriList; }
  void SetFirstRotTriList(int Value) { FFirstRotTriList = Value; }
  int FirstRotEdge() const { return FFirstRotEdge; }
  void SetFirstRotEdge(int Value) { FFirstRotEdge = Value; }
  int32_t FastID() const { return FFastID; }
  // Plain store, for readers that settle a clash of identities.
  void SetFastID(int32_t Value) { FFastID = Value; }
  const TVector3d& SizeMin() const { return FSizeMin; }
  const TVector3d& SizeMax() const { return FSizeMax; }
  // The edges the design itself holds; the hole edges of the last build follow them.
  int DesignEdgeCount() const;
  // A failure of the last build, empty after a sound one.
  const std::string& BuildError() const { return FBuildError; }
  // Drops every edge, the hole edges of the last build with them, so that the next
  // build keeps the edges added afterwards.
  void ResetBindings();

  bool FillElements(std::vector<std::string>* List) const;
  void ReCalcGabarits();
  void MakeFromHoles();
  void GenerateNewId();
  void MakeFromModel(T3DObjectList* Model, const TList3D* RotatedList);
  TRange3d CalcHolesPlacement(const TMatrix4& Matrix) const;
  bool DrillHoles(TObject3D* Body);
  bool DrillHoles();
  void RemoveOptionalHoles();
  void Transform(const TMatrix4& Matrix);
  void Symmetry();

private:
  void TurnRotatedPart(double Amount);
  void BuildHoleEdges();
  void DropHoleEdges();
  void MergeMesh(TTriMesh* Mesh);
  void CollectPass(T3DObjectList* List, const TList3D* RotatedList, bool Rotated);
  void WidenByHole(const THole& Hole);
  void SaveTriAndEdgesXBS(TXBSNode* Node);
  std::string ReadErrorOwner() const;

  std::string FCodeNumber;
  TFastenerDatumMode FDatumMode = fdmFaceFace;
  THoleList FHoles;
  TVector3d FSizeMin, FSizeMax;
  int32_t FFastID = 0;
  bool FForEstimate = true;
  TParamFastType FParamType = pftNone;
  TVirdoFastType FVirdoType = sftNone;
  double FParamOffset = 0;
  TRanged FLAngleRange;
  double FLAngle;
  double FRotAngle;
  double FNeedRotAngle = 0;
  int FFirstRotTriList = 0;
  int FFirstRotHole = -1;
  int FFirstRotEdge = -1;
  std::unique_ptr<TXBSDoc> FAdvParamData;
  bool FSymmetrized = false;
  bool FSymmetrizable = false;
  // Where the hole edges of the last build begin in the edge list; -1 before a build.
  int FHoleEdgeStart = -1;
  std::string FBuildError;
};

// Gives a loaded fitting whose FastID another design of the model holds with a different
// description a free identity; every copy of that design in the same load follows it.
class TFastenerIDSettler {
public:
  explicit TFastenerIDSettler(TDesigner3D* ADS) : FDS(ADS) {}
  void Settle(TFastener* Fastener);

private:
  TDesigner3D* FDS;
  bool FScanned = false;
  std::vector<TFastener*> FLoaded;
  std::vector<std::pair<int32_t, TFastener*>> FExisting;
  std::vector<std::pair<int32_t, int32_t>> FMap;
};

// A new design identity: not used by another design of the designer's model, nor its
// mirror; drawn from the designer's generator.
int32_t NewFastenerID(TDesigner3D* DS, const TFastener* Except);
// Drills Obj's holes (a fitting) or its children's (a list) into Body.
bool DrillObjectHoles(TObject3D* Obj, TObject3D* Body);

// The overall-size frame of what is designed, drawn see-through: a box, or for a
// fitting the panels it is set against (by its datum mode), with an optional grid.
// The setters only store: callers Build after changing sizes.
class TModelLimits : public TTriMesh {
  KD_OBJECT3D_CLASS(TModelLimits)
public:
  explicit TModelLimits(const TObject3DInit& Init);
  explicit TModelLimits(TDesigner3D* DS) : TModelLimits(TObject3DInit{DS}) {}

  void PrepareView(const TMatrix4& Matrix) override;
  void Draw(TRenderer* RD) override;
  void SaveToXml(pugi::xml_node& Node) override;
  void LoadFromXml(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;
  void Build() override;
  // Only rays tagged 1 can hit the limits.
  void RayIntersect(TRayInfo* Ray) override;
  int RayTraced() override { return 0; }

  // The mesh and edges anew from the sizes and the datum mode.
  void Rebuild();

  const TVector3d& LimitSize() const { return FSize; }
  void SetLimitSize(const TVector3d& V) { FSize = V; }
  double Width() const { return FSize.x; }
  void SetWidth(double Value) { FSize.x = Value; }
  double Height() const { return FSize.y; }
  void SetHeight(double Value) { FSize.y = Value; }
  double Depth() const { return FSize.z; }
  void SetDepth(double Value) { FSize.z = Value; }
  double GridSize() const { return FGridSize; }
  void SetGridSize(double Value) { FGridSize = Value; }
  TFastenerDatumMode DatumMode() const { return FDatumMode; }
  void SetDatumMode(TFastenerDatumMode Value) { FDatumMode = Value; }
  double Thickness1() const { return FThickness1; }
  void SetThickness1(double Value) { FThickness1 = Value; }
  double Thickness2() const { return FThickness2; }
  void SetThickness2(double Value) { FThickness2 = Value; }
  bool Active() const { return FActive; }
  void SetActive(bool Value) { FActive = Value; }
  double LCornerAngle() const { return FLCornerAngle; }
  void SetLCornerAngle(double Value) { FLCornerAngle = Value; }
  double LDistance() const { return FLDistance; }
  void SetLDistance(double Value) { FLDistance = Value; }
  // Minifixes and shelf pins lengthen the second panel downwards.
  TParamFastType ParamType() const { return FParamType; }
  void SetParamType(TParamFastType Value) { FParamType = Value; }
  double LineWidth() const { return FLineWidth; }
  void SetLineWidth(double Value) { FLineWidth = Value; }
  // Drawn even when the designer hides limits.
  bool ForceDraw() const { return FForceDraw; }
  void SetForceDraw(bool Value) { FForceDraw = Value; }

private:
  void BuildBox();
  void BuildPanels();
  // A panel: the rectangle Lo-Hi extruded by Thickness, placed by Place.
  TObject3D* AddPanel(std::unique_ptr<TObject3D>& Holder, const T2DPoint& Lo, const T2DPoint& Hi, double Thickness);
  void TakePanel(TObject3D* Panel);
  void AddGrid(const TVector3d& Origin, const TVector3d& V1, const TVector3d& V2, bool TwoSided);

  TVector3d FSize{500, 800, 300};
  double FGridSize = 0;
  TFastenerDatumMode FDatumMode = fdmNone;
  double FThickness1 = 16;
  bool FActive = false;
  double FLCornerAngle;
  double FLDistance = 200;
  TParamFastType FParamType = pftNone;
  double FLineWidth = 1.0;
  double FThickness2 = 16;
  bool FForceDraw = false;
};

// The article of a model or furniture file, kept in the file's header: who made it,
// its code and name, the kind of file and, for a fitting, how it is set against panels.
// A model turned into a fitting passes these to it through AssignToFastener.
class TFurnArticle : public TObject3D {
  KD_OBJECT3D_CLASS(TFurnArticle)
public:
  // A new identity; E3DError "Creating GUID failed" when none can be made.
  explicit TFurnArticle(const TObject3DInit& Init);
  explicit TFurnArticle(TDesigner3D* DS) : TFurnArticle(TObject3DInit{DS}) {}
  ~TFurnArticle() override;

  void SaveToXml(pugi::xml_node& Node) override;
  void LoadFromXml(const pugi::xml_node& Node) override;
  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;

  const TGUID& GUID() const { return FGUID; }
  // The name alone without a code, else name, carriage return, code.
  std::string NameWithCode() const;
  // Datum mode, name with code, colour, kind, the angle or distance range of the
  // mode, estimate and symmetry flags; a furniture item drops the fitting's stored
  // "Elements" parameters.
  void AssignToFastener(TFastener* Fastener) const;

  std::string Author;
  std::string Subject;
  std::string Enterprise;
  std::string Notes;
  std::string OrderCode;
  std::string OrderName;
  TFastenerDatumMode DatumMode = fdmNone;
  bool Furniture = true;
  TRanged LAngleRange;
  bool ForEstimate = true;
  // The objects that turn with the angle between the panels.
  TUIDList RotationList;
  double LAngle;
  TRanged LDistanceRange;
  double LDistance = 0;
  bool AllowSymmetry = false;
  double BuildAccuracy = 0.7;
  TVirdoFastType VirdoType = sftNone;
  // Free extra data kept with the article.
  TXBSDoc ExtraInfo;
  std::string Code;
  std::string FurnType;
  TFurnFileType FileType = fftNone;

private:
  TGUID FGUID;
};
