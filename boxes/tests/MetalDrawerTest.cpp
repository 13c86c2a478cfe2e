// Drawers on a metal drawer system: the bottom, back, front and metal sides by the
// niche's choice of chipboard or metal parts, and the holes of the three hole lists.
#include "boxes/BoxKinds.h"
#include "boxes/BoxesSetupParams.h"
#include "boxes/MetalDrawer.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "geometry/ElemList2D.h"
#include "geometry/Element2D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "settings/MaterialRecords.h"
#include "boxes/tests/BoxTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using box_test::Under;

void ExpectNear(const TVector3d& A, const TVector3d& B)
{
  EXPECT_NEAR((A - B).Length(), 0, 1e-9) << "(" << A.x << ", " << A.y << ", " << A.z << ") against (" << B.x << ", "
                                          << B.y << ", " << B.z << ")";
}

void AddHole(TBoxPanelHoleList& List, double x, double y)
{
  THoleFastener* h = List.AddNew().Hole();
  h->x = x;
  h->y = y;
  h->d = 5;
  h->h = 10;
}

void ContourBox(const T2DElemList& C, T2DPoint& Mn, T2DPoint& Mx) { C.Gabarits(Mn, Mx); }

bool HasEnd(const T2DElemList& C, double x, double y)
{
  for (int i = 0; i < C.Count(); ++i) {
    const T2DLine& l = C[i]->AsLine();
    if ((std::fabs(l.Pos1.x - x) < 1e-9 && std::fabs(l.Pos1.y - y) < 1e-9) ||
        (std::fabs(l.Pos2.x - x) < 1e-9 && std::fabs(l.Pos2.y - y) < 1e-9))
      return true;
  }
  return false;
}

// A niche range 500 wide, 200 high (y 100..300) and 550 deep, rails of 500.
class MetalDrawer : public testing::Test {
protected:
  void SetUp() override
  {
    RegisterFurnitureClasses();
    Left = box_test::ModelPanel(DS, 16);
    Right = box_test::ModelPanel(DS, 16);
    Params.SetDefaults();
    Params.Name = "Метабокс";
    Params.BoxWidthList().ActiveItem().Width = 500;
    Params.BoxWidthList().ActiveItem().Material().MaterialName = "Система";
    Params.BoxWidthList().SetActiveIndex(0);
    Params.BottomWidthMinus = 20;
    Params.BackWidthMinus = 20;
    Params.FalsityWidthMinus = 20;
    Params.SideHeight = 100;
    Params.MinusFalsityDSPBackDSP = 20;
    Params.MinusFalsityDSPBackNotDSP = 30;
    Params.MinusFalsityNotDSPBackDSP = 40;
    Params.MinusFalsityNotDSPBackNotDSP = 10;
    Params.BottomInsertFrontPanel = 1.5;
    Params.BottomInsertBackPanel = 2;
    TBoxesSetupParamsMaterials& M = Setup.Materials();
    M.SetDefaults();
    M.SysBoxFrontPanelDSP = false;
    M.SysBoxBackPanelDSP = false;
    M.PanelBottom().Thickness = 16;
    M.PanelBack().Thickness = 16;
    M.PanelFront().Thickness = 16;
    M.PanelFront().PogonMat().MaterialName = "Профиль передний";
    M.PanelFront().PogonMat().Thickness = 2;
    M.PanelFront().PogonMat().Width = 90;
    M.PanelBack().PogonMat().MaterialName = "Профиль задний";
    M.PanelBack().PogonMat().Thickness = 3;
    M.PanelBack().PogonMat().Width = 80;
    M.PanelsFacade().MatList().Item(0).Thickness = 18;
    Setup.NamesSys().SetDefaults();
    Setup.NamesSys().PanelBottom = "Дно";
    Setup.NamesSys().PanelBack = "Задняя стенка";
    Setup.NamesSys().PanelFront = "Передняя стенка";
    Setup.NamesSys().PanelLeft = "Борт левый";
    Setup.NamesSys().PanelRight = "Борт правый";
    Setup.NamesSys().PanelFacade = "Фасад";
    Setup.NamesSys().FixBackLeft = "Крепление левое";
    Setup.NamesSys().FixBackRight = "Крепление правое";
    Setup.NamesSys().FixFrontLeft = "Крепление переднее левое";
    Setup.NamesSys().FixFrontRight = "Крепление переднее правое";
    Setup.Handles().HandleType = bhtNone;
    Box.SetupParams = &Setup;
    Box.ParamsBase = &Params;
    Box.PanelNicheLeft = Left;
    Box.PanelNicheRight = Right;
    Box.SetGabs(TRange3d::Create({0, 100, 0}, {500, 300, 550}));
  }
  void Make()
  {
    Box.SetOwner(DS.Model());
    ASSERT_TRUE(Box.Make());
  }
  TExtrusionBody* Body(const std::string& Name)
  {
    for (TExtrusionBody* b : Under<TExtrusionBody>(Box.Owner()))
      if (b->Name() == Name && !dynamic_cast<TFurnPanel*>(static_cast<TObject3D*>(b)))
        return b;
    return nullptr;
  }
  std::vector<TFastener*> Fittings() { return Under<TFastener>(Box.Owner()); }

