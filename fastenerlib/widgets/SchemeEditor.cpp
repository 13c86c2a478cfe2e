/*
 * Runs a modal dialog that edits installation schemes in place. The tree holds one node per
 * scheme, and each node carries the raw pointer of its scheme. NodeSelected turns the current node
 * into FSelectedScheme and fills or clears the fields, and each field's handler writes straight
 * back into that scheme. FShowing is raised while code fills the widgets, so that their signals
 * are not taken for user input. OK passes through CheckOk, which first runs the pending field
 * rules and keeps the dialog open while a live scheme is invalid. The static Edit functions own
 * the order around the dialog: sort, run, destroy the form, then drop the schemes marked deleted.
 */
#include "fastenerlib/widgets/SchemeEditor.h"

#include "fastenerlib/FastenerSelectorRules.h"
#include "fastenerlib/SchemeEditRules.h"
#include "fastenerlib/widgets/FloatEdit.h"
#include "furniture/FurnitureInfo.h"
#include "furniture/InstallationScheme.h"
#include "furniture/ModelFile.h"
#include "furniture/ParamFastGroup.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "services/NumberText.h"
#include "settings/DigitsText.h"
#include "settings/MvrParams.h"
#include "widgets/QtText.h"
#include "widgets/WindowSizeXml.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>

namespace {

// ClearFields, ShowScheme and ReadTable all walk this many rows, so the grid has an item in both
// columns of each row once any of them has run.
constexpr int TableRows = 8;

QString Tr(const char* Text) { return ToQt(TranslateText(Text)); }

// Text that does not parse counts as 0, so an empty field or cell reads as zero and the callers
// need no error path.
double ReadNumber(const QString& Text)
{
  double v = 0;
  return TryTextToFloat(FromQt(Text), v) ? v : 0;
}

QString NumberText(double V) { return ToQt(FloatToText(V)); }

// Numeric fields take only the keys of the numeric edit.
class TNumKeyFilter : public QObject {
public:
  using QObject::QObject;
  // Returning true swallows the key before the widget sees it. Arrow keys carry no text, and
  // Backspace or Ctrl combinations carry a control character that is not printable, so they all
  // pass; only a printable character refused by TFloatEdit is stopped.
  bool eventFilter(QObject* Obj, QEvent* Event) override
  {
    if (Event->type() == QEvent::KeyPress) {
      const QString text = static_cast<QKeyEvent*>(Event)->text();
      if (!text.isEmpty() && text[0].isPrint() && !TFloatEdit::KeyCharIsCorrect(text[0].unicode()))
        return true;
    }
    return QObject::eventFilter(Obj, Event);
  }
};

// Cell editors are created anew for each edit, so the key filter has to be attached here, at the
// moment of creation.
class TNumDelegate : public QStyledItemDelegate {
public:
  TNumDelegate(QObject* Parent, TNumKeyFilter* Filter) : QStyledItemDelegate(Parent), FFilter(Filter) {}
  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    QWidget* w = QStyledItemDelegate::createEditor(Parent, Option, Index);
    if (w)
      w->installEventFilter(FFilter);
    return w;
  }

private:
  // Not owned: the filter is a child of the dialog and is shared with the numeric line edits.
  TNumKeyFilter* FFilter;
};

void SetFieldColor(QWidget* W, bool Red)
{
  // An empty style sheet removes the red and gives the widget back its inherited look.
  W->setStyleSheet(Red ? "background-color: red;" : QString());
}

// Accepts null, so callers can pass a scheme's fastener without testing it; null and a fastener
// that does not exist both give the same "absent" text.
std::string DisplayName(const TFurnitureInfo* Info)
{
  return Info && Info->Exists() ? FormatMaterialName(Info->GetName()) : TranslateText("(отсутствует)");
}

// SelectSchemeFastener hands both masks to the chooser, for the main and the additional fastener
// alike.
const TFastFilter SchemeFileFilter = FastFilterOf(fdmFaceFace) | FastFilterOf(fdmFaceButt) | FastFilterOf(fdmFaceEdge);
const TParamFastFilter SchemeParamFilter = ParamFastFilterOf(pftScrew) | ParamFastFilterOf(pftMiniFix) |
                                           ParamFastFilterOf(pftPin) | ParamFastFilterOf(pftHinge) |
                                           ParamFastFilterOf(pftLCorner) | ParamFastFilterOf(pftShelfPin) |
                                           ParamFastFilterOf(pftDblMiniFix) | ParamFastFilterOf(pftHinge180);

} // namespace

