// The contour search: the automatic walk round the area of a click, the trimming of
// picked pieces, the selection toggles, and the pick mode driven on a view without
// a window. An arrangement of random lines checks the walk against the polygon library,
// which finds the same face as the intersection of half-planes.
#include "draftcmds/contours/ContourSearch.h"
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/splines/SplineDrawing.h"
#include "draftcmds/tests/ContourTestSupport.h"

#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/DerivedShapes.h"
#include "draft2d/elements/EditHelpers.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/tests/ServicesTestSupport.h"

#include <clipper.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

constexpr double Pi = std::numbers::pi;

// npr says which member holds the geometry: 1 for L, 2 for O and 3 for D. Nearest chooses its
// distance routine by it, so the two must be set together.
Primitiv Line(double x1, double y1, double x2, double y2)
{
  Primitiv p;
  p.npr = 1;
  p.tl = 1;
  p.Width = -1;
  p.L = {{x1, y1}, {x2, y2}};
  return p;
}

Primitiv Circle(double x, double y, double r)
{
  Primitiv p;
  p.npr = 2;
  p.tl = 1;
  p.Width = -1;
  p.O = {{x, y}, r};
  return p;
}

// A and B are the ends and C is the centre. With Orn true the arc runs counter-clockwise from A to
// B: (10, 0) to (0, 10) about the origin is a quarter turn, and with Orn false it is the other
// three quarters.
Primitiv Arc(bool Orn, const Pnt& A, const Pnt& B, const Pnt& C)
{
  Primitiv p;
  p.npr = 3;
  p.tl = 1;
  p.Width = -1;
  p.D = {Orn, A, B, C};
  return p;
}

// The boundary element nearest to Click, with its nearest point: what the element
// search hands the walk.
Primitiv Nearest(const TContourBoundary& B, const Pnt& Click)
{
  Primitiv best;
  double bestD = 1e300;
  for (const Primitiv& p : B) {
    Pnt q;
    // Starting at the same value as bestD means that a routine which leaves d untouched cannot win
    // the comparison below.
    double d = 1e300;
    if (p.npr == 1) {
      NearestPntOnLin(255, Click, p.L, q, d);
    } else if (p.npr == 2) {
      // The circle routine takes the distance before the point, the other two the point before the
      // distance.
      NearestPntOnOkr(Click, p.O, d, q);
    } else {
      NearestPntOnDuga(255, Click, p.D, q, d);
    }
    // On a tie the element that comes first in the boundary is kept, because the comparison is
    // strict.
    if (d < bestD) {
      bestD = d;
      best = p;
      // Only the copy receives the nearest point and the distance; the boundary stays as it was.
      // An empty boundary gives back a primitive with none of this filled in.
      best.pl = q;
      best.MIN = d;
    }
  }
  return best;
}

class ContourWalk : public ::testing::Test {
protected:
  // Members are built in the order of declaration, so the context has to stand before the scope
  // that takes it, and it outlives that scope on the way down.
  TEditorContext FContext{TestDraftServices()};
  TEditorScope FScope{FContext};
  TOblBufer FSelect{ScratchLayerNumber};
  TContourBoundary FBoundary;

