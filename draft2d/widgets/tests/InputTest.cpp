// Pointer and keyboard input of the 2D window, in paint-box pixels.
#include "draft2d/widgets/tests/WindowTestSupport.h"

#include "draft2d/model/ShapeList.h"
#include "draft2d/view/QImageCanvas.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QTest>
#include <QWheelEvent>

namespace {

// Runs each case on a window in the plain view, where one drawing unit is one pixel and rows count
// downwards from the top: drawing y 50 in 300 rows is pixel row 299 - 50 = 249.
class InputTest : public TWindowTest {
protected:
  void SetUp() override
  {
    TWindowTest::SetUp();
    PlainView();
  }
  // Pixels of the canvas that differ from the background.
  int Marked()
  {
    // Flushed first, so that drawing still pending is in the image that gets counted.
    Window->Canvas().Flush();
    const QImage& img = Window->Canvas().Image();
    // The top right pixel stands for the background, so a case that counts pixels must not draw
    // into that corner.
    const QRgb bg = img.pixel(img.width() - 1, 0);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        n += img.pixel(x, y) != bg;
    return n;
  }
};

// The offset counts per axis and not as a distance: (9, 9) is about 12.7 pixels away and still
// holds the point, while (10, 0) lets it go.
TEST_F(InputTest, SmallMovesKeepTheCursorOnABoundPoint)
{
  AddLine({100, 100}, {200, 100});
  Window->RepaintAll();
  Editor->Context.CursorPnt = {103, 104};
  Window->KewDownBind(3);
  ASSERT_TRUE(Editor->AutoBindingEnabled);
  EXPECT_EQ(Editor->Context.CursorPnt, (Pnt{100, 100}));
  // The moves below are measured from the pixel the window holds for the bound cursor, not from
  // where the mouse was before the binding.
  const TCanvasPoint at = Window->MouseMoveCoord();
  struct TCase {
    int Dx, Dy;
    bool Kept;
  } cases[] = {{9, 9, true}, {-9, 0, true}, {10, 0, false}, {0, 10, false}};
  for (const TCase& k : cases) {
    SCOPED_TRACE(std::to_string(k.Dx) + "," + std::to_string(k.Dy));
    // A case that lets go leaves the binding off and the cursor elsewhere, so the bound state is
    // set up again before each move.
    Editor->AutoBindingEnabled = true;
    Editor->Context.CursorPnt = {100, 100};
    Window->gdwmrk({100, 100}, false);
    Window->PaintBoxMouseMove(0, at.x + k.Dx, at.y + k.Dy);
    EXPECT_EQ(Editor->AutoBindingEnabled, k.Kept);
    EXPECT_EQ(Editor->Context.CursorPnt == (Pnt{100, 100}), k.Kept);
  }
}

// The release decides about the popup: after 15 pixels the press still counts as a right click and
// asks for one, after 16 it ends a pan and asks for none.
TEST_F(InputTest, ARightDragPansFromSixteenPixelsAndThenShowsNoPopup)
{
  for (int d : {15, 16}) {
    SCOPED_TRACE(d);
    Host->Params->Popups.clear();
    // Read again on each pass, so that the comparison sees the shift of this drag alone.
    const double x0 = Window->ParamCanvas().XoknoF;
    Window->PaintBoxMouseDown(mbRight2D, ssRight, 50, 50);
    Window->PaintBoxMouseMove(ssRight, 50 + d, 50 + d);
    EXPECT_EQ(Window->ScreenMove(), d == 16);
    EXPECT_EQ(Window->ParamCanvas().XoknoF != x0, d == 16);
    Window->PaintBoxMouseUp(mbRight2D, 0, 50 + d, 50 + d);
    EXPECT_EQ(Host->Params->Popups.size(), d == 16 ? 0u : 1u);
    EXPECT_FALSE(Window->ScreenMove());
    // Both kinds of release must leave the window out of the pan and back at cursor 1, or the next
    // drag would start in the wrong state.
    EXPECT_EQ(Window->TekCursor(), 1);
  }
}

TEST_F(InputTest, ALeftDragAlongXOnlyDrawsNoBand)
{
  Window->RepaintAll();
  const int before = Marked();
  Window->PaintBoxMouseDown(mbLeft2D, ssLeft, 50, 50);
  // The row stays at 50, so the band would have no height; however long such a drag is, it starts
  // nothing.
  Window->PaintBoxMouseMove(ssLeft, 150, 50);
  EXPECT_EQ(Marked(), before);
  EXPECT_FALSE(Editor->Select2D.SelectObj);
  Window->PaintBoxMouseMove(ssLeft, 150, 120);
  EXPECT_EQ(Marked(), before) << "the band starts at the first move in both directions";
  Window->PaintBoxMouseMove(ssLeft, 160, 130);
  EXPECT_GT(Marked(), before) << "and is drawn from the next one";
  EXPECT_TRUE(Editor->Select2D.SelectObj);
  // The release ends the band, and SelectObj must not survive it into the next press.
  Window->PaintBoxMouseUp(mbLeft2D, 0, 150, 120);
  EXPECT_FALSE(Editor->Select2D.SelectObj);
}

TEST_F(InputTest, ABandSelectsTheLinesInsideIt)
{
  AddLine({60, 60}, {90, 90});
  AddLine({10, 200}, {20, 210});
  // Pixel turns drawing points into paint-box pixels. The rows run against y, so b lies above a on
  // the screen and the drag goes up.
  const TCanvasPoint a = Pixel({50, 50}), b = Pixel({100, 100});
  Window->PaintBoxMouseMove(0, a.x, a.y);
  Window->PaintBoxMouseDown(mbLeft2D, ssLeft, a.x, a.y);
  // A short move in both directions starts the band and the following move stretches it to b. With
  // a single move the band would be started but not yet drawn.
  Window->PaintBoxMouseMove(ssLeft, a.x + 5, a.y - 5);
  Window->PaintBoxMouseMove(ssLeft, b.x, b.y);
  Window->PaintBoxMouseUp(mbLeft2D, 0, b.x, b.y);
  EXPECT_TRUE(Layer().Items(0)->jrk);
  EXPECT_FALSE(Layer().Items(1)->jrk);
  // The buffer must hold the line inside the band and nothing of the one at (10, 200).
  EXPECT_EQ(Editor->Model.OblSelect.Count(), 1);
}

TEST_F(InputTest, EnterOverAnEditPointStartsTheEditWithoutAStep)
{
  // The edit point is set up by hand as the first point of the shape list; the cursor one unit
  // away from it still counts as being over it.
  Editor->Context.KomPnt[1] = {40, 40};
  Editor->Model.ShapeList2D->InitMas(0);
  Editor->Model.ShapeList2D->Add({40, 40});
  Editor->Context.CursorPnt = {41, 40};
  Engine.Calls.clear();
  // The key goes in by reference and comes back as 0 once it is used up, so it needs a variable
  // and has to be set again for the second press.
  int key = Key2D::Enter;
  Window->KeyDown2D(key, 0);
  EXPECT_EQ(Engine.Count("EditSelected"), 1);
  EXPECT_EQ(Engine.StepsOn, 0);
  EXPECT_EQ(Engine.Count("DoMouseDown"), 0);
  // Away from it Enter is a click at the cursor.
  Editor->Context.CursorPnt = {140, 40};
  key = Key2D::Enter;
  Window->KeyDown2D(key, 0);
  // The cursor is now 100 units from the edit point, so the same key makes one step and one mouse
  // press.
  EXPECT_EQ(Engine.StepsOn, 1);
  EXPECT_EQ(Engine.Count("DoMouseDown"), 1);
  EXPECT_TRUE(Editor->Context.StepClick);
  EXPECT_EQ(key, 0);
}

// The cases run in order and share the cursor. The four plain arrows walk it round a square, (90,
// 100), (90, 110), (100, 110) and back to (100, 100), where the keys with modifiers must leave it.
TEST_F(InputTest, ArrowsMoveTheCursorByTheStepButNotWithModifiers)
{
  Editor->CurrentStep = 10;
  Editor->Context.CursorPnt = {100, 100};
  struct TCase {
    int Key;
    TShiftState Shift;
    Pnt Expected;
    bool ToCommand;
  } cases[] = {
      {Key2D::Left, 0, {90, 100}, true},       {Key2D::Up, 0, {90, 110}, true},
      {Key2D::Right, 0, {100, 110}, true},     {Key2D::Down, 0, {100, 100}, true},
      {Key2D::Right, ssCtrl, {100, 100}, true}, {'A', ssAlt, {100, 100}, false},
      {Key2D::Right, ssAlt, {100, 100}, false},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Key);
    Engine.Calls.clear();
    Engine.StepsOn = 0;
    int key = k.Key;
    Window->KeyDown2D(key, k.Shift);
    EXPECT_EQ(Editor->Context.CursorPnt, k.Expected);
    // The engine's record holds the key and the shift state as numbers. Ctrl with an arrow still
    // reaches the command though the cursor stays; the two Alt combinations do not.
    EXPECT_EQ(Engine.Count("KeyDown " + std::to_string(k.Key) + " " + std::to_string(k.Shift)), k.ToCommand ? 1 : 0);
    if (k.Shift != 0) {
      EXPECT_EQ(Engine.StepsOn, 0);
    }
  }
  // Alt itself goes to the command.
  Engine.Calls.clear();
  int alt = Key2D::Alt;
  Window->KeyDown2D(alt, ssAlt);
  EXPECT_EQ(Engine.Count("KeyDown 18 2"), 1);
}

