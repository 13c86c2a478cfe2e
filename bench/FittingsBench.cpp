// Drilling the holes of fittings into panels, and loading a model that holds many
// copies of a few fitting designs (one stored description per design).
#include "furniture/FurnitureModel.h"
#include "furniture/Holes.h"
#include "furniture/ModelFile.h"
#include "furniture/RegisterFurnitureClasses.h"

#include "kernel3d/Designer3D.h"
#include "kernel3d/Extrusion.h"
#include "kernel3d/Model3D.h"
#include "persistence/Stream.h"

#include <benchmark/benchmark.h>

namespace {

// 100 slabs side by side and 100 fittings of 20 blind holes each, one over every slab:
// 2,000 holes in all.
void BM_Drill2000HolesInto100Bodies(benchmark::State& State)
{
  RegisterFurnitureClasses();
  TDesigner3D ds;
  for (int b = 0; b < 100; ++b) {
    auto* slab = TObject3D::CreateOwned<TExtrusionBody>(ds.Model());
    slab->Contour().AddRectangle(0, 0, 100, 100);
    slab->SetThickness(-16);
    // Slabs are 100 wide at a pitch of 120, so a gap of 20 keeps each fitting's holes over its own
    // slab.
    slab->SetPosition({b * 120.0, 0, 0});
    slab->Build();
    auto* f = TObject3D::CreateOwned<TFastener>(ds.Model());
    for (int i = 0; i < 20; ++i) {
      THole* h = f->Holes().NewHole();
      // Five columns by four rows, the row coming from integer division: i = 7 gives x = 50, y =
      // 30. With radius 4 the holes stay 6 inside the slab's edge and 12 apart, and depth 10 is
      // less than the thickness of 16.
      h->SetPosition({10 + (i % 5) * 20.0, 10 + (i / 5) * 20.0, 0});
      h->SetDirection({0, 0, -1});
      h->SetRadius(4);
      h->SetDepth(10);
    }
    f->SetPosition({b * 120.0, 0, 0});
    f->MakeFromHoles();
  }
  int drilled = 0;
  for (auto _ : State) {
    // A new drilling each pass starts with empty lists, so collecting the bodies and fittings is
    // timed along with the drilling.
    THoleDrilling drilling;
    drilling.AddBodies(ds.Model());
    drilling.AddFasteners(ds.Model());
    drilling.DrillHoles();
    // Reset each pass, so the counter reports one pass's holes and not a sum that grows with the
    // iterations.
    drilled = 0;
    for (int i = 0; i < drilling.Bodies().Count(); ++i) {
      drilled += drilling.Bodies()[i]->Holes().Count();
    }
    benchmark::DoNotOptimize(drilled);
  }
  State.counters["drilled"] = drilled;
}

BENCHMARK(BM_Drill2000HolesInto100Bodies)->Unit(benchmark::kMillisecond);

// 5,000 fitting instances of 10 designs with 4 holes and a small mesh each.
std::vector<uint8_t> ModelOfFittings(int Count)
{
  TDesigner3D ds;
  std::vector<TFastener*> designs;
  for (int d = 0; d < 10; ++d) {
    auto* f = TObject3D::CreateOwned<TFastener>(ds.Model());
    for (int i = 0; i < 4; ++i) {
      THole* h = f->Holes().NewHole();
      h->SetPosition({i * 8.0, 0, 0});
      h->SetDirection({0, 0, -1});
      // The radius runs from 2 to 6.5, which makes each design differ from the other nine.
      h->SetRadius(2 + d * 0.5);
      h->SetDepth(12);
    }
    TTriangleList* l = f->AddTriList();
    l->AddRect({0, 0, 0}, {30, 0, 0}, {0, 10, 0}, true, true);
    f->MakeFromHoles();
    designs.push_back(f);
  }
  // The ten designs count towards Count, so copies start at 10; a Count below ten still gives ten
  // fittings.
  for (int i = static_cast<int>(designs.size()); i < Count; ++i) {
    std::unique_ptr<TObject3D> copy = designs[static_cast<size_t>(i) % designs.size()]->Clone();
    // A grid of 100 per row: i = 250 lands at x = 2000, y = 80. The designs themselves are left
    // unplaced.
    copy->SetPosition({(i % 100) * 40.0, (i / 100) * 40.0, 0});
    ds.Model()->Add(std::move(copy));
  }
  TXBS3DFile file(&ds);
  file.WriteHeader();
  file.SaveList(ds.Model(), file.ModelNode());
  TMemoryStream s;
  file.SaveToStream(s);
  return s.Bytes();
}

void BM_Load5000FittingInstances(benchmark::State& State)
{
  RegisterFurnitureClasses();
  // Built once before the loop, so modelling and saving stay out of the measured time.
  const std::vector<uint8_t> bytes = ModelOfFittings(5000);
  int loaded = 0;
  for (auto _ : State) {
    // A fresh model each pass keeps the count at one load's fittings; its destruction is timed
    // too.
    TDesigner3D ds;
    TMemoryStream s(bytes);
    TXBS3DFile file(&ds);
    file.LoadFromStream(s);
    file.LoadList(file.ModelNode(), ds.Model());
    loaded = ds.Model()->Count();
    benchmark::DoNotOptimize(loaded);
  }
  State.counters["fittings"] = loaded;
  State.counters["bytes"] = static_cast<double>(bytes.size());
}

BENCHMARK(BM_Load5000FittingInstances)->Unit(benchmark::kMillisecond);

} // namespace
