// The shared rules of drawings: angles and mirror matrices, hole kinds and callouts,
// names from formats, position texts, panel decisions and the orientation of a panel's
// view; and the scoped switches of a named editor's scale and dimension texts.
#include "drawings/drawers/DrawingCalc.h"
#include "draft2d/tests/ServicesTestSupport.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/FontRenderer.h"
#include "drawings/settings/SymbolTables.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "geometry/ElemList2D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "drawings/tests/TestScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <vector>

using DrawingRules::TDrawingCalc;

using test_scenes::Rows;

namespace {

constexpr double Pi = std::numbers::pi;

// Takes the matrix first, so a test reads as a matrix applied to a point.
T2DPoint Apply(const T2DMatrix& M, T2DPoint P) { return TransformPoint2D(P, M); }

// Supplies drilled holes of a chosen direction, mode and size, all from one named fastener, and
// owns them until the test ends.
class HoleScene : public testing::Test {
protected:
  void SetUp() override
  {
    // Registered before the first furniture object is created.
    RegisterFurnitureClasses();
    Fast = TObject3D::CreateOwned<TFastener>(DS.Model());
    // The callout test gives its symbol this same name, so that the hole's fastener finds it.
    Fast->SetName("Шкант 8x30");
  }

  // A drilled hole with its fastener hole; Hidden marks it hidden in the settings.
  TDrilledHole* Hole(TVector3d Dir, THoleDrillMode Mode, double D = 8, double Depth = 12, bool Hidden = false)
  {
    // Two objects make one hole: the fastener's own hole, whose Tag of -1 means hidden, and the
    // drilled hole that is given a pointer to it.
    auto old = test_scenes::MakeHole({.Dir = {}, .D = D, .Depth = Depth, .Mode = Mode, .Tag = Hidden ? -1 : 0});
    Holes.push_back(
        test_scenes::MakeDrilledHole(nullptr, Fast, {.Dir = Dir, .D = D, .Depth = Depth, .Mode = Mode}, old.get()));
    // Moving the unique_ptr does not move the hole itself, so the pointer handed over above stays
    // valid.
    Olds.push_back(std::move(old));
    // The raw pointer survives later calls: the vector may reallocate, but only its unique_ptrs
    // move.
    return Holes.back().get();
  }
  TDrilledHoles Take(std::initializer_list<TDrilledHole*> L) { return TDrilledHoles(L); }

  // Members are destroyed in reverse order: the drilled holes first, then the holes they were made
  // from, and last the model with the fastener.
  TDesigner3D DS;
  TFastener* Fast = nullptr;
  std::vector<std::unique_ptr<THole>> Olds;
  std::vector<std::unique_ptr<TDrilledHole>> Holes;
};

// Drilling directions in the panel's own axes: a hole from the front face runs along -Z, one from
// the back along +Z, and an edge hole lies in the panel's plane.
const TVector3d Front{0, 0, -1}, Back{0, 0, 1}, Edge{1, 0, 0};

} // namespace

TEST(DrawingCalc, AngleNormalizeAddsOneTurnAtMost)
{
  // Large angles lose as many turns as needed (4 Pi + 1 gives 1), but a negative one gains a
  // single turn, so -7 stays negative at about -0.72. An angle just short of a full turn snaps to
  // 0.
  struct {
    double In, Out;
  } cases[] = {
      {-Pi / 2, 3 * Pi / 2}, {7, 7 - 2 * Pi}, {2 * Pi - 0.0005, 0}, {-7, -7 + 2 * Pi}, {0, 0}, {4 * Pi + 1, 1},
  };
  for (auto c : cases)
    EXPECT_NEAR(TDrawingCalc::AngleNormalize(c.In), c.Out, 1e-12) << c.In;
}

