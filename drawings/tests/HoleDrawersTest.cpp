// Hole, text and callout drawers written into the buffers of a windowless drafting
// workbench: line types, blocks, centre lines, edge channels, symbol fragments, number
// labels and the callouts of hole groups and assembly parts.
#include "drawings/drawers/HoleDrawers.h"

#include "draft2d/base/EditorContext.h"
#include "draft2d/elements/Annotation.h"
#include "draft2d/elements/FontRenderer.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/files/RWFiles.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draftcmds/engine/Workbench.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/drawers/DrawingSizes.h"
#include "drawings/drawers/FragmentCache.h"
#include "drawings/drawers/HoleTables.h"
#include "drawings/settings/SymbolTables.h"
#include "drawings/tests/BufferProbes.h"
#include "drawings/tests/SizesFixture.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "geometry/ElemList2D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "settings/MvrParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>
#include <random>



namespace {

constexpr double Pi = std::numbers::pi;

// The coordinate table as the hole drawer sees it: the place of each entry.
class TFakeHolesCoord : public ITableHolesCoord {
public:
  // A hole that was not entered gives -1, and the tests expect no label for it. Entries count from
  // 0, while the drawn label is one higher: index 6 is shown as "7".
  int GetIndexByAddr(const TDrilledHole* Hole) const override
  {
    const auto it = Index.find(Hole);
    return it == Index.end() ? -1 : it->second;
  }
  // Keyed by address, so two holes of equal place and size are still separate entries. A test
  // fills it before it draws.
  std::map<const TDrilledHole*, int> Index;
};

// Tests built on this fixture make a hole, change the settings in place, run the drawer through
// DrawHole() and read the elements back from its buffer. A test that depends on a switch sets it
// itself before drawing.
class HoleDrawersTest : public SizesScene {
protected:
  // Scale of the view, 0.5 in this scene. A length given on paper is divided by it to get the
  // length in the view, so 3 on paper become 6.
  double S() { return Ctx().Drafting.MstbTek; }
  // Text height on paper, 3.5 here; divided by S() it is 7 in the view.
  double H() { return Ctx().ParRaz80.htxtrn; }
  TCreateDrawingsParamsDrawingAdvanced& Adv() { return Drawing().Advanced; }

  // Passes on just x and y of Pos, so the third coordinate given by the tests has no effect. The
  // call is qualified because this method hides the one of the base class.
  TDrilledHole* Hole(TVector3d Pos, TVector3d Dir, THoleDrillMode Mode, double D = 8, double Depth = 12)
  {
    return SizesScene::Hole(Pos.x, Pos.y, Dir, Mode, D, Depth);
  }

  // The fastener's symbol of its blind 8x12 holes, without fragments yet.
  TMvrHoleSymbol& Symbol()
  {
    // The list owns the symbol through a unique_ptr, so fs refers to a heap object that stays in
    // place when the list grows.
    TMvrFastSymbol& fs = *CreateDrawingsParams().FastSymbols.Items.emplace_back(std::make_unique<TMvrFastSymbol>());
    fs.Name = Fast->Name();
    TMvrHoleSymbol& hs = fs.AddHole();
    hs.Diameter = 8;
    hs.Depth = 12;
    hs.Blind = true;
    // Returned by reference so that a test can set the fragment files afterwards, and change them
    // between two draws.
    return hs;
  }

  // Draws one hole the way the contour drawer does.
  void DrawHole(THoleDrawer& D, const TDrilledHole* H)
  {
    // One drawer serves several holes in a test, so its buffer is emptied first and the counts
    // cover this hole alone. Inside this method H is the hole and hides the text height H().
    D.Clear();
    D.FHole = H;
    Data.HoleAddrInTableCoord = H;
    // The drawer gets a pointer to the fixture's member, which outlives the drawers local to the
    // tests. What a test changes in Data is therefore seen by the next draw.
    D.FData = &Data;
    D.Draw();
  }

