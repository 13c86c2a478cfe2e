// The boolean scene object: its build on the children's meshes, its stored form and its
// registry row.
#include "kernel3d/CSG.h"
#include "kernel3d/ClassRegistry3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/XBS3D.h"
#include "kernel3d/tests/CSGTestSupport.h"
#include "persistence/XBSNode.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <thread>

namespace {

// Tests a boolean scene object through its class registration, its build and its stored forms. The
// fixture gives each test a fresh designer with one operation in its model; solid boxes are added
// as children, and their order matters, since subtraction takes the later ones from the first.
// Results are judged by the volume of all the children's meshes together, with box sizes chosen so
// that it can be worked out by hand. Storage is checked by loading into another operation and
// comparing or building that one.
class CSGOperationTest : public testing::Test {
protected:
  // Runs before every test in the process, so registering has to bear being repeated.
  void SetUp() override { Register3DClasses(); }

  // One mesh for each direct child. The surface of a result can be spread over several children,
  // so volume and closedness mean something only over all of them.
  std::vector<TTriMesh*> Meshes(TCSGOperation* Op)
  {
    std::vector<TTriMesh*> m;
    for (int i = 0; i < Op->Count(); ++i) {
      m.push_back(Op->GetObjectByIndex(i)->AsMesh());
    }
    return m;
  }

