/*
 * Loads, shows and replaces one interstitial and one rewarded advert through an exchangeable
 * service, runs the consent form, and pays gold for an earned reward. Service callbacks pass
 * through OnMainThread, which moves them to the main thread and drops them once this component is
 * destroyed. Closing an advert or failing to show it requests the next one. Outcomes are written
 * to Informations first and then announced to the active scene's controller. Awake has to run
 * before any load, because it creates both the service and the token that callbacks check.
 */
#include "game/ads/AdManager.h"

#include <algorithm>
#include <map>

#include "engine/core/Dispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "game/ads/ShippedAdService.h"
#include "game/state/Counters.h"
#include "game/state/Informations.h"
#include "game/state/SaveManager.h"

namespace game {

// Set by the first Awake and cleared by that same component's OnDestroy; it is null in between
// gateways.
AdManager* AdManager::instance = nullptr;

namespace {
// A static inside a function is built on first use, so registration works even from another file's
// static initialiser.
AdManager::ServiceFactory& Factory() {
    static AdManager::ServiceFactory factory;
    return factory;
}
std::map<std::string, AdManager::SceneControllerCall>& Controllers() {
    static std::map<std::string, AdManager::SceneControllerCall> calls;
    return calls;
}
// An advert can be missing without an error being reported; the message is then empty.
std::string Text(const MaybeAdError& error) {
    return error ? error->GetMessage() : std::string();
}
}  // namespace

// Read once, in Awake, so a factory set later does not affect a running gateway. An empty one
// selects the shipped service.
void AdManager::SetServiceFactory(ServiceFactory factory) {
    Factory() = std::move(factory);
}

void AdManager::RegisterSceneController(const std::string& objectName, SceneControllerCall call) {
    // Registering a name again replaces its earlier call.
    Controllers()[objectName] = std::move(call);
}

// type_identity_t blocks deduction from the handler, so callers name the argument types and can
// pass a plain lambda.
template <class... Args>
std::function<void(Args...)> AdManager::OnMainThread(
    std::type_identity_t<std::function<void(Args...)>> handler) {
    // A weak reference, so a callback the service still keeps does not prolong the token's life.
    std::weak_ptr<int> alive = alive_;
    return [alive, handler = std::move(handler)](Args... args) {
        // The arguments are copied into the post, so a const AdError& stays valid after the
        // service's own call has returned. The token is checked when the post runs, which covers a
        // component destroyed while it was queued.
        engine::MainThread::Post([alive, handler, args...] {
            if (!alive.expired()) handler(args...);
        });
    };
}

// ---- creation and start ----

void AdManager::Awake() {
    // The duplicate leaves without a token or a service; Start and OnDestroy recognise it by
    // comparing instance with this.
    if (instance && instance != this) {
        // A second gateway (the first scene opened again): only this component goes.
        engine::Component::Destroy(this);
        return;
    }
    instance = this;
    // Must precede the first OnMainThread call: a handler wrapped without a token would count as
    // expired and never run.
    alive_ = std::make_shared<int>(0);
    // Made here, not in Start: the start-up object asks for the first advert before this
    // component's first frame.
    service_ = Factory() ? Factory()() : MakeShippedAdService();
}

void AdManager::Start() {
    if (instance != this || !service_) return;
    // Nothing waits for initialisation to finish: the handler is empty and the consent request
    // follows at once.
    service_->Initialize(OnMainThread<>([] {}));
    GDPRStartingFunctions();
}

void AdManager::OnDestroy() {
    if (instance != this) return;
    // Dropped first, so callbacks already queued, or caused by the shutdown and destroy calls
    // below, no longer reach this object.
    alive_.reset();
    if (service_) service_->Shutdown();
    if (interstitialAd) interstitialAd->Destroy();
    if (rewardedAd) rewardedAd->Destroy();
    instance = nullptr;
}

// ---- consent ----

void AdManager::GDPRStartingFunctions() {
    ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    request.consentDebugSettings.debugGeography = DebugGeography::EEA;
    request.consentDebugSettings.testDeviceHashedIds = {};
    service_->UpdateConsentInfo(request, OnMainThread<MaybeAdError>([this](MaybeAdError error) {
                                    OnConsentInfoUpdated(error);
                                }));
}

void AdManager::OnConsentInfoUpdated(MaybeAdError error) {
    // An error at any consent step is logged and ends the chain.
    if (error) {
        engine::Log::Error(error->GetMessage());
        return;
    }
    if (service_->IsConsentFormAvailable()) LoadConsentForm();
}

void AdManager::LoadConsentForm() {
    service_->LoadConsentForm(OnMainThread<std::shared_ptr<ConsentForm>, MaybeAdError>(
        [this](std::shared_ptr<ConsentForm> form, MaybeAdError error) {
            OnLoadConsentForm(std::move(form), error);
        }));
}

void AdManager::OnLoadConsentForm(std::shared_ptr<ConsentForm> consentForm, MaybeAdError error) {
    if (error) {
        engine::Log::Error(error->GetMessage());
        return;
    }
    _consentForm = std::move(consentForm);
    // This ends the cycle of loading and showing: once consent is no longer Required, the form
    // just loaded is held but not shown.
    if (service_->GetConsentStatus() == ConsentStatus::Required)
        service_->ShowConsentForm(
            _consentForm, OnMainThread<MaybeAdError>([this](MaybeAdError e) { OnShowForm(e); }));
}

void AdManager::OnShowForm(MaybeAdError error) {
    if (error) {
        engine::Log::Error(error->GetMessage());
        return;
    }
    // A fresh form, shown again while consent is still required.
    LoadConsentForm();
}

// ---- interstitial ----

void AdManager::LoadInterstitialAd() {
    // A load started by other means cancels the waiting retry, so the timer does not send a second
    // request later.
    StopCoroutine(retryRoutine_);
    retryRoutine_ = {};
    if (interstitialAd) {
        interstitialAd->Destroy();
        interstitialAd.reset();
    }
    // Lowered for the whole time a request is out; only a successful load raises it again.
    Informations::InterstitialAdReady = false;
    service_->LoadInterstitialAd(
        InterstitialUnitID, AdRequest{},
        OnMainThread<std::shared_ptr<InterstitialAd>, MaybeAdError>(
            [this](std::shared_ptr<InterstitialAd> ad, MaybeAdError error) {
                OnInterstitialLoaded(std::move(ad), error);
            }));
    // After the real work: at start-up there may be no controller yet to hide the gift.
    CallActiveController(SceneCall::UpdateGoldUI);
}

void AdManager::OnInterstitialLoaded(std::shared_ptr<InterstitialAd> ad, MaybeAdError error) {
    if (!ad || error) {
        engine::Log::Error("interstitial ad failed to load an ad with error : " + Text(error));
        // The gift is offered only while an interstitial is loaded: ask again later, each
        // time a little later, unless an advert is held (a request that overlapped this one).
        if (!interstitialAd && !retryRoutine_) {
            // The wait is taken before doubling. With a first delay of 5 and a maximum of 60, the
            // waits would be 5, 10, 20, 40, 60, 60.
            float wait = retryDelay_;
            retryDelay_ = std::min(retryDelay_ * 2, InterstitialRetryMaxDelay);
            retryRoutine_ = StartCoroutine(RetryInterstitial_Co(wait));
        }
        return;
    }
    // A success resets the waits, so the next failure starts from the short delay.
    retryDelay_ = InterstitialRetryFirstDelay;
    // Two requests may overlap; the newest advert replaces the one held.
    if (interstitialAd && interstitialAd != ad) interstitialAd->Destroy();
    interstitialAd = std::move(ad);
    Informations::InterstitialAdReady = true;
    RegisterInterstitialEventHandlers(interstitialAd);
    CallActiveController(SceneCall::UpdateGoldUI);
}

engine::Routine AdManager::RetryInterstitial_Co(float seconds) {
    // Real time: a paused game still gets its gift back.
    co_await engine::WaitUnscaled(seconds);
    // Cleared before the call, or LoadInterstitialAd would stop the very coroutine it is running
    // in.
    retryRoutine_ = {};
    LoadInterstitialAd();
}

// Handlers belong to one advert object, so each newly loaded advert needs them; without them no
// replacement would be requested after a showing.
void AdManager::RegisterInterstitialEventHandlers(const std::shared_ptr<InterstitialAd>& ad) {
    ad->OnAdFullScreenContentClosed(OnMainThread<>([this] { OnInterstitialClosed(); }));
    ad->OnAdFullScreenContentFailed(OnMainThread<const AdError&>(
        [this](const AdError& error) { OnInterstitialFailedToShow(error); }));
}

void AdManager::OnInterstitialClosed() {
    LoadInterstitialAd();
}

void AdManager::OnInterstitialFailedToShow(const AdError& error) {
    engine::Log::Error("Interstitial ad failed to open full screen content with error : " +
                       error.GetMessage());
    LoadInterstitialAd();
}

void AdManager::ShowInterstitialAd() {
    // An advert that is held but can no longer be shown counts as missing: the load below destroys
    // it and asks for another.
    if (interstitialAd && interstitialAd->CanShow()) {
        interstitialAd->Show();
        return;
    }
    engine::Log::Error("Interstitial ad is not ready yet.");
    LoadInterstitialAd();
}

// ---- rewarded ----

void AdManager::LoadRewardedAd() {
    if (rewardedAd) {
        rewardedAd->Destroy();
        rewardedAd.reset();
    }
    service_->LoadRewardedAd(RewardedUnitID, AdRequest{},
                             OnMainThread<std::shared_ptr<RewardedAd>, MaybeAdError>(
                                 [this](std::shared_ptr<RewardedAd> ad, MaybeAdError error) {
                                     OnRewardedLoaded(std::move(ad), error);
                                 }));
}

void AdManager::OnRewardedLoaded(std::shared_ptr<RewardedAd> ad, MaybeAdError error) {
    if (!ad || error) {
        engine::Log::Error("Rewarded ad failed to load an ad with error : " + Text(error));
        // No timer here, unlike the interstitial: the next attempt comes when ShowRewardedAd finds
        // nothing to show.
        return;
    }
    // The reward and the closing each request an advert, so two answers can arrive; the later one
    // is kept.
    if (rewardedAd && rewardedAd != ad) rewardedAd->Destroy();
    rewardedAd = std::move(ad);
    RegisterRewardedEventHandlers(rewardedAd);
}

void AdManager::RegisterRewardedEventHandlers(const std::shared_ptr<RewardedAd>& ad) {
    ad->OnAdFullScreenContentClosed(OnMainThread<>([this] { OnRewardedClosed(); }));
    ad->OnAdFullScreenContentFailed(OnMainThread<const AdError&>(
        [this](const AdError& error) { OnRewardedFailedToShow(error); }));
}

void AdManager::OnRewardedClosed() {
    LoadRewardedAd();
}

void AdManager::OnRewardedFailedToShow(const AdError& error) {
    engine::Log::Error("Rewarded ad failed to open full screen content with error : " +
                       error.GetMessage());
    LoadRewardedAd();
}

void AdManager::ShowRewardedAd() {
    if (!rewardedAd || !rewardedAd->CanShow()) {
        // This call only requests an advert; the player has to ask again once it has loaded.
        LoadRewardedAd();
        return;
    }
    // One showing pays once, however often a service reports the reward.
    auto paid = std::make_shared<bool>(false);
    // The flag is shared because every post copies the handler; a bool captured by value would
    // start false in each copy.
    rewardedAd->Show(OnMainThread<const AdReward&>([this, paid](const AdReward&) {
        if (*paid) return;
        *paid = true;
        UserEarnedTheReward();
    }));
}

void AdManager::UserEarnedTheReward() {
    // Gold, time and flag change before the save and the controller call, so both work with the
    // new values.
    Informations::TotalGold = AddSaturated(Informations::TotalGold, RewardedAdGold);
    Informations::RewardedAd_LastCollectedTime = engine::Clock::Now();
    Informations::RewardedAdReady = false;
    // Saved before the scene is told, so the reward is kept even with no controller open.
    SaveManager::SaveGame();
    CallActiveController(SceneCall::RewardedAdEarned);
    LoadRewardedAd();
}

// ---- scene controllers ----

void AdManager::CallActiveController(SceneCall call) {
    // The name serves twice: as the key of the registered call and as the scene object to find. If
    // either is absent, the call does nothing.
    const char* name = Informations::CurrentlyInMenuScene ? "MenuSceneManager" : "PlaySceneManager";
    auto it = Controllers().find(name);
    if (it == Controllers().end() || !it->second) return;
    if (engine::GameObject* object = engine::GameObject::Find(name)) it->second(*object, call);
}

}  // namespace game
