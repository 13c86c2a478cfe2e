/*
 * Shows the grooves of one profile type as an editable grid and returns the one picked by the
 * user. Each ChooseCut call builds a form, Prepare copies the caller's list into FCutList, and
 * Finish copies it back only after OK, so a cancel leaves the caller's list as it was. FillGrid
 * derives everything visible from FState.CurrentType and fills FActiveCuts with pointers into
 * FCutList, where the grid row is the index. Edits run from the cell delegate through EndEdit into
 * the record and back to the cell through ShowRow. After records are added or deleted FillGrid
 * must run again, because FActiveCuts still holds the old pointers.
 */
#include "app/frames/CutParamsForm.h"

#include "app/frames/FrameKernel.h"
#include "draft2d/files/Previews.h"
#include "services/Dialogs.h"
#include "services/FieldCalc.h"
#include "services/Localization.h"
#include "settings/DigitsText.h"
#include "settings/FileDialogKinds.h"
#include "settings/MakerLibraries.h"
#include "settings/MvrParams.h"
#include "widgets/FileDialogs.h"
#include "widgets/QtText.h"
#include "widgets/WindowSizeXml.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <set>

namespace {

// Serves both as the object name and as the key under which the window size is read in the
// constructor and saved in done.
const char* const FormClassName = "TFrmCutParams";
// Column numbers are cast straight to TCutColumnTag, so this count, the order of ColumnCaptions
// and the enum's values have to agree.
constexpr int ColumnCount = 9;
// ShowRow stores the address of the row's record in each cell under this role.
constexpr int CutRole = Qt::UserRole + 1;

// Caption is UTF-8 and is converted with fromUtf8; Type becomes the button's id in BGCutType.
struct TProfileButton {
  TCutType Type;
  const char* Caption;
};

// The profiles in button order: the picture index plus one gives the type, except the
// last two, whose pictures are swapped.
const std::array<TProfileButton, 10> ProfileButtons = {{
    {ctQuarter, "Четверть"},
    {ctRectangle, "Паз"},
    {ctButtEnd, "Паз в торце"},
    {ctFlatFaceA, "Скос под углом"},
    {ctFlatFaceLA, "Скос с уступом"},
    {ctFlatFaceLL, "Скос по двум размерам"},
    {ctRounding, "Скругление"},
    {ctFreeForm, "Произвольный"},
    {ctFreeFormDepth, "Произвольный с глубиной"},
    {ctPocket, "Выемка"},
}};

// Indexed by column. FillGrid replaces the cttOffset caption with its own for ctFreeForm.
const std::array<const char*, ColumnCount> ColumnCaptions = {
    "Название", "Обозначение", "Ширина (H)", "Глубина (G)", "Смещение (dx)",
    "Смещение (B)", "Угол (Fi)", "Радиус (R)", "Фрагмент"};

// Decides which parameters a profile has. It hides grid columns in FillGrid and also sets what
// CanClose demands, since a visible column must be filled before OK. For ctFlatFaceLA, for
// example, the name, sign, offset and angle are shown and required.
bool ColumnVisibleFor(TCutColumnTag Tag, TCutType Type)
{
  switch (Tag) {
  case cttName:
  case cttSign:
    return true;
  case cttWidth:
    return Type == ctQuarter || Type == ctRectangle || Type == ctButtEnd;
  case cttDepth:
    return Type == ctQuarter || Type == ctRectangle || Type == ctButtEnd || Type == ctPocket ||
           Type == ctFreeFormDepth;
  case cttOffset:
    return Type == ctRectangle || Type == ctButtEnd || Type == ctFlatFaceLA || Type == ctFlatFaceLL ||
           Type == ctFreeForm;
  case cttOffset2:
    return Type == ctFlatFaceLL;
  case cttAngle:
    return Type == ctFlatFaceA || Type == ctFlatFaceLA;
  case cttRadius:
    return Type == ctRounding;
  case cttFragment:
    return Type == ctFreeForm || Type == ctFreeFormDepth;
  }
  return false;
}

// Copies the number into Scratch and returns the address of that copy, so writing through the
// result does not reach the record; SetNumber does that. The text columns give nullptr, which is
// why CellText handles them before it dereferences the result.
double* NumberOf(TCutParams& Cut, TCutColumnTag Tag, double& Scratch)
{
  switch (Tag) {
  case cttWidth:
    Scratch = Cut.Width();
    return &Scratch;
  case cttDepth:
    Scratch = Cut.Depth();
    return &Scratch;
  case cttOffset:
    Scratch = Cut.Offset();
    return &Scratch;
  case cttOffset2:
    Scratch = Cut.Offset2();
    return &Scratch;
  case cttAngle:
    Scratch = Cut.Angle();
    return &Scratch;
  case cttRadius:
    Scratch = Cut.Radius();
    return &Scratch;
  default:
    return nullptr;
  }
}

// The counterpart of NumberOf for storing; a text column's tag changes nothing.
void SetNumber(TCutParams& Cut, TCutColumnTag Tag, double Value)
{
  switch (Tag) {
  case cttWidth:
    Cut.SetWidth(Value);
    break;
  case cttDepth:
    Cut.SetDepth(Value);
    break;
  case cttOffset:
    Cut.SetOffset(Value);
    break;
  case cttOffset2:
    Cut.SetOffset2(Value);
    break;
  case cttAngle:
    Cut.SetAngle(Value);
    break;
  case cttRadius:
    Cut.SetRadius(Value);
    break;
  default:
    break;
  }
}

// The picture of a profile: the panel's section in grey, the removed material in white.
QPixmap ProfilePicture(TCutType Type)
{
  QPixmap pixmap(120, 80);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The panel spans x 10 to 110 and y 25 to 65. The shapes below use the same pixel coordinates,
  // so moving the panel means moving each of them.
  const QRectF panel(10, 25, 100, 40);
  p.setPen(QPen(Qt::black, 1.5));
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(panel);
  p.setBrush(Qt::white);
  QPainterPath cut;
  switch (Type) {
  case ctQuarter:
    cut.addRect(80, 25, 30, 15);
    break;
  case ctRectangle:
    cut.addRect(50, 25, 12, 18);
    break;
  case ctButtEnd:
    cut.addRect(92, 38, 18, 12);
    break;
  case ctFlatFaceA:
    cut.moveTo(85, 25);
    cut.lineTo(110, 25);
    cut.lineTo(110, 50);
    cut.closeSubpath();
    break;
  case ctFlatFaceLA:
    cut.moveTo(80, 25);
    cut.lineTo(110, 25);
    cut.lineTo(110, 45);
    cut.lineTo(95, 45);
    cut.closeSubpath();
    break;
  case ctFlatFaceLL:
    cut.moveTo(70, 25);
    cut.lineTo(110, 25);
    cut.lineTo(110, 35);
    cut.closeSubpath();
    break;
  case ctRounding:
    cut.moveTo(90, 25);
    cut.lineTo(110, 25);
    cut.lineTo(110, 45);
    // The arc's box is centred on (90, 45) with radius 20. Angle 0 is therefore (110, 45), where
    // the last line ended, and 90 degrees counter-clockwise leads to (90, 25), the start of the
    // path, so the outline closes without a stray edge.
    cut.arcTo(70, 25, 40, 40, 0, 90);
    cut.closeSubpath();
    break;
  case ctFreeForm:
  case ctFreeFormDepth:
    cut.moveTo(40, 25);
    cut.cubicTo(50, 45, 65, 20, 75, 40);
    cut.lineTo(80, 25);
    cut.closeSubpath();
    break;
  case ctPocket:
    cut.addRect(35, 25, 50, 8);
    break;
  default:
    break;
  }
  p.drawPath(cut);
  if (Type == ctFreeFormDepth) {
    // The depth of the free profile is given as a number: its measure line.
    p.setPen(QPen(Qt::blue, 1.5));
    p.drawLine(QPointF(90, 25), QPointF(90, 40));
    p.drawLine(QPointF(86, 40), QPointF(94, 40));
  }
  return pixmap;
}

// The picture of the choice button inside a cell's editor: a line edit shows an
// action by its picture only, and one without a picture is not seen at all.
QIcon EllipsisIcon(const QWidget* Edit)
{
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // Taking the text colour from the edit's palette keeps the dots visible on a dark theme too.
  p.setBrush(Edit->palette().color(QPalette::Text));
  for (const int x : {3, 8, 13})
    p.drawEllipse(QPointF(x, 11), 1.5, 1.5);
  return QIcon(picture);
}

} // namespace

