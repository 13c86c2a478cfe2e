/*
 * Keeps a floating window with a list of notices and a toolbar, and takes the user to the source
 * of a notice when its line is clicked. TMvrErrorChecking owns the window, the notices and the
 * button objects, while the window calls back through a plain pointer to its owner. List rows and
 * notices share one index, so they are added and cleared together. The toolbar shows either the
 * check button or the caller's own buttons.
 */
#include "editors3d/widgets/ErrorChecking.h"

#include "services/Localization.h"
#include "widgets/QtText.h"

#include <QAction>
#include <QCloseEvent>
#include <QListWidget>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

TFormErrorChecking::TFormErrorChecking(TMvrErrorChecking* Owner, QWidget* Parent)
  : TForm(Parent, Qt::Tool | Qt::WindowStaysOnTopHint), FMvrErrorCheching(Owner)
{
  setObjectName(QStringLiteral("FormErrorChecking"));
  setModal(false);
  resize(407, 151);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FToolbar = new QToolBar(this);
  FToolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  FItemUpdate = FToolbar->addAction(style()->standardIcon(QStyle::SP_BrowserReload), QStringLiteral("Проверить"));
  FItemUpdate->setObjectName(QStringLiteral("ItemUpdate"));
  connect(FItemUpdate, &QAction::triggered, this, [this] { FMvrErrorCheching->CheckAgain(); });
  layout->addWidget(FToolbar);
  FList = new QListWidget(this);
  FList->setObjectName(QStringLiteral("ListViewErrors"));
  FList->setMinimumWidth(200);
  FList->setSelectionMode(QAbstractItemView::SingleSelection);
  FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FList->setToolTip(QStringLiteral("Ошибка"));
  // A click is used and not a change of the current row, so the row that Add makes current does
  // not trigger its notice.
  connect(FList, &QListWidget::itemClicked, this, [this] { ListViewErrorsClick(); });
  layout->addWidget(FList, 1);
  AfterConstruction();
}

void TFormErrorChecking::AddButton(TNotifyWindowButton* Button)
{
  // The first button of the caller replaces the check button until ClearButtons brings it back.
  FItemUpdate->setVisible(false);
  QAction* item = FToolbar->addAction(ToQt(Button->Caption()));
  // The lambda holds a plain pointer, so the button object must live as long as its toolbar item;
  // the owner keeps it in FButtons.
  connect(item, &QAction::triggered, this, [this, Button] {
    Button->Click();
    hide();
  });
  FButtonItems.push_back(item);
}

void TFormErrorChecking::ClearButtons()
{
  // Removing an action from the toolbar does not delete it, so that is done here as well.
  for (QAction* a : FButtonItems) {
    FToolbar->removeAction(a);
    delete a;
  }
  FButtonItems.clear();
  FItemUpdate->setVisible(true);
}

void TFormErrorChecking::closeEvent(QCloseEvent* Event)
{
  // Closing just hides the window: the owner keeps using the same object, and its lines are still
  // there when it is shown again.
  Event->ignore();
  hide();
}

void TFormErrorChecking::ListViewErrorsClick()
{
  const int row = FList->currentRow();
  if (row >= 0)
    FMvrErrorCheching->SelectLine(row);
}

TMvrErrorChecking::TMvrErrorChecking(QWidget* MainWindow)
  : FMainWindow(MainWindow), FFormErrCheck(std::make_unique<TFormErrorChecking>(this, nullptr))
{
  if (FMainWindow) {
    const QPoint corner = FMainWindow->mapToGlobal(FMainWindow->rect().bottomLeft());
    // The window sits inside the bottom left corner of the main one: with the corner at y = 900
    // and a height of 151 its top is at 749.
    FFormErrCheck->move(corner.x(), corner.y() - FFormErrCheck->height());
  }
  Clear();
}

TMvrErrorChecking::~TMvrErrorChecking()
{
  // Clear works on the window's list and toolbar, so it has to come before the window is deleted.
  Clear();
  FFormErrCheck.reset();
}

void TMvrErrorChecking::SetCaption(const std::string& Value)
{
  FCaption = Value;
  FFormErrCheck->setWindowTitle(ToQt(Value));
}

bool TMvrErrorChecking::GetVisible() const { return FFormErrCheck->isVisible(); }

void TMvrErrorChecking::SetVisible(bool Value)
{
  // Showing goes through Open, so it also empties the list and the caption; hiding leaves both
  // alone.
  if (Value)
    Open({});
  else
    Close();
}

void TMvrErrorChecking::SetOnUpdate(std::function<void(IActionNotificationWindow*)> Value)
{
  FOnUpdate = std::move(Value);
}

void TMvrErrorChecking::FocusMainWindow()
{
  // A disabled main window, as under a modal dialog, is not activated.
  if (FMainWindow && FMainWindow->isEnabled())
    FMainWindow->activateWindow();
}

// A null notice still gets a blank line and a null slot, which keeps rows and notices in step, but
// it does not bring up the window. The plain pointer is taken before the move, as Notice is empty
// afterwards.
TActionNotify* TMvrErrorChecking::Add(std::unique_ptr<TActionNotify> Notice)
{
  TActionNotify* notice = Notice.get();
  const std::string text = notice ? notice->Description() : std::string();
  FNotifications.push_back(std::move(Notice));
  QListWidget* list = FFormErrCheck->ListViewErrors();
  list->addItem(ToQt("  " + text));
  if (list->count() == 1)
    list->setCurrentRow(0);
  if (notice && !GetVisible()) {
    FFormErrCheck->show();
    FocusMainWindow();
  }
  return notice;
}

void TMvrErrorChecking::AddButton(std::unique_ptr<TNotifyWindowButton> Button)
{
  FButtons.push_back(std::move(Button));
  // The vector may move its pointers when it grows, but the button objects stay where they are, so
  // the address given to the window remains good.
  FFormErrCheck->AddButton(FButtons.back().get());
}

void TMvrErrorChecking::Clear()
{
  FFormErrCheck->ListViewErrors()->clear();
  FNotifications.clear();
  // The button objects stay until the window goes: a toolbar item being clicked may be
  // what cleared the window.
  FFormErrCheck->ClearButtons();
}

void TMvrErrorChecking::Open(const std::string& Caption)
{
  Clear();
  FFormErrCheck->show();
  SetCaption(Caption);
  FocusMainWindow();
}

void TMvrErrorChecking::Close() { FFormErrCheck->hide(); }

void TMvrErrorChecking::SelectLine(int Index)
{
  if (Index < 0 || Index >= Count())
    return;
  // A host's "nothing found" line is no notice of anything.
  QListWidgetItem* item = FFormErrCheck->ListViewErrors()->item(Index);
  // The text is trimmed because Add puts two spaces before it.
  if (item && item->text().trimmed() == ToQt(TranslateText("Ошибок не найдено")))
    return;
  // The slot is null for a line added without a notice; the main window then just gets the focus.
  if (TActionNotify* notice = Notice(Index))
    notice->Select();
  FocusMainWindow();
}

void TMvrErrorChecking::CheckAgain()
{
  if (FOnUpdate)
    FOnUpdate(this);
}
