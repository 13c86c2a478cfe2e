#include "drawings/hiddenlines/HiddenLineFusion.h"

#include "geometry/ElemList2D.h"
#include "geometry/Element2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <numeric>

using namespace HLTrees;

namespace {

// Cosine above which two directions count as one.
constexpr double CollinearCos = 0.999999;

T2DPoint XY(const TVector3d& P) { return {P.x, P.y}; }

double LengthXY(const THLLine& L)
{
  const double x = L.Pos2.x - L.Pos1.x, y = L.Pos2.y - L.Pos1.y;
  return std::sqrt(x * x + y * y);
}

// A progress callback that maps a child's 0..100 onto half of its parent's range.
THLProgressEvent HalfOf(const THLProgressEvent& Parent, bool Right)
{
  if (!Parent) {
    return {};
  }
  return [Parent, Right](double Percent, bool& Cancel) { Parent(Percent / 2 + (Right ? 50 : 0), Cancel); };
}

// Segments that all lie on one carrier line closely enough that any two of them pass the
// direction and distance tests of the join: their join is decided by their intervals
// along the carrier alone, so a sort replaces the pairwise comparison.
struct TCarrier {
  TVector3d Origin;
  T2DPoint Dir;
  bool YDominant = false;

  double Along(const TVector3d& P) const { return YDominant ? P.y : P.x; }
  // The point of the carrier at the dominant coordinate C, z 0.
  TVector3d At(double C) const
  {
    if (YDominant) {
      return {Dir.x * (C - Origin.y) / Dir.y + Origin.x, C, 0};
    }
    return {C, Dir.y * (C - Origin.x) / Dir.x + Origin.y, 0};
  }
};

bool CommonCarrier(const std::vector<THLLine*>& Lines, TCarrier& Carrier)
{
  if (Lines.empty()) {
    return false;
  }
  const THLLine& k = *Lines.front();
  const double kl = LengthXY(k);
  if (kl < EpsSmall) {
    return false;
  }
  Carrier.Origin = k.Pos1;
  Carrier.Dir = {(k.Pos2.x - k.Pos1.x) / kl, (k.Pos2.y - k.Pos1.y) / kl};
  Carrier.YDominant = std::fabs(Carrier.Dir.y) >= std::fabs(Carrier.Dir.x);
  // Far enough from a diagonal that every segment has the same dominant axis.
  if (std::fabs(std::fabs(Carrier.Dir.y) - std::fabs(Carrier.Dir.x)) < 1e-6) {
    return false;
  }
  for (const THLLine* l : Lines) {
    const double ll = LengthXY(*l);
    if (ll < EpsSmall) {
      return false;
    }
    const double dot = ((l->Pos2.x - l->Pos1.x) * Carrier.Dir.x + (l->Pos2.y - l->Pos1.y) * Carrier.Dir.y) / ll;
    if (std::fabs(dot) < 1 - 1e-9) {
      return false;
    }
    for (const TVector3d* p : {&l->Pos1, &l->Pos2}) {
      const double d = Carrier.Dir.x * (p->y - k.Pos1.y) - Carrier.Dir.y * (p->x - k.Pos1.x);
      if (std::fabs(d) > Eps / 4) {
        return false;
      }
    }
  }
  return true;
}

// The join of a group on one carrier: every run of intervals that overlap or leave gaps
// up to Eps becomes its earliest segment, stretched over the run.
void FuseAlongCarrier(std::vector<THLLine*>& Lines, const TCarrier& Carrier)
{
  struct TSpan {
    double Lo, Hi;
    size_t Index;
  };
  std::vector<TSpan> spans;
  spans.reserve(Lines.size());
  for (size_t i = 0; i < Lines.size(); ++i) {
    const double a = Carrier.Along(Lines[i]->Pos1), b = Carrier.Along(Lines[i]->Pos2);
    spans.push_back({std::min(a, b), std::max(a, b), i});
  }
  std::sort(spans.begin(), spans.end(), [](const TSpan& A, const TSpan& B) { return A.Lo < B.Lo; });
  std::vector<char> keep(Lines.size(), 0);
  for (size_t r = 0; r < spans.size();) {
    double hi = spans[r].Hi;
    size_t first = spans[r].Index;
    size_t e = r + 1;
    while (e < spans.size() && spans[e].Lo - Eps <= hi) {
      hi = std::max(hi, spans[e].Hi);
      first = std::min(first, spans[e].Index);
      ++e;
    }
    keep[first] = 1;
    if (e - r > 1) {
      THLLine* l = Lines[first];
      l->Pos1 = Carrier.At(spans[r].Lo);
      l->Pos2 = Carrier.At(hi);
      l->UpdateData();
    }
    r = e;
  }
  size_t w = 0;
  for (size_t i = 0; i < Lines.size(); ++i) {
    if (keep[i]) {
      Lines[w++] = Lines[i];
    }
  }
  Lines.resize(w);
}

bool EndsMatch(const THLLine& M, const THLLine& V)
{
  const T2DPoint m1 = XY(M.Pos1), m2 = XY(M.Pos2), v1 = XY(V.Pos1), v2 = XY(V.Pos2);
  return (PointsEqual2D(m1, v1) && PointsEqual2D(m2, v2)) || (PointsEqual2D(m1, v2) && PointsEqual2D(m2, v1));
}

constexpr size_t NoIndex = SIZE_MAX;

// The segments of a list by their extent along their own dominant axis: a segment K
// joins L only where L reaches K's extent on that axis within Eps, so only those are
// compared; the order of comparison stays the list's.
class TOverlapIndex {
public:
  explicit TOverlapIndex(const std::vector<THLLine*>& Lines)
  {
    for (size_t i = 0; i < Lines.size(); ++i) {
      const THLLine& k = *Lines[i];
      const int axis = std::fabs(k.Pos2.y - k.Pos1.y) >= std::fabs(k.Pos2.x - k.Pos1.x) ? 1 : 0;
      const double a = k.Pos1[axis], b = k.Pos2[axis];
      FSpans[axis].push_back({std::min(a, b), std::max(a, b), i});
      FLongest[axis] = std::max(FLongest[axis], std::fabs(b - a));
    }
    for (auto& spans : FSpans) {
      std::sort(spans.begin(), spans.end(), [](const TSpan& A, const TSpan& B) { return A.Lo < B.Lo; });
    }
  }

