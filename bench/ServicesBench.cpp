// Speed of the services that run on every typed number and every shown text.
#include "services/FieldCalc.h"
#include "services/Localization.h"
#include "services/TextHashMap.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void BM_CalcExpression(benchmark::State& state)
{
  double value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CalcExpression("SQRT(2)*50+100/3-SIN(30)", value, 80));
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_CalcExpression);

void BM_TranslateTextWithoutEntry(benchmark::State& state)
{
  const std::string text = "Значение должено быть в интервале";
  for (auto _ : state)
    benchmark::DoNotOptimize(TranslateText(text));
}
BENCHMARK(BM_TranslateTextWithoutEntry);

void BM_TextHashMapFind(benchmark::State& state)
{
  TTextHashMap map(TNoCaseTextTraits::Instance(), 127);
  std::vector<std::string> keys;
  for (int i = 0; i < 200; ++i)
    keys.push_back("Symbol" + std::to_string(i));
  for (const std::string& key : keys)
    map.Add(key, &map);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(map.Data(keys[i]));
    i = (i + 1) % keys.size();
  }
}
BENCHMARK(BM_TextHashMapFind);

} // namespace
