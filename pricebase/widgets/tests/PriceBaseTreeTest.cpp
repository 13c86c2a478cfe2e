/*
 * Builds small material and operation bases in memory, draws them with the four tree views and
 * checks node texts, pictures, data pointers and expansion. The fixture owns two bases joined by
 * one context, and a single tree widget that the views fill. A test adds groups, records and
 * accompanying entries through the helpers, has the links set when the view follows links, draws,
 * and then reads the tree from its root. Outline turns a subtree into text, so one comparison
 * checks both order and depth.
 */
#include "pricebase/widgets/PriceBaseTree.h"

#include "pricebase/PriceBase.h"

#include <QApplication>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

void EnsureQtApplication()
{
  // Qt keeps references to argc and argv for as long as the application lives, so they are static
  // rather than locals that end with this call.
  static int argc = 1;
  static char name[] = "pricebase_widgets_tests";
  static char* argv[] = {name, nullptr};
  // A process may hold one application object, and the fixture is built anew for each test, so
  // later tests reuse the first one.
  if (!QApplication::instance())
    new QApplication(argc, argv);
}

class PriceBaseTreeTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The bases take the context in their constructors, while the context needs their addresses;
    // the pointers are therefore filled in once both exist.
    FContext.BazaM = &FMat;
    FContext.BazaO = &FOp;
  }

  TGruppa& Top(TBaza& B, const std::string& Name)
  {
    EXPECT_TRUE(B.AddNewGruppa(Name));
    // Relies on AddNewGruppa appending: the last group is taken for the new one.
    return B.Items(B.Count() - 1);
  }
  TZapisMaterial& Mat(TGruppa& G, const std::string& Name, const std::string& Unit = "шт")
  {
    EXPECT_TRUE(G.AddNMat(Name, Unit, "", 1, 1, 1));
    // The new record is looked up by name within the group, so a name used twice in one group
    // could return the other record.
    return *G.Find_TowarImj(Name);
  }
  template <class T>
  T& Entry(TOwnList<T>& L, const std::string& Name)
  {
    // The entry gets nothing but a name here. Views that follow links need UstanowkaPointerM
    // called after the last entry; the view by names does without it.
    auto e = std::make_unique<T>(FContext);
    e->imj = Name;
    return L.Add(std::move(e));
  }
  // The texts of the subtree, depth-first, one level deeper a blank more.
  static std::string Outline(const QTreeWidgetItem* N, int Depth = 0)
  {
    std::string s = std::string(size_t(Depth), ' ') + N->text(0).toStdString() + "\n";
    for (int i = 0; i < N->childCount(); ++i)
      s += Outline(N->child(i), Depth + 1);
    return s;
  }
  static bool AllExpanded(const QTreeWidgetItem* N)
  {
    // A node without children has nothing to expand and passes.
    if (N->childCount() && !N->isExpanded())
      return false;
    for (int i = 0; i < N->childCount(); ++i)
      if (!AllExpanded(N->child(i)))
        return false;
    return true;
  }

  bool FApplication = (EnsureQtApplication(), true); // before the tree
  TPriceBaseContext FContext;
  TBaza FMat{1, FContext};
  TBaza FOp{2, FContext};
  QTreeWidget FTree;
};

TEST_F(PriceBaseTreeTest, ThePlainViewIsSortedAndCollapsedButForTheRoot)
{
  // B is added before A, so the expected order shows the sorting; the record in B must not appear
  // because NadoAll is False.
  TGruppa& b = Top(FMat, "B");
  Top(FMat, "A");
  b.AddGruppaInGruppa("Sub");
  Mat(b, "Плита");
  DrawTree(FMat, FTree, false);
  ASSERT_EQ(1, FTree.topLevelItemCount());
  QTreeWidgetItem* root = FTree.topLevelItem(0);
  EXPECT_EQ("База материалов\n A\n B\n  Sub\n", Outline(root));
  EXPECT_EQ(FMat.NilGruppa.get(), NodeData(root));
  EXPECT_EQ(-1, NodePicture(root));
  EXPECT_TRUE(root->isExpanded());
  EXPECT_FALSE(root->child(1)->isExpanded());
  EXPECT_EQ(root, FTree.currentItem());
  EXPECT_EQ(&b, NodeData(root->child(1)));
  EXPECT_EQ(0, NodePicture(root->child(1)));
  EXPECT_EQ("База материалов/B/Sub", static_cast<TGruppa&>(b.Structur.Items(0)).fullimj);
  EXPECT_EQ(FMat.NilGruppa.get(), FMat.TekGrupp);
  EXPECT_FALSE(FMat.EsDrawTree);
}

