#pragma once
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/board/GameGrid.h"
#include "game/state/Informations.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

class Block;
class ObjectPooler;
class PlaySceneManager;

// Owns the board of the play scene: lays out the level's opening rows, advances the board
// after every round and brings the next row in at the top, tests for win and loss, routes
// lasers and explosives, and sounds block hits.
class BlockManager : public engine::Component {
  public:
    static constexpr int StartingEmptyYCount = 4;
    static constexpr int HorBlockCount = 9;
    static constexpr int VerBlockCount = 13;
    static constexpr float CellSize = 2.4f;

    // Set by the scene content.
    engine::AudioSource* audioSource_1 = nullptr;
    engine::AudioSource* audioSource_2 = nullptr;
    engine::AudioSource* audioSource_laser1 = nullptr;
    engine::AudioSource* audioSource_laser2 = nullptr;
    engine::AudioSource* audioSource_explode = nullptr;  // one voice: a chain sounds once
    // The developer's overlay: every cell labelled with its coordinates, over everything.
    bool ShowCellLabels = false;
    int CellLabelsOrder = 100;
    // How hard the screen shakes, world units: a sweep nudges, an explosion jolts.
    static constexpr float LaserShake = 0.12f;
    static constexpr float ExplosionShake = 0.45f;
    engine::GameObject* OriginForGrid = nullptr;  // lower-left corner of the board

    void Awake() override;
    void Start() override;

    void PlaceFirstBlocks();
    void PlaceNewRow();
    void ForwardTheBlocks();
    bool CheckIfFirstRowEmpty() const;
    bool CheckIfOneRowToDie() const;
    void RemoveBlockFromArray(int x, int y);
    // Empties the cell of that block, if it still holds it.
    void RemoveBlockFromArray(Block* block);
    void ExplodeBottomBlocks(int count);
    void PlayHitSound();
    void LaserTheBlocks(int xVal, int yVal, int laserType);
    void Explosive_Explode(int xVal, int yVal, int explosiveType);

    Block* BlockAt(int x, int y) const;
    const GameGrid* grid() const { return gameGrid.get(); }
    engine::Vec3 BoardCentre() const;
    size_t RowsWaiting() const;

  private:
    void PlaceASingleBlock(int hp, int x, int y, int blockType);
    void PlaceRow(const LevelRow& row, int y);
    void CheckIfPlayerWon();
    bool CheckIfNeedToForwardMore() const;
    engine::Routine CheckWin_Co();
    void PlayLaserSound();
    void PlayExplodeSound();
    // Calls fn(x, y) for every cell of a pattern: 1 cross, 2 row, 3 column.
    template <class Fn>
    void Sweep(int xVal, int yVal, int pattern, Fn fn);

    std::unique_ptr<GameGrid> gameGrid;
    ObjectPooler* objectPooler = nullptr;
    engine::GameObject* Blocks = nullptr;
    PlaySceneManager* playSceneManager = nullptr;
    std::shared_ptr<LevelQueue> BlockRowQueue;  // the store's CurrentLevelQueue
    std::array<std::array<Block*, VerBlockCount>, HorBlockCount> Array_BlocksInScene{};
    bool DidPlayerWin = false;
    const engine::Vec3 OriginOffset{0.2f, 0.2f, 0};
};

}  // namespace game
