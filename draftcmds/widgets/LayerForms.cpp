/*
 * Shows the layer table in a grid, and a small dialog that picks the target layer for the selected
 * elements. In TFormSloy2D clicks, typed names and buttons go to FTable, which decides; the grid
 * then repaints, and its delegate reads the states straight from FTable. Grid rows and table rows
 * must stay parallel, so a row is inserted or removed in both. done() settles the table with
 * Accept or Cancel, and the destructor cancels if done() never ran. TFormRassloenie can open the
 * layer table and refills its list after OK.
 */
#include "draftcmds/widgets/LayerForms.h"

#include "draft2d/editor/Editor2D.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblBufer.h"
#include "draftcmds/engine/Engine.h"
#include "draftcmds/widgets/LayerIcons.h"
#include "services/Localization.h"
#include "settings/MvrParams.h"
#include "widgets/QtText.h"
#include "widgets/WindowSizeXml.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace {

QString Tr(const char* Text)
{
  return ToQt(TranslateText(Text));
}

const char* const GridKey = "Layers2DGrid";
// Default widths in pixels, used where no saved ones are loaded under GridKey; the same key also
// serves for the window size.
constexpr std::array<int, 5> ColumnWidths{30, 67, 67, 58, 238};

// The pictures of the layer states: 1 current, 2 visible, 3 invisible, 4 active,
// 5 inactive, 6 and 7 the buttons of the inactive layers. Until the resources are
// there, plain marks of the same meaning stand in.
QPixmap LayerPicture(int N)
{
  return QPixmap::fromImage(LoadLayerIconTransparent(N));
}

QColor ToQColor(TColor C)
{
  return QColor(RedOf(C), GreenOf(C), BlueOf(C));
}

// Columns 0 to 3 of the layer grid: a frame, the state pictures and the colour swatch.
class TLayerCellDelegate : public QStyledItemDelegate {
public:
  TLayerCellDelegate(const TLayerTable& Table, QObject* Parent) : QStyledItemDelegate(Parent), FTable(Table) {}
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    // The view counts rows from 0, the layer table from 1.
    const int row = Index.row() + 1;
    const TOblBufer* l = FTable.RowLayer(row);
    if (!l || Index.column() >= TLayerTable::ColName) {
      QStyledItemDelegate::paint(Painter, Option, Index);
      return;
    }
    const QRect r = Option.rect;
    Painter->save();
    Painter->fillRect(r, Option.palette.base());
    Painter->setPen(Qt::gray);
    Painter->drawRect(r.adjusted(0, 0, -1, -1));
    // 0 means no picture: in the first column only the row of the current layer gets one.
    int picture = 0;
    switch (Index.column()) {
    case TLayerTable::ColCurrent:
      picture = row == FTable.NewTek() ? 1 : 0;
      break;
    case TLayerTable::ColVisible:
      // Only state 3 is drawn as invisible; every other value is drawn as visible.
      picture = l->SostS == 3 ? 3 : 2;
      break;
    case TLayerTable::ColActive:
      picture = l->Dostup ? 4 : 5;
      break;
    default: {
      // Puts the swatch near the middle of the cell: with a cell 58 wide starting at 0 it begins
      // at 0 + 29 - 10 = 19 and is 18 wide. A white frame runs one pixel outside its black
      // outline.
      const QRect swatch(r.left() + r.width() / 2 - 10, r.top() + 3, 18, 17);
      Painter->setPen(Qt::white);
      Painter->drawRect(swatch.adjusted(-1, -1, 1, 1));
      Painter->setPen(Qt::black);
      Painter->setBrush(ToQColor(l->Color));
      Painter->drawRect(swatch);
      break;
    }
    }
    if (picture != 0)
      Painter->drawPixmap(r.left() + 4, r.top() + 2, LayerPicture(picture));
    Painter->restore();
  }

private:
  const TLayerTable& FTable;
};

} // namespace

