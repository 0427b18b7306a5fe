#pragma once
// The engine as the benchmarks run it: headless, at a phone's full HD, drawing into an
// offscreen frame on the processor when `draw` (else simulating only).
#include <memory>

#include "engine/core/Engine.h"

inline std::unique_ptr<engine::Engine> FullHdEngine(bool draw) {
    engine::EngineConfig config;
    config.headless = true;
    config.offscreen = draw;
    config.width = 1080;
    config.height = 1920;
    return std::make_unique<engine::Engine>(config);
}
