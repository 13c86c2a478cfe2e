/*
 * Builds the pages of a system drawer's parameters and moves their values between the controls and
 * the box record. The frame only creates controls and passes user clicks on; the adapter does the
 * rest: LoadFrame fills the controls, UpdateControls adapts them to the front type and the back
 * panel's position, and SaveFrame writes them back. BindFrame must link the two before a click has
 * any effect. FBusy is the shared guard that keeps loading and updating from starting another
 * update. The table of bottom length reductions has a row only an inner drawer shows, so its
 * values live in the record while the row is gone.
 */
#include "app/frames/SysFrame.h"

#include "app/frames/FrameKernel.h"
#include "app/frames/GuideRailsFrame.h"
#include "app/frames/HoleListFrame.h"
#include "boxes/BoxKinds.h"
#include "boxes/widgets/BoxKernelWidgets.h"
#include "draft2d/base/NumberTexts.h"
#include "services/Localization.h"
#include "services/NumberText.h"
#include "widgets/QtText.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Fills an edit from the record. Its error state is reset with the text, because a mark left by an
// earlier bad entry would otherwise stay on the new number.
void ShowNoZeros(QLineEdit* Edit, double Value)
{
  Edit->setText(ToQt(FloatToStrNoZeros(Value)));
  SetEditError(Edit, false);
}

// A cell read outside an apply: a text that is no number gives 0, quietly.
double QuietCell(const QTableWidget* Grid, int ACol, int ARow)
{
  // The column comes first here, while GridCell takes the row first: QuietCell(grid, 1, 2) reads
  // row 2, column 1. Swapping the arguments would mix up the two off-diagonal values of the table.
  double value = 0;
  return TryTypedTextToFloat(GridCell(Grid, ARow, ACol), value) ? value : 0;
}

QLineEdit* NewSysEdit(QWidget* Parent, const char* Name)
{
  return NewNumEdit(Parent, Name, false);
}

} // namespace

