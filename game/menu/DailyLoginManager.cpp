/*
 * Advances the login day, builds the calendar panel from the stored records and reports whether a
 * reward can be collected. Each public method checks for a new date before it reads the current
 * day, so a menu left open past midnight catches up on the next call. The records in Informations
 * hold the state; the spawned views only display them and are rebuilt by LoadTheDailyLogin.
 */
#include "game/menu/DailyLoginManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/DailyLoginScript.h"
#include "game/menu/MenuObjects.h"
#include "game/menu/MenuSceneManager.h"
#include "game/state/Counters.h"
#include "game/state/Informations.h"
#include "game/state/LocalDate.h"
#include "game/state/SaveManager.h"

namespace game {

using engine::GameObject;

void DailyLoginManager::CheckIfNextDailyLoginReady() {
    const engine::DateTime now = engine::Clock::Now();
    if (!LocalDate::IsNewDate(Informations::DailyLoginLastIncreasedDate, now)) return;
    // One step per new date found, however many days have passed.
    Informations::DailyLoginDayIncreased = false;
    // Someone who last came on day 4 and returns a week later is on day 5, not day 11. Storing the
    // date next keeps further calls on the same date from advancing again.
    Informations::DailyLoginCurrentDay = AddSaturated(Informations::DailyLoginCurrentDay, 1);
    Informations::DailyLoginLastIncreasedDate = now;
    Informations::DailyLoginDayIncreased = true;
    SaveManager::SaveGame();
}

void DailyLoginManager::LoadTheDailyLogin() {
    // The list holds plain pointers to views that are destroyed below, so it is emptied first,
    // even when there is no container to fill.
    spawnedDailyLoginScs.clear();
    CheckIfNextDailyLoginReady();
    if (!containerTransform) return;
    menuobjects::DestroyChildren(containerTransform);
    GameObject* row = engine::Templates::Instantiate(dailyLoginRowPrefab, containerTransform);
    int i = 0;
    if (Informations::DailyLoginList)
        for (const auto& record : *Informations::DailyLoginList) {
            if (!record) continue;
            // A new row starts only when another record needs it: 30 records fill 10 rows, with no
            // empty row at the end. Null records and entries without a view do not use up a place.
            if (i >= EntriesPerRow) {
                row = engine::Templates::Instantiate(dailyLoginRowPrefab, containerTransform);
                i = 0;
            }
            GameObject* entry = engine::Templates::Instantiate(dailyLoginButtonPrefab, row);
            auto* view = entry->GetComponent<DailyLoginScript>();
            if (!view) continue;
            // The view shares the record with the store's list, so a reward collected through it
            // is at once seen by CheckForNotifications. The record must be set before
            // UpdateVisuals, which does nothing without one.
            view->dailyLogin = record;
            view->menuSceneManager = menuSceneManager;
            view->UpdateVisuals();
            spawnedDailyLoginScs.push_back(view);
            ++i;
        }
    if (auto* rect = containerTransform->GetComponent<engine::RectTransform>())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

void DailyLoginManager::UpdateVisuals() {
    CheckIfNextDailyLoginReady();
    for (DailyLoginScript* view : spawnedDailyLoginScs)
        if (view) view->UpdateVisuals();
}

// Works on the records alone, so the markers are right even if the panel was never built. A
// completed record stays completed; a reward waits while one of these is not yet collected.
void DailyLoginManager::CheckForNotifications() {
    CheckIfNextDailyLoginReady();
    bool waiting = false;
    if (Informations::DailyLoginList)
        for (const auto& record : *Informations::DailyLoginList) {
            if (!record) continue;
            record->currentAmount = Informations::DailyLoginCurrentDay;
            if (record->currentAmount >= record->goalAmount) record->completed = true;
            if (record->completed && !record->collected) waiting = true;
        }
    if (menuSceneManager) menuSceneManager->Notify_DailyLogin = waiting;
}

}  // namespace game
