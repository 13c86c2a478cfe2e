/*
 * Checks how TLDWImporter turns 2D sheet documents, built in memory, into 3D models. A test fills
 * layers of the fixture's Doc, converts it, then reads the objects from the model by index or
 * through All(). Doc, DS and Importer live for a whole test, so tests that compare several models
 * clear the layer or take a new designer. The estimate tests read XML text from the importer. The
 * last test uses no sheet: it builds blocks directly and checks their default animations.
 */
#include "draft2d/elements/DerivedShapes.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/furniture2d/Assemblies.h"
#include "draft2d/model/Estimate.h"
#include "draft2d/model/EstimateRecords.h"
#include "fastenerlib/tests/SheetTestSupport.h"
#include "furniture/FurnPanel.h"
#include "furniture/ObsoleteBentPanel.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Kernel3DError.h"
#include "kernel3d/Layer3D.h"
#include "kernel3d/LightSource.h"
#include "kernel3d/Trajectory2D.h"
#include "persistence/Stream.h"
#include "settings/MaterialName.h"

#include <pugixml.hpp>

#include <cmath>

namespace {

void ExpectNear(const TVector3d& A, const TVector3d& B, const std::string& What)
{
  EXPECT_NEAR(A.x, B.x, 1e-6) << What;
  EXPECT_NEAR(A.y, B.y, 1e-6) << What;
  EXPECT_NEAR(A.z, B.z, 1e-6) << What;
}

std::unique_ptr<LegacyPrice::TMaterial> Mat(const std::string& Name, const std::string& Code, double T, double W,
                                             int Tip)
{
  return std::make_unique<LegacyPrice::TMaterial>(Name, Code, T, W, Tip);
}

} // namespace

// A single layer leaves its panel directly in the model. The second half converts the same Doc
// again, so the first panel is still there and must turn up alone in l1.
TEST_F(SheetTest, OneLayerGoesStraightIntoTheTargetTwoLayersBecomeLayerObjects)
{
  AddPanel(Panel(3, 100, 50, 16));
  ASSERT_TRUE(Convert());
  EXPECT_TRUE(All<TLayer3D>().empty());
  ASSERT_EQ(1, DS.Model()->Count());
  EXPECT_TRUE((*DS.Model())[0]->Is<TFurnPanel>());

  // A second layer in the model view: each becomes a layer object named "view layer".
  TDesigner3D ds2{nullptr};
  Doc.Items(1)->ImjW = "Вид";
  Layer().ImjS = "Корпус";
  TOblBufer* second = Doc.Items(1)->AddNS(2, "Двери");
  second->Color = RgbColor(10, 20, 30);
  // A layer in the designer's own line colour counts as uncoloured, hence ColorNotSet for l1. The
  // colour must come from ds2, the designer that receives this conversion.
  Layer().Color = ds2.LinesColor();
  AddPanel(Panel(4, 40, 60, 18), second);
  TLDWImporter importer;
  ASSERT_TRUE(importer.Convert(Doc, *ds2.Model()));
  ASSERT_EQ(2, ds2.Model()->Count());
  auto* l1 = dynamic_cast<TLayer3D*>((*ds2.Model())[0]);
  auto* l2 = dynamic_cast<TLayer3D*>((*ds2.Model())[1]);
  ASSERT_TRUE(l1 && l2);
  EXPECT_EQ("Вид Корпус", l1->Name());
  EXPECT_EQ("Вид Двери", l2->Name());
  EXPECT_EQ(ColorNotSet, l1->Color());
  EXPECT_EQ(RgbColor(10, 20, 30), l2->Color());
  EXPECT_EQ(1, l1->Count());
  ASSERT_EQ(1, l2->Count());
  EXPECT_EQ(fpkDoor, static_cast<TFurnPanel*>((*l2)[0])->Kind());
}