TEST(DrawingCalc, MirrorMatricesTurnAndMirrorInTheirOrder)
{
  // A full turn normalises away: the plain mirror of x.
  const T2DMatrix norm = TDrawingCalc::GetMirror2DMatrixNorm(sAxisX, 2 * Pi);
  // Compared exactly: the angle has to become a true 0, because the sine of 2 Pi in floating point
  // would leave a small remainder in the matrix.
  EXPECT_EQ(norm, MakeScaleMatrix2D(-1, 1));
  // Mirror in y first, then a quarter turn: (2, 1) -> (2, -1) -> (1, 2).
  const T2DPoint p = Apply(TDrawingCalc::GetMirror2DMatrixObr(sAxisY, Pi / 2), {2, 1});
  EXPECT_NEAR(p.x, 1, 1e-12);
  EXPECT_NEAR(p.y, 2, 1e-12);
  // The other order turns first: (2, 1) -> (-1, 2) -> (-1, -2).
  const T2DPoint q = Apply(TDrawingCalc::GetMirror2DMatrixNorm(sAxisY, Pi / 2), {2, 1});
  EXPECT_NEAR(q.x, -1, 1e-12);
  EXPECT_NEAR(q.y, -2, 1e-12);
  // No axis and no angle must give the exact identity, without rounding.
  EXPECT_EQ(TDrawingCalc::GetMirror2DMatrixNorm(sNone, 0), IdentityMatrix2D);
}

TEST(DrawingCalc, Mirror3DTurnsHalfAboutTheOtherAxis)
{
  // sAxisX flips x by a half turn about Y, so z changes sign too. The result is a rotation and
  // keeps the body's handedness, which a plain mirror would not.
  const TVector3d p = TransformPoint({1, 2, 3}, TDrawingCalc::GetMirror3DMatrix(sAxisX, 0));
  EXPECT_NEAR(p.x, -1, 1e-9);
  EXPECT_NEAR(p.y, 2, 1e-9);
  EXPECT_NEAR(p.z, -3, 1e-9);
  const TVector3d q = TransformPoint({1, 2, 3}, TDrawingCalc::GetMirror3DMatrix(sAxisY, Pi / 2));
  // y and z negated, then a quarter turn about Z: (1, -2) -> (2, 1).
  EXPECT_NEAR(q.x, 2, 1e-9);
  EXPECT_NEAR(q.y, 1, 1e-9);
  EXPECT_NEAR(q.z, -3, 1e-9);
}

TEST_F(HoleScene, KindsOfHolesByDirectionAndDrillMode)
{
  TDrilledHole* fb = Hole(Front, hdmBlind);
  TDrilledHole* bb = Hole(Back, hdmBlind);
  TDrilledHole* eb = Hole(Edge, hdmBlind);
  // Drilled from the back, yet not a back hole: the through mode takes precedence over the
  // direction.
  TDrilledHole* th = Hole(Back, hdmThrough);
  // An automatic hole has no name, but the filter for front and through holes below still takes it
  // as a front one.
  TDrilledHole* au = Hole(Front, hdmAutomatic);
  EXPECT_TRUE(THoleType::IsFrontHole(*fb));
  EXPECT_FALSE(THoleType::IsBackHole(*fb));
  EXPECT_TRUE(THoleType::IsBackHole(*bb));
  EXPECT_TRUE(THoleType::IsTorecHole(*eb));
  EXPECT_TRUE(THoleType::IsSkvoznHole(*th));
  EXPECT_FALSE(THoleType::IsBackHole(*th));
  EXPECT_EQ(THoleType::GetHoleStringName(*fb), "лиц.");
  EXPECT_EQ(THoleType::GetHoleStringName(*bb), "обр.");
  EXPECT_EQ(THoleType::GetHoleStringName(*th), "скв.");
  EXPECT_EQ(THoleType::GetHoleStringName(*eb), "торц.");
  EXPECT_EQ(THoleType::GetHoleStringName(*au), "");
  EXPECT_EQ(TDrawingCalc::TorecHoleAxis(*eb), sAxisX);
  // The sign of the direction does not matter, only the axis it runs along; a hole in a face has
  // no such axis.
  EXPECT_EQ(TDrawingCalc::TorecHoleAxis(*Hole({0, -1, 0}, hdmBlind)), sAxisY);
  EXPECT_EQ(TDrawingCalc::TorecHoleAxis(*fb), sNone);

  TDrilledHoles front;
  THoleType::GetHolesType(Take({fb, bb, eb, th, au}), front, THoleType::IsSkvoznFrontHole);
  // The filter keeps the order of its input. The through hole drilled from the back is not taken.
  EXPECT_EQ(front, Take({fb, au}));
  EXPECT_TRUE(TDrawingCalc::GetHolesEqualsType(Take({fb, Hole(Front, hdmBlind)})));
  EXPECT_FALSE(TDrawingCalc::GetHolesEqualsType(Take({fb, th})));
  // An empty set counts as equal, so callers need no special case for it.
  EXPECT_TRUE(TDrawingCalc::GetHolesEqualsType({}));
  EXPECT_TRUE(TDrawingCalc::BlindHolesOnBothSides(Take({fb, bb})));
  // A hidden back hole does not make a second side.
  EXPECT_FALSE(TDrawingCalc::BlindHolesOnBothSides(Take({fb, Hole(Back, hdmBlind, 8, 12, true)})));
}

