/*
 * Fills a modal dialog from the caller's setup and box type, and writes the controls back in a
 * single step on OK or "Применить". The constructor builds the controls, LoadControls copies the
 * data into them, and RefreshControls recomputes whatever depends on the box count, the height
 * mode and the equal-heights check. ApplyControls goes the other way and has to succeed before the
 * dialog closes or the preview is asked to rebuild. FLoading marks writes made by the code itself,
 * so that the grid and control handlers do not take them for the user's edits. The height lists
 * use 0 for a height that is shown as "Авто".
 */
#include "app/preview/FormBoxPreviewParams.h"

#include "app/frames/FrameKernel.h"
#include "app/preview/BoxSetupFile.h"
#include "boxes/BoxCustom.h"
#include "boxes/BoxKinds.h"
#include "boxes/BoxParams.h"
#include "boxes/BoxesSetupParams.h"
#include "draft2d/base/NumberTexts.h"
#include "persistence/Variant.h"
#include "services/Localization.h"
#include "services/NumberText.h"
#include "widgets/QtText.h"
#include "widgets/WrappingCheckBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Translated at each call rather than kept, so cells are filled and compared with the same word in
// the current language.
std::string AutoText()
{
  return TranslateText("Авто");
}

// Letter case is ignored, so a typed "авто" counts the same as the word the grid puts in itself.
bool IsAutoText(const QString& Text)
{
  return Text.toLower() == ToQt(AutoText()).toLower();
}

// The heights grid's cell editor: "Авто" is edited as an empty text, and a text that
// reads as 0 or no number comes back as "Авто".
class THeightCellDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    QWidget* editor = QStyledItemDelegate::createEditor(Parent, Option, Index);
    editor->installEventFilter(new TNumKeyFilter(editor, false));
    return editor;
  }
  void setEditorData(QWidget* Editor, const QModelIndex& Index) const override
  {
    auto* edit = qobject_cast<QLineEdit*>(Editor);
    // Opening the editor empty lets the user type a number at once, without deleting the word
    // first.
    if (edit && IsAutoText(Index.data().toString()))
      edit->clear();
    else
      QStyledItemDelegate::setEditorData(Editor, Index);
  }
  void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override
  {
    auto* edit = qobject_cast<QLineEdit*>(Editor);
    if (!edit) {
      QStyledItemDelegate::setModelData(Editor, Model, Index);
      return;
    }
    // Setting the data raises itemChanged, which ends in HeightsCellEdited; the text is already
    // normalised here, so that handler finds nothing to rewrite.
    Model->setData(Index, HeightCellText(edit->text()));
  }
  // Static because HeightsCellEdited applies the same rule to texts that did not come through an
  // editor. "0" gives "Авто", while "120" is returned exactly as typed and not reformatted.
  static QString HeightCellText(const QString& Text)
  {
    double value = 0;
    if (!TryTypedTextToFloat(FromQt(Text), value) || value == 0)
      return ToQt(AutoText());
    return Text;
  }
};

} // namespace

