#pragma once
#include <memory>

#include "game/ads/AdOverlay.h"
#include "game/ads/AdService.h"
#include "game/ads/AdServiceSettings.h"
#include "game/ads/ConsentStore.h"

namespace game {

// The advertising service this build ships in place of a phone advertising network: adverts
// are shown in-game on an AdOverlay, the consent answer is kept by a ConsentStore, and every
// result arrives from the service's own worker thread after the configured delay, as a
// network's would. Fill rate, delay and failures come from AdServiceSettings.
class OverlayAdService : public AdService {
  public:
    OverlayAdService(AdServiceSettings settings, std::shared_ptr<AdOverlay> overlay,
                     ConsentStore store = ConsentStore());
    ~OverlayAdService() override;

    void Initialize(InitCallback onComplete) override;
    void UpdateConsentInfo(const ConsentRequestParameters& request,
                           ErrorCallback onUpdated) override;
    bool IsConsentFormAvailable() const override;
    ConsentStatus GetConsentStatus() const override;
    void LoadConsentForm(ConsentFormCallback onLoaded) override;
    void ShowConsentForm(const std::shared_ptr<ConsentForm>& form,
                         ErrorCallback onDismissed) override;
    void LoadInterstitialAd(const std::string& unitId, const AdRequest& request,
                            InterstitialCallback onLoaded) override;
    void LoadRewardedAd(const std::string& unitId, const AdRequest& request,
                        RewardedCallback onLoaded) override;
    void Shutdown() override;

    // Blocks until every answer asked for so far has been delivered (tests and tools).
    void WaitIdle();
    AdOverlay& overlay();
    const AdServiceSettings& settings() const;

    struct Core;  // shared with the advert handles

  private:
    std::shared_ptr<Core> core_;
};

}  // namespace game
