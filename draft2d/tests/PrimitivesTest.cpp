#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/tests/ModelTestSupport.h"
#include "draft2d/view/DraftCanvas.h"
#include "persistence/Stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace {

// NaN makes each ordered comparison false, so a plain "greater than the limit" check lets it
// through. The cases with NaN and infinity therefore need refusals of their own.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// A stand-in for the drafting font: every character is 0.5 of the height wide (times
// the width factor) and the box spans the height above the base line.
class TStandInTexts : public ITextRenderer {
public:
  int Draws = 0;
  int Erases = 0;
  double TextWidth(const TTextPlacement& T) const override
  {
    // size() counts bytes, not characters, so the width is right for the ASCII texts used here; a
    // UTF-8 letter of two bytes would count twice. "ab" of height 4 is 0.5 * 4 * 1 * 2 = 4 wide.
    return 0.5 * T.Height * T.WidthFactor * double(T.Text.size());
  }
  void TextBox(const TTextPlacement& T, double Margin, Pnt& P1, Pnt& P2) const override
  {
    // The box ignores the text's angle, so turning it is left to the element that asks for it.
    P1 = {T.Start.xp - Margin, T.Start.yp - Margin};
    P2 = {T.Start.xp + TextWidth(T) + Margin, T.Start.yp + T.Height + Margin};
  }
  // Mode 2 counts as erasing and any other mode as drawing, so a test can tell the two apart.
  void DrawText(const TTextPlacement&, TColor, int Mode, TOblBufer*) override { ++(Mode == 2 ? Erases : Draws); }
};

class TCountingCanvas : public IDraftCanvas {
public:
  int Lines = 0;
  int Ellipses = 0;
  int Width() const override { return 800; }
  int Height() const override { return 600; }
  void SetPen(TColor, TPenMode, int, TPenStyle) override {}
  void MoveTo(int, int) override {}
  void LineTo(int, int) override { ++Lines; }
  void Ellipse(int, int, int, int) override { ++Ellipses; }
  void Polygon(const std::vector<TCanvasPoint>&, bool) override {}
  void TextOut(int, int, const std::string&) override {}
  void Fill(TColor) override {}
};

class TSnapList : public ISnapWindow {
public:
  std::vector<std::pair<Pnt, int>> Points;
  void ClearSnapPoints() override { Points.clear(); }
  bool AutoCapture() const override { return true; }
  // Kind 0 marks a point that came without a kind, so a test expecting kinds 1, 2, 6 or 7 fails if
  // the element used the wrong call.
  void AddSnapPoint(const Pnt& P) override { Points.push_back({P, 0}); }
  void AddSnapPointKind(const Pnt& P, int Kind) override { Points.push_back({P, Kind}); }
};

class PrimitivesTest : public TModelTest {
protected:
  PrimitivesTest()
  {
    FContext.Texts = &FTexts;
    FContext.CanvasTek = &FCanvas;
    FContext.WinMin = {-1000, -1000};
    FContext.WinMax = {1000, 1000};
    // Affin and Summet write their committed results here. Keeping it apart from FObl lets the
    // tests see that a source element stays as it was.
    FModel.OblWrite = &FWrite;
    FModel.SnapWindow = &FSnaps;
  }
  TStandInTexts FTexts;
  TCountingCanvas FCanvas;
  TSnapList FSnaps;
  TOblBufer FObl{ScratchLayerNumber};
  TOblBufer FWrite{ScratchLayerNumber};

  template <class T>
  T& At(TOblBufer& B, int I)
  {
    // The cast also checks the element's class. Asking for a TOkr after AddDug, for instance,
    // proves that a closed arc was really stored as a circle.
    auto* p = dynamic_cast<T*>(B.Items(I));
    EXPECT_NE(nullptr, p);
    return *p;
  }
};

void ExpectPnt(const Pnt& E, const Pnt& A, double Tol = 1e-9)
{
  EXPECT_NEAR(E.xp, A.xp, Tol);
  EXPECT_NEAR(E.yp, A.yp, Tol);
}

struct TLinCase {
  LIN Seg;
  double Thickness;
  bool Added;
};