// Data is kept by reference, so it must outlive the dialog, and both of its pointers must be set:
// LoadControls dereferences them without a check.
TFrmBoxPreviewParams::TFrmBoxPreviewParams(TBoxesPreviewParamsData& Data, QWidget* Parent)
    : TForm(Parent), FDataAdr(Data)
{
  setObjectName(QStringLiteral("FrmBoxPreviewParams"));
  setWindowTitle(ToQt(TranslateText("Параметры предпросмотра ящиков")));
  resize(595, 320);

  auto* lengths = new QGroupBox(ToQt(TranslateText("Длины")), this);
  StringGridDlinsBox = new QTableWidget(0, 2, lengths);
  StringGridDlinsBox->setObjectName(QStringLiteral("StringGridDlinsBox"));
  StringGridDlinsBox->horizontalHeader()->hide();
  StringGridDlinsBox->verticalHeader()->hide();
  StringGridDlinsBox->setColumnWidth(0, 28);
  StringGridDlinsBox->setColumnWidth(1, 76);
  StringGridDlinsBox->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGridDlinsBox->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGridDlinsBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GroupBoxBoxDepth = new QGroupBox(ToQt(TranslateText("Глубина ящика")), lengths);
  EditGBok = new QLineEdit(GroupBoxBoxDepth);
  EditGBok->setObjectName(QStringLiteral("EditGBok"));
  (new QVBoxLayout(GroupBoxBoxDepth))->addWidget(EditGBok);
  auto* lengthsLayout = new QVBoxLayout(lengths);
  lengthsLayout->addWidget(StringGridDlinsBox);
  lengthsLayout->addWidget(GroupBoxBoxDepth);

  GroupBoxKol = new QGroupBox(ToQt(TranslateText("Количество ящиков")), this);
  ComboBoxKol = new QComboBox(GroupBoxKol);
  ComboBoxKol->setObjectName(QStringLiteral("ComboBoxKol"));
  ComboBoxKol->setMaxVisibleItems(25);
  // Entry i stands at index i - 1, which is why the count is read everywhere as currentIndex() +
  // 1.
  for (int i = 1; i <= MaxPreviewBoxCount; ++i)
    ComboBoxKol->addItem(QString::number(i));
  (new QVBoxLayout(GroupBoxKol))->addWidget(ComboBoxKol);

  GroupBoxKakBok = new QGroupBox(ToQt(TranslateText("Способ задания высоты ящика")), this);
  RadioButtonHBok = new QRadioButton(ToQt(TranslateText("Явно")), GroupBoxKakBok);
  RadioButtonHBok->setChecked(true);
  RadioButtonSmHBok = new QRadioButton(ToQt(TranslateText("Смещением от верха фасада")), GroupBoxKakBok);
  LabelHBok = new QLabel(QStringLiteral("H"), GroupBoxKakBok);
  LabelSmHBok = new QLabel(QStringLiteral("H"), GroupBoxKakBok);
  EditHBok = new QLineEdit(GroupBoxKakBok);
  EditHBok->setObjectName(QStringLiteral("EditHBok"));
  EditSmHBok = new QLineEdit(GroupBoxKakBok);
  EditSmHBok->setObjectName(QStringLiteral("EditSmHBok"));
  ImageKakBok = new QLabel(GroupBoxKakBok);
  ImageKakBok->setFrameShape(QFrame::Box);
  auto* kak = new QGridLayout(GroupBoxKakBok);
  kak->addWidget(RadioButtonHBok, 0, 0, 1, 2);
  kak->addWidget(LabelHBok, 1, 0);
  kak->addWidget(EditHBok, 1, 1);
  kak->addWidget(RadioButtonSmHBok, 2, 0, 1, 2);
  kak->addWidget(LabelSmHBok, 3, 0);
  kak->addWidget(EditSmHBok, 3, 1);
  kak->addWidget(ImageKakBok, 0, 2, 4, 1);

  GroupBoxHFas = new QGroupBox(ToQt(TranslateText("Высоты фасадов")), this);
  // Its caption wraps at the grid's width: shown only from two boxes on, a caption on
  // one line would widen the dialog past the screen's edge.
  CheckBoxRavni = new TWrappingCheckBox(ToQt(TranslateText("Все фасады одной высоты")), GroupBoxHFas);
  StringGridHfas = new QTableWidget(0, 2, GroupBoxHFas);
  StringGridHfas->setObjectName(QStringLiteral("StringGridHfas"));
  StringGridHfas->horizontalHeader()->hide();
  StringGridHfas->verticalHeader()->hide();
  StringGridHfas->setColumnWidth(0, 49);
  StringGridHfas->setColumnWidth(1, 96);
  // A view does not take ownership of its delegate; making the grid its parent frees the two
  // together.
  StringGridHfas->setItemDelegate(new THeightCellDelegate(StringGridHfas));
  StringGridHfas->installEventFilter(this);
  auto* hfas = new QVBoxLayout(GroupBoxHFas);
  hfas->addWidget(CheckBoxRavni);
  hfas->addWidget(StringGridHfas);

  for (QLineEdit* edit : {EditGBok, EditHBok, EditSmHBok})
    edit->installEventFilter(new TNumKeyFilter(edit, false));

  auto* ok = new QPushButton(ToQt(TranslateText("ОК")), this);
  ok->setDefault(true);
  auto* cancel = new QPushButton(ToQt(TranslateText("Отмена")), this);
  ButtonApply = new QPushButton(ToQt(TranslateText("Применить")), this);
  // Without this, "Применить" would become the default button on getting the focus, and Enter
  // would press it instead of OK.
  ButtonApply->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &TFrmBoxPreviewParams::accept);
  connect(cancel, &QPushButton::clicked, this, &TFrmBoxPreviewParams::reject);
  connect(ButtonApply, &QPushButton::clicked, this, [this] { ButtonApplyClick(); });

  auto* middle = new QVBoxLayout;
  middle->addWidget(GroupBoxKol);
  middle->addWidget(GroupBoxKakBok);
  auto* top = new QHBoxLayout;
  top->addWidget(lengths);
  top->addLayout(middle);
  top->addWidget(GroupBoxHFas);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(ButtonApply);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(buttons);

  // With no callback there is no preview to rebuild, so only OK and "Отмена" remain.
  ButtonApply->setVisible(static_cast<bool>(FDataAdr.OnUpdateViewProc));
  // Loaded before the signals are connected, so the first fill runs no handlers; LoadControls
  // makes the calls it needs itself.
  LoadControls();

  connect(StringGridDlinsBox, &QTableWidget::itemSelectionChanged, this, [this] {
    if (!FLoading)
      LengthSelected();
  });
  connect(ComboBoxKol, &QComboBox::currentIndexChanged, this, [this] { RefreshControls(); });
  // The two radio buttons share a parent and exclude each other, so a switch either way toggles
  // this one, and one connection covers both.
  connect(RadioButtonHBok, &QRadioButton::toggled, this, [this] { RefreshControls(); });
  connect(CheckBoxRavni, &QCheckBox::toggled, this, [this] { RefreshControls(); });
  // itemChanged also fires for cells written by code; the fillers set FLoading to keep those out,
  // and column 0 holds only row numbers.
  connect(StringGridHfas, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
    if (!FLoading && Item->column() == 1)
      HeightsCellEdited(Item->row());
  });
  AfterConstruction();
}