  TContourDrawerAddData Data;
  TFakeHolesCoord Coord;
};

// Takes the first block and does not check that there is no second one; a test that needs exactly
// one also checks Count().
TBlock* OnlyBlock(const TOblBufer& B) { return buffer_probe::FirstBlock(B); }
using buffer_probe::Of;

// Each axis is compared on its own and strictly, so points that differ by 0.0009 in both x and y
// still match at the default tolerance.
bool Near(const Pnt& A, const Pnt& B, double Tol = 0.001)
{
  return std::abs(A.xp - B.xp) < Tol && std::abs(A.yp - B.yp) < Tol;
}

// Whether a line joins A and B, either way round.
bool HasLine(const std::vector<TLin*>& Lines, const Pnt& A, const Pnt& B, int LineType)
{
  // Both ends and the line type have to match. A longer line that merely runs through A and B does
  // not count.
  for (const TLin* l : Lines)
    if (l->tipl == LineType &&
        ((Near(l->Tli.pl1, A) && Near(l->Tli.pl2, B)) || (Near(l->Tli.pl1, B) && Near(l->Tli.pl2, A))))
      return true;
  return false;
}

// Drilling directions square to the view. For blind holes they decide the line type: Front gives
// 1, Back gives 3.
const TVector3d Front{0, 0, -1}, Back{0, 0, 1};

} // namespace

// Blind drilling along Back is the one combination of the four that gives line type 3; a through
// hole keeps type 1 from either face.
TEST_F(HoleDrawersTest, FaceHoleLineTypeFollowsTheDrillingModeAndFace)
{
  struct Case {
    TVector3d Dir;
    THoleDrillMode Mode;
    int LineType;
    const char* Caption;
  };
  // All four holes are made 8 wide and 12 deep, yet the depth appears in the caption of the blind
  // ones only: "D=8x12" against "D=8".
  const Case cases[] = {
      {Back, hdmThrough, 1, "Отверстие D=8 (Шкант 8x30)"},
      {Back, hdmBlind, 3, "Отверстие D=8x12 (Шкант 8x30)"},
      {Front, hdmBlind, 1, "Отверстие D=8x12 (Шкант 8x30)"},
      {Front, hdmThrough, 1, "Отверстие D=8 (Шкант 8x30)"},
  };
  // Switched off explicitly, because the check at the end of the loop expects no lines beside the
  // circle.
  Adv().HoleAxisDraw = false;
  THoleDrawer d;
  for (const Case& c : cases) {
    DrawHole(d, Hole({30, 40, 0}, c.Dir, c.Mode));
    ASSERT_EQ(d.DrBufer().Count(), 1);
    TBlock* b = OnlyBlock(d.DrBufer());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Caption(), c.Caption);
    const auto circles = Of<TOkr>(*b->Inner());
    // A fatal check, since the lines below index the first circle and would read past an empty
    // vector.
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0]->tipl, c.LineType);
    // The colour table is indexed by line type, so type 3 has to come with entry 3.
    EXPECT_EQ(circles[0]->ColorEl, Ctx().Drafting.LineColors[static_cast<size_t>(c.LineType)]);
    EXPECT_TRUE(Near(circles[0]->TOk.pl1, {30, 40}));
    EXPECT_NEAR(circles[0]->TOk.RO, 4, 0.001);
    // No centre lines unless asked.
    EXPECT_TRUE(Of<TLin>(*b->Inner()).empty());
  }
}

TEST_F(HoleDrawersTest, CentreLinesReachTheAxisLengthOnPaperBeyondTheRadius)
{
  Adv().HoleAxisDraw = true;
  Adv().HoleAxisLength = 3;
  THoleDrawer d;
  // The diameter 10 replaces the default 8, which makes the radius 5 and lets the axis length be
  // told apart from it.
  DrawHole(d, Hole({30, 40, 0}, Front, hdmBlind, 10));
  TBlock* b = OnlyBlock(d.DrBufer());
  ASSERT_NE(b, nullptr);
  const auto lines = Of<TLin>(*b->Inner());
  ASSERT_EQ(lines.size(), 2u);
  const double r = 5 + 3 / S(); // 11 in the view at 1:2
  // With r = 11 the horizontal line runs from x 19 to 41 and the vertical one from y 29 to 51,
  // both in line type 4.
  EXPECT_TRUE(HasLine(lines, {30 - r, 40}, {30 + r, 40}, 4));
  EXPECT_TRUE(HasLine(lines, {30, 40 - r}, {30, 40 + r}, 4));
  EXPECT_EQ(lines[0]->ColorEl, Ctx().Drafting.LineColors[4]);
}

