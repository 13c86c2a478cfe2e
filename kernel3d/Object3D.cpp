/*
 * Keeps the state that scene objects share: owner, placement, bounding box, selection flags,
 * colour and dependants. A change of shape or placement marks the model as changed and climbs the
 * owner chain through SizeChanged, so enclosing boxes follow and the root asks for a repaint.
 * Inside BeginUpdate and EndUpdate such changes are only flagged and are carried out when the last
 * block closes. Positions, rotations and local matrices are relative to the owner, and global
 * values come from walking the FOwner chain.
 */
#include "kernel3d/Object3D.h"

#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Layer3D.h"
#include "kernel3d/List3D.h"
#include "kernel3d/Model3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Renderer.h"
#include "kernel3d/TriMesh.h"

#include <vector>

// The root of the class chain, hence no parent. The factory returns a raw pointer, which the
// Create functions wrap at once.
const T3DClassInfo TObject3D::ClassInfo{"TObject3D", nullptr,
                                        [](const TObject3DInit& Init) -> TObject3D* { return new TObject3D(Init); }};

std::unique_ptr<TObject3D> T3DClassInfo::Create(TDesigner3D* DS) const { return CreateID(DS, 0); }

std::unique_ptr<TObject3D> T3DClassInfo::CreateID(TDesigner3D* DS, int32_t ID) const
{
  return std::unique_ptr<TObject3D>(Factory(TObject3DInit{DS, ID}));
}

std::unique_ptr<TObject3D> T3DClassInfo::CreateTemp(TDesigner3D* DS) const
{
  // Temporary objects carry the UID -1. The destructor gives back only positive UIDs, and
  // GetAnimated is false for the others.
  return std::unique_ptr<TObject3D>(Factory(TObject3DInit{DS, -1}));
}

TObject3D* T3DClassInfo::CreateOwnedID(T3DObjectList* AOwner, int32_t ID) const
{
  // The owner supplies the designer, so without one there is nothing to create the object for.
  if (!AOwner) {
    throw E3DError("Can not create 3d object outside DS");
  }
  std::unique_ptr<TObject3D> obj(Factory(TObject3DInit{AOwner->DS(), ID, AOwner}));
  // The plain pointer is kept because the next line gives up ownership. If attaching fails,
  // AttachCreated deletes the object itself, so nothing leaks.
  TObject3D* result = obj.get();
  obj.release()->AttachCreated(AOwner);
  return result;
}

// FOwner is set here without entering the owner's list, so that constructors can already see their
// owner; AttachCreated does the real joining.
TObject3D::TObject3D(const TObject3DInit& Init) : FUID(Init.UID), FOwner(Init.Owner)
{
  if (Init.DS) {
    Init.DS->UIDGen()->NewUID(this);
    FDS = Init.DS;
    FModel = Init.DS->Model();
  }
  // Virtual calls made here reach the versions of this class, not those of a derived one. The
  // object therefore starts without a box, and a derived class must call SizeChanged again once it
  // has a shape.
  SizeChanged();
}

TAppEnvironment* TObject3D::Environment() const { return FDS ? FDS->Environment() : nullptr; }

TObject3D::~TObject3D()
{
  // The model is told first, while the object is still whole, so that its selection and highlight
  // lists can let go of the pointer.
  SetSelected(false);
  SetHighlighted(false);
  TObject3D::SetOwner(nullptr);
  FEdges.reset();
  FNotifications.reset();
  FParams.reset();
  if (FUID > 0 && FDS) {
    FDS->UIDGen()->DeleteUID(this);
  }
  // The designer must not be left with a destroyed active root, so it goes back to the model.
  if (FDS && FDS->ActiveRoot() == this) {
    FDS->ApplyActiveRoot(FDS->Model());
  }
}

TDesigner3D* TObject3D::DesignerOf(const T3DObjectList* List) { return List->DS(); }

void TObject3D::AttachCreated(T3DObjectList* AOwner)
{
  // The constructor has already stored the owner. Without this reset SetOwner would see no change
  // and return before adding the object to the list.
  FOwner = nullptr;
  try {
    SetOwner(AOwner);
  } catch (...) {
    // The caller has released its pointer, so on failure the object must free itself.
    delete this;
    throw;
  }
}

