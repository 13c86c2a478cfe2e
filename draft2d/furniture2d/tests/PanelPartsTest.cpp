/*
 * Covers what is attached to a panel: hole bodies, plastics, fasteners and groove profiles. A
 * fastener or groove is first added to its panel's list, which owns it, and the panel's methods
 * then work on the returned reference. LoadPazFrg takes the kind of groove from the shared
 * Furniture().ParamPazTek and the sizes from the groove's own Param, and it fills the groove's
 * OBLFR. The later tests check that it disturbs neither the selection, the write target nor the
 * fragment base point kept in the shared state.
 */
#include "draft2d/base/DraftElemList.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/furniture2d/FurnitureContext.h"
#include "draft2d/furniture2d/tests/PanelTestSupport.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

class PanelPartsTest : public TModelTest {};

TEST_F(PanelPartsTest, DrawingPointsOnThePanelAndOverflow)
{
  auto b = RectanglePanel(3, 600, 400, 16);
  b->p = {5, 0, 0};
  // For Tip 3 drawing x runs along zp and drawing y along yp, while xp comes from the panel's
  // position: (100, 50) gives (5, 50, 100).
  const Pnt3 q = b->GetTp3(Pnt{100, 50});
  EXPECT_NEAR(5, q.xp, 1e-9);
  EXPECT_NEAR(50, q.yp, 1e-9);
  EXPECT_NEAR(100, q.zp, 1e-9);
  b->p.zp = 1e25; // beyond any drawing
  const Pnt3 r = b->GetTp3(Pnt{100, 50});
  // Only the component that is out of range falls back to zero; the others are still worked out.
  EXPECT_EQ(0.0, r.zp);
  EXPECT_NEAR(50, r.yp, 1e-9);
}

