// The two list screens, each a title over a scroll view the controller fills: the level list
// ("LevelsContainer", rows of level buttons, the level reached under its title) and the shop
// ("ShopRowContainerGO", rows of ball skins).
#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/menu/MenuSceneManager.h"
#include "game/menu/ShopItem.h"
#include "game/scenes/MenuScreenParts.h"
#include "game/scenes/MenuScreenStatus.h"
#include "game/scenes/PlayScreenTheme.h"
#include "game/scenes/PlayScreenWidgets.h"

namespace game::menuscreen {

using namespace playscreen;
using engine::GameObject;

engine::Text* AddScreenTitle(GameObject* screen, const char* title, const char* detail) {
    Box band = EdgeBar(1, kHeaderHeight);
    band.position = {0, -kTopBarHeight};
    GameObject* header = Node(screen, "Title", band);
    TextLook big;
    big.size = kTitleSize;
    big.bold = true;
    big.minSize = 56;
    // Between the header's shortcuts, clear of their captions.
    AddText(header, "Text", Centered({0, 34}, {600, 100}), title, big);
    TextLook line;
    line.size = 42;
    line.color = kTextSoft;
    line.minSize = 30;
    return AddText(header, "Detail", Centered({0, -42}, {600, 56}), detail, line);
}

GameObject* AddScreenList(GameObject* screen, float spacing) {
    engine::ScrollRect* scroll = engine::UIFactory::CreateScrollView(screen, "List");
    Place(scroll->gameObject(), Fill(0, kContentBottom, 0, kContentTop));
    auto* layout = scroll->content->GetComponent<engine::VerticalLayoutGroup>();
    layout->spacing = spacing;
    // Room at the sides and ends for the entries' glows, which the viewport would clip.
    layout->padding = {30, 30, 28, 40};
    return &scroll->content->gameObject();
}

void BuildLevelsScreen(MenuBuild& build, GameObject* screen) {
    build.status->levelProgress = AddScreenTitle(screen, "LEVELS", "");
    build.controller.LevelsContainer = AddScreenList(screen, 6);
}

void BuildShopScreen(MenuBuild& build, GameObject* screen) {
    const std::string price = "Ball skins, " + std::to_string(ShopItem::SkinCost) + " gold each";
    AddScreenTitle(screen, "SHOP", price.c_str());
    build.controller.ShopRowContainerGO = AddScreenList(screen, 34);
}

}  // namespace game::menuscreen
