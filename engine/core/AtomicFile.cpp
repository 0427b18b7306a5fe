#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::string Cause(const char* step, const std::string& path) {
    return std::string(step) + " " + path + ": " + std::strerror(errno);
}

std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}
}  // namespace

std::string AtomicFile::TempPathFor(const std::string& path) {
    return path + ".tmp";
}

bool AtomicFile::Write(const std::string& path, std::span<const uint8_t> bytes,
                       std::string& error) {
    const std::string temp = TempPathFor(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Cause("cannot create", temp);
        return false;
    }
    auto fail = [&](const char* step) {
        error = Cause(step, temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return fail("cannot write");
        }
        done += static_cast<size_t>(n);
    }
    if (!Continue(Step::TempWritten)) {
        ::close(fd);
        error = "interrupted after writing " + temp;
        return false;
    }
    if (::fsync(fd) != 0) return fail("cannot flush");
    if (::close(fd) != 0) {
        error = Cause("cannot close", temp);
        ::unlink(temp.c_str());
        return false;
    }
    if (!Continue(Step::TempFlushed)) {
        error = "interrupted before renaming " + temp;
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = Cause("cannot rename", temp) + " (over " + path + ")";
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself lives in the folder; flush it too. Not every system allows this.
    int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    Continue(Step::Renamed);
    return true;
}

std::optional<std::string> AtomicFile::MoveAside(const std::string& path, const std::string& suffix,
                                                 std::string& error) {
    std::string target = path + suffix;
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

void AtomicFile::SetStepHookForTests(std::function<bool(Step)> hook) {
    Hook() = std::move(hook);
}

}  // namespace engine