TEST_F(HoleScene, HolesCompareWithAndWithoutPosition)
{
  TDrilledHole* a = Hole(Front, hdmBlind);
  TDrilledHole* b = Hole(Front, hdmBlind);
  b->SetPosition({100, 0, 0});
  EXPECT_TRUE(THoleType::CompareHolesWithoutPos(*a, *b));
  EXPECT_FALSE(THoleType::CompareHoles(*a, *b));
  // A shift of 0.0005 is within the position tolerance, while a depth that differs by 0.01 below
  // is already another hole.
  b->SetPosition({0.0005, 0, 0});
  EXPECT_TRUE(THoleType::CompareHoles(*a, *b));
  b->SetDepth(12.01);
  EXPECT_FALSE(THoleType::CompareHolesWithoutPos(*a, *b));
}

TEST_F(HoleScene, MirrorDecisionCountsOnlyShownHoles)
{
  // One front and two back holes are shown. The three hidden front ones would turn that into four
  // against two and reverse the decision if they were counted.
  TDrilledHoles holes{Hole(Front, hdmBlind), Hole(Back, hdmBlind), Hole(Back, hdmBlind)};
  for (int i = 0; i < 3; ++i)
    holes.push_back(Hole(Front, hdmBlind, 8, 12, true));
  // Each entry is one groove, true for the front side: the list with two true and one false below
  // needs no mirror, the one with a single false does.
  const std::vector<TDrCutSide> tie{{true}, {true}, {false}, {false}};
  // Two grooves a side: the blind holes decide, two back against one shown front.
  EXPECT_TRUE(TDrawingCalc::NeedMirrorPanel(fvmMaxCuts, holes, tie));
  EXPECT_TRUE(TDrawingCalc::NeedMirrorPanel(fvmMaxBackHoles, holes, {}));
  // The opposite aim: more holes at the back is what this mode wants to avoid, and it is already
  // the front that has fewer.
  EXPECT_FALSE(TDrawingCalc::NeedMirrorPanel(fvmMinBackHoles, holes, {}));
  EXPECT_FALSE(TDrawingCalc::NeedMirrorPanel(fvmMaxCuts, holes, {{true}, {true}, {false}}));
  EXPECT_TRUE(TDrawingCalc::NeedMirrorPanel(fvmMaxCuts, {}, {{false}}));
  EXPECT_FALSE(TDrawingCalc::NeedMirrorPanel(fvmNone, holes, tie));
  TDrilledHoles through{Hole(Back, hdmThrough), Hole(Back, hdmThrough), Hole(Front, hdmThrough)};
  EXPECT_TRUE(TDrawingCalc::NeedMirrorPanel(fvmMaxSkvoznHoles, through, {}));
  // Now two against two: a tie leaves the panel as it is.
  through.push_back(Hole(Front, hdmThrough));
  EXPECT_FALSE(TDrawingCalc::NeedMirrorPanel(fvmMaxSkvoznHoles, through, {}));
}

