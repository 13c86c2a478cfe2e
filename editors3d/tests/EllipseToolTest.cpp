// The ellipse made of arcs: its four ways of giving it, the error of a zero axis and
// one history step of 32 arcs per ellipse. The arcs are checked against the true
// ellipse: their ends and middles lie on it.
#include "editors3d/tests/ShapeToolTestSupport.h"

#include "editors3d/contour/EllipseTool.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double Deg = std::numbers::pi / 180;

// How far a point lies off the ellipse with centre C, semi-axis A along Angle and B
// across it, measured as |(x/A)^2 + (y/B)^2 - 1|.
double OffEllipse(const T2DPoint& P, const T2DPoint& C, double A, double B, double Angle)
{
  const T2DPoint v = RotateVector2D(P - C, -Angle);
  return std::fabs(v.x * v.x / (A * A) + v.y * v.y / (B * B) - 1);
}

class EllipseToolTest : public ShapeToolFixture {
protected:
  void SetUp() override
  {
    ShapeToolFixture::SetUp();
    StartEditor();
    ClearContour();
    Editor->AddEllipse();
    Tool = dynamic_cast<TAddEllipseArcsSubAction*>(Editor->ChildAction());
    ASSERT_NE(Tool, nullptr);
  }
  // Every arc's ends and middle lie on the ellipse, the arcs meet end to end, and the
  // ellipse passes through each point of Through.
  void ExpectEllipse(const T2DElemList& L, const T2DPoint& C, double A, double B, double Angle,
                     std::initializer_list<T2DPoint> Through = {})
  {
    ASSERT_EQ(L.Count(), 32);
    for (int i = 0; i < L.Count(); ++i) {
      const T2DArc& a = L[i]->AsArc();
      for (const T2DPoint& p : {a.Pos1, a.Pos2})
        EXPECT_LT(OffEllipse(p, C, A, B, Angle), 1e-9) << i;
      // Between the ends an arc stays close to the ellipse.
      EXPECT_LT(OffEllipse(a.ArcCenter(), C, A, B, Angle), 2e-3) << i;
    }
    for (const T2DPoint& p : Through)
      EXPECT_LT(L.DistanceToPoint(p), 1e-9) << p.x << " " << p.y;
  }
  TAddEllipseArcsSubAction* Tool = nullptr;
};

TEST_F(EllipseToolTest, TheArcsFollowTheEllipseAndCloseUp)
{
  T2DElemList arcs;
  TAddEllipseArcsSubAction::MakeEllipseArcs(80, 30, arcs);
  ExpectEllipse(arcs, {0, 0}, 80, 30, 0, {{80, 0}, {-80, 0}, {0, 30}, {0, -30}});
  arcs.OrderContours(true);
  EXPECT_TRUE(arcs.IsClosedContour());
}

TEST_F(EllipseToolTest, AxesModeGivesTheSemiAxesAboutTheMiddleOfTheFirstAxis)
{
  ClickExact({0, 0});
  ClickExact({100, 0});
  AimAt({50, 30});
  ASSERT_NE(Tool->Ellipse(), nullptr);
  EXPECT_DOUBLE_EQ(Tool->GField()->GetValue(), 60);
  ExpectEllipse(*Tool->Ellipse(), {50, 0}, 50, 30, 0, {{0, 0}, {100, 0}, {50, 30}, {50, -30}});
  const int steps = Steps();
  Leaf()->DoClick();
  EXPECT_EQ(Count(), 32);
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(Tool->Ellipse(), nullptr);
}

TEST_F(EllipseToolTest, EqualSemiAxesGiveOneCircle)
{
  ClickExact({0, 0});
  ClickExact({100, 0});
  ClickExact({50, 50});
  ASSERT_EQ(Count(), 1);
  ASSERT_TRUE(Contour()[0]->IsCircle());
  EXPECT_NEAR(Contour()[0]->AsCircle().CirRadius, 50, 1e-9);
  EXPECT_TRUE(Near(Contour()[0]->AsCircle().Center, {50, 0}, 1e-9));
}

