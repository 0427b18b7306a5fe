#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class MenuSceneManager;

// Keeps the menu's derived displays in step with the store: the calendar's day ("Day 3 of
// 30") on the daily panel and its card, the level reached under the levels title, the next
// quest goal on the quest card, and the free-gold card's two buttons, offered exactly while
// the top bar shows the gift and the video. Each display is rewritten only when it changes.
class MenuScreenStatus : public engine::Component {
  public:
    // A card button that stands for a top-bar control: pressable only while that one shows.
    struct Mirror {
        engine::Button* button;
        engine::CanvasGroup* look;
        engine::GameObject* MenuSceneManager::*control;
    };

    MenuSceneManager* controller = nullptr;
    std::vector<engine::Text*> dayCounters;
    engine::Text* levelProgress = nullptr;
    engine::Text* questGoal = nullptr;
    std::vector<Mirror> mirrors;

    void LateUpdate() override;

  private:
    void ShowDay();
    void ShowLevel();
    void ShowQuestGoal();
    void ShowMirrors();

    int shownDay_ = -1, shownDays_ = -1;
    int shownLevel_ = -1, shownLevels_ = -1;
    int shownGoal_ = -2;
};

}  // namespace game
