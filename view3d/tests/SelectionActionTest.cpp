// The selection command run as a script of points and keys in a view without a window
// (no display): click selection with and without Shift-style selection, the window and crossing
// rectangles in a fixed view, no rectangle from a plain drag in a rotatable view, and
// auxiliary lines skipped by the picking ray.
#include "geometry/Matrix3D.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Construction3D.h"
#include "kernel3d/LightSource.h"
#include "kernel3d/Undo3D.h"
#include "view3d/ActionOptions.h"
#include "view3d/SelectionAction.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/TriMesh.h"
#include "kernel3d/tests/KernelTestSupport.h"

#include "view3d/tests/TestActionView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Window rectangle of a box's eight corners.
struct TBoxPixels {
  double Left = 1e9, Top = 1e9, Right = -1e9, Bottom = -1e9;
  TPoint Centre() const { return {static_cast<int>((Left + Right) / 2), static_cast<int>((Top + Bottom) / 2)}; }
};

class SelectionActionTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { EnsureHeadlessApplication(); }
  void TearDown() override
  {
    TBaseAction::Free(Action);
    Action = nullptr;
    DrainPosted();
  }

  // Two boxes side by side, seen from the front (a fixed projection), and the
  // selection command as the root command, with the settings a 3D control gives.
  void Prepare(TProjection3d Projection = p3dFront)
  {
    DS->SetLineSmooth(false);
    DS->SetCoordinateSystemVisible(false);
    Options->SetMiddleButtonChangeView(true);
    Options->SetGridEnabled(false);
    A = MakeBox(DS->Model(), {0, 0, 0}, {100, 100, 100}, "A");
    B = MakeBox(DS->Model(), {200, 0, 0}, {300, 100, 100}, "B");
    DS->Camera()->SetProjection(Projection);
    DS->ViewAll(-1, false);
    DS->SetTickClock([this] { return Clock; });
    Start<TSelectionAction>();
    PA = Pixels({0, 0, 0}, {100, 100, 100});
    PB = Pixels({200, 0, 0}, {300, 100, 100});
  }
  // T becomes the root command.
  template <class T>
  T* Start()
  {
    TBaseAction::Free(Action);
    Action = nullptr;
    auto* action = TBaseAction::New<T>(&View, nullptr, Options.get(), &Undo);
    Action = action;
    return action;
  }

  TBoxPixels Pixels(const TVector3d& Lo, const TVector3d& Hi) const
  {
    TBoxPixels r;
    for (int c = 0; c < 8; ++c) {
      const T2DPoint p = DS->ModelToScreen({(c & 1) ? Hi.x : Lo.x, (c & 2) ? Hi.y : Lo.y, (c & 4) ? Hi.z : Lo.z});
      r.Left = std::min(r.Left, p.x);
      r.Right = std::max(r.Right, p.x);
      r.Top = std::min(r.Top, p.y);
      r.Bottom = std::max(r.Bottom, p.y);
    }
    return r;
  }

  void Hover(int x, int y) { Input.Move(x, y); }
  void Click(const TPoint& P, TShiftState Mods = 0)
  {
    Hover(P.X, P.Y);
    Input.Press(mbLeft, P.X, P.Y, Mods);
    Input.Release(mbLeft, P.X, P.Y, Mods);
    // Apart from the next click, so no double click comes of it.
    Hover(P.X + 1, P.Y + 1);
    Clock += 2000;
  }
  // A left drag from From to To; Check runs while the button is still down.
  void Drag(const TPoint& From, const TPoint& To, TShiftState Mods = 0, const std::function<void()>& Check = {})
  {
    Hover(From.X, From.Y);
    // The 3D cursor where the drag starts (the point under the mouse on the plane
    // through the origin), as the cursor snapping leaves it in empty space.
    Options->FPosValue = DS->Get3dPointOnPlane(From.X, From.Y, TVector3d());
    Input.Press(mbLeft, From.X, From.Y, Mods);
    Input.Move((From.X + To.X) / 2, (From.Y + To.Y) / 2, Mods);
    Input.Move(To.X, To.Y, Mods);
    if (Check)
      Check();
    Input.Release(mbLeft, To.X, To.Y, Mods);
    Clock += 2000;
  }

  std::string Selected() const
  {
    return std::string(A->Selected() ? "A" : "") + (B->Selected() ? "B" : "");
  }

  TTestActionView View{240, 160};
  TDesigner3D* DS = View.DS();
  std::unique_ptr<TActionOptions> Options = MakeOptions();
  TUndo3D Undo{View.DS()};
  TSelectionAction* Action = nullptr;
  TActionInput Input{&View, [this] { return Action; }};
  TTriMesh *A = nullptr, *B = nullptr;
  TBoxPixels PA, PB;
  uint32_t Clock = 100000;

  std::unique_ptr<TActionOptions> MakeOptions() { return std::make_unique<TActionOptions>(View.DS(), nullptr, nullptr); }
};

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
  Prepare();
  Options->SetSelectionUsingShift(c.SelectionUsingShift);
  Action->ActionOptionsChanged();
  const TPoint empty{static_cast<int>((PA.Right + PB.Left) / 2), static_cast<int>(PA.Top) - 5};
  for (size_t i = 0; i < c.Steps.size(); ++i) {
    const TClickStep& s = c.Steps[i];
    const TPoint at = s.Target == 'A' ? PA.Centre() : s.Target == 'B' ? PB.Centre() : empty;
    Click(at, s.Ctrl ? TShiftState(ssCtrl) : TShiftState(0));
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
  Prepare();
  auto* action = Start<TRecordingSelection>();
  const TPoint empty{static_cast<int>((PA.Right + PB.Left) / 2), static_cast<int>(PA.Top) - 5};
  Click(PA.Centre());
  Click(PA.Centre(), ssCtrl);
  Click(empty);
  EXPECT_EQ(action->Clicked, (std::vector<TObject3D*>{A, nullptr, nullptr}));
}

