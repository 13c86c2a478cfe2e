// Speed of the price base's lookups and record collection on a base of 50 000 records
// in 10 top groups of 10 subgroups each (500 records a subgroup).
#include "pricebase/PriceBase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

struct TBench {
  TPriceBaseContext Context;
  TBaza Baza{1, Context};

  TBench()
  {
    int n = 0;
    for (int t = 0; t < 10; ++t) {
      Baza.AddNewGruppa("Группа " + std::to_string(t));
      TGruppa& top = Baza.Items(t);
      for (int s = 0; s < 10; ++s) {
        TGruppa& sub = top.AddGruppaInGruppa("Подгруппа " + std::to_string(s));
        for (int r = 0; r < 500; ++r, ++n) {
          auto m = std::make_unique<TZapisMaterial>(Context);
          m->imj = "Материал " + std::to_string(n) + " ";
          m->kod = "K" + std::to_string(n);
          m->EdIz = "шт";
          sub.AddZapis(std::move(m));
        }
      }
    }
  }
};

TBench& Bench()
{
  static TBench b;
  return b;
}

// The last record, so that every lookup walks the whole base.
void BM_Find_TowarImj(benchmark::State& state)
{
  TBaza& b = Bench().Baza;
  for (auto _ : state)
    benchmark::DoNotOptimize(b.Find_TowarImj("Материал 49999"));
}
BENCHMARK(BM_Find_TowarImj)->Unit(benchmark::kMillisecond);

void BM_Find_TowarKod(benchmark::State& state)
{
  TBaza& b = Bench().Baza;
  for (auto _ : state)
    benchmark::DoNotOptimize(b.Find_TowarKod("K49999"));
}
BENCHMARK(BM_Find_TowarKod)->Unit(benchmark::kMillisecond);

void BM_SoberiZapisi(benchmark::State& state)
{
  TBaza& b = Bench().Baza;
  for (auto _ : state) {
    TZapisiList s;
    b.SoberiZapisi(s);
    benchmark::DoNotOptimize(s.data());
  }
}
BENCHMARK(BM_SoberiZapisi)->Unit(benchmark::kMillisecond);

} // namespace
