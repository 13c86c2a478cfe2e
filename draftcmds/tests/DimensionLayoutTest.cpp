/*
 * Checks where dimension texts, frames, leaders and shelves are put, by exact coordinates worked
 * out from a box font. A test sets the texts and their widths first, then the dimension line or
 * leader start in the builder state and the clicked points in KomPnt 5 and 6, and calls a
 * placement function. The result is read from the elements in FWrite, whose order matters, and
 * from the builder state, which the placement also changes. Loops that place text empty FWrite
 * before each pass because the indexes count from zero. The last test feeds cursor clicks to a
 * running command instead and also checks its hints.
 */
#include "draftcmds/dimensions/DimensionLayout.h"
#include "draft2d/tests/ServicesTestSupport.h"

#include "draft2d/elements/Annotation.h"
#include "draft2d/tests/ElementsTestSupport.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// Box texts: every character is half the height wide, heights of 5 mm at scale 1.
class DimensionLayoutTest : public TElementsTest {
protected:
  // The expected coordinates rest on these numbers: a character is 2.5 wide, an arrow 5 long, and
  // a text stands 2 off its line.
  DimensionLayoutTest()
  {
    FContext.ParRaz80.htxtrn = 5;
    FContext.ParRaz80.strrazmm = 5;
    FContext.ParRaz80.FontName = "GostMavor";
    FContext.ParRaz80.strraz = 1;
  }
  // Sets the strings and widths directly, 2.5 for each byte, so "25" is 5 wide; texts must be of
  // one-byte characters for that to hold. The extent is computed last because it is derived from
  // both widths, and from the frame flag if that is set beforehand. The rest of the builder state
  // is kept from earlier calls.
  void Texts(const std::string& First, const std::string& Second = {})
  {
    TDimBuilderState& b = FContext.Dim;
    b.PrimitivText1.tt.txt = First;
    b.PrimitivText2.tt.txt = Second;
    b.PrimitivText1.MIN = 2.5 * double(First.size());
    b.PrimitivText2.MIN = 2.5 * double(Second.size());
    UpdateDimensionTextExtent(FContext);
  }
  LIN Line(int I) { return FWrite.Items(I)->View().L; }
  TText& Text(int I) { return At<TText>(FWrite, I); }
  TDimBuilderState& B() { return FContext.Dim; }
};

// The other editor has a text height of 50 against 5 here, so a height read from the current
// editor instead of the given one would make the text ten times as wide.
TEST_F(DimensionLayoutTest, TheGivenContextIsLaidOutWhicheverIsCurrent)
{
  SetDimensionTexts(FContext, "25", "");
  const double width = B().PrimitivText1.MIN;
  // Clears what the first call left, so that the checks at the end see the results of the second
  // call.
  B() = TDimBuilderState{};
  {
    // Another editor current, with text parameters of its own.
    TEditorContext other{TestDraftServices()};
    other.ParRaz80.htxtrn = 50;
    TEditorScope scope(other);
    SetDimensionTexts(FContext, "25", "");
    EXPECT_TRUE(other.Dim.PrimitivText1.tt.txt.empty());
  }
  EXPECT_EQ(B().PrimitivText1.tt.txt, "25");
  EXPECT_DOUBLE_EQ(B().PrimitivText1.tt.hsim, 5);
  EXPECT_GT(width, 0);
  EXPECT_DOUBLE_EQ(B().PrimitivText1.MIN, width);
  EXPECT_DOUBLE_EQ(B().DimTextExtent, width);
}