TFormSloy2D::TFormSloy2D(T2DEditor& Editor, QWidget* Parent)
    : TForm(Parent), FEditor(Editor),
      FTable(Editor.Model, Editor.Context.SloyTek, Editor.Context.Drafting.LayerAvailable,
             Editor.Context.Drafting.DefaultLayerColor)
{
  setWindowTitle(Tr("Параметры слоев"));
  resize(520, 420);
  auto* main = new QVBoxLayout(this);

  auto* legend = new QHBoxLayout;
  const std::array<const char*, 5> legendTexts{"Текущий", "Видимый", "Невидимый", "Активный", "Неактивный"};
  // Text i belongs to picture i + 1, so the order of the texts must follow the picture numbers.
  for (int i = 0; i < 5; ++i) {
    auto* icon = new QLabel(this);
    icon->setPixmap(LayerPicture(i + 1));
    legend->addWidget(icon);
    legend->addWidget(new QLabel(Tr(legendTexts[size_t(i)]), this));
  }
  legend->addStretch();
  main->addLayout(legend);

  FGrid = new QTableWidget(0, 5, this);
  FGrid->setHorizontalHeaderLabels({QString(), Tr("Видим."), Tr("Активен"), Tr("Цвет"), Tr("Название")});
  FGrid->verticalHeader()->hide();
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  // The delegate keeps a reference to FTable, so after a change of state a viewport update is
  // enough to show it.
  FGrid->setItemDelegate(new TLayerCellDelegate(FTable, FGrid));
  TGridColumns widths{1, std::vector<int>(ColumnWidths.begin(), ColumnWidths.end())};
  TMvrParams* params = MvrParams();
  if (params)
    params->LoadGridColumns(widths, GridKey);
  for (int c = 0; c < 5; ++c)
    FGrid->setColumnWidth(c, widths.ColWidths[size_t(c)]);
  FFilling = true;
  for (int r = 1; r <= FTable.RowCount(); ++r)
    AddRow(r);
  FFilling = false;
  main->addWidget(FGrid, 1);
  connect(FGrid, &QTableWidget::cellPressed, this, &TFormSloy2D::CellPressed);
  // Only the name column is written back. FFilling shuts out the items AddRow is putting in, whose
  // text came from the table anyway.
  connect(FGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
    if (!FFilling && Item->column() == TLayerTable::ColName)
      FTable.SetRowName(Item->row() + 1, FromQt(Item->text()));
  });

  FOnlyCurrent = new QCheckBox(Tr("Всегда активен только текущий слой"), this);
  FOnlyCurrent->setChecked(FTable.OnlyCurrentActive());
  main->addWidget(FOnlyCurrent);
  connect(FOnlyCurrent, &QCheckBox::clicked, this, [this](bool Checked) {
    FTable.SetOnlyCurrentActive(Checked);
    UpdateButtons();
    FGrid->viewport()->update();
  });

  auto* buttons = new QGridLayout;
  FNew = new QPushButton(Tr("Новый"), this);
  FDelete = new QPushButton(Tr("Удалить"), this);
  FInactiveVisible = new QPushButton(QIcon(LayerPicture(6)), Tr("Все неактивные - видимыми"), this);
  FInactiveHidden = new QPushButton(QIcon(LayerPicture(7)), Tr("Все неактивные - невидимыми"), this);
  FOk = new QPushButton(Tr("ОК"), this);
  FOk->setDefault(true);
  FCancel = new QPushButton(Tr("Отмена"), this);
  buttons->addWidget(FNew, 0, 0);
  buttons->addWidget(FDelete, 0, 1);
  buttons->addWidget(FInactiveVisible, 1, 0);
  buttons->addWidget(FInactiveHidden, 1, 1);
  buttons->addWidget(FOk, 0, 2);
  buttons->addWidget(FCancel, 1, 2);
  main->addLayout(buttons);
  connect(FNew, &QPushButton::clicked, this, &TFormSloy2D::NewClicked);
  connect(FDelete, &QPushButton::clicked, this, &TFormSloy2D::DeleteClicked);
  // The numbers are layer states, 2 visible and 3 invisible, as the delegate draws them. The copy
  // into state is needed because a lambda cannot capture a structured binding in C++17.
  for (const auto& [b, s] : {std::pair{FInactiveVisible, uint8_t(2)}, std::pair{FInactiveHidden, uint8_t(3)}}) {
    const uint8_t state = s;
    connect(b, &QPushButton::clicked, this, [this, state] {
      FTable.SetInactiveState(state);
      FGrid->viewport()->update();
    });
  }
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);

  if (params)
    LoadWindowSizeFromXml(this, params->GetFormParams(GridKey));
  if (FTable.RowCount() > 0)
    SelectName(1);
  UpdateButtons();
  AfterConstruction();
}

