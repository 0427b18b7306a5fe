/*
 * Builds interface objects from plain descriptions: a Box says where a rectangle stands, and an
 * ImageLook, TextLook or ButtonLook says how it appears. Node creates the object and Place copies
 * the box onto its rectangle; AddImage and AddText put one component on such a node, and the
 * buttons, tags, gold cluster and panels are composed from these. Click handlers are moved down
 * the chain until AddButton registers them. The functions keep no state between calls, so callers
 * hold on to the returned pointers or find objects again by name.
 */
#include "game/scenes/PlayScreenWidgets.h"

#include <cstring>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/PlayScreenTheme.h"

namespace game::playscreen {

using engine::GameObject;
using engine::Vec2;

// Since the pivot equals the anchor, `position` is the gap between matching points of parent and
// box: with anchor {1, 0.5} and x = -36 the box's right edge stands 36 units inside the parent's
// right edge.
Box At(Vec2 anchor, Vec2 position, Vec2 size) {
    Box b;
    b.anchorMin = b.anchorMax = b.pivot = anchor;
    b.position = position;
    b.size = size;
    return b;
}

// With stretched anchors the size is a difference from the parent's size, hence negative for
// insets, and the position shifts the centre. In a parent 100 wide, left 10 and right 30 give size
// -40 and position -10: a width of 60 running from 10 to 70. Negative insets make the box larger
// than its parent.
Box Fill(float left, float bottom, float right, float top) {
    Box b;
    b.anchorMin = {0, 0};
    b.anchorMax = {1, 1};
    b.position = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    b.size = {-(left + right), -(bottom + top)};
    return b;
}

namespace {
// The field order matches the arguments of SetBorder; the rows of the table below are filled by
// position, so a reordering here would swap their edges without a compile error.
struct SliceInsets {
    const char* path;
    float left, bottom, right, top;
};
// Nine-slice insets of the art, in the pictures' own pixels.
constexpr SliceInsets kInsets[] = {
    {art::kPanel, 32, 32, 32, 32},      {art::kPanelOutline, 32, 32, 32, 32},
    {art::kButton, 32, 32, 32, 32},     {"images/button_pressed", 32, 32, 32, 32},
    {art::kSliderTrack, 16, 0, 16, 0},  {art::kSliderFill, 16, 0, 16, 0},
    {art::kNeonBorder, 48, 48, 48, 48},
};
}  // namespace

// Yields a null reference when the picture does not load. Insets from the table are applied only
// to a sprite that has no border yet, so a border that came with the sprite wins. Art missing from
// the table is returned as loaded; a new picture meant for slicing needs a row there or a border
// of its own.
engine::SpriteRef Art(const char* path) {
    engine::SpriteRef sprite = engine::Sprite::Load(path);
    if (!sprite) return sprite;
    for (const SliceInsets& s : kInsets)
        if (std::strcmp(s.path, path) == 0 && !sprite->border().any())
            sprite->SetBorder(s.left, s.bottom, s.right, s.top);
    return sprite;
}

engine::RectTransform* Place(engine::GameObject& object, const Box& box) {
    engine::RectTransform* rt = engine::AddRect(object);
    rt->anchorMin = box.anchorMin;
    rt->anchorMax = box.anchorMax;
    rt->pivot = box.pivot;
    rt->sizeDelta = box.size;
    rt->SetAnchoredPosition(box.position);
    return rt;
}

engine::GameObject* Node(engine::GameObject* parent, const std::string& name, const Box& box) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    Place(*o, box);
    return o;
}

engine::Image* AddImage(engine::GameObject* parent, const std::string& name, const Box& box,
                        const ImageLook& look) {
    engine::GameObject* o = Node(parent, name, box);
    auto* image = o->AddComponent<engine::Image>();
    if (look.sprite) image->sprite = Art(look.sprite);
    image->color = look.color;
    image->type = look.sliced ? engine::ImageType::Sliced : engine::ImageType::Simple;
    image->pixelsPerUnitMultiplier = look.sliceScale;
    // Sliced art has to stretch with its box, and a plain colour has no proportions to keep, so
    // only an unsliced picture holds its aspect.
    image->preserveAspect = !look.sliced && look.sprite != nullptr;
    image->raycastTarget = look.catchesPointer;
    return image;
}

