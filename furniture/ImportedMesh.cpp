/*
 * Turns the meshes delivered by two foreign-file loaders into triangle lists with materials, and
 * saves and restores the result. TImportedAsm opens a file, creates one owned TImportedMesh for
 * each delivered mesh and passes it the source; a TImportedMesh can also gather a whole file into
 * itself, one list per mesh. Materials are found or added by name in the designer's list, so
 * importing needs a mesh that has a designer. SizeChanged has to run before texture matrices are
 * computed, because CalcTextureMatrix reads GMin and GMax. The binary and XML forms both carry the
 * triangles through SaveTriData and LoadTriData.
 */
#include "furniture/ImportedMesh.h"

#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Edge3D.h"
#include "kernel3d/Enumerators3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Renderer.h"
#include "persistence/CodePage.h"
#include "persistence/ExStream.h"
#include "furniture/Foreign3DLoader.h"
#include "persistence/XBSNode.h"
#include "settings/SettingsValues.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <random>
#include <utility>

KD_OBJECT3D_CLASS_IMPL(TImportedMesh, TTriMesh);
KD_OBJECT3D_CLASS_IMPL(TImportedAsm, TFurnAsm);

namespace {

TVector3d ToVector(const TImportVector& V) { return {V.x, V.y, V.z}; }

// The file name as the libraries take it.
std::string LibraryFileName(const std::string& FileName) { return Utf8ToCodePage(FileName, CodePageAnsi); }

// The libraries hand out text in the ANSI code page, while names are kept in UTF-8, so this
// reverses LibraryFileName's conversion.
std::string LibraryText(const std::string& Text) { return CodePageToUtf8(Text, CodePageAnsi); }

// Appends to List, for each of its first Count triangles, the same triangle seen from
// behind.
void AddBackFaces(TTriangleList* List, int Count)
{
  // Count is taken before the list grows, so the new back faces are not copied in their turn. The
  // source triangle is looked up after Add, when the list has already made room.
  for (int i = 0; i < Count; ++i) {
    T3DTriangle* back = List->Add();
    back->Assign(*List->GetTriangle(i));
    // Exchanging corners 1 and 2 reverses the winding, 1-2-3 becoming 2-1-3. Normals and texture
    // coordinates must move with their corners, and the edge flags with their edges, before the
    // normals are turned round.
    std::swap(back->Vertex1, back->Vertex2);
    std::swap(back->Normal1, back->Normal2);
    std::swap(back->TexCoord1, back->TexCoord2);
    TImportedMesh::SwapEdgeFlags(*back);
    back->Normal1 = TVector3d() - back->Normal1;
    back->Normal2 = TVector3d() - back->Normal2;
    back->Normal3 = TVector3d() - back->Normal3;
    back->Normal = TVector3d() - back->Normal;
  }
}

std::shared_ptr<IF3DFile> LoadForeignFile(const std::string& FileName)
{
  std::shared_ptr<IF3DFile> file;
  Foreign3DLoader(FileFormatLoaderLibraryName).LoadFile(file, LibraryFileName(FileName));
  // The loader reports its result only through the pointer. Turning an empty one into an exception
  // lets callers use the file unchecked.
  if (!file) {
    throw E3DError("Can not load 3D file " + FileName);
  }
  return file;
}

std::shared_ptr<IF3DMesh> ForeignMesh(IF3DFile& File, int32_t Index)
{
  std::shared_ptr<IF3DMesh> mesh;
  File.GetMesh(Index, mesh);
  if (!mesh) {
    throw E3DError("Invalid mesh index " + std::to_string(Index));
  }
  return mesh;
}

} // namespace

std::string RandomMaterialName()
{
  // Each thread draws from its own generator: imports on workers share nothing.
  thread_local std::mt19937 engine{std::random_device{}()};
  std::uniform_int_distribution<uint32_t> below(0, 2147483646);
  // The largest draw is 7FFFFFFE in hexadecimal, so eight digits are enough: 255 gives
  // "Mtl000000FF", eleven characters and a terminator in a buffer of sixteen.
  const uint32_t n = below(engine);
  char buf[16];
  std::snprintf(buf, sizeof buf, "Mtl%08X", n);
  return buf;
}

// TImportedMesh

TImportedMesh::TImportedMesh(const TObject3DInit& Init) : TTriMesh(Init) {}

