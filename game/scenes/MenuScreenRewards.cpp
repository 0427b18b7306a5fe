// The rewards screen: big cards that open the daily login and quest panels (each with its
// marker), and the free-gold card whose gift and video buttons are offered while the top bar
// offers them.
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/menu/MenuSceneManager.h"
#include "game/scenes/MenuScreenParts.h"
#include "game/scenes/MenuScreenStatus.h"
#include "game/scenes/PlayScreenTheme.h"
#include "game/scenes/PlayScreenWidgets.h"
#include "game/startup/RewardTimers.h"

namespace game::menuscreen {

using namespace playscreen;
using engine::GameObject;

namespace {

// The 1080-wide screen less the 40 units that "Cards" leaves free at each side.
constexpr float kCardWidth = 1000;
constexpr float kCardHeight = 300;
// The plate spans -465 to -275, which leaves 25 units before the words.
constexpr float kTextLeft = -250;  // where the cards' words start, right of the icon plate
constexpr engine::Color kGiftFace = engine::Color::FromBytes(0x3A, 0x9E, 0x08);

struct Card {
    GameObject* object;
    engine::Text* detail;
};

// A deep violet card with a neon rim, an icon on a round plate at the left, a title and a
// line of detail.
Card AddCard(GameObject* parent, const char* name, float height, engine::Color glow,
             engine::Color plateFace, const char* icon, const char* title, const char* detail,
             std::function<void()> onClick) {
    GameObject* o;
    // With a handler the whole card is a button; without one (nullptr makes an empty function) it
    // is a plain image, and clicks are left to the buttons placed on it. The corner scale is 0.5
    // in both cases and on the rim, so the outlines match.
    if (onClick) {
        engine::Button* button = AddButton(parent, name, Centered({0, 0}, {kCardWidth, height}),
                                           {art::kPanel, kPanel, true}, std::move(onClick));
        static_cast<engine::Image*>(button->targetGraphic)->pixelsPerUnitMultiplier = 0.5f;
        button->pressedScale = 0.97f;
        o = &button->gameObject();
    } else {
        ImageLook face = Pill(0.5f);
        face.color = kPanel;
        o = &AddImage(parent, name, Centered({0, 0}, {kCardWidth, height}), face)->gameObject();
    }
    ImageLook rim;
    rim.sprite = art::kPanelOutline;
    rim.color = glow;
    rim.sliced = true;
    rim.sliceScale = 0.5f;
    AddImage(o, "Rim", Fill(-6, -6, -6, -6), rim);
    const float top = height * 0.5f;
    ImageLook plate;
    plate.sprite = art::kButtonRound;
    plate.color = plateFace;
    // Measured from the top edge, like the words: in a 300-high card the plate is centred (y 0),
    // in the 420-high one it moves up to y 60 and leaves the bottom free for buttons.
    engine::Image* p = AddImage(o, "Plate", Centered({-370, top - 150}, {190, 190}), plate);
    AddIcon(&p->gameObject(), "Icon", icon, {0, 6}, 112);
    TextLook big;
    big.size = 66;
    big.bold = true;
    big.alignment = engine::TextAnchor::MiddleLeft;
    big.minSize = 44;
    constexpr float kTextWidth = 620;
    // The box is placed by its middle: -250 + 310 = 60, so the words run from -250 to 370 and end
    // short of the arrow, which starts at 388.
    const float x = kTextLeft + kTextWidth * 0.5f;
    AddText(o, "Title", At({0.5f, 1}, {x, -60}, {kTextWidth, 90}), title, big);
    TextLook line;
    line.size = 42;
    line.color = kTextSoft;
    line.alignment = engine::TextAnchor::MiddleLeft;
    line.minSize = 28;
    return {o, AddText(o, "Detail", At({0.5f, 1}, {x, -150}, {kTextWidth, 60}), detail, line)};
}

// An arrow at the right of a card that opens a panel, and its marker, hidden.
GameObject* AddOpener(GameObject* card) {
    AddIcon(card, "Arrow", art::kNext, {420, 0}, 64, kTextSoft);
    // Centred 24 units in from the top right corner, so the 72-wide dot sticks out 12 past both
    // edges. It assumes a card of kCardHeight. The state machine finds it as "Notify" below the
    // card, so both names must match the paths in MenuScreenParts.h.
    GameObject* marker = &AddIcon(card, "Notify", art::kNotifyDot,
                                  {kCardWidth * 0.5f - 24, kCardHeight * 0.5f - 24}, 72)
                              ->gameObject();
    marker->SetActive(false);
    return marker;
}

// A button of the free-gold card that stands for one of the top bar's.
void AddMirror(MenuBuild& build, GameObject* card, const char* name, float x, engine::Color face,
               const char* icon, const std::string& caption, std::function<void()> onClick,
               GameObject* MenuSceneManager::*control) {
    engine::Button* button = AddCaptionButton(card, name, At({0.5f, 0}, {x, 40}, {400, 130}), face,
                                              icon, caption, std::move(onClick));
    auto* look = button->gameObject().AddComponent<engine::CanvasGroup>();
    // Stores which controller member to look at, not its present value: the screens are built
    // before the top bar, so the control it stands for is not there yet.
    build.status->mirrors.push_back({button, look, control});
}

}  // namespace

void BuildRewardsScreen(MenuBuild& build, GameObject* screen) {
    MenuSceneManager& c = build.controller;
    AddScreenTitle(screen, "REWARDS", "Come back each day for more gold");
    // On a 1920-high canvas this leaves 1920 - 410 - 226 = 1284 units, and the cards need 300 +
    // 300 + 420 + 2 * 40 = 1100. A taller card or a fourth one has to fit in the remaining 184.
    GameObject* cards = Node(screen, "Cards", Fill(40, kContentBottom, 40, kContentTop + 20));
    auto* layout = cards->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 40;
    layout->childAlignment = engine::TextAnchor::UpperCenter;

    // The handler holds the controller by reference, so the controller must outlive the card. The
    // day shown here is a starting text; the status component gets the line below to keep it
    // current.
    Card daily = AddCard(cards, "DailyCard", kCardHeight, kCyan, kGoButton, art::kCalendar,
                         "DAILY REWARDS", "Day 1 of 30", [&c] { c.OpenCloseDailyLogin(true); });
    build.status->dayCounters.push_back(daily.detail);
    c.NotifyDailyGO2 = AddOpener(daily.object);

    Card quests = AddCard(cards, "QuestCard", kCardHeight, kViolet, kViolet, art::kQuest, "QUESTS",
                          "", [&c] { c.OpenCloseQuestContainer(true); });
    build.status->questGoal = quests.detail;
    c.NotifyQuestsGO2 = AddOpener(quests.object);

    // Built from the timers' own constants, so the card's wording follows when the intervals
    // change.
    const std::string every = "A gift every " + std::to_string(RewardTimers::GiftMinutes) +
                              " min, a video every " + std::to_string(RewardTimers::VideoMinutes);
    Card gold = AddCard(cards, "FreeGoldCard", 420, kGoldLight, kGold, art::kCoin, "FREE GOLD",
                        every.c_str(), nullptr);
    // The amounts in both captions are fixed text, so they must be kept in step with the rewards
    // by hand. The gift is taken at once, while the video button first opens the offer's pop-up.
    // At x -215 and 215 the 400-wide buttons leave 30 units between them.
    AddMirror(
        build, gold.object, "GiftButton", -215, kGiftFace, art::kGift, "+50", [&c] { c.GetGold(); },
        &MenuSceneManager::GetGoldContainer);
    AddMirror(
        build, gold.object, "VideoButton", 215, kLeaveButton, art::kVideo, "+150",
        [&c] { c.AdPopUp_OpenClose(true); }, &MenuSceneManager::RewardedAdButton);
}

}  // namespace game::menuscreen
