/*
 * Runs a real engine frame by frame and checks when things happen in it: component callbacks,
 * coroutine steps, scene changes, posted work and input. Much of what a test asks for takes effect
 * only in the next RunFrame, so the checks before and after that call are what pin down the
 * timing. The helper components note their callbacks or game times, and the tests compare those
 * notes with the expected order.
 */
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Dispatcher.h"
#include "engine/core/Input.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;

namespace {
// Shared by the recorders of the tests in this file, so a test that reads it clears it first.
std::vector<std::string> gCalls;

class Recorder : public Component {
  public:
    explicit Recorder(std::string id) : id_(std::move(id)) {}
    void Awake() override { gCalls.push_back(id_ + ".Awake"); }
    void Start() override { gCalls.push_back(id_ + ".Start"); }
    void Update() override {
        // Only the first Update is noted, which keeps the expected lists the same however many
        // frames run.
        if (updates_++ == 0) gCalls.push_back(id_ + ".Update");
    }
    void OnDisable() override { gCalls.push_back(id_ + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(id_ + ".OnDestroy"); }

  private:
    std::string id_;
    int updates_ = 0;
};

// Looks its sibling up in Awake: the whole scene must exist by then.
class FindsInAwake : public Component {
  public:
    void Awake() override { found = GameObject::Find("Later") != nullptr; }
    bool found = false;
};

class Ticker : public Component {
  public:
    std::vector<double> stamps;
    // Leaves steps + 1 stamps: one before each wait and one after the last. Run(1.0, 2) stamps at
    // about 0, 1 and 2 seconds from its start.
    Routine Run(double wait, int steps) {
        for (int i = 0; i < steps; ++i) {
            stamps.push_back(Time::time);
            co_await Wait(wait);
        }
        stamps.push_back(Time::time);
    }
};
}  // namespace

TEST_F(EngineTest, SceneAwakesEverythingBeforeAnyStartInCreationOrder) {
    gCalls.clear();
    FindsInAwake* finder = nullptr;
    SceneManager::Register("LifeScene", [&] {
        auto* a = GameObject::Create("A");
        a->AddComponent<Recorder>("a1");
        a->AddComponent<Recorder>("a2");
        finder = a->AddComponent<FindsInAwake>();
        auto* b = GameObject::Create("Later");
        b->AddComponent<Recorder>("b1");
    });
    eng->StartScene("LifeScene");
    // Checked before a frame has run: StartScene itself does the Awake calls, once the builder has
    // made every object. Start and Update come with the frame.
    EXPECT_TRUE(finder->found);
    eng->RunFrame();
    std::vector<std::string> expected{"a1.Awake", "a2.Awake",  "b1.Awake",  "a1.Start", "a2.Start",
                                      "b1.Start", "a1.Update", "a2.Update", "b1.Update"};
    EXPECT_EQ(gCalls, expected);
}

TEST_F(EngineTest, InactiveObjectsWaitForActivationAndDestroyIsDeferred) {
    gCalls.clear();
    auto* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    auto* child = GameObject::Create("Child", parent);
    child->AddComponent<Recorder>("c");
    eng->RunFrame();
    // Under an inactive parent even Awake is held back, not just Start and Update.
    EXPECT_TRUE(gCalls.empty());
    EXPECT_EQ(GameObject::Find("Child"), nullptr);  // inactive objects are not found

    parent->SetActive(true);
    EXPECT_EQ(GameObject::Find("Child"), child);
    eng->RunFrame();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c.Awake", "c.Start", "c.Update"}));

    GameObject::Destroy(parent);
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
    // Destroyed objects stay in the list until the frame runs, though Find already skips them. The
    // parent and its child then go together, hence the 2.
    size_t before = eng->objects().size();
    eng->RunFrame();
    EXPECT_EQ(eng->objects().size(), before - 2);
    EXPECT_EQ(gCalls.back(), "c.OnDestroy");
}

TEST_F(EngineTest, TransformsComposeThroughParents) {
    auto* root = GameObject::Create("Root");
    root->transform().SetLocalPosition({10, 5});
    root->transform().SetLocalRotation(90);
    auto* child = GameObject::Create("Child", root);
    child->transform().SetLocalPosition({1, 0});
    // Turning (1, 0) by 90 degrees gives (0, 1); adding the root's (10, 5) gives (10, 6).
    Vec3 w = child->transform().position();
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 6, 1e-5);
    // Sets the world position, so the local one has to be worked back through the root's turn and
    // offset to (-5, 10).
    child->transform().SetPosition({0, 0});
    EXPECT_NEAR(child->transform().position().x, 0, 1e-5);
    auto* second = GameObject::Create("Second", root);
    // Moves the newer child to the front, which pushes the older one to index 1.
    second->transform().SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), second);
    EXPECT_EQ(root->GetChild(1), child);
    child->transform().SetParent(nullptr);  // keeps its world position
    // Had the local position been kept instead, y would now be 10.
    EXPECT_NEAR(child->transform().position().y, 0, 1e-5);
    EXPECT_EQ(root->transform().childCount(), 1);
}

