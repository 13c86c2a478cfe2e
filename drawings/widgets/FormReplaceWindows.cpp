// The dialog of drawing windows left open from an earlier drawing set.
#include "drawings/widgets/FormReplaceWindows.h"

#include "draft2d/files/Previews.h"
#include "draft2d/widgets/Child2D.h"
#include "drawings/sheets/DrawingObjects.h"
#include "drawings/widgets/DrawingWindows.h"
#include "kernel3d/Object3D.h"
#include "services/Localization.h"
#include "settings/MainForm.h"
#include "settings/MvrParams.h"
#include "widgets/ChildForm.h"
#include "widgets/PaintBoxWMF.h"
#include "widgets/QtText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

// Outside any namespace: the macro declares the resource's initialiser.
static void InitReplacePictures()
{
  // Registers the built-in pictures. When a resource sits in a static library nothing else pulls
  // it in, and the two mark images would then load empty.
  Q_INIT_RESOURCE(Pictures);
}

namespace {

// These numbers are the grid's column indexes. MakePage creates exactly three columns, and the
// painting and click code compare against them.
enum { ColObject = 0, ColReplace = 1, ColLeave = 2 };

std::string T(const char* Text) { return TranslateText(Text); }

// An entry without an object gives an empty name, which also puts it first in an ascending sort.
std::string ObjName(const TDrawingObj& Obj) { return Obj.Obj() ? Obj.Obj()->Name() : std::string(); }

} // namespace

// The two choice columns show a mark picture instead of text.
class TReplaceCellDelegate : public QStyledItemDelegate {
public:
  // Tab.Grid becomes the delegate's parent and so deletes it. MakePage must therefore store the
  // grid in the tab before it creates the delegate.
  TReplaceCellDelegate(TFormReplaceWindows& Form, TFormReplaceWindows::TTab& Tab)
      : QStyledItemDelegate(Tab.Grid), FForm(Form), FTab(Tab)
  {
  }

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    const int row = Index.row();
    // Rows are looked up in Shown, so a row beyond it, or the object column, falls back to the
    // ordinary text painting.
    if (Index.column() == ColObject || row < 0 || row >= static_cast<int>(FTab.Shown.size())) {
      QStyledItemDelegate::paint(Painter, Option, Index);
      return;
    }
    // The choice is read from the drawing object at each paint and is not stored in the cell, so
    // after a change a repaint of the viewport is enough. One of the two columns is marked in each
    // row, and a value other than rwtReplace shows as leave.
    const bool replace = FTab.Shown[static_cast<size_t>(row)]->ReplaceType == rwtReplace;
    const bool marked = Index.column() == ColReplace ? replace : !replace;
    const QImage& picture = marked ? FForm.FMarked : FForm.FUnmarked;
    Painter->fillRect(Option.rect, FForm.palette().window());
    // Centres the picture in the cell: one 16 pixels wide in a cell 80 wide starts 32 pixels from
    // the left edge.
    const QPoint at(Option.rect.left() + (Option.rect.width() - picture.width()) / 2,
                    Option.rect.top() + (Option.rect.height() - picture.height()) / 2);
    Painter->drawImage(at, picture);
  }

private:
  TFormReplaceWindows& FForm;
  TFormReplaceWindows::TTab& FTab;
};

