/*
 * Runs the menu's level list and the ways into a level, and checks the screen switch, the sound
 * switch and the Escape key. A test sets the saved state in the function given to the launch call,
 * because the buttons, locks and scroll position are built from it at launch. LevelBallCount
 * decides how many buttons there are, LatestLevel which of them are open. Scene changes are
 * requested first and take effect in a later frame, so RunFrame comes before the check of the
 * active scene's name.
 */
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/play/PlaySceneManager.h"
#include "tests/game/menu/MenuFixture.h"

using engine::GameObject;

namespace {
// One entry per level, each with 10 balls. Only the length matters here, as the menu makes one
// button per entry.
std::shared_ptr<BallCounts> Levels(int n) {
    return std::make_shared<BallCounts>(n, 10);
}
// The overlay is a button's child 0 and the lock, read below, its child 2. Both helpers go by
// position, so reordering a button's children breaks them.
engine::Color OverlayOf(GameObject* button) {
    return button->GetChild(0)->GetComponent<engine::Image>()->color;
}
bool LockShown(GameObject* button) {
    return button->GetChild(2)->activeSelf();
}
}  // namespace

TEST_F(MenuTest, LevelButtonsShowCompletedNewestAndLockedLevels) {
    struct Case {
        const char* name;
        int latest;
        int scrollTarget;  // level scrolled to
    };
    // The scroll target is LatestLevel held within 1 to 12: 15 scrolls to 12 and 0 scrolls to 1.
    const Case cases[] = {
        {"a new game", 1, 1},
        {"in the middle", 7, 7},
        {"at the last level", 12, 12},
        {"past the last level (a longer level set's save)", 15, 12},
        {"below the first level (a damaged save)", 0, 1},
    };
    const auto completed = game::MenuSceneManager::LevelButton_BlurCompleted;
    const auto fresh = game::MenuSceneManager::LevelButton_BlurNew;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchReturning([&] {
            Informations::LevelBallCount = Levels(12);
            Informations::LatestLevel = c.latest;
        });
        const auto& buttons = menu->LevelButtons();
        ASSERT_EQ(buttons.size(), 12u);
        for (int n = 1; n <= 12; ++n) {
            SCOPED_TRACE(n);
            GameObject* b = buttons[n - 1];
            EXPECT_EQ(b->GetComponentInChildren<engine::Text>(true)->text(), std::to_string(n));
            // With latest 7, levels 1 to 6 have the completed overlay, 7 the new one and no lock,
            // and 8 to 12 the new one with a lock. With latest 0 every level is locked, level 1
            // included; with 15 all twelve are completed.
            EXPECT_EQ(OverlayOf(b), n < c.latest ? completed : fresh);
            EXPECT_EQ(LockShown(b), n > c.latest);
        }
        EXPECT_EQ(menu->ScrollTarget(), buttons[c.scrollTarget - 1]);
    }
}

TEST_F(MenuTest, TwelveLevelsMakeRowsOfFiveFiveAndTwoAndThenTheClosingCard) {
    LaunchReturning([] { Informations::LevelBallCount = Levels(12); });
    GameObject* container = menu->LevelsContainer;
    ASSERT_NE(container, nullptr);
    std::vector<int> perRow;
    GameObject* last = nullptr;
    // GetChild returns null past the end, which stops the loop. The closing card holds no level
    // button, so it is remembered as the last child but adds no row to the counts.
    for (int i = 0; GameObject* child = container->GetChild(i); ++i) {
        last = child;
        int buttons = 0;
        for (GameObject* b : menu->LevelButtons()) buttons += b->parent() == child;
        if (buttons > 0) perRow.push_back(buttons);
    }
    EXPECT_EQ(perRow, (std::vector<int>{5, 5, 2}));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->name(), "LevelsComingSoon");
}

