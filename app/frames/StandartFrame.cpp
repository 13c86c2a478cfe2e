/*
 * Builds the three-tab frame of the standard drawer kind and moves its values between the controls
 * and a parameter record. The frame creates widgets and forwards clicks; the adapter does the work
 * once BindFrame has linked the two. LoadFrame fills the controls from the record, UpdateControls
 * derives visibility, pictures and the named sizes from the chosen construction, bottom and rails,
 * and SaveFrame writes everything back and collects errors. Grooves and fasteners differ: the
 * buttons and menus change them in the record at once, and ShowCutsAndFasts shows them again.
 * FBusy keeps UpdateControls from working on half-loaded controls.
 */
#include "app/frames/StandartFrame.h"

#include "app/frames/CutParamsForm.h"
#include "app/frames/GuideRailsFrame.h"
#include "app/frames/HoleListFrame.h"
#include "boxes/BoxKinds.h"
#include "boxes/widgets/BoxKernelWidgets.h"
#include "furniture/ParamFastener.h"
#include "platform/Exception.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "services/NumberText.h"
#include "settings/MvrParams.h"
#include "widgets/QtText.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// These tags tell the four fastener grids apart. The double click, the menu and FastFilter choose
// the record's fastener by them.
constexpr int TagBox = 1;
constexpr int TagFacade = 2;
constexpr int TagBottom = 3;
constexpr int TagAdditional = 4;

QComboBox* NewCountList(QWidget* Parent, const char* Name)
{
  auto* list = new QComboBox(Parent);
  list->setObjectName(QString::fromLatin1(Name));
  return list;
}

void FillCounts(QComboBox* List)
{
  if (!List)
    return;
  List->clear();
  // The entries run from 0 in steps of one, so an entry's index is the count itself. CountOf and
  // SetCount rely on that and never parse the text.
  for (const char* count : {"0", "1", "2", "3"})
    List->addItem(QString::fromLatin1(count));
}

int CountOf(const QComboBox* List)
{
  // A group without this list gives 0, and so does a list with nothing selected, whose index is
  // -1.
  return List ? std::max(List->currentIndex(), 0) : 0;
}

void SetCount(QComboBox* List, int Count)
{
  // A count outside the list falls back to 0: with the four entries, 5 or -1 selects "0". The list
  // must be filled first, or every count is out of range.
  if (List)
    List->setCurrentIndex(Count >= 0 && Count < List->count() ? Count : 0);
}

// A group of count lists: a label "До" over the left list, "Свыше" over the right.
QGroupBox* NewCountGroup(QWidget* Parent, const char* Caption, const char* BeforeName, const char* AfterName,
                         QComboBox*& Before, QComboBox*& After, std::vector<QLabel*>& Labels)
{
  auto* group = new QGroupBox(QString::fromUtf8(Caption), Parent);
  auto* grid = new QGridLayout(group);
  auto* before = new QLabel(QStringLiteral("До"), group);
  auto* after = new QLabel(QStringLiteral("Свыше"), group);
  Before = NewCountList(group, BeforeName);
  After = NewCountList(group, AfterName);
  grid->addWidget(before, 0, 0);
  grid->addWidget(after, 0, 1);
  grid->addWidget(Before, 1, 0);
  grid->addWidget(After, 1, 1);
  // The labels are collected so that InterChanged can write the limit into them; both count groups
  // of a fastener group add to the same vector.
  Labels.push_back(before);
  Labels.push_back(after);
  return group;
}

// Object names for the widgets of one fastener group, given by position. The order is main,
// additional for "before", then main, additional for "after".
struct TFastGroupNames {
  const char* Setup;
  const char* Offset;
  const char* Inter;
  const char* Step;
  const char* MainBefore;
  const char* AdditionalBefore; // nullptr: no additional group
  const char* MainAfter;
  const char* AdditionalAfter;
};

// Fills G with new widgets under Parent. Without WithSetup there is no check box and N.Setup is
// not read, so it may be null. G.Group is not put into a layout here; the caller does that.
void BuildFastGroup(TFastSetupGroup& G, QWidget* Parent, const char* Caption, const TFastGroupNames& N,
                    bool WithSetup)
{
  G.Group = new QGroupBox(QString::fromUtf8(Caption), Parent);
  auto* layout = new QVBoxLayout(G.Group);
  if (WithSetup) {
    G.Setup = new QCheckBox(QStringLiteral("Крепить"), G.Group);
    G.Setup->setObjectName(QString::fromLatin1(N.Setup));
    layout->addWidget(G.Setup);
  }
  auto* edits = new QWidget(G.Group);
  layout->addWidget(edits);
  G.Offset = NewNumEdit(edits, N.Offset, true);
  G.Inter = NewNumEdit(edits, N.Inter, true);
  G.Step = NewNumEdit(edits, N.Step, true);
  AddRow(edits, 0, "Минимальный отступ", G.Offset, &G.OffsetLabel);
  AddRow(edits, 1, "Граница интервалов", G.Inter, &G.InterLabel);
  AddRow(edits, 2, "Кратность шага", G.Step, &G.StepLabel);
  G.MainGroup = NewCountGroup(G.Group, "Основной крепеж", N.MainBefore, N.MainAfter, G.MainBefore, G.MainAfter,
                              G.IntervalLabels);
  layout->addWidget(G.MainGroup);
  // Without additional names the additional pointers in G are not touched. Filling, reading and
  // setting the counts all accept a null list.
  if (N.AdditionalBefore) {
    G.AdditionalGroup = NewCountGroup(G.Group, "Дополнительный крепеж", N.AdditionalBefore, N.AdditionalAfter,
                                      G.AdditionalBefore, G.AdditionalAfter, G.IntervalLabels);
    layout->addWidget(G.AdditionalGroup);
  }
  // The handler holds a reference to G, not a copy, so G must stay at its address while the edit
  // can still change. Here G is always a member of the frame.
  QObject::connect(G.Inter, &QLineEdit::textChanged, G.Group, [&G] { G.InterChanged(); });
}

void SaveFastGroup(TBoxesFrameAdapter& Adapter, const TFastSetupGroup& G, TBoxSetupFastener& S, bool SetupToo)
{
  // SetupToo is false for the two facade groups: their flag comes from one shared check box, which
  // SaveFrame writes itself.
  if (SetupToo && G.Setup)
    S.SetupFastener = G.Setup->isChecked();
  S.OffsetSide = Adapter.ReadEditFloat(G.Offset);
  S.SizeInter = Adapter.ReadEditFloat(G.Inter);
  S.Step = Adapter.ReadEditFloat(G.Step);
  // A missing additional list stores 0 here, so the record does not keep an old count for it.
  S.FastMainCountBefore = CountOf(G.MainBefore);
  S.FastMainCountAfter = CountOf(G.MainAfter);
  S.FastAdditionalCountBefore = CountOf(G.AdditionalBefore);
  S.FastAdditionalCountAfter = CountOf(G.AdditionalAfter);
}

QLineEdit* NewShownEdit(QWidget* Parent, const char* Name)
{
  auto* edit = new QLineEdit(Parent);
  edit->setObjectName(QString::fromLatin1(Name));
  // The groove's sizes are shown only; they change by choosing or deleting a groove, not by
  // typing.
  ShowReadOnly(edit);
  edit->setMinimumWidth(NumberEditWidth(edit));
  return edit;
}

void ShowCut(const TCutParams& Cut, QLabel* Name, QLineEdit* Width, QLineEdit* Depth, QLineEdit* Offset)
{
  Name->setText(ToQt(Cut.Name()));
  Width->setText(ToQt(FloatToText(Cut.Width())));
  Depth->setText(ToQt(FloatToText(Cut.Depth())));
  // The rail groove has no offset edit and passes null for it.
  if (Offset)
    Offset->setText(ToQt(FloatToText(Cut.Offset())));
}

