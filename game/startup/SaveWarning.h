#pragma once
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

// A strip across the top of the screen, over every scene, that tells the player their
// progress cannot be saved. It shows while the latest save failed and goes when one succeeds.
class SaveWarning : public engine::Component {
  public:
    static constexpr const char* kText = "Progress cannot be saved";
    static constexpr int kSortingOrder = 10001;  // above the advert overlay too

    // The one banner of the process, made on first use; it survives scene changes.
    static SaveWarning* Create();

    void Awake() override;
    void LateUpdate() override;

    bool Showing() const;

  private:
    engine::GameObject* strip_ = nullptr;
};

}  // namespace game
