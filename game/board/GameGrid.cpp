/*
 * Maps between cell indices and world positions and stores one integer per cell in a flat array.
 * The overloads that take a world position convert it with GetXY and pass the indices to the
 * integer overloads, where Inside guards the array access. A write outside the grid is dropped and
 * a read there gives 0, so a caller cannot tell an outside cell from one that holds 0.
 */
#include "game/board/GameGrid.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"

namespace game {

using engine::Vec3;

// Negative sizes become 0, which gives an empty grid with no cell inside. The array size is
// computed from the members width and height, so both must stay declared before gridArray in the
// class.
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
    // With an origin of 0 and cells of size 2, x = -0.5 gives -0.25 and so column -1; a plain cast
    // would give column 0. The result is not limited to the grid.
    x = static_cast<int>(std::floor((worldPosition.x - originPosition.x) / cellSize));
    y = static_cast<int>(std::floor((worldPosition.y - originPosition.y) / cellSize));
}

void GameGrid::SetValue(int x, int y, int value) {
    // Cells lie column by column: with a height of 9, cell (2, 3) is at 2 * 9 + 3 = 21. GetValue
    // must use the same formula.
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

engine::TextMesh* GameGrid::CreateWorldText(engine::Transform* parent, const std::string& text,
                                            Vec3 localPosition, int fontSize, engine::Color color,
                                            engine::TextAnchor textAnchor,
                                            engine::TextAlignment textAlignment, int sortingOrder) {
    engine::GameObject* object =
        engine::GameObject::Create("World_Text", parent ? &parent->gameObject() : nullptr);
    object->transform().SetLocalPosition(localPosition);
    auto* mesh = object->AddComponent<engine::TextMesh>(text);
    mesh->anchor = textAnchor;
    mesh->alignment = textAlignment;
    mesh->fontSize = fontSize;
    mesh->color = color;
    mesh->sortingOrder = sortingOrder;
    return mesh;
}

void GameGrid::LabelCells(engine::Transform* parent, int sortingOrder) const {
    const Vec3 base = parent ? parent->position() : Vec3{};
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            // In the cell's lower left corner, clear of a block's own number.
            Vec3 corner = GetWorldPosition(x, y) + Vec3{0.12f, 0.1f, 0};
            // The corner is a world position while CreateWorldText expects one relative to the
            // parent, hence the subtraction.
            CreateWorldText(parent, std::to_string(x) + "," + std::to_string(y), corner - base, 18,
                            {1, 1, 1, 0.8f}, engine::TextAnchor::LowerLeft,
                            engine::TextAlignment::Left, sortingOrder);
        }
}

}  // namespace game
