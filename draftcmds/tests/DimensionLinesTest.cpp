/*
 * Checks the lines of linear, chain, radial and angular dimensions and the measured value, then
 * carries whole dimensions through saving and moving. Points go into KomPnt, a layout call writes
 * two extension lines and after them the dimension line, and leaves the measured value and the
 * line for the text in the builder state. The text functions then work from that state, so lines
 * come first, followed by ordering, texts and placement. Chain layouts also read the state left by
 * the call before, which is why those tests reset it between passes.
 */
#include "draftcmds/dimensions/DimensionLines.h"

#include "draftcmds/dimensions/DimensionLayout.h"
#include "draftcmds/dimensions/DimensionText.h"

#include "draft2d/elements/Annotation.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/tests/ElementsTestSupport.h"
#include "persistence/MvrStream.h"
#include "persistence/Stream.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

class DimensionLinesTest : public TElementsTest {
protected:
  // Arrow length and text height decide several cases here: 2 * 5 is the limit for arrows inside a
  // line, and "40" is 5 wide.
  DimensionLinesTest()
  {
    FContext.ParRaz80.htxtrn = 5;
    FContext.ParRaz80.strrazmm = 5;
    FContext.ParRaz80.strraz = 1;
    FContext.ParRaz80.FontName = "GostMavor";
  }
  // A plain linear dimension takes its two origins and a point on the dimension line, in that
  // order. The chain layouts read the same slots as first origin, place of the line and next
  // origin.
  void Points(const Pnt& P1, const Pnt& P2, const Pnt& D)
  {
    FContext.KomPnt[1] = P1;
    FContext.KomPnt[2] = P2;
    FContext.KomPnt[3] = D;
  }
  TElement& Item(int I) { return *FWrite.Items(I); }
  LIN Line(int I) { return Item(I).View().L; }
  // The ends are compared in order, so a line drawn the other way round fails. That matters
  // because the start and end styles belong to the first and second end.
  void ExpectLine(int I, const Pnt& A, const Pnt& B, int LineType)
  {
    ExpectNear(A, Line(I).pl1);
    ExpectNear(B, Line(I).pl2);
    EXPECT_EQ(Item(I).tipl, LineType) << I;
  }
  TDimBuilderState& B() { return FContext.Dim; }
};

// A line has to be longer than two arrows to keep them inside: 10.5 does and 10 does not, which
// turns style 1 into 2. Mode 3 puts style 4 on the second end, and on both ends when there is no
// room.
TEST_F(DimensionLinesTest, LinearLinesAndTheirArrows)
{
  struct Case {
    Pnt P2, D;
    int Mode;
    uint16_t Start, End;
  } cases[] = {
      {{30, 0}, {30, 15}, 0, 1, 1},
      {{30, 0}, {30, 15}, 3, 1, 4},
      {{10.5, 0}, {10.5, 15}, 0, 1, 1},
      {{10, 0}, {10, 15}, 0, 2, 2}, // two arrow lengths: no room inside
      {{8, 0}, {8, 15}, 3, 4, 4},   // dots at both ends
  };
  for (const Case& c : cases) {
    FWrite.AllClear();
    Points({0, 0}, c.P2, c.D);
    // In modes 0 and 3 the two line types passed here have no effect: 5 is given and the extension
    // lines come out as type 2.
    WriteLinearDimensionLines(FContext, true, c.Mode, 5, 5);
    ASSERT_EQ(FWrite.Count(), 3);
    ExpectLine(0, {0, 0}, {0, 17}, 2);
    ExpectLine(1, c.P2, c.D + Pnt{0, 2}, 2);
    ExpectLine(2, c.D, {0, 15}, 2);
    EXPECT_EQ(Item(2).tipns, c.Start) << c.P2.xp << " " << c.Mode;
    EXPECT_EQ(Item(2).tipks, c.End) << c.P2.xp << " " << c.Mode;
    EXPECT_DOUBLE_EQ(B().PrimitivTek.MIN, c.P2.xp);
    // In mode 3 the line kept in the state ends at the far end of the second extension line; in
    // mode 0 it is the dimension line itself.
    ExpectNear(c.Mode == 3 ? c.D + Pnt{0, 2} : Pnt{0, 15}, B().PrimitivTek.L.pl2);
    ExpectNear({0, 0}, B().PrimitivExt1.L.pl1);
  }
  // Subtype 1 takes the given line types.
  FWrite.AllClear();
  WriteLinearDimensionLines(FContext, true, 1, 4, 0);
  EXPECT_EQ(Item(0).tipl, 4);
  EXPECT_EQ(Item(1).tipl, 0);
}

