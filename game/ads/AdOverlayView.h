#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class AdOverlay;

// Draws the AdOverlay on a canvas above every scene and feeds it the player's actions. While
// something is shown it covers the whole screen, catches every touch and holds the game
// beneath at time scale 0, giving back afterwards the time scale the game last asked for.
// Lives on its own object that survives scene changes.
class AdOverlayView : public engine::Component {
  public:
    static constexpr int kSortingOrder = 10000;  // above every scene's canvases

    // Makes the surviving overlay object for this model.
    static AdOverlayView* Create(std::shared_ptr<AdOverlay> overlay);

    explicit AdOverlayView(std::shared_ptr<AdOverlay> overlay) : overlay_(std::move(overlay)) {}

    // True while an overlay covers the screen: game code that reads the pointer itself (not
    // through interface controls) leaves it alone then, as on a phone.
    static bool Covering();

    AdOverlay& overlay() const { return *overlay_; }
    // The game's time scale is held at 0 while this is true.
    bool freezing() const { return frozen_; }

    // The controls, for tests and tools that press them.
    engine::Button* closeButton() const { return closeButton_; }
    engine::Button* yesButton() const { return yesButton_; }
    engine::Button* noButton() const { return noButton_; }
    engine::GameObject* root() const { return root_; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void Build();
    void Refresh();
    void HoldTime();
    void ReleaseTime();

    std::shared_ptr<AdOverlay> overlay_;
    bool frozen_ = false;
    float savedTimeScale_ = 1;

    engine::GameObject* root_ = nullptr;
    engine::GameObject* advertPanel_ = nullptr;
    engine::GameObject* consentPanel_ = nullptr;
    engine::Text* advertTag_ = nullptr;
    engine::Text* advertTitle_ = nullptr;
    engine::Text* advertBody_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::Image* progress_ = nullptr;
    engine::GameObject* progressBar_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Text* closeLabel_ = nullptr;
    engine::Button* yesButton_ = nullptr;
    engine::Button* noButton_ = nullptr;
    uint64_t shownSerial_ = 0;
};

}  // namespace game
