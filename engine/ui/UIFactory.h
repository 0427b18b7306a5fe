#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

// Builders of common interface objects, each with its RectTransform set up.
class UIFactory {
  public:
    // An empty interface object (RectTransform only).
    static GameObject* Object(const std::string& name, GameObject* parent, Vec2 size = {100, 100});
    static Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0);
    static Image* CreateImage(GameObject* parent, const std::string& name, SpriteRef sprite,
                              Color color = Color::White(), Vec2 size = {100, 100});
    static Text* CreateText(GameObject* parent, const std::string& name, const std::string& text,
                            int fontSize = 40, Vec2 size = {400, 60});
    // A button: an image (sliced when the sprite has a border) with a centred label child
    // named "Text".
    static Button* CreateButton(GameObject* parent, const std::string& name,
                                const std::string& label, SpriteRef sprite, Vec2 size = {400, 120});
    // A horizontal slider: background, "Fill Area/Fill" and "Handle Slide Area/Handle".
    static Slider* CreateSlider(GameObject* parent, const std::string& name, SpriteRef track,
                                SpriteRef handle, Vec2 size = {600, 60});
    // A vertical scroll view: "Viewport" (masked) holding "Content" anchored at the top,
    // whose height follows a vertical layout of its children.
    static ScrollRect* CreateScrollView(GameObject* parent, const std::string& name,
                                        Vec2 size = {800, 1000});
};

}  // namespace engine
