#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
class ParticleSystem;
class Sprite;
class SpriteRenderer;
class TextMesh;
}  // namespace engine

namespace game {

class BlockManager;
class ObjectPooler;

// Anything that stands in a cell of the board: a normal block (BlockType 1), a laser (2) or
// an explosive (3). Patterns of lasers and explosives: 1 cross, 2 row, 3 column.
class Block : public engine::Component {
  public:
    int BlockType = 1;
    int LaserType = 1;
    int ExplosiveType = 1;
    ObjectPooler* objectPooler = nullptr;
    BlockManager* blockManager = nullptr;
    // Set by the template.
    engine::Animator* animator = nullptr;
    engine::ParticleSystem* particleSystem_Explode = nullptr;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    engine::SpriteRenderer* hitSpriteRenderer = nullptr;
    std::array<std::shared_ptr<engine::Sprite>, 3> LaserSprites;  // index = pattern - 1
    engine::SpriteRenderer* explosiveSpriteRenderer = nullptr;
    // Effect objects that the "LaserHit"/"ExplosiveExplode" animations show along the row
    // and the column; placed so they span the board whatever the cell.
    engine::GameObject* rowEffect = nullptr;
    engine::GameObject* columnEffect = nullptr;

    int block_CurrentHP = 0;
    int block_CurrentX = 0;
    int block_CurrentY = 0;
    bool Move = false;
    engine::Vec3 TargetPos;
    float MoveSpeed = 20;
    bool laser_Touched = false;

    // The template's label and its six hit-point colours.
    void SetTemplateParts(engine::TextMesh* label, std::vector<engine::Color> colors);

    void Awake() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // Called by the block manager as it puts the object in a cell: a fresh life on the board.
    void OnPlaced();
    // False from the moment the object is destroyed or removed until it is placed again.
    bool OnBoard() const { return onBoard_; }

    void UpdateBlockHP();
    void TakeDamage(int damageAmount);                // a ball's hit
    void TakeDamage(int damageAmount, bool noSound);  // a laser's hit
    void Explode();

    void Laser_SetImage();
    void Laser_Remove();
    void Explosive_SetImage();
    void Explosive_Explode();

    int CurrentColorIndex() const { return CurrentColorInt; }
    // The number's colour on a face of this colour: dark or white, whichever stands out more.
    static engine::Color ReadableOn(engine::Color face);
    static constexpr engine::Color DarkNumber = engine::Color::FromBytes(22, 12, 48);

  private:
    void ChangeColor();
    engine::Routine Explode_Counter();
    void MoveSmoothly();
    void Laser_Hit();
    void ShowParts(bool show);
    void AlignLineEffects();
    void SetTrigger(const char* name);

    engine::TextMesh* text = nullptr;
    std::vector<engine::Color> BlockColors;
    int CurrentColorInt = 99;
    std::vector<int> BlockHpIntervals;
    bool onBoard_ = false;
};

}  // namespace game
