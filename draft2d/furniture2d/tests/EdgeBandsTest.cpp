/*
 * Checks how edge-band marks placed on a panel turn into bands on its outline and then into sizes
 * and parts for pricing. A test makes a 600 by 400 panel, places marks with AddMark and calls
 * NewKromka, which binds them to edges; only after that do Dai_ParamPaneli and Dai_GabPaneli see
 * the bands. Further tests cover the unrolled bent panel, the counting of fasteners by name and
 * the sign drawn for a mark.
 */
#include "draft2d/base/DraftElemList.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/furniture2d/tests/PanelTestSupport.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/tests/ServicesTestSupport.h"
#include "draft2d/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

namespace {

class EdgeBandsTest : public TModelTest {
protected:
};

// At is the point that must lie near an edge, and tp22 is the far end of the leader. Dlina serves
// as the band's thickness, Diam as its overhang at each end and Group as the number by which bands
// merge. The panel's OblRasklad owns the mark, so the reference is good only while the mark stays
// there.
TKrepeg& AddMark(TBlockM& B, const Pnt& At, double Dlina, double Diam = 0, double Group = 0, int Tipkr = 0,
                 const std::string& Name = "Кромка")
{
  auto k = std::make_unique<TKrepeg>(0, 0);
  k->tp2 = At;
  k->tp22 = At + Pnt{10, 10};
  k->Dlina = Dlina;
  k->Diam = Diam;
  k->Param2 = Group;
  k->Tipkr = Tipkr;
  k->txt = Name;
  return B.OblRasklad.Add(std::move(k));
}

// The bottom edge of the rectangle panels is the first outline element.
TElement& Bottom(TBlockM& B) { return *OutlineOf(B).Items(0); }

TEST_F(EdgeBandsTest, AMarkBindsWithinOneOfAnEdge)
{
  // A distance of exactly 1 still binds; at 1.01 the edge keeps line type 1 and no part is
  // produced.
  for (double off : {1.0, 1.01}) {
    auto b = RectanglePanel(3, 600, 400, 16);
    AddMark(*b, Pnt{300, -off}, 2);
    b->NewKromka();
    const bool bound = off <= 1.0;
    EXPECT_EQ(bound ? 1u : 0u, Bottom(*b).MasKromka.size()) << off;
    EXPECT_EQ(bound ? 8 : 1, Bottom(*b).tipl) << off;
    LegacyPrice::TMasDl parts;
    double g1, g2, s, dl, d1, d2, d3;
    b->Dai_ParamPaneli(g1, g2, s, dl, d1, d2, d3, parts);
    EXPECT_EQ(bound ? 1 : 0, parts.Count()) << off;
  }
}

TEST_F(EdgeBandsTest, TwoBandsOnOneEdgeSumTheirThickness)
{
  auto b = RectanglePanel(3, 600, 400, 16);
  AddMark(*b, Pnt{200, 0}, 0.4);
  AddMark(*b, Pnt{400, 0}, 2);
  b->NewKromka();
  EXPECT_EQ(8, Bottom(*b).tipl);
  // 0.4 + 2 = 2.4. An edge without a band keeps -1 as its thickness, not 0.
  EXPECT_NEAR(2.4, Bottom(*b).tolst, 1e-12);
  EXPECT_EQ(2u, Bottom(*b).MasKromka.size());
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(1, OutlineOf(*b).Items(i)->tipl);
    EXPECT_EQ(-1, OutlineOf(*b).Items(i)->tolst);
  }
  // Binding again starts from clean edges.
  b->NewKromka();
  EXPECT_NEAR(2.4, Bottom(*b).tolst, 1e-12);
  // And back into marks.
  b->OldKromka();
  // Each bound band becomes a mark of its own again, even when two share an edge.
  EXPECT_EQ(2, b->OblRasklad.Count());
}

TEST_F(EdgeBandsTest, OverhangCountsOnlyForNonNegativeGroups)
{
  for (double group : {-1.0, 3.0}) {
    auto b = RectanglePanel(3, 600, 400, 16);
    AddMark(*b, Pnt{300, 0}, 2, 10, group);
    b->NewKromka();
    LegacyPrice::TMasDl parts;
    double g1, g2, s, dl, d1, d2, d3;
    b->Dai_ParamPaneli(g1, g2, s, dl, d1, d2, d3, parts);
    ASSERT_EQ(1, parts.Count());
    // In group 3 the overhang of 10 is added at both ends, 600 + 2 * 10 = 620; in group -1 the
    // bare edge length stays.
    EXPECT_EQ(group < 0 ? 600 : 620, parts.Items(0).dlk1) << group;
    EXPECT_EQ(int(group), parts.Items(0).ParamFFF);
  }
}