void ClearCut(TCutParams& Cut)
{
  // An empty name and zero sizes are the state that SaveFrame reports as a groove not set.
  Cut.SetName(std::string());
  Cut.SetWidth(0);
  Cut.SetDepth(0);
  Cut.SetOffset(0);
}

// The pictures of the bottom and the guide rails: rows bottom 0 to 4, columns rails;
// nullptr keeps the picture.
const char* const DnoImages[5][3] = {
    {"StandBotCutsPanelsRailBottom", "StandBotCutsPanelsRailSide", "StandBotCutsPanelsRailUnderBottom"},
    {"StandBotCutsPanelsRailBottom", "StandBotCutsPanelsRailSide", "StandBotCutsPanelsRailUnderBottom"},
    {"StandBotAddOnPanelDVPRailBottom", "StandBotAddOnPanelDVPRailSide", nullptr},
    {"StandBotAddOnPanelDSPRailBottom", "StandBotAddOnPanelDSPRailSide", nullptr},
    {"StandBotInsertPanelRailBottom", "StandBotInsertPanelRailSide", "StandBotInsertPanelRailUnderBottom"},
};

} // namespace

// Shows the record's values. The lists are filled before the counts are set, because SetCount
// checks against the number of entries. Writing the interval limit also rewrites the interval
// labels, through the edit's textChanged signal.
void TFastSetupGroup::Load(const TBoxSetupFastener& S)
{
  for (QComboBox* list : {MainBefore, MainAfter, AdditionalBefore, AdditionalAfter})
    FillCounts(list);
  if (Setup)
    Setup->setChecked(S.SetupFastener);
  ShowEditFloat(Offset, S.OffsetSide);
  ShowEditFloat(Inter, S.SizeInter);
  ShowEditFloat(Step, S.Step);
  SetCount(MainBefore, S.FastMainCountBefore);
  SetCount(MainAfter, S.FastMainCountAfter);
  SetCount(AdditionalBefore, S.FastAdditionalCountBefore);
  SetCount(AdditionalAfter, S.FastAdditionalCountAfter);
}

void TFastSetupGroup::InterChanged()
{
  const std::string text = FromQt(Inter->text());
  // A label's side is told from its present text: one that holds this word is an upper label, any
  // other a lower one. The new text has to keep the word, or the next change would take the label
  // for the other side. With 300 typed, the pair reads "До 300" and "Свыше 300".
  const QString above = ToQt(TranslateText("свыше")).toLower();
  for (QLabel* label : IntervalLabels) {
    if (label->text().toLower().contains(above))
      label->setText(ToQt(TranslateText("Свыше") + " " + text));
    else
      label->setText(ToQt(TranslateText("До") + " " + text));
  }
}