  TDesigner3D DS;
  // Needs DS declared above it, as members are initialised in order. It is also created before
  // SetUp runs.
  TCSGOperation* Op = TObject3D::CreateOwned<TCSGOperation>(DS.Model());
};

TEST_F(CSGOperationTest, IsPartOfABooleanStructureAndRegisteredAsBool)
{
  EXPECT_TRUE(Op->HasFlag(o3fStruct));
  EXPECT_TRUE(Op->IsList());
  EXPECT_EQ(Op->CSGFunction(), csgfSubstraction);
  // SaveObj writes this number as the node's Type, so it has to stay the same for stored
  // operations to be recognised.
  EXPECT_EQ(Op->GetRegisteredID(), 1004);
  EXPECT_EQ(Op->GetRegisteredXml(), "Bool");
  EXPECT_EQ(TObject3D::Find3DClass(1004), &TCSGOperation::ClassInfo);
  EXPECT_EQ(TObject3D::Find3DClass("Bool"), &TCSGOperation::ClassInfo);
  TSolidBody* child = MakeSolidBox(Op, TVector3d(0, 0, 0), TVector3d(1, 1, 1), "A");
  EXPECT_TRUE(child->IsPartOfCSG());
}

TEST_F(CSGOperationTest, ASingleChildIsLeftAsItIs)
{
  TSolidBody* a = MakeSolidBox(Op, TVector3d(0, 0, 0), TVector3d(10, 10, 10), "A");
  Op->Build();
  // Two triangles on each of the six faces, as the box was made.
  EXPECT_EQ(a->TriCount(), 12);
}

TEST_F(CSGOperationTest, TheFirstChildLosesAllTheOthers)
{
  TSolidBody* a = MakeSolidBox(Op, TVector3d(0, 0, 0), TVector3d(10, 10, 10), "A");
  // Two corners that do not overlap each other.
  MakeSolidBox(Op, TVector3d(5, 5, 5), TVector3d(15, 15, 15), "B");
  MakeSolidBox(Op, TVector3d(-5, -5, -5), TVector3d(4, 4, 4), "C");
  // Lies wholly inside the corner from 5 to 10 that B removes.
  a->TObject3D::GetEdges()->AddLine(TVector3d(7, 7, 7), TVector3d(8, 8, 8));
  Op->Build();
  // B overlaps A in a cube of side 5, which is 125, and C in one of side 4, which is 64.
  EXPECT_NEAR(MeshVolume(Meshes(Op)), 1000 - 125 - 64, 1e-6);
  EXPECT_TRUE(MeshClosed(Meshes(Op)));
  // The build cuts the outlines: the edge in the removed corner is gone.
  EXPECT_EQ(a->GetEdgesCount(), 0);
  // The box follows the changed mesh.
  EXPECT_NEAR(a->GMax().x, 10, 1e-9);
}

struct TFunctionCase {
  const char* Name;
  // The number put into the node before loading; a negative one leaves the node as saved, without
  // a CSGType.
  int Stored;
  TCSGFunction Function;
  // For two boxes of 1000 that overlap in 125: 875 for the difference, 1875 for the union, 125 for
  // the intersection.
  double Volume;
};

void PrintTo(const TFunctionCase& c, std::ostream* os) { *os << c.Name; }

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CSGOperationFunction : public CSGOperationTest, public testing::WithParamInterface<TFunctionCase> {};

TEST_P(CSGOperationFunction, StoredTypeIsReadAsOneByteAndActsOnTheBuild)
{
  const TFunctionCase& c = GetParam();
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Obj");
  Op->SaveToXBS(node);
  if (c.Stored >= 0) {
    // Only the low byte counts on loading: 0x102 is 258, its low byte is 2, and the operation
    // becomes an intersection.
    node->FindOrCreate("CSGType")->SetAsInteger(c.Stored);
  }
  TCSGOperation* back = TObject3D::CreateOwned<TCSGOperation>(DS.Model());
  back->LoadFromXBS(node);
  EXPECT_EQ(back->CSGFunction(), c.Function);
  MakeSolidBox(back, TVector3d(0, 0, 0), TVector3d(10, 10, 10), "A");
  MakeSolidBox(back, TVector3d(5, 5, 5), TVector3d(15, 15, 15), "B");
  back->Build();
  EXPECT_NEAR(MeshVolume(Meshes(back)), c.Volume, 1e-6);
  // Written back as read: an unknown value survives, 0 is left out.
  TXBSDoc again;
  TXBSNode* out = again.NodeNew("Obj");
  back->SaveToXBS(out);
  EXPECT_EQ(out->FindNode("CSGType") != nullptr, c.Function != 0);
  // Compared with the function as loaded, not with the number stored: for 0x102 a 2 is written
  // back.
  EXPECT_EQ(out->ReadInteger("CSGType", 0), static_cast<int>(c.Function));
}

INSTANTIATE_TEST_SUITE_P(Table, CSGOperationFunction,
                         testing::Values(TFunctionCase{"Missing", -1, csgfSubstraction, 875},
                                         TFunctionCase{"Subtraction", 0, csgfSubstraction, 875},
                                         TFunctionCase{"Union", 1, csgfUnion, 1875},
                                         TFunctionCase{"Intersection", 2, csgfIntersection, 125},
                                         // Both children kept whole, the two volumes together.
                                         TFunctionCase{"Unknown", 7, static_cast<TCSGFunction>(7), 2000},
                                         TFunctionCase{"HighBytesDropped", 0x102, csgfIntersection, 125}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CSGOperationTest, RoundTripsWithItsChildrenThroughXBSAndXml)
{
  Op->SetName("cut");
  Op->SetCSGFunction(csgfUnion);
  MakeSolidBox(Op, TVector3d(0, 0, 0), TVector3d(10, 10, 10), "A");
  MakeSolidBox(Op, TVector3d(5, 5, 5), TVector3d(15, 15, 15), "B");
  TXBS3D doc(&DS);
  TXBSNode* node = doc.NodeNew("Obj");
  doc.SaveObj(Op, node);
  EXPECT_EQ(node->ReadInteger("Type"), 1004);
  EXPECT_EQ(node->ReadInteger("CSGType"), 1);

  // Loading goes into a separate designer, so nothing can be borrowed from the objects that were
  // saved.
  TDesigner3D other;
  TXBS3D read(&other);
  TObject3D* loaded = read.LoadObj(node, other.Model());
  ASSERT_NE(dynamic_cast<TCSGOperation*>(loaded), nullptr);
  auto* back = static_cast<TCSGOperation*>(loaded);
  EXPECT_EQ(back->Name(), "cut");
  EXPECT_EQ(back->CSGFunction(), csgfUnion);
  // The children come back with the list (their meshes are built, not stored).
  ASSERT_EQ(back->Count(), 2);
  EXPECT_TRUE(back->GetObjectByIndex(1)->Is<TSolidBody>());

  pugi::xml_document xml;
  pugi::xml_node x = xml.append_child("Bool");
  Op->SaveToXml(x);
  // The default of -1 makes a missing element fail as such instead of passing for a stored 0.
  EXPECT_EQ(x.child("CSGType").text().as_int(-1), 1);
  TCSGOperation* fromXml = TObject3D::CreateOwned<TCSGOperation>(DS.Model());
  fromXml->LoadFromXml(x);
  EXPECT_EQ(fromXml->CSGFunction(), csgfUnion);
  Op->SetCSGFunction(csgfSubstraction);
  pugi::xml_node y = xml.append_child("Bool");
  Op->SaveToXml(y);
  EXPECT_FALSE(y.child("CSGType"));
  // The target still holds the union from the first load, so this shows that a missing element
  // sets subtraction and does not just leave the old value.
  fromXml->LoadFromXml(y);
  EXPECT_EQ(fromXml->CSGFunction(), csgfSubstraction);
}

// Each operation draws from its own generator: operations on two threads, each with a
// designer of its own, give what they give alone.
TEST(CSGOperationThreads, OperationsOnTwoThreadsGiveTheirSerialResults)
{
  // There is no fixture here, and registering must be finished before the threads start.
  Register3DClasses();
  auto run = [](int Offset, double& Volume, int& Triangles) {
    TDesigner3D ds;
    auto* op = TObject3D::CreateOwned<TCSGOperation>(ds.Model());
    TSolidBody* a = MakeSolidBox(op, TVector3d(0, 0, 0), TVector3d(10, 10, 10), "A", 6);
    // Offset shifts the second box along z, which gives the two runs different overlaps and so
    // different results to mix up.
    TSolidBody* b = MakeSolidBox(op, TVector3d(5, 5, Offset), TVector3d(15, 15, Offset + 10), "B", 5);
    op->Build();
    Volume = MeshVolume({a, b});
    Triangles = a->TriCount() + b->TriCount();
  };
  double v1 = 0, v2 = 0, s1 = 0, s2 = 0;
  int t1 = 0, t2 = 0, u1 = 0, u2 = 0;
  // The serial runs come first and serve as the reference for the threaded ones.
  run(3, s1, u1);
  run(-4, s2, u2);
  std::thread first([&] { run(3, v1, t1); });
  std::thread second([&] { run(-4, v2, t2); });
  first.join();
  second.join();
  // The overlap is 5 by 5 across and runs from z = 3 to 10, hence 25 * 7; with -4 it runs from 0
  // to 6, hence 25 * 6.
  EXPECT_NEAR(s1, 1000 - 25 * 7, 1e-6);
  EXPECT_NEAR(s2, 1000 - 25 * 6, 1e-6);
  // Exact comparison on purpose: the same steps in the same order give the same bits, so even a
  // rounding difference would betray state shared between the threads.
  EXPECT_EQ(v1, s1);
  EXPECT_EQ(v2, s2);
  EXPECT_EQ(t1, u1);
  EXPECT_EQ(t2, u2);
}

}  // namespace
