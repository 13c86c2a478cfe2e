/*
 * Three nested settings frames move drawing options between parameter objects and Qt controls. The
 * assembly frame holds a model-view frame, and the outermost frame holds an assembly frame, so a
 * load or save started outside runs inwards. Controls are built in the constructors, filled by
 * LoadParams and read back by SaveParams; the mask list and the line colour live in fields of
 * their own, which widgets mirror. LoadParams also hides controls by the interface switches, so it
 * decides what the user can reach as well as what is shown.
 */
#include "drawings/widgets/ModelViewFrames.h"

#include "drawings/settings/DrawingSetOptions.h"
#include "drawings/widgets/ColumnOrderDialog.h"
#include "drawings/widgets/NumberFields.h"
#include "settings/FileDialogKinds.h"
#include "settings/ParamsDrawing.h"
#include "widgets/QtText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Outside any namespace: the macro declares the resource's initialiser.
static void InitSettingsPictures()
{
  // Registers the pictures by hand, because a linker may drop a resource's automatic initialiser
  // when it sits in a static library.
  Q_INIT_RESOURCE(SettingsPictures);
}

namespace {

// Only red, green and blue make the trip between the two colour types; an alpha value would be
// lost.
QColor ToQColor(TColor C) { return QColor(RedOf(C), GreenOf(C), BlueOf(C)); }
TColor FromQColor(const QColor& C) { return RgbColor(C.red(), C.green(), C.blue()); }

// Both scale fields are read through TypedScale, unlike the view offset, which uses
// NumberFieldValue with its own fallback.
double ScaleOf(const QLineEdit* Edit) { return TypedScale(FromQt(Edit->text())); }

// The button is only checkable here; the caller's button group makes the choice exclusive. The
// expanding width lets the buttons of a row share it.
QToolButton* StyleButton(const char* Caption, QWidget* Parent)
{
  auto* b = new QToolButton(Parent);
  b->setText(Caption);
  b->setCheckable(true);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return b;
}

} // namespace

TFrameModelViewParams::TFrameModelViewParams(QWidget* Parent) : TFrame(Parent)
{
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PageControl = new QTabWidget(this);
  PageModel = MakeModelPage();
  PageFast = MakeFastPage();
  PagePositions = MakePositionsPage();
  PageControl->addTab(PageModel, "Модель");
  PageControl->addTab(PageFast, "Крепеж, фурнитура");
  PageControl->addTab(PagePositions, "Позиции");
  layout->addWidget(PageControl);
  FMasks.EditedItem = false;
  PageControl->setCurrentIndex(0);
  PositionPages->setCurrentIndex(0);
  // A fresh check box is off and has emitted no toggled signal, so without this call the controls
  // that depend on it would start enabled.
  PositionsChanged();
  AfterConstruction();
}

