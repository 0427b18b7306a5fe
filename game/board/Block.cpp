/*
 * Runs the life of one board object, from placement through hits to its return to the pool.
 * OnPlaced starts it, ball contacts lead to TakeDamage or, for a laser, to Laser_Hit, and Explode
 * or Laser_Remove ends it. The shared guard is onBoard_: it is cleared first on the way out, so
 * late contacts and chained explosions cannot finish the same object twice. Effects on other cells
 * go through the block manager, centred on block_CurrentX and block_CurrentY.
 */
#include "game/board/Block.h"

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/board/Ball.h"
#include "game/board/BlockManager.h"
#include "game/board/ObjectPooler.h"

namespace game {

using engine::GameObject;
using engine::Vec3;

void Block::SetTemplateParts(engine::TextMesh* label, std::vector<engine::Color> colors) {
    text = label;
    BlockColors = std::move(colors);
}

void Block::Awake() {
    // Inclusive upper ends of the hit-point bands: 15 falls in band 0, 16 in band 1.
    BlockHpIntervals = {15, 35, 55, 75, 95, 115};
    // 99 matches no band, so the first ChangeColor that finds one is sure to apply its colours.
    CurrentColorInt = 99;
    ChangeColor();
}

void Block::Update() {
    if (Move) MoveSmoothly();
}

void Block::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (BlockType != 1 && BlockType != 3) return;
    if (!collision.gameObject || !collision.gameObject->CompareTag("Ball")) return;
    if (auto* ball = collision.gameObject->GetComponent<Ball>())
        TakeDamage(ball->ball_CurrentDamage);
}

void Block::OnTriggerEnter2D(engine::Collider2D& other) {
    if (BlockType == 2 && other.gameObject().CompareTag("Ball")) Laser_Hit();
}

// Clears what the last use of a pooled object left behind. It also hides the explosive picture, so
// Explosive_SetImage has to come after it.
void Block::OnPlaced() {
    onBoard_ = true;
    laser_Touched = false;
    Move = false;
    ShowParts(true);
    if (auto* box = GetComponent<engine::BoxCollider2D>()) box->SetEnabled(true);
    if (explosiveSpriteRenderer) explosiveSpriteRenderer->gameObject().SetActive(false);
    if (rowEffect) rowEffect->SetActive(false);
    if (columnEffect) columnEffect->SetActive(false);
}

void Block::UpdateBlockHP() {
    if (text) text->SetText(std::to_string(block_CurrentHP));
    ChangeColor();
}

