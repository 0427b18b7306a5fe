#include "engine/core/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

#ifdef __EMSCRIPTEN__

FolderLock::FolderLock(const std::string&) : status_(Status::Held) {}

#else

// The lock is taken on the folder itself: no lock file to create (a read-only folder locks
// too) and none left behind. flock belongs to this open descriptor, so even a second lock in
// the same process is refused, and the system drops it when the process ends, however it ends.
FolderLock::FolderLock(const std::string& folder) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = "cannot open the folder " + folder + ": " + std::strerror(errno);
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        status_ = Status::Held;
        return;
    }
    const int cause = errno;
    ::close(fd_);
    fd_ = -1;
    if (cause == EWOULDBLOCK) {
        status_ = Status::Busy;
        error_ = "the folder " + folder + " is in use by another process";
    } else {
        error_ = "cannot lock the folder " + folder + ": " + std::strerror(cause);
    }
}

#endif

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
