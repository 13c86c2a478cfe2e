// Speed of the specification files a drawing set writes from its tables: one text file
// of all the tables (each after the one before), and one workbook of all of them, each
// table on a sheet of its own or all on one, at 50 to 800 tables. A set gathers each
// file's tables and writes the file once; for comparison, at 50 tables, the files as
// they were written before, anew after every table. Printed after the runs: each case's
// time beside the aim (400 tables under 2 s) and its growth, fitted as time ~ n^k,
// beside the k of n log n, by the wall clock and by the measuring thread's processor
// time.
#include "bench/FontSystemSupport.h"
#include "bench/GrowthSupport.h"
#include "bench/PeerReporter.h"
#include "draft2d/base/EditorContext.h"
#include "draftcmds/engine/Workbench.h"
#include "drawings/settings/CreateDrawingsParams.h"
#include "drawings/partslists/PartsListExports.h"
#include "drawings/partslists/PartsListTables.h"
#include "drawings/partslists/SaveToXls.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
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

enum TWrite : int { wrOnce = 0, wrEveryTable = 1 };

std::vector<std::unique_ptr<TSpecificTable>> SampleTables(int Count)
{
  std::vector<std::unique_ptr<TSpecificTable>> samples;
  for (int i = 0; i < Count; ++i)
    samples.push_back(SampleTable(i));
  return samples;
}

// All tables into one text file, each appended after the one before with a separator.
void BM_TextFile(benchmark::State& State)
{
  TScratch scratch;
  const int tables = int(State.range(0));
  const TWrite write = TWrite(State.range(1));
  const std::vector<std::unique_ptr<TSpecificTable>> samples = SampleTables(8);
  int run = 0;
  for (auto _ : State) {
    const std::string file = scratch.Path("spec" + std::to_string(run++) + ".txt");
    if (write == wrOnce) {
      TSpecifTextFiles files;
      for (int i = 0; i < tables; ++i)
        files.AddTXT(*samples[size_t(i % 8)], nullptr, file, i > 0, "----");
      files.Write();
    } else {
      for (int i = 0; i < tables; ++i)
        TTableSpecifExport::SaveToTXT(*samples[size_t(i % 8)], nullptr, file, i > 0, "----");
    }
    State.PauseTiming();
    std::filesystem::remove(file);
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * tables);
}

// All tables into one workbook, as the set's workbook step gives them.
void BM_Workbook(benchmark::State& State)
{
  TScratch scratch;
  // One sheet: every table on it, a row apart.
  CreateDrawingsParams().ActiveSet()->Specif.OutPutXLSinOneSheet = State.range(1) != 0;
  const int tables = int(State.range(0));
  const TWrite write = TWrite(State.range(2));
  const std::vector<std::unique_ptr<TSpecificTable>> samples = SampleTables(tables);
  int run = 0;
  for (auto _ : State) {
    TSaveToXLS xls("Книга" + std::to_string(run++), scratch.Path(""));
    for (const auto& t : samples)
      if (write == wrOnce)
        xls.Add(*t);
      else
        xls.Save(*t);
    xls.Write();
    if (xls.IsError())
      State.SkipWithError("the workbook was not written");
    State.PauseTiming();
    std::filesystem::remove(xls.FileName());
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * tables);
}

const std::vector<int64_t> Sizes = {50, 200, 400, 800};

BENCHMARK(BM_TextFile)
    ->ArgsProduct({Sizes, {wrOnce}})
    ->Args({50, wrEveryTable})
    ->ArgNames({"tables", "every_table"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Workbook)
    ->ArgsProduct({Sizes, {0, 1}, {wrOnce}})
    ->Args({50, 0, wrEveryTable})
    ->Args({50, 1, wrEveryTable})
    ->ArgNames({"tables", "one_sheet", "every_table"})
    ->Unit(benchmark::kMillisecond);

// The console's rows, then per case its times by table count beside the aim.
class TAimReporter : public TPeerReporter {
public:
  void Print() const
  {
    const int from = int(Sizes.front()), to = int(Sizes.back());
    const double bound = bench_support::NLogNExponent(from, to);
    std::printf("\naim: 400 tables under 2000 ms, growth at most n log n (n^%.2f over %d..%d tables); wall clock, "
                "then this thread's processor time, which the machine's other work disturbs less\n",
                bound, from, to);
    std::printf("%-56s", "case (ms)");
    for (int64_t n : Sizes)
      std::printf(" %9lld", static_cast<long long>(n));
    std::printf(" %8s  %s\n", "growth", "aim");
    for (const auto& [key, times] : FTimes) {
      PrintRow(CaseName(key), times, bound);
      const auto cpu = FCpu.find(key);
      if (cpu != FCpu.end())
        PrintRow(CaseName(key) + " (processor)", cpu->second, bound);
    }
  }

private:
  static void PrintRow(const std::string& Name, const std::map<int, double>& Times, double Bound)
  {
    std::printf("%-56s", Name.c_str());
    for (int64_t n : Sizes) {
      const auto t = Times.find(int(n));
      if (t == Times.end())
        std::printf(" %9s", "-");
      else
        std::printf(" %9.1f", t->second * 1e3);
    }
    if (Times.size() < 2) {
      std::printf(" %8s  (the former writing, for comparison)\n", "");
      return;
    }
    const double k = bench_support::GrowthExponent(Times);
    const auto at400 = Times.find(400);
    const bool holds = k <= Bound && at400 != Times.end() && at400->second < 2;
    std::printf("   n^%.2f  %s\n", k, holds ? "holds" : "MISSED");
  }

protected:
  // "BM_Workbook/one_sheet:1/every_table:0" as "workbook, one sheet, once".
  static std::string CaseName(std::string Key)
  {
    const std::pair<const char*, const char*> words[] = {
        {"BM_TextFile", "text file"},       {"BM_Workbook", "workbook"},
        {"/one_sheet:0", ", sheet a table"}, {"/one_sheet:1", ", one sheet"},
        {"/every_table:0", ", once"},        {"/every_table:1", ", after every table"}};
    for (const auto& [from, to] : words) {
      const size_t at = Key.find(from);
      if (at != std::string::npos)
        Key.replace(at, std::strlen(from), to);
    }
    return Key;
  }

  void Measured(const std::string& Name, double Seconds) override { Keep(FTimes, Name, Seconds); }
  void MeasuredCpu(const std::string& Name, double Seconds) override { Keep(FCpu, Name, Seconds); }

private:
  using TTimes = std::map<std::string, std::map<int, double>>;
  // "BM_Workbook/tables:400/one_sheet:0/every_table:0": the case without its count.
  static void Keep(TTimes& Times, const std::string& Name, double Seconds)
  {
    const size_t at = Name.find("/tables:");
    if (at == std::string::npos)
      return;
    const size_t end = Name.find('/', at + 1);
    const int tables = std::stoi(Name.substr(at + 8));
    Times[Name.substr(0, at) + (end == std::string::npos ? "" : Name.substr(end))][tables] = Seconds;
  }

  TTimes FTimes, FCpu;
};

} // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  TAimReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Print();
  benchmark::Shutdown();
  return 0;
}
