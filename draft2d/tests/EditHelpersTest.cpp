/*
 * Tests the list-wide editing helpers: deleting, hiding and measuring elements, joining loose
 * pieces into contours, turning a drawing about an axis and merging overlapping lines. Tests fill
 * a buffer through the fixture's small builders, set jrk on the elements meant to be selected, run
 * one helper and inspect what is left. Contour results depend on list order and piece direction,
 * so they are also compared with a simple reference scan over thousands of random lists.
 */
#include "draft2d/elements/EditHelpers.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/tests/ElementsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numbers>
#include <random>

namespace {

constexpr double Pi = std::numbers::pi;

// Each builder appends one element and returns a reference to it, so a test can set jrk or keep
// the reference for later checks.
class EditHelpers : public TElementsTest {
protected:
  TLin& Line(TOblBufer& B, Pnt a, Pnt b, int LineType = 1)
  {
    TLinSpec s;
    s.Color = {5, false};
    s.LineType = LineType;
    s.Seg = {a, b};
    EXPECT_TRUE(AddLin(B, s));
    return At<TLin>(B, B.Count() - 1);
  }
  TOkr& Circle(TOblBufer& B, Pnt c, double r, int LineType = 1)
  {
    TOkrSpec s;
    s.LineType = LineType;
    s.Circle = {c, r};
    EXPECT_TRUE(AddOkr(B, s));
    return At<TOkr>(B, B.Count() - 1);
  }
  TDug& Arc(TOblBufer& B, const DUGA& d, int LineType = 1)
  {
    TDugSpec s;
    s.LineType = LineType;
    s.Arc = d;
    EXPECT_TRUE(AddDug(B, s));
    return At<TDug>(B, B.Count() - 1);
  }
  TBlock& Block(TOblBufer& B, const std::string& Caption = "B")
  {
    B.Add(std::make_unique<TBlock>(TPColor{}, Caption, false));
    return At<TBlock>(B, B.Count() - 1);
  }
  TStructurs& Structure(TOblBufer& B, uint8_t Code)
  {
    B.Add(std::make_unique<TStructurs>(Code, TPColor{}));
    return At<TStructurs>(B, B.Count() - 1);
  }
  // The lines of a container as segments.
  static std::vector<LIN> Segments(const TOblBufer& B)
  {
    std::vector<LIN> r;
    // Looks at the top level only: elements other than lines are skipped and containers are not
    // entered.
    for (int i = 0; i < B.Count(); ++i)
      if (const auto* l = dynamic_cast<const TLin*>(B.Items(i)))
        r.push_back(l->Tli);
    return r;
  }
  // Each element's end meets the next one's start, the last one's the first's.
  static bool Chained(const TOblBufer& B)
  {
    // Compares the lines alone, with a tolerance. A list without lines counts as chained, so
    // callers check the element count as well.
    const std::vector<LIN> s = Segments(B);
    for (size_t i = 0; i < s.size(); ++i)
      if (!PntEqual(s[i].pl2, s[(i + 1) % s.size()].pl1))
        return false;
    return true;
  }
};

TEST_F(EditHelpers, DeleteSelectedRemovesTheBlockItEmptiesUnlessBlocksAreKept)
{
  for (bool keep : {false, true}) {
    FObl.AllClear();
    TBlock& b = Block(FObl);
    // The block's only line is selected, so deleting it empties the block. With blocks kept, the
    // empty block and the unselected line remain, which makes 2; otherwise just the line is left.
    Line(*b.Structur, {0, 0}, {1, 0}).jrk = true;
    Line(FObl, {0, 0}, {0, 1});
    Line(FObl, {0, 0}, {0, 2}).jrk = true;
    keep ? DeleteSelectedKeepBlocks(FObl) : DeleteSelected(FObl);
    ASSERT_EQ(keep ? 2 : 1, FObl.Count()) << keep;
    if (keep) {
      EXPECT_EQ(0, At<TBlock>(FObl, 0).Structur->Count());
      EXPECT_EQ((Pnt{0, 1}), At<TLin>(FObl, 1).Tli.pl2);
    } else {
      EXPECT_EQ((Pnt{0, 1}), At<TLin>(FObl, 0).Tli.pl2);
    }
  }
}

TEST_F(EditHelpers, TheSheetFrameStaysEvenWhenEmpty)
{
  TBlock& frame = Block(FObl, RamkaCaption);
  Line(*frame.Structur, {0, 0}, {1, 0}).jrk = true;
  DeleteSelected(FObl);
  ASSERT_EQ(1, FObl.Count());
  EXPECT_TRUE(IsRamkaBlock(FObl.Items(0)));
  EXPECT_EQ(0, frame.Structur->Count());
  // A second pass meets the frame when it is already empty and must still leave it.
  DeleteSelected(FObl);
  EXPECT_EQ(1, FObl.Count());
}

TEST_F(EditHelpers, DeleteSelectedInViewLeavesLayerZero)
{
  TOblOkn doc("D", 1);
  TOblWid& view = *doc.Items(1);
  ASSERT_EQ(2, view.Count());
  // Selected like the line on layer 1, but layer 0 is left alone, so this one survives.
  Line(*view.Items(0), {0, 0}, {1, 0}).jrk = true;
  Line(*view.Items(1), {0, 0}, {1, 0}).jrk = true;
  Line(*view.Items(1), {0, 0}, {2, 0});
  DeleteSelectedInView(view);
  EXPECT_EQ(1, view.Items(0)->Count());
  EXPECT_EQ(1, view.Items(1)->Count());
}

TEST_F(EditHelpers, DeleteNotSelectedKeepsTheHighlighted)
{
  Line(FObl, {0, 0}, {1, 0});
  Line(FObl, {0, 0}, {2, 0}).jrk = true;
  Block(FObl);
  DeleteNotSelected(FObl);
  ASSERT_EQ(1, FObl.Count());
  EXPECT_EQ((Pnt{2, 0}), At<TLin>(FObl, 0).Tli.pl2);
  // The drawing switch must be off again once the deletion is over.
  EXPECT_FALSE(FContext.NotDraw);
}

TEST_F(EditHelpers, StampsAndFramedTextsGoWithTheBlocksTheyFilled)
{
  Structure(FObl, ElemStamp);
  TBlock& b = Block(FObl);
  Structure(*b.Structur, ElemFramedText);
  // True here goes with a list that ends up empty: the stamp goes, and the block goes with the
  // framed text that was all it held.
  EXPECT_TRUE(DropStampsAndFramedTexts(FObl));
  EXPECT_EQ(0, FObl.Count());

  TBlock& keep = Block(FObl);
  Structure(*keep.Structur, ElemStamp);
  Line(*keep.Structur, {0, 0}, {1, 0});
  // The line keeps the block alive, so the answer is false, although the stamp inside is still
  // removed.
  EXPECT_FALSE(DropStampsAndFramedTexts(FObl));
  ASSERT_EQ(1, FObl.Count());
  EXPECT_EQ(1, keep.Structur->Count());
}

TEST_F(EditHelpers, AuxiliaryElementsGoAtAnyDepth)
{
  Line(FObl, {0, 0}, {1, 0}, LineTypeHidden);
  TBlock& b = Block(FObl);
  TBlock& inner = Block(*b.Structur);
  Line(*inner.Structur, {0, 0}, {1, 0}, LineTypeHidden);
  Line(*inner.Structur, {0, 0}, {2, 0});
  Circle(FObl, {0, 0}, 1, LineTypeHidden);
  DeleteVspom(FObl);
  ASSERT_EQ(1, FObl.Count());
  // The inner block stays because one visible line is left in it.
  ASSERT_EQ(1, inner.Structur->Count());
  EXPECT_EQ((Pnt{2, 0}), At<TLin>(*inner.Structur, 0).Tli.pl2);
}

TEST_F(EditHelpers, HideAndShowActOnTheCurrentViewFromLayerOne)
{
  TOblOkn doc("D", 1);
  TOblWid& view = *doc.Items(1);
  FModel.OknTek = &doc;
  FModel.WidTek = &view;
  TLin& onZero = Line(*view.Items(0), {0, 0}, {1, 0});
  // Selected on purpose: layer 0 must be passed over even for selected elements.
  onZero.jrk = true;
  TLin& picked = Line(*view.Items(1), {0, 0}, {1, 0});
  picked.jrk = true;
  TLin& other = Line(*view.Items(1), {0, 0}, {2, 0});
  TBlock& frame = Block(*view.Items(1), RamkaCaption);

  // True hides the selected elements and takes their highlight away.
  HideSelectedInView(true);
  EXPECT_TRUE(picked.TmpNotWidim);
  EXPECT_FALSE(picked.jrk);
  EXPECT_FALSE(other.TmpNotWidim);
  EXPECT_FALSE(onZero.TmpNotWidim);

  // False hides the elements that are not selected, except the sheet frame.
  HideSelectedInView(false);
  EXPECT_TRUE(other.TmpNotWidim);
  EXPECT_FALSE(frame.TmpNotWidim);

  ShowHiddenInView();
  EXPECT_FALSE(picked.TmpNotWidim || other.TmpNotWidim);
}

TEST_F(EditHelpers, LengthCountsLinesCirclesAndArcsButNoTexts)
{
  Circle(FObl, {0, 0}, 1);
  EXPECT_NEAR(2 * Pi, ElemsLength(FObl, false), 1e-12);
  Line(FObl, {0, 0}, {3, 4}).jrk = true;
  Arc(FObl, DUGA{true, {2, 0}, {0, 2}, {0, 0}});
  TTextSpec t;
  t.Text = "text";
  ASSERT_TRUE(AddText(FObl, t));
  FObl.Items(FObl.Count() - 1)->jrk = true;
  EXPECT_NEAR(2 * Pi + 5 + Pi, ElemsLength(FObl, false), 1e-9);
  // The text is selected too but adds no length, so the selected total is that of the line.
  EXPECT_NEAR(5, ElemsLength(FObl, true), 1e-12);
}

// The square's sides in every order, each side in either direction.
TEST_F(EditHelpers, ASquareInAnyOrderIsOneClosedContour)
{
  const std::array<LIN, 4> sides{LIN{{0, 0}, {10, 0}}, LIN{{10, 0}, {10, 10}}, LIN{{10, 10}, {0, 10}},
                                 LIN{{0, 10}, {0, 0}}};
  std::array<int, 4> order{0, 1, 2, 3};
  int cases = 0;
  // next_permutation reaches all 24 orders only because the array starts out sorted.
  do {
    // The four masks 0, 5, 10 and 15 flip no side, the first and third, the second and fourth, or
    // all of them.
    for (int flips = 0; flips < 16; flips += 5) {
      FObl.AllClear();
      for (int k = 0; k < 4; ++k) {
        LIN s = sides[size_t(order[size_t(k)])];
        if (flips >> k & 1)
          std::swap(s.pl1, s.pl2);
        Line(FObl, s.pl1, s.pl2);
      }
      // Preset to a real element, so that the null check proves the call writes it.
      TElement* lastOpen = &At<TLin>(FObl, 0);
      ASSERT_TRUE(SplitToContours(FObl, lastOpen));
      EXPECT_EQ(nullptr, lastOpen);
      ASSERT_EQ(4, FObl.Count());
      for (int i = 0; i < 4; ++i)
        EXPECT_EQ(1, FObl.Items(i)->inkont);
      EXPECT_TRUE(Chained(FObl));
      ++cases;
    }
  } while (std::next_permutation(order.begin(), order.end()));
  // Guards against the loops ending early and passing with too few cases.
  EXPECT_EQ(24 * 4, cases);
}

TEST_F(EditHelpers, ContainersHoldChainsAndCircles)
{
  Circle(FObl, {50, 50}, 3);
  Line(FObl, {0, 0}, {5, 0});
  // Entered backwards: it has to be turned to run from (5, 0) to (7, 3) before it continues the
  // first line.
  Line(FObl, {7, 3}, {5, 0});
  Line(FObl, {0, 0}, {0, 5}, 2); // not a contour line type: gone
  TTextSpec t;
  t.Text = "x";
  ASSERT_TRUE(AddText(FObl, t));
  BuildContours(FObl);
  ASSERT_EQ(2, FObl.Count());
  const TElement& circle = *FObl.Items(0);
  // Contours come back as framed-text containers whose tipl is 1 when closed and 0 when open.
  EXPECT_EQ(ElemFramedText, circle.nom);
  EXPECT_EQ(1, circle.tipl);
  ASSERT_EQ(1, circle.Inner()->Count());
  EXPECT_EQ(ElemCircle, circle.Inner()->Items(0)->nom);
  const TElement& chain = *FObl.Items(1);
  EXPECT_EQ(ElemFramedText, chain.nom);
  EXPECT_EQ(0, chain.tipl); // open
  const std::vector<LIN> s = Segments(*chain.Inner());
  ASSERT_EQ(2u, s.size());
  EXPECT_TRUE(PntEqual(s[0].pl2, s[1].pl1));
}

TEST_F(EditHelpers, AnOpenContourMakesTheLastElementTheOpenEnd)
{
  Line(FObl, {0, 0}, {1, 0});
  Line(FObl, {1, 0}, {1, 1});
  // A closed triangle after the open chain.
  Line(FObl, {10, 0}, {11, 0});
  Line(FObl, {11, 0}, {10, 1});
  Line(FObl, {10, 1}, {10, 0});
  TElement* lastOpen = nullptr;
  EXPECT_FALSE(SplitToContours(FObl, lastOpen));
  ASSERT_EQ(5, FObl.Count());
  // The reported element is the last one in the list, although it belongs to the closed triangle
  // and the open chain comes first.
  EXPECT_EQ(FObl.Items(4), lastOpen);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(i < 2 ? 1 : 2, FObl.Items(i)->inkont) << i;
}

TEST_F(EditHelpers, TouchingPiecesOfOneLineOrCircleBecomeOne)
{
  Line(FObl, {0, 0}, {5, 0});
  Line(FObl, {5, 0}, {9, 0});
  // Joins at the front while the line before it joined at the back, so the merged line runs from
  // -3 to 9.
  Line(FObl, {-3, 0}, {0, 0});
  BuildContours(FObl);
  ASSERT_EQ(1, FObl.Count());
  std::vector<LIN> s = Segments(*FObl.Items(0)->Inner());
  ASSERT_EQ(1u, s.size());
  EXPECT_TRUE(SameSegment(LIN{{-3, 0}, {9, 0}}, s[0]));

  FObl.AllClear();
  Arc(FObl, DUGA{true, {1, 0}, {0, 1}, {0, 0}});
  Arc(FObl, DUGA{true, {0, 1}, {-1, 0}, {0, 0}});
  BuildContours(FObl);
  ASSERT_EQ(1, FObl.Count());
  ASSERT_EQ(1, FObl.Items(0)->Inner()->Count());
  // Two quarter arcs about one centre become a single half circle that keeps its direction.
  const DUGA d = At<TDug>(*FObl.Items(0)->Inner(), 0).Tdu;
  EXPECT_TRUE(d.ORN);
  ExpectNear({1, 0}, d.pl1);
  ExpectNear({-1, 0}, d.pl2);
}

TEST_F(EditHelpers, ADuplicatedLineEndsTheContourThere)
{
  Line(FObl, {0, 0}, {1, 0});
  Line(FObl, {1, 0}, {0, 0}); // the same line reversed
  Line(FObl, {1, 0}, {1, 1});
  BuildContours(FObl);
  // The reversed duplicate is dropped and closes off the first contour before the third line is
  // reached. That line touches (1, 0) but starts a container of its own.
  ASSERT_EQ(2, FObl.Count());
  EXPECT_EQ(1, FObl.Items(0)->Inner()->Count());
  EXPECT_EQ(1, FObl.Items(1)->Inner()->Count());
  EXPECT_TRUE(SameSegment(LIN{{1, 0}, {1, 1}}, Segments(*FObl.Items(1)->Inner())[0]));
}

TEST_F(EditHelpers, SplinesChainByTheirFirstAndLastPointAndTurnAsAWhole)
{
  Line(FObl, {0, 0}, {5, 0});
  TStructurs& spline = Structure(FObl, ElemSpline);
  Line(*spline.Structur, {10, 0}, {8, 2});
  Line(*spline.Structur, {8, 2}, {5, 0});
  Line(FObl, {10, 0}, {0, 0});
  TElement* lastOpen = nullptr;
  EXPECT_TRUE(SplitToContours(FObl, lastOpen));
  ASSERT_EQ(3, FObl.Count());
  // The closing line meets both free ends of the chain. It is placed at the front, turned so that
  // it ends at the old start (0, 0).
  EXPECT_TRUE(SameSegment(LIN{{10, 0}, {0, 0}}, At<TLin>(FObl, 0).Tli));
  ExpectNear({10, 0}, At<TLin>(FObl, 0).Tli.pl1);
  ExpectNear({5, 0}, At<TLin>(FObl, 1).Tli.pl2);
  const TElement& s = *FObl.Items(2);
  ASSERT_EQ(ElemSpline, s.nom);
  ASSERT_EQ(2, s.Inner()->Count());
  // The spline was stored from (10, 0) to (5, 0). Turning it reverses the order of its lines as
  // well as each line.
  EXPECT_EQ((LIN{{5, 0}, {8, 2}}), At<TLin>(*s.Inner(), 0).Tli);
  EXPECT_EQ((LIN{{8, 2}, {10, 0}}), At<TLin>(*s.Inner(), 1).Tli);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(1, FObl.Items(i)->inkont);
}

TEST_F(EditHelpers, AShuffledPolygonOfManySidesClosesInOneContainer)
{
  std::vector<LIN> sides;
  const int n = 300;
  for (int i = 0; i < n; ++i) {
    // The last side ends at angle 2 pi, whose computed sine is not exactly 0, so the polygon
    // closes only within a tolerance.
    const double a0 = 2 * Pi * i / n, a1 = 2 * Pi * (i + 1) / n;
    sides.push_back({{100 * std::cos(a0), 100 * std::sin(a0)}, {100 * std::cos(a1), 100 * std::sin(a1)}});
  }
  // A fixed seed keeps the shuffle the same from run to run with one standard library.
  std::mt19937 random(7);
  std::shuffle(sides.begin(), sides.end(), random);
  for (size_t i = 0; i < sides.size(); ++i)
    Line(FObl, i % 3 ? sides[i].pl1 : sides[i].pl2, i % 3 ? sides[i].pl2 : sides[i].pl1);
  TElement* lastOpen = nullptr;
  EXPECT_TRUE(SplitToContours(FObl, lastOpen));
  ASSERT_EQ(n, FObl.Count());
  EXPECT_TRUE(Chained(FObl));
}

// The contour building as a plain scan of the list in order, on lines only, for
// comparison: each scan step deletes a piece of another line type or equal to one in
// the contour and ends the contour, or attaches the first piece meeting its start or
// end (prepending or appending, extending a neighbour running the same way).
struct TRefPiece {
  LIN L;
  int Type = 1;
};

// Lines run head to tail: the front line's pl1 is the contour's start and the back line's pl2 its
// end.
struct TRefContour {
  std::vector<LIN> Lines;
  bool Closed = false;
};

// Shifts atan2's negative results up by a full turn, so angles count from 0; a line and its
// reverse differ by pi.
double RefAngle(const LIN& L)
{
  double a = std::atan2(L.pl2.yp - L.pl1.yp, L.pl2.xp - L.pl1.xp);
  return a < 0 ? a + 2 * Pi : a;
}

bool RefSameWay(const LIN& A, const LIN& B)
{
  // Angles just either side of 0 are nearly 2 pi apart as numbers, so the shorter way round is
  // used: 0.0002 and 2 pi - 0.0003 differ by 0.0005 and count as the same way.
  const double d = std::fabs(RefAngle(A) - RefAngle(B));
  return std::min(d, 2 * Pi - d) <= 0.001;
}

// Takes the list by value because it uses it up. Every pass of the outer loop removes at least the
// first piece, so it ends.
std::vector<TRefContour> RefBuild(std::vector<TRefPiece> List)
{
  std::vector<TRefContour> out;
  while (!List.empty()) {
    TRefContour c;
    c.Lines.push_back(List[0].L);
    const int type = List[0].Type;
    // The two free ends, updated with each attached piece.
    Pnt start = List[0].L.pl1, end = List[0].L.pl2;
    List.erase(List.begin());
    // Goes round again only after an attachment, and then from the start of the list, since a
    // piece passed over earlier may meet the new end. A deletion leaves attached false and so
    // finishes the contour.
    for (bool attached = true; attached;) {
      attached = false;
      for (size_t i = 0; i < List.size(); ++i) {
        LIN e = List[i].L;
        // Compares with the lines as merged so far, in both directions; a piece already absorbed
        // into a longer line is not recognised by its old ends.
        const bool dup = std::any_of(c.Lines.begin(), c.Lines.end(), [&](const LIN& l) {
          return (l.pl1 == e.pl1 && l.pl2 == e.pl2) || (l.pl1 == e.pl2 && l.pl2 == e.pl1);
        });
        // Tested before contact, so a piece of another type ends the contour even when it lies far
        // away, provided the scan reaches it before a touching one.
        if (List[i].Type != type || dup) {
          List.erase(List.begin() + long(i));
          break;
        }
        const bool front = e.pl1 == start || e.pl2 == start;
        const bool back = e.pl1 == end || e.pl2 == end;
        if (!front && !back)
          continue;
        // The start has priority: a piece that meets both ends is put in front.
        if (front) {
          // Turns the piece so that it ends at the old start. With the start at (5, 0), a piece
          // from (5, 0) to (2, 0) becomes (2, 0) to (5, 0), and the new start is (2, 0).
          if (e.pl1 == start)
            std::swap(e.pl1, e.pl2);
          start = e.pl1;
          if (RefSameWay(c.Lines.front(), e))
            c.Lines.front().pl1 = e.pl1;
          else
            c.Lines.insert(c.Lines.begin(), e);
        } else {
          if (e.pl2 == end)
            std::swap(e.pl1, e.pl2);
          end = e.pl2;
          if (RefSameWay(c.Lines.back(), e))
            c.Lines.back().pl2 = e.pl2;
          else
            c.Lines.push_back(e);
        }
        List.erase(List.begin() + long(i));
        attached = true;
        break;
      }
    }
    // A lone line comes out open, as its two ends differ.
    c.Closed = c.Lines.front().pl1 == c.Lines.back().pl2;
    out.push_back(c);
  }
  return out;
}

TEST_F(EditHelpers, ContourBuildingMatchesAPlainScanOfTheList)
{
  std::mt19937 random(2024);
  // Few grid points make touching, collinear and duplicate pieces common, and about one piece in
  // six gets the other line type.
  std::uniform_int_distribution<int> coord(0, 3), type(0, 5), count(1, 14);
  for (int trial = 0; trial < 3000; ++trial) {
    std::vector<TRefPiece> pieces;
    const int n = count(random);
    while (int(pieces.size()) < n) {
      // Inside braces the random calls are evaluated from left to right, so the coordinates are
      // drawn in a fixed order.
      const LIN l{{double(coord(random)), double(coord(random))}, {double(coord(random)), double(coord(random))}};
      // Lines without length are drawn again, which is why the loop counts the pieces kept and not
      // the attempts.
      if (l.pl1 != l.pl2)
        pieces.push_back({l, type(random) == 0 ? LineTypeThick : 1});
    }
    FObl.AllClear();
    for (const TRefPiece& p : pieces)
      Line(FObl, p.L.pl1, p.L.pl2, p.Type);
    BuildContours(FObl);
    const std::vector<TRefContour> want = RefBuild(pieces);
    // The containers must match in number and order, and below also line by line and in direction,
    // so the reference has to follow the same scan order.
    ASSERT_EQ(int(want.size()), FObl.Count()) << trial;
    for (size_t k = 0; k < want.size(); ++k) {
      const TElement& c = *FObl.Items(int(k));
      EXPECT_EQ(want[k].Closed ? 1 : 0, c.tipl) << trial << " " << k;
      const std::vector<LIN> got = Segments(*c.Inner());
      ASSERT_EQ(want[k].Lines.size(), got.size()) << trial << " " << k;
      for (size_t j = 0; j < got.size(); ++j)
        EXPECT_EQ(want[k].Lines[j], got[j]) << trial << " " << k << " " << j;
    }
  }
}

TEST_F(EditHelpers, TurningAboutAnAxisScalesDistancesByTheCosine)
{
  const LIN axis{{0, 0}, {10, 0}};
  Line(FObl, {0, -4}, {0, 4});    // across the axis
  Line(FObl, {2, 2}, {6, 2});     // along it
  // The cosine of pi / 3 is 0.5: ends 4 from the axis come to 2, and the line at distance 2 comes
  // to 1.
  PovorotOs(FWrite, FObl, axis, Pi / 3);
  ASSERT_EQ(2, FWrite.Count());
  ExpectNear({0, -2}, At<TLin>(FWrite, 0).Tli.pl1);
  ExpectNear({0, 2}, At<TLin>(FWrite, 0).Tli.pl2);
  ExpectNear({2, 1}, At<TLin>(FWrite, 1).Tli.pl1);

  FWrite.AllClear();
  // At a right angle every distance shrinks to about 0. The line along the axis falls onto it at
  // full length, while the one across loses its length and is left out.
  PovorotOs(FWrite, FObl, axis, Pi / 2);
  ASSERT_EQ(1, FWrite.Count()); // the line across collapses to a point
  ExpectNear({2, 0}, At<TLin>(FWrite, 0).Tli.pl1, 1e-9);
  ExpectNear({6, 0}, At<TLin>(FWrite, 0).Tli.pl2, 1e-9);
}

TEST_F(EditHelpers, TurnedCirclesBecomeArcsAndArcsChords)
{
  const LIN axis{{0, 0}, {0, 10}};
  Circle(FObl, {5, 5}, 2);
  Circle(FObl, {5, 5}, 0.5);
  TBlock& b = Block(FObl);
  // A half circle of radius 10: 2 pi / (2 acos(1 - 0.05 / 10)) chords a turn.
  Arc(*b.Structur, DUGA{true, {10, 0}, {-10, 0}, {0, 0}});
  // With angle 0 nothing shrinks, yet circles are still split into arcs and arcs into chords, so
  // the pieces can be checked against the original shapes.
  PovorotOs(FWrite, FObl, axis, 0);
  int arcs = 0, lines = 0;
  // The condition picks the counter and the added comparison is 1 for arcs and lines, 0 for
  // anything else, so other elements are not counted as lines. The block's chords are found at the
  // top level of FWrite.
  for (int i = 0; i < FWrite.Count(); ++i)
    (FWrite.Items(i)->nom == ElemArc ? arcs : lines) += FWrite.Items(i)->nom == ElemArc || FWrite.Items(i)->nom == ElemLine;
  // The circle of radius 2 gives 14 arcs and the one of radius 0.5 gives 2; the loop below relies
  // on the 14 coming first.
  EXPECT_EQ(14 + 2, arcs);
  // The arctangent equals acos(0.995), about 0.1, so a full turn takes 31 chords. Half of that is
  // 15.5, which lround takes up to 16.
  const int perTurn = int(std::lround(Pi / std::atan(std::sqrt(1 / std::pow(1 - 0.005, 2) - 1))));
  EXPECT_EQ(std::lround(perTurn / 2.0), lines);
  // At angle 0 the arcs lie on the circle.
  for (int i = 0; i < 14; ++i) {
    const DUGA d = At<TDug>(FWrite, i).Tdu;
    // pl3 is the arc's centre, so this distance is its radius.
    EXPECT_NEAR(2, PntDistance(d.pl3, d.pl1), 1e-9);
    ExpectNear({5, 5}, d.pl3, 1e-9);
  }
}

// In holds the lines in list order and Out the lines expected after merging, also in order.
struct TMergeCase {
  std::vector<LIN> In;
  std::vector<LIN> Out;
};

TEST_F(EditHelpers, OverlappingLinesMergeIntoTheEarlierOne)
{
  // Covers overlap at either end, containment both ways, touching ends, a gap, a parallel line and
  // a line without length. Ends meeting at x = 10 merge into 0 to 20, but a gap from 10 to 11 or
  // an offset of 1 keeps both lines, and the line without length disappears.
  const std::vector<TMergeCase> cases{
      {{{{0, 0}, {10, 0}}, {{5, 0}, {15, 0}}}, {{{0, 0}, {15, 0}}}},
      {{{{0, 0}, {10, 0}}, {{-5, 0}, {3, 0}}}, {{{-5, 0}, {10, 0}}}},
      {{{{0, 0}, {10, 0}}, {{2, 0}, {8, 0}}}, {{{0, 0}, {10, 0}}}},
      {{{{2, 0}, {8, 0}}, {{0, 0}, {10, 0}}}, {{{0, 0}, {10, 0}}}},
      {{{{0, 0}, {10, 0}}, {{10, 0}, {20, 0}}}, {{{0, 0}, {20, 0}}}},
      {{{{0, 0}, {10, 0}}, {{11, 0}, {20, 0}}}, {{{0, 0}, {10, 0}}, {{11, 0}, {20, 0}}}},
      {{{{0, 0}, {10, 0}}, {{0, 1}, {10, 1}}}, {{{0, 0}, {10, 0}}, {{0, 1}, {10, 1}}}},
      {{{{3, 3}, {3, 3}}, {{0, 0}, {0, 1}}}, {{{0, 0}, {0, 1}}}},
  };
  for (size_t c = 0; c < cases.size(); ++c) {
    FObl.AllClear();
    // A line without length cannot be created: every line gets its ends afterwards.
    for (size_t i = 0; i < cases[c].In.size(); ++i)
      Line(FObl, {0, 0}, {1, 1});
    // Writes the ends straight into the elements, which gets round the length check made on
    // creation.
    for (int i = 0; i < FObl.Count(); ++i)
      At<TLin>(FObl, i).Tli = cases[c].In[size_t(i)];
    MergeOverlappingLines(FObl);
    const std::vector<LIN> out = Segments(FObl);
    ASSERT_EQ(cases[c].Out.size(), out.size()) << c;
    for (size_t i = 0; i < out.size(); ++i)
      EXPECT_TRUE(SameSegment(cases[c].Out[i], out[i])) << c << " " << i;
  }
}

} // namespace
