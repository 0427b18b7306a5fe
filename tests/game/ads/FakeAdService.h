/*
 * Lets a test play the advertising service by hand. Load, consent and form requests are stored
 * with their callbacks, and nothing answers them until the test does, through the Fill and Fail
 * helpers or by calling a stored callback. A filled advert goes both to the callback and back to
 * the test, which can then close it, fail it or grant its reward. The lists have no lock;
 * FromAnotherThread joins its thread before returning, so its callback and the calling test do not
 * run at the same time.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/ads/AdService.h"

// A scripted advertising service: records every request and lets the test answer it, from the
// test's thread or from another one, as a network service would.
namespace fake {

// Show just counts, without asking CanShow, so a test can catch a show that should not have
// happened. The advert stays open until the test calls Close or Fail, which raise the handlers set
// on the base class.
class Interstitial : public game::InterstitialAd {
  public:
    bool ready = true;
    int shows = 0;
    bool destroyed = false;
    bool CanShow() const override { return ready && !destroyed; }
    void Destroy() override { destroyed = true; }
    void Show() override { ++shows; }
    void Close() { RaiseClosed(); }
    void Fail(const std::string& text) { RaiseFailed(game::AdError{text}); }
};

// Earn and Close are separate steps, so a test chooses their order or leaves the reward out. The
// handler is kept after Earn, and a second Earn calls it again.
class Rewarded : public game::RewardedAd {
  public:
    bool ready = true;
    int shows = 0;
    bool destroyed = false;
    RewardHandler onReward;
    bool CanShow() const override { return ready && !destroyed; }
    void Destroy() override { destroyed = true; }
    void Show(RewardHandler handler) override {
        ++shows;
        onReward = std::move(handler);
    }
    void Earn() {
        // Before Show the handler is empty, and calling an empty std::function throws.
        if (onReward) onReward(game::AdReward{"Reward", 1});
    }
    void Close() { RaiseClosed(); }
    void Fail(const std::string& text) { RaiseFailed(game::AdError{text}); }
};

class Form : public game::ConsentForm {};

class Service : public game::AdService {
  public:
    int initialised = 0;
    std::vector<game::ConsentRequestParameters> consentRequests;
    std::vector<ErrorCallback> consentUpdates;
    // The test sets these two itself; answering a consent update or a form does not change them.
    bool formAvailable = true;
    game::ConsentStatus status = game::ConsentStatus::Required;
    std::vector<ConsentFormCallback> formLoads;
    std::vector<ErrorCallback> formShows;
    // Unit ids and callbacks are pushed together, so the same index in both lists belongs to one
    // request. The rewarded lists work alike.
    std::vector<std::string> interstitialUnits;
    std::vector<InterstitialCallback> interstitialLoads;
    std::vector<std::string> rewardedUnits;
    std::vector<RewardedCallback> rewardedLoads;
    bool shutDown = false;

    void Initialize(InitCallback onComplete) override {
        ++initialised;
        // Unlike the other requests, this one is answered at once, on the caller's thread.
        if (onComplete) onComplete();
    }
    void UpdateConsentInfo(const game::ConsentRequestParameters& request,
                           ErrorCallback onUpdated) override {
        consentRequests.push_back(request);
        consentUpdates.push_back(std::move(onUpdated));
    }
    bool IsConsentFormAvailable() const override { return formAvailable; }
    game::ConsentStatus GetConsentStatus() const override { return status; }
    void LoadConsentForm(ConsentFormCallback onLoaded) override {
        formLoads.push_back(std::move(onLoaded));
    }
    void ShowConsentForm(const std::shared_ptr<game::ConsentForm>&,
                         ErrorCallback onDismissed) override {
        formShows.push_back(std::move(onDismissed));
    }
    void LoadInterstitialAd(const std::string& unitId, const game::AdRequest&,
                            InterstitialCallback onLoaded) override {
        interstitialUnits.push_back(unitId);
        interstitialLoads.push_back(std::move(onLoaded));
    }
    void LoadRewardedAd(const std::string& unitId, const game::AdRequest&,
                        RewardedCallback onLoaded) override {
        rewardedUnits.push_back(unitId);
        rewardedLoads.push_back(std::move(onLoaded));
    }
    // Stored callbacks stay callable, so a test can still send an answer after shutdown.
    void Shutdown() override { shutDown = true; }

    // Answers the latest request of a kind.
    std::shared_ptr<Interstitial> FillInterstitial() {
        // ADD_FAILURE records the failure but does not leave the function, and back() on an empty
        // vector is undefined, hence the return. The callback stays in the list, so a second fill
        // without a new request answers the same one again.
        if (interstitialLoads.empty()) {
            ADD_FAILURE() << "no interstitial was asked for";
            return nullptr;
        }
        auto ad = std::make_shared<Interstitial>();
        interstitialLoads.back()(ad, std::nullopt);
        return ad;
    }
    void FailInterstitial(const std::string& text) {
        if (interstitialLoads.empty()) {
            ADD_FAILURE() << "no interstitial was asked for";
            return;
        }
        interstitialLoads.back()(nullptr, game::AdError{text});
    }
    std::shared_ptr<Rewarded> FillRewarded() {
        if (rewardedLoads.empty()) {
            ADD_FAILURE() << "no rewarded advert was asked for";
            return nullptr;
        }
        auto ad = std::make_shared<Rewarded>();
        rewardedLoads.back()(ad, std::nullopt);
        return ad;
    }
};

// Runs fn on a thread of its own and waits for it, as a service's worker would call back.
template <class F>
void FromAnotherThread(F fn) {
    std::thread t(fn);
    t.join();
}

}  // namespace fake
