/*
 * Lets the user pick a line type and a colour rule and writes the choice into the command's
 * parameters. A user action changes FChoice first, then Refresh() sets the list, the buttons and
 * the sample from FChoice, so the widgets only mirror it. Setting widgets can fire their signals
 * again, and FRefreshing keeps those from coming back as user actions. The parameters change only
 * through Apply, after OK.
 */
#include "draftcmds/widgets/LineTypeForms.h"

#include "draft2d/editor/Editor2D.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/widgets/LineTypeItems.h"
#include "draftcmds/engine/EditCommands.h"
#include "draftcmds/engine/Engine.h"
#include "services/Localization.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString Tr(const char* Text)
{
  return ToQt(TranslateText(Text));
}

constexpr int RowHeight = 20;

// Each row shows the sample of its line type in that type's colour.
class TLineTypeDelegate : public QStyledItemDelegate {
public:
  TLineTypeDelegate(const std::array<TPColor, LineColorTableSize>& Colors, QObject* Parent)
      : QStyledItemDelegate(Parent), FColors(Colors)
  {
  }
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    Painter->save();
    const bool selected = Option.state & QStyle::State_Selected;
    Painter->setBrush(selected ? Option.palette.highlight() : QBrush(Qt::white));
    DrawLineTypeItem(*Painter, Index.row(), Option.rect, FColors, true, Option.state & QStyle::State_HasFocus);
    Painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {200, RowHeight}; }

private:
  const std::array<TPColor, LineColorTableSize>& FColors;
};

} // namespace

TFormTLChange::TFormTLChange(const std::array<TPColor, LineColorTableSize>& Colors, TColor LayerColor,
                             QWidget* Parent)
    : TForm(Parent), FColors(Colors), FChoice(Colors, LayerColor)
{
  setWindowTitle(Tr("Изменение типа и цвета линий указанных элементов"));
  auto* main = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  main->addLayout(body);

  auto* types = new QGroupBox(Tr("На какой тип заменить"), this);
  auto* typesLayout = new QVBoxLayout(types);
  FList = new QListWidget(types);
  // Given the form's own copy of the colours, so the caller's array need not live as long as the
  // delegate.
  FList->setItemDelegate(new TLineTypeDelegate(FColors, FList));
  QStringList items;
  InitLineTypeItems(items);
  FList->addItems(items);
  // Room for ten rows without cutting one: 10 * 20 = 200 pixels plus the frame above and below.
  // This relies on sizeHint() giving the same RowHeight.
  FList->setFixedHeight(10 * RowHeight + 2 * FList->frameWidth());
  FList->setMinimumWidth(230);
  typesLayout->addWidget(FList);
  FKeep = new QToolButton(types);
  FKeep->setText(Tr("Не изменять тип линий"));
  FKeep->setToolTip(Tr("Тип линии элементов не будет изменен"));
  FKeep->setCheckable(true);
  typesLayout->addWidget(FKeep);
  body->addWidget(types);

  auto* right = new QVBoxLayout;
  body->addLayout(right);
  auto* colours = new QGroupBox(Tr("На какой цвет"), this);
  auto* coloursLayout = new QVBoxLayout(colours);
  const std::array<std::pair<const char*, const char*>, 4> buttons{{
      {"Текущий", "Цвет элементов будет совпадать с текущим цветом нового типа линии"},
      {"Выбрать цвет", "Элементы будут иметь цвет выбранный пользователем"},
      {"Цвет слоя", "Цвет элементов всегда будет совпадать с цветом слоя"},
      {"Не изменять цвет", "Цвет элементов не будет изменен"},
  }};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QToolButton(colours);
    b->setText(Tr(buttons[size_t(i)].first));
    b->setToolTip(Tr(buttons[size_t(i)].second));
    b->setCheckable(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    coloursLayout->addWidget(b);
    FColours[size_t(i)] = b;
    // Tags count from 1, so the button at index 0 sends tag 1, the numbering Refresh() compares
    // with IndexC().
    connect(b, &QToolButton::clicked, this, [this, i] { ColourClicked(i + 1); });
  }
  right->addWidget(colours);
  FSample = new QLabel(this);
  FSample->setFixedSize(200, 24);
  FSample->setFrameShape(QFrame::Box);
  right->addWidget(FSample);
  right->addStretch();

  auto* row = new QHBoxLayout;
  row->addStretch();
  FOk = new QPushButton(Tr("ОК"), this);
  FOk->setDefault(true);
  auto* cancel = new QPushButton(Tr("Отмена"), this);
  row->addWidget(FOk);
  row->addWidget(cancel);
  main->addLayout(row);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Row is -1 when the list loses its current row, and that is no choice of the user.
  connect(FList, &QListWidget::currentRowChanged, this, [this](int Row) {
    if (FRefreshing || Row < 0)
      return;
    FChoice.SelectRow(Row);
    Refresh();
  });
  // toggled also fires when Refresh() calls setChecked, hence the guard.
  connect(FKeep, &QToolButton::toggled, this, [this](bool Down) {
    if (FRefreshing)
      return;
    FChoice.SetKeepType(Down);
    Refresh();
  });
  Refresh();
  AfterConstruction();
}

