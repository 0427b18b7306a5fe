// The volley: launching, landing, recall, fast-forward and power-ups.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Slider.h"
#include "game/board/Ball.h"
#include "game/board/ObjectPooler.h"
#include "game/play/CameraShake.h"
#include "game/play/PlaySceneManager.h"
#include "game/state/Counters.h"
#include "game/state/Informations.h"
#include "game/state/SaveManager.h"

namespace game {

using engine::GameObject;
using engine::Vec3;

// A coroutine that sends VisualBall first and then BallSpawnAmount - 1 balls from the pool, so
// with 5 balls the loop launches four and ends at i = 4. While it runs, VolleyLaunching is true,
// which blocks PowerUpBought and lets CallBackMovingBalls cut the volley short.
engine::Routine PlaySceneManager::LaunchTheBalls() {
    DidFirstBallTouch = false;
    CanLaunch = false;
    CurrentlyMovingBallCount = 0;
    if (Border_Animator) Border_Animator->SetBool("OneRowToDie", false);
    FastForward_Timer = FastForward_FixedTime;
    if (particleSystem_Launch && Balls) {
        particleSystem_Launch->transform().SetPosition(Balls->transform().position());
        particleSystem_Launch->Play();
    }
    if (VisualBall) {
        LaunchSingleBall(VisualBall);
        PlayLaunchTick();
        CurrentlyMovingBallList.push_back(VisualBall);
        ++CurrentlyMovingBallCount;
    }
    --CurrentBallCount;
    UpdateBallCountUI();
    Show(CallBackButton, true);
    if (SliderForLaunch) Show(&SliderForLaunch->gameObject(), false);
    Show(PowerUpButton, false);
    // Each ball is due a fixed spacing after the one before, counted from the release rather
    // than from the frame a wait happened to end in; a ball already due leaves this frame.
    double due = engine::Time::time;
    for (int i = 0;; ++i) {
        if (i >= BallSpawnAmount - 1) {
            // Reached only after the last pooled ball has taken its points, so they can be cleared
            // for the next round.
            pup_Remaining = 0;
            pup_Base = 0;
            pupVisualExtra_ = 0;
            break;
        }
        GameObject* ball = objectPooler ? objectPooler->GetBallFromPool() : nullptr;
        if (ball) {
            if (Balls) ball->transform().SetParent(&Balls->transform(), false);
            ball->transform().SetLocalPosition({0, 0, 0});
            if (auto* b = ball->GetComponent<Ball>()) {
                // Each pooled ball gets the even share, and the first pup_Remaining of them one
                // point more: with pup_Base 1 and pup_Remaining 2, two balls get 2 points and the
                // rest 1.
                b->PowerUp(pup_Base);
                if (pup_Remaining >= 1) {
                    b->PowerUp(1);
                    --pup_Remaining;
                }
            }
            LaunchSingleBall(ball);
            PlayLaunchTick();
            CurrentlyMovingBallList.push_back(ball);
            ++CurrentlyMovingBallCount;
        }
        --CurrentBallCount;
        UpdateBallCountUI();
        // With a spacing of 0.05 and a frame 0.12 after the release, the balls due at 0.05 and
        // 0.10 both leave in it, and the next wait is 0.03.
        due += DelayBetweenBallLaunch;
        if (engine::Time::time < due) co_await engine::Wait(due - engine::Time::time);
    }
}

void PlaySceneManager::LaunchSingleBall(GameObject* ballToLaunch) {
    if (!ballToLaunch || !LaunchPointCircle) return;
    auto* body = ballToLaunch->GetComponent<engine::Rigidbody2D>();
    if (!body) return;
    // The offset is not normalised, so the distance to LaunchPointCircle sets the speed as well as
    // the direction.
    engine::Vec2 d =
        LaunchPointCircle->transform().position().xy() - ballToLaunch->transform().position().xy();
    body->SetVelocity(d * BallLaunchPower);
}

void PlaySceneManager::FirstBallTouched(engine::Vec2 FirstTouchPos) {
    DidFirstBallTouch = true;
    // This point is also the target that CallBackMovingBalls gives to the balls it recalls.
    LaunchPos = FirstTouchPos;
    if (VisualBall) VisualBall->transform().SetPosition({LaunchPos.x, LaunchPos.y, 0});
}

void PlaySceneManager::BallLanded(engine::Vec2 where) {
    if (!particleSystem_Landing) return;
    particleSystem_Landing->transform().SetPosition({where.x, where.y, 0});
    particleSystem_Landing->Play();
}

void PlaySceneManager::ShakeScreen(float strength) {
    if (cameraShake) cameraShake->Kick(strength);
}

void PlaySceneManager::CallBackMovingBalls() {
    // Only a volley in flight can be recalled; a second press finds nothing to do.
    bool inFlight = !CurrentlyMovingBallList.empty() || VolleyLaunching();
    if (!inFlight || levelEnded_) return;
    PlayClickSound();
    // The launcher is stopped before the list is walked, and its handle cleared so that
    // VolleyLaunching turns false; otherwise more balls could leave after the recall.
    StopCoroutine(launchRoutine_);
    launchRoutine_ = {};
    for (GameObject* ball : CurrentlyMovingBallList)
        if (auto* b = ball->GetComponent<Ball>()) {
            b->CallBackPos = {LaunchPos.x, LaunchPos.y, 0};
            b->CallBack_Start();
        }
    CurrentlyMovingBallList.clear();
    Show(CallBackButton, false);
    // A stopped routine does not reach its own reset of these, so points would carry over into the
    // next round.
    pup_Remaining = 0;
    pup_Base = 0;
    pupVisualExtra_ = 0;
    StartNextRound();
}

bool PlaySceneManager::VolleyLaunching() const {
    return launchRoutine_ && engine::Engine::Current().routines().IsRunning(launchRoutine_);
}

void PlaySceneManager::FastForwardFunctions() {
    if (CurrentTimeScale >= FastForward_Max || CurrentlyMovingBallCount < 1 || UIOpen) return;
    FastForward_Timer -= engine::Time::deltaTime;
    if (FastForward_Timer > 0) return;
    if (PlayScene_Animator) PlayScene_Animator->SetTrigger("FastForward");
    SetTimeScale(CurrentTimeScale + 0.5f);
    // Taken after the speed change and scaled by CurrentTimeScale: at 1.5 and a fixed time of 4,
    // the timer starts at 6.
    FastForward_Timer = CurrentTimeScale * FastForward_FixedTime;
}

// Gathers the points given so far and shares them out again. With 5 balls and no points, adding 7
// gives pup_Base 1 and a remainder of 2; the visual ball takes one of those and has damage 3, and
// one pooled ball gets the other. Adding 1 more rebuilds the total as 5 + 1 + 1 + 1 = 8.
void PlaySceneManager::PowerUpTheBalls(int powerUpAmount) {
    if (particleSystem_LaunchPoint) particleSystem_LaunchPoint->Play();
    // At least 1, so the division below holds even with no balls.
    const int n = BallSpawnAmount > 0 ? BallSpawnAmount : 1;
    // Every point stays in the total, the one already shown on the visual ball included,
    // so that each point bought or granted ends up as one extra damage on one ball.
    int total = pup_Base * n + powerUpAmount + pup_Remaining + pupVisualExtra_;
    pup_Base = total / n;
    pup_Remaining = total - n * pup_Base;
    int visualDamage;
    if (pup_Remaining >= 1) {
        --pup_Remaining;
        pupVisualExtra_ = 1;
        visualDamage = pup_Base + 2;
    } else {
        pupVisualExtra_ = 0;
        visualDamage = pup_Base + 1;
    }
    if (VisualBall)
        if (auto* b = VisualBall->GetComponent<Ball>()) {
            // Set outright, not added, because visualDamage already covers the earlier points plus
            // the ball's ordinary 1.
            b->ball_CurrentDamage = visualDamage;
            b->ChangeColor();
        }
}

void PlaySceneManager::PowerUpBought() {
    // Between volleys only, and never once the level has ended.
    if (levelEnded_ || UIOpen || CurrentlyMovingBallCount > 0 || VolleyLaunching()) return;
    if (!CanPay(Informations::TotalGold, PowerUpPrice)) return;
    PlaySound(1);
    Informations::TotalGold -= PowerUpPrice;
    if (particleSystem_PowerUpButton) particleSystem_PowerUpButton->Play();
    // One point for each ball, so a purchase raises pup_Base by one and leaves the remainder as it
    // was.
    PowerUpTheBalls(BallSpawnAmount);
    UpdateGoldUI();
    SaveManager::SaveGame();
}

void PlaySceneManager::ResetBallCountUI() {
    CurrentBallCount = BallSpawnAmount;
    if (!BallCountText) return;
    // UpdateBallCountUI switches the text off at zero, so it has to be switched on again here.
    BallCountText->SetEnabled(true);
    if (LaunchPoint)
        BallCountText->transform().SetPosition(LaunchPoint->transform().position() +
                                               Vec3{0, BallCountTextOffset, 0});
    BallCountText->SetText(std::to_string(CurrentBallCount));
}

void PlaySceneManager::UpdateBallCountUI() {
    if (!BallCountText) return;
    if (CurrentBallCount <= 0)
        BallCountText->SetEnabled(false);
    else
        BallCountText->SetText(std::to_string(CurrentBallCount));
}

}  // namespace game
