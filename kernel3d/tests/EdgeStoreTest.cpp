/*
 * Checks how lists of 3D edges are stored and reshaped. The storage tests compare a stream with an
 * exact byte layout, pass edges through the stream, XBS and XML forms, and feed hand-made bytes
 * with long or impossible vertex counts to the reader. The remaining tests work on edges in
 * memory: shortening, arc recognition, subdivision and the removal of dynamic edges. Since the
 * byte layout is spelled out number by number, a change to the stored form has to be made here as
 * well.
 */
#include "geometry/ElemList2D.h"
#include "kernel3d/Designer3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/tests/StoreBytes.h"
#include "persistence/Stream.h"
#include "persistence/XBSDoc.h"
#include "persistence/XBSNode.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>

namespace {

// One vertex as it is stored: three doubles, 24 bytes.
Bytes V(double x, double y, double z) { return F64({x, y, z}); }

// A quarter arc of radius 5 about (1, 2, 0) in the xy plane.
T3DArcEdge* AddQuarterArc(T3DEdgeList& list)
{
  T3DArcEdge* arc = list.AddArc();
  arc->SetCenter({1, 2, 0});
  arc->SetNormal({0, 0, 1});
  arc->SetRadius(5);
  // Five vertices at steps of 22.5 degrees, from 0 to 90, all exactly on the circle that the arc's
  // own fields describe.
  for (int i = 0; i <= 4; ++i) {
    const double a = i * M_PI / 8;
    arc->AddVertex({1 + 5 * std::cos(a), 2 + 5 * std::sin(a), 0});
  }
  return arc;
}

TEST(EdgeStore, PlainListGoldenBytes)
{
  T3DEdgeList list(nullptr);
  list.AddPoint(1, 2, 3);
  list.AddLine({0, 0, 0}, {4, 5, 6});
  T3DCircleEdge* c = list.AddCircle();
  c->SetCenter({7, 8, 9});
  c->SetNormal({0, 0, 1});
  c->AddVertex({1, 1, 1});
  list.AddLine({9, 9, 9}, {8, 8, 8})->SetDynamicEdge(true);
  TMemoryStream s;
  list.SaveToStream(s);
  // The leading 3 counts the edges that are written; the fourth, dynamic one is left out of both
  // the count and the data. Each edge starts with its type. Point and line follow with a vertex
  // count and the vertices, while the circle puts its centre and normal before them.
  const Bytes expected = Cat({I32(3), I32(0), I32(1), V(1, 2, 3), I32(1), I32(2), V(0, 0, 0), V(4, 5, 6), I32(3),
                              V(7, 8, 9), V(0, 0, 1), I32(1), V(1, 1, 1)});
  EXPECT_EQ(s.Bytes(), expected);
}

TEST(EdgeStore, ArcRadiusSurvivesEveryForm)
{
  T3DEdgeList list(nullptr);
  AddQuarterArc(list);
  list.AddLine({0, 0, 0}, {1, 0, 0});
  // A failed ASSERT leaves only this lambda, so the remaining forms are still checked after one
  // has failed.
  auto check = [](const T3DEdgeList& back) {
    ASSERT_EQ(back.Count(), 2);
    auto* arc = dynamic_cast<T3DArcEdge*>(back.GetEdge(0));
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->Radius(), 5, 1e-9);
    EXPECT_EQ(arc->Count(), 5);
    // Centre and radius are compared besides the vertices, because an arc read back as a mere
    // polyline would still look right point by point.
    EXPECT_TRUE(VectorsEqual(arc->Center(), TVector3d(1, 2, 0)));
    EXPECT_EQ(back.GetEdge(1)->EdgeType(), T3DEdge::e3tLine);
  };

  TMemoryStream s;
  list.SaveToStream(s);
  s.SetPosition(0);
  T3DEdgeList fromStream(nullptr);
  fromStream.LoadFromStream(s);
  check(fromStream);

  TXBSDoc doc;
  list.SaveTo(static_cast<TXBSNode*>(&doc));
  T3DEdgeList fromXbs(nullptr);
  fromXbs.LoadFrom(static_cast<TXBSNode*>(&doc));
  check(fromXbs);

  pugi::xml_document xml;
  pugi::xml_node root = xml.append_child("Edges");
  list.SaveToXml(root);
  T3DEdgeList fromXml(nullptr);
  fromXml.LoadFromXml(root);
  check(fromXml);
}

TEST(EdgeStore, LongSplinesAreReadWhole)
{
  TMemoryStream s;
  // One edge of type 4 with 2001 vertices, written by hand so that the reader is tested without
  // the writer.
  Bytes b = Cat({I32(1), I32(4), I32(2001)});
  for (int i = 0; i < 2001; ++i) {
    b = Cat({b, V(i, 0, 0)});
  }
  s.WriteBuffer(b.data(), static_cast<int64_t>(b.size()));
  s.SetPosition(0);
  T3DEdgeList list(nullptr);
  list.LoadFromStream(s);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetEdge(0)->Count(), 2001);
  EXPECT_DOUBLE_EQ(list.GetEdge(0)->GetLast().x, 2000);
}

TEST(EdgeStore, VertexCountBeyondTheBytesIsAnError)
{
  // Two vertices follow in each case. A count of -1 is negative, 3 asks for one vertex more than
  // is there, and 0x10000000 vertices of 24 bytes come to more than 32 bits can hold, so a wrapped
  // size must not let it pass.
  for (int32_t n : {-1, 3, 0x10000000}) {
    TMemoryStream s;
    const Bytes b = Cat({I32(1), I32(4), I32(n), V(0, 0, 0), V(1, 1, 1)});
    s.WriteBuffer(b.data(), static_cast<int64_t>(b.size()));
    s.SetPosition(0);
    T3DEdgeList list(nullptr);
    EXPECT_THROW(list.LoadFromStream(s), EReadError) << n;
  }
}