  // The indices above After (all when After is NoIndex) of the segments L may join, ascending.
  void Candidates(const THLLine& L, size_t After, std::vector<size_t>& Out) const
  {
    Out.clear();
    for (int axis = 0; axis < 2; ++axis) {
      const std::vector<TSpan>& spans = FSpans[axis];
      const double a = std::min(L.Pos1[axis], L.Pos2[axis]) - Eps, b = std::max(L.Pos1[axis], L.Pos2[axis]) + Eps;
      auto at = std::lower_bound(spans.begin(), spans.end(), a - FLongest[axis],
                                 [](const TSpan& S, double V) { return S.Lo < V; });
      for (; at != spans.end() && at->Lo <= b; ++at) {
        if (at->Hi >= a && (After == NoIndex || at->Index > After)) {
          Out.push_back(at->Index);
        }
      }
    }
    std::sort(Out.begin(), Out.end());
  }

private:
  struct TSpan {
    double Lo, Hi;
    size_t Index;
  };
  std::vector<TSpan> FSpans[2];
  double FLongest[2] = {0, 0};
};

} // namespace

// --- Merge rule -----------------------------------------------------------------

T2DPoint HLTrees::CanonicalDirection(const THLLine& Line)
{
  double x = Line.Pos2.x - Line.Pos1.x, y = Line.Pos2.y - Line.Pos1.y;
  if (y < 0) {
    x = -x;
    y = -y;
  }
  if (x < 0 && std::fabs(y) < Eps) {
    x = -x;
    y = 0;
  }
  const double len = std::hypot(x, y);
  // A point has no direction; it joins the x axis rather than poisoning the trees.
  if (len < EpsSmall) {
    return {1, 0};
  }
  return {x / len, y / len};
}

bool HLTrees::TryMergeLines(const THLLine& L, const THLLine& K, THLLine& Merged)
{
  const double lx = L.Pos2.x - L.Pos1.x, ly = L.Pos2.y - L.Pos1.y;
  const double kx = K.Pos2.x - K.Pos1.x, ky = K.Pos2.y - K.Pos1.y;
  // The overlap along K's dominant axis first: it needs neither roots nor products.
  const bool yDominant = std::fabs(ky) >= std::fabs(kx);
  {
    const double l1 = yDominant ? L.Pos1.y : L.Pos1.x, l2 = yDominant ? L.Pos2.y : L.Pos2.x;
    const double k1 = yDominant ? K.Pos1.y : K.Pos1.x, k2 = yDominant ? K.Pos2.y : K.Pos2.x;
    if (!(std::min(l1, l2) - Eps <= std::max(k1, k2) && std::max(l1, l2) + Eps >= std::min(k1, k2))) {
      return false;
    }
  }
  const double ll2 = lx * lx + ly * ly, kl2 = kx * kx + ky * ky;
  // A segment without length has no direction to compare.
  if (ll2 < EpsSmall * EpsSmall || kl2 < EpsSmall * EpsSmall) {
    return false;
  }
  // The direction test without roots: most pairs fail it.
  const double dot = lx * kx + ly * ky;
  if (dot * dot < CollinearCos * CollinearCos * ll2 * kl2) {
    return false;
  }
  const double kl = std::sqrt(kl2);
  const T2DPoint dK{kx / kl, ky / kl};
  if (std::fabs(dK.x * (L.Pos1.y - K.Pos1.y) - dK.y * (L.Pos1.x - K.Pos1.x)) > Eps) {
    return false;
  }
  TCarrier c;
  c.Origin = K.Pos1;
  c.Dir = dK;
  c.YDominant = std::fabs(dK.y) >= std::fabs(dK.x);
  const double l1 = c.Along(L.Pos1), l2 = c.Along(L.Pos2), k1 = c.Along(K.Pos1), k2 = c.Along(K.Pos2);
  const double lmin = std::min(l1, l2), lmax = std::max(l1, l2);
  const double kmin = std::min(k1, k2), kmax = std::max(k1, k2);
  if (!(lmin - Eps <= kmax && lmax + Eps >= kmin)) {
    return false;
  }
  Merged.Owner = nullptr;
  Merged.Pos1 = c.At(std::min(lmin, kmin));
  Merged.Pos2 = c.At(std::max(lmax, kmax));
  Merged.UpdateData();
  return true;
}

// --- TDrHLLines -----------------------------------------------------------------

namespace {

size_t SlotOf(const THLLine* Line, size_t Mask)
{
  uint64_t h = reinterpret_cast<uintptr_t>(Line);
  h ^= h >> 17;
  h *= 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(h >> 20) & Mask;
}

} // namespace

void TDrHLLines::Reserve(size_t Count)
{
  FOrder.reserve(Count);
  size_t want = 16;
  while (want < Count * 2) {
    want *= 2;
  }
  if (want <= FSlots.size()) {
    return;
  }
  std::vector<THLLine*> old = std::move(FSlots);
  FSlots.assign(want, nullptr);
  for (THLLine* l : old) {
    if (l) {
      size_t s = SlotOf(l, want - 1);
      while (FSlots[s]) {
        s = (s + 1) & (want - 1);
      }
      FSlots[s] = l;
    }
  }
}

