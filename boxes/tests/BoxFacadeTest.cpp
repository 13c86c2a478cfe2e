// The facade range of a box by setup type, material and frame.
#include "boxes/BoxFacade.h"

#include "boxes/BoxCustom.h"
#include "boxes/BoxParams.h"
#include "boxes/BoxesSetupParams.h"
#include "boxes/FrameFacadeParams.h"
#include "furniture/FurnPanel.h"
#include "furniture/Profiles.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"

#include <gtest/gtest.h>

namespace {

// Exists only so that a box can be created; GetFacadeRange is called on it without Make.
class TTestBox : public TFurnBoxCustom {
public:
  bool Make() override { return true; }
};

struct RangeCase {
  TBoxFacadeSetupType Type;
  bool AddPlastic;
  bool Frame;
  // Only the limits that vary are listed; y stays 100 to 300 and the range starts at z = 0 in
  // every case.
  double MinX, MaxX, MaxZ;
};

class FacadeRange : public testing::TestWithParam<RangeCase> {};

TEST_P(FacadeRange, WidthAndDepthBySetup)
{
  const RangeCase& c = GetParam();
  TDesigner3D DS;
  // The side panels differ in thickness so that swapped sides show. An overlay facade covers them
  // less its allowances: 0 - 16 + 2 = -14 on the left, 500 + 18 - 3 = 515 on the right. An
  // inserted one ignores them and stays InsSide within the opening, 1.5 to 498.5.
  auto* Left = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
  Left->SetThickness(16);
  auto* Right = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
  Right->SetThickness(18);
  TBoxesSetupParams Setup;
  Setup.Facade().SetupType = c.Type;
  Setup.Facade().AddLeft = 2;
  Setup.Facade().AddRight = 3;
  Setup.Facade().InsSide = 1.5;
  Setup.Facade().UseFrameFacade = c.Frame;
  TParamFurnProfileEnd P;
  P.Y2 = 21;
  Setup.Facade().FrameFacadeParams().SetProfile_Vert(&P);
  Setup.Materials().FacadeAddPlastic = c.AddPlastic;
  // Entry 1 matches BoxIndex = 1 below. Its plastic adds to the depth only with FacadeAddPlastic:
  // 19 + 0.8 = 19.8.
  TBoxMaterialFacade& M = Setup.Materials().PanelsFacade().MatList().Item(1);
  M.Thickness = 19;
  M.Plastic().Thickness = 0.8;
  TTestBox Box;
  Box.SetupParams = &Setup;
  Box.PanelNicheLeft = Left;
  Box.PanelNicheRight = Right;
  Box.BoxIndex = 1;
  Box.SetGabs(TRange3d::Create({0, 100, 0}, {500, 300, 550}));
  const TRange3d R = GetFacadeRange(Box);
  EXPECT_NEAR(R.Min.x, c.MinX, 1e-9);
  EXPECT_NEAR(R.Max.x, c.MaxX, 1e-9);
  EXPECT_EQ(R.Min.y, 100);
  EXPECT_EQ(R.Max.y, 300);
  EXPECT_EQ(R.Min.z, 0);
  EXPECT_NEAR(R.Max.z, c.MaxZ, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, FacadeRange,
                         testing::Values(RangeCase{bfstAddOnFacade, false, false, -14, 515, 19},
                                         RangeCase{bfstAddOnFacade, true, false, -14, 515, 19.8},
                                         RangeCase{bfstInsertFacade, false, false, 1.5, 498.5, 19},
                                         // A frame is as deep as its deepest profile.
                                         RangeCase{bfstInsertFacade, true, true, 1.5, 498.5, 21}));

TEST(FacadeRangeErrors, ABoxWithoutSetupIsAnError)
{
  // SetupParams is left unset, and the range cannot be worked out without it, so the call throws
  // instead of returning an empty range.
  TTestBox Box;
  EXPECT_THROW(GetFacadeRange(Box), EBoxError);
}

}  // namespace