// The schemes and the selector are kept as plain pointers and must outlive the dialog. The tree
// stays empty here and is filled in showEvent.
TFrmSchemeEditor::TFrmSchemeEditor(TInstallSchemes& Schemes, IFrmFastenerSelector& Selector,
                                   TInstallationScheme* SelectedScheme, QWidget* Parent)
    : QDialog(Parent), FSchemes(&Schemes), FSelectedScheme(SelectedScheme), FIFastenerSelector(&Selector)
{
  // The object name is the key of the saved form settings; the destructor reads it again to write
  // to the same node.
  setObjectName("TFrmSchemeEditor");
  CreateLayout();
  if (TMvrParams* params = MvrParams()) {
    pugi::xml_node node = params->GetFormParams(objectName().toStdString());
    auto* splitter = findChild<QSplitter*>();
    // Without a saved position the splitter's present first size is the default. The second size
    // is kept at 1 or more: a saved 1200 with a width of 990 would otherwise give -210.
    const int pos = node.attribute("SplitterPos").as_int(splitter->sizes().value(0));
    splitter->setSizes({pos, std::max(1, width() - pos)});
    LoadWindowSizeFromXml(this, node);
  }
  EnableFields(false);
  FIncorrectSchemes = false;
}

TFrmSchemeEditor::~TFrmSchemeEditor()
{
  // The base class deletes the widgets after this editor is gone: the focus leaving the
  // table and the fields' own signals then must reach none of its handlers.
  QObject::disconnect(qApp, nullptr, this, nullptr);
  // The lambda connections go as well, because each was made with this dialog as its context
  // object. qApp is no child of the dialog, which is why it is disconnected separately above.
  for (QObject* child : findChildren<QObject*>())
    child->disconnect(this);
  if (TMvrParams* params = MvrParams()) {
    pugi::xml_node node = params->GetFormParams(objectName().toStdString());
    auto* splitter = findChild<QSplitter*>();
    const int pos = splitter->sizes().value(0);
    (node.attribute("SplitterPos") ? node.attribute("SplitterPos") : node.append_attribute("SplitterPos")) = pos;
    SaveWindowSizeToXml(this, node);
  }
  // Names may have changed during the edit, so the list is sorted again on every close, cancel
  // included.
  FSchemes->DoSort();
}