TEST_F(EllipseToolTest, ARectanglesEllipseTouchesItsSideMiddlesAndTurnsWithIt)
{
  Panel->Button("Эллипс по диагонали прямоугольника")->Press();
  ClickExact({0, 0});
  ClickExact({100, 40});
  ASSERT_NE(Tool->Ellipse(), nullptr);
  ExpectEllipse(*Tool->Ellipse(), {50, 20}, 50, 20, 0, {{50, 0}, {100, 20}, {50, 40}, {0, 20}});
  // The angle typed turns rectangle and ellipse about the first corner and commits.
  AsFake(Tool->GField())->Type(30);
  ASSERT_EQ(Count(), 32);
  const T2DPoint along = VectorFromAngle2D(1, 30 * Deg), across = VectorFromAngle2D(1, 120 * Deg);
  const T2DPoint c = along * 50 + across * 20;
  ExpectEllipse(Contour(), c, 50, 20, 30 * Deg, {along * 50, c + along * 50, along * 50 + across * 40, across * 20});
}

TEST_F(EllipseToolTest, CentreAndVertexGiveTheSemiAxes)
{
  Panel->Button("Эллипс по центру и вершине прямоугольника")->Press();
  ClickExact({10, 10});
  ClickExact({60, 30});
  ASSERT_NE(Tool->Ellipse(), nullptr);
  ExpectEllipse(*Tool->Ellipse(), {10, 10}, 50, 20, 0, {{60, 10}, {10, 30}});
}

TEST_F(EllipseToolTest, ARotatedCircleIsSeenTilted)
{
  Panel->Button("Эллипс поворотом окружности")->Press();
  ClickExact({0, 0});
  ClickExact({0, 50});
  AimAt({10, 25});
  EXPECT_NEAR(Tool->BField()->GetValue(), 45, 1e-9);
  EXPECT_NEAR(Tool->AField()->GetValue(), 100, 1e-9);
  ASSERT_NE(Tool->Ellipse(), nullptr);
  const double b = 50 * std::cos(45 * Deg);
  EXPECT_NEAR(b, 35.36, 0.005);
  ExpectEllipse(*Tool->Ellipse(), {0, 0}, 50, b, 0);
  // The last step turns the major axis towards the cursor.
  ClickExact({10, 25});
  AimAt({0, 70});
  ExpectEllipse(*Tool->Ellipse(), {0, 0}, 50, b, 90 * Deg);
  Leaf()->DoClick();
  EXPECT_EQ(Count(), 32);
}

TEST_F(EllipseToolTest, AZeroAxisShowsTheErrorAndAddsNothing)
{
  ClickExact({20, 20});
  ClickExact({20, 20});
  AimAt({40, 50});
  EXPECT_EQ(Tool->Ellipse(), nullptr);
  EXPECT_TRUE(Tool->IsError());
  EXPECT_EQ(Tool->Hint(), "Требуемое построение выполнить невозможно");
  EXPECT_EQ(Tool->HintKind(), imkError);
  const int steps = Steps();
  Leaf()->DoClick();
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(Steps(), steps);
}

TEST_F(EllipseToolTest, TheModeIsStored)
{
  Panel->Button("Эллипс поворотом окружности")->Press();
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("TAddEllipseArcsSubAction");
  Tool->SaveTo(node);
  EXPECT_EQ(node.child("BtnEllipse2D").text().as_int(), 3);
  Editor->FinishChild();
  Editor->AddEllipse();
  Tool = dynamic_cast<TAddEllipseArcsSubAction*>(Editor->ChildAction());
  Tool->LoadFrom(node);
  EXPECT_EQ(Tool->Mode(), TAddEllipseArcsSubAction::emRotatedCircle);
  EXPECT_TRUE(Panel->Button("Эллипс поворотом окружности")->GetDown());
}

} // namespace
