// Rays per second of the ray tracer's KD tree beside Embree 3's single-ray queries on the
// same triangles and rays: primary rays of a 1024 x 768 picture and shadow rays from
// their hits towards a light, on the six-drawer niche of the drawer bench and on a noisy
// terrain of about a million triangles, with one thread and with all. For shadow rays
// Embree is given a filter that drops back faces as our tests do, so that both answer the
// same rays; primary rays and picking, which meet a front face first wherever they hit,
// go to plain Embree, whose hits are the same (the table prints both counts). Then
// picking: the model's own ray query (through its index, and by the plain walk down the
// object tree on a sample of the rays) beside Embree, on the terrain and on a model of
// 1,000 boxes in nested groups. Then the seconds one shaded picture takes, with
// anti-aliasing off and on. Prints each row beside its peer with the aim at the end (the
// medians of the repetitions: --benchmark_repetitions=5 on a loaded machine).
#include "boxes/BoxesSetupParams.h"
#include "boxes/DrawerMaker.h"
#include "boxes/tests/BoxTestSupport.h"
#include "furniture/RegisterFurnitureClasses.h"
#include "geometry/RandomSource.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/Model3D.h"
#include "kernel3d/TriMesh.h"
#include "view3d/RayCast.h"

#include "bench/PeerReporter.h"

#include <embree3/rtcore.h>
#include <tbb/task_arena.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <thread>

namespace {

constexpr int PictureWidth = 1024, PictureHeight = 768;

int AllThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

// Runs Body(i) for i in 0..Count-1 on Threads threads, in interleaved blocks of 64.
template <class F>
void Parallel(int Threads, size_t Count, const F& Body)
{
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (;;) {
      const size_t start = next.fetch_add(64);
      if (start >= Count)
        return;
      for (size_t i = start; i < std::min(Count, start + 64); ++i)
        Body(i);
    }
  };
  if (Threads == 1) {
    work();
    return;
  }
  std::vector<std::thread> pool;
  for (int t = 0; t < Threads; ++t)
    pool.emplace_back(work);
  for (std::thread& t : pool)
    t.join();
}

// What Embree's filter reads: the face normals of our records, by primitive, and how
// far a normal must face the ray.
struct TFacing {
  std::vector<TVector3d> Normals;
};

struct TFacingContext {
  RTCIntersectContext Context;
  const TFacing* Facing;
  // A hit counts when normal . direction is below this.
  double Below;
};

// Drops the hits on back faces, as our triangle tests do.
void DropBackFaces(const RTCFilterFunctionNArguments* Args)
{
  const auto* ctx = reinterpret_cast<const TFacingContext*>(Args->context);
  for (unsigned i = 0; i < Args->N; ++i) {
    if (Args->valid[i] == 0)
      continue;
    const TVector3d& n = ctx->Facing->Normals[RTCHitN_primID(Args->hit, Args->N, i)];
    const double d = n.x * RTCRayN_dir_x(Args->ray, Args->N, i) + n.y * RTCRayN_dir_y(Args->ray, Args->N, i) +
                     n.z * RTCRayN_dir_z(Args->ray, Args->N, i);
    if (!(d < ctx->Below))
      Args->valid[i] = 0;
  }
}

struct TScene {
  std::string Name;
  TFacing Facing;
  std::unique_ptr<TDesigner3D> DS;
  std::unique_ptr<TRayTraceCore> Core;
  int Triangles = 0;
  TVector3d Min, Max;
  std::vector<TRCRayInfo> Primary, Shadow;
  RTCDevice Device = nullptr;
  // With the back-face filter (shadow rays) and without (primary rays, picking).
  RTCScene Embree = nullptr, EmbreePlain = nullptr;
  double BuildSeconds = 0, EmbreeBuildSeconds = 0;
  // Every 16th primary ray, for picking; the seconds of the first pick, which makes the
  // model's index.
  std::vector<TRCRayInfo> Pick;
  double PickIndexSeconds = 0;
};