  bool Search(const Pnt& Click, int& Mode)
  {
    TContourSearch s;
    s.Boundary = &FBoundary;
    s.Select = &FSelect;
    // Each search starts from mode 4 again. The selection is not emptied here, so a test that
    // searches more than once calls AllClear in between.
    Mode = 4;
    return s.FindContourByPoint(Mode, Nearest(FBoundary, Click), Click);
  }
  bool Search(const Pnt& Click)
  {
    int mode = 4;
    return Search(Click, mode);
  }
  // Each side ends where the next begins, counter-clockwise when x1 < x2 and y1 < y2.
  void Rectangle(double x1, double y1, double x2, double y2)
  {
    FBoundary.push_back(Line(x1, y1, x2, y1));
    FBoundary.push_back(Line(x2, y1, x2, y2));
    FBoundary.push_back(Line(x2, y2, x1, y2));
    FBoundary.push_back(Line(x1, y2, x1, y1));
  }
  double Length() const { return ElemsLength(FSelect, true); }
  int Highlighted() const
  {
    int n = 0;
    for (int i = 0; i < FSelect.Count(); ++i)
      n += FSelect.Items(i)->jrk;
    return n;
  }
  // The walk's pieces in order as a polygon (arcs by their ends and middles).
  ClipperLib::Path Polygon() const
  {
    ClipperLib::Path out;
    // Clipper works on integers, so coordinates are rounded to thousandths: 12.3456 becomes 12346.
    // Areas then come out a million times too large and are divided by 1e6 where they are
    // compared.
    auto add = [&](const Pnt& p) { out.push_back({ClipperLib::cInt(std::llround(p.xp * 1000)), ClipperLib::cInt(std::llround(p.yp * 1000))}); };
    for (int i = 0; i < FSelect.Count(); ++i) {
      const TElement* e = FSelect.Items(i);
      // One vertex for each line is enough when the pieces follow each other head to tail, since
      // the far end of one is the first end of the next.
      if (const auto* l = dynamic_cast<const TLin*>(e))
        add(l->Tli.pl1);
    }
    return out;
  }
};

TEST_F(ContourWalk, ClickInsideARectangle)
{
  Rectangle(0, 0, 100, 50);
  EXPECT_TRUE(Search({30, 20}));
  EXPECT_EQ(FSelect.Count(), 4);
  EXPECT_EQ(Highlighted(), 4);
  // Twice 100 + 50.
  EXPECT_NEAR(Length(), 300, 1e-9);
}

TEST_F(ContourWalk, AFreeCircleIsWhole)
{
  FBoundary.push_back(Circle(40, 40, 25));
  // A distant line that the circle never meets: it must neither cut the circle nor become the
  // nearest element, so the result stays a circle and is not turned into an arc.
  FBoundary.push_back(Line(200, 0, 300, 0));
  EXPECT_TRUE(Search({45, 50}));
  ASSERT_EQ(FSelect.Count(), 1);
  EXPECT_NE(dynamic_cast<const TOkr*>(FSelect.Items(0)), nullptr);
  EXPECT_NEAR(Length(), 2 * Pi * 25, 1e-9);
}

TEST_F(ContourWalk, CrossingLinesAreCut)
{
  // Each line runs 20 past both corners, 460 in all, and the face keeps 300 of it.
  FBoundary = {Line(-20, 0, 120, 0), Line(100, -20, 100, 70), Line(120, 50, -20, 50), Line(0, 70, 0, -20)};
  EXPECT_TRUE(Search({30, 20}));
  ASSERT_EQ(FSelect.Count(), 4);
  EXPECT_NEAR(Length(), 300, 1e-9);
  for (int i = 0; i < FSelect.Count(); ++i) {
    // The cast to a reference throws when a piece is not a line, which fails the test instead of
    // skipping the piece.
    const LIN& l = dynamic_cast<const TLin&>(*FSelect.Items(i)).Tli;
    for (const Pnt& p : {l.pl1, l.pl2}) {
      EXPECT_GE(p.xp, -1e-9);
      EXPECT_LE(p.xp, 100 + 1e-9);
      EXPECT_GE(p.yp, -1e-9);
      EXPECT_LE(p.yp, 50 + 1e-9);
    }
  }
}

TEST_F(ContourWalk, LinesEndToEndAreOneEdge)
{
  FBoundary = {Line(0, 0, 50, 0), Line(50, 0, 100, 0), Line(100, 0, 100, 50), Line(100, 50, 0, 50),
               Line(0, 50, 0, 0)};
  EXPECT_TRUE(Search({30, 30}));
  // The bottom side is made of two lines that meet at x = 50. The walk has to go straight on
  // through that joint and keeps both lines as separate pieces, so there are five while the length
  // stays 300.
  EXPECT_EQ(FSelect.Count(), 5);
  EXPECT_NEAR(Length(), 300, 1e-9);
}

