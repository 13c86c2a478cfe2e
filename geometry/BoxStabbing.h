// Which boxes of a set hold a point, answered without visiting every box that holds
// it: the nesting of many contours asks this once per contour, and a deep nest puts a
// contour's point inside the boxes of all its holders.
#pragma once

#include "geometry/ContourIndex.h"

#include <vector>

// Boxes in a bounding-box hierarchy searched best first by a key per box: the boxes
// holding a point are offered in ascending key, so the first one wanted is found after
// a few steps however many boxes hold the point. A box holds a point on its edge too.
class TBoxHierarchy {
public:
  TBoxHierarchy(const std::vector<TElemBox>& boxes, const std::vector<long long>& keys);

  // Offers the boxes holding P in ascending key (equal keys in no fixed order) to
  // Accept until it answers true, and returns that box; -1 when none is accepted.
  template <class F>
  int FirstAccepted(const T2DPoint& p, F&& accept) const
  {
    if (FNodes.empty() || !Holds(FNodes[0].box, p)) {
      return -1;
    }
    FHeap.clear();
    Push(0);
    while (!FHeap.empty()) {
      const int at = Pop();
      const TNode& node = FNodes[static_cast<size_t>(at)];
      if (node.box_id >= 0) {
        if (accept(node.box_id)) {
          return node.box_id;
        }
        continue;
      }
      for (const int child : {node.left, node.right}) {
        if (Holds(FNodes[static_cast<size_t>(child)].box, p)) {
          Push(child);
        }
      }
    }
    return -1;
  }

  static bool Holds(const TElemBox& b, const T2DPoint& p)
  {
    return b.min.x <= p.x && p.x <= b.max.x && b.min.y <= p.y && p.y <= b.max.y;
  }

private:
  struct TNode {
    TElemBox box;
    long long key = 0;  // the least key below
    int left = -1, right = -1;
    int box_id = -1;  // a leaf's box
  };

  int Build(std::vector<int>& ids, size_t lo, size_t hi, const std::vector<TElemBox>& boxes,
            const std::vector<long long>& keys);
  void Push(int node) const;
  int Pop() const;

  std::vector<TNode> FNodes;
  mutable std::vector<int> FHeap;  // nodes to visit, least key on top
};

// For every point, the number of boxes holding it (edges included), counted in one
// sweep across the boxes.
std::vector<int> CountHoldingBoxes(const std::vector<TElemBox>& boxes, const std::vector<T2DPoint>& points);
