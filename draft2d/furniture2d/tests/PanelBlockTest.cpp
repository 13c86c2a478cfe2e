/*
 * Covers the panel element of a drawing: its creation values, its projection by type, copying,
 * highlighting, recolouring and the fasteners it shares with other panels. A panel holds outline
 * buffers, fasteners and grooves beside the finished drawing in Structur, and many tests check
 * that a change reaches the right ones of these. The fixture replaces the redraw service with one
 * that records which elements were sent for redrawing. Tests on shared fasteners need a current
 * document and view, because partners are looked up through them by fastener number. Erasing
 * passes a removal on to partners only in delete mode, while clearing does so unless a rebuild is
 * running.
 */
#include "draft2d/elements/Primitives.h"
#include "draft2d/tests/ServicesTestSupport.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/furniture2d/PanelBlock.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/model/Otkat.h"
#include "draft2d/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

class PanelBlockTest : public TModelTest {
protected:
  void SetUp() override
  {
    TDraftServices s;
    // The hook records the element and draws nothing, so Structur holds just what a test puts
    // there, and the order of redraw requests can be checked.
    s.NewDraw = [this](TElement& e) { Rebuilt.push_back(&e); };
    SetCurrentDraftServices(s);
  }

  std::vector<TElement*> Rebuilt;
};

// The layer takes ownership, so the returned reference holds only as long as the panel stays in
// the layer.
TBlockM& AddPanel(TOblBufer& Layer, int Tip, int Number, std::initializer_list<int> Fasteners)
{
  auto b = std::make_unique<TBlockM>(Tip, TPColor{});
  b->NomerPanel = Number;
  for (int n : Fasteners)
    b->OblKrepPanel.Add(std::make_unique<TKrepeg>(n, 0));
  return static_cast<TBlockM&>(*Layer.Add(std::move(b)));
}

// Keeps the order of the fastener list, so the tests notice reordering as well as loss.
std::vector<int> Numbers(const TBlockM& B)
{
  std::vector<int> r;
  for (int i = 0; i < B.OblKrepPanel.Count(); ++i)
    r.push_back(B.OblKrepPanel.Items(i).nom());
  return r;
}

TEST_F(PanelBlockTest, CreationDefaultsAndTheOrientationByType)
{
  FContext.SloyTek = 4;
  for (int tip = 0; tip <= 10; ++tip) {
    TBlockM b(tip, TPColor{0x123456, false});
    // The loop runs over types 0 to 10 to show that only type 2 starts with orientation W and that
    // GetG turns true from type 7 on.
    EXPECT_EQ(ElemPanel, b.nom);
    EXPECT_EQ(1, b.tipl);
    EXPECT_EQ(tip == 2 ? "W" : "H", b.GetOrient()) << tip;
    EXPECT_EQ(-1, b.NomPlastika);
    EXPECT_EQ(-1, b.CountVidim);
    EXPECT_EQ(-1, b.GetCountVidim());
    EXPECT_EQ(6, b.DopParamPanel.Count());
    // The outline buffers take the layer current at creation and the panel's colour.
    EXPECT_EQ(4, b.WorkObl0->Nomsl);
    EXPECT_EQ(TColor(0x123456), b.WorkObl2->Color);
    EXPECT_EQ(b.GetG(), tip > 6);
  }
}

// TipB is the type folded onto its base: 7, 8 and 9 become 3, 2 and 1, and the rest stay as they
// are. Kind is the projection, with 0 also standing for types that have no outline buffer.
struct TTypeCase {
  int Tip;
  int TipB;
  int Kind;
  int Outline; // 0, 1, 2 or -1 for none
};

void PrintTo(const TTypeCase& C, std::ostream* Os) { *Os << "type " << C.Tip; }

class PanelTypes : public PanelBlockTest, public ::testing::WithParamInterface<TTypeCase> {};

