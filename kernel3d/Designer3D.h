// The controller of one 3D scene: it owns the model, the identifier generator, the
// layer list, the light list, the viewports with their cameras and, when it made it,
// the renderer. Scene objects reach the model, the identifiers, the renderer and the
// drawing colours through it; callers steer the camera of the active viewport through
// its delegating properties. A designer without a renderer of its own (the preview
// worker's) draws nothing and needs no graphics library.
#pragma once

#include "geometry/Geometry2D.h"
#include "kernel3d/List3D.h"
#include "kernel3d/Object3D.h"
#include "kernel3d/Renderer.h"
#include "kernel3d/UIDGenerator.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TAppEnvironment;
class TCamera3D;
class TViewport3D;
class TLightSourceList;
class TGLCanvas;
class TRayInfo;

using T2DPaintEvent = std::function<void(TGLCanvas* Canvas)>;
using TDesigner3DProgressEvent = std::function<void(const std::string& Event, int Progress)>;
using TRenderEvent = std::function<void(TRenderer* Render)>;
using TViewRenderEvent = std::function<void(TViewport3D* View)>;
using T3DObjectActionProc = std::function<void(TObject3D* Obj)>;
using TCameraChangeEvent = std::function<void(TCamera3D* Sender)>;

class TMaterialList;

class TDesigner3D {
public:
  // With a null renderer the designer makes and owns a TNullRenderer.
  explicit TDesigner3D(TRenderer* ARender = nullptr);
  TDesigner3D(const TDesigner3D&) = delete;
  TDesigner3D& operator=(const TDesigner3D&) = delete;
  virtual ~TDesigner3D();

  // The loader of the external solid kernel; the kernel's interface installs it. Without
  // one the kernel counts as not available.
  static std::function<bool()> C3DLoader;

  TRenderer* Render() const { return FRender; }
  TModel3D* Model() const { return FModel.get(); }
  // Frees the current model and takes the new one.
  void SetModel(std::unique_ptr<TModel3D> Value);
  TUIDGenerator* UIDGen() const { return FIDGen.get(); }
  TList3D* LayerList() const { return FLayerList.get(); }
  TMaterialList* MtList() const { return FMtList.get(); }
  TLightSourceList* LightList() const { return FLightList.get(); }
  T3DObjectList* ActiveRoot() const { return FActiveRoot; }
  void ApplyActiveRoot(T3DObjectList* Obj) { FActiveRoot = Obj; }

  void Repaint();
  void Update();
  // Not counted: a nested pair ends at the first EndUpdate.
  void BeginUpdate() { FCanDraw = false; }
  void EndUpdate();
  bool CanDraw() const { return FCanDraw; }
  void UpdateTextureCoord();
  // Cameras of the viewports follow a change of the model's size.
  virtual void UpdateCameras();
  int UpdateCamerasCount() const { return FUpdateCamerasCount; }
  // Fitting the model into the active viewport; the navigation provides it.
  virtual void ViewAll(int /*Offset*/, bool /*Selection*/) {}

  // Viewports. The designer owns them; a viewport joins the list when it is made.
  TViewport3D* AddViewport();
  void DeleteViewport(TViewport3D* View);
  int ViewportCount() const { return static_cast<int>(FViewPorts.size()); }
  TViewport3D* GetViewports(int Index) const;
  TViewport3D* ActiveViewport() const { return FActiveViewport; }
  void SetActiveViewport(TViewport3D* Value);
  TViewport3D* ViewportAtPos(int x, int y) const;
  void SaveViewports(TXBSNode* Node) const;
  void LoadViewports(TXBSNode* Node);
  TCamera3D* Camera() const;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  double Aspect() const { return static_cast<double>(FWidth) / FHeight; }
  void SetWindowSize(int AWidth, int AHeight);
  uint32_t LastDrawTime() const { return FLastDrawTime; }

  // The depth range that keeps the scratch objects and the lights visible.
  void GetDepthRange(const TMatrix4& ModelView, double& ZNear, double& ZFar) const;
  // The eye ray through a window pixel.
  void GetRayFromPoint(double xp, double yp, TVector3d& RayPos, TVector3d& RayDir) const;
  void GetRayFromPoint(double xp, double yp, TRayInfo* Ray) const;
  T2DPoint ModelToScreen(const TVector3d& Pos) const;

