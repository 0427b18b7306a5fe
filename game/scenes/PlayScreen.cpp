#include "game/scenes/PlayScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/play/PlaySceneManager.h"
#include "game/scenes/GoldShortNotice.h"
#include "game/scenes/PlayScreenParts.h"
#include "game/scenes/PlayScreenStatus.h"
#include "game/scenes/PlayScreenTheme.h"
#include "game/scenes/PlayScreenWidgets.h"

namespace game {

namespace playscreen {

namespace {

constexpr int kBackgroundOrder = -100;  // drawn before the world
constexpr int kScreenOrder = 10;        // drawn over it

// The gradient behind everything; the theme gives it its picture.
void BuildBackground(PlaySceneManager& c) {
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Background", kBackgroundOrder);
    ImageLook look;
    look.sprite = "images/Bg_Gradient";
    engine::Image* bg = AddImage(&canvas->gameObject(), "Bg_Gradient", Fill(), look);
    bg->preserveAspect = false;
    c.GradientList.push_back(bg);
}

}  // namespace

// The board's extra advances: a banner that sweeps across the middle of the playfield.
void BuildBanner(ScreenBuild& build) {
    ImageLook band;
    band.sprite = art::kPanel;
    band.color = {kLeaveButton.r, kLeaveButton.g, kLeaveButton.b, 0.92f};
    band.sliced = true;
    band.sliceScale = 0.6f;
    engine::Image* banner = AddImage(build.canvas, "Banner", Centered({0, 80}, {1000, 230}), band);
    engine::GameObject* b = &banner->gameObject();
    ImageLook rim;
    rim.sprite = art::kPanelOutline;
    rim.color = kGoldLight;
    rim.sliced = true;
    rim.sliceScale = 0.6f;
    AddImage(b, "Rim", Fill(-6, -6, -6, -6), rim);
    AddIcon(b, "IconLeft", art::kPowerUp, {-400, 0}, 130, kGoldLight);
    AddIcon(b, "IconRight", art::kPowerUp, {400, 0}, 130, kGoldLight);
    TextLook title;
    title.size = kTitleSize;
    title.bold = true;
    AddText(b, "Title", Centered({0, 30}, {640, 100}), "POWER-UP!", title);
    TextLook detail;
    detail.size = 40;
    detail.color = {1, 0.9f, 0.98f, 1};
    detail.minSize = 28;
    AddText(b, "Detail", Centered({0, -52}, {640, 56}), "Rows rushed in: your balls hit harder",
            detail);
    b->SetActive(false);
}

namespace {

// The burst at the launch point when the next volley is powered up.
void BuildLaunchPointBurst(PlaySceneManager& c) {
    if (c.particleSystem_LaunchPoint) return;
    engine::GameObject* launchPoint = engine::GameObject::Find("LaunchPoint");
    if (!launchPoint) return;
    engine::GameObject* o = engine::GameObject::Create("PowerUpBurst", launchPoint);
    auto* burst = o->AddComponent<engine::ParticleSystem>();
    burst->sprite = Art(art::kSpark);
    burst->sortingOrder = 60;
    burst->burst.count = 36;
    burst->burst.speedMin = 3;
    burst->burst.speedMax = 11;
    burst->burst.lifetime = 0.6f;
    burst->burst.sizeStart = 0.8f;
    burst->burst.sizeEnd = 0;
    burst->burst.colorStart = kGoldLight;
    burst->burst.colorEnd = {kGold.r, kGold.g, kGold.b, 0};
    c.particleSystem_LaunchPoint = burst;
}

// A line of text on a dark pill with a neon rim, over the playfield; hidden until needed.
engine::Text* AddNotice(engine::GameObject* canvas, const char* name, const Box& box,
                        engine::Color rimColor, const std::string& text, const TextLook& look) {
    engine::Image* pill = AddImage(canvas, name, box, Pill(1.2f));
    ImageLook rim;
    rim.sprite = art::kPanelOutline;
    rim.color = rimColor;
    rim.sliced = true;
    AddImage(&pill->gameObject(), "Rim", Fill(), rim);
    engine::Text* line = AddText(&pill->gameObject(), "Text", Fill(30, 0, 30, 0), text, look);
    pill->gameObject().SetActive(false);
    return line;
}

// The first-time hint over the empty lower playfield.
void BuildFirstHint(ScreenBuild& build) {
    TextLook look;
    look.size = 50;
    look.bold = true;
    look.minSize = 32;
    engine::Text* line = AddNotice(build.canvas, "FirstHint", Centered({0, -170}, {780, 120}),
                                   kCyan, "Drag to aim, release to shoot", look);
    build.status->firstHint = line->gameObject().parent();
}

// The line a press on a paid control says when the gold is short; drawn over every panel.
void BuildGoldShortNotice(ScreenBuild& build) {
    TextLook look;
    look.size = 46;
    look.bold = true;
    look.color = kGoldLight;
    look.minSize = 30;
    auto* notice = build.canvas->AddComponent<GoldShortNotice>();
    notice->toastText = AddNotice(build.canvas, "GoldShortNotice", Centered({0, -600}, {940, 120}),
                                  kGold, "Not enough gold", look);
    notice->toast = notice->toastText->gameObject().parent();
    notice->videoOffer = build.controller.RewardedAdButton;
    build.status->goldShort = notice;
}

}  // namespace

}  // namespace playscreen

void BuildPlayScreen(PlaySceneManager& controller, const PlayfieldFrame& playfield) {
    using namespace playscreen;
    BuildBackground(controller);
    BuildNeonBorder(controller, playfield);
    BuildLaunchPointBurst(controller);

    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("PlayScreen", kScreenOrder);
    auto* status = canvas->gameObject().AddComponent<PlayScreenStatus>();
    status->controller = &controller;
    ScreenBuild build{controller, &canvas->gameObject(), status};
    // Drawn in this order: the bars, the banner over the playfield, then the panels.
    BuildTopBar(build);
    BuildBottomBar(build);
    BuildFirstHint(build);
    BuildBanner(build);
    BuildPanels(build);
    BuildGoldShortNotice(build);
    BuildPlayScreenAnimator(build);
}

}  // namespace game
