// The pull-out shelf: one shelf panel on guide rails, without sides, back or facade.
#pragma once

#include "boxes/BoxCustom.h"

class TBoxParamsBoard;

class TFurnBoxBoard : public TFurnBoxCustom {
public:
  // In the preview every panel is 16 thick, whatever its material.
  double GetMaterialThickness(uint8_t Kind, bool Linear) const override;
  bool Make() override;
  bool FindErrors() override { return TFurnBoxCustom::FindErrors(); }
  void ForgetSceneObjects() override
  {
    TFurnBoxCustom::ForgetSceneObjects();
    PanelBottom = nullptr;
  }
  // The bottom material's thickness.
  static double GetBoxHeight(const TBoxParamsCustom* AParams, const TBoxesSetupParams* ASetupParams);

  TFurnPanel* PanelBottom = nullptr;

protected:
  // The shelf lies at the top of its range, as deep as the rail less the allowance; it
  // keeps no gap below.
  TRange3d BoxGabWithGap(const std::optional<double>& Gap) const override;

private:
  const TBoxParamsBoard& Params() const;
};
