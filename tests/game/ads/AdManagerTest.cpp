/*
 * Drives the advert gateway against a fake service and checks what it requests, shows, pays, saves
 * and logs. The fake keeps the callback of each request in a list, and a test plays the service's
 * answer by calling one, directly or through the Fill and Fail helpers. The gateway acts on an
 * answer only in a later frame on the main thread, so an answer is followed by RunFrame before its
 * effect is checked. Results are read from the static Informations state, the fake's lists, the
 * log, and a fake scene controller that records the calls it gets.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "game/ads/AdManager.h"
#include "game/state/Informations.h"
#include "game/state/SaveManager.h"
#include "tests/engine/EngineFixture.h"
#include "tests/game/ads/FakeAdService.h"
#include "tests/game/ads/TempFolder.h"

using namespace game;
using engine::GameObject;
using engine::LogLevel;

namespace {

// Stands in for a scene controller: records what the gateway tells it.
class FakeController : public engine::Component {
  public:
    // The three lists grow together, one entry for each call, so the same index describes the same
    // call.
    std::vector<std::string> calls;
    // The flag as it stood during the call, which shows whether the gateway changed it before or
    // after refreshing the controller.
    std::vector<bool> interstitialReadyAtCall;
    std::vector<std::thread::id> threads;
};

// The clock is pinned to this moment, so the time stamped on a reward can be compared exactly.
const engine::DateTime kNow =
    engine::DateTime::FromParts(2026, 3, 14, 12, 0, 0, engine::DateTime::Kind::Local);

class AdManagerTest : public EngineTest {
  protected:
    // Informations, SaveManager and the service factory are static and outlive a test, so they are
    // set up afresh here.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Folders::SetPersistentData(folder.path());
        engine::Clock::SetOverride([] { return kNow; });
        service = std::make_shared<fake::Service>();
        // Hands out the same fake on every call, so the test and the gateway share it; the counter
        // shows how often a gateway asked for a service.
        AdManager::SetServiceFactory([this] {
            ++servicesMade;
            return service;
        });
        // The gateway reaches the controller through this function, registered under a scene
        // object's name. Returning false says that the object has no controller to call.
        AdManager::RegisterSceneController(
            "PlaySceneManager", [](GameObject& o, AdManager::SceneCall call) {
                auto* c = o.GetComponent<FakeController>();
                if (!c) return false;
                c->calls.push_back(call == AdManager::SceneCall::UpdateGoldUI ? "UpdateGoldUI"
                                                                              : "RewardedAdEarned");
                c->interstitialReadyAtCall.push_back(Informations::InterstitialAdReady);
                c->threads.push_back(std::this_thread::get_id());
                return true;
            });
        Informations::ResetToProcessStart();
        SaveManager::ResetForTests();
        // Starts true so that a test can see a paid reward turn it false and an unpaid one leave
        // it alone.
        Informations::RewardedAdReady = true;
    }
    // The engine is torn down while the factory and the clock are still in place. Both are then
    // cleared, because the factory captures this fixture and must not be called after it is gone.
    void TearDown() override {
        EngineTest::TearDown();
        AdManager::SetServiceFactory({});
        engine::Clock::SetOverride({});
    }

    // On return the consent request is out but unanswered; a test answers it through
    // consentUpdates[0].
    AdManager* MakeManager() {
        auto* m = GameObject::Create("Gateway")->AddComponent<AdManager>();
        eng->RunFrame();  // Start: initialise and ask for consent information
        return m;
    }
    // The object's name has to match the one registered in SetUp, or the gateway's calls will not
    // reach this controller.
    FakeController* MakeController() {
        return GameObject::Create("PlaySceneManager")->AddComponent<FakeController>();
    }
    // Tells only that a save file was written; what it holds has to be checked by loading it.
    bool Saved() const { return engine::FileExists(folder.file("GameData.obi")); }

    TempFolder folder;
    std::shared_ptr<fake::Service> service;
    // SetUp does not reset this, so it keeps counting in a test that runs SetUp again.
    int servicesMade = 0;
};

}  // namespace

TEST_F(AdManagerTest, StartsTheServiceAndAsksForConsentInformation) {
    AdManager* m = MakeManager();
    EXPECT_EQ(AdManager::instance, m);
    EXPECT_EQ(service->initialised, 1);
    ASSERT_EQ(service->consentRequests.size(), 1u);
    const auto& request = service->consentRequests[0];
    EXPECT_FALSE(request.tagForUnderAgeOfConsent);
    EXPECT_EQ(request.consentDebugSettings.debugGeography, DebugGeography::EEA);
    EXPECT_TRUE(request.consentDebugSettings.testDeviceHashedIds.empty());
    // Adverts are not asked for by the gateway itself: start-up does that.
    EXPECT_TRUE(service->interstitialLoads.empty());
    EXPECT_TRUE(service->rewardedLoads.empty());
    EXPECT_EQ(m->InterstitialUnitID, NV_AD_UNIT_INTERSTITIAL);
    EXPECT_EQ(m->RewardedUnitID, NV_AD_UNIT_REWARDED);
}

// The duplicate must drop out before it asks the factory for a service; otherwise servicesMade
// would be 2 and consent would be requested twice.
TEST_F(AdManagerTest, ASecondGatewayRemovesItselfAndLeavesTheFirst) {
    AdManager* first = MakeManager();
    GameObject* other = GameObject::Create("Gateway2");
    other->AddComponent<AdManager>();
    eng->RunFrame();
    EXPECT_EQ(AdManager::instance, first);
    EXPECT_EQ(other->GetComponent<AdManager>(), nullptr);
    EXPECT_FALSE(other->destroyed());  // only the component goes
    EXPECT_EQ(servicesMade, 1);
    EXPECT_EQ(service->initialised, 1);
    EXPECT_EQ(service->consentRequests.size(), 1u);
}

// Each round is a load, then a show if consent is still required, and a dismissal starts the next
// round. Two rounds while required and one after the answer give three loads but only two shows.
TEST_F(AdManagerTest, ConsentFormIsShownOnlyWhileRequiredAndAgainAfterADismissal) {
    MakeManager();
    // An empty error means that the step succeeded.
    service->consentUpdates[0](std::nullopt);
    eng->RunFrame();
    ASSERT_EQ(service->formLoads.size(), 1u);
    service->formLoads[0](std::make_shared<fake::Form>(), std::nullopt);
    eng->RunFrame();
    ASSERT_EQ(service->formShows.size(), 1u);
    // Dismissed while still required: a fresh form is loaded and shown again.
    service->formShows[0](std::nullopt);
    eng->RunFrame();
    ASSERT_EQ(service->formLoads.size(), 2u);
    service->formLoads[1](std::make_shared<fake::Form>(), std::nullopt);
    eng->RunFrame();
    ASSERT_EQ(service->formShows.size(), 2u);
    // Answered: loaded once more, but no longer shown.
    service->status = ConsentStatus::Obtained;
    service->formShows[1](std::nullopt);
    eng->RunFrame();
    ASSERT_EQ(service->formLoads.size(), 3u);
    service->formLoads[2](std::make_shared<fake::Form>(), std::nullopt);
    eng->RunFrame();
    EXPECT_EQ(service->formShows.size(), 2u);
}

TEST_F(AdManagerTest, ConsentErrorsAreLoggedAndEndTheFlow) {
    struct Case {
        const char* name;
        // With -1 no step fails: that case ends early because no form is available.
        int failAt;  // 0 info update, 1 form load, 2 form shown
        bool formAvailable;
        // How far the flow gets. After a show error loads stays at 1, whereas a dismissal without
        // an error would load another form.
        size_t loads, shows;
        const char* logged;
    };
    const Case cases[] = {
        {"info error", 0, true, 0, 0, "no network"},
        {"no form", -1, false, 0, 0, nullptr},
        {"load error", 1, true, 1, 0, "no network"},
        {"show error", 2, true, 1, 1, "no network"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has already run SetUp once and will run TearDown after the last case,
        // so tearing down first keeps the pairs balanced and gives each case a new service.
        TearDown();
        SetUp();
        // Created after SetUp, so it holds only this case's entries; the case without a form
        // relies on that when it expects an empty log.
        engine::LogCapture log;
        service->formAvailable = c.formAvailable;
        MakeManager();
        auto error = [&](int step) {
            return step == c.failAt ? MaybeAdError(AdError{"no network"}) : std::nullopt;
        };
        service->consentUpdates[0](error(0));
        eng->RunFrame();
        // A step is answered only if the gateway got that far; in the cases that stop earlier the
        // list is empty and has no callback to call.
        if (!service->formLoads.empty()) {
            service->formLoads[0](c.failAt == 1 ? nullptr : std::make_shared<fake::Form>(),
                                  error(1));
            eng->RunFrame();
        }
        if (!service->formShows.empty()) {
            service->formShows[0](error(2));
            eng->RunFrame();
        }
        EXPECT_EQ(service->formLoads.size(), c.loads);
        EXPECT_EQ(service->formShows.size(), c.shows);
        if (c.logged)
            EXPECT_TRUE(log.Contains(c.logged, LogLevel::Error));
        else
            EXPECT_TRUE(log.entries().empty());
    }
}

// Follows one interstitial through its whole life: missing, requested, loaded, shown, closed and
// requested again.
TEST_F(AdManagerTest, InterstitialNotReadyLogsAndRequestsThenShowsOnceLoaded) {
    AdManager* m = MakeManager();
    FakeController* controller = MakeController();
    engine::LogCapture log;
    m->ShowInterstitialAd();
    EXPECT_TRUE(log.Contains("Interstitial ad is not ready yet.", LogLevel::Error));
    ASSERT_EQ(service->interstitialUnits.size(), 1u);
    EXPECT_EQ(service->interstitialUnits[0], NV_AD_UNIT_INTERSTITIAL);
    EXPECT_FALSE(Informations::InterstitialAdReady);

    auto ad = service->FillInterstitial();
    EXPECT_FALSE(Informations::InterstitialAdReady);  // not before the main thread has it
    eng->RunFrame();
    EXPECT_TRUE(Informations::InterstitialAdReady);
    EXPECT_EQ(m->heldInterstitialAd(), ad);
    ASSERT_FALSE(controller->calls.empty());
    EXPECT_EQ(controller->calls.back(), "UpdateGoldUI");
    EXPECT_TRUE(controller->interstitialReadyAtCall.back());  // refreshed after the flag

    m->ShowInterstitialAd();
    EXPECT_EQ(ad->shows, 1);
    // Still the one request from before: showing a held advert does not ask for another until it
    // closes.
    EXPECT_EQ(service->interstitialLoads.size(), 1u);

    // Closed: a new request at once, and the gift hides until it is loaded.
    ad->Close();
    eng->RunFrame();
    EXPECT_TRUE(ad->destroyed);
    EXPECT_EQ(m->heldInterstitialAd(), nullptr);
    EXPECT_EQ(service->interstitialLoads.size(), 2u);
    EXPECT_FALSE(Informations::InterstitialAdReady);
    // The last refresh already saw the flag down, so the controller can hide the gift during that
    // same call.
    EXPECT_FALSE(controller->interstitialReadyAtCall.back());
}

// A failed show is treated like a close: the advert is given up, the flag goes down and a second
// request follows.
TEST_F(AdManagerTest, InterstitialThatFailsToShowIsLoggedAndReplaced) {
    AdManager* m = MakeManager();
    engine::LogCapture log;
    m->LoadInterstitialAd();
    auto ad = service->FillInterstitial();
    eng->RunFrame();
    m->ShowInterstitialAd();
    ad->Fail("screen busy");
    eng->RunFrame();
    EXPECT_TRUE(
        log.Contains("Interstitial ad failed to open full screen content with error : "
                     "screen busy",
                     LogLevel::Error));
    EXPECT_EQ(service->interstitialLoads.size(), 2u);
    EXPECT_FALSE(Informations::InterstitialAdReady);
}

// The wait starts at InterstitialRetryFirstDelay, doubles after each failure and stops growing at
// InterstitialRetryMaxDelay. With a first delay d the waits are d, 2d, 4d and so on up to the
// limit.
TEST_F(AdManagerTest, FailedInterstitialLoadIsAskedAgainAfterAGrowingWait) {
    AdManager* m = MakeManager();
    engine::LogCapture log;
    m->LoadInterstitialAd();
    float expectedWait = AdManager::InterstitialRetryFirstDelay;
    for (int failure = 0; failure < 6; ++failure) {
        SCOPED_TRACE(failure);
        // Counted before the failure, so a retry made at once would end the wait below immediately
        // and fail the check on the elapsed time.
        size_t before = service->interstitialLoads.size();
        service->FailInterstitial("No fill");
        eng->RunFrame();
        EXPECT_TRUE(log.Contains("interstitial ad failed to load an ad with error : No fill",
                                 LogLevel::Error));
        EXPECT_FALSE(Informations::InterstitialAdReady);
        // No new request right away: only after the wait, in real time (a paused game too).
        engine::Time::timeScale = 0;
        double start = engine::Time::unscaledTime;
        // The limit is 6000 frames, 100 seconds at 60 frames a second, so
        // InterstitialRetryMaxDelay has to stay below that for this test to pass.
        eng->RunUntil([&] { return service->interstitialLoads.size() > before; }, 100 * 60);
        // Restored before the assertion, which leaves the test when it fails and would otherwise
        // leave time stopped.
        engine::Time::timeScale = 1;
        ASSERT_EQ(service->interstitialLoads.size(), before + 1);
        EXPECT_NEAR(engine::Time::unscaledTime - start, expectedWait, 0.05);
        expectedWait = std::min(expectedWait * 2, AdManager::InterstitialRetryMaxDelay);
    }
    // A success starts the waits from the beginning again.
    service->FillInterstitial();
    eng->RunFrame();
    EXPECT_TRUE(Informations::InterstitialAdReady);
    EXPECT_FALSE(m->InterstitialRetryPending());
    EXPECT_FLOAT_EQ(m->NextInterstitialRetryDelay(), AdManager::InterstitialRetryFirstDelay);
}

TEST_F(AdManagerTest, ARequestMadeMeanwhileReplacesThePendingRetry) {
    AdManager* m = MakeManager();
    m->LoadInterstitialAd();
    service->FailInterstitial("No fill");
    eng->RunFrame();
    ASSERT_TRUE(m->InterstitialRetryPending());
    m->ShowInterstitialAd();  // the gift asks: a request now
    EXPECT_FALSE(m->InterstitialRetryPending());
    EXPECT_EQ(service->interstitialLoads.size(), 2u);
    auto ad = service->FillInterstitial();
    eng->RunFrame();
    // Longer than the longest possible wait, so a retry that was still pending would have fired by
    // now and made a third request.
    RunGameSeconds(AdManager::InterstitialRetryMaxDelay + 1);
    EXPECT_EQ(service->interstitialLoads.size(), 2u);  // the loaded advert stays
    EXPECT_EQ(m->heldInterstitialAd(), ad);
}

TEST_F(AdManagerTest, OverlappingLoadsKeepTheNewestAdvertAndReleaseTheOther) {
    AdManager* m = MakeManager();
    m->LoadInterstitialAd();
    m->ShowInterstitialAd();  // not ready: a second request while the first is out
    auto first = std::make_shared<fake::Interstitial>();
    auto second = std::make_shared<fake::Interstitial>();
    // Both answers arrive before the frame runs. The later one ends up held, and the earlier
    // advert has to be destroyed because nothing will show it.
    service->interstitialLoads[0](first, std::nullopt);
    service->interstitialLoads[1](second, std::nullopt);
    eng->RunFrame();
    EXPECT_EQ(m->heldInterstitialAd(), second);
    EXPECT_TRUE(first->destroyed);
    EXPECT_FALSE(second->destroyed);
    EXPECT_TRUE(Informations::InterstitialAdReady);
}

// The payment, the time stamp, the flag, the save and the next request all follow from the reward,
// before the advert is closed.
TEST_F(AdManagerTest, ARewardedVideoPaysOnceStampsSavesAndLoadsTheNext) {
    AdManager* m = MakeManager();
    FakeController* controller = MakeController();
    Informations::TotalGold = 20;
    m->LoadRewardedAd();
    ASSERT_EQ(service->rewardedUnits.size(), 1u);
    EXPECT_EQ(service->rewardedUnits[0], NV_AD_UNIT_REWARDED);
    auto ad = service->FillRewarded();
    eng->RunFrame();
    EXPECT_EQ(m->heldRewardedAd(), ad);
    EXPECT_TRUE(Informations::RewardedAdReady);  // the gateway never sets it

    m->ShowRewardedAd();
    ASSERT_EQ(ad->shows, 1);
    ad->Earn();
    ad->Earn();  // a service reporting twice still pays once
    eng->RunFrame();
    // The starting 20 plus a reward of 150 gives 170; paying for both reports would give 320.
    EXPECT_EQ(Informations::TotalGold, 20 + 150);
    EXPECT_EQ(Informations::RewardedAd_LastCollectedTime, kNow);
    EXPECT_FALSE(Informations::RewardedAdReady);
    // Exactly one call: loading a rewarded video does not refresh the controller, and the second
    // report adds nothing.
    EXPECT_EQ(controller->calls, (std::vector<std::string>{"RewardedAdEarned"}));
    {
        // What was saved is the paid state.
        Informations::ResetToProcessStart();
        ASSERT_EQ(SaveManager::LoadGame().status, LoadGameResult::Status::Loaded);
        EXPECT_EQ(Informations::TotalGold, 170);
        EXPECT_FALSE(Informations::RewardedAdReady);
        EXPECT_EQ(Informations::RewardedAd_LastCollectedTime.ticks, kNow.ticks);
    }
    EXPECT_EQ(service->rewardedLoads.size(), 2u);  // the next video, at once
    EXPECT_TRUE(ad->destroyed);

    ad->Close();  // and another request when the advert closes
    eng->RunFrame();
    // One request from the test, one on payment and one on closing; the close pays nothing more.
    EXPECT_EQ(service->rewardedLoads.size(), 3u);
    EXPECT_EQ(Informations::TotalGold, 170);
}

// Without a reward report the flag keeps its value from SetUp, no gold is added and no save file
// is written, but the next video is still requested.
TEST_F(AdManagerTest, ARewardedVideoClosedEarlyPaysNothingAndIsReplaced) {
    AdManager* m = MakeManager();
    m->LoadRewardedAd();
    auto ad = service->FillRewarded();
    eng->RunFrame();
    m->ShowRewardedAd();
    ad->Close();
    eng->RunFrame();
    EXPECT_EQ(Informations::TotalGold, 0);
    EXPECT_TRUE(Informations::RewardedAdReady);
    EXPECT_FALSE(Saved());
    EXPECT_EQ(service->rewardedLoads.size(), 2u);
}

TEST_F(AdManagerTest, RewardedWithoutAnAdvertOnlyRequestsAndFailuresAreLogged) {
    AdManager* m = MakeManager();
    engine::LogCapture log;
    m->ShowRewardedAd();
    EXPECT_EQ(service->rewardedLoads.size(), 1u);
    EXPECT_TRUE(log.entries().empty());  // quietly, unlike the interstitial
    service->rewardedLoads[0](nullptr, AdError{"No fill"});
    eng->RunFrame();
    EXPECT_TRUE(
        log.Contains("Rewarded ad failed to load an ad with error : No fill", LogLevel::Error));
    // Game time for a retry to show itself: unlike interstitials, a failed rewarded load is not
    // repeated by a timer.
    RunGameSeconds(100);
    EXPECT_EQ(service->rewardedLoads.size(), 1u);  // retried only when the player asks

    m->ShowRewardedAd();
    auto ad = service->FillRewarded();
    eng->RunFrame();
    m->ShowRewardedAd();
    ad->Fail("busy");
    eng->RunFrame();
    EXPECT_TRUE(log.Contains("Rewarded ad failed to open full screen content with error : busy",
                             LogLevel::Error));
    // The first show without an advert, the second one after the failed load, and the replacement
    // for the advert that would not open.
    EXPECT_EQ(service->rewardedLoads.size(), 3u);
    EXPECT_EQ(Informations::TotalGold, 0);
}

TEST_F(AdManagerTest, AnswersFromAnotherThreadAreHandledOnTheMainThread) {
    AdManager* m = MakeManager();
    FakeController* controller = MakeController();
    m->LoadInterstitialAd();
    m->LoadRewardedAd();
    // Drops whatever earlier frames recorded, so that the thread count at the end covers only the
    // answers below.
    controller->calls.clear();
    controller->threads.clear();
    std::shared_ptr<fake::Rewarded> rewarded;
    // The callbacks run off the main thread here, and the checks that follow need them to have
    // finished, since they read the advert assigned inside.
    fake::FromAnotherThread([&] {
        service->FillInterstitial();
        rewarded = service->FillRewarded();
    });
    EXPECT_FALSE(Informations::InterstitialAdReady);
    EXPECT_EQ(m->heldRewardedAd(), nullptr);
    eng->RunFrame();
    EXPECT_TRUE(Informations::InterstitialAdReady);
    EXPECT_EQ(m->heldRewardedAd(), rewarded);
    m->ShowRewardedAd();
    fake::FromAnotherThread([&] { rewarded->Earn(); });
    // The reward has been reported but not yet paid: gold changes only when the next frame handles
    // the report.
    EXPECT_EQ(Informations::TotalGold, 0);
    eng->RunFrame();
    EXPECT_EQ(Informations::TotalGold, 150);
    // One refresh for the loaded interstitial and one for the earned reward; the loaded rewarded
    // video makes no call.
    ASSERT_EQ(controller->threads.size(), 2u);
    for (auto id : controller->threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(AdManagerTest, AnswersWithNoSceneControllerStillKeepTheirState) {
    // Start-up and scene changes: no controller to refresh, the real work is done anyway.
    AdManager* m = MakeManager();
    m->LoadInterstitialAd();
    auto interstitial = service->FillInterstitial();
    m->LoadRewardedAd();
    auto rewarded = service->FillRewarded();
    eng->RunFrame();
    EXPECT_TRUE(Informations::InterstitialAdReady);
    EXPECT_EQ(m->heldInterstitialAd(), interstitial);
    m->ShowRewardedAd();
    rewarded->Earn();
    eng->RunFrame();
    EXPECT_EQ(Informations::TotalGold, 150);
    EXPECT_FALSE(Informations::RewardedAdReady);
    EXPECT_TRUE(Saved());
    EXPECT_EQ(service->rewardedLoads.size(), 2u);

    // A menu flag with no menu controller registered or open: nothing is called, nothing lost.
    Informations::CurrentlyInMenuScene = true;
    FakeController* play = MakeController();
    interstitial->Close();
    eng->RunFrame();
    EXPECT_TRUE(play->calls.empty());
    EXPECT_EQ(service->interstitialLoads.size(), 2u);
    EXPECT_FALSE(Informations::InterstitialAdReady);
}

// The fixture still holds the service after the gateway is destroyed, so a late answer can arrive;
// it must neither reach the dead component nor raise the ready flag.
TEST_F(AdManagerTest, AnswersArrivingAfterTheGatewayWentAreDropped) {
    AdManager* m = MakeManager();
    m->LoadInterstitialAd();
    GameObject::Destroy(&m->gameObject());
    eng->RunFrame();
    EXPECT_EQ(AdManager::instance, nullptr);
    EXPECT_TRUE(service->shutDown);
    service->FillInterstitial();
    eng->RunFrame();
    EXPECT_FALSE(Informations::InterstitialAdReady);
}