TFrmBoxPreviewParams::~TFrmBoxPreviewParams() = default;

// False does not mean that nothing changed: values written by "Применить" stay in the data when
// the dialog is cancelled afterwards.
bool TFrmBoxPreviewParams::GetParams(TBoxesPreviewParamsData& Data)
{
  TFrmBoxPreviewParams dialog(Data, QApplication::activeWindow());
  return dialog.exec() == QDialog::Accepted;
}

bool TFrmBoxPreviewParams::IsShelf() const
{
  return dynamic_cast<const TBoxParamsBoard*>(FDataAdr.BoxParams) != nullptr;
}

bool TFrmBoxPreviewParams::IsFalsity() const
{
  auto* sys = dynamic_cast<const TBoxParamsSys*>(FDataAdr.BoxParams);
  return sys && sys->FacadeType == bsftFalsity;
}

bool TFrmBoxPreviewParams::IsStandart() const
{
  return dynamic_cast<const TBoxParamsStandart*>(FDataAdr.BoxParams) != nullptr;
}

// The difference between the rail length in the list and the box depth shown. With a rail of 500
// and a BoxDepthMinus of 10 the dialog shows 490, and ApplyControls adds the 10 back. Types other
// than the standard one have no difference.
double TFrmBoxPreviewParams::DepthMinus() const
{
  auto* standart = dynamic_cast<const TBoxParamsStandart*>(FDataAdr.BoxParams);
  return standart ? standart->BoxDepthMinus : 0;
}

// Picks which of the setup's three height lists this box type uses. It returns a reference into
// the caller's setup, so writing through it changes the caller's data at once; only ApplyControls
// does that, while LoadControls just copies.
TBoxesSetupParamsFacadeHeights& TFrmBoxPreviewParams::ActiveHeights() const
{
  TBoxesSetupParamsFacade& facade = FDataAdr.SetupParams->Facade();
  if (IsShelf())
    return facade.BoardHeights();
  if (IsFalsity())
    return facade.SysBoxHeights();
  return facade.FacadeHeights();
}

