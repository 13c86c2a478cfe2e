// The 3D document window's commands on a display (xvfb-run): keys and the 3D cursor,
// typed offsets, visibility, layers, the overall-size frame, measuring, the model
// summary and the settings applied to the view and the command options.
#include "furniture/FurnPanel.h"
#include "kernel3d/Camera3D.h"
#include "kernel3d/Construction3D.h"
#include "kernel3d/Layer3D.h"
#include "kernel3d/Undo3D.h"
#include "services/tests/NullDynParameters.h"
#include "view3d/GLBackground.h"

#include "view3d/tests/CustomChild3DSupport.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QCoreApplication>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Stands for the measuring command of the editors.
class TFakeMeasure : public TBaseAction {
public:
  using TBaseAction::TBaseAction;
  // The mode starts as the distance, so a test that expects another mode proves that the window
  // passed one through the mode hook.
  std::string ClassName() const override { return "TFakeMeasure"; }
  TMeasure3DMode Mode = m3dmDistance;
};

// The helpers take the window as an argument and keep no state, so a test can use them on more
// than one window.
class CustomChild3DCommands : public CustomChild3DFixture {
protected:
  // Reads the position from the root command, so it must not be used after
  // SetActionClass(nullptr), when CurAction() is null.
  static TVector3d Cursor(TCustomChild3D* W) { return W->CurAction()->Pos3(); }
  // Goes to pixels, so a test can check which way the cursor went on the screen without knowing
  // how the camera is turned.
  static TPoint Screen(TCustomChild3D* W, const TVector3d& P) { return W->DS()->ModelCoordToScreen(P); }
  // KeyDown changes its key argument in place. The returned value is therefore 0 when the window
  // used the key and the key itself when it did not.
  static uint16_t Press(TCustomChild3D* W, uint16_t Key)
  {
    W->KeyDown(Key, 0);
    return Key;
  }
  // A cabinet-sized box seen whole, so that the view's scale is a real one.
  static void Scene(TCustomChild3D* W)
  {
    // The box is 800 by 600 by 400 around the origin, so a cursor set to (0, 0, 0) starts in the
    // middle of the picture.
    AddBox(W->Model(), {-400, -300, -200}, {400, 300, 200}, "Case");
    W->Model()->Build();
    W->DS()->ViewAll(-1, false);
  }
  // Follows the chain from the root command through each child, so a second measurement nested
  // under the first would give 2, not pass unseen.
  static int CountMeasures(TCustomChild3D* W)
  {
    int n = 0;
    for (TBaseAction* a = W->CurAction(); a; a = a->ChildAction())
      n += dynamic_cast<TFakeMeasure*>(a) != nullptr;
    return n;
  }
};

// With no root command there is nothing to steer, so the key comes back unchanged and is not
// handed to the inherited handler either.
TEST_F(CustomChild3DCommands, WithoutARootCommandEveryKeyIsIgnored)
{
  KD_SHOWN_WINDOW3D(w);
  w->SetActionClass(nullptr);
  ASSERT_EQ(w->CurAction(), nullptr);
  const double scale = w->DS()->Camera()->Scale();
  // The list mixes keys that zoom or move when a command is present, F4 and a plain letter, so no
  // kind of key slips past the missing command.
  for (uint16_t key : {13, 33, 37, 39, 107, 109, 115, 65, 0}) {
    EXPECT_EQ(Press(w, key), key);
  }
  EXPECT_EQ(w->InheritedKeys, 0);
  // Compared exactly, since 107 and 109 would change the scale if they were handled here.
  EXPECT_EQ(w->DS()->Camera()->Scale(), scale);
}

