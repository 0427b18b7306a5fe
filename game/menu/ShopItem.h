#pragma once
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class MenuSceneManager;

// One ball skin of the shop: for sale (coin and price), owned ("Use") or in use ("Using").
class ShopItem : public engine::Component {
  public:
    engine::Image* SkinImage = nullptr;
    engine::GameObject* CoinGO = nullptr;
    engine::Text* CostText = nullptr;
    engine::GameObject* ButtonGO = nullptr;  // carries the entry's button
    engine::GameObject* SelectedGO = nullptr;
    MenuSceneManager* menuSceneManager = nullptr;
    engine::SpriteRef SkinToShow;
    int SkinIndex = 0;
    engine::Image* BackgroundImage = nullptr;
    static constexpr int SkinCost = 600;

    void Start() override;
    void UpdateItem();
    void BuySkin();
    void UseSkin();
};

}  // namespace game
