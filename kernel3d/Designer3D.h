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
#include "kernel3d/RandomGenerator.h"
#include "kernel3d/Renderer.h"
#include "kernel3d/Snapping3D.h"
#include "kernel3d/UIDGenerator.h"
#include "kernel3d/Viewport3D.h"

#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

class TAppEnvironment;
class TCamera3D;
class TViewport3D;
class TLightSourceList;
class TRayInfo;
class TLightSource;
class TParamAnchor;
class T3DEdge;

using T2DPaintEvent = std::function<void(TCanvas2D* Canvas)>;
using TDesigner3DProgressEvent = std::function<void(const std::string& Event, int Progress)>;
using TRenderEvent = std::function<void(TRenderer* Render)>;
using TViewRenderEvent = std::function<void(TViewport3D* View)>;
using T3DObjectActionProc = std::function<void(TObject3D* Obj)>;
using TCameraChangeEvent = std::function<void(TCamera3D* Sender)>;
// Milliseconds of a monotonic clock; animations measure their progress with it.
using TTickClock = std::function<uint32_t()>;

class TMaterialList;
struct GLUtesselator;
struct IC3DAPI;

class TDesigner3D {
public:
  // With a null renderer the designer makes and owns a TNullRenderer.
  explicit TDesigner3D(TRenderer* ARender = nullptr);
  TDesigner3D(const TDesigner3D&) = delete;
  TDesigner3D& operator=(const TDesigner3D&) = delete;
  virtual ~TDesigner3D();

  // The loader of the external solid kernel that SetC3D(true) asks, given by whoever
  // makes the designer; without one the kernel counts as not available.
  void SetC3DLoader(std::function<bool()> Loader) { FC3DLoader = std::move(Loader); }

  TRenderer* Render() const { return FRender; }
  // The 2D overlay canvas the renderer made with the designer; null without a view.
  TCanvas2D* Canvas() const { return FCanvas.get(); }
  // The axes of Transform, AxisSize pixels long, in red, green and blue with their
  // letters, on the canvas (nothing without one).
  void DrawCoordinateSystem(const TMatrix4& Transform, double AxisSize, double AxisWidth);
  // The designer's address, ":" and Text as one line of the kernel log.
  void GLWriteLog(const std::string& Text) const;
  TModel3D* Model() const { return FModel.get(); }
  // Frees the current model and takes the new one.
  void SetModel(std::unique_ptr<TModel3D> Value);
  TUIDGenerator* UIDGen() const { return FIDGen.get(); }
  TList3D* LayerList() const { return FLayerList.get(); }
  TMaterialList* MtList() const { return FMtList.get(); }
  // Shared by the triangulation of this designer's contours.
  GLUtesselator* GLUTesselator() const { return FGLUTesselator; }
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
  // Fits the model (or the selection) into every viewport, in list order.
  virtual void ViewAll(int Offset, bool Selection);

  // Navigation on the active camera.
  void RotateTo(double FiDX, double FiDY);
  void MoveTo(double x, double y);
  void SetScaleFromPoint(double NewScale, const TPoint& MousePos);
  // Zooms onto a window rectangle; false for an empty one.
  bool ViewRect(int x1, int y1, int x2, int y2);
  // Walk-through steps; a step leaving the sphere of 5 model radii is ignored.
  void TranslatePosition(double Val);
  void TranslateSide(double Val);
  void TranslateHeight(double Val);

  // The clock of the animations (the steady clock unless one is installed).
  uint32_t TickCount() const;
  void SetTickClock(TTickClock Value) { FTickClock = std::move(Value); }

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

