#pragma once
#include "engine/core/Math.h"

namespace engine {

// Anything drawn with a tint (sprites, world text, interface images and labels); animation
// clips change colour and alpha through this.
class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
};

}  // namespace engine