TEST_F(CustomChild3DCommands, F4IsNeitherHandledNorPassedOn)
{
  KD_SHOWN_WINDOW3D(w);
  // A returned key usually means that it went on to the inherited handler. F4 is the exception: it
  // comes back as 115 while the counter stays at 0.
  EXPECT_EQ(Press(w, 115), 115);
  EXPECT_EQ(w->InheritedKeys, 0);
  // The letter is the contrast: it also comes back unchanged, but the inherited handler is called
  // once.
  EXPECT_EQ(Press(w, 65), 65);
  EXPECT_EQ(w->InheritedKeys, 1);
  const double scale = w->DS()->Camera()->Scale();
  EXPECT_EQ(Press(w, 107), 0);
  EXPECT_NEAR(w->DS()->Camera()->Scale(), scale * 1.05, 1e-9 * scale);
  EXPECT_EQ(Press(w, 109), 0);
  // Zooming out divides by the same 1.05 that zooming in multiplied by, so the pair cancels. A
  // factor of 0.95 would leave 0.9975 of the scale and fail here.
  EXPECT_NEAR(w->DS()->Camera()->Scale(), scale, 1e-9 * scale);
}

TEST_F(CustomChild3DCommands, ArrowsStepByTheGridWhenOnElseByTheCursorStep)
{
  KD_SHOWN_WINDOW3D(w);
  // A step of 7 differs from the grid size of 25, so the distance moved tells which of the two was
  // used.
  Params->Drawing().CursorStep = 7;
  struct TCase {
    bool Grid;
    double Step;
  };
  // Gives the camera a real scale before any position is compared in pixels.
  Scene(w);
  for (const TCase c : {TCase{false, 7}, TCase{true, 25}}) {
    w->ActionOptions()->SetGridEnabled(c.Grid);
    // The size is set in the case with the grid off too. A step of 7 there shows that the switch
    // decides, not the mere presence of a size.
    w->ActionOptions()->SetGridSize(25);
    // Both cases run in one window, so the cursor left by the first has to be put back.
    w->CurAction()->SetPos3(TVector3d(0, 0, 0));
    const TVector3d start = Cursor(w);
    ASSERT_EQ(Press(w, 37), 0);
    const TVector3d left = Cursor(w);
    EXPECT_NEAR((left - start).Length(), c.Step, 1e-9);
    EXPECT_LT(Screen(w, left).X, Screen(w, start).X);
    ASSERT_EQ(Press(w, 39), 0);
    // The right arrow must undo the left one exactly, which also makes the start point valid again
    // for the next key.
    EXPECT_NEAR((Cursor(w) - start).Length(), 0, 1e-9);
    ASSERT_EQ(Press(w, 38), 0);
    EXPECT_NEAR((Cursor(w) - start).Length(), c.Step, 1e-9);
    // Screen Y grows downwards, so a move up gives a smaller value.
    EXPECT_LT(Screen(w, Cursor(w)).Y, Screen(w, start).Y);
    ASSERT_EQ(Press(w, 33), 0);
    // The cursor is still one step up when the page key adds a step at right angles to it. The
    // distance is then the diagonal: 7 gives about 9.90 and 25 gives about 35.36.
    EXPECT_NEAR((Cursor(w) - start).Length(), c.Step * std::sqrt(2.0), 1e-9);
  }
}

TEST_F(CustomChild3DCommands, PageKeysDoNotMoveInAFixedViewWithoutRotation)
{
  KD_SHOWN_WINDOW3D(w);
  Params->Drawing().CursorStep = 10;
  Scene(w);
  // Both calls matter: the case is a standard projection that is also fixed, and only then does
  // the ban on rotation below stop the page keys.
  w->DS()->Camera()->SetProjection(p3dFront);
  w->DS()->Camera()->SetFixedProjection(true);
  w->CurAction()->SetPos3(TVector3d(5, 5, 5));
  // With rotation allowed the depth is the view direction.
  ASSERT_EQ(Press(w, 33), 0);
  const TVector3d view = w->DS()->Camera()->ViewDirection();
  // The key moves the cursor one step of 10 along the view direction, so taking away the start and
  // that step must leave nothing.
  EXPECT_NEAR((Cursor(w) - TVector3d(5, 5, 5) - view * 10).Length(), 0, 1e-6);
  // The check above moved the cursor in depth, so it goes back before the second half.
  w->CurAction()->SetPos3(TVector3d(5, 5, 5));
  w->CurAction()->SetDisableRotation(true);
  for (uint16_t key : {33, 34}) {
    // The key is still reported as used, although the cursor stays where it is.
    EXPECT_EQ(Press(w, key), 0);
    EXPECT_NEAR((Cursor(w) - TVector3d(5, 5, 5)).Length(), 0, 1e-9);
  }
  // The arrows still move in the screen's plane.
  ASSERT_EQ(Press(w, 37), 0);
  // The ban covers the depth alone. An arrow still moves by the full step of 10.
  EXPECT_NEAR((Cursor(w) - TVector3d(5, 5, 5)).Length(), 10, 1e-6);
}

