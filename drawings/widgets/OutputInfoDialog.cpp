/*
 * Builds and runs the modal dialog that chooses materials for drawings and parts lists, and
 * assemblies for assembly drawings. A presenter holds a working copy of the material list; cell
 * clicks, header sorting, the column boxes and row drags change that copy, and ShowRows() then
 * rebuilds the grid from it, while a delegate paints the marks from the same copy. done() carries
 * the copy into the caller's list. Assembly checks take a shorter path: they are written to the
 * drawing objects at once, through a vector kept parallel to the check list.
 */
#include "drawings/widgets/OutputInfoDialog.h"

#include "drawings/maker/DrawingMaker.h"
#include "kernel3d/Object3D.h"
#include "services/Localization.h"
#include "settings/DigitsText.h"
#include "settings/MvrParams.h"
#include "widgets/QtText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

// Stands at global scope because Q_INIT_RESOURCE declares a function of the resource code, which
// inside a namespace would get another name and fail to link.
static void InitOutputPictures()
{
  Q_INIT_RESOURCE(SettingsPictures);
}

namespace {

enum { ColName = 0, ColDrawing = TOutputInfoPresenter::ColDrawing, ColSpecific = TOutputInfoPresenter::ColSpecific };

std::string T(const char* Text) { return TranslateText(Text); }

} // namespace

// The two mark columns show a picture, centred on the window's colour.
class TOutputMarkDelegate : public QStyledItemDelegate {
public:
  TOutputMarkDelegate(TFormOutputInfo& Form, const TOutputInfoPresenter& Model)
      : QStyledItemDelegate(Form.SGMaterials), FForm(Form), FModel(Model)
  {
  }

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    const TMaterials& work = FModel.Working();
    // The row test keeps Items() in range should the table hold more rows than the copy.
    if (Index.column() == ColName || Index.row() >= work.Count()) {
      QStyledItemDelegate::paint(Painter, Option, Index);
      return;
    }
    const TDrawingMaterial& m = work.Items(Index.row());
    const bool marked = Index.column() == ColDrawing ? m.Drawing : m.Specific;
    const QImage& picture = marked ? FForm.Marked : FForm.Unmarked;
    Painter->fillRect(Option.rect, FForm.palette().window());
    // Half the spare space goes on each side: a 16-pixel picture in a cell 70 wide starts 27
    // pixels in.
    Painter->drawImage(QPoint(Option.rect.left() + (Option.rect.width() - picture.width()) / 2,
                              Option.rect.top() + (Option.rect.height() - picture.height()) / 2),
                       picture);
  }

private:
  TFormOutputInfo& FForm;
  const TOutputInfoPresenter& FModel;
};

