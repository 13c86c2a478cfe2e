// A real OpenGL context for tests (Mesa under xvfb-run): an offscreen surface, a context
// made current on it and a framebuffer of the fixture's size with depth and stencil. Tests skip, saying why,
// only when no context or framebuffer can be made.
#pragma once

#include "view3d/GLEntryPoints.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <gtest/gtest.h>

#include <memory>

template <int Width, int Height>
class TGLContextFixture : public ::testing::Test {
protected:
  static constexpr int W = Width, H = Height;

  static void SetUpTestSuite()
  {
    static int argc = 1;
    static char name[] = "view3d_gl_tests";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance())
      new QGuiApplication(argc, argv);
  }

  // The context is current and the framebuffer bound; projection and model view are
  // identities over the whole viewport.
  void SetUp() override
  {
    FSurface = std::make_unique<QOffscreenSurface>();
    FSurface->create();
    FContext = std::make_unique<QOpenGLContext>();
    if (!FSurface->isValid() || !FContext->create() || !FContext->makeCurrent(FSurface.get()))
      GTEST_SKIP() << "No OpenGL context can be made on this display (" << qPrintable(QGuiApplication::platformName())
                   << ")";
    FFbo = std::make_unique<QOpenGLFramebufferObject>(W, H, QOpenGLFramebufferObject::CombinedDepthStencil);
    if (!FFbo->isValid() || !FFbo->bind())
      GTEST_SKIP() << "No framebuffer object in this context";
    BindGLEntryPoints(FGL);
    FGL.glViewport(0, 0, W, H);
    FGL.glMatrixMode(GL_PROJECTION);
    FGL.glLoadIdentity();
    FGL.glMatrixMode(GL_MODELVIEW);
    FGL.glLoadIdentity();
  }

  void TearDown() override
  {
    FFbo.reset();
    if (FContext)
      FContext->doneCurrent();
  }

  std::unique_ptr<QOffscreenSurface> FSurface;
  std::unique_ptr<QOpenGLContext> FContext;
  std::unique_ptr<QOpenGLFramebufferObject> FFbo;
  TGLEntryPoints FGL;
};
