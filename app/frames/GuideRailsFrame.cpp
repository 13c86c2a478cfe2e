/*
 * Edits the rail lengths of a drawer type on copies: LoadParams clones the lengths and the two
 * rail fasteners out of the params, the handlers change the clones, and SaveParams checks them and
 * writes them back sorted by length. The row picked in the lengths grid decides which rail
 * ShowRail hands to the size grids, hole frames, parts frame and material selector. Those receive
 * pointers into the rail, so FCurRail must point into FRails or be null. FFilling and the signal
 * blockers keep the code's own filling of a grid from being taken for typing. Without a prior
 * LoadParams, SaveParams has no params to write to.
 */
#include "app/frames/GuideRailsFrame.h"

#include "app/frames/HoleListFrame.h"
#include "app/frames/PartsFrames.h"
#include "boxes/BoxCustom.h"
#include "boxes/BoxParams.h"
#include "draft2d/base/NumberTexts.h"
#include "furniture/ParamFastener.h"
#include "persistence/XBSDoc.h"
#include "services/Localization.h"
#include "services/NumberText.h"
#include "widgets/QtText.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Sizes shown per list, in grid columns 1 to 10; column 0 holds the caption, so column n shows
// Sizes[n - 1].
constexpr int SizeColumns = 10;
// The tags tell the two fastener grids apart in the shared handlers; a tag other than NicheTag is
// taken as the box.
constexpr int NicheTag = 1;
constexpr int BoxTag = 2;

// Copies by a round trip through a temporary document, so the copy carries what SaveTo writes and
// LoadFrom reads back. A field added to the rail has to go through both, or it is lost on load, on
// copying parameters and on save.
std::unique_ptr<TBoxGuideRail> CloneRail(const TBoxGuideRail& Source)
{
  TXBSDoc temp;
  Source.SaveTo(&temp);
  auto rail = std::make_unique<TBoxGuideRail>();
  rail->LoadFrom(&temp);
  return rail;
}

void SetEditable(QTableWidgetItem* Item, bool Editable)
{
  // Changing flags makes the grid emit itemChanged just as typing does, so callers block the
  // grid's signals around this.
  Item->setFlags(Editable ? (Item->flags() | Qt::ItemIsEditable) : (Item->flags() & ~Qt::ItemIsEditable));
}

// The mark belongs to the whole grid and is not touched by ShowFastInGrid: it stays until
// LoadParams, or until SaveParams finds a fastener chosen.
void SetGridError(QTableWidget* Grid, bool Failed)
{
  Grid->setStyleSheet(Failed ? QStringLiteral("QTableWidget { background-color: #00ffff; }") : QString());
}

QTableWidget* NewGrid(QWidget* Parent, const char* Name)
{
  auto* grid = new QTableWidget(Parent);
  grid->setObjectName(QString::fromLatin1(Name));
  grid->verticalHeader()->hide();
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  return grid;
}

// Content moves from its old parent into the group, which owns it from then on; the caller puts
// the group, not Content, into its own layout.
QGroupBox* NewGroup(QWidget* Parent, const char* Caption, QWidget* Content)
{
  auto* group = new QGroupBox(QString::fromUtf8(Caption), Parent);
  auto* layout = new QVBoxLayout(group);
  Content->setParent(group);
  layout->addWidget(Content);
  return group;
}

QToolButton* NewToolButton(QWidget* Parent, const char* Text, const char* Hint)
{
  auto* button = new QToolButton(Parent);
  button->setText(QString::fromUtf8(Text));
  button->setToolTip(QString::fromUtf8(Hint));
  return button;
}

} // namespace