TEST_F(PrimitivesTest, AddLinRefusesFarShortAndNonFiniteSegments)
{
  // The limit applies to coordinates and not to length: 2e11 is refused as a coordinate, yet the
  // segment from -1e11 to 1e11, which is 2e11 long, is accepted. A thickness of -1 is valid, NaN
  // is not.
  const TLinCase cases[] = {
      {{{0, 0}, {0.0005, 0}}, -1, false}, // within the tolerance: length 0
      {{{0, 0}, {0.002, 0}}, -1, true},   {{{0, 0}, {2e11, 0}}, -1, false},
      {{{-1e11, 0}, {1e11, 0}}, -1, true}, {{{NaN, 0}, {1, 0}}, -1, false},
      {{{0, 0}, {1, Inf}}, -1, false},    {{{0, -Inf}, {1, 0}}, -1, false},
      {{{0, 0}, {1, 0}}, NaN, false},
  };
  for (const TLinCase& c : cases) {
    const int before = FObl.Count();
    EXPECT_EQ(c.Added, AddLin(FObl, TLinSpec{.Seg = c.Seg, .Thickness = c.Thickness}))
        << c.Seg.pl1.xp << " " << c.Seg.pl2.xp << " " << c.Seg.pl2.yp;
    EXPECT_EQ(before + (c.Added ? 1 : 0), FObl.Count());
  }
  // Refused segments take no place in the list, so item 0 is the one from 0 to 0.002, and its
  // stored middle is 0.001.
  ExpectPnt({0.001, 0}, At<TLin>(FObl, 0).tc);
}

TEST_F(PrimitivesTest, NegativeLineTypeMakesGrooveLine)
{
  ASSERT_TRUE(AddLin(FObl, TLinSpec{.LineType = -5, .Seg = {{0, 0}, {1, 1}}}));
  const TLin& l = At<TLin>(FObl, 0);
  // The sign is not kept in the type: -5 is stored as 5 and the minus becomes the Paz flag.
  EXPECT_EQ(5, l.tipl);
  EXPECT_TRUE(l.Paz);
  EXPECT_EQ(ElemLine, l.nom);
}

struct TOkrCase {
  OKR Circle;
  bool Added;
};

TEST_F(PrimitivesTest, AddOkrRefusals)
{
  const TOkrCase cases[] = {
      {{{0, 0}, 1e-10}, false}, {{{2e11, 0}, 1}, false}, {{{0, 0}, NaN}, false},
      {{{0, NaN}, 1}, false},   {{{0, 0}, Inf}, false},  {{{3, 4}, 2}, true},
  };
  for (const TOkrCase& c : cases)
    EXPECT_EQ(c.Added, AddOkr(FObl, TOkrSpec{.Circle = c.Circle})) << c.Circle.RO;
  ASSERT_EQ(1, FObl.Count());
  const TOkr& o = At<TOkr>(FObl, 0);
  // The circle stores its left, right, top and bottom points in that order: for centre (3, 4) and
  // radius 2 these are x = 3 ∓ 2 and then y = 4 ± 2.
  ExpectPnt({1, 4}, o.T1);
  ExpectPnt({5, 4}, o.t2);
  ExpectPnt({3, 6}, o.t3);
  ExpectPnt({3, 2}, o.t4);
}

TEST_F(PrimitivesTest, AddDugClosedBecomesCircleAndRefusesNonFinite)
{
  // Start and end coincide, so the arc becomes a full circle. Its radius is the distance from the
  // centre to that point, 3, and the end styles 2 and 3 are dropped because a circle has no ends.
  EXPECT_TRUE(AddDug(FObl, TDugSpec{.StartStyle = 2, .EndStyle = 3, .Arc = {true, {3, 0}, {3, 0}, {0, 0}}}));
  ASSERT_EQ(1, FObl.Count());
  const TOkr& o = At<TOkr>(FObl, 0);
  EXPECT_EQ(ElemCircle, o.nom);
  EXPECT_DOUBLE_EQ(3, o.TOk.RO);
  EXPECT_EQ(0, o.tipns);
  EXPECT_EQ(0, o.tipks);

  EXPECT_FALSE(AddDug(FObl, TDugSpec{.Arc = {true, {1, 0}, {0, 1}, {0, NaN}}}));
  EXPECT_FALSE(AddDug(FObl, TDugSpec{.Arc = {true, {1, 0}, {0, 2e11}, {0, 0}}}));
  EXPECT_TRUE(AddDug(FObl, TDugSpec{.StartStyle = 2, .Arc = {true, {1, 0}, {0, 1}, {0, 0}}}));
  const TDug& d = At<TDug>(FObl, 1);
  // The stored middle lies on the arc, not on the chord: halfway round the quarter, at 45 degrees.
  ExpectPnt({std::sqrt(0.5), std::sqrt(0.5)}, d.tc);
  EXPECT_EQ(2, d.tipns);
}