// Builds both pages whatever the data holds, then hides the tabs that have nothing to replace.
// With neither tab in use the dialog shrinks to the title page check box and the buttons.
TFormReplaceWindows::TFormReplaceWindows(const TReplaceWindowsData& Data, IMainForm* Host, QWidget* Parent)
    : TForm(Parent), FData(Data), FHost(Host)
{
  setWindowTitle("Повторное создание чертежей");
  InitReplacePictures();
  FMarked = QImage(":/drawings/GR1");
  FUnmarked = QImage(":/drawings/GR2");

  auto* layout = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->addTab(MakePage(FDrawing, StringGridDrawing, PreviewDrawing), "Чертежи");
  PageControl->addTab(MakePage(FAsm, StringGridAsm, PreviewAsm), "Сборочные чертежи");
  layout->addWidget(PageControl, 1);

  PanelTitlePage = new QWidget(this);
  auto* titleLayout = new QHBoxLayout(PanelTitlePage);
  titleLayout->setContentsMargins(0, 0, 0, 0);
  CheckBoxTitlePage = new QCheckBox("Заменить титульный лист", PanelTitlePage);
  titleLayout->addWidget(CheckBoxTitlePage);
  titleLayout->addStretch(1);
  layout->addWidget(PanelTitlePage);

  Buttons = new QDialogButtonBox(this);
  QPushButton* ok = Buttons->addButton("ОК", QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  Buttons->addButton("Отмена", QDialogButtonBox::RejectRole);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(Buttons);

  // Without parameters, or with a factor that is not positive, the previews keep their own default
  // zoom.
  const double zoom = MvrParams() ? MvrParams()->Drafting().ZoomFactor : 0;
  for (TPaintBoxWMF* box : {PreviewDrawing, PreviewAsm})
    if (zoom > 0)
      box->SetKoefTransfocation(zoom);

  const bool drawings = FData.ObjectsDrawing && FData.ObjectsDrawing->GetCountReplaceObjects() > 0;
  const bool asms = FData.ObjectsAsm && FData.ObjectsAsm->GetCountReplaceObjects() > 0;
  PageControl->setTabVisible(0, drawings);
  PageControl->setTabVisible(1, asms);
  if (drawings)
    PageControl->setCurrentIndex(0);
  else if (asms)
    PageControl->setCurrentIndex(1);
  else
    PageControl->hide();

  PanelTitlePage->setVisible(FData.TitlePageExist);
  CheckBoxTitlePage->setChecked(FData.TitlePageReplace);
  // isHidden tells whether hide was called on the widget itself. isVisible would be no use here,
  // since it stays false until the dialog is shown.
  if (PageControl->isHidden()) {
    layout->setStretchFactor(PanelTitlePage, 1);
    resize(320, 103);
  } else {
    resize(760, 480);
  }

  // Only objects that still have open windows get a row. Collected keeps them in list order and is
  // not changed afterwards; the row count is fixed here too and must be set before FillTab,
  // because the grid ignores items put outside its rows.
  for (auto [tab, list] : {std::pair{&FDrawing, FData.ObjectsDrawing}, std::pair{&FAsm, FData.ObjectsAsm}}) {
    if (list)
      for (int i = 0; i < list->Count(); ++i)
        if (!list->Items(i)->ExistWindows().empty())
          tab->Collected.push_back(list->Items(i));
    tab->Grid->setRowCount(static_cast<int>(tab->Collected.size()));
    FillHeaders(*tab);
    FillTab(*tab);
  }
  AfterConstruction();
}

TFormReplaceWindows::~TFormReplaceWindows()
{
  // The grids, their delegates and their signals refer to the tabs: they go while the
  // tabs still live.
  delete PageControl;
}

// The page has no parent yet; addTab takes it over. Grid and Preview refer to the form's public
// members, while Tab keeps its own copies of the same pointers for the handlers.
QWidget* TFormReplaceWindows::MakePage(TTab& Tab, QTableWidget*& Grid, TPaintBoxWMF*& Preview)
{
  auto* page = new QWidget;
  auto* pageLayout = new QVBoxLayout(page);
  auto* splitter = new QSplitter(Qt::Horizontal, page);
  pageLayout->addWidget(splitter);

  Grid = new QTableWidget(0, 3, splitter);
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->verticalHeader()->hide();
  Grid->setWordWrap(false);
  Grid->horizontalHeader()->setSectionsClickable(true);
  Grid->horizontalHeader()->setHighlightSections(false);
  Grid->horizontalHeader()->setSectionResizeMode(ColObject, QHeaderView::Stretch);
  Grid->horizontalHeader()->setSectionResizeMode(ColReplace, QHeaderView::Fixed);
  Grid->horizontalHeader()->setSectionResizeMode(ColLeave, QHeaderView::Fixed);
  Grid->setColumnWidth(ColReplace, 80);
  Grid->setColumnWidth(ColLeave, 80);
  Grid->setMinimumWidth(360);

  auto* panel = new QWidget(splitter);
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  Preview = new TPaintBoxWMF(panel);
  Preview->setMinimumSize(200, 200);
  panelLayout->addWidget(Preview);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);

  Tab.Grid = Grid;
  Tab.Preview = Preview;
  Grid->setItemDelegate(new TReplaceCellDelegate(*this, Tab));
  // The handlers hold a reference to Tab, which must therefore be a member of the form that
  // outlives the grid, not a local.
  connect(Grid, &QTableWidget::cellClicked, this, [this, &Tab](int Row, int Column) { CellClicked(Tab, Row, Column); });
  connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this, &Tab](int Column) { HeaderClicked(Tab, Column); });
  // The signal also comes when only the column changes. Comparing the rows avoids drawing the same
  // preview again.
  connect(Grid, &QTableWidget::currentCellChanged, this, [this, &Tab](int Row, int, int Previous, int) {
    if (Row != Previous)
      ShowPreview(Tab);
  });
  return page;
}

