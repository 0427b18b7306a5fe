#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/TextAnchor.h"

namespace engine {
class TextMesh;
class Transform;
}  // namespace engine

namespace game {

// A rectangle of square cells in the world's x-y plane, cell (0, 0) at the lower left.
// Converts cells to world positions and back, and keeps one integer per cell.
class GameGrid {
  public:
    GameGrid(int width, int height, float cellSize, engine::Vec3 originPosition);

    engine::Vec3 GetWorldPosition(int x, int y) const;
    engine::Vec3 GetWorldPositionCentered(int x, int y) const;
    // Floor, not truncation: a point just left of the origin lies in column -1.
    void GetXY(engine::Vec3 worldPosition, int& x, int& y) const;

    void SetValue(int x, int y, int value);
    void SetValue(engine::Vec3 worldPosition, int value);
    int GetValue(int x, int y) const;
    int GetValue(engine::Vec3 worldPosition) const;

    // Puts a line of text into the world: a new object "World_Text" under `parent`, standing
    // at `localPosition` relative to it, whose text mesh is returned.
    static engine::TextMesh* CreateWorldText(engine::Transform* parent, const std::string& text,
                                             engine::Vec3 localPosition, int fontSize,
                                             engine::Color color, engine::TextAnchor textAnchor,
                                             engine::TextAlignment textAlignment, int sortingOrder);
    // Labels every cell with its coordinates "x,y" under `parent`: a developer's overlay.
    void LabelCells(engine::Transform* parent, int sortingOrder) const;

  private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    int width;
    int height;
    float cellSize;
    engine::Vec3 originPosition;
    std::vector<int> gridArray;  // [x, y] at x * height + y
};

}  // namespace game
