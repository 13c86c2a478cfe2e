// Furniture blocks and their opening animation.
#include "furniture/FurnitureModel.h"

#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "persistence/GeometryStore.h"
#include "persistence/XBSNode.h"
#include "services/Localization.h"
#include "services/XmlValues.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

KD_OBJECT3D_CLASS_IMPL(TAnimBlock3D, T3DObjectList);
KD_OBJECT3D_CLASS_IMPL(TFurnAsm, TAnimBlock3D);
KD_OBJECT3D_CLASS_IMPL(TAsmKit, TFurnAsm);
KD_OBJECT3D_CLASS_IMPL(TDraftBlock, TAnimBlock3D);
KD_OBJECT3D_CLASS_IMPL(TFurnBlock, TAnimBlock3D);
KD_OBJECT3D_CLASS_IMPL(TParamBlock3D, TFurnBlock);

namespace {

// From this document version on a block stores its own VirdoType; below it the kind is read from
// the AnimType of the Anim node.
constexpr int VirdoVersion = 12;

int DocVersionOf(const TXBSNode* Node) { return Node->Doc() ? Node->Doc()->Version() : 0; }

TVirdoAnimType VirdoOf(int32_t Value, const std::string& Owner)
{
  if (Value < satNone || Value > satFacade) {
    throw EReadError("Invalid furniture kind " + std::to_string(Value) + " of block \"" + Owner + "\"");
  }
  return static_cast<TVirdoAnimType>(Value);
}

TVector3d BoxCentre(const TObject3D* Obj) { return (Obj->GMin() + Obj->GMax()) * 0.5; }

} // namespace

// TAnimBlock3D

TAnimBlock3D::TAnimBlock3D(const TObject3DInit& Init) : T3DObjectList(Init) {}

// The animation's destructor calls back into this block to stop it and restore its transformation,
// so it runs while the block is still whole.
TAnimBlock3D::~TAnimBlock3D() { FAnimation.reset(); }

// Choosing a kind also sets up its motion: hinged kinds rotate, sliding ones and the box
// translate, with the axis placed from the bounding box. Setting the present kind again changes
// nothing, which keeps an axis altered since. satNone removes the animation and, through its
// destructor, restores the placement.
void TAnimBlock3D::SetVirdoType(TVirdoAnimType Value)
{
  if (Value == FVirdoType) {
    return;
  }
  FVirdoType = Value;
  if (Value >= satDoorLeft && Value <= satDoorLift) {
    Animation()->SetAnimType(fatRotation);
  } else if (Value >= satSDoorLeft && Value <= satBox) {
    Animation()->SetAnimType(fatTranslation);
  }
  if (Value != satNone) {
    ApplyDefaultAnimation(Value);
  } else {
    FAnimation.reset();
  }
}

TFurnAnimationType TAnimBlock3D::AnimationType() const { return FAnimation ? FAnimation->AnimType() : fatNone; }

void TAnimBlock3D::SetAnimationType(TFurnAnimationType Value)
{
  if (Value == fatNone) {
    FAnimation.reset();
    return;
  }
  Animation()->SetAnimType(Value);
  ApplyDefaultAnimation(Value == fatRotation ? satDoorLeft : satBox);
}

double TAnimBlock3D::DoorAngle() const { return FAnimation ? FAnimation->DoorAngle() : 0; }

void TAnimBlock3D::SetDoorAngle(double Value)
{
  if (FAnimation) {
    FAnimation->SetDoorAngle(Value);
    // Re-applies the present position so the pose shows the new angle at once. This also stops a
    // running animation.
    FAnimation->SetAnimPos(FAnimation->AnimPos());
  }
}

double TAnimBlock3D::DoorShift() const { return FAnimation ? FAnimation->DoorShift() : 0; }

void TAnimBlock3D::SetDoorShift(double Value)
{
  if (FAnimation) {
    FAnimation->SetDoorShift(Value);
    FAnimation->SetAnimPos(FAnimation->AnimPos());
  }
}

TFurnAnimation* TAnimBlock3D::Animation()
{
  if (!FAnimation) {
    FAnimation = std::make_unique<TFurnAnimation>(this);
  }
  return FAnimation.get();
}

bool TAnimBlock3D::HasAnimation() const { return FAnimation && FAnimation->AnimType() != fatNone; }

void TAnimBlock3D::AnimateTo(double Pos)
{
  if (FAnimation) {
    FAnimation->AnimateTo(Pos);
  }
}

