// The reward panels' templates: "DailyLoginRow" and "QuestRow" (three entries side by side;
// the daily quest's row holds it alone, centred), "DailyLoginButton" and "QuestButton".
//
// An entry is a button the size of its card. Its rim (BackgroundImage) takes the accent from
// the code; a lime "COLLECT" pill says a reward waits, a dark cover with a lock or a check
// says it cannot be taken (yet, or again). Taking one plays "Collected": the "+N" rises over
// the entry while the check pops in.
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/DailyLoginScript.h"
#include "game/menu/QuestScript.h"
#include "game/scenes/MenuTemplates.h"
#include "game/scenes/PlayScreenParts.h"
#include "game/scenes/PlayScreenTheme.h"
#include "game/scenes/PlayScreenWidgets.h"

namespace game::menuscreen {

using namespace playscreen;
using engine::AnimationClip;
using engine::AnimProperty;
using engine::Ease;
using engine::GameObject;

namespace {

// Both kinds of entry are 250 wide, so a row of three with its gaps takes 3 * 250 + 2 * 26 = 802,
// inside the 1080-wide screen.
constexpr engine::Vec2 kDayEntry{250, 290};
constexpr engine::Vec2 kQuestEntry{250, 330};
constexpr float kEntryGap = 26;
// How far the "+N" climbs during the "Collected" clip. Measured from the entry's centre, 170
// carries it past the top edge of either kind, which lies 145 or 165 above.
constexpr float kFloatRise = 170;

struct Entry {
    GameObject* root;
    engine::Button* button;
    engine::Image* rim;
};

// Makes the frame common to both kinds. The button gets no click handler here (nullptr); the
// builders hand it to the entry's script instead.
Entry AddEntry(GameObject* parent, const std::string& name, engine::Vec2 size) {
    engine::Button* button =
        AddButton(parent, name, Centered({0, 0}, size), {art::kPanel, kEntry, true}, nullptr);
    // The cast relies on AddButton having made an Image as the target graphic. The scale equals
    // the rim's sliceScale and the 0.6 of AddCover's pill, so change the three together or the
    // rounded corners no longer line up.
    static_cast<engine::Image*>(button->targetGraphic)->pixelsPerUnitMultiplier = 0.6f;
    button->pressedScale = 0.96f;
    GameObject* root = &button->gameObject();
    ImageLook rim;
    rim.sprite = art::kPanelOutline;
    rim.color = kGoldLight;
    rim.sliced = true;
    rim.sliceScale = 0.6f;
    // Negative insets push the rim 6 units past the face on each side, so a 250 x 290 entry gets a
    // 262 x 302 rim.
    return {root, button, AddImage(root, "Background", Fill(-6, -6, -6, -6), rim)};
}

engine::Text* AddLabel(GameObject* parent, const std::string& name, engine::Vec2 at,
                       engine::Vec2 size, int fontSize, engine::Color color) {
    TextLook look;
    look.size = fontSize;
    look.bold = true;
    look.color = color;
    look.wrap = true;
    look.minSize = 26;
    return AddText(parent, name, Centered(at, size), "", look);
}

// The lime "COLLECT" pill of an entry whose reward waits.
GameObject* AddReadyPill(GameObject* parent, float y) {
    ImageLook pill = Pill(1.4f);
    pill.color = kLime;
    // The "Waiting" clip finds the pill by the name "Ready", so a rename here needs the same
    // change in EntryAnimation.
    engine::Image* image = AddImage(parent, "Ready", Centered({0, y}, {196, 56}), pill);
    TextLook look;
    look.size = 32;
    look.bold = true;
    look.color = kInk;
    AddText(&image->gameObject(), "Text", Fill(), "COLLECT", look);
    return &image->gameObject();
}

// A dark cover over the whole entry, with the entry's rounded shape.
GameObject* AddCover(GameObject* parent, const std::string& name) {
    ImageLook cover = Pill(0.6f);
    // Takes the colour of kDim but its own opacity, so the entry's words still show through.
    cover.color = {kDim.r, kDim.g, kDim.b, 0.62f};
    return &AddImage(parent, name, Fill(), cover)->gameObject();
}

struct Float {
    GameObject* object;
    engine::Text* text;
};

// The "+N" that rises when the reward is taken; hidden until then.
Float AddCollectedFloat(GameObject* parent) {
    // The text box spans -111 to 59 and the coin 52 to 108, so the pair as a whole sits about the
    // entry's centre.
    GameObject* node = Node(parent, "CollectedAnim", Centered({0, 0}, {240, 80}));
    node->AddComponent<engine::CanvasGroup>();  // the clip fades the whole line
    TextLook look;
    look.size = 58;
    look.bold = true;
    look.color = kGoldLight;
    engine::Text* text = AddText(node, "Text", Centered({-26, 0}, {170, 80}), "+0", look);
    AddIcon(node, "Coin", art::kCoin, {80, 0}, 56);
    // The "Collected" clip has no Active track for this node, so playing it does not bring the
    // line into view; the scripts receive the object as collectedAnimGO to switch it on.
    node->SetActive(false);
    return {node, text};
}

// Both kinds of entry: the "COLLECT" pill breathes while shown, and "Collected" plays the
// rising "+N" and pops the check in.
struct CollectAnimation {
    std::shared_ptr<engine::AnimatorController> controller;
    std::shared_ptr<AnimationClip> collected;
};

// Builds the controller and clips on the first call and returns the same ones afterwards, so
// entries share them while each has its own Animator. Paths are relative to the entry's root, so
// both builders must keep the names "Ready", "CollectedAnim" and "Done/Badge".
const CollectAnimation& EntryAnimation() {
    static CollectAnimation anim;
    if (anim.controller) return anim;
    auto waiting = std::make_shared<AnimationClip>(1.2f, true);
    // The last key equals the first, so the loop restarts without a jump.
    waiting->Add("Ready", AnimProperty::Scale,
                 {{0, 1, Ease::InOutSine}, {0.6f, 1.08f, Ease::InOutSine}, {1.2f, 1}});
    auto collected = std::make_shared<AnimationClip>(1.0f);
    collected->Add("CollectedAnim", AnimProperty::PositionY,
                   {{0, 0, Ease::OutCubic}, {1.0f, kFloatRise}});
    // Fades in within 0.1 s, holds until 0.65 s and is gone at 1 s, just as the rise ends.
    collected->Add("CollectedAnim", AnimProperty::Alpha,
                   {{0, 0, Ease::OutQuad}, {0.1f, 1}, {0.65f, 1, Ease::InQuad}, {1.0f, 0}});
    collected->Add("CollectedAnim", AnimProperty::Scale, {{0, 0.6f, Ease::OutBack}, {0.3f, 1.1f}});
    collected->Add("Done/Badge", AnimProperty::Scale, {{0, 0, Ease::OutBack}, {0.35f, 1}});
    anim.controller = std::make_shared<engine::AnimatorController>();
    anim.controller->AddTrigger("Collected");
    anim.controller->AddState("Waiting", waiting);
    anim.controller->AddState("Collected", collected);
    anim.controller->AddTransition("", "Collected", {{"Collected"}});
    // No condition, and the last argument makes it wait for the clip's end, so the pill's beat
    // resumes after the full second.
    anim.controller->AddTransition("Collected", "Waiting", {}, true);
    anim.collected = collected;
    return anim;
}

// The pill, the lock and the check share the spot at y -104, and the script gets each as its own
// field to switch. As built, the pill shows and the other two are hidden. Later children draw over
// earlier ones, so the cover dims the labels and the pill while the lock, the check and the "+N"
// stay bright.
GameObject* BuildDailyLoginButton(GameObject* parent) {
    Entry e = AddEntry(parent, "DailyLoginButton", kDayEntry);
    auto* view = e.root->AddComponent<DailyLoginScript>();
    view->button = e.button;
    view->BackgroundImage = e.rim;
    view->textDay = AddLabel(e.root, "Day", {0, 98}, {230, 60}, 42, kText);
    AddIcon(e.root, "Coin", art::kCoin, {0, 22}, 78);
    view->textReward = AddLabel(e.root, "Reward", {0, -44}, {230, 60}, 48, kGoldLight);
    view->iconCompleted = AddReadyPill(e.root, -104);
    view->lockedGO = AddCover(e.root, "Locked");
    view->iconLocked = &AddIcon(e.root, "Lock", art::kLock, {0, -104}, 54, kTextSoft)->gameObject();
    // An empty parent for the badge: the script can switch this object while the clip scales the
    // badge below it, so neither disturbs the other.
    view->iconCollected = Node(e.root, "Done", Fill());
    AddCheckBadge(view->iconCollected, "Badge", {0.5f, 0.5f}, {0, -104}, 66);
    for (GameObject* o : {view->lockedGO, view->iconLocked, view->iconCollected})
        o->SetActive(false);
    const Float f = AddCollectedFloat(e.root);
    view->collectedAnimGO = f.object;
    view->collectedAnimText = f.text;
    view->animator = AddAnimator(e.root, EntryAnimation().controller);
    view->collectedAnimClip = EntryAnimation().collected;
    return e.root;
}

// The progress towards the goal, a bar the finger cannot move.
engine::Slider* AddProgressBar(GameObject* parent, float y) {
    GameObject* bar = Node(parent, "Progress", Centered({0, y}, {200, 34}));
    ImageLook track;
    track.sprite = art::kSliderTrack;
    track.color = {0.75f, 0.7f, 1, 0.7f};
    track.sliced = true;
    AddImage(bar, "Background", Fill(), track);
    GameObject* area = Node(bar, "Fill Area", Fill());
    // Copies the track's look to keep the slicing, then replaces the sprite and colour.
    ImageLook fill = track;
    fill.sprite = art::kSliderFill;
    fill.color = kCyan;
    engine::Image* fillImage = AddImage(area, "Fill", Fill(), fill);
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->interactable = false;
    slider->fillRect = fillImage->rectTransform();
    slider->maxValue = 1;
    slider->SetValueWithoutNotify(0);
    return slider;
}

// The progress bar and the pill share the spot at y -104. The pill starts hidden, so a new entry
// shows its bar; once switched on, the pill is drawn over it.
GameObject* BuildQuestButton(GameObject* parent) {
    Entry e = AddEntry(parent, "QuestButton", kQuestEntry);
    auto* view = e.root->AddComponent<QuestScript>();
    view->button = e.button;
    view->BackgroundImage = e.rim;
    view->textGoal = AddLabel(e.root, "Goal", {0, 92}, {226, 124}, 44, kText);
    view->textGoal->lineSpacing = 0.9f;
    GameObject* reward = Node(e.root, "Reward", Centered({0, -8}, {220, 70}));
    AddIcon(reward, "Coin", art::kCoin, {-58, 0}, 62);
    view->textReward = AddLabel(reward, "Text", {26, 0}, {130, 64}, 48, kGoldLight);
    view->slider = AddProgressBar(e.root, -104);
    view->completedGO = AddReadyPill(e.root, -104);
    // Unlike the daily entry, the cover and the check share one parent here, so a single switch
    // shows both.
    GameObject* done = Node(e.root, "Done", Fill());
    AddCover(done, "Cover");
    AddCheckBadge(done, "Badge", {0.5f, 0.5f}, {0, -104}, 66);
    view->collectedGO = done;
    view->completedGO->SetActive(false);
    done->SetActive(false);
    const Float f = AddCollectedFloat(e.root);
    view->collectedAnimGO = f.object;
    view->collectedAnimText = f.text;
    view->animator = AddAnimator(e.root, EntryAnimation().controller);
    view->collectedAnimClip = EntryAnimation().collected;
    return e.root;
}

}  // namespace

// Registers the builders under the names by which the templates are asked for, so this must run
// before the first row or entry is made. The rows come without entries, and are 20 higher than
// these (310 and 350), which leaves room for the rims.
void RegisterRewardTemplates() {
    engine::Templates::Register("DailyLoginRow", [](GameObject* parent) {
        return AddRow(parent, "DailyLoginRow", kDayEntry.y + 20, kEntryGap);
    });
    engine::Templates::Register("DailyLoginButton", BuildDailyLoginButton);
    engine::Templates::Register("QuestRow", [](GameObject* parent) {
        return AddRow(parent, "QuestRow", kQuestEntry.y + 20, kEntryGap);
    });
    engine::Templates::Register("QuestButton", BuildQuestButton);
}

}  // namespace game::menuscreen