TEST_P(PanelTypes, ProjectionAndOutlineBufferByType)
{
  TBlockM b(GetParam().Tip, TPColor{});
  EXPECT_EQ(GetParam().TipB, b.GetTipB());
  EXPECT_EQ(GetParam().Kind, b.ProjKind());
  TOblBufer mine(0);
  TOblBufer* got = &mine;
  b.Dai_KonturPaneli(got);
  TOblBufer* const want[] = {b.WorkObl0.get(), b.WorkObl1.get(), b.WorkObl2.get()};
  EXPECT_EQ(GetParam().Outline < 0 ? &mine : want[GetParam().Outline], got);
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelTypes,
                         ::testing::Values(TTypeCase{1, 1, 1, 1}, TTypeCase{2, 2, 2, 2}, TTypeCase{3, 3, 0, 0},
                                           TTypeCase{4, 4, 0, -1}, TTypeCase{5, 5, 0, -1},
                                           TTypeCase{6, 6, 0, -1}, TTypeCase{7, 3, 0, 0}, TTypeCase{8, 2, 2, 2},
                                           TTypeCase{9, 1, 1, 1}, TTypeCase{0, 0, 0, -1},
                                           TTypeCase{12, 12, 0, -1}));

TEST_F(PanelBlockTest, ProjectAndUnprojectByKind)
{
  const Pnt3 p{1, 2, 3};
  // For the point (1, 2, 3), kind 0 gives (z, y) = (3, 2), kind 1 gives (x, y) = (1, 2) and kind 2
  // gives (z, -x) = (3, -1).
  EXPECT_EQ((Pnt{3, 2}), ProjectPnt3(0, p));
  EXPECT_EQ((Pnt{1, 2}), ProjectPnt3(1, p));
  EXPECT_EQ((Pnt{3, -1}), ProjectPnt3(2, p));
  for (int kind = 0; kind < 3; ++kind) {
    Pnt3 q{7, 8, 9};
    UnprojectPnt3(kind, ProjectPnt3(kind, p), q);
    // A flat point carries two coordinates, so the third keeps what q held: x = 7 for kind 0, z =
    // 9 for kind 1, y = 8 for kind 2. For kind 2 the minus on x has to be undone on the way back.
    const Pnt3 want = kind == 0 ? Pnt3{7, 2, 3} : kind == 1 ? Pnt3{1, 2, 9} : Pnt3{1, 8, 3};
    EXPECT_EQ(want, q) << kind;
  }
  Pnt3 q{7, 8, 9};
  // An unknown kind writes nothing.
  UnprojectPnt3(5, {1, 1}, q);
  EXPECT_EQ((Pnt3{7, 8, 9}), q);
}

TEST_F(PanelBlockTest, SetPozicijOfZeroEqualsSbrosPozicij)
{
  TBlockM a(1, TPColor{}), b(1, TPColor{});
  for (TBlockM* x : {&a, &b}) {
    // Blanks round the text are trimmed on setting, so it reads back as 12.
    x->SetPozicij("  12 ");
    x->NomerPozicij = 12;
    x->SetCountVidim(3);
  }
  EXPECT_EQ("12", a.GetPozicij());
  EXPECT_EQ(3, a.GetCountVidim());
  // The text 0 means no position: it clears the text, the number and the visible count together,
  // just as the explicit reset does.
  a.SetPozicij("0");
  b.SbrosPozicij();
  for (TBlockM* x : {&a, &b}) {
    EXPECT_EQ("", x->GetPozicij());
    EXPECT_EQ(0, x->NomerPozicij);
    EXPECT_EQ(-1, x->CountVidim);
    EXPECT_EQ(-1, x->GetCountVidim());
  }
  b.SetTipPanelShkaf(4);
  EXPECT_EQ(4, b.GetTipPanelShkaf());
}

TEST_F(PanelBlockTest, NotPoworot3DAndEsPoworot)
{
  TBlockM b(1, TPColor{});
  EXPECT_FALSE(b.EsPoworot());
  EXPECT_TRUE(b.NotPoworot3D());
  // Half turns are turns, yet they leave the panel parallel to its plane, so the panel still
  // counts as not turned in 3D. The quarter turn below does not.
  b.fix = Pi;
  b.fiz = Pi;
  EXPECT_TRUE(b.EsPoworot());
  EXPECT_TRUE(b.NotPoworot3D());
  b.fix = Pi / 2;
  b.fiz = 0;
  EXPECT_FALSE(b.NotPoworot3D());
  // Angles this small fall under the tolerance and count as no turn.
  b.fix = 0.0005;
  EXPECT_FALSE(b.EsPoworot());
}

