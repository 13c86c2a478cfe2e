/*
 * Materials picked from the library go into data that the frames' owner reads back. The list frame
 * edits a vector it does not own: a command changes the vector first and then rebuilds the whole
 * box through Refill, so that row numbers and vector indexes stay equal. The selector holds one
 * string of its own and reports a user's pick through a callback. Both ask through AskLibrary,
 * where an empty answer means that nothing changes.
 */
#include "app/frames/PartsFrames.h"

#include "app/frames/FrameKernel.h"

#include "services/Dialogs.h"
#include "services/Localization.h"
#include "settings/DigitsText.h"
#include "settings/MakerLibraries.h"
#include "widgets/QtText.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The library's choice; an absent library chooses nothing.
std::string AskLibrary()
{
  // A library error ends here as a message box and an empty string. The callers treat that like a
  // cancelled choice, so a failed library leaves the list and the selector as they were.
  try {
    return ChooseFurnitureItem();
  } catch (const EMakerLibraryError& e) {
    TDialogs::ErrBox(e.what());
    return {};
  }
}

} // namespace

TFrmBoxParts::TFrmBoxParts(QWidget* Parent) : TFrame(Parent)
{
  setObjectName(QStringLiteral("FrmBoxParts"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* group = new QGroupBox(QStringLiteral("Список составных частей"), this);
  layout->addWidget(group);
  auto* inner = new QVBoxLayout(group);
  ListBox = new QListWidget(group);
  ListBox->setObjectName(QStringLiteral("ListBox"));
  // The filter sees the list's key presses before the list does; eventFilter turns Insert and
  // Delete into commands.
  ListBox->installEventFilter(this);
  ListBox->setContextMenuPolicy(Qt::CustomContextMenu);
  inner->addWidget(ListBox, 1);
  auto* buttons = new QHBoxLayout;
  inner->addLayout(buttons);
  ButtonAdd = new QPushButton(QStringLiteral("Добавить"), group);
  ButtonDelete = new QPushButton(QStringLiteral("Удалить"), group);
  ButtonClear = new QPushButton(QStringLiteral("Очистить"), group);
  buttons->addWidget(ButtonAdd);
  buttons->addWidget(ButtonDelete);
  buttons->addWidget(ButtonClear);
  connect(ButtonAdd, &QPushButton::clicked, this, &TFrmBoxParts::AddPart);
  connect(ButtonDelete, &QPushButton::clicked, this, &TFrmBoxParts::DeletePart);
  connect(ButtonClear, &QPushButton::clicked, this, &TFrmBoxParts::ClearParts);

  PopupMenu = new QMenu(this);
  ActionAdd = PopupMenu->addAction(QStringLiteral("Добавить"));
  ActionReplace = PopupMenu->addAction(QStringLiteral("Заменить"));
  ActionDuplicate = PopupMenu->addAction(QStringLiteral("Дублировать"));
  PopupMenu->addSeparator();
  ActionDelete = PopupMenu->addAction(QStringLiteral("Удалить"));
  PopupMenu->addSeparator();
  ActionClear = PopupMenu->addAction(QStringLiteral("Очистить"));
  connect(ActionAdd, &QAction::triggered, this, &TFrmBoxParts::AddPart);
  connect(ActionReplace, &QAction::triggered, this, &TFrmBoxParts::ReplacePart);
  connect(ActionDuplicate, &QAction::triggered, this, &TFrmBoxParts::DuplicatePart);
  connect(ActionDelete, &QAction::triggered, this, &TFrmBoxParts::DeletePart);
  connect(ActionClear, &QAction::triggered, this, &TFrmBoxParts::ClearParts);
  connect(ListBox, &QListWidget::customContextMenuRequested, this, [this](const QPoint& Pos) {
    // The enabled states are computed just before the menu opens, because nothing updates them
    // when the selection or the list changes.
    UpdateMenu();
    PopupMenu->popup(ListBox->viewport()->mapToGlobal(Pos));
  });
  connect(ListBox, &QListWidget::itemClicked, this,
          [this] { ButtonDelete->setEnabled(ListBox->currentRow() >= 0); });
  // FList is still null here, so this only leaves an empty box.
  Refill(-1);
  AfterConstruction();
}

void TFrmBoxParts::SetParams(std::vector<std::string>* List)
{
  FList = List;
  // The row number of the old list is carried over to the new one; Refill clamps it if the new
  // list is shorter.
  Refill(ListBox->currentRow());
}

void TFrmBoxParts::Refill(int Index)
{
  // Clearing loses the current row, so a command that needs it has to read it before calling
  // Refill.
  ListBox->clear();
  if (!FList)
    return;
  for (const std::string& part : *FList)
    ListBox->addItem(ToQt(FormatMaterialName(part)));
  if (FList->empty())
    return;
  // With three entries, Index -1 selects row 0 and Index 5 selects row 2. The empty list has to
  // leave earlier: the upper bound would be -1, below the lower one, which std::clamp does not
  // allow.
  ListBox->setCurrentRow(std::clamp(Index, 0, static_cast<int>(FList->size()) - 1));
}

void TFrmBoxParts::UpdateMenu()
{
  const bool selected = FList && ListBox->currentRow() >= 0;
  ActionAdd->setEnabled(FList != nullptr);
  ActionReplace->setEnabled(selected);
  ActionDuplicate->setEnabled(selected);
  ActionDelete->setEnabled(selected);
  ActionClear->setEnabled(FList && !FList->empty());
}

void TFrmBoxParts::AddPart()
{
  if (!FList)
    return;
  const std::string part = AskLibrary();
  if (part.empty())
    return;
  FList->push_back(part);
  Refill(static_cast<int>(FList->size()) - 1);
}

void TFrmBoxParts::ReplacePart()
{
  const int index = ListBox->currentRow();
  // The row is checked against the vector as well as for -1, since it is used as an index below.
  if (!FList || index < 0 || index >= static_cast<int>(FList->size()))
    return;
  const std::string part = AskLibrary();
  if (part.empty())
    return;
  (*FList)[static_cast<size_t>(index)] = part;
  Refill(index);
}

void TFrmBoxParts::DuplicatePart()
{
  const int index = ListBox->currentRow();
  if (!FList || index < 0 || index >= static_cast<int>(FList->size()))
    return;
  const std::string part = (*FList)[static_cast<size_t>(index)];
  FList->insert(FList->begin() + index + 1, part);
  // The copy stands right after its source and becomes the current row: duplicating row 1 inserts
  // at 2 and selects 2.
  Refill(index + 1);
}

void TFrmBoxParts::DeletePart()
{
  const int index = ListBox->currentRow();
  if (!FList || index < 0 || index >= static_cast<int>(FList->size()))
    return;
  FList->erase(FList->begin() + index);
  // The entry above becomes current: deleting row 2 selects row 1. Deleting row 0 selects the new
  // row 0, if one is left.
  Refill(std::max(0, index - 1));
}

void TFrmBoxParts::ClearParts()
{
  if (!FList)
    return;
  if (!TDialogs::MsgDlgYesNo(TranslateText("Очистить список составных частей?"), mtConfirmation))
    return;
  FList->clear();
  Refill(-1);
}

bool TFrmBoxParts::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == ListBox && Event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(Event)->key();
    if (key == Qt::Key_Insert) {
      AddPart();
      return true;
    }
    if (key == Qt::Key_Delete) {
      DeletePart();
      // Returning true keeps the key from the list's own handling.
      return true;
    }
  }
  return TFrame::eventFilter(Watched, Event);
}