TEST_F(MenuTest, AClickOpensAnUnlockedLevelAndALockedOneDoesNothing) {
    LaunchReturning([] { Informations::LatestLevel = 2; });
    const auto& buttons = menu->LevelButtons();
    Click(buttons[2]);  // level 3: locked
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MenuScene");
    // The click sound belongs to a successful tap, so silence shows that the lock stopped the tap
    // before anything happened.
    EXPECT_FALSE(menu->AudioSource_Click->isPlaying());
    Click(buttons[1]);
    eng->RunFrame();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "PlayScene");
    EXPECT_EQ(Informations::CurrentLevelInt, 2);
    ASSERT_TRUE(Informations::LoadedLevel);
    EXPECT_FALSE(Informations::LoadedLevel->empty());
}

TEST_F(MenuTest, TheNewestLevelIsScrolledIntoViewAndTheTopOfTheListStaysPut) {
    // Early levels: the list starts at its top.
    LaunchReturning([] { Informations::LatestLevel = 2; });
    auto* content = menu->LevelsContainer->GetComponent<engine::RectTransform>();
    EXPECT_EQ(content->anchoredPosition().y, 0);

    // A late level: scrolled down to it, and it is inside the list's view.
    LaunchReturning([] { Informations::LatestLevel = 40; });
    // Fetched again because the second launch has its own menu and list; the pointer from the
    // first launch must not be used here.
    content = menu->LevelsContainer->GetComponent<engine::RectTransform>();
    EXPECT_GT(content->anchoredPosition().y, 0);
    eng->RunFrame();
    engine::RectTransform* view = content->parentRect();
    // Both rectangles are in world space, so the button's centre can be compared with the view
    // even though the button sits deeper in the hierarchy.
    const engine::Rect seen = view->worldRect();
    const engine::Vec2 target =
        menu->ScrollTarget()->GetComponent<engine::RectTransform>()->worldRect().center();
    EXPECT_TRUE(seen.Contains(target));
    // A click there plays it.
    Click(menu->ScrollTarget());
    eng->RunFrame();
    EXPECT_EQ(Informations::CurrentLevelInt, 40);
}

TEST_F(MenuTest, ANewPlayerIsTakenIntoLevelOneAfterASecondOnceAGame) {
    Launch();
    EXPECT_FALSE(Informations::PlayedALevel);
    // 0.9 s is just short of the one-second delay; the 0.2 s that follow bring it to 1.1 s and
    // over the limit.
    RunGameSeconds(0.9);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MenuScene");
    RunGameSeconds(0.2);
    eng->RunFrame();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "PlayScene");
    EXPECT_EQ(Informations::CurrentLevelInt, 1);
    EXPECT_FALSE(Informations::CurrentlyInMenuScene);

    // The level's "menu" leads back; the menu does not send the player off again.
    auto* play =
        engine::GameObject::Find("PlaySceneManager")->GetComponent<game::PlaySceneManager>();
    play->PauseMenu_MenuQuestionYes();
    eng->RunFrame();
    eng->RunFrame();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MenuScene");
    EXPECT_TRUE(Informations::CurrentlyInMenuScene);
    // Twice the delay, so a second automatic start would have happened by now.
    RunGameSeconds(2);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MenuScene");
    // The next launch starts from what was saved, so the played flag has to be written out first.
    ASSERT_TRUE(SaveManager::SaveGame().ok);

    // Next start: the flag was saved, the menu stays.
    Launch();
    EXPECT_TRUE(Informations::PlayedALevel);
    RunGameSeconds(2);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MenuScene");
}

TEST_F(MenuTest, ANewPlayerWhoPicksLevelOneFirstIsNotSentThereAgain) {
    Launch();
    // Picking the level by hand has to count as having played. If it did not, the two seconds
    // after the return to the menu would be enough for the automatic start to fire.
    Click(menu->LevelButtons()[0]);
    eng->RunFrame();
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "PlayScene");
    engine::SceneManager::LoadScene("MenuScene");
    eng->RunFrame();
    RunGameSeconds(2);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MenuScene");
}

