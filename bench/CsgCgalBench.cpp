// The mesh subtraction side by side with an independent corefinement library on turned,
// finely tessellated bodies: boxes and UV spheres of about 10,000 and 100,000 triangles
// each, and a coarse box with a fine sphere through one face. Both sides subtract the same operands; at the end the ratio of the times (ours /
// theirs) is printed for every case with the closedness and the volume of each result.
// Ours is timed from filling the operands to the meshes written back, as callers use it;
// the library's operands are built outside the timing and copied anew for each run
// (it changes them in place).
//   build/default/bench/bench_csg_cgal [--benchmark_filter=...]
#include "kernel3d/CSG.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/SolidBody.h"
#include "kernel3d/tests/CSGTestSupport.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Surface_mesh.h>
#include "PeerReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace PMP = CGAL::Polygon_mesh_processing;
using TKernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using TCgalMesh = CGAL::Surface_mesh<TKernel::Point_3>;

struct TCase {
  std::string Name;
  int Triangles;  // about, per operand
  std::function<void(TSolidBody*)> MakeA, MakeB;
};

void Turn(TSolidBody* Body, const TVector3d& Position, double X, double Y, double Z)
{
  Body->RotateX(X);
  Body->RotateY(Y);
  Body->RotateZ(Z);
  Body->SetPosition(Position);
  Body->SizeChanged();
}

// Boxes of 12 N^2 triangles overlapping at a corner, turned apart; spheres of
// 2 S (S / 2) triangles biting into each other; a box of 12 triangles and a sphere.
std::vector<TCase> Cases()
{
  std::vector<TCase> cases;
  for (const auto& sized : {std::pair{29, 10000}, std::pair{91, 100000}}) {
    const int n = sized.first, size = sized.second;
    cases.push_back({"TurnedBoxes", size,
                     [n](TSolidBody* b) {
                       AddGridBox(b->AddTriList(), {0, 0, 0}, {1000, 1000, 1000}, n);
                       Turn(b, {0, 0, 0}, 0.31, -0.47, 0.73);
                     },
                     [n](TSolidBody* b) {
                       AddGridBox(b->AddTriList(), {0, 0, 0}, {1000, 1000, 1000}, n);
                       Turn(b, {480.3, 510.7, 530.1}, -0.21, 0.66, 0.12);
                     }});
  }
  for (const auto& sized : {std::pair{100, 10000}, std::pair{316, 100000}}) {
    const int slices = sized.first, size = sized.second, stacks = slices / 2 + 1;
    cases.push_back({"TurnedSpheres", size,
                     [=](TSolidBody* b) {
                       AddUVSphere(b->AddTriList(), {0, 0, 0}, 100, slices, stacks);
                       Turn(b, {0, 0, 0}, 0.2, 0.1, 0.3);
                     },
                     [=](TSolidBody* b) {
                       AddUVSphere(b->AddTriList(), {0, 0, 0}, 80, slices, stacks);
                       Turn(b, {61.3, 37.9, -22.1}, -0.7, 1.1, 0.4);
                     }});
  }
  // A coarse box drilled by a fine sphere: the cut closes inside single triangles,
  // which take a great many points each.
  cases.push_back({"SphereInCoarseBox", 100000,
                   [](TSolidBody* b) {
                     AddGridBox(b->AddTriList(), {0, 0, 0}, {300, 300, 300}, 1);
                     Turn(b, {0, 0, 0}, 0.2, 0.3, 0.1);
                   },
                   [](TSolidBody* b) {
                     AddUVSphere(b->AddTriList(), {0, 0, 0}, 80, 316, 159);
                     Turn(b, {120.3, 140.1, 291.7}, 0.5, 0.2, -0.4);
                   }});
  return cases;
}

TCgalMesh ToCgal(TSolidBody* Body)
{
  TCgalMesh mesh;
  std::map<std::tuple<double, double, double>, TCgalMesh::Vertex_index> ids;
  auto id = [&](const TVector3d& p) {
    auto [it, fresh] = ids.try_emplace({p.x, p.y, p.z});
    if (fresh) {
      it->second = mesh.add_vertex(TKernel::Point_3(p.x, p.y, p.z));
    }
    return it->second;
  };
  for (const T3DTriangle& t : GlobalTriangles({Body})) {
    mesh.add_face(id(t.Vertex1), id(t.Vertex2), id(t.Vertex3));
  }
  return mesh;
}

