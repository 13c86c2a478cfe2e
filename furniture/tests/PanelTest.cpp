// The furniture panel's outline preparation and its own mesh build: contour modes, band
// offsets and corner joins, facing layers, grooves and cut-outs, and bands kept on their
// elements through outline edits.
#include "furniture/FurnPanel.h"

#include "geometry/ListError.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The common start is a 600 by 400 board, 16 thick, in a model of its own for each test. Tests add
// bands, facings or cuts, then call CalcContourList() for the outline alone or Build() for outline
// and mesh, and read the results from the panel.
class Panel : public testing::Test {
protected:
  TFurnPanel* NewPanel(double W = 600, double H = 400)
  {
    auto* p = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
    p->SetThickness(16);
    p->MakeRectangleContour(W, H);
    return p;
  }
  // Puts one band on each outline element, with band i on element i, so the outline must exist
  // before the call. Nothing is recalculated here; the caller does that afterwards.
  static void BandAll(TFurnPanel* P, double T, bool Clip, double Allowance)
  {
    for (int i = 0; i < P->Contour().Count(); ++i) {
      TFurnButt* b = P->Butts().Add();
      b->ElemIndex = i;
      b->Thickness = T;
      b->ClipPanel = Clip;
      b->Allowance = Allowance;
      b->Material = "Edge";
    }
  }
  // The extent of the prepared outline, with band offsets included, not of the contour as drawn:
  // 600 by 400 becomes 604 by 404 with unclipped bands of 2.
  static T2DPoint Size(const TFurnPanel* P) { return P->ContourSizeMax() - P->ContourSizeMin(); }
  TDesigner3D DS;
};

// W and H are the outline size expected once bands of thickness 2 are on all four sides; Mesh
// tells whether the mode produces triangle lists.
struct ModeCase {
  TFurnContourMode Mode;
  bool Clip;
  double Allowance;
  double W, H;
  bool Mesh;
};

class PanelModes : public Panel, public testing::WithParamInterface<ModeCase> {};

TEST_P(PanelModes, OutlineSizeAndMesh)
{
  const ModeCase& c = GetParam();
  TFurnPanel* p = NewPanel();
  BandAll(p, 2, c.Clip, c.Allowance);
  p->SetForDrawing(c.Mode);
  p->Build();
  // Build() keeps a failure as text instead of throwing it, so the error has to be checked before
  // any result is trusted.
  ASSERT_EQ(p->BuildError(), "");
  EXPECT_NEAR(Size(p).x, c.W, 1e-9);
  EXPECT_NEAR(Size(p).y, c.H, 1e-9);
  // Four sides and two faces, or nothing but the contours.
  EXPECT_EQ(p->TriListsCount(), c.Mesh ? 6 : 0);
  // One record per element and no more: at right-angled corners the moved lines are extended to
  // meet, so no join elements appear.
  ASSERT_EQ(p->ButtInfos().size(), 4u);
  for (const auto& r : p->ButtInfos()) {
    EXPECT_NE(r->OrderedElem, nullptr);
    EXPECT_NE(r->Butt, nullptr);
  }
}

// Unclipped bands of 2 widen a part to 600 + 2 * 2 = 604. Clipped ones leave it at 600, and the
// workpiece under them is 600 - 2 * 2 = 596. In drawing mode the band thickness does not count but
// the allowance does: an allowance of 1 gives 600 - 2 = 598 when clipped and 600 + 2 = 602 when
// not.
INSTANTIATE_TEST_SUITE_P(Modes, PanelModes,
                         testing::Values(ModeCase{fcmPart, false, 0, 604, 404, true},
                                         ModeCase{fcmDrawing, false, 0, 600, 400, false},
                                         ModeCase{fcmWorkpiece, false, 0, 600, 400, false},
                                         ModeCase{fcmPartContour, false, 0, 604, 404, true},
                                         ModeCase{fcmEditor, false, 0, 600, 400, false},
                                         ModeCase{fcmPart, true, 0, 600, 400, true},
                                         ModeCase{fcmWorkpiece, true, 0, 596, 396, false},
                                         ModeCase{fcmDrawing, true, 1, 598, 398, false},
                                         ModeCase{fcmDrawing, false, 1, 602, 402, false}));