TEST_F(ContourWalk, TheSideOfTheNearestElementDecides)
{
  // Two cells either side of x = 50.
  FBoundary = {Line(0, 0, 100, 0), Line(100, 0, 100, 40), Line(100, 40, 0, 40), Line(0, 40, 0, 0),
               Line(50, 0, 50, 40)};
  struct TCase {
    Pnt Click;
    double MinX, MaxX;
  };
  // Both clicks have the same nearest element and the same nearest point, (50, 20), so only the
  // side of the line the click lies on can tell the cells apart. Each cell is 50 by 40, a length
  // of 180, which is why the extent in x is checked as well.
  for (const TCase& c : {TCase{{48, 20}, 0, 50}, TCase{{52, 20}, 50, 100}}) {
    FSelect.AllClear();
    EXPECT_TRUE(Search(c.Click));
    EXPECT_NEAR(Length(), 180, 1e-9);
    double lo = 1e9, hi = -1e9;
    for (int i = 0; i < FSelect.Count(); ++i) {
      const LIN& l = dynamic_cast<const TLin&>(*FSelect.Items(i)).Tli;
      lo = std::min({lo, l.pl1.xp, l.pl2.xp});
      hi = std::max({hi, l.pl1.xp, l.pl2.xp});
    }
    EXPECT_NEAR(lo, c.MinX, 1e-9);
    EXPECT_NEAR(hi, c.MaxX, 1e-9);
  }
}

TEST_F(ContourWalk, TangentArcsAreToldByTheirChords)
{
  // A half circle bulging right, tangent to the bottom and the top at x = 100, splits
  // the rectangle; at its foot the bottom line runs straight on.
  Rectangle(0, 0, 200, 100);
  // The centre is (100, 50) and the radius 50, so the arc reaches x = 150 at its middle.
  FBoundary.push_back(Arc(true, {100, 0}, {100, 100}, {100, 50}));
  struct TCase {
    Pnt Click;
    double BottomStart; // where the bottom piece of the face begins
  };
  // Nearest to the left side, to the right side, and to the arc from inside its bulge.
  for (const TCase& c : {TCase{{20, 60}, 0}, TCase{{190, 60}, 100}, TCase{{140, 50}, 0}, TCase{{160, 10}, 100}}) {
    FSelect.AllClear();
    EXPECT_TRUE(Search(c.Click)) << c.Click.xp;
    // Both faces measure the same: three straight stretches of 100 and the half circle of Pi * 50.
    // The length therefore cannot show which face was found; the start of the bottom piece does.
    EXPECT_NEAR(Length(), 300 + Pi * 50, 1e-6) << c.Click.xp;
    int arcs = 0;
    double bottomLo = 1e9;
    for (int i = 0; i < FSelect.Count(); ++i) {
      if (dynamic_cast<const TDug*>(FSelect.Items(i)))
        ++arcs;
      else if (const auto* l = dynamic_cast<const TLin*>(FSelect.Items(i)); l && l->Tli.pl1.yp == 0 && l->Tli.pl2.yp == 0)
        bottomLo = std::min({bottomLo, l->Tli.pl1.xp, l->Tli.pl2.xp});
    }
    EXPECT_EQ(arcs, 1);
    // With no bottom piece at all, bottomLo would still be 1e9 and fail here too.
    EXPECT_NEAR(bottomLo, c.BottomStart, 1e-9) << c.Click.xp;
  }
}

TEST_F(ContourWalk, AnOpenOutlineStopsAtItsEnd)
{
  FBoundary = {Line(0, 0, 100, 0), Line(100, 0, 100, 50), Line(100, 50, 0, 50)};
  EXPECT_FALSE(Search({30, 20}));
  // A walk that fails still leaves the pieces it went through in the selection, all highlighted.
  // The next check is needed because 0 equals 0 as well.
  EXPECT_EQ(Highlighted(), FSelect.Count());
  EXPECT_GT(FSelect.Count(), 0);
}

