// The panel's queries against the model and the camera, its coordinate helpers on flat
// and bent panels, and mirroring.
#include "furniture/FurnPanel.h"

#include "kernel3d/Camera3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Kernel3DError.h"
#include "kernel3d/Model3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr double Pi = std::numbers::pi;

class PanelQuery : public testing::Test {
protected:
  // The rectangle runs from the origin to (W, H), its elements numbered bottom 0, right 1, top 2,
  // left 3; the edge tests rely on that order. The panel is not built here, so a test that needs
  // triangles calls Build itself.
  TFurnPanel* NewPanel(double W = 600, double H = 400)
  {
    auto* p = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
    p->SetThickness(16);
    p->MakeRectangleContour(W, H);
    return p;
  }
  // GoogleTest makes a new fixture for each test and each parameter, so a neighbour board from one
  // case cannot stop the rays of the next.
  TDesigner3D DS;
};

void ExpectNear(const TVector3d& A, const TVector3d& B, double Tol = 1e-9)
{
  EXPECT_NEAR(A.x, B.x, Tol);
  EXPECT_NEAR(A.y, B.y, Tol);
  EXPECT_NEAR(A.z, B.z, Tol);
}

// Turns the camera until it looks along Dir.
void LookAlong(TCamera3D& Camera, const TVector3d& Dir)
{
  // RotateTo may leave the camera looking the opposite way along the same axis. A negative dot
  // product shows this, and turning to the opposite vector then brings the view round.
  Camera.RotateTo(Dir);
  if (Camera.ViewDirection() * Dir < 0) {
    Camera.RotateTo(-Dir);
  }
  // Checks the helper's own result, so that a wrong view is reported here and not just as a wrong
  // face or edge later. The match holds to 1e-9, not exactly.
  ExpectNear(Camera.ViewDirection(), Dir, 1e-9);
}

// ---- texture direction in the model ----------------------------------------------------

struct OrientCase {
  const char* Name;
  TVector3d Axis;
  // Radians, applied by a single Rotate to a panel still in its first placement.
  double Angle;
  TFurnTextureOrientation In, Out;
  // GoogleTest finds this by argument lookup and prints the case's name in place of the raw bytes
  // of the struct.
  friend void PrintTo(const OrientCase& c, std::ostream* os) { *os << c.Name; }
};

class PanelOrientation : public PanelQuery, public testing::WithParamInterface<OrientCase> {};

TEST_P(PanelOrientation, HorizontalAndVerticalFollowThePlacement)
{
  const OrientCase& c = GetParam();
  TFurnPanel* p = NewPanel();
  p->Rotate(c.Axis, c.Angle);
  EXPECT_EQ(p->CalcOrientation(c.In), c.Out);
}

// A quarter turn about z lays the panel's x axis along the model's y and its y axis along the
// model's x, so horizontal and vertical change places. The exchange needs both: x off level and y
// level. About x the first fails, in the oblique case the second. Custom and none pass through
// under the same turn that exchanges the others.
INSTANTIATE_TEST_SUITE_P(
    Placements, PanelOrientation,
    testing::Values(OrientCase{"FlatHorizontal", ZAxis, 0, ftoHorizontal, ftoHorizontal},
                    // x axis rising, y axis level: exchanged.
                    OrientCase{"TurnedHorizontal", ZAxis, Pi / 2, ftoHorizontal, ftoVertical},
                    OrientCase{"TurnedVertical", ZAxis, Pi / 2, ftoVertical, ftoHorizontal},
                    OrientCase{"TurnedCustom", ZAxis, Pi / 2, ftoCustom, ftoCustom},
                    OrientCase{"TurnedNone", ZAxis, Pi / 2, ftoNone, ftoNone},
                    // x stays level.
                    OrientCase{"AboutX", XAxis, Pi / 2, ftoHorizontal, ftoHorizontal},
                    // x rises but so does y.
                    OrientCase{"Oblique", TVector3d(1, 1, 1), 1.0, ftoVertical, ftoVertical}),
    [](const testing::TestParamInfo<OrientCase>& i) { return std::string(i.param.Name); });

// ---- the face the camera sees ------------------------------------------------------------

