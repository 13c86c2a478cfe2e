// Hidden-line removal on small scenes: single occluders in view space (the identity view)
// and boxes under the four standard views; a row of cabinets in each drawer's view beside
// the opposite view of its mirror image.
#include "drawings/tests/HLTestScenes.h"

#include "drawings/sheets/ObjectViews.h"
#include "furniture/FurnitureModel.h"
#include "geometry/RandomSource.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Silhouette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace hl_test;

namespace {

class HiddenLinesTest : public ::testing::Test {
protected:
  // With the identity view and InvertedMatrix a triangle occludes when its vertices run
  // clockwise in x-y; this puts them so.
  T3DTriangle* Occluder(TTriangleList* List, TVector3d A, TVector3d B, TVector3d C)
  {
    if ((B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x) > 0) {
      std::swap(B, C);
    }
    return List->Add(A, B, C);
  }
  TTriangleList* NewList(TMaterial* Material = nullptr)
  {
    FMesh = TObject3D::CreateOwned<TTriMesh>(DS.Model());
    return FMesh->AddTriList(Material);
  }
  void Identity()
  {
    HL.TransformationMatrix = IdentityMatrix;
    HL.InvertedMatrix = true;
  }
  // The visible and hidden pieces of one segment behind the mesh's triangles.
  void Cut(const TVector3d& P1, const TVector3d& P2)
  {
    Identity();
    HL.AddObject(FMesh);
    HL.AddLine(P1, P2, false, nullptr);
    HL.HideLines();
  }

