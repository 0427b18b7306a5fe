#include "game/scenes/PlayScreenWidgets.h"

#include <cstring>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/PlayScreenTheme.h"

namespace game::playscreen {

using engine::Vec2;

Box At(Vec2 anchor, Vec2 position, Vec2 size) {
    Box b;
    b.anchorMin = b.anchorMax = b.pivot = anchor;
    b.position = position;
    b.size = size;
    return b;
}

Box Fill(float left, float bottom, float right, float top) {
    Box b;
    b.anchorMin = {0, 0};
    b.anchorMax = {1, 1};
    b.position = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    b.size = {-(left + right), -(bottom + top)};
    return b;
}

namespace {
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
    image->preserveAspect = false;
    auto* button = image->gameObject().AddComponent<engine::Button>();
    button->targetGraphic = image;
    button->pressedColor = {0.72f, 0.72f, 0.78f, 1};
    button->disabledColor = {0.45f, 0.45f, 0.5f, 0.55f};
    button->pressedScale = 0.94f;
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

}  // namespace game::playscreen
