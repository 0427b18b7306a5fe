/*
 * Works out the base folders on first request and keeps them in one shared record that the setters
 * overwrite. Resource lookups join a checked relative path to the assets folder and take the first
 * file that exists. Text loading then goes through the same bounded read as other whole-file
 * reads, which reports failure by status and fills the caller's string only once the whole file is
 * in.
 */
#include "engine/core/Folders.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {
struct Paths {
    std::string assets, persistent, appData;
    bool persistentMade = false;
};
// Built on the first call, so it is ready even for code that runs during static initialisation.
Paths& P() {
    static Paths p;
    return p;
}
// Stops at one character, so "/" stays "/" while "/data//" becomes "/data".
std::string Trim(std::string s) {
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return s;
}
}  // namespace

// An empty string means not worked out yet, so a path given to SetAssets beforehand skips the
// search. The environment variable wins over the folders near the program and is not checked for
// existence.
const std::string& Folders::Assets() {
    auto& p = P();
    if (p.assets.empty()) {
        if (const char* env = std::getenv("NEON_VOLLEY_ASSETS"))
            p.assets = Trim(env);
        else if (char* base = SDL_GetBasePath()) {
            // Assets beside the executable (the page, a copied folder), then where the install
            // put them relative to it; the build tree uses the source.
            std::string beside = std::string(base) + "assets";
#ifdef NV_ASSETS_FROM_PROGRAM
            // SDL's base path ends with a separator, so the relative part is appended as it is.
            std::string installed = std::string(base) + NV_ASSETS_FROM_PROGRAM;
#else
            std::string installed = beside;
#endif
            // SDL leaves the string to the caller to free; both candidates already hold copies.
            SDL_free(base);
            if (fs::is_directory(beside))
                p.assets = beside;
            else if (fs::is_directory(installed))
                p.assets = fs::path(installed).lexically_normal().string();
            else
                p.assets = NV_ASSETS_DIR;
        } else
            p.assets = NV_ASSETS_DIR;
    }
    return p.assets;
}

const std::string& Folders::PersistentData() {
    auto& p = P();
    if (p.persistent.empty()) {
        if (const char* env = std::getenv("NEON_VOLLEY_DATA_DIR"); env && *env)
            p.persistent = Trim(env);
        else if (char* pref = SDL_GetPrefPath("NeonVolley", "NeonVolley")) {
            p.persistent = Trim(pref);
            SDL_free(pref);
        } else
            p.persistent = ".";
    }
    // Apart from choosing the path, so that one given to SetPersistentData is created on the next
    // call too. The flag is set before the attempt: a failure is logged once for that path, which
    // is still returned.
    if (!p.persistentMade) {
        p.persistentMade = true;
        if (!CreateDirectories(p.persistent))
            Log::Error("Cannot create the data folder " + p.persistent);
    }
    return p.persistent;
}

const std::string& Folders::ApplicationData() {
    auto& p = P();
    if (p.appData.empty()) {
        if (char* base = SDL_GetBasePath()) {
            p.appData = Trim(base);
            SDL_free(base);
        } else
            p.appData = ".";
    }
    return p.appData;
}

void Folders::SetAssets(std::string path) {
    P().assets = Trim(std::move(path));
}
void Folders::SetPersistentData(std::string path) {
    P().persistent = Trim(std::move(path));
    P().persistentMade = false;
}
void Folders::SetApplicationData(std::string path) {
    P().appData = Trim(std::move(path));
}

std::optional<std::string> Resources::Resolve(const std::string& path,
                                              const std::vector<std::string>& extensions) {
    fs::path rel(path);
    if (path.empty() || rel.is_absolute()) return std::nullopt;
    // Compares whole path parts: "a/../b" is refused, "a..b" is not.
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    for (const auto& ext : extensions) {
        std::string full = Folders::Assets() + "/" + path + ext;
        // With an error code, a missing file or an unreadable folder counts as no match instead of
        // throwing.
        std::error_code ec;
        if (fs::is_regular_file(full, ec)) return full;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    // The empty extension comes last: "notes.txt" is tried as "notes.txt.xml", "notes.txt.txt" and
    // "notes.txt.json" before the name itself.
    auto file = Resolve(path, {".xml", ".txt", ".json", ""});
    if (!file) return std::nullopt;
    std::string text;
    if (!ReadWholeFile(*file, text)) return std::nullopt;
    return text;
}

namespace {
const char* WhatItIs(mode_t mode) {
    if (S_ISDIR(mode)) return "is a directory, not a file";
    if (S_ISFIFO(mode)) return "is a named pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return "is not a regular file";
}
std::string TooLarge(uintmax_t maxBytes) {
    return "holds more than " + std::to_string(maxBytes) + " bytes, far more than it should";
}
}  // namespace

FileRead ReadRegularFile(const std::string& path, uintmax_t maxBytes, std::string& out) {
    using S = FileRead::Status;
    struct stat st;
    // Looks before opening, as opening a pipe or a device can itself block or have effects. Links
    // are followed, so a link is judged by its target.
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return {S::Missing, "does not exist"};
        return {S::Failed, std::string("cannot be read: ") + std::strerror(errno)};
    }
    if (!S_ISREG(st.st_mode)) return {S::NotAFile, WhatItIs(st.st_mode)};
    // Only an early refusal; the loop below counts the bytes that really arrive, as the file may
    // grow or report a size of 0.
    if (static_cast<uintmax_t>(st.st_size) > maxBytes) return {S::TooLarge, TooLarge(maxBytes)};
    // Non-blocking, in case the path was swapped for a pipe since the look above.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {S::Failed, std::string("cannot be opened: ") + std::strerror(errno)};
    if (::fstat(fd, &st) != 0) {
        // The message is built before close, which may overwrite errno.
        FileRead failed{S::Failed, std::string("cannot be read: ") + std::strerror(errno)};
        ::close(fd);
        return failed;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return {S::NotAFile, WhatItIs(st.st_mode)};
    }
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            FileRead failed{S::Failed, std::string("cannot be read: ") + std::strerror(errno)};
            ::close(fd);
            return failed;
        }
        if (n == 0) break;
        // Checked before appending, so the text never exceeds the limit, and a file of exactly
        // maxBytes passes. With a limit of 100000, a first read of 65536 is kept, and a second of
        // 40000 would make 105536 and is refused.
        if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            return {S::TooLarge, TooLarge(maxBytes)};
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    out = std::move(bytes);
    return {};
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    // The limit is 1 GiB. The reason for a failure is dropped here; callers that need it use
    // ReadRegularFile.
    return static_cast<bool>(ReadRegularFile(path, uintmax_t{1} << 30, out));
}

bool CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Judged by the outcome: a folder that already existed is a success, though nothing was
    // created.
    return fs::is_directory(path, ec);
}

// True for directories and devices as well; a failed check reads as false.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

}  // namespace engine
