/*
 * Builds the shelf's two-page parameter frame and moves values between its controls and the
 * adapter's working copy of the record. The base adapter drives the order: it creates the frame,
 * binds it, places the guide-rail frame on the second page, then loads a record through LoadFrame
 * and UpdateControls. The sizes grid works through a property list bound to the copy, whose Loaded
 * flag tells whether the grid's text belongs to the current record. SaveFrame writes into the
 * copy, and the base passes it on to the real record only when no error was collected.
 */
#include "app/frames/BoardFrame.h"

#include "app/frames/FrameKernel.h"
#include "app/frames/GuideRailsFrame.h"
#include "boxes/BoxKinds.h"
#include "boxes/widgets/BoxKernelWidgets.h"
#include "widgets/QtText.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmBoxParamsBoard::TFrmBoxParamsBoard(QWidget* Parent) : TFrame(Parent), FPropList(std::make_unique<TPropList>())
{
  setObjectName(QStringLiteral("FrmBoxParamsBoard"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PageControlStandart = new QTabWidget(this);
  PageControlStandart->setObjectName(QStringLiteral("PageControlStandart"));
  layout->addWidget(PageControlStandart);

  TabSheetStandKonstr = new QWidget;
  TabSheetStandKonstr->setObjectName(QStringLiteral("TabSheetStandKonstr"));
  auto* grid = new QGridLayout(TabSheetStandKonstr);

  grid->addWidget(NewPictureEditsGroup(TabSheetStandKonstr, "Размеры внутри корпуса", ImageYMin, "ImageYMin", nullptr,
                                       EditY1Min, {"EditY1Min", "Y1 min"}, EditY2Min, {"EditY2Min", "Y2 min"}),
                  0, 0);
  grid->addWidget(NewPictureEditsGroup(TabSheetStandKonstr, "Дополнительные параметры", ImageAdv1, "ImageAdv1",
                                       "Длина ящика = Длина направляющих - <Значение>", EditRailsX1,
                                       {"EditRailsX1", "X1"}, EditRailsX2, {"EditRailsX2", "X2"}),
                  1, 0);

  auto* dno = new QGroupBox(QStringLiteral("Тип дна и направляющих"), TabSheetStandKonstr);
  {
    auto* g = new QGridLayout(dno);
    ImageDno = NewImage(dno, "ImageDno");
    ImageDno->setMinimumSize(160, 120);
    g->addWidget(ImageDno, 0, 0, 2, 1);
    StringGridPaz = NewSizesGrid(dno, "StringGridPaz");
    g->addWidget(StringGridPaz, 0, 1);
    // A shelf runs on bottom or side rails alike; the choice is not offered.
    RadioGroupNapr = new QGroupBox(QStringLiteral("Направляющие"), dno);
    RadioGroupNapr->setObjectName(QStringLiteral("RadioGroupNapr"));
    RailsTypeGroup = new QButtonGroup(this);
    auto* l = new QVBoxLayout(RadioGroupNapr);
    // The ids follow the caption order: 0 for the bottom rails, 1 for the side rails.
    int id = 0;
    for (const char* caption : {"Снизу", "Сбоку"}) {
      auto* button = new QRadioButton(QString::fromUtf8(caption), RadioGroupNapr);
      RailsTypeGroup->addButton(button, id++);
      l->addWidget(button);
    }
    RadioGroupNapr->setVisible(false);
    g->addWidget(RadioGroupNapr, 1, 1);
  }
  // The group spans rows 0 and 1 of the second column, beside both size groups; the picture group
  // then takes row 2 across both columns.
  grid->addWidget(dno, 0, 1, 2, 1);

  Picture.Build(TabSheetStandKonstr, "EditRisNapr", "ImageRisNapr");
  Picture.Connect([this](const std::string& FileName) {
    // The adapter is null until BindFrame and has no parameters before a record is loaded, so an
    // early change of the text is ignored.
    if (FAdapter && FAdapter->ParamsCustom())
      FAdapter->ParamsCustom()->PictureFile = FileName;
  });
  grid->addWidget(Picture.Group, 2, 0, 1, 2);
  PageControlStandart->addTab(TabSheetStandKonstr, QStringLiteral("Конструкция"));

  TabSheetStandRails = new QWidget;
  TabSheetStandRails->setObjectName(QStringLiteral("TabSheetStandRails"));
  PageControlStandart->addTab(TabSheetStandRails, QStringLiteral("Рассверловка боковин"));
  PageControlStandart->setCurrentIndex(0);
  AfterConstruction();
}

TFrmBoxParamsBoard::~TFrmBoxParamsBoard() = default;

QWidget* TBoxesFrameAdapterBoard::CreateFrame(QWidget* Owner)
{
  auto* frame = new TFrmBoxParamsBoard(Owner);
  frame->PageControlStandart->setCurrentIndex(0);
  return frame;
}

void TBoxesFrameAdapterBoard::BindFrame()
{
  // Runs once the frame exists, and gives the frame's picture handler its way back to the
  // parameters.
  Frame()->FAdapter = this;
}

void TBoxesFrameAdapterBoard::LoadImages()
{
  LoadBoxImage(Frame()->ImageYMin, "YminNapr");
  LoadBoxImage(Frame()->ImageAdv1, "BoardAdv1");
}

QWidget* TBoxesFrameAdapterBoard::GetGuideRailsParent() const
{
  // Asked for while the adapter is being initialized, so the page must already be made by the
  // frame's constructor.
  return Frame()->TabSheetStandRails;
}

void TBoxesFrameAdapterBoard::LoadBoxParams(TBoxParamsCustom* Params, bool AEnabledBox)
{
  // The grid still shows the previous record: it must not be read into this one.
  Frame()->FPropList->Loaded = false;
  TBoxesFrameAdapter::LoadBoxParams(Params, AEnabledBox);
}

void TBoxesFrameAdapterBoard::SetEnabledBox(bool Value)
{
  // The base method has the same test, but the pages must not be walked for nothing either.
  // EnabledBox changes only in the base call at the end, so that call has to stay last.
  if (Value == EnabledBox())
    return;
  EnableChildControls(Frame()->TabSheetStandKonstr, Value);
  EnableChildControls(Frame()->TabSheetStandRails, Value);
  TBoxesFrameAdapter::SetEnabledBox(Value);
}

void TBoxesFrameAdapterBoard::LoadFrame()
{
  // The base part loads the guide-rail frame from the same working copy.
  TBoxesFrameAdapter::LoadFrame();
  TFrmBoxParamsBoard* f = Frame();
  TBoxParamsBoard* p = Params();
  ShowEditFloat(f->EditRailsX1, p->BoxDepthMinus);
  ShowEditFloat(f->EditRailsX2, p->KorpPlus);
  ShowEditFloat(f->EditY1Min, p->OffsetTop);
  ShowEditFloat(f->EditY2Min, p->OffsetBottomFast);
  f->Picture.Show(p->PictureFile);
}

void TBoxesFrameAdapterBoard::UpdateControls()
{
  TBoxesFrameAdapter::UpdateControls();
  TFrmBoxParamsBoard* f = Frame();
  TBoxParamsBoard* p = Params();
  // The enabled state can change before any record was loaded; there is nothing to show then.
  if (!p)
    return;
  if (TFrmBoxGuideRails* rails = FrameBoxesGuideRails()) {
    QTabWidget* tabs = rails->PageControlGuidRailsHoles;
    // The two hole pages are not offered together: when the box page is visible, the side-plate
    // page is hidden.
    if (tabs->isTabVisible(tabs->indexOf(rails->TabSheetHolesBox)))
      tabs->setTabVisible(tabs->indexOf(rails->TabSheetHolesSidePlast), false);
  }
  LoadBoxImage(f->ImageDno, "BoardRailsBottom");
  TPropList& list = *f->FPropList;
  // UpdateControls also runs when only the enabled state changes. Text typed in the grid is
  // therefore read back first, or the refill below would overwrite it. For example, going from
  // read-only to editable reads the rows, clears the list and shows the same values again. After
  // LoadBoxParams has cleared Loaded, this read is skipped, since the list is still bound to the
  // previous copy.
  if (list.Loaded)
    TBoxKernelUI::LoadFromStringGrid(f->StringGridPaz, nullptr);
  list.Clear();
  list.Add("OffsetSide", "X1");
  list.Add("OffsetFastSideBottom", "Y1");
  list.Add("OffsetFastHole2", "Y2");
  // The list must be bound to the current copy before Loaded is set, because the next pass reads
  // the grid through it.
  list.SetObj(p);
  list.Loaded = true;
  TBoxKernelUI::SaveToStringGrid(list, f->StringGridPaz);
  // A refilled grid must still end up disabled in a read-only box.
  if (!EnabledBox())
    f->StringGridPaz->setEnabled(false);
}

bool TBoxesFrameAdapterBoard::SaveFrame(TErrorList& ErrorList)
{
  TFrmBoxParamsBoard* f = Frame();
  TBoxParamsBoard* p = Params();
  // An unreadable edit gives 0 and adds an error, and reading goes on, so that each bad field gets
  // marked in one pass. The 0 reaches only the working copy: ApplyBoxParams sees the error and
  // leaves the real record alone.
  p->BoxDepthMinus = ReadEditFloat(f->EditRailsX1);
  p->KorpPlus = ReadEditFloat(f->EditRailsX2);
  p->OffsetTop = ReadEditFloat(f->EditY1Min);
  p->OffsetBottomFast = ReadEditFloat(f->EditY2Min);
  p->PictureFile = FromQt(f->Picture.Edit->text());
  // Unlike the read in UpdateControls, this one passes the error list, so bad cells stop the
  // apply.
  TBoxKernelUI::LoadFromStringGrid(f->StringGridPaz, &ErrorList);
  return TBoxesFrameAdapter::SaveFrame(ErrorList);
}
