// The editing mode: start and end, the contour-plane camera, writing back, the history
// and the finish and cancel controls.
#include "editors3d/contour/ContourEditor.h"

#include "editors3d/contour/ContourSubAction.h"
#include "editors3d/contour/ElemEditor.h"
#include "editors3d/contour/LineTool.h"
#include "geometry/ContourBoolean.h"
#include "geometry/Matrix3D.h"
#include "geometry/Routines3D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Object3D.h"
#include "kernel3d/ObjectClone3D.h"
#include "kernel3d/ObjectList3D.h"
#include "kernel3d/Renderer.h"
#include "kernel3d/Undo3D.h"
#include "kernel3d/Viewport3D.h"
#include "services/Dialogs.h"
#include "services/DynParameters.h"
#include "services/Localization.h"

#include <cmath>

namespace {

// Ctrl+Enter as a panel shortcut.
constexpr uint16_t CtrlEnter = 0x4000 | vk::Return;

// The axis nearest to V: +-Y or +-X when V has a component in the plane, else +-Z.
TVector3d SnapToAxis(const TVector3d& V)
{
  // A component in the plane wins however small it is beside z, as long as it exceeds EpsSmall:
  // (0.6, 0.3, 0.9) gives +X. On a tie between x and y the Y axis is taken.
  if (std::fabs(V.x) > EpsSmall || std::fabs(V.y) > EpsSmall) {
    if (std::fabs(V.y) >= std::fabs(V.x))
      return {0, V.y > 0 ? 1.0 : -1.0, 0};
    return {V.x > 0 ? 1.0 : -1.0, 0, 0};
  }
  return {0, 0, V.z > 0 ? 1.0 : -1.0};
}

// The colour an object is drawn in: its own, or the first one up its owners'; a clone
// shows the colour of what it copies.
TColor ObjectLineColor(TObject3D* Obj)
{
  if (auto* clone = dynamic_cast<T3DObjectClone*>(Obj); clone && clone->Original())
    Obj = clone->Original();
  // A null object skips the loop and gets 0, as does a chain of owners without a colour.
  for (TObject3D* o = Obj; o; o = o->Owner())
    if (o->Color() != ColorNotSet)
      return o->Color();
  return 0;
}

} // namespace

// Brackets panel changes for the life of the object; a null panel is allowed. The pointer is not
// owned, so the panel has to outlive this object.
TPanelUpdate::TPanelUpdate(IDynParameters* Panel) : FPanel(Panel)
{
  if (FPanel)
    FPanel->BeginUpdate();
}

// Runs on an exception too, so BeginUpdate is not left without its EndUpdate.
TPanelUpdate::~TPanelUpdate()
{
  if (FPanel)
    FPanel->EndUpdate();
}

TContourEditorAction::TContourEditorAction(IActionView* AView, std::shared_ptr<IDynParameters> AParams,
                                           TActionOptions* AOptions, TUndo3D* AUndo)
  : TBaseAction(AView, std::move(AParams), AOptions, AUndo)
{
}

TContourEditorAction::TContourEditorAction(TBaseAction* AOwner) : TBaseAction(AOwner) {}

TContourEditorAction::~TContourEditorAction() = default;

// The contour is given a raw pointer to the auxiliary list, so Start creates that list first and
// Stop frees it after the contour.
std::unique_ptr<TEditedContour> TContourEditorAction::CreateEditedContour()
{
  return std::make_unique<TEditedContour>(FAuxContour.get());
}

