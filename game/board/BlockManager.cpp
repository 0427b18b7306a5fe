/*
 * Holds the board as an array indexed by column and row, row 0 at the bottom. Awake copies the
 * level into a row queue, Start builds the grid and places the opening rows, and ForwardTheBlocks
 * shifts the rows down, brings in new ones and reports a win or a loss to the scene manager.
 * Blocks call back in when a laser fires or an explosive goes off, so the array can change in the
 * middle of a sweep; each cell is therefore looked up only when its turn comes.
 */
#include "game/board/BlockManager.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/board/Block.h"
#include "game/board/ObjectPooler.h"
#include "game/play/PlaySceneManager.h"
#include "game/state/Informations.h"

namespace game {

using engine::GameObject;
using engine::Vec3;

void BlockManager::Awake() {
    Array_BlocksInScene = {};
    objectPooler = GetComponent<ObjectPooler>();
    Blocks = GameObject::Find("Blocks");
    playSceneManager = GetComponent<PlaySceneManager>();
    // The board consumes a copy, so the level stays whole for a replay; the rows themselves
    // are plain values.
    Informations::CurrentLevelQueue = Informations::LoadedLevel
                                          ? std::make_shared<LevelQueue>(*Informations::LoadedLevel)
                                          : std::make_shared<LevelQueue>();
    // The same queue object as in Informations, so rows popped here are gone there too.
    BlockRowQueue = Informations::CurrentLevelQueue;
}

void BlockManager::Start() {
    Vec3 origin = (OriginForGrid ? OriginForGrid->transform().position() : Vec3{}) + OriginOffset;
    gameGrid = std::make_unique<GameGrid>(HorBlockCount, VerBlockCount, CellSize, origin);
    if (ShowCellLabels)
        gameGrid->LabelCells(&engine::GameObject::Create("CellLabels")->transform(),
                             CellLabelsOrder);
    PlaceFirstBlocks();
}

void BlockManager::PlaceRow(const LevelRow& row, int y) {
    for (int x = 0; x < HorBlockCount; ++x) {
        // Each cell of a row is a pair, kind first and hit points second; kind 0 leaves the cell
        // empty.
        int kind = row[x][0];
        if (kind > 0) PlaceASingleBlock(row[x][1], x, y, kind);
    }
}

// Fills rows 4 to 12, so at most nine, and the front of the queue lands lowest. A shorter level
// leaves the rows above empty.
void BlockManager::PlaceFirstBlocks() {
    for (int y = StartingEmptyYCount; y < VerBlockCount; ++y) {
        if (!BlockRowQueue || BlockRowQueue->empty()) return;
        LevelRow row = BlockRowQueue->front();
        BlockRowQueue->pop_front();
        PlaceRow(row, y);
    }
}

void BlockManager::PlaceNewRow() {
    if (!BlockRowQueue || BlockRowQueue->empty()) return;
    LevelRow row = BlockRowQueue->front();
    BlockRowQueue->pop_front();
    PlaceRow(row, VerBlockCount - 1);
}

// Kind 1 is a normal block, 2 to 4 are lasers and 5 to 7 explosives, the last two mapped to
// patterns 1 to 3: kind 6 becomes an explosive with pattern 6 - 4 = 2, a row. Other kinds, cells
// off the board and blocks without hit points place nothing; a laser ignores its hit points.
void BlockManager::PlaceASingleBlock(int hp, int x, int y, int blockType) {
    if (!gameGrid || x < 0 || x >= HorBlockCount || y < 0 || y >= VerBlockCount) return;
    GameObject* object = nullptr;
    Block* block = nullptr;
    if (blockType >= 2 && blockType <= 4) {
        object = objectPooler ? objectPooler->GetLaserFromPool() : nullptr;
        block = object ? object->GetComponent<Block>() : nullptr;
        if (!block) return;
        block->OnPlaced();
        block->BlockType = 2;
        block->LaserType = blockType - 1;
        block->Laser_SetImage();
    } else {
        if (hp <= 0) return;
        if (blockType != 1 && !(blockType >= 5 && blockType <= 7)) return;
        object = objectPooler ? objectPooler->GetBlockFromPool() : nullptr;
        block = object ? object->GetComponent<Block>() : nullptr;
        if (!block) return;
        block->OnPlaced();
        if (blockType == 1) {
            block->BlockType = 1;
        } else {
            block->BlockType = 3;
            block->ExplosiveType = blockType - 4;
            block->Explosive_SetImage();
        }
        block->block_CurrentHP = hp;
        block->UpdateBlockHP();
    }
    block->Move = false;
    if (Blocks) object->transform().SetParent(&Blocks->transform(), true);
    object->transform().SetPosition(gameGrid->GetWorldPositionCentered(x, y));
    object->SetActive(true);
    block->block_CurrentX = x;
    block->block_CurrentY = y;
    Array_BlocksInScene[x][y] = block;
}

// Moves the board down one row and goes on in the same call while the lower six rows are empty.
// The loop ends because each pass loses, wins or brings a remaining block closer to row 5, where
// it stops the advance.
void BlockManager::ForwardTheBlocks() {
    if (!gameGrid) return;
    for (int n = 0;; ++n) {
        if (!CheckIfFirstRowEmpty()) {
            if (playSceneManager) playSceneManager->PlayerLost();
            return;
        }
        // What still stands in the bottom row can only be lasers, which the advance does not
        // move: one that fired leaves, as anywhere else, and so does one whose cell the
        // object above is about to take; the others stay and keep firing.
        for (int x = 0; x < HorBlockCount; ++x)
            if (Block* b = Array_BlocksInScene[x][0])
                if (b->laser_Touched || Array_BlocksInScene[x][1]) b->Laser_Remove();
        // From the bottom up, so the cell below has been vacated before an object moves into it.
        for (int y = 1; y < VerBlockCount; ++y)
            for (int x = 0; x < HorBlockCount; ++x) {
                Block* b = Array_BlocksInScene[x][y];
                if (!b) continue;
                Array_BlocksInScene[x][y - 1] = b;
                Array_BlocksInScene[x][y] = nullptr;
                b->block_CurrentY = y - 1;
                b->TargetPos = gameGrid->GetWorldPositionCentered(x, y - 1);
                b->Move = true;
                // Only after block_CurrentY is updated, because the removal finds the cell by the
                // block's own coordinates.
                if (b->laser_Touched) b->Laser_Remove();
            }
        PlaceNewRow();
        CheckIfPlayerWon();
        if (DidPlayerWin) return;
        if (n >= 1) {
            int spawn = playSceneManager ? playSceneManager->BallSpawnAmount : 0;
            if (playSceneManager) {
                // Integer division: with a spawn amount of 10, 10 / 4 = 2, so the first extra row
                // passes 2 and the second 4. An amount below 4 passes 0.
                playSceneManager->PowerUpTheBalls(n * (spawn / 4));
                if (playSceneManager->PlayScene_Animator)
                    playSceneManager->PlayScene_Animator->SetTrigger("BlocksMoving");
            }
            if (!CheckIfNeedToForwardMore()) {
                if (playSceneManager) playSceneManager->PlaySound(1);
                return;
            }
        } else if (!CheckIfNeedToForwardMore()) {
            return;
        }
    }
}

// Lasers do not count, and rows still waiting in the queue are not looked at, so the advance
// places its new row before it asks.
void BlockManager::CheckIfPlayerWon() {
    DidPlayerWin = true;
    for (int y = 0; y < VerBlockCount && DidPlayerWin; ++y)
        for (int x = 0; x < HorBlockCount; ++x) {
            Block* b = Array_BlocksInScene[x][y];
            if (b && (b->BlockType == 1 || b->BlockType == 3)) {
                DidPlayerWin = false;
                break;
            }
        }
    if (DidPlayerWin && playSceneManager) playSceneManager->PlayerWon();
}

// Any object in rows 0 to 5 stops the advance, lasers included.
bool BlockManager::CheckIfNeedToForwardMore() const {
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < HorBlockCount; ++x)
            if (Array_BlocksInScene[x][y]) return false;
    return true;
}

