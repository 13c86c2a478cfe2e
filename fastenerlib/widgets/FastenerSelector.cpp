/*
 * Lets the user browse a fastener cache as a tree, one tab per section, and hands back the chosen
 * path, code and parametric definition. ActivateTab picks the section, Refresh raises the cache's
 * change event, RebuildTree answers it by refilling the tree, and SelectionUpdate derives the
 * choice, the button states and the preview from the current item. Commands that change the
 * library end in LibraryChanged, which saves and starts the same round. FUpdating mutes selection
 * handling while the tree is being filled, and the context object carries the last path, tab and
 * preview state from one dialog to the next.
 */
#include "fastenerlib/widgets/FastenerSelector.h"

#include "fastenerlib/widgets/FastenerPictures.h"
#include "fastenerlib/widgets/FrmFastenerEditor.h"
#include "fastenerlib/widgets/FrmFurnListEditor.h"
#include "fastenerlib/widgets/ParamFastEditor.h"
#include "fastenerlib/widgets/SchemeEditor.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ParamFastGroup.h"
#include "furniture/ParamFastener.h"
#include "furniture/ParamFastenerLibrary.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "services/TextCase.h"
#include "settings/FileDialogKinds.h"
#include "settings/MvrParams.h"
#include "view3d/Control3D.h"
#include "view3d/GLControl.h"
#include "widgets/QtText.h"
#include "widgets/WindowSizeXml.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Holds the address of the cache node as an integer. The item does not own the node, so the
// address is good only until the cache replaces its nodes.
constexpr int NodeRole = Qt::UserRole;
// Set once an item's children have been added, so that expanding it again does not add them twice.
constexpr int FilledRole = Qt::UserRole + 1;

QString Tr(const char* Text) { return ToQt(TranslateText(Text)); }

// The position here is the tab index, which is cast to TViewGroupType when a tab is clicked, so
// the order must follow that enumeration.
const char* const TabCaptions[ViewGroupTypeCount] = {"Параметрические", "Произвольные", "Фрагменты",
                                                     "Схемы крепежа"};

// Tells whether Path lies strictly below Folder, comparing letter case exactly. For the folder
// "C:\Lib", "C:\Lib\a" passes because a separator follows the prefix, while "C:\Lib2\a" fails on
// the "2". A folder that already ends in a separator needs no such check, and a path equal to the
// folder is not inside it.
bool StartsWithFolder(const std::string& Path, const std::string& Folder)
{
  if (Folder.empty() || Path.size() <= Folder.size() || Path.compare(0, Folder.size(), Folder) != 0)
    return false;
  const char next = Path[Folder.size()];
  return next == '\\' || next == '/' || Folder.back() == '/' || Folder.back() == '\\';
}

} // namespace

// ---------------------------------------------------------------------------------------

TFastenerSelectorContext::TFastenerSelectorContext()
    : EditFastenerFile([this](const std::string& FileName) {
        // The hole editor shows the model in a 3D view, which needs the previews' group.
        return GLGroup && TFrmFastenerEditor::Edit(FileName, GLGroup);
      }),
      EditFurnList(&TFrmFurnListEditor::Edit)
{
}
TFastenerSelectorContext::~TFastenerSelectorContext() = default;

TFastenerCache& TFastenerSelectorContext::SharedCache()
{
  // Without settings the cache is still obtained, with two empty paths, so callers always have one
  // to work on.
  if (TMvrParams* params = MvrParams())
    return FCache.Get(params->Paths());
  return FCache.Get(std::string(), std::string());
}

// ---------------------------------------------------------------------------------------

