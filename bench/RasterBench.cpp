// Rasterising the two largest pictures of a level's first frames at full HD: the backdrop
// (1080 x 1920, a gradient with a glow over it) and a playfield-sized frame of glowing
// strokes (mostly clear inside), in one band and in the bands the engine draws on threads.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/core/Folders.h"
#include "engine/render/VectorPicture.h"

using namespace engine;

namespace {
std::string Frame(float w, float h) {
    std::string svg;
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\">", w,
                  h);
    svg += buf;
    const float widths[] = {68, 44, 28, 17, 10, 5},
                opacity[] = {0.06f, 0.12f, 0.22f, 0.45f, 0.85f, 1};
    for (int i = 0; i < 6; ++i) {
        std::snprintf(buf, sizeof buf,
                      "<rect x=\"36\" y=\"36\" width=\"%.0f\" height=\"%.0f\" rx=\"28\" "
                      "fill=\"none\" stroke=\"#ffffff\" stroke-opacity=\"%.2f\" "
                      "stroke-width=\"%.0f\"/>",
                      w - 72, h - 72, opacity[i], widths[i]);
        svg += buf;
    }
    return svg + "</svg>";
}

void Rasterise(benchmark::State& state, const std::string& svg, int w, int h) {
    const auto picture = VectorPicture::Parse(svg);
    if (!picture) {
        state.SkipWithError("the picture does not parse");
        return;
    }
    const int bands = static_cast<int>(state.range(0));  // 0: as the engine chooses
    for (auto _ : state) {
        SDL_Surface* s = picture->Rasterise(w, h, bands);
        benchmark::DoNotOptimize(s);
        SDL_FreeSurface(s);
    }
}

void BM_RasteriseBackdrop(benchmark::State& state) {
    std::string svg;
    if (!ReadRegularFile(Folders::Assets() + "/images/Bg_Gradient.svg", 1 << 20, svg)) {
        state.SkipWithError("no backdrop picture");
        return;
    }
    Rasterise(state, svg, 1080, 1920);
}
void BM_RasteriseFrame(benchmark::State& state) {
    Rasterise(state, Frame(900, 1314), 900, 1314);
}
BENCHMARK(BM_RasteriseBackdrop)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RasteriseFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
}  // namespace
