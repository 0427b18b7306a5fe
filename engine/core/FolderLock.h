#pragma once
#include <string>

namespace engine {

// An advisory lock on a folder, held while the object lives (for a game, the whole process),
// so that two processes never use one data folder at once. Where the platform has no such
// locks (the browser, which runs one page per folder anyway) it is always held.
class FolderLock {
  public:
    enum class Status {
        Held,    // this object holds the folder
        Busy,    // another holder has it; the folder was not touched
        Failed,  // the folder cannot be locked at all (missing, not a folder, ...)
    };

    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Status status() const { return status_; }
    const std::string& error() const { return error_; }

  private:
    int fd_ = -1;
    Status status_ = Status::Failed;
    std::string error_;
};

}  // namespace engine
