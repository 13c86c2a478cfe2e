// The frame of block-wise parts lists.
#include "drawings/widgets/BlockPartsListFrame.h"

#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/drawers/DrawingCalc.h"
#include "drawings/maker/DrawingMaker.h"
#include "drawings/settings/DrawingSetOptions.h"
#include "drawings/settings/DrawingSetPartsLists.h"
#include "furniture/FurnitureModel.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Layer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/ObjectList3D.h"
#include "widgets/QtText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Stores the edge lengths of List's bounding box, measured along the model axes because the
// identity matrix adds no turn. A box from (10, 0, 0) to (610, 300, 16) gives 600 x 300 x 16.
void SizeOf(const TList3D& List, TBlockModel& Block)
{
  TVector3d mn, mx;
  // Without a box, as CalcGabarit reports by false, mn and mx are not read and the size becomes
  // zero.
  if (!List.CalcGabarit(mn, mx, IdentityMatrix)) {
    Block.SetBlockSize(0, 0, 0);
    return;
  }
  Block.SetBlockSize(mx.x - mn.x, mx.y - mn.y, mx.z - mn.z);
}

} // namespace

TFrameBlockSpecific::TFrameBlockSpecific(QWidget* Parent) : TFrame(Parent)
{
  auto* layout = new QVBoxLayout(this);
  CheckBoxModelBlock = new QCheckBox("Выводить спецификацию по слоям и блокам", this);
  layout->addWidget(CheckBoxModelBlock);
  CheckBoxHierarchyBlock = new QCheckBox("Создавать список слоев и блоков", this);
  layout->addWidget(CheckBoxHierarchyBlock);
  auto* separator = new QHBoxLayout;
  LabelSeparator = new QLabel("Разделитель между уровнями вложения слоев и блоков", this);
  eSeparator = new QLineEdit("_", this);
  // One character at most: QLineEdit cuts a longer stored separator on Load, and the next Save
  // writes the cut text back.
  eSeparator->setMaxLength(1);
  eSeparator->setFixedWidth(32);
  separator->addWidget(LabelSeparator);
  separator->addWidget(eSeparator);
  separator->addStretch(1);
  layout->addLayout(separator);
  VTBlockModel = new QTreeWidget(this);
  VTBlockModel->setHeaderHidden(true);
  VTBlockModel->setColumnCount(1);
  VTBlockModel->setMinimumSize(240, 160);
  layout->addWidget(VTBlockModel, 1);
  auto* buttons = new QHBoxLayout;
  ButtonSelectAll = new QPushButton("Выделить все", this);
  ButtonClearAll = new QPushButton("Снять все", this);
  for (QPushButton* b : {ButtonSelectAll, ButtonClearAll}) {
    // Keeps Enter in the surrounding dialog from pressing these buttons.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  layout->addLayout(buttons);

  connect(CheckBoxModelBlock, &QCheckBox::toggled, this, &TFrameBlockSpecific::EnableControls);
  connect(ButtonSelectAll, &QPushButton::clicked, this, [this] { SelectAll(true); });
  connect(ButtonClearAll, &QPushButton::clicked, this, [this] { SelectAll(false); });
  connect(VTBlockModel, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* Item, int) { NodeChanged(Item); });
  // A new check box is unchecked and has sent no toggled signal yet, so the dependent controls are
  // greyed by hand here.
  EnableControls();
  AfterConstruction();
}

TFrameBlockSpecific::~TFrameBlockSpecific()
{
  // The tree's signals refer to the nodes: it goes first.
  delete VTBlockModel;
}

void TFrameBlockSpecific::EnableControls()
{
  const bool on = CheckBoxModelBlock->isChecked();
  // CheckBoxModelBlock itself stays out of the list; otherwise it could not be switched on again.
  for (QWidget* w : std::initializer_list<QWidget*>{VTBlockModel, eSeparator, LabelSeparator, ButtonSelectAll,
                                                    ButtonClearAll, CheckBoxHierarchyBlock})
    w->setEnabled(on);
}

