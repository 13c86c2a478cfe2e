// The base of every scene object: identity inside its designer, name, placement
// relative to the owning list, colour, parameter tree, bounding box in its own
// coordinates, selection state and the list of dependants to rebuild when it changes.
// Descendants fill in the virtual operations (building, drawing, bounding, rays,
// saving and loading).
#pragma once

#include "platform/Color.h"
#include "geometry/Vector3D.h"
#include "kernel3d/Class3D.h"
#include "kernel3d/Kernel3DError.h"
#include "persistence/Variant.h"
#include "platform/Guid.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pugi {
class xml_node;
}

class TXBSNode;
class TXBSDoc;
class TRenderer;
class TMaterial;
class TRayInfo;
class T3DEdgeList;
class TList3D;
class TModel3D;
class TUIDGenerator;
class IObject3DMem;
class TTriMesh;
class TAppEnvironment;


enum TObject3DFlag : uint16_t {
  o3fList,
  o3fStruct,
  o3fMesh,
  o3fClone,
  o3fLayer,
  o3fSize,
  o3fSelected,
  o3fHighlighted,
  o3fSizeUpdate,
  o3fTransformUpdate,
  o3fMatrix,
  o3fLimits,
};

// Bit i holds flag i.
class TObject3DFlags {
public:
  bool Has(TObject3DFlag f) const { return (FBits >> f) & 1u; }
  void Include(TObject3DFlag f) { FBits = static_cast<uint16_t>(FBits | (1u << f)); }
  void Exclude(TObject3DFlag f) { FBits = static_cast<uint16_t>(FBits & ~(1u << f)); }
  void Set(TObject3DFlag f, bool on) { on ? Include(f) : Exclude(f); }
  uint16_t Bits() const { return FBits; }

private:
  uint16_t FBits = 0;
};


using T3DObjectProc = std::function<void(TObject3D* Obj)>;

// Frees a parameter tree where the document class is complete.
struct TXBSDocDeleter {
  void operator()(TXBSDoc* Doc) const;
};

class TObject3D {
public:
  static const T3DClassInfo ClassInfo;
  virtual T3DObjectClass ClassType() const { return &ClassInfo; }
  // Every scene class answers it through its class declaration.
  virtual const std::type_info& RayIntersectDeclarer() const
  {
    return typeid(*this) == typeid(TObject3D) ? typeid(TObject3D) : typeid(void);
  }
  bool InheritsFrom(T3DObjectClass C) const { return ClassType()->InheritsFrom(C); }
  template <class T>
  bool Is() const { return InheritsFrom(&T::ClassInfo); }

  // Create(DS): the object registers in DS's identifier generator (Init.UID 0 takes the
  // next free identity, a positive one is planted, -1 makes a temporary object).
  explicit TObject3D(const TObject3DInit& Init);
  explicit TObject3D(TDesigner3D* DS) : TObject3D(TObject3DInit{DS}) {}
  TObject3D(const TObject3D&) = delete;
  TObject3D& operator=(const TObject3D&) = delete;
  // Unselects, leaves the owner (which gives up its ownership) and unregisters.
  virtual ~TObject3D();

  // Construction: every scene class T has a constructor from TObject3DInit. The object made by CreateOwned belongs to AOwner; with a null owner
  // the caller owns it.
  template <class T = TObject3D>
  static std::unique_ptr<T> Create(TDesigner3D* DS) { return std::make_unique<T>(TObject3DInit{DS}); }
  template <class T = TObject3D>
  static std::unique_ptr<T> CreateID(TDesigner3D* DS, int32_t ID) { return std::make_unique<T>(TObject3DInit{DS, ID}); }
  template <class T = TObject3D>
  static std::unique_ptr<T> CreateTemp(TDesigner3D* DS) { return std::make_unique<T>(TObject3DInit{DS, -1}); }
  template <class T = TObject3D>
  static T* CreateOwned(T3DObjectList* AOwner) { return CreateOwnedImpl<T>(AOwner, 0); }
  template <class T = TObject3D>
  static T* CreateOwnedID(T3DObjectList* AOwner, int32_t ID)
  {
    if (!AOwner) {
      throw E3DError("Can not create 3d object outside DS");
    }
    return CreateOwnedImpl<T>(AOwner, ID);
  }
  // Freeing an object directly: it leaves its owner first.
  void Free() { delete this; }
  // Leaves the owner; the caller owns the object from then on.
  std::unique_ptr<TObject3D> Detach();