TEST_F(SheetTest, PanelClassesMoveTheirContoursAndTurnAfterTheAngles)
{
  // A contour point (u, v) of the panel lands where the class's table puts it.
  struct TCase {
    int Tip;
    TVector3d Want; // the global place of the contour point (10, 5) on the back face
  };
  const Pnt3 p{200, 300, 400};
  const double t = 16;
  // With p = (200, 300, 400), types 2 and 5 run u along X and v down Z: z = 400 - 5 = 395. Types 1
  // and 6 run u along Z and v along Y, less the thickness: z = 400 + 10 - 16 = 394. Types 3 and 4
  // run u along X and v along Y, leaving z at 400.
  for (const TCase& c : {TCase{2, {210, 300, 395}}, TCase{1, {200, 305, 410 - t}}, TCase{3, {210, 305, 400}},
                         TCase{5, {210, 300, 395}}, TCase{6, {200, 305, 410 - t}}, TCase{4, {210, 305, 400}}}) {
    // A new designer keeps this case's panel at index 0; without AllClear the panels of earlier
    // cases would be converted again.
    TDesigner3D ds{nullptr};
    Layer().AllClear();
    TBlockM& b = AddPanel(Panel(c.Tip, 100, 50, t, p));
    b.imjpaneli = "Стенка";
    TLDWImporter importer;
    ASSERT_TRUE(importer.Convert(Doc, *ds.Model()));
    auto* panel = dynamic_cast<TFurnPanel*>((*ds.Model())[0]);
    ASSERT_NE(nullptr, panel) << c.Tip;
    EXPECT_EQ("Стенка", panel->Name());
    // The contour begins at the panel's origin: the class offset took the sheet place off.
    T2DPoint lo, hi;
    panel->Contour().Gabarits(lo, hi);
    EXPECT_NEAR(0, lo.x, 1e-9) << c.Tip;
    EXPECT_NEAR(0, lo.y, 1e-9) << c.Tip;
    EXPECT_NEAR(100, hi.x, 1e-9) << c.Tip;
    EXPECT_NEAR(50, hi.y, 1e-9) << c.Tip;
    ExpectNear(panel->ObjectToGlobal({10, 5, 0}), c.Want, "type " + std::to_string(c.Tip));
    // Types 4, 5 and 6 are placed like 3, 2 and 1 but are doors.
    EXPECT_EQ(c.Tip >= 4 ? fpkDoor : fpkNone, panel->Kind()) << c.Tip;
  }
}

TEST_F(SheetTest, PanelAnglesTurnAboutTheGlobalXThenTheLocalAxes)
{
  // Type 3 has its contour axes along global X and Y, so only the angle shows. A quarter turn by
  // -fiz sends (0, 1, 0) to (0, 0, -1); the opposite sign would give +Z.
  TBlockM& b = AddPanel(Panel(3, 100, 50, 16, {0, 0, 0}));
  b.fiz = std::numbers::pi / 2;
  ASSERT_TRUE(Convert());
  auto* panel = All<TFurnPanel>().at(0);
  // -fiz about X carries the contour's y axis onto -Z.
  ExpectNear(panel->NObjectToGlobal(YAxis), {0, 0, -1}, "y axis");
}

TEST_F(SheetTest, BentTypesBecomeObsoleteBentPanelsWithTheirMaterials)
{
  for (int tip : {7, 8, 9}) {
    TDesigner3D ds{nullptr};
    Layer().AllClear();
    TBlockM& b = AddPanel(Panel(tip, 100, 50, 3));
    b.ParamM.AddM(Mat("Фанера", "F1", 3, 1220, 2));
    b.ParamM.AddM(Mat("Шпон", "S1", 0.6, 2, 2));
    TLDWImporter importer;
    ASSERT_TRUE(importer.Convert(Doc, *ds.Model()));
    auto* bent = dynamic_cast<TObsoleteBentPanel*>((*ds.Model())[0]);
    ASSERT_NE(nullptr, bent) << tip;
    EXPECT_EQ(3, bent->Thickness());
    EXPECT_EQ(3, bent->MaterialThickness());
    EXPECT_EQ(1220, bent->MaterialWidth());
    ASSERT_EQ(1, bent->BentMaterials().Count());
    EXPECT_DOUBLE_EQ(0.6, bent->BentMaterials().Plastics(0)->Thickness);
    // A width below the thickness takes the thickness.
    EXPECT_EQ(3, bent->BentMaterials().Plastics(0)->MaterialWidth);
  }
}

// The types 0 and 10 lie just outside the range 1 to 9 used by the tests above. NotDraw has to be
// reset even when an exception leaves Convert, or drawing would stay off.
TEST_F(SheetTest, AnUnknownPanelTypeRaisesAndRestoresTheDrawingSwitch)
{
  for (int tip : {0, 10}) {
    Layer().AllClear();
    // Built as type 3, the panel has that type's outline; the number assigned afterwards is all
    // that is wrong with it.
    AddPanel(Panel(3, 100, 50, 16)).Tip = tip;
    ASSERT_FALSE(Context.NotDraw);
    try {
      Convert();
      ADD_FAILURE() << tip;
    } catch (const E3DError& e) {
      EXPECT_STREQ("Invalid panel type", e.what());
    }
    EXPECT_FALSE(Context.NotDraw) << tip;
  }
}