TEST_F(MenuTest, ScreenSwitchesAndTheSoundSwitch) {
    LaunchReturning({});
    // A switch button counts as selected only when its first two children are both active.
    auto selected = [&](int i) {
        return menu->SwitchMenuButtons[i]->GetChild(0)->activeSelf() &&
               menu->SwitchMenuButtons[i]->GetChild(1)->activeSelf();
    };
    EXPECT_EQ(menu->CurrentMenu, 0);
    EXPECT_TRUE(selected(0));
    EXPECT_FALSE(selected(1));
    // The screen already shown: no click, no change.
    menu->SwitchMenuTo(0);
    EXPECT_FALSE(menu->AudioSource_Click->isPlaying());
    Click(menu->SwitchMenuButtons[1]);
    EXPECT_EQ(menu->CurrentMenu, 1);
    EXPECT_TRUE(selected(1));
    EXPECT_FALSE(selected(0));
    EXPECT_TRUE(menu->AudioSource_Click->isPlaying());
    // An index beyond the screens is ignored, and the current screen stays 1.
    menu->SwitchMenuTo(7);  // no such screen
    EXPECT_EQ(menu->CurrentMenu, 1);

    // Off: no click, and saved; on again: one click.
    menu->AudioSource_Click->Stop();
    // The click of the screen switch was stopped just before, as it would otherwise still be
    // playing and hide whether this call made a sound.
    menu->Main_Sound();
    EXPECT_FALSE(Informations::SoundOn);
    EXPECT_FALSE(menu->AudioSource_Click->isPlaying());
    EXPECT_TRUE(Shown(menu->SoundIcon_Off));
    EXPECT_FALSE(Shown(menu->SoundIcon_On));
    // No SaveGame call comes before this launch, so the setting has to be stored without one.
    Launch();
    EXPECT_FALSE(Informations::SoundOn);
    EXPECT_TRUE(Shown(menu->SoundIcon_Off));
    menu->Main_Sound();
    EXPECT_TRUE(menu->AudioSource_Click->isPlaying());
}

TEST_F(MenuTest, EscapeClosesTheTopmostPopUpOnly) {
    LaunchReturning({});
    menu->OpenCloseDailyLogin(true);
    menu->OpenCloseQuestContainer(true);
    // The quest pop-up was opened second and lies on top, so it goes first. One key press closes
    // one pop-up, and each press needs its own frame to be handled.
    engine::Input::InjectKeyDown(engine::Key::Escape);
    eng->RunFrame();
    EXPECT_FALSE(Shown(menu->QuestContainerGO));
    EXPECT_TRUE(Shown(menu->DailyLoginContainerGO));
    engine::Input::InjectKeyDown(engine::Key::Escape);
    eng->RunFrame();
    EXPECT_FALSE(Shown(menu->DailyLoginContainerGO));
    // With nothing left to close, the key neither quits the game nor leaves the menu.
    engine::Input::InjectKeyDown(engine::Key::Escape);
    eng->RunFrame();
    EXPECT_FALSE(engine::Application::QuitRequested());
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MenuScene");
}

TEST_F(MenuTest, ALevelWhoseFileIsMissingStaysInTheMenuWithAClearError) {
    // One level more in the list than there are files.
    LaunchReturning([] {
        const int files = static_cast<int>(Informations::LevelBallCount->size());
        Informations::LevelBallCount = Levels(files + 1);
        // The extra level is also made the latest one, so it is unlocked and only its missing file
        // can keep it from opening.
        Informations::LatestLevel = files + 1;
    });
    const int missing = static_cast<int>(menu->LevelButtons().size());
    // The capture has to exist before LoadLevel runs, or the error would be logged without being
    // seen.
    engine::LogCapture log;
    menu->LoadLevel(missing);
    eng->RunFrame();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MenuScene");
    EXPECT_TRUE(log.Contains("Level " + std::to_string(missing) + " cannot be played",
                             engine::LogLevel::Error));
}
