// The play screen as drawn: a panel that pops in shows the same captions as one that was
// always in place.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/play/PlaySceneManager.h"
#include "game/scenes/PlayScene.h"
#include "game/state/Informations.h"
#include "tests/game/playui/PlayScreenProbe.h"

namespace {

using engine::GameObject;

class PlayScreenDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::EngineConfig config;
        config.headless = true;
        config.offscreen = true;
        LevelRow row{};
        for (int x = 0; x < 9; ++x) row[x] = {1, 100 + x};  // labels fill the glyph pages
        manager = playui::OpenPlayScene(eng, config, std::make_shared<LevelQueue>(4, row), 30);
    }
    void TearDown() override { eng.reset(); }

    // The label's pixels, as bytes, row by row.
    std::string Pixels(const GameObject& label) const {
        const engine::Rect r = playui::CanvasRect(label);
        const engine::Vec2 lo = engine::Canvas::CanvasToScreen(r.min());
        const engine::Vec2 hi = engine::Canvas::CanvasToScreen(r.max());
        SDL_Surface* s = eng->window()->surface();
        const int h = s->h;
        std::string out;
        for (int y = h - static_cast<int>(hi.y); y < h - static_cast<int>(lo.y); ++y)
            for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) {
                const Uint32 v = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
                SDL_Color c;
                SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
                out += static_cast<char>(c.r / 32);  // coarse: tolerant of filtering
                out += static_cast<char>(c.g / 32);
                out += static_cast<char>(c.b / 32);
            }
        return out;
    }

    std::unique_ptr<engine::Engine> eng;
    game::PlaySceneManager* manager = nullptr;
};

TEST_F(PlayScreenDrawTest, CaptionsOfAPoppedInPanelDrawAsWhenLaidOutAtRest) {
    manager->PlayerLost();  // the fail card grows from 0.8 to its full size
    ASSERT_TRUE(eng->RunUntil([&] { return manager->FailContainer->activeSelf(); }, 600));
    eng->RunFrames(90);
    for (const char* path : {"FailContainer/Card/FailRestartButton/Text",
                             "FailContainer/Card/KeepPlayingButton/Text"}) {
        SCOPED_TRACE(path);
        GameObject* label = playui::Ui(path);
        ASSERT_NE(label, nullptr);
        const std::string popped = Pixels(*label);
        // The same caption laid out afresh, at rest: a change of its sizes drops the old layout.
        auto* text = label->GetComponent<engine::Text>();
        text->maxSize += 1;
        eng->RunFrame();
        text->maxSize -= 1;
        eng->RunFrame();
        EXPECT_TRUE(Pixels(*label) == popped) << "the popped-in caption drew other glyphs";
    }
}

}  // namespace