TFrmBoxGuideRails::TFrmBoxGuideRails(QWidget* Parent) : TFrame(Parent)
{
  setObjectName(QStringLiteral("FrmBoxGuideRails"));
  auto* layout = new QHBoxLayout(this);

  // The lengths.
  auto* sizesGroup = new QGroupBox(QStringLiteral("Типоразмеры"), this);
  layout->addWidget(sizesGroup);
  auto* sizesLayout = new QVBoxLayout(sizesGroup);
  auto* buttons = new QHBoxLayout;
  sizesLayout->addLayout(buttons);
  ButtonAdd = NewToolButton(sizesGroup, "+", "Добавить");
  ButtonInsert = NewToolButton(sizesGroup, "^+", "Вставить");
  ButtonDelete = NewToolButton(sizesGroup, "-", "Удалить");
  ButtonUp = NewToolButton(sizesGroup, "↑", "Переместить вверх");
  ButtonDown = NewToolButton(sizesGroup, "↓", "Переместить вниз");
  for (QToolButton* b : {ButtonAdd, ButtonInsert, ButtonDelete, ButtonUp, ButtonDown})
    buttons->addWidget(b);
  connect(ButtonAdd, &QToolButton::clicked, this, &TFrmBoxGuideRails::AddRail);
  connect(ButtonInsert, &QToolButton::clicked, this, &TFrmBoxGuideRails::InsertRail);
  connect(ButtonDelete, &QToolButton::clicked, this, &TFrmBoxGuideRails::DeleteRail);
  connect(ButtonUp, &QToolButton::clicked, this, &TFrmBoxGuideRails::MoveRailUp);
  connect(ButtonDown, &QToolButton::clicked, this, &TFrmBoxGuideRails::MoveRailDown);
  StringGridSizesList = NewGrid(sizesGroup, "StringGridSizesList");
  StringGridSizesList->setColumnCount(2);
  StringGridSizesList->setColumnWidth(0, 40);
  // Mouse events of a table arrive at its viewport, not at the table itself, so the filter sits
  // there.
  StringGridSizesList->viewport()->installEventFilter(this);
  // Without the minus sign: a length has to be above zero to pass SaveParams.
  TNumKeyFilter::Install(StringGridSizesList, false);
  sizesLayout->addWidget(StringGridSizesList, 1);
  PopupMenuRails = new QMenu(this);
  connect(PopupMenuRails->addAction(QStringLiteral("Добавить")), &QAction::triggered, this,
          &TFrmBoxGuideRails::AddRail);
  connect(PopupMenuRails->addAction(QStringLiteral("Вставить")), &QAction::triggered, this,
          &TFrmBoxGuideRails::InsertRail);
  connect(PopupMenuRails->addAction(QStringLiteral("Удалить")), &QAction::triggered, this,
          &TFrmBoxGuideRails::DeleteRail);
  connect(StringGridSizesList, &QTableWidget::currentCellChanged, this,
          [this](int Row, int Col, int, int) { SizesCellChanged(Row, Col); });
  connect(StringGridSizesList, &QTableWidget::itemChanged, this, &TFrmBoxGuideRails::SizesItemChanged);

  // The parameters of the length shown.
  auto* railGroup = new QGroupBox(QStringLiteral("Параметры типоразмера"), this);
  layout->addWidget(railGroup, 1);
  auto* railLayout = new QVBoxLayout(railGroup);
  // Two of the pages added below bear the same caption, so a page has to be found by its widget,
  // as SaveParams does with indexOf, and not by its text.
  PageControlGuidRailsHoles = new QTabWidget(railGroup);
  PageControlGuidRailsHoles->setObjectName(QStringLiteral("PageControlGuidRailsHoles"));
  railLayout->addWidget(PageControlGuidRailsHoles, 1);

  // One menu serves both fastener grids. The actions read FFastMenuTag when triggered, and the
  // grid that opens the menu sets it just before.
  PopupMenuFastDelete = new QMenu(this);
  connect(PopupMenuFastDelete->addAction(QStringLiteral("Выбрать...")), &QAction::triggered, this,
          [this] { ChooseRailFastener(FFastMenuTag); });
  connect(PopupMenuFastDelete->addAction(QStringLiteral("Удалить")), &QAction::triggered, this,
          [this] { DeleteRailFastener(FFastMenuTag); });

  auto makeSizeGrid = [this](QWidget* Parent, const char* Name, const char* Letter) {
    QTableWidget* grid = NewGrid(Parent, Name);
    grid->setColumnCount(SizeColumns + 1);
    grid->setRowCount(1);
    QStringList headers{QString()};
    for (int i = 1; i <= SizeColumns; ++i)
      headers << QString::fromLatin1(Letter) + QString::number(i);
    grid->setHorizontalHeaderLabels(headers);
    grid->setColumnWidth(0, 80);
    for (int i = 1; i <= SizeColumns; ++i)
      grid->setColumnWidth(i, 40);
    TNumKeyFilter::Install(grid, false);
    // The filter catches FocusOut of the grid, a second moment besides itemChanged at which its
    // cells are read into the rail.
    grid->installEventFilter(this);
    connect(grid, &QTableWidget::itemChanged, this, [this, grid](QTableWidgetItem*) {
      // Without this test a fill that let signals through would write half-filled cells back into
      // the rail being shown.
      if (!FFilling)
        SizeGridExit(grid);
    });
    return grid;
  };
  auto makeFastGrid = [this](QWidget* Parent, const char* Name, int Tag) {
    QTableWidget* grid = NewGrid(Parent, Name);
    grid->setProperty("Tag", Tag);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this, Tag](int, int) { ChooseRailFastener(Tag); });
    connect(grid, &QTableWidget::customContextMenuRequested, this, [this, grid, Tag](const QPoint& Pos) {
      FFastMenuTag = Tag;
      // The position comes in viewport coordinates, as for every scroll area, so it is mapped from
      // the viewport; mapping from the grid would shift the menu by the header's height.
      PopupMenuFastDelete->popup(grid->viewport()->mapToGlobal(Pos));
    });
    // Gives the grid its two columns, headers and empty row before any params are loaded.
    ShowFastInGrid(grid, nullptr);
    return grid;
  };

  // The pages are made without a parent; addTab hands each one to the tab widget, which then owns
  // it.
  TabSheetHolesNiche = new QWidget;
  TabSheetHolesNiche->setObjectName(QStringLiteral("TabSheetHolesNiche"));
  {
    auto* l = new QVBoxLayout(TabSheetHolesNiche);
    StringGridHolesNiche = makeSizeGrid(TabSheetHolesNiche, "StringGridHolesNiche", "L");
    l->addWidget(NewGroup(TabSheetHolesNiche, "Список длин", StringGridHolesNiche));
    ImageSec = new QLabel(TabSheetHolesNiche);
    ImageSec->setObjectName(QStringLiteral("ImageSec"));
    Label2 = new QLabel(TabSheetHolesNiche);
    Label2->setObjectName(QStringLiteral("Label2"));
    l->addWidget(ImageSec);
    l->addWidget(Label2);
    StringGridRailNicheFast = makeFastGrid(TabSheetHolesNiche, "StringGridRailNicheFast", NicheTag);
    l->addWidget(NewGroup(TabSheetHolesNiche, "Крепеж системы выдвижения", StringGridRailNicheFast));
  }
  PageControlGuidRailsHoles->addTab(TabSheetHolesNiche, QStringLiteral("Рассверловка боковин секции"));

  TabSheetHolesBox = new QWidget;
  TabSheetHolesBox->setObjectName(QStringLiteral("TabSheetHolesBox"));
  {
    auto* l = new QVBoxLayout(TabSheetHolesBox);
    auto* row = new QHBoxLayout;
    l->addLayout(row);
    CheckBoxBokBazaFas = new QCheckBox(QStringLiteral("Базирование от фасада"), TabSheetHolesBox);
    CheckBoxBokBazaFas->setObjectName(QStringLiteral("CheckBoxBokBazaFas"));
    Image1 = new QLabel(TabSheetHolesBox);
    Image1->setObjectName(QStringLiteral("Image1"));
    row->addWidget(CheckBoxBokBazaFas);
    row->addWidget(Image1);
    connect(CheckBoxBokBazaFas, &QCheckBox::toggled, this, &TFrmBoxGuideRails::UpdateFacadeImage);
    StringGridRailBoxFast = makeFastGrid(TabSheetHolesBox, "StringGridRailBoxFast", BoxTag);
    l->addWidget(NewGroup(TabSheetHolesBox, "Крепеж системы выдвижения", StringGridRailBoxFast));
    StringGridHolesBox = makeSizeGrid(TabSheetHolesBox, "StringGridHolesBox", "X");
    l->addWidget(NewGroup(TabSheetHolesBox, "Список длин", StringGridHolesBox));
  }
  PageControlGuidRailsHoles->addTab(TabSheetHolesBox, QStringLiteral("Рассверловка боковин ящика"));

  TabSheetHolesSidePlast = new QWidget;
  TabSheetHolesSidePlast->setObjectName(QStringLiteral("TabSheetHolesSidePlast"));
  {
    auto* l = new QVBoxLayout(TabSheetHolesSidePlast);
    FrmHolesSidePlast = new TFrmHoleList(TabSheetHolesSidePlast);
    FrmHolesSidePlast->setObjectName(QStringLiteral("FrmHolesSidePlast"));
    FrmHolesSideTorec = new TFrmHoleList(TabSheetHolesSidePlast);
    FrmHolesSideTorec->setObjectName(QStringLiteral("FrmHolesSideTorec"));
    FrmHolesSidePlast->GroupBoxHoles->setTitle(QStringLiteral("Отверстия в пласти боковин"));
    FrmHolesSideTorec->GroupBoxHoles->setTitle(QStringLiteral("Отверстия в торце боковин"));
    for (TFrmHoleList* frame : {FrmHolesSidePlast, FrmHolesSideTorec}) {
      // The order matters: index 0 stands for measuring from the facade and index 1 from the back
      // wall. LoadParams, SaveParams and UpdateSideHoleImages rely on it.
      frame->SetBaseItems({"от задней пласти фасада", "от задней стенки"});
      frame->OnUpdateControls = [this] { UpdateSideHoleImages(); };
      l->addWidget(frame);
    }
  }
  PageControlGuidRailsHoles->addTab(TabSheetHolesSidePlast, QStringLiteral("Рассверловка боковин ящика"));

  TabSheetParts = new QWidget;
  TabSheetParts->setObjectName(QStringLiteral("TabSheetParts"));
  {
    auto* l = new QVBoxLayout(TabSheetParts);
    FrmBoxParts = new TFrmBoxParts(TabSheetParts);
    l->addWidget(FrmBoxParts);
  }
  PageControlGuidRailsHoles->addTab(TabSheetParts, QStringLiteral("Составные части"));
  PageControlGuidRailsHoles->setCurrentIndex(0);

  auto* bottom = new QHBoxLayout;
  railLayout->addLayout(bottom);
  ButtonCopyParams = new QPushButton(QStringLiteral("Копировать параметры"), railGroup);
  ButtonPasteParams = new QPushButton(QStringLiteral("Вставить параметры"), railGroup);
  bottom->addWidget(ButtonCopyParams);
  bottom->addWidget(ButtonPasteParams);
  connect(ButtonCopyParams, &QPushButton::clicked, this, &TFrmBoxGuideRails::CopyRailParams);
  connect(ButtonPasteParams, &QPushButton::clicked, this, &TFrmBoxGuideRails::PasteRailParams);
  FrmMaterialDBFurnSelector = new TFrmMaterialDBFurnSelector(railGroup);
  railLayout->addWidget(FrmMaterialDBFurnSelector);
  FrmMaterialDBFurnSelector->OnChangeItem = [this](const std::string& Name) {
    // An empty name or no rail shown leaves the materials as they are. ShowRail then refreshes the
    // views from the changed rail.
    if (FCurRail && !Name.empty()) {
      FCurRail->Material().MaterialName = Name;
      ShowRail(FCurRail);
    }
  };

  // Comes after all child widgets are made: with no rails yet it ends in ShowRail(nullptr), which
  // uses the size grids, the hole frames, the parts frame and the material selector.
  FillSizes(0);
  AfterConstruction();
}

