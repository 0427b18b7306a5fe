/*
 * Turns a level's winning aims into line-based text and back. Write puts the header first, then
 * the level, the screen size and the aims in order. Parse takes the same entries and checks each
 * one; the screen has to come before the first aim, because its size sets the limits for the
 * coordinates. Read loads a file, hands the text to Parse and puts the path in front of an error.
 * A failure returns only a message, not a half-filled Solution.
 */
#include "game/play/SolutionFile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/core/Folders.h"

namespace game {

namespace {

constexpr const char* kHeader = "neon-volley solution";
constexpr size_t kMaxAims = 10000;

bool ParseCount(const std::string& word, int lo, int hi, int& out) {
    char* end = nullptr;
    // An overflowing number comes back from strtol as the largest or smallest long, which the
    // range test turns away; the *end test rejects trailing characters, as in "12x".
    long v = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseCoordinate(const std::string& word, float limit, float& out) {
    char* end = nullptr;
    float v = std::strtof(word.c_str(), &end);
    // strtof also reads "nan" and "inf", hence the finite test.
    if (word.empty() || *end || !std::isfinite(v) || v < -limit || v > limit) return false;
    out = v;
    return true;
}

}  // namespace

std::string SolutionFile::Write(const Solution& s) {
    std::string out = std::string(kHeader) + "\n";
    out += "level " + std::to_string(s.level) + "\n";
    out += "screen " + std::to_string(s.screenWidth) + " " + std::to_string(s.screenHeight) + "\n";
    char line[64];
    // Nine significant digits give back the same float.
    for (const engine::Vec2& a : s.aims) {
        // A finite aim line takes at most 36 characters, two numbers of 15 included, so it fits
        // the buffer.
        std::snprintf(line, sizeof line, "aim %.9g %.9g\n", a.x, a.y);
        out += line;
    }
    return out;
}

Expected<Solution> SolutionFile::Parse(const std::string& text) {
    using R = Expected<Solution>;
    Solution s;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool header = false, level = false, screen = false;
    while (std::getline(lines, line)) {
        ++number;
        // Accepts files with Windows line ends, since getline leaves the carriage return in place.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string where = "line " + std::to_string(number) + ": ";
        if (!header) {
            if (line != kHeader) return R::Failure(where + "not a solution file");
            header = true;
            continue;
        }
        std::istringstream words(line);
        // Missing words stay empty and fail the number checks; a word too many lands in b or
        // extra, which must then be empty.
        std::string key, a, b, extra;
        words >> key >> a >> b >> extra;
        if (key.empty()) continue;
        if (key == "level") {
            if (level || !b.empty() || !ParseCount(a, 1, 1'000'000, s.level))
                return R::Failure(where + "the level must be one number from 1");
            level = true;
        } else if (key == "screen") {
            if (screen || !extra.empty() || !ParseCount(a, 64, 100'000, s.screenWidth) ||
                !ParseCount(b, 64, 100'000, s.screenHeight))
                return R::Failure(where + "the screen must be a width and a height in pixels");
            screen = true;
        } else if (key == "aim") {
            engine::Vec2 p;
            if (!screen) return R::Failure(where + "an aim before the screen size");
            // The limit lets an aim lie outside the screen: at a width of 1080, x may run from
            // -4320 to 4320.
            if (!extra.empty() || !ParseCoordinate(a, 4.0f * s.screenWidth, p.x) ||
                !ParseCoordinate(b, 4.0f * s.screenHeight, p.y))
                return R::Failure(where + "an aim must be two pixel coordinates near the screen");
            if (s.aims.size() >= kMaxAims) return R::Failure(where + "too many aims");
            s.aims.push_back(p);
        } else {
            return R::Failure(where + "unknown entry \"" + key + "\"");
        }
    }
    if (!header) return R::Failure("the file is empty");
    if (!level) return R::Failure("the file names no level");
    if (!screen) return R::Failure("the file gives no screen size");
    return R::Of(std::move(s));
}

Expected<Solution> SolutionFile::Read(const std::string& path) {
    std::string text;
    if (!engine::ReadWholeFile(path, text))
        return Expected<Solution>::Failure(path + ": cannot be read");
    auto parsed = Parse(text);
    if (!parsed) return Expected<Solution>::Failure(path + ": " + parsed.error);
    return parsed;
}

}  // namespace game
