// Hatch lines by scan lines in the turned frame: their places and senses, vertices
// stepped over, holes, the material patterns, and the hatching step of the command.
#include "draftcmds/contours/Hatching.h"
#include "draft2d/tests/ServicesTestSupport.h"
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/tests/ContourTestSupport.h"

#include "draft2d/elements/DerivedShapes.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/model/OblOkn.h"
#include "draft2d/model/Otkat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// FScope is built from FContext and so must be declared after it: members are constructed in this
// order and destroyed in reverse.
class Hatch : public ::testing::Test {
protected:
  TEditorContext FContext{TestDraftServices()};
  TEditorScope FScope{FContext};
  TOblBufer FBoundary{ScratchLayerNumber};

  void SetUp() override { FContext.NotDraw = true; }
  // Adds a closed outline: the modulo joins the last vertex to the first, so four points give four
  // lines. Lines are appended, and a second call leaves the first outline in place, which is how
  // the tests build holes.
  void Poly(const std::vector<Pnt>& P)
  {
    for (size_t i = 0; i < P.size(); ++i)
      AddLin(FBoundary, TLinSpec{{}, 10, {P[i], P[(i + 1) % P.size()]}, -1, 0, 0});
  }
  void Square(double Side) { Poly({{0, 0}, {Side, 0}, {Side, Side}, {0, Side}}); }
};

TEST_F(Hatch, SquareAtStepThree)
{
  Square(30);
  const auto segs = HatchSegments(FBoundary, 0, 3, 0);
  // The first line lies half a step inside the outline, at 1.5, and the tenth at 28.5; the next
  // would be at 31.5, outside the square.
  ASSERT_EQ(segs.size(), 10u);
  for (size_t i = 0; i < segs.size(); ++i) {
    const LIN& l = segs[i].L;
    EXPECT_NEAR(l.pl1.yp, 1.5 + 3.0 * double(i), 1e-9);
    EXPECT_NEAR(l.pl2.yp, l.pl1.yp, 1e-9);
    // Even lines run left to right and odd ones back, so the ends of an odd segment are swapped.
    const bool forward = i % 2 == 0;
    EXPECT_EQ(segs[i].Forward, forward);
    EXPECT_NEAR(l.pl1.xp, forward ? 0 : 30, 1e-9);
    EXPECT_NEAR(l.pl2.xp, forward ? 30 : 0, 1e-9);
  }
}

TEST_F(Hatch, ScanLineThroughAVertexMovesUp)
{
  // The extra vertex at height 4.5 lies exactly on the second scan line, where two edges meet and
  // the crossing would be ambiguous.
  Poly({{0, 0}, {30, 0}, {30, 4.5}, {30, 30}, {0, 30}});
  const auto segs = HatchSegments(FBoundary, 0, 3, 0);
  ASSERT_EQ(segs.size(), 10u);
  EXPECT_NEAR(segs[0].L.pl1.yp, 1.5, 1e-9);
  // The line moves up by 0.3, and the later ones are counted from its new place: 7.8 and so on up
  // to 28.8, still ten in all.
  EXPECT_NEAR(segs[1].L.pl1.yp, 4.8, 1e-9);
  EXPECT_NEAR(segs[2].L.pl1.yp, 7.8, 1e-9);
  // The sense still alternates.
  EXPECT_FALSE(segs[1].Forward);
}

TEST_F(Hatch, ACircleLeavesAHole)
{
  Square(30);
  AddOkr(FBoundary, TOkrSpec{{}, 10, {{15, 15}, 5}, -1});
  const auto segs = HatchSegments(FBoundary, 0, 3, 0);
  int across = 0;
  for (const auto& s : segs) {
    const double y = s.L.pl1.yp;
    // Segments of backward lines have their larger x first, so the ends are sorted before they are
    // compared with the circle.
    const double minX = std::min(s.L.pl1.xp, s.L.pl2.xp), maxX = std::max(s.L.pl1.xp, s.L.pl2.xp);
    // No segment enters the circle.
    if (std::abs(y - 15) < 5) {
      // Half the chord at this height. At y = 10.5 it is the root of 25 - 20.25, about 2.18, so a
      // segment must end by 12.82 or begin at 17.18 or later.
      const double dx = std::sqrt(25 - (y - 15) * (y - 15));
      EXPECT_TRUE(maxX <= 15 - dx + 1e-9 || minX >= 15 + dx - 1e-9) << y;
      ++across;
    }
  }
  // Scan lines 10.5, 13.5, 16.5, 19.5 cross the circle: two segments each.
  EXPECT_EQ(across, 8);
}