void TFrmSchemeEditor::CreateLayout()
{
  setWindowTitle(Tr("Редактор схем расстановки крепежа"));
  resize(990, 380);
  setMinimumSize(990, 380);
  // One filter object serves all numeric fields, the table and its cell editors.
  auto* keys = new TNumKeyFilter(this);
  auto* root = new QVBoxLayout(this);
  auto* toolbar = new QToolBar(this);
  FAddAction = toolbar->addAction(Tr("Добавить схему"), this, &TFrmSchemeEditor::AddScheme);
  FDeleteAction = toolbar->addAction(Tr("Удалить схему"), this, &TFrmSchemeEditor::DeleteScheme);
  FCopyAction = toolbar->addAction(Tr("Копировать схему"), this, &TFrmSchemeEditor::CopyScheme);
  root->addWidget(toolbar);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  FTree = new QTreeWidget(splitter);
  FTree->setHeaderHidden(true);
  // A right click selects the scheme under the mouse before the menu opens.
  FTree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& Pos) {
    // A click on empty space gives a null item, which clears the selection. NodeSelected is called
    // directly as well, because setCurrentItem emits nothing when the item is already current, and
    // the action texts and states must be right before the menu opens.
    FTree->setCurrentItem(FTree->itemAt(Pos));
    NodeSelected();
    QMenu menu(this);
    menu.addAction(FAddAction);
    menu.addAction(FCopyAction);
    menu.addAction(FDeleteAction);
    menu.exec(FTree->viewport()->mapToGlobal(Pos));
  });
  // Rebuilding the tree also changes the current item; FShowing keeps FillTree from selecting
  // nodes halfway through.
  connect(FTree, &QTreeWidget::currentItemChanged, this, [this] {
    if (!FShowing)
      NodeSelected();
  });

  auto* fields = new QWidget(splitter);
  auto* form = new QGridLayout(fields);
  int row = 0;
  // Places the label in column 0, the field in column 1 and up to two buttons after it, then moves
  // to the next row. The row counter is shared with the check boxes that are placed by hand below.
  auto addRow = [&](QLabel* Label, QWidget* Field, QWidget* Extra1 = nullptr, QWidget* Extra2 = nullptr) {
    form->addWidget(Label, row, 0);
    form->addWidget(Field, row, 1);
    if (Extra1)
      form->addWidget(Extra1, row, 2);
    if (Extra2)
      form->addWidget(Extra2, row, 3);
    ++row;
  };
  auto numEdit = [&] {
    auto* e = new QLineEdit(fields);
    e->installEventFilter(keys);
    return e;
  };
  FName = new QLineEdit(fields);
  connect(FName, &QLineEdit::editingFinished, this, &TFrmSchemeEditor::NameDone);
  addRow(new QLabel(Tr("Наименование схемы"), fields), FName);
  FType = new QComboBox(fields);
  // The order of the items must follow the values of TSchemeType: ShowScheme uses the enum value
  // as the index, and TypeChanged casts the index back.
  FType->addItems({Tr("От заданной базы"), Tr("Симметричная"), Tr("С переменным шагом")});
  // The activated signal comes only from a choice by the user, so setCurrentIndex in ShowScheme
  // and ClearFields does not reach TypeChanged. The check boxes use clicked for the same reason.
  connect(FType, &QComboBox::activated, this, &TFrmSchemeEditor::TypeChanged);
  addRow(new QLabel(Tr("Тип схемы"), fields), FType);
  FMainFast = new QLineEdit(fields);
  FMainFast->setReadOnly(true);
  FMainButton = new QPushButton("...", fields);
  connect(FMainButton, &QPushButton::clicked, this, &TFrmSchemeEditor::ChooseMainFastener);
  FMainLabel = new QLabel(Tr("Основной крепеж"), fields);
  addRow(FMainLabel, FMainFast, FMainButton);
  FSecondFast = new QLineEdit(fields);
  FSecondFast->setReadOnly(true);
  FSecondButton = new QPushButton("...", fields);
  connect(FSecondButton, &QPushButton::clicked, this, &TFrmSchemeEditor::ChooseSecondFastener);
  FSecondRemove = new QPushButton(QString::fromUtf8("✘"), fields);
  connect(FSecondRemove, &QPushButton::clicked, this, &TFrmSchemeEditor::RemoveSecondFastener);
  FSecondLabel = new QLabel(Tr("Дополнительный крепеж"), fields);
  addRow(FSecondLabel, FSecondFast, FSecondButton, FSecondRemove);
  FOffset = numEdit();
  connect(FOffset, &QLineEdit::editingFinished, this, &TFrmSchemeEditor::OffsetDone);
  FOffsetLabel = new QLabel(Tr("Смещение дополнительного крепежа от основного"), fields);
  addRow(FOffsetLabel, FOffset);
  FFewAdditional = new QCheckBox(Tr("1-2 дополнительного крепежа симметрично"), fields);
  connect(FFewAdditional, &QCheckBox::clicked, this, &TFrmSchemeEditor::FewAdditionalClicked);
  form->addWidget(FFewAdditional, row++, 1);
  FStartIndent = numEdit();
  connect(FStartIndent, &QLineEdit::editingFinished, this, &TFrmSchemeEditor::StartIndentDone);
  FStartLabel = new QLabel(Tr("Отступ"), fields);
  addRow(FStartLabel, FStartIndent);
  FFix = new QCheckBox(Tr("Фиксировать отступ"), fields);
  connect(FFix, &QCheckBox::clicked, this, &TFrmSchemeEditor::FixClicked);
  FPercent = new QCheckBox(Tr("В % от длины стыка"), fields);
  connect(FPercent, &QCheckBox::clicked, this, &TFrmSchemeEditor::PercentClicked);
  // The two check boxes share a row, so only the second one advances the counter.
  form->addWidget(FFix, row, 1);
  form->addWidget(FPercent, row++, 2);
  FEndIndent = numEdit();
  connect(FEndIndent, &QLineEdit::editingFinished, this, &TFrmSchemeEditor::EndIndentDone);
  FEndLabel = new QLabel(Tr("Отступ"), fields);
  addRow(FEndLabel, FEndIndent);
  FStep = numEdit();
  connect(FStep, &QLineEdit::editingFinished, this, &TFrmSchemeEditor::StepDone);
  FStepLabel = new QLabel(Tr("Кратность шага основного крепежа"), fields);
  addRow(FStepLabel, FStep);
  form->setRowStretch(row, 1);

  FTableFrame = new QFrame(splitter);
  // RefreshErrorMarks addresses the frame by this name in its style sheet; the two must stay
  // equal.
  FTableFrame->setObjectName("TableFrame");
  auto* tableLayout = new QVBoxLayout(FTableFrame);
  FTableLabel = new QLabel(Tr("Количество основного крепежа на длину стыка"), FTableFrame);
  tableLayout->addWidget(FTableLabel);
  FTable = new QTableWidget(TableRows, 2, FTableFrame);
  FTable->setHorizontalHeaderLabels({Tr("Длина"), Tr("Кол-во")});
  FTable->setItemDelegate(new TNumDelegate(FTable, keys));
  // A key pressed on the table itself can open a cell editor, so the table needs the filter as
  // well as the editors.
  FTable->installEventFilter(keys);
  // The table is left when the focus moves from it or its cell editor to anything else.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* Old, QWidget* Now) {
    auto inTable = [this](QWidget* W) { return W && (W == FTable || FTable->isAncestorOf(W)); };
    if (!FShowing && inTable(Old) && !inTable(Now))
      ReadTable(true);
  });
  // Moving between cells stores the table but leaves empty cells empty; they become "0" only when
  // the table is left.
  connect(FTable, &QTableWidget::currentCellChanged, this, [this] {
    if (!FShowing && FSelectedScheme && !FSelectedScheme->Deleted())
      ReadTable(false);
  });
  tableLayout->addWidget(FTable);
  root->addWidget(splitter, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  auto* ok = new QPushButton(Tr("ОК"), this);
  ok->setToolTip(Tr("Сохранить изменения в базе"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* cancel = new QPushButton(Tr("Отмена"), this);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  bottom->addWidget(ok);
  bottom->addWidget(cancel);
  root->addLayout(bottom);
}

void TFrmSchemeEditor::showEvent(QShowEvent* Event)
{
  QDialog::showEvent(Event);
  // The tree is rebuilt at each show. FillTree selects the node of FSelectedScheme; when there is
  // none, the first scheme is taken.
  FillTree();
  if (!FTree->currentItem() && FSchemes->Count() > 0)
    SelectScheme(FSchemes->Items(0));
}

QString TFrmSchemeEditor::NodeText(const TInstallationScheme* Scheme) const
{
  return ToQt(SchemeNodeText(*Scheme, FIncorrectSchemes));
}

void TFrmSchemeEditor::FillTree()
{
  FShowing = true;
  FTree->clear();
  QTreeWidgetItem* selected = nullptr;
  for (int i = 0; i < FSchemes->Count(); ++i) {
    TInstallationScheme* s = FSchemes->Items(i);
    auto* item = new QTreeWidgetItem(FTree);
    item->setText(0, NodeText(s));
    // The node keeps the address of the scheme, not its index, so a node stays valid when the list
    // is reordered but not when its scheme is destroyed.
    item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(s)));
    if (s == FSelectedScheme)
      selected = item;
  }
  FTree->expandAll();
  FShowing = false;
  // Done after FShowing is lowered, so that the change of the current item runs NodeSelected and
  // fills the fields.
  if (selected)
    FTree->setCurrentItem(selected);
}