TEST_F(HoleDrawersTest, ShapedHoleIsItsContourMovedOntoTheCentre)
{
  T2DElemList slot;
  // The outline is given about the origin, 12 by 4. Moved by the hole's position (100, 50) it
  // covers 94 to 106 in x and 48 to 52 in y.
  slot.AddRectangle(-6, -2, 6, 2);
  TDrilledHole* h = Hole({100, 50, 0}, Back, hdmBlind);
  h->SetContour(&slot);
  // Centre lines are asked for on purpose: a hole with a contour of its own has to ignore this
  // setting, so the count below stays at four.
  Adv().HoleAxisDraw = true;
  THoleDrawer d;
  DrawHole(d, h);
  TBlock* b = OnlyBlock(d.DrBufer());
  ASSERT_NE(b, nullptr);
  const auto lines = Of<TLin>(*b->Inner());
  ASSERT_EQ(lines.size(), 4u); // the outline only: no centre lines, no circle
  EXPECT_TRUE(Of<TOkr>(*b->Inner()).empty());
  // The outline takes the line type a circle would have had: 3 for a blind hole drilled along
  // Back.
  EXPECT_TRUE(HasLine(lines, {94, 48}, {106, 48}, 3));
  EXPECT_TRUE(HasLine(lines, {106, 48}, {106, 52}, 3));
}

TEST_F(HoleDrawersTest, EdgeHoleIsADashedChannelAlongItsDirection)
{
  Adv().HoleAxisDraw = true;
  Adv().HoleAxisLength = 2;
  // Drilled into the edge at 30° in the view, 8 wide and 20 deep.
  const double a = 30 * Pi / 180;
  // The direction lies in the plane of the view, with z at 0. This is what makes it an edge hole,
  // drawn from the side as a channel instead of a circle.
  TDrilledHole* h = Hole({10, 20, 0}, {std::cos(a), std::sin(a), 0}, hdmBlind, 8, 20);
  THoleDrawer d;
  DrawHole(d, h);
  TBlock* b = OnlyBlock(d.DrBufer());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Caption(), "Торцевое отверстие");
  const auto lines = Of<TLin>(*b->Inner());
  // One axis, the two ends of the channel and its two long sides.
  ASSERT_EQ(lines.size(), 5u);
  // Turns channel coordinates into view coordinates: Along runs with the drilling direction,
  // Across at a right angle to it, both from the hole's position. For example, at(20, 4) is (10 +
  // 17.32 - 2, 20 + 10 + 3.46), about (25.32, 33.46).
  const auto at = [&](double Along, double Across) {
    return Pnt{10 + Along * std::cos(a) - Across * std::sin(a), 20 + Along * std::sin(a) + Across * std::cos(a)};
  };
  // 2 on paper are 4 in the view, so the axis runs from -4 to 24 along a channel that is 20 deep.
  const double over = 2 / S();
  EXPECT_TRUE(HasLine(lines, at(-over, 0), at(20 + over, 0), 4));
  EXPECT_TRUE(HasLine(lines, at(0, -4), at(0, 4), 3));
  EXPECT_TRUE(HasLine(lines, at(20, -4), at(20, 4), 3));
  EXPECT_TRUE(HasLine(lines, at(0, -4), at(20, -4), 3));
  EXPECT_TRUE(HasLine(lines, at(0, 4), at(20, 4), 3));
  // The colour is looked up by each line's own type, so the axis (4) and the channel (3) are
  // compared with different entries.
  for (const TLin* l : lines)
    EXPECT_EQ(l->ColorEl, Ctx().Drafting.LineColors[static_cast<size_t>(l->tipl)]);
}

