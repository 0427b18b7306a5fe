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

// A pill showing the gold total, kept equal to the top bar's by the status.
void AddGoldLine(ScreenBuild& build, const Panel& p, float y) {
    engine::Image* image = AddImage(p.card, "Gold", Centered({0, y}, {300, 96}), Pill(0.9f));
    // The contents fit the pill's 300 units around its centre: the coin covers -132 to -60, and
    // the text box, 180 wide around 34, covers -56 to 124. Widening the text to the left would run
    // it into the coin.
    AddIcon(&image->gameObject(), "Coin", art::kCoin, {-96, 0}, 72);
    TextLook look;
    look.size = 54;
    look.bold = true;
    look.minSize = 34;
    // One entry is added per call, so the success and fail panels each register their own copy.
    // The status object must therefore exist before either panel is built.
    build.status->goldCopies.push_back(
        AddText(&image->gameObject(), "GoldText", Centered({34, 0}, {180, 80}), "0", look));
}

// The callbacks capture the controller by reference and not the build data, so the controller has
// to outlive these buttons. The same holds for the other panels.
void BuildPauseMenu(ScreenBuild& build) {
    PlaySceneManager& c = build.controller;
    Panel p = AddPanel(build.canvas, "PauseMenuContainer", {kPanelWidth, 1040}, kCyan);
    AddTitle(p, "PAUSED", p.top - 110);
    c.LevelText_Pause = AddLine(p, "LevelText_Pause", "Level", p.top - 200);
    AddCaptionButton(p.card, "ContinueButton", Centered({0, 170}, {640, 150}), kGoButton,
                     art::kPlay, "CONTINUE", [&c] { c.PauseMenu_Continue(); });
    // RESTART and MENU call other operations than the YES buttons of the two questions do, so the
    // controller can put the matching question in between.
    AddCaptionButton(p.card, "RestartButton", Centered({0, 0}, {640, 140}), kPlainButton,
                     art::kRestart, "RESTART", [&c] { c.PauseMenu_Restart(); });
    AddCaptionButton(p.card, "MenuButton", Centered({0, -170}, {640, 140}), kPlainButton,
                     art::kHome, "MENU", [&c] { c.PauseMenu_Menu(); });

    // The sound switch shows one of its two faces.
    engine::Button* sound = AddButton(p.card, "SoundButton", Centered({0, -350}, {360, 120}),
                                      WideButton(kPill), [&c] { c.PuaseMenu_Sound(); });
    GameObject* s = &sound->gameObject();
    // Both icons lie on the same spot and would overlap if shown together. The controller receives
    // both objects, so that it can switch one on and the other off.
    c.SoundIcon_On = &AddIcon(s, "SoundIcon_On", art::kSoundOn, {-100, 4}, 70, kCyan)->gameObject();
    c.SoundIcon_Off =
        &AddIcon(s, "SoundIcon_Off", art::kSoundOff, {-100, 4}, 70, kTextSoft)->gameObject();
    TextLook look;
    look.size = 46;
    look.bold = true;
    AddText(s, "Text", Centered({40, 4}, {200, 70}), "SOUND", look);

    c.PauseMenuContainer = p.container;
    // The intro's animator runs on unscaled time, so the card still flies in when the game's time
    // is stopped. Its clip addresses the children "Dim" and "Card" relative to this container.
    AddPanelIntro(p.container);
}