namespace {

// A block that notes the drawing switch when the conversion reads its caption.
class TProbeBlock : public TBlock {
public:
  // The caller owns the flag behind Seen, which is written on each Caption call, so it must
  // outlive the last of them.
  explicit TProbeBlock(bool* ASeen) : TBlock(TPColor{}, "Проба", false), Seen(ASeen) {}
  std::string Caption() const override
  {
    *Seen = Editor().NotDraw;
    return zagolowok;
  }
  bool* Seen;
};

} // namespace

// The flag starts as false, so a true result proves both that the conversion asked for the caption
// and that NotDraw was on then.
TEST_F(SheetTest, DrawingIsOffDuringTheConversion)
{
  bool seen = false;
  Layer().Add(std::make_unique<TProbeBlock>(&seen));
  ASSERT_TRUE(Convert());
  EXPECT_TRUE(seen);
  EXPECT_FALSE(Context.NotDraw);
}

TEST_F(SheetTest, MaterialsFacingsAndOrientation)
{
  TBlockM& plain = AddPanel(Panel(3, 100, 50, 16));
  plain.SetOrient("W");
  TBlockM& faced = AddPanel(Panel(3, 100, 50, 16));
  // The second material, whose last argument is 2, names the panel and gives its width of 2070;
  // the first does neither.
  faced.ParamM.AddM(Mat("ДСП", "D1", 16, 0, 1));
  faced.ParamM.AddM(Mat("МДФ", "M1", 16, 2070, 2));
  faced.SetOrient("H");
  // The front facings add 0.8 + 0.4 = 1.2 and the back one 1.0, so the faces of the 16 thick panel
  // move to 17.2 and -1.
  for (auto [front, t] : {std::pair{true, 0.8}, std::pair{true, 0.4}, std::pair{false, 1.0}}) {
    auto pl = std::make_unique<TPlastik>(front);
    pl->Mpl = Mat("Пластик", "P", t, 0, 1);
    faced.OblPlastik.Add(std::move(pl));
  }
  // Grooves on both faces show where the stacked facings put the faces.
  for (bool front : {true, false}) {
    auto g = std::make_unique<TPazPanel>();
    g->Filenka = 0;
    g->Param.Width = 4;
    g->Param.Glubina = 8;
    g->Param.Speredi = front;
    g->OBSL = std::make_unique<TOblBufer>(0);
    AddLin(*g->OBSL, TLinSpec{TPColor{}, 1, LIN{Pnt{0, 10}, Pnt{100, 10}}});
    faced.OblPaz.Add(std::move(g));
  }
  ASSERT_TRUE(Convert());
  const auto panels = All<TFurnPanel>();
  ASSERT_EQ(2, panels.size());
  EXPECT_EQ("Unknown", panels[0]->GetMaterialName());
  EXPECT_EQ(ftoHorizontal, panels[0]->TextureOrientation());
  TFurnPanel& p = *panels[1];
  EXPECT_EQ(MakeMaterialName("МДФ", "M1"), p.GetMaterialName());
  EXPECT_EQ(2070, p.MaterialWidth());
  EXPECT_EQ(ftoVertical, p.TextureOrientation());
  ASSERT_EQ(3, p.Plastics().Count());
  EXPECT_EQ(fpfFront, p.Plastics().Plastics(0)->Side);
  EXPECT_EQ(fpfBack, p.Plastics().Plastics(2)->Side);
  ASSERT_EQ(2, p.Cuts().Count());
  T2DPoint lo, hi;
  p.Cuts().Cuts(0)->Contour().Gabarits(lo, hi);
  // Width 4 is centred on the path: -2 to 2. The front groove cuts 8 down from 17.2, to 9.2; the
  // back one cuts 8 up from -1, to 7.
  EXPECT_NEAR(-2, lo.x, 1e-9);
  EXPECT_NEAR(2, hi.x, 1e-9);
  EXPECT_NEAR(16 + 1.2 - 8, lo.y, 1e-9);
  EXPECT_NEAR(16 + 1.2, hi.y, 1e-9);
  p.Cuts().Cuts(1)->Contour().Gabarits(lo, hi);
  EXPECT_NEAR(-1, lo.y, 1e-9);
  EXPECT_NEAR(-1 + 8, hi.y, 1e-9);
  EXPECT_EQ(p.GetMaterialName(), p.Cuts().Cuts(0)->Material);
}

