#pragma once
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "game/scenes/PlayScreen.h"

namespace engine {
class Animator;
class AnimatorController;
class Text;
}  // namespace engine

namespace game {
class PlayScreenStatus;
}

// The pieces the play screen is built from; PlayScreen.cpp puts them together.
namespace game::playscreen {

// What the pieces share while the screen is built.
struct ScreenBuild {
    PlaySceneManager& controller;
    engine::GameObject* canvas;  // root of the play screen's canvas
    PlayScreenStatus* status;    // keeps the derived displays up to date
};

// Pause, level, gold with the gift and the video offer.
void BuildTopBar(ScreenBuild& build);
// Aiming slider, recall, power-up with its price, the speed badge.
void BuildBottomBar(ScreenBuild& build);
// Pause menu with the sound switch, the two questions, success, fail and the video pop-up.
void BuildPanels(ScreenBuild& build);
// The power-up banner across the playfield.
void BuildBanner(ScreenBuild& build);
// The playfield's neon border with its warning pulse, in the world.
void BuildNeonBorder(PlaySceneManager& controller, const PlayfieldFrame& playfield);
// The state machines: the play screen's, the border's and the gift's.
void BuildPlayScreenAnimator(ScreenBuild& build);
// A panel shown by the code without a screen change slides in by itself each time it shows:
// its "Dim" fades in and its "Card" rises into place, on real time (the pause stops the game).
void AddPanelIntro(engine::GameObject* container);

// Pieces shared with the menu's screen, which has the same top bar.
//
// An animator on real time: interface motion goes on while the game is paused or sped up.
engine::Animator* AddAnimator(engine::GameObject* object,
                              std::shared_ptr<engine::AnimatorController> controller);
// The object at a path of names below root ("TopBar/GoldDisplay"); nullptr when none.
engine::GameObject* Child(engine::GameObject* root, const char* path);
// The gift's collect effect and its wobble on the "TopBar" that AddGoldCluster built below
// `canvas`; returns the collect animator (trigger "GetGold").
engine::Animator* AddGoldClusterAnimators(engine::GameObject* canvas);
// The gold rewards' overlays, for an animator on the canvas that holds "TopBar": the "+50" or
// "+150" line rises under the gold display and fades while the display pops.
engine::AnimationClipRef GiftPlusClip();
engine::AnimationClipRef VideoPlusClip();

}  // namespace game::playscreen