// When FClosed is set, done() has already accepted or cancelled the table, and it must not be
// cancelled after that.
TFormSloy2D::~TFormSloy2D()
{
  if (!FClosed)
    FTable.Cancel();
}

// Inserts the grid row for a table row that already exists. The old FFilling value is put back at
// the end, so a call from the constructor's loop does not end the filling early.
void TFormSloy2D::AddRow(int Row)
{
  const bool filling = FFilling;
  FFilling = true;
  const int g = GridRow(Row);
  FGrid->insertRow(g);
  for (int c = 0; c < TLayerTable::ColName; ++c) {
    auto* item = new QTableWidgetItem;
    // Without the editable flag a double click or a key opens no editor in the state columns; the
    // name item below keeps the default flags and can be edited.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    FGrid->setItem(g, c, item);
  }
  FGrid->setItem(g, TLayerTable::ColName, new QTableWidgetItem(ToQt(FTable.RowName(Row))));
  FFilling = filling;
}

void TFormSloy2D::SelectName(int Row)
{
  FGrid->setCurrentCell(GridRow(Row), TLayerTable::ColName);
}

// Passes the press to the table with the row counted from 1. The buttons are updated even when
// CellClick returns false.
void TFormSloy2D::CellPressed(int Row, int Column)
{
  if (FTable.CellClick(Column, Row + 1)) {
    FGrid->viewport()->update();
    FGrid->setCurrentCell(Row, Column);
  }
  UpdateButtons();
}

void TFormSloy2D::NewClicked()
{
  // Row 0 means that no layer was added. Otherwise the grid row goes in at the same place as the
  // table row, and its name opens for typing at once.
  const int row = FTable.AddLayer();
  if (row == 0)
    return;
  AddRow(row);
  SelectName(row);
  FGrid->editItem(FGrid->item(GridRow(row), TLayerTable::ColName));
  UpdateButtons();
}

void TFormSloy2D::DeleteClicked()
{
  // Without a current cell currentRow() is -1, so DeleteRow gets 0. The grid row is removed only
  // after the table has removed its own.
  const int row = FGrid->currentRow() + 1;
  if (!FTable.DeleteRow(row))
    return;
  FGrid->removeRow(GridRow(row));
  // Selects the layer that moved up, or the new last one: after deleting row 3 of 3, min(3, 2)
  // gives row 2.
  if (FTable.RowCount() > 0)
    SelectName(std::min(row, FTable.RowCount()));
  FGrid->viewport()->update();
  UpdateButtons();
}

void TFormSloy2D::UpdateButtons()
{
  const bool any = FTable.InactiveButtonsEnabled();
  FInactiveVisible->setEnabled(any);
  FInactiveHidden->setEnabled(any);
}

