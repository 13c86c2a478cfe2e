/*
 * Scales colour bytes to the range 0..1 and back; the way back sends each component through one
 * checked rounding step, so none can spill into a neighbouring byte.
 */
#include "kernel3d/ColorConvert.h"

#include "platform/Exception.h"

#include <cmath>
#include <string>

namespace {

int ColorByte(double Value, const char* Component)
{
  // nearbyint rounds half to even under the default rounding mode.
  const double r = std::nearbyint(Value * 255.0);
  // The negated test also catches NaN, whose comparisons are false. The check follows rounding:
  // 1.001 gives 255.255, rounds to 255 and passes, while 1.01 gives 258 and throws.
  if (!(r >= 0.0 && r <= 255.0))
    throw ERangeError(std::string("Colour component out of range: ") + Component);
  return static_cast<int>(r);
}

} // namespace

TGLColor4 ColorToGLColor4(TColor Color, double Alpha)
{
  // Alpha is passed on unscaled and unchecked.
  return {static_cast<float>(RedOf(Color) / 255.0), static_cast<float>(GreenOf(Color) / 255.0),
          static_cast<float>(BlueOf(Color) / 255.0), static_cast<float>(Alpha)};
}

TVector3d ColorToVector(TColor Color)
{
  return {RedOf(Color) / 255.0, GreenOf(Color) / 255.0, BlueOf(Color) / 255.0};
}

TColor GLColor4ToColor(float Red, float Green, float Blue, float /*Alpha*/)
{
  return RgbColor(ColorByte(Red, "red"), ColorByte(Green, "green"), ColorByte(Blue, "blue"));
}

TColor GLColor4ToColor(const TGLColor4& Color) { return GLColor4ToColor(Color[0], Color[1], Color[2], Color[3]); }

TColor VectorToColor(const TVector3d& Value)
{
  return RgbColor(ColorByte(Value.x, "red"), ColorByte(Value.y, "green"), ColorByte(Value.z, "blue"));
}