// The rays of a pinhole camera looking at the scene's box from the front, above and left.
void MakeRays(TScene& S)
{
  const TVector3d centre = (S.Min + S.Max) / 2.0;
  const double radius = (S.Max - S.Min).Length() / 2;
  const TVector3d eye = centre + TVector3d(-0.9, -1.6, 1.1).NormalizeVec() * (radius * 2.2);
  const TVector3d fwd = (centre - eye).NormalizeVec();
  const TVector3d right = (fwd / TVector3d(0, 0, 1)).NormalizeVec(), up = right / fwd;
  const double tanHalf = std::tan(22.5 * 3.14159265358979 / 180);
  const double aspect = static_cast<double>(PictureWidth) / PictureHeight;
  S.Primary.clear();
  for (int y = 0; y < PictureHeight; ++y)
    for (int x = 0; x < PictureWidth; ++x) {
      const double sx = (2.0 * (x + 0.5) / PictureWidth - 1) * tanHalf * aspect;
      const double sy = (2.0 * (y + 0.5) / PictureHeight - 1) * tanHalf;
      TRCRayInfo r;
      r.Pos = eye;
      r.Dir = (fwd + right * sx + up * sy).NormalizeVec();
      r.Distance = radius * 10;
      r.XScreen = x;
      r.YScreen = y;
      S.Primary.push_back(r);
    }
  // Shadow rays from every primary hit towards a light above the scene.
  const TVector3d light = centre + TVector3d(0.4, -0.3, 1).NormalizeVec() * (radius * 1.5);
  S.Shadow.clear();
  for (TRCRayInfo r : S.Primary)
    if (S.Core->KDTree()->RayCastIntersect(r)) {
      const TVector3d p = r.Pos + r.Dir * r.Distance;
      TRCRayInfo s;
      s.Pos = p;
      s.Dir = (light - p).NormalizeVec();
      s.Distance = (light - p).Length();
      s.TestShadowOnly = true;
      S.Shadow.push_back(s);
    }
}

// The scene's triangles in a new Embree scene of Device, not yet committed; with Filtered
// back faces are dropped.
RTCScene EmbreeScene(TScene& S, RTCDevice Device, bool Filtered)
{
  RTCScene scene = rtcNewScene(Device);
  TKDTree* tree = S.Core->KDTree();
  RTCGeometry g = rtcNewGeometry(Device, RTC_GEOMETRY_TYPE_TRIANGLE);
  auto* v = static_cast<float*>(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                                        3 * sizeof(float), static_cast<size_t>(S.Triangles) * 3));
  auto* idx = static_cast<unsigned*>(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                                             3 * sizeof(unsigned), static_cast<size_t>(S.Triangles)));
  size_t n = 0;
  S.Facing.Normals.clear();
  for (int m = 0; m < tree->MeshCount(); ++m)
    for (int i = 0; i < tree->Mesh(m)->TriCount(); ++i) {
      const TRTriangle* t = tree->Mesh(m)->GetTriangleAddr(i);
      S.Facing.Normals.push_back(t->Plane.N);
      for (int k = 0; k < 3; ++k) {
        v[9 * n + 3 * k] = static_cast<float>(t->V[k].x);
        v[9 * n + 3 * k + 1] = static_cast<float>(t->V[k].y);
        v[9 * n + 3 * k + 2] = static_cast<float>(t->V[k].z);
        idx[3 * n + k] = static_cast<unsigned>(3 * n + k);
      }
      ++n;
    }
  if (Filtered) {
    rtcSetGeometryIntersectFilterFunction(g, DropBackFaces);
    rtcSetGeometryOccludedFilterFunction(g, DropBackFaces);
  }
  rtcCommitGeometry(g);
  rtcAttachGeometry(scene, g);
  rtcReleaseGeometry(g);
  return scene;
}

void MakeEmbree(TScene& S)
{
  S.Device = rtcNewDevice(nullptr);
  S.Embree = EmbreeScene(S, S.Device, true);
  const auto start = std::chrono::steady_clock::now();
  rtcCommitScene(S.Embree);
  S.EmbreeBuildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  S.EmbreePlain = EmbreeScene(S, S.Device, false);
  rtcCommitScene(S.EmbreePlain);
}

void Finish(TScene& S)
{
  TKDTree* tree = S.Core->KDTree();
  S.Min.Make(HugeValue);
  S.Max.Make(-HugeValue);
  S.Triangles = 0;
  for (int m = 0; m < tree->MeshCount(); ++m) {
    S.Triangles += tree->Mesh(m)->TriCount();
    for (int i = 0; i < tree->Mesh(m)->TriCount(); ++i)
      for (const TVector3d& p : tree->Mesh(m)->GetTriangleAddr(i)->V)
        for (int a = 0; a < 3; ++a) {
          S.Min[a] = std::min(S.Min[a], p[a]);
          S.Max[a] = std::max(S.Max[a], p[a]);
        }
  }
  const auto start = std::chrono::steady_clock::now();
  tree->Build(true, IdentityMatrix);
  S.BuildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  TGLBackground bg(nullptr);
  bg.SetMode(bmFillColor);
  bg.SetColor(0xE0E0E0);
  S.Core->PrepareShading(bg, nullptr, PictureWidth, PictureHeight);
  S.Core->SetDistance((S.Max - S.Min).Length() * 10);
  MakeRays(S);
  MakeEmbree(S);
  for (size_t i = 0; i < S.Primary.size(); i += 16)
    S.Pick.push_back(S.Primary[i]);
  const auto pick = std::chrono::steady_clock::now();
  S.DS->Model()->RayModelIntersect(S.Pick[0].Pos, S.Pick[0].Dir, S.Pick[0].Distance, false);
  S.PickIndexSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - pick).count();
}