TEST_F(HoleDrawersTest, NumberLabelPointsTowardsThePanel)
{
  Data.TableCoord = &Coord;
  // With the centre at the origin, the signs of a hole's x and y tell which quarter it lies in,
  // and with it the expected label direction.
  Data.ContourCenter = {0, 0};
  // Labels are a third smaller than other text: 2 * 3.5 / 3 = 2.33 on paper, which gives t = 4.67
  // in the view.
  const double h = 2 * H() / 3;
  const double t = h / S();
  struct Case {
    TVector3d Pos;
    double Deg;
    bool Right;
    bool Hanging;
  };
  // The angle leads from the hole back towards the centre. A hole at (50, 30), above and to the
  // right, gets its label at 225°, below and to the left. Right and Hanging say which corner of
  // the text meets the anchor, so that the text extends away from the hole.
  const Case cases[] = {
      {{50, 30, 0}, 225, true, true},
      {{-50, 30, 0}, 315, false, true},
      {{50, -30, 0}, 135, true, false},
      {{-50, -30, 0}, 45, false, false},
      // Level with the centre counts as below.
      {{50, 0, 0}, 135, true, false},
      {{-50, 0, 0}, 45, false, false},
  };
  Adv().TableHolesCoordDraw = true;
  Adv().TableHolesCoordDrawHoleNumbers = true;
  THoleDrawer d;
  int index = 0;
  for (const Case& c : cases) {
    TDrilledHole* hole = Hole(c.Pos, Front, hdmBlind);
    // The hole has to be in the table before it is drawn. Earlier holes stay in it, so the labels
    // run from "1" to "6".
    Coord.Index[hole] = index;
    DrawHole(d, hole);
    const auto texts = Of<TText>(d.DrBufer());
    ASSERT_EQ(texts.size(), 1u) << c.Deg;
    const std::string label = std::to_string(index + 1);
    EXPECT_EQ(texts[0]->Tte.txt, label);
    EXPECT_NEAR(texts[0]->Tte.hsim, h, 1e-9);
    const double w = GetTextWidth(Params->Text().FontName, false, label, h, 1);
    // Radius 4 plus a gap of 1.5 on paper, 3 in the view, gives 7. For the hole at (50, 30) the
    // anchor is 50 - 4.95 = 45.05 and 30 - 4.95 = 25.05.
    const double dist = 4 + 1.5 / S();
    Pnt anchor{c.Pos.x + dist * std::cos(c.Deg * Pi / 180), c.Pos.y + dist * std::sin(c.Deg * Pi / 180)};
    // The stored text point is the lower left corner. A text that has to end at the anchor
    // therefore starts one width earlier, and one that hangs below it starts one height lower. The
    // width is used as measured, while the height had to be divided by the scale.
    if (c.Right)
      anchor.xp -= w;
    if (c.Hanging)
      anchor.yp -= t;
    EXPECT_TRUE(Near(texts[0]->Tte.tp, anchor)) << c.Deg << ": " << texts[0]->Tte.tp.xp << " " << texts[0]->Tte.tp.yp;
    ++index;
  }
  // The first entry of the table is number 1.
  EXPECT_EQ(Of<TText>(d.DrBufer()).size(), 1u);
}

TEST_F(HoleDrawersTest, NoLabelOutsideTheTableOrWithoutBothSettings)
{
  Data.TableCoord = &Coord;
  TDrilledHole* inTable = Hole({50, 30, 0}, Front, hdmBlind);
  TDrilledHole* missing = Hole({60, 30, 0}, Front, hdmBlind);
  Coord.Index[inTable] = 0;
  THoleDrawer d;
  // Draws the hole anew and counts the labels. The result stays in the drawer's buffer, so the
  // text can still be read after the call.
  const auto texts = [&](TDrilledHole* Hole) {
    DrawHole(d, Hole);
    return Of<TText>(d.DrBufer()).size();
  };
  // Either switch alone gives no label, both together give one. The same hole and drawer are used
  // throughout, so nothing but the settings can account for the difference.
  Adv().TableHolesCoordDraw = true;
  Adv().TableHolesCoordDrawHoleNumbers = false;
  EXPECT_EQ(texts(inTable), 0u);
  Adv().TableHolesCoordDraw = false;
  Adv().TableHolesCoordDrawHoleNumbers = true;
  EXPECT_EQ(texts(inTable), 0u);
  Adv().TableHolesCoordDraw = true;
  EXPECT_EQ(texts(inTable), 1u);
  EXPECT_EQ(Of<TText>(d.DrBufer())[0]->Tte.txt, "1");
  // Both switches are still on here; the hole gets no label because the table answers -1 for it.
  EXPECT_EQ(texts(missing), 0u);
  // A view without a coordinate table labels nothing.
  Data.TableCoord = nullptr;
  EXPECT_EQ(texts(inTable), 0u);
}

TEST_F(HoleDrawersTest, AddDataCopyLeavesTheViewsCoordinateTable)
{
  TContourDrawerAddData a, b;
  // Serves as a distinct non-null address, which this test merely compares.
  TDrawingObj* obj = reinterpret_cast<TDrawingObj*>(&a);
  a.TableCoord = &Coord;
  a.DrawingObj = obj;
  a.ContourCenter = {3, 4};
  a.HoleAddrInTableCoord = Hole({0, 0, 0}, Front, hdmBlind);
  b.Assign(a);
  // The table pointer is the one field checked here that does not follow the copy, although it was
  // set in the source.
  EXPECT_EQ(b.TableCoord, nullptr);
  EXPECT_EQ(b.DrawingObj, obj);
  EXPECT_EQ(b.HoleAddrInTableCoord, a.HoleAddrInTableCoord);
  EXPECT_EQ(b.ContourCenter.y, 4);
}