  // What each kind of scene object overrides: size, ownership, edges, view preparation,
  // drawing, building, rays and distances.
  virtual double MaxSize();
  virtual void SetOwner(T3DObjectList* Value);
  virtual T3DEdgeList* GetEdges();
  virtual void PrepareView(const TMatrix4& ModelView);
  virtual void Draw(TRenderer* RD);
  virtual void Animate(int Time);
  virtual void SaveToXml(pugi::xml_node& Node);
  virtual void LoadFromXml(const pugi::xml_node& Node);
  virtual void SaveToXBS(TXBSNode* Node);
  virtual void LoadFromXBS(TXBSNode* Node);
  virtual void Build();
  virtual double ObjectAccuracy();
  virtual void SizeChanged();
  virtual void Transforming();
  virtual void TransformationChanged();
  virtual void TextureCoordsChanged();
  virtual bool CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt);
  virtual bool CalculateSurroundGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt);
  virtual bool IsMaterialUse(TMaterial* Mt);
  virtual double MaterialSurfaceArea(TMaterial* Mt);
  virtual void RayIntersect(TRayInfo* Ray);
  virtual void UpdateEdges();
  virtual int RayTraced();
  virtual void ApplyObjectLimits(TVector3d& GMove);

  // Interfaces implemented by descendants; the base implements none.
  virtual bool QueryIntf(const TGUID& IID, void*& Obj);
  bool Support(const TGUID& IID);

  // Identity and plain properties.
  TDesigner3D* DS() const { return FDS; }
  // The designer's settings tree; none without a designer.
  TAppEnvironment* Environment() const;
  TModel3D* Model() const { return FModel; }
  T3DObjectList* Owner() const { return FOwner; }
  int GetOwnerIndex() const;
  void SetOwnerIndex(int Value);
  int32_t UID() const { return FUID; }
  int32_t OldUID() const { return FOldUID; }
  void SetOldUID(int32_t Value) { FOldUID = Value; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  const std::string& ArtPos() const { return FArtPos; }
  void SetArtPos(const std::string& Value) { FArtPos = Value; }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  void ResetColor();
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  bool CollisionDetection() const { return FCollisionDetection; }
  void SetCollisionDetection(bool Value) { FCollisionDetection = Value; }
  const TObject3DFlags& Flags() const { return FObjFlags; }
  bool HasFlag(TObject3DFlag F) const { return FObjFlags.Has(F); }
  // For descendants of other subsystems that mark themselves (o3fStruct, o3fLimits).
  void SetFlag(TObject3DFlag F, bool On) { FObjFlags.Set(F, On); }
  double ZOrder() const { return zOrder; }

  // Lists and types.
  bool GetList() const { return FObjFlags.Has(o3fList); }
  bool IsList() const { return GetList(); }
  bool IsMesh() const { return FObjFlags.Has(o3fMesh); }
  T3DObjectList* AsList();
  TTriMesh* AsMesh();
  bool IsOwner(const TObject3D* Obj) const;
  T3DObjectList* FindOwner(T3DObjectClass OwnerClass) const;
  T3DObjectList* FindOwnerEquals(T3DObjectClass OwnerClass) const;
  T3DObjectList* FindOwnerByParamSection(const std::string& Section) const;
  T3DObjectList* FindCommonOwner(const TObject3D* Obj) const;
  bool IsVisible() const;
  bool IsSelected() const;
  bool IsHighlighted() const;
  bool IsSelectable() const;
  bool GetIsDefaultTransform() const;
  bool IsDefaultTransform() const { return GetIsDefaultTransform(); }
  // The object's own placement is the identity (owners not considered).
  bool HasDefaultTransform() const { return FDefaultTransform; }
  bool IsPartOfCSG() const;

  // Selection state.
  bool Selected() const { return FObjFlags.Has(o3fSelected); }
  void SetSelected(bool Value);
  bool Highlighted() const { return FObjFlags.Has(o3fHighlighted); }
  void SetHighlighted(bool Value);
  bool GetPicked() const { return Selected() || Highlighted(); }
  void SetPicked(bool Value);
  bool GetAnimated() const;
  void SetAnimated(bool Value);

  // Placement.
  const TVector3d& Position() const { return FPosition; }
  double GetPositionX() const { return FPosition.x; }
  double GetPositionY() const { return FPosition.y; }
  double GetPositionZ() const { return FPosition.z; }
  const TQuaternion& Rotation() const { return FRotation; }
  void SetPosition(const TVector3d& V);
  void SetPositionX(double x);
  void SetPositionY(double y);
  void SetPositionZ(double z);
  void SetRotation(const TQuaternion& Q);
  TTransformation GetTransformation() const { return {FPosition, FRotation}; }
  void SetTransformation(const TTransformation& T);
  TMatrix4 GetRotMatrix();
  void SetRotMatrix(const TMatrix4& M);
  const TMatrix4& GetLocalMatrix();
  void SetLocalMatrix(const TMatrix4& M);
  const TMatrix4& GetInvLocalMatrix();
  void SetDefaultTransform();
  void Translate(double x, double y, double z) { Translate(TVector3d(x, y, z)); }
  void Translate(const TVector3d& V);
  void TranslateInCurSys(double x, double y, double z) { TranslateLCS(TVector3d(x, y, z)); }
  void TranslateLCS(const TVector3d& V);
  void TranslateGCS(const TVector3d& V);
  void Rotate(const TVector3d& Axis, double Angle);
  void Rotate(const TQuaternion& Q);
  void RotateX(double Angle) { Rotate(XAxis, Angle); }
  void RotateY(double Angle) { Rotate(YAxis, Angle); }
  void RotateZ(double Angle) { Rotate(ZAxis, Angle); }
  void RotateInCurSys(const TVector3d& Axis, double Angle);
  void RotateGCS(const TVector3d& Axis, double Angle);
  void RotateGCS(const TQuaternion& Q);
  void RotateAroundCenter(const TVector3d& Axis, double Angle);
  void RotateInCurSysAroundCenter(const TVector3d& Axis, double Angle);
  void Rotate(const TVector3d& Center, const TVector3d& Axis, double Angle);
  void Orient(const TVector3d& ZDir, const TVector3d& YDir);
  void OrientGCS(const TVector3d& ZDir, const TVector3d& YDir);
  void Transform(const TTransformation& Trans);
  void TransformGCS(const TTransformation& Trans);
  void AssignTransform(const TObject3D* Src);
  void ReTransform(TObject3D* OldOwner, TObject3D* NewOwner);

  // Coordinate conversions: points through the full matrices, directions (N...) through
  // the 3x3 part only.
  TMatrix4 GlobalMatrix();
  TMatrix4 RelativeMatrix(TObject3D* Obj);
  TVector3d ObjectToLocal(const TVector3d& V);
  TVector3d NObjectToLocal(const TVector3d& N);
  TVector3d NGlobalToLocal(const TVector3d& N);
  TVector3d ObjectToGlobal(const TVector3d& V);
  TVector3d ToGlobal(const TVector3d& V) { return ObjectToGlobal(V); }
  TVector3d NObjectToGlobal(const TVector3d& N);
  TVector3d NToGlobal(const TVector3d& N) { return NObjectToGlobal(N); }
  TVector3d GlobalToObject(const TVector3d& V);
  TVector3d ToObject(const TVector3d& V) { return GlobalToObject(V); }
  TVector3d NGlobalToObject(const TVector3d& N);
  TVector3d NToObject(const TVector3d& N) { return NGlobalToObject(N); }
  TVector3d ObjectToObject(TObject3D* SrcObj, const TVector3d& V);
  TVector3d NObjectToObject(TObject3D* SrcObj, const TVector3d& N);

  // Bounding box in object coordinates.
  const TVector3d& GMin() const { return FGMin; }
  const TVector3d& GMax() const { return FGMax; }
  const TVector3d& GCenter() const { return FGCenter; }
  TVector3d GetGSize() const { return FGMax - FGMin; }
  double SphereRad() const { return FSphereRad; }
  // Changes with every size change, so that what is cached of the object's shape can
  // tell it is out of date.
  uint32_t ShapeStamp() const { return FShapeStamp; }
  void GetGlobalGabarits(TVector3d& Min, TVector3d& Max);
  TVector3d GetGabMin();
  TVector3d GetGabMax();
  virtual double DistanceToPoint(const TVector3d& Pos);

  // Drawing.
  void UpdateScene();
  TColor DrawColor() const;
  void DrawGCS(TRenderer* RD);
  void DrawLCS(TRenderer* RD);

  // Parameters and user properties.
  TXBSNode* GetParams();
  void SetParams(TXBSNode* Node);
  bool GetHasParams() const { return FParams != nullptr; }
  TXBSNode* ParamSectionNode(const std::string& Section, bool Create);
  void ParamRemoveSection(const std::string& Section);
  int GetUserPropCount();
  TVariant GetUserProperty(const TVariant& NameOrIndex);
  void SetUserProperty(const TVariant& NameOrIndex, const TVariant& Value);
  std::string GetUserPropertyName(int Index);
  void SetUserPropertyName(int Index, const std::string& Value);
  std::string GetUserPropertyVariants(const TVariant& NameOrIndex);
  void SetUserPropertyVariants(const TVariant& NameOrIndex, const std::string& Value);

  // Update blocks, building and dependants.
  void BeginUpdate();
  void EndUpdate(bool Update = true);
  bool IsUpdating() const { return FUpdateLevel > 0; }
  int UpdateLevel() const { return FUpdateLevel; }
  void FullBuild();
  void BuildIfCSG();
  void AddNotification(TObject3D* Obj);
  void RemoveNotification(TObject3D* Obj);
  void NotifyChanges();
  // The dependants, in order (null when none was ever added).
  const TList3D* Notifications() const { return FNotifications.get(); }

  // Copies.
  std::unique_ptr<TObject3D> Clone();
  std::unique_ptr<TObject3D> Clone(TDesigner3D* Dest);
  std::unique_ptr<TObject3D> CloneWithID(TDesigner3D* Dest);
  std::unique_ptr<TObject3D> CloneTemp();
  void Assign(TObject3D* Src);
  // Puts Replacement (which this call takes over) in this object's place and frees this
  // object; when this object had no owner, the caller owns the result.
  TObject3D* Replace(std::unique_ptr<TObject3D> Replacement, bool DoAssign);
  TObject3D* Replace(T3DObjectClass ReplacementClass);
  std::shared_ptr<IObject3DMem> Memorize();
  int DebugWrite(void* Data, int MaxSize);

  // Edges.
  T3DEdgeList* Edges() { return GetEdges(); }
  int GetEdgesCount() const;
  void ClearBindings();
  void AddBindings(TObject3D* Src, bool DoTransform);

  // Class registry.
  static void RegisterClass(T3DObjectClass Class, int32_t ID, const std::string& XmlName);
  int32_t GetRegisteredID() const;
  std::string GetRegisteredXml() const;
  bool ClassRegistered() const;
  static T3DObjectClass Find3DClass(int32_t ID);
  static T3DObjectClass Find3DClass(const std::string& Xml);

protected:
  friend class T3DObjectList;
  friend class TUIDGenerator;
  friend class TModel3D;
  friend struct T3DClassInfo;

  // Clone core: the copy is made in DS, with the source's identity when KeepID.
  std::unique_ptr<TObject3D> DoClone(TXBSNode* Node, TDesigner3D* DS, bool KeepID);
  void SetDesignerModel(TModel3D* Model) { FModel = Model; }
  void MarkModelChanged();
  // The model's pick index no longer fits the object tree.
  void StalePickIndex();
  // For objects drawn before or after all others whatever their depth.
  void SetZOrder(double Value) { zOrder = Value; }

  TObject3DFlags FObjFlags;

private:
  template <class T>
  static T* CreateOwnedImpl(T3DObjectList* AOwner, int32_t ID);
  static TDesigner3D* DesignerOf(const T3DObjectList* List);
  void AttachCreated(T3DObjectList* AOwner);

  int32_t FUID = 0;
  int32_t FOldUID = 0;
  std::string FName;
  std::string FArtPos;
  TDesigner3D* FDS = nullptr;
  TModel3D* FModel = nullptr;
  T3DObjectList* FOwner = nullptr;
  bool FDefaultTransform = true;
  TVector3d FPosition;
  TQuaternion FRotation = IdentityQuaternion;
  TColor FColor = ColorNotSet;
  std::unique_ptr<TList3D> FNotifications;
  std::unique_ptr<T3DEdgeList> FEdges;
  std::unique_ptr<TXBSDoc, TXBSDocDeleter> FParams;
  int FUpdateLevel = 0;
  TVector3d FGMax, FGMin, FGCenter;
  double FSphereRad = 0;
  uint32_t FShapeStamp = 0;
  TMatrix4 FLocalMatrix = IdentityMatrix;
  TMatrix4 FInvLocalMatrix = IdentityMatrix;
  bool FVisible = true;
  bool FCollisionDetection = true;
  double zOrder = 0;
};

template <class T>
T* TObject3D::CreateOwnedImpl(T3DObjectList* AOwner, int32_t ID)
{
  // The owner is visible to the constructors, then the object joins it properly.
  auto obj = std::make_unique<T>(TObject3DInit{AOwner ? DesignerOf(AOwner) : nullptr, ID, AOwner});
  T* result = obj.get();
  if (AOwner) {
    obj.release()->AttachCreated(AOwner);
  } else {
    obj.release();
  }
  return result;
}

// An update bracket of one object, closed (with an update) on every way out of a scope.
class TUpdateBracket3D {
public:
  explicit TUpdateBracket3D(TObject3D* Obj) : FObj(Obj) { FObj->BeginUpdate(); }
  ~TUpdateBracket3D() { FObj->EndUpdate(true); }
  TUpdateBracket3D(const TUpdateBracket3D&) = delete;
  TUpdateBracket3D& operator=(const TUpdateBracket3D&) = delete;

private:
  TObject3D* FObj;
};
