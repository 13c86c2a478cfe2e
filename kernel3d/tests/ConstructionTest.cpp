// Construction objects and dimensions: edges, boxes, ray hits, drawing; the stored fields
// of every body and construction class through XBS and XML; the registry rows they take.
#include "geometry/Routines3D.h"
#include "kernel3d/ClassRegistry3D.h"
#include "kernel3d/Construction3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Pyramid.h"
#include "kernel3d/RayInfo.h"
#include "kernel3d/Trajectory2D.h"
#include "kernel3d/XBS3D.h"
#include "kernel3d/Xml3D.h"
#include "kernel3d/tests/RecordingRenderer.h"
#include "persistence/Stream.h"
#include "persistence/XBSNode.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>
#include <numbers>

namespace {

// GoogleTest runs an environment's SetUp before the first test, so the class registry is filled
// before the storage and registry tests look up a class.
class RegistryEnvironment : public testing::Environment {
public:
  void SetUp() override { Register3DClasses(); }
};
// The initialiser does the work, at program start and so before the tests run. GoogleTest takes
// ownership of the environment, so it must not be deleted here.
const testing::Environment* const registry = testing::AddGlobalTestEnvironment(new RegistryEnvironment);

// Lower corner of the box in the object's own axes, since the identity matrix is passed. The
// success flag is dropped, so call this for objects that have a box; an empty contour or an
// auxiliary line reports none.
TVector3d Lo(TObject3D* Obj)
{
  TVector3d min, max;
  Obj->CalculateGabarits(min, max, IdentityMatrix);
  return min;
}
TVector3d Hi(TObject3D* Obj)
{
  TVector3d min, max;
  Obj->CalculateGabarits(min, max, IdentityMatrix);
  return max;
}

// ---- edges and boxes -------------------------------------------------------------------------

TEST(Construction, LineAndAxis)
{
  TDesigner3D ds;
  auto* axis = TObject3D::CreateOwned<TAxis3D>(ds.Model());
  axis->SetPos2(TVector3d(0, 0, 200));
  // The edges read below come from Build, so it has to follow the change of Pos2.
  axis->Build();
  ASSERT_EQ(axis->GetEdgesCount(), 2);
  EXPECT_EQ(axis->Edges()->GetEdge(0)->EdgeType(), T3DEdge::e3tLine);
  // The cast is unchecked and relies on the order of the edges: the line first, the circle second.
  // The circle sits halfway along the axis, at 200 / 2 = 100, with its normal along it.
  auto* circle = static_cast<T3DCircleEdge*>(axis->Edges()->GetEdge(1));
  EXPECT_EQ(circle->EdgeType(), T3DEdge::e3tCircle);
  EXPECT_DOUBLE_EQ(circle->Radius(), 10);
  EXPECT_EQ(circle->Center(), TVector3d(0, 0, 100));
  EXPECT_EQ(circle->Normal(), TVector3d(0, 0, 1));
  EXPECT_GT(circle->Count(), 3);
  // The box is padded by 0.001 on each side, so an axis without thickness still has some extent;
  // the far end reads 200 + 0.001.
  EXPECT_EQ(Lo(axis), TVector3d(-0.001, -0.001, -0.001));
  EXPECT_EQ(Hi(axis), TVector3d(0.001, 0.001, 200.001));
  // Unlike CreateOwned, which here returns a plain pointer under the model, Create gives an object
  // held by the local variable. It is declared after ds and so destroyed before it.
  auto line = TObject3D::Create<TLine3D>(&ds);
  EXPECT_EQ(line->Direction(), TVector3d(0, 0, 1));
  line->SetPos1(TVector3d(1, 1, 1));
  line->SetPos2(TVector3d(4, 5, 1));
  // The difference is (3, 4, 0) with length 5, so the unit direction is (0.6, 0.8, 0).
  EXPECT_EQ(line->Direction(), TVector3d(0.6, 0.8, 0));
}

TEST(Construction, CircleAndContourBoxes)
{
  TDesigner3D ds;
  auto* circle = TObject3D::CreateOwned<TCircle3D>(ds.Model());
  circle->Build();
  // Until a radius is set the circle builds no edge and its box shrinks to the centre, still with
  // 0.1 of height along Z.
  EXPECT_EQ(circle->GetEdgesCount(), 0);
  EXPECT_EQ(Hi(circle), TVector3d(0, 0, 0.1));
  circle->SetRadius(25);
  circle->Build();
  ASSERT_EQ(circle->GetEdgesCount(), 1);
  EXPECT_GT(circle->Edges()->GetEdge(0)->Count(), 8);
  EXPECT_EQ(Lo(circle), TVector3d(-25, -25, -0.1));

  auto* contour = TObject3D::CreateOwned<TContour3D>(ds.Model());
  TVector3d min, max;
  // An empty contour reports that it has no box. The same call succeeds further down, once
  // elements have been added.
  EXPECT_FALSE(contour->CalculateGabarits(min, max, IdentityMatrix));
  contour->Contour().AddLine(0, 0, 100, 0)->SetColor(0x0000FF);
  // Both end points are 25 from (100, 25), the arc's centre. The arc bulges to the right, which
  // takes the box to x = 100 + 25 = 125.
  contour->Contour().AddArc(T2DPoint{100, 0}, T2DPoint{100, 50}, T2DPoint{100, 25}, true);
  // The circle goes into a second list, yet its edge must follow those of the first. It also sets
  // the top of the box: 50 + 10 = 60.
  contour->Contour().AddNewList()->AddCircle(50, 50, 10);
  contour->Build();
  ASSERT_EQ(contour->GetEdgesCount(), 3);
  EXPECT_EQ(contour->Edges()->GetEdge(0)->Color(), 0x0000FF);
  EXPECT_EQ(contour->Edges()->GetEdge(1)->EdgeType(), T3DEdge::e3tArc);
  // The arc's direction shows in its normal: drawn with the flag true, it points along -Z.
  EXPECT_EQ(static_cast<T3DCircleEdge*>(contour->Edges()->GetEdge(1))->Normal(), TVector3d(0, 0, -1));
  EXPECT_EQ(contour->Edges()->GetEdge(2)->EdgeType(), T3DEdge::e3tCircle);
  EXPECT_TRUE(contour->CalculateGabarits(min, max, IdentityMatrix));
  EXPECT_EQ(min, TVector3d(0, 0, -0.1));
  EXPECT_EQ(max, TVector3d(125, 60, 0.1));
}

TEST(Construction, DimensionEdgesBoxAndLabel)
{
  TDesigner3D ds;
  auto* size = TObject3D::CreateOwned<TSize3D>(ds.Model());
  size->SetTextSize(4);
  size->SetSize(100);
  size->SetLength(30);
  size->Build();
  // Value was not set here; it reads the same as the size that was.
  EXPECT_EQ(size->Value(), 100);
  ASSERT_EQ(size->GetEdgesCount(), 3);
  EXPECT_EQ(size->Edges()->GetEdge(2)->GetVertices(0), TVector3d(0, 30, 0));
  EXPECT_EQ(size->Edges()->GetEdge(2)->GetVertices(1), TVector3d(100, 30, 0));
  // At text size 4 the box reaches 6 beyond the dimension line, 30 + 6 = 36, which leaves room for
  // the text. With a negative length the margin goes to the other side, to -36.
  EXPECT_EQ(Hi(size), TVector3d(100, 36, 0.1));
  // There is no Build between this change and the next check, so the box has to be worked out from
  // the current length when asked for.
  size->SetLength(-30);
  EXPECT_EQ(Lo(size), TVector3d(0, -36, -0.1));
  // A label: no edges, and the box stays as it was.
  size->SetLength(30);
  size->Build();
  // GMax is kept by value from the build at length 30. The label is then built at length 80, so a
  // box that was worked out again would differ.
  const TVector3d before = size->GMax();
  size->SetTextString("Label");
  size->SetLength(80);
  size->Build();
  EXPECT_EQ(size->GetEdgesCount(), 0);
  EXPECT_EQ(size->GMax(), before);
}

TEST(Construction, AuxLineHasNoBoxAndOneEdge)
{
  TDesigner3D ds;
  auto* aux = TObject3D::CreateOwned<TAuxLine3D>(ds.Model());
  TVector3d min, max;
  EXPECT_FALSE(aux->CalculateGabarits(min, max, IdentityMatrix));
  // The edge is there without a call to Build.
  ASSERT_EQ(aux->GetEdgesCount(), 1);
  // The line runs along its own Z axis by default and starts 100000 below its origin, far beyond
  // ordinary model sizes.
  EXPECT_EQ(aux->Edges()->GetEdge(0)->GetVertices(0), TVector3d(0, 0, -100000));
  EXPECT_EQ(aux->Lines().Count(), 20);
  aux->SetDirection(TVector3d(1, 0, 0));
  EXPECT_EQ(aux->Direction(), TVector3d(1, 0, 0));
}

// ---- ray hits --------------------------------------------------------------------------------

struct TRayCase {
  const char* Name;
  TVector3d Pos, Dir;
  int Tag;
  // Limit is the greatest distance at which a hit counts, and it is also the ray's distance as
  // long as nothing is hit.
  double Limit;
  bool Hit;
  // Measured to the middle of the line; the test subtracts the cylinder's radius itself. Rows that
  // expect a miss put 0 here, and it is not read.
  double Distance;
  friend void PrintTo(const TRayCase& c, std::ostream* os) { *os << c.Name; }
};

class AuxLineRay : public testing::TestWithParam<TRayCase> {};

TEST_P(AuxLineRay, HitsTheThinCylinderAroundTheLine)
{
  const TRayCase& c = GetParam();
  TDesigner3D ds;
  auto* aux = TObject3D::CreateOwned<TAuxLine3D>(ds.Model());
  // Moving the line to x = 10 gives the distance in the table: from -90 to 10 is 100. It also
  // makes the ray meet an object that is not at the origin.
  aux->SetPosition(TVector3d(10, 0, 0));
  // The cylinder is five pixels thick in radius, converted to model units by the designer, so the
  // expected distance is computed here rather than written in the table.
  const double radius = 5 * ds.MillimetersInPixel();
  TRayInfo ray(c.Limit);
  ray.SetPosition(c.Pos);
  ray.SetDirection(c.Dir);
  ray.SetTag(c.Tag);
  aux->RayIntersect(&ray);
  EXPECT_EQ(ray.Object3D() == aux, c.Hit);
  if (c.Hit) {
    EXPECT_NEAR(ray.Distance(), c.Distance - radius, 1e-4);
  } else {
    EXPECT_EQ(ray.Distance(), c.Limit);
  }
  // Whether the object is hit or missed, the ray must come back with an empty stack. An entry left
  // behind would affect whatever is tested next with the same ray.
  EXPECT_EQ(ray.StackDepth(), 0);
}

// The second and third rows repeat the first ray with one change each: a limit of 50, short of the
// line at about 100, and tag 2. The last ray runs parallel to the first but passes 100 to the
// side.
INSTANTIATE_TEST_SUITE_P(
    Cases, AuxLineRay,
    testing::Values(TRayCase{"Across", TVector3d(-90, 0, 50), TVector3d(1, 0, 0), 0, 1e6, true, 100},
                    TRayCase{"BeyondTheLimit", TVector3d(-90, 0, 50), TVector3d(1, 0, 0), 0, 50, false, 0},
                    TRayCase{"Tag2Ignored", TVector3d(-90, 0, 50), TVector3d(1, 0, 0), 2, 1e6, false, 0},
                    TRayCase{"Missing", TVector3d(-90, 100, 50), TVector3d(1, 0, 0), 0, 1e6, false, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Construction, DimensionRayHitsInsideItsBox)
{
  TDesigner3D ds;
  auto* size = TObject3D::CreateOwned<TSize3D>(ds.Model());
  size->SetTextSize(4);
  size->SetSize(100);
  size->SetLength(30);
  size->Build();
  // The dimension covers x from 0 to 100 and y from 0 to 36, so (50, 20) is inside and (150, 20)
  // is past its end. The third row repeats the first with tag 2, which dimensions ignore just as
  // auxiliary lines do.
  const struct {
    TVector3d Pos;
    int Tag;
    bool Hit;
  } cases[] = {{TVector3d(50, 20, 40), 0, true}, {TVector3d(150, 20, 40), 0, false}, {TVector3d(50, 20, 40), 2, false}};
  for (const auto& c : cases) {
    // A new ray for each row keeps an earlier hit from shortening the reach of the next one.
    TRayInfo ray(1e6);
    ray.SetPosition(c.Pos);
    ray.SetDirection(TVector3d(0, 0, -1));
    ray.SetTag(c.Tag);
    size->RayIntersect(&ray);
    EXPECT_EQ(ray.Intersected(), c.Hit);
    if (c.Hit) {
      EXPECT_EQ(ray.Object3D(), size);
      // From z = 40 straight down the distance is 40, not 39.9: the hit lies in the dimension's
      // plane, not on the box that extends 0.1 above it.
      EXPECT_NEAR(ray.Distance(), 40, 1e-9);
    }
  }
}

TEST(Construction, MakeOnPoints)
{
  TDesigner3D ds;
  auto* size = TObject3D::CreateOwned<TSize3D>(ds.Model());
  // Two equal measured points give no direction for local X, so the call must refuse and return
  // false.
  EXPECT_FALSE(size->MakeOnPoints(TVector3d(1, 1, 0), TVector3d(1, 1, 0), TVector3d(5, 5, 0)));
  // The measured points are 110 - 10 = 100 apart and the third lies 40 to the side, which gives
  // the size and the length. The first point becomes the object's position.
  ASSERT_TRUE(size->MakeOnPoints(TVector3d(10, 0, 0), TVector3d(110, 0, 0), TVector3d(10, 40, 0)));
  EXPECT_EQ(size->Size(), 100);
  EXPECT_EQ(size->Value(), 100);
  EXPECT_EQ(size->Length(), 40);
  EXPECT_EQ(size->SignOffset(), 1);
  EXPECT_EQ(size->Position(), TVector3d(10, 0, 0));
  // Local X along the measured points, local Y toward TopPos.
  EXPECT_EQ(size->ObjectToGlobal(TVector3d(100, 0, 0)), TVector3d(110, 0, 0));
  EXPECT_EQ(size->ObjectToGlobal(TVector3d(0, 40, 0)), TVector3d(10, 40, 0));
  // TopPos on the measured line: the plane comes from the screen's right axis.
  ASSERT_TRUE(size->MakeOnPoints(TVector3d(0, 0, 0), TVector3d(0, 0, 50), TVector3d(0, 0, 80)));
  // The three points lie on one line along Z, so they leave the plane open. Local Y then has to be
  // the reverse of the view's right axis.
  const TVector3d up = size->NObjectToGlobal(TVector3d(0, 1, 0));
  EXPECT_EQ(up, ds.ObservedRightDir().Negate());
}

// ---- drawing ---------------------------------------------------------------------------------

TEST(Construction, DimensionDrawsArrowsOrTicksAndItsText)
{
  TDesigner3D ds;
  auto* size = TObject3D::CreateOwned<TSize3D>(ds.Model());
  size->SetTextSize(10);
  size->SetSize(100);
  size->SetLength(30);
  size->Build();
  TRecordingRenderer rd;
  // The heads are made in line mode; the end of this test shows that fill mode leaves them alone.
  rd.SetMode(rmLines);
  size->Draw(&rd);
  const TVector2fList& arrows = size->Lines();
  // Eight points are four segments, two for each open head. The check also guards the fixed
  // indices used below.
  ASSERT_EQ(arrows.Count(), 8);
  // Open heads of length 10 and half-angle 15 degrees at both ends.
  EXPECT_NEAR(arrows[1].x, 10 * std::cos(std::numbers::pi / 12), 1e-5);
  // With length 10 and 15 degrees, the strokes reach 10 * cos = 9.659 along the line and 10 * sin
  // = 2.588 to the side. Point 4 starts the second head, at x = 100.
  EXPECT_NEAR(arrows[3].y, -10 * std::sin(std::numbers::pi / 12), 1e-5);
  EXPECT_FLOAT_EQ(arrows[4].x, 100);
  size->SetTicks(true);
  size->Draw(&rd);
  // A tick is a 45 degree stroke that extends a third of the text size from its end: 0.7071 * 10 *
  // 0.33 is about 2.333 in x. That puts points at -2.333 and 102.333.
  const double l = std::cos(std::numbers::pi / 4) * 10 * 0.33;
  EXPECT_NEAR(size->Lines()[0].x, -l, 1e-5);
  EXPECT_NEAR(size->Lines()[3].x, 100 + l, 1e-5);
  EXPECT_NEAR(size->Lines()[7].x, 100 + l, 1e-5);
  // Nothing in fill mode but the base drawing.
  size->SetTicks(false);
  rd.SetMode(rmFill);
  size->Draw(&rd);
  // The ticks were switched off, but the list still holds their first point at -l. Had the fill
  // pass rebuilt the list, arrow points would stand here.
  EXPECT_NEAR(size->Lines()[0].x, -l, 1e-5);
}

// ---- stored fields ---------------------------------------------------------------------------

struct TStoreCase {
  // Make builds an object with settings worth storing, and Fields turns the object into text. The
  // test compares that text before saving and after loading, so a property left out of Fields is
  // not checked.
  const char* Name;
  std::function<std::unique_ptr<TObject3D>(TDesigner3D*)> Make;
  // The stored fields as text, for comparison after the round trip.
  std::function<std::string(TObject3D*)> Fields;
  // When false, the XML pass still checks that an object of the same class comes back but skips
  // its fields.
  bool XmlKeepsAll = true;
  friend void PrintTo(const TStoreCase& c, std::ostream* os) { *os << c.Name; }
};

// Describes a list by the type and bounding box of its elements, in order. Two elements with the
// same type and box give the same text, so a change such as the direction of a full circle would
// not show.
std::string Elems(const T2DElemList& L)
{
  std::string s;
  for (int i = 0; i < L.Count(); ++i) {
    T2DPoint lo, hi;
    L[i]->Gabarits(lo, hi);
    s += std::to_string(L[i]->ElType()) + ":" + std::to_string(lo.x) + "," + std::to_string(lo.y) + "," +
         std::to_string(hi.x) + "," + std::to_string(hi.y) + ";";
  }
  return s;
}

// std::to_string writes six decimals, so smaller differences vanish. Flags and integers pass
// through as numbers too: true becomes "1.000000". The trailing space keeps neighbouring numbers
// apart.
std::string Num(double v) { return std::to_string(v) + " "; }

class StoredFields : public testing::TestWithParam<TStoreCase> {};

TEST_P(StoredFields, SurviveXBSAndXml)
{
  const TStoreCase& c = GetParam();
  TDesigner3D ds;
  std::unique_ptr<TObject3D> obj = c.Make(&ds);
  // The text is taken before saving, so a save that altered the object could not change what is
  // expected.
  const std::string fields = c.Fields(obj.get());
  {
    TXBS3D doc(&ds);
    doc.SaveObj(obj.get(), doc.GetModelNode());
    TMemoryStream stream;
    doc.SaveToStream(stream);
    // Writing leaves the position at the end of the stream; it has to go back to the start or the
    // load would find nothing to read.
    stream.SetPosition(0);
    // A separate designer stands for a new session, so nothing can be picked up from the one that
    // did the saving.
    TDesigner3D other;
    TXBS3D in(&other);
    in.LoadFromStream(stream);
    // The test holds the loaded object, and since back is declared last it is destroyed before the
    // document and the designer.
    std::unique_ptr<TObject3D> back(in.LoadObj(in.GetModelNode(), nullptr));
    ASSERT_TRUE(back);
    // No class is passed to the load, so this shows that the stored class mark leads back to the
    // right one.
    EXPECT_EQ(back->ClassType(), obj->ClassType());
    EXPECT_EQ(c.Fields(back.get()), fields);
  }
  {
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("Obj");
    TXml3D xml(&ds);
    xml.SaveObj(obj.get(), node);
    TDesigner3D other;
    TXml3D in(&other);
    std::unique_ptr<TObject3D> back(in.LoadObj(node, nullptr));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ClassType(), obj->ClassType());
    if (c.XmlKeepsAll) {
      EXPECT_EQ(c.Fields(back.get()), fields);
    }
  }
}

template <class T>
T* As(TObject3D* Obj)
{
  // The cast is not checked at run time, so the Make and Fields of one row must name the same
  // class.
  return static_cast<T*>(Obj);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, StoredFields,
    testing::Values(
        TStoreCase{"Extrusion",
                   [](TDesigner3D* ds) {
                     auto b = TObject3D::Create<TExtrusionBody>(ds);
                     // The negative thickness checks that the sign is stored as well as the
                     // amount; the pyramid's depth does the same.
                     b->SetThickness(-18);
                     b->Contour().AddRectangle(0, 0, 100, 50);
                     b->Contour().AddCircle(20, 20, 5);
                     // The normal has unit length, 0.36 + 0.64 = 1, so normalising it on load
                     // would not change the text.
                     b->ClipPlanes().Add(TPlane{TVector3d(0, 0.6, 0.8), -3});
                     b->SetMaterialWidth(2);
                     return b;
                   },
                   [](TObject3D* o) {
                     auto* b = As<TExtrusionBody>(o);
                     std::string s = Num(b->Thickness()) + Elems(b->Contour()) + Num(b->MaterialWidth());
                     // The text grows with the number of planes, so a lost or doubled plane fails
                     // the comparison as surely as a changed number.
                     for (int i = 0; i < b->ClipPlanes().Count(); ++i) {
                       const TPlane p = b->ClipPlanes()[i];
                       s += Num(p.N.x) + Num(p.N.y) + Num(p.N.z) + Num(p.d);
                     }
                     return s;
                   }},
        TStoreCase{"Rotation",
                   [](TDesigner3D* ds) {
                     auto b = TObject3D::Create<T2DRotationBody>(ds);
                     b->Contour2D().AddRectangle(-50, 0, -10, 20);
                     return b;
                   },
                   [](TObject3D* o) { return Elems(As<T2DRotationBody>(o)->Contour2D()); }},
        TStoreCase{"Sphere",
                   [](TDesigner3D* ds) {
                     auto b = TObject3D::Create<TSphere3D>(ds);
                     b->SetRadius(12.5);
                     return b;
                   },
                   [](TObject3D* o) { return Num(As<TSphere3D>(o)->Radius()); }},
        TStoreCase{"Trajectory",
                   [](TDesigner3D* ds) {
                     auto b = TObject3D::Create<T2DTrajectoryBody>(ds);
                     b->Trajectory2D().AddLine(0, 0, 100, 0);
                     b->Trajectory2D().AddArc(T2DPoint{100, 0}, T2DPoint{150, 50}, T2DPoint{100, 50}, true);
                     b->Contour2D().AddRectangle(0, 0, 10, 20);
                     return b;
                   },
                   [](TObject3D* o) {
                     auto* b = As<T2DTrajectoryBody>(o);
                     // The bar separates the two lists; without it an element that moved from the
                     // end of one to the start of the other would leave the text unchanged.
                     return Elems(b->Trajectory2D()) + "|" + Elems(b->Contour2D());
                   }},
        TStoreCase{"Pyramid",
                   [](TDesigner3D* ds) {
                     auto b = TObject3D::Create<TPyramid3D>(ds);
                     b->SetWidth(100);
                     b->SetHeight(60);
                     b->SetDepth(-50);
                     return b;
                   },
                   [](TObject3D* o) {
                     auto* b = As<TPyramid3D>(o);
                     return Num(b->Width()) + Num(b->Height()) + Num(b->Depth());
                   }},
        TStoreCase{"AuxLine",
                   [](TDesigner3D* ds) {
                     auto b = TObject3D::Create<TAuxLine3D>(ds);
                     b->SetDirection(TVector3d(0, 1, 0));
                     return b;
                   },
                   [](TObject3D* o) {
                     const TVector3d d = As<TAuxLine3D>(o)->Direction();
                     // The direction can pick up rounding noise on its way through storage.
                     // Rounding to millionths removes it before the texts are compared.
                     return Num(std::round(d.x * 1e6)) + Num(std::round(d.y * 1e6)) + Num(std::round(d.z * 1e6));
                   }},
        TStoreCase{"Line",
                   [](TDesigner3D* ds) {
                     auto b = TObject3D::Create<TLine3D>(ds);
                     b->SetPos1(TVector3d(1, 2, 3));
                     b->SetPos2(TVector3d(-4, 5.5, 6));
                     return b;
                   },
                   [](TObject3D* o) {
                     auto* b = As<TLine3D>(o);
                     // Four of the six coordinates enter the text. Pos1.y and Pos2.z are not
                     // compared by this row.
                     return Num(b->Pos1().x) + Num(b->Pos1().z) + Num(b->Pos2().x) + Num(b->Pos2().y);
                   }},
        TStoreCase{"Axis",
                   [](TDesigner3D* ds) {
                     auto b = TObject3D::Create<TAxis3D>(ds);
                     b->SetPos2(TVector3d(0, 0, 200));
                     return b;
                   },
                   [](TObject3D* o) { return Num(As<TAxis3D>(o)->Pos2().z); }},
        TStoreCase{"Circle",
                   [](TDesigner3D* ds) {
                     auto b = TObject3D::Create<TCircle3D>(ds);
                     b->SetRadius(7.25);
                     return b;
                   },
                   [](TObject3D* o) { return Num(As<TCircle3D>(o)->Radius()); }},
        TStoreCase{"Contour",
                   [](TDesigner3D* ds) {
                     auto b = TObject3D::Create<TContour3D>(ds);
                     b->Contour().AddRectangle(0, 0, 30, 40);
                     return b;
                   },
                   [](TObject3D* o) { return Elems(As<TContour3D>(o)->Contour()); }},
        TStoreCase{"Size",
                   [](TDesigner3D* ds) {
                     auto b = TObject3D::Create<TSize3D>(ds);
                     b->SetSize(100);
                     // Setting the size alone also gives Value the same number, so 99.5 beside 100
                     // shows that the two are stored separately.
                     b->SetValue(99.5);
                     b->SetLength(-30);
                     b->SetTicks(true);
                     // A missing "AutoRotation" key reads as true and a missing "SignOffset" as 0,
                     // so false and -1 prove that the keys were really written and read.
                     b->SetAutoRotation(false);
                     b->SetTextOffset(4);
                     b->SetSignOffset(-1);
                     b->SetTextString("A");
                     return b;
                   },
                   [](TObject3D* o) {
                     auto* b = As<TSize3D>(o);
                     return Num(b->Size()) + Num(b->Value()) + Num(b->Length()) + Num(b->Ticks()) +
                            Num(b->AutoRotation()) + Num(b->TextOffset()) + Num(b->SignOffset()) + b->TextString();
                   },
                   // The XML form keeps "Size", "Length" and "Value" only.
                   false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(StoredDefaults, MissingKeysReadTheirDefaults)
{
  TDesigner3D ds;
  TXBS3D doc(&ds);
  // A node without keys stands for a file in which the fields are absent. The reference points
  // into doc and is used while doc is alive.
  TXBSNode& node = *doc.GetModelNode()->NodeNew("Empty");
  auto extrusion = TObject3D::Create<TExtrusionBody>(&ds);
  extrusion->LoadFromXBS(&node);
  EXPECT_EQ(extrusion->Thickness(), 16);
  pugi::xml_document xml;
  pugi::xml_node empty = xml.append_child("Obj");
  // Changing the thickness to 1 first shows that the 16 after the XML load comes from the default,
  // not from the load before. The switch of AutoRotation below serves the same end.
  extrusion->SetThickness(1);
  extrusion->LoadFromXml(empty);
  EXPECT_EQ(extrusion->Thickness(), 16);
  // A missing "SignOffset" puts the text on the line; a missing "AutoRotation" keeps it on.
  auto size = TObject3D::Create<TSize3D>(&ds);
  size->SetAutoRotation(false);
  size->LoadFromXBS(&node);
  EXPECT_EQ(size->SignOffset(), 0);
  EXPECT_TRUE(size->AutoRotation());
  EXPECT_EQ(size->TextSize(), -1);
  // The pyramid's keys do not follow its fields.
  TXBSNode& pyramidNode = *doc.GetModelNode()->NodeNew("Pyramid");
  // Key "Length" fills Width, "Width" fills Height and "Height" fills Depth. Three different
  // numbers make a mix-up visible; writing keys that match the field names would break files
  // already stored this way.
  pyramidNode.WriteFloat("Length", 100);
  pyramidNode.WriteFloat("Width", 60);
  pyramidNode.WriteFloat("Height", 50);
  auto pyramid = TObject3D::Create<TPyramid3D>(&ds);
  pyramid->LoadFromXBS(&pyramidNode);
  EXPECT_EQ(pyramid->Width(), 100);
  EXPECT_EQ(pyramid->Height(), 60);
  EXPECT_EQ(pyramid->Depth(), 50);
}

// ---- registry rows ---------------------------------------------------------------------------

TEST(RegistryRows, NumbersTagsAndClassesResolveToTheirFirstRows)
{
  // Number and tag are what stored files refer to a class by, so a changed row here means that
  // existing files no longer load as before.
  const struct {
    T3DObjectClass Class;
    int32_t ID;
    const char* Tag;
  } rows[] = {{&T2DTrajectoryBody::ClassInfo, 2001, "Trajectory"}, {&T2DRotationBody::ClassInfo, 2002, "Rotation"},
              {&TSphere3D::ClassInfo, 2003, "Sphere"},            {&TExtrusionBody::ClassInfo, 2004, "Extrusion"},
              {&TPyramid3D::ClassInfo, 2005, "Pyramid"},          {&TAuxLine3D::ClassInfo, 6000, "AuxLine"},
              {&TLine3D::ClassInfo, 8001, "Line"},                {&TCircle3D::ClassInfo, 8002, "Circle"},
              {&TAxis3D::ClassInfo, 8004, "Axis"},                {&TContour3D::ClassInfo, 8100, "Contour"},
              {&TSize3D::ClassInfo, 9000, "Size"},                {&TSolidBody::ClassInfo, 2000, "Solid"}};
  TDesigner3D ds;
  for (const auto& r : rows) {
    // Class descriptors are compared by address, so a lookup must return the very ClassInfo object
    // of the class. The tag is added to the message because the loop would not show which row
    // failed.
    EXPECT_EQ(TObject3D::Find3DClass(r.ID), r.Class) << r.Tag;
    EXPECT_EQ(TObject3D::Find3DClass(std::string(r.Tag)), r.Class) << r.Tag;
  }
  auto axis = TObject3D::Create<TAxis3D>(&ds);
  // The same row read the other way: from an object to its number and tag, as saving needs.
  EXPECT_EQ(axis->GetRegisteredID(), 8004);
  EXPECT_EQ(axis->GetRegisteredXml(), "Axis");
  // Bases that are not stored by themselves have no row.
  auto custom = TObject3D::Create<TCustomExtrusionBody>(&ds);
  // The base class can still be created; having no row just means that it has no number or tag to
  // be stored under.
  EXPECT_FALSE(custom->ClassRegistered());
}

} // namespace