struct FaceCase {
  const char* Name;
  // The direction the camera looks in, not where it stands: (0, 0, -1) looks down from above.
  TVector3d ViewDir;
  bool TurnPanel;  // half a turn about the y axis
  TFurnPanelFaceType Face;
  friend void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.Name; }
};

class PanelVisibleFace : public PanelQuery, public testing::WithParamInterface<FaceCase> {};

TEST_P(PanelVisibleFace, ByTheFirstClearComponent)
{
  const FaceCase& c = GetParam();
  TFurnPanel* p = NewPanel();
  if (c.TurnPanel) {
    // Half a turn about y points the front face's normal down, so the same view from above must
    // now give the back.
    p->Rotate(YAxis, Pi);
  }
  LookAlong(*DS.Camera(), c.ViewDir);
  EXPECT_EQ(p->FindVisibleFace(), c.Face);
}

// A negative deciding component gives the front, a positive one the back. For (0, 1, 0) z is zero,
// so y = 1 decides: back. As the camera is set to within 1e-9, a z of rounding size must not count
// as the deciding one.
INSTANTIATE_TEST_SUITE_P(
    Views, PanelVisibleFace,
    testing::Values(FaceCase{"FromAbove", {0, 0, -1}, false, fpfFront}, FaceCase{"FromBelow", {0, 0, 1}, false, fpfBack},
                    FaceCase{"TurnedFromAbove", {0, 0, -1}, true, fpfBack},
                    // Edge on: y decides, then x.
                    FaceCase{"AlongPlusY", {0, 1, 0}, false, fpfBack}, FaceCase{"AlongMinusY", {0, -1, 0}, false, fpfFront},
                    FaceCase{"AlongPlusX", {1, 0, 0}, false, fpfBack}),
    [](const testing::TestParamInfo<FaceCase>& i) { return std::string(i.param.Name); });

TEST_F(PanelQuery, NoCameraIsAClearError)
{
  TDesigner3D bare;
  bare.DeleteViewport(bare.ActiveViewport());
  // Without this precondition the expected errors below would prove nothing about a missing
  // camera.
  ASSERT_EQ(bare.Camera(), nullptr);
  auto* p = TObject3D::CreateOwned<TFurnPanel>(bare.Model());
  p->MakeRectangleContour(600, 400);
  p->Build();
  EXPECT_THROW(p->FindVisibleFace(), E3DError);
  // A distance of 0 asks the camera; a positive one sends rays to the neighbours, as the edge
  // cases do.
  EXPECT_THROW(p->IsButtVisible(0, 0), E3DError);
}

// ---- free edges ---------------------------------------------------------------------------

struct EdgeCase {
  const char* Name;
  double NeighbourX;   // x of a 16 x 400 board standing against the right side; 0 none
  double MaxDistance;
  bool Right, Bottom;  // visible: element 1, element 0
  friend void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.Name; }
};

class PanelEdges : public PanelQuery, public testing::WithParamInterface<EdgeCase> {};

TEST_P(PanelEdges, RaysFindNeighbours)
{
  const EdgeCase& c = GetParam();
  TFurnPanel* p = NewPanel();
  p->Build();
  if (c.NeighbourX > 0) {
    // The neighbour goes into the same model and fills x from NeighbourX to NeighbourX + 16 over
    // the full height of the right side. It is built too, so that it has triangles to be hit.
    TFurnPanel* n = NewPanel(16, 400);
    n->SetPosition(TVector3d(c.NeighbourX, 0, 0));
    n->Build();
  }
  EXPECT_EQ(p->IsButtVisible(1, c.MaxDistance), c.Right);
  EXPECT_EQ(p->IsButtVisible(0, c.MaxDistance), c.Bottom);
  // An element without prepared element is never visible.
  EXPECT_FALSE(p->IsButtVisible(7, c.MaxDistance));
}

