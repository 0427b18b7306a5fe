/*
 * Lets tests drive the pointer in canvas units: each helper converts its point to screen pixels,
 * injects the event and runs a frame, so the interface has handled it before the test checks the
 * result.
 */
#pragma once
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "tests/engine/EngineFixture.h"

// Interface tests on the headless 540 x 960 engine: canvas scale 0.5, canvas 1080 x 1920.
class UITest : public EngineTest {
  protected:
    static engine::Vec2 Px(engine::Vec2 canvasPoint) {
        return engine::Canvas::CanvasToScreen(canvasPoint);
    }
    void Press(engine::Vec2 at) {
        engine::Input::InjectPointer(Px(at), true);
        eng->RunFrame();
    }
    void Move(engine::Vec2 to) {
        engine::Input::InjectPointerMove(Px(to));
        eng->RunFrame();
    }
    void Release(engine::Vec2 at) {
        engine::Input::InjectPointer(Px(at), false);
        eng->RunFrame();
    }
    void Click(engine::Vec2 at) {
        Press(at);
        Release(at);
    }
};
