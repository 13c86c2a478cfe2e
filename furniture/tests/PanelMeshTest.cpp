// The panel's own mesh beyond sides and faces: texture matrices of every kind of list,
// the bodies of band grooves and band profiles, and cuts that add material.
#include "furniture/FurnPanel.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr double Pi = std::numbers::pi;

class PanelMesh : public testing::Test {
protected:
  TFurnPanel* NewPanel()
  {
    auto* p = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
    p->SetThickness(16);
    p->SetMaterial(DS.MtList()->AddMaterial("Board"));
    return p;
  }
  TDesigner3D DS;
};

// The z and y range of the triangles of the panel's lists that are neither sides nor
// faces and pass Keep.
template <class F>
int ExtraTriangles(const TFurnPanel* P, F Keep, TVector3d& Min, TVector3d& Max)
{
  int n = 0;
  Min = TVector3d(1e9, 1e9, 1e9);
  Max = TVector3d(-1e9, -1e9, -1e9);
  for (int i = 0; i < P->TriListsCount(); ++i) {
    const TTriangleList* l = P->GetTriList(i);
    if (dynamic_cast<const TFurnPanelSide*>(l) || dynamic_cast<const TFurnPanelFace*>(l) || !Keep(*l)) {
      continue;
    }
    for (int k = 0; k < l->Count(); ++k) {
      const T3DTriangle* t = l->GetTriangle(k);
      for (const TVector3d* v : {&t->Vertex1, &t->Vertex2, &t->Vertex3}) {
        Min = TVector3d(std::min(Min.x, v->x), std::min(Min.y, v->y), std::min(Min.z, v->z));
        Max = TVector3d(std::max(Max.x, v->x), std::max(Max.y, v->y), std::max(Max.z, v->z));
      }
      ++n;
    }
  }
  return n;
}

// ---- texture matrices -------------------------------------------------------------------

enum TListKind { lkFront, lkBack, lkSide };

struct TexCase {
  const char* Name;
  TListKind List;
  TFurnTextureOrientation Orientation;
  double PanelAngle;       // the panel's custom angle, degrees
  double MaterialAngle;    // degrees
  bool Stretch, Retry;
  bool Facing;             // a front facing of custom angle 0.3 rad
  // The expected parameters: texture coordinate translated, rotated, then scaled.
  double Angle, SX, SY, DX, DY;
  friend void PrintTo(const TexCase& c, std::ostream* os) { *os << c.Name; }
};

class PanelTexture : public PanelMesh, public testing::WithParamInterface<TexCase> {};

TEST_P(PanelTexture, MatrixOfTheList)
{
  const TexCase& c = GetParam();
  TFurnPanel* p = NewPanel();
  // Box (100, 50)-(700, 450), so that the face offsets show.
  p->MakeRectangleContour(T2DPoint(100, 50), T2DPoint(700, 450));
  TMaterial* board = p->Material();
  board->SetTexSX(200);
  board->SetTexSY(100);
  board->SetTexDX(10);
  board->SetTexDY(20);
  board->SetAngle(static_cast<float>(c.MaterialAngle));
  board->SetStretch(c.Stretch);
  board->SetRetry(c.Retry);
  p->SetTextureOrientation(c.Orientation);
  p->SetTextureAngle(c.PanelAngle);
  if (c.Facing) {
    TFurnPlastic* f = p->Plastics().Add();
    f->Material = "Board";
    f->Side = fpfFront;
    f->TextureOrientation = ftoCustom;
    f->SetTextureAngle(0.3);
  }
  p->Build();
  ASSERT_EQ(p->BuildError(), "");
  const TTriangleList* list = c.List == lkFront  ? static_cast<TTriangleList*>(p->FindFace(fpfFront))
                              : c.List == lkBack ? static_cast<TTriangleList*>(p->FindFace(fpfBack))
                                                 : p->FindSideFaceByElem(0);
  ASSERT_NE(list, nullptr);
  const TMatrix3D& m = list->TextureMatrix();
  for (const TVector3d& v : {TVector3d(0, 0, 0), TVector3d(100, 50, 0), TVector3d(700, 450, 0), TVector3d(-30, 80, 0)}) {
    // Translate, rotate, scale, worked out by hand.
    const double tx = v.x + c.DX, ty = v.y + c.DY;
    const double rx = std::cos(c.Angle) * tx - std::sin(c.Angle) * ty;
    const double ry = std::sin(c.Angle) * tx + std::cos(c.Angle) * ty;
    const TVector3d got = m.TransformVector(v);
    EXPECT_NEAR(got.x, c.SX * rx, 1e-6) << v.x << "," << v.y;
    EXPECT_NEAR(got.y, -c.SY * ry, 1e-6) << v.x << "," << v.y;
  }
}

