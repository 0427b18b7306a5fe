// The playfield's neon border: a glowing rounded frame drawn in the world around the walls,
// with a red copy of itself that the border's machine pulses as the warning.
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/play/PlaySceneManager.h"
#include "game/scenes/PlayScreenParts.h"
#include "game/scenes/PlayScreenTheme.h"
#include "game/scenes/PlayfieldLayout.h"

namespace game::playscreen {

namespace {

constexpr float kPixelsPerUnit = 40;  // of the picture's own size; it is drawn at any size
constexpr float kGlow = 0.9f;         // world units the glow reaches beyond the line
constexpr int kBorderOrder = layout::kOrderBorder;  // under the blocks and balls

// A white frame whose line runs along a w x h rectangle (world units), glowing both ways,
// as SVG sized to the rectangle so the line stays even all round at any window size.
std::string FrameSvg(float w, float h) {
    const float k = kPixelsPerUnit;
    const float W = (w + 2 * kGlow) * k, H = (h + 2 * kGlow) * k;
    const float x = kGlow * k, y = kGlow * k, rw = w * k, rh = h * k, r = 0.7f * k;
    struct Stroke {
        float width, opacity;
    };
    // Wide faint strokes under narrow bright ones make the glow; the last is the core line.
    const Stroke strokes[] = {{1.7f, 0.06f},  {1.1f, 0.12f},  {0.7f, 0.22f},
                              {0.42f, 0.45f}, {0.24f, 0.85f}, {0.12f, 1.0f}};
    std::string svg;
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                  "viewBox=\"0 0 %.1f %.1f\">",
                  W, H, W, H);
    svg += buf;
    for (const Stroke& s : strokes) {
        std::snprintf(buf, sizeof buf,
                      "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" rx=\"%.1f\" "
                      "fill=\"none\" stroke=\"#ffffff\" stroke-opacity=\"%.2f\" "
                      "stroke-width=\"%.1f\"/>",
                      x, y, rw, rh, r, s.opacity, s.width * k);
        svg += buf;
    }
    svg += "</svg>";
    return svg;
}

}  // namespace

void BuildNeonBorder(PlaySceneManager& controller, const PlayfieldFrame& playfield) {
    const engine::Vec2 size = playfield.max - playfield.min;
    if (size.x <= 0 || size.y <= 0) return;
    const engine::Vec2 centre = (playfield.min + playfield.max) * 0.5f;
    engine::SpriteRef frame = engine::Sprite::FromSvg(FrameSvg(size.x, size.y), "NeonBorderFrame");
    // One picture in the level's colour and, over it, in the warning's fading red.
    frame->ExpectColourChanges();
    const engine::Vec2 drawn{size.x + 2 * kGlow, size.y + 2 * kGlow};

    engine::GameObject* border = engine::GameObject::Create("NeonBorder");
    border->transform().SetPosition({centre.x, centre.y, 0});
    auto* sprite = border->AddComponent<engine::SpriteRenderer>(frame, drawn, kCyan);
    sprite->sortingOrder = kBorderOrder;

    engine::GameObject* warning = engine::GameObject::Create("Warning", border);
    auto* red = warning->AddComponent<engine::SpriteRenderer>(
        frame, drawn, engine::Color{kRed.r, kRed.g, kRed.b, 0});
    red->sortingOrder = kBorderOrder + 1;

    controller.NeonBorder = sprite;
    // Each level draws its border colour from the scene's list; without one, from the
    // board's bright colours, never the red of the warning.
    if (!controller.BorderColors.empty()) return;
    controller.BorderColors = {
        engine::Color::FromBytes(0x00, 0xE5, 0xFF), engine::Color::FromBytes(0x76, 0xFF, 0x03),
        engine::Color::FromBytes(0xFF, 0xD6, 0x00), engine::Color::FromBytes(0xFF, 0x91, 0x00),
        engine::Color::FromBytes(0xFF, 0x2B, 0xD6), engine::Color::FromBytes(0x7C, 0x4D, 0xFF),
    };
}

}  // namespace game::playscreen