// Searches by address; nullptr when the scheme has no node, for example before the tree is first
// filled.
QTreeWidgetItem* TFrmSchemeEditor::NodeOf(const TInstallationScheme* Scheme) const
{
  for (int i = 0; i < FTree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = FTree->topLevelItem(i);
    if (item->data(0, Qt::UserRole).value<quintptr>() == reinterpret_cast<quintptr>(Scheme))
      return item;
  }
  return nullptr;
}

// When the node is already current the tree would emit no change, so NodeSelected is called
// directly; otherwise the signal does it. Without a node only FSelectedScheme is set, and the next
// FillTree picks it up.
void TFrmSchemeEditor::SelectScheme(TInstallationScheme* Scheme)
{
  FSelectedScheme = Scheme;
  if (QTreeWidgetItem* item = NodeOf(Scheme)) {
    if (FTree->currentItem() == item)
      NodeSelected();
    else
      FTree->setCurrentItem(item);
  }
}

void TFrmSchemeEditor::SetDeleteActionFor(bool Restore)
{
  FDeleteAction->setText(Restore ? Tr("Восстановить схему") : Tr("Удалить схему"));
}

// Takes FSelectedScheme from the current node and brings fields and actions into one of three
// states: nothing selected, a deleted scheme (blank, disabled fields and an action that restores
// it), or a live scheme shown for editing. The error marks belong to the selected scheme, so they
// are redrawn at each change once an OK has failed.
void TFrmSchemeEditor::NodeSelected()
{
  QTreeWidgetItem* item = FTree->currentItem();
  FSelectedScheme = item ? reinterpret_cast<TInstallationScheme*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
  if (!FSelectedScheme) {
    bool allDeleted = true;
    for (int i = 0; i < FSchemes->Count(); ++i)
      allDeleted = allDeleted && FSchemes->Items(i)->Deleted();
    SetDeleteActionFor(allDeleted);
    ClearFields();
    EnableFields(false);
    FCopyAction->setEnabled(false);
  } else if (FSelectedScheme->Deleted()) {
    ClearFields();
    EnableFields(false);
    SetDeleteActionFor(true);
    FCopyAction->setEnabled(false);
  } else {
    ShowScheme();
    SetDeleteActionFor(false);
    FCopyAction->setEnabled(true);
  }
  if (FIncorrectSchemes)
    RefreshErrorMarks();
}

void TFrmSchemeEditor::EnableFields(bool Value)
{
  for (QWidget* w : std::initializer_list<QWidget*>{FName, FType, FStartIndent, FEndIndent, FStep, FTable, FMainFast,
                                                    FMainButton, FSecondFast, FSecondButton, FSecondRemove, FOffset})
    w->setEnabled(Value);
  // These are only hidden here; ApplyLayout shows them again when the layout of a live scheme asks
  // for them.
  if (!Value) {
    FPercent->hide();
    FFewAdditional->hide();
  }
}

