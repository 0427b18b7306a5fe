#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/TextAnchor.h"

namespace engine {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Places the active children of its rectangle. Children are anchored at the group's top-left
// and positioned by the group every canvas update (and at once by ForceRebuildLayoutImmediate).
// childAlignment places the block of children inside the padded rectangle; with
// controlChildWidth/Height a vertical group stretches children across its width, a horizontal
// one shares its width among them (and the other way round for height). fitContentHeight
// sizes the group's own rectangle to hold its children (scroll content).
class LayoutGroup : public Component {
  public:
    static constexpr uint32_t kKind = 1u << 0;  // see Component::HasKind
    LayoutGroup() {
        AddKind(kKind);
        ++live_;
    }
    ~LayoutGroup() override { --live_; }
    LayoutGroup(const LayoutGroup&) = delete;
    LayoutGroup& operator=(const LayoutGroup&) = delete;
    // How many groups there are: with none (the play screen has none), a layout walk would
    // find nothing to do.
    static int liveCount() { return live_; }

    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool fitContentHeight = false;
    bool fitContentWidth = false;

    // Sizes (when fitting) then places the children.
    virtual void FitSize() = 0;
    virtual void PlaceChildren() = 0;

  protected:
    RectTransform* rectTransform() const;
    // Places a child's rectangle with its top-left corner at (x, y) below the group's
    // top-left corner (y grows downwards), with the given size.
    void SetChildTopLeft(RectTransform& child, float x, float y, Vec2 size) const;

  private:
    static inline int live_ = 0;
};

}  // namespace engine
