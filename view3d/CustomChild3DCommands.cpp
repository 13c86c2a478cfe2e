// The 3D document window: its commands on the model and the view, and the program
// settings applied to them.
#include "view3d/CustomChild3D.h"

#include "furniture/FurnPanel.h"
#include "furniture/FurnitureInfo.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Construction3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Layer3D.h"
#include "kernel3d/LightSource.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/Renderer.h"
#include "kernel3d/SolidBody.h"
#include "kernel3d/Undo3D.h"
#include "services/Dialogs.h"
#include "services/Format.h"
#include "services/Localization.h"
#include "settings/MvrParams.h"
#include "view3d/GLBackground.h"
#include "view3d/Window3DOptions.h"
#include "widgets/CursorOffsetForm.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// Action gets a list before its members, and List itself is never passed to it. Count is read
// again at each step, so an action may recolour or hide objects, but removing or reordering them
// here would make the index skip some.
void ForEachObject(T3DObjectList* List, const std::function<void(TObject3D*)>& Action)
{
  for (int i = 0; i < List->Count(); ++i) {
    TObject3D* obj = (*List)[i];
    Action(obj);
    if (obj->IsList())
      ForEachObject(static_cast<T3DObjectList*>(obj), Action);
  }
}

bool IsLimits(const TObject3D* Obj) { return dynamic_cast<const TModelLimits*>(Obj) != nullptr; }

// Searches to any depth and stops at the first picked object. The pick of List itself is not
// looked at, so callers test that separately.
bool ContainsPicked(T3DObjectList* List)
{
  for (int i = 0; i < List->Count(); ++i) {
    TObject3D* obj = (*List)[i];
    if (obj->GetPicked() || (obj->IsList() && ContainsPicked(static_cast<T3DObjectList*>(obj))))
      return true;
  }
  return false;
}

// A list stays visible when it is picked or holds something picked. With panels A and B in a block
// and only A picked, the block is shown and B is hidden. A list with no pick inside is switched as
// a whole and its members keep their own flags, so a picked block does not lose its parts.
void ShowOnlyPicked(TObject3D* Obj)
{
  if (Obj->IsList()) {
    auto* list = static_cast<T3DObjectList*>(Obj);
    const bool contains = ContainsPicked(list);
    list->SetVisible(Obj->GetPicked() || contains);
    // Single objects are only ever hidden here, never shown. The overall-size frame and auxiliary
    // lines are left as they are, picked or not.
    if (contains)
      for (int i = 0; i < list->Count(); ++i)
        ShowOnlyPicked((*list)[i]);
  } else if (!Obj->GetPicked() && !IsLimits(Obj) && !dynamic_cast<TAuxLine3D*>(Obj)) {
    Obj->SetVisible(false);
  }
}

// 0 to 5: +X, +Y, +Z, -X, -Y, -Z.
TVector3d AxisVector(int Index)
{
  switch (Index) {
  case 0: return {1, 0, 0};
  case 1: return {0, 1, 0};
  case 2: return {0, 0, 1};
  case 3: return {-1, 0, 0};
  case 4: return {0, -1, 0};
  case 5: return {0, 0, -1};
  default: throw Exception("Invalid direction");
  }
}

} // namespace

// ---- command management ----

TRootActionClass TCustomChild3D::ActionClass() const { return FControl3D->ActionClass(); }
void TCustomChild3D::SetActionClass(TRootActionClass Value) { FControl3D->SetActionClass(Value); }
// Null when there is no control or no command, so the methods below need to test only this result.
TBaseAction* TCustomChild3D::CurAction() const { return FControl3D ? FControl3D->CurAction() : nullptr; }

TBaseAction* TCustomChild3D::ActiveAction() const
{
  TBaseAction* root = CurAction();
  return root ? root->ActiveAction() : nullptr;
}

void TCustomChild3D::SetDefaultAction() { SetActionClass(DefaultActionClass()); }

// Test is called on each command in turn until it returns true, and it may have effects of its
// own: MeasureMode uses it to switch a running measurement.
TBaseAction* TCustomChild3D::FindAction(const std::function<bool(TBaseAction*)>& Test) const
{
  for (TBaseAction* a = ActiveAction(); a; a = a->OwnerAction())
    if (Test(a))
      return a;
  return nullptr;
}

// The caller owns the editor object it gets, and each call asks the hook again, so Is2DEditor
// obtains one and drops it at once.
std::unique_ptr<IContourEditor3D> TCustomChild3D::Editor2D() const
{
  const auto& editorOf = Window3DHooks().ContourEditor;
  // With no hook set the window behaves as if no contour editor ever runs: undo, redo, selection
  // and fitting all go to the model.
  if (!editorOf)
    return nullptr;
  for (TBaseAction* a = CurAction(); a; a = a->ChildAction())
    if (std::unique_ptr<IContourEditor3D> editor = editorOf(a))
      return editor;
  return nullptr;
}

TProjection3d TCustomChild3D::Projection3d()
{
  // The running command's own projection has priority over the one kept in the options.
  if (TBaseAction* root = CurAction())
    return root->GetProjection3d();
  return FActionOptions->GetProjection3d();
}

