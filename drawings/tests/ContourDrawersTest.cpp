// The drawers of a panel's views written into the buffers of a windowless drafting
// workbench: the part contour with and without bands, which contour the hole chains
// measure from, the view transform of the data, end views of edges with edge holes,
// the group of views, the texture arrows, the side note and the bent-panel section.
#include "drawings/drawers/ContourDrawers.h"

#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/files/RWFiles.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/sheets/DrawingObjects.h"
#include "drawings/drawers/HoleTables.h"
#include "drawings/settings/SymbolTables.h"
#include "drawings/tests/SizesFixture.h"
#include "drawings/tests/TestScenes.h"
#include "furniture/FurnPanel.h"
#include "geometry/ElemList2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr TSizedBase L = SizedBit(sLeft), R = SizedBit(sRight), T = SizedBit(sTop), B = SizedBit(sBottom);

// Every element of a buffer and of the structures in it, depth first.
void Walk(const TOblBufer& B, const std::function<void(TElement&)>& F)
{
  for (int i = 0; i < B.Count(); ++i) {
    TElement* e = B.Items(i);
    F(*e);
    if (const TOblBufer* inner = e->Inner())
      Walk(*inner, F);
  }
}

template <class T>
std::vector<T*> AllOf(const TOblBufer& B)
{
  std::vector<T*> out;
  Walk(B, [&](TElement& E) {
    if (auto* t = dynamic_cast<T*>(&E))
      out.push_back(t);
  });
  return out;
}

std::vector<TBlock*> Blocks(const TOblBufer& B, const std::string& Caption)
{
  std::vector<TBlock*> out;
  for (TBlock* b : AllOf<TBlock>(B))
    if (b->zagolowok == Caption)
      out.push_back(b);
  return out;
}

// Extents of the lines, arcs and circles of a buffer, in model lengths.
TBoundRect2P LineExtents(const TOblBufer& B)
{
  TBoundRect2P r{{1e30, 1e30}, {-1e30, -1e30}};
  const auto add = [&](const Pnt& P) {
    r.BottomLeft = {std::min(r.BottomLeft.x, P.xp), std::min(r.BottomLeft.y, P.yp)};
    r.TopRight = {std::max(r.TopRight.x, P.xp), std::max(r.TopRight.y, P.yp)};
  };
  Walk(B, [&](TElement& E) {
    if (auto* l = dynamic_cast<TLin*>(&E)) {
      add(l->Tli.pl1);
      add(l->Tli.pl2);
    } else if (auto* o = dynamic_cast<TOkr*>(&E)) {
      add(o->TOk.pl1 - Pnt{o->TOk.RO, o->TOk.RO});
      add(o->TOk.pl1 + Pnt{o->TOk.RO, o->TOk.RO});
    }
  });
  return r;
}

std::vector<TRazmer*> Dimensions(const TOblBufer& B) { return AllOf<TRazmer>(B); }

// A noisy outline: a rectangle whose long edges are split into many short segments
// with a little jitter across, seeded so that a failure repeats.
void NoisyRectangle(T2DElemList& L, double W, double H, unsigned Seed)
{
  std::mt19937 rnd(Seed);
  std::uniform_real_distribution<double> jitter(-0.0002, 0.0002);
  const int n = 40;
  T2DPoint p{0, 0};
  for (int i = 1; i <= n; ++i) {
    const T2DPoint q{W * i / n, i == n ? 0 : jitter(rnd)};
    L.AddLine(p, q);
    p = q;
  }
  L.AddLine(p, {W, H});
  p = {W, H};
  for (int i = 1; i <= n; ++i) {
    const T2DPoint q{W - W * i / n, i == n ? H : H + jitter(rnd)};
    L.AddLine(p, q);
    p = q;
  }
  L.AddLine(p, {0, 0});
}

class ContourDrawersTest : public SizesScene {
protected:
  void SetUp() override
  {
    SizesScene::SetUp();
    Drawing().SymmetrBaseType = sbtNone;
    Drawing().AutoArrageSizes = false;
    Drawing().HoleGroupStyle = hgsNone;
    Drawing().DrawFastImmediate = false;
    Drawing().GabaritSize = gsNone;
    Drawing().DrawFastSizes = false;
    Adv().SizesHelpSizeDraw = false;
    Adv().SizesHolesInfoDraw = false;
    Adv().ContourBlankType = cbtNotDraw;
    Adv().ContourLineType = 1;
    Adv().ButtsLineType = 8;
    Adv().ButtsDrawType = bdNone;
    Adv().HoleSpecznaksDraw = hsdNone;
    Adv().DrawSizesForArcCircle = false;
    Adv().DrawTorecViews = false;
    Adv().DrawTorecViewsForHolesNotCenterOnly = false;
    Adv().DrawTorecViewsProjection = false;
    Adv().DrawTexturDirection = false;
    Adv().DrawSideText = false;
    Adv().HoleAxisDraw = false;
    Adv().HolesFRGDraw = false;
    Adv().FastFilter.DrawUnChecked = false;
    Panel.AddRectangle(T2DPoint{0, 0}, T2DPoint{600, 400});
    D.SetContWithButts(Panel);
    D.SetContWithOutButts(Panel);
    D.FPanelLowZ = 0;
    D.FPanelHighZ = 16;
    D.FPanelLinesColor = LinesColor;
  }
  void TearDown() override
  {
    D.Clear();
    SizesScene::TearDown();
  }
  TCreateDrawingsParamsDrawingAdvanced& Adv() { return Drawing().Advanced; }

  // The view's holes become D's, each its own coordinate-table entry.
  void GiveHoles()
  {
    TDrilledHoles list;
    for (const auto& h : Holes)
      list.push_back(h.get());
    D.SetAllHoles(list);
    D.SetAllHolesNumbers(list);
  }

  // A band of Thickness on element ElemIndex of the part contour.
  void AddButt(int ElemIndex, double Thickness, const std::string& Sign = "A", bool Checked = true)
  {
    TFurnButt butt(nullptr);
    butt.ElemIndex = ElemIndex;
    butt.Thickness = Thickness;
    butt.Sign = Sign;
    butt.Checked = Checked;
    Bands.AddNew(butt, D.FContWithButts[ElemIndex]);
    D.SetButtList(Bands);
  }

  const TPColor LinesColor = MakePColor(RgbColor(10, 20, 30), false);
  T2DElemList Panel;
  TDrButtList Bands;
  TContourDrawer D;
};

} // namespace

