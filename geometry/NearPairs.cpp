#include "geometry/NearPairs.h"

#include "geometry/CrossingsAlong.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// A line from its lower end (X0, Y0) to its upper end.
struct TBandLine {
  double x0, y0, x1, y1;
  double slope;  // dx / dy; 0 for a line too near level to have one
  int index;
  unsigned char side;  // 0 red, 1 blue
  bool flat;           // too near level to cross a band
  bool turned;         // the element runs from the upper end

  double XAt(double y) const { return x0 + (y - y0) * slope; }
  T2DPoint Start() const { return turned ? T2DPoint{x1, y1} : T2DPoint{x0, y0}; }
  T2DPoint End() const { return turned ? T2DPoint{x0, y0} : T2DPoint{x1, y1}; }
};

// A line crossing a whole band, with its x at the band's lower and upper edges.
struct TCrossing {
  double xLo, xHi, slope;
  int index;
};

// The bands halve the heights where both outlines have lines, each band taking the
// lines that meet it (grown by the reach) without crossing it from edge to edge; those
// crossing it are dealt with there and go no deeper. Two lines of one outline crossing
// a band keep their order across it (they do not cross), so the lines of the other
// outline near one are a run of that order, found by searches. Two lines within the
// reach of each other meet in every band holding the height of their nearest points
// until one crosses a band, and are offered there; lines that never cross a band meet
// at the last one, which offers every pair whose parts in it meet but for lines wholly
// beside each other.
class TBandSearch {
public:
  TBandSearch(double reach, double tiny, size_t budget, std::vector<std::pair<int, int>>& pairs)
      : FReach(reach), FTiny(tiny), FBudget(budget), FPairs(pairs)
  {
  }

  // Lines are the lines from Lo to Hi, red ones first.
  bool Run(double lo, double hi, const std::vector<TBandLine>& lines)
  {
    FLines = lines.data();
    // Bands taller than every line by the reach both ways have no line crossing them:
    // they only hand their lines on to their halves, and so do most bands taller than
    // the lines are on the whole. The search begins at the first depth whose bands are
    // no taller than half the mean height of the lines, each band given the lines that
    // meet it, as they would have come down to it: a line spans about three bands
    // there, where every depth above would have handed it on once or twice.
    double tallest = 0, heights = 0;
    size_t upright = 0;
    for (const TBandLine& l : lines) {
      if (!l.flat) {
        tallest = std::max(tallest, l.y1 - l.y0);
        heights += l.y1 - l.y0;
        ++upright;
      }
    }
    const double startBelow =
        std::min(tallest - 2 * FReach, upright != 0 ? 0.5 * heights / static_cast<double>(upright) : tallest);
    std::vector<double> edges{lo, hi};
    size_t depth = 0;
    while (depth < MaxDepth && edges.size() <= lines.size()) {
      const double height = edges[1] - edges[0];
      if (!(height > startBelow && height > 4 * FReach)) {
        break;
      }
      std::vector<double> halved;
      halved.reserve(2 * edges.size() - 1);
      for (size_t k = 0; k + 1 < edges.size(); ++k) {
        halved.push_back(edges[k]);
        halved.push_back(0.5 * (edges[k] + edges[k + 1]));
      }
      halved.push_back(edges.back());
      edges = std::move(halved);
      ++depth;
    }
    // The bands each line meets, as halving would have given them, in the lines' order:
    // band I takes the lines with Y0 <= edges[I + 1] + reach and Y1 >= edges[I] - reach.
    // The edges are equally spaced within rounding: a guess, then a step or two.
    const size_t bands = edges.size() - 1;
    const double perBand = bands / (hi - lo);
    auto guess = [&](double y) {
      const double at = (y - lo) * perBand;
      return !(at > 0) ? size_t{0} : at >= static_cast<double>(bands) ? bands : static_cast<size_t>(at);
    };
    std::vector<std::pair<int, int>> ranges(lines.size());
    std::vector<int> start(bands + 1, 0);
    for (size_t k = 0; k < lines.size(); ++k) {
      const TBandLine& l = lines[k];
      size_t first = guess(l.y0);  // the first band whose upper edge reaches Y0
      while (first > 0 && edges[first] + FReach >= l.y0) {
        --first;
      }
      while (first < bands && edges[first + 1] + FReach < l.y0) {
        ++first;
      }
      size_t last = guess(l.y1);  // one past the last band whose lower edge Y1 reaches
      while (last < bands && edges[last] - FReach <= l.y1) {
        ++last;
      }
      while (last > 0 && edges[last - 1] - FReach > l.y1) {
        --last;
      }
      ranges[k] = {static_cast<int>(first), static_cast<int>(last)};
      for (size_t i = first; i < last; ++i) {
        ++start[i + 1];
      }
    }
    for (size_t i = 1; i <= bands; ++i) {
      start[i] += start[i - 1];
    }
    std::vector<int> in(static_cast<size_t>(start.back()));
    {
      std::vector<int> at(start.begin(), start.end() - 1);
      for (size_t k = 0; k < lines.size(); ++k) {
        for (int i = ranges[k].first; i < ranges[k].second; ++i) {
          in[static_cast<size_t>(at[static_cast<size_t>(i)]++)] = static_cast<int>(k);
        }
      }
    }
    for (size_t i = 0; i < bands && !FFailed; ++i) {
      FStack.assign(in.begin() + start[i], in.begin() + start[i + 1]);
      Band(edges[i], edges[i + 1], 0, FStack.size(), depth);
    }
    return !FFailed;
  }

private:
  static constexpr size_t MaxDepth = 48;
  // Few enough pairs left in a band to sweep them.
  static constexpr size_t FewPairs = 8192;

