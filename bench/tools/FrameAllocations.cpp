// Counts every heap allocation of steady play, ours and the libraries' (SDL, SDL_ttf,
// FreeType...), not just operator new: malloc, calloc, realloc and the aligned forms are
// replaced here and forward to glibc's own. The real play scene is drawn offscreen with SDL's
// software renderer at 1080 x 1920; after two warm-up volleys it counts the frames of a held,
// moving aim and of a whole volley, then prints the allocations per frame, how many were
// made while SDL drew from a glyph atlas page, and the call stacks (most frequent first).
#include <SDL.h>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/BoardBench.h"
#include "bench/FullHdEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "game/play/PlaySceneManager.h"
#include "game/scenes/PlayScene.h"
#include "game/state/Informations.h"

extern "C" {
// These are glibc's own entry points. The replacements below must forward to them, because calling
// the plain names would lead straight back into the replacements.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {
constexpr int kDepth = 24;
constexpr int kMaxStacks = 8192;

// One recorded allocation. Only raw return addresses are stored; turning them into names
// allocates, so that waits until PrintStacks.
struct Stack {
    void* frames[kDepth];
    int depth;
    SDL_Texture* drawing;  // the texture SDL was drawing from, if any
};
Stack gStacks[kMaxStacks];  // static: recording allocates nothing
// Goes on rising after the table is full, so whoever reads gStacks must first cap it at
// kMaxStacks, as main does.
int gStackCount = 0;
long gCount = 0;
// Switched by main around the frames to be measured, which keeps the tool's own setup and printing
// out of the counts.
bool gCounting = false;
// Set while a thread is inside Note. backtrace may itself allocate, for instance when it loads its
// unwinder on first use, and without this flag that would recurse.
thread_local bool tInside = false;
SDL_Texture* gDrawing = nullptr;

// Counts one allocation and records its stack. The atomic add hands each caller a slot of its own,
// so two threads do not write the same record. Slot 8191 is the last one stored; later allocations
// still raise gCount but leave no stack.
void Note() {
    if (!gCounting || tInside) return;
    tInside = true;
    __atomic_add_fetch(&gCount, 1, __ATOMIC_RELAXED);
    int slot = __atomic_fetch_add(&gStackCount, 1, __ATOMIC_RELAXED);
    if (slot < kMaxStacks) {
        Stack& s = gStacks[slot];
        s.depth = backtrace(s.frames, kDepth);
        s.drawing = gDrawing;
    }
    tInside = false;
}
}  // namespace

extern "C" {
void* malloc(size_t n) {
    Note();
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    Note();
    return __libc_calloc(n, size);
}
// Counts as one allocation whether the block grows in place, moves or is new.
void* realloc(void* p, size_t n) {
    Note();
    return __libc_realloc(p, n);
}
// Frees are not counted, but the function is replaced along with the others so that the whole
// family goes to the same glibc heap.
void free(void* p) {
    __libc_free(p);
}
void* memalign(size_t align, size_t n) {
    Note();
    return __libc_memalign(align, n);
}
void* aligned_alloc(size_t align, size_t n) {
    Note();
    return __libc_memalign(align, n);
}
// Reports failure through its return value and then leaves *out untouched.
int posix_memalign(void** out, size_t align, size_t n) {
    Note();
    void* p = __libc_memalign(align, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
}

// The engine's draws go through here (this executable's definition wins the link), so each
// allocation knows which texture SDL was drawing from.
extern "C" int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture,
                                  const SDL_Vertex* vertices, int numVertices, const int* indices,
                                  int numIndices) {
    using Fn = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
    // RTLD_NEXT skips this executable's definition and finds SDL's. The static makes the lookup
    // happen once, at the first draw.
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "SDL_RenderGeometry"));
    // Set only for the length of the real call, so allocations between draws are recorded with a
    // null texture.
    gDrawing = texture;
    int result = real(renderer, texture, vertices, numVertices, indices, numIndices);
    gDrawing = nullptr;
    return result;
}

