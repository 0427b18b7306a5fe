#include "engine/core/Input.h"

#include <algorithm>

namespace engine {
namespace {
struct State {
    // What the platform reported since the last frame.
    Vec2 pendingPos;
    bool pendingHeld = false;
    bool pendingPressed = false;   // a press happened (even if released again before the frame)
    bool pendingReleased = false;
    float pendingScroll = 0;
    std::vector<Key> pendingKeys;
    // This frame's view.
    Vec2 pos;
    bool held = false, down = false, up = false;
    float scroll = 0;
    std::vector<Key> keys;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().down; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().up; }
Vec2 Input::mousePosition() { return S().pos; }
float Input::mouseScrollDelta() { return S().scroll; }
bool Input::GetKeyDown(Key key) {
    const auto& k = S().keys;
    return std::find(k.begin(), k.end(), key) != k.end();
}

void Input::InjectPointer(Vec2 position, bool held) {
    auto& s = S();
    s.pendingPos = position;
    if (held && !s.pendingHeld) s.pendingPressed = true;
    if (!held && s.pendingHeld) s.pendingReleased = true;
    s.pendingHeld = held;
}

void Input::InjectPointerMove(Vec2 position) { S().pendingPos = position; }
void Input::InjectScroll(float steps) { S().pendingScroll += steps; }
void Input::InjectKeyDown(Key key) { S().pendingKeys.push_back(key); }

void Input::BeginFrame() {
    auto& s = S();
    bool wasHeld = s.held;
    s.pos = s.pendingPos;
    s.down = s.pendingPressed;
    // A press and release between two frames still counts as a release this frame.
    s.up = s.pendingReleased && (wasHeld || s.pendingPressed);
    s.held = s.pendingHeld;
    s.scroll = s.pendingScroll;
    s.keys.swap(s.pendingKeys);
    s.pendingKeys.clear();
    s.pendingPressed = s.pendingReleased = false;
    s.pendingScroll = 0;
}

void Input::Reset() { S() = State{}; }

}  // namespace engine
