/*
 * Runs interactive commands as a chain of owner and child actions, from start through input and
 * modal waits to deletion. Mouse and key events enter at the outer action and are handed down to
 * the innermost, and TryFinish on the way back ends what was marked as finishing. Two counters
 * guard this: a nonzero FActionActive holds back finishing, and a nonzero FCodeDepth holds back
 * freeing the memory. Children share the view, options, parameters and undo of their owner.
 * AfterConstruction has to follow construction, as it calls Start and opens the camera hook.
 */
#include "view3d/BaseAction.h"

#include "kernel3d/Camera3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/MeshFilling.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ParamAnchor.h"
#include "kernel3d/Renderer.h"
#include "kernel3d/Undo3D.h"
#include "kernel3d/Viewport3D.h"
#include "services/DynParameters.h"
#include "view3d/ActionParameters.h"
#include "view3d/ActionView.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStyleHints>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

std::string PointText(const char* What, int x, int y)
{
  return std::string(What) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

uint32_t DoubleClickTime()
{
  return static_cast<uint32_t>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

bool ButtonBitMissing(TShiftState Shift, TShiftStateFlag Bit) { return (Shift & Bit) == 0; }

} // namespace

// ---- construction and release ----

TBaseAction::TBaseAction(IActionView* AView, std::shared_ptr<IDynParameters> AParams, TActionOptions* AOptions,
                         TUndo3D* AUndo)
{
  Init(AView, std::move(AParams), AOptions, AUndo);
}

TBaseAction::TBaseAction(TBaseAction* AOwner)
{
  // Set before Init, which copies the owner's rotation setting. The root is assigned after Init,
  // because Init makes each action its own root.
  FOwnerAction = AOwner;
  Init(AOwner->FView, AOwner->FParams, AOwner->FOptions, AOwner->FUndo);
  FRootAction = AOwner->FRootAction;
  AOwner->FChildAction = this;
  // A child action begun while the button is pressed must know it is still held.
  FLeftBtnDown = AOwner->FLeftBtnDown;
  FRightBtnDown = AOwner->FRightBtnDown;
  FMiddleBtnDown = AOwner->FMiddleBtnDown;
}

void TBaseAction::Init(IActionView* AView, std::shared_ptr<IDynParameters> AParams, TActionOptions* AOptions,
                       TUndo3D* AUndo)
{
  FDS = AView->DS();
  FModel = FDS->Model();
  FRoot = FModel;
  FCanvas = FDS->Canvas();
  FParams = std::move(AParams);
  FOptions = AOptions;
  FUndo = AUndo;
  FRootAction = this;
  // The rest of the class uses FOptions without a null test, so an action given none makes its
  // own.
  if (!FOptions) {
    FOwnOptions = std::make_unique<TActionOptions>(FDS, nullptr, nullptr);
    FOptions = FOwnOptions.get();
  }
  // The occupied slot shows that another action already serves this designer. A child therefore
  // installs nothing and is reached through the chain walks in the installed hooks.
  if (!FDS->AfterDrawModelForAction)
    InstallDesignerHooks();
  FView = AView;
  FCursor = acPicker;
  FShowEdges = false;
  FShowPoints = false;
  FParAnchor = std::make_unique<TParamAnchor>(FModel);
  FEdgeSearchDistance = 10.0;
  // Starting from the real pointer position keeps the first move from being measured from a
  // meaningless point.
  if (FView->ViewVisible()) {
    FMousePos = FView->PointerPos();
    FPrevMousePos = FMousePos;
    FPrevMouseDownPos = FMousePos;
  }
  if (FOwnerAction)
    FDisableRotation = FOwnerAction->FDisableRotation;
}

void TBaseAction::AfterConstruction()
{
  TCodeScope code(this);
  Start();
  UpdateHint();
  if (FOptions->AfterActionCreation)
    FOptions->AfterActionCreation(this);
  // Until this is set, the camera hook returns early, so camera changes made while the installing
  // action starts don't reach CameraChanged.
  FActionCreated = true;
  HintChanged();
  CursorChanged();
}

TBaseAction::~TBaseAction()
{
  // Does nothing after Free, which has already torn the action down; it serves an action that is
  // deleted directly.
  Teardown();
  // The receiver lives until here because Teardown may be running inside its message handler.
  FMsgReceiver.reset();
}

// Ends the action now but releases its memory later, so methods of the action that are still on
// the call stack can return through valid members.
void TBaseAction::Free(TBaseAction* Action)
{
  if (!Action)
    return;
  Action->Teardown();
  Action->ScheduleDelete();
}

void TBaseAction::CancelAndNil(TBaseAction*& Action)
{
  if (!Action)
    return;
  TBaseAction* action = Action;
  // The caller's pointer is cleared first, so callbacks run during the teardown no longer find the
  // action there. The finish handler is not called on this path.
  Action = nullptr;
  action->FCanceled = true;
  Free(action);
}

void TBaseAction::ScheduleDelete()
{
  if (FCodeDepth > 0) {
    // The last entry to return hands the memory back.
    FDeletePending = true;
    return;
  }
  FDeletePending = false;
  // Even with no code running, deletion goes through the event queue, so a caller that still reads
  // the action after Free finds it alive. Without an application there is no queue, and it is
  // deleted at once.
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    delete this;
    return;
  }
  // The call may never run: after the last event loop the application drops its queued
  // calls when it ends, and the action goes with the dropped call.
  struct TPendingDelete {
    explicit TPendingDelete(TBaseAction* A) : Action(A) {}
    TPendingDelete(const TPendingDelete&) = delete;
    TPendingDelete& operator=(const TPendingDelete&) = delete;
    TBaseAction* Action;
    ~TPendingDelete()
    {
      if (Action)
        Action->DeleteWhenUnused();
    }
  };
  // The callable may be copied while TPendingDelete may not, so the copies share one through the
  // pointer.
  QMetaObject::invokeMethod(
    app,
    [pending = std::make_shared<TPendingDelete>(this)] {
      // Emptying the pointer before the call keeps the destructor of TPendingDelete from deleting
      // the action a second time.
      std::exchange(pending->Action, nullptr)->DeleteWhenUnused();
    },
    Qt::QueuedConnection);
}