void TImportedMesh::SwapEdgeFlags(T3DTriangle& T) { std::swap(T.Edge23, T.Edge31); }

void TImportedMesh::Draw(TRenderer* RD)
{
  TTriMesh::Draw(RD);
  // The separate edges are drawn on top of the base drawing in line mode only.
  if (RD->Mode() == rmLines && GetEdgesCount() > 0) {
    Edges()->DrawLines(RD);
  }
}

void TImportedMesh::Build()
{
  TObject3D::Build();
  // The bounds come before the texture matrices, which are computed from them.
  SizeChanged();
  TextureCoordsChanged();
}

void TImportedMesh::TextureCoordsChanged()
{
  TObject3D::TextureCoordsChanged();
  for (int i = 0; i < TriListsCount(); ++i) {
    CalcTextureMatrix(GetTriList(i));
  }
}

void TImportedMesh::CalcTextureMatrix(TTriangleList* List)
{
  TMaterial* m = List ? List->Material() : nullptr;
  // With no material there are no texture sizes to use, and an empty list has no first triangle to
  // take a normal from further down. The old matrix then stays as it was.
  if (!m || List->Count() == 0) {
    return;
  }
  const auto* imported = dynamic_cast<const TImportedTriList*>(List);
  // The material holds degrees; the matrix takes radians. A list that is not a TImportedTriList
  // gets neither the quarter turn here nor the mirroring below.
  double angle = static_cast<float>(m->Angle() * std::numbers::pi / 180.0);
  if (imported && imported->SideSurface) {
    angle += std::numbers::pi / 2;
  }
  double sx, sy, tx, ty;
  if (m->Stretch()) {
    // A stretched texture has to line up with the bounding box, so the angle snaps to the nearest
    // quarter turn: 100 degrees is 1.11 quarter turns and becomes 90.
    angle = std::nearbyint(angle / (std::numbers::pi / 2)) * (std::numbers::pi / 2);
    sx = GMax().x - GMin().x;
    sy = GMax().y - GMin().y;
    tx = -GMin().x;
    ty = -GMin().y;
    const double turns = angle / std::numbers::pi;
    // Width and height trade places after an odd number of quarter turns. 90 degrees gives turns =
    // 0.5, which is 0.5 away from a whole number, so they swap; 180 gives 1 and they stay.
    if (std::fabs(turns - std::nearbyint(turns)) > 0.01) {
      std::swap(sx, sy);
    }
  } else {
    sx = m->TexSX();
    sy = m->TexSY();
    tx = m->TexDX() - GMin().x;
    ty = m->TexDY() - GMin().y;
  }
  // An extent below Eps, as in a flat mesh, would blow up the division, so the scale along that
  // axis falls back to 1.
  double c = std::fabs(sx) >= Eps ? 1 / sx : 1;
  double d = std::fabs(sy) >= Eps ? 1 / sy : 1;
  if (Material() && Material()->Retry()) {
    // Halving the scale makes one repeat cover twice the length: a size of 600 gives 1/1200
    // instead of 1/600.
    c /= 2;
    d /= 2;
  }
  if (imported && !imported->SideSurface) {
    // The first triangle's normal decides for the whole list, which is taken to face one way:
    // facing down mirrors the scale, otherwise the X shift changes sign.
    if (List->GetTriangle(0)->Normal.z < 0) {
      c = -c;
    } else {
      tx = -tx;
    }
  }
  TMatrix3D& tm = List->TextureMatrix();
  // Starting from identity keeps repeated calls from piling up on the previous matrix. For a plain
  // stretched list at angle 0, x from GMin to GMax maps to 0 to 1, and y maps to 0 to -1.
  tm.LoadIdentity();
  // The last call acts first: translation, rotation, then the scale.
  tm.Scale(c, -d, 1);
  tm.RotateZ(angle);
  tm.Translate(tx, ty, 0);
}

TMaterial* TImportedMesh::FindOrAddMaterial(const std::string& LibraryName, bool& Added)
{
  if (!DS()) {
    throw E3DError("Can not import a mesh outside DS");
  }
  std::string name = LibraryText(LibraryName);
  if (name.empty()) {
    name = RandomMaterialName();
  }
  TMaterialList* list = DS()->MtList();
  // This must be asked before AddMaterial, after which the name exists in either case.
  Added = !list->MaterialExists(name);
  return list->AddMaterial(name);
}