std::unique_ptr<TObject3D> TObject3D::Detach()
{
  SetOwner(nullptr);
  // The object must live on the heap: from here on the returned pointer is responsible for
  // deleting it.
  return std::unique_ptr<TObject3D>(this);
}

// ---- virtual operations of the base ----

double TObject3D::MaxSize() { return GetGSize().Max(); }

void TObject3D::SetOwner(T3DObjectList* Value)
{
  if (Value == FOwner) {
    return;
  }
  // Checked before leaving the old owner, so that a refused move changes nothing.
  if (Value && IsList() && Value->IsOwner(this)) {
    throw E3DError("Circular object reference");
  }
  // FOwner is not assigned in this method; that is left to RemoveObject and AddObject of the
  // lists.
  if (FOwner) {
    FOwner->RemoveObject(this);
  }
  if (Value) {
    Value->AddObject(this);
  } else {
    // Reached only when the object ends up without an owner; a move from one list to another does
    // not clear the selection here.
    SetSelected(false);
  }
}

T3DEdgeList* TObject3D::GetEdges()
{
  // Created on first use. GetEdgesCount and AddBindings look at the field directly and so do not
  // create an empty list.
  if (!FEdges) {
    FEdges = std::make_unique<T3DEdgeList>(this);
  }
  return FEdges.get();
}

// ObjectToLocal gives the centre in the owner's coordinates, so ModelView has to start from the
// owner's system and not from the object's own.
void TObject3D::PrepareView(const TMatrix4& ModelView) { zOrder = TransformPointZ(ObjectToLocal(FGCenter), ModelView); }

void TObject3D::Draw(TRenderer*) {}
void TObject3D::Animate(int) {}

void TObject3D::Build()
{
  NotifyChanges();
  if (FModel) {
    FModel->ProgressiveUpdate();
  }
}

double TObject3D::ObjectAccuracy() { return FModel ? FModel->ModelBuildAccuracy() : 1.0; }

void TObject3D::SizeChanged()
{
  // Before the update test: a pick inside an update block must not see the old shape.
  ++FShapeStamp;
  StalePickIndex();
  // Inside an update block only the wish is noted, and EndUpdate calls this method again. Until
  // then the box, centre and radius keep their old values.
  if (FUpdateLevel > 0) {
    FObjFlags.Include(o3fSizeUpdate);
    return;
  }
  MarkModelChanged();
  if (CalculateSurroundGabarits(FGMin, FGMax, IdentityMatrix)) {
    // The sphere encloses the box, with half the diagonal as its radius: a box of 2 by 4 by 4 has
    // the diagonal 6 and the radius 3. An object without a box gets zeros and loses o3fSize.
    FGCenter = (FGMin + FGMax) / 2.0;
    FSphereRad = (FGMax - FGMin).Length() / 2;
    FObjFlags.Include(o3fSize);
  } else {
    FGCenter = ZeroVector;
    FSphereRad = 0;
    FObjFlags.Exclude(o3fSize);
  }
  // The owner's box depends on this one, so the change climbs until an object without an owner
  // asks for the repaint.
  if (FOwner) {
    FOwner->SizeChanged();
  } else {
    UpdateScene();
  }
  FObjFlags.Exclude(o3fSizeUpdate);
  // The owner has just been informed, which covers a pending placement change too.
  FObjFlags.Exclude(o3fTransformUpdate);
}

void TObject3D::Transforming() {}

void TObject3D::TransformationChanged()
{
  StalePickIndex();
  // The matrices are only marked stale here; GetLocalMatrix rebuilds them on demand. This and the
  // default flag come before the update test, so coordinates are right even inside a block.
  FObjFlags.Exclude(o3fMatrix);
  FDefaultTransform = false;
  if (FUpdateLevel > 0) {
    FObjFlags.Include(o3fTransformUpdate);
    return;
  }
  FObjFlags.Exclude(o3fTransformUpdate);
  MarkModelChanged();
  if (FModel) {
    FModel->FNeedTransform = true;
  }
  // The object's own box is kept in its own coordinates and stays valid; only the boxes of its
  // owners have to be computed again.
  if (FOwner) {
    FOwner->SizeChanged();
  } else {
    UpdateScene();
  }
}

