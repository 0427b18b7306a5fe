// levelcheck: plays every level of a set headless with a search player and the simple
// autoplay, writes the winning aims as solution files and the figures as a CSV.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "game/play/SolutionFile.h"
#include "game/state/LevelXmlReader.h"
#include "tools/levelcheck/LevelCheck.h"

namespace fs = std::filesystem;

namespace {

// Returns 2, as the other setup errors do, which keeps them apart from the 1 that means some level
// was not won.
int Usage() {
    std::fprintf(stderr,
                 "usage: levelcheck [--levels-dir DIR] [--from N] [--to N] [--jobs N]\n"
                 "                  [--candidates N] [--tries N] [--seed N]\n"
                 "                  [--solutions DIR] [--csv FILE]\n"
                 "Plays levels N to N of DIR (default: all of %s/Levels) in up to --jobs\n"
                 "processes at once (default 6), writes DIR/N.txt for every level won\n"
                 "(default solutions/), and the figures of all levels as a CSV. Exit 0 when\n"
                 "every level was won, 1 otherwise.\n",
                 NV_ASSETS_DIR);
    return 2;
}

// Accepts only text that is a number to its end: "" and "12x" both fail. A value too large for
// long is clamped by strtol and then falls to the range test. `out` changes only on success.
bool ParseNumber(const char* text, long lo, long hi, long& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

// The columns must stay in the order in which CsvRow prints its values.
const char* kCsvHeader =
    "level,ball_count,balls_played,rows,search_won,search_rounds,closest_free_rows,search_tries,"
    "simple_won,simple_rounds,game_seconds,wall_seconds\n";

// Takes off the reduction of the first bound above n: 14 stays 14, 15 becomes 13 and 104 becomes
// 94. From 105 on the reduction is 13, so 110 becomes 97.
int BallsPlayed(int n) {
    static constexpr int kBounds[] = {15, 25, 45, 65, 85, 105};
    static constexpr int kReductions[] = {0, 2, 4, 6, 8, 10};
    for (int i = 0; i < 6; ++i)
        if (n < kBounds[i]) return n - kReductions[i];
    return n - 13;
}

// The closest figure is given only for a won level and is 0 otherwise. The game seconds are those
// of the last search game, while the wall seconds cover the whole check of the level.
std::string CsvRow(const LevelVerdict& v) {
    char line[256];
    std::snprintf(line, sizeof line, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%.2f,%.2f\n", v.level,
                  v.ballCount, BallsPlayed(v.ballCount), v.rows, v.search.won ? 1 : 0,
                  v.search.rounds, v.search.won ? v.search.closest : 0, v.tries,
                  v.simple.won ? 1 : 0, v.simple.rounds, v.search.gameSeconds, v.wallSeconds);
    return line;
}

bool WriteText(const std::string& path, const std::string& text) {
    std::string error;
    return engine::AtomicFile::Write(
        path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, error);
}

}  // namespace

int main(int argc, char** argv) {
    CheckSettings settings;
    settings.levelsDir = std::string(NV_ASSETS_DIR) + "/Levels";
    std::string solutions = std::string(NV_SOURCE_DIR) + "/solutions";
    std::string csv;
    // A `to` of 0 stands for the last level of the set, which is not known until the ball counts
    // are read.
    long from = 1, to = 0, jobs = 6;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        long n = 0;
        // Every option takes a value, so a last argument with nothing after it, "--help" included,
        // ends in the usage text. A number out of range fails its own condition and falls through
        // to the final else with the same outcome.
        if (!v) return Usage();
        if (a == "--levels-dir")
            settings.levelsDir = v;
        else if (a == "--solutions")
            solutions = v;
        else if (a == "--csv")
            csv = v;
        else if (a == "--from" && ParseNumber(v, 1, 100000, n))
            from = n;
        else if (a == "--to" && ParseNumber(v, 1, 100000, n))
            to = n;
        else if (a == "--jobs" && ParseNumber(v, 1, 64, n))
            jobs = n;
        else if (a == "--candidates" && ParseNumber(v, 1, 200, n))
            settings.candidates = int(n);
        else if (a == "--tries" && ParseNumber(v, 1, 20, n))
            settings.tries = int(n);
        else if (a == "--seed" && ParseNumber(v, 0, 1L << 30, n))
            settings.seed = uint64_t(n);
        else
            return Usage();
        // Steps over the value; the loop's own step passes the option name.
        ++i;
    }
    std::string text;
    const std::string countsPath = settings.levelsDir + "/GameData_Levels_BallCount.xml";
    if (!engine::ReadWholeFile(countsPath, text)) {
        std::fprintf(stderr, "levelcheck: %s cannot be read\n", countsPath.c_str());
        return 2;
    }
    // Parsed here just for the number of levels, so that a bad range is refused before any process
    // starts.
    auto counts = LevelXmlReader::ParseBallCount(text);
    if (!counts) {
        std::fprintf(stderr, "levelcheck: %s: %s\n", countsPath.c_str(), counts.error.c_str());
        return 2;
    }
    const long levels = static_cast<long>(counts->LevelBallCount->size());
    if (to == 0 || to > levels) to = levels;
    if (from > to) {
        std::fprintf(stderr, "levelcheck: no levels from %ld to %ld (the set has %ld)\n", from, to,
                     levels);
        return 2;
    }
    std::error_code ec;
    fs::create_directories(solutions, ec);
    // The process id in the name keeps runs going on at the same time out of each other's
    // verdicts.
    const std::string work =
        fs::temp_directory_path().string() + "/nv-levelcheck-" + std::to_string(getpid());
    fs::create_directories(work, ec);

