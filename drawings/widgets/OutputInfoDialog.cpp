#include "drawings/widgets/OutputInfoDialog.h"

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
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

static void InitOutputPictures()
{
  Q_INIT_RESOURCE(SettingsPictures);
}

namespace {

enum { ColName = 0, ColDrawing = 1, ColSpecific = 2 };

std::string T(const char* Text) { return TranslateText(Text); }

// The working list in a new order: Order[i] is the old index of the new i-th entry.
void Reorder(TMaterials& List, const std::vector<int>& Order)
{
  TMaterials copy;
  copy.AddList(List);
  List.Clear();
  for (int i : Order)
    List.Add(copy.Items(i));
}

bool& Mark(TDrawingMaterial& M, int Column) { return Column == ColDrawing ? M.Drawing : M.Specific; }

} // namespace

// The two mark columns show a picture, centred on the window's colour.
class TOutputMarkDelegate : public QStyledItemDelegate {
public:
  TOutputMarkDelegate(TFormOutputInfo& Form, const TMaterials& Work)
      : QStyledItemDelegate(Form.SGMaterials), FForm(Form), FWork(Work)
  {
  }

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    if (Index.column() == ColName || Index.row() >= FWork.Count()) {
      QStyledItemDelegate::paint(Painter, Option, Index);
      return;
    }
    TDrawingMaterial& m = FWork.Items(Index.row());
    const QImage& picture = Mark(m, Index.column()) ? FForm.Marked : FForm.Unmarked;
    Painter->fillRect(Option.rect, FForm.palette().window());
    Painter->drawImage(QPoint(Option.rect.left() + (Option.rect.width() - picture.width()) / 2,
                              Option.rect.top() + (Option.rect.height() - picture.height()) / 2),
                       picture);
  }

private:
  TFormOutputInfo& FForm;
  const TMaterials& FWork;
};

TFormOutputInfo::TFormOutputInfo(TMaterials& AMaterials, TDrawingObjects& AAsms, QWidget* Parent)
    : TForm(Parent), FMaterials(AMaterials), FAsms(AAsms)
{
  setWindowTitle("Тип выходной информации");
  InitOutputPictures();
  Marked = QImage(":/drawings/settings/GH1");
  Unmarked = QImage(":/drawings/settings/GH2");
  FOriginal.AddList(FMaterials);
  FWork.AddList(FMaterials);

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
  SGMaterials->setItemDelegate(new TOutputMarkDelegate(*this, FWork));
  SGMaterials->viewport()->installEventFilter(this);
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
  connect(CheckAllDrawing, &QCheckBox::clicked, this, [this](bool On) { SetAll(ColDrawing, On); });
  connect(CheckAllSpecific, &QCheckBox::clicked, this, [this](bool On) { SetAll(ColSpecific, On); });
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
  if (FWork.Count() == 0) {
    PageControl->setCurrentIndex(1);
    PageControl->setTabVisible(0, false);
  }
  FillGrid();

  resize(520, 480);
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
  // The grid's delegate refers to the working list.
  delete PageControl;
}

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

void TFormOutputInfo::FillGrid()
{
  QString header = ToQt(T("Материал"));
  if (FSort == 0) {
    // Back to the maker's order, with the marks as they are now.
    FOriginal.Synchronize(FWork);
    FWork.Clear();
    FWork.AddList(FOriginal);
  } else {
    header += ToQt(" (" + T(FSort == 1 ? "По возрастанию" : "По убыванию") + ")");
    std::vector<int> order(static_cast<size_t>(FWork.Count()));
    for (size_t i = 0; i < order.size(); ++i)
      order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [this](int A, int B) {
      return FSort == 1 ? FWork.Items(A).Name < FWork.Items(B).Name : FWork.Items(B).Name < FWork.Items(A).Name;
    });
    Reorder(FWork, order);
  }
  SGMaterials->setHorizontalHeaderLabels({header, ToQt(T("Чертеж")), ToQt(T("Специф."))});
  ShowRows();
}

