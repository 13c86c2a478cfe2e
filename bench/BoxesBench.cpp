// The drawer maker building a niche of six standard drawers with fittings on their
// joints and rails, as the preview's worker does: into a designer without a renderer,
// without checks.
#include "boxes/BoxKinds.h"
#include "boxes/BoxesSetupParams.h"
#include "boxes/DrawerMaker.h"
#include "furniture/ParamFastenerKinds.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "boxes/tests/BoxTestSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using box_test::Screw;

void DefaultSetup(TBoxesSetupParams& S)
{
  S.SetDefaultsWithRecords();
  S.Handles().HandleType = bhtCut;
  S.BoxCount = 6;
  S.CalcAccuracy = 1;
  S.ForPreView = true;
}

void BM_MakeBoxesSixStandardDrawers(benchmark::State& State)
{
  RegisterFurnitureClasses();
  TBoxParamsStandart Type;
  Type.SetDefaults();
  Type.Name = "Ящик";
  box_test::RailsOf500(Type, {37, 224, 96});
  Type.Fasts().SetBottom(Screw());
  Type.Fasts().SetFacade(Screw());
  for (auto _ : State) {
    State.PauseTiming();
    auto DS = std::make_unique<TDesigner3D>(nullptr);
    TBoxesSetupParams Setup;
    DefaultSetup(Setup);
    auto Maker = std::make_unique<TBoxesMaker>();
    Maker->Gabarits = TRange3d::Create({0, 0, 0}, {600, 1400, 560});
    Maker->Owner = DS->Model();
    Maker->SetupParams = &Setup;
    Maker->Params = &Type;
    Maker->OnProgress = [](double, bool&, const std::string&) {};
    State.ResumeTiming();
    if (!Maker->MakeBoxes())
      State.SkipWithError("the boxes were not made");
    State.PauseTiming();
    Maker.reset();
    DS.reset();
    State.ResumeTiming();
  }
}
BENCHMARK(BM_MakeBoxesSixStandardDrawers)->Unit(benchmark::kMillisecond);

} // namespace