bool TDrHLLines::Contains(THLLine* Line) const
{
  if (FSlots.empty()) {
    return false;
  }
  const size_t mask = FSlots.size() - 1;
  for (size_t s = SlotOf(Line, mask);; s = (s + 1) & mask) {
    if (FSlots[s] == Line) {
      return true;
    }
    if (!FSlots[s]) {
      return false;
    }
  }
}

bool TDrHLLines::Add(THLLine* Line)
{
  if ((FOrder.size() + 1) * 2 > FSlots.size()) {
    Reserve(std::max<size_t>(FOrder.size() * 2, 8));
  }
  const size_t mask = FSlots.size() - 1;
  size_t s = SlotOf(Line, mask);
  while (FSlots[s]) {
    if (FSlots[s] == Line) {
      return false;
    }
    s = (s + 1) & mask;
  }
  FSlots[s] = Line;
  FOrder.push_back(Line);
  return true;
}

// --- Point tree -----------------------------------------------------------------

double TDrHLTreePoint::GetVal(int Axis) const
{
  if (Axis == 0) {
    return x;
  }
  if (Axis == 1) {
    return y;
  }
  throw EDrawingError("Invalid axis");
}

void TDrHLTreePoint::SetVal(int Axis, double Value)
{
  if (Axis == 0) {
    x = Value;
  } else if (Axis == 1) {
    y = Value;
  } else {
    throw EDrawingError("Invalid axis");
  }
}

TDrHLTreePointNode::TDrHLTreePointNode(TDrHLTreePointNode* AOwner) : FLevel(AOwner ? AOwner->FLevel + 1 : 0) {}

TDrHLTreePointNode::~TDrHLTreePointNode() = default;

void TDrHLTreePointNode::Split()
{
  FCalced = true;
  if (FPoints.empty()) {
    return;
  }
  // A parent that split this node has measured its box already.
  if (!FBoxKnown) {
    FGMin = {HugeValue, HugeValue};
    FGMax = {-HugeValue, -HugeValue};
    for (const TDrHLTreePoint* p : FPoints) {
      FGMin.x = std::min(FGMin.x, p->x);
      FGMin.y = std::min(FGMin.y, p->y);
      FGMax.x = std::max(FGMax.x, p->x);
      FGMax.y = std::max(FGMax.y, p->y);
    }
  }
  bool split = static_cast<int>(FPoints.size()) > NodeCapacity && !PointsEqual2D(FGMin, FGMax);
  if (split) {
    FSplitAxis = FGMax.y - FGMin.y >= FGMax.x - FGMin.x ? 1 : 0;
    FSplitPos = (FSplitAxis == 0 ? FGMin.x + FGMax.x : FGMin.y + FGMax.y) / 2;
    FChildL = std::make_unique<TDrHLTreePointNode>(this);
    FChildR = std::make_unique<TDrHLTreePointNode>(this);
    for (TDrHLTreePointNode* c : {FChildL.get(), FChildR.get()}) {
      c->FPoints.reserve(FPoints.size() / 2 + 16);
      c->FGMin = {HugeValue, HugeValue};
      c->FGMax = {-HugeValue, -HugeValue};
      c->FBoxKnown = true;
    }
    for (TDrHLTreePoint* p : FPoints) {
      TDrHLTreePointNode* c = (FSplitAxis == 0 ? p->x : p->y) > FSplitPos ? FChildR.get() : FChildL.get();
      c->FPoints.push_back(p);
      c->FGMin.x = std::min(c->FGMin.x, p->x);
      c->FGMin.y = std::min(c->FGMin.y, p->y);
      c->FGMax.x = std::max(c->FGMax.x, p->x);
      c->FGMax.y = std::max(c->FGMax.y, p->y);
    }
    // Coordinates too large for their difference to show leave one side empty.
    split = !FChildL->FPoints.empty() && !FChildR->FPoints.empty();
    if (!split) {
      FChildL.reset();
      FChildR.reset();
    }
  }
  if (!split) {
    for (TDrHLTreePoint* p : FPoints) {
      p->Node = this;
      p->InList = true;
    }
    return;
  }
  FSplitted = true;
  FPoints.clear();
  FPoints.shrink_to_fit();
  FChildL->FPoints.shrink_to_fit();
  FChildR->FPoints.shrink_to_fit();
  FChildL->FOnProgress = HalfOf(FOnProgress, false);
  FChildR->FOnProgress = HalfOf(FOnProgress, true);
  FChildL->Split();
  FChildR->Split();
}

namespace {

// Lines that may join have directions within about 0.0014 rad of each other, or of each
// other's reverse: their doubled directions fall into the same or neighbouring buckets
// of this many.
constexpr int AngleBuckets = 1024;

int AngleBucket(const THLLine& L)
{
  // The doubled direction (the same for a segment and its reverse) by its pseudo-angle
  // in [0, 4), which moves between 0.5 and 1 per radian: a bucket of 4 / 1024 is wider
  // than the doubled angle two joining segments may differ by.
  const double dx = L.Pos2.x - L.Pos1.x, dy = L.Pos2.y - L.Pos1.y;
  const double a = dx * dx - dy * dy, b = 2 * dx * dy;
  const double sum = std::fabs(a) + std::fabs(b);
  if (sum <= 0) {
    return 0;
  }
  const double q = b / sum;
  const double p = a >= 0 ? (b >= 0 ? q : 4 + q) : 2 - q;
  return std::clamp(static_cast<int>(p / 4 * AngleBuckets), 0, AngleBuckets - 1);
}

} // namespace