TEST(DrawingCalc, RotateAndExchangeDecisions)
{
  // The texture modes turn only for a texture lying across the wanted axis, the length modes only
  // when the longer side does. For rpAuto and rpModel this function answers no, even with a
  // vertical texture.
  struct {
    TRotatePanel R;
    double W, H;
    TFurnTextureOrientation T;
    bool Out;
  } cases[] = {
      {rpTextureAxisX, 100, 50, ftoCustom, false}, {rpTextureAxisX, 100, 50, ftoVertical, true},
      {rpTextureAxisY, 100, 50, ftoHorizontal, true}, {rpLengthAxisX, 100, 200, ftoNone, true},
      {rpLengthAxisX, 200, 100, ftoNone, false},     {rpLengthAxisY, 200, 100, ftoNone, true},
      {rpAuto, 100, 200, ftoVertical, false},        {rpModel, 100, 200, ftoVertical, false},
  };
  for (auto c : cases)
    EXPECT_EQ(TDrawingCalc::NeedRotatePanel(c.R, c.W, c.H, c.T), c.Out) << int(c.R) << " " << int(c.T);
  // A vertical texture swaps the sizes although 200 is already the larger. Without a texture the
  // longer side goes first, and a custom direction never swaps.
  EXPECT_TRUE(TDrawingCalc::NeedExchangeGabs(ftoVertical, 200, 100));
  EXPECT_TRUE(TDrawingCalc::NeedExchangeGabs(ftoNone, 100, 200));
  EXPECT_FALSE(TDrawingCalc::NeedExchangeGabs(ftoNone, 200, 100));
  EXPECT_FALSE(TDrawingCalc::NeedExchangeGabs(ftoCustom, 100, 200));
}

TEST_F(HoleScene, CalloutOfEqualHolesDoesNotRepeatTheSize)
{
  TMvrFastSymbols symbols;
  auto& fs = *symbols.Items.emplace_back(std::make_unique<TMvrFastSymbol>());
  // The symbol is found by the fastener's name, then its hole by diameter, depth and kind, so all
  // of these must agree with the hole drawn below.
  fs.Name = Fast->Name();
  TMvrHoleSymbol& hs = fs.AddHole();
  hs.Diameter = 8;
  hs.Depth = 12;
  hs.Blind = true;
  // Equal to the size text itself, so the callout must not write 8x12 twice.
  hs.ShortName = "8x12";
  TDrilledHole* h = Hole(Front, hdmBlind);
  // The expected texts are put together with the renderer's own sign, so they hold whichever
  // character it uses.
  const std::string dia = TFontRenderer::ConvertText("\\29");
  EXPECT_NE(dia, "\\29"); // the drafting font's diameter sign
  // Count, size and side. The second switch adds the side: it is on here and gives "лиц", and it
  // is off in the next callout, which has none.
  EXPECT_EQ(TDrawingCalc::GetHolesText(*h, 4, true, true, symbols, 0), "4отв " + dia + "8x12 лиц");
  // Another short name is written; a single hole has no count.
  hs.ShortName = "Ш";
  EXPECT_EQ(TDrawingCalc::GetHolesText(*h, 1, true, false, symbols, 0), dia + "8x12 Ш");
  // A through hole has no depth part; sizes keep their decimals without trailing zeros.
  TDrilledHole* t = Hole(Back, hdmThrough, 4.5, 16);
  // The depth of 16 is passed but must not appear, and a through hole names no side either.
  EXPECT_EQ(TDrawingCalc::GetHolesText(*t, 2, false, true, symbols, 2), "2отв " + dia + "4.5");
  // A shaped hole gets the word, and the blind mark.
  T2DElemList shape;
  shape.AddRectangle(0, 0, 10, 5);
  TDrilledHole* s = Hole(Back, hdmBlind, 0, 5);
  s->SetContour(&shape);
  // The word stays even for a single hole, since there is no diameter to mark it as one.
  EXPECT_EQ(TDrawingCalc::GetHolesText(*s, 1, false, true, symbols, 1), "отв гл.x5 обр");
}

