// Banding sides: plain and single-cut materials, whole contours, profiles that are no
// closed contour; the band order positions and their moves.
#include "editors3d/tests/PanelEditorTestSupport.h"

#include "editors3d/panel/ButtsOrder.h"
#include "furniture/tests/FragmentTestSupport.h"
#include "persistence/TempFile.h"

#include <gtest/gtest.h>

namespace {

using PanelBanding = PanelEditorFixture;

// With a plain material each call adds another band, even on a side that has one. The cut index
// stays -1 on both the band and the tool, meaning that no chain is involved.
TEST_F(PanelBanding, OneSideTwiceGivesTwoBands)
{
  StartEditor();
  TRevetSideSubAction* revet = Revet(ButtMaterial("Дуб", 2));
  revet->ReventElem(Left());
  revet->ReventElem(Left());
  EXPECT_EQ(ButtsOf(Left()).Count(), 2);
  EXPECT_EQ(ButtsOf(Left()).Butts(0)->CutIndex, -1);
  EXPECT_EQ(revet->CutIndex(), -1);
}

TEST_F(PanelBanding, ASingleCutChainRoundARectangleSharesOneCutIndex)
{
  StartEditor();
  TRevetSideSubAction* revet = Revet(ButtMaterial("Лента", 1, true));
  // A single-cut material is applied side by side as a chain, so banding the whole contour is not
  // offered.
  EXPECT_FALSE(AsFake(revet->SideAllBtn())->GetEnabled());
  revet->ReventElem(Bottom());
  // The first side opens a chain with index 0. While it is open, the tool keeps that index, the
  // button ending the cut is enabled and the parameters are locked.
  EXPECT_EQ(revet->CutIndex(), 0);
  EXPECT_TRUE(revet->EndCutBtn()->GetEnabled());
  EXPECT_FALSE(revet->ParamsBtn()->GetEnabled());
  // A side already in the chain changes nothing.
  revet->ReventElem(Bottom());
  EXPECT_EQ(ButtsOf(Bottom()).Count(), 1);
  revet->ReventElem(Right());
  revet->ReventElem(Top());
  // The fourth side brings the chain back to its start, which closes it without a call to
  // FinishCut.
  revet->ReventElem(Left());
  // Closed: the cut index is free again.
  EXPECT_EQ(revet->CutIndex(), -1);
  EXPECT_TRUE(revet->Chain().empty());
  EXPECT_TRUE(revet->ParamsBtn()->GetEnabled());
  // The bands keep the index the tool has let go of.
  for (T2DElement* e : {Bottom(), Right(), Top(), Left()}) {
    ASSERT_EQ(ButtsOf(e).Count(), 1);
    EXPECT_EQ(ButtsOf(e).Butts(0)->CutIndex, 0);
  }
  // One running number for the whole continuous band.
  EXPECT_EQ(ButtsOf(Left()).Butts(0)->Tag, 0);
  // The side can be banded again now that the chain is closed. Index 0 is in use, so its second
  // band opens a chain with index 1.
  revet->ReventElem(Left());
  EXPECT_EQ(ButtsOf(Left()).Butts(1)->CutIndex, 1);
}

TEST_F(PanelBanding, ACircleClosesAtOnce)
{
  Panel->Contour().Clear();
  Panel->Contour().AddCircle(0, 0, 50);
  Panel->Build();
  StartEditor();
  TRevetSideSubAction* revet = Revet(ButtMaterial("Лента", 1, true));
  // A circle has no neighbour to continue to, so one call both opens and closes the chain: the
  // tool returns to -1 while the band keeps index 0.
  revet->ReventElem(Contour()[0]);
  EXPECT_EQ(revet->CutIndex(), -1);
  EXPECT_TRUE(revet->Chain().empty());
  ASSERT_EQ(ButtsOf(Contour()[0]).Count(), 1);
  EXPECT_EQ(ButtsOf(Contour()[0]).Butts(0)->CutIndex, 0);
}

TEST_F(PanelBanding, AProfileThatIsNoClosedContourIsRefused)
{
  TTempFolder Folder{"kd_panelbanding_"};
  const std::string File = Folder.PathOf("open.frw");
  T2DElemList Open;
  // The two lines run (0, 0), (2, 0), (2, 10) and never return to the start, so the profile is
  // open.
  Open.AddLine(0, 0, 2, 0);
  Open.AddLine(2, 0, 2, 10);
  WriteBytes(File, FragmentBytes({0, 0}, Open));
  StartEditor();
  auto m = std::make_shared<TTempButtMaterial>("Кант");
  m->SetEdging(File);
  TRevetSideSubAction* revet = Revet(m);
  revet->ReventElem(Left());
  EXPECT_EQ(ButtsOf(Left()).Count(), 0);
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, "Ошибка в профиле канта " + File);
  // The profile's errors select the side being banded.
  ASSERT_FALSE(Wnd->Notices.empty());
  // Clearing first makes sure that the selection checked below comes from the notice.
  Editor->ClearSelection();
  Wnd->Notices.back()->Select();
  ASSERT_EQ(Editor->Selection().size(), 1u);
  EXPECT_EQ(Editor->Selection()[0], Left());
}

