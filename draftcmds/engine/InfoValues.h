// What the element information window shows for the measurements of the automatic
// sub-command: its caption, which of its three panels and the labelled values.
#pragma once

#include "draft2d/base/DraftRecords.h"

#include <string>
#include <utility>
#include <vector>

struct TInfoValues {
  std::string Caption;
  // 1 distance and direction, 2 two angles, 3 a radius; 0 for an unknown kind.
  int Panel = 0;
  std::vector<std::pair<std::string, std::string>> Rows;
};

// The values of kind Kind (1 two points, 2 the angle between two segments, 3 a radius,
// 22 the slope of a segment) from the measured elements.
TInfoValues ComputeInfo(int Kind, const Primitiv& Element, const Primitiv& Element1);
