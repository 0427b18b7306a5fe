// levelgen: writes the level files and the ball-count file of the shipped level set.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/core/Folders.h"
#include "game/state/LevelXmlWriter.h"
#include "tools/levelgen/LevelGenerator.h"

namespace fs = std::filesystem;

namespace {

// Adjacent literals are joined at compile time, so NV_SOURCE_DIR has to expand to a string
// literal.
const char* kDefaultVariants = NV_SOURCE_DIR "/tools/levelgen/variants.txt";

// Reads "LEVEL VARIANT" lines ('#' starts a comment); false with the reason on a bad line.
bool ReadVariants(const std::string& path, LevelGenerator::Variants& out, std::string& error) {
    std::string text;
    if (!engine::ReadWholeFile(path, text)) {
        error = path + ": cannot be read";
        return false;
    }
    // The line number advances in the loop header, so skipped lines count too and the error names
    // the line as an editor shows it.
    size_t start = 0;
    for (int number = 1; start < text.size(); ++number) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // A last line without a newline has end at text.size(), so start passes the size and the
        // loop stops.
        start = end + 1;
        // Cut before parsing, so "12 3 # note" still reads as level 12, variant 3.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        int level = 0, variant = 0;
        char extra = 0;
        // The trailing %c catches leftovers: "12 3" gives 2, "12 3 x" gives 3 and is refused
        // below, and a blank line gives EOF, which is negative.
        const int got = std::sscanf(line.c_str(), " %d %d %c", &level, &variant, &extra);
        if (got <= 0) continue;
        // A repeated level is an error rather than an override. A level beyond the generated count
        // passes and is simply never looked up.
        if (got != 2 || level < 1 || variant < 0 || variant > 1000 || out.count(level)) {
            error = path + ": line " + std::to_string(number) +
                    ": expected a level and its variant, each once";
            return false;
        }
        out[level] = variant;
    }
    return true;
}
int Usage() {
    std::fprintf(stderr,
                 "usage: levelgen [--seed N] [--levels N] [--variants FILE] [--out DIR]\n"
                 "                write the level set\n"
                 "       levelgen [--seed N] [--levels N] [--variants FILE] --check DIR\n"
                 "                compare DIR with it\n"
                 "The default is --seed %llu --levels %d --out <assets>/Levels and the\n"
                 "variants of %s (lines \"LEVEL VARIANT\": the layout the checker won).\n",
                 static_cast<unsigned long long>(LevelGenerator::kDefaultSeed),
                 LevelGenerator::kDefaultLevels, kDefaultVariants);
    // Exit status 2 stands for bad arguments or a bad variants file; a failed check or write gives
    // 1.
    return 2;
}

// File name -> content of the whole set.
std::map<std::string, std::string> Files(uint64_t seed, int count,
                                         const LevelGenerator::Variants& variants) {
    std::map<std::string, std::string> files;
    // The list is allocated here because the loop appends through the pointer.
    SaveData_BallCount counts{std::make_shared<BallCounts>()};
    const auto levels = LevelGenerator::Generate(seed, count, variants);
    for (size_t i = 0; i < levels.size(); ++i) {
        // Files are numbered from 1 and the vector from 0, so levels[0] becomes
        // GameData_Levels_1.xml and its ball count is the first entry of the list.
        files["GameData_Levels_" + std::to_string(i + 1) + ".xml"] =
            LevelXmlWriter::Write(levels[i].rows);
        counts.LevelBallCount->push_back(levels[i].ballCount);
    }
    files["GameData_Levels_BallCount.xml"] = LevelXmlWriter::Write(counts);
    return files;
}

bool IsLevelFile(const std::string& name) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The ball-count file matches as well, but it is in every generated set, so it is never
    // taken for a stray.
    return name.rfind("GameData_Levels_", 0) == 0;
}

// Compares both ways: each generated file must exist with identical content, and the directory may
// hold no other level file. It counts problems instead of stopping at the first, so one run
// reports them all.
int Check(const fs::path& dir, const std::map<std::string, std::string>& files) {
    int problems = 0;
    for (const auto& [name, content] : files) {
        std::string onDisk;
        if (!engine::ReadWholeFile((dir / name).string(), onDisk)) {
            std::fprintf(stderr, "levelgen: %s is missing\n", (dir / name).c_str());
            ++problems;
        } else if (onDisk != content) {
            std::fprintf(stderr, "levelgen: %s differs from the generated level\n",
                         (dir / name).c_str());
            ++problems;
        }
    }
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (IsLevelFile(name) && !files.count(name)) {
            std::fprintf(stderr, "levelgen: %s is not part of the generated set\n",
                         e.path().c_str());
            ++problems;
        }
    }
    // A directory that cannot be opened yields no entries, so without this test the loop above
    // would look like a clean listing.
    if (ec) {
        std::fprintf(stderr, "levelgen: cannot list %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    if (problems == 0)
        std::printf("%s holds the generated level set (%zu files)\n", dir.c_str(), files.size());
    return problems ? 1 : 0;
}

int Write(const fs::path& dir, const std::map<std::string, std::string>& files) {
    std::error_code ec;
    // An existing directory is no error here. If creation fails, opening the first file below
    // fails too and reports it.
    fs::create_directories(dir, ec);
    // Level files of an earlier, longer set would otherwise linger as levels nobody can reach.
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (IsLevelFile(name) && !files.count(name)) fs::remove(e.path(), ec);
    }
    for (const auto& [name, content] : files) {
        // Binary mode keeps newlines untranslated on Windows, so the disk holds exactly the
        // generated bytes that Check compares.
        std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
        out << content;
        // Flushing brings a full disk to light here, before the destructor would swallow the
        // error. A failed open ends up here too, since the stream is already in a failed state.
        if (!out.flush()) {
            std::fprintf(stderr, "levelgen: cannot write %s\n", (dir / name).c_str());
            return 1;
        }
    }
    std::printf("wrote %zu files to %s\n", files.size(), dir.c_str());
    return 0;
}

}  // namespace

// Parses the options, builds the whole set in memory, then either writes it or compares it with a
// directory.
int main(int argc, char** argv) {
    uint64_t seed = LevelGenerator::kDefaultSeed;
    int count = LevelGenerator::kDefaultLevels;
    fs::path out = fs::path(NV_ASSETS_DIR) / "Levels";
    fs::path check;
    std::string variantsPath = kDefaultVariants;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        // Options come in pairs with a value, so a lone last argument such as --help also prints
        // the usage.
        if (!v) return Usage();
        char* end = nullptr;
        if (a == "--seed") {
            seed = std::strtoull(v, &end, 10);
            // strtoull leaves end at the first character it did not use, so "12x" is refused.
            if (*end) return Usage();
        } else if (a == "--levels") {
            count = static_cast<int>(std::strtol(v, &end, 10));
            if (*end || count < 1 || count > 10000) return Usage();
        } else if (a == "--out") {
            out = v;
        } else if (a == "--variants") {
            variantsPath = v;
        } else if (a == "--check") {
            check = v;
        } else {
            return Usage();
        }
        // Steps over the value just used; the loop header steps over the option.
        ++i;
    }
    LevelGenerator::Variants variants;
    std::string error;
    // Read before anything is generated or written, so a bad variants file leaves the output
    // directory untouched.
    if (!ReadVariants(variantsPath, variants, error)) {
        std::fprintf(stderr, "levelgen: %s\n", error.c_str());
        return 2;
    }
    const auto files = Files(seed, count, variants);
    // A path given with --check selects comparison, and --out is then ignored.
    return check.empty() ? Write(out, files) : Check(check, files);
}
