#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class MenuSceneManager;

// The quest panel: the daily quest on a row of its own (until its reward is taken that day),
// then the level-count quests in rows of three; and whether a quest reward waits.
class QuestManager : public engine::Component {
  public:
    MenuSceneManager* menuSceneManager = nullptr;
    engine::GameObject* containerTransform = nullptr;  // the panel's content: parent of the rows
    std::string questButtonPrefab = "QuestButton";     // carries a QuestScript
    std::string questRowPrefab = "QuestRow";
    static constexpr int dailyQGoalAmount = 5;
    static constexpr int dailyQRewardAmount = 150;
    bool dailySpawned = false;
    static constexpr int EntriesPerRow = 3;

    void LoadTheQuests();
    void ForceRebuildLayout();
    void CheckForNotifications();

  private:
    void CheckForDailyQuest();
};

}  // namespace game