TEST_F(SelectionActionTest, RightwardRectangleSelectsWhatLiesInsideLeftwardWhatItTouches)
{
  Prepare();
  const int top = static_cast<int>(PA.Top) - 5, bottom = static_cast<int>(PA.Bottom) + 5;
  const int left = static_cast<int>(PA.Left) - 5, midB = static_cast<int>((PB.Left + PB.Right) / 2);
  ASSERT_GT(top, 0);
  ASSERT_GT(left, 0);

  bool rubber = false;
  Drag({left, top}, {midB, bottom}, 0, [&] { rubber = Action->SelectByWindow(); });
  EXPECT_TRUE(rubber);
  EXPECT_FALSE(Action->SelectByWindow());
  EXPECT_EQ(Selected(), "A");

  DS->Model()->UnSelectAll();
  Drag({midB, top}, {left, bottom});
  EXPECT_EQ(Selected(), "AB");

  // A rectangle between the boxes touches neither.
  DS->Model()->UnSelectAll();
  const int gapL = static_cast<int>(PA.Right) + 3, gapR = static_cast<int>(PB.Left) - 3;
  ASSERT_LT(gapL, gapR);
  Drag({gapR, top}, {gapL, bottom});
  EXPECT_EQ(Selected(), "");
}

TEST_F(SelectionActionTest, ObjectWithoutGeometryMatchesByItsOrigin)
{
  Prepare();
  // An object without triangles or edges is taken at its origin point.
  auto* dot = TObject3D::CreateOwned<T3DObjectList>(DS->Model());
  TObject3D* inner = TObject3D::CreateOwned<TObject3D>(dot);
  inner->SetPosition({50, 50, 50});
  // Choose the rectangle from the point's exact window coordinates.
  const TVector3d ndc = TransformPointPerspective({50, 50, 50}, DS->CurTransformMatrix());
  const double px = DS->Width() * (ndc.x + 1) / 2, py = DS->Height() * (1 - ndc.y) / 2;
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
  Prepare(p3dPerspective);
  ASSERT_FALSE(DS->Camera()->FixedProjection());
  const int y = std::max(5, static_cast<int>(PA.Top) - 5);
  bool rubber = true;
  Drag({5, y}, {60, y + 40}, 0, [&] { rubber = Action->SelectByWindow(); });
  EXPECT_FALSE(rubber);
  Drag({5, y}, {60, y + 40}, ssShift, [&] { rubber = Action->SelectByWindow(); });
  EXPECT_TRUE(rubber);
}