TEST_F(PanelBlockTest, CopyKeepsTheDataAndTakesTheCreationValuesOfTheRest)
{
  TBlockM b(3, TPColor{0xFF, false});
  b.imjpaneli = "Бок";
  b.NomerPanel = 9;
  b.p = {1, 2, 3};
  b.X = 400;
  b.Y = 700;
  b.Z = 16;
  b.fiy = 0.5;
  // NomPlastika, InPlan and jrkPlast are set away from their creation values on purpose, because a
  // copy must come back with -1, false and 0 for them.
  b.NomPlastika = 2;
  b.InPlan = true;
  b.jrkPlast = 3;
  b.ParamM.AddNew("ДСП", "K", 16, 0, 1);
  b.SetPozicij("5");
  AddLin(*b.WorkObl0, TLinSpec{.Seg = {{0, 0}, {400, 0}}});
  b.OblKrepPanel.Add(std::make_unique<TKrepeg>(7, 1));
  b.OblKrepPanel.Items(0).MasOtw.AddOK({5, 5}, 8, 12, 0, 0, false, false, true, "x", 0, 0);
  b.OblPaz.Add(std::make_unique<TPazPanel>()).Param.Width = 4;
  AddLin(*b.Structur, TLinSpec{.Seg = {{0, 0}, {1, 1}}});
  std::unique_ptr<TElement> e = b.Copy();
  auto& c = dynamic_cast<TBlockM&>(*e);
  EXPECT_EQ("Бок", c.imjpaneli);
  EXPECT_EQ(9, c.NomerPanel);
  EXPECT_EQ((Pnt3{1, 2, 3}), c.p);
  EXPECT_EQ(16, c.Z);
  EXPECT_EQ(0.5, c.fiy);
  EXPECT_EQ(-1, c.NomPlastika);
  EXPECT_FALSE(c.InPlan);
  EXPECT_EQ(0, c.jrkPlast);
  ASSERT_EQ(1, c.ParamM.FCount());
  // The full name is put together from the name and the thickness given to AddNew.
  EXPECT_EQ("ДСП[16мм]", c.ParamM.Items(0).FullImj);
  EXPECT_EQ("5", c.GetPozicij());
  EXPECT_EQ(1, c.WorkObl0->Count());
  EXPECT_EQ(TColor(0xFF), c.WorkObl0->Color);
  ASSERT_EQ(1, c.OblKrepPanel.Count());
  EXPECT_EQ(7, c.OblKrepPanel.Items(0).nom());
  // The copy is deep: holes inside a fastener, groove parameters and the drawing lines all come
  // along.
  EXPECT_EQ(1, c.OblKrepPanel.Items(0).MasOtw.Count());
  EXPECT_EQ(4, c.OblPaz.Items(0).Param.Width);
  EXPECT_EQ(1, c.Structur->Count());
}

TEST_F(PanelBlockTest, AFastenerCopiesTheParametricSet)
{
  // The count of 3 limits what is taken from the four values, so 99 must not show up in the
  // fastener.
  const TKrepegParams pk{12, 3, {1.5, 2.5, 3.5, 99}};
  TKrepeg k(4, 2, &pk);
  EXPECT_EQ(12, k.Tipkr);
  EXPECT_EQ(3, k.MasCount);
  EXPECT_EQ((std::vector<double>{1.5, 2.5, 3.5}), k.MasParamKr);
  EXPECT_TRUE(k.Speredi);
  EXPECT_EQ(5, k.hsum);
  TKrepeg none(4, 2);
  EXPECT_EQ(0, none.Tipkr);
  EXPECT_TRUE(none.MasParamKr.empty());
  // The copied fastener carries the parameter values itself and needs no parameter set.
  EXPECT_EQ(std::vector<double>({1.5, 2.5, 3.5}), k.Copy()->MasParamKr);
}

// Gives the model a current document and view with two layers, since a partner panel may lie in
// another layer than the erased one.
class SharedFasteners : public PanelBlockTest {
protected:
  TOblOkn FDoc{"D", 1};
  TOblBufer* FLayer = nullptr;
  TOblBufer* FOther = nullptr;