    const auto start = std::chrono::steady_clock::now();
    // One process a level, at most `jobs` at once; each hands its verdict back in a file.
    std::map<pid_t, long> running;
    long next = from;
    // Fills the free slots, then waits for one child to end before filling again. Once the last
    // level has started, the loop goes on only to collect the children still running.
    while (next <= to || !running.empty()) {
        while (next <= to && static_cast<long>(running.size()) < jobs) {
            // Text still buffered at the fork would be held by both processes, and the child's own
            // flush would print it a second time.
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid < 0) {
                std::fprintf(stderr, "levelcheck: cannot start a process\n");
                return 2;
            }
            if (pid == 0) {
                // The child's `next` is its own copy, still at the level it was started for,
                // because the parent counts up only after the fork.
                const LevelVerdict v = CheckLevel(settings, static_cast<int>(next));
                const bool ok =
                    WriteText(work + "/" + std::to_string(next) + ".verdict", EncodeVerdict(v));
                std::fflush(nullptr);
                _exit(ok ? 0 : 1);
            }
            running[pid] = next++;
        }
        int status = 0;
        // Takes whichever child ends first. Its status is not examined: a child that failed shows
        // up below as a missing or unreadable verdict.
        const pid_t done = wait(&status);
        if (done < 0) break;
        running.erase(done);
    }

    std::string table = kCsvHeader;
    int won = 0, simpleWon = 0, checked = 0;
    // Reports only after the processes are done and in level order, so the table and the messages
    // do not depend on which level finished first.
    for (long level = from; level <= to; ++level) {
        LevelVerdict v;
        std::string encoded;
        ++checked;
        const std::string path = work + "/" + std::to_string(level) + ".verdict";
        if (!engine::ReadWholeFile(path, encoded) || !DecodeVerdict(encoded, v)) {
            // Such a level still counts as checked, which makes the exit code 1, but it gets no
            // row in the table.
            std::printf("level %ld: no verdict (its process failed)\n", level);
            continue;
        }
        fs::remove(path, ec);
        // A level that could not be played gets its row too, with whatever figures were gathered
        // before the error.
        table += CsvRow(v);
        const std::string solutionPath = solutions + "/" + std::to_string(level) + ".txt";
        if (!v.error.empty()) {
            std::printf("level %ld: cannot be played: %s\n", level, v.error.c_str());
        } else if (v.search.won) {
            ++won;
            // The checker's sessions play on the engine's default headless screen.
            const engine::EngineConfig screen;
            // The aims are pointer positions, so the screen size they were made for is stored with
            // them.
            game::Solution s{static_cast<int>(level), screen.width, screen.height, v.search.aims};
            WriteText(solutionPath, game::SolutionFile::Write(s));
            // The string built for the simple player's rounds is a temporary that lives until the
            // printf call is over, so its c_str stays valid for the call.
            std::printf(
                "level %ld: won in %d rounds (closest: %d free rows, try %d); simple "
                "player %s\n",
                level, v.search.rounds, v.search.closest, v.tries,
                v.simple.won ? ("won in " + std::to_string(v.simple.rounds) + " rounds").c_str()
                             : v.simple.reason.c_str());
        } else {
            // Removes a solution left by an earlier run, so the folder does not offer one for a
            // level this run did not win.
            fs::remove(solutionPath, ec);
            std::printf("level %ld: NOT WON: %s\n", level, v.search.reason.c_str());
        }
        // Counted whether or not the search player won the level.
        simpleWon += v.simple.won ? 1 : 0;
    }
    fs::remove_all(work, ec);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "%d of %d levels won by the search player, %d by the simple player, in %.1f s "
        "with %ld processes\n",
        won, checked, simpleWon, wall, jobs);
    if (!csv.empty() && !WriteText(csv, table)) {
        std::fprintf(stderr, "levelcheck: cannot write %s\n", csv.c_str());
        return 2;
    }
    // Levels without a verdict or with an error are in `checked` but not in `won`, so either kind
    // makes the run return 1.
    return won == checked ? 0 : 1;
}
