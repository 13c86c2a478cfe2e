/*
 * Checks the searches inside one list of elements, the snap to characteristic points and
 * intersections, the cursor placement and the raster canvas. The searches take a set of kind codes
 * and a probe point and fill a Primitiv with the kind, address, distance and foot point of the
 * nearest element. Fake elements with simple geometry let the expected distances be worked out by
 * hand. The canvas tests draw through FContext.CanvasTek, flush, and then read pixels of the
 * image.
 */
#include "draft2d/view/QImageCanvas.h"
#include "draft2d/view/ViewDraw.h"
#include "draft2d/view/ViewSearch.h"
#include "draft2d/tests/ModelTestSupport.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The tests name these elements by index, so inserting one shifts the expected addresses. Adding
// one at the end still shifts the 5 that the estimate test expects.
class ViewSearch : public TModelTest {
protected:
  ViewSearch()
  {
    Layer.Add(FakeLine(0, 0, 10, 0));                                   // 0
    Layer.Add(FakeLine(0, 5, 10, 5));                                   // 1
    Layer.Add(FakeCircle(20, 0, 2));                                    // 2
    Layer.Add(std::make_unique<TFakeElem>(ElemPoint, LIN{{1, 1}, {1, 1}})); // 3
    Layer.Add(std::make_unique<TFakeElem>(ElemHatch, LIN{{0, 2}, {10, 2}})); // 4
  }
  TOblBufer Layer{1};
};

TElemTypes TypesOf(const std::vector<int>& Codes)
{
  TElemTypes t;
  for (int c : Codes)
    t.set(size_t(c));
  return t;
}

// For a case that finds nothing, Npr is 0, Min is SearchFar and Adres is not compared.
struct TFindCase {
  std::vector<int> Types;
  Pnt P;
  int Npr;
  int Adres;
  double Min;
};

class FindPrmInOblTable : public ViewSearch, public ::testing::WithParamInterface<TFindCase> {};

TEST_P(FindPrmInOblTable, NearestOfTheSelectedKinds)
{
  const TFindCase& c = GetParam();
  Primitiv prm;
  FindPrmInObl(Layer, TypesOf(c.Types), c.P, prm);
  EXPECT_EQ(prm.npr, c.Npr);
  EXPECT_DOUBLE_EQ(prm.MIN, c.Min);
  if (c.Npr != 0) {
    EXPECT_EQ(prm.adres, c.Adres);
    // Nothing in this layer is nested, so the address in the layer equals the address in the list
    // searched.
    EXPECT_EQ(prm.adrsloy, c.Adres);
    EXPECT_EQ(prm.OblAdres, &Layer);
    EXPECT_EQ(prm.nomsl, FContext.SloyTek);
  }
}

// Distances are to the outline: from (5, 0) the circle at (20, 0) of radius 2 is 15 - 2 = 13 away,
// and from (20, 3) it is 1 away. In the second row the point and the hatch are each 0.5 away, but
// code 0 does not select them, so the line at 1.5 wins. In the tie at (5, 2.5) the lines y = 0 and
// y = 5 are both 2.5 away.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindPrmInOblTable,
    ::testing::Values(TFindCase{{0}, {5, 1}, ElemLine, 0, 1.0},
                      // points and hatches only when asked for
                      TFindCase{{0}, {1, 1.5}, ElemLine, 0, 1.5}, TFindCase{{4}, {1, 1.5}, ElemPoint, 3, 0.5},
                      TFindCase{{6}, {5, 2.25}, ElemHatch, 4, 0.25}, TFindCase{{0, 6}, {5, 2.25}, ElemHatch, 4, 0.25},
                      TFindCase{{2}, {5, 0}, ElemCircle, 2, 13.0}, TFindCase{{1, 2, 3, 13}, {20, 3}, ElemCircle, 2, 1.0},
                      // a tie goes to the first in list order
                      TFindCase{{1}, {5, 2.5}, ElemLine, 0, 2.5},
                      // the ignored member changes nothing
                      TFindCase{{1, 33}, {5, 4}, ElemLine, 1, 1.0},
                      // no kind present: nothing
                      TFindCase{{5}, {5, 1}, 0, 0, SearchFar}, TFindCase{{9, 12}, {5, 1}, 0, 0, SearchFar}));

