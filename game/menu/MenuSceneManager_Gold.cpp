// The menu's gold display, the free-gold gift and the rewarded-video offer.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/menu/MenuSceneManager.h"
#include "game/startup/RewardTimers.h"
#include "game/state/Informations.h"
#include "game/state/SaveManager.h"

namespace game {

void MenuSceneManager::UpdateGoldUI() {
    if (GoldText) GoldText->SetText(std::to_string(Informations::TotalGold));
    const bool ready = CheckIfGetGoldReady();  // first: it may set the flag without an advert
    Show(GetGoldContainer, ready && Informations::InterstitialAdReady);
}

bool MenuSceneManager::CheckIfGetGoldReady() {
    return RewardTimers::CheckGiftReady();
}

void MenuSceneManager::GetGold() {
    if (!Informations::GetGoldReady) return;
    PlayClickSound();
    // The gift does not wait for the advert, nor depend on it being shown.
    if (AdManager::instance) AdManager::instance->ShowInterstitialAd();
    if (Menu_Animator) Menu_Animator->SetTrigger("GetGoldPlus");
    RewardTimers::TakeGift();
    UpdateGoldUI();
    if (GetGoldAnimator) GetGoldAnimator->SetTrigger("GetGold");
    SaveManager::SaveGame();
}

void MenuSceneManager::CheckIfRewardedAdReady() {
    Show(RewardedAdButton, RewardTimers::CheckVideoReady());
}

void MenuSceneManager::AdPopUp_OpenClose(bool open) {
    PlayClickSound();
    Show(AdPopUpContainer, open);
}

void MenuSceneManager::ShowRewardedAd() {
    AdPopUp_OpenClose(false);
    // With no video loaded this only asks for one: nothing is paid and the offer stays.
    if (AdManager::instance) AdManager::instance->ShowRewardedAd();
}

void MenuSceneManager::RewardedAdEarned() {
    Show(RewardedAdButton, false);
    if (Menu_Animator) Menu_Animator->SetTrigger("VideoAdPlus");
    UpdateGoldUI();
}

void MenuSceneManager::InterstitialUpdate() {
    UpdateGoldUI();
}

}  // namespace game
