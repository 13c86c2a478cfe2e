/*
 * Checks how triangle meshes are stored, in a plain and a tagged binary form, and how transforms
 * treat their texture placement and winding. FillSquare builds two known triangles and
 * SquareTriangles gives their plain bytes, which the tagged test cuts up again for its own layout,
 * so the two helpers must change together. The other tests cover damaged input, empty meshes and
 * interpolation inside a triangle.
 */
#include "geometry/Routines3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/TriMesh.h"
#include "kernel3d/tests/StoreBytes.h"
#include "persistence/ExStream.h"
#include "persistence/Stream.h"

#include <gtest/gtest.h>

namespace {

// Two triangles of a unit square in z = 0 with distinct texture coordinates.
void FillSquare(TTriangleList* list)
{
  T3DTriangle* a = list->Add({0, 0, 0}, {1, 0, 0}, {1, 1, 0});
  a->TexCoord1 = {0, 0};
  a->TexCoord2 = {1, 0};
  a->TexCoord3 = {1, 1};
  // The two triangles mark different edges so that each flag is set once. In the plain form they
  // pack into one number: the first two flags give 3 here, and Edge31 alone gives 4 for the other
  // triangle.
  a->Edge12 = a->Edge23 = true;
  T3DTriangle* b = list->Add({1, 1, 0}, {0, 1, 0}, {0, 0, 0});
  b->TexCoord1 = {1, 1};
  b->TexCoord2 = {0, 1};
  b->TexCoord3 = {0, 0};
  b->Edge31 = true;
}

Bytes SquareTriangles()
{
  // Four unit normals along Z: the triangle's own and one for each corner. A plain triangle is
  // thus 9 + 12 + 6 floats, 108 bytes, plus a 4-byte edge mask, 112 in total.
  const Bytes n = F32({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1});
  return Cat({F32({0, 0, 0, 1, 0, 0, 1, 1, 0}), n, F32({0, 0, 1, 0, 1, 1}), I32(3),
              F32({1, 1, 0, 0, 1, 0, 0, 0, 0}), n, F32({1, 1, 0, 1, 0, 0}), I32(4)});
}

class MeshStore : public testing::Test {
protected:
  // Has to stand before Mesh, whose initialiser uses it: members are initialised in the order of
  // their declaration.
  TDesigner3D DS;
  TTriMesh* Mesh = TObject3D::CreateOwned<TTriMesh>(DS.Model());
};

TEST_F(MeshStore, PlainListGoldenBytes)
{
  TTriangleList* list = Mesh->AddTriList(DS.MtList()->AddMaterial("Oak"));
  FillSquare(list);
  TMemoryStream s;
  list->SaveToStream(s);
  const Bytes expected = Cat({Text16("Oak"), IdentityBytes(), B({0}), I32(2), SquareTriangles()});
  EXPECT_EQ(s.Bytes(), expected);
  // Length and three 16-bit characters of the name, 16 doubles of the matrix, one flag, the count
  // and two triangles: 367 bytes.
  EXPECT_EQ(s.Bytes().size(), 4 + 6 + 128 + 1 + 4 + 2 * 112u);
}

TEST_F(MeshStore, TaggedListGoldenBytes)
{
  TTriangleList* list = Mesh->AddTriList(static_cast<TMaterial*>(nullptr));
  FillSquare(list);
  list->SetAdvBoundary(true);
  TExMemStream s;
  list->SaveTo(s);
  const Bytes tri = SquareTriangles();
  // Takes the first 108 bytes of a plain triangle, which are nine vectors of three floats, and
  // drops the 4-byte mask. The tagged form stores the edges as three separate flags instead.
  auto tagged = [&](int i, bool e12, bool e23, bool e31) {
    return Cat({B({0xB3, 0xAE}), I32(9), Bytes(tri.begin() + i * 112, tri.begin() + i * 112 + 108), TBool(e12),
                TBool(e23), TBool(e31)});
  };
  const Bytes expected = Cat({TStr(""), B({0xAB}), IdentityBytes(), TBool(true), TInt(2), tagged(0, true, true, false),
                              tagged(1, false, false, true)});
  EXPECT_EQ(s.MemStream().Bytes(), expected);
}

TEST_F(MeshStore, MeshRoundTripsInBothForms)
{
  Mesh->SetMaterialName("Oak");
  FillSquare(Mesh->AddTriList(DS.MtList()->AddMaterial("Pine")));
  FillSquare(Mesh->AddTriList(static_cast<TMaterial*>(nullptr)));
  // The offsets are exact in binary, so the moved vertices pass through 32-bit floats without
  // rounding and can be compared exactly.
  Mesh->GetTriList(1)->Transform(CreateTranslationMatrix(0.5, 0.25, 3), true);

  TMemoryStream plain;
  Mesh->SaveTriData(plain);
  TExMemStream tagged;
  Mesh->SaveTriData(tagged);

  for (int form = 0; form < 2; ++form) {
    auto* back = TObject3D::CreateOwned<TTriMesh>(DS.Model());
    if (form == 0) {
      plain.SetPosition(0);
      back->LoadTriData(plain);
    } else {
      tagged.MemStream().SetPosition(0);
      back->LoadTriData(tagged);
    }
    ASSERT_EQ(back->TriListsCount(), 2);
    EXPECT_EQ(back->GetTriList(0)->Material(), DS.MtList()->Find("Pine"));
    // A list saved without a material comes back with "Noname"; it does not take over the mesh's
    // "Oak".
    EXPECT_EQ(back->GetTriList(1)->Material(), DS.MtList()->Find("Noname"));
    for (int l = 0; l < 2; ++l) {
      ASSERT_EQ(back->GetTriList(l)->Count(), 2);
      for (int t = 0; t < 2; ++t) {
        const T3DTriangle* a = Mesh->GetTriList(l)->GetTriangle(t);
        const T3DTriangle* b = back->GetTriList(l)->GetTriangle(t);
        EXPECT_TRUE(VectorsEqualExact(a->Vertex3, b->Vertex3));
        EXPECT_TRUE(VectorsEqualExact(a->Normal2, b->Normal2));
        EXPECT_EQ(a->TexCoord3.y, b->TexCoord3.y);
        EXPECT_EQ(a->Edge31, b->Edge31);
        EXPECT_EQ(a->Edge12, b->Edge12);
      }
    }
  }
}

TEST_F(MeshStore, BadCountsAreErrorsWithoutHugeAllocations)
{
  TMemoryStream s;
  const Bytes head = Cat({I32(0), IdentityBytes(), B({0})});
  s.WriteBuffer(head.data(), static_cast<int64_t>(head.size()));
  const Bytes count = I32(-1);
  s.WriteBuffer(count.data(), 4);
  s.SetPosition(0);
  TTriangleList* list = Mesh->AddTriList(static_cast<TMaterial*>(nullptr));
  EXPECT_THROW(list->LoadFromStream(s), EReadError);

  TMemoryStream big;
  // The count claims 2147483647 triangles, about 240 GB at 112 bytes each, while the data of only
  // one follows. The reader must fail on the short data and not reserve room for the count first.
  const Bytes many = Cat({I32(0), IdentityBytes(), B({0}), I32(0x7FFFFFFF), Bytes(112, 0)});
  big.WriteBuffer(many.data(), static_cast<int64_t>(many.size()));
  big.SetPosition(0);
  EXPECT_THROW(list->LoadFromStream(big), EReadError);
}

TEST_F(MeshStore, TaggedTriangleOfWrongSizeIsAnArraySizeError)
{
  TExMemStream s;
  s.WriteString("");
  s.WriteMatrix(IdentityMatrix);
  s.WriteBool(false);
  s.WriteInteger(1);
  // Eight vectors where a triangle has nine; the array carries its own length, so the reader can
  // notice the difference.
  TVector3f v[8] = {};
  s.WriteVector3fArray(v);
  s.MemStream().SetPosition(0);
  EXPECT_THROW(Mesh->AddTriList(static_cast<TMaterial*>(nullptr))->LoadFrom(s), ERWError);
}

TEST_F(MeshStore, MovingATexturedMeshLeavesOtherMeshesTexturesAlone)
{
  TMaterial* mt = DS.MtList()->AddMaterial("Oak");
  mt->SetTexDX(10);
  mt->SetTexDY(20);
  auto* other = TObject3D::CreateOwned<TTriMesh>(DS.Model());
  Mesh->SetMaterial(mt);
  other->SetMaterial(mt);
  FillSquare(Mesh->AddTriList(mt));
  FillSquare(other->AddTriList(mt));
  // Brings the matrix up to date before it is copied; the later comparison would otherwise start
  // from an old state.
  other->GetTriList(0)->UpdateTextureMatrix();
  const TMatrix4 before = other->GetTriList(0)->TextureMatrix().Matrix;

  // Both meshes share one material, so the shift may not be written into it. The moved mesh keeps
  // its own offset instead: 10 + 100 = 110 in X and an unchanged 20 in Y.
  Mesh->Transform(CreateTranslationMatrix(100, 0, 0), true, true);

  EXPECT_FLOAT_EQ(mt->TexDX(), 10);
  EXPECT_FLOAT_EQ(mt->TexDY(), 20);
  EXPECT_FLOAT_EQ(Mesh->TexOffset().x, 110);
  EXPECT_FLOAT_EQ(Mesh->TexOffset().y, 20);
  other->GetTriList(0)->UpdateTextureMatrix();
  EXPECT_EQ(other->GetTriList(0)->TextureMatrix().Matrix[3][0], before[3][0]);
  // The moved mesh's texture moved with it: 100 mm at the texture scale of 1/1000.
  EXPECT_NEAR(Mesh->GetTriList(0)->TextureMatrix().Matrix[3][0] - before[3][0], 0.1, 1e-6);
}

TEST_F(MeshStore, MirroringKeepsWindingWithTheNormal)
{
  FillSquare(Mesh->AddTriList(static_cast<TMaterial*>(nullptr)));
  // Negating X reverses the order of the corners: (0,0), (1,0), (1,1) becomes (0,0), (-1,0),
  // (-1,1), whose computed normal points to -Z. The stored normal stays at +Z, so the winding has
  // to be turned back for the dot product below to be positive.
  Mesh->Transform(CreateScaleMatrix(-1, 1, 1), true, false);
  for (int t = 0; t < 2; ++t) {
    const T3DTriangle* tri = Mesh->GetTriList(0)->GetTriangle(t);
    EXPECT_GT(TriangleNormal(tri->Vertex1, tri->Vertex2, tri->Vertex3) * tri->Normal, 0);
  }
}

TEST_F(MeshStore, EmptyMeshBoxAndFirstTriangle)
{
  TVector3d mn, mx;
  EXPECT_FALSE(Mesh->CalculateGabarits(mn, mx, IdentityMatrix));
  EXPECT_TRUE(VectorsEqualExact(mn, TVector3d(-1, -1, -1)));
  Mesh->SetMaterialName("Oak");
  // The mesh has no list yet, so adding a triangle creates one and gives it the mesh's own
  // material.
  Mesh->AddTriangle();
  ASSERT_EQ(Mesh->TriListsCount(), 1);
  EXPECT_EQ(Mesh->GetTriList(0)->Material(), DS.MtList()->Find("Oak"));
}

TEST(TriangleInterpolation, AtCornerAndEdgeMidpoint)
{
  T3DTriangle t(nullptr);
  t.SetVertices({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
  t.Normal1 = {0, 0, 1};
  t.Normal2 = {1, 0, 0};
  t.Normal3 = {0, 1, 0};
  t.TexCoord1 = {0.25f, 0.5f};
  TVector3d n;
  TVector2f tc;
  t.InterpolateNormalAndTexture({0, 0, 0}, n, tc);
  EXPECT_TRUE(VectorsEqualExact(n, t.Normal1));
  EXPECT_EQ(tc.x, 0.25f);
  // Halfway between the second and third corners. The mean of (1, 0, 0) and (0, 1, 0) is (0.5,
  // 0.5, 0), which scaled to unit length gives sqrt(0.5) in X and Y.
  t.InterpolateNormalAndTexture({1, 1, 0}, n, tc);
  const double h = std::sqrt(0.5);
  EXPECT_NEAR(n.x, h, 1e-9);
  EXPECT_NEAR(n.y, h, 1e-9);
}

}  // namespace
