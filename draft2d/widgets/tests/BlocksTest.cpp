// Blocks: made from the selection, broken up with undo, and the blocks window.
#include "draft2d/widgets/tests/WindowTestSupport.h"

#include "draft2d/elements/Structures.h"
#include "draft2d/widgets/Blocks.h"

#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Builds blocks directly in a layer or inside another block, so that the tests control the
// nesting.
class BlocksTest : public TWindowTest {
protected:
  TElement* Block(TOblBufer& In, const std::string& Caption, int Lines)
  {
    TNotDrawGuard quiet;
    {
      // The write guard lives only in this inner scope; the finished block is then fetched as the
      // last element of In.
      TOblWriteGuard g = NewBlock(In, Caption, false);
      for (int i = 0; i < Lines; ++i) {
        TLinSpec s;
        // Line i is vertical at x = i, from y = 0 to 5, so no two lines of a block coincide.
        s.Seg = {{double(i), 0}, {double(i), 5}};
        AddLin(g.Target(), s);
      }
    }
    return In.Items(In.Count() - 1);
  }
  // Lists the direct children only; deeper levels need a call with the child as Parent.
  std::vector<std::string> Captions(const QTreeWidgetItem* Parent)
  {
    std::vector<std::string> out;
    for (int i = 0; i < Parent->childCount(); ++i)
      out.push_back(Parent->child(i)->text(0).toStdString());
    return out;
  }
};

TEST_F(BlocksTest, ABlockWithNothingHighlightedIsEmptyAndNamedByTheCount)
{
  Block(Layer(), "one", 1);
  TElement* outer = Block(Layer(), "two", 0);
  Block(*outer->Inner(), "inner", 1); // not counted: not at the top level
  AddLine({0, 0}, {1, 1});
  Answers->AnswerInput(std::string());
  MakeBlockFromSelection(*Editor);
  ASSERT_EQ(Answers->Inputs.size(), 1u);
  // Two top-level blocks exist, so the suggested name is 2 + 1 = 3; the empty answer then falls
  // back to it.
  EXPECT_EQ(Answers->Inputs[0].Value, "3");
  EXPECT_EQ(Answers->Inputs[0].Caption, "Создание блока");
  TElement* made = Layer().Items(Layer().Count() - 1);
  EXPECT_EQ(made->Caption(), "3");
  EXPECT_EQ(made->Inner()->Count(), 0);
  // Two blocks, one line and the new empty block.
  EXPECT_EQ(Layer().Count(), 4);
  // Cancel makes nothing.
  Answers->AnswerInput(std::nullopt);
  MakeBlockFromSelection(*Editor);
  EXPECT_EQ(Layer().Count(), 4);
}

TEST_F(BlocksTest, TheHighlightedElementsMoveIntoTheBlockAsOneUndoStep)
{
  AddLine({0, 0}, {1, 1});
  AddLine({2, 0}, {3, 1});
  AddLine({4, 0}, {5, 1});
  Layer().Items(0)->jrk = true;
  Layer().Items(2)->jrk = true;
  Answers->AnswerInput(std::string("Pair"));
  MakeBlockFromSelection(*Editor);
  // Three lines less the two highlighted ones, plus the block, which is added at the end.
  ASSERT_EQ(Layer().Count(), 2);
  TElement* made = Layer().Items(1);
  EXPECT_EQ(made->Caption(), "Pair");
  EXPECT_EQ(made->Inner()->Count(), 2);
  EXPECT_FALSE(made->jrk);
  EXPECT_EQ(Editor->Model.OblSelect.Count(), 0);
  // A single undo step has to put both lines back and remove the block.
  TekOtkat()->Get();
  EXPECT_EQ(Layer().Count(), 3);
  EXPECT_EQ(Layer().CountElems()[ElemBlock - 1], 0);
}

TEST_F(BlocksTest, BreakingUpIsUndoneInOneStepAndAnEmptyBlockStays)
{
  AddLine({9, 9}, {10, 10});
  Block(Layer(), "B", 3);
  Block(Layer(), "Empty", 0);
  DestroyBlock(Layer(), 1);
  // The line, B and Empty were three elements; B gives way to its three lines, so 1 + 3 + 1 = 5.
  EXPECT_EQ(Layer().Count(), 5);
  EXPECT_EQ(Layer().CountElems()[ElemLine - 1], 4);
  // The count is taken after the break-up, so that the drop by one shows it was recorded as a
  // single step.
  const int steps = TekOtkat()->Count();
  TekOtkat()->Get();
  EXPECT_EQ(TekOtkat()->Count(), steps - 1);
  EXPECT_EQ(Layer().Count(), 3);
  EXPECT_EQ(Layer().CountElems()[ElemBlock - 1], 2);
  EXPECT_EQ(Layer().CountElems()[ElemLine - 1], 4) << "the counts take the inner elements too";
  const int before = TekOtkat()->Count();
  // Undo has put the blocks back, and the empty one is again the last element.
  DestroyBlock(Layer(), Layer().Count() - 1);
  EXPECT_EQ(Layer().CountElems()[ElemBlock - 1], 2);
  // A refused break-up must not leave an undo step that does nothing.
  EXPECT_EQ(TekOtkat()->Count(), before);
}

