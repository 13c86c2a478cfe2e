// Ray-traced image of an OpenGL control's model. The scene sets up the target (the
// control's stored picture if sizes match, otherwise a separate picture window), starts a
// worker per CPU and feeds them scan lines, then the anti-aliasing lines traced around
// their neighbours. Workers report progress and completion on the main thread; when the
// last one finishes it turns the control's rendering off, and that frees the scene.
// Workers belong to the scene, which joins them all when stopped or destroyed.
#pragma once

#include "geometry/RandomSource.h"
#include "view3d/RayCastShading.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TGLControl;
class TRayCastScene;
class TRenderForm;

// Progress of a trace in percent; 101 once it has ended.
using T3DProgressEvent = std::function<void(int Progress)>;

// Kinds of work a worker gets.
enum TTaskKind : uint8_t { tkTrace, tkSuperSample, tkWait };

// The hand-out of the scan lines of a picture of Height rows: lines are traced from the
// top row down; with anti-aliasing a line is super-sampled as soon as it and the two
// lines on either side are traced, before any new line is traced, so the two rows at
// either end never are. Not locked: the scene guards it.
class TScanLines {
public:
  TScanLines(int Height, bool AA);
  // The next task; false when the worker is to end.
  bool GetTask(int& Line, TTaskKind& Kind);
  void LineTraced(int Line) { FScanFlag[static_cast<size_t>(Line)] = true; }
  // Lines not yet handed out.
  int CurLine() const { return FCurLine; }
  int Height() const { return FHeight; }

private:
  int FHeight;
  bool FAA;
  int FCurLine;
  std::vector<bool> FScanFlag, FAAFlag;
};

// For each pixel of the middle line of five (Lines[2], with the lines two and one below
// it and one and two above): 0 keeps it, 1 re-samples it on 3 x 3 points (the largest
// difference to its four neighbours, summed over the channels, above 75), 2 on 5 x 5
// (above 200). The two columns at either end are never re-sampled. Resample gives the
// new colour of a pixel, which later pixels then compare with.
void SuperSampleLine(std::array<std::vector<TColor>, 5>& Lines, int Width,
                     const std::function<TColor(int X, int Grid)>& Resample);

class TRayTraceThread {
public:

  TRayTraceThread(TRayCastScene* Scene, int Index);
  ~TRayTraceThread();
  TRayTraceThread(const TRayTraceThread&) = delete;
  TRayTraceThread& operator=(const TRayTraceThread&) = delete;

  void Start();
  // Asks the worker to end and waits for it.
  void Terminate();
  // Waits for a worker that has ended (or is ending) by itself.
  void Join();
  std::thread& Thread() { return FThread; }
  int Rendered() const { return FRendered; }
  int SuperSampled() const { return FSuperSampled; }

private:
  void Execute();
  void Work();
  void TraceLine(int Y);
  void SuperSampleLine(int Y);
  TColor Resample(int X, int Y, int R);

  TRayCastScene* FScene;
  int FIndex;
  // The line worked on is entry 2; 0 and 1 lie two and one below it, 3 and 4 above.
  std::array<std::vector<TColor>, 5> FColorData;
  TRandomSource FRandom;
  std::thread FThread;
  std::atomic<bool> FTerminated{false};
  int FRendered = 0, FSuperSampled = 0;
};

class TRayCastScene : public TRayTraceCore {
public:
  // The control and its designer; the lights are copied now.
  explicit TRayCastScene(TGLControl* Control);
  ~TRayCastScene() override;

  void AddObjects(T3DObjectList* List, const TMatrix4& OwnerMt) { TRayTraceCore::AddObjects(List, OwnerMt); }
  // Nothing while the control is rendering; else prepares and starts the workers.
  void Trace();
  // Stops handing out work, joins every worker and finishes the render.
  void Stop();
  // Processors of the machine (at least 1).
  static int CPUCount();

  bool AA() const { return FAA; }
  void SetAA(bool Value) { FAA = Value; }
  bool MultiThread() const { return FMultiThread; }
  void SetMultiThread(bool Value) { FMultiThread = Value; }
  int RenderWidth() const { return FRenderWidth; }
  void SetRenderWidth(int Value) { FRenderWidth = Value; }
  int RenderHeight() const { return FRenderHeight; }
  void SetRenderHeight(int Value) { FRenderHeight = Value; }
  const T3DProgressEvent& OnProgress() const { return FOnProgress; }
  void SetOnProgress(T3DProgressEvent Value) { FOnProgress = std::move(Value); }
  const std::function<void()>& OnFinish() const { return FOnFinish; }
  void SetOnFinish(std::function<void()> Value) { FOnFinish = std::move(Value); }
  bool RenderInWindow() const { return FRenderForm != nullptr; }
  TRenderForm* RenderForm() const { return FRenderForm; }
  bool RenderActive() const { return FRenderActive; }
  int ThreadCount() const { return static_cast<int>(FThreadList.size()); }
  TGLControl* GL() const { return FGL; }
  // Guards the render target's rows while workers run.
  std::mutex& PixelsLock() { return FPixelsLock; }

  // One pixel of the render target (y from the bottom): the window's picture or the
  // control's stored picture.
  TColor GetPixel(int x, int y) const;
  void SetPixel(int x, int y, TColor Color);

private:
  friend class TRayTraceThread;
  void Prepare();
  // The next line and its kind; false when the worker is to end. Lines is the count
  // of lines not yet handed out after this task.
  bool GetTask(int& Line, TTaskKind& Kind, int& Lines);
  void LineTraced(int Line);
  // Refreshes the view at most every 500 ms unless forced.
  void UpdateResult(bool Force);
  void ReportProgress(int Lines);
  void ThreadEnded(TRayTraceThread* Thread);
  void FinishRender(bool FreeingScene);
  void Invalidate();
  // Runs Call on the main thread unless the scene is gone by then.
  void PostToMain(std::function<void(TRayCastScene*)> Call);
  uint32_t Ticks() const;

  TGLControl* FGL;
  std::function<void()> FOnFinish;
  T3DProgressEvent FOnProgress;
  TRenderForm* FRenderForm = nullptr;
  bool FAA = true;
  bool FMultiThread = true;
  std::atomic<bool> FRenderActive{false};
  bool FRenderStopping = false;
  uint32_t FLastDrawTime = 0;
  std::unique_ptr<TScanLines> FLines;
  int FRenderHeight = 0, FRenderWidth = 0;
  std::vector<std::unique_ptr<TRayTraceThread>> FThreadList;
  std::mutex FGetTaskLock, FUpdateResultLock, FPixelsLock;
  // Calls posted to the main thread check it: the scene may be freed before they run.
  // Workers copy the weak one, which never changes; the main thread drops the strong one.
  std::shared_ptr<TRayCastScene*> FAlive;
  const std::weak_ptr<TRayCastScene*> FAliveWeak;
  bool FFromViewer = true;
};
