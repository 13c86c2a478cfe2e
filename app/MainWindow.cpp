#include "app/MainWindow.h"

#include "app/ClosedLibraries.h"
#include "app/FormAbout.h"
#include "app/SingleInstance.h"
#include "services/Dialogs.h"
#include "services/Localization.h"
#include "settings/CommandLine.h"
#include "view3d/GLControl.h"
#include "widgets/WidgetServices.h"

#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#include <memory>

namespace {

QString ToQ(const std::string& Text)
{
  return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

} // namespace

TFrmKandrivel::TFrmKandrivel(QWidget* parent) : QMainWindow(parent)
{
  setObjectName("TFrmKandrivel");
  setWindowTitle(ToQ(ProgramTitle()));
  QMenu* file = menuBar()->addMenu(ToQ(TranslateText("Файл")));
  file->setObjectName("MenuFile");
  QAction* quit = file->addAction(ToQ(TranslateText("Выход")));
  quit->setObjectName("aExit");
  connect(quit, &QAction::triggered, this, &QWidget::close);
  QMenu* help = menuBar()->addMenu(ToQ(TranslateText("Справка")));
  help->setObjectName("MenuHelp");
  QAction* about = help->addAction(ToQ(TranslateText("О программе")));
  about->setObjectName("aAbout");
  connect(about, &QAction::triggered, this, [] { TFormAbout::ShowForm(); });
  resize(900, 600);
}

void TFrmKandrivel::Wake(const std::vector<std::string>& Files)
{
  FForwarded = Files;
  if (isMinimized())
    showNormal();
  raise();
  activateWindow();
}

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

int RunKandrivel(int argc, char** argv)
{
  SetCommandLineArgs(argc, argv);
  PrepareGLControls();
  QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  TKandrivelApplication app(argc, argv);
  InstallWidgetServices();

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

  TSingleInstance instance(ProgramInstanceIdentifier);
  if (!instance.IsFirstInstance()) {
    instance.SendToFirstInstance(ForwardedCommandLine(CommandLineArgs()));
    return 0;
  }

  app.setApplicationName(ToQ(ProgramTitle()));
  std::unique_ptr<TFrmKandrivel> mainForm;
  {
    TFormSplash splash;
    if (!HasCmdLineSwitch("nologo")) {
      splash.show();
      splash.repaint();
      app.processEvents();
    }
    mainForm = std::make_unique<TFrmKandrivel>();
  }
  QObject::connect(&instance, &TSingleInstance::Woken, mainForm.get(), &TFrmKandrivel::Wake);
  mainForm->show();
  return app.exec();
}
