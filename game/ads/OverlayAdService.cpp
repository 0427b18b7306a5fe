/*
 * Answers advert and consent requests without a network. Whether a request fails or is filled is
 * settled at once in the calling method, and the result is then delivered by a worker job after
 * the configured delay. Shows go straight to the overlay, whose callbacks report the reward, the
 * close or the consent answer. The service owns a Core holding the settings, overlay, store and
 * worker; adverts refer to it weakly and stop being showable once it is gone.
 */
#include "game/ads/OverlayAdService.h"

#include <atomic>
#include <random>

#include "game/ads/AdWorker.h"

namespace game {

// State shared by the service and its adverts. The worker is declared last, so it is also
// destroyed first, and the destructor stops it before any member its jobs use goes away.
struct OverlayAdService::Core {
    AdServiceSettings settings;  // the failure counts change on the main thread only
    std::shared_ptr<AdOverlay> overlay;
    ConsentStore store;
    std::atomic<ConsentStatus> status{ConsentStatus::Unknown};
    std::atomic<bool> formAvailable{false};
    std::mt19937_64 rng;
    AdWorker worker;  // jobs only touch the atomics and the store; stopped before the rest goes

    Core(AdServiceSettings s, std::shared_ptr<AdOverlay> o, ConsentStore c)
        : settings(std::move(s)), overlay(std::move(o)), store(std::move(c)) {
        // A fixed seed repeats the same run of fills and refusals for the same order of requests.
        rng.seed(settings.seed ? settings.seed : std::random_device{}());
    }
    ~Core() { worker.Stop(); }

    // Main thread: whether this use of the operation fails, counting down "fail N times".
    bool Fails(AdOperation op) {
        // The reference lets the countdown change the stored count: starting from 2, calls return
        // true, true, then false. kAlways is -1, so it is neither zero nor counted down.
        int& left = settings.failures[static_cast<int>(op)];
        if (left == 0) return false;
        if (left > 0) --left;
        return true;
    }
    // Rates of 0 and 1 are settled without a draw. In between, a rate of 0.4 fills a request when
    // the draw from 0 up to 1 falls below 0.4.
    bool Filled() {
        if (settings.fillRate >= 1) return true;
        if (settings.fillRate <= 0) return false;
        return std::uniform_real_distribution<double>(0, 1)(rng) < settings.fillRate;
    }
    double delay() const { return settings.delaySeconds; }
};

namespace {
using Core = OverlayAdService::Core;

AdError SimulatedFailure(const char* what) {
    return {std::string(what) + " failed: the network is unreachable (simulated by --ads-fail)"};
}

// The order matters: an empty unit id returns before Fails, so it does not use up a counted
// failure, and a simulated failure returns before a fill draw is made.
MaybeAdError LoadProblem(Core& core, const std::string& unitId, AdOperation op) {
    if (unitId.empty()) return AdError{"Invalid request: the ad unit id is empty"};
    if (core.Fails(op)) return SimulatedFailure("Ad request");
    if (!core.Filled()) return AdError{"No fill: no advert is available for this request"};
    return std::nullopt;
}

// The part both advert kinds share: one show per advert, failures reported from the worker.
template <class Base>
class OverlayAd : public Base, public std::enable_shared_from_this<OverlayAd<Base>> {
  public:
    // Held weakly because a load job waiting in the core's worker holds the advert; a strong
    // pointer back would make a cycle.
    explicit OverlayAd(const std::shared_ptr<Core>& core) : core_(core) {}

    bool CanShow() const override { return !shown_ && !destroyed_ && !core_.expired(); }
    void Destroy() override { destroyed_ = true; }

