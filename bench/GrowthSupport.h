// The growth of a bench's times with its size, fitted as time ~ n^k, and the k that
// n log n gives over the same sizes, for the aims the benches print beside their rows.
#pragma once

#include <cmath>
#include <map>

namespace bench_support {

// The least-squares slope of log(seconds) over log(n); 0 with fewer than two sizes.
// Sizes without a time (zero or less) are left out.
inline double GrowthExponent(const std::map<int, double>& Seconds)
{
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  int n = 0;
  for (const auto& [size, seconds] : Seconds) {
    if (seconds <= 0)
      continue;
    const double x = std::log(double(size)), y = std::log(seconds);
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
    ++n;
  }
  return n < 2 ? 0 : (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

// The exponent n log n fits as between From and To (n^1.2 over 50..400).
inline double NLogNExponent(int From, int To)
{
  return 1 + std::log(std::log(double(To)) / std::log(double(From))) / std::log(double(To) / From);
}

} // namespace bench_support
