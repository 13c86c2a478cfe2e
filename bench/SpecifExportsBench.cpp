// Speed of the specification files a drawing set writes: 500 tables appended one after
// another to one text file (each append reads the file and writes it whole), and one
// workbook of 200 tables, each on a sheet of its own or all on one (the workbook is
// written whole after every table, since the writer cannot read it back).
#include "drawings/CreateDrawingsParams.h"
#include "drawings/SaveToXls.h"
#include "drawings/SpecifExports.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

// A part table of 30 rows and 12 columns: positions, names, sizes with a fraction,
// counts and band codes, as a drawing set fills them.
TSpecifTableContent SampleTable(int Number)
{
  TSpecifTableContent t;
  t.TableName = "Детали " + std::to_string(Number);
  t.BlockName = "Блок " + std::to_string(Number) + "\r" + std::to_string(Number);
  t.Caption = {"Спецификация на ЛДСП Бук 16"};
  t.Header = {{"Заказ", "15"}, {"Изделие", "Шкаф-купе"}};
  t.Footer = {"1 - Кромка(0,4мм)", "2 - Кромка(2мм)"};
  const int cols = 12, rows = 30;
  t.SetSize(cols, rows);
  const char* captions[] = {"Поз.", "Наименование", "Кол-во", "Длина", "Ширина", "Длина", "Ширина", "Паз",
                            "Обозначение[L1]", "Обозначение[L2]", "Обозначение[W1]", "Примечание"};
  for (int c = 0; c < cols; ++c)
    t.SetCell(c, 0, captions[c]);
  std::mt19937 random{unsigned(Number)};
  std::uniform_int_distribution<int> size(100, 2400);
  for (int r = 1; r < rows; ++r) {
    t.SetCell(0, r, std::to_string(r));
    t.SetCell(1, r, "Полка средняя " + std::to_string(r));
    t.SetCell(2, r, std::to_string(1 + r % 4));
    for (int c = 3; c < 7; ++c)
      t.SetCell(c, r, std::to_string(size(random)) + ",5");
    t.SetCell(7, r, r % 3 ? "" : "Паз 4x8");
    for (int c = 8; c < 11; ++c)
      t.SetCell(c, r, r % 2 ? "$1$" : "$2$");
    t.SetCell(11, r, "");
  }
  t.Merged = {TMergedCell{3, 0, 4, 0, 0}, TMergedCell{5, 0, 6, 0, 0}};
  return t;
}

class TScratch {
public:
  TScratch()
  {
    std::random_device seed;
    FDir = std::filesystem::temp_directory_path() / ("kd_bench_spec_" + std::to_string(seed()));
    std::filesystem::create_directories(FDir);
    FPrevious = SetCreateDrawingsParamsStore(&FStore);
    CreateDrawingsParams((FDir / "CreateDrawings.xml").string());
  }
  ~TScratch()
  {
    SetCreateDrawingsParamsStore(FPrevious);
    std::error_code ec;
    std::filesystem::remove_all(FDir, ec);
  }
  std::string Path(const std::string& Name) const { return (FDir / Name).string(); }

private:
  std::filesystem::path FDir;
  TCreateDrawingsParamsStore FStore;
  TCreateDrawingsParamsStore* FPrevious = nullptr;
};

void BM_TxtAppends(benchmark::State& State)
{
  TScratch scratch;
  const int tables = int(State.range(0));
  std::vector<TSpecifTableContent> samples;
  for (int i = 0; i < 8; ++i)
    samples.push_back(SampleTable(i));
  int run = 0;
  for (auto _ : State) {
    const std::string file = scratch.Path("spec" + std::to_string(run++) + ".txt");
    for (int i = 0; i < tables; ++i)
      TTableSpecifExport::SaveToTXT(samples[size_t(i % 8)], nullptr, file, i > 0, "----");
    State.PauseTiming();
    std::filesystem::remove(file);
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * tables);
}
BENCHMARK(BM_TxtAppends)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_WorkbookOfTables(benchmark::State& State)
{
  TScratch scratch;
  // Arg 1: every table on one sheet, a row apart.
  CreateDrawingsParams().ActiveSet()->Specif.OutPutXLSinOneSheet = State.range(1) != 0;
  const int tables = int(State.range(0));
  std::vector<TSpecifTableContent> samples;
  for (int i = 0; i < tables; ++i)
    samples.push_back(SampleTable(i));
  int run = 0;
  for (auto _ : State) {
    TSaveToXLS xls("Книга" + std::to_string(run++), scratch.Path(""));
    for (const TSpecifTableContent& t : samples)
      xls.Save(t);
    if (xls.IsError())
      State.SkipWithError("the workbook was not written");
    State.PauseTiming();
    std::filesystem::remove(xls.FileName());
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * tables);
}
BENCHMARK(BM_WorkbookOfTables)->Args({200, 0})->Args({200, 1})->Unit(benchmark::kMillisecond);

} // namespace
