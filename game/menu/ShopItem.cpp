/*
 * Shows one skin's state in the shop and handles buying and wearing it. UpdateItem derives the
 * label and the click action from the worn skin and the ownership list, so it has to run again
 * after either changes. Buying goes straight on into wearing, and wearing asks the menu to update
 * the whole list of entries.
 */
#include "game/menu/ShopItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/MenuObjects.h"
#include "game/menu/MenuSceneManager.h"
#include "game/state/Counters.h"
#include "game/state/Informations.h"
#include "game/state/SaveManager.h"

namespace game {

using menuobjects::Show;

namespace {

// A missing list or an index outside it counts as not owned.
bool Owned(int skin) {
    const auto& owned = Informations::BallSkinOwnedList;
    return owned && skin >= 0 && skin < static_cast<int>(owned->size()) && (*owned)[skin];
}
}  // namespace

void ShopItem::Start() {
    if (BackgroundImage) BackgroundImage->SetColor(Informations::CorrectColor);
}

void ShopItem::UpdateItem() {
    if (SkinImage) SkinImage->sprite = SkinToShow;
    engine::Button* button = ButtonGO ? ButtonGO->GetComponent<engine::Button>() : nullptr;
    // The worn skin is handled before the ownership test, and its button is left without a
    // listener, as there is nothing more to do with it.
    if (SkinIndex == Informations::CurrentBallSkin) {
        Show(CoinGO, false);
        if (CostText) CostText->SetText("Using");
        Show(SelectedGO, true);
        if (button) button->onClick.RemoveAllListeners();
        return;
    }
    const bool owned = Owned(SkinIndex);
    Show(CoinGO, !owned);
    if (CostText) CostText->SetText(owned ? "Use" : std::to_string(SkinCost));
    Show(SelectedGO, false);
    if (!button) return;
    button->onClick.RemoveAllListeners();
    if (owned)
        button->onClick.AddListener([this] { UseSkin(); });
    else
        button->onClick.AddListener([this] { BuySkin(); });
}

// The checks all come before the first change, so a refused purchase alters nothing. A purchase
// with 750 gold leaves 150.
void ShopItem::BuySkin() {
    if (!CanPay(Informations::TotalGold, SkinCost)) return;
    auto& owned = Informations::BallSkinOwnedList;
    // A skin the ownership list has no entry for cannot be bought (nor paid for).
    if (!owned || SkinIndex < 0 || SkinIndex >= static_cast<int>(owned->size())) return;
    if ((*owned)[SkinIndex]) return;
    (*owned)[SkinIndex] = true;
    Informations::TotalGold -= SkinCost;
    if (menuSceneManager) {
        menuSceneManager->UpdateGoldUI();
        menuSceneManager->PlaySound(0);
    }
    // Needs the ownership set above, as UseSkin refuses an unowned skin. It also brings this
    // entry's label up to date through the menu.
    UseSkin();
    SaveManager::SaveGame();
}

void ShopItem::UseSkin() {
    if (!Owned(SkinIndex)) return;  // only owned skins are ever worn
    Informations::CurrentBallSkin = SkinIndex;
    if (menuSceneManager) menuSceneManager->PlayClickSound();
    SaveManager::SaveGame();
    if (menuSceneManager) menuSceneManager->Shop_UpdateSkins();
}

}  // namespace game
