/*
 * Shows the blocks or assemblies of the current view in a tree grouped by layer and lets the user
 * select them or mark them for breaking up. Init sets the mode and has the tree filled; each node
 * then carries its state as an image number and its element as a raw pointer, so the tree must not
 * be used after those elements are gone. Moving through the tree highlights the current plain
 * element, while a double click or Enter changes its state. Closing the window clears or applies
 * the marks and tells the command engine that the command is finished.
 */
#include "draft2d/widgets/Blocks.h"

#include "draft2d/editor/Editor2D.h"
#include "draft2d/elements/EditHelpers.h"
#include "draft2d/elements/Structures.h"
#include "draft2d/model/OblOkn.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "widgets/QtText.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Null when the slot of the current layer is empty, so callers check the result.
TOblBufer* CurrentLayer()
{
  TDraftModel& m = Model();
  return m.OblSloi[m.Context().SloyTek];
}

// Both numbers lie above Qt::UserRole, where Qt leaves item data roles to the program, so they
// cannot clash with the text or icon roles.
constexpr int ImageRole = Qt::UserRole + 1;
constexpr int ElementRole = Qt::UserRole + 2;

} // namespace

TFormBlock* FormBlockOf(T2DEditor& Editor)
{
  return dynamic_cast<TFormBlock*>(Editor.FormBlock.get());
}

// Reuses the window if the slot already holds one; a new window needs no Init here because its
// constructor runs it. The window goes to the upper right corner of MainForm: with the right edge
// at 1000 and a width of 300 it is placed at x = 700.
void ShowFormBlock(T2DEditor& Editor, int Kind, QWidget* MainForm)
{
  TEditorScope scope(Editor.Context);
  if (TFormBlock* shown = FormBlockOf(Editor))
    shown->Init(Kind);
  else
    Editor.FormBlock = std::make_unique<TFormBlock>(Editor, Kind, nullptr);
  TFormBlock& f = *FormBlockOf(Editor);
  if (MainForm) {
    const QRect r = MainForm->geometry();
    f.move(r.right() - f.width(), r.top());
  }
  f.show();
}

TFormBlock::TFormBlock(T2DEditor& Editor, int Kind, QWidget* Owner)
    : TForm(Owner, Qt::Tool), FEditor(Editor)
{
  setObjectName("FormBlock");
  TreeEl = new QTreeWidget(this);
  TreeEl->setHeaderHidden(true);
  TreeEl->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeEl->setItemsExpandable(false);
  TreeEl->installEventFilter(this);
  Button1 = new QPushButton(ToQt(TranslateText("ОК")), this);
  Button2 = new QPushButton(ToQt(TranslateText("Отмена")), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TreeEl);
  layout->addLayout(buttons);
  resize(300, 420);
  connect(Button1, &QPushButton::clicked, this, [this] {
    FClosedOk = true;
    close();
  });
  connect(Button2, &QPushButton::clicked, this, [this] {
    // In selection mode this is the one visible button and Init labels it OK, so it closes as
    // accepted; in the breaking modes it means cancel.
    FClosedOk = Comand == BlockModeSelect;
    close();
  });
  connect(TreeEl, &QTreeWidget::currentItemChanged, this, [this] { TreeElChange(); });
  connect(TreeEl, &QTreeWidget::itemDoubleClicked, this, [this] { TreeElDblClick(); });
  Init(Kind);
}

TFormBlock::~TFormBlock() = default;

int TFormBlock::Image(const QTreeWidgetItem* Node)
{
  return Node ? Node->data(0, ImageRole).toInt() : -1;
}

TElement* TFormBlock::ElementOf(const QTreeWidgetItem* Node)
{
  return Node ? static_cast<TElement*>(Node->data(0, ElementRole).value<void*>()) : nullptr;
}

// Comand keeps the requested mode, while kto is the mode the tree is filled by. Selection lists
// the same nested blocks as BlockModeDestroy, so kto takes that value there. The breaking modes
// drop the existing selection first, and selection mode keeps it.
void TFormBlock::Init(int Kind)
{
  TEditorScope scope(FEditor.Context);
  setProperty("Tag", Kind);
  Comand = kto = Kind;
  IndexJrk = -1;
  if (Kind != BlockModeSelect) {
    UnZaswetView(FEditor);
    ClearSelect();
  } else
    kto = BlockModeDestroy;
  Dbl = false;
  FClosedOk = false;
  const char* caption = Kind == BlockModeDestroy             ? "Разрушение блоков"
                        : Kind == BlockModeDestroyAssemblies ? "Разрушение сборок"
                                                             : "Выделение блоков";
  setWindowTitle(ToQt(TranslateText(caption)));
  Button1->setVisible(Kind != BlockModeSelect);
  Button2->setText(ToQt(TranslateText(Kind == BlockModeSelect ? "OK" : "Отмена")));
  FillTree();
}