  TDesigner3D DS{nullptr};
  TFurnPanel* Left = nullptr;
  TFurnPanel* Right = nullptr;
  TBoxParamsSys Params;
  TBoxesSetupParams Setup;
  TFurnBoxSys Box;
};

TEST_F(MetalDrawer, FalseFrontWithMetalFrontAndBack)
{
  Params.FacadeType = bsftFalsity;
  AddHole(Params.HoleListBack(), 30, 20);
  AddHole(Params.HoleListBack(), 30, 25);
  AddHole(Params.HoleListFront(), 25, 30);
  Params.HolesFrontBaseTop = true;
  AddHole(Params.HoleListBottom(), 40, 50);
  // Rail depth 500 less the allowance of a metal front and back; the bottom enters the
  // front by 1.5 and the back by 2.
  const TRange3d g = Box.GetBoxGab();
  ExpectNear(g.Min, TVector3d(0, 100, 58.5));
  ExpectNear(g.Max, TVector3d(500, 300, 550));
  Make();

  ASSERT_NE(Box.PanelBottom, nullptr);
  EXPECT_EQ(Box.PanelBottom->Name(), "Дно");
  EXPECT_EQ(Box.PanelBottom->Color(), 33023);
  ExpectNear(Box.PanelBottom->Position(), TVector3d(10, 100, 59.5));
  T2DPoint mn, mx;
  ContourBox(Box.PanelBottom->Contour(), mn, mx);
  EXPECT_NEAR(mx.x - mn.x, 480, 1e-9);
  EXPECT_NEAR(mx.y - mn.y, 490, 1e-9);

  // The metal parts are kept as profiles only.
  EXPECT_EQ(Box.PanelBack, nullptr);
  EXPECT_EQ(Box.PanelFront, nullptr);
  for (TFurnPanel* p : Under<TFurnPanel>(Box.Owner()))
    EXPECT_EQ(p, Box.PanelBottom) << p->Name();
  ASSERT_NE(Box.ExtrBack, nullptr);
  EXPECT_EQ(Box.ExtrBack->Name(), "Задняя стенка");
  EXPECT_EQ(Box.ExtrBack->GetMaterialName(), "Профиль задний");
  EXPECT_EQ(Box.ExtrBack->Thickness(), 480);
  EXPECT_EQ(Box.ExtrBack->MaterialWidth(), 80);
  ExpectNear(Box.ExtrBack->Position(), TVector3d(10, 100, 58.5));
  // Turned to run along X, its profile across the back's thickness.
  ExpectNear(Box.ExtrBack->NObjectToGlobal(TVector3d(0, 0, 1)), TVector3d(1, 0, 0));
  ContourBox(Box.ExtrBack->Contour(), mn, mx);
  EXPECT_NEAR(mn.x, -3, 1e-9);
  EXPECT_NEAR(mx.x, 0, 1e-9);
  EXPECT_NEAR(mx.y, 80, 1e-9);
  // The bottom's notch: 2 of the 3 in depth, the bottom's thickness high.
  EXPECT_FALSE(HasEnd(Box.ExtrBack->Contour(), -3, 0));
  EXPECT_TRUE(HasEnd(Box.ExtrBack->Contour(), -1, 16));
  ASSERT_NE(Box.ExtrFront, nullptr);
  EXPECT_EQ(Box.ExtrFront->Name(), "Передняя стенка");
  ExpectNear(Box.ExtrFront->Position(), TVector3d(10, 100, 548));
  EXPECT_TRUE(HasEnd(Box.ExtrFront->Contour(), -1.5, 16));
  EXPECT_FALSE(HasEnd(Box.ExtrFront->Contour(), 0, 0));

  // The metal sides in the rail set, as deep as the bottom.
  TExtrusionBody* SideL = Body("Система Борт левый");
  TExtrusionBody* SideR = Body("Система Борт правый");
  ASSERT_NE(SideL, nullptr);
  ASSERT_NE(SideR, nullptr);
  EXPECT_EQ(SideL->Color(), 8421504);
  EXPECT_EQ(SideL->Thickness(), 490);
  ExpectNear(SideL->Position(), TVector3d(10, 100, 59.5));
  ExpectNear(SideR->Position(), TVector3d(490, 100, 59.5));
  ContourBox(SideL->Contour(), mn, mx);
  EXPECT_NEAR(mn.x, -5, 1e-9);
  EXPECT_NEAR(mx.y, 100, 1e-9);
  // No fixing pieces while the back and the false front are as narrow as the bottom.
  EXPECT_EQ(Body("Система Крепление левое"), nullptr);
  EXPECT_EQ(Body("Система Крепление переднее левое"), nullptr);

  // Back holes up from the lower edge, cumulative; front holes down from its top;
  // bottom holes back from the front edge; each mirrored across the part.
  const std::vector<TVector3d> Expected = {
      {40, 120, 58.5},  {460, 120, 58.5},  {40, 145, 58.5}, {460, 145, 58.5},
      {35, 160, 548},   {465, 160, 548},   {50, 100, 499.5}, {450, 100, 499.5},
  };
  const std::vector<TFastener*> F = Fittings();
  ASSERT_EQ(F.size(), Expected.size());
  for (size_t i = 0; i < F.size(); ++i)
    ExpectNear(F[i]->Position(), Expected[i]);
  // Back and front holes drill along -Z, bottom holes along -Y.
  ExpectNear(F[0]->NObjectToGlobal(TVector3d(0, 0, 1)), TVector3d(0, 0, -1));
  ExpectNear(F[7]->NObjectToGlobal(TVector3d(0, 0, 1)), TVector3d(0, -1, 0));
}