TEST_F(CustomChild3DCommands, CursorPastTheRightEdgePansItTenPixelsInside)
{
  KD_SHOWN_WINDOW3D(w);
  // The step has to be wider on the screen than the 4 pixels left before the edge, or the cursor
  // would never leave the view.
  Params->Drawing().CursorStep = 40;
  Scene(w);
  TDesigner3D* ds = w->DS();
  const int width = ds->Width();
  // Turns a pixel 4 short of the right edge, at half height, into a model point on a plane through
  // the origin.
  const TVector3d nearEdge = ds->Get3dPointOnPlane(width - 4, ds->Height() / 2, TVector3d(0, 0, 0));
  w->CurAction()->SetPos3(nearEdge);
  // Checks the starting point first, so that a failure below speaks of the panning and not of a
  // bad conversion.
  ASSERT_NEAR(Screen(w, Cursor(w)).X, width - 4, 1);
  const double moveX = ds->Camera()->MoveX();
  ASSERT_EQ(Press(w, 39), 0);
  // After the pan the cursor stands 10 pixels inside the edge, not on it. One pixel of tolerance
  // allows for rounding.
  EXPECT_NEAR(Screen(w, Cursor(w)).X, width - 10, 1);
  // The picture slides to the left to bring the cursor back, so the camera's shift becomes
  // smaller.
  EXPECT_LT(ds->Camera()->MoveX(), moveX);
  // Inside the view nothing pans.
  const double panned = ds->Camera()->MoveX();
  ASSERT_EQ(Press(w, 37), 0);
  // The step to the left leads away from the edge, so the shift has to stay exactly the same.
  EXPECT_EQ(ds->Camera()->MoveX(), panned);
}

TEST_F(CustomChild3DCommands, HideNonselectedObjectsKeepsTheBlockOfASelectedPanel)
{
  KD_SHOWN_WINDOW3D(w);
  // The block holds one selected and one unselected panel, and a third box stands outside it.
  // Together they show how far the hiding reaches.
  auto* block = TObject3D::CreateOwned<TFurnBlock>(w->Model());
  TTriMesh* p1 = AddBox(block, {0, 0, 0}, {10, 10, 10}, "P1");
  TTriMesh* p2 = AddBox(block, {20, 0, 0}, {30, 10, 10}, "P2");
  TTriMesh* other = AddBox(w->Model(), {50, 0, 0}, {60, 10, 10}, "Other");
  auto* limits = TObject3D::CreateOwned<TModelLimits>(w->Model());
  auto* aux = TObject3D::CreateOwned<TAuxLine3D>(w->Model());
  // Only the panel is selected. The block itself is not, so it can stay visible only because of
  // what it contains.
  p1->SetSelected(true);
  w->HideNonselectedObjects();
  // Hiding the block would hide the selected panel along with it, so the owner of a selected
  // object has to stay.
  EXPECT_TRUE(block->Visible());
  EXPECT_TRUE(p1->Visible());
  EXPECT_FALSE(p2->Visible());
  EXPECT_FALSE(other->Visible());
  // The size frame and the auxiliary line were not selected either, yet the command leaves them
  // alone.
  EXPECT_TRUE(limits->Visible());
  EXPECT_TRUE(aux->Visible());
  // The command also clears the selection, so calling it again would not start from the same
  // state.
  EXPECT_FALSE(p1->Selected());
  // The model summary and the direct query must agree that something is hidden.
  EXPECT_TRUE(w->ModelState().InvisibleObjects);
  EXPECT_TRUE(w->IsThereInvisibleObjs());
  w->MakeAllVisible();
  EXPECT_TRUE(p2->Visible());
  EXPECT_TRUE(other->Visible());
  EXPECT_FALSE(w->IsThereInvisibleObjs());
}