// A scene of one material, to be filled.
std::unique_ptr<TScene> NewScene(const char* Name, const char* Material, TColor Color, TMaterial*& Mt)
{
  auto s = std::make_unique<TScene>();
  s->Name = Name;
  s->DS = std::make_unique<TDesigner3D>(nullptr);
  Mt = s->DS->MtList()->AddMaterial(Material);
  Mt->SetColorUse(true);
  Mt->SetDiffuseColor(Color);
  return s;
}

// The filled scene with its tree, rays and Embree's scene.
std::unique_ptr<TScene> Ready(std::unique_ptr<TScene> S)
{
  S->Core = std::make_unique<TRayTraceCore>(S->DS.get());
  S->Core->AddObjects(S->DS->Model(), IdentityMatrix);
  Finish(*S);
  return S;
}

std::unique_ptr<TScene> Niche()
{
  RegisterFurnitureClasses();
  auto s = std::make_unique<TScene>();
  s->Name = "niche";
  s->DS = std::make_unique<TDesigner3D>(nullptr);
  TBoxParamsStandart type;
  type.SetDefaults();
  type.Name = "Ящик";
  box_test::RailsOf500(type, {37, 224, 96});
  type.Fasts().SetBottom(box_test::Screw());
  type.Fasts().SetFacade(box_test::Screw());
  TBoxesSetupParams setup;
  setup.SetDefaultsWithRecords();
  setup.Handles().HandleType = bhtCut;
  setup.BoxCount = 6;
  setup.CalcAccuracy = 1;
  setup.ForPreView = true;
  TBoxesMaker maker;
  maker.Gabarits = TRange3d::Create({0, 0, 0}, {600, 1400, 560});
  maker.Owner = s->DS->Model();
  maker.SetupParams = &setup;
  maker.Params = &type;
  maker.OnProgress = [](double, bool&, const std::string&) {};
  maker.MakeBoxes();
  s->DS->Model()->SizeChanged();
  return Ready(std::move(s));
}

// A noisy height field of 1000 x 500 quads (a million triangles) with a few boxes on it.
std::unique_ptr<TScene> Terrain()
{
  TMaterial* mt = nullptr;
  auto s = NewScene("terrain", "ground", 0x40A060, mt);
  auto* mesh = TObject3D::CreateOwned<TTriMesh>(s->DS->Model());
  TTriangleList* list = mesh->AddTriList(mt);
  const int nx = 1000, ny = 500;
  const double step = 2;
  TRandomSource rnd(42);
  std::vector<double> h(static_cast<size_t>(nx + 1) * (ny + 1));
  for (int y = 0; y <= ny; ++y)
    for (int x = 0; x <= nx; ++x)
      h[static_cast<size_t>(y) * (nx + 1) + x] =
          60 * std::sin(x * 0.013) * std::cos(y * 0.021) + 25 * std::sin(x * 0.07 + y * 0.05) + rnd.Value() * 3;
  auto p = [&](int x, int y) { return TVector3d(x * step, y * step, h[static_cast<size_t>(y) * (nx + 1) + x]); };
  list->SetCapacity(nx * ny * 2);
  for (int y = 0; y < ny; ++y)
    for (int x = 0; x < nx; ++x) {
      list->Add(p(x, y), p(x + 1, y), p(x + 1, y + 1));
      list->Add(p(x, y), p(x + 1, y + 1), p(x, y + 1));
    }
  mesh->SizeChanged();
  s->DS->Model()->SizeChanged();
  return Ready(std::move(s));
}