void TCustomChild3D::SetProjection3d(TProjection3d Value)
{
  if (TBaseAction* root = CurAction())
    root->SetProjection3d(Value);
}

bool TCustomChild3D::CanBeClosed()
{
  // A root command in a modal state refuses the closing before the base class is asked. The
  // message only explains the refusal, so a failure to show it must not change the answer.
  if (TBaseAction* root = CurAction(); root && root->HasModalState()) {
    try {
      TDialogs::MsgBox(TranslateText("Перед закрытием необходимо завершить текущую команду"));
    } catch (const std::exception&) {
      // Without a dialog seam the refusal alone says it.
    }
    return false;
  }
  return TCustomChild::CanBeClosed();
}

// With no command at all the answer is false, as it is when the root command cannot be cancelled.
bool TCustomChild3D::CanBeSaved() { return CurAction() && CurAction()->CanCancel(); }

void TCustomChild3D::UpdateHint()
{
  if (TBaseAction* root = CurAction())
    root->HintChanged();
}

void TCustomChild3D::PositionChanged()
{
  TCustomChild::PositionChanged();
  if (TBaseAction* root = CurAction())
    root->Pos3Changed();
}

void TCustomChild3D::SelectAll()
{
  if (std::unique_ptr<IContourEditor3D> editor = Editor2D())
    editor->SelectAll();
  else
    FControl3D->SelectAll();
}

void TCustomChild3D::ViewAll()
{
  // Drawing from a picture is switched off first, because the fit is about to change the view.
  FControl3D->SetDrawFromBitmap(false);
  TCamera3D* camera = FDS->Camera();
  // BeginAnimate and EndAnimate must stay paired. The handler below closes the animation and
  // passes the exception on, so a failed fit does not leave the camera animating.
  camera->BeginAnimate();
  try {
    if (std::unique_ptr<IContourEditor3D> editor = Editor2D())
      editor->ViewAll(true, false);
    else
      FDS->ViewAll(-1, false);
  } catch (...) {
    camera->EndAnimate();
    throw;
  }
  camera->EndAnimate();
}

void TCustomChild3D::Render()
{
  FMainForm->BeginProgress(TranslateText("Тонирование изображения"));
  // The progress callback captures this window, so the tracing must not outlive it.
  FControl3D->RayCast(true, true, true, [this](int Progress) { DoProgress(Progress); }, {}, 0, 0);
}

void TCustomChild3D::CancelRender() { FControl3D->AbortRendering(); }

void TCustomChild3D::Rebuild()
{
  if (const auto& notify = FActionOptions->NotifyWnd())
    notify->Clear();
  // The highlighted edge is dropped before the geometry it was taken from is built again;
  // UpdateSettings does the same before it changes the accuracy.
  if (TBaseAction* root = CurAction())
    root->HideEdge();
  FModel->Build();
  // Drilling is a separate pass after Build, so each fastener meets the finished model and not one
  // that is half built.
  ForEachObject(FModel, [](TObject3D* Obj) {
    if (auto* fastener = dynamic_cast<TFastener*>(Obj))
      fastener->DrillHoles();
  });
}

// ---- undo ----

bool TCustomChild3D::CanUndo() const
{
  // While a contour editor runs, its own history answers and the model's history is not consulted.
  // UndoLast and RedoLast choose in the same way, so what the host enables matches what the
  // command will do.
  if (std::unique_ptr<IContourEditor3D> editor = Editor2D())
    return editor->CanUndo();
  return FUndo->UCount() > 0;
}

bool TCustomChild3D::CanRedo() const
{
  if (std::unique_ptr<IContourEditor3D> editor = Editor2D())
    return editor->CanRedo();
  return FUndo->RCount() > 0;
}

void TCustomChild3D::UndoLast()
{
  if (std::unique_ptr<IContourEditor3D> editor = Editor2D()) {
    editor->UndoLast();
    return;
  }
  // The running command gives way to the default one before the history steps, so it does not go
  // on working with objects that the step may remove or replace.
  SetDefaultAction();
  FUndo->Undo(1);
}

void TCustomChild3D::RedoLast()
{
  if (std::unique_ptr<IContourEditor3D> editor = Editor2D()) {
    editor->RedoLast();
    return;
  }
  SetDefaultAction();
  FUndo->Redo(1);
}

// Marks the document as changed and due for autosave and drops the cached model state. The
// interface is refreshed last, so a host that asks for ModelState during the refresh gets fresh
// values.
void TCustomChild3D::UndoChanged()
{
  FContentChanged = true;
  ModelStateChanged();
  FNeedAutoSave = true;
  if (TBaseAction* active = ActiveAction())
    active->AfterUndoRedo();
  FMainForm->UpdateInterface();
}

void TCustomChild3D::BeforeRedoUndo()
{
  if (TBaseAction* active = ActiveAction()) {
    bool finish = false;
    // The active command decides through finish whether it can live through the step. If it
    // cannot, the default command takes its place before the history moves.
    active->BeforeUndoRedo(finish);
    if (finish)
      SetDefaultAction();
  }
}