namespace {
// A null texture, from an untextured draw or from no draw at all, is not a page. The test runs
// while printing, against the pages the atlas holds by then.
bool IsGlyphPage(SDL_Texture* texture) {
    engine::GlyphAtlas& atlas = engine::Font::Atlas();
    for (int i = 0; i < atlas.pageCount(); ++i)
        if (texture && atlas.PageTexture(i) == texture) return true;
    return false;
}

// Turns a return address into "name  [module+offset]". The offset is counted from the module's
// load base, so it stays the same from run to run even when the module is loaded elsewhere. An
// address in no known module gives "?".
std::string Describe(void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) return "?";
    const char* module = std::strrchr(info.dli_fname, '/');
    module = module ? module + 1 : info.dli_fname;
    char offset[32];
    std::snprintf(offset, sizeof offset, "+0x%lx",
                  static_cast<unsigned long>(static_cast<char*>(address) -
                                             static_cast<char*>(info.dli_fbase)));
    std::string name = "?";
    if (info.dli_sname) {
        int status = 0;
        // The demangled text is allocated with malloc and has to be freed here. Plain C names fail
        // to demangle and are shown as they are.
        char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
        name = status == 0 && demangled ? demangled : info.dli_sname;
        std::free(demangled);
        // 107 characters and three dots make 110, the longest name let through uncut.
        if (name.size() > 110) name = name.substr(0, 107) + "...";
    }
    return name + "  [" + module + offset + "]";
}

// Prints the distinct stacks of the recorded allocations, the most frequent first; frame 0
// and 1 are this file's recording and the allocator itself.
void PrintStacks(int first, int last, const char* title) {
    std::vector<std::pair<int, int>> groups;  // (count, representative)
    for (int i = first; i < last; ++i) {
        bool found = false;
        for (auto& g : groups) {
            const Stack& a = gStacks[g.second];
            const Stack& b = gStacks[i];
            // Depths are compared first because only the first depth entries of frames belong to
            // the record. The texture is not part of the match, so a group's glyph mark comes from
            // its first member.
            if (a.depth == b.depth &&
                std::memcmp(a.frames, b.frames, sizeof(void*) * a.depth) == 0) {
                ++g.first;
                found = true;
                break;
            }
        }
        if (!found) groups.emplace_back(1, i);
    }
    std::sort(groups.begin(), groups.end(), [](auto& a, auto& b) { return a.first > b.first; });
    int text = 0;
    for (int i = first; i < last; ++i) text += IsGlyphPage(gStacks[i].drawing);
    std::printf("\n%s: %d allocation stacks recorded, %zu distinct, %d while drawing glyphs\n",
                title, last - first, groups.size(), text);
    for (auto& g : groups) {
        std::printf("  %d x%s\n", g.first,
                    IsGlyphPage(gStacks[g.second].drawing) ? " (drawing from a glyph page)" : "");
        const Stack& s = gStacks[g.second];
        for (int f = 2; f < s.depth; ++f) {
            std::string d = Describe(s.frames[f]);
            std::printf("      %s\n", d.c_str());
            // A prefix test: the frames below RunFrame are the tool's own callers and tell nothing
            // about the allocation.
            if (d.rfind("engine::Engine::RunFrame", 0) == 0) break;
        }
    }
}

struct Play {
    std::unique_ptr<engine::Engine> engine;
    game::PlaySceneManager* manager = nullptr;

