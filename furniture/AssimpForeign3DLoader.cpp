/*
 * Reads 3D model files through Assimp and hands out their triangle meshes in one of two forms.
 * Both loader calls go through ReadMeshes, which imports the file and walks the node tree,
 * collecting meshes with their accumulated placements. LoadFile gives shared objects whose
 * vertices already have the placement applied; Import3DFile gives a self-deleting object whose
 * meshes keep local vertices and carry the placement as a matrix. The wrappers copy what they need
 * while being constructed, because the scene belongs to an importer that ends with the call.
 */
#include "furniture/AssimpForeign3DLoader.h"

#include "persistence/CodePage.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace {

// Triangles only, and normals where the file has none.
constexpr unsigned ReadFlags = aiProcess_Triangulate | aiProcess_GenNormals | aiProcess_SortByPType;

// One placed mesh of the scene: the node's accumulated placement applied to it.
struct TPlacedMesh {
  // Points into the scene, so it is valid only while the importer lives.
  const aiMesh* Mesh;
  aiMatrix4x4 Placement;
  std::string NodeName;
};

// Walks the tree depth first. A mesh used by several nodes is put out once for each, with that
// node's placement.
void CollectMeshes(const aiScene& Scene, const aiNode& Node, const aiMatrix4x4& Parent, std::vector<TPlacedMesh>& Out,
                   bool Root)
{
  // The root's transformation is the library's turn of the file to its own Y-up axes
  // (3D Studio files are Z-up): the loaders hand over the file's own coordinates.
  const aiMatrix4x4 placement = Root ? Parent : Parent * Node.mTransformation;
  for (unsigned i = 0; i < Node.mNumMeshes; ++i) {
    // An index outside the scene's mesh list gives null, and the entry is skipped.
    const aiMesh* mesh = Node.mMeshes[i] < Scene.mNumMeshes ? Scene.mMeshes[Node.mMeshes[i]] : nullptr;
    // SortByPType splits mixed meshes by primitive type, so points and lines end up in meshes of
    // their own and are left out here without losing triangles.
    if (mesh && (mesh->mPrimitiveTypes & aiPrimitiveType_TRIANGLE))
      Out.push_back({mesh, placement, Node.mName.C_Str()});
  }
  // The child's own transformation is applied first and the parent's after it: a shift of 5 inside
  // a shift of 10 along the same axis places the mesh at 15.
  for (unsigned i = 0; i < Node.mNumChildren; ++i)
    CollectMeshes(Scene, *Node.mChildren[i], placement, Out, false);
}

// The scene's meshes with their placements; empty when the file cannot be read or holds
// no triangles (the loaders then report the file as not loadable).
std::vector<TPlacedMesh> ReadMeshes(Assimp::Importer& Importer, const std::string& FileName, const aiScene*& Scene)
{
  std::vector<TPlacedMesh> meshes;
  // File names arrive in the ANSI code page, while Assimp takes UTF-8.
  const std::string path = CodePageToUtf8(FileName, CodePageAnsi);
  // The importer keeps ownership of the scene and frees it when destroyed; a failed read gives
  // null.
  Scene = Importer.ReadFile(path, ReadFlags);
  if (Scene && !(Scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) && Scene->mRootNode)
    CollectMeshes(*Scene, *Scene->mRootNode, aiMatrix4x4(), meshes, true);
  return meshes;
}

// A mesh's name, else its node's.
std::string MeshName(const TPlacedMesh& M)
{
  return M.Mesh->mName.length > 0 ? M.Mesh->mName.C_Str() : M.NodeName;
}

std::string ToLibraryText(const std::string& Text) { return Utf8ToCodePage(Text, CodePageAnsi); }

// Clamping first keeps the rounded value within a byte: 0.5 gives 127.5 and so 128, and 1.2 gives
// 255.
uint8_t Channel(float V) { return static_cast<uint8_t>(std::lround(std::clamp(V, 0.0f, 1.0f) * 255)); }

TVector3d Vec(const aiVector3D& V) { return TVector3d(V.x, V.y, V.z); }

// ---- the file-format loader's interfaces ----

class TAssimpMaterial : public IF3DMaterial {
public:
  TAssimpMaterial(TColor AColor, double AOpacity) : FColor(AColor), FOpacity(AOpacity) {}
  TColor GetColor() override { return FColor; }
  double GetOpacity() override { return FOpacity; }

private:
  TColor FColor;
  double FOpacity;
};