// The in-place editor of a cell: a line edit, read-only with a choice button for the
// name, with a file button for the fragment. Escape cancels, Enter and Tab end it.
class TParamEditLink : public QStyledItemDelegate {
public:
  // The form is both the parent and the source of the records; the delegate keeps no data of its
  // own.
  explicit TParamEditLink(TFrmCutParams* Form) : QStyledItemDelegate(Form), FForm(Form) {}

  // The name can only be chosen, while the fragment can be typed or chosen. The row and tag are
  // captured by value, because the handler may run after Index has gone out of scope.
  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex& Index) const override
  {
    auto* edit = new QLineEdit(Parent);
    edit->setMinimumWidth(30);
    const auto tag = static_cast<TCutColumnTag>(Index.column());
    const int row = Index.row();
    if (tag == cttName || tag == cttFragment) {
      edit->setReadOnly(tag == cttName);
      QAction* button = edit->addAction(EllipsisIcon(edit), QLineEdit::TrailingPosition);
      button->setText(QStringLiteral("..."));
      button->setToolTip(QStringLiteral("..."));
      TFrmCutParams* form = FForm;
      // The choice window runs while this editor is open, and the editor may be destroyed before
      // it returns; the guarded pointer then turns null and only the record is updated.
      QPointer<QLineEdit> guard(edit);
      QObject::connect(button, &QAction::triggered, edit, [form, guard, tag, row] {
        const std::string current = FromQt(guard->text());
        const std::string chosen = tag == cttName ? form->ChooseName(row, current) : form->ChooseFragment(current);
        if (guard)
          guard->setText(ToQt(chosen));
        // The choice window took the focus, and that ended the edit with the text it
        // had then: the choice is stored here, or it would be lost.
        if (chosen != current)
          form->EndEdit(row, tag, chosen);
      });
    }
    return edit;
  }

  void setEditorData(QWidget* Editor, const QModelIndex& Index) const override
  {
    auto* edit = static_cast<QLineEdit*>(Editor);
    // A row beyond the active cuts has no record behind it, so the editor is left empty.
    if (Index.row() < static_cast<int>(FForm->ActiveCuts().size())) {
      const TCutParams& cut = *FForm->ActiveCuts()[static_cast<size_t>(Index.row())];
      const auto tag = static_cast<TCutColumnTag>(Index.column());
      // The fragment is edited as stored, the numbers as shown.
      edit->setText(ToQt(tag == cttFragment ? cut.Fragment() : FForm->CellText(cut, tag)));
    }
  }

  // The model is not written here: EndEdit stores the text in the record, and ShowRow then
  // rewrites the cell from it. A rejected entry thus falls back to the stored value.
  void setModelData(QWidget* Editor, QAbstractItemModel*, const QModelIndex& Index) const override
  {
    FForm->EndEdit(Index.row(), static_cast<TCutColumnTag>(Index.column()),
                   FromQt(static_cast<QLineEdit*>(Editor)->text()));
  }

  // A cell narrower than 30 pixels gets an editor that reaches over its neighbour, matching the
  // minimum width set in createEditor.
  void updateEditorGeometry(QWidget* Editor, const QStyleOptionViewItem& Option, const QModelIndex&) const override
  {
    QRect rect = Option.rect;
    rect.setWidth(std::max(rect.width(), 30));
    Editor->setGeometry(rect);
  }

  // The normal cell is painted first and the fragment's preview goes over it. A missing file name,
  // an unset preview source or a failed preview leaves the plain text visible.
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    QStyledItemDelegate::paint(Painter, Option, Index);
    if (Index.column() != cttFragment || Index.row() >= static_cast<int>(FForm->ActiveCuts().size()))
      return;
    const std::string file = FForm->ActiveCuts()[static_cast<size_t>(Index.row())]->FragmentFile();
    if (file.empty())
      return;
    QImage picture(Option.rect.size(), QImage::Format_RGB32);
    try {
      // Drawn as the file dialogs draw it: the program's preview source holds the
      // drafting services, which no editor of this form carries.
      QPicture drawn;
      const auto& preview = FilePreviewSources().FilePreview;
      if (preview && preview(file, drawn) && FitPreviewPicture(drawn, picture))
        Painter->drawImage(Option.rect.topLeft(), picture);
    } catch (const std::exception&) {
      // An unreadable fragment shows no preview.
    }
  }