void TFrameBlockSpecific::Load()
{
  if (!FSpecif)
    return;
  CheckBoxModelBlock->setChecked(FSpecif->ModelBlocksValue);
  CheckBoxHierarchyBlock->setChecked(FSpecif->HierarchyBlock);
  eSeparator->setText(ToQt(FSpecif->SeparatorBlocks));
  // setChecked sends toggled only on a real change, so the enabling is repeated for the case where
  // the value was the same.
  EnableControls();
}

// Writes the two switches and the separator only; the check marks of the tree reach the caller
// through FillModelList.
void TFrameBlockSpecific::Save()
{
  if (!FSpecif)
    return;
  FSpecif->ModelBlocksValue = CheckBoxModelBlock->isChecked();
  FSpecif->HierarchyBlock = CheckBoxHierarchyBlock->isChecked();
  FSpecif->SeparatorBlocks = FromQt(eSeparator->text());
}

TBlockModel& TFrameBlockSpecific::NewBlock(const TObject3D& Obj, TBlockModel* Parent, QTreeWidgetItem* ParentItem)
{
  // Each block is held by its own pointer, so its address survives growth of the vector. The nodes
  // and the Parent links of child blocks rely on that.
  FModelList.push_back(std::make_unique<TBlockModel>(Obj.Name(), Parent));
  TBlockModel& block = *FModelList.back();
  auto* item = ParentItem ? new QTreeWidgetItem(ParentItem) : new QTreeWidgetItem(VTBlockModel);
  item->setText(0, ToQt(Obj.Name()));
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  // This does not reach NodeChanged: AddModel has blocked the tree's signals, and the item is not
  // in FNodes yet.
  item->setCheckState(0, Qt::Checked);
  // Added before Walk descends into the block, which gives FNodes its order of parents before
  // children.
  FNodes.push_back({item, &block});
  return block;
}

// Sorts the objects of List: a nested block gets a node and is walked in turn, anything else goes
// to Block as it is, without a look inside. Unlike at the top level in AddModel, a layer gets no
// node here just for being a layer.
void TFrameBlockSpecific::Walk(const T3DObjectList& List, TBlockModel& Block, QTreeWidgetItem* ParentItem,
                               bool DraftBlockIsBlock)
{
  for (int i = 0; i < List.Count(); ++i) {
    TObject3D* obj = List[i];
    const auto* inner = dynamic_cast<const T3DObjectList*>(obj);
    if (inner && (IsFurnBlock(obj) || IsDraftBlockAsBlock(obj, DraftBlockIsBlock))) {
      TBlockModel& child = NewBlock(*obj, &Block, ParentItem);
      // FNodes.back() is still the node NewBlock has just added; the recursion may append more, so
      // it is read before descending.
      Walk(*inner, child, FNodes.back().Item, DraftBlockIsBlock);
      // Measured after the walk, when child has received its objects. Those of deeper blocks went
      // to their own lists and do not count here.
      SizeOf(*child.Model(), child);
    } else {
      Block.Add(obj);
    }
  }
}

TBlockModel& TFrameBlockSpecific::Start(const std::string& RootName)
{
  {
    const QSignalBlocker quiet(VTBlockModel);
    // Deletes the items FNodes points to, so FNodes has to be emptied before anything looks a node
    // up again.
    VTBlockModel->clear();
  }
  FNodes.clear();
  FModelList.clear();
  // The root is the first entry and gets no tree node. The user therefore can't uncheck it, and
  // FillModelList never folds it away.
  FModelList.push_back(std::make_unique<TBlockModel>(RootName, nullptr));
  TBlockModel& root = *FModelList.front();
  root.SetChecked(false);
  Load();
  return root;
}

void TFrameBlockSpecific::AddModel(const T3DObjectList& Model, const std::string& RootName, bool DraftBlockIsBlock)
{
  // Covers the whole filling. The blocker inside Start restores the state it found, so the signals
  // stay blocked after Start returns.
  const QSignalBlocker quiet(VTBlockModel);
  TBlockModel& root = Start(RootName);
  // Gathers every top-level object just for the root's size, since the root's own list lacks the
  // objects that went to blocks.
  TList3D whole;
  for (int i = 0; i < Model.Count(); ++i) {
    TObject3D* obj = Model[i];
    whole.Add(obj);
    const auto* inner = dynamic_cast<const T3DObjectList*>(obj);
    // A layer counts as a block only at this level; Walk does not test for layers.
    const bool block =
        IsFurnBlock(obj) || dynamic_cast<const TLayer3D*>(obj) || IsDraftBlockAsBlock(obj, DraftBlockIsBlock);
    if (inner && block) {
      TBlockModel& child = NewBlock(*obj, &root, nullptr);
      Walk(*inner, child, FNodes.back().Item, DraftBlockIsBlock);
      SizeOf(*child.Model(), child);
    } else {
      root.Add(obj);
    }
  }
  SizeOf(whole, root);
  VTBlockModel->expandAll();
}