  void Offer(int red, int blue)
  {
    ++FFiled;
    FPairs.emplace_back(red, blue);
  }
  void Offer(int side, int index, int other)
  {
    if (side == 0) {
      Offer(index, other);
    } else {
      Offer(other, index);
    }
  }

  // Puts the lines crossing the band in their order along it (Steepest the greatest
  // slope among them); false when two of them cross in it.
  bool Order(std::vector<TCrossing>& ordered, double steepest, double& sine) const
  {
    sine = 1 / std::sqrt(1 + steepest * steepest);
    auto before = [](const TCrossing& a, const TCrossing& b) { return a.xLo + a.xHi < b.xLo + b.xHi; };
    // Lines come in their outline's order, which along a stretch of it is often the
    // order along the band or its reverse already.
    if (std::is_sorted(ordered.rbegin(), ordered.rend(), before)) {
      std::reverse(ordered.begin(), ordered.end());
    } else if (!std::is_sorted(ordered.begin(), ordered.end(), before)) {
      std::sort(ordered.begin(), ordered.end(), before);
    }
    for (size_t k = 1; k < ordered.size(); ++k) {
      if (ordered[k].xLo < ordered[k - 1].xLo - FTiny || ordered[k].xHi < ordered[k - 1].xHi - FTiny) {
        return false;
      }
    }
    return true;
  }

  // The first of [0, N) for which Before is false (Before holding for a leading run),
  // searched outwards from Hint: the searches of a band mostly land next to the one
  // before, as the lines one after the other in their outline or in the order lie
  // next to each other.
  template <class Before>
  static size_t FirstFrom(size_t n, size_t hint, Before before)
  {
    size_t first = 0, last = n;  // the answer lies in [First, Last]
    if (hint < n && before(hint)) {
      first = hint + 1;
      for (size_t step = 1; first < n; step *= 2) {
        const size_t probe = std::min(n - 1, hint + step);
        if (!before(probe)) {
          last = probe;
          break;
        }
        first = probe + 1;
      }
    } else {
      last = std::min(hint, n);
      for (size_t step = 1; step <= last; step *= 2) {
        const size_t probe = last - step;
        if (before(probe)) {
          first = probe + 1;
          break;
        }
        last = probe;
      }
    }
    size_t count = last - first;
    while (count > 0) {
      const size_t half = count / 2;
      if (before(first + half)) {
        first += half + 1;
        count -= half + 1;
      } else {
        count = half;
      }
    }
    return first;
  }