TEST(DrawingCalc, LettersPositionsAndNames)
{
  // The alphabet has 26 letters here, so 27 starts the second round as А1 and 53 the third as А2;
  // the first round carries no number.
  EXPECT_EQ(TDrawingCalc::GetSymbolAlfavit(27, true), "А1");
  EXPECT_EQ(TDrawingCalc::GetSymbolAlfavit(3, false), "в");
  EXPECT_EQ(TDrawingCalc::GetSymbolAlfavit(1, true), "А");
  EXPECT_EQ(TDrawingCalc::GetSymbolAlfavit(26, true), "Я");
  EXPECT_EQ(TDrawingCalc::GetSymbolAlfavit(8, true), "И"); // З is left out
  EXPECT_EQ(TDrawingCalc::GetSymbolAlfavit(53, true), "А2");

  // Whole numbers are padded to three digits, with the minus kept in front of the zeros. Longer
  // numbers, other text and the empty position pass unchanged.
  struct {
    const char *In, *Out;
  } pos[] = {{"12a", "12a"}, {"5", "005"}, {"-3", "-003"}, {"1234", "1234"}, {"", ""}, {"1.5", "1.5"}};
  for (auto c : pos)
    EXPECT_EQ(TDrawingCalc::GetArtPosFormat(c.In), c.Out) << c.In;

  TCreateDrawingsParamsDrawing o;
  o.SpaceSymbol = "_";
  // The values after the format are order, product, article, position and name. The space symbol
  // replaces the spaces inside the name as well.
  EXPECT_EQ(TDrawingCalc::FormatName(o, "%P_%N", "", "", "", "007", "Бок левый"), "007_Бок_левый");
  o.FormatUseLength = true;
  o.FormatLengthPosition = 2;
  // The position is cut from the left, 007 to 07, so its last digits survive; the order below
  // keeps its first ones, 12345 to 123.
  EXPECT_EQ(TDrawingCalc::FormatName(o, "%P_%N", "", "", "", "007", "Бок левый"), "07_Бок_левый");
  // Placeholders in any case; the order and product are cut or padded, the name never.
  o.FormatLengthZakaz = 3;
  o.FormatLengthIzdelie = 4;
  o.SpaceSymbol = "";
  EXPECT_EQ(TDrawingCalc::FormatName(o, "%z-%i-%n", "12345", "ab", "", "1", "Бок левый"), "123-00ab-Боклевый");
}

// An empty field leaves out its brackets and its separator, whichever template names
// the output: no name starts with a dot (a hidden file) or ends in a space.
TEST(DrawingCalc, EmptyFieldsLeaveTheirSeparatorsOut)
{
  // With "%I.%P (%N)" an empty product takes its dot away and an empty name its brackets, which
  // leaves just 001. Plain words of the template stay: "Лист %I.%P" still gives "Лист 004".
  struct {
    const char *Format, *Order, *Product, *Article, *Position, *Name, *Out;
  } cases[] = {
      {"%I.%P (%N)", "", "Шкаф", "", "001", "Стенка", "Шкаф.001 (Стенка)"},
      {"%I.%P (%N)", "", "", "", "001", "Стенка", "001 (Стенка)"},
      {"%I.%P (%N)", "", "", "", "001", "", "001"},
      {"%I.%P (%N)", "", "Шкаф", "", "001", "", "Шкаф.001"},
      {"%I.%P_%N", "", "", "", "000", "СБ", "000_СБ"},
      {"%I.%P", "", "", "", "001", "", "001"},
      {"%Z.%A.%P", "", "", "", "001", "", "001"},
      {"%Z.%A.%P", "З-5", "", "", "001", "", "З-5.001"},
      {"%Z.%I.%A.%P", "З-5", "", "К7", "001", "", "З-5.К7.001"},
      {"%Z.%I.%A.%P.(%N)", "", "", "", "002", "Полка", "002.(Полка)"},
      {"%Z.%I.%A.%P.(%N)", "З", "Шкаф", "К", "002", "", "З.Шкаф.К.002"},
      {"%I.%P %N", "", "Шкаф", "", "003", "", "Шкаф.003"},
      {"%P_%N", "", "", "", "", "Спецификации", "Спецификации"},
      {"Лист %I.%P", "", "", "", "004", "", "Лист 004"},
      {".%P (%N)", "", "", "", "005", "Дно", "005 (Дно)"},
      {"%i-%p", "", "", "", "6", "", "6"},
      {"%I", "", "", "", "", "", ""},
  };
  TCreateDrawingsParamsDrawing o;
  o.SpaceSymbol = " ";
  for (const auto& c : cases) {
    const std::string name = TDrawingCalc::FormatName(o, c.Format, c.Order, c.Product, c.Article, c.Position, c.Name);
    EXPECT_EQ(name, c.Out) << c.Format << " with product \"" << c.Product << "\" and name \"" << c.Name << "\"";
    // Checked for each row apart from the exact text, so a new row with a wrong expectation cannot
    // slip past these two rules.
    EXPECT_FALSE(name.starts_with('.')) << name;
    EXPECT_FALSE(name.ends_with(' ')) << name;
  }
  // A field's text is taken as it is, even when it looks like a field.
  EXPECT_EQ(TDrawingCalc::FormatName(o, "%I.%P", "", "%P", "", "001", ""), "%P.001");
}

