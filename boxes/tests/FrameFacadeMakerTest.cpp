// The frame of a frame facade: its bars by frame type, the mitres, the filling area and
// the corner fasteners.
#include "boxes/FrameFacadeMaker.h"

#include "boxes/FrameFacadeParams.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/Profiles.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Checks the geometry TBoxesSetupFrameMaker produces for a facade 400 wide and 200 high. The
// fixture gives the verticals, top and bottom one shared profile. Each test adjusts Params,
// constructs a maker on the model, calls Make and only then reads the bars, the filling range from
// Gabs and the fasteners inside Block. Bars are compared as boxes in their owner's coordinates and
// fasteners as sorted x, y points, so neither check depends on the order in which the parts were
// created.
std::unique_ptr<TParamFurnProfileEnd> Profile(double X1, double X2, double Y1, double Y2)
{
  auto P = std::make_unique<TParamFurnProfileEnd>();
  P->X1 = X1;
  P->X2 = X2;
  P->Y1 = Y1;
  P->Y2 = Y2;
  return P;
}

TRange3d Box(TExtrusionBody* B)
{
  // The extents are in the body's own axes, with the bar's length along the extrusion, so they
  // must pass through the local matrix before they can be compared with facade coordinates.
  TVector3d Min = B->GMin(), Max = B->GMax();
  TransformGabarits(Min, Max, B->GetLocalMatrix());
  return TRange3d::Create(Min, Max);
}

// Compares corner by corner and does not require Min to lie below Max: the filling ranges expected
// here run from z = 5 to z = 0.
void ExpectRange(const TRange3d& R, TVector3d Min, TVector3d Max)
{
  EXPECT_NEAR(R.Min.x, Min.x, 1e-6);
  EXPECT_NEAR(R.Min.y, Min.y, 1e-6);
  EXPECT_NEAR(R.Min.z, Min.z, 1e-6);
  EXPECT_NEAR(R.Max.x, Max.x, 1e-6);
  EXPECT_NEAR(R.Max.y, Max.y, 1e-6);
  EXPECT_NEAR(R.Max.z, Max.z, 1e-6);
}

std::vector<std::pair<double, double>> FastenerPoints(TFurnBlock* Block)
{
  std::vector<std::pair<double, double>> Points;
  // Looks at direct children of the block only; the bars fail the cast and are skipped.
  for (int i = 0; i < Block->Count(); ++i)
    if (dynamic_cast<TFastener*>((*Block)[i]))
      Points.emplace_back(std::round((*Block)[i]->GetPositionX() * 1000) / 1000,
                          std::round((*Block)[i]->GetPositionY() * 1000) / 1000);
  // Sorting, together with the rounding to thousandths above, lets tests compare whole lists with
  // ==. Two fasteners at one point stay as two entries, so a doubled fastener fails the
  // comparison.
  std::sort(Points.begin(), Points.end());
  return Points;
}

class FrameMaker : public testing::Test {
protected:
  FrameMaker()
  {
    // P is destroyed when the constructor returns, while the tests use Params afterwards, so the
    // fixture relies on the setters not keeping this pointer.
    const auto P = Profile(20, 8, 20, 5);
    Params.SetProfile_Vert(P.get());
    Params.SetProfile_Top(P.get());
    Params.SetProfile_Bottom(P.get());
  }
  void SetScrew()
  {
    // A local as well: the maker reads the fastener from Params after S is gone.
    TScrewFastener S;
    S.d1 = 4;
    S.d2 = 3;
    S.h = 30;
    Params.SetFrameFast(&S);
    Params.FrameFastSetup = true;
  }
  TDesigner3D DS;
  TBoxesSetupParamsFrame Params;
  // Flat in z, which is why the bars' depth of 20 comes from the profile alone.
  const TRange3d Facade = TRange3d::Create({0, 0, 0}, {400, 200, 0});
};

