/*
 * Edits a table of drawing sizes and scales, held as text in a presenter until OK. Grid and
 * presenter are kept in step by two opposite copies: Pull() reads the cells and the coefficient
 * into the presenter, Fill() writes them back. Operations that build on typed text pull first,
 * change the presenter, then fill. The caller's list is handed over for writing in done(), when
 * the dialog is accepted.
 */
#include "drawings/widgets/ScaleListDialog.h"

#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/widgets/NumberFields.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "widgets/QtText.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Cells take numbers only; Enter in the size column goes on to the scale.
class TScaleCellDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    QWidget* editor = QStyledItemDelegate::createEditor(Parent, Option, Index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      new TNumberFieldFilter(line, true, true);
      // eventFilter() gets the editor but no index, so the column travels with the editor as a
      // property.
      line->setProperty("column", Index.column());
    }
    return editor;
  }

  bool eventFilter(QObject* Object, QEvent* Event) override
  {
    auto* editor = qobject_cast<QLineEdit*>(Object);
    if (editor && Event->type() == QEvent::KeyPress && editor->property("column").toInt() == 0) {
      const int key = static_cast<QKeyEvent*>(Event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The text is committed before the editor closes, or it would be lost. EditNextItem then
        // goes on to the cell on the right, the scale of the same row, and returning true keeps
        // the default Enter handling away.
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(Object, Event);
  }
};

void Message(const char* Text) { TDialogs::MsgBox(TranslateText(Text)); }

} // namespace

TFormListMSTB::TFormListMSTB(TMstbList& List, QWidget* Parent) : TForm(Parent), FList(List), FEdit(List)
{
  setWindowTitle("Подбор масштабов чертежей");
  auto* h = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  Grid = new QTableWidget(0, 2, this);
  Grid->verticalHeader()->hide();
  Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->setItemDelegate(new TScaleCellDelegate(Grid));
  Grid->setMinimumSize(300, 300);
  left->addWidget(Grid, 1);
  auto* formula = new QGridLayout;
  formula->addWidget(new QLabel("Формула:", this), 0, 0);
  formula->addWidget(new QLabel("Масштаб = Коэф. / Макс. габарит чертежа", this), 0, 1, 1, 2);
  formula->addWidget(new QLabel("Коэффициент", this), 1, 0);
  EditKoef = new QLineEdit("300", this);
  EditKoef->setFixedWidth(80);
  new TNumberFieldFilter(EditKoef, true, true);
  formula->addWidget(EditKoef, 1, 1);
  ButtonRecalculate = new QPushButton("Пересчитать", this);
  formula->addWidget(ButtonRecalculate, 1, 2);
  left->addLayout(formula);
  h->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  ButtonAdd = new QPushButton("Добавить", this);
  ButtonDelete = new QPushButton("Удалить", this);
  ButtonReset = new QPushButton("Сброс", this);
  for (QPushButton* b : {ButtonAdd, ButtonDelete, ButtonReset})
    right->addWidget(b);
  right->addStretch(1);
  auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
  QPushButton* ok = buttons->addButton("ОК", QDialogButtonBox::AcceptRole);
  // A QPushButton in a dialog is autoDefault unless told otherwise, so Enter in the coefficient
  // field could press this button or one of those below.
  ok->setAutoDefault(false);
  buttons->addButton("Отмена", QDialogButtonBox::RejectRole)->setAutoDefault(false);
  for (QPushButton* b : {ButtonAdd, ButtonDelete, ButtonReset, ButtonRecalculate})
    b->setAutoDefault(false);
  right->addWidget(buttons);
  h->addLayout(right);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(ButtonAdd, &QPushButton::clicked, this, &TFormListMSTB::AddRow);
  connect(ButtonDelete, &QPushButton::clicked, this, &TFormListMSTB::DeleteRow);
  connect(ButtonReset, &QPushButton::clicked, this, &TFormListMSTB::Reset);
  connect(ButtonRecalculate, &QPushButton::clicked, this, &TFormListMSTB::Recalculate);
  resize(480, 440);
  GTTranslate();
  // Replaces the 300 the coefficient field was created with by the presenter's value.
  Fill();
  AfterConstruction();
}