// ---- cursor ----

void TCustomChild3D::CursorToClosestLine()
{
  if (TBaseAction* a = ActiveAction())
    a->CursorToClosestLine();
}

void TCustomChild3D::CursorToClosestPoint()
{
  if (TBaseAction* a = ActiveAction())
    a->CursorToClosestPoint();
}

void TCustomChild3D::CursorToMiddleOfLine()
{
  if (TBaseAction* a = ActiveAction())
    a->CursorToMiddleOfLine();
}

void TCustomChild3D::CursorMoveDxDyDz()
{
  TBaseAction* active = ActiveAction();
  if (!active)
    return;
  TCamera3D* camera = FDS->Camera();
  const TWindow3DHooks& hooks = Window3DHooks();
  TVector3d pos;
  // When the view cannot turn, the offset is typed in the plane of the screen: 10 and 5 move the
  // cursor 10 along the camera's right direction and 5 along its up direction. Otherwise the three
  // offsets run along the model axes.
  if (camera->FixedProjection() || active->DisableRotation() || Is2DEditor()) {
    double dx = 0, dy = 0;
    // A hook, when set, replaces the dialog. A cancelled input returns before anything is logged
    // or moved.
    const bool ok = hooks.InputOffsetDxDy ? hooks.InputOffsetDxDy(dx, dy) : InputOffsetDxDy(dx, dy, this);
    if (!ok)
      return;
    active->WriteLog(Format("OFFSET2D (%f, %f)", {dx, dy}));
    pos = active->Pos3() + camera->RightDirection() * dx + camera->UpDirection() * dy;
  } else {
    double dx = 0, dy = 0, dz = 0;
    const bool ok =
        hooks.InputOffsetDxDyDz ? hooks.InputOffsetDxDyDz(dx, dy, dz) : InputOffsetDxDyDz(dx, dy, dz, this);
    if (!ok)
      return;
    active->WriteLog(Format("OFFSET3D (%f, %f, %f)", {dx, dy, dz}));
    pos = active->Pos3() + TVector3d(dx, dy, dz);
  }
  const TPoint p = FDS->ModelCoordToScreen(pos);
  int x = p.X, y = p.Y;
  active->AdjustPointAndCameraToViewport(x, y);
  active->MoveCursor(x, y, true);
  // Moving the cursor can itself raise mouse events. They are marked to be skipped and the queue
  // is drained here, before the exact position is set, so that none of them replaces it with a
  // point worked out from pixels.
  active->SkipMouseMoveEvents();
  QCoreApplication::processEvents();
  // The position is given in model coordinates and not read back from x and y, which are whole
  // pixels and would lose the fraction of a typed offset.
  active->SetPos3(pos);
  active->FixPos3(pos, x, y);
  active->DoMove(x, y);
}

// Moves the 3D cursor one step along side, up or depth, scrolling the view if the target is
// outside it. A command must be running; KeyDown checks that before it calls.
void TCustomChild3D::StepCursor(uint16_t Key)
{
  TBaseAction* root = CurAction();
  TCamera3D* camera = FDS->Camera();
  TVector3d side, up, depth;
  if (camera->FixedProjection()) {
    depth = camera->ViewDirection();
    up = camera->UpDirection();
    // Between two vectors * gives a number, as the depth test below shows, while / gives a vector
    // square to both.
    side = up / depth;
    // A zero depth makes keys 33 and 34 leave the position where it was while rotation is
    // disabled.
    if (ActiveAction()->DisableRotation())
      depth = TVector3d(0, 0, 0);
  } else {
    int xi = 0, yi = 1, zi = 2;
    FDS->FindObservedPlane(xi, yi, zi);
    side = AxisVector(xi);
    up = AxisVector(yi);
    depth = AxisVector(zi);
    // The signs of the axes are settled by where they fall on the screen. If the origin projects
    // to x = 250 and the +X end to x = 300, the difference is 50, so side becomes -X and a
    // positive step goes towards smaller x. The up axis is turned likewise towards smaller y.
    const T2DPoint origin = FDS->ModelToScreen(TVector3d(0, 0, 0));
    if (FDS->ModelToScreen(side).x - origin.x > 0)
      side = side * -1.0;
    if (FDS->ModelToScreen(up).y - origin.y > 0)
      up = up * -1.0;
    // Depth is made to point the way the camera looks, so key 33 moves away from the viewer and
    // key 34 towards them from either side of the model.
    if (depth * camera->ViewDirection() < 0)
      depth = depth * -1.0;
  }
  TMvrParams* params = MvrParams();
  // An enabled grid sets the step, so the cursor advances by whole cells. Without a grid the step
  // comes from the settings, or is 10 when there are no settings.
  const double step = FActionOptions->GridEnabled() ? FActionOptions->GridSize()
                                                   : (params ? params->Drawing().CursorStep : 10.0);
  double dx = 0, dy = 0, dz = 0;
  switch (Key) {
  case 37: dx = step; break;
  case 39: dx = -step; break;
  case 38: dy = step; break;
  case 40: dy = -step; break;
  case 33: dz = step; break;
  case 34: dz = -step; break;
  default: break;
  }
  const TVector3d pos = root->Pos3() + side * dx + up * dy + depth * dz;
  TPoint p = FDS->ModelCoordToScreen(pos);
  const int w = FDS->Width(), h = FDS->Height();
  double moveX = camera->MoveX(), moveY = camera->MoveY();
  // A target outside the view is brought 10 inside the nearest edge. At X = -30 moveX grows by 40;
  // at X = w + 20 it falls by 30. MoveY has the opposite sign, because it grows against the
  // direction of screen Y.
  if (p.X < 0)
    moveX -= p.X - 10;
  else if (p.X > w)
    moveX -= p.X + 10 - w;
  if (p.Y < 0)
    moveY += p.Y - 10;
  else if (p.Y > h)
    moveY += p.Y + 10 - h;
  if (moveX != camera->MoveX() || moveY != camera->MoveY())
    FDS->MoveTo(moveX, moveY);
  // Projected again, because scrolling the view changes the pixel that the same model point falls
  // on.
  p = FDS->ModelCoordToScreen(pos);
  root->SetPos3(pos);
  root->SetPointParams(true, false, bptEnd);
  root->DoMove(p.X, p.Y);
  root->MoveCursor(p.X, p.Y, true);
}