void TFrmBoxPreviewParams::LoadControls()
{
  TBoxesSetupParams& setup = *FDataAdr.SetupParams;
  FHeights = ActiveHeights().Heights;
  // Must be set before FillLengthsGrid, which selects the row it names.
  FActiveLength = FDataAdr.BoxParams->BoxWidthList().ActiveIndex();
  FillLengthsGrid();
  // Called by hand, because the selection made while the grid was filled does not reach it.
  LengthSelected();
  // Set only now, since FillLengthsGrid leaves the flag cleared. It keeps RefreshControls from
  // running on half-loaded controls; the call at the end does the work once.
  FLoading = true;
  RadioButtonSmHBok->setChecked(setup.Box().SizeTop);
  RadioButtonHBok->setChecked(!setup.Box().SizeTop);
  EditHBok->setText(ToQt(FloatToStrNoZeros(setup.Box().Height)));
  EditSmHBok->setText(ToQt(FloatToStrNoZeros(setup.Box().SizeTopValue)));
  CheckBoxRavni->setChecked(setup.Facade().AllFacadeEqualsHeight);
  // A stored count outside the list is shown as the nearest one allowed, so 0 appears as 1. The
  // next successful apply then stores the shown count.
  ComboBoxKol->setCurrentIndex(std::clamp(setup.BoxCount, 1, MaxPreviewBoxCount) - 1);
  FLoading = false;
  if (IsShelf()) {
    GroupBoxBoxDepth->setTitle(ToQt(TranslateText("Глубина полок")));
    GroupBoxHFas->setTitle(ToQt(TranslateText("Расстояния до полок (считая сверху)")));
    GroupBoxKol->setTitle(ToQt(TranslateText("Количество полок")));
  } else {
    GroupBoxBoxDepth->setTitle(ToQt(TranslateText("Глубина ящика")));
    GroupBoxHFas->setTitle(ToQt(TranslateText("Высоты фасадов")));
    GroupBoxKol->setTitle(ToQt(TranslateText("Количество ящиков")));
  }
  GroupBoxBoxDepth->setVisible(dynamic_cast<const TBoxParamsSys*>(FDataAdr.BoxParams) == nullptr);
  RefreshControls();
}

// Ends with FLoading false whatever it was before, so a caller that is itself loading has to set
// the flag again.
void TFrmBoxPreviewParams::FillLengthsGrid()
{
  const TBoxWidthList& list = FDataAdr.BoxParams->BoxWidthList();
  FLoading = true;
  StringGridDlinsBox->setRowCount(list.Count());
  for (int i = 0; i < list.Count(); ++i) {
    SetGridCell(StringGridDlinsBox, i, 0, std::to_string(i + 1));
    SetGridCell(StringGridDlinsBox, i, 1, FloatToStr(list.Items(i).Width));
  }
  // The active index may lie outside the list: with five lengths, -1 selects the first row and 7
  // the last. An empty list gets no selection.
  if (list.Count() > 0)
    StringGridDlinsBox->selectRow(std::clamp(FActiveLength, 0, list.Count() - 1));
  FLoading = false;
}

void TFrmBoxPreviewParams::LengthSelected()
{
  const TBoxWidthList& list = FDataAdr.BoxParams->BoxWidthList();
  const int row = StringGridDlinsBox->currentRow();
  // With no current row, currentRow() is -1 and the previous choice stands. The second check is
  // still needed, since that choice may not fit the list either.
  if (row >= 0 && row < list.Count())
    FActiveLength = row;
  if (FActiveLength >= 0 && FActiveLength < list.Count())
    EditGBok->setText(ToQt(FloatToStr(list.Items(FActiveLength).Width - DepthMinus())));
}

