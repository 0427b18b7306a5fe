#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIFactory.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;

namespace {
class SliderAndScrollTest : public UITest {
  protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = UIFactory::CreateCanvas("Canvas");
    }
    // A 800 x 1000 view at the canvas centre (y 460..1460) over `count` entries 100 high.
    ScrollRect* MakeList(int count) {
        ScrollRect* s = UIFactory::CreateScrollView(&canvas->gameObject(), "List", {800, 1000});
        for (int i = 0; i < count; ++i)
            UIFactory::CreateImage(&s->content->gameObject(), "Entry", nullptr, Color::White(),
                                   {800, 100});
        eng->RunFrame();
        return s;
    }
    float ContentY(ScrollRect* s) { return s->content->anchoredPosition().y; }
    Canvas* canvas = nullptr;
};
}  // namespace

TEST_F(SliderAndScrollTest, ASliderDraggedByThePointerReportsItsValues) {
    Slider* slider =
        UIFactory::CreateSlider(&canvas->gameObject(), "Aim", nullptr, nullptr, {600, 60});
    slider->minValue = 0;
    slider->maxValue = 100;
    slider->wholeNumbers = true;
    std::vector<float> reported;
    slider->onValueChanged.AddListener([&](float v) { reported.push_back(v); });
    eng->RunFrame();
    // The handle slides between x 270 and 810 (the slider less half a handle at each end).
    Press({270, 960});
    EXPECT_TRUE(slider->isDragging());
    EXPECT_EQ(slider->value(), 0);
    Move({540, 990});  // the pointer may leave the bar sideways while dragging
    EXPECT_EQ(slider->value(), 50);
    Move({2000, 300});
    EXPECT_EQ(slider->value(), 100);
    Release({2000, 300});
    EXPECT_FALSE(slider->isDragging());
    EXPECT_EQ(reported, (std::vector<float>{50, 100}));  // 0 was already the value
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 1);

    Move({540, 500});  // not held: nothing happens
    EXPECT_EQ(slider->value(), 100);
    slider->SetValueWithoutNotify(25.4f);
    EXPECT_EQ(slider->value(), 25);
    slider->SetValue(1e9f);
    EXPECT_EQ(slider->value(), 100);
    slider->SetValue(NAN);
    EXPECT_EQ(slider->value(), 0);  // a hostile value lands on the minimum
    EXPECT_EQ(reported, (std::vector<float>{50, 100, 100, 0}));
    slider->interactable = false;
    Press({540, 960});
    EXPECT_FALSE(slider->isDragging());
    EXPECT_EQ(slider->value(), 0);
}

TEST_F(SliderAndScrollTest, AScrollViewFollowsTheDragAndClampsProgrammaticMoves) {
    ScrollRect* s = MakeList(20);  // 2000 of content in 1000 of view
    EXPECT_FLOAT_EQ(s->content->rect().height, 2000);
    EXPECT_FLOAT_EQ(s->verticalNormalizedPosition(), 1);
    s->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(ContentY(s), 1000);
    s->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(ContentY(s), 500);
    s->SetVerticalNormalizedPosition(7);  // clamped
    EXPECT_FLOAT_EQ(ContentY(s), 0);

    Press({540, 700});
    for (int i = 1; i <= 6; ++i) Move({540, 700.0f + 50 * i});
    EXPECT_TRUE(s->isDragging());
    EXPECT_NEAR(ContentY(s), 300, 0.01);
    for (int i = 0; i < 10; ++i) Move({540, 1000});  // hold still before letting go
    Release({540, 1000});
    eng->RunFrames(30);
    EXPECT_NEAR(ContentY(s), 300, 1);
    EXPECT_EQ(s->velocity().y, 0);

    // The wheel moves by its sensitivity and stops at the edges.
    Input::InjectPointerMove(Px({540, 960}));
    Input::InjectScroll(-2);
    eng->RunFrame();
    EXPECT_NEAR(ContentY(s), 300 + 2 * s->scrollSensitivity, 0.01);
    Input::InjectScroll(-100);
    eng->RunFrame();
    EXPECT_FLOAT_EQ(ContentY(s), 1000);
}

TEST_F(SliderAndScrollTest, AScrollViewFlingsDeceleratesAndSettlesInsideItsEdges) {
    ScrollRect* s = MakeList(20);
    Press({540, 600});
    for (int i = 1; i <= 4; ++i) Move({540, 600.0f + 20 * i});
    Release({540, 680});
    float atRelease = ContentY(s);
    float speed = s->velocity().y;
    EXPECT_GT(speed, 1000);  // 20 units a frame at 60 frames a second
    float lastSpeed = speed;
    bool slowing = true;
    for (int i = 0; i < 30; ++i) {
        eng->RunFrame();
        slowing &= s->velocity().y <= lastSpeed;
        lastSpeed = s->velocity().y;
    }
    EXPECT_TRUE(slowing);
    EXPECT_GT(ContentY(s), atRelease + 100);  // kept going after the release
    EXPECT_TRUE(eng->RunUntil(
        [&] { return s->velocity().y == 0 && ContentY(s) > -0.01f && ContentY(s) < 1000.01f; },
        600));
    eng->RunFrames(10);
    EXPECT_EQ(s->velocity().y, 0);  // settled: stays put

    // Past the top edge the content follows less than the pointer and springs back.
    s->SetVerticalNormalizedPosition(1);
    Press({540, 1200});
    for (int i = 1; i <= 8; ++i) Move({540, 1200.0f - 50 * i});
    EXPECT_LT(ContentY(s), 0);
    EXPECT_GT(ContentY(s), -400);  // rubber band: less than the 400 dragged
    Release({540, 800});
    EXPECT_TRUE(eng->RunUntil([&] { return s->velocity().y == 0 && ContentY(s) >= -0.01f; }, 120));
    EXPECT_NEAR(ContentY(s), 0, 0.5);
    // In unscaled time: a paused game's list still moves.
    Time::timeScale = 0;
    s->SetVerticalNormalizedPosition(0.5f);
    s->SetVelocity({0, 2000});
    eng->RunFrames(5);
    EXPECT_GT(ContentY(s), 550);
}

TEST_F(SliderAndScrollTest, DraggingAListCancelsTheButtonPressedInIt) {
    ScrollRect* s = MakeList(0);
    int clicks = 0;
    for (int i = 0; i < 20; ++i) {
        Button* b = UIFactory::CreateButton(&s->content->gameObject(), "Entry", "Entry", nullptr,
                                            {800, 100});
        b->onClick.AddListener([&] { ++clicks; });
    }
    eng->RunFrame();
    Click({540, 1400});
    EXPECT_EQ(clicks, 1);  // a tap on an entry still clicks it
    Press({540, 1000});
    Move({540, 1005});  // under the drag threshold
    Move({540, 1100});
    EXPECT_TRUE(s->isDragging());
    Release({540, 1100});
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(ContentY(s), 50);
}