TEST_F(MetalDrawer, FixingPiecesWhereBackAndFrontAreNarrower)
{
  Params.FacadeType = bsftFalsity;
  Params.BackWidthMinus = 40;
  Params.FalsityWidthMinus = 30;
  Make();
  TExtrusionBody* BL = Body("Система Крепление левое");
  TExtrusionBody* BR = Body("Система Крепление правое");
  TExtrusionBody* FL = Body("Система Крепление переднее левое");
  TExtrusionBody* FR = Body("Система Крепление переднее правое");
  ASSERT_TRUE(BL && BR && FL && FR);
  EXPECT_EQ(BL->Color(), 6316128);
  EXPECT_EQ(BL->GetMaterialName(), "Система Крепление левое");
  EXPECT_EQ(BL->Thickness(), 100);
  // Upright pieces between the bottom's edge and the narrower back.
  ExpectNear(BL->NObjectToGlobal(TVector3d(0, 0, 1)), TVector3d(0, 1, 0));
  ExpectNear(BL->Position(), TVector3d(5, 100, 58.5));
  ExpectNear(BR->Position(), TVector3d(495, 100, 58.5));
  T2DPoint mn, mx;
  BL->Contour().Gabarits(mn, mx);
  EXPECT_NEAR(mx.x, 15, 1e-9);
  EXPECT_NEAR(mn.y, -3, 1e-9);
  BR->Contour().Gabarits(mn, mx);
  EXPECT_NEAR(mn.x, -15, 1e-9);
  ExpectNear(FL->Position(), TVector3d(5, 100, 548));
  FL->Contour().Gabarits(mn, mx);
  EXPECT_NEAR(mx.x, 10, 1e-9);
  EXPECT_NEAR(mn.y, -2, 1e-9);
}

