// The drawing interface through which scene objects draw themselves and through which
// the designer asks for repaints. It keeps the stack of render states of the frame; the
// back ends (the OpenGL view, the null renderer of designers without a window) fill in
// the primitive operations.
#pragma once

#include "geometry/Vector3D.h"
#include "kernel3d/Object3D.h"

#include <vector>

class TViewport3D;
class TTriMesh;
class TTriangleList;
class TVectorList;
class TVector2fList;

enum TRendererMode : uint8_t { rmLines, rmFill, rmLinesFill };
enum TRenderObjectState : uint8_t { rosNormal, rosSelected, rosHighlighted };
enum TModelDrawMode : uint8_t { dmShade, dmLines, dmVisibleLine, dmVisibleAndHideLine, dmShadeAndLines };

class TRenderer {
public:
  TRenderer();
  TRenderer(const TRenderer&) = delete;
  TRenderer& operator=(const TRenderer&) = delete;
  virtual ~TRenderer() = default;

  // Slots 0..5, 7..10, 13..18.
  virtual void BeforeDraw(TViewport3D* Viewport);
  virtual void AfterDraw() { FModelChanged = false; }
  virtual void Repaint() {}
  virtual void Update() {}
  virtual void SetLineWidth(double Value) { FLineWidth = Value; }
  virtual void DrawObject(TObject3D* Obj);
  virtual void DrawModel();
  virtual void DrawTempObjects();
  virtual void DrawSelection();
  virtual void DrawHighlights();
  virtual void DrawLines(TVectorList* Lines) = 0;
  virtual void DrawLines(TVector2fList* Lines) = 0;
  virtual void DrawTriangles(TTriangleList* Triangles) = 0;
  virtual void DrawMesh(TTriMesh* Mesh) = 0;
  virtual void SetMaterial(TMaterial* Mt) = 0;
  virtual void SetColor(TColor Color, double Trasparency) = 0;
  void SetColor(TColor Color) { SetColor(Color, 0); }

  // Where the base touches the graphics state while Rendering: the object's matrix and
  // own colour around its Draw. A back end maps them to its matrix and attribute stacks.
  virtual void PushObjectMatrix(const TMatrix4& /*Matrix*/) {}
  virtual void PopObjectMatrix() {}
  virtual void PushObjectColor(TColor /*Color*/) {}
  virtual void PopObjectColor() {}

  void DrawObj(TObject3D* Obj);
  TRenderObjectState PushState(TRenderObjectState NewState);
  void PopState();
  TRenderObjectState State() const { return FSelState.back(); }
  int StateDepth() const { return static_cast<int>(FSelState.size()); }
  void LockUpdate() { ++FLockLevel; }
  void UnLockUpdate() { --FLockLevel; }

  TDesigner3D* DS() const { return FDS; }
  void SetDS(TDesigner3D* Value) { FDS = Value; }
  bool Rendering() const { return FRendering; }
  bool ModelChanged() const { return FModelChanged; }
  void SetModelChanged(bool Value) { FModelChanged = Value; }
  bool ForceGreyLinesColor() const { return FForceGreyLinesColor; }
  void SetForceGreyLinesColor(bool Value) { FForceGreyLinesColor = Value; }
  TRendererMode Mode() const { return FMode; }
  void SetMode(TRendererMode Value) { FMode = Value; }
  TModelDrawMode DrawMode() const { return FDrawMode; }
  void SetDrawMode(TModelDrawMode Value) { FDrawMode = Value; }
  double LineWidth() const { return FLineWidth; }
  const TMatrix4& ModelViewMatrix() const { return FModelViewMatrix; }

protected:
  void SetRendering(bool Value) { FRendering = Value; }

  TRendererMode FMode = rmFill;
  TDesigner3D* FDS = nullptr;
  TColor FLinesColor = 0, FHighlightedColor = 0;
  TModelDrawMode FDrawMode = dmShade;
  TColor FSelectionColor = 0;
  TMatrix4 FModelViewMatrix = IdentityMatrix;
  TMatrix4 FProjectionMatrix = IdentityMatrix;
  TMatrix4 FTransformMatrix = IdentityMatrix;
  std::vector<TRenderObjectState> FSelState;
  bool FForceGreyLinesColor = false;
  int FLockLevel = 0;
  double FLineWidth = 1;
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
