/*
 * Implements scene lights and the designer's index of them. A light enters the index in its
 * constructor and leaves it in its destructor, so the list holds pointers to living lights without
 * owning them. The direction is kept in two parts, the rotation of the local Z axis and a separate
 * length, which SetDirection sets together. Style, direction, brightness, distance and spot
 * setters end with UpdateScene. Both storage formats hold the same settings but record the
 * direction differently.
 */
#include "kernel3d/LightSource.h"

#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "persistence/GeometryStore.h"
#include "persistence/XBSNode.h"
#include "services/XmlValues.h"

#include <algorithm>

KD_OBJECT3D_CLASS_IMPL(TLightSource, TObject3D);

TLightSource::TLightSource(const TObject3DInit& Init) : TObject3D(Init)
{
  if (TLightSourceList* list = List()) {
    list->Add(this);
  }
  SetColor(0xFFFFFF);
  SetDirection({0, 0, -DefaultDirLength});
  SetLightStyle(lsOmni);
}

TLightSource::~TLightSource()
{
  if (TLightSourceList* list = List()) {
    list->Remove(this);
  }
}

// Null for a light without a designer; such a light is in no list, and the constructor and
// destructor skip that step.
TLightSourceList* TLightSource::List() const { return DS() ? DS()->LightList() : nullptr; }

void TLightSource::SetLightStyle(int Value)
{
  // The number is tested before the cast because the style is stored in 8 bits: 256 would
  // otherwise turn into 0, which is lsSpot.
  if (Value == lsSpot || Value == lsOmni) {
    FLightStyle = static_cast<TLightSourceStyle>(Value);
  }
  UpdateScene();
}

TVector3d TLightSource::GPosition() { return Owner() ? Owner()->ObjectToGlobal(Position()) : Position(); }

void TLightSource::SetGPosition(const TVector3d& Value)
{
  // Inverse of GPosition: without an owner, local and global coordinates are the same.
  SetPosition(Owner() ? Owner()->GlobalToObject(Value) : Value);
}

TVector3d TLightSource::Direction() { return NObjectToGlobal(ZAxis) * FDirLength; }

void TLightSource::SetDirection(const TVector3d& Value)
{
  // The length is taken before the vector is normalized, as the rotation cannot hold it: (0, 0,
  // -100) gives a length of 100 and a Z axis turned to (0, 0, -1).
  FDirLength = Value.Length();
  SetRotMatrix(CreateRotationMatrixFromTo(ZAxis, Value.NormalizeVec()));
  UpdateScene();
}

TVector3d TLightSource::TargetPoint() { return Position() + Direction(); }

void TLightSource::SetTargetPoint(const TVector3d& Value)
{
  // The light stays where it is; only its direction and length change. From (10, 0, 0) to a target
  // at (10, 0, 50) the direction is (0, 0, 50) and DirLength becomes 50.
  SetDirection(Value - Position());
  UpdateScene();
}

void TLightSource::SetBrightness(double Value)
{
  FBrightness = Value;
  UpdateScene();
}

void TLightSource::SetLightDistance(double Value)
{
  FLightDistance = Value;
  UpdateScene();
}

void TLightSource::SetSpotAttenuation(double Value)
{
  // 1.4 is stored as 1 and -0.2 as 0.
  FSpotAttenuation = std::clamp(Value, 0.0, 1.0);
  UpdateScene();
}

void TLightSource::SetSpotCutOff(double Value)
{
  FSpotCutOff = std::clamp(Value, 0.0, 90.0);
  UpdateScene();
}

void TLightSource::SaveToXBS(TXBSNode* Node)
{
  TObject3D::SaveToXBS(Node);
  Node->WriteBool("Visible", Visible(), true);
  Node->WriteFloat("Brightness", FBrightness);
  // Only the length is written here, whereas the XML form writes the whole direction vector.
  Node->WriteFloat("DirLength", FDirLength);
  Node->WriteBool("Attached", FAttached);
  Node->WriteInteger("Style", FLightStyle);
  Node->WriteFloat("SpotAttenuation", FSpotAttenuation);
  Node->WriteFloat("SpotCutOff", FSpotCutOff);
  Node->WriteFloat("Distance", FLightDistance);
  TXBSNode* shadow = Node->NodeNew("Shadow");
  shadow->WriteBool("Enabled", ShadowEnabled);
  shadow->WriteFloat("Softness", Softness);
  shadow->WriteInteger("Type", ShadowType);
  shadow->WriteInteger("MapSize", ShadowMapSize);
  shadow->WriteInteger("MapRadius", ShadowMapRadius);
}

namespace {

// Any number other than stRayTrace becomes stShadowMap, so a stored value such as 7 never ends up
// in the enum.
TShadowType ShadowTypeOf(int32_t Value) { return Value == stRayTrace ? stRayTrace : stShadowMap; }

}  // namespace

