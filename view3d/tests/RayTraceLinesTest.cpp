// The hand-out of scan lines and anti-aliasing lines to the ray tracer's workers, and
// which pixels of a line are re-sampled.
#include "view3d/RayCast.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

struct TTask {
  int Line;
  TTaskKind Kind;
};

// One worker that traces each line as soon as it gets it.
std::vector<TTask> RunOne(int Height, bool AA)
{
  TScanLines lines(Height, AA);
  std::vector<TTask> tasks;
  int line = 0;
  TTaskKind kind = tkTrace;
  while (lines.GetTask(line, kind)) {
    tasks.push_back({line, kind});
    if (kind == tkTrace)
      lines.LineTraced(line);
    if (tasks.size() > 10000)
      break;
  }
  return tasks;
}

TEST(ScanLinesTest, WithoutAntiAliasingLinesGoFromTheTopDownOnly)
{
  const std::vector<TTask> tasks = RunOne(7, false);
  ASSERT_EQ(tasks.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(tasks[static_cast<size_t>(i)].Line, 6 - i);
    EXPECT_EQ(tasks[static_cast<size_t>(i)].Kind, tkTrace);
  }
}

TEST(ScanLinesTest, AntiAliasingSkipsTheTwoRowsAtEitherEnd)
{
  for (int h : {1, 2, 3, 4, 5, 6, 9, 40}) {
    const std::vector<TTask> tasks = RunOne(h, true);
    std::multiset<int> traced, sampled;
    std::set<int> done;
    for (const TTask& t : tasks) {
      ASSERT_NE(t.Kind, tkWait) << h;
      if (t.Kind == tkTrace) {
        traced.insert(t.Line);
        done.insert(t.Line);
      } else {
        sampled.insert(t.Line);
        // Its neighbourhood is traced.
        for (int k = t.Line - 2; k <= t.Line + 2; ++k)
          EXPECT_TRUE(done.count(k)) << h << " line " << t.Line;
      }
    }
    EXPECT_EQ(traced.size(), static_cast<size_t>(h));
    EXPECT_EQ(std::set<int>(traced.begin(), traced.end()).size(), static_cast<size_t>(h));
    std::multiset<int> expected;
    for (int a = 2; a <= h - 3; ++a)
      expected.insert(a);
    EXPECT_EQ(sampled, expected) << h;
  }
}

TEST(ScanLinesTest, OpenAntiAliasingLinesMakeFinishedWorkersWait)
{
  // Two workers: lines are handed out but traced only later.
  TScanLines lines(6, true);
  int line = 0;
  TTaskKind kind = tkTrace;
  std::vector<int> pending;
  while (lines.GetTask(line, kind) && kind == tkTrace)
    pending.push_back(line);
  // All lines handed out, none traced: the AA lines are still open.
  EXPECT_EQ(kind, tkWait);
  EXPECT_EQ(pending.size(), 6u);
  for (int l : pending)
    lines.LineTraced(l);
  ASSERT_TRUE(lines.GetTask(line, kind));
  EXPECT_EQ(kind, tkSuperSample);
  EXPECT_EQ(line, 3);
  ASSERT_TRUE(lines.GetTask(line, kind));
  EXPECT_EQ(line, 2);
  EXPECT_FALSE(lines.GetTask(line, kind));
}

TEST(SuperSampleLineTest, DifferencesChooseTheGridAndTheEdgesStay)
{
  struct TCase {
    int Step;
    int Grid;
  } cases[] = {{0, 0}, {25, 0}, {26, 1}, {66, 1}, {67, 2}};
  // The difference of neighbours is three channels times Step.
  for (const TCase& c : cases) {
    const int w = 10;
    std::array<std::vector<TColor>, 5> lines;
    for (auto& l : lines)
      l.assign(w, RgbColor(100, 100, 100));
    for (int x = 0; x < w; x += 2)
      lines[2][static_cast<size_t>(x)] = RgbColor(100 + c.Step, 100 + c.Step, 100 + c.Step);
    std::map<int, int> calls;
    SuperSampleLine(lines, w, [&](int X, int Grid) {
      calls[X] = Grid;
      return RgbColor(1, 2, 3);
    });
    if (c.Grid == 0) {
      EXPECT_TRUE(calls.empty()) << c.Step;
      continue;
    }
    // Every pixel differs from its neighbours; 0, 1, W - 2 and W - 1 are never taken.
    // The pixel before a re-sampled one now has the new colour, so each is taken.
    EXPECT_EQ(calls.size(), static_cast<size_t>(w - 4)) << c.Step;
    EXPECT_EQ(calls.begin()->first, 2);
    EXPECT_EQ(calls.rbegin()->first, w - 3);
    EXPECT_EQ(calls[2], c.Grid);
    EXPECT_EQ(lines[2][2], RgbColor(1, 2, 3));
    EXPECT_EQ(lines[2][1], RgbColor(100, 100, 100));
  }
}

}  // namespace