TFrmBoxParamsStandart::TFrmBoxParamsStandart(QWidget* Parent) : TFrame(Parent), FPropList(std::make_unique<TPropList>())
{
  setObjectName(QStringLiteral("FrmBoxParamsStandart"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PageControlStandart = new QTabWidget(this);
  PageControlStandart->setObjectName(QStringLiteral("PageControlStandart"));
  layout->addWidget(PageControlStandart);

  // One menu serves all four grids. Its actions carry no grid, so they use FMenuTag, which the
  // grid sets as it opens the menu.
  PopupMenuFast = new QMenu(this);
  connect(PopupMenuFast->addAction(QStringLiteral("Выбрать...")), &QAction::triggered, this,
          [this] { FastGridDblClick(FMenuTag); });
  connect(PopupMenuFast->addAction(QStringLiteral("Удалить")), &QAction::triggered, this,
          [this] { MenuItemDelFastClick(FMenuTag); });

  TabSheetStandKonstr = BuildConstructionPage();
  PageControlStandart->addTab(TabSheetStandKonstr, QStringLiteral("Конструкция"));
  TabSheetStandFast = BuildFastPage();
  PageControlStandart->addTab(TabSheetStandFast, QStringLiteral("Крепеж"));
  // This page stays empty here; GetGuideRailsParent hands it out as the parent for the guide-rail
  // controls.
  TabSheetStandRails = new QWidget;
  TabSheetStandRails->setObjectName(QStringLiteral("TabSheetStandRails"));
  PageControlStandart->addTab(TabSheetStandRails, QStringLiteral("Рассверловка боковин"));
  PageControlStandart->setCurrentIndex(0);
  // Called last, when all pages and their controls exist.
  AfterConstruction();
}

TFrmBoxParamsStandart::~TFrmBoxParamsStandart() = default;

QTableWidget* TFrmBoxParamsStandart::NewFastGrid(QWidget* Parent, const char* Name, int Tag)
{
  auto* grid = new QTableWidget(Parent);
  grid->setObjectName(QString::fromLatin1(Name));
  grid->setProperty("Tag", Tag);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->hide();
  // Cells are not typed into; a fastener changes by double click or through the menu.
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  grid->setMaximumHeight(64);
  connect(grid, &QTableWidget::cellDoubleClicked, this, [this, Tag](int, int) { FastGridDblClick(Tag); });
  connect(grid, &QTableWidget::customContextMenuRequested, this, [this, grid, Tag](const QPoint& Pos) {
    // The tag is set before popup, which returns at once; the chosen action reads it later.
    FMenuTag = Tag;
    PopupMenuFast->popup(grid->viewport()->mapToGlobal(Pos));
  });
  // No record is loaded yet, so the grid starts out showing no fastener.
  TBoxKernelUI::ShowFastInGrid(grid, nullptr);
  return grid;
}

QWidget* TFrmBoxParamsStandart::BuildConstructionPage()
{
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheetStandKonstr"));
  auto* grid = new QGridLayout(page);
  // The lambda captures only this, so the connections below can keep copies of it after this
  // method has returned.
  const auto update = [this] { UpdateControlsStand(); };

  GroupBoxKon = new QGroupBox(QStringLiteral("Конструкция ящика"), page);
  GroupBoxKon->setObjectName(QStringLiteral("GroupBoxKon"));
  {
    auto* g = new QGridLayout(GroupBoxKon);
    ConstructionGroup = new QButtonGroup(this);
    ConstructionGroup->setExclusive(true);
    // Top row 1, 3, 5, 7; bottom row 2, 4, 6; the construction values follow 1, 3, 5, 7, 2, 4, 6.
    const int numbers[7] = {1, 3, 5, 7, 2, 4, 6};
    // The object name follows numbers[i], while the id, the icon and the place follow i. For i = 1
    // that is SpeedButtonKon3 with picture StandKon2 in the top row, column 1; for i = 4 it is
    // SpeedButtonKon2 with StandKon5 in the bottom row, column 0.
    for (int i = 0; i < 7; ++i) {
      auto* button = new QToolButton(GroupBoxKon);
      button->setObjectName(QStringLiteral("SpeedButtonKon%1").arg(numbers[i]));
      button->setCheckable(true);
      button->setMinimumSize(48, 48);
      // Each button shows its construction, value i.
      button->setIcon(QIcon(BoxPicture("StandKon" + std::to_string(i + 1))));
      button->setIconSize(QSize(40, 40));
      ConstructionButtons[static_cast<size_t>(i)] = button;
      // The id is the construction's value in the record: Construction() returns it and SaveFrame
      // casts it, so the order of the buttons must follow the enum.
      ConstructionGroup->addButton(button, i);
      const bool top = i < 4;
      g->addWidget(button, top ? 0 : 1, top ? i : i - 4);
    }
    // idClicked comes from user clicks and not from setChecked, so LoadFrame and SetRailsType can
    // check buttons without starting an update.
    connect(ConstructionGroup, &QButtonGroup::idClicked, this, update);
    CheckBoxFrezFas = new QCheckBox(QStringLiteral("Паз на фасаде"), GroupBoxKon);
    CheckBoxFrezFas->setObjectName(QStringLiteral("CheckBoxFrezFas"));
    g->addWidget(CheckBoxFrezFas, 2, 0, 1, 4);
    connect(CheckBoxFrezFas, &QCheckBox::clicked, this, update);
  }
  grid->addWidget(GroupBoxKon, 0, 0);

  auto* bottomGroup = new QGroupBox(QStringLiteral("Тип дна"), page);
  {
    auto* l = new QVBoxLayout(bottomGroup);
    BottomTypeGroup = new QButtonGroup(this);
    // The position is the button's id and the bottom type's value. The code below tests these
    // numbers directly: 0 and 1 lie in a groove, 2 and 3 are laid on, 4 is inserted.
    const char* captions[5] = {"В паз по кругу", "В паз на боковинах", "Накладное ДВП", "Накладное ДСП",
                               "Вкладное ДСП"};
    for (int i = 0; i < 5; ++i) {
      auto* button = new QRadioButton(QString::fromUtf8(captions[i]), bottomGroup);
      button->setObjectName(QStringLiteral("RBBottomType%1").arg(i));
      RBBottomType[static_cast<size_t>(i)] = button;
      BottomTypeGroup->addButton(button, i);
      l->addWidget(button);
    }
    connect(BottomTypeGroup, &QButtonGroup::idClicked, this, update);
  }
  grid->addWidget(bottomGroup, 1, 0);

  auto* advGroup = new QGroupBox(QStringLiteral("Дополнительные параметры"), page);
  {
    auto* g = new QGridLayout(advGroup);
    ImageAdv2 = NewImage(advGroup, "ImageAdv2", "Длина ящика = Длина направляющих - <Значение>");
    ImageAdv1 = NewImage(advGroup, "ImageAdv1", "Минимальная глубина ниши = Длина ящика + <Значение>");
    ImageAdv3 = NewImage(advGroup, "ImageAdv3", "Зазор установки дна");
    EditDlBoxMinus = NewNumEdit(advGroup, "EditDlBoxMinus", true);
    EditKorpusN = NewNumEdit(advGroup, "EditKorpusN", true);
    EditZazorNakl = NewNumEdit(advGroup, "EditZazorNakl", true);
    // The picture's hint is repeated on its edit, so that it appears over either.
    EditDlBoxMinus->setToolTip(ImageAdv2->toolTip());
    EditKorpusN->setToolTip(ImageAdv1->toolTip());
    EditZazorNakl->setToolTip(ImageAdv3->toolTip());
    // A picture alone does not tell what its edit sets: each edit has its label too.
    const std::pair<QLabel*, QLineEdit*> rows[] = {
        {ImageAdv2, EditDlBoxMinus}, {ImageAdv1, EditKorpusN}, {ImageAdv3, EditZazorNakl}};
    const char* const captions[] = {"Длина направляющих минус", "Запас глубины ниши", "Зазор установки дна"};
    for (int row = 0; row < 3; ++row) {
      auto* caption = new QLabel(QString::fromUtf8(captions[row]), advGroup);
      caption->setObjectName(QStringLiteral("LabelAdv%1").arg(row + 1));
      caption->setWordWrap(true); // a long caption takes two lines, not the frame's width
      // The buddy ties the caption to its edit, so that a mnemonic in the caption moves the focus
      // there.
      caption->setBuddy(rows[row].second);
      g->addWidget(rows[row].first, row, 0);
      g->addWidget(caption, row, 1);
      g->addWidget(rows[row].second, row, 2);
    }
  }
  grid->addWidget(advGroup, 2, 0);

  grid->addWidget(NewPictureEditsGroup(page, "Размеры внутри корпуса", ImageYMin, "ImageYMin", nullptr, EditY1Min,
                                       {"EditY1Min", "Y1 min"}, EditY2Min, {"EditY2Min", "Y2 min"}),
                  3, 0);

  auto* dnoGroup = new QGroupBox(QStringLiteral("Тип дна и направляющих"), page);
  {
    auto* g = new QGridLayout(dnoGroup);
    ImageDno = NewImage(dnoGroup, "ImageDno");
    ImageDno->setMinimumSize(160, 120);
    // The label is a child of the picture and in no layout, so it lies over the picture.
    // UpdateControls shows it only with a facade groove.
    LabelCutFacade = new QLabel(QStringLiteral("Паз на фасаде"), ImageDno);
    LabelCutFacade->setObjectName(QStringLiteral("LabelCutFacade"));
    g->addWidget(ImageDno, 0, 0, 2, 1);
    StringGridPaz = NewSizesGrid(dnoGroup, "StringGridPaz");
    g->addWidget(StringGridPaz, 0, 1);
    RadioGroupNapr = new QGroupBox(QStringLiteral("Направляющие"), dnoGroup);
    RadioGroupNapr->setObjectName(QStringLiteral("RadioGroupNapr"));
    RailsTypeGroup = new QButtonGroup(this);
    auto* l = new QVBoxLayout(RadioGroupNapr);
    // The ids 0, 1 and 2 are the rail types' values; 2, under the bottom, is the one that limits
    // the choice of bottoms.
    const char* captions[3] = {"Снизу", "Сбоку", "Под дно"};
    for (int i = 0; i < 3; ++i) {
      auto* button = new QRadioButton(QString::fromUtf8(captions[i]), RadioGroupNapr);
      RailsTypeGroup->addButton(button, i);
      l->addWidget(button);
    }
    connect(RailsTypeGroup, &QButtonGroup::idClicked, this, update);
    g->addWidget(RadioGroupNapr, 1, 1);
  }
  grid->addWidget(dnoGroup, 0, 1, 2, 1);

  GroupBoxCutBox = new QGroupBox(QStringLiteral("Паз на фасаде и панелях короба"), page);
  GroupBoxCutBox->setObjectName(QStringLiteral("GroupBoxCutBox"));
  {
    auto* g = new QGridLayout(GroupBoxCutBox);
    LabelBoxCutName = new QLabel(GroupBoxCutBox);
    LabelBoxCutName->setObjectName(QStringLiteral("LabelBoxCutName"));
    QFont bold = LabelBoxCutName->font();
    bold.setBold(true);
    LabelBoxCutName->setFont(bold);
    EditBoxCutH = NewShownEdit(GroupBoxCutBox, "EditBoxCutH");
    EditBoxCutG = NewShownEdit(GroupBoxCutBox, "EditBoxCutG");
    EditBoxCutDX = NewShownEdit(GroupBoxCutBox, "EditBoxCutDX");
    ButtonBoxCutChoose = new QPushButton(QStringLiteral("Выбор"), GroupBoxCutBox);
    ButtonBoxCutChoose->setObjectName(QStringLiteral("ButtonBoxCutChoose"));
    ButtonBoxCutDelete = new QToolButton(GroupBoxCutBox);
    ButtonBoxCutDelete->setText(QStringLiteral("X"));
    ButtonBoxCutDelete->setToolTip(QStringLiteral("Удалить"));
    g->addWidget(LabelBoxCutName, 0, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("H"), GroupBoxCutBox), 1, 0);
    g->addWidget(EditBoxCutH, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("G"), GroupBoxCutBox), 1, 2);
    g->addWidget(EditBoxCutG, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("dX"), GroupBoxCutBox), 2, 0);
    g->addWidget(EditBoxCutDX, 2, 1);
    g->addWidget(ButtonBoxCutChoose, 2, 2);
    g->addWidget(ButtonBoxCutDelete, 2, 3);
    // 1 stands for the groove of the bottom, 2 for that of the rails; ButtonCutChooseClick picks
    // the record's groove by it.
    connect(ButtonBoxCutChoose, &QPushButton::clicked, this, [this] { ButtonCutChooseClick(1); });
    connect(ButtonBoxCutDelete, &QToolButton::clicked, this, &TFrmBoxParamsStandart::ButtonBoxCutDeleteClick);
  }
  grid->addWidget(GroupBoxCutBox, 2, 1);

  GroupBoxCutRails = new QGroupBox(QStringLiteral("Паз для направляющих"), page);
  GroupBoxCutRails->setObjectName(QStringLiteral("GroupBoxCutRails"));
  {
    auto* g = new QGridLayout(GroupBoxCutRails);
    LabelRailsCutName = new QLabel(GroupBoxCutRails);
    LabelRailsCutName->setObjectName(QStringLiteral("LabelRailsCutName"));
    QFont bold = LabelRailsCutName->font();
    bold.setBold(true);
    LabelRailsCutName->setFont(bold);
    EditRailsCutH = NewShownEdit(GroupBoxCutRails, "EditRailsCutH");
    EditRailsCutG = NewShownEdit(GroupBoxCutRails, "EditRailsCutG");
    ButtonRailsCutChoose = new QPushButton(QStringLiteral("Выбор"), GroupBoxCutRails);
    ButtonRailsCutChoose->setObjectName(QStringLiteral("ButtonRailsCutChoose"));
    ButtonRailsCutDelete = new QToolButton(GroupBoxCutRails);
    ButtonRailsCutDelete->setText(QStringLiteral("X"));
    ButtonRailsCutDelete->setToolTip(QStringLiteral("Удалить"));
    g->addWidget(LabelRailsCutName, 0, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("H"), GroupBoxCutRails), 1, 0);
    g->addWidget(EditRailsCutH, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("G"), GroupBoxCutRails), 1, 2);
    g->addWidget(EditRailsCutG, 1, 3);
    g->addWidget(ButtonRailsCutChoose, 2, 2);
    g->addWidget(ButtonRailsCutDelete, 2, 3);
    connect(ButtonRailsCutChoose, &QPushButton::clicked, this, [this] { ButtonCutChooseClick(2); });
    connect(ButtonRailsCutDelete, &QToolButton::clicked, this, &TFrmBoxParamsStandart::ButtonRailsCutDeleteClick);
  }
  grid->addWidget(GroupBoxCutRails, 3, 1);

  GroupBoxFacadeCut = new QGroupBox(QStringLiteral("Тип паза на фасаде"), page);
  GroupBoxFacadeCut->setObjectName(QStringLiteral("GroupBoxFacadeCut"));
  {
    auto* g = new QGridLayout(GroupBoxFacadeCut);
    RadioButtonFacadeCutType0 = new QRadioButton(QStringLiteral("Проходной"), GroupBoxFacadeCut);
    RadioButtonFacadeCutType0->setObjectName(QStringLiteral("RadioButtonFacadeCutType0"));
    RadioButtonFacadeCutType1 = new QRadioButton(QStringLiteral("Непроходной"), GroupBoxFacadeCut);
    RadioButtonFacadeCutType1->setObjectName(QStringLiteral("RadioButtonFacadeCutType1"));
    ImageFacadeCutType = NewImage(GroupBoxFacadeCut, "ImageFacadeCutType");
    EditCutFacadeAdd = NewNumEdit(GroupBoxFacadeCut, "EditCutFacadeAdd", true);
    g->addWidget(RadioButtonFacadeCutType0, 0, 0);
    g->addWidget(RadioButtonFacadeCutType1, 1, 0);
    g->addWidget(ImageFacadeCutType, 0, 1, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Y"), GroupBoxFacadeCut), 2, 0);
    g->addWidget(EditCutFacadeAdd, 2, 1);
    // One type is checked from the start. The two buttons share a parent and exclude each other
    // without a button group.
    RadioButtonFacadeCutType0->setChecked(true);
    connect(RadioButtonFacadeCutType0, &QRadioButton::clicked, this,
            &TFrmBoxParamsStandart::RadioGroupFacadeCutTypeClick);
    connect(RadioButtonFacadeCutType1, &QRadioButton::clicked, this,
            &TFrmBoxParamsStandart::RadioGroupFacadeCutTypeClick);
  }
  grid->addWidget(GroupBoxFacadeCut, 4, 1);

  Picture.Build(page, "EditRisNapr", "ImageRisNapr");
  // The adapter and its record are looked up on each call, since neither is there yet while the
  // page is being built.
  Picture.Connect([this](const std::string& FileName) {
    if (FAdapter && FAdapter->ParamsCustom())
      FAdapter->ParamsCustom()->PictureFile = FileName;
  });
  grid->addWidget(Picture.Group, 4, 0);

  GroupBoxBackAndFalsityPos = new QGroupBox(QStringLiteral("Положение панелей"), page);
  GroupBoxBackAndFalsityPos->setObjectName(QStringLiteral("GroupBoxBackAndFalsityPos"));
  {
    auto* l = new QVBoxLayout(GroupBoxBackAndFalsityPos);
    // The helper captures locals by reference and is used only inside this block. The connection
    // it makes outlives the block and therefore captures only this.
    auto check = [&](const char* Name, const char* Caption) {
      auto* box = new QCheckBox(QString::fromUtf8(Caption), GroupBoxBackAndFalsityPos);
      box->setObjectName(QString::fromLatin1(Name));
      l->addWidget(box);
      connect(box, &QCheckBox::clicked, this, [this] { UpdateControlsStand(); });
      return box;
    };
    CheckBoxBackPanelPos = check("CheckBoxBackPanelPos", "Задняя панель сверху дна");
    CheckBoxFalsityPanelPos = check("CheckBoxFalsityPanelPos", "Фальшпанель сверху дна");
    CheckBoxBackPanelYEqalsTopPanelY = check("CheckBoxBackPanelYEqalsTopPanelY",
                                             "Нижняя кромка задней стенки на уровне нижней пласти дна");
    CheckBoxFalsityPanelYEqalsTopPanelY = check("CheckBoxFalsityPanelYEqalsTopPanelY",
                                                "Нижняя кромка фальшпанели на уровне нижней пласти дна");
  }
  grid->addWidget(GroupBoxBackAndFalsityPos, 5, 0, 1, 2);
  return page;
}

