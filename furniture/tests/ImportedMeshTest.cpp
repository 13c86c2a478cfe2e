/*
 * Checks how meshes from foreign 3D files become triangle lists with materials, textures and
 * edges, and how they are stored and read back. Two routes are covered: LoadFromFile takes ready
 * triangles from a loader, while LoadFromFile2 and LoadMesh2 take indexed vertices from an import
 * library. A fake loader serves both; a test fills its maps by file name before it loads.
 * Materials go into the designer's shared list and are looked up there by name. The later tests
 * send a loaded mesh through the binary and XML forms, including damaged data.
 */
#include "furniture/ImportedMesh.h"

#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "persistence/ExStream.h"
#include "persistence/XBSDoc.h"
#include "furniture/tests/Foreign3DFakes.h"
#include "settings/MakerLibraries.h"
#include "settings/SettingsValues.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <regex>

namespace {

constexpr TVector3d Up{0, 0, 1};

// A unit square in z = 0 of two triangles facing +z.
std::shared_ptr<TFakeF3DMesh> SquareMesh(const std::string& Name)
{
  auto m = std::make_shared<TFakeF3DMesh>();
  m->Name = Name;
  // The two triangles share the diagonal from (0, 0, 0) to (1, 1, 0), which is the side from
  // vertex 3 to vertex 1 here. Edge marking must recognise it as an inner line.
  m->Triangles.push_back(F3DTriangle({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, Up));
  m->Triangles.push_back(F3DTriangle({0, 0, 0}, {1, 1, 0}, {0, 1, 0}, Up));
  return m;
}

// Two triangles folded at a right angle along the y axis: one crease.
std::shared_ptr<TFakeF3DMesh> FoldMesh(const std::string& Name)
{
  auto m = std::make_shared<TFakeF3DMesh>();
  m->Name = Name;
  // The shared side runs from the origin to (0, 1, 0); the normals +z and +x are at a right angle,
  // so it counts as an edge.
  m->Triangles.push_back(F3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, Up));
  m->Triangles.push_back(F3DTriangle({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}));
  return m;
}

std::unique_ptr<TFakeImportMesh> ImportSquare(const std::string& Name, const std::string& Material)
{
  auto m = std::make_unique<TFakeImportMesh>();
  m->Name = Name;
  m->MaterialName = Material;
  // The vertices are shared and the triangles refer to them by index, unlike the loader's meshes,
  // where a triangle brings its own points.
  m->Vertices = {ImportVertex(0, 0, 0, 1, 0, 0), ImportVertex(1, 0, 0, 1, 1, 0), ImportVertex(1, 1, 0, 1, 1, 1),
                 ImportVertex(0, 1, 0, 1, 0, 1)};
  m->Triangles = {{0, 1, 2}, {0, 2, 3}};
  return m;
}

void ExpectNear(const TVector3d& A, const TVector3d& B)
{
  EXPECT_NEAR(A.x, B.x, 1e-9);
  EXPECT_NEAR(A.y, B.y, 1e-9);
  EXPECT_NEAR(A.z, B.z, 1e-9);
}

class ImportedMeshTest : public ::testing::Test {
protected:
  TDesigner3D DS{nullptr};
  // Files serves the loader route and Imports the import-library route, both keyed by the exact
  // name asked for.
  TFakeForeign3DLoader Loader;

