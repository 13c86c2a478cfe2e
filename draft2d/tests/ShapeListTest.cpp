/*
 * Exercises an edit-point list numbered from 1: finding and snapping to points near the cursor,
 * adding and removing them, and filling the list from the editor's command points. Distances near
 * the cursor are given in screen pixels and turned into drawing units. Filling also highlights the
 * chosen element, and emptying through Cleer takes the highlight off again.
 */
#include "draft2d/base/Draft2DError.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/ShapeList.h"
#include "draft2d/tests/ElementsTestSupport.h"

namespace {

class ShapeList : public TElementsTest {
protected:
  // One pixel in drawing units: 96 pixels per inch at scale 1 and pixel factor 1.
  double Px() const { return PixelsToWorld(1); }
  Pnt At(double dx, double dy) const { return {FP.xp + dx * Px(), FP.yp + dy * Px()}; }
  TShapeList FList;
  Pnt FP{10, 10};
};

TEST_F(ShapeList, FindAcceptsALaterPointOnlyWhenNearerInBothCoordinates)
{
  // The coordinates are pixel offsets from FP, and nom is the number expected, 0 for none. In the
  // first row (2, 2) is nearer by straight distance, 2.83 against 3.16, yet loses because its x
  // offset is the larger. Offsets of 3.9 are within reach; 4 is not.
  struct {
    Pnt a, b;
    int nom;
  } cases[] = {{{1, 3}, {2, 2}, 1}, {{1, 3}, {0.5, 1}, 2}, {{5, 0}, {3.9, 3.9}, 2}, {{4, 0}, {0, 4}, 0}};
  for (const auto& c : cases) {
    TShapeList l;
    l.Add(At(c.a.xp, c.a.yp));
    l.Add(At(c.b.xp, c.b.yp));
    EXPECT_EQ(c.nom != 0, l.Find(FP));
    EXPECT_EQ(c.nom, l.nom);
  }
  TShapeList empty;
  EXPECT_FALSE(empty.Find(FP));
  EXPECT_EQ(0, empty.nom);
}

TEST_F(ShapeList, FindMoveSnapsOnceAndReleases)
{
  FList.Add({0, 0});
  FList.Add({100, 100});
  Pnt p{6 * Px(), 0};
  FList.FindMove(p);
  EXPECT_EQ((Pnt{6 * Px(), 0}), p); // beyond 5 pixels: free
  p = {4 * Px(), Px()};
  FList.FindMove(p);
  EXPECT_EQ((Pnt{0, 0}), p); // the first call within reach snaps
  // es marks the point as already snapped to; while it is set the cursor moves freely within
  // reach.
  EXPECT_TRUE(FList.Shapes(1).es);
  p = {3 * Px(), 2 * Px()};
  FList.FindMove(p);
  EXPECT_EQ((Pnt{3 * Px(), 2 * Px()}), p); // the following ones do not
  p = {20 * Px(), 0};
  FList.FindMove(p);
  EXPECT_FALSE(FList.Shapes(1).es); // moving away releases it
  // No reach limit applies here; (60, 40) is equally far from both points and the first one wins.
  EXPECT_EQ(1, FList.FindAny({60, 40}));
  EXPECT_EQ(2, FList.FindAny({60, 60}));
}

TEST_F(ShapeList, PointsAddDeleteAndCompare)
{
  FList.Add({1, 1});
  FList.AddNew({1, 1}); // found: kept once
  FList.Add({2, 2});
  FList.Add({3, 3});
  EXPECT_EQ(3, FList.Count());
  EXPECT_TRUE(FList.FindSowpali({1, 1.0005}));
  EXPECT_TRUE(FList.FindSowpali({3, 3}));
  EXPECT_FALSE(FList.FindSowpali({2, 2.01}));
  // Delete leaves the entry counted; DeletePnt takes it out and the later points move down by one.
  FList.Delete(2);
  EXPECT_EQ(3, FList.Count());
  FList.DeletePnt(2);
  EXPECT_EQ(2, FList.Count());
  EXPECT_EQ((Pnt{3, 3}), FList.Point(2));
  FList.UpdatePnt(2, {4, 4});
  EXPECT_EQ((Pnt{4, 4}), FList.Point(2));
  EXPECT_THROW(FList.Point(3), EDraft2DError);
}

TEST_F(ShapeList, InitEditsTheElementUnderTheCursorAndClearingUnhighlightsIt)
{
  TOblBufer layer{1};
  {
    auto b = NewBlock(layer, "B", false);
    AddLin(b.Target(), TLinSpec{.Seg = {{0, 0}, {10, 0}}});
  }
  AddLin(layer, TLinSpec{.Seg = {{0, 5}, {10, 5}}});
  Primitiv hit;
  hit.npr = ElemLine;
  hit.ins = ElemBlock;
  hit.OblAdres = &layer;
  hit.adres = 0;
  FContext.PrmMas[1] = hit;
  FContext.KomPnt[1] = {1, 1};
  FContext.KomPnt[2] = {2, 2};
  FContext.KomPnt[3] = {3, 3};
  FCanvas.Lines = 0;
  FList.InitMas(3);
  EXPECT_EQ(ElemBlock, FList.lod.npr); // the whole structure
  ASSERT_EQ(3, FList.Count());
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ((Pnt{double(i), double(i)}), FList.Point(i));
    EXPECT_TRUE(FList.Shapes(i).ris);
  }
  EXPECT_TRUE(layer.Items(0)->jrk);
  EXPECT_GT(FCanvas.Lines, 0);
  // Empties the list but leaves the highlight. The list is then filled again because Cleer takes
  // the highlight off only when there are points.
  FList.ClrForProp();
  EXPECT_EQ(0, FList.Count());
  EXPECT_TRUE(layer.Items(0)->jrk);
  FList.InitMas(2);
  FList.Cleer();
  EXPECT_FALSE(layer.Items(0)->jrk);
  // On an empty list clearing does nothing at all.
  layer.Items(0)->jrk = true;
  FList.Cleer();
  EXPECT_TRUE(layer.Items(0)->jrk);
}

TEST_F(ShapeList, EmptyingALayerClearsTheEditorsEditPoints)
{
  TOblBufer layer{1};
  AddLin(layer, TLinSpec{.Seg = {{0, 5}, {10, 5}}});
  // The point was not taken from this layer, yet emptying the layer clears the model's list.
  FModel.ShapeList2D->Add({1, 1});
  layer.AllDelet();
  EXPECT_EQ(0, FModel.ShapeList2D->Count());
}

} // namespace
