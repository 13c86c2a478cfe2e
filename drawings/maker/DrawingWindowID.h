// A window of the host as the drawing generator names it. The window side gives the ids
// out and finds its windows by them again; the generator only keeps and compares them,
// so that no window type (and no pointer made up to stand for one) is seen here.
#pragma once

#include <cstdint>

class TDrawingWindowID {
public:
  constexpr TDrawingWindowID() = default;
  constexpr explicit TDrawingWindowID(uint64_t Value) : FValue(Value) {}
  constexpr uint64_t Value() const { return FValue; }
  // The empty id names no window.
  constexpr explicit operator bool() const { return FValue != 0; }
  friend constexpr bool operator==(TDrawingWindowID, TDrawingWindowID) = default;

private:
  uint64_t FValue = 0;
};