// Element 1 is the right side at x = 600. Its band moves it to 602, and the bottom line is
// lengthened to reach it; the height stays at 400.
TEST_F(Panel, BandOnOneSideExtendsItsNeighbours)
{
  TFurnPanel* p = NewPanel();
  TFurnButt* b = p->Butts().Add();
  b->ElemIndex = 1;
  b->Thickness = 2;
  // Preparing the outline is enough here; no mesh is needed to read sizes or ordered elements.
  p->CalcContourList();
  EXPECT_NEAR(Size(p).x, 602, 1e-9);
  EXPECT_NEAR(Size(p).y, 400, 1e-9);
  // Line-line trimming: no element is inserted.
  EXPECT_EQ(p->ButtInfos().size(), 4u);
  ASSERT_EQ(p->Contours()->Count(), 1);
  EXPECT_EQ(static_cast<T2DElemList*>(p->Contours()->GetObjects(0))->Count(), 4);
  const T2DLine& right = p->FindOrderedElem(1)->AsLine();
  EXPECT_NEAR(right.Pos1.x, 602, 1e-9);
  EXPECT_NEAR(right.Pos2.x, 602, 1e-9);
  const T2DLine& bottom = p->FindOrderedElem(0)->AsLine();
  // Takes the larger end, so the check does not depend on which way the ordered line runs.
  EXPECT_NEAR(std::max(bottom.Pos1.x, bottom.Pos2.x), 602, 1e-9);
}

// The bottom is split at x = 300 and only its left half is banded. That half moves down to y = -2
// while the right half stays at 0. Parallel lines have no crossing to trim to, so a short upright
// line from -2 to 0 closes the gap.
TEST_F(Panel, CollinearMovedLineGetsAJoinLine)
{
  TFurnPanel* p = NewPanel();
  T2DElemList c;
  c.AddLine(0, 0, 300, 0);
  c.AddLine(300, 0, 600, 0);
  c.AddLine(600, 0, 600, 400);
  c.AddLine(600, 400, 0, 400);
  c.AddLine(0, 400, 0, 0);
  TFurnButt* b = p->Butts().Add();
  b->ElemIndex = 0;
  b->Thickness = 2;
  // The band is added first, because setting the contour already prepares the outline and its
  // records; no separate call follows.
  p->SetContour(c);
  ASSERT_EQ(p->ButtInfos().size(), 6u);
  // Records 0 to 4 belong to the five drawn lines. The join comes last in the records and has
  // element index -1, as no drawn element stands behind it.
  const TElemButtInfo& join = *p->ButtInfos()[5];
  EXPECT_EQ(join.ElemIndex, -1);
  ASSERT_TRUE(join.OrderedElem && join.OrderedElem->IsLine());
  const T2DLine& l = join.OrderedElem->AsLine();
  EXPECT_NEAR(l.Pos1.x, 300, 1e-9);
  EXPECT_NEAR(l.Pos2.x, 300, 1e-9);
  EXPECT_NEAR(std::min(l.Pos1.y, l.Pos2.y), -2, 1e-9);
  EXPECT_NEAR(std::max(l.Pos1.y, l.Pos2.y), 0, 1e-9);
  // The join lies between the two lines in the contour.
  const auto& contour = *static_cast<T2DElemList*>(p->Contours()->GetObjects(0));
  const int at = contour.IndexOf(join.OrderedElem);
  ASSERT_GE(at, 0);
  // Each contour element leads back to its record through Data. The outline is closed, so
  // neighbours are found modulo the count; adding Count() - 1 instead of subtracting 1 keeps the
  // index from going negative when the join is at 0.
  const auto* prev = static_cast<TElemButtInfo*>(contour[(at + contour.Count() - 1) % contour.Count()]->Data);
  const auto* next = static_cast<TElemButtInfo*>(contour[(at + 1) % contour.Count()]->Data);
  EXPECT_EQ(prev->ElemIndex, 0);
  EXPECT_EQ(next->ElemIndex, 1);
}

// T is the band thickness on a circle of radius 100, and Radius is what the prepared outline
// should have.
struct CircleCase {
  TFurnContourMode Mode;
  bool Clip;
  double T;
  double Radius;
};

class PanelCircle : public Panel, public testing::WithParamInterface<CircleCase> {};