TEST_F(PanelBanding, TheWholeContourAfterAskingAboutTheBandsThere)
{
  StartEditor();
  TRevetSideSubAction* revet = Revet(ButtMaterial("Дуб", 2));
  // With no bands on the contour there is nothing to ask about, and the four sides are banded at
  // once.
  revet->ReventAll();
  EXPECT_TRUE(Dialogs.Messages.empty());
  EXPECT_EQ(Editor->AllButts().size(), 4u);
  // The answer is set before the call because the question comes up inside ReventAll. "No" keeps
  // the four bands and adds four more, giving 8; "Yes" removes all 8 before banding, leaving 4.
  Dialogs.AnswerMessage(mrNo);
  revet->ReventAll();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, "Удалить заданную облицовку?");
  EXPECT_EQ(Editor->AllButts().size(), 8u);
  Dialogs.AnswerMessage(mrYes);
  revet->ReventAll();
  EXPECT_EQ(Editor->AllButts().size(), 4u);
}

TEST_F(PanelBanding, ClickingASideBandsIt)
{
  StartEditor();
  Revet(ButtMaterial("Дуб", 2));
  // The point (0, 50) on the left side is given in the panel's contour, so it goes through
  // ContMatrix to the editor's contour and only then to the screen.
  const T2DPoint p = TransformPoint2D({0, 50}, Editor->ContMatrix());
  const T2DPoint s = Editor->ContourToScreen(p);
  Now += 1000;
  Input.Move(static_cast<int>(s.x) + 3, static_cast<int>(s.y) + 1);
  Input.Move(static_cast<int>(s.x) + 2, static_cast<int>(s.y));
  // The press falls two pixels beside the side, so a near hit has to count as well.
  Input.Press(mbLeft, static_cast<int>(s.x) + 2, static_cast<int>(s.y));
  Input.Release(mbLeft, static_cast<int>(s.x) + 2, static_cast<int>(s.y));
  EXPECT_EQ(ButtsOf(Left()).Count(), 1);
  EXPECT_EQ(Editor->AllButts().size(), 1u);
}

TEST_F(PanelBanding, DeletingTheLastBandBySignEndsTheDeletion)
{
  StartEditor();
  Revet(ButtMaterial("Дуб", 2))->ReventElem(Left());
  Editor->FinishChild();
  Editor->DeleteSide();
  auto* del = dynamic_cast<TDeleteSide2DAction*>(Editor->ChildAction());
  ASSERT_NE(del, nullptr);
  T2DPoint a, b;
  // The click aims at the band's sign rather than at its side; the middle of the sign's box serves
  // as the target.
  Editor->ButtData()[0]->Gabarits(a, b);
  const T2DPoint s = Editor->ContourToScreen(MiddlePoint2D(a, b));
  Now += 1000;
  Input.Move(static_cast<int>(s.x) + 1, static_cast<int>(s.y) + 1);
  Input.Move(static_cast<int>(s.x), static_cast<int>(s.y));
  Input.Press(mbLeft, static_cast<int>(s.x), static_cast<int>(s.y));
  Input.Release(mbLeft, static_cast<int>(s.x), static_cast<int>(s.y));
  // Posted work has to run before the checks: with the last band gone, the deletion tool is
  // expected to have ended by itself.
  DrainPosted();
  EXPECT_EQ(Editor->AllButts().size(), 0u);
  EXPECT_EQ(Editor->ChildAction(), nullptr);
}

// Bands banded left, top, right.
class ButtsOrderFixture : public PanelEditorFixture {
protected:
  void Band()
  {
    StartEditor();
    BandLeftTopRight();
  }
  // The band of a side's running number as the signs count it.
  int NumberOf(T2DElement* Side) { return ButtsOf(Side).Butts(0)->Tag; }
};