QWidget* TFrameModelViewParams::MakeModelPage()
{
  // Created without a parent: addTab in the constructor hands the page to the tab widget, which
  // then owns it.
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  auto* styles = new QHBoxLayout;
  ButtonNoHidden = StyleButton("Без невидимых", page);
  ButtonHiddenThin = StyleButton("Невидимые тонкие", page);
  ButtonFrame = StyleButton("Каркас", page);
  FViewStyles = new QButtonGroup(page);
  // At most one style is down at a time. None is down until a load or a click, and SaveParams
  // leaves ViewStyle alone in that state.
  FViewStyles->setExclusive(true);
  for (QToolButton* b : {ButtonNoHidden, ButtonHiddenThin, ButtonFrame}) {
    FViewStyles->addButton(b);
    styles->addWidget(b);
  }
  v->addLayout(styles);

  auto* hidden = new QGroupBox("Тип невидимых линий", page);
  auto* h = new QHBoxLayout(hidden);
  RadioSolid = new QRadioButton("Сплошные", hidden);
  RadioDotted = new QRadioButton("Пунктирные", hidden);
  // Radio buttons with the same parent exclude each other, so this group box needs no button
  // group; the default gives SaveParams a definite choice before any load.
  RadioSolid->setChecked(true);
  h->addWidget(RadioSolid);
  h->addWidget(RadioDotted);
  h->addStretch(1);
  LabelColor = new QLabel("Цвет", hidden);
  // A QLabel has no clicked signal; eventFilter turns a mouse release on it into the same action
  // as the swatch.
  LabelColor->installEventFilter(this);
  Swatch = new QToolButton(hidden);
  Swatch->setFixedSize(40, 20);
  connect(Swatch, &QToolButton::clicked, this, &TFrameModelViewParams::ChooseColor);
  h->addWidget(LabelColor);
  h->addWidget(Swatch);
  v->addWidget(hidden);

  CheckGabarits = new QCheckBox("Габаритные размеры", page);
  CheckBlocks = new QCheckBox("Записывать блоками", page);
  CheckTexture = new QCheckBox("Направление текстуры", page);
  v->addWidget(CheckGabarits);
  v->addWidget(CheckBlocks);
  // The label and the field share one panel so that LoadParams can hide both with a single call.
  PanelMstb = new QWidget(page);
  auto* m = new QHBoxLayout(PanelMstb);
  m->setContentsMargins(0, 0, 0, 0);
  m->addWidget(new QLabel("Масштаб листа", PanelMstb));
  EditMstb = new QLineEdit(PanelMstb);
  // The limit holds for text set from code too: QLineEdit cuts a longer text to its first six
  // characters.
  EditMstb->setMaxLength(6);
  EditMstb->setFixedWidth(70);
  // The filter becomes a child of the field and is deleted with it, so no pointer is kept. The
  // flags allow a decimal separator and let Enter through.
  new TNumberFieldFilter(EditMstb, true, true);
  m->addWidget(EditMstb);
  m->addStretch(1);
  v->addWidget(PanelMstb);
  v->addWidget(CheckTexture);
  v->addStretch(1);
  // Takes the colour of a default parameter set, so that FColor is usable before the first load.
  // It must come after the swatch is created, since SetColor draws on it.
  SetColor(ToQColor(TMvrModelViewParams().HideLinesColor));
  return page;
}

QWidget* TFrameModelViewParams::MakeFastPage()
{
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  auto* style = new QGroupBox("Способ отрисовки", page);
  auto* s = new QVBoxLayout(style);
  RadioBodyAndHoles = new QRadioButton("Отверстия и тело", style);
  RadioOnlyBody = new QRadioButton("Только тело, если есть (иначе только отверстия)", style);
  RadioBodyAndHoles->setChecked(true);
  s->addWidget(RadioBodyAndHoles);
  s->addWidget(RadioOnlyBody);
  v->addWidget(style);
  GroupFastMstb = new QGroupBox("Масштаб крепежа", page);
  auto* f = new QHBoxLayout(GroupFastMstb);
  EditFastMstb = new QLineEdit(GroupFastMstb);
  EditFastMstb->setMaxLength(6);
  EditFastMstb->setFixedWidth(70);
  new TNumberFieldFilter(EditFastMstb, true, true);
  f->addWidget(EditFastMstb);
  f->addStretch(1);
  v->addWidget(GroupFastMstb);
  // An explicit hide survives the showing of the parent page, so the group stays out of sight
  // until LoadParams decides otherwise.
  GroupFastMstb->hide();
  v->addStretch(1);
  return page;
}

