#pragma once

namespace engine {

// Which point of a text block sits on its position (world text) or where the block sits in
// its rectangle (interface labels).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// How the lines of a block line up with each other.
enum class TextAlignment { Left, Center, Right };

// Fractions of the block from its left and bottom edges (0, 0.5 or 1).
inline float AnchorX(TextAnchor a) {
    return static_cast<int>(a) % 3 * 0.5f;
}
inline float AnchorY(TextAnchor a) {
    return 1.0f - static_cast<int>(a) / 3 * 0.5f;
}
inline TextAlignment AlignmentOf(TextAnchor a) {
    return static_cast<TextAlignment>(static_cast<int>(a) % 3);
}

}  // namespace engine