// Builds the text of the object column from an optional kind, the name, the position and the
// change mark. A changed door named A with position 5 gives "[Дверь] A (поз.5) [изменен]" before
// translation. Kinds not listed in the switch show the bare name.
QString TFormReplaceWindows::RowText(const TDrawingObj& Obj)
{
  std::string text;
  switch (Obj.DrawingObjType) {
  case dotAssembly:
    text = "[" + T("Модель") + "] " + T("Модель");
    break;
  case dotAssemblyOnDoor:
    text = "[" + T("Дверь") + "] " + ObjName(Obj);
    break;
  case dotAssemblyOnBox:
    text = "[" + T("Ящик") + "] " + ObjName(Obj);
    break;
  case dotAssemblyOnBlock:
    text = "[" + T("Блок") + "] " + ObjName(Obj);
    break;
  default:
    text = ObjName(Obj);
    break;
  }
  // The position as the user gave it, not the padded form drawings are sorted by.
  const std::string pos = Obj.Obj() ? Obj.Obj()->ArtPos() : std::string();
  if (!pos.empty())
    text += " (" + T("поз") + "." + pos + ")";
  if (Obj.IsChanged())
    text += " [" + T("изменен") + "]";
  return ToQt(text);
}

// The sort direction is shown as words after the first caption; with ssNone there are none. The
// captions are built anew on each call, so a change of language or sort order only needs another
// call.
void TFormReplaceWindows::FillHeaders(TTab& Tab)
{
  std::string first = T("Объект") + " ";
  if (Tab.Sort == ssMinToMax)
    first += "(" + T("По возрастанию") + ")";
  else if (Tab.Sort == ssMaxToMin)
    first += "(" + T("По убыванию") + ")";
  Tab.Grid->setHorizontalHeaderLabels({ToQt(first), ToQt(T("Заменить")), ToQt(T("Оставить"))});
}

// Rebuilds the rows from Collected for the current sort order and language. The number of rows
// does not change, and the current row goes back to the first, so a caller that wants to keep the
// selection must restore it.
void TFormReplaceWindows::FillTab(TTab& Tab)
{
  FillHeaders(Tab);
  // Starting from the collected order each time is what lets ssNone bring the original order back
  // after a sort.
  Tab.Shown = Tab.Collected;
  if (Tab.Sort != ssNone) {
    const bool down = Tab.Sort == ssMaxToMin;
    // Equal names keep their collected order in both directions, because descending swaps the
    // operands and does not reverse the result. Names are compared as plain strings, without
    // regard to the rules of a language.
    std::stable_sort(Tab.Shown.begin(), Tab.Shown.end(), [down](const TDrawingObj* A, const TDrawingObj* B) {
      const std::string a = ObjName(*A), b = ObjName(*B);
      return down ? b < a : a < b;
    });
  }
  for (int row = 0; row < static_cast<int>(Tab.Shown.size()); ++row) {
    // Setting an item deletes the one that was in the cell. The choice cells carry no text, so
    // theirs are made once and kept.
    auto* item = new QTableWidgetItem(RowText(*Tab.Shown[static_cast<size_t>(row)]));
    Tab.Grid->setItem(row, ColObject, item);
    for (int col : {ColReplace, ColLeave})
      if (!Tab.Grid->item(row, col))
        Tab.Grid->setItem(row, col, new QTableWidgetItem);
  }
  Tab.Grid->viewport()->update();
  if (!Tab.Shown.empty()) {
    // With signals held back the preview is drawn once, by the explicit call below. That call is
    // needed anyway, as row 0 may have been current already while a different object now stands in
    // it.
    const QSignalBlocker quiet(Tab.Grid);
    Tab.Grid->setCurrentCell(0, ColObject);
  }
  ShowPreview(Tab);
}