TEST_F(BlocksTest, MarkedBlocksAreBrokenUpAlsoInsideOthers)
{
  TElement* outer = Block(Layer(), "Outer", 1);
  TElement* inner = Block(*outer->Inner(), "Inner", 2);
  inner->jrk = true;
  TElement* top = Block(Layer(), "Top", 2);
  top->jrk = true;
  DestroyMarkedBlocks(Layer());
  // Only Outer is left. It holds its own line and the two of Inner, the layer holds the two of
  // Top: 3 + 2 = 5 lines in all, but 1 + 2 = 3 elements at the top level.
  EXPECT_EQ(Layer().CountElems()[ElemBlock - 1], 1);
  EXPECT_EQ(Layer().CountElems()[ElemLine - 1], 5);
  EXPECT_EQ(Layer().Count(), 3);
  EXPECT_EQ(outer->Inner()->CountElems()[ElemBlock - 1], 0);
  EXPECT_EQ(outer->Inner()->CountElems()[ElemLine - 1], 3);
}

TEST_F(BlocksTest, TheWindowListsBlocksButNotTheSheetFrame)
{
  TElement* frame = Block(Layer(), RamkaCaption, 1);
  // A block nested in the frame has to vanish from the tree together with the frame.
  Block(*frame->Inner(), "InFrame", 1);
  TElement* a = Block(Layer(), "A", 1);
  Block(*a->Inner(), "A1", 1);
  Block(Layer(), "B", 1);
  ShowFormBlock(*Editor, BlockModeDestroy, nullptr);
  TFormBlock& f = *FormBlockOf(*Editor);
  ASSERT_EQ(f.TreeEl->topLevelItemCount(), 1);
  const QTreeWidgetItem* root = f.TreeEl->topLevelItem(0);
  EXPECT_EQ(Captions(root), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Captions(root->child(0)), std::vector<std::string>{"A1"});
  EXPECT_EQ(f.windowTitle().toStdString(), "Разрушение блоков");
  f.close();
}

TEST_F(BlocksTest, ClosingByTheTitleBarIsCancel)
{
  Block(Layer(), "A", 2);
  Block(Layer(), "B", 2);
  // Cancel runs first because it leaves both blocks in place for the pass that confirms.
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    ShowFormBlock(*Editor, BlockModeDestroy, nullptr);
    TFormBlock& f = *FormBlockOf(*Editor);
    QTreeWidgetItem* node = f.TreeEl->topLevelItem(0)->child(0);
    f.TreeEl->setCurrentItem(node);
    f.TreeElDblClick();
    // Image 2 is the mark of the destroy mode; the select mode uses 1.
    EXPECT_EQ(TFormBlock::Image(node), 2);
    EXPECT_TRUE(Layer().Items(0)->jrk);
    // Reset here, so that the check below sees only a finish caused by this closing.
    Engine.FFinished = false;
    if (ok)
      f.Button1->click();
    else
      f.close();
    EXPECT_TRUE(Engine.FFinished);
    if (!ok) {
      // Cancelling also takes back the highlight the double click had set.
      EXPECT_FALSE(Layer().Items(0)->jrk);
      EXPECT_EQ(Layer().CountElems()[ElemBlock - 1], 2);
    } else {
      EXPECT_EQ(Layer().CountElems()[ElemBlock - 1], 1);
      // The two lines of A and the untouched block B.
      EXPECT_EQ(Layer().Count(), 3);
    }
  }
}

TEST_F(BlocksTest, TheSelectModeMarksNodesAndTheirChildren)
{
  TElement* a = Block(Layer(), "A", 1);
  Block(*a->Inner(), "A1", 1);
  ShowFormBlock(*Editor, BlockModeSelect, nullptr);
  TFormBlock& f = *FormBlockOf(*Editor);
  // Marks take effect at once in this mode, so there is nothing to confirm and the remaining
  // button reads OK.
  EXPECT_FALSE(f.Button1->isVisible());
  EXPECT_EQ(f.Button2->text().toStdString(), "OK");
  QTreeWidgetItem* node = f.TreeEl->topLevelItem(0)->child(0);
  f.TreeEl->setCurrentItem(node);
  f.TreeElDblClick();
  EXPECT_EQ(TFormBlock::Image(node), 1);
  // The mark passes down to the nested block.
  EXPECT_EQ(TFormBlock::Image(node->child(0)), 1);
  EXPECT_TRUE(a->jrk);
  // A second double click on the same node takes the mark off again.
  f.TreeElDblClick();
  EXPECT_EQ(TFormBlock::Image(node), 0);
  EXPECT_FALSE(a->jrk);
  f.close();
}

} // namespace