void TFrmSchemeEditor::ClearFields()
{
  FShowing = true;
  for (QLineEdit* e : {FName, FStartIndent, FEndIndent, FStep, FMainFast, FSecondFast, FOffset})
    e->clear();
  FStartLabel->setText(Tr("Отступ"));
  FEndLabel->setText(Tr("Отступ"));
  // setItem deletes the cell's former item and takes over the new one.
  for (int r = 0; r < TableRows; ++r)
    for (int c = 0; c < 2; ++c)
      FTable->setItem(r, c, new QTableWidgetItem);
  // Index -1 leaves the combo blank; TypeChanged ignores it.
  FType->setCurrentIndex(-1);
  FShowing = false;
}

// Fills every field from the selected scheme with FShowing raised. ApplyLayout does the part that
// depends on the scheme type and on the additional fastener, and is reused alone when only those
// change.
void TFrmSchemeEditor::ShowScheme()
{
  TInstallationScheme* s = FSelectedScheme;
  if (!s) {
    EnableFields(false);
    ClearFields();
    return;
  }
  FShowing = true;
  EnableFields(true);
  FName->setText(ToQt(s->Name()));
  FType->setCurrentIndex(s->SchType());
  ApplyLayout();
  FStep->setText(NumberText(s->PrimStep()));
  for (int r = 0; r < TableRows; ++r) {
    // Rows past the scheme's relations show "0" in both cells: with 3 relations, rows 0 to 2 hold
    // values and rows 3 to 7 hold zeros.
    const bool has = r < s->Relations().Count();
    FTable->setItem(r, 0, new QTableWidgetItem(has ? NumberText(s->Relations()[r].Length) : "0"));
    FTable->setItem(r, 1, new QTableWidgetItem(has ? QString::number(s->Relations()[r].Count) : "0"));
  }
  FMainFast->setText(ToQt(DisplayName(s->Furn())));
  FFewAdditional->setChecked(s->FewAdditionalFurn());
  FShowing = false;
}

// Decides which fields are visible from the type, the fixed indent flag and the presence of an
// additional fastener, and rewrites the values that depend on them. Every method that changes the
// type or the additional fastener has to call it afterwards.
void TFrmSchemeEditor::ApplyLayout()
{
  TInstallationScheme* s = FSelectedScheme;
  if (!s)
    return;
  const TSchemeType type = s->SchType();
  // An additional fastener that is set but does not exist counts as none, so the offset is left
  // blank.
  const bool second = s->SecondFurn() && s->SecondFurn()->Exists();
  FSecondFast->setText(ToQt(DisplayName(second ? s->SecondFurn() : nullptr)));
  FOffset->setText(second ? NumberText(s->AdditStep()) : QString());
  const TSchemeLayout layout = SchemeLayout(type, s->StartIndent().GetFixType(), second);
  FStartLabel->setVisible(layout.StartIndent);
  FStartIndent->setVisible(layout.StartIndent);
  FStartIndent->setText(NumberText(s->StartIndent().Value));
  if (layout.StartIndent)
    FStartLabel->setText(Tr(layout.StartLabel));
  FEndLabel->setVisible(layout.EndIndent);
  FEndIndent->setVisible(layout.EndIndent);
  FEndLabel->setText(Tr("Минимальный отступ от противоположного края"));
  FEndIndent->setText(NumberText(s->EndIndent().Value));
  FFix->setVisible(layout.FixCheck);
  FFix->setChecked(s->StartIndent().GetFixType());
  FPercent->setVisible(layout.PercentCheck);
  FPercent->setChecked(s->Percent());
  FStep->setVisible(layout.Step);
  FStepLabel->setVisible(layout.Step);
  FStepLabel->setText(Tr(layout.StepLabel));
  for (QWidget* w : std::initializer_list<QWidget*>{FSecondLabel, FSecondFast, FSecondButton, FSecondRemove})
    w->setVisible(layout.SecondFastener);
  FOffsetLabel->setVisible(layout.Offset);
  FOffset->setVisible(layout.Offset);
  FFewAdditional->setVisible(layout.FewAdditional);
  FTableLabel->setVisible(layout.Table);
  FTable->setVisible(layout.Table);
  // Applies the 50 percent cap to the scheme as well as to the field, so merely showing a
  // symmetric scheme with an indent of 70 percent changes it to 50. PercentClicked does not test
  // FShowing, so this also works while the fields are being filled.
  if (type == stSymmetric && FPercent->isChecked())
    PercentClicked();
}

void TFrmSchemeEditor::TypeChanged()
{
  if (!FSelectedScheme || FType->currentIndex() < 0)
    return;
  FSelectedScheme->SetSchType(static_cast<TSchemeType>(FType->currentIndex()));
  ApplyLayout();
}

void TFrmSchemeEditor::RefreshNodeText(const TInstallationScheme* Scheme)
{
  if (QTreeWidgetItem* item = Scheme ? NodeOf(Scheme) : nullptr)
    item->setText(0, NodeText(Scheme));
}

