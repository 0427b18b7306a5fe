// Headless play as the level checker runs it: how many seconds of game time pass in one
// second of wall time, for one 200-ball volley at three times speed and for whole levels,
// and the checker's wall time for one level (both players, every aim it tries).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/BoardBench.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/play/AimPlayer.h"
#include "game/play/PlaySceneManager.h"
#include "game/play/SolutionFile.h"
#include "game/scenes/PlayScene.h"
#include "game/state/Informations.h"
#include "tools/levelcheck/LevelCheck.h"
#include "tools/levelcheck/LevelSession.h"

namespace {

using Clock = std::chrono::steady_clock;

// A board of scattered strong blocks and a volley of 200 balls (213 in the ball-count file)
// released into it, held at three times speed until the last ball is down.
void BM_Volley200AtSpeed3(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::EngineConfig config;
        config.headless = true;
        auto eng = std::make_unique<engine::Engine>(config);
        engine::Folders::SetPersistentData("/tmp/nv-bench-volley");
        Informations::ResetToProcessStart();
        Informations::LatestLevel = 1;
        const auto cell = [](int i, int x) {
            return x % 2 == i % 2 ? std::array<int32_t, 2>{1, 400} : std::array<int32_t, 2>{};
        };
        auto* manager = OpenBoard(*eng, 9, cell, 1, 213);
        const engine::Vec2 aim = game::AimPlayer::PointerFor(*manager, 70);
        engine::Input::InjectPointer(aim, true);
        eng->RunFrames(3);
        engine::Input::InjectPointer(aim, false);
        eng->RunFrame();
        state.ResumeTiming();
        const double from = engine::Time::time;
        const auto start = Clock::now();
        while (manager->CurrentlyMovingBallCount > 0 || manager->VolleyLaunching()) {
            manager->CurrentTimeScale = 3;  // the speed-up's top speed from the first ball
            engine::Time::timeScale = 3;
            eng->RunFrame();
        }
        wallSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        gameSeconds += engine::Time::time - from;
        state.PauseTiming();
        eng.reset();
        state.ResumeTiming();
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    state.counters["game_s_per_volley"] = gameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Volley200AtSpeed3)->Unit(benchmark::kMillisecond)->Iterations(5);

// A shipped level played to its win with its solution, as a replay does.
void BM_WholeLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    auto solution = game::SolutionFile::Read(std::string(NV_ASSETS_DIR) + "/../solutions/" +
                                             std::to_string(level) + ".txt");
    if (!solution) {
        state.SkipWithError(solution.error.c_str());
        return;
    }
    double gameSeconds = 0, wallSeconds = 0;
    int rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto session = LevelSession::Open(std::string(NV_ASSETS_DIR) + "/Levels", level, false,
                                          "/tmp/nv-bench-level");
        if (!session) {
            state.SkipWithError(session.error.c_str());
            return;
        }
        (*session)->aims().aims = solution->aims;
        state.ResumeTiming();
        const double from = (*session)->GameSeconds();
        const auto start = Clock::now();
        if ((*session)->RunToDecision() != LevelSession::State::Won) {
            state.SkipWithError("the solution no longer wins");
            return;
        }
        wallSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        gameSeconds += (*session)->GameSeconds() - from;
        rounds = (*session)->Rounds();
        state.PauseTiming();
        session->reset();
        state.ResumeTiming();
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    state.counters["rounds"] = rounds;
}
BENCHMARK(BM_WholeLevel)->Arg(1)->Arg(10)->Arg(30)->Arg(60)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);

// The checker on one level: the simple player's game and the search player's, every aim it
// tries played in a copy of the round.
void BM_CheckOneLevel(benchmark::State& state) {
    CheckSettings settings;
    settings.levelsDir = std::string(NV_ASSETS_DIR) + "/Levels";
    for (auto _ : state) {
        LevelVerdict v = CheckLevel(settings, static_cast<int>(state.range(0)));
        if (!v.error.empty()) {
            state.SkipWithError(v.error.c_str());
            return;
        }
        state.counters["rounds"] = v.search.rounds;
        state.counters["tries"] = v.tries;
    }
}
BENCHMARK(BM_CheckOneLevel)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