void TAnimBlock3D::ToggleAnimatePos()
{
  if (FAnimation) {
    FAnimation->ToggleAnimatePos();
  }
}

void TAnimBlock3D::ResetAnimation()
{
  if (FAnimation) {
    FAnimation->ResetAnimation();
  }
}

// Places the axis from the block's bounding box; satNone means the block's own kind. For a
// rotation the direction from start to end sets the sense of turning, so left and right doors have
// axes running opposite ways in y. For a translation the vector is the whole travel.
void TAnimBlock3D::ApplyDefaultAnimation(TVirdoAnimType VirdoType)
{
  ResetAnimation();
  const TVirdoAnimType type = VirdoType == satNone ? FVirdoType : VirdoType;
  const TVector3d mn = GMin(), mx = GMax(), gc = GCenter(), gs = GetGSize();
  TFurnAnimation* a = Animation();
  switch (type) {
  case satDoorLeft:
    a->SetAxisStart({mn.x, mx.y, mn.z});
    a->SetAxisEnd({mn.x, mn.y, mn.z});
    break;
  case satDoorRight:
    a->SetAxisStart({mx.x, mn.y, mn.z});
    a->SetAxisEnd({mx.x, mx.y, mn.z});
    break;
  case satDoorFlap:
    a->SetAxisStart({mn.x, mn.y, mn.z});
    a->SetAxisEnd({mx.x, mn.y, mn.z});
    break;
  case satDoorLift:
    a->SetAxisStart({mx.x, mx.y, mn.z});
    a->SetAxisEnd({mn.x, mx.y, mn.z});
    break;
  case satSDoorLeft:
    a->SetAxisStart({mn.x, gc.y, gc.z});
    // Three quarters of the width: a door 800 wide travels 600.
    a->SetAxisEnd({mn.x + 0.75 * gs.x, gc.y, gc.z});
    break;
  case satSDoorRight:
    a->SetAxisStart({mx.x, gc.y, gc.z});
    a->SetAxisEnd({mx.x - 0.75 * gs.x, gc.y, gc.z});
    break;
  case satBox:
    a->SetAxisStart({gc.x, gc.y, mx.z});
    a->SetAxisEnd({gc.x, gc.y, mx.z + 0.75 * gs.z});
    break;
  default:
    break;
  }
}

namespace {

// Walks the object and, in lists, its children for the edge vertex with the least or greatest
// global x. Best, At and Found carry on through the recursion, so the result covers the whole
// tree; on equal x the first vertex met stays.
void CollectEdgeVertices(TObject3D* Obj, double& Best, bool Least, TVector3d& At, bool& Found)
{
  if (T3DEdgeList* edges = Obj->GetEdgesCount() > 0 ? Obj->GetEdges() : nullptr) {
    for (int i = 0; i < edges->Count(); ++i) {
      T3DEdge* e = edges->GetEdge(i);
      for (int k = 0; k < e->Count(); ++k) {
        const TVector3d g = e->GetGVertices(k);
        if (!Found || (Least ? g.x < Best : g.x > Best)) {
          Best = g.x;
          At = g;
          Found = true;
        }
      }
    }
  }
  if (Obj->IsList()) {
    T3DObjectList* list = static_cast<T3DObjectList*>(Obj);
    for (int i = 0; i < list->Count(); ++i) {
      CollectEdgeVertices(list->GetObjectByIndex(i), Best, Least, At, Found);
    }
  }
}

} // namespace

// Left and right doors are hinged at the outermost edge vertex instead of at the corner of the
// box; other kinds get the default axis. The x and z of the axis come from that vertex, y from the
// box.
void TAnimBlock3D::ApplyMavor7DefaultAnimation()
{
  if (FVirdoType != satDoorLeft && FVirdoType != satDoorRight) {
    ApplyDefaultAnimation(satNone);
    return;
  }
  ResetAnimation();
  const bool left = FVirdoType == satDoorLeft;
  TVector3d at = ToGlobal(GCenter());
  double best = at.x;
  // The box centre counts as already found, so a block without edges gets its axis there. With a
  // centre at 300 and vertices at 0 and 600, a left door ends at 0.
  bool found = true;
  CollectEdgeVertices(this, best, left, at, found);
  const TVector3d local = ToObject(at);
  TFurnAnimation* a = Animation();
  if (left) {
    a->SetAxisStart({local.x, GMax().y, local.z});
    a->SetAxisEnd({local.x, GMin().y, local.z});
  } else {
    a->SetAxisStart({local.x, GMin().y, local.z});
    a->SetAxisEnd({local.x, GMax().y, local.z});
  }
}