TEST_F(PanelPartsTest, FaceHoleBodies)
{
  // Where is the corner of the hole body. In a panel 16 thick a hole 5 deep starts either at 0 or
  // at 16 - 5 = 11, and the face that gives 11 is the front for Tip 2 but the back for Tip 1.
  struct Case {
    int Tip;
    double Depth;
    bool Front;
    double BodyDepth;
    Pnt3 Where;
  } cases[] = {
      {3, 20, true, 16, {0, 0, 0}},  // deeper than the panel: through, from its own face
      {2, 5, true, 5, {0, 11, 0}},   // from the front of a horizontal panel
      {2, 5, false, 5, {0, 0, 0}},
      {1, 5, false, 5, {0, 0, 11}},  // a side panel drilled from the back
      {1, 5, true, 5, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    auto b = RectanglePanel(c.Tip, 600, 400, 16);
    auto k = std::make_unique<TKrepeg>(1, 0);
    TKrepeg& kr = b->OblKrepPanel.Add(std::move(k));
    b->AddMBKr(kr, Pnt{100, 50}, 5, c.Depth, 0, 0, false, false, c.Front, "", 0, 0);
    auto* body = dynamic_cast<TBlockM*>(kr.MasOtw.Items(0).B01);
    ASSERT_TRUE(body) << c.Tip;
    // A depth of 20 is cut to the panel's 16.
    EXPECT_EQ(c.BodyDepth, body->Z) << c.Tip << " " << c.Depth;
    EXPECT_NEAR(c.Where.xp, body->p.xp, 1e-9) << c.Tip << " " << c.Depth;
    EXPECT_NEAR(c.Where.yp, body->p.yp, 1e-9) << c.Tip << " " << c.Depth;
    EXPECT_NEAR(c.Where.zp, body->p.zp, 1e-9) << c.Tip << " " << c.Depth;
    auto* circle = dynamic_cast<TOkr*>(OutlineOf(*body).Items(0));
    ASSERT_TRUE(circle);
    EXPECT_EQ(2.5, circle->TOk.RO);
  }
  auto b = RectanglePanel(3, 600, 400, 16);
  TKrepeg& kr = b->OblKrepPanel.Add(std::make_unique<TKrepeg>(1, 0));
  b->AddMBKr(kr, Pnt{100, 50}, 0, 10, 0, 0, false, false, true, "", 0, 0);
  // A zero diameter still records the hole, but without a body.
  EXPECT_EQ(nullptr, kr.MasOtw.Items(0).B01);
}

TEST_F(PanelPartsTest, PlasticsStackOnTheirFace)
{
  auto b = RectanglePanel(1, 600, 400, 16);
  b->p = {0, 0, 100};
  b->AddPlastik(true, LegacyPrice::TMaterial("Пластик белый", "", 1, 0, 1));
  b->AddPlastik(true, LegacyPrice::TMaterial("Пластик белый", "", 0.5, 0, 1));
  b->AddPlastik(false, LegacyPrice::TMaterial("Пластик серый", "", 0.8, 0, 1));
  ASSERT_EQ(3, b->OblPlastik.Count());
  // The panel fills 100 to 116 along zp. The first front plastic starts at 100 - 1 = 99, the
  // second lies on it at 99 - 0.5 = 98.5, and the back one starts at 116.
  EXPECT_NEAR(99, b->OblPlastik.Items(0).tp.zp, 1e-9);
  EXPECT_NEAR(98.5, b->OblPlastik.Items(1).tp.zp, 1e-9);
  EXPECT_NEAR(116, b->OblPlastik.Items(2).tp.zp, 1e-9);
  const TBlockM& mbp = *b->OblPlastik.Items(1).MBP;
  EXPECT_EQ(0.5, mbp.Z);
  // The index within the panel's list, counted from 0 across both faces.
  EXPECT_EQ(1, mbp.NomPlastika);
  EXPECT_EQ(1, mbp.ParamM.FCount());
  TBlockM& m = const_cast<TBlockM&>(mbp);
  EXPECT_EQ(4, OutlineOf(m).Count());

  // Set by hand to show that rebuilding the plastics carries the flag over.
  b->OblPlastik.Items(2).jrk = true;
  b->NewPlastik(true); // every plastic to the other face
  ASSERT_EQ(3, b->OblPlastik.Count());
  // After the swap the white ones stack outwards from 116, the second at 116 + 1 = 117, and the
  // grey one starts at 100 - 0.8 = 99.2.
  EXPECT_NEAR(116, b->OblPlastik.Items(0).tp.zp, 1e-9);
  EXPECT_NEAR(117, b->OblPlastik.Items(1).tp.zp, 1e-9);
  EXPECT_NEAR(99.2, b->OblPlastik.Items(2).tp.zp, 1e-9);
  EXPECT_TRUE(b->OblPlastik.Items(2).jrk);
}

TEST_F(PanelPartsTest, FastenerTransforms)
{
  auto b = RectanglePanel(3, 600, 400, 16);
  TKrepeg& k = b->OblKrepPanel.Add(std::make_unique<TKrepeg>(1, 0));
  k.tp2 = {10, 10};
  AddLin(*k.OB, TLinSpec{TPColor{}, 1, LIN{{10, 10}, {20, 10}}});
  b->AddMBKr(k, Pnt{10, 10}, 5, 10, 0, 0, false, false, true, "", 0, 0);
  // The scale of 2 must not reach the fastener: (10, 10) goes to (110, 60), where scaling would
  // have given (120, 70).
  k.AffinK(*b, 0, 100, 50, 2, Pnt{0, 0});
  EXPECT_EQ((Pnt{110, 60}), k.tp2);
  EXPECT_EQ((Pnt{110, 60}), k.MasOtw.Items(0).tp2);
  auto* l = dynamic_cast<TLin*>(k.OB->Items(0));
  ASSERT_TRUE(l);
  EXPECT_EQ((LIN{{110, 60}, {120, 60}}), l->Tli); // shifted, not scaled
  auto* body = dynamic_cast<TBlockM*>(k.MasOtw.Items(0).B01);
  ASSERT_TRUE(body);
  auto* c = dynamic_cast<TOkr*>(OutlineOf(*body).Items(0));
  ASSERT_TRUE(c);
  // The hole's body has to follow its fastener, or the solid would stay at the old place.
  EXPECT_EQ((Pnt{110, 60}), c->TOk.pl1);

  k.AffinK(*b, std::numbers::pi / 2, 0, 0, 1, Pnt{0, 0});
  // A quarter turn about the origin takes (110, 60) to (-60, 110), and the hole's own angle grows
  // by the same quarter.
  EXPECT_NEAR(-60, k.tp2.xp, 1e-9);
  EXPECT_NEAR(110, k.tp2.yp, 1e-9);
  EXPECT_NEAR(std::numbers::pi / 2, k.MasOtw.Items(0).Ugolk, 1e-12);

  // Mirrored in the line x = 0, so -60 becomes 60 and the fastener changes face. A direction of Pi
  // / 2 runs along that line and therefore stays as it is.
  k.SummetK(*b, true, LIN{{0, 0}, {0, 100}});
  EXPECT_NEAR(60, k.tp2.xp, 1e-9);
  EXPECT_FALSE(k.Speredi);
  EXPECT_TRUE(!k.MasOtw.Items(0).speredi);
  EXPECT_NEAR(std::numbers::pi / 2, k.MasOtw.Items(0).Ugolk, 1e-9);
}

// Lower corner of the bounding box; Hi gives the upper one.
Pnt Lo(const TOblBufer& O)
{
  Pnt a, b;
  O.GabaritG(a, b);
  return a;
}
Pnt Hi(const TOblBufer& O)
{
  Pnt a, b;
  O.GabaritG(a, b);
  return b;
}

TEST_F(PanelPartsTest, GrooveProfileFromTheSettings)
{
  // Lo and Hi bound the expected profile and Kind is the tipPz it must get. Width 4 and depth 8
  // give x 0..8 and y -2..2 for the first row; kind 3 swaps the two sizes. Speredi or Filenka
  // turns the profile to negative x, and Filenka also changes the kind from 4 to 5.
  struct Case {
    int TipPaz;
    bool Speredi;
    bool Filenka;
    Pnt Lo, Hi;
    int Kind;
  } cases[] = {
      // Across the groove: width 4, depth 8, or for kind 3 the depth across.
      {1, false, false, {0, -2}, {8, 2}, 4},
      {3, false, false, {0, -4}, {4, 4}, 4},
      {3, true, false, {-4, -4}, {0, 4}, 4},
      {3, false, true, {-4, -4}, {0, 4}, 5},
  };
  for (const Case& c : cases) {
    auto b = RectanglePanel(3, 600, 400, 16);
    // These settings are shared and last from one pass to the next, so each case sets both fields
    // it depends on.
    LegacyPrice::TParamPaz& s = Furniture().ParamPazTek;
    s.TipPaz = c.TipPaz;
    s.Filenka = c.Filenka;
    auto g = std::make_unique<TPazPanel>();
    g->Param.Width = 4;
    g->Param.Glubina = 8;
    g->Param.Speredi = c.Speredi;
    TPazPanel& groove = b->OblPaz.Add(std::move(g));
    b->LoadPazFrg(groove);
    EXPECT_EQ(4, groove.OBLFR->Count());
    EXPECT_NEAR(c.Lo.xp, Lo(*groove.OBLFR).xp, 1e-9) << c.TipPaz << c.Speredi << c.Filenka;
    EXPECT_NEAR(c.Lo.yp, Lo(*groove.OBLFR).yp, 1e-9) << c.TipPaz << c.Speredi << c.Filenka;
    EXPECT_NEAR(c.Hi.xp, Hi(*groove.OBLFR).xp, 1e-9) << c.TipPaz << c.Speredi << c.Filenka;
    EXPECT_NEAR(c.Hi.yp, Hi(*groove.OBLFR).yp, 1e-9) << c.TipPaz << c.Speredi << c.Filenka;
    EXPECT_EQ(c.Kind, groove.Param.tipPz);
  }
}

TEST_F(PanelPartsTest, GrooveProfileLeavesTheSelectionAndTheTargetAlone)
{
  // A fragment being read into the selection buffer: the panel and what came before.
  TOblBufer& sel = FModel.OblSelect;
  AddLin(sel, TLinSpec{TPColor{}, 1, LIN{{0, 0}, {5, 5}}});
  auto b = RectanglePanel(3, 600, 400, 16);
  TBlockM& panel = static_cast<TBlockM&>(*sel.Add(std::move(b)));
  TOblBufer target(ScratchLayerNumber);
  FModel.OblWrite = &target;
  auto g = std::make_unique<TPazPanel>();
  g->Param.Width = 4;
  g->Param.Glubina = 8;
  TPazPanel& groove = panel.OblPaz.Add(std::move(g));
  panel.LoadPazFrg(groove);
  // Building the profile may use shared buffers on the way, but the line and the panel have to
  // remain in the selection, in the same order.
  ASSERT_EQ(2, sel.Count());
  EXPECT_EQ(&panel, sel.Items(1));
  EXPECT_EQ(&target, FModel.OblWrite);
  EXPECT_EQ(0, target.Count());
  EXPECT_EQ(4, groove.OBLFR->Count());
}

TEST_F(PanelPartsTest, GrooveProfileFromAFragmentThatCannotBeReadIsEmpty)
{
  LegacyPrice::TParamPaz& s = Furniture().ParamPazTek;
  s.DrawFrgPaz = true;
  s.ImjFrg = "/nonexistent/groove.frw";
  auto b = RectanglePanel(3, 600, 400, 16);
  TPazPanel& groove = b->OblPaz.Add(std::make_unique<TPazPanel>());
  // An old profile, which must be gone after the failed read rather than pass for the new one.
  AddLin(*groove.OBLFR, TLinSpec{TPColor{}, 1, LIN{{0, 0}, {5, 5}}});
  b->LoadPazFrg(groove);
  EXPECT_EQ(0, groove.OBLFR->Count());
}

} // namespace