struct TTextCase {
  std::string Text;
  Pnt Start;
  double WidthFactor, Height, Angle;
  bool Added;
  double StoredFactor, StoredHeight;
};

TEST_F(PrimitivesTest, AddTextRulesAndRefusals)
{
  // An unusable text, start or angle refuses the element, while an unusable width factor or height
  // is replaced: factors 0 and NaN become 1, heights 3e9 and NaN become 5.
  const TTextCase cases[] = {
      {"", {0, 0}, 1, 5, 0, false, 0, 0},          {"ab", {NaN, 0}, 1, 5, 0, false, 0, 0},
      {"ab", {0, 2e11}, 1, 5, 0, false, 0, 0},     {"ab", {0, 0}, 1, 5, Inf, false, 0, 0},
      {"ab", {0, 0}, 0, 5, 0, true, 1, 5},         {"ab", {0, 0}, 1, 3e9, 0, true, 1, 5},
      {"ab", {0, 0}, 1, NaN, 0, true, 1, 5},       {"ab", {0, 0}, NaN, 4, 0, true, 1, 4},
      {"abcd", {1, 1}, 2, 3, std::numbers::pi / 2, true, 2, 3},
  };
  for (const TTextCase& c : cases) {
    FObl.AllClear();
    const bool added = AddText(FObl, TTextSpec{.Text = c.Text, .Start = c.Start, .WidthFactor = c.WidthFactor,
                                               .Height = c.Height, .Angle = c.Angle});
    ASSERT_EQ(c.Added, added) << c.Text << " " << c.Height;
    if (!added)
      continue;
    const TText& t = At<TText>(FObl, 0);
    EXPECT_EQ(c.StoredFactor, t.Tte.sug);
    EXPECT_EQ(c.StoredHeight, t.Tte.hsim);
    EXPECT_EQ(c.Text.size(), t.Tte.kolsim);
    EXPECT_EQ(1, t.tipl);
    // For "abcd" with height 3 and factor 2 the length is 0.5 * 3 * 2 * 4 = 12. Laid off at 90
    // degrees from (1, 1), it puts the end of the base line at (1, 13).
    const double w = 0.5 * c.StoredHeight * c.StoredFactor * double(c.Text.size());
    EXPECT_DOUBLE_EQ(w, t.Tte.dlina);
    ExpectPnt(PolarPnt(c.Start, c.Angle, w), t.Tte.tk);
  }
}

TEST_F(PrimitivesTest, TextLineTypeFollowsHeight)
{
  struct TCase {
    double Height;
    int Tl;
    bool Taken;
  };
  // The type works as a filter: 1 takes texts of height 7 and above, 2 takes lower ones, and -1
  // takes both. A text that is not taken keeps its default colour.
  const TCase cases[] = {{7, 1, true}, {7, 2, false}, {6.99, 2, true}, {6.99, 1, false}, {7, -1, true}, {6.99, -1, true}};
  for (const TCase& c : cases) {
    FObl.AllClear();
    ASSERT_TRUE(AddText(FObl, TTextSpec{.Text = "x", .Height = c.Height}));
    TText& t = At<TText>(FObl, 0);
    const TPColor red{0xFF, false};
    EXPECT_EQ(c.Taken, t.NewTL_Color(c.Tl, red)) << c.Height << " " << c.Tl;
    EXPECT_EQ(c.Taken ? red : TPColor{}, t.ColorEl);
  }
}

TEST_F(PrimitivesTest, NotDrawAddsWithoutDrawing)
{
  {
    TNotDrawGuard nd;
    AddLin(FObl, TLinSpec{.Seg = {{0, 0}, {10, 0}}});
    AddOkr(FObl, TOkrSpec{.Circle = {{0, 0}, 5}});
    AddText(FObl, TTextSpec{.Text = "a"});
  }
  EXPECT_EQ(3, FObl.Count());
  EXPECT_EQ(0, FCanvas.Lines);
  EXPECT_EQ(0, FTexts.Draws);
  // The same calls outside the guard must draw, which shows that the zeros above come from the
  // guard and not from elements that cannot be seen.
  AddLin(FObl, TLinSpec{.Seg = {{0, 0}, {10, 0}}});
  AddText(FObl, TTextSpec{.Text = "a"});
  EXPECT_GT(FCanvas.Lines, 0);
  EXPECT_EQ(1, FTexts.Draws);
}

