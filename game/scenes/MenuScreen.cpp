#include "game/scenes/MenuScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "game/menu/MenuSceneManager.h"
#include "game/scenes/MenuScreenParts.h"
#include "game/scenes/MenuScreenStatus.h"
#include "game/scenes/PlayScreenWidgets.h"

namespace game {

namespace menuscreen {

namespace {

constexpr int kBackgroundOrder = -100;
constexpr int kScreenOrder = 10;

// The gradient behind everything; the controller gives it its picture.
void BuildBackground(MenuSceneManager& c) {
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Background", kBackgroundOrder);
    playscreen::ImageLook look;
    look.sprite = "images/Bg_Gradient";
    engine::Image* bg =
        playscreen::AddImage(&canvas->gameObject(), "Bg_Gradient", playscreen::Fill(), look);
    bg->preserveAspect = false;
    c.GradientList.push_back(bg);
}

// The three screens side by side, a canvas width apart; the state machine slides them.
void BuildScreens(MenuBuild& build) {
    engine::GameObject* screens = playscreen::Node(build.canvas, "Screens", playscreen::Fill());
    void (*builders[3])(MenuBuild&, engine::GameObject*) = {BuildLevelsScreen, BuildShopScreen,
                                                            BuildRewardsScreen};
    for (int i = 0; i < 3; ++i) {
        playscreen::Box box = playscreen::Fill();
        box.position = {(i - build.controller.CurrentMenu) * kScreenWidth, 0};
        engine::GameObject* screen = playscreen::Node(screens, kScreenNames[i], box);
        builders[i](build, screen);
        screen->SetActive(i == build.controller.CurrentMenu);
    }
}

}  // namespace

}  // namespace menuscreen

void BuildMenuScreen(MenuSceneManager& controller) {
    using namespace menuscreen;
    BuildBackground(controller);
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("MenuCanvas", kScreenOrder);
    auto* status = canvas->gameObject().AddComponent<MenuScreenStatus>();
    status->controller = &controller;
    controller.MenuCanvasGO = &canvas->gameObject();
    MenuBuild build{controller, &canvas->gameObject(), status};
    // Drawn in this order: the screens, the bars over them, then the pop-ups.
    BuildScreens(build);
    BuildTopBar(build);
    BuildSwitchBar(build);
    BuildPanels(build);
    BuildMenuAnimator(build);
}

}  // namespace game