TEST_F(MetalDrawer, FacadeWithChipboardBackStandingOnTheBottom)
{
  Setup.Materials().SysBoxBackPanelDSP = true;
  Params.BackTop = true;
  Params.BackHeight = 120;
  Setup.Box().Offsets = &Setup.Box().OffsetsAddOnFacade();
  Setup.Box().Offsets->Z5 = 10;
  AddHole(Params.HoleListFront(), 25, 30);
  TTempButtMaterial Band("Кромка");
  Setup.Materials().PanelBottom().ButtMaterial()->Assign(Band);
  Setup.Materials().PanelBack().ButtMaterial()->Assign(Band);
  // A facade counts as a chipboard front: the allowance of chipboard front and back.
  const TRange3d g = Box.GetBoxGab();
  ExpectNear(g.Min, TVector3d(0, 110, 70));
  ExpectNear(g.Max, TVector3d(500, 300, 550));
  Make();

  ASSERT_NE(Box.FacadePanel(), nullptr);
  EXPECT_EQ(Box.FacadePanel()->Name(), "Фасад");
  EXPECT_EQ(Box.PanelFront, nullptr);
  EXPECT_EQ(Box.ExtrFront, nullptr);
  EXPECT_EQ(Box.ExtrBack, nullptr);
  // The bottom runs under the back to the box's rear edge; only its rear edge is banded.
  ExpectNear(Box.PanelBottom->Position(), TVector3d(10, 110, 70));
  ASSERT_EQ(Box.PanelBottom->Butts().Count(), 1);
  EXPECT_EQ(Box.PanelBottom->Butts().Butts(0)->ElemIndex, 2);
  // The back stands on the bottom, its top BackHeight above the box's lower edge; with
  // no lower band.
  ASSERT_NE(Box.PanelBack, nullptr);
  EXPECT_EQ(Box.PanelBack->Thickness(), 16);
  ExpectNear(Box.PanelBack->Position(), TVector3d(10, 126, 70));
  T2DPoint mn, mx;
  Box.PanelBack->Contour().Gabarits(mn, mx);
  EXPECT_NEAR(mx.y - mn.y, 104, 1e-9);
  ASSERT_EQ(Box.PanelBack->Butts().Count(), 1);
  EXPECT_EQ(Box.PanelBack->Butts().Butts(0)->ElemIndex, 2);
  // Front holes go into the facade's back face, up from the box's lower edge.
  const std::vector<TFastener*> F = Fittings();
  ASSERT_EQ(F.size(), 2u);
  ExpectNear(F[0]->Position(), TVector3d(25, 140, 550));
  ExpectNear(F[1]->Position(), TVector3d(475, 140, 550));
}

TEST_F(MetalDrawer, AHandedGapTakesThePlaceOfTheSetups)
{
  const struct {
    std::optional<double> Gap;
    bool Offsets;
    double Bottom;
  } cases[] = {{std::nullopt, false, 100}, {std::nullopt, true, 110}, {3, true, 103}, {3, false, 103}, {-4, true, 96}};
  for (const auto& c : cases) {
    Setup.Box().Offsets = c.Offsets ? &Setup.Box().OffsetsAddOnFacade() : nullptr;
    Setup.Box().OffsetsAddOnFacade().Z5 = 10;
    Box.BottomGap = c.Gap;
    EXPECT_NEAR(Box.GetBoxGab().Min.y, c.Bottom, 1e-9) << c.Gap.value_or(-1) << " " << c.Offsets;
  }
  // A false front keeps the niche's range whatever the gap.
  Params.FacadeType = bsftFalsity;
  EXPECT_NEAR(Box.GetBoxGab().Min.y, 100, 1e-9);
}

TEST_F(MetalDrawer, HeightForTheLayoutWithoutFacade)
{
  struct TCase {
    TBoxSysFacadeType Type;
    bool FrontDSP, BackDSP;
    double Expected;
  };
  Params.BackHeight = 120;
  Params.FalsityHeight = 150;
  const TCase Cases[] = {
      {bsftFacade, false, false, 100}, // the sides are higher than the metal back
      {bsftFacade, false, true, 120},  {bsftFalsity, false, false, 100},
      {bsftFalsity, true, false, 150}, {bsftFalsity, false, true, 120},
  };
  for (const TCase& c : Cases) {
    Params.FacadeType = c.Type;
    Setup.Materials().SysBoxFrontPanelDSP = c.FrontDSP;
    Setup.Materials().SysBoxBackPanelDSP = c.BackDSP;
    EXPECT_EQ(TFurnBoxSys::GetBoxHeight(&Params, &Setup), c.Expected) << c.Type << c.FrontDSP << c.BackDSP;
  }
  Setup.Materials().PanelFront().PogonMat().Width = 110;
  Params.FacadeType = bsftFalsity;
  Setup.Materials().SysBoxFrontPanelDSP = false;
  Setup.Materials().SysBoxBackPanelDSP = false;
  EXPECT_EQ(TFurnBoxSys::GetBoxHeight(&Params, &Setup), 110);
}

TEST_F(MetalDrawer, CancelStopsAtTheStep)
{
  std::vector<double> Seen;
  Box.OnProgress = [&](double Progress, bool& Cancel, const std::string&) {
    Seen.push_back(Progress);
    Cancel = Progress >= 30;
  };
  Box.SetOwner(DS.Model());
  EXPECT_FALSE(Box.Make());
  EXPECT_EQ(Seen, (std::vector<double>{0, 10, 20, 30}));
  // The metal sides come after the 30 % report and were not made.
  EXPECT_EQ(Body("Система Борт левый"), nullptr);
  EXPECT_NE(Box.PanelBottom, nullptr);
}

} // namespace
