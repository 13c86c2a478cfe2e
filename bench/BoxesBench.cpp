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

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::unique_ptr<TScrewFastener> Screw()
{
  auto s = std::make_unique<TScrewFastener>();
  s->d1 = 4;
  s->d2 = 3;
  s->h = 16;
  return s;
}

void DefaultSetup(TBoxesSetupParams& S)
{
  S.SetDefaults();
  S.NamesStand().SetDefaults();
  S.NamesSys().SetDefaults();
  S.Box().SetDefaults();
  for (TBoxesSetupParamsBoxOffsets* o : {&S.Box().OffsetsAddOnFacade(), &S.Box().OffsetsInsertFacade(),
                                          &S.Box().OffsetsBoard(), &S.Box().OffsetsSys()})
    o->SetDefaults();
  S.Facade().SetDefaults();
  S.Materials().SetDefaults();
  S.Handles().SetDefaults();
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
  Type.OffsetFastSideBottom = 37;
  TBoxGuideRail& Rail = Type.BoxWidthList().ActiveItem();
  Rail.Width = 500;
  Rail.HolesNiche().Sizes = {37, 224, 96};
  Rail.HolesBox().Sizes = {37, 224, 96};
  Type.BoxWidthList().SetActiveIndex(0);
  Type.Fasts().SetGuideRails(Screw());
  Type.Fasts().SetGuideRailsBox(Screw());
  Type.Fasts().SetSides(Screw());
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