QWidget* TFrameModelViewParams::MakePositionsPage()
{
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  CheckPositions = new QCheckBox("Ставить позиции", page);
  // Connected before the dependent controls exist: checking the box inside this method would run
  // PositionsChanged on null pointers.
  connect(CheckPositions, &QCheckBox::toggled, this, &TFrameModelViewParams::PositionsChanged);
  v->addWidget(CheckPositions);
  PositionPages = new QTabWidget(page);
  v->addWidget(PositionPages, 1);

  auto* show = new QWidget;
  auto* sv = new QVBoxLayout(show);
  auto* type = new QHBoxLayout;
  LabelPositionsType = new QLabel("Вид позиций", show);
  ComboPositionsType = new QComboBox(show);
  // The item order is the stored value: index 0, 1 or 2 goes straight into PositionsType, so items
  // must not be reordered or inserted in between.
  ComboPositionsType->addItems({"спецзнак", "текст в окружности", "текст в окружности с выноской"});
  type->addWidget(LabelPositionsType);
  type->addWidget(ComboPositionsType, 1);
  sv->addLayout(type);
  GroupPositionsFor = new QGroupBox("Ставить позиции", show);
  auto* g = new QVBoxLayout(GroupPositionsFor);
  CheckForFast = new QCheckBox("для крепежа", GroupPositionsFor);
  CheckForDetails = new QCheckBox("для деталей", GroupPositionsFor);
  CheckForAsm = new QCheckBox("для сборок", GroupPositionsFor);
  for (QCheckBox* c : {CheckForFast, CheckForDetails, CheckForAsm})
    g->addWidget(c);
  sv->addWidget(GroupPositionsFor);
  CheckDeleteDuplicates = new QCheckBox("Убирать одинаковые позиции на видах", show);
  sv->addWidget(CheckDeleteDuplicates);
  sv->addStretch(1);
  PositionPages->addTab(show, "Отображение");

  auto* filter = new QWidget;
  auto* fv = new QVBoxLayout(filter);
  auto* masks = new QGroupBox("Исключать по маске", filter);
  auto* mv = new QVBoxLayout(masks);
  ListMasks = new QListWidget(masks);
  mv->addWidget(ListMasks, 1);
  auto* row = new QHBoxLayout;
  EditMask = new QLineEdit(masks);
  EditMask->setToolTip("Маска\n* замена нескольких символов\n? замена одного символа\n\nПример: Гвозд?1*");
  // Lets eventFilter catch Enter in the mask field before it can travel on to the surrounding
  // dialog.
  EditMask->installEventFilter(this);
  ButtonAddMask = new QPushButton("+", masks);
  ButtonDeleteMask = new QPushButton("-", masks);
  for (QPushButton* b : {ButtonAddMask, ButtonDeleteMask})
    b->setFixedWidth(28);
  row->addWidget(EditMask, 1);
  row->addWidget(ButtonAddMask);
  row->addWidget(ButtonDeleteMask);
  mv->addLayout(row);
  fv->addWidget(masks);
  PositionPages->addTab(filter, "Фильтрация");
  connect(ButtonAddMask, &QPushButton::clicked, this, &TFrameModelViewParams::AddMask);
  connect(ButtonDeleteMask, &QPushButton::clicked, this, &TFrameModelViewParams::DeleteMask);
  // itemClicked comes from user clicks only, so the setCurrentRow in ShowMasks does not end up in
  // MaskClicked.
  connect(ListMasks, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* Item) { MaskClicked(ListMasks->row(Item)); });
  return page;
}

bool TFrameModelViewParams::eventFilter(QObject* Watched, QEvent* Event)
{
  // The release of whichever mouse button opens the dialog, as the button is not examined.
  if (Watched == LabelColor && Event->type() == QEvent::MouseButtonRelease) {
    ChooseColor();
    return true;
  }
  if (Watched == EditMask && Event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(Event)->key();
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter. Returning true
    // consumes the press, which would otherwise reach the dialog and could trigger its default
    // button.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      MaskEnter();
      return true;
    }
  }
  return TFrame::eventFilter(Watched, Event);
}

// FColor is what SaveParams writes and the icon is only its picture, so colour changes go through
// here to keep the two in step. The 36 by 14 fill leaves a margin inside the 40 by 20 button.
void TFrameModelViewParams::SetColor(const QColor& Color)
{
  FColor = Color;
  QPixmap fill(36, 14);
  fill.fill(Color);
  Swatch->setIcon(QIcon(fill));
  Swatch->setIconSize(fill.size());
}

