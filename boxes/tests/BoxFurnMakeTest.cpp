// A small box in a niche: its rails with their hole fittings, its facade and the
// cut-out handle in the facade's top edge.
#include "boxes/BoxCustom.h"
#include "boxes/BoxKinds.h"
#include "boxes/BoxesSetupParams.h"
#include "boxes/FrameFacadeParams.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/Profiles.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "geometry/ElemList2D.h"
#include "geometry/Element2D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<TScrewFastener> Screw()
{
  auto s = std::make_unique<TScrewFastener>();
  s->d1 = 4;
  s->d2 = 3;
  s->h = 16;
  return s;
}

class TTestBox : public TFurnBoxCustom {
public:
  bool Make() override { return true; }
};

// A niche opening of 464 between sides of 16 and 18, the box's facade area 40..260 high.
class BoxInNiche : public testing::Test {
protected:
  void SetUp() override
  {
    RegisterFurnitureClasses();
    Left = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
    Left->SetThickness(16);
    Right = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
    Right->SetThickness(18);
    Params.Name = "Ящик";
    Params.OffsetFastSideBottom = 37;
    TBoxGuideRail& Rail = Params.BoxWidthList().ActiveItem();
    Rail.Width = 450;
    Rail.HolesNiche().Sizes = {100, 224};
    Rail.HolesBox().Sizes = {100, 224};
    Setup.Materials().PanelsFacade().MatList().Item(0).Thickness = 19;
    Setup.Materials().PanelsFacade().MatList().Item(0).Plastic().MaterialName = "Пластик";
    Setup.Materials().PanelsFacade().MatList().Item(0).Plastic().Thickness = 0.8;
    Box.SetupParams = &Setup;
    Box.ParamsBase = &Params;
    Box.PanelNicheLeft = Left;
    Box.PanelNicheRight = Right;
    Box.SetGabs(TRange3d::Create({0, 40, 0}, {464, 260, 520}));
    Box.SetOwner(DS.Model());
  }
  // The rail set the kinds create in the box's block.
  T3DObjectList* RailSet() { return Box.CreateAsmKit(Box.Owner(), "Направляющие"); }
  std::vector<TFastener*> Fittings() const
  {
    std::vector<TFastener*> r;
    for (int i = 0; i < Box.Owner()->Count(); ++i)
      if (auto* f = dynamic_cast<TFastener*>((*Box.Owner())[i]))
        r.push_back(f);
    return r;
  }

  TDesigner3D DS;
  TFurnPanel* Left = nullptr;
  TFurnPanel* Right = nullptr;
  TBoxParamsStandart Params;
  TBoxesSetupParams Setup;
  TTestBox Box;
};

// The part of the box on the rails: 436 wide, a gap of 14 on each side.
const TRange3d RailGab = TRange3d::Create({14, 50, 0}, {450, 250, 500});

TEST_F(BoxInNiche, RailsProfileIsThePlainRectangle)
{
  T2DElemList C;
  Box.MakeRailsProfile(T2DRect{0, 5, 14, 37}, C);
  ASSERT_EQ(C.Count(), 4);
  T2DPoint mn, mx;
  C.Gabarits(mn, mx);
  EXPECT_NEAR(mn.x, 0, 1e-9);
  EXPECT_NEAR(mn.y, 0, 1e-9); // grown 10 down, clamped at 0
  EXPECT_NEAR(mx.x, 14, 1e-9);
  EXPECT_NEAR(mx.y, 47, 1e-9);
}

struct RailCase {
  bool BoxHoles;
  double Hole2;
  size_t Fittings;
};

class GuideRails : public BoxInNiche, public testing::WithParamInterface<RailCase> {};

