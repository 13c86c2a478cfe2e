/*
 * Makes a pull-out shelf: one horizontal panel with butts on its four edges, and the rails that
 * carry it. BoxGabWithGap reduces the niche to the exact space of the panel, and Make uses that
 * range for the panel, the rails and the parts alike.
 */
#include "boxes/PullOutShelf.h"

#include "boxes/BoxKinds.h"
#include "boxes/BoxMaterials.h"
#include "boxes/BoxParams.h"
#include "boxes/BoxRoleColors.h"
#include "boxes/BoxesSetupParams.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "kernel3d/ObjectList3D.h"
#include "services/Localization.h"

const TBoxParamsBoard& TFurnBoxBoard::Params() const
{
  const auto* p = dynamic_cast<const TBoxParamsBoard*>(ParamsBase);
  if (!p || !SetupParams)
    throw EBoxError("A pull-out shelf needs its box type and setup");
  return *p;
}

// A preview uses a fixed 16 for every kind, whatever material is chosen; BoxGabWithGap takes the
// panel's height from here too.
double TFurnBoxBoard::GetMaterialThickness(uint8_t Kind, bool Linear) const
{
  if (SetupParams && SetupParams->ForPreView)
    return 16;
  return TFurnBoxCustom::GetMaterialThickness(Kind, Linear);
}

double TFurnBoxBoard::GetBoxHeight(const TBoxParamsCustom*, const TBoxesSetupParams* ASetupParams)
{
  if (!ASetupParams)
    return 0;
  return const_cast<TBoxesSetupParams*>(ASetupParams)->Materials().PanelBottom().Thickness;
}

// The shelf hangs from the top of the niche, and the gap argument plays no part. With a front at
// 500, an inset of 20, rails of 450 and a depth reduction of 10, it runs in z from 40 to 480.
TRange3d TFurnBoxBoard::BoxGabWithGap(const std::optional<double>&) const
{
  const TBoxParamsBoard& P = Params();
  TRange3d R = Gabs();
  R.Min.x += P.OffsetSide;
  R.Max.x -= P.OffsetSide;
  R.Min.y = R.Max.y - GetMaterialThickness(bmkBottom, false);
  R.Max.z -= SetupParams->Facade().InsBack;
  R.Min.z = R.Max.z - P.BoxWidthList().CurrentWidth;
  R.Min.z += P.BoxDepthMinus;
  return R;
}

// A cancel returns false before the next stage and leaves the parts made so far in the owner.
bool TFurnBoxBoard::Make()
{
  TBoxesSetupParams& S = *SetupParams;
  const TRange3d R = GetBoxGab();
  bool Cancel = false;

  DoProgress(Cancel, TranslateText("Создание полки"), 20);
  if (Cancel)
    return false;
  PanelBottom = CreateHorizPanel(bmkBottom, R.Max.x - R.Min.x, R.Max.z - R.Min.z);
  PanelBottom->SetPosition(R.Min);
  PanelBottom->SetName(S.NamesStand().PanelBottomName(true));
  PanelBottom->SetColor(BoxBottomColor);
  SetPanelButts(PanelBottom, S.Materials().PanelBottom().ButtMaterial().get(), {bsLeft, bsRight, bsTop, bsBottom}, 0);
  Owner()->Build();

  DoProgress(Cancel, TranslateText("Создание направляющих"), 85);
  if (Cancel)
    return false;
  T3DObjectList* RailSet = CreateAsmKit(Owner(), ParamsBase->BoxWidthList().ActiveItem().Material().MaterialName);
  MakeGuideRails(R, RailSet, true);

  DoProgress(Cancel, TranslateText("Создание составных частей ящика"), 95);
  if (Cancel)
    return false;
  MakeParts(R);

  DoProgress(Cancel, TranslateText("Полка создана"), 100);
  return true;
}