// Brings everything derived from the count, the height mode and the equal-heights check up to
// date. The heights grid is refilled first, because its number of rows follows the count.
void TFrmBoxPreviewParams::RefreshControls()
{
  if (FLoading)
    return;
  FillHeightsGrid();
  const bool explicitHeight = RadioButtonHBok->isChecked();
  EditHBok->setEnabled(explicitHeight);
  LabelHBok->setEnabled(explicitHeight);
  EditSmHBok->setEnabled(!explicitHeight);
  LabelSmHBok->setEnabled(!explicitHeight);
  const int n = ComboBoxKol->currentIndex() + 1;
  if (!IsShelf() && !IsFalsity()) {
    // With a single box there is nothing to make equal, so the check box appears from two boxes
    // on.
    CheckBoxRavni->setVisible(n > 1);
    CheckBoxRavni->setText(ToQt(TranslateText("Все фасады одной высоты")));
    StringGridHfas->setEnabled(!CheckBoxRavni->isChecked());
  } else {
    CheckBoxRavni->setVisible(true);
    CheckBoxRavni->setText(ToQt(TranslateText("Равномерно")));
    // For one shelf or one false-panel box the grid holds only its caption row, so there is
    // nothing to edit in it.
    StringGridHfas->setEnabled(!CheckBoxRavni->isChecked() && n != 1);
  }
  // Only standard boxes let the user choose how the box height is given; for the others the group
  // is hidden, but its two edits are still read on apply.
  GroupBoxKakBok->setVisible(IsStandart());
  LoadBoxImage(ImageKakBok, explicitHeight ? "MainHeightKorob" : "MainHeightFacade");
}