void TBaseAction::DeleteWhenUnused()
{
  // The queued call can arrive while the action's code is running again, for example inside the
  // event loop of a modal wait. The last TCodeScope to end then schedules the deletion anew.
  if (FCodeDepth > 0)
    FDeletePending = true;
  else
    delete this;
}

TBaseAction::TCodeScope::~TCodeScope()
{
  // The count drops first, so ScheduleDelete sees 0 and goes on instead of just setting the
  // pending flag again.
  if (--FAction->FCodeDepth == 0 && FAction->FDeletePending)
    FAction->ScheduleDelete();
}

void TBaseAction::Teardown()
{
  if (FTornDown)
    return;
  // Set before any other step, so a nested call from a callback returns at once.
  FTornDown = true;
  TCodeScope code(this);
  // An action freed on its own (one whose start failed) leaves its owner's chain.
  if (FOwnerAction && FOwnerAction->FChildAction == this)
    FOwnerAction->FChildAction = nullptr;
  BeforeDestruction();
  // Nothing finishes any more.
  ++FActionActive;
  if (FValueEditor)
    delete FValueEditor;
  if (FMsgReceiver) {
    // From here on a message finds no handler, and the queued ones are dropped.
    FMsgReceiver->SetOnMessage({});
    FMsgReceiver->DiscardPosted();
  }
  // The waiting loop in WaitForFinish shares this object and learns from it that it must leave
  // without touching the action.
  if (FModalObj)
    FModalObj->Destroyed = true;
  if (FEventsInstalled)
    RemoveDesignerHooks();
  // Has to come before FOwnOptions is released, because it reaches the properties window through
  // FOptions.
  FreeProperties();
  FParAnchor.reset();
  // Each editor's destructor removes it from the list through RemoveValueEditor, which is what
  // ends this loop.
  while (!FValueEditors.empty())
    delete FValueEditors.back();
  // Options the action made for itself go with it.
  FOwnOptions.reset();
}

void TBaseAction::BeforeDestruction()
{
  EndUndoGroup();
  if (FChildAction) {
    TBaseAction* child = FChildAction;
    // Unlinked before it is freed, so callbacks run by the child's teardown see an owner without a
    // child.
    FChildAction = nullptr;
    Free(child);
  }
  // Also set for an action freed without Finish, so that the drawing hooks pass over it while it
  // stops.
  FFinishing = true;
  if (FOptions->BeforeActionDestruction)
    FOptions->BeforeActionDestruction(this);
  Stop();
  if (FManageSelection && FModel) {
    FModel->UnSelectAll();
    FModel->UnHighlightAll();
  }
}

void TBaseAction::EndUndoGroup()
{
  if (!FUndoGroup)
    return;
  FUndoGroup = false;
  if (FUndo)
    FUndo->EndOper("");
}

// ---- designer hooks ----