// The dialog starts from the current colour and works on a local copy; when it returns false, the
// frame's colour is untouched.
void TFrameModelViewParams::ChooseColor()
{
  TColor c = FromQColor(FColor);
  if (ExecColorDialog(c))
    SetColor(ToQColor(c));
}

// Switching positions off only disables these controls. Their values stay and are still saved, and
// the mask page remains usable.
void TFrameModelViewParams::PositionsChanged()
{
  const bool on = CheckPositions->isChecked();
  // The three boxes inside the group are listed as well as the group itself. Qt keeps an
  // explicitly disabled child disabled when its parent is enabled again, so all of them have to be
  // switched in both directions.
  for (QWidget* w : std::initializer_list<QWidget*>{LabelPositionsType, ComboPositionsType, GroupPositionsFor,
                                                    CheckForFast, CheckForDetails, CheckForAsm, CheckDeleteDuplicates})
    w->setEnabled(on);
}

// Rebuilds the whole list from FMasks, which keeps row numbers equal to mask indexes. Clearing
// drops the current row, so callers must read it beforehand; a Selected of -1 leaves no row
// current.
void TFrameModelViewParams::ShowMasks(int Selected)
{
  ListMasks->clear();
  for (const std::string& m : FMasks.Masks)
    ListMasks->addItem(ToQt(m));
  ListMasks->setCurrentRow(Selected);
}

// The selected row, or -1 when the current one is not selected.
static int SelectedRow(const QListWidget* List)
{
  // In Qt the current item and the selected item are separate states, and an item can be current
  // without being selected.
  return List->currentItem() && List->currentItem()->isSelected() ? List->currentRow() : -1;
}

// When Add refuses the text, it stays in the field and the list is not redrawn. After a success
// the same row number is selected again and the field is ready for the next mask.
void TFrameModelViewParams::AddMask()
{
  if (!FMasks.Add(FromQt(EditMask->text())))
    return;
  // The argument is evaluated before ShowMasks clears the list, so it still sees the old
  // selection.
  ShowMasks(SelectedRow(ListMasks));
  EditMask->clear();
  EditMask->setFocus();
}

// Does nothing without a selected row. FMasks.Delete returns the row to select afterwards, and the
// field is emptied because it may still show the deleted mask.
void TFrameModelViewParams::DeleteMask()
{
  const int row = SelectedRow(ListMasks);
  if (row < 0)
    return;
  ShowMasks(FMasks.Delete(row));
  EditMask->clear();
}

void TFrameModelViewParams::MaskClicked(int Row)
{
  // QListWidget::row gives -1 for an item it does not hold, and the method can also be called
  // directly, so the row is checked before it is used as an index into the masks.
  if (Row >= 0 && Row < ListMasks->count())
    EditMask->setText(ToQt(FMasks.Click(Row)));
}

void TFrameModelViewParams::MaskEnter()
{
  // Takes the current row even if it is not selected, unlike AddMask and DeleteMask. It is read
  // before ShowMasks clears the list.
  const int row = ListMasks->currentRow();
  const bool added = FMasks.Enter(FromQt(EditMask->text()), row);
  ShowMasks(row);
  // The list is redrawn either way, but the text is cleared only when Enter reports an added mask.
  if (added) {
    EditMask->clear();
    EditMask->setFocus();
  }
}

