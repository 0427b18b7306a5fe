// Drawing one busy play frame into an offscreen 1080 x 1920 target: 200 balls, a full board of
// 117 blocks with their hit-point labels, 33 preview points and an interface bar on top.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelBlend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

using namespace engine;

namespace {
// Holds a populated engine and the few pointers a benchmark needs afterwards: labels and ballCount
// are kept so that texts can be changed between frames, and PlayFrame never deletes through them.
// All the building happens in the constructor, so it stays outside the timed loops.
struct PlayFrame {
    std::unique_ptr<Engine> eng;
    std::vector<TextMesh*> labels;
    Text* ballCount = nullptr;

    PlayFrame() {
        EngineConfig config;
        config.headless = true;
        config.offscreen = true;
        config.width = 1080;
        config.height = 1920;
        eng = std::make_unique<Engine>(config);
        auto* cam = GameObject::Create("MainCamera")->AddComponent<Camera>();
        cam->orthographicSize = 25;

        SpriteRef block = Sprite::Load("images/block_face");
        SpriteRef ball = Sprite::Load("images/ball_skin_03");
        SpriteRef point = Sprite::Load("images/trajectory_point");
        SpriteRef panel = Sprite::Load("images/panel");
        SpriteRef button = Sprite::Load("images/button");
        // The border is set only when the sprite loaded; the null test lets the scene go on being
        // built without the picture.
        if (panel) panel->SetBorder(32, 32, 32, 32);
        if (button) button->SetBorder(32, 32, 32, 32);

        // Block centres run from x = -9.6 to 9.6 and from y = 18 down to 18 - 12 * 2.4 = -10.8.
        // Green rises with the row from 60 to 60 + 12 * 12 = 204, so it stays inside a byte.
        for (int row = 0; row < 13; ++row)
            for (int col = 0; col < 9; ++col) {
                auto* o = GameObject::Create("Block");
                o->transform().SetPosition({(col - 4) * 2.4f, 18 - row * 2.4f, 0});
                auto* r = o->AddComponent<SpriteRenderer>(block, Vec2{2.4f, 2.4f});
                r->color = Color::FromBytes(255, 60 + row * 12, 80);
                auto* l = GameObject::Create("Label", o);
                // The product is taken before the remainder: the last block has (12 * 9 + 8) * 7 =
                // 812, and 812 % 300 + 1 gives 213. As 7 and 300 share no factor, the 117 labels
                // all differ, and no two blocks show the same text.
                auto* t = l->AddComponent<TextMesh>(std::to_string(1 + (row * 9 + col) * 7 % 300));
                t->sortingOrder = 1;
                labels.push_back(t);
            }
        // Ten rows of twenty balls, from y = -14 up to -2.3, so the upper rows overlap the lowest
        // blocks and are blended over them.
        for (int i = 0; i < 200; ++i) {
            auto* o = GameObject::Create("Ball");
            o->transform().SetPosition({-10 + (i % 20) * 1.05f, -14 + (i / 20) * 1.3f, 0});
            o->AddComponent<SpriteRenderer>(ball, Vec2{0.6f, 0.6f})->sortingOrder = 2;
        }
        for (int i = 0; i < 33; ++i) {
            auto* o = GameObject::Create("Point");
            o->transform().SetPosition({i * 0.3f, -20 + i * 0.9f, 0});
            o->AddComponent<SpriteRenderer>(point, Vec2{0.35f, 0.35f})->sortingOrder = 3;
        }

        Canvas* canvas = UIFactory::CreateCanvas("Overlay", 1);
        Image* bar = UIFactory::CreateImage(&canvas->gameObject(), "TopBar", panel,
                                            Color::FromBytes(30, 30, 60, 230));
        auto* brt = bar->GetComponent<RectTransform>();
        brt->SetAnchors({0, 1}, {1, 1});
        brt->pivot = {0.5f, 1};
        brt->sizeDelta = {0, 180};
        auto* row = bar->gameObject().AddComponent<HorizontalLayoutGroup>();
        row->spacing = 20;
        // The padding takes 30 from the top and 30 from the bottom of the 180 high bar, which
        // leaves exactly the 120 that the buttons and the ball count are high.
        row->padding = {30, 30, 30, 30};
        row->childAlignment = TextAnchor::MiddleLeft;
        for (const char* name : {"Pause", "Speed", "Power"})
            UIFactory::CreateButton(&bar->gameObject(), name, name, button, {240, 120});
        ballCount = UIFactory::CreateText(&bar->gameObject(), "BallCount", "x200", 64, {200, 120});
        eng->RunFrames(3);  // rasterise and fill the atlases once
    }
};

void BM_DrawPlayFrame(benchmark::State& state) {
    PlayFrame frame;
    auto* render = frame.eng->GetSystem<RenderSystem>();
    // Only this loop is timed. The counters below are read once after it, while frame and its
    // render system are still alive.
    for (auto _ : state) frame.eng->RunFrame();
    state.counters["draw_calls"] = render->drawCalls();
    state.counters["quads"] = render->quads();
}
BENCHMARK(BM_DrawPlayFrame)->Unit(benchmark::kMillisecond);

// The fixed cost: clearing the 1080 x 1920 target with nothing on it.
void BM_DrawEmptyFrame(benchmark::State& state) {
    EngineConfig config;
    config.headless = true;
    config.offscreen = true;
    config.width = 1080;
    config.height = 1920;
    Engine eng(config);
    GameObject::Create("MainCamera")->AddComponent<Camera>()->orthographicSize = 25;
    // One untimed frame first keeps the work of the very first frame out of the figures.
    eng.RunFrame();
    for (auto _ : state) eng.RunFrame();
}
BENCHMARK(BM_DrawEmptyFrame)->Unit(benchmark::kMillisecond);

// The same frame while every block label and the ball count change each frame.
void BM_DrawPlayFrameChangingLabels(benchmark::State& state) {
    PlayFrame frame;
    auto* render = frame.eng->GetSystem<RenderSystem>();
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        // Each tick moves every number on by one, so no label keeps its text: label 2 shows (1 +
        // 26) % 500 + 1 = 28 on the first tick and 29 on the next. Values stay within 1 to 500.
        for (size_t i = 0; i < frame.labels.size(); ++i)
            frame.labels[i]->SetText(std::to_string((tick + i * 13) % 500 + 1));
        // Counts down from x199 to x1, then goes back to x200 when tick reaches a multiple of 200;
        // it does not show zero.
        frame.ballCount->SetText("x" + std::to_string(200 - tick % 200));
        frame.eng->RunFrame();
    }
    state.counters["draw_calls"] = render->drawCalls();
}
BENCHMARK(BM_DrawPlayFrameChangingLabels)->Unit(benchmark::kMillisecond);
}  // namespace

