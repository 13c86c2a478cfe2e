// The panel editor: the side data of the elements through copies, deletions, undo and
// redo; the write-back at finish and its undo step; the replacement of materials; the
// signs beside the sides.
#include "editors3d/tests/PanelEditorTestSupport.h"

#include "kernel3d/Undo3D.h"

#include <gtest/gtest.h>

namespace {

using PanelEditor = PanelEditorFixture;

// Each band names its side by a zero-based ElemIndex, so indexes 1 and 3 must turn up on
// Contour()[1] and Contour()[3]. The bands have to be on the panel before StartEditor, which hands
// the panel to the editor.
TEST_F(PanelEditor, LoadsThePanelsBandsOntoTheirSides)
{
  TFurnButt* b = Panel->Butts().Add();
  b->Material = "Дуб";
  b->ElemIndex = 1;
  TFurnButt* c = Panel->Butts().Add();
  c->Material = "Бук";
  c->ElemIndex = 3;
  StartEditor();
  // Summing over the whole contour catches a band that lands on two sides or on a side it does not
  // name, which the two lookups below would miss.
  int total = 0;
  for (int i = 0; i < Contour().Count(); ++i)
    total += ButtsOf(Contour()[i]).Count();
  EXPECT_EQ(total, 2);
  EXPECT_EQ(ButtsOf(Contour()[1]).Butts(0)->Material, "Дуб");
  EXPECT_EQ(ButtsOf(Contour()[3]).Butts(0)->Material, "Бук");
  EXPECT_TRUE(Editor->PanelButtsExists());
  EXPECT_EQ(Editor->ButtData().Count(), 2);
}

// The editor is made here without EditPanel: the selection alone has to lead it to the panel, so
// the panel is selected before the editor is created.
TEST_F(PanelEditor, StartsOnTheSelectedPanel)
{
  Panel->SetSelected(true);
  Editor = TBaseAction::New<TFurnPanelEditor>(&View, PanelCtl, Options.get(), Undo.get());
  EXPECT_EQ(Editor->Panel(), Panel);
  EXPECT_EQ(Contour().Count(), 4);
  EXPECT_NE(PanelCtl->Button("Закончить редактирование"), nullptr);
  EXPECT_NE(PanelCtl->Button("Режим чертежа"), nullptr);
  EXPECT_NE(PanelCtl->Button("Порядок облицовывания кромок"), nullptr);
}

// The contour has sides 0 to 3, so index 17 matches none of them. Such a band must come through
// the write-back with its index unchanged, placed after the bands that do have a side. The band
// put on the left side gives the finish a change to write.
TEST_F(PanelEditor, BandsNamingNoSideStayOnThePanel)
{
  TFurnButt* lost = Panel->Butts().Add();
  lost->Material = "Потерянная";
  lost->ElemIndex = 17;
  StartEditor();
  Revet(ButtMaterial("Клен", 2))->ReventElem(Left());
  FinishEditor();
  ASSERT_EQ(Panel->Butts().Count(), 2);
  EXPECT_EQ(Panel->Butts().Butts(0)->Material, "Клен");
  EXPECT_EQ(Panel->Butts().Butts(1)->Material, "Потерянная");
  EXPECT_EQ(Panel->Butts().Butts(1)->ElemIndex, 17);
}

TEST_F(PanelEditor, ACopiedElementGetsItsOwnBands)
{
  StartEditor();
  Revet(ButtMaterial("Дуб", 2))->ReventElem(Left());
  Editor->FinishChild();
  // A tool's copy shares the data of its original until the editor separates them.
  const int at = Contour().AddCopy(*Left());
  T2DElement* copy = Contour()[at];
  // The shift takes the copy off its original. Left() looks for the nearest side, and this way one
  // element alone lies at distance zero from its point.
  copy->Move({-300, 0});
  // Equal pointers before ContourChanged and different ones after it show that this call does the
  // separating, not AddCopy.
  EXPECT_EQ(copy->Data, Left()->Data);
  Editor->ContourChanged();
  ASSERT_NE(copy->Data, Left()->Data);
  ASSERT_EQ(ButtsOf(copy).Count(), 1);
  EXPECT_EQ(ButtsOf(copy).Butts(0)->Material, "Дуб");
  // Emptying the copy's list shows that the lists themselves are apart, not just the objects that
  // hold them.
  ButtsOf(copy).Clear();
  EXPECT_EQ(ButtsOf(Left()).Count(), 1);
}

// With a single-cut material the sides banded in one run form one continuous band. Bottom and
// right are one run and top is another, so deleting the right piece takes two of the three bands
// and leaves the one on top.
TEST_F(PanelEditor, DeletingOnePieceOfAContinuousBandDeletesAll)
{
  StartEditor();
  TRevetSideSubAction* revet = Revet(ButtMaterial("Лента", 1, true));
  revet->ReventElem(Bottom());
  revet->ReventElem(Right());
  // Ends the run here; the band on the top side then belongs to a new piece and must survive the
  // deletion.
  revet->FinishCut();
  revet->ReventElem(Top());
  Editor->FinishChild();
  ASSERT_EQ(Editor->AllButts().size(), 3u);
  Editor->DeleteButts({ButtsOf(Right()).Butts(0)});
  ASSERT_EQ(Editor->AllButts().size(), 1u);
  EXPECT_EQ(ButtsOf(Top()).Count(), 1);
}

TEST_F(PanelEditor, DeletingASelectedSignDeletesItsBand)
{
  StartEditor();
  TRevetSideSubAction* revet = Revet(ButtMaterial("Дуб", 2));
  revet->ReventElem(Left());
  revet->ReventElem(Top());
  Editor->FinishChild();
  ASSERT_EQ(Editor->ButtData().Count(), 2);
  // Signs count the bands side by side: the top side comes before the left one.
  Editor->SelectSign(1);
  Editor->DeleteSelection();
  EXPECT_EQ(ButtsOf(Left()).Count(), 0);
  EXPECT_EQ(ButtsOf(Top()).Count(), 1);
  // Deleting through a sign removes the band and leaves the side itself in the contour.
  EXPECT_EQ(Contour().Count(), 4);
  EXPECT_EQ(Editor->ButtData().Count(), 1);
}

// The history starts with no bands, then gains the band on the left side, then the moved top side.
// The two undos walk back through these one at a time, so the first must bring back the contour
// without touching the band.
TEST_F(PanelEditor, UndoAndRedoBringBackBandsAndContour)
{
  StartEditor();
  TRevetSideSubAction* revet = Revet(ButtMaterial("Дуб", 2));
  revet->ReventElem(Left());
  Editor->FinishChild();
  // A changed contour after the band.
  Top()->Move({0, 10});
  Editor->ContourChanged();
  EXPECT_EQ(Editor->AllButts().size(), 1u);
  Editor->UndoLast();
  // Points given in panel coordinates go through ContMatrix before they are compared with the
  // contour. The moved side would be 10 away from this point, the restored one passes through it.
  EXPECT_NEAR(Top()->DistanceToPoint(TransformPoint2D({100, 100}, Editor->ContMatrix())), 0, 1e-9);
  EXPECT_EQ(Editor->AllButts().size(), 1u);
  Editor->UndoLast();
  EXPECT_EQ(Editor->AllButts().size(), 0u);
  EXPECT_EQ(Editor->ButtData().Count(), 0);
  Editor->RedoLast();
  EXPECT_EQ(Editor->AllButts().size(), 1u);
  EXPECT_EQ(ButtsOf(Left()).Count(), 1);
  // A change after an undo keeps every state reachable.
  Editor->UndoLast();
  Revet(ButtMaterial("Бук", 1))->ReventElem(Right());
  Editor->FinishChild();
  EXPECT_EQ(ButtsOf(Right()).Butts(0)->Material, "Бук");
  EXPECT_EQ(ButtsOf(Left()).Count(), 0);
  Editor->UndoLast();
  EXPECT_EQ(Editor->AllButts().size(), 0u);
  // The new band did not cut off the state undone before it. The first undo leads from the band on
  // the right to no bands, and this second one leads on to the band on the left that had been
  // undone earlier.
  Editor->UndoLast();
  EXPECT_EQ(ButtsOf(Left()).Count(), 1);
}

// One combination of changes and the name its undo step must carry. A null Caption means that the
// finish must add no step.
struct FinishCase {
  bool Band, Move;
  const char* Caption;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second testing::Test base.
class PanelEditorFinish : public PanelEditorFixture, public testing::WithParamInterface<FinishCase> {};

TEST_P(PanelEditorFinish, OneStepNamedByWhatChanged)
{
  const FinishCase& c = GetParam();
  StartEditor();
  if (c.Band) {
    Revet(ButtMaterial("Дуб", 2))->ReventElem(Left());
    Editor->FinishChild();
  }
  // The upper ends of the left and right sides go up with the top one. Moving the top side alone
  // would leave gaps at both corners, and the outline would no longer be closed.
  if (c.Move) {
    Top()->Move({0, 10});
    Left()->AsLine().Pos2.y += 10;
    Right()->AsLine().Pos1.y += 10;
    Editor->ContourChanged();
  }
  // Counted after the edits, so the comparison below measures just what the finish itself adds to
  // the undo list.
  const int before = Undo->UCount();
  FinishEditor();
  if (!c.Caption) {
    EXPECT_EQ(Undo->UCount(), before);
    EXPECT_EQ(Panel->Butts().Count(), 0);
    return;
  }
  ASSERT_EQ(Undo->UCount(), before + 1);
  // The newest step has the highest index, one below the count.
  EXPECT_EQ(Undo->GetUndoOp(Undo->UCount() - 1)->Name(), c.Caption);
  EXPECT_EQ(Panel->Butts().Count(), c.Band ? 1 : 0);
  T2DPoint mn, mx;
  Panel->Contour().Gabarits(mn, mx);
  EXPECT_NEAR(mx.y, c.Move ? 110 : 100, 1e-9);
  // After the write-back a side of the panel may hold no data, but data it does hold must be the
  // panel's own entry of the same index. A pointer to anything else, such as the data of the
  // editor's working copy, fails here.
  for (int i = 0; i < Panel->Contour().Count(); ++i)
    EXPECT_FALSE(Panel->Contour()[i]->Data && !Panel->ButtInfos().empty() && Panel->Contour()[i]->Data != Panel->ButtInfos()[static_cast<size_t>(i)].get());
  // A single undo has to take back the whole session, including the case where both the bands and
  // the contour changed.
  Undo->Undo(1);
  EXPECT_EQ(Panel->Butts().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, PanelEditorFinish,
                         testing::Values(FinishCase{true, false, "Редактирование облицовки панели"},
                                         FinishCase{false, true, "Редактирование контура панели"},
                                         FinishCase{true, true, "Редактирование контура и облицовки панели"},
                                         FinishCase{false, false, nullptr}));

// Bands placed in the editor live in its working copy until the finish, so a cancel has nothing to
// take back from the panel.
TEST_F(PanelEditor, ACancelLeavesThePanelAsItWas)
{
  StartEditor();
  Revet(ButtMaterial("Дуб", 2))->ReventElem(Left());
  Editor->FinishChild();
  TBaseAction* editor = Editor;
  // Emptied before the cancel, because TearDown frees whatever editor this field still points to.
  Editor = nullptr;
  TBaseAction::CancelAndNil(editor);
  DrainPosted();
  EXPECT_EQ(Panel->Butts().Count(), 0);
}

// New is the allowance of the replacing material, Want the one the band must end up with after
// starting from 1.5.
struct AllowanceCase {
  double New, Want;
};

class PanelReplaceButt : public testing::TestWithParam<AllowanceCase> {};

// The sign of the new allowance picks the rule: 0 keeps the band's 1.5, -1 clears it to 0, and 2
// replaces it with 2. ClipPanel and Tag belong to the band and not to the material, so they must
// outlast the replacement.
TEST_P(PanelReplaceButt, AllowanceZeroKeepsNegativeClearsPositiveSets)
{
  TFurnButtList List;
  TFurnButt* b = List.Add();
  b->Material = "Старая";
  b->Allowance = 1.5;
  b->ClipPanel = true;
  b->Tag = 4;
  TTempButtMaterial m("Новая");
  m.SetThickness(2);
  m.SetAllowance(GetParam().New);
  TFurnPanelCustomEditor::ReplaceButt(m, *b, nullptr);
  EXPECT_EQ(b->Material, "Новая");
  EXPECT_DOUBLE_EQ(b->Allowance, GetParam().Want);
  EXPECT_TRUE(b->ClipPanel);
  EXPECT_EQ(b->Tag, 4);
}

INSTANTIATE_TEST_SUITE_P(Allowances, PanelReplaceButt,
                         testing::Values(AllowanceCase{0, 1.5}, AllowanceCase{-1, 0}, AllowanceCase{2, 2}));

// The edging file makes the new material a profiled one, while the band has no profile. The
// replacement is then refused as a whole, and even the name stays the old one.
TEST(PanelReplaceButtProfile, APlainBandNeverBecomesAProfiledOne)
{
  TFurnButtList List;
  TFurnButt* b = List.Add();
  b->Material = "Старая";
  TTempButtMaterial m("Кант");
  m.SetEdging("edging.frw");
  TFurnPanelCustomEditor::ReplaceButt(m, *b, nullptr);
  EXPECT_EQ(b->Material, "Старая");
}

TEST_F(PanelEditor, ReplacingMaterialsChangesTheBandsNamedInOld)
{
  StartEditor();
  TRevetSideSubAction* revet = Revet(ButtMaterial("Дуб", 2));
  revet->ReventElem(Left());
  revet->ReventElem(Top());
  // Changes the material for the sides picked from here on; the two bands already placed keep
  // theirs.
  revet->SetButtMt(ButtMaterial("Бук", 1));
  revet->ReventElem(Right());
  Editor->FinishChild();
  auto mats = Editor->GetButtMaterials(false);
  // Three bands but two entries: bands of the same material are gathered into one.
  ASSERT_EQ(mats->MtCount(), 2);
  TTempButtMaterials Old, New;
  Old.Add("Дуб", 2);
  New.Add("Клен", 0.4);
  // Old and New are matched by position, so entry 0 turns the 2 thick material into the 0.4 thick
  // one on both sides that carry it. The band on the right is not named in Old and stays.
  Editor->ReplaceButtMaterials(Old, New, false);
  EXPECT_EQ(ButtsOf(Left()).Butts(0)->Material, "Клен");
  EXPECT_EQ(ButtsOf(Top()).Butts(0)->Material, "Клен");
  EXPECT_EQ(ButtsOf(Right()).Butts(0)->Material, "Бук");
  EXPECT_TRUE(Editor->ButtsChanged());
}

TEST_F(PanelEditor, NoSignsWithoutBandsOnePerBandInRunningOrder)
{
  StartEditor();
  EXPECT_EQ(Editor->ButtData().Count(), 0);
  EXPECT_FALSE(Editor->PanelButtsExists());
  TRevetSideSubAction* revet = Revet(ButtMaterial("Дуб", 2));
  revet->ReventElem(Right());
  revet->ReventElem(Left());
  // A second call on the same side adds another band to it, which gives three signs on two sides.
  revet->ReventElem(Left());
  Editor->FinishChild();
  ASSERT_EQ(Editor->ButtData().Count(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(Editor->ButtData()[i]->IsList());
  // Counted side by side: the signs of a side lie beside it, the first sign is the
  // first band of the first side that has one.
  std::vector<TFurnButt*> all = Editor->AllButts();
  ASSERT_EQ(all.size(), 3u);
  // Finds the side that owns band k and checks that sign k lies within 30 of it. Since the left
  // and right sides are 200 apart, a sign in the wrong order would be far outside that limit.
  for (int k = 0; k < 3; ++k) {
    T2DElement* side = nullptr;
    for (int i = 0; i < Contour().Count(); ++i)
      if (ButtsOf(Contour()[i]).IndexOf(all[static_cast<size_t>(k)]) >= 0)
        side = Contour()[i];
    ASSERT_NE(side, nullptr);
    T2DPoint a, b;
    Editor->ButtData()[k]->Gabarits(a, b);
    EXPECT_LT(side->DistanceToPoint(MiddlePoint2D(a, b)), 30) << k;
  }
  // The numbers show as strokes beside the marks.
  const int plain = Editor->ButtData()[0]->AsList().Count();
  AsFake(Editor->BtnButtsNumbers())->Press();
  ASSERT_EQ(Editor->ButtData().Count(), 3);
  EXPECT_GT(Editor->ButtData()[0]->AsList().Count(), plain);
}

// A host that draws panels: a sign is a square per band of the copy it is given, the
// drawing the copy's outline.
class TDrawingHost : public IPanelEditorHost {
public:
  bool ReplaceButtMaterials(const TGetMaterials&, const TReplaceMaterials&) override { return false; }
  bool ChangeButtsOrder(TFurnPanelCustomEditor&) override { return false; }
  // Band i gets a 5 x 5 square starting at x = 10 * i, so band 1 spans 10 to 15. One list per band
  // keeps the signs in step with the bands, and returning true makes the editor show these in
  // place of its own.
  bool DrawButtSigns(TFurnPanel& Crop, bool, T2DElemList& Signs) override
  {
    for (int i = 0; i < Crop.Butts().Count(); ++i)
      Signs.AddNewList()->AddRectangle(i * 10, -20, i * 10 + 5, -15);
    return true;
  }
  bool CanDrawPanel() const override { return true; }
  // The outline is brought through ContMatrix in a list of its own, so that the drawing lands in
  // the coordinates of the editor's contour and Crop is left untransformed.
  void DrawPanelDrawing(TFurnPanel& Crop, bool, const T2DMatrix& ContMatrix, T2DElemList& Info) override
  {
    Outline = Crop.Contour().Count();
    T2DElemList plane;
    plane.AddList(Crop.Contour(), true);
    plane.Transform(ContMatrix);
    Info.AddList(plane, true);
  }
  // Number of sides in the last panel drawn; it stays 0 until the editor asks for a drawing.
  int Outline = 0;
};

// The button follows the host at once, even when the host is set on a running editor. Pressing it
// swaps the signs for the drawing, and pressing it again swaps them back.
TEST_F(PanelEditor, TheDrawingModeNeedsAHostThatDrawsPanels)
{
  StartEditor();
  EXPECT_FALSE(Editor->BtnFullInfo()->GetEnabled());
  auto host = std::make_shared<TDrawingHost>();
  Editor->SetHost(host);
  EXPECT_TRUE(Editor->BtnFullInfo()->GetEnabled());
  TRevetSideSubAction* revet = Revet(ButtMaterial("Дуб", 2));
  revet->ReventElem(Left());
  revet->ReventElem(Top());
  Editor->FinishChild();
  // The host's signs, one per band.
  ASSERT_EQ(Editor->ButtData().Count(), 2);
  // A rectangle is four elements, so this count tells the host's square from a sign the editor
  // draws itself.
  EXPECT_EQ(Editor->ButtData()[1]->AsList().Count(), 4);
  AsFake(Editor->BtnFullInfo())->Press();
  EXPECT_TRUE(Editor->ShowFullInfo());
  EXPECT_EQ(Editor->ButtData().Count(), 0);
  EXPECT_EQ(host->Outline, 4);
  EXPECT_EQ(Editor->InfoData().Count(), 4);
  // The drawing lies where the outline is drawn.
  T2DPoint a, b, c, d;
  Editor->InfoData().Gabarits(a, b);
  Contour().Gabarits(c, d);
  EXPECT_NEAR(a.x, c.x, 1e-9);
  EXPECT_NEAR(b.y, d.y, 1e-9);
  AsFake(Editor->BtnFullInfo())->Press();
  EXPECT_EQ(Editor->InfoData().Count(), 0);
  EXPECT_EQ(Editor->ButtData().Count(), 2);
}

// The program's hook gives every editor that starts its host; one set before the start
// is not replaced, and without the hook the editor has none.
TEST_F(PanelEditor, AStartingEditorTakesTheHostOfTheHooks)
{
  StartEditor();
  EXPECT_EQ(Editor->Host(), nullptr);
  // StartEditor overwrites the pointer, so the first editor has to be freed before the second one
  // starts.
  TBaseAction::Free(Editor);
  Editor = nullptr;
  auto host = std::make_shared<TDrawingHost>();
  int made = 0;
  PanelEditorHooks().NewHost = [&] {
    ++made;
    return host;
  };
  // The hooks are shared by the whole program and the lambda refers to locals of this test. The
  // destructor clears them even when an ASSERT leaves early, and being declared after those locals
  // it runs before they are gone.
  struct TReset {
    ~TReset() { PanelEditorHooks() = {}; }
  } reset;
  // The check returns the names of the entries left unset: NewHost for a default set of hooks,
  // nothing once it is filled.
  EXPECT_EQ(EmptySeamEntries(TPanelEditorHooks{}, PanelEditorHookEntries()), std::vector<std::string>{"NewHost"});
  EXPECT_TRUE(EmptySeamEntries(PanelEditorHooks(), PanelEditorHookEntries()).empty());
  StartEditor();
  EXPECT_EQ(made, 1);
  EXPECT_EQ(Editor->Host(), host.get());
  EXPECT_TRUE(Editor->BtnFullInfo()->GetEnabled());
  TRevetSideSubAction* revet = Revet(ButtMaterial("Дуб", 2));
  revet->ReventElem(Left());
  Editor->FinishChild();
  ASSERT_EQ(Editor->ButtData().Count(), 1);
  EXPECT_EQ(Editor->ButtData()[0]->AsList().Count(), 4) << "the host's sign, not the editor's";
}

TEST_F(PanelEditor, TheTogglesAreStoredAndRestored)
{
  StartEditor();
  AsFake(Editor->BtnButtsNumbers())->Press();
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("Action");
  Editor->SaveTo(node);
  EXPECT_TRUE(node.child("ShowButtsNumbers").text().as_bool());
  // The default passed here is true, so a missing entry would fail: a toggle that is off must be
  // written too.
  EXPECT_FALSE(node.child("ShowFullInfo").text().as_bool(true));
  TBaseAction::Free(Editor);
  Editor = nullptr;
  StartEditor();
  // A new editor starts with the numbers off, so the value seen after LoadFrom can come from
  // nowhere but the stored node.
  EXPECT_FALSE(Editor->ShowButtsNumbers());
  Editor->LoadFrom(node);
  EXPECT_TRUE(Editor->ShowButtsNumbers());
  EXPECT_TRUE(Editor->BtnButtsNumbers()->GetDown());
}

// The added line starts in the middle of the bottom side and ends inside the panel, so it touches
// the outline where no corner is. That one error blocks closing and shows up as a notice.
TEST_F(PanelEditor, TheEditorRefusesToCloseWhileTheContourIsWrong)
{
  StartEditor();
  EXPECT_TRUE(Editor->CanClose());
  Contour().AddLine(TransformPoint2D({50, 0}, Editor->ContMatrix()), TransformPoint2D({50, 50}, Editor->ContMatrix()));
  Editor->ContourChanged();
  EXPECT_FALSE(Editor->CanClose());
  EXPECT_TRUE(Wnd->Visible);
  ASSERT_FALSE(Wnd->Notices.empty());
  EXPECT_EQ(Wnd->Notices[0]->Description(), "Пересечение элементов");
  // Picking the error selects the elements it names.
  Editor->ClearSelection();
  Wnd->Notices[0]->Select();
  EXPECT_EQ(Editor->Selection().size(), 2u);
}

}  // namespace