// ---- keys ----

void TCustomChild3D::KeyDown(uint16_t& Key, TShiftState Shift)
{
  TBaseAction* root = CurAction();
  if (!root)
    return;
  // The command sees the key first, and the switch then tests whatever Key holds afterwards. The
  // cases that handle a key set it to 0 to tell the host so.
  root->OnKeyDown(FControl3D.get(), Key, Shift);
  switch (Key) {
  case 13:
    if (TBaseAction* active = ActiveAction())
      active->DoClick(Shift);
    Key = 0;
    break;
  case 33:
  case 34:
  case 37:
  case 38:
  case 39:
  case 40:
    StepCursor(Key);
    Key = 0;
    break;
  case 107:
    // Zooms about the last mouse position. The other key divides by the same factor, so one press
    // of each restores the scale: 2.0 becomes 2.1 and then 2.0 again.
    FDS->SetScaleFromPoint(FDS->Camera()->Scale() * 1.05, root->PrevMousePos());
    Key = 0;
    break;
  case 109:
    FDS->SetScaleFromPoint(FDS->Camera()->Scale() / 1.05, root->PrevMousePos());
    Key = 0;
    break;
  // Left unhandled on purpose of its value: Key is not cleared and InheritedKeyDown is not called,
  // so the host gets it back as it stands.
  case 115:
    break;
  default:
    InheritedKeyDown(Key, Shift);
    break;
  }
}

void TCustomChild3D::KeyUp(uint16_t& Key, TShiftState Shift)
{
  if (TBaseAction* root = CurAction())
    root->OnKeyUp(FControl3D.get(), Key, Shift);
}

// ---- visibility ----

void TCustomChild3D::SetVisibility(bool Visible)
{
  // The picks are copied before any flag changes, so the loop below does not depend on the model's
  // selection staying the same. An object both selected and highlighted is set twice, with the
  // same result.
  std::vector<TObject3D*> picked;
  for (int i = 0; i < FModel->SelectionCount(); ++i)
    picked.push_back(FModel->GetSelections(i));
  for (int i = 0; i < FModel->HighlightCount(); ++i)
    picked.push_back(FModel->GetHighlights(i));
  for (TObject3D* obj : picked) {
    // For a picked layer the flag goes to its direct members and the layer's own flag is left
    // alone.
    if (auto* layer = dynamic_cast<TLayer3D*>(obj)) {
      for (int i = 0; i < layer->Count(); ++i)
        (*layer)[i]->SetVisible(Visible);
    } else {
      obj->SetVisible(Visible);
    }
  }
  // The cached state is dropped before the host refreshes its interface, which may ask for it.
  ModelStateChanged();
  FModel->UnPickAll();
  FMainForm->UpdateInterface();
  FDS->Repaint();
}

void TCustomChild3D::HideSelection() { SetVisibility(false); }
void TCustomChild3D::MakeSelectionVisible() { SetVisibility(true); }

void TCustomChild3D::HideNonselectedObjects()
{
  std::vector<TObject3D*> layers;
  GetLayersList(&layers);
  auto treat = [](T3DObjectList* List) {
    for (int i = 0; i < List->Count(); ++i)
      ShowOnlyPicked((*List)[i]);
  };
  if (!layers.empty()) {
    // Hidden layers are passed over, and the layer objects themselves are never hidden; only what
    // they hold is treated. Without layers the work is limited to the active root, when there is
    // one.
    for (TObject3D* layer : layers)
      if (layer->Visible())
        treat(static_cast<T3DObjectList*>(layer));
  } else {
    treat(FDS->ActiveRoot() ? FDS->ActiveRoot() : FModel);
  }
  ModelStateChanged();
  FModel->UnPickAll();
  FMainForm->UpdateInterface();
  FDS->Repaint();
}