  protected:
    // Main thread. Returns the core when the advert may go on screen; otherwise reports why not.
    std::shared_ptr<Core> BeginShow(AdOperation showOp) {
        // The locked pointer keeps the core alive until Show has finished with it. When it is
        // already gone there is no worker left, so the failure is raised directly on the calling
        // thread.
        std::shared_ptr<Core> core = core_.lock();
        if (!core) {
            this->RaiseFailed({"The advertising service has shut down"});
            return nullptr;
        }
        const char* problem = destroyed_ ? "The ad has been destroyed"
                              : shown_   ? "The ad has already been shown"
                                         : nullptr;
        // Fails is reached only when nothing else is wrong, so a second Show of the same advert
        // does not use up a counted failure.
        bool simulated = !problem && core->Fails(showOp);
        if (problem || simulated) {
            AdError error = problem ? AdError{problem} : SimulatedFailure("Showing the ad");
            // The job holds the advert, so it survives until its failure is reported even if the
            // caller drops it.
            auto self = this->shared_from_this();
            core->worker.Schedule(0, [self, error] { self->RaiseFailed(error); });
            return nullptr;
        }
        // Set only when the show goes ahead, so an advert refused by a simulated failure can be
        // tried again: with "rewarded-show:1" the first Show fails and the second is displayed.
        shown_ = true;
        return core;
    }
    // The callback owns a reference to the advert, which keeps it alive on screen for as long as
    // the overlay holds the callback.
    std::function<void()> ClosedCallback() {
        auto self = this->shared_from_this();
        return [self] { self->RaiseClosed(); };
    }