namespace {

TEST_F(PanelPartsTest, GrooveProfileFromAFragmentTakesItsMainLinesAboutItsBase)
{
  const std::string file = testing::TempDir() + "groove-profile.frw";
  {
    TOblBufer frg(ScratchLayerNumber);
    AddLin(frg, TLinSpec{TPColor{}, 1, LIN{{10, 0}, {12, -6}}});
    AddLin(frg, TLinSpec{TPColor{}, 1, LIN{{12, -6}, {14, 0}}});
    AddLin(frg, TLinSpec{TPColor{}, 2, LIN{{10, 0}, {14, 0}}}); // not a main line
    // The base point that is saved with the fragment; the profile is later placed about it.
    FContext.KomPnt[3] = {12, 0};
    TRWFiles::WriteFrgToFile(frg, file, FrgPlacementOf(Editor()));
  }
  LegacyPrice::TParamPaz& s = Furniture().ParamPazTek;
  s.DrawFrgPaz = true;
  s.ImjFrg = file;
  FContext.KomPnt[3] = {-5, -5}; // a fragment being read around the call
  auto b = RectanglePanel(3, 600, 400, 16);
  auto g = std::make_unique<TPazPanel>();
  g->Param.Speredi = false;
  TPazPanel& groove = b->OblPaz.Add(std::move(g));
  b->LoadPazFrg(groove);
  EXPECT_EQ((Pnt{-5, -5}), FContext.KomPnt[3]);
  // Two of the three lines arrive: the one of type 2 is left out.
  ASSERT_EQ(2, groove.OBLFR->Count());
  // About its base (12, 0) and turned a quarter: the tip (0, -6) goes to (6, 0).
  Pnt lo, hi;
  groove.OBLFR->GabaritG(lo, hi);
  EXPECT_NEAR(0, lo.xp, 1e-9);
  EXPECT_NEAR(6, hi.xp, 1e-9);
  // The ends (10, 0) and (14, 0) lie at -2 and 2 from the base, and the quarter turn puts them at
  // y -2 and 2.
  EXPECT_NEAR(-2, lo.yp, 1e-9);
  EXPECT_NEAR(2, hi.yp, 1e-9);
  std::remove(file.c_str());
}

} // namespace