TEST_F(HoleDrawersTest, SymbolHoleIsItsCachedFragmentScaledAndTurned)
{
  // The symbol fixture: a cross of two lines about its base point (5, 5), drawn at 1:1,
  // and a circle of radius 3 about the base.
  TOblBufer sym(ScratchLayerNumber);
  AddLin(sym, TLinSpec{.LineType = 1, .Seg = {{0, 5}, {10, 5}}});
  AddLin(sym, TLinSpec{.LineType = 1, .Seg = {{5, 0}, {5, 10}}});
  AddOkr(sym, TOkrSpec{.LineType = 2, .Circle = {{5, 5}, 3}});
  const std::string edgeFile = (Dir / "Edge8.frw").string();
  const std::string faceFile = (Dir / "Face8.frw").string();
  // Written with the base point (5, 5), the middle of the cross. It is this point, not the corner
  // of the drawing, that lands on the hole's centre.
  TRWFiles::WriteFrgToFile(sym, edgeFile, TFrgPlacement{{5, 5}, 1, 3.5});
  TRWFiles::WriteFrgToFile(sym, faceFile, TFrgPlacement{{5, 5}, 1, 3.5});
  sym.AllClear();
  TMvrHoleSymbol& hs = Symbol();
  hs.TorecFragment = edgeFile;
  hs.FrontFragment = faceFile;
  Adv().HolesFRGDraw = true;
  // Declared before the drawer, which keeps a pointer to it; locals are destroyed in reverse
  // order, so the cache outlives its user.
  TCachedFragments cache;
  THoleDrawer d(&cache);

  // Drilled along +y in the view: the symbol is turned a quarter.
  TDrilledHole* edge = Hole({100, 20, 0}, {0, 1, 0}, hdmBlind, 8, 12);
  DrawHole(d, edge);
  ASSERT_EQ(d.DrBufer().Count(), 1);
  TBlock* b = OnlyBlock(d.DrBufer());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Caption(), "Фрагмент отверстия");
  const auto lines = Of<TLin>(*b->Inner());
  const auto circles = Of<TOkr>(*b->Inner());
  // The horizontal arm is (-5, 0) to (5, 0) about the base. Doubled it is (-10, 0) to (10, 0),
  // turned a quarter (0, -10) to (0, 10), and at the hole it runs from (100, 10) to (100, 30). The
  // types 1 and 2 of the fragment are kept, not replaced by those of a drilled hole.
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(circles.size(), 1u);
  // Scale 1 / 0.5 = 2, a quarter turn about the hole centre.
  EXPECT_TRUE(HasLine(lines, {100, 10}, {100, 30}, 1));
  EXPECT_TRUE(HasLine(lines, {90, 20}, {110, 20}, 1));
  EXPECT_TRUE(Near(circles[0]->TOk.pl1, {100, 20}));
  EXPECT_NEAR(circles[0]->TOk.RO, 6, 0.001);

  // A face hole uses the front fragment without a turn; a hole the symbol does not
  // cover (another depth) is drawn as usual.
  DrawHole(d, Hole({0, 0, 0}, Front, hdmBlind, 8, 12));
  ASSERT_NE(OnlyBlock(d.DrBufer()), nullptr);
  EXPECT_EQ(OnlyBlock(d.DrBufer())->Caption(), "Фрагмент отверстия");
  // One entry for each of the two files, the edge and the face fragment.
  EXPECT_EQ(cache.Count(), 2);
  DrawHole(d, Hole({0, 0, 0}, Front, hdmBlind, 8, 14));
  EXPECT_EQ(OnlyBlock(d.DrBufer())->Caption(), "Отверстие D=8x14 (Шкант 8x30)");

  // A symbol file that vanished before it was cached: the plain drawing.
  hs.FrontFragment = (Dir / "gone.frw").string();
  // The symbol needs a path that was not used before: the earlier face fragment is already in the
  // cache and would not show the case of an absent file.
  DrawHole(d, Hole({0, 0, 0}, Front, hdmBlind, 8, 12));
  EXPECT_EQ(OnlyBlock(d.DrBufer())->Caption(), "Отверстие D=8x12 (Шкант 8x30)");
  // Without the setting the symbol is not used.
  Adv().HolesFRGDraw = false;
  // The hole that was drawn as a fragment above now falls back to the dashed channel.
  DrawHole(d, edge);
  EXPECT_EQ(OnlyBlock(d.DrBufer())->Caption(), "Торцевое отверстие");
}

