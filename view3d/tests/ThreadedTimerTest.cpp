/*
 * Checks a timer whose worker thread waits and then passes each tick on to be run: the arithmetic
 * of the waits, the changes that start a thread, and the thread the handler runs on. Waits are
 * compared exactly because the clock in those tests moves only when the handler advances it.
 * TimerRun calls the handler directly on the worker, whereas the last test uses the timer's own
 * delivery and so needs an application object and an event loop.
 */
#include "view3d/ThreadedTimer.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

TEST(ThreadedTimer, WaitsAreClamped)
{
  const std::pair<int64_t, uint32_t> cases[] = {{0, 5},        {-30, 5},          {4, 5},          {5, 5},
                                                {41, 41},      {120000, 120000},  {200000, 120000}};
  for (const auto& [wait, clamped] : cases)
    EXPECT_EQ(TThreadedTimer::ClampWait(wait), clamped) << wait;
  // A fixed interval takes the handler's time off the next wait, 41 - 30 = 11. When the handler
  // takes longer, 41 - 50 = -9 is raised to the minimum of 5. Without a fixed interval the
  // handler's time is ignored.
  EXPECT_EQ(TThreadedTimer::NextWait(true, 41, 30), 11);
  EXPECT_EQ(TThreadedTimer::ClampWait(TThreadedTimer::NextWait(true, 41, 50)), 5u);
  EXPECT_EQ(TThreadedTimer::NextWait(false, 41, 50), 41);
}

// Runs the timer's ticks on its worker thread with a clock the handler advances, and
// records the waits the worker takes.
class TimerRun {
public:
  // The second function delivers a tick. Calling it on the spot means Clock has already moved by
  // HandlerTime when the worker works out its next wait.
  TimerRun(uint32_t Interval, bool Fixed, uint32_t HandlerTime)
      : Timer([this] { return Clock.load(); }, [](std::function<void()> Call) { Call(); })
  {
    Timer.SetInterval(Interval);
    Timer.SetFixedInterval(Fixed);
    Timer.OnTimer = [this, HandlerTime](TThreadedTimer*) {
      Clock += HandlerTime;
      ++Ticks;
    };
    Timer.OnWait = [this](uint32_t Wait) {
      std::lock_guard<std::mutex> g(Lock);
      Waits.push_back(Wait);
      Changed.notify_all();
    };
  }
  // The first Count waits of a run.
  std::vector<uint32_t> Run(size_t Count)
  {
    Timer.SetEnabled(true);
    std::unique_lock<std::mutex> lock(Lock);
    // The condition is checked before sleeping, so waits recorded before the lock was taken are
    // not missed.
    Changed.wait(lock, [&] { return Waits.size() >= Count; });
    // The lock is given up before disabling, because the worker may still need it in OnWait while
    // it is being stopped.
    lock.unlock();
    Timer.SetEnabled(false);
    std::lock_guard<std::mutex> g(Lock);
    return {Waits.begin(), Waits.begin() + static_cast<long>(Count)};
  }

  std::atomic<uint32_t> Clock{1000};
  std::atomic<int> Ticks{0};
  std::mutex Lock;
  std::condition_variable Changed;
  std::vector<uint32_t> Waits;
  // Declared last so that it is destroyed first, while the lock, the condition and the list its
  // worker uses still exist.
  TThreadedTimer Timer;
};

TEST(ThreadedTimer, FixedIntervalSubtractsTheHandlerTime)
{
  // The first wait is the full interval, as no handler has run yet.
  EXPECT_EQ(TimerRun(41, true, 30).Run(3), (std::vector<uint32_t>{41, 11, 11}));
  EXPECT_EQ(TimerRun(41, true, 50).Run(3), (std::vector<uint32_t>{41, 5, 5}));
  EXPECT_EQ(TimerRun(41, false, 30).Run(3), (std::vector<uint32_t>{41, 41, 41}));
  EXPECT_EQ(TimerRun(0, true, 0).Run(3), (std::vector<uint32_t>{5, 5, 5}));
}

TEST(ThreadedTimer, LongIntervalsWaitAtMostTwoMinutes)
{
  TimerRun run(200000, true, 0);
  const std::vector<uint32_t> waits = run.Run(1);
  EXPECT_EQ(waits, (std::vector<uint32_t>{120000}));
  EXPECT_EQ(run.Ticks, 0); // disabling woke the thread at once
}

TEST(ThreadedTimer, ThreadsStartOnlyOnChanges)
{
  // Ticks are dropped here, since only the number of started threads matters.
  TThreadedTimer timer({}, [](std::function<void()>) {});
  timer.SetInterval(1000);
  EXPECT_EQ(timer.ThreadsStarted(), 0);
  timer.SetEnabled(true);
  timer.SetEnabled(true);
  EXPECT_EQ(timer.ThreadsStarted(), 1);
  timer.SetInterval(1000);
  EXPECT_EQ(timer.ThreadsStarted(), 1);
  timer.SetInterval(2000);
  EXPECT_EQ(timer.ThreadsStarted(), 2);
  // This starts no thread because the interval is fixed already; switching it off is a real change
  // and starts the third.
  timer.SetFixedInterval(true);
  EXPECT_EQ(timer.ThreadsStarted(), 2);
  timer.SetFixedInterval(false);
  EXPECT_EQ(timer.ThreadsStarted(), 3);
  timer.SetEnabled(false);
  timer.SetInterval(3000);
  EXPECT_EQ(timer.ThreadsStarted(), 3);
  EXPECT_FALSE(timer.Enabled());
}

TEST(ThreadedTimer, TicksRunOnTheMainThreadAndStopWhenDisabled)
{
  int argc = 1;
  char name[] = "view3d_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  TThreadedTimer timer;
  timer.SetInterval(10);
  const std::thread::id main = std::this_thread::get_id();
  // Plain variables are enough, as the handler runs on the thread that reads them.
  int ticks = 0;
  bool onMain = true;
  QEventLoop loop;
  timer.OnTimer = [&](TThreadedTimer* Sender) {
    EXPECT_EQ(Sender, &timer);
    onMain = onMain && std::this_thread::get_id() == main;
    if (++ticks == 3) {
      timer.SetEnabled(false); // from inside the handler
      loop.quit();
    }
  };
  timer.SetEnabled(true);
  loop.exec();
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(onMain);
  EXPECT_FALSE(timer.Enabled());
  // Calls still queued find the timer disabled and run no handler.
  QCoreApplication::processEvents();
  EXPECT_EQ(ticks, 3);
}

} // namespace
