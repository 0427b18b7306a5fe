/*
 * Keeps a red strip ready above the scenes and shows it according to the save state. Create
 * returns the existing banner or makes one, Awake builds the strip hidden, and LateUpdate compares
 * SaveManager's current problem text with what is shown.
 */
#include "game/startup/SaveWarning.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/state/SaveManager.h"

namespace game {

using engine::Color;
using engine::UIFactory;

SaveWarning* SaveWarning::Create() {
    if (auto* existing = engine::GameObject::FindObjectOfType<SaveWarning>(true)) return existing;
    engine::Canvas* canvas = UIFactory::CreateCanvas("SaveWarning", kSortingOrder);
    engine::GameObject::DontDestroyOnLoad(&canvas->gameObject());
    return canvas->gameObject().AddComponent<SaveWarning>();
}

void SaveWarning::Awake() {
    engine::Image* strip = UIFactory::CreateImage(&gameObject(), "Strip", engine::Sprite::White(),
                                                  Color::FromBytes(0xB0, 0x10, 0x30, 235));
    auto* rect = strip->gameObject().GetComponent<engine::RectTransform>();
    // Anchored to both top corners with zero extra width, the strip spans its parent and hangs 64
    // units down from the top edge.
    rect->SetAnchors({0, 1}, {1, 1});
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {0, 64};
    rect->SetAnchoredPosition({0, 0});
    // Information only: touches go through to the screen below.
    strip->raycastTarget = false;
    engine::Text* label = UIFactory::CreateText(&strip->gameObject(), "Text", kText, 36);
    label->gameObject().GetComponent<engine::RectTransform>()->Stretch(20, 0, 20, 0);
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = Color::White();
    label->bold = true;
    strip_ = &strip->gameObject();
    strip_->SetActive(false);
}

void SaveWarning::LateUpdate() {
    const bool failing = !SaveManager::SaveProblem().empty();
    // Only the strip is switched, not this component's own object, so the check goes on while it
    // is hidden; SetActive is called on a change alone.
    if (strip_->activeSelf() != failing) strip_->SetActive(failing);
}

bool SaveWarning::Showing() const {
    return strip_ && strip_->activeSelf();
}

}  // namespace game
