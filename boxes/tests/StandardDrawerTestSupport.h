// A standard drawer in a small niche, shared by the drawer's tests.
#pragma once

#include "boxes/BoxKinds.h"
#include "boxes/BoxSetupErrors.h"
#include "boxes/BoxesSetupParams.h"
#include "boxes/StandardDrawer.h"
#include "boxes/tests/BoxTestSupport.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "geometry/ElemList2D.h"
#include "geometry/Element2D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Trajectory2D.h"
#include "persistence/XBSDoc.h"
#include "settings/MaterialRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace drawer_test {

using box_test::Screw;

// The corners come back in model coordinates, so panels nested in different blocks can be compared
// with one set of expected numbers.
inline TRange3d GlobalRange(TObject3D& Obj)
{
  TVector3d mn, mx;
  Obj.GetGlobalGabarits(mn, mx);
  return TRange3d::Create(mn, mx);
}

// Six separate checks, so a failure names the part, the axis (0 to 2 for X, Y, Z) and the end that
// is off, and the remaining bounds are still compared.
inline void ExpectRange(const TRange3d& Got, const TRange3d& Want, const std::string& What)
{
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(Got.Min[i], Want.Min[i], 1e-6) << What << " min " << i;
    EXPECT_NEAR(Got.Max[i], Want.Max[i], 1e-6) << What << " max " << i;
  }
}

// A niche opening of 500 between sides of 16, the box's facade area 100..300 high and
// 520 deep. The box: 13 in from each side (474 wide), its lower edge 24 above the area
// (Z5), 150 high, on rails of 450 less 10: X 13..487, Y 124..274, Z 80..520. Sides 16,
// bottom 4 thick; the bottom's groove 4 wide, 8 deep, 10 up, with 1 of clearance.
class StandardDrawer : public testing::Test {
protected:
  // Sets up the niche panels and the parameters only; nothing is built until a test calls Build(),
  // so a test can change Params or Setup in between.
  void SetUp() override
  {
    RegisterFurnitureClasses();
    NicheLeft = box_test::ModelPanel(DS, 16);
    NicheRight = box_test::ModelPanel(DS, 16);

    // The same document serves twice: without nodes for Params here, and with the named nodes
    // added below for Setup.
    TXBSDoc Empty;
    Params.LoadFrom(&Empty); // every default
    Params.Name = "Ящик";
    TBoxGuideRail& Rail = Params.BoxWidthList().ActiveItem();
    Rail.Width = 450;
    Rail.Material().MaterialName = "Направляющие 450";
    Rail.Material().PogonMat().MaterialName = "Профиль";
    Params.BoxWidthList().SetActiveIndex(0);
    // Taken off both sides of the 500 opening: 500 - 2 * 13 = 474.
    Params.OffsetSide = 13;
    // Shortens the box against its rail: 450 - 10 = 440, which from the front at Z 520 reaches
    // back to Z 80.
    Params.BoxDepthMinus = 10;
    Params.CutForBottom().SetWidth(4);
    Params.CutForBottom().SetDepth(8);
    Params.CutForBottom().SetOffset(10);
    Params.CutForBottom().SetName("Паз под дно");
    Params.CutForBottom().SetSign("П");
    Params.CutDepthEps = 1;
    // With these four fastener groups off, a test that counts fittings can switch on just the
    // group it is about.
    for (TBoxSetupFastener* L : {&Params.FastSetupBox(), &Params.FastSetupBottom(), &Params.FastSetupFacadeHor(),
                                 &Params.FastSetupFacadeVert()})
      L->SetupFastener = false;

    for (const char* name : {"NamesStand", "NamesSys", "Box", "Facade", "Materials", "Handles", "RailMaterial"})
      Empty.NodeNew(name);
    Setup.LoadFrom(&Empty);
    Setup.Box().SizeTop = false;
    Setup.Box().Height = 150;
    Setup.Box().MiddleFacadeWithBottom = false;
    // Offsets is a pointer to the offsets to use, chosen here. The lower edge becomes 100 + 24 =
    // 124 and, with the height of 150, the upper one 274.
    Setup.Box().Offsets = &Setup.Box().OffsetsAddOnFacade(); // Z5 = 24
    Setup.Materials().PanelBottom().Thickness = 4;
    Setup.Materials().PanelsFacade().MatList().Item(0).Thickness = 18;
    Setup.Materials().PanelSide().ButtMaterial()->Assign(TTempButtMaterial("Кромка"));
    Setup.Materials().PanelBottom().ButtMaterial()->Assign(TTempButtMaterial("Кромка дна"));
    Setup.Handles().HandleType = bhtNone;
  }

  // The box built into its block; false when Make says so.
  bool Build()
  {
    // The box is given the addresses of the fixture's own members, so whatever a test has set in
    // them before this call is what Make() works from.
    Box.SetupParams = &Setup;
    Box.ParamsBase = &Params;
    Box.PanelNicheLeft = NicheLeft;
    Box.PanelNicheRight = NicheRight;
    Box.SetGabs(TRange3d::Create({0, 100, 0}, {500, 300, 520}));
    Box.SetupErrorList = &Errors;
    Box.SetOwner(DS.Model());
    return Box.Make();
  }

  // Without a List the search starts at the box's owner, which Build() sets, so call Build()
  // first. The pointers are borrowed from the model; the caller must not delete them.
  template <class T>
  std::vector<T*> All(T3DObjectList* List = nullptr) const
  {
    std::vector<T*> r;
    Collect(List ? List : Box.Owner(), r);
    return r;
  }
  // Walks depth first and puts a parent before its content. The two casts are independent: an
  // object that is both a T and a list is taken and then searched as well.
  template <class T>
  static void Collect(T3DObjectList* List, std::vector<T*>& Out)
  {
    for (int i = 0; i < List->Count(); ++i) {
      TObject3D* o = List->GetObjectByIndex(i);
      if (auto* t = dynamic_cast<T*>(o))
        Out.push_back(t);
      if (auto* sub = dynamic_cast<T3DObjectList*>(o))
        Collect(sub, Out);
    }
  }
  // The fittings of the box (rail holes included).
  size_t Fittings() const { return All<TFastener>().size(); }
  // Sums the cuts of the panels at every depth below the box's owner, so one groove made in three
  // panels counts as 3.
  int Cuts() const
  {
    int n = 0;
    for (TFurnPanel* p : All<TFurnPanel>())
      n += p->Cuts().Count();
    return n;
  }
  // Counts just the entries flagged as hard; Errors.Count() also includes the others.
  int HardErrors() const
  {
    int n = 0;
    for (int i = 0; i < Errors.Count(); ++i)
      n += Errors.Items(i).IsHardError;
    return n;
  }

  // Members are destroyed in reverse order: Box goes first, while the Params, Setup and Errors it
  // points to still exist, and the designer with its model goes last.
  TDesigner3D DS;
  TFurnPanel* NicheLeft = nullptr;
  TFurnPanel* NicheRight = nullptr;
  TBoxParamsStandart Params;
  TBoxesSetupParams Setup;
  TBoxSetupErrorList Errors;
  TFurnBoxStandart Box;
};

} // namespace drawer_test
