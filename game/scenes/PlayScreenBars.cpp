// The top bar (pause, level, gift, video offer, gold) and the bottom bar (aiming slider,
// recall, power-up with its price, speed badge) of the play screen.
#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/play/PlaySceneManager.h"
#include "game/scenes/PlayScreenParts.h"
#include "game/scenes/PlayScreenStatus.h"
#include "game/scenes/PlayScreenTheme.h"
#include "game/scenes/PlayScreenWidgets.h"

namespace game::playscreen {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

void BuildTopBar(ScreenBuild& build) {
    PlaySceneManager& c = build.controller;
    GameObject* bar = Node(build.canvas, "TopBar", EdgeBar(1, kTopBarHeight));

    // Pause, with the level beside it.
    engine::Button* pause =
        AddButton(bar, "PauseButton", At({0, 0.5f}, {kSideMargin, 0}, {128, 128}),
                  RoundButton(kViolet), [&c] { c.PauseMenu_Open(); });
    AddIcon(&pause->gameObject(), "Icon", art::kPause, {0, 6}, 64);

    GameObject* level = Node(bar, "LevelBlock", At({0, 0.5f}, {kSideMargin + 148, 0}, {200, 140}));
    TextLook caption;
    caption.size = 34;
    caption.color = kTextSoft;
    caption.alignment = engine::TextAnchor::MiddleLeft;
    caption.bold = true;
    AddText(level, "Caption", At({0, 0.5f}, {0, 36}, {200, 44}), "LEVEL", caption);
    TextLook number;
    number.size = 80;
    number.bold = true;
    number.alignment = engine::TextAnchor::MiddleLeft;
    number.minSize = 48;
    build.status->levelNumber =
        AddText(level, "Number", At({0, 0.5f}, {0, -22}, {200, 86}), "", number);

    GoldCluster gold = AddGoldCluster(
        bar, [&c] { c.GetGold(); }, [&c] { c.AdPopUp_OpenClose(true); });
    c.GoldText = gold.goldText;
    c.GetGoldContainer = gold.gift;
    c.RewardedAdButton = gold.video;
}

void BuildBottomBar(ScreenBuild& build) {
    PlaySceneManager& c = build.controller;
    GameObject* bar = Node(build.canvas, "BottomBar", EdgeBar(0, kBottomBarHeight));

    // The aiming slider: its value is the aim angle. Dragging right aims right, so the
    // smaller angles lie to the right.
    constexpr float kSliderWidth = 700;
    GameObject* sliderObject =
        Node(bar, "SliderForLaunch", Centered({-130, 0}, {kSliderWidth, 140}));
    AddImage(sliderObject, "Groove", Centered({0, 0}, {kSliderWidth, 116}), Pill(0.75f));
    constexpr float kTravel = kSliderWidth * 0.5f - 100;  // the knob's centre, either way
    // The finger is caught over the knob's travel only: a tap on an end chevron would
    // otherwise throw the aim to its extreme and fire on the release.
    ImageLook catcher;
    catcher.color = {0, 0, 0, 0};
    catcher.catchesPointer = true;
    AddImage(sliderObject, "TouchArea", Centered({0, 0}, {2 * kTravel + 104, 140}), catcher);
    ImageLook track;
    track.sprite = art::kSliderTrack;
    track.color = {0.75f, 0.7f, 1, 0.85f};
    track.sliced = true;
    AddImage(sliderObject, "Background", Centered({0, 0}, {2 * kTravel + 24, 32}), track);
    ImageLook tick;
    tick.color = {kTextSoft.r, kTextSoft.g, kTextSoft.b, 0.8f};
    AddImage(sliderObject, "Straight", Centered({0, 0}, {6, 52}), tick);
    // Chevrons at the ends say which way the aim turns.
    const Color chevron{kTextSoft.r, kTextSoft.g, kTextSoft.b, 0.9f};
    AddIcon(sliderObject, "Right", art::kNext, {kTravel + 78, 0}, 40, chevron);
    AddIcon(sliderObject, "Left", art::kNext, {-kTravel - 78, 0}, 40, chevron)
        ->transform()
        .SetLocalRotation(180);
    GameObject* slideArea = Node(sliderObject, "Handle Slide Area", Fill(100, 0, 100, 0));
    ImageLook knob;
    knob.sprite = art::kSliderKnob;
    knob.color = kCyan;
    engine::Image* handle = AddImage(slideArea, "Handle", Centered({0, 0}, {104, 104}), knob);
    auto* slider = sliderObject->AddComponent<engine::Slider>();
    slider->direction = engine::SliderDirection::RightToLeft;
    slider->minValue = PlaySceneManager::MinAngle;
    slider->maxValue = 180 - PlaySceneManager::MinAngle;
    slider->handleRect = handle->rectTransform();
    slider->SetValueWithoutNotify(90);
    slider->onValueChanged.AddListener([&c](float) { c.RotateLaunchPoint_Slider(); });
    c.SliderForLaunch = slider;

    // Recall stands where the slider stood: the two are never shown together.
    engine::Button* recall =
        AddCaptionButton(bar, "CallBackButton", Centered({0, 0}, {470, 140}), kViolet, art::kRecall,
                         "RECALL", [&c] { c.CallBackMovingBalls(); });
    c.CallBackButton = &recall->gameObject();

    // The speed of a fast-forwarded volley.
    ImageLook badgeLook = Pill(1.2f);
    engine::Image* badge =
        AddImage(bar, "SpeedBadge", At({0, 0.5f}, {kSideMargin, 0}, {190, 96}), badgeLook);
    GameObject* badgeObject = &badge->gameObject();
    badge->rectTransform()->pivot = {0.5f, 0.5f};
    badge->rectTransform()->SetAnchoredPosition({kSideMargin + 95, 0});
    ImageLook badgeRim = badgeLook;
    badgeRim.sprite = art::kPanelOutline;
    badgeRim.color = kCyan;
    AddImage(badgeObject, "Rim", Fill(), badgeRim);
    AddIcon(badgeObject, "Icon", art::kFastForward, {-48, 0}, 56, kCyan);
    TextLook speed;
    speed.size = 44;
    speed.bold = true;
    speed.color = kCyan;
    build.status->speedText =
        AddText(badgeObject, "Speed", Centered({28, 0}, {110, 60}), "x1.0", speed);
    build.status->speedBadge = badgeObject;
    badgeObject->SetActive(false);

    // The power-up, with its price hung below.
    const Vec2 powerUpAt{-kSideMargin, 16};
    engine::Button* powerUp = AddButton(bar, "PowerUpButton", At({1, 0.5f}, powerUpAt, {160, 160}),
                                        RoundButton(kGold), [&c] { c.PowerUpBought(); });
    GameObject* powerUpObject = &powerUp->gameObject();
    AddIcon(powerUpObject, "Icon", art::kPowerUp, {0, 8}, 86);
    engine::Image* tag =
        AddImage(powerUpObject, "Price", At({0.5f, 0}, {0, -30}, {140, 52}), Pill(2));
    AddIcon(&tag->gameObject(), "Coin", art::kCoin, {-36, 0}, 40);
    TextLook priceLook;
    priceLook.size = 36;
    priceLook.bold = true;
    priceLook.color = kGoldLight;
    AddText(&tag->gameObject(), "Text", Centered({16, 0}, {80, 48}),
            std::to_string(PlaySceneManager::PowerUpPrice), priceLook);
    c.PowerUpButton = powerUpObject;
    c.ColoringList.push_back(static_cast<engine::Image*>(powerUp->targetGraphic));
    build.status->AddPricedButton(powerUp, PlaySceneManager::PowerUpPrice);

    // Its burst plays beside the button, so it goes on while the launch hides the button.
    GameObject* burstObject =
        Node(bar, "PowerUpBurst", At({1, 0.5f}, {-kSideMargin - 80, 16}, {10, 10}));
    burstObject->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.5f};
    auto* burst = burstObject->AddComponent<engine::ParticleSystem>();
    burst->screenSpace = true;
    burst->sprite = Art(art::kSpark);
    burst->burst.count = 40;
    burst->burst.speedMin = 260;
    burst->burst.speedMax = 720;
    burst->burst.lifetime = 0.7f;
    burst->burst.sizeStart = 46;
    burst->burst.sizeEnd = 0;
    burst->burst.colorStart = kGoldLight;
    burst->burst.colorEnd = {kGold.r, kGold.g, kGold.b, 0};
    burst->burst.gravity = 300;
    c.particleSystem_PowerUpButton = burst;
}

}  // namespace game::playscreen