  // The first of Ordered whose x at height Y (from the band's lower edge Lo) is at
  // least X.
  static size_t FirstAt(const std::vector<TCrossing>& ordered, double lo, double y, double x, size_t hint)
  {
    const double dy = y - lo;
    return FirstFrom(ordered.size(), hint, [&](size_t k) { return ordered[k].xLo + dy * ordered[k].slope < x; });
  }

  // Lines of both outlines crossing the band: those whose order changes across it
  // cross, those within Reach at an edge of it come that near.
  void CrossingPairs(const std::vector<TCrossing>& red, const std::vector<TCrossing>& blue, double reach)
  {
    size_t at[4] = {0, 0, 0, 0};
    auto firstLo = [&](double x, size_t& hint) {
      return hint = FirstFrom(blue.size(), hint, [&](size_t k) { return blue[k].xLo < x; });
    };
    auto firstHi = [&](double x, size_t& hint) {
      return hint = FirstFrom(blue.size(), hint, [&](size_t k) { return blue[k].xHi < x; });
    };
    for (const TCrossing& r : red) {
      // Blue lines from left of R at the bottom to right of it at the top, and the
      // other way round; each run also holds those near R at either edge.
      const size_t from1 = firstLo(r.xLo - reach, at[0]), to1 = firstHi(r.xHi + reach, at[1]);
      const size_t from2 = firstHi(r.xHi - reach, at[2]), to2 = firstLo(r.xLo + reach, at[3]);
      for (size_t k = from1; k < to1; ++k) {
        Offer(r.index, blue[k].index);
      }
      for (size_t k = from2; k < to2; ++k) {
        if (k < from1 || k >= to1) {
          Offer(r.index, blue[k].index);
        }
      }
    }
  }

  // Lines of one outline ending in the band against the other's crossing it: the part
  // of the line in the band passes the crossing lines between where its two ends lie
  // in their order, and comes nearest to the others at an end.
  void EndingPairs(const int* from, const int* to, const std::vector<TCrossing>& crossing, double lo,
                   double hi, double reach)
  {
    if (crossing.empty()) {
      return;
    }
    size_t hint = 0;
    for (const int* at = from; at != to; ++at) {
      const TBandLine* l = FLines + *at;
      double ya = l->y0, xa = l->x0, yb = l->y1, xb = l->x1;
      if (!l->flat) {
        if (ya < lo) {
          ya = lo;
          xa = l->XAt(lo);
        }
        if (yb > hi) {
          yb = hi;
          xb = l->XAt(hi);
        }
      }
      // The crossing lines within Reach of an end lie next to where it falls, mostly
      // none or one: a search for each end, then a step or two.
      size_t fromA = FirstAt(crossing, lo, ya, xa - reach, hint), toA = fromA;
      size_t fromB = FirstAt(crossing, lo, yb, xb - reach, fromA), toB = fromB;
      hint = fromB;
      const double dyA = ya - lo, dyB = yb - lo;
      while (toA < crossing.size() && crossing[toA].xLo + dyA * crossing[toA].slope < xa + reach) {
        ++toA;
      }
      while (toB < crossing.size() && crossing[toB].xLo + dyB * crossing[toB].slope < xb + reach) {
        ++toB;
      }
      const size_t first = std::min(fromA, fromB), last = std::max(toA, toB);
      for (size_t k = first; k < last; ++k) {
        Offer(l->side, l->index, crossing[k].index);
      }
    }
  }

  // The box of the part of L between heights Lo and Hi, grown by the reach.
  TElemBox PartBox(const TBandLine& l, double lo, double hi) const
  {
    double ya = l.y0, xa = l.x0, yb = l.y1, xb = l.x1;
    if (!l.flat) {
      if (ya < lo) {
        ya = lo;
        xa = l.XAt(lo);
      }
      if (yb > hi) {
        yb = hi;
        xb = l.XAt(hi);
      }
    }
    return {{std::min(xa, xb) - FReach, ya - FReach}, {std::max(xa, xb) + FReach, yb + FReach}};
  }

