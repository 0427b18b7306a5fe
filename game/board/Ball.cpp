/*
 * Keeps a ball's damage and tint in step and brings the ball home, either at once or by a short
 * recall flight. CallBack_Start raises the CallBack flag, Update then steers the ball and runs the
 * timer down, and CallBack_End passes it to StopTheBall, which resets it and hands it to the pool.
 * The visual ball skips both the flight and the pool.
 */
#include "game/board/Ball.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/ObjectPooler.h"

namespace game {

using engine::Vec3;

void Ball::SetTemplateColors(engine::Color c1, engine::Color c2, engine::Color c3,
                             engine::Color c4) {
    Color1 = c1;
    Color2 = c2;
    Color3 = c3;
    Color4 = c4;
}

void Ball::Awake() {
    ball_RB = GetComponent<engine::Rigidbody2D>();
    if (engine::GameObject* skin = gameObject().GetChild(2))
        skinRenderer = skin->GetComponent<engine::SpriteRenderer>();
}

void Ball::Update() {
    if (!CallBack) return;
    MoveToCallBackPosSmoothly();
    if (!CallBack) return;  // the visual ball ends its recall at once
    // The recall ends by time, not by arrival: 0.5 s at speed 75 is enough for about 37 units.
    CallBackTimer -= engine::Time::deltaTime;
    if (CallBackTimer <= 0) {
        CallBackTimer = 0.5f;
        CallBack_End();
    }
}

void Ball::PowerUp(int plusDamage) {
    ball_CurrentDamage += plusDamage;
    ChangeColor();
}

void Ball::ChangeColor() {
    if (!skinRenderer) return;
    switch (ball_CurrentDamage) {
        case 1:
            skinRenderer->SetColor(Color1);
            break;
        case 2:
            skinRenderer->SetColor(Color2);
            break;
        case 3:
            skinRenderer->SetColor(Color3);
            break;
        default:
            skinRenderer->SetColor(Color4);
            break;
    }
}

void Ball::StopTheBall() {
    if (ball_RB) ball_RB->SetVelocity({0, 0});
    Vec3 local = transform().localPosition();
    transform().SetLocalPosition({local.x, 0, local.z});
    // Damage is reset before the hand-back, so the power-ups of one volley do not carry over into
    // the ball's next use.
    ball_CurrentDamage = 1;
    if (isThisTheVisualBall) return;
    ChangeColor();
    if (objectPooler) objectPooler->ReturnBallToThePool(&gameObject());
}

void Ball::CallBack_Start() {
    if (isThisTheVisualBall) {
        // Put on the launch line now, before the round that the recall ends is prepared: a
        // power-up the board grants in that round must not be undone a frame later.
        CallBack = false;
        StopTheBall();
        return;
    }
    // With the collider off, the ball passes through blocks on its way back; CallBack_End turns it
    // on again before the ball reaches the pool.
    if (auto* circle = GetComponent<engine::CircleCollider2D>()) circle->SetEnabled(false);
    if (ball_RB) ball_RB->SetVelocity({0, 0});
    CallBack = true;
    CallBackTimer = 0.5f;
}

void Ball::CallBack_End() {
    CallBack = false;
    if (auto* circle = GetComponent<engine::CircleCollider2D>()) circle->SetEnabled(true);
    StopTheBall();
}

void Ball::MoveToCallBackPosSmoothly() {
    if (isThisTheVisualBall) {
        Vec3 local = transform().localPosition();
        transform().SetLocalPosition({local.x, 0, local.z});
        CallBack_End();
        return;
    }
    Vec3 p = transform().position();
    Vec3 d = CallBackPos - p;
    float len = d.Length();
    // A ball already at the target gets a zero direction instead of a division by zero.
    Vec3 dir = len > 0.00001f ? d * (1.0f / len) : Vec3{};
    transform().SetPosition(p + dir * (CallBackMoveSpeed * engine::Time::deltaTime));
}

}  // namespace game
