// The level list's templates: "LevelRow" (five buttons side by side), "LevelButton" and the
// closing card "LevelsComingSoon".
//
// A level button: the face (Button and Image on the root, tinted with the lighter accent by
// the controller); child 0 the overlay the controller shades (darker for a cleared level);
// child 1 the number with the badges, a check on a cleared level and a pulsing ring on the
// newest; child 2 the lock, a violet cover that hides the number of a locked level.
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/MenuSceneManager.h"
#include "game/scenes/MenuLevelBadge.h"
#include "game/scenes/MenuTemplates.h"
#include "game/scenes/PlayScreenParts.h"
#include "game/scenes/PlayScreenTheme.h"
#include "game/scenes/PlayScreenWidgets.h"

namespace game::menuscreen {

using namespace playscreen;
using engine::AnimProperty;
using engine::Ease;
using engine::GameObject;

namespace {

constexpr float kTile = 172;
constexpr float kRowHeight = 206;  // room for the newest level's ring
constexpr float kTileGap = 24;

// The newest level's ring breathes.
std::shared_ptr<engine::AnimatorController> NewestGlowController() {
    static std::shared_ptr<engine::AnimatorController> ctrl;
    if (ctrl) return ctrl;
    ctrl = std::make_shared<engine::AnimatorController>();
    auto pulse = std::make_shared<engine::AnimationClip>(1.4f, true);
    pulse->Add("", AnimProperty::Alpha,
               {{0, 0.35f, Ease::InOutSine}, {0.7f, 1, Ease::InOutSine}, {1.4f, 0.35f}});
    pulse->Add("", AnimProperty::Scale,
               {{0, 1, Ease::InOutSine}, {0.7f, 1.07f, Ease::InOutSine}, {1.4f, 1}});
    ctrl->AddState("Pulse", pulse);
    return ctrl;
}

ImageLook TileLook(engine::Color color) {
    ImageLook look;
    look.sprite = art::kButton;
    look.color = color;
    look.sliced = true;
    look.sliceScale = 96.0f / kTile;  // as AddButton draws the face
    return look;
}

GameObject* BuildLevelButton(GameObject* parent) {
    engine::Button* button = AddButton(parent, "LevelButton", Centered({0, 0}, {kTile, kTile}),
                                       WideButton(kGoldLight), nullptr);
    GameObject* root = &button->gameObject();

    engine::Image* overlay =
        AddImage(root, "Overlay", Fill(), TileLook(MenuSceneManager::LevelButton_BlurNew));

    GameObject* face = Node(root, "Face", Fill());
    TextLook number;
    number.size = 72;
    number.bold = true;
    number.color = kInk;
    number.minSize = 44;
    AddText(face, "Number", Centered({0, 8}, {150, 100}), "1", number);
    GameObject* check = AddCheckBadge(face, "Check", {1, 1}, {16, 16}, 64);
    check->SetActive(false);
    ImageLook ring;
    ring.sprite = art::kPanelOutline;
    ring.color = kCyan;
    ring.sliced = true;
    ring.sliceScale = 0.55f;
    engine::Image* glow = AddImage(face, "Glow", Fill(-18, -18, -18, -18), ring);
    AddAnimator(&glow->gameObject(), NewestGlowController());
    glow->gameObject().SetActive(false);

    GameObject* lock = Node(root, "Lock", Fill());
    AddImage(lock, "Cover", Fill(), TileLook(kLockedFace));
    AddIcon(lock, "Icon", art::kLock, {0, 8}, 78, kTextSoft);
    lock->SetActive(false);

    auto* badge = root->AddComponent<MenuLevelBadge>();
    badge->overlay = overlay;
    badge->lockMarker = lock;
    badge->check = check;
    badge->glow = &glow->gameObject();
    return root;
}

GameObject* BuildComingSoon(GameObject* parent) {
    GameObject* root = Node(parent, "LevelsComingSoon", Centered({0, 0}, {0, 250}));
    ImageLook card = Pill(0.8f);
    card.color = kPanel;
    engine::Image* cardImage = AddImage(root, "Card", Fill(12, 24, 12, 24), card);
    GameObject* c = &cardImage->gameObject();
    ImageLook rim;
    rim.sprite = art::kPanelOutline;
    rim.color = {kViolet.r, kViolet.g, kViolet.b, 0.8f};
    rim.sliced = true;
    rim.sliceScale = 0.8f;
    AddImage(c, "Rim", Fill(-4, -4, -4, -4), rim);
    AddIcon(c, "Icon", art::kStar, {-330, 0}, 96, kGoldLight);
    TextLook title;
    title.size = 52;
    title.bold = true;
    title.alignment = engine::TextAnchor::MiddleLeft;
    title.minSize = 34;
    AddText(c, "Text", Centered({70, 22}, {680, 70}), "More levels coming soon", title);
    TextLook detail;
    detail.size = 38;
    detail.color = kTextSoft;
    detail.alignment = engine::TextAnchor::MiddleLeft;
    detail.minSize = 28;
    AddText(c, "Detail", Centered({70, -40}, {680, 56}), "Replay any level meanwhile", detail);
    return root;
}

}  // namespace

void RegisterLevelTemplates() {
    engine::Templates::Register("LevelRow", [](GameObject* parent) {
        return AddRow(parent, "LevelRow", kRowHeight, kTileGap);
    });
    engine::Templates::Register("LevelButton", BuildLevelButton);
    engine::Templates::Register("LevelsComingSoon", BuildComingSoon);
}

}  // namespace game::menuscreen