QWidget* TFrmBoxParamsStandart::BuildFastPage()
{
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TabSheetStandFast"));
  auto* layout = new QVBoxLayout(page);

  auto* dowels = new QGroupBox(QStringLiteral("Дополнительный крепеж (шканты)"), page);
  StringGridShkantKrep = NewFastGrid(dowels, "StringGridShkantKrep", TagAdditional);
  (new QVBoxLayout(dowels))->addWidget(StringGridShkantKrep);
  layout->addWidget(dowels);

  PageControlFast = new QTabWidget(page);
  PageControlFast->setObjectName(QStringLiteral("PageControlFast"));
  layout->addWidget(PageControlFast, 1);

  TabSheetFastBox = new QWidget;
  TabSheetFastBox->setObjectName(QStringLiteral("TabSheetFastBox"));
  {
    auto* l = new QHBoxLayout(TabSheetFastBox);
    // The names are matched by position, so "Osn1, Dop1, Osn2, Dop2" become main before,
    // additional before, main after, additional after.
    BuildFastGroup(FastBox, TabSheetFastBox, "Короб ящика",
                   {"CheckBox1", "EditKorobOtstup", "EditKorobInter", "EditKorobStep", "ComboBoxKorobOsn1",
                    "ComboBoxKorobDop1", "ComboBoxKorobOsn2", "ComboBoxKorobDop2"},
                   true);
    StringGridKorobKrep = NewFastGrid(FastBox.Group, "StringGridKorobKrep", TagBox);
    // Added after the group is built, so the grid comes below the edits and the counts.
    FastBox.Group->layout()->addWidget(StringGridKorobKrep);
    l->addWidget(FastBox.Group);
    BuildFastGroup(FastBottom, TabSheetFastBox, "Дно",
                   {"CheckBox4", "EditDnoOtstup", "EditDnoInter", "EditDnoStep", "ComboBoxDnoOsn1", "ComboBoxDnoDop1",
                    "ComboBoxDnoOsn2", "ComboBoxDnoDop2"},
                   true);
    StringGridDnoKrep = NewFastGrid(FastBottom.Group, "StringGridDnoKrep", TagBottom);
    FastBottom.Group->layout()->addWidget(StringGridDnoKrep);
    l->addWidget(FastBottom.Group);
  }
  PageControlFast->addTab(TabSheetFastBox, QStringLiteral("Короб и дно"));

  TabSheetFastFacade = new QWidget;
  TabSheetFastFacade->setObjectName(QStringLiteral("TabSheetFastFacade"));
  {
    auto* l = new QVBoxLayout(TabSheetFastFacade);
    // One check box serves both facade directions, so the two groups below are built without their
    // own.
    CheckBox2 = new QCheckBox(QStringLiteral("Крепить"), TabSheetFastFacade);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    l->addWidget(CheckBox2);
    auto* row = new QHBoxLayout;
    l->addLayout(row);
    // The horizontal direction has no additional fasteners: null names leave its second count
    // group out, and SaveFrame stores zeros for it.
    BuildFastGroup(FastFacadeHor, TabSheetFastFacade, "По горизонтали",
                   {nullptr, "EditFFOtstupX", "EditFFInterX", "EditFFXStep", "ComboBoxFFOsnX1", nullptr,
                    "ComboBoxFFOsnX2", nullptr},
                   false);
    row->addWidget(FastFacadeHor.Group);
    BuildFastGroup(FastFacadeVert, TabSheetFastFacade, "По вертикали",
                   {nullptr, "EditFFOtstupY", "EditFFInterY", "EditFFYStep", "ComboBoxFFOsnY1", "ComboBoxFFDopY1",
                    "ComboBoxFFOsnY2", "ComboBoxFFDopY2"},
                   false);
    row->addWidget(FastFacadeVert.Group);
    StringGridFFKrep = NewFastGrid(TabSheetFastFacade, "StringGridFFKrep", TagFacade);
    l->addWidget(StringGridFFKrep);
  }
  PageControlFast->addTab(TabSheetFastFacade, QStringLiteral("Фасад"));

  TabSheetFastSides = new QWidget;
  TabSheetFastSides->setObjectName(QStringLiteral("TabSheetFastSides"));
  {
    auto* l = new QVBoxLayout(TabSheetFastSides);
    FrmHolesBack = new TFrmHoleList(TabSheetFastSides);
    FrmHolesBack->setObjectName(QStringLiteral("FrmHolesBack"));
    FrmHolesBack->GroupBoxHoles->setTitle(QStringLiteral("Отверстия в задней стенке"));
    FrmHolesBack->OnUpdateControls = [this] { UpdateControlsStand(); };
    // The back panel's list takes only through and blind holes, no other fastener kinds.
    FrmHolesBack->Filter = FastKind(pftHole) | FastKind(pftBlindHole);
    l->addWidget(FrmHolesBack, 1);
    auto* row = new QHBoxLayout;
    l->addLayout(row);
    // Builds one cut-out group and returns its widgets through the reference parameters. It
    // captures row by reference, so it can only be called within this block.
    auto cutGroup = [&](QGroupBox*& Group, const char* Caption, const char* GroupName, QLineEdit*& Edit,
                        const char* EditName, const char* Letter, QLabel*& Image, const char* ImageName) {
      Group = new QGroupBox(QString::fromUtf8(Caption), TabSheetFastSides);
      Group->setObjectName(QString::fromLatin1(GroupName));
      auto* g = new QGridLayout(Group);
      Image = NewImage(Group, ImageName);
      Edit = NewNumEdit(Group, EditName, true);
      g->addWidget(Image, 0, 0, 1, 2);
      g->addWidget(new QLabel(QString::fromLatin1(Letter), Group), 1, 0);
      g->addWidget(Edit, 1, 1);
      row->addWidget(Group);
    };
    cutGroup(GroupBoxCutBack, "Вырез в задней стенке", "GroupBoxCutBack", EditCutBackWidth, "EditCutBackWidth", "Xzs",
             ImageCutBack, "ImageCutBack");
    cutGroup(GroupBoxCutFalsity, "Вырез в фальшпанели", "GroupBoxCutFalsity", EditCutFalsityWidth,
             "EditCutFalsityWidth", "Xfs", ImageCutFalsity, "ImageCutFalsity");
  }
  PageControlFast->addTab(TabSheetFastSides, QStringLiteral("Отверстия в задней стенке"));
  PageControlFast->setCurrentIndex(0);
  return page;
}