TEST_F(HoleDrawersTest, FragmentHoleLabelStandsAtTheCornerOfItsExtents)
{
  TOblBufer sym(ScratchLayerNumber);
  // The base is the rectangle's lower left corner, so the whole fragment lies above and to the
  // right of the hole, on the side where the label is expected.
  AddRectangle(sym, TPColor{}, 1, {0, 0}, {10, 6});
  const std::string file = (Dir / "rect.frw").string();
  TRWFiles::WriteFrgToFile(sym, file, TFrgPlacement{{0, 0}, 1, 3.5});
  sym.AllClear();
  TMvrHoleSymbol& hs = Symbol();
  hs.FrontFragment = file;
  Adv().HolesFRGDraw = true;
  Adv().TableHolesCoordDraw = true;
  Adv().TableHolesCoordDrawHoleNumbers = true;
  Data.TableCoord = &Coord;
  Data.ContourCenter = {0, 0};
  TCachedFragments cache;
  THoleDrawer d(&cache);
  // Below and left of the centre: 45°, the upper right corner of the fragment.
  TDrilledHole* h = Hole({-100, -50, 0}, Front, hdmBlind);
  Coord.Index[h] = 6;
  DrawHole(d, h);
  const auto texts = Of<TText>(d.DrBufer());
  // The text starts exactly at the corner: unlike the label of a plain hole it keeps no gap, and
  // at 45° neither its width nor its height is subtracted.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->Tte.txt, "7");
  // The fragment's base at the hole, twice as large: it reaches (-80, -38).
  EXPECT_TRUE(Near(texts[0]->Tte.tp, {-80, -38})) << texts[0]->Tte.tp.xp << " " << texts[0]->Tte.tp.yp;
}

TEST_F(HoleDrawersTest, TextIsPlacedByItsAlignmentAndEmptyTextAddsNothing)
{
  TOblBufer b(ScratchLayerNumber);
  TTextDrawer::DrawText(b, "", {0, 0}, 5, taCenter, alClient);
  EXPECT_EQ(b.Count(), 0);
  const double w = GetTextWidth(Params->Text().FontName, false, "Текст 12", 5, 1);
  ASSERT_GT(w, 0);
  // The height 5 on paper is 10 in the view. The width needs no such division.
  const double t = 5 / S();
  struct Case {
    TAlignment H;
    TAlign V;
    double Dx, Dy;
  };
  // Offsets from the given point to the text's lower left corner. taRightJustify takes off the
  // whole width and taCenter half of it; alTop takes off the whole height, alClient half, while
  // alNone and alBottom leave y as it is.
  const Case cases[] = {
      {taLeftJustify, alNone, 0, 0},     {taRightJustify, alTop, -w, -t},
      {taCenter, alClient, -w / 2, -t / 2}, {taCenter, alBottom, -w / 2, 0},
  };
  for (const Case& c : cases) {
    b.AllClear();
    TTextDrawer::DrawText(b, "Текст 12", {10, 20}, 5, c.H, c.V);
    ASSERT_EQ(b.Count(), 1);
    auto* txt = dynamic_cast<TText*>(b.Items(0));
    ASSERT_NE(txt, nullptr);
    EXPECT_TRUE(Near(txt->Tte.tp, {10 + c.Dx, 20 + c.Dy}));
    // The element stores the height on paper; the scale affects just its placement.
    EXPECT_NEAR(txt->Tte.hsim, 5, 1e-12);
    EXPECT_NEAR(txt->Tte.nakstr, 0, 1e-12);
    EXPECT_FALSE(txt->Tte.Italic);
    EXPECT_EQ(txt->ColorEl, Ctx().Drafting.LineColors[2]);
  }
  b.AllClear();
}

