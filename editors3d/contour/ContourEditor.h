// Contour editor: an interactive 3D command that makes the view a 2D editor for one
// object's flat contour. An orthographic camera faces the contour plane head on, the
// model goes grey with the contour drawn over it, and every tool for picking, selecting,
// dragging and drawing runs as a child action of the editor.
// The working copy lives in contour-plane coordinates (x, y in the plane, z = 0) with
// its own undo history; at finish it is written back into the caller's list in the
// object's own coordinates and the object is rebuilt, one step of the model's history.
// A cancelled edit leaves the caller's list and object as they were.
#pragma once

#include "editors3d/contour/ContourEditorImages.h"
#include "editors3d/contour/EditedContour.h"
#include "geometry/Geometry2D.h"
#include "kernel3d/UIDGenerator.h"
#include "view3d/BaseAction.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class IDynButton;
class TCamera3D;
class TContourSubAction;
class TContourNestedAction;
class TElemEditorSubAction;
class TObject3D;

using TContourNotifyEvent = std::function<void(void* Sender)>;

// Brackets a batch of panel changes; the end comes on every way out.
class TPanelUpdate {
public:
  explicit TPanelUpdate(IDynParameters* Panel);
  ~TPanelUpdate();
  TPanelUpdate(const TPanelUpdate&) = delete;
  TPanelUpdate& operator=(const TPanelUpdate&) = delete;

private:
  IDynParameters* FPanel;
};

class TContourEditorAction : public TBaseAction {
public:
  TContourEditorAction(IActionView* AView, std::shared_ptr<IDynParameters> AParams, TActionOptions* AOptions,
                       TUndo3D* AUndo);
  explicit TContourEditorAction(TBaseAction* AOwner);
  ~TContourEditorAction() override;

  std::string ClassName() const override { return "TContourEditorAction"; }

