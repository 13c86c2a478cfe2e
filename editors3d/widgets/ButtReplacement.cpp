/*
 * Pairs edge-band materials in use with their replacements and passes the pairs to the caller's
 * callbacks. The static functions of the form run it modally and give the callbacks to the frame,
 * which asks for the materials in UpdateList. Table row n belongs to material n - 1 and to slot n
 * - 1 of FNewMaterials, where null means no replacement; the rows, the materials and the slots
 * must stay in step. Refilling the list drops the choices made so far. OK runs the replacement
 * before the dialog closes, while the column width is kept in the settings node as a fraction.
 */
#include "editors3d/widgets/ButtReplacement.h"

#include "geometry/Geometry2D.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "settings/DigitsText.h"
#include "settings/MakerLibraries.h"
#include "settings/MvrParams.h"
#include "widgets/QtText.h"
#include "widgets/WindowSizeXml.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Edging is tested first, so such a material never shows its thickness. A plain one of thickness
// 0.4 gets " (0.4)" after its name, and one with zero or negative thickness shows the name alone.
std::string ButtMaterialText(const IButtMaterial& M)
{
  const std::string name = FormatMaterialName(M.Name());
  if (!M.Edging().empty())
    return TranslateFmt("%s [кант]", name);
  if (M.Thickness() <= 0)
    return name;
  return Format("%s (%g)", {name, M.Thickness()});
}

namespace {

// Enter in the table chooses, as a double click does.
class TEnterFilter : public QObject {
public:
  TEnterFilter(QObject* Parent, std::function<void()> OnEnter) : QObject(Parent), FOnEnter(std::move(OnEnter)) {}

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
    if (Event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(Event);
      // Both the main and the keypad Enter count; with Shift held the key goes on to the table as
      // usual.
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ShiftModifier)) {
        FOnEnter();
        // The key is consumed here, otherwise it could travel on to the dialog and press its
        // default button, OK.
        return true;
      }
    }
    return QObject::eventFilter(Watched, Event);
  }

private:
  std::function<void()> FOnEnter;
};

}  // namespace