// A band with an empty text, or with a zero byte inside its text, is dropped, so two of the four
// remain.
TEST_F(SheetTest, EdgeBandsWithoutMaterialAreNotConverted)
{
  TBlockM& b = AddPanel(Panel(3, 100, 50, 16));
  TOblBufer& outline = *PanelOutline(b);
  ASSERT_EQ(4, outline.Count());
  const auto band = [](const std::string& Txt, int TipIz, int Tipkr, double Param2) {
    auto k = std::make_unique<TKrepeg>(0, TipIz);
    k->txt = Txt;
    k->Tipkr = Tipkr;
    k->Dlina = 2;
    k->Diam = 0.5;
    k->Param1 = 1;
    k->Param2 = Param2;
    k->Uslimj = "A";
    return k;
  };
  outline.Items(1)->MasKromka.push_back(band("Кромка ПВХ", 1, 1, -3.4));
  outline.Items(2)->MasKromka.push_back(band("", 0, 0, 0));
  // The explicit length 3 keeps the zero byte and the B; from the literal alone the string would
  // be "A".
  outline.Items(2)->MasKromka.push_back(band(std::string("A\0B", 3), 0, 0, 0));
  outline.Items(3)->MasKromka.push_back(band("Лента", 0, 0, 0));
  ASSERT_TRUE(Convert());
  TFurnPanel& p = *All<TFurnPanel>().at(0);
  ASSERT_EQ(2, p.Butts().Count());
  const TFurnButt& a = *p.Butts().Butts(0);
  EXPECT_EQ("Кромка ПВХ", a.Material);
  EXPECT_EQ(1, a.ElemIndex);
  EXPECT_TRUE(a.ClipPanel);
  EXPECT_EQ(2, a.Thickness);
  EXPECT_EQ(0.5, a.Overhung);
  EXPECT_EQ(1, a.Allowance);
  // Param2 loses its sign and fraction on the way to the cut index: -3.4 gives 3. Zero becomes -1,
  // as the last band shows.
  EXPECT_EQ(3, a.CutIndex);
  EXPECT_EQ("A", a.Sign);
  EXPECT_EQ(fbtSheet, a.ButtType);
  const TFurnButt& c = *p.Butts().Butts(1);
  // ElemIndex is the place in the outline, not among the converted bands: element 2 lost both of
  // its bands, so 3 follows 1.
  EXPECT_EQ(3, c.ElemIndex);
  EXPECT_EQ(-1, c.CutIndex);
  EXPECT_FALSE(c.ClipPanel);
  EXPECT_EQ(fbtTape, c.ButtType);
}

TEST_F(SheetTest, GroovesBeyondTheLimitKeepTheirPathWithoutSection)
{
  TBlockM& b = AddPanel(Panel(3, 100, 50, 16));
  for (int i = 0; i < 3; ++i) {
    auto g = std::make_unique<TPazPanel>();
    g->Param.ImjP = "Паз " + std::to_string(i);
    g->Param.Obozn = "П";
    g->Param.tipPz = i == 1 ? 3 : 0;
    g->Param.Width = 4;
    g->Param.Glubina = 8;
    g->Param.Otstup = 2;
    g->OBSL = std::make_unique<TOblBufer>(0);
    AddLin(*g->OBSL, TLinSpec{TPColor{}, 1, LIN{Pnt{0, 10.0 + i}, Pnt{100, 10.0 + i}}});
    b.OblPaz.Add(std::move(g));
  }
  // The limit must be set before Convert. It bounds the sections, not the list: the third cut is
  // still there, with a trajectory but an empty contour.
  Importer.SetMaxCuts(2);
  ASSERT_TRUE(Convert());
  TFurnPanel& p = *All<TFurnPanel>().at(0);
  ASSERT_EQ(3, p.Cuts().Count());
  EXPECT_EQ("Паз 0", p.Cuts().Cuts(0)->Name);
  EXPECT_EQ("П", p.Cuts().Cuts(0)->Sign);
  EXPECT_EQ(4, p.Cuts().Cuts(0)->Contour().Count());
  // The edge groove (kind 3): depth across, width down from the face less the indent.
  T2DPoint lo, hi;
  p.Cuts().Cuts(1)->Contour().Gabarits(lo, hi);
  // Depth 8 lies half to each side of the path, hence -4. The width of 4 runs down from 16 - 2 =
  // 14 to 10.
  EXPECT_NEAR(-4, lo.x, 1e-9);
  EXPECT_NEAR(16 - 2 - 4, lo.y, 1e-9);
  EXPECT_NEAR(16 - 2, hi.y, 1e-9);
  EXPECT_EQ(0, p.Cuts().Cuts(2)->Contour().Count());
  ASSERT_EQ(1, p.Cuts().Cuts(2)->Trajectory().Count());
  EXPECT_EQ(1, p.Cuts().Cuts(0)->Trajectory().Count());
}