// Fills every page first and applies the interface switches last. Hidden controls are filled too,
// since SaveParams still reads nearly all of them.
void TFrameModelViewParams::LoadParams(const TMvrModelViewParams& Params)
{
  // Checking one button releases the others through the exclusive group. A value outside 1 to 3
  // leaves the buttons as they were.
  switch (Params.ViewStyle) {
  case 1:
    ButtonFrame->setChecked(true);
    break;
  case 2:
    ButtonNoHidden->setChecked(true);
    break;
  case 3:
    ButtonHiddenThin->setChecked(true);
    break;
  default:
    break;
  }
  SetColor(ToQColor(Params.HideLinesColor));
  (Params.HideLinesStyle == 1 ? RadioDotted : RadioSolid)->setChecked(true);
  CheckGabarits->setChecked(Params.ShowGabaritSizes);
  CheckTexture->setChecked(Params.DrawPanelsTextureDirection);
  CheckBlocks->setChecked(Params.MakeObjectsBlocks);
  EditMstb->setText(NumberFieldText(Params.DrawMstb));
  EditFastMstb->setText(NumberFieldText(Params.FastenerScale));
  (Params.FastDrawStyle == fdsOnlyBody ? RadioOnlyBody : RadioBodyAndHoles)->setChecked(true);
  CheckPositions->setChecked(Params.PositionsEnabled);
  // A stored type outside the list is pulled to its nearest end: with three items, 5 selects index
  // 2 and -1 selects index 0. The next save writes the clamped value.
  ComboPositionsType->setCurrentIndex(std::clamp(Params.PositionsType, 0, ComboPositionsType->count() - 1));
  CheckForFast->setChecked(Params.PositionsForFast);
  CheckForDetails->setChecked(Params.PositionsForDetails);
  CheckForAsm->setChecked(Params.PositionsForAsm);
  CheckDeleteDuplicates->setChecked(Params.PositionsDeleteDuplicates);
  // Buttons and Enter work on FMasks from here on; the parameter object sees the changes only at
  // SaveParams.
  FMasks.Masks = Params.PositionsExceptions;
  ShowMasks(-1);
  // setChecked emits toggled only when the state changes, so this covers a load that leaves the
  // box as it was.
  PositionsChanged();

  // The switches only take controls away: what one load hid stays hidden.
  if (!Params.InterWithGagSizes)
    CheckGabarits->hide();
  // Hiding this box also makes SaveParams leave MakeObjectsBlocks untouched.
  if (!Params.InterWithObjInBlocks)
    CheckBlocks->hide();
  if (!Params.InterWithMstbView)
    PanelMstb->hide();
  if (!Params.InterWithMstbFast)
    FFastMstbHidden = true;
  // The fastener scale starts hidden: a load asking for it shows it, unless an
  // earlier load took it away.
  GroupFastMstb->setHidden(FFastMstbHidden);
  // Pages are looked up by widget rather than by a fixed number. A hidden tab keeps its index, so
  // hiding one does not shift the others.
  if (!Params.InterPositions)
    PageControl->setTabVisible(PageControl->indexOf(PagePositions), false);
  if (!Params.InterFast)
    PageControl->setTabVisible(PageControl->indexOf(PageFast), false);
}

void TFrameModelViewParams::SaveParams(TMvrModelViewParams& Params)
{
  // With no style button down, ViewStyle keeps the value the caller passed in. The numbers must
  // match the cases in LoadParams.
  if (ButtonFrame->isChecked())
    Params.ViewStyle = 1;
  else if (ButtonHiddenThin->isChecked())
    Params.ViewStyle = 3;
  else if (ButtonNoHidden->isChecked())
    Params.ViewStyle = 2;
  Params.HideLinesColor = FromQColor(FColor);
  Params.HideLinesStyle = RadioDotted->isChecked() ? 1 : 0;
  Params.DrawPanelsTextureDirection = CheckTexture->isChecked();
  Params.ShowGabaritSizes = CheckGabarits->isChecked();
  // isHidden is true only after an explicit hide. isVisible would also be false while another tab
  // is in front, and a change to this option would then be skipped.
  if (!CheckBlocks->isHidden())
    Params.MakeObjectsBlocks = CheckBlocks->isChecked();
  // Scales are read from the text even when their controls are hidden, so a hidden field must have
  // been filled by LoadParams first.
  Params.DrawMstb = ScaleOf(EditMstb);
  Params.FastenerScale = ScaleOf(EditFastMstb);
  Params.FastDrawStyle = RadioOnlyBody->isChecked() ? fdsOnlyBody : fdsBodyAndHoles;
  Params.PositionsEnabled = CheckPositions->isChecked();
  Params.PositionsType = ComboPositionsType->currentIndex();
  Params.PositionsForFast = CheckForFast->isChecked();
  Params.PositionsForDetails = CheckForDetails->isChecked();
  Params.PositionsForAsm = CheckForAsm->isChecked();
  Params.PositionsDeleteDuplicates = CheckDeleteDuplicates->isChecked();
  Params.PositionsExceptions = FMasks.Masks;
}

