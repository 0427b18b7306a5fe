#pragma once
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextAnchor.h"
#include "game/scenes/PlayScreenTheme.h"

namespace engine {
class Button;
class Image;
class Text;
class RectTransform;
}  // namespace engine

// Small builders for the play screen's interface objects, so that the screen's layout code
// reads as a list of what stands where.
namespace game::playscreen {

// Where a rectangle stands in its parent: anchors, pivot, anchored position, size.
struct Box {
    engine::Vec2 anchorMin{0.5f, 0.5f};
    engine::Vec2 anchorMax{0.5f, 0.5f};
    engine::Vec2 pivot{0.5f, 0.5f};
    engine::Vec2 position{};
    engine::Vec2 size{100, 100};
};

// A box anchored at one point of the parent (fractions), its pivot on the same point.
Box At(engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
inline Box Centered(engine::Vec2 position, engine::Vec2 size) {
    return At({0.5f, 0.5f}, position, size);
}
// A box covering the parent, inset from its edges.
Box Fill(float left = 0, float bottom = 0, float right = 0, float top = 0);

// A picture from the game's art, with its nine-slice insets (source pixels) when it has them.
engine::SpriteRef Art(const char* path);

// An empty interface object.
engine::GameObject* Node(engine::GameObject* parent, const std::string& name, const Box& box);
engine::RectTransform* Place(engine::GameObject& object, const Box& box);

struct ImageLook {
    const char* sprite = nullptr;  // null: a plain colour
    engine::Color color = engine::Color::White();
    bool sliced = false;
    // Source pixels per reference unit of the nine-slice edges: below 1 draws them larger.
    float sliceScale = 1;
    bool catchesPointer = false;
};
engine::Image* AddImage(engine::GameObject* parent, const std::string& name, const Box& box,
                        const ImageLook& look);

struct TextLook {
    int size = 50;
    engine::Color color = engine::Color::White();
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = false;
    int minSize = 0;  // above 0: shrink to fit, down to this size
};
engine::Text* AddText(engine::GameObject* parent, const std::string& name, const Box& box,
                      const std::string& text, const TextLook& look);

// A pressable face (the art tinted `face`), pressed and disabled looks included, calling
// `onClick`. Icons and labels go on the returned button's object.
struct ButtonLook {
    const char* sprite = nullptr;
    engine::Color face = engine::Color::White();
    bool sliced = true;
};
engine::Button* AddButton(engine::GameObject* parent, const std::string& name, const Box& box,
                          const ButtonLook& look, std::function<void()> onClick);

// An icon (tinted picture, keeping its aspect) that does not catch the pointer.
engine::Image* AddIcon(engine::GameObject* parent, const std::string& name, const char* sprite,
                       engine::Vec2 position, float size,
                       engine::Color color = engine::Color::White());

// The dark sliced pill behind counts, prices and the slider, its edges drawn at `sliceScale`.
ImageLook Pill(float sliceScale);

// The common faces.
ButtonLook RoundButton(engine::Color face);
ButtonLook WideButton(engine::Color face);

// A wide button with an icon on the left and a caption beside it.
engine::Button* AddCaptionButton(engine::GameObject* parent, const std::string& name,
                                 const Box& box, engine::Color face, const char* icon,
                                 const std::string& caption, std::function<void()> onClick);

// A small dark pill with a line of text, hung on the lower edge of a round button.
engine::Text* AddTag(engine::GameObject* button, const std::string& text, engine::Color color,
                     float width = 118);

// A bar across the whole width, on the screen's lower (0) or upper (1) edge.
Box EdgeBar(float edge, float height);

// The gold display at the right end of a top bar, the video offer and the gift to its left,
// the floating "+50" and "+150" ("GoldPlus50", "GoldPlus150") and the gift's collect effect
// ("GetGoldEffect"). The scenes' controllers link the three parts it returns.
struct GoldCluster {
    engine::Text* goldText;
    engine::GameObject* gift;   // "GetGoldContainer"
    engine::GameObject* video;  // "RewardedAdButton"
};
GoldCluster AddGoldCluster(engine::GameObject* bar, std::function<void()> onGift,
                           std::function<void()> onVideo);

// A pop-up: a container with a full-screen dim that keeps the pointer off what lies beneath
// and a deep violet card in the middle with a neon rim of the colour `glow`.
struct Panel {
    engine::GameObject* container;
    engine::GameObject* card;
    float top;  // y of the card's top edge, card-centred
};
Panel AddPanel(engine::GameObject* canvas, const std::string& name, engine::Vec2 cardSize,
               engine::Color glow);
// A bold title and a wrapped line of text across the card, centred on `y`.
engine::Text* AddTitle(const Panel& p, const std::string& text, float y,
                       engine::Color color = kText, int size = kTitleSize);
engine::Text* AddLine(const Panel& p, const std::string& name, const std::string& text, float y,
                      int size = kBodySize, engine::Color color = kTextSoft, float height = 70);

// The video offer "AdPopUpContainer": watch a video for 150 gold, or close. Shown by the
// controller; the caller adds its entrance.
struct AdPopUp {
    engine::GameObject* container;
    engine::Image* watchFace;  // tinted with the accent
};
AdPopUp AddAdPopUp(engine::GameObject* canvas, std::function<void()> onWatch,
                   std::function<void()> onClose);

}  // namespace game::playscreen