private:
  TFrmCutParams* FForm;
};

// State is kept by reference and must outlive the form. SelectType writes the chosen profile into
// it, so the next form made with the same state starts from that profile.
TFrmCutParams::TFrmCutParams(TCutChooserState& State, QWidget* Parent)
    : TForm(Parent, Qt::Tool), FState(State)
{
  setObjectName(QString::fromLatin1(FormClassName));
  setWindowTitle(QStringLiteral("Параметры пазов"));
  setMinimumSize(729, 600);
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);

  auto* profiles = new QGroupBox(QStringLiteral("Профиль паза"), this);
  FButtonsLayout = new QHBoxLayout(profiles);
  BGCutType = new QButtonGroup(this);
  for (const TProfileButton& p : ProfileButtons) {
    auto* button = new QToolButton(profiles);
    button->setText(QString::fromUtf8(p.Caption));
    button->setIcon(QIcon(ProfilePicture(p.Type)));
    button->setIconSize(QSize(120, 80));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setCheckable(true);
    button->setMinimumSize(175, 125);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The type itself is the button id, so idClicked delivers a type directly and button(type)
    // finds its button, or nullptr once Prepare has removed it.
    BGCutType->addButton(button, p.Type);
    FButtonsLayout->addWidget(button);
  }
  layout->addWidget(profiles);
  connect(BGCutType, &QButtonGroup::idClicked, this, [this](int Id) { SelectType(static_cast<TCutType>(Id)); });

  rgTraj = new QGroupBox(QStringLiteral("Траектория паза"), this);
  // A layout created with the box as its parent installs itself there; RebuildTrajectory fetches
  // it again through rgTraj->layout().
  new QGridLayout(rgTraj);
  FTrajButtons = new QButtonGroup(this);
  // idClicked comes from clicks and not from setChecked, so checking a button in code leaves
  // FTrajIndex alone.
  connect(FTrajButtons, &QButtonGroup::idClicked, this, [this](int Id) { FTrajIndex = Id; });
  layout->addWidget(rgTraj);

  VTCutList = new QTableWidget(this);
  VTCutList->setObjectName(QStringLiteral("VTCutList"));
  VTCutList->setColumnCount(ColumnCount);
  VTCutList->verticalHeader()->hide();
  VTCutList->setShowGrid(true);
  VTCutList->setSelectionBehavior(QAbstractItemView::SelectRows);
  VTCutList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  VTCutList->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                             QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  VTCutList->setItemDelegate(new TParamEditLink(this));
  VTCutList->horizontalHeader()->setStretchLastSection(true);
  VTCutList->setContextMenuPolicy(Qt::ActionsContextMenu);
  for (int col = 0; col < ColumnCount; ++col)
    VTCutList->setColumnWidth(col, 150);
  layout->addWidget(VTCutList, 1);

  aAddCut = new QAction(QStringLiteral("Добавить"), this);
  aAddCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  aDelete = new QAction(QStringLiteral("Удалить"), this);
  aDelete->setShortcut(QKeySequence(Qt::Key_Delete));
  for (QAction* a : {aAddCut, aDelete}) {
    // Limits Ctrl+N and Delete to the table and its children, so they do nothing while the focus
    // is elsewhere in the form.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    VTCutList->addAction(a);
  }
  connect(aAddCut, &QAction::triggered, this, &TFrmCutParams::AddCut);
  connect(aDelete, &QAction::triggered, this, &TFrmCutParams::DeleteCuts);

  auto* bottom = new QHBoxLayout;
  layout->addLayout(bottom);
  ButtonHelp = new QPushButton(QStringLiteral("Справка"), this);
  // No help viewer exists on this platform.
  ButtonHelp->setEnabled(false);
  ButtonAdd = new QPushButton(QStringLiteral("Добавить"), this);
  ButtonDelete = new QPushButton(QStringLiteral("Удалить"), this);
  ButtonOK = new QPushButton(QStringLiteral("ОК"), this);
  ButtonOK->setDefault(true);
  ButtonCancel = new QPushButton(QStringLiteral("Отмена"), this);
  bottom->addWidget(ButtonHelp);
  bottom->addStretch(1);
  for (QPushButton* b : {ButtonAdd, ButtonDelete, ButtonOK, ButtonCancel})
    bottom->addWidget(b);
  // The buttons trigger the actions instead of calling the methods, so button, shortcut and
  // context menu share one path and its enabled state.
  connect(ButtonAdd, &QPushButton::clicked, aAddCut, &QAction::trigger);
  connect(ButtonDelete, &QPushButton::clicked, aDelete, &QAction::trigger);
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

  connect(VTCutList, &QTableWidget::itemSelectionChanged, this, &TFrmCutParams::UpdateButtons);
  connect(VTCutList, &QTableWidget::currentCellChanged, this, [this](int Row, int Col, int, int) {
    UpdateButtons();
    // Moving the focus starts editing the cell reached, as in a spreadsheet.
    QWidget* focus = QApplication::focusWidget();
    // Focus on a descendant of the table means that a cell editor is already open.
    const bool editing = focus && focus != VTCutList && VTCutList->isAncestorOf(focus);
    if (FUpdating || Row < 0 || Col < 0 || editing || !VTCutList->hasFocus())
      return;
    // Editing starts on the next turn of the event loop, once the table has finished changing its
    // current cell. The item is looked up again then, because the row may have disappeared
    // meanwhile, and a destroyed table drops the call.
    QTimer::singleShot(0, VTCutList, [this, Row, Col] {
      if (QTableWidgetItem* item = VTCutList->item(Row, Col))
        VTCutList->editItem(item);
    });
  });
  connect(VTCutList, &QTableWidget::cellClicked, this, &TFrmCutParams::FitColumns);

  // A fresh state holds ctNone, for which there is no button, so the first profile, ctQuarter, is
  // taken.
  if (FState.CurrentType == ctNone)
    FState.CurrentType = ProfileButtons[0].Type;
  if (QAbstractButton* b = BGCutType->button(FState.CurrentType))
    b->setChecked(true);
  // Sets up captions, hidden columns and trajectory buttons before the form has received a list;
  // Prepare repeats this with the real one.
  FillGrid();

  if (TMvrParams* params = MvrParams())
    LoadWindowSizeFromXml(this, params->GetFormParams(FormClassName));
  AfterConstruction();
}