// Saves the designer's coordinate system, camera and line colour before changing them;
// FinishEditing and Stop put them back. The object and its contour arrive later, through Edit.
void TContourEditorAction::Start()
{
  TBaseAction::Start();
  TDesigner3D* ds = DS();
  FSavedCoordinateSystem = ds->CoordinateSystem();
  SetIgnoreGrid(true);
  FAnimateCamera = true;
  FAutoChooseProjection = Options()->AutomaticEditorProjection();
  FAutoEdit = true;
  FOldCamera = ds->ActiveViewport() ? std::make_unique<TCamera3D>(ds->ActiveViewport())
                                    : std::make_unique<TCamera3D>(ds);
  FOldCamera->Assign(ds->Camera());
  FOldLinesColor = ds->LinesColor();
  ds->SetLinesColor(ds->GreyLinesColor());
  if (ds->Render())
    ds->Render()->SetForceGreyLinesColor(true);
  FAuxContour = std::make_unique<T2DElemList>();
  FContour = CreateEditedContour();
  FSelList.clear();
  FBtnImages = std::make_unique<TContourEditorImages>();
  FLineWidth = ds->LinesWidth();
  FSelectedLineWidth = ds->LinesWidth();
  FAuxLineWidth = ds->GreyLinesWidth();
  FLineMaxLength = 0;
  FLineColor = ds->LinesColor();
  FSelectedLineColor = ds->SelectionLinesColor();
  FHighlightedLineColor = 0x00FF00;
  FDynamicLineColor = 0xC0C0C0;
  FSelectorLineColor = 0xFF00FF;
  FObjMatrix = IdentityMatrix;
  FInvObjMatrix = IdentityMatrix;
  FBindPoints2D.clear();
  FSrcOrthoPoints.clear();
  SetDisableRotation(true);
  ds->Camera()->SetFixedProjection(true);
  FOldSelection = std::make_unique<TUIDList>(ds->UIDGen());
  FTempObject = TObject3D::CreateOwned<TObject3D>(Model()->Temp());
  CameraChanged();
}

// FinishEditing comes first because it still needs the contour, the saved camera and the saved
// selection, which are released below.
void TContourEditorAction::Stop()
{
  FinishEditing();
  if (Undo())
    Undo()->Changed();
  delete FTempObject;
  FTempObject = nullptr;
  FOldSelection.reset();
  TDesigner3D* ds = DS();
  ds->SetLinesColor(FOldLinesColor);
  if (FOldCamera) {
    ds->Camera()->Assign(FOldCamera.get());
    FOldCamera.reset();
  }
  if (ds->Render())
    ds->Render()->SetForceGreyLinesColor(false);
  FSelList.clear();
  FCurElem = nullptr;
  FContour.reset();
  FAuxContour.reset();
  FBtnImages.reset();
  FBindPoints2D.clear();
  FSrcOrthoPoints.clear();
  FDrawRenderer = nullptr;
  TBaseAction::Stop();
}

// With an object, AContour is written back by FinishEditing through the stored pointer, so it must
// stay alive until then. With a null object the camera uses the global XY plane and nothing is
// written back.
void TContourEditorAction::Edit(TObject3D* AObject, T2DElemList* AContour)
{
  TModel3D* model = Model();
  model->SaveSelection(FOldSelection.get());
  model->UnSelectAll();
  model->UnHighlightAll();
  HideEdge();
  ClearSelection();
  FObject = AObject;
  FLineColor = ObjectLineColor(AObject);
  FCurElem = nullptr;
  DS()->SetNavigation(false);
  DS()->Camera()->SetTrackBall(true);
  FSrcContour = AContour;
  SetupCamera();
  if (!FFinishBtn && !FMenuCancel)
    AddFinishCancelButtons();
}