// OK and Cancel both end here, as QDialog's accept() and reject() call done(). The table is
// settled first, then the column widths and the window size are saved whatever the result.
void TFormSloy2D::done(int Result)
{
  FClosed = true;
  if (Result == QDialog::Accepted) {
    // Takes the names from the grid once more before Accept, so that the accepted table holds the
    // texts shown.
    for (int r = 1; r <= FTable.RowCount(); ++r)
      if (const QTableWidgetItem* item = FGrid->item(GridRow(r), TLayerTable::ColName))
        FTable.SetRowName(r, FromQt(item->text()));
    FTable.Accept(FEditor.Context.Drafting.LayerAvailable);
  } else {
    FTable.Cancel();
  }
  if (TMvrParams* params = MvrParams()) {
    TGridColumns widths{1, std::vector<int>(ColumnWidths.size())};
    for (int c = 0; c < int(ColumnWidths.size()); ++c)
      widths.ColWidths[size_t(c)] = FGrid->columnWidth(c);
    params->SaveGridColumns(widths, GridKey);
    SaveWindowSizeToXml(this, params->GetFormParams(GridKey));
  }
  TForm::done(Result);
}

// --- the layer separation --------------------------------------------------------

TFormRassloenie::TFormRassloenie(T2DEditor& Editor, QWidget* Parent) : TForm(Parent), FEditor(Editor)
{
  setWindowTitle(Tr("Расслоение изображения"));
  auto* main = new QVBoxLayout(this);
  main->addWidget(new QLabel(Tr("В какой слой переместить выделенные элементы"), this));
  auto* row = new QHBoxLayout;
  FList = new QComboBox(this);
  FList->setMinimumWidth(220);
  row->addWidget(FList, 1);
  FLayers = new QToolButton(this);
  FLayers->setText(Tr("Параметры слоев"));
  FLayers->setToolTip(Tr("Параметры слоев"));
  row->addWidget(FLayers);
  main->addLayout(row);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  FOk = new QPushButton(Tr("ОК"), this);
  FOk->setDefault(true);
  auto* cancel = new QPushButton(Tr("Отмена"), this);
  buttons->addWidget(FOk);
  buttons->addWidget(cancel);
  main->addLayout(buttons);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(FLayers, &QToolButton::clicked, this, [this] {
    int tek = 0;
    if (ShowLayerDialog(FEditor, tek))
      LayerTableClosed(tek);
  });
  Fill();
  AfterConstruction();
}

void TFormRassloenie::Fill()
{
  FList->clear();
  for (const std::string& name : SeparationLayerNames(FEditor.Model))
    FList->addItem(ToQt(name));
  FList->setCurrentIndex(FList->count() > 0 ? 0 : -1);
  FOk->setEnabled(FList->count() > 0);
}

void TFormRassloenie::LayerTableClosed(int NewTek)
{
  // The table made that layer current; the editor follows.
  if (NewTek >= 1 && FEditor.Model.OblSloi[size_t(NewTek)])
    FEditor.Context.SloyTek = uint16_t(NewTek);
  // Refilled even when the current layer stays, since layers may have been added, deleted or
  // renamed.
  Fill();
}

int TFormRassloenie::Layer() const
{
  // Position 0 in the list is layer 1, which holds only while SeparationLayerNames gives the names
  // in layer order from layer 1. With nothing chosen, -1 + 1 gives 0, which
  // ShowLayerSeparationDialog treats as no layer.
  return FList->currentIndex() + 1;
}

bool ShowLayerDialog(T2DEditor& Editor, int& NewTek)
{
  TFormSloy2D form(Editor, QApplication::activeWindow());
  const bool ok = form.exec() == QDialog::Accepted;
  // Set on Cancel too, so a caller must check the result before using it.
  NewTek = form.NewTek();
  return ok;
}

bool ShowLayerSeparationDialog(T2DEditor& Editor, int& Layer)
{
  TFormRassloenie form(Editor, QApplication::activeWindow());
  if (form.exec() != QDialog::Accepted || form.Layer() < 1)
    return false;
  Layer = form.Layer();
  return true;
}

void InstallLayerForms(TCommandEngine& Engine)
{
  // The editor is fetched on each call, so the dialog works on the one the engine gives at that
  // moment.
  Engine.LayerSeparationDialog = [&Engine](int& Layer) { return ShowLayerSeparationDialog(Engine.Editor2D(), Layer); };
}