void TFrmBoxPreviewParams::FillHeightsGrid()
{
  const int n = ComboBoxKol->currentIndex() + 1;
  const bool facadeHeights = !IsShelf() && !IsFalsity();
  // Row 0 is the caption. Facades need one row per box, gaps one fewer than the boxes: for three
  // boxes that makes 4 rows with facades and 3 with gaps, so FHeights needs 3 or 2 values.
  const int rows = facadeHeights ? n + 1 : n;
  // The list only grows. Entries beyond a smaller count are kept, so they show again when the
  // count goes back up.
  if (static_cast<int>(FHeights.size()) < rows - 1)
    FHeights.resize(static_cast<size_t>(rows - 1), 0);
  FLoading = true;
  StringGridHfas->setRowCount(rows);
  SetGridCell(StringGridHfas, 0, 0, TranslateText("Номер"));
  SetGridCell(StringGridHfas, 0, 1, TranslateText(BoxHasFacade(FDataAdr.BoxParams) ? "Высота" : "Зазор ZA"));
  // Enabled but neither selectable nor editable, so the captions cannot be overwritten.
  for (int col = 0; col < 2; ++col)
    StringGridHfas->item(0, col)->setFlags(Qt::ItemIsEnabled);
  // The number column as wide as its caption in the language; both columns whole beside
  // the scroll bar that many boxes bring.
  StringGridHfas->resizeColumnToContents(0);
  StringGridHfas->setColumnWidth(0, std::max(StringGridHfas->columnWidth(0), 49));
  StringGridHfas->setMinimumWidth(StringGridHfas->columnWidth(0) + StringGridHfas->columnWidth(1) +
                                  2 * StringGridHfas->frameWidth() +
                                  StringGridHfas->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  for (int r = 1; r < rows; ++r) {
    SetGridCell(StringGridHfas, r, 0, std::to_string(r));
    StringGridHfas->item(r, 0)->setFlags(Qt::ItemIsEnabled);
    // Row r shows entry r - 1, as the caption row has no height of its own.
    const double h = FHeights[static_cast<size_t>(r - 1)];
    SetGridCell(StringGridHfas, r, 1, h != 0 ? FloatToStr(h) : AutoText());
  }
  FLoading = false;
}

// Normalises a cell however its text got there, including the copies HeightsGridEnter makes. The
// caption row is left alone.
void TFrmBoxPreviewParams::HeightsCellEdited(int Row)
{
  QTableWidgetItem* item = StringGridHfas->item(Row, 1);
  if (!item || Row < 1)
    return;
  const QString text = THeightCellDelegate::HeightCellText(item->text());
  if (text != item->text()) {
    // setText raises itemChanged again; the flag stops the handler from calling back into this
    // method.
    FLoading = true;
    item->setText(text);
    FLoading = false;
  }
}

// Moves on to the next height and, with equal heights checked, first copies the current one to
// every row. From the last row it wraps to the first height: with 4 rows the order is 1, 2, 3, 1.
void TFrmBoxPreviewParams::HeightsGridEnter()
{
  const int rows = StringGridHfas->rowCount();
  if (rows < 2)
    return;
  // The current row may be -1 or the caption row; both count as the first height.
  const int row = std::max(StringGridHfas->currentRow(), 1);
  if (CheckBoxRavni->isChecked()) {
    const std::string value = GridCell(StringGridHfas, row, 1);
    for (int r = 1; r < rows; ++r)
      SetGridCell(StringGridHfas, r, 1, value);
  }
  StringGridHfas->setCurrentCell(row + 1 < rows ? row + 1 : 1, 1);
}

// Only the two height edits can reject the values, and both must read, even the one that is
// disabled. An unreadable depth falls back to the selected length, and an unreadable height cell
// counts as "Авто".
bool TFrmBoxPreviewParams::ApplyControls()
{
  TBoxesSetupParams& setup = *FDataAdr.SetupParams;
  TBoxWidthList& list = FDataAdr.BoxParams->BoxWidthList();

  // Everything is read first; nothing is written unless all of it reads.
  int active = FActiveLength;
  if (list.Count() > 0 && active < 0)
    active = 0;
  double depth = 0;
  const bool hasDepth = TryTypedTextToFloat(FromQt(EditGBok->text()), depth);
  double height = 0, offset = 0;
  bool ok = TryTypedTextToFloat(FromQt(EditHBok->text()), height);
  // The reading stands left of && so that it runs even when the first edit has failed.
  ok = TryTypedTextToFloat(FromQt(EditSmHBok->text()), offset) && ok;
  if (!ok)
    return false;
  const int rows = StringGridHfas->rowCount();
  // Starts from the full list, so heights beyond the rows shown are carried over. With 4 rows,
  // entries 0 to 2 are replaced and the rest stay as they were.
  std::vector<double> heights = FHeights;
  if (static_cast<int>(heights.size()) < rows + 1)
    heights.resize(static_cast<size_t>(rows + 1), 0);
  for (int r = 1; r < rows; ++r) {
    const std::string text = GridCell(StringGridHfas, r, 1);
    double value = 0;
    if (IsAutoText(ToQt(text)) || !TryTypedTextToFloat(text, value))
      value = 0;
    heights[static_cast<size_t>(r - 1)] = value;
  }

  if (list.Count() > 0) {
    // Has to come before the fallback below, which takes its width from the newly active item.
    list.SetActiveIndex(active);
    if (!hasDepth)
      depth = list.ActiveItem().Width - DepthMinus();
  }
  // Back from box depth to rail length: a depth of 490 with a difference of 10 stores 500. After
  // the fallback this gives exactly the width of the active item.
  list.CurrentWidth = depth + DepthMinus();
  setup.Box().SizeTop = RadioButtonSmHBok->isChecked();
  setup.Box().Height = height;
  setup.Box().SizeTopValue = offset;
  setup.Facade().AllFacadeEqualsHeight = CheckBoxRavni->isChecked();
  setup.BoxCount = ComboBoxKol->currentIndex() + 1;
  // Only the list of this box type is written; the setup's other two height lists are not touched.
  TBoxesSetupParamsFacadeHeights& target = ActiveHeights();
  target.SetHeightsCount(static_cast<int>(heights.size()));
  target.Heights = heights;
  // Keeps the dialog's own copy in step, so a refill after "Применить" shows the applied heights.
  FHeights = heights;
  return true;
}

bool TFrmBoxPreviewParams::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == StringGridHfas) {
    if (Event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(Event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        HeightsGridEnter();
        // Swallows the key. Passed on, Enter would reach the dialog and press its default button,
        // OK.
        return true;
      }
    } else if (Event->type() == QEvent::FocusOut) {
      HeightsGridEnter();
    }
  }
  return TForm::eventFilter(Watched, Event);
}

// When a value does not read the dialog simply stays open, with the controls as the user left
// them.
void TFrmBoxPreviewParams::accept()
{
  if (ApplyControls())
    TForm::accept();
}

// The rebuild is asked for only after the values are written, since it works from the same
// objects; the dialog stays open for further changes.
void TFrmBoxPreviewParams::ButtonApplyClick()
{
  if (ApplyControls() && FDataAdr.OnUpdateViewProc)
    FDataAdr.OnUpdateViewProc();
}