void TFrmBoxParamsStandart::UpdateControlsStand()
{
  // The gate for the controls' handlers: clicks before BindFrame, or while the adapter is busy,
  // change nothing.
  if (FAdapter && !FAdapter->Busy())
    FAdapter->UpdateControls();
}

void TFrmBoxParamsStandart::RadioGroupFacadeCutTypeClick()
{
  const bool cutter = RadioButtonFacadeCutType1->isChecked();
  LoadBoxImage(ImageFacadeCutType, cutter ? "FacadeCutType2" : "FacadeCutType1");
  // The edit applies to the second type only. Without an adapter the type alone decides; with one,
  // a read-only box keeps the edit disabled.
  EditCutFacadeAdd->setEnabled(cutter && (!FAdapter || FAdapter->EnabledBox()));
}

void TFrmBoxParamsStandart::ButtonCutChooseClick(int Group)
{
  TBoxParamsStandart* params = FAdapter ? FAdapter->Params() : nullptr;
  TMvrParams* settings = MvrParams();
  if (!params || !settings)
    return;
  TCutEdgeDocument& doc = settings->CutEdgeDoc();
  try {
    // The presets are read again for each choice, and a failure ends the command before the record
    // is touched.
    doc.ReOpen();
  } catch (const Exception& e) {
    TDialogs::ErrBox(e.what());
    return;
  }
  TCutParams* chosen = FAdapter->ChooseCut(doc.Cuts());
  if (!chosen)
    return;
  // The presets file is written before the choice is taken, as the chooser may have
  // edited it.
  try {
    doc.SaveToFile();
  } catch (const Exception& e) {
    // A failed save is only reported; the chosen groove still goes into the record below.
    TDialogs::ErrBox(e.what());
  }
  (Group == 1 ? params->CutForBottom() : params->CutForRails()).Assign(*chosen);
  FAdapter->ShowCutsAndFasts();
}

void TFrmBoxParamsStandart::ButtonBoxCutDeleteClick()
{
  if (TBoxParamsStandart* params = FAdapter ? FAdapter->Params() : nullptr) {
    // Only the record changes here. If the current construction needs this groove, SaveFrame will
    // report it as not set.
    ClearCut(params->CutForBottom());
    FAdapter->ShowCutsAndFasts();
  }
}

void TFrmBoxParamsStandart::ButtonRailsCutDeleteClick()
{
  if (TBoxParamsStandart* params = FAdapter ? FAdapter->Params() : nullptr) {
    ClearCut(params->CutForRails());
    FAdapter->ShowCutsAndFasts();
  }
}

void TFrmBoxParamsStandart::FastGridDblClick(int Tag)
{
  TBoxParamsStandart* params = FAdapter ? FAdapter->Params() : nullptr;
  if (!params || !FAdapter->EnabledBox())
    return;
  // An empty filter means that this place takes no fastener now, such as a bottom in a groove all
  // round; the double click then does nothing.
  const TFastKindSet filter = FAdapter->FastFilter(Tag);
  const TBoxFrameContext& context = FAdapter->FrameContext();
  if (filter != 0 && context.SelectFast) {
    TBoxFasteners& fasts = params->Fasts();
    const TParamFastener* current = Tag == TagBox      ? fasts.Sides()
                                    : Tag == TagFacade ? fasts.Facade()
                                    : Tag == TagBottom ? fasts.Bottom()
                                                       : fasts.Additional();
    // A null result leaves the present fastener in place; otherwise ownership of the new one moves
    // into the record.
    if (std::unique_ptr<TParamFastener> chosen = context.SelectFast(current, filter)) {
      switch (Tag) {
      case TagBox: fasts.SetSides(std::move(chosen)); break;
      case TagFacade: fasts.SetFacade(std::move(chosen)); break;
      case TagBottom: fasts.SetBottom(std::move(chosen)); break;
      // Only TagAdditional gets here, because FastFilter returns 0 for an unknown tag and the
      // filter test has already stopped that.
      default: fasts.SetAdditional(std::move(chosen)); break;
      }
    }
  }
  // The grids are shown again even when nothing was chosen.
  if (filter != 0)
    FAdapter->ShowCutsAndFasts();
}

