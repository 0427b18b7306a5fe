// Play scene set-up and the round cycle.
#include "game/play/PlaySceneManager.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/AdOverlayView.h"
#include "game/board/Ball.h"
#include "game/board/BlockManager.h"
#include "game/board/ObjectPooler.h"
#include "game/play/LevelStarter.h"
#include "game/state/Counters.h"
#include "game/state/DailyQuestDay.h"
#include "game/state/Informations.h"
#include "game/state/SaveManager.h"

namespace game {

using engine::GameObject;
using engine::Vec3;

namespace {
// A level-end panel has flown in and settled by then (its longest intro is 0.9 s).
constexpr float kPanelSettled = 1.0f;
// The board's controls hidden through the last volley are drawn again by then.
constexpr float kControlsBack = 0.1f;
}  // namespace

void PlaySceneManager::Show(GameObject* object, bool show) {
    if (object) object->SetActive(show);
}

void PlaySceneManager::Awake() {
    Informations::CurrentlyInMenuScene = false;
    objectPooler = GetComponent<ObjectPooler>();
    blockManager = GetComponent<BlockManager>();
    LaunchPoint = GameObject::Find("LaunchPoint");
    Balls = GameObject::Find("Balls");
    LaunchPointCircle = GameObject::Find("LaunchPointCircle");
    TrajectoryPointPool = GameObject::Find("TrajectoryPointPool");
    if (GameObject* label = GameObject::Find("BallCountText"))
        BallCountText = label->GetComponent<engine::TextMesh>();
    Trajectory_PointsArray = {};
    Trajectory_BouncePointsArray = {};
    CurrentlyMovingBallList.clear();
    CurrentlyMovingBallList.reserve(MaxBallCount + 1);
    FastForward_Timer = FastForward_FixedTime;
    if (LaunchPoint) LaunchPos = LaunchPoint->transform().position().xy();
    if (PlaygroundLeftBottom) bottomLimitY = PlaygroundLeftBottom->transform().position().y;
    if (PlaygroundRightTop) topLimitY = PlaygroundRightTop->transform().position().y;
    playedLevel_ = Informations::CurrentLevelInt;
    nextLevel_ = playedLevel_;
    // Only a level opened from the command line lies above the ones unlocked: it is played
    // for practice, and its result is not saved.
    practice_ = playedLevel_ > Informations::LatestLevel;
    if (practice_)
        engine::Log::Info("Level " + std::to_string(playedLevel_) +
                          " is not unlocked yet: a practice run, its result is not saved");
}

void PlaySceneManager::Start() {
    // A restart from a sped-up volley must not carry that speed into the new level.
    SetTimeScale(1);
    const auto& counts = Informations::LevelBallCount;
    int level = Informations::CurrentLevelInt;
    if (counts && level >= 1 && level <= static_cast<int>(counts->size())) {
        BallSpawnAmount = (*counts)[level - 1];
    } else {
        engine::Log::Error("Level " + std::to_string(level) +
                           " has no ball count; it is played with one ball");
        BallSpawnAmount = 1;
    }
    MakeTheLevelHarder();
    if (BallSpawnAmount < 1) {
        engine::Log::Error("Level " + std::to_string(level) + " has a ball count of " +
                           std::to_string(BallSpawnAmount) + "; it is played with one ball");
        BallSpawnAmount = 1;
    }
    VisualBall_Create();
    ResetBallCountUI();
    CreatePools();
    PrepareUI();
    ChangeNeonBorderColor();
    if (PlayScene_Animator) PlayScene_Animator->SetInteger("CurrentScreen", 10);
    CheckIfRewardedAdReady();
    SetTheColors();
    ApplyTheBgGradient();
    UpdateMusic();
}

void PlaySceneManager::Update() {
    // An advert or the consent form covers the screen: its keys and touches are not the game's.
    if (AdOverlayView::Covering()) {
        // A press on the cover is the cover's, also once the cover has gone.
        if (engine::Input::GetMouseButton(0)) CancelAim();
        return;
    }
    // The desktop's back key: a question goes back to the pause menu, the pause menu goes
    // back to the game, the game pauses. A level that has ended waits for its panel's choice.
    if (engine::Input::GetKeyDown(engine::Key::Escape) && !levelEnded_) {
        auto open = [](GameObject* o) { return o && o->activeSelf(); };
        if (open(RestartQuestionContainer))
            PauseMenu_RestartQuestionNo();
        else if (open(MenuQuestionContainer))
            PauseMenu_MenuQuestionNo();
        else if (open(PauseMenuContainer))
            PauseMenu_Continue();
        else if (PauseMenuContainer)
            PauseMenu_Open();
    }
    CheckInputs();
    FastForwardFunctions();
}

void PlaySceneManager::MakeTheLevelHarder() {
    static constexpr int kBounds[] = {15, 25, 45, 65, 85, 105};
    static constexpr int kReductions[] = {0, 2, 4, 6, 8, 10};
    int reduction = 13;
    for (int i = 0; i < 6; ++i)
        if (BallSpawnAmount < kBounds[i]) {
            reduction = kReductions[i];
            break;
        }
    BallSpawnAmount -= reduction;
}

void PlaySceneManager::VisualBall_Create() {
    if (!objectPooler) return;
    GameObject* ball = objectPooler->GetBallFromPool();
    if (!ball) return;
    if (Balls) ball->transform().SetParent(&Balls->transform(), false);
    ball->transform().SetLocalPosition({0, 0, 0});
    objectPooler->ApplySkinToBall(ball);
    if (auto* b = ball->GetComponent<Ball>()) b->isThisTheVisualBall = true;
    VisualBall = ball;
}

void PlaySceneManager::CreatePools() {
    if (!objectPooler) return;
    objectPooler->CreateBallPool(MaxBallCount);
    objectPooler->CreateBlockPool(MaxBlockCount);
    objectPooler->CreateLaserPool(MaxLaserCount);
}

void PlaySceneManager::PrepareUI() {
    Show(PauseMenuContainer, false);
    Show(RestartQuestionContainer, false);
    Show(MenuQuestionContainer, false);
    Show(SuccessContainer, false);
    Show(FailContainer, false);
    Show(AdPopUpContainer, false);
    std::string label = "Level " + std::to_string(Informations::CurrentLevelInt);
    if (LevelText_Pause) LevelText_Pause->SetText(label);
    if (practice_) label += " - practice, not saved";
    for (engine::Text* t : {LevelText_Success, LevelText_Fail})
        if (t) t->SetText(label);
    UpdateGoldUI();
    PauseMenu_UpdateSound();
    Show(CallBackButton, false);
    if (SliderForLaunch) Show(&SliderForLaunch->gameObject(), true);
    Show(PowerUpButton, true);
}

void PlaySceneManager::StartNextRound() {
    ++roundsPlayed_;
    SetTimeScale(1);
    if (blockManager) blockManager->ForwardTheBlocks();
    if (blockManager && !blockManager->CheckIfFirstRowEmpty()) {
        PlayerLost();
        return;
    }
    ResetForRoundStart();
    if (Border_Animator && blockManager)
        Border_Animator->SetBool("OneRowToDie", blockManager->CheckIfOneRowToDie());
}

void PlaySceneManager::ResetForRoundStart() {
    CurrentlyMovingBallCount = 0;
    CurrentlyMovingBallList.clear();
    Show(CallBackButton, false);
    Show(PowerUpButton, true);
    if (SliderForLaunch) {
        Show(&SliderForLaunch->gameObject(), true);
        SliderForLaunch->SetValue(90);
    }
    StartCoroutine(ResetCanLaunch());
    RepositionTheBalls();
    ResetBallCountUI();
    if (VisualBall)
        if (auto* b = VisualBall->GetComponent<Ball>()) b->ChangeColor();
}

void PlaySceneManager::RepositionTheBalls() {
    Vec3 p{LaunchPos.x, LaunchPos.y, 0};
    if (LaunchPoint) LaunchPoint->transform().SetPosition(p);
    if (Balls) Balls->transform().SetPosition(p);
    if (VisualBall) VisualBall->transform().SetLocalPosition({0, 0, 0});
}

engine::Routine PlaySceneManager::ResetCanLaunch() {
    co_await engine::Wait(0.5);
    CanLaunch = true;
}

engine::Routine PlaySceneManager::ForgetBoardLooks() {
    // What the board drew a while before its end (a laser's beam) goes as the panel comes in,
    // to make room for the panel's own pictures, once the controls the last volley hid are
    // drawn again (a few frames); what it drew until the end (the streaks of the last balls),
    // once the panel has settled. The panel's pictures are drawn throughout.
    co_await engine::Wait(kControlsBack);
    engine::Sprite::ForgetIdleLooks(kPanelSettled);
    co_await engine::Wait(kPanelSettled - kControlsBack);
    engine::Sprite::ForgetIdleLooks(kPanelSettled);
}

void PlaySceneManager::PlayerWon() {
    if (levelEnded_) return;  // reported once per level end
    // The level just played stays the current level while the success panel shows, so a
    // replay from there plays it as itself; the next-level control moves on.
    int level = playedLevel_;
    int levels =
        Informations::LevelBallCount ? static_cast<int>(Informations::LevelBallCount->size()) : 0;
    nextLevel_ = level;
    if (level < levels) {
        nextLevel_ = level + 1;
        if (!practice_ && Informations::LatestLevel < level + 1) {
            Informations::TotalGold = AddSaturated(Informations::TotalGold, LevelWonGoldReward);
            Informations::LatestLevel = level + 1;
        }
    }
    if (!practice_) {
        // A win after midnight counts for the new day, not for the one the quest was given on.
        DailyQuestDay::ResetOnNewDate(engine::Clock::Now());
        Informations::QuestDailyCurrentAmount =
            AddSaturated(Informations::QuestDailyCurrentAmount, 1);
    }
    UpdateGoldUI();
    levelEnded_ = true;
    levelWon_ = true;
    UIOpen = true;
    CancelAim();
    Show(SuccessContainer, true);
    StartCoroutine(ForgetBoardLooks());
    PlayEffect(AudioClipWin);
    if (PlayScene_Animator) PlayScene_Animator->SetInteger("CurrentScreen", 1);
    SaveResult("won");
}

void PlaySceneManager::PlayerLost() {
    if (levelEnded_) return;
    UpdateGoldUI();
    levelEnded_ = true;
    levelWon_ = false;
    UIOpen = true;
    CancelAim();
    SaveResult("lost");
    // The blocks that end the level are seen gliding into the bottom row, with the border's
    // warning, before the panel covers the board.
    if (Border_Animator) Border_Animator->SetBool("OneRowToDie", true);
    PlayEffect(AudioClipLose);
    failPanel_ = StartCoroutine(ShowFailPanel());
}

engine::Routine PlaySceneManager::ShowFailPanel() {
    co_await engine::Wait(LossRevealTime);
    failPanel_ = {};
    Show(FailContainer, true);
    StartCoroutine(ForgetBoardLooks());
    if (PlayScene_Animator) PlayScene_Animator->SetInteger("CurrentScreen", 2);
}

void PlaySceneManager::SaveResult(const char* how) {
    if (!practice_) {
        SaveManager::SaveGame();
        return;
    }
    engine::Log::Info("Level " + std::to_string(playedLevel_) + " " + how +
                      " in a practice run: nothing is saved");
}

void PlaySceneManager::KeepPlaying_Check() {
    if (!levelEnded_ || levelWon_) return;  // the fail panel only
    if (!CanPay(Informations::TotalGold, KeepPlayingPrice)) return;
    PlayClickSound();
    PlaySound(2);
    Informations::TotalGold -= KeepPlayingPrice;
    if (PlayScene_Animator) PlayScene_Animator->SetInteger("CurrentScreen", 0);
    Show(FailContainer, false);
    KeepPlaying();
    UpdateGoldUI();
    SaveManager::SaveGame();
}

void PlaySceneManager::KeepPlaying() {
    StopCoroutine(failPanel_);
    failPanel_ = {};
    levelEnded_ = false;
    ReleaseUI();
    if (blockManager) blockManager->ExplodeBottomBlocks(3);
    ResetForRoundStart();
    if (Border_Animator && blockManager)
        Border_Animator->SetBool("OneRowToDie", blockManager->CheckIfOneRowToDie());
}

void PlaySceneManager::LoadNextLevel() {
    PlayClickSound();
    int level = levelEnded_ ? nextLevel_ : playedLevel_;
    // The ball count is checked as from the menu: a level without balls is not opened.
    const std::string error = LevelStarter::PrepareLevel(level);
    if (!error.empty()) {
        engine::Log::Error("Level " + std::to_string(level) + " cannot be played: " + error);
        // Keep the level just played whole, so a replay from here still works.
        SaveManager::LoadLevelXML(playedLevel_);
        return;
    }
    Informations::CurrentLevelInt = level;
    SetTimeScale(1);
    engine::SceneManager::LoadScene("PlayScene");
}

void PlaySceneManager::ReplayLevel() {
    PlayClickSound();
    Informations::CurrentLevelInt = playedLevel_;
    SetTimeScale(1);
    engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
}

void PlaySceneManager::SetTimeScale(float scale) {
    CurrentTimeScale = scale;
    engine::Time::timeScale = scale;
}

}  // namespace game