TEST_F(EdgeBandsTest, GroupsOfOneMagnitudeMerge)
{
  auto b = RectanglePanel(3, 600, 400, 16);
  b->ParamM.AddNew("ЛДСП", "", 16, 0, 1);
  // Groups 3 and -3 become one part with the name of the first: length 600 + 400 = 1000, thickness
  // 2 + 1 = 3, area 1000 * 16. Group 0 makes a part of its own.
  AddMark(*b, Pnt{300, 0}, 2, 0, 3, 1, "Лента А");
  AddMark(*b, Pnt{600, 200}, 1, 0, -3, 1, "Лента Б");
  AddMark(*b, Pnt{300, 400}, 1, 0, 0, 1, "Лента В");
  b->NewKromka();
  LegacyPrice::TMasDl parts;
  parts.AddPar(0, "чужая", 0, 0, 0, 0, 0, 5, 0, 1); // a part of another panel stays
  double g1, g2, s, dl, d1, d2, d3;
  b->Dai_ParamPaneli(g1, g2, s, dl, d1, d2, d3, parts);
  ASSERT_EQ(3, parts.Count());
  EXPECT_EQ("чужая", parts.Items(0).imj);
  const LegacyPrice::TZapdl& m = parts.Items(1);
  EXPECT_EQ("Лента А", m.imj);
  EXPECT_EQ(3, m.ParamFFF);
  EXPECT_EQ(3, m.tl);
  EXPECT_EQ(1000, m.dlk1);
  EXPECT_EQ(1000 * 16, m.s);
  EXPECT_EQ("Лента В", parts.Items(2).imj);
  // Sizes: trimmed by 2 at the bottom, 1 at the right and the top.
  EXPECT_NEAR(397, g1 == 599 ? g2 : g1, 1e-9);
}

TEST_F(EdgeBandsTest, SizePairsFollowTheOrientation)
{
  struct Case {
    int Tip;
    std::string Orient;
    bool Swapped;
  } cases[] = {{2, "N", false}, {1, "N", true}, {3, "W", false}, {3, "H", true}};
  for (const Case& c : cases) {
    auto b = RectanglePanel(c.Tip, 600, 400, 16);
    b->SetOrient(c.Orient);
    double g1, g2, g11, g21, g12, g22;
    b->Dai_GabPaneli(g1, g2, g11, g21, g12, g22);
    EXPECT_EQ(c.Swapped ? 400 : 600, g1) << c.Tip << c.Orient;
    EXPECT_EQ(c.Swapped ? 600 : 400, g2) << c.Tip << c.Orient;
    // Without bands nothing is added or taken off, so the pairs agree.
    EXPECT_EQ(g1, g11);
    EXPECT_EQ(g2, g22);
  }
  // With bands the three pairs differ: cutting size, with outer bands, no allowance.
  auto b = RectanglePanel(2, 600, 400, 16);
  b->SetOrient("W");
  TKrepeg& k = AddMark(*b, Pnt{300, 0}, 2);
  // Param1 is the allowance. The height of 400 loses the band of 2 to give 398, gains the
  // allowance of 1 to give 399, and is 400 again with the band on.
  k.Param1 = 1;
  b->NewKromka();
  double g1, g2, g11, g21, g12, g22;
  b->Dai_GabPaneli(g1, g2, g11, g21, g12, g22);
  EXPECT_NEAR(399, g2, 1e-9);
  EXPECT_NEAR(398, g21, 1e-9);
  EXPECT_NEAR(400, g22, 1e-9);
}