  TObject3D* FindObject(int32_t ID) const { return FIDGen->GetObjectByID(ID); }
  TObject3D* GetObjectByID(int32_t ID) const { return FIDGen->GetObjectByID(ID); }
  TObject3D* FindObject(T3DObjectClass ObjClass) const { return FIDGen->FindObject(ObjClass); }
  void SaveVisibility(TList3D* List) const;
  void RestoreVisibility(TList3D* List) const;
  std::string FloatToStr(double Value) const;
  std::string SizeFloatToStr(double Value) const;
  void GetGabarits(double& MinX, double& MaxX, double& MinY, double& MaxY, double& MinZ, double& MaxZ) const;

  // The settings tree of the running application: made on first use when none was given.
  TAppEnvironment* Environment();
  // A given environment is never freed by the designer.
  void SetEnvironment(TAppEnvironment* Value);

  bool AlwaysActiveCurrentLayer() const { return FAlwaysActiveCurrentLayer; }
  void SetAlwaysActiveCurrentLayer(bool Value) { FAlwaysActiveCurrentLayer = Value; }
  bool DrawLimits() const { return FDrawLimits; }
  void SetDrawLimits(bool Value) { FDrawLimits = Value; }
  double ModelAccuracy() const { return FModelAccuracy; }
  // Kept in [Eps, 1]; the model is rebuilt.
  void SetModelAccuracy(double Value);
  bool QualityLighting() const { return FQualityLighting; }
  void SetQualityLighting(bool Value);
  bool C3D() const { return FC3D; }
  void SetC3D(bool Value);
  bool IgnoreButtMaterial() const { return FIgnoreButtMaterial; }
  void SetIgnoreButtMaterial(bool Value) { FIgnoreButtMaterial = Value; }
  int AnimateTime() const { return FAnimateTime; }
  void SetAnimateTime(int Value) { FAnimateTime = Value; }
  double LinesWidth() const { return FLinesWidth; }
  void SetLinesWidth(double Value) { FLinesWidth = Value; }
  double GreyLinesWidth() const { return FGreyLinesWidth; }
  void SetGreyLinesWidth(double Value) { FGreyLinesWidth = Value; }
  int SizeDigitsCount() const { return FSizeDigitsCount; }
  void SetSizeDigitsCount(int Value) { FSizeDigitsCount = Value; }
  int PrecisionDigitsCount() const { return FPrecisionDigitsCount; }
  void SetPrecisionDigitsCount(int Value) { SetAndRepaint(FPrecisionDigitsCount, Value); }
  void* TagObject() const { return FTagObject; }
  void SetTagObject(void* Value) { FTagObject = Value; }

  TColor SelectionColor() const { return FSelectionColor; }
  void SetSelectionColor(TColor Value) { SetAndRepaint(FSelectionColor, Value); }
  TColor HighlightedColor() const { return FHighlightedColor; }
  void SetHighlightedColor(TColor Value) { SetAndRepaint(FHighlightedColor, Value); }
  TColor LinesColor() const { return FLinesColor; }
  void SetLinesColor(TColor Value) { SetAndRepaint(FLinesColor, Value); }
  TColor AuxLinesColor() const { return FAuxLinesColor; }
  void SetAuxLinesColor(TColor Value) { SetAndRepaint(FAuxLinesColor, Value); }
  TColor PlaneLinesColor() const { return FPlaneLinesColor; }
  void SetPlaneLinesColor(TColor Value) { SetAndRepaint(FPlaneLinesColor, Value); }
  TColor GreyLinesColor() const { return FGreyLinesColor; }
  void SetGreyLinesColor(TColor Value) { SetAndRepaint(FGreyLinesColor, Value); }
  TColor SelectionLinesColor() const { return FSelectionLinesColor; }
  void SetSelectionLinesColor(TColor Value) { SetAndRepaint(FSelectionLinesColor, Value); }
  bool BoundingBoxSelection() const { return FBoundingBoxSelection; }
  void SetBoundingBoxSelection(bool Value) { SetAndRepaint(FBoundingBoxSelection, Value); }
  bool LineSmooth() const { return FLineSmooth; }
  void SetLineSmooth(bool Value) { SetAndRepaint(FLineSmooth, Value); }
  bool CoordinateSystemVisible() const { return FCoordinateSystemVisible; }
  void SetCoordinateSystemVisible(bool Value) { SetAndRepaint(FCoordinateSystemVisible, Value); }
  bool DrawObjectsTransparent() const { return FDrawObjectsTransparent; }
  void SetDrawObjectsTransparent(bool Value) { SetAndRepaint(FDrawObjectsTransparent, Value); }
  bool DrawInvisibleLines() const { return FDrawInvisibleLines; }
  void SetDrawInvisibleLines(bool Value);
  double ObjectsTransparency() const { return FObjectsTransparency; }
  void SetObjectsTransparency(double Value) { SetAndRepaint(FObjectsTransparency, Value); }
  double SceneAmbient() const { return FSceneAmbient; }
  void SetSceneAmbient(double Value) { SetAndRepaint(FSceneAmbient, Value); }
  const TMatrix4& CoordinateSystem() const { return FCoordinateSystem; }
  void SetCoordinateSystem(const TMatrix4& Value) { SetAndRepaint(FCoordinateSystem, Value); }
  TModelDrawMode DrawMode() const;
  void SetDrawMode(TModelDrawMode Value);

