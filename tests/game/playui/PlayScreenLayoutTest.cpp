// The play screen's layout on phone shapes from 9:16 to 9:21: the bars' controls stay on the
// screen, apart from each other and outside the aiming band, and every panel fits. The
// sizes are content areas; a window wider than 9:16 (1200 x 1600) is letterboxed to one.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/play/PlaySceneManager.h"
#include "game/scenes/PlayScene.h"
#include "game/state/Informations.h"
#include "tests/game/playui/PlayScreenProbe.h"

namespace {

using engine::GameObject;
using engine::Rect;

// The test parameter: the size of the content area in pixels, given to the engine before the scene
// is built.
struct WindowSize {
    int width, height;
};

// Everything a control draws, its hanging tags included.
Rect Bounds(GameObject& control, bool includeHidden = false) {
    // Starts from the control's own rectangle and grows it over each graphic found beneath it.
    // Switched-off graphics count only when the caller asks for them, which matters for panels
    // measured while closed.
    std::vector<engine::Graphic*> graphics;
    control.GetComponentsInChildren<engine::Graphic>(graphics, includeHidden);
    Rect r = playui::CanvasRect(control);
    for (engine::Graphic* g : graphics) {
        const Rect b = playui::CanvasRect(g->gameObject());
        const float x0 = std::min(r.x, b.x), y0 = std::min(r.y, b.y);
        const float x1 = std::max(r.x + r.width, b.x + b.width);
        const float y1 = std::max(r.y + r.height, b.y + b.height);
        // Back from edges to corner and size. {10, 10, 100, 40} joined with {90, 40, 40, 30} has
        // its edges at 10, 10, 130 and 70, which gives {10, 10, 120, 60}.
        r = {x0, y0, x1 - x0, y1 - y0};
    }
    return r;
}

bool Overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0.5f && h > 0.5f;
}

// Opens the scene once per window size and measures everything in canvas units, so the same limits
// hold for each shape.
class PlayScreenLayoutTest : public ::testing::TestWithParam<WindowSize> {
  protected:
    void SetUp() override {
        engine::EngineConfig config;
        config.headless = true;
        config.width = GetParam().width;
        config.height = GetParam().height;
        LevelRow row{};
        // A single block in the middle one of the nine columns.
        row[4][0] = 1;
        row[4][1] = 5;
        // Past the bars' entrance.
        manager = playui::OpenPlayScene(eng, config, std::make_shared<LevelQueue>(1, row), 90);
    }
    void TearDown() override { eng.reset(); }

    // The bars' controls that show now.
    std::vector<std::pair<std::string, Rect>> ShownControls() const {
        // Takes just the direct children of the two bars. Buttons and sliders are recognised by
        // component, the three display items by name, so a new display item has to be added to the
        // names to be measured.
        std::vector<std::pair<std::string, Rect>> out;
        for (const char* bar : {"TopBar", "BottomBar"}) {
            std::vector<GameObject*> controls;
            for (engine::Transform* child : playui::Ui(bar)->transform().children()) {
                GameObject& o = child->gameObject();
                if (!o.activeInHierarchy()) continue;
                if (o.GetComponent<engine::Button>() || o.GetComponent<engine::Slider>() ||
                    o.name() == "SpeedBadge" || o.name() == "GoldDisplay" ||
                    o.name() == "LevelBlock")
                    out.push_back({o.name(), Bounds(o)});
            }
        }
        return out;
    }

    // Canvas heights of the aiming band's edges.
    float CanvasY(float worldY) const {
        // Only the height matters, so any x would do. The point goes from world to screen to
        // canvas, because the limits are world heights while the controls are laid out on the
        // canvas.
        const engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint({0, worldY, 0});
        return engine::Canvas::ScreenToCanvas({s.x, s.y}).y;
    }

    void ExpectBarsClear(const char* phase) {
        SCOPED_TRACE(phase);
        const engine::Vec2 canvas = engine::Canvas::canvasSize();
        const float bandTop = CanvasY(manager->topLimitY);
        const float bandBottom = CanvasY(manager->bottomLimitY);
        const auto controls = ShownControls();
        // Guards against an empty or short list, with which the checks below would pass without
        // testing much.
        ASSERT_GE(controls.size(), 6u);
        for (size_t i = 0; i < controls.size(); ++i) {
            const auto& [name, r] = controls[i];
            SCOPED_TRACE(name);
            EXPECT_GE(r.x, 0);
            EXPECT_LE(r.x + r.width, canvas.x);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.y + r.height, canvas.y);
            // A control must lie wholly above the band or wholly below it. With a band of
            // 300..1500, a control at 1450..1560 fails: its bottom is under 1500 and its top is
            // over 300.
            EXPECT_TRUE(r.y >= bandTop || r.y + r.height <= bandBottom)
                << "spans " << r.y << ".." << r.y + r.height << ", band " << bandBottom << ".."
                << bandTop;
            // Starting at i + 1 compares each pair once and no control with itself; six controls
            // make 15 pairs.
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(Overlap(r, controls[j].second)) << "and " << controls[j].first;
        }
    }

    std::unique_ptr<engine::Engine> eng;
    game::PlaySceneManager* manager = nullptr;
};

TEST_P(PlayScreenLayoutTest, BarsStayOnScreenApartAndOutsideTheAimingBand) {
    // Both timed offers at once, as a new game has them.
    manager->GetGoldContainer->SetActive(true);
    manager->RewardedAdButton->SetActive(true);
    ExpectBarsClear("aiming");

    // A volley in flight: recall and the speed badge instead of the slider and power-up.
    manager->SliderForLaunch->gameObject().SetActive(false);
    // The switch to the flying state is made by hand, with no volley launched and no frame run, so
    // the result does not depend on timing.
    manager->PowerUpButton->SetActive(false);
    manager->CallBackButton->SetActive(true);
    playui::Ui("BottomBar/SpeedBadge")->SetActive(true);
    ExpectBarsClear("flying");
}

TEST_P(PlayScreenLayoutTest, EveryPanelFitsTheScreen) {
    const engine::Vec2 canvas = engine::Canvas::canvasSize();
    // The panels are measured without being opened, so the check covers their resting size and not
    // the steps of an entrance.
    for (GameObject* panel : {manager->PauseMenuContainer, manager->RestartQuestionContainer,
                              manager->MenuQuestionContainer, manager->SuccessContainer,
                              manager->FailContainer, manager->AdPopUpContainer}) {
        SCOPED_TRACE(panel->name());
        // Hidden panels keep their resting layout.
        const Rect card = Bounds(*playui::Below(panel, "Card"), true);
        EXPECT_GE(card.x, 0);
        EXPECT_LE(card.x + card.width, canvas.x);
        EXPECT_GE(card.y, 0);
        EXPECT_LE(card.y + card.height, canvas.y);
    }
}

// The sizes are 9:16 twice, at different resolutions, then 9:20 and 9:21. The generator names each
// run after its size, such as 1080x2400, so a failure tells which shape broke. Test names allow
// just letters, digits and underscores, hence the plain x.
INSTANTIATE_TEST_SUITE_P(PhoneShapes, PlayScreenLayoutTest,
                         ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 2400},
                                           WindowSize{900, 1600}, WindowSize{1080, 2520}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
