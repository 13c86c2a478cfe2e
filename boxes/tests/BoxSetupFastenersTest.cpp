#include "boxes/BoxCustom.h"
#include "boxes/BoxSetupFastener.h"
#include "boxes/BoxSetupFasteners.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TTestBox : public TFurnBoxCustom {
public:
  bool Make() override { return true; }
};

// A side standing on a bottom: side X 0..16, Y 0..200, Z 0..450; bottom X 16..384,
// Y 0..16, Z 0..500. The box range runs 500 deep, longer than the side.
class BoxSetupFastenersTest : public testing::Test {
protected:
  void SetUp() override
  {
    RegisterFurnitureClasses();
    Box.SetOwner(DS.Model());
    Side = Box.CreateSidePanel(bmkSide, 450, 200);
    Bottom = Box.CreateHorizPanel(bmkBottom, 368, 500);
    Bottom->SetPositionX(16);
    Side->Build();
    Bottom->Build();
    Layout.SetDefaults();
    Layout.OffsetSide = 0;
    Layout.Step = 32;
    Layout.SizeInter = 1e9;
    Layout.FastMainCountBefore = 2;
    Screw.d1 = 5;
    Screw.d2 = 3;
    Screw.h = 40;
  }

  std::vector<TFastener*> Fittings() const
  {
    std::vector<TFastener*> r;
    for (int i = 0; i < Box.Owner()->Count(); ++i)
      if (auto* f = dynamic_cast<TFastener*>(Box.Owner()->GetObjectByIndex(i)))
        r.push_back(f);
    return r;
  }

  // Places Fast on the joint of two sides; the panels come from this fixture.
  void Place(TBoxSetupFasteners& P, TBoxSide Base, TBoxSide Add, TParamFastener& Fast)
  {
    P.OnGetPanel = [this](TBoxSide S) -> TFurnPanel* {
      return S == bsLeft ? Side : (S == bsBottom ? Bottom : nullptr);
    };
    P.FastParams = &Fast;
    P.BoxGab = TRange3d::Create({0, 0, 0}, {400, 200, 500});
    P.SetSides(Base, Add);
    P.SetupFast();
  }

  TDesigner3D DS;
  TTestBox Box;
  TFurnPanel* Side = nullptr;
  TFurnPanel* Bottom = nullptr;
  TBoxSetupFastener Layout;
  TScrewFastener Screw;
};

TVector3d GlobalDir(TFastener& F, const TVector3d& Local)
{
  return TransformDirection(Local, F.GlobalMatrix());
}

} // namespace

TEST_F(BoxSetupFastenersTest, ScrewsPlacedOrientedAndClipped)
{
  TBoxSetupFasteners p(&Layout, Box.Owner());
  Place(p, bsLeft, bsBottom, Screw);
  EXPECT_EQ(p.PanelBase(), Side);
  EXPECT_EQ(p.PanelAdd(), Bottom);
  // The joint runs along the lower left edge, 500 long, shortened to the side's 450;
  // it lies on the side's outer face at the bottom's middle height.
  EXPECT_TRUE(p.SetupVector().Min == TVector3d(0, 0, 0) && p.SetupVector().Max == TVector3d(0, 0, 500));
  ASSERT_EQ(p.Positions().Count(), 2);
  EXPECT_TRUE(p.Positions()[0] == TVector3d(0, 8, 1));   // span 448 of 14 steps in 450
  EXPECT_TRUE(p.Positions()[1] == TVector3d(0, 8, 449));
  const std::vector<TFastener*> fits = Fittings();
  ASSERT_EQ(fits.size(), 2u); // the template is gone
  for (size_t i = 0; i < fits.size(); ++i) {
    EXPECT_TRUE(fits[i]->Position() == p.Positions()[int(i)])
        << fits[i]->Position().x << " " << fits[i]->Position().y << " " << fits[i]->Position().z;
    // Drilled from the side's outer face into the bottom.
    EXPECT_TRUE(GlobalDir(*fits[i], {1, 0, 0}) == TVector3d(1, 0, 0));
    ASSERT_EQ(fits[i]->Holes().Count(), 2);
    EXPECT_NEAR(fits[i]->Holes()[0]->Depth(), 16, 1e-9); // through the side
  }
}

TEST_F(BoxSetupFastenersTest, PanelsGivenTheOtherWayAreExchanged)
{
  Side->SetThickness(18);
  Side->Build();
  TBoxSetupFasteners p(&Layout, Box.Owner());
  Place(p, bsBottom, bsLeft, Screw);
  // The side's centre lies outside the bottom's contour: the side becomes the base.
  EXPECT_EQ(p.PanelBase(), Side);
  EXPECT_EQ(p.PanelAdd(), Bottom);
  EXPECT_EQ(Screw.Thickness1(), 18);
  EXPECT_EQ(Screw.Thickness2(), 16);
  ASSERT_EQ(Fittings().size(), 2u);
  EXPECT_NEAR(Fittings()[0]->Holes()[0]->Depth(), 18, 1e-9);
}

