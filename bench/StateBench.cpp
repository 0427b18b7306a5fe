// The save file and the level files: encoding and decoding the mid-game record, parsing a
// 13-row level into the store, and a whole SaveGame with its flush to disk.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/core/Folders.h"
#include "game/state/Informations.h"
#include "game/state/LevelXmlReader.h"
#include "game/state/LevelXmlWriter.h"
#include "game/state/SaveDataCodec.h"
#include "game/state/SaveDataJson.h"
#include "game/state/SaveManager.h"

namespace {

SaveData MidGame() {
    std::string json;
    // The reference record from the test fixtures, found beside this source file.
    const auto fixture = std::filesystem::path(__FILE__).parent_path().parent_path() /
                         "tests/fixtures/save/mid-game.json";
    engine::ReadWholeFile(fixture.string(), json);
    auto data = SaveDataJson::Read(json);
    if (!data) std::abort();
    return *data;
}

void BM_EncodeMidGame(benchmark::State& state) {
    const SaveData data = MidGame();
    for (auto _ : state) benchmark::DoNotOptimize(SaveDataCodec::Encode(data));
}
BENCHMARK(BM_EncodeMidGame);

void BM_DecodeMidGame(benchmark::State& state) {
    const auto bytes = SaveDataCodec::Encode(MidGame());
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveDataCodec::Decode(bytes, SaveDataCodec::Legacy::Skip));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeMidGame);

void BM_ParseLevel13Rows(benchmark::State& state) {
    SaveData_Level level;
    for (int r = 0; r < 13; ++r) {
        JaggedRow row;
        for (int x = 0; x < 9; ++x) row.push_back({(r + x) % 8, 10 + r * 7 + x});
        level.SingleLevelList.push_back(row);
    }
    const std::string xml = LevelXmlWriter::Write(level);
    for (auto _ : state) {
        auto parsed = LevelXmlReader::ParseLevel(xml);
        benchmark::DoNotOptimize(SaveManager::SetTheData_Level_Separate(*parsed));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_ParseLevel13Rows);

// Build the record, encode, write beside, fsync, rename, fsync the folder.
void BM_SaveGame(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("nv-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Folders::SetPersistentData(dir.string());
    SaveManager::SetTheData(MidGame());
    for (auto _ : state) {
        if (!SaveManager::SaveGame()) state.SkipWithError("save failed");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMicrosecond);

}  // namespace
