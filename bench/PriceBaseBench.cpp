// Speed of the price base's lookups, record collection, base file writing and reading
// and estimate collection on a base of 50 000 records in 10 top groups of 10 subgroups
// each (500 records a subgroup).
#include "persistence/Stream.h"
#include "pricebase/PriceBase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Record numbers run on across all groups, so record n lies in top group n / 5000 and subgroup n %
// 5000 / 500: 49999 is the last one of subgroup 9 in group 9. Context is declared before Baza,
// which is constructed with it and destroyed first.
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
          // Stored names end in a space, while the lookup and the estimate below spell them
          // without it.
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
  // Built on the first call and shared by every benchmark here. TEstimateBench adds to this same
  // base, and its benchmark is registered last, so in the default order the others run on the base
  // without those additions.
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
    // A fresh list each time, so that records don't pile up from one iteration to the next.
    TZapisiList s;
    b.SoberiZapisi(s);
    benchmark::DoNotOptimize(s.data());
  }
}
BENCHMARK(BM_SoberiZapisi)->Unit(benchmark::kMillisecond);

// The whole base written to memory, about 55 MB.
void BM_SaveFile(benchmark::State& state)
{
  TBaza& b = Bench().Baza;
  for (auto _ : state) {
    TMemoryStream m;
    TMvrStreamWrapper w(&m);
    b.SaveFile(w);
    benchmark::DoNotOptimize(m.GetSize());
  }
}
BENCHMARK(BM_SaveFile)->Unit(benchmark::kMillisecond);

void BM_LoadFile(benchmark::State& state)
{
  TMemoryStream m;
  TMvrStreamWrapper w(&m);
  Bench().Baza.SaveFile(w);
  // The file image is made once, outside the timed loop, and must outlive the streams that read
  // it.
  const std::vector<uint8_t> bytes = m.TakeBytes();
  for (auto _ : state) {
    // Each iteration loads into an empty base with its own context; destroying both is part of the
    // measured time.
    TPriceBaseContext c;
    TBaza b(1, c);
    TBufferStream in(bytes.data(), bytes.size());
    TMvrStreamWrapper r(&in);
    b.LoadFile(r);
    benchmark::DoNotOptimize(b.Count());
  }
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond);

// 1 000 entries spread over the base, each subgroup with an accompanying material and
// operation, each top group with an operation counted by an order value.
struct TEstimateBench {
  TBench& Base = Bench();
  TBaza Ops{2, Base.Context};

  TEstimateBench()
  {
    Ops.AddNewGruppa("Операции");
    TGruppa& og = Ops.Items(0);
    for (const char* name : {"Распил", "Сборка"}) {
      auto o = std::make_unique<TZapisOperacij>(Base.Context);
      o->imj = name;
      o->ParamPanel = std::string(name) == "Сборка" ? 9 : -1;
      og.AddZapis(std::move(o));
    }
    for (int t = 0; t < Base.Baza.Count(); ++t) {
      TGruppa& top = Base.Baza.Items(t);
      auto o = std::make_unique<TZapisOperacij>(Base.Context);
      o->imj = "Сборка";
      top.SoputO.Add(std::move(o));
      for (int s = 0; s < top.Structur.Count(); ++s) {
        TGruppa& sub = static_cast<TGruppa&>(top.Structur.Items(s));
        auto m = std::make_unique<TZapisMaterial>(Base.Context);
        // Names the last record of this same subgroup: t = 2, s = 3 gives 10000 + 1500 + 499 =
        // 11999.
        m->imj = "Материал " + std::to_string(t * 5000 + s * 500 + 499);
        m->Kol = 0.5;
        sub.SoputM.Add(std::move(m));
        auto op = std::make_unique<TZapisOperacij>(Base.Context);
        op->imj = "Распил";
        sub.SoputO.Add(std::move(op));
      }
    }
    Base.Context.BazaM = &Base.Baza;
    Base.Context.BazaO = &Ops;
    // Slot 9 is the ParamPanel given to the second operation above.
    Base.Context.OrderValues[9] = 3;
  }
};

void BM_SoberiSmeta(benchmark::State& state)
{
  // Static because the library may call this function several times while it settles the iteration
  // count; a new object each time would add the accompanying entries to the shared base again.
  static TEstimateBench e;
  TPriceBaseContext& c = e.Base.Context;
  for (auto _ : state) {
    state.PauseTiming();
    TKomplektMaterial set(c);
    // Steps of 50 take ten records from each subgroup, 0 to 49950, and never the accompanying one,
    // whose number ends in 499 or 999.
    for (int i = 0; i < 1000; ++i)
      set.AddInIzo(true, "Материал " + std::to_string(i * 50), "", 1);
    TKomplektMaterial km(c);
    TKomplektOperacij ko(c);
    state.ResumeTiming();
    set.SoberiSmeta(km, ko);
    benchmark::DoNotOptimize(km.Count() + ko.Count());
  }
}
BENCHMARK(BM_SoberiSmeta)->Unit(benchmark::kMillisecond);

} // namespace
