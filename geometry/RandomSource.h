// A seedable uniform pseudo-random generator. Whoever needs random numbers owns one (or
// is handed one): nothing is shared between threads, and seeding makes runs repeat.
#pragma once

#include <cstdint>
#include <random>

class TRandomSource {
public:
  static constexpr uint64_t DefaultSeed = 0x4b616e64;

  explicit TRandomSource(uint64_t Seed = DefaultSeed) : FGenerator(Seed) {}
  void Seed(uint64_t Seed) { FGenerator.seed(Seed); }
  // Uniform in [0, 1): the top 53 bits scaled, exactly representable and never 1.
  double Value() { return static_cast<double>(FGenerator() >> 11) * 0x1.0p-53; }

  // A uniform random bit generator, for the standard distributions.
  using result_type = uint64_t;
  static constexpr result_type min() { return std::mt19937_64::min(); }
  static constexpr result_type max() { return std::mt19937_64::max(); }
  result_type operator()() { return FGenerator(); }

private:
  std::mt19937_64 FGenerator;
};
