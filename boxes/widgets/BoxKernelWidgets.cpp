/*
 * Fills labels with pictures from the compiled-in resources, steers focus and enabling through
 * widget trees, and moves numeric properties between a TPropList and a two-column grid. The grid
 * carries its own link to the data: saving stores each binding's address in the caption cell, and
 * loading reads the edited text and writes it through that address. The bindings must therefore
 * stay alive until the grid is cleared or filled again. An empty list is marked by a disabled
 * grid, which loading takes as nothing to read. The class keeps no state of its own; what lasts
 * between calls sits in the widgets.
 */
#include "boxes/widgets/BoxKernelWidgets.h"

#include "services/Localization.h"
#include "widgets/QtText.h"

#include <QFile>
#include <QLabel>
#include <QPicture>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>

// The pictures are compiled into this static library; the program registers them once.
static void InitBoxPictures() { Q_INIT_RESOURCE(KandrivelRes); }

namespace {

// Used on column 0 items only; it holds the address of the row's TPropValue as an integer.
constexpr int RowBindingRole = Qt::UserRole;

// The static local makes the registration run once, on first use. The macro call sits in a
// function at global scope because Q_INIT_RESOURCE cannot be used inside a namespace.
void EnsurePictures()
{
  static const bool done = [] {
    InitBoxPictures();
    return true;
  }();
  (void)done;
}

QString PicturePath(const std::string& ResName) { return ":/KandrivelRes/Boxes/" + ToQt(ResName); }

// A QTableWidget cell has no item until one is set, so item() may return null. The new item
// belongs to the grid, which deletes it.
QTableWidgetItem* CellItem(QTableWidget* Grid, int Row, int Col)
{
  QTableWidgetItem* it = Grid->item(Row, Col);
  if (!it) {
    it = new QTableWidgetItem;
    Grid->setItem(Row, Col, it);
  }
  return it;
}

} // namespace

QPixmap BoxPicture(const std::string& ResName)
{
  EnsurePictures();
  return ResName.empty() ? QPixmap() : QPixmap(PicturePath(ResName));
}

void TBoxKernelUI::LoadImageR(QLabel* Image, const std::string& ResName)
{
  // Clearing comes first, so each early return below leaves an empty label instead of the previous
  // picture.
  Image->clear();
  Image->setAlignment(Qt::AlignCenter);
  Image->setScaledContents(false);
  EnsurePictures();
  if (ResName.empty())
    return;
  QFile file(PicturePath(ResName));
  if (!file.open(QIODevice::ReadOnly))
    return;
  const QByteArray data = file.readAll();
  // A drawing is tried first, then a bitmap; anything else leaves the label empty.
  if (data.startsWith("QPIC")) {
    // The bytes "QPIC" open a stored QPicture. If it does not load, control falls through to the
    // bitmap attempt.
    QPicture drawing;
    drawing.setData(data.constData(), static_cast<uint>(data.size()));
    if (!drawing.isNull()) {
      Image->setPicture(drawing);
      return;
    }
  }
  QPixmap bitmap;
  if (bitmap.loadFromData(data))
    Image->setPixmap(bitmap);
}

void TBoxKernelUI::LoadImage(QLabel* Image, const std::vector<QPixmap>& ImageList, int Index)
{
  Image->clear();
  // The sign is tested before the cast: -1 as size_t would be a huge index.
  if (Index >= 0 && Index < static_cast<int>(ImageList.size()))
    Image->setPixmap(ImageList[static_cast<size_t>(Index)]);
}

// Recurses to the outermost parent before acting, so outer tab pages are switched before inner
// ones. For an edit on the second page the calls unwind from the tab control through its stack to
// the page, where the page is made current, and then to the edit.
void TBoxKernelUI::SetFocusControl(QWidget* Ctrl)
{
  if (!Ctrl)
    return;
  if (QWidget* parent = Ctrl->parentWidget()) {
    SetFocusControl(parent);
    // A page of a tab control sits in the control's stack.
    if (auto* stack = qobject_cast<QStackedWidget*>(parent))
      if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
        tabs->setCurrentWidget(Ctrl);
  }
  // Checked after the pages are switched, since a control on a hidden page is not visible. Parents
  // that accept focus pass through here too; the requested control comes last and so ends up with
  // it.
  if (Ctrl->isEnabled() && Ctrl->isVisible() && Ctrl->focusPolicy() != Qt::NoFocus)
    Ctrl->setFocus();
}