TEST_F(EngineTest, RoutinesRunFirstStepAtOnceAndFollowTheTimeScale) {
    auto* t = GameObject::Create("T")->AddComponent<Ticker>();
    t->StartCoroutine(t->Run(1.0, 2));
    ASSERT_EQ(t->stamps.size(), 1u);  // first step ran when started

    Time::timeScale = 0;
    eng->RunFrames(300);  // held
    EXPECT_EQ(t->stamps.size(), 1u);

    Time::timeScale = 3;
    // The limit of 200 frames lets a routine that does not resume fail the check below instead of
    // hanging the test.
    int frames = 0;
    while (t->stamps.size() < 2 && frames < 200) eng->RunFrame(), ++frames;
    EXPECT_NEAR(frames, 20, 1);  // 1 s of game time = 20 frames at 3x
    Time::timeScale = 1;
    RunGameSeconds(1.1);
    // The third stamp comes after the second 1 s wait; the extra 0.1 s leaves room for rounding to
    // whole frames.
    EXPECT_EQ(t->stamps.size(), 3u);
}

TEST_F(EngineTest, RoutinesStopByHandleAndWithTheirOwner) {
    auto* go = GameObject::Create("T");
    auto* t = go->AddComponent<Ticker>();
    RoutineHandle h = t->StartCoroutine(t->Run(0.1, 100));
    auto* other = GameObject::Create("U")->AddComponent<Ticker>();
    other->StartCoroutine(other->Run(0.1, 100));
    RunGameSeconds(0.35);
    size_t at = t->stamps.size();
    // Only this routine is stopped; the other one goes on until its owner is destroyed.
    t->StopCoroutine(h);
    RunGameSeconds(0.5);
    EXPECT_EQ(t->stamps.size(), at);

    size_t otherAt = other->stamps.size();
    GameObject::Destroy(&other->gameObject());
    eng->RunFrame();
    // Each routine had 100 waits of 0.1 s, about 10 s, and under 1 s has passed. Neither can have
    // finished by itself, so the count shows that both the handle and the owner ended theirs.
    EXPECT_EQ(eng->routines().Count(), 0u);
    (void)otherAt;
}

namespace {
// The address of a local kept in the coroutine's frame stands for the frame's own. It is written
// in the first step, so it is known as soon as StartCoroutine returns, and it is only compared,
// not read through, after the routine ends.
Routine NoteFrame(const void** frame) {
    int local = 0;
    *frame = &local;
    co_await NextFrame();
}
}  // namespace

// A block breaking starts a routine: its frame comes from the one the last routine left.
TEST_F(EngineTest, ARoutineFinishedLeavesItsFrameToTheNextOfItsKind) {
    auto* t = GameObject::Create("T")->AddComponent<Ticker>();
    const void* first = nullptr;
    const void* second = nullptr;
    t->StartCoroutine(NoteFrame(&first));
    eng->RunFrames(2);
    // The first routine must be over before the second starts, or its frame would still be in use.
    ASSERT_EQ(eng->routines().Count(), 0u);
    t->StartCoroutine(NoteFrame(&second));
    EXPECT_EQ(first, second);
    eng->RunFrames(2);
}

