#include "kernel3d/Designer3D.h"

#include "kernel3d/Material.h"
#include "kernel3d/Model3D.h"

#include <algorithm>

TDesigner3D::TDesigner3D(TRenderer* ARender)
{
  if (ARender) {
    FRender = ARender;
  } else {
    FOwnRender = std::make_unique<TNullRenderer>();
    FRender = FOwnRender.get();
  }
  FRender->SetDS(this);
  FIDGen = std::make_unique<TUIDGenerator>();
  FLayerList = std::make_unique<TList3D>();
  FModel = std::make_unique<TModel3D>(this);
  FModel->SetName("Model");
  FActiveRoot = FModel.get();
  FMtList = std::make_unique<TMaterialList>(FRender);
}

TDesigner3D::~TDesigner3D()
{
  // The layers leave the layer list while the model frees them.
  FModel.reset();
  FActiveRoot = nullptr;
  FLayerList.reset();
  FMtList.reset();
  FIDGen.reset();
  FOwnRender.reset();
}

void TDesigner3D::Repaint() { FRender->Repaint(); }
void TDesigner3D::Update() { FRender->Update(); }

void TDesigner3D::UpdateCameras() { ++FUpdateCamerasCount; }

void TDesigner3D::SetModelAccuracy(double Value)
{
  FModelAccuracy = std::clamp(Value, Eps, 1.0);
  if (FModel) {
    FModel->UpdateBuildAccuracy();
    FModel->Build();
  }
  Repaint();
}
