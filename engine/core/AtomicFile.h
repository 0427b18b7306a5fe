#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace engine {

// Files that are replaced whole: at every instant the path holds either the complete old
// content or the complete new one, whatever happens in between (crash, full disk, power cut).
class AtomicFile {
  public:
    // Writes the bytes to a temporary file of its own beside `path` (created exclusively, so
    // writers running at once never share one), flushes it to the disk, renames it over
    // `path` and flushes the folder. On failure `path` is untouched, the temporary file is
    // removed and `error` names the step and the cause.
    static bool Write(const std::string& path, std::span<const uint8_t> bytes, std::string& error);

    // Every temporary file of Write for `path` starts with this.
    static std::string TempPrefixFor(const std::string& path);
    // Removes the temporary files a killed write left beside `path`. Only for a caller that
    // knows no other writer uses the folder (one holding its FolderLock). Returns how many.
    static int RemoveLeftovers(const std::string& path);

    // Renames `path` to `path + suffix` (or `path + suffix + "-2"`, "-3", ... when that name is
    // taken), never replacing another file. Returns the new path.
    static std::optional<std::string> MoveAside(const std::string& path, const std::string& suffix,
                                                std::string& error);

    // Whether Write waits for the disk (the file flushed, then its folder). On unless turned
    // off, which only a process whose files are thrown away afterwards does (the level
    // checker's games save into scratch folders): the rename still keeps every file whole.
    static void SetFlushing(bool flush);

    // For tests: called after each step of Write, and before MoveAside renames; returning
    // false stops right there, as a crash (or, for MoveAside, a refused rename) would, and
    // nothing is cleaned up. An empty hook restores normal behaviour.
    enum class Step { TempWritten, TempFlushed, Renamed, MovingAside };
    static void SetStepHookForTests(std::function<bool(Step)> hook);
};

}  // namespace engine