TEST_F(HoleDrawersTest, GroupCalloutHasALeaderToEveryHoleAndAShelfToItsSide)
{
  std::vector<TDrilledHole*> group{Hole({10, 10, 0}, Front, hdmBlind), Hole({10, 40, 0}, Front, hdmBlind),
                                   Hole({10, 70, 0}, Front, hdmBlind)};
  TOblBufer out(ScratchLayerNumber);
  TSPCDrawer::Draw(out, {}, {0, 0}, sLeft);
  EXPECT_EQ(out.Count(), 0);
  // Drawing a callout may redirect the model's write buffer, so it has to be the same one again
  // after each call.
  TOblBufer* before = Model().OblWrite;
  for (const TSizedGroup g : {sLeft, sRight}) {
    out.AllClear();
    TSPCDrawer::Draw(out, group, {-50, 100}, g);
    EXPECT_EQ(Model().OblWrite, before);
    ASSERT_EQ(out.Count(), 1);
    auto* sign = dynamic_cast<TSpecznak*>(out.Items(0));
    ASSERT_NE(sign, nullptr);
    const auto lines = Of<TLin>(*sign->Inner());
    const auto texts = Of<TText>(*sign->Inner());
    // Three leaders, one for each hole, and the shelf that carries the text.
    ASSERT_EQ(lines.size(), 4u);
    ASSERT_EQ(texts.size(), 1u);
    for (const TDrilledHole* h : group) {
      EXPECT_TRUE(HasLine(lines, {-50, 100}, {h->Position().x, h->Position().y}, 2));
    }
    EXPECT_EQ(lines[0]->tipns, 1);
    EXPECT_TRUE(Near(lines[0]->Tli.pl1, {-50, 100}));
    const std::string text = texts[0]->Tte.txt;
    // Checks that the number of holes appears in the text without fixing the rest of its wording.
    EXPECT_NE(text.find("3"), std::string::npos);
    // The shelf is as long as the text plus 2 on paper, which is 4 in the view.
    const double len = 2 / S() + GetTextWidth(Ctx().ParRaz80.FontName, Ctx().ParRaz80.Italic, text, H(), 1);
    const double end = g == sRight ? -50 + len : -50 - len;
    EXPECT_TRUE(HasLine(lines, {-50, 100}, {end, 100}, 2));
    // The text starts 4 from the shelf's left end and 4 above it. That end is the anchor for a
    // right shelf and the far end for a left one, hence the minimum.
    EXPECT_TRUE(Near(texts[0]->Tte.tp, {std::min(-50.0, end) + 2 / S(), 100 + 2 / S()}));
    EXPECT_NEAR(texts[0]->Tte.hsim, H(), 1e-12);
  }
  out.AllClear();
}

