// The contour algorithms side by side with an independent polygon library on the same
// seeded inputs as the comparison tests: Boolean operations (also with the kept pieces
// chained into ordered contours), sharp and rounded offsets of smooth and of noisy
// outlines, and the nesting of many contours. Each case runs through both in one run; at the end
// the ratio of the times (ours / theirs) is printed for every case, with the growth
// exponent of each side (the slope of log time over log size between the sizes).
// The operands are built (and, for the library, turned into polygons) outside the
// timing; the library's result is a set of closed polygons, ours the kept pieces
// (Booleans) or the chained contour (offsets), as the callers get them.
//   build/default/bench/bench_contour_clipper [--benchmark_filter=...]
#include "geometry/tests/ContourCases.h"


#include "PeerReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace ContourCases;

const int Sizes[] = {100, 1000, 5000, 20000};

const char* OpName(int op)
{
  switch (op) {
    case ContourDifference:
      return "Difference";
    case ContourUnion:
      return "Union";
    default:
      return "Intersection";
  }
}

// Inputs are made once per case and shared by both sides.
struct TBooleanInput {
  T2DElemList a, b;
  ClipperLib::Paths pa, pb;
};

struct TOffsetInput {
  T2DElemList src;
  ClipperLib::Paths paths;
  // The source oriented for the offset and the position on its offset side, made
  // outside the timing as the library's paths are.
  T2DElemList left;
  T2DPoint pos;
};

template <class T>
std::shared_ptr<T> Shared()
{
  return std::make_shared<T>();
}

void RegisterBooleans()
{
  for (const EPairKind kind :
       {EPairKind::NGons, EPairKind::RegularNGons, EPairKind::Stars, EPairKind::ArcGons, EPairKind::Touching, EPairKind::Nested}) {
    for (const int op : {ContourDifference, ContourUnion, ContourIntersection}) {
      for (const int n : Sizes) {
        auto in = Shared<TBooleanInput>();
        BuildPair(kind, n, 1000 + static_cast<uint64_t>(n), in->a, in->b);
        in->pa = FlattenOperand(in->a);
        in->pb = FlattenOperand(in->b);
        const std::string name = std::string("Boolean/") + PairKindName(kind) + "/" + OpName(op);
        benchmark::RegisterBenchmark((name + "/ours/" + std::to_string(n)).c_str(),
                                     [in, op](benchmark::State& state) {
                                       for (auto _ : state) {
                                         T2DElemList kept;
                                         benchmark::DoNotOptimize(ContourBooleanToList(in->a, in->b, op, kept));
                                       }
                                     })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/clipper/" + std::to_string(n)).c_str(),
                                     [in, op](benchmark::State& state) {
                                       for (auto _ : state) {
                                         benchmark::DoNotOptimize(ClipperBoolean(in->pa, in->pb, op).size());
                                       }
                                     })
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
}

// The kept pieces of the Boolean chained into ordered contours (levels and turns set),
// as the library returns its polygons in one call: the difference of two stars gives
// a contour for about every other tooth.
void RegisterChainedBooleans()
{
  for (const int n : Sizes) {
    auto in = Shared<TBooleanInput>();
    BuildPair(EPairKind::Stars, n, 1000 + static_cast<uint64_t>(n), in->a, in->b);
    in->pa = FlattenOperand(in->a);
    in->pb = FlattenOperand(in->b);
    const std::string name = "Chained/Stars/Difference";
    benchmark::RegisterBenchmark((name + "/ours/" + std::to_string(n)).c_str(),
                                 [in](benchmark::State& state) {
                                   for (auto _ : state) {
                                     T2DElemList kept;
                                     ContourBooleanToList(in->a, in->b, ContourDifference, kept);
                                     benchmark::DoNotOptimize(TContoursList::OrderPieceList(kept));
                                   }
                                 })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + "/clipper/" + std::to_string(n)).c_str(),
                                 [in](benchmark::State& state) {
                                   size_t contours = 0;
                                   for (auto _ : state) {
                                     contours = ClipperBoolean(in->pa, in->pb, ContourDifference).size();
                                   }
                                   state.counters["contours"] = static_cast<double>(contours);
                                 })
        ->Unit(benchmark::kMillisecond);
  }
}

