/*
 * Assembles the level scene in code and registers it under its name. The builder first creates the
 * camera, the managers and the named holder objects, then the walls and floor, and next fills the
 * managers' fields with the objects, sounds and sprites they work with. The play screen is built
 * last, because it looks up the launch point by name and adds its own parts to the manager. Small
 * helpers cover the repeated steps of placing an object, adding a voice and raising a wall.
 */
#include "game/scenes/PlayScene.h"

#include <cstdio>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsPresets.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/ads/AdManager.h"
#include "game/board/BlockManager.h"
#include "game/board/BottomBorder.h"
#include "game/board/ObjectPooler.h"
#include "game/play/CameraShake.h"
#include "game/play/CameraSizeController.h"
#include "game/play/PlaySceneManager.h"
#include "game/play/StartOptions.h"
#include "game/scenes/BoardTemplates.h"
#include "game/scenes/PlayScreen.h"
#include "game/scenes/PlayfieldLayout.h"

namespace game {

using engine::AudioClip;
using engine::AudioSource;
using engine::Color;
using engine::GameObject;
using engine::Sprite;
using engine::SpriteRenderer;
using engine::Vec3;
namespace L = layout;

namespace {

// The position is local: with a parent it is an offset from that parent, without one it is the
// place in the world.
GameObject* Place(const char* name, Vec3 position, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(position);
    return o;
}

// Each call adds a further source to the holder, so several voices can share one object while each
// keeps its own clip and settings.
AudioSource* AddVoice(GameObject* holder, const char* sound) {
    auto* source = holder->AddComponent<AudioSource>();
    source->clip = AudioClip::Load(sound);
    return source;
}

// A small soft burst that rises off the launch line.
engine::ParticleSystem* AddPuff(GameObject* at, int count, float speed, Color colour) {
    auto* puff = at->AddComponent<engine::ParticleSystem>();
    puff->sortingOrder = L::kOrderParticles;
    puff->burst.count = count;
    // The slowest particles get 30% of the top speed, so a puff of speed 6 ranges from 1.8 to 6
    // and spreads out instead of moving as a ring.
    puff->burst.speedMin = speed * 0.3f;
    puff->burst.speedMax = speed;
    puff->burst.directionDegrees = 90;
    puff->burst.spreadDegrees = 150;
    puff->burst.lifetime = 0.35f;
    puff->burst.sizeStart = 0.55f;
    puff->burst.sizeEnd = 0.1f;
    puff->burst.colorStart = colour;
    // The end colour keeps the hue and drops only the alpha, so the puff fades out without
    // darkening.
    puff->burst.colorEnd = {colour.r, colour.g, colour.b, 0};
    return puff;
}

// Takes the centre and the full size, so a face lies half the size away from the centre. The tag
// is what sets the top wall apart from the side walls; the layer is the same for all of them.
void Wall(const char* name, const char* tag, Vec3 centre, engine::Vec2 size) {
    GameObject* wall = Place(name, centre);
    wall->SetTag(tag);
    wall->SetLayer(L::kWallLayer);
    engine::presets::AddSolidBox(*wall, size);
}

void BuildPlayScene() {
    // Balls never touch each other.
    engine::Physics2D::IgnoreLayerCollision(L::kBallLayer, L::kBallLayer, true);

    // The camera stands back on z, away from the board objects, which are placed at z 0.
    GameObject* cameraObject = Place("MainCamera", {0, 0, -10});
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 25;
    cameraObject->AddComponent<CameraSizeController>()->MainCam = camera;
    auto* shake = cameraObject->AddComponent<CameraShake>();

    GameObject* managerObject = Place("PlaySceneManager", {0, 0, 0});
    auto* manager = managerObject->AddComponent<PlaySceneManager>();
    auto* blockManager = managerObject->AddComponent<BlockManager>();
    auto* pooler = managerObject->AddComponent<ObjectPooler>();

    // These holders sit unrotated at the origin, so an object parented to one has the same local
    // and world position.
    Place("Blocks", {0, 0, 0});
    Place("BallPool", {0, 0, 0});
    Place("BlockPool", {0, 0, 0});
    Place("LaserPool", {0, 0, 0});

    // The play screen finds this object by its name to attach the power-up burst, and leaves the
    // burst out if the lookup fails. Renaming it here means changing that lookup as well.
    GameObject* launchPoint = Place("LaunchPoint", {0, L::kLaunchY, 0});
    // The aim marker carries no picture: the preview shows the aim, the label the balls.
    Place("LaunchPointCircle", {0, L::kAimMarkerDistance, 0}, launchPoint);
    // The balls' holder and the count label start at the launch point's height but are not its
    // children. Moving the launch point carries the aim marker along, not these two.
    Place("Balls", {0, L::kLaunchY, 0});
    Place("TrajectoryPointPool", {0, 0, 0});
    GameObject* countObject =
        Place("BallCountText", {0, L::kLaunchY + PlaySceneManager::BallCountTextOffset, 0});
    auto* count = countObject->AddComponent<engine::TextMesh>("0");
    count->fontSize = 50;
    count->bold = true;
    // Standing on its point above the launch point, clear of the waiting ball and its glow.
    count->anchor = engine::TextAnchor::LowerCenter;
    count->sortingOrder = L::kOrderLabel;

    // Walls on the preview ray's layer, enclosing the board; the floor below the launch line.
    const float height = L::kBoardTop - L::kFloorTop;
    const float midY = (L::kBoardTop + L::kFloorTop) / 2;
    // Each wall is 2 thick with its centre 1 outside the board, so its inner face lies exactly on
    // the board's edge. The extra 4 in length reaches 2 past both ends, which closes the corners
    // where walls, top and floor meet.
    Wall("LeftWall", "Border", {L::kBoardLeft - 1, midY, 0}, {2, height + 4});
    Wall("RightWall", "Border", {L::kBoardRight + 1, midY, 0}, {2, height + 4});
    Wall("TopWall", "Border_Top", {0, L::kBoardTop + 1, 0},
         {L::kBoardRight - L::kBoardLeft + 4, 2});
    // The floor is not made with Wall, so it gets neither a border tag nor the wall layer. Its top
    // face lies at kFloorTop, and BottomBorder sits on the same object as the collider.
    GameObject* floor = Place("Floor", {0, L::kFloorTop - 1, 0});
    engine::presets::AddSolidBox(*floor, {L::kBoardRight - L::kBoardLeft + 4, 2});
    floor->AddComponent<BottomBorder>();

    // Two opposite corners are enough to describe the aiming band: this one gives its left and
    // bottom limits, the next its right and top.
    GameObject* bandBottom = Place("PlaygroundLeftBottom", {L::kBoardLeft, L::kAimBandBottom, 0});
    GameObject* bandTop = Place("PlaygroundRightTop", {L::kBoardRight, L::kAimBandTop, 0});
    GameObject* origin = Place("OriginForGrid", {L::kBoardLeft - 0.2f, L::kBoardBottom - 0.2f, 0});

    GameObject* sounds = Place("Sounds", {0, 0, 0});
    // Block hits and lasers get two sources each with the same clip, so a second sound can start
    // without cutting off the first.
    blockManager->audioSource_1 = AddVoice(sounds, "sounds/block_hit");
    blockManager->audioSource_2 = AddVoice(sounds, "sounds/block_hit");
    blockManager->audioSource_laser1 = AddVoice(sounds, "sounds/laser");
    blockManager->audioSource_laser2 = AddVoice(sounds, "sounds/laser");
    blockManager->audioSource_explode = AddVoice(sounds, "sounds/explode");
    blockManager->OriginForGrid = origin;
    // The option is read once, while the scene is being built.
    blockManager->ShowCellLabels = Options().debugGrid;

    manager->cam = camera;
    manager->cameraShake = shake;
    manager->particleSystem_Launch =
        AddPuff(Place("LaunchPuff", {0, L::kLaunchY, 0}), 14, 6, {0.7f, 0.95f, 1, 0.8f});
    // Landing gets a weaker puff than launching: 5 particles at up to 3 instead of 14 at up to 6,
    // and more transparent.
    manager->particleSystem_Landing =
        AddPuff(Place("LandingPuff", {0, L::kLaunchY, 0}), 5, 3, {1, 1, 1, 0.55f});
    manager->PlaygroundLeftBottom = bandBottom;
    manager->PlaygroundRightTop = bandTop;
    manager->AudioSource_Click = AddVoice(sounds, "sounds/click");
    // This source starts without a clip, unlike the other voices; the four clips that follow are
    // stored on the manager separately.
    manager->AudioSourceExtra = sounds->AddComponent<AudioSource>();
    manager->AudioClipPowerUp = AudioClip::Load("sounds/power_up");
    manager->AudioClipLaser = AudioClip::Load("sounds/laser");
    manager->AudioClipWin = AudioClip::Load("sounds/win");
    manager->AudioClipLose = AudioClip::Load("sounds/lose");
    manager->AudioSource_Launch = AddVoice(sounds, "sounds/launch");
    manager->AudioSource_Music = AddVoice(sounds, "sounds/music");
    manager->AudioSource_Music->loop = true;
    manager->AudioSource_Music->volume = 0.3f;
    manager->BorderColors = {Color::FromBytes(0, 229, 255), Color::FromBytes(255, 60, 200),
                             Color::FromBytes(120, 255, 90), Color::FromBytes(255, 200, 40),
                             Color::FromBytes(170, 110, 255)};

    // Sprites are added in number order, so a skin's index in the list equals the number in its
    // file name: index 7 is "images/ball_skin_07". The bound must match the pictures that exist,
    // numbered 00 to 21.
    for (int i = 0; i < 22; ++i) {
        char path[32];
        std::snprintf(path, sizeof path, "images/ball_skin_%02d", i);
        pooler->SkinSpritesList.push_back(Sprite::Load(path));
    }

    // The frame passed on runs from the floor's top to the board's top, so it takes in the launch
    // area as well as the block grid.
    BuildPlayScreen(*manager, {{L::kBoardLeft, L::kFloorTop}, {L::kBoardRight, L::kBoardTop}});
}

}  // namespace

// Only registers things; the scene's objects come into being when BuildPlayScene is run. The
// controller's name given here must match the object name used in that function.
void RegisterPlayScene() {
    RegisterBoardTemplates();
    // How the advertising gateway reaches this scene's controller.
    AdManager::RegisterSceneController<PlaySceneManager>("PlaySceneManager");
    engine::SceneManager::Register("PlayScene", BuildPlayScene);
}

}  // namespace game
