#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/SpriteBatch.h"

namespace engine {

class WorldDrawable;
class ScreenLayer;

// Draws every frame into the window's content area: screen layers with order < 0
// (backgrounds), the world through Camera::main() sorted by sorting order (ties: creation
// order), then screen layers with order >= 0, each group in ascending order.
class RenderSystem : public EngineSystem {
  public:
    void LateUpdate() override;
    void Render() override;

    static RenderSystem* Get();  // of the current engine; nullptr without one
    // Draw calls and quads of the last frame.
    int drawCalls() const { return drawCalls_; }
    int quads() const { return quads_; }
    // Bands of rows of the last frame left as they were (see SpriteBatch::bandsKept).
    int bandsKept() const { return batch_.bandsKept(); }

    static void Register(WorldDrawable* drawable);
    static void Unregister(WorldDrawable* drawable);
    static void Register(ScreenLayer* layer);
    static void Unregister(ScreenLayer* layer);

  private:
    void DrawWorld();
    void DrawLayers(bool background);

    SpriteBatch batch_;
    std::vector<WorldDrawable*> sorted_;
    std::vector<ScreenLayer*> layers_;
    int drawCalls_ = 0;
    int quads_ = 0;
};

}  // namespace engine
