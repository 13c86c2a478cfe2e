// Throughput of XBS saving and loading on a document of about 50 MB, plain and
// compressed, and the cost of FindNode among 10,000 children.
#include "persistence/XBSDoc.h"
#include "persistence/tests/XbsSamples.h"

#include <benchmark/benchmark.h>

namespace {

constexpr size_t DocumentBytes = 50u << 20;

const TXBSDoc& LargeDocument(bool Compress)
{
  static TXBSDoc plain, packed;
  static const bool filled = [] {
    FillLargeDocument(plain, DocumentBytes);
    packed.Assign(plain);
    packed.SetCompress(true);
    return true;
  }();
  (void)filled;
  return Compress ? packed : plain;
}

const std::string& SavedBytes(bool Compress)
{
  static const std::string plain = LargeDocument(false).GetRawByteStr();
  static const std::string packed = LargeDocument(true).GetRawByteStr();
  return Compress ? packed : plain;
}

// Bytes processed are those of the plain form, so both variants report document MB/s.
void BM_XbsSave(benchmark::State& state)
{
  const bool compress = state.range(0) != 0;
  const TXBSDoc& doc = LargeDocument(compress);
  for (auto _ : state) {
    TMemoryStream stream;
    doc.SaveToStream(stream);
    benchmark::DoNotOptimize(stream.Memory());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(SavedBytes(false).size()));
  state.counters["stored_MB"] = static_cast<double>(SavedBytes(compress).size()) / 1e6;
}

void BM_XbsLoad(benchmark::State& state)
{
  const bool compress = state.range(0) != 0;
  const std::string& bytes = SavedBytes(compress);
  for (auto _ : state) {
    TXBSDoc doc;
    doc.SetRawByteStr(bytes);
    benchmark::DoNotOptimize(doc.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(SavedBytes(false).size()));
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

} // namespace

BENCHMARK(BM_XbsSave)->Arg(0)->Arg(1)->ArgName("compressed")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XbsLoad)->Arg(0)->Arg(1)->ArgName("compressed")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XbsFindNode);
