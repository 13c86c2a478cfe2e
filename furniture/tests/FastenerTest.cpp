// Fittings: construction, turning, mirroring and identities, hole edges, storage of
// copies with one shared description, and clashes of identities on load.
#include "furniture/FurnitureModel.h"
#include "furniture/ModelFile.h"
#include "furniture/RegisterFurnitureClasses.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Model3D.h"
#include "persistence/Stream.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Builds a fitting with a single round hole in a designer's model and uses it to check geometry,
// identity numbers and storage. The in-memory tests cover bounds, mirroring, rebuilding, rotation
// and picking by a ray. The file tests register the furniture classes first, save to bytes or to a
// node, load into a designer or a new fitting, and compare what comes back. Identity numbers link
// the two halves: copies of one design share a number and a stored description, while different
// designs must not.
TFastener* NewFitting(TDesigner3D& DS, double Radius = 4)
{
  auto* f = TObject3D::CreateOwned<TFastener>(DS.Model());
  THole* h = f->Holes().NewHole();
  h->SetDirection({0, 0, -1});
  h->SetRadius(Radius);
  h->SetDepth(10);
  f->MakeFromHoles();
  return f;
}

// Both angles start at a right angle, and -1 means that no hole or edge is chosen for rotation,
// while the triangle list index starts at 0. With no holes yet, recalculating the bounds still
// gives a maximum of (1, 1, 1).
TEST(Fastener, NewDefaults)
{
  TDesigner3D DS;
  auto f = TObject3D::Create<TFastener>(&DS);
  EXPECT_EQ(f->DatumMode(), fdmFaceFace);
  EXPECT_DOUBLE_EQ(f->LAngle(), 1.5707963267948966);
  EXPECT_DOUBLE_EQ(f->RotationAngle(), 1.5707963267948966);
  EXPECT_TRUE(f->ForEstimate());
  EXPECT_EQ(f->FirstRotHole(), -1);
  EXPECT_EQ(f->FirstRotEdge(), -1);
  EXPECT_EQ(f->FirstRotTriList(), 0);
  EXPECT_EQ(f->AdvParamData(), nullptr);
  f->ReCalcGabarits();
  EXPECT_TRUE(VectorsEqual(f->SizeMax(), {1, 1, 1}));
}

// The hole starts at the origin and runs 10 down: radius 5 gives -5 to 5 in x and y, and the depth
// gives -10 to 0 in z.
TEST(Fastener, HoleBox)
{
  TDesigner3D DS;
  TFastener* f = NewFitting(DS, 5);
  EXPECT_TRUE(VectorsEqual(f->SizeMin(), {-5, -5, -10}));
  EXPECT_TRUE(VectorsEqual(f->SizeMax(), {5, 5, 0}));
}

TEST(Fastener, MirrorTakesMaxIntMinusIdAndRotationKeepsIt)
{
  TDesigner3D DS;
  TFastener* f = NewFitting(DS);
  f->SetFastID(12345);
  f->Transform(CreateScaleMatrix(-1, 1, 1));
  // 12345 becomes 2147483647 - 12345 = 2147471302. Subtracting again restores it, so mirroring
  // twice must give back the original identity.
  EXPECT_EQ(f->FastID(), INT32_MAX - 12345);
  f->Transform(CreateScaleMatrix(-1, 1, 1));
  EXPECT_EQ(f->FastID(), 12345);
  f->Transform(CreateRotationMatrixZ(1.0));
  EXPECT_EQ(f->FastID(), 12345);
  // For this fitting Symmetry() changes neither the flag nor the number, unlike the mirroring
  // matrix above.
  f->Symmetry();
  EXPECT_FALSE(f->Symmetrized());
  EXPECT_EQ(f->FastID(), 12345);
}

TEST(Fastener, NewDesignsMadeInOneTickGetDistinctIds)
{
  TDesigner3D DS;
  // With the clock frozen, time cannot tell the two fittings apart; the fixed seed makes the run
  // repeatable.
  DS.SetTickClock([] { return 1000u; });
  DS.Random().Seed(1);
  TFastener* a = NewFitting(DS);
  TFastener* b = NewFitting(DS);
  EXPECT_GT(a->FastID(), 0);
  EXPECT_NE(a->FastID(), b->FastID());
  // The second number must not be the mirror number of the first either, or a mirrored copy of one
  // design would pass for the other.
  EXPECT_NE(a->FastID(), INT32_MAX - b->FastID());
}