// n, the side to look from, and u, the up direction, are in the object's coordinates. From them
// come the view rotation, the matrices between contour and model, and the contour's placement. It
// may be called again during editing without losing changes.
void TContourEditorAction::SetupCamera()
{
  TVector3d n(0, 0, 1), u(0, 1, 0);
  const TMatrix4 global = FObject ? FObject->GlobalMatrix() : IdentityMatrix;
  const TMatrix4 invGlobal = MatrixInverse(global);
  if (FAutoChooseProjection && FObject) {
    auto toObject = [&](const TVector3d& v) { return TransformDirection(v, invGlobal); };
    u = SnapToAxis(toObject(FOldCamera->UpDirection()));
    // SnapToAxis answers with Z only if the vector has no part in the plane, so it cannot serve as
    // up there; the view direction and then the right direction are tried instead.
    if (std::fabs(u.z) >= Eps) {
      u = SnapToAxis(toObject(FOldCamera->ViewDirection()));
      if (std::fabs(u.z) >= Eps)
        u = SnapToAxis(toObject(FOldCamera->RightDirection()));
    }
    n = TVector3d(0, 0, 1);
    // Looks at the plane from the side the camera is already on: a view direction of (0, 0, -1) in
    // object coordinates gives d = -1 and keeps n at +Z, while (0, 0, 1) turns it to -Z.
    const double d = n * toObject(FOldCamera->ViewDirection());
    // Seen edge-on, the view direction favours neither side, so the right direction decides.
    if (std::fabs(d) <= 1e-12) {
      if (n * toObject(FOldCamera->RightDirection()) > 0)
        n = TVector3d(0, 0, -1);
    } else if (d > 0) {
      n = TVector3d(0, 0, -1);
    }
  } else if (FObject) {
    const TVector3d z = TransformDirection(TVector3d(0, 0, 1), global).NormalizeVec();
    if (VectorsEqual(z, TVector3d(1, 0, 0))) {
      n = TVector3d(0, 0, -1);
    } else if (VectorsEqual(z, TVector3d(0, 0, -1))) {
      n = TVector3d(0, 0, -1);
      u = TVector3d(0, -1, 0);
    }
  }
  const TMatrix4 orient = CreateOrientMatrix(n, u);
  const TQuaternion rotation = MatrixToQuaternion(CreateLookAtMatrix(
      TVector3d(0, 0, 0), TransformDirection(n, global).NormalizeVec(), TransformDirection(u, global).NormalizeVec()));
  // FObjMatrix takes the contour as shown to the model; FContMatrix takes it from the object's own
  // plane to the shown one. FinishEditing inverts the latter to write back.
  FObjMatrix = MultiplyMatrices(global, orient);
  FContMatrix = Matrix4ToMatrix2D(MatrixInverse(orient));
  if (FUseObjectsLCS)
    DS()->SetCoordinateSystem(FObjMatrix);
  if (FTempObject)
    FTempObject->SetLocalMatrix(FObjMatrix);
  TCamera3D* camera = DS()->Camera();
  camera->SetFixedProjectionPos(TransformPoint(TVector3d(0, 0, 0), FObjMatrix));
  FInvObjMatrix = MatrixInverse(FObjMatrix);
  FObjPlane = PlaneByNormalAndPoint(TransformDirection(TVector3d(0, 0, 1), global).NormalizeVec(),
                                    TransformPoint(TVector3d(0, 0, 0), global));
  if (FSrcContour) {
    // The source is copied in once. Later calls undo the previous placement and apply the new one,
    // so edits made in between survive.
    if (!FContourAssigned) {
      FContour->Clear();
      FContour->AddList(*FSrcContour, true);
    } else {
      FContour->Transform(InvertMatrix2D(FOldContMatrix));
    }
    FContour->Transform(FContMatrix);
    FOldContMatrix = FContMatrix;
    FContourAssigned = true;
  }
  ContourChanged();
  auto turn = [&] {
    camera->SetRotation(rotation);
    camera->SetPerspective(false);
    ViewAll(false, false);
  };
  if (FAnimateCamera) {
    // EndAnimate has to follow BeginAnimate on failure as well, hence the catch and rethrow.
    camera->BeginAnimate();
    try {
      turn();
    } catch (...) {
      camera->EndAnimate();
      throw;
    }
    camera->EndAnimate();
  } else {
    turn();
  }
}