  struct TPart {
    TElemBox box;  // of the part in the band, grown by the reach
    int line;      // in FLines
  };
  // The parts in the band of the lines [From, To) of the stack, by their left sides.
  void SortedParts(const int* from, const int* to, double lo, double hi, std::vector<TPart>& parts) const
  {
    parts.clear();
    for (const int* at = from; at != to; ++at) {
      parts.push_back({PartBox(FLines[*at], lo, hi), *at});
    }
    std::sort(parts.begin(), parts.end(), [](const TPart& a, const TPart& b) { return a.box.min.x < b.box.min.x; });
  }

  // The last band: the red lines ending in it against the blue ones whose parts in the
  // band meet theirs, found by a sweep along the band, but for lines wholly beside each
  // other beyond the reach (slanting teeth side by side, whose boxes meet by the
  // hundred); the whole lines' boxes are tested as the pairs are grouped. Returns the
  // pairs of parts met along the band.
  size_t LeafPairs(const int* red, const int* blue, const int* end, double lo, double hi)
  {
    SortedParts(red, blue, lo, hi, FRedParts);
    SortedParts(blue, end, lo, hi, FBlueParts);
    const std::vector<TPart>& r = FRedParts;
    const std::vector<TPart>& b = FBlueParts;
    auto meet = [&](const TPart& rp, const TPart& bp) {
      if (rp.box.min.y > bp.box.max.y || bp.box.min.y > rp.box.max.y) {
        return;
      }
      const TBandLine& rl = FLines[rp.line];
      const TBandLine& bl = FLines[bp.line];
      if (!Crossings::LinesApart(rl.Start(), rl.End(), bl.Start(), bl.End(), FReach)) {
        Offer(rl.index, bl.index);
      }
    };
    // Each pair overlapping along the band is met once, from the part starting first.
    size_t met = 0;
    for (size_t i = 0, j = 0; i < r.size() && j < b.size();) {
      if (r[i].box.min.x <= b[j].box.min.x) {
        for (size_t k = j; k < b.size() && b[k].box.min.x <= r[i].box.max.x; ++k, ++met) {
          meet(r[i], b[k]);
        }
        ++i;
      } else {
        for (size_t k = i; k < r.size() && r[k].box.min.x <= b[j].box.max.x; ++k, ++met) {
          meet(r[k], b[j]);
        }
        ++j;
      }
    }
    return met;
  }

  // The band from Lo to Hi holding the lines [Begin, End) of the stack.
  void Band(double lo, double hi, size_t begin, size_t end, size_t depth)
  {
    FFiled += end - begin;
    if (FFailed || FFiled > FBudget) {
      FFailed = true;
      return;
    }
    std::vector<int>& stack = FStack;
    const double glo = lo - FReach, ghi = hi + FReach;
    if (FOrdered.size() <= depth) {
      FOrdered.resize(depth + 1);
    }
    std::array<std::vector<TCrossing>, 2>& ordered = FOrdered[depth];
    ordered[0].clear();
    ordered[1].clear();
    // The lines ending in the band stay in the stack in the order they came, the red
    // ones first as in the whole search's stack; the crossing ones go to their sides'
    // orders.
    int* const b = stack.data() + begin;
    int* const e = stack.data() + end;
    int* to = b;
    size_t reds = 0;
    double steepest[2] = {0, 0};
    for (const int* at = b; at != e; ++at) {
      const TBandLine* l = FLines + *at;
      if (l->flat || l->y0 > glo || l->y1 < ghi) {
        reds += l->side == 0 ? 1 : 0;
        *to++ = *at;  // over a line already taken
      } else {
        ordered[l->side].push_back({l->XAt(glo), l->XAt(ghi), l->slope, l->index});
        steepest[l->side] = std::max(steepest[l->side], std::fabs(l->slope));
      }
    }
    int* const blueEnding = b + reds;
    int* const crossFrom = to;
    double sine[2] = {1, 1};
    if (!Order(ordered[0], steepest[0], sine[0]) || !Order(ordered[1], steepest[1], sine[1])) {
      FFailed = true;
      return;
    }
    // How far off, along the band, a line passes within Reach of a point or a line.
    auto along = [&](double s) { return FReach / s + 2 * FTiny; };
    if (!ordered[0].empty() && !ordered[1].empty()) {
      CrossingPairs(ordered[0], ordered[1], along(std::min(sine[0], sine[1])));
    }
    EndingPairs(b, blueEnding, ordered[1], glo, ghi, along(sine[1]));
    EndingPairs(blueEnding, crossFrom, ordered[0], glo, ghi, along(sine[0]));
    const size_t blues = static_cast<size_t>(crossFrom - blueEnding);
    if (reds == 0 || blues == 0) {
      return;
    }
    if (reds * blues <= FewPairs || depth >= MaxDepth || hi - lo <= 4 * FReach) {
      FFiled += LeafPairs(b, blueEnding, crossFrom, glo, ghi) / 8;
      return;
    }
    const size_t endingEnd = begin + reds + blues;
    const double mid = 0.5 * (lo + hi);
    // The halves' lines (those meeting them grown by the reach) go on top of the stack,
    // one half at a time (the stack may move).
    for (int half = 0; half < 2; ++half) {
      const size_t from = stack.size();
      if (stack.capacity() < from + reds + blues) {
        stack.reserve(std::max(from + reds + blues, 2 * stack.capacity()));
      }
      for (size_t k = begin; k < endingEnd; ++k) {
        const TBandLine& l = FLines[stack[k]];
        if (half == 0 ? l.y0 <= mid + FReach : l.y1 >= mid - FReach) {
          stack.push_back(stack[k]);
        }
      }
      if (half == 0) {
        Band(lo, mid, from, stack.size(), depth + 1);
      } else {
        Band(mid, hi, from, stack.size(), depth + 1);
      }
      stack.resize(from);
      if (FFailed) {
        return;
      }
    }
  }