// One notch of -120 multiplies the scale by 1.4 and one of +120 divides it again, so the pair ends
// at the starting scale.
TEST_F(InputTest, TheWheelTurnedTowardsTheUserZoomsInAboutTheCursor)
{
  Editor->Context.CursorPnt = {200, 150};
  const double k = Window->ParamCanvas().KFoknoF;
  EXPECT_TRUE(Window->DoMouseWheel(0, -120));
  EXPECT_NEAR(Window->ParamCanvas().KFoknoF, k * 1.4, 1e-9);
  EXPECT_TRUE(Window->DoMouseWheel(0, 120));
  EXPECT_NEAR(Window->ParamCanvas().KFoknoF, k, 1e-9);
  // While panning the wheel is not handled.
  Window->PaintBoxMouseDown(mbRight2D, ssRight, 10, 10);
  // Thirty pixels are past the 16 that start a pan, so the wheel turns while the pan is running.
  Window->PaintBoxMouseMove(ssRight, 40, 40);
  EXPECT_FALSE(Window->DoMouseWheel(0, -120));
  Window->PaintBoxMouseUp(mbRight2D, 0, 40, 40);
}

TEST_F(InputTest, ALeftClickPicksTheElementUnderTheCursor)
{
  AddLine({50, 50}, {150, 50});
  Editor->Context.CursorPnt = {100, 52};
  // Row 247 is drawing y 52, two units off the line at y 50, which agrees with the cursor set
  // above.
  Window->PaintBoxMouseDown(mbLeft2D, ssLeft, 100, 247);
  EXPECT_TRUE(Layer().Items(0)->jrk);
  EXPECT_EQ(Editor->Model.OblSelect.Count(), 1);
  EXPECT_EQ(Engine.Count("DoMouseDown"), 1);
  Window->PaintBoxMouseUp(mbLeft2D, 0, 100, 247);
  // Far away nothing is picked.
  Editor->Context.CursorPnt = {100, 90};
  Window->PaintBoxMouseDown(mbLeft2D, ssLeft, 100, 209);
  // The highlight is left from the first click: a click 40 units from the line does not take it
  // away.
  EXPECT_TRUE(Layer().Items(0)->jrk);
}

