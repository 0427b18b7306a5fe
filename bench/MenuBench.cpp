// Opening the menu: the level list of 500 buttons, the shop, the login calendar and the
// quests built from the store, and the first frame that shows them (drawn offscreen at
// 1080 x 1920, and simulated only). Compare with the 16.7 ms of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/FullHdEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "game/menu/MenuSceneManager.h"
#include "game/scenes/GameContent.h"
#include "game/state/FirstRunTables.h"
#include "game/state/Informations.h"

namespace {

// A player midway: 500 levels, level 240 the newest, the first-run tables in the store.
void FillStore() {
    Informations::ResetToProcessStart();
    Informations::LevelBallCount = std::make_shared<BallCounts>(500, 40);
    Informations::LatestLevel = 240;
    Informations::PlayedALevel = true;
    Informations::SoundOn = true;
    Informations::BallSkinOwnedList = std::make_shared<SkinOwnership>(22, false);
    (*Informations::BallSkinOwnedList)[0] = true;
    Informations::DailyLoginList = FirstRunTables::DailyLoginCalendar();
    Informations::QuestList = FirstRunTables::QuestTable();
    // Seen today already: the calendar and the daily quest have nothing to advance or save.
    Informations::DailyLoginLastIncreasedDate = engine::Clock::Now();
    Informations::DailyLoginCurrentDay = 12;
    Informations::QuestLastQuestGivenDate = engine::Clock::Now();
    Informations::CorrectColor = engine::Color::FromBytes(235, 165, 0);
    Informations::CorrectColorLighter = engine::Color::FromBytes(255, 185, 0);
}

// A headless engine at 1080 x 1920 (drawing offscreen or not) with the game's content, and a
// data folder of its own: nothing is saved when the menu opens on a day already seen, but
// nothing may touch a player's save either.
struct MenuBench {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("nv-bench-menu-" + std::to_string(::getpid()));
    std::unique_ptr<engine::Engine> eng;

    explicit MenuBench(bool draw) {
        eng = FullHdEngine(draw);
        std::filesystem::create_directories(dir);
        engine::Folders::SetPersistentData(dir.string());
        game::RegisterGameContent();
    }
    ~MenuBench() {
        eng.reset();
        std::filesystem::remove_all(dir);
    }
    void Open() {
        FillStore();
        eng->StartScene(game::MenuSceneManager::SceneName);
        eng->RunFrame();  // built, started and shown
    }
};

void OpenMenu(benchmark::State& state, bool draw) {
    MenuBench bench(draw);
    for (auto _ : state) {
        bench.Open();
        benchmark::DoNotOptimize(engine::GameObject::Find("MenuSceneManager"));
    }
}

// A frame of the open menu, the list of 500 levels at rest.
void MenuFrame(benchmark::State& state, bool draw) {
    MenuBench bench(draw);
    bench.Open();
    bench.eng->RunFrames(120);  // past the screen's entrance
    for (auto _ : state) bench.eng->RunFrame();
}

void BM_MenuFrame_Simulated(benchmark::State& state) {
    MenuFrame(state, false);
}
void BM_MenuFrame_Drawn(benchmark::State& state) {
    MenuFrame(state, true);
}
BENCHMARK(BM_MenuFrame_Simulated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuFrame_Drawn)->Unit(benchmark::kMillisecond);

void BM_MenuOpen_Simulated(benchmark::State& state) {
    OpenMenu(state, false);
}
void BM_MenuOpen_Drawn(benchmark::State& state) {
    OpenMenu(state, true);
}
BENCHMARK(BM_MenuOpen_Simulated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuOpen_Drawn)->Unit(benchmark::kMillisecond);

}  // namespace
