/*
 * Checks how a panel turned in space is drawn as lines and circles in a plain buffer. DrawBlockM3D
 * takes a panel and two angles and replaces what the buffer held, which lets the tests draw into
 * FOut again without clearing it. Further down, TPrizma turns a contour into the segments of a
 * solid and TDuga3D cuts an arc into chords, both using a TTurn. The fixture sets another buffer
 * as the write target to see that drawing leaves it in place.
 */
#include "draft2d/base/DraftElemList.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/furniture2d/Turned3D.h"
#include "draft2d/furniture2d/tests/PanelTestSupport.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

namespace {

using namespace Unit3DDat;
constexpr double Pi = std::numbers::pi;

class Turned3DTest : public TModelTest {
protected:
  // Pointing OblWrite at a buffer other than FOut makes it visible if DrawBlockM3D does not put
  // the former target back.
  void SetUp() override { FModel.OblWrite = &FOther; }
  TOblBufer FOut{ScratchLayerNumber};
  TOblBufer FOther{ScratchLayerNumber};
};

int CountOf(const TOblBufer& B, uint8_t Kind)
{
  int n = 0;
  for (int i = 0; i < B.Count(); ++i)
    n += B.Items(i)->nom == Kind;
  return n;
}

// Each pair of angles looks straight at a panel of that kind, and the kinds share views in pairs:
// 1 and 9, 2 and 8, 3 and 7. The drawing must then have the coordinates of the flat outline.
TEST_F(Turned3DTest, TheViewOfItsOwnKindShowsTheContourUnchanged)
{
  struct Case {
    int Tip;
    double Fix, Fiz;
  } cases[] = {{1, Pi / 2, 0}, {9, Pi / 2, 0}, {2, 0, Pi / 2}, {8, 0, Pi / 2}, {3, 0, 0}, {7, 0, 0}};
  for (const Case& c : cases) {
    auto b = RectanglePanel(c.Tip, 600, 400, 16);
    DrawBlockM3D(FOut, *b, 1, c.Fix, c.Fiz);
    // The two faces coincide; the edges across the thickness are points and dropped.
    ASSERT_EQ(8, FOut.Count()) << c.Tip;
    for (int i = 0; i < FOut.Count(); ++i) {
      auto* l = dynamic_cast<TLin*>(FOut.Items(i));
      ASSERT_TRUE(l);
      const LIN& s = l->Tli;
      const LIN& o = dynamic_cast<TLin*>(OutlineOf(*b).Items(i / 2))->Tli;
      EXPECT_NEAR(o.pl1.xp, s.pl1.xp, 1e-9) << c.Tip << " " << i;
      EXPECT_NEAR(o.pl1.yp, s.pl1.yp, 1e-9) << c.Tip << " " << i;
      EXPECT_NEAR(o.pl2.xp, s.pl2.xp, 1e-9) << c.Tip << " " << i;
      EXPECT_NEAR(o.pl2.yp, s.pl2.yp, 1e-9) << c.Tip << " " << i;
      EXPECT_EQ(i % 2 == 0 ? 1 : 2, l->inkont);
    }
    EXPECT_EQ(&FOther, FModel.OblWrite);
  }
}

// Four outline edges give 16 segments: 8 on the two faces and 8 across the thickness, so those at
// a shared corner are not merged.
TEST_F(Turned3DTest, ARectangleIsSixteenSegmentsAndEndOnLinesAreDropped)
{
  auto b = RectanglePanel(3, 600, 400, 16);
  TTurn t{b->p, {0, 0, 0}};
  TPrizma prism(t, TPColor{}, OutlineOf(*b), 3, 0, 16);
  EXPECT_EQ(16u, prism.ml.size());
  // From the side (about X by a quarter): the faces are two lines 16 apart.
  DrawBlockM3D(FOut, *b, 1, Pi / 2, 0);
  std::vector<double> xs;
  for (int i = 0; i < FOut.Count(); ++i) {
    auto* l = dynamic_cast<TLin*>(FOut.Items(i));
    ASSERT_TRUE(l);
    // A segment seen end-on has length 0 in the drawing and must have been dropped.
    EXPECT_GT(PntDistance(l->Tli.pl1, l->Tli.pl2), 0);
    xs.push_back(l->Tli.pl1.xp);
    xs.push_back(l->Tli.pl2.xp);
  }
  EXPECT_LT(FOut.Count(), 16);
  const auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
  EXPECT_NEAR(16, *hi - *lo, 1e-9);
}

TEST_F(Turned3DTest, ACircleAlongItsAxisIsOneCircleFromTheSideChords)
{
  auto b = std::make_unique<TBlockM>(3, TPColor{});
  AddOkr(OutlineOf(*b), TOkrSpec{TPColor{}, 1, OKR{{100, 100}, 20}, -1});
  b->Z = 16;
  DrawBlockM3D(FOut, *b, 1, 0, 0);
  ASSERT_EQ(1, FOut.Count());
  auto* c = dynamic_cast<TOkr*>(FOut.Items(0));
  ASSERT_TRUE(c);
  EXPECT_EQ(20, c->TOk.RO);
  EXPECT_EQ((Pnt{100, 100}), c->TOk.pl1);

  // The second drawing replaces the first. A quarter turn shows the circle edge-on, so it can no
  // longer be a circle element and is drawn as chords.
  DrawBlockM3D(FOut, *b, 1, 0, Pi / 2);
  EXPECT_EQ(0, CountOf(FOut, ElemCircle));
  EXPECT_GT(CountOf(FOut, ElemLine), 2);
}

TEST_F(Turned3DTest, HiddenLineTypesAndDoorKindsDrawNothing)
{
  for (int tl : {4, 10}) {
    auto b = std::make_unique<TBlockM>(3, TPColor{});
    AddRectangle(OutlineOf(*b), TPColor{}, tl, Pnt{0, 0}, Pnt{10, 10});
    b->Z = 16;
    // The slanted angle makes sure that nothing is missing merely because it is seen end-on; the
    // line type alone keeps the buffer empty.
    DrawBlockM3D(FOut, *b, 1, 0, Pi / 4);
    EXPECT_EQ(0, FOut.Count()) << tl;
  }
  // For these kinds the prism itself has no segments, although the contour has an ordinary line
  // type.
  for (int tip : {4, 5, 6}) {
    TTurn t;
    TOblBufer contour(ScratchLayerNumber);
    AddRectangle(contour, TPColor{}, 1, Pnt{0, 0}, Pnt{10, 10});
    TPrizma prism(t, TPColor{}, contour, tip, 0, 16);
    EXPECT_TRUE(prism.ml.empty()) << tip;
  }
}

TEST_F(Turned3DTest, ArcChordSteps)
{
  TTurn t;
  // Below radius 0.5 a quarter of a quarter turn: a half circle is four chords.
  TDuga3D small(t, TPColor{}, Pnt3{}, 0.4, 0, Pi, 3, 1);
  EXPECT_EQ(5u, small.ml.size()); // four steps and the closing chord, which is empty
  const auto& last = small.ml.back();
  // The arc ends at angle Pi, where x is 0.4 * cos(Pi) = -0.4, so the closing chord reaches the
  // exact end.
  EXPECT_NEAR(-0.4, last->EndL.tp.xp, 1e-12);
  // Radius 100: the step is arctan(sqrt(1 - b^2)) with b = 1 - 0.5 / 100.
  TDuga3D big(t, TPColor{}, Pnt3{}, 100, 0, Pi, 3, 2);
  // The step comes to about 0.0995, and Pi / 0.0995 is about 31.6: 31 full steps and one closing
  // chord make 32.
  const double step = std::atan(std::sqrt(1 - 0.995 * 0.995));
  EXPECT_EQ(size_t(std::floor(Pi / step)) + 1, big.ml.size());
  // The last constructor argument is passed on to each chord's inkont; the first one shows it
  // here.
  EXPECT_EQ(2, big.ml.front()->inkont);
}

// The point lies 10 from the turn's centre along x. A quarter turn about z puts that distance on y
// and gives (10, 10, 5). With zero angles the point must come back exactly, hence the comparison
// without a tolerance.
TEST_F(Turned3DTest, TheBlockTurnTurnsAboutItsPosition)
{
  TTurn t{Pnt3{10, 0, 0}, {0, 0, Pi / 2}};
  const Pnt3 q = TurnPnt3D(t, Pnt3{20, 0, 5});
  EXPECT_NEAR(10, q.xp, 1e-12);
  EXPECT_NEAR(10, q.yp, 1e-12);
  EXPECT_NEAR(5, q.zp, 1e-12);
  TTurn none{Pnt3{10, 0, 0}, {0, 0, 0}};
  EXPECT_EQ((Pnt3{20, 0, 5}), TurnPnt3D(none, Pnt3{20, 0, 5}));
}

// The panel gives eight lines and its plastic one block at the end, with eight lines of its own.
// Plastic and block point at each other through AdrBlock and TMPAdres, and the block takes over
// the plastic's jrk.
TEST_F(Turned3DTest, PlasticsDrawIntoBlocksOfTheirOwn)
{
  auto b = RectanglePanel(3, 600, 400, 16);
  b->AddPlastik(true, LegacyPrice::TMaterial("Пластик", "", 1, 0, 1));
  b->OblPlastik.Items(0).jrk = true;
  DrawBlockM3D(FOut, *b, 1, 0, 0);
  ASSERT_EQ(9, FOut.Count());
  TElement* block = FOut.Items(8);
  EXPECT_EQ(ElemBlock, block->nom);
  EXPECT_EQ("~$PL0", block->Caption());
  EXPECT_EQ(&b->OblPlastik.Items(0), block->TMPAdres);
  EXPECT_EQ(block, b->OblPlastik.Items(0).AdrBlock);
  EXPECT_TRUE(block->jrk);
  EXPECT_EQ(8, block->Inner()->Count());
}

} // namespace
