// The drawing interface through which scene objects draw themselves and through which
// the designer asks for repaints. It keeps the view state of the frame, the stack of
// render states, a null material and the stroke font; the back ends (the OpenGL view,
// the null renderer of designers without a window) fill in the primitive operations.
#pragma once

#include "geometry/Vector3D.h"
#include "kernel3d/Canvas2D.h"
#include "kernel3d/Object3D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TViewport3D;
class TTriMesh;
class TTriangleList;
class TVectorList;
class TVector2fList;
class TFont3D;
class TCamera3D;
class TBitmap;

enum TRendererMode : uint8_t { rmLines, rmFill, rmLinesFill };
enum TRenderObjectState : uint8_t { rosNormal, rosSelected, rosHighlighted };
enum TModelDrawMode : uint8_t { dmShade, dmLines, dmVisibleLine, dmVisibleAndHideLine, dmShadeAndLines };

// A texture made by a renderer. Volume and Balance serve textures that play sound.
class TCustomTexture {
public:
  virtual ~TCustomTexture() = default;
  virtual int GetVolume() { return -1; }
  virtual void SetVolume(int /*Value*/) {}
  virtual int GetBalance() { return 2147483647; }
  virtual void SetBalance(int /*Value*/) {}
};

// The name of the renderer's own material for objects without one.
inline constexpr const char* NullMaterialName = "~$$$Null$$$";

class TRenderer {
public:
  TRenderer();
  TRenderer(const TRenderer&) = delete;
  TRenderer& operator=(const TRenderer&) = delete;
  virtual ~TRenderer();

  // The drawing calls a renderer implements: frames, state, primitives and text.
  virtual void BeforeDraw(TViewport3D* Viewport);
  virtual void AfterDraw() { FModelChanged = false; }
  virtual void Repaint() {}
  virtual void Update() {}
  virtual void SetLineWidth(double Value) { FLineWidth = Value; }
  virtual void DrawObject(TObject3D* Obj);
  virtual TFont3D* GetFont();
  virtual void DrawModel();
  virtual void DrawTempObjects();
  virtual void DrawSelection();
  virtual void DrawHighlights();
  virtual std::unique_ptr<TCustomTexture> AddTexture(const std::string& FileName, bool Tile);
  virtual std::unique_ptr<TCustomTexture> AddTexture(TBitmap* Bitmap, bool Tile);
  virtual void DrawLines(TVectorList* Lines) = 0;
  virtual void DrawLines(TVector2fList* Lines) = 0;
  virtual void DrawTriangles(TTriangleList* Triangles) = 0;
  virtual void DrawMesh(TTriMesh* Mesh) = 0;
  virtual void SetMaterial(TMaterial* Mt) = 0;
  virtual void SetColor(TColor Color, double Trasparency) = 0;
  // Takes Body over and frees it.
  virtual void FlashBody(std::unique_ptr<TObject3D> Body, uint32_t Time);
  virtual bool GetTextureData(TMaterial* Mt, int& Width, int& Height, std::vector<uint8_t>& Data);
  void SetColor(TColor Color) { SetColor(Color, 0); }
  // The overlay canvas of a designer made on this renderer; a renderer without a
  // window has none.
  virtual std::unique_ptr<TCanvas2D> CreateCanvas() { return nullptr; }

  // Where the base touches the graphics state while Rendering. A back end maps them to
  // its matrix and attribute stacks, polygon mode and depth test.
  virtual void PushObjectMatrix(const TMatrix4& /*Matrix*/) {}
  virtual void PopObjectMatrix() {}
  virtual void PushObjectColor(TColor /*Color*/) {}
  virtual void PopObjectColor() {}
  // Pushes the matrix and multiplies it by Matrix (text placement and advances, and the
  // matrix calls of immediate drawing, TDirectDraw).
  virtual void PushTextMatrix(const TMatrix4& /*Matrix*/) {}
  virtual void MultTextMatrix(const TMatrix4& /*Matrix*/) {}
  virtual void PopTextMatrix() {}
  virtual void SetPolygonFill(bool /*Fill*/) {}
  virtual void SetDepthTest(bool /*Enabled*/) {}
  virtual void SetLighting(bool /*Enabled*/) {}
  virtual void SetPointSize(double Value) { FPointSize = Value; }
  // Each point of the list as a dot of the point size.
  virtual void DrawPoints(TVectorList* /*Points*/) {}

  void DrawObj(TObject3D* Obj);
  // Filled in Color with Transparency above everything, then outlined.
  void DrawHighlighted(TObject3D* Obj, TColor Color, double Transparency);
  // Stroke text; Angle (radians) is the slant of the letters, pi/2 upright.
  void DrawText(const TVector3d& Pos, const std::string& Text, double Size, double Angle);
  void DrawText(const std::string& Text, double Size, double Angle) { DrawText(TVector3d(), Text, Size, Angle); }
  void DrawText(double X, double Y, const std::string& Text, double Size, double Angle)
  {
    DrawText(TVector3d(X, Y, 0), Text, Size, Angle);
  }
  double TextLength(const std::string& Text, double Size, double Angle);
  // Pushes and returns the stronger of NewState and the current state.
  TRenderObjectState PushState(TRenderObjectState NewState);
  void PopState();
  TRenderObjectState State() const { return FSelState.back(); }
  int StateDepth() const { return static_cast<int>(FSelState.size()); }
  void LockUpdate() { ++FLockLevel; }
  void UnLockUpdate() { --FLockLevel; }
  int LockLevel() const { return FLockLevel; }
  // A copy of TriList in global coordinates flashed as a temporary mesh.
  void FlashTriList(const TTriangleList* TriList, uint32_t Time);

