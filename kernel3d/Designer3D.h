// The controller of one 3D scene: it owns the model, the identifier generator, the
// layer list and, when it made it, the renderer. Scene objects reach the model, the
// identifiers, the renderer and the drawing colours through it.
#pragma once

#include "kernel3d/List3D.h"
#include "kernel3d/Object3D.h"
#include "kernel3d/Renderer.h"
#include "kernel3d/UIDGenerator.h"

#include <memory>

class TMaterialList;

class TDesigner3D {
public:
  // With a null renderer the designer makes and owns a TNullRenderer.
  explicit TDesigner3D(TRenderer* ARender = nullptr);
  TDesigner3D(const TDesigner3D&) = delete;
  TDesigner3D& operator=(const TDesigner3D&) = delete;
  virtual ~TDesigner3D();

  TRenderer* Render() const { return FRender; }
  TModel3D* Model() const { return FModel.get(); }
  TUIDGenerator* UIDGen() const { return FIDGen.get(); }
  TList3D* LayerList() const { return FLayerList.get(); }
  TMaterialList* MtList() const { return FMtList.get(); }
  T3DObjectList* ActiveRoot() const { return FActiveRoot; }
  void ApplyActiveRoot(T3DObjectList* Obj) { FActiveRoot = Obj; }

  void Repaint();
  void Update();
  // Cameras of the viewports follow a change of the model's size.
  virtual void UpdateCameras();
  int UpdateCamerasCount() const { return FUpdateCamerasCount; }

  TObject3D* FindObject(int32_t ID) const { return FIDGen->GetObjectByID(ID); }
  TObject3D* GetObjectByID(int32_t ID) const { return FIDGen->GetObjectByID(ID); }
  TObject3D* FindObject(T3DObjectClass ObjClass) const { return FIDGen->FindObject(ObjClass); }

  bool AlwaysActiveCurrentLayer() const { return FAlwaysActiveCurrentLayer; }
  void SetAlwaysActiveCurrentLayer(bool Value) { FAlwaysActiveCurrentLayer = Value; }
  bool DrawLimits() const { return FDrawLimits; }
  void SetDrawLimits(bool Value) { FDrawLimits = Value; }
  double ModelAccuracy() const { return FModelAccuracy; }
  // Kept in [Eps, 1].
  void SetModelAccuracy(double Value);
  TColor HighlightedColor() const { return FHighlightedColor; }
  TColor SelectionLinesColor() const { return FSelectionLinesColor; }
  TColor GreyLinesColor() const { return FGreyLinesColor; }
  TColor LinesColor() const { return FLinesColor; }
  bool BoundingBoxSelection() const { return FBoundingBoxSelection; }
  void SetBoundingBoxSelection(bool Value)
  {
    FBoundingBoxSelection = Value;
    Repaint();
  }

private:
  TRenderer* FRender = nullptr;
  std::unique_ptr<TRenderer> FOwnRender;
  std::unique_ptr<TUIDGenerator> FIDGen;
  std::unique_ptr<TList3D> FLayerList;
  std::unique_ptr<TModel3D> FModel;
  std::unique_ptr<TMaterialList> FMtList;
  T3DObjectList* FActiveRoot = nullptr;
  bool FAlwaysActiveCurrentLayer = false;
  TColor FSelectionColor = 0xFF5555;
  TColor FLinesColor = 0;
  TColor FGreyLinesColor = 0xA0A0A0;
  TColor FSelectionLinesColor = 0xFF0000;
  TColor FHighlightedColor = 0x0000FF;
  bool FBoundingBoxSelection = false;
  bool FDrawLimits = true;
  double FModelAccuracy = 0.25;
  int FUpdateCamerasCount = 0;
};