// Writes the field directly, since SetVirdoType would reset the animation and replace its axis by
// the default. Kinds without a mirrored partner stay.
void TAnimBlock3D::ReflectVirdoType()
{
  switch (FVirdoType) {
  case satDoorLeft: FVirdoType = satDoorRight; break;
  case satDoorRight: FVirdoType = satDoorLeft; break;
  case satSDoorLeft: FVirdoType = satSDoorRight; break;
  case satSDoorRight: FVirdoType = satSDoorLeft; break;
  default: break;
  }
}

void TAnimBlock3D::Animate(int Time)
{
  T3DObjectList::Animate(Time);
  if (FAnimation) {
    FAnimation->AnimateObject(static_cast<uint32_t>(Time));
  }
}

// Closes the block when its placement changes. SetAnimPos(0) also drops the saved transformation,
// so the next opening starts from the new place and does not jump back to the old one.
void TAnimBlock3D::Transforming()
{
  T3DObjectList::Transforming();
  if (FAnimation) {
    FAnimation->SetAnimPos(0);
  }
}

void TAnimBlock3D::SaveToXBS(TXBSNode* Node)
{
  // The base class has to write the closed placement, so a half-open door is put back first; it
  // stays closed after the save.
  if (FAnimation) {
    FAnimation->RestoreTransform();
  }
  T3DObjectList::SaveToXBS(Node);
  Node->WriteString("FurnType", FFurnType);
  Node->WriteInteger("VirdoType", FVirdoType);
  if (FAnimation) {
    FAnimation->SaveToXBS(Node->NodeNew("Anim"), DocVersionOf(Node), FVirdoType);
  }
}

// The base class loads first, because SetVirdoType takes the default axis from the block's box.
// The Anim node is read after that and replaces those defaults with the stored axis and limits.
void TAnimBlock3D::LoadFromXBS(TXBSNode* Node)
{
  FAnimation.reset();
  FVirdoType = satNone;
  T3DObjectList::LoadFromXBS(Node);
  const int version = DocVersionOf(Node);
  if (version >= VirdoVersion) {
    SetVirdoType(VirdoOf(Node->ReadInteger("VirdoType"), Name()));
  }
  if (TXBSNode* anim = Node->FindNode("Anim")) {
    if (version < VirdoVersion) {
      SetVirdoType(VirdoOf(anim->ReadInteger("AnimType"), Name()));
    }
    Animation()->LoadFromXBS(anim, version);
  } else if (version < VirdoVersion) {
    FVirdoType = satNone;
  }
  FFurnType = Node->ReadString("FurnType");
}

// Starts at the owner, so Obj itself is never returned, and a null Obj gives null. An animation
// object is enough, even if its type is fatNone.
TAnimBlock3D* TAnimBlock3D::FindAnimation(const TObject3D* Obj)
{
  for (TObject3D* o = Obj ? Obj->Owner() : nullptr; o; o = o->Owner()) {
    if (o->Is<TAnimBlock3D>() && static_cast<TAnimBlock3D*>(o)->FAnimation) {
      return static_cast<TAnimBlock3D*>(o);
    }
  }
  return nullptr;
}

TAnimBlock3D* TAnimBlock3D::FindVirdoBlock(const TObject3D* Obj)
{
  for (TObject3D* o = Obj ? Obj->Owner() : nullptr; o; o = o->Owner()) {
    if (o->Is<TAnimBlock3D>() && static_cast<TAnimBlock3D*>(o)->FVirdoType != satNone) {
      return static_cast<TAnimBlock3D*>(o);
    }
  }
  return nullptr;
}

TAnimBlock3D* TAnimBlock3D::FindOwnerByFurnType(const TObject3D* Obj, const std::string& FurnType)
{
  for (TObject3D* o = Obj ? Obj->Owner() : nullptr; o; o = o->Owner()) {
    if (o->Is<TAnimBlock3D>() && static_cast<TAnimBlock3D*>(o)->FFurnType == FurnType) {
      return static_cast<TAnimBlock3D*>(o);
    }
  }
  return nullptr;
}