TEST_F(PriceBaseTreeTest, RecordsShowTheirUnitOrPrice)
{
  Mat(Top(FMat, "G"), "Шкант", "шт");
  DrawTree(FMat, FTree, true);
  QTreeWidgetItem* rec = FTree.topLevelItem(0)->child(0)->child(0);
  EXPECT_EQ("Шкант   [ шт ]", rec->text(0).toStdString());
  EXPECT_EQ(2, NodePicture(rec));
  EXPECT_EQ(FMat.Find_TowarImj("Шкант"), NodeData(rec));
  TGruppa& w = Top(FOp, "Работы");
  w.AddNOperacij("Распил", "").Cena = 12.5;
  w.AddNOperacij("Сверление", "").Cena = 0;
  // The same tree is filled again, now from the operation base. Its first top node is the new
  // root, so nodes taken from the earlier drawing must not be used after this.
  DrawTree(FOp, FTree, true);
  QTreeWidgetItem* g = FTree.topLevelItem(0)->child(0);
  EXPECT_EQ("Распил   [ 12.5 ]", g->child(0)->text(0).toStdString());
  EXPECT_EQ("Сверление   [ 0 ]", g->child(1)->text(0).toStdString());
}

TEST_F(PriceBaseTreeTest, TheLoopFindingViewStopsAtTheFirstLoop)
{
  TGruppa& g = Top(FMat, "G");
  TZapisMaterial& x = Mat(g, "X");
  TZapisMaterial& y = Mat(g, "Y");
  Mat(g, "Z");
  Entry(x.SoputM, "Y");
  Entry(y.SoputM, "X");
  FMat.UstanowkaPointerM(&FOp);
  EXPECT_FALSE(DrawTreeBM(FMat, FTree));
  QTreeWidgetItem* root = FTree.topLevelItem(0);
  // X leads to Y and Y back to X. Drawing stops there, so the group's records Y and Z are missing;
  // the two X nodes carry the loop picture, Y between them the ordinary one.
  EXPECT_EQ("База материалов\n G\n  X\n   Y\n    X\n", Outline(root));
  QTreeWidgetItem* first = root->child(0)->child(0);
  QTreeWidgetItem* again = first->child(0)->child(0);
  EXPECT_EQ(9, NodePicture(first));
  EXPECT_EQ(9, NodePicture(again));
  EXPECT_EQ(3, NodePicture(first->child(0)));
  EXPECT_EQ(&x, NodeData(again));
  EXPECT_TRUE(AllExpanded(root));
  EXPECT_EQ(again, FTree.currentItem());
  EXPECT_FALSE(FMat.EsDrawTree);
}

TEST_F(PriceBaseTreeTest, TheLoopFindingViewAddsTheGroupsItems)
{
  TGruppa& g = Top(FMat, "G");
  TGruppa& sub = g.AddGruppaInGruppa("S");
  TZapisMaterial& a = Mat(sub, "A");
  // In a group of their own: a record accompanied by its own group's items would loop.
  TGruppa& supplies = Top(FMat, "Расходники");
  Mat(supplies, "Клей");
  Mat(supplies, "Лента");
  Entry(g.SoputM, "Клей");
  Entry(sub.SoputM, "Клей"); // taken once
  Entry(sub.SoputM, "Лента");
  Entry(a.SoputM, "Лента");
  FMat.UstanowkaPointerM(&FOp);
  EXPECT_TRUE(DrawTreeBM(FMat, FTree));
  QTreeWidgetItem* gn = FTree.topLevelItem(0)->child(0);
  ASSERT_EQ(2, gn->childCount());
  EXPECT_EQ("Клей", gn->child(0)->text(0).toStdString());
  QTreeWidgetItem* s = gn->child(1);
  ASSERT_EQ("S", s->text(0).toStdString());
  // S's own list, then its record A: A's own item, then S's and G's items once each.
  EXPECT_EQ("S\n Клей\n Лента\n A\n  Лента\n  Клей\n  Лента\n", Outline(s));
  EXPECT_FALSE(s->isExpanded());
}

