/*
 * Shows the banding positions of a panel and lets the user shift the current one up or down. The
 * work is done by FList, which holds the order; the dialog mirrors it in the list box and rebuilds
 * the box after each move. Row numbers in the box are positions in FList, so both must be in step
 * whenever a handler runs. Closing passes through done, which clears the editor's selection and
 * undoes the moves unless OK was pressed.
 */
#include "editors3d/widgets/ButtsChangeOrder.h"

#include "editors3d/panel/PanelEditor.h"
#include "settings/MvrParams.h"
#include "widgets/QtText.h"
#include "widgets/WindowSizeXml.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormButtsChangeOrder::TFormButtsChangeOrder(QWidget* Parent, TFurnPanelEditor& Editor)
  : TForm(Parent), FEditor(Editor), FList(Editor)
{
  setObjectName(QStringLiteral("TFormButtsChangeOrder"));
  setWindowTitle(QStringLiteral("Порядок облицовывания кромок"));
  resize(433, 383);
  setMinimumSize(300, 150);
  auto* layout = new QVBoxLayout(this);
  auto* middle = new QHBoxLayout;
  FListBox = new QListWidget(this);
  FListBox->setObjectName(QStringLiteral("ListBox"));
  middle->addWidget(FListBox, 1);
  auto* side = new QVBoxLayout;
  FButtonTop = new QPushButton(QStringLiteral("Вверх"), this);
  FButtonBottom = new QPushButton(QStringLiteral("Вниз"), this);
  side->addWidget(FButtonTop);
  side->addWidget(FButtonBottom);
  side->addStretch(1);
  middle->addLayout(side);
  layout->addLayout(middle, 1);
  auto* bottom = new QHBoxLayout;
  auto* help = new QPushButton(QStringLiteral("Справка"), this);
  // No help viewer exists on this platform.
  help->setEnabled(false);
  auto* ok = new QPushButton(QStringLiteral("ОК"), this);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
  bottom->addWidget(help);
  bottom->addStretch(1);
  bottom->addWidget(ok);
  bottom->addWidget(cancel);
  layout->addLayout(bottom);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(FButtonTop, &QPushButton::clicked, this, [this] { ButtonTopClick(true); });
  connect(FButtonBottom, &QPushButton::clicked, this, [this] { ButtonTopClick(false); });
  connect(FListBox, &QListWidget::currentRowChanged, this, [this] { ListBoxClick(); });
  if (TMvrParams* params = MvrParams())
    LoadWindowSizeFromXml(this, params->GetFormParams("TFormButtsChangeOrder"));
  UpdateList();
  AfterConstruction();
}

TFormButtsChangeOrder::~TFormButtsChangeOrder()
{
  if (TMvrParams* params = MvrParams())
    SaveWindowSizeToXml(this, params->GetFormParams("TFormButtsChangeOrder"));
}

bool TFormButtsChangeOrder::ChangeOrder(TFurnPanelEditor& Editor)
{
  TFormButtsChangeOrder form(nullptr, Editor);
  return form.exec() == QDialog::Accepted;
}

void TFormButtsChangeOrder::UpdateList()
{
  // The current row is read before clear() loses it, and is reused if it still exists; otherwise
  // the first row becomes current.
  const int index = FListBox->currentRow();
  // Clearing and filling change the current row, and each change would run ListBoxClick on a
  // half-built list. The signals are held back and the handler is called once at the end.
  const QSignalBlocker block(FListBox);
  FListBox->clear();
  for (int i = 0; i < FList.Count(); ++i)
    FListBox->addItem(ToQt(FList.Line(i)));
  if (FList.Count() > 0)
    FListBox->setCurrentRow(index >= 0 && index < FList.Count() ? index : 0);
  ListBoxClick();
}

void TFormButtsChangeOrder::ListBoxClick()
{
  const int index = FListBox->currentRow();
  FButtonTop->setEnabled(FList.CanMoveUp(index));
  FButtonBottom->setEnabled(FList.CanMoveDown(index));
  // The position is also selected through FList, not just in the box; with an empty list the index
  // passed is -1.
  FList.SelectPosition(index);
}

void TFormButtsChangeOrder::ButtonTopClick(bool Up)
{
  const int index = FListBox->currentRow();
  const int moved = FList.Move(index, Up);
  // An unchanged index means the position could not move, so there is nothing to redraw.
  if (moved == index)
    return;
  {
    const QSignalBlocker block(FListBox);
    // UpdateList keeps whatever row is current, so the new one is set first: after moving row 2
    // up, row 1 is current and the selection follows the moved position.
    FListBox->setCurrentRow(moved);
  }
  UpdateList();
}

// OK, Cancel, Escape and the window's close button all end here, so the order is restored on each
// way out except OK, before the base class closes the dialog.
void TFormButtsChangeOrder::done(int Result)
{
  FEditor.ClearSelection();
  if (Result != QDialog::Accepted)
    FList.Restore();
  TForm::done(Result);
}