// A yes/no question over the pause menu.
GameObject* BuildQuestion(ScreenBuild& build, const std::string& name, const std::string& prefix,
                          const char* icon, const std::string& question, const std::string& detail,
                          std::function<void()> yes, std::function<void()> no) {
    // The prefix keeps the button names of the two questions apart: "Restart" gives
    // "RestartYesButton" and "RestartNoButton".
    Panel p = AddPanel(build.canvas, name, {kPanelWidth, 700}, kMagenta);
    AddIcon(p.card, "Icon", icon, {0, p.top - 120}, 130, kMagenta);
    AddTitle(p, question, 90, kText, kHeadingSize);
    AddLine(p, "Detail", detail, -30, 44, kTextSoft, 120);
    // With centres at -185 and 185 and a width of 330, YES covers -350 to -20 and NO 20 to 350,
    // which leaves 40 between them. The callbacks arrive by value and are moved on, so neither may
    // be used after its button is made.
    AddCaptionButton(p.card, prefix + "YesButton", Centered({-185, -225}, {330, 140}), kLeaveButton,
                     art::kCheck, "YES", std::move(yes));
    AddCaptionButton(p.card, prefix + "NoButton", Centered({185, -225}, {330, 140}), kGoButton,
                     art::kClose, "NO", std::move(no));
    AddPanelIntro(p.container);
    return p.container;
}

// The node names here are part of the animation: the won screen's clips find the container, the
// stars and the glow by path, such as "SuccessContainer/Card/Stars/Star2". Rename a node and its
// clip together.
void BuildSuccess(ScreenBuild& build) {
    PlaySceneManager& c = build.controller;
    Panel p = AddPanel(build.canvas, "SuccessContainer", {kPanelWidth, 900}, kLime);
    GameObject* stars = Node(p.card, "Stars", Centered({0, p.top - 110}, {600, 180}));
    // The middle star is larger and sits 24 higher. Its edges at -78 and 78 leave 32 to the side
    // stars, which begin at -110 and 110.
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
    // Added before the button so that it draws behind it. At 690 x 196 around a 640 x 150 button
    // it shows 25 at each side and 23 above and below. The entrance clip ends at alpha 0.2, where
    // the looping pulse starts, so the glow doesn't jump.
    AddImage(p.card, "NextGlow", Centered({0, -110}, {690, 196}), glow);
    AddCaptionButton(p.card, "NextLevelButton", Centered({0, -110}, {640, 150}), kGoButton,
                     art::kNext, "NEXT LEVEL", [&c] { c.LoadNextLevel(); });
    AddCaptionButton(p.card, "ReplayButton", Centered({-165, -290}, {310, 130}), kPlainButton,
                     art::kRestart, "REPLAY", [&c] { c.ReplayLevel(); });
    // This is the call behind the menu question's YES, made directly, so a finished level is left
    // without asking.
    AddCaptionButton(p.card, "SuccessMenuButton", Centered({165, -290}, {310, 130}), kPlainButton,
                     art::kHome, "MENU", [&c] { c.PauseMenu_MenuQuestionYes(); });
    // No panel intro is added here or on the fail panel: the canvas's animator already moves their
    // dim and card, and a second animator would drive the same properties.
    c.SuccessContainer = p.container;
}

// The lost screen's clips reach "Card/Title" and "Card/KeepPlayingGlow" under this container by
// name. The title's shake begins at 0.55 seconds, just as the card lands.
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
    // Behind the button for the same reason as the success panel's glow, with the same margins of
    // 25 and 23 around 680 x 170.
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
    // The cast is unchecked, so the button's target graphic must really be an Image.
    c.ColoringList.push_back(static_cast<engine::Image*>(keep->targetGraphic));
    // The printed price and the registered one come from the same constant, so changing it keeps
    // the two in step.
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
    // The second callback closes the pop-up with false; the top bar's video button opens it
    // through the same operation with true.
    AdPopUp pop = AddAdPopUp(
        build.canvas, [&c] { c.ShowRewardedAd(); }, [&c] { c.AdPopUp_OpenClose(false); });
    c.ColoringList.push_back(pop.watchFace);
    c.AdPopUpContainer = pop.container;
    AddPanelIntro(pop.container);
}

}  // namespace

void BuildPanels(ScreenBuild& build) {
    PlaySceneManager& c = build.controller;
    // Later siblings draw on top: the level-end panels lowest, the pop-ups above the pause.
    BuildSuccess(build);
    BuildFail(build);
    BuildPauseMenu(build);
    // Built after the pause menu so that the question covers it.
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
