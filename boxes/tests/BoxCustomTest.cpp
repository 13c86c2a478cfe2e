/*
 * Drives the shared base class of the box kinds through a stub kind, calling its helpers directly:
 * material lookup, panel and groove creation, error checks, progress, component parts and edge
 * bands. A box reads its setup, parameters and error list through plain pointers, so the tests
 * declare those objects before the box and they outlive it. SetOwner comes before anything that
 * adds objects, because it gives the box the block they go into. Sizes and counts are compared
 * with literal numbers, so changed defaults such as the 16 thick base material show up here.
 */
#include "boxes/BoxCustom.h"
#include "boxes/BoxKinds.h"
#include "boxes/BoxMaterials.h"
#include "boxes/BoxSetupErrors.h"
#include "boxes/BoxesSetupParams.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Trajectory2D.h"
#include "settings/MaterialRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A box kind that builds nothing itself; the test adds objects to its block.
class TTestBox : public TFurnBoxCustom {
public:
  bool Make() override { return true; }
  // BoxGabWithGap hands this back whatever gap is asked for, so a test sets the box height that
  // FindErrors judges by changing the y range here.
  TRange3d BoxGab = TRange3d::Create({0, 0, 0}, {400, 100, 500});

protected:
  TRange3d BoxGabWithGap(const std::optional<double>&) const override { return BoxGab; }
};

class BoxCustomTest : public testing::Test {
protected:
  void SetUp() override { RegisterFurnitureClasses(); }
  // GoogleTest builds a new fixture for each test, so blocks added to this model never reach
  // another test, and the model outlives the boxes declared in a test body.
  TDesigner3D DS;
};

// Puts severity and text into one string, "E " for a hard error and "R " for a remark, so that a
// single vector comparison checks wording, severity and order together.
std::vector<std::string> Texts(const TBoxSetupErrorList& L)
{
  std::vector<std::string> r;
  for (int i = 0; i < L.Count(); ++i)
    r.push_back((L.Items(i).IsHardError ? "E " : "R ") + L.Items(i).Text);
  return r;
}

} // namespace

TEST_F(BoxCustomTest, NicheWithoutSetupUsesBaseMaterial)
{
  TTestBox box;
  box.SetOwner(DS.Model());
  ASSERT_NE(box.Owner(), nullptr);
  EXPECT_NE(dynamic_cast<TFurnBlock*>(box.Owner()), nullptr);
  // Without ParamsBase there is no name to take, so the block's name stays empty.
  EXPECT_EQ(box.Owner()->Name(), "");
  // With no SetupParams, kinds 0 to 6 all fall back to the base material: same name, 16 thick,
  // width 0. The flag asking for the linear thickness makes no difference here.
  for (uint8_t kind = 0; kind <= 6; ++kind) {
    std::string name;
    box.GetMaterialName(kind, name);
    EXPECT_EQ(name, "ДСП");
    EXPECT_EQ(box.GetMaterialThickness(kind, false), 16);
    EXPECT_EQ(box.GetMaterialThickness(kind, true), 16);
    EXPECT_EQ(box.GetMaterialWidth(kind), 0);
  }
}