void RegisterOffsets()
{
  for (const EOffsetShape shape : {EOffsetShape::NGon, EOffsetShape::Wavy, EOffsetShape::RoundedGon}) {
    for (const bool outward : {false, true}) {
      for (const bool sharp : {true, false}) {
        for (const int n : Sizes) {
          auto in = Shared<TOffsetInput>();
          BuildOffsetSource(shape, n, 2000 + static_cast<uint64_t>(n), in->src);
          in->paths = FlattenOperand(in->src);
          OrientOffsetSource(in->src, outward, 5, in->left, in->pos);
          const std::string name = std::string("Offset/") + OffsetShapeName(shape) + "/" +
                                   (outward ? "Outward" : "Inward") + (sharp ? "Sharp" : "Rounded");
          benchmark::RegisterBenchmark((name + "/ours/" + std::to_string(n)).c_str(),
                                       [in, sharp](benchmark::State& state) {
                                         for (auto _ : state) {
                                           T2DElemList dest;
                                           OffsetContour(in->left, dest, in->pos, 0, sharp, 5);
                                           benchmark::DoNotOptimize(dest.Count());
                                         }
                                       })
              ->Unit(benchmark::kMillisecond);
          benchmark::RegisterBenchmark((name + "/clipper/" + std::to_string(n)).c_str(),
                                       [in, outward, sharp](benchmark::State& state) {
                                         for (auto _ : state) {
                                           benchmark::DoNotOptimize(
                                               ClipperOffset(in->paths, outward, sharp, 5).size());
                                         }
                                       })
              ->Unit(benchmark::kMillisecond);
        }
      }
    }
  }
}

// Noisy outlines (vertices jittered by 5 % of an edge) offset by 8 edge lengths and by
// 2 drawing units (64 edge lengths at 20,000 vertices). The elements of our chained
// contour and the library's vertices are printed once per case.
void RegisterJitteredOffsets()
{
  for (const bool far : {false, true}) {
    for (const bool outward : {false, true}) {
      for (const bool sharp : {true, false}) {
        for (const int n : {1000, 5000, 20000}) {
          auto in = Shared<TOffsetInput>();
          BuildJitteredSource(n, 0.05, 2500 + static_cast<uint64_t>(n), in->src);
          const double dist = far ? 2 : 8 * JitteredEdge(n);
          in->paths = FlattenOperand(in->src);
          OrientOffsetSource(in->src, outward, dist, in->left, in->pos);
          const std::string name = std::string("Offset/Jittered") + (far ? "By2" : "By8Edges") + "/" +
                                   (outward ? "Outward" : "Inward") + (sharp ? "Sharp" : "Rounded");
          benchmark::RegisterBenchmark((name + "/ours/" + std::to_string(n)).c_str(),
                                       [in, sharp, dist](benchmark::State& state) {
                                         int count = 0;
                                         for (auto _ : state) {
                                           T2DElemList dest;
                                           OffsetContour(in->left, dest, in->pos, 0, sharp, dist);
                                           count = dest.Count();
                                         }
                                         state.counters["elements"] = count;
                                       })
              ->Unit(benchmark::kMillisecond);
          benchmark::RegisterBenchmark((name + "/clipper/" + std::to_string(n)).c_str(),
                                       [in, outward, sharp, dist](benchmark::State& state) {
                                         size_t count = 0;
                                         for (auto _ : state) {
                                           const ClipperLib::Paths out = ClipperOffset(in->paths, outward, sharp, dist);
                                           count = 0;
                                           for (const auto& path : out) {
                                             count += path.size();
                                           }
                                         }
                                         state.counters["elements"] = static_cast<double>(count);
                                       })
              ->Unit(benchmark::kMillisecond);
        }
      }
    }
  }
}

// Nested squares given innermost first, every other one clockwise.
void AddNestedSquares(T2DElemList& list, int n)
{
  for (int i = 0; i < n; ++i) {
    T2DElemList* one = list.AddNewList();
    const double h = 1.0 + i;
    one->AddRectangle(-h, -h, h, h);
    if (i % 2 == 1) {
      one->InvertDirection();
    }
  }
}