  TImportedMesh* NewMesh() { return TObject3D::CreateOwned<TImportedMesh>(DS.Model()); }
};

TEST_F(ImportedMeshTest, LoaderMeshGetsBackFacesWithSwappedVerticesAndNegatedNormals)
{
  auto file = std::make_shared<TFakeF3DFile>();
  file->Meshes.push_back(SquareMesh("Oak"));
  Loader.Files["box.3ds"] = file;
  TImportedMesh* mesh = NewMesh();
  mesh->LoadFromFile("box.3ds");

  ASSERT_EQ(mesh->TriListsCount(), 1);
  TTriangleList* list = mesh->GetTriList(0);
  // Two front triangles come first and their two backs after them, so the back of triangle i is i
  // + 2.
  ASSERT_EQ(list->Count(), 4);
  EXPECT_EQ(list->Material(), DS.MtList()->Find("Oak"));
  for (int i = 0; i < 2; ++i) {
    const T3DTriangle& front = *list->GetTriangle(i);
    const T3DTriangle& back = *list->GetTriangle(i + 2);
    ExpectNear(front.Normal, Up);
    // Exchanging the first two vertices reverses the winding, so the back faces the other way.
    // Texture coordinates must move with their vertices or the picture would shift.
    ExpectNear(back.Vertex1, front.Vertex2);
    ExpectNear(back.Vertex2, front.Vertex1);
    ExpectNear(back.Vertex3, front.Vertex3);
    ExpectNear(back.Normal, TVector3d(0, 0, -1));
    ExpectNear(back.Normal1, TVector3d(0, 0, -1));
    EXPECT_FLOAT_EQ(back.TexCoord1.x, front.TexCoord2.x);
    EXPECT_FLOAT_EQ(back.TexCoord2.x, front.TexCoord1.x);
    EXPECT_EQ(back.Edge12, front.Edge12);
    // With vertices 1 and 2 exchanged, the back's side 2-3 is the front's side 1-3, and its side
    // 3-1 is the front's 3-2. Side 1-2 stays the same line, so its mark does not move.
    EXPECT_EQ(back.Edge23, front.Edge31);
    EXPECT_EQ(back.Edge31, front.Edge23);
  }
  // The outline of the square is marked; the diagonal is not.
  EXPECT_TRUE(list->GetTriangle(0)->Edge12);
  EXPECT_TRUE(list->GetTriangle(0)->Edge23);
  EXPECT_FALSE(list->GetTriangle(0)->Edge31);
  ExpectNear(mesh->GMax(), TVector3d(1, 1, 0));
}

TEST_F(ImportedMeshTest, LoaderMaterialTakesColourAndOpacityOnlyWhenNew)
{
  auto file = std::make_shared<TFakeF3DFile>();
  auto red = SquareMesh("Red");
  red->Material->Color = 0x0000FF;
  red->Material->Opacity = 0.25;
  auto plain = SquareMesh("Plain");
  auto kept = SquareMesh("Kept");
  kept->Material->Color = 0x00FF00;
  file->Meshes = {red, plain, kept};
  Loader.Files["m.obj"] = file;
  // This material exists before the load and must come out untouched, even though the file's mesh
  // of the same name brings a colour.
  TMaterial* existing = DS.MtList()->AddMaterial("Kept");
  existing->SetTransparentValue(0.5f);

  NewMesh()->LoadFromFile("m.obj");

  TMaterial* r = DS.MtList()->Find("Red");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->DiffuseColor(), 0x0000FFu);
  EXPECT_TRUE(r->ColorUse());
  // The file gives opacity and the material keeps transparency: 1 - 0.25 = 0.75.
  EXPECT_FLOAT_EQ(r->TransparentValue(), 0.75f);
  TMaterial* p = DS.MtList()->Find("Plain");
  ASSERT_NE(p, nullptr);
  // No colour was set for this mesh, so the new material must not switch colour on.
  EXPECT_FALSE(p->ColorUse());
  EXPECT_FALSE(existing->ColorUse());
  EXPECT_FLOAT_EQ(existing->TransparentValue(), 0.5f);
}