void TFrmSchemeEditor::NameDone()
{
  TInstallationScheme* s = FSelectedScheme;
  if (!s || s->Deleted() || FShowing)
    return;
  const std::string name = FromQt(FName->text());
  // A name the list already holds is refused by putting the scheme's present name back into the
  // field.
  if (FSchemes->Find(name))
    FName->setText(ToQt(s->Name()));
  else {
    s->SetName(name);
    RefreshNodeText(s);
  }
}

void TFrmSchemeEditor::StartIndentDone()
{
  TInstallationScheme* s = FSelectedScheme;
  if (!s || s->Deleted() || FShowing)
    return;
  const double typed = ReadNumber(FStartIndent->text());
  // The limit depends on the percent flag and the type, so both must be up to date before this
  // runs. The field is rewritten only if the stored value differs from the typed one.
  s->SetStartIndent(LimitStartIndent(typed, s->Percent(), s->SchType()));
  if (s->StartIndent().Value != typed)
    FStartIndent->setText(NumberText(s->StartIndent().Value));
}

void TFrmSchemeEditor::EndIndentDone()
{
  if (FSelectedScheme && !FSelectedScheme->Deleted() && !FShowing)
    FSelectedScheme->SetEndIndent(ReadNumber(FEndIndent->text()));
}

void TFrmSchemeEditor::StepDone()
{
  TInstallationScheme* s = FSelectedScheme;
  if (!s || s->Deleted() || FShowing)
    return;
  s->SetPrimStep(ReadNumber(FStep->text()));
  if (s->PrimStep() > 1)
    SetFieldColor(FStep, false);
  RefreshNodeText(s);
}

void TFrmSchemeEditor::OffsetDone()
{
  TInstallationScheme* s = FSelectedScheme;
  if (!s || s->Deleted() || FShowing)
    return;
  const double typed = ReadNumber(FOffset->text());
  // The offset is checked against the main step, which is why CheckOk runs StepDone before
  // OffsetDone.
  s->SetAdditStep(OffsetOrStep(typed, s->PrimStep()));
  if (s->AdditStep() != typed)
    FOffset->setText(NumberText(s->AdditStep()));
  RefreshNodeText(s);
}

void TFrmSchemeEditor::PercentClicked()
{
  TInstallationScheme* s = FSelectedScheme;
  if (!s || s->Deleted())
    return;
  s->SetPercent(FPercent->isChecked());
  // Only values above 50 are cut: 80 becomes 50, while 50 itself stays. Unchecking leaves the
  // indent as it is.
  if (FPercent->isChecked() && s->StartIndent().Value > 50) {
    s->SetStartIndent(50.0);
    FStartIndent->setText("50");
  }
}

void TFrmSchemeEditor::FixClicked()
{
  TInstallationScheme* s = FSelectedScheme;
  if (!s || s->Deleted())
    return;
  const bool fix = FFix->isChecked();
  // A fixed indent leaves no use for the step, so the step field and its label are hidden and the
  // indent's label changes with it.
  s->SetFix(fix);
  FStartLabel->setText(fix ? Tr("Фиксированный отступ от краев") : Tr("Минимальный отступ от краев"));
  FStep->setVisible(!fix);
  FStepLabel->setVisible(!fix);
}

void TFrmSchemeEditor::FewAdditionalClicked()
{
  if (FSelectedScheme && !FSelectedScheme->Deleted())
    FSelectedScheme->SetFewAdditionalFurn(FFewAdditional->isChecked());
}

// Copies the whole table into the relations of the selected scheme. It runs on each change of
// cell, when the focus leaves the table, and once more from CheckOk.
void TFrmSchemeEditor::ReadTable(bool Leaving)
{
  TInstallationScheme* s = FSelectedScheme;
  if (!s || s->Deleted())
    return;
  // Text still being typed lives in the cell editor and not in the item. Committing it first lets
  // OK pressed with Enter take the last number too.
  QWidget* editor = QApplication::focusWidget();
  if (editor && editor->parentWidget() == FTable->viewport())
    emit FTable->itemDelegate()->commitData(editor);
  std::vector<TFurnInstallRelation> rows;
  for (int r = 0; r < TableRows; ++r) {
    for (int c = 0; c < 2; ++c) {
      // A cell may have no item yet, and the reads below dereference it.
      if (!FTable->item(r, c))
        FTable->setItem(r, c, new QTableWidgetItem);
      if (Leaving && FTable->item(r, c)->text().isEmpty())
        FTable->item(r, c)->setText("0");
    }
    // The count is cut towards zero, so "2.7" gives 2. All eight rows are passed on, zero rows
    // included.
    rows.push_back({ReadNumber(FTable->item(r, 0)->text()),
                    static_cast<int32_t>(std::trunc(ReadNumber(FTable->item(r, 1)->text())))});
  }
  ReadRelations(s->Relations(), rows);
  RefreshNodeText(s);
  if (FIncorrectSchemes)
    RefreshErrorMarks();
}

