// Stand-ins for the maker's 3D loaders: meshes given as plain data, and a record of what
// the program released.
#pragma once

#include "furniture/Foreign3DLoader.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Answers the calls of two loader interfaces from plain data held in memory. A test fills Files or
// Imports of a TFakeForeign3DLoader, which installs itself when constructed, and then runs the
// code that loads by name. The F3D side hands out shared pointers, the import side raw pointers to
// objects the loader's map still owns. Each Delete of an import file is counted in the loader's
// Deleted, so a test can check the release.
struct TFakeF3DMaterial : IF3DMaterial {
  TColor Color = F3DNoColor;
  double Opacity = 1;
  TColor GetColor() override { return Color; }
  double GetOpacity() override { return Opacity; }
};

struct TFakeF3DMesh : IF3DMesh {
  std::string Name;
  std::vector<TF3DTriangle> Triangles;
  std::shared_ptr<TFakeF3DMaterial> Material = std::make_shared<TFakeF3DMaterial>();
  int32_t GetTriangleCount() override { return static_cast<int32_t>(Triangles.size()); }
  // A negative index turns into a huge size_t, so at() throws std::out_of_range for it as for one
  // past the end.
  void GetTriangle(int32_t Index, TF3DTriangle& Triangle) override { Triangle = Triangles.at(static_cast<size_t>(Index)); }
  std::string GetName() override { return Name; }
  void GetMaterial(std::shared_ptr<IF3DMaterial>& M) override { M = Material; }
};

struct TFakeF3DFile : IF3DFile {
  std::vector<std::shared_ptr<TFakeF3DMesh>> Meshes;
  int32_t GetMeshCount() override { return static_cast<int32_t>(Meshes.size()); }
  void GetMesh(int32_t Index, std::shared_ptr<IF3DMesh>& Mesh) override { Mesh = Meshes.at(static_cast<size_t>(Index)); }
};

struct TFakeImportMesh final : IImportMesh {
  std::string Name, MaterialName;
  std::vector<TImportVertex> Vertices;
  std::vector<TImportTri> Triangles;
  int32_t TwoSided = 0;
  TMatrix4 Matrix = IdentityMatrix;
  // An error raised inside the library at this triangle index.
  int32_t FailAt = -1;

  // Both releases do nothing, because the unique_ptr in the file's Meshes owns the mesh.
  void _Destructor() override {}
  void Delete() override {}
  int32_t test() override { return 0; }
  int32_t triCount() override { return static_cast<int32_t>(Triangles.size()); }
  int32_t vertCount() override { return static_cast<int32_t>(Vertices.size()); }
  PImportTri getTriangle(int32_t index) override
  {
    // Tested before the range, so the failure comes even at an index the mesh does not have; -1
    // leaves the indices from 0 up alone.
    if (index == FailAt) {
      throw std::runtime_error("library failure");
    }
    // Points into the vector, so adding triangles later can leave it dangling. With 3 triangles,
    // index 3 gives null.
    return index >= 0 && index < triCount() ? &Triangles[static_cast<size_t>(index)] : nullptr;
  }
  PImportVertex getVertex(int32_t index) override
  {
    return index >= 0 && index < vertCount() ? &Vertices[static_cast<size_t>(index)] : nullptr;
  }
  int32_t addVertex(PImportVertex) override { return 0; }
  void addTriangle(int32_t, int32_t, int32_t) override {}
  std::string getName() override { return Name; }
  std::string getMaterialName() override { return MaterialName; }
  int32_t get2Sided() override { return TwoSided; }
  PMatrix getMatrix() override { return &Matrix; }
  void setMaterialName(const std::string&) override {}
};

struct TFakeImportFile final : IImportFile {
  std::string Name;
  std::vector<std::unique_ptr<TFakeImportMesh>> Meshes;
  // Null until Import3DFile sets it; Delete needs it set.
  int* Deleted = nullptr;

  void _Destructor() override {}
  // Only counts: the file stays in Imports and can be imported again, and a double release shows
  // as 2.
  void Delete() override { ++*Deleted; }
  int32_t test() override { return 0; }
  std::string getName() override { return Name; }
  int32_t getMeshCount() override { return static_cast<int32_t>(Meshes.size()); }
  IImportMesh* getMesh(int32_t index) override { return Meshes.at(static_cast<size_t>(index)).get(); }
};

// Files by their 8-bit name; installed for the life of the object.
class TFakeForeign3DLoader : public IForeign3DLoader {
public:
  TFakeForeign3DLoader() { FOld = SetForeign3DLoader(this); }
  // Puts back the loader found at construction, so nested fakes must end in reverse order.
  ~TFakeForeign3DLoader() override { SetForeign3DLoader(FOld); }

  void LoadFile(std::shared_ptr<IF3DFile>& F3DFile, const std::string& FileName) override
  {
    // Recorded before the lookup, so names that are not found are kept too.
    LastName = FileName;
    auto it = Files.find(FileName);
    F3DFile = it == Files.end() ? nullptr : it->second;
  }
  IImportFile* Import3DFile(const std::string& FileName) override
  {
    LastName = FileName;
    auto it = Imports.find(FileName);
    if (it == Imports.end()) {
      return nullptr;
    }
    it->second->Deleted = &Deleted;
    return it->second.get();
  }

  std::map<std::string, std::shared_ptr<TFakeF3DFile>> Files;
  std::map<std::string, std::unique_ptr<TFakeImportFile>> Imports;
  std::string LastName;
  int Deleted = 0;

private:
  IForeign3DLoader* FOld;
};

inline TF3DTriangle F3DTriangle(const TVector3d& A, const TVector3d& B, const TVector3d& C, const TVector3d& N)
{
  TF3DTriangle t;
  t.Vertex[0] = A;
  t.Vertex[1] = B;
  t.Vertex[2] = C;
  // One normal for all three corners, stored as given without normalizing.
  for (auto& n : t.Normal) {
    n = N;
  }
  t.TexPoint[0] = {0, 0, 0};
  t.TexPoint[1] = {1, 0, 0};
  t.TexPoint[2] = {0, 1, 0};
  return t;
}

inline TImportVertex ImportVertex(float x, float y, float z, float nz, float u = 0, float v = 0)
{
  // ImportVertex(1, 2, 3, -1) gives {0, 0, 0}, {1, 2, 3}, {0, 0, -1}: u and v come first, and the
  // normal has only a z part.
  return TImportVertex{{u, v, 0}, {x, y, z}, {0, 0, nz}};
}