TEST_F(ContourWalk, FacesOfALineArrangementMatchTheHalfPlanes)
{
  // Long lines across a square: the face around a click is the square cut by the
  // half-plane of every line that holds the click.
  std::mt19937 rng(20261228);
  std::uniform_real_distribution<double> u(0, 1000), ang(0, Pi);
  int checked = 0;
  for (int run = 0; run < 20; ++run) {
    FBoundary.clear();
    FSelect.AllClear();
    Rectangle(0, 0, 1000, 1000);
    ClipperLib::Path face = {{0, 0}, {1000000, 0}, {1000000, 1000000}, {0, 1000000}};
    const Pnt click{u(rng), u(rng)};
    ClipperLib::Paths cell{face};
    for (int k = 0; k < 12; ++k) {
      const Pnt c{u(rng), u(rng)};
      const double a = ang(rng);
      // 3000 each way is more than the square's diagonal of about 1414, so a line through any
      // point inside crosses the whole square.
      const Pnt d{std::cos(a) * 3000, std::sin(a) * 3000};
      FBoundary.push_back(Line(c.xp - d.xp, c.yp - d.yp, c.xp + d.xp, c.yp + d.yp));
      // The half-plane of the click as a large quadrilateral.
      const Pnt n{-d.yp, d.xp};
      // The sign of the dot product with the normal tells the click's side. For c = (500, 500) and
      // a = 0 the normal is (0, 3000); a click at y = 700 gives 200 * 3000 > 0, so side is 1 and
      // the quadrilateral covers y from 500 to 3500.
      const double side = (click.xp - c.xp) * n.xp + (click.yp - c.yp) * n.yp > 0 ? 1 : -1;
      auto pt = [](const Pnt& p) { return ClipperLib::IntPoint{ClipperLib::cInt(std::llround(p.xp * 1000)), ClipperLib::cInt(std::llround(p.yp * 1000))}; };
      const ClipperLib::Path half = {pt(c - d), pt(c + d), pt(c + d + n * side), pt(c - d + n * side)};
      ClipperLib::Clipper clip;
      clip.AddPaths(cell, ClipperLib::ptSubject, true);
      clip.AddPath(half, ClipperLib::ptClip, true);
      ClipperLib::Paths next;
      // A side of -1 reverses the winding of the quadrilateral; the non-zero rule fills it either
      // way.
      clip.Execute(ClipperLib::ctIntersection, next, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
      cell = next;
    }
    // Cutting a convex shape by half-planes leaves it convex, so there is a single polygon. The
    // assertion also guards cell[0] below.
    ASSERT_EQ(cell.size(), 1u);
    const double want = std::abs(ClipperLib::Area(cell[0])) / 1e6;
    if (want < 1)
      continue; // a sliver too thin for the click's nearest element to be on it
    ASSERT_TRUE(Search(click)) << run;
    const ClipperLib::Path got = Polygon();
    // The margin is a thousandth of the area plus 0.01, which leaves room for the rounding of the
    // vertices: 1.01 for an area of 1000.
    EXPECT_NEAR(std::abs(ClipperLib::Area(got)) / 1e6, want, 1e-3 * want + 0.01) << run;
    // PointInPolygon gives 0 only outside; 1 is inside and -1 on the edge, so a click on the
    // rounded edge still passes.
    EXPECT_NE(ClipperLib::PointInPolygon({ClipperLib::cInt(click.xp * 1000), ClipperLib::cInt(click.yp * 1000)}, got), 0);
    ++checked;
  }
  // Slivers are skipped, so without this count the test could pass after checking almost nothing.
  EXPECT_GE(checked, 15);
}

TEST_F(ContourWalk, PickedPiecesToggleAndTrim)
{
  Rectangle(0, 0, 100, 50);
  FBoundary.push_back(Line(30, -10, 30, 60));
  Primitiv p = Line(0, 0, 100, 0);
  // The pick point decides which part survives the trimming. The line at x = 30 cuts the side in
  // two, and 60 lies in the part from 30 to 100. The same side is also in the boundary and must
  // not cut itself.
  p.pl = {60, 0};
  TrimAtIntersections(p, FBoundary);
  EXPECT_NEAR(p.L.pl1.xp, 30, 1e-9);
  EXPECT_NEAR(p.L.pl2.xp, 100, 1e-9);
  AddPieceToSelection(p, FSelect);
  ASSERT_EQ(FSelect.Count(), 1);
  EXPECT_TRUE(FSelect.Items(0)->jrk);
  // The same piece again, its ends the other way round: deselected, not added.
  std::swap(p.L.pl1, p.L.pl2);
  AddPieceToSelection(p, FSelect);
  EXPECT_EQ(FSelect.Count(), 1);
  EXPECT_FALSE(FSelect.Items(0)->jrk);
  // Deselecting only clears the highlight and leaves the piece in the list; this call is what
  // removes it.
  DeleteNotSelected(FSelect);
  EXPECT_EQ(FSelect.Count(), 0);
  // A circle cut twice becomes the arc round its pick point.
  Primitiv o = Circle(30, 25, 10);
  o.pl = {20, 25};
  // The line x = 30 passes through the centre and meets the circle at (30, 15) and (30, 35). The
  // pick point is on the left, so the left half remains, Pi * 10 long, and the primitive changes
  // from npr 2 to 3 with its geometry now in D.
  TrimAtIntersections(o, FBoundary);
  ASSERT_EQ(o.npr, 3);
  EXPECT_NEAR(DugaLength(o.D), Pi * 10, 1e-6);
  EXPECT_TRUE(PntOnDuga({20, 25}, o.D));
}

TEST(ContourMeasures, ChordsSidesAndLengths)
{
  TEditorContext c{TestDraftServices()};
  TEditorScope scope(c);
  // The ends are only 0.05 apart, and such a short arc is drawn as one chord.
  EXPECT_EQ(DugaChordCount(DUGA{true, {0, 0}, {0.05, 0}, {0, 1}}), 1);
  // The end distance of a half circle of radius 10 is 20: k = 0.995.
  const double k = 1 - 0.1 / 20;
  // The arctangent is the angle whose cosine is k, about 0.10004 here, and Pi / 0.10004 = 31.4
  // gives 31 chords.
  EXPECT_EQ(DugaChordCount(DUGA{true, {10, 0}, {-10, 0}, {0, 0}}),
            std::lround(Pi / std::atan(std::sqrt(1 / (k * k) - 1))));
  EXPECT_NEAR(DugaLength(DUGA{true, {10, 0}, {0, 10}, {0, 0}}), Pi * 5, 1e-9);
  EXPECT_NEAR(DugaLength(DUGA{false, {10, 0}, {0, 10}, {0, 0}}), Pi * 15, 1e-9);
  // Ends that coincide mean an arc of no length, not a full turn.
  EXPECT_EQ(DugaLength(DUGA{true, {10, 0}, {10, 0}, {0, 0}}), 0);
  // The second argument is the heading in radians and the last two a point on the line. Heading
  // along x, a click below is on the right; heading up, in the third case, one at a larger x is.
  EXPECT_TRUE(ClickOnRightSide({5, -1}, 0, 0, 0));
  EXPECT_FALSE(ClickOnRightSide({5, 1}, 0, 0, 0));
  EXPECT_TRUE(ClickOnRightSide({1, 5}, Pi / 2, 0, 0));
}

// Through the window: the pick mode of the commands and what it ignores.
class ContourCommands : public TContourWindowTest {
protected:
  TOblBufer& Select() { return Editor->Model.OblSelect; }
  void Press(const std::shared_ptr<IDynButton>& B)
  {
    // The state is set before the handler is called, so the handler finds the button already down.
    // A button without a handler is only set.
    B->SetDown(true);
    if (auto f = B->GetOnChange())
      f(B.get());
    Idle();
  }
};

TEST_F(ContourCommands, ClickInsideSelectsTheOutline)
{
  Rect(100, 100, 300, 200);
  Cmd->StartCommand("TcmOperSelectKontur");
  Idle();
  auto* c = dynamic_cast<TcmOperSelectKontur*>(Cmd->CurrentCommand());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Cmd->PickMode(), 3);
  Click({150, 130});
  EXPECT_TRUE(c->Zamknut);
  // Twice 200 + 100.
  EXPECT_NEAR(c->Dlkontur, 600, 1e-9);
  EXPECT_EQ(Select().Count(), 4);
  // A click on a line is refused.
  Click({200, 100});
  EXPECT_EQ(EHost->Hint(), "Точка не находится в области.");
  EXPECT_EQ(Select().Count(), 4);
  Cmd->CancelCommand();
  Idle();
  EXPECT_EQ(Select().Count(), 0);
}