void TFrmBoxParamsStandart::MenuItemDelFastClick(int Tag)
{
  TBoxParamsStandart* params = FAdapter ? FAdapter->Params() : nullptr;
  if (!params || !FAdapter->EnabledBox())
    return;
  TBoxFasteners& fasts = params->Fasts();
  switch (Tag) {
  case TagBox: fasts.SetSides(nullptr); break;
  case TagFacade: fasts.SetFacade(nullptr); break;
  case TagBottom: fasts.SetBottom(nullptr); break;
  case TagAdditional: fasts.SetAdditional(nullptr); break;
  // An unknown tag leaves the record alone and skips the update.
  default: return;
  }
  // A full update, which ends up in ShowCutsAndFasts and so empties the grid too.
  UpdateControlsStand();
}

// The adapter.

TCutParams* TBoxesFrameAdapterStandart::ChooseCut(TCutDocument& Cuts)
{
  // A chooser given by the context replaces the built-in form. The form gets FCutState, which
  // lives in the adapter and so lasts from one call to the next.
  if (FrameContext().ChooseCutBox)
    return FrameContext().ChooseCutBox(Cuts);
  return TFrmCutParams::ChooseCutBox(Cuts, FCutState);
}

QWidget* TBoxesFrameAdapterStandart::CreateFrame(QWidget* Owner)
{
  auto* frame = new TFrmBoxParamsStandart(Owner);
  frame->PageControlStandart->setCurrentIndex(0);
  frame->PageControlFast->setCurrentIndex(0);
  return frame;
}

void TBoxesFrameAdapterStandart::BindFrame()
{
  // From here on the frame's handlers can reach the record. The hole list gets the same fastener
  // chooser as the grids use.
  Frame()->FAdapter = this;
  Frame()->FrmHolesBack->SelectFast = FrameContext().SelectFast;
}

void TBoxesFrameAdapterStandart::LoadImages()
{
  // Only the pictures that never change are loaded here; those that depend on the choices are
  // loaded in UpdateControls.
  TFrmBoxParamsStandart* f = Frame();
  LoadBoxImage(f->ImageYMin, "YminNapr");
  LoadBoxImage(f->ImageAdv1, "StandartAdv1");
  LoadBoxImage(f->ImageAdv2, "StandartAdv2");
  LoadBoxImage(f->ImageAdv3, "StandartAdv3");
}

bool TBoxesFrameAdapterStandart::IsControlSkipped(QWidget* Control) const
{
  // Compares the group box itself; a button inside it does not match.
  return Control == Frame()->GroupBoxKon;
}

QWidget* TBoxesFrameAdapterStandart::GetGuideRailsParent() const
{
  return Frame()->TabSheetStandRails;
}

void TBoxesFrameAdapterStandart::LoadBoxParams(TBoxParamsCustom* Params, bool AEnabledBox)
{
  // The grid still shows the previous record: it must not be read into this one.
  Frame()->FPropList->Loaded = false;
  // Comes after the flag is cleared, so that an update during the load cannot take the old numbers
  // for the new record's. UpdateControls sets the flag again once it has refilled the grid.
  TBoxesFrameAdapter::LoadBoxParams(Params, AEnabledBox);
}

void TBoxesFrameAdapterStandart::SetEnabledBox(bool Value)
{
  // Nothing is done for an unchanged value, so the controls keep the finer states that
  // UpdateControls gave them.
  if (Value == EnabledBox())
    return;
  TFrmBoxParamsStandart* f = Frame();
  EnableChildControls(f->TabSheetStandKonstr, Value);
  EnableChildControls(f->TabSheetStandFast, Value);
  EnableChildControls(f->TabSheetStandRails, Value);
  // The inner tabs are enabled again after the pass over their page, so that a read-only drawer
  // can still be browsed.
  f->PageControlFast->setEnabled(true);
  TBoxesFrameAdapter::SetEnabledBox(Value);
}

int TBoxesFrameAdapterStandart::Construction() const
{
  // checkedId is -1 when no button is checked; 0 stands in for it, so the result can be used as an
  // index. The next two methods do the same.
  return std::max(Frame()->ConstructionGroup->checkedId(), 0);
}

int TBoxesFrameAdapterStandart::BottomType() const
{
  return std::max(Frame()->BottomTypeGroup->checkedId(), 0);
}

int TBoxesFrameAdapterStandart::RailsType() const
{
  return std::max(Frame()->RailsTypeGroup->checkedId(), 0);
}

// Checks the rail type's button and adapts the choice of bottoms. Rails under the bottom (2) rule
// out the two laid-on bottoms (2 and 3): their buttons are hidden, and if one was checked, bottom
// 0 takes its place. An unknown value leaves the checked button as it is.
void TBoxesFrameAdapterStandart::SetRailsType(int Rails)
{
  TFrmBoxParamsStandart* f = Frame();
  if (QAbstractButton* button = f->RailsTypeGroup->button(Rails))
    button->setChecked(true);
  const bool under = Rails == 2;
  // Hidden buttons leave no gap: "Вкладное ДСП" moves up under the in-groove bottoms.
  f->RBBottomType[2]->setVisible(!under);
  f->RBBottomType[3]->setVisible(!under);
  if (under && (f->RBBottomType[2]->isChecked() || f->RBBottomType[3]->isChecked()))
    f->RBBottomType[0]->setChecked(true);
}

// The fastener kinds a place accepts under the choices now shown in the controls, as a set of
// bits; 0 means none. UpdateControls also uses it to drop a facade fastener that no longer fits.
TFastKindSet TBoxesFrameAdapterStandart::FastFilter(int Tag) const
{
  switch (Tag) {
  case TagBox: return FastKind(pftScrew) | FastKind(pftMiniFix) | FastKind(pftPin) | FastKind(pftLCorner);
  case TagFacade:
    // Constructions 4 to 6 take no screw in the facade, and 0 to 3 take only a screw or a pin.
    return Construction() >= 4 ? FastKind(pftMiniFix) | FastKind(pftPin) | FastKind(pftLCorner)
                               : FastKind(pftScrew) | FastKind(pftPin);
  case TagBottom: {
    const int bottom = BottomType();
    if (bottom == 1 || bottom == 2)
      return FastKind(pftScrew);
    if (bottom == 3 || bottom == 4)
      return FastKind(pftScrew) | FastKind(pftMiniFix) | FastKind(pftPin) | FastKind(pftLCorner);
    // Bottom 0 lies in a groove all round and takes no fastener.
    return 0;
  }
  case TagAdditional: return FastKind(pftPin);
  default: return 0;
  }
}

// Copies the record's two grooves and four fasteners into the controls. These values live in the
// record only, so this has to follow each change of them; the controls are never read back.
void TBoxesFrameAdapterStandart::ShowCutsAndFasts()
{
  TFrmBoxParamsStandart* f = Frame();
  TBoxParamsStandart* p = Params();
  if (!p)
    return;
  ShowCut(p->CutForBottom(), f->LabelBoxCutName, f->EditBoxCutH, f->EditBoxCutG, f->EditBoxCutDX);
  ShowCut(p->CutForRails(), f->LabelRailsCutName, f->EditRailsCutH, f->EditRailsCutG, nullptr);
  TBoxKernelUI::ShowFastInGrid(f->StringGridKorobKrep, p->Fasts().Sides());
  TBoxKernelUI::ShowFastInGrid(f->StringGridFFKrep, p->Fasts().Facade());
  TBoxKernelUI::ShowFastInGrid(f->StringGridDnoKrep, p->Fasts().Bottom());
  TBoxKernelUI::ShowFastInGrid(f->StringGridShkantKrep, p->Fasts().Additional());
}

