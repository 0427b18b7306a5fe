#pragma once
#include "engine/core/Component.h"

namespace engine {

// Clips the drawing and the pointer hits of its object's descendants to its rectangle
// (a scroll view's viewport).
class RectMask2D : public Component {};

}  // namespace engine
