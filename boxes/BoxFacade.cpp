#include "boxes/BoxFacade.h"

#include "boxes/BoxCustom.h"
#include "boxes/BoxParams.h"
#include "boxes/BoxesSetupParams.h"
#include "furniture/FurnPanel.h"

namespace {

double ThicknessOf(const TFurnPanel* Panel) { return Panel ? Panel->Thickness() : 0; }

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