// The line is turned so that its text can be read: 180 becomes 0, and 270 becomes 90, so a
// vertical line reads upwards. 280 and 300 keep their direction. The shelf is asked for at 280 but
// not at 270 or 300, and 100 degrees gets one because it is turned to 280 first.
TEST_F(DimensionLayoutTest, OrderDimensionLineReadsLeftToRight)
{
  auto polar = [](double Deg) { return Pnt{10 * std::cos(Deg * Pi / 180), 10 * std::sin(Deg * Pi / 180)}; };
  struct Case {
    double Deg;
    bool Swapped;
    double Angle;
    bool Shelf;
  } cases[] = {
      {90, false, 90, false}, {180, true, 0, false},  {270, true, 90, false},
      {280, false, 280, true}, {300, false, 300, false}, {100, true, 280, true},
      {0, false, 0, false},   {45, false, 45, false},
  };
  for (const Case& c : cases) {
    const Pnt end = polar(c.Deg);
    LIN l{{0, 0}, end};
    // Starts from the opposite of the expected answer, so the function has to write the flag in
    // both cases.
    bool shelf = !c.Shelf;
    OrderDimensionLine(::Editor(), l, shelf);
    EXPECT_EQ(shelf, c.Shelf) << c.Deg;
    ExpectNear(c.Swapped ? end : Pnt{0, 0}, l.pl1, 1e-9);
    EXPECT_NEAR(B().DimAngle * 180 / Pi, c.Angle, 1e-9) << c.Deg;
  }
}

// Three lines and no text: loading adds a "0" as the fourth element of the dimension itself, so
// the call changes its argument. The new text is 5 high and not the 3.5 set in the context, and
// the context height follows it. One character at that height is 2.5 wide.
TEST_F(DimensionLayoutTest, ADimensionWithoutTextGetsZero)
{
  TNewStructure<TRazmer> made = NewRazmer(FObl);
  TRazmer& r = made.Made();
  for (int i = 0; i < 3; ++i)
    AddLin(*r.Structur, TLinSpec{.Color = {0x00FF00, false}, .LineType = 2, .Seg = {{0, double(i)}, {10, double(i)}}});
  FContext.ParRaz80.htxtrn = 3.5;
  EXPECT_TRUE(LoadDimensionTexts(::Editor(), r));
  ASSERT_EQ(r.Structur->Count(), 4);
  const TText& zero = At<TText>(*r.Structur, 3);
  EXPECT_EQ(zero.Tte.txt, "0");
  EXPECT_EQ(zero.Tte.hsim, 5.0);
  EXPECT_EQ(B().PrimitivText1.tt.txt, "0");
  EXPECT_EQ(FContext.ParRaz80.htxtrn, 5.0);
  EXPECT_DOUBLE_EQ(B().PrimitivText1.MIN, 2.5);
  EXPECT_EQ(B().PrimitivText2.MIN, 0);
  // The current colour is taken over from the dimension's own green lines.
  EXPECT_EQ(FContext.ColorTek.Color, 0x00FF00u);
}

// The first text is 7 high, so a character is 3.5 wide and "25" measures 7.
TEST_F(DimensionLayoutTest, LoadsBothTextsAndTheFramedOne)
{
  TNewStructure<TRazmer> made = NewRazmer(FObl);
  TRazmer& r = made.Made();
  AddLin(*r.Structur, TLinSpec{.LineType = 2, .Seg = {{0, 0}, {10, 0}}});
  AddText(*r.Structur, TTextSpec{.FontName = "F1", .Text = "25", .Height = 7, .Italic = true});
  // These four stand in the place of the frame, between the first text and a possible second one.
  // Loading has to step over them to find "low" at index 6.
  for (int i = 0; i < 4; ++i)
    AddLin(*r.Structur, TLinSpec{.LineType = 2, .Seg = {{0, double(i)}, {10, double(i)}}});
  r.pdop = true;
  LoadDimensionTexts(::Editor(), r);
  EXPECT_EQ(r.Structur->Count(), 6) << "no zero is added to a framed text without a second";
  EXPECT_EQ(B().PrimitivText1.tt.txt, "25");
  EXPECT_EQ(FContext.ParRaz80.FontName, "F1");
  EXPECT_DOUBLE_EQ(B().PrimitivText1.MIN, 7);
  AddText(*r.Structur, TTextSpec{.Text = "low", .Height = 7});
  LoadDimensionTexts(::Editor(), r);
  EXPECT_EQ(B().PrimitivText1.tt.txt, "25");
  EXPECT_EQ(B().PrimitivText2.tt.txt, "low");
  // The larger of the two widths: 2 * 3.5 = 7 and 3 * 3.5 = 10.5. No frame allowance is in it, as
  // 7 + 4 would give 11.
  EXPECT_DOUBLE_EQ(B().DimTextExtent, 10.5);
}

