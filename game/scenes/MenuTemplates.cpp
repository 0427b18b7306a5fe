/*
 * Gathers the registration of the menu's level, shop and reward templates behind one call, and
 * supplies the row and check badge builders that template code such as the shop's draws on.
 */
#include "game/scenes/MenuTemplates.h"

#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "game/scenes/PlayScreenTheme.h"
#include "game/scenes/PlayScreenWidgets.h"

namespace game {

void RegisterMenuTemplates() {
    menuscreen::RegisterLevelTemplates();
    menuscreen::RegisterShopTemplates();
    menuscreen::RegisterRewardTemplates();
}

}  // namespace game

namespace game::menuscreen {

using namespace playscreen;

engine::GameObject* AddRow(engine::GameObject* parent, const std::string& name, float height,
                           float spacing) {
    // The width of 0 is only a placeholder for the one the list assigns; the height is what this
    // call fixes.
    engine::GameObject* row = Node(parent, name, Centered({0, 0}, {0, height}));
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = spacing;
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    return row;
}

engine::GameObject* AddCheckBadge(engine::GameObject* parent, const std::string& name,
                                  engine::Vec2 anchor, engine::Vec2 position, float size) {
    ImageLook disc;
    disc.sprite = art::kButtonRound;
    disc.color = kLime;
    engine::Image* badge = AddImage(parent, name, At(anchor, position, {size, size}), disc);
    // Icon size and offset scale with the badge, so the proportions hold at any size: a badge of
    // 78 gets a check about 48 across, shifted by about 2.3.
    AddIcon(&badge->gameObject(), "Icon", art::kCheck, {0, size * 0.03f}, size * 0.62f, kInk);
    return &badge->gameObject();
}

}  // namespace game::menuscreen