void TContourEditorAction::FinishEditing()
{
  const bool changed = FPendChanges;
  if (FPendChanges) {
    if (Undo())
      Undo()->EndPendingChanges();
    FPendChanges = false;
  }
  DS()->SetCoordinateSystem(FSavedCoordinateSystem);
  // A second call stops here, as the first one clears both pointers.
  if (!FObject || !FSrcContour)
    return;
  ClearSelection();
  // Editing took place on FContour, a copy, so cancelling leaves the source as it was.
  if (Canceled()) {
    FSrcContour = nullptr;
  } else {
    // The whole edit is one step of the model's history.
    if (changed && Undo())
      Undo()->Changing(FObject, TranslateText("Редактирование контура"));
    // A separate list is turned back to the object's plane, which leaves FContour in its shown
    // placement.
    T2DElemList back;
    back.AddList(*FContour, true);
    back.Transform(InvertMatrix2D(FContMatrix));
    FSrcContour->Clear();
    FSrcContour->AddList(back, true);
    FSrcContour = nullptr;
    FObject->FullBuild();
  }
  if (FOldCamera) {
    if (FAnimateCamera)
      DS()->Camera()->AnimateTo(FOldCamera.get());
    else
      DS()->Camera()->Assign(FOldCamera.get());
  }
  FObject = nullptr;
  FCurElem = nullptr;
  if (Options()->SelectionUsingShift() && FOldSelection)
    Model()->RestoreSelection(FOldSelection.get());
}

// Adds a history step and opens the model's pending changes on the first one after loading. The
// count is tested before Changed, which would otherwise raise it for the loaded state as well.
void TContourEditorAction::ContourChanged()
{
  if (!FPendChanges && FContour->HistoryCount() > 0) {
    // The first step is the state loaded at start: editing that changes nothing never
    // opens the model's pending changes.
    if (Undo())
      Undo()->BeginPendingChanges();
    FPendChanges = true;
  }
  FContour->Changed();
  DoContentChanged();
  DS()->Repaint();
}

void TContourEditorAction::DoContentChanged()
{
  if (OnContentChanged)
    OnContentChanged(this);
}

void TContourEditorAction::DoElemChanged(T2DElement* Elem)
{
  if (OnElemChanged)
    OnElemChanged(Elem);
}

// Ends the tool and drops the selection first, since they may hold pointers to elements that the
// step replaces. ContourChanged is avoided because it would record the undo as a new step.
void TContourEditorAction::UndoLast()
{
  FinishChild();
  ClearSelection();
  FCurElem = nullptr;
  FContour->Undo();
  DoContentChanged();
  DS()->Repaint();
}

void TContourEditorAction::RedoLast()
{
  FinishChild();
  ClearSelection();
  FCurElem = nullptr;
  FContour->Redo();
  DoContentChanged();
  DS()->Repaint();
}

// Refuses while the history has a step to undo or redo; the cancel menu item then asks for
// confirmation and calls Cancel itself.
bool TContourEditorAction::CanCancel() { return TBaseAction::CanCancel() && !CanUndo() && !CanRedo(); }

bool TContourEditorAction::GetContourGabarits(T2DPoint& Min, T2DPoint& Max)
{
  if (!FObject || !FContour || FContour->Count() == 0)
    return false;
  FContour->Gabarits(Min, Max);
  return true;
}

void TContourEditorAction::DeleteAux()
{
  ClearSelection();
  FAuxContour->Clear();
  FBindPoints2D.clear();
}

bool TContourEditorAction::HasAuxElems() const { return FAuxContour->Count() > 0 || !FBindPoints2D.empty(); }

void TContourEditorAction::FuseContour()
{
  ClearSelection();
  MergeOverlappingElems(*FContour);
  ContourChanged();
}

void TContourEditorAction::ExternalContourChange()
{
  ContourChanged();
  if (auto* editor = dynamic_cast<TElemEditorSubAction*>(ChildAction())) {
    // Read before FinishChild ends the editor. The element may be gone after the outside change,
    // so the editor is reopened only if the contour still holds it.
    T2DElement* elem = editor->OrigElem();
    FinishChild();
    if (elem && FContour->IndexOf(elem) >= 0)
      EditElement(elem);
  }
  DS()->Repaint();
}

// ---- tools ----

TBaseAction* TContourEditorAction::RunTool(const TActionClass& Action, bool ReplacesRunning)
{
  // Joins the old tool's controls leaving and the new one's arriving into one panel update.
  TPanelUpdate update(Params().get());
  if (ReplacesRunning)
    FinishChild();
  return TBaseAction::RunSubAction(Action);
}

void TContourEditorAction::AddLine() { RunSubAction<TAddLineSubAction>(); }

