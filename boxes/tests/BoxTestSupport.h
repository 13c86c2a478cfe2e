// Drawer types, panels and object look-ups the drawer tests, the preview's tests and the
// drawer benchmark build alike. Free of the test framework, so that a benchmark can use it.
#pragma once

#include "boxes/BoxKinds.h"
#include "boxes/BoxParams.h"
#include "furniture/FurnPanel.h"
#include "furniture/ParamFastenerKinds.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectList3D.h"

#include <memory>
#include <vector>

namespace box_test {

inline std::unique_ptr<TScrewFastener> Screw()
{
  auto s = std::make_unique<TScrewFastener>();
  s->d1 = 4;
  s->d2 = 3;
  s->h = 16;
  return s;
}

// A panel of Thickness in the designer's model: a niche side, a false front.
inline TFurnPanel* ModelPanel(TDesigner3D& DS, double Thickness)
{
  TFurnPanel* p = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
  p->SetThickness(Thickness);
  return p;
}

// Rails of 500 with the holes at Holes in the niche and in the box, the lowest side
// fitting 37 up, and screws on the rails and the side joints.
inline void RailsOf500(TBoxParamsCustom& P, const std::vector<double>& Holes = {37, 224})
{
  P.OffsetFastSideBottom = 37;
  TBoxGuideRail& Rail = P.BoxWidthList().ActiveItem();
  Rail.Width = 500;
  Rail.HolesNiche().Sizes = Holes;
  Rail.HolesBox().Sizes = Holes;
  P.BoxWidthList().SetActiveIndex(0);
  P.Fasts().SetGuideRails(Screw());
  P.Fasts().SetGuideRailsBox(Screw());
  P.Fasts().SetSides(Screw());
}

// A standard drawer type "Тип" of the defaults on rails of 500.
inline std::unique_ptr<TBoxParamsCustom> StandardType()
{
  auto P = std::make_unique<TBoxParamsStandart>();
  P->SetDefaults();
  P->Name = "Тип";
  RailsOf500(*P);
  return P;
}

// The kinds of drawer type the maker's tests build; a metal-system drawer with a facade
// or with a false front.
enum TKind { kStandart, kSys, kBoard, kSysFalsity };

// A drawer type "Тип" of the kind with rails of 500 and fittings for rails and joints.
inline std::unique_ptr<TBoxParamsCustom> BoxType(TKind Kind)
{
  std::unique_ptr<TBoxParamsCustom> P;
  switch (Kind) {
  case kStandart:
    P = std::make_unique<TBoxParamsStandart>();
    break;
  case kSys:
  case kSysFalsity: {
    auto S = std::make_unique<TBoxParamsSys>();
    S->SetDefaults();
    S->FacadeType = Kind == kSysFalsity ? bsftFalsity : bsftFacade;
    S->BackHeight = 90;
    S->BottomWidthMinus = 26; // sides 6.5 thick
    P = std::move(S);
    break;
  }
  case kBoard:
    P = std::make_unique<TBoxParamsBoard>();
    break;
  }
  P->SetDefaults();
  P->Name = "Тип";
  RailsOf500(*P);
  P->BoxWidthList().ActiveItem().Material().MaterialName = "Направляющие";
  return P;
}

// The objects of type T in List and in the lists below it, depth first.
template <class T>
std::vector<T*> Under(const T3DObjectList* List)
{
  std::vector<T*> r;
  for (int i = 0; i < List->Count(); ++i) {
    if (auto* o = dynamic_cast<T*>((*List)[i]))
      r.push_back(o);
    if (auto* sub = dynamic_cast<T3DObjectList*>((*List)[i]))
      for (T* o : Under<T>(sub))
        r.push_back(o);
  }
  return r;
}

} // namespace box_test
