// Shading of the ray tracer: its copies of the materials (with their texture pixels),
// of the view's background and of the lights (with cube shadow maps sampled lazily and
// cached), the shading of a hit point with its transparency and mirror rays, and the
// tracing core that owns all of it with the KD tree. The core reads nothing of the
// designer or the view while rays run: what shading needs is copied when it is made
// and when a trace is prepared, so that workers only read shared state (the shadow
// texels, each one 32-bit store, are the one exception).
#pragma once

#include "kernel3d/ColorConvert.h"
#include "kernel3d/LightSource.h"
#include "kernel3d/Material.h"
#include "platform/Color.h"
#include "view3d/GLBackground.h"
#include "view3d/RayCastTree.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class TDesigner3D;
class TRenderer;
class TRayTraceCore;

// A shaded colour (components cut to 0..1) as a colour value, rounded.
TColor ShadedColor(const TVector3d& V);

class TRCMaterial : public TMaterial {
public:
  explicit TRCMaterial(TMaterial* ASource);

  TMaterial* Source() const { return FSource; }
  // The texture as 24-bit texels through the renderer (its default texture when the
  // material's picture cannot be read).
  void LoadPixels(TRenderer* Render);
  bool HasPixels() const { return RWidth > 0 && RHeight > 0 && !RPixels.empty(); }
  // Bilinear, wrapping at the edges; the colour in 0..1.
  void InterpolateTexture(const TVector2f& TexCoord, TVector3d& Color) const;

  int RWidth = 0, RHeight = 0;
  // RHeight rows of RWidth texels, red, green, blue.
  std::vector<uint8_t> RPixels;

private:
  TMaterial* FSource;
};

class TRCMtList {
public:
  // The copy of Mt (by identity), made on first request.
  TRCMaterial* Add(TMaterial* Mt);
  int Count() const { return static_cast<int>(FList.size()); }
  TRCMaterial* Items(int Index) const { return FList[static_cast<size_t>(Index)].get(); }

private:
  std::vector<std::unique_ptr<TRCMaterial>> FList;
  std::unordered_map<TMaterial*, TRCMaterial*> FIndex;
};

class TRCBackground : public TGLBackground {
public:
  explicit TRCBackground(const TGLBackground& Src);
  // The colour behind pixel (x, y) of a W x H picture, y counted from the bottom row.
  TColor PixelColor(int x, int y, int W, int H) const;
  // The picture's copy in picture mode, else null.
  TRCMaterial* RMt() const { return FRMt.get(); }

private:
  std::unique_ptr<TRCMaterial> FRMt;
};

enum TShadowTextureSide : uint8_t { stsXPos, stsXNeg, stsYPos, stsYNeg, stsZPos, stsZNeg };

class TRCShadowMap;
class TRCLight;

// One face of a cube shadow map: per texel the distance from the light to the nearest
// surface, sampled the first time a lookup needs it.
class TShadowTexture {
public:
  TShadowTexture(TRCShadowMap* Map, TShadowTextureSide Side);

  // The lit share (0..1) of a point at Distance from the light whose direction falls
  // on (Tx, Ty) of the face (-1..1), filtered over the radius.
  double Interpolate(double Tx, double Ty, double Distance);
  int Size() const { return FSize; }
  int BorderSize() const { return FBorderSize; }
  int TextureSize() const { return FTextureSize; }
  // The stored depth of a texel, -1 while not sampled.
  float Texel(int i, int j) const;

private:
  float SampleTexel(int i, int j);

  TRCShadowMap* FMap;
  TShadowTextureSide FSide;
  int FSize, FRadius, FBorderSize, FTextureSize;
  std::unique_ptr<std::atomic<float>[]> FData;
  double FHalfSize;
  TRCRayInfo FTempRay;
  double FRayDistance, FShadowOffset, FMaxDistSqr;
};

class TRCShadowMap {
public:
  // Faces only where the model extends beyond the light on that side.
  explicit TRCShadowMap(TRCLight* L);
  // The lit share of a point at Distance from the light in direction Dir (from the
  // light to the point); a face never made counts as fully lit.
  double Interpolate(const TVector3d& Dir, double Distance);
  TShadowTexture* Face(TShadowTextureSide Side) const { return FTextures[Side].get(); }
  TRCLight* Light() const { return FLight; }
  TKDTree* Tree() const { return FTree; }
  int Size() const { return FSize; }
  int Radius() const { return FRadius; }

private:
  TRCLight* FLight;
  TKDTree* FTree;
  int FSize, FRadius;
  std::array<std::unique_ptr<TShadowTexture>, 6> FTextures;
};