TFrmFastenerSelector::TFrmFastenerSelector(TFastenerSelectorContext& Context, TFastenerCache& CacheFastDir,
                                           TFastFilter Filter, TParamFastFilter ParamFilter,
                                           const std::string& ActiveFile, QWidget* Parent)
    : QDialog(Parent), FContext(&Context), FCacheFastDir(&CacheFastDir), FParamFilter(ParamFilter)
{
  // The object name is the key under which the window size is loaded below and saved in the
  // destructor, so it has to be set before either.
  setObjectName("TFrmFastenerSelector");
  CreateLayout();
  // OK stays off until SelectionUpdate finds a path to return. If ActivateTab turns back at a
  // hidden tab, this state remains.
  FOk->setEnabled(false);
  // Subscribed before ActivateTab below, since the first tree is filled by the event that call
  // raises. The destructor must take the handler off again.
  FCacheFastDir->ChangeEvent.Add(TNotifyEvent::Of<&TFrmFastenerSelector::RebuildTree>(this));

  // The filter, the visible tabs and the starting path have to be settled before ActivateTab,
  // which reads them. An empty ActiveFile means starting from the last accepted choice.
  const TSelectorTabs tabs = SelectorTabs(Filter, ParamFilter, ActiveFile, Context.LastTab);
  FFilter = tabs.Filter;
  FTabVisible = tabs.Visible;
  FActiveFile = ActiveFile.empty() ? Context.LastPath : ActiveFile;
  for (int i = 0; i < ViewGroupTypeCount; ++i)
    FTabs->setTabVisible(i, FTabVisible[static_cast<size_t>(i)]);
  for (QAction* item : FCreateItems)
    item->setVisible((ParamFilter & ParamFastFilterOf(static_cast<TParamFastType>(item->data().toInt()))) != 0);

  if (TMvrParams* params = MvrParams())
    LoadWindowSizeFromXml(this, params->GetFormParams(objectName().toStdString()));
  ActivateTab(tabs.Active);

  // Shown once the tree holds the selection it previews.
  FPreviewCheck->setEnabled(Context.GLGroup != nullptr);
  if (Context.PreviewOn)
    SetPreviewVisible(true);
}

TFrmFastenerSelector::~TFrmFastenerSelector()
{
  // The cache is not owned by the dialog; a handler left behind would be called on a destroyed
  // object at the next change.
  FCacheFastDir->ChangeEvent.Remove(TNotifyEvent::Of<&TFrmFastenerSelector::RebuildTree>(this));
  if (TMvrParams* params = MvrParams())
    SaveWindowSizeToXml(this, params->GetFormParams(objectName().toStdString()));
  FContext->PreviewOn = PreviewVisible();
  // Clearing the tree can change the current item, and the flag keeps that signal from running
  // SelectionUpdate on a dialog that is being destroyed.
  FUpdating = true;
  FTree->clear();
}