// Each text is centred on its own width. On a line of 20, "25" starts at 10 - 2.5 = 7.5 and "h" at
// 10 - 1.25 = 8.75. The lower one has its base at -7, its height of 5 plus the gap of 2.
TEST_F(DimensionLayoutTest, TextsCentredAboveAndBelow)
{
  Texts("25", "h");
  B().DimAngle = 0;
  PlaceDimensionTextOnLine(::Editor(), {{0, 0}, {20, 0}});
  ASSERT_EQ(FWrite.Count(), 2);
  ExpectNear({7.5, 2}, Text(0).Tte.tp);
  ExpectNear({8.75, -7}, Text(1).Tte.tp);
  // Subtype 3 puts the line through the middle of the text.
  FWrite.AllClear();
  B().DimSubtype = 3;
  B().DimAngle = Pi / 2;
  PlaceDimensionTextOnLine(::Editor(), {{0, 0}, {0, 20}});
  // Turned by 90 degrees, the height of 5 extends to the left of the base, so a base at x = 2.5
  // puts the middle of the text on the line x = 0.
  ExpectNear({2.5, 7.5}, Text(0).Tte.tp);
  EXPECT_DOUBLE_EQ(Text(0).Tte.nakstr, Pi / 2);
}

TEST_F(DimensionLayoutTest, FramedTextStandsFourMillimetresUpInALargerFrame)
{
  // Set before Texts, since the extent takes in the frame: 2 on each side of the width of 5.
  B().DimFramed = true;
  Texts("25");
  EXPECT_DOUBLE_EQ(B().DimTextExtent, 5 + 4);
  B().DimAngle = 0;
  PlaceDimensionTextOnLine(::Editor(), {{0, 0}, {20, 0}});
  ASSERT_EQ(FWrite.Count(), 5);
  ExpectNear({7.5, 4}, Text(0).Tte.tp);
  // The box is (7.5, 4) to (12.5, 9); the frame 2 larger on every side, closed.
  const Pnt corners[] = {{5.5, 2}, {14.5, 2}, {14.5, 11}, {5.5, 11}};
  // Element 0 is the text and 1 to 4 are the frame sides; the modulo makes the fourth side end at
  // the first corner.
  for (int i = 0; i < 4; ++i) {
    ExpectNear(corners[i], Line(1 + i).pl1);
    ExpectNear(corners[(i + 1) % 4], Line(1 + i).pl2);
  }
  // A second text follows the frame.
  FWrite.AllClear();
  Texts("25", "h");
  PlaceDimensionTextOnLine(::Editor(), {{0, 0}, {20, 0}});
  ASSERT_EQ(FWrite.Count(), 6);
  EXPECT_EQ(Text(5).Tte.txt, "h");
}

