/*
 * Runs a solid body against an in-process solid, so building, triangulating, passing materials and
 * saving are tested without the kernel library. NewSolid makes a TFakeSolid whose table leads to
 * the functions in FakeTable; BuildSolid gives it to the body, which then calls it through that
 * table. Tests compare what the solid noted, such as the UID or the sag, with what the body
 * gathered from it. The body owns the solid, also after a failed build, so a test only looks
 * through its own pointer and does not delete it.
 */
#include "kernel3d/ClassRegistry3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/SolidBody.h"
#include "kernel3d/SolidKernel.h"
#include "kernel3d/XBS3D.h"
#include "persistence/XBSNode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An in-process solid of the kernel's shape: two faces of one triangle each, a line and
// a circle edge, and a Build that answers what the test asks.
struct TFakeSolid : ISolid {
  int32_t BuildAnswer = 0;
  // Stays -1 until Build is called, then holds the UID it was given.
  int32_t BuiltFor = -1;
  double Sag = 0;
  // Its size is also the number of faces reported.
  std::vector<void*> FaceMaterials{nullptr, nullptr};
  // Optional counter belonging to the test; it must outlive the solid.
  int* Deleted = nullptr;
};

// Valid because the solids reaching this table all come from NewSolid.
TFakeSolid* Self(ISolid* s) { return static_cast<TFakeSolid*>(s); }

// The entries are matched by position, so they must follow the order of the fields in TSolidTable.
// None of the lambdas captures anything, which lets them convert to plain function pointers.
const TSolidTable FakeTable = {
    {[](IC3DObject*) {}, [](IC3DObject* o) {
       TFakeSolid* s = static_cast<TFakeSolid*>(o);
       if (s->Deleted) {
         ++*s->Deleted;
       }
       // Deleted as the type it was allocated as, so that its vector is released too.
       delete s;
     },
     [](IC3DObject*) { return 0; }},
    [](ISolid*) { return 1u; },
    [](ISolid* s, int32_t UID) {
      Self(s)->BuiltFor = UID;
      return Self(s)->BuildAnswer;
    },
    [](ISolid* s, double Sag) {
      Self(s)->Sag = Sag;
      return 0;
    },
    [](ISolid*, TVector3d* Min, TVector3d* Max) {
      *Min = {0, 0, 0};
      *Max = {10, 20, 30};
      return 0;
    },
    [](ISolid* s) { return static_cast<uint32_t>(Self(s)->FaceMaterials.size()); },
    [](ISolid* s, int32_t Index, int32_t* TriCount, void** Material) {
      *TriCount = 1;
      *Material = Self(s)->FaceMaterials[static_cast<size_t>(Index)];
    },
    [](ISolid*, int32_t Index, void* Data, TMakeTriCallBack MakeTri) {
      // The face index becomes the height, which lets a test tell the faces apart: face 1 lies at
      // z = 1.
      const float z = static_cast<float>(Index);
      const TVector3f p1{0, 0, z}, p2{1, 0, z}, p3{0, 1, z}, n{0, 0, 1};
      const TVector2d t1{0, 0}, t2{0.5, 0}, t3{0, 0.25};
      MakeTri(Data, &p1, &p2, &p3, &n, &n, &n, &t1, &t2, &t3);
    },
    [](ISolid* s, int32_t Index, void* Material) { Self(s)->FaceMaterials[static_cast<size_t>(Index)] = Material; },
    [](ISolid*) { return 2u; },
    [](ISolid*, int32_t Index, int32_t* VertCount, TVector3f* Vertices, TVector3d* Center, double* Rad) {
      // A line gives only its two points and leaves the centre and radius untouched.
      if (Index == 0) {
        *VertCount = 2;
        Vertices[0] = {0, 0, 0};
        Vertices[1] = {5, 0, 0};
        return c3dEdgeLine;
      }
      *VertCount = 3;
      // Points at distance 2 from the origin, matching the radius. Center carries two vectors, the
      // centre first and then the normal.
      Vertices[0] = {2, 0, 0};
      Vertices[1] = {0, 2, 0};
      Vertices[2] = {-2, 0, 0};
      Center[0] = {0, 0, 0};
      Center[1] = {0, 0, 1};
      *Rad = 2;
      return c3dEdgeCircle;
    },
    [](ISolid*) { return false; },
    [](ISolid*, TVector3d*, int32_t) { return 0; },
    [](ISolid*) { return 0; },
    [](ISolid*, int32_t) { return MbCurve3D{}; },
    [](ISolid*, TMatrix4*) {},
};