void TFrmFastenerSelector::CreateLayout()
{
  setWindowTitle(Tr("Выбор фурнитуры, фрагментов и схем"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  resize(650, 462);
  setMinimumSize(300, 400);

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  auto* toolbar = new QToolBar(this);
  toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  FParamsAction = toolbar->addAction(Tr("Параметры"), this, [this] { EditParams(); });
  FParamsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  FParamsAction->setIcon(BrowserToolIcon("params"));
  FCreateMenu = new QMenu(this);
  for (const TNewGroupItem& item : NewGroupItems()) {
    QAction* a = FCreateMenu->addAction(Tr(item.Caption));
    // The kind is kept in the action's data so that the visibility checks can compare it with a
    // filter later.
    a->setData(static_cast<int>(item.Type));
    const TParamFastType type = item.Type;
    connect(a, &QAction::triggered, this, [this, type] { NewGroup(type); });
    FCreateItems.push_back(a);
  }
  // The drop-down shows the kinds of the current tab only.
  connect(FCreateMenu, &QMenu::aboutToShow, this, [this] {
    for (QAction* a : FCreateItems)
      a->setVisible((CurrentParamFilter() & ParamFastFilterOf(static_cast<TParamFastType>(a->data().toInt()))) != 0);
  });
  FCreateAction = new QAction(Tr("Создать"), this);
  FCreateAction->setToolTip(Tr("Создать группу по схеме крепления"));
  FCreateAction->setMenu(FCreateMenu);
  FCreateAction->setIcon(BrowserToolIcon("create"));
  toolbar->addAction(FCreateAction);
  // The action has no handler of its own, so a plain click on its button must open the menu.
  if (auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(FCreateAction)))
    button->setPopupMode(QToolButton::InstantPopup);
  FRenameAction = toolbar->addAction(Tr("Переименовать"), this, [this] { RenameGroup(); });
  FRenameAction->setShortcut(QKeySequence(Qt::Key_F2));
  FRenameAction->setIcon(BrowserToolIcon("rename"));
  FDeleteAction = toolbar->addAction(Tr("Удалить"), this, [this] { DeleteGroup(); });
  FDeleteAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
  FDeleteAction->setToolTip(Tr("Удалить группу"));
  FDeleteAction->setIcon(BrowserToolIcon("delete"));
  toolbar->addSeparator();
  FImportAction = toolbar->addAction(Tr("Импорт"), this, [this] { ImportLibrary(); });
  FImportAction->setToolTip(Tr("Добавить фурнитуру из файла"));
  FImportAction->setIcon(BrowserToolIcon("import"));
  FExportAction = toolbar->addAction(Tr("Экспорт"), this, [this] { ExportLibrary(); });
  FExportAction->setToolTip(Tr("Экспорт фурнитуры в файл"));
  FExportAction->setIcon(BrowserToolIcon("export"));
  root->addWidget(toolbar);

  FTabs = new QTabBar(this);
  for (const char* caption : TabCaptions)
    FTabs->addTab(Tr(caption));
  // This signal comes from user clicks, unlike currentChanged, so the setCurrentIndex call in
  // ActivateTab does not lead back here. The index is negative for a click beside the tabs.
  connect(FTabs, &QTabBar::tabBarClicked, this, [this](int Index) {
    if (Index >= 0 && Index != FActiveGroupType)
      ActivateTab(static_cast<TViewGroupType>(Index));
  });
  root->addWidget(FTabs);

  FSplitter = new QSplitter(Qt::Vertical, this);
  FTree = new QTreeWidget(FSplitter);
  FTree->setHeaderHidden(true);
  FTree->setIconSize(QSize(16, 16));
  FTree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FTree, &QTreeWidget::customContextMenuRequested, this, &TFrmFastenerSelector::ShowTreeMenu);
  // Children are added when a folder is first opened, so unopened branches cost nothing.
  connect(FTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* Item) { FillItem(Item); });
  connect(FTree, &QTreeWidget::currentItemChanged, this, [this] {
    if (!FUpdating)
      SelectionUpdate();
  });
  // A double click accepts an item that yields a path. For a group it opens the editor instead,
  // and for a plain folder EditParams finds nothing to edit and returns.
  connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* Item) {
    if (!SelectionOf(NodeOf(Item)).ActiveFile.empty())
      accept();
    else
      EditParams();
  });
  FPreviewPanel = new QWidget(FSplitter);
  FPreviewPanel->setLayout(new QVBoxLayout);
  FPreviewPanel->layout()->setContentsMargins(0, 0, 0, 0);
  FPreviewPanel->hide();
  root->addWidget(FSplitter, 1);

  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(8, 4, 8, 8);
  FPreviewCheck = new QCheckBox(Tr("Просмотр"), this);
  connect(FPreviewCheck, &QCheckBox::toggled, this, [this](bool On) { SetPreviewVisible(On); });
  bottom->addWidget(FPreviewCheck);
  bottom->addStretch();
  FOk = new QPushButton(Tr("ОК"), this);
  FOk->setDefault(true);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  auto* cancel = new QPushButton(Tr("Отмена"), this);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  bottom->addWidget(FOk);
  bottom->addWidget(cancel);
  root->addLayout(bottom);
}

// Gives null for a missing item and also for the tree's invisible root, which carries no data
// under NodeRole.
TCacheFast* TFrmFastenerSelector::NodeOf(const QTreeWidgetItem* Item)
{
  return Item ? reinterpret_cast<TCacheFast*>(Item->data(0, NodeRole).value<quintptr>()) : nullptr;
}

void TFrmFastenerSelector::ActivateTab(TViewGroupType Tab)
{
  if (!FTabVisible[Tab])
    return;
  FActiveGroupType = Tab;
  FTabs->setCurrentIndex(Tab);
  TCacheFastList& sections = FCacheFastDir->List();
  const int index = SectionIndexOfTab(Tab);
  // With no matching section, or one that is not a directory, the group is null and RebuildTree
  // leaves the tree empty.
  FActiveGroup = index < sections.Count() ? dynamic_cast<TCacheFastDir*>(sections[index]) : nullptr;
  FCreateAction->setVisible(TabHasGroupActions(Tab));
  FRenameAction->setVisible(TabHasGroupActions(Tab));
  FDeleteAction->setVisible(TabHasGroupActions(Tab));
  FImportAction->setVisible(TabHasLibraryFileActions(Tab));
  FExportAction->setVisible(TabHasLibraryFileActions(Tab));
  Refresh();
}

void TFrmFastenerSelector::Refresh()
{
  // The parametric section is refilled before the event, so that the handlers build their trees
  // from the new nodes.
  FCacheFastDir->FillParamSection();
  // Every browser on the cache rebuilds its tree and takes its selection anew.
  FCacheFastDir->ChangeEvent.Invoke(this);
}

