// Renumbering and relinking the furniture of a read sheet: 2,000 panels with ten
// fasteners each, every fastener shared with the next panel, as a whole cabinet
// line-up gives them.
#include "draft2d/base/EditorContext.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/furniture2d/PanelBlock.h"
#include "draft2d/furniture2d/Relinking.h"
#include "draft2d/model/DraftModel.h"
#include "draft2d/model/OblOkn.h"

#include <benchmark/benchmark.h>

namespace {

struct TSheet {
  TEditorContext Context{EmptyDraftServices(), {}, true};
  TEditorScope Scope{Context};
  TDraftModel Model{Context};
  TOblOkn Doc{"", 1.0};

  TSheet(int Panels, int PerPanel)
  {
    TNotDrawGuard quiet;
    TOblBufer& layer = *Doc.Items(1)->Items(1);
    for (int p = 0; p < Panels; ++p) {
      auto b = std::make_unique<TBlockM>(1 + p % 3, TPColor{});
      // Every tenth number repeats, as in sheets pasted together.
      b->NomerPanel = p - p % 10 / 9;
      for (int k = 0; k < PerPanel; ++k) {
        // Half of a panel's fasteners join it to the panel before, half to the next.
        const int shared = k < PerPanel / 2 ? p * PerPanel + k : (p + 1) * PerPanel + k - PerPanel / 2;
        TKrepeg& f = b->OblKrepPanel.Add(std::make_unique<TKrepeg>(shared, k % 2));
        f.Tipkr = 2 + k % 5;
      }
      layer.Add(std::move(b));
    }
  }
};

void BM_RenumberPanelsAndFasteners(benchmark::State& State)
{
  TSheet s(static_cast<int>(State.range(0)), 10);
  for (auto _ : State) {
    int32_t next = 0;
    RenumberPanelsAndFasteners(s.Doc, next, 100);
    benchmark::DoNotOptimize(next);
  }
  State.counters["fasteners"] = double(State.range(0)) * 10;
}

void BM_LinkFastenersAfterLoad(benchmark::State& State)
{
  TSheet s(static_cast<int>(State.range(0)), 10);
  for (auto _ : State) {
    LinkFastenersAfterLoad(false, s.Doc, 100);
    benchmark::ClobberMemory();
  }
  State.counters["fasteners"] = double(State.range(0)) * 10;
}

BENCHMARK(BM_RenumberPanelsAndFasteners)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkFastenersAfterLoad)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