TEST_F(BoxCustomTest, MaterialsByKindFromSetup)
{
  TBoxesSetupParams setup;
  setup.SetDefaults();
  auto& m = setup.Materials();
  struct TRec {
    TBoxMaterialPanel* Rec;
    uint8_t Kind;
    double Thick, Linear, Width;
  };
  // No value repeats within a column, so a lookup that mixes up two kinds fails. The back panel,
  // for instance, must give 4 as its thickness, 0.5 as its linear thickness and 3 as its width.
  const TRec recs[] = {{&m.PanelSide(), bmkSide, 15, 0.4, 2},
                       {&m.PanelBack(), bmkBack, 4, 0.5, 3},
                       {&m.PanelFront(), bmkFront, 17, 0.6, 4},
                       {&m.PanelBottom(), bmkBottom, 6, 0.7, 5}};
  // Rec points into setup, so these writes change the setup itself although r is const.
  for (const TRec& r : recs) {
    r.Rec->MaterialName = "M" + std::to_string(r.Kind);
    r.Rec->Thickness = r.Thick;
    r.Rec->Width = r.Width;
    r.Rec->PogonMat().Thickness = r.Linear;
  }
  // The facade material is picked from the list by the box's BoxIndex: entry 2 here goes with
  // BoxIndex = 2 below.
  m.PanelsFacade().MatList().Item(2).MaterialName = "Facade2";
  m.PanelsFacade().MatList().Item(2).Thickness = 19;

  TBoxParamsStandart params;
  params.SetDefaults();
  params.Name = "Ящик A";
  params.BoxWidthList().ActiveItem().Material().MaterialName = "Rail";
  params.BoxWidthList().ActiveItem().Material().Thickness = 13;

  TTestBox box;
  box.SetupParams = &setup;
  box.ParamsBase = &params;
  box.BoxIndex = 2;
  for (const TRec& r : recs) {
    std::string name;
    box.GetMaterialName(r.Kind, name);
    EXPECT_EQ(name, "M" + std::to_string(r.Kind));
    EXPECT_EQ(box.GetMaterialThickness(r.Kind, false), r.Thick);
    EXPECT_EQ(box.GetMaterialThickness(r.Kind, true), r.Linear);
    EXPECT_EQ(box.GetMaterialWidth(r.Kind), r.Width);
  }
  std::string name;
  box.GetMaterialName(bmkFacade, name);
  EXPECT_EQ(name, "Facade2");
  EXPECT_EQ(box.GetMaterialThickness(bmkFacade, false), 19);
  EXPECT_EQ(box.GetMaterialThickness(bmkFacade, true), 16); // a facade has no linear material
  box.GetMaterialName(bmkGuideRail, name);
  EXPECT_EQ(name, "Rail");
  EXPECT_EQ(box.GetMaterialThickness(bmkGuideRail, false), 13);
  // A kind that is not known gets the base material's name even when a setup is present.
  box.GetMaterialName(9, name);
  EXPECT_EQ(name, "ДСП");

  box.SetOwner(DS.Model());
  EXPECT_NE(dynamic_cast<TFurnBlock*>(box.Owner()), nullptr);
  EXPECT_EQ(box.Owner()->Name(), "Ящик A");
  // SetOwner reads this flag when it creates the block, so it must be set before the call. The
  // first box already has its block, hence a second box.
  setup.WriteBoxesToDraftBlock = true;
  TTestBox draft;
  draft.SetupParams = &setup;
  draft.SetOwner(DS.Model());
  EXPECT_NE(dynamic_cast<TDraftBlock*>(draft.Owner()), nullptr);
}

TEST_F(BoxCustomTest, PanelsLieAsTheirKindSays)
{
  TTestBox box;
  box.SetOwner(DS.Model());
  struct TCase {
    TFurnPanel* Panel;
    TVector3d Min, Max;
  };
  // The order of the sizes depends on the method: width and height for the upright panel, width
  // and depth for the horizontal one, depth and height for the side. The thickness of 16 ends up
  // along z, y and x in turn.
  const TCase cases[] = {
      {box.CreatePanel(bmkBack, 300, 200), {0, 0, 0}, {300, 200, 16}},
      {box.CreateHorizPanel(bmkBottom, 300, 450), {0, 0, 0}, {300, 16, 450}},
      {box.CreateSidePanel(bmkSide, 450, 200), {0, 0, 0}, {16, 200, 450}},
  };
  for (const TCase& c : cases) {
    c.Panel->Build();
    TVector3d mn, mx;
    // Measuring through the global matrix brings in the turn given to the panel; in its own axes
    // the three could not be told apart by orientation.
    ASSERT_TRUE(c.Panel->CalculateGabarits(mn, mx, c.Panel->GlobalMatrix()));
    EXPECT_TRUE(mn == c.Min && mx == c.Max) << mn.x << " " << mn.y << " " << mn.z << " / " << mx.x << " " << mx.y
                                            << " " << mx.z;
    EXPECT_EQ(c.Panel->Thickness(), 16);
    EXPECT_EQ(c.Panel->TextureOrientation(), ftoHorizontal);
  }
  // The horizontal panel's first edge is its front edge (z = Depth after the turn).
  const T2DLine& e0 = cases[1].Panel->Contour().First()->AsLine();
  EXPECT_EQ(e0.Pos1.y, -450);
  EXPECT_EQ(e0.Pos2.y, -450);

  T2DTrajectoryBody* sides = box.CreateSidesBody(TRange3d::Create({0, 0, 0}, {400, 120, 500}));
  // The sides are one body swept along a path of three elements, with a closed section of four.
  EXPECT_EQ(sides->Trajectory2D().Count(), 3);
  EXPECT_EQ(sides->Contour2D().Count(), 4);
}