TEST(DrawingCalc, ExtremePointsAndContourCleaning)
{
  // The whole point is returned, chosen by the one coordinate of the given axis.
  EXPECT_EQ(TDrawingCalc::MaxPnt({1, 5}, {2, 0}, sAxisX).x, 2);
  EXPECT_EQ(TDrawingCalc::MaxPnt({1, 5}, {2, 0}, sAxisY).y, 5);
  EXPECT_EQ(TDrawingCalc::MinPnt({1, 5}, {1, 0}, sAxisX).y, 0); // equal: the second
  T2DElemList l;
  l.AddLine(0, 0, 10, 0);
  // A line from a point to itself: the cleaning has to drop it and keep the two real ones.
  l.AddLine(10, 0, 10, 0);
  l.AddLine(10, 0, 10, 10);
  TDrawingCalc::DeleteInvalidsElemsInContour(l);
  EXPECT_EQ(l.Count(), 2);
  T2DElemList sq;
  sq.AddRectangle(0, 0, 100, 50);
  // Works in place. For this rectangle a positive distance goes inwards on all sides, 100 - 2 * 5
  // = 90 and 50 - 2 * 5 = 40, and the negative one below brings the size back.
  TDrawingCalc::EkvidistContour(sq, 5);
  T2DPoint mn{}, mx{};
  sq.Gabarits(mn, mx);
  EXPECT_NEAR(mx.x - mn.x, 90, 1e-6);
  EXPECT_NEAR(mx.y - mn.y, 40, 1e-6);
  TDrawingCalc::EkvidistContour(sq, -5);
  sq.Gabarits(mn, mx);
  EXPECT_NEAR(mx.x - mn.x, 100, 1e-6);
}

TEST(DrawingCalc, LongestElementInsideThePanel)
{
  T2DElemList panel;
  panel.AddRectangle(0, 0, 100, 100);
  T2DElemList c;
  c.AddLine(-200, 50, 50, 50); // long, but mostly outside
  c.AddLine(10, 10, 90, 10);   // 80 inside
  // Only the length inside the panel counts: the first line has 50 of its 250 there, the second
  // all of its 80.
  auto best = TDrawingCalc::GetMaxLengthElem(c, panel);
  ASSERT_TRUE(best);
  EXPECT_NEAR(best->ObjLength(), 80, 1e-6);
  // Without any element the result is empty, so callers must test it before use.
  EXPECT_FALSE(TDrawingCalc::GetMaxLengthElem(T2DElemList{}, panel));
}

namespace {

// One call of the view callback: the mirror axis, or sNone for a turn alone, and the angle.
struct TCall {
  TSortAxis Axis;
  double Angle;
};

// Puts the panel into the given position and returns the callback's calls in their order. The
// panel can be reused, since each call sets a new rotation.
std::vector<TCall> Orient(TFurnPanel& P, const TMatrix4& Rot)
{
  P.SetRotMatrix(Rot);
  std::vector<TCall> calls;
  OrientPanelView(P, [&](TSortAxis A, double Ang) { calls.push_back({A, Ang}); });
  return calls;
}

} // namespace

