/*
 * Builds a developer scene with moving world objects and a screen of interface controls. The
 * registered builder creates the driver component first and hands it to the two build functions,
 * which store in it the objects that must move or change their text. After that the driver's
 * Update animates the world part and the pointer read-out, while clicks and slider changes run
 * through listeners attached during the build. The counting listeners share the driver's counter
 * and label, so the driver has to live as long as those buttons can be pressed.
 */
#include "game/scenes/GalleryScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace game {
namespace {
using namespace engine;

const Color kAccent = Color::FromBytes(235, 165, 0);
const Color kAccentLight = Color::FromBytes(255, 185, 0);
const Color kPanel = Color::FromBytes(34, 30, 70, 235);
const Color kInk = Color::FromBytes(40, 36, 60);

// A negative `insetY` means the same inset on both axes: ("panel", 32) gives a border of 32 on all
// four sides, while ("slider_track", 16, 0.01f) gives 16 on the horizontal sides and 0.01 on the
// vertical ones. A sprite that fails to load is passed on as null, with no border set.
SpriteRef Art(const char* name, float inset = 0, float insetY = -1) {
    SpriteRef s = Sprite::Load(std::string("images/") + name);
    if (s && inset > 0) {
        float y = insetY < 0 ? inset : insetY;
        s->SetBorder(inset, y, inset, y);
    }
    return s;
}

// Places a rectangle by its top edge: centred horizontally, `top` below the canvas top.
RectTransform* PlaceTop(Component* c, float top, Vec2 size, float x = 0) {
    // Both anchors sit on one point, so sizeDelta is the rectangle's full size and not a margin.
    // The object must already have a RectTransform, since the pointer is used unchecked.
    auto* rt = c->GetComponent<RectTransform>();
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = size;
    rt->SetAnchoredPosition({x, -top});
    return rt;
}

// The box height is 1.4 times the font size, 67.2 for size 48. It is only a starting size: the
// callers here pass the text on to PlaceTop, which sets another.
Text* Label(GameObject* parent, const std::string& text, int size, Color color = Color::White()) {
    Text* t = UIFactory::CreateText(parent, "Label", text, size, {900, size * 1.4f});
    t->color = color;
    return t;
}

// Moves the world part of the gallery and keeps the read-outs current.
class GalleryDriver : public Component {
  public:
    std::vector<TextMesh*> numbers;
    std::vector<GameObject*> balls;
    Text* pointer = nullptr;
    // Update tests `pointer` before use, but the click listeners use `clicks` directly, so
    // BuildInterface must set it before a button can be pressed.
    Text* clicks = nullptr;
    ParticleSystem* worldBurst = nullptr;
    int clickCount = 0;

    void Update() override {
        tick_ += Time::deltaTime;
        if (tick_ >= 0.5f) {
            // Starting again from 0 drops any excess over half a second, so a long frame gives one
            // step and not several at once.
            tick_ = 0;
            ++step_;
            // The remainder is 1 at steps 1, 6, 11 and so on: the first burst comes after half a
            // second, the next ones about 2.5 seconds apart.
            if (worldBurst && step_ % 5 == 1) worldBurst->Play();
            for (size_t i = 0; i < numbers.size(); ++i)
                numbers[i]->SetText(
                    std::to_string(1 + (90 - step_ + 7 * static_cast<int>(i)) % 90));
        }
        float t = static_cast<float>(Time::time);
        for (size_t i = 0; i < balls.size(); ++i) {
            // Twelve balls stand 30 degrees apart on a flat ellipse, and at 0.9 radians a second a
            // lap takes about 7 seconds. The angle comes from the total time, not from the last
            // frame, so uneven frames cannot change the spacing.
            float a = t * 0.9f + i * 6.2831853f / balls.size();
            balls[i]->transform().SetPosition({std::cos(a) * 9.5f, -21.7f + std::sin(a) * 1.3f, 0});
        }
        if (pointer) {
            Vec2 p = Input::mousePosition();
            pointer->SetText("Pointer " + std::to_string(static_cast<int>(p.x)) + ", " +
                             std::to_string(static_cast<int>(p.y)) +
                             (Input::GetMouseButton() ? "  held" : "") +
                             (UISystem::IsPointerOverUI() ? "  over UI" : ""));
        }
        if (Input::GetKeyDown(Key::S)) ScreenCapture::CaptureScreenshot("gallery.png");
    }