  // ---- the operations of the base it takes over ----
  void Start() override;
  void Stop() override;
  void OnFinishChanged() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int x, int y) override;
  void MouseMove(TShiftState Shift, int x, int y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int x, int y) override;
  void DblClick(TMouseButton Button, int x, int y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void Paint2D() override;
  void CameraChanged() override;
  void BeforeSubAction() override;
  void ChildFinished() override;
  bool CanCancel() override;
  // Contour points compete with the model's: a model point wins only when nearer.
  bool FindBindingPoint(const TPoint& Cur, double Distance, TVector3d& Pos, TBindPointType& PointType,
                        TParamAnchor* Anchor) override;
  bool FindPointOnEdge(const TVector3d& Src, TVector3d& Pos) override;
  bool FindEdgeMiddle(const TPoint& Cur, TVector3d& Pos, TParamAnchor* Anchor) override;
  T3DEdge* FindEdge(const TPoint& CursorPos) override;

  // ---- what descendants change ----
  virtual void SetReadOnlyContour(bool Value) { FReadOnlyContour = Value; }
  virtual std::unique_ptr<TEditedContour> CreateEditedContour();
  // Snapping in the plane: P in and, when found, out; Distance in millimetres, in and
  // out (the distance to beat, then the distance of the point found).
  virtual bool FindBindPoint2D(T2DPoint& P, double& Distance, TBindPointType& PointType);
  virtual void DoContentChanged();
  // Out of the selection, the working copy and the auxiliary contour (freed there).
  virtual void RemoveElem(T2DElement* Elem);
  // The element under the cursor: the contour's, unless an auxiliary line is nearer by
  // more than Eps.
  virtual T2DElement* FindCurElem();
  virtual bool GetContourGabarits(T2DPoint& Min, T2DPoint& Max);
  virtual void DeleteSelection();
  // Starts editing AContour (object coordinates, not owned) of AObject.
  virtual void Edit(TObject3D* AObject, T2DElemList* AContour);
  virtual void SetupCamera();
  // Writes the working copy back (unless cancelled) and restores the camera.
  virtual void FinishEditing();
  virtual void UndoLast();
  virtual void RedoLast();

  // ---- tools ----
  // Starts a tool as the editor's child; a tool that is not nested replaces the one
  // running, a nested one runs inside it.
  template <class T>
  T* RunSubAction()
  {
    constexpr bool replaces = std::is_base_of_v<TContourSubAction, T> && !std::is_base_of_v<TContourNestedAction, T>;
    return static_cast<T*>(RunTool(ClassOf<T>(), replaces));
  }
  TBaseAction* RunTool(const TActionClass& Action, bool ReplacesRunning);
  void AddLine();
  // The shape and cutting tools (started in ShapeToolStarters.cpp).
  void AddRect();
  void AddEllipse();
  void Equidistant();
  void AddRounding();
  void AddRoundingPoint();
  void CutElemAuto();
  void CutElem2Points();
  void CutElemNParts();
  void CutElemsByElem();
  void CutElemByElem();
  // Opens the element editor on Elem.
  TElemEditorSubAction* EditElement(T2DElement* Elem);
  // Construction and transform tools; the ones on the selection end the running tool
  // first, as every tool that replaces another does.
  void AddAux();
  void DeleteAuxiliary();
  void Measure2DRadius();
  void SetupLCS();
  void AddSequence();
  void AddPolygon();
  void AddPerpendicular();
  void AddTangent1Circle();
  void AddTangentTwoCircle();
  void AddFlatFace();
  void MoveSelection();
  void RotateSelection();
  void SymmetrySelection();
  void CopyPoint();
  void CopyLine();
  void CopyCircle();
  void CopyGrid();
  // Hands Callback copies of the selection based at a picked point; Cut then deletes
  // the selection.
  void CopyToClipboard(const std::function<void(T2DElemList& List)>& Callback, bool Cut);
  // Stretching and drawing tools (started in StretchDrawStarters.cpp).
  void ElasticMove();
  void ElasticThread();
  void AngleElasticThread();
  void AddCircle();
  void AddArc();
  // Places copies of Contour (the caller keeps it and may free it at once).
  void PasteFromClipboard(const T2DElemList& Contour);

  // ---- selection ----
  void AddToSelection(T2DElement* Elem, bool Invert);
  void ClearSelection();
  void SelectAll();
  bool IsAllSelected() const;
  bool Is2DSelected() const;
  bool GetElemSelected(const T2DElement* Elem) const;
  void SetElemSelected(T2DElement* Elem, bool Value);
  // The window from the last press to the mouse.
  void DoSelectByWindow(bool NewState);
  // Rect in view pixels; Left/Bottom the press, Right/Top the other corner.
  void DoSelectByWindow(const T2DRect& Rect, bool NewState);
  T2DElement* CurElem() const { return FCurElem; }
  void SetCurElem(T2DElement* Value);
  const std::vector<T2DElement*>& Selection() const { return FSelList; }

  // ---- contour ----
  void DeleteAux();
  bool HasAuxElems() const;
  void FuseContour();
  // For hosts that change the working copy themselves.
  void ExternalContourChange();
  // A committed change: a history step, the content notification and a repaint.
  void ContourChanged();

  // ---- history ----
  bool CanUndo() const { return FContour && FContour->CanUndo(); }
  bool CanRedo() const { return FContour && FContour->CanRedo(); }

  // ---- view ----
  void ViewAll(bool DualMode, bool ASelected);
  bool IsContourFullyVisible();

  // ---- ortho tracking ----
  void BeginOrtho(const T2DPoint& Src);
  void AddOrthoPoint(const T2DPoint& P);
  void EndOrtho();
  void ActivateTempOrthoPoint(const T2DPoint& P);
  bool TempOrthoPointActive() const { return FTempOrthoPointActive; }
  bool TempOrthoPointDraw() const { return FTempOrthoPointDraw; }
  const T2DPoint& TempOrthoPoint() const { return FTempOrthoPoint; }
  const std::vector<T2DPoint>& SrcOrthoPoints() const { return FSrcOrthoPoints; }
  // The cursor in the plane, ortho-adjusted.
  T2DPoint CurPoint2D();
  std::vector<T2DPoint>& BindPoints2D() { return FBindPoints2D; }

  // ---- clipboard ----
  bool CanCopyToClipboard() const { return Is2DSelected(); }

  // ---- finish and cancel controls ----
  void AddFinishBtn(const std::string& Caption, bool OnMenu, bool OnBar);
  void AddCancelMenu(const std::string& Caption);
  void AddFinishCancelButtons();
  void HideFinishButtons();
  void HideCancelButtons();
  void HideFinishCancelButtons();
  const std::shared_ptr<IDynButton>& FinishBtn() const { return FFinishBtn; }
  const std::shared_ptr<IDynButton>& MenuFinish() const { return FMenuFinish; }
  const std::shared_ptr<IDynButton>& MenuCancel() const { return FMenuCancel; }

  // ---- conversions ----
  // A view pixel onto the contour plane; (0, 0) when its ray misses the plane.
  T2DPoint ScreenToContour(double x, double y) const;
  T2DPoint ContourToScreen(const T2DPoint& P);
  TVector3d ContourToGlobal(const T2DPoint& P) const;
  // Millimetres of the plane per view pixel.
  double MMPerPixel() const;

  // ---- drawing (in AfterDrawModel of the editor and its tools) ----
  void DrawElem(const T2DElement& Elem, TColor Color, bool UseOwnColour, double Width);
  void DrawAuxElem(const T2DElement& E) { DrawElem(E, FAuxLineColor, false, FAuxLineWidth); }
  void DrawContourElem(const T2DElement& E) { DrawElem(E, FLineColor, true, FLineWidth); }
  void DrawDynamicElem(const T2DElement& E) { DrawElem(E, FDynamicLineColor, false, FAuxLineWidth); }
  void DrawGreyElem(const T2DElement& E);
  void DrawHighlightElem(const T2DElement& E);
  void DrawCurElem(const T2DElement& E);
  void DrawSelectedElem(const T2DElement& E) { DrawElem(E, FSelectedLineColor, false, FSelectedLineWidth); }
  void DrawSelectorElem(const T2DElement& E, bool AuxWidth)
  {
    DrawElem(E, FSelectorLineColor, false, AuxWidth ? FAuxLineWidth : FLineWidth);
  }
  // In Paint2D: the binding-point marker at a plane point.
  void DrawPointMarker(const T2DPoint& P, TColor Color, double SizeFactor);
  void DrawArrow(const T2DPoint& A, const T2DPoint& B);
  void DrawCross(const T2DPoint& P, double Factor);
  void DrawContourText(const T2DPoint& P, const std::string& Text);

  // ---- properties ----
  TContourEditorImages* BtnImages() const { return FBtnImages.get(); }
  TObject3D* EditObject() const { return FObject; }
  TEditedContour* EditContour() const { return FContour.get(); }
  T2DElemList* AuxContour() const { return FAuxContour.get(); }
  bool ReadOnlyContour() const { return FReadOnlyContour; }
  const TMatrix4& ObjMatrix() const { return FObjMatrix; }
  const TMatrix4& InvObjMatrix() const { return FInvObjMatrix; }
  const T2DMatrix& ContMatrix() const { return FContMatrix; }
  TCamera3D* OldCamera() const { return FOldCamera.get(); }
  bool AutoEdit() const { return FAutoEdit; }
  void SetAutoEdit(bool Value) { FAutoEdit = Value; }
  bool ShowElemSizes() const { return FShowElemSizes; }
  void SetShowElemSizes(bool Value) { FShowElemSizes = Value; }
  bool UseObjectsLCS() const { return FUseObjectsLCS; }
  void SetUseObjectsLCS(bool Value) { FUseObjectsLCS = Value; }
  bool AnimateCamera() const { return FAnimateCamera; }
  void SetAnimateCamera(bool Value) { FAnimateCamera = Value; }
  bool AutoChooseProjection() const { return FAutoChooseProjection; }
  void SetAutoChooseProjection(bool Value) { FAutoChooseProjection = Value; }
  double DrawAccuracy() const { return FDrawAccuracy; }
  double LineWidth() const { return FLineWidth; }
  void SetLineWidth(double Value) { FLineWidth = Value; }
  double LineMaxLength() const { return FLineMaxLength; }
  void SetLineMaxLength(double Value) { FLineMaxLength = Value; }
  double AuxLineWidth() const { return FAuxLineWidth; }
  void SetAuxLineWidth(double Value) { FAuxLineWidth = Value; }
  double SelectedLineWidth() const { return FSelectedLineWidth; }
  void SetSelectedLineWidth(double Value) { FSelectedLineWidth = Value; }
  TColor AuxLineColor() const { return FAuxLineColor; }
  void SetAuxLineColor(TColor Value) { FAuxLineColor = Value; }
  TColor LineColor() const { return FLineColor; }
  void SetLineColor(TColor Value) { FLineColor = Value; }
  TColor HighlightedLineColor() const { return FHighlightedLineColor; }
  void SetHighlightedLineColor(TColor Value) { FHighlightedLineColor = Value; }
  TColor SelectedLineColor() const { return FSelectedLineColor; }
  void SetSelectedLineColor(TColor Value) { FSelectedLineColor = Value; }
  TColor DynamicLineColor() const { return FDynamicLineColor; }
  void SetDynamicLineColor(TColor Value) { FDynamicLineColor = Value; }
  TColor SelectorLineColor() const { return FSelectorLineColor; }
  void SetSelectorLineColor(TColor Value) { FSelectorLineColor = Value; }
  bool EndPointActive() const { return FEndPointActive; }
  const T2DPoint& EndPoint() const { return FEndPoint; }

  TContourNotifyEvent OnContentChanged;
  // Sender: the changed element (or, for a neighbour dragged along, the edited one).
  TContourNotifyEvent OnElemChanged;

protected:
  void DoElemChanged(T2DElement* Elem);
  // The nearest end of a contour element within the capture distance of the cursor.
  bool FindEndPoint(T2DPoint& P);
  void DrawElemSizes();
  // One alignment of the cursor with an ortho point; true when in line.
  bool AlignToOrthoPoint(const T2DPoint& P, const T2DPoint& S, T2DPoint& Q, double& BestH, double& BestV);

  // The renderer of the frame being drawn (the chain of actions draws root first).
  TRenderer* FDrawRenderer = nullptr;
  std::unique_ptr<TContourEditorImages> FBtnImages;
  TObject3D* FObject = nullptr;
  T2DElemList* FSrcContour = nullptr;
  std::unique_ptr<T2DElemList> FAuxContour;
  std::unique_ptr<TEditedContour> FContour;
  bool FContourAssigned = false;
  bool FReadOnlyContour = false;
  bool FPendChanges = false;
  TMatrix4 FObjMatrix = IdentityMatrix;
  T2DMatrix FOldContMatrix = IdentityMatrix2D;
  T2DMatrix FContMatrix = IdentityMatrix2D;
  TMatrix4 FInvObjMatrix = IdentityMatrix;
  TPlane FObjPlane{};
  TObject3D* FTempObject = nullptr;
  bool FSelectByWindow = false;
  // The editor itself took the last press: a release whose press a tool took is no
  // click of the editor.
  bool FPressSeen = false;
  std::vector<T2DElement*> FSelList;
  bool FEndPointActive = false;
  T2DPoint FEndPoint;
  T2DElement* FCurElem = nullptr;
  bool FAutoEdit = false;
  bool FShowElemSizes = false;
  TMatrix4 FSavedCoordinateSystem = IdentityMatrix;
  bool FUseObjectsLCS = false;
  std::unique_ptr<TUIDList> FOldSelection;
  std::unique_ptr<TCamera3D> FOldCamera;
  TColor FOldLinesColor = 0;
  bool FAnimateCamera = false;
  bool FAutoChooseProjection = false;
  double FDrawAccuracy = 0.2;
  double FLineWidth = 1, FLineMaxLength = 0, FAuxLineWidth = 1, FSelectedLineWidth = 1;
  TColor FAuxLineColor = 0, FLineColor = 0, FHighlightedLineColor = 0, FSelectedLineColor = 0,
         FDynamicLineColor = 0, FSelectorLineColor = 0;
  std::shared_ptr<IDynButton> FFinishBtn, FMenuFinish, FMenuCancel;
  std::vector<T2DPoint> FBindPoints2D;
  std::vector<T2DPoint> FSrcOrthoPoints;
  T2DPoint FTempOrthoPoint;
  bool FTempOrthoPointActive = false;
  bool FTempOrthoPointDraw = false;
};