void TDrHLTreePointNode::JoinCluster(TDrHLTreePoints& Cluster)
{
  // Each line absorbs the later ones it joins, pass after pass until a pass joins none:
  // the same end state as starting over after every join, without its cubic cost on
  // the large clusters of coincident corners. In a large cluster only lines of about
  // the same direction are compared, in the same order.
  THLLine merged;
  const size_t n = Cluster.size();
  std::vector<char> gone(n, 0);
  std::vector<std::pair<int, size_t>> byBucket;
  const bool bucketed = n > 32;
  if (bucketed) {
    byBucket.reserve(n);
    for (size_t k = 0; k < n; ++k) {
      byBucket.emplace_back(AngleBucket(*Cluster[k]->Line), k);
    }
    std::sort(byBucket.begin(), byBucket.end());
  }
  std::vector<size_t> candidates;
  for (size_t i = 0; i < n; ++i) {
    if (gone[i]) {
      continue;
    }
    THLLine* l = Cluster[i]->Line;
    for (bool joined = true; joined;) {
      joined = false;
      candidates.clear();
      if (bucketed) {
        const int b = AngleBucket(*l);
        for (int d = -1; d <= 1; ++d) {
          const int bb = (b + d + AngleBuckets) % AngleBuckets;
          auto at = std::lower_bound(byBucket.begin(), byBucket.end(), std::make_pair(bb, i + 1));
          for (; at != byBucket.end() && at->first == bb; ++at) {
            if (!gone[at->second]) {
              candidates.push_back(at->second);
            }
          }
        }
        std::sort(candidates.begin(), candidates.end());
      } else {
        for (size_t j = i + 1; j < n; ++j) {
          if (!gone[j]) {
            candidates.push_back(j);
          }
        }
      }
      for (size_t j : candidates) {
        if (gone[j] || !TryMergeLines(*l, *Cluster[j]->Line, merged)) {
          continue;
        }
        TDrHLTreePoint* other = Cluster[j]->SecondPoint;
        if (other && other->InList) {
          other->Withdrawn = true;
        }
        gone[j] = 1;
        l->Assign(merged);
        l->UpdateData();
        joined = true;
      }
    }
  }
  size_t w = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!gone[i]) {
      Cluster[w++] = Cluster[i];
    }
  }
  Cluster.resize(w);
}

void TDrHLTreePointNode::Optimize()
{
  bool cancel = false;
  if (FOnProgress) {
    FOnProgress(100, cancel);
  }
  if (FSplitted) {
    FChildL->Optimize();
    FChildR->Optimize();
  }
  if (cancel || FPoints.empty()) {
    return;
  }
  TDrHLTreePoints rest;
  rest.reserve(FPoints.size());
  for (TDrHLTreePoint* p : FPoints) {
    if (!p->Withdrawn) {
      p->InList = false;
      rest.push_back(p);
    }
  }
  FPoints.clear();
  FPoints.reserve(rest.size());
  // The points by column of twice the tolerance and by y within a column, so that those
  // equal to a seed are found without a look at every other; the seed is still the first
  // point left and its cluster is visited from the last to the first.
  struct TKey {
    int64_t Column;
    double Y;
    uint32_t Index;
  };
  auto column = [](double X) { return static_cast<int64_t>(std::clamp(std::floor(X / (2 * Eps)), -4e18, 4e18)); };
  std::vector<TKey> keys;
  keys.reserve(rest.size());
  for (size_t k = 0; k < rest.size(); ++k) {
    keys.push_back({column(rest[k]->x), rest[k]->y, static_cast<uint32_t>(k)});
  }
  auto less = [](const TKey& A, const TKey& B) { return A.Column < B.Column || (A.Column == B.Column && A.Y < B.Y); };
  std::sort(keys.begin(), keys.end(), less);
  std::vector<char> taken(rest.size(), 0);
  std::vector<uint32_t> members;
  TDrHLTreePoints cluster;
  for (size_t next = 0;; ++next) {
    while (next < rest.size() && taken[next]) {
      ++next;
    }
    if (next == rest.size()) {
      break;
    }
    const T2DPoint seed = rest[next]->Pos();
    members.clear();
    for (int64_t c = column(seed.x - Eps); c <= column(seed.x + Eps); ++c) {
      auto at = std::lower_bound(keys.begin(), keys.end(), TKey{c, seed.y - Eps, 0}, less);
      for (; at != keys.end() && at->Column == c && at->Y < seed.y + Eps; ++at) {
        if (!taken[at->Index] && PointsEqual2D(rest[at->Index]->Pos(), seed)) {
          members.push_back(at->Index);
        }
      }
    }
    std::sort(members.begin(), members.end(), std::greater<uint32_t>());
    cluster.clear();
    for (uint32_t m : members) {
      taken[m] = 1;
      cluster.push_back(rest[m]);
    }
    if (cluster.size() > 1) {
      JoinCluster(cluster);
    }
    for (TDrHLTreePoint* p : cluster) {
      p->InList = true;
    }
    FPoints.insert(FPoints.end(), cluster.begin(), cluster.end());
  }
}

void TDrHLTreePointNode::GetLines(TDrHLLines& List) const
{
  if (FChildL) {
    FChildL->GetLines(List);
  }
  if (FChildR) {
    FChildR->GetLines(List);
  }
  for (const TDrHLTreePoint* p : FPoints) {
    if (!p->Withdrawn) {
      List.Add(p->Line);
    }
  }
}

// --- Offset tree ----------------------------------------------------------------