// What each side's last result was, printed with the ratios.
struct TOutcome {
  double Seconds = 0;
  int Triangles = 0;
  double Volume = 0;
  std::string Closed;
};
std::map<std::string, TOutcome> Ours, Theirs;

std::string Key(const TCase& c) { return c.Name + "/" + std::to_string(c.Triangles); }

void RunOurs(benchmark::State& state, const TCase& c)
{
  TDesigner3D ds;
  TSolidBody *a = nullptr, *b = nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    ds.Model()->Clear();
    a = TObject3D::CreateOwned<TSolidBody>(ds.Model());
    b = TObject3D::CreateOwned<TSolidBody>(ds.Model());
    c.MakeA(a);
    c.MakeB(b);
    state.ResumeTiming();
    TCSGOperator op;
    op.Operand1()->AddObject(a);
    op.Operand2()->AddObject(b);
    benchmark::DoNotOptimize(op.Apply());
  }
  const TClosure closure = MeshClosure({a, b});
  TOutcome& o = Ours[Key(c)];
  o.Triangles = a->TriCount() + b->TriCount();
  o.Volume = MeshVolume({a, b});
  o.Closed = closure.Closed() ? "closed" : "OPEN (" + std::to_string(closure.Unpaired) + " edges)";
}

void RunTheirs(benchmark::State& state, const TCase& c)
{
  TDesigner3D ds;
  auto* a = TObject3D::CreateOwned<TSolidBody>(ds.Model());
  auto* b = TObject3D::CreateOwned<TSolidBody>(ds.Model());
  c.MakeA(a);
  c.MakeB(b);
  const TCgalMesh ma = ToCgal(a), mb = ToCgal(b);
  TCgalMesh out;
  bool done = false;
  for (auto _ : state) {
    state.PauseTiming();
    TCgalMesh wa = ma, wb = mb;
    out.clear();
    state.ResumeTiming();
    done = PMP::corefine_and_compute_difference(wa, wb, out);
    benchmark::DoNotOptimize(done);
  }
  TOutcome& o = Theirs[Key(c)];
  o.Triangles = static_cast<int>(out.number_of_faces());
  o.Volume = done ? CGAL::to_double(PMP::volume(out)) : 0;
  o.Closed = !done ? "failed" : (CGAL::is_closed(out) ? "closed" : "OPEN");
}

// Keeps the fastest time per iteration of every case.
class TRatioReporter : public TPeerReporter {
protected:
  void Measured(const std::string& name, double seconds) override
  {
    for (auto [side, outcomes] : {std::pair{"/ours", &Ours}, std::pair{"/cgal", &Theirs}}) {
      const size_t at = name.find(side);
      if (at != std::string::npos) {
        TOutcome& o = (*outcomes)[name.substr(0, at)];
        o.Seconds = o.Seconds > 0 ? std::min(o.Seconds, seconds) : seconds;
      }
    }
  }
};

void PrintRatios()
{
  std::printf("\n%-22s %10s %10s %7s  %-10s %-10s %16s %16s\n", "case", "ours ms", "cgal ms", "ratio", "ours", "cgal",
              "ours volume", "cgal volume");
  for (const auto& [key, ours] : Ours) {
    const auto theirs = Theirs.find(key);
    if (theirs == Theirs.end() || ours.Seconds <= 0 || theirs->second.Seconds <= 0) {
      continue;
    }
    const TOutcome& t = theirs->second;
    std::printf("%-22s %10.1f %10.1f %7.2f  %-10s %-10s %16.6f %16.6f\n", key.c_str(), ours.Seconds * 1e3,
                t.Seconds * 1e3, ours.Seconds / t.Seconds, ours.Closed.c_str(), t.Closed.c_str(), ours.Volume,
                t.Volume);
  }
}

}  // namespace

int main(int argc, char** argv)
{
  for (const TCase& c : Cases()) {
    const std::string key = Key(c);
    benchmark::RegisterBenchmark((key + "/ours").c_str(), [c](benchmark::State& s) { RunOurs(s, c); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((key + "/cgal").c_str(), [c](benchmark::State& s) { RunTheirs(s, c); })
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios();
  benchmark::Shutdown();
  return 0;
}
