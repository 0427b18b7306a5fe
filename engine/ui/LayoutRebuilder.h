#pragma once

namespace engine {

class RectTransform;
class GameObject;

// Runs layout groups at once instead of waiting for the next canvas update.
class LayoutRebuilder {
  public:
    // Every layout group in the subtree of `root`: sizes bottom-up, then places top-down.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    static void RebuildSubtree(GameObject& root);
};

}  // namespace engine