std::unique_ptr<TFurnitureInfo> TFrmSchemeEditor::SelectSchemeFastener(const TInstallationScheme& Scheme,
                                                                       const TFurnitureInfo* Current,
                                                                       bool FileNameOnReadError)
{
  // Without a current fastener the chooser starts from an empty path.
  std::string path = Current ? Current->FileName() : std::string();
  std::string code;
  TParamFastener* param = nullptr;
  if (!FIFastenerSelector->SelectFastener(path, code, param, SchemeFileFilter, SchemeParamFilter, nullptr))
    return nullptr;
  auto info = std::make_unique<TFurnitureInfo>(Scheme.Designer(), FurnitureFastenerFactory());
  info->SetFileName(path);
  // A parametric fastener brings its own name; for a plain file the name has to be read from the
  // file, and that read can throw.
  if (param) {
    info->SetParams(param);
    info->SetName(param->Name());
  } else if (!FileNameOnReadError)
    info->SetName(TXBS3DFile::GetFastenerName(path));
  else {
    try {
      info->SetName(TXBS3DFile::GetFastenerName(path));
    } catch (const EStreamError&) {
      info->SetName(std::filesystem::path(path).filename().string());
    }
  }
  return info;
}

void TFrmSchemeEditor::ChooseMainFastener()
{
  TInstallationScheme* s = FSelectedScheme;
  if (!s || s->Deleted())
    return;
  // The main fastener accepts a file with an unreadable name and shows the file name instead;
  // ChooseSecondFastener passes false and lets the error through.
  std::unique_ptr<TFurnitureInfo> info = SelectSchemeFastener(*s, s->Furn(), true);
  if (!info)
    return;
  s->SetFurn(std::move(info));
  FMainFast->setText(ToQt(DisplayName(s->Furn())));
  SetFieldColor(FMainFast, false);
  RefreshNodeText(s);
}

void TFrmSchemeEditor::ChooseSecondFastener()
{
  TInstallationScheme* s = FSelectedScheme;
  if (!s || s->Deleted())
    return;
  std::unique_ptr<TFurnitureInfo> info = SelectSchemeFastener(*s, s->SecondFurn(), false);
  if (!info)
    return;
  s->SetSecondFurn(std::move(info));
  FShowing = true;
  // Having an additional fastener changes which fields are visible, so the whole layout is renewed
  // and not just the name. RemoveSecondFastener does the same in the other direction.
  ApplyLayout();
  FShowing = false;
}

void TFrmSchemeEditor::RemoveSecondFastener()
{
  TInstallationScheme* s = FSelectedScheme;
  if (!s || s->Deleted())
    return;
  s->SetSecondFurn(nullptr);
  FShowing = true;
  ApplyLayout();
  FShowing = false;
  FOffset->clear();
}

std::string TFrmSchemeEditor::AskName(const std::string& Caption, const std::string& Prompt,
                                      const std::string& Again, std::string Proposal)
{
  std::string prompt = Prompt;
  for (;;) {
    // Each new try starts from the proposal again, not from the refused name. An empty name is
    // never accepted, so an empty result can only mean that the user cancelled.
    std::string name = Proposal;
    if (!TDialogs::InputQuery(Caption, prompt, name))
      return {};
    if (!name.empty() && !FSchemes->Find(name))
      return name;
    prompt = Again;
  }
}

void TFrmSchemeEditor::AddScheme()
{
  const std::string name = AskName(TranslateText("Создание схемы"), TranslateText("Введите имя схемы"),
                                   TranslateText("Такое имя уже существует. Введите новое имя схемы"), "");
  if (name.empty())
    return;
  TInstallationScheme* s = FSchemes->CreateEmptyScheme();
  s->SetName(name);
  // Set before the rebuild, so that FillTree selects the new node.
  FSelectedScheme = s;
  FillTree();
  SelectScheme(s);
}

void TFrmSchemeEditor::CopyScheme()
{
  TInstallationScheme* s = FSelectedScheme;
  if (!s || s->Deleted())
    return;
  const std::string name =
    AskName(TranslateText("Копирование схемы"), TranslateText("Введите имя копии"),
            TranslateText("Такое имя уже существует. Введите новое имя копии"), s->Name() + TranslateText(" копия"));
  if (name.empty())
    return;
  std::unique_ptr<TInstallationScheme> copy = s->MakeCopy();
  // The copy is named before it joins the list, so the list does not hold two schemes of one name
  // on its account.
  copy->SetName(name);
  TInstallationScheme* added = FSchemes->Add(std::move(copy));
  FSelectedScheme = added;
  FillTree();
  SelectScheme(added);
}

