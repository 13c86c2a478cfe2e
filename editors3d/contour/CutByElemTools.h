// Cutting with a picked element. One tool breaks every contour element that the cutter
// crosses at the crossing points (pieces in place of the originals, as one history step).
// The other trims to or extends up to a boundary: a crossing element keeps the side under
// the cursor and a short one grows until it meets the boundary. The boundary remains
// picked for as many elements as the user wants.
#pragma once

#include "editors3d/contour/ContourSubAction.h"

#include <memory>

class IDynButton;

class TCutElemsByElemSubAction : public TContourSubAction {
public:
  using TContourSubAction::TContourSubAction;
  std::string ClassName() const override { return "TCutElemsByElemSubAction"; }

  void Start() override;
  void MouseHover() override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;

  const T2DElement* Cutter() const { return FSelectedElem; }
  const std::shared_ptr<IDynButton>& ApplyButton() const { return FApply; }
  // Splits the crossed elements at the cutter.
  void ApplyCut();

private:
  void ResetCutter();

  T2DElement* FFocusedElem = nullptr;
  T2DElement* FSelectedElem = nullptr;
  std::shared_ptr<IDynButton> FApply, FApplyContext;
};

class TCutElemByElemSubAction : public TContourSubAction {
public:
  using TContourSubAction::TContourSubAction;
  std::string ClassName() const override { return "TCutElemByElemSubAction"; }

  void Start() override;
  void Stop() override;
  void SaveTo(pugi::xml_node Node) override;
  void LoadFrom(pugi::xml_node Node) override;
  void MouseHover() override;
  void Click() override;
  void AfterDrawModel(TRenderer* Renderer) override;
  void UpdateHint() override;

  const T2DElement* Boundary() const { return FSeparateElem; }
  // The element that clicking now would substitute for the one under the cursor.
  const T2DElement* Result() const { return FCropElem.get(); }
  const std::shared_ptr<IDynButton>& DynamicButton() const { return FDynamic; }
  // A new boundary is chosen next.
  void ResetBoundary();

private:
  void ComputeCrop();
  void Extend(const T2DElement& S, const T2DElement& E, const T2DPoint& P);
  void DynamicChanged();

  T2DElement* FSeparateElem = nullptr;
  std::unique_ptr<T2DElement> FCropElem;
  T2DElement* FFocusedElem = nullptr;
  std::shared_ptr<IDynButton> FApply, FDynamic;
};
