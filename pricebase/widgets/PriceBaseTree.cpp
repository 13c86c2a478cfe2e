/*
 * Fills a tree widget from a price base in four views: a plain one of groups and records, one that
 * expands accompanying items by name, and two that follow the links stored in the entries. Each
 * Draw function sets up a guard, makes the root node, walks the groups of the base through TFiller
 * and lets Finish choose what is open and current. Nodes carry a pointer to their base element and
 * a picture number, and loops are found by comparing such pointers along the current branch.
 * Drawing also writes to the base: the full path of each drawn group, the current group and the
 * EsDrawTree flag.
 */
#include "pricebase/widgets/PriceBaseTree.h"

#include "draft2d/base/NumberTexts.h"
#include "pricebase/PriceBase.h"

#include <QTreeWidget>

#include <algorithm>
#include <vector>

namespace {

// The picture number is kept beside the icon, so a loop mark can be read back even when no icon
// was supplied for it.
constexpr int DataRole = Qt::UserRole;
constexpr int PictureRole = Qt::UserRole + 1;

constexpr int PicRoot = -1;
constexpr int PicGroup = 0;
constexpr int PicRecord = 2;
constexpr int PicMaterial = 3;
constexpr int PicOperation = 5;
constexpr int PicLoop = 9;

QString Q(const std::string& S) { return QString::fromStdString(S); }

// EsDrawTree and the tree's updates for the time of a filling.
class TFillingGuard {
public:
  // The update state is saved before the body turns updates off.
  TFillingGuard(TBaza& Baza, QTreeWidget& Tree) : FBaza(Baza), FTree(Tree), FUpdates(Tree.updatesEnabled())
  {
    FBaza.EsDrawTree = true;
    FTree.setUpdatesEnabled(false);
    FTree.clear();
  }
  ~TFillingGuard()
  {
    FBaza.EsDrawTree = false;
    // Puts back the state found at the start, so a tree whose updates were already off stays that
    // way. EsDrawTree, by contrast, goes to False whatever it was before.
    FTree.setUpdatesEnabled(FUpdates);
  }
  // The destructor of a copy would end the filling early.
  TFillingGuard(const TFillingGuard&) = delete;
  TFillingGuard& operator=(const TFillingGuard&) = delete;

private:
  TBaza& FBaza;
  QTreeWidget& FTree;
  bool FUpdates;
};

class TFiller {
public:
  TFiller(TBaza& Baza, QTreeWidget& Tree, const QList<QIcon>& Images) : FBaza(Baza), FTree(Tree), FImages(Images) {}

  void SetPicture(QTreeWidgetItem* Node, int Picture) const
  {
    Node->setData(0, PictureRole, Picture);
    // A number outside the list, such as the -1 of the root, sets no icon, so an empty image list
    // works too. An icon set earlier then stays.
    if (Picture >= 0 && Picture < FImages.size())
      Node->setIcon(0, FImages[Picture]);
  }

  QTreeWidgetItem* Node(QTreeWidgetItem* Parent, const std::string& Text, TElGruppa* Data, int Picture) const
  {
    // The new item belongs to its parent or to the tree, which deletes it.
    QTreeWidgetItem* n = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(&FTree);
    n->setText(0, Q(Text));
    // Kept as a plain number without ownership: once the element is deleted from the base, the
    // node must not be used to reach it.
    n->setData(0, DataRole, QVariant::fromValue(reinterpret_cast<quintptr>(Data)));
    SetPicture(n, Picture);
    return n;
  }

  QTreeWidgetItem* Root() const { return Node(nullptr, FBaza.ImjSklada, FBaza.NilGruppa.get(), PicRoot); }

  QTreeWidgetItem* GroupNode(QTreeWidgetItem* Parent, TGruppa& G) const
  {
    QTreeWidgetItem* n = Node(Parent, G.imj, &G, PicGroup);
    // The path is read from the tree, so the node must already have its text and its parent. A
    // group B inside A under a root S gets "S/A/B".
    G.fullimj = DaiPutUzla(n).toStdString();
    return n;
  }