TEST_P(PanelCircle, RadiusFollowsTheOffset)
{
  const CircleCase& c = GetParam();
  TFurnPanel* p = NewPanel();
  // The rectangle is replaced by a single circle, which has no corners, so only the offset itself
  // is tested.
  p->Contour().Clear();
  p->Contour().AddCircle(0, 0, 100);
  TFurnButt* b = p->Butts().Add();
  b->ElemIndex = 0;
  b->Thickness = c.T;
  b->ClipPanel = c.Clip;
  p->SetForDrawing(c.Mode);
  p->CalcContourList();
  const T2DElement* e = p->FindOrderedElem(0);
  ASSERT_TRUE(e && e->IsCircle());
  EXPECT_NEAR(e->AsCircle().CirRadius, c.Radius, 1e-9);
}

// 100 + 2 = 102 outwards and 100 - 2 = 98 inwards. A band of 150 would give -50, and the radius is
// held at 0.001 instead.
INSTANTIATE_TEST_SUITE_P(Circles, PanelCircle,
                         testing::Values(CircleCase{fcmPart, false, 2, 102}, CircleCase{fcmWorkpiece, true, 2, 98},
                                         CircleCase{fcmWorkpiece, true, 150, 0.001}));

// The same bad index surfaces in two ways: Build() catches it, stores the text and notifies the
// designer, while SetContour() lets EListError through to the caller.
TEST_F(Panel, NegativeBandIndexIsTheListIndexError)
{
  TFurnPanel* p = NewPanel();
  p->Butts().Add();  // ElemIndex -1 by default
  TObject3D* reported = nullptr;
  DS.C3DBuildError = [&](TObject3D* Obj) { reported = Obj; };
  p->Build();
  EXPECT_EQ(reported, p);
  EXPECT_EQ(p->BuildError(), "List index out of bounds (-1)");
  EXPECT_THROW(p->SetContour(p->Contour()), EListError);
  // A band beyond the last element is skipped.
  p->Butts().Butts(0)->ElemIndex = 4;
  p->Build();
  EXPECT_EQ(p->BuildError(), "");
  EXPECT_EQ(p->TriListsCount(), 6);
}

// One facing to add: the side it is assigned to and its thickness.
struct FacingLayer {
  TFurnPanelFaceType Side;
  double T;
};

// LowZ and HighZ span the whole stack, with facings and the interlayers under them. The plastic
// indexes follow the order in Layers, so on each side the last one added is the outermost.
struct LayoutCase {
  TFurnPanelFaceType BentDirection;
  std::vector<FacingLayer> Layers;
  double Interlayer;
  double LowZ, HighZ;
  int FrontPlastic, BackPlastic;  // index of the outermost facing, -1 none
};

class PanelLayout : public Panel, public testing::WithParamInterface<LayoutCase> {};