TEST_F(InputTest, EventsOfAWindowThatIsNotCurrentAreIgnored)
{
  // NewWindow makes its window the current one, so the fixture's own window stops being current
  // here.
  auto other = NewWindow();
  Engine.Calls.clear();
  Window->PaintBoxMouseDown(mbLeft2D, ssLeft, 10, 10);
  EXPECT_EQ(Engine.Count("DoMouseDown"), 0);
  other->PaintBoxMouseDown(mbLeft2D, ssLeft, 10, 10);
  EXPECT_EQ(Engine.Count("DoMouseDown"), 1);
}

TEST_F(InputTest, PlacingTheCursorMovesTheMousePointerOnlyWhenAsked)
{
  Window->show();
  Window->PaintBox().resize(400, 300);
  // Paint box and canvas get the same size, because the expected row 249 is counted in 300 rows.
  Window->ResizeCanvas(400, 300);
  QCursor::setPos(0, 0);
  Window->gdwmrk({100, 50}, false);
  EXPECT_EQ(QCursor::pos(), QPoint(0, 0));
  // The flag decides whether the system pointer follows. The window's own record of the mouse
  // position is checked as well, since later moves are measured from it.
  Window->gdwmrk({100, 50}, true);
  EXPECT_EQ(QCursor::pos(), Window->PaintBox().mapToGlobal(QPoint(100, 249)));
  EXPECT_EQ(Window->MouseMoveCoord().x, 100);
  EXPECT_EQ(Window->MouseMoveCoord().y, 249);
  Window->hide();
}

TEST_F(InputTest, QtEventsOfThePaintBoxReachTheHandlers)
{
  Window->show();
  Window->PaintBox().resize(400, 300);
  Engine.Calls.clear();
  QTest::mousePress(&Window->PaintBox(), Qt::LeftButton, {}, QPoint(30, 40));
  EXPECT_EQ(Engine.Count("DoMouseDown"), 1);
  QTest::mouseRelease(&Window->PaintBox(), Qt::LeftButton, {}, QPoint(30, 40));
  const double k = Window->ParamCanvas().KFoknoF;
  // The turn is given as an angle of -120 with no pixel distance, the same notch that zooms in
  // when the handler is called directly.
  QWheelEvent wheel(QPointF(30, 40), Window->PaintBox().mapToGlobal(QPointF(30, 40)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&Window->PaintBox(), &wheel);
  EXPECT_GT(Window->ParamCanvas().KFoknoF, k);
  Engine.Calls.clear();
  QTest::keyClick(Window.get(), Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(Engine.Count("KeyDown 39 4"), 1);
  QTest::keyClick(Window.get(), Qt::Key_X, Qt::AltModifier);
  // Alt with a letter does not reach the command, in line with the direct key test.
  EXPECT_EQ(Engine.Count("KeyDown 88 2"), 0);
  // A paint redraws the document and shows the canvas.
  Window->PaintBox().InvalidateAll();
  // repaint paints at once, without waiting for the event loop, so the paint handler runs inside
  // this test.
  Window->PaintBox().repaint();
  Window->hide();
}

} // namespace