namespace {
// Relative luminance of a colour (sRGB channels, linearised).
float Luminance(engine::Color c) {
    auto linear = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
}  // namespace

engine::Color Block::ReadableOn(engine::Color face) {
    const float l = Luminance(face);
    // Contrast ratios of the form (lighter + 0.05) / (darker + 0.05), where 1.05 stands for white.
    // A black face gives 21 against white and less than 1 against the dark colour, so its number
    // is white.
    const float againstWhite = 1.05f / (l + 0.05f);
    const float againstDark = (l + 0.05f) / (Luminance(DarkNumber) + 0.05f);
    return againstDark > againstWhite ? DarkNumber : engine::Color::White();
}

// Falling from 36 to 35 hit points moves a block from band 2 to band 1. Zero, or more than 115,
// falls in no band and leaves the colours as they are.
void Block::ChangeColor() {
    int lower = 0;
    for (int i = 0; i < static_cast<int>(BlockHpIntervals.size()); ++i) {
        int upper = BlockHpIntervals[i];
        if (block_CurrentHP > lower && block_CurrentHP <= upper) {
            if (i == CurrentColorInt) return;
            CurrentColorInt = i;
            if (i < static_cast<int>(BlockColors.size())) {
                if (spriteRenderer) spriteRenderer->SetColor(BlockColors[i]);
                if (text) text->color = ReadableOn(BlockColors[i]);
                if (hitSpriteRenderer) {
                    // The rim's alpha belongs to the hit flash.
                    engine::Color c = BlockColors[i];
                    c.a = hitSpriteRenderer->GetColor().a;
                    hitSpriteRenderer->SetColor(c);
                }
            }
            return;
        }
        lower = upper;
    }
}

void Block::TakeDamage(int damageAmount) {
    TakeDamage(damageAmount, false);
}

void Block::TakeDamage(int damageAmount, bool noSound) {
    // Contacts collected in the same physics step can still arrive after the block was
    // destroyed; a block off the board takes nothing.
    if (!onBoard_ || BlockType == 2) return;
    if (!noSound && blockManager) blockManager->PlayHitSound();
    SetTrigger("BlockHit");
    block_CurrentHP -= damageAmount;
    if (block_CurrentHP > 0) {
        UpdateBlockHP();
        return;
    }
    block_CurrentHP = 0;
    // An explosive leaves the board before its pattern goes off, so the sweep never comes
    // back to it.
    Explode();
}

void Block::Explode() {
    if (!onBoard_) return;
    if (BlockType == 2) {
        Laser_Remove();
        return;
    }
    onBoard_ = false;
    if (blockManager) blockManager->RemoveBlockFromArray(this);
    // This may run Explode on many other blocks, nested inside this call, before it returns.
    if (BlockType == 3) Explosive_Explode();
    if (auto* box = GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
    ShowParts(false);
    if (particleSystem_Explode) {
        if (spriteRenderer) {
            engine::Color c = spriteRenderer->GetColor();
            particleSystem_Explode->burst.colorStart = c;
            particleSystem_Explode->burst.colorEnd = {c.r, c.g, c.b, 0};
        }
        particleSystem_Explode->Play();
    }
    StartCoroutine(Explode_Counter());
}

// Keeps the object out of the pool while the burst plays, then restores the parts and the collider
// that Explode switched off, so the pool gets a whole object back.
engine::Routine Block::Explode_Counter() {
    co_await engine::Wait(0.65);
    ShowParts(true);
    if (auto* box = GetComponent<engine::BoxCollider2D>()) box->SetEnabled(true);
    if (objectPooler) objectPooler->ReturnBlockToThePool(&gameObject());
}

void Block::MoveSmoothly() {
    Vec3 p = transform().position();
    // A long frame must not carry the block past its cell.
    float share = MoveSpeed * engine::Time::deltaTime;
    if (share > 1) share = 1;
    p = p + (TargetPos - p) * share;
    transform().SetPosition(p);
    // A squared distance: the slide ends within about 0.00001 units of the target.
    if ((TargetPos - p).SqrLength() < 9.9999994e-11f) Move = false;
}

void Block::ShowParts(bool show) {
    for (int i = 0; i < 2; ++i)
        if (GameObject* child = gameObject().GetChild(i)) child->SetActive(show);
}

void Block::SetTrigger(const char* name) {
    if (animator) animator->SetTrigger(name);
}

// The local offsets cancel the block's own distance from the board centre: a block 9.6 units left
// of it puts the row effect at local x 9.6.
void Block::AlignLineEffects() {
    if (!blockManager) return;
    Vec3 centre = blockManager->BoardCentre();
    Vec3 p = transform().position();
    if (rowEffect) rowEffect->transform().SetLocalPosition({centre.x - p.x, 0, 0});
    if (columnEffect) columnEffect->transform().SetLocalPosition({0, centre.y - p.y, 0});
}

// ---- lasers and explosives ----

void Block::Laser_SetImage() {
    int i = LaserType - 1;
    if (i < 0 || i > 2) return;
    GameObject* image = gameObject().GetChild(0);
    if (!image) return;
    if (auto* sprite = image->GetComponent<engine::SpriteRenderer>())
        sprite->sprite = LaserSprites[i];
}

void Block::Laser_Hit() {
    if (!onBoard_) return;
    if (blockManager) blockManager->LaserTheBlocks(block_CurrentX, block_CurrentY, LaserType);
    AlignLineEffects();
    static const char* const kTriggers[] = {"LaserHit1", "LaserHit2", "LaserHit3"};
    if (LaserType >= 1 && LaserType <= 3) SetTrigger(kTriggers[LaserType - 1]);
    // The laser stays in its cell and can fire again in the same round; this mark makes the
    // manager remove it when the board advances.
    laser_Touched = true;
}

void Block::Laser_Remove() {
    if (!onBoard_) return;  // already handed back to its pool
    onBoard_ = false;
    laser_Touched = false;
    if (blockManager) blockManager->RemoveBlockFromArray(this);
    if (objectPooler) objectPooler->ReturnLaserToThePool(&gameObject());
}

void Block::Explosive_SetImage() {
    if (!explosiveSpriteRenderer) return;
    explosiveSpriteRenderer->gameObject().SetActive(true);
    int i = ExplosiveType - 1;
    if (i >= 0 && i <= 2) explosiveSpriteRenderer->sprite = LaserSprites[i];
}

// Explode calls this once the block has left the board; the stored coordinates are kept and still
// give the centre of the sweep.
void Block::Explosive_Explode() {
    AlignLineEffects();
    static const char* const kTriggers[] = {"ExplosiveExplode1", "ExplosiveExplode2",
                                            "ExplosiveExplode3"};
    if (ExplosiveType >= 1 && ExplosiveType <= 3) SetTrigger(kTriggers[ExplosiveType - 1]);
    if (blockManager)
        blockManager->Explosive_Explode(block_CurrentX, block_CurrentY, ExplosiveType);
    if (explosiveSpriteRenderer) explosiveSpriteRenderer->gameObject().SetActive(false);
}

}  // namespace game
