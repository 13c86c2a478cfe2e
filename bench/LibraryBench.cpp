// Import of legacy libraries whose sheets all share one name: every further sheet is
// named as a copy, so this measures the naming of the copies together with the adding
// of the entries and the save that ends the import.
#include "persistence/Library.h"
#include "persistence/tests/BlfSamples.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A folder of its own for the files of one benchmark, removed afterwards.
class TScratch {
public:
  TScratch()
  {
    std::string pattern = (fs::temp_directory_path() / "kdbenchXXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
      FFolder = pattern;
  }
  ~TScratch()
  {
    std::error_code ec;
    fs::remove_all(FFolder, ec);
  }
  std::string PathOf(const std::string& Name) const { return (FFolder / Name).string(); }

private:
  fs::path FFolder;
};

// The argument counts the entries of the file's directory: the root, then the sheets.
// 65,535 is the most a directory holds.
void BM_ImportSameNamedSheets(benchmark::State& state)
{
  const auto count = static_cast<size_t>(state.range(0)) - 1;
  TScratch scratch;
  const std::string blf = scratch.PathOf("same.blf");
  {
    const std::vector<std::uint8_t> bytes = SameNamedSheets("Door", count);
    std::ofstream(blf, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
  }
  const std::string lib = scratch.PathOf("same.bln");
  size_t imported = 0;
  for (auto _ : state) {
    auto library = GetLibManager().CreateLibrary(lib);
    library->LoadLibraryFromBLF(blf);
    std::vector<TLibEntry> files;
    library->GetFiles("", files);
    imported = files.size();
    library.reset();
    std::remove(lib.c_str());
  }
  if (imported != count)
    state.SkipWithError("not every sheet was imported");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(count));
}

} // namespace

BENCHMARK(BM_ImportSameNamedSheets)->Arg(4000)->Arg(65535)->ArgName("entries")->Unit(benchmark::kMillisecond)
    ->Iterations(1);