void TCustomChild3D::MakeAllVisible()
{
  ForEachObject(FModel, [](TObject3D* Obj) {
    // Frames, layers and light sources keep their own visibility, so a layer that was switched off
    // stays off even though the objects in it are marked visible.
    if (!IsLimits(Obj) && !dynamic_cast<TLayer3D*>(Obj) && !dynamic_cast<TLightSource*>(Obj))
      Obj->SetVisible(true);
  });
  ModelStateChanged();
  FModel->UnSelectAll();
  FMainForm->UpdateInterface();
  FDS->Repaint();
}

void TCustomChild3D::HideFasteners()
{
  ForEachObject(FModel, [](TObject3D* Obj) {
    if (dynamic_cast<TFastener*>(Obj))
      Obj->SetVisible(false);
  });
  FMainForm->UpdateInterface();
  ModelStateChanged();
  FDS->Repaint();
}

// The walk has no early exit, so it covers the whole model. A hidden layer counts here, whereas
// InvisibleObjects in the model state leaves layers out.
bool TCustomChild3D::IsThereInvisibleObjs() const
{
  bool found = false;
  ForEachObject(FModel, [&found](TObject3D* Obj) {
    if (!IsLimits(Obj) && !Obj->Visible())
      found = true;
  });
  return found;
}

// Looks only at the top level of the model and answers for the first frame found. NewLayer keeps
// the frame out of the layers, so it can still be found there.
bool TCustomChild3D::LimitsVisible() const
{
  for (int i = 0; i < FModel->Count(); ++i)
    if (IsLimits((*FModel)[i]))
      return (*FModel)[i]->Visible();
  return false;
}

void TCustomChild3D::SetLimitsVisible(bool Value)
{
  ForEachObject(FModel, [Value](TObject3D* Obj) {
    if (auto* limits = dynamic_cast<TModelLimits*>(Obj)) {
      limits->SetVisible(Value);
      limits->Rebuild();
    }
  });
  FDS->Repaint();
}

// The summary is worked out only when it is asked for after a change. The reference is to the
// window's own copy, which the next update rewrites, so a caller that needs the old values must
// copy them.
const TCustomChild3D::TModelState& TCustomChild3D::ModelState()
{
  if (!FModelState->Valid) {
    FModelState->Update(FModel);
    FModelState->Valid = true;
  }
  return *FModelState;
}

void TCustomChild3D::TModelState::Update(T3DObjectList* Root)
{
  // The reset clears every flag and counter so that the totals do not add up over calls. Valid is
  // carried across it, because ModelState is what sets it.
  const bool valid = Valid;
  *this = TModelState{};
  Valid = valid;
  ForEachObject(Root, [this](TObject3D* Obj) {
    if (!Obj->Visible() && !dynamic_cast<TLayer3D*>(Obj) && !IsLimits(Obj))
      InvisibleObjects = true;
    // Lists are sorted by the first class that matches and skip the tests for single objects. A
    // list matching none of them, such as a layer, sets no kind of its own, but the walk still
    // goes on to its members.
    if (Obj->IsList()) {
      if (dynamic_cast<TAsmKit*>(Obj)) {
        AsmKitExists = ElemsExists = true;
      } else if (dynamic_cast<TFurnBlock*>(Obj)) {
        BlockExists = ElemsExists = true;
        // A block with a datum mode counts as furniture as well as a block.
        if (TFurnitureInfo::DatumMode(Obj) != fdmNone)
          FurnitureExists = true;
      } else if (dynamic_cast<TFurnAsm*>(Obj)) {
        AssemblyExists = ElemsExists = true;
      } else if (dynamic_cast<TDraftBlock*>(Obj)) {
        DraftExists = ElemsExists = true;
      }
      return;
    }
    if (dynamic_cast<TAuxLine3D*>(Obj))
      AuxExists = ElemsExists = true;
    else if (dynamic_cast<TPlane3DObject*>(Obj))
      Elem2DExists = ElemsExists = true;
    else if (dynamic_cast<TFastener*>(Obj))
      FurnitureExists = ElemsExists = true;
    // These tests are independent, so one object can add to several totals. TriMeshCount includes
    // the frames: with two ordinary meshes and one frame it is 3 and ModelLimitsCount is 1. A
    // frame alone does not set ElemsExists.
    if (dynamic_cast<TTriMesh*>(Obj)) {
      ++TriMeshCount;
      if (IsLimits(Obj))
        ++ModelLimitsCount;
      else
        ElemsExists = true;
    }
    if (dynamic_cast<TSolidBody*>(Obj))
      SolidBodyExists = true;
    if (auto* panel = dynamic_cast<TFurnPanel*>(Obj)) {
      ++PanelCount;
      PanelExists = true;
      PlasticExists = PlasticExists || panel->Plastics().Count() > 0;
      ButtExists = ButtExists || panel->Butts().Count() > 0;
      CutExists = CutExists || panel->Cuts().Count() > 0;
    }
  });
}

