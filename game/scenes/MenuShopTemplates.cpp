// The shop's templates: "ShopRow" (two entries side by side) and "ShopItem", one ball skin on
// a card with its price or use button. The card's rim (BackgroundImage) takes the accent
// from the controller; the skin in use gets a cyan rim, a halo and a check instead.
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/ShopItem.h"
#include "game/scenes/MenuTemplates.h"
#include "game/scenes/PlayScreenTheme.h"
#include "game/scenes/PlayScreenWidgets.h"

namespace game::menuscreen {

using namespace playscreen;
using engine::GameObject;

namespace {

constexpr engine::Vec2 kCard{468, 490};
constexpr float kSkinY = 62;

GameObject* BuildShopItem(GameObject* parent) {
    ImageLook body = Pill(0.6f);
    body.color = kEntry;
    engine::Image* bodyImage = AddImage(parent, "ShopItem", Centered({0, 0}, kCard), body);
    GameObject* root = &bodyImage->gameObject();
    auto* item = root->AddComponent<ShopItem>();

    ImageLook rim;
    rim.sprite = art::kPanelOutline;
    rim.color = {kGold.r, kGold.g, kGold.b, 0.9f};
    rim.sliced = true;
    rim.sliceScale = 0.6f;
    item->BackgroundImage = AddImage(root, "Background", Fill(-6, -6, -6, -6), rim);

    ImageLook halo;
    halo.sprite = art::kSpark;
    halo.color = {kViolet.r, kViolet.g, kViolet.b, 0.7f};
    AddImage(root, "Halo", Centered({0, kSkinY}, {330, 330}), halo);

    GameObject* selected = Node(root, "Selected", Fill());
    ImageLook glow = halo;
    glow.color = {kCyan.r, kCyan.g, kCyan.b, 0.55f};
    AddImage(selected, "Halo", Centered({0, kSkinY}, {380, 380}), glow);
    ImageLook inUse = rim;
    inUse.color = kCyan;
    AddImage(selected, "Rim", Fill(-8, -8, -8, -8), inUse);
    AddCheckBadge(selected, "Badge", {1, 1}, {-18, -18}, 78);
    selected->SetActive(false);
    item->SelectedGO = selected;

    ImageLook skin;
    skin.sprite = "images/ball_skin_00";
    item->SkinImage = AddImage(root, "Skin", Centered({0, kSkinY}, {220, 220}), skin);

    engine::Button* button =
        AddButton(root, "Button", At({0.5f, 0}, {0, 34}, {330, 120}), WideButton(kGold), nullptr);
    item->ButtonGO = &button->gameObject();
    // Coin and price side by side in the middle; "Use" and "Using" stand alone there.
    GameObject* price = Node(item->ButtonGO, "Price", Fill(0, 10, 0, 0));
    auto* layout = price->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 10;
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    item->CoinGO = &AddIcon(price, "Coin", art::kCoin, {0, 0}, 60)->gameObject();
    TextLook cost;
    cost.size = 54;
    cost.bold = true;
    cost.minSize = 34;
    item->CostText = AddText(price, "Cost", Centered({0, 0}, {150, 80}), "600", cost);
    return root;
}

}  // namespace

void RegisterShopTemplates() {
    engine::Templates::Register(
        "ShopRow", [](GameObject* parent) { return AddRow(parent, "ShopRow", kCard.y + 12, 40); });
    engine::Templates::Register("ShopItem", BuildShopItem);
}

}  // namespace game::menuscreen