void TBaseAction::InstallDesignerHooks()
{
  FDS->BeforeDrawModelForAction = [this](TRenderer* Render) {
    TCodeScope code(this);
    // The walk ends at the first finishing action, so children below it are not drawn either.
    for (TBaseAction* a = this; a && !a->FFinishing; a = a->FChildAction)
      a->BeforeDrawModel(Render);
  };
  FDS->AfterDrawModelForAction = [this](TRenderer* Render) {
    TCodeScope code(this);
    for (TBaseAction* a = this; a && !a->FFinishing; a = a->FChildAction)
      a->AfterDrawModel(Render);
  };
  FDS->On2DPaintForAction = [this](TCanvas2D*) {
    TCodeScope code(this);
    for (TBaseAction* a = this; a && !a->FFinishing; a = a->FChildAction)
      a->Paint2D();
  };
  FModel->OnSelectionChangeForAction = [this](TObject3D* Obj) {
    TCodeScope code(this);
    // The chain is collected before the calls, since a handler may change the links. The innermost
    // action hears of the selection first and this one last.
    std::vector<TBaseAction*> chain;
    for (TBaseAction* a = FChildAction; a; a = a->FChildAction)
      chain.push_back(a);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      (*it)->SelectionChanged(Obj);
    SelectionChanged(Obj);
  };
  FDS->OnCameraChange = [this](TCamera3D*) {
    if (!FActionCreated || FFinishing)
      return;
    TCodeScope code(this);
    if (FChildAction)
      FChildAction->CameraChanged();
    CameraChanged();
  };
  FDS->OnDrawView2DAction = [this](TViewport3D* View) {
    TCodeScope code(this);
    DrawView2D(View);
  };
  // Marks the action that owns the hooks. Teardown removes them for that one alone, so the end of
  // a child leaves them in place.
  FEventsInstalled = true;
}

void TBaseAction::RemoveDesignerHooks()
{
  FDS->BeforeDrawModelForAction = nullptr;
  FDS->AfterDrawModelForAction = nullptr;
  FDS->On2DPaintForAction = nullptr;
  FModel->OnSelectionChangeForAction = nullptr;
  FDS->OnCameraChange = nullptr;
  FDS->OnDrawView2DAction = nullptr;
  FEventsInstalled = false;
}

// ---- lifecycle operations ----

void TBaseAction::Start()
{
  if (FParams) {
    // A child goes on from its owner's current point; a root action reads the point from the
    // parameters.
    if (FOwnerAction) {
      FPos3 = FOwnerAction->FPos3;
    } else {
      FPos3 = FParams->GetPos();
      if (TCamera3D* camera = FDS->Camera())
        camera->SetFixedProjectionPos(TVector3d(0, 0, 0));
    }
  }
  FSelectViewIndex = -1;
  if (FDS->Render())
    FDS->Render()->FlashBody(nullptr, 2000);
}

void TBaseAction::Stop() { HideEdge(); }

void TBaseAction::HideEdge()
{
  if (FParAnchor && FParAnchor->EdgeIndex() >= 0)
    FParAnchor->Clear();
  // The call climbs to the root, which asks for a single repaint on behalf of the whole chain.
  if (FOwnerAction)
    FOwnerAction->HideEdge();
  else
    FDS->Repaint();
}

// ---- trace ----

void TBaseAction::WriteLog(const std::string& Info) const { WriteDSLog(ClassName() + ":" + Info); }

// ---- chain ----

TBaseAction* TBaseAction::ActiveAction()
{
  TBaseAction* a = this;
  while (a->FChildAction)
    a = a->FChildAction;
  return a;
}

bool TBaseAction::NoneMouseBtnDown() const
{
  // When clicks happen on the press, a held left button has already done its work and doesn't
  // count as down here.
  return !(FRightBtnDown || FMiddleBtnDown || (FLeftBtnDown && FOptions->ClickOnMouseUp()));
}

bool TBaseAction::HasModalState() const
{
  for (const TBaseAction* a = this; a; a = a->FChildAction)
    if (a->FModalObj)
      return true;
  return false;
}

void TBaseAction::SetManageSelection(bool Value)
{
  FManageSelection = Value;
  if (Value && FModel) {
    FModel->UnSelectAll();
    FModel->UnHighlightAll();
  }
}

void TBaseAction::ActionOptionsChanged()
{
  for (TBaseAction* a = this; a; a = a->FChildAction)
    a->OptionsChanged();
}

// ---- event entries ----