  double FReach, FTiny;
  size_t FBudget;
  size_t FFiled = 0;
  bool FFailed = false;
  std::vector<std::pair<int, int>>& FPairs;
  const TBandLine* FLines = nullptr;
  // The lines of the bands down to the one at hand, by their places in FLines.
  std::vector<int> FStack;
  std::vector<TPart> FRedParts, FBlueParts;
  // The crossing lines of each side, a pair of vectors for each depth.
  std::vector<std::array<std::vector<TCrossing>, 2>> FOrdered;
};

// The lines of a list, each from its lower end; false when an element is not a line
// or not finite.
bool BandLines(const T2DElemList& list, int side, std::vector<TBandLine>& lines, double& extent)
{
  for (int i = 0; i < list.Count(); ++i) {
    const T2DElement* e = list[i];
    if (e == nullptr) {
      continue;
    }
    if (!e->IsLine()) {
      return false;
    }
    T2DPoint p = e->AsLine().Pos1, q = e->AsLine().Pos2;
    if (!(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(q.x) && std::isfinite(q.y))) {
      return false;
    }
    const bool turned = q.y < p.y;
    if (turned) {
      std::swap(p, q);
    }
    const double dx = q.x - p.x, dy = q.y - p.y;
    TBandLine l{p.x, p.y, q.x, q.y, dx / dy, i, static_cast<unsigned char>(side), false, turned};
    // A line leaning farther than this from upright is taken as level: the bands could
    // only order it with a reach along them far beyond its own.
    constexpr double Leaning = 1e6;
    if (!(dy > 0) || !(std::fabs(l.slope) <= Leaning)) {
      l.flat = true;
      l.slope = 0;
    }
    extent = std::max({extent, std::fabs(p.x), std::fabs(p.y), std::fabs(q.x), std::fabs(q.y)});
    lines.push_back(l);
  }
  return true;
}

}  // namespace