TElemEditorSubAction* TContourEditorAction::EditElement(T2DElement* Elem)
{
  auto* editor = RunSubAction<TElemEditorSubAction>();
  editor->EditElem(Elem);
  return editor;
}

// The ortho mode of one tool must not carry over to the next; ChildFinished ends it as well.
void TContourEditorAction::BeforeSubAction()
{
  TBaseAction::BeforeSubAction();
  EndOrtho();
}

void TContourEditorAction::ChildFinished()
{
  TBaseAction::ChildFinished();
  EndOrtho();
}

// The editor's own image is set after the base call, so it stands whatever the base put there.
void TContourEditorAction::OnFinishChanged()
{
  TBaseAction::OnFinishChanged();
  if (FFinishBtn && FBtnImages)
    FFinishBtn->SetImageIndex(FBtnImages->Finish);
}

// ---- finish and cancel controls ----

void TContourEditorAction::AddFinishCancelButtons()
{
  AddFinishBtn(TranslateText("Закончить редактирование"), true, true);
  AddCancelMenu(TranslateText("Отменить редактирование"));
}

void TContourEditorAction::AddFinishBtn(const std::string& Caption, bool OnMenu, bool OnBar)
{
  if (!Params())
    return;
  auto finish = [this](IDynControl*) { Close(); };
  if (OnBar) {
    FFinishBtn = Params()->AddButton(Caption);
    FFinishBtn->SetShortCut(CtrlEnter);
    FFinishBtn->SetImageIndex(FBtnImages->Finish);
    FFinishBtn->SetOnChange(finish);
  }
  if (OnMenu) {
    FMenuFinish = Params()->AddMenuItem(Caption);
    FMenuFinish->SetOnChange(finish);
  }
}

void TContourEditorAction::AddCancelMenu(const std::string& Caption)
{
  if (!Params())
    return;
  FMenuCancel = Params()->AddMenuItem(Caption);
  FMenuCancel->SetOnChange([this](IDynControl*) {
    if (CanUndo() || CanRedo()) {
      if (TDialogs::MsgDlgYesNo(TranslateText("Контур отредактирован. Отменить внесенные изменения?"),
                                mtConfirmation))
        Cancel();
    } else {
      Cancel();
    }
  });
}

void TContourEditorAction::HideFinishButtons()
{
  if (FFinishBtn)
    FFinishBtn->SetVisible(false);
  if (FMenuFinish)
    FMenuFinish->SetVisible(false);
}

void TContourEditorAction::HideCancelButtons()
{
  if (FMenuCancel)
    FMenuCancel->SetVisible(false);
}

void TContourEditorAction::HideFinishCancelButtons()
{
  HideFinishButtons();
  HideCancelButtons();
}

// ---- view ----