// Discards the tree and builds it again from the active section, then tries to restore the
// selection by path. Paths are used because items and node addresses do not survive the rebuild.
void TFrmFastenerSelector::RebuildTree(void*)
{
  FUpdating = true;
  FTree->setUpdatesEnabled(false);
  FTree->clear();
  // The definition may have gone with the old nodes, so the pointer is dropped before anything can
  // use it.
  FParamFastener = nullptr;
  if (FActiveGroup)
    AddChildren(FTree->invisibleRootItem(), FActiveGroup);
  // FActiveFile still holds the earlier choice here. LocateIn sets the current item while
  // FUpdating is on, so the selection is handled once, at the end.
  if (!FActiveFile.empty())
    LocateIn(FTree->invisibleRootItem(), FActiveFile);
  FTree->setUpdatesEnabled(true);
  FUpdating = false;
  // The old nodes and fasteners are gone: the selection is taken from the new tree.
  SelectionUpdate();
}

// Adds one level of children: the nodes that pass both filters, sorted by CacheNodeLess. Callers
// set FUpdating around it.
void TFrmFastenerSelector::AddChildren(QTreeWidgetItem* Parent, TCacheFastDir* Dir)
{
  const TParamFastFilter paramFilter = CurrentParamFilter();
  std::vector<TCacheFast*> nodes;
  const int count = Dir->GetVisibleCount(FFilter, paramFilter);
  for (int i = 0; i < count; ++i)
    if (TCacheFast* node = Dir->GetVisibleItem(i, FFilter, paramFilter))
      nodes.push_back(node);
  // A stable sort leaves nodes that compare equal in the order the cache gave them.
  std::stable_sort(nodes.begin(), nodes.end(), CacheNodeLess);
  for (TCacheFast* node : nodes) {
    auto* item = new QTreeWidgetItem(Parent);
    item->setText(0, ToQt(node->Name));
    item->setData(0, NodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
    item->setIcon(0, TreeNodeIcon(node));
    if (auto* dir = dynamic_cast<TCacheFastDir*>(node)) {
      // Children are not there yet, so Qt would draw no expand arrow by itself. Folders get one
      // without being looked into; a group on the parametric tab gets one only if the filter
      // leaves something in it.
      bool button = true;
      if (FActiveGroupType == vgtParams && dynamic_cast<TCacheFastGroup*>(node))
        button = dir->GetVisibleCount(FFilter, paramFilter) > 0;
      item->setChildIndicatorPolicy(button ? QTreeWidgetItem::ShowIndicator
                                           : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    }
  }
}

void TFrmFastenerSelector::FillItem(QTreeWidgetItem* Item)
{
  if (Item->data(0, FilledRole).toBool())
    return;
  // Marked before the type is checked and the children are read, so an item that turns out empty
  // is not tried again on each expansion.
  Item->setData(0, FilledRole, true);
  if (auto* dir = dynamic_cast<TCacheFastDir*>(NodeOf(Item))) {
    // The old value is restored rather than set to false, because RebuildTree and FindItem reach
    // this with the flag already on and need it to stay on.
    const bool wasUpdating = FUpdating;
    FUpdating = true;
    AddChildren(Item, dir);
    FUpdating = wasUpdating;
  }
}

// Looks for the node with exactly this path, going down only into folders that contain it, and
// makes it current. It returns false when the path is not in the filtered tree.
bool TFrmFastenerSelector::LocateIn(QTreeWidgetItem* Parent, const std::string& Path)
{
  for (int i = 0; i < Parent->childCount(); ++i) {
    QTreeWidgetItem* item = Parent->child(i);
    TCacheFast* node = NodeOf(item);
    if (!node)
      continue;
    if (node->Path == Path) {
      FTree->scrollToItem(item);
      FTree->setCurrentItem(item);
      return true;
    }
    bool inside = false;
    if (auto* group = dynamic_cast<TCacheFastGroup*>(node))
      inside = StartsWithFolder(Path, group->Path);
    else if (auto* dir = dynamic_cast<TCacheFastDir*>(node))
      inside = StartsWithFolder(Path, dir->Folder());
    if (inside) {
      // The fill comes first so that the recursive search has children to look at. If expanding
      // the item then calls FillItem again, FilledRole stops it.
      FillItem(item);
      item->setExpanded(true);
      // A miss does not end the search: the following siblings are still tried.
      if (LocateIn(item, Path))
        return true;
    }
  }
  return false;
}

// Unlike LocateIn, this does not use the path to prune: it may fill every folder of the tree, and
// it neither expands nor selects what it finds. The current choice is left alone because FUpdating
// is on throughout.
QTreeWidgetItem* TFrmFastenerSelector::FindItem(const std::string& Path)
{
  const bool wasUpdating = FUpdating;
  FUpdating = true;
  QTreeWidgetItem* found = nullptr;
  std::vector<QTreeWidgetItem*> pending{FTree->invisibleRootItem()};
  // Folders wait on a stack instead of in recursive calls. The children of one folder are compared
  // before the last folder pushed is opened.
  while (!pending.empty() && !found) {
    QTreeWidgetItem* parent = pending.back();
    pending.pop_back();
    for (int i = 0; i < parent->childCount() && !found; ++i) {
      QTreeWidgetItem* item = parent->child(i);
      TCacheFast* node = NodeOf(item);
      if (node && node->Path == Path)
        found = item;
      else if (dynamic_cast<TCacheFastDir*>(node)) {
        FillItem(item);
        pending.push_back(item);
      }
    }
  }
  FUpdating = wasUpdating;
  return found;
}

void TFrmFastenerSelector::SelectItem(QTreeWidgetItem* Item)
{
  FTree->setCurrentItem(Item);
  // Setting the item that is already current raises no signal, so the update is called directly to
  // cover that case.
  SelectionUpdate();
}

TCacheFastGroup* TFrmFastenerSelector::FocusedGroup() const
{
  return dynamic_cast<TCacheFastGroup*>(NodeOf(FTree->currentItem()));
}

void TFrmFastenerSelector::SelectionUpdate()
{
  TCacheFast* node = NodeOf(FTree->currentItem());
  const TSelectorSelection sel = SelectionOf(node);
  // This overwrites the path the dialog was opened with, and it is also what the next RebuildTree
  // tries to find again.
  FActiveFile = sel.ActiveFile;
  FCode = sel.Code;
  FParamFastener = sel.Param;
  const bool isGroup = dynamic_cast<TCacheFastGroup*>(node) != nullptr;
  // Parameters can be opened for a group, a file or a fastener, but not for a plain folder.
  // Renaming and deleting need a group.
  FParamsAction->setEnabled(isGroup || dynamic_cast<TCacheFastFile*>(node) || dynamic_cast<TCacheFastParam*>(node));
  FCreateAction->setEnabled(TabHasGroupActions(FActiveGroupType));
  FRenameAction->setEnabled(isGroup);
  FDeleteAction->setEnabled(isGroup);
  FOk->setEnabled(!FActiveFile.empty());
  UpdatePreview();
}

std::vector<TParamFastType> TFrmFastenerSelector::VisibleNewGroupKinds() const
{
  // Applies the same filter test as the drop-down menu, so the answer matches the kinds offered
  // there, in the same order.
  std::vector<TParamFastType> kinds;
  for (const TNewGroupItem& item : NewGroupItems())
    if (CurrentParamFilter() & ParamFastFilterOf(item.Type))
      kinds.push_back(item.Type);
  return kinds;
}

// --- preview ---------------------------------------------------------------------------

void TFrmFastenerSelector::SetPreviewVisible(bool Value)
{
  // This also ends the loop between the check box and this method: setChecked below raises
  // toggled, which calls back with a state already reached.
  if (Value == PreviewVisible())
    return;
  if (Value) {
    // The 3D control needs an OpenGL group; without one the check box is put back and nothing is
    // created.
    if (!FContext->GLGroup) {
      FPreviewCheck->setChecked(false);
      return;
    }
    FPreview = new TControl3D(FContext->GLGroup, FPreviewPanel);
    FPreview->setObjectName("FastenerPreview");
    FPreviewPanel->layout()->addWidget(FPreview);
    FPreview->SetProjection(p3dIsometric);
    FPreview->DS()->SetAngleX(20);
    FPreview->DS()->SetAngleY(-20);
    // Materials may arrive before or after the preview exists. Here a list set earlier is added;
    // SetMtList covers a preview that the constructor has already opened.
    if (FMtList)
      FPreview->DS()->MtList()->AddList(*FMtList);
    FPreviewPanel->show();
    // The splitter shares out its space in proportion to these sizes, so equal values give equal
    // halves: a height of 462 passes 231 and 231.
    FSplitter->setSizes({height() / 2, height() / 2});
    UpdatePreview();
  } else {
    FPreviewPanel->hide();
    delete FPreview;
    // UpdatePreview and SetMtList test this pointer, so it must not outlive the control.
    FPreview = nullptr;
  }
  if (FPreviewCheck->isChecked() != Value)
    FPreviewCheck->setChecked(Value);
}

void TFrmFastenerSelector::SetMtList(TMaterialList* List)
{
  FMtList = List;
  if (FPreview && FMtList)
    FPreview->DS()->MtList()->AddList(*FMtList);
}

void TFrmFastenerSelector::UpdatePreview()
{
  if (!FPreview)
    return;
  FPreview->ClearModel();
  // A parametric definition takes precedence over the path, because its path names a library entry
  // and not a model file to open.
  if (FParamFastener) {
    // Both thicknesses are set on the selected definition itself, not on a copy, before it builds
    // the object to show.
    FParamFastener->SetThickness1(16);
    FParamFastener->SetThickness2(16);
    // A scheme shows its joint block, any other definition its fitting.
    TObject3D* made = FPreview->Model()->Add(FParamFastener->MakeObject(FPreview->DS()));
    made->Build();
  } else if (!FActiveFile.empty()) {
    FPreview->OpenFile(FActiveFile);
    // The limits object is taken out of the loaded model before the view is fitted; the file on
    // disk is not touched.
    if (TObject3D* limits = FPreview->Model()->FindChild(&TModelLimits::ClassInfo, true))
      limits->Free();
  }
  FPreview->ViewAll();
}

// --- commands --------------------------------------------------------------------------

void TFrmFastenerSelector::LibraryChanged()
{
  // The library is saved before the refresh. After the refresh, node pointers taken earlier must
  // not be used, which is why the commands call this last or go on with copied strings.
  FCacheFastDir->ParamDB().Flush();
  Refresh();
}

void TFrmFastenerSelector::EditParams()
{
  QTreeWidgetItem* item = FTree->currentItem();
  TCacheFast* node = NodeOf(item);
  if (!node)
    return;
  if (auto* file = dynamic_cast<TCacheFastFile*>(node)) {
    // A model file is edited outside the parametric library, so a successful edit needs just a new
    // preview and no flush or rebuild.
    if (FContext->EditFastenerFile && FContext->EditFastenerFile(file->Path))
      UpdatePreview();
    return;
  }
  TCacheFastGroup* groupNode = nullptr;
  if (auto* param = dynamic_cast<TCacheFastParam*>(node)) {
    // A fastener is edited through its group, which is the node of the parent item. The fastener's
    // position in the group tells the editor where to start; it is -1 if the fastener is not found
    // there.
    groupNode = dynamic_cast<TCacheFastGroup*>(NodeOf(item->parent()));
    if (groupNode && groupNode->Group) {
      int index = -1;
      for (int i = 0; i < groupNode->Group->Count(); ++i)
        if (groupNode->Group->Items(i) == param->Param)
          index = i;
      groupNode->Group->SetSelectedIndex(index);
    }
  } else if ((groupNode = dynamic_cast<TCacheFastGroup*>(node)) && groupNode->Group)
    groupNode->Group->SetSelectedIndex(-1);
  if (!groupNode || !groupNode->Group)
    return;
  TParamFastGroup& group = *groupNode->Group;
  bool changed = false;
  // Joint schemes have an editor of their own. Other kinds share one, provided FastKindEditorInfo
  // knows them; for the rest nothing opens and nothing is saved.
  if (group.FastType() == pftJoint)
    changed = TFrmSchemeEditor::Edit(group, *this, this);
  else if (FastKindEditorInfo(group.FastType()))
    changed = EditParamFastGroup(group, TFastEditorServices{FContext->GLGroup, FContext->EditFurnList, &FContext->EditorPreview}, this);
  if (changed)
    LibraryChanged();
}

namespace {

// Asks for a group name, proposing Name. False on cancel, on an empty name, on the
// name Renamed already has, and (with an error box) on a name another group has: two
// groups of one name would make a path "Group\Name" find the wrong one.
bool AskGroupName(const TParamFastDB& DB, std::string& Name, const TParamFastGroup* Renamed)
{
  const std::string caption = TranslateText("Имя группы");
  // The comparison with the old name is exact, so a change of letter case alone does not count as
  // unchanged and goes on to the check below.
  if (!TDialogs::InputQuery(caption, caption, Name) || Name.empty() || (Renamed && Name == Renamed->Name()))
    return false;
  if (GroupNameTaken(DB, Name, Renamed)) {
    TDialogs::ErrBox(TranslateFmt("Группа %s уже существует", Name));
    return false;
  }
  return true;
}

} // namespace

void TFrmFastenerSelector::NewGroup(TParamFastType Type)
{
  TParamFastDB& db = FCacheFastDir->ParamDB();
  // The proposed name is a starting text that the user may replace; AskGroupName still checks what
  // comes back.
  std::string name = ProposeGroupName(db, Type);
  if (!AskGroupName(db, name, nullptr))
    return;
  db.AddGroup(Type, name);
  LibraryChanged();
}

void TFrmFastenerSelector::RenameGroup()
{
  TCacheFastGroup* node = FocusedGroup();
  if (!node || !node->Group)
    return;
  TParamFastGroup* group = node->Group;
  // A copy, because the dialog writes the answer into it while the group keeps its old name for
  // the comparison.
  std::string name = group->Name();
  if (!AskGroupName(FCacheFastDir->ParamDB(), name, group))
    return;
  // The paths the group's fasteners were found by, each once: copies made of them
  // before the rename still carry these.
  std::vector<std::string> oldPaths{group->Name()};
  // Must run before SetName and SetPath, which overwrite these values. A group "Screws" whose
  // fasteners have the paths "Screws", "Screws" and "Old" gives the list "Screws", "Old".
  for (int i = 0; i < group->Count(); ++i) {
    const std::string& path = group->Items(i)->Path();
    if (std::none_of(oldPaths.begin(), oldPaths.end(), [&](const std::string& p) { return SameTextUtf8(p, path); }))
      oldPaths.push_back(path);
  }
  group->SetName(name);
  // Each fastener stores the path it is found by, and a stored path wins when the
  // library is read again: the old name would outlive the rename in every fastener.
  for (int i = 0; i < group->Count(); ++i)
    group->Items(i)->SetPath(name);
  // The remembered choice names the fastener by its path too.
  for (std::string* chosen : {&FContext->LastPath, &FActiveFile})
    for (const std::string& old : oldPaths)
      if (chosen->size() > old.size() && (*chosen)[old.size()] == '\\' && SameTextUtf8(chosen->substr(0, old.size()), old)) {
        *chosen = name + chosen->substr(old.size());
        // After "Screws" becomes "Bolts", the choice "Screws\M4" has its separator at position 6
        // and turns into "Bolts\M4". Stopping here keeps the new text from being matched against
        // the remaining old paths and rewritten again.
        break;
      }
  // Comes after the choice has been rewritten, so that the rebuild looks for the fastener under
  // its new path.
  LibraryChanged();
  // Listeners are told once per old path, after the library has been saved. Only copied strings
  // are used here.
  if (FContext->GroupRenamed)
    for (const std::string& old : oldPaths)
      FContext->GroupRenamed(old, name);
}

void TFrmFastenerSelector::DeleteGroup()
{
  TCacheFastGroup* node = FocusedGroup();
  if (!node || !node->Group)
    return;
  TParamFastGroup* group = node->Group;
  if (!TDialogs::MsgDlgYesNo(TranslateFmt("Удалить группу %s", group->Name()), mtConfirmation))
    return;
  TParamFastDB& db = FCacheFastDir->ParamDB();
  // The library deletes by index, so the group is looked up by address first.
  for (int i = 0; i < db.Count(); ++i)
    if (db[i] == group) {
      // The selected definition may belong to this group, so the pointer is cleared before the
      // group goes.
      FParamFastener = nullptr;
      db.Delete(i);
      break;
    }
  LibraryChanged();
}

void TFrmFastenerSelector::ExportLibrary()
{
  std::string fileName;
  // Cancelling the file dialog leaves everything as it was. What is written is the library as it
  // stands in memory.
  if (SaveFileDialog(SFurnDB, fileName))
    FCacheFastDir->ParamDB().SaveToFile(fileName);
}

void TFrmFastenerSelector::ImportLibrary()
{
  std::string fileName;
  if (!OpenFileDialog(OFurnDB, fileName))
    return;
  // The entries are added to the open library, and LibraryChanged then saves it and shows the
  // result.
  FCacheFastDir->ParamDB().AddFromFile(fileName);
  LibraryChanged();
}

void TFrmFastenerSelector::ShowTreeMenu(const QPoint& Pos)
{
  // The item under the cursor is selected first, so that the enabled state of the shared actions
  // fits it. A click on empty space keeps the current item.
  if (QTreeWidgetItem* item = FTree->itemAt(Pos))
    SelectItem(item);
  TCacheFast* node = NodeOf(FTree->currentItem());
  if (!dynamic_cast<TCacheFastGroup*>(node) && !dynamic_cast<TCacheFastParam*>(node))
    return;
  QMenu menu(this);
  menu.addAction(FParamsAction);
  // Visibility depends on the tab: rename and delete are hidden where ActivateTab found no group
  // actions, and the menu follows that.
  if (FRenameAction->isVisible())
    menu.addAction(FRenameAction);
  if (FDeleteAction->isVisible())
    menu.addAction(FDeleteAction);
  menu.exec(FTree->viewport()->mapToGlobal(Pos));
}

// --- class functions -------------------------------------------------------------------

bool TFrmFastenerSelector::ChooseFastener(TFastenerSelectorContext& Context, std::string& ActiveFile,
                                          std::string& Code, TParamFastener*& Param, TFastFilter Filter,
                                          TParamFastFilter ParamFilter, TMaterialList* MtList)
{
  // The starting path is handed to the constructor, so the tree already shows the selection before
  // the dialog runs.
  TFrmFastenerSelector form(Context, Context.SharedCache(), Filter, ParamFilter, ActiveFile);
  form.SetMtList(MtList);
  Param = nullptr;
  if (form.exec() != QDialog::Accepted) {
    // Cancelling clears the path and leaves Param null, but Code keeps the caller's value.
    ActiveFile.clear();
    return false;
  }
  ActiveFile = form.FActiveFile;
  Code = form.FCode;
  // The caller gets the pointer the dialog held, not a copy of the definition.
  Param = form.FParamFastener;
  // The path and tab are remembered only on acceptance, whereas the destructor records the preview
  // state after a cancel as well.
  Context.LastPath = form.FActiveFile;
  Context.LastTab = form.FActiveGroupType;
  return true;
}

bool TFrmFastenerSelector::ChooseFastener(TFastenerSelectorContext& Context, std::string& ActiveFile,
                                          TParamFastener*& Param, TFastFilter Filter, TParamFastFilter ParamFilter,
                                          TMaterialList* MtList)
{
  std::string code;
  return ChooseFastener(Context, ActiveFile, code, Param, Filter, ParamFilter, MtList);
}

bool TFrmFastenerSelector::ChooseFastenerFile(TFastenerSelectorContext& Context, std::string& ActiveFile,
                                              std::string& Code, TFastFilter Filter, TMaterialList* MtList)
{
  TParamFastener* param = nullptr;
  // A zero parametric filter matches no kind, so the choice is limited to what Filter admits.
  return ChooseFastener(Context, ActiveFile, Code, param, Filter, 0, MtList);
}

TParamFastener* TFrmFastenerSelector::ChooseParamFastener(TFastenerSelectorContext& Context,
                                                          std::string& ActiveFastener, TParamFastFilter Filter)
{
  TParamFastener* param = nullptr;
  // The reverse case: no file filter, only parametric kinds. Cancelling gives null and also clears
  // ActiveFastener.
  return ChooseFastener(Context, ActiveFastener, param, 0, Filter, nullptr) ? param : nullptr;
}

TParamFastener* TFrmFastenerSelector::ChooseParamFastener(TFastenerSelectorContext& Context,
                                                          TParamFastFilter Filter)
{
  // An empty path makes the dialog start from the last accepted choice in the context.
  std::string path;
  return ChooseParamFastener(Context, path, Filter);
}

TParamFastener* TFrmFastenerSelector::FindFastener(TFastenerSelectorContext& Context, const std::string& FastPath)
{
  return Context.SharedCache().FindFastener(FastPath);
}

bool TFrmFastenerSelector::SelectFastener(std::string& ActiveFile, std::string& Code, TParamFastener*& Param,
                                          TFastFilter Filter, TParamFastFilter ParamFilter, TMaterialList* MtList)
{
  // Runs a second dialog on this one's own cache, not on SharedCache. Both listen to the same
  // change event, so edits made in the inner dialog rebuild the outer tree too.
  TFrmFastenerSelector form(*FContext, *FCacheFastDir, Filter, ParamFilter, ActiveFile, this);
  form.SetMtList(MtList);
  Param = nullptr;
  if (form.exec() != QDialog::Accepted) {
    ActiveFile.clear();
    return false;
  }
  ActiveFile = form.FActiveFile;
  Code = form.FCode;
  Param = form.FParamFastener;
  FContext->LastPath = form.FActiveFile;
  FContext->LastTab = form.FActiveGroupType;
  return true;
}
