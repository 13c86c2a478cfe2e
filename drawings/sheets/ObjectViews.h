// Views of 3D objects in a drawing: the objects are seen through the designer's camera
// (turned to a standard direction or left as the user holds it), their hidden lines
// are removed, the pieces are joined and turned into arcs object by object and colour
// by colour, and the result is written as drafting elements, one block per object when
// asked. Every object keeps a rectangle of its 2D extents for the callouts and the
// dimensions that later steps place around the view. Two small drawers of single
// bodies live here as well: a contour with its sizes and a sphere as a circle.
#pragma once

#include "drawings/settings/DrawingSetOptions.h"
#include "drawings/hiddenlines/HiddenLineFusion.h"
#include "drawings/hiddenlines/HiddenLines.h"
#include "drawings/drawers/ItemDrawers.h"
#include "geometry/ElemList2D.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/List3D.h"
#include "settings/ParamsDrawing.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TBoundaryDetection;
class TCamera3D;
class TDesigner3D;
class TObject3D;
class TObjViewDrawer;
class TSphere3D;

// Progress in percent with the text of the step; the callee sets Cancel to stop.
using TFormProgressEvent = std::function<void(double Progress, bool& Cancel, const std::string& Info)>;

// The active camera of a designer as it was when the guard was made comes back when the
// guard ends (or at Restore), however the scope is left. A designer without a camera
// is left alone.
class TCameraGuard {
public:
  explicit TCameraGuard(TDesigner3D& DS);
  ~TCameraGuard();
  TCameraGuard(const TCameraGuard&) = delete;
  TCameraGuard& operator=(const TCameraGuard&) = delete;

  void Restore();

private:
  TDesigner3D& FDS;
  std::unique_ptr<TCamera3D> FSaved;
};

// The designer's renderer does not redraw while the guard lives; nothing for a designer
// without a renderer.
class TRenderLockGuard {
public:
  explicit TRenderLockGuard(TDesigner3D& DS);
  ~TRenderLockGuard();
  TRenderLockGuard(const TRenderLockGuard&) = delete;
  TRenderLockGuard& operator=(const TRenderLockGuard&) = delete;

private:
  class TRenderer* FRender;
};

// The angles a view type starts with, degrees; avCamera keeps the user's camera.
void ViewTypeAngles(TAssemblyViewType ViewType, double& AngleX, double& AngleY);

// The camera turned to a standard view: a parallel projection at exactly these angles
// (a walk-through camera would clamp them and keep its perspective).
void SetStandardView(TCamera3D& Cam, double AngleX, double AngleY);
// The view transformation a drawer takes from a camera: drawing x and y with the model's
// origin at the drawing's, depth growing away from the viewer. In a parallel projection
// the rounding of the rotation's right angles is dropped (cos 90 degrees comes out as
// 6e-17): it would tilt every face seen edge-on by a hair, turning half of them towards
// the viewer, and open cracks between neighbouring faces for the lines behind them.
TMatrix4 CameraViewMatrix(TDesigner3D& DS, TCamera3D& Cam);

class TObjectViewRect;
using TObjectViewRectList = std::vector<TObjectViewRect*>;

// One object of a view with the segments it owns after hidden-line removal.
class TObjectViewRect {
public:
  TObjectViewRect(TObjectViewRect* AOwner, TObject3D* AObj, TObjViewDrawer* AViewDrawer);
  ~TObjectViewRect();
  TObjectViewRect(const TObjectViewRect&) = delete;
  TObjectViewRect& operator=(const TObjectViewRect&) = delete;

  TObjViewDrawer* FViewDrawer;
  TObjectViewRect* FOwner;
  bool FNotDrawSPC = false;
  TObject3D* Obj;
  std::vector<std::unique_ptr<TObjectViewRect>> RectList;
  T2DPoint Min{}, Max{}, Center{};
  T2DPoint SPCPos{};
  TOblBufer* BlockBufer = nullptr;
  THLLines VisibleLines, HiddenLines;
  T2DElemList VisibleArcs, HiddenArcs;
  TList3D Sizes;
  bool DrawSPC = false;
  double KoefRect = 0;
  TObjectViewRectList ViewBrothers;
  bool Calculated = false;

  // Rectangles for the objects of List below this one (lists recursively).
  void AddObjects(const TList3D& List);
  void AddObjects(const T3DObjectList& List);
  // The subtree's objects into the hidden-line model: their edges alone, or their
  // triangles with the outlines of their faces.
  void AddObjectsToHL(THLModel& HL, const THLProgressEvent& AOnProgress, bool OnlyEdges);
  // Lines whose ends coincide in the drawing plane are not taken.
  void AddHLLine(THLLine* HLLine, bool Visible);
  // False when cancelled.
  bool OptimizeLines(const THLProgressEvent& OnProgress, bool OptimizeInBlocks);
  void MoveLinesToOwner();
  bool CalcRect();
  void DrawLines(const THLProgressEvent& OnProgress, const TMatrix4& TransformationMatrix);
  double AreaRect() const;
  void CalcRectKoef();

private:
  bool OptimizeOwn(const THLProgressEvent& OnProgress, int& Counter);
  void DrawTextureDirection(const TMatrix4& M);
  void DrawSizes(const TMatrix4& M);
  void AddOutlines(THLModel& HL);
};