TEST_F(SheetTest, AGrooveOfKindOneIsASweepBesideThePanel)
{
  auto a = std::make_unique<TSborkaM>(TPColor{});
  TSborkaM& s = static_cast<TSborkaM&>(*Layer().Add(std::move(a)));
  TBlockM& b = AddPanel(Panel(3, 100, 50, 16, {0, 20, 30}), s.Structur.get());
  auto g = std::make_unique<TPazPanel>();
  // With Filenka at 1 the groove yields a body of its own: OBSL is the path of the sweep, OBLFR
  // its section.
  g->Filenka = 1;
  g->Param.ImjP = "Профиль";
  g->Param.Speredi = true;
  g->OBSL = std::make_unique<TOblBufer>(0);
  // A type 3 panel at {0, 20, 30} has its contour origin at sheet point (30, 20). Taken off the
  // path's start (30, 30), that leaves (0, 10).
  AddLin(*g->OBSL, TLinSpec{TPColor{}, 1, LIN{Pnt{30, 30}, Pnt{130, 30}}});
  g->OBLFR = std::make_unique<TOblBufer>(0);
  AddRectangle(*g->OBLFR, TPColor{}, 1, Pnt{0, 0}, Pnt{2, 3});
  b.OblPaz.Add(std::move(g));
  ASSERT_TRUE(Convert());
  auto* panel = All<TFurnPanel>().at(0);
  const auto sweeps = All<T2DTrajectoryBody>();
  ASSERT_EQ(1, sweeps.size());
  EXPECT_EQ(panel->Owner(), sweeps[0]->Owner());
  EXPECT_EQ("Профиль", sweeps[0]->Name());
  EXPECT_EQ("Профиль", sweeps[0]->GetMaterialName());
  EXPECT_EQ(panel->Position(), sweeps[0]->Position());
  T2DPoint lo, hi;
  sweeps[0]->Trajectory2D().Gabarits(lo, hi);
  EXPECT_NEAR(0, lo.x, 1e-9);
  EXPECT_NEAR(10, lo.y, 1e-9);
  sweeps[0]->Contour2D().Gabarits(lo, hi);
  // The section, drawn from 0 to 3, is lifted by the thickness of 16 onto the front face.
  EXPECT_NEAR(16, lo.y, 1e-9);
  EXPECT_NEAR(19, hi.y, 1e-9);
}

TEST_F(SheetTest, AssemblyKindsGiveBlocksOrAssembliesWithTheirAnimation)
{
  struct TCase {
    double P4, P5, P6;
    bool Block;
    TVirdoAnimType Kind;
  };
  // P5 picks the motion and P4 is a flag: kind 1 is an assembly with 0 and a block with 1. Kinds 3
  // and 4 stay assemblies even with the flag, 100 and 101 are blocks without it, and kind 6 is a
  // block with flag 0 when P6 is 3. Kind 55 moves as satCustom only with the flag.
  const TCase cases[] = {
      {0, 1, 0, false, satDoorLeft},  {1, 1, 0, true, satDoorLeft},   {0, 2, 0, false, satBox},
      {1, 3, 0, false, satFurnSupport}, {0, 3, 3, false, satFurnSupport}, {1, 4, 0, false, satFurnHandle},
      {1, 5, 0, true, satDoorLeft},   {0, 6, 3, true, satDoorRight},  {1, 7, 0, true, satDoorFlap},
      {1, 8, 0, true, satDoorLift},   {1, 9, 0, true, satSDoorLeft},  {1, 10, 0, true, satSDoorRight},
      {0, 100, 0, true, satNone},     {0, 101, 0, true, satNone},     {1, 55, 0, true, satCustom},
      {0, 55, 0, false, satNone},     {0, 0, 1, false, satNone},
  };
  for (const TCase& c : cases) {
    TDesigner3D ds{nullptr};
    Layer().AllClear();
    auto a = std::make_unique<TSborkaM>(TPColor{});
    a->imj = "Сборка";
    a->DopParamSborka.SetZna(4, c.P4);
    a->DopParamSborka.SetZna(5, c.P5);
    a->DopParamSborka.SetZna(6, c.P6);
    Layer().Add(std::move(a));
    TLDWImporter importer;
    ASSERT_TRUE(importer.Convert(Doc, *ds.Model()));
    auto* b = dynamic_cast<TAnimBlock3D*>((*ds.Model())[0]);
    ASSERT_NE(nullptr, b);
    const std::string what = "kind " + std::to_string(c.P5) + " flag " + std::to_string(c.P4);
    EXPECT_EQ(c.Block, b->Is<TFurnBlock>()) << what;
    EXPECT_EQ(!c.Block, b->Is<TFurnAsm>()) << what;
    EXPECT_EQ(c.Kind, b->VirdoType()) << what;
    EXPECT_EQ("Сборка", b->Name());
    // P6 alone decides this: 1 allows reflection, 0 and 3 do not. The next test covers 2.
    EXPECT_EQ(c.P6 == 1 || c.P6 == 2, importer.AllowedReflection()) << what;
  }
}