void TLightSource::LoadFromXBS(TXBSNode* Node)
{
  TObject3D::LoadFromXBS(Node);
  // The default must match the one used when saving, so that a light with no stored value reads
  // back as visible.
  SetVisible(Node->ReadBool("Visible", true));
  FBrightness = Node->ReadFloat("Brightness");
  FDirLength = Node->ReadFloat("DirLength");
  FAttached = Node->ReadBool("Attached");
  // Read through the setter, so an unknown style number leaves the present style in place.
  SetLightStyle(Node->ReadInteger("Style"));
  FSpotAttenuation = Node->ReadFloat("SpotAttenuation");
  FSpotCutOff = Node->ReadFloat("SpotCutOff");
  // The setter ends with UpdateScene, by which time the light values read above are already in
  // place.
  SetLightDistance(Node->ReadFloat("Distance"));
  TXBSNode* shadow = Node->FindOrCreate("Shadow");
  ShadowEnabled = shadow->ReadBool("Enabled");
  Softness = shadow->ReadFloat("Softness");
  ShadowType = ShadowTypeOf(shadow->ReadInteger("Type"));
  ShadowMapSize = shadow->ReadInteger("MapSize");
  ShadowMapRadius = shadow->ReadInteger("MapRadius");
}

void TLightSource::SaveToXml(pugi::xml_node& Node)
{
  TObject3D::SaveToXml(Node);
  XmlWriteBool(Node, "Visible", Visible(), true);
  // The vector carries the length as well, so there is no DirLength entry in this format.
  WriteVectorToXmlChild(Node, "Direction", Direction());
  XmlWriteBool(Node, "Attached", FAttached, false);
  XmlWriteInt(Node, "Style", FLightStyle, 0);
  XmlWriteFloat(Node, "SpotAttenuation", FSpotAttenuation, 0);
  XmlWriteFloat(Node, "SpotCutOff", FSpotCutOff, 0);
  XmlWriteFloat(Node, "Distance", FLightDistance, 0);
  XmlWriteFloat(Node, "Brightness", FBrightness, 0);
  pugi::xml_node shadow = Node.append_child("Shadow");
  XmlWriteBool(shadow, "Enabled", ShadowEnabled, false);
  XmlWriteFloat(shadow, "Softness", Softness, 0);
  XmlWriteInt(shadow, "Type", ShadowType, 0);
  XmlWriteInt(shadow, "MapSize", ShadowMapSize, 0);
  XmlWriteInt(shadow, "MapRadius", ShadowMapRadius, 0);
}

void TLightSource::LoadFromXml(const pugi::xml_node& Node)
{
  TObject3D::LoadFromXml(Node);
  SetVisible(XmlReadBool(Node, "Visible", true));
  // Restores both the rotation and DirLength from the one vector.
  SetDirection(ReadVectorFromXmlChild(Node, "Direction"));
  FAttached = XmlReadBool(Node, "Attached", false);
  SetLightStyle(XmlReadInt(Node, "Style", 0));
  FSpotAttenuation = XmlReadFloat(Node, "SpotAttenuation", 0);
  FSpotCutOff = XmlReadFloat(Node, "SpotCutOff", 0);
  SetLightDistance(XmlReadFloat(Node, "Distance", 0));
  FBrightness = XmlReadFloat(Node, "Brightness", 0);
  const pugi::xml_node shadow = Node.child("Shadow");
  ShadowEnabled = XmlReadBool(shadow, "Enabled", false);
  Softness = XmlReadFloat(shadow, "Softness", 0);
  ShadowType = ShadowTypeOf(XmlReadInt(shadow, "Type", 0));
  ShadowMapSize = XmlReadInt(shadow, "MapSize", 0);
  ShadowMapRadius = XmlReadInt(shadow, "MapRadius", 0);
}

// ---- the list ----

TLightSource* TLightSourceList::GetLight(int Index) const
{
  if (Index < 0 || Index >= Count()) {
    RaiseListIndexError(Index);
  }
  return FList[static_cast<size_t>(Index)];
}

int TLightSourceList::IndexOf(const TLightSource* ALight) const
{
  const auto it = std::find(FList.begin(), FList.end(), ALight);
  return it == FList.end() ? -1 : static_cast<int>(it - FList.begin());
}

void TLightSourceList::Remove(TLightSource* ALight)
{
  // A light that is not in the list is ignored.
  const auto it = std::find(FList.begin(), FList.end(), ALight);
  if (it != FList.end()) {
    FList.erase(it);
  }
}

TLightSource* TLightSourceList::AddLight()
{
  // The light's constructor enters it in its designer's list, so adding it again here would list
  // it twice.
  auto* light = TObject3D::CreateOwned<TLightSource>(FDS->ActiveRoot());
  TModel3D* model = FDS->Model();
  light->SetPosition(model->GCenter());
  // A model with no extent would give a zero vector, which has no direction; the constructor's
  // direction of length 100 then stays. A model of radius 200 gives a length of 60.
  if (model->SphereRad() > Eps) {
    light->SetDirection({0, 0, 0.3 * model->SphereRad()});
  }
  return light;
}

void TLightSourceList::Clear()
{
  // The loop ends because each light's destructor removes it from FList. Taking the front anew
  // each time avoids iterators that the removal would invalidate.
  while (!FList.empty()) {
    FList.front()->Free();
  }
}
