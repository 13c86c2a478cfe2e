// 3D controls on a display (xvfb-run) for the control and preview tests: a
// shown control with its context and boxes placed in its model.
#pragma once

#include "furniture/ImportedMesh.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/TriMesh.h"
#include "view3d/Control3D.h"

#include "view3d/tests/GLControlSupport.h"

#include <memory>
#include <string>

class Control3DFixture : public GLControlFixture {
protected:
  void SetUp() override
  {
    GLControlFixture::SetUp();
    RegisterFurnitureClasses();
  }
  void TearDown() override
  {
    FControls3D.clear();
    for (int i = 0; i < 3; ++i)
      QCoreApplication::processEvents();
    GLControlFixture::TearDown();
  }

  // A shown control of Width x Height with its context; null when the display has none.
  TControl3D* NewControl3D(int Width, int Height)
  {
    FControls3D.push_back(std::make_unique<TControl3D>(FGroup.get()));
    TControl3D* c = FControls3D.back().get();
    c->resize(Width, Height);
    c->show();
    for (int i = 0; i < 400 && !(c->RCAvailable() && c->windowHandle() && c->windowHandle()->isExposed()); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(2);
    }
    QCoreApplication::processEvents();
    return c->RCAvailable() ? c : nullptr;
  }

  // An axis-parallel box from Lo to Hi, named Name; an imported mesh, which model
  // documents store with its triangles.
  static TTriMesh* AddBox(T3DObjectList* Owner, const TVector3d& Lo, const TVector3d& Hi, const std::string& Name)
  {
    auto* box = TObject3D::CreateOwned<TImportedMesh>(Owner);
    box->SetName(Name);
    TTriangleList* list = box->AddTriList(nullptr);
    const TVector3d x(Hi.x - Lo.x, 0, 0), y(0, Hi.y - Lo.y, 0), z(0, 0, Hi.z - Lo.z);
    list->AddRect(Lo, y, x, false, true);
    list->AddRect(Lo + z, x, y, false, true);
    list->AddRect(Lo, x, z, false, true);
    list->AddRect(Lo + y, z, x, false, true);
    list->AddRect(Lo, z, y, false, true);
    list->AddRect(Lo + x, y, z, false, true);
    box->SizeChanged();
    return box;
  }

  std::vector<std::unique_ptr<TControl3D>> FControls3D;
};

#define KD_SHOWN_CONTROL3D(Var, W, H)                                                                   \
  TControl3D* Var = NewControl3D(W, H);                                                               \
  if (!Var)                                                                                             \
  GTEST_SKIP() << "No OpenGL context on this display (" << qPrintable(QGuiApplication::platformName()) \
               << ")"