void TFrameBlockSpecific::AddModel(TDrawingMaker& Maker)
{
  const TFurnArticle* article = Maker.FurnInfo();
  const std::string root = article ? article->Name() : CreateDrawingsParams().ProjectOrderName;
  // The maker reads semi-finished products as blocks unless they count as assemblies.
  const bool draftAsBlock = !CreateDrawingsParamsStore().DraftBlockIsAsm();
  if (Maker.Model())
    AddModel(*Maker.Model(), root, draftAsBlock);
  else
    Start(root);
}

// Returns null for the root, which has no node, and for a block that is not in the present tree.
QTreeWidgetItem* TFrameBlockSpecific::NodeOf(const TBlockModel* Block) const
{
  for (const TNode& n : FNodes)
    if (n.Block == Block)
      return n.Item;
  return nullptr;
}

// Copies the mark of one item to its block. Parents and children keep theirs, so a checked block
// may sit under an unchecked one.
void TFrameBlockSpecific::NodeChanged(QTreeWidgetItem* Item)
{
  for (const TNode& n : FNodes)
    if (n.Item == Item)
      n.Block->SetChecked(Item->checkState(0) == Qt::Checked);
}

void TFrameBlockSpecific::SelectAll(bool Checked)
{
  // The blocks follow through itemChanged and NodeChanged, so the tree's signals must not be
  // blocked here.
  for (const TNode& n : FNodes)
    n.Item->setCheckState(0, Checked ? Qt::Checked : Qt::Unchecked);
}

// Empties the frame: the blocks move to ModelList and the tree is cleared. A second call without a
// new AddModel only clears ModelList and returns before Save.
void TFrameBlockSpecific::FillModelList(TBlockModelList& ModelList)
{
  ModelList.Clear();
  if (FModelList.empty())
    return;
  TBlockModel& root = *FModelList.front();
  // The nodes are listed parents first, so an unchecked parent has passed its objects
  // on before its unchecked children pass theirs.
  for (const TNode& n : FNodes) {
    TBlockModel& block = *n.Block;
    if (block.Checked())
      continue;
    TBlockModel* target = block.Parent();
    // Climbs to the nearest checked ancestor and stops at the root whatever its mark. With A > B >
    // C, A checked and B and C unchecked, the objects of B and C both go to A; with A unchecked
    // too, all go to the root.
    while (target && target != &root && !target->Checked())
      target = target->Parent();
    if (!target)
      target = &root;
    target->Add(block);
    // Emptied so that the objects are not listed twice. The block itself is still handed over,
    // with an empty list.
    block.Model()->Clear();
  }
  {
    const QSignalBlocker quiet(VTBlockModel);
    VTBlockModel->clear();
  }
  FNodes.clear();
  std::vector<TBlockModel*> blocks;
  // The returned pointers are kept because moving leaves FModelList with null entries only.
  for (auto& block : FModelList)
    blocks.push_back(ModelList.Add(std::move(block)));
  FModelList.clear();

  for (size_t i = 0; i < blocks.size(); ++i) {
    const std::string caption = blocks[i]->Caption();
    int number = 1;
    // The first block with a caption keeps its name, later ones are numbered from 2: three blocks
    // named Box with equal captions become Box, Box (2) and Box (3). The caption is read before
    // the inner loop, so all are compared with the same text.
    for (size_t j = i + 1; j < blocks.size(); ++j)
      if (blocks[j]->Caption() == caption)
        blocks[j]->SetName(blocks[j]->Name() + " (" + std::to_string(++number) + ")");
  }
  Save();
}
