/*
 * Exercises the editing context that free functions such as PntEqual, Editor and DraftServices
 * look up instead of taking as an argument. A TEditorScope makes a context current on its thread
 * and puts the previous one back when it ends, so tests that call those functions open a scope
 * first. The field guards work on the current context in the same way, saving a value and
 * restoring it in their destructors. Contexts are declared before the scopes and guards that refer
 * to them, so they are destroyed after them.
 */
#include "draft2d/base/Draft2DError.h"
#include "draft2d/tests/ServicesTestSupport.h"
#include "draft2d/base/EditorContext.h"
#include "draft2d/base/NumberTexts.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/files/OwnEditor.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/model/OblBufer.h"
#include "services/DialogAnswerer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>

TEST(EditorContext, NoContextIsCurrentWithoutAScope)
{
  // CurrentEditor is the query that tolerates a missing context and gives null. Editor and the
  // comparisons that need a tolerance throw rather than fall back to some default.
  EXPECT_EQ(nullptr, CurrentEditor());
  EXPECT_THROW(Editor(), EDraft2DError);
  EXPECT_THROW(PntEqual({0, 0}, {0, 0}), EDraft2DError);
}

TEST(EditorContext, ScopesNestAndPutTheOuterContextBack)
{
  TEditorContext outer{TestDraftServices()}, inner{TestDraftServices()};
  {
    TEditorScope a(outer);
    EXPECT_EQ(&outer, &Editor());
    {
      TEditorScope b(inner);
      EXPECT_EQ(&inner, &Editor());
    }
    // Leaving the inner scope must bring back the context that was current when it was opened, not
    // clear the slot; otherwise the rest of the outer operation would run without a context.
    EXPECT_EQ(&outer, &Editor());
  }
  EXPECT_EQ(nullptr, CurrentEditor());
}

TEST(EditorContext, StartsWithTheEditorsDefaults)
{
  const TEditorContext c{TestDraftServices()};
  EXPECT_EQ(0.001, c.Eps2D);
  EXPECT_EQ(1.0, c.KFokno);
  EXPECT_EQ(1.0, c.Drafting.MstbTek);
  EXPECT_EQ(2.0, c.Drafting.ZoomFactor);
  EXPECT_EQ(0.0, c.Drafting.OrthoZone);
  EXPECT_TRUE(c.Drafting.RecordWmf);
  EXPECT_TRUE(c.Drafting.OrthoOn);
  EXPECT_TRUE(c.Drafting.LayerAvailable);
  EXPECT_EQ(MakePColor(RgbColor(0, 255, 0), false), c.Drafting.LineColors[0]);
  for (size_t i = 1; i < c.Drafting.LineColors.size(); ++i)
    EXPECT_EQ(MakePColor(0, false), c.Drafting.LineColors[i]) << i;
  EXPECT_EQ(MakePColor(0, false), c.ColorTek);
  // Runs over all codes from 0 to 127, so a type wrongly added to the default set fails just as a
  // missing one does.
  for (int t = 0; t < 128; ++t)
    EXPECT_EQ(t == 1 || t == 6 || t == 8 || t == 9, c.LinStrContains(t)) << t;
  EXPECT_EQ((tip_okno{1.0, 0, 0}), c.MasOkno[1]);
  EXPECT_EQ(1, c.NomOkno);
  EXPECT_EQ(5.0, c.ParRaz80.strrazmm);
  EXPECT_EQ(2.0, c.Mm2Tek);
  EXPECT_FALSE(c.NotDraw || c.DialogActive || c.AffinBusy || c.IsWorker());
}

TEST(EditorContext, TakesACopyOfTheSettingsState)
{
  TDraftingState state;
  state.ZoomFactor = 1.4;
  state.LineColors[2] = MakePColor(7, true);
  state.CurrentLineColor = state.LineColors[2];
  TEditorContext c(TestDraftServices(), state);
  EXPECT_EQ(1.4, c.Drafting.ZoomFactor);
  EXPECT_EQ(MakePColor(7, true), c.ColorTek);
  // The context holds its settings by value: a zoom of 3 set here must not reach the caller's
  // state, which stays at 1.4.
  c.Drafting.ZoomFactor = 3;
  EXPECT_EQ(1.4, state.ZoomFactor);
}

TEST(EditorContext, TheWorldWindowFollowsTheTransform)
{
  TEditorContext c{TestDraftServices()};
  c.SetPaint(&c, 200, 101);
  // PaintBottom is the last pixel row, height less one: 101 rows give 100.
  EXPECT_EQ(100, c.PaintBottom);
  c.KFokno = 2;
  c.Drafting.MstbTek = 0.5;
  c.Xokno = 10;
  c.Yokno = -5;
  // Call this after changing the transform fields. The factors 2 and 0.5 multiply to 1, so the far
  // corner is the origin (10, -5) plus the screen size in millimetres unchanged.
  c.UpdateWorldWindow();
  EXPECT_EQ((Pnt{10, -5}), c.WinMin);
  EXPECT_DOUBLE_EQ(10 + c.ScreenMmX2, c.WinMax.xp);
  EXPECT_DOUBLE_EQ(-5 + c.ScreenMmY2, c.WinMax.yp);

  // A single pixel row gives PaintBottom 0, so the window has no height and both Y limits
  // coincide.
  c.SetPaint(&c, 10, 1);
  EXPECT_EQ(0, c.PaintBottom);
  c.UpdateWorldWindow();
  EXPECT_EQ(c.WinMin.yp, c.WinMax.yp);
}

