// The pull-out shelf: one banded shelf panel at the top of its range on two rails.
#include "boxes/BoxKinds.h"
#include "boxes/BoxesSetupParams.h"
#include "boxes/PullOutShelf.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "geometry/ElemList2D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "settings/MaterialRecords.h"
#include "boxes/tests/BoxTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using box_test::Screw;

// Builds a pull-out shelf between two niche panels and checks the shelf, its rails and its
// fittings for several ranges. SetUp fills the parameters and links them to Box by pointer; the
// test then sets the preview flag and the range, which depend on the case, before it calls Make.
// The shelf hangs from the top of the range, and the rail and hole heights follow from its lower
// face.
struct ShelfCase {
  // Decides the thickness the shelf is built with: 16 in the preview, the material's 18 otherwise.
  bool ForPreView;
  double NicheMinY; // the niche range runs from here to 300
  double Thickness;
  // Lower face of the shelf, 300 less its thickness: 300 - 18 = 282, or 300 - 16 = 284 in the
  // preview.
  double ShelfY;
};

class PullOutShelf : public testing::TestWithParam<ShelfCase> {
protected:
  void SetUp() override
  {
    RegisterFurnitureClasses();
    Left = box_test::ModelPanel(DS, 16);
    Right = box_test::ModelPanel(DS, 16);
    Params.SetDefaults();
    Params.Name = "Полка";
    // Taken off at both sides: 500 - 2 * 5 gives the shelf's width of 490, starting at x = 5.
    Params.OffsetSide = 5;
    // Taken off the rail's 500 and not off the niche's 550, which gives a shelf 480 deep.
    Params.BoxDepthMinus = 20;
    Params.OffsetFastSideBottom = 5;
    TBoxGuideRail& Rail = Params.BoxWidthList().ActiveItem();
    Rail.Width = 500;
    Rail.Material().MaterialName = "Направляющие роликовые";
    Rail.HolesNiche().Sizes = {100};
    Rail.HolesBox().Sizes = {100};
    Rail.Parts = {"Комплект направляющих"};
    Params.BoxWidthList().SetActiveIndex(0);
    Params.Fasts().SetGuideRails(Screw());
    Params.Fasts().SetGuideRailsBox(Screw());
    Setup.Materials().SetDefaults();
    Setup.Materials().PanelBottom().Thickness = 18;
    Setup.Materials().PanelBottom().ButtMaterial()->Assign(TTempButtMaterial("Кромка"));
    Setup.NamesStand().SetDefaults();
    // Two names around a slash; the shelf is expected to carry the second one.
    Setup.NamesStand().PanelBottom = "Дно ящика / Выдвижная полка";
    // Sets the front edge back from the range: 550 - 3 = 547, and 547 - 480 puts the shelf's
    // origin at z = 67.
    Setup.Facade().InsBack = 3;
    Box.SetupParams = &Setup;
    Box.ParamsBase = &Params;
    Box.PanelNicheLeft = Left;
    Box.PanelNicheRight = Right;
  }

  TDesigner3D DS{nullptr};
  TFurnPanel* Left = nullptr;
  TFurnPanel* Right = nullptr;
  TBoxParamsBoard Params;
  TBoxesSetupParams Setup;
  // Declared last, so it is destroyed before the Params and Setup it points to.
  TFurnBoxBoard Box;
};

TEST_P(PullOutShelf, ShelfAtTheTopOfItsRangeOnTwoRails)
{
  const ShelfCase& c = GetParam();
  Setup.ForPreView = c.ForPreView;
  Box.SetGabs(TRange3d::Create({0, c.NicheMinY, 0}, {500, 300, 550}));
  Box.SetOwner(DS.Model());
  std::vector<std::string> Steps;
  // Leaves the cancel flag alone, so all four steps are reported and Make returns true.
  Box.OnProgress = [&](double, bool&, const std::string& Info) { Steps.push_back(Info); };
  ASSERT_TRUE(Box.Make());
  EXPECT_EQ(Steps, (std::vector<std::string>{"Создание полки", "Создание направляющих",
                                             "Создание составных частей ящика", "Полка создана"}));
  EXPECT_EQ(TFurnBoxBoard::GetBoxHeight(&Params, &Setup), 18); // the material's, also in the preview

  TFurnPanel* P = Box.PanelBottom;
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->Owner(), Box.Owner());
  EXPECT_EQ(P->Name(), "Выдвижная полка");
  EXPECT_EQ(P->Color(), 33023);
  EXPECT_EQ(P->Thickness(), c.Thickness);
  EXPECT_NEAR((P->Position() - TVector3d(5, c.ShelfY, 67)).Length(), 0, 1e-9);
  T2DPoint mn, mx;
  P->Contour().Gabarits(mn, mx);
  EXPECT_NEAR(mx.x - mn.x, 490, 1e-9);
  EXPECT_NEAR(mx.y - mn.y, 480, 1e-9);
  // One band for each edge of the rectangular contour, in contour order.
  ASSERT_EQ(P->Butts().Count(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(P->Butts().Butts(i)->ElemIndex, i);

  // The rail set with its two rails, named after the rail's material.
  T3DObjectList* Set = nullptr;
  std::vector<TFastener*> F;
  for (int i = 0; i < Box.Owner()->Count(); ++i) {
    if (auto* k = dynamic_cast<TAsmKit*>((*Box.Owner())[i]))
      Set = k;
    if (auto* f = dynamic_cast<TFastener*>((*Box.Owner())[i]))
      F.push_back(f);
  }
  ASSERT_NE(Set, nullptr);
  EXPECT_EQ(Set->Name(), "Направляющие роликовые");
  ASSERT_EQ(Set->Count(), 2);
  // The rails lie OffsetFastSideBottom, 5, above the shelf's lower face: 287 for a shelf at 282.
  EXPECT_EQ(Box.RailsPosY(), c.ShelfY + 5);
  // Niche and shelf holes on both sides, then the rail set's part at the shelf's centre.
  ASSERT_EQ(F.size(), 5u);
  EXPECT_EQ(F.back()->Name(), "Комплект направляющих");
  EXPECT_NEAR((F.back()->Position() - Box.GetBoxGab().Center()).Length(), 0, 1e-9);
  // The hole is measured 100 back from the shelf's front edge, 547 - 100 = 447, and lies at x = 0,
  // the left limit of the range.
  EXPECT_NEAR((F[0]->Position() - TVector3d(0, c.ShelfY + 5, 447)).Length(), 0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, PullOutShelf,
                         testing::Values(ShelfCase{false, 100, 18, 282}, ShelfCase{true, 100, 16, 284},
                                         // a range lower than the shelf: it hangs below
                                         ShelfCase{false, 290, 18, 282}));

} // namespace
