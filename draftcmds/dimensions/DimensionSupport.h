// Small helpers shared by the dimension builders: unit vectors and the view scale
// that turns paper millimetres into drawing units.
#pragma once

#include "draft2d/base/DraftRecords.h"
#include "draft2d/base/EditorContext.h"

#include <cmath>

namespace DimensionSupport {

constexpr Pnt operator*(double K, const Pnt& P)
{
  return P * K;
}

inline Pnt U(double A)
{
  return {std::cos(A), std::sin(A)};
}

inline double Scale()
{
  return Editor().Drafting.MstbTek;
}

} // namespace DimensionSupport