const float HalfPiF = static_cast<float>(Pi / 2);

INSTANTIATE_TEST_SUITE_P(
    Lists, PanelTexture,
    testing::Values(
        // Faces take the material offset less the contour's corner; the front face turns
        // the x offset round, the back face the x scale.
        TexCase{"Front", lkFront, ftoNone, 0, 0, false, false, false, 0, 1.0 / 200, 1.0 / 100, 90, -30},
        TexCase{"Back", lkBack, ftoNone, 0, 0, false, false, false, 0, -1.0 / 200, 1.0 / 100, -90, -30},
        TexCase{"FrontHorizontal", lkFront, ftoHorizontal, 0, 0, false, false, false, Pi / 2, 1.0 / 200, 1.0 / 100, 90, -30},
        TexCase{"FrontCustomDegrees", lkFront, ftoCustom, 30, 0, false, false, false, Pi / 6, 1.0 / 200, 1.0 / 100, 90, -30},
        TexCase{"FrontMaterialAngle", lkFront, ftoNone, 0, 90, false, false, false, HalfPiF, 1.0 / 200, 1.0 / 100, 90, -30},
        TexCase{"FrontFacingRadians", lkFront, ftoHorizontal, 0, 0, false, false, true, 0.3, 1.0 / 200, 1.0 / 100, 90, -30},
        // Sides always turn a quarter and keep the material offset.
        TexCase{"Side", lkSide, ftoNone, 0, 0, false, false, false, Pi / 2, 1.0 / 200, 1.0 / 100, 10, 20},
        TexCase{"Retry", lkFront, ftoNone, 0, 0, false, true, false, 0, 1.0 / 400, 1.0 / 200, 90, -30},
        // Stretched over the contour box; a quarter turn exchanges width and height.
        TexCase{"StretchFront", lkFront, ftoNone, 0, 0, true, false, false, 0, 1.0 / 600, 1.0 / 400, 100, -50},
        TexCase{"StretchHorizontal", lkFront, ftoHorizontal, 0, 0, true, false, false, Pi / 2, 1.0 / 400, 1.0 / 600, 100, -50},
        TexCase{"StretchMaterialAngleRounds", lkFront, ftoNone, 0, 80, true, false, false, Pi / 2, 1.0 / 400, 1.0 / 600, 100, -50},
        TexCase{"StretchSide", lkSide, ftoNone, 0, 0, true, false, false, Pi / 2, 1.0 / 600, 1.0 / 400, 0, 0}),
    [](const testing::TestParamInfo<TexCase>& i) { return std::string(i.param.Name); });

TEST_F(PanelMesh, TextureOrientationChangeUpdatesTheBuiltLists)
{
  TFurnPanel* p = NewPanel();
  p->MakeRectangleContour(600, 400);
  p->Build();
  TFurnPanelFace* front = p->FindFace(fpfFront);
  ASSERT_NE(front, nullptr);
  const TVector3d before = front->TextureMatrix().TransformVector(TVector3d(100, 0, 0));
  p->SetTextureOrientation(ftoHorizontal);
  const TVector3d after = front->TextureMatrix().TransformVector(TVector3d(100, 0, 0));
  // A quarter turn moves a point on the x axis onto the y axis.
  EXPECT_NEAR(before.y, 0, 1e-9);
  EXPECT_NEAR(after.x, 0, 1e-9);
  EXPECT_NEAR(std::fabs(after.y), 0.1, 1e-9);
}

// ---- band grooves and band profiles -----------------------------------------------------

