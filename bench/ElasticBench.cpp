// Elastic blocks: a cabinet row of 200 panels widened and narrowed across its three
// planes (each plane a walk of the whole block with the stretching of every caught
// contour), and a parametric block remounted with 50 items reused from its cache.
#include "editors3d/elastic/ElasticBlock.h"
#include "editors3d/elastic/ParametricBox.h"
#include "editors3d/elastic/ParametricScheme.h"
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureInfo.h"
#include "furniture/FurnitureModel.h"
#include "furniture/InstallationScheme.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "geometry/Routines3D.h"

#include <benchmark/benchmark.h>

#include <numbers>

namespace {

TFurnPanel* NewPanel(T3DObjectList* Owner, double W, double H, double Thick)
{
  auto* p = TObject3D::CreateOwned<TFurnPanel>(Owner);
  p->SetThickness(Thick);
  p->MakeRectangleContour(W, H);
  p->Build();
  return p;
}

// 50 sections side by side, each a side, two shelves and a back: 200 panels, with a
// plane in the middle of each of three groups of sections.
TFurnBlock* NewRow(TDesigner3D& DS)
{
  auto* block = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
  for (int i = 0; i < 50; ++i) {
    const double x = i * 400.0;
    TFurnPanel* side = NewPanel(block, 600, 720, 16);
    side->Rotate(YAxis, std::numbers::pi / 2);
    side->SetPosition(TVector3d(x, 0, 0));
    side->Build();
    for (double y : {240.0, 480.0}) {
      TFurnPanel* shelf = NewPanel(block, 384, 500, 16);
      shelf->Rotate(XAxis, -std::numbers::pi / 2);
      shelf->SetPosition(TVector3d(x + 16, y, -50));
      shelf->Build();
    }
    TFurnPanel* back = NewPanel(block, 384, 720, 4);
    back->SetPosition(TVector3d(x + 16, 0, -600));
    back->Build();
  }
  block->Build();
  TElasticBlockTransformer t;
  for (double pos : {3208.0, 10008.0, 16808.0})
    t.AddPlane(0, pos);
  t.SaveTo(block);
  return block;
}

void BM_ResizeRowOf200PanelsAcross3Planes(benchmark::State& State)
{
  RegisterFurnitureClasses();
  TDesigner3D DS;
  TFurnBlock* block = NewRow(DS);
  const TVector3d area = TElasticBlockTransformer::CalcBlockArea(block);
  // Every plane must really stretch, or the timing measures nothing.
  TVector3d wider = area;
  wider.x += 300;
  if (!VectorsEqual(TElasticBlockTransformer::ResizeBlock(block, wider, nullptr, false), wider) ||
      !VectorsEqual(TElasticBlockTransformer::CalcBlockArea(block), wider)) {
    State.SkipWithError("the row did not widen");
    return;
  }
  TElasticBlockTransformer::ResizeBlock(block, area, nullptr, false);
  bool wide = false;
  for (auto _ : State) {
    TVector3d s = area;
    s.x += wide ? 0 : 300;
    wide = !wide;
    benchmark::DoNotOptimize(TElasticBlockTransformer::ResizeBlock(block, s, nullptr, false));
  }
  State.counters["panels"] = block->Count();
}
BENCHMARK(BM_ResizeRowOf200PanelsAcross3Planes)->Unit(benchmark::kMillisecond);

void BM_RemountParametricBlockOf50Items(benchmark::State& State)
{
  RegisterFurnitureClasses();
  TDesigner3D DS;
  auto* block = TObject3D::CreateOwned<TFurnBlock>(DS.Model());
  auto* limits = TObject3D::CreateOwned<TModelLimits>(block);
  limits->SetLimitSize(TVector3d(600, 3000, 500));
  limits->Build();
  auto* item = TObject3D::CreateOwned<TFurnBlock>(block);
  item->SetName("Полка");
  TFurnPanel* shelf = NewPanel(item, 600, 500, 16);
  shelf->Rotate(XAxis, -std::numbers::pi / 2);
  shelf->SetPosition(TVector3d(0, 0, 500));
  shelf->Build();
  item->Build();
  block->Build();
  block->ParamSectionNode("Elastic", true);
  TParametricScheme scheme;
  scheme.SetDS(&DS);
  scheme.PrimaryObject()->SetName("Полка");
  scheme.PrimaryObject()->SetFileName("no-such-folder/shelf.frw");
  scheme.SetMountDirection(bmdDownToUp);
  scheme.SetPrimStep(40);
  scheme.Relations()->Clear();
  scheme.Relations()->AddNewRelation(0, 50);
  bool tall = false;
  for (auto _ : State) {
    TParametricBox box(block, &scheme);
    box.Remount(TVector3d(600, tall ? 3200 : 3000, 500));
    tall = !tall;
  }
  State.counters["items"] = block->Count() - 1;
}
BENCHMARK(BM_RemountParametricBlockOf50Items)->Unit(benchmark::kMillisecond);

} // namespace

