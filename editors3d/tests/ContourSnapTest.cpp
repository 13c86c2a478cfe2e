// Snapping in the contour plane and ortho tracking: which candidate wins, the crossings
// with the model's straight edges, the binding kinds, and the cursor lined up with the
// points just used.
#include "editors3d/tests/ContourEditorTestSupport.h"

#include <cmath>
#include <numbers>

namespace {

using ContourSnapTest = ContourEditorFixture;

T2DPoint Plane(TContourEditorAction* E, const TVector3d& G)
{
  const TVector3d p = TransformPoint(G, E->InvObjMatrix());
  return {p.x, p.y};
}

TEST_F(ContourSnapTest, AContourEndBeatsAModelVertexAtTheSameDistance)
{
  // A block below the body; its corner (60, -20) on the top face faces the viewer.
  auto* block = TObject3D::CreateOwned<TExtrusionBody>(DS->Model());
  block->SetThickness(5);
  block->Contour().AddRectangle(60, -30, 70, -20);
  block->FullBuild();
  DS->Camera()->Update();
  Options->SetBindingTypes(BindPointBit(bptEnd));
  StartEditor();
  const T2DPoint vertex(60, -20);
  // The contour end mirrors the vertex about the cursor (Factor 1), or lies farther.
  for (const double factor : {1.0, 1.6}) {
    SCOPED_TRACE(factor);
    const TPoint cur = Pixel({57.5, -20});
    const T2DPoint c = Editor->ScreenToContour(cur.X, cur.Y);
    const T2DPoint end = c + (c - vertex) * factor;
    Editor->EditContour()->AddLine(end, end + T2DPoint(-30, 0));
    TVector3d pos;
    TBindPointType type = bptMiddle;
    ASSERT_TRUE(Editor->FindBindingPoint(cur, 6, pos, type, nullptr));
    if (factor == 1.0) {
      EXPECT_EQ(type, bptEnd);
    }
    EXPECT_TRUE(Near(Plane(Editor, pos), factor == 1.0 ? end : vertex, 1e-6));
    Editor->EditContour()->Delete(Editor->EditContour()->Count() - 1);
  }
}

TEST_F(ContourSnapTest, AContourLineCrossingAStraightModelEdgeOffersTheCrossing)
{
  Options->SetBindingTypes(BindPointBit(bptIntersection));
  StartEditor();
  // Without the contour's own bottom line only the body's edge along y = 0 is crossed.
  Editor->EditContour()->Delete(0);
  struct TCase {
    T2DPoint A, B;
    bool Crosses;
  } cases[] = {{{100, -20}, {100, 40}, true}, {{100, 5}, {100, 40}, false}};
  for (const TCase& c : cases) {
    Editor->EditContour()->AddLine(c.A, c.B);
    T2DPoint p(101, 1);
    double distance = 5;
    TBindPointType type = bptEnd;
    EXPECT_EQ(Editor->FindBindPoint2D(p, distance, type), c.Crosses);
    if (c.Crosses) {
      EXPECT_EQ(type, bptIntersection);
      EXPECT_TRUE(Near(p, {100, 0}, 1e-6));
    }
    Editor->EditContour()->Delete(Editor->EditContour()->Count() - 1);
  }
}

TEST_F(ContourSnapTest, MiddlesFollowTheBindingKindsButFindEdgeMiddleAlwaysFindsOne)
{
  StartEditor();
  for (const bool middles : {true, false}) {
    SCOPED_TRACE(middles);
    Options->SetBindingTypes(BindPointBit(bptEnd) | (middles ? BindPointBit(bptMiddle) : 0));
    T2DPoint p(100, 1);
    double distance = 5;
    TBindPointType type = bptEnd;
    EXPECT_EQ(Editor->FindBindPoint2D(p, distance, type), middles);
    if (middles) {
      EXPECT_EQ(type, bptMiddle);
      EXPECT_TRUE(Near(p, {100, 0}));
    }
    TVector3d pos;
    ASSERT_TRUE(Editor->FindEdgeMiddle(Pixel({100, 30}), pos, nullptr));
    EXPECT_TRUE(Near(Plane(Editor, pos), {100, 0}, 1e-6));
  }
}

TEST_F(ContourSnapTest, CrossingsAreFoundInsideNestedListsAndWithEllipses)
{
  Options->SetBindingTypes(BindPointBit(bptIntersection));
  StartEditor();
  T2DElemList* nested = Editor->EditContour()->AddNewList();
  nested->AddLine(60, 20, 60, 80);
  auto ellipse = std::make_unique<T2DEllipse>();
  ellipse->Center = T2DPoint(60, 50);
  ellipse->MajorRadius = 20;
  ellipse->MinorRadius = 10;
  Editor->EditContour()->Add(ellipse.release());
  Editor->EditContour()->AddLine(30, 50, 90, 50);
  // The nested line crosses the last line at (60, 50), the ellipse crosses it at x = 40.
  const struct {
    T2DPoint Near, Crossing;
  } cases[] = {{{61, 51}, {60, 50}}, {{41, 49}, {40, 50}}};
  for (const auto& c : cases) {
    T2DPoint p = c.Near;
    double distance = 4;
    TBindPointType type = bptEnd;
    ASSERT_TRUE(Editor->FindBindPoint2D(p, distance, type));
    EXPECT_EQ(type, bptIntersection);
    EXPECT_TRUE(Near(p, c.Crossing, 1e-6));
  }
}

class ContourOrthoTest : public ContourEditorFixture {
protected:
  void SetUp() override
  {
    ContourEditorFixture::SetUp();
    StartEditor();
  }
  // The 3D cursor at plane point P, snapped or not.
  T2DPoint CursorAt(const T2DPoint& P, bool Snapped = false)
  {
    Editor->SetPos3(Editor->ContourToGlobal(P));
    Editor->SetPointAvailable(Snapped);
    return Editor->CurPoint2D();
  }
  const T2DPoint S{50, 50};
};

TEST_F(ContourOrthoTest, TheCursorLinesUpWithinTheOrthoAngle)
{
  Editor->BeginOrtho(S);
  struct TCase {
    double Degrees;
    bool AlignY, AlignX;
  } cases[] = {{5, true, false}, {8, false, false}, {85, false, true}, {82, false, false}, {175, true, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Degrees);
    const T2DPoint p = PolarPoint2D(S, 40, c.Degrees * std::numbers::pi / 180);
    const T2DPoint q = CursorAt(p);
    EXPECT_NEAR(q.y, c.AlignY ? S.y : p.y, 1e-9);
    EXPECT_NEAR(q.x, c.AlignX ? S.x : p.x, 1e-9);
  }
}

TEST_F(ContourOrthoTest, TheSourcePointItselfAndSnappedPointsAreLeftAlone)
{
  Editor->BeginOrtho(S);
  EXPECT_TRUE(Near(CursorAt(S), S, 1e-9));
  const T2DPoint p = PolarPoint2D(S, 40, 3 * std::numbers::pi / 180);
  EXPECT_TRUE(Near(CursorAt(p, true), p, 1e-9));
  EXPECT_NEAR(CursorAt(p, false).y, S.y, 1e-9);
  // Ortho switched off: nothing either.
  Options->SetOrthoEnabled(false);
  EXPECT_TRUE(Near(CursorAt(p), p, 1e-9));
}

TEST_F(ContourOrthoTest, ATouchedPointIsForgottenBeyondTwiceTheCaptureDistance)
{
  const double limit = 2 * Options->CaptureDistance() * Editor->MMPerPixel();
  Editor->ActivateTempOrthoPoint(S);
  // Off the lines through the point, but near it: kept, and no line drawn to it.
  CursorAt(S + T2DPoint(0.6, 0.6) * limit);
  EXPECT_TRUE(Editor->TempOrthoPointActive());
  EXPECT_FALSE(Editor->TempOrthoPointDraw());
  // In line with it, far away: kept and aligned.
  const T2DPoint q = CursorAt(S + T2DPoint(5 * limit, 0.01));
  EXPECT_TRUE(Editor->TempOrthoPointActive());
  EXPECT_TRUE(Editor->TempOrthoPointDraw());
  EXPECT_NEAR(q.y, S.y, 1e-9);
  // Off the lines and beyond the limit: forgotten.
  CursorAt(S + T2DPoint(0.8, 0.8) * limit);
  EXPECT_FALSE(Editor->TempOrthoPointActive());
  const T2DPoint r = S + T2DPoint(5 * limit, 0.01);
  EXPECT_TRUE(Near(CursorAt(r), r, 1e-9));
}

TEST_F(ContourOrthoTest, ToolsStartAndEndWithoutOrthoPoints)
{
  Editor->BeginOrtho(S);
  Editor->AddLine();
  EXPECT_TRUE(Editor->SrcOrthoPoints().empty());
  Editor->AddOrthoPoint(S);
  Editor->FinishChild();
  EXPECT_EQ(Editor->ChildAction(), nullptr);
  EXPECT_TRUE(Editor->SrcOrthoPoints().empty());
}

} // namespace