TEST_F(FrameMaker, FullVerticalsWithTheTopReachingIntoThem)
{
  Params.FrameType = ftFullVert;
  Params.ProfileInsertTopEnabled = true;
  // Lengthens the top only: between the verticals it would run from 20 to 380, with the insert it
  // runs from 15 to 385, and the bottom keeps 20 to 380.
  Params.ProfileInsertTop = 5;
  TBoxesSetupFrameMaker M(DS.Model(), &Params, Facade);
  M.Make();
  ASSERT_NE(M.Block(), nullptr);
  EXPECT_EQ(M.Block()->Owner(), DS.Model());
  ExpectRange(Box(M.Vert(0)), {0, 0, 0}, {20, 200, 20});
  ExpectRange(Box(M.Vert(1)), {380, 0, 0}, {400, 200, 20});
  // Between the verticals plus the insert at each end.
  ExpectRange(Box(M.Top()), {15, 180, 0}, {385, 200, 20});
  ExpectRange(Box(M.Bottom()), {20, 0, 0}, {380, 20, 20});
  EXPECT_EQ(M.Top()->Name(), Params.Name_Profile_Top);
  EXPECT_EQ(M.Vert(0)->ClipPlanes().Count(), 0);
  // The filling reaches X1 - X2 under each bar and starts behind the reference faces.
  ExpectRange(M.Gabs(), {12, 12, 5}, {388, 188, 0});
}

TEST_F(FrameMaker, FullHorizontalsRunTheWholeWidth)
{
  Params.FrameType = ftFullHoriz;
  TBoxesSetupFrameMaker M(DS.Model(), &Params, Facade);
  M.Make();
  ExpectRange(Box(M.Top()), {0, 180, 0}, {400, 200, 20});
  ExpectRange(Box(M.Bottom()), {0, 0, 0}, {400, 20, 20});
  // Here the verticals give way: 200 less 20 for each horizontal leaves y from 20 to 180.
  ExpectRange(Box(M.Vert(0)), {0, 20, 0}, {20, 180, 20});
  ExpectRange(Box(M.Vert(1)), {380, 20, 0}, {400, 180, 20});
}

TEST_F(FrameMaker, MitredBarsAreFullSizeWithTwoClipPlanes)
{
  Params.FrameType = ftAngle45;
  TBoxesSetupFrameMaker M(DS.Model(), &Params, Facade);
  M.Make();
  ExpectRange(Box(M.Top()), {0, 180, 0}, {400, 200, 20});
  ExpectRange(Box(M.Vert(0)), {0, 0, 0}, {20, 200, 20});
  // Both cuts are at 45 degrees in the bar's own axes, z being its length. The first plane is z =
  // x through the start; the second is z = Thickness - x, so for the top, 400 long, d is 400 * S.
  const double S = 1 / std::sqrt(2.0);
  for (TExtrusionBody* B : {M.Vert(0), M.Vert(1), M.Top(), M.Bottom()}) {
    ASSERT_EQ(B->ClipPlanes().Count(), 2);
    const TPlane& A = B->ClipPlanes()[0];
    const TPlane& E = B->ClipPlanes()[1];
    EXPECT_NEAR(A.N.x, -S, 1e-12);
    EXPECT_NEAR(A.N.z, S, 1e-12);
    EXPECT_NEAR(A.d, 0, 1e-12);
    EXPECT_NEAR(E.N.x, -S, 1e-12);
    EXPECT_NEAR(E.N.z, -S, 1e-12);
    // Through the far end of the bar.
    EXPECT_NEAR(E.N.z * B->Thickness() + E.d, 0, 1e-9);
  }
  EXPECT_NEAR(M.Top()->Thickness(), 400, 1e-9);
  EXPECT_NEAR(M.Vert(0)->Thickness(), 200, 1e-9);
  ExpectRange(M.Gabs(), {12, 12, 5}, {388, 188, 0});
}

TEST_F(FrameMaker, OnlyVerticalsNarrowTheFillingAndGetNoFasteners)
{
  Params.FrameType = ftOnlyVert;
  // Differs from the fixture's profile only in Y2, so the 7 in the expected filling range shows
  // which value sets its depth.
  const auto V = Profile(20, 8, 20, 7);
  Params.SetProfile_Vert(V.get());
  Params.SetProfile_Top(nullptr);
  Params.SetProfile_Bottom(nullptr);
  SetScrew();
  TBoxesSetupFrameMaker M(DS.Model(), &Params, Facade);
  M.Make();
  EXPECT_EQ(M.Top(), nullptr);
  // In x the bars take 20 - 8 = 12 from each side; with no horizontals the filling keeps the full
  // height, 0 to 200.
  ExpectRange(M.Gabs(), {12, 0, 7}, {388, 200, 0});
  EXPECT_TRUE(FastenerPoints(M.Block()).empty());
  // The two verticals and nothing else, although a screw is set: without horizontals there are no
  // corner joints.
  EXPECT_EQ(M.Block()->Count(), 2);
}

