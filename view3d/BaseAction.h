// The base of every interactive command of a 3D view. A view hands its root action all
// mouse and key events; an action may run a sub-action, which may run its own, and each
// event walks the chain down to the innermost (active) action. The base keeps the mouse
// state machine (press, release, click, double click, drag detection), the key routing,
// finishing and cancelling with deferred completion, sub-actions and modal waits, hints
// and cursor reports, the value editors and posted messages, and the drawing hooks of
// the designer.
//
// Actions live on the main thread. Make them with New (it runs AfterConstruction once the
// whole object exists) and release them with Free: an action is torn down at once, and
// its memory goes back only from the event loop when none of its code is running, so a
// command that finishes inside its own handler never runs on freed memory.
#pragma once

#include "geometry/Vector3D.h"
#include "kernel3d/Kernel3DError.h"
#include "platform/InputEvents.h"
#include "platform/Point.h"
#include "services/Format.h"
#include "view3d/ActionOptions.h"
#include "view3d/ActionServices.h"

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IDynParameters;
class IDynPos;
class T3DEdge;
class T3DObjectList;
class IActionView;
class TDesigner3D;
class TGLCanvas;
class TModel3D;
class TObject3D;
class TParamAnchor;
class TRenderer;
class TScriptOptions;
class TUndo3D;
class TViewport3D;
class TXBSNode;

// The wait of a modal action ended because the action was destroyed.
KD_DECLARE_EXCEPTION(EActionModalExit, Exception);

enum TActionCursor : uint8_t { acPicker, acPointer };
enum TModelTransformation : uint8_t { amNone, amMove, amRotate, amScale };

class TBaseAction;
// Makes a sub-action of Owner (for RunSubAction and RunModal).
using TActionClass = std::function<TBaseAction*(TBaseAction* Owner)>;
using TActionPredicate = std::function<void(TBaseAction* Action)>;
using TActionNotifyEvent3D = std::function<void(TBaseAction* Sender)>;

class TBaseAction {
public:
  // Messages an action posts to itself.
  static constexpr int MsgFinish = 1025;
  static constexpr int MsgCancel = 1026;
  static constexpr int MsgEnableMouseMove = 1027;
  // The mouse travelled further than this since the last button event (pixels).
  static constexpr int MoveThreshold = 7;

  // The marker of a running modal wait; it outlives the action so that the wait sees
  // that its action was destroyed.
  struct TActionModalObject {
    bool Destroyed = false;
  };

  // A root action of the view, with the holder's panel, options and undo history;
  // without options the action makes and releases its own.
  TBaseAction(IActionView* AView, std::shared_ptr<IDynParameters> AParams, TActionOptions* AOptions, TUndo3D* AUndo);
  // A sub-action of AOwner: it becomes the owner's child.
  explicit TBaseAction(TBaseAction* AOwner);
  TBaseAction(const TBaseAction&) = delete;
  TBaseAction& operator=(const TBaseAction&) = delete;
  // Tears down what Free did not (then with this class's operations only).
  virtual ~TBaseAction();

  // new T(Args...), then AfterConstruction.
  template <class T, class... A>
  static T* New(A&&... Args)
  {
    T* action = new T(std::forward<A>(Args)...);
    try {
      action->AfterConstruction();
    } catch (...) {
      Free(action);
      throw;
    }
    return action;
  }
  // A TActionClass making T.
  template <class T>
  static TActionClass ClassOf()
  {
    return [](TBaseAction* Owner) -> TBaseAction* { return New<T>(Owner); };
  }
  // Tears the action down now and gives its memory back from the event loop once none
  // of its code runs. Null is allowed.
  static void Free(TBaseAction* Action);
  // Sets Action to null, marks it cancelled and frees it.
  static void CancelAndNil(TBaseAction*& Action);

  // The class name of the action: its trace lines and its stored settings use it.
  virtual std::string ClassName() const { return "TBaseAction"; }
  // The name shown for the class; empty at this level.
  static std::string PrettyActionName() { return {}; }
  // The class can work on Model.
  static bool CanActivateAction(TModel3D* /*Model*/) { return true; }