TEST_F(ViewSearch, FindPrmInOblCopiesGeometryAndSkipsHidden)
{
  Primitiv prm;
  Layer.Items(0)->jrk = true;
  FindPrmInObl(Layer, MakeElemTypes({1}), {3, -1}, prm);
  EXPECT_EQ(prm.L, (LIN{{0, 0}, {10, 0}}));
  EXPECT_EQ(prm.pl, (Pnt{3, 0}));
  EXPECT_TRUE(prm.jrk_swet);
  EXPECT_EQ(prm.ins, 0);
  Layer.Items(0)->TmpNotWidim = true;
  FindPrmInObl(Layer, MakeElemTypes({1}), {3, -1}, prm);
  EXPECT_EQ(prm.adres, 1);
  // 115: invisible elements are left out too
  Layer.Items(0)->TmpNotWidim = false;
  // TmpNotWidim is off again, so this skip comes from widim together with code 115.
  Layer.Items(0)->widim = false;
  FindPrmInObl(Layer, MakeElemTypes({1, 115}), {3, -1}, prm);
  EXPECT_EQ(prm.adres, 1);
}

TEST_F(ViewSearch, BlocksAreEnteredAndReportedByTheSet)
{
  TOblBufer layer(1);
  auto block = std::make_unique<TStructurs>(ElemBlock, TPColor{});
  block->Structur->Add(FakeLine(50, 50, 60, 50));
  block->Structur->Add(FakeLine(0, 10, 10, 10));
  // Taken before the move below, which leaves block null.
  const TOblBufer* inner = block->Structur.get();
  layer.Add(FakeLine(0, 20, 10, 20));
  layer.Add(std::move(block));
  const Pnt p{5, 11};
  struct TCase {
    std::vector<int> Types;
    const IDraftElemList* List;
    int Adres;
  };
  // The block is element 1 of the layer and the line hit is element 1 of the block, so adres is 1
  // either way and OblAdres tells the two apart. Code 1 alone reports the inner line; with 0 or 15
  // in the set the block's place in the layer is reported. The kind stays that of the line.
  for (const TCase& c : {TCase{{0}, &layer, 1}, TCase{{1}, inner, 1}, TCase{{15}, &layer, 1}, TCase{{1, 15}, &layer, 1}}) {
    Primitiv prm;
    FindPrmInObl(layer, TypesOf(c.Types), p, prm);
    EXPECT_EQ(prm.npr, ElemLine);
    EXPECT_DOUBLE_EQ(prm.MIN, 1.0);
    EXPECT_EQ(prm.OblAdres, c.List);
    EXPECT_EQ(prm.adres, c.Adres);
    EXPECT_EQ(prm.adrsloy, 1);
    EXPECT_EQ(prm.L, (LIN{{0, 10}, {10, 10}}));
  }
  // {15} takes only elements inside containers
  Primitiv prm;
  // The layer's own line y = 20 is only 1 away but is not inside a container, so the block's line
  // y = 10 is taken at 9.
  FindPrmInObl(layer, MakeElemTypes({15}), {5, 19}, prm);
  EXPECT_DOUBLE_EQ(prm.MIN, 9.0);
  // 115 leaves blocks out
  FindPrmInObl(layer, MakeElemTypes({1, 115}), p, prm);
  EXPECT_EQ(prm.adres, 0);
  EXPECT_DOUBLE_EQ(prm.MIN, 9.0);
}

TEST_F(ViewSearch, AnEstimateEndsTheSearchWhenAsked)
{
  // Placed far from the probe, so that it can win only by ending the search and not by distance.
  Layer.Add(std::make_unique<TFakeElem>(ElemEstimate, LIN{{100, 100}, {100, 100}}));
  Primitiv prm;
  FindPrmInObl(Layer, MakeElemTypes({0, 23}), {5, 1}, prm);
  EXPECT_EQ(prm.npr, ElemEstimate);
  EXPECT_EQ(prm.adres, 5);
  FindPrmInObl(Layer, MakeElemTypes({0}), {5, 1}, prm);
  EXPECT_EQ(prm.npr, ElemLine);
}

