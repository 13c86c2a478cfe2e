// A 3D control (not shown) with a box in a parallel front view, shared options and a
// root action wired to the control's input, fed synthetic Qt mouse events.
#pragma once

#include "kernel3d/Camera3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/tests/KernelTestSupport.h"
#include "view3d/BaseAction.h"

#include "view3d/tests/GLControlSupport.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class TCursorAction : public TBaseAction {
public:
  TCursorAction(TGLControl* GL, TActionOptions* Options) : TBaseAction(GL, nullptr, Options, nullptr) {}
  std::string ClassName() const override { return "TCursorAction"; }
  void MouseDown(TMouseButton Button, TShiftState Shift, int x, int y) override
  {
    ++Downs;
    TBaseAction::MouseDown(Button, Shift, x, y);
  }
  void MouseMove(TShiftState Shift, int x, int y) override
  {
    ++Moves;
    TBaseAction::MouseMove(Shift, x, y);
  }
  void Click() override { ++Clicks; }
  int Downs = 0, Moves = 0, Clicks = 0;
  using TBaseAction::DrawGrid;
  using TBaseAction::FDrawGrid;
  using TBaseAction::FDrawGridLines;
  using TBaseAction::FMiddleRotate;
  using TBaseAction::FMoveViewBorder;
  using TBaseAction::FSelectViewIndex;
  using TBaseAction::FShowViewSelection;
  using TBaseAction::SnapToGrid;
};

class ActionScene : public GLControlFixture {
protected:
  static constexpr int W = 400, H = 300;

  void SetUp() override
  {
    GLControlFixture::SetUp();
    FControls.push_back(std::make_unique<TGLControl>(FGroup.get()));
    C = FControls.back().get();
    C->resize(W, H);
    C->SetViewport(W, H);
    DS = C->DS();
    DS->SetAnimateTime(0);
    // Presses are a second apart: never a double click.
    DS->SetTickClock([this] { return Now; });
    Box = MakeBox(DS->Model(), {-1, -1, -1}, {1, 1, 1}, "box");
    DS->Camera()->Update();
    DS->SetDrawMode(dmLines);
    DS->SetPerspective(false);
    DS->SetScale(1);
    DS->SetMoveX(0);
    DS->SetMoveY(0);
    Options = std::make_unique<TActionOptions>(DS, nullptr, nullptr);
    Options->SetCapturePoints(true);
    Options->SetCaptureDistance(6);
    Options->SetCaptureForthcomingPoints(true);
    Options->SetBindingTypes(BindPointBit(bptEnd));
  }
  void TearDown() override
  {
    TBaseAction::Free(Root);
    Root = nullptr;
    for (int i = 0; i < 3; ++i)
      QCoreApplication::processEvents();
    Options.reset();
    GLControlFixture::TearDown();
  }
  TCursorAction* MakeRoot()
  {
    Root = TBaseAction::New<TCursorAction>(C, Options.get());
    Root->SetShowPoints(true);
    C->OnMouseDown = [this](TGLControl* S, TMouseButton B, TShiftState Sh, int x, int y) {
      Root->OnMouseDownEvent(S, B, Sh, x, y);
    };
    C->OnMouseUp = [this](TGLControl* S, TMouseButton B, TShiftState Sh, int x, int y) {
      Root->OnMouseUpEvent(S, B, Sh, x, y);
    };
    C->OnMouseMove = [this](TGLControl* S, TShiftState Sh, int x, int y) { Root->OnMouseMoveEvent(S, Sh, x, y); };
    C->OnMouseWheel = [this](TGLControl* S, TShiftState Sh, int Delta, const TPoint& P, bool& Handled) {
      Root->OnMouseWheelEvent(S, Sh, Delta, P, Handled);
    };
    return Root;
  }
  static Qt::MouseButton QtButton(TMouseButton B)
  {
    return B == mbLeft ? Qt::LeftButton : B == mbRight ? Qt::RightButton : Qt::MiddleButton;
  }
  void Press(TMouseButton B, int x, int y)
  {
    Now += 1000;
    FHeld |= QtButton(B);
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(x, y), QPointF(x, y), QtButton(B), FHeld, Qt::NoModifier);
    QCoreApplication::sendEvent(C, &e);
  }
  void Release(TMouseButton B, int x, int y)
  {
    FHeld &= ~QtButton(B);
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(x, y), QPointF(x, y), QtButton(B), FHeld, Qt::NoModifier);
    QCoreApplication::sendEvent(C, &e);
  }
  // A move with the buttons pressed and not yet released.
  void Move(int x, int y, Qt::KeyboardModifiers Mods = Qt::NoModifier)
  {
    QMouseEvent e(QEvent::MouseMove, QPointF(x, y), QPointF(x, y), Qt::NoButton, FHeld, Mods);
    QCoreApplication::sendEvent(C, &e);
  }
  void Wheel(int x, int y, int Delta)
  {
    QWheelEvent e(QPointF(x, y), QPointF(x, y), QPoint(), QPoint(0, Delta), FHeld, Qt::NoModifier, Qt::NoScrollPhase,
                  false);
    QCoreApplication::sendEvent(C, &e);
  }
  // Model units per window pixel of the front view; points at depth 1 lie on the box's
  // front face.
  double Unit() const { return DS->ModelToScreen({1, 0, 1}).x - DS->ModelToScreen({0, 0, 1}).x; }
  TVector3d At(double wx, double wy, double z = 1) const
  {
    const T2DPoint o = DS->ModelToScreen({0, 0, z});
    return {(wx - o.x) / Unit(), (o.y - wy) / Unit(), z};
  }
  T2DPoint Screen(const TVector3d& P) const { return DS->ModelToScreen(P); }

  TGLControl* C = nullptr;
  TDesigner3D* DS = nullptr;
  TTriMesh* Box = nullptr;
  std::unique_ptr<TActionOptions> Options;
  TCursorAction* Root = nullptr;
  Qt::MouseButtons FHeld;
  uint32_t Now = 100000;
};
