// Pseudo-random numbers and rounding as the model code uses them. A generator is an
// object, never a process-wide one: the designer owns one and every boolean operation
// has its own, so the preview worker's builds neither share nor disturb the main thread's
// sequence, and a seeded generator makes a run repeat.
#pragma once

#include "geometry/RandomSource.h"

#include <cstdint>

class TRandomGenerator : public TRandomSource {
public:
  // A fixed start: runs repeat until Seed or Randomize is called.
  TRandomGenerator();
  explicit TRandomGenerator(uint64_t ASeed) : TRandomSource(ASeed) {}

  // Seeds from the clock.
  void Randomize();
  // An integer in 0 ... Range - 1; 0 when Range is 0 or less.
  int32_t Random(int32_t Range);
  // Uniform in [0, 1).
  double Random() { return Value(); }
  // A visit stamp: a non-negative 31-bit integer that is never 0, the stamp of a
  // triangle or ray that has not been visited yet.
  uint32_t Stamp();
  // A new seed for a generator of its own (an operation started from the designer's).
  uint64_t NextSeed() { return (*this)(); }
};

// To the nearest integer, halves to even (2.5 gives 2, 3.5 gives 4, -2.5 gives -2).
int64_t Round(double Value);