void TBaseAction::OnMouseDownEvent(IActionView* Sender, TMouseButton Button, TShiftState Shift, int x, int y)
{
  TCodeScope code(this);
  WriteLog(PointText("Mouse down", x, y));
  FView->TakeFocus();
  // The view keeps the mouse from the press to the release.
  if (!ActiveAction()->FDisableRotation) {
    // The viewport under the pointer becomes active before the press is processed, unless the
    // innermost action has rotation disabled.
    TViewport3D* view = FDS->ViewportAtPos(x, y);
    if (view && view != FDS->ActiveViewport())
      FDS->SetActiveViewport(view);
  }
  FShiftState = Shift;
  FMousePos = {x, y};
  FPrevMousePos = {x, y};
  // Kept because a drag between two presses rules out a double click, and the flag is reset for
  // the new press.
  const bool oldWasMoved = FWasMoved;
  FWasMoved = false;
  // A press taken here doesn't set FLeftBtnDown, so OnMouseUpEvent drops the release that belongs
  // to it.
  if (Button == mbLeft && ViewportClick(x, y))
    return;
  switch (Button) {
  case mbLeft: FLeftBtnDown = true; break;
  case mbRight: FRightBtnDown = true; break;
  case mbMiddle: FMiddleBtnDown = true; break;
  }
  {
    TActiveScope active(this, [&] {
      FPrevMouseDownPos = {x, y};
    });
    // A handler may be inside a modal wait whose action gets torn down. The wait then throws
    // EActionModalExit, which unwinds the outdated calls and ends here.
    try {
      if (FChildAction) {
        FChildAction->OnMouseDownEvent(Sender, Button, Shift, x, y);
      } else {
        const uint32_t now = FDS->TickCount();
        // The time counts from the last release. With an interval of 400, a release at 1080 and a
        // press of the same button at 1300 are 220 apart and make a double click.
        if (!oldWasMoved && now - FPrevMouseUpTime < DoubleClickTime() && Button == FPrevMouseButton) {
          FPrevMouseUpTime = 0;
          // With the flags cleared, the left or right release after a double click returns early
          // in OnMouseUpEvent and causes no further click.
          FLeftBtnDown = FRightBtnDown = FMiddleBtnDown = false;
          DblClick(Button, x, y);
        } else {
          FPrevMouseUpTime = now;
          FPrevMouseButton = Button;
          MouseDown(Button, Shift, x, y);
          if (Button == mbLeft && !FOptions->ClickOnMouseUp()) {
            Click();
            UpdateHint();
          }
        }
      }
    } catch (const EActionModalExit&) {
    }
  }
  // Ends the action if a handler above asked for it while finishing was held back.
  TryFinish();
}

void TBaseAction::OnMouseUpEvent(IActionView* Sender, TMouseButton Button, TShiftState Shift, int x, int y)
{
  TCodeScope code(this);
  WriteLog(PointText("Mouse up", x, y));
  FMoveViewBorder = false;
  FShiftState = Shift;
  FPrevMouseUpTime = FDS->TickCount();
  FForceCalcPos3 = false;
  switch (Button) {
  case mbLeft:
    // A release without a known press is ignored, for instance after a double click or a press
    // taken by ViewportClick.
    if (!FLeftBtnDown)
      return;
    FLeftBtnDown = false;
    break;
  case mbRight:
    if (!FRightBtnDown)
      return;
    FRightBtnDown = false;
    break;
  case mbMiddle: FMiddleBtnDown = false; break;
  }
  MouseUpInside(Sender, Button, Shift, x, y);
}

void TBaseAction::MouseUpInside(IActionView* Sender, TMouseButton Button, TShiftState Shift, int x, int y)
{
  {
    TActiveScope active(this, [&] {
      FPrevMouseDownPos = {x, y};
    });
    try {
      if (FChildAction) {
        FChildAction->OnMouseUpEvent(Sender, Button, Shift, x, y);
      } else {
        // A left release counts as a click only if the pointer stayed within the threshold since
        // the press. The click comes before MouseUp.
        if (Button == mbLeft && FOptions->ClickOnMouseUp() && !FWasMoved)
          Click();
        MouseUp(Button, Shift, x, y);
      }
      UpdateHint();
    } catch (const EActionModalExit&) {
    }
  }
  // The menu opens for a right click without dragging, at the innermost action, and only if that
  // action was not ending before and has not been torn down by TryFinish. FTornDown can still be
  // read here because the caller's TCodeScope keeps the memory.
  const bool wasFinishing = FFinishing;
  TryFinish();
  if (!wasFinishing && !FTornDown && Button == mbRight && !ActiveAction()->FWasMoved && FOptions->OnPopupMenu &&
      !FChildAction) {
    BeforePopupMenu();
    FOptions->OnPopupMenu(x, y);
  }
}