TEST_F(SelectionActionTest, RectangleStartedOnAClickedObjectUnpicksIt)
{
  Prepare();
  const TPoint centre = PA.Centre();
  bool pickedDuringDrag = true;
  // A drag that starts on A ends right of it, above B: the window selects nothing.
  Drag(centre, {static_cast<int>(PB.Left) - 2, static_cast<int>(PA.Top) - 3}, 0,
       [&] { pickedDuringDrag = A->Selected(); });
  EXPECT_FALSE(pickedDuringDrag);
  EXPECT_EQ(Selected(), "");
}

TEST_F(SelectionActionTest, PickingRaySkipsAuxiliaryLinesUnlessAsked)
{
  Prepare();
  TSelectionAction::TSelectRay ray;
  auto* aux = TObject3D::CreateOwned<TAuxLine3D>(DS->Model());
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
  void PrepareLight()
  {
    Prepare();
    TBaseAction::Free(Action);
    Action = nullptr;
    auto counting = std::make_unique<TCountingOptions>(DS, nullptr, nullptr);
    Counting = counting.get();
    Options = std::move(counting);
    Light = TObject3D::CreateOwned<TLightSource>(DS->Model());
    Light->SetName("Lamp");
    Light->SetLightStyle(lsOmni);
    Light->SetGPosition({150, 0, 150});
    Mover = Start<TMoveLightAction>();
    const T2DPoint p = DS->ModelToScreen(Light->GPosition());
    At = {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
  }

  TCountingOptions* Counting = nullptr;
  TLightSource* Light = nullptr;
  TMoveLightAction* Mover = nullptr;
  TPoint At;
};

TEST_F(MoveLightTest, ShortDragSelectsTheLightButRecordsAndMovesNothing)
{
  PrepareLight();
  const TVector3d before = Light->GPosition();
  Drag(At, {At.X + 3, At.Y + 2});
  EXPECT_TRUE(Light->Selected());
  EXPECT_EQ(Undo.OpCount(), 0);
  EXPECT_EQ(Counting->Updates, 0);
  EXPECT_NEAR((Light->GPosition() - before).Length(), 0, 1e-9);
  EXPECT_EQ(Mover->MoveLight(), nullptr);
}

TEST_F(MoveLightTest, DragMovesTheLightInItsViewPlaneWithOneUndoEntry)
{
  PrepareLight();
  const TVector3d before = Light->GPosition();
  const TPoint to{At.X + 30, At.Y + 20};
  Drag(At, to);
  const T2DPoint now = DS->ModelToScreen(Light->GPosition());
  EXPECT_NEAR(now.x, to.X, 0.5);
  EXPECT_NEAR(now.y, to.Y, 0.5);
  // The depth along the view ray stays.
  const TVector3d v = DS->CurViewDirection();
  EXPECT_NEAR((Light->GPosition() - before) * v, 0, 1e-6);
  EXPECT_EQ(Light->LightStyle(), lsOmni);
  EXPECT_EQ(Undo.OpCount(), 1);
  EXPECT_EQ(Counting->Updates, 1);
  Undo.Undo();
  EXPECT_NEAR((Light->GPosition() - before).Length(), 0, 1e-6);
}

TEST_F(MoveLightTest, AltDragTurnsAnOmniLightIntoAnAttachedSpotAndMovesItsTarget)
{
  PrepareLight();
  const TVector3d before = Light->GPosition();
  const TPoint to{At.X - 40, At.Y + 30};
  Drag(At, to, ssAlt);
  EXPECT_EQ(Light->LightStyle(), lsSpot);
  EXPECT_TRUE(Light->Attached());
  EXPECT_TRUE(Mover->SelectLightTarget());
  // The light stays; its target went under the mouse.
  EXPECT_NEAR((Light->GPosition() - before).Length(), 0, 1e-6);
  const T2DPoint target = DS->ModelToScreen(Light->TargetPoint());
  EXPECT_NEAR(target.x, to.X, 0.5);
  EXPECT_NEAR(target.y, to.Y, 0.5);
  EXPECT_EQ(Undo.OpCount(), 1);
  EXPECT_EQ(Counting->Updates, 1);
}

} // namespace