TEST_F(ViewSearch, FindPrmInBufMeasuresTopLevelElementsOnly)
{
  TOblBufer buf(ScratchLayerNumber);
  auto block = std::make_unique<TStructurs>(ElemBlock, TPColor{});
  block->Structur->Add(FakeLine(0, 1, 10, 1));
  buf.Add(std::move(block));
  buf.Add(FakeLine(0, 4, 10, 4));
  buf.Add(FakeLine(0, -4, 10, -4));
  Primitiv prm;
  // The block is measured by its own find operation and reported as the block.
  FindPrmInBuf(buf, MakeElemTypes({0}), {5, 0}, prm);
  EXPECT_EQ(prm.npr, ElemBlock);
  EXPECT_EQ(prm.ins, ElemBlock);
  EXPECT_EQ(prm.adres, 0);
  EXPECT_EQ(prm.adres_ins, 0);
  EXPECT_DOUBLE_EQ(prm.MIN, 1.0);
  EXPECT_EQ(prm.pl, (Pnt{5, 1}));
  // With the block hidden, the lines y = 4 and y = -4 remain, both 4 away.
  buf.Items(0)->TmpNotWidim = true;
  FindPrmInBuf(buf, MakeElemTypes({0}), {5, 0}, prm);
  EXPECT_EQ(prm.npr, ElemLine);
  EXPECT_EQ(prm.adres, 1); // the tie goes to the first
  EXPECT_DOUBLE_EQ(prm.MIN, 4.0);
  EXPECT_EQ(prm.pl, (Pnt{5, 4}));
  TOblBufer empty(ScratchLayerNumber);
  // prm still holds the previous hit, so these checks show that an empty list resets it.
  FindPrmInBuf(empty, MakeElemTypes({0}), {5, 0}, prm);
  EXPECT_EQ(prm.npr, 0);
  EXPECT_DOUBLE_EQ(prm.MIN, SearchFar);
}

TEST_F(ViewSearch, FindPrmTekSearchesTheCurrentLayerThenLayerZero)
{
  TOblOkn doc("d", 2.0);
  doc.Activate();
  // Read after Activate, which makes the document's layers the ones in FModel.OblSloi.
  TOblBufer& cur = *FModel.OblSloi[1];
  TOblBufer& zero = *FModel.OblSloi[0];
  cur.Add(FakeLine(0, 1, 10, 1));
  // The distances are 1 and 0.9995. Layer 0 has to be nearer by more than the tolerance to
  // displace the current layer.
  zero.Add(FakeLine(0, 1.0005, 10, 1.0005)); // nearer, but within the tolerance
  Primitiv prm;
  FindPrmTek(MakeElemTypes({0}), {5, 2}, true, prm);
  EXPECT_EQ(prm.OblAdres, &cur);
  EXPECT_EQ(prm.nomerwid, 1);
  EXPECT_DOUBLE_EQ(prm.mstbw, 2.0);
  // Now 0.5 away against 1, so layer 0 wins when the flag lets it take part.
  zero.Add(FakeLine(0, 1.5, 10, 1.5));
  FindPrmTek(MakeElemTypes({0}), {5, 2}, true, prm);
  EXPECT_EQ(prm.OblAdres, &zero);
  EXPECT_EQ(prm.adres, 1);
  FindPrmTek(MakeElemTypes({0}), {5, 2}, false, prm);
  EXPECT_EQ(prm.OblAdres, &cur);
  // the excluded element is passed over
  FindPrmTekEx(MakeElemTypes({0}), {5, 2}, &cur, 0, false, prm);
  // The excluded element was the layer's only one. A miss still fills in the view number and gives
  // the probe itself as the point.
  EXPECT_EQ(prm.npr, 0);
  EXPECT_DOUBLE_EQ(prm.MIN, SearchFar);
  EXPECT_EQ(prm.pl, (Pnt{5, 2}));
  EXPECT_EQ(prm.nomerwid, 1);
  cur.Add(std::make_unique<TFakeElem>(ElemEstimate, LIN{{5, 3}, {5, 3}}));
  // there an estimate is an ordinary candidate
  FindPrmTekEx(MakeElemTypes({23}), {5, 2}, &cur, 0, false, prm);
  EXPECT_EQ(prm.npr, ElemEstimate);
  EXPECT_DOUBLE_EQ(prm.MIN, 1.0);
  // nothing of the kind near
  FindPrmTek(MakeElemTypes({5}), {7, 7}, true, prm);
  EXPECT_EQ(prm.npr, 0);
  EXPECT_DOUBLE_EQ(prm.MIN, SearchFar);
  EXPECT_EQ(prm.pl, (Pnt{7, 7}));
}

struct TSnapCase {
  Pnt P;
  bool Ends;
  bool Middles;
  double Scale;
  Pnt Q;
};