namespace {

QTreeWidgetItem* NewNode(QTreeWidgetItem* Parent, const std::string& Caption, int Image, TElement* E)
{
  auto* n = new QTreeWidgetItem(Parent);
  n->setText(0, ToQt(Caption));
  n->setData(0, ImageRole, Image);
  n->setData(0, ElementRole, QVariant::fromValue(static_cast<void*>(E)));
  return n;
}

// With BlockModeDestroy the tree repeats the nesting of the blocks, and framed texts are left out.
// In the assemblies mode blocks get no node but are still searched, so an assembly inside a block
// appears directly under the layer. The inside of an assembly is not searched.
void FillNodes(QTreeWidgetItem* Parent, TOblBufer& List, int Kto)
{
  for (int i = 0; i < List.Count(); ++i) {
    TElement* e = List.Items(i);
    if (e->nom == ElemBlock) {
      if (IsRamkaBlock(e))
        continue;
      if (Kto == BlockModeDestroy) {
        QTreeWidgetItem* n = NewNode(Parent, e->Caption(), 0, e);
        if (e->Inner())
          FillNodes(n, *e->Inner(), Kto);
      } else if (e->Inner())
        FillNodes(Parent, *e->Inner(), Kto);
    } else if (e->nom == ElemAssembly && Kto == BlockModeDestroyAssemblies)
      NewNode(Parent, e->Caption(), 0, e);
  }
}

} // namespace

void TFormBlock::FillTree()
{
  TEditorScope scope(FEditor.Context);
  Dbl = false;
  // Without the block, clearing the tree and setting the current item would run TreeElChange on a
  // half-filled tree.
  TreeEl->blockSignals(true);
  TreeEl->clear();
  TDraftModel& m = Model();
  if (m.WidTek)
    for (int i = 1; i < m.WidTek->Count(); ++i) {
      TOblBufer& l = *m.WidTek->Items(i);
      if (l.Count() == 0)
        continue;
      auto* root = new QTreeWidgetItem(TreeEl);
      root->setText(0, ToQt(TranslateText("Слой") + "-" + l.ImjS));
      root->setData(0, ImageRole, -1);
      FillNodes(root, l, kto);
      // Deleting a QTreeWidgetItem also takes it out of its tree, so a layer without matching
      // elements does not show.
      if (root->childCount() == 0)
        delete root;
    }
  TreeEl->expandAll();
  if (TreeEl->topLevelItemCount() > 0)
    TreeEl->setCurrentItem(TreeEl->topLevelItem(0));
  TreeEl->blockSignals(false);
  Dbl = true;
}

// Lists the nodes depth first, each parent before its children. IndexJrk is a position in this
// list, so it holds only until the tree is filled again.
std::vector<QTreeWidgetItem*> TFormBlock::AllNodes() const
{
  std::vector<QTreeWidgetItem*> all;
  for (QTreeWidgetItemIterator it(TreeEl); *it; ++it)
    all.push_back(*it);
  return all;
}

// A position outside the list gives null, which Highlight accepts and ignores.
QTreeWidgetItem* TFormBlock::NodeAt(int Absolute) const
{
  const std::vector<QTreeWidgetItem*> all = AllNodes();
  return Absolute >= 0 && Absolute < int(all.size()) ? all[size_t(Absolute)] : nullptr;
}

void TFormBlock::Highlight(QTreeWidgetItem* Node, bool On)
{
  if (TElement* e = ElementOf(Node)) {
    e->Zaswet(On);
    e->Draw();
  }
}

// Moves the temporary highlight from the previous node to the current one. Selected and marked
// nodes (images 1 and 2) do not get it, because their highlight shows their state and must stay
// when the user moves on.
void TFormBlock::TreeElChange()
{
  TEditorScope scope(FEditor.Context);
  if (IndexJrk >= 0)
    Highlight(NodeAt(IndexJrk), false);
  IndexJrk = -1;
  QTreeWidgetItem* n = TreeEl->currentItem();
  if (Image(n) == 0) {
    const std::vector<QTreeWidgetItem*> all = AllNodes();
    IndexJrk = int(std::find(all.begin(), all.end(), n) - all.begin());
    Highlight(n, true);
  }
}

