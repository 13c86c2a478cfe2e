// The selection command of a 3D control fed synthetic Qt input on a display (xvfb-run):
// click selection with and without Shift-style selection, the window and crossing
// rectangles in a fixed view, no rectangle from a plain drag in a rotatable view, and
// auxiliary lines skipped by the picking ray.
#include "geometry/Matrix3D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Construction3D.h"
#include "kernel3d/LightSource.h"
#include "kernel3d/Undo3D.h"
#include "view3d/ActionOptions.h"
#include "view3d/SelectionAction.h"

#include "view3d/tests/Control3DSupport.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Window rectangle of a box's eight corners.
struct TBoxPixels {
  double Left = 1e9, Top = 1e9, Right = -1e9, Bottom = -1e9;
  TPoint Centre() const { return {static_cast<int>((Left + Right) / 2), static_cast<int>((Top + Bottom) / 2)}; }
};

class SelectionActionTest : public Control3DFixture {
protected:
  // Two boxes side by side, seen from the front (a fixed projection), and the
  // selection command as the control's root command.
  bool Prepare(TProjection3d Projection = p3dFront)
  {
    C = NewControl3D(240, 160);
    if (!C)
      return false;
    A = AddBox(C->Model(), {0, 0, 0}, {100, 100, 100}, "A");
    B = AddBox(C->Model(), {200, 0, 0}, {300, 100, 100}, "B");
    C->SetProjection(Projection);
    C->ViewAll();
    C->SetActionClass(RootActionClassOf<TSelectionAction>("TSelectionAction"));
    Action = static_cast<TSelectionAction*>(C->CurAction());
    PA = Pixels({0, 0, 0}, {100, 100, 100});
    PB = Pixels({200, 0, 0}, {300, 100, 100});
    return true;
  }

  TBoxPixels Pixels(const TVector3d& Lo, const TVector3d& Hi) const
  {
    TBoxPixels r;
    for (int c = 0; c < 8; ++c) {
      const T2DPoint p = C->DS()->ModelToScreen({(c & 1) ? Hi.x : Lo.x, (c & 2) ? Hi.y : Lo.y, (c & 4) ? Hi.z : Lo.z});
      r.Left = std::min(r.Left, p.x);
      r.Right = std::max(r.Right, p.x);
      r.Top = std::min(r.Top, p.y);
      r.Bottom = std::max(r.Bottom, p.y);
    }
    return r;
  }

  void Send(QEvent::Type Type, int x, int y, Qt::MouseButton Button, Qt::MouseButtons Held,
            Qt::KeyboardModifiers Mods)
  {
    QMouseEvent e(Type, QPointF(x, y), QPointF(x, y), Button, Held, Mods);
    QCoreApplication::sendEvent(C, &e);
  }
  void Hover(int x, int y) { Send(QEvent::MouseMove, x, y, Qt::NoButton, Qt::NoButton, Qt::NoModifier); }
  void Click(const TPoint& P, Qt::KeyboardModifiers Mods = Qt::NoModifier)
  {
    Hover(P.X, P.Y);
    Send(QEvent::MouseButtonPress, P.X, P.Y, Qt::LeftButton, Qt::LeftButton, Mods);
    Send(QEvent::MouseButtonRelease, P.X, P.Y, Qt::LeftButton, Qt::NoButton, Mods);
    // Apart from the next click, so no double click comes of it.
    Hover(P.X + 1, P.Y + 1);
    Clock += 2000;
  }
  // A left drag from From to To; Check runs while the button is still down.
  void Drag(const TPoint& From, const TPoint& To, Qt::KeyboardModifiers Mods = Qt::NoModifier,
            const std::function<void()>& Check = {})
  {
    Hover(From.X, From.Y);
    // The 3D cursor where the drag starts (the point under the mouse on the plane
    // through the origin), as the cursor snapping leaves it in empty space.
    C->ActionOptions()->FPosValue = C->DS()->Get3dPointOnPlane(From.X, From.Y, TVector3d());
    Send(QEvent::MouseButtonPress, From.X, From.Y, Qt::LeftButton, Qt::LeftButton, Mods);
    Send(QEvent::MouseMove, (From.X + To.X) / 2, (From.Y + To.Y) / 2, Qt::NoButton, Qt::LeftButton, Mods);
    Send(QEvent::MouseMove, To.X, To.Y, Qt::NoButton, Qt::LeftButton, Mods);
    if (Check)
      Check();
    Send(QEvent::MouseButtonRelease, To.X, To.Y, Qt::LeftButton, Qt::NoButton, Mods);
    Clock += 2000;
  }

