/*
 * Shows a panel's holes in a grid and writes edits straight into them. The first item of a row
 * carries the address of its hole, put there by ShowHoleGrid and read by HoleOfRow, so a change
 * that replaces holes must be followed by a refill. Adding, deleting and choosing a fitting change
 * the list first and then call Refill, while a typed position goes from ItemChanged through
 * CellTyped into the hole's fitting. Refill raises FFilling so that its own writes do not come
 * back as typing. SaveParams therefore only checks the fittings, whereas ReadHoleGrid also takes
 * the positions from the cells.
 */
#include "app/frames/HoleListFrame.h"

#include "boxes/BoxParams.h"
#include "draft2d/base/NumberTexts.h"
#include "furniture/ParamFastenerKinds.h"
#include "persistence/XBSDoc.h"
#include "services/Localization.h"
#include "services/NumberText.h"
#include "widgets/QtText.h"

#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Column 0 shows the row number and also carries, under HoleRole, the address of the row's hole.
constexpr int ColX = 1;
constexpr int ColY = 2;
constexpr int ColD = 3;
constexpr int ColH = 4;
constexpr int HoleRole = Qt::UserRole + 1;

// The fitting of a hole when it is a hole; a fitting of another kind places nothing.
THoleFastener* HoleFast(const TBoxPanelHole* Hole)
{
  return Hole ? dynamic_cast<THoleFastener*>(Hole->Fast()) : nullptr;
}

// Both values must reach 0.001 in magnitude: a fitting with d 8 and h 0 has no size, and neither
// has a missing one. The grid then leaves D and H blank, and both ReadHoleGrid and SaveParams
// refuse the hole.
bool HasSize(const THoleFastener* Fast)
{
  return Fast && std::fabs(Fast->d) >= 0.001 && std::fabs(Fast->h) >= 0.001;
}

QTableWidgetItem* RowItem(QTableWidget* Grid, int Row)
{
  QTableWidgetItem* item = Grid->item(Row, 0);
  if (!item) {
    item = new QTableWidgetItem;
    Grid->setItem(Row, 0, item);
  }
  return item;
}

// The address is kept as an integer and owns nothing; it can be used only while the list keeps
// that hole object.
void SetRowHole(QTableWidget* Grid, int Row, TBoxPanelHole* Hole)
{
  RowItem(Grid, Row)->setData(HoleRole, QVariant::fromValue(reinterpret_cast<quintptr>(Hole)));
}

} // namespace

// The range test lets callers pass currentRow() directly, which is -1 when no cell is current. An
// item that was never given an address reads as 0 and so gives nullptr.
TBoxPanelHole* HoleOfRow(const QTableWidget* Grid, int Row)
{
  if (!Grid || Row < 0 || Row >= Grid->rowCount())
    return nullptr;
  const QTableWidgetItem* item = Grid->item(Row, 0);
  return item ? reinterpret_cast<TBoxPanelHole*>(item->data(HoleRole).value<quintptr>()) : nullptr;
}

void ShowHoleGrid(TBoxPanelHoleList& List, const std::string& XCaption, const std::string& YCaption)
{
  auto* grid = static_cast<QTableWidget*>(List.Grid);
  if (!grid)
    return;
  // Silences itemChanged until the function returns, so a caller needs no flag of its own against
  // the writes below.
  const QSignalBlocker block(grid);
  grid->setColumnCount(5);
  grid->setHorizontalHeaderLabels({QStringLiteral("N"), ToQt(XCaption.empty() ? "X" : XCaption),
                                   ToQt(YCaption.empty() ? "Y" : YCaption), QStringLiteral("D"),
                                   QStringLiteral("H")});
  grid->setRowCount(std::max(1, List.Count()));
  // Items are reused, never replaced: the grid is refilled from inside its own edits.
  for (int col = 0; col < 5; ++col)
    SetGridCell(grid, 0, col, {});
  // Row 0 exists even for an empty list and may still carry a hole from the previous filling.
  // Clearing it makes HoleOfRow answer nullptr, which is how CellTyped knows that typing there
  // starts a new hole.
  SetRowHole(grid, 0, nullptr);
  for (int i = 0; i < List.Count(); ++i) {
    TBoxPanelHole& hole = List.Items(i);
    // A hole without a hole fitting still gets its numbered row, with blank positions; a fitting
    // without a size shows its position but no D and H.
    const THoleFastener* fast = HoleFast(&hole);
    SetRowHole(grid, i, &hole);
    SetGridCell(grid, i, 0, std::to_string(i + 1));
    SetGridCell(grid, i, ColX, fast ? FloatToStrNoZeros(fast->x) : std::string());
    SetGridCell(grid, i, ColY, fast ? FloatToStrNoZeros(fast->y) : std::string());
    SetGridCell(grid, i, ColD, HasSize(fast) ? FloatToStrNoZeros(fast->d) : std::string());
    SetGridCell(grid, i, ColH, HasSize(fast) ? FloatToStrNoZeros(fast->h) : std::string());
  }
  // Only the position columns take typing.
  for (int row = 0; row < grid->rowCount(); ++row)
    for (int col = 0; col < 5; ++col) {
      if (!grid->item(row, col))
        SetGridCell(grid, row, col, {});
      QTableWidgetItem* item = grid->item(row, col);
      const bool editable = col == ColX || col == ColY;
      item->setFlags(editable ? (item->flags() | Qt::ItemIsEditable) : (item->flags() & ~Qt::ItemIsEditable));
    }
}

