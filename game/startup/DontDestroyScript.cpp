#include "game/startup/DontDestroyScript.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Time.h"
#include "game/ads/AdManager.h"
#include "game/state/FirstRunTables.h"
#include "game/state/Informations.h"
#include "game/state/SaveManager.h"

DontDestroyScript* DontDestroyScript::ThisScript = nullptr;

void DontDestroyScript::Awake() {
    engine::Time::targetFrameRate = 60;
    SetDontDestroy();
}

void DontDestroyScript::OnDestroy() {
    if (ThisScript == this) ThisScript = nullptr;
}

void DontDestroyScript::SetDontDestroy() {
    if (ThisScript && ThisScript != this) {
        // The first scene opened again: its copy neither loads nor asks for adverts.
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    if (ThisScript) return;
    ThisScript = this;
    engine::GameObject::DontDestroyOnLoad(&gameObject());

    Informations::LevelBallCount = std::make_shared<BallCounts>();
    Informations::SingleLevelToSave = std::make_shared<LevelQueue>();
    Informations::BallSkinOwnedList = std::make_shared<SkinOwnership>(SkinCount, false);
    // A damaged save is kept aside by the load, which says so; start-up goes on and the
    // first-run check below gives the store fresh values and a fresh file.
    SaveManager::LoadGame();
    // A missing or broken ball-count file is logged by the load; the rest of start-up still
    // holds (the level list is then empty).
    SaveManager::LoadGameXML_Levels_BallCount();
    SetForUpdate();
    Informations::CorrectColor = CorrectColor;
    Informations::CorrectColorLighter = CorrectColorLighter;
    CheckForFirstTimeRunning();
}

void DontDestroyScript::SetForUpdate() {
    auto& owned = Informations::BallSkinOwnedList;
    if (!owned) owned = std::make_shared<SkinOwnership>();
    if (owned->size() > SkinCount - 1) return;
    // Older saves hold 16 entries; any shorter array keeps every entry it has.
    auto widened = std::make_shared<SkinOwnership>(SkinCount, false);
    std::copy(owned->begin(), owned->end(), widened->begin());
    owned = widened;
}

void DontDestroyScript::CheckForFirstTimeRunning() {
    if (Informations::GameRanOnThisDeviceBefore) return;
    Informations::GameRanOnThisDeviceBefore = true;
    SetFirstTimeVariables();
    SaveManager::SaveGame_FirstTime();
}

void DontDestroyScript::SetFirstTimeVariables() {
    auto owned = std::make_shared<SkinOwnership>(SkinCount, false);
    (*owned)[0] = true;
    Informations::BallSkinOwnedList = owned;
    Informations::CurrentBallSkin = 0;
    Informations::UserID = engine::NewUuid();
    Informations::HighScore = 0;
    Informations::TotalGold = 0;
    Informations::LatestLevel = 1;
    Informations::SoundOn = true;
    Informations::GetGoldReady = true;
    Informations::RewardedAdReady = true;
    Informations::PlayedALevel = false;
    SetVariablesFirstTime_DailyLogin();
    SetVariablesFirstTime_Quest();
}

void DontDestroyScript::SetVariablesFirstTime_DailyLogin() {
    FirstRunTables::SetVariablesFirstTime_DailyLogin();
}

void DontDestroyScript::SetVariablesFirstTime_Quest() {
    FirstRunTables::SetVariablesFirstTime_Quest();
}

void DontDestroyScript::Start() {
    if (ThisScript != this) return;
    if (!game::AdManager::instance) {
        engine::Log::Error("No AdManager in the first scene: no adverts this run");
        return;
    }
    game::AdManager::instance->LoadInterstitialAd();
    StartCoroutine(LoadRewarded_Co(FirstRewardedAdDelay));
}

engine::Routine DontDestroyScript::LoadRewarded_Co(float seconds) {
    co_await engine::Wait(seconds);
    if (game::AdManager::instance) game::AdManager::instance->LoadRewardedAd();
}