TEST_F(SheetTest, ParameterSixOfTwoAllowsReflection)
{
  auto a = std::make_unique<TSborkaM>(TPColor{});
  a->DopParamSborka.SetZna(6, 2.0);
  Layer().Add(std::move(a));
  ASSERT_TRUE(Convert());
  EXPECT_TRUE(Importer.AllowedReflection());
}

TEST_F(SheetTest, BlocksItemsAndLights)
{
  auto blk = std::make_unique<TBlock>(TPColor{RgbColor(1, 2, 3), false}, "Тумба", false);
  TBlock& b = static_cast<TBlock&>(*Layer().Add(std::move(blk)));
  AddPanel(Panel(3, 100, 50, 16), b.Structur.get());
  auto hidden = Panel(3, 10, 10, 16);
  // A hidden panel must leave no object; converted, it would upset the counts of the model or the
  // block.
  hidden->TmpNotWidim = true;
  AddPanel(std::move(hidden));
  auto item = std::make_unique<TMvrFurniture>(1, 2, 1);
  item->imjf = "Ручка";
  Layer().Add(std::move(item));
  auto light = std::make_unique<TMvrLight>(TPColor{});
  light->Name = "Лампа";
  light->PosX = 1;
  light->PosY = 2;
  light->PosZ = 3;
  Layer().Add(std::move(light));
  auto spot = std::make_unique<TMvrLight>(TPColor{});
  // The first lamp has no direction set and becomes an omni light; setting a direction is what
  // makes this one a spot.
  spot->DirZ = -1;
  Layer().Add(std::move(spot));
  ASSERT_TRUE(Convert());
  TModel3D& m = *DS.Model();
  ASSERT_EQ(3, m.Count());
  auto* fb = dynamic_cast<TFurnBlock*>(m[0]);
  ASSERT_NE(nullptr, fb);
  EXPECT_EQ("Тумба", fb->Name());
  EXPECT_EQ(RgbColor(1, 2, 3), fb->Color());
  // The panel, and the item, which goes into the current block.
  EXPECT_EQ(2, fb->Count());
  ASSERT_EQ(1, All<TFurnAsm>().size());
  EXPECT_EQ(fb, All<TFurnAsm>()[0]->Owner());
  EXPECT_EQ("Ручка", All<TFurnAsm>()[0]->Name());
  auto* l = dynamic_cast<TLightSource*>(m[1]);
  ASSERT_NE(nullptr, l);
  EXPECT_EQ("Лампа", l->Name());
  EXPECT_EQ(lsOmni, l->LightStyle());
  ExpectNear(l->Position(), {1, 2, 3}, "light");
  auto* s = dynamic_cast<TLightSource*>(m[2]);
  ASSERT_NE(nullptr, s);
  EXPECT_EQ(lsSpot, s->LightStyle());
  ExpectNear(s->Direction().NormalizeVec(), {0, 0, -1}, "spot");
}

// ---- the estimate ------------------------------------------------------------------------

