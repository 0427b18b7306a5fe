#pragma once
#include <string>

namespace game {

// Opening a level: its ball count is checked and its file read into the store.
class LevelStarter {
  public:
    // Reads a level into the store and makes it current; the error, or "" on success.
    static std::string PrepareLevel(int level);
};

}  // namespace game