void TAnimBlock3D::ResetAnimationRecursive(TObject3D* Obj)
{
  if (Obj->Is<TAnimBlock3D>()) {
    static_cast<TAnimBlock3D*>(Obj)->ResetAnimation();
  }
  if (Obj->IsList()) {
    T3DObjectList* list = static_cast<T3DObjectList*>(Obj);
    for (int i = 0; i < list->Count(); ++i) {
      ResetAnimationRecursive(list->GetObjectByIndex(i));
    }
  }
}

namespace {

// The first animated block met, parents before children, decides for the whole tree. If it stands
// at 0.7 the target is 0 and all close; at 0.2 the target is 1 and all open, whatever their own
// positions.
void ToggleWalk(TObject3D* Obj, double& Target, bool& Decided)
{
  if (Obj->Is<TAnimBlock3D>()) {
    if (TFurnAnimation* a = static_cast<TAnimBlock3D*>(Obj)->AnimationIfAny()) {
      if (!Decided) {
        Target = a->AnimPos() >= 0.5 ? 0 : 1;
        Decided = true;
      }
      a->AnimateTo(Target);
    }
  }
  if (Obj->IsList()) {
    T3DObjectList* list = static_cast<T3DObjectList*>(Obj);
    for (int i = 0; i < list->Count(); ++i) {
      ToggleWalk(list->GetObjectByIndex(i), Target, Decided);
    }
  }
}

} // namespace

void TAnimBlock3D::ToogleAnimationRecursive(TObject3D* Obj)
{
  double target = 0;
  bool decided = false;
  ToggleWalk(Obj, target, decided);
}

// TFurnAnimation

TFurnAnimation::~TFurnAnimation()
{
  FObj->SetAnimated(false);
  if (FOrigTransformAssigned) {
    FObj->SetTransformation(FOrigTransform);
  }
}

// Keeps the axis direction and sets its length, which for a translation is the travel: from
// (0,0,0) to (0,0,300) with X 450 the end becomes (0,0,450). An axis of zero length has no
// direction and takes Z.
void TFurnAnimation::SetDistance(double X)
{
  ResetAnimation();
  TVector3d d = FAxisEnd - FAxisStart;
  if (IsZeroVector(d)) {
    d = ZAxis;
  } else {
    d = VectorNormalized(d);
  }
  FAxisEnd = FAxisStart + d * X;
}

// The lower bound keeps the division in AnimateObject finite.
void TFurnAnimation::SetDuration(double X) { FDuration = std::max(X, 0.1); }

void TFurnAnimation::AnimateTo(double Pos)
{
  if (std::fabs(FAnimPos - Pos) < 0.001) {
    return;
  }
  FDestAnimPos = Pos;
  if (!FObj->GetAnimated()) {
    // The clock starts only with a new run, else the first step would cover the time since the
    // last one. A running animation just gets a new target.
    FLastAnimTime = FObj->DS() ? FObj->DS()->TickCount() : 0;
    // The saved placement is the closed one; taking it again while the block is open would make
    // the open pose the new zero.
    if (!FOrigTransformAssigned) {
      FOrigTransform = FObj->GetTransformation();
      FOrigTransformAssigned = true;
    }
    FObj->SetAnimated(true);
  }
}

void TFurnAnimation::AnimateObject(uint32_t Time)
{
  // Unsigned subtraction stays right when the tick counter wraps: Time 5 after 4294967291 gives
  // 10.
  const double dt = static_cast<double>(Time - FLastAnimTime);
  FLastAnimTime = Time;
  double pos = FDestAnimPos;
  if (FDuration > 0) {
    // A full run from 0 to 1 takes FDuration times 1000 ticks, so with duration 2 and 50 ticks
    // passed the step is 0.025. min and max stop it at the target.
    const double step = dt / (FDuration * 1000);
    pos = FDestAnimPos > FAnimPos ? std::min(FAnimPos + step, FDestAnimPos) : std::max(FAnimPos - step, FDestAnimPos);
  }
  ApplyAnimPos(pos);
  if (std::fabs(FAnimPos - FDestAnimPos) < 0.001) {
    FObj->SetAnimated(false);
  }
}