bool TNearPairs::Find(const T2DElemList& red, const std::vector<TElemBox>& redBoxes, const T2DElemList& blue,
                      const std::vector<TElemBox>& blueBoxes, double reach, size_t budget)
{
  FRedStart.clear();
  FOfRed.clear();
  FBlueStart.clear();
  FOfBlue.clear();
  std::vector<TBandLine> lines;
  lines.reserve(static_cast<size_t>(red.Count() + blue.Count()));
  double extent = 0;
  if (!BandLines(red, 0, lines, extent) || !BandLines(blue, 1, lines, extent)) {
    return false;
  }
  double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
  for (const TBandLine& l : lines) {
    lo[l.side] = std::min(lo[l.side], l.y0);
    hi[l.side] = std::max(hi[l.side], l.y1);
  }
  const double bottom = std::max(lo[0], lo[1]), top = std::max(bottom, std::min(hi[0], hi[1]));
  std::erase_if(lines, [&](const TBandLine& l) { return l.y1 < bottom - reach || l.y0 > top + reach; });
  std::vector<std::pair<int, int>> pairs;
  // Rounding in the x of a line at a height, with room to spare.
  const double tiny = 1e-12 * (1 + extent);
  TBandSearch search(reach, tiny, budget, pairs);
  if (!search.Run(bottom, top, lines)) {
    return false;
  }
  Group(pairs, redBoxes, blueBoxes);
  return true;
}

TNearPairs::EBoxPairs TNearPairs::FindMeetingBoxes(const std::vector<TElemBox>& redBoxes,
                                                   const std::vector<TElemBox>& blueBoxes, int crowdedFrom)
{
  FRedStart.clear();
  FOfRed.clear();
  FBlueStart.clear();
  FOfBlue.clear();
  auto finite = [](const TElemBox& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) && std::isfinite(b.max.y);
  };
  auto extentOf = [&](const std::vector<TElemBox>& boxes, TElemBox& extent) {
    extent = {{HUGE_VAL, HUGE_VAL}, {-HUGE_VAL, -HUGE_VAL}};
    for (const TElemBox& b : boxes) {
      if (!finite(b)) {
        return false;
      }
      extent.min = {std::min(extent.min.x, b.min.x), std::min(extent.min.y, b.min.y)};
      extent.max = {std::max(extent.max.x, b.max.x), std::max(extent.max.y, b.max.y)};
    }
    return true;
  };
  TElemBox redExtent, blueExtent;
  if (!extentOf(redBoxes, redExtent) || !extentOf(blueBoxes, blueExtent)) {
    return EBoxPairs::NotFinite;
  }
  return FindMeetingBoxes(redBoxes, redExtent, blueBoxes, blueExtent, crowdedFrom);
}

// Whether the sample of red boxes meets CrowdedFrom of the filed blue ones each on
// average, as the grid would count them.
bool TNearPairs::SampleCrowds(const std::vector<TElemBox>& redBoxes, const TElemBox& both,
                              const std::vector<TElemBox>& blueBoxes, const std::vector<int>& filed, int crowdedFrom)
{
  // Spread over the list, each box once (the grid counts a box met again as none), those
  // off the region counting none; by their left sides, each filed box looking at those
  // starting within twice the widest one's width (room for rounding) of its own.
  std::vector<TElemBox> sample;
  double widest = 0;
  for (size_t k = 0; k < CrowdSamples; ++k) {
    const size_t i = k * redBoxes.size() / CrowdSamples;
    if ((k == 0 || i != (k - 1) * redBoxes.size() / CrowdSamples) && ElemBoxesMeet(redBoxes[i], both)) {
      sample.push_back(redBoxes[i]);
      widest = std::max(widest, redBoxes[i].max.x - redBoxes[i].min.x);
    }
  }
  std::sort(sample.begin(), sample.end(), [](const TElemBox& a, const TElemBox& b) { return a.min.x < b.min.x; });
  size_t met = 0;
  for (const int j : filed) {
    const TElemBox& box = blueBoxes[static_cast<size_t>(j)];
    auto at = std::lower_bound(sample.begin(), sample.end(), box.min.x - 2 * widest,
                               [](const TElemBox& b, double x) { return b.min.x < x; });
    for (; at != sample.end() && at->min.x <= box.max.x; ++at) {
      met += ElemBoxesMeet(*at, box) ? 1 : 0;
    }
  }
  return met >= static_cast<size_t>(crowdedFrom) * CrowdSamples;
}