TEST(Fastener, BuildLeavesOneSetOfHoleEdges)
{
  TDesigner3D DS;
  TFastener* f = NewFitting(DS);
  T2DElemList slot;
  slot.AddRectangle(-5, -2, 5, 2);
  THole* shaped = f->Holes().NewHole();
  shaped->SetDirection({0, 0, -1});
  shaped->SetDepth(6);
  shaped->SetContour(&slot);
  f->Build();
  const int once = f->GetEdgesCount();
  EXPECT_GT(once, 1 + 2 + 2);
  // Rebuilding must replace the hole edges; if they were added again, the count would grow with
  // each call.
  f->Build();
  f->Build();
  EXPECT_EQ(f->GetEdgesCount(), once);
  EXPECT_EQ(f->BuildError(), "");
}

// Setting the angle only records it, and Build moves the hole. The turn is measured from the
// default right angle: 2.0 - π/2 is about 0.429, which takes (10, 0) to about (9.09, 4.16).
TEST(Fastener, RotationAppliedOnBuild)
{
  TDesigner3D DS;
  TFastener* f = NewFitting(DS);
  f->Holes()[0]->SetPosition({10, 0, 0});
  f->SetFirstRotatedHole(0);
  f->SetRotationAngle(2.0);
  EXPECT_TRUE(VectorsEqual(f->Holes()[0]->Position(), {10, 0, 0}));
  f->Build();
  const double a = 2.0 - 1.5707963267948966;
  EXPECT_TRUE(VectorsEqual(f->Holes()[0]->Position(), {10 * std::cos(a), 10 * std::sin(a), 0}));
}

// The ray runs down the hole's axis from z = 100 and meets the fitting at z = 50, hence the
// distance of 50.
TEST(Fastener, PickedThroughItsHole)
{
  TDesigner3D DS;
  TFastener* f = NewFitting(DS);
  f->SetPosition({0, 0, 50});
  f->Build();
  TRayInfo ray(1000);
  ray.SetPosition({0, 0, 100});
  ray.SetDirection({0, 0, -1});
  ray.Start();
  DS.Model()->RayIntersect(&ray);
  EXPECT_TRUE(ray.Intersected());
  EXPECT_EQ(ray.Object3D(), f);
  EXPECT_NEAR(ray.Distance(), 50, 1e-6);
}

std::vector<uint8_t> SaveModel(TDesigner3D& DS)
{
  TXBS3DFile file(&DS);
  file.WriteHeader();
  file.SaveList(DS.Model(), file.ModelNode());
  TMemoryStream s;
  file.SaveToStream(s);
  return s.Bytes();
}

// Adds to whatever the model already holds, which the clash test relies on. The stream must be
// rewound, because writing leaves its position at the end.
void LoadModel(TDesigner3D& DS, const std::vector<uint8_t>& Bytes)
{
  TMemoryStream s;
  s.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
  s.SetPosition(0);
  TXBS3DFile file(&DS);
  file.LoadFromStream(s);
  file.LoadList(file.ModelNode(), DS.Model());
}

// The pointers still belong to the model. Tests index the result, so they depend on the order of
// enumeration; the cast holds because only fittings are enumerated.
std::vector<TFastener*> Fittings(TDesigner3D& DS)
{
  std::vector<TFastener*> r;
  for (TObject3D* o : DS.Model()->Enumerate(&TFastener::ClassInfo)) {
    r.push_back(static_cast<TFastener*>(o));
  }
  return r;
}

TEST(FastenerFile, CopiesShareOneDescriptionAndReloadGeometry)
{
  RegisterFurnitureClasses();
  TDesigner3D DS;
  TFastener* a = NewFitting(DS, 3);
  std::unique_ptr<TObject3D> copy = a->Clone();
  // Taken before the copy is moved into the model; the move passes on ownership and leaves the
  // object where it is, so b stays valid.
  auto* b = static_cast<TFastener*>(copy.get());
  DS.Model()->Add(std::move(copy));
  b->SetPosition({100, 0, 0});
  ASSERT_EQ(a->FastID(), b->FastID());
  const std::vector<uint8_t> bytes = SaveModel(DS);

  TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  s.SetPosition(0);
  TXBS3DFile file(&DS);
  file.LoadFromStream(s);
  // Two fittings, one description: the shared identity keeps the design from being stored twice.
  EXPECT_EQ(file.FurnListNode()->Count(), 1);
  EXPECT_NE(file.FurnListNode()->FindNode(a->DescriptionKey()), nullptr);

  TDesigner3D other;
  LoadModel(other, bytes);
  std::vector<TFastener*> back = Fittings(other);
  ASSERT_EQ(back.size(), 2u);
  for (TFastener* f : back) {
    EXPECT_EQ(f->FastID(), a->FastID());
    ASSERT_EQ(f->Holes().Count(), 1);
    EXPECT_DOUBLE_EQ(f->Holes()[0]->Radius(), 3);
  }
  EXPECT_TRUE(VectorsEqual(back[1]->Position(), {100, 0, 0}));
}