namespace {

double OffsetOf(const THLLine& L)
{
  const T2DPoint d = CanonicalDirection(L);
  return d.x * L.Pos1.y - d.y * L.Pos1.x;
}

// Moves the entries whose value Goes right into R, the others into L; false, with
// nothing moved, when one side would stay empty.
template <class V, class F>
bool Partition(TDrHLTreeEntries<V>& Entries, TDrHLTreeEntries<V>& L, TDrHLTreeEntries<V>& R, const F& GoesRight)
{
  L.reserve(Entries.size());
  R.reserve(Entries.size());
  for (auto& e : Entries) {
    (GoesRight(e.second) ? R : L).push_back(e);
  }
  if (L.empty() || R.empty()) {
    L.clear();
    R.clear();
    return false;
  }
  L.shrink_to_fit();
  R.shrink_to_fit();
  Entries.clear();
  Entries.shrink_to_fit();
  return true;
}

// Parts a node's entries between two new children and splits them on; false, with no
// children, when one side would stay empty.
template <class N, class F>
bool SplitChildren(N* Self, std::unique_ptr<N>& ChildL, std::unique_ptr<N>& ChildR, const THLProgressEvent& Progress,
                   const F& GoesRight)
{
  auto l = std::make_unique<N>(Self);
  auto r = std::make_unique<N>(Self);
  if (!Partition(Self->Lines(), l->Lines(), r->Lines(), GoesRight)) {
    return false;
  }
  ChildL = std::move(l);
  ChildR = std::move(r);
  ChildL->SetOnProgress(HalfOf(Progress, false));
  ChildR->SetOnProgress(HalfOf(Progress, true));
  ChildL->Split();
  ChildR->Split();
  return true;
}

// The report of a node's start and its children's work; true when the node's own work
// is to be done.
template <class N>
bool OptimizeChildren(const THLProgressEvent& Progress, N* ChildL, N* ChildR, const TDrHLTreeLinesNodeAction& Action,
                      bool HasLines)
{
  bool cancel = false;
  if (Progress) {
    Progress(100, cancel);
  }
  if (ChildL) {
    ChildL->Optimize(Action);
    ChildR->Optimize(Action);
  }
  return !cancel && HasLines;
}

template <class N>
void CollectEntries(const N& Node, TDrHLLines& List)
{
  if (Node.ChildL()) {
    Node.ChildL()->GetLines(List);
    Node.ChildR()->GetLines(List);
  }
  for (const auto& e : Node.Lines()) {
    List.Add(e.first);
  }
}

} // namespace

TDrHLTreeLinesParallelNode::TDrHLTreeLinesParallelNode(TDrHLTreeLinesParallelNode* AOwner)
    : FLevel(AOwner ? AOwner->FLevel + 1 : 0)
{
}

TDrHLTreeLinesParallelNode::~TDrHLTreeLinesParallelNode() = default;

void TDrHLTreeLinesParallelNode::Split()
{
  FCalced = true;
  if (static_cast<int>(FLines.size()) <= NodeCapacity) {
    return;
  }
  double mn = HugeValue, mx = -HugeValue;
  for (const auto& e : FLines) {
    mn = std::min(mn, e.second);
    mx = std::max(mx, e.second);
  }
  if (!(mx - mn >= Eps)) {
    return;
  }
  const double pos = (mn + mx) / 2;
  FSplitted = SplitChildren(this, FChildL, FChildR, FOnProgress, [pos](double v) { return v > pos; });
}

void TDrHLTreeLinesParallelNode::Optimize(const TDrHLTreeLinesNodeAction& Action)
{
  if (!OptimizeChildren(FOnProgress, FChildL.get(), FChildR.get(), Action, !FLines.empty())) {
    return;
  }
  THLLines group;
  group.Items().reserve(FLines.size());
  for (const auto& e : FLines) {
    group.Add(e.first);
  }
  Action(group);
  FLines.clear();
  for (THLLine* l : group.Items()) {
    FLines.emplace_back(l, OffsetOf(*l));
  }
}

void TDrHLTreeLinesParallelNode::GetLines(TDrHLLines& List) const { CollectEntries(*this, List); }

// --- Direction tree -------------------------------------------------------------

TDrHLTreeLinesAngleNode::TDrHLTreeLinesAngleNode(TDrHLTreeLinesAngleNode* AOwner)
    : FLevel(AOwner ? AOwner->FLevel + 1 : 0)
{
}

TDrHLTreeLinesAngleNode::~TDrHLTreeLinesAngleNode() = default;

void TDrHLTreeLinesAngleNode::Split()
{
  FCalced = true;
  if (static_cast<int>(FLines.size()) <= NodeCapacity) {
    return;
  }
  T2DPoint dMin = FLines.front().second, dMax = dMin;
  for (const auto& e : FLines) {
    if (e.second.x < dMin.x) {
      dMin = e.second;
    }
    if (e.second.x > dMax.x) {
      dMax = e.second;
    }
  }
  if (PointsEqual2D(dMin, dMax)) {
    return;
  }
  T2DPoint s{dMin.x + dMax.x, dMin.y + dMax.y};
  const double len = s.Length();
  s = len < EpsSmall ? T2DPoint{0, 1} : T2DPoint{s.x / len, s.y / len};
  FSplitted = SplitChildren(this, FChildL, FChildR, FOnProgress, [s](const T2DPoint& d) { return d.x > s.x; });
}

void TDrHLTreeLinesAngleNode::Optimize(const TDrHLTreeLinesNodeAction& Action)
{
  if (!OptimizeChildren(FOnProgress, FChildL.get(), FChildR.get(), Action, !FLines.empty())) {
    return;
  }
  TDrHLTreeLinesParallelNode par(nullptr);
  par.Lines().reserve(FLines.size());
  for (const auto& e : FLines) {
    par.Lines().emplace_back(e.first, e.second.x * e.first->Pos1.y - e.second.y * e.first->Pos1.x);
  }
  par.SetOnProgress(FOnProgress);
  par.Split();
  par.Optimize(Action);
  TDrHLLines left;
  left.Reserve(FLines.size());
  par.GetLines(left);
  FLines.clear();
  for (THLLine* l : left.Items()) {
    FLines.emplace_back(l, CanonicalDirection(*l));
  }
}

