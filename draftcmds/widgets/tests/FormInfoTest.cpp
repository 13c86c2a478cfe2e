// The element information window with the values of the measuring tools.
#include "draftcmds/widgets/FormInfo.h"

#include "draftcmds/engine/AutoCommand.h"
#include "draftcmds/widgets/tests/EngineTestSupport.h"

#include "draft2d/base/PlaneGeometry.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <numbers>

namespace {

// Starts at (10, 20) and runs Length units in the given direction. At 200 degrees the end is near
// (-37, 2.9), to the left of the start and below it in y.
LIN Segment(double Degrees, double Length = 50)
{
  const double a = Degrees * std::numbers::pi / 180;
  return {{10, 20}, {10 + Length * std::cos(a), 20 + Length * std::sin(a)}};
}

Primitiv LineRecord(double Degrees)
{
  Primitiv p;
  p.npr = ElemLine;
  p.L = Segment(Degrees);
  return p;
}

class FormInfoTest : public TEngineTest {};

} // namespace

TEST_F(FormInfoTest, KindsShowTheirPanelAndValues)
{
  struct TCase {
    int Kind;
    double A, B;
    int Panel;
    std::vector<std::string> Values;
    const char* Caption;
  };
  // Kind 2 gives the angle between two lines and its supplement: 100 - 30 = 70 and 180 - 70 = 110,
  // in either order. Kind 22 gives one line's direction and the opposite one: 200 and 20, or 90
  // and 270.
  const std::vector<TCase> cases{
      {2, 30, 100, 2, {"70", "110"}, "Угол между отрезками"},
      {2, 100, 30, 2, {"70", "110"}, "Угол между отрезками"},
      {22, 200, 0, 2, {"200", "20"}, "Угол наклона отрезка"},
      {22, 90, 0, 2, {"90", "270"}, "Угол наклона отрезка"},
  };
  for (const TCase& c : cases) {
    const TInfoValues v = ComputeInfo(c.Kind, LineRecord(c.A), LineRecord(c.B));
    TFormInfo form(c.Kind, v);
    EXPECT_EQ(c.Caption, form.windowTitle().toStdString());
    // Exactly one of the three panels may be on. The form is not shown here, so isHidden() is
    // asked: it reports a panel that was itself hidden, whereas isVisible() would be false for all
    // three.
    for (int p = 1; p <= 3; ++p)
      EXPECT_EQ(p == c.Panel, !form.Panel(p)->isHidden()) << c.Kind << " panel " << p;
    EXPECT_EQ(c.Values[0], form.Edit(5)->text().toStdString()) << c.Kind << " " << c.A;
    EXPECT_EQ(c.Values[1], form.Edit(6)->text().toStdString()) << c.Kind << " " << c.A;
    EXPECT_TRUE(form.Edit(5)->isReadOnly());
    EXPECT_EQ("Fi1= ", form.Label(5)->text().toStdString());
  }
}

TEST_F(FormInfoTest, PointsAndRadiiKeepSmallValues)
{
  Primitiv d;
  // Below the drawing tolerance, yet shown.
  d.L = {{1, 1}, {1.0003, 1.0004}};
  const TInfoValues v = ComputeInfo(1, d, {});
  ASSERT_EQ(4u, v.Rows.size());
  EXPECT_EQ("0.0005", v.Rows[0].second);
  EXPECT_EQ("0.0003", v.Rows[2].second);
  EXPECT_EQ("0.0004", v.Rows[3].second);
  EXPECT_EQ("Расположение точек", v.Caption);
  Primitiv arc;
  arc.npr = ElemArc;
  // The first end is 3 and 4 away from the centre (10, 0), which gives the radius 5. The second
  // end is 10 away, so the radius is evidently measured to the first.
  arc.D = {true, {13, 4}, {0, 0}, {10, 0}};
  EXPECT_EQ("Радиус дуги", ComputeInfo(3, arc, {}).Caption);
  EXPECT_EQ("5", ComputeInfo(3, arc, {}).Rows[0].second);
  Primitiv circle;
  circle.npr = ElemCircle;
  circle.O = {{0, 0}, 7.25};
  EXPECT_EQ("Радиус окружности", ComputeInfo(3, circle, {}).Caption);
  EXPECT_EQ("7.25", ComputeInfo(3, circle, {}).Rows[0].second);
  EXPECT_DOUBLE_EQ(0.001, Editor->Context.Eps2D);
}

TEST_F(FormInfoTest, TheAngleToolOpensTheWindowOnceWithItsMeasurement)
{
  InstallInfoForm(*Cmd);
  TLinSpec a, b;
  a.Seg = {{100, 100}, {100 + 100 * std::cos(30 * std::numbers::pi / 180), 100 + 100 * std::sin(30 * std::numbers::pi / 180)}};
  b.Seg = {{300, 50}, {300 + 100 * std::cos(100 * std::numbers::pi / 180), 50 + 100 * std::sin(100 * std::numbers::pi / 180)}};
  {
    TNotDrawGuard quiet;
    AddLin(Layer(), a);
    AddLin(Layer(), b);
  }
  Cmd->RunAutoCommand(AutoAngle2);
  Cmd->SetCommandStep(1);
  // The middle of a segment is a point on it that is well away from its ends.
  Click(MiddlePnt(a.Seg.pl1, a.Seg.pl2));
  std::vector<std::string> shown;
  int nested = 0;
  // Set after the first click, because each click runs the event loop and would fire the timer
  // before the window is open. The second click opens the window and blocks until the lambda
  // closes it.
  QTimer::singleShot(0, [&] {
    auto* f = dynamic_cast<TFormInfo*>(QApplication::activeModalWidget());
    ASSERT_NE(nullptr, f);
    shown = {f->Edit(5)->text().toStdString(), f->Edit(6)->text().toStdString()};
    // A second request while it is open is ignored.
    Cmd->ShowInfoForm(2);
    nested = QApplication::topLevelWidgets().count(f);
    f->ButtonOk()->click();
  });
  Click(MiddlePnt(b.Seg.pl1, b.Seg.pl2));
  EXPECT_EQ((std::vector<std::string>{"70", "110"}), shown);
  EXPECT_EQ(1, nested);
  EXPECT_FALSE(Cmd->AutoCommandActive());
}
