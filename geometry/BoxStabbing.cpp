#include "geometry/BoxStabbing.h"

#include <algorithm>
#include <numeric>

TBoxHierarchy::TBoxHierarchy(const std::vector<TElemBox>& boxes, const std::vector<long long>& keys)
{
  if (boxes.empty()) {
    return;
  }
  std::vector<int> ids(boxes.size());
  std::iota(ids.begin(), ids.end(), 0);
  FNodes.reserve(2 * boxes.size());
  Build(ids, 0, ids.size(), boxes, keys);
}

int TBoxHierarchy::Build(std::vector<int>& ids, size_t lo, size_t hi, const std::vector<TElemBox>& boxes,
                         const std::vector<long long>& keys)
{
  const int at = static_cast<int>(FNodes.size());
  FNodes.emplace_back();
  if (hi - lo == 1) {
    const int id = ids[lo];
    FNodes.back().box = boxes[static_cast<size_t>(id)];
    FNodes.back().key = keys[static_cast<size_t>(id)];
    FNodes.back().box_id = id;
    return at;
  }
  // Split at the median either of the box centres along the longer side or of the
  // keys, whichever leaves the smaller halves (by half perimeter): spread boxes split by
  // place, nested ones (all centred alike) by key, so that the smaller boxes of a nest
  // are passed over as a whole. The depth is the logarithm of the count, so the
  // recursion stays shallow.
  auto unite = [&](const std::vector<int>& v, size_t from, size_t to) {
    TElemBox u = boxes[static_cast<size_t>(v[from])];
    for (size_t i = from + 1; i < to; ++i) {
      const TElemBox& b = boxes[static_cast<size_t>(v[i])];
      u.min.x = std::min(u.min.x, b.min.x);
      u.min.y = std::min(u.min.y, b.min.y);
      u.max.x = std::max(u.max.x, b.max.x);
      u.max.y = std::max(u.max.y, b.max.y);
    }
    return u;
  };
  auto halfPerimeter = [](const TElemBox& b) { return (b.max.x - b.min.x) + (b.max.y - b.min.y); };
  const TElemBox all = unite(ids, lo, hi);
  const bool alongX = all.max.x - all.min.x >= all.max.y - all.min.y;
  const size_t mid = lo + (hi - lo) / 2;
  const auto first = ids.begin() + static_cast<long>(lo);
  const auto middle = ids.begin() + static_cast<long>(mid);
  const auto last = ids.begin() + static_cast<long>(hi);
  std::vector<int> byKey(first, last);
  std::nth_element(byKey.begin(), byKey.begin() + static_cast<long>(mid - lo), byKey.end(), [&](int a, int b) {
    return keys[static_cast<size_t>(a)] != keys[static_cast<size_t>(b)] ? keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)]
                                                                        : a < b;
  });
  const double keyCost = halfPerimeter(unite(byKey, 0, mid - lo)) + halfPerimeter(unite(byKey, mid - lo, hi - lo));
  std::nth_element(first, middle, last, [&](int a, int b) {
    const TElemBox& ba = boxes[static_cast<size_t>(a)];
    const TElemBox& bb = boxes[static_cast<size_t>(b)];
    return alongX ? ba.min.x + ba.max.x < bb.min.x + bb.max.x : ba.min.y + ba.max.y < bb.min.y + bb.max.y;
  });
  const double placeCost = halfPerimeter(unite(ids, lo, mid)) + halfPerimeter(unite(ids, mid, hi));
  if (keyCost < placeCost) {
    std::copy(byKey.begin(), byKey.end(), first);
  }
  const int left = Build(ids, lo, mid, boxes, keys);
  const int right = Build(ids, mid, hi, boxes, keys);
  TNode& node = FNodes[static_cast<size_t>(at)];
  node.box = all;
  node.left = left;
  node.right = right;
  node.key = std::min(FNodes[static_cast<size_t>(left)].key, FNodes[static_cast<size_t>(right)].key);
  return at;
}

void TBoxHierarchy::Push(int node) const
{
  FHeap.push_back(node);
  std::push_heap(FHeap.begin(), FHeap.end(), [this](int a, int b) {
    return FNodes[static_cast<size_t>(a)].key > FNodes[static_cast<size_t>(b)].key;
  });
}

int TBoxHierarchy::Pop() const
{
  std::pop_heap(FHeap.begin(), FHeap.end(), [this](int a, int b) {
    return FNodes[static_cast<size_t>(a)].key > FNodes[static_cast<size_t>(b)].key;
  });
  const int node = FHeap.back();
  FHeap.pop_back();
  return node;
}

std::vector<int> CountHoldingBoxes(const std::vector<TElemBox>& boxes, const std::vector<T2DPoint>& points)
{
  // Sweep across x: a box is open from its left edge to its right edge; the open boxes
  // are counted over the heights they span in a Fenwick tree of differences.
  std::vector<double> ys;
  ys.reserve(2 * boxes.size() + points.size());
  for (const TElemBox& b : boxes) {
    ys.push_back(b.min.y);
    ys.push_back(b.max.y);
  }
  for (const T2DPoint& p : points) {
    ys.push_back(p.y);
  }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  auto slot = [&](double y) { return static_cast<size_t>(std::lower_bound(ys.begin(), ys.end(), y) - ys.begin()) + 1; };
  std::vector<int> tree(ys.size() + 2, 0);
  auto add = [&](size_t at, int d) {
    for (; at < tree.size(); at += at & (~at + 1)) {
      tree[at] += d;
    }
  };
  auto sum = [&](size_t at) {
    int s = 0;
    for (; at > 0; at -= at & (~at + 1)) {
      s += tree[at];
    }
    return s;
  };
  struct TEvent {
    double x;
    int kind;  // 0 opens a box, 1 counts at a point, 2 closes a box: edges hold
    int id;
  };
  std::vector<TEvent> events;
  events.reserve(2 * boxes.size() + points.size());
  for (size_t i = 0; i < boxes.size(); ++i) {
    events.push_back({boxes[i].min.x, 0, static_cast<int>(i)});
    events.push_back({boxes[i].max.x, 2, static_cast<int>(i)});
  }
  for (size_t i = 0; i < points.size(); ++i) {
    events.push_back({points[i].x, 1, static_cast<int>(i)});
  }
  std::sort(events.begin(), events.end(),
            [](const TEvent& a, const TEvent& b) { return a.x != b.x ? a.x < b.x : a.kind < b.kind; });
  std::vector<int> counts(points.size(), 0);
  for (const TEvent& e : events) {
    if (e.kind == 1) {
      counts[static_cast<size_t>(e.id)] = sum(slot(points[static_cast<size_t>(e.id)].y));
    } else {
      const TElemBox& b = boxes[static_cast<size_t>(e.id)];
      const int d = e.kind == 0 ? 1 : -1;
      add(slot(b.min.y), d);
      add(slot(b.max.y) + 1, -d);
    }
  }
  return counts;
}