class SnapTable : public ViewSearch, public ::testing::WithParamInterface<TSnapCase> {};

TEST_P(SnapTable, NearestCharacteristicPoint)
{
  TOblBufer l(1);
  l.Add(FakeLine(0, 0, 10, 0));
  // The upper half of a circle of radius 5, with its middle at (20, 5) and its centre at (20, 0).
  l.Add(FakeArc({true, {25, 0}, {15, 0}, {20, 0}}));
  l.Add(FakeCircle(40, 0, 3));
  l.Add(std::make_unique<TFakeElem>(ElemPoint, LIN{{0, 30}, {0, 30}}));
  // Its end (1, 1) coincides with the probe of the first case, so that case would fail if hidden
  // elements were not skipped.
  auto hidden = FakeLine(0, 1, 1, 1);
  hidden->TmpNotWidim = true;
  l.Add(std::move(hidden));
  const TSnapCase& c = GetParam();
  EXPECT_EQ(FindNearestSnapPnt(l, c.P, c.Ends, c.Middles, c.Scale), c.Q);
}

// Centres and points are offered even with both flags off, as the third and sixth rows show. From
// (19, 1) the arc's centre is nearer than its end (15, 0). The rows with scale 2 and 0.5 still
// expect the centre in unscaled coordinates.
INSTANTIATE_TEST_SUITE_P(Cases, SnapTable,
                         ::testing::Values(TSnapCase{{1, 1}, true, false, 1, {0, 0}},
                                           TSnapCase{{4, 1}, false, true, 1, {5, 0}},
                                           TSnapCase{{30, 1}, false, false, 1, {40, 0}},
                                           TSnapCase{{19, 4}, false, true, 1, {20, 5}},
                                           TSnapCase{{19, 1}, true, false, 1, {20, 0}},
                                           TSnapCase{{1, 25}, false, false, 1, {0, 30}},
                                           // both ends at 5: the first wins
                                           TSnapCase{{5, 3}, true, false, 1, {0, 0}},
                                           TSnapCase{{19, 1}, true, false, 2, {20, 0}},
                                           TSnapCase{{21, 1}, true, true, 0.5, {20, 0}}));

TEST_F(ViewSearch, SnapEntersStructuresAndAnEmptyListGivesTheOrigin)
{
  TOblBufer l(1);
  // With nothing to snap to, the result is the origin and not the probe.
  EXPECT_EQ(FindNearestSnapPnt(l, {5, 5}, true, true, 1), (Pnt{0, 0}));
  auto block = std::make_unique<TStructurs>(ElemBlock, TPColor{});
  block->Structur->Add(FakeLine(7, 7, 9, 9));
  l.Add(std::move(block));
  EXPECT_EQ(FindNearestSnapPnt(l, {5, 5}, true, false, 1), (Pnt{7, 7}));
}

TEST_F(ViewSearch, IntersectionSnapAcrossViewsInTheCurrentScale)
{
  Pnt q;
  // On failure q receives the probe, so a caller can use it either way.
  EXPECT_FALSE(FindIntersectionSnap({1, 1}, q)); // no document
  EXPECT_EQ(q, (Pnt{1, 1}));
  TOblOkn doc("d", 2.0);
  doc.Activate();
  TOblBufer& cur = *doc.Items(1)->Items(1);
  cur.Add(FakeLine(0, 0, 10, 0));
  // alone, the element crosses nothing: not itself either
  EXPECT_FALSE(FindIntersectionSnap({6.5, 0.2}, q));
  EXPECT_EQ(q, (Pnt{6.5, 0.2}));
  // The circle cuts the line at x = 2 and x = 4.
  cur.Add(FakeCircle(3, 0, 1));
  // the sheet view (scale 1) holds a line that is x = 7 in this view's scale
  doc.Items(0)->Items(1)->Add(FakeLine(14, -10, 14, 10));
  EXPECT_TRUE(FindIntersectionSnap({6.5, 0.2}, q));
  EXPECT_NEAR(q.xp, 7, 1e-9);
  EXPECT_NEAR(q.yp, 0, 1e-9);
  // Here the circle's crossing at x = 4 is 0.5 away along the line, nearer than those at 2 and 7.
  EXPECT_TRUE(FindIntersectionSnap({3.5, 0.2}, q));
  EXPECT_NEAR(q.xp, 4, 1e-9);
  EXPECT_NEAR(q.yp, 0, 1e-9);
  // a hidden view takes no part
  doc.Items(0)->SostW = 3;
  // Without the sheet's line the crossing at x = 7 is gone, and the next nearest is x = 4.
  EXPECT_TRUE(FindIntersectionSnap({6.5, 0.2}, q));
  EXPECT_NEAR(q.xp, 4, 1e-9);
}

