// Neon Volley: the desktop executable.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/FolderLock.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "game/ads/AdServiceSettings.h"
#include "game/play/AutoPlayer.h"
#include "game/play/SolutionFile.h"
#include "game/play/StartOptions.h"
#include "game/scenes/GameContent.h"
#include "game/state/SaveManager.h"

namespace {
// Turns the command line into an engine configuration and the shared game options, then takes the
// data folder, starts a scene and runs it. Options are applied one by one as they are read, and a
// bad one ends the program with status 2 before any engine is made. Whether the level, the replay
// and the autoplayer agree is settled only after the last option, so their order on the command
// line does not matter. The exit status comes from the game options, and a failed save turns a
// zero into 5.
void Usage() {
    std::fprintf(stderr,
                 "usage: neon-volley [--headless] [--frames N] [--data-dir DIR] [--scene NAME]\n"
                 "                   [--size WxH] [--level N] [--autoplay | --replay FILE]\n"
                 "                   [--debug-grid] [--frame-times FILE]\n"
                 "                   [--ads-fill RATE] [--ads-delay SECS] [--ads-fail LIST]\n%s",
                 game::AdServiceSettings::OptionsHelp());
}

// Takes a whole number from 0 to 1,000,000,000 and writes `out` only on success. "12x" fails
// because `end` stops at the x. An empty text needs its own test, since strtol gives 0 for it and
// leaves `end` at the terminator. The upper limit keeps the cast within int where long is wider.
bool ParseInt(const char* text, int& out) {
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would make a good number
    // fail.
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (!*text || !end || *end || errno || v < 0 || v > 1'000'000'000) return false;
    out = static_cast<int>(v);
    return true;
}

// A bad value: says which option and what it needs, then the usage.
int BadValue(const std::string& option, const char* value, const char* needs) {
    // A null value means the command line ended right after the option; it must not reach a %s.
    if (value)
        std::fprintf(stderr, "neon-volley: %s: \"%s\" %s\n", option.c_str(), value, needs);
    else
        std::fprintf(stderr, "neon-volley: %s needs a value: %s\n", option.c_str(), needs);
    Usage();
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    engine::EngineConfig config;
    // Negative means that --frames was not given. ParseInt refuses negatives, so 0 remains a real
    // request for no frames.
    int frames = -1;
    std::string scene;
    game::AdServiceSettings& ads = game::AdServiceSettings::Current();
    ads.ApplyEnvironment();  // the options below win
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves `i` onto the value, so the loop does not read it again as an option. At the end of
        // the line it gives null and leaves `i` alone.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--headless") {
            config.headless = true;
        } else if (a == "--frames") {
            const char* v = next();
            if (!v || !ParseInt(v, frames))
                return BadValue(a, v, "is not a frame count (a whole number, 0 or more)");
        } else if (a == "--data-dir") {
            const char* v = next();
            // An empty name would quietly fall back to the player's own folder.
            if (!v || !*v) return BadValue(a, v, "is not a folder name (it is empty)");
            // Has to happen before the folder is asked for and locked below.
            engine::Folders::SetPersistentData(v);
        } else if (a == "--scene") {
            const char* v = next();
            if (!v) return Usage(), 2;
            scene = v;
        } else if (a == "--size") {
            const char* v = next();
            // Catches anything after the height: "800x600" fills two fields and passes, "800x600p"
            // fills three and is refused.
            char rest = 0;
            if (!v || std::sscanf(v, "%dx%d%c", &config.width, &config.height, &rest) != 2 ||
                config.width < 64 || config.height < 64 || config.width > 16384 ||
                config.height > 16384)
                return BadValue(a, v, "is not a window size (WIDTHxHEIGHT, each 64 to 16384)");
        } else if (a == "--ads-fill" || a == "--ads-delay" || a == "--ads-fail") {
            const char* v = next();
            if (!v) return Usage(), 2;
            std::string error;
            // The three options share their reading and reporting; only the parser differs, and it
            // supplies the text of the error.
            bool ok = a == "--ads-fill"    ? ads.ParseFill(v, error)
                      : a == "--ads-delay" ? ads.ParseDelay(v, error)
                                           : ads.ParseFailures(v, error);
            if (!ok) {
                std::fprintf(stderr, "neon-volley: %s: %s\n", a.c_str(), error.c_str());
                return 2;
            }
        } else if (a == "--level") {
            const char* v = next();
            // ParseInt lets 0 through, but 0 stands for "no level given" in the replay check
            // below, so it is refused here.
            if (!v || !ParseInt(v, game::Options().level) || game::Options().level < 1)
                return BadValue(a, v, "is not a level number (a whole number, 1 or more)");
        } else if (a == "--autoplay") {
            game::Options().autoplay = true;
        } else if (a == "--debug-grid") {
            game::Options().debugGrid = true;
        } else if (a == "--frame-times") {
            const char* v = next();
            if (!v || !*v) return BadValue(a, v, "is not a file name");
            config.frameTimesFile = v;
        } else if (a == "--replay") {
            const char* v = next();
            if (!v) return BadValue(a, v, "a solution file");
            // Read during parsing, so an unreadable solution stops the run before a window or a
            // lock exists.
            auto solution = game::SolutionFile::Read(v);
            if (!solution) {
                std::fprintf(stderr, "neon-volley: --replay: %s\n", solution.error.c_str());
                return 2;
            }
            // A non-null `replay` is what the code below tests to know that a replay was asked
            // for.
            game::Options().replay = std::make_shared<game::Solution>(std::move(*solution));
        } else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "neon-volley: unknown option %s\n", a.c_str());
            Usage();
            return 2;
        }
    }

    if (const auto& replay = game::Options().replay) {
        // A reference, so the assignment at the end of this block changes the shared options.
        int& level = game::Options().level;
        if (game::Options().autoplay) {
            std::fprintf(stderr,
                         "neon-volley: --autoplay and --replay are two players; choose one\n");
            return 2;
        }
        // With a solution for level 7, --level 12 is refused, while --level 7 or no --level (0)
        // goes on with level 7.
        if (level != 0 && level != replay->level) {
            std::fprintf(stderr, "neon-volley: --replay: the solution is for level %d, not %d\n",
                         replay->level, level);
            return 2;
        }
        level = replay->level;
    }

    // One game a data folder: a second one would overwrite the first one's saves.
    const std::string& data = engine::Folders::PersistentData();
    // Declared before the engine and so destroyed after it: the lock object outlives everything
    // the engine does while shutting down.
    engine::FolderLock dataLock(data);
    if (dataLock.status() == engine::FolderLock::Status::Busy) {
        std::fprintf(stderr, "neon-volley: the game is already running with the data folder %s\n",
                     data.c_str());
        return 1;
    }
    // Unlike a busy folder, an unusable one does not stop the game; it starts with the error
    // logged.
    if (dataLock.status() == engine::FolderLock::Status::Failed)
        engine::Log::Error("The data folder cannot be used (" + dataLock.error() +
                           "); progress cannot be saved.");

    engine::Engine eng(config);
    // A replay plays the checker's game frame for frame: in a window too, every frame is
    // the headless frame time (the window still paces them to the screen).
    if (game::Options().replay) eng.SetMeasuredFrameTime(config.headlessFrameTime);
    // Registration comes before the check of --scene, which looks the name up among the known
    // scenes. The returned name is the scene to start when none was asked for.
    std::string first = game::RegisterGameContent();
    if (!scene.empty()) {
        if (!engine::SceneManager::Exists(scene)) {
            engine::Log::Error("No scene named \"" + scene + "\"");
            return 2;
        }
        first = scene;
    }
    eng.StartScene(first);
    // An explicit --frames wins in every mode, even in a window. Without it, a headless run gets a
    // fixed count, as nobody can close it: 5,000,000 frames when a player or a replay has a game
    // to play, otherwise 600. Only a windowed run enters the open-ended loop.
    if (frames >= 0)
        eng.RunFrames(frames);
    else if (config.headless && (game::Options().autoplay || game::Options().replay))
        eng.RunFrames(5'000'000);
    else if (config.headless)
        eng.RunFrames(600);
    else
        eng.RunLoop();
    // Comes before the exit code is read, so a code set during the report still counts.
    if (game::Options().autoplay) game::AutoPlayer::ReportIfUnfinished();
    int status = game::Options().exitCode;
    // Progress lost is a failure of the run, whatever else happened.
    if (!SaveManager::FirstSaveFailure().empty()) {
        std::fprintf(stderr, "neon-volley: progress could not be saved: %s\n",
                     SaveManager::FirstSaveFailure().c_str());
        // An earlier failure keeps its own code: 3 stays 3, and only 0 becomes 5.
        if (status == 0) status = 5;
    }
    return status;
}
