#include "game/scenes/MenuLevelBadge.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/menu/MenuSceneManager.h"

namespace game {

void MenuLevelBadge::Start() {
    const bool locked = lockMarker && lockMarker->activeSelf();
    // The controller shades a cleared level darker than the newest; halfway tells them apart.
    constexpr float kBetween =
        (MenuSceneManager::LevelButton_BlurCompleted.a + MenuSceneManager::LevelButton_BlurNew.a) *
        0.5f;
    const bool cleared = !locked && overlay && overlay->color.a > kBetween;
    if (check) check->SetActive(cleared);
    if (glow) glow->SetActive(!locked && !cleared);
}

}  // namespace game
