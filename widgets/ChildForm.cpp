/*
 * Carries a document window through its life in the host: registration, the save question on
 * closing, title and activation events, and file drops. AfterConstruction activates the window and
 * then adds it to the host; closing goes through closeEvent, DoClose and BeforeDestruction to a
 * deferred deletion. FConstructed and FDestroying let each of the two steps run once, and
 * FDestroying also tells the destructor whether the window is still registered. The constructor
 * already reads from the main form, so it must not be null.
 */
#include "widgets/ChildForm.h"

#include "persistence/Library.h"
#include "persistence/XBSDoc.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "widgets/QtText.h"
#include "widgets/WindowSizeXml.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <atomic>
#include <utility>

namespace {

// Only counts up, so closing a window does not lower CreatedCount; the first id is 1.
std::atomic<uint32_t> WindowCounter{0};

const char* const TextSaveFromLibrary = "Файл \"%s\" открыт из библиотеки %s \r\nСохранить?";
const char* const TextSaveChanges = "Сохранить изменения в файле \"%s\"?";

} // namespace

TCustomChild::TCustomChild(std::shared_ptr<IMainForm> AForm, QWidget* Parent)
    : TForm(Parent), FUID(++WindowCounter), FMainForm(std::move(AForm)), FParams(FMainForm->GetParams()),
      FDataStorage(FMainForm->GetDataStorage()), FDrawingInfo(std::make_unique<TXBSDoc>("DrawingInfo"))
{
  setAcceptDrops(true);
}

TCustomChild::~TCustomChild()
{
  // A window deleted without BeforeDestruction still has to be unregistered. DoDeactivate is left
  // out, as a derived override can no longer be reached from a base destructor.
  if (!FDestroying) {
    FDestroying = true;
    FMainForm->RemoveChild(this);
  }
  FDrawingInfo.reset();
  FMainForm->UpdateState();
}

uint32_t TCustomChild::CreatedCount()
{
  return WindowCounter.load();
}

// Kept out of the constructor because the virtual calls here have to reach the derived class.
void TCustomChild::AfterConstruction()
{
  if (FConstructed)
    return;
  FConstructed = true;
  TForm::AfterConstruction();
  DoActivate();
  FMainForm->AddChild(this);
  UpdateSettings();
  MakePopupItems();
}

void TCustomChild::BeforeDestruction()
{
  if (FDestroying)
    return;
  // Set before the calls below, so a second call returns at once and an activation event meanwhile
  // is not sent to the host.
  FDestroying = true;
  DoDeactivate();
  FMainForm->RemoveChild(this);
}

void TCustomChild::DoActivate()
{
  FMainForm->UpdateState();
  if (FParams)
    FParams->ChildWindowActivated();
  UpdateHint();
}

bool TCustomChild::LoadFromFile(const std::string&)
{
  return false;
}

bool TCustomChild::InsertFile(const std::string&)
{
  return false;
}

void TCustomChild::DoClose(TCloseAction& Action)
{
  // Stays caFree for an unchanged document, after a save that worked and when saving is declined.
  Action = caFree;
  if (!CanBeClosed()) {
    Action = caNone;
    return;
  }
  if (!ContentChanged())
    return;
  const std::string Caption = FromQt(windowTitle());
  const std::string Library = ExtractLibFileName(FFileName);
  int Result;
  if (!Library.empty())
    Result = TDialogs::MessageDlg(TranslateFmt(TextSaveFromLibrary, TFormatArgs{Caption, Library}), mtConfirmation,
                                  {mbSave, mbNo, mbCancel, mbSaveAs});
  else
    Result = TDialogs::MessageDlg(TranslateFmt(TextSaveChanges, TFormatArgs{Caption}), mtConfirmation,
                                  {mbSave, mbNo, mbCancel});
  switch (Result) {
  case mrCancel:
    Action = caNone;
    break;
  case mrSave:
    // A save that reports failure keeps the window open, so the changes are not lost.
    if (!SaveToFile(false, ""))
      Action = caNone;
    break;
  case mrSaveAs:
    if (!SaveToFile(true, ""))
      Action = caNone;
    break;
  default:
    break;
  }
}

void TCustomChild::closeEvent(QCloseEvent* Event)
{
  TCloseAction Action = caHide;
  DoClose(Action);
  switch (Action) {
  case caNone:
    Event->ignore();
    return;
  case caMinimize:
    Event->ignore();
    showMinimized();
    return;
  case caFree:
    Event->accept();
    // Runs while the object is still whole, so a derived DoDeactivate works; deletion waits for
    // the event loop, as Qt is still inside this window's handler.
    BeforeDestruction();
    deleteLater();
    return;
  case caHide:
    Event->accept();
    return;
  }
}

void TCustomChild::Show()
{
  QWidget* Area = parentWidget();
  // The earlier state is put back, not plain true, so an area a caller had frozen stays frozen,
  // also when show() throws.
  const bool WasEnabled = Area != nullptr && Area->updatesEnabled();
  if (Area != nullptr)
    Area->setUpdatesEnabled(false);
  try {
    show();
  } catch (...) {
    if (Area != nullptr) {
      Area->setUpdatesEnabled(WasEnabled);
      Area->update();
    }
    throw;
  }
  if (Area != nullptr) {
    Area->setUpdatesEnabled(WasEnabled);
    Area->update();
  }
}

void TCustomChild::UpdateContent()
{
  if (const std::shared_ptr<IMainForm> host = MainFormInterface())
    host->UpdateContent();
}

int TCustomChild::DoProgress(int Progress)
{
  return FMainForm->Progress(Progress);
}

void TCustomChild::SaveWindowSize(pugi::xml_node Node) const
{
  SaveWindowSizeToXml(this, Node);
}

void TCustomChild::LoadWindowSize(const pugi::xml_node& Node)
{
  LoadWindowSizeFromXml(this, Node);
}

bool TCustomChild::event(QEvent* Event)
{
  switch (Event->type()) {
  case QEvent::WindowActivate:
    if (!FDestroying)
      FMainForm->ChildActivated(this);
    return true;
  case QEvent::WindowTitleChange: {
    const bool Result = TForm::event(Event);
    FMainForm->ChildCaptionChanged(this);
    return Result;
  }
  case QEvent::WhatsThis: {
    // Help belongs to the application's main window.
    QWidget* Main = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (Main != nullptr && Main != this)
      return QApplication::sendEvent(Main, Event);
    break;
  }
  default:
    break;
  }
  return TForm::event(Event);
}

void TCustomChild::dragEnterEvent(QDragEnterEvent* Event)
{
  if (Event->mimeData()->hasUrls())
    Event->acceptProposedAction();
}

void TCustomChild::dropEvent(QDropEvent* Event)
{
  QStringList Files;
  // Links that are not local files are left out, so FilesDropped may get an empty list.
  for (const QUrl& Url : Event->mimeData()->urls())
    if (Url.isLocalFile())
      Files << Url.toLocalFile();
  FilesDropped(Files);
  Event->acceptProposedAction();
}

void TCustomChild::FilesDropped(const QStringList&) {}
