#pragma once
#include <memory>

#include "engine/core/Component.h"

class DailyLogin;

namespace engine {
class AnimationClip;
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class MenuSceneManager;

// One entry of the login calendar, showing the very record of the store's list.
class DailyLoginScript : public engine::Component {
  public:
    std::shared_ptr<DailyLogin> dailyLogin;
    MenuSceneManager* menuSceneManager = nullptr;
    engine::Text* textDay = nullptr;
    engine::Text* textReward = nullptr;
    engine::Button* button = nullptr;
    engine::GameObject* lockedGO = nullptr;  // over entries that cannot be taken
    engine::GameObject* iconLocked = nullptr;
    engine::GameObject* iconCollected = nullptr;
    engine::GameObject* iconCompleted = nullptr;
    engine::Animator* animator = nullptr;  // trigger "Collected"
    engine::GameObject* collectedAnimGO = nullptr;
    engine::Text* collectedAnimText = nullptr;
    std::shared_ptr<engine::AnimationClip> collectedAnimClip;
    engine::Image* BackgroundImage = nullptr;

    void Start() override { SetStartingVariables(); }
    void UpdateVisuals();
    void CollectTheReward();
    void PlayCollectedAnimation();

  private:
    void SetStartingVariables();
};

}  // namespace game