  // The active camera's state.
  double AngleX() const;
  void SetAngleX(double Value);
  double AngleY() const;
  void SetAngleY(double Value);
  double MoveX() const;
  void SetMoveX(double Value);
  double MoveY() const;
  void SetMoveY(double Value);
  double Scale() const;
  void SetScale(double Value);
  bool Perspective() const;
  void SetPerspective(bool Value);
  double PerspAspect() const;
  void SetPerspAspect(double Value);
  bool Navigation() const;
  void SetNavigation(bool Value);
  TVector3d NavigationPosition() const;
  void SetNavigationPosition(const TVector3d& Value);
  double NavigationAngleOfView() const;
  void SetNavigationAngleOfView(double Value);
  TMatrix4 CurProjectionMatrix() const;
  TMatrix4 CurModelViewMatrix() const;
  TMatrix4 CurTransformMatrix() const;
  TMatrix4 CurInvProjectionMatrix() const;
  TMatrix4 CurInvModelViewMatrix() const;
  TMatrix4 CurInvTransformMatrix() const;
  TVector3d CurViewPosition() const;
  TVector3d CurViewDirection() const;

  // Hooks of the view and of the interactive commands.
  T2DPaintEvent On2DPaint, On2DPaintForAction;
  TDesigner3DProgressEvent OnProgress;
  TRenderEvent AfterDrawModel, AfterDrawModelForAction, BeforeDrawModel, BeforeDrawModelForAction;
  TRenderEvent AfterDrawModelForProperties;
  TCameraChangeEvent OnCameraChange;
  TViewRenderEvent OnDrawView2DAction, OnDrawView2D;
  T3DObjectActionProc C3DBuildError;

private:
  friend class TViewport3D;
  void AddViewportToList(TViewport3D* View);
  void RemoveViewportFromList(TViewport3D* View);
  void FreeViewports();
  template <class T>
  void SetAndRepaint(T& Field, const T& Value)
  {
    Field = Value;
    Repaint();
  }

  TRenderer* FRender = nullptr;
  std::unique_ptr<TRenderer> FOwnRender;
  std::unique_ptr<TUIDGenerator> FIDGen;
  TViewport3D* FActiveViewport = nullptr;
  std::vector<TViewport3D*> FViewPorts;
  std::unique_ptr<TModel3D> FModel;
  std::unique_ptr<TMaterialList> FMtList;
  std::unique_ptr<TList3D> FLayerList;
  T3DObjectList* FActiveRoot = nullptr;
  bool FAlwaysActiveCurrentLayer = false;
  std::unique_ptr<TLightSourceList> FLightList;
  uint32_t FLastDrawTime = 0;
  int FWidth = 100;
  int FHeight = 100;
  TColor FSelectionColor = 0xFF5555;
  TColor FLinesColor = 0;
  TColor FAuxLinesColor = 0x00FF00;
  TColor FPlaneLinesColor = 0x808000;
  TColor FGreyLinesColor = 0xA0A0A0;
  TColor FSelectionLinesColor = 0xFF0000;
  TColor FHighlightedColor = 0x0000FF;
  double FGreyLinesWidth = 1.0;
  double FLinesWidth = 1.0;
  bool FBoundingBoxSelection = false;
  bool FDrawLimits = true;
  TMatrix4 FCoordinateSystem = IdentityMatrix;
  bool FCoordinateSystemVisible = true;
  bool FDrawInvisibleLines = true;
  bool FLineSmooth = false;
  bool FCanDraw = true;
  double FSceneAmbient = 0.5;
  bool FDrawObjectsTransparent = false;
  double FObjectsTransparency = 0.6;
  double FModelAccuracy = 0.25;
  bool FQualityLighting = false;
  bool FIgnoreButtMaterial = false;
  int FPrecisionDigitsCount = 0;
  int FSizeDigitsCount = 0;
  int FAnimateTime = 250;
  TAppEnvironment* FEnvironment = nullptr;
  std::unique_ptr<TAppEnvironment> FOwnEnvironment;
  bool FC3D = false;
  void* FTagObject = nullptr;
  int FUpdateCamerasCount = 0;
};
