// The ray-trace scene of a control and its workers.
#include "view3d/RayCast.h"

#include "geometry/Matrix3D.h"
#include "kernel3d/Designer3D.h"
#include "kernel3d/MeshFilling.h"
#include "kernel3d/Model3D.h"
#include "services/Localization.h"
#include "view3d/GLControl.h"
#include "view3d/GLRenderer.h"
#include "view3d/RenderForm.h"

#include <QMetaObject>

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <sstream>

namespace {

// Refreshes of the view while tracing are at least this far apart.
constexpr uint32_t RefreshInterval = 500;
// The colour of the marker row of the next line in the control's picture.
constexpr TColor NextLineMarker = 0xFF0000;

// Sums the absolute differences of the three channels, so the result runs from 0 (equal) to 765
// (black against white). (100, 100, 100) against (150, 130, 100) gives 50 + 30 + 0 = 80.
int ColorDifference(TColor a, TColor b)
{
  return std::abs(RedOf(a) - RedOf(b)) + std::abs(GreenOf(a) - GreenOf(b)) + std::abs(BlueOf(a) - BlueOf(b));
}

}  // namespace

// FCurLine starts one past the top row, so the first task is line Height - 1. A height of 0 or
// less gives empty flag vectors, and GetTask then returns false at once.
TScanLines::TScanLines(int Height, bool AA)
    : FHeight(Height), FAA(AA), FCurLine(Height), FScanFlag(static_cast<size_t>(std::max(0, Height)), false),
      FAAFlag(static_cast<size_t>(std::max(0, Height)), false)
{
}

bool TScanLines::GetTask(int& Line, TTaskKind& Kind)
{
  bool open = false;
  if (FAA)
    for (int a = FHeight - 3; a >= FCurLine + 2; --a) {
      if (FAAFlag[static_cast<size_t>(a)])
        continue;
      // Reached for a line not yet super-sampled. If its window isn't fully traced, another worker
      // still holds one of those lines, and the flag later turns the end of the work into a wait.
      open = true;
      bool traced = true;
      for (int k = a - 2; k <= a + 2 && traced; ++k)
        traced = FScanFlag[static_cast<size_t>(k)];
      if (traced) {
        Line = a;
        // Marked at hand-out, not on completion, so the next caller can't get the same line while
        // it is being worked on.
        FAAFlag[static_cast<size_t>(a)] = true;
        Kind = tkSuperSample;
        return true;
      }
    }
  if (FCurLine > 0) {
    Line = --FCurLine;
    Kind = tkTrace;
    return true;
  }
  // No new line is left, but some lines still wait for neighbours being traced. Returning false
  // here would end this worker early and leave the remaining super-sampling to fewer workers.
  if (open) {
    Kind = tkWait;
    return true;
  }
  return false;
}

void SuperSampleLine(std::array<std::vector<TColor>, 5>& Lines, int Width,
                     const std::function<TColor(int X, int Grid)>& Resample)
{
  std::vector<TColor>& line = Lines[2];
  // The bounds keep i - 1 and i + 1 inside the row; a width below 5 leaves the loop empty.
  for (int x = 2; x <= Width - 3; ++x) {
    const size_t i = static_cast<size_t>(x);
    const TColor c = line[i];
    const int m = std::max({ColorDifference(c, line[i - 1]), ColorDifference(c, line[i + 1]),
                            ColorDifference(c, Lines[1][i]), ColorDifference(c, Lines[3][i])});
    // The larger threshold has to be tested first, since a difference above 200 also exceeds 75.
    if (m > 200)
      line[i] = Resample(x, 2);
    else if (m > 75)
      line[i] = Resample(x, 1);
  }
}

// ---- workers ----

TRayTraceThread::TRayTraceThread(TRayCastScene* Scene, int Index)
    : FScene(Scene), FIndex(Index), FRandom(TRandomSource::DefaultSeed + static_cast<uint64_t>(Index))
{
  // Sized from the scene's render width, so workers must be created after Prepare has settled that
  // width.
  for (auto& line : FColorData)
    line.resize(static_cast<size_t>(std::max(1, Scene->FRenderWidth)));
}