TEST(EdgeStore, PointEdgeWithoutTypeChildRoundTripsInXbs)
{
  T3DEdgeList list(nullptr);
  list.AddPoint(1, 2, 3);
  TXBSDoc doc;
  list.SaveTo(static_cast<TXBSNode*>(&doc));
  // A point has type 0, which is not written in this form; the reader has to take a missing Type
  // as a point.
  EXPECT_EQ(static_cast<TXBSNode*>(&doc)->GetNode(0)->FindNode("Type"), nullptr);
  T3DEdgeList back(nullptr);
  back.LoadFrom(static_cast<TXBSNode*>(&doc));
  ASSERT_EQ(back.Count(), 1);
  EXPECT_EQ(back.GetEdge(0)->EdgeType(), T3DEdge::e3tPoint);
  EXPECT_TRUE(VectorsEqual(back.GetEdge(0)->GetFirst(), TVector3d(1, 2, 3)));
}

struct TLengthCase {
  double L;
  TVector3d Last;
  int Count;
};

class EdgeLength : public testing::TestWithParam<TLengthCase> {};

// The polyline is 3 + 4 = 7 long. Length 5 uses up the first segment and 2 of the second, ending
// at (3, 2, 0). Length 1 ends inside the first segment, so the third vertex is dropped. 7.0005 is
// more than there is, and the edge stays as it was instead of being stretched.
TEST_P(EdgeLength, ShortensThePolyline)
{
  T3DEdge e(T3DEdge::e3tSpline);
  e.AddVertex({0, 0, 0});
  e.AddVertex({3, 0, 0});
  e.AddVertex({3, 4, 0});
  e.SetLength(GetParam().L);
  EXPECT_EQ(e.Count(), GetParam().Count);
  EXPECT_TRUE(VectorsEqual(e.GetLast(), GetParam().Last));
}

INSTANTIATE_TEST_SUITE_P(Cases, EdgeLength,
                         testing::Values(TLengthCase{5, {3, 2, 0}, 3}, TLengthCase{7.0005, {3, 4, 0}, 3},
                                         TLengthCase{1, {1, 0, 0}, 2}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(EdgeList, ArcsAreRecognisedAndTurnedIntoContours)
{
  T3DEdgeList list(nullptr);
  T3DEdge* e = list.AddSpline();
  // Seven vertices at steps of 15 degrees make a quarter circle of radius 5 about the origin.
  for (int i = 0; i <= 6; ++i) {
    const double a = i * M_PI / 12;
    e->AddVertex({5 * std::cos(a), 5 * std::sin(a), 0});
  }
  list.TransformToArc(0);
  // The edge is fetched from the list again, because recognition puts an arc where the spline was
  // and the old pointer must not be used.
  auto* arc = dynamic_cast<T3DArcEdge*>(list.GetEdge(0));
  ASSERT_NE(arc, nullptr);
  EXPECT_NEAR(arc->Radius(), 5, 1e-9);

  T2DElemList contour;
  list.ConvertToContour(&contour);
  EXPECT_EQ(contour.Count(), 1);

  T3DEdgeList moved(nullptr);
  T3DEdge* m = moved.AddSpline();
  for (int i = 0; i <= 6; ++i) {
    const double a = i * M_PI / 12;
    // Only the middle vertex is moved outwards, by 0.002. That is already enough for the edge to
    // stay a spline.
    const double r = i == 3 ? 5.002 : 5;
    m->AddVertex({r * std::cos(a), r * std::sin(a), 0});
  }
  moved.TransformToArc(0);
  EXPECT_EQ(moved.GetEdge(0)->EdgeType(), T3DEdge::e3tSpline);
}

TEST(EdgeList, SubdivideAndDynamicTail)
{
  T3DEdgeList list(nullptr);
  list.AddLine({0, 0, 0}, {10, 0, 0});
  // A line of length 10 cut into steps of 3 gives three full pieces and a remainder of 1, not four
  // equal parts.
  list.SubdivideEdges(3);
  ASSERT_EQ(list.Count(), 4);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(list.GetEdge(i)->Length(), 3, 1e-9);
  }
  EXPECT_NEAR(list.GetEdge(3)->Length(), 1, 1e-9);

  list.AddLine({0, 0, 0}, {1, 1, 1})->SetDynamicEdge(true);
  // An ordinary line behind the dynamic one protects it: clearing works from the end of the list
  // and stops at the first edge that is not dynamic, so all 6 remain.
  list.AddLine({0, 0, 0}, {1, 1, 1});
  list.ClearDynamicEdges();
  EXPECT_EQ(list.Count(), 6);
  // Now the last two edges are both dynamic, and clearing removes them together, leaving the four
  // pieces.
  list.GetEdge(5)->SetDynamicEdge(true);
  list.ClearDynamicEdges();
  EXPECT_EQ(list.Count(), 4);

  T3DEdgeList grid(nullptr);
  T3DGridEdge* g = grid.AddGrid({0, 0, 0}, {10, 0, 0}, {0, 4, 0}, 3, 2);
  EXPECT_EQ(g->Count1(), 3);
  EXPECT_EQ(g->Count2(), 2);
  int points = 0;
  auto en = list.GetEnumerator();
  while (en.MoveNext()) {
    ++points;
  }
  // The enumerator walks over the vertices of all edges, not over the edges: four lines of two
  // vertices each give 8.
  EXPECT_EQ(points, 8);
}

}  // namespace
