// The column dialog of output tables.
#include "drawings/widgets/ColumnOrderDialog.h"

#include "services/Localization.h"
#include "settings/MvrParams.h"
#include "widgets/QtText.h"
#include "widgets/WindowSizeXml.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace {

bool IsUserProperty(TOutInfoColumnType Column)
{
  return Column == ctUserProperty1 || Column == ctUserProperty2 || Column == ctUserProperty3;
}

// A width typed with either decimal point; anything else counts as 0.
double WidthOf(const QString& Text)
{
  bool ok = false;
  // "12,5" becomes 12.5, while an empty text or "abc" gives 0. A negative number passes through
  // unchanged.
  const double v = QString(Text).replace(',', '.').trimmed().toDouble(&ok);
  return ok ? v : 0;
}

// Up to ten significant digits and no trailing zeros, so 60 shows as "60" and 12.5 as "12.5".
QString WidthText(double Value) { return QString::number(Value, 'g', 10); }

} // namespace

// FLink refers to the caller's format, which must outlive the dialog; FWork is a copy for filling
// the list. The connections are made before Fill, because selecting the first row reaches the
// editors through currentRowChanged.
TFormColumnsOrder::TFormColumnsOrder(TOutInfoFormat& Format, QWidget* Parent)
    : TForm(Parent), FLink(Format), FWork(Format)
{
  setObjectName("TFormColumnsOrder");
  setWindowTitle("Настройка колонок таблицы");

  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  CheckListColumns = new QListWidget(this);
  CheckListColumns->setSelectionMode(QAbstractItemView::SingleSelection);
  CheckListColumns->setMinimumWidth(260);
  left->addWidget(CheckListColumns, 1);
  auto* moves = new QHBoxLayout;
  ButtonUp = new QPushButton("Вверх", this);
  ButtonDown = new QPushButton("Вниз", this);
  ButtonReset = new QPushButton("Сбросить все", this);
  for (QPushButton* b : {ButtonUp, ButtonDown, ButtonReset}) {
    // Leaves Enter to the OK button, even when one of these has been used last.
    b->setAutoDefault(false);
    moves->addWidget(b);
  }
  left->addLayout(moves);
  layout->addLayout(left, 3);

  auto* right = new QVBoxLayout;
  auto* names = new QGridLayout;
  LabelKind = new QLabel("Название", this);
  LabelColumnName = new QLabel("(не выбрана)", this);
  LabelColumnName->setWordWrap(true);
  names->addWidget(LabelKind, 0, 0);
  names->addWidget(LabelColumnName, 0, 1);
  EditCaption = new QLineEdit(this);
  names->addWidget(new QLabel("Заголовок", this), 1, 0);
  names->addWidget(EditCaption, 1, 1);
  names->setColumnStretch(1, 1);
  right->addLayout(names);

  GroupWidth = new QGroupBox("Ширина", this);
  auto* widths = new QGridLayout(GroupWidth);
  RadioAuto = new QRadioButton("Авто", GroupWidth);
  RadioValue = new QRadioButton(GroupWidth);
  EditWidth = new QLineEdit(GroupWidth);
  widths->addWidget(RadioAuto, 0, 0, 1, 2);
  widths->addWidget(RadioValue, 1, 0);
  widths->addWidget(EditWidth, 1, 1);
  widths->addWidget(new QLabel("мм", GroupWidth), 1, 2);
  right->addWidget(GroupWidth);
  CheckHideEmpty = new QCheckBox("Скрывать столбец, если нет значений в ячейках", this);
  right->addWidget(CheckHideEmpty);
  right->addStretch(1);

  Buttons = new QDialogButtonBox(this);
  QPushButton* ok = Buttons->addButton("ОК", QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  Buttons->addButton("Отмена", QDialogButtonBox::RejectRole);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  right->addWidget(Buttons);
  layout->addLayout(right, 2);

  connect(CheckListColumns, &QListWidget::currentRowChanged, this, &TFormColumnsOrder::SelectEntry);
  connect(ButtonUp, &QPushButton::clicked, this, &TFormColumnsOrder::MoveUp);
  connect(ButtonDown, &QPushButton::clicked, this, &TFormColumnsOrder::MoveDown);
  connect(ButtonReset, &QPushButton::clicked, this, &TFormColumnsOrder::ResetAll);
  connect(EditCaption, &QLineEdit::textChanged, this, &TFormColumnsOrder::EditorsChanged);
  connect(EditWidth, &QLineEdit::textChanged, this, &TFormColumnsOrder::EditorsChanged);
  // One connection serves both radio buttons: they share GroupWidth as parent and exclude each
  // other, so choosing either toggles RadioValue.
  connect(RadioValue, &QRadioButton::toggled, this, &TFormColumnsOrder::EditorsChanged);
  connect(CheckHideEmpty, &QCheckBox::toggled, this, &TFormColumnsOrder::EditorsChanged);

  resize(640, 420);
  // The stored size is looked up by objectName, the same key done saves under, so the name must be
  // set before this.
  if (TMvrParams* params = MvrParams())
    LoadWindowSizeFromXml(this, params->GetFormParams(objectName().toStdString()));
  Fill(FWork);
  AfterConstruction();
}

TFormColumnsOrder::~TFormColumnsOrder() = default;

void TFormColumnsOrder::Fill(const TOutInfoFormat& Format)
{
  FItems.clear();
  {
    // Keeps SelectEntry from running while rows and FItems are being rebuilt. The block ends
    // before setCurrentRow below, whose signal is needed to fill the editors.
    const QSignalBlocker quiet(CheckListColumns);
    CheckListColumns->clear();
    for (int i = 0; i < Format.Count(); ++i) {
      const TOutInfoFormatItem& source = *Format.Item(i);
      // Appended in step with the rows, so a row number is also the index into FItems.
      FItems.push_back(source);
      auto* row = new QListWidgetItem(ToQt(source.Caption()), CheckListColumns);
      row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
      // From here on the row holds the mark. Visible in FItems is not updated by clicks; Entries
      // reads it back from the rows.
      row->setCheckState(source.Visible ? Qt::Checked : Qt::Unchecked);
    }
  }
  if (!FItems.empty())
    CheckListColumns->setCurrentRow(0);
  else
    ShowNoSelection();
}

void TFormColumnsOrder::ShowNoSelection()
{
  // Clearing the editors sends their change signals; the flag stops EditorsChanged from writing
  // the blanks into the current entry.
  FShowing = true;
  EditCaption->clear();
  LabelKind->setText(ToQt(TranslateText("Название")));
  LabelColumnName->setText(ToQt(TranslateText("(не выбрана)")));
  RadioAuto->setChecked(true);
  EditWidth->clear();
  EditWidth->setEnabled(false);
  CheckHideEmpty->setChecked(false);
  FShowing = false;
}

// Serves both as the slot for a changed row and as a direct call. A row outside the list, such as
// -1 for no selection, empties the editors.
void TFormColumnsOrder::SelectEntry(int Row)
{
  if (Row < 0 || Row >= int(FItems.size())) {
    ShowNoSelection();
    return;
  }
  if (CheckListColumns->currentRow() != Row) {
    CheckListColumns->setCurrentRow(Row); // comes back here
    return;
  }
  const TOutInfoFormatItem& item = FItems[size_t(Row)];
  // The editors are set one after another, each sending its signal. Without the flag, the new
  // caption would trigger a write that still carries the previous column's width and hide mark.
  FShowing = true;
  EditCaption->setText(ToQt(item.Caption()));
  LabelKind->setText(ToQt(TranslateText(IsUserProperty(item.Column) ? "Свойство" : "Название")));
  LabelColumnName->setText(ToQt(item.CaptionOrig));
  // A width of 0 stands for automatic, so only a positive one selects the value button.
  const bool fixed = item.Width() > 0;
  (fixed ? RadioValue : RadioAuto)->setChecked(true);
  EditWidth->setText(fixed ? WidthText(item.Width()) : QString());
  EditWidth->setEnabled(fixed);
  CheckHideEmpty->setChecked(item.isHideEmpty);
  FShowing = false;
}

void TFormColumnsOrder::EditorsChanged()
{
  // Placed before the FShowing test, so the width field follows the radio button during filling
  // too.
  EditWidth->setEnabled(RadioValue->isChecked());
  const int row = CheckListColumns->currentRow();
  if (FShowing || row < 0 || row >= int(FItems.size()))
    return;
  TOutInfoFormatItem& item = FItems[size_t(row)];
  const std::string text = FromQt(EditCaption->text());
  const std::string trimmed = FromQt(EditCaption->text().trimmed());
  // An own header is kept only if it is not blank and differs from the original one. With the
  // original "Name", typing " Name " clears ShortCaption, while " Part " is stored with its
  // spaces.
  item.ShortCaption = !trimmed.empty() && trimmed != item.CaptionOrig ? text : std::string();
  // Automatic and unreadable text both store 0, so a column left with "abc" shows as automatic
  // when selected again.
  item.SetWidth(RadioValue->isChecked() ? WidthOf(EditWidth->text()) : 0);
  item.isHideEmpty = CheckHideEmpty->isChecked();
  // The row shows what Caption() yields after the change, not the raw text of the editor.
  CheckListColumns->item(row)->setText(ToQt(item.Caption()));
}

// Swaps the contents of two rows, leaving the row objects in place. Bad indexes do nothing, which
// covers moving past either end and moving with no selection: MoveDown then passes -1 and 0.
void TFormColumnsOrder::Exchange(int A, int B)
{
  if (A < 0 || B < 0 || A >= int(FItems.size()) || B >= int(FItems.size()))
    return;
  std::swap(FItems[size_t(A)], FItems[size_t(B)]);
  QListWidgetItem* a = CheckListColumns->item(A);
  QListWidgetItem* b = CheckListColumns->item(B);
  // The marks live in the rows and not in FItems, so they have to be swapped separately.
  const Qt::CheckState state = a->checkState();
  a->setCheckState(b->checkState());
  b->setCheckState(state);
  a->setText(ToQt(FItems[size_t(A)].Caption()));
  b->setText(ToQt(FItems[size_t(B)].Caption()));
  // The selection follows the moved entry, so repeated presses carry the same column further.
  CheckListColumns->setCurrentRow(B);
}

void TFormColumnsOrder::MoveUp()
{
  const int row = CheckListColumns->currentRow();
  Exchange(row, row - 1);
}

void TFormColumnsOrder::MoveDown()
{
  const int row = CheckListColumns->currentRow();
  Exchange(row, row + 1);
}

void TFormColumnsOrder::ResetAll()
{
  ShowNoSelection();
  // FWork never receives the user's edits, and FLink is not touched, so Cancel still leaves the
  // caller's format as it was.
  FWork.Init();
  Fill(FWork);
}

std::vector<TOutInfoFormatItem> TFormColumnsOrder::Entries() const
{
  std::vector<TOutInfoFormatItem> out = FItems;
  for (int i = 0; i < int(out.size()); ++i)
    out[size_t(i)].Visible = CheckListColumns->item(i)->checkState() == Qt::Checked;
  return out;
}

// Both OK and Cancel end here. Only acceptance rewrites FLink, while the window size is saved
// either way.
void TFormColumnsOrder::done(int Result)
{
  if (Result == QDialog::Accepted) {
    FLink.Clear();
    // Entries copies from FItems and the rows, so clearing FLink first loses nothing.
    for (const TOutInfoFormatItem& item : Entries())
      FLink.AddNew() = item;
  }
  if (TMvrParams* params = MvrParams())
    SaveWindowSizeToXml(this, params->GetFormParams(objectName().toStdString()));
  TForm::done(Result);
}

void TFormColumnsOrder::GTTranslate()
{
  // Shows the current row again so that LabelKind is translated anew. Edits survive, since
  // EditorsChanged has already stored them in FItems.
  SelectEntry(CheckListColumns->currentRow());
}

bool EditColumnsOrder(TOutInfoFormat& OutInfoFormat, QWidget* Parent)
{
  TFormColumnsOrder form(OutInfoFormat, Parent);
  return form.exec() == QDialog::Accepted;
}