TFrmBoxGuideRails::~TFrmBoxGuideRails() = default;

void TFrmBoxGuideRails::FollowFastenerGroupRename(const std::string& OldPath, const std::string& NewPath)
{
  // The leading :: picks the free function; the member of the same name would hide it.
  const auto follow = [&](TParamFastener& Fast) { ::FollowFastenerGroupRename(Fast, OldPath, NewPath); };
  for (const auto& rail : FRails)
    rail->ForEachFastener(follow);
  // The rail kept for pasting is renamed too, or a later paste would bring the old group path
  // back.
  if (FBoxGuideRail)
    FBoxGuideRail->ForEachFastener(follow);
  for (const auto* fast : {&FFastGuideRailsNiche, &FFastGuideRailsBox})
    if (*fast)
      follow(**fast);
}

// Each hole frame holds its own copy of the function, so a new chooser has to be set through here
// to reach all three users.
void TFrmBoxGuideRails::SetSelectFast(TSelectFastFunc Value)
{
  FSelectFast = Value;
  FrmHolesSidePlast->SelectFast = Value;
  FrmHolesSideTorec->SelectFast = Value;
}

void TFrmBoxGuideRails::LoadParams(TBoxParamsCustom* Params, bool AEnabledBox)
{
  // Params must not be null. The pointer is kept, not owned, and SaveParams writes through it, so
  // the params have to outlive the editing. FBoxGuideRail is left alone, so parameters copied in
  // one drawer type can be pasted into the next one loaded.
  FParamsAdr = Params;
  // Cleared first, because emptying FRails frees the rail it points to.
  FCurRail = nullptr;
  FRails.clear();
  const TBoxWidthList& list = Params->BoxWidthList();
  for (int i = 0; i < list.Count(); ++i)
    FRails.push_back(CloneRail(list.Items(i)));
  // One pair of fasteners serves all the lengths, so these grids are filled here and not in
  // ShowRail.
  FFastGuideRailsNiche = TParamFastener::MakeCopy(Params->Fasts().GuideRails());
  FFastGuideRailsBox = TParamFastener::MakeCopy(Params->Fasts().GuideRailsBox());
  ShowFastInGrid(StringGridRailNicheFast, FFastGuideRailsNiche.get());
  ShowFastInGrid(StringGridRailBoxFast, FFastGuideRailsBox.get());
  SetGridError(StringGridRailNicheFast, false);
  SetGridError(StringGridRailBoxFast, false);
  FillSizes(0);
  CheckBoxBokBazaFas->setChecked(list.BoxSizesFromFacade);
  // Called outright, since toggled fires only when the check state changes and the box may already
  // have had this value.
  UpdateFacadeImage();
  if (BoxHasFacade(Params)) {
    LoadBoxImage(ImageSec, "NaprBokFacade");
    Label2->setText(ToQt(TranslateText("Размеры задаются от задней пласти фасада")));
  } else {
    LoadBoxImage(ImageSec, "NaprBokSys");
    Label2->setText(ToQt(TranslateText("Размеры задаются от передней пласти передней панели")));
  }
  FrmHolesSidePlast->SetBaseIndex(list.SizesSideHolesPlastFromFacade ? 0 : 1);
  FrmHolesSideTorec->SetBaseIndex(list.SizesSideHolesTorecFromFacade ? 0 : 1);
  UpdateSideHoleImages();
  // Last, because FillSizes above made the length cells by the previous read-only state; this sets
  // their flags by the new one.
  SetReadOnlyControls(!AEnabledBox);
}

