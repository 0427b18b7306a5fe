#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class CircleCollider2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class ObjectPooler;

// One ball: the damage its contacts do to blocks, shown as a tint; recalled to the launch
// point or stopped on the floor. The visual ball rests at the launch point between volleys.
class Ball : public engine::Component {
  public:
    ObjectPooler* objectPooler = nullptr;
    bool isThisTheVisualBall = false;
    int ball_CurrentDamage = 1;
    engine::Vec3 CallBackPos;

    // The template's four damage tints: damage 1, 2, 3, and 4 or more.
    void SetTemplateColors(engine::Color c1, engine::Color c2, engine::Color c3, engine::Color c4);

    void Awake() override;
    void Update() override;

    void PowerUp(int plusDamage);
    void ChangeColor();
    void StopTheBall();
    void CallBack_Start();
    int ReturnCurrentDamage() const { return ball_CurrentDamage; }
    engine::Rigidbody2D* body() const { return ball_RB; }

  private:
    void CallBack_End();
    void MoveToCallBackPosSmoothly();

    float CallBackMoveSpeed = 75;
    bool CallBack = false;
    float CallBackTimer = 0.5f;
    engine::Rigidbody2D* ball_RB = nullptr;
    engine::SpriteRenderer* skinRenderer = nullptr;
    engine::Color Color1, Color2, Color3, Color4;
};

}  // namespace game