// ---- layers ----

int TCustomChild3D::GetLayersList(std::vector<TObject3D*>* List) const { return FActionOptions->GetLayersList(List); }

TLayer3D* TCustomChild3D::NewLayer()
{
  SetDefaultAction();
  // Counted before the new layer is added, so the count both gives the name (two layers make the
  // next number 3) and tells whether this is the first layer.
  const int count = GetLayersList(nullptr);
  FUndo->BeginOper(TranslateText("Добавление слоя"));
  TLayer3D* layer = nullptr;
  try {
    auto made = TObject3D::Create<TLayer3D>(FDS);
    made->SetName(Format(TranslateText("Слой%d"), {count + 1}));
    layer = FModel->Add(std::move(made));
    FUndo->Added(layer);
    // The first layer takes over all top-level objects except the frame. The loop runs backwards
    // because each object leaves the model's list as it changes owner, and each goes to the front
    // of the layer, so A, B, C keep their order.
    if (count == 0)
      for (int i = FModel->Count() - 1; i >= 0; --i) {
        TObject3D* obj = (*FModel)[i];
        if (obj == layer || IsLimits(obj))
          continue;
        // The history must record the owner before it changes, or undo could not put the object
        // back.
        FUndo->OwnerChanging(obj);
        obj->SetOwner(layer);
        obj->SetOwnerIndex(0);
      }
  } catch (...) {
    // The operation is closed on failure too, so later changes do not fall into it. A layer that
    // was already added is made active before the exception goes on.
    FUndo->EndOper();
    if (layer)
      layer->SetActive(true);
    throw;
  }
  FUndo->EndOper();
  layer->SetActive(true);
  return layer;
}

void TCustomChild3D::DeleteLayer(TLayer3D* Layer)
{
  SetDefaultAction();
  FUndo->Delete(Layer, TranslateText("Удаление слоя"));
}

// ---- the overall-size frame ----

TModelLimits* TCustomChild3D::GetModelLimits(bool AddToUndo)
{
  // Returns the first top-level frame or makes one, so the result is never null. The model owns
  // it.
  for (int i = 0; i < FModel->Count(); ++i)
    if (auto* limits = dynamic_cast<TModelLimits*>((*FModel)[i]))
      return limits;
  auto* limits = TObject3D::CreateOwned<TModelLimits>(FModel);
  limits->SetName(TranslateText("Габаритная рамка"));
  limits->SetOwnerIndex(0);
  limits->SetDatumMode(FArticle->DatumMode);
  // Without settings the new frame keeps the size it was created with.
  if (TMvrParams* params = MvrParams()) {
    const TMvrParamsMebelGabarits& g = params->Mebel().Gabarits();
    limits->SetLimitSize(TVector3d(g.Width, g.Height, g.Depth));
  }
  limits->Rebuild();
  if (AddToUndo)
    FUndo->Added(limits, TranslateText("Создание габаритной рамки"));
  return limits;
}

void TCustomChild3D::UpdateGabarits(bool AddToUndo)
{
  TMvrParams* params = MvrParams();
  TModelLimits* limits = nullptr;
  // Unlike GetModelLimits, this search goes into nested lists and keeps the first frame found.
  ForEachObject(FModel, [&limits](TObject3D* Obj) {
    if (!limits)
      limits = dynamic_cast<TModelLimits*>(Obj);
  });
  const bool found = limits != nullptr;
  // A missing frame is created only when the settings want it visible; a hidden one would serve no
  // purpose here.
  if (!limits && params && params->Mebel().Gabarits().Visible) {
    limits = TObject3D::CreateOwned<TModelLimits>(FModel);
    limits->SetName(TranslateText("Габаритная рамка"));
    if (AddToUndo)
      FUndo->Added(limits);
  }
  if (limits && params) {
    // An existing frame is recorded before its values change. A new one was already recorded as
    // added above, so it needs no second entry.
    if (AddToUndo && found)
      FUndo->Changing(limits, TranslateText("Изменение параметров изделия"));
    const TMvrParamsMebelGabarits& g = params->Mebel().Gabarits();
    limits->SetLimitSize(TVector3d(g.Width, g.Height, g.Depth));
    limits->SetColor(g.Color);
    limits->SetVisible(g.Visible);
    limits->SetDatumMode(FArticle->DatumMode);
    limits->SetLCornerAngle(FArticle->LAngle);
    limits->Rebuild();
  }
  FurnMaterialChanged();
  // UndoChanged refreshes the interface as well, so the direct call is made only when no history
  // is written.
  if (!AddToUndo)
    FMainForm->UpdateInterface();
  FDS->ViewAll(-1, false);
}

// ---- measuring ----

