/*
 * Checks how plane drawing elements become contours, arc records, prisms and panels of the 3D
 * model. The contour tests call the filling functions on a TKontur directly; the panel tests put a
 * block into a layer, pass it to AddPanelM and read the prisms, faces and arcs that result. Both
 * rest on the state behind WireFrame(), which belongs to the current editor, so the fixture sets
 * its arc list and counter before a test body runs.
 */
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/tests/ServicesTestSupport.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/furniture2d/PanelBlock.h"
#include "draft2d/furniture2d/WireFrame.h"
#include "draft2d/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Karkas3D;
using namespace GprDatKarkas3D;

namespace {

constexpr double Pi = std::numbers::pi;

class WireFrameTest : public TModelTest {
protected:
  // Collects the arcs of the tests that fill a contour directly; the wire frame state holds only
  // its address.
  TSpParDug FArcs;
  void SetUp() override
  {
    WireFrame().SpParDugTek = &FArcs;
    // From -1 the first arc of a test gets number 0, the NomDug that CircleChords expects and the
    // index of its record in FArcs.
    WireFrame().NomDugTek = -1;
  }
  // FArcs ends with the fixture, so the pointer to it must not outlast the test.
  void TearDown() override { WireFrame().SpParDugTek = nullptr; }
};

void ExpectPoint(const ZPoint3D& Want, const ZPoint3D& Got)
{
  EXPECT_NEAR(Want.x, Got.x, 1e-9);
  EXPECT_NEAR(Want.y, Got.y, 1e-9);
  EXPECT_NEAR(Want.z, Got.z, 1e-9);
}

struct TChordCase {
  double R;
  int Chords;
};

void PrintTo(const TChordCase& C, std::ostream* Os) { *Os << "radius " << C.R; }

class CircleChords : public WireFrameTest, public ::testing::WithParamInterface<TChordCase> {};

TEST_P(CircleChords, DeviateAtMostHalfAUnitAndAreAtLeastSeven)
{
  TKontur k;
  AddOkrKontur({{3, 4}, GetParam().R}, k);
  ASSERT_EQ(GetParam().Chords, k.Count());
  for (int i = 0; i < k.Count(); ++i) {
    EXPECT_EQ(ekOkr, k.Items(i).ElKont);
    EXPECT_EQ(gdNaDuge, k.Items(i).GranDug);
    EXPECT_EQ(0, k.Items(i).NomDug);
    EXPECT_NEAR(GetParam().R, PntDistance(k.Items(i).Seg().pl1, {3, 4}), 1e-9);
  }
  ASSERT_EQ(1, FArcs.Count());
  EXPECT_EQ(ekOkr, FArcs.Items(0).Tip);
  EXPECT_NEAR(2 * Pi, FArcs.Items(0).Fi2 - FArcs.Items(0).Fi1, 1e-12);
}

// With n chords the gap to the circle is R * (1 - cos(pi / n)): radius 100 in 32 chords leaves
// 0.48, while 31 would leave 0.51. Radius 1 could do with 3 chords, so its 7 comes from the lower
// limit.
INSTANTIATE_TEST_SUITE_P(Radii, CircleChords,
                         ::testing::Values(TChordCase{10, 11}, TChordCase{5, 8}, TChordCase{100, 32},
                                           TChordCase{1, 7}));

// Clockwise about the origin from (50, 0) to (0, 50) is the long way, 270 degrees. The record
// holds it counterclockwise with the ends exchanged: Fi1 is pi / 2 at (0, 50) and Fi2 is 2 pi at
// (50, 0), so Fi2 stays the greater.
TEST_F(WireFrameTest, AClockwiseArcIsEnteredTheOtherWayRound)
{
  DUGA d;
  d.ORN = false;
  d.pl1 = {50, 0};
  d.pl2 = {0, 50};
  d.pl3 = {0, 0};
  TKontur k;
  AddDugaKontur(d, k);
  ASSERT_EQ(1, FArcs.Count());
  EXPECT_NEAR(Pi / 2, FArcs.Items(0).Fi1, 1e-12);
  EXPECT_NEAR(2 * Pi, FArcs.Items(0).Fi2, 1e-12);
  EXPECT_EQ(ekDuga, FArcs.Items(0).Tip);
  ExpectPoint({0, 50, 0}, FArcs.Items(0).P1);
  ASSERT_GE(k.Count(), 7);
  // An open arc marks its first and last chord; a full circle has no ends, and there every chord
  // is gdNaDuge.
  EXPECT_EQ(gdBegin, k.Items(0).GranDug);
  EXPECT_EQ(gdEnd, k.Items(k.Count() - 1).GranDug);
  EXPECT_EQ(gdNaDuge, k.Items(1).GranDug);
  EXPECT_TRUE(PntEqual({0, 50}, k.Items(0).Seg().pl1));
  EXPECT_TRUE(PntEqual({50, 0}, k.Items(k.Count() - 1).Seg().pl2));
  // Three quarters of a turn: every chord on the far side of the arc's chord.
  for (int i = 0; i < k.Count(); ++i)
    EXPECT_LE(k.Items(i).Seg().pl1.xp + k.Items(i).Seg().pl1.yp, 50 + 1e-9);
}

TEST_F(WireFrameTest, OutlinesTakeLineTypesOneAndEightOnlyAndEqualLinesOnce)
{
  TOblBufer list(ScratchLayerNumber);
  AddLin(list, TLinSpec{.Seg = {{0, 0}, {10, 0}}});
  // The first line with its ends exchanged counts as equal and adds nothing, which is why index 1
  // below is the line of type 8.
  AddLin(list, TLinSpec{.Seg = {{10, 0}, {0, 0}}});
  AddLin(list, TLinSpec{.LineType = 8, .Seg = {{10, 0}, {10, 10}}, .Thickness = 1});
  AddLin(list, TLinSpec{.LineType = 2, .Seg = {{10, 10}, {0, 10}}});
  AddOkr(list, TOkrSpec{.LineType = 1, .Circle = {{5, 5}, 2}});
  auto skipped = std::make_unique<TBlock>(TPColor{}, "b", false);
  // The block's own type decides here: with 2 its content is passed over, whatever the line inside
  // it is.
  skipped->tipl = 2;
  AddLin(*skipped->Structur, TLinSpec{.Seg = {{50, 50}, {60, 60}}});
  list.Add(std::move(skipped));
  auto taken = std::make_unique<TBlock>(TPColor{}, "c", false);
  AddLin(*taken->Structur, TLinSpec{.Seg = {{70, 70}, {80, 80}}});
  list.Add(std::move(taken));
  TKontur k;
  // The 16 goes into the circle's arc record as its H.
  KonturIzObl(list, k, 16);
  ASSERT_EQ(2 + 7 + 1, k.Count()); // two lines, the circle of radius 2 in 7 chords, the block's line
  EXPECT_EQ(8, k.Items(1).LineType());
  EXPECT_EQ((LIN{{70, 70}, {80, 80}}), k.Items(k.Count() - 1).Seg());
  ASSERT_EQ(1, FArcs.Count());
  EXPECT_EQ(16, FArcs.Items(0).H);
}

// The layer takes over the block, so the reference returned is good only while the layer keeps it.
TBlockM& SquarePanel(TOblBufer& Layer, int Tip, double W, double H, double Thick)
{
  auto b = std::make_unique<TBlockM>(Tip, TPColor{});
  b->Z = Thick;
  // WorkObl0 is the starting value, so the rectangle still has a target if Dai_KonturPaneli leaves
  // the pointer as it is.
  TOblBufer* out = b->WorkObl0.get();
  b->Dai_KonturPaneli(out);
  AddRectangle(*out, TPColor{}, 1, {0, 0}, {W, H});
  return static_cast<TBlockM&>(*Layer.Add(std::move(b)));
}

TEST_F(WireFrameTest, AFrontPanelBecomesOneBoxOfSixFacesWithOutwardNormals)
{
  TOblBufer layer(1);
  TBlockM& b = SquarePanel(layer, 3, 400, 700, 16);
  b.p = {0, 0, 0};
  TModel3D m(1, "m");
  TPanel3D& p = m.AddPanelM(b);
  EXPECT_EQ(3, p.TipPan);
  ASSERT_EQ(1, p.Count());
  TPrizma& prism = p.Items(0);
  ASSERT_EQ(6, prism.Count());
  EXPECT_EQ(tpVerh, prism.Items(0).Poverhn);
  EXPECT_EQ(tpNiz, prism.Items(5).Poverhn);
  WireFrame().MetodDrawTek = mdKarkasLine;
  // Half of 400, 700 and 16. A point inside a box has a negative deviation from a face whose
  // normal points outward, so a single reversed face fails the test.
  const ZPoint3D centre{200, 350, 8};
  for (int i = 0; i < 6; ++i) {
    TPoligon& f = prism.Items(i);
    f.GetNaprCos();
    EXPECT_LT(f.GetOtklPoint(centre), 0) << i; // the box lies behind every face
    f.ZapolniSpLine3D();
  }
  prism.GetGabarit();
  ExpectPoint({0, 0, 0}, prism.Gabarit.p1);
  ExpectPoint({400, 700, 16}, prism.Gabarit.p2);
  p.GetGabarit();
  EXPECT_EQ((Pnt{200, 350}), b.POtvKr);
  ExpectPoint({0, 0, 1}, p.GetNormal());
}

TEST_F(WireFrameTest, APanelWithAHoleBecomesPrismsOfTriangles)
{
  TOblBufer layer(1);
  TBlockM& b = SquarePanel(layer, 3, 300, 300, 18);
  AddOkr(*b.WorkObl0, TOkrSpec{.Circle = {{150, 150}, 20}});
  TModel3D m(1, "m");
  TPanel3D& p = m.AddPanelM(b);
  EXPECT_GT(p.Count(), 8);
  int faces = 0;
  for (int i = 0; i < p.Count(); ++i)
    faces += p.Items(i).Count();
  EXPECT_EQ(1, p.SpParDug->Count());
  // The hole's arc lies in the panel's own list, with the panel's thickness as its H.
  EXPECT_EQ(18, p.SpParDug->Items(0).H);
  EXPECT_EQ(1, p.GetCountDug());
  // Every triangle has a top and a bottom; the 4 outline sides and the chords of the
  // hole (radius 20: 15 of them) add one side face each.
  EXPECT_EQ(2 * p.Count() + 4 + 15, faces);
}

struct TKindCase {
  int Tip;
  // The axis of the normal: 1 for X, 2 for Y, 3 for Z. Kinds 0 and 10 give 0, and their normal is
  // expected along Z.
  int TipPan;
  ZPoint3D Normal;
};

void PrintTo(const TKindCase& C, std::ostream* Os) { *Os << "kind " << C.Tip; }

class PanelKinds : public WireFrameTest, public ::testing::WithParamInterface<TKindCase> {};

TEST_P(PanelKinds, TheAxisKindAndTheNormal)
{
  TOblBufer layer(1);
  TBlockM& b = SquarePanel(layer, GetParam().Tip, 100, 50, 16);
  // Outlines of every projection, so that any kind finds one.
  AddRectangle(*b.WorkObl1, TPColor{}, 1, {0, 0}, {100, 50});
  AddRectangle(*b.WorkObl2, TPColor{}, 1, {0, 0}, {100, 50});
  TModel3D m(1, "m");
  TPanel3D& p = m.AddPanelM(b);
  EXPECT_EQ(GetParam().TipPan, p.TipPan);
  ExpectPoint(GetParam().Normal, p.GetNormal());
  // Doors (4 to 6) have no outline buffer; kinds outside 1 to 9 no prisms.
  EXPECT_EQ(GetParam().TipPan == 0 || (GetParam().Tip >= 4 && GetParam().Tip <= 6) ? 0 : 1, p.Count());
  // Only finite numbers are asked for, also from panels that have no prisms.
  const ZPoint3D q = p.GetPointDroska({1, 2}, 3);
  EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PanelKinds,
                         ::testing::Values(TKindCase{5, 2, {0, 1, 0}}, TKindCase{1, 1, {1, 0, 0}},
                                           TKindCase{9, 1, {1, 0, 0}}, TKindCase{7, 3, {0, 0, 1}},
                                           TKindCase{0, 0, {0, 0, 1}}, TKindCase{10, 0, {0, 0, 1}}));

TEST_F(WireFrameTest, TheNormalTurnsWithThePanel)
{
  TOblBufer layer(1);
  TBlockM& b = SquarePanel(layer, 5, 100, 50, 16);
  // A quarter turn about Z takes this kind's normal from (0, 1, 0) to (-1, 0, 0).
  b.fix = Pi / 2; // FiZ
  // The first and third coordinates change places in the model: {10, 20, 30} becomes the point
  // (30, 20, 10). An offset of 5 then moves along the normal, to x = 25.
  b.p = {10, 20, 30};
  TModel3D m(1, "m");
  TPanel3D& p = m.AddPanelM(b);
  EXPECT_EQ(2, p.TipPan);
  ExpectPoint({-1, 0, 0}, p.GetNormal());
  ExpectPoint({30, 20, 10}, p.GetPnt3DForPlastik(0));
  ExpectPoint({25, 20, 10}, p.GetPnt3DForPlastik(5));
  double a, bb, c, d;
  p.GetABCDPoverhnostiPaneli(0, a, bb, c, d);
  EXPECT_NEAR(-1, a, 1e-9);
  // Here d is the normal times the point on the plane, -1 * 30, so the plane reads a*x + b*y + c*z
  // = d.
  EXPECT_NEAR(-30, d, 1e-9);
}

TEST_F(WireFrameTest, ArcsOfAPanelComeIntoItsLocalAxes)
{
  TOblBufer layer(1);
  auto blk = std::make_unique<TBlockM>(3, TPColor{});
  // For a front panel p.z is the horizontal origin and p.y the vertical one, so the centre becomes
  // 250 - 200 = 50 and 150 - 100 = 50.
  blk->p = {0, 100, 200};
  blk->Z = 16;
  // With no rectangle around it the circle is the outline and not a hole, and the panel stays one
  // prism.
  AddOkr(*blk->WorkObl0, TOkrSpec{.Circle = {{250, 150}, 10}});
  TBlockM& b = static_cast<TBlockM&>(*layer.Add(std::move(blk)));
  TModel3D m(1, "m");
  TPanel3D& p = m.AddPanelM(b);
  ASSERT_EQ(1, p.SpParDug->Count());
  ExpectPoint({50, 50, 0}, p.SpParDug->Items(0).PC);
  ASSERT_EQ(1, p.Count());
  EXPECT_EQ(2 + 11, p.Items(0).Count()); // top, bottom and the sides of 11 chords
}

TEST_F(WireFrameTest, LoadModelTakesTheVisibleLayersFromIndexOne)
{
  TOblOkn doc("D", 1);
  // LoadModel takes no arguments and works on the current view, so the document and its view are
  // made current first.
  FModel.OknTek = &doc;
  FModel.WidTek = doc.Items(1);
  TOblWid& view = *doc.Items(1);
  SquarePanel(*view.Items(0), 3, 10, 10, 16);
  SquarePanel(*view.Items(1), 3, 10, 10, 16).NomerPanel = 1;
  TBlockM& hidden = SquarePanel(*view.Items(1), 3, 10, 10, 16);
  hidden.TmpNotWidim = true;
  TOblBufer* off = view.AddS(2, "off", false);
  SquarePanel(*off, 3, 10, 10, 16);
  // State 3 keeps the whole layer out of the model.
  off->SostS = 3;
  TOblBufer* on = view.AddS(3, "on", false);
  auto blk = std::make_unique<TBlock>(TPColor{}, "b", false);
  SquarePanel(*blk->Structur, 1, 10, 10, 16).NomerPanel = 2;
  on->Add(std::move(blk));
  TModel3D m(1, "m");
  m.LoadModel();
  // Of the five panels placed, two remain: the numbered one in layer 1 and the one inside a block,
  // which shows that blocks are searched too.
  ASSERT_EQ(2, m.Count());
  EXPECT_EQ(1, m.Items(0).NomPan);
  EXPECT_EQ(2, m.Items(1).NomPan);
  m.SetSelect(true);
  EXPECT_TRUE(m.Items(1).Select());
}

TEST_F(WireFrameTest, TheSceneSettingsAndItsLifetimeInTheEditor)
{
  TScena& s = *WireFrame().ScenaTek;
  EXPECT_EQ(1, s.TipLinVidim);
  EXPECT_EQ(2, s.TipLinNeVidim);
  EXPECT_EQ(TColor(0xC0C0C0), s.ColorNeVidim.Color);
  s.Add(std::make_unique<TModel3D>(1, "a"));
  s.Add(std::make_unique<TModel3D>(2, "b"));
  EXPECT_EQ(mdHideLine, s.Items(0).MetodDrawModel);
  // The new method must reach the models already in the scene.
  s.SetNewMetodDrawModel3D(mdShtrihLine);
  EXPECT_EQ(mdShtrihLine, s.Items(1).MetodDrawModel);
  s.SetTipLin(3, 4);
  EXPECT_EQ(4, s.TipLinNeVidim);
  s.RotateOtnLine3D({0, tpVerh, {0, 0, 0}, {0, 0, 1}}, Pi / 2);
  EXPECT_NEAR(Pi / 2, s.FiZ, 1e-9);
  // Another editor has a scene of its own.
  TEditorContext other{TestDraftServices()};
  // From here WireFrame() answers for the other editor, while s still refers to the first one's
  // scene with its two models.
  TEditorScope scope(other);
  EXPECT_EQ(0, WireFrame().ScenaTek->Count());
}

} // namespace

