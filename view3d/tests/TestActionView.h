// A view of the 3D commands without a window, so that a command runs as a script of
// points and keys against a model, with no display: a designer on the null renderer,
// no rendering context, a pointer and a cursor shape of its own, and a modal wait whose
// turns run the steps the test queued, one per turn. The input helper hands a root
// command what a view's input handlers would: presses, moves and releases with the
// buttons held in between, wheel turns and keys.
#pragma once

#include "kernel3d/Designer3D.h"
#include "kernel3d/Font3D.h"
#include "kernel3d/Renderer.h"
#include "platform/InputEvents.h"
#include "view3d/ActionView.h"
#include "view3d/BaseAction.h"
#include "view3d/GLEntryPoints.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <deque>
#include <functional>
#include <memory>

// Draws nothing, but measures text with the font the views draw it in.
class TTestViewRenderer : public TNullRenderer {
public:
  TFont3D* GetFont() override
  {
    TFont3D* font = TNullRenderer::GetFont();
    if (!FFontLoaded) {
      FFontLoaded = true;
      font->LoadFromRes("Font3D");
    }
    return font;
  }

private:
  bool FFontLoaded = false;
};

class TTestActionView : public IActionView {
public:
  TTestActionView(int Width, int Height)
    : FRender(std::make_unique<TTestViewRenderer>()), FDS(std::make_unique<TDesigner3D>(FRender.get())),
      FWidth(Width), FHeight(Height)
  {
    FDS->SetWindowSize(Width, Height);
    FDS->SetAnimateTime(0);
  }

  TDesigner3D* DS() const override { return FDS.get(); }
  bool RCAvailable() const override { return false; }
  // Never bound: nothing may draw without a context.
  const TGLEntryPoints& GL() const override { return FGL; }
  int Samples() const override { return 0; }
  bool DrawFromBitmap() const override { return FDrawFromBitmap; }
  void SetDrawFromBitmap(bool Value) override { FDrawFromBitmap = Value; }
  bool Rendering() const override { return FRendering; }
  void SetRendering(bool Value) { FRendering = Value; }
  void AbortRendering() override { FRendering = false; }
  void SetCursorShape(Qt::CursorShape Shape) override { FShape = Shape; }
  Qt::CursorShape CursorShape() const { return FShape; }
  void TakeFocus() override { ++FFocusTaken; }
  int FocusTaken() const { return FFocusTaken; }

  bool ViewVisible() const override { return true; }
  TPoint PointerPos() const override { return FPointer; }
  bool PointerInView() const override
  {
    return FPointer.X >= 0 && FPointer.Y >= 0 && FPointer.X < FWidth && FPointer.Y < FHeight;
  }
  // The pointer goes anywhere unless the test holds it.
  bool SetPointerPos(int x, int y) override
  {
    if (FPointerHeld)
      return false;
    FPointer = {x, y};
    return true;
  }
  // Where the user put the pointer.
  void PutPointer(int x, int y) { FPointer = {x, y}; }
  void HoldPointer(bool Value) { FPointerHeld = Value; }
  int ScreenWidth() const override { return FScreenWidth; }
  void SetScreenWidth(int Value) { FScreenWidth = Value; }

  // Queues a step for a turn of the modal wait.
  void DuringWait(std::function<void()> Step) { FWaitSteps.push_back(std::move(Step)); }
  int WaitTurns() const { return FWaitTurns; }
  // Posted messages are delivered first, as the event loop would; then the next step
  // runs. Without one the script is over and the wait ends, as when the program closes.
  bool ModalWait() override
  {
    ++FWaitTurns;
    if (QCoreApplication::instance())
      QCoreApplication::sendPostedEvents();
    if (FWaitSteps.empty())
      return false;
    const std::function<void()> step = std::move(FWaitSteps.front());
    FWaitSteps.pop_front();
    step();
    return true;
  }

private:
  std::unique_ptr<TTestViewRenderer> FRender;
  std::unique_ptr<TDesigner3D> FDS;
  int FWidth, FHeight;
  TGLEntryPoints FGL;
  bool FDrawFromBitmap = false;
  bool FRendering = false;
  Qt::CursorShape FShape = Qt::ArrowCursor;
  int FFocusTaken = 0;
  TPoint FPointer{0, 0};
  bool FPointerHeld = false;
  int FScreenWidth = 1366;
  std::deque<std::function<void()>> FWaitSteps;
  int FWaitTurns = 0;
};

// The application object the commands' posted messages and deferred frees need; no
// display (the tests run on Qt's offscreen platform).
inline void EnsureHeadlessApplication()
{
  static int argc = 1;
  static char name[] = "view3d_headless_action_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance())
    new QGuiApplication(argc, argv);
}

// Gives everything posted so far its turn, deferred frees included.
inline void DrainPosted()
{
  for (int i = 0; i < 3; ++i)
    QCoreApplication::processEvents();
}

class TActionInput {
public:
  // Root answers the root command at the moment of each event.
  TActionInput(IActionView* View, std::function<TBaseAction*()> Root) : FView(View), FRoot(std::move(Root)) {}

  void Press(TMouseButton B, int x, int y, TShiftState Mods = 0)
  {
    FHeld |= Bit(B);
    FRoot()->OnMouseDownEvent(FView, B, Mods | FHeld, x, y);
  }
  void Release(TMouseButton B, int x, int y, TShiftState Mods = 0)
  {
    FHeld &= static_cast<TShiftState>(~Bit(B));
    FRoot()->OnMouseUpEvent(FView, B, Mods | FHeld, x, y);
  }
  void Move(int x, int y, TShiftState Mods = 0) { FRoot()->OnMouseMoveEvent(FView, Mods | FHeld, x, y); }
  // The button came up outside the view: no event told of it.
  void ReleasedOutside(TMouseButton B) { FHeld &= static_cast<TShiftState>(~Bit(B)); }
  void Wheel(int x, int y, int Delta)
  {
    bool handled = false;
    FRoot()->OnMouseWheelEvent(FView, FHeld, Delta, TPoint{x, y}, handled);
  }
  void KeyDown(uint16_t Key, TShiftState Mods = 0) { FRoot()->OnKeyDown(FView, Key, Mods); }
  void KeyUp(uint16_t Key, TShiftState Mods = 0) { FRoot()->OnKeyUp(FView, Key, Mods); }
  void Type(uint16_t Key, TShiftState Mods = 0)
  {
    KeyDown(Key, Mods);
    KeyUp(Key, Mods);
  }
  TShiftState Held() const { return FHeld; }
  void SetView(IActionView* View) { FView = View; }

private:
  static TShiftState Bit(TMouseButton B) { return B == mbLeft ? ssLeft : B == mbRight ? ssRight : ssMiddle; }

  IActionView* FView;
  std::function<TBaseAction*()> FRoot;
  TShiftState FHeld = 0;
};