void TFormOutputInfo::ShowRows()
{
  SGMaterials->setRowCount(FWork.Count());
  bool drawing = false;
  bool specific = false;
  for (int r = 0; r < FWork.Count(); ++r) {
    const TDrawingMaterial& m = FWork.Items(r);
    SGMaterials->setItem(r, ColName, new QTableWidgetItem(ToQt(FormatMaterialName(m.Name))));
    SGMaterials->setItem(r, ColDrawing, new QTableWidgetItem);
    SGMaterials->setItem(r, ColSpecific, new QTableWidgetItem);
    drawing = drawing || m.Drawing;
    specific = specific || m.Specific;
  }
  CheckAllDrawing->setChecked(drawing);
  CheckAllSpecific->setChecked(specific);
  SGMaterials->viewport()->update();
  PlaceColumns();
}

void TFormOutputInfo::AdvanceSort()
{
  FSort = (FSort + 1) % 3;
  FillGrid();
}

void TFormOutputInfo::ToggleCell(int Row, int Column)
{
  if (Row < 0 || Row >= FWork.Count() || (Column != ColDrawing && Column != ColSpecific))
    return;
  bool& mark = Mark(FWork.Items(Row), Column);
  mark = !mark;
  ShowRows();
}

void TFormOutputInfo::SetAll(int Column, bool Checked)
{
  for (int r = 0; r < FWork.Count(); ++r)
    Mark(FWork.Items(r), Column) = Checked;
  ShowRows();
}

void TFormOutputInfo::MoveRow(int From, int To)
{
  const int n = FWork.Count();
  if (From < 0 || From >= n || To < 0 || To >= n || From == To)
    return;
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    order[static_cast<size_t>(i)] = i;
  order.erase(order.begin() + From);
  order.insert(order.begin() + To, From);
  Reorder(FWork, order);
  // Unsorted, the maker's order itself is what the user changed.
  if (FSort == 0 && FOriginal.Count() == n) {
    FOriginal.Synchronize(FWork);
    Reorder(FOriginal, order);
  }
  ShowRows();
  SGMaterials->setCurrentCell(To, ColName);
}

void TFormOutputInfo::CheckAllAssemblies(bool Checked)
{
  for (int i = 0; i < CheckListBox1->count(); ++i)
    CheckListBox1->item(i)->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
  for (TDrawingObj* obj : FAsmItems)
    obj->Checked = Checked;
}

bool TFormOutputInfo::eventFilter(QObject* Watched, QEvent* Event)
{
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

void TFormOutputInfo::PlaceColumns()
{
  SGMaterials->setColumnWidth(ColDrawing, 70);
  SGMaterials->setColumnWidth(ColSpecific, 70);
  const QScrollBar* bar = SGMaterials->verticalScrollBar();
  const int client = SGMaterials->width() - 2 * SGMaterials->frameWidth();
  const int first = std::max(60, client - 140 - (bar->isVisible() ? bar->width() : 0) - 4);
  SGMaterials->setColumnWidth(ColName, first);
  const int left = SGMaterials->x() - FAllPanel->x();
  CheckAllDrawing->move(left + first + 5, 2);
  CheckAllSpecific->move(left + first + 76, 2);
}

void TFormOutputInfo::resizeEvent(QResizeEvent* Event)
{
  TForm::resizeEvent(Event);
  PlaceColumns();
}

void TFormOutputInfo::done(int Result)
{
  // Order and marks go to the maker's list however the dialog is closed.
  FMaterials.Clear();
  FMaterials.AddList(FWork);
  TForm::done(Result);
}

bool ShowOutputInfo(QWidget* Parent, TMaterials& Materials, TDrawingObjects& Asms)
{
  TFormOutputInfo form(Materials, Asms, Parent);
  const bool ok = form.exec() == QDialog::Accepted;
  form.hide();
  return ok;
}