void TObject3D::TextureCoordsChanged() {}
bool TObject3D::CalculateGabarits(TVector3d&, TVector3d&, const TMatrix4&) { return false; }

bool TObject3D::CalculateSurroundGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt)
{
  return CalculateGabarits(Min, Max, Mt);
}

bool TObject3D::IsMaterialUse(TMaterial*) { return false; }
double TObject3D::MaterialSurfaceArea(TMaterial*) { return 0; }
void TObject3D::RayIntersect(TRayInfo*) {}
void TObject3D::UpdateEdges() {}
int TObject3D::RayTraced() { return FVisible ? 1 : 0; }
void TObject3D::ApplyObjectLimits(TVector3d&) {}

bool TObject3D::QueryIntf(const TGUID&, void*& Obj)
{
  Obj = nullptr;
  return false;
}

bool TObject3D::Support(const TGUID& IID)
{
  void* obj = nullptr;
  return QueryIntf(IID, obj);
}

// ---- owners and types ----

int TObject3D::GetOwnerIndex() const { return FOwner ? FOwner->IndexOf(this) : -1; }

void TObject3D::SetOwnerIndex(int Value)
{
  if (FOwner) {
    FOwner->ChangeObjectIndex(this, Value);
  }
}

T3DObjectList* TObject3D::AsList()
{
  // The cast below is unchecked, so the result of IsList is all that protects it.
  if (!IsList()) {
    throw E3DError("The object is not list");
  }
  return static_cast<T3DObjectList*>(this);
}

TTriMesh* TObject3D::AsMesh()
{
  if (!IsMesh()) {
    throw E3DError("The object is not mesh");
  }
  return static_cast<TTriMesh*>(this);
}

bool TObject3D::IsOwner(const TObject3D* Obj) const
{
  // Tells whether Obj is this object or one of the lists above it. The object itself counts, which
  // SetOwner relies on.
  for (const TObject3D* o = this; o; o = o->FOwner) {
    if (o == Obj) {
      return true;
    }
  }
  return false;
}

T3DObjectList* TObject3D::FindOwner(T3DObjectClass OwnerClass) const
{
  // The search starts above the object, so it never returns itself. Derived classes match here,
  // while FindOwnerEquals wants exactly the class given.
  for (T3DObjectList* o = FOwner; o; o = o->FOwner) {
    if (o->InheritsFrom(OwnerClass)) {
      return o;
    }
  }
  return nullptr;
}

T3DObjectList* TObject3D::FindOwnerEquals(T3DObjectClass OwnerClass) const
{
  for (T3DObjectList* o = FOwner; o; o = o->FOwner) {
    if (o->ClassType() == OwnerClass) {
      return o;
    }
  }
  return nullptr;
}

T3DObjectList* TObject3D::FindOwnerByParamSection(const std::string& Section) const
{
  for (T3DObjectList* o = FOwner; o; o = o->FOwner) {
    if (o->ParamSectionNode(Section, false)) {
      return o;
    }
  }
  return nullptr;
}

T3DObjectList* TObject3D::FindCommonOwner(const TObject3D* Obj) const
{
  // The whole owner chains are compared, however deep the trees are.
  std::vector<T3DObjectList*> a, b;
  for (T3DObjectList* o = FOwner; o; o = o->FOwner) {
    a.push_back(o);
  }
  for (T3DObjectList* o = Obj->FOwner; o; o = o->FOwner) {
    b.push_back(o);
  }
  T3DObjectList* result = nullptr;
  // Both chains are compared from the root down, and the last equal pair is the deepest common
  // owner: root, A, B against root, A, C gives A. Objects under different roots give null.
  auto ia = a.rbegin();
  auto ib = b.rbegin();
  for (; ia != a.rend() && ib != b.rend() && *ia == *ib; ++ia, ++ib) {
    result = *ia;
  }
  return result;
}

bool TObject3D::IsVisible() const
{
  const TObject3D* o = this;
  for (; o; o = o->FOwner) {
    if (!o->FVisible) {
      return false;
    }
    if (!o->FOwner) {
      break;
    }
  }
  // Visible flags are not enough: the chain must also end in a model, so a detached object counts
  // as not visible.
  return o && o->Is<TModel3D>();
}

