#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/ads/AdService.h"

namespace engine {
class GameObject;
}

namespace game {

// The game's single gateway to the advertising service: initialises it, runs the user-consent
// flow, keeps one interstitial and one rewarded advert loaded, shows them for the gold rewards
// and pays the rewarded video's 150 gold. Every answer of the service is handed to the main
// thread before it is handled. Lives next to DontDestroyScript and survives scene changes.
class AdManager : public engine::Component {
  public:
    static AdManager* instance;

    // Unit identifiers of the advertising account: build settings.
    std::string InterstitialUnitID = NV_AD_UNIT_INTERSTITIAL;
    std::string RewardedUnitID = NV_AD_UNIT_REWARDED;

    static constexpr int RewardedAdGold = 150;
    // A failed interstitial load is asked again after this many real seconds, doubled after
    // every further failure up to the maximum: the free gold gift needs a loaded interstitial.
    static constexpr float InterstitialRetryFirstDelay = 5;
    static constexpr float InterstitialRetryMaxDelay = 80;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LoadInterstitialAd();
    void ShowInterstitialAd();
    void LoadRewardedAd();
    void ShowRewardedAd();

    // Where the service comes from; tests put in their own. An empty factory restores the
    // shipped one. Read when the single instance is created.
    using ServiceFactory = std::function<std::shared_ptr<AdService>()>;
    static void SetServiceFactory(ServiceFactory factory);

    // How a scene controller on a scene object of a given name is told about adverts: the
    // content that makes the controller registers it. Returns false when the object carries
    // no controller.
    enum class SceneCall { UpdateGoldUI, RewardedAdEarned };
    using SceneControllerCall = std::function<bool(engine::GameObject&, SceneCall)>;
    static void RegisterSceneController(const std::string& objectName, SceneControllerCall call);
    // The same for a controller type with UpdateGoldUI() and RewardedAdEarned().
    template <class Controller>
    static void RegisterSceneController(const std::string& objectName) {
        RegisterSceneController(objectName, [](engine::GameObject& object, SceneCall call) {
            auto* controller = object.GetComponent<Controller>();
            if (!controller) return false;
            if (call == SceneCall::UpdateGoldUI)
                controller->UpdateGoldUI();
            else
                controller->RewardedAdEarned();
            return true;
        });
    }

    AdService* service() const { return service_.get(); }
    const std::shared_ptr<InterstitialAd>& heldInterstitialAd() const { return interstitialAd; }
    const std::shared_ptr<RewardedAd>& heldRewardedAd() const { return rewardedAd; }
    const std::shared_ptr<ConsentForm>& heldConsentForm() const { return _consentForm; }
    // A failed interstitial load waits to be asked again; the wait after the next failure.
    bool InterstitialRetryPending() const { return static_cast<bool>(retryRoutine_); }
    float NextInterstitialRetryDelay() const { return retryDelay_; }

  private:
    // consent
    void GDPRStartingFunctions();
    void OnConsentInfoUpdated(MaybeAdError error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::shared_ptr<ConsentForm> consentForm, MaybeAdError error);
    void OnShowForm(MaybeAdError error);
    // interstitial
    void OnInterstitialLoaded(std::shared_ptr<InterstitialAd> ad, MaybeAdError error);
    void RegisterInterstitialEventHandlers(const std::shared_ptr<InterstitialAd>& ad);
    void OnInterstitialClosed();
    void OnInterstitialFailedToShow(const AdError& error);
    engine::Routine RetryInterstitial_Co(float seconds);
    // rewarded
    void OnRewardedLoaded(std::shared_ptr<RewardedAd> ad, MaybeAdError error);
    void RegisterRewardedEventHandlers(const std::shared_ptr<RewardedAd>& ad);
    void OnRewardedClosed();
    void OnRewardedFailedToShow(const AdError& error);
    void UserEarnedTheReward();

    // The open scene's controller, when one is there to be told.
    void CallActiveController(SceneCall call);

    // Wraps a handler so it runs on the main thread, and only while this instance lives.
    template <class... Args>
    std::function<void(Args...)> OnMainThread(
        std::type_identity_t<std::function<void(Args...)>> handler);

    std::shared_ptr<AdService> service_;
    std::shared_ptr<InterstitialAd> interstitialAd;
    std::shared_ptr<RewardedAd> rewardedAd;
    std::shared_ptr<ConsentForm> _consentForm;
    std::shared_ptr<int> alive_;  // posted work checks it; dropped when this instance goes
    engine::RoutineHandle retryRoutine_;
    float retryDelay_ = InterstitialRetryFirstDelay;
};

}  // namespace game