// The caller passes the result to BuildSolid, which takes ownership. The table has to be set
// before that, since calls on the solid go through it.
TFakeSolid* NewSolid(int32_t Answer, int* Deleted = nullptr)
{
  auto* s = new TFakeSolid;
  s->Table = &FakeTable.Object;
  s->BuildAnswer = Answer;
  s->Deleted = Deleted;
  return s;
}

class SolidBody : public testing::Test {
protected:
  void SetUp() override
  {
    Register3DClasses();
    // Lets SetC3D(true) succeed without a library being loaded.
    DS.SetC3DLoader([] { return true; });
  }

  TDesigner3D DS;
  // Built in the designer's model, so it must be declared after DS.
  TSolidBody* Body = TObject3D::CreateOwned<TSolidBody>(DS.Model());
  std::vector<TObject3D*> Failed;
};

TEST_F(SolidBody, WithoutTheKernelItHasNoTrianglesAndTheEmptyMeshBox)
{
  // C3D has not been switched on. The solid can still be handed over, but no triangles or box come
  // from it.
  Body->BuildSolid(NewSolid(0));
  Body->Triangulate();
  EXPECT_EQ(Body->TriCount(), 0);
  TVector3d mn, mx;
  EXPECT_FALSE(Body->CalculateGabarits(mn, mx, IdentityMatrix));
}

TEST_F(SolidBody, ABuiltSolidFillsOneListPerFaceAndTheEdges)
{
  DS.SetC3D(true);
  ASSERT_TRUE(DS.C3D());
  Body->SetMaterialName("Oak");
  TFakeSolid* solid = NewSolid(0);
  int foreign = 0;
  TMaterial* pine = DS.MtList()->AddMaterial("Pine");
  // The tag of face 0 is the address of a plain int, so it matches no material of the designer;
  // the tag of face 1 is a real one.
  solid->FaceMaterials = {&foreign, pine};
  ASSERT_TRUE(Body->BuildSolid(solid));
  EXPECT_EQ(Body->C3DBuildState(), c3dbBuilt);
  EXPECT_EQ(solid->BuiltFor, Body->UID());
  Body->Triangulate();
  EXPECT_DOUBLE_EQ(solid->Sag, Body->ObjectAccuracy());
  ASSERT_EQ(Body->TriListsCount(), 2);
  // A face whose tag is no material of the designer gets the body's material.
  EXPECT_EQ(Body->GetTriList(0)->Material(), Body->Material());
  EXPECT_EQ(Body->GetTriList(1)->Material(), pine);
  const T3DTriangle* t = Body->GetTriList(1)->GetTriangle(0);
  // This is the triangle of face 1: its second vertex is (1, 0, 1), the z coming from the face
  // index.
  EXPECT_EQ(t->Vertex2.x, 1);
  EXPECT_EQ(t->Vertex1.z, 1);
  EXPECT_EQ(t->Normal.z, 1);
  EXPECT_EQ(t->TexCoord3.y, 0.25f);

  T3DEdgeList* edges = Body->GetEdges();
  ASSERT_EQ(edges->Count(), 2);
  EXPECT_EQ(edges->GetEdge(0)->EdgeType(), T3DEdge::e3tLine);
  EXPECT_EQ(edges->GetEdge(0)->Count(), 2);
  auto* circle = dynamic_cast<T3DCircleEdge*>(edges->GetEdge(1));
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->EdgeType(), T3DEdge::e3tCircle);
  EXPECT_EQ(circle->Radius(), 2);
  EXPECT_EQ(circle->Normal().z, 1);
  EXPECT_EQ(circle->Count(), 3);

  TVector3d mn, mx;
  // The box is the solid's own (10, 20, 30). The triangles only reach y = 1, so 20 can't have been
  // measured from the mesh.
  ASSERT_TRUE(Body->CalculateGabarits(mn, mx, IdentityMatrix));
  EXPECT_EQ(mx.y, 20);

  // The lists' materials go back to the faces when the counts agree.
  TMaterial* oak = Body->Material();
  Body->GetTriList(0)->SetMaterial(oak);
  // Until now face 0 still carries the foreign tag; this replaces it with the material of its
  // list.
  Body->WriteMaterialToC3D();
  EXPECT_EQ(solid->FaceMaterials[0], oak);
}

struct TBuildCase {
  const char* Name;
  int32_t Answer;
  bool WithEvent;
  friend void PrintTo(const TBuildCase& c, std::ostream* os) { *os << c.Name; }
};