TEST_F(ContourCommands, ACancelAfterPicksLeavesTheCanvasAsARedraw)
{
  struct TCase {
    const char* Class;
    bool PickElements;
    std::vector<Pnt> Clicks;
  };
  Rect(100, 100, 300, 200);
  // This line divides the rectangle at x = 200, so the clicks at x = 150 and x = 250 fall into
  // different cells.
  AddLine({200, 50}, {200, 250});
  Window->RepaintAll();
  const QImage clean = Screen();
  for (const TCase& k : {TCase{"TcmOperSelectKontur", false, {{150, 130}}},
                         TCase{"TcmOperSelectKontur", false, {{150, 130}, {250, 130}}},
                         TCase{"TcmOformShtrih", false, {{150, 130}}},
                         TCase{"TcmInfoDlinaKontur", false, {{250, 130}}},
                         TCase{"TcmInfoDlinaKontur", true, {{150, 101}, {300, 150}}}}) {
    // Two cases share a class and differ in their number of clicks, so the trace needs both to
    // name the one that failed.
    SCOPED_TRACE(std::string(k.Class) + " " + std::to_string(k.Clicks.size()));
    const int count = Layer().Count();
    Cmd->StartCommand(k.Class);
    Idle();
    if (k.PickElements) {
      auto* c = dynamic_cast<TcmInfoDlinaKontur*>(Cmd->CurrentCommand());
      ASSERT_NE(c, nullptr);
      Press(c->SelectElem);
    }
    for (const Pnt& p : k.Clicks)
      Click(p);
    // The picks must have changed the picture; otherwise the comparison after the cancel would
    // prove nothing.
    EXPECT_FALSE(Screen() == clean);
    Move({320, 230});
    // 27 is the Escape key.
    Key(27);
    EXPECT_EQ(Select().Count(), 0);
    // The cancelled command must leave no element of its own in the layer.
    EXPECT_EQ(Layer().Count(), count);
    EXPECT_TRUE(Screen() == clean);
  }
}