TEST_F(PrimitivesTest, AffinCommitsIntoWriteTargetAndPreviewChangesNothing)
{
  ASSERT_TRUE(AddLin(FObl, TLinSpec{.Seg = {{1, 0}, {2, 0}}}));
  TLin& l = At<TLin>(FObl, 0);
  // The segment is scaled and turned about the given point and shifted last: (1, 0) becomes (2,
  // 0), then (0, 2), then (10, 2). Shifting first would scale and turn the shift as well.
  l.Affin(false, std::numbers::pi / 2, 10, 0, 2, Pnt{0, 0}, true);
  ASSERT_EQ(1, FWrite.Count());
  const TLin& n = At<TLin>(FWrite, 0);
  ExpectPnt({10, 2}, n.Tli.pl1);
  ExpectPnt({10, 4}, n.Tli.pl2);
  EXPECT_EQ((LIN{{1, 0}, {2, 0}}), l.Tli);

  const int lines = FCanvas.Lines;
  // With false as the last argument Affin just draws the result; neither the element nor the write
  // list changes.
  l.Affin(false, std::numbers::pi / 2, 10, 0, 2, Pnt{0, 0}, false);
  EXPECT_EQ(1, FWrite.Count());
  EXPECT_EQ((LIN{{1, 0}, {2, 0}}), l.Tli);
  EXPECT_GT(FCanvas.Lines, lines);
}

TEST_F(PrimitivesTest, HiddenLineIsNeitherDrawnNorPreviewedButCopied)
{
  ASSERT_TRUE(AddLin(FObl, TLinSpec{.LineType = LineTypeHidden, .Seg = {{1, 0}, {2, 0}}}));
  EXPECT_EQ(0, FCanvas.Lines);
  TLin& l = At<TLin>(FObl, 0);
  l.Affin(false, 0, 5, 5, 1, Pnt{0, 0}, false);
  EXPECT_EQ(0, FCanvas.Lines);
  // Hiding affects drawing alone. The committed copy is still made and keeps the hidden type, so
  // such lines are not lost in a transformation.
  l.Affin(false, 0, 5, 5, 1, Pnt{0, 0}, true);
  ASSERT_EQ(1, FWrite.Count());
  EXPECT_EQ(LineTypeHidden, At<TLin>(FWrite, 0).tipl);
}

TEST_F(PrimitivesTest, AffinScalesCircleRadiusButNotTextHeight)
{
  ASSERT_TRUE(AddOkr(FObl, TOkrSpec{.Circle = {{1, 1}, 2}}));
  ASSERT_TRUE(AddText(FObl, TTextSpec{.Text = "ab", .Start = {1, 1}, .Height = 4}));
  FObl.Items(0)->Affin(false, 0, 0, 0, 3, Pnt{0, 0}, true);
  FObl.Items(1)->Affin(false, 0, 0, 0, 3, Pnt{0, 0}, true);
  ASSERT_EQ(2, FWrite.Count());
  EXPECT_DOUBLE_EQ(6, At<TOkr>(FWrite, 0).TOk.RO);
  ExpectPnt({3, 3}, At<TOkr>(FWrite, 0).TOk.pl1);
  // The start point scales from (1, 1) to (3, 3), but the letters stay 4 high, unlike the circle,
  // whose radius goes from 2 to 6.
  EXPECT_DOUBLE_EQ(4, At<TText>(FWrite, 1).Tte.hsim);
  ExpectPnt({3, 3}, At<TText>(FWrite, 1).Tte.tp);
}

TEST_F(PrimitivesTest, MirroredTextStaysReadable)
{
  // "ab" of height 4: width 4, box (0,0)-(4,4).
  struct TCase {
    LIN Axis;
    Pnt Start;
    double Angle;
  };
  const TCase cases[] = {
      {{{10, -5}, {10, 5}}, {16, 0}, 0}, // about a vertical line: start at the mirrored base-line end
      {{{-5, 10}, {5, 10}}, {0, 20}, 0}, // about a horizontal line: angle kept, (c4'.x, c1'.y)
  };
  for (const TCase& c : cases) {
    FObl.AllClear();
    FWrite.AllClear();
    ASSERT_TRUE(AddText(FObl, TTextSpec{.Text = "ab", .Height = 4}));
    TText& t = At<TText>(FObl, 0);
    t.Summet(false, c.Axis, true);
    ASSERT_EQ(1, FWrite.Count());
    const TText& m = At<TText>(FWrite, 0);
    ExpectPnt(c.Start, m.Tte.tp);
    EXPECT_NEAR(c.Angle, m.Tte.nakstr, 1e-9);
    // Here false does not mean a preview, as it does for Affin: Summet changes the element itself
    // and writes nothing to the list.
    t.Summet(false, c.Axis, false);
    ExpectPnt(c.Start, t.Tte.tp);
    ExpectPnt(PolarPnt(c.Start, c.Angle, 4), t.Tte.tk);
  }
}

