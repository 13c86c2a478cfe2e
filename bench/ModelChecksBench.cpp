// The model inspector over a model of 40 cabinets: 200 panels (bottom, top, two sides
// and a shelf each) held by 1,000 fittings (screws through bottom and top into the
// sides, dowels from the sides into the shelf, and one stray screw per cabinet that
// collides with another), every check on and a materials library answering.
#include "furniture/FurnPanel.h"
#include "furniture/FurnitureModel.h"
#include "furniture/ModelChecks.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "settings/MakerLibraries.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

class TStockSheet : public ISheetMaterial {
public:
  double SheetSize1() const override { return 2800; }
  double SheetSize2() const override { return 2070; }
  bool IsInStock() const override { return true; }
};

class TStockLibrary : public IPluvetDll {
public:
  void GetFurnitureMaterialBase(std::shared_ptr<IFurnMaterialBase>& Base) override { Base = nullptr; }
  void GetButtMaterialBase(std::shared_ptr<IButtMaterialBase>& Base) override { Base = nullptr; }
  std::string ChooseFurnitureItem() override { return {}; }
  std::shared_ptr<ISheetMaterial> FindSheetMaterial(const std::string& Name) override
  {
    return Name == "ЛДСП" ? FSheet : nullptr;
  }

private:
  std::shared_ptr<ISheetMaterial> FSheet = std::make_shared<TStockSheet>();
};

TFurnPanel* Panel(TDesigner3D& DS, double W, double H, const TVector3d& Z, const TVector3d& Pos)
{
  auto* p = TObject3D::CreateOwned<TFurnPanel>(DS.Model());
  p->SetThickness(16);
  p->MakeRectangleContour(W, H);
  p->SetMaterialName("ЛДСП");
  p->SetRotMatrix(CreateOrientMatrix(Z, YAxis));
  p->SetPosition(Pos);
  p->Build();
  return p;
}

void Fitting(TDesigner3D& DS, const TVector3d& Pos, const TVector3d& Dir)
{
  auto* f = TObject3D::CreateOwned<TFastener>(DS.Model());
  THole* h = f->Holes().NewHole();
  h->SetDirection(Dir);
  h->SetRadius(2.5);
  h->SetDepth(40);
  f->SetPosition(Pos);
  f->MakeFromHoles();
}

void Cabinet(TDesigner3D& DS, double X)
{
  Panel(DS, 600, 500, ZAxis, TVector3d(X, 0, 0));
  Panel(DS, 720, 500, NegXAxis, TVector3d(X + 16, 0, 16));
  Panel(DS, 720, 500, NegXAxis, TVector3d(X + 600, 0, 16));
  Panel(DS, 600, 500, ZAxis, TVector3d(X, 0, 736));
  Panel(DS, 568, 500, ZAxis, TVector3d(X + 16, 0, 368));
  for (double y : {50.0, 150.0, 250.0, 350.0, 450.0}) {
    Fitting(DS, TVector3d(X + 8, y, -1), ZAxis);
    Fitting(DS, TVector3d(X + 592, y, -1), ZAxis);
    Fitting(DS, TVector3d(X + 8, y, 753), NegZAxis);
    Fitting(DS, TVector3d(X + 592, y, 753), NegZAxis);
  }
  for (double y : {100.0, 400.0}) {
    Fitting(DS, TVector3d(X - 1, y, 376), XAxis);
    Fitting(DS, TVector3d(X + 601, y, 376), NegXAxis);
  }
  Fitting(DS, TVector3d(X + 10, 50, -1), ZAxis);
}

// One run of the inspector over the 40 cabinets with the check types and library given.
void RunOverCabinets(benchmark::State& State, TInspectorErrorTypes Types, std::shared_ptr<IPluvetDll> Library)
{
  RegisterFurnitureClasses();
  TDesigner3D ds;
  for (int c = 0; c < 40; ++c)
    Cabinet(ds, c * 1000.0);
  TModelInspector inspector(std::move(Library));
  inspector.Options().SetCheckTypes(Types);
  int findings = 0;
  for (auto _ : State) {
    inspector.Run(ds.Model());
    findings = inspector.ErrorList().Count();
    benchmark::DoNotOptimize(findings);
  }
  State.counters["findings"] = findings;
}

// Every kind a pass reports (all but ieArtPos).
void BM_InspectorFullRun(benchmark::State& State)
{
  RunOverCabinets(State, InspectorTypeBit(ieArtPos) - 1, std::make_shared<TStockLibrary>());
}

BENCHMARK(BM_InspectorFullRun)->Unit(benchmark::kMillisecond);

// The check that mounting runs after a joint block is made: fitting intersections alone.
void BM_InspectorFittingIntersections(benchmark::State& State)
{
  RunOverCabinets(State, InspectorTypeBit(ieFastIntersect), nullptr);
}

BENCHMARK(BM_InspectorFittingIntersections)->Unit(benchmark::kMillisecond);

} // namespace