  // ---- event entries (the view's input handlers; called on the root action; Sender
  // is null for the events an action makes itself) ----
  void OnMouseDownEvent(IActionView* Sender, TMouseButton Button, TShiftState Shift, int x, int y);
  void OnMouseUpEvent(IActionView* Sender, TMouseButton Button, TShiftState Shift, int x, int y);
  void OnMouseMoveEvent(IActionView* Sender, TShiftState Shift, int x, int y);
  void OnMouseWheelEvent(IActionView* Sender, TShiftState Shift, int WheelDelta, const TPoint& MousePos,
                         bool& Handled);
  void OnKeyDown(IActionView* Sender, uint16_t& Key, TShiftState Shift);
  void OnKeyUp(IActionView* Sender, uint16_t& Key, TShiftState Shift);

  // ---- ending ----
  void Finish();
  void Cancel();
  void Close();
  virtual void TryToCancel();
  void FinishChild();
  void CancelChild();
  // The finish or cancel happens when the event loop delivers the message.
  void PostFinish();
  void PostCancel();
  // Mouse moves already queued are dropped until the posted message arrives.
  void SkipMouseMoveEvents();
  // Takes the view's wait turns (the control's run the event loop) until the action
  // finishes or no turn can end the wait. EActionModalExit when the action is
  // destroyed meanwhile; E3DError when it already waits.
  void WaitForFinish();
  void WaitAndFinish();
  // Starts a sub-action below the innermost one and waits for it.
  void RunModal(const TActionClass& Action, const TActionPredicate& OnStart = {});
  // This action or one below it waits modally.
  bool HasModalState() const;
  // Starts a sub-action below the innermost one and answers it.
  TBaseAction* RunSubAction(const TActionClass& Action);
  template <class T>
  T* RunSubAction()
  {
    return static_cast<T*>(RunSubAction(ClassOf<T>()));
  }

  // ---- hints and cursor ----
  void SetHint(const std::string& Text);
  void SetBlinkHint(const std::string& Text);
  void SetErrorHint(const std::string& Text);
  // SetHint of the formatted text.
  void HintFormat(std::string_view Fmt, const TFormatArgs& Args) { SetHint(Format(Fmt, Args)); }
  void HintChanged();
  const std::string& Hint() const { return FHint; }
  TInfoMessageKind HintKind() const { return FHintKind; }
  TActionCursor Cursor() const { return FCursor; }
  void SetCursor(TActionCursor Value);
  void CursorChanged();
  bool UpdateNotifyWnd() { return GetNotifyState(); }