  void SetUp() override
  {
    PanelBlockTest::SetUp();
    FModel.OknTek = &FDoc;
    FModel.WidTek = FDoc.Items(1);
    FLayer = FModel.WidTek->Items(1);
    FOther = FModel.WidTek->AddS(2, "2", false);
  }
};

TEST_F(SharedFasteners, ErasingWithDelModeRemovesTheSharedFastenerFromThePartner)
{
  TBlockM& a = AddPanel(*FLayer, 1, 1, {7, 8});
  TBlockM& b = AddPanel(*FLayer, 3, 2, {5, 7});
  // In a block of another layer, and one with A's own number: never touched.
  auto blk = std::make_unique<TBlock>(TPColor{}, "blk", false);
  TBlockM& inBlock = AddPanel(*blk->Structur, 2, 3, {8});
  FOther->Add(std::move(blk));
  TBlockM& sameNumber = AddPanel(*FOther, 2, 1, {7});
  // The undo step has to be open before the deletion; partners are saved into it before they lose
  // a fastener.
  FDoc.OblOtkat->Open();
  {
    TDelModeGuard del;
    a.Delete();
  }
  EXPECT_EQ(std::vector<int>{5}, Numbers(b));
  // The search goes into blocks and other layers: the panel in the block shares fastener 8 and
  // loses it. The panel with number 1, the same as A's, is passed over and keeps its 7.
  EXPECT_TRUE(Numbers(inBlock).empty());
  EXPECT_EQ(std::vector<int>{7}, Numbers(sameNumber));
  // The erased panel keeps its own fasteners; just the partners are changed and redrawn, in the
  // order they are found.
  EXPECT_EQ((std::vector<int>{7, 8}), Numbers(a));
  EXPECT_EQ((std::vector<TElement*>{&b, &inBlock}), Rebuilt);
  // The open step keeps B as it was.
  ASSERT_NE(nullptr, FDoc.OblOtkat->Last());
  ASSERT_EQ(2u, FDoc.OblOtkat->Last()->OblOtkat.size());
  EXPECT_EQ(FLayer, FDoc.OblOtkat->Last()->OblOtkat[0].OblP);
  // B is the second element of its layer, hence index 1. The saved element is a copy with both
  // fasteners, while the live B is down to one.
  EXPECT_EQ(1, FDoc.OblOtkat->Last()->OblOtkat[0].AdrP);
  EXPECT_EQ((std::vector<int>{5, 7}), Numbers(static_cast<TBlockM&>(*FDoc.OblOtkat->Last()->OblOtkat[0].Elem)));
}

TEST_F(SharedFasteners, WithNoOpenUndoStepNothingIsRecorded)
{
  TBlockM& a = AddPanel(*FLayer, 1, 1, {7});
  TBlockM& b = AddPanel(*FLayer, 3, 2, {7});
  // Add leaves a step that is not open, so the partner still loses its fastener but no copy of it
  // goes into that step.
  FDoc.OblOtkat->Add(0, 0, FLayer); // a closed step
  {
    TDelModeGuard del;
    a.Delete();
  }
  EXPECT_TRUE(Numbers(b).empty());
  EXPECT_TRUE(FDoc.OblOtkat->Last()->OblOtkat.empty());
}

TEST_F(SharedFasteners, ErasingWithoutDelModeLeavesThePartner)
{
  TBlockM& a = AddPanel(*FLayer, 1, 1, {7});
  TBlockM& b = AddPanel(*FLayer, 3, 2, {7});
  // Without the delete mode guard a deletion concerns this panel alone: no partner changes and no
  // redraw is asked for.
  a.Delete();
  EXPECT_EQ(std::vector<int>{7}, Numbers(b));
  EXPECT_TRUE(Rebuilt.empty());
}

TEST_F(SharedFasteners, ClearingRemovesSharedFastenersUnlessRebuilding)
{
  TBlockM& a = AddPanel(*FLayer, 1, 1, {7});
  TBlockM& b = AddPanel(*FLayer, 3, 2, {7, 7});
  {
    // During a rebuild the fasteners are about to be made again, so clearing empties the panel's
    // own list and leaves partners alone.
    TRebuildingGuard rebuilding;
    a.AllClear();
  }
  EXPECT_EQ((std::vector<int>{7, 7}), Numbers(b));
  EXPECT_TRUE(Numbers(a).empty());
  a.OblKrepPanel.Add(std::make_unique<TKrepeg>(7, 0));
  // Outside a rebuild, A's one fastener 7 takes away one of B's two entries with that number.
  a.AllClear();
  // Only the first partner entry per fastener goes.
  EXPECT_EQ(std::vector<int>{7}, Numbers(b));
  EXPECT_TRUE(Numbers(a).empty());
}

