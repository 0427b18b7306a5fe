#pragma once
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "game/state/Outcome.h"

namespace game {
class AimPlayer;
class AutoPlayer;
class PlaySceneManager;
}  // namespace game

// What stands between the player and the end of a level, read between rounds.
struct BoardFigures {
    long long hpLeft = 0;  // hit points of blocks on the board and in rows still to enter
    int blocksLeft = 0;    // blocks on the board and still to enter
    int freeRows = 13;     // empty rows below the lowest block (0: a block stands in row 0)
    int balls = 0;         // balls of a volley
};

// One level played headless on the real play scene, physics and rules, no window and no
// sound, stepped with the game's fixed frame time.
class LevelSession {
  public:
    enum class State { Ready, Won, Lost, Stuck };

    // Reads level `level` of the set in `levelsDir` into the store and opens the play scene,
    // with the aim player (or, with `simple`, the game's own autoplay) on it. Wins and losses
    // save into `dataDir`, never into a player's folder.
    static Expected<std::unique_ptr<LevelSession>> Open(const std::string& levelsDir, int level,
                                                        bool simple, const std::string& dataDir);
    ~LevelSession();

    // Runs until the next round can be aimed or the level has ended.
    State RunToDecision();
    BoardFigures Figures() const;
    int Rounds() const;
    double GameSeconds() const;

    game::AimPlayer& aims() { return *aims_; }
    game::PlaySceneManager& manager() { return *manager_; }

  private:
    LevelSession() = default;
    std::unique_ptr<engine::Engine> engine_;
    game::AimPlayer* aims_ = nullptr;
    game::AutoPlayer* simple_ = nullptr;
    game::PlaySceneManager* manager_ = nullptr;
};
