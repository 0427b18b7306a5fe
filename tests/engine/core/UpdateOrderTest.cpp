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

namespace {
// Runs its step, then switches what it was given on or off.
class Switcher : public Step {
  public:
    explicit Switcher(std::string id) : Step(id) {}
    std::vector<std::pair<Component*, bool>> then;
    void Update() override {
        Step::Update();
        for (auto [c, on] : then) c->SetEnabled(on);
        then.clear();
    }
};
}  // namespace

// Switched on or off during a pass, a component runs in it when it comes later in update order
// than the one that switched it (itself included, when off), as a walk of every object would.
TEST_F(EngineTest, ComponentsSwitchedDuringAPassRunInItOnlyWhenTheyComeLater) {
    std::vector<Step*> s;
    Switcher* sw = nullptr;
    for (const char* id : {"a", "b", "c", "d", "e", "f"}) {
        auto* o = GameObject::Create(id);
        if (std::string(id) == "c")
            s.push_back(sw = o->AddComponent<Switcher>(id));
        else
            s.push_back(o->AddComponent<Step>(id));
    }
    eng->RunFrame();  // all started
    s[0]->SetEnabled(false);
    s[4]->SetEnabled(false);
    using Calls = std::vector<std::string>;
    EXPECT_EQ(Frame(*eng), (Calls{"b", "c", "d", "f", "b'", "c'", "d'", "f'"}));
    // c turns b and d off, a and e on, and itself off: only e runs after it this pass.
    sw->then = {{s[1], false}, {s[3], false}, {s[0], true}, {s[4], true}, {sw, false}};
    EXPECT_EQ(Frame(*eng), (Calls{"b", "c", "e", "f", "a'", "e'", "f'"}));
    EXPECT_EQ(Frame(*eng), (Calls{"a", "e", "f", "a'", "e'", "f'"}));
    // Switched off and on again in one pass, it keeps its place.
    s[1]->SetEnabled(true);
    sw->SetEnabled(true);
    sw->then = {{s[4], false}, {s[4], true}, {s[1], false}, {s[1], true}};
    EXPECT_EQ(Frame(*eng), (Calls{"a", "b", "c", "e", "f", "a'", "b'", "c'", "e'", "f'"}));
}