// Every pose is worked out from the saved placement, not from the previous pose, so rounding
// errors do not add up. Below 0.001 the block counts as closed and the saved placement is dropped,
// so that a later move of the block is picked up by the next opening.
void TFurnAnimation::ApplyAnimPos(double X)
{
  if (!FOrigTransformAssigned) {
    FOrigTransform = FObj->GetTransformation();
    FOrigTransformAssigned = true;
  }
  FObj->SetTransformation(FOrigTransform);
  if (std::fabs(X) >= 0.001) {
    TVector3d d = FAxisEnd - FAxisStart;
    if (FAnimType == fatRotation) {
      d = IsZeroVector(d) ? YAxis : VectorNormalized(d);
      if (std::fabs(FDoorShift) >= 0.001) {
        const TVector3d c = BoxCentre(FObj);
        // Foot of the perpendicular from the box centre to the hinge axis; u then points from the
        // axis into the door. A centre on the axis gives no direction and no shift.
        const TVector3d f = FAxisStart + d * ((c - FAxisStart) * d);
        const TVector3d u = c - f;
        if (!IsZeroVector(u)) {
          // The shift grows fast at the start: with 18, about 11.5 at X 0.5 and 18 at X 1.
          // Negative X is cut to 0, as a negative base with a fractional power gives NaN.
          FObj->TranslateLCS(VectorNormalized(u) * (FDoorShift * std::pow(std::max(X, 0.0), 0.65)));
        }
      }
      // Taken after the shift, so the door turns about the axis as shifted.
      const TVector3d centre = FObj->ToGlobal(FAxisStart);
      const TVector3d axis = FObj->NObjectToLocal(d);
      FObj->Rotate(centre, axis, X * FDoorAngle * M_PI / 180);
    } else if (FAnimType == fatTranslation) {
      FObj->TranslateLCS(d * X);
    }
  } else {
    FOrigTransformAssigned = false;
  }
  FAnimPos = X;
}

void TFurnAnimation::SetAnimPos(double X)
{
  FObj->SetAnimated(false);
  ApplyAnimPos(X);
}

// Unlike ResetAnimation this leaves the duration alone, which matters when the block is saved:
// FDuration is written afterwards.
void TFurnAnimation::RestoreTransform()
{
  if (FOrigTransformAssigned) {
    FObj->SetTransformation(FOrigTransform);
    FOrigTransformAssigned = false;
  }
  FAnimPos = 0;
  FDestAnimPos = 0;
}

void TFurnAnimation::ResetAnimation()
{
  FObj->SetAnimated(false);
  if (std::fabs(FAnimPos) >= 0.001 && FOrigTransformAssigned) {
    FObj->SetTransformation(FOrigTransform);
    FOrigTransformAssigned = false;
  }
  FAnimPos = 0;
  FDestAnimPos = 0;
  FDuration = 1;
}

void TFurnAnimation::Transform(const TMatrix4& Mt)
{
  FAxisStart = TransformPoint(FAxisStart, Mt);
  FAxisEnd = TransformPoint(FAxisEnd, Mt);
}

// AnimType has two meanings: the furniture kind up to document version 11, the animation type from
// 12 on. LoadFromXBS splits at the same version and turns the older value into an animation type.
void TFurnAnimation::SaveToXBS(TXBSNode* Node, int DocVersion, TVirdoAnimType VirdoType) const
{
  Node->WriteInteger("AnimType", DocVersion <= 11 ? static_cast<int32_t>(VirdoType) : static_cast<int32_t>(FAnimType));
  WriteVectorToXBSChild(*Node, "AxisStart", FAxisStart);
  WriteVectorToXBSChild(*Node, "AxisEnd", FAxisEnd);
  Node->WriteFloat("Limit", FDoorAngle, 75);
  Node->WriteFloat("Duration", FDuration, 1);
  Node->WriteFloat("Shift", FDoorShift, 18);
}

void TFurnAnimation::LoadFromXBS(TXBSNode* Node, int DocVersion)
{
  const int32_t type = Node->ReadInteger("AnimType");
  if (DocVersion > 11) {
    if (type < fatNone || type > fatTranslation) {
      throw EReadError("Invalid animation type " + std::to_string(type) + " of block \"" + FObj->Name() + "\"");
    }
    FAnimType = static_cast<TFurnAnimationType>(type);
  } else {
    FAnimType = VirdoToAnimType(VirdoOf(type, FObj->Name()));
  }
  FAxisStart = ReadVectorFromXBSChild(Node, "AxisStart");
  FAxisEnd = ReadVectorFromXBSChild(Node, "AxisEnd");
  FDoorAngle = Node->ReadFloat("Limit", 75);
  FDuration = Node->ReadFloat("Duration", 1);
  FDoorShift = Node->ReadFloat("Shift", 18);
}

