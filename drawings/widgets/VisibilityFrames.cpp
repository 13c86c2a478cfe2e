// The fastener-hole and edge-band visibility frames of the drawing-set settings.
#include "drawings/widgets/VisibilityFrames.h"

#include "drawings/drawers/DrawingSizes.h"
#include "drawings/drawers/EdgeBands.h"
#include "drawings/settings/PartDrawingParams.h"
#include "services/TextCase.h"
#include "settings/DigitsText.h"
#include "settings/ParamsDrawing.h"
#include "widgets/QtText.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char* const MaskHint =
    "Маска\r\n* замена нескольких символов\r\n? замена одного символа\r\n\r\nПример: Гвозд?1*";

// Removes every equal entry and keeps the order of the rest, so a sorted list stays sorted. The
// comparison is exact, letter case included.
void RemoveText(TStringList& List, const std::string& Text)
{
  List.erase(std::remove(List.begin(), List.end(), Text), List.end());
}

QTreeWidget* MakeTree(QWidget* Parent)
{
  auto* tree = new QTreeWidget(Parent);
  tree->setHeaderHidden(true);
  tree->setColumnCount(1);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  tree->setMinimumSize(240, 160);
  return tree;
}

bool IsChecked(const QTreeWidgetItem* Node) { return Node->checkState(0) == Qt::Checked; }

// Frames that sit in a page of the settings dialog: the tree beside the masks.
QGroupBox* MakeFrameLayout(QWidget* Frame, const char* Caption, QTreeWidget*& Tree, TMaskEditor*& Masks)
{
  auto* outer = new QVBoxLayout(Frame);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* group = new QGroupBox(Caption, Frame);
  outer->addWidget(group);
  auto* row = new QHBoxLayout(group);
  Tree = MakeTree(group);
  row->addWidget(Tree, 3);
  Masks = new TMaskEditor(group);
  row->addWidget(Masks, 2);
  return group;
}

} // namespace

// ---- the mask editor

TMaskEditor::TMaskEditor(QWidget* Parent) : QWidget(Parent)
{
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  Group = new QGroupBox("Исключать по маске", this);
  outer->addWidget(Group);
  auto* layout = new QVBoxLayout(Group);
  ListBoxMask = new QListWidget(Group);
  ListBoxMask->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(ListBoxMask, 1);
  auto* row = new QHBoxLayout;
  EditMask = new QLineEdit(Group);
  EditMask->setToolTip(MaskHint);
  row->addWidget(EditMask, 1);
  ButtonAdd = new QPushButton("+", Group);
  ButtonDelete = new QPushButton("-", Group);
  for (QPushButton* b : {ButtonAdd, ButtonDelete}) {
    b->setFixedWidth(28);
    // In a dialog push buttons are auto-default, and Enter in the mask field could press one of
    // them. Switching that off leaves Enter to EnterPressed.
    b->setAutoDefault(false);
    row->addWidget(b);
  }
  layout->addLayout(row);

  connect(ButtonAdd, &QPushButton::clicked, this, &TMaskEditor::AddClicked);
  connect(ButtonDelete, &QPushButton::clicked, this, &TMaskEditor::DeleteClicked);
  // Editing starts from a real click only. Selecting a row in code, as DeleteClicked does, does
  // not put its mask into the field.
  connect(ListBoxMask, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* Item) { MaskClicked(ListBoxMask->row(Item)); });
  connect(EditMask, &QLineEdit::returnPressed, this, &TMaskEditor::EnterPressed);
}

// Changed is not emitted, so loading masks unticks nothing in the frame's tree.
void TMaskEditor::SetMasks(const std::vector<std::string>& Masks)
{
  ListBoxMask->clear();
  for (const std::string& m : Masks)
    ListBoxMask->addItem(ToQt(m));
  // The remembered row belonged to the old contents and could now point at a different mask.
  FEditedItem = -1;
}

std::vector<std::string> TMaskEditor::Masks() const
{
  // The list widget is the only store of the masks, so every reader gets its current texts from
  // here.
  std::vector<std::string> out;
  for (int i = 0; i < ListBoxMask->count(); ++i)
    out.push_back(FromQt(ListBoxMask->item(i)->text()));
  return out;
}

