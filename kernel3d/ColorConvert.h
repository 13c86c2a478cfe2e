// Conversions between the stored colour value (TColor, red in the low byte) and the
// floating-point colours of lights, materials and shading. They need no graphics
// library, so scene objects, the ray tracer and the view share them.
#pragma once

#include "geometry/Vector3D.h"
#include "platform/Color.h"

#include <array>

using TGLColor4 = std::array<float, 4>;

// Red, green and blue over 255 with the given alpha. The three low bytes are used as
// they stand: a system colour (high byte $FF) is not looked up.
TGLColor4 ColorToGLColor4(TColor Color, double Alpha);
TVector3d ColorToVector(TColor Color);
// Each of red, green and blue times 255, rounded half to even; alpha is ignored. A
// component outside 0..255 after rounding raises ERangeError.
TColor GLColor4ToColor(float Red, float Green, float Blue, float Alpha);
TColor GLColor4ToColor(const TGLColor4& Color);
TColor VectorToColor(const TVector3d& Value);
