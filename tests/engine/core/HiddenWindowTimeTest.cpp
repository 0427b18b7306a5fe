#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Window.h"

namespace {

void SendWindowEvent(engine::Engine& eng, Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = SDL_GetWindowID(eng.window()->sdlWindow());
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// A real (dummy-driver) window: the time a hidden tab or minimised window was away reaches
// the game as one frame at most, and only once.
class HiddenWindowTimeTest : public ::testing::TestWithParam<Uint8> {};

TEST_P(HiddenWindowTimeTest, TheFrameAfterHidingCountsOneFrameAtMost) {
    engine::EngineConfig config;
    config.headless = false;
    engine::Engine eng(config);
    ASSERT_NE(eng.window(), nullptr);
    ASSERT_NE(eng.window()->sdlWindow(), nullptr);

    eng.SetMeasuredFrameTime(0.08f);  // a long frame, as the first one back from a hidden tab
    eng.RunFrame();                   // the window's own start-up events
    eng.RunFrame();
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime, 0.08f);

    SendWindowEvent(eng, GetParam());
    SendWindowEvent(eng, SDL_WINDOWEVENT_SHOWN);
    eng.RunFrame();
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime, 1.0f / engine::Time::targetFrameRate);

    eng.RunFrame();
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime, 0.08f);
}

INSTANTIATE_TEST_SUITE_P(HiddenOrMinimised, HiddenWindowTimeTest,
                         ::testing::Values(SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED),
                         [](const ::testing::TestParamInfo<Uint8>& info) {
                             return info.param == SDL_WINDOWEVENT_HIDDEN ? "Hidden" : "Minimised";
                         });

}  // namespace
