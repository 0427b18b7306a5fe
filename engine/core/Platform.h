#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/DateTime.h"

namespace engine {

// The device's local clock; tests replace it.
class Clock {
public:
    static DateTime Now();  // local wall-clock time, kind Local
    static void SetOverride(std::function<DateTime()> now);  // empty restores the real clock
};

// Random 128-bit identifier in its standard text form (lower-case 8-4-4-4-12, version 4).
std::string NewUuid();

// Uniform random integers; seedable so runs can be repeated.
class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
};

class Application {
public:
    static void Quit();
    static bool QuitRequested();
    static void ResetQuit();
};

}  // namespace engine
