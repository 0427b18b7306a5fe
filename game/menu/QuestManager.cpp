/*
 * Builds the quest panel's rows from the stored quests and works out whether a reward is waiting.
 * Loading empties the panel, puts the daily quest first, then fills rows with the stored records
 * and forces a layout pass. The daily entry works on a copy built from the daily values in
 * Informations, while the other entries share their records with the store. The notification check
 * reads the store alone, so it does not need the entries to be built.
 */
#include "game/menu/QuestManager.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/MenuObjects.h"
#include "game/menu/MenuSceneManager.h"
#include "game/menu/QuestScript.h"
#include "game/state/DailyQuestDay.h"
#include "game/state/Informations.h"

namespace game {

using engine::GameObject;

void QuestManager::CheckForDailyQuest() {
    DailyQuestDay::ResetOnNewDate(engine::Clock::Now());
    if (Informations::QuestDailyCollected || dailySpawned) return;
    dailySpawned = true;
    // Taken from the store's daily values: a current amount of 2 shows as 2 of 5 on the bar.
    Quest daily(0, Informations::QuestDailyCompleted, Informations::QuestDailyCollected,
                std::to_string(dailyQGoalAmount) + " Levels Today", 1, dailyQRewardAmount,
                Informations::QuestDailyCurrentAmount, dailyQGoalAmount);
    if (!containerTransform) return;
    GameObject* row = engine::Templates::Instantiate(questRowPrefab, containerTransform);
    GameObject* entry = engine::Templates::Instantiate(questButtonPrefab, row);
    auto* view = entry->GetComponent<QuestScript>();
    if (!view) return;
    view->menuSceneManager = menuSceneManager;
    view->quest = std::make_shared<Quest>(daily);
    // The order matters: UpdateVisuals caps the amount at the goal and settles the entry's state,
    // then the last call writes a reached goal to the store, as this quest is only a copy.
    view->SetStartingVariables(true);
    view->UpdateVisuals();
    view->ExtraUpdateForDailyQuest();
}

void QuestManager::LoadTheQuests() {
    menuobjects::DestroyChildren(containerTransform);
    CheckForDailyQuest();
    if (!containerTransform) return;
    GameObject* row = engine::Templates::Instantiate(questRowPrefab, containerTransform);
    int i = 0;
    if (Informations::QuestList)
        for (const auto& record : *Informations::QuestList) {
            if (!record) continue;
            // Seven entries give rows of three, three and one; a null record takes up no place.
            if (i >= EntriesPerRow) {
                row = engine::Templates::Instantiate(questRowPrefab, containerTransform);
                i = 0;
            }
            GameObject* entry = engine::Templates::Instantiate(questButtonPrefab, row);
            auto* view = entry->GetComponent<QuestScript>();
            if (!view) continue;
            view->quest = record;
            view->menuSceneManager = menuSceneManager;
            view->SetStartingVariables(false);
            view->UpdateVisuals();
            ++i;
        }
    ForceRebuildLayout();
}

void QuestManager::ForceRebuildLayout() {
    if (!containerTransform) return;
    if (auto* rect = containerTransform->GetComponent<engine::RectTransform>())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

void QuestManager::CheckForNotifications() {
    bool waiting = false;
    // A LatestLevel of 8 gives a progress of 7: a goal of 5 is stored as 5 and completed, a goal
    // of 10 as 7. The completed flag is set here but not cleared.
    const int progress = Informations::LatestLevel - 1;
    if (Informations::QuestList)
        for (const auto& record : *Informations::QuestList) {
            if (!record) continue;
            // Kept at most at the goal, as the entry shows it.
            record->currentAmount = std::min(progress, record->goalAmount);
            if (record->currentAmount >= record->goalAmount) record->completed = true;
            if (record->completed && !record->collected) waiting = true;
        }
    if (Informations::QuestDailyCompleted && !Informations::QuestDailyCollected) waiting = true;
    // Written for both outcomes, so the flag drops again at the next check after the last reward
    // is collected.
    if (menuSceneManager) menuSceneManager->Notify_Quest = waiting;
}

}  // namespace game