// The frame has no Qt parent, so the returned pointer is its sole owner. If it is placed under a
// parent widget, it must be destroyed or released before that parent deletes its children.
std::unique_ptr<IModelViewParamsFrame> MakeModelViewParamsFrame()
{
  return std::make_unique<TFrameModelViewParams>();
}

// --- Assembly drawings -----------------------------------------------------------------

TFrameAssemblyParams::TFrameAssemblyParams(QWidget* Parent) : TFrame(Parent)
{
  // Must run before the first UpdateImages, which loads its pixmaps from these resource paths.
  InitSettingsPictures();
  // The assembly's own options on the left, how its views are drawn on the right.
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(0, 0, 0, 0);
  auto* v = new QVBoxLayout;
  h->addLayout(v);
  CheckCreate = new QCheckBox("Создавать сборочный чертеж", this);
  v->addWidget(CheckCreate);
  GroupObjects = new QGroupBox(this);
  auto* o = new QVBoxLayout(GroupObjects);
  RadioAllObjects = new QRadioButton("на все объекты", GroupObjects);
  RadioSelectedObjects = new QRadioButton("только на выделенные объекты, если есть", GroupObjects);
  RadioAllObjects->setChecked(true);
  o->addWidget(RadioAllObjects);
  o->addWidget(RadioSelectedObjects);
  v->addWidget(GroupObjects);

  auto* views = new QGroupBox("Виды", this);
  auto* g = new QGridLayout(views);
  int column = 0;
  for (auto [button, caption] : {std::pair{&ButtonLeft, "Слева"}, std::pair{&ButtonFront, "Спереди"},
                                 std::pair{&ButtonRight, "Справа"}, std::pair{&ButtonBack, "Сзади"},
                                 std::pair{&ButtonTop, "Сверху"}, std::pair{&ButtonBottom, "Снизу"},
                                 std::pair{&ButtonAxonometric, "Аксоном."}}) {
    auto* b = new QToolButton(views);
    b->setText(caption);
    b->setCheckable(true);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(32, 32));
    connect(b, &QToolButton::toggled, this, [this] { UpdateImages(); });
    // The running index wraps after four columns: index 3 lands in row 0, column 3, and index 4 in
    // row 1, column 0. Seven buttons fill rows 0 and 1, which leaves row 2 for the offset field.
    g->addWidget(b, column / 4, column % 4);
    ++column;
    *button = b;
  }
  // The front view is always drawn.
  ButtonFront->setChecked(true);
  // A click that releases the button is undone at once. The nested setChecked emits toggled again,
  // this time with Down true, so the recursion ends after one step.
  connect(ButtonFront, &QToolButton::toggled, this, [this](bool Down) {
    if (!Down)
      ButtonFront->setChecked(true);
  });
  auto* offset = new QHBoxLayout;
  offset->addWidget(new QLabel("Расстояние между видами", views));
  EditViewOffset = new QLineEdit(views);
  EditViewOffset->setMaxLength(6);
  EditViewOffset->setFixedWidth(70);
  new TNumberFieldFilter(EditViewOffset, true, true);
  offset->addWidget(EditViewOffset);
  offset->addStretch(1);
  g->addLayout(offset, 2, 0, 1, 4);
  v->addWidget(views);
  v->addStretch(1);

  FrameModelView = new TFrameModelViewParams(this);
  h->addWidget(FrameModelView, 1);
  UpdateImages();
  AfterConstruction();
}

