#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

// The first scene's job until the start-up object exists: read the save file and the
// ball-count file, pick the level (the one asked for, else the highest unlocked), read its
// file and open "PlayScene". A level that cannot be played stops the start with a clear error.
class LevelStarter : public engine::Component {
  public:
    void Start() override;

    // Reads the save and ball-count files into the store; the error, or "" on success.
    static std::string LoadState();
    // Reads a level into the store and makes it current; the error, or "" on success.
    static std::string PrepareLevel(int level);
};

}  // namespace game