  private:
    std::weak_ptr<Core> core_;
    std::atomic<bool> shown_{false};
    std::atomic<bool> destroyed_{false};
};

class OverlayInterstitialAd : public OverlayAd<InterstitialAd> {
  public:
    using OverlayAd::OverlayAd;
    void Show() override {
        auto core = BeginShow(AdOperation::InterstitialShow);
        if (!core) return;
        core->overlay->ShowInterstitial(core->settings.interstitialCountdown, ClosedCallback());
    }
};

class OverlayRewardedAd : public OverlayAd<RewardedAd> {
  public:
    using OverlayAd::OverlayAd;
    void Show(RewardHandler onReward) override {
        auto core = BeginShow(AdOperation::RewardedShow);
        if (!core) return;
        core->overlay->ShowRewarded(
            core->settings.rewardedLength,
            [onReward] {
                if (onReward) onReward(AdReward{"Reward", 1});
            },
            ClosedCallback());
    }
};

// Carries no data; its type alone lets ShowConsentForm recognise a form that came from this
// service.
class OverlayConsentForm : public ConsentForm {};

}  // namespace

// A null overlay is replaced by a plain AdOverlay, so the rest of the code uses the pointer
// unchecked.
OverlayAdService::OverlayAdService(AdServiceSettings settings, std::shared_ptr<AdOverlay> overlay,
                                   ConsentStore store)
    : core_(std::make_shared<Core>(std::move(settings),
                                   overlay ? std::move(overlay) : std::make_shared<AdOverlay>(),
                                   std::move(store))) {}

OverlayAdService::~OverlayAdService() {
    Shutdown();
}

// Answers still waiting are dropped and their callbacks never run; later requests are ignored by
// the stopped worker. The core itself stays, so the status and settings can still be read.
void OverlayAdService::Shutdown() {
    core_->worker.Stop();
}

void OverlayAdService::WaitIdle() {
    core_->worker.WaitIdle();
}

AdOverlay& OverlayAdService::overlay() {
    return *core_->overlay;
}

const AdServiceSettings& OverlayAdService::settings() const {
    return core_->settings;
}

void OverlayAdService::Initialize(InitCallback onComplete) {
    core_->worker.Schedule(core_->delay(), [onComplete] {
        if (onComplete) onComplete();
    });
}

void OverlayAdService::UpdateConsentInfo(const ConsentRequestParameters& request,
                                         ErrorCallback onUpdated) {
    // Counted here rather than in the job, because the failure counts belong to the calling
    // thread; the job gets only the result.
    bool fail = core_->Fails(AdOperation::ConsentInfo);
    Core* core = core_.get();  // jobs never outlive the worker, which the core stops first
    core_->worker.Schedule(core_->delay(), [core, request, fail, onUpdated] {
        if (fail) {
            if (onUpdated) onUpdated(SimulatedFailure("Consent information update"));
            return;
        }
        ConsentStatus status;
        bool form = true;
        // The first match wins: the under-age tag outranks a stored answer, and a preset answer is
        // found before the file is read.
        if (request.tagForUnderAgeOfConsent) {
            // Children are not asked; they get only non-personalised adverts.
            status = ConsentStatus::NotRequired;
            form = false;
        } else if (core->settings.presetConsent != AdServiceSettings::PresetConsent::None ||
                   core->store.Load() != ConsentStore::Answer::None) {
            status = ConsentStatus::Obtained;
        } else if (request.consentDebugSettings.debugGeography == DebugGeography::NotEEA) {
            status = ConsentStatus::NotRequired;
        } else {
            // Where the player is cannot be known here, so everyone outside a "not EEA" test
            // setting is asked.
            status = ConsentStatus::Required;
        }
        // Both values are set before the callback, so it can already query the new status and form
        // availability.
        core->status = status;
        core->formAvailable = form;
        if (onUpdated) onUpdated(std::nullopt);
    });
}

bool OverlayAdService::IsConsentFormAvailable() const {
    return core_->formAvailable;
}

ConsentStatus OverlayAdService::GetConsentStatus() const {
    return core_->status;
}

void OverlayAdService::LoadConsentForm(ConsentFormCallback onLoaded) {
    bool fail = core_->Fails(AdOperation::ConsentForm);
    core_->worker.Schedule(core_->delay(), [fail, onLoaded] {
        if (!onLoaded) return;
        if (fail)
            onLoaded(nullptr, SimulatedFailure("Consent form load"));
        else
            onLoaded(std::make_shared<OverlayConsentForm>(), std::nullopt);
    });
}

void OverlayAdService::ShowConsentForm(const std::shared_ptr<ConsentForm>& form,
                                       ErrorCallback onDismissed) {
    // The cast also yields null for a null form, so that case gets the same error, delivered
    // through the worker.
    if (!dynamic_cast<OverlayConsentForm*>(form.get())) {
        core_->worker.Schedule(0, [onDismissed] {
            if (onDismissed) onDismissed(AdError{"No consent form of this service to show"});
        });
        return;
    }
    // The core owns the overlay, so a strong pointer in the overlay's callback would keep the core
    // alive through itself. If the service has gone by the time the player answers, nothing is
    // saved, but onDismissed still runs.
    std::weak_ptr<Core> weak = core_;
    core_->overlay->ShowConsent(
        [weak, onDismissed](bool personalised) {
            if (auto core = weak.lock()) {
                core->store.Save(personalised ? ConsentStore::Answer::Personalised
                                              : ConsentStore::Answer::NonPersonalised);
                core->status =
                    ConsentStatus::Obtained;  // for this run even if it could not be kept
            }
            if (onDismissed) onDismissed(std::nullopt);
        },
        [onDismissed] {
            // This path reports no error either, but leaves the status and the stored answer as
            // they were.
            if (onDismissed) onDismissed(std::nullopt);
        });
}

void OverlayAdService::LoadInterstitialAd(const std::string& unitId, const AdRequest&,
                                          InterstitialCallback onLoaded) {
    // Settled at request time, so failures and fills follow the order of requests. The callback
    // gets either an advert or a problem, the other being empty.
    MaybeAdError problem = LoadProblem(*core_, unitId, AdOperation::InterstitialLoad);
    std::shared_ptr<InterstitialAd> ad;
    if (!problem) ad = std::make_shared<OverlayInterstitialAd>(core_);
    core_->worker.Schedule(core_->delay(), [ad, problem, onLoaded] {
        if (onLoaded) onLoaded(ad, problem);
    });
}

void OverlayAdService::LoadRewardedAd(const std::string& unitId, const AdRequest&,
                                      RewardedCallback onLoaded) {
    MaybeAdError problem = LoadProblem(*core_, unitId, AdOperation::RewardedLoad);
    std::shared_ptr<RewardedAd> ad;
    if (!problem) ad = std::make_shared<OverlayRewardedAd>(core_);
    // The job shares ownership of the advert, so one the callback does not keep is released along
    // with the job.
    core_->worker.Schedule(core_->delay(), [ad, problem, onLoaded] {
        if (onLoaded) onLoaded(ad, problem);
    });
}

}  // namespace game
