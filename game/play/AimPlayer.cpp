/*
 * Feeds a list of recorded aims into the pointer input, one press and release at a time, and can
 * report the result. Each frame, Update looks up the play scene, deals with an ended level, and
 * otherwise moves through waiting, pressing and released. Phases are timed in frames, not seconds,
 * and an aim is used up when it is pressed. Once Finish has set the result text, Update just waits
 * for the time to quit.
 */
#include "game/play/AimPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Platform.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/play/PlaySceneManager.h"
#include "game/play/StartOptions.h"

namespace game {

namespace {
// Frames the press is held before the release: long enough for the aim to be taken.
constexpr int kHoldFrames = 3;
// Frames after the release in which the volley must have started.
constexpr int kLaunchFrames = 10;
// How far from the launch point the finger goes, world units; the screen's edge may stop it.
constexpr float kReach = 8.0f;
}  // namespace

// Goes out from the launch point along the angle and converts the end point to pixels. Without a
// camera or launch point it returns a default Vec2.
engine::Vec2 AimPlayer::PointerFor(const PlaySceneManager& manager, float degrees) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !manager.LaunchPoint) return {};
    const engine::Vec3 from = manager.LaunchPoint->transform().position();
    const float r = degrees * 0.017453292f;
    const engine::Vec2 dir{std::cos(r), std::sin(r)};
    // A finger stays on the screen: shorten the reach towards a side edge.
    const engine::Vec3 edge =
        camera->ScreenToWorldPoint({static_cast<float>(engine::Screen::width()) - 2, 0, 0});
    float reach = kReach;
    if (std::fabs(dir.x) > 1e-4f) {
        // The left side uses edge.x + from.x, which takes the view as centred on world x 0. With
        // the edge at 4.5 and the launch point at 1, 60 degrees leaves 3.5 / 0.5 = 7 units; 120
        // degrees leaves 11, cut to 8.
        const float room = (dir.x > 0 ? edge.x - from.x : edge.x + from.x) / std::fabs(dir.x);
        reach = std::clamp(room, 1.0f, kReach);
    }
    engine::Vec3 s =
        camera->WorldToScreenPoint({from.x + dir.x * reach, from.y + dir.y * reach, 0});
    return {s.x, s.y};
}

// A point (270, 480) recorded on 540 by 960 becomes (540, 960) on 1080 by 1920. With no recorded
// size the point is used as it is.
engine::Vec2 AimPlayer::ToScreen(engine::Vec2 recorded) const {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    if (screenWidth <= 0 || screenHeight <= 0 || (w == screenWidth && h == screenHeight))
        return recorded;
    return {recorded.x * w / screenWidth, recorded.y * h / screenHeight};
}

void AimPlayer::Update() {
    if (!result_.empty()) {
        if (engine::Time::unscaledTime >= quitAt_) engine::Application::Quit();
        return;
    }
    awaiting_ = false;
    engine::GameObject* object = engine::GameObject::Find("PlaySceneManager");
    auto* manager = object ? object->GetComponent<PlaySceneManager>() : nullptr;
    if (!manager) return;
    if (manager->LevelEnded()) {
        if (reportEnd)
            Finish(*manager, manager->LevelWon() ? "won" : "lost", manager->LevelWon() ? 0 : 3);
        return;
    }
    ++framesInPhase_;
    switch (phase_) {
        case Phase::Waiting: {
            const bool ready = manager->CanLaunch && !manager->UIOpen &&
                               manager->CurrentlyMovingBallCount == 0 &&
                               !manager->VolleyLaunching();
            if (!ready) return;
            // Without reportEnd the player stays in this phase, and aims added to the list later
            // are played from there.
            if (next_ >= aims.size()) {
                awaiting_ = true;
                if (reportEnd) Finish(*manager, "unfinished", 4, ": the solution has no more aims");
                return;
            }
            pointer_ = ToScreen(aims[next_++]);
            engine::Input::InjectPointer(pointer_, true);
            phase_ = Phase::Pressing;
            framesInPhase_ = 0;
            return;
        }
        case Phase::Pressing:
            // The count restarted at the press, so the release comes on the third counted frame
            // after it.
            if (framesInPhase_ < kHoldFrames) return;
            engine::Input::InjectPointer(pointer_, false);
            phase_ = Phase::Released;
            framesInPhase_ = 0;
            return;
        case Phase::Released:
            // Left as soon as the launch is taken away, or after 10 frames if the release launched
            // nothing; that aim is not tried again.
            if (manager->CanLaunch && framesInPhase_ < kLaunchFrames) return;
            phase_ = Phase::Waiting;
            framesInPhase_ = 0;
            return;
    }
}

// Setting the result text is what ends the play. The callers pass 0 for won, 3 for lost and 4 for
// out of aims.
void AimPlayer::Finish(const PlaySceneManager& manager, const std::string& how, int exitCode,
                       const std::string& why) {
    result_ = "Level " + std::to_string(manager.PlayedLevel()) + " " + how + " after " +
              std::to_string(manager.RoundsPlayed()) + " rounds" + why;
    std::printf("%s\n", result_.c_str());
    std::fflush(stdout);
    Options().exitCode = exitCode;
    // In a window the end panel stays up a moment, so a watcher sees how it ended.
    quitAt_ = engine::Time::unscaledTime + (engine::Engine::Current().headless() ? 0.0 : 3.0);
    if (engine::Time::unscaledTime >= quitAt_) engine::Application::Quit();
}

}  // namespace game
