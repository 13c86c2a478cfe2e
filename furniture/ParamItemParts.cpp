/*
 * Helpers for putting items together: they create assemblies, bodies and fittings inside an owning
 * list, and draw or merge contours. Objects created in a list belong to it, so the returned raw
 * pointers must not be deleted.
 */
#include "furniture/ParamItemParts.h"

#include "furniture/FurnitureModel.h"
#include "furniture/ParamFastenerKinds.h"
#include "geometry/ContourBoolean.h"
#include "geometry/ElemList2D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/ObjectList3D.h"

namespace ParamItemParts {

TFurnAsm* NewAssembly(T3DObjectList* AFurn, const std::string& Name)
{
  auto* assembly = TObject3D::CreateOwned<TFurnAsm>(AFurn);
  assembly->SetName(Name);
  return assembly;
}

TFurnAsm* FirstAssembly(T3DObjectList* AFurn)
{
  // Looks only at the list's direct members, in order, and does not descend into nested lists.
  for (int i = 0; i < AFurn->Count(); ++i)
    if (auto* assembly = dynamic_cast<TFurnAsm*>((*AFurn)[i]))
      return assembly;
  return nullptr;
}

TExtrusionBody* NewBody(T3DObjectList* Owner, const std::string& MaterialName, const std::string& Name,
                        double Thickness, const TVector3d& Position)
{
  auto* body = TObject3D::CreateOwned<TExtrusionBody>(Owner);
  // An empty material or name leaves what the new body already has.
  if (!MaterialName.empty())
    body->SetMaterialName(MaterialName);
  if (!Name.empty())
    body->SetName(Name);
  body->SetThickness(Thickness);
  body->SetPosition(Position);
  return body;
}

TFastener* AddMadeFastener(T3DObjectList* Owner, TParamFastener& Hole, const TVector3d& Axis, double Angle,
                           const TVector3d& Position)
{
  TFastener* fast = Owner->Add(Hole.MakeFastener(Owner->DS()));
  fast->Rotate(Axis, Angle);
  // Set after the turn, so Position is where the fitting ends up.
  fast->SetPosition(Position);
  return fast;
}

std::unique_ptr<TBlindHoleFastener> NewBlindHole()
{
  auto hole = std::make_unique<TBlindHoleFastener>();
  hole->h = 0;
  return hole;
}

void AddPolygon(T2DElemList& List, std::initializer_list<T2DPoint> Points)
{
  const T2DPoint* first = Points.begin();
  for (const T2DPoint* p = first; p != Points.end(); ++p) {
    // The last point links back to the first, so three points give three lines; an empty list adds
    // nothing.
    const T2DPoint* next = p + 1 == Points.end() ? first : p + 1;
    List.AddLine(*p, *next);
  }
}

void UniteInto(T2DElemList& A, const T2DElemList& B)
{
  // The union goes to a separate list because A is still being read. If it fails, B is appended
  // and both outlines remain.
  T2DElemList united;
  if (ContourBooleanToList(A, B, ContourUnion, united)) {
    A.Clear();
    A.AddList(united, true);
  } else {
    A.AddList(B, true);
  }
}

} // namespace ParamItemParts