bool TObject3D::IsSelected() const
{
  // Selection is inherited: an object counts as selected when it or a list above it is.
  for (const TObject3D* o = this; o; o = o->FOwner) {
    if (o->Selected()) {
      return true;
    }
  }
  return false;
}

bool TObject3D::IsHighlighted() const
{
  for (const TObject3D* o = this; o; o = o->FOwner) {
    if (o->Highlighted()) {
      return true;
    }
  }
  return false;
}

bool TObject3D::IsSelectable() const
{
  for (const TObject3D* o = this; o; o = o->FOwner) {
    // The flag is what permits the unchecked cast. Only layers can forbid selection, so an object
    // outside any layer is selectable.
    if (o->HasFlag(o3fLayer) && !static_cast<const TLayer3D*>(o)->Selectable()) {
      return false;
    }
  }
  return true;
}

bool TObject3D::GetIsDefaultTransform() const
{
  for (const TObject3D* o = this; o; o = o->FOwner) {
    if (!o->FDefaultTransform) {
      return false;
    }
  }
  return true;
}

bool TObject3D::IsPartOfCSG() const
{
  for (const TObject3D* o = this; o; o = o->FOwner) {
    if (o->HasFlag(o3fStruct)) {
      return true;
    }
  }
  return false;
}

// ---- state ----

void TObject3D::MarkModelChanged()
{
  if (FModel) {
    FModel->Changed();
  }
}

void TObject3D::StalePickIndex()
{
  // An object made without a designer learns its model only through its owners.
  for (TObject3D* o = this; o; o = o->FOwner) {
    if (o->FModel) {
      o->FModel->InvalidatePickIndex();
      return;
    }
  }
}

void TObject3D::SetVisible(bool Value)
{
  if (FVisible != Value) {
    FVisible = Value;
    MarkModelChanged();
  }
}

void TObject3D::SetColor(TColor Value)
{
  FColor = Value;
  UpdateScene();
}

void TObject3D::ResetColor()
{
  FColor = ColorNotSet;
  if (IsList()) {
    for (TObject3D* o : static_cast<T3DObjectList*>(this)->Enumerate()) {
      // The field is written directly, so a large list causes one repaint at the end and not one
      // per object.
      o->FColor = ColorNotSet;
    }
  }
  UpdateScene();
}

void TObject3D::SetSelected(bool Value)
{
  if (Selected() == Value) {
    return;
  }
  // The flag is set before the model is told, so the model already sees the new state. The model
  // itself is left out, as it keeps the list of the others.
  FObjFlags.Set(o3fSelected, Value);
  if (FModel && FModel != this) {
    FModel->SelectionChanged(this);
  }
  UpdateScene();
}

void TObject3D::SetHighlighted(bool Value)
{
  if (Highlighted() == Value) {
    return;
  }
  FObjFlags.Set(o3fHighlighted, Value);
  if (FModel && FModel != this) {
    FModel->HighlightChanged(this);
  }
  UpdateScene();
}

void TObject3D::SetPicked(bool Value)
{
  if (Value) {
    SetSelected(true);
  } else {
    // Unpicking clears both marks, although picking sets only the selection.
    SetHighlighted(false);
    SetSelected(false);
  }
}

// Animation is recorded in the model by UID and not as a flag of the object, so without a model or
// a positive UID the answer is false.
bool TObject3D::GetAnimated() const { return FModel && FUID > 0 && FModel->FAnimatedObjects.IndexOf(FUID) >= 0; }

void TObject3D::SetAnimated(bool Value)
{
  if (!FModel || GetAnimated() == Value) {
    return;
  }
  if (Value) {
    FModel->FAnimatedObjects.Add(FUID);
    if (FDS) {
      FDS->Repaint();
    }
  } else {
    FModel->FAnimatedObjects.Remove(FUID);
  }
}

void TObject3D::UpdateScene()
{
  if (FUpdateLevel > 0 || !FDS) {
    return;
  }
  FDS->Repaint();
}