// Builds the board with its facings, then checks the overall z range, the order of the triangle
// lists, the facing and material on each outer face, and last that the board's own sides did not
// grow.
TEST_P(PanelLayout, FacingsStackOutwardsInZ)
{
  const LayoutCase& c = GetParam();
  TFurnPanel* p = NewPanel();
  p->SetBentDirection(c.BentDirection);
  p->SetInterlayerThickness(c.Interlayer);
  for (const FacingLayer& l : c.Layers) {
    TFurnPlastic* f = p->Plastics().Add();
    f->Side = l.Side;
    f->Thickness = l.T;
    // The count already includes the new facing, so the names run Laminate1, Laminate2 and so on.
    // Distinct names let the material check tell the layers apart.
    f->Material = "Laminate" + std::to_string(p->Plastics().Count());
  }
  p->Build();
  ASSERT_EQ(p->BuildError(), "");
  EXPECT_NEAR(p->LowZ(), c.LowZ, 1e-12);
  EXPECT_NEAR(p->HighZ(), c.HighZ, 1e-12);
  // Four sides per layer, then back and front.
  const int layers = 1 + static_cast<int>(c.Layers.size());
  // Side lists come first, four per layer with the board at the start, then the back and the
  // front. With two facings that makes 3 layers and 14 lists, with the back at 12 and the front at
  // 13.
  ASSERT_EQ(p->TriListsCount(), 4 * layers + 2);
  TFurnPanelFace* back = p->FindFace(fpfBack);
  TFurnPanelFace* front = p->FindFace(fpfFront);
  ASSERT_TRUE(back && front);
  EXPECT_EQ(p->GetTriList(4 * layers), back);
  EXPECT_EQ(p->GetTriList(4 * layers + 1), front);
  EXPECT_DOUBLE_EQ(back->GetTriangle(0)->Vertex1.z, c.LowZ);
  EXPECT_DOUBLE_EQ(front->GetTriangle(0)->Vertex1.z, c.HighZ);
  auto facing = [&](int i) { return i < 0 ? nullptr : p->Plastics().Plastics(i); };
  EXPECT_EQ(front->Plastic, facing(c.FrontPlastic));
  EXPECT_EQ(back->Plastic, facing(c.BackPlastic));
  // A face without a facing shows the panel's material; otherwise the material is looked up by the
  // facing's name in the designer's list.
  EXPECT_EQ(front->Material(), c.FrontPlastic < 0 ? p->Material() : DS.MtList()->Find(facing(c.FrontPlastic)->Material));
  // The board's sides keep their own z range and the panel's material.
  const TTriangleList* boardSide = p->GetTriList(0);
  double zMin = 1e9, zMax = -1e9;
  for (int i = 0; i < boardSide->Count(); ++i) {
    for (const TVector3d* v : {&boardSide->GetTriangle(i)->Vertex1, &boardSide->GetTriangle(i)->Vertex2}) {
      zMin = std::min(zMin, v->z);
      zMax = std::max(zMax, v->z);
    }
  }
  EXPECT_NEAR(zMax - zMin, 16, 1e-12);
  // The bend direction decides where the board lies: from 0 to 16 for fpfFront and from -16 to 0
  // for fpfBack.
  EXPECT_NEAR(zMin, c.BentDirection == fpfFront ? 0 : -16, 1e-12);
}

// Each facing adds its thickness plus one interlayer: 16 + (0.1 + 0.5) + (0.1 + 0.8) = 17.5, and
// on the back -(0.2 + 0.8) = -1. With the direction fpfBack a front facing of 0.8 lands at the low
// end, at -16 - 0.8 = -16.8, and is found on the back face.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PanelLayout,
    testing::Values(LayoutCase{fpfFront, {}, 0, 0, 16, -1, -1}, LayoutCase{fpfBack, {}, 0, -16, 0, -1, -1},
                    LayoutCase{fpfBack, {{fpfFront, 0.8}}, 0, -16.8, 0, -1, 0},
                    LayoutCase{fpfFront, {{fpfFront, 0.5}, {fpfFront, 0.8}}, 0.1, 0, 16 + 0.6 + 0.9, 1, -1},
                    LayoutCase{fpfFront, {{fpfBack, 0.8}}, 0.2, -1.0, 16, -1, 0},
                    LayoutCase{fpfFront, {{fpfFront, 1}, {fpfBack, 2}, {fpfBack, 3}}, 0, -5, 17, 0, 2}));

// The triangles of lists whose source object is Src, and their z range.
int WallTriangles(const TFurnPanel* P, const void* Src, double& ZMin, double& ZMax)
{
  int n = 0;
  // The limits start inverted so that the first vertex replaces both. If no list matches, they
  // keep these values and mean nothing, so callers look at the count as well.
  ZMin = 1e9;
  ZMax = -1e9;
  for (int i = 0; i < P->TriListsCount(); ++i) {
    const TTriangleList* l = P->GetTriList(i);
    // The source object alone does not decide: panel sides and faces are skipped by type, which
    // leaves the walls that the cut made.
    if (l->SourceObject() != Src || dynamic_cast<const TFurnPanelSide*>(l) || dynamic_cast<const TFurnPanelFace*>(l)) {
      continue;
    }
    for (int k = 0; k < l->Count(); ++k) {
      const T3DTriangle* t = l->GetTriangle(k);
      for (const TVector3d* v : {&t->Vertex1, &t->Vertex2, &t->Vertex3}) {
        ZMin = std::min(ZMin, v->z);
        ZMax = std::max(ZMax, v->z);
      }
      ++n;
    }
  }
  return n;
}

