// A timer whose waiting runs in a worker thread and whose handler runs on the main
// thread. Unlike a window-message timer it keeps its rate while the main thread is busy
// and, with a fixed interval, subtracts the handler's time from the next wait.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

// Milliseconds of a monotonic clock (the designer's TickCount fits).
using TTimerClock = std::function<uint32_t()>;
// Hands a call to the main thread and returns at once.
using TMainThreadPost = std::function<void(std::function<void()> Call)>;

class TThreadedTimer {
public:
  static constexpr uint32_t MinWait = 5;
  static constexpr uint32_t MaxWait = 120000;

  // Without a clock the steady clock; without a post the Qt application's event loop
  // (no application: no tick reaches a handler).
  explicit TThreadedTimer(TTimerClock Clock = {}, TMainThreadPost Post = {});
  ~TThreadedTimer();
  TThreadedTimer(const TThreadedTimer&) = delete;
  TThreadedTimer& operator=(const TThreadedTimer&) = delete;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  uint32_t Interval() const { return FInterval; }
  void SetInterval(uint32_t Value);
  bool FixedInterval() const { return FFixedInterval; }
  void SetFixedInterval(bool Value);
  int32_t Tag = 0;
  std::function<void(TThreadedTimer* Sender)> OnTimer;
  // Called in the worker thread with each wait before it starts (for diagnostics).
  std::function<void(uint32_t Wait)> OnWait;

  // How many worker threads the timer has started.
  int ThreadsStarted() const { return FThreadsStarted; }

  // The wait the worker uses for a requested one.
  static uint32_t ClampWait(int64_t Wait);
  // The next wait after a tick whose handler took Elapsed ms (before clamping).
  static int64_t NextWait(bool Fixed, uint32_t Interval, uint32_t Elapsed);

private:
  struct TWorker;
  void StartThread();
  void StopThread();
  void DoTimer();

  TTimerClock FClock;
  TMainThreadPost FPost;
  uint32_t FInterval = 0;
  bool FEnabled = false;
  bool FFixedInterval = true;
  int FThreadsStarted = 0;
  std::unique_ptr<TWorker> FWorker;
};
