// Steady drawing allocates nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/AllocationCount.h"
#include "tests/engine/render/OffscreenTest.h"

#if !defined(__SANITIZE_ADDRESS__)
using namespace engine;

// Warms the scene up, then changes the texts before each of 20 frames and counts allocations
// around Render() alone, so SetText may allocate freely. The warm-up text holds all ten digits, so
// the later numbers need no new character.
TEST_F(OffscreenTest, SteadyDrawingAllocatesNothing) {
    Start(540, 960);
    MakeCamera(25);
    std::vector<TextMesh*> labels;
    for (int i = 0; i < 60; ++i) {
        auto* o = GameObject::Create("Block");
        // Nine columns, 2.4 units apart and centred on x = 0: block 59 is in column 5 of row 6, so
        // it stands at (2.4, 14.4).
        o->transform().SetPosition({(i % 9 - 4) * 2.4f, (i / 9) * 2.4f, 0});
        o->AddComponent<SpriteRenderer>(nullptr, Vec2{2.2f, 2.2f}, Color{1, 0.4f, 0.2f, 1});
        auto* t = GameObject::Create("Label", o)->AddComponent<TextMesh>("0123456789");
        t->sortingOrder = 1;
        labels.push_back(t);
    }
    Canvas* canvas = UIFactory::CreateCanvas("UI", 1);
    GameObject* list = UIFactory::Object("List", &canvas->gameObject(), {600, 800});
    list->AddComponent<VerticalLayoutGroup>()->spacing = 10;
    std::vector<Text*> texts;
    for (int i = 0; i < 5; ++i) {
        UIFactory::CreateImage(list, "Row", nullptr, Color::White(), {600, 100});
        texts.push_back(UIFactory::CreateText(list, "Score", "0123456789", 50, {600, 80}));
    }
    eng->RunFrames(3);  // warm: textures, atlas glyphs, buffers

    // Numbers change between frames (their strings are made outside the counted part).
    std::vector<std::string> numbers;
    for (int i = 0; i < 40; ++i) numbers.push_back(std::to_string(i * 7));
    auto* render = eng->GetSystem<RenderSystem>();
    alloc_count::Begin();
    // This makes at least two allocations, the vector object and its buffer of 16 ints. Without
    // the check, a counter stuck at 0 would let the test pass.
    auto probe = std::make_unique<std::vector<int>>(16);  // the counter itself works
    ASSERT_GE(alloc_count::End(), 2);
    long counted = 0;
    for (int frame = 0; frame < 20; ++frame) {
        for (size_t i = 0; i < labels.size(); ++i) labels[i]->SetText(numbers[(frame + i) % 40]);
        for (size_t i = 0; i < texts.size(); ++i) texts[i]->SetText(numbers[(frame * 3 + i) % 40]);
        alloc_count::Begin();
        render->Render();
        counted += alloc_count::End();
    }
    EXPECT_EQ(counted, 0);
    // A renderer that drew nothing would also allocate nothing, so the zero above counts only
    // together with a scene that was really drawn.
    EXPECT_GT(render->quads(), 100);
}
#endif