void TCustomChild3D::MeasureMode(TMeasure3DMode Mode)
{
  const TWindow3DHooks& hooks = Window3DHooks();
  if (!hooks.StartMeasure || !hooks.SetMeasureMode)
    return;
  // A measurement already running anywhere up the chain is switched to the new mode, and no second
  // one is started over it.
  TBaseAction* running = FindAction([&](TBaseAction* A) { return hooks.SetMeasureMode(A, Mode); });
  if (running)
    return;
  TBaseAction* active = ActiveAction();
  if (!active)
    return;
  TBaseAction* measure = hooks.StartMeasure(active);
  // Distance is the mode a new measurement starts with, so only the other modes are set.
  if (measure && Mode != m3dmDistance)
    hooks.SetMeasureMode(measure, Mode);
}

void TCustomChild3D::MeasureDistance() { MeasureMode(m3dmDistance); }
void TCustomChild3D::MeasureAngle() { MeasureMode(m3dmAngle); }
void TCustomChild3D::MeasureLineAngle() { MeasureMode(m3dmLineAngle); }
void TCustomChild3D::MeasureRadius() { MeasureMode(m3dmRadius); }

// ---- activation and settings ----

void TCustomChild3D::DoActivate()
{
  TCustomChild::DoActivate();
  // Materials pass between windows through the host's list: activation adds the shared ones to
  // this document, and deactivation adds this document's to the shared list. A host may have no
  // such list.
  if (TMaterialList* shared = FMainForm->GetMaterialList())
    FDS->MtList()->AddList(*shared);
  FMainForm->UpdateInterface();
}

void TCustomChild3D::DoDeactivate()
{
  TCustomChild::DoDeactivate();
  if (TMaterialList* shared = FMainForm->GetMaterialList())
    shared->AddList(*FDS->MtList());
}

void TCustomChild3D::UpdateSettings()
{
  TCustomChild::UpdateSettings();
  TMvrParams* params = MvrParams();
  if (!params || !FControl3D)
    return;
  const TMvrParamsGL& gl = params->GLPar();
  const TDraftingState& drafting = params->Drafting();
  TMvrParamsDrawing& drawing = params->Drawing();
  TActionOptions* o = FActionOptions;

  FDS->SetPrecisionDigitsCount(params->Main().DigitsCount);
  FDS->SetSizeDigitsCount(params->Main().DigitsCount);
  UpdateLineColorSet();
  const TColor aux = drafting.LineColors[0].Color;
  if (aux != FDS->AuxLinesColor()) {
    const TColor old = FDS->AuxLinesColor();
    // Only lines that still have the old default colour follow the new one; lines coloured
    // individually keep theirs. The old colour must be read before SetAuxLinesColor replaces it.
    ForEachObject(FModel, [&](TObject3D* Obj) {
      if (dynamic_cast<TAuxLine3D*>(Obj) && Obj->Color() == old)
        Obj->SetColor(aux);
    });
    FDS->SetAuxLinesColor(aux);
  }
  if (gl.Elem2DColor != FDS->PlaneLinesColor()) {
    const TColor old = FDS->PlaneLinesColor();
    ForEachObject(FModel, [&](TObject3D* Obj) {
      if (dynamic_cast<TPlane3DObject*>(Obj) && Obj->Color() == old)
        Obj->SetColor(gl.Elem2DColor);
    });
    FDS->SetPlaneLinesColor(gl.Elem2DColor);
  }
  // Stored modes are clamped before the cast, so a settings value of 7 becomes 4 and not an enum
  // value that does not exist.
  FDS->SetDrawMode(static_cast<TModelDrawMode>(std::clamp(gl.DrawMode, 0, 4)));
  FDS->MtList()->SetDefaultTextureFileName(gl.DefaultTexture);
  FControl3D->Background()->SetColor(gl.BackGrColor);
  FControl3D->Background()->SetTopColor(gl.BackGrColorTop);
  FControl3D->Background()->SetImage(gl.BackGrImage);
  FControl3D->Background()->SetMode(static_cast<TGLBackgroundMode>(std::clamp(gl.BackGrType, 0, 2)));
  FControl3D->SetDrawHoleAxesMode(static_cast<TDrawHoleAxesMode>(std::clamp(gl.ShowHoleAxes, 0, 2)));
  FControl3D->SetDrawHoleAxesOffset(gl.HoleAxesOffset);
  FDS->SetAnimateTime(gl.AnimateEnabled ? gl.AnimateTime : 0);
  FDS->SetAlwaysActiveCurrentLayer(drafting.LayerAvailable);
  FDS->SetLineSmooth(gl.SmoothLines);
  // The accuracy is touched only when it really differs, and the highlighted edge is dropped
  // first.
  if (std::abs(FDS->ModelAccuracy() - gl.SmoothArc) > 1e-9) {
    if (TBaseAction* root = CurAction())
      root->HideEdge();
    FDS->SetModelAccuracy(gl.SmoothArc);
  }
  FControl3D->SetFSAALevel(static_cast<TFSAALevel>(std::clamp(gl.SmoothModel, 0, 4)));
  FControl3D->SetSoftwareRendering(gl.SoftwareRendering);
  // A context keeps the samples it was made with: the settings say what the view has.
  if (FControl3D->RCAvailable())
    params->GLPar().SmoothModel = FSAALevelOfSamples(FControl3D->Samples());
  o->SetActiveColor(gl.ActiveColor);
  o->SetCaptureRectColor(gl.GripColor);
  o->SetScaleFactor(drafting.ZoomFactor);
  o->SetActionMode(gl.ActionMode == 0 ? amMavor7 : amMavor8);
  o->SetSelectionUsingShift(gl.SelectionUsingShift);
  o->SetAutomaticEditorProjection(gl.AutomaticEditorProjection);
  o->SetClickOnMouseUp(params->Main().ClickOnMouseUp);
  o->SetCapturePoints(gl.CapturePoints);
  o->SetSelectAuxObjects(gl.SelectAuxLines);
  o->SetOrthoEnabled(drafting.OrthoOn);
  // The settings keep the zone in degrees and the options take radians: 45 becomes about 0.785.
  o->SetOrthoAngle(drafting.OrthoZone * M_PI / 180);
  o->SetMiddleButtonChangeView(gl.MiddleButtonChangeView);
  o->SetMiddleButtonInvDir(gl.MiddleButtonInvMode);
  o->SetParametrization(params->Mebel().EnableParametrization);
  // A grid step below 0.005 switches the grid off even if it is set to show. StepCursor then uses
  // the cursor step from the settings.
  o->SetGridEnabled(drawing.ShowGrig() && drawing.GridStep >= 0.005);
  o->SetGridSize(drawing.GridStep);
  o->SetGridPointSize(drawing.GridPointSize);
  o->SetCapturePlaneColor(gl.CapturePlaneColor);
  o->SetCapturePlaneColor2(gl.CapturePlaneColor2);
  o->SetCapturePlaneTransparency(gl.CapturePlaneTransparency);
  FActionOptions->SetSelectTopLevelObjects(!gl.SelectObjectsInsideBlocks);
  FActionOptions->SetHighlightFasteners(gl.SelectFasteners);
  FDS->SetC3D(gl.C3DExperimental);
  // Ends and corners can always be captured; middles, centres and intersections are added only if
  // the settings list them.
  TBindPointTypes types = BindPointBit(bptEnd) | BindPointBit(bptCorner);
  auto has = [&](int Element) { return drawing.AutoBinding().Contains(Element); };
  if (has(2))
    types |= BindPointBit(bptMiddle);
  if (has(10))
    types |= BindPointBit(bptCenter);
  if (has(3))
    types |= BindPointBit(bptIntersection);
  o->SetBindingTypes(types);
  o->SetDynamicHighlight(gl.EdgesHighlight);
  // The running command is told after the binding types and colours are in place, so it reads the
  // new values.
  if (TBaseAction* root = CurAction())
    root->ActionOptionsChanged();
  FUndo->SetMaxUndo(gl.UndoCount);
  o->SetNumberingObjects(gl.NumberingObjects);
  if (TMaterialList* shared = FMainForm->GetMaterialList())
    FDS->MtList()->AddList(*shared);
}