TEST_F(HoleScene, PanelViewIsTurnedAndMirroredByItsFace)
{
  TFurnPanel* p = test_scenes::AddPanel(DS.Model(), {});
  // Lying flat as made: nothing to do.
  EXPECT_TRUE(Orient(*p, IdentityMatrix).empty());
  // The face axis numbers seen here are 2 for a panel lying flat, 1 for one standing sideways and
  // 0 for a frontal one.
  EXPECT_EQ(GetPanelFaceAxis(*p), 2);
  // Lying flat, turned a quarter: turned back.
  auto c = Orient(*p, Rows({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}));
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].Axis, sNone);
  EXPECT_NEAR(c[0].Angle, Pi / 2, 1e-9);
  // Standing sideways, its face along +X: a half turn, then the mirror.
  c = Orient(*p, Rows({0, 0, -1}, {0, 1, 0}, {1, 0, 0}));
  // The third row of the matrix is where the panel's face points: +X here, -Y in the frontal case
  // below.
  EXPECT_EQ(GetPanelFaceAxis(*p), 1);
  // The order of the two calls matters, since a turn and a mirror do not commute.
  ASSERT_EQ(c.size(), 2u);
  EXPECT_NEAR(c[0].Angle, Pi, 1e-9);
  EXPECT_EQ(c[1].Axis, sAxisY);
  // Frontal, its face towards -Y: only the mirror.
  c = Orient(*p, Rows({1, 0, 0}, {0, 0, 1}, {0, -1, 0}));
  EXPECT_EQ(GetPanelFaceAxis(*p), 0);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].Axis, sAxisY);
  EXPECT_EQ(c[0].Angle, 0);
  // The vector snaps to its largest component and keeps the sign: -0.9 wins over 0.1 and 0.3.
  EXPECT_EQ(GetLocalAxisVector({0.1, -0.9, 0.3}), (TVector3d{0, -1, 0}));
}

TEST_F(HoleScene, ObjectColourComesFromTheOwners)
{
  auto* block = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
  auto* p = TObject3D::CreateOwned<TFurnPanel>(block);
  block->SetColor(0x123456);
  // The panel has no colour of its own and takes the one of its block.
  EXPECT_EQ(TDrawingObjHelper::ObjColor(*p), 0x123456u);
  std::array<TPColor, LineColorTableSize> table{};
  table[3] = MakePColor(0x0000FF, true);
  // The object's colour replaces entry 3 of the table altogether, its flag included: true in the
  // table, false in the result.
  EXPECT_EQ(TDrawingObjHelper::ObjColorTP(*p, 3, table), MakePColor(0x123456, false));
  block->ResetColor();
  // With no colour anywhere up the owners the model's line colour is the last resort.
  EXPECT_EQ(TDrawingObjHelper::ObjColor(*p), DS.LinesColor());
  EXPECT_TRUE(IsFurnBlock(block));
  EXPECT_FALSE(IsDraftBlockAsBlock(block, true));
}

TEST(EditorGuards, ScaleAndDimensionTextsComeBackOnEveryWayOut)
{
  TEditorContext bench{TestDraftServices()};
  TEditorContext other{TestDraftServices()};
  // Makes the other editor current, so a guard that worked on the current editor instead of its
  // argument would change the wrong one and fail below.
  TEditorScope current(other); // the guards must not switch whichever is current
  bench.Drafting.MstbTek = 2;
  bench.ParRaz80.htxtrn = 3.5;
  try {
    TMstbTekGuard scale(bench, 0.25);
    // A copy with only the text height changed: the guard swaps in the whole set, so the other
    // values must be carried along.
    Tparraz80 p = bench.ParRaz80;
    p.htxtrn = 7;
    TParRaz80Guard texts(bench, p);
    EXPECT_EQ(bench.Drafting.MstbTek, 0.25);
    EXPECT_EQ(bench.ParRaz80.htxtrn, 7);
    EXPECT_EQ(other.Drafting.MstbTek, 1);
    // Unwinding destroys both guards before the handler runs, texts first and then the scale, so
    // the checks after the block see what they restored.
    throw std::runtime_error("drawing failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(bench.Drafting.MstbTek, 2);
  EXPECT_EQ(bench.ParRaz80.htxtrn, 3.5);
}
