/*
 * Runs one quest entry: binds its button, shows its progress and pays its reward.
 * SetStartingVariables comes first, since it sets the progress that UpdateVisuals then caps, draws
 * and turns into a completed state; a click pays nothing until that state is set. Paying changes
 * the gold and the flags, saves, and then redraws the entry.
 */
#include "game/menu/QuestScript.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/CollectedEffect.h"
#include "game/menu/MenuObjects.h"
#include "game/menu/MenuSceneManager.h"
#include "game/state/Counters.h"
#include "game/state/Informations.h"
#include "game/state/Quest.h"
#include "game/state/SaveManager.h"

namespace game {

using menuobjects::Show;

void QuestScript::Start() {
    if (BackgroundImage) BackgroundImage->SetColor(Informations::CorrectColorLighter);
}

void QuestScript::SetStartingVariables(bool isDailyQuest) {
    isDaily_ = isDailyQuest;
    // May exceed the goal here; UpdateVisuals caps it. The daily quest keeps the amount it was
    // built with.
    if (!isDailyQuest && quest) quest->currentAmount = Informations::LatestLevel - 1;
    if (!button) return;
    // Old listeners go first, so a second call does not leave two handlers on one click.
    button->onClick.RemoveAllListeners();
    if (isDailyQuest)
        button->onClick.AddListener([this] { CollectTheRewardDaily(); });
    else
        button->onClick.AddListener([this] { CollectTheReward(); });
}

void QuestScript::UpdateVisuals() {
    if (!quest) return;
    Quest& q = *quest;
    const std::string reward = std::to_string(q.rewardAmount);
    if (textGoal) textGoal->SetText(q.text);
    if (textReward) textReward->SetText(reward);
    if (collectedAnimText) collectedAnimText->SetText("+" + reward);
    // Progress 12 on a goal of 10 becomes 10, so the bar stays within its maximum. For a
    // level-count quest this changes the stored record too.
    if (q.currentAmount > q.goalAmount) q.currentAmount = q.goalAmount;
    if (slider) {
        slider->maxValue = static_cast<float>(q.goalAmount);
        slider->SetValueWithoutNotify(static_cast<float>(q.currentAmount));
    }
    if (q.currentAmount >= q.goalAmount) q.completed = true;
    engine::GameObject* bar = slider ? &slider->gameObject() : nullptr;
    Show(collectedGO, false);
    Show(completedGO, false);
    Show(bar, true);
    // Tested first because a collected quest is completed as well and would otherwise show the
    // completed look.
    if (q.collected) {
        Show(collectedGO, true);
        Show(bar, false);
    } else if (q.completed) {
        Show(bar, false);
        Show(completedGO, true);
    }
}

void QuestScript::ExtraUpdateForDailyQuest() {
    if (!quest || quest->currentAmount < quest->goalAmount) return;
    // The daily view holds a copy, so completion also goes to the store, where
    // QuestManager::CheckForNotifications looks for it.
    quest->completed = true;
    Informations::QuestDailyCompleted = true;
}

void QuestScript::CollectTheReward() {
    Collect(false);
}

void QuestScript::CollectTheRewardDaily() {
    Collect(true);
}

void QuestScript::Collect(bool daily) {
    if (!quest || !quest->completed || quest->collected) return;
    // The store's daily flags decide: the view's copy may be older than a collection made
    // through another copy of the entry.
    if (daily && Informations::QuestDailyCollected) return;
    if (Informations::SoundOn && menuSceneManager) menuSceneManager->PlaySound(1);
    Informations::TotalGold = AddSaturated(Informations::TotalGold, quest->rewardAmount);
    quest->collected = true;  // a level-count quest's view holds the stored record itself
    if (daily) {
        Informations::QuestDailyCompleted = true;
        Informations::QuestDailyCollected = true;
    }
    // Comes after both the gold and the flags have changed, so one save covers the two.
    SaveManager::SaveGame();
    UpdateVisuals();
    PlayCollectedAnimation();
    CollectedEffect::RefreshMenu(menuSceneManager);
}

void QuestScript::PlayCollectedAnimation() {
    CollectedEffect::Play(*this, collectedAnimGO, animator, collectedAnimClip);
}

}  // namespace game
