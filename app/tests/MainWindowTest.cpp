/*
 * Runs the main window, the splash, the event loop and the model preview picture with real Qt
 * objects and checks what a user would see. TestApplication comes first in each test, because Qt
 * widgets need an application object before they are made. Where a test must act while a modal or
 * main loop runs, it queues a timer beforehand, since exec returns only when that loop ends.
 * MakeBehindSplash ties the two windows together: it takes a callback that makes the main window,
 * and the test looks at the splash from inside that callback.
 */
#include "app/FormAbout.h"
#include "app/MainWindow.h"
#include "app/tests/AppTestSupport.h"
#include "furniture/ModelFile.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "persistence/Stream.h"
#include "services/DialogAnswerer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QMessageBox>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>

#include <stdexcept>

TEST(MainWindow, HasTheProgramsTitleAndMenus)
{
  TestApplication();
  TFrmKandrivel form;
  EXPECT_EQ("TFrmKandrivel", form.objectName().toStdString());
  EXPECT_EQ(ProgramTitle(), form.windowTitle().toStdString());
  EXPECT_EQ("Мастер ящиков " KD_PROGRAM_VERSION, ProgramTitle());
  ASSERT_TRUE(form.menuBar());
  QStringList menus;
  for (QAction* action : form.menuBar()->actions())
    menus << action->text();
  EXPECT_EQ((QStringList{"Файл", "Правка", "Настройки", "Помощь"}), menus);
  EXPECT_TRUE(form.findChild<QAction*>("aAbout"));
  EXPECT_TRUE(form.findChild<QAction*>("aExit"));
}

TEST(MainWindow, ALaterStartBringsItBackAndChangesNothingElse)
{
  TestApplication();
  TFrmKandrivel form;
  form.show();
  form.showMinimized();
  // Without this check the test could pass on a window that was never minimized, and Wake would
  // prove nothing.
  ASSERT_TRUE(form.isMinimized());
  const QString title = form.windowTitle();
  // Wake restores the window and records the path in ForwardedFiles; the title stays as it was.
  form.Wake({"/tmp/a.bbb"});
  EXPECT_FALSE(form.isMinimized());
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(title, form.windowTitle());
  EXPECT_EQ(std::vector<std::string>{"/tmp/a.bbb"}, form.ForwardedFiles());
}

TEST(Splash, IsABorderlessSilverWindowOnTopWithTheLogo)
{
  TestApplication();
  TFormSplash splash;
  EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(QColor(0xC0, 0xC0, 0xC0), splash.palette().color(QPalette::Window));
  auto* logo = splash.findChild<QLabel*>("ImageLogo");
  ASSERT_TRUE(logo);
  EXPECT_FALSE(logo->pixmap().isNull());
  auto* label = splash.findChild<QLabel*>("Label5");
  ASSERT_TRUE(label);
  // A widget's geometry is relative to its parent, so the width comparison below holds only while
  // the label sits directly in the logo.
  EXPECT_EQ(logo, label->parentWidget());
  // QRect::right() is the last column inside, one less than the outer edge, hence the + 1. With a
  // logo 400 wide, right() must be 391, leaving a margin of 8.
  EXPECT_EQ(logo->width(), label->geometry().right() + 1 + 8);
}

TEST(Splash, ClosesBeforeAMessageBoxOpens)
{
  TestApplication();
  TFormSplash splash;
  splash.show();
  ASSERT_TRUE(splash.isVisible());
  QMessageBox box(QMessageBox::Critical, "Кандривель", "Файл не читается");
  // Starts as true so that the test fails if the timer never gets to look.
  bool splashShownWithTheBox = true;
  // Queued before exec, which blocks: the timer fires inside the box's own loop, looks at the
  // splash and then ends that loop with reject.
  QTimer::singleShot(0, [&] {
    splashShownWithTheBox = splash.isVisible();
    box.reject();
  });
  box.exec();
  EXPECT_FALSE(splashShownWithTheBox) << "the message must not open behind the splash";
  // A widget inside a window is no reason to close it.
  TFormSplash again;
  again.show();
  QLabel inner(&again);
  inner.show();
  EXPECT_TRUE(again.isVisible());
}

