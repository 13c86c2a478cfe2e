// The one process-wide uniform pseudo-random generator of the geometry core (the ray
// directions of the point-in-contour test draw from it). Seeding it makes runs repeat.
#pragma once

#include <cstdint>

// Uniform in [0, 1).
double RandomValue();
void SetRandomSeed(uint64_t seed);
