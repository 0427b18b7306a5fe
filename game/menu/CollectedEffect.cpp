/*
 * Shows a reward entry's collection effect and hides it again through a coroutine, and brings the
 * menu up to date after a payment. The two steps are independent, and each accepts missing
 * objects.
 */
#include "game/menu/CollectedEffect.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/menu/MenuSceneManager.h"

namespace game {

namespace {
// Runs on the entry, so it stops with it.
engine::Routine HideAfter(engine::GameObject* effect, float seconds) {
    co_await engine::Wait(seconds);
    if (effect) effect->SetActive(false);
}
}  // namespace

void CollectedEffect::Play(engine::Component& entry, engine::GameObject* effect,
                           engine::Animator* animator,
                           const std::shared_ptr<engine::AnimationClip>& clip) {
    if (effect) effect->SetActive(true);
    if (animator) animator->SetTrigger("Collected");
    // Without a clip the wait is 0 seconds, so the effect is still hidden by the same route
    // instead of staying on.
    entry.StartCoroutine(HideAfter(effect, clip ? clip->length : 0));
}

void CollectedEffect::RefreshMenu(MenuSceneManager* menu) {
    if (!menu) return;
    menu->UpdateGoldUI();
    menu->CheckForNotifications();
}

}  // namespace game