// The slow making of the main window keeps the event loop from painting: the splash is
// painted on the screen before it starts, and gone once the window is made (or failed).
TEST(Splash, IsPaintedBeforeTheMainWindowIsMade)
{
  TestApplication();
  // MakeBehindSplash owns its splash and hands out no pointer, so it is searched for among the
  // visible top-level windows.
  const auto shownSplash = []() -> TFormSplash* {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* splash = qobject_cast<TFormSplash*>(w); splash && splash->isVisible())
        return splash;
    return nullptr;
  };
  // With false no splash may appear, so both flags must end up equal to logo.
  for (bool logo : {true, false}) {
    SCOPED_TRACE(logo);
    bool painted = false;
    bool shown = false;
    std::unique_ptr<TFrmKandrivel> form = MakeBehindSplash(logo, [&] {
      TFormSplash* splash = shownSplash();
      shown = splash != nullptr;
      // A null splash stops the chain at false. Otherwise the splash must have painted itself and
      // its native window must be exposed, as painting alone does not put it on the screen.
      painted = splash && splash->Painted() && splash->windowHandle()->isExposed();
      return std::make_unique<TFrmKandrivel>();
    });
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(shown, logo);
    EXPECT_EQ(painted, logo);
    EXPECT_EQ(shownSplash(), nullptr);
  }
  // The exception has to reach the caller unchanged, and the splash must be gone by then.
  EXPECT_THROW(MakeBehindSplash(true, []() -> std::unique_ptr<TFrmKandrivel> { throw std::runtime_error("no window"); }),
               std::runtime_error);
  EXPECT_EQ(shownSplash(), nullptr) << "a failed start leaves no splash over its message";
}

TEST(EventLoop, AnExceptionIsShownAndTheProgramGoesOn)
{
  TestApplication();
  TDialogAnswerer answerer;
  bool after = false;
  QTimer::singleShot(0, [] { throw std::runtime_error("Файл повреждён"); });
  // Fires after the throwing timer, which proves that the loop survived; its quit is also what
  // lets exec return.
  QTimer::singleShot(5, [&] {
    after = true;
    QApplication::quit();
  });
  QApplication::exec();
  EXPECT_TRUE(after);
  ASSERT_EQ(1u, answerer.Messages.size());
  EXPECT_EQ("Файл повреждён", answerer.Messages[0].Text);
  EXPECT_EQ(mtError, answerer.Messages[0].DlgType);
}

TEST(OpenDialogPreview, AModelFilesThumbnailIsFittedIntoThePreview)
{
  TestApplication();
  RegisterFurnitureClasses();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage red(16, 8, QImage::Format_ARGB32);
  red.fill(0xFFFF0000);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  red.save(&buffer, "PNG");
  TDesigner3D designer(nullptr);
  TXBS3DFile model(&designer);
  model.WriteHeader();
  model.ThumbnailNode()->SetData(reinterpret_cast<const uint8_t*>(png.constData()), static_cast<size_t>(png.size()));
  const std::string modelFile = dir.filePath("chest.b3d").toStdString();
  model.SaveToFile(modelFile);
  // Has the extension of a model but holds plain text, so it must be refused by its contents.
  const std::string textFile = dir.filePath("note.b3d").toStdString();
  {
    // The inner scope closes the file, which flushes the text to disk before it is read below.
    QFile f(QString::fromStdString(textFile));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a model at all, but long enough to be taken for one by a careless reader");
  }

  QImage picture;
  ASSERT_TRUE(ModelThumbnailPicture(modelFile, picture, QSize(40, 40)));
  EXPECT_EQ(QSize(40, 40), picture.size());
  // The 16 x 8 picture grows by the smaller of 40/16 and 40/8, that is 2.5, to 40 x 20. Twenty
  // rows are left over for white, so row 20 is red and row 2 is not.
  EXPECT_EQ(0xFFFF0000u, picture.pixel(20, 20));
  EXPECT_EQ(0xFFFFFFFFu, picture.pixel(20, 2)); // above the picture, which keeps its shape
  for (const std::string& none : {textFile, dir.filePath("missing.b3d").toStdString()}) {
    QImage empty;
    EXPECT_FALSE(ModelThumbnailPicture(none, empty, QSize(40, 40))) << none;
    EXPECT_TRUE(empty.isNull());
  }
  // A default QSize is -1 x -1, so even a good model gives no picture.
  EXPECT_FALSE(ModelThumbnailPicture(modelFile, picture, QSize()));
}