  void Finish(QTreeWidgetItem* Loop)
  {
    // The current group goes back to the base's empty group with every drawing, so an earlier
    // selection does not last.
    FBaza.TekGrupp = FBaza.NilGruppa.get();
    if (Loop) {
      // A loop may lie deep in the tree, so everything is opened and the view goes to it. Without
      // one, only the first level under the root is open.
      FTree.expandAll();
      FTree.setCurrentItem(Loop);
      return;
    }
    FTree.collapseAll();
    if (QTreeWidgetItem* first = FTree.topLevelItem(0)) {
      FTree.setCurrentItem(first);
      first->setExpanded(true);
    }
  }

  // The plain view.
  void Plain(QTreeWidgetItem* Parent, TGruppa& G, bool NadoAll) const
  {
    QTreeWidgetItem* n = GroupNode(Parent, G);
    for (int k = 0; k < G.Structur.Count(); ++k) {
      TElGruppa& e = G.Structur.Items(k);
      // Groups are drawn in any case; records only with NadoAll. What is neither a group nor a
      // material is treated as an operation.
      if (e.tip == tipGruppa)
        Plain(n, static_cast<TGruppa&>(e), NadoAll);
      else if (NadoAll && e.tip == tipMaterial)
        Node(n, e.imj + "   [ " + static_cast<TZapisMaterial&>(e).EdIz + " ]", &e, PicRecord);
      else if (NadoAll)
        Node(n, e.imj + "   [ " + FloatToStrNoZeros(static_cast<TZapisOperacij&>(e).Cena) + " ]", &e, PicRecord);
    }
  }

  // The view by names. FBranch holds the base records being expanded on the current
  // branch with their nodes: a record met again there is a loop.
  void ByNameGroup(QTreeWidgetItem* Parent, TGruppa& G)
  {
    QTreeWidgetItem* n = GroupNode(Parent, G);
    for (int i = 0; i < G.SoputM.Count(); ++i) {
      TZapisMaterial& e = G.SoputM.Items(i);
      // The node points at the list entry, while the expansion goes on from the base record of
      // that name.
      ByNameExpand(Node(n, e.imj, &e, PicMaterial), FBaza.Find_TowarImj(e.imj));
    }
    // The context may have no base of operations; they are then shown but not expanded.
    TBaza* ops = FBaza.Context().BazaO;
    for (int i = 0; i < G.SoputO.Count(); ++i) {
      TZapisOperacij& e = G.SoputO.Items(i);
      ByNameExpand(Node(n, e.imj, &e, PicOperation), ops ? ops->Find_OperacijImj(e.imj) : nullptr);
    }
    for (int k = 0; k < G.Structur.Count(); ++k) {
      TElGruppa& e = G.Structur.Items(k);
      if (e.tip == tipGruppa)
        ByNameGroup(n, static_cast<TGruppa&>(e));
      else
        ByNameExpand(Node(n, e.imj, &e, PicRecord), &e);
    }
  }

  void ByNameExpand(QTreeWidgetItem* N, TElGruppa* R)
  {
    // A name the base does not know stays a leaf.
    if (!R)
      return;
    // Nodes of this view may hold list entries, whose addresses differ from that of the base
    // record, so the branch is tracked apart from the tree.
    const auto on = std::find_if(FBranch.begin(), FBranch.end(), [R](const auto& b) { return b.first == R; });
    if (on != FBranch.end()) {
      // Both ends are marked: in A, B, A the first A and the last one get the loop picture, and
      // the last is not expanded.
      SetPicture(on->second, PicLoop);
      SetPicture(N, PicLoop);
      return;
    }
    FBranch.emplace_back(R, N);
    TKomplektMaterial& m = static_cast<TZapis*>(R)->SoputM;
    TKomplektOperacij& o = static_cast<TZapis*>(R)->SoputO;
    TBaza* ops = FBaza.Context().BazaO;
    for (int i = 0; i < m.Count(); ++i)
      ByNameExpand(Node(N, m.Items(i).imj, &m.Items(i), PicMaterial), FBaza.Find_TowarImj(m.Items(i).imj));
    for (int i = 0; i < o.Count(); ++i)
      ByNameExpand(Node(N, o.Items(i).imj, &o.Items(i), PicOperation),
                   ops ? ops->Find_OperacijImj(o.Items(i).imj) : nullptr);
    // Taken off again after its children, so the same record under a sibling node is not mistaken
    // for a loop.
    FBranch.pop_back();
  }

