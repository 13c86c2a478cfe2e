// Speed of the plane routines of 2D drafting, which run for every element on every
// mouse move, and of the inside test against a contour of 5000 segments. Each case
// reports the time per call and the heap allocations per call (expected 0 for the
// plane routines).
#include "draft2d/base/DraftElemList.h"
#include "draft2d/model/DraftServices.h"
#include "draft2d/base/EditorContext.h"
#include "draft2d/base/ListIntersect.h"
#include "draft2d/base/PlaneGeometry.h"
#include "draft2d/view/QImageCanvas.h"
#include "draft2d/view/ViewDraw.h"
#include "PeerReporter.h"

#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Allocations of this program, counted so that a routine that allocates shows it.
std::atomic<long> Allocations{0};

} // namespace

// Replacing the global operator also counts plain array news, whose default form calls this one;
// direct malloc calls are not counted. Size 0 asks malloc for one byte, since new may not return
// null. Relaxed order is enough because only the total matters.
void* operator new(std::size_t size)
{
  Allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1))
    return p;
  throw std::bad_alloc();
}

// Both delete forms have to be replaced along with new, because the memory comes from malloc and
// must go back through free. The sized form below ignores its size.
void operator delete(void* p) noexcept
{
  std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
  std::free(p);
}

namespace {

constexpr int CaseCount = 1024;

struct TCases {
  std::vector<Pnt> P;
  std::vector<LIN> L1, L2;
  std::vector<OKR> O1, O2;
  std::vector<DUGA> D1, D2;
};

// The cases are built on the first call and shared by all benchmarks after that. The seed is
// fixed, and the draws inside braces run left to right, so each routine gets the same input in
// each run.
const TCases& Cases()
{
  static const TCases cases = [] {
    TCases c;
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> coord(-10, 10);
    std::uniform_real_distribution<double> radius(0.5, 8);
    std::uniform_real_distribution<double> angle(0, 2 * std::numbers::pi);
    for (int i = 0; i < CaseCount; ++i) {
      c.P.push_back({coord(rng), coord(rng)});
      c.L1.push_back({{coord(rng), coord(rng)}, {coord(rng), coord(rng)}});
      c.L2.push_back({{coord(rng), coord(rng)}, {coord(rng), coord(rng)}});
      c.O1.push_back({{coord(rng), coord(rng)}, radius(rng)});
      c.O2.push_back({{coord(rng), coord(rng)}, radius(rng)});
      // Both ends are put at the same distance r from the centre, so each record is a true arc and
      // not three unrelated points. The leading flag alternates with i, giving half the arcs each
      // value.
      for (auto* d : {&c.D1, &c.D2}) {
        const Pnt centre{coord(rng), coord(rng)};
        const double r = radius(rng);
        const double a1 = angle(rng), a2 = angle(rng);
        d->push_back({(i % 2) == 0, {centre.xp + r * std::cos(a1), centre.yp + r * std::sin(a1)},
                      {centre.xp + r * std::cos(a2), centre.yp + r * std::sin(a2)}, centre});
      }
    }
    return c;
  }();
  return cases;
}

// Runs Call(i) for every case and reports ns per call and allocations per call.
template <class F>
void RunCases(benchmark::State& state, F&& Call)
{
  // The plane routines get no context argument, so one is made current for the run. The allocation
  // count is read only after this setup and after Cases(), which keeps their allocations out of
  // the result.
  TEditorContext context{EmptyDraftServices()};
  TEditorScope scope(context);
  Cases();
  const long before = Allocations.load();
  for (auto _ : state)
    for (int i = 0; i < CaseCount; ++i)
      Call(i);
  // One iteration of the state loop makes 1,024 calls, so both counters divide by iterations times
  // CaseCount.
  const double calls = double(state.iterations()) * CaseCount;
  state.counters["allocs_per_call"] = double(Allocations.load() - before) / calls;
  // Printed in seconds with an SI prefix: "12.3n" is 12.3 ns.
  state.counters["time_per_call"] = benchmark::Counter(calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PntOnLin(benchmark::State& state)
{
  const TCases& c = Cases();
  // DoNotOptimize makes the compiler treat the result as used; otherwise it could drop an inlined
  // call whose result goes nowhere.
  RunCases(state, [&](int i) { benchmark::DoNotOptimize(PntOnLin(c.P[size_t(i)], c.L1[size_t(i)])); });
}
BENCHMARK(BM_PntOnLin);

void BM_PntOnDuga(benchmark::State& state)
{
  const TCases& c = Cases();
  // The tested point is the end of an arc drawn independently of the one it is tested against, so
  // nothing places it on that arc.
  RunCases(state, [&](int i) { benchmark::DoNotOptimize(PntOnDuga(c.D1[size_t(i)].pl2, c.D2[size_t(i)])); });
}
BENCHMARK(BM_PntOnDuga);

void BM_PntAngle(benchmark::State& state)
{
  const TCases& c = Cases();
  RunCases(state, [&](int i) { benchmark::DoNotOptimize(PntAngle(c.P[size_t(i)], c.L1[size_t(i)].pl1)); });
}
BENCHMARK(BM_PntAngle);

void BM_IntersectLinSegments(benchmark::State& state)
{
  const TCases& c = Cases();
  RunCases(state, [&](int i) {
    // Results come back through reference parameters, so these locals, and not a return value, are
    // what must be kept alive. They are made anew for each call, so no call sees the results of
    // the one before.
    uint8_t code = 0;
    Pnt p;
    IntersectLinSegments(c.L1[size_t(i)], c.L2[size_t(i)], code, p);
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(code);
  });
}
BENCHMARK(BM_IntersectLinSegments);

void BM_IntersectOkrLin(benchmark::State& state)
{
  const TCases& c = Cases();
  RunCases(state, [&](int i) {
    uint8_t code = 0;
    Pnt pa, pb;
    IntersectOkrLin(c.O1[size_t(i)], c.L1[size_t(i)], code, pa, pb);
    benchmark::DoNotOptimize(pa);
    benchmark::DoNotOptimize(pb);
  });
}
BENCHMARK(BM_IntersectOkrLin);

void BM_IntersectOkrOkr(benchmark::State& state)
{
  const TCases& c = Cases();
  RunCases(state, [&](int i) {
    uint8_t code = 0;
    Pnt pa, pb;
    IntersectOkrOkr(c.O1[size_t(i)], c.O2[size_t(i)], code, pa, pb);
    benchmark::DoNotOptimize(pa);
    benchmark::DoNotOptimize(pb);
  });
}
BENCHMARK(BM_IntersectOkrOkr);

void BM_IntersectDugaLin(benchmark::State& state)
{
  const TCases& c = Cases();
  RunCases(state, [&](int i) {
    uint8_t code = 0;
    Pnt pa, pb;
    IntersectDugaLin(c.D1[size_t(i)], c.L1[size_t(i)], code, pa, pb);
    benchmark::DoNotOptimize(pa);
    benchmark::DoNotOptimize(pb);
  });
}
BENCHMARK(BM_IntersectDugaLin);

void BM_IntersectDugaDuga(benchmark::State& state)
{
  const TCases& c = Cases();
  RunCases(state, [&](int i) {
    uint8_t code = 0;
    Pnt pa, pb;
    IntersectDugaDuga(c.D1[size_t(i)], c.D2[size_t(i)], code, pa, pb);
    benchmark::DoNotOptimize(pa);
    benchmark::DoNotOptimize(pb);
  });
}
BENCHMARK(BM_IntersectDugaDuga);

void BM_NearestPntOnLin(benchmark::State& state)
{
  const TCases& c = Cases();
  RunCases(state, [&](int i) {
    Pnt f;
    double d = 0;
    NearestPntOnLin(1, c.P[size_t(i)], c.L1[size_t(i)], f, d);
    benchmark::DoNotOptimize(f);
    benchmark::DoNotOptimize(d);
  });
}
BENCHMARK(BM_NearestPntOnLin);

void BM_NearestPntOnDuga(benchmark::State& state)
{
  const TCases& c = Cases();
  RunCases(state, [&](int i) {
    Pnt q;
    double d = 0;
    NearestPntOnDuga(1, c.P[size_t(i)], c.D1[size_t(i)], q, d);
    benchmark::DoNotOptimize(q);
    benchmark::DoNotOptimize(d);
  });
}
BENCHMARK(BM_NearestPntOnDuga);

void BM_DugaBy3Pnt(benchmark::State& state)
{
  const TCases& c = Cases();
  RunCases(state, [&](int i) {
    DUGA d;
    // The three points are the ends of a random line and an unrelated random point. Both the
    // returned value and the arc written to d are kept.
    benchmark::DoNotOptimize(DugaBy3Pnt(c.L1[size_t(i)].pl1, c.P[size_t(i)], c.L1[size_t(i)].pl2, d));
    benchmark::DoNotOptimize(d);
  });
}
BENCHMARK(BM_DugaBy3Pnt);

// A closed contour of range(0) segments round a wavy circle, as a list of records.
class TSegmentList : public IDraftElemList {
public:
  explicit TSegmentList(int n)
  {
    // The end of a segment and the start of the next come from the same expression, so they match
    // to the bit. The last end is computed at 2 pi instead of 0 and meets the first start only up
    // to rounding. The radius swings between 95 and 105.
    for (int i = 0; i < n; ++i) {
      const double a0 = 2 * std::numbers::pi * i / n, a1 = 2 * std::numbers::pi * (i + 1) / n;
      const double r0 = 100 + 5 * std::sin(7 * a0), r1 = 100 + 5 * std::sin(7 * a1);
      TDraftElemView v;
      v.Type = ElemLine;
      v.L = {{r0 * std::cos(a0), r0 * std::sin(a0)}, {r1 * std::cos(a1), r1 * std::sin(a1)}};
      FItems.push_back(v);
    }
  }
  int Count() const override { return static_cast<int>(FItems.size()); }
  // The record is returned by value, so the cost of one copy per visited segment belongs to the
  // measured time. Index is not checked against Count().
  TDraftElemView Element(int Index) const override { return FItems[size_t(Index)]; }

private:
  std::vector<TDraftElemView> FItems;
};

void BM_PntInObl(benchmark::State& state)
{
  const TSegmentList list(static_cast<int>(state.range(0)));
  TEditorContext context{EmptyDraftServices()};
  TEditorScope scope(context);
  // Four of the five points are inside. {0, -104} is a close case: the contour bulges to radius
  // 105 in that direction. {-99, 1} lies about 99 from the centre where the radius is about 100.4,
  // and {120, 0} is beyond the largest radius. With 1 added per inside point, inside_share is 0.8.
  const Pnt probes[] = {{0, 0}, {50, 20}, {-99, 1}, {120, 0}, {0, -104}};
  int inside = 0;
  const long before = Allocations.load();
  for (auto _ : state)
    for (const Pnt& p : probes)
      inside += PntInObl(p, &list);
  benchmark::DoNotOptimize(inside);
  const double calls = double(state.iterations()) * std::size(probes);
  state.counters["time_per_call"] = benchmark::Counter(calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_call"] = double(Allocations.load() - before) / calls;
  state.counters["inside_share"] = double(inside) / calls;
}
BENCHMARK(BM_PntInObl)->Arg(5000);

// One arc of radius 80 mm on screen, per line type (solid, dashed, dash-dot, wavy,
// dash-double-dot) on the raster canvas.
void BM_DrawCurveTl(benchmark::State& state)
{
  TEditorContext context{EmptyDraftServices()};
  TEditorScope scope(context);
  TQImageCanvas canvas(800, 600);
  context.CanvasTek = &canvas;
  context.SetPaint(nullptr, 800, 600);
  // The origin is moved so that the arc about {0, 0} falls within the view. UpdateWorldWindow has
  // to follow, as the world window depends on these values.
  context.Xokno = -100;
  context.Yokno = -100;
  context.UpdateWorldWindow();
  DUGA d;
  d.pl3 = {0, 0};
  d.pl1 = {80, 0};
  d.pl2 = {-80, 0.5};
  const int type = static_cast<int>(state.range(0));
  for (auto _ : state)
    DrawDugTl(1, 0, type, d, 1, 1);
  // This flush comes after the loop, so its cost is not part of the reported time, unlike in the
  // redraw benchmark below.
  canvas.Flush();
}
BENCHMARK(BM_DrawCurveTl)->Arg(1)->Arg(3)->Arg(4)->Arg(6)->Arg(7);

// A redraw of 50 000 lines on the raster canvas, in thick lines (line type 1, two
// pixels) and thin ones (line type 2, one pixel); beside it the peer, a plain QPainter
// drawing the same pixel lines with the same pen into an image of the same size. The
// aim: below 100 ms and at most half the peer's time.
constexpr int RedrawLines = 50000;
constexpr int RedrawWidth = 1600, RedrawHeight = 1000;

// The seed is fixed, so the canvas and the peer get the same lines. The coordinates fill 400 by
// 240 units.
std::vector<LIN> RedrawWorldLines()
{
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coord(0, 400);
  std::vector<LIN> lines(RedrawLines);
  for (LIN& l : lines)
    l = {{coord(random), coord(random) * 0.6}, {coord(random), coord(random) * 0.6}};
  return lines;
}

// The pen is set once for all lines, so LineType holds for the whole call. Editor() is the current
// context, which must have a canvas and an up-to-date world window before this runs.
void DrawWorldLines(const std::vector<LIN>& Lines, int LineType)
{
  const TEditorContext& context = Editor();
  SetPenLineType(LineType, 0, false);
  for (const LIN& l : Lines) {
    // ClipLine works on copies, so the list stays unchanged from one redraw to the next. A line
    // with no part in the window is skipped and makes no canvas call.
    Pnt a = l.pl1, b = l.pl2;
    if (ClipLine(context.WinMin, context.WinMax, a, b)) {
      MoveOrLineTo(false, nullptr, a.xp, a.yp);
      MoveOrLineTo(true, nullptr, b.xp, b.yp);
    }
  }
}

// The canvas calls of a redraw, for the peer to draw the same lines.
class TLineRecorder : public IDraftCanvas {
public:
  // Each LineTo stores a segment from the last position and moves on to its end: MoveTo(1, 1),
  // LineTo(5, 1), LineTo(5, 9) records two joined segments. Pen calls are ignored, because the
  // peer sets its own pen.
  std::vector<QLine> Lines;
  int Width() const override { return RedrawWidth; }
  int Height() const override { return RedrawHeight; }
  void SetPen(TColor, TPenMode, int, TPenStyle) override {}
  void MoveTo(int x, int y) override { FAt = QPoint(x, y); }
  void LineTo(int x, int y) override
  {
    Lines.emplace_back(FAt, QPoint(x, y));
    FAt = QPoint(x, y);
  }
  void Ellipse(int, int, int, int) override {}
  void Polygon(const std::vector<TCanvasPoint>&, bool) override {}
  void TextOut(int, int, const std::string&) override {}
  void Fill(TColor) override {}

private:
  QPoint FAt;
};

// Maps the benchmark argument, a pen width in pixels, to the line type: 2 gives type 1, and any
// other value type 2.
int RedrawLineType(int Width) { return Width == 2 ? 1 : 2; }

void BM_Redraw50kLines(benchmark::State& state)
{
  TEditorContext context{EmptyDraftServices()};
  TEditorScope scope(context);
  TQImageCanvas canvas(RedrawWidth, RedrawHeight);
  context.CanvasTek = &canvas;
  context.SetPaint(nullptr, RedrawWidth, RedrawHeight);
  context.UpdateWorldWindow();
  const std::vector<LIN> lines = RedrawWorldLines();
  const int type = RedrawLineType(int(state.range(0)));
  for (auto _ : state) {
    // Clearing, drawing and flushing are all timed, so whatever the canvas leaves for Flush to
    // finish counts towards the redraw.
    ClearPaintBox();
    DrawWorldLines(lines, type);
    canvas.Flush();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * RedrawLines);
}
// The reporter looks for this name followed by the argument, as in "Redraw50kLines/ours/2". A
// change to the name or the arguments has to be carried over to Measured, or the ratio table loses
// its rows.
BENCHMARK(BM_Redraw50kLines)->Name("Redraw50kLines/ours")->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Redraw50kLinesPainter(benchmark::State& state)
{
  TEditorContext context{EmptyDraftServices()};
  TEditorScope scope(context);
  TLineRecorder recorder;
  context.CanvasTek = &recorder;
  context.SetPaint(nullptr, RedrawWidth, RedrawHeight);
  context.UpdateWorldWindow();
  // The recording runs once, before the timing. The peer is therefore not charged for clipping or
  // for the change from world to pixel coordinates, both of which the canvas redraw pays for.
  DrawWorldLines(RedrawWorldLines(), RedrawLineType(int(state.range(0))));
  QImage image(RedrawWidth, RedrawHeight, QImage::Format_RGB32);
  QPen pen(Qt::black);
  pen.setWidth(int(state.range(0)));
  for (auto _ : state) {
    image.fill(Qt::white);
    // The painter is created after the fill and ends with each iteration, so the timed work
    // includes opening and closing it on the image.
    QPainter p(&image);
    p.setPen(pen);
    for (const QLine& l : recorder.Lines)
      p.drawLine(l);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * RedrawLines);
}
BENCHMARK(BM_Redraw50kLinesPainter)->Name("Redraw50kLines/painter")->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

// Each redraw beside the peer's, with the aims.
class TRedrawReporter : public TPeerReporter {
public:
  // To be called after the benchmarks have run. A width without a peer time, as after a filtered
  // run, gets no row.
  void PrintRatios() const
  {
    std::printf("\n%-28s %11s %11s %8s   %s\n", "redraw of 50 000 lines", "ours ms", "painter ms", "ratio", "aim");
    for (const auto& [width, ours] : FOurs) {
      const auto peer = FPeer.find(width);
      if (peer == FPeer.end())
        continue;
      const double ratio = ours / peer->second;
      // Times are in seconds, so 0.1 is the 100 ms aim, and both aims must hold. With the peer at
      // 0.100 s, 0.040 s is met at ratio 0.40, while 0.060 s is missed at 0.60 although it is
      // under 100 ms.
      const bool met = ours < 0.1 && ratio <= 0.5;
      std::printf("%-28s %11.1f %11.1f %8.2f   < 100 ms and <= 0.5x: %s\n",
                  (std::to_string(width) + (width == 1 ? " pixel" : " pixels")).c_str(), ours * 1e3,
                  peer->second * 1e3, ratio, met ? "met" : "missed");
    }
  }

protected:
  void Measured(const std::string& Name, double Seconds) override
  {
    for (const auto& [side, times] : {std::pair{"Redraw50kLines/ours/", &FOurs}, std::pair{"Redraw50kLines/painter/", &FPeer}}) {
      // rfind from position 0 is a test for a prefix, so the other benchmarks in this program are
      // passed over.
      if (Name.rfind(side, 0) != 0)
        continue;
      // stoi stops at the first character that is not a digit, so "2/repeats:3" still gives width
      // 2.
      const int width = std::stoi(Name.substr(std::string(side).size()));
      // The fastest repetition: the least disturbed by other work on the machine.
      const auto known = times->find(width);
      (*times)[width] = known == times->end() ? Seconds : std::min(known->second, Seconds);
    }
  }

private:
  std::map<int, double> FOurs, FPeer;
};

} // namespace

// A main of its own is needed to pass the reporter in and to print its table after the runs.
// Initialize takes out the flags it knows; what is left over is reported and ends the program with
// 1.
int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  TRedrawReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