  std::string Selected() const
  {
    return std::string(A->Selected() ? "A" : "") + (B->Selected() ? "B" : "");
  }

  TControl3D* C = nullptr;
  TSelectionAction* Action = nullptr;
  TTriMesh *A = nullptr, *B = nullptr;
  TBoxPixels PA, PB;
  uint32_t Clock = 100000;
};

#define KD_PREPARE(...)                                                                                  \
  if (!Prepare(__VA_ARGS__))                                                                            \
  GTEST_SKIP() << "No OpenGL context on this display (" << qPrintable(QGuiApplication::platformName()) \
               << ")"

struct TClickStep {
  char Target; // 'A', 'B' or ' ' for empty space
  bool Ctrl;
  const char* Selected;
};

struct TClickCase {
  const char* Name;
  bool SelectionUsingShift;
  std::vector<TClickStep> Steps;
};

class ClickSelectionTest : public SelectionActionTest, public ::testing::WithParamInterface<TClickCase> {};

TEST_P(ClickSelectionTest, EachClickLeavesTheSelectionOfItsRow)
{
  const TClickCase& c = GetParam();
  KD_PREPARE();
  C->ActionOptions()->SetSelectionUsingShift(c.SelectionUsingShift);
  Action->ActionOptionsChanged();
  C->DS()->SetTickClock([this] { return Clock; });
  const TPoint empty{static_cast<int>((PA.Right + PB.Left) / 2), static_cast<int>(PA.Top) - 5};
  for (size_t i = 0; i < c.Steps.size(); ++i) {
    const TClickStep& s = c.Steps[i];
    const TPoint at = s.Target == 'A' ? PA.Centre() : s.Target == 'B' ? PB.Centre() : empty;
    Click(at, s.Ctrl ? Qt::ControlModifier : Qt::NoModifier);
    EXPECT_EQ(Selected(), s.Selected) << "step " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ClickSelectionTest,
    ::testing::Values(
        TClickCase{"ShiftStyle",
                   true,
                   {{'A', false, "A"},
                    {'B', true, "AB"},
                    // A plain click on a selected object keeps the others.
                    {'A', false, "AB"},
                    {'A', true, "B"},
                    // A plain click on an unselected object makes it the only one.
                    {'A', false, "A"},
                    {' ', true, "A"},
                    {' ', false, ""}}},
        TClickCase{"Toggling",
                   false,
                   {{'A', false, "A"}, {'B', false, "AB"}, {'A', false, "B"}, {' ', false, "B"}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

class TRecordingSelection : public TSelectionAction {
public:
  using TSelectionAction::TSelectionAction;
  void ObjectClicked(TObject3D* Obj) override { Clicked.push_back(Obj); }
  std::vector<TObject3D*> Clicked;
};

TEST_F(SelectionActionTest, HostHearsOfEveryClickWithTheObjectLeftPicked)
{
  KD_PREPARE();
  C->SetActionClass(RootActionClassOf<TRecordingSelection>("TRecordingSelection"));
  auto* action = static_cast<TRecordingSelection*>(C->CurAction());
  C->DS()->SetTickClock([this] { return Clock; });
  const TPoint empty{static_cast<int>((PA.Right + PB.Left) / 2), static_cast<int>(PA.Top) - 5};
  Click(PA.Centre());
  Click(PA.Centre(), Qt::ControlModifier);
  Click(empty);
  EXPECT_EQ(action->Clicked, (std::vector<TObject3D*>{A, nullptr, nullptr}));
}

TEST_F(SelectionActionTest, RightwardRectangleSelectsWhatLiesInsideLeftwardWhatItTouches)
{
  KD_PREPARE();
  C->DS()->SetTickClock([this] { return Clock; });
  const int top = static_cast<int>(PA.Top) - 5, bottom = static_cast<int>(PA.Bottom) + 5;
  const int left = static_cast<int>(PA.Left) - 5, midB = static_cast<int>((PB.Left + PB.Right) / 2);
  ASSERT_GT(top, 0);
  ASSERT_GT(left, 0);

  bool rubber = false;
  Drag({left, top}, {midB, bottom}, Qt::NoModifier, [&] { rubber = Action->SelectByWindow(); });
  EXPECT_TRUE(rubber);
  EXPECT_FALSE(Action->SelectByWindow());
  EXPECT_EQ(Selected(), "A");

  C->Model()->UnSelectAll();
  Drag({midB, top}, {left, bottom});
  EXPECT_EQ(Selected(), "AB");

  // A rectangle between the boxes touches neither.
  C->Model()->UnSelectAll();
  const int gapL = static_cast<int>(PA.Right) + 3, gapR = static_cast<int>(PB.Left) - 3;
  ASSERT_LT(gapL, gapR);
  Drag({gapR, top}, {gapL, bottom});
  EXPECT_EQ(Selected(), "");
}

TEST_F(SelectionActionTest, ObjectWithoutGeometryMatchesByItsOrigin)
{
  KD_PREPARE();
  // An object without triangles or edges is taken at its origin point.
  auto* dot = TObject3D::CreateOwned<T3DObjectList>(C->Model());
  TObject3D* inner = TObject3D::CreateOwned<TObject3D>(dot);
  inner->SetPosition({50, 50, 50});
  // Choose the rectangle from the point's exact window coordinates.
  const TVector3d ndc = TransformPointPerspective({50, 50, 50}, C->DS()->CurTransformMatrix());
  const double px = C->DS()->Width() * (ndc.x + 1) / 2, py = C->DS()->Height() * (1 - ndc.y) / 2;
  const int ix = static_cast<int>(std::floor(px)), iy = static_cast<int>(std::floor(py));
  Action->SelectInWindow(TRect{ix - 3, iy - 3, ix + 4, iy + 4}, true);
  EXPECT_TRUE(dot->Selected());
  dot->SetSelected(false);
  // Entirely beside it: not selected in either direction.
  Action->SelectInWindow(TRect{ix + 2, iy - 3, ix + 6, iy + 4}, true);
  Action->SelectInWindow(TRect{ix + 6, iy - 3, ix + 2, iy + 4}, true);
  EXPECT_FALSE(dot->Selected());
}

TEST_F(SelectionActionTest, PlainDragInARotatableViewStartsNoRectangleButShiftDragDoes)
{
  KD_PREPARE(p3dPerspective);
  ASSERT_FALSE(C->DS()->Camera()->FixedProjection());
  C->DS()->SetTickClock([this] { return Clock; });
  const int y = std::max(5, static_cast<int>(PA.Top) - 5);
  bool rubber = true;
  Drag({5, y}, {60, y + 40}, Qt::NoModifier, [&] { rubber = Action->SelectByWindow(); });
  EXPECT_FALSE(rubber);
  Drag({5, y}, {60, y + 40}, Qt::ShiftModifier, [&] { rubber = Action->SelectByWindow(); });
  EXPECT_TRUE(rubber);
}

TEST_F(SelectionActionTest, RectangleStartedOnAClickedObjectUnpicksIt)
{
  KD_PREPARE();
  C->DS()->SetTickClock([this] { return Clock; });
  const TPoint centre = PA.Centre();
  bool pickedDuringDrag = true;
  // A drag that starts on A ends right of it, above B: the window selects nothing.
  Drag(centre, {static_cast<int>(PB.Left) - 2, static_cast<int>(PA.Top) - 3}, Qt::NoModifier,
       [&] { pickedDuringDrag = A->Selected(); });
  EXPECT_FALSE(pickedDuringDrag);
  EXPECT_EQ(Selected(), "");
}

TEST_F(SelectionActionTest, PickingRaySkipsAuxiliaryLinesUnlessAsked)
{
  KD_PREPARE();
  TSelectionAction::TSelectRay ray;
  auto* aux = TObject3D::CreateOwned<TAuxLine3D>(C->Model());
  EXPECT_FALSE(ray.CanIntersect(aux));
  EXPECT_TRUE(ray.CanIntersect(A));
  // Asked for, they get the answer of any ray.
  ray.SelectAuxLines = true;
  TRayInfo plain;
  EXPECT_EQ(ray.CanIntersect(aux), plain.CanIntersect(aux));
  EXPECT_EQ(Action->RayPick(PA.Centre().X, PA.Centre().Y), A);
  EXPECT_EQ(Action->RayPick(PB.Centre().X, PB.Centre().Y), B);
  EXPECT_EQ(Action->RayPick(2, 2), nullptr);
}

// ---- lights ----

class TCountingOptions : public TActionOptions {
public:
  using TActionOptions::TActionOptions;
  void UpdateContent() override { ++Updates; }
  int Updates = 0;
};

class MoveLightTest : public SelectionActionTest {
protected:
  // The light command as the root, with options that count content updates, and an
  // omni light over the gap between the boxes.
  bool PrepareLight()
  {
    if (!Prepare())
      return false;
    C->SetActionClass(nullptr);
    Options = std::make_unique<TCountingOptions>(C->DS(), C->Storage(), nullptr);
    Light = TObject3D::CreateOwned<TLightSource>(C->Model());
    Light->SetName("Lamp");
    Light->SetLightStyle(lsOmni);
    Light->SetGPosition({150, 0, 150});
    Mover = TBaseAction::New<TMoveLightAction>(C, nullptr, Options.get(), C->Undo());
    C->OnMouseDown = [this](TGLControl* S, TMouseButton B, TShiftState Sh, int x, int y) {
      Mover->OnMouseDownEvent(S, B, Sh, x, y);
    };
    C->OnMouseUp = [this](TGLControl* S, TMouseButton B, TShiftState Sh, int x, int y) {
      Mover->OnMouseUpEvent(S, B, Sh, x, y);
    };
    C->OnMouseMove = [this](TGLControl* S, TShiftState Sh, int x, int y) { Mover->OnMouseMoveEvent(S, Sh, x, y); };
    C->DS()->SetTickClock([this] { return Clock; });
    const T2DPoint p = C->DS()->ModelToScreen(Light->GPosition());
    At = {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
    return true;
  }
  void TearDown() override
  {
    if (C) {
      C->OnMouseDown = nullptr;
      C->OnMouseUp = nullptr;
      C->OnMouseMove = nullptr;
    }
    TBaseAction::Free(Mover);
    for (int i = 0; i < 3; ++i)
      QCoreApplication::processEvents();
    Options.reset();
    SelectionActionTest::TearDown();
  }

  std::unique_ptr<TCountingOptions> Options;
  TLightSource* Light = nullptr;
  TMoveLightAction* Mover = nullptr;
  TPoint At;
};

TEST_F(MoveLightTest, ShortDragSelectsTheLightButRecordsAndMovesNothing)
{
  if (!PrepareLight())
    GTEST_SKIP() << "No OpenGL context on this display";
  const TVector3d before = Light->GPosition();
  Drag(At, {At.X + 3, At.Y + 2});
  EXPECT_TRUE(Light->Selected());
  EXPECT_EQ(C->Undo()->OpCount(), 0);
  EXPECT_EQ(Options->Updates, 0);
  EXPECT_NEAR((Light->GPosition() - before).Length(), 0, 1e-9);
  EXPECT_EQ(Mover->MoveLight(), nullptr);
}

TEST_F(MoveLightTest, DragMovesTheLightInItsViewPlaneWithOneUndoEntry)
{
  if (!PrepareLight())
    GTEST_SKIP() << "No OpenGL context on this display";
  const TVector3d before = Light->GPosition();
  const TPoint to{At.X + 30, At.Y + 20};
  Drag(At, to);
  const T2DPoint now = C->DS()->ModelToScreen(Light->GPosition());
  EXPECT_NEAR(now.x, to.X, 0.5);
  EXPECT_NEAR(now.y, to.Y, 0.5);
  // The depth along the view ray stays.
  const TVector3d v = C->DS()->CurViewDirection();
  EXPECT_NEAR((Light->GPosition() - before) * v, 0, 1e-6);
  EXPECT_EQ(Light->LightStyle(), lsOmni);
  EXPECT_EQ(C->Undo()->OpCount(), 1);
  EXPECT_EQ(Options->Updates, 1);
  C->Undo()->Undo();
  EXPECT_NEAR((Light->GPosition() - before).Length(), 0, 1e-6);
}

TEST_F(MoveLightTest, AltDragTurnsAnOmniLightIntoAnAttachedSpotAndMovesItsTarget)
{
  if (!PrepareLight())
    GTEST_SKIP() << "No OpenGL context on this display";
  const TVector3d before = Light->GPosition();
  const TPoint to{At.X - 40, At.Y + 30};
  Drag(At, to, Qt::AltModifier);
  EXPECT_EQ(Light->LightStyle(), lsSpot);
  EXPECT_TRUE(Light->Attached());
  EXPECT_TRUE(Mover->SelectLightTarget());
  // The light stays; its target went under the mouse.
  EXPECT_NEAR((Light->GPosition() - before).Length(), 0, 1e-6);
  const T2DPoint target = C->DS()->ModelToScreen(Light->TargetPoint());
  EXPECT_NEAR(target.x, to.X, 0.5);
  EXPECT_NEAR(target.y, to.Y, 0.5);
  EXPECT_EQ(C->Undo()->OpCount(), 1);
  EXPECT_EQ(Options->Updates, 1);
}

} // namespace
