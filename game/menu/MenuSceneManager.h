#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class TimeManager;

namespace game {

class DailyLoginManager;
class QuestManager;
class ShopItem;

// The menu scene's controller, on the scene object "MenuSceneManager": the level list, the
// three screens and their switch buttons, the two reward panels and their markers, the ball-
// skin shop, the gold display with the gift and the video offer, the sound switch and quit.
// Link fields are set by the scene content; a link the content leaves empty is skipped.
class MenuSceneManager : public engine::Component {
  public:
    static constexpr const char* SceneName = "MenuScene";

    DailyLoginManager* dailyLoginManager = nullptr;
    QuestManager* questManager = nullptr;
    std::vector<engine::Image*> ColoringList;  // tinted with the accent colour
    std::vector<engine::Image*> GradientList;  // given the "Bg_Gradient" picture

    // ---- level list ----
    engine::GameObject* LevelsContainer = nullptr;  // the scroll view's content
    // Template names. A level button: Button and Image on the root, the overlay image on
    // child 0, the lock marker on child 2, the number in the first Text below the root.
    std::string LevelRow = "LevelRow";
    std::string LevelButton = "LevelButton";
    std::string LevelsComingSoon = "LevelsComingSoon";
    static constexpr engine::Color LevelButton_BlurCompleted =
        engine::Color::FromBytes(0, 0, 0, 65);
    static constexpr engine::Color LevelButton_BlurNew = engine::Color::FromBytes(0, 0, 0, 20);
    static constexpr int LevelsPerRow = 5;
    // How far below the top of the list the newest level is scrolled to (reference units).
    static constexpr float ScrollTargetOffset = 540;

    // Parameters: int "CurrentMenu" (0 levels, 1 shop, 2 rewards), bools "NotifyDaily" and
    // "NotifyQuests", triggers "GetGoldPlus" and "VideoAdPlus".
    engine::Animator* Menu_Animator = nullptr;

    // ---- gold ----
    engine::Text* GoldText = nullptr;
    engine::GameObject* GetGoldContainer = nullptr;
    engine::GameObject* RewardedAdButton = nullptr;
    TimeManager* timeManager = nullptr;

    // ---- sound, screens ----
    engine::AudioSource* AudioSource_Click = nullptr;
    engine::GameObject* SoundIcon_On = nullptr;
    engine::GameObject* SoundIcon_Off = nullptr;
    engine::GameObject* MenuCanvasGO = nullptr;
    int CurrentMenu = 0;
    std::vector<engine::GameObject*> SwitchMenuButtons;  // children 0 and 1: the selected look
    static constexpr int ScreenCount = 3;

    // ---- shop ----
    std::vector<ShopItem*> ShopItemList;
    engine::GameObject* ShopRowContainerGO = nullptr;
    std::string ShopItemPrefab = "ShopItem";
    std::string ShopRowPrefab = "ShopRow";
    std::vector<engine::SpriteRef> SkinImageList;
    static constexpr int ShopItemsPerRow = 2;

    // ---- panels and markers ----
    bool Notify_DailyLogin = false;
    engine::GameObject* DailyLoginContainerGO = nullptr;
    bool Notify_Quest = false;
    engine::GameObject* QuestContainerGO = nullptr;
    engine::GameObject* NotifyDailyGO1 = nullptr;
    engine::GameObject* NotifyDailyGO2 = nullptr;
    engine::GameObject* NotifyQuestsGO1 = nullptr;
    engine::GameObject* NotifyQuestsGO2 = nullptr;

    engine::AudioSource* AudioSourceExtra = nullptr;
    std::shared_ptr<engine::AudioClip> AudioClipPurchase;
    std::shared_ptr<engine::AudioClip> AudioClipCompleted;
    engine::Animator* GetGoldAnimator = nullptr;  // trigger "GetGold"
    engine::GameObject* AdPopUpContainer = nullptr;

    static constexpr float FirstPlayDelay = 1.0f;  // seconds before a new player's level 1

    void Start() override;
    void Update() override;

    void StartFunctions();
    void LoadLevel(int lvl);
    void SwitchMenuTo(int menu);
    void OpenCloseDailyLogin(bool open);
    void OpenCloseQuestContainer(bool open);
    void CheckForNotifications();
    void Main_Sound();
    void Main_UpdateSound();
    void PlayClickSound();
    void PlaySound(int clipIndex);  // 0 purchase, any other: reward collected
    void Main_QuitButton();

    // ---- shop ----
    void Shop_UpdateSkins();

    // ---- gold rewards ----
    void UpdateGoldUI();
    bool CheckIfGetGoldReady();
    void GetGold();
    void CheckIfRewardedAdReady();
    void AdPopUp_OpenClose(bool open);
    void ShowRewardedAd();
    void RewardedAdEarned();
    void InterstitialUpdate();

    // The level rows built, the level buttons in level order, and the one scrolled to.
    const std::vector<engine::GameObject*>& LevelButtons() const { return levelButtons_; }
    engine::GameObject* ScrollTarget() const { return scrollTarget_; }

  private:
    static void Show(engine::GameObject* object, bool show);
    void CreateLevelsUI();
    void ScrollToLatestLevel(engine::RectTransform* target);
    engine::Routine PlayedALevelCheck(float secs);
    void ResizeSwitchMenuButtons();
    void UpdateSwitchMenuVisuals();
    void Shop_SetSkins();
    void SetTheColors();
    void ApplyTheBgGradient();

    std::vector<engine::GameObject*> levelButtons_;
    engine::GameObject* scrollTarget_ = nullptr;
};

}  // namespace game