TFrmButtReplacement::TFrmButtReplacement(QWidget* Parent, std::shared_ptr<IButtMaterialBase> Base)
  : TFrame(Parent), FBase(std::move(Base))
{
  setObjectName(QStringLiteral("FrmButtReplacement"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FTable = new QTableWidget(this);
  FTable->setObjectName(QStringLiteral("MtTable"));
  FTable->setColumnCount(2);
  FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  FTable->setSelectionMode(QAbstractItemView::SingleSelection);
  FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTable->verticalHeader()->setVisible(false);
  FTable->verticalHeader()->setDefaultSectionSize(25);
  FTable->setHorizontalHeaderLabels({QStringLiteral("Текущий материал"), QStringLiteral("Новый материал")});
  layout->addWidget(FTable, 1);
  // The button panel is a child of the viewport, so the cell rectangles from visualRect can be
  // used as its coordinates directly.
  FPanelEditor = new QWidget(FTable->viewport());
  auto* editorLayout = new QHBoxLayout(FPanelEditor);
  editorLayout->setContentsMargins(0, 0, 0, 0);
  editorLayout->setSpacing(1);
  FBtnCancel = new QPushButton(QStringLiteral("Отменить"), FPanelEditor);
  FBtnChoose = new QPushButton(QStringLiteral("..."), FPanelEditor);
  FBtnChoose->setFixedWidth(24);
  editorLayout->addWidget(FBtnCancel);
  editorLayout->addWidget(FBtnChoose);
  FPanelEditor->hide();
  FOptions = new QGroupBox(QStringLiteral("Изменить"), this);
  auto* options = new QVBoxLayout(FOptions);
  FRbSelected = new QRadioButton(QStringLiteral("облицовку одного типа на другой выделенных панелей"), FOptions);
  FRbAll = new QRadioButton(QStringLiteral("облицовку одного типа на другой"), FOptions);
  FRbBySelect = new QRadioButton(QStringLiteral("облицовку указанных панелей"), FOptions);
  FRbBySelect->setChecked(true);
  for (QRadioButton* rb : {FRbSelected, FRbAll, FRbBySelect}) {
    options->addWidget(rb);
    // The clicked signal comes from the user alone, not from setChecked, so the setup methods can
    // preset a mode and then call UpdateList themselves.
    connect(rb, &QRadioButton::clicked, this, [this] { UpdateList(); });
  }
  layout->addWidget(FOptions);

  connect(FBtnChoose, &QPushButton::clicked, this, [this] { ChooseFor(FTable->currentRow()); });
  connect(FBtnCancel, &QPushButton::clicked, this, [this] { CancelFor(FTable->currentRow()); });
  connect(FTable, &QTableWidget::cellDoubleClicked, this, [this](int Row, int) { ChooseFor(Row); });
  connect(FTable, &QTableWidget::currentCellChanged, this, [this] { UpdateEditor(); });
  connect(FTable->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { UpdateEditor(); });
  // The frame is the filter's parent and deletes it.
  FTable->installEventFilter(new TEnterFilter(this, [this] { ChooseFor(FTable->currentRow()); }));
  AfterConstruction();
}

// Without a settings node nothing is written. The node is a handle that does not own its document,
// so the document must outlive the frame.
TFrmButtReplacement::~TFrmButtReplacement()
{
  if (FNode) {
    pugi::xml_node child = FNode.child("FrmButtReplacement");
    if (!child)
      child = FNode.append_child("FrmButtReplacement");
    pugi::xml_node width = child.child("CollumnWidth");
    if (!width)
      width = child.append_child("CollumnWidth");
    width.text().set(FWidthColumn);
  }
}

void TFrmButtReplacement::SetSettingsNode(pugi::xml_node Node)
{
  FNode = Node;
  const pugi::xml_node stored = Node.child("FrmButtReplacement").child("CollumnWidth");
  if (stored) {
    // The width is stored as a fraction of the table. An empty value counts as 0.5, and the clamp
    // keeps both columns visible; 0.4 of a viewport 600 wide gives a column of 240.
    FWidthColumn = std::clamp(stored.text().as_double(0.5), 0.1, 0.9);
    FTable->setColumnWidth(0, static_cast<int>(std::lround(FTable->viewport()->width() * FWidthColumn)));
  } else {
    FTable->setColumnWidth(0, width() / 2);
  }
}

// The mode and the callbacks must be in place before UpdateList, which calls Get at once with the
// state of the "selected panels" button. Without a selection that button is hidden and the preset
// mode, by hand, stays checked.
void TFrmButtReplacement::Replace(TGetMaterialsEvent Get, TReplaceMaterialEvent Replace, bool Selected,
                                  TReplaceMaterialHandEvent ReplaceHand)
{
  if (Selected)
    FRbSelected->setChecked(true);
  else
    FRbSelected->hide();
  FGetEvent = std::move(Get);
  FReplaceEvent = std::move(Replace);
  FReplaceHandEvent = std::move(ReplaceHand);
  UpdateList();
}

void TFrmButtReplacement::ReplaceContourEditor(TGetMaterialsEvent Get, TReplaceMaterialEvent Replace)
{
  FOptions->hide();
  // The options are hidden, but the mode still counts: left at the default FRbBySelect, the table
  // would be disabled and OK would take the by-hand path.
  FRbAll->setChecked(true);
  FGetEvent = std::move(Get);
  FReplaceEvent = std::move(Replace);
  FReplaceHandEvent = nullptr;
  UpdateList();
}

void TFrmButtReplacement::ReplaceForFiles(TGetMaterialsEvent Get, TReplaceMaterialEvent Replace)
{
  ReplaceContourEditor(std::move(Get), std::move(Replace));
  UpdateEditor();
}

void TFrmButtReplacement::UpdateList()
{
  if (!FGetEvent)
    return;
  // In the by-hand mode the panels are picked elsewhere, so the table is filled for information
  // but cannot be used.
  const bool enabled = !FRbBySelect->isChecked();
  FTable->setEnabled(enabled);
  FBtnChoose->setEnabled(enabled);
  FBtnCancel->setEnabled(enabled);
  FTable->setRowCount(0);
  // Choices do not survive a refill, so switching the mode starts again with no replacements.
  FNewMaterials.clear();
  // Get may return null, which is shown as an empty list.
  FMaterials = FGetEvent(FRbSelected->isChecked());
  const int count = FMaterials ? FMaterials->MtCount() : 0;
  // Three materials make four rows, with data in rows 1 to 3.
  FTable->setRowCount(count + 1);
  // Row 0 of the table stands for the fixed header row of the grid.
  FTable->setRowHidden(0, true);
  for (int i = 0; i < count; ++i) {
    FTable->setItem(i + 1, 0, new QTableWidgetItem(ToQt(ButtMaterialText(*FMaterials->GetButtMaterial(i)))));
    FTable->setItem(i + 1, 1, new QTableWidgetItem(QString()));
    FNewMaterials.push_back(nullptr);
  }
  // The slots are filled by now, so the UpdateEditor that this change of cell sets off finds the
  // one for row 1.
  if (count > 0)
    FTable->setCurrentCell(1, 0);
  UpdateEditor();
}

// A row of -1 (no current cell), the hidden row 0 and rows past the list are ignored. A cancelled
// chooser or a refused warning leaves the row's earlier choice as it was.
void TFrmButtReplacement::ChooseFor(int Row)
{
  if (Row < 1 || !FMaterials || Row > FMaterials->MtCount())
    return;
  const IButtMaterialPtr old = FMaterials->GetButtMaterial(Row - 1);
  // The settings' base goes into a local, so FBase stays null and the base is looked up anew at
  // the next choice.
  std::shared_ptr<IButtMaterialBase> base = FBase;
  if (!base)
    GetButtMaterialBase(base);
  if (!base)
    return;
  const IButtMaterialPtr chosen = base->ChooseButtMaterial(TButtChooseOptions(false, !old->Edging().empty()));
  if (chosen) {
    // The thicknesses are compared when both materials are plain: going from 2 to 0.4 asks first,
    // while equal values within Eps, or edging on either side, pass without a question.
    bool accept = !chosen->Edging().empty() || !old->Edging().empty() ||
                  std::fabs(chosen->Thickness() - old->Thickness()) < Eps;
    if (!accept)
      accept = TDialogs::MsgDlgYesNo(
          TranslateFmt("Толщина нового материала = %g\r\nТолщина заменяемого = %g\r\nПродолжить?",
                       {chosen->Thickness(), old->Thickness()}),
          mtWarning);
    if (accept) {
      FTable->item(Row, 1)->setText(ToQt(ButtMaterialText(*chosen)));
      FNewMaterials[static_cast<size_t>(Row - 1)] = chosen;
    }
  }
  UpdateEditor();
}

void TFrmButtReplacement::CancelFor(int Row)
{
  if (Row < 1 || Row > static_cast<int>(FNewMaterials.size()))
    return;
  // The text and the slot are cleared together, because ReplaceOk reads the slots and never the
  // table.
  FTable->item(Row, 1)->setText(QString());
  FNewMaterials[static_cast<size_t>(Row - 1)] = nullptr;
  UpdateEditor();
}

// Places the buttons over the right end of the current row's second cell, then fits the columns to
// the viewport. It runs from table signals, also in the middle of a refill, hence the check
// against the slots and not the table rows.
void TFrmButtReplacement::UpdateEditor()
{
  const int row = FTable->currentRow();
  if (row < 1 || row > static_cast<int>(FNewMaterials.size())) {
    FPanelEditor->hide();
  } else {
    FBtnCancel->setVisible(FNewMaterials[static_cast<size_t>(row - 1)] != nullptr);
    // The size is taken after the cancel button is shown or hidden, so the panel is just as wide
    // as its visible buttons.
    FPanelEditor->adjustSize();
    const QRect cell = FTable->visualRect(FTable->model()->index(row, 1));
    // For a cell ending at x = 299 and a panel 100 wide the left edge is 200, which makes the
    // panel cover 200 to 299.
    FPanelEditor->setGeometry(cell.right() - FPanelEditor->width() + 1, cell.top() + 1, FPanelEditor->width(),
                              std::max(1, cell.height() - 2));
    FPanelEditor->show();
  }
  const int client = FTable->viewport()->width();
  // The viewport may have no width yet, and the fraction below divides by it.
  if (client > 0) {
    FWidthColumn = static_cast<double>(FTable->columnWidth(0)) / client;
    if (FWidthColumn < 0.1 || FWidthColumn > 0.9) {
      FWidthColumn = std::clamp(FWidthColumn, 0.1, 0.9);
      // Setting a width makes the header emit sectionResized, which is connected to this method;
      // the blocker stops it from calling itself.
      const QSignalBlocker block(FTable->horizontalHeader());
      FTable->setColumnWidth(0, static_cast<int>(std::lround(client * FWidthColumn)));
    }
    const QSignalBlocker block(FTable->horizontalHeader());
    // The second column takes the rest less one per cent: with 500 in all and 250 for the first it
    // gets 500 - 250 - 5 = 245.
    FTable->setColumnWidth(1, client - FTable->columnWidth(0) - static_cast<int>(std::lround(client * 0.01)));
  }
}

void TFrmButtReplacement::resizeEvent(QResizeEvent* Event)
{
  TFrame::resizeEvent(Event);
  // The first column keeps its pixel width within the limits, so the fraction has to be worked out
  // again for the new size.
  UpdateEditor();
}

void TFrmButtReplacement::ReplaceOk()
{
  if (FRbBySelect->isChecked()) {
    if (FReplaceHandEvent)
      FReplaceHandEvent();
    return;
  }
  TTempButtMaterials oldList, newList;
  // Two old materials may get the same new one. A to C and B to C must give the lists [A, B] and
  // [C, C]; merging equal entries would break the pairing by index.
  oldList.SetAllowDuplicates(true);
  newList.SetAllowDuplicates(true);
  for (size_t i = 0; i < FNewMaterials.size(); ++i) {
    const IButtMaterialPtr& chosen = FNewMaterials[i];
    // Rows without a choice are left out of both lists, so the pairs still match.
    if (!chosen)
      continue;
    const IButtMaterialPtr old = FMaterials->GetButtMaterial(static_cast<int>(i));
    // Add creates the entry from name and thickness, and the copy then carries over the material's
    // data.
    CopyButtMaterial(*old, *oldList.Add(old->Name(), old->Thickness()));
    CopyButtMaterial(*chosen, *newList.Add(chosen->Name(), chosen->Thickness()));
  }
  // The event is called even when no row was chosen, with two empty lists. The lists are locals,
  // so the references hold just for the duration of the call.
  if (FReplaceEvent)
    FReplaceEvent(oldList, newList, FRbSelected->isChecked());
}

TFormButtReplacement::TFormButtReplacement(QWidget* Parent, std::shared_ptr<IButtMaterialBase> Base)
  : TForm(Parent)
{
  setObjectName(QStringLiteral("TFormButtReplacement"));
  setWindowTitle(QStringLiteral("Замена облицовки"));
  resize(635, 383);
  setMinimumSize(300, 150);
  auto* layout = new QVBoxLayout(this);
  FFrame = new TFrmButtReplacement(this, std::move(Base));
  layout->addWidget(FFrame, 1);
  auto* bottom = new QHBoxLayout;
  auto* help = new QPushButton(QStringLiteral("Справка"), this);
  // No help viewer exists on this platform.
  help->setEnabled(false);
  auto* ok = new QPushButton(QStringLiteral("ОК"), this);
  ok->setObjectName(QStringLiteral("BtnOK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
  cancel->setObjectName(QStringLiteral("BtnCancel"));
  bottom->addWidget(help);
  bottom->addStretch(1);
  bottom->addWidget(ok);
  bottom->addWidget(cancel);
  layout->addLayout(bottom);
  // The replacement runs before accept, so it is finished by the time exec returns to the static
  // functions.
  connect(ok, &QPushButton::clicked, this, [this] {
    FFrame->ReplaceOk();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  if (TMvrParams* params = MvrParams()) {
    pugi::xml_node node = params->GetFormParams("TFormButtReplacement");
    LoadWindowSizeFromXml(this, node);
    FFrame->SetSettingsNode(node);
  }
  AfterConstruction();
}

// This body runs before the child frame is deleted, so the window size is saved first and the
// frame's destructor writes the column width after it.
TFormButtReplacement::~TFormButtReplacement()
{
  if (TMvrParams* params = MvrParams())
    SaveWindowSizeToXml(this, params->GetFormParams("TFormButtReplacement"));
}

bool TFormButtReplacement::Replace(TGetMaterialsEvent Get, TReplaceMaterialEvent Replace, bool Selected,
                                   TReplaceMaterialHandEvent ReplaceHand, std::shared_ptr<IButtMaterialBase> Base)
{
  TFormButtReplacement form(nullptr, std::move(Base));
  form.Frame()->Replace(std::move(Get), std::move(Replace), Selected, std::move(ReplaceHand));
  return form.exec() == QDialog::Accepted;
}

bool TFormButtReplacement::ReplaceContourEditor(TGetMaterialsEvent Get, TReplaceMaterialEvent Replace,
                                                std::shared_ptr<IButtMaterialBase> Base)
{
  TFormButtReplacement form(nullptr, std::move(Base));
  form.Frame()->ReplaceContourEditor(std::move(Get), std::move(Replace));
  return form.exec() == QDialog::Accepted;
}

bool TFormButtReplacement::ReplaceForFiles(TGetMaterialsEvent Get, TReplaceMaterialEvent Replace,
                                           std::shared_ptr<IButtMaterialBase> Base)
{
  TFormButtReplacement form(nullptr, std::move(Base));
  form.Frame()->ReplaceForFiles(std::move(Get), std::move(Replace));
  return form.exec() == QDialog::Accepted;
}
