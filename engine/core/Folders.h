#pragma once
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

bool ReadWholeFile(const std::string& path, std::string& out);
bool CreateDirectories(const std::string& path);
bool FileExists(const std::string& path);

}  // namespace engine
