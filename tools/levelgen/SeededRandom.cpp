/*
 * Advances a 64-bit state by a fixed step and mixes it into each output, which the other draws
 * reduce to an integer or a fraction.
 */
#include "tools/levelgen/SeededRandom.h"

uint64_t SeededRandom::Next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

int SeededRandom::Range(int lo, int hi) {
    // Returns without a draw, so the stream stays put.
    if (hi <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
    return lo + static_cast<int>(Next() % span);
}

double SeededRandom::Unit() {
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}