TEST_F(BoxCustomTest, GroovesOnEitherFace)
{
  TTestBox box;
  box.SetOwner(DS.Model());
  TFurnPanel* p = box.CreatePanel(bmkSide, 300, 200);
  // A null panel gives a null cut, so callers may pass on a panel that was not made.
  EXPECT_EQ(box.CreateCut(nullptr, 0, 10, 4, 8), nullptr);
  EXPECT_EQ(box.CreateCutRange(nullptr, 0, 10, 4, 8, 5, 50), nullptr);

  TFurnCut* back = box.CreateCut(p, 0, 10, 4, 8);
  TFurnCut* front = box.CreateCutRange(p, 1, 10, 4, 8, 5, 50);
  // Face 0 is the back and 1 the front. Any other number, such as 2, still adds a cut to the
  // panel, but one with an empty section.
  TFurnCut* none = box.CreateCut(p, 2, 10, 4, 8);
  ASSERT_EQ(p->Cuts().Count(), 3);
  const T2DLine& l = back->Trajectory().First()->AsLine();
  // The path runs along the groove's middle: offset 10 plus half the width of 4 gives y = 12.
  // CreateCut spans the panel's full length, 0 to 300, while CreateCutRange keeps to 5 to 50.
  EXPECT_TRUE(l.Pos1.x == 0 && l.Pos2.x == 300 && l.Pos1.y == 12 && l.Pos2.y == 12);
  const T2DLine& r = front->Trajectory().First()->AsLine();
  EXPECT_TRUE(r.Pos1.x == 5 && r.Pos2.x == 50 && r.Pos1.y == 12);
  T2DPoint mn, mx;
  back->Contour().Gabarits(mn, mx);
  EXPECT_TRUE(mn.x == -2 && mx.x == 2 && mn.y == 0 && mx.y == 8);
  front->Contour().Gabarits(mn, mx);
  // On the front face the depth is measured down from the thickness: 16 - 8 = 8, so the section
  // fills 8 to 16 instead of 0 to 8.
  EXPECT_TRUE(mn.y == 8 && mx.y == 16);
  EXPECT_EQ(none->Contour().Count(), 0);
}