TEST(FastenerFile, ClashOnLoadGivesNewcomerAFreeId)
{
  RegisterFurnitureClasses();
  TDesigner3D source;
  TFastener* s = NewFitting(source, 3);
  s->SetFastID(777);
  const std::vector<uint8_t> bytes = SaveModel(source);

  TDesigner3D DS;
  TFastener* mine = NewFitting(DS, 6);
  // Same number but different designs, radius 6 here against 3 in the file. The fitting already
  // present keeps 777 and the loaded one is renumbered.
  mine->SetFastID(777);
  LoadModel(DS, bytes);
  std::vector<TFastener*> all = Fittings(DS);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->FastID(), 777);
  EXPECT_NE(all[1]->FastID(), 777);
  EXPECT_GT(all[1]->FastID(), 0);
  EXPECT_DOUBLE_EQ(all[1]->Holes()[0]->Radius(), 3);

  // The same design loaded again keeps its identity.
  TDesigner3D same;
  LoadModel(same, bytes);
  LoadModel(same, bytes);
  std::vector<TFastener*> twice = Fittings(same);
  ASSERT_EQ(twice.size(), 2u);
  EXPECT_EQ(twice[0]->FastID(), 777);
  EXPECT_EQ(twice[1]->FastID(), 777);
}

TEST(FastenerFile, OwnDescriptionWithoutListAndBadValuesAreReadErrors)
{
  RegisterFurnitureClasses();
  TDesigner3D DS;
  TFastener* f = NewFitting(DS);
  f->SetName("Dowel");
  TXBSDoc doc;
  TXBSNode* n = doc.NodeNew("Obj");
  // Saved straight to a node, with no file around it to hold a shared list, the fitting carries
  // its description inside its own node.
  f->SaveToXBS(n);
  TXBSNode* desc = n->FindNode(f->DescriptionKey());
  ASSERT_NE(desc, nullptr);
  auto back = TObject3D::Create<TFastener>(&DS);
  back->LoadFromXBS(n);
  EXPECT_EQ(back->Holes().Count(), 1);

  // A mode the loader refuses; the error text must name the fitting so that a user can find it.
  desc->OverwriteInteger("DatumMode", 42);
  auto bad = TObject3D::Create<TFastener>(&DS);
  try {
    bad->LoadFromXBS(n);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().find("Dowel"), std::string::npos);
  }
  // The mode is made valid again so that only the hole index can cause the next error: with one
  // hole, index 5 is out of range.
  desc->OverwriteInteger("DatumMode", 1);
  desc->OverwriteInteger("RotHoleIndex", 5);
  EXPECT_THROW(bad->LoadFromXBS(n), EReadError);
}

TEST(FastenerFile, XmlRoundTripKeepsDesign)
{
  RegisterFurnitureClasses();
  TDesigner3D DS;
  TFastener* f = NewFitting(DS, 2.5);
  f->SetRotationAngle(2.0);
  pugi::xml_document doc;
  pugi::xml_node n = doc.append_child("Obj");
  f->SaveToXml(n);
  auto back = TObject3D::Create<TFastener>(&DS);
  back->LoadFromXml(n);
  ASSERT_EQ(back->Holes().Count(), 1);
  EXPECT_DOUBLE_EQ(back->Holes()[0]->Radius(), 2.5);
  // The fitting was not built after its angle was set, so the turn is still pending, and it must
  // survive the round trip as 2.0 - π/2.
  EXPECT_NEAR(back->NeedRotAngle(), 2.0 - 1.5707963267948966, 1e-12);
  EXPECT_EQ(back->FastID(), f->FastID());
}

} // namespace
