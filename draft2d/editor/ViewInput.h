// The side of a drawing view that needs no window toolkit: its document, its own copy
// of the view transform, the snap points of its elements, the cursor kind, and the
// pointer and key input in pixels turned into cursor points, binding, selection bands
// and command steps. The 2D window derives from it and adds the paint box; a view
// without a window derives from it too, so that both snap, bind and select alike.
#pragma once

#include "draft2d/editor/Editor2D.h"
#include "draft2d/editor/SnapPoints.h"
#include "draft2d/editor/View2D.h"
#include "draft2d/model/OblOkn.h"

#include <functional>
#include <memory>
#include <string>

// Mouse buttons of the handlers.
enum TMouseButton2D { mbLeft2D = 0, mbRight2D = 1, mbMiddle2D = 2 };

// Key codes the view acts on (the values of the classic virtual keys).
namespace Key2D {
inline constexpr int Enter = 13, Space = 32, Left = 37, Up = 38, Right = 39, Down = 40, Alt = 18;
inline constexpr int Multiply = 106, Add = 107, Subtract = 109;
} // namespace Key2D

// Asks the user for a typed offset of the cursor; tests replace it.
struct TCursorOffsetInput {
  // Distance and angle in radians.
  std::function<bool(double& Dist, double& Angle)> Polar;
  std::function<bool(double& Dx, double& Dy)> DxDy;
};

class T2DViewInput : public I2DView {
public:
  // Engine is the one the view's host made for Editor (its installed engine); the view
  // runs its commands on it. An engine of another editor, or none, raises
  // EDraft2DError.
  T2DViewInput(T2DEditor& Editor, I2DCommandEngine& Engine);
  ~T2DViewInput() override;
  T2DViewInput(const T2DViewInput&) = delete;
  T2DViewInput& operator=(const T2DViewInput&) = delete;

  T2DEditor& Editor2D() const { return FEditor; }
  I2DCommandEngine& Engine() const { return *FEngine; }
  // The host's new engine for the editor, once it replaced the one it gave before; the
  // same check as at the view's making.
  void SetEngine(I2DCommandEngine& Engine);
  // I2DView.
  TOblOkn& OknObl() const override { return *FOknObl; }
  TParCanvas& ParamCanvas() const override { return *FParamCanvas; }
  TMaspntRastr& Snaps() override { return FMaspntZaxwat; }
  void SetTekCursor(int Kind) override;
  TCanvasPoint MouseMoveCoord() const override { return FMouseMoveCoord; }
  void RepaintAll() override;
  void gdwmrk(Pnt p, bool ChangeCursorPos) override;

  int TekCursor() const { return FTekCursor; }
  bool ScreenMove() const { return FScreenMove; }
  TSelect& Select() const { return FEditor.Select2D; }
  TCursorOffsetInput CursorOffset;

  virtual void DoLeftClick();
  virtual void DoMiddleClick();
  virtual void DoDblClick();

  void ShowAllForce();
  void Zoom(bool Param);
  void ZoomAtCursor(bool ZoomIn);
  void MstbChange(double Value);
  void ChangeLSKPosition();

  // Point binding.
  void KewDownBind(int Param);
  void AutoBinding(bool Param);
  bool NadoFintT() const;

  // Input, in view pixels.
  void PaintBoxMouseDown(int Button, TShiftState Shift, int X, int Y);
  void PaintBoxMouseMove(TShiftState Shift, int X, int Y) override;
  void PaintBoxMouseUp(int Button, TShiftState Shift, int X, int Y);
  void PaintBoxDblClick();
  // Draws the whole view anew as a paint of the view does.
  void PaintBoxPaint();
  // True when handled.
  bool DoMouseWheel(TShiftState Shift, int WheelDelta);
  // Key is set to 0 when the view took it.
  void KeyDown2D(int& Key, TShiftState Shift);
  void KeyUp2D(int& Key, TShiftState Shift);
  bool PickElementAtCursor(bool Toggle);
  void AutoScrollTo(const Pnt& p);

  // Shows the canvas on the screen after direct drawing (a window repaints its box).
  virtual void UpdateScreen() {}
  // What the view shows its drawing on; none: nothing is drawn.
  virtual IDraftCanvas* ViewCanvas() const { return nullptr; }

protected:
  // Makes this view's document, view state and canvas the editor's current ones for
  // the scope's lifetime, and puts the previous ones back.
  class TBind {
  public:
    explicit TBind(T2DViewInput& V);
    ~TBind();
    TBind(const TBind&) = delete;
    TBind& operator=(const TBind&) = delete;

  private:
    TEditorScope FScope;
    TEditorContext& FContext;
    TDraftModel& FModel;
    TOblOkn* FOkn;
    TOblWid* FWid;
    void* FPaint;
    IDraftCanvas* FCanvas;
    IDraftPointer* FPointer;
  };

  // Makes the document with its view transform (a view calls it once when made).
  void MakeDocument(const std::string& Name);
  virtual IDraftPointer* ViewPointer() const { return nullptr; }
  virtual void* PaintHandle() const { return nullptr; }
  // Makes the view the editor's current one.
  virtual void ActivateView() = 0;
  // The next paint redraws the whole canvas.
  virtual void InvalidatePaint() {}
  // A button went down (Captured) or up: a window takes the focus and the pointer.
  virtual void PointerCaptured(bool Captured) { (void)Captured; }
  // The cached counts of the drawing are out of date.
  virtual void InvalidateState() {}
  // The typed offset of the cursor when the test's input is not set.
  virtual bool AskOffsetPolar(double& Dist, double& Angle);
  virtual bool AskOffsetDxDy(double& Dx, double& Dy);
  // The pointer's shape follows the cursor kind.
  virtual void ShowCursorKind(int Kind) { (void)Kind; }

  void BindPaint();
  // Makes this the editor's current view on its document, without drawing; the caller
  // holds the editor's scope.
  void BecomeCurrentView();
  I2DCommandEngine& Cmd() const;
  // The host's engine still serves the editor.
  bool EngineServes() const { return FEditor.Engine == FEngine; }
  bool IsCurrent() const { return FEditor.Child2DTek == this; }
  void FinishAuto();
  void StepOffOn();
  void ClearSelection();
  void SaveView();
  void BandStep(bool& Flag, TSelectType Type, const Pnt& p);

  T2DEditor& FEditor;
  I2DCommandEngine* FEngine;
  bool FDblCliced = false;
  TCanvasPoint FMouseDownCoord{};
  TCanvasPoint FLastMoveCoord{};
  Pnt FMouseDownCoordMM;
  TShiftState FMouseDownShift = 0;
  bool FScreenMove = false;
  TCanvasPoint FMouseMoveCoord{};
  bool SelectRect = false;
  bool UnSelectRect = false;
  int FOldCursor = 1;
  int FTekCursor = 1;
  std::unique_ptr<TParCanvas> FParamCanvas;
  std::unique_ptr<TOblOkn> FOknObl;
  TMaspntRastr FMaspntZaxwat;
};
