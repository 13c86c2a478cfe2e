#include "app/FormAbout.h"
#include "app/MainWindow.h"
#include "app/tests/AppTestSupport.h"
#include "services/DialogAnswerer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>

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
  ASSERT_TRUE(form.isMinimized());
  const QString title = form.windowTitle();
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
  EXPECT_EQ(logo, label->parentWidget());
  EXPECT_EQ(logo->width(), label->geometry().right() + 1 + 8);
}

TEST(EventLoop, AnExceptionIsShownAndTheProgramGoesOn)
{
  TestApplication();
  TDialogAnswerer answerer;
  bool after = false;
  QTimer::singleShot(0, [] { throw std::runtime_error("Файл повреждён"); });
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
