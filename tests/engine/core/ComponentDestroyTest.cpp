/*
 * Checks that a component marked for removal is off at once, while its OnDestroy and its leaving
 * the object wait for the frame to run. Probes write their callbacks to one global list, which
 * each test clears first and then compares whole, so a missing, repeated or misplaced call shows
 * up.
 */
#include <string>
#include <vector>

#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {
std::vector<std::string> gEvents;

class Probe : public Component {
  public:
    explicit Probe(std::string id, bool removeInAwake = false)
        : id_(std::move(id)), removeInAwake_(removeInAwake) {}
    void Awake() override {
        gEvents.push_back(id_ + ".Awake");
        // Asks for the removal while the object is still being built, before the sibling is added.
        if (removeInAwake_) Component::Destroy(this);
    }
    void Start() override { gEvents.push_back(id_ + ".Start"); }
    // Counted apart, so that the list of events does not depend on how many frames run.
    void Update() override { ++updates; }
    void OnDestroy() override { gEvents.push_back(id_ + ".OnDestroy"); }
    int updates = 0;

  private:
    std::string id_;
    bool removeInAwake_;
};
}  // namespace

TEST_F(EngineTest, AComponentRemovedInAwakeNeverStartsAndLeavesItsSiblings) {
    gEvents.clear();
    GameObject* object = nullptr;
    SceneManager::Register("RemoveScene", [&] {
        object = GameObject::Create("Holder");
        object->AddComponent<Probe>("a", true);
        object->AddComponent<Probe>("b");
    });
    eng->StartScene("RemoveScene");
    eng->RunFrame();
    // The removed probe gets its OnDestroy only after its sibling has started, and no Start of its
    // own.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Awake", "b.Awake", "b.Start", "a.OnDestroy"}));
    ASSERT_EQ(object->components().size(), 1u);
    EXPECT_EQ(object->GetComponent<Probe>()->updates, 1);
    EXPECT_FALSE(object->destroyed());
}

TEST_F(EngineTest, RemovingAComponentTwiceOrWithItsObjectIsSafe) {
    gEvents.clear();
    GameObject* object = GameObject::Create("Holder");
    auto* probe = object->AddComponent<Probe>("a");
    eng->RunFrame();
    Component::Destroy(probe);
    Component::Destroy(probe);
    EXPECT_FALSE(probe->isActiveAndEnabled());  // off at once
    eng->RunFrame();
    EXPECT_EQ(object->components().size(), 0u);

    GameObject* other = GameObject::Create("Other");
    auto* second = other->AddComponent<Probe>("b");
    Component::Destroy(second);
    GameObject::Destroy(other);
    eng->RunFrame();
    // One OnDestroy each, though both were marked twice. The second was marked before a frame ran,
    // so it has no Start.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a.Awake", "a.Start", "a.OnDestroy", "b.Awake",
                                                 "b.OnDestroy"}));
}
