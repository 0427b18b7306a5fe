/*
 * Polls the shared game state once a frame and pushes it into the menu's texts and buttons. Three
 * of the four steps boil the state down to one or two integers and compare them with the values
 * last written, so the text formatting is skipped on a frame without a change. The mirror step
 * keeps no such copy and compares against the button itself.
 */
#include "game/scenes/MenuScreenStatus.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/menu/MenuSceneManager.h"
#include "game/state/Informations.h"
#include "game/state/Quest.h"

namespace game {

namespace {
// A null list counts as 0, just like an empty one.
int Count(const auto& list) {
    return list ? static_cast<int>(list->size()) : 0;
}
}  // namespace

void MenuScreenStatus::LateUpdate() {
    ShowDay();
    ShowLevel();
    ShowQuestGoal();
    ShowMirrors();
}

void MenuScreenStatus::ShowDay() {
    const int days = Count(Informations::DailyLoginList);
    // Before the calendar's first day is counted the player stands on day 1 all the same.
    const int day = std::clamp(Informations::DailyLoginCurrentDay, 1, std::max(days, 1));
    // The total is compared too, since the list can change length while the day stays the same.
    // Both fields start at -1, which a clamped day never equals, so the first call writes.
    if (day == shownDay_ && days == shownDays_) return;
    shownDay_ = day;
    shownDays_ = days;
    char text[48];
    std::snprintf(text, sizeof text, "Day %d of %d", day, days);
    for (engine::Text* counter : dayCounters) counter->SetText(text);
}

void MenuScreenStatus::ShowLevel() {
    if (!levelProgress) return;
    const int levels = Count(Informations::LevelBallCount);
    // The inner max keeps the upper bound from dropping below 1, which std::clamp does not allow.
    // With 50 levels a stored 57 shows as "Level 50 of 50"; with no list it shows "Level 1 of 0".
    const int level = std::clamp(Informations::LatestLevel, 1, std::max(levels, 1));
    if (level == shownLevel_ && levels == shownLevels_) return;
    shownLevel_ = level;
    shownLevels_ = levels;
    char text[48];
    std::snprintf(text, sizeof text, "Level %d of %d", level, levels);
    levelProgress->SetText(text);
}

void MenuScreenStatus::ShowQuestGoal() {
    if (!questGoal) return;
    // The first level-count quest not yet reached; -1 once every one is.
    int goal = Informations::QuestList ? -1 : 0;
    if (Informations::QuestList)
        for (const auto& quest : *Informations::QuestList)
            if (quest && !quest->completed) {
                // The first open quest in list order wins, not the one with the smallest goal;
                // null entries are passed over.
                goal = quest->goalAmount;
                break;
            }
    // 0 stands for no list and blanks the line, while -1 also results from an empty list. The
    // field starts at -2, so either of them still gets written the first time.
    if (goal == shownGoal_) return;
    shownGoal_ = goal;
    if (goal > 0)
        questGoal->SetText("Next goal: " + std::to_string(goal) + " levels");
    else
        questGoal->SetText(goal < 0 ? "Every goal reached!" : "");
}

void MenuScreenStatus::ShowMirrors() {
    if (!controller) return;
    for (const Mirror& m : mirrors) {
        // The member pointer is followed again every frame, so a control assigned to the
        // controller later is picked up. A null control counts as not showing.
        engine::GameObject* control = controller->*m.control;
        const bool ready = control && control->activeSelf();
        // The button's own flag is the record of the last state, so the alpha is written only when
        // that flag flips.
        if (m.button->interactable == ready) continue;
        m.button->interactable = ready;
        m.look->alpha = ready ? 1.0f : 0.5f;
    }
}

}  // namespace game