TFrmCutParams::~TFrmCutParams() = default;

// Both accept and reject end here. A refused OK returns before anything is saved and keeps the
// window open; a cancel skips the check but still saves the window size.
void TFrmCutParams::done(int Result)
{
  if (Result == QDialog::Accepted && !CanClose())
    return;
  if (TMvrParams* params = MvrParams())
    SaveWindowSizeToXml(this, params->GetFormParams(FormClassName));
  TForm::done(Result);
}

// Reads the layout and not the group, so the result follows the order on screen and leaves out
// deleted buttons.
std::vector<TCutType> TFrmCutParams::ButtonTypes() const
{
  std::vector<TCutType> types;
  for (int i = 0; i < FButtonsLayout->count(); ++i)
    if (auto* button = qobject_cast<QAbstractButton*>(FButtonsLayout->itemAt(i)->widget()))
      types.push_back(static_cast<TCutType>(BGCutType->id(button)));
  return types;
}

// Must run before the form is shown. A null Filter keeps all profiles, and a negative TrajIndex
// hides the trajectory box. The filter deletes buttons for good, so a form takes a filter once;
// RunChooser makes a new form for each call.
void TFrmCutParams::Prepare(const TCutDocument& ACutList, const TCutTypeFilter* Filter, int TrajIndex)
{
  FCutList.Assign(ACutList);
  rgTraj->setVisible(TrajIndex >= 0);
  if (Filter) {
    bool deleted = false;
    for (const TProfileButton& p : ProfileButtons) {
      if (*Filter & CutTypeBit(p.Type))
        continue;
      QAbstractButton* button = BGCutType->button(p.Type);
      BGCutType->removeButton(button);
      delete button;
      deleted = true;
    }
    if (deleted) {
      // A deleted button takes the group's selection with it.
      BGCutType->setExclusive(false);
      // An exclusive group refuses to uncheck its checked button, so exclusivity is off during
      // this loop.
      for (QAbstractButton* b : BGCutType->buttons())
        b->setChecked(false);
      BGCutType->setExclusive(true);
    }
  }
  // Once a filter has removed a button nothing is checked, and the first remaining profile wins
  // over the remembered one. With ctQuarter and ctRectangle allowed and ctRectangle remembered,
  // the form opens on ctQuarter and the state is overwritten.
  if (!BGCutType->checkedButton()) {
    const std::vector<TCutType> types = ButtonTypes();
    if (!types.empty()) {
      FState.CurrentType = types.front();
      BGCutType->button(types.front())->setChecked(true);
    }
  }
  // Without a trajectory the index starts at 2, which RebuildTrajectory keeps for ctRectangle with
  // its three choices and resets to 0 for ctQuarter with two.
  FTrajIndex = TrajIndex >= 0 ? TrajIndex : 2;
  FillGrid();
}

