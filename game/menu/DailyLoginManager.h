#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class DailyLoginScript;
class MenuSceneManager;

// The 30-day login calendar: advances the day counter once per new local date, builds the
// panel (rows of three entries) and tells the menu whether a reward waits.
class DailyLoginManager : public engine::Component {
  public:
    MenuSceneManager* menuSceneManager = nullptr;
    engine::GameObject* containerTransform = nullptr;  // the panel's content: parent of the rows
    std::string dailyLoginRowPrefab = "DailyLoginRow";
    std::string dailyLoginButtonPrefab = "DailyLoginButton";  // carries a DailyLoginScript
    std::vector<DailyLoginScript*> spawnedDailyLoginScs;
    static constexpr int EntriesPerRow = 3;

    void LoadTheDailyLogin();
    void UpdateVisuals();
    void CheckForNotifications();

  private:
    void CheckIfNextDailyLoginReady();
};

}  // namespace game
