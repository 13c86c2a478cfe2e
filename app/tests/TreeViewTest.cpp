#include "app/HETreeView.h"
#include "app/tests/AppTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <fstream>

namespace {

class TreeViewTest : public TWithApplication, public ::testing::Test {
protected:
  void SetUp() override { TestApplication(); }
  THETreeView View;
};

using TLines = std::vector<std::string>;

// The tree as "text/level" pairs in depth-first order.
TLines Shape(const THETreeView& View)
{
  TLines shape;
  std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
    shape.push_back(item->text(0).toStdString() + "/" + std::to_string(THETreeView::Level(item)));
    for (int i = 0; i < item->childCount(); ++i)
      walk(item->child(i));
  };
  for (int i = 0; i < View.topLevelItemCount(); ++i)
    walk(View.topLevelItem(i));
  return shape;
}

} // namespace

TEST_F(TreeViewTest, IndentedLinesBuildTheTree)
{
  struct TCase {
    TLines Lines;
    TLines Expected;
  };
  const std::vector<TCase> cases = {
      {{"A", " B", "  C", "D"}, {"A/0", "B/1", "C/2", "D/0"}},
      {{"A", "\tB", "\t C", " E", "F"}, {"A/0", "B/1", "C/2", "E/1", "F/0"}},
      {{"A", "B", std::string(1, '\x1A'), "C"}, {"A/0", "B/0"}},
      {{"A", " B", "  C", " D"}, {"A/0", "B/1", "C/2", "D/1"}},
  };
  for (const TCase& c : cases) {
    View.SetItemList(c.Lines);
    EXPECT_EQ(c.Expected, Shape(View)) << c.Lines.size();
  }
  View.SetItemList({"A", " B", "  C", "D"});
  ASSERT_EQ(2, View.topLevelItemCount());
  EXPECT_EQ("B", View.topLevelItem(0)->child(0)->text(0).toStdString());
  EXPECT_EQ("C", View.topLevelItem(0)->child(0)->child(0)->text(0).toStdString());
}

TEST_F(TreeViewTest, ALevelJumpRaisesAndKeepsWhatWasRead)
{
  for (const TLines& lines : {TLines{"A", "  B"}, TLines{"  A"}, TLines{"A", " B", "   C"}}) {
    try {
      View.SetItemList(lines);
      FAIL() << lines.back();
    } catch (const ETreeViewError& e) {
      EXPECT_STREQ("Неверный уровень TreeNode", e.what());
    }
  }
  EXPECT_EQ((TLines{"A/0", "B/1"}), Shape(View));
}

TEST_F(TreeViewTest, SavingAndLoadingGiveTheSameTree)
{
  const TLines lines = {"Корень", " Ящик 1", "  Дно", " Ящик 2", "Второй"};
  View.SetItemList(lines);
  EXPECT_EQ(lines, View.GetItemList());
  QTemporaryDir dir;
  const std::string file = dir.filePath("tree.txt").toStdString();
  View.SaveToFile(file);
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ("Корень\n Ящик 1\n  Дно\n Ящик 2\nВторой\n", bytes);
  THETreeView other;
  other.LoadFromFile(file);
  EXPECT_EQ(Shape(View), Shape(other));
  EXPECT_THROW(other.LoadFromFile(dir.filePath("missing.txt").toStdString()), ETreeViewError);
  EXPECT_EQ(Shape(View), Shape(other));
}

TEST_F(TreeViewTest, BoldItems)
{
  View.SetItemList({"A", " B"});
  QTreeWidgetItem* b = View.topLevelItem(0)->child(0);
  EXPECT_FALSE(View.IsItemBold(b));
  View.SetItemBold(b, true);
  EXPECT_TRUE(View.IsItemBold(b));
  EXPECT_FALSE(View.IsItemBold(View.topLevelItem(0)));
  View.SetItemBold(b, false);
  EXPECT_FALSE(View.IsItemBold(b));
  View.SetItemBold(nullptr, true);
  EXPECT_FALSE(View.IsItemBold(nullptr));
}

TEST_F(TreeViewTest, SortingSortsEverySubtree)
{
  const TLines lines = {"b", " z", " y", "a", " d", "  k", "  c", " a"};
  View.SetItemList(lines);
  View.SetSortType(TSortType::stData); // no compare handler: nothing moves
  EXPECT_EQ(lines, View.GetItemList());
  View.SetSortType(TSortType::stText);
  EXPECT_EQ((TLines{"a", " a", " d", "  c", "  k", "b", " y", " z"}), View.GetItemList());
  // Reading a list keeps the sort type and sorts the new tree.
  View.SetItemList({"q", "p"});
  EXPECT_EQ((TLines{"p", "q"}), View.GetItemList());
  EXPECT_EQ(TSortType::stText, View.SortType());
  EXPECT_TRUE(View.CustomSort([](QTreeWidgetItem* a, QTreeWidgetItem* b, int data) {
    return data * QString::compare(a->text(0), b->text(0));
  }, -1));
  EXPECT_EQ((TLines{"q", "p"}), View.GetItemList());
}
