// OpenGL implementation of the scene renderer. Objects draw themselves through it; it
// prepares materials, colours and lights and splits a scene into passes for each draw
// mode. While a scene is drawn it also serves as the 2D target for plane elements. All
// calls require its entry points' context to be current.
#pragma once

#include "geometry/Draw2D.h"
#include "kernel3d/Renderer.h"
#include "view3d/GLBackground.h"
#include "view3d/GLEntryPoints.h"
#include "view3d/GLTexture.h"
#include "view3d/RenderCaches.h"

#include <cstdint>
#include <functional>
#include <memory>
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
  // From the vertex-buffer cache in the lines and fill passes while it exists.
  void DrawModel() override;
  std::unique_ptr<TCustomTexture> AddTexture(const std::string& FileName, bool Tile) override;
  std::unique_ptr<TCustomTexture> AddTexture(TBitmap* Bitmap, bool Tile) override;
  void DrawLines(TVectorList* Lines) override;
  void DrawLines(TVector2fList* Lines) override;
  void DrawTriangles(TTriangleList* Triangles) override;
  void DrawMesh(TTriMesh* Mesh) override;
  void SetMaterial(TMaterial* Mt) override;
  void SetColor(TColor Color, double Transparency) override;
  using TRenderer::SetColor;
  // Takes Body over (null ends a flash); Time in ms, 0 for a flash without end. Asks for
  // a repaint. A flash body must go (FlashBody(nullptr, 0)) before its designer does.
  void FlashBody(std::unique_ptr<TObject3D> Body, uint32_t Time) override;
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
  // Per context: nothing to prepare; before the context goes, textures and the model's
  // vertex buffers leave it.
  void RCCreated() {}
  void RCDeleting();
  // The model, temporary objects, selection and highlights in the passes of the draw
  // mode. With Boundary the bodies of the outline pass are collected in BoundaryList and
  // outlined; with DrawAxes the axes of the fittings' holes are drawn, AxesOffset longer
  // at both ends.
  void DrawScene(bool Boundary, bool DrawAxes = false, double AxesOffset = 0);

  // Overlays of a scene. Outlines of the collected bodies through the stencil buffer, a
  // rim of the designer's lines width in pixels: in AColor, or in each body's own colour
  // when AColor is ColorNotSet; with ADepthTest only where the rim is not hidden.
  void DrawBoundariesStencil(TColor AColor, bool ADepthTest);
  // Outlines of the collected bodies from the contour cache, as lines.
  void DrawBoundaries();
  // A dashed cross over the mouth of every hole of the visible fittings (unless the hole
  // is seen exactly from the side) and its axis, Offset longer at both ends.
  void DrawAxesForHoles(double Offset);
  // The flagged edges of the triangle lists that carry the selected material.
  void DrawSelectedMaterialEdges();
  // Moves the flash on by the designer's clock; a finished flash frees its body. True
  // while a flash body remains.
  bool FlashAnimation();
  TObject3D* FlashObject() const { return FFlashBody.get(); }
  double FlashPhase() const { return FFlashAnimation; }

  // The model from vertex buffers: off after creation. Switching it off frees the cache,
  // so the context must be current.
  bool UseVBO() const { return FUseVBO; }
  void SetUseVBO(bool Value);
  TGLDataCache* ModelCache() const { return FModelCache.get(); }
  TBoundaryContoursCache* ContoursCache() const { return FBD.get(); }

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
  void PassShadeC(bool DepthTestOff);
  void PassVisibleA(bool Collect);
  void PassVisibleB();
  void DrawStencilBody(TTriangleList* Body, GLuint List, bool Compile);
  uint32_t TickCount() const;

  const TGLEntryPoints* FGL;
  TGLTextureCache* FTextures;
  bool FNeedDraw = false;
  GLuint FActiveTexture = 0;
  bool FRestoreDepthMask = false;
  std::vector<TTriangleList*> FBoundaryList;
  bool FAddToBoundary = false;
  std::unique_ptr<TBoundaryContoursCache> FBD;
  std::unique_ptr<TGLDataCache> FModelCache;
  bool FUseVBO = false;
  bool FVBODrawing = false;
  std::unique_ptr<TObject3D> FFlashBody;
  uint32_t FFlashTime = 0;
  double FFlashAnimation = 0;
  uint32_t FFlashStartTime = 0;
  bool FFontLoaded = false;
  bool FGL_Texture = false;
  const TGLBackground* FBackground = nullptr;
};
