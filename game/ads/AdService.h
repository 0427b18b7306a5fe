#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/ads/AdTypes.h"
#include "game/ads/FullScreenAd.h"

namespace game {

// The outside advertising service as the game uses it: initialisation, the user-consent
// component, interstitial and rewarded adverts. Operations are called on the main thread;
// completion callbacks may arrive on any thread, so callers hand them over themselves.
class AdService {
  public:
    using InitCallback = std::function<void()>;
    using ErrorCallback = std::function<void(MaybeAdError)>;
    using ConsentFormCallback = std::function<void(std::shared_ptr<ConsentForm>, MaybeAdError)>;
    using InterstitialCallback = std::function<void(std::shared_ptr<InterstitialAd>, MaybeAdError)>;
    using RewardedCallback = std::function<void(std::shared_ptr<RewardedAd>, MaybeAdError)>;

    virtual ~AdService() = default;

    virtual void Initialize(InitCallback onComplete) = 0;

    virtual void UpdateConsentInfo(const ConsentRequestParameters& request,
                                   ErrorCallback onUpdated) = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual ConsentStatus GetConsentStatus() const = 0;
    virtual void LoadConsentForm(ConsentFormCallback onLoaded) = 0;
    // onDismissed receives an error or none when the form is closed.
    virtual void ShowConsentForm(const std::shared_ptr<ConsentForm>& form,
                                 ErrorCallback onDismissed) = 0;

    virtual void LoadInterstitialAd(const std::string& unitId, const AdRequest& request,
                                    InterstitialCallback onLoaded) = 0;
    virtual void LoadRewardedAd(const std::string& unitId, const AdRequest& request,
                                RewardedCallback onLoaded) = 0;

    // No callback arrives after this returns; called before the owner goes away.
    virtual void Shutdown() {}
};

}  // namespace game
