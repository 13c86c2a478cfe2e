// The read-only view of an element list (a layer, the content of a structure, a
// scratch buffer) through which the list operations of the drafting core walk it.
#pragma once

#include "draft2d/base/DraftRecords.h"

#include <cstdint>

// Type codes of the elements the list operations look at.
inline constexpr uint8_t ElemLine = 1;
inline constexpr uint8_t ElemCircle = 2;
inline constexpr uint8_t ElemArc = 3;
inline constexpr uint8_t ElemSpline = 13;
inline constexpr uint8_t ElemBlock = 15;

// One element as the list operations see it: its type code, the geometry of a line,
// circle or arc, and the inner list of a block or spline.
struct TDraftElemView {
  uint8_t Type = 0;
  LIN L;
  OKR O;
  DUGA D;
  const IDraftElemList* Content = nullptr;
};

class IDraftElemList {
public:
  virtual ~IDraftElemList() = default;
  virtual int Count() const = 0;
  // Index 0..Count-1.
  virtual TDraftElemView Element(int Index) const = 0;
};
