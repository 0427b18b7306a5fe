#include "game/scenes/PlayScreenStatus.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/play/PlaySceneManager.h"
#include "game/scenes/GoldShortNotice.h"
#include "game/state/Informations.h"

namespace game {

void PlayScreenStatus::AddPricedButton(engine::Button* button, int price) {
    auto* look = button->gameObject().GetComponent<engine::CanvasGroup>();
    if (!look) look = button->gameObject().AddComponent<engine::CanvasGroup>();
    button->disabledColor = {0.62f, 0.62f, 0.68f, 1};  // the group's fade is the disabled look
    pricedButtons.push_back({button, look, price});
    engine::GameObject* priceTag = &button->gameObject();
    if (engine::Transform* t = button->transform().Find("Price")) priceTag = &t->gameObject();
    // The faded look tells what the player saw when pressing: the paid action itself has
    // already run (and taken the gold) by the time this listener is called.
    button->onClick.AddListener([this, look, priceTag] {
        if (goldShort && look->alpha < 1) goldShort->Show(priceTag);
    });
}

void PlayScreenStatus::LateUpdate() {
    if (!controller) return;
    ShowLevel();
    ShowSpeed();
    ShowGold();
    ShowFirstHint();
}

void PlayScreenStatus::ShowFirstHint() {
    if (!firstHint) return;
    // Only for a player who has never won a level, and gone with the first volley for good.
    if (controller->CurrentlyMovingBallCount > 0 || controller->RoundsPlayed() > 0)
        hintDone_ = true;
    const bool show = !hintDone_ && controller->PlayedLevel() == 1 &&
                      Informations::LatestLevel <= 1 && !controller->UIOpen;
    if (firstHint->activeSelf() != show) firstHint->SetActive(show);
}

void PlayScreenStatus::ShowLevel() {
    // The level played here: a win moves the store's current level on, not this label.
    const int level = controller->PlayedLevel();
    if (!levelNumber || level == shownLevel_ || level <= 0) return;
    shownLevel_ = level;
    levelNumber->SetText(std::to_string(level));
}

void PlayScreenStatus::ShowSpeed() {
    if (!speedBadge) return;
    const bool flying = controller->CurrentlyMovingBallCount > 0;
    const int tenths = static_cast<int>(std::lround(controller->CurrentTimeScale * 10));
    const bool show = flying && tenths > 10;
    if (speedBadge->activeSelf() != show) speedBadge->SetActive(show);
    if (!show || !speedText || tenths == shownSpeedTenths_) return;
    shownSpeedTenths_ = tenths;
    char text[16];
    std::snprintf(text, sizeof text, "x%d.%d", tenths / 10, tenths % 10);
    speedText->SetText(text);
}

void PlayScreenStatus::ShowGold() {
    const int gold = Informations::TotalGold;
    // The gold a win pays is counted up on the success panel; other changes show at once.
    if (gold != copyTarget_) {
        const bool count = controller->LevelWon() && copyShown_ >= 0 && gold > copyShown_;
        countFrom_ = copyShown_;
        copyTarget_ = gold;
        countLeft_ = count ? GoldCountTime : 0;
    }
    int value = copyTarget_;
    if (countLeft_ > 0) {
        countLeft_ -= engine::Time::unscaledDeltaTime;
        if (countLeft_ > 0) {
            const float done = 1 - countLeft_ / GoldCountTime;
            value = countFrom_ + static_cast<int>((copyTarget_ - countFrom_) * done);
        }
    }
    if (value != copyShown_) {
        copyShown_ = value;
        for (engine::Text* copy : goldCopies) copy->SetText(std::to_string(value));
    }
    for (const PricedButton& p : pricedButtons) {
        p.look->alpha = gold >= p.price ? 1.0f : 0.45f;
    }
}

}  // namespace game
