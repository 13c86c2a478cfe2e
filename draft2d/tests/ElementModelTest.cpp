/*
 * Exercises drafting elements and the buffers that hold them, from creation and insertion to
 * deletion, counting and extents. A numbered layer records itself and the index in an element it
 * takes in, while a scratch buffer leaves that reference as it is. What becomes of a deleted
 * element depends on the kind of buffer, on the KeepOnDelete flag and on an undo step being open
 * in the current document. Fake elements with counters for living instances and drawing calls make
 * ownership and redraws observable.
 */
#include "draft2d/base/ListIntersect.h"
#include "draft2d/model/OblBufer.h"
#include "draft2d/tests/ServicesTestSupport.h"
#include "draft2d/tests/ModelTestSupport.h"
#include "geometry/ListError.h"

#include <gtest/gtest.h>

namespace {

class ElementModel : public TModelTest {};

TEST_F(ElementModel, CreationOfThickAndPlainLines)
{
  // Line type 8 keeps the given thickness and sets both end styles to 0. Other types, such as 1
  // below, do the reverse: they keep the styles 3 and 4 and store -1 as the thickness.
  TElement thick(ElemLine, TPColor{}, 8, 3, 4, 0.7);
  EXPECT_EQ(thick.tipns, 0);
  EXPECT_EQ(thick.tipks, 0);
  EXPECT_DOUBLE_EQ(thick.tolst, 0.7);
  TElement plain(ElemLine, TPColor{}, 1, 3, 4, 0.7);
  EXPECT_EQ(plain.tipns, 3);
  EXPECT_EQ(plain.tipks, 4);
  EXPECT_DOUBLE_EQ(plain.tolst, -1.0);
  EXPECT_TRUE(plain.widim);
  EXPECT_TRUE(plain.EditEl);
}

TEST_F(ElementModel, NewLineTypeAndColour)
{
  TElement e(ElemLine, TPColor{5, false}, 1, 2, 2, 0);
  // Type 0 together with colour number -1 asks for no change, so the result is false and the type
  // stays 1.
  EXPECT_FALSE(e.NewTL_Color(0, TPColor{-1, false}));
  EXPECT_EQ(e.tipl, 1);
  // The thickness of type 8 comes from these settings at the moment of the change, so they must be
  // set first.
  FContext.DrawSettings.WidthCustom = 1.5;
  EXPECT_TRUE(e.NewTL_Color(8, TPColor{-1, false}));
  EXPECT_DOUBLE_EQ(e.tolst, 1.5);
  EXPECT_EQ(e.tipns, 2); // end styles stay
  EXPECT_EQ(e.ColorEl.Color, 5);
  // Same type and colour: nothing changes, the thickness stays.
  e.tolst = 0.3;
  // Without a real change the settings are not applied again; otherwise 1.5 would overwrite the
  // element's own 0.3.
  EXPECT_FALSE(e.NewTL_Color(8, e.ColorEl));
  EXPECT_DOUBLE_EQ(e.tolst, 0.3);
}

TEST_F(ElementModel, CopyKnowsItsOriginal)
{
  TOblBufer layer(1);
  TElement* a = layer.Add(FakeLine(0, 0, 1, 1));
  layer.Add(FakeLine(0, 0, 2, 2));
  std::unique_ptr<TElement> c = a->Copy();
  EXPECT_EQ(c->OriginalElem(), a);
  // The second line moves up to index 0, and the copy must not report the extracted element any
  // longer. From here on a serves as an address to compare, not to read through.
  layer.Extract(0);
  EXPECT_NE(c->OriginalElem(), a);
}

TEST_F(ElementModel, Predicates)
{
  TFakeElem frame(ElemBlock, {});
  frame.FCaption = "$$$Ramka";
  EXPECT_TRUE(IsRamkaBlock(&frame));
  // The caption must match exactly: different case, a trailing blank or an empty text makes it an
  // ordinary block.
  for (const char* other : {"$$$ramka", "$$$Ramka ", ""}) {
    frame.FCaption = other;
    EXPECT_FALSE(IsRamkaBlock(&frame)) << other;
  }
  EXPECT_FALSE(IsSborkaBlock(nullptr));
  TFakeElem assembly(ElemAssembly, {});
  // The type code alone does not make an assembly block; Param4 has to be set as well.
  EXPECT_FALSE(IsSborkaBlock(&assembly));
  assembly.Param4 = 1;
  EXPECT_TRUE(IsSborkaBlock(&assembly));

  TCountElems counts{};
  counts[0] = 3;
  counts[19] = 2;
  counts[39] = 7;
  // Codes start at 1 and counters at 0, so codes 1, 20 and 40 read 3, 2 and 7, which gives 12.
  // Codes 0, 41 and 100 have no counter and add nothing.
  EXPECT_EQ(SumCountElems(counts, MakeElemTypes({0, 1, 20, 40, 41, 100})), 12);
}

TEST_F(ElementModel, DraggedEndsKeepTheTypeCode)
{
  // A dragged arc is still an arc: furniture deletion and the counters never take it
  // for an assembly or a light.
  TOblBufer layer(1);
  auto arc = std::make_unique<TFakeElem>(ElemArc, LIN{{0, 0}, {1, 0}});
  arc->DragEnds = TDragEnds::ArcSecond;
  TFakeElem* a = static_cast<TFakeElem*>(layer.Add(std::move(arc)));
  auto line = FakeLine(0, 0, 5, 0);
  line->DragEnds = TDragEnds::LineSecond;
  TFakeElem* l = static_cast<TFakeElem*>(layer.Add(std::move(line)));
  layer.DeleteMebelElems();
  // Has to stop the test on failure: a and l point into the layer and would dangle if the deletion
  // had taken them.
  ASSERT_EQ(layer.Count(), 2);
  EXPECT_FALSE(layer.IsModel());
  EXPECT_EQ(layer.CountElems()[ElemArc - 1], 1);
  EXPECT_EQ(a->nom, ElemArc);
  // DragEnds selects the end to move: the second goes from (5, 0) to (7, 1), the first stays, and
  // the drag state is cleared afterwards.
  l->EditPnt(true, {5, 0}, {7, 1});
  EXPECT_EQ(l->Seg.pl2, (Pnt{7, 1}));
  EXPECT_EQ(l->Seg.pl1, (Pnt{0, 0}));
  EXPECT_EQ(l->DragEnds, TDragEnds::None);
  EXPECT_EQ(l->nom, ElemLine);
}

// One combination of buffer and state with the expected new owner. CallerGets and StepGets exclude
// each other; when both are false the element is destroyed and AliveAfter falls from 2 to 1.
struct TDeleteCase {
  const char* Name;
  uint16_t Number;  // layer number
  bool OpenUndo;
  bool Keep;
  bool CallerGets;  // the element comes back
  bool StepGets;    // the open step holds it
  int AliveAfter;
};

class BufferDelete : public ElementModel, public ::testing::WithParamInterface<TDeleteCase> {};

TEST_P(BufferDelete, OwnershipByBufferKind)
{
  const TDeleteCase& c = GetParam();
  TOblOkn doc("d", 1.0);
  // Delete finds the undo step through the current document. The pointer is reset at the end
  // because doc is local while the model belongs to the fixture.
  FModel.OknTek = &doc;
  int alive = 0;
  TOblBufer buf(c.Number);
  buf.Add(FakeLine(0, 0, 1, 0, &alive));
  buf.Add(FakeLine(0, 0, 2, 0, &alive));
  if (c.OpenUndo)
    doc.OblOtkat->Open();
  std::unique_ptr<TElement> back;
  {
    TKeepOnDeleteGuard keep(c.Keep);
    back = buf.Delete(1);
  }
  EXPECT_EQ(buf.Count(), 1);
  EXPECT_EQ(back != nullptr, c.CallerGets);
  if (c.StepGets) {
    // The step keeps the buffer, the index and the element itself, which is what putting it back
    // requires.
    const TElOblOtkat& r = doc.OblOtkat->Last()->OblOtkat.at(0);
    EXPECT_EQ(r.OblP, &buf);
    EXPECT_EQ(r.AdrP, 1);
    EXPECT_NE(r.Elem, nullptr);
  } else if (c.OpenUndo) {
    EXPECT_TRUE(doc.OblOtkat->Last()->OblOtkat.empty());
  }
  // Counted while back and the step still hold their element, so an element handed over counts as
  // alive.
  EXPECT_EQ(alive, c.AliveAfter);
  FModel.OknTek = nullptr;
}

// KeepOnDelete goes before an open step: the caller gets the element and the step stays empty.
// With number 1000 the buffer is a scratch one, which frees the element whether or not a step is
// open.
INSTANTIATE_TEST_SUITE_P(Kinds, BufferDelete,
                         ::testing::Values(TDeleteCase{"LayerNoStep", 1, false, false, true, false, 2},
                                           TDeleteCase{"LayerOpenStep", 1, true, false, false, true, 2},
                                           TDeleteCase{"ScratchFrees", 1000, false, false, false, false, 1},
                                           TDeleteCase{"ScratchWithStepFrees", 1000, true, false, false, false, 1},
                                           TDeleteCase{"KeepOnDelete", 1, true, true, true, false, 2}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(ElementModel, SelectionBufferFreesOnDelete)
{
  int alive = 0;
  FModel.OblSelect.Add(FakeLine(0, 0, 1, 0, &alive));
  EXPECT_EQ(FModel.OblSelect.Delete(0), nullptr);
  EXPECT_EQ(alive, 0);
}

TEST_F(ElementModel, FrameIsNeverDeleted)
{
  TOblBufer layer(1);
  auto frame = std::make_unique<TFakeElem>(ElemBlock, LIN{});
  frame->FCaption = "$$$Ramka";
  layer.Add(std::move(frame));
  layer.Add(FakeLine(0, 0, 1, 0));
  layer.Add(FakeLine(0, 0, 2, 0));
  // Null alone could also mean the element was freed; the unchanged count shows that the frame was
  // refused.
  EXPECT_EQ(layer.Delete(0), nullptr);
  EXPECT_EQ(layer.Count(), 3);
  layer.AllDelet();
  ASSERT_EQ(layer.Count(), 1);
  EXPECT_TRUE(IsRamkaBlock(layer.Items(0)));
  // A layer holding nothing but its frame counts as empty.
  EXPECT_TRUE(layer.PustoS());
}

TEST_F(ElementModel, IndexesOutsideTheBufferRaiseTheListError)
{
  TOblBufer layer(1);
  TFakeElem proto(ElemLine, {});
  EXPECT_EQ(layer.Delete(0), nullptr); // empty: nothing
  layer.Add(FakeLine(0, 0, 1, 0));
  // With one element the only valid index is 0, so both neighbours throw, unlike the empty buffer
  // above, which returns null.
  EXPECT_THROW(layer.Delete(1), EListError);
  EXPECT_THROW(layer.Delete(-1), EListError);
  EXPECT_THROW(layer.WroblInsert(5, proto), EListError);
  Primitiv lod;
  EXPECT_THROW(layer.dai_lod(3, lod), EListError);
  EXPECT_EQ(layer.Count(), 1);
}

TEST_F(ElementModel, InsertClampsLinksAndDraws)
{
  TOblBufer layer(1);
  layer.Add(FakeLine(0, 0, 1, 0));
  // Index 10 is beyond the end and is clamped to 1; the link must record the real position, not
  // the requested one.
  auto* e = static_cast<TFakeElem*>(layer.Insert(10, FakeLine(0, 0, 3, 0)));
  EXPECT_EQ(layer.IndexOf(e), 1);
  EXPECT_EQ(e->AdresObl, &layer);
  EXPECT_EQ(e->adresEl, 1);
  EXPECT_EQ(e->Draws, 1);
  {
    TNotDrawGuard quiet;
    auto* q = static_cast<TFakeElem*>(layer.Insert(0, FakeLine(0, 0, 4, 0)));
    EXPECT_EQ(q->Draws, 0);
  }
  // Scratch buffers leave the owner reference alone.
  TOblBufer scratch(ScratchLayerNumber);
  TElement* s = scratch.Add(e->Copy());
  EXPECT_EQ(s->AdresObl, &layer);
  EXPECT_EQ(s->adresEl, 1);
}

TEST_F(ElementModel, PanelRebuildsThroughTheHookOnInsert)
{
  int rebuilt = 0;
  TDraftServices fake;
  fake.NewDraw = [&](TElement& e) { rebuilt += e.nom == ElemPanel; };
  // The hook has to be in place before the inserts, since the rebuild happens during Insert.
  TDraftServicesScope services(std::move(fake));
  TOblBufer layer(1);
  layer.Insert(0, std::make_unique<TFakeElem>(ElemPanel, LIN{}));
  layer.Insert(0, FakeLine(0, 0, 1, 1));
  EXPECT_EQ(rebuilt, 1);
}

TEST_F(ElementModel, MoveKeepsReverseOrderAndCopyObl)
{
  TOblBufer a(1), b(2);
  a.Add(FakeLine(1, 0, 1, 1));
  a.Add(FakeLine(2, 0, 2, 1));
  b.AddList(a, false);
  EXPECT_EQ(a.Count(), 0);
  ASSERT_EQ(b.Count(), 2);
  // The elements are moved from the end of a, so the line at x 2 arrives first.
  EXPECT_EQ(b.Element(0).L.pl1.xp, 2);
  EXPECT_EQ(b.Items(0)->AdresObl, &b);
  // Source and target are the same buffer, so copying must stop at the two elements present at the
  // start instead of following the growing list.
  b.CopyObl(b);
  EXPECT_EQ(b.Count(), 4);
  EXPECT_GE(b.Capacity(), 4u);
}

TEST_F(ElementModel, Extents)
{
  TOblBufer layer(1);
  Pnt p1, p2;
  layer.Gabarit(p1, p2);
  EXPECT_EQ(p1, Pnt{});
  EXPECT_EQ(p2, Pnt{});
  // On an empty layer this variant leaves the inverted starting box, which any ordinary point
  // would replace, while Gabarit gives zeros.
  layer.GabaritG(p1, p2);
  EXPECT_EQ(p1, (Pnt{1e11, 1e11}));
  EXPECT_EQ(p2, (Pnt{-1e11, -1e11}));
  // A point-sized element counts as nothing.
  layer.Add(FakeLine(3, 3, 3, 3));
  layer.Gabarit(p1, p2);
  EXPECT_EQ(p2, Pnt{});
  layer.Add(FakeLine(0, 0, 10, 5));
  auto hidden = FakeLine(-50, -50, 0, 0);
  hidden->tipl = LineTypeHidden;
  layer.Add(std::move(hidden));
  FContext.Drafting.MstbTek = 2;
  // Gabarit multiplies by the scale 2, turning (10, 5) into (20, 10); GabaritM leaves the scale
  // out. The hidden line reaching to -50 widens neither box.
  layer.Gabarit(p1, p2);
  EXPECT_EQ(p1, (Pnt{0, 0}));
  EXPECT_EQ(p2, (Pnt{20, 10}));
  layer.GabaritM(p1, p2);
  EXPECT_EQ(p2, (Pnt{10, 5}));
}

TEST_F(ElementModel, ExtremePointsAndSameCoordinateSearch)
{
  TOblBufer layer(1);
  layer.Add(FakeLine(0, 0, 10, 5));
  layer.Add(FakeLine(10.0000001, 1, 4, -3));
  Pnt l, r, lo, hi;
  layer.MinMaxPnt(l, r, lo, hi);
  EXPECT_EQ(l, (Pnt{0, 0}));
  // Extremes are compared without a tolerance, so 10.0000001 beats 10.
  EXPECT_EQ(r, (Pnt{10.0000001, 1}));
  EXPECT_EQ(lo, (Pnt{4, -3}));
  EXPECT_EQ(hi, (Pnt{10, 5}));
  Pnt q;
  layer.GetPntXY(Pnt{10, 2}, q, true);
  EXPECT_EQ(q, (Pnt{10, 5})); // the end at x 10.0000001 does not count
  // Without an end at x 7 the query point comes back unchanged.
  layer.GetPntXY(Pnt{7, 99}, q, true);
  EXPECT_EQ(q, (Pnt{7, 99}));
}

TEST_F(ElementModel, DrawingContentAndFurnitureDeletion)
{
  TOblBufer layer(1);
  layer.Add(std::make_unique<TFakeElem>(ElemPanel, LIN{}));
  layer.Add(std::make_unique<TFakeElem>(ElemFurnitureItem, LIN{}));
  auto aux = FakeLine(0, 0, 1, 1);
  // Line type 0 does not count as drawing content, so this line leaves IsDrawing false until the
  // circle is added.
  aux->tipl = 0;
  layer.Add(std::move(aux));
  EXPECT_FALSE(layer.IsDrawing());
  EXPECT_TRUE(layer.IsModel());
  layer.Add(std::make_unique<TFakeElem>(ElemCircle, LIN{}));
  EXPECT_TRUE(layer.IsDrawing());

  TOblBufer l2(1);
  auto block = std::make_unique<TStructurs>(ElemBlock, TPColor{});
  block->Structur->Add(std::make_unique<TFakeElem>(ElemAssembly, LIN{}));
  l2.Add(std::move(block));
  l2.Add(FakeLine(0, 0, 1, 0));
  // The search goes into blocks: one that holds an assembly is removed as a whole, and the plain
  // line stays.
  l2.DeleteMebelElems();
  ASSERT_EQ(l2.Count(), 1);
  EXPECT_EQ(l2.Items(0)->nom, ElemLine);
}

TEST_F(ElementModel, CountsDescendIntoBlocksAndRejectBadCodes)
{
  TOblBufer layer(1);
  auto block = std::make_unique<TStructurs>(ElemBlock, TPColor{});
  block->Structur->Add(FakeLine(0, 0, 1, 0));
  block->Structur->Add(FakeLine(0, 0, 2, 0));
  layer.Add(std::move(block));
  // A block counts itself and its contents: one block and two lines.
  const TCountElems c = layer.CountElems();
  EXPECT_EQ(c[ElemBlock - 1], 1);
  EXPECT_EQ(c[ElemLine - 1], 2);
  layer.Add(std::make_unique<TFakeElem>(41, LIN{}));
  // Code 41 has no counter. Counting throws, whereas SumCountElems passes over such a code.
  EXPECT_THROW(layer.CountElems(), ERangeError);
}

TEST_F(ElementModel, BuffersServeTheListIntersections)
{
  TOblBufer layer(1);
  layer.Add(FakeLine(0, 0, 10, 0));
  auto block = std::make_unique<TStructurs>(ElemBlock, TPColor{});
  block->Structur->Add(FakeLine(5, -5, 5, 5));
  layer.Add(std::move(block));
  // Intersection code sees a buffer through this interface, where a block offers its inner buffer
  // as Content so that the search can descend.
  const IDraftElemList& list = layer;
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Element(1).Type, ElemBlock);
  ASSERT_NE(list.Element(1).Content, nullptr);
  EXPECT_EQ(list.Element(1).Content->Element(0).L.pl1, (Pnt{5, -5}));
}

TEST_F(ElementModel, HitRecordOfAnElement)
{
  TOblBufer layer(1);
  auto e = FakeLine(1, 2, 3, 4);
  e->jrk = true;
  e->inkont = 7;
  layer.Add(std::move(e));
  Primitiv lod;
  layer.dai_lod(0, lod);
  EXPECT_EQ(lod.npr, ElemLine);
  EXPECT_EQ(lod.L.pl2, (Pnt{3, 4}));
  EXPECT_TRUE(lod.jrk_swet);
  EXPECT_EQ(lod.inkont, 7);
  TOblBufer empty(1);
  // A leftover value shows that an empty buffer actively resets the type to 0 instead of leaving
  // the record alone or throwing.
  lod.npr = 9;
  empty.dai_lod(0, lod);
  EXPECT_EQ(lod.npr, 0);
}

} // namespace