// Qt has already flipped the checkable button when the click arrives, so Refresh() runs on every
// path and sets the pressed states again from FChoice.
void TFormTLChange::ColourClicked(int Tag)
{
  if (!FRefreshing)
    FChoice.PressColour(Tag);
  // Also when refused or cancelled: the button of the choice that holds is pressed.
  Refresh();
}

void TFormTLChange::Refresh()
{
  FRefreshing = true;
  const int row = FChoice.Row();
  FList->setEnabled(!FChoice.KeepType());
  // A negative row means that no line type is chosen; the list then loses both its selection and
  // its current row.
  if (row < 0) {
    FList->clearSelection();
    FList->setCurrentRow(-1);
  } else {
    FList->setCurrentRow(row);
  }
  FKeep->setChecked(FChoice.KeepType());
  for (int tag = 1; tag <= 4; ++tag) {
    QToolButton* b = ColourButton(tag);
    b->setChecked(FChoice.IndexC() == tag);
    // The button of ColourOfType needs CurrentEnabled() as well; the other three depend on
    // ColoursEnabled() alone.
    b->setEnabled(FChoice.ColoursEnabled() && (tag != TLineTypeChoice::ColourOfType || FChoice.CurrentEnabled()));
  }
  QPixmap sample(FSample->size());
  sample.fill(Qt::white);
  {
    // The painter lives in an inner block so that it has ended before the pixmap is handed to the
    // label.
    QPainter p(&sample);
    p.setBrush(Qt::white);
    DrawLineType(p, row, sample.rect(), FChoice.Sample().Color, false, false);
  }
  FSample->setPixmap(sample);
  FRefreshing = false;
}

bool ShowLineTypeChangeDialog(const std::array<TPColor, LineColorTableSize>& Colors, TColor LayerColor,
                              TLineTypeParams& Params)
{
  TFormTLChange form(Colors, LayerColor, QApplication::activeWindow());
  // Without OK, Params stays as the caller passed it.
  if (form.exec() != QDialog::Accepted)
    return false;
  form.Apply(Params);
  return true;
}

void InstallLineTypeForm(TCommandEngine& Engine)
{
  Engine.LineTypeDialog = [&Engine](TLineTypeParams& Params) {
    T2DEditor& ed = Engine.Editor2D();
    // An empty layer slot gives colour 0. Colours and layer are read on each call, so the dialog
    // opens with the editor's present values.
    const TOblBufer* layer = ed.Model.OblSloi[ed.Context.SloyTek];
    return ShowLineTypeChangeDialog(ed.Context.Drafting.LineColors, layer ? layer->Color : 0, Params);
  };
}
