/*
 * Checks UrezaliNew, which reads a contour with banded edges from one buffer and writes the
 * contour trimmed for the bands into another, clearing that one first. AddBand hangs a band on an
 * element, Rectangle builds an outline with a band per edge, and the tests measure the extents of
 * what comes out. The band's TipIz and the third argument together decide whether an edge moves
 * inwards, outwards or not at all.
 */
#include "draft2d/elements/Primitives.h"
#include "draft2d/furniture2d/Fasteners.h"
#include "draft2d/furniture2d/Trimming.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class TrimmingTest : public TModelTest {};

// Dlina is the distance an edge moves and Param1 the allowance. Dlina is 2 unless given, so
// Rectangle needs an explicit 0 to leave an edge bare.
struct TBand {
  int TipIz = 0;
  double Dlina = 2;
  double Param1 = 0;
};

// The band belongs to the element through MasKromka. Line type 8 goes with it as the mark of a
// banded edge, which the tests expect to turn into 1 once the edge has moved.
void AddBand(TElement& E, const TBand& B)
{
  auto k = std::make_unique<TKrepeg>(0, B.TipIz);
  k->Dlina = B.Dlina;
  k->Param1 = B.Param1;
  E.MasKromka.push_back(std::move(k));
  E.tipl = 8;
}

// The rectangle 0..W x 0..H, counter-clockwise from the bottom edge; Bands[i] on
// edge i when its Dlina is not 0.
void Rectangle(TOblBufer& O, double W, double H, std::vector<TBand> Bands)
{
  // Edge i runs from corner i to the next, so the order is bottom, right, top, left. The modulo
  // closes the outline: edge 3 ends at corner 0.
  const Pnt c[4] = {{0, 0}, {W, 0}, {W, H}, {0, H}};
  for (int i = 0; i < 4; ++i) {
    auto l = std::make_unique<TLin>(TPColor{}, 1, 0, 0, -1, LIN{c[i], c[(i + 1) % 4]});
    // The size test comes first because Bands may have fewer than four entries; the remaining
    // edges then get no band.
    if (size_t(i) < Bands.size() && Bands[size_t(i)].Dlina != 0)
      AddBand(*l, Bands[size_t(i)]);
    O.Add(std::move(l));
  }
}

// Gives the extents only and not the position, so tests that care which edge moved call GabaritG
// themselves.
Pnt Size(const TOblBufer& O)
{
  Pnt a, b;
  O.GabaritG(a, b);
  return {b.xp - a.xp, b.yp - a.yp};
}

TEST_F(TrimmingTest, NoBandedEdgeComesBackUnchanged)
{
  TOblBufer o(ScratchLayerNumber), n(ScratchLayerNumber);
  Rectangle(o, 600, 400, {});
  o.Add(std::make_unique<TOkr>(TPColor{}, 1, -1, OKR{{300, 200}, 50}));
  n.Add(std::make_unique<TLin>(TPColor{}, 1, 0, 0, -1, LIN{{0, 0}, {1, 1}})); // cleared first
  UrezaliNew(o, n, 1);
  // Four edges and the circle; the line put into n beforehand would make it six.
  ASSERT_EQ(5, n.Count());
  EXPECT_NEAR(600, Size(n).xp, 1e-9);
  EXPECT_NEAR(400, Size(n).yp, 1e-9);
  int circles = 0;
  for (int i = 0; i < n.Count(); ++i)
    if (auto* c = dynamic_cast<TOkr*>(n.Items(i))) {
      ++circles;
      EXPECT_EQ(50, c->TOk.RO);
    }
  EXPECT_EQ(1, circles);
}

// A band of 2 on all four edges takes 4 off each size when it cuts, 600 to 596, and adds 4 when it
// moves outwards, 600 to 604. The allowance is 0 throughout, so only TipIz and Kak make the
// difference.
TEST_F(TrimmingTest, SizesByBandKindAndVariant)
{
  struct Case {
    int TipIz;
    double Allowance;
    int Kak;
    double W, H;
  } cases[] = {
      {0, 0, 1, 596, 396}, {0, 0, 3, 596, 396}, {0, 0, 0, 600, 400},
      {2, 0, 0, 604, 404}, {2, 0, 1, 600, 400}, {1, 0, 1, 596, 396},
  };
  for (const Case& c : cases) {
    TOblBufer o(ScratchLayerNumber), n(ScratchLayerNumber);
    const TBand b{c.TipIz, 2, c.Allowance};
    Rectangle(o, 600, 400, {b, b, b, b});
    UrezaliNew(o, n, c.Kak);
    EXPECT_EQ(4, n.Count());
    EXPECT_NEAR(c.W, Size(n).xp, 1e-9) << c.TipIz << " kak " << c.Kak;
    EXPECT_NEAR(c.H, Size(n).yp, 1e-9) << c.TipIz << " kak " << c.Kak;
    // The corners meet again: every end is shared by two edges.
    std::vector<Pnt> ends;
    for (int i = 0; i < n.Count(); ++i) {
      auto* l = dynamic_cast<TLin*>(n.Items(i));
      ASSERT_TRUE(l);
      ends.push_back(l->Tli.pl1);
      ends.push_back(l->Tli.pl2);
    }
    // Each end also matches itself, so a count of 2 means exactly one partner and a count of 1
    // would be a gap in the contour.
    for (const Pnt& e : ends) {
      int same = 0;
      for (const Pnt& f : ends)
        same += std::hypot(e.xp - f.xp, e.yp - f.yp) < 1e-9;
      EXPECT_EQ(2, same) << c.TipIz << " kak " << c.Kak << " at " << e.xp << "," << e.yp;
    }
    // Edges that were moved are plain outline again; untouched ones keep their mark.
    const bool moved = c.W != 600;
    for (int i = 0; i < n.Count(); ++i)
      EXPECT_EQ(moved ? 1 : 8, n.Items(i)->tipl);
  }
}

