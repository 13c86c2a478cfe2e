#include "boxes/BoxFacade.h"

#include "boxes/BoxCustom.h"
#include "boxes/BoxParams.h"
#include "boxes/BoxesSetupParams.h"
#include "boxes/BoxSetupFasteners.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/RayInfo.h"

#include <memory>
#include <numbers>

namespace {

double ThicknessOf(const TFurnPanel* Panel) { return Panel ? Panel->Thickness() : 0; }

// The object's box in the coordinates of Block, which holds it at some level.
TRange3d RangeIn(TObject3D* Obj, TObject3D* Block)
{
  TVector3d Min = Obj->GMin(), Max = Obj->GMax();
  TransformGabarits(Min, Max, Obj->RelativeMatrix(Block));
  return TRange3d::Create(Min, Max);
}

// The nearest of Objects that the ray (in Block's coordinates) meets within Length:
// the object, nil for none, and the distance along the ray. The objects may lie in
// different lists under Block; the ray is taken into each one's owner.
TObject3D* CastRay(const TList3D& Objects, TObject3D* Block, const TVector3d& From, const TVector3d& Dir,
                   double Length, double& Distance)
{
  TRayInfo Ray(Length);
  Ray.Start();
  TObject3D* Hit = nullptr;
  for (TObject3D* Obj : Objects) {
    TObject3D* Owner = Obj->Owner();
    const TMatrix4 ToOwner =
        Owner && Owner != Block ? AffineMatrixInverse(Owner->RelativeMatrix(Block)) : IdentityMatrix;
    Ray.SetPosition(TransformPoint(From, ToOwner));
    Ray.SetDirection(TransformDirection(Dir, ToOwner));
    // Placements are rigid, so the distances of different frames compare; a triangle
    // is only taken when it is nearer than the best one so far.
    Ray.SetObject3D(nullptr);
    Obj->RayIntersect(&Ray);
    if (Ray.Object3D())
      Hit = Obj;
  }
  Distance = Ray.Distance();
  return Hit;
}

}  // namespace

TRange3d GetFacadeRange(const TFurnBoxCustom& Box)
{
  TBoxesSetupParams* Setup = Box.SetupParams;
  if (!Setup)
    throw EBoxError("A box without setup has no facade range");
  TBoxesSetupParamsFacade& Facade = Setup->Facade();
  TRange3d R = Box.Gabs();
  if (Facade.SetupType == bfstAddOnFacade) {
    R.Min.x = R.Min.x - ThicknessOf(Box.PanelNicheLeft) + Facade.AddLeft;
    R.Max.x = R.Max.x + ThicknessOf(Box.PanelNicheRight) - Facade.AddRight;
  } else {
    R.Min.x += Facade.InsSide;
    R.Max.x -= Facade.InsSide;
  }
  R.Min.z = 0;
  if (Facade.UseFrameFacade) {
    R.Max.z = R.Min.z + Facade.FrameFacadeParams().GetMaxProfilesY2();
  } else {
    R.Max.z = R.Min.z + Box.GetMaterialThickness(bmkFacade, false);
    TBoxesSetupParamsMaterials& M = Setup->Materials();
    if (M.FacadeAddPlastic)
      R.Max.z += M.PanelsFacade().MatList().Item(Box.BoxIndex).Plastic().Thickness;
  }
  return R;
}

void MakeHandleFittings(TFurnBoxCustom& Box, TFurnPanel* FalsePanel)
{
  if (!Box.SetupParams)
    return;
  TBoxesSetupParamsHandles& Handles = Box.SetupParams->Handles();
  TParamFastener* Param = Handles.Fastener();
  TFurnPanel* Panel = Box.FacadePanel();
  if (!Param || !Panel || !Panel->Owner())
    return;
  T3DObjectList* Block = Panel->Owner();
  const TList3D& Objects = Box.FacadeObjects();
  if (Objects.Empty())
    return;

  // F: what the facade covers, in the block.
  TRange3d F = RangeIn(Objects[0], Block);
  for (int i = 1; i < Objects.Count(); ++i)
    F.Union(RangeIn(Objects[i], Block));

  const double Turn = Handles.HandleRotate * std::numbers::pi / 180;
  // The fitting in the block, its axes along the block's turned by the handle's angle
  // about Z, its origin at the block's origin so that its holes measure from there.
  const auto MakeHandle = [&](double Thick1, double Thick2) -> TFastener* {
    std::unique_ptr<TFastener> Made = TBoxSetupFasteners::GetFast(Param, Thick1, Thick2, Block);
    if (!Made)
      return nullptr;
    TFastener* H = Block->Add(std::move(Made));
    H->SetRotMatrix(IdentityMatrix);
    H->SetPosition(ZeroVector);
    H->RotateZ(Turn);
    return H;
  };
  TFastener* H1 = MakeHandle(F.Max.z - F.Min.z, 0);
  if (!H1)
    return;
  const TRange3d C = H1->CalcHolesPlacement(H1->GetLocalMatrix());
  const TVector3d Cc = C.Center();

  TVector3d P((F.Min.x + F.Max.x) / 2, 0, F.Max.z);
  P.y = Handles.VertSymmetry ? (F.Min.y + F.Max.y) / 2 - Cc.y : F.Max.y - C.Max.y - Handles.PosY;

  // Onto the front of whatever lies under the handle.
  const TVector3d Down(0, 0, -1);
  const TVector3d From = P + TVector3d(0, 0, 10);
  double Distance = 0;
  if (TObject3D* Hit = CastRay(Objects, Block, From, Down, 100, Distance)) {
    P = From + Down * Distance;
    if (dynamic_cast<TFurnPanel*>(Hit)) {
      // On the facade panel itself the fitting goes through it into the false front.
      P.z = RangeIn(Panel, Block).Max.z;
      H1->Free();
      H1 = MakeHandle(Panel->GetZThickness(), FalsePanel ? FalsePanel->Thickness() : 0);
      if (!H1)
        return;
    }
  }

  if (Handles.HandleCount == bhcOne) {
    H1->SetPosition(TVector3d(P.x - Cc.x, P.y, P.z));
    return;
  }
  H1->SetPosition(TVector3d(F.Min.x - C.Min.x + Handles.PosX, P.y, P.z));
  // The second one mirrors the first: turned the other way.
  TObject3D* H2 = Block->Add(H1->Clone());
  H2->RotateZ(-2 * Turn);
  H2->SetPosition(TVector3d(F.Max.x - C.Max.x - Handles.PosX, P.y, P.z));
}
