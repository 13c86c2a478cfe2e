// Triangle meshes: every visible body is, for drawing, picking and outlines, a mesh of
// triangle lists, each list sharing one material and one texture matrix. Lists also
// travel on their own in a plain and a tagged binary layout.
#pragma once

#include "geometry/Matrix3D.h"
#include "kernel3d/Object3D.h"

#include <memory>
#include <vector>

class TMeshPickTree;
class TTriangleList;
class TTriMesh;
class TSilhouetteData;
class TStream;
class TExStream;

class T3DTriangle {
public:
  explicit T3DTriangle(TTriangleList* AOwner) : Owner(AOwner) {}

  TTriMesh* Mesh() const;
  void SetVertices(const TVector3d& P1, const TVector3d& P2, const TVector3d& P3);
  // Normal and the three vertex normals.
  void ApplyNormal(const TVector3d& Vector);
  void CalcNormal();
  void CalcAllNormals();
  TPlane Plane() const;
  // Everything but the owner.
  void Assign(const T3DTriangle& Source);
  // The same triangle with reversed winding.
  void SwapVertices();
  void Invert();
  // With Normals the normals turn too, and a mirroring matrix keeps the winding
  // consistent with the turned normal.
  void Transform(const TMatrix4& Matrix, bool Normals);
  void GetGabarits(TVector3d& Min, TVector3d& Max) const;
  // Interpolated shading normal and texture coordinate for a point on this triangle.
  void InterpolateNormalAndTexture(const TVector3d& Intersect, TVector3d& ANormal, TVector2f& TexCoord) const;

  TTriangleList* Owner;
  TVector3d Vertex1, Vertex2, Vertex3;
  TVector3d Normal;
  TVector3d Normal1, Normal2, Normal3;
  TVector2f TexCoord1, TexCoord2, TexCoord3;
  bool Edge12 = false, Edge23 = false, Edge31 = false;
};

// Size of one triangle in the plain stream: 27 singles and an integer of edge flags.
inline constexpr int TriangleStreamSize = 112;

class TTriangleList {
public:
  // The list joins AOwner's lists (which then own it) when AOwner is given.
  TTriangleList(TTriMesh* AOwner, TMaterial* AMaterial);
  // With the material of that name in the designer of AOwner's model.
  TTriangleList(TTriMesh* AOwner, const std::string& MaterialName);
  virtual ~TTriangleList();
  TTriangleList(const TTriangleList&) = delete;
  TTriangleList& operator=(const TTriangleList&) = delete;

  // The texture frame of the list's triangles and the texture matrix made from it.
  virtual void GetStretchFrame(double& DX, double& DY, double& SX, double& SY);
  virtual void UpdateTextureMatrix();

  TTriMesh* Owner() const { return FOwner; }
  // Leaves the old mesh's lists and joins the new one's.
  void SetOwner(TTriMesh* Value);
  TMaterial* Material() const { return FMaterial; }
  void SetMaterial(TMaterial* Value) { FMaterial = Value; }
  int GetCount() const { return static_cast<int>(FList.size()); }
  int Count() const { return GetCount(); }
  int GetCapacity() const { return static_cast<int>(FList.capacity()); }
  void SetCapacity(int Value) { FList.reserve(static_cast<size_t>(Value)); }
  T3DTriangle* GetTriangle(int Index) const { return FList.at(static_cast<size_t>(Index)).get(); }
  TMatrix3D& TextureMatrix() { return FTextureMatrix; }
  const TMatrix3D& TextureMatrix() const { return FTextureMatrix; }
  bool AdvBoundary() const { return FAdvBoundary; }
  void SetAdvBoundary(bool Value) { FAdvBoundary = Value; }
  void* SourceObject() const { return FSourceObject; }
  void SetSourceObject(void* Value) { FSourceObject = Value; }
  TSilhouetteData* SilhouetteData() const { return FSilh.get(); }