TEST_F(ContourDrawersTest, PlainContourIsAllThickInTheLinesColourWithoutMarks)
{
  // A finely split, slightly noisy outline: every piece is drawn, none is marked.
  T2DElemList noisy;
  NoisyRectangle(noisy, 600, 400, 11);
  noisy[5]->SetColor(RgbColor(200, 0, 0));
  D.SetContWithButts(noisy);
  Adv().ButtsDrawType = bdFull;
  D.Draw();
  const auto part = Blocks(D.DrBufer(), "Контур детали");
  ASSERT_EQ(part.size(), 1u);
  const auto lines = AllOf<TLin>(*part[0]->Structur);
  ASSERT_EQ(lines.size(), static_cast<size_t>(noisy.Count()));
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]->tipl, 1) << i;
    // An element with a colour of its own keeps it.
    EXPECT_EQ(lines[i]->ColorEl, i == 5 ? MakePColor(RgbColor(200, 0, 0), false) : LinesColor) << i;
  }
  EXPECT_TRUE(AllOf<TSpecznak>(D.DrBufer()).empty());
  // No blank contour unless asked for.
  EXPECT_TRUE(Blocks(D.DrBufer(), "Контур заготовки").empty());
  EXPECT_NEAR(D.FBoundsWithButts.Right.x, 600, 0.001);
  EXPECT_NEAR(D.FBoundsWithButts.Top.y, 400, 0.0021);
}

TEST_F(ContourDrawersTest, BandedElementIsDrawnOnceInTheBandLineTypeWithTheBandsThickness)
{
  AddButt(2, 2.0, "A");
  AddButt(2, 0.4, "B");
  AddButt(0, 1.0, "C");
  // The panel's arc-cornered variant: a line with bands stays a line, an arc an arc.
  T2DElemList rounded;
  rounded.AddLine(0, 0, 600, 0);
  rounded.AddArc(T2DPoint(600, 0), T2DPoint(600, 400), T2DPoint(600, 200), true);
  rounded.AddLine(600, 400, 0, 400);
  rounded.AddLine(0, 400, 0, 0);
  D.SetContWithButts(rounded);
  D.Draw();
  const auto part = Blocks(D.DrBufer(), "Контур детали");
  ASSERT_EQ(part.size(), 1u);
  const TOblBufer& b = *part[0]->Structur;
  ASSERT_EQ(b.Count(), 4);
  // Element 0: one band; element 1 (the arc) none; element 2 two bands.
  EXPECT_EQ(b.Items(0)->tipl, 8);
  EXPECT_DOUBLE_EQ(b.Items(0)->tolst, 1.0);
  EXPECT_EQ(b.Items(0)->ColorEl, Ctx().Drafting.LineColors[8]);
  ASSERT_NE(dynamic_cast<TDug*>(b.Items(1)), nullptr);
  EXPECT_EQ(b.Items(1)->tipl, 1);
  EXPECT_EQ(b.Items(1)->ColorEl, LinesColor);
  ASSERT_NE(dynamic_cast<TLin*>(b.Items(2)), nullptr);
  EXPECT_EQ(b.Items(2)->tipl, 8);
  EXPECT_NEAR(b.Items(2)->tolst, 2.4, 1e-12);
  EXPECT_EQ(b.Items(3)->tipl, 1);
}

// The marks of the view's bands: full marks are special signs of kind 25 at the top
// level of the view's buffer.
std::vector<TSpecznak*> Marks(const TOblBufer& B, int Kind)
{
  std::vector<TSpecznak*> out;
  for (int i = 0; i < B.Count(); ++i)
    if (auto* s = dynamic_cast<TSpecznak*>(B.Items(i)); s && s->nomspc == Kind)
      out.push_back(s);
  return out;
}

TEST_F(ContourDrawersTest, ShownBandsAreMarkedAndTheEditorModeMarksHiddenOnesToo)
{
  AddButt(0, 1, "A");
  AddButt(2, 1, "B", false);
  Adv().ButtsDrawType = bdFull;
  D.Draw();
  EXPECT_EQ(Marks(D.DrBufer(), 25).size(), 1u);
  // The unchecked band still has its line type in the contour: the contour counts all.
  const auto part = Blocks(D.DrBufer(), "Контур детали");
  ASSERT_EQ(part.size(), 1u);
  EXPECT_EQ(part[0]->Structur->Items(2)->tipl, 8);
  Adv().ButtsDrawType = bdNone;
  D.Draw();
  EXPECT_TRUE(Marks(D.DrBufer(), 25).empty());

  TCreateDrawingsParamsDrawingAdvanced& editor = CreateDrawingsParams().ContourEditorSet().Drawing.Advanced;
  editor.ButtsDrawType = bdShort;
  TDrawingModeGuard mode(CreateDrawingsParams(), TDrawingMode::dmContourEditor);
  D.Draw();
  EXPECT_EQ(Marks(D.DrBufer(), 35).size(), 2u);
}

TEST_F(ContourDrawersTest, MarkOfAnEdgeBandGoesBeyondTheOverallDimensions)
{
  AddButt(0, 1, "A");
  Adv().ButtsDrawType = bdFull;
  Drawing().GabaritSize = gsDetail;
  D.Draw();
  const auto marks = Marks(D.DrBufer(), 25);
  ASSERT_EQ(marks.size(), 1u);
  double dimsBottom = 1e30;
  for (TRazmer* r : Dimensions(D.DrBufer()))
    dimsBottom = std::min(dimsBottom, LineExtents(*r->Structur).BottomLeft.y);
  ASSERT_LT(dimsBottom, 0);
  // The leader starts on the banded bottom edge; the mark itself lies below the sizes.
  const TBoundRect2P mark = LineExtents(*marks[0]->Structur);
  EXPECT_NEAR(mark.TopRight.y, 0, 0.001);
  EXPECT_LT(mark.BottomLeft.y, dimsBottom);
}

TEST_F(ContourDrawersTest, BlankContourIsDrawnInItsLineTypeAndGivesItsBounds)
{
  T2DElemList blank;
  blank.AddRectangle(T2DPoint{-5, -5}, T2DPoint{605, 405});
  D.SetContWithOutButts(blank);
  Adv().ContourBlankType = cbtDraw;
  Adv().ContourLineType = 4;
  D.Draw();
  const auto blocks = Blocks(D.DrBufer(), "Контур заготовки");
  ASSERT_EQ(blocks.size(), 1u);
  for (TLin* l : AllOf<TLin>(*blocks[0]->Structur)) {
    EXPECT_EQ(l->tipl, 4);
    EXPECT_EQ(l->ColorEl, Ctx().Drafting.LineColors[4]);
  }
  EXPECT_NEAR(D.FBoundsWithOutButts.Left.x, -5, 0.001);
  EXPECT_NEAR(D.FBoundsWithOutButts.Bottom.y, -5, 0.001);
  EXPECT_NEAR(D.FBoundsAll.Right.x, 605, 0.001);
  TBoundRect2P crop;
  D.ContourCropGabarits(crop);
  EXPECT_NEAR(crop.BottomLeft.x, -5, 0.001);
  TBoundRect2P part;
  D.ContourGabarits(part);
  EXPECT_NEAR(part.BottomLeft.x, 0, 0.001);
}

