/*
 * Collects frame durations in memory and writes them in one go; with an empty path each step does
 * nothing.
 */
#include "engine/core/FrameTimes.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace engine {

FrameTimes::FrameTimes(std::string path) : path_(std::move(path)) {
    if (!path_.empty()) times_.reserve(60 * 60 * 60);
}

void FrameTimes::Add(double milliseconds) {
    if (!path_.empty()) times_.push_back(static_cast<float>(milliseconds));
}

bool FrameTimes::Write() const {
    if (path_.empty()) return true;
    std::FILE* f = std::fopen(path_.c_str(), "w");
    bool ok = f != nullptr;
    for (size_t i = 0; ok && i < times_.size(); ++i) ok = std::fprintf(f, "%.3f\n", times_[i]) > 0;
    // Closing flushes the buffered lines, so its failure counts too. The file is closed even after
    // a failed line.
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) Log::Error("Cannot write the frame times to " + path_);
    return ok;
}

}  // namespace engine