// 1,000 boxes of 12 triangles: 10 groups stacked in z, each of 10 rows of 10 boxes.
std::unique_ptr<TScene> Boxes()
{
  TMaterial* mt = nullptr;
  auto s = NewScene("boxes", "box", 0xA06040, mt);
  TModel3D* model = s->DS->Model();
  model->BeginUpdate();
  for (int g = 0; g < 10; ++g) {
    auto* group = TObject3D::CreateOwned<T3DObjectList>(model);
    group->SetPosition({0, 0, g * 100.0});
    for (int r = 0; r < 10; ++r) {
      auto* row = TObject3D::CreateOwned<T3DObjectList>(group);
      row->SetPosition({0, r * 100.0, 0});
      for (int b = 0; b < 10; ++b) {
        auto* mesh = TObject3D::CreateOwned<TTriMesh>(row);
        TTriangleList* list = mesh->AddTriList(mt);
        const TVector3d lo(b * 100.0, 0, 0), hi(b * 100.0 + 50, 50, 50);
        auto c = [&](int i) { return TVector3d{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}; };
        const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& f : faces) {
          list->Add(c(f[0]), c(f[1]), c(f[2]));
          list->Add(c(f[0]), c(f[2]), c(f[3]));
        }
        mesh->SizeChanged();
      }
    }
  }
  model->EndUpdate(true);
  return Ready(std::move(s));
}

constexpr int SceneCount = 3;

std::unique_ptr<TScene>& SceneSlot(int Index)
{
  static std::unique_ptr<TScene> scenes[SceneCount];
  return scenes[Index];
}

TScene& SceneOf(int Index)
{
  std::unique_ptr<TScene>& scene = SceneSlot(Index);
  if (!scene)
    scene = Index == 0 ? Niche() : (Index == 1 ? Terrain() : Boxes());
  return *scene;
}

// The plain walk down the object tree takes a sample of the picking rays (a step prime to
// the picture's width, so that the sample spreads over the picture).
constexpr size_t WalkStep = 257;

// Picking through the model's query: through its index, or (Walk) by the plain walk that
// the index replaces.
void PickOurs(benchmark::State& State, int Scene, bool Walk)
{
  TScene& s = SceneOf(Scene);
  TModel3D* model = s.DS->Model();
  const size_t step = Walk ? WalkStep : 1;
  TRayInfo ray;
  long hits = 0;
  for (auto _ : State) {
    hits = 0;
    for (size_t i = 0; i < s.Pick.size(); i += step) {
      const TRCRayInfo& r = s.Pick[i];
      if (Walk) {
        ray.SetPosition(r.Pos);
        ray.SetDirection(r.Dir);
        ray.SetDistance(r.Distance);
        ray.Start();
        model->T3DObjectList::RayIntersect(&ray);
        hits += ray.Intersected();
      } else {
        hits += model->RayModelIntersect(r.Pos, r.Dir, r.Distance, false)->Intersected();
      }
    }
  }
  State.counters["rays"] = static_cast<double>((s.Pick.size() + step - 1) / step);
  State.counters["hits"] = static_cast<double>(hits);
  State.counters["triangles"] = s.Triangles;
}

// Our ray for Embree, starting at TNear.
RTCRayHit EmbreeRay(const TRCRayInfo& In, float TNear)
{
  RTCRayHit rh;
  rh.ray.org_x = static_cast<float>(In.Pos.x);
  rh.ray.org_y = static_cast<float>(In.Pos.y);
  rh.ray.org_z = static_cast<float>(In.Pos.z);
  rh.ray.dir_x = static_cast<float>(In.Dir.x);
  rh.ray.dir_y = static_cast<float>(In.Dir.y);
  rh.ray.dir_z = static_cast<float>(In.Dir.z);
  rh.ray.tnear = TNear;
  rh.ray.tfar = static_cast<float>(In.Distance);
  rh.ray.time = 0;
  rh.ray.mask = 0xFFFFFFFF;
  rh.ray.id = 0;
  rh.ray.flags = 0;
  rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
  return rh;
}