  // The views by links. Answers False when a loop stopped the view (Stop) or, going
  // on, when one was marked.
  bool Stop = true;
  // The node that closed the first loop found; Finish makes it current.
  QTreeWidgetItem* Loop = nullptr;
  bool FoundLoop = false;

  bool LinkedGroup(QTreeWidgetItem* Parent, TGruppa& G, bool GroupLists)
  {
    QTreeWidgetItem* n = GroupNode(Parent, G);
    if (GroupLists) {
      // A False from below is passed straight up through all levels, which ends the whole drawing.
      for (int i = 0; i < G.SoputM.Count(); ++i)
        if (!Linked(n, G.SoputM.Items(i).InBM, PicMaterial))
          return false;
      for (int i = 0; i < G.SoputO.Count(); ++i)
        if (!Linked(n, G.SoputO.Items(i).InBO, PicOperation))
          return false;
    }
    for (int k = 0; k < G.Structur.Count(); ++k) {
      TElGruppa& e = G.Structur.Items(k);
      if (e.tip == tipGruppa) {
        if (!LinkedGroup(n, static_cast<TGruppa&>(e), GroupLists))
          return false;
      } else if (!Linked(n, BaseRecord(e), PicRecord)) {
        return false;
      }
    }
    return true;
  }

  static TElGruppa* BaseRecord(TElGruppa& E)
  {
    TElGruppa* b = E.tip == tipMaterial ? static_cast<TElGruppa*>(static_cast<TZapisMaterial&>(E).InBM)
                                        : static_cast<TElGruppa*>(static_cast<TZapisOperacij&>(E).InBO);
    // A record of the structure without a link stands for itself, whereas a list entry without one
    // is left out by Linked.
    return b ? b : &E;
  }

  // A node for base record B under Parent, checked and expanded; False when the view
  // stops.
  bool Linked(QTreeWidgetItem* Parent, TElGruppa* B, int Picture)
  {
    if (!B)
      return true; // an entry without its base record shows nothing
    QTreeWidgetItem* n = Node(Parent, B->imj, B, Picture);
    // The search starts at the parent, since the new node would match itself. Here the nodes of
    // records hold base records, so comparing addresses is enough.
    for (QTreeWidgetItem* a = Parent; a; a = a->parent())
      if (NodeData(a) == B) {
        SetPicture(a, PicLoop);
        SetPicture(n, PicLoop);
        FoundLoop = true;
        if (!Loop)
          Loop = n;
        // When not stopping, the answer is True but the node is left unexpanded, which is what
        // ends the recursion.
        return !Stop;
      }
    return Expand(n, *B);
  }

  bool Expand(QTreeWidgetItem* N, TElGruppa& B)
  {
    TKomplektMaterial& m = static_cast<TZapis&>(B).SoputM;
    TKomplektOperacij& o = static_cast<TZapis&>(B).SoputO;
    for (int i = 0; i < m.Count(); ++i)
      if (!Linked(N, m.Items(i).InBM, PicMaterial))
        return false;
    for (int i = 0; i < o.Count(); ++i)
      if (!Linked(N, o.Items(i).InBO, PicOperation))
        return false;
    // The lists of the record's group and of every group above, each record once.
    std::vector<TElGruppa*> mats;
    // Filled completely before any node is made. The check for repeats covers the group lists
    // only: a record that is also in the own list above appears twice.
    std::vector<TElGruppa*> opers;
    for (TGruppa* g = B.MainG; g; g = g->MainG) {
      for (int i = 0; i < g->SoputM.Count(); ++i)
        if (TElGruppa* r = g->SoputM.Items(i).InBM; r && std::find(mats.begin(), mats.end(), r) == mats.end())
          mats.push_back(r);
      for (int i = 0; i < g->SoputO.Count(); ++i)
        if (TElGruppa* r = g->SoputO.Items(i).InBO; r && std::find(opers.begin(), opers.end(), r) == opers.end())
          opers.push_back(r);
    }
    for (TElGruppa* r : mats)
      if (!Linked(N, r, PicMaterial))
        return false;
    for (TElGruppa* r : opers)
      if (!Linked(N, r, PicOperation))
        return false;
    return true;
  }

