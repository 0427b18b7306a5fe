#pragma once
#include <string>
#include <vector>

namespace engine {

// A record of frame durations for measuring a run: kept in memory while it runs (room for an
// hour at 60 fps is made up front, so recording allocates nothing per frame) and written at
// the end, milliseconds one a line. With no file named it records nothing.
class FrameTimes {
  public:
    explicit FrameTimes(std::string path);
    void Add(double milliseconds);
    // Writes the file; a failure is logged, naming the file.
    bool Write() const;

  private:
    std::string path_;
    std::vector<float> times_;
};

}  // namespace engine