TColor TObject3D::DrawColor() const
{
  // Without a designer there are no standard colours: the nearest colour set up the owner chain is
  // used, or 0 if there is none.
  if (!FDS) {
    return FColor != ColorNotSet ? FColor : (FOwner ? FOwner->DrawColor() : 0);
  }
  // Highlighting beats selection, and both beat the object's own colour. The call on the owner
  // repeats these tests, so an object without a colour also takes on the marks of its owner.
  if (Highlighted()) {
    return FDS->HighlightedColor();
  }
  if (Selected()) {
    return FDS->SelectionLinesColor();
  }
  if (FColor != ColorNotSet) {
    return FColor;
  }
  if (FOwner) {
    return FOwner->DrawColor();
  }
  return FDS->Render()->ForceGreyLinesColor() ? FDS->GreyLinesColor() : FDS->LinesColor();
}

void TObject3D::DrawGCS(TRenderer* RD)
{
  // A hidden object is still drawn while the renderer is in the selected state.
  if (!FVisible && RD->State() != rosSelected) {
    return;
  }
  if (!RD->Rendering()) {
    Draw(RD);
    return;
  }
  const bool highlighted = IsHighlighted();
  const bool selected = IsSelected();
  RD->PushObjectMatrix(GlobalMatrix());
  // A marked object does not push its own colour, which would compete with the mark. The result is
  // kept so that the pop at the end matches the push even if Draw changes the object.
  const bool colorPushed = FColor != ColorNotSet && !selected && !highlighted;
  if (colorPushed) {
    RD->PushObjectColor(FColor);
  }
  RD->PushState(highlighted ? rosHighlighted : (selected ? rosSelected : rosNormal));
  Draw(RD);
  RD->PopState();
  RD->PopObjectMatrix();
  if (colorPushed) {
    RD->PopObjectColor();
  }
}

void TObject3D::DrawLCS(TRenderer* RD)
{
  // Hidden objects still go to the renderer when they are marked themselves or when the renderer
  // is drawing something marked.
  if (FVisible || Selected() || Highlighted() || RD->State() != rosNormal) {
    RD->DrawObject(this);
  }
}

// ---- placement ----

void TObject3D::SetPosition(const TVector3d& V)
{
  FPosition = V;
  TransformationChanged();
}

void TObject3D::SetPositionX(double x) { SetPosition({x, FPosition.y, FPosition.z}); }
void TObject3D::SetPositionY(double y) { SetPosition({FPosition.x, y, FPosition.z}); }
void TObject3D::SetPositionZ(double z) { SetPosition({FPosition.x, FPosition.y, z}); }

void TObject3D::SetRotation(const TQuaternion& Q)
{
  FRotation = Q;
  // The matrix formulas expect a unit quaternion, and repeated products slowly lose that length.
  NormalizeQuaternion(FRotation);
  TransformationChanged();
}

void TObject3D::SetTransformation(const TTransformation& T)
{
  // Both parts are stored before the single notification, so the owners are recomputed once.
  FPosition = T.Position;
  FRotation = T.Rotation;
  NormalizeQuaternion(FRotation);
  TransformationChanged();
}

TMatrix4 TObject3D::GetRotMatrix()
{
  TMatrix4 m = GetLocalMatrix();
  // The translation sits in row 3. The matrix is a copy, so the cached one is untouched.
  m[3][0] = m[3][1] = m[3][2] = 0;
  return m;
}

void TObject3D::SetRotMatrix(const TMatrix4& M) { SetRotation(MatrixToQuaternion(M)); }

const TMatrix4& TObject3D::GetLocalMatrix()
{
  // Matrix and inverse are always rebuilt together under one flag, which is why GetInvLocalMatrix
  // needs only to call this method.
  if (!FObjFlags.Has(o3fMatrix)) {
    if (FDefaultTransform) {
      FLocalMatrix = IdentityMatrix;
      FInvLocalMatrix = IdentityMatrix;
    } else {
      FLocalMatrix = MatrixFromPositionRotation(FPosition, FRotation);
      FInvLocalMatrix = InverseMatrixFromPositionRotation(FPosition, FRotation);
    }
    FObjFlags.Include(o3fMatrix);
  }
  return FLocalMatrix;
}