engine::Text* AddText(engine::GameObject* parent, const std::string& name, const Box& box,
                      const std::string& text, const TextLook& look) {
    engine::GameObject* o = Node(parent, name, box);
    auto* label = o->AddComponent<engine::Text>(text, look.size);
    label->color = look.color;
    label->alignment = look.alignment;
    label->bold = look.bold;
    label->wrap = look.wrap;
    // Fitting treats `size` as the upper limit, so the text starts from the intended size and can
    // go down to `minSize`; at 0 the size stays fixed.
    if (look.minSize > 0) {
        label->bestFit = true;
        label->minSize = look.minSize;
        label->maxSize = look.size;
    }
    return label;
}

engine::Button* AddButton(engine::GameObject* parent, const std::string& name, const Box& box,
                          const ButtonLook& look, std::function<void()> onClick) {
    ImageLook face;
    face.sprite = look.sprite;
    face.color = look.face;
    face.sliced = look.sliced;
    // The art's lip and corners keep their proportions at the button's height.
    face.sliceScale = look.sliced ? 96.0f / box.size.y : 1;
    face.catchesPointer = true;
    engine::Image* image = AddImage(parent, name, box, face);
    // AddImage has just turned this on for unsliced faces; a button's face must fill its whole
    // box.
    image->preserveAspect = false;
    auto* button = image->gameObject().AddComponent<engine::Button>();
    button->targetGraphic = image;
    button->pressedColor = {0.72f, 0.72f, 0.78f, 1};
    button->disabledColor = {0.45f, 0.45f, 0.5f, 0.55f};
    button->pressedScale = 0.94f;
    // An empty function is allowed and adds no listener, which leaves the caller free to attach
    // one later.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    return button;
}

engine::Image* AddIcon(engine::GameObject* parent, const std::string& name, const char* sprite,
                       Vec2 position, float size, engine::Color color) {
    ImageLook look;
    look.sprite = sprite;
    look.color = color;
    return AddImage(parent, name, Centered(position, {size, size}), look);
}

ImageLook Pill(float sliceScale) {
    ImageLook look;
    look.sprite = art::kPanel;
    look.color = kPill;
    look.sliced = true;
    look.sliceScale = sliceScale;
    return look;
}

ButtonLook RoundButton(engine::Color face) {
    return {art::kButtonRound, face, false};
}
ButtonLook WideButton(engine::Color face) {
    return {art::kButton, face, true};
}

// Sizes follow from the box's height, so the box needs a fixed width and height. For 600 by 150
// the icon is 69 wide with a margin of 45, centred at x = -220.5; the caption runs from -172 to
// 255, that is 427 wide around 41.5, and shrinks down to size 30 before it would overrun.
engine::Button* AddCaptionButton(engine::GameObject* parent, const std::string& name,
                                 const Box& box, engine::Color face, const char* icon,
                                 const std::string& caption, std::function<void()> onClick) {
    engine::Button* button = AddButton(parent, name, box, WideButton(face), std::move(onClick));
    engine::GameObject* o = &button->gameObject();
    const float w = box.size.x, h = box.size.y;
    const float iconSize = h * 0.46f;
    const float pad = h * 0.3f;
    // The icon at the left, the caption centred in what is left; both a little above the lip.
    const float lift = h * 0.04f;
    const float textLeft = -w * 0.5f + pad + iconSize + 14;
    const float textRight = w * 0.5f - pad;
    AddIcon(o, "Icon", icon, {-w * 0.5f + pad + iconSize * 0.5f, lift}, iconSize);
    TextLook look;
    look.size = kBodySize;
    look.bold = true;
    look.minSize = 30;
    AddText(o, "Text",
            Centered({(textLeft + textRight) * 0.5f, lift}, {textRight - textLeft, h * 0.6f}),
            caption, look);
    return button;
}

engine::Text* AddTag(GameObject* button, const std::string& text, engine::Color color,
                     float width) {
    // The pill's lower edge hangs 18 units below the button, so 30 of its 48 units overlap the
    // face. The slice scale of 2 draws the 32-pixel insets 16 deep, which lets both fit into that
    // small height.
    engine::Image* tag = AddImage(button, "Tag", At({0.5f, 0}, {0, -18}, {width, 48}), Pill(2));
    TextLook look;
    look.size = 34;
    look.bold = true;
    look.color = color;
    return AddText(&tag->gameObject(), "Text", Fill(), text, look);
}

// The zero width means no difference from the parent, so the bar spans it fully. The pivot on the
// same edge makes the height grow inwards: down from the top for 1, up from the bottom for 0.
Box EdgeBar(float edge, float height) {
    Box box;
    box.anchorMin = {0, edge};
    box.anchorMax = {1, edge};
    box.pivot = {0.5f, edge};
    box.size = {0, height};
    return box;
}