// Which contour the hole chains measure from: the first chain dimension of the bottom
// side runs from the left bound to the hole at x = 100.
TEST_F(ContourDrawersTest, HoleChainsMeasureFromTheChosenContour)
{
  struct TCase {
    TContourBlankType Blank;
    bool OtKromki;
    double FirstValue;
  };
  const TCase cases[] = {{cbtNotDraw, false, 100}, {cbtDraw, false, 105}, {cbtDraw, true, 100},
                         {cbtDraw2Layer, false, 105}};
  T2DElemList blank;
  blank.AddRectangle(T2DPoint{-5, -5}, T2DPoint{605, 405});
  D.SetContWithOutButts(blank);
  Hole(100, 50);
  Hole(300, 50);
  GiveHoles();
  D.FSizedBase = SizedBit(sLeft) | SizedBit(sBottom);
  Drawing().DrawFastSizes = true;
  for (const TCase& c : cases) {
    Adv().ContourBlankType = c.Blank;
    Drawing().DrawFastOtKromki = c.OtKromki;
    D.Draw();
    std::vector<double> values;
    for (TRazmer* r : Dimensions(D.DrBufer()))
      values.push_back(r->Zna);
    ASSERT_FALSE(values.empty());
    EXPECT_NE(std::find_if(values.begin(), values.end(), [&](double v) { return std::abs(v - c.FirstValue) < 0.001; }),
              values.end())
        << "blank " << c.Blank << " from edge " << c.OtKromki;
    // The other choice's value is not there.
    const double other = c.FirstValue == 100 ? 105 : 100;
    EXPECT_EQ(std::find_if(values.begin(), values.end(), [&](double v) { return std::abs(v - other) < 0.001; }),
              values.end())
        << "blank " << c.Blank << " from edge " << c.OtKromki;
  }
}

// The hole-group callouts stand beside the same contour the chains measure from.
TEST_F(ContourDrawersTest, HoleCalloutsFollowTheChosenContour)
{
  T2DElemList blank;
  blank.AddRectangle(T2DPoint{-50, -50}, T2DPoint{650, 450});
  D.SetContWithOutButts(blank);
  Hole(100, 50);
  Hole(300, 80);
  GiveHoles();
  // Callout groups go by fastener: the drawing object names them.
  TDrawingObj obj(nullptr);
  obj.HoleList().Add(Holes[0]->MakeCopy());
  D.FAdditionalData.DrawingObj = &obj;
  D.FSizedBase = L | B;
  Adv().HoleSpecznaksDraw = hsdBlind;
  const auto callouts = [&](TContourBlankType Blank, bool OtKromki) {
    Adv().ContourBlankType = Blank;
    Drawing().DrawFastOtKromki = OtKromki;
    D.Draw();
    TOblBufer only(ScratchLayerNumber);
    for (TSpecznak* s : AllOf<TSpecznak>(D.DrBufer()))
      if (s->nomspc == 47)
        only.Wrobl(*s);
    EXPECT_GT(only.Count(), 0);
    return LineExtents(only);
  };
  const TBoundRect2P part = callouts(cbtNotDraw, false);
  const TBoundRect2P fromEdge = callouts(cbtDraw, true);
  const TBoundRect2P fromBlank = callouts(cbtDraw, false);
  EXPECT_TRUE(part.Equals(fromEdge));
  EXPECT_FALSE(part.Equals(fromBlank));
  // Through holes get no callout when only blind ones are asked for.
  Adv().HoleSpecznaksDraw = hsdThrough;
  Adv().ContourBlankType = cbtNotDraw;
  D.Draw();
  EXPECT_EQ(D.FTextedHolesList.Count(), 0);
  Adv().HoleSpecznaksDraw = hsdBoth;
  D.Draw();
  EXPECT_EQ(D.FTextedHolesList.Count(), 1);
  D.FAdditionalData.DrawingObj = nullptr;
}

TEST_F(ContourDrawersTest, HiddenHolesAreLeftOutUnlessTheFilterDrawsThem)
{
  Hole(100, 100);
  Hole(200, 100, {0, 0, -1}, hdmBlind, 8, 12, true);
  GiveHoles();
  D.Draw();
  const auto count = [&] { return AllOf<TOkr>(D.DrBufer()).size(); };
  const size_t one = count();
  EXPECT_GT(one, 0u);
  Adv().FastFilter.DrawUnChecked = true;
  D.Draw();
  EXPECT_EQ(count(), 2 * one);
}

TEST_F(ContourDrawersTest, OverallDimensionsGoOutsideTheChains)
{
  Drawing().GabaritSize = gsDetail;
  D.Draw();
  auto dims = Dimensions(D.DrBufer());
  ASSERT_EQ(dims.size(), 2u);
  EXPECT_NEAR(dims[0]->Zna, 600, 0.001);
  EXPECT_NEAR(dims[1]->Zna, 400, 0.001);
  // Without chains on either side both go to the bottom and the left.
  const TBoundRect2P all = LineExtents(D.DrBufer());
  EXPECT_LT(all.BottomLeft.y, -0.001);
  EXPECT_LT(all.BottomLeft.x, -0.001);
  EXPECT_NEAR(all.TopRight.y, 400, 0.001);
}

struct TTransformCase {
  TSortAxis Axis;
  double Angle;
  TSizedBase BaseIn, BaseOut;
  bool Front, Rotated;
  TFurnTextureOrientation Texture;
};

class ContourTransformTest : public ContourDrawersTest, public testing::WithParamInterface<TTransformCase> {};

