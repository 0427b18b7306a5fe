#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
template <class F>
void ForGroups(GameObject& o, F f) {
    for (const auto& c : o.components())
        if (c->HasKind(LayoutGroup::kKind) && c->enabled()) f(*static_cast<LayoutGroup*>(c.get()));
}

// Sizes come from the children, so they are fitted bottom-up first.
void Fit(GameObject& o) {
    for (Transform* t : o.transform().children())
        if (t->gameObject().activeSelf()) Fit(t->gameObject());
    ForGroups(o, [](LayoutGroup& g) { g.FitSize(); });
}

// Then each group places its children, fitting again in case its parent resized it.
void Place(GameObject& o) {
    ForGroups(o, [](LayoutGroup& g) {
        g.FitSize();
        g.PlaceChildren();
    });
    for (Transform* t : o.transform().children())
        if (t->gameObject().activeSelf()) Place(t->gameObject());
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    RebuildSubtree(root.gameObject());
}

void LayoutRebuilder::RebuildSubtree(GameObject& root) {
    if (LayoutGroup::liveCount() == 0) return;  // only groups size or place anything
    Fit(root);
    Place(root);
}

}  // namespace engine