namespace {
// A floating "+N" that the gold rewards animate; hidden until then.
void AddGoldPlus(GameObject* bar, const std::string& name, const std::string& text, Vec2 at) {
    GameObject* node = Node(bar, name, At({1, 0.5f}, at, {220, 80}));
    // At() put the pivot on the right edge; moving it to the middle makes `at` the centre of the
    // line, still measured from the bar's right end.
    node->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.5f};
    node->AddComponent<engine::CanvasGroup>();  // the clips fade the whole line
    TextLook look;
    look.size = 60;
    look.bold = true;
    look.color = kGoldLight;
    AddText(node, "Text", Centered({-24, 0}, {150, 80}), text, look);
    AddIcon(node, "Coin", art::kCoin, {72, 0}, 54);
    node->SetActive(false);
}
}  // namespace

// Everything is anchored to the bar's right end, so x values are negative and each piece is placed
// from the right edge of the one before. The gold display covers -306 to -36, the video button
// -436 to -324 and the gift -566 to -454. Changing a width or the gap here moves the pieces
// further left along with it, and the floating lines and collect effect follow their centres.
GoldCluster AddGoldCluster(GameObject* bar, std::function<void()> onGift,
                           std::function<void()> onVideo) {
    GoldCluster out{};
    // Gold, right-most; the video offer and the gift to its left.
    constexpr float kGoldWidth = 270, kRound = 112, kGap = 18;
    engine::Image* gold = AddImage(bar, "GoldDisplay",
                                   At({1, 0.5f}, {-kSideMargin, 0}, {kGoldWidth, 104}), Pill(0.9f));
    GameObject* goldObject = &gold->gameObject();
    ImageLook rim;
    rim.sprite = art::kPanelOutline;
    rim.color = {kGold.r, kGold.g, kGold.b, 0.55f};
    rim.sliced = true;
    rim.sliceScale = 0.9f;
    AddImage(goldObject, "Rim", Fill(), rim);
    ImageLook coin;
    coin.sprite = art::kCoin;
    AddImage(goldObject, "Coin", At({0, 0.5f}, {12, 0}, {82, 82}), coin);
    TextLook goldLook;
    goldLook.size = 58;
    goldLook.bold = true;
    goldLook.minSize = 34;
    out.goldText =
        AddText(goldObject, "GoldText", At({0, 0.5f}, {104, 0}, {150, 84}), "0", goldLook);

    // The middle of the gold display, -171. At 95 below the bar's midline, the 80-high lines begin
    // 3 units under the display, which reaches 52 down.
    const float goldCentre = -kSideMargin - kGoldWidth * 0.5f;
    AddGoldPlus(bar, "GoldPlus50", "+50", {goldCentre, -95});
    AddGoldPlus(bar, "GoldPlus150", "+150", {goldCentre, -95});

    const float videoRight = -kSideMargin - kGoldWidth - kGap;
    engine::Button* video =
        AddButton(bar, "RewardedAdButton", At({1, 0.5f}, {videoRight, 8}, {kRound, kRound}),
                  RoundButton(kMagenta), std::move(onVideo));
    AddIcon(&video->gameObject(), "Icon", art::kVideo, {0, 6}, 62);
    AddTag(&video->gameObject(), "+150", kGoldLight);
    out.video = &video->gameObject();

    const float giftRight = videoRight - kRound - kGap;
    engine::Button* gift =
        AddButton(bar, "GetGoldContainer", At({1, 0.5f}, {giftRight, 8}, {kRound, kRound}),
                  RoundButton(kLime), std::move(onGift));
    // The gift's wobble lives on its icon so that the button's own press look stays its own.
    AddIcon(&gift->gameObject(), "Icon", art::kGift, {0, 6}, 64);
    AddTag(&gift->gameObject(), "+50", kGoldLight);
    out.gift = &gift->gameObject();

    // The gift's collect effect stays visible after the gift itself hides: a ring where the
    // gift stood and a coin that flies into the gold display.
    const float giftCentre = giftRight - kRound * 0.5f;
    GameObject* effect =
        Node(bar, "GetGoldEffect", At({1, 0.5f}, {giftCentre, 8}, {kRound, kRound}));
    // As with the floating lines, the pivot moves to the middle because `giftCentre` (-510) is a
    // centre, not a right edge.
    effect->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.5f};
    ImageLook ring;
    ring.sprite = art::kRing;
    // Starts fully transparent, and the coin below starts inactive, so the effect shows nothing
    // until it is animated.
    ring.color = {kLime.r, kLime.g, kLime.b, 0};
    AddImage(effect, "Ring", Centered({0, 0}, {150, 150}), ring);
    engine::Image* flying = AddIcon(effect, "Coin", art::kCoin, {0, 0}, 80);
    flying->gameObject().SetActive(false);
    return out;
}