TRayTraceThread::~TRayTraceThread() { Terminate(); }

void TRayTraceThread::Start() { FThread = std::thread([this] { Execute(); }); }

void TRayTraceThread::Terminate()
{
  // The flag is read between tasks, so the wait in Join can last as long as the line in progress.
  // The caller must not hold a lock the worker still needs, such as FGetTaskLock.
  FTerminated = true;
  Join();
}

void TRayTraceThread::Join()
{
  // A thread that was never started or is already joined is skipped, so ThreadEnded can join a
  // worker whose destructor then comes here again.
  if (FThread.joinable())
    FThread.join();
}

void TRayTraceThread::Execute()
{
  {
    std::ostringstream id;
    id << std::this_thread::get_id();
    WriteDSLog("Thread started id = " + id.str());
  }
  // A failure has no caller here: it is logged and the trace stops, since the lines
  // this worker took would never be traced.
  try {
    Work();
  } catch (const std::exception& e) {
    WriteDSLog(std::string("Ray trace worker failed: ") + e.what());
    // With FRenderStopping set, GetTask returns false to the other workers too. Otherwise they
    // could wait forever for a neighbour line that this worker took and never marked as traced.
    const std::lock_guard<std::mutex> lock(FScene->FGetTaskLock);
    FScene->FRenderStopping = true;
  }
  std::ostringstream id;
  id << std::this_thread::get_id();
  WriteDSLog("Thread finished id = " + id.str());
  WriteDSLog("RT: Render: " + std::to_string(FRendered) + ", SuperSample: " + std::to_string(FSuperSampled));
  // Forced, so that lines stored since the last timed refresh become visible.
  FScene->UpdateResult(true);
  // The worker can't remove itself, as that would mean joining its own thread. The main thread
  // does it in ThreadEnded, where Join waits out whatever remains of this function.
  FScene->PostToMain([this](TRayCastScene* S) { S->ThreadEnded(this); });
}

void TRayTraceThread::Work()
{
  int line = 0, lines = 0;
  TTaskKind kind = tkTrace;
  while (!FTerminated && FScene->GetTask(line, kind, lines)) {
    if (kind != tkWait) {
      FScene->UpdateResult(false);
      FScene->PostToMain([lines](TRayCastScene* S) { S->ReportProgress(lines); });
    }
    if (kind == tkTrace) {
      // The order matters: the pixels must be stored before LineTraced sets the flag, because
      // another worker may start reading the row for super-sampling as soon as the flag is set.
      TraceLine(line);
      FScene->LineTraced(line);
      ++FRendered;
    } else if (kind == tkSuperSample) {
      SuperSampleLine(line);
      ++FSuperSampled;
    } else {
      // No lock is held here, so the workers tracing the missing neighbours can report their lines
      // before this one asks again.
      std::this_thread::yield();
    }
  }
}

void TRayTraceThread::TraceLine(int Y)
{
  const int w = FScene->FRenderWidth, h = FScene->FRenderHeight;
  // The row is traced into the worker's own buffer without a lock, and FPixelsLock is held just
  // for the copy. Pixel positions map to -1 up to just below 1: with w = 800, x = 400 gives 0.
  std::vector<TColor>& out = FColorData[2];
  for (int x = 0; x < w; ++x)
    out[static_cast<size_t>(x)] =
        FScene->TraceRay(FScene->PrimaryRay(-1 + 2.0 * x / w, 2.0 * Y / h - 1, x, Y, FScene->FFromViewer));
  const std::lock_guard<std::mutex> lock(FScene->FPixelsLock);
  for (int x = 0; x < w; ++x)
    FScene->SetPixel(x, Y, out[static_cast<size_t>(x)]);
}