// FActiveCuts points into the form's own list, so the chosen record is turned into its position
// and looked up in ACutList after the copy, which relies on Assign keeping the order. The result
// belongs to ACutList; it is nullptr if no row is current, though the list is still copied.
TCutParams* TFrmCutParams::Finish(TCutDocument& ACutList)
{
  const int row = VTCutList->currentRow();
  int index = -1;
  if (row >= 0 && row < static_cast<int>(FActiveCuts.size())) {
    for (size_t i = 0; i < FCutList.Count(); ++i)
      if (&FCutList[i] == FActiveCuts[static_cast<size_t>(row)])
        index = static_cast<int>(i);
  }
  ACutList.Assign(FCutList);
  return index >= 0 && static_cast<size_t>(index) < ACutList.Count() ? &ACutList[static_cast<size_t>(index)] : nullptr;
}

int TFrmCutParams::TrajectoryIndex() const
{
  return FTrajIndex;
}

namespace {

// On cancel neither ACutList nor TrajOut is touched.
TCutParams* RunChooser(TCutDocument& ACutList, const TCutTypeFilter* Filter, int TrajIndex, int* TrajOut,
                       TCutChooserState& State)
{
  TFrmCutParams form(State);
  form.Prepare(ACutList, Filter, TrajIndex);
  if (form.exec() != QDialog::Accepted)
    return nullptr;
  if (TrajOut)
    *TrajOut = form.TrajectoryIndex();
  return form.Finish(ACutList);
}

} // namespace