class TAssimpF3DMesh : public IF3DMesh {
public:
  TAssimpF3DMesh(const TPlacedMesh& Placed, const aiScene& Scene)
  {
    const aiMesh& Mesh = *Placed.Mesh;
    FName = ToLibraryText(MeshName(Placed));
    // The 3x3 part leaves out the shift, which must not act on directions. NormalizeSafe then
    // brings scaled normals back to unit length and leaves a zero vector as it is.
    const aiMatrix3x3 turn(Placed.Placement);
    for (unsigned f = 0; f < Mesh.mNumFaces; ++f) {
      const aiFace& face = Mesh.mFaces[f];
      // Faces that are not triangles are passed over, so the triangle count can be below the face
      // count.
      if (face.mNumIndices != 3)
        continue;
      TF3DTriangle t{};
      for (int k = 0; k < 3; ++k) {
        const unsigned i = face.mIndices[k];
        t.Vertex[k] = Vec(Placed.Placement * Mesh.mVertices[i]);
        if (Mesh.mNormals)
          t.Normal[k] = Vec((turn * Mesh.mNormals[i]).NormalizeSafe());
        if (Mesh.mTextureCoords[0])
          t.TexPoint[k] = Vec(Mesh.mTextureCoords[0][i]);
      }
      FTriangles.push_back(t);
    }
    // These values stay when the mesh has no valid material or the material lacks the property: no
    // colour, and fully opaque.
    TColor color = F3DNoColor;
    double opacity = 1;
    if (Mesh.mMaterialIndex < Scene.mNumMaterials) {
      const aiMaterial* mt = Scene.mMaterials[Mesh.mMaterialIndex];
      aiColor4D diffuse;
      // Red goes into the lowest byte: a diffuse colour of (1, 0.5, 0) becomes 0x0080FF. Its alpha
      // is not used; opacity is read as a separate property.
      if (mt->Get(AI_MATKEY_COLOR_DIFFUSE, diffuse) == AI_SUCCESS)
        color = static_cast<TColor>(Channel(diffuse.r) | (Channel(diffuse.g) << 8) | (Channel(diffuse.b) << 16));
      float value = 1;
      if (mt->Get(AI_MATKEY_OPACITY, value) == AI_SUCCESS)
        opacity = std::clamp(static_cast<double>(value), 0.0, 1.0);
    }
    FMaterial = std::make_shared<TAssimpMaterial>(color, opacity);
  }

  int32_t GetTriangleCount() override { return static_cast<int32_t>(FTriangles.size()); }
  // An index out of range leaves Triangle as the caller passed it, whereas GetMesh below sets its
  // result to null.
  void GetTriangle(int32_t Index, TF3DTriangle& Triangle) override
  {
    if (Index >= 0 && Index < GetTriangleCount())
      Triangle = FTriangles[static_cast<size_t>(Index)];
  }
  std::string GetName() override { return FName; }
  void GetMaterial(std::shared_ptr<IF3DMaterial>& Material) override { Material = FMaterial; }

private:
  std::vector<TF3DTriangle> FTriangles;
  std::string FName;
  std::shared_ptr<IF3DMaterial> FMaterial;
};

class TAssimpF3DFile : public IF3DFile {
public:
  TAssimpF3DFile(const std::vector<TPlacedMesh>& Meshes, const aiScene& Scene)
  {
    for (const TPlacedMesh& m : Meshes)
      FMeshes.push_back(std::make_shared<TAssimpF3DMesh>(m, Scene));
  }
  int32_t GetMeshCount() override { return static_cast<int32_t>(FMeshes.size()); }
  void GetMesh(int32_t Index, std::shared_ptr<IF3DMesh>& Mesh) override
  {
    Mesh = Index >= 0 && Index < GetMeshCount() ? FMeshes[static_cast<size_t>(Index)] : nullptr;
  }

private:
  std::vector<std::shared_ptr<IF3DMesh>> FMeshes;
};

// ---- the import library's objects ----

class TAssimpImportMesh final : public IImportMesh {
public:
  // Vertices and normals stay in the mesh's own coordinates, and the reader applies getMatrix() to
  // place them. The shift along x, for example, stands at [0][3] in Assimp's matrix and at [3][0]
  // here.
  TAssimpImportMesh(const TPlacedMesh& Placed, const aiScene& Scene)
  {
    const aiMesh& Mesh = *Placed.Mesh;
    FName = ToLibraryText(MeshName(Placed));
    // Row vectors with the translation in row 3: the transpose of the library's matrix.
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        FMatrix[r][c] = Placed.Placement[c][r];
    // All vertices are copied in order, whether or not a triangle uses them, so the face indices
    // can be taken over unchanged.
    for (unsigned i = 0; i < Mesh.mNumVertices; ++i) {
      TImportVertex v{};
      v.pos = {Mesh.mVertices[i].x, Mesh.mVertices[i].y, Mesh.mVertices[i].z};
      if (Mesh.mNormals)
        v.normal = {Mesh.mNormals[i].x, Mesh.mNormals[i].y, Mesh.mNormals[i].z};
      if (Mesh.mTextureCoords[0])
        v.texCoords = {Mesh.mTextureCoords[0][i].x, Mesh.mTextureCoords[0][i].y, Mesh.mTextureCoords[0][i].z};
      FVertices.push_back(v);
    }
    for (unsigned f = 0; f < Mesh.mNumFaces; ++f) {
      const aiFace& face = Mesh.mFaces[f];
      if (face.mNumIndices == 3)
        FTriangles.push_back({static_cast<int32_t>(face.mIndices[0]), static_cast<int32_t>(face.mIndices[1]),
                              static_cast<int32_t>(face.mIndices[2])});
    }
    if (Mesh.mMaterialIndex < Scene.mNumMaterials) {
      const aiMaterial* mt = Scene.mMaterials[Mesh.mMaterialIndex];
      aiString name;
      if (mt->Get(AI_MATKEY_NAME, name) == AI_SUCCESS)
        FMaterialName = ToLibraryText(name.C_Str());
      int twoSided = 0;
      if (mt->Get(AI_MATKEY_TWOSIDED, twoSided) == AI_SUCCESS)
        FTwoSided = twoSided != 0;
    }
  }
  ~TAssimpImportMesh() = default;