TEST(EditorContext, AWindowWithoutAPaintBoxOnlySwapsTheTransform)
{
  TEditorContext c{TestDraftServices()};
  int box = 0;
  c.SetPaint(&box, 100, 100);
  TParCanvas saved;
  c.Xokno = 3;
  c.KFokno = 4;
  c.SaveParamCanvas(saved);
  EXPECT_EQ(3, saved.XoknoF);
  TParCanvas other;
  other.XoknoF = 7;
  // No paint box is set in other, so the current box stays and the transform alone is replaced:
  // Xokno becomes 7 and KFokno drops from 4 to the 1 of a fresh TParCanvas.
  c.LoadParamCanvas(other);
  EXPECT_EQ(&box, c.PaintBoxTek);
  EXPECT_EQ(7, c.Xokno);
  EXPECT_EQ(1, c.KFokno);
  TParCanvas copy;
  int box2 = 0;
  copy.PaintBox = &box2;
  // Assign takes over the transform but leaves the target its own paint box, so one window's view
  // can be applied to another.
  copy.Assign(saved);
  EXPECT_EQ(&box2, copy.PaintBox);
  EXPECT_EQ(4, copy.KFoknoF);
}

TEST(EditorContext, TheEqualityTestIsStrict)
{
  TEditorContext c{TestDraftServices()};
  TEditorScope scope(c);
  // The default tolerance is 0.001 and the comparison is less-than: a difference of exactly 0.001
  // is unequal, 0.000999 is equal.
  EXPECT_FALSE(IsEqualEps2D(0, 0.001));
  EXPECT_TRUE(IsEqualEps2D(0, 0.000999));
}