// The expected z range is that of the walls after the build, where the board reaches from 0 to 16.
struct CutCase {
  TFurnCutType Type;
  double Thickness;  // extrusion depth, its sign the face
  double ZMin, ZMax; // of the walls
};

class PanelCuts : public Panel, public testing::WithParamInterface<CutCase> {};

TEST_P(PanelCuts, CutLeavesItsWallsInsideThePanel)
{
  const CutCase& c = GetParam();
  TFurnPanel* p = NewPanel();
  TFurnCut* cut = p->Cuts().Add();
  cut->CutType = c.Type;
  // The shapes differ by type: an extrusion takes its outline in the panel's plane and a signed
  // depth, the groove a path and a cross-section whose y is the panel's z.
  if (c.Type == fctExtrusion) {
    cut->Contour().AddRectangle(100, 100, 200, 150);
    cut->Thickness = c.Thickness;
  } else {
    // A groove 4 wide and 4 deep from the front face, across the panel's inside.
    cut->Trajectory().AddLine(100, 200, 500, 200);
    // The section runs to 20, 4 past the front face at 16. The part above the face leaves no
    // walls, so they end at 16.
    cut->Contour().AddRectangle(-2, 12, 2, 20);
  }
  p->Build();
  ASSERT_EQ(p->BuildError(), "");
  double zMin = 0, zMax = 0;
  const int walls = WallTriangles(p, cut, zMin, zMax);
  EXPECT_GT(walls, 0);
  EXPECT_NEAR(zMin, c.ZMin, 1e-6);
  EXPECT_NEAR(zMax, c.ZMax, 1e-6);
  // The opened face lost the cut's mouth: more triangles than the two of a plain face.
  TFurnPanelFace* opened = p->FindFace(c.ZMax >= 16 - 1e-9 ? fpfFront : fpfBack);
  ASSERT_NE(opened, nullptr);
  EXPECT_GT(opened->Count(), 2);
  EXPECT_EQ(cut->FrontSide(), c.ZMax >= 16 - 1e-9);
}

// A positive depth starts at the back, so 5 gives 0 to 5. A negative one starts at the front, so
// -5 gives 16 - 5 = 11 up to 16. The free form has its depth in the section, so its Thickness
// stays 0.
INSTANTIATE_TEST_SUITE_P(Cuts, PanelCuts,
                         testing::Values(CutCase{fctFreeForm, 0, 12, 16}, CutCase{fctExtrusion, 5, 0, 5},
                                         CutCase{fctExtrusion, -5, 11, 16}));

// The crop starts in drawing mode, which gives no mesh, so the mode is switched to part before
// building. The six lists are those of a plain board; the extrusion adds no walls.
TEST_F(Panel, CropBuildsNoCuts)
{
  auto* p = TObject3D::CreateOwned<TFurnPanelCrop>(DS.Model());
  EXPECT_EQ(p->ForDrawing(), fcmDrawing);
  p->SetThickness(16);
  p->MakeRectangleContour(600, 400);
  TFurnCut* cut = p->Cuts().Add();
  cut->CutType = fctExtrusion;
  cut->Contour().AddRectangle(100, 100, 200, 150);
  cut->Thickness = 5;
  p->SetForDrawing(fcmPart);
  p->Build();
  EXPECT_EQ(p->TriListsCount(), 6);
}

TEST_F(Panel, RectangleContourAndItsCache)
{
  TFurnPanel* p = NewPanel();
  // Element 3 is the left side, and it runs upwards from (0, 0) to (0, 400) rather than closing
  // the loop downwards. Code that walks the contour cannot rely on each line starting where the
  // previous one ended.
  const T2DLine& last = p->Contour()[3]->AsLine();
  EXPECT_EQ(last.Pos1, T2DPoint(0, 0));
  EXPECT_EQ(last.Pos2, T2DPoint(0, 400));
  EXPECT_TRUE(p->IsContourRectangle());
  EXPECT_DOUBLE_EQ(p->GetContourWidth(), 600);
  // The width was read just before, so this also shows that a remembered size is replaced when the
  // outline changes. The mesh is present afterwards without a call to Build() in the test.
  p->SetContourWidth(700);
  EXPECT_DOUBLE_EQ(p->GetContourWidth(), 700);
  EXPECT_GT(p->TriListsCount(), 0);
}