void TCustomChild3D::UpdateLineColorSet()
{
  TMvrParams* params = MvrParams();
  if (!params)
    return;
  const TMvrParamsGL& gl = params->GLPar();
  FDS->SetGreyLinesColor(gl.HideLineColor);
  FDS->SetSelectionColor(gl.SelectTexturColor);
  FDS->SetHighlightedColor(gl.HighlightedColor);
  FDS->SetSelectionLinesColor(gl.SelectLineColor);
  FDS->SetLinesColor(params->Drafting().LineColors[1].Color);
  FDS->SetLinesWidth(params->Lines().WidthTolst);
  FDS->SetGreyLinesWidth(params->Lines().WidthTonk);
  // A running contour editor keeps its own line set. It is filled from the widths and selection
  // colour just stored in FDS, so those setters must come first. The highlighted, dynamic and
  // selector colours are fixed and do not follow the settings.
  if (std::unique_ptr<IContourEditor3D> editor = Editor2D()) {
    IContourEditor3D::TLineSet lines;
    lines.LineWidth = lines.SelectedLineWidth = FDS->LinesWidth();
    lines.AuxLineWidth = FDS->GreyLinesWidth();
    lines.AuxLineColor = params->Drafting().LineColors[0].Color;
    lines.HighlightedLineColor = 0xFF00;
    lines.DynamicLineColor = 0xC0C0C0;
    lines.SelectorLineColor = 0xFF00FF;
    lines.SelectedLineColor = FDS->SelectionLinesColor();
    editor->SetLineSet(lines);
  }
}

bool TCustomChild3D::ShowPopupMenu(int X, int Y)
{
  // The host's parameter panel shows the items made here at the point.
  (void)X;
  (void)Y;
  UpdatePopupItems();
  return true;
}

void TCustomChild3D::ModelContentChanged()
{
  // The listener is optional and runs before the host refreshes its interface.
  if (OnModelChanged)
    OnModelChanged(FUndo);
  FMainForm->UpdateInterface();
}

// The materials library gives this program no descriptions of its materials: a
// material stays as it was made.
bool TCustomChild3D::LoadMaterialFromBase(TMaterial*) { return false; }