namespace {

// An estimate element whose lists are kept as read, in the current layout.
std::unique_ptr<TSmeta> KeptEstimate(const std::string& Product, double Kf)
{
  // The lists are written to a memory stream and stored as raw bytes in Kept, so the importer must
  // read them back itself. Layout has to match what SaveTo writes.
  auto e = std::make_unique<TSmeta>();
  e->KolZak = 3;
  e->ImjZak = "Заказ";
  e->ImjIzd = Product;
  e->Kf = Kf;
  TEstimateLists lists;
  TMaterialBlock m;
  m.Record = {"ДСП 16", "D16", "Плиты", "м2", "", 250, 2.5, 0.5, 1.2};
  lists.Material.push_back(m);
  TOperationBlock o;
  o.Record = {"Раскрой", "Пил", "O1", "Цех", "м", "", 0.1, 10, 2, -1};
  lists.Operacij.push_back(o);
  TOperationBlock c;
  c.Record = {"Доставка", "Машина", "", "", "", "X*2", 1500, 0, 0, -1};
  lists.DopZatrat.push_back(c);
  TMemoryStream mem;
  TMvrStreamWrapper w(&mem);
  lists.SaveTo(w);
  TSmetaKeptLists kept;
  kept.Layout = 61;
  kept.Lists = mem.Bytes();
  kept.Items = 2;
  e->Kept = kept;
  return e;
}

// pugixml reads a missing element as 0, so a lost value shows up as a wrong number and not as a
// crash.
double NumberAt(const pugi::xml_node& N, const char* Path) { return N.first_element_by_path(Path).text().as_double(); }

} // namespace

// The two estimates differ in product name and factor, so "Шкаф" and 1.5 in the result show that
// the later one was taken.
TEST_F(SheetTest, TheLastEstimateOfTheSheetBecomesTheEstimateXml)
{
  Layer(0).Add(KeptEstimate("Первый", 1));
  Layer(0).Add(KeptEstimate("Шкаф", 1.5));
  AddPanel(Panel(3, 100, 50, 16));
  ASSERT_TRUE(Convert());
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(Importer.EstimateData().c_str()));
  const pugi::xml_node root = doc.child("Estimate");
  ASSERT_TRUE(root);
  EXPECT_EQ(3, root.first_element_by_path("Article/OrderCount").text().as_int());
  EXPECT_STREQ("Заказ", root.first_element_by_path("Article/OrderName").text().get());
  EXPECT_STREQ("Шкаф", root.first_element_by_path("Article/ProductName").text().get());
  const pugi::xml_node m = root.first_element_by_path("Materials/Material");
  EXPECT_STREQ("D16", m.child("Article").text().get());
  EXPECT_STREQ("ДСП 16", m.child("Name").text().get());
  EXPECT_STREQ("м2", m.child("Measure").text().get());
  EXPECT_STREQ("Плиты", m.child("ClassLabel").text().get());
  // The record's 2.5 and 0.5 add up to 3, the rounded count; times 1.2 and 250 that makes 900.
  EXPECT_DOUBLE_EQ((2.5 + 0.5) * 1.2 * 250, NumberAt(m, "PriceEstimate"));
  EXPECT_DOUBLE_EQ(3, NumberAt(m, "CountByRounding"));
  EXPECT_DOUBLE_EQ(NumberAt(m, "PriceEstimate"), NumberAt(m, "PriceRounding"));
  const pugi::xml_node o = root.first_element_by_path("Operations/Operation");
  EXPECT_STREQ("Раскрой", o.child("ParentGroupName").text().get());
  EXPECT_STREQ("Пил", o.child("Name").text().get());
  EXPECT_DOUBLE_EQ(0.1, NumberAt(o, "OutputNorm"));
  EXPECT_DOUBLE_EQ(1.5, NumberAt(o, "Coef"));
  // (10 + 2) * 0.1 = 1.2. The estimate's factor of 1.5 raises the labour ratio to 1.8 but leaves
  // the price at 1.2.
  EXPECT_NEAR(12 * 0.1 * 1.5, NumberAt(o, "LabourRatio"), 1e-12);
  EXPECT_NEAR(12 * 0.1, NumberAt(o, "PriceEstimate"), 1e-12);
  EXPECT_DOUBLE_EQ(NumberAt(o, "LabourRatio"), NumberAt(o, "LabourRatioRounding"));
  const pugi::xml_node c = root.first_element_by_path("Costs/Cost");
  EXPECT_STREQ("Доставка", c.child("ParentGroupName").text().get());
  EXPECT_STREQ("X*2", c.child("Function").text().get());
  // The one sum fills all four price fields; neither the factor 1.5 nor the function X*2 changes
  // it.
  for (const char* f : {"PriceEstimate", "PriceRounding", "PriceRoundMaterial", "PriceRoundOperation"})
    EXPECT_DOUBLE_EQ(1500, NumberAt(c, f)) << f;
}