TEST_F(ContourCommands, IgnoredBoundaries)
{
  Rect(100, 100, 300, 200);
  // A line of a type outside the set, one in layer 0, one in a layer without access
  // and one in the sheet frame: none of them cuts the rectangle.
  TElement* dashed = AddLine({200, 50}, {200, 250});
  // The type is changed after the line was added, so the model already holds the line when the
  // boundary is collected.
  dashed->tipl = 3;
  TOblWid& view = *Editor->Model.WidTek;
  {
    TNotDrawGuard quiet;
    AddLin(*view.Items(0), TLinSpec{{}, 1, {{150, 50}, {150, 250}}, -1, 0, 0});
    TOblBufer* closed = AddLayerWithLine("closed");
    closed->Dostup = false;
    auto frame = std::make_unique<TBlock>(TPColor{}, RamkaCaption, true);
    // The line is put into the frame's own structure before the frame is moved into the layer;
    // after the move, frame is empty and cannot be used.
    AddLin(*frame->Structur, TLinSpec{{}, 1, {{250, 50}, {250, 250}}, -1, 0, 0});
    Layer().Add(std::move(frame));
  }
  const TContourBoundary b = CollectContourBoundary(view);
  // Each of the four extra lines crosses the rectangle at x = 150, 200 or 250, or sits in the
  // closed layer; any one that was not ignored would raise the count above the four sides.
  EXPECT_EQ(b.size(), 4u);
}