TEST_F(Hatch, ATextBoxStaysFree)
{
  Square(30);
  Poly({{10, 10}, {20, 10}, {20, 16}, {10, 16}});
  for (const auto& s : HatchSegments(FBoundary, 0, 3, 0)) {
    const double y = s.L.pl1.yp;
    if (y > 10 && y < 16) {
      for (const Pnt& p : {s.L.pl1, s.L.pl2}) {
        EXPECT_TRUE(p.xp <= 10 + 1e-9 || p.xp >= 20 - 1e-9);
      }
    }
  }
}

TEST_F(Hatch, TurnedByTheAngle)
{
  Square(30);
  for (const auto& s : HatchSegments(FBoundary, 45, 3, 0)) {
    // A backward segment points the opposite way, 45 - 180 = -135 degrees. The ends are given in
    // drawing coordinates, not in the turned frame, so they can be compared with the square
    // directly.
    EXPECT_NEAR(std::atan2(s.L.pl2.yp - s.L.pl1.yp, s.L.pl2.xp - s.L.pl1.xp), s.Forward ? Pi / 4 : -3 * Pi / 4, 1e-9);
    for (const Pnt& p : {s.L.pl1, s.L.pl2}) {
      EXPECT_GE(p.xp, -1e-9);
      EXPECT_LE(p.xp, 30 + 1e-9);
      EXPECT_GE(p.yp, -1e-9);
      EXPECT_LE(p.yp, 30 + 1e-9);
    }
  }
}

TEST_F(Hatch, CrossedAndPairedTypes)
{
  Square(30);
  // Type 2 lays a second set of lines across the first: ten horizontal and ten vertical ones at
  // angle 0.
  const THatchStrokes crossed = HatchStrokes(2, 0, FBoundary, 3, 1);
  ASSERT_EQ(crossed.Lines.size(), 20u);
  int vertical = 0;
  for (const LIN& l : crossed.Lines)
    vertical += std::abs(l.pl1.xp - l.pl2.xp) < 1e-9;
  EXPECT_EQ(vertical, 10);
  // Pairs 1.5 mm apart, then one step to the next pair.
  const THatchStrokes pairs = HatchStrokes(4, 0, FBoundary, 3, 1);
  const double want[] = {1.5, 3.0, 6.0, 7.5, 10.5, 12.0};
  ASSERT_GE(pairs.Lines.size(), 6u);
  for (size_t i = 0; i < 6; ++i)
    EXPECT_NEAR(pairs.Lines[i].pl1.yp, want[i], 1e-9);
  // Half the scale: the same paper step is twice the drawing units.
  FBoundary.AllClear();
  Square(60);
  // The step becomes 3 / 0.5 = 6 units, so the lines lie at 3, 9 and so on up to 57, ten in a
  // square of 60.
  const THatchStrokes half = HatchStrokes(1, 0, FBoundary, 3, 0.5);
  ASSERT_EQ(half.Lines.size(), 10u);
  EXPECT_NEAR(half.Lines[1].pl1.yp, 9, 1e-9);
}

// Length is that of a forward horizontal segment starting at the origin; Lines and Arcs are the
// numbers of strokes expected from it.
struct TPatternCase {
  int Type;
  double Length;
  size_t Lines;
  size_t Arcs;
};

class HatchPatterns : public ::testing::TestWithParam<TPatternCase> {};

