#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Keys the game reads, by name; the platform layer maps its own codes onto these.
enum class Key : uint16_t {
    Unknown, Space, Escape, Return, Backspace, Tab, Left, Right, Up, Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
};

// The primary pointer (mouse on the desktop, first touch on a touch screen) and key-downs.
// Positions are screen pixels of the game's content area with the origin at the bottom left.
class Input {
public:
    static bool GetMouseButton(int button = 0);      // held
    static bool GetMouseButtonDown(int button = 0);  // pressed this frame
    static bool GetMouseButtonUp(int button = 0);    // released this frame
    static Vec2 mousePosition();
    static float mouseScrollDelta();  // wheel steps this frame, up positive
    static bool GetKeyDown(Key key);

    // Feeding input: the platform layer and tests call these between frames.
    static void InjectPointer(Vec2 position, bool held);
    static void InjectPointerMove(Vec2 position);
    static void InjectScroll(float steps);
    static void InjectKeyDown(Key key);

    // Called by the engine at the start of a frame: latches what was injected since the last
    // frame into this frame's state.
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