TEST_F(ImportedMeshTest, UnnamedMeshesGetDistinctRandomMaterialNames)
{
  auto file = std::make_shared<TFakeF3DFile>();
  file->Meshes = {SquareMesh(""), SquareMesh("")};
  Loader.Files["x.wrl"] = file;
  TImportedMesh* mesh = NewMesh();
  mesh->LoadFromFile("x.wrl");
  ASSERT_EQ(mesh->TriListsCount(), 2);
  const std::string a = mesh->GetTriList(0)->Material()->MaterialName();
  const std::string b = mesh->GetTriList(1)->Material()->MaterialName();
  EXPECT_TRUE(std::regex_match(a, std::regex("Mtl[0-9A-F]{8}"))) << a;
  EXPECT_TRUE(std::regex_match(b, std::regex("Mtl[0-9A-F]{8}"))) << b;
  // If both names were equal, the two meshes would share one material and a change to one would
  // show on the other.
  EXPECT_NE(a, b);
}

TEST_F(ImportedMeshTest, FileNameReachesTheLoaderInTheSystemCodePage)
{
  auto file = std::make_shared<TFakeF3DFile>();
  // The two letters are the single bytes CA and F0 in Windows-1251, but two bytes each in UTF-8.
  // Without the conversion the name would not match this key. The second escape ends at the dot,
  // which is not a hexadecimal digit.
  Loader.Files["\xCA\xF0.3ds"] = file;
  NewMesh()->LoadFromFile("Кр.3ds");
  EXPECT_EQ(Loader.LastName, "\xCA\xF0.3ds");
}

TEST_F(ImportedMeshTest, WithoutLoaderTheLibraryIsReportedMissing)
{
  // The loader is registered globally. With none registered, each route must raise an error that
  // names its own library, so the two messages differ.
  SetForeign3DLoader(nullptr);
  try {
    NewMesh()->LoadFromFile("a.3ds");
    FAIL() << "no error";
  } catch (const EMakerLibraryError& e) {
    EXPECT_NE(std::string(e.what()).find("Vandril.dll"), std::string::npos);
  }
  TImportedAsm* as = TObject3D::CreateOwned<TImportedAsm>(DS.Model());
  try {
    as->LoadFromFile2("a.3ds");
    FAIL() << "no error";
  } catch (const EMakerLibraryError& e) {
    EXPECT_NE(std::string(e.what()).find("Ostrel.dll"), std::string::npos);
  }
  // Puts the fixture's loader back for whatever runs after these checks.
  SetForeign3DLoader(&Loader);
}

TEST_F(ImportedMeshTest, MissingFileObjectIsAnError)
{
  // The loader is there but has no object for this name. Both routes must turn that into an error
  // and not go on with nothing.
  EXPECT_THROW(NewMesh()->LoadFromFile("none.3ds"), E3DError);
  EXPECT_THROW(TObject3D::CreateOwned<TImportedAsm>(DS.Model())->LoadFromFile2("none.3ds"), E3DError);
}

// Import-library meshes: one- and two-sided.
struct TSidedCase {
  // PrintTo below lets GoogleTest show a case by its name in messages.
  const char* Name;
  int32_t TwoSided;
  int Triangles;
  friend void PrintTo(const TSidedCase& C, std::ostream* os) { *os << C.Name; }
};

class ImportSidedTest : public ImportedMeshTest, public ::testing::WithParamInterface<TSidedCase> {};

TEST_P(ImportSidedTest, TriangleCountFollowsTwoSidedFlag)
{
  auto mesh = ImportSquare("m", "Steel");
  mesh->TwoSided = GetParam().TwoSided;
  TImportedMesh* m = NewMesh();
  m->LoadMesh2(*mesh);
  ASSERT_EQ(m->TriListsCount(), 1);
  // The flag counts as set for any value but 0, so -7 also adds the two back triangles to the two
  // fronts.
  EXPECT_EQ(m->GetTriList(0)->Count(), GetParam().Triangles);
  EXPECT_EQ(m->Material(), DS.MtList()->Find("Steel"));
}