// The text has to fit between 5 and 35, clear of both arrows. At 20 it spans 20 to 25 and stays;
// at 33 it would reach 38, so it goes past the second arrow to 40 + 5 = 45. Before the line the
// point marks the text's far end: -20 gives a start of -20 - 5 = -25, and 2 is moved to -5 - 5 =
// -10.
TEST_F(DimensionLayoutTest, TextAlongTheLineInsideOrBeyondTheArrows)
{
  // A 40 long line with 5 long arrows; a text 5 long.
  struct Case {
    Pnt Point;
    double TextX;
    bool Continued;
    LIN Under;
  } cases[] = {
      {{20, 3}, 20, false, {{20, 0}, {25, 0}}},   // inside
      {{33, 0}, 45, true, {{40, 0}, {50, 0}}},    // inside, but too long for it
      {{38, -4}, 45, true, {{40, 0}, {50, 0}}},   // in the second arrow's zone
      {{2, 0}, -10, true, {{0, 0}, {-10, 0}}},    // in the first arrow's zone
      {{-20, 1}, -25, true, {{0, 0}, {-25, 0}}},  // before the line
      {{60, 0}, 60, true, {{40, 0}, {65, 0}}},    // beyond it
  };
  for (const Case& c : cases) {
    FWrite.AllClear();
    Texts("25");
    B().DimKind = 1;
    B().DimAngle = 0;
    // Has to be given anew in each pass, because the call replaces it with the piece of line under
    // the text.
    B().PrimitivTek.L = {{0, 0}, {40, 0}};
    FContext.KomPnt[5] = c.Point;
    PlaceDimensionTextAlongLine(::Editor(), true);
    ASSERT_EQ(FWrite.Count(), c.Continued ? 2 : 1) << c.Point.xp;
    // The continuation is written ahead of the text, so the text is element 1 when there is one
    // and element 0 otherwise.
    if (c.Continued) {
      ExpectNear(c.Under.pl1, Line(0).pl1);
      ExpectNear(c.Under.pl2, Line(0).pl2);
    }
    ExpectNear({c.TextX, 2}, Text(c.Continued ? 1 : 0).Tte.tp);
    ExpectNear(c.Under.pl1, B().PrimitivTek.L.pl1);
    ExpectNear(c.Under.pl2, B().PrimitivTek.L.pl2);
  }
  // The radial kinds only continue the line under the text; the caller writes it.
  FWrite.AllClear();
  B().DimKind = 3;
  B().PrimitivTek.L = {{0, 0}, {40, 0}};
  FContext.KomPnt[5] = {60, 0};
  PlaceDimensionTextAlongLine(::Editor(), true);
  EXPECT_EQ(FWrite.Count(), 0);
}

// Arrows of 5 at both ends use up the whole line of 10. The text "2", 2.5 wide, goes out to 10 + 5
// = 15 or to -5 - 2.5 = -7.5; the test accepts either side for each point.
TEST_F(DimensionLayoutTest, ALineOfTwoArrowsHasNoInside)
{
  for (double x : {0.5, 3.0, 5.0, 7.0, 9.5}) {
    FWrite.AllClear();
    Texts("2");
    B().DimKind = 1;
    B().DimAngle = 0;
    B().PrimitivTek.L = {{0, 0}, {10, 0}};
    FContext.KomPnt[5] = {x, 1};
    PlaceDimensionTextAlongLine(::Editor(), true);
    ASSERT_EQ(FWrite.Count(), 2) << x;
    const double tx = Text(1).Tte.tp.xp;
    EXPECT_TRUE(tx == 15 || tx == -7.5) << x << " " << tx;
  }
}

// The direction from (10, 10) to (20, 20) is exactly 45 degrees, where neither axis is nearer. It
// is settled as vertical and point 6 is moved to (10, 20). The shelf is as long as the text plus
// 2, so it ends at y = 17.
TEST_F(DimensionLayoutTest, DiagonalShelfIsVerticalWithTextsOnItsLeft)
{
  Texts("25");
  B().DimKind = 3;
  B().PrimitivTek.pl = {0, 0};
  AddLin(FWrite, TLinSpec{.LineType = 2, .Seg = {{0, 0}, {1, 1}}});
  // With 2 as the second argument the leader already stands in FWrite and adres gives its index;
  // the call moves its end to point 5. With 1, used for the linear and angular cases below, the
  // call writes the leader itself.
  B().PrimitivTek.adres = 0;
  FContext.KomPnt[5] = {10, 10};
  FContext.KomPnt[6] = {20, 20};
  PlaceDimensionTextWithShelf(::Editor(), 2, false, true);
  ExpectNear({10, 20}, FContext.KomPnt[6]);
  ExpectNear({10, 10}, Line(0).pl2);
  ExpectNear({0, 0}, B().PrimitivEdit.pl);
  ASSERT_EQ(FWrite.Count(), 3);
  ExpectNear({10, 10}, Line(1).pl1);
  ExpectNear({10, 10 + 5 + 2}, Line(1).pl2);
  ExpectNear({8, 12}, Text(2).Tte.tp);
  EXPECT_DOUBLE_EQ(Text(2).Tte.nakstr, Pi / 2);
}