void TFrameAssemblyParams::UpdateImages()
{
  for (QToolButton* b : {ButtonLeft, ButtonFront, ButtonRight, ButtonBack, ButtonTop, ButtonBottom, ButtonAxonometric})
    if (b)
      b->setIcon(QIcon(QPixmap(b->isChecked() ? ":/drawings/settings/ViewDown" : ":/drawings/settings/ViewUp")));
}

void TFrameAssemblyParams::LoadParams(TCrDrawingParAssembly& Params)
{
  CheckCreate->setChecked(Params.AssemblyCreate);
  (Params.AssemblyForAllObjects ? RadioAllObjects : RadioSelectedObjects)->setChecked(true);
  TMvrModelViewParams& view = Params.ModelViewParams;
  // The switches are reset before the assembly's own are set. InterFast and InterWithObjInBlocks
  // are not set below and keep what the reset gives them.
  view.ClearInterfaceParams();
  view.InterWithGagSizes = true;
  view.InterWithMstbView = true;
  view.InterWithMstbFast = false;
  view.InterPositions = true;
  // Goes into the caller's object as well as the field. The field is hidden by the switch above,
  // so the user cannot change it and SaveParams reads it back from the text.
  view.FastenerScale = 1.0;
  FrameModelView->LoadParams(view);
  // The front view is pressed whatever Params holds, matching SaveParams, which always includes
  // it.
  ButtonFront->setChecked(true);
  ButtonBack->setChecked(Params.HasView(avBack));
  ButtonLeft->setChecked(Params.HasView(avLeft));
  ButtonRight->setChecked(Params.HasView(avRight));
  ButtonTop->setChecked(Params.HasView(avTop));
  ButtonBottom->setChecked(Params.HasView(avBottom));
  ButtonAxonometric->setChecked(Params.HasView(avStandart));
  EditViewOffset->setText(NumberFieldText(Params.ViewOffset));
  UpdateImages();
}

void TFrameAssemblyParams::SaveParams(TCrDrawingParAssembly& Params)
{
  Params.AssemblyCreate = CheckCreate->isChecked();
  Params.AssemblyForAllObjects = RadioAllObjects->isChecked();
  FrameModelView->SaveParams(Params.ModelViewParams);
  // The set starts with the front view and gains one flag for each pressed button: Left and Top
  // pressed give front, left and top. Views stored earlier are replaced, not merged.
  TAsmViews views = AsmView(avFront);
  for (auto [button, view] : {std::pair{ButtonBack, avBack}, std::pair{ButtonLeft, avLeft},
                              std::pair{ButtonRight, avRight}, std::pair{ButtonTop, avTop},
                              std::pair{ButtonBottom, avBottom}, std::pair{ButtonAxonometric, avStandart}})
    if (button->isChecked())
      views = TAsmViews(views | AsmView(view));
  Params.AsmViews = views;
  double offset = 0;
  // Text that is not a number saves as 10; a typed 0 is a number and stays 0.
  Params.ViewOffset = NumberFieldValue(EditViewOffset->text(), offset) ? offset : 10.0;
}

// Only the group is disabled; the chosen radio button is kept and SaveParams still writes it.
void TFrameAssemblyParams::UpdateSelected(bool Selected) { GroupObjects->setEnabled(Selected); }

// --- Assembly drawings of doors, drawers and blocks --------------------------------------