TEST_F(HoleDrawersTest, ViewCalloutsGoBesideTheSideWithLessRoomAndStack)
{
  TTextedHolesList groups;
  groups.AddHolesGroup({Hole({10, 10, 0}, Front, hdmBlind)});
  groups.AddHolesGroup({Hole({20, 10, 0}, Back, hdmThrough), Hole({30, 10, 0}, Back, hdmThrough)});
  groups.AddHolesGroup({Hole({40, 10, 0}, Front, hdmBlind, 5)});
  // The points are left, right, top and bottom: the view reaches from 0 to 600 in x and from 0 to
  // 400 in y.
  const TBoundRect4P bounds{{0, 200}, {600, 200}, {300, 400}, {300, 0}};
  // Two text heights: 2 * 3.5 / 0.5 = 14 in the view.
  const double step = 2 * H() / S();

  // Gives the anchor of callout I, the start of its first leader. The check inside is not a fatal
  // one, because googletest allows those only in functions that return void.
  const auto first = [](const TOblBufer& B, int I) {
    auto* sign = dynamic_cast<TSpecznak*>(B.Items(I));
    EXPECT_NE(sign, nullptr);
    return sign ? Of<TLin>(*sign->Inner())[0]->Tli.pl1 : Pnt{};
  };
  TSizesList sizes;
  auto chain = [](double Height, TSizedGroup G) {
    auto s = std::make_unique<TSize>(G);
    s->SetHeight(Height);
    return s;
  };
  // Equal room: on the left, past the left chains and two steps more.
  CreateDrawingsParams().ActiveSet()->Drawing.GabaritSize = gsNone;
  sizes.LeftList().Add(chain(10, sLeft));
  sizes.RightList().Add(chain(10, sRight));
  TOblBufer out(ScratchLayerNumber);
  DrawTextedHolesSpecznaks(groups, bounds, SizedBit(sLeft) | SizedBit(sBottom), out, sizes);
  // The anchors lie at x = 0 - 10 - 28 = -38 and at y = 400, 386 and 372. With the base at the
  // bottom the stack starts at the top and goes down.
  ASSERT_EQ(out.Count(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(Near(first(out, i), {0 - 10 - 4 * H() / S(), 400 - i * step})) << i;

  // The overall dimensions take a step on the left (equal chain counts put them
  // there): now the right has less room.
  CreateDrawingsParams().ActiveSet()->Drawing.GabaritSize = gsDetail;
  out.AllClear();
  DrawTextedHolesSpecznaks(groups, bounds, SizedBit(sLeft) | SizedBit(sBottom), out, sizes);
  ASSERT_EQ(out.Count(), 3);
  // One step past the right chain: 600 + 10 + 14 = 624.
  EXPECT_TRUE(Near(first(out, 0), {600 + 10 + step, 400}));
  // Set back so that in the next case the added left chain alone decides the side.
  CreateDrawingsParams().ActiveSet()->Drawing.GabaritSize = gsNone;

  // More room taken on the left: to the right; the base on top stacks upwards.
  sizes.LeftList().Add(chain(15, sLeft));
  out.AllClear();
  DrawTextedHolesSpecznaks(groups, bounds, SizedBit(sRight) | SizedBit(sTop), out, sizes);
  ASSERT_EQ(out.Count(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(Near(first(out, i), {600 + 10 + step, 0 + i * step})) << i;
  // The shelf of a right callout points right.
  auto* sign = dynamic_cast<TSpecznak*>(out.Items(0));
  const auto lines = Of<TLin>(*sign->Inner());
  ASSERT_GE(lines.size(), 2u);
  EXPECT_GT(lines[1]->Tli.pl2.xp, lines[1]->Tli.pl1.xp);

  // Neither base side: all at y 0.
  out.AllClear();
  DrawTextedHolesSpecznaks(groups, bounds, SizedBit(sRight), out, sizes);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(first(out, i).yp, 0, 0.001);
  out.AllClear();
}

TEST_F(HoleDrawersTest, PositionCalloutsAndTheTextHeightAfterAFailure)
{
  TOblBufer out(ScratchLayerNumber);
  // The line break splits the string into two separate text elements inside one callout.
  TSPCDrawer::DrawAssembly(out, {0, 0}, {40, 30}, "12\r\n12а");
  EXPECT_DOUBLE_EQ(H(), 3.5);
  ASSERT_EQ(out.Count(), 1);
  auto* sign = dynamic_cast<TSpecznak*>(out.Items(0));
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->nomspc, 19);
  auto texts = Of<TText>(*sign->Inner());
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->Tte.txt, "12");
  EXPECT_EQ(texts[1]->Tte.txt, "12а");
  // Assembly callouts are written at twice the usual height, 2 * 3.5 = 7, while the shared setting
  // has to read 3.5 again after the call.
  EXPECT_NEAR(texts[0]->Tte.hsim, 7, 1e-12);

  // A panel with two facings: its position and a lettered line for each.
  auto* p = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
  p->SetArtPos("5");
  // Each facing adds one line below the position, lettered in the order of the Cyrillic alphabet.
  p->Plastics().Add();
  p->Plastics().Add();
  out.AllClear();
  TSPCDrawer::DrawAssembly(out, {0, 0}, {-40, 30}, *p);
  sign = dynamic_cast<TSpecznak*>(out.Items(0));
  ASSERT_NE(sign, nullptr);
  texts = Of<TText>(*sign->Inner());
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0]->Tte.txt, "5");
  EXPECT_EQ(texts[1]->Tte.txt, "5а");
  EXPECT_EQ(texts[2]->Tte.txt, "5б");

  // Failing half way (no drafting model to write into): the height comes back.
  TDraftModel* model = Ctx().Model;
  Ctx().Model = nullptr;
  // This check does not end the test when it fails, so the model is put back in either case and
  // the rest can go on drawing.
  EXPECT_ANY_THROW(TSPCDrawer::DrawAssembly(out, {0, 0}, {40, 30}, "1"));
  Ctx().Model = model;
  EXPECT_DOUBLE_EQ(H(), 3.5);

  out.AllClear();
  TSPCDrawer::DrawAssemblyCircle(out, {10, 10}, "7");
  sign = dynamic_cast<TSpecznak*>(out.Items(0));
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->nomspc, 52);
  const auto circles = Of<TOkr>(*sign->Inner());
  ASSERT_EQ(circles.size(), 1u);
  // The radius is one text height: 3.5 / 0.5 = 7 in the view.
  EXPECT_NEAR(circles[0]->TOk.RO, H() / S(), 0.001);
  EXPECT_EQ(circles[0]->tipl, 1);
  texts = Of<TText>(*sign->Inner());
  ASSERT_EQ(texts.size(), 1u);
  const double w = GetTextWidth(Ctx().ParRaz80.FontName, Ctx().ParRaz80.Italic, "7", H(), 1);
  // The text is centred on the circle: half its width to the left of x = 10, and half its height,
  // 3.5, below y = 10, which gives 6.5.
  EXPECT_TRUE(Near(texts[0]->Tte.tp, {10 - w / 2, 10 - H() / (2 * S())}));

  out.AllClear();
  TSPCDrawer::DrawAssemblyShelfCircle(out, {0, 0}, {60, 40}, "8");
  sign = dynamic_cast<TSpecznak*>(out.Items(0));
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->nomspc, 36);
  // The first of the two points is kept as the callout's own point.
  EXPECT_TRUE(Near(sign->Tp, {0, 0}));
  EXPECT_FALSE(Of<TOkr>(*sign->Inner()).empty());
  out.AllClear();
}