bool ReadHoleGrid(TBoxPanelHoleList& List, TErrorList& ErrorList)
{
  auto* grid = static_cast<QTableWidget*>(List.Grid);
  if (!grid)
    return true;
  bool result = true;
  for (int row = 0; row < grid->rowCount(); ++row) {
    TBoxPanelHole* hole = HoleOfRow(grid, row);
    if (!hole)
      continue;
    THoleFastener* fast = HoleFast(hole);
    // The positions of the rows above are already stored when the reading stops here, so a false
    // result does not mean an unchanged list.
    if (!HasSize(fast)) {
      ErrorList.push_back(TranslateText("Не выбрано крепежное отверстие"));
      return false;
    }
    for (const int col : {ColX, ColY}) {
      double value = 0;
      // A bad cell does not end the reading: "abc" in X and 40 in Y store 0 and 40, and the result
      // is false.
      if (!TryTypedTextToFloat(GridCell(grid, row, col), value)) {
        ErrorList.push_back(TranslateText("Некорректный ввод параметров в таблице"));
        SetFocusControl(grid);
        result = false;
        value = 0;
      }
      (col == ColX ? fast->x : fast->y) = value;
    }
  }
  return result;
}

TFrmHoleList::TFrmHoleList(QWidget* Parent) : TFrame(Parent)
{
  setObjectName(QStringLiteral("FrmHoleList"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  GroupBoxHoles = new QGroupBox(QStringLiteral("Отверстия в ..."), this);
  GroupBoxHoles->setObjectName(QStringLiteral("GroupBoxHoles"));
  layout->addWidget(GroupBoxHoles);
  auto* inner = new QHBoxLayout(GroupBoxHoles);
  StringGridHoleList = new QTableWidget(GroupBoxHoles);
  StringGridHoleList->setObjectName(QStringLiteral("StringGridHoleList"));
  StringGridHoleList->verticalHeader()->hide();
  StringGridHoleList->setSelectionMode(QAbstractItemView::SingleSelection);
  // Right clicks are handled in eventFilter, so the table's own context menu event is switched
  // off. Keys arrive at the table and mouse events at its viewport, hence the filter on both.
  StringGridHoleList->setContextMenuPolicy(Qt::NoContextMenu);
  StringGridHoleList->installEventFilter(this);
  StringGridHoleList->viewport()->installEventFilter(this);
  TNumKeyFilter::Install(StringGridHoleList, true);
  StringGridHoleList->setColumnCount(5);
  for (const auto& [col, width] : {std::pair{0, 30}, {ColX, 60}, {ColY, 60}, {ColD, 50}, {ColH, 50}})
    StringGridHoleList->setColumnWidth(col, width);
  inner->addWidget(StringGridHoleList, 1);
  auto* side = new QVBoxLayout;
  inner->addLayout(side);
  ImageFast = new QLabel(GroupBoxHoles);
  ImageFast->setObjectName(QStringLiteral("ImageFast"));
  side->addWidget(ImageFast);
  RadioGroupHolesBase = new QGroupBox(QStringLiteral("Базирование отверстий"), GroupBoxHoles);
  RadioGroupHolesBase->setObjectName(QStringLiteral("RadioGroupHolesBase"));
  // The group box takes this layout as its own; SetBaseItems fetches it again through layout() and
  // must run after this line.
  new QGridLayout(RadioGroupHolesBase);
  FBaseButtons = new QButtonGroup(this);
  side->addWidget(RadioGroupHolesBase);
  SetBaseItems({"Снизу", "Сверху"});
  // idClicked reports clicks only, so a choice set through SetBaseIndex does not call
  // OnUpdateControls.
  connect(FBaseButtons, &QButtonGroup::idClicked, this, [this](int) {
    if (OnUpdateControls)
      OnUpdateControls();
  });

  PopupMenu = new QMenu(this);
  ActionAdd = PopupMenu->addAction(QStringLiteral("Добавить"));
  ActionDelete = PopupMenu->addAction(QStringLiteral("Удалить"));
  connect(ActionAdd, &QAction::triggered, this, &TFrmHoleList::AddHole);
  connect(ActionDelete, &QAction::triggered, this, &TFrmHoleList::DeleteHole);

  connect(StringGridHoleList, &QTableWidget::itemChanged, this, &TFrmHoleList::ItemChanged);
  connect(StringGridHoleList, &QTableWidget::cellDoubleClicked, this, [this](int Row, int Col) {
    if (Col == ColD || Col == ColH)
      ChooseFastener(Row);
  });
  // Refill ends in UpdateMenu, which uses both actions, so the menu has to exist by now.
  Refill();
  AfterConstruction();
}

void TFrmHoleList::SetXY(const std::string& X, const std::string& Y)
{
  FX = X;
  FY = Y;
}

// The list is borrowed. Its Grid must be set before the refill, because ShowHoleGrid does nothing
// for a list without one.
void TFrmHoleList::SetHoleList(TBoxPanelHoleList* List)
{
  FHoleList = List;
  if (FHoleList)
    FHoleList->Grid = StringGridHoleList;
  Refill();
}

void TFrmHoleList::Refill()
{
  FFilling = true;
  if (FHoleList) {
    ShowHoleGrid(*FHoleList, FX, FY);
  } else {
    // No list: the header and one empty row that takes nothing.
    TBoxPanelHoleList empty;
    empty.Grid = StringGridHoleList;
    ShowHoleGrid(empty, FX, FY);
    // ShowHoleGrid has just made X and Y editable, so the flag is taken away again. Its signal
    // blocker is gone by now and each flag change can emit itemChanged; FFilling is still up to
    // stop that.
    for (int col = 0; col < 5; ++col)
      StringGridHoleList->item(0, col)->setFlags(StringGridHoleList->item(0, col)->flags() & ~Qt::ItemIsEditable);
  }
  FFilling = false;
  UpdateMenu();
}

void TFrmHoleList::UpdateMenu()
{
  ActionAdd->setEnabled(FHoleList != nullptr);
  ActionDelete->setEnabled(FHoleList && FHoleList->Count() > 0);
}

// The new buttons get the ids 0, 1 and so on in the order of Items, and these are the values of
// BaseIndex. None of them is checked, so BaseIndex gives -1 until a click or SetBaseIndex.
void TFrmHoleList::SetBaseItems(const std::vector<std::string>& Items)
{
  for (QAbstractButton* b : FBaseButtons->buttons()) {
    FBaseButtons->removeButton(b);
    delete b;
  }
  auto* grid = static_cast<QGridLayout*>(RadioGroupHolesBase->layout());
  for (size_t i = 0; i < Items.size(); ++i) {
    auto* button = new QRadioButton(ToQt(TranslateText(Items[i])), RadioGroupHolesBase);
    FBaseButtons->addButton(button, static_cast<int>(i));
    // One under the other: the datum texts are long, in English longer still.
    grid->addWidget(button, static_cast<int>(i), 0);
  }
}

int TFrmHoleList::BaseIndex() const
{
  return FBaseButtons->checkedId();
}

// An index without a button leaves the present choice as it is.
void TFrmHoleList::SetBaseIndex(int Index)
{
  if (QAbstractButton* b = FBaseButtons->button(Index))
    b->setChecked(true);
}

void TFrmHoleList::AddHole()
{
  if (!FHoleList)
    return;
  FHoleList->AddNew();
  // The new hole has a row of its own only after the refill, so the cursor is placed afterwards:
  // with three holes before, it goes to row 3.
  Refill();
  StringGridHoleList->setCurrentCell(FHoleList->Count() - 1, ColX);
}

void TFrmHoleList::DeleteHole()
{
  if (!FHoleList || FHoleList->Count() == 0)
    return;
  const TBoxPanelHole* hole = HoleOfRow(StringGridHoleList, StringGridHoleList->currentRow());
  // The hole is looked up by address; an empty row or no current row gives nullptr, which matches
  // no hole, and nothing is deleted.
  int index = -1;
  for (int i = 0; i < FHoleList->Count(); ++i)
    if (&FHoleList->Items(i) == hole)
      index = i;
  if (index < 0)
    return;
  // The list removes no single hole; it is read back without that one's stored node.
  TXBSDoc temp;
  FHoleList->SaveTo(&temp);
  // The stored nodes are taken to stand in list order, so the hole's index is also its node's.
  // After the reload the rows still carry the old addresses until Refill replaces them.
  temp.Nodes(index)->Delete();
  FHoleList->LoadFrom(&temp);
  Refill();
  // Deleting index 2 of three holes leaves two and selects row 1; deleting the only hole selects
  // row 0, the empty row.
  StringGridHoleList->setCurrentCell(std::min(index, std::max(0, FHoleList->Count() - 1)), ColX);
}

void TFrmHoleList::ItemChanged(QTableWidgetItem* Item)
{
  if (FFilling || !Item)
    return;
  if (Item->column() == ColX || Item->column() == ColY)
    CellTyped(Item->row(), Item->column(), FromQt(Item->text()));
}

void TFrmHoleList::CellTyped(int Row, int Col, const std::string& Text)
{
  if (!FHoleList || (Col != ColX && Col != ColY))
    return;
  TBoxPanelHole* hole = HoleOfRow(StringGridHoleList, Row);
  bool appended = false;
  if (!hole) {
    hole = &FHoleList->AddNew();
    // This write emits itemChanged for column 0, which ItemChanged ignores, so CellTyped is not
    // entered again.
    SetRowHole(StringGridHoleList, Row, hole);
    appended = true;
  }
  THoleFastener* fast = HoleFast(hole);
  // A new hole may have no fitting and an old one a fitting of another kind; either gets a blind
  // hole so that the position has somewhere to go. SaveParams still refuses it while d or h is
  // missing.
  if (!fast) {
    hole->SetFast(std::make_unique<TBlindHoleFastener>());
    fast = HoleFast(hole);
  }
  double value = 0;
  // Text that is no number leaves the stored position unchanged.
  if (TryTypedTextToFloat(Text, value))
    (Col == ColX ? fast->x : fast->y) = value;
  // Only an added hole needs the refill, which gives its row a number and enables the delete
  // command.
  if (appended)
    Refill();
}

void TFrmHoleList::ChooseFastener(int Row)
{
  if (!FHoleList || FHoleList->Count() == 0 || !SelectFast)
    return;
  TBoxPanelHole* hole = HoleOfRow(StringGridHoleList, Row);
  if (!hole)
    return;
  std::unique_ptr<TParamFastener> chosen = SelectFast(hole->Fast(), Filter);
  auto* chosenHole = dynamic_cast<THoleFastener*>(chosen.get());
  if (!chosenHole)
    return; // nothing chosen, or a fitting that cannot stand for a hole
  // The chosen fitting brings its own position, so the old one is carried over: a hole at 50, 37
  // stays there when its fitting changes. Without an old hole fitting the chosen position stands.
  if (const THoleFastener* old = HoleFast(hole)) {
    chosenHole->x = old->x;
    chosenHole->y = old->y;
  }
  hole->SetFast(std::move(chosen));
  Refill();
  StringGridHoleList->setCurrentCell(Row, ColD);
}

void TFrmHoleList::EnterPressed()
{
  // With no current cell both values are -1, so Enter goes to X of row 0. In Y of the last row it
  // does nothing.
  const int row = StringGridHoleList->currentRow();
  const int col = StringGridHoleList->currentColumn();
  if (col == ColX)
    StringGridHoleList->setCurrentCell(row, ColY);
  else if (row + 1 < StringGridHoleList->rowCount())
    StringGridHoleList->setCurrentCell(row + 1, ColX);
}

bool TFrmHoleList::SaveParams(TErrorList& ErrorList)
{
  bool result = true;
  // The loop goes on after a failure to report every such hole, so the last one found ends up
  // current. Empty rows are skipped, and an empty list passes.
  for (int row = 0; row < StringGridHoleList->rowCount(); ++row) {
    TBoxPanelHole* hole = HoleOfRow(StringGridHoleList, row);
    if (!hole || HasSize(HoleFast(hole)))
      continue;
    ErrorList.push_back(TranslateText("Не выбран крепеж"));
    SetFocusControl(StringGridHoleList);
    StringGridHoleList->setCurrentCell(row, ColX);
    result = false;
  }
  return result;
}

bool TFrmHoleList::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == StringGridHoleList && Event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(Event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      EnterPressed();
      return true;
    }
  }
  if (Watched == StringGridHoleList->viewport() && Event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(Event);
    if (mouse->button() == Qt::RightButton) {
      // The clicked cell is selected before the menu opens, because DeleteHole works on the
      // current row.
      SelectGridCellAt(StringGridHoleList, mouse->position().toPoint());
      UpdateMenu();
      PopupMenu->popup(mouse->globalPosition().toPoint());
      return true;
    }
  }
  return TFrame::eventFilter(Watched, Event);
}