void TDrHLTreeLinesAngleNode::GetLines(TDrHLLines& List) const { CollectEntries(*this, List); }

// --- THLLines -------------------------------------------------------------------

void THLLines::Gabarits(T2DPoint& Min, T2DPoint& Max) const
{
  if (FItems.empty()) {
    Min = Max = {0, 0};
    return;
  }
  Min = {HugeValue, HugeValue};
  Max = {-HugeValue, -HugeValue};
  for (const THLLine* l : FItems) {
    Min = MinPoint2D(Min, XY(l->Min));
    Max = MaxPoint2D(Max, XY(l->Max));
  }
}

void THLLines::FuseContour()
{
  TCarrier carrier;
  if (Count() > NodeCapacity && CommonCarrier(FItems, carrier)) {
    FuseAlongCarrier(FItems, carrier);
    return;
  }
  // Pass after pass, as in a cluster of end points, over the segments the current one
  // reaches. Only the current segment changes: the index keeps the later ones' extents.
  THLLine merged;
  std::vector<char> gone(FItems.size(), 0);
  const TOverlapIndex index(FItems);
  std::vector<size_t> candidates;
  for (size_t i = 0; i < FItems.size(); ++i) {
    if (gone[i]) {
      continue;
    }
    for (bool joined = true; joined;) {
      joined = false;
      index.Candidates(*FItems[i], i, candidates);
      for (size_t j : candidates) {
        if (!gone[j] && TryMergeLines(*FItems[i], *FItems[j], merged)) {
          gone[j] = 1;
          FItems[i]->Assign(merged);
          FItems[i]->UpdateData();
          joined = true;
        }
      }
    }
  }
  size_t w = 0;
  for (size_t i = 0; i < FItems.size(); ++i) {
    if (!gone[i]) {
      FItems[w++] = FItems[i];
    }
  }
  FItems.resize(w);
}

void THLLines::FuseByPointKD(const THLProgressEvent& OnProgress)
{
  std::vector<TDrHLTreePoint> master;
  master.reserve(FItems.size() * 2);
  TDrHLTreePointNode root(nullptr);
  root.Points().reserve(FItems.size() * 2);
  for (THLLine* l : FItems) {
    if (LengthXY(*l) < Eps) {
      continue;
    }
    TDrHLTreePoint& a = master.emplace_back();
    TDrHLTreePoint& b = master.emplace_back();
    a.x = l->Pos1.x;
    a.y = l->Pos1.y;
    b.x = l->Pos2.x;
    b.y = l->Pos2.y;
    a.Line = b.Line = l;
    a.SecondPoint = &b;
    b.SecondPoint = &a;
    root.Points().push_back(&a);
    root.Points().push_back(&b);
  }
  root.SetOnProgress(OnProgress);
  root.Split();
  root.Optimize();
  TDrHLLines lines;
  lines.Reserve(FItems.size());
  root.GetLines(lines);
  FItems = lines.Items();
}

void THLLines::FuseByLinesKD(const THLProgressEvent& OnProgress)
{
  TDrHLTreeLinesAngleNode root(nullptr);
  root.Lines().reserve(FItems.size());
  for (THLLine* l : FItems) {
    if (LengthXY(*l) >= Eps) {
      root.Add(l);
    }
  }
  root.SetOnProgress(OnProgress);
  root.Split();
  root.Optimize([](THLLines& Group) { Group.FuseContour(); });
  TDrHLLines lines;
  lines.Reserve(FItems.size());
  root.GetLines(lines);
  FItems = lines.Items();
}

void THLLines::RemoveInvisibleUnderVisible(THLLines& Hidden)
{
  TDrHLLines visible;
  visible.Reserve(FItems.size());
  for (THLLine* l : FItems) {
    visible.Add(l);
  }
  TDrHLTreeLinesAngleNode root(nullptr);
  root.Lines().reserve(Hidden.FItems.size() + FItems.size());
  for (THLLine* l : Hidden.FItems) {
    root.Add(l);
  }
  for (THLLine* l : FItems) {
    root.Add(l);
  }
  root.Split();
  root.Optimize([&visible](THLLines& Group) {
    std::vector<THLLine*> vis, rest;
    for (THLLine* l : Group.Items()) {
      (visible.Contains(l) ? vis : rest).push_back(l);
    }
    TCarrier carrier;
    std::vector<THLLine*> all;
    const bool large = vis.size() * rest.size() > static_cast<size_t>(NodeCapacity) * NodeCapacity;
    if (large) {
      all = vis;
      all.insert(all.end(), rest.begin(), rest.end());
    }
    if (large && CommonCarrier(all, carrier)) {
      // On one carrier a hidden piece is covered when one visible interval holds it:
      // the visible ones sorted by start, with the furthest end reached so far.
      std::vector<std::pair<double, double>> spans;
      for (const THLLine* v : vis) {
        const double a = carrier.Along(v->Pos1), b = carrier.Along(v->Pos2);
        spans.emplace_back(std::min(a, b), std::max(a, b));
      }
      std::sort(spans.begin(), spans.end());
      for (size_t k = 1; k < spans.size(); ++k) {
        spans[k].second = std::max(spans[k].second, spans[k - 1].second);
      }
      std::vector<THLLine*> kept;
      for (THLLine* h : rest) {
        const double a = carrier.Along(h->Pos1), b = carrier.Along(h->Pos2);
        const double lo = std::min(a, b), hi = std::max(a, b);
        const auto at = std::lower_bound(spans.begin(), spans.end(), std::make_pair(lo + Eps, -HugeValue));
        const bool covered = at != spans.begin() && std::prev(at)->second > hi - Eps;
        if (!covered) {
          kept.push_back(h);
        }
      }
      Group.Items() = std::move(kept);
      return;
    }
    THLLine merged;
    const TOverlapIndex index(vis);
    std::vector<size_t> candidates;
    std::vector<char> covered(rest.size(), 0);
    for (size_t i = rest.size(); i-- > 0;) {
      index.Candidates(*rest[i], NoIndex, candidates);
      for (size_t k : candidates) {
        if (TryMergeLines(*rest[i], *vis[k], merged) && EndsMatch(merged, *vis[k])) {
          covered[i] = 1;
          break;
        }
      }
    }
    size_t w = 0;
    for (size_t i = 0; i < rest.size(); ++i) {
      if (!covered[i]) {
        rest[w++] = rest[i];
      }
    }
    rest.resize(w);
    Group.Items() = std::move(rest);
  });
  TDrHLLines left;
  left.Reserve(Hidden.FItems.size());
  root.GetLines(left);
  Hidden.FItems = left.Items();
}