  private:
    float tick_ = 0;
    int step_ = 0;
};

// The first and last keys are both scale 1, so the repeat shows no jump; the peak of 1.06 lies
// halfway, at 0.8 seconds.
std::shared_ptr<AnimatorController> PulseController() {
    auto clip = std::make_shared<AnimationClip>(1.6f, true);
    clip->Add("", AnimProperty::Scale,
              {{0, 1, Ease::InOutSine}, {0.8f, 1.06f, Ease::InOutSine}, {1.6f, 1}});
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Pulse", clip);
    return c;
}

// One trigger plays the whole chain. Pop grows from 0 past full size to 1.15 at 0.3 seconds while
// it turns upright, then settles at 1 by 0.45. Shown holds until 1.4 seconds and fades out by 2.0,
// after which Hidden sets the scale to 0 again. The last two transitions have no condition and
// follow when their clip has run out.
std::shared_ptr<AnimatorController> PopController() {
    auto hidden = std::make_shared<AnimationClip>(0.01f);
    hidden->Add("", AnimProperty::Scale, {{0, 0}});
    auto pop = std::make_shared<AnimationClip>(0.45f);
    pop->Add("", AnimProperty::Scale,
             {{0, 0, Ease::OutBack}, {0.3f, 1.15f, Ease::InOutSine}, {0.45f, 1}});
    pop->Add("", AnimProperty::Rotation, {{0, -40, Ease::OutCubic}, {0.3f, 0}});
    auto shown = std::make_shared<AnimationClip>(2.0f);
    shown->Add("", AnimProperty::Scale, {{0, 1}});
    shown->Add("", AnimProperty::Alpha, {{0, 1}, {1.4f, 1, Ease::InQuad}, {2.0f, 0}});
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Pop");
    c->AddState("Hidden", hidden);
    c->AddState("Pop", pop);
    c->AddState("Shown", shown);
    c->AddTransition("", "Pop", {{"Pop", ConditionMode::If}});
    c->AddTransition("Pop", "Shown", {}, true);
    c->AddTransition("Shown", "Hidden", {}, true);
    return c;
}

void BuildWorld(GalleryDriver& driver) {
    auto* cam = GameObject::Create("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 25;
    camera->backgroundColor = Color::FromBytes(12, 10, 30);

    SpriteRef block = Art("block_face");
    const Color bands[] = {Color::FromBytes(255, 80, 120), Color::FromBytes(255, 150, 60),
                           Color::FromBytes(90, 200, 255), Color::FromBytes(140, 110, 255)};
    for (int i = 0; i < 9; ++i) {
        auto* o = GameObject::Create("Block");
        // The centres run from -9.6 to 9.6 in steps of 2.4, which is also the block's width, so
        // neighbours touch without a gap. The four colours repeat: blocks 0, 4 and 8 match.
        o->transform().SetPosition({(i - 4) * 2.4f, -17.4f, 0});
        o->AddComponent<SpriteRenderer>(block, Vec2{2.4f, 2.4f}, bands[i % 4]);
        auto* label = GameObject::Create("Number", o)->AddComponent<TextMesh>("0");
        label->sortingOrder = 1;
        label->bold = true;
        label->color = Color::FromBytes(255, 255, 255, 235);
        // The order of this list matters, because the driver derives each number from its index.
        // The "0" stays until the driver's first step.
        driver.numbers.push_back(label);
    }
    for (int i = 0; i < 12; ++i) {
        auto* o = GameObject::Create("Ball");
        char name[32];
        std::snprintf(name, sizeof name, "ball_skin_%02d", i);
        o->AddComponent<SpriteRenderer>(Art(name), Vec2{1.1f, 1.1f})->sortingOrder = 2;
        // No position is set here; the driver's Update places the balls on every frame.
        driver.balls.push_back(o);
    }
    auto* caption = GameObject::Create("WorldCaption")
                        ->AddComponent<TextMesh>("world text, sprites, particles");
    caption->transform().SetPosition({0, -24.3f, 0});
    caption->characterSize = 0.05f;
    caption->color = Color::FromBytes(200, 200, 255, 200);
}

void BuildInterface(GalleryDriver& driver) {
    // Order -1 against the interface's 0 keeps the gradient behind the controls.
    Canvas* back = UIFactory::CreateCanvas("Background", -1);
    Image* bg = UIFactory::CreateImage(&back->gameObject(), "Gradient", Art("Bg_Gradient"));
    bg->GetComponent<RectTransform>()->Stretch(0, 0, 0, 0);

    Canvas* ui = UIFactory::CreateCanvas("Interface", 0);
    GameObject* root = &ui->gameObject();
    SpriteRef panel = Art("panel", 32), button = Art("button", 32);

    Text* title = Label(root, "Gallery", 96, kAccentLight);
    title->bold = true;
    // The vertical places are fixed numbers, each starting below the end of the last: the title
    // ends at 30 + 130 = 160, the button row starts at 170 and ends at 300, the counter starts at
    // 310. Making one part taller means moving those below it.
    PlaceTop(title, 30, {700, 130});
    title->gameObject().AddComponent<Animator>()->SetController(PulseController());

    // Buttons: one that counts, one disabled, one that takes the counter's action away.
    GameObject* row = UIFactory::Object("Buttons", root);
    PlaceTop(row->GetComponent<RectTransform>(), 170, {1000, 130});
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 30;
    h->childAlignment = TextAnchor::MiddleCenter;
    Button* count = UIFactory::CreateButton(row, "Count", "Click me", button, {300, 120});
    Button* disabled = UIFactory::CreateButton(row, "Disabled", "Disabled", button, {300, 120});
    disabled->interactable = false;
    Button* toggle = UIFactory::CreateButton(row, "Toggle", "Action on", button, {300, 120});
    count->pressedScale = 0.94f;
    toggle->pressedScale = 0.94f;
    // The cast is unchecked and relies on the button's target graphic being an Image.
    static_cast<Image*>(count->targetGraphic)->color = kAccentLight;
    static_cast<Image*>(toggle->targetGraphic)->color = Color::FromBytes(120, 220, 255);

    driver.clicks = Label(root, "Clicks: 0", 48);
    PlaceTop(driver.clicks, 310, {900, 64});
    auto countAction = [&driver] {
        ++driver.clickCount;
        driver.clicks->SetText("Clicks: " + std::to_string(driver.clickCount));
    };
    // The id is shared so that the toggle's listener can change it between presses. Here 0 means
    // that no action is attached, which relies on AddListener not returning 0 as an id.
    auto actionId = std::make_shared<int>(count->onClick.AddListener(countAction));
    Text* toggleLabel = toggle->gameObject().GetComponentInChildren<Text>();
    toggle->onClick.AddListener([count, actionId, toggleLabel, countAction] {
        if (*actionId) {
            count->onClick.RemoveListener(*actionId);
            *actionId = 0;
            toggleLabel->SetText("Action off");
        } else {
            *actionId = count->onClick.AddListener(countAction);
            toggleLabel->SetText("Action on");
        }
    });

    // Slider with its read-out and a bar that follows it.
    Slider* slider = UIFactory::CreateSlider(root, "Slider", Art("slider_track", 16, 0.01f),
                                             Art("slider_knob"), {640, 70});
    // Slider and read-out share a line: the slider spans -440 to 200 and the number 230 to 430.
    PlaceTop(slider, 400, {640, 70}, -120);
    slider->minValue = 0;
    slider->maxValue = 100;
    slider->wholeNumbers = true;
    Text* value = Label(root, "42", 52, kAccentLight);
    PlaceTop(value, 400, {200, 70}, 330);
    Image* barBack =
        UIFactory::CreateImage(root, "BarBack", panel, Color::FromBytes(255, 255, 255, 40));
    barBack->type = ImageType::Sliced;
    barBack->pixelsPerUnitMultiplier = 2;
    PlaceTop(barBack, 500, {840, 44});
    Image* bar = UIFactory::CreateImage(root, "Bar", panel, kAccent);
    bar->type = ImageType::Sliced;
    bar->pixelsPerUnitMultiplier = 2;
    // Same place and size as the back, so the unfilled part shows the back through.
    PlaceTop(bar, 500, {840, 44});
    slider->onValueChanged.AddListener([value, bar](float v) {
        value->SetText(std::to_string(static_cast<int>(v)));
        // The divisor must match maxValue: 42 of 100 gives a fill of 0.42.
        bar->fillAmount = v / 100;
    });
    // Set last, after the range and the listener, so that the change can reach both the number and
    // the bar.
    slider->SetValue(42);

    // A grid of pictures; each one bursts screen-space particles where it is.
    Image* gridPanel = UIFactory::CreateImage(root, "GridPanel", panel, kPanel);
    PlaceTop(gridPanel, 580, {900, 270});
    auto* grid = gridPanel->gameObject().AddComponent<GridLayoutGroup>();
    // Six cells of 120 with five gaps of 20 take 820 of the panel's 900, and two rows take 240 of
    // its 270.
    grid->cellSize = {120, 110};
    grid->spacing = {20, 20};
    grid->constraintCount = 6;
    grid->childAlignment = TextAnchor::MiddleCenter;
    for (int i = 0; i < 12; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "ball_skin_%02d", 10 + i);
        Button* b =
            UIFactory::CreateButton(&gridPanel->gameObject(), "Skin", "", Art(name), {120, 110});
        static_cast<Image*>(b->targetGraphic)->preserveAspect = true;
        b->pressedScale = 0.85f;
        auto* ps = b->gameObject().AddComponent<ParticleSystem>();
        // In screen space the speeds and sizes need far larger numbers than in the world: 150 to
        // 420 here against 4 to 12 for the burst over the blocks.
        ps->screenSpace = true;
        ps->burst.count = 24;
        ps->burst.speedMin = 150;
        ps->burst.speedMax = 420;
        ps->burst.lifetime = 0.7f;
        ps->burst.sizeStart = 36;
        ps->burst.sizeEnd = 4;
        ps->burst.gravity = 500;
        ps->burst.colorStart = kAccentLight;
        ps->burst.colorEnd = {1, 0.3f, 0.6f, 0};
        ps->sprite = Art("particle_spark");
        b->onClick.AddListener([ps] { ps->Play(); });
    }

    // Text: wrapping and best fit.
    Image* textPanel = UIFactory::CreateImage(root, "TextPanel", panel, kPanel);
    PlaceTop(textPanel, 870, {900, 190});
    Text* wrapped = UIFactory::CreateText(&textPanel->gameObject(), "Wrapped",
                                          "Wrapped text flows onto the next line inside its "
                                          "rectangle; this one is centred in its box.",
                                          36, {560, 170});
    wrapped->GetComponent<RectTransform>()->SetAnchoredPosition({-150, 0});
    Text* fit =
        UIFactory::CreateText(&textPanel->gameObject(), "BestFit", "Best fit 12345", 90, {280, 80});
    fit->bestFit = true;
    fit->minSize = 12;
    fit->maxSize = 90;
    fit->bold = true;
    fit->color = kAccentLight;
    fit->GetComponent<RectTransform>()->SetAnchoredPosition({300, 20});
    Button* pop =
        UIFactory::CreateButton(&textPanel->gameObject(), "Pop", "Pop", button, {200, 70});
    pop->GetComponent<RectTransform>()->SetAnchoredPosition({300, -50});
    Image* badge =
        UIFactory::CreateImage(root, "Badge", Art("icon_star"), kAccentLight, {150, 150});
    // This replaces the 150 by 150 given at creation.
    PlaceTop(badge, 285, {110, 110}, 330);
    // The badge starts at 285 and the button row ends at 300, so it overlaps the toggle; without
    // this it could take presses meant for that button.
    badge->raycastTarget = false;
    auto* popAnim = badge->gameObject().AddComponent<Animator>();
    popAnim->SetController(PopController());
    pop->onClick.AddListener([popAnim] { popAnim->SetTrigger("Pop"); });

    // A scroll view of entries, each with its own button.
    Image* listPanel = UIFactory::CreateImage(root, "ListPanel", panel, kPanel);
    PlaceTop(listPanel, 1080, {900, 420});
    ScrollRect* list = UIFactory::CreateScrollView(&listPanel->gameObject(), "List", {860, 390});
    auto* layout = list->content->GetComponent<VerticalLayoutGroup>();
    layout->spacing = 12;
    // The entries' 840 and 10 on each side make up the view's width of 860.
    layout->padding = {10, 10, 10, 10};
    for (int i = 1; i <= 30; ++i) {
        Image* entry = UIFactory::CreateImage(
            &list->content->gameObject(), "Entry", panel,
            i % 2 ? Color::FromBytes(255, 255, 255, 235) : Color::FromBytes(220, 230, 255, 235),
            {840, 100});
        Text* t = UIFactory::CreateText(&entry->gameObject(), "Name", "Entry " + std::to_string(i),
                                        42, {500, 90});
        t->alignment = TextAnchor::MiddleLeft;
        t->color = kInk;
        t->GetComponent<RectTransform>()->SetAnchoredPosition({-120, 0});
        Button* go = UIFactory::CreateButton(&entry->gameObject(), "Go", "+1", button, {150, 76});
        static_cast<Image*>(go->targetGraphic)->color = kAccentLight;
        go->GetComponent<RectTransform>()->SetAnchoredPosition({320, 0});
        // These presses raise the shared counter directly, so they count even while the toggle has
        // taken the first button's action away.
        go->onClick.AddListener([&driver, t, i] {
            ++driver.clickCount;
            driver.clicks->SetText("Clicks: " + std::to_string(driver.clickCount));
            // The text is rebuilt from the number, so repeated presses still leave a single "+".
            t->SetText("Entry " + std::to_string(i) + " +");
        });
    }

    driver.pointer = Label(root, "", 34, Color::FromBytes(200, 200, 255));
    PlaceTop(driver.pointer, 1505, {900, 50});
}
}  // namespace

void RegisterGalleryScene() {
    SceneManager::Register("Gallery", [] {
        auto* o = GameObject::Create("Gallery");
        auto* driver = o->AddComponent<GalleryDriver>();
        BuildWorld(*driver);
        BuildInterface(*driver);
        // World burst from the blocks row, replayed every few seconds.
        auto* burst = GameObject::Create("Burst");
        burst->transform().SetPosition({0, -17.4f, 0});
        auto* ps = burst->AddComponent<ParticleSystem>();
        ps->burst.count = 40;
        ps->burst.speedMin = 4;
        ps->burst.speedMax = 12;
        ps->burst.lifetime = 0.9f;
        ps->burst.sizeStart = 1.0f;
        ps->burst.sizeEnd = 0.1f;
        ps->burst.colorStart = Color::FromBytes(120, 220, 255);
        ps->burst.colorEnd = {1, 0.4f, 0.8f, 0};
        ps->sortingOrder = 5;
        // Update skips the burst while this is null, so it can be set after everything else.
        driver->worldBurst = ps;
    });
}

}  // namespace game
