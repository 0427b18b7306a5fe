#pragma once
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class AnimatorController;
class Text;
}  // namespace engine

namespace game {

// Registers the menu's templates: "LevelRow", "LevelButton", "LevelsComingSoon", "ShopRow",
// "ShopItem", "DailyLoginRow", "DailyLoginButton", "QuestRow" and "QuestButton".
void RegisterMenuTemplates();

}  // namespace game

// What the menu's templates share.
namespace game::menuscreen {

// An entry's body on a panel: a shade lighter than the panel, so entries stand apart.
constexpr engine::Color kEntry = engine::Color::FromBytes(0x2B, 0x22, 0x66, 245);
// A deep violet for dark labels on the light accent, and for a covered (locked) face.
constexpr engine::Color kInk = engine::Color::FromBytes(0x24, 0x12, 0x52);
constexpr engine::Color kLockedFace = engine::Color::FromBytes(0x2E, 0x25, 0x6B);

void RegisterLevelTemplates();
void RegisterShopTemplates();
void RegisterRewardTemplates();

// A template row: the width its list gives it, `height` high, its entries side by side in
// the middle, `spacing` apart; a row holding a single entry centres it.
engine::GameObject* AddRow(engine::GameObject* parent, const std::string& name, float height,
                           float spacing);

// A round lime badge with a check mark.
engine::GameObject* AddCheckBadge(engine::GameObject* parent, const std::string& name,
                                  engine::Vec2 anchor, engine::Vec2 position, float size);

}  // namespace game::menuscreen