// A trapezoid, so that no band body ends flush with a neighbouring side.
TFurnPanel* Trapezoid(TFurnPanel* P)
{
  P->Contour().AddLine(0, 0, 600, 0);
  P->Contour().AddLine(600, 0, 500, 400);
  P->Contour().AddLine(500, 400, 100, 400);
  P->Contour().AddLine(100, 400, 0, 0);
  return P;
}

struct BandCase {
  const char* Name;
  bool Groove, Profile;
  bool GrooveCut, ProfileAdded;
  friend void PrintTo(const BandCase& c, std::ostream* os) { *os << c.Name; }
};

class PanelBands : public PanelMesh, public testing::WithParamInterface<BandCase> {};

TEST_P(PanelBands, GrooveAndProfileBodies)
{
  const BandCase& c = GetParam();
  TFurnPanel* p = Trapezoid(NewPanel());
  TFurnButt* groove = p->Butts().Add();
  groove->ElemIndex = 0;
  groove->Material = "Board";
  if (c.Groove) {
    // The section's x lies to the left of the prepared element, towards the board: the
    // groove goes 5 into the board and starts 1 outside it.
    groove->GetCut()->Contour().AddRectangle(-1, 6, 5, 10);
  }
  TFurnButt* profile = p->Butts().Add();
  profile->ElemIndex = 2;
  profile->Material = "Edge";
  if (c.Profile) {
    auto* section = new T2DElemList;
    section->AddRectangle(-2, 2, 1, 14);
    profile->SetProfile(section);
  }
  p->Build();
  ASSERT_EQ(p->BuildError(), "");
  EXPECT_EQ(p->HasEdging(), c.Profile);
  TMaterial* board = p->Material();
  TMaterial* edge = DS.MtList()->Find("Edge");
  TVector3d mn, mx;
  const int grooveWalls = ExtraTriangles(p, [&](const TTriangleList& l) { return l.Material() == board; }, mn, mx);
  if (c.GrooveCut) {
    ASSERT_GT(grooveWalls, 0);
    // Walls inside the board only: 5 deep from the bottom side, between z 6 and 10.
    EXPECT_NEAR(mn.y, 0, 1e-6);
    EXPECT_NEAR(mx.y, 5, 1e-6);
    EXPECT_NEAR(mn.z, 6, 1e-6);
    EXPECT_NEAR(mx.z, 10, 1e-6);
    // The side strip of the banded element lost the groove's mouth.
    EXPECT_GT(p->FindSideFaceByElem(0)->Count(), 2);
  } else {
    EXPECT_EQ(grooveWalls, 0);
    EXPECT_EQ(p->FindSideFaceByElem(0)->Count(), 2);
  }
  const int profileWalls = ExtraTriangles(p, [&](const TTriangleList& l) { return l.Material() == edge; }, mn, mx);
  if (c.ProfileAdded) {
    ASSERT_GT(profileWalls, 0);
    // What sticks out of the top side: 2 beyond y 400, between z 2 and 14.
    EXPECT_NEAR(mn.y, 400, 1e-6);
    EXPECT_NEAR(mx.y, 402, 1e-6);
    EXPECT_NEAR(mn.z, 2, 1e-6);
    EXPECT_NEAR(mx.z, 14, 1e-6);
    EXPECT_GT(p->FindSideFaceByElem(2)->Count(), 2);
  } else {
    EXPECT_EQ(profileWalls, 0);
  }
}

// Band grooves belong to profiled bands: without any profile on the panel none is cut.
INSTANTIATE_TEST_SUITE_P(Bodies, PanelBands,
                         testing::Values(BandCase{"GrooveAndProfile", true, true, true, true},
                                         BandCase{"ProfileOnly", false, true, false, true},
                                         BandCase{"GrooveWithoutProfile", true, false, false, false}),
                         [](const testing::TestParamInfo<BandCase>& i) { return std::string(i.param.Name); });

TEST_F(PanelMesh, BandBodiesNeedABuiltElement)
{
  TFurnPanel* p = Trapezoid(NewPanel());
  TFurnButt* b = p->Butts().Add();
  b->ElemIndex = 9;
  auto* section = new T2DElemList;
  section->AddRectangle(-2, 2, 1, 14);
  b->SetProfile(section);
  p->Build();
  ASSERT_EQ(p->BuildError(), "");
  // The band is past the last element: ignored, no body, the plain mesh stays.
  EXPECT_EQ(p->TriListsCount(), 6);
  T2DElemList traj;
  EXPECT_FALSE(b->MakeTrajectory(*p, traj));
}

