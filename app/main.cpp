// Neon Volley: the desktop executable.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "game/ads/AdServiceSettings.h"
#include "game/play/StartOptions.h"
#include "game/scenes/GameContent.h"

namespace {
void Usage() {
    std::fprintf(stderr,
                 "usage: neon-volley [--headless] [--frames N] [--data-dir DIR] [--scene NAME]\n"
                 "                   [--size WxH] [--level N] [--autoplay]\n"
                 "                   [--ads-fill RATE] [--ads-delay SECS] [--ads-fail LIST]\n%s",
                 game::AdServiceSettings::OptionsHelp());
}

bool ParseInt(const char* text, int& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!end || *end || v < 0 || v > 1'000'000'000) return false;
    out = static_cast<int>(v);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    engine::EngineConfig config;
    int frames = -1;
    std::string scene;
    game::AdServiceSettings& ads = game::AdServiceSettings::Current();
    ads.ApplyEnvironment();  // the options below win
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--headless") {
            config.headless = true;
        } else if (a == "--frames") {
            const char* v = next();
            if (!v || !ParseInt(v, frames)) return Usage(), 2;
        } else if (a == "--data-dir") {
            const char* v = next();
            if (!v) return Usage(), 2;
            engine::Folders::SetPersistentData(v);
        } else if (a == "--scene") {
            const char* v = next();
            if (!v) return Usage(), 2;
            scene = v;
        } else if (a == "--size") {
            const char* v = next();
            if (!v || std::sscanf(v, "%dx%d", &config.width, &config.height) != 2 ||
                config.width < 64 || config.height < 64)
                return Usage(), 2;
        } else if (a == "--ads-fill" || a == "--ads-delay" || a == "--ads-fail") {
            const char* v = next();
            if (!v) return Usage(), 2;
            std::string error;
            bool ok = a == "--ads-fill"    ? ads.ParseFill(v, error)
                      : a == "--ads-delay" ? ads.ParseDelay(v, error)
                                           : ads.ParseFailures(v, error);
            if (!ok) {
                std::fprintf(stderr, "neon-volley: %s: %s\n", a.c_str(), error.c_str());
                return 2;
            }
        } else if (a == "--level") {
            const char* v = next();
            if (!v || !ParseInt(v, game::Options().level) || game::Options().level < 1)
                return Usage(), 2;
        } else if (a == "--autoplay") {
            game::Options().autoplay = true;
        } else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "neon-volley: unknown option %s\n", a.c_str());
            Usage();
            return 2;
        }
    }

    engine::Engine eng(config);
    std::string first = game::RegisterGameContent();
    if (!scene.empty()) {
        if (!engine::SceneManager::Exists(scene)) {
            engine::Log::Error("No scene named \"" + scene + "\"");
            return 2;
        }
        first = scene;
    }
    eng.StartScene(first);
    if (frames >= 0) eng.RunFrames(frames);
    else if (config.headless && game::Options().autoplay) eng.RunFrames(5'000'000);
    else if (config.headless) eng.RunFrames(600);
    else eng.RunLoop();
    return game::Options().exitCode;
}