TFrmMaterialDBFurnSelector::TFrmMaterialDBFurnSelector(QWidget* Parent) : TFrame(Parent)
{
  setObjectName(QStringLiteral("FrmMaterialDBFurnSelector"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* group = new QGroupBox(QStringLiteral("Наименование по базе материалов"), this);
  layout->addWidget(group);
  auto* inner = new QHBoxLayout(group);
  EditMaterial = new QLineEdit(group);
  EditMaterial->setObjectName(QStringLiteral("EditMaterial"));
  ShowReadOnly(EditMaterial);
  inner->addWidget(EditMaterial, 1);
  ButtonSelect = new QToolButton(group);
  ButtonSelect->setText(QStringLiteral("..."));
  ButtonSelect->setToolTip(QStringLiteral("Выбрать материал"));
  inner->addWidget(ButtonSelect);
  connect(ButtonSelect, &QToolButton::clicked, this, &TFrmMaterialDBFurnSelector::Choose);
  AfterConstruction();
}

void TFrmMaterialDBFurnSelector::SetSelected(const std::string& Value)
{
  // The raw string is kept for Selected(); the edit gets only the formatted text, which is never
  // read back.
  FSelected = Value;
  EditMaterial->setText(ToQt(FormatMaterialName(Value)));
}

void TFrmMaterialDBFurnSelector::Choose()
{
  const std::string chosen = AskLibrary();
  if (chosen.empty())
    return;
  // The value is stored before the callback runs, so a handler that reads Selected() sees the new
  // one. SetSelected itself does not call the callback, so setting it from code reports nothing.
  SetSelected(chosen);
  if (OnChangeItem)
    OnChangeItem(chosen);
}