TEST_F(ContourCommands, PickedElementsAndTheirLength)
{
  Rect(100, 100, 300, 200);
  Cmd->StartCommand("TcmInfoDlinaKontur");
  Idle();
  auto* c = dynamic_cast<TcmInfoDlinaKontur*>(Cmd->CurrentCommand());
  ASSERT_NE(c, nullptr);
  Press(c->SelectElem);
  Click({200, 101});
  Click({300, 150});
  // The bottom side of 200 and the right side of 100.
  EXPECT_NEAR(c->Dlkontur, 300, 1e-9);
  ASSERT_NE(c->Length, nullptr);
  EXPECT_NEAR(c->Length->GetValue(), 300, 1e-9);
  // One unit off the right side, so this picks the same side again and takes it out: 300 - 100 =
  // 200.
  Click({299, 150});
  EXPECT_NEAR(c->Dlkontur, 200, 1e-9);
}

TEST_F(ContourCommands, PickingASplineTakesItsLines)
{
  Rect(100, 100, 300, 200);
  TDraftServices services;
  AddSplineServices(services);
  // The spline services have to be in place before the spline is added, and the scope keeps them
  // until the test ends, through the picking as well.
  TDraftServicesScope scope(std::move(services));
  const double xs[] = {120, 160, 200, 240}, ys[] = {150, 170, 140, 160};
  {
    TNotDrawGuard quiet;
    // The y values come before the x values in this call. The guard it returns lives to the end of
    // the block, so the curve is computed while it is held and the command starts after its
    // release.
    TOblWriteGuard g = AddSplain(Layer(), TPColor{}, 1, ys, xs, 4, 1);
    auto& s = static_cast<TSplain&>(*Layer().Items(Layer().Count() - 1));
    s.ComputeCurve(true, s.countspl, s.masx, s.masy);
  }
  const auto& spline = static_cast<TSplain&>(*Layer().Items(Layer().Count() - 1));
  const int lines = spline.Structur->Count();
  // With just a few lines the test could hardly tell taking the whole spline from taking the one
  // line clicked.
  ASSERT_GT(lines, 5);
  Cmd->StartCommand("TcmOperSelectKontur");
  Idle();
  auto* c = dynamic_cast<TcmOperSelectKontur*>(Cmd->CurrentCommand());
  ASSERT_NE(c, nullptr);
  Press(c->SelectElem);
  const LIN& first = dynamic_cast<const TLin&>(*spline.Structur->Items(0)).Tli;
  // The middle of the first line, away from the joint with the next, so the click clearly belongs
  // to one line and still has to bring in all of them.
  Click(MiddlePnt(first.pl1, first.pl2));
  EXPECT_EQ(Select().Count(), lines);
  double length = 0;
  for (int i = 0; i < lines; ++i) {
    const LIN& l = dynamic_cast<const TLin&>(*spline.Structur->Items(i)).Tli;
    length += PntDistance(l.pl1, l.pl2);
  }
  // The expected length is the sum of the straight lines the spline is drawn with, not the length
  // of the smooth curve.
  EXPECT_NEAR(c->Dlkontur, length, 1e-9);
}

} // namespace