// Rebuilds the lengths grid from FRails and shows the rail of Row, which is clamped: with 3 rails,
// Row 5 selects row 2. To be called after every change in the number or order of rails.
void TFrmBoxGuideRails::FillSizes(int Row)
{
  FFilling = true;
  {
    const QSignalBlocker block(StringGridSizesList);
    StringGridSizesList->clearContents();
    // With no rails one blank row stays. SizesItemChanged ignores typing in it, and SaveParams
    // fails on it, which is how an empty list is refused.
    StringGridSizesList->setRowCount(std::max(1, RailCount()));
    StringGridSizesList->setHorizontalHeaderLabels({QString(), ToQt(TranslateText("Длина"))});
    for (int row = 0; row < StringGridSizesList->rowCount(); ++row) {
      SetGridCell(StringGridSizesList, row, 0, row < RailCount() ? std::to_string(row + 1) : std::string());
      SetGridCell(StringGridSizesList, row, 1, row < RailCount() ? FloatToStrNoZeros(Rail(row).Width) : std::string());
      QTableWidgetItem* number = StringGridSizesList->item(row, 0);
      number->setFlags(number->flags() & ~(Qt::ItemIsEditable | Qt::ItemIsSelectable));
      SetEditable(StringGridSizesList->item(row, 1), !FReadOnlyControls);
    }
  }
  // FFilling is a plain flag, not a count: ShowRail below runs ShowSizes, which sets and clears it
  // again, so it must not be called while a fill is still under way.
  FFilling = false;
  if (RailCount() == 0) {
    ShowRail(nullptr);
    return;
  }
  const int row = std::clamp(Row, 0, RailCount() - 1);
  {
    const QSignalBlocker block(StringGridSizesList);
    StringGridSizesList->setCurrentCell(row, 1);
  }
  // Shown directly, not through currentCellChanged: the signal is blocked, and it would not fire
  // anyway when the same row now stands for another rail, as after deleting row 0.
  ShowRail(&Rail(row));
}

