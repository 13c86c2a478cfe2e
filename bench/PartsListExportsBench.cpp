// Speed of the specification files a drawing set writes: 500 tables appended one after
// another to one text file (each append reads the file and writes it whole), and one
// workbook of 200 tables, each on a sheet of its own or all on one (the workbook is
// written whole after every table, since the writer cannot read it back).
#include "bench/FontSystemSupport.h"
#include "draft2d/base/EditorContext.h"
#include "draftcmds/engine/Workbench.h"
#include "drawings/CreateDrawingsParams.h"
#include "drawings/SaveToXls.h"
#include "drawings/PartsListTables.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

// A part table of 30 rows and 12 columns: positions, names, sizes with a fraction,
// counts and band codes, as a drawing set fills them.
std::unique_ptr<TSpecificTable> SampleTable(int Number)
{
  const int cols = 12, rows = 30;
  auto table = std::make_unique<TSpecificTable>(cols, rows);
  TSpecificTable& t = *table;
  t.TableName = "Детали " + std::to_string(Number);
  t.BlockName = "Блок " + std::to_string(Number) + "\r" + std::to_string(Number);
  t.AddCaptionLine("Спецификация на ЛДСП Бук 16");
  t.AddHeaderLine("Заказ", "15");
  t.AddHeaderLine("Изделие", "Шкаф-купе");
  t.AddFooterLine("1 - Кромка(0,4мм)");
  t.AddFooterLine("2 - Кромка(2мм)");
  const char* captions[] = {"Поз.", "Наименование", "Кол-во", "Длина", "Ширина", "Длина", "Ширина", "Паз",
                            "Обозначение[L1]", "Обозначение[L2]", "Обозначение[W1]", "Примечание"};
  for (int c = 0; c < cols; ++c)
    t.SetCells(c, 0, captions[c]);
  std::mt19937 random{unsigned(Number)};
  std::uniform_int_distribution<int> size(100, 2400);
  for (int r = 1; r < rows; ++r) {
    t.SetCells(0, r, std::to_string(r));
    t.SetCells(1, r, "Полка средняя " + std::to_string(r));
    t.SetCells(2, r, std::to_string(1 + r % 4));
    for (int c = 3; c < 7; ++c)
      t.SetCells(c, r, std::to_string(size(random)) + ",5");
    t.SetCells(7, r, r % 3 ? "" : "Паз 4x8");
    for (int c = 8; c < 11; ++c)
      t.SetCells(c, r, r % 2 ? "$1$" : "$2$");
    t.SetCells(11, r, "");
  }
  t.MergeCells(3, 0, 4, 0, 0);
  t.MergeCells(5, 0, 6, 0, 0);
  return table;
}

using bench_support::StartFontSystem;

class TScratch {
public:
  TScratch()
  {
    std::random_device seed;
    FDir = std::filesystem::temp_directory_path() / ("kd_bench_spec_" + std::to_string(seed()));
    std::filesystem::create_directories(FDir);
    FPrevious = SetCreateDrawingsParamsStore(&FStore);
    CreateDrawingsParams((FDir / "CreateDrawings.xml").string());
    FScope = std::make_unique<TEditorScope>(FWorkbench->Editor().Context);
    FWorkbench->Editor().Context.NotDraw = true;
  }
  ~TScratch()
  {
    FScope.reset();
    SetCreateDrawingsParamsStore(FPrevious);
    std::error_code ec;
    std::filesystem::remove_all(FDir, ec);
  }
  std::string Path(const std::string& Name) const { return (FDir / Name).string(); }

private:
  std::filesystem::path FDir;
  TCreateDrawingsParamsStore FStore;
  TCreateDrawingsParamsStore* FPrevious = nullptr;
  // Tables are drawers: they live on a drafting workbench.
  std::unique_ptr<TDraftWorkbench> FWorkbench = (StartFontSystem(), MakeDraftWorkbench());
  std::unique_ptr<TEditorScope> FScope;
};

void BM_TxtAppends(benchmark::State& State)
{
  TScratch scratch;
  const int tables = int(State.range(0));
  std::vector<std::unique_ptr<TSpecificTable>> samples;
  for (int i = 0; i < 8; ++i)
    samples.push_back(SampleTable(i));
  int run = 0;
  for (auto _ : State) {
    const std::string file = scratch.Path("spec" + std::to_string(run++) + ".txt");
    for (int i = 0; i < tables; ++i)
      TTableSpecifExport::SaveToTXT(*samples[size_t(i % 8)], nullptr, file, i > 0, "----");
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
  std::vector<std::unique_ptr<TSpecificTable>> samples;
  for (int i = 0; i < tables; ++i)
    samples.push_back(SampleTable(i));
  int run = 0;
  for (auto _ : State) {
    TSaveToXLS xls("Книга" + std::to_string(run++), scratch.Path(""));
    for (const auto& t : samples)
      xls.Save(*t);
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