TEST(EditorContext, GuardsRestoreTheirFieldAfterAnException)
{
  TEditorContext c{TestDraftServices()};
  TEditorScope scope(c);
  try {
    TEps2DGuard eps(0.1);
    TNotDrawGuard notDraw;
    TAffinBusyGuard busy;
    TSelectWholeGuard whole(true);
    TKeepOnDeleteGuard keep;
    TFindInAllLayersGuard all;
    TDialogActiveGuard dialog;
    EXPECT_EQ(0.1, c.Eps2D);
    EXPECT_TRUE(c.NotDraw && c.AffinBusy && c.SelectWhole && c.KeepOnDelete && c.FindInAllLayers && c.DialogActive);
    // The points lie 0.05 apart, between the guarded tolerance 0.1 and the default 0.001, so this
    // answer shows which Eps2D the comparison really used.
    EXPECT_TRUE(PntEqual({0, 0}, {0.05, 0}));
    // Leaves the block by unwinding, so the checks after the catch see what the guards'
    // destructors put back.
    throw std::runtime_error("step failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(0.001, c.Eps2D);
  EXPECT_FALSE(c.NotDraw || c.AffinBusy || c.SelectWhole || c.KeepOnDelete || c.FindInAllLayers || c.DialogActive);
  EXPECT_FALSE(PntEqual({0, 0}, {0.05, 0}));
}

TEST(EditorContext, GuardsNestAndRestoreInOrder)
{
  TEditorContext c{TestDraftServices()};
  TEditorScope scope(c);
  {
    TEps2DGuard a(0.1);
    {
      TEps2DGuard b(1e-7);
      EXPECT_EQ(1e-7, c.Eps2D);
    }
    // A guard restores the value it found, not the default: b found 0.1, a found 0.001.
    EXPECT_EQ(0.1, c.Eps2D);
  }
  EXPECT_EQ(0.001, c.Eps2D);
}

TEST(EditorContext, AWorkerShowsNoDialogsAndKeepsTheMessage)
{
  TDialogAnswerer answerer;
  TEditorContext worker(TestDraftServices(), TDraftingState{}, true);
  TEditorScope scope(worker);
  TDialogs2D::ErrDlg("Ошибка в структуре файла");
  EXPECT_EQ("Ошибка в структуре файла", worker.PendingMessage);
  // A worker cannot ask, so a question counts as answered with no; the empty answerer confirms
  // that no dialog was requested.
  EXPECT_FALSE(TDialogs2D::MsgDlgQuest("Продолжить?"));
  EXPECT_TRUE(answerer.Messages.empty());
}

// Whoever makes a context names its services: a context without them cannot be made,
// nor left without them later, and what the elements ask goes to the current context's
// table alone; with no context current there is no table at all.
TEST(EditorContext, EveryContextCarriesItsOwnServices)
{
  EXPECT_THROW(TEditorContext(nullptr), EDraft2DError);
  EXPECT_THROW(TEditorContext(nullptr, TDraftingState{}, true), EDraft2DError);
  EXPECT_THROW(DraftServices(), EDraft2DError);

  int hatchesA = 0, hatchesB = 0;
  TDraftServices a;
  // The lambdas capture by reference, so the copies of the tables made below still count into
  // these locals.
  a.DrawHatch = [&hatchesA](int, double, TOblBufer&, int, TColor, double) { ++hatchesA; };
  TDraftServices b;
  b.DrawHatch = [&hatchesB](int, double, TOblBufer&, int, TColor, double) { ++hatchesB; };
  TEditorContext first(std::make_shared<const TDraftServices>(a));
  TEditorContext second(std::make_shared<const TDraftServices>(b));
  const std::shared_ptr<const TDraftServices> kept = first.SharedServices();
  // A refused replacement must leave the old table in place, which the comparison with kept
  // verifies.
  EXPECT_THROW(first.SetServices(nullptr), EDraft2DError);
  EXPECT_EQ(kept, first.SharedServices());
  {
    TEditorScope outer(first);
    TOblBufer contour(ScratchLayerNumber);
    DraftServices().DrawHatch(0, 0, contour, 1, 0, 1);
    {
      TEditorScope inner(second);
      DraftServices().DrawHatch(0, 0, contour, 1, 0, 1);
    }
    // Back in the outer scope the call goes to the first table again, giving 2 hatches there and 1
    // in the second.
    DraftServices().DrawHatch(0, 0, contour, 1, 0, 1);
  }
  EXPECT_EQ(2, hatchesA);
  EXPECT_EQ(1, hatchesB);
  EXPECT_THROW(DraftServices(), EDraft2DError);
}

// An editor of its own for one operation works with its caller's services and dialogs;
// without a caller, with the table it was given, and with none it cannot be made.
TEST(EditorContext, AnOwnEditorTakesItsCallersServicesOrTheOnesItIsGiven)
{
  EXPECT_THROW(TOwnEditor(), EDraft2DError);
  const std::shared_ptr<const TDraftServices> given = TestDraftServices();
  {
    TOwnEditor own(given);
    EXPECT_EQ(given, own.Context.SharedServices());
    EXPECT_EQ(&own.Context, CurrentEditor());
  }
  TEditorContext caller{TestDraftServices()};
  caller.Dialogs = std::make_shared<TDialogAnswerer>();
  TEditorScope scope(caller);
  TOwnEditor own(given);
  // Services and dialogs are shared pointers to the caller's objects, not copies; the caller takes
  // precedence over the table passed in.
  EXPECT_EQ(caller.SharedServices(), own.Context.SharedServices());
  EXPECT_EQ(caller.Dialogs, own.Context.Dialogs);
}

// Two editors, one on each thread, each with its own tolerance: neither sees the
// other's context, and each gets the results of its own.
TEST(EditorContext, TwoContextsOnTwoThreadsStayApart)
{
  constexpr int rounds = 20000;
  // Context, scope and guard are made inside the thread function because being current applies to
  // the thread that opens the scope.
  const auto run = [](double eps, bool worker, int& equalCount, std::string& message) {
    TEditorContext context(TestDraftServices(), TDraftingState{}, worker);
    TEditorScope scope(context);
    TEps2DGuard guard(eps);
    for (int i = 0; i < rounds; ++i) {
      uint8_t code = 0;
      Pnt pa, pb;
      // Unit circles 2.005 apart leave a gap of 0.005, which lies between the tolerances of the
      // two threads.
      IntersectOkrOkr({{0, 0}, 1}, {{2.005, 0}, 1}, code, pa, pb);
      if (PntEqual({0, 0}, {0.05, 0}))
        ++equalCount;
      context.NotDraw = (i % 2) == 0;
    }
    if (worker)
      TDialogs2D::ErrDlg("worker message");
    message = context.PendingMessage;
  };
  int wide = 0, narrow = 0;
  std::string wideMessage, narrowMessage;
  std::thread a(run, 0.1, true, std::ref(wide), std::ref(wideMessage));
  std::thread b(run, 0.001, true, std::ref(narrow), std::ref(narrowMessage));
  // The threads write to the locals above through references, so both must be joined before the
  // counts are read.
  a.join();
  b.join();
  // A distance of 0.05 is equal under 0.1 in all 20000 rounds and under 0.001 in none; one look at
  // the other thread's tolerance would spoil a count.
  EXPECT_EQ(rounds, wide);
  EXPECT_EQ(0, narrow);
  EXPECT_EQ("worker message", wideMessage);
  EXPECT_EQ(nullptr, CurrentEditor());
}