TEST_F(PrimitivesTest, MirrorInPlaceAndArcSense)
{
  ASSERT_TRUE(AddDug(FObl, TDugSpec{.Arc = {true, {1, 0}, {0, 1}, {0, 0}}}));
  TDug& d = At<TDug>(FObl, 0);
  d.Summet(false, LIN{{0, 0}, {0, 1}}, false);
  // Mirroring reverses the sense of the arc. If ORN stayed true, the arc from (-1, 0) to (0, 1)
  // would run the long way round, through 270 degrees.
  EXPECT_FALSE(d.Tdu.ORN);
  ExpectPnt({-1, 0}, d.Tdu.pl1);
  ExpectPnt({-std::sqrt(0.5), std::sqrt(0.5)}, d.tc);
  EXPECT_EQ(0, FWrite.Count());
}

TEST_F(PrimitivesTest, SnapPointsAndExtents)
{
  ASSERT_TRUE(AddLin(FObl, TLinSpec{.Seg = {{0, 0}, {4, 2}}}));
  // The argument divides the coordinates: with 2 the end (4, 2) is reported as (2, 1) and the
  // middle (2, 1) as (1, 0.5). Ends have kind 1 and the middle kind 2.
  FObl.Items(0)->DaiPnt(2);
  ASSERT_EQ(3u, FSnaps.Points.size());
  ExpectPnt({0, 0}, FSnaps.Points[0].first);
  ExpectPnt({2, 1}, FSnaps.Points[1].first);
  ExpectPnt({1, 0.5}, FSnaps.Points[2].first);
  EXPECT_EQ(1, FSnaps.Points[0].second);
  EXPECT_EQ(1, FSnaps.Points[1].second);
  EXPECT_EQ(2, FSnaps.Points[2].second);

  auto copy = FObl.Items(0)->Copy();
  FSnaps.Points.clear();
  copy->DaiPnt(1);
  ExpectPnt({2, 1}, FSnaps.Points[2].first);

  ASSERT_TRUE(AddOkr(FObl, TOkrSpec{.Circle = {{0, 0}, 1}}));
  FObl.Items(1)->Sdwig(5, 5);
  FSnaps.Points.clear();
  FObl.Items(1)->DaiPnt(1);
  ASSERT_EQ(5u, FSnaps.Points.size());
  ExpectPnt({5, 5}, FSnaps.Points[0].first);
  EXPECT_EQ(6, FSnaps.Points[0].second);
  // The side points must move with the centre: (-1, 0) shifted by (5, 5) is (4, 5). Were they not
  // updated, snapping would catch the circle's old place.
  ExpectPnt({4, 5}, FSnaps.Points[1].first);
  EXPECT_EQ(7, FSnaps.Points[1].second);

  // A quarter arc: its box is the two ends widened by no extreme point but (1,0) and (0,1).
  ASSERT_TRUE(AddDug(FObl, TDugSpec{.Arc = {true, {1, 0}, {-1, 0}, {0, 0}}}));
  Pnt p1, p2;
  // The arc runs from (1, 0) over the top to (-1, 0), so its box reaches up to y = 1 but not down
  // to -1, which the arc does not pass.
  FObl.Items(2)->Gabarit(p1, p2);
  ExpectPnt({-1, 0}, p1);
  ExpectPnt({1, 1}, p2);

  ASSERT_TRUE(AddText(FObl, TTextSpec{.Text = "ab", .Start = {1, 1}, .Height = 4, .Angle = std::numbers::pi / 2}));
  FObl.Items(3)->Gabarit(p1, p2);
  ExpectPnt({1, 1}, p1);
  // The box corners are turned with the text and not sorted afterwards: the far corner (5, 5)
  // turns about (1, 1) to (-3, 5), so p2.x is less than p1.x.
  ExpectPnt({-3, 5}, p2);
}

