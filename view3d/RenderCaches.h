// Caches of the OpenGL renderer: the screen outlines of bodies for the contour
// silhouettes, kept while the view only zooms and pans, and the whole model in vertex
// buffer objects, one batch per material.
#pragma once

#include "geometry/Vector3D.h"
#include "kernel3d/BoundaryDetection.h"
#include "view3d/GLEntryPoints.h"

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

class TGLRenderer;
class TMaterial;
class TRenderer;
class TTriangleList;
class TTriMesh;
class TObject3D;

// The outline of one body in the screen space of the cache's view.
struct TBodyBoundaryContour {
  std::vector<TBDLine> Lines;
  TTriangleList* Body = nullptr;
};

class TBoundaryContoursCache {
public:
  TBoundaryContoursCache();
  ~TBoundaryContoursCache();
  TBoundaryContoursCache(const TBoundaryContoursCache&) = delete;
  TBoundaryContoursCache& operator=(const TBoundaryContoursCache&) = delete;

  // The outline of Body, found under the cached view when it is not kept yet.
  TBodyBoundaryContour* GetBoundary(TTriangleList* Body);

  // The view the contours were found in; identity after creation.
  const TMatrix4& TransformMatrix() const { return FTransformMatrix; }
  // A new view that differs from the cached one only by a scale and a translation keeps
  // the contours and becomes the AdvTransform from the cached screen to the new one;
  // any other change forgets every contour.
  void SetTransformMatrix(const TMatrix4& Value);
  const TMatrix4& AdvTransform() const { return FAdvTransMatrix; }
  int Count() const { return static_cast<int>(FContours.size()); }

private:
  std::unordered_map<TTriangleList*, std::unique_ptr<TBodyBoundaryContour>> FContours;
  TBoundaryDetection FBD;
  TMatrix4 FTransformMatrix = IdentityMatrix;
  TMatrix4 FAdvTransMatrix = IdentityMatrix;
};

// Triangles of one material in global coordinates, uploaded into buffer objects.
class TGLMeshVBO {
public:
  static constexpr size_t InitialVertices = 2100, InitialLines = 1400;

  // GL must outlive the batch; AMaterial is not owned (null: the renderer's red).
  TGLMeshVBO(const TGLEntryPoints* GL, TMaterial* AMaterial);
  // Deletes its buffers when they were made; the context must be current.
  ~TGLMeshVBO();
  TGLMeshVBO(const TGLMeshVBO&) = delete;
  TGLMeshVBO& operator=(const TGLMeshVBO&) = delete;

  // The triangles of List placed by Matrix; texture coordinates are scaled by 10, edges
  // with their flag set become line segments.
  void AddTriList(const TTriangleList* List, const TMatrix4& Matrix);
  // Empties the data; the buffers stay for the next upload.
  void Clear();
  void Compile();
  void DrawLines();
  void DrawTriangles();

  TMaterial* Material() const { return FMaterial; }
  int VertexCount() const { return static_cast<int>(FVertices.size()); }
  int LineVertexCount() const { return static_cast<int>(FLines.size()); }
  bool Compiled() const { return FCompiled; }
  const std::vector<TVector3f>& Vertices() const { return FVertices; }
  const std::vector<TVector3f>& Normals() const { return FNormals; }
  const std::vector<TVector2f>& TexCoords() const { return FTexCoords; }
  const std::vector<TVector3f>& Lines() const { return FLines; }
  // Vertices, normals, texture coordinates, lines; 0 before the first compile.
  const std::array<GLuint, 4>& Buffers() const { return FVBOBuffers; }

private:
  const TGLEntryPoints* FGL;
  std::vector<TVector3f> FVertices, FNormals;
  std::vector<TVector2f> FTexCoords;
  std::vector<TVector3f> FLines;
  TMaterial* FMaterial;
  bool FCompiled = false;
  std::array<GLuint, 4> FVBOBuffers{};
};

// The model as batches of at most about 20000 vertices per material.
class TGLDataCache {
public:
  // A batch that holds this many vertices takes no further triangle list.
  static constexpr int MaxBatchVertices = 20000;

  explicit TGLDataCache(TGLRenderer* ARenderer);
  ~TGLDataCache();
  TGLDataCache(const TGLDataCache&) = delete;
  TGLDataCache& operator=(const TGLDataCache&) = delete;

  // Frees every batch.
  void Clear();
  // Empties the batches, walks Model into its lists and adds every mesh, then uploads.
  void Update(TObject3D* Model);
  void DrawLines();
  // Each batch under its material, set through RD.
  void DrawTriangles(TRenderer* RD);

  int Count() const { return static_cast<int>(FItems.size()); }
  TGLMeshVBO* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }

private:
  void AddObject(TObject3D* Obj);
  void AddMesh(TTriMesh* Mesh);

  TGLRenderer* FRenderer;
  std::vector<std::unique_ptr<TGLMeshVBO>> FItems;
};