  // Picking: window pixels of the active camera (origin top left, y downwards).
  T2DPoint ToScreen(const TVector3d& Pos) const { return ModelToScreen(Pos); }
  // Rounded half to even.
  TPoint ModelCoordToScreen(const TVector3d& Pos) const;
  TVector2f ModelCoordToScreen(const TVector3d& Pos, uint8_t xz) const;
  // The perspective divisor; 1 in parallel projection.
  double GetPointPerspCorrection(const TVector3d& Pos) const;
  void CalculateGabaritsInPixels(TPoint& Min, TPoint& Max) const;
  void CalcScreenGabarits(TVector3d& Min, TVector3d& Max) const;
  double PointToEdgeDistance(const TPoint& Point, const T3DEdge* Edge) const;
  // Model length of one pixel at the window centre.
  double MillimetersInPixel() const;
  // The model's reusable ray after casting it through the pixel.
  TRayInfo* GetHitInfo(int x, int y) const;
  TRayInfo* GetHitInfo(const TPoint& Point) const { return GetHitInfo(Point.X, Point.Y); }
  bool Get3DPoint(int x, int y, TVector3d& Pos) const;
  bool GetPointInfo(int x, int y, TVector3d& Pos, TObject3D*& Obj, TMaterial*& Mt) const;
  bool Get3DObjectAndPosition(int x, int y, TObject3D*& Obj, TVector3d& Pos) const;
  TObject3D* Get3DObject(int x, int y) const;
  // Global face normal of the nearest front-facing triangle under the pixel.
  bool Get3DNormal(double xp, double yp, TVector3d& Normal) const;
  bool IsPointVisible(const TVector3d& P, bool IgnoreDrawMode) const;
  TLightSource* GetLightAtPos(int x, int y, bool& Target) const;
  TVector3d Get3dPointOnPlane(int x, int y, const TVector3d& Pos) const;
  TVector3d Get3dPointOnPlaneXZ(int x, int y, const TVector3d& Pos) const;
  TVector3d Get3dPointOnCustomPlane(int x, int y, const TPlane& Plane, const TVector3d& Pos) const;
  TVector3d Get3dPointOnNearestPlane(int x, int y, const TVector3d& PlanePos) const;
  double Get3dPointOnLine(int x, int y, const TVector3d& LineStart, const TVector3d& LineDir) const;
  TVector3d Get3dPointOnLine(int x, int y, const TVector3d& LineStart, const TVector3d& LineDir, uint8_t Dummy) const;
  // Global axes nearest to the screen directions.
  TVector3d ObservedDir() const;
  TVector3d ObservedUpDir() const;
  TVector3d ObservedRightDir() const;
  void FindObservedPlane(int& XAxis, int& YAxis, int& ZAxis) const;
  void FindObservedVectors(TVector3d& XAxis, TVector3d& YAxis, TVector3d& ZAxis) const;

  // Snapping: the best point of the requested kinds near the cursor, ties settled by
  // depth. Returns the object carrying the point (the model for the user origin and for
  // crossings) or null.
  TObject3D* FindBindingPoint(const TPoint& Cursor, TVector3d& Pos, TBindPointTypes Types, double& Distance,
                              TBindPointType& PointType, TParamAnchor* Anchor, const T3DPointFilter& Filter);
  // The edge nearest to the cursor under Root; List (may be null) receives every edge
  // within Distance.
  T3DEdge* FindEdgeList(TObject3D* Root, const TPoint& CursorPos, double Distance, std::vector<T3DEdge*>* List,
                        const T3DEdgeFilter& Filter, bool CheckVisibility);
  T3DEdge* FindEdge(const TPoint& CursorPos, double SearchDistance, const T3DEdgeFilter& Filter,
                    bool CheckVisibility);
  T3DEdge* FindEdge(TObject3D* Root, const TPoint& CursorPos, double SearchDistance, const T3DEdgeFilter& Filter,
                    bool CheckVisibility);
  // True with Edge null and Pos the crossing when two edges cross near the cursor;
  // otherwise true with the nearest edge, or false.
  bool FindEdgeIntPoint(const TPoint& CursorPos, bool SkewLines, TVector3d& Pos, T3DEdge*& Edge, double Distance);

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
  // The external kernel's factory this designer calls: the one given, else the
  // program's kernel (null when it is not available).
  IC3DAPI* C3DAPI() const;
  void SetC3DAPI(IC3DAPI* Value) { FC3DAPI = Value; }
  // The designer's own sequence (boolean operations draw the seeds of theirs from it).
  TRandomGenerator& Random() { return FRandom; }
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
  std::unique_ptr<TCanvas2D> FCanvas;
  std::unique_ptr<TUIDGenerator> FIDGen;
  TViewport3D* FActiveViewport = nullptr;
  std::vector<TViewport3D*> FViewPorts;
  std::unique_ptr<TModel3D> FModel;
  std::unique_ptr<TMaterialList> FMtList;
  GLUtesselator* FGLUTesselator = nullptr;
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
  std::function<bool()> FC3DLoader;
  IC3DAPI* FC3DAPI = nullptr;
  TRandomGenerator FRandom;
  void* FTagObject = nullptr;
  int FUpdateCamerasCount = 0;
  TTickClock FTickClock;
};