// --- Arcs and circles -----------------------------------------------------------

namespace {

// The end points of the segments, found by position: chained by cells twice the
// tolerance wide, so that the points equal to a given one lie in at most four cells
// around it. It answers what a point tree would, for a few comparisons a query.
class TEndPointGrid {
public:
  explicit TEndPointGrid(const std::vector<THLLine*>& Lines)
  {
    FPoints.reserve(Lines.size() * 2);
    size_t size = 16;
    while (size < Lines.size() * 4) {
      size *= 2;
    }
    FHeads.assign(size, Empty);
    for (THLLine* l : Lines) {
      const double len = LengthXY(*l);
      for (const TVector3d* p : {&l->Pos1, &l->Pos2}) {
        const int64_t cx = Cell(p->x), cy = Cell(p->y);
        uint32_t& head = FHeads[Slot(cx, cy)];
        FPoints.push_back({cx, cy, p->x, p->y, len, l, head});
        head = static_cast<uint32_t>(FPoints.size() - 1);
      }
    }
  }

  // Every end point equal to P, with the length of its segment.
  template <class F>
  void ForEachAt(const T2DPoint& P, const F& Visit) const
  {
    const int64_t x0 = Cell(P.x - Eps), x1 = Cell(P.x + Eps), y0 = Cell(P.y - Eps), y1 = Cell(P.y + Eps);
    for (int64_t x = x0; x <= x1; ++x) {
      for (int64_t y = y0; y <= y1; ++y) {
        // A chain holds the cells that share its slot; the test of the point sorts them.
        for (uint32_t i = FHeads[Slot(x, y)]; i != Empty; i = FPoints[i].Next) {
          const TEntry& e = FPoints[i];
          if (e.Cx == x && e.Cy == y && std::fabs(e.X - P.x) < Eps && std::fabs(e.Y - P.y) < Eps) {
            Visit(e.Line, e.Length);
          }
        }
      }
    }
  }

private:
  struct TEntry {
    int64_t Cx, Cy;
    double X, Y, Length;
    THLLine* Line;
    uint32_t Next;
  };
  static constexpr uint32_t Empty = 0xFFFFFFFFu;

  static int64_t Cell(double V)
  {
    const double c = std::floor(V / (2 * Eps));
    // Far beyond any drawing; the clamp keeps the key finite.
    return static_cast<int64_t>(std::clamp(c, -4e18, 4e18));
  }
  size_t Slot(int64_t X, int64_t Y) const
  {
    uint64_t h = static_cast<uint64_t>(X) * 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(Y) + 0x632BE59BD9B4E019ull);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<size_t>(h) & (FHeads.size() - 1);
  }

  std::vector<TEntry> FPoints;
  std::vector<uint32_t> FHeads;
};

// A chain of chords grows while its next chord lies on the circle through the chain's
// first, middle and last vertices. Refitted at every step, the circle follows the whole
// chain: fixed by the first two chords alone, it would drift off a long finely divided
// arc from rounding in the vertices (the meshes hold floats), cut the arc into pieces
// and make another start give another cut.
class TArcFinder {
public:
  // Taken holds the segments already settled, as part of an arc or kept as they are.
  TArcFinder(const TEndPointGrid& Grid, const TDrHLLines& Taken, T2DElemList& Out)
      : FGrid(Grid), FTaken(Taken), FOut(Out)
  {
  }

  // The segments at P (other than V, each once, none settled) of V's length.
  void Neighbours(const THLLine* V, const T2DPoint& P, std::vector<THLLine*>& Dest) const
  {
    Dest.clear();
    const double len = LengthXY(*V);
    FGrid.ForEachAt(P, [&](THLLine* l, double Length) {
      if (l != V && std::fabs(Length - len) < Eps && !FTaken.Contains(l) &&
          std::find(Dest.begin(), Dest.end(), l) == Dest.end()) {
        Dest.push_back(l);
      }
    });
  }

