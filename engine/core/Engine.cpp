#include "engine/core/Engine.h"

#include <SDL.h>

#include <algorithm>
#include <initializer_list>
#include <map>

#include "engine/core/Dispatcher.h"
#include "engine/core/FreeMemory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/PixelMemory.h"
#include "engine/core/Platform.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/PixelPool.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Window.h"

namespace engine {
namespace {
Engine* gCurrent = nullptr;

std::map<std::string, SceneManager::Builder>& SceneRegistry() {
    static std::map<std::string, SceneManager::Builder> r;
    return r;
}
std::map<std::string, Templates::Builder>& TemplateRegistry() {
    static std::map<std::string, Templates::Builder> r;
    return r;
}
}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    static uint64_t engines = 0;
    serial_ = ++engines;
    if (gCurrent) Log::Error("A second engine replaces the current one");
    gCurrent = this;
    KeepLargeBlocksApart();
    SpreadPixelPageFaults();
    Time::Reset();
    Input::Reset();
    Application::ResetQuit();
    physics_ = std::make_unique<PhysicsWorld>();
    if (!config_.headless || config_.offscreen) window_ = std::make_unique<Window>(config_);
    // The first scene's full-screen picture takes this room, its pages written meanwhile.
    if (window_ && !window_->offscreen() && RenderDevice::drawsOnProcessor())
        PixelPool::Shared().PrepareSpare(static_cast<size_t>(window_->contentWidth()) *
                                         static_cast<size_t>(window_->contentHeight()));
    InstallPresentation(*this);
    lastCounter_ = SDL_GetPerformanceCounter();
}

Engine::~Engine() {
    routines_.Clear();
    // Destroy hooks may look objects up; everything still exists while they run.
    for (GameObject* o : objects_)
        for (auto& c : o->components_) c->OnDestroy();
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) delete *it;
    objects_.clear();
    systems_.clear();
    physics_.reset();
    window_.reset();
    MainThread::Clear();
    if (gCurrent == this) gCurrent = nullptr;
}

Engine& Engine::Current() {
    if (!gCurrent) {
        Log::Error("No engine exists");
        std::abort();
    }
    return *gCurrent;
}

Engine* Engine::CurrentOrNull() {
    return gCurrent;
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    systems_.push_back(std::move(system));
}

void Engine::Register(GameObject* object) {
    object->creationIndex_ = nextCreationIndex_++;
    objects_.push_back(object);
}

void Engine::QueueAwake(GameObject* object) {
    if (awakeQueue_.empty() || awakeQueue_.back() != object) awakeQueue_.push_back(object);
}

namespace {
// By then the scene's first pictures are rasterised and its opening effects played; later,
// what its pictures and effects made and let go is given back now and then.
constexpr int64_t kTrimAfterFrames = 90;
// The first frames of the process, the start and the first frame of play or of the menu.
constexpr int64_t kStartFrames = 10;
constexpr int64_t kTrimEveryFrames = 600;
}  // namespace

void Engine::BuildScene(const std::string& name) {
    const SceneManager::Builder* build = SceneManager::Find(name);
    if (!build) {
        Log::Error("No scene named \"" + name + "\"");
        return;
    }
    activeScene_ = name;
    trimFrame_ = Time::frameCount + kTrimAfterFrames;
    building_ = true;
    (*build)();
    building_ = false;
    // Awake every object of the scene, in creation order, once the whole scene exists.
    std::vector<GameObject*> queue;
    queue.swap(awakeQueue_);
    std::stable_sort(queue.begin(), queue.end(), [](GameObject* a, GameObject* b) {
        return a->creationIndex_ < b->creationIndex_;
    });
    queue.erase(std::unique(queue.begin(), queue.end()), queue.end());
    for (GameObject* o : queue) {
        if (o->destroyed_ || !o->activeInHierarchy_) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) o->AwakeComponent(*o->components_[i]);
    }
}

void Engine::StartScene(const std::string& name) {
    // A scene started over another one replaces it, as a scene change does: otherwise both
    // would live on and a look-up by name would find the older one.
    if (!activeScene_.empty()) UnloadScene();
    BuildScene(name);
}

void Engine::UnloadScene() {
    for (GameObject* o : objects_)
        if (!o->survivesSceneChange()) o->MarkDestroyed();
    DestroyPending();
    for (auto& s : systems_) s->SceneUnloaded();
    physicsAccumulator_ = 0;
}

