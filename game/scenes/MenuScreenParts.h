#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Text;
}

namespace game {
class MenuSceneManager;
class MenuScreenStatus;
}  // namespace game

// The pieces the menu's screen is built from; BuildMenuScreen (MenuScreen.cpp) puts them together.
// The look is the play screen's (game/scenes/PlayScreenTheme.h), laid out on the 1080-wide
// reference.
namespace game::menuscreen {

// What the pieces share while the screen is built.
struct MenuBuild {
    MenuSceneManager& controller;
    engine::GameObject* canvas;  // root of the menu's canvas
    MenuScreenStatus* status;    // keeps the derived displays up to date
};

// The bands of the canvas, from its top and bottom edges: the top bar (sound, quit, gold),
// the header below it (the reward shortcuts at the sides, each screen's title between them),
// the screens' content, and the switch bar at the bottom. The canvas is 1920 high or taller.
constexpr float kTopBarHeight = 180;
constexpr float kHeaderHeight = 200;
constexpr float kContentTop = kTopBarHeight + kHeaderHeight + 10;
constexpr float kSwitchBarHeight = 210;
constexpr float kContentBottom = kSwitchBarHeight + 16;
constexpr float kScreenWidth = 1080;  // a screen is one canvas wide; they slide by this much

// The three screens in the order of "CurrentMenu" and of the switch buttons.
constexpr const char* kScreenNames[3] = {"Levels", "Shop", "Rewards"};

// The screens, each a full-canvas object below "Screens"; only the levels start shown.
void BuildLevelsScreen(MenuBuild& build, engine::GameObject* screen);
void BuildShopScreen(MenuBuild& build, engine::GameObject* screen);
void BuildRewardsScreen(MenuBuild& build, engine::GameObject* screen);
// A screen's title and the line under it, centred in the header band; returns the line.
engine::Text* AddScreenTitle(engine::GameObject* screen, const char* title, const char* detail);
// A scroll view over a screen's content band; returns its content (a vertical layout).
engine::GameObject* AddScreenList(engine::GameObject* screen, float spacing);

// Sound, quit and the gold with the gift and video offer; the daily and quest shortcuts.
void BuildTopBar(MenuBuild& build);
// The three switch buttons, the first one selected.
void BuildSwitchBar(MenuBuild& build);
// The daily login and quest pop-ups and the video offer, hidden.
void BuildPanels(MenuBuild& build);
// The state machine "Menu_Animator" and the gift's animators.
void BuildMenuAnimator(MenuBuild& build);

// Paths below the canvas that the state machine animates.
namespace path {
constexpr const char* kDailyMarker = "Header/DailyButton/Notify";
constexpr const char* kQuestMarker = "Header/QuestButton/Notify";
constexpr const char* kDailyIcon = "Header/DailyButton/Icon";
constexpr const char* kQuestIcon = "Header/QuestButton/Icon";
constexpr const char* kDailyCardMarker = "Screens/Rewards/Cards/DailyCard/Notify";
constexpr const char* kQuestCardMarker = "Screens/Rewards/Cards/QuestCard/Notify";
constexpr const char* kRewardsSwitchIcon = "SwitchBar/Buttons/SwitchRewards/Icon";
}  // namespace path

// Where the switch buttons' icons rest (their bounce returns there).
constexpr float kSwitchIconY = 26;

}  // namespace game::menuscreen