// The rectangles of a view in creation order, not owned; the root is.
class TRectList : public TObjectViewRectList {
public:
  std::unique_ptr<TObjectViewRect> ModelRect;
  void Clear()
  {
    clear();
    ModelRect.reset();
  }
  // Callout bookkeeping; defined with the placement of callouts.
  void CalcRectsKoefs();
  int RectIndexByObj(const TObject3D* Obj) const;
  TObjectViewRect* RectByObj(const TObject3D* Obj) const;
  void UnCheckDuplicates();
};

class TObjViewDrawer : public TCustomItemDrawer {
public:
  explicit TObjViewDrawer(TAssemblyViewType ViewType);
  ~TObjViewDrawer() override;

  TAssemblyViewType ViewType() const { return FViewType; }
  const TMvrModelViewParams& Params() const { return FParams; }
  TMvrModelViewParams& Params() { return FParams; }
  void SetParams(const TMvrModelViewParams& Value) { FParams.Assign(Value); }
  double AngleX = 0, AngleY = 0;
  bool DisableScaleFastInBlocks = false;
  TFormProgressEvent OnProgress;

  // One object seen through its own designer.
  TMatrix4 Draw(TObject3D* AObj);
  // The objects of List3D as DS sees them; the matrix takes model points to the drawing.
  TMatrix4 Draw(TDesigner3D* DS, const TList3D& List3D, TObject3D* AParentObj = nullptr);

  bool Cancelled() const { return FCancel; }
  const TMatrix4& Matrix() const { return FMatrix; }
  TRectList& RectList() { return FRectList; }
  const TRectList& RectList() const { return FRectList; }
  THLModel& HL() { return FHL; }
  const TBoundRect2P& ViewGabarits() const { return FViewGabarits; }
  const TBoundRect4P& ViewGabarits4P() const { return FViewGabarits4P; }
  TDesigner3D* Designer() const { return FDS; }

  // The colour lines of Obj are drawn in: its own, an owner's, else the designer's.
  TColor OwnerColor(TObject3D* Obj);
  // Reports a step; true once any report asked to stop.
  bool Progress(double Percent, const std::string& Info);
  // The report of a sub-step mapped into [From, To].
  THLProgressEvent SubProgress(double From, double To, const std::string& Info);

  // Places the view's callouts around it and draws them.
  void AlignAndDrawSPC();

  // Overall sizes of the view below and left of it, into AOblBufer.
  void DrawGabaritSizes(TOblBufer& AOblBufer);
  // The same for a rectangle in view units (drawing units divided by the scale).
  void DrawGabaritSizes(TOblBufer& AOblBufer, const TBoundRect2P& AViewGabarits);
  // The extents of the loose panels and profiles of a block drawing.
  void CalcBoxesSizes();
  // The extents of the doors and the lines that bound each door's profile.
  void CalcDoorsSizes();
  // Overall sizes of the chosen extents, into the own buffer.
  void DrawCustomGabaritSizes();
  // Chains of door widths and heights along the four edges, into the own buffer.
  void DrawDoorsSizes();

  // Used by the dimensions of the view.
  bool FCustomGabsInit = false;
  TBoundRect2P FCustomGabarits{};
  T2DElemList FDoorProfileLines;

private:
  friend class TObjectViewRect;
  void AddHLLinesToRects();
  void ExtendCustomGabarits(const THLLines& Lines);
  // One outline detector for all the faces of a view: it keeps a large vertex pool.
  TBoundaryDetection& Boundary();

  TAssemblyViewType FViewType;
  TMvrModelViewParams FParams;
  TRectList FRectList;
  THLModel FHL;
  TBoundRect2P FViewGabarits{};
  TBoundRect4P FViewGabarits4P{};
  TMatrix4 FMatrix = IdentityMatrix;
  TDesigner3D* FDS = nullptr;
  bool FCancel = false;
  bool FAddHidden = false;
  std::unique_ptr<TBoundaryDetection> FBoundary;
  std::unordered_map<const TObject3D*, TColor> FColors;
};

// A 2D contour of a body with its radii and diameters and a caption above it.
class TContourViewDrawer : public TCustomItemDrawer {
public:
  void Draw(const T2DElemList& Contour, const std::string& Caption, TColor Color);
};

// A sphere drawn as its circle with the diameter.
class TCircleWithSizeDrawer : public TCustomItemDrawer {
public:
  void Draw(TSphere3D& Sphere);
};
