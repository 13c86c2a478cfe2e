// Listing a fastener folder of 5,000 model files: binary files read header-only, XML
// files parsed up to their datum mode.
#include "fastenerlib/FastenerCache.h"

#include "furniture/ModelFile.h"
#include "furniture/RegisterFurnitureClasses.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The folder is made once for the whole run and removed at exit.
class TModelFolder {
public:
  explicit TModelFolder(int Count)
  {
    RegisterFurnitureClasses();
    std::string pattern = (fs::temp_directory_path() / "fastbench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
      std::abort();
    FPath = pattern;
    // One binary model, copied; every fourth file an XML model with a long body after
    // its datum mode, which the listing never reads.
    const std::string binary = (fs::path(FPath) / "model.f3d").string();
    TXBS3DFile file(nullptr);
    file.WriteHeader();
    file.ArticleNode()->WriteString("Name", "Screw\rS-1");
    file.ArticleNode()->WriteInteger("DatumMode", 2);
    file.SaveToFile(binary);
    std::string xml = "<?xml version=\"1.0\"?><Document><Article><Name>Pin&#13;P-1</Name>"
                      "<DatumMode>1</DatumMode></Article><Model>";
    for (int i = 0; i < 2000; ++i)
      xml += "<Obj><Type>Body</Type><Pos>1 2 3</Pos></Obj>";
    xml += "</Model></Document>";
    for (int i = 1; i < Count; ++i) {
      const fs::path target = fs::path(FPath) / ("m" + std::to_string(i) + (i % 4 ? ".f3d" : ".fr3d"));
      if (i % 4) {
        fs::copy_file(binary, target);
      } else {
        std::ofstream(target, std::ios::binary) << xml;
      }
    }
  }
  ~TModelFolder()
  {
    std::error_code ec;
    fs::remove_all(FPath, ec);
  }
  const std::string& Path() const { return FPath; }

private:
  std::string FPath;
};

void BM_ListFolderOf5000ModelFiles(benchmark::State& State)
{
  static TModelFolder folder(5000);
  int listed = 0;
  for (auto _ : State) {
    TCacheFastDir dir;
    dir.SetFolder(folder.Path());
    listed = dir.List().Count();
    benchmark::DoNotOptimize(listed);
  }
  State.counters["files"] = listed;
}
BENCHMARK(BM_ListFolderOf5000ModelFiles)->Unit(benchmark::kMillisecond);

} // namespace
