// Pasting a fragment from the caller's clipboard.
#include "editors3d/tests/StretchTestSupport.h"

#include "editors3d/contour/PasteTool.h"

namespace {

// Feeds a fragment list to the paste tool and checks what it previews and what it adds. The
// fixture's editor starts with one line far from the paste area, so that line never matches a
// pasted one. Each test starts the tool through Begin, sets angle or scale in the panel's fields
// if it needs to, moves the cursor and then looks at the preview, or clicks and looks at the
// working copy and its history. Tests that loop over cases rebuild the whole fixture between them,
// so a tool pointer is good for one pass only.
class PasteToolTest : public StretchFixture {
protected:
  TPasteSubAction* Begin(const T2DElemList& Fragment)
  {
    StartWith([](T2DElemList& L) { L.AddLine(-50, -50, -40, -50); });
    Editor->PasteFromClipboard(Fragment);
    auto* tool = dynamic_cast<TPasteSubAction*>(Editor->ChildAction());
    EXPECT_NE(tool, nullptr);
    return tool;
  }
  // A move with no button down onto P.
  void HoverAt(const T2DPoint& P) { PointAt(P); }
};

TEST_F(PasteToolTest, TheFragmentIsTurnedAndScaledAboutItsOriginAtTheCursor)
{
  const struct {
    double Angle, Scale;
    T2DPoint End;
  } cases[] = {{90, 2, {100, 120}}, {0, 1, {110, 100}}, {180, 0.5, {95, 100}}, {-90, 3, {100, 70}}};
  // The fragment's line runs from its origin to (10, 0). Turned by 90 and doubled it reaches (0,
  // 20), so at the cursor (100, 100) its end is (100, 120); at 180 and 0.5 it reaches (-5, 0),
  // which gives (95, 100).
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Angle);
    T2DElemList fragment;
    fragment.AddLine(0, 0, 10, 0);
    TPasteSubAction* tool = Begin(fragment);
    AsFake(tool->AngleField())->Type(c.Angle);
    AsFake(tool->ScaleField())->Type(c.Scale);
    HoverAt({100, 100});
    const int steps = Steps();
    Pick({100, 100});
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(LinesBetween({100, 100}, c.End), 1);
    // The fixture is rebuilt by hand for the next case. SetUp has to come last, since the
    // framework runs one more TearDown after the body.
    TearDown();
    SetUp();
  }
}

TEST_F(PasteToolTest, AScaleOfZeroOrBelowShowsOneAgain)
{
  // The last value is above zero but too small to scale by, and is treated like zero.
  for (double scale : {0.0, -2.0, 1e-12}) {
    SCOPED_TRACE(scale);
    T2DElemList fragment;
    fragment.AddLine(0, 0, 10, 0);
    TPasteSubAction* tool = Begin(fragment);
    AsFake(tool->ScaleField())->Type(scale);
    EXPECT_EQ(tool->ScaleField()->GetValue(), 1);
    HoverAt({20, 20});
    ASSERT_EQ(tool->DrawContour().Count(), 1);
    // The preview keeps the fragment's own length of 10, so the mended value is the one applied
    // and not just the one shown.
    EXPECT_NEAR(tool->DrawContour()[0]->ObjLength(), 10, 1e-9);
    TearDown();
    SetUp();
  }
}

TEST_F(PasteToolTest, TwoClicksInPlaceAddTwoCopiesInTwoStepsWithTheirOwnColours)
{
  auto fragment = std::make_unique<T2DElemList>();
  fragment->AddLine(0, 0, 10, 0)->SetColor(0x0000ff);
  fragment->AddCircle({5, 5}, 3)->SetColor(0x00ff00);
  Options->SetActiveColor(0xff0000);
  TPasteSubAction* tool = Begin(*fragment);
  // The caller frees its list at once.
  fragment.reset();
  EXPECT_EQ(tool->PasteContour().Count(), 2);
  HoverAt({30, 40});
  const int steps = Steps(), count = Count();
  Pick({30, 40});
  Pick({30, 40});
  EXPECT_EQ(Steps(), steps + 2);
  ASSERT_EQ(Count(), count + 4);
  EXPECT_EQ(LinesBetween({30, 40}, {40, 40}), 2);
  for (int i = count; i < Count(); ++i)
    EXPECT_EQ(Elem(i)->Color(), Elem(i)->IsLine() ? TColor(0x0000ff) : TColor(0x00ff00)) << i;
  // The first copy adds its line at index count and its circle right after it. The circle's centre
  // (5, 5) moved by (30, 40) gives (35, 45).
  EXPECT_TRUE(Near(Elem(count + 1)->AsCircle().Center, {35, 45}));
  // The tool stays for the next copy.
  EXPECT_EQ(Editor->ChildAction(), tool);
}

TEST_F(PasteToolTest, AMouseMoveThroughTheViewCarriesThePreview)
{
  T2DElemList fragment;
  fragment.AddLine(0, 0, 10, 0);
  TPasteSubAction* tool = Begin(fragment);
  for (const T2DPoint& p : {T2DPoint{60, 30}, T2DPoint{20, 70}}) {
    MoveTo(p);
    ASSERT_EQ(tool->DrawContour().Count(), 1);
    const T2DLine& l = tool->DrawContour()[0]->AsLine();
    // Within a pixel of the point aimed at, and the current one, not the last.
    EXPECT_TRUE(Near(l.Pos1, p, 2 * Editor->MMPerPixel())) << l.Pos1.x << "," << l.Pos1.y;
    EXPECT_TRUE(Near(l.Pos2 - l.Pos1, {10, 0}, 1e-9));
  }
}

} // namespace