void TContourEditorAction::ViewAll(bool DualMode, bool ASelected)
{
  TDesigner3D* ds = DS();
  TViewport3D* viewport = ds->ActiveViewport();
  auto ownViewAll = [&] {
    if (viewport)
      viewport->ViewAll(0, false);
    else
      ds->ViewAll(0, false);
  };
  T2DPoint lo, hi;
  // The selection gives the box if asked for and not empty, else the whole contour does; without
  // either the viewport fits its own content.
  if (ASelected && !FSelList.empty()) {
    T2DRect r = FSelList.front()->Rect();
    for (const T2DElement* e : FSelList)
      r.Union(e->Rect());
    // Widened so that a single horizontal or vertical line does not give a box of zero size.
    lo = T2DPoint(r.Left - Eps, r.Bottom - Eps);
    hi = T2DPoint(r.Right + Eps, r.Top + Eps);
  } else if (!GetContourGabarits(lo, hi)) {
    ownViewAll();
    return;
  }
  TCamera3D* camera = ds->Camera();
  const double oldScale = camera->Scale(), oldX = camera->MoveX(), oldY = camera->MoveY();
  // With scale 1 and no move the projected box can be measured free of the current zoom; the old
  // values are kept for the way back.
  camera->SetScale(1);
  camera->SetMoveX(0);
  camera->SetMoveY(0);
  const TMatrix4 m = MultiplyMatrices(camera->TransformMatrix(), FObjMatrix);
  const TVector3d a = TransformPointPerspective(TVector3d(lo.x, lo.y, 0), m);
  const TVector3d b = TransformPointPerspective(TVector3d(hi.x, hi.y, 0), m);
  const double w = std::fabs(b.x - a.x), h = std::fabs(b.y - a.y);
  if (w < Eps || h < Eps) {
    camera->SetScale(oldScale);
    camera->SetMoveX(oldX);
    camera->SetMoveY(oldY);
    ownViewAll();
    return;
  }
  const double vpLeft = viewport ? viewport->Left() : 0, vpRight = viewport ? viewport->Right() : 1;
  const double vpBottom = viewport ? viewport->Bottom() : 0, vpTop = viewport ? viewport->Top() : 1;
  const int cw = ds->Width(), ch = ds->Height();
  const int margin = (viewport ? viewport->WWidth() : cw) / 10;
  // The view spans 2 units. With no viewport and a width of 1000 pixels the margin is 100 on
  // either side, leaving 2 - 0.4 = 1.6; a box 0.4 wide then gives a scale of 4.
  const double sx = cw > 0 ? ((vpRight - vpLeft) * 2 - 2.0 / cw * 2 * margin) / w : 1;
  const double sy = ch > 0 ? ((vpTop - vpBottom) * 2 - 2.0 / ch * 2 * margin) / h : 1;
  const double scale = std::min(sx, sy);
  // The box's centre goes to the viewport's centre; moves are control pixels.
  const double cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2;
  // With no viewport, a scale of 4, cx = 0.1 and 1000 pixels this is (1 - 1 - 0.4) * 500 = -200.
  const double mx = ((vpLeft + vpRight) - 1 - scale * cx) * cw / 2;
  const double my = ((vpBottom + vpTop) - 1 - scale * cy) * ch / 2;
  // In dual mode a view that already fits switches to the viewport's own fit, so repeated calls
  // can alternate between the two.
  if (DualMode && std::fabs(scale - oldScale) < Eps && std::fabs(mx - oldX) < Eps && std::fabs(my - oldY) < Eps) {
    ownViewAll();
    return;
  }
  camera->SetScale(scale);
  camera->SetMoveX(mx);
  camera->SetMoveY(my);
}

bool TContourEditorAction::IsContourFullyVisible()
{
  T2DPoint lo, hi;
  // Also rules out a null FObject, which is dereferenced below.
  if (!GetContourGabarits(lo, hi))
    return false;
  const TMatrix4 global = FObject->GlobalMatrix();
  const T2DPoint a = DS()->ModelToScreen(TransformPoint(TVector3d(lo.x, lo.y, 0), global));
  const T2DPoint b = DS()->ModelToScreen(TransformPoint(TVector3d(hi.x, hi.y, 0), global));
  return a.x > 0 && a.x < DS()->Width() && b.x > 0 && a.y < DS()->Height();
}

// ---- conversions ----

T2DPoint TContourEditorAction::ScreenToContour(double x, double y) const
{
  TVector3d pos, dir, hit;
  DS()->GetRayFromPoint(x, y, pos, dir);
  // A ray parallel to the plane has no hit and yields (0, 0), which callers cannot tell from a
  // real hit at the origin.
  if (!IntersectLinePlane(pos, dir, FObjPlane, hit))
    return T2DPoint(0, 0);
  const TVector3d p = TransformPoint(hit, FInvObjMatrix);
  return T2DPoint(p.x, p.y);
}

T2DPoint TContourEditorAction::ContourToScreen(const T2DPoint& P)
{
  return DS()->ModelToScreen(ContourToGlobal(P));
}

// The way back from ScreenToContour: FInvObjMatrix there is the inverse of the matrix used here.
TVector3d TContourEditorAction::ContourToGlobal(const T2DPoint& P) const
{
  return TransformPoint(TVector3d(P.x, P.y, 0), FObjMatrix);
}

double TContourEditorAction::MMPerPixel() const { return DS()->MillimetersInPixel(); }