TEST_F(PriceBaseTreeTest, TheViewThatGoesOnMarksEveryLoop)
{
  TGruppa& g = Top(FMat, "G");
  TZapisMaterial& x = Mat(g, "X");
  TZapisMaterial& y = Mat(g, "Y");
  Entry(x.SoputM, "Y");
  Entry(y.SoputM, "X");
  Entry(g.SoputM, "Z"); // the groups' own lists are not shown
  Mat(Top(FMat, "Other"), "Z");
  FMat.UstanowkaPointerM(&FOp);
  EXPECT_FALSE(DrawTreeBM1(FMat, FTree));
  QTreeWidgetItem* gn = FTree.topLevelItem(0)->child(0);
  // Each record is followed by its own item and its group's Z.
  EXPECT_EQ("G\n X\n  Y\n   X\n   Z\n  Z\n Y\n  X\n   Y\n   Z\n  Z\n", Outline(gn));
  // Child 1 is the record Y, its child is X and below that comes Y again: both ends get 9, the X
  // between them 3.
  EXPECT_EQ(9, NodePicture(gn->child(1)));
  EXPECT_EQ(9, NodePicture(gn->child(1)->child(0)->child(0)));
  EXPECT_EQ(9, NodePicture(gn->child(0)));
  EXPECT_EQ(0, gn->child(0)->child(0)->child(0)->childCount()); // not expanded
  EXPECT_EQ(3, NodePicture(gn->child(1)->child(0)));
  // Without loops, and for a group without elements, it answers True.
  FMat.ClearBaza();
  Top(FMat, "Empty");
  EXPECT_TRUE(DrawTreeBM1(FMat, FTree));
  EXPECT_EQ("База материалов\n Empty\n", Outline(FTree.topLevelItem(0)));
  EXPECT_TRUE(FTree.topLevelItem(0)->isExpanded());
}

TEST_F(PriceBaseTreeTest, TheViewByNamesShowsAGroupsOperationOnceAndEndsOnALoop)
{
  TGruppa& g = Top(FMat, "G");
  Mat(g, "Клей");
  TGruppa& w = Top(FOp, "W");
  TZapisOperacij& cut = w.AddNOperacij("Распил", "");
  Entry(cut.SoputM, "Клей");
  Entry(g.SoputO, "Распил");
  TZapisMaterial& x = Mat(g, "X");
  TZapisMaterial& y = Mat(g, "Y");
  Entry(x.SoputM, "Y");
  Entry(y.SoputM, "X");
  // The answer is True although X and Y form a loop, which the pictures below still mark.
  EXPECT_TRUE(DrawTreeBM50(FMat, FTree));
  QTreeWidgetItem* gn = FTree.topLevelItem(0)->child(0);
  EXPECT_EQ("G\n Распил\n  Клей\n Клей\n X\n  Y\n   X\n Y\n  X\n   Y\n", Outline(gn));
  EXPECT_EQ(5, NodePicture(gn->child(0)));
  // The node of an accompanying operation points at the group's entry, not at the operation record
  // in the other base.
  EXPECT_EQ(&g.SoputO.Items(0), NodeData(gn->child(0)));
  EXPECT_EQ(3, NodePicture(gn->child(0)->child(0)));
  EXPECT_EQ(2, NodePicture(gn->child(1)));
  QTreeWidgetItem* xn = gn->child(2);
  EXPECT_EQ(9, NodePicture(xn));
  EXPECT_EQ(9, NodePicture(xn->child(0)->child(0)));
  EXPECT_EQ(0, xn->child(0)->child(0)->childCount());
  EXPECT_EQ("База материалов/G", g.fullimj);
}

} // namespace