void TObject3D::SetLocalMatrix(const TMatrix4& M)
{
  // Only a position and a rotation are stored, so a scale or shear in M is not kept.
  FPosition = {M[3][0], M[3][1], M[3][2]};
  FRotation = MatrixToQuaternion(M);
  TransformationChanged();
}

const TMatrix4& TObject3D::GetInvLocalMatrix()
{
  GetLocalMatrix();
  return FInvLocalMatrix;
}

void TObject3D::SetDefaultTransform()
{
  if (FDefaultTransform) {
    return;
  }
  FPosition = ZeroVector;
  FRotation = IdentityQuaternion;
  TransformationChanged();
  // Must come last, because TransformationChanged clears this flag.
  FDefaultTransform = true;
}

void TObject3D::Translate(const TVector3d& V) { SetPosition(FPosition + V); }
// FPosition is in the owner's coordinates, so a direction along the object's axes is turned into
// them first; TranslateGCS does the same from global ones.
void TObject3D::TranslateLCS(const TVector3d& V) { Translate(NObjectToLocal(V)); }
void TObject3D::TranslateGCS(const TVector3d& V) { Translate(FOwner ? FOwner->NGlobalToObject(V) : V); }

void TObject3D::Rotate(const TVector3d& Axis, double Angle)
{
  // The new turn is the left factor, so the axis is read in the owner's coordinates. The position
  // does not change: the object turns about its own origin.
  SetRotation(MultiplyQuaternions(AxisAngleToQuaternion(Axis, Angle), FRotation));
}

void TObject3D::Rotate(const TQuaternion& Q) { SetRotation(MultiplyQuaternions(Q, FRotation)); }
void TObject3D::RotateInCurSys(const TVector3d& Axis, double Angle) { Rotate(NObjectToLocal(Axis), Angle); }

void TObject3D::RotateGCS(const TVector3d& Axis, double Angle)
{
  Rotate(FOwner ? FOwner->NGlobalToObject(Axis) : Axis, Angle);
}

void TObject3D::RotateGCS(const TQuaternion& Q)
{
  TVector3d axis;
  double angle = 0;
  QuaternionToAxisAngle(Q, axis, angle);
  RotateGCS(axis, angle);
}

void TObject3D::RotateAroundCenter(const TVector3d& Axis, double Angle)
{
  // Turning about the origin carries the centre away, so its place in the owner's coordinates is
  // taken before and after, and the difference is moved back.
  const TVector3d before = ObjectToLocal(FGCenter);
  Rotate(Axis, Angle);
  const TVector3d after = ObjectToLocal(FGCenter);
  Translate(before - after);
}

void TObject3D::RotateInCurSysAroundCenter(const TVector3d& Axis, double Angle)
{
  RotateAroundCenter(NObjectToLocal(Axis), Angle);
}

void TObject3D::Rotate(const TVector3d& Center, const TVector3d& Axis, double Angle)
{
  // In the object's own coordinates the point stays the same through the turn, so it is converted
  // once, before the rotation changes. Center is global, but Axis is in the owner's coordinates.
  const TVector3d c = GlobalToObject(Center);
  const TVector3d before = ObjectToLocal(c);
  Rotate(Axis, Angle);
  const TVector3d after = ObjectToLocal(c);
  Translate(before - after);
}

void TObject3D::Orient(const TVector3d& ZDir, const TVector3d& YDir) { SetRotMatrix(CreateOrientMatrix(ZDir, YDir)); }

void TObject3D::OrientGCS(const TVector3d& ZDir, const TVector3d& YDir)
{
  Orient(NGlobalToLocal(ZDir), NGlobalToLocal(YDir));
}

void TObject3D::Transform(const TTransformation& Trans)
{
  Translate(Trans.Position);
  // The turn is about the object's origin and leaves the new position alone, whereas TransformGCS
  // also swings the position about the global origin.
  Rotate(Trans.Rotation);
}

void TObject3D::TransformGCS(const TTransformation& Trans)
{
  // Trans acts on the global placement, and the inverse of the owner's matrix then turns the
  // result back into a local one.
  const TMatrix4 global = MultiplyAffineMatrices(Trans.Matrix(), GlobalMatrix());
  const TMatrix4 ownerInv = FOwner ? AffineMatrixInverse(FOwner->GlobalMatrix()) : IdentityMatrix;
  SetLocalMatrix(MultiplyAffineMatrices(ownerInv, global));
}