TEST_F(EngineTest, SceneChangeKeepsSurvivorsAndDropsTheRest) {
    SceneManager::Register("First", [] {
        auto* keep = GameObject::Create("Keeper");
        GameObject::Create("KeeperChild", keep);
        // Marking the parent is enough: its child survives the change too.
        GameObject::DontDestroyOnLoad(keep);
        GameObject::Create("Temp");
    });
    SceneManager::Register("Second", [] { GameObject::Create("Fresh"); });
    eng->StartScene("First");
    EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
    // LoadScene only asks for the change, which the next frame carries out; StartScene, used
    // below, switches before it returns.
    SceneManager::LoadScene("Second");
    EXPECT_NE(GameObject::Find("Temp"), nullptr);  // only at the end of the frame
    eng->RunFrame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Second");
    EXPECT_EQ(GameObject::Find("Temp"), nullptr);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_NE(GameObject::Find("KeeperChild"), nullptr);
    EXPECT_NE(GameObject::Find("Fresh"), nullptr);

    // A scene started at once over another replaces it in the same way.
    eng->StartScene("First");
    EXPECT_EQ(GameObject::Find("Fresh"), nullptr);
    EXPECT_NE(GameObject::Find("Temp"), nullptr);
    eng->StartScene("First");
    // No frame has run since the restart, so the old "Temp" may still be in the list, marked as
    // destroyed; only live ones are counted.
    int temps = 0;
    for (GameObject* o : Engine::Current().objects())
        temps += !o->destroyed() && o->name() == "Temp";
    EXPECT_EQ(temps, 1);
}

TEST_F(EngineTest, TemplatesBuildUnderTheirParent) {
    // The builder has to create its root under the given parent and return it, as that is what
    // Instantiate hands back.
    Templates::Register("Thing", [](GameObject* parent) {
        auto* o = GameObject::Create("Thing", parent);
        GameObject::Create("Part", o);
        return o;
    });
    auto* holder = GameObject::Create("Holder");
    GameObject* made = Templates::Instantiate("Thing", holder);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), holder);
    EXPECT_EQ(made->transform().childCount(), 1);
    // A name that was not registered gives null.
    EXPECT_EQ(Templates::Instantiate("Nothing"), nullptr);
}

TEST_F(EngineTest, PostedWorkRunsOnTheMainThreadInOrder) {
    std::vector<int> order;
    std::thread::id mainId = std::this_thread::get_id();
    bool allOnMain = true;
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i)
            MainThread::Post([&, i] {
                order.push_back(i);
                allOnMain &= std::this_thread::get_id() == mainId;
            });
    });
    // Joined before anything is checked, so all 50 posts are queued by then. The posted work alone
    // writes to order and allOnMain, and it runs inside RunFrame, so they need no lock.
    worker.join();
    EXPECT_TRUE(order.empty());  // nothing runs until the next frame
    eng->RunFrame();
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
    EXPECT_TRUE(allOnMain);
}

TEST_F(EngineTest, InjectedPointerIsSeenForOneFrameAsPressAndRelease) {
    Input::InjectPointer({100, 200}, true);
    eng->RunFrame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // With no new input, the press is no longer reported as fresh.
    eng->RunFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    // The release and the key are injected together and must both show in the same frame.
    Input::InjectPointer({120, 210}, false);
    Input::InjectKeyDown(Key::Space);
    eng->RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (Vec2{120, 210}));
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    eng->RunFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
}

namespace {
struct Counted : EngineSystem {
    int id = 0;
};
struct Other : EngineSystem {};
}  // namespace

// A system is looked up once and kept, but one added later is found, and an engine made
// where an old one was (often at the same address) finds its own, not the old one's.
TEST_F(EngineTest, SystemsAreFoundInTheEngineThatHasThem) {
    // Asked for before it is added, so that a remembered "not found" would make the later lookup
    // fail.
    EXPECT_EQ(eng->GetSystem<Counted>(), nullptr);
    auto first = std::make_unique<Counted>();
    first->id = 1;
    eng->AddSystem(std::move(first));
    ASSERT_NE(eng->GetSystem<Counted>(), nullptr);
    EXPECT_EQ(eng->GetSystem<Counted>()->id, 1);
    EXPECT_EQ(eng->GetSystem<Other>(), nullptr);
    eng->AddSystem(std::make_unique<Other>());
    EXPECT_NE(eng->GetSystem<Other>(), nullptr);
    EXPECT_EQ(eng->GetSystem<Counted>()->id, 1);

    for (int id : {2, 3}) {
        // The old engine goes first so that the new one can take its address. Assigning over it
        // would build the new one while the old still held its memory.
        eng.reset();
        EngineConfig config;
        config.headless = true;
        eng = std::make_unique<Engine>(config);
        auto made = std::make_unique<Counted>();
        made->id = id;
        eng->AddSystem(std::move(made));
        ASSERT_NE(eng->GetSystem<Counted>(), nullptr);
        // The ids differ from engine to engine, so a pointer kept from an earlier one would show
        // up as the wrong number.
        EXPECT_EQ(eng->GetSystem<Counted>()->id, id);
    }
}
