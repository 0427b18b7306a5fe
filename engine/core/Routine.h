#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Coroutine.h"

namespace engine {

class Component;

// A timed routine: a coroutine started by a component, resumed by the frame loop after each
// wait. Its first step runs when it is started.
class Routine {
public:
    enum class WaitKind : uint8_t { None, GameTime, Unscaled, NextFrame, Until };

    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double until = 0;
        int64_t suspendedFrame = 0;
        std::function<bool()> predicate;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { std::terminate(); }
        // Frames are reused: a block breaking starts one, and play should not allocate.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Awaitables. Every wait lasts at least until the next frame.
struct WaitAwaiter {
    Routine::WaitKind kind;
    double seconds;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Waits this many seconds of game time (held while the time scale is 0).
inline WaitAwaiter Wait(double seconds) { return {Routine::WaitKind::GameTime, seconds, {}}; }
// Waits real time, for interface motion that goes on while the game is paused.
inline WaitAwaiter WaitUnscaled(double seconds) {
    return {Routine::WaitKind::Unscaled, seconds, {}};
}
inline WaitAwaiter NextFrame() { return {Routine::WaitKind::NextFrame, 0, {}}; }
inline WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {Routine::WaitKind::Until, 0, std::move(predicate)};
}

// Identifies a started routine so it can be stopped; a default handle names none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Runs the routines of one engine.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    void Tick();  // once per frame, after Update
    void Clear();
    size_t Count() const;

private:
    struct Slot {
        Routine::Handle handle;
        Component* owner;
        uint64_t id;
        bool dead;
    };
    bool Ready(const Slot& s) const;
    void Resume(size_t index);
    void Compact();

    std::vector<Slot> slots_;
    uint64_t nextId_ = 1;
    int running_ = 0;  // depth of resumes in progress; compaction waits for 0
};

}  // namespace engine
