/*
 * Plays a level by itself, choosing each aim from the board and sending it through the pointer
 * input. Update first handles a finished level or a used-up round limit, then steps through
 * waiting, pressing and released, counted in frames. ChooseAngle picks the direction from the
 * blocks and the number of launches so far. The result text doubles as the finished mark: once it
 * is set, Update only waits to quit, and ReportIfUnfinished has nothing to add.
 */
#include "game/play/AutoPlayer.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Platform.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/board/Block.h"
#include "game/board/BlockManager.h"
#include "game/play/PlaySceneManager.h"
#include "game/play/StartOptions.h"
#include "game/state/Informations.h"

namespace game {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Takes the angle from the launch position to the chosen block, adds this round's offset and
// limits the result. With no block found, the aim is 10 units straight up, which is 90 degrees
// before the offset.
float AutoPlayer::ChooseAngle(const PlaySceneManager& manager, int round) {
    const BlockManager* board = manager.blockManager;
    Vec2 from = manager.LaunchPos;
    Vec2 aim{from.x, from.y + 10};
    if (board && board->grid()) {
        // The lowest block that balls can damage; among equals, the one nearest the middle.
        bool found = false;
        // Rows are searched from y 0 upwards and columns from 4, the middle of nine, outwards, so
        // the first match is the choice. The break ends just the column loop; found ends the row
        // loop.
        for (int y = 0; y < BlockManager::VerBlockCount && !found; ++y)
            for (int x : {4, 3, 5, 2, 6, 1, 7, 0, 8}) {
                Block* b = board->BlockAt(x, y);
                if (b && (b->BlockType == 1 || b->BlockType == 3)) {
                    aim = board->grid()->GetWorldPositionCentered(x, y).xy();
                    found = true;
                    break;
                }
            }
    }
    float angle = std::atan2(aim.y - from.y, aim.x - from.x) * 57.29578f;
    // A steady sweep of offsets, so rounds differ even on an unchanged board.
    static const float kOffsets[] = {0, 7, -7, 14, -14, 3, -3, 10, -10};
    // Round 3 with a block straight above gives 90 + 14 = 104 degrees; round 9 starts the offsets
    // again.
    angle += kOffsets[round % 9];
    // Keeps the shot from running nearly level: 165 + 7 = 172 degrees becomes 168.
    if (angle < 12) angle = 12;
    if (angle > 168) angle = 168;
    return angle;
}

void AutoPlayer::Update() {
    if (!result_.empty()) {
        if (engine::Time::unscaledTime >= quitAt_) engine::Application::Quit();
        return;
    }
    GameObject* object = GameObject::Find("PlaySceneManager");
    auto* manager = object ? object->GetComponent<PlaySceneManager>() : nullptr;
    engine::Camera* camera = engine::Camera::main();
    if (!manager || !camera) return;

    // Tested before the round limit, so a level that ends on the last allowed round is reported as
    // won or lost, not as unfinished.
    if (manager->LevelEnded()) {
        Finish(*manager, manager->LevelWon() ? "won" : "lost");
        return;
    }
    if (manager->RoundsPlayed() >= maxRounds) {
        Finish(*manager, "unfinished");
        return;
    }
    ++framesInPhase_;
    switch (phase_) {
        case Phase::Waiting:
            if (!manager->CanLaunch || manager->UIOpen) return;
            {
                // launches_ counts releases, not rounds, so a release that launched nothing still
                // moves on to the next offset instead of repeating the same one.
                float angle = ChooseAngle(*manager, launches_) * 0.017453292f;
                Vec3 p =
                    manager->LaunchPoint ? manager->LaunchPoint->transform().position() : Vec3{};
                // The pointer goes 8 units out along the angle, measured from the world origin if
                // there is no launch point.
                Vec3 world{p.x + std::cos(angle) * 8, p.y + std::sin(angle) * 8, 0};
                Vec3 screen = camera->WorldToScreenPoint(world);
                target_ = {screen.x, screen.y};
            }
            engine::Input::InjectPointer(target_, true);
            phase_ = Phase::Pressing;
            framesInPhase_ = 0;
            return;
        case Phase::Pressing:
            // Three counted frames of holding, with the release at the same point as the press.
            if (framesInPhase_ < 3) return;
            engine::Input::InjectPointer(target_, false);
            phase_ = Phase::Released;
            framesInPhase_ = 0;
            ++launches_;
            return;
        case Phase::Released:
            // Wait for the volley to take the launch away, then for the next round.
            // Once the volley has taken the launch away (or the release launched nothing),
            // the next aim waits for the launch to be allowed again.
            if (manager->CanLaunch && framesInPhase_ < 10) return;
            phase_ = Phase::Waiting;
            framesInPhase_ = 0;
            return;
    }
}

// Gives a result to a run that has none yet. Without a play scene manager Finish has no level or
// rounds to name, so the text, the output and exit code 4 are set here directly.
void AutoPlayer::ReportIfUnfinished() {
    AutoPlayer* player = GameObject::FindObjectOfType<AutoPlayer>(true);
    if (!player || !player->result_.empty()) return;
    GameObject* object = GameObject::Find("PlaySceneManager");
    auto* manager = object ? object->GetComponent<PlaySceneManager>() : nullptr;
    if (manager) {
        player->Finish(*manager, "unfinished");
        return;
    }
    player->result_ = "The level did not start before the run ended: unfinished";
    std::printf("%s\n", player->result_.c_str());
    std::fflush(stdout);
    Options().exitCode = 4;
}

// The first result stands, as later calls return at once. The exit code follows the word passed
// in: 0 for won, 3 for lost, 4 for anything else.
void AutoPlayer::Finish(const PlaySceneManager& manager, const char* how) {
    if (!result_.empty()) return;
    result_ = std::string("Level ") + std::to_string(manager.PlayedLevel()) + " " + how +
              " after " + std::to_string(manager.RoundsPlayed()) + " rounds" +
              (manager.PracticeRun() ? " (a practice run: not saved)" : "");
    std::printf("%s\n", result_.c_str());
    std::fflush(stdout);
    Options().exitCode = std::string(how) == "won" ? 0 : (std::string(how) == "lost" ? 3 : 4);
    // In a window the end panel stays up a moment, so a watcher sees how it ended.
    quitAt_ = engine::Time::unscaledTime + (engine::Engine::Current().headless() ? 0.0 : 3.0);
    if (engine::Time::unscaledTime >= quitAt_) engine::Application::Quit();
}

}  // namespace game
