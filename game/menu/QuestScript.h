#pragma once
#include <memory>

#include "engine/core/Component.h"

class Quest;

namespace engine {
class AnimationClip;
class Animator;
class Button;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

class MenuSceneManager;

// One quest entry with its progress bar. A level-count quest shows the store's own record;
// the daily quest shows a copy and keeps its state in the store's daily values.
class QuestScript : public engine::Component {
  public:
    std::shared_ptr<Quest> quest;
    MenuSceneManager* menuSceneManager = nullptr;
    engine::Text* textGoal = nullptr;
    engine::Text* textReward = nullptr;
    engine::Slider* slider = nullptr;
    engine::Button* button = nullptr;
    engine::GameObject* collectedGO = nullptr;
    engine::GameObject* completedGO = nullptr;
    engine::Animator* animator = nullptr;  // trigger "Collected"
    engine::GameObject* collectedAnimGO = nullptr;
    engine::Text* collectedAnimText = nullptr;
    std::shared_ptr<engine::AnimationClip> collectedAnimClip;
    engine::Image* BackgroundImage = nullptr;

    void Start() override;
    void SetStartingVariables(bool isDailyQuest);
    void UpdateVisuals();
    void ExtraUpdateForDailyQuest();
    void CollectTheReward();
    void CollectTheRewardDaily();
    void PlayCollectedAnimation();
    bool IsDaily() const { return isDaily_; }

  private:
    void Collect(bool daily);
    bool isDaily_ = false;
};

}  // namespace game