TEST_F(PanelBlockTest, ExtentsFallBackOnTheOutlineAndHighlightReachesTheRecords)
{
  TBlockM b(2, TPColor{});
  AddLin(*b.WorkObl2, TLinSpec{.Seg = {{-5, 1}, {20, 9}}});
  Pnt p1, p2;
  // Structur is empty here, so the extents come from the outline buffer of type 2.
  b.Gabarit(p1, p2);
  EXPECT_EQ((Pnt{-5, 1}), p1);
  EXPECT_EQ((Pnt{20, 9}), p2);
  b.OblKrepPanel.Add(std::make_unique<TKrepeg>(1, 0));
  b.OblPaz.Add(std::make_unique<TPazPanel>());
  b.jrkPlast = 2;
  b.Zaswet(true);
  EXPECT_TRUE(b.OblKrepPanel.Items(0).jrk);
  EXPECT_TRUE(b.OblPaz.Items(0).jrk);
  // Switching the highlight off also drops the highlighted contour number, which was 2.
  b.Zaswet(false);
  EXPECT_EQ(0, b.jrkPlast);
  EXPECT_FALSE(b.OblKrepPanel.Items(0).jrk);
}

} // namespace

namespace {

// A plain test without the fixture, because the fixture would supply an editor. The panel is
// created inside a scope and outlives it, so destroying it with its fasteners and grooves must
// work while no editor is current.
TEST(PanelBlockLifetime, APanelWithFastenersGoesAwayWithNoEditorCurrent)
{
  std::unique_ptr<TBlockM> b;
  {
    TEditorContext context{TestDraftServices()};
    TEditorScope scope(context);
    b = std::make_unique<TBlockM>(1, TPColor{});
    b->OblKrepPanel.Add(std::make_unique<TKrepeg>(3, 0));
    b->OblPaz.Add(std::make_unique<TPazPanel>());
  }
  ASSERT_EQ(nullptr, CurrentEditor());
  b.reset();
  EXPECT_EQ(nullptr, b);
}

} // namespace

namespace {

TEST_F(PanelBlockTest, ATurnedPanelIsInsideAWindowOnlyWithAllItsDrawing)
{
  TBlockM b(3, TPColor{});
  AddLin(*b.Structur, TLinSpec{.Seg = {{1, 1}, {5, 5}}});
  AddLin(*b.Structur, TLinSpec{.Seg = {{50, 50}, {60, 60}}});
  bool us = false;
  // For an unturned panel it is enough that part of the drawing lies in the window: the second
  // line at 50 to 60 is outside, and the answer is still yes.
  b.Inokno({0, 0}, {10, 10}, 0, us);
  EXPECT_TRUE(us);
  // Once turned, the whole drawing must fit, so the small window fails and the one up to 100
  // succeeds. The whole-selection flag must be off again afterwards.
  b.fiy = 0.5;
  b.Inokno({0, 0}, {10, 10}, 0, us);
  EXPECT_FALSE(us);
  b.Inokno({0, 0}, {100, 100}, 0, us);
  EXPECT_TRUE(us);
  EXPECT_FALSE(FContext.SelectWhole);
}

TEST_F(PanelBlockTest, NewColourReachesTheDrawingTheOutlinesAndTheFastenersByLineType)
{
  TBlockM b(3, TPColor{0x111111, false});
  AddLin(*b.Structur, TLinSpec{.Color = {0x111111, false}, .Seg = {{0, 0}, {5, 0}}});
  AddLin(*b.WorkObl0, TLinSpec{.Color = {0x111111, false}, .Seg = {{0, 0}, {5, 0}}});
  AddLin(*b.WorkObl0, TLinSpec{.Color = {0x111111, false}, .LineType = 2, .Seg = {{0, 1}, {5, 1}}});
  TKrepeg& k = b.OblKrepPanel.Add(std::make_unique<TKrepeg>(1, 0));
  AddLin(*k.OB, TLinSpec{.Color = {0x111111, false}, .Seg = {{2, 2}, {3, 3}}});
  AddLin(*k.OB, TLinSpec{.Color = {0x111111, false}, .LineType = 3, .Seg = {{2, 3}, {3, 4}}});
  // The first argument is the line type to recolour: lines given type 2 or 3 keep the old colour,
  // in the outline buffer and in the fastener alike.
  EXPECT_TRUE(b.NewTL_Color(1, TPColor{0x00FF00, false}));
  EXPECT_EQ(TColor(0x00FF00), b.ColorEl.Color);
  EXPECT_EQ(TColor(0x00FF00), b.Structur->Items(0)->ColorEl.Color);
  EXPECT_EQ(TColor(0x00FF00), b.WorkObl1->Color);
  EXPECT_EQ(TColor(0x00FF00), b.WorkObl0->Items(0)->ColorEl.Color);
  EXPECT_EQ(TColor(0x111111), b.WorkObl0->Items(1)->ColorEl.Color);
  EXPECT_EQ(TColor(0x00FF00), k.OB->Items(0)->ColorEl.Color);
  EXPECT_EQ(TColor(0x111111), k.OB->Items(1)->ColorEl.Color);
  // However many lines change colour, the panel is sent for redrawing once.
  EXPECT_EQ(std::vector<TElement*>{&b}, Rebuilt);
}

} // namespace

