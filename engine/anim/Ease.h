#pragma once

namespace engine {

// Shape of the segment that starts at a keyframe and runs to the next one.
enum class Ease {
    Linear,
    Constant,  // holds this keyframe's value until the next keyframe
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,   // pulls back a little before leaving
    OutBack,  // overshoots a little before settling (pop-ins)
    InOutSine,
};

// Maps progress t in [0, 1] through the ease; 0 maps to 0 and 1 to 1.
float ApplyEase(Ease ease, float t);

}  // namespace engine