// A row that holds nothing but lasers counts as empty here; only blocks and explosives in it lose
// the game.
bool BlockManager::CheckIfFirstRowEmpty() const {
    for (int x = 0; x < HorBlockCount; ++x) {
        Block* b = Array_BlocksInScene[x][0];
        if (b && (b->BlockType == 1 || b->BlockType == 3)) return false;
    }
    return true;
}

// Looks at row 1, not row 0: a block there reaches row 0 with the next advance, and the advance
// after that is lost if it still stands.
bool BlockManager::CheckIfOneRowToDie() const {
    for (int x = 0; x < HorBlockCount; ++x) {
        Block* b = Array_BlocksInScene[x][1];
        if (b && (b->BlockType == 1 || b->BlockType == 3)) return true;
    }
    return false;
}

void BlockManager::RemoveBlockFromArray(int x, int y) {
    if (x >= 0 && x < HorBlockCount && y >= 0 && y < VerBlockCount)
        Array_BlocksInScene[x][y] = nullptr;
}

void BlockManager::RemoveBlockFromArray(Block* block) {
    if (!block) return;
    int x = block->block_CurrentX, y = block->block_CurrentY;
    if (BlockAt(x, y) == block) Array_BlocksInScene[x][y] = nullptr;
}

Block* BlockManager::BlockAt(int x, int y) const {
    if (x < 0 || x >= HorBlockCount || y < 0 || y >= VerBlockCount) return nullptr;
    return Array_BlocksInScene[x][y];
}