TEST_F(PrimitivesTest, CopySnapsTinyCoordinatesAndKeepsFields)
{
  ASSERT_TRUE(AddLin(FObl, TLinSpec{.LineType = -3, .Seg = {{1e-10, 2}, {3, -1e-10}}, .EndStyle = 2}));
  auto c = FObl.Items(0)->Copy();
  const TLin& l = dynamic_cast<const TLin&>(*c);
  // The comparison is exact, so coordinates of 1e-10 must have become true zeros in the copy and
  // not just small values.
  EXPECT_EQ((LIN{{0, 2}, {3, 0}}), l.Tli);
  EXPECT_TRUE(l.Paz);
  EXPECT_EQ(3, l.tipl);
  EXPECT_EQ(2, l.tipks);

  ASSERT_TRUE(AddText(FObl, TTextSpec{.Text = "ab", .zerk = 3}));
  FObl.Items(1)->Paz = true;
  auto t = FObl.Items(1)->Copy();
  EXPECT_EQ(At<TText>(FObl, 1).Tte, dynamic_cast<const TText&>(*t).Tte);
  // A copied text loses the Paz flag, while the copied line above keeps it.
  EXPECT_FALSE(t->Paz);
}

TEST_F(PrimitivesTest, PointStaysAndWritesNothing)
{
  TOblBufer layer0{0};
  FModel.OblSloi[0] = &layer0;
  {
    TNotDrawGuard nd;
    AddPnt(Pnt{3, 4});
  }
  ASSERT_EQ(1, layer0.Count());
  TElement* p = layer0.Items(0);
  p->Sdwig(1, 1);
  p->Affin(false, 1, 1, 1, 2, Pnt{}, true);
  p->Summet(false, LIN{{0, 0}, {0, 1}}, false);
  // Shift, transformation and mirroring all leave a point where it was, and saving it below
  // produces no bytes at all.
  EXPECT_EQ((Pnt{3, 4}), dynamic_cast<TPnt&>(*p).Tp);
  EXPECT_EQ(0, FWrite.Count());
  TMemoryStream s;
  TMvrStreamWrapper w{&s};
  p->SaveToFile(w, FileVersionCurrent);
  EXPECT_TRUE(s.Bytes().empty());
  // layer0 is a local object, so the model's pointer to it is cleared before it is destroyed.
  FModel.OblSloi[0] = nullptr;
}

std::vector<uint8_t> LE(std::initializer_list<std::pair<uint64_t, int>> Fields)
{
  std::vector<uint8_t> out;
  for (auto [v, n] : Fields)
    for (int i = 0; i < n; ++i)
      out.push_back(uint8_t(v >> (8 * i)));
  return out;
}

uint64_t D(double v)
{
  uint64_t u;
  // Copying the bytes gives the bit pattern of the double, where a cast would convert its value.
  std::memcpy(&u, &v, 8);
  return u;
}

TEST_F(PrimitivesTest, RecordsHaveTheirFileLayout)
{
  ASSERT_TRUE(AddLin(FObl, TLinSpec{.Color = {0x123456, true}, .LineType = 3, .Seg = {{1, 2}, {3, 4}}, .EndStyle = 2, .StartStyle = 1}));
  ASSERT_TRUE(AddOkr(FObl, TOkrSpec{.Color = {7, false}, .LineType = 0, .Circle = {{1, 2}, 3}}));
  ASSERT_TRUE(AddDug(FObl, TDugSpec{.Color = {7, false}, .LineType = 8, .Thickness = 0.5, .Arc = {false, {1, 0}, {0, 1}, {0, 0}}}));
  TMemoryStream s;
  TMvrStreamWrapper w{&s};
  for (int i = 0; i < 3; ++i)
    FObl.Items(i)->SaveToFile(w, FileVersionCurrent);
  std::vector<uint8_t> expected = LE({{1, 2}, {51, 4}, {3, 2}, {1, 2}, {2, 2}, {D(-1), 8}, {0x123456, 4}, {1, 1},
                                      {D(1), 8}, {D(2), 8}, {D(3), 8}, {D(4), 8}});
  const std::vector<uint8_t> circle = LE({{2, 2}, {39, 4}, {0, 2}, {D(0), 8}, {7, 4}, {0, 1}, {D(1), 8}, {D(2), 8}, {D(3), 8}});
  const std::vector<uint8_t> arc = LE({{3, 2}, {68, 4}, {8, 2}, {0, 2}, {0, 2}, {D(0.5), 8}, {7, 4}, {0, 1}, {0, 1},
                                       {D(1), 8}, {D(0), 8}, {D(0), 8}, {D(1), 8}, {D(0), 8}, {D(0), 8}});
  expected.insert(expected.end(), circle.begin(), circle.end());
  expected.insert(expected.end(), arc.begin(), arc.end());
  EXPECT_EQ(expected, s.Bytes());
}

} // namespace