TEST_F(EdgeBandsTest, BentPanelUnrolls)
{
  auto b = std::make_unique<TBlockM>(8, TPColor{});
  // An L of 1020 + 1020: the outline is its two faces, 2040 in all.
  AddLin(OutlineOf(*b), TLinSpec{TPColor{}, 1, LIN{{0, 0}, {1000, 0}}});
  AddLin(OutlineOf(*b), TLinSpec{TPColor{}, 1, LIN{{1000, 0}, {1000, 20}}});
  AddLin(OutlineOf(*b), TLinSpec{TPColor{}, 1, LIN{{1000, 20}, {0, 20}}});
  AddLin(OutlineOf(*b), TLinSpec{TPColor{}, 1, LIN{{0, 20}, {0, 0}}});
  b->ParamM.AddNew("ЛДСП", "", 16, 0, 1);
  b->Z = 720;
  double h, w;
  b->Dai_HW(h, w);
  // Half the outline's length less the thickness: 2040 / 2 - 16 = 1004. The height is Z.
  EXPECT_NEAR(1004, w, 1e-9);
  EXPECT_NEAR(720, h, 1e-9);
}

TEST_F(EdgeBandsTest, FastenerCountsIncludeTheHeadOfTheList)
{
  auto b = RectanglePanel(3, 600, 400, 16);
  // The padded name counts with the plain one, giving 3 with the very first entry included, and
  // the empty name is left out.
  for (const char* n : {"Конфирмат", " Конфирмат ", "Шкант", "", "Конфирмат"}) {
    TKrepeg& k = b->OblKrepPanel.Add(std::make_unique<TKrepeg>(1, 0));
    k.txt = n;
  }
  std::vector<std::pair<std::string, TKrepeg*>> mas;
  b->Dai_Krepeg(mas);
  ASSERT_EQ(2u, mas.size());
  EXPECT_EQ("Конфирмат", mas[0].first);
  // The number is kept in the fastener the result points to, so the panel must outlive mas.
  EXPECT_EQ(3, mas[0].second->TmpCnt);
  EXPECT_EQ(1, mas[1].second->TmpCnt);
}

TEST_F(EdgeBandsTest, TheMarkIsAKind25SignBuiltByTheServices)
{
  struct TCall {
    int Kind;
    Pnt P;
    TSignTexts Texts;
    Pnt Dir;
  };
  std::vector<TCall> calls;
  TDraftServices s;
  // The lambda writes into the local calls list, so the services have to be replaced before this
  // test ends.
  s.BuildMarkSign = [&](int Kind, const Pnt& P, const std::string& S1, double DX, double DY, const std::string& S2,
                        const std::string& S3, const std::string& S4) {
    calls.push_back({Kind, P, {S1, S2, S3, S4}, {DX, DY}});
  };
  SetCurrentDraftServices(s);
  FContext.Drafting.MstbTek = 2;
  TKrepeg k(0, 1);
  k.tp2 = {0, 0};
  k.tp22 = {30, 40};
  k.Param2 = -2.5;
  k.Uslimj = "К1";
  k.Diam = 5;
  k.BuildKromkaMark();
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ(25, calls[0].Kind);
  // The leader from (0, 0) to (30, 40) is 50 long; 10 along it is (6, 8).
  EXPECT_NEAR(6, calls[0].P.xp, 1e-9); // 20 / 2 along the leader
  EXPECT_NEAR(8, calls[0].P.yp, 1e-9);
  EXPECT_EQ((TSignTexts{"&2&", "", "2", "К1$(5)$"}), calls[0].Texts);
  ASSERT_EQ(1, k.OB->Count());
  auto* sign = dynamic_cast<TSpecznak*>(k.OB->Items(0));
  ASSERT_TRUE(sign);
  EXPECT_EQ(25, sign->nomspc);
  // The sign owns the leader line, so OB holds one element, not two.
  ASSERT_EQ(1, sign->Inner()->Count());
  EXPECT_EQ(2, sign->Inner()->Items(0)->tipl);

  k.Param1 = 1.5;
  k.TipIz = 0;
  k.BuildKromkaMark();
  ASSERT_EQ(2u, calls.size());
  EXPECT_EQ((TSignTexts{"", "2", "К1$(5)$", "&3&1.5"}), calls[1].Texts);
  // Building again replaces the former sign instead of adding a second one.
  EXPECT_EQ(1, k.OB->Count());

  SetCurrentDraftServices({});
  k.BuildKromkaMark(); // no builder: the leader alone
  EXPECT_EQ(1, k.OB->Count());
}

} // namespace