    Play() {
        engine = FullHdEngine(true);
        // The reset comes before the settings so that it cannot undo them, and both come before
        // the board is opened.
        Informations::ResetToProcessStart();
        Informations::SoundOn = true;
        Informations::LatestLevel = 1;
        Informations::RewardedAdReady = true;
        Informations::GetGoldReady = true;
        // Every third column, starting at 0, gets 2 + i % 3 as its first value and the others get
        // 1; the second is 30 + i. So i = 4 gives {3, 34} at x = 3 and {1, 34} at x = 4.
        const auto cell = [](int i, int x) {
            return std::array<int32_t, 2>{x % 3 == 0 ? 2 + (i % 3) : 1, 30 + i};
        };
        manager = OpenBoard(*engine, 12, cell, 3, 60);
    }
    // The screen position of a point 8 units from the launch point, with the angle measured from
    // the positive x axis: 90 is straight up, and 70 lies about 2.7 across and 7.5 up.
    engine::Vec2 ScreenAt(float degrees) const {
        engine::Vec3 p = manager->LaunchPoint->transform().position();
        float r = degrees * 3.14159265f / 180;
        engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(
            {p.x + std::cos(r) * 8, p.y + std::sin(r) * 8, 0});
        return {s.x, s.y};
    }
    // An ended level counts as ready, so the waiting loops stop there instead of running to their
    // limits.
    bool Ready() const {
        return manager->LevelEnded() || (manager->CurrentlyMovingBallCount == 0 &&
                                         !manager->VolleyLaunching() && manager->CanLaunch);
    }
    // Holds the pointer for two frames, lets go for one, then runs until Ready or until the limit
    // of 7200 is reached.
    void Volley(float degrees) {
        engine::Vec2 s = ScreenAt(degrees);
        for (int i = 0; i < 2; ++i) {
            engine::Input::InjectPointer(s, true);
            engine->RunFrame();
        }
        engine::Input::InjectPointer(s, false);
        engine->RunFrame();
        engine->RunUntil([&] { return Ready(); }, 60 * 120);
    }
};
}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and is raised to one round.
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2;
    // Must be a writable array, since mkdtemp replaces the X characters in place.
    char folder[] = "/tmp/nv-frame-allocs-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    engine::Folders::SetPersistentData(folder);
    Play play;
    play.Volley(70);  // the first volleys fill the pools and buffers
    play.Volley(100);

    long aimingAllocs = 0, flyingAllocs = 0;
    int aimingFrames = 0, flyingFrames = 0, allocatingFrames = 0;
    int aimingStacksEnd = 0;
    for (int round = 0; round < rounds && !play.manager->LevelEnded(); ++round) {
        // Every round starts its records afresh, which is why the stacks printed at the end belong
        // to the last round only.
        gStackCount = 0;
        gCount = 0;
        gCounting = true;
        for (int f = 0; f < 20; ++f, ++aimingFrames) {
            // Round 0 sweeps from 60 to 79 degrees and lets go at 80; round 1 sweeps from 100 to
            // 119 and lets go at 120.
            engine::Input::InjectPointer(play.ScreenAt(60 + f + round * 40), true);
            play.engine->RunFrame();
        }
        gCounting = false;
        aimingAllocs += gCount;
        // Marks where the aiming records end; those of the flight follow in the same table.
        aimingStacksEnd = gStackCount;
        engine::Input::InjectPointer(play.ScreenAt(80 + round * 40), false);
        // The frame of the release runs with counting off and belongs to neither phase.
        play.engine->RunFrame();
        long roundAllocs = 0;
        int roundFrames = 0;
        for (int f = 0; f < 60 * 60 && !play.Ready(); ++f, ++flyingFrames, ++roundFrames) {
            // Zeroed for each frame so that frames that allocate can be told from those that do
            // not. gStackCount is left alone, and the stacks of the whole flight pile up.
            gCount = 0;
            gCounting = true;
            play.engine->RunFrame();
            gCounting = false;
            flyingAllocs += gCount;
            roundAllocs += gCount;
            allocatingFrames += gCount > 0;
        }
        std::printf("  volley %d: %ld allocations in %d frames\n", round + 1, roundAllocs,
                    roundFrames);
    }
    std::printf("steady play drawn offscreen at 1080x1920, heap allocations (malloc family)\n");
    std::printf("  aiming: %ld in %d frames = %.2f a frame\n", aimingAllocs, aimingFrames,
                aimingFrames ? static_cast<double>(aimingAllocs) / aimingFrames : 0.0);
    std::printf("  volley: %ld in %d frames = %.2f a frame (%d frames allocate)\n", flyingAllocs,
                flyingFrames, flyingFrames ? static_cast<double>(flyingAllocs) / flyingFrames : 0.0,
                allocatingFrames);
    PrintStacks(0, std::min(aimingStacksEnd, kMaxStacks), "aiming (the last round's stacks)");
    PrintStacks(aimingStacksEnd, std::min(gStackCount, kMaxStacks),
                "volley (the last round's stacks)");
    return 0;
}
