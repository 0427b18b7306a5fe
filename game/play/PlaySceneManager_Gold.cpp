// The play scene's gold display, the free-gold gift and the rewarded-video offer.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/play/PlaySceneManager.h"
#include "game/startup/RewardTimers.h"
#include "game/state/Informations.h"
#include "game/state/SaveManager.h"

namespace game {

void PlaySceneManager::UpdateGoldUI() {
    if (GoldText) GoldText->SetText(std::to_string(Informations::TotalGold));
    bool ready = CheckIfGetGoldReady();
    Show(GetGoldContainer, ready && Informations::InterstitialAdReady);
}

bool PlaySceneManager::CheckIfGetGoldReady() {
    return RewardTimers::CheckGiftReady();
}

void PlaySceneManager::GetGold() {
    if (!Informations::GetGoldReady) return;
    PlayClickSound();
    // The gift does not wait for the advert, nor depend on it being shown.
    if (AdManager::instance) AdManager::instance->ShowInterstitialAd();
    if (PlayScene_Animator) PlayScene_Animator->SetTrigger("GetGoldPlus");
    RewardTimers::TakeGift();
    UpdateGoldUI();
    if (GetGoldAnimator) GetGoldAnimator->SetTrigger("GetGold");
    SaveManager::SaveGame();
}

void PlaySceneManager::CheckIfRewardedAdReady() {
    Show(RewardedAdButton, RewardTimers::CheckVideoReady());
}

void PlaySceneManager::AdPopUp_OpenClose(bool open) {
    // Closing the pop-up over a level-end panel leaves that panel in charge of the input.
    Show(AdPopUpContainer, open);
    if (open) {
        UIOpen = true;
        CancelAim();
    } else
        ReleaseUI();
    PlayClickSound();
}

void PlaySceneManager::ShowRewardedAd() {
    AdPopUp_OpenClose(false);
    // With no video loaded this only asks for one: nothing is paid and the offer stays.
    if (AdManager::instance) AdManager::instance->ShowRewardedAd();
}

void PlaySceneManager::RewardedAdEarned() {
    Show(RewardedAdButton, false);
    if (PlayScene_Animator) PlayScene_Animator->SetTrigger("VideoAdPlus");
    UpdateGoldUI();
}

void PlaySceneManager::InterstitialUpdate() {
    UpdateGoldUI();
}

}  // namespace game
