/*
 * Gives tests an engine that needs no visible window and lets them check what it drew. SetUp
 * builds it at 200 by 200 before each test and TearDown destroys it; a test wanting another size
 * calls Start again. No frame is run here, so the test must do that before EXPECT_PIXEL reads the
 * surface through Pixel and compares through Near.
 */
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

// A headless engine drawing into an offscreen surface, with pixel reads of the last frame.
class OffscreenTest : public ::testing::Test {
  protected:
    void Start(int width = 200, int height = 200) {
        // Destroys the old engine first; the assignment below alone would have both alive while
        // the new one is built.
        eng.reset();
        engine::EngineConfig config;
        config.headless = true;
        config.offscreen = true;
        config.width = width;
        config.height = height;
        eng = std::make_unique<engine::Engine>(config);
    }
    void SetUp() override { Start(); }
    void TearDown() override { eng.reset(); }

    // A camera showing world units 1:1 with `pixelsPerUnit` pixels, centred on the origin.
    engine::Camera* MakeCamera(float orthographicSize, engine::Color background = {0, 0, 0, 1}) {
        auto* o = engine::GameObject::Create("MainCamera");
        auto* cam = o->AddComponent<engine::Camera>();
        cam->orthographicSize = orthographicSize;
        cam->backgroundColor = background;
        return cam;
    }

    // Output pixel (top-left origin) as bytes.
    SDL_Color Pixel(int x, int y) const {
        SDL_Surface* s = eng->window()->surface();
        // The pitch is in bytes, four to a pixel: with a pitch of 800, pixel (3, 2) is word 403.
        // Coordinates must lie inside the surface.
        Uint32 v = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        SDL_Color c;
        SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    // Alpha is not compared; by default a channel off by 6 passes, by 7 fails.
    static bool Near(SDL_Color c, int r, int g, int b, int tolerance = 6) {
        return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
               std::abs(c.b - b) <= tolerance;
    }
    engine::RenderSystem& render() { return *eng->GetSystem<engine::RenderSystem>(); }

    std::unique_ptr<engine::Engine> eng;
};

// The do/while makes this one statement, usable under an unbraced if.
#define EXPECT_PIXEL(px_, py_, wr_, wg_, wb_)                                                      \
    do {                                                                                           \
        SDL_Color c_ = Pixel(px_, py_);                                                            \
        EXPECT_TRUE(Near(c_, wr_, wg_, wb_)) << "pixel " << (px_) << "," << (py_) << " is "        \
                                             << int(c_.r) << "," << int(c_.g) << "," << int(c_.b); \
    } while (0)
