// The foreign-mesh loaders provided on the Open Asset Import Library: small Wavefront
// files written here open through both loader interfaces as imported meshes, with
// their geometry, names and material colour; an unreadable file is refused as the
// loaders refuse it.
#include "furniture/AssimpForeign3DLoader.h"
#include "furniture/ImportedMesh.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// Each test runs with the Assimp loader installed as the program-wide one and with a directory of
// its own for the files it writes.
class AssimpLoaderTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The call returns the loader that was set before. TearDown puts it back, because the setting
    // is global and would otherwise reach later tests in the same program.
    FOld = SetForeign3DLoader(&AssimpForeign3DLoader());
    // The test's name is part of the path, so the tests of this fixture do not overwrite each
    // other's files.
    Dir = std::filesystem::temp_directory_path() /
          ("kd_assimp_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override
  {
    SetForeign3DLoader(FOld);
    std::filesystem::remove_all(Dir);
  }

  std::string Write(const std::string& Name, const std::string& Text)
  {
    const std::filesystem::path p = Dir / Name;
    // Binary mode keeps the bytes as given, which the 3D Studio data needs on Windows. The stream
    // is a temporary that closes at the end of the statement, so the file is complete before a
    // loader opens it.
    std::ofstream(p, std::ios::binary) << Text;
    return p.string();
  }

  // A 2 x 3 rectangle in z = 0 (two triangles) and a triangle lifted to z = 5, each an
  // object of its own; the rectangle is red.
  std::string TwoObjects()
  {
    // The material file must lie in the same directory, since the mesh file names it without a
    // path. Vertex numbers in a Wavefront file start at 1 and run on across objects, so the second
    // object's face is 5 6 7 after the plate's four vertices.
    Write("two.mtl", "newmtl Red\nKd 1 0 0\nd 1\n");
    return Write("two.obj", "mtllib two.mtl\n"
                            "o Plate\nusemtl Red\n"
                            "v 0 0 0\nv 2 0 0\nv 2 3 0\nv 0 3 0\n"
                            "f 1 2 3\nf 1 3 4\n"
                            "o Tip\n"
                            "v 0 0 5\nv 1 0 5\nv 0 1 5\n"
                            "f 5 6 7\n");
  }

  TDesigner3D DS{nullptr};
  std::filesystem::path Dir;
  IForeign3DLoader* FOld = nullptr;
};

// Looks a mesh up by name so that the tests do not depend on the order in which a loader returns
// objects. The result is null if no item has the name or the item is not an imported mesh.
TImportedMesh* MeshNamed(TImportedAsm& Asm, const std::string& Name)
{
  for (int i = 0; i < Asm.Count(); ++i)
    if (Asm[i]->Name() == Name)
      return dynamic_cast<TImportedMesh*>(Asm[i]);
  return nullptr;
}

// Sums over all triangle lists, as a mesh may hold more than one.
int TriangleCount(TTriMesh* Mesh)
{
  int n = 0;
  for (int l = 0; l < Mesh->TriListsCount(); ++l)
    n += Mesh->GetTriList(l)->Count();
  return n;
}

TEST_F(AssimpLoaderTest, FileFormatLoaderGivesOneTwoSidedMeshPerObject)
{
  const std::string file = TwoObjects();
  auto* asm3d = TObject3D::CreateOwned<TImportedAsm>(DS.Model());
  asm3d->LoadFromFile(file);
  ASSERT_EQ(asm3d->Count(), 2);
  TImportedMesh* plate = MeshNamed(*asm3d, "Plate");
  TImportedMesh* tip = MeshNamed(*asm3d, "Tip");
  ASSERT_TRUE(plate && tip);
  // Each loader triangle gets its back face.
  EXPECT_EQ(TriangleCount(plate), 4);
  EXPECT_EQ(TriangleCount(tip), 2);
  ASSERT_GT(plate->TriListsCount(), 0);
  TMaterial* mt = plate->GetTriList(0)->Material();
  ASSERT_NE(mt, nullptr);
  // The colour keeps red in its lowest byte, so the diffuse colour 1 0 0 becomes 0x0000FF.
  EXPECT_EQ(mt->DiffuseColor(), 0x0000FFu);
  TVector3d lo, hi;
  ASSERT_TRUE(plate->CalculateGabarits(lo, hi, IdentityMatrix));
  EXPECT_NEAR(lo.x, 0, 1e-6);
  EXPECT_NEAR(hi.x, 2, 1e-6);
  EXPECT_NEAR(hi.y, 3, 1e-6);
  ASSERT_TRUE(tip->CalculateGabarits(lo, hi, IdentityMatrix));
  EXPECT_NEAR(lo.z, 5, 1e-6);
  EXPECT_NEAR(hi.z, 5, 1e-6);
}