void TImportedMesh::LoadFromFile(const std::string& FileName)
{
  std::shared_ptr<IF3DFile> file = LoadForeignFile(FileName);
  const int32_t count = file->GetMeshCount();
  for (int32_t i = 0; i < count; ++i) {
    LoadMesh(*ForeignMesh(*file, i));
  }
  SizeChanged();
}

void TImportedMesh::LoadMesh(IF3DMesh& Mesh)
{
  bool added = false;
  TMaterial* mt = FindOrAddMaterial(Mesh.GetName(), added);
  // Only a new material takes its look from the file. One already in the designer keeps its
  // settings, even if the file describes it differently.
  if (added) {
    std::shared_ptr<IF3DMaterial> source;
    Mesh.GetMaterial(source);
    if (source) {
      const TColor color = source->GetColor();
      if (color != F3DNoColor) {
        mt->SetDiffuseColor(color);
        mt->SetColorUse(true);
      }
      // Opacity and transparency are complements: an opacity of 0.75 is stored as 0.25.
      mt->SetTransparentValue(static_cast<float>(1 - source->GetOpacity()));
    }
  }

  TTriangleList* list = AddTriList(mt);
  const int32_t count = Mesh.GetTriangleCount();
  TF3DTriangle r;
  for (int32_t i = 0; i < count; ++i) {
    Mesh.GetTriangle(i, r);
    T3DTriangle* t = list->Add();
    t->Vertex1 = r.Vertex[0];
    t->Vertex2 = r.Vertex[1];
    t->Vertex3 = r.Vertex[2];
    t->Normal1 = r.Normal[0];
    t->Normal2 = r.Normal[1];
    t->Normal3 = r.Normal[2];
    t->TexCoord1 = {static_cast<float>(r.TexPoint[0].x), static_cast<float>(r.TexPoint[0].y)};
    t->TexCoord2 = {static_cast<float>(r.TexPoint[1].x), static_cast<float>(r.TexPoint[1].y)};
    t->TexCoord3 = {static_cast<float>(r.TexPoint[2].x), static_cast<float>(r.TexPoint[2].y)};
    t->CalcNormal();
  }
  // The flags are set before the back faces are made, so that each copy inherits them and merely
  // exchanges the two affected edges.
  list->SetEdgeFlags(true, true, 1.0);
  AddBackFaces(list, list->Count());
}

