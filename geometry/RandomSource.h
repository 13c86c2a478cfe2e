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
  double Value() { return ToValue(FGenerator()); }

  // The first two Values of a source seeded with Seed, without making the whole state:
  // the first outputs of the generator depend on five words of it, and seeding and
  // drawing them all costs more than the ray test that wants a direction per point.
  static void FirstTwoValues(uint64_t Seed, double& First, double& Second)
  {
    using G = std::mt19937_64;
    constexpr size_t m = G::shift_size;
    uint64_t x[m + 2];
    x[0] = Seed;
    for (size_t i = 1; i < m + 2; ++i) {
      x[i] = G::initialization_multiplier * (x[i - 1] ^ (x[i - 1] >> (G::word_size - 2))) + i;
    }
    auto output = [&](size_t k) {
      constexpr uint64_t lower = (uint64_t{1} << G::mask_bits) - 1;
      const uint64_t y = (x[k] & ~lower) | (x[k + 1] & lower);
      uint64_t z = x[k + m] ^ (y >> 1) ^ ((y & 1) != 0 ? G::xor_mask : 0);
      z ^= (z >> G::tempering_u) & G::tempering_d;
      z ^= (z << G::tempering_s) & G::tempering_b;
      z ^= (z << G::tempering_t) & G::tempering_c;
      return z ^ (z >> G::tempering_l);
    };
    First = ToValue(output(0));
    Second = ToValue(output(1));
  }

  // Two values in [0, 1) mixed from Seed alone (the SplitMix64 steps): as evenly spread
  // over seeds as the generator's, for a few operations where a direction per point is
  // drawn for every ray test.
  static void MixedValues(uint64_t Seed, double& First, double& Second)
  {
    auto next = [&Seed] {
      uint64_t z = (Seed += 0x9E3779B97F4A7C15ull);
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      return z ^ (z >> 31);
    };
    First = ToValue(next());
    Second = ToValue(next());
  }

  // A uniform random bit generator, for the standard distributions.
  using result_type = uint64_t;
  static constexpr result_type min() { return std::mt19937_64::min(); }
  static constexpr result_type max() { return std::mt19937_64::max(); }
  result_type operator()() { return FGenerator(); }

private:
  static double ToValue(uint64_t Bits) { return static_cast<double>(Bits >> 11) * 0x1.0p-53; }

  std::mt19937_64 FGenerator;
};