TEST_P(GuideRails, TwoRailBodiesAndTheirHoles)
{
  const RailCase& c = GetParam();
  Params.OffsetFastHole2 = c.Hole2;
  Params.Fasts().SetGuideRails(Screw());
  Params.Fasts().SetGuideRailsBox(Screw());
  T3DObjectList* Set = RailSet();
  Box.MakeGuideRails(RailGab, Set, c.BoxHoles);
  EXPECT_EQ(Box.RailsPosY(), 87);
  ASSERT_EQ(Set->Count(), 2);
  const char* Names[2] = {"Направляющие Направляющая левая", "Направляющие Направляющая правая"};
  const double Xs[2] = {14, 450};
  for (int i = 0; i < 2; ++i) {
    auto* Asm = dynamic_cast<TFurnAsm*>((*Set)[i]);
    ASSERT_NE(Asm, nullptr);
    EXPECT_EQ(Asm->Name(), Names[i]);
    ASSERT_EQ(Asm->Count(), 1);
    auto* Rail = dynamic_cast<TExtrusionBody*>((*Asm)[0]);
    ASSERT_NE(Rail, nullptr);
    EXPECT_EQ(Rail->Name(), Names[i]);
    EXPECT_EQ(Rail->Thickness(), 450);
    EXPECT_EQ(Rail->Color(), RgbColor(128, 128, 128));
    EXPECT_NEAR((Rail->Position() - TVector3d(Xs[i], 50, 50)).Length(), 0, 1e-9);
    // The profile lies in the gap: the left one mirrored to the left of its position.
    T2DPoint mn, mx;
    Rail->Contour().Gabarits(mn, mx);
    EXPECT_NEAR(mn.x, i == 0 ? -14 : 0, 1e-9);
    EXPECT_NEAR(mx.x, i == 0 ? 0 : 14, 1e-9);
    EXPECT_NEAR(mx.y, 47, 1e-9);
  }
  const std::vector<TFastener*> F = Fittings();
  ASSERT_EQ(F.size(), c.Fittings);
  // The first row: the left niche side, 100 and 324 back from the front.
  const size_t Per = c.Hole2 != 0 ? 2 : 1;
  EXPECT_NEAR((F[0]->Position() - TVector3d(0, 87, 400)).Length(), 0, 1e-9);
  EXPECT_NEAR((F[Per]->Position() - TVector3d(0, 87, 176)).Length(), 0, 1e-9);
  if (Per == 2) {
    EXPECT_NEAR((F[1]->Position() - TVector3d(0, 87 - c.Hole2, 400)).Length(), 0, 1e-9);
  }
  // The last row: the right box side (with box holes) or the right niche side.
  const TVector3d Last = c.BoxHoles ? TVector3d(450, 87 - c.Hole2, 276) : TVector3d(464, 87 - c.Hole2, 176);
  EXPECT_NEAR((F.back()->Position() - Last).Length(), 0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, GuideRails,
                         testing::Values(RailCase{false, 0, 4}, RailCase{false, 32, 8}, RailCase{true, 0, 8},
                                         RailCase{true, 32, 16}));

TEST_F(BoxInNiche, NoGapNoRailBodiesButHoles)
{
  Params.Fasts().SetGuideRails(Screw());
  T3DObjectList* Set = RailSet();
  Box.MakeGuideRails(TRange3d::Create({0, 50, 0}, {464, 250, 500}), Set, false);
  ASSERT_EQ(Set->Count(), 2);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(static_cast<T3DObjectList*>((*Set)[i])->Count(), 0);
  EXPECT_EQ(Fittings().size(), 4u);
}

struct FacadeCase {
  TBoxFacadeSetupType Type;
  bool AddPlastic;
  double MinX, MaxX, MinZ, Depth;
  int Facings;
};

class Facade : public BoxInNiche, public testing::WithParamInterface<FacadeCase> {};

TEST_P(Facade, PanelPlacedNamedFacedAndBanded)
{
  const FacadeCase& c = GetParam();
  Setup.Facade().SetupType = c.Type;
  Setup.Facade().AddLeft = 2;
  Setup.Facade().AddRight = 3;
  Setup.Facade().InsSide = 1.5;
  Setup.Facade().InsBack = 2;
  Setup.Materials().FacadeAddPlastic = c.AddPlastic;
  Setup.Materials().TextureHorizOrient = true;
  Setup.NamesStand().PanelFacade = "Фасад";
  Box.MakeFacade(false);
  TFurnPanel* P = Box.FacadePanel();
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->Owner(), Box.Owner());
  EXPECT_EQ(P->Name(), "Фасад");
  EXPECT_EQ(P->Color(), 0x9300);
  EXPECT_EQ(P->Thickness(), 19);
  EXPECT_EQ(P->TextureOrientation(), ftoHorizontal);
  EXPECT_NEAR((P->Position() - TVector3d(c.MinX, 40, c.MinZ)).Length(), 0, 1e-9);
  T2DPoint mn, mx;
  P->Contour().Gabarits(mn, mx);
  EXPECT_NEAR(mx.x - mn.x, c.MaxX - c.MinX, 1e-9);
  EXPECT_NEAR(mx.y - mn.y, 220, 1e-9);
  ASSERT_EQ(P->Plastics().Count(), c.Facings);
  if (c.Facings != 0) {
    EXPECT_EQ(P->Plastics().Plastics(0)->Material, "Пластик");
    EXPECT_EQ(P->Plastics().Plastics(0)->Thickness, 0.8);
    EXPECT_EQ(P->Plastics().Plastics(0)->TextureOrientation, ftoHorizontal);
  }
  ASSERT_EQ(Box.FacadeObjects().Count(), 1);
  EXPECT_EQ(Box.FacadeObjects()[0], P);
  // A rebuild replaces the panel, it does not add a second one.
  Box.MakeFacade(true);
  EXPECT_EQ(Box.FacadeObjects().Count(), 1);
  EXPECT_EQ(Box.FacadeObjects()[0], Box.FacadePanel());
  int Panels = 0;
  for (int i = 0; i < Box.Owner()->Count(); ++i)
    Panels += dynamic_cast<TFurnPanel*>((*Box.Owner())[i]) != nullptr;
  EXPECT_EQ(Panels, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Facade,
    testing::Values(
        // Overlay: over both niche sides less AddLeft and AddRight, in front of the niche.
        FacadeCase{bfstAddOnFacade, false, -14, 479, 520, 19, 0},
        FacadeCase{bfstAddOnFacade, true, -14, 479, 520, 19.8, 1},
        // Inserted: its back face its depth plus InsBack behind the niche's front.
        FacadeCase{bfstInsertFacade, false, 1.5, 462.5, 520 - 19 - 2, 19, 0},
        FacadeCase{bfstInsertFacade, true, 1.5, 462.5, 520 - 19.8 - 2, 19.8, 1}));

TEST_F(BoxInNiche, FacadeWithFrameCollectsTheFrameObjects)
{
  TParamFurnProfileEnd Prof;
  Prof.Y2 = 21;
  Setup.Facade().UseFrameFacade = true;
  Setup.Facade().FrameFacadeParams().SetProfile_Vert(&Prof);
  Box.MakeFacade(false);
  ASSERT_NE(Box.FacadePanel(), nullptr);
  EXPECT_GT(Box.FacadeObjects().Count(), 1);
  EXPECT_EQ(Box.FacadeObjects().Last(), Box.FacadePanel());
  for (int i = 0; i + 1 < Box.FacadeObjects().Count(); ++i)
    EXPECT_NE(dynamic_cast<TFurnPanel*>(Box.FacadeObjects()[i]), Box.FacadePanel());
}

TEST_F(BoxInNiche, CutOutHandleInTheFacadesTopEdge)
{
  Box.MakeFacade(false);
  TFurnPanel* P = Box.FacadePanel();
  ASSERT_NE(P, nullptr);
  TFurnButt* Top = P->Butts().Add();
  Top->ElemIndex = 2;
  Top->Material = "Кромка";
  TBoxesSetupParamsHandles& H = Setup.Handles();
  H.HandleType = bhtNone;
  Box.MakeHandles(nullptr);
  EXPECT_EQ(P->Contour().Count(), 4);
  H.HandleType = bhtCut;
  H.HandleCutType = bhcArc;
  H.SizesCenter = true;
  H.SizeX = 100;
  H.SizeY = 30;
  Box.MakeHandles(nullptr);
  // The top edge gives way to an arc and two lines, each banded like it.
  ASSERT_EQ(P->Contour().Count(), 6);
  EXPECT_FALSE(P->Contour()[3]->IsLine());
  for (int i = 3; i < 6; ++i) {
    ASSERT_NE(P->Butts().FindButt(i), nullptr) << i;
    EXPECT_EQ(P->Butts().FindButt(i)->Material, "Кромка");
  }
}

TEST_F(BoxInNiche, HandlesWithoutFacadeDoNothing)
{
  Setup.Handles().HandleType = bhtCut;
  Box.MakeHandles(nullptr);
  EXPECT_EQ(Box.FacadePanel(), nullptr);
}

} // namespace
