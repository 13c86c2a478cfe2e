// The groove symbol dialog.
#include "drawings/widgets/GrooveSymbolDialog.h"

#include "services/Localization.h"
#include "settings/FileDialogKinds.h"
#include "widgets/ListHelpers.h"
#include "widgets/QtText.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

// Builds the grid from copies of the symbols: grid row i, FRows[i] and FCutSymbols.Items[i] stand
// for the same groove, and done relies on that order to write them back. CutSymbols is kept by
// reference, so it must outlive the dialog. The signals are connected before the cells exist,
// which is why ShowFragment has to accept a row without an item.
TFormCutsFRG::TFormCutsFRG(TMvrCutSymbols& CutSymbols, QWidget* Parent) : TForm(Parent), FCutSymbols(CutSymbols)
{
  setWindowTitle("Условные обозначения сечений пазов");
  auto* layout = new QVBoxLayout(this);
  StringGrid = new QTableWidget(0, 3, this);
  StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
  StringGrid->verticalHeader()->hide();
  StringGrid->setWordWrap(false);
  StringGrid->horizontalHeader()->setSectionResizeMode(ColNumber, QHeaderView::Fixed);
  StringGrid->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Interactive);
  StringGrid->horizontalHeader()->setSectionResizeMode(ColFragment, QHeaderView::Stretch);
  StringGrid->setColumnWidth(ColNumber, 40);
  StringGrid->setColumnWidth(ColName, 220);
  StringGrid->installEventFilter(this);
  layout->addWidget(StringGrid, 1);

  // As a child of the viewport, the panel shares the coordinates that visualRect returns in
  // ShowEditor.
  PanelEditor = new QWidget(StringGrid->viewport());
  auto* editor = new QHBoxLayout(PanelEditor);
  editor->setContentsMargins(0, 0, 0, 0);
  editor->setSpacing(0);
  EditFile = new QLineEdit(PanelEditor);
  EditFile->setReadOnly(true);
  // The panel covers the cell it edits: a double click lands on the edit.
  EditFile->installEventFilter(this);
  ButtonChoose = new QPushButton("...", PanelEditor);
  ButtonClear = new QPushButton("X", PanelEditor);
  editor->addWidget(EditFile, 1);
  for (QPushButton* b : {ButtonChoose, ButtonClear}) {
    b->setFixedWidth(24);
    // Push buttons in a dialog are auto-default; left so, Enter with the focus on one of these
    // would press it instead of OK.
    b->setAutoDefault(false);
    editor->addWidget(b);
  }
  PanelEditor->hide();

  Buttons = new QDialogButtonBox(this);
  QPushButton* ok = Buttons->addButton("ОК", QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  Buttons->addButton("Отмена", QDialogButtonBox::RejectRole);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(Buttons);

  connect(ButtonChoose, &QPushButton::clicked, this, &TFormCutsFRG::ChooseFile);
  connect(ButtonClear, &QPushButton::clicked, this, &TFormCutsFRG::ClearFragment);
  // This catches moves by keyboard as well as by mouse. A click on the cell that is already
  // current changes nothing here, so cellClicked below is connected to the same handler; running
  // it twice does no harm.
  connect(StringGrid, &QTableWidget::currentCellChanged, this,
          [this](int Row, int Column, int, int) { CellSelected(Row, Column); });
  connect(StringGrid, &QTableWidget::cellClicked, this, &TFormCutsFRG::CellSelected);
  connect(StringGrid, &QTableWidget::cellDoubleClicked, this, [this](int Row, int Column) {
    if (Column == ColFragment && DataRow(Row))
      ChooseFile();
  });
  // The shortened paths depend on the column width, so each is cut again after a resize. The panel
  // does not follow its cell by itself and is placed anew.
  connect(StringGrid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
    for (int row = 0; row < int(FRows.size()) && !FNilList; ++row)
      ShowFragment(row);
    const int row = StringGrid->currentRow();
    if (PanelEditor->isVisible() && DataRow(row))
      ShowEditor(row);
  });

  for (const auto& symbol : FCutSymbols.Items)
    FRows.push_back(*symbol);
  // The flag is set once, before the rows are made. Three symbols give rows 0 to 2, numbered 1 to
  // 3; no symbols give one row of empty cells that DataRow refuses.
  FNilList = FRows.empty();
  StringGrid->setRowCount(FNilList ? 1 : int(FRows.size()));
  FillHeader();
  for (int row = 0; row < StringGrid->rowCount(); ++row) {
    for (int col = ColNumber; col <= ColFragment; ++col) {
      auto* item = new QTableWidgetItem;
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      StringGrid->setItem(row, col, item);
    }
    if (FNilList)
      continue;
    StringGrid->item(row, ColNumber)->setText(QString::number(row + 1));
    StringGrid->item(row, ColName)->setText(ToQt(FRows[size_t(row)].Name));
    ShowFragment(row);
  }
  {
    // The starting cell is set without signals, so CellSelected does not run while the dialog is
    // being built and the panel stays hidden until the user moves or clicks.
    const QSignalBlocker quiet(StringGrid);
    StringGrid->setCurrentCell(0, ColName);
  }
  resize(640, 400);
  AfterConstruction();
}