TEST_P(ContourTransformTest, BaseSidesFaceAndTextureFollowTheView)
{
  const TTransformCase& c = GetParam();
  D.FSizedBase = c.BaseIn;
  D.FTextureOrientation = ftoHorizontal;
  D.FPanelLowZ = 0;
  D.FPanelHighZ = 16;
  TFurnPlasticList facings(nullptr);
  facings.Add()->Side = fpfFront;
  D.SetPlasticList(facings);
  D.TransformData(c.Axis, c.Angle);
  EXPECT_EQ(D.FSizedBase, c.BaseOut);
  // The flags follow the geometry: each base edge of the rectangle (drawn from the
  // bottom edge counter-clockwise) lies on the side its flag now names.
  TBoundRect2P r;
  D.ContourGabarits(r);
  const TSizedGroup edges[] = {sBottom, sRight, sTop, sLeft};
  TSizedBase moved = 0;
  for (int i = 0; i < 4; ++i) {
    if (!HasSide(c.BaseIn, edges[i]))
      continue;
    const T2DPoint m = D.FContWithButts[i]->AsLine().LineCenter();
    if (std::abs(m.x - r.BottomLeft.x) < 1e-6)
      moved |= SizedBit(sLeft);
    else if (std::abs(m.x - r.TopRight.x) < 1e-6)
      moved |= SizedBit(sRight);
    else if (std::abs(m.y - r.TopRight.y) < 1e-6)
      moved |= SizedBit(sTop);
    else
      moved |= SizedBit(sBottom);
  }
  EXPECT_EQ(D.FSizedBase, moved);
  EXPECT_EQ(D.FIsFrontSide, c.Front);
  EXPECT_EQ(D.FIsRotated, c.Rotated);
  EXPECT_EQ(D.FTextureOrientation, c.Texture);
  EXPECT_EQ(D.FPlasticList.Plastics(0)->Side, c.Axis == sNone ? fpfFront : fpfBack);
  if (c.Axis == sNone) {
    EXPECT_DOUBLE_EQ(D.FPanelLowZ, 0);
    EXPECT_DOUBLE_EQ(D.FPanelHighZ, 16);
  } else {
    EXPECT_DOUBLE_EQ(D.FPanelLowZ, -16);
    EXPECT_DOUBLE_EQ(D.FPanelHighZ, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContourTransformTest,
    testing::Values(TTransformCase{sNone, 0, L | B, L | B, true, false, ftoHorizontal},
                    TTransformCase{sNone, Pi / 2, L, B, true, true, ftoVertical},
                    TTransformCase{sNone, Pi / 2, L | T, B | L, true, true, ftoVertical},
                    TTransformCase{sNone, Pi, L | B, R | T, true, false, ftoHorizontal},
                    TTransformCase{sNone, 3 * Pi / 2, L, T, true, true, ftoVertical},
                    TTransformCase{sNone, -Pi / 2, L, T, true, true, ftoVertical},
                    TTransformCase{sAxisX, 0, L | B, R | B, false, false, ftoHorizontal},
                    TTransformCase{sAxisY, 0, L | B, L | T, false, false, ftoHorizontal},
                    TTransformCase{sAxisX, Pi / 2, L, B, false, true, ftoVertical},
                    TTransformCase{sAxisY, Pi / 2, L | T, T | L, false, true, ftoVertical},
                    TTransformCase{sAxisX, Pi, L | B, L | T, false, false, ftoHorizontal}));

TEST_F(ContourDrawersTest, TransformMovesContoursHolesAndBands)
{
  TDrilledHole* h = Hole(100, 50, {0, 0, -1});
  h->SetPosition({100, 50, 16});
  GiveHoles();
  AddButt(0, 1);
  D.TransformData(sNone, Pi / 2);
  // The bottom edge (0,0)-(600,0) now runs up the y axis.
  const T2DLine& first = D.FContWithButts[0]->AsLine();
  EXPECT_NEAR(first.Pos1.x, 0, 1e-9);
  EXPECT_NEAR(first.Pos2.x, 0, 1e-9);
  EXPECT_NEAR(first.Pos2.y, 600, 1e-9);
  EXPECT_NEAR(D.FAllHoles[0]->Position().x, -50, 1e-9);
  EXPECT_NEAR(D.FAllHoles[0]->Position().y, 100, 1e-9);
  EXPECT_NEAR(D.FAllHoles[0]->Position().z, 16, 1e-9);
  EXPECT_NEAR(D.FButtList.Items(0).Elem()->AsLine().Pos2.y, 600, 1e-9);
  // A mirror runs each element the other way but keeps their order for the bands.
  D.TransformData(sAxisX, 0);
  const T2DLine& mirrored = D.FContWithButts[0]->AsLine();
  EXPECT_NEAR(mirrored.Pos1.y, 600, 1e-9);
  EXPECT_NEAR(mirrored.Pos2.y, 0, 1e-9);
  EXPECT_NEAR(D.FAllHoles[0]->Position().x, 50, 1e-9);
  EXPECT_NEAR(D.FAllHoles[0]->Position().z, -16, 1e-9);
  EXPECT_NEAR(D.FAllHoles[0]->Direction().z, 1, 1e-9);
}

TEST_F(ContourDrawersTest, AssignCopiesTheViewButNotItsBoundsOrMainFlag)
{
  Hole(100, 100);
  GiveHoles();
  AddButt(1, 2);
  D.FSizedBase = L | T;
  D.FTextureOrientation = ftoVertical;
  D.FIsRotated = true;
  D.FIsFrontSide = false;
  D.FMainView = true;
  D.Draw();
  TContourDrawer copy;
  copy.Assign(D);
  EXPECT_EQ(copy.FContWithButts.Count(), 4);
  EXPECT_EQ(copy.FAllHoles.Count(), 1);
  EXPECT_NE(copy.FAllHoles[0], D.FAllHoles[0]);
  EXPECT_EQ(copy.FAllHolesNumbers, D.FAllHolesNumbers);
  EXPECT_EQ(copy.FButtList.Count(), 1);
  EXPECT_EQ(copy.FSizedBase, L | T);
  EXPECT_EQ(copy.FTextureOrientation, ftoVertical);
  EXPECT_TRUE(copy.FIsRotated);
  EXPECT_FALSE(copy.FIsFrontSide);
  EXPECT_EQ(copy.FPanelLinesColor, LinesColor);
  EXPECT_DOUBLE_EQ(copy.FPanelHighZ, 16);
  EXPECT_FALSE(copy.FMainView);
  EXPECT_DOUBLE_EQ(copy.FBoundsWithButts.Right.x, 0);
  // Transforming the copy leaves the original alone.
  copy.TransformData(sAxisX, 0);
  EXPECT_NEAR(D.FAllHoles[0]->Position().x, 100, 1e-9);
  EXPECT_NEAR(D.FContWithButts[0]->AsLine().Pos2.x, 600, 1e-9);
}

// Edge holes drilled into the bottom edge at mid-thickness (z 8) or off it (z 3).
class ContourEndViewsTest : public ContourDrawersTest {
protected:
  void SetUp() override
  {
    ContourDrawersTest::SetUp();
    Adv().DrawTorecViews = true;
    Drawing().DrawFastSizes = true;
    D.FMainView = true;
    D.FSizedBase = L | B;
  }
  TDrilledHole* EdgeHole(double X, double Z)
  {
    TDrilledHole* h = Hole(X, 0, {0, 1, 0}, hdmBlind, 8, 30);
    h->SetPosition({X, 0, Z});
    return h;
  }
};

TEST_F(ContourEndViewsTest, EdgeWithHolesGetsAnEndViewBelowTheMainView)
{
  EdgeHole(100, 8);
  EdgeHole(250, 8);
  Hole(300, 200);
  GiveHoles();
  D.Draw();
  const auto views = Blocks(D.DrBufer(), "Вид торца");
  ASSERT_EQ(views.size(), 1u);
  const TBoundRect2P face = LineExtents(*views[0]->Structur);
  EXPECT_NEAR(face.BottomLeft.x, 0, 0.001);
  EXPECT_NEAR(face.TopRight.x, 600, 0.001);
  EXPECT_NEAR(face.TopRight.y - face.BottomLeft.y, 16, 0.001);
  // Below everything else, the gap 2h on paper away.
  EXPECT_LT(face.TopRight.y, 0);
  // The two edge holes show as circles inside the end face.
  int inside = 0;
  for (TOkr* o : AllOf<TOkr>(D.DrBufer()))
    if (o->TOk.pl1.yp < face.TopRight.y + 0.001 && o->TOk.pl1.yp > face.BottomLeft.y - 0.001)
      ++inside;
  EXPECT_EQ(inside, 2);
}

// Each edge's view goes to its side of the main view: without the projection flag the
// bottom edge's below, the top edge's above, the left edge's to the left and the right
// edge's to the right; with it each goes to the opposite side.
TEST_F(ContourEndViewsTest, EachEdgeViewGoesToItsSide)
{
  struct TEdgeCase {
    T2DPoint At;
    TVector3d Dir;
  };
  const TEdgeCase edges[] = {{{100, 0}, {0, 1, 0}}, {{100, 400}, {0, -1, 0}}, {{0, 150}, {1, 0, 0}},
                             {{600, 150}, {-1, 0, 0}}};
  for (bool projection : {false, true}) {
    for (int k = 0; k < 4; ++k) {
      Holes.clear();
      Olds.clear();
      Hole(edges[k].At.x, edges[k].At.y, edges[k].Dir, hdmBlind, 8, 30)->SetPosition({edges[k].At.x, edges[k].At.y, 3});
      GiveHoles();
      Adv().DrawTorecViewsProjection = projection;
      D.Draw();
      const auto views = Blocks(D.DrBufer(), "Вид торца");
      ASSERT_EQ(views.size(), 1u) << k << " " << projection;
      const TBoundRect2P f = LineExtents(*views[0]->Structur);
      // 0 below, 1 above, 2 left, 3 right; the projection flag swaps the pairs.
      const int side = projection ? k ^ 1 : k;
      switch (side) {
      case 0: EXPECT_LT(f.TopRight.y, 0) << k << " " << projection; break;
      case 1: EXPECT_GT(f.BottomLeft.y, 400) << k << " " << projection; break;
      case 2: EXPECT_LT(f.TopRight.x, 0) << k << " " << projection; break;
      default: EXPECT_GT(f.BottomLeft.x, 600) << k << " " << projection; break;
      }
      // The face spans the edge and is as thick as the panel.
      const bool horizontal = k < 2;
      EXPECT_NEAR(horizontal ? f.Width() : f.Height(), horizontal ? 600 : 400, 0.001) << k;
      EXPECT_NEAR(horizontal ? f.Height() : f.Width(), 16, 0.001) << k;
    }
  }
}

TEST_F(ContourEndViewsTest, ProjectionPutsTheBottomEdgeViewAbove)
{
  Adv().DrawTorecViewsProjection = true;
  EdgeHole(100, 3);
  GiveHoles();
  D.Draw();
  const auto views = Blocks(D.DrBufer(), "Вид торца");
  ASSERT_EQ(views.size(), 1u);
  EXPECT_GT(LineExtents(*views[0]->Structur).BottomLeft.y, 400);
}

TEST_F(ContourEndViewsTest, CentredHolesOnlyGiveNoEndViewWhenOnlyOffCentreOnesCount)
{
  EdgeHole(100, 8);
  EdgeHole(200, 8.0005);
  GiveHoles();
  D.Draw();
  EXPECT_EQ(Blocks(D.DrBufer(), "Вид торца").size(), 1u);
  Adv().DrawTorecViewsForHolesNotCenterOnly = true;
  D.Draw();
  EXPECT_TRUE(Blocks(D.DrBufer(), "Вид торца").empty());
  // One hole off the middle brings the view back.
  EdgeHole(300, 3);
  GiveHoles();
  D.Draw();
  EXPECT_EQ(Blocks(D.DrBufer(), "Вид торца").size(), 1u);
}

TEST_F(ContourEndViewsTest, EndViewWithoutSizesIsNotDrawn)
{
  EdgeHole(100, 3);
  GiveHoles();
  D.FSizedBase = 0;
  D.Draw();
  EXPECT_TRUE(Blocks(D.DrBufer(), "Вид торца").empty());
  // Hidden holes make no size either.
  D.FSizedBase = L | B;
  Holes.clear();
  Olds.clear();
  Hole(100, 0, {0, 1, 0}, hdmBlind, 8, 30, true)->SetPosition({100, 0, 3});
  GiveHoles();
  D.Draw();
  EXPECT_TRUE(Blocks(D.DrBufer(), "Вид торца").empty());
}

TEST_F(ContourEndViewsTest, OnlyTheMainViewDrawsEndViews)
{
  EdgeHole(100, 3);
  GiveHoles();
  D.FMainView = false;
  D.Draw();
  EXPECT_TRUE(Blocks(D.DrBufer(), "Вид торца").empty());
}

TEST_F(ContourDrawersTest, TextureArrowsSitInTheMiddleThirds)
{
  TTexturDirectionDrawer t;
  t.Rect = {{0, 150}, {600, 150}, {300, 300}, {300, 0}};
  t.TextureOrientation = ftoHorizontal;
  t.DrawAsArrows();
  auto lines = AllOf<TLin>(t.DrBufer());
  ASSERT_EQ(lines.size(), 2u);
  for (TLin* l : lines) {
    EXPECT_EQ(l->tipl, 2);
    EXPECT_EQ(l->ColorEl, MakePColor(RgbColor(128, 128, 128), false));
    EXPECT_EQ(l->tipns, 1);
    EXPECT_EQ(l->tipks, 1);
    EXPECT_NEAR(std::min(l->Tli.pl1.xp, l->Tli.pl2.xp), 200, 1e-9);
    EXPECT_NEAR(std::max(l->Tli.pl1.xp, l->Tli.pl2.xp), 400, 1e-9);
  }
  EXPECT_NEAR(std::max(lines[0]->Tli.pl1.yp, lines[1]->Tli.pl1.yp), 180, 1e-9);
  EXPECT_NEAR(std::min(lines[0]->Tli.pl1.yp, lines[1]->Tli.pl1.yp), 120, 1e-9);

  TTexturDirectionDrawer v;
  v.Rect = t.Rect;
  v.TextureOrientation = ftoVertical;
  v.DrawAsArrows();
  lines = AllOf<TLin>(v.DrBufer());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(std::max(lines[0]->Tli.pl1.xp, lines[1]->Tli.pl1.xp), 360, 1e-9);
  EXPECT_NEAR(std::min(lines[0]->Tli.pl1.yp, lines[0]->Tli.pl2.yp), 100, 1e-9);

  TTexturDirectionDrawer none;
  none.Rect = t.Rect;
  none.TextureOrientation = ftoCustom;
  none.DrawAsArrows();
  EXPECT_EQ(Blocks(none.DrBufer(), "Направление текстуры").size(), 1u);
  EXPECT_TRUE(AllOf<TLin>(none.DrBufer()).empty());
}

TEST_F(ContourDrawersTest, ViewDrawsTheTextureMarkOnlyWhenAsked)
{
  D.FTextureOrientation = ftoVertical;
  D.Draw();
  EXPECT_TRUE(Blocks(D.DrBufer(), "Направление текстуры").empty());
  Adv().DrawTexturDirection = true;
  D.Draw();
  EXPECT_EQ(Blocks(D.DrBufer(), "Направление текстуры").size(), 1u);
  D.FTextureOrientation = ftoNone;
  D.Draw();
  EXPECT_TRUE(Blocks(D.DrBufer(), "Направление текстуры").empty());
}

TEST_F(ContourDrawersTest, TurnedOverNoteOnlyInTheContourEditorForTheBackFace)
{
  const auto notes = [&] {
    int n = 0;
    for (TText* t : AllOf<TText>(D.DrBufer()))
      n += t->Tte.txt == "Перевернута";
    return n;
  };
  CreateDrawingsParams().ContourEditorSet().Drawing.Advanced.DrawSideText = true;
  D.FIsFrontSide = false;
  D.Draw();
  EXPECT_EQ(notes(), 0);
  {
    TDrawingModeGuard mode(CreateDrawingsParams(), TDrawingMode::dmContourEditor);
    D.Draw();
    EXPECT_EQ(notes(), 1);
    D.FIsFrontSide = true;
    D.Draw();
    EXPECT_EQ(notes(), 0);
  }
}

TEST_F(ContourDrawersTest, GroupDrawsLeftRightBottomAndFreesOnlyWhatItHolds)
{
  TContourDrawers group(true);
  ASSERT_NE(group.LeftDrawer(), nullptr);
  ASSERT_NE(group.RightDrawer(), nullptr);
  ASSERT_NE(group.BottomDrawer(), nullptr);
  group.ClearBottomDrawer();
  EXPECT_EQ(group.BottomDrawer(), nullptr);
  // The master drawer is only referred to as the left view.
  D.Draw();
  group.SetLeftDrawerRef(&D);
  T2DElemList small;
  small.AddRectangle(T2DPoint{0, 0}, T2DPoint{10, 10});
  group.RightDrawer()->SetContWithButts(small);
  group.RightDrawer()->Draw();
  group.Draw();
  const int expected = D.DrBufer().Count() + group.RightDrawer()->DrBufer().Count();
  EXPECT_EQ(group.DrBufer().Count(), expected);
  std::unique_ptr<TContourDrawer> detached = group.DetachLeftDrawer();
  EXPECT_EQ(detached, nullptr);
  EXPECT_EQ(group.LeftDrawer(), nullptr);
  EXPECT_EQ(D.DrBufer().Count() > 0, true);

  // Assign copies each drawer that both groups have.
  TContourDrawers other(true);
  other.Assign(group);
  EXPECT_EQ(other.RightDrawer()->FContWithButts.Count(), 4);
  EXPECT_EQ(other.LeftDrawer()->FContWithButts.Count(), 0);
  TContourDrawers empty(false);
  EXPECT_EQ(empty.LeftDrawer(), nullptr);
  empty.Draw();
  EXPECT_EQ(empty.DrBufer().Count(), 0);
}

TEST_F(ContourDrawersTest, BentPanelSectionHasBothFacesFacingsAndClosedEnds)
{
  TFurnPanel& panel = *TObject3D::CreateOwned<TFurnPanel>(DS.Model());
  panel.SetThickness(16);
  panel.Plastics().Add()->Thickness = 1;
  panel.Plastics().Plastics(0)->Side = fpfFront;
  TPanelBentViewDrawer bent;
  T2DElemList line;
  line.AddLine(0, 0, 200, 0);
  bent.SetBentContour(line);
  bent.Draw(panel);
  const auto blocks = Blocks(bent.DrBufer(), "Вид гнутой панели");
  ASSERT_EQ(blocks.size(), 1u);
  const auto lines = AllOf<TLin>(*blocks[0]->Structur);
  // Base face, other face, the facing's outer line and two end lines.
  ASSERT_EQ(lines.size(), 5u);
  std::vector<double> ys;
  for (TLin* l : lines)
    if (std::abs(l->Tli.pl1.yp - l->Tli.pl2.yp) < 1e-9)
      ys.push_back(l->Tli.pl1.yp);
  std::sort(ys.begin(), ys.end());
  ASSERT_EQ(ys.size(), 3u);
  EXPECT_NEAR(std::abs(ys[2] - ys[0]), 17, 1e-6);
  // The ends join the outermost lines: each spans the full 17.
  int ends = 0;
  for (TLin* l : lines)
    if (std::abs(l->Tli.pl1.xp - l->Tli.pl2.xp) < 1e-9) {
      ++ends;
      EXPECT_NEAR(std::abs(l->Tli.pl1.yp - l->Tli.pl2.yp), 17, 1e-6);
    }
  EXPECT_EQ(ends, 2);
  // The caption stands above the outline.
  const auto texts = AllOf<TText>(bent.DrBufer());
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->Tte.txt, "Вид гнутой панели");
  EXPECT_GT(texts[0]->Tte.tp.yp, ys[2]);

  // Facings on both sides with an interlayer, for either bend direction: the outline
  // spans panel, facings and interlayers, and the ends join the outermost lines.
  panel.Plastics().Add()->Thickness = 0.5;
  panel.Plastics().Plastics(1)->Side = fpfBack;
  panel.SetInterlayerThickness(0.2);
  std::vector<double> tops;
  for (TFurnPanelFaceType dir : {fpfFront, fpfBack}) {
    panel.SetBentDirection(dir);
    TPanelBentViewDrawer both;
    both.SetBentContour(line);
    both.Draw(panel);
    std::vector<double> levels;
    std::vector<TLin*> ends2;
    for (TLin* l : AllOf<TLin>(both.DrBufer())) {
      if (std::abs(l->Tli.pl1.yp - l->Tli.pl2.yp) < 1e-9 && std::abs(l->Tli.pl1.xp - l->Tli.pl2.xp) > 100)
        levels.push_back(l->Tli.pl1.yp);
      else if (std::abs(l->Tli.pl1.xp - l->Tli.pl2.xp) < 1e-9)
        ends2.push_back(l);
    }
    std::sort(levels.begin(), levels.end());
    ASSERT_EQ(levels.size(), 4u) << dir;
    EXPECT_NEAR(levels[3] - levels[0], 16 + 1.2 + 0.7, 1e-6) << dir;
    // The base line stays where it is, between the facings.
    EXPECT_LT(levels[0], -1e-9);
    EXPECT_GT(levels[3], 1e-9);
    ASSERT_EQ(ends2.size(), 2u) << dir;
    for (TLin* l : ends2)
      EXPECT_NEAR(std::abs(l->Tli.pl1.yp - l->Tli.pl2.yp), 17.9, 1e-6) << dir;
    tops.push_back(levels[3]);
  }
  // The bend direction puts the panel's body on the other side of the base line.
  EXPECT_GT(std::abs(tops[0] - tops[1]), 10);

  // A mirror on y turns the other face to the other side of the base line.
  TPanelBentViewDrawer copy;
  copy.Assign(bent);
  copy.Transform(sAxisX, 0);
  EXPECT_NEAR(copy.FBentContour[0]->AsLine().Pos1.x, -200, 1e-9);
}

namespace {

// The legend as the contour drawer sees it: a new row per kind and file.
class TFakeLegend : public ITableFGR {
public:
  TCustomItemDrawer* Add(const std::string& FileName, const TMvrHoleSymbol&, TTableFGRHoleType HoleType) override
  {
    for (const auto& [file, kind] : Rows)
      if (file == FileName && kind == HoleType)
        return nullptr;
    Rows.emplace_back(FileName, HoleType);
    Pictures.push_back(std::make_unique<TCustomItemDrawer>());
    return Pictures.back().get();
  }
  std::vector<std::pair<std::string, TTableFGRHoleType>> Rows;
  std::vector<std::unique_ptr<TCustomItemDrawer>> Pictures;
};

} // namespace

TEST_F(ContourDrawersTest, LegendGetsOneRowPerSymbolFragmentAndKind)
{
  TOblBufer sym(ScratchLayerNumber);
  AddOkr(sym, TOkrSpec{.LineType = 1, .Circle = {{0, 0}, 4}});
  const std::string face = (Dir / "face.frw").string(), back = (Dir / "back.frw").string(),
                    through = (Dir / "through.frw").string();
  for (const std::string& f : {face, back, through})
    TRWFiles::WriteFrgToFile(sym, f, TFrgPlacement{{0, 0}, 1, 3.5});
  sym.AllClear();
  TMvrFastSymbol& fs = *CreateDrawingsParams().FastSymbols.Items.emplace_back(std::make_unique<TMvrFastSymbol>());
  fs.Name = Fast->Name();
  TMvrHoleSymbol& blind = fs.AddHole();
  blind.Diameter = 8;
  blind.Depth = 12;
  blind.Blind = true;
  blind.FrontFragment = face;
  blind.BackFragment = back;
  TMvrHoleSymbol& thru = fs.AddHole();
  thru.Diameter = 5;
  thru.Blind = false;
  thru.FrontFragment = through;
  Hole(100, 100, {0, 0, -1});
  Hole(200, 100, {0, 0, -1});
  Hole(300, 100, {0, 0, 1});
  Hole(400, 100, {0, 0, -1}, hdmThrough, 5, 16);
  GiveHoles();

  TFakeLegend none;
  D.GetFRGItems(none, false);
  EXPECT_TRUE(none.Rows.empty());

  Adv().HolesFRGDraw = true;
  TFakeLegend all;
  D.GetFRGItems(all, false);
  ASSERT_EQ(all.Rows.size(), 3u);
  EXPECT_EQ(all.Rows[0], std::make_pair(face, tfhtFront));
  EXPECT_EQ(all.Rows[1], std::make_pair(back, tfhtBack));
  EXPECT_EQ(all.Rows[2], std::make_pair(through, tfhtSkvozn));
  EXPECT_GT(all.Pictures[0]->DrBufer().Count(), 0);
  TFakeLegend blindOnly;
  D.GetFRGItems(blindOnly, true);
  EXPECT_EQ(blindOnly.Rows.size(), 2u);
}

TEST_F(ContourDrawersTest, ViewWithoutContourDrawsNothingFarAway)
{
  D.SetContWithButts(T2DElemList());
  D.SetContWithOutButts(T2DElemList());
  Drawing().GabaritSize = gsDetail;
  Adv().DrawTexturDirection = true;
  Adv().ContourBlankType = cbtDraw;
  D.FTextureOrientation = ftoHorizontal;
  D.Draw();
  EXPECT_DOUBLE_EQ(D.FBoundsWithButts.Left.x, 0);
  EXPECT_DOUBLE_EQ(D.FBoundsWithOutButts.Top.y, 0);
  const TBoundRect2P all = LineExtents(D.DrBufer());
  // Either nothing at all or only things near the origin.
  for (double v : {all.BottomLeft.x, all.BottomLeft.y, all.TopRight.x, all.TopRight.y}) {
    if (std::abs(v) < 1e29) {
      EXPECT_LT(std::abs(v), 1000);
    }
  }
  for (TRazmer* r : Dimensions(D.DrBufer()))
    EXPECT_LT(std::abs(r->Zna), 1000);
}

// A groove's outline is drawn in every view in the panel's lines colour; the letter and
// the note only where the copy's mirror leaves them.
TEST_F(ContourDrawersTest, GrooveOutlinesInTheLinesColourMarksOnlyInTheUnmirroredView)
{
  Drawing().Advanced.CutsViewDraw = true;
  Drawing().Advanced.CutsDrawSpecznak = true;
  TFurnPanel& panel = *test_scenes::AddPanel(DS.Model(), {});
  std::unique_ptr<TFurnCut> groove(TFurnCut::CreateTemp(nullptr));
  groove->Name = "Паз под ДВП";
  groove->Trajectory().AddLine(T2DPoint{100, 200}, T2DPoint{500, 200});
  groove->Contour().AddRectangle(T2DPoint{-2, 8}, T2DPoint{2, panel.HighZ() + 1});
  TDrCutList cuts;
  ASSERT_NE(cuts.AddNew(*groove, panel, &Panel), nullptr);
  D.SetCutList(cuts);
  TContourDrawer second;
  second.Assign(D);
  second.TransformData(sAxisX, 0);

  const std::string caption = "Траектория паза \"Паз под ДВП\"";
  const auto signs = [](const TOblBufer& Buf, int Kind) {
    int n = 0;
    for (TSpecznak* s : AllOf<TSpecznak>(Buf))
      n += s->nomspc == Kind;
    return n;
  };
  D.Draw();
  const auto outline = Blocks(D.DrBufer(), caption);
  ASSERT_EQ(outline.size(), 1u);
  // The outline's own lines, not those of the marks inside the block.
  std::vector<TLin*> lines;
  for (int i = 0; i < outline[0]->Structur->Count(); ++i)
    if (auto* l = dynamic_cast<TLin*>(outline[0]->Structur->Items(i)))
      lines.push_back(l);
  ASSERT_FALSE(lines.empty());
  for (TLin* l : lines) {
    EXPECT_TRUE(l->tipl == 1 || l->tipl == 3);
    EXPECT_EQ(l->ColorEl, LinesColor);
  }
  EXPECT_EQ(signs(D.DrBufer(), 40), 1);
  second.Draw();
  EXPECT_EQ(Blocks(second.DrBufer(), caption).size(), 1u);
  EXPECT_EQ(signs(second.DrBufer(), 40), 0);
  // The mirrored outline lies where the mirrored contour does.
  const TBoundRect2P mirrored = LineExtents(*Blocks(second.DrBufer(), caption)[0]->Structur);
  EXPECT_LT(mirrored.TopRight.x, -99);
}

TEST_F(ContourDrawersTest, LineTypeBeyondTheColourTableIsDrawnByLayer)
{
  AddButt(0, 1);
  Adv().ButtsLineType = 40;
  Adv().ContourBlankType = cbtDraw;
  Adv().ContourLineType = 200;
  D.Draw();
  const auto part = Blocks(D.DrBufer(), "Контур детали");
  ASSERT_EQ(part.size(), 1u);
  EXPECT_EQ(part[0]->Structur->Items(0)->tipl, 40);
  EXPECT_TRUE(part[0]->Structur->Items(0)->ColorEl.PoSloy);
  const auto blank = Blocks(D.DrBufer(), "Контур заготовки");
  ASSERT_EQ(blank.size(), 1u);
  EXPECT_EQ(blank[0]->Structur->Items(0)->tipl, 200);
}

// A finely split outline with many seeded holes: whatever the view's mirror and turn,
// every hole stays inside the part contour, the blank contour turns with it, a mirror
// moves each face hole to the other face, and the view draws every hole once.
TEST_F(ContourDrawersTest, HolesStayInsideTheContourThroughEveryViewTransform)
{
  T2DElemList noisy;
  NoisyRectangle(noisy, 900, 500, 7);
  D.SetContWithButts(noisy);
  D.SetContWithOutButts(noisy);
  std::mt19937 rnd(5);
  std::uniform_real_distribution<double> x(20, 880), y(20, 480);
  for (int i = 0; i < 200; ++i)
    Hole(x(rnd), y(rnd), {0, 0, i % 2 ? -1.0 : 1.0})->SetPosition({x(rnd), y(rnd), i % 2 ? 16.0 : 0.0});
  GiveHoles();
  D.Draw();
  const size_t circles = AllOf<TOkr>(D.DrBufer()).size();
  ASSERT_GE(circles, 200u);
  const struct {
    TSortAxis Axis;
    double Angle;
  } views[] = {{sNone, Pi / 2}, {sAxisX, 0}, {sAxisY, Pi}, {sAxisX, 3 * Pi / 2}, {sNone, 0.3}};
  for (const auto& v : views) {
    TContourDrawer view;
    view.Assign(D);
    view.TransformData(v.Axis, v.Angle);
    for (int i = 0; i < view.FAllHoles.Count(); ++i) {
      const TDrilledHole& h = *view.FAllHoles[i];
      ASSERT_TRUE(view.FContWithButts.IsPointInside(h.Position().x, h.Position().y))
          << i << " axis " << v.Axis << " angle " << v.Angle << " at " << h.Position().x << " " << h.Position().y;
      const double dz = D.FAllHoles[i]->Direction().z;
      EXPECT_NEAR(h.Direction().z, v.Axis == sNone ? dz : -dz, 1e-9) << i;
    }
    TBoundRect2P part, crop;
    view.ContourGabarits(part);
    view.ContourCropGabarits(crop);
    EXPECT_TRUE(part.Equals(crop));
    view.Draw();
    EXPECT_EQ(AllOf<TOkr>(view.DrBufer()).size(), circles);
  }
}

namespace {

// The coordinate table as the hole drawer sees it: the place of each entry.
class TFakeHolesCoord : public ITableHolesCoord {
public:
  int GetIndexByAddr(const TDrilledHole* Hole) const override
  {
    for (size_t i = 0; i < Entries.size(); ++i)
      if (Entries[i] == Hole)
        return Places[i];
    return -1;
  }
  std::vector<const TDrilledHole*> Entries;
  std::vector<int> Places;
};

} // namespace

// Hole i of the view, and its copy in an end view, is numbered by entry i of the
// coordinate table's references.
TEST_F(ContourEndViewsTest, HoleNumbersComeFromTheViewsTableEntries)
{
  Adv().TableHolesCoordDraw = true;
  Adv().TableHolesCoordDrawHoleNumbers = true;
  Hole(300, 200);
  EdgeHole(100, 3);
  TDrilledHoles view = {Holes[0].get(), Holes[1].get()};
  D.SetAllHoles(view);
  // The table's entries are other objects than the view's holes.
  SizesScene::Hole(1, 1);
  SizesScene::Hole(2, 2);
  D.SetAllHolesNumbers({Holes[2].get(), Holes[3].get()});
  TFakeHolesCoord table;
  table.Entries = {Holes[2].get(), Holes[3].get()};
  table.Places = {4, 6};
  D.FAdditionalData.TableCoord = &table;
  D.Draw();
  std::vector<std::string> numbers;
  std::vector<double> heights;
  for (TText* t : AllOf<TText>(D.DrBufer()))
    if (t->Tte.txt == "5" || t->Tte.txt == "7") {
      numbers.push_back(t->Tte.txt);
      heights.push_back(t->Tte.tp.yp);
    }
  // "5" beside the face hole, "7" beside the edge hole and again in its end view below.
  ASSERT_EQ(numbers.size(), 3u);
  EXPECT_EQ(std::count(numbers.begin(), numbers.end(), "7"), 2);
  EXPECT_LT(*std::min_element(heights.begin(), heights.end()), 0);
  D.FAdditionalData.TableCoord = nullptr;
}