TEST_F(BoxCustomTest, ChecksOfPanelsGroovesAndHeight)
{
  TBoxSetupErrorList errors;
  TTestBox box;
  box.SetOwner(DS.Model());
  box.Owner()->SetName("B");
  EXPECT_TRUE(box.FindErrors()); // no list: nothing checked

  box.SetupErrorList = &errors;
  TFurnPanel* flat = box.CreatePanel(bmkSide, 0, 200);
  flat->SetName("P1");
  // Not exactly zero, yet reported as zero thickness: that check has a tolerance, unlike the
  // groove depth check below, where an excess of 0.0000001 is enough.
  flat->SetThickness(0.0005);
  TFurnPanel* p = box.CreatePanel(bmkSide, 300, 200);
  p->SetName("P2");
  box.CreateCut(p, 0, 10, 4, 16)->Name = "exact"; // as deep as the panel: fine
  box.CreateCut(p, 0, 10, 4, 16.0000001)->Name = "deep";
  box.CreateCut(p, 0, 10, 0, 0)->Name = "flat";
  // The extrusion sits one level down, in an assembly, so its errors appear only if the check
  // descends into nested lists.
  auto* asmb = box.CreateAsm(box.Owner(), "A");
  TExtrusionBody* e = box.CreateExtrusion(asmb, "X");
  e->SetName("E");
  e->Contour().AddRectangle(0, 0, 10, 0);
  e->SetThickness(0);
  box.BoxGab = TRange3d::Create({0, 0, 0}, {400, 19.9999999, 500});
  // True does not mean that nothing was found; the findings are in the list.
  EXPECT_TRUE(box.FindErrors());
  EXPECT_EQ(Texts(errors), (std::vector<std::string>{
                               "E Панель \"P1\" имеет нулевую толщину",
                               "E Панель \"P1\" имеет нулевую длину",
                               "E Глубина паза \"deep\" больше, чем толщина панели \"P2\"",
                               "E Паз \"flat\" в панели \"P2\" имеет нулевую глубину",
                               "E Паз \"flat\" в панели \"P2\" имеет нулевую ширину",
                               "E Объект \"E\" имеет нулевую длину",
                               "E Панель \"E\" имеет нулевую высоту",
                               "R Высота короба ящика \"B\" слишком мала",
                           }));

  struct TCase {
    double Height;
    bool Shelf;
    int Remarks;
  };
  // The limit is 20 and has no tolerance: 20 passes, 19.9999999 gives one remark. A shelf is
  // exempt, even at 5 high.
  for (const TCase& c : {TCase{20, false, 0}, TCase{19.9999999, false, 1}, TCase{5, true, 0}}) {
    TBoxSetupErrorList list;
    TBoxParamsBoard shelf;
    TTestBox b;
    b.SetOwner(DS.Model());
    b.SetupErrorList = &list;
    b.ParamsBase = c.Shelf ? &shelf : nullptr;
    b.BoxGab = TRange3d::Create({0, 0, 0}, {400, c.Height, 500});
    b.FindErrors();
    EXPECT_EQ(list.Count(), c.Remarks) << c.Height;
  }
}

TEST_F(BoxCustomTest, ProgressAndFacadeRule)
{
  TTestBox box;
  bool cancel = false;
  box.DoProgress(cancel, "x", 10);
  EXPECT_FALSE(cancel);
  std::vector<std::string> seen;
  // The handler takes its arguments in another order than DoProgress, and c carries its answer
  // back to the caller's cancel: 20 leaves it false, 60 sets it.
  box.OnProgress = [&](double progress, bool& c, const std::string& info) {
    seen.push_back(info + std::to_string(int(progress)));
    c = progress > 50;
  };
  box.DoProgress(cancel, "a", 20);
  EXPECT_FALSE(cancel);
  box.DoProgress(cancel, "b", 60);
  EXPECT_TRUE(cancel);
  EXPECT_EQ(seen, (std::vector<std::string>{"a20", "b60"}));

  TBoxParamsStandart standard;
  TBoxParamsSys sys;
  TBoxParamsBoard shelf;
  EXPECT_TRUE(BoxHasFacade(&standard));
  EXPECT_TRUE(BoxHasFacade(&sys));
  sys.FacadeType = bsftFalsity;
  EXPECT_FALSE(BoxHasFacade(&sys));
  EXPECT_FALSE(BoxHasFacade(&shelf));
}