// The right side lies at x 600, so a board at 700 leaves a gap of 100: a reach of 50 misses it and
// the edge stays visible, a reach of 150 finds it. At 600 the gap is zero and still counts as
// covered. The bottom stays free throughout.
INSTANTIATE_TEST_SUITE_P(Neighbours, PanelEdges,
                         testing::Values(EdgeCase{"Alone", 0, 100, true, true},
                                         EdgeCase{"Touching", 600, 100, false, true},
                                         EdgeCase{"BeyondReach", 700, 50, true, true},
                                         EdgeCase{"WithinReach", 700, 150, false, true}),
                         [](const testing::TestParamInfo<EdgeCase>& i) { return std::string(i.param.Name); });

TEST_F(PanelQuery, CameraDecidesWithoutDistance)
{
  TFurnPanel* p = NewPanel();
  p->Build();
  TCamera3D* camera = DS.Camera();
  // In a parallel view the direction alone decides. With perspective the camera's position would
  // count as well, and a side could show at the rim of a view from straight above.
  camera->SetPerspective(false);
  // Looking along +x: the left side (element 3) faces the camera, the right one not.
  LookAlong(*camera, TVector3d(1, 0, 0));
  // The left side's outward normal (-1, 0, 0) points against the view, the right side's (1, 0, 0)
  // along with it.
  EXPECT_TRUE(p->IsButtVisible(3, 0));
  EXPECT_FALSE(p->IsButtVisible(1, 0));
  // Looking straight down no side faces the camera.
  LookAlong(*camera, TVector3d(0, 0, -1));
  for (int i = 0; i < 4; ++i) {
    // Side normals lie in the panel's plane, at right angles to this view. A side seen exactly
    // edge on counts as not visible.
    EXPECT_FALSE(p->IsButtVisible(i, 0)) << i;
  }
}

// ---- coordinates and the bend -----------------------------------------------------------

TEST_F(PanelQuery, FlatCoordinatesAreTheObjectTransform)
{
  TFurnPanel* p = NewPanel();
  p->SetPosition(TVector3d(10, 20, 30));
  p->Rotate(ZAxis, Pi / 2);
  const TVector3d local(100, 50, 8);
  const TVector3d global = p->V3DObjectToGlobal(local);
  ExpectNear(global, p->ObjectToGlobal(local));
  ExpectNear(p->V3DGlobalToObject(global), local);
  // The flat form drops the height; the way back below has to be given it again, here 8.
  const T2DPoint flat = p->P2DGlobalToObject(global);
  EXPECT_NEAR(flat.x, 100, 1e-9);
  EXPECT_NEAR(flat.y, 50, 1e-9);
  ExpectNear(p->P2DObjectToGlobal(T2DPoint(100, 50), 8), global);
  // Directions must turn with the panel but not take up its position (10, 20, 30).
  ExpectNear(p->N3DObjectToGlobal(XAxis), p->NObjectToGlobal(XAxis));
  ExpectNear(p->N3DGlobalToObject(YAxis), p->NGlobalToObject(YAxis));
  ExpectNear(p->BendVertex(local), local);
  ExpectNear(p->UnbendVertex(local), local);
}

struct BendCase {
  const char* Name;
  bool Arc;             // quarter arc of radius 100 about (0,0) from (100,0), else a line
  TVector3d Flat, Bent; // panel coordinates
  TVector3d Normal;     // the bent image of (0, 0, 1)
  friend void PrintTo(const BendCase& c, std::ostream* os) { *os << c.Name; }
};

class PanelBend : public PanelQuery, public testing::WithParamInterface<BendCase> {};

TEST_P(PanelBend, BendsAndUnrolls)
{
  const BendCase& c = GetParam();
  TFurnPanel* p = NewPanel(1000, 400);
  T2DElemList line;
  if (c.Arc) {
    line.AddArc(T2DPoint(100, 0), T2DPoint(0, 100), T2DPoint(0, 0), true);
  } else {
    line.AddLine(0, 0, 1000, 0);
  }
  p->SetBentContour(&line);
  p->SetBent(true);
  // Prepares the outline without a full build, which is enough for the transforms.
  p->CalcContourList();
  TVector3d pt = c.Flat;
  TVector3d n = ZAxis;
  // Point and normal are both changed in place; the last argument asks for the normal as well.
  p->BentVNTransform(pt, n, true);
  ExpectNear(pt, c.Bent, 1e-9);
  ExpectNear(n, c.Normal, 1e-9);
  // Unrolling the bent point gives the flat one back.
  ExpectNear(p->V3DGlobalToObject(p->ObjectToGlobal(pt)), c.Flat, 1e-9);
}