TEST_F(CustomChild3DCommands, NewLayerTakesAllButTheLimitsOnce)
{
  KD_SHOWN_WINDOW3D(w);
  AddBox(w->Model(), {0, 0, 0}, {10, 10, 10}, "A");
  // The frame is created between the two boxes, so the order checked below also shows that
  // skipping it does not disturb its neighbours.
  auto* limits = TObject3D::CreateOwned<TModelLimits>(w->Model());
  AddBox(w->Model(), {20, 0, 0}, {30, 10, 10}, "B");
  TLayer3D* first = w->NewLayer();
  EXPECT_EQ(first->Name(), "Слой1");
  ASSERT_EQ(first->Count(), 2);
  EXPECT_EQ((*first)[0]->Name(), "A");
  EXPECT_EQ((*first)[1]->Name(), "B");
  EXPECT_EQ(limits->Owner(), w->Model());
  // Three objects become two: A and B go into the layer, while the frame stays with the model.
  EXPECT_EQ(w->Model()->Count(), 2);
  EXPECT_TRUE(first->Active());
  TLayer3D* second = w->NewLayer();
  EXPECT_EQ(second->Name(), "Слой2");
  // A and B already belong to the first layer and the frame is left out, so nothing remains for
  // the second. The first layer is not taken in either.
  EXPECT_EQ(second->Count(), 0);
  EXPECT_EQ(first->Count(), 2);
  EXPECT_EQ(w->GetLayersList(nullptr), 2);
  // Each new layer is one step of the history, even though the first one also moved objects.
  EXPECT_EQ(w->Undo()->UCount(), 2);
  w->UndoLast();
  // Undoing takes back the second layer alone.
  EXPECT_EQ(w->GetLayersList(nullptr), 1);
}

TEST_F(CustomChild3DCommands, UpdateGabaritsFollowsTheFrameSetting)
{
  KD_SHOWN_WINDOW3D(w);
  AddBox(w->Model(), {0, 0, 0}, {10, 10, 10}, "A");
  // A reference into the shared settings: later changes to g are what the next UpdateGabarits call
  // reads.
  TMvrParamsMebelGabarits& g = Params->Mebel().Gabarits();
  g.Visible = false;
  const int updates = Host->InterfaceUpdates;
  w->UpdateGabarits(true);
  EXPECT_EQ(w->Model()->Count(), 1);
  // With the frame switched off and none in the model there is nothing to do, so no history step
  // is made.
  EXPECT_EQ(w->Undo()->UCount(), 0);
  w->UpdateGabarits(false);
  EXPECT_EQ(w->Model()->Count(), 1);
  // Of the two calls made so far, with true and then with false, exactly one updated the host's
  // interface.
  EXPECT_EQ(Host->InterfaceUpdates, updates + 1);

  g.Visible = true;
  g.Width = 600;
  g.Height = 720;
  g.Depth = 450;
  w->UpdateGabarits(true);
  ASSERT_EQ(w->Model()->Count(), 2);
  auto* limits = dynamic_cast<TModelLimits*>((*w->Model())[1]);
  ASSERT_NE(limits, nullptr);
  EXPECT_EQ(limits->Name(), "Габаритная рамка");
  // The width, height and depth of the settings become the X, Y and Z sizes of the frame.
  EXPECT_EQ(limits->LimitSize(), TVector3d(600, 720, 450));
  EXPECT_TRUE(w->LimitsVisible());
  g.Width = 800;
  w->UpdateGabarits(true);
  // The pointer taken before the change still shows the new width, so the existing frame is
  // resized and not replaced.
  EXPECT_EQ(limits->Width(), 800);
  EXPECT_EQ(w->Model()->Count(), 2);
}

