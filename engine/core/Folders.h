#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Where files live: the read-only assets, the per-user persistent data folder and the
// application data folder. Paths end without a separator.
class Folders {
  public:
    static const std::string& Assets();
    static const std::string& PersistentData();  // created on first use
    static const std::string& ApplicationData();

    static void SetAssets(std::string path);
    static void SetPersistentData(std::string path);
    static void SetApplicationData(std::string path);
};

// Content addressed by path relative to the assets folder, without extension
// ("Levels/GameData_Levels_3", "Bg_Gradient").
class Resources {
  public:
    // The file for a resource path, trying each extension in order; nullopt when none exists
    // or the path tries to leave the assets folder.
    static std::optional<std::string> Resolve(const std::string& path,
                                              const std::vector<std::string>& extensions);
    // Text resources: .xml, .txt, .json or no extension.
    static std::optional<std::string> LoadText(const std::string& path);
};

// What ReadRegularFile found.
struct FileRead {
    enum class Status { Read, Missing, NotAFile, TooLarge, Failed };
    Status status = Status::Read;
    std::string error;  // what the path holds or what went wrong, e.g. "is a named pipe"
    explicit operator bool() const { return status == Status::Read; }
};

// Reads a regular file (or a link to one) of at most maxBytes. Anything else (a directory, a
// named pipe, a device) is refused without reading from it, and reading stops at the limit
// whatever size the file claims, so neither a pipe nor /dev/zero can hang or flood the caller.
FileRead ReadRegularFile(const std::string& path, uintmax_t maxBytes, std::string& out);

// ReadRegularFile with a limit far above any file of the game.
bool ReadWholeFile(const std::string& path, std::string& out);
bool CreateDirectories(const std::string& path);
bool FileExists(const std::string& path);

}  // namespace engine
