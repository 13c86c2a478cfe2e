#include "app/MainWindow.h"

#include "app/ClosedLibraries.h"
#include "app/Composition.h"
#include "app/FormAbout.h"
#include "app/SingleInstance.h"
#include "furniture/ModelFile.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "platform/WindowMessages.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "settings/CommandLine.h"
#include "settings/SettingsFolders.h"
#include "view3d/GLControl.h"
#include "widgets/FileDialogs.h"
#include "widgets/WidgetServices.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>

namespace {

QString ToQ(const std::string& Text)
{
  return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

} // namespace

TFormSplash::TFormSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
  UseProgramResources();
  setObjectName("TFormSplash");
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  setPalette(palette);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* logo = new QLabel(this);
  logo->setObjectName("ImageLogo");
  logo->setPixmap(QPixmap(":/IMAGELOGO.png"));
  layout->addWidget(logo);
  auto* label = new QLabel(ToQ(TranslateText("Загрузка...")), logo);
  label->setObjectName("Label5");
  label->setAttribute(Qt::WA_TranslucentBackground);
  adjustSize();
  label->adjustSize();
  label->move(logo->width() - label->width() - 8, logo->height() - label->height() - 6);
  if (QScreen* screen = this->screen())
    move(screen->geometry().center() - rect().center());
  QCoreApplication::instance()->installEventFilter(this);
}

void TFormSplash::ShowPainted()
{
  FPainted = false;
  show();
  raise();
  // A window manager maps the window some round trips later; what is painted before
  // that is lost, and the screen stays black until the main window comes.
  QElapsedTimer waited;
  waited.start();
  while (!FPainted && waited.elapsed() < 1000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (windowHandle() && windowHandle()->isExposed())
      repaint();
  }
  // The painted picture reaches the display server before the slow work starts.
  QCoreApplication::processEvents();
}

void TFormSplash::paintEvent(QPaintEvent* Event)
{
  QWidget::paintEvent(Event);
  if (windowHandle() && windowHandle()->isExposed())
    FPainted = true;
}

std::unique_ptr<TFrmKandrivel> MakeBehindSplash(bool ShowSplash,
                                                const std::function<std::unique_ptr<TFrmKandrivel>()>& Make)
{
  TFormSplash splash;
  if (ShowSplash)
    splash.ShowPainted();
  return Make();
}

bool TFormSplash::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Event->type() == QEvent::Show && Watched != this && Watched->isWidgetType() &&
      static_cast<QWidget*>(Watched)->isWindow() && isVisible())
    hide();
  return QWidget::eventFilter(Watched, Event);
}

TKandrivelApplication::TKandrivelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TKandrivelApplication::notify(QObject* receiver, QEvent* event)
{
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    TDialogs::ErrBox(e.what());
  } catch (...) {
    TDialogs::ErrBox(TranslateText("Неизвестная ошибка"));
  }
  return false;
}

QTimer* StartMessagePump(QObject* Owner)
{
  auto* timer = new QTimer(Owner);
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [] { DispatchPostedMessages(); });
  timer->start();
  return timer;
}

bool ModelThumbnailPicture(const std::string& FileName, QImage& Picture, QSize Size)
{
  if (Size.isEmpty())
    return false;
  // An empty picture receives the stored thumbnail as it is.
  QImage thumb;
  try {
    LoadThumbnailFit(FileName, thumb);
  } catch (const std::exception&) {
    return false; // a damaged file shows no picture
  }
  if (thumb.isNull())
    return false;
  QImage fitted(Size, QImage::Format_ARGB32);
  fitted.fill(Qt::white);
  const TFitRect r = ThumbnailFitRect(Size.width(), Size.height(), thumb.width(), thumb.height());
  QPainter painter(&fitted);
  painter.drawImage(QRect(r.Left, r.Top, r.Width, r.Height), thumb);
  painter.end();
  Picture = fitted;
  return true;
}

int RunKandrivel(int argc, char** argv)
{
  SetCommandLineArgs(argc, argv);
  // Before anything is read, and before a worker could start.
  RegisterFurnitureClasses();
  PrepareGLControls();
  QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  TKandrivelApplication app(argc, argv);
  InstallWidgetServices();
  InstallFileDialogs();
  StartMessagePump(&app);

  TPlatformMakerLibraries libraries;
  IMakerLibraries* previous = SetMakerLibraries(&libraries);
  StartClosedLibraries();
  struct TStop {
    IMakerLibraries* Previous;
    ~TStop()
    {
      ReleasePluvetDll();
      StopClosedLibraries();
      SetMakerLibraries(Previous);
    }
  } stop{previous};

  // A new settings folder gets the shipped catalogue and presets, so that a first
  // drawer can be built at once; the user's own files are never replaced.
  try {
    InstallDefaultSettingsFiles(DefaultSettingsFilesFolder(), SettingsFolder());
  } catch (const std::exception&) {
    // Without a settings folder the main form tells what it cannot read.
  }

  // Without the guard (no folder for its socket) this start goes on as a first instance.
  std::unique_ptr<TSingleInstance> instance;
  try {
    instance = std::make_unique<TSingleInstance>(ProgramInstanceIdentifier);
  } catch (const std::exception&) {
    instance.reset();
  }
  if (instance && !instance->IsFirstInstance()) {
    instance->SendToFirstInstance(ForwardedCommandLine(CommandLineArgs()));
    return 0;
  }

  app.setApplicationName(ToQ(ProgramTitle()));
  UseProgramResources();
  app.setWindowIcon(QIcon(QStringLiteral(":/kandrivel.png")));
  TDialogs::ApplicationTitle = ProgramTitle();
  // Every seam filled before the main form, and so before any document window, exists.
  TProgramComposition composition;
  std::unique_ptr<TFrmKandrivel> mainForm;
  try {
    mainForm = MakeBehindSplash(!HasCmdLineSwitch("nologo"), [&composition] {
      return std::make_unique<TFrmKandrivel>(nullptr, &composition.FastenerContext(), &composition);
    });
  } catch (const std::exception& e) {
    TDialogs::ErrBox(e.what());
    return 1;
  }
  if (instance)
    QObject::connect(instance.get(), &TSingleInstance::Woken, mainForm.get(), &TFrmKandrivel::Wake);
  mainForm->show();
  return app.exec();
}
