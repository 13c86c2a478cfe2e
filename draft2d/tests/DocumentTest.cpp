/*
 * Checks the document tree, in which a TOblOkn holds views, a view holds layers and a layer holds
 * elements, together with the editor state that points into it. Activate binds FModel and FContext
 * to one document; switching views, deleting layers and freeing the document must keep those
 * pointers in step. The remaining tests cover undo and the edit mark, extents, the zoom stack,
 * copying, and the stream form of stamps and estimates.
 */
#include "draft2d/model/Estimate.h"
#include "draft2d/tests/ModelTestSupport.h"
#include "geometry/ListError.h"
#include "persistence/Stream.h"

#include <gtest/gtest.h>

namespace {

class Document : public TModelTest {};

TEST_F(Document, NewDocumentViewsAndLayers)
{
  TOblOkn doc("Изделие", 5.0);
  ASSERT_EQ(doc.Count(), 2);
  EXPECT_EQ(doc.Items(0)->ImjW, "Вид0");
  EXPECT_EQ(doc.Items(1)->ImjW, "Вид1");
  // The scale passed to the constructor goes to view 1; view 0 stays at 1.
  EXPECT_DOUBLE_EQ(doc.Items(0)->MstbW, 1.0);
  EXPECT_DOUBLE_EQ(doc.Items(1)->MstbW, 5.0);
  for (int v = 0; v < 2; ++v) {
    ASSERT_EQ(doc.Items(v)->Count(), 2);
    EXPECT_EQ(doc.Items(v)->Items(0)->ImjS, "0");
    EXPECT_EQ(doc.Items(v)->Items(1)->ImjS, "Слой1");
    EXPECT_EQ(doc.Items(v)->Items(1)->SostS, 1);
  }
  EXPECT_EQ(doc.Vtekwid, 1);
  EXPECT_EQ(doc.TekView(), doc.Items(1));
  // View 0 does carry this name, yet the search by name does not return it. FindLayerObj treats
  // layer "0" the same way.
  EXPECT_EQ(doc.FindView("Вид0"), -1);
  EXPECT_EQ(doc.FindView("Вид1"), 1);
  EXPECT_EQ(doc.ListStampOkn->NomerStamp, 1);
}

TEST_F(Document, MakingViewsCurrent)
{
  TOblOkn doc("d", 2.0);
  doc.Activate();
  EXPECT_EQ(FModel.OknTek, &doc);
  EXPECT_EQ(FModel.WidTek, doc.Items(1));
  EXPECT_EQ(FContext.SloyTek, 1);
  EXPECT_EQ(FModel.OblSloi[1], doc.Items(1)->Items(1));
  EXPECT_DOUBLE_EQ(FContext.Drafting.MstbTek, 2.0);
  doc.SetTekwid(0);
  EXPECT_EQ(FModel.WidTek, doc.Items(0));
  EXPECT_EQ(doc.Items(1)->SostW, 2);
  EXPECT_THROW(doc.SetTekwid(5), EListError);
}

TEST_F(Document, FreeingClearsExactlyItsReferences)
{
  TOblOkn keep("keep", 1.0);
  keep.Activate();
  TOblBufer* current = FModel.OblSloi[1];
  {
    // Another document's views come and go: the current layer table stays.
    TOblOkn other("other", 1.0);
    // This document was never activated, so neither adding a view nor its destruction may touch
    // the current pointers.
    other.AddWid(3.0);
  }
  EXPECT_EQ(FModel.OblSloi[1], current);
  EXPECT_EQ(FModel.OknTek, &keep);
  {
    auto doc = std::make_unique<TOblOkn>("gone", 1.0);
    // Takes the current pointers over from keep. When doc is freed they become null and do not go
    // back to keep.
    doc->Activate();
    FModel.OblWrite = FModel.OblSloi[1];
    doc.reset();
  }
  EXPECT_EQ(FModel.OknTek, nullptr);
  EXPECT_EQ(FModel.WidTek, nullptr);
  EXPECT_EQ(FModel.OblWrite, nullptr);
  for (TOblBufer* l : FModel.OblSloi)
    EXPECT_EQ(l, nullptr);
}

TEST_F(Document, LayersAddDeleteAndTheLimit)
{
  TOblOkn doc("d", 1.0);
  doc.Activate();
  TOblWid* v = doc.TekView();
  TOblBufer* l2 = v->AddActiveLayer(2, "");
  EXPECT_EQ(l2->ImjS, "Слой2");
  EXPECT_EQ(FContext.SloyTek, 2);
  EXPECT_EQ(FModel.OblSloi[2], l2);
  EXPECT_EQ(v->FindLayer("Слой2"), 2);
  EXPECT_EQ(v->FindLayerObj("0"), nullptr);
  v->DelS(2);
  EXPECT_EQ(v->Count(), 2);
  EXPECT_EQ(FModel.OblSloi[2], nullptr);
  // Fills the view with layers 0 to 255; number 256 is then refused and the count stays put.
  while (v->Count() < 256)
    v->AddS(v->Count(), "", true);
  EXPECT_THROW(v->AddS(256, "", true), ERangeError);
  EXPECT_EQ(v->Count(), 256);
}

TEST_F(Document, EditMark)
{
  TOblOkn doc("d", 1.0);
  doc.Activate();
  TOblBufer* layer = doc.TekBufer();
  layer->Add(FakeLine(0, 0, 1, 0));
  layer->Add(FakeLine(0, 0, 2, 0));
  EXPECT_TRUE(doc.GetEditOkn());
  doc.SetEditOkn(false);
  EXPECT_FALSE(doc.GetEditOkn());
  // Opens an undo step before the change, so that GetOO can bring back both the deleted line and
  // the cleared edit mark.
  doc.OblOtkat->Open();
  layer->Delete(0);
  EXPECT_TRUE(doc.GetEditOkn());
  doc.OblOtkat->GetOO();
  EXPECT_EQ(layer->Count(), 2);
  EXPECT_FALSE(doc.GetEditOkn());
  // A view's NewWid flag is enough to mark the document as edited, with no element changed.
  doc.Items(0)->NewWid = true;
  EXPECT_TRUE(doc.GetEditOkn());
}

TEST_F(Document, SheetExtents)
{
  TOblOkn doc("d", 2.0);
  doc.Activate();
  bool es = true;
  Pnt p1, p2;
  doc.Items(1)->Items(0)->Add(FakeLine(0, 0, 100, 100)); // layer 0 does not count
  doc.Gabarit(es, p1, p2);
  EXPECT_FALSE(es);
  doc.Items(1)->Items(1)->Add(FakeLine(1, 1, 10, 5));
  doc.Items(0)->Items(1)->Add(FakeLine(-3, 0, 0, 4));
  // An odd value that neither view uses, to show that Gabarit leaves the current scale as it found
  // it.
  FContext.Drafting.MstbTek = 7;
  doc.Gabarit(es, p1, p2);
  EXPECT_TRUE(es);
  EXPECT_EQ(p1, (Pnt{-3, 0}));
  // View 1 counts at its scale of 2, so its corner (10, 5) becomes (20, 10). View 0 counts at 1
  // and supplies the left edge at -3.
  EXPECT_EQ(p2, (Pnt{20, 10}));
  EXPECT_DOUBLE_EQ(FContext.Drafting.MstbTek, 7);
  // In this state view 1 drops out, leaving the extents of view 0 alone.
  doc.Items(1)->SostW = 3;
  doc.Gabarit(es, p1, p2);
  EXPECT_EQ(p2, (Pnt{0, 4}));
}

TEST_F(Document, MoveToNilPointLeavesTheSheet)
{
  TOblOkn doc("d", 2.0);
  doc.Activate();
  auto* model = static_cast<TFakeElem*>(doc.Items(1)->Items(1)->Add(FakeLine(10, 10, 20, 20)));
  auto* sheet = static_cast<TFakeElem*>(doc.Items(0)->Items(1)->Add(FakeLine(30, 30, 40, 40)));
  doc.MoveAllToNilPoint();
  // The model line's lower corner (10, 10) goes to the origin; view 0 is the sheet and is not
  // moved.
  EXPECT_EQ(model->Seg.pl1, (Pnt{0, 0}));
  EXPECT_EQ(sheet->Seg.pl1, (Pnt{30, 30}));
}

TEST_F(Document, ZoomStack)
{
  FContext.KFokno = 1;
  FContext.Xokno = 0;
  ZoomStack(0);
  EXPECT_EQ(FContext.NomOkno, 1);
  for (int i = 1; i <= 11; ++i) {
    FContext.KFokno = i;
    ZoomStack(1);
  }
  // The stack holds ten entries. The reset fills entry 1, so zoom 8 lands in entry 9 and zoom 9 in
  // entry 10; zooms 10 and 11 then overwrite entry 10.
  EXPECT_EQ(FContext.NomOkno, 10);
  EXPECT_DOUBLE_EQ(FContext.MasOkno[10].kf_okn, 11);
  EXPECT_DOUBLE_EQ(FContext.MasOkno[9].kf_okn, 8);
  ZoomStack(-1);
  EXPECT_EQ(FContext.NomOkno, 9);
  EXPECT_DOUBLE_EQ(FContext.KFokno, 8);
  // Stepping back further than the stack goes stops at entry 1.
  ZoomStack(-11);
  EXPECT_EQ(FContext.NomOkno, 1);
  EXPECT_DOUBLE_EQ(FContext.KFokno, 1);
  ZoomStack(-1);
  EXPECT_EQ(FContext.NomOkno, 1);
  EXPECT_DOUBLE_EQ(FContext.KFokno, 1);
}

TEST_F(Document, CopyAndAssign)
{
  TOblOkn doc("src", 3.0);
  doc.GabX = 5;
  doc.EditP = true;
  doc.Items(1)->Items(1)->Add(FakeLine(0, 0, 1, 0));
  std::unique_ptr<TOblOkn> c = doc.CreateCopy();
  EXPECT_EQ(c->SaveNameIzdelie, "src");
  EXPECT_DOUBLE_EQ(c->GabX, 5);
  // The edit flag is not carried over to the copy, though GabX is.
  EXPECT_FALSE(c->EditP);
  ASSERT_EQ(c->Count(), 2);
  EXPECT_DOUBLE_EQ(c->Items(1)->MstbW, 3.0);
  EXPECT_EQ(c->Items(1)->Items(1)->Count(), 1);
  // The elements are cloned, so the two documents share none.
  EXPECT_NE(c->Items(1)->Items(1)->Items(0), doc.Items(1)->Items(1)->Items(0));
}

TEST_F(Document, StampCellIs181Bytes)
{
  TMasStamp cell;
  cell.GLeft = -3;
  cell.GBottom = 55;
  cell.lin = true;
  cell.kol_str = 2;
  cell.h2 = 3.5;
  cell.fics_txt = "Лист";
  cell.s = {"a", "bb", "ccc"};
  TMemoryStream stream;
  TMvrStreamWrapper w(&stream);
  cell.SaveTo(w);
  EXPECT_EQ(stream.GetSize(), TMasStamp::RecordSize);
  stream.SetPosition(0);
  TMasStamp back;
  back.LoadFrom(w);
  EXPECT_EQ(back, cell);
  TListStamp list(1);
  list.Clear();
  list.Cells.push_back(std::make_unique<TMasStamp>(cell));
  TListStamp copy(2);
  CopyListStamp(list, copy);
  // The copy takes the source's number along with its cells, replacing the 2 it was built with.
  EXPECT_EQ(copy.NomerStamp, 1);
  ASSERT_EQ(copy.Cells.size(), 1u);
  EXPECT_EQ(*copy.Cells[0], cell);
}

TEST_F(Document, EmptyEstimateRoundTrip)
{
  TOblOkn doc("Шкаф", 1.0);
  doc.SaveNameZakaz = "Заказ";
  // The saved names come from the current document: sm is given none itself, yet both are read
  // back below.
  FModel.OknTek = &doc;
  TSmeta sm;
  sm.KolZak = 3;
  sm.Kf = 1.25;
  EXPECT_FALSE(sm.DaiSm());
  TMemoryStream stream;
  TMvrStreamWrapper w(&stream);
  sm.SaveToFile(w, FileVersionCurrent);
  // The leading 6 bytes are the word and the integer read just below; ReadSmeta starts after them.
  EXPECT_EQ(stream.GetSize(), 6 + 256 + 4 + 256 + 256 + 8 + 12);
  stream.SetPosition(0);
  EXPECT_EQ(w.ReadWord(), ElemEstimate);
  EXPECT_EQ(w.ReadInteger(), 0);
  TSmeta back;
  ReadSmeta(w, back);
  EXPECT_EQ(back.KolZak, 3);
  EXPECT_EQ(back.ImjIzd, "Шкаф");
  EXPECT_EQ(back.ImjZak, "Заказ");
  EXPECT_DOUBLE_EQ(back.Kf, 1.25);
  EXPECT_EQ(SmetaLayout("Вариант60"), 60);
  // The digits are not read as one number: 601 gives 61. Names without the leading word give 0.
  EXPECT_EQ(SmetaLayout("Вариант601"), 61);
  EXPECT_EQ(SmetaLayout("60abc"), 0);
  EXPECT_EQ(SmetaLayout("old"), 0);
  FModel.OknTek = nullptr;
}

} // namespace