  void _Destructor() override {}
  // The object frees itself, so it must have been made with new and must not be touched
  // afterwards. _Destructor does nothing.
  void Delete() override { delete this; }
  int32_t test() override { return 0; }
  int32_t triCount() override { return static_cast<int32_t>(FTriangles.size()); }
  int32_t vertCount() override { return static_cast<int32_t>(FVertices.size()); }
  PImportTri getTriangle(int32_t index) override
  {
    return index >= 0 && index < triCount() ? &FTriangles[static_cast<size_t>(index)] : nullptr;
  }
  PImportVertex getVertex(int32_t index) override
  {
    return index >= 0 && index < vertCount() ? &FVertices[static_cast<size_t>(index)] : nullptr;
  }
  // Returns the index of the new vertex; null adds an empty one. Growing the list can move it, so
  // pointers taken from getVertex earlier must not be used after this call.
  int32_t addVertex(PImportVertex Vertex) override
  {
    FVertices.push_back(Vertex ? *Vertex : TImportVertex{});
    return vertCount() - 1;
  }
  void addTriangle(int32_t a, int32_t b, int32_t c) override { FTriangles.push_back({a, b, c}); }
  std::string getName() override { return FName; }
  std::string getMaterialName() override { return FMaterialName; }
  int32_t get2Sided() override { return FTwoSided ? 1 : 0; }
  PMatrix getMatrix() override { return &FMatrix; }
  void setMaterialName(const std::string& matName) override { FMaterialName = matName; }

private:
  std::vector<TImportVertex> FVertices;
  std::vector<TImportTri> FTriangles;
  std::string FName, FMaterialName;
  bool FTwoSided = false;
  TMatrix4 FMatrix = IdentityMatrix;
};

class TAssimpImportFile final : public IImportFile {
public:
  TAssimpImportFile(const std::vector<TPlacedMesh>& Meshes, const aiScene& Scene, std::string AName)
      : FName(std::move(AName))
  {
    for (const TPlacedMesh& m : Meshes)
      FMeshes.push_back(new TAssimpImportMesh(m, Scene));
  }
  // The file owns its meshes and frees them here, so a mesh obtained from getMesh must not be
  // deleted by the caller and is valid only as long as the file.
  ~TAssimpImportFile()
  {
    for (TAssimpImportMesh* mesh : FMeshes)
      mesh->Delete();
  }
  // A copy would free the same meshes a second time.
  TAssimpImportFile(const TAssimpImportFile&) = delete;
  TAssimpImportFile& operator=(const TAssimpImportFile&) = delete;

  void _Destructor() override {}
  void Delete() override { delete this; }
  int32_t test() override { return 0; }
  std::string getName() override { return FName; }
  int32_t getMeshCount() override { return static_cast<int32_t>(FMeshes.size()); }
  IImportMesh* getMesh(int32_t index) override
  {
    return index >= 0 && index < getMeshCount() ? FMeshes[static_cast<size_t>(index)] : nullptr;
  }

private:
  std::string FName;
  std::vector<TAssimpImportMesh*> FMeshes;
};

} // namespace

void TAssimpForeign3DLoader::LoadFile(std::shared_ptr<IF3DFile>& F3DFile, const std::string& FileName)
{
  // Cleared first, so a file that cannot be read leaves the caller with null and not with an
  // earlier file.
  F3DFile.reset();
  Assimp::Importer importer;
  const aiScene* scene = nullptr;
  const std::vector<TPlacedMesh> meshes = ReadMeshes(importer, FileName, scene);
  if (!meshes.empty())
    F3DFile = std::make_shared<TAssimpF3DFile>(meshes, *scene);
}

// The caller owns the result and releases it through Delete(); null means that the file could not
// be read or has no triangles.
IImportFile* TAssimpForeign3DLoader::Import3DFile(const std::string& FileName)
{
  Assimp::Importer importer;
  const aiScene* scene = nullptr;
  const std::vector<TPlacedMesh> meshes = ReadMeshes(importer, FileName, scene);
  if (meshes.empty())
    return nullptr;
  // The file's name without folder and extension, as the import library names a file.
  const std::string stem = std::filesystem::path(CodePageToUtf8(FileName, CodePageAnsi)).stem().string();
  // Built before the importer goes out of scope, since the constructor still reads the scene. A
  // file chair.3ds gets the name chair, turned back into the ANSI code page.
  return new TAssimpImportFile(meshes, *scene, Utf8ToCodePage(stem, CodePageAnsi));
}

// One loader for the whole program, made on the first call.
TAssimpForeign3DLoader& AssimpForeign3DLoader()
{
  static TAssimpForeign3DLoader Loader;
  return Loader;
}
