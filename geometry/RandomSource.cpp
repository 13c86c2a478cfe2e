// A single generator behind a lock: callers may run on worker threads.
#include "geometry/RandomSource.h"

#include <mutex>
#include <random>

namespace {

std::mutex& GeneratorLock()
{
  static std::mutex lock;
  return lock;
}

std::mt19937_64& Generator()
{
  static std::mt19937_64 generator(0x4b616e64);
  return generator;
}

}  // namespace

double RandomValue()
{
  std::lock_guard<std::mutex> guard(GeneratorLock());
  // The top 53 bits scaled: exactly representable, never 1.
  return static_cast<double>(Generator()() >> 11) * 0x1.0p-53;
}

void SetRandomSeed(uint64_t seed)
{
  std::lock_guard<std::mutex> guard(GeneratorLock());
  Generator().seed(seed);
}