TEST_P(HatchPatterns, StrokesOfASegment)
{
  TEditorContext c{TestDraftServices()};
  TEditorScope scope(c);
  const TPatternCase& k = GetParam();
  // A fresh result for each case, so the counts below are those of a single segment.
  THatchStrokes out;
  HatchPattern(k.Type, THatchSegment{{{0, 0}, {k.Length, 0}}, true}, 0, 1, out);
  EXPECT_EQ(out.Lines.size(), k.Lines);
  EXPECT_EQ(out.Arcs.size(), k.Arcs);
  // Short segments of the dashed and glass types are drawn whole.
  if (k.Length < 5 && (k.Type == 3 || k.Type == 6)) {
    ASSERT_EQ(out.Lines.size(), 1u);
    EXPECT_NEAR(out.Lines[0].pl2.xp, k.Length, 1e-12);
  }
}

// Pairs of lengths show where a pattern changes. With type 3, 22 mm gives a fifth dash because 2
// mm remain after 20. With type 9, 20 mm gives one arc and 3 mm none. Type 0 draws nothing.
INSTANTIATE_TEST_SUITE_P(Table, HatchPatterns,
                         ::testing::Values(TPatternCase{1, 20, 1, 0}, TPatternCase{3, 4, 1, 0},
                                           // 20 mm: dashes at 0, 5, 10, 15 and the last
                                           // from 20 is not drawn.
                                           TPatternCase{3, 20, 4, 0}, TPatternCase{3, 22, 5, 0},
                                           TPatternCase{5, 6, 1, 0}, TPatternCase{5, 20, 3, 0},
                                           TPatternCase{6, 4.5, 1, 0}, TPatternCase{6, 20, 9, 0},
                                           TPatternCase{8, 20, 2, 0}, TPatternCase{9, 20, 0, 1},
                                           TPatternCase{9, 3, 0, 0}, TPatternCase{0, 20, 0, 0}));

TEST(HatchParams, StepZeroDrawsNothing)
{
  TEditorContext c{TestDraftServices()};
  TEditorScope scope(c);
  TOblBufer b{ScratchLayerNumber};
  c.NotDraw = true;
  // A real outline, so that the empty results come from the zero step and not from an empty
  // boundary.
  AddRectangle(b, {}, 10, {0, 0}, {30, 30});
  EXPECT_TRUE(HatchSegments(b, 0, 0, 0).empty());
  EXPECT_TRUE(HatchStrokes(1, 0, b, 0, 1).Lines.empty());
  // The setters replace what is out of range.
  TParStrih p;
  // Zero is replaced by the step 3, and the type 12 below by type 1, instead of being stored.
  p.SetStepStrih(0);
  EXPECT_EQ(p.StepStrihV, 3);
  p.SetTypStrih(12);
  EXPECT_EQ(p.TypStrihV, 1);
}

// A hatch read from a file brings its own step: one too fine for its outline, or an
// outline so far out that the step no longer moves the scan line, draws nothing
// rather than hanging the window.
TEST_F(Hatch, AStepTooFineForTheOutlineDrawsNothing)
{
  Square(30);
  // A step of 1e-6 would need 30 million lines for this square.
  EXPECT_TRUE(HatchSegments(FBoundary, 0, 1e-6, 0).empty());
  // 2000 lines are still drawn in full, so a limit must not be set below that number.
  EXPECT_EQ(HatchSegments(FBoundary, 0, 30.0 / 2000, 0).size(), 2000u);
  FBoundary.AllClear();
  // Doubles near 9e10 are about 1.5e-5 apart, so the step of 2e-5 used below is close to the
  // smallest move a coordinate can make there.
  const double far = 9e10;
  Poly({{far, far}, {far + 1, far}, {far + 1, far + 1}, {far, far + 1}});
  // Makes sure that the distant outline was really added; without its four lines the empty result
  // would mean nothing.
  ASSERT_EQ(FBoundary.Count(), 4);
  EXPECT_TRUE(HatchSegments(FBoundary, 0, 2e-5, 0).empty());
}

using HatchCommand = TContourWindowTest;