INSTANTIATE_TEST_SUITE_P(Sides, ImportSidedTest,
                         ::testing::Values(TSidedCase{"OneSided", 0, 2}, TSidedCase{"TwoSided", 1, 4},
                                           TSidedCase{"AnyNonZero", -7, 4}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ImportedMeshTest, ScaledImportMatrixMovesTheScaleIntoTheVertices)
{
  auto mesh = ImportSquare("m", "");
  // The matrix works on row vectors, with the shift in row 3. Loading must take the factor 2 out
  // of the rows, which become unit length, and put it into the points: (1, 0, 0) becomes (2, 0,
  // 0). The shift of 10 stays in the matrix.
  mesh->Matrix = CreateScaleMatrix(2, 2, 2);
  mesh->Matrix[3][0] = 10;
  TImportedMesh* m = NewMesh();
  m->LoadMesh2(*mesh);
  const TMatrix4& lm = m->GetLocalMatrix();
  for (int r = 0; r < 3; ++r) {
    EXPECT_NEAR(TVector3d(lm[r][0], lm[r][1], lm[r][2]).Length(), 1, 1e-9);
  }
  EXPECT_NEAR(lm[3][0], 10, 1e-9);
  const T3DTriangle& t = *m->GetTriList(0)->GetTriangle(0);
  ExpectNear(t.Vertex2, TVector3d(2, 0, 0));
  EXPECT_FLOAT_EQ(t.TexCoord2.x, 2000);
  EXPECT_TRUE(std::regex_match(m->GetMaterialName(), std::regex("Mtl[0-9A-F]{8}")));
}

TEST_F(ImportedMeshTest, TriangleFacingAgainstItsVertexNormalIsTurned)
{
  auto mesh = ImportSquare("m", "M");
  // The winding faces +z while the vertex normals now say -z. The normals win: the first two
  // vertices change places, so the triangle starts at (1, 0, 0).
  for (auto& v : mesh->Vertices) {
    v.normal.z = -1;
  }
  TImportedMesh* m = NewMesh();
  m->LoadMesh2(*mesh);
  const T3DTriangle& t = *m->GetTriList(0)->GetTriangle(0);
  ExpectNear(t.Normal, TVector3d(0, 0, -1));
  ExpectNear(t.Vertex1, TVector3d(1, 0, 0));
  ExpectNear(t.Vertex2, TVector3d(0, 0, 0));
}

TEST_F(ImportedMeshTest, BadVertexIndexOfTheLibraryRaises)
{
  auto mesh = ImportSquare("m", "M");
  // The mesh has four vertices, so 99 must be refused before it is used to reach into the vertex
  // array.
  mesh->Triangles[1].c = 99;
  EXPECT_THROW(NewMesh()->LoadMesh2(*mesh), E3DError);
}

TEST_F(ImportedMeshTest, AssemblyThroughImportLibraryNamesMeshesAndShiftsTextures)
{
  auto file = std::make_unique<TFakeImportFile>();
  file->Name = "Chair";
  auto a = ImportSquare("Seat", "Wood");
  // Moves the seat's lower corner to (5, 3). The same numbers must appear as the texture shift of
  // its material, so that the picture starts at the mesh's corner.
  for (auto& v : a->Vertices) {
    v.pos.x += 5;
    v.pos.y += 3;
  }
  file->Meshes.push_back(std::move(a));
  file->Meshes.push_back(ImportSquare("Back", "Cloth"));
  Loader.Imports["chair.3ds"] = std::move(file);

  auto* as = TObject3D::CreateOwned<TImportedAsm>(DS.Model());
  as->LoadFromFile2("chair.3ds");
  // The import object belongs to the library and goes back through it, exactly once, when the load
  // is over.
  EXPECT_EQ(Loader.Deleted, 1);
  EXPECT_EQ(as->Name(), "Chair");
  ASSERT_EQ(as->Count(), 2);
  auto* seat = dynamic_cast<TImportedMesh*>((*as)[0]);
  ASSERT_NE(seat, nullptr);
  EXPECT_EQ(seat->Name(), "Seat");
  EXPECT_EQ((*as)[1]->Name(), "Back");
  EXPECT_FLOAT_EQ(DS.MtList()->Find("Wood")->TexDX(), 5);
  EXPECT_FLOAT_EQ(DS.MtList()->Find("Wood")->TexDY(), 3);
}

TEST_F(ImportedMeshTest, ImportObjectIsReleasedWhenTheLibraryFails)
{
  auto file = std::make_unique<TFakeImportFile>();
  file->Meshes.push_back(ImportSquare("A", "M"));
  // The failure comes while the mesh is being read, after the import object was obtained. The
  // exception must reach the caller, and the object must still be given back.
  file->Meshes[0]->FailAt = 1;
  Loader.Imports["bad.3ds"] = std::move(file);
  auto* as = TObject3D::CreateOwned<TImportedAsm>(DS.Model());
  EXPECT_THROW(as->LoadFromFile2("bad.3ds"), std::runtime_error);
  EXPECT_EQ(Loader.Deleted, 1);
}

TEST_F(ImportedMeshTest, AssemblyThroughLoaderIsNamedAfterTheFile)
{
  auto file = std::make_shared<TFakeF3DFile>();
  file->Meshes = {SquareMesh("Top"), SquareMesh("Leg")};
  Loader.Files["/data/models/table.3ds"] = file;
  auto* as = TObject3D::CreateOwned<TImportedAsm>(DS.Model());
  as->LoadFromFile("/data/models/table.3ds");
  // On this route the name is the file's own, without directory and extension; on the import route
  // it comes from the file object.
  EXPECT_EQ(as->Name(), "table");
  ASSERT_EQ(as->Count(), 2);
  EXPECT_EQ((*as)[1]->Name(), "Leg");
  // Two triangles and their two backs.
  EXPECT_EQ(static_cast<TTriMesh*>((*as)[1])->TriCount(), 4);
}

TEST_F(ImportedMeshTest, ScaleMovesAndStretchesEveryMeshInside)
{
  auto file = std::make_shared<TFakeF3DFile>();
  file->Meshes = {SquareMesh("A")};
  Loader.Files["s.3ds"] = file;
  auto* as = TObject3D::CreateOwned<TImportedAsm>(DS.Model());
  as->LoadFromFile("s.3ds");
  auto* mesh = static_cast<TTriMesh*>((*as)[0]);
  mesh->SetPosition({1, 1, 1});
  // Scaling must reach both the meshes' positions and their points. With the points alone, the
  // parts would grow but keep their old spacing. The position (1, 1, 1) becomes (2, 3, 4), the
  // point (1, 1, 0) becomes (2, 3, 0), and the normal keeps its unit length.
  as->Scale(2, 3, 4);
  ExpectNear(mesh->Position(), TVector3d(2, 3, 4));
  const T3DTriangle& t = *mesh->GetTriList(0)->GetTriangle(0);
  ExpectNear(t.Vertex3, TVector3d(2, 3, 0));
  ExpectNear(t.Normal, Up);
}

// Texture placement of stretched materials.
struct TStretchCase {
  const char* Name;
  float Angle;
  bool Exchanged;
  friend void PrintTo(const TStretchCase& C, std::ostream* os) { *os << C.Name; }
};

class StretchTextureTest : public ImportedMeshTest, public ::testing::WithParamInterface<TStretchCase> {};

TEST_P(StretchTextureTest, QuarterTurnsExchangeTheExtents)
{
  // A 4 x 2 rectangle: the texture spans it along whichever axis the turn leaves.
  TImportedMesh* mesh = NewMesh();
  TMaterial* mt = DS.MtList()->AddMaterial("S");
  mt->SetStretch(true);
  mt->SetAngle(GetParam().Angle);
  TTriangleList* list = mesh->AddTriList(mt);
  // One triangle is enough to give the mesh its extents of 4 x 2. SizeChanged follows it, and the
  // matrix is worked out last, when those extents are known.
  list->Add({0, 0, 0}, {4, 0, 0}, {4, 2, 0});
  mesh->SizeChanged();
  mesh->CalcTextureMatrix(list);
  const TMatrix4& m = list->TextureMatrix().Matrix;
  // The image of the origin is subtracted below, so that only turn and scale are compared and not
  // the shift.
  const TVector3d o = TVector3d(0, 0, 0) * m;
  const TVector3d ex = TVector3d(4, 0, 0) * m - o;
  const TVector3d ey = TVector3d(0, 2, 0) * m - o;
  // Each side of the rectangle spans the texture once, along a texture axis.
  EXPECT_NEAR(ex.Length(), 1, 1e-6);
  EXPECT_NEAR(ey.Length(), 1, 1e-6);
  EXPECT_NEAR(ex.x * ex.y, 0, 1e-6);
  // After a quarter turn the long side lies along the texture's y axis. An angle of 44 acts as 0,
  // so angles between quarter turns do not tilt the picture.
  EXPECT_EQ(std::fabs(ex.y) > 0.5, GetParam().Exchanged);
}

INSTANTIATE_TEST_SUITE_P(Angles, StretchTextureTest,
                         ::testing::Values(TStretchCase{"Zero", 0, false}, TStretchCase{"FortyFourIsZero", 44, false},
                                           TStretchCase{"Ninety", 90, true}, TStretchCase{"HalfTurn", 180, false},
                                           TStretchCase{"ThreeQuarters", 270, true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ImportedMeshTest, ImportedListTextureFollowsItsFacing)
{
  TImportedMesh* mesh = NewMesh();
  TMaterial* mt = DS.MtList()->AddMaterial("T");
  // Nothing hands the list to the mesh afterwards, yet TextureCoordsChanged reaches it: the
  // constructor attaches it.
  auto* up = new TImportedTriList(mesh, mt);
  up->Add({0, 0, 0}, {1, 0, 0}, {1, 1, 0});
  auto* down = new TImportedTriList(mesh, mt);
  // The same points in reverse order, so this triangle faces -z.
  down->Add({0, 0, 0}, {1, 1, 0}, {1, 0, 0});
  mesh->SizeChanged();
  mesh->TextureCoordsChanged();
  // Facing down mirrors the texture along x.
  EXPECT_NEAR(up->TextureMatrix().Matrix[0][0], 0.001, 1e-9);
  EXPECT_NEAR(down->TextureMatrix().Matrix[0][0], -0.001, 1e-9);
  EXPECT_NEAR(up->TextureMatrix().Matrix[1][1], -0.001, 1e-9);
}

// Stored forms.
TImportedMesh* LoadedSquare(ImportedMeshTest& T, TDesigner3D& DS, TFakeForeign3DLoader& Loader)
{
  (void)T;
  auto file = std::make_shared<TFakeF3DFile>();
  // The shape is the fold and not a flat square: two triangles and their two backs make 4, with
  // one crease as the only edge. The storage tests count on these numbers.
  file->Meshes = {FoldMesh("Oak")};
  Loader.Files["sq.3ds"] = file;
  auto* mesh = TObject3D::CreateOwned<TImportedMesh>(DS.Model());
  mesh->LoadFromFile("sq.3ds");
  mesh->SetMaterialName("Oak");
  mesh->SetName("Square");
  return mesh;
}

TEST_F(ImportedMeshTest, XbsRoundTripKeepsTrianglesEdgesAndMaterial)
{
  TImportedMesh* mesh = LoadedSquare(*this, DS, Loader);
  TXBSDoc doc;
  mesh->SaveToXBS(&doc);
  EXPECT_EQ(doc.ReadString("Mat"), "Oak");
  ASSERT_NE(doc.FindNode("TriData"), nullptr);
  ASSERT_NE(doc.FindNode("Edges"), nullptr);

  TImportedMesh* back = NewMesh();
  back->LoadFromXBS(&doc);
  EXPECT_EQ(back->Name(), "Square");
  EXPECT_EQ(back->Material(), DS.MtList()->Find("Oak"));
  EXPECT_EQ(back->TriCount(), 4);
  EXPECT_EQ(back->GetEdgesCount(), 1);
  // Triangle 3 is the back of the fold's second triangle, whose normal is +x, hence -x here.
  ExpectNear(back->GetTriList(0)->GetTriangle(3)->Normal, TVector3d(-1, 0, 0));
}

TEST_F(ImportedMeshTest, XbsEdgesOfFourBytesOrLessAreNotRead)
{
  TImportedMesh* mesh = LoadedSquare(*this, DS, Loader);
  TXBSDoc doc;
  mesh->SaveToXBS(&doc);
  const uint8_t junk[4] = {0xFF, 0xFF, 0xFF, 0x7F};
  // Replaces the stored edges with a block too short to hold any. The reader must pass over it
  // without an error: the mesh loads whole, only without edges.
  doc.FindNode("Edges")->SetData(junk, sizeof junk);
  TImportedMesh* back = NewMesh();
  back->LoadFromXBS(&doc);
  EXPECT_EQ(back->GetEdgesCount(), 0);
  EXPECT_EQ(back->TriCount(), 4);
}

TEST_F(ImportedMeshTest, XbsTriangleCountBeyondTheDataRaises)
{
  TXBSDoc doc;
  // The data promises more than its eight bytes hold. The reader must check that against what is
  // left and raise an error, not read past the end.
  const int32_t huge[2] = {1, 0};
  doc.WriteData("TriData", huge, sizeof huge);
  EXPECT_THROW(NewMesh()->LoadFromXBS(&doc), EReadError);
}

TEST_F(ImportedMeshTest, XmlRoundTripKeepsTrianglesAndEdges)
{
  TImportedMesh* mesh = LoadedSquare(*this, DS, Loader);
  pugi::xml_document xml;
  pugi::xml_node node = xml.append_child("Obj");
  mesh->SaveToXml(node);
  // The XML form has no material entry for the mesh. The material is still found after loading,
  // because the triangle data names it for its list.
  EXPECT_FALSE(node.child("Mat"));
  TImportedMesh* back = NewMesh();
  back->LoadFromXml(node);
  EXPECT_EQ(back->TriCount(), 4);
  EXPECT_EQ(back->GetTriList(0)->Material(), DS.MtList()->Find("Oak"));
  EXPECT_EQ(back->GetEdgesCount(), 1);
  ExpectNear(back->GMax(), TVector3d(1, 1, 1));
}

TEST_F(ImportedMeshTest, XmlDamagedTriangleDataRaisesAndLeavesNoPartialMesh)
{
  TImportedMesh* mesh = LoadedSquare(*this, DS, Loader);
  TExStrStream one;
  // Saved with one list only, so the length of this stream is the place where the second list
  // begins in the stream saved next.
  mesh->SaveTriData(one);
  // A second list whose first value carries a wrong type: the first list reads whole.
  mesh->AddTriList(DS.MtList()->Find("Oak"))->Add({0, 0, 1}, {1, 0, 1}, {1, 1, 1});
  TExStrStream two;
  mesh->SaveTriData(two);
  std::string bytes = two.StrStream().AsByteString();
  bytes[one.StrStream().AsByteString().size()] = 0x7E;
  pugi::xml_document xml;
  pugi::xml_node node = xml.append_child("Obj");
  // XML carries text, so the bytes go in as Base64. The damage is inside the decoded data and is
  // met only after the first list has been read.
  node.append_child("TriData").text().set(EncodeBase64(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()).c_str());

  TImportedMesh* back = NewMesh();
  EXPECT_THROW(back->LoadFromXml(node), ERWError);
  // The first list was readable but must go as well: after a failed load the mesh holds no lists,
  // not half of them.
  EXPECT_EQ(back->TriListsCount(), 0);
}

} // namespace