bool TMaskEditor::Matches(const std::string& Name) const
{
  // Both the name and each mask are lowered, so letter case plays no part in the match. One
  // matching mask is enough, and an empty list matches nothing.
  const std::string name = LowerCaseUtf8(Name);
  for (const std::string& m : Masks())
    if (MatchesMask(name, LowerCaseUtf8(m)))
      return true;
  return false;
}

void TMaskEditor::AddClicked()
{
  // An empty text or a mask already listed in another letter case is refused without a signal, and
  // the text stays in the field to be corrected.
  const std::string text = FromQt(EditMask->text());
  if (text.empty())
    return;
  for (const std::string& m : Masks())
    if (SameTextUtf8(m, text))
      return;
  ListBoxMask->addItem(ToQt(text));
  EditMask->clear();
  FEditedItem = -1;
  emit Changed();
}

void TMaskEditor::MaskClicked(int Row)
{
  if (Row < 0 || Row >= ListBoxMask->count())
    return;
  ListBoxMask->setCurrentRow(Row);
  EditMask->setText(ListBoxMask->item(Row)->text());
  // The next Enter will overwrite this row. The "+" button ignores the mark and adds the text as a
  // new mask.
  FEditedItem = Row;
}

void TMaskEditor::EnterPressed()
{
  // With no mask being edited Enter adds nothing itself, it only moves the focus to "+". The count
  // is checked too, so a stale row number is never used.
  if (FEditedItem < 0 || FEditedItem >= ListBoxMask->count()) {
    FEditedItem = -1;
    ButtonAdd->setFocus();
    return;
  }
  const QString text = EditMask->text();
  // An empty text keeps the old mask, yet the edit still ends and Changed is still sent.
  if (!text.isEmpty())
    ListBoxMask->item(FEditedItem)->setText(text);
  FEditedItem = -1;
  emit Changed();
}

void TMaskEditor::DeleteClicked()
{
  const int row = ListBoxMask->currentRow();
  if (row < 0)
    return;
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete ListBoxMask->takeItem(row);
  // Deleting row 2 selects row 1, and deleting row 0 selects the row that moved up into its place.
  if (ListBoxMask->count() > 0)
    ListBoxMask->setCurrentRow(std::max(0, row - 1));
  EditMask->clear();
  // The rows below have shifted, so a remembered number would be wrong. Changed is not sent: the
  // frames only untick on a mask and would have nothing to take back.
  FEditedItem = -1;
}

// Keeps a name out of one list when it enters the other, so the user's choices never contradict
// each other. The latest choice wins.
void RecordUserCheck(TCreateDrawingsParamsObjFilter& Filter, const std::string& Name, bool Checked)
{
  if (Checked) {
    RemoveText(Filter.UserUnChecked, Name);
    TCreateDrawingsParamsObjFilter::AddSorted(Filter.UserChecked, Name);
  } else {
    RemoveText(Filter.UserChecked, Name);
    TCreateDrawingsParamsObjFilter::AddSorted(Filter.UserUnChecked, Name);
  }
}

namespace {

// The stored masks are rebuilt from the editor, so masks deleted there disappear from the filter
// as well.
void SaveMasks(const TMaskEditor& Editor, TCreateDrawingsParamsObjFilter& Filter)
{
  Filter.Exceptions.clear();
  for (const std::string& m : Editor.Masks())
    TCreateDrawingsParamsObjFilter::AddSorted(Filter.Exceptions, m);
}

} // namespace

// ---- fastener holes

TFrameFastHolesVisible::TFrameFastHolesVisible(QWidget* Parent) : TFrame(Parent)
{
  // The call fills VTFastTree and MaskEditor through reference parameters, so it must come before
  // the connection below.
  Group = MakeFrameLayout(this, "Ставить размеры до отверстий под крепеж", VTFastTree, MaskEditor);
  connect(MaskEditor, &TMaskEditor::Changed, this, &TFrameFastHolesVisible::ApplyMasks);
  AfterConstruction();
}

