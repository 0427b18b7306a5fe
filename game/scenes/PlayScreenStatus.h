#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class GoldShortNotice;
class PlaySceneManager;

// Keeps the play screen's derived displays in step with the controller: the level number
// of the top bar, the speed badge of a fast-forwarded volley, copies of the gold total on the
// panels, and the paid buttons' faded look while the gold does not reach their price.
// Each display is rewritten only when what it shows changes.
class PlayScreenStatus : public engine::Component {
  public:
    struct PricedButton {
        engine::Button* button;
        engine::CanvasGroup* look;  // fades the whole button, icon and price included
        int price;
    };

    PlaySceneManager* controller = nullptr;
    engine::Text* levelNumber = nullptr;
    engine::GameObject* speedBadge = nullptr;
    engine::Text* speedText = nullptr;
    std::vector<engine::Text*> goldCopies;
    engine::GameObject* firstHint = nullptr;  // "drag to aim": level 1, until the first volley
    std::vector<PricedButton> pricedButtons;
    GoldShortNotice* goldShort = nullptr;

    // A button paid with gold: greyed out while the gold is short, and a press then says so
    // (its "Price" child shakes) instead of doing nothing.
    void AddPricedButton(engine::Button* button, int price);

    // Real seconds over which a win's reward is counted up on the panels' gold.
    static constexpr float GoldCountTime = 0.9f;

    void LateUpdate() override;

  private:
    void ShowLevel();
    void ShowSpeed();
    void ShowGold();
    void ShowFirstHint();

    int shownLevel_ = -1;
    int shownSpeedTenths_ = -1;
    bool hintDone_ = false;
    int copyShown_ = -1;   // the gold the panels' copies show
    int copyTarget_ = -1;  // the gold they are heading for
    int countFrom_ = 0;
    float countLeft_ = 0;
};

}  // namespace game