TCutParams* TFrmCutParams::ChooseCut(TCutDocument& ACutList, TCutTrajectoryMode& TrajMode, TCutChooserState& State)
{
  int traj = TrajMode;
  TCutParams* chosen = RunChooser(ACutList, nullptr, traj, &traj, State);
  // The mode changes only together with a chosen cut, and the button index is held within 0 to 2
  // before the cast.
  if (chosen)
    TrajMode = static_cast<TCutTrajectoryMode>(std::clamp(traj, 0, 2));
  return chosen;
}

// The -1 hides the trajectory box, and no index is handed back.
TCutParams* TFrmCutParams::ChooseCut(TCutDocument& ACutList, TCutTypeFilter Filter, TCutChooserState& State)
{
  return RunChooser(ACutList, &Filter, -1, nullptr, State);
}

// Only rectangular grooves can be seen and edited; cuts of other types stay in the form's copy and
// return with the list on OK.
TCutParams* TFrmCutParams::ChooseCutBox(TCutDocument& ACutList, TCutChooserState& State)
{
  return ChooseCut(ACutList, CutTypeBit(ctRectangle), State);
}

TCutParams* TFrmCutParams::ChooseCutCabinet(TCutDocument& ACutList, TCutChooserState& State)
{
  return ChooseCut(ACutList, CutTypeBit(ctQuarter) | CutTypeBit(ctRectangle), State);
}

TCutParams* TFrmCutParams::ChooseEdgeCut(TCutDocument& ACutList, TCutChooserState& State)
{
  return ChooseCut(ACutList, CutTypeBit(ctButtEnd), State);
}

TCutParams* TFrmCutParams::ChooseCabinetAngle(TCutDocument& ACutList, TCutChooserState& State)
{
  return ChooseCut(ACutList, CutTypeBit(ctFlatFaceA), State);
}

void TFrmCutParams::SelectType(TCutType Type)
{
  FState.CurrentType = Type;
  // After a click the button is already checked; this keeps it in step when the type is set from
  // code.
  if (QAbstractButton* b = BGCutType->button(Type))
    b->setChecked(true);
  FillGrid();
}

bool TFrmCutParams::IsColumnVisible(TCutColumnTag Tag) const
{
  return ColumnVisibleFor(Tag, FState.CurrentType);
}

// An empty result means "not given", and CanClose refuses it. A depth of 0 or -4 therefore shows
// as blank, while the offset of a ctFreeForm cut shows even when it is 0 or negative.
std::string TFrmCutParams::CellText(const TCutParams& Cut, TCutColumnTag Tag) const
{
  switch (Tag) {
  case cttName:
    return Cut.Name();
  case cttSign:
    return Cut.Sign();
  case cttFragment:
    return Cut.Fragment();
  default:
    break;
  }
  double scratch = 0;
  // The cast does not lead to a change of the record: NumberOf only calls getters and returns the
  // address of scratch.
  const double value = *NumberOf(const_cast<TCutParams&>(Cut), Tag, scratch);
  // A free-form profile may be shifted either way, and by nothing.
  const bool always = Tag == cttOffset && Cut.CutType() == ctFreeForm;
  return value > 0 || always ? FloatToStrDigits(value) : std::string();
}

void TFrmCutParams::RebuildTrajectory()
{
  const TCutType type = FState.CurrentType;
  rgTraj->setEnabled(type != ctPocket);
  // buttons() returns a list of its own, so removing from the group inside the loop does not
  // disturb the iteration.
  for (QAbstractButton* b : FTrajButtons->buttons()) {
    FTrajButtons->removeButton(b);
    delete b;
  }
  std::vector<std::string> items = {"Вдоль контура панели", "На элемент контура"};
  if (type == ctRectangle || type == ctFreeForm || type == ctFreeFormDepth)
    items.push_back("Произвольная");
  // The third choice exists only for some profiles. Going from ctRectangle with index 2 to
  // ctQuarter leaves two items, so the index becomes 0, and it stays 0 on the way back.
  if (FTrajIndex < 0 || FTrajIndex >= static_cast<int>(items.size()))
    FTrajIndex = 0;
  auto* grid = static_cast<QGridLayout*>(rgTraj->layout());
  for (size_t i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(ToQt(TranslateText(items[i])), rgTraj);
    FTrajButtons->addButton(button, static_cast<int>(i));
    grid->addWidget(button, 0, static_cast<int>(i));
  }
  FTrajButtons->button(FTrajIndex)->setChecked(true);
}

