#include "drawings/widgets/ScaleListDialog.h"

#include "drawings/widgets/NumberFields.h"
#include "services/Dialogs.h"
#include "services/Localization.h"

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

TFormListMSTB::TFormListMSTB(TMstbList& List, QWidget* Parent) : TForm(Parent), FList(List), FWork(List)
{
  setWindowTitle("Подбор масштабов чертежей");
  auto* h = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  Grid = new QTableWidget(0, 2, this);
  Grid->setHorizontalHeaderLabels({"Макс. габарит чертежа", "Масштаб"});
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
  Fill();
  AfterConstruction();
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
  EditKoef->setText(NumberFieldText(FWork.Koef));
  Grid->clearContents();
  Grid->setRowCount(std::max<int>(1, static_cast<int>(FWork.Items.size())));
  for (int r = 0; r < Grid->rowCount(); ++r) {
    const bool has = r < static_cast<int>(FWork.Items.size());
    SetCell(r, 0, has ? NumberFieldText(FWork.Items[static_cast<size_t>(r)].MaxGab) : QString());
    SetCell(r, 1, has ? NumberFieldText(FWork.Items[static_cast<size_t>(r)].Mstb) : QString());
  }
}

void TFormListMSTB::AddRow()
{
  const int row = Grid->rowCount();
  Grid->setRowCount(row + 1);
  SetCell(row, 0, QString());
  SetCell(row, 1, QString());
  Grid->setCurrentCell(row, 1);
  if (isVisible())
    Grid->editItem(Grid->item(row, 1));
}

void TFormListMSTB::DeleteRow()
{
  if (Grid->rowCount() <= 1) {
    SetCell(0, 0, QString());
    SetCell(0, 1, QString());
    return;
  }
  const int row = std::clamp(Grid->currentRow(), 0, Grid->rowCount() - 1);
  Grid->removeRow(row);
  Grid->setCurrentCell(std::min(row, Grid->rowCount() - 1), std::max(0, Grid->currentColumn()));
}

void TFormListMSTB::Reset()
{
  FWork.FillDefaults();
  Fill();
}

void TFormListMSTB::Recalculate()
{
  double koef = 0;
  if (!NumberFieldValue(EditKoef->text(), koef)) {
    Message("Введите значение коэффициента");
    return;
  }
  for (int r = 0; r < Grid->rowCount(); ++r) {
    double size = 0;
    if (NumberFieldValue(Cell(r, 0), size) && size != 0)
      SetCell(r, 1, NumberFieldText(koef / size));
  }
}

void TFormListMSTB::done(int Result)
{
  if (Result != QDialog::Accepted) {
    TForm::done(Result);
    return;
  }
  TMstbList rows;
  for (int r = 0; r < Grid->rowCount(); ++r) {
    double size = 0;
    double scale = 0;
    if (!NumberFieldValue(Cell(r, 0), size) || !NumberFieldValue(Cell(r, 1), scale)) {
      Message("Не все поля таблицы заполнены");
      return;
    }
    rows.Add(size, scale);
  }
  rows.SortList();
  FList.Items = rows.Items;
  double koef = 0;
  if (!NumberFieldValue(EditKoef->text(), koef)) {
    Message("Введите значение коэффициента");
    return;
  }
  FList.Koef = koef;
  TForm::done(Result);
}

bool ShowListMSTB(QWidget* Parent, TMstbList& List)
{
  TFormListMSTB form(List, Parent);
  const bool ok = form.exec() == QDialog::Accepted;
  form.hide();
  return ok;
}