void TBoxesFrameAdapterStandart::LoadFrame()
{
  TBoxesFrameAdapter::LoadFrame();
  TFrmBoxParamsStandart* f = Frame();
  TBoxParamsStandart* p = Params();
  // UpdateControls returns early while this is set. Run in the middle of the load, it would read
  // old controls and could drop the new record's facade fastener.
  FBusy = true;
  const int construction = static_cast<int>(p->BoxConstruction);
  // A value outside the seven buttons leaves the button checked before.
  if (construction >= 0 && construction < 7)
    f->ConstructionButtons[static_cast<size_t>(construction)]->setChecked(true);
  f->CheckBoxFrezFas->setChecked(p->CutInFacade);
  (p->CutInFacadeType == ciftCutter ? f->RadioButtonFacadeCutType1 : f->RadioButtonFacadeCutType0)->setChecked(true);
  // Runs after the type is checked, because it reads the button; setChecked does not send clicked.
  f->RadioGroupFacadeCutTypeClick();
  ShowEditFloat(f->EditCutFacadeAdd, p->CutFacadeAdd);

  // The rails come before the bottom. SetRailsType still sees the previous bottom and may check
  // bottom 0, which the record's own bottom then has to override.
  SetRailsType(static_cast<int>(p->BoxGuideRailsType));
  const int bottom = static_cast<int>(p->BoxBottomType);
  if (bottom >= 0 && bottom < 5)
    f->RBBottomType[static_cast<size_t>(bottom)]->setChecked(true);

  ShowEditFloat(f->EditDlBoxMinus, p->BoxDepthMinus);
  ShowEditFloat(f->EditKorpusN, p->KorpPlus);
  ShowEditFloat(f->EditZazorNakl, p->OffsetBottomPanel);
  ShowEditFloat(f->EditY1Min, p->OffsetTop);
  ShowEditFloat(f->EditY2Min, p->OffsetBottomFast);
  f->Picture.Show(p->PictureFile);
  f->CheckBoxBackPanelPos->setChecked(p->BackPanelOnBottom);
  f->CheckBoxFalsityPanelPos->setChecked(p->FalsityPanelOnBottom);
  f->CheckBoxBackPanelYEqalsTopPanelY->setChecked(p->BackPanelYEqalsTopPanelY);
  f->CheckBoxFalsityPanelYEqalsTopPanelY->setChecked(p->FalsityPanelYEqalsTopPanelY);

  f->FastBox.Load(p->FastSetupBox());
  f->FastFacadeHor.Load(p->FastSetupFacadeHor());
  f->FastFacadeVert.Load(p->FastSetupFacadeVert());
  // The shared box shows the horizontal direction's flag; SaveFrame writes it to both directions,
  // so they agree after a save.
  f->CheckBox2->setChecked(p->FastSetupFacadeHor().SetupFastener);
  f->FastBottom.Load(p->FastSetupBottom());
  ShowCutsAndFasts();
  // The hole frame gets a pointer to the record's own list, so the record must outlive its use
  // there.
  f->FrmHolesBack->SetHoleList(&p->HolesBack());
  ShowEditFloat(f->EditCutBackWidth, p->CutForRailsBackWidth);
  ShowEditFloat(f->EditCutFalsityWidth, p->CutForRailsFalsityWidth);
  FBusy = false;
}

// Derives everything that depends on the construction, the bottom, the rails and the check boxes.
// The order matters: the rails settle the bottom, both settle the grooves, and these settle the
// pictures and the rows of the sizes grid. It also changes the record, by removing a facade
// fastener that does not fit and by taking in the sizes typed so far.
void TBoxesFrameAdapterStandart::UpdateControls()
{
  TBoxesFrameAdapter::UpdateControls();
  TFrmBoxParamsStandart* f = Frame();
  TBoxParamsStandart* p = Params();
  if (FBusy || !p)
    return;
  FBusy = true;
  const bool editable = EnabledBox();
  const int construction = Construction();
  const int rails = RailsType();

  // Guide rails under the bottom drill the box's sides, not the box holes.
  if (TFrmBoxGuideRails* railsFrame = FrameBoxesGuideRails()) {
    QTabWidget* tabs = railsFrame->PageControlGuidRailsHoles;
    // The two tabs replace each other: one is hidden whenever the other is shown.
    const bool boxHoles = rails != 2;
    tabs->setTabVisible(tabs->indexOf(railsFrame->TabSheetHolesBox), boxHoles);
    tabs->setTabVisible(tabs->indexOf(railsFrame->TabSheetHolesSidePlast), !boxHoles);
  }

  // The guide-rail type first: it may change the bottom, which everything below reads.
  SetRailsType(rails);
  // Read only now, as SetRailsType may have changed it: with rails 2, a checked bottom 3 has
  // become 0.
  const int bottom = BottomType();

  // A facade groove is offered only for constructions 4 to 6 with bottoms 0 to 2.
  f->CheckBoxFrezFas->setVisible(construction >= 4 && bottom < 3);
  // isHidden asks for the box's own state. isVisible would also be false while another tab covers
  // the page, and the groove would be lost from the result.
  const bool facadeGroove = !f->CheckBoxFrezFas->isHidden() && f->CheckBoxFrezFas->isChecked();
  const bool panelGroove = bottom < 2;

  // Equal flags mean both grooves or neither. With neither, the general title stays and the group
  // below is disabled.
  const char* caption = facadeGroove == panelGroove ? "Паз на фасаде и панелях короба"
                        : panelGroove               ? "Паз на панелях короба"
                                                    : "Паз на фасаде";
  f->GroupBoxCutBox->setTitle(ToQt(TranslateText(caption)));
  // Kept for SaveFrame, which insists on a chosen groove only when this is set.
  FCutBoxNeeded = facadeGroove || panelGroove;
  EnableChildControls(f->GroupBoxCutBox, FCutBoxNeeded && editable);
  EnableChildControls(f->GroupBoxFacadeCut, f->CheckBoxFrezFas->isChecked() && editable);
  // The line above enabled all the group's children, the size edit among them. This call disables
  // that edit again when the first groove type is checked.
  if (f->CheckBoxFrezFas->isChecked() && editable)
    f->RadioGroupFacadeCutTypeClick();
  EnableChildControls(f->GroupBoxCutRails, rails == 1 && editable);
  f->LabelCutFacade->setVisible(facadeGroove);

  const int sidesTab = f->PageControlFast->indexOf(f->TabSheetFastSides);
  const bool sidesShown = rails == 2;
  // The tab is left before it is hidden, so that the current page is not one that disappears.
  if (!sidesShown && f->PageControlFast->currentIndex() == sidesTab)
    f->PageControlFast->setCurrentIndex(0);
  f->PageControlFast->setTabVisible(sidesTab, sidesShown);

  // Both indexes are in range, as they come from button ids 0 to 4 and 0 to 2. Bottom 1 with rails
  // 0 and a facade groove gives "StandBotCutsPanelsRailBottom_Cut". The null entries belong to
  // pairs that SetRailsType rules out.
  if (const char* dno = DnoImages[bottom][rails]) {
    std::string name = dno;
    if (bottom <= 2 && facadeGroove)
      name += "_Cut";
    LoadBoxImage(f->ImageDno, name);
  }

  f->GroupBoxBackAndFalsityPos->setVisible(bottom == 4);
  f->CheckBoxFalsityPanelPos->setVisible(construction < 4);
  f->CheckBoxFalsityPanelYEqalsTopPanelY->setVisible(construction < 4);
  // The edge option is open only while the back panel does not stand on the bottom; the next line
  // does the same for the false panel.
  f->CheckBoxBackPanelYEqalsTopPanelY->setEnabled(!f->CheckBoxBackPanelPos->isChecked() && editable);
  f->CheckBoxFalsityPanelYEqalsTopPanelY->setEnabled(!f->CheckBoxFalsityPanelPos->isChecked() && editable);
  f->GroupBoxCutBack->setVisible(!f->CheckBoxBackPanelYEqalsTopPanelY->isChecked());
  f->GroupBoxCutFalsity->setVisible(construction == 0 || construction == 1);

  // Constructions 0 and 4 share one set of pictures, 1 and 5 another. The rest have no suffix, and
  // their pictures stay as they were.
  const char* suffix = construction == 0 || construction == 4   ? "Nakl"
                       : construction == 1 || construction == 5 ? "Vkl"
                                                                 : nullptr;
  if (suffix) {
    // Construction 5 with bottom 4 loads "StandHolesBackCutPanelsAndInsertVkl". Bottoms 2 and 3
    // need no picture here: the tab is shown only with rails 2, which excludes them.
    if (bottom == 0 || bottom == 4)
      LoadBoxImage(f->FrmHolesBack->ImageFast, std::string("StandHolesBackCutPanelsAndInsert") + suffix);
    else if (bottom == 1)
      LoadBoxImage(f->FrmHolesBack->ImageFast, std::string("StandHolesBackCutSides") + suffix);
    LoadBoxImage(f->ImageCutBack, std::string("StandCutBack") + suffix);
    LoadBoxImage(f->ImageCutFalsity, std::string("StandCutFalsity") + suffix);
  }

  if (f->FastFacadeVert.AdditionalGroup)
    EnableChildControls(f->FastFacadeVert.AdditionalGroup, construction >= 4 && editable);

  // A facade fastener that the construction cannot take goes.
  if (const TParamFastener* facade = p->Fasts().Facade())
    if ((FastFilter(TagFacade) & FastKind(facade->FastType())) == 0)
      p->Fasts().SetFacade(nullptr);
  // Shown after the check above, so that a removed fastener leaves its grid too. A facade screw,
  // for example, goes when construction 0 changes to 4, whose filter has no screw.
  ShowCutsAndFasts();

  // For bottoms 1 and 2 the interval limit, the step and the counts are hidden. The first edit
  // stays, but its caption now names the spacing between fasteners instead of the margin.
  const bool spaced = bottom != 1 && bottom != 2;
  TFastSetupGroup& fb = f->FastBottom;
  for (QWidget* w : std::initializer_list<QWidget*>{fb.InterLabel, fb.Inter, fb.StepLabel, fb.Step, fb.MainGroup,
                                                    fb.AdditionalGroup})
    w->setVisible(spaced);
  fb.OffsetLabel->setText(ToQt(TranslateText(spaced ? "Минимальный отступ" : "Минимальный шаг расстановки")));

  // What was typed is read back before the list is cleared, while the grid's rows still match its
  // properties. After a new record was loaded the flag is false and this step is skipped. No error
  // list is passed; SaveFrame reads the grid again with one.
  TPropList& list = *f->FPropList;
  if (list.Loaded)
    TBoxKernelUI::LoadFromStringGrid(f->StringGridPaz, nullptr);
  list.Clear();
  // The rows depend on the choices. Bottom 0 with rails 1 gives X1, Y1, X2, Y2, X3; bottom 4 with
  // rails 2 gives X1, Y1, Y2, Y3, X max.
  list.Add("OffsetSide", "X1");
  list.Add("OffsetFastSideBottom", "Y1");
  if (rails == 1)
    list.Add("RailsInCutDepth", "X2");
  list.Add("OffsetFastHole2", "Y2");
  if (facadeGroove || panelGroove)
    list.Add("CutDepthEps", "X3");
  if (bottom == 4)
    list.Add("BottomInsertDepth", "Y3");
  if (rails == 2)
    list.Add("MaxSideThickness", "X max");
  // The list is bound to the record before the grid is filled from it. With Loaded set, the next
  // update will read the grid back.
  list.SetObj(p);
  list.Loaded = true;
  TBoxKernelUI::SaveToStringGrid(list, f->StringGridPaz);
  // Comes after the refill and can only disable the grid, never enable it.
  if (!editable)
    f->StringGridPaz->setEnabled(false);
  FBusy = false;
}