TEST_F(AssimpLoaderTest, ImportLibraryGivesIndexedMeshesNamedAfterTheFile)
{
  const std::string file = TwoObjects();
  std::unique_ptr<IImportFile, TImportDeleter> imported(AssimpForeign3DLoader().Import3DFile(file));
  ASSERT_TRUE(imported);
  EXPECT_EQ(imported->getName(), "two");
  ASSERT_EQ(imported->getMeshCount(), 2);
  int triangles = 0, vertices = 0;
  for (int i = 0; i < imported->getMeshCount(); ++i) {
    IImportMesh* m = imported->getMesh(i);
    triangles += m->triCount();
    vertices += m->vertCount();
    for (int t = 0; t < m->triCount(); ++t) {
      const TImportTri* tri = m->getTriangle(t);
      for (int32_t idx : {tri->a, tri->b, tri->c})
        EXPECT_NE(m->getVertex(idx), nullptr);
    }
    // An index equal to the count is the first one out of range and must give null; the same holds
    // for the meshes below.
    EXPECT_EQ(m->getTriangle(m->triCount()), nullptr);
  }
  // Two triangles of the plate and one of the tip: this interface adds no back faces, unlike
  // LoadFromFile. The vertex count is only a lower bound of 4 + 3, so the loader may split shared
  // vertices.
  EXPECT_EQ(triangles, 3);
  EXPECT_GE(vertices, 7);
  EXPECT_EQ(imported->getMesh(2), nullptr);

  auto* asm3d = TObject3D::CreateOwned<TImportedAsm>(DS.Model());
  asm3d->LoadFromFile2(file);
  EXPECT_EQ(asm3d->Name(), "two");
  ASSERT_EQ(asm3d->Count(), 2);
  EXPECT_EQ(TriangleCount(MeshNamed(*asm3d, "Plate")), 2);
}

// A 3D Studio chunk: 16-bit id, 32-bit length including the six header bytes.
std::string Chunk(uint16_t Id, const std::string& Body)
{
  std::string c;
  // Writes the low byte first, the byte order of the format.
  auto put = [&](uint64_t V, int Bytes) {
    for (int i = 0; i < Bytes; ++i)
      c += static_cast<char>((V >> (8 * i)) & 0xFF);
  };
  put(Id, 2);
  // Nested chunks are already part of the body, so a parent's length covers them whole. Three
  // vertices take 2 + 36 = 38 bytes, and their chunk's length is 44.
  put(Body.size() + 6, 4);
  return c + Body;
}

std::string Le16(uint16_t V) { return {static_cast<char>(V & 0xFF), static_cast<char>(V >> 8)}; }

std::string LeFloat(float V)
{
  std::string s(4, '\0');
  // Copies the float as the machine holds it, which gives the file's byte order on a little-endian
  // host.
  std::memcpy(s.data(), &V, 4);
  return s;
}

TEST_F(AssimpLoaderTest, ThreeDStudioFileOpensWithItsObjectAndTriangle)
{
  std::string vertices = Le16(3);
  for (float v : {0.f, 0.f, 0.f, 4.f, 0.f, 0.f, 0.f, 6.f, 0.f})
    vertices += LeFloat(v);
  // One face: the count, the three corner indices from 0, then a word of flags.
  const std::string faces = Le16(1) + Le16(0) + Le16(1) + Le16(2) + Le16(0);
  const std::string mesh = Chunk(0x4100, Chunk(0x4110, vertices) + Chunk(0x4120, faces));
  // The length of 6 takes in the terminating zero, which marks where the object's name ends and
  // its chunks begin.
  const std::string object = Chunk(0x4000, std::string("Wedge", 6) + mesh);
  const std::string file = Write("wedge.3ds", Chunk(0x4D4D, Chunk(0x0002, std::string("\x03\0\0\0", 4)) +
                                                                Chunk(0x3D3D, object)));
  auto* asm3d = TObject3D::CreateOwned<TImportedAsm>(DS.Model());
  asm3d->LoadFromFile(file);
  ASSERT_EQ(asm3d->Count(), 1);
  auto* wedge = dynamic_cast<TImportedMesh*>((*asm3d)[0]);
  ASSERT_NE(wedge, nullptr);
  EXPECT_EQ(TriangleCount(wedge), 2);
  TVector3d lo, hi;
  ASSERT_TRUE(wedge->CalculateGabarits(lo, hi, IdentityMatrix));
  // Extents are compared, not positions, so the check holds wherever the loader places the object.
  EXPECT_NEAR(hi.x - lo.x, 4, 1e-5);
  EXPECT_NEAR(hi.y - lo.y, 6, 1e-5);
  // The file's own axes: flat in its z = 0.
  EXPECT_NEAR(hi.z - lo.z, 0, 1e-5);
}

TEST_F(AssimpLoaderTest, UnreadableFileIsRefusedByBothLoaders)
{
  const std::string file = Write("bad.obj", "this is not a mesh\n\x01\x02");
  const std::string missing = (Dir / "none.3ds").string();
  // Two ways to fail: a file that exists but holds no mesh, and a path where there is no file.
  // Both must end in E3DError through either interface.
  for (const std::string& f : {file, missing}) {
    auto* a = TObject3D::CreateOwned<TImportedAsm>(DS.Model());
    EXPECT_THROW(a->LoadFromFile(f), E3DError) << f;
    EXPECT_THROW(a->LoadFromFile2(f), E3DError) << f;
  }
}

} // namespace
