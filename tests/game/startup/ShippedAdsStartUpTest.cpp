#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "game/ads/AdOverlay.h"
#include "game/ads/AdServiceSettings.h"
#include "game/ads/OverlayAdService.h"
#include "game/ads/ShippedAdService.h"
#include "tests/game/startup/StartUpFixture.h"

using engine::GameObject;
using game::AdOverlay;

namespace {
class Recorder : public engine::Component {
  public:
    std::vector<std::thread::id> threads;
};

// Start-up with the advertising service this build ships, answering at once from its thread.
class ShippedAdsStartUpTest : public StartUpTest {
  protected:
    void SetUp() override {
        StartUpTest::SetUp();
        savedSettings_ = game::AdServiceSettings::Current();
        game::AdServiceSettings::Current().delaySeconds = 0;
        game::AdManager::SetServiceFactory({});
        game::AdManager::RegisterSceneController(
            "PlaySceneManager", [](GameObject& o, game::AdManager::SceneCall) {
                auto* r = o.GetComponent<Recorder>();
                if (!r) return false;
                r->threads.push_back(std::this_thread::get_id());
                return true;
            });
    }
    void TearDown() override {
        StartUpTest::TearDown();
        game::AdServiceSettings::Current() = savedSettings_;
    }
    game::OverlayAdService& Service() {
        return *dynamic_cast<game::OverlayAdService*>(game::AdManager::instance->service());
    }
    // Lets every answer asked for so far arrive, and the main thread take them.
    void Settle() {
        for (int i = 0; i < 8; ++i) {
            Service().WaitIdle();
            eng->RunFrame();
        }
    }

  private:
    game::AdServiceSettings savedSettings_;
    // The test assets hold no art for the overlay; its complaints stay out of the output.
    engine::LogCapture quiet_;
};
}  // namespace

TEST_F(ShippedAdsStartUpTest, AnswersFromTheServiceThreadAreTakenOnTheMainThread) {
    Launch();
    auto* recorder = GameObject::Create("PlaySceneManager")->AddComponent<Recorder>();
    Service().WaitIdle();  // the interstitial has arrived on the service's thread...
    EXPECT_FALSE(Informations::InterstitialAdReady);  // ...but only the main thread takes it
    eng->RunFrame();
    EXPECT_TRUE(Informations::InterstitialAdReady);
    ASSERT_FALSE(recorder->threads.empty());
    for (auto id : recorder->threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(ShippedAdsStartUpTest, ConsentIsAskedAtTheFirstStartAndNotAfterItWasAnswered) {
    Launch();
    Settle();
    AdOverlay& overlay = Service().overlay();
    ASSERT_EQ(overlay.kind(), AdOverlay::Kind::Consent);
    EXPECT_EQ(engine::Time::timeScale, 0);  // the game waits for the answer

    overlay.Dismiss();  // closed unanswered: asked again
    Settle();
    ASSERT_EQ(overlay.kind(), AdOverlay::Kind::Consent);

    overlay.Answer(true);
    Settle();
    EXPECT_FALSE(overlay.showing());
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_TRUE(engine::FileExists(data.file("AdConsent.txt")));

    Launch();
    Settle();
    EXPECT_EQ(Service().GetConsentStatus(), game::ConsentStatus::Obtained);
    EXPECT_FALSE(Service().overlay().showing());
    EXPECT_TRUE(Informations::InterstitialAdReady);
}

TEST_F(ShippedAdsStartUpTest, TheRewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    std::ofstream(data.file("AdConsent.txt")) << "personalised\n";
    Launch();
    RunGameSeconds(2.1);
    Settle();
    AdOverlay& overlay = Service().overlay();
    ASSERT_FALSE(overlay.showing());
    game::AdManager::instance->ShowRewardedAd();
    ASSERT_EQ(overlay.kind(), AdOverlay::Kind::Rewarded);
    eng->RunFrames(60);  // a second of it, then closed
    overlay.Close();
    Settle();
    EXPECT_EQ(Informations::TotalGold, 0);
    EXPECT_TRUE(Informations::RewardedAdReady);

    game::AdManager::instance->ShowRewardedAd();  // the replacement loaded meanwhile
    ASSERT_EQ(overlay.kind(), AdOverlay::Kind::Rewarded);
    eng->RunUntil([&] { return overlay.rewardEarned(); }, 60 * 30);
    Settle();
    EXPECT_EQ(Informations::TotalGold, 150);
    EXPECT_FALSE(Informations::RewardedAdReady);
    overlay.Close();
    Settle();
    EXPECT_EQ(Informations::TotalGold, 150);
}
