/*
 * Checks one level by playing whole games in child processes and carrying the results back as
 * text. CheckLevel plays the simple autoplay first and then search games until one wins, the tries
 * run out or an error turns up. PlayInChild opens a session inside the child and sends back either
 * an error or an encoded result. The encoders and decoders must agree on field order, since the
 * text holds no field names.
 */
#include "tools/levelcheck/LevelCheck.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/core/Folders.h"
#include "game/state/LevelXmlReader.h"
#include "tools/levelcheck/ChildRun.h"

namespace {

// Writes a line of figures, a line with the reason and then a line for each aim. A win in 3 rounds
// with closest 5, 41.5 game seconds and 3 aims starts with "1 3 5 41.5 3". The reason must hold no
// line break, because it is read back as a single line.
void EncodeResult(std::ostringstream& out, const PlayResult& r) {
    char line[96];
    std::snprintf(line, sizeof line, "%d %d %d %.17g %zu\n", r.won ? 1 : 0, r.rounds, r.closest,
                  r.gameSeconds, r.aims.size());
    out << line << r.reason << "\n";
    for (const engine::Vec2& a : r.aims) {
        std::snprintf(line, sizeof line, "%.9g %.9g\n", a.x, a.y);
        out << line;
    }
}

bool DecodeResult(std::istream& in, PlayResult& r) {
    int won = 0;
    size_t aims = 0;
    if (!(in >> won >> r.rounds >> r.closest >> r.gameSeconds >> aims)) return false;
    r.won = won != 0;
    // Extraction stops before the newline that ends the figures. Without this step getline would
    // return an empty reason, and the real one would be parsed as an aim.
    in.ignore(1);
    std::getline(in, r.reason);
    r.aims.resize(aims);
    for (engine::Vec2& a : r.aims)
        if (!(in >> a.x >> a.y)) return false;
    return true;
}

// Plays one game in a fresh copy of this process; the error, or "" when it was played.
std::string PlayInChild(const CheckSettings& s, const std::string& dataDir, int level, bool simple,
                        const SearchPlayer::Settings& search, PlayResult& result) {
    std::string answer;
    // The lambda runs in the child, so its session and result die there. Only the returned text
    // crosses over, marked "E " for an error or "R " for a played game.
    const bool ok = RunInChild(
        [&] {
            // The simple autoplay prints its own verdict; the checker reports instead.
            if (simple && !std::freopen("/dev/null", "w", stdout)) return std::string("E stdout");
            std::ostringstream out;
            auto session = LevelSession::Open(s.levelsDir, level, simple, dataDir);
            if (!session) return "E " + session.error;
            PlayResult r = simple ? PlaySimple(**session) : SearchPlayer::Play(**session, search);
            out << "R " << (*session)->Figures().balls << "\n";
            EncodeResult(out, r);
            return out.str();
        },
        answer);
    if (!ok) return "the game's process ended without an answer";
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    if (answer.rfind("E ", 0) == 0) return answer.substr(2);
    std::istringstream in(answer);
    std::string tag;
    int balls = 0;
    if (!(in >> tag >> balls) || !DecodeResult(in, result)) return "an unreadable answer";
    return {};
}

}  // namespace

LevelVerdict CheckLevel(const CheckSettings& s, int level) {
    const auto start = std::chrono::steady_clock::now();
    LevelVerdict v;
    v.level = level;
    // The games' saves go into a folder of this level's own, gone when it is checked.
    char folder[] = "/tmp/nv-levelcheck-XXXXXX";
    // mkdtemp writes the final name over the X characters, which is why the path is a writable
    // array.
    if (!mkdtemp(folder)) {
        v.error = "no temporary folder for the games' saves";
        return v;
    }
    v.error = PlayInChild(s, folder, level, true, {}, v.simple);
    for (int t = 0; t < s.tries && v.error.empty(); ++t) {
        // Each try looks wider than the last.
        SearchPlayer::Settings search;
        // With 12 candidates and seed 1, three tries use 12, 24 and 36 aims with seeds 1, 2 and 3.
        search.candidates = s.candidates * (t + 1);
        search.seed = s.seed + static_cast<uint64_t>(t);
        v.tries = t + 1;
        v.error = PlayInChild(s, folder, level, false, search, v.search);
        if (v.search.won) break;
    }
    if (v.error.empty()) {
        std::string text;
        // An empty error means a session did open, and that requires the level to be within this
        // list, so level - 1 is a valid index.
        if (engine::ReadWholeFile(s.levelsDir + "/GameData_Levels_BallCount.xml", text))
            if (auto counts = LevelXmlReader::ParseBallCount(text))
                v.ballCount = (*counts->LevelBallCount)[static_cast<size_t>(level - 1)];
        if (engine::ReadWholeFile(
                s.levelsDir + "/GameData_Levels_" + std::to_string(level) + ".xml", text))
            if (auto rows = LevelXmlReader::ParseLevel(text))
                v.rows = static_cast<int>(rows->SingleLevelList.size());
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    v.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return v;
}

std::string EncodeVerdict(const LevelVerdict& v) {
    std::ostringstream out;
    char line[96];
    std::snprintf(line, sizeof line, "%d %d %d %d %.17g\n", v.level, v.ballCount, v.rows, v.tries,
                  v.wallSeconds);
    out << line << v.error << "\n";
    EncodeResult(out, v.search);
    EncodeResult(out, v.simple);
    return out.str();
}

// Reads the search result before the simple one, in the order EncodeVerdict writes them. The aim
// count in each result tells where the next one begins.
bool DecodeVerdict(const std::string& text, LevelVerdict& v) {
    std::istringstream in(text);
    if (!(in >> v.level >> v.ballCount >> v.rows >> v.tries >> v.wallSeconds)) return false;
    in.ignore(1);
    std::getline(in, v.error);
    return DecodeResult(in, v.search) && DecodeResult(in, v.simple);
}