TEST_F(Panel, BandsFollowDeletedElementsAndTheCacheIsRefreshed)
{
  TFurnPanel* p = NewPanel();
  BandAll(p, 1, false, 0);
  // Asked once before the deletion so that an answer is already held; without a refresh the later
  // check would still get true.
  EXPECT_TRUE(p->IsContourRectangle());
  // Deleting element 1 removes its band too and moves the bands of 2 and 3 down to 1 and 2, which
  // keeps each on its own line.
  p->DeleteContourElem(1);
  ASSERT_EQ(p->Butts().Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(p->Butts().Butts(i)->ElemIndex, i);
  }
  // Three lines are no rectangle any more.
  EXPECT_FALSE(p->IsContourRectangle());
  // The former top side (element 2, now 1) is still banded.
  EXPECT_EQ(p->Contour()[1]->AsLine().Pos1, T2DPoint(600, 400));
  EXPECT_EQ(p->Butts().FindButt(1)->ElemIndex, 1);
}

TEST_F(Panel, MergeJoinsOutlinesFreesBandsAndCopiesCuts)
{
  TFurnPanel* a = NewPanel();
  TFurnPanel* b = NewPanel(300, 400);
  // Places the second panel against the right edge of the first, so the outlines share the line x
  // = 600 and can be joined.
  b->SetPosition(TVector3d(600, 0, 0));
  BandAll(a, 1, false, 0);
  TFurnCut* cut = b->Cuts().Add();
  cut->Trajectory().AddLine(10, 10, 20, 10);
  cut->Contour().AddRectangle(-1, 14, 1, 20);
  // Reading the width first makes the later 900 prove that the merge discards the remembered 600.
  EXPECT_DOUBLE_EQ(a->GetContourWidth(), 600);
  ASSERT_TRUE(a->Merge(*b));
  EXPECT_EQ(a->Butts().Count(), 0);
  ASSERT_EQ(a->Cuts().Count(), 1);
  // The cut moves from the coordinates of b to those of a: x = 10 plus the offset of 600 gives
  // 610.
  const T2DLine& moved = a->Cuts().Cuts(0)->Trajectory()[0]->AsLine();
  EXPECT_NEAR(moved.Pos1.x, 610, 1e-9);
  EXPECT_NEAR(moved.Pos2.x, 620, 1e-9);
  EXPECT_NEAR(a->GetContourWidth(), 900, 1e-9);
  EXPECT_NEAR(a->GetContourHeight(), 400, 1e-9);
  // Disjoint panels do not merge.
  TFurnPanel* far = NewPanel(100, 100);
  far->SetPosition(TVector3d(5000, 0, 0));
  // A refused merge returns false and leaves the width of the first panel as it was.
  EXPECT_FALSE(a->Merge(*far));
  EXPECT_NEAR(a->GetContourWidth(), 900, 1e-9);
}

TEST_F(Panel, OrderedContourCopiesBandsWithNewIndexes)
{
  TFurnPanel* p = NewPanel();
  TFurnButt* b = p->Butts().Add();
  b->ElemIndex = 2;
  b->Thickness = 1;
  b->Material = "Edge";
  p->CalcContourList();
  T2DElemList out;
  TFurnButtList bands;
  // Fills both lists passed in: the ordered outline, and copies of the bands whose ElemIndex
  // counts in that outline. Here the order equals the drawn one, so the band keeps index 2.
  p->FindOrderedContour(out, &bands);
  EXPECT_EQ(out.Count(), 4);
  ASSERT_EQ(bands.Count(), 1);
  EXPECT_EQ(bands.Butts(0)->ElemIndex, 2);
  EXPECT_EQ(bands.Butts(0)->Material, "Edge");
}

TEST_F(Panel, SideListsKnowTheirElements)
{
  TFurnPanel* p = NewPanel();
  TFurnButt* b = p->Butts().Add();
  b->ElemIndex = 3;
  b->Thickness = 1;
  p->Build();
  for (int i = 0; i < 4; ++i) {
    TFurnPanelSide* s = p->FindSideFaceByElem(i);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Butt, i == 3 ? b : nullptr);
    // The two lookups must agree: the order index of a side found by its element leads back to the
    // same side.
    EXPECT_EQ(p->FindSideFaceByOrder(s->OrderedIndex), s);
  }
  // The planes satisfy N * p + d = 0. The back lies at z = 0, so d is 0; the front at z = 16 gives
  // d = -16, its normal pointing up.
  const TPlane back = p->CalcPanelPlane(fpfBack, false);
  EXPECT_EQ(back.N, TVector3d(0, 0, -1));
  EXPECT_DOUBLE_EQ(back.d, 0);
  const TPlane front = p->CalcPanelPlane(fpfFront, false);
  EXPECT_DOUBLE_EQ(front.d, -16);
}

