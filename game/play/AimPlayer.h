#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class PlaySceneManager;

// Plays given aims through the same pointer input a player uses, with the same timing on
// every run: it presses on the first frame a round allows a launch, holds, and releases. A
// list of aims played again therefore plays the same game. With `reportEnd` it prints how
// the level ended and quits, as a replay from the command line does.
class AimPlayer : public engine::Component {
  public:
    // Release points in pixels of a screen of `screenWidth` by `screenHeight`; another
    // screen size scales them.
    std::vector<engine::Vec2> aims;
    int screenWidth = 0;
    int screenHeight = 0;
    bool reportEnd = false;

    void Update() override;

    // A round is ready to launch and every aim has been played.
    bool AwaitingAim() const { return awaiting_ && next_ >= aims.size(); }
    size_t aimsPlayed() const { return next_; }
    const std::string& result() const { return result_; }

    // The pointer position, in pixels of the current screen, that aims at `degrees` (90 is
    // straight up) from the launch point, inside the aiming band and the screen.
    static engine::Vec2 PointerFor(const PlaySceneManager& manager, float degrees);

  private:
    void Finish(const PlaySceneManager& manager, const std::string& how, int exitCode,
                const std::string& why = "");
    engine::Vec2 ToScreen(engine::Vec2 recorded) const;

    enum class Phase { Waiting, Pressing, Released };
    Phase phase_ = Phase::Waiting;
    int framesInPhase_ = 0;
    size_t next_ = 0;
    bool awaiting_ = false;
    engine::Vec2 pointer_;
    std::string result_;
    double quitAt_ = 0;
};

}  // namespace game