// Row must be a valid index into FActiveCuts; FillGrid and EndEdit ensure this.
void TFrmCutParams::ShowRow(int Row)
{
  const TCutParams& cut = *FActiveCuts[static_cast<size_t>(Row)];
  for (int col = 0; col < ColumnCount; ++col) {
    SetGridCell(VTCutList, Row, col, CellText(cut, static_cast<TCutColumnTag>(col)));
    // Relies on SetGridCell having left an item in the cell. The address is good only as long as
    // the record stays in FCutList.
    VTCutList->item(Row, col)->setData(CutRole, QVariant::fromValue(reinterpret_cast<quintptr>(&cut)));
  }
}

// Rebuilds the grid for the current type. The pointers in FActiveCuts are borrowed from FCutList,
// and the first row becomes current whatever was selected before.
void TFrmCutParams::FillGrid()
{
  // Keeps the currentCellChanged handler from opening an editor while the rows are being replaced.
  FUpdating = true;
  const TCutType type = FState.CurrentType;
  const bool freeForm = type == ctFreeForm || type == ctFreeFormDepth;
  // Free-form rows are taller to leave room for the fragment preview that the delegate paints.
  VTCutList->verticalHeader()->setDefaultSectionSize(freeForm ? 40 : 18);
  VTCutList->clearContents();
  FActiveCuts.clear();
  QStringList captions;
  for (int col = 0; col < ColumnCount; ++col) {
    std::string caption = ColumnCaptions[static_cast<size_t>(col)];
    if (col == cttOffset && type == ctFreeForm)
      caption = "Смещение (dy)";
    captions << ToQt(TranslateText(caption));
    VTCutList->setColumnHidden(col, !ColumnVisibleFor(static_cast<TCutColumnTag>(col), type));
  }
  VTCutList->setHorizontalHeaderLabels(captions);
  RebuildTrajectory();
  for (const auto& cut : FCutList)
    if (cut->CutType() == type)
      FActiveCuts.push_back(cut.get());
  VTCutList->setRowCount(static_cast<int>(FActiveCuts.size()));
  for (int row = 0; row < VTCutList->rowCount(); ++row)
    ShowRow(row);
  if (!FActiveCuts.empty()) {
    VTCutList->setCurrentCell(0, 0);
    VTCutList->selectRow(0);
  }
  FUpdating = false;
  // An empty list sets no current cell, so the buttons are refreshed here and not left to the
  // table's signals.
  UpdateButtons();
  FitColumns();
}

// OK needs a current row backed by a record, so with no cuts of the shown type the form can only
// be cancelled.
void TFrmCutParams::UpdateButtons()
{
  const bool focused = VTCutList->currentRow() >= 0 && VTCutList->currentRow() < static_cast<int>(FActiveCuts.size());
  ButtonOK->setEnabled(focused);
  ButtonDelete->setEnabled(focused);
  aDelete->setEnabled(focused);
}

// Each visible column gets its widest text, header included, plus 15 pixels: 80 becomes 95. The
// header items must exist already, which FillGrid ensures by setting the labels first.
void TFrmCutParams::FitColumns()
{
  const QFontMetrics metrics(VTCutList->font());
  for (int col = 0; col < ColumnCount; ++col) {
    if (VTCutList->isColumnHidden(col))
      continue;
    int width = metrics.horizontalAdvance(VTCutList->horizontalHeaderItem(col)->text());
    for (int row = 0; row < VTCutList->rowCount(); ++row)
      if (const QTableWidgetItem* item = VTCutList->item(row, col))
        width = std::max(width, metrics.horizontalAdvance(item->text()));
    VTCutList->setColumnWidth(col, width + 15);
  }
}

void TFrmCutParams::AddCut()
{
  auto cut = std::make_unique<TCutParams>();
  cut->SetCutType(FState.CurrentType);
  FCutList.Add(std::move(cut));
  FillGrid();
  // FillGrid has just selected the first row; the new cut is taken to be the last one, which
  // relies on Add appending.
  const int last = VTCutList->rowCount() - 1;
  VTCutList->setCurrentCell(last, std::max(0, VTCutList->currentColumn()));
  VTCutList->selectRow(last);
  // Opens the editor only when the form is on screen.
  if (isVisible())
    VTCutList->editItem(VTCutList->currentItem());
}