  // An arc or a circle from the pair (A, B); its segments in Chain.
  bool TryArc(THLLine* A, THLLine* B, std::vector<THLLine*>& Chain)
  {
    if (PointsEqual2D(XY(A->Pos1), XY(B->Pos1)) || PointsEqual2D(XY(A->Pos1), XY(B->Pos2))) {
      Flip(*A);
    }
    if (PointsEqual2D(XY(A->Pos2), XY(B->Pos2))) {
      Flip(*B);
    }
    Chain.assign({A, B});
    FVertices.assign({XY(A->Pos1), XY(A->Pos2), XY(B->Pos2)});
    if (!Refit()) {
      return false;
    }
    bool closed = false;
    Extend(Chain, true, closed);
    if (!closed && !PointsEqual2D(FVertices.front(), FVertices.back())) {
      Extend(Chain, false, closed);
    }
    if (Chain.size() <= 6) {
      return false;
    }
    const T2DPoint s = FVertices.front(), e = FVertices.back();
    const bool circle = PointsEqual2D(s, e);
    // The final circle through three vertices far apart; every vertex must lie on it.
    const size_t n = FVertices.size() - 1;
    if (!Fit(s, FVertices[circle ? n / 3 : n / 2], FVertices[circle ? 2 * n / 3 : n])) {
      return false;
    }
    double sum = 0;
    for (const T2DPoint& v : FVertices) {
      const double d = PointDistance2D(FCentre, v);
      if (std::fabs(d - FRadius) >= Eps) {
        return false;
      }
      sum += d;
    }
    std::unique_ptr<T2DElement> elem;
    if (circle) {
      auto c = std::make_unique<T2DCircle>();
      c->Center = FCentre;
      c->CirRadius = sum / static_cast<double>(FVertices.size());
      elem = std::move(c);
    } else {
      // Through the middle vertex: one beside an end would leave the arc's side and
      // centre to the rounding of two close points.
      auto arc = std::make_unique<T2DArc>();
      if (!arc->From3Points(s, FVertices[n / 2], e)) {
        return false;
      }
      elem = std::move(arc);
    }
    elem->Data = Chain.front()->Owner;
    if (!(elem->ObjLength() > Eps)) {
      return false;
    }
    FOut.Add(elem.release());
    return true;
  }

private:
  static void Flip(THLLine& L)
  {
    std::swap(L.Pos1, L.Pos2);
    L.UpdateData();
  }

  bool Fit(const T2DPoint& P1, const T2DPoint& P2, const T2DPoint& P3)
  {
    if (!CircleCenterBy3Points2D(P1, P2, P3, FCentre)) {
      return false;
    }
    FRadius = PointDistance2D(FCentre, P1);
    return true;
  }
  // The circle of the chain so far; kept as it was when the three vertices line up.
  bool Refit()
  {
    const T2DPoint c = FCentre;
    const double r = FRadius;
    if (Fit(FVertices.front(), FVertices[FVertices.size() / 2], FVertices.back())) {
      return true;
    }
    FCentre = c;
    FRadius = r;
    return false;
  }
  bool OnCircle(const TVector3d& P) const { return std::fabs(PointDistance2D(FCentre, XY(P)) - FRadius) < Eps; }

  // Grows the chain from its end (Forward) or its start while a segment of the circle
  // joins there.
  void Extend(std::vector<THLLine*>& Chain, bool Forward, bool& Closed)
  {
    T2DPoint p = Forward ? FVertices.back() : FVertices.front();
    THLLine* tip = Forward ? Chain.back() : Chain.front();
    for (;;) {
      Neighbours(tip, p, FNeighbours);
      THLLine* next = nullptr;
      for (THLLine* n : FNeighbours) {
        if (OnCircle(n->Pos1) && OnCircle(n->Pos2)) {
          next = n;
          break;
        }
      }
      if (!next) {
        return;
      }
      if (std::find(Chain.begin(), Chain.end(), next) != Chain.end()) {
        Closed = true;
        return;
      }
      p = PointsEqual2D(XY(next->Pos1), p) ? XY(next->Pos2) : XY(next->Pos1);
      if (Forward) {
        Chain.push_back(next);
        FVertices.push_back(p);
      } else {
        Chain.insert(Chain.begin(), next);
        FVertices.push_front(p);
      }
      Refit();
      tip = next;
      if (PointsEqual2D(FVertices.front(), FVertices.back())) {
        return;
      }
    }
  }

  const TEndPointGrid& FGrid;
  const TDrHLLines& FTaken;
  T2DElemList& FOut;
  std::vector<THLLine*> FNeighbours;
  std::deque<T2DPoint> FVertices;  // of the chain, in its order
  T2DPoint FCentre;
  double FRadius = 0;
};

} // namespace

void THLLines::FuseLinesToArcsAndCircles(const THLProgressEvent& OnProgress, T2DElemList& OutContour)
{
  // Built once: segments used for an arc stay findable.
  const TEndPointGrid grid(FItems);
  std::vector<THLLine*> work = std::move(FItems);
  FItems.clear();
  FItems.reserve(work.size());
  const double total = static_cast<double>(work.size());
  // Settled segments: in an arc, or kept. Neither may join another chain, or one arc
  // would come out twice or a kept segment would lie under an arc.
  TDrHLLines gone;
  TArcFinder finder(grid, gone, OutContour);
  std::vector<THLLine*> neighbours, chain;
  size_t done = 0;
  bool cancel = false;
  while (!work.empty()) {
    THLLine* v = work.back();
    if (gone.Contains(v)) {
      work.pop_back();
      continue;
    }
    if (cancel) {
      // What is left stays as it is.
      FItems.push_back(v);
      work.pop_back();
      continue;
    }
    bool made = false;
    for (const T2DPoint end : {XY(v->Pos1), XY(v->Pos2)}) {
      finder.Neighbours(v, end, neighbours);
      for (THLLine* n : neighbours) {
        if ((made = finder.TryArc(v, n, chain))) {
          break;
        }
      }
      if (made) {
        break;
      }
    }
    if (made) {
      for (THLLine* l : chain) {
        gone.Add(l);
      }
    } else {
      gone.Add(v);
      FItems.push_back(v);
      work.pop_back();
    }
    if (OnProgress && ++done % 1000 == 0) {
      OnProgress(100 * (1 - static_cast<double>(work.size()) / total), cancel);
    }
  }
  FItems.shrink_to_fit();
}