  // ---- chain and state ----
  TDesigner3D* DS() const { return FDS; }
  TModel3D* Model() const { return FModel; }
  T3DObjectList* Root() const { return FRoot; }
  void SetRoot(T3DObjectList* Value) { FRoot = Value; }
  // The view the action works in (its owner's for a sub-action).
  IActionView* View() const { return FView; }
  const std::shared_ptr<IDynParameters>& Params() const { return FParams; }
  TActionOptions* Options() const { return FOptions; }
  TUndo3D* Undo() const { return FUndo; }
  TCanvas2D* Canvas() const { return FCanvas; }
  TBaseAction* OwnerAction() const { return FOwnerAction; }
  TBaseAction* ChildAction() const { return FChildAction; }
  TBaseAction* RootAction() const { return FRootAction; }
  // The innermost action of the chain starting here.
  TBaseAction* ActiveAction();
  bool Finishing() const { return FFinishing; }
  bool Canceled() const { return FCanceled; }
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool Value) { FKeyPreview = Value; }
  void* Handler() const { return FHandler; }
  void SetHandler(void* Value) { FHandler = Value; }
  const TActionNotifyEvent3D& OnFinish() const { return FOnFinish; }
  // Called instead of freeing when the finish completes.
  void SetOnFinish(TActionNotifyEvent3D Value);
  bool ManageSelection() const { return FManageSelection; }
  void SetManageSelection(bool Value);
  bool DisableRotation() const { return FDisableRotation; }
  void SetDisableRotation(bool Value) { FDisableRotation = Value; }
  bool DisableMiddleButtonChangeView() const { return FDisableMiddleButtonChangeView; }
  void SetDisableMiddleButtonChangeView(bool Value) { FDisableMiddleButtonChangeView = Value; }

  // ---- mouse state ----
  bool IsMouseBtnDown() const { return FLeftBtnDown || FRightBtnDown || FMiddleBtnDown; }
  bool NoneMouseBtnDown() const;
  const TPoint& MousePos() const { return FMousePos; }
  int MouseX() const { return FMousePos.X; }
  int MouseY() const { return FMousePos.Y; }
  const TPoint& PrevMousePos() const { return FPrevMousePos; }
  const TPoint& PrevMouseDownPos() const { return FPrevMouseDownPos; }
  T2DPoint ScreenPos() const { return T2DPoint(FMousePos.X, FMousePos.Y); }
  bool WasMoved() const { return FWasMoved; }
  TShiftState ShiftState() const { return FShiftState; }
  bool LeftBtnDown() const { return FLeftBtnDown; }
  bool RightBtnDown() const { return FRightBtnDown; }
  bool MiddleBtnDown() const { return FMiddleBtnDown; }
  TModelTransformation ActiveTransform() const { return FTransform; }

  // ---- properties window ----
  // The option tree of the properties window, made on first use.
  TScriptOptions* Properties();
  TScriptOptions* GetProperties() { return Properties(); }
  bool HasProperties() const { return FProperties != nullptr; }
  // The innermost tree of the chain from here down, none made.
  TScriptOptions* ActiveProperties() const;
  void FreeProperties();
  // OptionsChanged on this action and then down the chain.
  void ActionOptionsChanged();

  // ---- value editors ----
  TActionValueEditor* ValueEditor() const { return FValueEditor; }
  void SetValueEditor(TActionValueEditor* Value) { FValueEditor = Value; }
  const std::vector<TActionValueEditor*>& ValueEditors() const { return FValueEditors; }

  // ---- 3D cursor ----
  bool ShowPoints() const { return FShowPoints; }
  virtual void SetShowPoints(bool Value) { FShowPoints = Value; }
  bool ShowEdges() const { return FShowEdges; }
  virtual void SetShowEdges(bool Value) { FShowEdges = Value; }
  bool IgnoreGrid() const { return FIgnoreGrid; }
  void SetIgnoreGrid(bool Value) { FIgnoreGrid = Value; }
  double EdgeSearchDistance() const { return FEdgeSearchDistance; }
  void SetEdgeSearchDistance(double Value) { FEdgeSearchDistance = Value; }
  bool DoNotProjectPoint() const { return FDoNotProjectPoint; }
  void SetDoNotProjectPoint(bool Value) { FDoNotProjectPoint = Value; }
  bool DisableDrawEdge() const { return FDisableDrawEdge; }
  void SetDisableDrawEdge(bool Value) { FDisableDrawEdge = Value; }
  const TVector3d& OrthoPos() const { return FOrthoPos; }
  TParamAnchor* ParAnchor() const { return FParAnchor.get(); }
  // The panel's position control holding the 3D cursor; null without a panel.
  const std::shared_ptr<IDynPos>& Pos3Control() const { return FPos3; }
  // The 3D cursor in model coordinates; it is kept (in the position control, or in the
  // options without one) in the designer's coordinate system.
  TVector3d GetPos3() const;
  void SetPos3(const TVector3d& Value);
  TVector3d Pos3() const { return GetPos3(); }
  // Pins the cursor at Pos until the mouse leaves the 3-pixel square around (x, y).
  void FixPos3(const TVector3d& Pos, int x, int y);
  bool Pos3Fixed() const { return FPos3Fix; }
  // Snapping also runs with a button down, until the next release.
  void ForceCalcPos3() { FForceCalcPos3 = true; }
  // The cursor was set from outside (the parameter panel).
  virtual void Pos3Changed();
  void BeginOrtho3(const TVector3d& Src);
  void BeginOrtho3() { BeginOrtho3(GetPos3()); }
  void EndOrtho3() { FOrthoActive = false; }
  bool OrthoActive() const { return FOrthoActive; }
  // The capture state, kept in the options the actions share.
  bool PointAvailable() const;
  void SetPointAvailable(bool Value);
  bool PointAvailableDraw() const;
  void SetPointAvailableDraw(bool Value);
  void SetPointParams(bool Available, bool Draw, TBindPointType PointType);
  // The highlighted edge; null when none.
  T3DEdge* Edge() const;
  bool LargeEdgeSearchDistance() const { return FEdgeSearchDistance > 11; }
  void SetLargeEdgeSearchDistance(bool Value) { FEdgeSearchDistance = Value ? 500.0 : 10.0; }
  // p3dNone while rotation is disabled. Setting a standard view puts the cursor's
  // coordinate along the view axis to 0.
  TProjection3d GetProjection3d();
  void SetProjection3d(TProjection3d Value);
  TProjection3d Projection3d() { return GetProjection3d(); }
  // The cursor commands of the 3D window; each pins the cursor at the point it found.
  void CursorToClosestPoint();
  void CursorToClosestLine();
  void CursorToMiddleOfLine();

  // ---- the system pointer ----
  // Puts the pointer on (x, y) of the view: always with Force, otherwise only while
  // it is over the view. True when the pointer was put there.
  bool MoveCursor(int x, int y, bool Force);
  // The pointer to (x, y), then a move without snapping.
  void DoMove(int x, int y, TShiftState Shift);
  void DoMove(int x, int y) { DoMove(x, y, 0); }
  void DoMove(TShiftState Shift) { DoMove(FPrevMousePos.X, FPrevMousePos.Y, Shift); }
  void DoMove() { DoMove(FPrevMousePos.X, FPrevMousePos.Y, 0); }
  // A left click of the root action at the last mouse position.
  void DoClick(TShiftState Shift);
  void DoClick() { DoClick(0); }
  // A point outside the view pans it so that the point lies 20 pixels inside.
  void AdjustPointAndCameraToViewport(int& x, int& y);

  // ---- drawing of the cursor ----
  // Color ColorNotSet means the options' capture colour and width.
  void DrawBindingPoint(TBindPointType PointType, TColor Color, double X, double Y, double Scale);
  void DrawEdgeHighlight(T3DEdge* AEdge, TColor Color, double Width);

  // ---- trace ----
  // Class name, ":" and Info as one line of the kernel log.
  void WriteLog(const std::string& Info) const;

  // ---- the operations derived actions override ----
  virtual void Start();
  virtual void Stop();
  virtual void OnFinishChanged() {}
  // The action's node of the settings file.
  virtual void SaveTo(pugi::xml_node /*Node*/) {}
  virtual void LoadFrom(pugi::xml_node /*Node*/) {}
  // The action's section of the application environment.
  virtual void SaveToXBS(TXBSNode* /*Node*/) {}
  virtual void LoadFromXBS(TXBSNode* /*Node*/) {}
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int x, int y);
  virtual void MouseMove(TShiftState Shift, int x, int y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int x, int y);
  virtual void MouseWheel(TShiftState Shift, int WheelDelta);
  virtual void DblClick(TMouseButton /*Button*/, int /*x*/, int /*y*/) {}
  // A move with no button down.
  virtual void MouseHover() {}
  // The left click of the action.
  virtual void Click() {}
  virtual void KeyDown(uint16_t& Key, TShiftState Shift);
  virtual void KeyUp(uint16_t& Key, TShiftState Shift);
  virtual void BeforeDrawModel(TRenderer* /*Renderer*/) {}
  virtual void AfterDrawModel(TRenderer* Renderer);
  virtual void Paint2D();
  virtual void DrawView2D(TViewport3D* Viewport);
  virtual void MessageReceived(int MessageID);
  virtual std::unique_ptr<TScriptOptions> CreateProperties();
  virtual void SelectionChanged(TObject3D* /*Obj*/) {}
  virtual void CameraChanged() {}
  virtual void OptionsChanged() {}
  virtual void BeforeSubAction() {}
  virtual void ChildFinishing() {}
  virtual void ChildFinished() {}
  virtual void UpdateHint() {}
  virtual void BeforePopupMenu();
  // The searches skip the candidates these refuse (points in model coordinates).
  virtual bool EdgeFilter(T3DEdge* /*Edge*/) { return true; }
  virtual bool PointFilter(const TVector3d& /*Pos*/) { return true; }
  // In a fixed view (or with rotation disabled) Src onto the view plane through the
  // camera's fixed-projection point; otherwise Src itself.
  virtual void ProjectPoint(const TVector3d& Src, TVector3d& Dst);
  // The notification window has something to show.
  virtual bool GetNotifyState();
  virtual void ValueEditorChange() {}
  virtual void ValueEditorEnter() {}
  // Finish set to True: the document window returns to its default action around an
  // undo or redo.
  virtual void BeforeUndoRedo(bool& Finish) { Finish = true; }
  virtual void AfterUndoRedo();
  virtual bool CanClose() { return true; }
  virtual bool CanCancel();
  // The document window replaces an action that cannot survive loading a model.
  virtual bool CanSurviveLoading() { return false; }

  // The cursor searches (editors of their own geometry override them). A binding point
  // of the options' kinds within Distance pixels of Cur, in model coordinates:
  virtual bool FindBindingPoint(const TPoint& Cur, double Distance, TVector3d& Pos, TBindPointType& PointType,
                                TParamAnchor* Anchor);
  // The point of a visible edge whose window position is nearest to that of Src, with
  // no distance limit; circles and arcs facing the viewer are taken as true circles.
  virtual bool FindPointOnEdge(const TVector3d& Src, TVector3d& Pos);
  // The nearest middle or centre point, at any distance.
  virtual bool FindEdgeMiddle(const TPoint& Cur, TVector3d& Pos, TParamAnchor* Anchor);
  // The visible edge within the edge search distance of the cursor.
  virtual T3DEdge* FindEdge(const TPoint& CursorPos);
  // Clears an edge highlight, up the owner chain; the root repaints.
  void HideEdge();

