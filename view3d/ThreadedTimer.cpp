/*
 * Runs a worker thread that sleeps for the interval, then posts a tick to the main thread, where
 * DoTimer calls OnTimer. The worker waits for that tick to finish before sleeping again, so its
 * ticks don't pile up behind a slow handler. Settings are copied when the thread starts, which is
 * why changing them restarts it.
 */
#include "view3d/ThreadedTimer.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

uint32_t SteadyTicks()
{
  using namespace std::chrono;
  // Cut to 32 bits, so it wraps after about 49 days; the unsigned subtraction of two readings
  // still gives the right elapsed time.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void PostToApplication(std::function<void()> Call)
{
  // Without an application the call is dropped.
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, std::move(Call), Qt::QueuedConnection);
}

} // namespace

// The state the worker shares with the calls it posts. A posted call that arrives after
// the worker was stopped finds Stop set and does nothing.
struct TThreadedTimer::TWorker {
  struct TShared {
    std::mutex Lock;
    std::condition_variable Wake;
    bool Stop = false;
    bool Pending = false;
  };
  // Each worker gets its own block, so a late call from a stopped worker can't be revived by the
  // next one.
  std::shared_ptr<TShared> Shared = std::make_shared<TShared>();
  std::thread Thread;
};

TThreadedTimer::TThreadedTimer(TTimerClock Clock, TMainThreadPost Post)
    : FClock(Clock ? std::move(Clock) : TTimerClock(SteadyTicks)),
      FPost(Post ? std::move(Post) : TMainThreadPost(PostToApplication))
{
}

TThreadedTimer::~TThreadedTimer() { SetEnabled(false); }

uint32_t TThreadedTimer::ClampWait(int64_t Wait)
{
  return static_cast<uint32_t>(std::clamp<int64_t>(Wait, MinWait, MaxWait));
}

int64_t TThreadedTimer::NextWait(bool Fixed, uint32_t Interval, uint32_t Elapsed)
{
  // Fixed mode subtracts the time the tick took: interval 100 and elapsed 30 give 70. Elapsed 130
  // gives -30, hence the signed result, which ClampWait raises to MinWait.
  return Fixed ? static_cast<int64_t>(Interval) - static_cast<int64_t>(Elapsed) : static_cast<int64_t>(Interval);
}

void TThreadedTimer::SetEnabled(bool Value)
{
  if (Value == FEnabled)
    return;
  if (FEnabled)
    StopThread();
  FEnabled = Value;
  if (Value)
    StartThread();
}

void TThreadedTimer::SetInterval(uint32_t Value)
{
  if (Value == FInterval)
    return;
  const bool was = FEnabled;
  // FInterval changes only while no worker runs; the former state is then restored.
  SetEnabled(false);
  FInterval = Value;
  SetEnabled(was);
}

void TThreadedTimer::SetFixedInterval(bool Value)
{
  if (Value == FFixedInterval)
    return;
  if (FEnabled) {
    StopThread();
    FFixedInterval = Value;
    StartThread();
  } else {
    FFixedInterval = Value;
  }
}

void TThreadedTimer::DoTimer()
{
  // Qt's closing flag stays set once an application has gone, so it counts only while
  // one exists: a timer with a post of its own runs without any.
  const bool closing = QCoreApplication::instance() && QCoreApplication::closingDown();
  if (FEnabled && OnTimer && !closing)
    OnTimer(this);
}

void TThreadedTimer::StartThread()
{
  auto worker = std::make_unique<TWorker>();
  const std::shared_ptr<TWorker::TShared> shared = worker->Shared;
  const uint32_t interval = FInterval;
  const bool fixed = FFixedInterval;
  const TTimerClock clock = FClock;
  const TMainThreadPost post = FPost;
  const std::function<void(uint32_t)> onWait = OnWait;
  worker->Thread = std::thread([this, shared, interval, fixed, clock, post, onWait] {
    int64_t wait = interval;
    std::unique_lock<std::mutex> lock(shared->Lock);
    while (!shared->Stop) {
      const uint32_t w = ClampWait(wait);
      if (onWait) {
        // Released so that a stop isn't held up by the callback. OnWait runs on the worker thread
        // and must not stop the timer, which would make the thread join itself.
        lock.unlock();
        onWait(w);
        lock.lock();
      }
      if (shared->Wake.wait_for(lock, std::chrono::milliseconds(w), [&] { return shared->Stop; }))
        break;
      // Read before posting, so the time in the queue counts as elapsed too.
      const uint32_t t0 = clock();
      // The tick: the main thread runs the handler while this thread waits for it.
      shared->Pending = true;
      lock.unlock();
      post([this, shared] {
        {
          // The lock is held for the check only; a handler that disables the timer needs it in
          // StopThread.
          std::lock_guard<std::mutex> g(shared->Lock);
          if (shared->Stop || !shared->Pending)
            return;
        }
        DoTimer();
        std::lock_guard<std::mutex> g(shared->Lock);
        shared->Pending = false;
        shared->Wake.notify_all();
      });
      lock.lock();
      // Stop ends this wait as well, so a handler can stop the timer while its own tick is still
      // pending.
      shared->Wake.wait(lock, [&] { return shared->Stop || !shared->Pending; });
      if (fixed)
        wait = NextWait(true, interval, clock() - t0);
    }
  });
  FWorker = std::move(worker);
  ++FThreadsStarted;
}

void TThreadedTimer::StopThread()
{
  std::unique_ptr<TWorker> worker = std::move(FWorker);
  if (!worker)
    return;
  {
    std::lock_guard<std::mutex> g(worker->Shared->Lock);
    // Set under the lock, so the worker can't miss it between testing the flag and going to sleep.
    worker->Shared->Stop = true;
  }
  worker->Shared->Wake.notify_all();
  if (worker->Thread.joinable())
    worker->Thread.join();
}
