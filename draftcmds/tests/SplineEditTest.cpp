// The spline point drag and the axis rotation, driven on a view without a window.
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/splines/SplineDrawing.h"
#include "draftcmds/splines/SplineEdit.h"
#include "draftcmds/tests/ContourTestSupport.h"

#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/editor/Selection.h"
#include "draft2d/elements/DerivedShapes.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/model/ShapeList.h"
#include "draft2d/tests/ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

namespace {

TDraftServices SplineServices()
{
  TDraftServices s;
  AddSplineServices(s);
  return s;
}

class SplineEdit : public TContourWindowTest {
protected:
  void SetUp() override
  {
    TContourWindowTest::SetUp();
    FServices.emplace(SplineServices());
  }
  void TearDown() override
  {
    // Released before the base class tears down, the reverse of the order in SetUp.
    FServices.reset();
    TContourWindowTest::TearDown();
  }
  TSplain& AddSpline(const std::vector<double>& X, const std::vector<double>& Y, uint16_t Kind)
  {
    TNotDrawGuard quiet;
    // AddSplain takes the Y array before the X array, while ComputeCurve below takes X first; both
    // are plain coordinate arrays, so a swap would still compile.
    TOblWriteGuard g = AddSplain(Layer(), TPColor{0x0000AA, false}, 2, Y.data(), X.data(), int(X.size()), Kind);
    auto& s = *static_cast<TSplain*>(Layer().Items(Layer().Count() - 1));
    s.ComputeCurve(true, s.countspl, s.masx, s.masy);
    return s;
  }
  // Shows the spline's grips, then drags grip Grip to To.
  void DragGrip(const TSplain& S, int Grip, const Pnt& To)
  {
    // Needs a spline with at least two traced segments. The double click goes to the middle of the
    // second one, a place on the curve itself rather than on a defining point.
    const LIN& first = dynamic_cast<const TLin&>(*S.Structur->Items(1)).Tli;
    DoubleClick(MiddlePnt(first.pl1, first.pl2));
    Click({390, 290});
    // Grip counts from 1 and the point arrays from 0, so grip 2 is masx[1].
    Click({S.masx[size_t(Grip - 1)], S.masy[size_t(Grip - 1)]});
    // A failed ASSERT leaves only this helper: the drag is skipped, but the calling test runs on.
    ASSERT_EQ(Cmd->CurrentCommandClass(), "TcmEditSpline");
    Move(To);
    Click(To);
  }
  std::optional<TDraftServicesScope> FServices;
};

TEST_F(SplineEdit, DraggedPointReplacesTheSplineInOneUndoStep)
{
  const std::vector<double> x{100, 150, 200, 260}, y{100, 180, 120, 170};
  // Puts the spline at an index above 0, so the test also shows that the replacement keeps its
  // place in the layer.
  AddLine({10, 10}, {40, 10});
  AddSpline(x, y, 1);
  const int index = Layer().Count() - 1;
  TOtkat* undo = TekOtkat();
  ASSERT_NE(undo, nullptr);
  const int steps = undo->Count();
  DragGrip(static_cast<TSplain&>(*Layer().Items(index)), 2, {160, 200});
  ASSERT_EQ(Layer().Count(), index + 1);
  // Looked up again by index, because the drag may have put another object in this place.
  auto* s = dynamic_cast<TSplain*>(Layer().Items(index));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->countspl, 4);
  EXPECT_EQ(s->tipspl, 1);
  EXPECT_EQ(s->masx[1], 160);
  EXPECT_EQ(s->masy[1], 200);
  EXPECT_EQ(s->masx[2], 200);
  EXPECT_EQ(s->ColorEl.Color, TColor(0x0000AA));
  EXPECT_EQ(s->tipl, 2);
  EXPECT_GT(s->Structur->Count(), 10);
  EXPECT_EQ(undo->Count(), steps + 1);
  EXPECT_TRUE(Editor->Context.SplinePoints.empty());
  // A single step back must restore the whole edit: masx[1] returns from 160 to 150.
  undo->Get();
  auto* back = dynamic_cast<TSplain*>(Layer().Items(index));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->masx[1], 150);
}

TEST_F(SplineEdit, PointOntoItsNeighbour)
{
  const std::vector<double> x{100, 150, 200, 260}, y{100, 180, 120, 170};
  AddSpline(x, y, 1);
  const int index = Layer().Count() - 1;
  // The target is exactly the third point, so two neighbouring points coincide and the chord
  // between them is zero; a curve must still come out.
  DragGrip(static_cast<TSplain&>(*Layer().Items(index)), 2, {200, 120});
  auto* s = dynamic_cast<TSplain*>(Layer().Items(index));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->masx[1], 200);
  EXPECT_GT(s->Structur->Count(), 5);
}

