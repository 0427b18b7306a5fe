#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class SpriteBatch;
class Component;

// What world drawing needs to place things: the batch and the camera's mapping.
struct WorldView {
    SpriteBatch* batch = nullptr;
    float pixelsPerUnit = 1;
    Vec2 cameraPosition;
    float viewWidth = 0, viewHeight = 0;  // content area in pixels
    // World point to renderer pixels (top-left origin of the content area).
    Vec2 ToPixels(Vec2 world) const {
        return {(world.x - cameraPosition.x) * pixelsPerUnit + viewWidth * 0.5f,
                viewHeight * 0.5f - (world.y - cameraPosition.y) * pixelsPerUnit};
    }
};

// A component drawn in world space, sorted by sorting order, ties by creation order.
class WorldDrawable {
  public:
    virtual ~WorldDrawable();
    virtual int drawOrder() const = 0;
    virtual bool drawVisible() const = 0;
    virtual void DrawWorld(const WorldView& view) = 0;
    uint64_t drawSequence() const { return sequence_; }

  protected:
    // Called from the component's Awake; the destructor unregisters.
    void RegisterDrawable(const Component& self);
    void UnregisterDrawable();

  private:
    friend class RenderSystem;
    uint64_t sequence_ = 0;
    size_t listIndex_ = 0;  // where the render system's list holds it: a level has thousands
    bool registered_ = false;
};

// A layer drawn in screen space over or under the world (the interface canvases).
class ScreenLayer {
  public:
    virtual ~ScreenLayer();
    virtual int layerOrder() const = 0;
    virtual bool layerVisible() const = 0;
    virtual void DrawLayer(SpriteBatch& batch) = 0;
    uint64_t layerSequence() const { return sequence_; }

  protected:
    void RegisterLayer();
    void UnregisterLayer();

  private:
    uint64_t sequence_ = 0;
    bool registered_ = false;
};

}  // namespace engine