TEST_F(BoxCustomTest, ComponentPartsOfTheGuideRail)
{
  TBoxParamsStandart params;
  params.SetDefaults();
  params.BoxWidthList().ActiveItem().Parts = {"Rail set 350", "Stopper"};
  TTestBox box;
  box.ParamsBase = &params;
  box.SetOwner(DS.Model());
  box.MakeParts(TRange3d::Create({0, 0, 0}, {400, 100, 500}));
  ASSERT_EQ(box.Owner()->Count(), 2);
  const char* names[] = {"Rail set 350", "Stopper"};
  for (int i = 0; i < 2; ++i) {
    auto* f = dynamic_cast<TFastener*>(box.Owner()->GetObjectByIndex(i));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Name(), names[i]);
    EXPECT_EQ(f->GetMaterialName(), names[i]);
    // Parts have no place of their own and go to the middle of the range: (400 / 2, 100 / 2, 500 /
    // 2).
    EXPECT_TRUE(f->Position() == TVector3d(200, 50, 250));
  }
  params.BoxWidthList().Clear();
  box.MakeParts(TRange3d::Create({0, 0, 0}, {400, 100, 500}));
  // With no rail widths left there are no parts to add, and the two made earlier stay.
  EXPECT_EQ(box.Owner()->Count(), 2);
}

TEST_F(BoxCustomTest, EdgeBandsByTheSetupsRule)
{
  auto band = std::make_shared<TTempButtMaterial>("Кромка 2");
  band->SetThickness(2);
  band->SetWidth(22);
  band->SetSign("K2");
  band->SetOverhung(1.5);
  band->SetAllowance(0.5);
  band->SetClipPanel(bcmClip);
  band->SetIsTape(false);
  struct TCase {
    TBoxPanelButtType Rule;
    TBoxSideSet Asked;
    std::vector<int> Elems;
  };
  // Contour elements count from the bottom edge: 2 is the top, 3 the left. Only bpbtOnlyOpen heeds
  // the sides asked for; bpbtAll bands all four and bpbtNone none.
  const TCase cases[] = {
      {bpbtOnlyOpen, {bsTop, bsLeft}, {2, 3}},
      {bpbtOnlyOpen, {}, {}},
      {bpbtAll, {bsTop}, {0, 1, 2, 3}},
      {bpbtNone, {bsTop, bsBottom}, {}},
  };
  for (const TCase& c : cases) {
    TBoxesSetupParams setup;
    setup.SetDefaults();
    setup.Materials().PanelButtType = c.Rule;
    TTestBox box;
    box.SetupParams = &setup;
    box.SetOwner(DS.Model());
    TFurnPanel* p = box.CreatePanel(bmkSide, 300, 200);
    box.SetPanelButts(p, band.get(), c.Asked, 1);
    std::vector<int> elems;
    for (int i = 0; i < p->Butts().Count(); ++i) {
      const TFurnButt& b = *p->Butts().Butts(i);
      elems.push_back(b.ElemIndex);
      EXPECT_EQ(b.Material, "Кромка 2");
      EXPECT_EQ(b.Thickness, 2);
      EXPECT_EQ(b.Width, 22);
      EXPECT_EQ(b.Sign, "K2");
      EXPECT_EQ(b.Overhung, 1.5);
      EXPECT_EQ(b.Allowance, 0.5);
      EXPECT_TRUE(b.ClipPanel);
      EXPECT_TRUE(b.FrontFace);
      EXPECT_EQ(b.ButtType, fbtSheet);
      EXPECT_EQ(b.Tag, 999999);
    }
    EXPECT_EQ(elems, c.Elems) << int(c.Rule);
  }
  // A nameless material bands nothing.
  TTestBox box;
  box.SetOwner(DS.Model());
  TFurnPanel* p = box.CreatePanel(bmkSide, 300, 200);
  TTempButtMaterial nameless("");
  // The four materials belong to elements 0 to 3 in order. A null one is skipped like a nameless
  // one, which leaves only the third, on element 2.
  box.ApplyButts(p, &nameless, nullptr, band.get(), &nameless, 0);
  ASSERT_EQ(p->Butts().Count(), 1);
  EXPECT_EQ(p->Butts().Butts(0)->ElemIndex, 2);
}