TEST_F(SplineEdit, TautWithThreePointsStillEdits)
{
  AddSpline({100, 150, 200}, {100, 180, 120}, 3);
  const int index = Layer().Count() - 1;
  auto& s = static_cast<TSplain&>(*Layer().Items(index));
  // No curve to pick: the grips are shown as the pick would show them.
  EXPECT_EQ(s.Structur->Count(), 0);
  TEditorContext& c = Editor->Context;
  // DragGrip cannot serve here, as it reads a traced segment and the taut kind makes none from
  // three points. The pick record is filled by hand with the element type, layer and index.
  Primitiv& tek = c.PrmMas[1];
  tek = Primitiv{};
  tek.npr = ElemSpline;
  tek.ins = ElemSpline;
  tek.OblAdres = &Layer();
  tek.adres = index;
  TShapeList& grips = *Editor->Model.ShapeList2D;
  grips.Init();
  for (int i = 0; i < 3; ++i)
    grips.Add({s.masx[size_t(i)], s.masy[size_t(i)]});
  // Chooses the third grip, counted from 1, which is why masx[2] is the value that changes to 210.
  grips.nom = 3;
  Cmd->EditSelected();
  Idle();
  ASSERT_EQ(Cmd->CurrentCommandClass(), "TcmEditSpline");
  EXPECT_TRUE(c.SplinePoints.empty());
  Move({210, 140});
  Click({210, 140});
  auto* made = dynamic_cast<TSplain*>(Layer().Items(index));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->tipspl, 3);
  EXPECT_EQ(made->countspl, 3);
  EXPECT_EQ(made->masx[2], 210);
  EXPECT_EQ(made->Structur->Count(), 0);
}

TEST_F(SplineEdit, ACancelMidDragLeavesTheSplineAndTheCanvasAsTheDrawing)
{
  const std::vector<double> x{100, 150, 200, 260}, y{100, 180, 120, 170};
  AddSpline(x, y, 1);
  const int index = Layer().Count() - 1;
  const int steps = TekOtkat()->Count();
  // A full repaint first, so that the reference image holds the drawing as it stands and no
  // leftovers of earlier painting.
  Window->RepaintAll();
  const QImage clean = Screen();
  auto& s = static_cast<TSplain&>(*Layer().Items(index));
  const LIN& first = dynamic_cast<const TLin&>(*s.Structur->Items(1)).Tli;
  DoubleClick(MiddlePnt(first.pl1, first.pl2));
  Click({390, 290});
  Click({s.masx[1], s.masy[1]});
  ASSERT_EQ(Cmd->CurrentCommandClass(), "TcmEditSpline");
  Move({170, 210});
  Move({180, 230});
  // Proves that the drag painted something; otherwise the comparison at the end could pass without
  // testing any clean-up.
  EXPECT_FALSE(Screen() == clean);
  Key(27);
  EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmDefault");
  ASSERT_EQ(Layer().Count(), index + 1);
  // The same object must still be there, not an equal copy, since a cancelled drag replaces
  // nothing.
  EXPECT_EQ(Layer().Items(index), &s);
  EXPECT_EQ(s.masx[1], 150);
  EXPECT_EQ(TekOtkat()->Count(), steps);
  // Taken before the repaint on purpose: traces left by the cancelled drag would be in this image
  // and gone from the next, so the two would differ.
  const QImage after = Screen();
  Window->RepaintAll();
  EXPECT_TRUE(Screen() == after);
}

using AxisRotation = TContourWindowTest;

TEST_F(AxisRotation, SelectionTurnsAboutTheAxis)
{
  struct TCase {
    double Angle;
    double Factor;
  };
  // Factor is the cosine of the angle. The line lies 100 from the axis at y = 200, so 45 degrees
  // brings it to about 270.71 and 0 degrees leaves it at 300.
  for (const TCase& k : {TCase{45, std::cos(std::numbers::pi / 4)}, TCase{0, 1}}) {
    Layer().AllClear();
    AddLine({100, 200}, {300, 200}); // the axis, not selected
    AddLine({100, 300}, {300, 300});
    TElement* text = AddTextAt({150, 260}, "A");
    // Starts at 1 to leave the axis, item 0, unselected.
    for (int i = 1; i < Layer().Count(); ++i)
      Layer().Items(i)->jrk = true;
    CollectSelect(*Editor);
    TOtkat* undo = TekOtkat();
    const int steps = undo->Count();
    Cmd->StartCommand("TcmEditPovorotOs");
    Idle();
    auto* c = dynamic_cast<TcmEditPovorotOs*>(Cmd->CurrentCommand());
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->Angle, nullptr);
    c->Angle->SetValue(k.Angle);
    Move({200, 150});
    // The selection flag is already off before the click that completes the rotation.
    EXPECT_FALSE(text->jrk);
    // One unit off the axis, so the line has to be found near the cursor rather than exactly under
    // it.
    Click({200, 201});
    ASSERT_EQ(Layer().Count(), 3) << k.Angle;
    // The text was item 2 and is now item 1, still the same object, while the turned line comes
    // after it.
    EXPECT_EQ(Layer().Items(1), text);
    const auto& turned = dynamic_cast<const TLin&>(*Layer().Items(2)).Tli;
    EXPECT_NEAR(turned.pl1.yp, 200 + 100 * k.Factor, 1e-9);
    // Distances along the axis do not change, so the end keeps x = 300 at either angle.
    EXPECT_NEAR(turned.pl2.xp, 300, 1e-9);
    EXPECT_EQ(undo->Count(), steps + 1);
    EXPECT_EQ(Editor->Model.OblSelect.Count(), 0);
  }
}

TEST_F(AxisRotation, AClickWithoutALineIsIgnored)
{
  AddCircle({200, 200}, 30);
  Layer().Items(0)->jrk = true;
  CollectSelect(*Editor);
  Cmd->StartCommand("TcmEditPovorotOs");
  Idle();
  // The click is 100 from the centre of a circle of radius 30, and the layer holds no line; the
  // command must stay active and keep waiting.
  Click({200, 100});
  EXPECT_EQ(Layer().Count(), 1);
  EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmEditPovorotOs");
}

} // namespace