TNearPairs::EBoxPairs TNearPairs::FindMeetingBoxes(const std::vector<TElemBox>& redBoxes, const TElemBox& redExtent,
                                                   const std::vector<TElemBox>& blueBoxes, const TElemBox& blueExtent,
                                                   int crowdedFrom)
{
  FRedStart.clear();
  FOfRed.clear();
  FBlueStart.clear();
  FOfBlue.clear();
  std::vector<std::pair<int, int>> pairs;
  // Only where both lie can boxes meet: the blue ones there are filed in a few cells
  // of that region, each red one there looks into the cells it covers.
  const TElemBox both{{std::max(redExtent.min.x, blueExtent.min.x), std::max(redExtent.min.y, blueExtent.min.y)},
                      {std::min(redExtent.max.x, blueExtent.max.x), std::min(redExtent.max.y, blueExtent.max.y)}};
  if (both.min.x <= both.max.x && both.min.y <= both.max.y) {
    std::vector<int> filed;
    for (size_t j = 0; j < blueBoxes.size(); ++j) {
      if (ElemBoxesMeet(blueBoxes[j], both)) {
        filed.push_back(static_cast<int>(j));
      }
    }
    // About one filed box a cell, the cells about square, however long and thin the
    // region is.
    const double width = std::max(both.max.x - both.min.x, 1e-300), height = std::max(both.max.y - both.min.y, 1e-300);
    const double cells = static_cast<double>(std::clamp<size_t>(filed.size(), 1, size_t{1} << 16));
    const int sideX = static_cast<int>(std::clamp(std::sqrt(cells * width / height), 1.0, cells));
    const int sideY = static_cast<int>(std::clamp(cells / sideX, 1.0, cells));
    const double perX = sideX / width, perY = sideY / height;
    auto cell = [](double v, double origin, double per, int side) {
      return std::clamp(static_cast<int>((v - origin) * per), 0, side - 1);
    };
    auto range = [&](const TElemBox& b, int& x0, int& y0, int& x1, int& y1) {
      x0 = cell(b.min.x, both.min.x, perX, sideX);
      x1 = cell(b.max.x, both.min.x, perX, sideX);
      y0 = cell(b.min.y, both.min.y, perY, sideY);
      y1 = cell(b.max.y, both.min.y, perY, sideY);
    };
    // Boxes taking many cells each are mostly crowded ones, which would fill the grid
    // only to be told so by its sample: where a few spread over the filed ones take many,
    // the sample is asked first, without the grid (both tell the same).
    bool asked = false;
    if (crowdedFrom > 0 && !redBoxes.empty() && !filed.empty()) {
      size_t cellsTaken = 0;
      for (size_t k = 0; k < CrowdSamples; ++k) {
        int x0, y0, x1, y1;
        range(blueBoxes[static_cast<size_t>(filed[k * filed.size() / CrowdSamples])], x0, y0, x1, y1);
        cellsTaken += static_cast<size_t>(x1 - x0 + 1) * static_cast<size_t>(y1 - y0 + 1);
      }
      asked = cellsTaken > ManyCellsABox * CrowdSamples;
      if (asked && SampleCrowds(redBoxes, both, blueBoxes, filed, crowdedFrom)) {
        return EBoxPairs::Crowded;
      }
    }
    // The filed boxes of each cell, counted first.
    std::vector<int> start(static_cast<size_t>(sideX * sideY) + 1, 0);
    for (const int j : filed) {
      int x0, y0, x1, y1;
      range(blueBoxes[static_cast<size_t>(j)], x0, y0, x1, y1);
      for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
          ++start[static_cast<size_t>(y * sideX + x) + 1];
        }
      }
    }
    for (size_t k = 1; k < start.size(); ++k) {
      start[k] += start[k - 1];
    }
    std::vector<int> in(static_cast<size_t>(start.back()));
    std::vector<int> at(start.begin(), start.end() - 1);
    for (const int j : filed) {
      int x0, y0, x1, y1;
      range(blueBoxes[static_cast<size_t>(j)], x0, y0, x1, y1);
      for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
          in[static_cast<size_t>(at[static_cast<size_t>(y * sideX + x)]++)] = j;
        }
      }
    }
    // A blue box in several cells a red one covers is tried once.
    std::vector<int> tried(blueBoxes.size(), -1);
    auto meeting = [&](size_t i, auto&& take) {
      const TElemBox& box = redBoxes[i];
      if (!ElemBoxesMeet(box, both)) {
        return;
      }
      int x0, y0, x1, y1;
      range(box, x0, y0, x1, y1);
      for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
          const size_t c = static_cast<size_t>(y * sideX + x);
          for (int k = start[c]; k < start[c + 1]; ++k) {
            const int j = in[static_cast<size_t>(k)];
            if (tried[static_cast<size_t>(j)] != static_cast<int>(i)) {
              tried[static_cast<size_t>(j)] = static_cast<int>(i);
              if (ElemBoxesMeet(box, blueBoxes[static_cast<size_t>(j)])) {
                take(j);
              }
            }
          }
        }
      }
    };
    if (crowdedFrom > 0 && !redBoxes.empty() && !asked) {
      size_t met = 0;
      for (size_t k = 0; k < CrowdSamples; ++k) {
        meeting(k * redBoxes.size() / CrowdSamples, [&](int) { ++met; });
      }
      std::fill(tried.begin(), tried.end(), -1);
      if (met >= static_cast<size_t>(crowdedFrom) * CrowdSamples) {
        return EBoxPairs::Crowded;
      }
    }
    for (size_t i = 0; i < redBoxes.size(); ++i) {
      meeting(i, [&](int j) { pairs.emplace_back(static_cast<int>(i), j); });
    }
  }
  Group(pairs, redBoxes, blueBoxes);
  return EBoxPairs::Found;
}