void TBaseAction::OnMouseMoveEvent(IActionView* Sender, TShiftState Shift, int x, int y)
{
  TCodeScope code(this);
  WriteLog(PointText("Mouse move", x, y));
  if (FDisableMouseMove)
    return;
  // While the stored picture is shown, hovering does nothing. Moves with a held button go on, as a
  // real drag switches back to rendering below.
  if (FView->DrawFromBitmap() && !IsMouseBtnDown())
    return;
  FShiftState = Shift;
  // A release outside the view shows as a missing button bit.
  const struct {
    bool TBaseAction::*Down;
    TShiftStateFlag Bit;
    TMouseButton Button;
  } buttons[] = {{&TBaseAction::FLeftBtnDown, ssLeft, mbLeft},
                 {&TBaseAction::FRightBtnDown, ssRight, mbRight},
                 {&TBaseAction::FMiddleBtnDown, ssMiddle, mbMiddle}};
  for (const auto& b : buttons)
    if (this->*b.Down && ButtonBitMissing(Shift, b.Bit)) {
      // The release is made up at the last known position: if the left button is noted as down but
      // Shift lacks ssLeft, a left release is handled before this move.
      OnMouseUpEvent(Sender, b.Button, Shift, FMousePos.X, FMousePos.Y);
      // That release may have ended the action.
      if (FTornDown)
        return;
    }
  if (!Sender)
    FOptions->FShowNearPoint = false;
  // With a button held the active viewport stays, so a drag across a border continues in the
  // viewport where it began.
  if (!ActiveAction()->FDisableRotation && !IsMouseBtnDown() && !FMoveViewBorder) {
    TViewport3D* view = FDS->ViewportAtPos(x, y);
    if (view && view != FDS->ActiveViewport())
      FDS->SetActiveViewport(view);
  }
  if (FMoveViewBorder) {
    MoveViewBorderTo(x, y);
  } else if (!IsMouseBtnDown()) {
    FindViewBorder(x, y);
    ShowBorderCursor();
  }
  // Snapping is left to the innermost action. It rests while a button is held, unless
  // FForceCalcPos3 asks for it, and while a number is being typed.
  if (Sender && (!IsMouseBtnDown() || FForceCalcPos3) && !FChildAction && !(FValueEditor && FValueEditor->Editing())) {
    // An unchanged position, or a fixed point the pointer hasn't left yet, drops the whole move,
    // including MouseMove below.
    if (TPoint{x, y} == FPrevMousePos || (FPos3Fix && !Pos3FixReleased(x, y)))
      return;
    SnapCursor(x, y);
    if (!IsMouseBtnDown())
      HighlightEdge(x, y);
  }
  if (FChildAction) {
    TActiveScope active(this);
    try {
      FChildAction->OnMouseMoveEvent(Sender, Shift, x, y);
    } catch (const EActionModalExit&) {
    }
  } else {
    FMousePos = {x, y};
    TActiveScope active(this, [&] { FPrevMousePos = {x, y}; });
    try {
      // A press alone keeps the stored picture; the first move after the threshold was passed
      // returns to rendering.
      if (IsMouseBtnDown() && FView->DrawFromBitmap() && FWasMoved)
        FView->SetDrawFromBitmap(false);
      if (!FView->DrawFromBitmap()) {
        if (NoneMouseBtnDown())
          MouseHover();
        MouseMove(Shift, x, y);
      }
      // Once set, this lasts until the next press, so a drag that comes back to its starting point
      // is still no click.
      if (!FWasMoved)
        FWasMoved =
          std::abs(x - FPrevMouseDownPos.X) > MoveThreshold || std::abs(y - FPrevMouseDownPos.Y) > MoveThreshold;
    } catch (const EActionModalExit&) {
    }
  }
  TryFinish();
}

void TBaseAction::OnMouseWheelEvent(IActionView* Sender, TShiftState Shift, int WheelDelta, const TPoint& MousePos,
                                    bool& Handled)
{
  TCodeScope code(this);
  WriteLog(PointText("Mouse wheel", MousePos.X, MousePos.Y));
  {
    TActiveScope active(this, [&] {
      FPrevMouseDownPos = MousePos;
      Handled = true;
    });
    FShiftState = Shift;
    if (FChildAction)
      FChildAction->OnMouseWheelEvent(Sender, Shift, WheelDelta, MousePos, Handled);
    // A child that finished hands the wheel to its owner.
    if (!FChildAction)
      MouseWheel(Shift, WheelDelta);
  }
  TryFinish();
}

void TBaseAction::OnKeyDown(IActionView* Sender, uint16_t& Key, TShiftState Shift)
{
  TCodeScope code(this);
  WriteLog("Key down " + std::to_string(Key));
  {
    TActiveScope active(this);
    FShiftState = Shift;
    // With FKeyPreview an owner sees the key before its child, and by setting it to 0 keeps it
    // from the child.
    if (!FChildAction || FKeyPreview)
      KeyDown(Key, Shift);
    if (FChildAction && Key != 0)
      FChildAction->OnKeyDown(Sender, Key, Shift);
  }
  TryFinish();
}

void TBaseAction::OnKeyUp(IActionView* Sender, uint16_t& Key, TShiftState Shift)
{
  TCodeScope code(this);
  WriteLog("Key up " + std::to_string(Key));
  {
    TActiveScope active(this);
    FShiftState = Shift;
    if (!FChildAction || FKeyPreview)
      KeyUp(Key, Shift);
    if (FChildAction && Key != 0)
      FChildAction->OnKeyUp(Sender, Key, Shift);
  }
  TryFinish();
}

// ---- base operations ----