Vec3 BlockManager::BoardCentre() const {
    if (!gameGrid) return {};
    // With 9 by 13 cells of 2.4 units, the centre lies 10.8 right of the corner and 15.6 above it.
    Vec3 corner = gameGrid->GetWorldPosition(0, 0);
    return corner + Vec3{HorBlockCount * CellSize * 0.5f, VerBlockCount * CellSize * 0.5f, 0};
}

size_t BlockManager::RowsWaiting() const {
    return BlockRowQueue ? BlockRowQueue->size() : 0;
}

void BlockManager::ExplodeBottomBlocks(int count) {
    for (int y = 0; y < count && y < VerBlockCount; ++y)
        for (int x = 0; x < HorBlockCount; ++x)
            if (Block* b = Array_BlocksInScene[x][y]) {
                // An explosive may clear further cells, even above count; those are null when the
                // loop reaches them, so nothing explodes twice.
                b->Explode();
                Array_BlocksInScene[x][y] = nullptr;
            }
    StartCoroutine(CheckWin_Co());
}

engine::Routine BlockManager::CheckWin_Co() {
    co_await engine::Wait(0.4);
    CheckIfPlayerWon();
}

// Two sources let two hits overlap; a hit that comes while both still play makes no sound.
void BlockManager::PlayHitSound() {
    if (!Informations::SoundOn) return;
    if (audioSource_1 && !audioSource_1->isPlaying())
        audioSource_1->Play();
    else if (audioSource_2 && !audioSource_2->isPlaying())
        audioSource_2->Play();
}

void BlockManager::PlayLaserSound() {
    if (!Informations::SoundOn) return;
    if (audioSource_laser1 && !audioSource_laser1->isPlaying())
        audioSource_laser1->Play();
    else if (audioSource_laser2 && !audioSource_laser2->isPlaying())
        audioSource_laser2->Play();
}

void BlockManager::PlayExplodeSound() {
    if (Informations::SoundOn && audioSource_explode && !audioSource_explode->isPlaying())
        audioSource_explode->Play();
}

// A cross calls fn twice for its centre cell. Neither caller acts on it there: a laser is filtered
// out by its type, and an explosive has already left the array.
template <class Fn>
void BlockManager::Sweep(int xVal, int yVal, int pattern, Fn fn) {
    if (pattern == 1 || pattern == 3)
        for (int y = 0; y < VerBlockCount; ++y) fn(xVal, y);
    if (pattern == 1 || pattern == 2)
        for (int x = 0; x < HorBlockCount; ++x) fn(x, yVal);
}

void BlockManager::LaserTheBlocks(int xVal, int yVal, int laserType) {
    PlayLaserSound();
    if (playSceneManager) playSceneManager->ShakeScreen(LaserShake);
    Sweep(xVal, yVal, laserType, [this](int x, int y) {
        Block* b = BlockAt(x, y);
        // One point of damage and no hit sound. An explosive destroyed by it runs its own sweep
        // inside this one.
        if (b && (b->BlockType == 1 || b->BlockType == 3)) b->TakeDamage(1, true);
    });
}

void BlockManager::Explosive_Explode(int xVal, int yVal, int explosiveType) {
    PlayExplodeSound();
    if (playSceneManager) playSceneManager->ShakeScreen(ExplosionShake);
    Sweep(xVal, yVal, explosiveType, [this](int x, int y) {
        Block* b = BlockAt(x, y);
        // Destroys the block whatever its hit points. An explosive caught here finishes its own
        // sweep before this one goes on, and the chain ends because each has left the array first.
        if (b && (b->BlockType == 1 || b->BlockType == 3)) b->Explode();
    });
}

}  // namespace game