void TObject3D::AssignTransform(const TObject3D* Src)
{
  SetPosition(Src->FPosition);
  SetRotation(Src->FRotation);
}

void TObject3D::ReTransform(TObject3D* OldOwner, TObject3D* NewOwner)
{
  if (OldOwner == NewOwner) {
    return;
  }
  const TMatrix4 a = OldOwner ? OldOwner->GlobalMatrix() : IdentityMatrix;
  const TMatrix4 b = NewOwner ? NewOwner->GlobalMatrix() : IdentityMatrix;
  if (MatricesEqual(a, b)) {
    return;
  }
  // Keeps the object in its global place under the new owner. At 5 inside an owner at 10 it stands
  // at 15, so under an owner at 12 its local position becomes 3.
  SetLocalMatrix(MultiplyAffineMatrices(AffineMatrixInverse(b), MultiplyAffineMatrices(a, GetLocalMatrix())));
}

// ---- coordinate conversions ----

TMatrix4 TObject3D::GlobalMatrix()
{
  if (FDefaultTransform) {
    return FOwner ? FOwner->GlobalMatrix() : GetLocalMatrix();
  }
  return FOwner ? MultiplyAffineMatrices(FOwner->GlobalMatrix(), GetLocalMatrix()) : GetLocalMatrix();
}

TMatrix4 TObject3D::RelativeMatrix(TObject3D* Obj)
{
  if (Obj && Obj->IsList() && IsOwner(Obj)) {
    TMatrix4 m = IdentityMatrix;
    // Collects the matrices from the object upwards, each outer one on the left, and stops below
    // Obj, whose own placement is not part of the result. Staying inside the chain avoids an
    // inversion.
    for (TObject3D* o = this; o != Obj; o = o->FOwner) {
      if (!o->FDefaultTransform) {
        m = MultiplyAffineMatrices(o->GetLocalMatrix(), m);
      }
    }
    return m;
  }
  const TMatrix4 objInv = Obj ? AffineMatrixInverse(Obj->GlobalMatrix()) : IdentityMatrix;
  return MultiplyAffineMatrices(objInv, GlobalMatrix());
}

TVector3d TObject3D::ObjectToLocal(const TVector3d& V)
{
  // In these names Local means the owner's coordinates and Object the object's own. The N versions
  // convert directions, which take no translation.
  return FDefaultTransform ? V : TransformPoint(V, GetLocalMatrix());
}

TVector3d TObject3D::NObjectToLocal(const TVector3d& N)
{
  return FDefaultTransform ? N : TransformDirection(N, GetLocalMatrix());
}

TVector3d TObject3D::NGlobalToLocal(const TVector3d& N) { return FOwner ? FOwner->NGlobalToObject(N) : N; }

TVector3d TObject3D::ObjectToGlobal(const TVector3d& V)
{
  const TVector3d p = ObjectToLocal(V);
  return FOwner ? FOwner->ObjectToGlobal(p) : p;
}

TVector3d TObject3D::NObjectToGlobal(const TVector3d& N)
{
  const TVector3d n = NObjectToLocal(N);
  return FOwner ? FOwner->NObjectToGlobal(n) : n;
}

TVector3d TObject3D::GlobalToObject(const TVector3d& V)
{
  // The reverse of ObjectToGlobal: the owners are undone first, from the root down, and the
  // object's own placement last.
  const TVector3d p = FOwner ? FOwner->GlobalToObject(V) : V;
  return FDefaultTransform ? p : TransformPoint(p, GetInvLocalMatrix());
}

TVector3d TObject3D::NGlobalToObject(const TVector3d& N)
{
  const TVector3d n = FOwner ? FOwner->NGlobalToObject(N) : N;
  return FDefaultTransform ? n : TransformDirection(n, GetInvLocalMatrix());
}

TVector3d TObject3D::ObjectToObject(TObject3D* SrcObj, const TVector3d& V)
{
  return GlobalToObject(SrcObj->ObjectToGlobal(V));
}

TVector3d TObject3D::NObjectToObject(TObject3D* SrcObj, const TVector3d& N)
{
  return NGlobalToObject(SrcObj->NObjectToGlobal(N));
}

