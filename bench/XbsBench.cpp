// Throughput of XBS saving and loading on two documents of about 47 MB (a model-like one
// and FillLargeDocument), plain and compressed, and the cost of FindNode among 10,000
// children. Before the benchmarks, each piece of work is timed beside the limit of the
// same work on the same bytes (zlib's compress2 and uncompress, memcpy into fresh
// memory, the load itself) and printed with the ratio and its aim on standard error, so
// that the benchmarks' own output stays whole in any format. A crafted stream of about
// 470 KB that inflates to 480 MB is timed until it is refused.
#include "persistence/XBSDoc.h"
#include "persistence/XBSError.h"
#include "persistence/tests/XbsSamples.h"

#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>

namespace {

constexpr size_t DocumentBytes = 47u << 20;

// A furniture model with its undo history: scene objects with class, name and material
// texts (many beyond a short string), placement matrices, contours and meshes of noisy
// coordinates as raw data, fittings with nested parameters, and undo steps that hold
// property values and whole object copies as data.
void FillModelDocument(TXBSDoc& Doc, size_t TargetBytes)
{
  std::mt19937 rng(20261227);
  std::uniform_real_distribution<double> coord(-1500.0, 1500.0);
  std::uniform_int_distribution<int> pick(0, 1 << 30);
  const char* const classes[] = {"TFurnPanel", "TFurnBox", "TFastener", "TFurnAsm", "TExtrusionBody", "TBlock3D"};
  const char* const materials[] = {"Chipboard laminated oak natural 16 mm", "MDF 19", "Glass clear 4 mm",
                                   "\xD0\x94\xD0\xA1\xD0\x9F \xD0\xB1\xD0\xB5\xD0\xBB\xD1\x8B\xD0\xB9 16",
                                   "HDF white 3.2 mm", "Edge PVC 2 mm walnut"};
  const auto noisy = [&](TXBSNode* node, const char* name, size_t doubles) {
    std::vector<double> v(doubles);
    double x = coord(rng), y = coord(rng);
    for (size_t k = 0; k < doubles; ++k) {
      x += std::round(coord(rng) * 0.01 * 1000) / 1000;
      y += std::round(coord(rng) * 0.01 * 1000) / 1000;
      v[k] = (k & 1) ? y : x;
    }
    node->WriteData(name, v.data(), v.size() * sizeof(double));
  };
  Doc.SetName("Model");
  TXBSNode* header = Doc.NodeNew("Header");
  header->WriteInteger("Version", 7120);
  header->WriteString("Program", "Kandrivel");
  header->WriteDateTime("Saved", 46017.5);
  std::vector<uint8_t> thumb(24000);
  for (auto& b : thumb)
    b = static_cast<uint8_t>(pick(rng));
  header->WriteData("Thumbnail", thumb.data(), thumb.size());
  TXBSNode* scene = Doc.NodeNew("Scene");
  TXBSNode* undo = Doc.NodeNew("UndoHistory");
  // Each object counts with its saved size (a little more than in the whole document,
  // whose identifier table is shared).
  const auto savedSize = [](const TXBSNode& Node) {
    TXBSDoc copy;
    copy.Assign(Node);
    return copy.GetRawByteStr().size() - 20;
  };
  size_t approx = 0;
  for (int i = 0; approx < TargetBytes; ++i) {
    TXBSNode* obj = scene->NodeNew("Object");
    obj->WriteString("Class", classes[i % 6]);
    obj->WriteString("Name", (i % 4 ? "Panel " : "Side panel left with groove ") + std::to_string(i));
    obj->WriteString("Material", materials[pick(rng) % 6]);
    obj->WriteInteger("Id", 100000 + i);
    obj->WriteInteger("Layer", pick(rng) % 8);
    obj->WriteBool("Visible", pick(rng) % 5 != 0);
    obj->WriteFloat("Thickness", 16 + (pick(rng) % 4) * 1.5);
    noisy(obj, "Matrix", 16);
    TXBSNode* props = obj->NodeNew("Props");
    for (int k = 0; k < 6; ++k) {
      TXBSNode* p = props->NodeNew("Prop");
      p->WriteString("Key", "Param" + std::to_string(k));
      p->WriteFloat("Value", std::round(coord(rng) * 10) / 10);
    }
    if (i % 3 == 0)
      noisy(obj, "Contour", 20 + static_cast<size_t>(pick(rng) % 200));
    if (i % 11 == 0)
      noisy(obj, "Mesh", 300 + static_cast<size_t>(pick(rng) % 900));
    if (i % 5 == 0) {
      TXBSNode* fit = obj->NodeNew("Fittings");
      for (int k = 0; k < 4; ++k) {
        TXBSNode* f = fit->NodeNew("Fastener");
        f->WriteString("Article", "HF-" + std::to_string(pick(rng) % 9000 + 1000));
        f->WriteFloat("X", std::round(coord(rng)));
        f->WriteFloat("Y", std::round(coord(rng)));
        f->WriteInteger("Side", pick(rng) % 6);
      }
    }
    if (i % 50 == 49) {
      TXBSNode* step = undo->NodeNew("Step");
      step->WriteString("Operation", "Move objects");
      step->WriteDateTime("When", 46017.5 + i * 1e-5);
      TXBSDoc copy;
      copy.Assign(*obj);
      step->NodeNew("Copy")->SetDataString(copy.GetDataString());
      for (int k = 0; k < 10; ++k)
        step->WriteInteger("Object", 100000 + i - k);
      approx += savedSize(*step);
    }
    approx += savedSize(*obj);
  }
}

struct TDocument {
  const char* Name;
  std::string Plain;  // the saved bytes, plainly
  std::string Packed; // and compressed
};

const std::vector<TDocument>& Documents()
{
  static const std::vector<TDocument> docs = [] {
    std::vector<TDocument> all;
    for (int k = 0; k < 2; ++k) {
      TXBSDoc doc;
      if (k == 0)
        FillModelDocument(doc, DocumentBytes);
      else
        FillLargeDocument(doc, DocumentBytes);
      TDocument d{k == 0 ? "model-like" : "FillLargeDocument", doc.GetRawByteStr(), {}};
      doc.SetCompress(true);
      d.Packed = doc.GetRawByteStr();
      all.push_back(std::move(d));
    }
    return all;
  }();
  return docs;
}

double Millis(const std::function<void()>& Work)
{
  const auto t = std::chrono::steady_clock::now();
  Work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

double Median(std::vector<double> V)
{
  std::sort(V.begin(), V.end());
  return V[V.size() / 2];
}

void PrintAims()
{
  constexpr int Runs = 7;
  std::fprintf(stderr, "%-18s %-50s %9s %9s %7s %s\n", "document", "work / limit", "ours ms", "limit ms", "ratio", "aim");
  for (const TDocument& d : Documents()) {
    const auto* plainBody = reinterpret_cast<const Bytef*>(d.Plain.data() + 5);
    const uLong plainBodySize = static_cast<uLong>(d.Plain.size() - 5);
    const auto* packedBody = reinterpret_cast<const Bytef*>(d.Packed.data() + 5);
    const uLong packedBodySize = static_cast<uLong>(d.Packed.size() - 5);
    TXBSDoc source;
    source.SetRawByteStr(d.Plain);
    source.SetCompress(true);

    std::vector<double> save, compress, load, copy, freeing, packedLoad, inflate;
    uLongf zlibSize = 0;
    for (int r = 0; r < Runs; ++r) {
      save.push_back(Millis([&] {
        TMemoryStream out;
        source.SaveToStream(out);
        benchmark::DoNotOptimize(out.Memory());
      }));
      compress.push_back(Millis([&] {
        std::unique_ptr<Bytef[]> out(new Bytef[compressBound(plainBodySize)]);
        zlibSize = compressBound(plainBodySize);
        if (compress2(out.get(), &zlibSize, plainBody, plainBodySize, 6) != Z_OK)
          std::abort();
        benchmark::DoNotOptimize(out.get());
      }));
      // Memory the process has not touched yet, as a load gets it: a heap block of this
      // size may be one that was written before.
      void* fresh = nullptr;
      copy.push_back(Millis([&] {
        fresh = mmap(nullptr, d.Plain.size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (fresh == MAP_FAILED)
          std::abort();
        std::memcpy(fresh, d.Plain.data(), d.Plain.size());
        benchmark::DoNotOptimize(fresh);
        benchmark::ClobberMemory();
      }));
      munmap(fresh, d.Plain.size());
      auto doc = std::make_unique<TXBSDoc>();
      load.push_back(Millis([&] { doc->SetRawByteStr(d.Plain); }));
      freeing.push_back(Millis([&] { doc.reset(); }));
      inflate.push_back(Millis([&] {
        std::unique_ptr<Bytef[]> out(new Bytef[plainBodySize]);
        uLongf n = plainBodySize;
        if (uncompress(out.get(), &n, packedBody, packedBodySize) != Z_OK || n != plainBodySize)
          std::abort();
        benchmark::DoNotOptimize(out.get());
      }));
      auto packed = std::make_unique<TXBSDoc>();
      packedLoad.push_back(Millis([&] { packed->SetRawByteStr(d.Packed); }));
    }
    const auto row = [&](const char* work, double ours, double limit, const char* aim) {
      std::fprintf(stderr, "%-18s %-50s %9.1f %9.1f %7.3f %s\n", d.Name, work, ours, limit, ours / limit, aim);
    };
    char name[64];
    std::snprintf(name, sizeof name, "%s %.1f MB", d.Name, static_cast<double>(d.Plain.size()) / 1e6);
    std::fprintf(stderr, "%s\n", name);
    row("compressed save / zlib compress2 level 6", Median(save), Median(compress), "<= 0.5");
    row("plain load / memcpy into fresh memory", Median(load), Median(copy), "<= 5");
    row("freeing the loaded tree / the load", Median(freeing), Median(load), "<= 0.2");
    row("compressed load / zlib uncompress", Median(packedLoad), Median(inflate), "<= 1.2");
    std::fprintf(stderr, "%-18s %-50s %9zu %9lu %7.4f %s\n", d.Name, "compressed bytes / zlib level 6 bytes",
                d.Packed.size() - 5, static_cast<unsigned long>(zlibSize),
                static_cast<double>(d.Packed.size() - 5) / static_cast<double>(zlibSize), "<= 1.02");
  }
  std::fflush(stderr);
}

// Bytes processed are those of the plain form, so both variants report document MB/s.
void BM_XbsSave(benchmark::State& state)
{
  const TDocument& d = Documents()[static_cast<size_t>(state.range(0))];
  const bool compress = state.range(1) != 0;
  TXBSDoc doc;
  doc.SetRawByteStr(d.Plain);
  doc.SetCompress(compress);
  for (auto _ : state) {
    TMemoryStream stream;
    doc.SaveToStream(stream);
    benchmark::DoNotOptimize(stream.Memory());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(d.Plain.size()));
  state.counters["stored_MB"] = static_cast<double>((compress ? d.Packed : d.Plain).size()) / 1e6;
}

void BM_XbsLoad(benchmark::State& state)
{
  const TDocument& d = Documents()[static_cast<size_t>(state.range(0))];
  const std::string& bytes = state.range(1) ? d.Packed : d.Plain;
  for (auto _ : state) {
    TXBSDoc doc;
    doc.SetRawByteStr(bytes);
    benchmark::DoNotOptimize(doc.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(d.Plain.size()));
}

void BM_XbsFindNode(benchmark::State& state)
{
  TXBSDoc doc;
  for (int i = 0; i < 10000; ++i)
    doc.NodeNew("Child" + std::to_string(i))->SetAsInteger(i);
  std::vector<std::string> names;
  for (int i = 0; i < 10000; i += 97)
    names.push_back("Child" + std::to_string(i));
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(doc.FindNode(names[k]));
    k = (k + 1) % names.size();
  }
}

// The aim is a refusal well under 2 s.
void BM_XbsRefuseBomb(benchmark::State& state)
{
  // 480 MB of zeros behind about 470 KB.
  static const std::string bomb = PackedZeroDocument(480, 1);
  for (auto _ : state) {
    TXBSDoc doc;
    try {
      doc.SetRawByteStr(bomb);
      state.SkipWithError("the bomb loaded");
      break;
    } catch (const EXBSReadError&) {
    }
  }
  state.counters["packed_KB"] = static_cast<double>(bomb.size()) / 1e3;
}

} // namespace

BENCHMARK(BM_XbsRefuseBomb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XbsSave)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"doc", "compressed"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XbsLoad)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"doc", "compressed"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XbsFindNode);

int main(int argc, char** argv)
{
  // A filtered run asks for its cases only; the aims table takes most of a minute.
  const bool filtered = std::any_of(argv + 1, argv + argc, [](const char* a) {
    return std::strncmp(a, "--benchmark_filter", 18) == 0;
  });
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  if (!filtered)
    PrintAims();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