void TFrmBoxGuideRails::ShowSizes(QTableWidget* Grid, const TBoxGuideRailHoleList* List, const char* Letter)
{
  FFilling = true;
  const QSignalBlocker block(Grid);
  QStringList headers{QString()};
  for (int i = 1; i <= SizeColumns; ++i)
    headers << QString::fromLatin1(Letter) + QString::number(i);
  Grid->setHorizontalHeaderLabels(headers);
  SetGridCell(Grid, 0, 0, TranslateText("Длина"));
  QTableWidgetItem* caption = Grid->item(0, 0);
  caption->setFlags(caption->flags() & ~(Qt::ItemIsEditable | Qt::ItemIsSelectable));
  for (int col = 1; col <= SizeColumns; ++col) {
    const int index = col - 1;
    const bool has = List && index < static_cast<int>(List->Sizes.size());
    SetGridCell(Grid, 0, col, has ? FloatToStrNoZeros(List->Sizes[static_cast<size_t>(index)]) : std::string());
    // A grid without a list behind it takes no typing, as there would be nowhere to store the
    // sizes.
    SetEditable(Grid->item(0, col), List != nullptr);
  }
  FFilling = false;
}

void TFrmBoxGuideRails::ShowRail(TBoxGuideRail* Rail)
{
  // Set before the views are filled, so that whatever they report back goes to the new rail and
  // not to the one left.
  FCurRail = Rail;
  if (Rail) {
    FrmMaterialDBFurnSelector->SetSelected(Rail->Material().MaterialName);
    ShowSizes(StringGridHolesNiche, &Rail->HolesNiche(), "L");
    ShowSizes(StringGridHolesBox, &Rail->HolesBox(), "X");
    FrmHolesSidePlast->SetXY("L", "Y");
    FrmHolesSidePlast->SetHoleList(&Rail->HolesSidePlast());
    FrmHolesSideTorec->SetXY("L", "X");
    FrmHolesSideTorec->SetHoleList(&Rail->HolesSideTorec());
    FrmBoxParts->SetParams(&Rail->Parts);
  } else {
    // Null detaches every child from the previous rail, which may be about to go or already be
    // gone.
    FrmMaterialDBFurnSelector->SetSelected({});
    ShowSizes(StringGridHolesNiche, nullptr, "L");
    ShowSizes(StringGridHolesBox, nullptr, "X");
    FrmHolesSidePlast->SetHoleList(nullptr);
    FrmHolesSideTorec->SetHoleList(nullptr);
    FrmBoxParts->SetParams(nullptr);
  }
}

