// The worst frame of play: a full board, 200 balls in flight at three times speed and the
// aiming preview, first simulated only (physics and game logic), then also drawn offscreen
// at 1080 x 1920 (and with every band of the frame drawn again). Compare them with the
// 16.7 ms of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/BoardBench.h"
#include "bench/FullHdEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteBatch.h"
#include "game/board/BlockManager.h"
#include "game/board/ObjectPooler.h"
#include "game/play/PlaySceneManager.h"
#include "game/scenes/PlayScene.h"
#include "game/state/Informations.h"

namespace {

struct WorstFrame {
    std::unique_ptr<engine::Engine> engine;
    game::PlaySceneManager* manager = nullptr;

    explicit WorstFrame(bool draw) {
        engine = FullHdEngine(draw);
        Informations::ResetToProcessStart();
        Informations::SoundOn = true;
        // 13 rows of nine tough blocks; 214 in the ball-count file plays as 201 balls.
        const auto cell = [](int, int) { return std::array<int32_t, 2>{1, 1'000'000}; };
        manager = OpenBoard(*engine, 13, cell, 1, 214);
        // Three advances bring rows 1..12 down full; row 0 stays free for the launch.
        for (int i = 0; i < 3; ++i) manager->StartNextRound();
        engine->RunFrames(40);
        // Aim steeply and launch the whole volley.
        engine::Vec3 p = manager->LaunchPoint->transform().position();
        engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint({p.x + 3, p.y + 8, 0});
        engine::Input::InjectPointer({s.x, s.y}, true);
        engine->RunFrames(2);
        engine::Input::InjectPointer({s.x, s.y}, false);
        engine->RunFrame();
        // The floor only takes balls of the volley's list: emptied every frame, it lets every
        // ball bounce on, so the whole volley stays in flight.
        for (int f = 0; f < 60 * 20 && manager->VolleyLaunching(); ++f) {
            engine->RunFrame();
            manager->CurrentlyMovingBallList.clear();
        }
        manager->CurrentTimeScale = 3;
        engine::Time::timeScale = 3;
        manager->TrajectoryPointPool->SetActive(true);
        engine->RunFrames(60);
    }
};

// Set up once per kind and kept: the benchmark library calls Run several times to size its
// loop, and the set-up (a whole volley launched) costs far more than the frames measured.
WorstFrame& Frame(bool draw) {
    static std::unique_ptr<WorstFrame> kept;
    static bool keptDraw = false;
    if (!kept || keptDraw != draw) {
        kept.reset();
        kept = std::make_unique<WorstFrame>(draw);
        keptDraw = draw;
    }
    return *kept;
}

// `everyBand`: no band is left as the frame before left them (as if the whole board moved),
// where the volley otherwise changes the few bands near the floor and the numbers hit.
void Run(benchmark::State& state, bool draw, bool everyBand = false) {
    WorstFrame& frame = Frame(draw);
    int flying = 0;
    for (auto* o : frame.engine->objects())
        if (o->CompareTag("Ball") && o->activeInHierarchy()) ++flying;
    long long kept = 0;
    for (auto _ : state) {
        if (everyBand) engine::SpriteBatch::FrameWrittenElsewhere();
        frame.engine->RunFrame();
        if (auto* render = frame.engine->GetSystem<engine::RenderSystem>())
            kept += render->bandsKept();
    }
    // Of the 120 bands of 16 rows at full HD, those left as the frame before left them.
    if (draw) state.counters["bandsKept"] = static_cast<double>(kept) / state.iterations();
    state.counters["balls"] = flying;
    state.counters["timeScale"] = engine::Time::timeScale;
    if (auto* render = frame.engine->GetSystem<engine::RenderSystem>())
        state.counters["drawCalls"] = static_cast<double>(render->drawCalls());
    state.SetLabel(draw ? "simulated and drawn at 1080x1920" : "simulated, not drawn");
}

void BM_PlayWorstFrame_Simulated(benchmark::State& state) {
    Run(state, false);
}
void BM_PlayWorstFrame_Drawn(benchmark::State& state) {
    Run(state, true);
}
void BM_PlayWorstFrame_DrawnEveryBand(benchmark::State& state) {
    Run(state, true, true);
}

}  // namespace

BENCHMARK(BM_PlayWorstFrame_Simulated)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlayWorstFrame_Drawn)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlayWorstFrame_DrawnEveryBand)->Unit(benchmark::kMillisecond)->MinTime(2.0);