protected:
  // Start, UpdateHint, the options' creation event, then the hint and cursor reports.
  virtual void AfterConstruction();

  // A left press at (x, y) that the view itself takes (a viewport's maximise box, a
  // border between viewports, a value editor); true when consumed.
  virtual bool ViewportClick(int x, int y);
  // The border between viewports under the mouse: FMoveViewX/FMoveViewY with their
  // positions.
  virtual void FindViewBorder(int x, int y);
  // Drags the border found at the press to (x, y).
  virtual void MoveViewBorderTo(int x, int y);
  // The camera turns from the last mouse position to (x, y).
  void RotateView(int x, int y);
  // The first visible value editor under (x, y) becomes the current one.
  bool ValueEditorClick(int x, int y);
  // The sizing cursor over a border between viewports, the action's cursor elsewhere.
  void ShowBorderCursor();
  // Snapping of the 3D cursor and the edge highlight for a real move.
  virtual void SnapCursor(int x, int y);
  virtual void HighlightEdge(int x, int y);
  // The pinned cursor let go: the mouse left the 3-pixel square of the pin.
  bool Pos3FixReleased(int x, int y);
  // The grid, the view choice and the capture marks of the 2D overlay.
  virtual bool GridActive();
  // Pos to the nearest grid node in the view plane (step GridSize, or ten times that
  // while the fine grid is not drawn).
  void SnapToGrid(TVector3d& Pos);
  virtual void DrawGrid();
  virtual void DrawViewSelection();
  virtual void DrawCaptureMarks();
  // The selection rectangle between two window points: outlined in the designer's
  // selection colour, width 1, then filled at a quarter opacity in the options' first
  // capture plane colour when ToRight, else in the second.
  void DrawRubberBand(const TPoint& P1, const TPoint& P2, bool ToRight);
  // The selection rectangle from the last press to the mouse, ToRight when the press
  // lies left of the mouse.
  void DrawSelectionRect();

  void EnterModal();
  void LeaveModal(const std::shared_ptr<TActionModalObject>& Obj);
  // Nothing unless a finish was asked, no handler runs on the action and no child is
  // finishing; then the finish handler, or the action frees itself.
  void TryFinish();
  // Closes the compound undo operation a derived action opened.
  void EndUndoGroup();
  TActionMsgReceiver* MsgReceiver();

  // Counts a handler or guarded section running on the action; the closing step, when
  // given, runs on every way out of the section.
  class TActiveScope {
  public:
    explicit TActiveScope(TBaseAction* Action, std::function<void()> Closing = {})
      : FAction(Action), FClosing(std::move(Closing))
    {
      ++FAction->FActionActive;
    }
    ~TActiveScope()
    {
      --FAction->FActionActive;
      if (FClosing)
        FClosing();
    }
    TActiveScope(const TActiveScope&) = delete;
    TActiveScope& operator=(const TActiveScope&) = delete;

  private:
    TBaseAction* FAction;
    std::function<void()> FClosing;
  };

  bool FFinishing = false;
  int FActionActive = 0;
  bool FCanceled = false;
  bool FUndoGroup = false;
  bool FLeftBtnDown = false, FRightBtnDown = false, FMiddleBtnDown = false;
  TShiftState FShiftState = 0;
  bool FWasMoved = false;
  TPoint FMousePos, FPrevMousePos, FPrevMouseDownPos;
  uint32_t FPrevMouseUpTime = 0;
  TMouseButton FPrevMouseButton = mbLeft;
  bool FOrthoActive = false;
  TVector3d FOrthoPos;
  bool FForceCalcPos3 = false;
  bool FPos3Fix = false;
  TPoint FPos3FixPos;
  bool FShowPoints = false, FShowEdges = false;
  bool FEdgeAvailable = false;
  double FEdgeSearchDistance = 10.0;
  bool FDisableMouseMove = false;
  bool FDisableRotation = false;
  bool FDisableMiddleButtonChangeView = false;
  bool FDoNotProjectPoint = false;
  bool FIgnoreGrid = false;
  bool FDrawGrid = false, FDrawGridLines = false;
  bool FDisableDrawEdge = false;
  bool FShowViewSelection = false;
  TPoint FViewSelectionPos;
  bool FMiddleRotate = false;
  int FSelectViewIndex = -1;
  bool FMoveViewBorder = false;
  bool FMoveViewX = false, FMoveViewY = false;
  double FMoveViewXPos = 0, FMoveViewYPos = 0;
  // The view shows a sizing cursor over a viewport border.
  bool FBorderCursor = false;
  TModelTransformation FTransform = amNone;

