// Meshes and assemblies brought in from foreign 3D files: each mesh a library delivers
// becomes one triangle list, with its material looked up or added by name in the
// designer. The meshes keep their triangles and edges in model files themselves.
#pragma once

#include "kernel3d/TriMesh.h"
#include "furniture/FurnitureModel.h"

#include <string>

class IF3DMesh;
class IImportMesh;

// A list of an imported mesh; a side surface turns its texture a quarter turn.
class TImportedTriList : public TTriangleList {
public:
  using TTriangleList::TTriangleList;

  bool SideSurface = false;
};

class TImportedMesh : public TTriMesh {
  KD_OBJECT3D_CLASS(TImportedMesh)
public:
  explicit TImportedMesh(const TObject3DInit& Init);
  explicit TImportedMesh(TDesigner3D* DS) : TImportedMesh(TObject3DInit{DS}) {}

  void Draw(TRenderer* RD) override;
  void Build() override;
  void TextureCoordsChanged() override;
  void SaveToXBS(TXBSNode* Node) override;
  void LoadFromXBS(TXBSNode* Node) override;
  void SaveToXml(pugi::xml_node& Node) override;
  // Damaged triangle data raise their error; the mesh is left without triangles.
  void LoadFromXml(const pugi::xml_node& Node) override;

  // Every mesh of the file through the file-format loader.
  void LoadFromFile(const std::string& FileName);
  // Loader meshes are always two-sided: each triangle gets its back face.
  void LoadMesh(IF3DMesh& Mesh);
  void LoadMesh2(IImportMesh& Mesh);
  // A copy of each list of Src, with its own material or else Src's mesh material.
  void AddTriLists(TTriMesh* Src);
  void CalcTextureMatrix(TTriangleList* List);

  // Edge23 and Edge31 change places, as they do when vertices 1 and 2 do.
  static void SwapEdgeFlags(T3DTriangle& T);

private:
  // The designer's material of a name as a library gives it ("Mtl" and random digits
  // for none); Added tells whether it is new.
  TMaterial* FindOrAddMaterial(const std::string& LibraryName, bool& Added);
};

class TImportedAsm : public TFurnAsm {
  KD_OBJECT3D_CLASS(TImportedAsm)
public:
  explicit TImportedAsm(const TObject3DInit& Init);
  explicit TImportedAsm(TDesigner3D* DS) : TImportedAsm(TObject3DInit{DS}) {}

  // Through the file-format loader: one mesh per loader mesh.
  void LoadFromFile(const std::string& FileName);
  // Through the import library.
  void LoadFromFile2(const std::string& FileName);
  // Every mesh inside, at any depth: its position and its geometry (with texture
  // coordinates, without normals).
  void Scale(double Sx, double Sy, double Sz);
  void Scale(double Factor) { Scale(Factor, Factor, Factor); }
};

// A material name for a mesh that has none: "Mtl" and eight random hexadecimal digits.
std::string RandomMaterialName();
