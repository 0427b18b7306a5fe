#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;

namespace {
struct Counted {
    Button* button;
    int clicks = 0;
};

class ButtonRoutingTest : public UITest {
  protected:
    Counted* Make(GameObject* parent, const char* name, Vec2 at, Vec2 size = {400, 200}) {
        auto* b = UIFactory::CreateButton(parent, name, name, nullptr, size);
        b->GetComponent<RectTransform>()->SetAnchoredPosition(at);
        auto* c = new Counted{b};
        owned_.emplace_back(c);
        b->onClick.AddListener([c] { ++c->clicks; });
        return c;
    }
    std::vector<std::unique_ptr<Counted>> owned_;
};
}  // namespace

TEST_F(ButtonRoutingTest, ClicksGoToTheTopMostControlOnly) {
    Canvas* low = UIFactory::CreateCanvas("Low", 0);
    Canvas* high = UIFactory::CreateCanvas("High", 5);
    Counted* under = Make(&low->gameObject(), "Under", {0, 0});
    Counted* over = Make(&low->gameObject(), "Over", {100, 0});  // later sibling: drawn on top
    Counted* top = Make(&high->gameObject(), "Top", {0, 400});
    Counted* below = Make(&low->gameObject(), "Below", {0, 400});  // made later, lower canvas
    Vec2 centre{540, 960};

    Click(centre + Vec2{50, 0});  // where Under and Over overlap
    EXPECT_EQ(over->clicks, 1);
    EXPECT_EQ(under->clicks, 0);
    Click(centre + Vec2{-150, 0});  // Under alone
    EXPECT_EQ(under->clicks, 1);
    Click(centre + Vec2{0, 400});
    EXPECT_EQ(top->clicks, 1);
    EXPECT_EQ(below->clicks, 0);

    // Hidden: the one below gets it. Non-interactable: it still covers, nothing fires.
    over->button->gameObject().SetActive(false);
    Click(centre + Vec2{50, 0});
    EXPECT_EQ(under->clicks, 2);
    over->button->gameObject().SetActive(true);
    over->button->interactable = false;
    Click(centre + Vec2{50, 0});
    EXPECT_EQ(over->clicks, 1);
    EXPECT_EQ(under->clicks, 2);
    // A canvas group that blocks nothing lets the pointer through to what is below.
    high->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Click(centre + Vec2{0, 400});
    EXPECT_EQ(top->clicks, 1);
    EXPECT_EQ(below->clicks, 1);
}

TEST_F(ButtonRoutingTest, AClickIsPressAndReleaseOverTheSameButton) {
    Canvas* c = UIFactory::CreateCanvas("C");
    Counted* a = Make(&c->gameObject(), "A", {-300, 0}, {300, 200});
    Counted* b = Make(&c->gameObject(), "B", {300, 0}, {300, 200});
    Vec2 pa{540 - 300, 960}, pb{540 + 300, 960};
    Press(pa);
    EXPECT_TRUE(a->button->isPressed());
    EXPECT_TRUE(UISystem::IsPointerOverUI());
    Move(pb);
    EXPECT_FALSE(a->button->isPressed());  // pressed look only while over it
    Release(pb);
    EXPECT_EQ(a->clicks + b->clicks, 0);
    // Pressed and released between two frames still clicks.
    Input::InjectPointer(Px(pb), true);
    Input::InjectPointer(Px(pb), false);
    eng->RunFrame();
    EXPECT_EQ(b->clicks, 1);
    // The label on the button, even one that catches the pointer, leads to the button.
    auto* label = a->button->gameObject().GetComponentInChildren<Text>();
    ASSERT_NE(label, nullptr);
    label->raycastTarget = true;
    Click(pa);
    EXPECT_EQ(a->clicks, 1);
    // Away from every control the pointer is not over the interface.
    Press({540, 100});
    EXPECT_FALSE(UISystem::IsPointerOverUI());
    Release({540, 100});
}

TEST_F(ButtonRoutingTest, ClickActionsCanBeRemovedAndAddedAtRunTime) {
    Canvas* c = UIFactory::CreateCanvas("C");
    Counted* a = Make(&c->gameObject(), "A", {0, 0});
    Vec2 at{540, 960};
    int extra = 0, selfRemoving = 0, addedLater = 0;
    int extraId = a->button->onClick.AddListener([&] { ++extra; });
    int selfId = 0;
    selfId = a->button->onClick.AddListener([&] {
        ++selfRemoving;
        a->button->onClick.RemoveListener(selfId);
        a->button->onClick.AddListener([&] { ++addedLater; });
    });
    Click(at);
    EXPECT_EQ(a->clicks, 1);
    EXPECT_EQ(extra, 1);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(addedLater, 0);  // added during the click: waits for the next one

    a->button->onClick.RemoveListener(extraId);
    Click(at);
    EXPECT_EQ(a->clicks, 2);
    EXPECT_EQ(extra, 1);  // removed: no longer fires
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(addedLater, 1);

    a->button->onClick.RemoveAllListeners();
    Click(at);
    EXPECT_EQ(a->clicks, 2);
    EXPECT_EQ(addedLater, 1);
    a->button->onClick.AddListener([&] { ++extra; });
    Click(at);
    EXPECT_EQ(extra, 2);
}

namespace {
struct FadingGroup : CanvasGroup {};  // a kind of group still counts as one
}  // namespace

TEST_F(ButtonRoutingTest, AGroupAboveThatIsNotInteractableStopsItsControlsWhileEnabled) {
    Canvas* c = UIFactory::CreateCanvas("C");
    GameObject* panel = UIFactory::Object("Panel", &c->gameObject(), {1080, 1920});
    GameObject* row = UIFactory::Object("Row", panel, {1080, 400});
    Counted* b = Make(row, "B", {0, 0});
    Slider* s = UIFactory::CreateSlider(row, "S", nullptr, nullptr, {400, 60});
    s->GetComponent<RectTransform>()->SetAnchoredPosition({0, -150});
    const Vec2 at{540, 960};

    auto* group = panel->AddComponent<FadingGroup>();
    group->interactable = false;
    EXPECT_FALSE(b->button->IsInteractable());
    EXPECT_FALSE(s->IsInteractable());
    Click(at);
    EXPECT_EQ(b->clicks, 0);

    group->SetEnabled(false);
    EXPECT_TRUE(b->button->IsInteractable());
    EXPECT_TRUE(s->IsInteractable());
    Click(at);
    EXPECT_EQ(b->clicks, 1);

    // The object's first group is the one that counts, as a look-up finds it.
    group->SetEnabled(true);
    row->AddComponent<CanvasGroup>();
    EXPECT_FALSE(b->button->IsInteractable());  // the panel's group still holds
    auto* first = b->button->gameObject().AddComponent<CanvasGroup>();
    b->button->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    group->interactable = true;
    EXPECT_TRUE(b->button->IsInteractable());
    first->interactable = false;
    EXPECT_FALSE(b->button->IsInteractable());
    EXPECT_TRUE(s->IsInteractable());
}