TEST_F(CustomChild3DCommands, MeasureRadiusSwitchesTheRunningMeasurement)
{
  KD_SHOWN_WINDOW3D(w);
  // The measurement runs as a child of the given command, which is why CountMeasures has to walk
  // the chain.
  Window3DHooks().StartMeasure = [](TBaseAction* Owner) { return Owner->RunSubAction<TFakeMeasure>(); };
  // The result tells whether the action was a measurement at all. False means that no mode was
  // set.
  Window3DHooks().SetMeasureMode = [](TBaseAction* Action, TMeasure3DMode Mode) {
    auto* m = dynamic_cast<TFakeMeasure*>(Action);
    if (m)
      m->Mode = Mode;
    return m != nullptr;
  };
  w->MeasureDistance();
  ASSERT_EQ(CountMeasures(w), 1);
  // The pointer is kept so that the checks below can tell the same running measurement from a
  // fresh one in its place.
  auto* measure = dynamic_cast<TFakeMeasure*>(w->ActiveAction());
  ASSERT_NE(measure, nullptr);
  EXPECT_EQ(measure->Mode, m3dmDistance);
  w->MeasureRadius();
  EXPECT_EQ(CountMeasures(w), 1);
  // The mode changes inside the running command: still one measurement and the same object.
  EXPECT_EQ(w->ActiveAction(), measure);
  EXPECT_EQ(measure->Mode, m3dmRadius);
  w->MeasureAngle();
  EXPECT_EQ(measure->Mode, m3dmAngle);
  // Started anew in a mode other than the distance.
  w->SetDefaultAction();
  // No measurement is running now, so the call has to start one and set its mode as well. A new
  // TFakeMeasure begins with the distance, so starting alone would not pass.
  w->MeasureLineAngle();
  ASSERT_EQ(CountMeasures(w), 1);
  EXPECT_EQ(dynamic_cast<TFakeMeasure*>(w->ActiveAction())->Mode, m3dmLineAngle);
}

TEST_F(CustomChild3DCommands, TypedOffsetMovesTheCursor)
{
  KD_SHOWN_WINDOW3D(w);
  // One counter for each form, so the test can tell which of the two was shown.
  int asked2 = 0, asked3 = 0;
  bool confirm = true;
  // What the offset form gives for "10*2", 0 and 5.
  Window3DHooks().InputOffsetDxDyDz = [&](double& Dx, double& Dy, double& Dz) {
    ++asked3;
    // The form is expected to work out the typed expression, so the window receives 20 and never
    // sees the text.
    Dx = 10 * 2;
    Dy = 0;
    Dz = 5;
    return confirm;
  };
  Window3DHooks().InputOffsetDxDy = [&](double& Dx, double& Dy) {
    ++asked2;
    Dx = 10 * 2;
    Dy = 0;
    return confirm;
  };
  Scene(w);
  const TVector3d start(10, 20, 30);
  w->CurAction()->SetPos3(start);
  w->CursorMoveDxDyDz();
  EXPECT_EQ(asked3, 1);
  // With a free view the three numbers are model axes: (10, 20, 30) becomes (30, 20, 35).
  EXPECT_NEAR((Cursor(w) - (start + TVector3d(20, 0, 5))).Length(), 0, 1e-9);

  w->DS()->Camera()->SetProjection(p3dFront);
  w->DS()->Camera()->SetFixedProjection(true);
  w->CurAction()->SetPos3(start);
  w->CursorMoveDxDyDz();
  EXPECT_EQ(asked2, 1);
  // In the fixed front view the window asks for two offsets, so the counter of the three-value
  // form must not move.
  EXPECT_EQ(asked3, 1);
  // The two offsets follow the screen, so Dx is laid along the camera's right direction and not
  // simply along X.
  const TVector3d right = w->DS()->Camera()->RightDirection();
  EXPECT_NEAR((Cursor(w) - (start + right * 20)).Length(), 0, 1e-6);

  // The form still fills in its numbers but now returns false, so the window has to go by the
  // answer and not by the values.
  confirm = false;
  const TVector3d before = Cursor(w);
  w->CursorMoveDxDyDz();
  EXPECT_EQ(asked2, 2);
  EXPECT_NEAR((Cursor(w) - before).Length(), 0, 1e-9);
}

