#pragma once
#include <functional>
#include <mutex>

#include "game/ads/AdTypes.h"

namespace game {

// A loaded full-screen advert. Services may raise its events on any thread.
class FullScreenAd {
  public:
    using ClosedHandler = std::function<void()>;
    using FailedHandler = std::function<void(const AdError&)>;

    virtual ~FullScreenAd() = default;

    // True while the advert can be shown now (loaded, not shown yet, not destroyed).
    virtual bool CanShow() const = 0;
    // Releases the advert. One that is on screen still finishes and reports its close.
    virtual void Destroy() = 0;

    void OnAdFullScreenContentClosed(ClosedHandler handler);
    void OnAdFullScreenContentFailed(FailedHandler handler);

  protected:
    void RaiseClosed();
    void RaiseFailed(const AdError& error);

  private:
    std::mutex mutex_;
    ClosedHandler closed_;
    FailedHandler failed_;
};

class InterstitialAd : public FullScreenAd {
  public:
    virtual void Show() = 0;
};

class RewardedAd : public FullScreenAd {
  public:
    using RewardHandler = std::function<void(const AdReward&)>;
    // onReward fires once, when the user has earned the reward.
    virtual void Show(RewardHandler onReward) = 0;
};

// A loaded consent form; shown through the service that loaded it.
class ConsentForm {
  public:
    virtual ~ConsentForm() = default;
};

}  // namespace game