// Panel x is measured along the bend line, y stays, and the line's own y becomes z. On the arc 50
// * Pi over radius 100 is a quarter turn, so the point lands at (0, 20, 100). Height goes to the
// left of the line, here towards the centre: 10 up leaves a radius of 90, hence z 90 and the
// normal (0, 0, -1).
INSTANTIATE_TEST_SUITE_P(Lines, PanelBend,
                         testing::Values(BendCase{"Line", false, {300, 20, 5}, {300, 20, 5}, {0, 0, 1}},
                                         BendCase{"ArcTop", true, {50 * Pi, 20, 0}, {0, 20, 100}, {0, 0, -1}},
                                         BendCase{"ArcInside", true, {50 * Pi, 20, 10}, {0, 20, 90}, {0, 0, -1}},
                                         BendCase{"ArcStart", true, {0, 0, 10}, {90, 0, 0}, {-1, 0, 0}}),
                         [](const testing::TestParamInfo<BendCase>& i) { return std::string(i.param.Name); });

TEST_F(PanelQuery, BendBeyondTheLineGoesOnAlongItsLastElement)
{
  TFurnPanel* p = NewPanel(1000, 400);
  T2DElemList line;
  line.AddLine(0, 0, 100, 0);
  line.AddLine(100, 0, 100, 100);
  p->SetBentContour(&line);
  // The line is 200 long. Of 250, the first element uses 100 and the other 150 go up along the
  // second, 50 past its end.
  TVector3d pt(250, 0, 0), n;
  p->BentVNTransform(pt, n, false);
  ExpectNear(pt, TVector3d(100, 0, 150));
  // Before the start the first element goes back.
  pt = TVector3d(-30, 0, 0);
  p->BentVNTransform(pt, n, false);
  ExpectNear(pt, TVector3d(-30, 0, 0));
}

TEST_F(PanelQuery, UnrollingKeepsTheFlatOriginWithBands)
{
  TFurnPanel* p = NewPanel(1000, 400);
  for (int i = 0; i < 4; ++i) {
    TFurnButt* b = p->Butts().Add();
    b->ElemIndex = i;
    b->Thickness = 2;
  }
  T2DElemList line;
  line.AddArc(T2DPoint(1000, 0), T2DPoint(-1000, 0), T2DPoint(0, 0), true);
  p->SetBentContour(&line);
  p->SetBent(true);
  p->Build();
  // The bands push the prepared outline out to the left of the flat origin. Were its minimum zero,
  // an offset wrongly taken from it would not show in the round trip below.
  ASSERT_LT(p->ContourSizeMin().x, 0);
  TVector3d pt(400, 30, 4), n;
  p->BentVNTransform(pt, n, false);
  ExpectNear(p->V3DGlobalToObject(p->ObjectToGlobal(pt)), TVector3d(400, 30, 4), 1e-9);
}

// ---- mirroring ------------------------------------------------------------------------------

