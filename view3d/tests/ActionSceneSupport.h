// A box in a parallel front view, shared options and a root action fed its input
// directly. The scene is built in a view without a window (no display); a fixture on a
// display builds it again in a shown control to read pixels back.
#pragma once

#include "kernel3d/Camera3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/tests/KernelTestSupport.h"
#include "view3d/ActionOptions.h"
#include "view3d/BaseAction.h"

#include "view3d/tests/TestActionView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class TCursorAction : public TBaseAction {
public:
  TCursorAction(IActionView* View, TActionOptions* Options) : TBaseAction(View, nullptr, Options, nullptr) {}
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

// The fixture of the scene in the view without a window.
class HeadlessActionFixture : public ::testing::Test {
protected:
  static void SetUpTestSuite() { EnsureHeadlessApplication(); }
};

template <class Base>
class TActionSceneOf : public Base {
protected:
  static constexpr int W = 400, H = 300;

  void SetUp() override
  {
    Base::SetUp();
    Build(&Headless);
  }
  void TearDown() override
  {
    TBaseAction::Free(Root);
    Root = nullptr;
    DrainPosted();
    Options.reset();
    Base::TearDown();
  }
  // The scene in AView, which becomes the view of the actions made from now on.
  void Build(IActionView* AView)
  {
    V = AView;
    Input.SetView(V);
    DS = V->DS();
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
  TCursorAction* MakeRoot()
  {
    Root = TBaseAction::New<TCursorAction>(V, Options.get());
    Root->SetShowPoints(true);
    return Root;
  }
  void Press(TMouseButton B, int x, int y)
  {
    Now += 1000;
    Input.Press(B, x, y);
  }
  void Release(TMouseButton B, int x, int y) { Input.Release(B, x, y); }
  // A move with the buttons pressed and not yet released.
  void Move(int x, int y, TShiftState Mods = 0) { Input.Move(x, y, Mods); }
  void Wheel(int x, int y, int Delta) { Input.Wheel(x, y, Delta); }
  // Model units per window pixel of the front view; points at depth 1 lie on the box's
  // front face.
  double Unit() const { return DS->ModelToScreen({1, 0, 1}).x - DS->ModelToScreen({0, 0, 1}).x; }
  TVector3d At(double wx, double wy, double z = 1) const
  {
    const T2DPoint o = DS->ModelToScreen({0, 0, z});
    return {(wx - o.x) / Unit(), (o.y - wy) / Unit(), z};
  }
  T2DPoint Screen(const TVector3d& P) const { return DS->ModelToScreen(P); }

  TTestActionView Headless{W, H};
  IActionView* V = nullptr;
  TDesigner3D* DS = nullptr;
  TTriMesh* Box = nullptr;
  std::unique_ptr<TActionOptions> Options;
  TCursorAction* Root = nullptr;
  TActionInput Input{&Headless, [this] { return Root; }};
  uint32_t Now = 100000;
};

using ActionScene = TActionSceneOf<HeadlessActionFixture>;