TEST_F(BoxSetupFastenersTest, PinDatumModeAndMissingPanels)
{
  TPinFastener pin;
  pin.d = 8;
  pin.h = 30;
  pin.h1 = 12;
  pin.h2 = 18;
  {
    TBoxSetupFasteners p(&Layout, Box.Owner());
    Place(p, bsLeft, bsBottom, pin);
    EXPECT_EQ(pin.DatumMode(), fdmFaceButt);
  }
  TFurnPanel* other = Box.CreateSidePanel(bmkSide, 450, 200);
  other->SetPositionX(300);
  other->Build();
  {
    TBoxSetupFasteners p(&Layout, Box.Owner());
    p.OnGetPanel = [&](TBoxSide S) { return S == bsLeft ? Side : other; };
    p.FastParams = &pin;
    p.SetSides(bsLeft, bsRight);
    p.SetupFast();
    EXPECT_TRUE(p.PanelsParallel());
    EXPECT_EQ(pin.DatumMode(), fdmFace);
  }
  const size_t before = Fittings().size();
  TBoxSetupFasteners p(&Layout, Box.Owner());
  p.OnGetPanel = [&](TBoxSide S) { return S == bsLeft ? Side : nullptr; };
  p.FastParams = &Screw;
  p.SetSides(bsLeft, bsBack);
  p.SetupFast();
  EXPECT_EQ(Fittings().size(), before); // no back panel: the joint is skipped
  EXPECT_EQ(TBoxSetupFasteners::GetFast(nullptr, 16, 16, Box.Owner()), nullptr);
}

TEST_F(BoxSetupFastenersTest, FixedAxesTurnTheFitting)
{
  struct TCase {
    TBoxAxis Axis;
    TVector3d Z;
  };
  const TCase cases[] = {{bAxisX, {-1, 0, 0}}, {bAxisY, {0, -1, 0}}, {bAxisZ, {0, 0, -1}},
                         {bAxis_X, {1, 0, 0}}, {bAxis_Y, {0, 1, 0}}, {bAxis_Z, {0, 0, 1}}};
  TBoxSetupFasteners p(&Layout, Box.Owner());
  for (const TCase& c : cases) {
    std::unique_ptr<TFastener> f = Box.CreateFastener(&Screw, 16, 16);
    ASSERT_NE(f, nullptr);
    f->SetPosition({5, 6, 7});
    EXPECT_FALSE(p.TransformFast(*f, c.Axis).has_value());
    EXPECT_TRUE(GlobalDir(*f, {0, 0, 1}) == c.Z) << int(c.Axis);
    EXPECT_TRUE(f->Position() == TVector3d(5, 6, 7));
  }
}

// Minifix and L-corner sit in the inner corner: on the line where the base panel's face
// towards the added panel meets the added panel's face towards the base panel, their Z
// along that line and their Y from the added face's outward normal.
TEST_F(BoxSetupFastenersTest, CornerFittingsLieOnTheMeetingFaces)
{
  TMiniFixFastener minifix;
  minifix.D = 15;
  minifix.H = 12;
  TLCornerFastener corner;
  static_cast<THoleFastener*>(corner.Plane1Holes()->AddNew())->d = 4;
  struct TCase {
    const char* Name;
    TParamFastener* Fast;
    TBoxSide Base, Add;
    bool BaseIsSide; // after a possible exchange
    TVector3d Y;     // the added face's outward normal
  };
  // The side's inner face is x = 16 (normal +X), the bottom's upper face y = 16 (normal +Y).
  // A minifix given the bottom as base is exchanged (the side's centre lies outside the
  // bottom); an L-corner is never exchanged, so its Y follows the side's face.
  const TCase cases[] = {
      {"minifix side-bottom", &minifix, bsLeft, bsBottom, true, {0, 1, 0}},
      {"minifix bottom-side", &minifix, bsBottom, bsLeft, true, {0, 1, 0}},
      {"corner side-bottom", &corner, bsLeft, bsBottom, true, {0, 1, 0}},
      {"corner bottom-side", &corner, bsBottom, bsLeft, false, {1, 0, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const size_t before = Fittings().size();
    TBoxSetupFasteners p(&Layout, Box.Owner());
    Place(p, c.Base, c.Add, *c.Fast);
    EXPECT_EQ(p.PanelBase(), c.BaseIsSide ? Side : Bottom);
    EXPECT_EQ(p.PanelAdd(), c.BaseIsSide ? Bottom : Side);
    // The joint line, shortened to the side's 450, moved onto the corner line x = 16, y = 16.
    // Same layout as the screws: span 448 of 14 steps in 450.
    ASSERT_EQ(p.Positions().Count(), 2);
    EXPECT_TRUE(p.Positions()[0] == TVector3d(16, 16, 1));
    EXPECT_TRUE(p.Positions()[1] == TVector3d(16, 16, 449));
    const std::vector<TFastener*> all = Fittings();
    ASSERT_EQ(all.size(), before + 2);
    for (size_t i = before; i < all.size(); ++i) {
      TFastener& f = *all[i];
      EXPECT_TRUE(f.Position() == p.Positions()[int(i - before)]);
      EXPECT_TRUE(GlobalDir(f, {0, 0, 1}) == TVector3d(0, 0, 1)); // from Min to Max of the line
      EXPECT_TRUE(GlobalDir(f, {0, 1, 0}) == c.Y);
      EXPECT_TRUE(GlobalDir(f, {1, 0, 0}) == CrossProduct(c.Y, TVector3d(0, 0, 1)));
    }
  }
}

TEST_F(BoxSetupFastenersTest, CornerFittingsNeedFacesThatMeet)
{
  TMiniFixFastener minifix;
  minifix.D = 15;
  minifix.H = 12;
  TFurnPanel* other = Box.CreateSidePanel(bmkSide, 450, 200);
  other->SetPositionX(300);
  other->Build();
  const size_t before = Fittings().size();
  TBoxSetupFasteners p(&Layout, Box.Owner());
  p.OnGetPanel = [&](TBoxSide S) { return S == bsLeft ? Side : other; };
  p.FastParams = &minifix;
  p.BoxGab = TRange3d::Create({0, 0, 0}, {400, 200, 500});
  p.SetSides(bsLeft, bsRight);
  p.SetupFast();
  EXPECT_TRUE(p.PanelsParallel());
  EXPECT_EQ(p.Positions().Count(), 0);
  EXPECT_EQ(Fittings().size(), before); // parallel faces: no corner line, no fitting
}