TEST_F(CustomChild3DCommands, RenderReportsItsProgressToTheHost)
{
  KD_SHOWN_WINDOW3D(w);
  Scene(w);
  w->Render();
  // The caption is there as soon as Render returns, before any event has been processed.
  ASSERT_EQ(Host->ProgressCaptions, std::vector<std::string>{"Тонирование изображения"});
  // Rendering goes on after Render returns, and the loop keeps events flowing meanwhile. The limit
  // stops a hang: 3000 rounds with a sleep of 2 ms give it at least 6 seconds.
  for (int i = 0; i < 3000 && w->Control3D()->Rendering(); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  ASSERT_FALSE(w->Control3D()->Rendering());
  EXPECT_TRUE(w->Control3D()->DrawFromBitmap());
  // Stops the test before back() is called on an empty list.
  ASSERT_FALSE(Host->Progresses.empty());
  // The last value reported is 101, one above a full hundred.
  EXPECT_EQ(Host->Progresses.back(), 101);
  // Cancelling leaves the traced picture for the live view.
  w->CancelRender();
  EXPECT_FALSE(w->Control3D()->DrawFromBitmap());
  EXPECT_FALSE(w->Control3D()->Rendering());
}

TEST_F(CustomChild3DCommands, ModelStateSummarisesTheModel)
{
  KD_SHOWN_WINDOW3D(w);
  TModel3D* m = w->Model();
  using TCheck = std::function<bool(const TCustomChild3D::TModelState&)>;
  // Add puts something into the model, Check judges the summary after it, and Name is printed when
  // the check fails.
  struct TCase {
    const char* Name;
    std::function<void()> Add;
    TCheck Check;
  };
  // The cases build on each other in one model, so their order matters. The frame brings the mesh
  // count to 1 and the mesh after it to 2. Checks that something is absent, such as no furniture
  // after the plain block, hold only before the case that adds it.
  const std::vector<TCase> cases = {
      {"empty", [] {}, [](const auto& s) { return !s.ElemsExists && s.TriMeshCount == 0 && !s.InvisibleObjects; }},
      {"limits", [&] { TObject3D::CreateOwned<TModelLimits>(m); },
       [](const auto& s) { return s.ModelLimitsCount == 1 && s.TriMeshCount == 1 && !s.ElemsExists; }},
      {"mesh", [&] { AddBox(m, {0, 0, 0}, {1, 1, 1}, "M"); },
       [](const auto& s) { return s.TriMeshCount == 2 && s.ElemsExists; }},
      {"aux", [&] { TObject3D::CreateOwned<TAuxLine3D>(m); }, [](const auto& s) { return s.AuxExists; }},
      {"plane", [&] { TObject3D::CreateOwned<TPlane3DObject>(m); }, [](const auto& s) { return s.Elem2DExists; }},
      {"block", [&] { TObject3D::CreateOwned<TFurnBlock>(m); },
       [](const auto& s) { return s.BlockExists && !s.FurnitureExists; }},
      {"furniture block",
       [&] { TObject3D::CreateOwned<TFurnBlock>(m)->SetDatumMode(fdmBox); },
       [](const auto& s) { return s.FurnitureExists; }},
      {"kit", [&] { TObject3D::CreateOwned<TAsmKit>(m); },
       [](const auto& s) { return s.AsmKitExists && !s.AssemblyExists; }},
      {"assembly", [&] { TObject3D::CreateOwned<TFurnAsm>(m); }, [](const auto& s) { return s.AssemblyExists; }},
      {"draft", [&] { TObject3D::CreateOwned<TDraftBlock>(m); }, [](const auto& s) { return s.DraftExists; }},
      {"panel", [&] { TObject3D::CreateOwned<TFurnPanel>(m); },
       [](const auto& s) { return s.PanelExists && s.PanelCount == 1 && s.SolidBodyExists && !s.ButtExists; }},
      {"hidden", [&] { AddBox(m, {0, 0, 0}, {1, 1, 1}, "H")->SetVisible(false); },
       [](const auto& s) { return s.InvisibleObjects && !s.IsDrawing; }},
  };
  for (const TCase& c : cases) {
    c.Add();
    w->ModelStateChanged();
    EXPECT_TRUE(c.Check(w->ModelState())) << c.Name;
    // Reading the summary must give a computed one, not the state left by the change notice.
    EXPECT_TRUE(w->ModelState().Valid);
  }
}

TEST_F(CustomChild3DCommands, UpdateSettingsAppliesTheSettings)
{
  KD_SHOWN_WINDOW3D(w);
  // The same settings object that the window reads, so each row needs no more than an assignment
  // and UpdateSettings.
  TMvrParams& p = *Params;
  auto* aux = TObject3D::CreateOwned<TAuxLine3D>(w->Model());
  // The line starts in the view's present colour, so the colour row can show that a new setting
  // also reaches lines already in the model.
  aux->SetColor(w->DS()->AuxLinesColor());
  struct TRow {
    const char* Name;
    std::function<void()> Set;
    std::function<bool()> Check;
  };
  T3DActionOptions* o = w->ActionOptions();
  TDesigner3D* ds = w->DS();
  // Settings are not put back between rows, so each row starts from what the earlier ones left.
  // The pairs rely on this: animation goes off and then on, and the grid is refused and then
  // accepted.
  const std::vector<TRow> rows = {
      {"digits", [&] { p.Main().DigitsCount = 5; },
       [&] { return ds->PrecisionDigitsCount() == 5 && ds->SizeDigitsCount() == 5; }},
      {"animation off", [&] { p.GLPar().AnimateEnabled = false; }, [&] { return ds->AnimateTime() == 0; }},
      {"animation on",
       [&] {
         p.GLPar().AnimateEnabled = true;
         p.GLPar().AnimateTime = 321;
       },
       [&] { return ds->AnimateTime() == 321; }},
      {"grid too fine",
       [&] {
         // The grid is asked for here too, so only the tiny step of 0.001 can be the reason why it
         // stays off.
         p.Drawing().SetShowGrig(true);
         p.Drawing().GridStep = 0.001;
       },
       [&] { return !o->GridEnabled(); }},
      {"grid",
       [&] {
         p.Drawing().SetShowGrig(true);
         p.Drawing().GridStep = 25;
       },
       [&] { return o->GridEnabled() && o->GridSize() == 25; }},
      {"blocks", [&] { p.GLPar().SelectObjectsInsideBlocks = true; }, [&] { return !o->SelectTopLevelObjects(); }},
      {"fasteners", [&] { p.GLPar().SelectFasteners = false; }, [&] { return !o->HighlightFasteners(); }},
      {"ortho",
       [&] {
         // The zone is set in degrees and the option holds radians: 30 becomes pi/6, about 0.5236.
         p.Drafting().OrthoOn = false;
         p.Drafting().OrthoZone = 30;
       },
       [&] { return !o->OrthoEnabled() && std::fabs(o->OrthoAngle() - std::numbers::pi / 6) < 1e-12; }},
      {"undo", [&] { p.GLPar().UndoCount = 17; }, [&] { return w->Undo()->MaxUndo() == 17; }},
      {"click", [&] { p.Main().ClickOnMouseUp = false; }, [&] { return !o->ClickOnMouseUp(); }},
      {"aux lines", [&] { p.GLPar().SelectAuxLines = false; }, [&] { return !o->SelectAuxObjects(); }},
      {"binding",
       [&] {
         p.Drawing().AutoBinding().Include(10);
         p.Drawing().AutoBinding().Exclude(2);
         p.Drawing().AutoBinding().Exclude(3);
       },
       [&] {
         // The option is a bit mask, so each kind is tested on its own: three must be set and two
         // must be clear.
         const TBindPointTypes t = o->BindingTypes();
         return (t & BindPointBit(bptEnd)) && (t & BindPointBit(bptCorner)) && (t & BindPointBit(bptCenter)) &&
                !(t & BindPointBit(bptMiddle)) && !(t & BindPointBit(bptIntersection));
       }},
      {"aux colour", [&] { p.Drafting().LineColors[0].Color = 0x123456; },
       [&] { return ds->AuxLinesColor() == 0x123456 && aux->Color() == 0x123456; }},
      {"background", [&] { p.GLPar().BackGrType = 1; },
       [&] { return w->Control3D()->Background()->Mode() == bmInterpolateColor; }},
      {"zoom", [&] { p.Drafting().ZoomFactor = 1.7; }, [&] { return std::fabs(o->ScaleFactor() - 1.7) < 1e-12; }},
      {"line widths", [&] { p.Lines().WidthTolst = 3; }, [&] { return ds->LinesWidth() == 3; }},
  };
  for (const TRow& r : rows) {
    r.Set();
    w->UpdateSettings();
    // An expectation and not an assertion, so one failing setting does not hide the rows after it.
    // The name tells which one it was.
    EXPECT_TRUE(r.Check()) << r.Name;
  }
}


// A parameter panel that records where its pop-up was asked for.
class TPopupPanel : public TNullDynParameters {
public:
  // Only notes the point and opens no menu, so the test is not held up waiting for a choice.
  void ShowPopupMenu(int ScreenX, int ScreenY) override { Shown.emplace_back(ScreenX, ScreenY); }
  std::vector<std::pair<int, int>> Shown;
};

TEST_F(CustomChild3DCommands, ThePopUpIsShownByTheHostsPanelAtTheScreenPoint)
{
  // The test keeps its own pointer to the panel, so it can read the recorded points after handing
  // the panel to the host.
  auto panel = std::make_shared<TPopupPanel>();
  Host->Panel = panel;
  KD_SHOWN_WINDOW3D(w);
  ASSERT_TRUE(w->ShowPopupMenu(30, 40));
  ASSERT_EQ(panel->Shown.size(), 1u);
  // The window is given its own coordinates and the panel expects screen ones, so the expected
  // point goes through the same widget's mapping.
  const QPoint screen = w->Control3D()->mapToGlobal(QPoint(30, 40));
  EXPECT_EQ(panel->Shown[0], std::make_pair(screen.x(), screen.y()));
  // The menu key opens it where the command last saw the pointer.
  w->CurAction()->OnMouseMoveEvent(w->Control3D(), 0, 55, 66);
  // The event carries the point (5, 5), which differs from the last pointer position (55, 66). The
  // result therefore shows which one was used.
  QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5), w->Control3D()->mapToGlobal(QPoint(5, 5)));
  QCoreApplication::sendEvent(w->Control3D(), &key);
  ASSERT_EQ(panel->Shown.size(), 2u);
  const QPoint moved = w->Control3D()->mapToGlobal(QPoint(55, 66));
  EXPECT_EQ(panel->Shown[1], std::make_pair(moved.x(), moved.y()));
  // Without a command the key gives nothing.
  w->SetActionClass(nullptr);
  QCoreApplication::sendEvent(w->Control3D(), &key);
  // The same event that opened the menu a moment ago adds nothing once the root command is gone.
  EXPECT_EQ(panel->Shown.size(), 2u);
  Host->Panel.reset();
}

} // namespace