TEST_F(PanelQuery, MirrorAcrossTheYAxis)
{
  TFurnPanel* p = NewPanel();
  T2DElemList bend;
  bend.AddLine(0, 0, 600, 0);
  p->SetBentContour(&bend);
  TFurnCut* groove = p->Cuts().Add();
  groove->Trajectory().AddLine(100, 200, 500, 200);
  // The section lies to one side of its path, so that mirroring shows: x 1 to 3 must become -3 to
  // -1.
  groove->Contour().AddRectangle(1, 12, 3, 20);
  TFurnCut* plankEnd = p->Cuts().Add();
  plankEnd->CutType = fctPlankEnd;
  plankEnd->IndexOfPanelElem = 1;
  plankEnd->Trajectory().AddLine(600, 0, 600, 400);
  TFurnButt* band = p->Butts().Add();
  band->ElemIndex = 1;
  p->SymmetryOY();
  // The box starts inside out, so that the first point measured sets both corners.
  T2DPoint mn{1e9, 1e9}, mx{-1e9, -1e9};
  p->Contour().Gabarits(mn, mx);
  EXPECT_EQ(mn, T2DPoint(-600, 0));
  EXPECT_EQ(mx, T2DPoint(0, 400));
  // The outline was set anew: prepared again, and the cache follows.
  EXPECT_NEAR(p->ContourSizeMin().x, -600, 1e-9);
  EXPECT_DOUBLE_EQ(p->GetContourWidth(), 600);
  // Bend line mirrored and turned round, so that it runs left to right again.
  const T2DLine& b = (*p->BentContour())[0]->AsLine();
  EXPECT_EQ(b.Pos1, T2DPoint(-600, 0));
  EXPECT_EQ(b.Pos2, T2DPoint(0, 0));
  const T2DLine& g = groove->Trajectory()[0]->AsLine();
  EXPECT_EQ(g.Pos1, T2DPoint(-100, 200));
  T2DPoint smin{1e9, 1e9}, smax{-1e9, -1e9};
  groove->Contour().Gabarits(smin, smax);
  EXPECT_EQ(smin, T2DPoint(-3, 12));
  // The bound plank-end cut follows its element, the band keeps its index.
  EXPECT_EQ(plankEnd->Trajectory()[0]->AsLine().Pos1, T2DPoint(600, 0));
  EXPECT_EQ(band->ElemIndex, 1);
}

TEST_F(PanelQuery, MirrorAboutTheMiddlePlane)
{
  TFurnPanel* p = NewPanel();
  TFurnCut* groove = p->Cuts().Add();
  groove->Trajectory().AddLine(100, 200, 500, 200);
  groove->Contour().AddRectangle(-2, 12, 2, 20);
  for (TFurnPanelFaceType s : {fpfFront, fpfBack, fpfDefault}) {
    p->Plastics().Add()->Side = s;
  }
  TFurnButt* withCut = p->Butts().Add();
  withCut->GetCut()->Contour().AddRectangle(-1, 4, 5, 6);
  TFurnButt* plain = p->Butts().Add();
  // Creates the band's cut but leaves its section empty. After mirroring it must still not count
  // as assigned.
  plain->GetCut();
  TFurnButt* profiled = p->Butts().Add();
  auto* section = new T2DElemList;
  section->AddRectangle(-2, 1, 1, 5);
  profiled->SetProfile(section);
  // The plane lies at half the thickness of 16, so a height z becomes 16 - z: the groove's 12 to
  // 20 turns into -4 to 4, while its path stays.
  p->SymmetryXY(8);
  T2DPoint mn{1e9, 1e9}, mx{-1e9, -1e9};
  groove->Contour().Gabarits(mn, mx);
  EXPECT_EQ(mn, T2DPoint(-2, -4));
  EXPECT_EQ(mx, T2DPoint(2, 4));
  EXPECT_EQ(groove->Trajectory()[0]->AsLine().Pos1, T2DPoint(100, 200));
  EXPECT_EQ(p->Plastics().Plastics(0)->Side, fpfBack);
  EXPECT_EQ(p->Plastics().Plastics(1)->Side, fpfFront);
  // A facing on the default side ends up on the front, as one from the back does.
  EXPECT_EQ(p->Plastics().Plastics(2)->Side, fpfFront);
  // The box has to be reset before each use, or the groove's lower corner at -4 would remain in
  // it.
  mn = {1e9, 1e9};
  mx = {-1e9, -1e9};
  withCut->GetCut()->Contour().Gabarits(mn, mx);
  EXPECT_EQ(mn, T2DPoint(-1, 10));
  EXPECT_EQ(mx, T2DPoint(5, 12));
  EXPECT_FALSE(plain->CutAssigned());
  EXPECT_EQ(plain->Profile(), nullptr);
  // A band profile moves to the other face with the groove: its heights mirror, its
  // depth across the edge stays.
  mn = {1e9, 1e9};
  mx = {-1e9, -1e9};
  profiled->Profile()->Gabarits(mn, mx);
  EXPECT_EQ(mn, T2DPoint(-2, 11));
  EXPECT_EQ(mx, T2DPoint(1, 15));
}

} // namespace