void RegisterOrdering()
{
  for (const int n : {200, 2000, 5000}) {
    auto in = Shared<TOffsetInput>();
    AddNestedSquares(in->src, n);
    for (int i = 0; i < in->src.Count(); ++i) {
      in->paths.push_back(Flatten(in->src[i]->AsList()));
    }
    benchmark::RegisterBenchmark(("Order/NestedSquares/Levels/ours/" + std::to_string(n)).c_str(),
                                 [in](benchmark::State& state) {
                                   for (auto _ : state) {
                                     TContoursList contours;
                                     contours.AddAndOrder(in->src);
                                     benchmark::DoNotOptimize(contours.Count());
                                   }
                                 })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Order/NestedSquares/Tree/ours/" + std::to_string(n)).c_str(),
                                 [in](benchmark::State& state) {
                                   // The row times a nesting: the squares form one tree.
                                   TNestedContour check;
                                   check.OrderContoursRecursive(in->src);
                                   if (check.ChildCount() != 1) {
                                     state.SkipWithError("the squares do not nest");
                                   }
                                   for (auto _ : state) {
                                     TNestedContour root;
                                     root.OrderContoursRecursive(in->src);
                                     benchmark::DoNotOptimize(root.ChildCount());
                                   }
                                 })
        ->Unit(benchmark::kMillisecond);
    // The library's tree of the even-odd regions is its nesting.
    for (const char* what : {"Levels", "Tree"}) {
      benchmark::RegisterBenchmark((std::string("Order/NestedSquares/") + what + "/clipper/" + std::to_string(n)).c_str(),
                                   [in](benchmark::State& state) {
                                     for (auto _ : state) {
                                       ClipperLib::Clipper clipper;
                                       clipper.AddPaths(in->paths, ClipperLib::ptSubject, true);
                                       ClipperLib::PolyTree tree;
                                       clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftEvenOdd);
                                       benchmark::DoNotOptimize(tree.Total());
                                     }
                                   })
          ->Unit(benchmark::kMillisecond);
    }
    // The floor: sorting the contours by area alone.
    benchmark::RegisterBenchmark(("Order/NestedSquares/AreaSort/clipper/" + std::to_string(n)).c_str(),
                                 [in](benchmark::State& state) {
                                   for (auto _ : state) {
                                     std::vector<std::pair<double, int>> areas;
                                     for (size_t i = 0; i < in->paths.size(); ++i) {
                                       areas.emplace_back(std::fabs(ClipperLib::Area(in->paths[i])),
                                                          static_cast<int>(i));
                                     }
                                     std::sort(areas.begin(), areas.end());
                                     benchmark::DoNotOptimize(areas.data());
                                   }
                                 })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Order/NestedSquares/AreaSort/ours/" + std::to_string(n)).c_str(),
                                 [in](benchmark::State& state) {
                                   for (auto _ : state) {
                                     TContoursList contours;
                                     contours.AddAndOrder(in->src);
                                     benchmark::DoNotOptimize(contours.Count());
                                   }
                                 })
        ->Unit(benchmark::kMillisecond);
  }
}

// Keeps the time per iteration of every case, then prints the table of ratios and
// growth exponents.
class TRatioReporter : public TPeerReporter {
public:
  void PrintRatios() const
  {
    std::printf("\n%-44s %7s %11s %11s %8s\n", "case", "n", "ours ms", "clipper ms", "ratio");
    for (const auto& [key, ours] : FOurs) {
      const auto theirs = FTheirs.find(key);
      if (theirs == FTheirs.end()) {
        continue;
      }
      for (const auto& [n, t] : ours) {
        const auto other = theirs->second.find(n);
        if (other != theirs->second.end()) {
          std::printf("%-44s %7d %11.3f %11.3f %8.2f\n", key.c_str(), n, t * 1e3, other->second * 1e3,
                      t / other->second);
        }
      }
      std::printf("%-44s %7s %11s %11s   growth n^%.2f (ours) n^%.2f (clipper)\n", "", "", "", "", Growth(ours),
                  Growth(theirs->second));
    }
  }

protected:
  void Measured(const std::string& name, double seconds) override
  {
    for (const std::string side : {"ours", "clipper"}) {
      const size_t at = name.find("/" + side + "/");
      if (at == std::string::npos) {
        continue;
      }
      const std::string key = name.substr(0, at);
      const int n = std::stoi(name.substr(at + side.size() + 2));
      // The fastest repetition: the least disturbed by other work on the machine.
      auto& times = (side == "ours" ? FOurs : FTheirs)[key];
      const auto known = times.find(n);
      times[n] = known == times.end() ? seconds : std::min(known->second, seconds);
    }
  }

private:
  // The slope of log time over log size between the smallest and the largest size.
  static double Growth(const std::map<int, double>& times)
  {
    if (times.size() < 2) {
      return 0;
    }
    const auto& [n0, t0] = *times.begin();
    const auto& [n1, t1] = *times.rbegin();
    return std::log(t1 / t0) / std::log(static_cast<double>(n1) / n0);
  }

  std::map<std::string, std::map<int, double>> FOurs, FTheirs;
};

}  // namespace

int main(int argc, char** argv)
{
  RegisterBooleans();
  RegisterChainedBooleans();
  RegisterOffsets();
  RegisterJitteredOffsets();
  RegisterOrdering();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
