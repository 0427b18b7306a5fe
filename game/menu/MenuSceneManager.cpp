// The menu's start sequence, the level list, the screens, the reward panels with their
// markers, and the sounds.
#include "game/menu/MenuSceneManager.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/menu/DailyLoginManager.h"
#include "game/menu/MenuObjects.h"
#include "game/menu/QuestManager.h"
#include "game/play/LevelStarter.h"
#include "game/state/Informations.h"
#include "game/state/SaveManager.h"

namespace game {

using engine::GameObject;

void MenuSceneManager::Show(GameObject* object, bool show) {
    menuobjects::Show(object, show);
}

void MenuSceneManager::Start() {
    StartFunctions();
}

void MenuSceneManager::Update() {
    // Escape (a phone's back key) closes the topmost pop-up; with none open it does nothing:
    // leaving the game stays the quit button's job.
    if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
    // The order of the tests below decides which pop-up counts as topmost: the ad pop-up, then the
    // quests, then the login calendar. One press closes one pop-up at most, so with two open a
    // second press is needed.
    auto open = [](GameObject* o) { return o && o->activeSelf(); };
    if (open(AdPopUpContainer))
        AdPopUp_OpenClose(false);
    else if (open(QuestContainerGO))
        OpenCloseQuestContainer(false);
    else if (open(DailyLoginContainerGO))
        OpenCloseDailyLogin(false);
}

void MenuSceneManager::StartFunctions() {
    Informations::CurrentlyInMenuScene = true;
    CreateLevelsUI();
    Shop_SetSkins();
    UpdateGoldUI();
    Main_UpdateSound();
    CheckIfRewardedAdReady();
    // Runs beside the rest of the start sequence: the wait inside it does not hold up the calls
    // below.
    StartCoroutine(PlayedALevelCheck(FirstPlayDelay));
    ResizeSwitchMenuButtons();
    if (dailyLoginManager) dailyLoginManager->LoadTheDailyLogin();
    if (questManager) questManager->LoadTheQuests();
    // Comes after both panels are loaded, so the markers reflect the login day and the quests as
    // they stand now.
    CheckForNotifications();
    SetTheColors();
    ApplyTheBgGradient();
}

// ---- level list ----

void MenuSceneManager::CreateLevelsUI() {
    // These pointers belong to an earlier build of the list, so they are dropped before anything
    // else, even if there is no container.
    levelButtons_.clear();
    scrollTarget_ = nullptr;
    if (!LevelsContainer) return;
    const int levels =
        Informations::LevelBallCount ? static_cast<int>(Informations::LevelBallCount->size()) : 0;
    // With 50 levels, a latest level of 80 scrolls to 50 and one of 0 scrolls to 1. The upper
    // bound is at least 1 because clamp needs ordered bounds even when there are no levels. Only
    // scrolling uses the clamped number; the look of the buttons below follows the unclamped one.
    const int latest = Informations::LatestLevel;
    // A save from a longer level set (or a damaged one) still scrolls to a level it has.
    const int target = std::clamp(latest, 1, std::max(levels, 1));
    GameObject* row = nullptr;
    int rowCounter = 0;
    for (int n = 1; n <= levels; ++n) {
        // Counts the free places left in the row. It starts at 0, so the first level makes the
        // first row, and no row is made when there are no levels.
        if (rowCounter <= 0) {
            row = engine::Templates::Instantiate(LevelRow, LevelsContainer);
            rowCounter = LevelsPerRow;
        }
        GameObject* button = engine::Templates::Instantiate(LevelButton, row);
        levelButtons_.push_back(button);
        // The number is captured by value, so each button keeps its own level after the loop has
        // moved on.
        if (auto* b = button->GetComponent<engine::Button>())
            b->onClick.AddListener([this, n] { LoadLevel(n); });
        if (auto* label = button->GetComponentInChildren<engine::Text>(true))
            label->SetText(std::to_string(n));
        if (auto* face = button->GetComponent<engine::Image>())
            face->SetColor(Informations::CorrectColorLighter);
        // The button template's child order matters: child 0 is the tinted overlay and child 2 is
        // shown on locked levels.
        GameObject* overlayObject = button->GetChild(0);
        engine::Image* overlay =
            overlayObject ? overlayObject->GetComponent<engine::Image>() : nullptr;
        Show(button->GetChild(2), false);
        // The new-level tint is the default. With a latest level of 5, buttons 1 to 4 get the
        // completed tint, 5 keeps the default, and 6 onwards keep it too but also show child 2.
        if (overlay) overlay->SetColor(LevelButton_BlurNew);
        if (n < latest) {
            if (overlay) overlay->SetColor(LevelButton_BlurCompleted);
        } else if (n > latest) {
            Show(button->GetChild(2), true);
        }
        if (n == target) scrollTarget_ = button;
        --rowCounter;
    }
    // Added after the loop so that it stands below the last row; it appears even when there are no
    // levels.
    engine::Templates::Instantiate(LevelsComingSoon, LevelsContainer);
    ScrollToLatestLevel(scrollTarget_ ? scrollTarget_->GetComponent<engine::RectTransform>()
                                      : nullptr);
}

void MenuSceneManager::ScrollToLatestLevel(engine::RectTransform* target) {
    if (!LevelsContainer || !target) return;
    engine::ScrollRect* scroll = nullptr;
    // Climbs from the container's parent and stops at the nearest scroll view, so the content may
    // put other objects between the two.
    for (GameObject* o = LevelsContainer->parent(); o && !scroll; o = o->parent())
        scroll = o->GetComponent<engine::ScrollRect>();
    auto* content = LevelsContainer->GetComponent<engine::RectTransform>();
    if (!scroll || !content) return;
    // The buttons were created just now, so the layout has to be brought up to date before their
    // rectangles are read; otherwise the distance below would come from positions not yet laid
    // out.
    engine::Canvas::ForceUpdateCanvases();
    // The newest level stands that far below the top of the list, the levels before it above;
    // near either end the list stops at its edge rather than spring back.
    const engine::Rect contentRect = content->worldRect();
    const engine::Rect targetRect = target->worldRect();
    // The world's y axis points up, so this is the distance from the content's top edge down to
    // the target's centre. With the top at 0, a target centre at -600 and an offset of 200, y
    // becomes 600 and then 400.
    float y = contentRect.y + contentRect.height - targetRect.center().y;
    y = std::max(y - ScrollTargetOffset, 0.0f);
    engine::RectTransform* view =
        scroll->viewport ? scroll->viewport : scroll->GetComponent<engine::RectTransform>();
    // The list can move only as far as the content is taller than the view: content of 1000 in a
    // view of 700 limits y to 300. Content shorter than the view gives a limit of 0, so the list
    // stays at the top.
    if (view) y = std::min(y, std::max(contentRect.height - view->rect().height, 0.0f));
    content->SetAnchoredPosition({content->anchoredPosition().x, y});
    // Any speed left from earlier scrolling would carry the list away from the position just set.
    scroll->StopMovement();
}

void MenuSceneManager::LoadLevel(int lvl) {
    // The latest level itself is open; only higher numbers are refused, and without a click sound.
    if (Informations::LatestLevel < lvl) return;  // locked: silently ignored
    PlayClickSound();
    // A level whose file is missing or broken is not opened: the menu stays and says why.
    const std::string error = LevelStarter::PrepareLevel(lvl);
    if (!error.empty()) {
        engine::Log::Error("Level " + std::to_string(lvl) + " cannot be played: " + error);
        return;
    }
    // A new player who picks level 1 before the menu does has played a level all the same:
    // the menu must not send them off again on their way back.
    Informations::PlayedALevel = true;
    // Reached only once PrepareLevel has succeeded, so the play scene never opens for a level that
    // failed to prepare.
    engine::SceneManager::LoadScene("PlayScene");
}

// Sends a new player into level 1 after a delay. If a level was already played, it ends before
// waiting.
engine::Routine MenuSceneManager::PlayedALevelCheck(float secs) {
    if (Informations::PlayedALevel) co_return;
    co_await engine::Wait(secs);
    // Set before LoadLevel, which returns early if level 1 cannot be prepared. The menu then stays
    // open and does not try again on its next start.
    Informations::PlayedALevel = true;
    LoadLevel(1);
}

// ---- screens ----

void MenuSceneManager::ResizeSwitchMenuButtons() {
    if (!MenuCanvasGO) return;
    auto* canvasRect = MenuCanvasGO->GetComponent<engine::RectTransform>();
    if (!canvasRect) return;
    // Three buttons share the canvas width less 12 units: a canvas 1092 wide gives 360 to each.
    const float width = (canvasRect->rect().width - 12) / 3;
    for (GameObject* button : SwitchMenuButtons) {
        auto* r = button ? button->GetComponent<engine::RectTransform>() : nullptr;
        // Only the width changes; each button keeps its own height.
        if (r) r->SetSize({width, r->rect().height});
    }
}

void MenuSceneManager::SwitchMenuTo(int menu) {
    // Choosing the current screen again does nothing, not even a click sound. Numbers outside the
    // range are ignored the same way.
    if (menu == CurrentMenu || menu < 0 || menu >= ScreenCount) return;
    PlayClickSound();
    if (Menu_Animator) Menu_Animator->SetInteger("CurrentMenu", menu);
    CheckIfRewardedAdReady();
    // Must be set before UpdateSwitchMenuVisuals, which reads it to find the button to highlight.
    CurrentMenu = menu;
    UpdateSwitchMenuVisuals();
}

void MenuSceneManager::UpdateSwitchMenuVisuals() {
    // Clears the highlight on all buttons first, so the previous screen's number need not be
    // known. Children 0 and 1 of a button form its highlight.
    for (GameObject* button : SwitchMenuButtons) {
        if (!button) continue;
        Show(button->GetChild(0), false);
        Show(button->GetChild(1), false);
    }
    // The button list comes from the scene content and may be shorter than the number of screens;
    // a screen without a button simply gets no highlight.
    if (CurrentMenu < 0 || CurrentMenu >= static_cast<int>(SwitchMenuButtons.size())) return;
    if (GameObject* selected = SwitchMenuButtons[CurrentMenu]) {
        Show(selected->GetChild(0), true);
        Show(selected->GetChild(1), true);
    }
}

// ---- panels and markers ----

void MenuSceneManager::OpenCloseDailyLogin(bool open) {
    PlayClickSound();
    Show(DailyLoginContainerGO, open);
    // The date may have changed since the menu started, so the entries are brought up to date on
    // each opening. Closing needs no refresh.
    if (open && dailyLoginManager) dailyLoginManager->UpdateVisuals();
}

void MenuSceneManager::OpenCloseQuestContainer(bool open) {
    PlayClickSound();
    Show(QuestContainerGO, open);
    // Follows Show, so the layout is rebuilt while the panel is active.
    if (open && questManager) questManager->ForceRebuildLayout();
}

void MenuSceneManager::CheckForNotifications() {
    // The managers decide first: the login manager writes Notify_DailyLogin, which is read further
    // down. Then all markers are switched off and only those with a waiting reward come back on,
    // so a marker disappears once its reward is collected. Without a login manager, that flag
    // keeps its last value.
    if (dailyLoginManager) dailyLoginManager->CheckForNotifications();
    if (questManager) questManager->CheckForNotifications();
    for (GameObject* marker : {NotifyDailyGO1, NotifyDailyGO2, NotifyQuestsGO1, NotifyQuestsGO2})
        Show(marker, false);
    if (Menu_Animator) {
        Menu_Animator->SetBool("NotifyDaily", false);
        Menu_Animator->SetBool("NotifyQuests", false);
    }
    if (Notify_DailyLogin) {
        Show(NotifyDailyGO1, true);
        Show(NotifyDailyGO2, true);
        if (Menu_Animator) Menu_Animator->SetBool("NotifyDaily", true);
    }
    if (Notify_Quest) {
        Show(NotifyQuestsGO1, true);
        Show(NotifyQuestsGO2, true);
        if (Menu_Animator) Menu_Animator->SetBool("NotifyQuests", true);
    }
}

// ---- sound, quit ----

void MenuSceneManager::Main_Sound() {
    Informations::SoundOn = !Informations::SoundOn;
    // The icons follow the flag, so they are updated after it has been flipped. The save keeps the
    // choice for later sessions.
    Main_UpdateSound();
    PlayClickSound();  // heard only when the sound has just come on
    SaveManager::SaveGame();
}

void MenuSceneManager::Main_UpdateSound() {
    // The two icons get opposite states, so one of them is shown at a time.
    Show(SoundIcon_On, Informations::SoundOn);
    Show(SoundIcon_Off, !Informations::SoundOn);
}

void MenuSceneManager::PlayClickSound() {
    if (Informations::SoundOn && AudioSource_Click) AudioSource_Click->Play();
}

void MenuSceneManager::PlaySound(int clipIndex) {
    if (!Informations::SoundOn || !AudioSourceExtra) return;
    // Index 0 picks the purchase sound and every other number the completed sound; the login
    // calendar passes 1 when a reward is collected.
    const auto& clip = clipIndex == 0 ? AudioClipPurchase : AudioClipCompleted;
    if (clip) AudioSourceExtra->PlayOneShot(clip);
}

void MenuSceneManager::Main_QuitButton() {
    engine::Application::Quit();
}

// ---- colour theme ----

void MenuSceneManager::SetTheColors() {
    // Uses the theme's base colour, while level buttons and calendar entries take the lighter one.
    // Empty places in the list are skipped.
    for (engine::Image* image : ColoringList)
        if (image) image->SetColor(Informations::CorrectColor);
}

void MenuSceneManager::ApplyTheBgGradient() {
    // Replaces only the sprite and leaves the colour alone, so an image that is also in
    // ColoringList keeps the tint set by SetTheColors.
    for (engine::Image* image : GradientList)
        if (image) image->sprite = engine::Sprite::Load("images/Bg_Gradient");
}

}  // namespace game