// The two points of the other editor coincide, so a layout that read them would measure 0 instead
// of 30.
TEST_F(DimensionLinesTest, TheGivenContextIsWrittenWhicheverIsCurrent)
{
  Points({0, 0}, {30, 0}, {30, 15});
  {
    // Another editor current, with points of its own and no model.
    TEditorContext other{TestDraftServices()};
    other.KomPnt[1] = {100, 100};
    other.KomPnt[2] = {100, 100};
    TEditorScope scope(other);
    WriteLinearDimensionLines(FContext, true, 0, 5, 5);
    EXPECT_EQ(CurrentEditor(), &other);
    EXPECT_EQ(other.Dim.PrimitivTek.MIN, 0);
  }
  ASSERT_EQ(FWrite.Count(), 3);
  ExpectLine(0, {0, 0}, {0, 17}, 2);
  EXPECT_DOUBLE_EQ(B().PrimitivTek.MIN, 30);
}

TEST_F(DimensionLinesTest, PointOnTheMeasuredLine)
{
  // The second point is the dimension point: the dimension line lies on the segment
  // and the extension lines are invisible short pieces.
  Points({0, 0}, {10, 0}, {10, 0});
  WriteLinearDimensionLines(FContext, true, 0, 2, 2);
  ASSERT_EQ(FWrite.Count(), 3);
  ExpectLine(0, {0, 0}, {0, -2}, 10);
  ExpectLine(1, {10, 0}, {10, -2}, 10);
  // The line still runs from the second origin to the first, as it does when it stands off the
  // segment.
  ExpectLine(2, {10, 0}, {0, 0}, 2);
  EXPECT_DOUBLE_EQ(B().PrimitivTek.MIN, 10);
  // Any other point on the line writes nothing.
  FWrite.AllClear();
  Points({0, 0}, {10, 0}, {25, 0});
  WriteLinearDimensionLines(FContext, true, 0, 2, 2);
  EXPECT_EQ(FWrite.Count(), 0);
}

// The first origin already lies on the dimension line, so its extension line has no length of its
// own to give a direction. The direction is taken from the second one: 0.1 up, then the usual 2,
// which makes 12.1.
TEST_F(DimensionLinesTest, FirstPointOnTheDimensionLine)
{
  Points({0, 10}, {20, 0}, {20, 10});
  WriteLinearDimensionLines(FContext, true, 0, 2, 2);
  ASSERT_EQ(FWrite.Count(), 3);
  ExpectLine(0, {0, 10}, {0, 12.1}, 2); // 0.1 along the second, then the gap
  ExpectLine(2, {20, 10}, {0, 10}, 2);
  EXPECT_DOUBLE_EQ(B().PrimitivTek.MIN, 20);
}

// The line keeps the slope of the segment. The step from the second origin to the dimension point,
// (20, 0) - (10, 10) = (10, -10), is applied to the first origin too, and the value is the true
// length, about 14.14.
TEST_F(DimensionLinesTest, ParallelDimensionMeasuresTheSegment)
{
  B().DimParallel = true;
  Points({0, 0}, {10, 10}, {20, 0});
  WriteLinearDimensionLines(FContext, true, 0, 2, 2);
  ASSERT_EQ(FWrite.Count(), 3);
  ExpectNear({20, 0}, Line(2).pl1);
  ExpectNear({10, -10}, Line(2).pl2);
  EXPECT_NEAR(B().PrimitivTek.MIN, std::sqrt(200.0), 1e-9);
  // The rubber band writes nothing.
  FWrite.AllClear();
  WriteLinearDimensionLines(FContext, false, 0, 2, 2);
  EXPECT_EQ(FWrite.Count(), 0);
  // With false nothing reaches FWrite, yet the state is brought up to date, so a preview can be
  // drawn from it.
  ExpectNear({10, -10}, B().PrimitivTek.L.pl2);
}

