/*
 * Displays one calendar record and pays its reward when the button is pressed. Start connects the
 * button, while the manager supplies the record and calls UpdateVisuals. Collecting changes the
 * record and the gold total, saves, and then updates the entry, its effect and the menu from the
 * new state.
 */
#include "game/menu/DailyLoginScript.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/CollectedEffect.h"
#include "game/menu/MenuObjects.h"
#include "game/menu/MenuSceneManager.h"
#include "game/state/Counters.h"
#include "game/state/DailyLogin.h"
#include "game/state/Informations.h"
#include "game/state/SaveManager.h"

namespace game {

using menuobjects::Show;

void DailyLoginScript::SetStartingVariables() {
    if (button) {
        // Old listeners are removed first so that one press calls CollectTheReward once.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { CollectTheReward(); });
    }
    if (BackgroundImage) BackgroundImage->SetColor(Informations::CorrectColorLighter);
}

void DailyLoginScript::UpdateVisuals() {
    if (!dailyLogin) return;
    DailyLogin& d = *dailyLogin;
    d.currentAmount = Informations::DailyLoginCurrentDay;
    if (d.currentAmount >= d.goalAmount) d.completed = true;
    const std::string reward = std::to_string(d.rewardAmount);
    if (textDay) textDay->SetText(d.text);
    if (textReward) textReward->SetText(reward);
    if (collectedAnimText) collectedAnimText->SetText("+" + reward);
    // Starts from the look of a reward ready to collect; the two cases below change it for one
    // already collected or not yet reached. Collected is tested first and wins over completed.
    Show(lockedGO, false);
    Show(iconLocked, false);
    Show(iconCollected, false);
    Show(iconCompleted, true);
    if (d.collected) {
        Show(lockedGO, true);
        Show(iconCollected, true);
        Show(iconCompleted, false);
    } else if (!d.completed) {
        Show(lockedGO, true);
        Show(iconLocked, true);
        Show(iconCompleted, false);
    }
}

void DailyLoginScript::CollectTheReward() {
    // The button stays connected in every state, so this test is what keeps a locked reward from
    // being paid and a collected one from being paid twice.
    if (!dailyLogin || !dailyLogin->completed || dailyLogin->collected) return;
    if (Informations::SoundOn && menuSceneManager) menuSceneManager->PlaySound(1);
    Informations::TotalGold = AddSaturated(Informations::TotalGold, dailyLogin->rewardAmount);
    Informations::DailyLoginDayIncreased = false;
    // Marked before saving, so that the gold and the mark go into the same save. The refresh at
    // the end also needs the mark, or the menu would still count this reward as waiting.
    dailyLogin->collected = true;
    SaveManager::SaveGame();
    UpdateVisuals();
    PlayCollectedAnimation();
    CollectedEffect::RefreshMenu(menuSceneManager);
}

void DailyLoginScript::PlayCollectedAnimation() {
    CollectedEffect::Play(*this, collectedAnimGO, animator, collectedAnimClip);
}

}  // namespace game