  TDesigner3D* DS() const { return FDS; }
  void SetDS(TDesigner3D* Value) { FDS = Value; }
  TCamera3D* Camera() const { return FCamera; }
  bool Rendering() const { return FRendering; }
  bool ModelChanged() const { return FModelChanged; }
  void SetModelChanged(bool Value) { FModelChanged = Value; }
  bool ViewRotated() const { return FViewRotated; }
  bool ForceGreyLinesColor() const { return FForceGreyLinesColor; }
  void SetForceGreyLinesColor(bool Value) { FForceGreyLinesColor = Value; }
  TRendererMode Mode() const { return FMode; }
  void SetMode(TRendererMode Value) { FMode = Value; }
  bool DraftRender() const { return FDraftRender; }
  void SetDraftRender(bool Value) { FDraftRender = Value; }
  TModelDrawMode DrawMode() const { return FDrawMode; }
  void SetDrawMode(TModelDrawMode Value) { FDrawMode = Value; }
  const TVector3d& ViewPos() const { return FViewPos; }
  void SetViewPos(const TVector3d& Value) { FViewPos = Value; }
  const TVector3d& ViewDir() const { return FViewDir; }
  void SetViewDir(const TVector3d& Value) { FViewDir = Value; }
  TColor LinesColor() const { return FLinesColor; }
  void SetLinesColor(TColor Value) { FLinesColor = Value; }
  TColor SelectionColor() const { return FSelectionColor; }
  void SetSelectionColor(TColor Value) { FSelectionColor = Value; }
  TColor HighlightedColor() const { return FHighlightedColor; }
  void SetHighlightedColor(TColor Value) { FHighlightedColor = Value; }
  double LineWidth() const { return FLineWidth; }
  double PointSize() const { return FPointSize; }
  const TMatrix4& ModelViewMatrix() const { return FModelViewMatrix; }
  const TMatrix4& ProjectionMatrix() const { return FProjectionMatrix; }
  const TMatrix4& TransformMatrix() const { return FTransformMatrix; }
  TMaterial* SelectedMaterial() const { return FSelectedMaterial; }
  // Recomputes the edge flags of the lists drawn with Value, then repaints.
  void SetSelectedMaterial(TMaterial* Value);
  bool DrawNullMaterialAsDefault() const { return FDrawNullMaterialAsDefault; }
  void SetDrawNullMaterialAsDefault(bool Value);
  TMaterial* NullMaterial() const { return FNullMaterial.get(); }
  // Copies Value into the own null material.
  void SetNullMaterial(const TMaterial* Value);

protected:
  void SetRendering(bool Value) { FRendering = Value; }
  // The frame's view after the camera: the view is rotated when the new transform
  // differs from the previous one by more than a scale and a translation.
  void SetFrameView(const TMatrix4& ModelView, const TMatrix4& Projection, const TMatrix4& Transform,
                    const TVector3d& ViewPosition, const TVector3d& ViewDirection);

  TRendererMode FMode = rmFill;
  TDesigner3D* FDS = nullptr;
  TCamera3D* FCamera = nullptr;
  std::unique_ptr<TFont3D> FFont;
  TColor FLinesColor = 0, FHighlightedColor = 0;
  TModelDrawMode FDrawMode = dmShade;
  TColor FSelectionColor = 0;
  TVector3d FViewPos, FViewDir;
  TMatrix4 FModelViewMatrix = IdentityMatrix;
  TMatrix4 FProjectionMatrix = IdentityMatrix;
  TMatrix4 FTransformMatrix = IdentityMatrix;
  std::vector<TRenderObjectState> FSelState;
  bool FDraftRender = false;
  TMaterial* FSelectedMaterial = nullptr;
  bool FDrawNullMaterialAsDefault = true;
  std::unique_ptr<TMaterial> FNullMaterial;
  bool FForceGreyLinesColor = false;
  int FLockLevel = 0;
  double FLineWidth = 1;
  double FPointSize = 1;
  bool FModelChanged = false;
  bool FViewRotated = false;
  bool FRendering = false;
};

// Renderer of designers without a window: Update prepares the model for a view (builds
// pending requests, depth sorting) without any output.
class TNullRenderer : public TRenderer {
public:
  void Update() override;
  void DrawLines(TVectorList*) override {}
  void DrawLines(TVector2fList*) override {}
  void DrawTriangles(TTriangleList*) override {}
  void DrawMesh(TTriMesh*) override {}
  void SetMaterial(TMaterial*) override {}
  void SetColor(TColor, double) override {}
};