// Runs before any adapter is known, so the handlers connected here have to cope with a null
// FAdapter. The pages are created without a parent; addTab hands them to the tab widget, which
// then owns them.
TFrmBoxParamsSys::TFrmBoxParamsSys(QWidget* Parent) : TFrame(Parent)
{
  setObjectName(QStringLiteral("FrmBoxParamsSys"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PageControlSys = new QTabWidget(this);
  PageControlSys->setObjectName(QStringLiteral("PageControlSys"));
  layout->addWidget(PageControlSys);
  // One handler serves all four radio buttons. UpdateControls looks at the whole state of the
  // frame, so it need not know which button was clicked.
  const auto update = [this] { UpdateControlsClick(); };

  TabSheetSysKonstr = new QWidget;
  TabSheetSysKonstr->setObjectName(QStringLiteral("TabSheetSysKonstr"));
  auto* grid = new QGridLayout(TabSheetSysKonstr);

  RadioGroupFasFalsh = new QGroupBox(QStringLiteral("Тип передней панели"), TabSheetSysKonstr);
  RadioGroupFasFalsh->setObjectName(QStringLiteral("RadioGroupFasFalsh"));
  {
    auto* l = new QVBoxLayout(RadioGroupFasFalsh);
    // Radio buttons exclude each other within one parent. The front type and the back panel's
    // position therefore sit in separate group boxes; in a common parent, choosing one would clear
    // the other.
    RadioButtonFacade = new QRadioButton(QStringLiteral("Ящик с фасадом"), RadioGroupFasFalsh);
    RadioButtonFalsity = new QRadioButton(QStringLiteral("Внутренний ящик"), RadioGroupFasFalsh);
    l->addWidget(RadioButtonFacade);
    l->addWidget(RadioButtonFalsity);
    RadioButtonFacade->setChecked(true);
    // clicked comes from the user, not from setChecked, so LoadFrame can set the buttons without
    // setting off an update through them.
    connect(RadioButtonFacade, &QRadioButton::clicked, this, update);
    connect(RadioButtonFalsity, &QRadioButton::clicked, this, update);
  }
  grid->addWidget(RadioGroupFasFalsh, 0, 0);

  GroupBoxFalsh = new QGroupBox(QStringLiteral("Передняя панель"), TabSheetSysKonstr);
  GroupBoxFalsh->setObjectName(QStringLiteral("GroupBoxFalsh"));
  EditVisotaFalsh = NewSysEdit(GroupBoxFalsh, "EditVisotaFalsh");
  EditShirinaFalsh = NewSysEdit(GroupBoxFalsh, "EditShirinaFalsh");
  AddRow(GroupBoxFalsh, 0, "Hf =", EditVisotaFalsh);
  AddRow(GroupBoxFalsh, 1, "B - Bf =", EditShirinaFalsh);
  grid->addWidget(GroupBoxFalsh, 1, 0);

  auto* back = new QGroupBox(QStringLiteral("Задняя панель"), TabSheetSysKonstr);
  {
    auto* l = new QVBoxLayout(back);
    auto* edits = new QWidget(back);
    l->addWidget(edits);
    EditVisotaZad = NewSysEdit(edits, "EditVisotaZad");
    EditShirinaZad = NewSysEdit(edits, "EditShirinaZad");
    AddRow(edits, 0, "Hz =", EditVisotaZad);
    AddRow(edits, 1, "B - Bz =", EditShirinaZad);
    RadioGroupZad = new QGroupBox(QStringLiteral("Относительно дна"), back);
    RadioGroupZad->setObjectName(QStringLiteral("RadioGroupZad"));
    auto* r = new QVBoxLayout(RadioGroupZad);
    RadioButtonBackBehind = new QRadioButton(QStringLiteral("Сзади"), RadioGroupZad);
    RadioButtonBackTop = new QRadioButton(QStringLiteral("Сверху"), RadioGroupZad);
    r->addWidget(RadioButtonBackBehind);
    r->addWidget(RadioButtonBackTop);
    RadioButtonBackBehind->setChecked(true);
    connect(RadioButtonBackBehind, &QRadioButton::clicked, this, update);
    connect(RadioButtonBackTop, &QRadioButton::clicked, this, update);
    l->addWidget(RadioGroupZad);
    LabelBackBottomThickness = new QLabel(QStringLiteral("с учетом толщины дна"), back);
    LabelBackBottomThickness->setObjectName(QStringLiteral("LabelBackBottomThickness"));
    l->addWidget(LabelBackBottomThickness);
  }
  grid->addWidget(back, 2, 0);

  auto* sides = new QGroupBox(QStringLiteral("Боковины"), TabSheetSysKonstr);
  EditSideHeight = NewSysEdit(sides, "EditSideHeight");
  AddRow(sides, 0, "Hb =", EditSideHeight);
  grid->addWidget(sides, 3, 0);

  auto* bottom = new QGroupBox(QStringLiteral("Дно"), TabSheetSysKonstr);
  EditShirinaDno = NewSysEdit(bottom, "EditShirinaDno");
  AddRow(bottom, 0, "B - Bd =", EditShirinaDno);
  grid->addWidget(bottom, 4, 0);

  auto* minus = new QGroupBox(QStringLiteral("Уменьшение длины дна"), TabSheetSysKonstr);
  {
    auto* g = new QGridLayout(minus);
    g->addWidget(new QLabel(QStringLiteral("Задняя панель"), minus), 0, 1);
    LabelFrontPanel = new QLabel(QStringLiteral("Передняя панель"), minus);
    LabelFrontPanel->setObjectName(QStringLiteral("LabelFrontPanel"));
    g->addWidget(LabelFrontPanel, 1, 0);
    // Row 0 and column 0 hold the captions, as the table's own headers are hidden. The values
    // start at row 1, column 1: the row stands for the front panel's material and the column for
    // the back panel's, so row 2, column 1 is a profile front with a chipboard back.
    StringGridBottom = new QTableWidget(3, 3, minus);
    StringGridBottom->setObjectName(QStringLiteral("StringGridBottom"));
    StringGridBottom->verticalHeader()->hide();
    StringGridBottom->horizontalHeader()->hide();
    g->addWidget(StringGridBottom, 1, 1);
  }
  grid->addWidget(minus, 0, 1, 2, 1);

  auto* insert = new QGroupBox(QStringLiteral("Заглубление дна в панели"), TabSheetSysKonstr);
  {
    auto* g = new QGridLayout(insert);
    ImageInsert = NewImage(insert, "ImageInsert", "Заглубление дна в переднюю и заднюю панели");
    EditBottomInsertBackPanel = NewSysEdit(insert, "EditBottomInsertBackPanel");
    EditBottomInsertFrontPanel = NewSysEdit(insert, "EditBottomInsertFrontPanel");
    LabelInsertBack = new QLabel(QStringLiteral("Xz ="), insert);
    LabelInsertFront = new QLabel(QStringLiteral("Xf ="), insert);
    g->addWidget(ImageInsert, 0, 0, 2, 1);
    g->addWidget(LabelInsertBack, 0, 1);
    g->addWidget(EditBottomInsertBackPanel, 0, 2);
    g->addWidget(LabelInsertFront, 1, 1);
    g->addWidget(EditBottomInsertFrontPanel, 1, 2);
  }
  grid->addWidget(insert, 2, 1);

  auto* inside = new QGroupBox(QStringLiteral("Размеры внутри корпуса"), TabSheetSysKonstr);
  {
    auto* g = new QGridLayout(inside);
    ImageNeo = NewImage(inside, "ImageNeo");
    EditY1 = NewSysEdit(inside, "EditY1");
    EditY2 = NewSysEdit(inside, "EditY2");
    EditY3 = NewSysEdit(inside, "EditY3");
    g->addWidget(ImageNeo, 0, 0, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Y1 min"), inside), 0, 1);
    g->addWidget(EditY1, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Y2 min"), inside), 1, 1);
    g->addWidget(EditY2, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Y3"), inside), 2, 1);
    g->addWidget(EditY3, 2, 2);
  }
  grid->addWidget(inside, 3, 1);

  auto* korpus = new QWidget(TabSheetSysKonstr);
  {
    auto* l = new QHBoxLayout(korpus);
    ImageKorpus = NewImage(korpus, "ImageKorpus", "Минимальная глубина ниши = Длина ящика + <Значение>");
    EditKorpusB = NewSysEdit(korpus, "EditKorpusB");
    // The edit repeats the picture's hint, so the formula shows over either of them: by it, a 450
    // long drawer with 10 entered here needs a niche at least 460 deep.
    EditKorpusB->setToolTip(ImageKorpus->toolTip());
    // The picture alone does not say what the edit sets; the standard drawer's frame
    // names the same value so.
    LabelKorpusB = new QLabel(QStringLiteral("Запас глубины ниши"), korpus);
    LabelKorpusB->setObjectName(QStringLiteral("LabelKorpusB"));
    LabelKorpusB->setBuddy(EditKorpusB);
    l->addWidget(ImageKorpus);
    l->addWidget(LabelKorpusB);
    l->addWidget(EditKorpusB);
  }
  grid->addWidget(korpus, 4, 1);

  ImageKonstr = NewImage(TabSheetSysKonstr, "ImageKonstr");
  ImageKonstr->setMinimumSize(160, 120);
  grid->addWidget(ImageKonstr, 0, 2, 3, 1);
  Picture.Build(TabSheetSysKonstr, "EditRisBox", "ImageRisBox");
  // A picture name goes into the record as soon as it is reported, not only at SaveFrame. The
  // frame can exist without an adapter, and the adapter without a record, so both are tested.
  Picture.Connect([this](const std::string& FileName) {
    if (FAdapter && FAdapter->ParamsCustom())
      FAdapter->ParamsCustom()->PictureFile = FileName;
  });
  grid->addWidget(Picture.Group, 3, 2, 2, 1);
  PageControlSys->addTab(TabSheetSysKonstr, QStringLiteral("Конструкция"));

  TabSheetSysHoles = new QWidget;
  TabSheetSysHoles->setObjectName(QStringLiteral("TabSheetSysHoles"));
  {
    auto* l = new QVBoxLayout(TabSheetSysHoles);
    // Builds one hole list under the given name and title. The stored callback captures only the
    // frame, since the layout variable and this lambda are gone by the time it is called.
    auto holes = [&](const char* Name, const char* Caption) {
      auto* frame = new TFrmHoleList(TabSheetSysHoles);
      frame->setObjectName(QString::fromLatin1(Name));
      frame->GroupBoxHoles->setTitle(QString::fromUtf8(Caption));
      frame->OnUpdateControls = [this] { UpdateControlsClick(); };
      l->addWidget(frame);
      return frame;
    };
    FrmHolesFacade = holes("FrmHolesFacade", "Установка фасада");
    FrmHolesBack = holes("FrmHolesBack", "Установка задней панели");
    FrmHolesBottom = holes("FrmHolesBottom", "Отверстия в дне");
    // The bottom's holes have no choice of base: the record keeps a base flag for the front and
    // the back lists only, so the choice is hidden.
    FrmHolesBottom->RadioGroupHolesBase->setVisible(false);
  }
  PageControlSys->addTab(TabSheetSysHoles, QStringLiteral("Отверстия"));

  // This page stays empty here; GetGuideRailsParent gives it out as the parent for the guide-rail
  // controls.
  TabSheetSysRails = new QWidget;
  TabSheetSysRails->setObjectName(QStringLiteral("TabSheetSysRails"));
  PageControlSys->addTab(TabSheetSysRails, QStringLiteral("Рассверловка боковин"));
  PageControlSys->setCurrentIndex(0);
  AfterConstruction();
}

// Stops when no adapter is bound yet, and while the adapter itself is changing controls; otherwise
// its own changes could come back here as if the user had made them.
void TFrmBoxParamsSys::UpdateControlsClick()
{
  if (FAdapter && !FAdapter->Busy())
    FAdapter->UpdateControls();
}

QWidget* TBoxesFrameAdapterSys::CreateFrame(QWidget* Owner)
{
  auto* frame = new TFrmBoxParamsSys(Owner);
  frame->PageControlSys->setCurrentIndex(0);
  return frame;
}

void TBoxesFrameAdapterSys::BindFrame()
{
  TFrmBoxParamsSys* f = Frame();
  f->FAdapter = this;
  for (TFrmHoleList* holes : {f->FrmHolesFacade, f->FrmHolesBack, f->FrmHolesBottom})
    holes->SelectFast = Context().SelectFast;
}

// Only a picture that does not depend on the settings is loaded here; those that follow the front
// type, the back panel or the hole base are chosen in UpdateControls.
void TBoxesFrameAdapterSys::LoadImages()
{
  LoadBoxImage(Frame()->ImageNeo, "YMinBox");
}

QWidget* TBoxesFrameAdapterSys::GetGuideRailsParent() const
{
  return Frame()->TabSheetSysRails;
}

// An unchanged value must not reach the loops below: enabling all children again would also open
// the edits that UpdateControls has closed for the current front type and back position.
void TBoxesFrameAdapterSys::SetEnabledBox(bool Value)
{
  if (Value == EnabledBox())
    return;
  TFrmBoxParamsSys* f = Frame();
  EnableChildControls(f->TabSheetSysKonstr, Value);
  EnableChildControls(f->TabSheetSysHoles, Value);
  EnableChildControls(f->TabSheetSysRails, Value);
  TBoxesFrameAdapter::SetEnabledBox(Value);
}

// Writes the captions into ordinary cells. Without Inner the front material's caption is blanked,
// as the one remaining row needs no distinction. The row count must be set beforehand, because the
// profile row gets its caption only if it exists.
void TBoxesFrameAdapterSys::WriteTableHeaders(bool Inner)
{
  QTableWidget* grid = Frame()->StringGridBottom;
  SetGridCell(grid, 0, 0, " L - Ld =");
  SetGridCell(grid, 0, 1, TranslateText("ДСП"));
  SetGridCell(grid, 0, 2, TranslateText("Профиль"));
  SetGridCell(grid, 1, 0, Inner ? TranslateText("ДСП") : std::string());
  if (grid->rowCount() > 2)
    SetGridCell(grid, 2, 0, TranslateText("Профиль"));
  // Caption cells are locked after they are written, since item() gives null for a cell that has
  // no item yet. Only the editable flag is removed; the other flags stay.
  for (int col = 0; col < grid->columnCount(); ++col)
    if (QTableWidgetItem* item = grid->item(0, col))
      item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  for (int row = 1; row < grid->rowCount(); ++row)
    if (QTableWidgetItem* item = grid->item(row, 0))
      item->setFlags(item->flags() & ~Qt::ItemIsEditable);
}

void TBoxesFrameAdapterSys::LoadFrame()
{
  TBoxesFrameAdapter::LoadFrame();
  TFrmBoxParamsSys* f = Frame();
  TBoxParamsSys* p = Params();
  // The guard matters for the data too: an update in the middle of loading could drop the third
  // row and store the previous drawer's values from it in the new record.
  FBusy = true;
  f->PageControlSys->setCurrentIndex(0);
  // Goes by the rows present, not by the front type, because only UpdateControls changes their
  // number. If a drawer with a facade left two rows, an inner drawer's second pair is skipped
  // below and appears when UpdateControls adds the row from the record.
  WriteTableHeaders(f->StringGridBottom->rowCount() > 2);
  (p->FacadeType == bsftFalsity ? f->RadioButtonFalsity : f->RadioButtonFacade)->setChecked(true);
  ShowNoZeros(f->EditVisotaFalsh, p->FalsityHeight);
  ShowNoZeros(f->EditShirinaFalsh, p->FalsityWidthMinus);
  ShowNoZeros(f->EditVisotaZad, p->BackHeight);
  ShowNoZeros(f->EditShirinaZad, p->BackWidthMinus);
  ShowNoZeros(f->EditSideHeight, p->SideHeight);
  ShowNoZeros(f->EditShirinaDno, p->BottomWidthMinus);
  ShowNoZeros(f->EditBottomInsertBackPanel, p->BottomInsertBackPanel);
  ShowNoZeros(f->EditBottomInsertFrontPanel, p->BottomInsertFrontPanel);
  ShowNoZeros(f->EditY1, p->OffsetTop);
  ShowNoZeros(f->EditY2, p->OffsetBottomFast);
  ShowNoZeros(f->EditY3, p->OffsetFastSideBottom);
  ShowNoZeros(f->EditKorpusB, p->KorpPlus);
  QTableWidget* grid = f->StringGridBottom;
  SetGridCell(grid, 1, 1, FloatToStrNoZeros(p->MinusFalsityDSPBackDSP));
  SetGridCell(grid, 1, 2, FloatToStrNoZeros(p->MinusFalsityDSPBackNotDSP));
  if (grid->rowCount() > 2) {
    SetGridCell(grid, 2, 1, FloatToStrNoZeros(p->MinusFalsityNotDSPBackDSP));
    SetGridCell(grid, 2, 2, FloatToStrNoZeros(p->MinusFalsityNotDSPBackNotDSP));
  }
  (p->BackTop ? f->RadioButtonBackTop : f->RadioButtonBackBehind)->setChecked(true);
  f->FrmHolesFacade->SetBaseIndex(p->HolesFrontBaseTop ? 1 : 0);
  f->FrmHolesBack->SetBaseIndex(p->HolesBackBaseTop ? 1 : 0);
  f->FrmHolesFacade->RadioGroupHolesBase->setVisible(p->FacadeType == bsftFalsity);
  f->FrmHolesFacade->SetHoleList(&p->HoleListFront());
  f->FrmHolesBack->SetHoleList(&p->HoleListBack());
  f->FrmHolesBottom->SetHoleList(&p->HoleListBottom());
  f->Picture.Show(p->PictureFile);
  FBusy = false;
}

void TBoxesFrameAdapterSys::UpdateControls()
{
  TBoxesFrameAdapter::UpdateControls();
  TFrmBoxParamsSys* f = Frame();
  TBoxParamsSys* p = Params();
  // The base class has its turn even when this part is skipped. Past this point there is no early
  // return, so FBusy is sure to be cleared at the end.
  if (FBusy || !p)
    return;
  FBusy = true;
  const bool inner = f->RadioButtonFalsity->isChecked();
  const bool top = f->RadioButtonBackTop->isChecked();

  // The guide-rail frame may be absent. Its tabs are looked up by page, so the choice does not
  // depend on their order.
  if (TFrmBoxGuideRails* rails = FrameBoxesGuideRails()) {
    QTabWidget* tabs = rails->PageControlGuidRailsHoles;
    tabs->setTabVisible(tabs->indexOf(rails->TabSheetHolesBox), true);
    tabs->setTabVisible(tabs->indexOf(rails->TabSheetHolesSidePlast), false);
  }
  f->FrmHolesFacade->RadioGroupHolesBase->setVisible(inner);

  if (inner)
    LoadBoxImage(f->ImageKonstr, top ? "MetaBoxParamsFalsityBackTop" : "MetaBoxParamsFalsityBackBottom");
  else
    LoadBoxImage(f->ImageKonstr, top ? "MetaBoxParamsFacadeBackTop" : "MetaBoxParamsFacadeBackBottom");
  LoadBoxImage(f->ImageKorpus, "StandartAdv1");
  LoadBoxImage(f->ImageInsert, "USTPEREDZAD");

  // The base of the front holes affects the picture of an inner drawer only; with a facade there
  // is one picture whatever the index.
  const bool frontTop = f->FrmHolesFacade->BaseIndex() == 1;
  if (!inner) {
    f->FrmHolesFacade->GroupBoxHoles->setTitle(ToQt(TranslateText("Установка фасада")));
    LoadBoxImage(f->FrmHolesFacade->ImageFast, "USTFAS");
  } else {
    f->FrmHolesFacade->GroupBoxHoles->setTitle(ToQt(TranslateText("Установка передней панели")));
    LoadBoxImage(f->FrmHolesFacade->ImageFast, frontTop ? "USTFALSHBAZAVERH" : "USTFALSHBAZANIZ");
  }

  // Finer enabling applies only while the box is editable, or it would reopen edits that
  // SetEnabledBox has closed. The front inset needs an inner drawer and the back inset a back
  // panel behind the bottom: an inner drawer with its back on top has Xf open and Xz closed.
  if (EnabledBox()) {
    TBoxKernelUI::EnableComponentsSelf(f->GroupBoxFalsh, inner);
    f->EditBottomInsertFrontPanel->setEnabled(inner);
    f->LabelInsertFront->setEnabled(inner);
    f->EditBottomInsertBackPanel->setEnabled(!top);
    f->LabelInsertBack->setEnabled(!top);
  }
  f->LabelFrontPanel->setVisible(inner);

  QTableWidget* grid = f->StringGridBottom;
  if (!inner) {
    // The values must be read before setRowCount deletes the cells, and only while the row exists;
    // a second pass would otherwise replace the kept numbers with zeros. With 12 and 8 in the row,
    // the record keeps 12 and 8, and they return when the drawer becomes an inner one again.
    if (grid->rowCount() > 2) {
      // The profile front's row goes out of sight; its values stay in the record.
      p->MinusFalsityNotDSPBackDSP = QuietCell(grid, 1, 2);
      p->MinusFalsityNotDSPBackNotDSP = QuietCell(grid, 2, 2);
      grid->setRowCount(2);
    }
    WriteTableHeaders(false);
  } else {
    // The row has to exist before its caption and values are written.
    grid->setRowCount(3);
    WriteTableHeaders(true);
    SetGridCell(grid, 2, 1, FloatToStrNoZeros(p->MinusFalsityNotDSPBackDSP));
    SetGridCell(grid, 2, 2, FloatToStrNoZeros(p->MinusFalsityNotDSPBackNotDSP));
  }

  // Two similar choices meet here: backTop is the edge the holes are measured from, top is the
  // panel's position relative to the bottom. Together they select one of four pictures.
  const bool backTop = f->FrmHolesBack->BaseIndex() == 1;
  if (!top)
    LoadBoxImage(f->FrmHolesBack->ImageFast, backTop ? "USTZADBAZAVERH_SZ" : "USTZADBAZANIZ_SZ");
  else
    LoadBoxImage(f->FrmHolesBack->ImageFast, backTop ? "USTZADBAZAVERH" : "USTZADBAZANIZ");
  f->LabelBackBottomThickness->setVisible(top);
  LoadBoxImage(f->FrmHolesBottom->ImageFast, "USTDNO2");
  FBusy = false;
}

bool TBoxesFrameAdapterSys::SaveFrame(TErrorList& ErrorList)
{
  TFrmBoxParamsSys* f = Frame();
  TBoxParamsSys* p = Params();
  // The edits are read whatever the front type is, closed ones included, so the sizes of an inner
  // front survive in a drawer saved with a facade.
  p->FacadeType = f->RadioButtonFalsity->isChecked() ? bsftFalsity : bsftFacade;
  p->FalsityHeight = ReadEditFloat(f->EditVisotaFalsh);
  p->FalsityWidthMinus = ReadEditFloat(f->EditShirinaFalsh);
  p->BackHeight = ReadEditFloat(f->EditVisotaZad);
  p->BackWidthMinus = ReadEditFloat(f->EditShirinaZad);
  p->SideHeight = ReadEditFloat(f->EditSideHeight);
  p->BottomWidthMinus = ReadEditFloat(f->EditShirinaDno);
  p->BottomInsertBackPanel = ReadEditFloat(f->EditBottomInsertBackPanel);
  p->BottomInsertFrontPanel = ReadEditFloat(f->EditBottomInsertFrontPanel);
  p->OffsetTop = ReadEditFloat(f->EditY1);
  p->OffsetBottomFast = ReadEditFloat(f->EditY2);
  p->OffsetFastSideBottom = ReadEditFloat(f->EditY3);
  p->KorpPlus = ReadEditFloat(f->EditKorpusB);
  QTableWidget* grid = f->StringGridBottom;
  // The column comes first in these calls, unlike SetGridCell in LoadFrame: (2, 1) is row 1,
  // column 2.
  p->MinusFalsityDSPBackDSP = ReadGridFloat(grid, 1, 1);
  p->MinusFalsityDSPBackNotDSP = ReadGridFloat(grid, 2, 1);
  // With two rows the record already holds this pair, stored by UpdateControls when the row was
  // removed, and it must stay untouched.
  if (grid->rowCount() > 2) {
    p->MinusFalsityNotDSPBackDSP = ReadGridFloat(grid, 1, 2);
    p->MinusFalsityNotDSPBackNotDSP = ReadGridFloat(grid, 2, 2);
  }
  p->BackTop = f->RadioButtonBackTop->isChecked();
  p->PictureFile = FromQt(f->Picture.Edit->text());
  p->HolesFrontBaseTop = f->FrmHolesFacade->BaseIndex() == 1;
  p->HolesBackBaseTop = f->FrmHolesBack->BaseIndex() == 1;
  ReadHoleGrid(p->HoleListFront(), ErrorList);
  ReadHoleGrid(p->HoleListBack(), ErrorList);
  ReadHoleGrid(p->HoleListBottom(), ErrorList);
  // The base class saves last and its result is the one returned; what the hole lists report has
  // to reach the caller through ErrorList.
  return TBoxesFrameAdapter::SaveFrame(ErrorList);
}
