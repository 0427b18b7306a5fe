#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RingQueue.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

namespace game {

class BlockManager;

// First-in-first-out pools of ready-made balls, blocks and lasers, so that nothing is made or
// destroyed while a level is played. Idle objects hang inactive under "BallPool", "BlockPool"
// and "LaserPool". An empty pool still hands out an object: it makes one more.
class ObjectPooler : public engine::Component {
  public:
    std::string BallPrefab = "Ball";  // template names
    std::string BlockPrefab = "Block";
    std::string LaserPrefab = "Laser";
    std::vector<std::shared_ptr<engine::Sprite>> SkinSpritesList;  // by skin number

    void Awake() override;

    void CreateBallPool(int poolSize);
    void CreateBlockPool(int poolSize);
    void CreateLaserPool(int poolSize);
    engine::GameObject* GetBallFromPool();
    engine::GameObject* GetBlockFromPool();
    engine::GameObject* GetLaserFromPool();
    void ReturnBallToThePool(engine::GameObject* ball);
    void ReturnBlockToThePool(engine::GameObject* block);
    void ReturnLaserToThePool(engine::GameObject* laser);
    void ApplySkinToBall(engine::GameObject* ball);

    size_t IdleBalls() const { return BallPool.size(); }
    size_t IdleBlocks() const { return BlockPool.size(); }
    size_t IdleLasers() const { return LaserPool.size(); }
    // Objects made by the pools since the scene started (pool fills and empty-pool refills).
    int ObjectsMade() const { return made_; }

  private:
    engine::GameObject* MakeBall();
    engine::GameObject* MakeBoardObject(const std::string& prefab, engine::GameObject* holder,
                                        int blockType);
    engine::GameObject* Take(engine::RingQueue<engine::GameObject*>& pool);
    void Return(engine::RingQueue<engine::GameObject*>& pool, engine::GameObject* holder,
                engine::GameObject* object, const char* what);

    BlockManager* blockManager = nullptr;
    engine::GameObject* BallPoolObj = nullptr;
    engine::RingQueue<engine::GameObject*> BallPool;
    engine::GameObject* BlockPoolObj = nullptr;
    engine::RingQueue<engine::GameObject*> BlockPool;
    engine::GameObject* LaserPoolObj = nullptr;
    engine::RingQueue<engine::GameObject*> LaserPool;
    int made_ = 0;
};

}  // namespace game
