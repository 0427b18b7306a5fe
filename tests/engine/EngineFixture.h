#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

// A headless engine per test, stepped with a fixed 1/60 s frame.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineConfig config;
        config.headless = true;
        eng = std::make_unique<engine::Engine>(config);
    }
    void TearDown() override { eng.reset(); }

    // Runs frames until that much game time has passed at the current time scale.
    void RunGameSeconds(double seconds) {
        double end = engine::Time::time + seconds;
        while (engine::Time::time < end - 1e-9) eng->RunFrame();
    }

    std::unique_ptr<engine::Engine> eng;
};
