// The OpenGL back end of the scene renderer: scene objects draw through it, it sets up
// materials, colours and lights, and orders a whole scene into passes per draw mode. It
// is also the 2D target of plane elements while it draws a scene. Every drawing call
// needs the context of its entry points current.
#pragma once

#include "geometry/Draw2D.h"
#include "kernel3d/Renderer.h"
#include "view3d/GLBackground.h"
#include "view3d/GLEntryPoints.h"
#include "view3d/GLTexture.h"

#include <functional>
#include <vector>

class TLightSource;
class TLightSourceList;

// The lines colour that stands out on a background: a light fill darkened by a quarter,
// a dark fill inverted, a gradient's midpoint darkened by a quarter, silver on a picture.
TColor GreyLinesColorOnBackground(TGLBackgroundMode Mode, TColor Color, TColor TopColor);

class TGLRenderer : public TRenderer, public IDraw2D {
public:
  // GL and Textures (the cache of the controls sharing one context) must outlive it.
  TGLRenderer(const TGLEntryPoints* GL, TGLTextureCache* Textures);
  ~TGLRenderer() override;

  // The window side: Invalidate asks for a paint later, PaintNow paints at once and
  // answers false when there is no window to paint.
  std::function<void()> OnInvalidate;
  std::function<bool()> OnPaintNow;
  // The background of the window (it must outlive the renderer or be set back to null):
  // the force-grey lines colour stands out on it. Without one a white fill is assumed.
  void SetBackground(const TGLBackground* Value) { FBackground = Value; }
  const TGLBackground* Background() const { return FBackground; }
  const TGLEntryPoints* GL() const { return FGL; }

  void BeforeDraw(TViewport3D* Viewport) override;
  void AfterDraw() override;
  void Repaint() override;
  void Update() override;
  void SetLineWidth(double Value) override;
  TFont3D* GetFont() override;
  std::unique_ptr<TCustomTexture> AddTexture(const std::string& FileName, bool Tile) override;
  std::unique_ptr<TCustomTexture> AddTexture(TBitmap* Bitmap, bool Tile) override;
  void DrawLines(TVectorList* Lines) override;
  void DrawLines(TVector2fList* Lines) override;
  void DrawTriangles(TTriangleList* Triangles) override;
  void DrawMesh(TTriMesh* Mesh) override;
  void SetMaterial(TMaterial* Mt) override;
  void SetColor(TColor Color, double Transparency) override;
  using TRenderer::SetColor;
  bool GetTextureData(TMaterial* Mt, int& Width, int& Height, std::vector<uint8_t>& Data) override;
  std::unique_ptr<TCanvas2D> CreateCanvas() override;

  void PushObjectMatrix(const TMatrix4& Matrix) override;
  void PopObjectMatrix() override;
  void PushObjectColor(TColor Color) override;
  void PopObjectColor() override;
  void PushTextMatrix(const TMatrix4& Matrix) override;
  void MultTextMatrix(const TMatrix4& Matrix) override;
  void PopTextMatrix() override;
  void SetPolygonFill(bool Fill) override;
  void SetDepthTest(bool Enabled) override;
  void SetLighting(bool Enabled) override;
  void SetPointSize(double Value) override;
  void DrawPoints(TVectorList* Points) override;

  // Plane elements: immediate lines in the current colour and matrix.
  void Begin(TDrawPrimitive2D Mode) override;
  void Vertex2d(double X, double Y) override;
  void End() override;

  // White, no shininess, null normal: the state after a scene.
  void ResetColors();
  // The visible lights of Lights in list order, up to the context's maximum; the head
  // light when none is given.
  void ApplyLighting(TLightSourceList* Lights);
  // Once per new context.
  void SetDefaultOptions();
  // Per context: nothing to prepare; before the context goes, textures leave it.
  void RCCreated() {}
  void RCDeleting();
  // The model, temporary objects, selection and highlights in the passes of the draw
  // mode. With Boundary the bodies of the outline pass are collected in BoundaryList.
  void DrawScene(bool Boundary);

  const std::string& DefaultTexture() const { return FTextures->DefaultTexture(); }
  void SetDefaultTexture(const std::string& Value) { FTextures->SetDefaultTexture(Value); }
  TGLTextureCache* Textures() const { return FTextures; }
  bool NeedDraw() const { return FNeedDraw; }
  // Set by the window when its paint has run.
  void SetNeedDraw(bool Value) { FNeedDraw = Value; }
  GLuint ActiveTexture() const { return FActiveTexture; }
  bool RestoreDepthMask() const { return FRestoreDepthMask; }
  const std::vector<TTriangleList*>& BoundaryList() const { return FBoundaryList; }

private:
  void EnableTexturing(bool Value);
  void RestoreDepthWriting();
  void SwitchDepthWritingOff();
  void SetupGLLight(TLightSource* Light, GLenum GLLight);
  void SetupHeadLight(int MaxLights);
  void AddToBoundary(TTriangleList* List);
  void PassShadeC();
  void PassVisibleA(bool Collect);
  void PassVisibleLines();

  const TGLEntryPoints* FGL;
  TGLTextureCache* FTextures;
  bool FNeedDraw = false;
  GLuint FActiveTexture = 0;
  bool FRestoreDepthMask = false;
  std::vector<TTriangleList*> FBoundaryList;
  bool FAddToBoundary = false;
  bool FFontLoaded = false;
  bool FGL_Texture = false;
  const TGLBackground* FBackground = nullptr;
};