// ---- bounding ----

void TObject3D::GetGlobalGabarits(TVector3d& Min, TVector3d& Max)
{
  Min = FGMin;
  Max = FGMax;
  // The stored box is transformed, not the geometry itself.
  TransformGabarits(Min, Max, GlobalMatrix());
}

TVector3d TObject3D::GetGabMin()
{
  TVector3d mn, mx;
  GetGlobalGabarits(mn, mx);
  return mn;
}

TVector3d TObject3D::GetGabMax()
{
  TVector3d mn, mx;
  GetGlobalGabarits(mn, mx);
  return mx;
}

// Pos is expected in the object's own coordinates, as the box is.
double TObject3D::DistanceToPoint(const TVector3d& Pos) { return DistanceToGabarits(FGMin, FGMax, Pos); }

// ---- update blocks, building, dependants ----

void TObject3D::BeginUpdate()
{
  // Blocks may nest. The model's counter rises with each one, so it shows whether any object in
  // the model is being updated.
  ++FUpdateLevel;
  if (FModel) {
    ++FModel->FGlobalUpdateLevel;
  }
}

void TObject3D::EndUpdate(bool Update)
{
  // A surplus call returns before the model's counter is lowered, which keeps both counts in step.
  if (FUpdateLevel == 0) {
    return;
  }
  --FUpdateLevel;
  if (FModel) {
    --FModel->FGlobalUpdateLevel;
  }
  if (Update && FUpdateLevel == 0) {
    // The size comes first because SizeChanged clears both flags and also informs the owner. With
    // Update false the flags stay set, and a later block that ends with true carries them out.
    if (FObjFlags.Has(o3fSizeUpdate)) {
      SizeChanged();
    } else if (FObjFlags.Has(o3fTransformUpdate)) {
      TransformationChanged();
    }
  }
}

void TObject3D::FullBuild()
{
  TObject3D* o = this;
  // Climbs while the direct owner has o3fStruct, so the outermost of an unbroken chain is built:
  // for an object in B inside A, both flagged, that is A.
  while (o->FOwner && o->FOwner->HasFlag(o3fStruct)) {
    o = o->FOwner;
  }
  o->Build();
}

void TObject3D::BuildIfCSG()
{
  for (TObject3D* o = this; o; o = o->FOwner) {
    if (o->HasFlag(o3fStruct)) {
      o->FullBuild();
      return;
    }
  }
}

void TObject3D::AddNotification(TObject3D* Obj)
{
  if (!FNotifications) {
    FNotifications = std::make_unique<TList3D>();
  }
  // The same object may be entered several times, with its entries kept side by side.
  // RemoveNotification deletes one entry, so each addition needs its own removal.
  const int last = FNotifications->LastIndexOf(Obj);
  if (last >= 0) {
    FNotifications->Insert(last + 1, Obj);
  } else {
    FNotifications->Add(Obj);
  }
}

void TObject3D::RemoveNotification(TObject3D* Obj)
{
  if (!FNotifications) {
    return;
  }
  const int last = FNotifications->LastIndexOf(Obj);
  if (last >= 0) {
    FNotifications->Delete(last);
  }
}

void TObject3D::NotifyChanges()
{
  // While the model is working through build requests, no new ones are spread from here.
  if (!FNotifications || !FModel || FModel->FParamBuilding) {
    return;
  }
  FModel->SpreadRequest(this);
}

// ---- edges ----

int TObject3D::GetEdgesCount() const { return FEdges ? FEdges->Count() : 0; }

void TObject3D::ClearBindings() { FEdges.reset(); }

void TObject3D::AddBindings(TObject3D* Src, bool DoTransform)
{
  if (!Src->FEdges) {
    return;
  }
  // With DoTransform the copies are carried from the coordinates of Src into global ones;
  // otherwise they keep their numbers.
  const TMatrix4 m = DoTransform ? Src->GlobalMatrix() : IdentityMatrix;
  for (int i = 0; i < Src->FEdges->Count(); ++i) {
    T3DEdge* copy = Src->FEdges->GetEdge(i)->Clone(this);
    if (DoTransform) {
      copy->Transform(m);
    }
  }
}
