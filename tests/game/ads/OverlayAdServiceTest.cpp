/*
 * Tests the overlay-backed service with its real worker, overlay and consent file. A load or
 * consent request is answered on the worker thread, where the callback writes into Results; the
 * helpers call WaitIdle, so the answer is there when they return. What the player would do is
 * driven from the test's thread through Tick, Close, Dismiss and Answer on the service's overlay.
 * Tests change the settings before calling Make.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <thread>

#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "game/ads/OverlayAdService.h"
#include "tests/game/ads/TempFolder.h"

using namespace game;

namespace {

// Collects what the service reports, from whichever thread it reports on.
struct Results {
    // Guards the two lists, and the pointers below while a callback stores them. Tests read the
    // pointers without it, which relies on WaitIdle having returned first.
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    std::shared_ptr<InterstitialAd> interstitial;
    std::shared_ptr<RewardedAd> rewarded;
    std::shared_ptr<ConsentForm> form;

    void Add(std::string e) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(e));
        threads.push_back(std::this_thread::get_id());
    }
    // Empties the events, so the next check sees just what came after this one. The thread ids are
    // left in place, which lets a test look at them after taking the events.
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex);
        return std::exchange(events, {});
    }
};

std::string Describe(const MaybeAdError& e) {
    return e ? "error: " + e->message : "ok";
}

class OverlayAdServiceTest : public ::testing::Test {
  protected:
    // With no delay the answers are due at once and WaitIdle returns quickly.
    OverlayAdServiceTest() { settings.delaySeconds = 0; }

    std::unique_ptr<OverlayAdService> Make() {
        // Every service gets a new overlay but the same consent file, so an answer outlives the
        // service that stored it.
        return std::make_unique<OverlayAdService>(settings, std::make_shared<AdOverlay>(),
                                                  ConsentStore(folder.file("AdConsent.txt")));
    }
    void LoadInterstitial(OverlayAdService& s, const std::string& unit = "unit") {
        s.LoadInterstitialAd(unit, AdRequest{}, [this](auto ad, MaybeAdError e) {
            {
                // This lock has its own scope because Add takes the same mutex, which is not
                // recursive; holding it across the call would deadlock.
                std::lock_guard lock(r.mutex);
                r.interstitial = ad;
            }
            r.Add(std::string("interstitial ") + (ad ? "ad " : "none ") + Describe(e));
        });
        s.WaitIdle();
    }
    void LoadRewarded(OverlayAdService& s) {
        s.LoadRewardedAd("unit", AdRequest{}, [this](auto ad, MaybeAdError e) {
            {
                std::lock_guard lock(r.mutex);
                r.rewarded = ad;
            }
            r.Add(std::string("rewarded ") + (ad ? "ad " : "none ") + Describe(e));
        });
        s.WaitIdle();
    }
    // The debug geography defaults to the EEA, so consent is asked for unless a test says
    // otherwise.
    void UpdateConsent(OverlayAdService& s, DebugGeography geo = DebugGeography::EEA) {
        ConsentRequestParameters p;
        p.consentDebugSettings.debugGeography = geo;
        s.UpdateConsentInfo(p, [this](MaybeAdError e) { r.Add("consent info " + Describe(e)); });
        s.WaitIdle();
    }
    void LoadForm(OverlayAdService& s) {
        s.LoadConsentForm([this](auto form, MaybeAdError e) {
            {
                std::lock_guard lock(r.mutex);
                r.form = form;
            }
            r.Add("form " + Describe(e));
        });
        s.WaitIdle();
    }

    // Services are locals of the test body and are destroyed before these members, which their
    // callbacks write to. The adverts held in the results can therefore outlive their service.
    TempFolder folder;
    AdServiceSettings settings;
    Results r;
};

}  // namespace

TEST_F(OverlayAdServiceTest, AnswersArriveFromTheWorkerThread) {
    auto s = Make();
    bool initialised = false;
    // Not waited for here; the WaitIdle inside the load helpers covers it before the flag is read.
    s->Initialize([&] { initialised = true; });
    LoadInterstitial(*s);
    LoadRewarded(*s);
    EXPECT_TRUE(initialised);
    EXPECT_EQ(r.Take(), (std::vector<std::string>{"interstitial ad ok", "rewarded ad ok"}));
    for (auto id : r.threads) EXPECT_NE(id, std::this_thread::get_id());
    ASSERT_TRUE(r.interstitial && r.rewarded);
    EXPECT_TRUE(r.interstitial->CanShow());
}

TEST_F(OverlayAdServiceTest, FillRateAndFailureSettingsDecideLoads) {
    // The single failure is used up by the first load, so the second succeeds, with a fill rate of
    // 1 leaving nothing to chance. The third fails for its empty unit id, not through this
    // setting.
    settings.failures[static_cast<int>(AdOperation::InterstitialLoad)] = 1;  // the next one
    settings.fillRate = 1;
    auto s = Make();
    LoadInterstitial(*s);
    LoadInterstitial(*s);
    LoadInterstitial(*s, "");
    auto events = r.Take();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_NE(events[0].find("interstitial none error: Ad request failed"), std::string::npos);
    EXPECT_EQ(events[1], "interstitial ad ok");
    EXPECT_NE(events[2].find("ad unit id is empty"), std::string::npos);

    settings.failures = {};
    settings.fillRate = 0;
    auto empty = Make();
    LoadRewarded(*empty);
    EXPECT_EQ(r.Take(),
              (std::vector<std::string>{
                  "rewarded none error: No fill: no advert is available for this request"}));

    settings.fillRate = 0.5;
    // A fixed seed keeps the draws the same from run to run. Of 200 loads at 0.5 about 100 should
    // fill, with a standard deviation near 7, so the bounds of 60 and 140 are wide.
    settings.seed = 7;
    auto half = Make();
    for (int i = 0; i < 200; ++i) LoadRewarded(*half);
    int filled = 0;
    for (auto& e : r.Take()) filled += e == "rewarded ad ok";
    EXPECT_GT(filled, 60);
    EXPECT_LT(filled, 140);
}

TEST_F(OverlayAdServiceTest, AnInterstitialShowsOnceOnTheOverlayAndReportsItsClose) {
    auto s = Make();
    LoadInterstitial(*s);
    auto ad = r.interstitial;
    ad->OnAdFullScreenContentClosed([this] { r.Add("closed"); });
    ad->OnAdFullScreenContentFailed([this](const AdError& e) { r.Add("failed: " + e.message); });
    // Throws away the load's own event, so the next check sees just what the show reports.
    r.Take();
    ad->Show();
    EXPECT_FALSE(ad->CanShow());
    EXPECT_EQ(s->overlay().kind(), AdOverlay::Kind::Interstitial);
    // Close has no effect before the countdown ends, so all of it is ticked away first.
    s->overlay().Tick(s->settings().interstitialCountdown);
    s->overlay().Close();
    EXPECT_EQ(r.Take(), (std::vector<std::string>{"closed"}));
    ad->Show();  // a second show of the same advert fails, from the worker
    s->WaitIdle();
    EXPECT_EQ(r.Take(), (std::vector<std::string>{"failed: The ad has already been shown"}));
    EXPECT_FALSE(s->overlay().showing());
}

TEST_F(OverlayAdServiceTest, ARewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
    auto s = Make();
    // Both runs use one service, the early close first, so the second also shows that an unearned
    // video does not spoil the next.
    for (bool watched : {false, true}) {
        LoadRewarded(*s);
        auto ad = r.rewarded;
        ad->OnAdFullScreenContentClosed([this] { r.Add("closed"); });
        r.Take();
        ad->Show([this](const AdReward&) { r.Add("reward"); });
        // A full watch ticks the configured length in one step. The reward has to be reported
        // before the close, which is why it is inserted at the front of the expected list.
        s->overlay().Tick(watched ? s->settings().rewardedLength : 1.0f);
        s->overlay().Close();
        std::vector<std::string> expected = {"closed"};
        if (watched) expected.insert(expected.begin(), "reward");
        EXPECT_EQ(r.Take(), expected);
    }
}

TEST_F(OverlayAdServiceTest, ShowFailuresAndDestroyedAdvertsReportThroughTheFailedHandler) {
    settings.failures[static_cast<int>(AdOperation::RewardedShow)] = AdServiceSettings::kAlways;
    auto s = Make();
    LoadRewarded(*s);
    LoadInterstitial(*s);
    r.rewarded->OnAdFullScreenContentFailed([this](const AdError&) { r.Add("rewarded failed"); });
    r.interstitial->OnAdFullScreenContentFailed(
        [this](const AdError& e) { r.Add("interstitial failed: " + e.message); });
    r.Take();
    r.rewarded->Show([this](const AdReward&) { r.Add("reward"); });
    r.interstitial->Destroy();
    EXPECT_FALSE(r.interstitial->CanShow());
    r.interstitial->Show();
    s->WaitIdle();
    auto events = r.Take();
    // Sorted, so the check does not depend on which of the two failures was reported first.
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (std::vector<std::string>{"interstitial failed: The ad has been destroyed",
                                                "rewarded failed"}));
    EXPECT_FALSE(s->overlay().showing());
}

TEST_F(OverlayAdServiceTest, ConsentIsRequiredUntilAnsweredAndTheAnswerIsKept) {
    {
        // The inner scope destroys this service before the second one is made, so the answer can
        // pass between them only through the file.
        auto s = Make();
        // The status stays unknown, and no form is on offer, until a consent update has been
        // answered.
        EXPECT_EQ(s->GetConsentStatus(), ConsentStatus::Unknown);
        EXPECT_FALSE(s->IsConsentFormAvailable());
        UpdateConsent(*s);
        EXPECT_EQ(s->GetConsentStatus(), ConsentStatus::Required);
        EXPECT_TRUE(s->IsConsentFormAvailable());
        LoadForm(*s);
        ASSERT_TRUE(r.form);
        r.Take();
        s->ShowConsentForm(r.form, [this](MaybeAdError e) { r.Add("dismissed " + Describe(e)); });
        // A dismissal is reported as "ok", just like an answer, so the status is what tells them
        // apart. The same form can then be shown again.
        s->overlay().Dismiss();  // closed unanswered: still required
        EXPECT_EQ(s->GetConsentStatus(), ConsentStatus::Required);
        s->ShowConsentForm(r.form, [this](MaybeAdError e) { r.Add("dismissed " + Describe(e)); });
        EXPECT_EQ(s->overlay().kind(), AdOverlay::Kind::Consent);
        // A refusal is an answer too: the status becomes Obtained, and the file holds
        // NonPersonalised.
        s->overlay().Answer(false);
        EXPECT_EQ(s->GetConsentStatus(), ConsentStatus::Obtained);
        EXPECT_EQ(r.Take(), (std::vector<std::string>{"dismissed ok", "dismissed ok"}));
    }
    // A later run reads the answer and does not ask again.
    auto again = Make();
    UpdateConsent(*again);
    EXPECT_EQ(again->GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_EQ(ConsentStore(folder.file("AdConsent.txt")).Load(),
              ConsentStore::Answer::NonPersonalised);
}

TEST_F(OverlayAdServiceTest, ConsentOutsideTheEeaOrForChildrenIsNotRequired) {
    auto s = Make();
    UpdateConsent(*s, DebugGeography::NotEEA);
    EXPECT_EQ(s->GetConsentStatus(), ConsentStatus::NotRequired);
    ConsentRequestParameters child;
    // The under-age flag wins over the EEA geography, which on its own would make consent
    // required.
    child.tagForUnderAgeOfConsent = true;
    child.consentDebugSettings.debugGeography = DebugGeography::EEA;
    s->UpdateConsentInfo(child, [](MaybeAdError) {});
    s->WaitIdle();
    EXPECT_EQ(s->GetConsentStatus(), ConsentStatus::NotRequired);
    EXPECT_FALSE(s->IsConsentFormAvailable());
}

TEST_F(OverlayAdServiceTest, ADamagedConsentFileIsNamedAndAskedAgain) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the service is made.
    std::ofstream(folder.file("AdConsent.txt")) << "maybe\n";
    engine::LogCapture log;
    auto s = Make();
    UpdateConsent(*s);
    EXPECT_EQ(s->GetConsentStatus(), ConsentStatus::Required);
    EXPECT_TRUE(log.Contains(folder.file("AdConsent.txt"), engine::LogLevel::Error));
}

TEST_F(OverlayAdServiceTest, ConsentFailuresComeBackAsErrors) {
    settings.failures[static_cast<int>(AdOperation::ConsentInfo)] = 1;
    settings.failures[static_cast<int>(AdOperation::ConsentForm)] = 1;
    auto s = Make();
    UpdateConsent(*s);
    LoadForm(*s);
    auto events = r.Take();
    ASSERT_EQ(events.size(), 2u);
    // rfind with position 0 can match only at the start, so this tests a prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(events[0].rfind("consent info error: ", 0), 0u);
    EXPECT_EQ(events[1].rfind("form error: ", 0), 0u);
    EXPECT_FALSE(r.form);
    // A null form is reported through the dismissed callback, so a caller waiting for it still
    // gets an answer.
    s->ShowConsentForm(nullptr, [this](MaybeAdError e) { r.Add("dismissed " + Describe(e)); });
    s->WaitIdle();
    EXPECT_EQ(
        r.Take(),
        (std::vector<std::string>{"dismissed error: No consent form of this service to show"}));
}

TEST_F(OverlayAdServiceTest, NothingArrivesAfterShutdown) {
    settings.delaySeconds = 30;  // would answer long after the test
    auto s = Make();
    s->LoadInterstitialAd("unit", AdRequest{}, [this](auto, MaybeAdError) { r.Add("late"); });
    s->Shutdown();
    s->LoadRewardedAd("unit", AdRequest{}, [this](auto, MaybeAdError) { r.Add("late"); });
    // Has to return without waiting out the 30 seconds, since the shutdown dropped the first job
    // and the second load came too late to be queued.
    s->WaitIdle();
    // Destroyed before the check, so a callback run during destruction would be caught as well.
    s.reset();
    EXPECT_TRUE(r.Take().empty());
}

TEST_F(OverlayAdServiceTest, APresetAnswerCountsAsGivenAndIsNotWritten) {
    settings.presetConsent = AdServiceSettings::PresetConsent::NonPersonalised;
    auto s = Make();
    UpdateConsent(*s);
    EXPECT_EQ(s->GetConsentStatus(), ConsentStatus::Obtained);
    // The preset must leave no file behind, or a later run without it would read the answer as the
    // player's own.
    EXPECT_FALSE(engine::FileExists(folder.file("AdConsent.txt")));
}
