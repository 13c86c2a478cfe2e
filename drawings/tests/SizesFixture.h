// A windowless workbench with drawing settings of the test's own, and a small scene of
// fitting holes: drilled holes already in the coordinates of the panel view, each with
// the fitting hole it comes from.
#pragma once

#include "draft2d/base/EditorContext.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/drawers/DrawingSizes.h"
#include "drawings/tests/TestScenes.h"
#include "furniture/FurnitureModel.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class TDraftWorkbench;
class TMvrParams;

class SizesScene : public testing::Test {
protected:
  SizesScene();
  ~SizesScene() override;
  void SetUp() override;
  void TearDown() override;

  TEditorContext& Ctx();
  TCreateDrawingsParamsDrawing& Drawing() { return CreateDrawingsParams().ActiveSet()->Drawing; }
  // The step between stacked dimension lines: 2h on paper.
  double Step() { return 2 * Ctx().ParRaz80.htxtrn / Ctx().Drafting.MstbTek; }

  // A hole at (x, y) of the view drilled along Dir; Hidden marks it hidden.
  TDrilledHole* Hole(double X, double Y, TVector3d Dir = {0, 0, -1}, THoleDrillMode Mode = hdmBlind, double D = 8,
                     double Depth = 12, bool Hidden = false, TFastener* F = nullptr)
  {
    auto old = test_scenes::MakeHole({.Dir = {}, .D = D, .Depth = Depth, .Mode = Mode, .Tag = Hidden ? -1 : 0});
    Holes.push_back(test_scenes::MakeDrilledHole(nullptr, F ? F : Fast,
                                                 {.At = {X, Y, 0}, .Dir = Dir, .D = D, .Depth = Depth, .Mode = Mode},
                                                 old.get()));
    Olds.push_back(std::move(old));
    return Holes.back().get();
  }

  std::filesystem::path Dir;
  std::unique_ptr<TMvrParams> Params;
  TCreateDrawingsParamsStore Store;
  TCreateDrawingsParamsStore* PreviousStore = nullptr;
  std::unique_ptr<TDraftWorkbench> W;
  std::unique_ptr<TEditorScope> Scope;
  TDesigner3D DS;
  TFastener* Fast = nullptr;
  std::vector<std::unique_ptr<THole>> Olds;
  std::vector<std::unique_ptr<TDrilledHole>> Holes;
};