TFormOutputInfo::TFormOutputInfo(TMaterials& AMaterials, TDrawingObjects& AAsms, QWidget* Parent)
    : TForm(Parent), FMaterials(AMaterials), FAsms(AAsms), FModel(AMaterials)
{
  setWindowTitle("Тип выходной информации");
  InitOutputPictures();
  Marked = QImage(":/drawings/settings/GH1");
  Unmarked = QImage(":/drawings/settings/GH2");

  auto* v = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  auto* drawings = new QWidget;
  auto* dv = new QVBoxLayout(drawings);
  FAllPanel = new QWidget(drawings);
  FAllPanel->setFixedHeight(22);
  CheckAllDrawing = new QCheckBox("Все", FAllPanel);
  CheckAllSpecific = new QCheckBox("Все", FAllPanel);
  dv->addWidget(FAllPanel);
  SGMaterials = new QTableWidget(0, 3, drawings);
  SGMaterials->verticalHeader()->hide();
  SGMaterials->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SGMaterials->setSelectionBehavior(QAbstractItemView::SelectRows);
  SGMaterials->setSelectionMode(QAbstractItemView::SingleSelection);
  SGMaterials->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  SGMaterials->horizontalHeader()->setSectionsClickable(true);
  SGMaterials->setItemDelegate(new TOutputMarkDelegate(*this, FModel));
  // Mouse events of an item view arrive at its viewport, so row drags are watched there and not on
  // the grid.
  SGMaterials->viewport()->installEventFilter(this);
  // The columns follow the grid's own size, which the layout sets after the form's.
  SGMaterials->installEventFilter(this);
  dv->addWidget(SGMaterials, 1);
  PageControl->addTab(drawings, "Чертежи");

  auto* asms = new QWidget;
  auto* av = new QVBoxLayout(asms);
  CheckListBox1 = new QListWidget(asms);
  CheckListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
  av->addWidget(CheckListBox1);
  PageControl->addTab(asms, "Сборочные чертежи");
  v->addWidget(PageControl, 1);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton("ОК", QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton("Отмена", QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  v->addWidget(buttons);

  connect(SGMaterials, &QTableWidget::cellClicked, this, &TFormOutputInfo::ToggleCell);
  connect(SGMaterials->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int Column) {
    if (Column == ColName)
      AdvanceSort();
  });
  // clicked() fires on the user's action and not on setChecked(), so ShowRows() can update the
  // boxes without setting off SetAll().
  connect(CheckAllDrawing, &QCheckBox::clicked, this, [this](bool On) { SetAll(ColDrawing, On); });
  connect(CheckAllSpecific, &QCheckBox::clicked, this, [this](bool On) { SetAll(ColSpecific, On); });
  // Items and FAsmItems share their index; the range test covers a row that has no object.
  connect(CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* Item) {
    const int row = CheckListBox1->row(Item);
    if (row >= 0 && row < static_cast<int>(FAsmItems.size()))
      FAsmItems[static_cast<size_t>(row)]->Checked = Item->checkState() == Qt::Checked;
  });
  connect(CheckListBox1, &QListWidget::customContextMenuRequested, this, [this](const QPoint& At) {
    QMenu menu(this);
    menu.addAction(ToQt(T("Включить все")), this, [this] { CheckAllAssemblies(true); });
    menu.addAction(ToQt(T("Отключить все")), this, [this] { CheckAllAssemblies(false); });
    menu.exec(CheckListBox1->viewport()->mapToGlobal(At));
  });

  // All assemblies start checked, whatever their objects held before. The state is set before
  // addItem(), so itemChanged does not fire while the list is filled.
  for (int i = 0; i < FAsms.Count(); ++i) {
    TDrawingObj* obj = FAsms.Items(i);
    FAsmItems.push_back(obj);
    auto* item = new QListWidgetItem(AssemblyText(*obj));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    obj->Checked = true;
    CheckListBox1->addItem(item);
  }
  PageControl->setCurrentIndex(0);
  if (FAsms.Count() == 0)
    PageControl->setTabVisible(1, false);
  if (FModel.Working().Count() == 0) {
    PageControl->setCurrentIndex(1);
    PageControl->setTabVisible(0, false);
  }
  SetHeaders();
  ShowRows();

  resize(520, 480);
  // The current geometry goes in as the starting value, and the size that comes back is capped:
  // 1920 by 1080 becomes 1366 by 740. Without settings the 520 by 480 above stays.
  if (TMvrParams* p = MvrParams()) {
    TWindowPlacement w{wsNormal, x(), y(), width(), height()};
    const QRect desk = screen() ? screen()->availableGeometry() : QRect(0, 0, 1366, 768);
    p->LoadWindowSize("TFormOutputInfo", w, desk.width(), desk.height());
    setGeometry(w.Left, w.Top, std::min(w.Width, 1366), std::min(w.Height, 740));
  }
  AfterConstruction();
}

