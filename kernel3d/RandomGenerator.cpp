/*
 * Draws numbers by handing the generator itself to the standard distributions, so each draw moves
 * on the one sequence its seed fixes. Round uses no generator state.
 */
#include "kernel3d/RandomGenerator.h"

#include <chrono>
#include <cmath>
#include <random>

namespace {

constexpr uint64_t KernelDefaultSeed = 0x4b44334452616e64ull;

}  // namespace

TRandomGenerator::TRandomGenerator() : TRandomSource(KernelDefaultSeed) {}

void TRandomGenerator::Randomize()
{
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  Seed(static_cast<uint64_t>(ticks));
}

int32_t TRandomGenerator::Random(int32_t Range)
{
  if (Range <= 0) {
    return 0;
  }
  // Both bounds are inclusive, hence Range - 1.
  return static_cast<int32_t>(std::uniform_int_distribution<int32_t>(0, Range - 1)(*this));
}

uint32_t TRandomGenerator::Stamp()
{
  return static_cast<uint32_t>(std::uniform_int_distribution<uint32_t>(1, 0x7FFFFFFFu)(*this));
}

int64_t Round(double Value)
{
  // Decided by the fraction, not by the floating-point rounding mode.
  const double f = std::floor(Value);
  const double diff = Value - f;
  if (diff < 0.5) {
    return static_cast<int64_t>(f);
  }
  if (diff > 0.5) {
    return static_cast<int64_t>(f) + 1;
  }
  // On a tie the even neighbour wins: -2.5 has floor -3, which is odd, so the result is -2.
  return static_cast<int64_t>(std::fmod(f, 2.0) == 0 ? f : f + 1);
}