void TBaseAction::KeyDown(uint16_t& Key, TShiftState /*Shift*/)
{
  // The editor comes first: a key it takes becomes 0 and can't match Escape below.
  if (FValueEditor)
    FValueEditor->KeyDown(Key);
  if (Key == vk::Escape)
    EscapeKey(Key);
}

void TBaseAction::EscapeKey(uint16_t& Key)
{
  // Escape works in stages: a running trace or a stored picture is dismissed first, and only a
  // press with neither of them tries to cancel the action.
  if (FView->Rendering()) {
    FView->AbortRendering();
    FView->SetDrawFromBitmap(false);
    FDS->Repaint();
  } else if (FView->DrawFromBitmap()) {
    FView->SetDrawFromBitmap(false);
    FDS->Repaint();
  } else {
    TryToCancel();
  }
  Key = 0;
}

void TBaseAction::KeyUp(uint16_t& Key, TShiftState Shift)
{
  if (!FValueEditor)
    return;
  if (Key == vk::Tab && FValueEditors.size() > 1)
    TabKey(Key, Shift);
  else
    FValueEditor->KeyUp(Key);
}

void TBaseAction::TabKey(uint16_t& Key, TShiftState Shift)
{
  TActionValueEditor* current = FValueEditor;
  current->SetEditing(false);
  const int n = static_cast<int>(FValueEditors.size());
  const auto found = std::find(FValueEditors.begin(), FValueEditors.end(), current);
  const int start = found == FValueEditors.end() ? 0 : static_cast<int>(found - FValueEditors.begin());
  // A step of n - 1 modulo n goes backwards: from index 0 of 3 editors it visits 2, then 1, and
  // stops on returning to 0. If no other editor is visible, the focus stays. The caller ensures
  // that there are at least two.
  const int step = (Shift & ssShift) ? n - 1 : 1;
  for (int i = (start + step) % n; i != start; i = (i + step) % n)
    if (FValueEditors[i]->Visible()) {
      FValueEditor = FValueEditors[i];
      break;
    }
  FDS->Repaint();
  Key = 0;
}

bool TBaseAction::ValueEditorClick(int x, int y)
{
  for (TActionValueEditor* e : FValueEditors) {
    if (!e->Visible())
      continue;
    const T2DRect r = e->Bounds();
    // Bottom is the smaller value because y grows downwards. Where boxes overlap, the editor added
    // first wins.
    if (x >= r.Left && x <= r.Right && y >= r.Bottom && y <= r.Top) {
      FValueEditor = e;
      FDS->Repaint();
      return true;
    }
  }
  return false;
}

bool TBaseAction::Pos3FixReleased(int x, int y)
{
  // The point holds while both distances are at most 3 pixels: fixed at x 100, it survives 103 and
  // is released at 104. It then stays released until FPos3Fix is set again.
  if (std::abs(x - FPos3FixPos.X) > 3 || std::abs(y - FPos3FixPos.Y) > 3)
    FPos3Fix = false;
  return !FPos3Fix;
}

void TBaseAction::Paint2D()
{
  // Each action in the chain paints, so the grid is left to the root and the editors to the
  // innermost; otherwise they would be drawn more than once.
  if (!FOwnerAction && GridActive())
    DrawGrid();
  if (!FChildAction)
    for (TActionValueEditor* e : FValueEditors)
      e->Draw(FCanvas);
  if (FShowViewSelection) {
    DrawViewSelection();
    return;
  }
  DrawCaptureMarks();
}

void TBaseAction::MessageReceived(int MessageID)
{
  switch (MessageID) {
  case MsgFinish: Finish(); break;
  case MsgCancel: Cancel(); break;
  case MsgEnableMouseMove: FDisableMouseMove = false; break;
  default: break;
  }
}

std::unique_ptr<TScriptOptions> TBaseAction::CreateProperties() { return FOptions->CreateProperties(); }

void TBaseAction::BeforePopupMenu()
{
  if (FOwnerAction)
    FOwnerAction->BeforePopupMenu();
}

void TBaseAction::AfterUndoRedo()
{
  if (FOwnerAction)
    FOwnerAction->AfterUndoRedo();
}

// The innermost action decides; at this level the answer is false.
bool TBaseAction::GetNotifyState() { return FChildAction ? FChildAction->GetNotifyState() : false; }

bool TBaseAction::CanCancel() { return FChildAction ? FChildAction->CanCancel() : true; }

// ---- ending ----

void TBaseAction::TryFinish()
{
  // A finishing child has to go first. Its end runs SubActionFinish here, which calls TryFinish
  // again.
  if (FTornDown || !FFinishing || FActionActive != 0 || (FChildAction && FChildAction->FFinishing))
    return;
  // The action is ending: no second finish.
  ++FActionActive;
  if (FOnFinish) {
    TCodeScope code(this);
    // Called through a copy, since the handler may replace FOnFinish or free the action. The scope
    // above keeps the memory until it returns.
    const TActionNotifyEvent3D handler = FOnFinish;
    handler(this);
  } else {
    Free(this);
  }
}

