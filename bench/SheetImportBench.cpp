// The conversion of a sheet into 3D furniture: 500 panels in 250 corner pairs (a
// standing panel and the shelf on it), 2,000 fastener records between them: on each
// pair a screw, a dowel, a connector and an L-angle, each with its partner record. The
// screws and angles are of one size, so their models come from the cache.
#include "draft2d/base/EditorContext.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/elements/Primitives.h"
#include "draft2d/furniture2d/PanelBlock.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"
#include "fastenerlib/SheetImport.h"
#include "fastenerlib/SheetImportPanels.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"

#include <benchmark/benchmark.h>

namespace {

struct TSheet {
  TEditorContext Context{EmptyDraftServices(), {}, true};
  TEditorScope Scope{Context};
  TDraftModel Model{Context};
  TOblOkn Doc{"", 1.0};

  TBlockM& Panel(int Tip, double W, double H, const Pnt3& P, const Pnt& At)
  {
    auto b = std::make_unique<TBlockM>(Tip, TPColor{});
    b->p = P;
    b->Z = 16;
    if (TOblBufer* o = PanelOutline(*b))
      AddRectangle(*o, TPColor{}, 1, At, Pnt{At.xp + W, At.yp + H});
    return static_cast<TBlockM&>(*Doc.Items(1)->Items(1)->Add(std::move(b)));
  }

  TSheet(int Pairs)
  {
    TNotDrawGuard quiet;
    int fnom = 0;
    for (int i = 0; i < Pairs; ++i) {
      const double z = 600.0 * i;
      TBlockM& a = Panel(3, 400, 300, {0, 0, z}, {z, 0});
      TBlockM& b = Panel(2, 400, 200, {0, 300, z + 216}, {z + 216, 0});
      struct TKind {
        int Tipkr;
        const char* Name;
        std::vector<double> Values;
      };
      const TKind kinds[] = {{2, "Шуруп 4x30", {7, 50, 5, 0}},
                             {4, "Шкант 8x30", {8, 30, 0, 0}},
                             {7, "Эксцентрик", {15, 13, 8, 34, 32, 5, 11}},
                             {1, "Уголок", {10, 5, 12, 20, 5, 12, 0, 0, 0, 0, 0, 0}}};
      double x = 40;
      for (const TKind& k : kinds) {
        ++fnom;
        TKrepeg& own = a.OblKrepPanel.Add(std::make_unique<TKrepeg>(fnom, 1));
        own.Tipkr = k.Tipkr;
        own.txt = k.Name;
        own.tp2 = {x, 292};
        own.MasParamKr = k.Values;
        own.MasCount = int(k.Values.size());
        own.MasP = {&a, &b};
        own.MasOtw.AddO(Pnt{x, 292}, 8, 12, false, false, true, "Отв", 0, 0);
        TKrepeg& partner = b.OblKrepPanel.Add(std::make_unique<TKrepeg>(fnom, 0));
        partner.Tipkr = k.Tipkr;
        partner.txt = k.Name;
        partner.Speredi = false;
        partner.MasP = {&b, &a};
        partner.MasOtw.AddO(Pnt{x, 8}, 8, 30, false, false, false, "Отв", 0, 0);
        x += 80;
      }
    }
  }
};

void BM_ConvertSheet(benchmark::State& State)
{
  RegisterFurnitureClasses();
  TSheet sheet(int(State.range(0)) / 2);
  for (auto _ : State) {
    TDesigner3D ds{nullptr};
    TLDWImporter importer;
    benchmark::DoNotOptimize(importer.Convert(sheet.Doc, *ds.Model()));
    State.counters["fasteners"] = double(ds.Model()->Count() - State.range(0));
  }
}
BENCHMARK(BM_ConvertSheet)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