TEST_F(FrameMaker, OnlyHorizontalsRunTheWholeWidthAndNarrowTheFillingInHeight)
{
  Params.FrameType = ftOnlyHoriz;
  const auto H = Profile(20, 8, 20, 6);
  Params.SetProfile_Top(H.get());
  Params.SetProfile_Bottom(H.get());
  // The verticals' deeper profile takes no part.
  const auto V = Profile(20, 8, 20, 9);
  Params.SetProfile_Vert(V.get());
  SetScrew();
  TBoxesSetupFrameMaker M(DS.Model(), &Params, Facade);
  M.Make();
  EXPECT_EQ(M.Vert(0), nullptr);
  EXPECT_EQ(M.Vert(1), nullptr);
  ExpectRange(Box(M.Top()), {0, 180, 0}, {400, 200, 20});
  ExpectRange(Box(M.Bottom()), {0, 0, 0}, {400, 20, 20});
  // The depth is 6 from the horizontals' Y2 and not 9 from the verticals', and the width stays
  // whole because no vertical is built.
  ExpectRange(M.Gabs(), {0, 12, 6}, {400, 188, 0});
  EXPECT_TRUE(FastenerPoints(M.Block()).empty());
  EXPECT_EQ(M.Block()->Count(), 2);
}

TEST_F(FrameMaker, OneScrewInTheMiddleOfEachJoint)
{
  Params.FrameType = ftFullVert;
  SetScrew();
  // One screw per joint, centred on the 20 wide end of the horizontal: y is 10 at the bottom and
  // 190 at the top, on the outer edges x = 0 and x = 400.
  Params.FrameFastOne = true;
  Params.FrameFastBaseSymmetr = true;
  TBoxesSetupFrameMaker M(DS.Model(), &Params, Facade);
  M.Make();
  const std::vector<std::pair<double, double>> Expected{{0, 10}, {0, 190}, {400, 10}, {400, 190}};
  EXPECT_EQ(FastenerPoints(M.Block()), Expected);
}

TEST_F(FrameMaker, TwoScrewsPerJointFromItsStart)
{
  Params.FrameType = ftFullHoriz;
  SetScrew();
  // The first screw sits 4 from the outer edge and the second 10 further, at 14. The right
  // vertical mirrors this: 400 - 4 = 396 and 400 - 14 = 386.
  Params.FrameFastX = 4;
  Params.FrameFastL = 10;
  TBoxesSetupFrameMaker M(DS.Model(), &Params, Facade);
  M.Make();
  // Joints run across the verticals' width at the top and bottom edges.
  const std::vector<std::pair<double, double>> Expected{{4, 0},   {4, 200},   {14, 0},   {14, 200},
                                                        {386, 0}, {386, 200}, {396, 0}, {396, 200}};
  EXPECT_EQ(FastenerPoints(M.Block()), Expected);
}

TEST_F(FrameMaker, MitredScrewsGetNoFastenersButMinifixesDo)
{
  Params.FrameType = ftAngle45;
  SetScrew();
  {
    // The maker works from a pointer to Params, so this one is finished and gone before the
    // fastener is replaced below.
    TBoxesSetupFrameMaker M(DS.Model(), &Params, Facade);
    M.Make();
    EXPECT_TRUE(FastenerPoints(M.Block()).empty());
  }
  TMiniFixFastener F;
  F.D = 15;
  F.H = 12;
  F.Y = 24;
  F.D1 = 8;
  F.H1 = 30;
  Params.SetFrameFast(&F);
  // Halfway along a mitre from (0, 0) to (20, 20) gives (10, 10); the other corners mirror it.
  Params.FrameFastOne = true;
  Params.FrameFastBaseSymmetr = true;
  TBoxesSetupFrameMaker M(DS.Model(), &Params, Facade);
  M.Make();
  // On the mitre diagonals, halfway.
  const std::vector<std::pair<double, double>> Expected{{10, 10}, {10, 190}, {390, 10}, {390, 190}};
  EXPECT_EQ(FastenerPoints(M.Block()), Expected);
}

TEST_F(FrameMaker, AMissingBarSkipsAllCornerFasteners)
{
  Params.FrameType = ftFullVert;
  Params.SetProfile_Bottom(nullptr);
  SetScrew();
  TBoxesSetupFrameMaker M(DS.Model(), &Params, Facade);
  M.Make();
  EXPECT_EQ(M.Bottom(), nullptr);
  // The two top joints are complete, yet they get no screws either, so the block holds just the
  // three bars.
  EXPECT_TRUE(FastenerPoints(M.Block()).empty());
  EXPECT_EQ(M.Block()->Count(), 3);
}

}  // namespace
