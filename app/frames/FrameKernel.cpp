#include "app/frames/FrameKernel.h"

#include "boxes/widgets/BoxKernelWidgets.h"
#include "draft2d/base/NumberTexts.h"
#include "furniture/ParamFastName.h"
#include "furniture/ParamFastener.h"
#include "services/Localization.h"
#include "settings/MaterialName.h"
#include "widgets/QtText.h"

#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>

#include <vector>

namespace {

const char* const ErrorProperty = "kdInputError";
const char* const ImageProperty = "kdImageName";

} // namespace

void SetEditError(QLineEdit* Edit, bool Failed)
{
  if (!Edit)
    return;
  Edit->setProperty(ErrorProperty, Failed);
  // Aqua marks the field the user has to correct; the window colour comes back with a
  // good read.
  if (Failed)
    Edit->setStyleSheet(QStringLiteral("QLineEdit { background-color: #00ffff; }"));
  else
    Edit->setStyleSheet(Edit->isReadOnly() ? QStringLiteral("QLineEdit { background-color: palette(window); }")
                                           : QString());
}

void ShowReadOnly(QLineEdit* Edit)
{
  Edit->setReadOnly(true);
  Edit->setFocusPolicy(Qt::ClickFocus); // not a stop of the Tab key, yet its text can be copied
  SetEditError(Edit, false);
}

int NumberEditWidth(const QWidget* Edit)
{
  // The text with the edit's own frame and margins around it.
  return Edit->fontMetrics().horizontalAdvance(QStringLiteral("-1234.55")) + 14;
}

bool EditHasError(const QLineEdit* Edit)
{
  return Edit && Edit->property(ErrorProperty).toBool();
}

void SetFocusControl(QWidget* Control)
{
  if (!Control)
    return;
  // Collect the pages from the control outwards, then turn them on from the outside in:
  // an inner tab widget only shows its page once its own page is current.
  std::vector<std::pair<QTabWidget*, QWidget*>> pages;
  for (QWidget* w = Control; w; w = w->parentWidget()) {
    // A tab page sits in the tab widget's stack.
    QWidget* stack = w->parentWidget();
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (tabs && tabs->indexOf(w) >= 0)
      pages.emplace_back(tabs, w);
  }
  for (auto it = pages.rbegin(); it != pages.rend(); ++it)
    it->first->setCurrentWidget(it->second);
  Control->setFocus(Qt::OtherFocusReason);
}

void EnableControlAndParent(QWidget* Control)
{
  for (QWidget* w = Control; w; w = w->parentWidget()) {
    w->setEnabled(true);
    if (w->isWindow())
      break;
  }
}

void ShowFastInGrid(QTableWidget* Grid, const TParamFastener* Fast)
{
  Grid->setColumnCount(2);
  Grid->setRowCount(1);
  Grid->setHorizontalHeaderLabels({ToQt(TranslateText("Наименование")), ToQt(TranslateText("Артикул"))});
  // A hole without a name of its own is shown by its sizes.
  const std::string name = ParamFastDisplayName(Fast);
  SetGridCell(Grid, 0, 0, ExtractMaterialName(name));
  SetGridCell(Grid, 0, 1, ExtractMaterialArticle(name));
}

void SelectGridCellAt(QTableWidget* Grid, const QPoint& Pos)
{
  const QModelIndex index = Grid->indexAt(Pos);
  if (index.isValid())
    Grid->setCurrentCell(index.row(), index.column());
}

std::string GridCell(const QTableWidget* Grid, int Row, int Col)
{
  const QTableWidgetItem* item = Grid->item(Row, Col);
  return item ? FromQt(item->text()) : std::string();
}

void SetGridCell(QTableWidget* Grid, int Row, int Col, const std::string& Text)
{
  QTableWidgetItem* item = Grid->item(Row, Col);
  if (!item) {
    item = new QTableWidgetItem;
    Grid->setItem(Row, Col, item);
  }
  item->setText(ToQt(Text));
}

void LoadBoxImage(QLabel* Image, const std::string& Name)
{
  Image->setProperty(ImageProperty, ToQt(Name));
  Image->clear();
  const QPixmap picture = BoxPicture(Name);
  if (!picture.isNull()) {
    Image->setPixmap(picture);
    // Never clipped by a crowded layout: the frames scroll instead.
    Image->setMinimumSize(Image->minimumSize().expandedTo(picture.size()));
  }
}

std::string BoxImageName(const QLabel* Image)
{
  return FromQt(Image->property(ImageProperty).toString());
}

namespace {

class TNumCellDelegate : public QStyledItemDelegate {
public:
  TNumCellDelegate(QObject* Parent, bool AllowMinus) : QStyledItemDelegate(Parent), FAllowMinus(AllowMinus) {}

  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    QWidget* editor = QStyledItemDelegate::createEditor(Parent, Option, Index);
    if (editor)
      editor->installEventFilter(new TNumKeyFilter(editor, FAllowMinus));
    return editor;
  }

private:
  bool FAllowMinus;
};

} // namespace

void TNumKeyFilter::Install(QTableWidget* Grid, bool AllowMinus)
{
  Grid->setItemDelegate(new TNumCellDelegate(Grid, AllowMinus));
}

bool TNumKeyFilter::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Event->type() != QEvent::KeyPress)
    return QObject::eventFilter(Watched, Event);
  auto* key = static_cast<QKeyEvent*>(Event);
  const QString text = key->text();
  if (text.isEmpty() || text.at(0).unicode() < 32 || key->modifiers() & Qt::ControlModifier)
    return false; // navigation, editing and control keys pass
  const char32_t typed = text.at(0).unicode();
  const char32_t kept = FilterNumKeyDef(typed, FAllowMinus, true);
  if (kept == 0)
    return true;
  if (kept != typed) {
    if (auto* edit = qobject_cast<QLineEdit*>(Watched))
      edit->insert(QString(QChar(static_cast<char16_t>(kept))));
    return true;
  }
  return false;
}
