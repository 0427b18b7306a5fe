#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;
class GameObject;
class PhysicsWorld;
class Window;

struct EngineConfig {
    bool headless = false;   // no window and no audio device
    bool offscreen = false;  // headless, but drawing into an offscreen surface (captures)
    int width = 540;         // window (or offscreen surface) size in pixels
    int height = 960;
    float headlessFrameTime = 1.0f / 60.0f;  // headless frames advance by this much
    std::string title = "Neon Volley";
    // When set, the loop writes each frame's wall duration there (milliseconds, one a line).
    std::string frameTimesFile;
};

// A part of the engine that takes part in every frame (drawing, animation, audio, interface).
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void EarlyUpdate() {}  // after input and posted work, before Start/Update
    virtual void LateUpdate() {}   // after every component's LateUpdate
    virtual void Render() {}
    virtual void SceneUnloaded() {}
};

// The engine: owns every object, runs one frame at a time.
class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    const EngineConfig& config() const { return config_; }
    bool headless() const { return config_.headless; }
    // No frame is drawn (headless without an offscreen surface): what only shows may rest.
    bool drawsNothing() const { return config_.headless && !config_.offscreen; }

    // Builds a registered scene at once (the first scene of a run).
    void StartScene(const std::string& name);
    // Runs one frame: input, posted work, Start, physics, Update, routines, LateUpdate,
    // drawing, then destruction and scene changes.
    void RunFrame();
    void RunFrames(int count);
    // Runs frames until pred() is true or maxFrames have run; returns pred().
    bool RunUntil(const std::function<bool()>& pred, int maxFrames);
    // The desktop loop: frames paced to the target rate until quit.
    void RunLoop();
    bool quitRequested() const;

    PhysicsWorld& physics() { return *physics_; }
    Window* window() { return window_.get(); }
    RoutineScheduler& routines() { return routines_; }
    const std::vector<GameObject*>& objects() const { return objects_; }

    void AddSystem(std::unique_ptr<EngineSystem> system);
    template <class T>
    T* GetSystem() const {
        // Found once per engine and type, found again after a system is added: sounds look
        // their system up on every hit, and each cast that fails compares type names.
        struct Found {
            uint64_t engine = 0;
            size_t systems = 0;
            T* system = nullptr;
        };
        thread_local Found found;
        if (found.engine != serial_ || found.systems != systems_.size()) {
            found = {serial_, systems_.size(), nullptr};
            for (const auto& s : systems_)
                if (auto* t = dynamic_cast<T*>(s.get())) {
                    found.system = t;
                    break;
                }
        }
        return found.system;
    }

    // Scene building (used by SceneManager and GameObject).
    bool building() const { return building_; }
    void Register(GameObject* object);
    void QueueAwake(GameObject* object);
    void QueueComponentRemoval(Component* component) { removedComponents_.push_back(component); }
    uint64_t TakeAttachIndex() { return nextAttachIndex_++; }
    // An awoken component waits for its Start.
    void QueueStart(Component* component);
    // A started component switched on or off: it joins or leaves the phase lists.
    void PhasesActiveChanged(Component* component, bool active);
    void NoteDestroyed() { anyDestroyed_ = true; }
    void RequestSceneLoad(std::string name) { pendingScene_ = std::move(name); }
    const std::string& activeScene() const { return activeScene_; }
    // Frame time of a windowed run, measured; set by tests of the pacing only.
    void SetMeasuredFrameTime(float seconds) { measuredFrame_ = seconds; }

  private:
    void StartPass();
    void UpdatePass();
    void LateUpdatePass();
    template <class Call>
    void RunPhase(std::vector<Component*>& list, bool Component::*skip, Call call);
    void DestroyPending();
    // A started component is on the Update and LateUpdate lists while it is active and
    // enabled, in object creation order and then add order: a frame visits what runs those
    // phases, not every object (pooled ones are mostly off).
    void JoinPhases(Component* component);
    void LeavePhases(Component* component);
    // Update order: the object's creation, then the component's attaching.
    static bool Before(const Component* a, const Component* b);
    void InsertInOrder(std::vector<Component*>& list, Component* component);
    void EraseInOrder(std::vector<Component*>& list, Component* component);
    // Builds the scene asked for, if any; true when it did.
    bool LoadPendingScene();
    void BuildScene(const std::string& name);
    // Destroys every object that does not survive scene changes.
    void UnloadScene();
    void StepPhysics();
    void AdvanceTime();

    EngineConfig config_;
    std::vector<GameObject*> objects_;
    std::vector<GameObject*> awakeQueue_;
    std::vector<Component*> removedComponents_;  // by Component::Destroy, gone at frame end
    std::vector<Component*> startQueue_;         // awoken, not started; in update order
    size_t startCursor_ = 0;
    bool starting_ = false;
    bool anyDestroyed_ = false;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    // The list RunPhase walks and the place it is at, kept right as components join or leave.
    std::vector<Component*>* phaseList_ = nullptr;
    size_t phaseCursor_ = 0;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    uint64_t serial_;  // this engine's number in the process, never reused
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Window> window_;
    RoutineScheduler routines_;
    std::string activeScene_;
    std::string pendingScene_;
    bool building_ = false;
    // The last frame ended by building a scene: the new scene's first frame follows at once,
    // as a frame with nothing of that scene on screen has no rate to keep.
    bool sceneBuiltLastFrame_ = false;
    int64_t trimFrame_ = 0;  // when freed memory is next given back to the system
    uint64_t nextCreationIndex_ = 1;
    uint64_t nextAttachIndex_ = 1;
    double physicsAccumulator_ = 0;
    uint64_t lastCounter_ = 0;
    float measuredFrame_ = -1;
};

// The content area's size in pixels (the window, letterboxed; the offscreen surface headless).
class Screen {
  public:
    static int width();
    static int height();
};

class SceneManager {
  public:
    using Builder = std::function<void()>;
    static void Register(const std::string& name, Builder build);
    static bool Exists(const std::string& name);
    // Takes effect at the end of the current frame.
    static void LoadScene(const std::string& name);
    static const std::string& ActiveSceneName();
    static const Builder* Find(const std::string& name);
};

// Object trees registered by name and made on demand.
class Templates {
  public:
    using Builder = std::function<GameObject*(GameObject* parent)>;
    static void Register(const std::string& name, Builder build);
    static bool Exists(const std::string& name);
    static GameObject* Instantiate(const std::string& name, GameObject* parent = nullptr);
};

// Installs drawing, animation, audio and the interface into an engine (engine/render).
void InstallPresentation(Engine& engine);

}  // namespace engine
