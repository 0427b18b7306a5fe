// Every frame updates in object creation order, then add order, whatever joined or left since.
#include <string>
#include <vector>

#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {
std::vector<std::string> gFrame;

class Step : public Component {
  public:
    explicit Step(std::string id) : id_(std::move(id)) {}
    void Update() override { gFrame.push_back(id_); }
    void LateUpdate() override { gFrame.push_back(id_ + "'"); }

  private:
    std::string id_;
};
class Quiet : public Component {};  // no phases of its own

class Starter : public Component {
  public:
    explicit Starter(std::string id) : id_(std::move(id)) {}
    void Start() override { gFrame.push_back(id_ + ".Start"); }

  private:
    std::string id_;
};
// Its Start makes things before and after itself in update order.
class Maker : public Component {
  public:
    GameObject* older = nullptr;
    void Start() override {
        gFrame.push_back("m.Start");
        older->AddComponent<Starter>("older");
        GameObject::Create("Newer")->AddComponent<Starter>("newer");
        gameObject().AddComponent<Starter>("own");
    }
};

std::vector<std::string> Frame(Engine& eng) {
    gFrame.clear();
    eng.RunFrame();
    return gFrame;
}
}  // namespace

TEST_F(EngineTest, UpdatesFollowCreationThenAddOrderAsComponentsComeAndGo) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    a->AddComponent<Quiet>();
    a->AddComponent<Step>("a1");
    b->AddComponent<Step>("b1");
    using Calls = std::vector<std::string>;
    EXPECT_EQ(Frame(*eng), (Calls{"a1", "b1", "a1'", "b1'"}));

    // A component added later to the older object still runs before the newer object's.
    a->AddComponent<Step>("a2");
    EXPECT_EQ(Frame(*eng), (Calls{"a1", "a2", "b1", "a1'", "a2'", "b1'"}));

    auto* c = GameObject::Create("C");
    Step* c1 = c->AddComponent<Step>("c1");
    a->SetActive(false);
    EXPECT_EQ(Frame(*eng), (Calls{"b1", "c1", "b1'", "c1'"}));

    a->SetActive(true);
    c1->SetEnabled(false);
    b->AddComponent<Step>("b2");
    EXPECT_EQ(Frame(*eng), (Calls{"a1", "a2", "b1", "b2", "a1'", "a2'", "b1'", "b2'"}));

    Component::Destroy(b->GetComponent<Step>());
    GameObject::Destroy(a);
    c1->SetEnabled(true);
    // Destruction takes effect at the frame's end: this frame still sees b1 switched off.
    EXPECT_EQ(Frame(*eng), (Calls{"b2", "c1", "b2'", "c1'"}));
    EXPECT_EQ(Frame(*eng), (Calls{"b2", "c1", "b2'", "c1'"}));
}

TEST_F(EngineTest, WhatStartMakesAfterItselfStartsInTheSamePassTheRestNextFrame) {
    auto* older = GameObject::Create("Older");
    auto* m = GameObject::Create("M")->AddComponent<Maker>();
    m->older = older;
    using Calls = std::vector<std::string>;
    EXPECT_EQ(Frame(*eng), (Calls{"m.Start", "own.Start", "newer.Start"}));
    EXPECT_EQ(Frame(*eng), (Calls{"older.Start"}));
    EXPECT_EQ(Frame(*eng), Calls{});
}

TEST_F(EngineTest, AComponentSwitchedOffBeforeItsStartStartsWhenSwitchedOn) {
    Starter* a = GameObject::Create("A")->AddComponent<Starter>("a");
    a->SetEnabled(false);
    Starter* c = GameObject::Create("C")->AddComponent<Starter>("c");
    c->gameObject().SetActive(false);
    GameObject::Create("B")->AddComponent<Starter>("b");
    using Calls = std::vector<std::string>;
    EXPECT_EQ(Frame(*eng), (Calls{"b.Start"}));
    EXPECT_EQ(Frame(*eng), Calls{});
    c->gameObject().SetActive(true);
    a->SetEnabled(true);
    EXPECT_EQ(Frame(*eng), (Calls{"a.Start", "c.Start"}));
    EXPECT_EQ(Frame(*eng), Calls{});
}