// The angle is taken from the middle of the line, (20, 0): (60, 3) is 3 up over 40, about 4
// degrees, while (30, 20) is about 63 degrees off. A near leader starts at the closer end and its
// own end is dropped onto the line, so (60, 3) becomes (60, 0).
TEST_F(DimensionLayoutTest, LeaderNearTheLineContinuesIt)
{
  struct Case {
    int Kind;
    Pnt P5;
    Pnt Start, End;
  } cases[] = {
      {1, {60, 3}, {40, 0}, {60, 0}},   // 4 degrees off: along the line
      {1, {-20, -4}, {0, 0}, {-20, 0}}, // towards the first end
      {1, {30, 20}, {20, 0}, {30, 20}}, // steep: from the middle
      {2, {60, 3}, {20, 0}, {60, 3}},   // angular: always the middle
  };
  for (const Case& c : cases) {
    FWrite.AllClear();
    Texts("25");
    B().DimKind = uint8_t(c.Kind);
    B().PrimitivTek.L = {{0, 0}, {40, 0}};
    FContext.KomPnt[5] = c.P5;
    FContext.KomPnt[6] = c.P5 + Pnt{20, 1};
    PlaceDimensionTextWithShelf(::Editor(), 1, false, true);
    ExpectNear(c.Start, B().PrimitivTek.pl);
    ExpectNear(c.Start, Line(0).pl1);
    ExpectNear(c.End, Line(0).pl2);
  }
}

// At exactly 21 the leader stays straight, giving leader, shelf and text. At 30 it runs to (10,
// 0), steps up by 5 and goes on to (30, 5), which adds two lines. The arrow at its start is kept
// both times.
TEST_F(DimensionLayoutTest, JogOnlyOnKindFourLeadersBeyondTwentyOneMillimetres)
{
  for (double len : {21.0, 30.0}) {
    FWrite.AllClear();
    Texts("25");
    B().DimKind = 4;
    B().PrimitivTek.pl = {0, 0};
    AddLin(FWrite, TLinSpec{.LineType = 2, .Seg = {{0, 0}, {1, 0}}});
    B().PrimitivTek.adres = 0;
    FContext.KomPnt[5] = {len, 0};
    FContext.KomPnt[6] = {len, 10};
    PlaceDimensionTextWithShelf(::Editor(), 2, false, true);
    EXPECT_EQ(FWrite.Items(0)->tipns, 1);
    if (len == 21) {
      ExpectNear({21, 0}, Line(0).pl2);
      EXPECT_EQ(FWrite.Count(), 3);
      continue;
    }
    ExpectNear({10, 0}, Line(0).pl2);
    ExpectNear({10, 0}, Line(1).pl1);
    ExpectNear({10, 5}, Line(1).pl2);
    ExpectNear({30, 5}, Line(2).pl2);
    // The end of the jog replaces the clicked point 5, and the shelf has to start there to stay
    // joined to the leader.
    ExpectNear({30, 5}, FContext.KomPnt[5]);
    ExpectNear({30, 5}, Line(3).pl1);
  }
}

// A leader coming from (10, 10) passes over a shelf running right, one from (-10, 10) does not. In
// the first case the texts move out until they clear it, and the shelf grows by the same amount.
TEST_F(DimensionLayoutTest, LeaderCrossingTheTextColumnMovesTexts)
{
  for (bool crossing : {false, true}) {
    FWrite.AllClear();
    Texts("25", "h");
    B().DimKind = 3;
    B().PrimitivTek.pl = crossing ? Pnt{10, 10} : Pnt{-10, 10};
    AddLin(FWrite, TLinSpec{.LineType = 2, .Seg = {{0, 0}, {1, 0}}});
    B().PrimitivTek.adres = 0;
    FContext.KomPnt[5] = {0, 0};
    FContext.KomPnt[6] = {20, 0};
    PlaceDimensionTextWithShelf(::Editor(), 2, false, true);
    // The leader crosses the column of the first text at (2, 2): 2 from the shelf,
    // the clearance at 45 degrees is 5 + 4.
    const double k = crossing ? 7 : 0;
    // k is 9 - 2 = 7. The text then starts at x = 9, where the leader is 9 high and so 2 above the
    // text's top at 7. The second text moves by the same k and stays centred under the first.
    ASSERT_EQ(FWrite.Count(), 4);
    ExpectNear({0, 0}, Line(1).pl1);
    ExpectNear({5 + 2 + k, 0}, Line(1).pl2);
    ExpectNear({2 + k, 2}, Text(2).Tte.tp);
    ExpectNear({2 + 1.25 + k, -7}, Text(3).Tte.tp);
  }
}

