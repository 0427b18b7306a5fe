// Preloaded into a windowed program (LD_PRELOAD), this watches its SDL_RenderPresent calls.
// At the present numbered NV_PROBE_AT (default 1) it saves that frame (NV_PROBE_SHOT, a BMP),
// appends the process's resident memory to NV_PROBE_REPORT (and its whole memory map to
// NV_PROBE_SMAPS, to see where it goes) and ends the process at once.
// Timed from outside, the process then lasts from its start to that presented frame, with no
// tear-down in the figure: the same yardstick for the game and for the bare SDL program.
#include <SDL.h>
#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
using PresentFn = void (*)(SDL_Renderer*);

long StatusKb(const char* field) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') kb = std::atol(line + n + 1);
    std::fclose(f);
    return kb;
}

void SaveFrame(SDL_Renderer* renderer, const char* path) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0)
        SDL_SaveBMP(s, path);
    SDL_FreeSurface(s);
}
}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    static PresentFn real = reinterpret_cast<PresentFn>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static long at = [] {
        const char* v = std::getenv("NV_PROBE_AT");
        return v ? std::max(1L, std::atol(v)) : 1L;
    }();
    static long presents = 0;
    if (++presents == at)
        if (const char* shot = std::getenv("NV_PROBE_SHOT")) SaveFrame(renderer, shot);
    real(renderer);
    // NV_PROBE_EVERY=N: also a line each N presents before then, to find a peak.
    static long every = [] {
        const char* v = std::getenv("NV_PROBE_EVERY");
        return v ? std::max(0L, std::atol(v)) : 0L;
    }();
    const bool sample = every > 0 && presents % every == 0;
    if (presents < at && !sample) return;
    if (const char* report = std::getenv("NV_PROBE_REPORT")) {
        if (FILE* f = std::fopen(report, "a")) {
            std::fprintf(f, "present %ld VmRSS %ld kB VmHWM %ld kB\n", presents, StatusKb("VmRSS"),
                         StatusKb("VmHWM"));
            std::fclose(f);
        }
    }
    if (presents < at) return;
    if (const char* smaps = std::getenv("NV_PROBE_SMAPS")) {
        FILE* in = std::fopen("/proc/self/smaps", "r");
        FILE* out = std::fopen(smaps, "w");
        char buf[4096];
        size_t n = 0;
        while (in && out && (n = std::fread(buf, 1, sizeof buf, in)) > 0)
            std::fwrite(buf, 1, n, out);
        if (in) std::fclose(in);
        if (out) std::fclose(out);
    }
    if (const char* heap = std::getenv("NV_PROBE_MALLOC")) {
        if (FILE* f = std::fopen(heap, "w")) {
            malloc_info(0, f);
            std::fclose(f);
        }
    }
    _exit(0);
}
