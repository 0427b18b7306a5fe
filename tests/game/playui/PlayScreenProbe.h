#pragma once
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/play/PlaySceneManager.h"
#include "game/scenes/PlayScene.h"
#include "game/scenes/PlayScreenTheme.h"
#include "game/state/Informations.h"

// Finding and measuring the play screen's objects, as a finger and an eye would.
namespace playui {

constexpr float kDimAlpha = game::playscreen::kDim.a;

// An object below `root` by its path of names ("TopBar/PauseButton"); nullptr when none.
inline engine::GameObject* Below(engine::GameObject* root, const std::string& path) {
    engine::GameObject* o = root;
    size_t from = 0;
    while (o && from <= path.size()) {
        const size_t slash = path.find('/', from);
        const std::string name =
            path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        engine::Transform* child = o->transform().Find(name.c_str());
        o = child ? &child->gameObject() : nullptr;
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    return o;
}

// An object of the play screen's canvas.
inline engine::GameObject* Ui(const std::string& path) {
    return Below(engine::GameObject::Find("PlayScreen"), path);
}

inline engine::Rect CanvasRect(const engine::GameObject& o) {
    return o.GetComponent<engine::RectTransform>()->worldRect();
}

// The screen pixel at the middle of an interface object.
inline engine::Vec2 ScreenCentre(const engine::GameObject& o) {
    return engine::Canvas::CanvasToScreen(CanvasRect(o).center());
}

// Opens the real play scene of level 1 (ten balls) on `rows` in a new engine of that
// configuration, runs `frames` frames, and returns its controller.
inline game::PlaySceneManager* OpenPlayScene(std::unique_ptr<engine::Engine>& eng,
                                             const engine::EngineConfig& config,
                                             std::shared_ptr<LevelQueue> rows, int frames) {
    eng = std::make_unique<engine::Engine>(config);
    Informations::ResetToProcessStart();
    Informations::LatestLevel = 1;
    Informations::CurrentLevelInt = 1;
    Informations::LevelBallCount = std::make_shared<BallCounts>(3, 10);
    Informations::LoadedLevel = std::move(rows);
    game::RegisterPlayScene();
    eng->StartScene("PlayScene");
    eng->RunFrames(frames);
    return engine::GameObject::Find("PlaySceneManager")->GetComponent<game::PlaySceneManager>();
}

}  // namespace playui