// The second text is the longer, 15 against 10, so both answers are ends of it: its start (20, 0)
// for the line at y = 0 and its end (5, 0) for the line at y = 5.
TEST_F(DimensionLayoutTest, ChooseDimensionLineTakesTheLongerText)
{
  StrTxtNew& t1 = B().PrimitivText1.tt;
  StrTxtNew& t2 = B().PrimitivText2.tt;
  t1.tp = {0, 2};
  t1.tk = {10, 2};
  t1.dlina = 10;
  t2.tp = {20, 0};
  t2.tk = {5, 0};
  t2.dlina = 15;
  Pnt p;
  ChooseDimensionLine(::Editor(), {{0, 0}, {40, 0}}, p);
  ExpectNear({20, 0}, p);
  ChooseDimensionLine(::Editor(), {{0, 5}, {40, 5}}, p);
  ExpectNear({5, 0}, p);
}

} // namespace

#include "draftcmds/tests/HeadlessEngineTest.h"

namespace {

class ShelfPointsTest : public THeadlessEngineTest {};

// The two clicks of a shelf in a running step: a start on the dimension line and a
// direction through the leader are refused, a sound pair writes leader, shelf and text.
TEST_F(ShelfPointsTest, ShelfClicksAreCheckedThenCommitted)
{
  TEditorContext& c = ::Editor();
  TOblBufer out{ScratchLayerNumber};
  // The guard directs written elements into this buffer, so its count shows whether a click has
  // committed anything.
  TOblWriteGuard write(&out);
  TDimBuilderState& b = c.Dim;
  b.DimKind = 1;
  b.PrimitivTek.L = {{0, 0}, {40, 0}};
  b.PrimitivText1.tt.txt = "25";
  b.PrimitivText1.MIN = 5;
  TcmCommand& cmd = Current();
  // The next click is taken as the start of the shelf. The flag stays set when that click is
  // refused, so the user can try again, and falls once a start is accepted.
  cmd.SetFirstPoint(true);
  b.PointEntered = true;
  c.CursorPnt = {30, 0};
  PickShelfPoints(::Editor(), cmd, 1, true);
  EXPECT_EQ(EHost->Hint(), "Начало полки не должно лежать на размерной линии");
  EXPECT_EQ(imkError, EHost->HintKind());
  EXPECT_TRUE(cmd.FirstPoint());
  c.CursorPnt = {30, 20};
  PickShelfPoints(::Editor(), cmd, 1, true);
  EXPECT_FALSE(cmd.FirstPoint());
  ExpectNear({30, 20}, c.KomPnt[6]);
  // The leader runs from the middle (20, 0) to (30, 20): a direction on its end.
  c.CursorPnt = {30, 20};
  PickShelfPoints(::Editor(), cmd, 1, true);
  EXPECT_EQ(EHost->Hint(), "Некорректное задание направления полки");
  EXPECT_EQ(out.Count(), 0);
  // A rise of 1 over 20 is nearer to horizontal, so the shelf is levelled: it starts at (30, 20)
  // and its direction point becomes (50, 20).
  c.CursorPnt = {50, 21};
  PickShelfPoints(::Editor(), cmd, 1, true);
  ASSERT_EQ(out.Count(), 3);
  ExpectNear({20, 0}, out.Items(0)->View().L.pl1);
  ExpectNear({30, 20}, out.Items(1)->View().L.pl1);
  ExpectNear({30, 20}, b.PrimitivExt2.L.pl1);
  ExpectNear({50, 20}, b.PrimitivExt2.L.pl2);
  EXPECT_EQ(Cmd->CommandStep(), 0);
}

} // namespace
