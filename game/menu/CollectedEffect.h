#pragma once
#include <memory>

namespace engine {
class AnimationClip;
class Animator;
class Component;
class GameObject;
}  // namespace engine

namespace game {

class MenuSceneManager;

// What every reward entry of the menu (a login day, a quest) does once it has paid: shows its
// collection effect for the length of the effect's clip, then refreshes the menu's gold
// display and its markers.
class CollectedEffect {
  public:
    static void Play(engine::Component& entry, engine::GameObject* effect,
                     engine::Animator* animator,
                     const std::shared_ptr<engine::AnimationClip>& clip);
    static void RefreshMenu(MenuSceneManager* menu);
};

}  // namespace game