TFrameAssemblyOnBlockParams::TFrameAssemblyOnBlockParams(QWidget* Parent)
    : TFrame(Parent), ColumnOrderDialog(&EditColumnsOrder)
{
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  PageControl = new QTabWidget(this);
  v->addWidget(PageControl);
  // Needs no parent, because addTab takes ownership.
  FrameAssembly = new TFrameAssemblyParams;
  PageControl->addTab(FrameAssembly, "Сборочный чертеж");
  auto* specif = new QWidget;
  auto* s = new QGridLayout(specif);
  CheckOnPanels = new QCheckBox("Добавлять на лист спецификацию на панели", specif);
  CheckOnAsmFast = new QCheckBox("Добавлять на лист спецификацию на крепеж, фурнитуру, сборки", specif);
  CheckOnProfiles = new QCheckBox("Добавлять на лист спецификацию на профили", specif);
  ButtonFormatPanels = new QPushButton("Настройка колонок таблицы для панелей", specif);
  ButtonFormatAsmFast = new QPushButton("Настройка колонок таблицы для сборок и крепежа", specif);
  ButtonFormatProfiles = new QPushButton("Настройка колонок таблицы для профилей", specif);
  s->addWidget(CheckOnPanels, 0, 0);
  s->addWidget(ButtonFormatPanels, 1, 0);
  s->addWidget(CheckOnAsmFast, 2, 0);
  s->addWidget(ButtonFormatAsmFast, 3, 0);
  s->addWidget(CheckOnProfiles, 4, 0);
  s->addWidget(ButtonFormatProfiles, 5, 0);
  s->setRowStretch(6, 1);
  PageControl->addTab(specif, "Спецификация");
  // The button passes a way to find the format, not the format itself, so a click works on the
  // options loaded last.
  connect(ButtonFormatPanels, &QPushButton::clicked, this, [this] {
    EditFormat([](TCrDrawingParAssemblyOnBlock& P) -> TOutInfoFormat& { return P.SpecifFormatPanels; });
  });
  connect(ButtonFormatAsmFast, &QPushButton::clicked, this, [this] {
    EditFormat([](TCrDrawingParAssemblyOnBlock& P) -> TOutInfoFormat& { return P.SpecifFormatFurnAsm; });
  });
  connect(ButtonFormatProfiles, &QPushButton::clicked, this, [this] {
    EditFormat([](TCrDrawingParAssemblyOnBlock& P) -> TOutInfoFormat& { return P.SpecifFormatProfiles; });
  });
  PageControl->setCurrentIndex(0);
  AfterConstruction();
}

void TFrameAssemblyOnBlockParams::EditFormat(
    const std::function<TOutInfoFormat&(TCrDrawingParAssemblyOnBlock&)>& Format)
{
  // Before the first load there are no options to edit, and the buttons do nothing.
  if (FParams && ColumnOrderDialog)
    ColumnOrderDialog(Format(*FParams), window());
}

void TFrameAssemblyOnBlockParams::LoadParams(TCrDrawingParAssemblyOnBlock& Params)
{
  // Keeps the address, not a copy: Params must stay alive while the format buttons can be clicked,
  // or until another load replaces it.
  FParams = &Params;
  CheckOnPanels->setChecked(Params.SpecificOnPanels);
  CheckOnProfiles->setChecked(Params.SpecificOnProfiles);
  CheckOnAsmFast->setChecked(Params.SpecificOnAsmFast);
  FrameAssembly->LoadParams(Params);
}

// Writes the check boxes and the nested frame's values into the object passed here. Table formats
// are not written, as the buttons work on the object last loaded.
void TFrameAssemblyOnBlockParams::SaveParams(TCrDrawingParAssemblyOnBlock& Params)
{
  Params.SpecificOnPanels = CheckOnPanels->isChecked();
  Params.SpecificOnProfiles = CheckOnProfiles->isChecked();
  Params.SpecificOnAsmFast = CheckOnAsmFast->isChecked();
  FrameAssembly->SaveParams(Params);
}

void TFrameAssemblyOnBlockParams::UpdateSelected(bool Selected) { FrameAssembly->UpdateSelected(Selected); }
