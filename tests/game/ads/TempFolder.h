/*
 * Creates a randomly named directory under the system's temporary path, builds paths inside it,
 * and deletes the whole tree on destruction.
 */
#pragma once
#include <filesystem>
#include <random>
#include <string>

// A fresh, empty folder for one test, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("nv-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // Passing an error code keeps a failed removal from throwing out of the destructor, which
        // would terminate the run.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};
