/*
 * Builds the balls, blocks, lasers and trajectory points of the board, and registers a builder for
 * each by name with the engine's templates. The larger builders create a root object, hang named
 * sprite children on it, add physics and the game component, and link that component to its parts.
 * Blocks share one animator controller and lasers another, each made on first use. The clips find
 * the children by name, so a child's name and its clip path have to change together.
 */
#include "game/scenes/BoardTemplates.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsPresets.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/board/Ball.h"
#include "game/board/BallTrail.h"
#include "game/board/Block.h"
#include "game/scenes/PlayfieldLayout.h"

namespace game {

using engine::AnimationClip;
using engine::AnimatorController;
using engine::AnimProperty;
using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::SpriteRenderer;
namespace L = layout;

namespace {

SpriteRenderer* AddSprite(GameObject* parent, const char* name, const char* image,
                          engine::Vec2 size, int order, Color color = Color::White()) {
    GameObject* o = GameObject::Create(name, parent);
    auto* sprite = o->AddComponent<SpriteRenderer>(Sprite::Load(image), size, color);
    sprite->sortingOrder = order;
    return sprite;
}

// A flash that runs along a row, a column or both: shown, faded out, hidden.
void AddLineFlash(AnimationClip& clip, const char* path, float length) {
    // The constant key keeps the object active until length, by when the alpha has reached 0, so
    // it goes out without a visible cut.
    clip.Add(path, AnimProperty::Active, {{0, 1}, {length, 0, engine::Ease::Constant}});
    clip.Add(path, AnimProperty::Alpha, {{0, 1}, {length, 0}});
}

// Blocks: "BlockHit" squashes the face and flashes the rim; "ExplosiveExplode1/2/3" flash
// the swept cross, row or column.
std::shared_ptr<AnimatorController> BlockController() {
    // One controller serves all blocks, so the clips and states are made once however many blocks
    // are built; a change to it would reach each of them.
    static std::shared_ptr<AnimatorController> controller;
    if (controller) return controller;
    controller = std::make_shared<AnimatorController>();
    auto idle = std::make_shared<AnimationClip>(0.0f);
    auto hit = std::make_shared<AnimationClip>();
    // Face and rim share the same squash, down to 0.86 at 0.05 and back to 1 at 0.14, so that the
    // rim stays on the edge while it fades.
    hit->Add("Face", AnimProperty::Scale, {{0, 1}, {0.05f, 0.86f}, {0.14f, 1}});
    hit->Add("Hit", AnimProperty::Scale, {{0, 1}, {0.05f, 0.86f}, {0.14f, 1}});
    hit->Add("Hit", AnimProperty::Alpha, {{0, 0.9f}, {0.14f, 0}});
    controller->AddState("Idle", idle);
    controller->AddState("BlockHit", hit);
    controller->AddTrigger("BlockHit");
    controller->AddTransition("", "BlockHit", {{"BlockHit"}});
    controller->AddTransition("BlockHit", "Idle", {}, true);
    const char* names[] = {"ExplosiveExplode1", "ExplosiveExplode2", "ExplosiveExplode3"};
    for (int p = 1; p <= 3; ++p) {
        auto clip = std::make_shared<AnimationClip>();
        // Pattern 1 gets both flashes, 2 only the row and 3 only the column; names is read at p -
        // 1 because p counts from 1.
        if (p != 3) AddLineFlash(*clip, "RowFlash", 0.45f);
        if (p != 2) AddLineFlash(*clip, "ColumnFlash", 0.45f);
        controller->AddState(names[p - 1], clip);
        controller->AddTrigger(names[p - 1]);
        controller->AddTransition("", names[p - 1], {{names[p - 1]}});
    }
    return controller;
}

// Lasers: "LaserHit1/2/3" run a beam along the cross, row or column and pulse the emitter.
std::shared_ptr<AnimatorController> LaserController() {
    static std::shared_ptr<AnimatorController> controller;
    if (controller) return controller;
    controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle", std::make_shared<AnimationClip>(0.0f));
    const char* names[] = {"LaserHit1", "LaserHit2", "LaserHit3"};
    // Same pattern numbers as in BlockController: 1 cross, 2 row, 3 column.
    for (int p = 1; p <= 3; ++p) {
        auto clip = std::make_shared<AnimationClip>();
        if (p != 3) {
            AddLineFlash(*clip, "RowBeam", 0.3f);
            // Thins the beam while it fades: 0.8 thick in MakeLaser, it goes from 1.12 down to
            // 0.32. Only the axis across the beam is scaled, so its length holds.
            clip->Add("RowBeam", AnimProperty::ScaleY, {{0, 1.4f}, {0.3f, 0.4f}});
        }
        if (p != 2) {
            AddLineFlash(*clip, "ColumnBeam", 0.3f);
            clip->Add("ColumnBeam", AnimProperty::ScaleX, {{0, 1.4f}, {0.3f, 0.4f}});
        }
        clip->Add("Image", AnimProperty::Scale, {{0, 1.25f}, {0.2f, 1}});
        controller->AddState(names[p - 1], clip);
        controller->AddTrigger(names[p - 1]);
        controller->AddTransition("", names[p - 1], {{names[p - 1]}});
    }
    return controller;
}

// Shards leave at speeds from 2 up to speedMax, which both callers set above 2, and shrink to
// nothing while fading over the 0.5 lifetime.
engine::ParticleSystem* AddBurst(GameObject* o, int count, float speedMax, Color colour) {
    auto* particles = o->AddComponent<engine::ParticleSystem>();
    particles->sprite = Sprite::Load("images/particle_shard");
    particles->sortingOrder = L::kOrderParticles;
    particles->burst.count = count;
    particles->burst.speedMin = 2;
    particles->burst.speedMax = speedMax;
    particles->burst.lifetime = 0.5f;
    particles->burst.sizeStart = 0.6f;
    particles->burst.sizeEnd = 0;
    particles->burst.colorStart = colour;
    // Same colour at alpha 0, so the shards fade without shifting towards black.
    particles->burst.colorEnd = {colour.r, colour.g, colour.b, 0};
    particles->Reserve();  // made with the pools, before play
    return particles;
}

GameObject* MakeBall(GameObject* parent) {
    GameObject* o = GameObject::Create("Ball", parent);
    o->SetTag("Ball");
    o->SetLayer(L::kBallLayer);
    const float d = L::kBallRadius * 2;
    // Glow, skin and streak overlap, so the sorting order keeps them apart: streak at kOrderBall -
    // 2, glow at - 1, skin on top.
    AddSprite(o, "Glow", "images/particle_spark", {d * 2.2f, d * 2.2f}, L::kOrderBall - 1,
              {1, 1, 1, 0.35f});
    GameObject* trailObject = GameObject::Create("Trail", o);
    AddSprite(o, "Skin", "images/ball_skin_00", {d, d}, L::kOrderBall);
    engine::presets::AddBouncer(*o, L::kBallRadius);
    auto* trail = o->AddComponent<BallTrail>();
    trail->streak = &AddSprite(trailObject, "Streak", "images/ball_trail", {1, 1},
                               L::kOrderBall - 2, {0.75f, 0.95f, 1, 0.4f})
                         ->gameObject();
    // Slightly narrower than the ball, so the streak does not stick out beyond its sides.
    trail->width = d * 0.9f;
    trail->streak->SetActive(false);  // shown once the ball flies
    auto* ball = o->AddComponent<Ball>();
    ball->SetTemplateColors(Color::White(), Color::FromBytes(255, 236, 140),
                            Color::FromBytes(255, 190, 120), Color::FromBytes(255, 140, 210));
    return o;
}

GameObject* MakeBlock(GameObject* parent) {
    GameObject* o = GameObject::Create("Block", parent);
    const engine::Vec2 cell{L::kCell, L::kCell};
    SpriteRenderer* face = AddSprite(o, "Face", "images/block_face", cell, L::kOrderBlock);
    // Alpha 0 hides the rim between hits; the BlockHit clip starts it at 0.9 and fades it back.
    SpriteRenderer* hitRim =
        AddSprite(o, "Hit", "images/block_hit", cell, L::kOrderBlock + 1, {1, 1, 1, 0});
    SpriteRenderer* mark =
        AddSprite(o, "ExplosiveMark", "images/explosive_cross", cell, L::kOrderBlock + 2);
    mark->gameObject().SetActive(false);
    // Nine cells long and centred on the block, so it covers four cells to each side; columnFlash,
    // at 13 cells, covers six above and six below.
    SpriteRenderer* rowFlash = AddSprite(o, "RowFlash", "images/beam_horizontal",
                                         {9 * L::kCell, 1.0f}, L::kOrderBlock + 4);
    SpriteRenderer* columnFlash = AddSprite(o, "ColumnFlash", "images/beam_vertical",
                                            {1.0f, 13 * L::kCell}, L::kOrderBlock + 4);
    // Both start hidden: the explode clips switch them on and off through AnimProperty::Active.
    rowFlash->gameObject().SetActive(false);
    columnFlash->gameObject().SetActive(false);
    // A child of the face, so the number squashes together with it on a hit.
    GameObject* labelObject = GameObject::Create("Label", &face->gameObject());
    auto* label = labelObject->AddComponent<engine::TextMesh>("0");
    label->fontSize = 44;
    label->characterSize = 0.1f;
    label->bold = true;
    label->sortingOrder = L::kOrderBlock + 3;
    label->color = game::Block::DarkNumber;  // the band's tint picks dark or white

    engine::presets::AddSolidBox(*o, {2.2f, 2.2f});
    auto* animator = o->AddComponent<engine::Animator>();
    animator->SetController(BlockController());
    auto* particles = AddBurst(o, 24, 10, Color::White());

    auto* block = o->AddComponent<Block>();
    block->animator = animator;
    block->particleSystem_Explode = particles;
    block->spriteRenderer = face;
    block->hitSpriteRenderer = hitRim;
    block->explosiveSpriteRenderer = mark;
    // Ordered cross, row, column like patterns 1, 2 and 3 of the clips; keep the two in step so
    // that the mark and the flash agree.
    block->LaserSprites = {Sprite::Load("images/explosive_cross"),
                           Sprite::Load("images/explosive_row"),
                           Sprite::Load("images/explosive_column")};
    block->rowEffect = &rowFlash->gameObject();
    block->columnEffect = &columnFlash->gameObject();
    // Hit-point bands 1-15, 16-35, 36-55, 56-75, 76-95, 96-115.
    block->SetTemplateParts(label,
                            {Color::FromBytes(0, 229, 255), Color::FromBytes(60, 255, 130),
                             Color::FromBytes(255, 232, 40), Color::FromBytes(255, 150, 30),
                             Color::FromBytes(255, 60, 120), Color::FromBytes(190, 90, 255)});
    return o;
}

// A laser carries a Block component too, told apart by BlockType 2. Unlike MakeBlock, this sets no
// label, band colours or face, rim and mark renderers, so Block code that serves both kinds cannot
// count on them.
GameObject* MakeLaser(GameObject* parent) {
    GameObject* o = GameObject::Create("Laser", parent);
    AddSprite(o, "Image", "images/laser_cross", {L::kCell, L::kCell}, L::kOrderLaser);
    const Color beam = Color::FromBytes(255, 80, 200);
    SpriteRenderer* row = AddSprite(o, "RowBeam", "images/beam_horizontal", {9 * L::kCell, 0.8f},
                                    L::kOrderLaser + 6, beam);
    SpriteRenderer* column = AddSprite(o, "ColumnBeam", "images/beam_vertical",
                                       {0.8f, 13 * L::kCell}, L::kOrderLaser + 6, beam);
    row->gameObject().SetActive(false);
    column->gameObject().SetActive(false);

    // A sensor reports contact without pushing back, so a ball passes through instead of bouncing
    // as it does off a block's solid box.
    engine::presets::AddSensorBox(*o, {1.6f, 1.6f});
    auto* animator = o->AddComponent<engine::Animator>();
    animator->SetController(LaserController());
    auto* particles = AddBurst(o, 10, 6, beam);

    auto* block = o->AddComponent<Block>();
    block->BlockType = 2;
    block->animator = animator;
    block->particleSystem_Explode = particles;
    block->LaserSprites = {Sprite::Load("images/laser_cross"), Sprite::Load("images/laser_row"),
                           Sprite::Load("images/laser_column")};
    block->rowEffect = &row->gameObject();
    block->columnEffect = &column->gameObject();
    return o;
}

GameObject* MakeTrajectoryPoint(GameObject* parent) {
    GameObject* o = GameObject::Create("TrajectoryPoint", parent);
    o->AddComponent<SpriteRenderer>(Sprite::Load("images/trajectory_point"),
                                    engine::Vec2{0.5f, 0.5f}, Color{1, 1, 1, 0.85f})
        ->sortingOrder = L::kOrderTrajectory;
    return o;
}

}  // namespace

void RegisterBoardTemplates() {
    // Only the functions are handed over, so no object is built by these lines. Registration has
    // to come before the first request for one of these names.
    engine::Templates::Register("Ball", MakeBall);
    engine::Templates::Register("Block", MakeBlock);
    engine::Templates::Register("Laser", MakeLaser);
    engine::Templates::Register("TrajectoryPoint", MakeTrajectoryPoint);
}

}  // namespace game