// The list of the shown rail that a size grid edits; null with no rail shown or for another grid,
// which makes SizeGridExit do nothing.
TBoxGuideRailHoleList* TFrmBoxGuideRails::SizeListOf(QTableWidget* Grid) const
{
  if (!FCurRail)
    return nullptr;
  if (Grid == StringGridHolesNiche)
    return &FCurRail->HolesNiche();
  if (Grid == StringGridHolesBox)
    return &FCurRail->HolesBox();
  return nullptr;
}

void TFrmBoxGuideRails::SizeGridExit(QTableWidget* Grid)
{
  TBoxGuideRailHoleList* list = SizeListOf(Grid);
  if (!list)
    return;
  // The list is rebuilt from the whole row at each change. A cell that does not read as a number
  // adds nothing, so the sizes close up: 32, an unreadable cell and 96 give the list 32, 96, and
  // the next ShowRail puts 96 in the second column.
  list->Sizes.clear();
  for (int col = 1; col <= SizeColumns; ++col) {
    double value = 0;
    if (TryTypedTextToFloat(GridCell(Grid, 0, col), value))
      list->Sizes.push_back(value);
  }
}

int TFrmBoxGuideRails::SelectedRow() const
{
  return StringGridSizesList->currentRow();
}

void TFrmBoxGuideRails::SizesCellChanged(int Row, int Col)
{
  // Keeps the handler from reading rails by row while the grid and FRails are out of step.
  if (FFilling)
    return;
  const bool railRow = Row >= 0 && Row < RailCount();
  if (Col == 0 && railRow) {
    // The number column stands for its row, as a fixed column would: the row's
    // length cell is taken instead, and this handler runs again for it.
    StringGridSizesList->setCurrentCell(Row, 1);
    return;
  }
  // The blank row of an empty list, or no current cell (row -1), clears the parameter pages.
  ShowRail(Col == 1 && railRow ? &Rail(Row) : nullptr);
}

void TFrmBoxGuideRails::SizesItemChanged(QTableWidgetItem* Item)
{
  // The row test drops the blank row, which has no rail behind it.
  if (FFilling || Item->column() != 1 || Item->row() >= RailCount())
    return;
  double value = 0;
  // Unreadable text counts as zero here without a message; SaveParams reads the cell's text again
  // and reports it.
  if (!TryTypedTextToFloat(FromQt(Item->text()), value))
    value = 0;
  Rail(Item->row()).Width = value;
}

void TFrmBoxGuideRails::AddRail()
{
  FRails.push_back(std::make_unique<TBoxGuideRail>());
  FillSizes(RailCount() - 1);
}

void TFrmBoxGuideRails::InsertRail()
{
  // No current row gives -1, which becomes 0; with no rails the upper bound is 0 as well, so the
  // first rail goes in at the start. Otherwise the new rail takes the selected row and pushes that
  // one down.
  const int row = std::clamp(SelectedRow(), 0, RailCount());
  FRails.insert(FRails.begin() + row, std::make_unique<TBoxGuideRail>());
  FillSizes(row);
}

void TFrmBoxGuideRails::DeleteRail()
{
  const int row = SelectedRow();
  if (RailCount() == 0 || row < 0 || row >= RailCount())
    return;
  // Cleared before the erase frees the rail; FillSizes then shows the one above, or the new first
  // one: deleting row 2 selects row 1, deleting row 0 selects row 0.
  FCurRail = nullptr;
  FRails.erase(FRails.begin() + row);
  FillSizes(std::max(0, row - 1));
}

void TFrmBoxGuideRails::MoveRailUp()
{
  const int row = SelectedRow();
  if (row <= 0 || row >= RailCount())
    return;
  // Only the owning pointers change places; the rails stay where they are in memory, so FCurRail
  // remains valid, and FillSizes follows the moved rail to its new row. SaveParams sorts by
  // length, so this order lasts only among practically equal lengths.
  std::swap(FRails[static_cast<size_t>(row)], FRails[static_cast<size_t>(row - 1)]);
  FillSizes(row - 1);
}

