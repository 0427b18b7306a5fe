/*
 * Replaces a file by writing a temporary one beside it, flushing that and renaming it over the
 * target, so a reader finds either the old content or the new, not a half-written mix. Leftover
 * temporaries can be cleared by prefix, and an existing file can be moved to a free name. A test
 * hook is asked between the steps and can break off the work there.
 */
#include "engine/core/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {
std::function<bool(AtomicFile::Step)>& Hook() {
    static std::function<bool(AtomicFile::Step)> hook;
    return hook;
}
bool Continue(AtomicFile::Step step) {
    return !Hook() || Hook()(step);
}

// Reads errno, so it must run before any cleanup call that could change it.
std::string Cause(const char* step, const std::string& path) {
    return std::string(step) + " " + path + ": " + std::strerror(errno);
}

// "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".".
std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// lstat does not follow links, so a dangling symlink still counts as a taken name.
bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}
}  // namespace

std::string AtomicFile::TempPrefixFor(const std::string& path) {
    return path + ".tmp";
}

namespace {
// A new file of our own: the process id keeps other processes' names apart, the counter our
// own threads', and O_EXCL whatever is left over.
int CreateTemp(const std::string& path, std::string& temp) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = AtomicFile::TempPrefixFor(path) + "-" + std::to_string(::getpid()) + "-" +
               std::to_string(counter++);
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Only a name already taken is worth another try; other errors go straight back with errno
        // set.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}
}  // namespace

int AtomicFile::RemoveLeftovers(const std::string& path) {
    const std::string folder = FolderOf(path);
    // Without a slash, npos + 1 wraps to 0 and the whole name is kept. For "d/save" the prefix is
    // "save.tmp", which matches whatever process id follows.
    const std::string prefix = TempPrefixFor(path).substr(path.find_last_of('/') + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string full = folder + "/" + name;
        struct stat st;
        // Only regular files are removed; a folder or link with a matching name stays.
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(full.c_str()) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

namespace {
bool flushing = true;
}  // namespace

void AtomicFile::SetFlushing(bool flush) {
    flushing = flush;
}

bool AtomicFile::Write(const std::string& path, std::span<const uint8_t> bytes,
                       std::string& error) {
    std::string temp;
    int fd = CreateTemp(path, temp);
    if (fd < 0) {
        error = Cause("cannot create", temp);
        return false;
    }
    // The message is built first, since close and unlink may overwrite errno.
    auto fail = [&](const char* step) {
        error = Cause(step, temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    size_t done = 0;
    // A write may take only part: of 10 bytes, 6 may go now and 4 in the next round.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of zero sets no errno, so one is supplied for the message.
            if (n == 0) errno = EIO;
            return fail("cannot write");
        }
        done += static_cast<size_t>(n);
    }
    // A refusal leaves the temporary file in place, as a crash at this point would.
    if (!Continue(Step::TempWritten)) {
        ::close(fd);
        error = "interrupted after writing " + temp;
        return false;
    }
    // Flushed before the rename, or a power loss could leave the final name on content that never
    // reached the disk.
    if (flushing && ::fsync(fd) != 0) return fail("cannot flush");
    // Not sent through fail, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        error = Cause("cannot close", temp);
        ::unlink(temp.c_str());
        return false;
    }
    if (!Continue(Step::TempFlushed)) {
        error = "interrupted before renaming " + temp;
        return false;
    }
    // The temporary file shares the target's folder, because rename cannot cross file systems.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = Cause("cannot rename", temp) + " (over " + path + ")";
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself lives in the folder; flush it too. Not every system allows this.
    int dir = flushing ? ::open(FolderOf(path).c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    // The answer is ignored: the new file is already in place.
    Continue(Step::Renamed);
    return true;
}

std::optional<std::string> AtomicFile::MoveAside(const std::string& path, const std::string& suffix,
                                                 std::string& error) {
    std::string target = path + suffix;
    // With suffix ".bad" the names tried are "x.bad", "x.bad-2" and so on up to "x.bad-1000".
    for (int n = 2; Exists(target); ++n) {
        if (n > 1000) {
            error = "no free name to move " + path + " aside";
            return std::nullopt;
        }
        target = path + suffix + "-" + std::to_string(n);
    }
    if (!Continue(Step::MovingAside)) {
        error = "not allowed to move " + path + " aside";
        return std::nullopt;
    }
    if (::rename(path.c_str(), target.c_str()) != 0) {
        error = Cause("cannot move aside", path);
        return std::nullopt;
    }
    return target;
}

// An empty function removes the hook, and every step then goes ahead.
void AtomicFile::SetStepHookForTests(std::function<bool(Step)> hook) {
    Hook() = std::move(hook);
}

}  // namespace engine