TFormCutsFRG::~TFormCutsFRG() = default;

void TFormCutsFRG::FillHeader()
{
  // Built texts, not a control's own: translated anew on every language switch.
  StringGrid->setHorizontalHeaderLabels({"№", ToQt(TranslateText("Наименование паза")), ToQt(TranslateText("Фрагмент"))});
}

void TFormCutsFRG::ShowFragment(int Row)
{
  QTableWidgetItem* cell = StringGrid->item(Row, ColFragment);
  if (!cell)
    return;
  const std::string& file = FRows[size_t(Row)].Fragment;
  // Eight pixels of the column are kept free of text: a width of 200 leaves 192 for the path, a
  // width of 5 gives 0 rather than a negative number. The cell may hold a shortened text, so the
  // path must be read from FRows and not from the grid.
  const int width = std::max(0, StringGrid->columnWidth(ColFragment) - 8);
  cell->setText(ToQt(ShortenPathToWidth(file, StringGrid->fontMetrics(), width)));
  cell->setToolTip(ToQt(file));
}

// Row can be -1 when the grid loses its current cell; DataRow turns that down, which hides the
// panel and empties the tool tip.
void TFormCutsFRG::CellSelected(int Row, int Column)
{
  if (Column == ColFragment && DataRow(Row)) {
    ShowEditor(Row);
  } else {
    PanelEditor->hide();
  }
  StringGrid->setToolTip(DataRow(Row) ? ToQt(FRows[size_t(Row)].Fragment) : QString());
}

// Takes the cell's place and the file name as they are at the moment of the call. Whatever changes
// either of them has to call this again, as ChooseFile, ClearFragment and the resize handler do.
void TFormCutsFRG::ShowEditor(int Row)
{
  const QRect cell = StringGrid->visualRect(StringGrid->model()->index(Row, ColFragment));
  PanelEditor->setGeometry(cell);
  const std::string& file = FRows[size_t(Row)].Fragment;
  EditFile->setText(ToQt(file));
  ButtonClear->setVisible(!file.empty());
  PanelEditor->show();
  PanelEditor->raise();
}

void TFormCutsFRG::ChooseFile()
{
  const int row = StringGrid->currentRow();
  if (!DataRow(row))
    return;
  std::string file = FRows[size_t(row)].Fragment;
  // The dialog gets the present path in file, a local copy, so a cancelled or empty choice leaves
  // the row as it was.
  if (!OpenFileDialog(OFRW, file) || file.empty())
    return;
  FRows[size_t(row)].Fragment = file;
  ShowFragment(row);
  // The panel is brought up only if the fragment column is current; called from another column,
  // the method changes just the cell and the tool tip.
  if (StringGrid->currentColumn() == ColFragment)
    ShowEditor(row);
  StringGrid->setToolTip(ToQt(file));
}

// Acts on the current row whichever column is current, so Delete pressed on the name also clears
// the fragment.
void TFormCutsFRG::ClearFragment()
{
  const int row = StringGrid->currentRow();
  if (!DataRow(row))
    return;
  FRows[size_t(row)].Fragment.clear();
  ShowFragment(row);
  // An open panel still shows the old path; showing it again empties the edit and hides the clear
  // button.
  if (PanelEditor->isVisible())
    ShowEditor(row);
  StringGrid->setToolTip(QString());
}

bool TFormCutsFRG::eventFilter(QObject* Watched, QEvent* Event)
{
  // Delete is consumed even on the inert row, where ClearFragment returns without doing anything.
  if (Watched == StringGrid && Event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Delete) {
    ClearFragment();
    return true;
  }
  if (Watched == EditFile && Event->type() == QEvent::MouseButtonDblClick) {
    ChooseFile();
    return true;
  }
  return TForm::eventFilter(Watched, Event);
}

void TFormCutsFRG::done(int Result)
{
  // Accept and reject both end here, and only accept writes. The values are assigned into the
  // existing symbols before the dialog closes, so pointers to them stay valid and the caller finds
  // the result once exec returns. Whole symbols are copied, not just the fragment.
  if (Result == QDialog::Accepted && !FNilList)
    for (size_t i = 0; i < FRows.size() && i < FCutSymbols.Items.size(); ++i)
      *FCutSymbols.Items[i] = FRows[i];
  TForm::done(Result);
}

void TFormCutsFRG::GTTranslate()
{
  FillHeader();
}

bool EditCutSymbols(TMvrCutSymbols& CutSymbols, QWidget* Parent)
{
  TFormCutsFRG form(CutSymbols, Parent);
  return form.exec() == QDialog::Accepted;
}
