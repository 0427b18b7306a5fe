/*
 * Runs coroutines as timed routines and recycles their frames. Start takes over a frame, files it
 * in a slot and runs its first step at once; awaiting stores the wait in the promise, and Tick
 * resumes the slots whose wait is over. Stopping only marks a slot dead. Compact destroys dead
 * frames, and the stopping calls put it off while a resume is in progress, so a routine can stop
 * itself and slot indices stay valid.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {
namespace {
// Freed coroutine frames by size, in steps of 16 bytes, for the next routine of that size
// (most sizes are one routine's). Per thread: headless games may run side by side.
constexpr std::size_t kStep = 16, kSizes = 128;  // up to 2 KB; larger ones are rare
// Lives inside the freed frame's own memory, so the lists need no storage beyond their heads.
struct FreeFrame {
    FreeFrame* next;
};
struct FreeFrames {
    FreeFrame* bySize[kSizes] = {};
    ~FreeFrames() {
        for (FreeFrame*& list : bySize)
            while (FreeFrame* f = list) {
                list = f->next;
                ::operator delete(f);
            }
    }
};
thread_local FreeFrames tFreeFrames;

// Rounds up to whole steps: 100 bytes give class 7, a block of 112.
std::size_t SizeClass(std::size_t size) {
    return (size + kStep - 1) / kStep;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = SizeClass(size);
    if (c < kSizes) {
        if (FreeFrame* f = tFreeFrames.bySize[c]) {
            tFreeFrames.bySize[c] = f->next;
            return f;
        }
        // Allocates the full class size, since a later routine reusing this block may be larger
        // than the present one.
        const std::size_t rounded = c * kStep;
        return ::operator new(rounded);
    }
    return ::operator new(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    // Must pick the same class as operator new did, or a block would join a list of another size.
    const std::size_t c = SizeClass(size);
    if (!frame) return;
    if (c >= kSizes) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = tFreeFrames.bySize[c];
    tFreeFrames.bySize[c] = f;
}

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.waitKind = kind;
    // Ready compares against this frame number, which is what makes even a wait of zero seconds
    // last until a later frame.
    p.suspendedFrame = Time::frameCount;
    p.predicate = std::move(predicate);
    // Stored as a moment rather than a countdown: waiting 0.5 at time 2.0 is due at 2.5.
    if (kind == Routine::WaitKind::GameTime) p.until = Time::time + seconds;
    else if (kind == Routine::WaitKind::Unscaled) p.until = Time::unscaledTime + seconds;
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    // Ownership passes to the slot here; otherwise the Routine's destructor would destroy the
    // frame as well.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    uint64_t id = nextId_++;
    slots_.push_back({h, owner, id, false});
    // The slot is filed first because the step may itself start or stop routines. If it runs to
    // its end here, the returned handle already names a finished routine.
    Resume(slots_.size() - 1);
    if (running_ == 0) Compact();
    return {id};
}

// An unknown or finished id matches nothing, and neither does a default handle, as ids start at 1.
void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& s : slots_)
        if (s.id == handle.id) s.dead = true;
    if (running_ == 0) Compact();
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    bool any = false;
    for (auto& s : slots_)
        if (s.owner == owner && !s.dead) s.dead = any = true;
    if (any && running_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (const auto& s : slots_)
        if (s.id == handle.id) return !s.dead;
    return false;
}

bool RoutineScheduler::Ready(const Slot& s) const {
    const auto& p = s.handle.promise();
    if (Time::frameCount <= p.suspendedFrame) return false;
    switch (p.waitKind) {
        // The small slack lets a wait end on its due frame although summed frame times carry
        // rounding errors.
        case Routine::WaitKind::GameTime: return Time::time >= p.until - 1e-9;
        case Routine::WaitKind::Unscaled: return Time::unscaledTime >= p.until - 1e-9;
        // An empty predicate counts as already true.
        case Routine::WaitKind::Until: return !p.predicate || p.predicate();
        default: return true;
    }
}

void RoutineScheduler::Resume(size_t index) {
    // The handle is copied out because a reference into the vector would dangle if the step
    // started another routine.
    Routine::Handle h = slots_[index].handle;
    ++running_;
    h.resume();
    --running_;
    // The vector may have grown during the step; look the slot up again.
    if (h.done()) slots_[index].dead = true;
}

void RoutineScheduler::Tick() {
    size_t count = slots_.size();  // routines started during this tick wait for the next
    for (size_t i = 0; i < count; ++i) {
        if (slots_[i].dead || !Ready(slots_[i])) continue;
        Resume(i);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    // Destroys each dead frame as it is found and keeps the surviving slots in their order, so
    // routines go on resuming in the order they were started.
    auto it = std::remove_if(slots_.begin(), slots_.end(), [](Slot& s) {
        if (!s.dead) return false;
        s.handle.destroy();
        return true;
    });
    slots_.erase(it, slots_.end());
}

void RoutineScheduler::Clear() {
    // Called from within a routine, this only marks the slots; the frames are destroyed by a later
    // Compact.
    for (auto& s : slots_) s.dead = true;
    if (running_ == 0) Compact();
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    // Dead slots still awaiting removal are left out.
    for (const auto& s : slots_) n += !s.dead;
    return n;
}

}  // namespace engine
