#include "game/board/GameGrid.h"

#include <cmath>

namespace game {

using engine::Vec3;

GameGrid::GameGrid(int width_, int height_, float cellSize_, Vec3 originPosition_)
    : width(width_ > 0 ? width_ : 0),
      height(height_ > 0 ? height_ : 0),
      cellSize(cellSize_),
      originPosition(originPosition_),
      gridArray(static_cast<size_t>(width) * static_cast<size_t>(height), 0) {}

Vec3 GameGrid::GetWorldPosition(int x, int y) const {
    return {x * cellSize + originPosition.x, y * cellSize + originPosition.y, originPosition.z};
}

Vec3 GameGrid::GetWorldPositionCentered(int x, int y) const {
    return {x * cellSize + originPosition.x + cellSize * 0.5f,
            y * cellSize + originPosition.y + cellSize * 0.5f, originPosition.z};
}

void GameGrid::GetXY(Vec3 worldPosition, int& x, int& y) const {
    x = static_cast<int>(std::floor((worldPosition.x - originPosition.x) / cellSize));
    y = static_cast<int>(std::floor((worldPosition.y - originPosition.y) / cellSize));
}

void GameGrid::SetValue(int x, int y, int value) {
    if (Inside(x, y)) gridArray[static_cast<size_t>(x) * height + y] = value;
}

void GameGrid::SetValue(Vec3 worldPosition, int value) {
    int x, y;
    GetXY(worldPosition, x, y);
    SetValue(x, y, value);
}

int GameGrid::GetValue(int x, int y) const {
    return Inside(x, y) ? gridArray[static_cast<size_t>(x) * height + y] : 0;
}

int GameGrid::GetValue(Vec3 worldPosition) const {
    int x, y;
    GetXY(worldPosition, x, y);
    return GetValue(x, y);
}

}  // namespace game