void TBaseAction::SetOnFinish(TActionNotifyEvent3D Value)
{
  TCodeScope code(this);
  FOnFinish = std::move(Value);
  // Removing the handler ends nothing, even if a finish is pending.
  if (!FOnFinish)
    return;
  {
    TActiveScope active(this);
    try {
      OnFinishChanged();
    } catch (const EActionModalExit&) {
    }
  }
  TryFinish();
}

void TBaseAction::Finish()
{
  // The request is remembered in the flag. If the action is busy, a later TryFinish carries it
  // out, for example at the end of an event entry.
  FFinishing = true;
  TryFinish();
}

void TBaseAction::Cancel()
{
  // Set before finishing, so the finish handler can tell a cancel from a normal end.
  FCanceled = true;
  Finish();
}

void TBaseAction::Close()
{
  if (CanClose())
    Finish();
}

void TBaseAction::TryToCancel()
{
  if (CanCancel())
    Cancel();
}

void TBaseAction::FinishChild()
{
  if (FChildAction)
    FChildAction->Finish();
}

void TBaseAction::CancelChild()
{
  if (FChildAction)
    FChildAction->Cancel();
}

TActionMsgReceiver* TBaseAction::MsgReceiver()
{
  if (!FMsgReceiver) {
    FMsgReceiver = std::make_unique<TActionMsgReceiver>();
    FMsgReceiver->SetOnMessage([this](int ID) {
      // The message may finish the action, and this scope delays its deletion until the handler
      // has returned.
      TCodeScope code(this);
      MessageReceived(ID);
    });
  }
  return FMsgReceiver.get();
}

// Lets the current call return first; the action ends when the event loop delivers the message.
void TBaseAction::PostFinish() { MsgReceiver()->Post(MsgFinish); }

void TBaseAction::PostCancel() { MsgReceiver()->Post(MsgCancel); }

void TBaseAction::SkipMouseMoveEvents()
{
  // Moves that arrive before the posted message are ignored; the message itself switches them on
  // again.
  FDisableMouseMove = true;
  MsgReceiver()->Post(MsgEnableMouseMove);
}

// ---- sub-actions ----

TBaseAction* TBaseAction::RunSubAction(const TActionClass& Action)
{
  // A new action is attached below the innermost one, since an action has at most one child.
  if (FChildAction)
    return FChildAction->RunSubAction(Action);
  TCodeScope code(this);
  IDynParameters* params = FParams.get();
  if (params)
    params->BeginUpdate();
  TBaseAction* action = nullptr;
  try {
    // The child links itself into FChildAction while it is constructed, so BeforeSubAction already
    // finds it there.
    action = Action(this);
    BeforeSubAction();
    // A child whose finish is pending may end right here. With an application running, the
    // returned pointer then still refers to a torn-down action that awaits its queued deletion.
    action->SetOnFinish([this](TBaseAction* Sender) { SubActionFinish(Sender); });
  } catch (...) {
    // Balances BeginUpdate when the start fails, so the parameters don't stay locked in an update.
    if (params)
      params->EndUpdate();
    throw;
  }
  if (params)
    params->EndUpdate();
  return action;
}

void TBaseAction::SubActionFinish(TBaseAction* /*Sender*/)
{
  if (!FChildAction)
    throw E3DError("Wrong child finishing");
  TCodeScope code(this);
  // Runs on success and on failure, so hint, cursor and properties window return to this action,
  // and its own pending finish gets its chance.
  auto after = [this] {
    if (FOptions->AfterActionDestruction)
      FOptions->AfterActionDestruction(this);
    HintChanged();
    CursorChanged();
    if (FProperties && FOptions->PropertiesWindow())
      FOptions->PropertiesWindow()->ShowProperties(FProperties.get());
    TryFinish();
  };
  try {
    {
      TActiveScope active(this);
      // The child is still linked here, so its results can be read before it is freed.
      ChildFinishing();
    }
    {
      TActiveScope active(this);
      TBaseAction* child = FChildAction;
      FChildAction = nullptr;
      Free(child);
    }
    if (!FFinishing) {
      TActiveScope active(this);
      // There is no child any more, so the next sub-action can be started from here. This is
      // skipped when the action is ending itself.
      ChildFinished();
    }
  } catch (...) {
    after();
    throw;
  }
  after();
}

// ---- modal runs ----

void TBaseAction::EnterModal()
{
  if (FModalObj)
    throw E3DError("Action is already in modal state");
  // Allocated before the counter is raised, so a failure here leaves the action able to finish.
  auto obj = std::make_shared<TActionModalObject>();
  // During the wait Finish just sets FFinishing; the action is ended after the wait by the code
  // that waited.
  ++FActionActive;
  FModalObj = std::move(obj);
}