private:
  friend class TActionValueEditor;
  // Keeps the action's memory while its code is on the stack.
  class TCodeScope {
  public:
    explicit TCodeScope(TBaseAction* Action) : FAction(Action) { ++FAction->FCodeDepth; }
    ~TCodeScope();
    TCodeScope(const TCodeScope&) = delete;
    TCodeScope& operator=(const TCodeScope&) = delete;

  private:
    TBaseAction* FAction;
  };

  void Init(IActionView* AView, std::shared_ptr<IDynParameters> AParams, TActionOptions* AOptions, TUndo3D* AUndo);
  void InstallDesignerHooks();
  void RemoveDesignerHooks();
  void SubActionFinish(TBaseAction* Sender);
  void Teardown();
  void BeforeDestruction();
  void ScheduleDelete();
  void DeleteWhenUnused();
  void MouseUpInside(IActionView* Sender, TMouseButton Button, TShiftState Shift, int x, int y);
  void EscapeKey(uint16_t& Key);
  void TabKey(uint16_t& Key, TShiftState Shift);
  void RemoveValueEditor(TActionValueEditor* Editor);
  void AddValueEditor(TActionValueEditor* Editor);

  TDesigner3D* FDS = nullptr;
  TModel3D* FModel = nullptr;
  T3DObjectList* FRoot = nullptr;
  IActionView* FView = nullptr;
  std::shared_ptr<IDynParameters> FParams;
  TActionOptions* FOptions = nullptr;
  // Options made by the action itself, released with it.
  std::unique_ptr<TActionOptions> FOwnOptions;
  TUndo3D* FUndo = nullptr;
  std::shared_ptr<TActionModalObject> FModalObj;
  TActionValueEditor* FValueEditor = nullptr;
  std::vector<TActionValueEditor*> FValueEditors;
  std::unique_ptr<TScriptOptions> FProperties;
  std::string FHint;
  TInfoMessageKind FHintKind = imkInfo;
  TBaseAction* FOwnerAction = nullptr;
  TBaseAction* FChildAction = nullptr;
  TBaseAction* FRootAction = nullptr;
  bool FEventsInstalled = false;
  bool FActionCreated = false;
  TActionCursor FCursor = acPicker;
  TActionNotifyEvent3D FOnFinish;
  std::shared_ptr<IDynPos> FPos3;
  std::unique_ptr<TParamAnchor> FParAnchor;
  bool FManageSelection = false;
  bool FKeyPreview = false;
  std::unique_ptr<TActionMsgReceiver> FMsgReceiver;
  TCanvas2D* FCanvas = nullptr;
  void* FHandler = nullptr;
  // Torn down by Free (or the destructor); its memory waits for the event loop.
  bool FTornDown = false;
  int FCodeDepth = 0;
  bool FDeletePending = false;
};
