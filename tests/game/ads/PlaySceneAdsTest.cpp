#include "game/ads/AdManager.h"
#include "game/ads/AdOverlay.h"
#include "game/ads/AdOverlayView.h"
#include "game/scenes/GameContent.h"
#include "tests/game/ads/FakeAdService.h"
#include "tests/game/play/PlaySceneFixture.h"

// The play scene's gold rewards through the advertising gateway.
namespace {
class PlaySceneAdsTest : public PlaySceneTest {
  protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        game::RegisterGameContent();  // how the gateway reaches the play controller
        service = std::make_shared<fake::Service>();
        game::AdManager::SetServiceFactory([this] { return service; });
        // As at start-up: the gateway and the overlay exist before the play scene.
        engine::GameObject* o = engine::GameObject::Create("DontDestroy");
        engine::GameObject::DontDestroyOnLoad(o);
        gateway = o->AddComponent<game::AdManager>();
        overlay = std::make_shared<game::AdOverlay>();
        game::AdOverlayView::Create(overlay);
        Open({Row({{1, 999}})}, 10);
    }
    void TearDown() override {
        PlaySceneTest::TearDown();
        game::AdManager::SetServiceFactory({});
    }

    std::shared_ptr<fake::Service> service;
    game::AdManager* gateway = nullptr;
    std::shared_ptr<game::AdOverlay> overlay;
};
}  // namespace

TEST_F(PlaySceneAdsTest, TheGiftShowsOnceAnInterstitialIsLoadedAndShowsItWhenTaken) {
    // The play screen provides the gift's control; a stand-in while it is not built in.
    if (!manager->GetGoldContainer)
        manager->GetGoldContainer = engine::GameObject::Create("GetGoldContainer");
    gateway->LoadInterstitialAd();
    eng->RunFrame();
    EXPECT_FALSE(manager->GetGoldContainer->activeSelf());
    auto ad = service->FillInterstitial();
    eng->RunFrame();
    EXPECT_TRUE(manager->GetGoldContainer->activeSelf());  // refreshed by the gateway

    const int gold = Informations::TotalGold;
    manager->GetGold();
    manager->GetGold();  // a second tap finds the gift taken
    EXPECT_EQ(ad->shows, 1);
    EXPECT_EQ(Informations::TotalGold, gold + 50);
    EXPECT_FALSE(manager->GetGoldContainer->activeSelf());
    ad->Close();
    eng->RunFrame();
    EXPECT_EQ(service->interstitialLoads.size(), 2u);
}

TEST_F(PlaySceneAdsTest, TheVideoOfferAsksTheGatewayAndItsRewardReachesTheScene) {
    manager->AdPopUp_OpenClose(true);
    manager->ShowRewardedAd();  // nothing loaded: only a request, nothing paid
    EXPECT_EQ(service->rewardedLoads.size(), 1u);
    EXPECT_EQ(Informations::TotalGold, 0);
    auto ad = service->FillRewarded();
    eng->RunFrame();
    manager->AdPopUp_OpenClose(true);
    manager->ShowRewardedAd();
    ASSERT_EQ(ad->shows, 1);
    EXPECT_FALSE(manager->UIOpen);
    ad->Earn();
    eng->RunFrame();
    EXPECT_EQ(Informations::TotalGold, 150);
    ASSERT_NE(manager->RewardedAdButton, nullptr);
    EXPECT_FALSE(manager->RewardedAdButton->activeSelf()) << "the offer waits for its next turn";
}

TEST_F(PlaySceneAdsTest, TouchesOnACoveringAdvertDoNotAimOrLaunch) {
    overlay->ShowInterstitial(3, [] {});
    eng->RunFrame();
    ASSERT_TRUE(game::AdOverlayView::Covering());
    AimAndRelease(60);
    EXPECT_TRUE(manager->CanLaunch);
    EXPECT_FALSE(manager->VolleyLaunching());
    EXPECT_FALSE(manager->Trajectory_Started);
    // Nor does the back key that answers the overlay pause the game beneath.
    overlay->ShowConsent([](bool) {}, [] {});
    overlay->Close();  // (the interstitial is still counting down: the form waits)
    engine::Input::InjectKeyDown(engine::Key::Escape);
    eng->RunFrame();
    ASSERT_NE(manager->PauseMenuContainer, nullptr);
    EXPECT_FALSE(manager->PauseMenuContainer->activeSelf());
    // Once it has gone the same touch launches.
    eng->RunFrames(200);
    overlay->Close();
    overlay->Dismiss();  // the form
    eng->RunFrame();
    EXPECT_FALSE(game::AdOverlayView::Covering());
    AimAndRelease(60);
    EXPECT_FALSE(manager->CanLaunch);
}

TEST_F(PlaySceneAdsTest, APressThatBeganOnACoverDoesNotLaunchOnceItHasGone) {
    overlay->ShowConsent([](bool) {}, [] {});
    eng->RunFrame();
    ASSERT_TRUE(game::AdOverlayView::Covering());
    Press(ScreenAt(60));
    overlay->Dismiss();
    eng->RunFrames(60);  // the finger stays down while the form goes
    ASSERT_FALSE(game::AdOverlayView::Covering());
    Press(ScreenAt(70));
    Release(ScreenAt(70));
    EXPECT_TRUE(manager->CanLaunch);
    EXPECT_FALSE(manager->VolleyLaunching());
}