void TRayTraceThread::SuperSampleLine(int Y)
{
  const int w = FScene->FRenderWidth;
  {
    const std::lock_guard<std::mutex> lock(FScene->FPixelsLock);
    for (int k = 0; k < 5; ++k)
      for (int x = 0; x < w; ++x)
        FColorData[static_cast<size_t>(k)][static_cast<size_t>(x)] = FScene->GetPixel(x, Y - 2 + k);
  }
  ::SuperSampleLine(FColorData, w, [&](int X, int Grid) { return Resample(X, Y, Grid); });
  const std::vector<TColor>& line = FColorData[2];
  const std::lock_guard<std::mutex> lock(FScene->FPixelsLock);
  for (int x = 0; x < w; ++x)
    FScene->SetPixel(x, Y, line[static_cast<size_t>(x)]);
}

// Averages a grid of 2R + 1 points a side around the pixel. Neighbouring pixels lie 2 / w apart,
// so the step is 0.425 pixel for R = 1 and 0.2 pixel for R = 2. The 3 x 3 weights add up to 16
// with 4 in the centre; the 25 points of the larger grid count equally.
TColor TRayTraceThread::Resample(int X, int Y, int R)
{
  static constexpr int Weights3[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
  const int w = FScene->FRenderWidth, h = FScene->FRenderHeight;
  const double stepx = (R == 1 ? 0.85 : 0.4) / w, stepy = (R == 1 ? 0.85 : 0.4) / h;
  const double sx0 = -1 + 2.0 * X / w, sy0 = 2.0 * Y / h - 1;
  int sum[3] = {0, 0, 0}, total = 0;
  for (int dy = -R; dy <= R; ++dy)
    for (int dx = -R; dx <= R; ++dx) {
      TColor c;
      if (dx == 0 && dy == 0) {
        // The centre was traced already and is reused, which leaves 8 or 24 new rays.
        c = FColorData[2][static_cast<size_t>(X)];
      } else {
        // Shifts the point by up to half a step either way. The random source belongs to the
        // worker, so no lock is needed.
        const double sx = sx0 + dx * stepx + (FRandom.Value() - 0.5) * stepx;
        const double sy = sy0 + dy * stepy + (FRandom.Value() - 0.5) * stepy;
        c = FScene->TraceRay(FScene->PrimaryRay(sx, sy, X, Y, FScene->FFromViewer));
      }
      const int weight = R == 1 ? Weights3[dy + 1][dx + 1] : 1;
      sum[0] += RedOf(c) * weight;
      sum[1] += GreenOf(c) * weight;
      sum[2] += BlueOf(c) * weight;
      total += weight;
    }
  return RgbColor(sum[0] / total, sum[1] / total, sum[2] / total);
}

// ---- the scene ----

TRayCastScene::TRayCastScene(TGLControl* Control)
    : TRayTraceCore(Control->DS()), FGL(Control), FAlive(std::make_shared<TRayCastScene*>(this)), FAliveWeak(FAlive)
{
}

TRayCastScene::~TRayCastScene()
{
  // Dropped first, so calls still queued for the main thread find no scene and do nothing.
  FAlive.reset();
  {
    const std::lock_guard<std::mutex> lock(FGetTaskLock);
    FRenderStopping = true;
  }
  // Workers must be joined here and not left to the members' destruction: the mutexes are declared
  // after FThreadList, so they would be destroyed before it while workers still used them.
  for (auto it = FThreadList.rbegin(); it != FThreadList.rend(); ++it)
    (*it)->Terminate();
  FThreadList.clear();
  FinishRender(true);
}

int TRayCastScene::CPUCount()
{
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 1;
}

uint32_t TRayCastScene::Ticks() const
{
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void TRayCastScene::PostToMain(std::function<void(TRayCastScene*)> Call)
{
  std::weak_ptr<TRayCastScene*> alive = FAliveWeak;
  QMetaObject::invokeMethod(
      FGL,
      [alive, call = std::move(Call)] {
        // The strong pointer is released on the main thread, where this call runs too, so the
        // scene can't vanish between the check and the call unless the call itself frees it.
        if (const auto scene = alive.lock())
          call(*scene);
      },
      Qt::QueuedConnection);
}

void TRayCastScene::Trace()
{
  if (FGL->Rendering())
    return;
  // Joins workers left from an earlier trace, so Prepare can replace the shared state without
  // locks.
  Stop();
  Prepare();
  const int cpus = CPUCount();
  WriteDSLog("CPUCount = " + std::to_string(cpus));
  if (cpus < 2)
    FMultiThread = false;
  WriteDSLog(std::string("Multithread = ") + (FMultiThread ? "-1" : "0"));
  const int n = FMultiThread ? cpus : 1;
  // Creates the whole set of workers before starting the first one; the list isn't touched by the
  // workers themselves.
  for (int i = 0; i < n; ++i)
    FThreadList.push_back(std::make_unique<TRayTraceThread>(this, i));
  for (int i = 0; i < n; ++i) {
    TRayTraceThread* t = FThreadList[static_cast<size_t>(i)].get();
    t->Start();
    if (FMultiThread) {
      cpu_set_t set;
      CPU_ZERO(&set);
      CPU_SET(i % 32, &set);
      if (pthread_setaffinity_np(t->Thread().native_handle(), sizeof(set), &set) != 0)
        WriteDSLog("Failed to set affinity mask to a thread");
    }
  }
}

void TRayCastScene::Prepare()
{
  TDesigner3D* ds = FGL->DS();
  WriteDSLog("Trace started");
  // A size of 0 or less takes the designer's. The result is stored, so a later trace uses it too
  // unless the size is set again.
  if (FRenderWidth <= 0)
    FRenderWidth = ds->Width();
  if (FRenderHeight <= 0)
    FRenderHeight = ds->Height();
  WriteDSLog("RenderWidth = " + std::to_string(FRenderWidth) + ", RenderHeight = " + std::to_string(FRenderHeight));
  PrepareShading(*FGL->Background(), FGL->Render(), FRenderWidth, FRenderHeight);
  const bool inControl = FRenderWidth == ds->Width() && FRenderHeight == ds->Height();
  if (inControl) {
    FGL->update();
    FGL->SetRendering(true);
    FGL->PrepareImage();
  } else {
    FRenderForm = new TRenderForm(FRenderWidth, FRenderHeight);
    FRenderForm->SetRendering(true);
    FRenderForm->SetPixelsLock(&FPixelsLock);
    FRenderForm->show();
    FGL->SetRendering(true);
  }
  FLastDrawTime = Ticks();
  if (!inControl) {
    const int w = ds->Width(), h = ds->Height();
    // The designer takes the picture's size for a moment, so that the matrix and the tree fit the
    // picture rather than the control. Its own size is put back before a worker starts.
    ds->SetWindowSize(FRenderWidth, FRenderHeight);
    TrMt = ds->CurTransformMatrix();
    FKDTree.Build(true, TrMt);
    ds->SetWindowSize(w, h);
  } else {
    TrMt = ds->CurTransformMatrix();
    FKDTree.Build(false, TrMt);
  }
  // PrimaryRay uses the inverse to bring picture points back into the model's space.
  NormalTrMt = MatrixInverse(TrMt);
  SetDistance((ds->PerspAspect() + 1) * ModelRadius);
  FFromViewer = !ds->Navigation();
  FLines = std::make_unique<TScanLines>(FRenderHeight, FAA);
  FRenderActive = true;
  FRenderStopping = false;
}

bool TRayCastScene::GetTask(int& Line, TTaskKind& Kind, int& Lines)
{
  const std::lock_guard<std::mutex> lock(FGetTaskLock);
  if (FRenderStopping || !FLines)
    return false;
  if (!FLines->GetTask(Line, Kind))
    return false;
  Lines = FLines->CurLine();
  // The row the next task traces shows a marker meanwhile.
  if (Kind == tkTrace && !RenderInWindow() && Line - 1 >= 0) {
    // Row Line - 1 can't be handed out while FGetTaskLock is held, so the marker never overwrites
    // traced pixels. The pixel lock is taken inside the task lock; taking them the other way round
    // elsewhere could deadlock.
    const std::lock_guard<std::mutex> pixels(FPixelsLock);
    FGL->FillLine(Line - 1, NextLineMarker);
  }
  return true;
}

void TRayCastScene::LineTraced(int Line)
{
  // The flags share storage in a vector<bool>, so even writes to different lines need the lock.
  const std::lock_guard<std::mutex> lock(FGetTaskLock);
  FLines->LineTraced(Line);
}

TColor TRayCastScene::GetPixel(int x, int y) const
{
  return FRenderForm ? FRenderForm->GetColor(x, y) : FGL->GetPixel(x, y);
}

void TRayCastScene::SetPixel(int x, int y, TColor Color)
{
  if (FRenderForm)
    FRenderForm->SetColor(x, y, Color);
  else
    FGL->SetPixel(x, y, Color);
}

void TRayCastScene::UpdateResult(bool Force)
{
  const std::lock_guard<std::mutex> lock(FUpdateResultLock);
  const uint32_t now = Ticks();
  // The unsigned difference stays right when the 32-bit tick count wraps. After a refresh at 1000,
  // a call at 1500 is still skipped and one at 1501 goes through.
  if (!Force && now - FLastDrawTime <= RefreshInterval)
    return;
  PostToMain([](TRayCastScene* S) { S->Invalidate(); });
  FLastDrawTime = now;
}

void TRayCastScene::Invalidate()
{
  FGL->update();
  if (FRenderForm)
    FRenderForm->UpdatePicture();
}

void TRayCastScene::ReportProgress(int Lines)
{
  if (!FOnProgress)
    return;
  // With 600 rows and 150 left this reports 75. A report that was queued during the trace but runs
  // after its end gives 101.
  FOnProgress(FRenderActive ? 100 - Lines * 100 / std::max(1, FRenderHeight) : 101);
}

void TRayCastScene::ThreadEnded(TRayTraceThread* Thread)
{
  for (auto it = FThreadList.begin(); it != FThreadList.end(); ++it)
    if (it->get() == Thread) {
      (*it)->Join();
      FThreadList.erase(it);
      break;
    }
  if (FThreadList.empty())
    FinishRender(false);
}

void TRayCastScene::Stop()
{
  {
    // The lock is released before the joins below, because a worker needs it to learn that it
    // should stop.
    const std::lock_guard<std::mutex> lock(FGetTaskLock);
    FRenderStopping = true;
  }
  while (!FThreadList.empty()) {
    FThreadList.back()->Terminate();
    FThreadList.pop_back();
  }
  FinishRender(false);
}

void TRayCastScene::FinishRender(bool FreeingScene)
{
  if (!FRenderActive)
    return;
  // Cleared before the callbacks, so a nested call returns at once and the end is reported a
  // single time.
  FRenderActive = false;
  if (FOnProgress)
    FOnProgress(101);
  {
    const std::lock_guard<std::mutex> lock(FGetTaskLock);
    FLines.reset();
  }
  TDesigner3D* ds = FGL->DS();
  if (ds->OnProgress)
    ds->OnProgress(TranslateText("Тонирование"), 100);
  if (FRenderForm) {
    FRenderForm->Progress(100);
    FRenderForm->UpdatePicture();
  }
  if (ds->OnProgress)
    ds->OnProgress(std::string(), 0);
  if (FRenderForm) {
    // The window can outlive the scene and its mutex, so it must let go of the lock first.
    FRenderForm->SetPixelsLock(nullptr);
    if (FRenderForm->Rendering()) {
      // The picture stays open for the user, who frees it by closing it.
      FRenderForm->SetRendering(false);
      FRenderForm->setAttribute(Qt::WA_DeleteOnClose);
    } else {
      delete FRenderForm;
    }
    FRenderForm = nullptr;
  }
  FGL->update();
  if (!FreeingScene) {
    // The control frees the scene once this call has returned.
    TGLControl* gl = FGL;
    QMetaObject::invokeMethod(gl, [gl] { gl->SetRendering(false); }, Qt::QueuedConnection);
  }
}
