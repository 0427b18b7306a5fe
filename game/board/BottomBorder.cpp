#include "game/board/BottomBorder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "game/board/Ball.h"
#include "game/play/PlaySceneManager.h"

namespace game {

void BottomBorder::Awake() {
    if (engine::GameObject* o = engine::GameObject::Find("PlaySceneManager"))
        playSceneManager = o->GetComponent<PlaySceneManager>();
}

void BottomBorder::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::GameObject* object = collision.gameObject;
    if (!object || !object->CompareTag("Ball") || !playSceneManager) return;
    Ball* ball = object->GetComponent<Ball>();
    if (!ball) return;
    auto& list = playSceneManager->CurrentlyMovingBallList;
    auto it = std::find(list.begin(), list.end(), object);
    // Only a ball of the volley in flight counts; anything else has been counted already.
    if (it == list.end()) return;
    list.erase(it);
    ball->StopTheBall();
    playSceneManager->BallLanded(object->transform().position().xy());
    // The landing point is recorded before the round can end, so that a volley whose first
    // ball down is also its last starts the next round where that ball came down.
    if (!playSceneManager->ReturnDidFirstBallTouch())
        playSceneManager->FirstBallTouched(object->transform().position().xy());
    playSceneManager->CurrentlyMovingBallCount -= 1;
    if (playSceneManager->CurrentlyMovingBallCount <= 0) playSceneManager->StartNextRound();
}

}  // namespace game
