// Printing and near-comparison of plane records, list error texts and a drawing target
// that records, for the geometry tests.
#pragma once

#include "geometry/Draw2D.h"
#include "geometry/Geometry2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

// The message of the list error the call raises, "no error" when it raises none.
template <class F>
std::string ListErrorText(F&& f)
{
  try {
    f();
  } catch (const EListError& e) {
    return e.what();
  }
  return "no error";
}

inline void PrintTo(const T2DPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

inline std::ostream& operator<<(std::ostream& os, const T2DPoint& p)
{
  PrintTo(p, &os);
  return os;
}

inline ::testing::AssertionResult PointNear(const T2DPoint& actual, const T2DPoint& expected, double tol = 1e-9)
{
  if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

// Keeps every primitive it is given; installed as the thread's target while it lives.
class TRecordingDraw2D : public IDraw2D {
public:
  struct TPrimitive {
    TDrawPrimitive2D Mode;
    std::vector<T2DPoint> Points;
    bool Ended = false;
  };

  TRecordingDraw2D() : FPrevious(CurrentDraw2D()) { SetCurrentDraw2D(this); }
  ~TRecordingDraw2D() override { SetCurrentDraw2D(FPrevious); }

  void Begin(TDrawPrimitive2D mode) override { Primitives.push_back({mode, {}, false}); }
  void Vertex2d(double x, double y) override
  {
    if (FailAfter >= 0 && TotalVertices() >= FailAfter) {
      throw std::runtime_error("target failed");
    }
    Primitives.back().Points.push_back({x, y});
  }
  void End() override { Primitives.back().Ended = true; }

  int TotalVertices() const
  {
    int n = 0;
    for (const auto& p : Primitives) {
      n += static_cast<int>(p.Points.size());
    }
    return n;
  }

  std::vector<TPrimitive> Primitives;
  int FailAfter = -1;  // a vertex beyond this many raises

private:
  IDraw2D* FPrevious;
};