TEST_F(ButtsOrderFixture, PositionsFollowTheBandingOrderAndMoveWithTheirSigns)
{
  Band();
  TButtsOrderList List(*Editor);
  ASSERT_EQ(List.Count(), 3);
  EXPECT_EQ(List.Line(0), "1. Л (Левая)");
  EXPECT_EQ(List.Line(1), "2. В (Верхняя)");
  EXPECT_EQ(List.Line(2), "3. П (Правая)");
  EXPECT_FALSE(List.CanMoveUp(0));
  EXPECT_FALSE(List.CanMoveDown(2));
  // True moves a position up, and the result is its new index: the right side goes from 2 to 1 and
  // the top drops to 2.
  EXPECT_EQ(List.Move(2, true), 1);
  EXPECT_EQ(List.Line(1), "2. П (Правая)");
  // The signs follow at once: the right side's band is now the second.
  Editor->ContourDataChanged(true);
  // Tags count from 0 and the list's lines from 1, so tag 1 belongs to the line starting with "2."
  EXPECT_EQ(NumberOf(Right()), 1);
  EXPECT_EQ(NumberOf(Top()), 2);
  List.SelectPosition(1);
  ASSERT_EQ(Editor->Selection().size(), 1u);
  const std::vector<TFurnButt*> all = Editor->AllButts();
  // Signs stand in the same order as AllButts, so a band's index there finds its sign in ButtData.
  const auto at = std::find(all.begin(), all.end(), ButtsOf(Right()).Butts(0)) - all.begin();
  EXPECT_EQ(Editor->Selection()[0], Editor->ButtData()[static_cast<int>(at)]);
}

TEST_F(ButtsOrderFixture, CancelRestoresTheOrderOfTheOpening)
{
  Band();
  TButtsOrderList List(*Editor);
  // The left band goes down twice, giving top, left, right and then top, right, left. Restore must
  // undo both moves, back to the order found when the list was built.
  List.Move(0, false);
  List.Move(1, false);
  List.Restore();
  Editor->ContourDataChanged(false);
  EXPECT_EQ(NumberOf(Left()), 0);
  EXPECT_EQ(NumberOf(Top()), 1);
  EXPECT_EQ(NumberOf(Right()), 2);
}

TEST_F(ButtsOrderFixture, AContinuousBandIsOnePositionAndSwapsCutIndexes)
{
  StartEditor();
  TRevetSideSubAction* revet = Revet(ButtMaterial("Первая", 1, true));
  revet->ReventElem(Bottom());
  revet->ReventElem(Right());
  // Two sides don't close the contour, so the chain has to be ended by hand before the next
  // material can start its own.
  revet->FinishCut();
  revet->SetButtMt(ButtMaterial("Вторая", 1, true));
  revet->ReventElem(Top());
  revet->ReventElem(Left());
  revet->FinishCut();
  Editor->FinishChild();
  TButtsOrderList List(*Editor);
  // Four bands make only two positions, since the sides of one chain share a line and move
  // together.
  ASSERT_EQ(List.Count(), 2);
  EXPECT_EQ(List.Item(0).Butts.size(), 2u);
  EXPECT_EQ(List.Item(0).OldCutIndex, 0);
  EXPECT_EQ(List.Item(1).OldCutIndex, 1);
  // Moving the second chain up exchanges the indexes on the bands themselves: top and left go from
  // 1 to 0, bottom and right from 0 to 1. Restore writes the old indexes back.
  List.Move(1, true);
  EXPECT_EQ(ButtsOf(Top()).Butts(0)->CutIndex, 0);
  EXPECT_EQ(ButtsOf(Left()).Butts(0)->CutIndex, 0);
  EXPECT_EQ(ButtsOf(Bottom()).Butts(0)->CutIndex, 1);
  EXPECT_EQ(ButtsOf(Right()).Butts(0)->CutIndex, 1);
  List.Restore();
  EXPECT_EQ(ButtsOf(Top()).Butts(0)->CutIndex, 1);
  EXPECT_EQ(ButtsOf(Bottom()).Butts(0)->CutIndex, 0);
}

}  // namespace

namespace {

TEST_F(PanelBanding, UndoWhileBandingForTheHostKeepsTheToolAndTheEditor)
{
  StartEditor();
  IButtMaterialPtr m = ButtMaterial("Дуб", 2);
  TRevetSideSubAction* revet = Revet(m);
  revet->SetFinishContourEditor(true);
  revet->ReventElem(Left());
  revet->ReventElem(Top());
  // Undo takes back only the top band. A banding tool must be running afterwards with the same
  // material and the same finish flag. It is fetched from the editor again, because the earlier
  // pointer need not be the running tool any more.
  Editor->UndoLast();
  DrainPosted();
  EXPECT_EQ(Editor->AllButts().size(), 1u);
  auto* again = dynamic_cast<TRevetSideSubAction*>(Editor->ChildAction());
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->FinishContourEditor());
  EXPECT_EQ(again->ButtMt(), m);
  // Redo brings the second band back and must likewise leave a banding tool running.
  Editor->RedoLast();
  DrainPosted();
  EXPECT_EQ(Editor->AllButts().size(), 2u);
  ASSERT_NE(dynamic_cast<TRevetSideSubAction*>(Editor->ChildAction()), nullptr);
}

}  // namespace