// Shifts points by a fixed offset and records cursor moves, so the real pointer stays where it is.
class TFakePointer : public IDraftPointer {
public:
  TCanvasPoint Offset{100, 200};
  std::vector<TCanvasPoint> Moves;
  TCanvasPoint ToScreen(TCanvasPoint P) const override { return {P.x + Offset.x, P.y + Offset.y}; }
  void MoveCursor(TCanvasPoint S) override { Moves.push_back(S); }
};

TEST_F(ViewSearch, SetCursorAtMovesThePointerOnlyWhenAsked)
{
  EXPECT_EQ(SetCursorAt(3, 4, true), (TCanvasPoint{3, 4})); // no paint box: nothing
  TFakePointer pointer;
  FContext.PointerTek = &pointer;
  EXPECT_EQ(SetCursorAt(10, 20, false), (TCanvasPoint{110, 220}));
  EXPECT_TRUE(pointer.Moves.empty());
  SetCursorAt(10, 20, true);
  ASSERT_EQ(pointer.Moves.size(), 1u);
  EXPECT_EQ(pointer.Moves[0], (TCanvasPoint{110, 220}));
}

class RasterCanvas : public TEditorTest {
protected:
  static void SetUpTestSuite()
  {
    // QGuiApplication keeps references to argc and argv for as long as it lives, so they must
    // outlast this function.
    static int argc = 1;
    static char name[] = "draft2d_tests";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
      setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt allows one application object per process, so one that exists already is used and App
    // stays null.
    if (!QGuiApplication::instance())
      App = new QGuiApplication(argc, argv);
  }
  static inline QGuiApplication* App = nullptr;
};

TEST_F(RasterCanvas, SetPenGivesColourAndWidth)
{
  TQImageCanvas canvas(100, 100);
  SetPen(RgbColor(255, 0, 0), TPenMode::Copy, 5); // no canvas yet: nothing
  FContext.CanvasTek = &canvas;
  SetPen(RgbColor(255, 0, 0), TPenMode::Copy, 5);
  canvas.MoveTo(10, 50);
  canvas.LineTo(90, 50);
  // The width 5 stroke is centred on y = 50 and covers rows 48 to 52, so row 52 is red and row 55
  // is still white.
  SetPen(RgbColor(0, 0, 255), TPenMode::Copy, 1);
  canvas.MoveTo(50, 10);
  canvas.LineTo(50, 30);
  canvas.Flush();
  const QImage& im = canvas.Image();
  EXPECT_EQ(im.pixelColor(40, 50), QColor(255, 0, 0));
  EXPECT_EQ(im.pixelColor(40, 52), QColor(255, 0, 0));
  EXPECT_EQ(im.pixelColor(40, 55), QColor(Qt::white));
  EXPECT_EQ(im.pixelColor(50, 20), QColor(0, 0, 255));
  EXPECT_EQ(im.pixelColor(51, 20), QColor(Qt::white));
}

TEST_F(RasterCanvas, TextRunsInThePenColourFromTheBaseline)
{
  TQImageCanvas canvas(200, 80);
  FContext.CanvasTek = &canvas;
  SetPen(RgbColor(0, 0, 255), TPenMode::Copy, 1);
  canvas.TextOut(20, 50, "WMW");
  canvas.Flush();
  const QImage& im = canvas.Image();
  int ink = 0;
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x) {
      const QColor c = im.pixelColor(x, y);
      if (c == QColor(Qt::white))
        continue;
      ++ink;
      // Smoothed edges mix blue with white, which lowers red but not blue; a half-covered pixel is
      // about (128, 128, 255).
      EXPECT_GE(c.blue(), c.red()) << x << "," << y;
      // One pixel of slack to the left of the start at x = 20.
      EXPECT_GE(x, 19);
      EXPECT_LE(y, 50); // no descenders in these letters
    }
  // Without this the test would pass on a blank image, where the loop checks nothing.
  EXPECT_GT(ink, 20);
}

} // namespace