namespace {
// The engine's stretch-and-blend alone, on a level-end card's size: a translucent picture of
// 860 x 1060 drawn at nine tenths (mixed from four neighbours) and at one to one (coloured),
// over a full-HD frame.
void StretchBlend(benchmark::State& state, float scale, uint32_t tint) {
    constexpr int kW = 860, kH = 1060, kFrameW = 1080, kFrameH = 1920;
    std::vector<uint32_t> picture(static_cast<size_t>(kW) * kH), frame(kFrameW * kFrameH);
    // The top byte runs from 0xC0 to 0xC0 + 63 = 0xFF, so the sum cannot spill out of its eight
    // bits. The ramps in the middle bytes make neighbouring pixels differ.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            picture[y * kW + x] = static_cast<uint32_t>(0xC0 + (x + y) % 64) << 24 |
                                  static_cast<uint32_t>(x % 256) << 16 | (y % 256) << 8 | 0x40;
    const PixelView view{picture.data(), kW, kW, kH, false};
    // At nine tenths this is 774 x 954; at one to one it stays 860 x 1060.
    const int w = static_cast<int>(kW * scale), h = static_cast<int>(kH * scale);
    std::vector<int> xs(w), ys(h);
    // The step tables are filled once, before timing, and must hold w and h entries, one for each
    // column and row drawn.
    blend::StretchSteps(kW, w, 0, w, false, xs.data());
    blend::StretchSteps(kH, h, 0, h, false, ys.data());
    for (auto _ : state) {
        // The target starts 100 rows down and 40 pixels in. Even the full-size picture ends at
        // column 900 and row 1160, inside the frame. The frame is not cleared between passes, so
        // each pass blends over the result of the last.
        blend::StretchedOver(view, xs.data(), w, ys.data(), h, tint,
                             frame.data() + 100 * kFrameW + 40, kFrameW);
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["pixels"] = static_cast<double>(w) * h;
}
void BM_StretchBlendMixed(benchmark::State& state) {
    StretchBlend(state, 0.9f, 0xFFFFFFFF);
}
void BM_StretchBlendOneToOneColoured(benchmark::State& state) {
    // Scale and tint both differ from the mixed case, so the gap between the two times is not the
    // price of either one alone.
    StretchBlend(state, 1.0f, 0xC0FF8040);
}
BENCHMARK(BM_StretchBlendMixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StretchBlendOneToOneColoured)->Unit(benchmark::kMillisecond);
}  // namespace