// The processor seconds of the process so far: of a build on one thread its own time,
// whatever else the machine runs (Embree's build on one thread need not run on the
// calling one).
double ProcessSeconds()
{
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The seconds of a full tree build on Threads threads (0: one per processor), and the
// process's processor time per build ("cpu ms").
void BuildOurs(benchmark::State& State, int Scene, int Threads)
{
  TScene& s = SceneOf(Scene);
  TKDTree* tree = s.Core->KDTree();
  tree->SetBuildThreads(Threads);
  double cpu = 0;
  for (auto _ : State) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessSeconds();
    tree->Build(true, IdentityMatrix);
    cpu += ProcessSeconds() - cpuStart;
    State.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  tree->SetBuildThreads(0);
  State.counters["triangles"] = s.Triangles;
  State.counters["cpu ms"] = cpu * 1e3 / static_cast<double>(State.iterations());
}

void BuildEmbree(benchmark::State& State, int Scene, int Threads)
{
  TScene& s = SceneOf(Scene);
  RTCDevice device = rtcNewDevice(Threads > 0 ? ("threads=" + std::to_string(Threads)).c_str() : nullptr);
  double cpu = 0;
  for (auto _ : State) {
    RTCScene scene = EmbreeScene(s, device, true);
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessSeconds();
    if (Threads == 1) {
      // Embree's devices share TBB's workers, as many as the largest device asks for:
      // only an arena of one keeps this build on one thread.
      tbb::task_arena one(1);
      one.execute([&] { rtcCommitScene(scene); });
    } else {
      rtcCommitScene(scene);
    }
    cpu += ProcessSeconds() - cpuStart;
    State.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    rtcReleaseScene(scene);
  }
  rtcReleaseDevice(device);
  State.counters["triangles"] = s.Triangles;
  State.counters["cpu ms"] = cpu * 1e3 / static_cast<double>(State.iterations());
}

// Plain Embree's nearest hit on the same rays.
void PickEmbree(benchmark::State& State, int Scene)
{
  TScene& s = SceneOf(Scene);
  long hits = 0;
  for (auto _ : State) {
    hits = 0;
    for (const TRCRayInfo& in : s.Pick) {
      RTCIntersectContext context;
      rtcInitIntersectContext(&context);
      RTCRayHit rh = EmbreeRay(in, 0);
      rtcIntersect1(s.EmbreePlain, &context, &rh);
      hits += rh.hit.geomID != RTC_INVALID_GEOMETRY_ID;
    }
  }
  State.counters["rays"] = static_cast<double>(s.Pick.size());
  State.counters["hits"] = static_cast<double>(hits);
  State.counters["triangles"] = s.Triangles;
}

void RaysOurs(benchmark::State& State, int Scene, bool Shadow, int Threads)
{
  TScene& s = SceneOf(Scene);
  const std::vector<TRCRayInfo>& rays = Shadow ? s.Shadow : s.Primary;
  TKDTree* tree = s.Core->KDTree();
  std::atomic<long> hits{0};
  for (auto _ : State) {
    hits = 0;
    Parallel(Threads, rays.size(), [&](size_t i) {
      TRCRayInfo r = rays[i];
      if (tree->RayCastIntersect(r))
        hits.fetch_add(1, std::memory_order_relaxed);
    });
  }
  State.counters["rays/s"] =
      benchmark::Counter(static_cast<double>(rays.size()), benchmark::Counter::kIsIterationInvariantRate);
  State.counters["hits"] = static_cast<double>(hits);
  State.counters["triangles"] = s.Triangles;
}

void RaysEmbree(benchmark::State& State, int Scene, bool Shadow, int Threads)
{
  TScene& s = SceneOf(Scene);
  const std::vector<TRCRayInfo>& rays = Shadow ? s.Shadow : s.Primary;
  std::atomic<long> hits{0};
  for (auto _ : State) {
    hits = 0;
    Parallel(Threads, rays.size(), [&](size_t i) {
      const TRCRayInfo& in = rays[i];
      RTCRayHit rh = EmbreeRay(in, static_cast<float>(Eps));
      if (Shadow) {
        TFacingContext facing;
        rtcInitIntersectContext(&facing.Context);
        facing.Facing = &s.Facing;
        facing.Below = -EpsSmall;
        rtcOccluded1(s.Embree, &facing.Context, &rh.ray);
        if (rh.ray.tfar < 0)
          hits.fetch_add(1, std::memory_order_relaxed);
      } else {
        // Plain: a primary ray meets a front face first wherever it hits.
        RTCIntersectContext plain;
        rtcInitIntersectContext(&plain);
        rtcIntersect1(s.EmbreePlain, &plain, &rh);
        if (rh.hit.geomID != RTC_INVALID_GEOMETRY_ID)
          hits.fetch_add(1, std::memory_order_relaxed);
      }
    });
  }
  State.counters["rays/s"] =
      benchmark::Counter(static_cast<double>(rays.size()), benchmark::Counter::kIsIterationInvariantRate);
  State.counters["hits"] = static_cast<double>(hits);
  State.counters["triangles"] = s.Triangles;
}

// One shaded picture through the tracing core: every line, then (with AA) the lines'
// re-sampling as the workers do it.
void Picture(benchmark::State& State, int Scene, bool AA, int Threads)
{
  TScene& s = SceneOf(Scene);
  TRayTraceCore* core = s.Core.get();
  std::vector<TColor> pixels(static_cast<size_t>(PictureWidth) * PictureHeight);
  for (auto _ : State) {
    Parallel(Threads, pixels.size(), [&](size_t i) { pixels[i] = core->TraceRay(s.Primary[i]); });
    if (!AA)
      continue;
    std::atomic<int> next{2};
    auto work = [&](uint64_t Seed) {
      TRandomSource rnd(Seed);
      std::array<std::vector<TColor>, 5> lines;
      for (int y = next++; y <= PictureHeight - 3; y = next++) {
        for (int k = 0; k < 5; ++k)
          lines[static_cast<size_t>(k)].assign(pixels.begin() + static_cast<long>(y - 2 + k) * PictureWidth,
                                               pixels.begin() + static_cast<long>(y - 1 + k) * PictureWidth);
        SuperSampleLine(lines, PictureWidth, [&](int X, int Grid) {
          const TRCRayInfo& r0 = s.Primary[static_cast<size_t>(y) * PictureWidth + X];
          int sum[3] = {0, 0, 0}, n = 0;
          for (int d = 0; d < (2 * Grid + 1) * (2 * Grid + 1); ++d) {
            TRCRayInfo r = r0;
            r.Dir = (r.Dir + TVector3d(rnd.Value() - 0.5, rnd.Value() - 0.5, 0) * 0.001).NormalizeVec();
            const TColor c = core->TraceRay(r);
            sum[0] += RedOf(c);
            sum[1] += GreenOf(c);
            sum[2] += BlueOf(c);
            ++n;
          }
          return RgbColor(sum[0] / n, sum[1] / n, sum[2] / n);
        });
      }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < Threads; ++t)
      pool.emplace_back(work, static_cast<uint64_t>(t + 1));
    for (std::thread& t : pool)
      t.join();
  }
  State.counters["triangles"] = s.Triangles;
}

// The median of the repetitions of a case.
double Median(std::vector<double> V)
{
  if (V.empty())
    return std::nan("");
  std::sort(V.begin(), V.end());
  const size_t n = V.size();
  return n % 2 ? V[n / 2] : (V[n / 2 - 1] + V[n / 2]) / 2;
}

// The aim of a ratio over the peer: at most 3 on one thread, 2 on all.
double AimOf(bool OneThread) { return OneThread ? 3 : 2; }

const char* Verdict(double Ratio, double Aim) { return std::isnan(Ratio) ? "" : (Ratio <= Aim ? "met" : "missed"); }

class TRatioReporter : public TPeerReporter {
public:
  void ReportRuns(const std::vector<Run>& Runs) override
  {
    TPeerReporter::ReportRuns(Runs);
    for (const Run& run : Runs) {
      if (run.error_occurred || run.iterations == 0 || run.run_type != Run::RT_Iteration)
        continue;
      const std::string name = run.benchmark_name();
      const auto hits = run.counters.find("hits");
      if (hits != run.counters.end() && (name.compare(0, 5, "Rays/") == 0 || name.compare(0, 5, "Pick/") == 0)) {
        // "<peer>/<scene>/<kind>/<threads>" of rays, "<peer>/<scene>" of picking.
        size_t cut = 4;
        for (int part = 0; part < (name[0] == 'R' ? 4 : 2) && cut != std::string::npos; ++part)
          cut = name.find('/', cut + 1);
        FHits[name.substr(5, cut == std::string::npos ? std::string::npos : cut - 5)] = hits->second.value;
      }
      const auto cpu = run.counters.find("cpu ms");
      if (name.compare(0, 6, "Build/") == 0 && cpu != run.counters.end()) {
        const size_t a = name.find('/'), b = name.find('/', a + 1), c = name.find('/', b + 1), d = name.find('/', c + 1);
        FBuildCpu[name.substr(b + 1, d == std::string::npos ? std::string::npos : d - b - 1)]
                 [name.substr(a + 1, b - a - 1)]
                     .push_back(cpu->second.value * 1e-3);
      }
    }
  }

  // Each row beside its peer (medians of the repetitions) with the aim: ratios of our
  // time over the peer's, the wall clock's and, on one thread, the processor's, which a
  // loaded machine disturbs less.
  void PrintRatios() const
  {
    std::printf("\n%-26s %12s %13s %9s %8s %10s %6s %-8s %10s %10s\n", "rays", "ours Mray/s", "embree Mray/s",
                "ours ms", "ratio", "cpu ratio", "aim", "", "ours hits", "embr hits");
    for (const auto& [key, ours] : FOurs) {
      const auto other = FEmbree.find(key);
      if (other == FEmbree.end())
        continue;
      const bool one = key.size() >= 2 && key.compare(key.size() - 2, 2, "/1") == 0;
      const double o = Median(ours), e = Median(other->second);
      const double cpu = one ? Median(FCpu.at("ours/" + key)) / Median(FCpu.at("embree/" + key)) : std::nan("");
      const double ratio = o / e, aim = AimOf(one);
      std::printf("%-26s %12.2f %13.2f %9.1f %8.2f %10.2f %6s %-8s %10.0f %10.0f\n", key.c_str(),
                  FRays.at(key) / o / 1e6, FRays.at(key) / e / 1e6, o * 1e3, ratio, cpu, one ? "<= 3" : "<= 2",
                  Verdict(ratio, aim), Hits("ours/" + key), Hits("embree/" + key));
    }
    if (!FBuild.empty()) {
      std::printf("\n%-26s %12s %13s %9s %8s %10s %6s\n", "tree build", "ours ms", "embree ms", "", "ratio",
                  "cpu ratio", "aim");
      for (const auto& [key, times] : FBuild) {
        if (!times.count("ours") || !times.count("embree"))
          continue;
        const bool one = key.size() >= 2 && key.compare(key.size() - 2, 2, "/1") == 0;
        const double o = Median(times.at("ours")), e = Median(times.at("embree"));
        double cpu = std::nan("");
        const auto c = FBuildCpu.find(key);
        if (one && c != FBuildCpu.end() && c->second.count("ours") && c->second.count("embree"))
          cpu = Median(c->second.at("ours")) / Median(c->second.at("embree"));
        const double ratio = o / e;
        std::printf("%-26s %12.3f %13.3f %9s %8.2f %10.2f %6s  %s\n", key.c_str(), o * 1e3, e * 1e3, "", ratio, cpu,
                    one ? "<= 3" : "<= 2", Verdict(ratio, AimOf(one)));
      }
    }
    if (!FPick.empty()) {
      std::printf("\n%-12s %14s %14s %14s %10s %10s %10s %6s %-8s %10s %10s\n", "picking", "ours us/ray",
                  "embree us/ray", "walk us/ray", "ratio", "cpu ratio", "walk ratio", "aim", "", "ours hits",
                  "embr hits");
      for (const auto& entry : FPick) {
        // Named copies of the pair's parts: a lambda may not capture a structured binding in clang 14.
        const std::string& scene = entry.first;
        const auto& times = entry.second;
        const auto at = [&](const std::string& Peer) {
          const auto it = times.find(Peer);
          return it == times.end() ? std::nan("") : Median(it->second);
        };
        const double ours = at("ours"), embree = at("embree"), walk = at("walk");
        const double cpu = at("cpu ours") / at("cpu embree");
        std::printf("%-12s %14.3f %14.3f %14.3f %10.2f %10.2f %10.2f %6s %-8s %10.0f %10.0f\n", scene.c_str(),
                    ours * 1e6, embree * 1e6, walk * 1e6, ours / embree, cpu, walk / embree, "<= 2",
                    Verdict(ours / embree, 2), Hits("ours/" + scene), Hits("embree/" + scene));
      }
    }
    // Only the scenes the chosen cases have made.
    for (int i = 0; i < SceneCount; ++i) {
      if (!SceneSlot(i))
        continue;
      const TScene& s = *SceneSlot(i);
      std::printf("%s: %d triangles, %zu primary rays, %zu shadow rays; tree built in %.3f s, Embree's in %.3f s, "
                  "the pick index in %.3f s\n",
                  s.Name.c_str(), s.Triangles, s.Primary.size(), s.Shadow.size(), s.BuildSeconds, s.EmbreeBuildSeconds,
                  s.PickIndexSeconds);
    }
  }

protected:
  void MeasuredCpu(const std::string& Name, double Seconds) override
  {
    const size_t a = Name.find('/'), b = Name.find('/', a + 1);
    if (Name.compare(0, a, "Pick") == 0) {
      const std::string scene = Name.substr(b + 1, Name.find('/', b + 1) - b - 1);
      FPick[scene]["cpu " + Name.substr(a + 1, b - a - 1)].push_back(Seconds);
      return;
    }
    // "Rays/<peer>/<scene>/<kind>/<threads>/..." under "<peer>/<scene>/<kind>/<threads>"
    size_t cut = b;
    for (int part = 0; part < 3 && cut != std::string::npos; ++part)
      cut = Name.find('/', cut + 1);
    FCpu[Name.substr(a + 1, cut == std::string::npos ? std::string::npos : cut - a - 1)].push_back(Seconds);
  }

  void Measured(const std::string& Name, double Seconds) override
  {
    // "Rays/<peer>/<scene>/<kind>/<threads>", "Pick/<peer>/<scene>"
    const size_t a = Name.find('/'), b = Name.find('/', a + 1);
    if (Name.compare(0, a, "Build") == 0) {
      // "Build/<peer>/<scene>/<threads>/..."
      const size_t c = Name.find('/', b + 1), d = Name.find('/', c + 1);
      FBuild[Name.substr(b + 1, d == std::string::npos ? std::string::npos : d - b - 1)][Name.substr(a + 1, b - a - 1)]
          .push_back(Seconds);
      return;
    }
    if (Name.compare(0, a, "Pick") == 0) {
      const std::string peer = Name.substr(a + 1, b - a - 1);
      const std::string scene = Name.substr(b + 1, Name.find('/', b + 1) - b - 1);
      const TScene& s = SceneOf(scene == "boxes" ? 2 : 1);
      const size_t rays = peer == "walk" ? (s.Pick.size() + WalkStep - 1) / WalkStep : s.Pick.size();
      FPick[scene][peer].push_back(Seconds / static_cast<double>(rays));
      return;
    }
    if (Name.compare(0, a, "Rays") != 0)
      return;
    const std::string peer = Name.substr(a + 1, b - a - 1);
    // Without the suffixes the library adds (min_time, real_time).
    std::string key = Name.substr(b + 1);
    size_t cut = 0;
    for (int part = 0; part < 3 && cut != std::string::npos; ++part)
      cut = key.find('/', cut == 0 && part == 0 ? 0 : cut + 1);
    if (cut != std::string::npos)
      key.resize(cut);
    const int scene = key.compare(0, 5, "niche") == 0 ? 0 : 1;
    const bool shadow = key.find("shadow") != std::string::npos;
    FRays[key] = static_cast<double>(shadow ? SceneOf(scene).Shadow.size() : SceneOf(scene).Primary.size());
    (peer == "ours" ? FOurs : FEmbree)[key].push_back(Seconds);
  }

private:
  double Hits(const std::string& Key) const
  {
    const auto it = FHits.find(Key);
    return it == FHits.end() ? std::nan("") : it->second;
  }
  // The hits of the last run of each case, by "<peer>/<scene>[/<kind>/<threads>]".
  std::map<std::string, double> FHits;
  // Seconds per iteration of each repetition.
  std::map<std::string, std::vector<double>> FOurs, FEmbree, FCpu;
  std::map<std::string, double> FRays;
  // Of a tree build, by scene and threads, and peer: the wall clock's and the calling
  // thread's processor seconds.
  std::map<std::string, std::map<std::string, std::vector<double>>> FBuild, FBuildCpu;
  // Seconds per picking ray, by scene and peer.
  std::map<std::string, std::map<std::string, std::vector<double>>> FPick;
};

void Register()
{
  const char* scenes[2] = {"niche", "terrain"};
  for (int scene = 0; scene < 2; ++scene)
    for (bool shadow : {false, true})
      for (int threads : {1, AllThreads()}) {
        const std::string key = std::string(scenes[scene]) + (shadow ? "/shadow/" : "/primary/") +
                                (threads == 1 ? std::string("1") : "all" + std::to_string(threads));
        benchmark::RegisterBenchmark(("Rays/ours/" + key).c_str(), RaysOurs, scene, shadow, threads)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("Rays/embree/" + key).c_str(), RaysEmbree, scene, shadow, threads)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5)
            ->UseRealTime();
      }
  for (int scene = 0; scene < 2; ++scene)
    for (int threads : {1, 0}) {
      const std::string key = std::string(scenes[scene]) + "/" + (threads == 1 ? "1" : "all");
      benchmark::RegisterBenchmark(("Build/ours/" + key).c_str(), BuildOurs, scene, threads)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(scene == 0 ? 50 : 3)
          ->UseManualTime();
      benchmark::RegisterBenchmark(("Build/embree/" + key).c_str(), BuildEmbree, scene, threads)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(scene == 0 ? 50 : 3)
          ->UseManualTime();
    }
  for (int scene : {2, 1}) {
    const std::string name = scene == 2 ? "boxes" : "terrain";
    benchmark::RegisterBenchmark(("Pick/ours/" + name).c_str(), PickOurs, scene, false)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("Pick/embree/" + name).c_str(), PickEmbree, scene)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("Pick/walk/" + name).c_str(), PickOurs, scene, true)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime();
  }
  for (int scene = 0; scene < 2; ++scene)
    for (bool aa : {false, true})
      for (int threads : {1, AllThreads()})
        benchmark::RegisterBenchmark((std::string("Picture/") + scenes[scene] + (aa ? "/aa/" : "/noaa/") +
                                      std::to_string(threads))
                                         .c_str(),
                                     Picture, scene, aa, threads)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2)
            ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv)
{
  Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
