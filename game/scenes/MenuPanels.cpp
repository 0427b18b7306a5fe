// The menu's pop-ups, hidden until the controller shows them: the daily login calendar and
// the quests, each a tall card with a scroll view the managers fill, and the video offer.
// Each slides in by itself whenever it shows; the later ones draw on top.
#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/menu/DailyLoginManager.h"
#include "game/menu/MenuSceneManager.h"
#include "game/menu/QuestManager.h"
#include "game/scenes/MenuScreenParts.h"
#include "game/scenes/MenuScreenStatus.h"
#include "game/scenes/PlayScreenParts.h"
#include "game/scenes/PlayScreenTheme.h"
#include "game/scenes/PlayScreenWidgets.h"

namespace game::menuscreen {

using namespace playscreen;
using engine::GameObject;

namespace {

constexpr float kListPanelWidth = 940;
constexpr float kListPanelMargin = 150;  // above and below the card: it grows with the canvas
constexpr float kListTop = 250;          // the card's title and detail above the list

struct ListPanel {
    GameObject* container;
    GameObject* content;
    engine::Text* detail;
};

ListPanel AddListPanel(MenuBuild& build, const char* name, const char* title, const char* detail,
                       engine::Color glow, std::function<void()> onClose) {
    Panel p = AddPanel(build.canvas, name, {kListPanelWidth, 0}, glow);
    Box tall;
    tall.anchorMin = {0.5f, 0};
    tall.anchorMax = {0.5f, 1};
    tall.size = {kListPanelWidth, -2 * kListPanelMargin};
    Place(*p.card, tall);

    engine::Button* close = AddButton(p.card, "CloseButton", At({1, 1}, {-28, -28}, {104, 104}),
                                      RoundButton(kPlainButton), std::move(onClose));
    AddIcon(&close->gameObject(), "Icon", art::kClose, {0, 4}, 54);
    TextLook big;
    big.size = kTitleSize;
    big.bold = true;
    big.minSize = 56;
    AddText(p.card, "Title", At({0.5f, 1}, {0, -50}, {660, 110}), title, big);
    TextLook line;
    line.size = 46;
    line.color = kTextSoft;
    line.minSize = 30;
    engine::Text* detailText =
        AddText(p.card, "Detail", At({0.5f, 1}, {0, -162}, {700, 60}), detail, line);

    engine::ScrollRect* scroll = engine::UIFactory::CreateScrollView(p.card, "List");
    Place(scroll->gameObject(), Fill(24, 36, 24, kListTop));
    auto* layout = scroll->content->GetComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 8;
    layout->padding = {0, 0, 30, 40};  // room for the rising "+N" over the first row
    AddPanelIntro(p.container);
    p.container->SetActive(false);
    return {p.container, &scroll->content->gameObject(), detailText};
}

}  // namespace

void BuildPanels(MenuBuild& build) {
    MenuSceneManager& c = build.controller;
    ListPanel daily = AddListPanel(build, "DailyLoginContainer", "DAILY REWARDS", "Day 1 of 30",
                                   kCyan, [&c] { c.OpenCloseDailyLogin(false); });
    c.DailyLoginContainerGO = daily.container;
    if (c.dailyLoginManager) c.dailyLoginManager->containerTransform = daily.content;
    build.status->dayCounters.push_back(daily.detail);

    ListPanel quests =
        AddListPanel(build, "QuestContainer", "QUESTS", "Clear levels, collect the gold", kViolet,
                     [&c] { c.OpenCloseQuestContainer(false); });
    c.QuestContainerGO = quests.container;
    if (c.questManager) c.questManager->containerTransform = quests.content;

    AdPopUp pop = AddAdPopUp(
        build.canvas, [&c] { c.ShowRewardedAd(); }, [&c] { c.AdPopUp_OpenClose(false); });
    c.ColoringList.push_back(pop.watchFace);
    c.AdPopUpContainer = pop.container;
    AddPanelIntro(pop.container);
    pop.container->SetActive(false);
}

}  // namespace game::menuscreen