void TBaseAction::LeaveModal(const std::shared_ptr<TActionModalObject>& Obj)
{
  // After a teardown the counter and the modal object are no longer this wait's business and are
  // left untouched.
  if (!Obj->Destroyed) {
    --FActionActive;
    FModalObj.reset();
  }
}

void TBaseAction::WaitForFinish()
{
  TCodeScope code(this);
  EnterModal();
  // This copy outlives a teardown during the wait, so Destroyed can be read whatever happens to
  // FModalObj.
  const std::shared_ptr<TActionModalObject> obj = FModalObj;
  try {
    bool more = true;
    do {
      more = FView->ModalWait();
      // Tested right after each turn, because the turn may have torn the action down; the
      // exception then leaves the handlers that started the wait.
      if (obj->Destroyed)
        throw EActionModalExit("Modal action exit");
    } while (!FFinishing && more);
  } catch (...) {
    LeaveModal(obj);
    throw;
  }
  LeaveModal(obj);
}

void TBaseAction::WaitAndFinish()
{
  WaitForFinish();
  // The wait may also end because the view allows no more turns, and then the finish has not been
  // requested yet.
  Finish();
}

void TBaseAction::RunModal(const TActionClass& Action, const TActionPredicate& OnStart)
{
  if (FChildAction) {
    FChildAction->RunModal(Action, OnStart);
    return;
  }
  TCodeScope code(this);
  TBaseAction* action = RunSubAction(Action);
  // The caller can set up the started action here, before the wait begins to handle events.
  if (OnStart)
    OnStart(action);
  action->WaitForFinish();
  // A finish requested during the wait was held back by the counter and takes effect now. If none
  // was requested, this does nothing.
  action->TryFinish();
}

// ---- hints and cursor ----

void TBaseAction::SetHint(const std::string& Text)
{
  FHint = Text;
  FHintKind = imkInfo;
  HintChanged();
}

void TBaseAction::SetBlinkHint(const std::string& Text)
{
  FHint = Text;
  FHintKind = imkHint;
  HintChanged();
}

void TBaseAction::SetErrorHint(const std::string& Text)
{
  FHint = Text;
  FHintKind = imkError;
  HintChanged();
}

void TBaseAction::HintChanged()
{
  if (!FOptions->OnChangeHint)
    return;
  // The search starts at the innermost action and climbs to the root, and the first hint that
  // isn't empty is shown. A child without a hint thus leaves its owner's hint visible.
  for (TBaseAction* a = ActiveAction(); a; a = a->FOwnerAction)
    if (!a->FHint.empty()) {
      FOptions->OnChangeHint(a->FHint, a->FHintKind);
      return;
    }
  FOptions->OnChangeHint("", imkInfo);
}

void TBaseAction::SetCursor(TActionCursor Value)
{
  FCursor = Value;
  CursorChanged();
}

void TBaseAction::CursorChanged()
{
  if (FOptions->OnChangeCursor)
    FOptions->OnChangeCursor(ActiveAction());
  else
    FView->SetCursorShape(Qt::ArrowCursor);
}

// ---- properties ----

TScriptOptions* TBaseAction::Properties()
{
  // Created on first use and shown at once; later calls return the same tree.
  if (!FProperties) {
    FProperties = CreateProperties();
    if (FOptions->PropertiesWindow())
      FOptions->PropertiesWindow()->ShowProperties(FProperties.get());
  }
  return FProperties.get();
}

TScriptOptions* TBaseAction::ActiveProperties() const
{
  TScriptOptions* result = nullptr;
  // The last match is kept, so the innermost action that already has properties wins. Nothing is
  // created here, and the result may be null.
  for (const TBaseAction* a = this; a; a = a->FChildAction)
    if (a->FProperties)
      result = a->FProperties.get();
  return result;
}

void TBaseAction::FreeProperties()
{
  if (!FProperties)
    return;
  // The window has to let go of the tree before it is destroyed.
  if (FOptions && FOptions->PropertiesWindow())
    FOptions->PropertiesWindow()->ShowProperties(nullptr);
  FProperties.reset();
}

// ---- value editors ----

void TBaseAction::AddValueEditor(TActionValueEditor* Editor)
{
  FValueEditors.push_back(Editor);
  // The first editor added gets the focus; later ones wait for Tab, a click or SetVisible.
  if (!FValueEditor)
    FValueEditor = Editor;
}

void TBaseAction::RemoveValueEditor(TActionValueEditor* Editor)
{
  // Removed from the list before the focus moves on, so FValueEditor can't end up pointing at an
  // editor that is being destroyed.
  FValueEditors.erase(std::remove(FValueEditors.begin(), FValueEditors.end(), Editor), FValueEditors.end());
  if (FValueEditor == Editor)
    Editor->PassFocus();
}