TFormOutputInfo::~TFormOutputInfo()
{
  if (TMvrParams* p = MvrParams())
    p->SaveWindowSize("TFormOutputInfo", TWindowPlacement{wsNormal, x(), y(), width(), height()});
  // The grid's delegate refers to the working list. The grid goes with the pages and
  // must not reach the filter on its way out.
  SGMaterials->viewport()->removeEventFilter(this);
  SGMaterials->removeEventFilter(this);
  // Members such as FModel are destroyed after this body but before QWidget deletes its children,
  // so the pages are deleted by hand while the model still exists.
  delete PageControl;
}

// Joins a tag, a name and a position: a door assembly named A1 at position 3 gives "[Дверь] A1
// (поз.3)" before translation. A dotAssembly ignores the name and shows the model text twice, an
// object without Obj() has an empty name, and an empty position leaves out the round brackets.
QString TFormOutputInfo::AssemblyText(const TDrawingObj& Obj)
{
  std::string text;
  const std::string name = Obj.Obj() ? Obj.Obj()->Name() : std::string();
  switch (Obj.DrawingObjType) {
  case dotAssembly:
    text = "[" + T("Модель") + "] " + T("Модель");
    break;
  case dotAssemblyOnDoor:
    text = "[" + T("Дверь") + "] " + name;
    break;
  case dotAssemblyOnBox:
    text = "[" + T("Ящик") + "] " + name;
    break;
  case dotAssemblyOnBlock:
    text = "[" + T("Блок") + "] " + name;
    break;
  default:
    text = name;
    break;
  }
  const std::string position = Obj.Position();
  if (!position.empty())
    text += " (" + T("поз") + "." + position + ")";
  return ToQt(text);
}

void TFormOutputInfo::SetHeaders()
{
  SGMaterials->setHorizontalHeaderLabels({ToQt(FModel.NameHeader()), ToQt(T("Чертеж")), ToQt(T("Специф."))});
}

// The headers and the assembly items are built texts: a language switch builds them again.
void TFormOutputInfo::GTTranslate()
{
  SetHeaders();
  // setText() emits itemChanged too, which would run the check-state handler for a mere change of
  // wording.
  const QSignalBlocker quiet(CheckListBox1);
  for (int i = 0; i < CheckListBox1->count() && i < static_cast<int>(FAsmItems.size()); ++i)
    CheckListBox1->item(i)->setText(AssemblyText(*FAsmItems[static_cast<size_t>(i)]));
}

// Rebuilds all rows from the working copy. setItem() deletes the item it replaces, so old ones do
// not pile up, and the mark cells get no text because the delegate draws them. PlaceColumns()
// comes last, as a new row count can show or hide the scroll bar and so change the room for the
// names.
void TFormOutputInfo::ShowRows()
{
  const TMaterials& work = FModel.Working();
  SGMaterials->setRowCount(work.Count());
  for (int r = 0; r < work.Count(); ++r) {
    SGMaterials->setItem(r, ColName, new QTableWidgetItem(ToQt(FormatMaterialName(work.Items(r).Name))));
    SGMaterials->setItem(r, ColDrawing, new QTableWidgetItem);
    SGMaterials->setItem(r, ColSpecific, new QTableWidgetItem);
  }
  CheckAllDrawing->setChecked(FModel.AnyMarked(ColDrawing));
  CheckAllSpecific->setChecked(FModel.AnyMarked(ColSpecific));
  SGMaterials->viewport()->update();
  PlaceColumns();
}

void TFormOutputInfo::AdvanceSort()
{
  FModel.AdvanceSort();
  SetHeaders();
  ShowRows();
}

void TFormOutputInfo::ToggleCell(int Row, int Column)
{
  FModel.Toggle(Row, Column);
  ShowRows();
}

void TFormOutputInfo::SetAll(int Column, bool Checked)
{
  FModel.SetAll(Column, Checked);
  ShowRows();
}