namespace {

TEST_F(WireFrameTest, ArcListsMoveMirrorTurnAndTakeTheCurrentMatrix)
{
  TSpParDug l;
  auto a = std::make_unique<TParDugi>();
  a->P1 = {10, 0, 0};
  a->P2 = {0, 10, 0};
  a->PC = {0, 0, 0};
  l.Add(std::move(a));
  // The point becomes the new origin, so it is subtracted: (10, 0) gives (9, -2) and (0, 10) gives
  // (-1, 8), which the mirroring turns into (-1, -8).
  l.SdvigToTP({1, 2});
  ExpectPoint({9, -2, 0}, l.Items(0).P1);
  l.ObratiY();
  ExpectPoint({-1, -8, 0}, l.Items(0).P2);
  // P1 is (9, 2) after the mirroring; the quarter turn makes it (-2, 9) and the shift lifts it to
  // z = 5.
  l.Affin(0, 0, 5, 0, 0, Pi / 2);
  ExpectPoint({-2, 9, 5}, l.Items(0).P1);
  WireFrame().SumMatrixTek.Sdvig(100, 0, 0);
  // Must run while the shift is still in the current matrix. The result goes to P1N, and P1 keeps
  // its own coordinates.
  l.ZapolniSpPoint3D();
  WireFrame().SumMatrixTek.LoadOneMatrix();
  ExpectPoint({98, 9, 5}, l.Items(0).P1N);
  ExpectPoint({-2, 9, 5}, l.Items(0).P1);
  EXPECT_EQ(0, WireFrame().SumMatrixTek.Count());
}

} // namespace