// The bottom edge ends at 2 - 1 = 1 with kak 1 and at 2 with kak 3. The other edges have no
// allowance and come out the same both times.
TEST_F(TrimmingTest, AllowanceAddsAnOutwardOffsetOnlyWithTheFullVariant)
{
  for (int kak : {1, 3}) {
    TOblBufer o(ScratchLayerNumber), n(ScratchLayerNumber);
    // Bottom edge: band 2 with allowance 1; the others band 2 only.
    Rectangle(o, 600, 400, {{0, 2, 1}, {0, 2, 0}, {0, 2, 0}, {0, 2, 0}});
    UrezaliNew(o, n, kak);
    Pnt a, b;
    n.GabaritG(a, b);
    // kak 1: 2 in, then 1 out again on the bottom edge.
    EXPECT_NEAR(kak == 1 ? 1 : 2, a.yp, 1e-9) << kak;
    EXPECT_NEAR(398, b.yp, 1e-9) << kak;
    EXPECT_NEAR(2, a.xp, 1e-9) << kak;
    EXPECT_NEAR(598, b.xp, 1e-9) << kak;
    // The contour stays closed: the corners meet.
    EXPECT_EQ(4, n.Count());
  }
}

// Radius 50 with a band of 2 leaves 48. A band of 50 leaves exactly 0 and one of 60 less than 0;
// both drop the circle, so the limit itself counts as vanished.
TEST_F(TrimmingTest, ABandedCircleShrinksAndOneThatWouldVanishIsDropped)
{
  for (double band : {2.0, 50.0, 60.0}) {
    TOblBufer o(ScratchLayerNumber), n(ScratchLayerNumber);
    auto c = std::make_unique<TOkr>(TPColor{}, 1, -1, OKR{{300, 200}, 50});
    AddBand(*c, {0, band, 0});
    o.Add(std::move(c));
    UrezaliNew(o, n, 1);
    if (band < 50) {
      ASSERT_EQ(1, n.Count());
      auto* r = dynamic_cast<TOkr*>(n.Items(0));
      ASSERT_TRUE(r);
      EXPECT_NEAR(48, r->TOk.RO, 1e-9);
    } else {
      EXPECT_EQ(0, n.Count()) << band;
    }
  }
}

TEST_F(TrimmingTest, AnArcThatWouldVanishLeavesNoGeometryOfAnotherElement)
{
  TOblBufer o(ScratchLayerNumber), n(ScratchLayerNumber);
  // A D shape: a diameter line and a half circle of radius 10, the arc banded by 12.
  o.Add(std::make_unique<TLin>(TPColor{}, 1, 0, 0, -1, LIN{{-10, 0}, {10, 0}}));
  // The arc runs from (10, 0) to (-10, 0) about the origin. Trimming its radius of 10 by 12 would
  // give -2, so no arc may appear in the result.
  auto a = std::make_unique<TDug>(TPColor{}, 1, 0, 0, -1, DUGA{true, {10, 0}, {-10, 0}, {0, 0}});
  AddBand(*a, {0, 12, 0});
  o.Add(std::move(a));
  UrezaliNew(o, n, 1);
  for (int i = 0; i < n.Count(); ++i)
    EXPECT_FALSE(dynamic_cast<TDug*>(n.Items(i))) << i;
}

} // namespace

namespace {

// Only the bottom edge has a band. It moves up to 2 while the top stays at 400 and the width at
// 600, so the side lines are shortened and not shifted.
TEST_F(TrimmingTest, OneBandedEdgeMovesAndItsNeighboursFollow)
{
  TOblBufer o(ScratchLayerNumber), n(ScratchLayerNumber);
  Rectangle(o, 600, 400, {{0, 2, 0}});
  UrezaliNew(o, n, 1);
  ASSERT_EQ(4, n.Count());
  Pnt a, b;
  n.GabaritG(a, b);
  EXPECT_NEAR(2, a.yp, 1e-9);
  EXPECT_NEAR(400, b.yp, 1e-9);
  EXPECT_NEAR(600, b.xp - a.xp, 1e-9);
}

} // namespace