class SolidBuild : public SolidBody, public testing::WithParamInterface<TBuildCase> {};

TEST_P(SolidBuild, TheOutcomeIsKeptByTheBody)
{
  const TBuildCase& c = GetParam();
  // One failing case installs no handler, so a failure must be recorded without one as well.
  if (c.WithEvent) {
    DS.C3DBuildError = [this](TObject3D* Obj) { Failed.push_back(Obj); };
  }
  TFakeSolid* solid = NewSolid(c.Answer);
  EXPECT_EQ(Body->BuildSolid(solid), c.Answer == 0);
  EXPECT_EQ(Body->C3DBuildFailed(), c.Answer != 0);
  EXPECT_EQ(Body->C3DBuildState(), c.Answer == 0 ? c3dbBuilt : c3dbFailed);
  EXPECT_EQ(Body->C3DBuildResult(), c.Answer);
  // The failed solid stays with the body.
  EXPECT_EQ(Body->C3DSolid(), solid);
  EXPECT_EQ(Failed.size(), (c.WithEvent && c.Answer != 0) ? 1u : 0u);
}

// Any answer other than 0 counts as failure, shown with both a positive and a negative one.
INSTANTIATE_TEST_SUITE_P(Cases, SolidBuild,
                         testing::Values(TBuildCase{"Succeeds", 0, true}, TBuildCase{"FailsWithEvent", 3, true},
                                         TBuildCase{"FailsWithoutEvent", -1, false}),
                         [](const testing::TestParamInfo<TBuildCase>& i) { return std::string(i.param.Name); });

TEST_F(SolidBody, ANewSolidReplacesAndDeletesTheOldOne)
{
  int deleted = 0;
  // The build fails but the solid is kept, so its deletion is counted only when the next one
  // replaces it.
  Body->BuildSolid(NewSolid(5, &deleted));
  ASSERT_TRUE(Body->C3DBuildFailed());
  EXPECT_TRUE(Body->BuildSolid(NewSolid(0, &deleted)));
  EXPECT_EQ(deleted, 1);
  EXPECT_FALSE(Body->C3DBuildFailed());
  // Passing null releases the held solid and returns the state to c3dbNone.
  Body->BuildSolid(nullptr);
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(Body->C3DBuildState(), c3dbNone);
}

struct TStoreCase {
  const char* Name;
  const char* Material;
  double Width;
  const char* StoredMaterial;
  bool WidthStored;
  friend void PrintTo(const TStoreCase& c, std::ostream* os) { *os << c.Name; }
};

class SolidStore : public SolidBody, public testing::WithParamInterface<TStoreCase> {};

TEST_P(SolidStore, RoundTripsThroughXBS)
{
  const TStoreCase& c = GetParam();
  Body->SetName("panel");
  if (*c.Material) {
    Body->SetMaterialName(c.Material);
  }
  Body->SetMaterialWidth(c.Width);
  TXBS3D doc(&DS);
  doc.SaveObj(DS.Model(), doc.GetModelNode());
  TXBSNode* node = doc.GetModelNode()->SearchPath("Objs/Obj");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->ReadInteger("Type"), 2000);
  EXPECT_EQ(node->ReadString("Mat", "<none>"), c.StoredMaterial);
  // -1 is the default for a missing entry, so this asks whether the width was written at all: 18
  // is, 1e-12 is not.
  EXPECT_EQ(node->ReadFloat("MtWidth", -1) != -1, c.WidthStored);

  TDesigner3D other;
  // Loading into a second designer ensures that the body found there was created from the
  // document.
  TXBS3D read(&other);
  read.Assign(doc);
  read.LoadToObj(read.GetModelNode(), other.Model());
  ASSERT_EQ(other.Model()->Count(), 1);
  auto* back = dynamic_cast<TSolidBody*>(other.Model()->GetObjectByIndex(0));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Name(), "panel");
  EXPECT_EQ(back->GetMaterialName(), *c.Material ? c.Material : "Noname");
  // A width too small to be written comes back as exactly 0.
  EXPECT_EQ(back->MaterialWidth(), c.WidthStored ? c.Width : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SolidStore,
                         testing::Values(TStoreCase{"MaterialAndWidth", "Oak", 18, "Oak", true},
                                         TStoreCase{"TinyWidthIsNotWritten", "Oak", 1e-12, "Oak", false},
                                         TStoreCase{"NoMaterial", "", 0, "<none>", false}),
                         [](const testing::TestParamInfo<TStoreCase>& i) { return std::string(i.param.Name); });

} // namespace