// Writes the controls into the record and adds what is wrong to ErrorList. An error does not stop
// it: the remaining values are still stored, so one save can report several errors.
bool TBoxesFrameAdapterStandart::SaveFrame(TErrorList& ErrorList)
{
  TFrmBoxParamsStandart* f = Frame();
  TBoxParamsStandart* p = Params();
  p->BoxConstruction = static_cast<TBoxConstructionType>(Construction());
  p->CutInFacade = f->CheckBoxFrezFas->isChecked();
  p->CutInFacadeType = f->RadioButtonFacadeCutType1->isChecked() ? ciftCutter : ciftSaw;
  p->CutFacadeAdd = ReadEditFloat(f->EditCutFacadeAdd);
  p->BoxBottomType = static_cast<TBoxBottomType>(BottomType());
  p->BoxGuideRailsType = static_cast<TBoxGuideRailsType>(RailsType());
  p->BoxDepthMinus = ReadEditFloat(f->EditDlBoxMinus);
  p->KorpPlus = ReadEditFloat(f->EditKorpusN);
  p->OffsetBottomPanel = ReadEditFloat(f->EditZazorNakl);
  p->OffsetTop = ReadEditFloat(f->EditY1Min);
  p->OffsetBottomFast = ReadEditFloat(f->EditY2Min);
  p->BackPanelOnBottom = f->CheckBoxBackPanelPos->isChecked();
  p->FalsityPanelOnBottom = f->CheckBoxFalsityPanelPos->isChecked();
  p->BackPanelYEqalsTopPanelY = f->CheckBoxBackPanelYEqalsTopPanelY->isChecked();
  p->FalsityPanelYEqalsTopPanelY = f->CheckBoxFalsityPanelYEqalsTopPanelY->isChecked();

  if (FCutBoxNeeded) {
    const TCutParams& cut = p->CutForBottom();
    // A groove counts as missing without a name or with a depth or width within 0.001 of zero, so
    // 0.0005 is missing and 0.5 is not. The offset may be zero.
    if (cut.Name().empty() || std::fabs(cut.Depth()) < 0.001 || std::fabs(cut.Width()) < 0.001) {
      // The group's present title is used, so the message names the groove as the user sees it, on
      // the facade, on the panels or on both.
      ErrorList.push_back(TranslateFmt("Не задан \"%s\"", FromQt(f->GroupBoxCutBox->title())));
      SetFocusControl(f->ButtonBoxCutChoose);
    }
  }

  p->PictureFile = FromQt(f->Picture.Edit->text());
  SaveFastGroup(*this, f->FastBox, p->FastSetupBox(), true);
  SaveFastGroup(*this, f->FastFacadeHor, p->FastSetupFacadeHor(), false);
  // The horizontal direction has no lists for these counts, so they are always stored as zero.
  p->FastSetupFacadeHor().FastAdditionalCountBefore = 0;
  p->FastSetupFacadeHor().FastAdditionalCountAfter = 0;
  SaveFastGroup(*this, f->FastFacadeVert, p->FastSetupFacadeVert(), false);
  // The shared check box goes to both directions; the facade groups above were saved without their
  // flag.
  p->FastSetupFacadeHor().SetupFastener = f->CheckBox2->isChecked();
  p->FastSetupFacadeVert().SetupFastener = f->CheckBox2->isChecked();
  SaveFastGroup(*this, f->FastBottom, p->FastSetupBottom(), true);
  p->BoxGuideRailsType = static_cast<TBoxGuideRailsType>(RailsType());

  // The sizes are read with the error list this time, so that bad entries can be reported.
  TBoxKernelUI::LoadFromStringGrid(f->StringGridPaz, &ErrorList);
  ReadHoleGrid(p->HolesBack(), ErrorList);
  p->CutForRailsBackWidth = ReadEditFloat(f->EditCutBackWidth);
  p->CutForRailsFalsityWidth = ReadEditFloat(f->EditCutFalsityWidth);
  // The result is the base method's; errors found here reach the caller through ErrorList.
  return TBoxesFrameAdapter::SaveFrame(ErrorList);
}