TEST_F(HatchCommand, ClickThenFinishMakesOneHatch)
{
  Rect(100, 100, 300, 200);
  // Resets the hatch settings, since the type, angle and step checked below are the defaults.
  Editor->Context.Drafting.ParStrih = TParStrih{};
  const int before = Layer().Count();
  TOtkat* undo = TekOtkat();
  ASSERT_NE(undo, nullptr);
  const int steps = undo->Count();
  Cmd->StartCommand("TcmOformShtrih");
  Idle();
  // One click inside the rectangle selects the whole contour around it, all four sides.
  Click({150, 130});
  EXPECT_EQ(Editor->Model.OblSelect.Count(), 4);
  Cmd->FinishCommand();
  Idle();
  ASSERT_EQ(Layer().Count(), before + 1);
  // The new element is appended, so the old count is its index.
  auto* h = dynamic_cast<TStrih*>(Layer().Items(before));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->tips, 1);
  EXPECT_EQ(h->naks, 45);
  EXPECT_EQ(h->steps, 3);
  // The hatch keeps the selected outline as its own structure, with the lines set to the hidden
  // type.
  ASSERT_EQ(h->Structur->Count(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(h->Structur->Items(i)->tipl, LineTypeHidden);
  EXPECT_EQ(Editor->Model.OblSelect.Count(), 0);
  // The whole hatch is a single undo step.
  EXPECT_EQ(undo->Count(), steps + 1);
  // The command starts again for the next hatch.
  EXPECT_EQ(Cmd->CurrentCommandClass(), "TcmOformShtrih");
}

TEST_F(HatchCommand, APickedTextAddsItsBox)
{
  Rect(100, 100, 300, 200);
  TElement* text = AddTextAt({180, 140}, "ABC");
  ASSERT_NE(text, nullptr);
  const int before = Layer().Count();
  Cmd->StartCommand("TcmOformShtrih");
  Idle();
  auto* c = dynamic_cast<TcmOformShtrih*>(Cmd->CurrentCommand());
  ASSERT_NE(c, nullptr);
  // The button is pressed and its change handler called by hand, which switches the command from
  // clicking inside a contour to picking elements one by one.
  c->SelectElem->SetDown(true);
  c->SelectElem->GetOnChange()(c->SelectElem.get());
  Idle();
  // The middle of each side in turn, away from the corners, where two sides would be equally near.
  for (const Pnt& p : {Pnt{200, 100}, Pnt{300, 150}, Pnt{200, 200}, Pnt{100, 150}})
    Click(p);
  const StrTxtNew& tt = *text->TextLine();
  Click({tt.tp.xp + 1, tt.tp.yp + 1});
  // Four sides and the text, which counts as one element while it is selected.
  ASSERT_EQ(Editor->Model.OblSelect.Count(), 5);
  Cmd->FinishCommand();
  Idle();
  ASSERT_EQ(Layer().Count(), before + 1);
  auto* h = dynamic_cast<TStrih*>(Layer().Items(before));
  ASSERT_NE(h, nullptr);
  // In the hatch the text is replaced by the four edges of its box: 4 + 4 = 8.
  ASSERT_EQ(h->Structur->Count(), 8);
  // The four edges of the text's box lie inside the outline.
  double lo = 1e9, hi = -1e9;
  // The sides were picked first and take places 0 to 3, so the box edges are at 4 to 7.
  for (int i = 4; i < 8; ++i) {
    const LIN& l = dynamic_cast<const TLin&>(*h->Structur->Items(i)).Tli;
    lo = std::min({lo, l.pl1.yp, l.pl2.yp});
    hi = std::max({hi, l.pl1.yp, l.pl2.yp});
  }
  // The box must have some height, otherwise the two range checks below would also hold for a flat
  // line.
  EXPECT_GT(hi, lo);
  EXPECT_GE(lo, 100);
  EXPECT_LE(hi, 200);
}

TEST_F(HatchCommand, NothingSelectedMakesNoHatch)
{
  // The line is there to be picked but is never clicked, so finishing with an empty selection must
  // leave the layer as it was.
  AddLine({100, 100}, {300, 100});
  const int before = Layer().Count();
  Cmd->StartCommand("TcmOformShtrih");
  Idle();
  Cmd->FinishCommand();
  Idle();
  EXPECT_EQ(Layer().Count(), before);
}

} // namespace