class TRCLight {
public:
  TRCLight(TRayTraceCore* S, TLightSource* L);

  TLightSource* Light() const { return FLight; }
  TRayTraceCore* Scene() const { return FScene; }

  std::unique_ptr<TRCShadowMap> ShadowMap;
  TLightSourceStyle LightStyle;
  TVector3d Position;
  double ConstAttenuation, QuadraticAttenuation, LightDistance;
  bool ShadowEnabled;
  double Softness;
  TShadowType ShadowType;
  int ShadowMapSize, ShadowMapRadius;
  TVector3d RayTraceDiffuse;
  TVector3d RayTraceDirection{0, 0, 1};
  float RayTraceCosCutAngle = -1, RayTraceCosAttAngle = -1;
  double RayTraceCosAngleDelta = 0;

private:
  TLightSource* FLight;
  TRayTraceCore* FScene;
};

class TRCLightList {
public:
  explicit TRCLightList(TRayTraceCore* S, TLightSourceList* Lights);
  int LightCount() const { return static_cast<int>(LightList.size()); }
  std::vector<std::unique_ptr<TRCLight>> LightList;
};

// What tracing a ray needs: the tree, the copies of materials, lights and background,
// and the values read from the designer and the view when the trace is prepared.
class TRayTraceCore {
public:
  static constexpr int DefaultMaxRayDepth = 5;
  // The bit a traced colour carries when the ray hit a surface.
  static constexpr TColor SurfaceHit = 0x1000000;

  // The lights are copied now, with shadow maps where they ask for them (Shadows is on).
  explicit TRayTraceCore(TDesigner3D* DS);
  virtual ~TRayTraceCore();
  TRayTraceCore(const TRayTraceCore&) = delete;
  TRayTraceCore& operator=(const TRayTraceCore&) = delete;

  // The meshes under List at their places in OwnerMt.
  void AddObjects(T3DObjectList* List, const TMatrix4& OwnerMt);
  // The background copy with its picture, the texture pixels of every material that
  // shows a texture, the values of the designer read now, and the size of the picture.
  void PrepareShading(const TGLBackground& Background, TRenderer* Render, int Width, int Height);
  // A primary ray through the screen point (sx, sy) (-1..1 each) of pixel (X, Y).
  TRCRayInfo PrimaryRay(double sx, double sy, int X, int Y, bool FromViewer) const;
  // The colour seen along the ray: the background's without a hit, else the shaded
  // surface's with the SurfaceHit bit.
  TColor TraceRay(TRCRayInfo Ray);

  TDesigner3D* DS() const { return FDS; }
  TKDTree* KDTree() { return &FKDTree; }
  TRCMtList& Materials() { return FMaterials; }
  TRCLightList* LightList() const { return FLightList.get(); }
  TRCBackground* Background() const { return FBackground.get(); }
  bool Shadows() const { return FShadows; }
  void SetShadows(bool Value) { FShadows = Value; }
  int MaxRayDepth() const { return FMaxRayDepth; }
  void SetMaxRayDepth(int Value) { FMaxRayDepth = Value; }
  // Maximum ray length.
  double Distance() const { return FDistance; }
  void SetDistance(double Value) { FDistance = Value; }
  double SceneAmbient() const { return FSceneAmbient; }
  TColor NullColor() const { return FNullColor; }
  int PictureWidth() const { return FPictureWidth; }
  int PictureHeight() const { return FPictureHeight; }
  // Maps screen coordinates (-1..1, depth -1..0) back to the model.
  TMatrix4 NormalTrMt = IdentityMatrix;
  TMatrix4 TrMt = IdentityMatrix;
  // The model's box and bounding sphere when the core was made.
  TVector3d ModelMin, ModelMax, ModelCentre;
  double ModelRadius = 0;

protected:
  TDesigner3D* FDS;
  TRCMtList FMaterials;
  std::unique_ptr<TRCBackground> FBackground;
  TKDTree FKDTree;
  std::unique_ptr<TRCLightList> FLightList;
  bool FShadows = true;
  int FMaxRayDepth = DefaultMaxRayDepth;
  double FDistance = 0;
  double FSceneAmbient = 0.5;
  TColor FNullColor = 0x808080;
  int FPictureWidth = 1, FPictureHeight = 1;
};

// The colour of the hit point P of Ray on Tri.
void ShadePoint(TRayTraceCore* Scene, PRTriangle Tri, const TRCRayInfo& Ray, const TVector3d& P, TVector3d& Color);