void Engine::AdvanceTime() {
    float real;
    if (config_.headless) {
        real = config_.headlessFrameTime;
    } else if (measuredFrame_ >= 0) {
        real = measuredFrame_;
    } else {
        uint64_t now = SDL_GetPerformanceCounter();
        real = static_cast<float>(static_cast<double>(now - lastCounter_) /
                                  static_cast<double>(SDL_GetPerformanceFrequency()));
        lastCounter_ = now;
    }
    // Time spent hidden (a background tab, a minimised window) is no play time: the frame that
    // follows counts as one frame at the target rate at most.
    if (window_ && window_->TakeWasHidden()) {
        const int rate = Time::targetFrameRate > 0 ? Time::targetFrameRate : 60;
        real = std::min(real, 1.0f / static_cast<float>(rate));
    }
    real = std::clamp(real, 0.0f, Time::maximumDeltaTime);
    Time::unscaledDeltaTime = real;
    Time::deltaTime = real * Time::timeScale;
    Time::unscaledTime += real;
    Time::time += Time::deltaTime;
    ++Time::frameCount;
}

void Engine::StartPass() {
    // Start may make objects and components: later ones start in this same pass, those that
    // fall before the cursor (an older object) wait for the next, as a walk of every object
    // in creation order would have it.
    // What is switched off leaves the queue; switching it on queues it again.
    bool any = false;
    starting_ = true;
    for (startCursor_ = 0; startCursor_ < startQueue_.size(); ++startCursor_) {
        Component& c = *startQueue_[startCursor_];
        const GameObject& o = *c.owner_;
        if (c.started_ || o.destroyed_ || !o.activeInHierarchy_ || !c.enabled_) {
            c.queued_ = false;
            any = true;
            continue;
        }
        c.started_ = true;
        c.queued_ = false;
        any = true;
        JoinPhases(&c);
        c.Start();
    }
    starting_ = false;
    if (any)
        startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
                                         [](const Component* c) { return !c->queued_; }),
                          startQueue_.end());
}

bool Engine::Before(const Component* a, const Component* b) {
    uint64_t ao = a->owner_->creationIndex_, bo = b->owner_->creationIndex_;
    return ao != bo ? ao < bo : a->attachIndex_ < b->attachIndex_;
}

void Engine::InsertInOrder(std::vector<Component*>& list, Component* c) {
    if (list.empty() || Before(list.back(), c)) {
        list.push_back(c);  // the usual case: the newest object
        return;
    }
    auto at = std::upper_bound(list.begin(), list.end(), c, Before);
    size_t index = static_cast<size_t>(at - list.begin());
    list.insert(at, c);
    if (&list == &startQueue_ && starting_ && index <= startCursor_) ++startCursor_;
    // One that falls before the running one waits for the next pass; one after it runs.
    if (&list == phaseList_ && index < phaseCursor_) ++phaseCursor_;
}

void Engine::EraseInOrder(std::vector<Component*>& list, Component* c) {
    auto at = std::lower_bound(list.begin(), list.end(), c, Before);
    if (at == list.end() || *at != c) return;
    size_t index = static_cast<size_t>(at - list.begin());
    list.erase(at);
    if (&list == phaseList_ && index < phaseCursor_) --phaseCursor_;
}

void Engine::QueueStart(Component* c) {
    if (c->queued_) return;
    c->queued_ = true;
    InsertInOrder(startQueue_, c);
}

void Engine::JoinPhases(Component* c) {
    if (!c->liveState_) return;  // joins when switched on
    if (!c->noUpdate_) InsertInOrder(updaters_, c);
    if (!c->noLateUpdate_) InsertInOrder(lateUpdaters_, c);
}

void Engine::PhasesActiveChanged(Component* c, bool active) {
    if (active) {
        JoinPhases(c);
    } else {
        if (!c->noUpdate_) EraseInOrder(updaters_, c);
        if (!c->noLateUpdate_) EraseInOrder(lateUpdaters_, c);
    }
}

void Engine::LeavePhases(Component* c) {
    for (auto* list : {&startQueue_, &updaters_, &lateUpdaters_})
        list->erase(std::remove(list->begin(), list->end(), c), list->end());
}

// Runs one phase over its list; a component found to have no such phase of its own (`skip`
// set by the base hook) leaves the list. Only StartPass adds to the lists: what is made
// during the phase waits for the next frame.
template <class Call>
void Engine::RunPhase(std::vector<Component*>& list, bool Component::*skip, Call call) {
    bool pruned = false;
    phaseList_ = &list;
    // The cursor is the next place to visit; components switched on or off during the pass
    // move it with the list (InsertInOrder, EraseInOrder).
    for (phaseCursor_ = 0; phaseCursor_ < list.size();) {
        Component& c = *list[phaseCursor_++];
        // Only started components are listed, so the reported state is the current one.
        if (c.*skip || !c.reportedActive() || c.gameObject().destroyed()) continue;
        call(c);
        pruned |= c.*skip;
    }
    phaseList_ = nullptr;
    if (pruned)
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [skip](const Component* c) { return c->*skip; }),
                   list.end());
}

void Engine::UpdatePass() {
    RunPhase(updaters_, &Component::noUpdate_, [](Component& c) { c.Update(); });
}

void Engine::LateUpdatePass() {
    RunPhase(lateUpdaters_, &Component::noLateUpdate_, [](Component& c) { c.LateUpdate(); });
}