// Deletes the selected rows, or the current row if none is selected.
void TFrmCutParams::DeleteCuts()
{
  std::set<int> rows;
  for (const QModelIndex& index : VTCutList->selectionModel()->selectedRows())
    rows.insert(index.row());
  if (rows.empty() && VTCutList->currentRow() >= 0)
    rows.insert(VTCutList->currentRow());
  // FActiveCuts is not shortened during the loop, so the row numbers stay valid. The set holds
  // each row once, so the pointer of a deleted record is not used again before FillGrid drops it.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if (*it >= static_cast<int>(FActiveCuts.size()))
      continue;
    const TCutParams* cut = FActiveCuts[static_cast<size_t>(*it)];
    // A grid row is not a position in the full list, so the record is found by address. In a list
    // of one quarter and two rectangles, row 1 of the rectangles is record 2.
    for (size_t i = 0; i < FCutList.Count(); ++i)
      if (&FCutList[i] == cut) {
        FCutList.Delete(i);
        break;
      }
  }
  FillGrid();
}

// Reached when an editor closes and from its choice button. An empty name or sign keeps the old
// value, whereas an empty fragment is stored and clears it.
void TFrmCutParams::EndEdit(int Row, TCutColumnTag Tag, const std::string& Text)
{
  // An edit can end after its row has gone, and is then ignored.
  if (Row < 0 || Row >= static_cast<int>(FActiveCuts.size()))
    return;
  TCutParams& cut = *FActiveCuts[static_cast<size_t>(Row)];
  switch (Tag) {
  case cttName:
    if (!Text.empty())
      cut.SetName(Text);
    break;
  case cttSign:
    if (!Text.empty()) {
      // The sign is compared with cuts of all types, leaving out the record itself by address. A
      // duplicate brings a message, and the sign is stored all the same.
      const bool taken = std::any_of(FCutList.begin(), FCutList.end(), [&](const auto& Other) {
        return Other.get() != &cut && Other->Sign() == Text;
      });
      if (taken)
        TDialogs::MsgBox(TranslateText("Паз с таким обозначением уже существует"));
      cut.SetSign(Text);
    }
    break;
  case cttFragment:
    cut.SetFragment(Text);
    break;
  default: {
    double value = 0;
    bool ok = false;
    try {
      ok = CalcExpression(Text, value);
    } catch (const std::exception&) {
      ok = false; // a division by zero and the like keep the old value
    }
    // A negative result is stored too, but CellText shows it as blank except for a ctFreeForm
    // offset, so OK is refused until it is replaced.
    if (ok)
      SetNumber(cut, Tag, value);
    break;
  }
  }
  // Reading the cell back from the record also restores the old text after a rejected entry.
  ShowRow(Row);
  FitColumns();
}

// Returns Current on a library error or when no name was picked, which the editor's button treats
// as no change. A name already in use brings a message but is still returned.
std::string TFrmCutParams::ChooseName(int Row, const std::string& Current)
{
  std::string name;
  try {
    if (FState.CurrentType == ctPocket)
      GetPocketNameFromBase(name);
    else
      GetCutNameFromBase(name);
  } catch (const EMakerLibraryError& e) {
    TDialogs::ErrBox(e.what());
    return Current;
  }
  if (name.empty())
    return Current;
  // With a row out of range self is null, and every cut is compared.
  const TCutParams* self =
      Row >= 0 && Row < static_cast<int>(FActiveCuts.size()) ? FActiveCuts[static_cast<size_t>(Row)] : nullptr;
  const bool taken = std::any_of(FCutList.begin(), FCutList.end(),
                                 [&](const auto& Other) { return Other.get() != self && Other->Name() == name; });
  if (taken)
    TDialogs::MsgBox(TranslateText(FState.CurrentType == ctPocket ? "Выемка с таким названием уже существует"
                                                                   : "Паз с таким названием уже существует"));
  return name;
}

std::string TFrmCutParams::ChooseFragment(const std::string& Current)
{
  std::string file = Current;
  return OpenFileDialog(OFRW, file) ? file : Current;
}

// Checks only the cuts of the shown type and only its visible columns. A ctRounding cut with a
// name and a sign but radius 0 keeps the form open, while unfinished cuts of other types do not.
bool TFrmCutParams::CanClose()
{
  for (int row = 0; row < static_cast<int>(FActiveCuts.size()); ++row)
    for (int col = 0; col < ColumnCount; ++col) {
      if (VTCutList->isColumnHidden(col))
        continue;
      if (CellText(*FActiveCuts[static_cast<size_t>(row)], static_cast<TCutColumnTag>(col)).empty()) {
        TDialogs::MsgBox(TranslateText("Введите все параметры пазов"));
        return false;
      }
    }
  return true;
}