void TFrmBoxGuideRails::MoveRailDown()
{
  const int row = SelectedRow();
  if (row < 0 || row + 1 >= RailCount())
    return;
  std::swap(FRails[static_cast<size_t>(row)], FRails[static_cast<size_t>(row + 1)]);
  FillSizes(row + 1);
}

void TFrmBoxGuideRails::CopyRailParams()
{
  // A clone, not a pointer, so later edits or the deletion of the source rail leave the copied
  // parameters unchanged.
  if (FCurRail)
    FBoxGuideRail = CloneRail(*FCurRail);
}

void TFrmBoxGuideRails::PasteRailParams()
{
  if (!FBoxGuideRail || !FCurRail)
    return;
  FCurRail->AssignWithoutMat(*FBoxGuideRail);
  // The views hold texts of the old values, so they are filled again from the rail.
  ShowRail(FCurRail);
}

void TFrmBoxGuideRails::ChooseRailFastener(int Tag)
{
  std::unique_ptr<TParamFastener>& slot = Tag == NicheTag ? FFastGuideRailsNiche : FFastGuideRailsBox;
  QTableWidget* grid = Tag == NicheTag ? StringGridRailNicheFast : StringGridRailBoxFast;
  if (FSelectFast) {
    // A null result means nothing was chosen and keeps the present fastener; removing one is left
    // to DeleteRailFastener.
    if (std::unique_ptr<TParamFastener> chosen =
            FSelectFast(slot.get(), FastKind(pftScrew) | FastKind(pftHole) | FastKind(pftBlindHole)))
      slot = std::move(chosen);
  }
  ShowFastInGrid(grid, slot.get());
}

void TFrmBoxGuideRails::DeleteRailFastener(int Tag)
{
  std::unique_ptr<TParamFastener>& slot = Tag == NicheTag ? FFastGuideRailsNiche : FFastGuideRailsBox;
  slot.reset();
  ShowFastInGrid(Tag == NicheTag ? StringGridRailNicheFast : StringGridRailBoxFast, nullptr);
}

void TFrmBoxGuideRails::UpdateFacadeImage()
{
  LoadBoxImage(Image1, CheckBoxBokBazaFas->isChecked() ? "SVERBOKFAS" : "SVERBOKZAD");
}

void TFrmBoxGuideRails::UpdateSideHoleImages()
{
  LoadBoxImage(FrmHolesSidePlast->ImageFast, FrmHolesSidePlast->BaseIndex() == 0 ? "StandHolesSidePlastBaseFacade"
                                                                                  : "StandHolesSidePlastBaseBack");
  LoadBoxImage(FrmHolesSideTorec->ImageFast, FrmHolesSideTorec->BaseIndex() == 0 ? "StandHolesSideTorecBaseFacade"
                                                                                  : "StandHolesSideTorecBaseBack");
}

void TFrmBoxGuideRails::SetReadOnlyControls(bool Value)
{
  FReadOnlyControls = Value;
  UpdateFacadeImage();
  {
    // Blocked because each change of flags would otherwise reach SizesItemChanged and set the
    // rail's length again from the displayed text.
    const QSignalBlocker block(StringGridSizesList);
    for (int row = 0; row < StringGridSizesList->rowCount(); ++row)
      if (QTableWidgetItem* item = StringGridSizesList->item(row, 1))
        SetEditable(item, !Value);
  }
  // Lengths and tabs can be browsed in either state.
  EnableControlAndParent(StringGridSizesList);
  EnableControlAndParent(PageControlGuidRailsHoles);
}

bool TFrmBoxGuideRails::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Event->type() == QEvent::FocusOut) {
    if (Watched == StringGridHolesNiche || Watched == StringGridHolesBox)
      SizeGridExit(static_cast<QTableWidget*>(Watched));
  }
  if (Watched == StringGridSizesList->viewport() &&
      (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonRelease)) {
    auto* mouse = static_cast<QMouseEvent*>(Event);
    // Any button selects the cell on press, so that by the time a right click opens the menu on
    // release, its commands, which act on the selected row, meet the row under the pointer.
    if (Event->type() == QEvent::MouseButtonPress)
      SelectGridCellAt(StringGridSizesList, mouse->position().toPoint());
    else if (mouse->button() == Qt::RightButton && !FReadOnlyControls)
      PopupMenuRails->popup(mouse->globalPosition().toPoint());
  }
  return TFrame::eventFilter(Watched, Event);
}

