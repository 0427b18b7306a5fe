// The level-end (loss) panel drawn offscreen at 1080 x 1920 over a full board: the frames of
// its fly-in (the card growing into place, the dim fading in) and the settled panel whose
// offer glows. These are the heaviest frames the processor draws: a card of nearly a million
// pixels stretched or blended every frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "bench/BoardBench.h"
#include "bench/FullHdEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/play/PlaySceneManager.h"
#include "game/scenes/PlayScene.h"
#include "game/state/Informations.h"

namespace {

// The card's 0.8 s at 60 frames a second, from two frames before it shows: its first frame,
// which makes its looks, is the heaviest.
constexpr int kFlyInFrames = 50;
constexpr int kSettledFrames = 96;

struct LossPanel {
    std::unique_ptr<engine::Engine> engine;
    game::PlaySceneManager* manager = nullptr;

    LossPanel() {
        engine = FullHdEngine(true);
        Informations::ResetToProcessStart();
        const auto cell = [](int i, int x) { return std::array<int32_t, 2>{1, 1000 + i * 9 + x}; };
        manager = OpenBoard(*engine, 13, cell, 1, 20);
        engine->RunFrames(39);
    }

    // Loses, waits for the panel, and times its frames; then plays on, ready for the next.
    void Cycle(double& flyInWorst, double& flyInTotal, double& settledWorst, double& settledTotal) {
        manager->PlayerLost();
        const int reveal = static_cast<int>(game::PlaySceneManager::LossRevealTime * 60) - 2;
        engine->RunFrames(reveal);
        auto timed = [&](int frames, double& worst, double& total) {
            for (int f = 0; f < frames; ++f) {
                const auto t0 = std::chrono::steady_clock::now();
                engine->RunFrame();
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count();
                worst = std::max(worst, ms);
                total += ms;
            }
        };
        timed(kFlyInFrames, flyInWorst, flyInTotal);
        timed(kSettledFrames, settledWorst, settledTotal);
        Informations::TotalGold = 1'000'000;
        manager->KeepPlaying_Check();
        engine->RunFrames(30);
    }
};

void BM_LossPanel(benchmark::State& state) {
    LossPanel panel;
    double firstWorst = 0, firstTotal = 0, ignoredWorst = 0, ignoredTotal = 0;
    panel.Cycle(firstWorst, firstTotal, ignoredWorst, ignoredTotal);  // makes its looks
    double flyInWorst = 0, flyInTotal = 0, settledWorst = 0, settledTotal = 0;
    int cycles = 0;
    for (auto _ : state) {
        double fw = 0, ft = 0, sw = 0, st = 0;
        panel.Cycle(fw, ft, sw, st);
        flyInWorst = std::max(flyInWorst, fw);
        settledWorst = std::max(settledWorst, sw);
        flyInTotal += ft;
        settledTotal += st;
        state.SetIterationTime((ft + st) / 1000.0 / (kFlyInFrames + kSettledFrames));
        ++cycles;
    }
    state.counters["first_fly_in_worst_ms"] = firstWorst;
    state.counters["fly_in_worst_ms"] = flyInWorst;
    state.counters["fly_in_mean_ms"] = flyInTotal / (cycles * kFlyInFrames);
    state.counters["settled_worst_ms"] = settledWorst;
    state.counters["settled_mean_ms"] = settledTotal / (cycles * kSettledFrames);
    state.SetLabel("mean of its timed frames; worst and means in the counters");
}

}  // namespace

BENCHMARK(BM_LossPanel)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);