void TFormBlock::TreeElDblClick()
{
  TEditorScope scope(FEditor.Context);
  QTreeWidgetItem* n = TreeEl->currentItem();
  // Layer nodes have no parent and cannot be selected or marked.
  if (!n || !n->parent())
    return;
  const int img = Image(n);
  TElement* e = ElementOf(n);
  if (Comand != BlockModeSelect && (img == 0 || img == 2)) {
    n->setData(0, ImageRole, img == 0 ? 2 : 0);
    if (e) {
      // img is the state before the click, so 0 means the node has just been marked and its
      // element lights up.
      e->Zaswet(img == 0);
      e->Draw();
    }
  } else if (img == 0 && Comand == BlockModeSelect)
    n->setData(0, ImageRole, 1);
  else if (img == 1) {
    n->setData(0, ImageRole, 0);
    // A block with a deselected part no longer counts as selected, so the enclosing blocks go back
    // to plain; the walk stops before the layer node.
    for (QTreeWidgetItem* a = n->parent(); a && a->parent(); a = a->parent())
      a->setData(0, ImageRole, 0);
  }
  if (Comand == BlockModeSelect) {
    const int now = Image(n);
    if (e) {
      e->Zaswet(now != 0);
      e->Draw();
    }
    // Gives the node's new state to everything nested in it. With B and C inside A, a double click
    // on A sets all three to 1; another on B then sets B and A to 0 and leaves C at 1.
    auto down = [now](auto&& self, QTreeWidgetItem* p) -> void {
      for (int i = 0; i < p->childCount(); ++i) {
        QTreeWidgetItem* c = p->child(i);
        if (Image(c) >= 0)
          c->setData(0, ImageRole, now);
        self(self, c);
      }
    };
    down(down, n);
  }
  // Forgets the temporary highlight, or the next TreeElChange would turn off the element that was
  // just marked.
  IndexJrk = -1;
}

// Matches by element address. Position 0 is skipped because a filled tree starts with a layer
// node. Without a match the current node stays.
void TFormBlock::FindEl()
{
  TEditorScope scope(FEditor.Context);
  const std::vector<QTreeWidgetItem*> all = AllNodes();
  for (size_t i = 1; i < all.size(); ++i)
    if (const TElement* e = ElementOf(all[i]); e && e == FEditor.LastPicked) {
      TreeEl->setCurrentItem(all[i]);
      all[i]->setData(0, ImageRole, e->jrk ? 0 : 1);
      return;
    }
}

// Returning true consumes the key, so the tree does not process Enter a second time.
bool TFormBlock::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == TreeEl && Event->type() == QEvent::KeyPress &&
      (static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Return || static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Enter)) {
    TreeElDblClick();
    return true;
  }
  return TForm::eventFilter(Watched, Event);
}

// Takes the temporary highlight off the drawing when the user switches to another window; marked
// nodes keep theirs.
void TFormBlock::changeEvent(QEvent* Event)
{
  if (Event->type() == QEvent::ActivationChange && !isActiveWindow() && IndexJrk >= 0) {
    TEditorScope scope(FEditor.Context);
    Highlight(NodeAt(IndexJrk), false);
  }
  TForm::changeEvent(Event);
}

// The buttons set FClosedOk before they call close, so closing from the title bar counts as
// cancel. The flag is reset because the same window object can be shown again.
void TFormBlock::closeEvent(QCloseEvent* Event)
{
  FormClose(FClosedOk);
  FClosedOk = false;
  TForm::closeEvent(Event);
}

void TFormBlock::FormClose(bool Ok)
{
  TEditorScope scope(FEditor.Context);
  if (Comand == BlockModeDestroy || Comand == BlockModeDestroyAssemblies) {
    bool marked = false;
    for (QTreeWidgetItem* n : AllNodes())
      if (Image(n) == 2) {
        marked = true;
        // On cancel the marked elements lose the highlight that the double click gave them.
        if (!Ok)
          Highlight(n, false);
      }
    if (Ok && Comand == BlockModeDestroy && marked)
      if (TOblBufer* layer = CurrentLayer())
        DestroyMarkedBlocks(*layer);
  }
  // Runs however the window was closed, so the command that waits for it can end.
  if (FEditor.Engine)
    FEditor.Engine->SetFinished(true);
}
