// OpenGL controls on a real display (Mesa under xvfb-run): the widget application with
// Qt's context sharing switched on before it is made (PrepareGLControls), as a program does, a group of
// controls per test, and the wait until a shown control has its context. Tests skip,
// saying why, only when no context can be made.
#pragma once

#include "kernel3d/Designer3D.h"
#include "view3d/GLControl.h"

#include <QApplication>
#include <QThread>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

class GLControlFixture : public ::testing::Test {
protected:
  static void SetUpTestSuite()
  {
    static int argc = 1;
    static char name[] = "view3d_control_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
      PrepareGLControls();
      new QApplication(argc, argv);
    }
  }

  void SetUp() override { FGroup = std::make_unique<TGLControlGroup>(); }

  void TearDown() override
  {
    FControls.clear();
    FGroup.reset();
  }

  // A control of Width x Height, shown, with its context; null (and the test skipped)
  // when the display gives none.
  TGLControl* NewShownControl(int Width, int Height)
  {
    FControls.push_back(std::make_unique<TGLControl>(FGroup.get()));
    TGLControl* c = FControls.back().get();
    c->resize(Width, Height);
    c->show();
    for (int i = 0; i < 400 && !(c->RCAvailable() && c->windowHandle() && c->windowHandle()->isExposed()); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(2);
    }
    QCoreApplication::processEvents();
    if (!c->RCAvailable())
      return nullptr;
    return c;
  }

  void Forget(TGLControl* Control)
  {
    for (auto it = FControls.begin(); it != FControls.end(); ++it)
      if (it->get() == Control) {
        FControls.erase(it);
        return;
      }
  }

  std::unique_ptr<TGLControlGroup> FGroup;
  std::vector<std::unique_ptr<TGLControl>> FControls;
};

#define KD_SHOWN_CONTROL(Var, W, H)                                                                     \
  TGLControl* Var = NewShownControl(W, H);                                                            \
  if (!Var)                                                                                             \
  GTEST_SKIP() << "No OpenGL context on this display (" << qPrintable(QGuiApplication::platformName()) \
               << ")"