void TNearPairs::Group(std::vector<std::pair<int, int>>& pairs, const std::vector<TElemBox>& redBoxes,
                       const std::vector<TElemBox>& blueBoxes)
{
  // Grouped by red, each pair once; pairs whose boxes miss are no pairs of the grid's
  // either.
  FRedStart.assign(static_cast<size_t>(static_cast<int>(redBoxes.size())) + 1, 0);
  for (const auto& p : pairs) {
    ++FRedStart[static_cast<size_t>(p.first) + 1];
  }
  for (size_t k = 1; k < FRedStart.size(); ++k) {
    FRedStart[k] += FRedStart[k - 1];
  }
  FOfRed.resize(pairs.size());
  {
    std::vector<int> at(FRedStart.begin(), FRedStart.end() - 1);
    for (const auto& p : pairs) {
      FOfRed[static_cast<size_t>(at[static_cast<size_t>(p.first)]++)] = p.second;
    }
  }
  size_t kept = 0;
  for (size_t r = 0; r + 1 < FRedStart.size(); ++r) {
    const auto first = FOfRed.begin() + FRedStart[r], last = FOfRed.begin() + FRedStart[r + 1];
    std::sort(first, last);
    const size_t from = kept;
    for (auto it = first; it != last; ++it) {
      if ((it != first && *it == *(it - 1)) ||
          !ElemBoxesMeet(redBoxes[r], blueBoxes[static_cast<size_t>(*it)])) {
        continue;
      }
      FOfRed[kept++] = *it;
    }
    FRedStart[r] = static_cast<int>(from);
  }
  FRedStart.back() = static_cast<int>(kept);
  FOfRed.resize(kept);
  IndexBlues(blueBoxes.size() + 1);
}

void TNearPairs::IndexBlues(size_t starts)
{
  FBlueStart.assign(starts, 0);
  for (const int b : FOfRed) {
    ++FBlueStart[static_cast<size_t>(b) + 1];
  }
  for (size_t k = 1; k < FBlueStart.size(); ++k) {
    FBlueStart[k] += FBlueStart[k - 1];
  }
  // Reds in ascending order, so each blue's reds are too.
  FOfBlue.resize(FOfRed.size());
  std::vector<int> at(FBlueStart.begin(), FBlueStart.end() - 1);
  for (size_t r = 0; r + 1 < FRedStart.size(); ++r) {
    for (int k = FRedStart[r]; k < FRedStart[r + 1]; ++k) {
      FOfBlue[static_cast<size_t>(at[static_cast<size_t>(FOfRed[static_cast<size_t>(k)])]++)] = static_cast<int>(r);
    }
  }
}