// ---- cuts that add material -------------------------------------------------------------

struct AddCase {
  const char* Name;
  TFurnCutType Type;
  double Thickness;
  double ZMin, ZMax;  // of what the added body leaves outside the panel
  TFurnPanelFaceType Opened;
  friend void PrintTo(const AddCase& c, std::ostream* os) { *os << c.Name; }
};

class PanelAddCuts : public PanelMesh, public testing::WithParamInterface<AddCase> {};

TEST_P(PanelAddCuts, UnionLeavesThePartOutside)
{
  const AddCase& c = GetParam();
  TFurnPanel* p = NewPanel();
  p->MakeRectangleContour(600, 400);
  TFurnCut* cut = p->Cuts().Add();
  cut->CutMode = fcmAdd;
  cut->CutType = c.Type;
  cut->Name = "Added";
  if (c.Type == fctExtrusion) {
    cut->Contour().AddRectangle(100, 100, 200, 150);
    cut->Thickness = c.Thickness;
  } else {
    // A rib 4 wide standing 4 above the front face.
    cut->Trajectory().AddLine(100, 200, 500, 200);
    cut->Contour().AddRectangle(-2, 12, 2, 20);
  }
  p->Build();
  ASSERT_EQ(p->BuildError(), "");
  TVector3d mn, mx;
  const int n = ExtraTriangles(p, [&](const TTriangleList& l) { return l.SourceObject() == cut; }, mn, mx);
  ASSERT_GT(n, 0);
  EXPECT_NEAR(mn.z, c.ZMin, 1e-6);
  EXPECT_NEAR(mx.z, c.ZMax, 1e-6);
  // The face the body stands on lost the body's foot.
  EXPECT_GT(p->FindFace(c.Opened)->Count(), 2);
  if (c.Type != fctExtrusion) {
    // An adding sweep takes the material named by the cut's name.
    TMaterial* added = DS.MtList()->Find("Added");
    ASSERT_NE(added, nullptr);
    ExtraTriangles(p, [&](const TTriangleList& l) { return l.SourceObject() == cut && l.Material() == added; }, mn, mx);
    EXPECT_NEAR(mx.z, 20, 1e-6);
  }
}

INSTANTIATE_TEST_SUITE_P(Cuts, PanelAddCuts,
                         testing::Values(AddCase{"ExtrusionAbove", fctExtrusion, 20, 16, 20, fpfFront},
                                         AddCase{"ExtrusionBelow", fctExtrusion, -20, -4, 0, fpfBack},
                                         AddCase{"Sweep", fctFreeForm, 0, 16, 20, fpfFront}),
                         [](const testing::TestParamInfo<AddCase>& i) { return std::string(i.param.Name); });

TEST_F(PanelMesh, RemovingAndAddingCutsTogether)
{
  TFurnPanel* p = NewPanel();
  p->MakeRectangleContour(600, 400);
  TFurnCut* pocket = p->Cuts().Add();
  pocket->CutType = fctExtrusion;
  pocket->Contour().AddRectangle(300, 100, 400, 150);
  pocket->Thickness = -5;
  TFurnCut* boss = p->Cuts().Add();
  boss->CutMode = fcmAdd;
  boss->CutType = fctExtrusion;
  boss->Contour().AddRectangle(100, 100, 200, 150);
  boss->Thickness = 20;
  p->Build();
  ASSERT_EQ(p->BuildError(), "");
  TVector3d mn, mx;
  ASSERT_GT(ExtraTriangles(p, [&](const TTriangleList& l) { return l.SourceObject() == pocket; }, mn, mx), 0);
  EXPECT_NEAR(mn.z, 11, 1e-6);
  EXPECT_NEAR(mx.z, 16, 1e-6);
  ASSERT_GT(ExtraTriangles(p, [&](const TTriangleList& l) { return l.SourceObject() == boss; }, mn, mx), 0);
  EXPECT_NEAR(mn.z, 16, 1e-6);
  EXPECT_NEAR(mx.z, 20, 1e-6);
}

} // namespace