namespace {

TEST_F(PanelBlockTest, FastenerAndGrooveDrawingsAreGivenOnlyForThePanelsProjection)
{
  TBlockM b(2, TPColor{});
  TKrepeg& drawn = b.OblKrepPanel.Add(std::make_unique<TKrepeg>(1, 0));
  AddLin(*drawn.OB, TLinSpec{.Seg = {{0, 0}, {1, 0}}});
  AddLin(*drawn.OB, TLinSpec{.Seg = {{0, 1}, {1, 1}}});
  TKrepeg& empty = b.OblKrepPanel.Add(std::make_unique<TKrepeg>(2, 0));
  // Planted on purpose: a fastener without lines must have this reference cleared when the
  // drawings are given out.
  empty.AdrBlockKR = drawn.OB->Items(0);
  AddLin(*b.OblPaz.Add(std::make_unique<TPazPanel>()).OB, TLinSpec{.Seg = {{5, 5}, {6, 6}}});
  TOblBufer out(ScratchLayerNumber);
  // Type 2 has projection kind 2, so asking for kind 0 or 1 must add nothing.
  b.Dai_OblKr(0, out);
  b.Dai_OblPz(1, out);
  EXPECT_EQ(0, out.Count());
  b.Dai_OblKr(2, out);
  ASSERT_EQ(2, out.Count());
  // The reference points to the last line placed in the output buffer, not to the fastener's own
  // line.
  EXPECT_EQ(out.Items(1), drawn.AdrBlockKR);
  EXPECT_EQ(nullptr, empty.AdrBlockKR);
  b.Dai_OblPz(2, out);
  EXPECT_EQ(3, out.Count());
  EXPECT_EQ(2, drawn.OB->Count()); // the fastener keeps its own drawing
}

TEST_F(PanelBlockTest, ZaswetPlastHighlightsTheElementsOfOneContour)
{
  TBlockM b(3, TPColor{});
  AddLin(*b.Structur, TLinSpec{.Seg = {{0, 0}, {1, 0}}});
  AddLin(*b.Structur, TLinSpec{.Seg = {{0, 1}, {1, 1}}});
  b.Structur->Items(1)->inkont = 4;
  // Only elements whose inkont equals the given number light up, though the panel itself is marked
  // too.
  b.ZaswetPlast(true, 4);
  EXPECT_EQ(4, b.jrkPlast);
  EXPECT_TRUE(b.jrk);
  EXPECT_FALSE(b.Structur->Items(0)->jrk);
  EXPECT_TRUE(b.Structur->Items(1)->jrk);
  b.ZaswetPlast(false, 4);
  EXPECT_EQ(0, b.jrkPlast);
  EXPECT_FALSE(b.Structur->Items(1)->jrk);
}

} // namespace
