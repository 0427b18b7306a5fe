#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class PlaySceneManager;

// Plays a level by itself through the same pointer input a player uses: between volleys it
// presses in the aiming band towards the lowest block (a little to the side each round, so
// a volley that found no way in does not repeat), holds for a few frames and releases.
// When the level ends it reports how, and after how many rounds, and quits.
class AutoPlayer : public engine::Component {
  public:
    int maxRounds = 400;  // a level still running then is reported as unfinished

    void Update() override;

    // The aim angle (degrees, 90 straight up) this player takes on the current board.
    static float ChooseAngle(const PlaySceneManager& manager, int round);

    const std::string& result() const { return result_; }

    // When the run stopped before the level ended (a frame limit, a closed window): reports
    // it as unfinished, with exit status 4, like a level that runs out of rounds.
    static void ReportIfUnfinished();

  private:
    void Finish(const PlaySceneManager& manager, const char* how);
    double quitAt_ = 0;  // real time at which a finished run quits

    enum class Phase { Waiting, Pressing, Released };
    Phase phase_ = Phase::Waiting;
    int framesInPhase_ = 0;
    int launches_ = 0;
    engine::Vec2 target_;
    std::string result_;
};

}  // namespace game
