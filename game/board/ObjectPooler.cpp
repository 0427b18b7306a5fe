/*
 * Hands out balls, blocks and lasers from three queues and takes them back. A get call tries Take
 * first and makes a new object only when the queue is empty; such an object joins a queue when it
 * is first returned. Active state marks the side an object is on: inactive while queued, active
 * once taken, and Return relies on this to detect a second return. Awake has to run before objects
 * are made, since they are given the holders and the block manager found there.
 */
#include "game/board/ObjectPooler.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/Ball.h"
#include "game/board/Block.h"
#include "game/board/BlockManager.h"
#include "game/state/Informations.h"

namespace game {

using engine::GameObject;

void ObjectPooler::Awake() {
    blockManager = GetComponent<BlockManager>();
    BallPoolObj = GameObject::Find("BallPool");
    BlockPoolObj = GameObject::Find("BlockPool");
    LaserPoolObj = GameObject::Find("LaserPool");
}

GameObject* ObjectPooler::MakeBall() {
    GameObject* ball = engine::Templates::Instantiate(BallPrefab, BallPoolObj);
    if (!ball) return nullptr;
    // Counted only after the template was instantiated, so a failed attempt does not show in
    // ObjectsMade.
    ++made_;
    if (auto* b = ball->GetComponent<Ball>()) b->objectPooler = this;
    // The skin is applied when a ball is made, not when it is taken from the pool. After a change
    // of skin, existing balls keep the old one until ApplySkinToBall is called on them.
    ApplySkinToBall(ball);
    return ball;
}

GameObject* ObjectPooler::MakeBoardObject(const std::string& prefab, GameObject* holder,
                                          int blockType) {
    GameObject* object = engine::Templates::Instantiate(prefab, holder);
    if (!object) return nullptr;
    ++made_;
    // Blocks and lasers share this path and the Block component; the type tells them apart, 1 for
    // blocks and 2 for lasers. The links to the pooler and the block manager are set here once and
    // stay valid through later reuse.
    if (auto* block = object->GetComponent<Block>()) {
        block->objectPooler = this;
        block->blockManager = blockManager;
        block->BlockType = blockType;
    }
    return object;
}

// A ball that cannot be made is skipped, so the pool may end up smaller than poolSize. Calling
// this again adds to the pool rather than replacing it.
void ObjectPooler::CreateBallPool(int poolSize) {
    for (int i = 0; i < poolSize; ++i)
        if (GameObject* ball = MakeBall()) {
            BallPool.push_back(ball);
            ball->SetActive(false);
        }
}

void ObjectPooler::CreateBlockPool(int poolSize) {
    for (int i = 0; i < poolSize; ++i)
        if (GameObject* block = MakeBoardObject(BlockPrefab, BlockPoolObj, 1)) {
            BlockPool.push_back(block);
            block->SetActive(false);
        }
}

void ObjectPooler::CreateLaserPool(int poolSize) {
    for (int i = 0; i < poolSize; ++i)
        if (GameObject* laser = MakeBoardObject(LaserPrefab, LaserPoolObj, 2)) {
            LaserPool.push_back(laser);
            laser->SetActive(false);
        }
}

// Takes from the front while Return adds at the back, so the object that has been idle longest
// goes out first. It is switched on here but keeps the position and parent it had in the pool;
// placing it is up to the caller.
GameObject* ObjectPooler::Take(engine::RingQueue<GameObject*>& pool) {
    if (pool.empty()) return nullptr;
    GameObject* object = pool.front();
    pool.pop_front();
    object->SetActive(true);
    return object;
}

GameObject* ObjectPooler::GetBallFromPool() {
    if (GameObject* ball = Take(BallPool)) return ball;
    return MakeBall();
}

GameObject* ObjectPooler::GetBlockFromPool() {
    if (GameObject* block = Take(BlockPool)) return block;
    return MakeBoardObject(BlockPrefab, BlockPoolObj, 1);
}

GameObject* ObjectPooler::GetLaserFromPool() {
    if (GameObject* laser = Take(LaserPool)) return laser;
    return MakeBoardObject(LaserPrefab, LaserPoolObj, 2);
}

void ObjectPooler::Return(engine::RingQueue<GameObject*>& pool, GameObject* holder,
                          GameObject* object, const char* what) {
    if (!object) return;
    // An idle object is inactive; handing it back again would let it stand in two places.
    if (!object->activeSelf()) {
        engine::Log::Error(std::string("A ") + what + " already in its pool was returned again");
        return;
    }
    pool.push_back(object);
    object->SetActive(false);
    // Objects may have been moved to another parent while in use; this hangs them under their
    // holder again, or under no parent if the scene has no such holder.
    object->transform().SetParent(holder ? &holder->transform() : nullptr, true);
}

void ObjectPooler::ReturnBallToThePool(GameObject* ball) {
    Return(BallPool, BallPoolObj, ball, "ball");
}
void ObjectPooler::ReturnBlockToThePool(GameObject* block) {
    Return(BlockPool, BlockPoolObj, block, "block");
}
void ObjectPooler::ReturnLaserToThePool(GameObject* laser) {
    Return(LaserPool, LaserPoolObj, laser, "laser");
}

void ObjectPooler::ApplySkinToBall(GameObject* ball) {
    if (!ball || SkinSpritesList.empty()) return;
    // The skin's sprite sits on the ball's third child; a ball without that child or its renderer
    // is left as it is.
    GameObject* skin = ball->GetChild(2);
    auto* sprite = skin ? skin->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!sprite) return;
    int index = Informations::CurrentBallSkin;
    // A skin number the list does not have (a damaged save) falls back to the first skin.
    if (index < 0 || index >= static_cast<int>(SkinSpritesList.size())) index = 0;
    sprite->sprite = SkinSpritesList[index];
}

}  // namespace game