void TFormOutputInfo::MoveRow(int From, int To)
{
  FModel.Move(From, To);
  ShowRows();
  // Rebuilding the rows does not carry the current cell along with the material, so the moved row
  // is made current at its new place.
  if (To >= 0 && To < SGMaterials->rowCount())
    SGMaterials->setCurrentCell(To, ColName);
}

void TFormOutputInfo::CheckAllAssemblies(bool Checked)
{
  for (int i = 0; i < CheckListBox1->count(); ++i)
    CheckListBox1->item(i)->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
  // The item signals cover boxes whose state changed; this loop sets the objects directly, so the
  // result does not depend on them.
  for (TDrawingObj* obj : FAsmItems)
    obj->Checked = Checked;
}

// Turns a press and a release on the viewport into a row move: pressed on the name in row 4 and
// let go in any column of row 1, it calls MoveRow(4, 1). A press outside the name column stores
// -1, so its release moves nothing. The press still reaches the grid, which keeps selection and
// mark clicks working.
bool TFormOutputInfo::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == SGMaterials && Event->type() == QEvent::Resize)
    PlaceColumns();
  if (Watched == SGMaterials->viewport()) {
    if (Event->type() == QEvent::MouseButtonPress) {
      const auto* mouse = static_cast<QMouseEvent*>(Event);
      const QModelIndex at = SGMaterials->indexAt(mouse->position().toPoint());
      FDragRow = at.isValid() && at.column() == ColName ? at.row() : -1;
    } else if (Event->type() == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(Event);
      const QModelIndex at = SGMaterials->indexAt(mouse->position().toPoint());
      const int from = FDragRow;
      FDragRow = -1;
      if (from >= 0 && at.isValid() && at.row() != from) {
        MoveRow(from, at.row());
        return true;
      }
    }
  }
  return TForm::eventFilter(Watched, Event);
}

// The name column gets what the two 70-pixel mark columns, a visible scroll bar and 4 spare pixels
// leave, but at least 60. A grid 500 wide with a 1-pixel frame and no bar gives 500 - 2 - 140 - 4
// = 354.
void TFormOutputInfo::PlaceColumns()
{
  SGMaterials->setColumnWidth(ColDrawing, 70);
  SGMaterials->setColumnWidth(ColSpecific, 70);
  const QScrollBar* bar = SGMaterials->verticalScrollBar();
  const int client = SGMaterials->width() - 2 * SGMaterials->frameWidth();
  const int first = std::max(60, client - 140 - (bar->isVisible() ? bar->width() : 0) - 4);
  SGMaterials->setColumnWidth(ColName, first);
  // The boxes are children of the panel, not of the grid, so positions are shifted by the distance
  // between the two. With 354 for the names they land 359 and 430 pixels from the grid's left
  // edge, just inside their columns.
  const int left = SGMaterials->x() - FAllPanel->x();
  CheckAllDrawing->move(left + first + 5, 2);
  CheckAllSpecific->move(left + first + 76, 2);
}

void TFormOutputInfo::resizeEvent(QResizeEvent* Event)
{
  TForm::resizeEvent(Event);
  PlaceColumns();
}

// accept(), reject() and the window's close button all end in done(), so this one place serves
// them all. Assembly checks are already on their objects and need no step here.
void TFormOutputInfo::done(int Result)
{
  // Order and marks go to the maker's list however the dialog is closed.
  FModel.TakeOver(FMaterials);
  TForm::done(Result);
}

bool ShowOutputInfo(QWidget* Parent, TMaterials& Materials, TDrawingObjects& Asms)
{
  TFormOutputInfo form(Materials, Asms, Parent);
  const bool ok = form.exec() == QDialog::Accepted;
  form.hide();
  return ok;
}

bool ShowOutputInfo(QWidget* Parent, TDrawingMaker& Maker)
{
  Maker.LoadParams();
  const bool ok = ShowOutputInfo(Parent, Maker.Materials().MaterialList(), Maker.AsmObjects());
  if (ok)
    Maker.SaveParams();
  return ok;
}