// The grid's headers are no component texts: they are translated here.
void TFormListMSTB::GTTranslate()
{
  Grid->setHorizontalHeaderLabels(
      {ToQt(TranslateText("Макс. габарит чертежа")), ToQt(TranslateText("Масштаб"))});
}

int TFormListMSTB::RowCount() const { return Grid->rowCount(); }

QString TFormListMSTB::Cell(int Row, int Column) const
{
  const QTableWidgetItem* item = Grid->item(Row, Column);
  return item ? item->text() : QString();
}

void TFormListMSTB::SetCell(int Row, int Column, const QString& Text)
{
  if (QTableWidgetItem* item = Grid->item(Row, Column))
    item->setText(Text);
  else
    Grid->setItem(Row, Column, new QTableWidgetItem(Text));
}

void TFormListMSTB::Fill()
{
  EditKoef->setText(ToQt(FEdit.Koef));
  Grid->clearContents();
  Grid->setRowCount(static_cast<int>(FEdit.Rows.size()));
  for (int r = 0; r < Grid->rowCount(); ++r) {
    SetCell(r, 0, ToQt(FEdit.Rows[static_cast<size_t>(r)].first));
    SetCell(r, 1, ToQt(FEdit.Rows[static_cast<size_t>(r)].second));
  }
}

// Takes the row count from the grid, so both sides end up the same length. A cell without an item
// gives an empty text through Cell().
void TFormListMSTB::Pull()
{
  FEdit.Koef = FromQt(EditKoef->text());
  FEdit.Rows.resize(static_cast<size_t>(Grid->rowCount()));
  for (int r = 0; r < Grid->rowCount(); ++r)
    FEdit.Rows[static_cast<size_t>(r)] = {FromQt(Cell(r, 0)), FromQt(Cell(r, 1))};
}

void TFormListMSTB::AddRow()
{
  Pull();
  const int row = FEdit.AddRow();
  Fill();
  Grid->setCurrentCell(row, 1);
  // The cell editor is opened on a visible form only; a hidden one just makes the new scale cell
  // current.
  if (isVisible())
    Grid->editItem(Grid->item(row, 1));
}

void TFormListMSTB::DeleteRow()
{
  Pull();
  // currentColumn() is -1 without a current cell, which max() turns into 0. Column and row are
  // read before Fill() rebuilds the cells; the row to select next comes from the presenter.
  const int column = std::max(0, Grid->currentColumn());
  const int row = FEdit.DeleteRow(Grid->currentRow());
  Fill();
  Grid->setCurrentCell(row, column);
}

void TFormListMSTB::Reset()
{
  // Typed text is not pulled first, so anything entered since the last pull is dropped when Fill()
  // overwrites the grid.
  FEdit.Reset();
  Fill();
}

void TFormListMSTB::Recalculate()
{
  Pull();
  // On failure the grid is left alone, with the typed text still in it for correction.
  if (!FEdit.Recalculate()) {
    Message("Введите значение коэффициента");
    return;
  }
  Fill();
}

// Returning without TForm::done() keeps the dialog open with its text, so a refused table can be
// completed. Any result other than Accepted skips both Pull() and Apply().
void TFormListMSTB::done(int Result)
{
  if (Result == QDialog::Accepted) {
    Pull();
    switch (FEdit.Apply(FList)) {
    case TMstbListPresenter::apIncompleteRows:
      Message("Не все поля таблицы заполнены");
      return;
    case TMstbListPresenter::apNoKoef:
      Message("Введите значение коэффициента");
      return;
    case TMstbListPresenter::apOk:
      break;
    }
  }
  TForm::done(Result);
}

bool ShowListMSTB(QWidget* Parent, TMstbList& List)
{
  TFormListMSTB form(List, Parent);
  const bool ok = form.exec() == QDialog::Accepted;
  form.hide();
  return ok;
}

bool ShowListMSTB(QWidget* Parent)
{
  // Without an active set there is nothing to edit: no dialog opens and the result is false, the
  // same as for cancel.
  TCreateDrawingsParamsSet* set = CreateDrawingsParams().ActiveSet();
  return set && ShowListMSTB(Parent, set->Drawing.Scopes);
}