  TBaza& FBaza;

private:
  QTreeWidget& FTree;
  const QList<QIcon>& FImages;
  std::vector<std::pair<TElGruppa*, QTreeWidgetItem*>> FBranch;
};

bool DrawLinked(TBaza& Baza, QTreeWidget& Tree, const QList<QIcon>& Images, bool GroupLists, bool Stop)
{
  // Declared first, so it is released last and updates stay off until Finish is done.
  TFillingGuard guard(Baza, Tree);
  TFiller f(Baza, Tree, Images);
  f.Stop = Stop;
  QTreeWidgetItem* root = f.Root();
  for (int k = 0; k < Baza.Count(); ++k)
    if (!f.LinkedGroup(root, Baza.Items(k), GroupLists))
      break;
  // With Stop off the whole base is drawn, and the view still opens at the first loop.
  f.Finish(f.Loop);
  return !f.FoundLoop;
}

} // namespace

TElGruppa* NodeData(const QTreeWidgetItem* Node)
{
  // An item without this data gives zero and so a null pointer, the same as no item at all.
  return Node ? reinterpret_cast<TElGruppa*>(Node->data(0, DataRole).value<quintptr>()) : nullptr;
}

// No item answers like the root, but an item without a stored picture gives 0, the number of a
// group.
int NodePicture(const QTreeWidgetItem* Node) { return Node ? Node->data(0, PictureRole).toInt() : PicRoot; }

QString DaiPutUzla(const QTreeWidgetItem* Node)
{
  // Node must not be null here, unlike in the two functions above.
  QString path = Node->text(0);
  for (const QTreeWidgetItem* a = Node->parent(); a; a = a->parent())
    path = a->text(0) + "/" + path;
  return path;
}

void DrawTree(TBaza& Baza, QTreeWidget& Tree, bool NadoAll, const QList<QIcon>& Images)
{
  TFillingGuard guard(Baza, Tree);
  TFiller f(Baza, Tree, Images);
  QTreeWidgetItem* root = f.Root();
  for (int k = 0; k < Baza.Count(); ++k)
    f.Plain(root, Baza.Items(k), NadoAll);
  f.Finish(nullptr);
  // Sorting reorders siblings but keeps parents, so the stored group paths stay right. The other
  // views keep the order of the base.
  Tree.sortItems(0, Qt::AscendingOrder);
}

bool DrawTreeBM50(TBaza& Baza, QTreeWidget& Tree, const QList<QIcon>& Images)
{
  TFillingGuard guard(Baza, Tree);
  TFiller f(Baza, Tree, Images);
  QTreeWidgetItem* root = f.Root();
  for (int k = 0; k < Baza.Count(); ++k)
    f.ByNameGroup(root, Baza.Items(k));
  f.Finish(nullptr);
  // Loops show only as pictures in this view; the answer is True even when some were marked.
  return true;
}

bool DrawTreeBM(TBaza& Baza, QTreeWidget& Tree, const QList<QIcon>& Images)
{
  // Includes the groups' own lists and stops at the first loop.
  return DrawLinked(Baza, Tree, Images, true, true);
}

bool DrawTreeBM1(TBaza& Baza, QTreeWidget& Tree, const QList<QIcon>& Images)
{
  // Leaves out the lists directly under the group nodes and goes on past loops. Records still
  // bring in the lists of their groups through Expand.
  return DrawLinked(Baza, Tree, Images, false, false);
}