TEST(FurnButts, ListOperations)
{
  TFurnButtList list;
  for (int e : {2, 3, 2}) {
    list.Add()->ElemIndex = e;
  }
  // Two bands share element 2; the search returns the later one, at position 2, not the first.
  EXPECT_EQ(list.FindButt(2), list.Butts(2));
  const int cuts[] = {-1, 4, 1};
  for (int i = 0; i < 3; ++i) {
    list.Butts(i)->CutIndex = cuts[i];
  }
  // The new index is the highest in use plus one: 4 + 1 = 5. When every band has -1, meaning no
  // cut, the result is 0.
  EXPECT_EQ(list.NewCutIndex(), 5);
  list.Clear();
  list.Add();
  EXPECT_EQ(list.NewCutIndex(), 0);
  list.Clear();
  for (int e : {0, 1, 1, 2}) {
    list.Add()->ElemIndex = e;
  }
  // Both bands on element 1 go, and the one on element 2 moves down to 1, so 0, 1, 1, 2 becomes 0,
  // 1.
  list.FixAfterElemDelete(1);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Butts(0)->ElemIndex, 0);
  EXPECT_EQ(list.Butts(1)->ElemIndex, 1);
  list.Clear();
  for (int c : {-1, 3, -1, 3}) {
    list.Add()->CutIndex = c;
  }
  // Bands with the same cut index share a tag, but each -1 counts as different from the others:
  // -1, 3, -1, 3 gives 0, 1, 2, 1.
  list.SetTags();
  const int tags[] = {0, 1, 2, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(list.Butts(i)->Tag, tags[i]);
  }
  EXPECT_THROW(list.Butts(4), EListError);
  EXPECT_THROW(list.Butts(-1), EListError);
}

// Touching ends are not enough; the directions must agree too. The upright line makes a corner at
// (100, 0). The arc around (100, 50) starts straight below its centre, so its tangent there lies
// along x like the line.
TEST(FurnButts, SmoothConnection)
{
  T2DLine a({0, 0}, {100, 0}), b({100, 0}, {100, 100});
  EXPECT_FALSE(TFurnButts::IsSmoothConnected(a, b));
  T2DArc arc;
  arc.Pos1 = {100, 0};
  arc.Pos2 = {150, 50};
  arc.Center = {100, 50};
  arc.ArcDir = false;
  EXPECT_TRUE(TFurnButts::IsSmoothConnected(a, arc));
}

TEST(FurnPlastics, FindLastAndFreeing)
{
  TFurnPlasticList list(nullptr);
  for (TFurnPanelFaceType s : {fpfFront, fpfBack, fpfBack}) {
    list.Add()->Side = s;
  }
  EXPECT_EQ(list.FindLastPlastic(fpfBack), list.Plastics(2));
  // Deleting a facing also takes it out of its list, so the count drops without a separate removal
  // and later positions move down by one.
  delete list.Plastics(1);
  EXPECT_EQ(list.Count(), 2);
}

TEST_F(Panel, FreeingACutLeavesItsList)
{
  TFurnPanel* p = NewPanel();
  TFurnCut* c = p->Cuts().Add();
  ASSERT_EQ(p->Cuts().Count(), 1);
  // A cut leaves the panel's list when it is deleted, so no dangling entry remains.
  delete c;
  EXPECT_EQ(p->Cuts().Count(), 0);
  // A temporary cut is made from a panel but neither enters its list nor refers back to it, so the
  // unique_ptr is its sole owner.
  std::unique_ptr<TFurnCut> temp(TFurnCut::CreateTemp(p));
  EXPECT_EQ(p->Cuts().Count(), 0);
  EXPECT_EQ(temp->Panel(), nullptr);
}

} // namespace