// Content belongs on the returned card, whose coordinates start at its centre; `top` is half the
// card's height, 430 for a card 860 high. Callers show and hide the container, which takes the dim
// and the card along.
Panel AddPanel(GameObject* canvas, const std::string& name, Vec2 cardSize, engine::Color glow) {
    GameObject* container = Node(canvas, name, Fill());
    ImageLook dim;
    dim.color = kDim;
    dim.catchesPointer = true;  // nothing under a panel takes the finger
    AddImage(container, "Dim", Fill(), dim);
    ImageLook card;
    card.sprite = art::kPanel;
    card.color = kPanel;
    card.sliced = true;
    card.sliceScale = 0.5f;
    // The card takes the pointer as well, so a press beside its buttons ends on the card.
    card.catchesPointer = true;
    engine::Image* cardImage = AddImage(container, "Card", Centered({0, 0}, cardSize), card);
    ImageLook rim;
    rim.sprite = art::kPanelOutline;
    rim.color = glow;
    rim.sliced = true;
    rim.sliceScale = 0.5f;
    // Negative insets push the rim 6 units past the card on each side.
    AddImage(&cardImage->gameObject(), "Glow", Fill(-6, -6, -6, -6), rim);
    return {container, &cardImage->gameObject(), cardSize.y * 0.5f};
}

// The box is 780 wide, which leaves 40 units on each side of a card of kPanelWidth. Shrinking
// stops at 56, so `size` should not be lower than that.
engine::Text* AddTitle(const Panel& p, const std::string& text, float y, engine::Color color,
                       int size) {
    TextLook look;
    look.size = size;
    look.bold = true;
    look.color = color;
    look.minSize = 56;
    return AddText(p.card, "Title", Centered({0, y}, {780, 110}), text, look);
}

// Long text wraps at 740 units and is not shrunk, so a text of several lines needs a larger
// `height`; it grows equally above and below `y`.
engine::Text* AddLine(const Panel& p, const std::string& name, const std::string& text, float y,
                      int size, engine::Color color, float height) {
    TextLook look;
    look.size = size;
    look.color = color;
    look.wrap = true;
    return AddText(p.card, name, Centered({0, y}, {740, height}), text, look);
}

// The content is stacked from the card's centre: the icon at 260 (430 - 170), title at 110, detail
// at 25, reward at -70 and the watch button at -250, whose lower edge at -325 leaves 105 units to
// the card's bottom. A change of card height moves only the icon, its halo and the close button,
// as the rest is placed by fixed offsets.
AdPopUp AddAdPopUp(GameObject* canvas, std::function<void()> onWatch,
                   std::function<void()> onClose) {
    Panel p = AddPanel(canvas, "AdPopUpContainer", {kPanelWidth, 860}, kMagenta);
    engine::Button* close = AddButton(p.card, "CloseButton", At({1, 1}, {-28, -28}, {104, 104}),
                                      RoundButton(kPlainButton), std::move(onClose));
    AddIcon(&close->gameObject(), "Icon", art::kClose, {0, 4}, 54);

    ImageLook halo;
    halo.sprite = art::kSpark;
    halo.color = {kMagenta.r, kMagenta.g, kMagenta.b, 0.55f};
    AddImage(p.card, "Halo", Centered({0, p.top - 170}, {300, 300}), halo);
    AddIcon(p.card, "Icon", art::kVideo, {0, p.top - 170}, 170);
    AddTitle(p, "FREE GOLD", 110);
    AddLine(p, "Detail", "Watch a short video and get", 25, 44);
    GameObject* reward = Node(p.card, "Reward", Centered({0, -70}, {320, 100}));
    TextLook amount;
    amount.size = 80;
    amount.bold = true;
    amount.color = kGoldLight;
    AddText(reward, "Text", Centered({-40, 0}, {220, 100}), "+150", amount);
    AddIcon(reward, "Coin", art::kCoin, {110, 0}, 84);

    engine::Button* watch = AddCaptionButton(p.card, "WatchButton", Centered({0, -250}, {600, 150}),
                                             kGold, art::kPlay, "WATCH", std::move(onWatch));
    // The cast holds because AddButton makes the button's Image its target graphic; a different
    // kind of graphic there would break it.
    return {p.container, static_cast<engine::Image*>(watch->targetGraphic)};
}

}  // namespace game::playscreen
