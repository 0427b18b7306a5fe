// The play screen's panels: the pause menu with its sound switch, the two questions, the
// success and fail panels, and the video pop-up. Each is a container with a full-screen dim
// that keeps the pointer off the game and a card in the middle.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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

namespace {

struct Panel {
    GameObject* container;
    GameObject* card;
    float top;  // y of the card's top edge, card-centred
};

Panel AddPanel(GameObject* canvas, const std::string& name, Vec2 cardSize, Color glow) {
    GameObject* container = Node(canvas, name, Fill());
    ImageLook dim;
    dim.color = kDim;
    dim.catchesPointer = true;  // nothing under a panel takes the finger
    AddImage(container, "Dim", Fill(), dim);
    ImageLook card;
    card.sprite = art::kPanel;
    card.color = kPanel;
    card.sliced = true;
    card.sliceScale = 0.5f;
    card.catchesPointer = true;
    engine::Image* cardImage = AddImage(container, "Card", Centered({0, 0}, cardSize), card);
    ImageLook rim;
    rim.sprite = art::kPanelOutline;
    rim.color = glow;
    rim.sliced = true;
    rim.sliceScale = 0.5f;
    AddImage(&cardImage->gameObject(), "Glow", Fill(-6, -6, -6, -6), rim);
    return {container, &cardImage->gameObject(), cardSize.y * 0.5f};
}

engine::Text* AddTitle(const Panel& p, const std::string& text, float y, Color color = kText,
                       int size = kTitleSize) {
    TextLook look;
    look.size = size;
    look.bold = true;
    look.color = color;
    look.minSize = 56;
    return AddText(p.card, "Title", Centered({0, y}, {780, 110}), text, look);
}

engine::Text* AddLine(const Panel& p, const std::string& name, const std::string& text, float y,
                      int size = kBodySize, Color color = kTextSoft, float height = 70) {
    TextLook look;
    look.size = size;
    look.color = color;
    look.wrap = true;
    return AddText(p.card, name, Centered({0, y}, {740, height}), text, look);
}

// A pill showing the gold total, kept equal to the top bar's by the status.
void AddGoldLine(ScreenBuild& build, const Panel& p, float y) {
    engine::Image* image = AddImage(p.card, "Gold", Centered({0, y}, {300, 96}), Pill(0.9f));
    AddIcon(&image->gameObject(), "Coin", art::kCoin, {-96, 0}, 72);
    TextLook look;
    look.size = 54;
    look.bold = true;
    look.minSize = 34;
    build.status->goldCopies.push_back(
        AddText(&image->gameObject(), "GoldText", Centered({34, 0}, {180, 80}), "0", look));
}

void BuildPauseMenu(ScreenBuild& build) {
    PlaySceneManager& c = build.controller;
    Panel p = AddPanel(build.canvas, "PauseMenuContainer", {kPanelWidth, 1040}, kCyan);
    AddTitle(p, "PAUSED", p.top - 110);
    c.LevelText_Pause = AddLine(p, "LevelText_Pause", "Level", p.top - 200);
    AddCaptionButton(p.card, "ContinueButton", Centered({0, 170}, {640, 150}), kGoButton,
                     art::kPlay, "CONTINUE", [&c] { c.PauseMenu_Continue(); });
    AddCaptionButton(p.card, "RestartButton", Centered({0, 0}, {640, 140}), kPlainButton,
                     art::kRestart, "RESTART", [&c] { c.PauseMenu_Restart(); });
    AddCaptionButton(p.card, "MenuButton", Centered({0, -170}, {640, 140}), kPlainButton,
                     art::kHome, "MENU", [&c] { c.PauseMenu_Menu(); });

    // The sound switch shows one of its two faces.
    engine::Button* sound = AddButton(p.card, "SoundButton", Centered({0, -350}, {360, 120}),
                                      WideButton(kPill), [&c] { c.PuaseMenu_Sound(); });
    GameObject* s = &sound->gameObject();
    c.SoundIcon_On = &AddIcon(s, "SoundIcon_On", art::kSoundOn, {-100, 4}, 70, kCyan)->gameObject();
    c.SoundIcon_Off =
        &AddIcon(s, "SoundIcon_Off", art::kSoundOff, {-100, 4}, 70, kTextSoft)->gameObject();
    TextLook look;
    look.size = 46;
    look.bold = true;
    AddText(s, "Text", Centered({40, 4}, {200, 70}), "SOUND", look);

    c.PauseMenuContainer = p.container;
    AddPanelIntro(p.container);
}

// A yes/no question over the pause menu.
GameObject* BuildQuestion(ScreenBuild& build, const std::string& name, const std::string& prefix,
                          const char* icon, const std::string& question, const std::string& detail,
                          std::function<void()> yes, std::function<void()> no) {
    Panel p = AddPanel(build.canvas, name, {kPanelWidth, 700}, kMagenta);
    AddIcon(p.card, "Icon", icon, {0, p.top - 120}, 130, kMagenta);
    AddTitle(p, question, 90, kText, kHeadingSize);
    AddLine(p, "Detail", detail, -30, 44, kTextSoft, 120);
    AddCaptionButton(p.card, prefix + "YesButton", Centered({-185, -225}, {330, 140}), kLeaveButton,
                     art::kCheck, "YES", std::move(yes));
    AddCaptionButton(p.card, prefix + "NoButton", Centered({185, -225}, {330, 140}), kGoButton,
                     art::kClose, "NO", std::move(no));
    AddPanelIntro(p.container);
    return p.container;
}

void BuildSuccess(ScreenBuild& build) {
    PlaySceneManager& c = build.controller;
    Panel p = AddPanel(build.canvas, "SuccessContainer", {kPanelWidth, 900}, kLime);
    GameObject* stars = Node(p.card, "Stars", Centered({0, p.top - 110}, {600, 180}));
    const float x[3] = {-170, 0, 170}, y[3] = {-10, 14, -10}, size[3] = {120, 156, 120};
    const char* names[3] = {"Star1", "Star2", "Star3"};
    for (int i = 0; i < 3; ++i) {
        engine::Image* star = AddIcon(stars, names[i], art::kStar, {x[i], y[i]}, size[i], kGold);
        c.ColoringList.push_back(star);
    }
    AddTitle(p, "LEVEL CLEARED!", p.top - 240);
    c.LevelText_Success = AddLine(p, "LevelText_Success", "Level", p.top - 320);
    AddGoldLine(build, p, 40);

    ImageLook glow;
    glow.sprite = art::kPanelOutline;
    glow.color = kCyan;
    glow.sliced = true;
    glow.sliceScale = 0.6f;
    AddImage(p.card, "NextGlow", Centered({0, -110}, {690, 196}), glow);
    AddCaptionButton(p.card, "NextLevelButton", Centered({0, -110}, {640, 150}), kGoButton,
                     art::kNext, "NEXT LEVEL", [&c] { c.LoadNextLevel(); });
    AddCaptionButton(p.card, "ReplayButton", Centered({-165, -290}, {310, 130}), kPlainButton,
                     art::kRestart, "REPLAY", [&c] { c.ReplayLevel(); });
    AddCaptionButton(p.card, "SuccessMenuButton", Centered({165, -290}, {310, 130}), kPlainButton,
                     art::kHome, "MENU", [&c] { c.PauseMenu_MenuQuestionYes(); });
    c.SuccessContainer = p.container;
}

void BuildFail(ScreenBuild& build) {
    PlaySceneManager& c = build.controller;
    Panel p = AddPanel(build.canvas, "FailContainer", {kPanelWidth, 1060}, kRed);
    AddTitle(p, "OUT OF ROOM!", p.top - 120, kRed);
    c.LevelText_Fail = AddLine(p, "LevelText_Fail", "Level", p.top - 210);
    AddLine(p, "Reason", "The blocks reached the bottom.", p.top - 290, 44);
    AddGoldLine(build, p, 120);

    ImageLook glow;
    glow.sprite = art::kPanelOutline;
    glow.color = kGoldLight;
    glow.sliced = true;
    glow.sliceScale = 0.6f;
    AddImage(p.card, "KeepPlayingGlow", Centered({0, -40}, {730, 216}), glow);
    engine::Button* keep = AddButton(p.card, "KeepPlayingButton", Centered({0, -40}, {680, 170}),
                                     WideButton(kGold), [&c] { c.KeepPlaying_Check(); });
    GameObject* k = &keep->gameObject();
    TextLook caption;
    caption.size = 54;
    caption.bold = true;
    caption.minSize = 36;
    AddText(k, "Text", Centered({-80, 8}, {420, 80}), "KEEP PLAYING", caption);
    ImageLook pricePill;
    pricePill.sprite = art::kPanel;
    pricePill.color = {0, 0, 0, 0.35f};
    pricePill.sliced = true;
    pricePill.sliceScale = 1.4f;
    engine::Image* price = AddImage(k, "Price", Centered({212, 8}, {180, 84}), pricePill);
    AddIcon(&price->gameObject(), "Coin", art::kCoin, {-48, 0}, 58);
    TextLook priceLook;
    priceLook.size = 48;
    priceLook.bold = true;
    AddText(&price->gameObject(), "Text", Centered({24, 0}, {100, 70}),
            std::to_string(PlaySceneManager::KeepPlayingPrice), priceLook);
    c.ColoringList.push_back(static_cast<engine::Image*>(keep->targetGraphic));
    build.status->AddPricedButton(keep, PlaySceneManager::KeepPlayingPrice);
    AddLine(p, "KeepPlayingDetail", "Clears the three bottom rows", -170, 38);

    AddCaptionButton(p.card, "FailRestartButton", Centered({-165, -330}, {310, 130}), kPlainButton,
                     art::kRestart, "RESTART", [&c] { c.ReplayLevel(); });
    AddCaptionButton(p.card, "FailMenuButton", Centered({165, -330}, {310, 130}), kPlainButton,
                     art::kHome, "MENU", [&c] { c.PauseMenu_MenuQuestionYes(); });
    c.FailContainer = p.container;
}

void BuildAdPopUp(ScreenBuild& build) {
    PlaySceneManager& c = build.controller;
    Panel p = AddPanel(build.canvas, "AdPopUpContainer", {kPanelWidth, 860}, kMagenta);
    engine::Button* close =
        AddButton(p.card, "CloseButton", At({1, 1}, {-28, -28}, {104, 104}),
                  RoundButton(kPlainButton), [&c] { c.AdPopUp_OpenClose(false); });
    AddIcon(&close->gameObject(), "Icon", art::kClose, {0, 4}, 54);

    ImageLook halo;
    halo.sprite = art::kSpark;
    halo.color = {kMagenta.r, kMagenta.g, kMagenta.b, 0.55f};
    AddImage(p.card, "Halo", Centered({0, p.top - 170}, {300, 300}), halo);
    AddIcon(p.card, "Icon", art::kVideo, {0, p.top - 170}, 170);
    AddTitle(p, "FREE GOLD", 110);
    AddLine(p, "Detail", "Watch a short video and get", 25, 44);
    GameObject* reward = Node(p.card, "Reward", Centered({0, -70}, {320, 100}));
    TextLook amount;
    amount.size = 80;
    amount.bold = true;
    amount.color = kGoldLight;
    AddText(reward, "Text", Centered({-40, 0}, {220, 100}), "+150", amount);
    AddIcon(reward, "Coin", art::kCoin, {110, 0}, 84);

    engine::Button* watch =
        AddCaptionButton(p.card, "WatchButton", Centered({0, -250}, {600, 150}), kGold, art::kPlay,
                         "WATCH", [&c] { c.ShowRewardedAd(); });
    c.ColoringList.push_back(static_cast<engine::Image*>(watch->targetGraphic));
    c.AdPopUpContainer = p.container;
    AddPanelIntro(p.container);
}

}  // namespace

void BuildPanels(ScreenBuild& build) {
    PlaySceneManager& c = build.controller;
    // Later siblings draw on top: the level-end panels lowest, the pop-ups above the pause.
    BuildSuccess(build);
    BuildFail(build);
    BuildPauseMenu(build);
    c.RestartQuestionContainer = BuildQuestion(
        build, "RestartQuestionContainer", "Restart", art::kRestart, "Restart the level?",
        "The level starts again from its first row.", [&c] { c.PauseMenu_RestartQuestionYes(); },
        [&c] { c.PauseMenu_RestartQuestionNo(); });
    c.MenuQuestionContainer = BuildQuestion(
        build, "MenuQuestionContainer", "Menu", art::kHome, "Leave for the menu?",
        "The level in progress will be lost.", [&c] { c.PauseMenu_MenuQuestionYes(); },
        [&c] { c.PauseMenu_MenuQuestionNo(); });
    BuildAdPopUp(build);
}

}  // namespace game::playscreen