void TImportedMesh::LoadMesh2(IImportMesh& Mesh)
{
  bool added = false;
  TMaterial* mt = FindOrAddMaterial(Mesh.getMaterialName(), added);
  if (added) {
    mt->SetTransparentValue(0);
  }
  SetMaterial(mt);

  const TMatrix4* placement = Mesh.getMatrix();
  const TMatrix4 m = placement ? *placement : IdentityMatrix;
  // The lengths of the first three rows are the scale of the three axes. This scale is moved out
  // of the placement and into the vertices: with a first row of (2, 0, 0), s.x is 2, the local
  // matrix gets a unit row and a vertex x of 5 is stored as 10.
  const TVector3d s(TVector3d(m[0][0], m[0][1], m[0][2]).Length(), TVector3d(m[1][0], m[1][1], m[1][2]).Length(),
                    TVector3d(m[2][0], m[2][1], m[2][2]).Length());
  if (std::fabs(s.x - 1) <= 0.001 && std::fabs(s.y - 1) <= 0.001 && std::fabs(s.z - 1) <= 0.001) {
    SetLocalMatrix(m);
  } else {
    // A degenerate axis keeps its row as it is.
    auto inv = [](double v) { return v > EpsSmall ? 1 / v : 1.0; };
    SetLocalMatrix(MultiplyMatrices(m, CreateScaleMatrix(inv(s.x), inv(s.y), inv(s.z))));
  }

  TTriangleList* list = AddTriList(mt);
  const int32_t count = Mesh.triCount();
  for (int32_t i = 0; i < count; ++i) {
    const TImportTri* tri = Mesh.getTriangle(i);
    if (!tri) {
      throw E3DError("Invalid triangle index " + std::to_string(i));
    }
    const int32_t idx[3] = {tri->a, tri->b, tri->c};
    TVector3d v[3], n[3];
    TVector2f tc[3];
    for (int k = 0; k < 3; ++k) {
      const TImportVertex* p = Mesh.getVertex(idx[k]);
      if (!p) {
        throw E3DError("Invalid vertex index " + std::to_string(idx[k]));
      }
      v[k] = TVector3d(p->pos.x * s.x, p->pos.y * s.y, p->pos.z * s.z);
      n[k] = ToVector(p->normal);
      // The texture coordinates grow with the same X and Y scale as the vertices, so the texture
      // keeps its place on the enlarged surface.
      tc[k] = {static_cast<float>(p->texCoords.x * 1000 * s.x), static_cast<float>(p->texCoords.y * 1000 * s.y)};
    }
    T3DTriangle* t = list->Add();
    t->Vertex1 = v[0];
    t->Vertex2 = v[1];
    t->Vertex3 = v[2];
    t->Normal1 = n[0];
    t->Normal2 = n[1];
    t->Normal3 = n[2];
    t->TexCoord1 = tc[0];
    t->TexCoord2 = tc[1];
    t->TexCoord3 = tc[2];
    t->CalcNormal();
    // A negative dot product means that the corner order faces away from the normal given in the
    // file. Exchanging corners 1 and 2 corrects the winding; the edge flags need no exchange
    // because they are set only after the loop.
    if (t->Normal * t->Normal1 < 0) {
      std::swap(t->Vertex1, t->Vertex2);
      std::swap(t->Normal1, t->Normal2);
      std::swap(t->TexCoord1, t->TexCoord2);
      t->Normal = TVector3d() - t->Normal;
    }
  }
  // The edge tolerance on the next line is a thousandth of the length of the mesh's size vector,
  // so the size must be current first: a length of 2000 gives 2.
  SizeChanged();
  list->SetEdgeFlags(true, false, GetGSize().Length() / 1000);
  if (Mesh.get2Sided() != 0) {
    AddBackFaces(list, list->Count());
  }
}

void TImportedMesh::AddTriLists(TTriMesh* Src)
{
  for (int i = 0; i < Src->TriListsCount(); ++i) {
    const TTriangleList* source = Src->GetTriList(i);
    TTriangleList* copy = AddTriList(source, false);
    // Src must be a different mesh, since the loop reads its list count afresh on each pass while
    // lists are being added here.
    copy->SetMaterial(source->Material() ? source->Material() : Src->Material());
  }
}

void TImportedMesh::SaveToXBS(TXBSNode* Node)
{
  TTriMesh::SaveToXBS(Node);
  Node->WriteString("Mat", GetMaterialName());
  if (TriListsCount() > 0) {
    TMemoryStream data;
    SaveTriData(data);
    Node->WriteData("TriData", data.Memory(), data.Bytes().size());
  }
  if (GetEdgesCount() > 0) {
    TMemoryStream data;
    Edges()->SaveToStream(data);
    Node->WriteData("Edges", data.Memory(), data.Bytes().size());
  }
}

void TImportedMesh::LoadFromXBS(TXBSNode* Node)
{
  TTriMesh::LoadFromXBS(Node);
  const std::string mat = Node->ReadString("Mat");
  // An empty name clears the material, so a reused mesh does not keep the one it had.
  if (mat.empty()) {
    SetMaterial(nullptr);
  } else {
    SetMaterialName(mat);
  }
  if (TXBSNode* tri = Node->FindNode("TriData")) {
    std::unique_ptr<TStream> data = tri->GetDataStream();
    LoadTriData(*data);
  }
  TXBSNode* edges = Node->FindNode("Edges");
  // Edge data of four bytes or fewer are skipped, leaving the edges untouched.
  if (edges && edges->GetDataSize() > 4) {
    std::unique_ptr<TStream> data = edges->GetDataStream();
    Edges()->LoadFromStream(*data);
  }
}

void TImportedMesh::SaveToXml(pugi::xml_node& Node)
{
  TTriMesh::SaveToXml(Node);
  TExStrStream data;
  // Unlike the binary form, this writes the triangle node even when there are no lists.
  SaveTriData(data);
  const std::vector<uint8_t>& bytes = data.StrStream().Bytes();
  Node.append_child("TriData").text().set(EncodeBase64(bytes.data(), bytes.size()).c_str());
  if (GetEdgesCount() > 0) {
    pugi::xml_node edges = Node.append_child("Edges");
    Edges()->SaveToXml(edges);
  }
}