void TBoxKernelUI::EnableComponents(QWidget* Control, bool Value)
{
  // Direct children only, as the recursion covers the deeper ones. Each gets its own setting, so
  // after disabling, enabling the parent alone does not bring them back.
  for (QWidget* child : Control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    EnableComponents(child, Value);
    child->setEnabled(Value);
  }
}

void TBoxKernelUI::EnableComponentsSelf(QWidget* Control, bool Value)
{
  Control->setEnabled(Value);
  EnableComponents(Control, Value);
}

void TBoxKernelUI::EnableControlAndParent(QWidget* Control)
{
  // The window itself is enabled and ends the walk; a window that owns this one is not touched.
  for (QWidget* w = Control; w; w = w->isWindow() ? nullptr : w->parentWidget())
    w->setEnabled(true);
}

void TBoxKernelUI::ClearStringGrid(QTableWidget* Grid)
{
  for (int row = 0; row < Grid->rowCount(); ++row)
    if (QTableWidgetItem* it = Grid->item(row, 0))
      it->setData(RowBindingRole, QVariant());
  Grid->setRowCount(0);
}

void TBoxKernelUI::SaveToStringGrid(const TPropList& List, QTableWidget* Grid)
{
  ClearStringGrid(Grid);
  if (Grid->columnCount() < 2)
    Grid->setColumnCount(2);
  // A grid always keeps one row: an empty list leaves it blank.
  Grid->setRowCount(std::max(List.Count(), 1));
  // This state is also the signal LoadFromStringGrid relies on to skip the blank row of an empty
  // list.
  Grid->setEnabled(List.Count() > 0);
  if (List.Count() == 0)
    for (int col = 0; col < Grid->columnCount(); ++col)
      CellItem(Grid, 0, col)->setText(QString());
  for (int i = 0; i < List.Count(); ++i) {
    TPropValue* row = List.Items(i);
    QTableWidgetItem* caption = CellItem(Grid, i, 0);
    caption->setText(ToQt(row->GridName));
    caption->setData(RowBindingRole, QVariant::fromValue(reinterpret_cast<quintptr>(row)));
    CellItem(Grid, i, 1)->setText(ToQt(PropValueText(row->Value())));
  }
}

bool TBoxKernelUI::LoadFromStringGrid(QTableWidget* Grid, std::vector<std::string>* ErrorList)
{
  // A disabled grid shows an empty list: nothing to read.
  if (!Grid->isEnabled())
    return true;
  bool result = true;
  for (int row = 0; row < Grid->rowCount(); ++row) {
    const QTableWidgetItem* caption = Grid->item(row, 0);
    // A row without a caption item or a stored address gives null here and is reported as bad
    // input.
    auto* binding = caption ? reinterpret_cast<TPropValue*>(caption->data(RowBindingRole).value<quintptr>()) : nullptr;
    const QTableWidgetItem* cell = Grid->item(row, 1);
    double value = 0;
    // Values are written row by row, so a false answer does not mean that nothing changed: with
    // "abc", "9" and "" the middle row is stored and two errors are added.
    if (binding && cell && ParsePropValueText(FromQt(cell->text()), value))
      binding->SetValue(value);
    else {
      result = false;
      if (ErrorList)
        ErrorList->push_back(TranslateText("Некорректный ввод параметров в таблице"));
      SetFocusControl(Grid);
    }
  }
  return result;
}

void TBoxKernelUI::ShowFastInGrid(QTableWidget* Grid, const TParamFastener* Fast)
{
  // The grid is only ever enlarged to 2 by 2; extra rows and columns keep their content.
  if (Grid->columnCount() < 2)
    Grid->setColumnCount(2);
  if (Grid->rowCount() < 2)
    Grid->setRowCount(2);
  CellItem(Grid, 0, 0)->setText(ToQt(TranslateText("Наименование")));
  CellItem(Grid, 0, 1)->setText(ToQt(TranslateText("Артикул")));
  const TFastNameCells cells = FastNameCells(Fast);
  CellItem(Grid, 1, 0)->setText(ToQt(cells.Name));
  CellItem(Grid, 1, 1)->setText(ToQt(cells.Article));
}
