/*
 * Runs the view in a live engine: a test puts items on the shared overlay, runs frames so that the
 * view catches up, and taps through injected pointer input. It then checks the callbacks, whether
 * the view's root is active, and the global Time::timeScale, which the view holds at zero while an
 * item covers the game.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/ads/AdOverlay.h"
#include "game/ads/AdOverlayView.h"
#include "tests/engine/EngineFixture.h"

using namespace game;
using engine::Time;

namespace {
// The base SetUp comes first because the view is created inside the running engine. The test and
// the view share one overlay, while the view itself is a plain pointer that the fixture does not
// own.
class AdOverlayViewTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        overlay = std::make_shared<AdOverlay>();
        view = AdOverlayView::Create(overlay);
        eng->RunFrame();
    }
    // A tap as a finger makes it: down on one frame, up on the next.
    void Tap(engine::Vec2 screen) {
        engine::Input::InjectPointer(screen, true);
        eng->RunFrame();
        engine::Input::InjectPointer(screen, false);
        eng->RunFrame();
    }
    void TapButton(engine::Button* b) {
        // The rectangle is in canvas units and the pointer in screen units, so the centre is
        // converted. With x 100 and width 40 the tap lands at canvas x 120.
        auto r = b->gameObject().GetComponent<engine::RectTransform>()->worldRect();
        Tap(engine::Canvas::CanvasToScreen({r.x + r.width / 2, r.y + r.height / 2}));
    }
    engine::Vec2 Anywhere() const { return {20, 20}; }

    std::shared_ptr<AdOverlay> overlay;
    AdOverlayView* view = nullptr;
};
}  // namespace

TEST_F(AdOverlayViewTest, HiddenUntilSomethingIsShownAndThenCatchesEveryTouch) {
    EXPECT_FALSE(view->root()->activeSelf());
    // A press with nothing shown gives the baseline. It is released again so that the later press
    // counts as a new one.
    engine::Input::InjectPointer(Anywhere(), true);
    eng->RunFrame();
    EXPECT_FALSE(engine::UISystem::IsPointerOverUI());
    engine::Input::InjectPointer(Anywhere(), false);
    eng->RunFrame();

    int closed = 0;
    overlay->ShowInterstitial(1, [&] { ++closed; });
    eng->RunFrame();
    EXPECT_TRUE(view->root()->activeSelf());
    engine::Input::InjectPointer(Anywhere(), true);
    eng->RunFrame();
    EXPECT_TRUE(engine::UISystem::IsPointerOverUI());  // the game beneath ignores it
    engine::Input::InjectPointer(Anywhere(), false);
    eng->RunFrame();

    TapButton(view->closeButton());  // still counting down
    EXPECT_EQ(closed, 0);
    // The test never calls Tick, so the frames themselves have to move the countdown.
    eng->RunUntil([&] { return overlay->canClose(); }, 120);
    TapButton(view->closeButton());
    EXPECT_EQ(closed, 1);
    eng->RunFrame();
    EXPECT_FALSE(view->root()->activeSelf());
}

TEST_F(AdOverlayViewTest, FreezesTheGameAndGivesBackTheTimeScaleItLastAskedFor) {
    // A value other than 1, so that a scale reset to a fixed 1 could not pass for the one the game
    // asked for.
    Time::timeScale = 1.5f;
    overlay->ShowRewarded(
        0.5f, [] {}, [] {});
    eng->RunFrame();
    EXPECT_EQ(Time::timeScale, 0);
    double gameTime = Time::time;
    eng->RunFrames(10);
    EXPECT_EQ(Time::time, gameTime);
    // The game asks for another speed while covered (a scene starting): kept for later.
    Time::timeScale = 2;
    // Within one frame the view has to notice the nonzero scale, remember 2 in place of 1.5 and
    // set zero again.
    eng->RunFrame();
    EXPECT_EQ(Time::timeScale, 0);
    eng->RunFrames(40);  // the video plays on in real time
    EXPECT_TRUE(overlay->rewardEarned());
    TapButton(view->closeButton());
    eng->RunFrame();
    EXPECT_EQ(Time::timeScale, 2);

    // A game already paused stays paused.
    Time::timeScale = 0;
    overlay->ShowInterstitial(0, [] {});
    eng->RunFrame();
    TapButton(view->closeButton());
    eng->RunFrame();
    EXPECT_EQ(Time::timeScale, 0);
    // The scale is global, and the consent test expects to find 1 after its forms are gone.
    Time::timeScale = 1;
}

TEST_F(AdOverlayViewTest, ConsentButtonsAnswerAndEscapeDismisses) {
    std::vector<std::string> events;
    auto ask = [&] {
        overlay->ShowConsent([&](bool p) { events.push_back(p ? "yes" : "no"); },
                             [&] { events.push_back("dismissed"); });
        eng->RunFrame();
    };
    ask();
    TapButton(view->yesButton());
    ask();
    TapButton(view->noButton());
    ask();
    engine::Input::InjectKeyDown(engine::Key::Escape);
    eng->RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"yes", "no", "dismissed"}));
    // Escape has already dismissed the form. This frame lets the view see the empty overlay, hide
    // its root and give the time scale back.
    eng->RunFrame();
    EXPECT_FALSE(view->root()->activeSelf());
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(AdOverlayViewTest, SurvivesSceneChanges) {
    engine::SceneManager::Register("OverlayNext", [] { engine::GameObject::Create("Thing"); });
    overlay->ShowInterstitial(5, [] {});
    eng->RunFrame();
    engine::SceneManager::LoadScene("OverlayNext");
    eng->RunFrames(2);
    // An ASSERT, because the next check reaches through the view and must not run if the scene
    // change destroyed its object.
    ASSERT_FALSE(view->gameObject().destroyed());
    EXPECT_TRUE(view->root()->activeSelf());
    EXPECT_EQ(Time::timeScale, 0);
}