void TFrameFastHolesVisible::AddFasteners(const TFastenerList& Fasteners,
                                          const TCreateDrawingsParamsObjFilter& FastFilter)
{
  // Clearing the tree deletes its nodes, so the items holding pointers to them are dropped along
  // with it.
  VTFastTree->clear();
  FItems.clear();
  FFastNames.clear();
  for (const auto& [name, holes] : Fasteners.FastNames()) {
    FFastNames.push_back(name);
    auto* node = new QTreeWidgetItem(VTFastTree, {ToQt(FormatMaterialName(name))});
    // With auto-tristate a fastener's box follows its holes, and ticking it ticks or unticks them
    // all. The tick set next only lasts for a fastener without holes.
    node->setFlags(node->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    node->setCheckState(0, Qt::Checked);
    for (int i = 0; i < holes->Count(); ++i) {
      TFastHole& hole = holes->Item(i);
      auto* child = new QTreeWidgetItem(node, {ToQt(hole.ShortName)});
      child->setFlags((child->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsAutoTristate);
      child->setCheckState(0, hole.Checked ? Qt::Checked : Qt::Unchecked);
      // The address of the hole is kept for ApplyMasks and SaveFasteners, so the holes must
      // outlive the use of these items.
      FItems.push_back({child, &hole});
    }
  }
  VTFastTree->expandAll();
  MaskEditor->SetMasks(FastFilter.Exceptions);
}

void TFrameFastHolesVisible::ApplyMasks()
{
  // Masks are matched against the full name, although the tree shows the short one. A match only
  // unticks; nothing is ticked again when a mask is changed.
  for (const TFastItem& item : FItems)
    if (MaskEditor->Matches(item.Hole->FullName))
      item.Node->setCheckState(0, Qt::Unchecked);
}

void TFrameFastHolesVisible::SaveFasteners(const TFastenerList&, TCreateDrawingsParamsObjFilter& FastFilter) const
{
  for (const TFastItem& item : FItems) {
    const bool checked = IsChecked(item.Node);
    // Only a tick that differs from the hole's own state counts as the user's choice. A hole
    // loaded as ticked and then unticked, by hand or by a mask, goes into UserUnChecked; an
    // untouched one is not recorded.
    if (checked != item.Hole->Checked)
      RecordUserCheck(FastFilter, item.Hole->FullName, checked);
  }
  SaveMasks(*MaskEditor, FastFilter);
}

// The raw names in FFastNames run parallel to the top-level nodes, so each caption can be
// formatted anew without rebuilding the tree or losing ticks.
void TFrameFastHolesVisible::GTTranslate()
{
  // The fastener names follow the display form of materials, which may name the
  // article in the interface language.
  for (int i = 0; i < VTFastTree->topLevelItemCount() && i < int(FFastNames.size()); ++i)
    VTFastTree->topLevelItem(i)->setText(0, ToQt(FormatMaterialName(FFastNames[size_t(i)])));
}

// ---- edge bands

TFrameButtsVisible::TFrameButtsVisible(QWidget* Parent) : TFrame(Parent)
{
  Group = MakeFrameLayout(this, "Ставить обозначения облицовок кромок", VTFastTree, MaskEditor);
  connect(MaskEditor, &TMaskEditor::Changed, this, &TFrameButtsVisible::ApplyMasks);
  AfterConstruction();
}

void TFrameButtsVisible::AddButts(TButtList& AButts, TCreateDrawingsParamsObjFilter& AFastFilter)
{
  // Both objects are kept by pointer, and SaveButts writes to this same filter later, so it must
  // live until then.
  FButts = &AButts;
  FFastFilter = &AFastFilter;
  VTFastTree->clear();
  FItems.clear();
  for (const std::string& name : AButts.ButtNames()) {
    auto* node = new QTreeWidgetItem(VTFastTree, {ToQt(name)});
    node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
    const bool checked = !AButts.UnChecked(name);
    node->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    // The state at loading is stored with the node, as the baseline SaveButts compares against.
    FItems.push_back({node, name, checked});
  }
  MaskEditor->SetMasks(AFastFilter.Exceptions);
}

void TFrameButtsVisible::ApplyMasks()
{
  for (const TButtItem& item : FItems)
    if (MaskEditor->Matches(item.Name))
      item.Node->setCheckState(0, Qt::Unchecked);
}

void TFrameButtsVisible::SaveButts()
{
  // Before AddButts has been called there is no filter to write to, so saving does nothing.
  if (!FFastFilter)
    return;
  for (const TButtItem& item : FItems) {
    const bool checked = IsChecked(item.Node);
    if (checked != item.Checked)
      RecordUserCheck(*FFastFilter, item.Name, checked);
  }
  // The masks are saved even when no tick has changed.
  SaveMasks(*MaskEditor, *FFastFilter);
}