  T3DTriangle* Add();
  // A triangle with all its normals set to its face normal.
  T3DTriangle* Add(const TVector3d& V1, const TVector3d& V2, const TVector3d& V3);
  void Delete(int Index);
  void Clear();
  void Assign(const TTriangleList& Src);
  void AddTriangles(const TTriangleList& Src, const TMatrix4& Transform);
  void AddTriangles(const TTriangleList& Src, const TMatrix4& Transform, const TMatrix4& Texture);
  TTriangleList* AddRect(const TVector3d& Pos, const TVector3d& Dir1, const TVector3d& Dir2, bool TwoSided, bool Edges);
  void Transform(const TMatrix4& Matrix, bool Normals);
  void Invert();
  void Changed();
  double SurfaceArea() const;
  bool CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt) const;
  void RayIntersect(TRayInfo* Ray);
  void PrepareBoundary(const TVector3d& Dir);
  void DrawBoundary(TRenderer* Render);
  void SetEdgeFlags(bool CheckNormals, bool Bindings, double Eps);

  // Tagged and plain stream forms.
  void SaveTo(TExStream& S) const;
  void LoadFrom(TExStream& S);
  void SaveToStream(TStream& S) const;
  void LoadFromStream(TStream& S);

private:
  friend class TTriMesh;
  // The material of that name in the owner's designer; the list keeps its material
  // when the owner belongs to no model.
  void LookUpMaterial(const std::string& Name);
  std::string StoredMaterialName() const;

  TTriMesh* FOwner = nullptr;
  TMaterial* FMaterial = nullptr;
  std::vector<std::unique_ptr<T3DTriangle>> FList;
  TMatrix3D FTextureMatrix;
  bool FAdvBoundary = false;
  void* FSourceObject = nullptr;
  std::unique_ptr<TSilhouetteData> FSilh;
};

class TTriMesh : public TObject3D {
  KD_OBJECT3D_CLASS(TTriMesh)
public:
  explicit TTriMesh(const TObject3DInit& Init);
  explicit TTriMesh(TDesigner3D* DS) : TTriMesh(TObject3DInit{DS}) {}
  ~TTriMesh() override;

  void PrepareView(const TMatrix4& Matrix) override;
  void Draw(TRenderer* RD) override;
  void TextureCoordsChanged() override;
  bool CalculateGabarits(TVector3d& Min, TVector3d& Max, const TMatrix4& Mt) override;
  bool IsMaterialUse(TMaterial* Mt) override;
  double MaterialSurfaceArea(TMaterial* Mt) override;
  void RayIntersect(TRayInfo* Ray) override;

  int GetTriListsCount() const { return static_cast<int>(FTriLists.size()); }
  int TriListsCount() const { return GetTriListsCount(); }
  TTriangleList* GetTriList(int Index) const { return FTriLists.at(static_cast<size_t>(Index)); }
  // A new empty list with the given material.
  TTriangleList* AddTriList(TMaterial* AMaterial = nullptr) { return new TTriangleList(this, AMaterial); }
  TTriangleList* AddTriList(const TTriangleList* Src, bool ToGlobal);
  void AssignTriangles(TTriMesh* Src, bool Transform);
  T3DTriangle* AddTriangle();
  void ClearTriLists();
  int IndexOfTriList(const TTriangleList* TriList) const;
  int TriCount() const;
  // With Textures the texture stays on the moved mesh: the mesh keeps its own texture
  // offset (the shared material is left alone).
  void Transform(const TMatrix4& Matrix, bool Normals, bool Textures);
  void SetEdgeFlags();
  void DrawBoundary(TRenderer* Render);
  void SaveTriData(TExStream& S) const;
  void LoadTriData(TExStream& S);
  void SaveTriData(TStream& S) const;
  void LoadTriData(TStream& S);

  TMaterial* Material() const { return FMaterial; }
  void SetMaterial(TMaterial* Value) { FMaterial = Value; }
  std::string GetMaterialName() const;
  void SetMaterialName(const std::string& Value);
  // The texture offset of this mesh when a move gave it one of its own.
  bool HasOwnTexOffset() const { return FHasOwnTexOffset; }
  TVector2f TexOffset() const;
  // The index picking searches the mesh's triangles through, made when first needed
  // and again after the triangles changed.
  const TMeshPickTree& PickTree();
  // The tree as made last, null when none is.
  const TMeshPickTree* MadePickTree() const { return FPickTree.get(); }
  void DropPickTree();

private:
  friend class TTriangleList;
  std::unique_ptr<TMeshPickTree> FPickTree;
  std::vector<TTriangleList*> FTriLists;
  TMaterial* FMaterial = nullptr;
  bool FHasOwnTexOffset = false;
  TVector2f FOwnTexOffset;
};