void Engine::StepPhysics() {
    physicsAccumulator_ += Time::deltaTime;
    const double step = Time::fixedDeltaTime;
    int steps = 0;
    while (physicsAccumulator_ + 1e-7 >= step) {
        if (steps == Time::maxPhysicsStepsPerFrame) {
            physicsAccumulator_ = 0;  // a slow frame drops time rather than spiralling
            break;
        }
        physics_->Step(static_cast<float>(step));
        physicsAccumulator_ -= step;
        ++steps;
    }
}

void Engine::DestroyPending() {
    if (!removedComponents_.empty()) {
        std::vector<Component*> removed;
        removed.swap(removedComponents_);
        for (Component* c : removed) {
            GameObject* o = c->owner_;
            if (o->destroyed_) continue;  // goes with its object below
            routines_.StopAllOf(c);
            if (c->awoken_) {
                c->OnDestroy();
                LeavePhases(c);
            }
            auto& list = o->components_;
            list.erase(
                std::remove_if(list.begin(), list.end(),
                               [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                list.end());
        }
    }
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    std::vector<GameObject*> dead;
    for (GameObject* o : objects_)
        if (o->destroyed_) {
            for (auto& c : o->components_) {
                routines_.StopAllOf(c.get());
                if (c->awoken_) c->OnDestroy();
            }
            dead.push_back(o);
        }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](GameObject* o) { return o->destroyed_; }),
                   objects_.end());
    auto gone = [](const Component* c) { return c->owner_->destroyed_; };
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), gone),
                      startQueue_.end());
    updaters_.erase(std::remove_if(updaters_.begin(), updaters_.end(), gone), updaters_.end());
    lateUpdaters_.erase(std::remove_if(lateUpdaters_.begin(), lateUpdaters_.end(), gone),
                        lateUpdaters_.end());
    // Children first, so a parent never outlives the detach of its children.
    for (auto it = dead.rbegin(); it != dead.rend(); ++it) {
        GameObject* o = *it;
        for (Transform* c : std::vector<Transform*>(o->transform_.children())) c->Detach();
        o->transform_.Detach();
        o->components_.clear();
        delete o;
    }
}

bool Engine::LoadPendingScene() {
    if (pendingScene_.empty()) return false;
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    UnloadScene();
    BuildScene(name);
    return true;
}

void Engine::RunFrame() {
    if (window_ && !config_.headless) window_->PollEvents();
    Input::BeginFrame();
    MainThread::RunPending();
    AdvanceTime();
    for (auto& s : systems_) s->EarlyUpdate();
    StartPass();
    StepPhysics();
    UpdatePass();
    routines_.Tick();
    LateUpdatePass();
    for (auto& s : systems_) s->LateUpdate();
    if (window_) {
        window_->BeginDraw();
        for (auto& s : systems_) s->Render();
        window_->EndDraw();
    }
    DestroyPending();
    sceneBuiltLastFrame_ = LoadPendingScene();
    if (Time::frameCount == kStartFrames) StopSpreadingPixelPageFaults();
    if (Time::frameCount >= trimFrame_) {
        ReturnFreeMemory();
        trimFrame_ = Time::frameCount + kTrimEveryFrames;
    }
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !quitRequested(); ++i) RunFrame();
}

bool Engine::RunUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        RunFrame();
    }
    return pred();
}

bool Engine::quitRequested() const {
    return Application::QuitRequested();
}

int Screen::width() {
    Engine* e = Engine::CurrentOrNull();
    if (e && e->window()) return e->window()->contentWidth();
    return e ? e->config().width : 0;
}

int Screen::height() {
    Engine* e = Engine::CurrentOrNull();
    if (e && e->window()) return e->window()->contentHeight();
    return e ? e->config().height : 0;
}

void SceneManager::Register(const std::string& name, Builder build) {
    SceneRegistry()[name] = std::move(build);
}
bool SceneManager::Exists(const std::string& name) {
    return SceneRegistry().count(name) > 0;
}
void SceneManager::LoadScene(const std::string& name) {
    Engine::Current().RequestSceneLoad(name);
}
const std::string& SceneManager::ActiveSceneName() {
    return Engine::Current().activeScene();
}
const SceneManager::Builder* SceneManager::Find(const std::string& name) {
    auto it = SceneRegistry().find(name);
    return it == SceneRegistry().end() ? nullptr : &it->second;
}

void Templates::Register(const std::string& name, Builder build) {
    TemplateRegistry()[name] = std::move(build);
}
bool Templates::Exists(const std::string& name) {
    return TemplateRegistry().count(name) > 0;
}
GameObject* Templates::Instantiate(const std::string& name, GameObject* parent) {
    auto it = TemplateRegistry().find(name);
    if (it == TemplateRegistry().end()) {
        Log::Error("No template named \"" + name + "\"");
        return nullptr;
    }
    return it->second(parent);
}

}  // namespace engine