// Appends to ErrorList without clearing it and returns whether all checks passed. The size lists
// need no reading here, as they follow the cells while these are edited.
bool TFrmBoxGuideRails::SaveParams(TErrorList& ErrorList)
{
  bool ok = true;
  const bool sizesFromFacade = CheckBoxBokBazaFas->isChecked();
  // Holes on a hidden page are not checked, so they cannot hold up saving with errors the user has
  // no way to see.
  if (PageControlGuidRailsHoles->isTabVisible(PageControlGuidRailsHoles->indexOf(TabSheetHolesSidePlast))) {
    // Both frames report every hole without a fitting.
    if (!FrmHolesSidePlast->SaveParams(ErrorList))
      ok = false;
    if (!FrmHolesSideTorec->SaveParams(ErrorList))
      ok = false;
  }
  const bool plastFromFacade = FrmHolesSidePlast->BaseIndex() == 0;
  const bool torecFromFacade = FrmHolesSideTorec->BaseIndex() == 0;
  if (FRails.empty())
    ErrorList.push_back(TranslateText("Не создано ни одной длины"));
  bool lengthsOk = true;
  for (int row = 0; row < StringGridSizesList->rowCount(); ++row) {
    double value = 0;
    if (!TryTypedTextToFloat(GridCell(StringGridSizesList, row, 1), value) || value <= 0) {
      ErrorList.push_back(TranslateText("Не задано значение длины"));
      // Moving to the cell also shows its rail through SizesCellChanged. Only the first bad length
      // is reported.
      StringGridSizesList->setCurrentCell(row, 1);
      SetFocusControl(StringGridSizesList);
      lengthsOk = false;
      break;
    }
  }
  // A bad length stops here, before anything in the params is touched. Errors of the hole frames
  // only lower ok, and the params are still written below.
  if (!lengthsOk)
    return false;
  if (!FParamsAdr)
    return ok;

  TBoxWidthList& target = FParamsAdr->BoxWidthList();
  // Read before the refill and put back after it, so that rebuilding the list does not disturb the
  // length in use.
  const int activeIndex = target.ActiveIndex();
  const double currentWidth = target.CurrentWidth;
  // Points into FRails, not into target, so the pointers outlive target.Clear(), and the grid
  // keeps its own order after saving.
  std::vector<const TBoxGuideRail*> sorted;
  for (const auto& rail : FRails)
    sorted.push_back(rail.get());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const TBoxGuideRail* A, const TBoxGuideRail* B) { return A->Width < B->Width - 0.001; });
  target.Clear();
  for (const TBoxGuideRail* rail : sorted) {
    TXBSDoc temp;
    rail->SaveTo(&temp);
    target.AddNew().LoadFrom(&temp);
  }
  target.BoxSizesFromFacade = sizesFromFacade;
  target.SizesSideHolesPlastFromFacade = plastFromFacade;
  target.SizesSideHolesTorecFromFacade = torecFromFacade;
  target.SetActiveIndex(activeIndex);
  target.CurrentWidth = currentWidth;

  // A fastener is required only when at least one length has sizes in the list concerned; without
  // sizes it may be missing.
  auto anySizes = [this](bool Niche) {
    return std::any_of(FRails.begin(), FRails.end(), [Niche](const auto& Rail) {
      return (Niche ? Rail->HolesNiche() : Rail->HolesBox()).ItemsCount() > 0;
    });
  };
  // Emptied first, so that a fastener deleted in the frame does not stay in the params. A chosen
  // one goes in as a copy, and the frame keeps its own for further editing.
  FParamsAdr->Fasts().SetGuideRails(nullptr);
  if (FFastGuideRailsNiche) {
    FParamsAdr->Fasts().SetGuideRails(FFastGuideRailsNiche->MakeCopy());
    SetGridError(StringGridRailNicheFast, false);
  } else if (anySizes(true)) {
    ErrorList.push_back(TranslateText("Не выбран крепеж системы выдвижения"));
    SetGridError(StringGridRailNicheFast, true);
    SetFocusControl(StringGridRailNicheFast);
    ok = false;
  }
  FParamsAdr->Fasts().SetGuideRailsBox(nullptr);
  if (FFastGuideRailsBox) {
    FParamsAdr->Fasts().SetGuideRailsBox(FFastGuideRailsBox->MakeCopy());
    SetGridError(StringGridRailBoxFast, false);
  } else if (PageControlGuidRailsHoles->isTabVisible(PageControlGuidRailsHoles->indexOf(TabSheetHolesBox)) &&
             anySizes(false)) {
    ErrorList.push_back(TranslateText("Не выбран крепеж системы выдвижения"));
    SetGridError(StringGridRailBoxFast, true);
    SetFocusControl(StringGridRailBoxFast);
    ok = false;
  }
  return ok;
}