TEST_F(SheetTest, ASheetWithoutEstimateGivesNoEstimateData)
{
  AddPanel(Panel(3, 100, 50, 16));
  ASSERT_TRUE(Convert());
  EXPECT_TRUE(Importer.EstimateData().empty());
}

// One importer runs twice over the same Doc. Fasteners gathered in the first run must not linger,
// or they would be placed again and spoil one of the two counts.
TEST_F(SheetTest, ASecondConversionPlacesOnlyItsOwnFasteners)
{
  TBlockM& b = AddPanel(Panel(3, 100, 50, 16));
  TKrepeg& k = AddRecord(b, 1, 8, 1, "Отверстие");
  k.tp2 = {20, 20};
  k.MasOtw.AddO(Pnt{20, 20}, 5, 10, false, false, true, "Отв", 0, 0);
  ASSERT_TRUE(Convert());
  TDesigner3D other{nullptr};
  ASSERT_TRUE(Importer.Convert(Doc, *other.Model()));
  EXPECT_EQ(1, All<TFastener>().size());
  int there = 0;
  other.Model()->DoAction([&](TObject3D*) { ++there; }, &TFastener::ClassInfo);
  EXPECT_EQ(1, there);
}

// The motions go to animated blocks at every depth, into layers, blocks and assemblies,
// each the one its own kind and geometry give.
TEST(SheetAnimations, EveryAnimatedBlockAtAnyDepthTakesItsDefaultMotion)
{
  // Without the fixture, whose constructor registers the classes, the test must do so itself
  // before it creates objects.
  RegisterFurnitureClasses();
  TDesigner3D ds{nullptr};
  auto* layer = TObject3D::CreateOwned<TLayer3D>(ds.Model());
  auto* outer = TObject3D::CreateOwned<TFurnBlock>(layer);
  auto* inner = TObject3D::CreateOwned<TFurnAsm>(outer);
  std::vector<TAnimBlock3D*> blocks;
  // Bodies 600 wide stand 700 apart, so they do not overlap. Two doors share the innermost owner,
  // which covers siblings as well as depth.
  const struct {
    T3DObjectList* Owner;
    TVirdoAnimType Kind;
    double X;
  } doors[] = {{ds.Model(), satDoorRight, 0}, {layer, satDoorLeft, 700}, {outer, satDoorRight, 1400},
               {inner, satDoorLeft, 2100}, {inner, satBox, 2800}};
  for (const auto& d : doors) {
    auto* b = TObject3D::CreateOwned<TFurnBlock>(d.Owner);
    auto* body = TObject3D::CreateOwned<TExtrusionBody>(b);
    body->Contour().AddRectangle(0, 0, 600, 720);
    body->SetThickness(18);
    body->Build();
    b->SetPosition({d.X, 0, 0});
    b->Build();
    b->SizeChanged();
    b->SetVirdoType(d.Kind);
    blocks.push_back(b);
  }
  ds.Model()->Build();
  // With the axes cleared first, a non-zero axis later can only come from the pass over the model.
  for (TAnimBlock3D* b : blocks) {
    b->Animation()->SetAxisStart({});
    b->Animation()->SetAxisEnd({});
  }
  ApplyDefaultAnimations(*ds.Model());
  for (size_t i = 0; i < blocks.size(); ++i) {
    TAnimBlock3D& b = *blocks[i];
    const TVector3d start = b.Animation()->AxisStart(), end = b.Animation()->AxisEnd();
    EXPECT_GT((end - start).Length(), 1) << "block " << i;
    // The axes are cleared again, or the comparison would hold even if the direct call did
    // nothing. Equal axes show that the pass gives a block the same motion as a call on it alone.
    b.Animation()->SetAxisStart({});
    b.Animation()->SetAxisEnd({});
    b.ApplyMavor7DefaultAnimation();
    EXPECT_TRUE(VectorsEqual(b.Animation()->AxisStart(), start)) << "block " << i;
    EXPECT_TRUE(VectorsEqual(b.Animation()->AxisEnd(), end)) << "block " << i;
  }
}