namespace {

// Indexed by the enum value, so the order has to follow TVirdoAnimType and reach satFacade.
const char* const VirdoTexts[] = {"Нет",           "По умолчанию",     "Дверь левая",       "Дверь правая",
                                  "Дверь откидная", "Дверь подъемная",  "Дверь купе левая",  "Дверь купе правая",
                                  "Ящик",          "Опора",            "Ручка",             "Фасад"};
const char* const AnimTexts[] = {"Нет", "Поворот", "Сдвиг"};

} // namespace

std::string TFurnAnimation::GetVirdoTypeText(int AnimType)
{
  return AnimType >= 0 && AnimType <= satFacade ? TranslateText(VirdoTexts[AnimType]) : std::string();
}

std::string TFurnAnimation::GetAnimationTypeText(int AnimType)
{
  return AnimType >= 0 && AnimType <= fatTranslation ? TranslateText(AnimTexts[AnimType]) : std::string();
}

void TFurnAnimation::FillVirdoTypeItems(std::vector<std::string>& Items)
{
  for (int i = 0; i <= satFacade; ++i) {
    Items.push_back(GetVirdoTypeText(i));
  }
}

void TFurnAnimation::FillAnimationTypeItems(std::vector<std::string>& Items)
{
  for (int i = 0; i <= fatTranslation; ++i) {
    Items.push_back(GetAnimationTypeText(i));
  }
}

TFurnAnimationType TFurnAnimation::VirdoToAnimType(int Virdo)
{
  if (Virdo >= satDoorLeft && Virdo <= satDoorLift) {
    return fatRotation;
  }
  if (Virdo >= satSDoorLeft && Virdo <= satBox) {
    return fatTranslation;
  }
  return fatNone;
}

// The other blocks

TFurnAsm::TFurnAsm(const TObject3DInit& Init) : TAnimBlock3D(Init) {}

TAsmKit::TAsmKit(const TObject3DInit& Init) : TFurnAsm(Init) {}

TDraftBlock::TDraftBlock(const TObject3DInit& Init) : TAnimBlock3D(Init) {}

TFurnBlock::TFurnBlock(const TObject3DInit& Init) : TAnimBlock3D(Init) {}

void TFurnBlock::SaveToXBS(TXBSNode* Node)
{
  TAnimBlock3D::SaveToXBS(Node);
  Node->WriteInteger("DatumMode", FDatumMode);
  Node->WriteString("JointData", FJointData);
  Node->WriteFloat("JointLength", FJointLength);
  Node->WriteBool("Symmetrize", FSymmetrize);
}

void TFurnBlock::LoadFromXBS(TXBSNode* Node)
{
  TAnimBlock3D::LoadFromXBS(Node);
  const int32_t datum = Node->ReadInteger("DatumMode");
  // Rejected before the cast, so no value outside the enum gets into the field.
  if (datum < fdmNone || datum > fdmJoint) {
    throw EReadError("Invalid datum mode " + std::to_string(datum) + " of block \"" + Name() + "\"");
  }
  FDatumMode = static_cast<TFastenerDatumMode>(datum);
  FJointData = Node->ReadString("JointData");
  FJointLength = Node->ReadFloat("JointLength");
  FSymmetrize = Node->ReadBool("Symmetrize");
}

TParamBlock3D::TParamBlock3D(const TObject3DInit& Init) : TFurnBlock(Init) {}

void TParamBlock3D::SaveToXBS(TXBSNode* Node)
{
  TFurnBlock::SaveToXBS(Node);
  Node->WriteString("ModelMaker", FModelMaker);
  Node->WriteInteger("Kind", FBlockKind);
}

void TParamBlock3D::LoadFromXBS(TXBSNode* Node)
{
  TFurnBlock::LoadFromXBS(Node);
  FModelMaker = Node->ReadString("ModelMaker");
  const int32_t kind = Node->ReadInteger("Kind");
  if (kind < pbkNone || kind > pbkBlum) {
    throw EReadError("Invalid block kind " + std::to_string(kind) + " of block \"" + Name() + "\"");
  }
  FBlockKind = static_cast<TParamBlockKind>(kind);
}

void TParamBlock3D::SaveToXml(pugi::xml_node& Node)
{
  TFurnBlock::SaveToXml(Node);
  XmlWrite(Node, "ModelMaker", FModelMaker, "");
}

void TParamBlock3D::LoadFromXml(const pugi::xml_node& Node)
{
  TFurnBlock::LoadFromXml(Node);
  FModelMaker = XmlRead(Node, "ModelMaker", "");
}
