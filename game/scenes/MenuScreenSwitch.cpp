// The switch bar at the bottom: one button a screen. Children 0 ("Glow", a lit plate behind
// the icon) and 1 ("Underline", a neon line along the top) are the selected look, which the
// controller shows on the selected button only; the levels start selected.
#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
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

// The controller widens each button to a third of the canvas (less the gaps) when it starts.
constexpr float kButtonWidth = (kScreenWidth - 12) / 3;
constexpr float kButtonHeight = kSwitchBarHeight - 14;

GameObject* AddSwitchButton(GameObject* row, const char* name, const char* icon, const char* label,
                            std::function<void()> onClick) {
    engine::Button* button = AddButton(row, name, Centered({0, 0}, {kButtonWidth, kButtonHeight}),
                                       {nullptr, {1, 1, 1, 0}, false}, std::move(onClick));
    GameObject* b = &button->gameObject();

    GameObject* glow = Node(b, "Glow", Fill(18, 14, 18, 18));
    ImageLook plate = Pill(0.7f);
    plate.color = {kCyan.r, kCyan.g, kCyan.b, 0.14f};
    AddImage(glow, "Plate", Fill(), plate);
    ImageLook halo;
    halo.sprite = art::kSpark;
    halo.color = {kCyan.r, kCyan.g, kCyan.b, 0.5f};
    AddImage(glow, "Halo", Centered({0, kSwitchIconY - 10}, {190, 190}), halo);
    ImageLook rim;
    rim.sprite = art::kPanelOutline;
    rim.color = {kCyan.r, kCyan.g, kCyan.b, 0.45f};
    rim.sliced = true;
    rim.sliceScale = 0.7f;
    AddImage(glow, "Rim", Fill(-4, -4, -4, -4), rim);

    ImageLook line = Pill(3);
    line.color = kCyan;
    AddImage(b, "Underline", At({0.5f, 1}, {0, -2}, {150, 10}), line);

    AddIcon(b, "Icon", icon, {0, kSwitchIconY}, 86);
    TextLook look;
    look.size = 38;
    look.bold = true;
    look.color = kTextSoft;
    look.minSize = 28;
    AddText(b, "Label", Centered({0, -60}, {kButtonWidth - 30, 50}), label, look);
    return b;
}

}  // namespace

void BuildSwitchBar(MenuBuild& build) {
    MenuSceneManager& c = build.controller;
    GameObject* bar = Node(build.canvas, "SwitchBar", EdgeBar(0, kSwitchBarHeight));
    // A panel along the bottom edge, its lower corners below the canvas.
    ImageLook backdrop = Pill(0.6f);
    backdrop.color = kPanel;
    backdrop.catchesPointer = true;  // a tap between the buttons does not reach the list
    AddImage(bar, "Backdrop", Fill(-8, -60, -8, 0), backdrop);
    ImageLook edge;
    edge.sprite = art::kPanelOutline;
    edge.color = {kViolet.r, kViolet.g, kViolet.b, 0.9f};
    edge.sliced = true;
    edge.sliceScale = 0.6f;
    AddImage(bar, "Edge", Fill(-14, -66, -14, -6), edge);

    GameObject* row = Node(bar, "Buttons", Fill());
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 6;
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    const char* icons[3] = {art::kLevels, art::kShop, art::kStar};
    const char* labels[3] = {"LEVELS", "SHOP", "REWARDS"};
    const char* names[3] = {"SwitchLevels", "SwitchShop", "SwitchRewards"};
    for (int i = 0; i < 3; ++i) {
        GameObject* b =
            AddSwitchButton(row, names[i], icons[i], labels[i], [&c, i] { c.SwitchMenuTo(i); });
        const bool selected = i == c.CurrentMenu;
        b->GetChild(0)->SetActive(selected);
        b->GetChild(1)->SetActive(selected);
        c.SwitchMenuButtons.push_back(b);
    }
}

}  // namespace game::menuscreen
