/*
 * Assembles interface hierarchies from objects and components, the larger controls being built out
 * of the smaller builders. Each composite builder wires the pointers between its parts, such as
 * targetGraphic, fillRect, handleRect, viewport and content, before it returns. The result is the
 * control's component, and its gameObject() is the root of the new hierarchy.
 */
#include "engine/ui/UIFactory.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

GameObject* UIFactory::Object(const std::string& name, GameObject* parent, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    AddRect(*o)->sizeDelta = size;
    return o;
}

Canvas* UIFactory::CreateCanvas(const std::string& name, int sortingOrder) {
    GameObject* o = GameObject::Create(name);
    AddRect(*o);
    auto* c = o->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

Image* UIFactory::CreateImage(GameObject* parent, const std::string& name, SpriteRef sprite,
                              Color color, Vec2 size) {
    GameObject* o = Object(name, parent, size);
    auto* img = o->AddComponent<Image>(std::move(sprite), color);
    // Slicing keeps a bordered sprite's corners undistorted at any size. A null sprite is allowed
    // and keeps the default type.
    if (img->sprite && img->sprite->border().any()) img->type = ImageType::Sliced;
    return img;
}

Text* UIFactory::CreateText(GameObject* parent, const std::string& name, const std::string& text,
                            int fontSize, Vec2 size) {
    GameObject* o = Object(name, parent, size);
    auto* t = o->AddComponent<Text>(text, fontSize);
    t->alignment = TextAnchor::MiddleCenter;
    return t;
}

Button* UIFactory::CreateButton(GameObject* parent, const std::string& name,
                                const std::string& label, SpriteRef sprite, Vec2 size) {
    // The image is both the button's look and its pointer target: the label ignores the pointer,
    // so a hit lands on the image, and the routing finds the Button on the same object.
    Image* img = CreateImage(parent, name, std::move(sprite), Color::White(), size);
    auto* b = img->gameObject().AddComponent<Button>();
    b->targetGraphic = img;
    // An empty label creates no "Text" child, so code that looks the child up must expect none.
    if (!label.empty()) {
        // The font size follows the button: a height of 120 gives 50.4, cut to 50.
        Text* t = CreateText(&img->gameObject(), "Text", label, static_cast<int>(size.y * 0.42f));
        t->GetComponent<RectTransform>()->Stretch(16, 8, 16, 8);
        t->color = Color::FromBytes(40, 40, 56);
        t->wrap = false;
    }
    return b;
}

Slider* UIFactory::CreateSlider(GameObject* parent, const std::string& name, SpriteRef track,
                                SpriteRef handle, Vec2 size) {
    GameObject* root = Object(name, parent, size);
    auto* slider = root->AddComponent<Slider>();
    // Parts are created back to front, because later siblings draw on top. track is copied here
    // since the fill needs it again.
    Image* bg = CreateImage(root, "Background", track, Color::FromBytes(60, 60, 80), size);
    // Insets of 0.3 of the height leave a thin bar: a height of 60 loses 18 above and below,
    // leaving 24.
    bg->GetComponent<RectTransform>()->Stretch(0, size.y * 0.3f, 0, size.y * 0.3f);

    // The fill's anchors are fractions of its parent, so this area has to match the background
    // bar.
    GameObject* fillArea = Object("Fill Area", root);
    fillArea->GetComponent<RectTransform>()->Stretch(0, size.y * 0.3f, 0, size.y * 0.3f);
    Image* fill = CreateImage(fillArea, "Fill", track, Color::FromBytes(255, 185, 0));
    fill->GetComponent<RectTransform>()->Stretch(0, 0, 0, 0);
    slider->fillRect = fill->GetComponent<RectTransform>();

    GameObject* area = Object("Handle Slide Area", root);
    // Half a knob of inset at each end keeps the knob inside the slider: at 600 by 60 it travels
    // 540. Pointer positions are measured in this same area, as it is the handle's parent.
    area->GetComponent<RectTransform>()->Stretch(size.y * 0.5f, 0, size.y * 0.5f, 0);
    Image* knob = CreateImage(area, "Handle", handle, Color::White(), {size.y, 0});
    knob->preserveAspect = true;
    auto* hrt = knob->GetComponent<RectTransform>();
    // The width equals the slider's height. The height is 0 because the slider's crosswise anchors
    // already stretch the handle over the area.
    hrt->sizeDelta = {size.y, 0};
    slider->handleRect = hrt;
    return slider;
}

ScrollRect* UIFactory::CreateScrollView(GameObject* parent, const std::string& name, Vec2 size) {
    GameObject* root = Object(name, parent, size);
    auto* scroll = root->AddComponent<ScrollRect>();
    // The viewport catches the pointer even between entries.
    Image* vp = CreateImage(root, "Viewport", nullptr, Color::Clear());
    vp->GetComponent<RectTransform>()->Stretch(0, 0, 0, 0);
    // The mask also stops hit tests: entries scrolled outside the viewport cannot be pressed.
    vp->gameObject().AddComponent<RectMask2D>();
    GameObject* content = Object("Content", &vp->gameObject());
    auto* crt = content->GetComponent<RectTransform>();
    // Pinned along the top edge with the pivot there too, so a growing height extends downwards
    // and the first entry stays put.
    crt->anchorMin = {0, 1};
    crt->anchorMax = {1, 1};
    crt->pivot = {0.5f, 1};
    crt->sizeDelta = {0, size.y};
    crt->SetAnchoredPosition({0, 0});
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    // The starting height of size.y gives way to the height of the entries, and each entry takes
    // the content's inner width.
    layout->fitContentHeight = true;
    layout->controlChildWidth = true;
    scroll->viewport = vp->GetComponent<RectTransform>();
    scroll->content = crt;
    return scroll;
}

}  // namespace engine
