// The workbench's view takes pixel events as a window takes them: a middle click binds
// the cursor to the nearest point, a left drag under the default command selects by a
// band, and a double click makes the edit points; with no canvas nothing is drawn.
#include "draftcmds/tests/HeadlessEngineTest.h"

#include "draft2d/model/ShapeList.h"
#include "draft2d/view/ViewDraw.h"

namespace {

class HeadlessViewTest : public THeadlessEngineTest {
protected:
  void SetUp() override
  {
    THeadlessEngineTest::SetUp();
    AddLine({10, 10}, {100, 10});
    AddLine({10, 30}, {100, 30});
    AddLine({200, 200}, {250, 200});
  }

  TEditorContext& Context() { return W->Editor().Context; }
  TCanvasPoint Pixel(const Pnt& P)
  {
    TCanvasPoint p;
    WorldToScreen(P.xp, P.yp, p.x, p.y);
    return p;
  }
  void MoveTo(const Pnt& P, TShiftState Shift = 0)
  {
    const TCanvasPoint p = Pixel(P);
    W->View().PaintBoxMouseMove(Shift, p.x, p.y);
  }
  void Button(bool Down, int Which, const Pnt& P, TShiftState Shift)
  {
    const TCanvasPoint p = Pixel(P);
    if (Down)
      W->View().PaintBoxMouseDown(Which, Shift, p.x, p.y);
    else
      W->View().PaintBoxMouseUp(Which, Shift, p.x, p.y);
    W->View().Idle();
  }
  int Selected() { return W->Editor().Model.OblSelect.Count(); }
};

TEST_F(HeadlessViewTest, AMiddleClickBindsTheCursorToTheNearestEnd)
{
  MoveTo({16, 14});
  EXPECT_NEAR(Context().CursorPnt.xp, 16, 1e-9);
  Button(true, mbMiddle2D, {16, 14}, ssMiddle);
  Button(false, mbMiddle2D, {16, 14}, 0);
  EXPECT_NEAR(Context().CursorPnt.xp, 10, 1e-9);
  EXPECT_NEAR(Context().CursorPnt.yp, 10, 1e-9);
  EXPECT_TRUE(W->Editor().AutoBindingEnabled);
  // A small move keeps the bound point; a long one lets it go.
  MoveTo({18, 15});
  EXPECT_NEAR(Context().CursorPnt.xp, 10, 1e-9);
  MoveTo({60, 60});
  EXPECT_FALSE(W->Editor().AutoBindingEnabled);
  EXPECT_NEAR(Context().CursorPnt.xp, 60, 1e-9);
}

TEST_F(HeadlessViewTest, ALeftDragSelectsWhatTheBandHolds)
{
  ASSERT_EQ(nullptr, W->View().ViewCanvas());
  MoveTo({5, 5});
  Button(true, mbLeft2D, {5, 5}, ssLeft);
  MoveTo({60, 20}, ssLeft);
  MoveTo({120, 40}, ssLeft);
  Button(false, mbLeft2D, {120, 40}, 0);
  EXPECT_EQ(2, Selected());
  EXPECT_TRUE(Layer().Items(0)->jrk);
  EXPECT_TRUE(Layer().Items(1)->jrk);
  EXPECT_FALSE(Layer().Items(2)->jrk);
}

TEST_F(HeadlessViewTest, ADoubleClickMakesTheEditPointsOfTheElementUnderTheCursor)
{
  MoveTo({55, 10});
  W->View().PaintBoxDblClick();
  W->View().Idle();
  EXPECT_GT(W->Editor().Model.ShapeList2D->Count(), 0);
}

} // namespace
