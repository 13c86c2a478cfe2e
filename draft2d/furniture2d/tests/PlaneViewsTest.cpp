/*
 * Checks what the 3D model says about a pair of panels (angle, offset, which side one lies on,
 * where their faces meet) and the views that lay one panel flat. Blocks are put into FLayer and
 * LoadModelObl builds FModel3D from them. Queries name panels by the number given last to
 * AddPanel, while Items() counts from 0. The GdePanel queries work on measured extents, so the
 * tests call Measure() after loading. The view methods leave their result in the shared
 * WireFrame().MatrixVida.
 */
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/furniture2d/WireFrame.h"
#include "draft2d/furniture2d/tests/SceneSupport.h"
#include "draft2d/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Karkas3D;
using namespace GprDatKarkas3D;
using SceneSupport::AddPanel;

namespace {

constexpr double Pi = std::numbers::pi;

class PlaneViewsTest : public TModelTest {
protected:
  TOblBufer FLayer{1};
  TModel3D FModel3D{1, "m"};
  void SetUp() override { WireFrame().MetodDrawTek = mdKarkasLine; }
  // The panels' view lines and extents in model axes.
  void Measure()
  {
    // The sum matrix is shared state; starting from the unit matrix keeps an earlier view from
    // turning the measured extents.
    WireFrame().SumMatrixTek.LoadOneMatrix();
    for (int i = 0; i < FModel3D.Count(); ++i)
      FModel3D.Items(i).ZapolniSpLine3D();
  }
};

TEST_F(PlaneViewsTest, ParallelPanelsTheirAngleAndOffset)
{
  AddPanel(FLayer, 3, 300, 200, 16, {0, 0, 0}, {}, 0, 1);
  TBlockM& second = AddPanel(FLayer, 3, 300, 200, 18, {50, 0, 0}, {}, 0, 2);
  FModel3D.LoadModelObl(FLayer);
  EXPECT_EQ(0, FModel3D.GetAngleFromPanels(1, 2));
  EXPECT_NEAR(50, FModel3D.GetSmeschenie(1, 2), 1e-9);
  double sm = 0;
  bool same = false;
  FModel3D.GetSmeschenie1(1, 2, 1, 1, sm, same);
  EXPECT_NEAR(50, sm, 1e-9);
  EXPECT_TRUE(same);
  // The first panel's far face is at 16, so the distance is 50 - 16 = 34, negative because it is
  // measured along the turned normal.
  FModel3D.GetSmeschenie1(1, 2, 2, 1, sm, same); // from the first one's far face, turned
  EXPECT_NEAR(-34, sm, 1e-9);
  EXPECT_FALSE(same);
  FModel3D.GetSmeschenie1(1, 2, 1, 2, sm, same); // to the second one's far face
  // The second panel's far face: 50 + 18 = 68.
  EXPECT_NEAR(68, sm, 1e-9);
  EXPECT_FALSE(same);
  // Turned by pi about y: facing the other way, the offset less its thickness.
  FModel3D.Items(1).FiY = Pi;
  EXPECT_NEAR(Pi, FModel3D.GetAngleFromPanels(1, 2), 1e-9);
  EXPECT_NEAR(50 - second.Z, FModel3D.GetSmeschenie(1, 2), 1e-9);
  // Not parallel: no offset.
  FModel3D.Items(1).FiY = 0.3;
  // -1e20 is the answer for "no offset", so callers must compare with it before using the number.
  EXPECT_EQ(-1e20, FModel3D.GetSmeschenie(1, 2));
  FModel3D.GetSmeschenie1(1, 2, 1, 1, sm, same);
  EXPECT_EQ(-1e20, sm);
}

TEST_F(PlaneViewsTest, AMissingPanelGivesTheNeutralAnswers)
{
  AddPanel(FLayer, 3, 300, 200, 16, {0, 0, 0}, {}, 0, 1);
  FModel3D.LoadModelObl(FLayer);
  Measure();
  // Zero is also the angle of parallel panels, so this answer alone does not tell that a panel is
  // missing.
  EXPECT_EQ(0, FModel3D.GetAngleFromPanels(1, 9));
  EXPECT_EQ(-1e20, FModel3D.GetSmeschenie(1, 9));
  double sm = 0;
  // Starts as the opposite of the expected answer to show that the output is written even when a
  // panel is missing; the values below serve the same end.
  bool same = true;
  FModel3D.GetSmeschenie1(9, 1, 1, 1, sm, same);
  EXPECT_EQ(-1e20, sm);
  EXPECT_FALSE(same);
  int gde = 5;
  double dist = 5;
  LIN lp{{1, 2}, {3, 4}};
  FModel3D.GdePanelVerhNiz(1, 9, 1, gde, dist, lp);
  EXPECT_EQ(0, gde);
  EXPECT_EQ(0, dist);
  EXPECT_EQ(LIN{}, lp);
}

struct TGdeCase {
  double A2, B2; // the second panel's range along z
  int Gde;
  double Dist;
};

// GoogleTest calls this to show the case in its messages instead of raw bytes.
void PrintTo(const TGdeCase& C, std::ostream* Os) { *Os << "[" << C.A2 << ", " << C.B2 << "]"; }

class WhereTheSecondPanelLies : public PlaneViewsTest, public ::testing::WithParamInterface<TGdeCase> {};

TEST_P(WhereTheSecondPanelLies, AlongTheAxisAgainstTheFirstOnesRange)
{
  const TGdeCase& c = GetParam();
  AddPanel(FLayer, 3, 300, 200, 16, {0, 0, 0}, {}, 0, 1);
  // The thickness B2 - A2 and the position A2 along xp, which is z in the scene, make the panel
  // fill exactly A2 to B2.
  AddPanel(FLayer, 3, 100, 100, c.B2 - c.A2, {c.A2, 20, 30}, {}, 0, 2);
  FModel3D.LoadModelObl(FLayer);
  Measure();
  int gde = 5;
  double dist = 5;
  LIN lp{{1, 2}, {3, 4}};
  FModel3D.GdePanelPeredZad(1, 2, 1, gde, dist, lp);
  EXPECT_EQ(c.Gde, gde);
  EXPECT_NEAR(c.Dist, dist, 1e-9);
  EXPECT_EQ(LIN{}, lp); // parallel faces do not meet
}

// The first panel fills 0 to 16. Side 1 gives A2 - 16, so 20 gives 4 and 10 gives -6; side -1
// gives 0 - B2, so -4 gives 4. A range that covers the first one gives 0 and 0. The range 4 to 12
// is -12 from either side and is reported as -1.
INSTANTIATE_TEST_SUITE_P(Ranges, WhereTheSecondPanelLies,
                         ::testing::Values(TGdeCase{20, 36, 1, 4}, TGdeCase{-20, -4, -1, 4},
                                           TGdeCase{10, 26, 1, -6}, TGdeCase{-10, 26, 0, 0},
                                           TGdeCase{4, 12, -1, -12}));

struct TMeetCase {
  const char* Name;
  int Tip1, Tip2;
  Pnt3 P2;
  bool AlongY; // GdePanelVerhNiz, else GdePanelLevoPravo
  bool LineAcross; // the meeting line runs along the drawing's x, else its y
  double Offset;   // the drawing coordinate across it
};

void PrintTo(const TMeetCase& C, std::ostream* Os) { *Os << C.Name; }

class WhereTheFacesMeet : public PlaneViewsTest, public ::testing::WithParamInterface<TMeetCase> {};

// A line of 50 units in the first panel's drawing plane where the two faces meet.
TEST_P(WhereTheFacesMeet, InTheFirstPanelsDrawingPlane)
{
  const TMeetCase& c = GetParam();
  AddPanel(FLayer, c.Tip1, 500, 700, 16, {0, 0, 0}, {}, 0, 1);
  AddPanel(FLayer, c.Tip2, 300, 500, 16, c.P2, {}, 0, 2);
  FModel3D.LoadModelObl(FLayer);
  Measure();
  int gde = 5;
  double dist = 5;
  LIN lp;
  if (c.AlongY)
    FModel3D.GdePanelVerhNiz(1, 2, 1, gde, dist, lp);
  else
    FModel3D.GdePanelLevoPravo(1, 2, 1, gde, dist, lp);
  EXPECT_EQ(-1, gde); // inside the first one's range
  // These two pick the coordinate across and along the expected line, so one set of checks serves
  // both directions.
  const auto across = [&](const Pnt& P) { return c.LineAcross ? P.yp : P.xp; };
  const auto along = [&](const Pnt& P) { return c.LineAcross ? P.xp : P.yp; };
  EXPECT_NEAR(c.Offset, across(lp.pl1), 1e-9);
  EXPECT_NEAR(c.Offset, across(lp.pl2), 1e-9);
  // The length is fixed but not which end comes first, hence the absolute value.
  EXPECT_NEAR(50, std::fabs(along(lp.pl2) - along(lp.pl1)), 1e-9);
}

// On a front panel drawing x runs along zp, so a side panel at zp 100 meets it in a line at x =
// 100. On a side panel drawing y is the height, so a shelf at yp 100 meets it at y = 100.
INSTANTIATE_TEST_SUITE_P(Panels, WhereTheFacesMeet,
                         ::testing::Values(TMeetCase{"side_at_x_100_on_a_front", 3, 1, {0, 0, 100}, false, false, 100},
                                           TMeetCase{"shelf_at_height_100_on_a_side", 1, 2, {0, 100, 16}, true, true,
                                                     100}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(PlaneViewsTest, AnglesNearARightAngle)
{
  AddPanel(FLayer, 3, 300, 200, 16, {0, 0, 0}, {}, 0, 1);
  AddPanel(FLayer, 1, 300, 200, 16, {0, 0, 0}, {}, 0, 2);
  FModel3D.LoadModelObl(FLayer);
  TPanel3D& q = FModel3D.Items(1);
  q.FiZ = 0.5;
  q.FiX = 0.01;
  // One value on each side of the snapping limit: acos(0.0045) is about 1.5663 and is returned as
  // such, while 0.00009 is close enough to give exactly Pi / 2.
  for (const double dot : {0.0045, 0.00009}) {
    // The turn about y that tips the second normal to z = dot (turns below the
    // drafting tolerance alone would not turn it at all).
    double lo = -0.2, hi = 0.2;
    // Whether z grows with the angle decides which bound the search below has to move.
    const bool rising = [&] {
      q.FiY = lo;
      const double z0 = q.GetNormal().z;
      q.FiY = hi;
      return q.GetNormal().z > z0;
    }();
    // Halving the 0.4 wide bracket 200 times goes well beyond double precision; the assertion
    // after the loop confirms that the target was reached.
    for (int i = 0; i < 200; ++i) {
      q.FiY = (lo + hi) / 2;
      ((q.GetNormal().z < dot) == rising ? lo : hi) = q.FiY;
    }
    ASSERT_NEAR(dot, q.GetNormal().z, 1e-12);
    const double a = FModel3D.GetAngleFromPanels(1, 2);
    if (dot > 0.001) {
      EXPECT_NEAR(1.5663, a, 5e-5);
      EXPECT_NE(Pi / 2, a);
    } else {
      EXPECT_EQ(Pi / 2, a);
    }
  }
}

TEST_F(PlaneViewsTest, APlaneViewFromTheRightOfASideUsesNoTurnAtAll)
{
  AddPanel(FLayer, 1, 300, 200, 16, {40, 10, 70}, {}, 0, 4);
  FModel3D.LoadModelObl(FLayer);
  EXPECT_TRUE(EqualMatrix44(IdentityMatrix44(), GetMatrixNaprVzgl(FModel3D.Items(0), nvSprava)));
  FModel3D.PanelVPlane(4, nvSprava);
  EXPECT_TRUE(EqualMatrix44(IdentityMatrix44(), WireFrame().MatrixVida));
  // The view must also leave no matrix behind in the running sum.
  EXPECT_EQ(0, WireFrame().SumMatrixTek.Count());
}

TEST_F(PlaneViewsTest, APlaneViewShowsATurnedPanelStraightOn)
{
  TBlockM& b = AddPanel(FLayer, 3, 300, 200, 16, {10, 20, 30}, {}, 0, 3);
  AddPanel(FLayer, 3, 100, 100, 16, {200, 0, 0}, {}, 0, 5);
  FModel3D.LoadModelObl(FLayer);
  TPanel3D& p = FModel3D.Items(0);
  p.FiX = 0.3;
  p.FiY = -0.7;
  // This variant finds the panel by its block's address; the others take its number.
  FModel3D.PanelVPlaneAdr(&b, nvSperedi);
  int straight = 0;
  // C is the z part of a face normal in the view, so exactly one face looking straight at the
  // viewer means the panel lies flat despite its two turns.
  for (int f = 0; f < p.Items(0).Count(); ++f)
    straight += std::fabs(p.Items(0).Items(f).C - 1) < 1e-9;
  EXPECT_EQ(1, straight);
  // Every panel of the model got its view lines; the view from the back turns it.
  EXPECT_GT(FModel3D.Items(1).Items(0).Items(0).SpLine3D.Count(), 0);
  FModel3D.PanelVPlane(3, nvSzadi);
  int away = 0;
  // From the back the tpNiz face must point straight away, which gives C = -1.
  for (int f = 0; f < p.Items(0).Count(); ++f)
    away += std::fabs(p.Items(0).Items(f).C + 1) < 1e-9 && p.Items(0).Items(f).Poverhn == tpNiz;
  EXPECT_EQ(1, away);
  // No plastic 0 of that panel: nothing changes.
  const ZMatrix44 before = WireFrame().MatrixVida;
  FModel3D.PlastikVPlane(3, 0, nvSprava);
  EXPECT_TRUE(EqualMatrix44(before, WireFrame().MatrixVida));
  // Marking the panel as plastic 0 gives the same call something to find, so this time the view
  // changes.
  p.NomPlastika = 0;
  FModel3D.PlastikVPlane(3, 0, nvSprava);
  EXPECT_FALSE(EqualMatrix44(before, WireFrame().MatrixVida));
}

} // namespace