// A click in the object column changes no choice; it only selects the row, and the preview follows
// from the change of row.
void TFormReplaceWindows::CellClicked(TTab& Tab, int Row, int Column)
{
  if (Row < 0 || Row >= static_cast<int>(Tab.Shown.size()))
    return;
  if (Column == ColReplace)
    Tab.Shown[static_cast<size_t>(Row)]->ReplaceType = rwtReplace;
  else if (Column == ColLeave)
    Tab.Shown[static_cast<size_t>(Row)]->ReplaceType = rwtLeave;
  Tab.Grid->viewport()->update();
}

void TFormReplaceWindows::HeaderClicked(TTab& Tab, int Column)
{
  if (Column == ColObject) {
    // Steps through the values 0, 1 and 2 and back to 0, so the third click returns to the
    // starting order. The choices survive the reordering because they belong to the objects and
    // not to the rows.
    Tab.Sort = static_cast<TSortStyle>((Tab.Sort + 1) % 3);
    FillTab(Tab);
    return;
  }
  // A click on a choice column's header applies that choice to all rows of this tab; the other tab
  // is left alone.
  const TDrawingObjReplaceType type = Column == ColReplace ? rwtReplace : rwtLeave;
  for (TDrawingObj* obj : Tab.Shown)
    obj->ReplaceType = type;
  Tab.Grid->viewport()->update();
}

// Finds an open window of the model that shows the selected object and draws its contents into the
// preview. The old image is cleared first, so each early return leaves the preview blank.
void TFormReplaceWindows::ShowPreview(TTab& Tab)
{
  Tab.Preview->ClearImage();
  const int row = Tab.Grid->currentRow();
  if (!FHost || row < 0 || row >= static_cast<int>(Tab.Shown.size()))
    return;
  const int32_t uid = Tab.Shown[static_cast<size_t>(row)]->ObjUID();
  TChildList windows;
  TDrawingForms::GetChildListByModelID(*FHost, windows, FData.ModelId);
  for (TCustomChild* child : windows) {
    // Windows are matched by object identifier and the search ends at the first match, even if
    // that window is not a TChild2D and nothing could be drawn.
    if (TDrawingForms::GetChildObjectID(*child) != uid)
      continue;
    if (auto* window = dynamic_cast<TChild2D*>(child)) {
      // Drawn with the services of the window's editor.
      TEditorScope scope(window->Editor2D().Context);
      DrawOblOknToWMF(window->OknObl(), Tab.Preview->WMF());
      Tab.Preview->ShowAll();
    }
    return;
  }
}

// Accepting and rejecting both pass through here, so the check box is copied into FData in one
// place. Whether the caller gets it is decided in GetReplaceWindows.
void TFormReplaceWindows::done(int Result)
{
  FData.TitlePageReplace = CheckBoxTitlePage->isChecked();
  TForm::done(Result);
}

void TFormReplaceWindows::GTTranslate()
{
  for (TTab* tab : {&FDrawing, &FAsm}) {
    // FillTab moves the selection to the first row, so the current row is remembered before and
    // put back after. Restoring a row other than the first also redraws its preview through the
    // grid's signal.
    const int row = tab->Grid->currentRow();
    FillTab(*tab);
    if (row >= 0 && row < tab->Grid->rowCount())
      tab->Grid->setCurrentCell(row, ColObject);
  }
}

bool TFormReplaceWindows::GetReplaceWindows(TReplaceWindowsData& Data)
{
  // The form keeps only a raw pointer to the main window's interface, so this shared pointer must
  // live until exec has returned.
  const std::shared_ptr<IMainForm> host = MainFormInterface();
  TFormReplaceWindows form(Data, host.get());
  // Data is assigned only after OK; a cancelled dialog returns before that.
  if (form.exec() != QDialog::Accepted)
    return false;
  Data = form.Data();
  return true;
}