  TDesigner3D DS;
  THLModel HL;
  TTriMesh* FMesh = nullptr;
};

TEST_F(HiddenLinesTest, WithoutTrianglesOrLinesTheCandidatesStayAndOneReportOf100Comes)
{
  for (bool withTriangles : {false, true}) {
    THLModel hl;
    hl.InvertedMatrix = true;
    std::vector<double> reports;
    hl.OnProgress = [&](double P, bool&) { reports.push_back(P); };
    if (withTriangles) {
      TTriangleList* list = NewList();
      Occluder(list, {0, 0, 0}, {10, 0, 0}, {0, 10, 0});
      hl.AddEdgeMode = hlaemDoNotAdd;
      hl.AddObject(FMesh);
      ASSERT_EQ(hl.TriangleCount(), 1);
      EXPECT_TRUE(hl.HideLines());
      EXPECT_EQ(hl.LineCount(), 0);
    } else {
      hl.AddLine({0, 0, 5}, {10, 0, 5}, false, nullptr);
      hl.AddLine({0, 1, 5}, {10, 1, 5}, false, nullptr);
      EXPECT_TRUE(hl.HideLines());
      ASSERT_EQ(hl.LineCount(), 2);
      EXPECT_EQ(hl.GetLines(0)->Pos2.x, 10);
      EXPECT_EQ(hl.HiddenLineCount(), 0);
    }
    EXPECT_EQ(reports, std::vector<double>{100}) << withTriangles;
  }
}

TEST_F(HiddenLinesTest, BelowFiveHundredTrianglesTheOnlyReportIsTheLast)
{
  TTriangleList* list = NewList();
  for (int i = 0; i < 499; ++i) {
    Occluder(list, {i * 20.0, 0, 0}, {i * 20.0 + 10, 0, 0}, {i * 20.0, 10, 0});
  }
  std::vector<double> reports;
  HL.OnProgress = [&](double P, bool&) { reports.push_back(P); };
  Cut({0, 2, 5}, {10000, 2, 5});
  EXPECT_EQ(reports, std::vector<double>{100});
}

TEST_F(HiddenLinesTest, ALineInTheOccludersPlaneStaysVisible)
{
  TTriangleList* list = NewList();
  // A tilted face: z = x / 2.
  Occluder(list, {0, 0, 0}, {10, 0, 5}, {0, 10, 0});
  Cut({1, 2, 0.5}, {7, 2, 3.5});
  ASSERT_EQ(HL.LineCount(), 1);
  EXPECT_EQ(HL.HiddenLineCount(), 0);
  EXPECT_NEAR(Length2D(*HL.GetLines(0)), 6, 1e-12);
}

// Segments ending on an edge, or very near one, in x-y: no sliver is left at either end,
// and the pieces add up to the segment.
TEST_F(HiddenLinesTest, AnEndOnATriangleEdgeLeavesNoSliver)
{
  struct TCase {
    TVector3d P1, P2;
    int Visible, Hidden;
  };
  const TCase cases[] = {
      {{-5, 2, 5}, {8, 2, 5}, 1, 1},            // ends on the hypotenuse
      {{0, 2, 5}, {20, 2, 5}, 1, 1},            // starts on the left edge
      {{0, 2, 5}, {8, 2, 5}, 0, 1},             // spans the triangle exactly
      {{8 - 4e-5, 2, 5}, {30, 2, 5}, 1, 0},     // enters by less than the tolerance
      {{-3, 2, 5}, {8 + 4e-5, 2, 5}, 1, 1},     // leaves by less than the tolerance
      {{0 + 1e-6, 0, 5}, {0 + 1e-6, 10, 5}, 0, 1},  // along the left edge, just inside
  };
  for (const TCase& c : cases) {
    THLModel hl;
    HL.Clear();
    TTriangleList* list = NewList();
    Occluder(list, {0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    Cut(c.P1, c.P2);
    const double len = std::hypot(c.P2.x - c.P1.x, c.P2.y - c.P1.y);
    EXPECT_EQ(HL.LineCount(), c.Visible) << c.P1.x << " " << c.P2.x;
    EXPECT_EQ(HL.HiddenLineCount(), c.Hidden) << c.P1.x << " " << c.P2.x;
    for (const auto* lines : {&HL.Lines(), &HL.HiddenLines()}) {
      for (const THLLine* l : *lines) {
        EXPECT_GE(Length2D(*l), 1e-5 * len);
      }
    }
    EXPECT_NEAR(TotalLength(HL.Lines()) + TotalLength(HL.HiddenLines()), len, 1e-9);
  }
}

// The face z = x; a segment at depth 5 is behind it where x < 5.
TEST_F(HiddenLinesTest, ALineCrossingThePlaneIsHiddenOnlyBehindIt)
{
  struct TCase {
    double X1, X2;        // the segment along y = 2 at depth 5
    double HiddenLength;  // of the part x in [0, 5] that lies behind
  };
  const TCase cases[] = {
      {0, 8, 5},
      {8, 0, 5},
      {8, 5 - 2e-5, 0},   // the crossing within 0.00001 of the end behind: left whole
      {5 - 2e-5, 8, 0},
      {8, 5 - 1e-2, 1e-2},
      {6, 8, 0},          // wholly in front
  };
  for (const TCase& c : cases) {
    HL.Clear();
    TTriangleList* list = NewList();
    Occluder(list, {0, 0, 0}, {10, 0, 10}, {0, 10, 0});
    Cut({c.X1, 2, 5}, {c.X2, 2, 5});
    EXPECT_NEAR(TotalLength(HL.HiddenLines()), c.HiddenLength, 1e-9) << c.X1 << " " << c.X2;
    EXPECT_NEAR(TotalLength(HL.Lines()), std::fabs(c.X2 - c.X1) - c.HiddenLength, 1e-9);
    for (const THLLine* h : HL.HiddenLines()) {
      EXPECT_LE(std::max(h->Pos1.x, h->Pos2.x), 5 + 1e-9);
    }
    if (c.HiddenLength == 0) {
      EXPECT_EQ(HL.LineCount(), 1);
    }
  }
}

TEST_F(HiddenLinesTest, ALineThroughAVertexIsNotCut)
{
  TTriangleList* list = NewList();
  Occluder(list, {0, 0, 0}, {10, 0, 0}, {0, 10, 0});
  // Touches the triangle at (0, 0) only, and at (10, 0) along the other diagonal.
  for (const auto& [p1, p2] : {std::pair<TVector3d, TVector3d>{{-5, 5, 5}, {5, -5, 5}}, {{5, -5, 5}, {15, 5, 5}}}) {
    HL.Clear();
    Cut(p1, p2);
    EXPECT_EQ(HL.HiddenLineCount(), 0);
    ASSERT_EQ(HL.LineCount(), 1);
    EXPECT_NEAR(Length2D(*HL.GetLines(0)), std::sqrt(200.0), 1e-12);
  }
}

TEST_F(HiddenLinesTest, BackFacesGoHiddenAndASharedEdgeLandsInBothLists)
{
  TTriangleList* list = NewList();
  // Two faces of a fold along x = 0: the left one towards the viewer, the right one away.
  T3DTriangle* front = Occluder(list, {0, 0, 0}, {0, 10, 0}, {-10, 0, 5});
  T3DTriangle* back = list->Add({0, 0, 0}, {0, 10, 0}, {10, 0, 5});
  if (TriangleNormal(back->Vertex2, back->Vertex1, back->Vertex3).z > 0) {
    back->SwapVertices();
  }
  front->Edge12 = front->Edge23 = front->Edge31 = true;
  back->Edge12 = back->Edge23 = back->Edge31 = true;
  Identity();
  HL.AddObject(FMesh);
  EXPECT_EQ(HL.TriangleCount(), 1);
  EXPECT_EQ(HL.LineCount(), 3);
  EXPECT_EQ(HL.HiddenLineCount(), 3);
  auto onFold = [](const std::vector<THLLine*>& L) {
    return std::count_if(L.begin(), L.end(), [](const THLLine* l) {
      return std::fabs(l->Pos1.x) < 1e-12 && std::fabs(l->Pos2.x) < 1e-12;
    });
  };
  EXPECT_EQ(onFold(HL.Lines()), 1);
  EXPECT_EQ(onFold(HL.HiddenLines()), 1);
  for (const THLLine* l : HL.Lines()) {
    EXPECT_EQ(l->Owner, FMesh);
  }
  // With every edge visible the back face's edges are candidates too.
  HL.Clear();
  HL.AddEdgeMode = hlaemVisible;
  HL.AddObject(FMesh);
  EXPECT_EQ(HL.LineCount(), 6);
  EXPECT_EQ(HL.HiddenLineCount(), 0);
}

TEST_F(HiddenLinesTest, TransparencyAtTheThresholdOccludesAboveItNot)
{
  struct TCase {
    float ListTransparency;  // < 0: the list has no material of its own
    float MeshTransparency;  // < 0: nor the mesh
    bool Occludes;
  };
  const TCase cases[] = {
      {0.5f, -1, true}, {0.75f, -1, false}, {0.25f, -1, true},
      {-1, 0.5f, true}, {-1, 0.5625f, false}, {-1, -1, true},
  };
  int i = 0;
  for (const TCase& c : cases) {
    HL.Clear();
    TMaterial* own = nullptr;
    if (c.ListTransparency >= 0) {
      own = DS.MtList()->AddMaterial("list" + std::to_string(i));
      own->SetTransparentValue(c.ListTransparency);
    }
    TTriangleList* list = NewList(own);
    if (c.MeshTransparency >= 0) {
      TMaterial* m = DS.MtList()->AddMaterial("mesh" + std::to_string(i));
      m->SetTransparentValue(c.MeshTransparency);
      FMesh->SetMaterial(m);
    }
    ++i;
    Occluder(list, {0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    Cut({1, 1, 5}, {2, 1, 5});
    EXPECT_EQ(HL.TriangleCount(), c.Occludes ? 1 : 0) << i;
    EXPECT_EQ(HL.HiddenLineCount(), c.Occludes ? 1 : 0) << i;
  }
  // A triangle that does not occlude still counts as a front face for its edges.
  HL.Clear();
  TMaterial* glass = DS.MtList()->AddMaterial("glass");
  glass->SetTransparentValue(0.9f);
  TTriangleList* list = NewList(glass);
  T3DTriangle* t = Occluder(list, {0, 0, 0}, {10, 0, 0}, {0, 10, 0});
  t->Edge12 = true;
  Identity();
  HL.AddObject(FMesh);
  EXPECT_EQ(HL.LineCount(), 1);
  EXPECT_EQ(HL.HiddenLineCount(), 0);
}

TEST_F(HiddenLinesTest, ACancelAtTheReportForTriangle500LeavesTheCutsOfTriangles0To500)
{
  TTriangleList* list = NewList();
  const int n = 1200;
  for (int i = 0; i < n; ++i) {
    Occluder(list, {i * 20.0, 0, 0}, {i * 20.0 + 10, 0, 0}, {i * 20.0, 10, 0});
  }
  Identity();
  HL.AddEdgeMode = hlaemDoNotAdd;
  HL.AddObject(FMesh);
  for (int i = 0; i < n; ++i) {
    HL.AddLine({i * 20.0 + 1, 1, 5}, {i * 20.0 + 2, 1, 5}, false, nullptr);
  }
  std::vector<double> reports;
  HL.OnProgress = [&](double P, bool& Cancel) {
    reports.push_back(P);
    Cancel = reports.size() == 1;
  };
  EXPECT_FALSE(HL.HideLines());
  EXPECT_EQ(reports, (std::vector<double>{500 * 100.0 / n, 100}));
  EXPECT_EQ(HL.HiddenLineCount(), 501);
  EXPECT_EQ(HL.LineCount(), n - 501);
  for (const THLLine* h : HL.HiddenLines()) {
    EXPECT_LT(h->Pos1.x, 500 * 20.0 + 10);
  }
  for (const THLLine* v : HL.Lines()) {
    EXPECT_GT(v->Pos1.x, 500 * 20.0 + 10);
  }
  // Without a cancel every report comes: 500 and 1000, then the last.
  HL.Clear();
  HL.AddObject(FMesh);
  reports.clear();
  HL.OnProgress = [&](double P, bool&) { reports.push_back(P); };
  EXPECT_TRUE(HL.HideLines());
  EXPECT_EQ(reports, (std::vector<double>{500 * 100.0 / n, 1000 * 100.0 / n, 100}));
}

TEST_F(HiddenLinesTest, InvertedMatrixDecidesWhichSideOfAFaceOccludesUnderTheIdentity)
{
  // Clockwise in x-y: its normal points to -z, towards the viewer.
  TTriangleList* list = NewList();
  list->Add({0, 0, 0}, {0, 10, 0}, {10, 0, 0});
  for (bool inverted : {true, false}) {
    HL.Clear();
    HL.TransformationMatrix = IdentityMatrix;
    HL.InvertedMatrix = inverted;
    HL.AddObject(FMesh);
    HL.AddLine({1, 1, 5}, {2, 1, 5}, false, nullptr);
    HL.HideLines();
    EXPECT_EQ(HL.TriangleCount(), inverted ? 1 : 0);
    EXPECT_EQ(HL.HiddenLineCount(), inverted ? 1 : 0);
  }
}

// Occluders of one object, lines of another: the first added without edges, the second
// with every edge as a candidate and without triangles.
TEST_F(HiddenLinesTest, OccludersOfOneObjectAndLinesOfAnother)
{
  TTriMesh* front = AddBox(DS, {0, 0, 0}, {100, 10, 100});
  TTriMesh* back = AddBox(DS, {50, 50, 50}, {150, 60, 150});
  SetView(HL, ViewMatrix(vFront));
  HL.AddEdgeMode = hlaemDoNotAdd;
  HL.AddObject(front);
  EXPECT_EQ(HL.LineCount() + HL.HiddenLineCount(), 0);
  EXPECT_EQ(HL.TriangleCount(), 2);
  HL.AddEdgeMode = hlaemVisible;
  HL.AddTriangles = false;
  HL.AddObject(back);
  EXPECT_EQ(HL.TriangleCount(), 2);
  // The box behind: 4 edges of each of its large faces and 2 of each side, the others
  // are points in the drawing.
  EXPECT_EQ(HL.LineCount(), 16);
  EXPECT_EQ(HL.HiddenLineCount(), 0);
  HL.HideLines();
  // Its lower-left quarter lies behind the front box: the lower and left edges of both
  // large faces and of the two sides there are cut in two.
  EXPECT_NEAR(TotalLength(HL.HiddenLines()), 8 * 50, 1e-9);
  EXPECT_NEAR(TotalLength(HL.Lines()), 16 * 100 - 8 * 50, 1e-9);
  for (const THLLine* l : HL.Lines()) {
    EXPECT_EQ(l->Owner, back);
  }
}

// One box alone: the counts of pieces as the removal gives them and after the cleaning.
TEST_F(HiddenLinesTest, ABoxInEachViewHasItsCountsOfVisibleAndHiddenPieces)
{
  struct TCase {
    TView View;
    int Visible, Hidden, CleanVisible, CleanHidden;
  };
  const TCase cases[] = {
      {vFront, 4, 12, 4, 0},
      {vLeft, 4, 12, 4, 0},
      {vTop, 4, 12, 4, 0},
      {vAxonometric, 12, 12, 9, 3},
  };
  TTriMesh* box = AddBox(DS, {10, 20, 30}, {110, 70, 230});
  for (const TCase& c : cases) {
    HL.Clear();
    SetView(HL, ViewMatrix(c.View));
    HL.AddObject(box);
    EXPECT_EQ(HL.TriangleCount(), c.View == vAxonometric ? 6 : 2) << ViewName(c.View);
    HL.HideLines();
    EXPECT_EQ(HL.LineCount(), c.Visible) << ViewName(c.View);
    EXPECT_EQ(HL.HiddenLineCount(), c.Hidden) << ViewName(c.View);
    TCleaned clean = Clean(HL.Lines(), HL.HiddenLines());
    EXPECT_EQ(clean.Visible.Count(), c.CleanVisible) << ViewName(c.View);
    EXPECT_EQ(clean.Hidden.Count(), c.CleanHidden) << ViewName(c.View);
  }
}

// Two boxes in the front view, the nearer covering the lower-left corner of the other;
// the nearer one's diagonal runs through the covered part, so the lower edge is cut by
// both of its triangles.
TEST_F(HiddenLinesTest, TwoBoxesInTheFrontView)
{
  AddBox(DS, {0, 0, 0}, {100, 50, 100});
  AddBox(DS, {40, 200, 60}, {140, 300, 160});
  SetView(HL, ViewMatrix(vFront));
  HL.AddObject(DS.Model());
  HL.HideLines();
  // Visible: 4 edges of the near box, 4 of the far one (two of them shortened).
  EXPECT_EQ(HL.LineCount(), 8);
  // Hidden: 12 of each box from its back and side faces, and the covered pieces: two of
  // the lower edge (one per triangle) and one of the left edge.
  EXPECT_EQ(HL.HiddenLineCount(), 27);
  TCleaned clean = Clean(HL.Lines(), HL.HiddenLines());
  EXPECT_EQ(clean.Visible.Count(), 8);
  EXPECT_NEAR(TotalLength(clean.Visible.Items()), 400 + 100 + 100 + 40 + 60, 1e-6);
  // The covered pieces have joined the far box's back and side edges on the same
  // carriers; those only partly under a visible edge stay whole (the lower and the left
  // one), the others are gone.
  EXPECT_EQ(clean.Hidden.Count(), 2);
  EXPECT_NEAR(TotalLength(clean.Hidden.Items()), 100 + 100, 1e-6);
}

TEST_F(HiddenLinesTest, ObjectEdgesAndSilhouettesAreCandidates)
{
  TTriangleList* list = NewList();
  list->Add({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
  T3DEdge* e = FMesh->Edges()->AddSpline();
  for (const TVector3d& p : {TVector3d(0, 0, 0), TVector3d(5, 0, 0), TVector3d(5, 0.0005, 0), TVector3d(5, 5, 0)}) {
    e->AddVertex(p);
  }
  FMesh->Translate(100, 0, 0);
  Identity();
  HL.AddObjectEdges(FMesh);
  // Three segments of the polyline, less the one that is a point in the drawing.
  ASSERT_EQ(HL.LineCount(), 2);
  EXPECT_NEAR(HL.GetLines(0)->Pos1.x, 100, 1e-12);
  EXPECT_EQ(HL.GetLines(0)->Owner, FMesh);
  EXPECT_EQ(HL.TriangleCount(), 0);
  // Without the object's own matrix.
  HL.Clear();
  HL.TransformObjects = false;
  HL.AddObjectEdges(FMesh);
  EXPECT_NEAR(HL.GetLines(0)->Pos1.x, 0, 1e-12);
  // A silhouette made for a view direction adds its pairs.
  HL.Clear();
  TTriMesh* box = AddBox(DS, {0, 0, 0}, {10, 10, 10});
  TTriangleList* faces = box->GetTriList(0);
  for (int i = 0; i < faces->Count(); ++i) {
    T3DTriangle* t = faces->GetTriangle(i);
    t->Edge12 = t->Edge23 = t->Edge31 = false;
  }
  faces->PrepareBoundary(TVector3d(0, 1, 0));
  ASSERT_NE(faces->SilhouetteData(), nullptr);
  const int pairs = faces->SilhouetteData()->Edges().Count() / 2;
  ASSERT_GT(pairs, 0);
  SetView(HL, ViewMatrix(vFront));
  HL.AddObjectEdges(box);
  EXPECT_GT(HL.LineCount(), 0);
  EXPECT_LE(HL.LineCount(), pairs);
}

TEST_F(HiddenLinesTest, AScaledObjectGrowsAboutItsCentreAndTheMatrixIsRestored)
{
  TTriMesh* box = AddBox(DS, {0, 0, 0}, {10, 10, 10});
  box->Translate(100, 0, 0);
  box->SizeChanged();
  SetView(HL, ViewMatrix(vFront));
  const TMatrix4 view = HL.TransformationMatrix;
  HL.AddObjectScale(box, 2);
  EXPECT_TRUE(MatricesEqual(HL.TransformationMatrix, view));
  double minX = HugeValue, maxX = -HugeValue;
  for (const THLLine* l : HL.Lines()) {
    minX = std::min(minX, l->Min.x);
    maxX = std::max(maxX, l->Max.x);
  }
  EXPECT_NEAR(minX, 95, 1e-9);
  EXPECT_NEAR(maxX, 115, 1e-9);
  HL.Clear();
  HL.AddObjectEdgesScale(box, 0.5);
  EXPECT_TRUE(MatricesEqual(HL.TransformationMatrix, view));
}

// With the external solid kernel the object's own edges come too; a fitting's dynamic
// edges are dropped first.
TEST_F(HiddenLinesTest, WithTheSolidKernelMeshEdgesAreAdded)
{
  DS.SetC3DLoader([] { return true; });
  DS.SetC3D(true);
  ASSERT_TRUE(DS.C3D());
  auto* fitting = TObject3D::CreateOwned<TFastener>(DS.Model());
  TTriangleList* list = fitting->AddTriList();
  list->Add({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
  fitting->Edges()->AddLine({0, 0, 0}, {0, 0, 10});
  fitting->Edges()->AddLine({0, 0, 0}, {20, 0, 0})->SetDynamicEdge(true);
  SetView(HL, ViewMatrix(vFront));
  HL.AddObject(fitting);
  ASSERT_EQ(HL.LineCount(), 1);
  EXPECT_NEAR(Length2D(*HL.GetLines(0)), 10, 1e-12);
  HL.Clear();
  HL.AddEdgeMode = hlaemDoNotAdd;
  HL.AddObject(fitting);
  EXPECT_EQ(HL.LineCount(), 0);
}

TEST_F(HiddenLinesTest, SegmentsFlatInTheDrawingOrAtInfinityAreDropped)
{
  Identity();
  HL.AddLine({0, 0, 0}, {0.0009, -0.0009, 50}, false, nullptr);
  HL.AddLine({0, 0, 0}, {0.0011, 0, 0}, true, nullptr);
  HL.AddLine({0, 0, 0}, {INFINITY, 0, 0}, false, nullptr);
  EXPECT_EQ(HL.LineCount(), 0);
  EXPECT_EQ(HL.HiddenLineCount(), 1);
  // A perspective that sends a vertex to infinity drops its triangle.
  TTriangleList* list = NewList();
  Occluder(list, {0, 0, 0}, {10, 0, 0}, {0, 10, 0});
  TMatrix4 m = IdentityMatrix;
  m[0][3] = -0.1;  // w = 1 - x / 10
  HL.TransformationMatrix = m;
  HL.AddObject(FMesh);
  EXPECT_EQ(HL.TriangleCount(), 0);
}


// A seeded, slightly uneven row of cabinets (panels as boxes, fittings as cylinders along
// x and z) mirrored by Mirror, which negates the coordinates whose flag is set.
void MirroredRow(TDesigner3D& DS, const bool Mirror[3])
{
  TRandomSource rnd(2077);
  const auto at = [&](TVector3d P) {
    for (int a = 0; a < 3; ++a) {
      P[a] = Mirror[a] ? -P[a] : P[a];
    }
    return P;
  };
  const auto box = [&](const TVector3d& A, const TVector3d& B) {
    const TVector3d p = at(A), q = at(B);
    AddBox(DS, {std::min(p.x, q.x), std::min(p.y, q.y), std::min(p.z, q.z)},
           {std::max(p.x, q.x), std::max(p.y, q.y), std::max(p.z, q.z)});
  };
  const auto cylinder = [&](const TVector3d& Base, const TVector3d& Axis, double R, double H) {
    auto* mesh = TObject3D::CreateOwned<TTriMesh>(DS.Model());
    AddCylinderMesh(mesh->AddTriList(), at(Base), at(Axis), R, H, 24);
  };
  const auto noise = [&] { return (rnd.Value() - 0.5) * 0.6; };
  for (int i = 0; i < 12; ++i) {
    const double x = i * 640 + noise(), w = 600 + noise();
    box({x, 0, 0}, {x + w, 500, 16});
    box({x, 0, 736}, {x + w, 500, 752});
    box({x, 0, 16}, {x + 16, 500 + noise(), 736});
    box({x + w - 16, 0, 16}, {x + w, 500, 736});
    box({x + 16, noise(), 368}, {x + w - 16, 480, 384});
    for (double y : {100.0, 400.0}) {
      cylinder({x + 4, y + noise(), 376}, XAxis, 4, 30);
      cylinder({x + w - 4, y, 376}, NegXAxis, 4, 30);
    }
    cylinder({x + 300 + noise(), 20, 752}, ZAxis, 10, 25);
    cylinder({x + 8, 250, -3}, ZAxis, 3.5, 40);
  }
}

struct TRawLengths {
  double Visible, Hidden;
};

// The lengths of the pieces HideLines leaves in a drawer's standard view of the row.
TRawLengths RowLengths(TAssemblyViewType View, const bool Mirror[3])
{
  TDesigner3D ds;
  MirroredRow(ds, Mirror);
  double ax = 0, ay = 0;
  ViewTypeAngles(View, ax, ay);
  TCamera3D cam(&ds);
  cam.Update();
  SetStandardView(cam, ax, ay);
  const TMatrix4 m = CameraViewMatrix(ds, cam);
  PrepareOutlines(ds.Model(), m);
  THLModel hl;
  hl.TransformationMatrix = m;
  hl.AddObjectEdges(ds.Model());
  hl.AddObject(ds.Model());
  hl.HideLines();
  return {TotalLength(hl.Lines()), TotalLength(hl.HiddenLines())};
}

// Each standard view sees the row as its opposite view sees the row's mirror image, so
// that no view's result can depend on which way it looks along the row.
TEST(HiddenLinesMirrorTest, AViewOfTheRowGivesTheLengthsOfItsOppositeOnTheMirroredRow)
{
  struct TCase {
    TAssemblyViewType View, Opposite;
    int Axis;  // the one the two look along, mirrored
  };
  // The drawer's world has y up: left and right look along x, front and back along z,
  // top and bottom along y.
  const TCase cases[] = {{avRight, avLeft, 0}, {avBack, avFront, 2}, {avBottom, avTop, 1}};
  const bool none[3] = {false, false, false};
  for (const TCase& c : cases) {
    bool mirror[3] = {false, false, false};
    mirror[c.Axis] = true;
    const TRawLengths a = RowLengths(c.View, none), b = RowLengths(c.Opposite, mirror);
    SCOPED_TRACE(int(c.View));
    ASSERT_GT(a.Visible, 1000);
    ASSERT_GT(a.Hidden, 1000);
    EXPECT_NEAR(a.Visible, b.Visible, 1e-6 * a.Visible);
    EXPECT_NEAR(a.Hidden, b.Hidden, 1e-6 * a.Hidden);
  }
}

} // namespace
