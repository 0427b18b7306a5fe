// The menu's top bar (sound and quit at the left, the gold with the gift and the video offer
// at the right, as on the play screen) and the header below it, whose sides hold the daily
// login and quest shortcuts with their markers; each screen's title stands between them.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/MenuSceneManager.h"
#include "game/scenes/MenuScreenParts.h"
#include "game/scenes/PlayScreenTheme.h"
#include "game/scenes/PlayScreenWidgets.h"

namespace game::menuscreen {

using namespace playscreen;
using engine::GameObject;

namespace {

constexpr float kRound = 112;
constexpr float kShortcut = 128;

// A round shortcut with its caption hung below and a marker on its rim, hidden.
GameObject* AddShortcut(GameObject* header, const char* name, float anchorX, float x,
                        engine::Color face, const char* icon, const char* caption,
                        std::function<void()> onClick) {
    engine::Button* button =
        AddButton(header, name, At({anchorX, 0.5f}, {x, 18}, {kShortcut, kShortcut}),
                  RoundButton(face), std::move(onClick));
    GameObject* b = &button->gameObject();
    AddIcon(b, "Icon", icon, {0, 6}, 74);
    AddTag(b, caption, kText, 150);
    GameObject* marker = &AddIcon(b, "Notify", art::kNotifyDot, {46, 46}, 52)->gameObject();
    marker->SetActive(false);
    return marker;
}

}  // namespace

void BuildTopBar(MenuBuild& build) {
    MenuSceneManager& c = build.controller;
    GameObject* bar = Node(build.canvas, "TopBar", EdgeBar(1, kTopBarHeight));

    // The sound switch shows one of its two faces.
    engine::Button* sound =
        AddButton(bar, "SoundButton", At({0, 0.5f}, {kSideMargin, 0}, {kRound, kRound}),
                  RoundButton(kViolet), [&c] { c.Main_Sound(); });
    GameObject* s = &sound->gameObject();
    c.SoundIcon_On = &AddIcon(s, "SoundIcon_On", art::kSoundOn, {0, 6}, 64, kCyan)->gameObject();
    c.SoundIcon_Off =
        &AddIcon(s, "SoundIcon_Off", art::kSoundOff, {0, 6}, 64, kTextSoft)->gameObject();
    engine::Button* quit = AddButton(
        bar, "QuitButton", At({0, 0.5f}, {kSideMargin + kRound + 18, 0}, {kRound, kRound}),
        RoundButton(kPlainButton), [&c] { c.Main_QuitButton(); });
    AddIcon(&quit->gameObject(), "Icon", art::kQuit, {0, 6}, 58);

    GoldCluster gold = AddGoldCluster(
        bar, [&c] { c.GetGold(); }, [&c] { c.AdPopUp_OpenClose(true); });
    c.GoldText = gold.goldText;
    c.GetGoldContainer = gold.gift;
    c.RewardedAdButton = gold.video;

    Box band = EdgeBar(1, kHeaderHeight);
    band.position = {0, -kTopBarHeight};
    GameObject* header = Node(build.canvas, "Header", band);
    c.NotifyDailyGO1 = AddShortcut(header, "DailyButton", 0, kSideMargin, kGoButton, art::kCalendar,
                                   "DAILY", [&c] { c.OpenCloseDailyLogin(true); });
    c.NotifyQuestsGO1 = AddShortcut(header, "QuestButton", 1, -kSideMargin, kViolet, art::kQuest,
                                    "QUESTS", [&c] { c.OpenCloseQuestContainer(true); });
}

}  // namespace game::menuscreen