void TImportedMesh::LoadFromXml(const pugi::xml_node& Node)
{
  TTriMesh::LoadFromXml(Node);
  // Clearing first means that a node without triangle data, or with text that fails to decode,
  // leaves no triangles from before.
  ClearTriLists();
  if (const pugi::xml_node tri = Node.child("TriData")) {
    std::vector<uint8_t> bytes;
    if (!DecodeBase64(tri.text().get(), bytes)) {
      throw ERWError("Invalid triangle data");
    }
    TMemoryStream data(std::move(bytes));
    TExStream s(&data);
    try {
      LoadTriData(s);
    } catch (...) {
      // A part of the triangles would look like the whole mesh.
      ClearTriLists();
      SizeChanged();
      throw;
    }
  }
  SizeChanged();
  if (const pugi::xml_node edges = Node.child("Edges")) {
    Edges()->LoadFromXml(edges);
  }
}

// TImportedAsm

TImportedAsm::TImportedAsm(const TObject3DInit& Init) : TFurnAsm(Init) {}

void TImportedAsm::LoadFromFile(const std::string& FileName)
{
  std::shared_ptr<IF3DFile> file = LoadForeignFile(FileName);
  const int32_t count = file->GetMeshCount();
  for (int32_t i = 0; i < count; ++i) {
    // The name is set inside the loop, so a file without meshes leaves it unchanged.
    // "models/box.obj" gives "box".
    SetName(std::filesystem::path(FileName).stem().string());
    std::shared_ptr<IF3DMesh> source = ForeignMesh(*file, i);
    auto* mesh = CreateOwned<TImportedMesh>(this);
    mesh->SetName(LibraryText(source->GetName()));
    mesh->LoadMesh(*source);
    // LoadMesh does not refresh the bounds itself; that is left to its caller.
    mesh->SizeChanged();
  }
}

void TImportedAsm::LoadFromFile2(const std::string& FileName)
{
  // The deleter releases the file when this method ends, also on an exception. The mesh pointers
  // taken from it are not released here.
  std::unique_ptr<IImportFile, TImportDeleter> file(
      Foreign3DLoader(ImportLibraryName).Import3DFile(LibraryFileName(FileName)));
  if (!file) {
    throw E3DError("Can not import 3D file " + FileName);
  }
  SetName(LibraryText(file->getName()));
  const int32_t count = file->getMeshCount();
  for (int32_t i = 0; i < count; ++i) {
    IImportMesh* source = file->getMesh(i);
    if (!source) {
      throw E3DError("Invalid mesh index " + std::to_string(i));
    }
    auto* mesh = CreateOwned<TImportedMesh>(this);
    mesh->SetName(LibraryText(source->getName()));
    mesh->LoadMesh2(*source);
    mesh->SizeChanged();
    // CalcTextureMatrix subtracts GMin from the offsets when the material is not stretched. Adding
    // GMin first cancels that: an offset of 0 with GMin().x = 50 becomes 50, and the shift comes
    // out as 0. The matrices must therefore be recomputed afterwards.
    if (TMaterial* mt = mesh->Material()) {
      mt->SetTexDX(static_cast<float>(mt->TexDX() + mesh->GMin().x));
      mt->SetTexDY(static_cast<float>(mt->TexDY() + mesh->GMin().y));
    }
    mesh->TextureCoordsChanged();
  }
}

void TImportedAsm::Scale(double Sx, double Sy, double Sz)
{
  const TMatrix4 scale = CreateScaleMatrix(Sx, Sy, Sz);
  for (TObject3D* obj : T3DEnumerable(std::make_shared<T3DRecursiveEnumerator>(this, &TTriMesh::ClassInfo))) {
    // The enumerator is limited to TTriMesh by its class info, which is what makes the static cast
    // valid.
    auto* mesh = static_cast<TTriMesh*>(obj);
    const TVector3d p = mesh->Position();
    // Scaling the geometry alone would leave the gaps between meshes as they were, so the position
    // scales too: x = 10 with Sx = 2 moves to 20.
    mesh->SetPosition(TVector3d(Sx * p.x, Sy * p.y, Sz * p.z));
    mesh->Transform(scale, false, true);
  }
}
