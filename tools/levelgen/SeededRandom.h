#pragma once
#include <cstdint>

// A small random source that gives the same numbers on every platform and compiler for the
// same seed (splitmix64), so a level set can be regenerated exactly.
class SeededRandom {
  public:
    explicit SeededRandom(uint64_t seed) : state_(seed) {}

    uint64_t Next();
    // Uniform in [lo, hi], both included.
    int Range(int lo, int hi);
    // Uniform in [0, 1).
    double Unit();
    bool Chance(double p) { return Unit() < p; }

  private:
    uint64_t state_;
};
