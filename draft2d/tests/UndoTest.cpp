/*
 * Runs the undo list of a document and its redo counterpart through whole commands on one layer. A
 * step is opened, collects deleted elements or copies taken before a change, and is closed with
 * the index range of what was added; undoing removes that range and puts the collected elements
 * back. Undone steps pass to the redo list until a new step discards them. Elements are told apart
 * by the x of their end point, and a counter of living elements shows who still owns them.
 */
#include "draft2d/tests/ServicesTestSupport.h"
#include "draft2d/tests/ModelTestSupport.h"
#include "geometry/ListError.h"

#include <gtest/gtest.h>

namespace {

class Undo : public TModelTest {
protected:
  void SetUp() override
  {
    FDoc.Activate();
    FLayer = FDoc.TekBufer();
  }
  TOtkat& U() { return *FDoc.OblOtkat; }
  TOtkat& R() { return *FDoc.OblVozwrat; }
  // The end x serves as the label of an element, so the order of the layer can be read from these
  // values.
  double X(int i) const { return FLayer->Element(i).L.pl2.xp; }

  // Declared before FDoc and so destroyed after it, because elements still held by the document
  // report to this counter when they are freed.
  int FAlive = 0;
  TOblOkn FDoc{"d", 1.0};
  TOblBufer* FLayer = nullptr;
};

TEST_F(Undo, CommandDeletesTwoAddsOneAndIsCancelled)
{
  for (int i = 1; i <= 3; ++i)
    FLayer->Add(FakeLine(0, 0, i, 0, &FAlive));
  ++U().CountOtkat;
  U().Open();
  FLayer->Delete(0);
  // Index 0 again: after the first deletion the second element has moved up. Elements 3 and 9 are
  // left, which puts the added one at index 1, the range given to SetAdres.
  FLayer->Delete(0);
  FLayer->Add(FakeLine(0, 0, 9, 0, &FAlive));
  U().SetAdres(1, 1, FLayer);
  U().AddCount();
  EXPECT_FALSE(U().es);
  U().GetOO();
  ASSERT_EQ(FLayer->Count(), 3);
  EXPECT_EQ(X(0), 1);
  EXPECT_EQ(X(1), 2);
  EXPECT_EQ(X(2), 3);
  EXPECT_EQ(U().Count(), 0);
  EXPECT_EQ(U().CountOtkat, 0);
  // The added element left every buffer and is freed, not leaked.
  EXPECT_EQ(FAlive, 3);
}

TEST_F(Undo, GroupsUndoTogether)
{
  // The steps carry the stamps 4, 5 and 5. One GetOO takes back both steps stamped 5 and stops at
  // the one stamped 4.
  for (int g : {4, 5, 5}) {
    FLayer->Add(FakeLine(0, 0, g, 0));
    U().Add(FLayer->Count() - 1, FLayer->Count() - 1, FLayer);
    U().CountOtkat = g;
    U().AddCount();
  }
  U().GetOO();
  EXPECT_EQ(U().Count(), 1);
  EXPECT_EQ(FLayer->Count(), 1);
  EXPECT_EQ(U().Items(0).New, 4);
  // Steps stamped 0 go one at a time.
  U().ClearO(&R(), true);
  for (int i = 0; i < 2; ++i) {
    FLayer->Add(FakeLine(0, 0, 1, 0));
    U().Add(FLayer->Count() - 1, FLayer->Count() - 1, FLayer);
  }
  U().GetOO();
  EXPECT_EQ(U().Count(), 1);
}

TEST_F(Undo, RedoAfterGet)
{
  FLayer->Add(FakeLine(0, 0, 1, 0));
  FLayer->Add(FakeLine(0, 0, 2, 0));
  U().Add(0, 1, FLayer);
  U().Get();
  EXPECT_EQ(FLayer->Count(), 0);
  ASSERT_EQ(R().Count(), 1);
  // The added range is used up once its elements have left the layer; the redo step now owns the
  // two elements instead.
  EXPECT_FALSE(R().Items(0).HasRange());
  EXPECT_EQ(R().Items(0).OblOtkat.size(), 2u);
  R().Verni();
  ASSERT_EQ(FLayer->Count(), 2);
  EXPECT_EQ(X(0), 1);
  EXPECT_EQ(X(1), 2);
  EXPECT_EQ(R().Count(), 0);
  // Redo does not rebuild the single step 0 to 1 but records one step for each element, so two
  // calls of Get are needed to empty the layer again.
  ASSERT_EQ(U().Count(), 2);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(U().Items(i).adr1, U().Items(i).adr2);
  EXPECT_FALSE(U().NoV);
  // And undo again.
  U().Get();
  U().Get();
  EXPECT_EQ(FLayer->Count(), 0);
}

TEST_F(Undo, NewStepDiscardsRedoAndFreesItsElements)
{
  FLayer->Add(FakeLine(0, 0, 1, 0, &FAlive));
  U().Add(0, 0, FLayer);
  U().Get();
  EXPECT_EQ(FAlive, 1); // held by the redo step
  // While NoV is set, opening a step leaves the redo list alone. Once it is cleared, Open empties
  // that list and frees the element held there.
  U().NoV = true;
  U().Open();
  EXPECT_EQ(R().Count(), 1);
  U().NoV = false;
  U().Open();
  EXPECT_EQ(R().Count(), 0);
  EXPECT_EQ(FAlive, 0);
}

TEST_F(Undo, ChangeCopiesAreRecordedOnce)
{
  TElement* e = FLayer->Add(FakeLine(0, 0, 1, 0));
  U().Open();
  U().AddElOblC(FLayer, 0, *e, true);
  static_cast<TFakeElem*>(e)->Seg.pl2.xp = 5;
  // Within one step the first copy counts. A second copy taken now would hold 5, and undo could
  // bring that value back instead of 1.
  U().AddElOblC(FLayer, 0, *e, true);
  ASSERT_EQ(U().Last()->OblOtkat.size(), 1u);
  // Closes the step without an added range, as fits a command that only changes or deletes.
  U().SetAdres(-1, -1, nullptr);
  U().GetOO();
  ASSERT_EQ(FLayer->Count(), 1);
  EXPECT_EQ(X(0), 1);
}

TEST_F(Undo, TakeBackTheLastChange)
{
  TElement* e = FLayer->Add(FakeLine(0, 0, 1, 0, &FAlive));
  U().Open();
  U().AddElOblC(FLayer, 0, *e, true);
  static_cast<TFakeElem*>(e)->Seg.pl2.xp = 7;
  U().DelElOblC();
  // The change is reverted and its copy removed, while the step itself stays in the list.
  EXPECT_TRUE(U().Last()->OblOtkat.empty());
  ASSERT_EQ(FLayer->Count(), 1);
  EXPECT_EQ(X(0), 1);
  EXPECT_EQ(FAlive, 1);
}

TEST_F(Undo, HighlightAddedRanges)
{
  FLayer->Add(FakeLine(0, 0, 1, 0));
  U().Open(); // no range
  FLayer->Add(FakeLine(0, 0, 2, 0));
  U().Add(1, 1, FLayer);
  // Covers both steps; the one without a range must light nothing.
  U().ZaswetEl(0, 1);
  EXPECT_FALSE(FLayer->Items(0)->jrk);
  EXPECT_TRUE(FLayer->Items(1)->jrk);
}

TEST_F(Undo, StaleStepRaisesTheListError)
{
  FLayer->Add(FakeLine(0, 0, 1, 0));
  // The range runs to index 3 but the layer has one element. The undo throws and the layer keeps
  // its element.
  U().Add(0, 3, FLayer);
  EXPECT_THROW(U().GetOO(), EListError);
  EXPECT_EQ(FLayer->Count(), 1);
}

TEST_F(Undo, StepsNamingAFreedLayerAreDropped)
{
  TOblWid* v = FDoc.TekView();
  TOblBufer* l2 = v->AddActiveLayer(2, "");
  l2->Add(FakeLine(0, 0, 1, 0, &FAlive));
  l2->Add(FakeLine(0, 0, 2, 0, &FAlive));
  FLayer->Add(FakeLine(0, 0, 3, 0, &FAlive));
  U().Add(0, 0, FLayer);
  U().Open();
  l2->Delete(0);
  U().SetAdres(-1, -1, nullptr);
  ASSERT_EQ(U().Count(), 2);
  // Frees layer 2, so l2 must not be used from here on. The element deleted earlier was owned by
  // the dropped step and goes with it, leaving one of the three alive.
  v->DelS(2);
  ASSERT_EQ(U().Count(), 1);
  EXPECT_EQ(U().Items(0).OblA, FLayer);
  EXPECT_EQ(FAlive, 1);
  U().GetOO();
  EXPECT_EQ(FLayer->Count(), 0);
  // A view emptied whole drops the steps of all its layers.
  FLayer->Add(FakeLine(0, 0, 3, 0));
  U().Add(0, 0, FLayer);
  FDoc.Items(1)->ClrOblW();
  EXPECT_EQ(U().Count(), 0);
}

TEST_F(Undo, SelectionTransformRecordsOneStepEach)
{
  // Adds a shifted copy to the buffer it belongs to, and only when ris is set, so each transformed
  // element yields exactly one new element.
  struct TMover : TFakeElem {
    using TFakeElem::TFakeElem;
    void Affin(bool, double, double dx, double dy, double, const Pnt&, bool ris) override
    {
      if (ris && AdresObl)
        AdresObl->Add(std::make_unique<TFakeElem>(nom, LIN{Seg.pl1 + Pnt{dx, dy}, Seg.pl2 + Pnt{dx, dy}}));
    }
  };
  TElement* src = FLayer->Add(std::make_unique<TMover>(ElemLine, LIN{{0, 0}, {1, 0}}));
  FModel.OblSelect.Add(std::make_unique<TMover>(ElemLine, LIN{{0, 0}, {1, 0}}));
  // The selected element must name the layer as its buffer, since TMover adds its copy there.
  FModel.OblSelect.Items(0)->AdresObl = src->AdresObl;
  int renumbered = 0;
  TDraftServices fake;
  fake.RenumberFastenersInList = [&](TOblBufer&) { ++renumbered; };
  TDraftServicesScope services(std::move(fake));
  U().CountOtkat = 2;
  AffinSelected(Pnt{5, 0}, Pnt{}, true, 1, 0);
  EXPECT_EQ(renumbered, 1);
  ASSERT_EQ(FLayer->Count(), 2);
  // The end x of 1 moved by 5.
  EXPECT_EQ(X(1), 6);
  ASSERT_EQ(U().Count(), 1);
  EXPECT_EQ(U().Items(0).adr1, 1);
  EXPECT_EQ(U().Items(0).New, 2);
  EXPECT_FALSE(FContext.AffinBusy);
}

} // namespace