TEST_F(DimensionLinesTest, DiameterBelowElevenMillimetresHasOutsideArrows)
{
  struct Case {
    double Scale, Radius;
    uint16_t Style;
  } cases[] = {{1, 5, 2}, {1, 5.5, 1}, {1, 6, 1}, {2, 5, 1}, {2, 2.5, 2}};
  for (const Case& c : cases) {
    FWrite.AllClear();
    FContext.Drafting.MstbTek = c.Scale;
    B().PrimitivTek.pl = {0, 0};
    B().PrimitivTek.max = c.Radius;
    // Gives the direction of the line through the centre; here it is vertical, so the ends lie at
    // the radius above and below.
    FContext.KomPnt[0] = {0, 30};
    WriteRadialDimensionLine(FContext, true);
    ASSERT_EQ(FWrite.Count(), 1);
    ExpectLine(0, {0, c.Radius}, {0, -c.Radius}, 2);
    EXPECT_EQ(Item(0).tipns, c.Style) << c.Scale << " " << c.Radius;
    EXPECT_EQ(Item(0).tipks, c.Style);
    // The value is the unscaled diameter, whatever scale decided the arrows.
    EXPECT_DOUBLE_EQ(B().PrimitivTek.MIN, 2 * c.Radius);
  }
}

TEST_F(DimensionLinesTest, ChainDoesNotTurnBack)
{
  for (int subtype : {0, 2}) {
    FWrite.AllClear();
    // The previous pass left npr and the direction of its series in the state, and its first
    // layout would otherwise be taken as a continuation.
    B() = TDimBuilderState{};
    B().DimSubtype = uint8_t(subtype);
    Points({0, 0}, {0, 10}, {20, -5});
    bool ok = false;
    LayoutLinearDimension(FContext, true, 1, 1, ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(FWrite.Count(), 3);
    ExpectLine(0, {0, 0}, {0, 12}, 2);
    ExpectLine(1, {20, -5}, {20, 12}, 2);
    ExpectLine(2, {20, 10}, {0, 10}, 2);
    // adres is the index of the dimension line in FWrite, after the two extension lines.
    EXPECT_EQ(B().PrimitivTek.adres, 2);
    // The direction of the series, kept as a vector: from x = 0 to x = 20 along the line.
    ExpectNear({20, 0}, B().PrimitivExt1.pl);
    EXPECT_DOUBLE_EQ(B().PrimitivTek.MIN, 20);
    // From here on a layout counts as the next one in a series and is checked against that
    // direction.
    B().PrimitivTek.npr = 1;
    // Behind the base of the series: refused, nothing written.
    FContext.KomPnt[3] = {-5, 30};
    LayoutLinearDimension(FContext, true, 1, 1, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(FWrite.Count(), 3);
    // 35 lies ahead of the last origin at 20, so the layout is accepted and its three lines follow
    // the first three. The line stays at y = 10 whatever the height of the new point.
    FContext.KomPnt[3] = {35, 30};
    LayoutLinearDimension(FContext, true, 1, 1, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(FWrite.Count(), 6);
    ExpectNear({35, 10}, Line(5).pl1);
    // Subtype 2 measures on from the end of the previous dimension, x = 20; subtype 0 goes back to
    // the common base at x = 0.
    ExpectNear(subtype == 2 ? Pnt{20, 10} : Pnt{0, 10}, Line(5).pl2);
  }
}

TEST_F(DimensionLinesTest, ZeroChainDirectionComponentTakesEitherSign)
{
  // A chain going up along a line that leans by less than the tolerance: its x
  // direction is 0, and the next point may lean either way in x.
  for (double lean : {0.0005, -0.0005}) {
    FWrite.AllClear();
    B() = TDimBuilderState{};
    // The first origin is (0, 0), the line stands at x = 10 and the next origin is 20 higher, so
    // the series runs upwards.
    Points({0, 0}, {10, 0}, {-5, 20});
    bool ok = false;
    LayoutLinearDimension(FContext, true, 1, 1, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(B().PrimitivExt1.pl.xp, 0);
    EXPECT_GT(B().PrimitivExt1.pl.yp, 0);
    B().PrimitivTek.npr = 1;
    // Puts a previous line in place that leans by 0.0005 to one side. If the sign of so small an x
    // were compared with the zero in the kept direction, one of the two leans would be refused.
    B().PrimitivAux.L = {{10 + lean, 20}, {10, 0}};
    FContext.KomPnt[3] = {3, 35};
    LayoutLinearDimension(FContext, true, 1, 1, ok);
    EXPECT_TRUE(ok) << lean;
    // Below the base the y component runs against the series, so the refusal comes from y alone
    // and the tolerance in x does not hide it.
    FContext.KomPnt[3] = {3, -35};
    LayoutLinearDimension(FContext, true, 1, 1, ok);
    EXPECT_FALSE(ok) << lean;
  }
}

// For a half circle the radii through the ends are parallel to the tangent at the middle and do
// not meet it. The segment then reaches one radius to each side of the middle (0, 10), to (-10,
// 10) and (10, 10).
TEST_F(DimensionLinesTest, AngularArcsUpToAHalfCircleUseTheTangentSegment)
{
  const DUGA half{true, {10, 0}, {-10, 0}, {0, 0}};
  LayoutAngularArc(FContext, half);
  EXPECT_NEAR(B().PrimitivTek.MIN, 180, 1e-9);
  ExpectNear({-10, 10}, B().PrimitivTek.L.pl1, 1e-9);
  ExpectNear({10, 10}, B().PrimitivTek.L.pl2, 1e-9);
  EXPECT_TRUE(B().DimValueKept);
  // The same angle is held twice: in degrees as the dimension value above, and here in radians.
  EXPECT_NEAR(B().PrimitivExt1.MIN, Pi, 1e-12);

  // One degree past the half circle the radii lines do meet the tangent, but very far out, so the
  // points are checked by the lines they lie on and with a looser tolerance.
  const double e = 181 * Pi / 180;
  const DUGA more{true, {10, 0}, {10 * std::cos(e), 10 * std::sin(e)}, {0, 0}};
  LayoutAngularArc(FContext, more);
  EXPECT_NEAR(B().PrimitivTek.MIN, 181, 1e-9);
  const LIN l = B().PrimitivTek.L;
  // Both ends on the tangent at the middle and on the radii lines through the ends.
  const Pnt m{10 * std::cos(e / 2), 10 * std::sin(e / 2)};
  // The product of (p - m) with m is zero when p lies on the tangent, since the tangent is
  // perpendicular to the radius at m.
  for (const Pnt& p : {l.pl1, l.pl2})
    EXPECT_NEAR((p.xp - m.xp) * m.xp + (p.yp - m.yp) * m.yp, 0, 1e-6);
  EXPECT_NEAR(l.pl1.yp, 0, 1e-9);
  // A cross product with the direction of the arc's end: zero when the point lies on the line
  // through the centre and that end.
  EXPECT_NEAR(l.pl2.xp * std::sin(e) - l.pl2.yp * std::cos(e), 0, 1e-6);
}

// A quarter arc of radius 40 is about 63 long and holds "45" easily. At radius 5 it is about 8
// long, and the 34 characters of the last case are 85 wide, so both of those go to a shelf.
TEST_F(DimensionLinesTest, AngularTextOnAShelfWhenItDoesNotFit)
{
  struct Case {
    double Radius;
    std::string Text;
    bool Shelf;
  } cases[] = {{40, "45", false}, {5, "45", true}, {40, "1234567890123456789012345678901234", true}};
  for (const Case& c : cases) {
    B() = TDimBuilderState{};
    // The lower left quarter: its text line reads at 315 degrees, the text stands on
    // the side of the centre.
    const DUGA arc{true, {-c.Radius, 0}, {0, -c.Radius}, {0, 0}};
    LayoutAngularArc(FContext, arc);
    bool shelf = false;
    // Sets the reading angle, and the next call sets the text width; the check for room comes last
    // because it builds on both.
    OrderDimensionLine(::Editor(), B().PrimitivTek.L, shelf);
    SetDimensionTexts(::Editor(), c.Text, "");
    CheckAngularTextFits(FContext, arc);
    EXPECT_EQ(B().DimOnShelf, c.Shelf) << c.Radius << " " << c.Text;
  }
}

// A dimension made the way the drawing generator makes it, written into a sheet and
// read back.
TEST_F(DimensionLinesTest, DimensionMadeWithoutAUserReadsBackEqual)
{
  TOblOkn doc{"", 1.0};
  FModel.OknTek = &doc;
  TOblBufer& sheet = *doc.Items(0)->Items(1);
  {
    // The block ends before the sheet is read, so `made` is gone by then and the dimension is
    // taken from the sheet itself.
    TNewStructure<TRazmer> made = NewRazmer(sheet);
    TDimBuilderState& b = B();
    b = TDimBuilderState{};
    b.DimKind = 1;
    Points({0, 0}, {40, 0}, {40, 15});
    WriteLinearDimensionLines(FContext, true, 0, 2, 2);
    bool shelf = false;
    OrderDimensionLine(::Editor(), b.PrimitivTek.L, shelf);
    const std::string text = ComposeDimensionText(1, "", 0, b.PrimitivTek.MIN, 0, 0, -1, false, "", "", "");
    EXPECT_EQ(text, "40");
    SetDimensionTexts(::Editor(), text, "");
    PlaceDimensionTextOnLine(::Editor(), b.PrimitivTek.L);
    SetParamRazmer(made.Made(), TRazmerParams{.Value = b.PrimitivTek.MIN, .Mark = -1});
    made.Made().gde_nadp = 1;
  }
  const TRazmer& r = At<TRazmer>(sheet, 0);
  ASSERT_EQ(r.Structur->Count(), 4);
  const TText& t = At<TText>(*r.Structur, 3);
  // The middle of a line of 40 less half the text width, 20 - 2.5 = 17.5, and 2 above the line at
  // y = 15.
  ExpectNear({17.5, 17}, t.Tte.tp);
  EXPECT_EQ(t.Tte.txt, "40");

  TMemoryStream m;
  TMvrStreamWrapper w{&m};
  TRWFiles::WriteOblToStream(::Editor(), doc, w, 100, false);
  const std::string bytes = m.AsByteString();
  TOblOkn back("", 1.0);
  TBufferStream in(bytes);
  ASSERT_TRUE(TRWFiles::ReadLDWFromStream(::Editor(), in, back));
  const TRazmer& rb = At<TRazmer>(*back.Items(0)->Items(1), 0);
  EXPECT_EQ(rb.tiprazm, 1);
  EXPECT_EQ(rb.gde_nadp, 1);
  EXPECT_EQ(rb.Zna, 40);
  // The Mark given to SetParamRazmer comes back as nzw and the Value as Zna, so -1 has to survive
  // the stream as a signed number.
  EXPECT_EQ(rb.nzw, -1);
  ASSERT_EQ(rb.Structur->Count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(rb.Structur->Items(i)->nom, r.Structur->Items(i)->nom);
    EXPECT_EQ(rb.Structur->Items(i)->View().L, r.Structur->Items(i)->View().L);
  }
  EXPECT_EQ(At<TText>(*rb.Structur, 3).Tte, t.Tte);
  TMemoryStream again;
  TMvrStreamWrapper w2{&again};
  TRWFiles::WriteOblToStream(::Editor(), back, w2, 100, false);
  // Writing the read copy again and comparing the bytes also covers stored fields that the checks
  // above do not name.
  EXPECT_EQ(again.AsByteString(), bytes);
  // The document is local to this test, so the model lets go of it before it is destroyed.
  FModel.OknTek = nullptr;
}

} // namespace

#include "draft2d/tests/ServicesTestSupport.h"
#include "draftcmds/dimensions/DimensionServices.h"

namespace {

// A moved dimension measures its texts and rewrites its lines through the table.
TEST_F(DimensionLinesTest, MovedDimensionRebuildsThroughTheServicesTable)
{
  // The scope makes this table the current one for the rest of the test, so the move below finds
  // the dimension functions in it.
  TDraftServices s;
  AddDimensionServices(s);
  TDraftServicesScope scope(s);
  TOblOkn doc{"", 1.0};
  FModel.OknTek = &doc;
  TOblBufer& sheet = *doc.Items(0)->Items(1);
  {
    TNewStructure<TRazmer> made = NewRazmer(sheet);
    Points({0, 0}, {40, 0}, {40, 15});
    WriteLinearDimensionLines(FContext, true, 0, 2, 2);
    bool shelf = false;
    OrderDimensionLine(::Editor(), B().PrimitivTek.L, shelf);
    SetDimensionTexts(::Editor(), "40", "");
    PlaceDimensionTextOnLine(::Editor(), B().PrimitivTek.L);
    SetParamRazmer(made.Made(), TRazmerParams{.Value = 40, .Mark = -1});
    made.Made().gde_nadp = 1;
  }
  // The builder state is emptied and the height set to 1, so the results below have to come from
  // the dimension's own text. Its height of 5 gives "40" a width of 5; the context height would
  // give 1.
  B() = TDimBuilderState{};
  FContext.ParRaz80.htxtrn = 1;
  TRazmer& r = At<TRazmer>(sheet, 0);
  r.Affin(true, 0, 5, 0, 1, {0, 0}, true);
  EXPECT_EQ(B().PrimitivText1.tt.txt, "40");
  EXPECT_DOUBLE_EQ(B().PrimitivText1.MIN, 5);
  FModel.OknTek = nullptr;
}

} // namespace