void TFrmSchemeEditor::DeleteScheme()
{
  TInstallationScheme* s = FSelectedScheme;
  if (!s)
    return;
  // Only switches the mark, so the same action deletes and restores. The scheme is removed for
  // good in Edit, after OK.
  s->SetDeleted(!s->Deleted());
  RefreshNodeText(s);
  // The current node has not changed and the tree emits nothing, so the fields and the action text
  // are renewed directly.
  NodeSelected();
}

void TFrmSchemeEditor::RefreshErrorMarks()
{
  TInstallationScheme* s = FSelectedScheme;
  // Without a live scheme every mark is cleared, because the blank fields then stand for nothing
  // that could be wrong.
  const bool live = s && !s->Deleted();
  SetFieldColor(FMainFast, live && !(s->Furn() && s->Furn()->Exists()));
  SetFieldColor(FStep, live && s->PrimStep() < 1);
  // The #TableFrame selector keeps the border on the frame itself; a bare rule would be inherited
  // by the label and the table inside it.
  FTableFrame->setStyleSheet(live && !s->Relations().IsValid() ? "#TableFrame { border: 2px solid red; }"
                                                                : QString());
}

// Collects all pending input, then checks every scheme that is not deleted. On failure it marks
// the faulty nodes and fields, shows a message and returns false.
bool TFrmSchemeEditor::CheckOk()
{
  // Must come before the focus moves: ReadTable finds an open cell editor through the focus
  // widget.
  ReadTable(false);
  FTree->setFocus();
  // The pending field rules run now, whether or not the focus could move.
  NameDone();
  StartIndentDone();
  EndIndentDone();
  StepDone();
  OffsetDone();
  bool valid = true;
  for (int i = 0; i < FSchemes->Count(); ++i)
    if (!FSchemes->Items(i)->Deleted() && !FSchemes->Items(i)->IsValid())
      valid = false;
  if (valid)
    return true;
  // Stays set until the dialog is destroyed, so from now on NodeSelected and ReadTable keep the
  // marks up to date while the user corrects the schemes.
  FIncorrectSchemes = true;
  for (int i = 0; i < FSchemes->Count(); ++i)
    RefreshNodeText(FSchemes->Items(i));
  // A selected scheme that is itself invalid stays selected, so the user is not taken away from
  // it.
  if (!FSelectedScheme || FSelectedScheme->IsValid()) {
    for (int i = 0; i < FSchemes->Count(); ++i)
      if (!FSchemes->Items(i)->IsValid()) {
        SelectScheme(FSchemes->Items(i));
        break;
      }
  }
  RefreshErrorMarks();
  TDialogs::ErrBox(TranslateText("Одна или несколько форм некорректны. Проверьте правильность заполнения форм."));
  return false;
}

void TFrmSchemeEditor::done(int Result)
{
  // Returning without calling the base class keeps the dialog open. Cancel arrives with another
  // result and is not checked.
  if (Result == QDialog::Accepted && !CheckOk())
    return;
  QDialog::done(Result);
}

bool TFrmSchemeEditor::Edit(TInstallSchemes& Schemes, IFrmFastenerSelector& Selector,
                            TInstallationScheme* SelectedScheme, QWidget* Parent)
{
  // The fields write directly into these schemes, so a cancel does not undo the edits; a caller
  // that needs this must pass copies, as the group overload does.
  Schemes.DoSort();
  bool ok = false;
  {
    // The inner block destroys the form first, because its nodes and FSelectedScheme still point
    // at schemes that ClearDeleted removes.
    TFrmSchemeEditor form(Schemes, Selector, SelectedScheme, Parent);
    ok = form.exec() == QDialog::Accepted;
  }
  // Only OK writes back: a cancel leaves even the schemes marked deleted.
  if (ok)
    Schemes.ClearDeleted();
  return ok;
}

bool TFrmSchemeEditor::Edit(TParamFastGroup& Schemes, IFrmFastenerSelector& Selector, QWidget* Parent)
{
  TInstallSchemes temp(nullptr);
  TInstallationScheme* selected = nullptr;
  for (int i = 0; i < Schemes.Count(); ++i)
    if (auto* s = dynamic_cast<TInstallationScheme*>(Schemes.Items(i))) {
      TInstallationScheme* copy = temp.Add(s->MakeCopy());
      // The selected index counts the group's items, so it is compared with i and kept as a
      // pointer to the copy: the list is sorted before the dialog opens and an index would no
      // longer fit.
      if (i == Schemes.SelectedIndex())
        selected = copy;
    }
  if (!Edit(temp, Selector, selected, Parent))
    return false;
  // The group is emptied only after OK, so a cancel leaves it untouched. It receives copies
  // because temp and its schemes end with this function, and they arrive in the sorted order of
  // temp.
  Schemes.Clear();
  for (int i = 0; i < temp.Count(); ++i)
    Schemes.Add(temp.Items(i)->MakeCopy());
  return true;
}
