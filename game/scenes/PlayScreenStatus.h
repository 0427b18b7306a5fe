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

class PlaySceneManager;

// Keeps the play screen's derived displays in step with the controller: the level number
// of the top bar, the speed badge of a fast-forwarded volley, copies of the gold total on the
// panels, and the paid buttons' disabled look while the gold does not reach their price.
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
    std::vector<PricedButton> pricedButtons;

    // A button paid with gold: greyed out and not pressable while the gold is short.
    void AddPricedButton(engine::Button* button, int price);

    void LateUpdate() override;

  private:
    void ShowLevel();
    void ShowSpeed();
    void ShowGold();

    int shownLevel_ = -1;
    int shownSpeedTenths_ = -1;
};

}  // namespace game
