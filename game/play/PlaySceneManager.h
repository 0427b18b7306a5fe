#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Camera;
class GameObject;
class Image;
class ParticleSystem;
class Slider;
class SpriteRenderer;
class Text;
class TextMesh;
}  // namespace engine

namespace game {

class BlockManager;
class CameraShake;
class ObjectPooler;

// The play scene's controller: sets a level up, runs aiming, the volley and the round cycle,
// the pause menu, the level-end panels and the play scene's gold rewards.
// It lives on the scene object "PlaySceneManager" together with BlockManager and
// ObjectPooler (added in that order). The link fields are set by the scene content: the
// gameplay objects by the play scene, the interface by the play screen's builder. A link the
// content leaves empty is skipped.
class PlaySceneManager : public engine::Component {
  public:
    // ---- links set by the scene content (interface) ----
    std::vector<engine::Image*> ColoringList;  // tinted with the accent colour
    std::vector<engine::Image*> GradientList;  // given the "Bg_Gradient" picture

    // ---- found when created ----
    ObjectPooler* objectPooler = nullptr;
    BlockManager* blockManager = nullptr;
    engine::GameObject* LaunchPoint = nullptr;          // "LaunchPoint": the aiming pivot
    engine::GameObject* LaunchPointCircle = nullptr;    // "LaunchPointCircle", ahead of the pivot
    engine::GameObject* Balls = nullptr;                // "Balls": the ball container
    engine::GameObject* TrajectoryPointPool = nullptr;  // "TrajectoryPointPool"
    engine::TextMesh* BallCountText = nullptr;          // text of "BallCountText"

    // ---- links set by the scene content ----
    // Parameters: int "CurrentScreen" (10 playing, 1 won, 2 lost, 0 kept playing); triggers
    // "FastForward", "BlocksMoving", "GetGoldPlus", "VideoAdPlus".
    engine::Animator* PlayScene_Animator = nullptr;
    engine::Animator* Border_Animator = nullptr;  // bool "OneRowToDie"
    engine::GameObject* PauseMenuContainer = nullptr;
    engine::GameObject* MenuQuestionContainer = nullptr;
    engine::GameObject* RestartQuestionContainer = nullptr;
    engine::GameObject* SuccessContainer = nullptr;
    engine::GameObject* FailContainer = nullptr;
    engine::ParticleSystem* particleSystem_LaunchPoint = nullptr;
    engine::ParticleSystem* particleSystem_PowerUpButton = nullptr;
    engine::ParticleSystem* particleSystem_Launch = nullptr;   // a puff as a volley leaves
    engine::ParticleSystem* particleSystem_Landing = nullptr;  // a puff where a ball lands
    CameraShake* cameraShake = nullptr;
    engine::Slider* SliderForLaunch = nullptr;  // aim angle in degrees, 90 straight up
    engine::Text* GoldText = nullptr;
    engine::GameObject* GetGoldContainer = nullptr;
    engine::SpriteRenderer* NeonBorder = nullptr;
    engine::Text* LevelText_Pause = nullptr;
    engine::Text* LevelText_Success = nullptr;
    engine::Text* LevelText_Fail = nullptr;
    engine::Camera* cam = nullptr;
    std::string Trajectory_PointPrefab = "TrajectoryPoint";  // template name

    static constexpr int Trajectory_NumberOfPoints = 26;
    static constexpr int Trajectory_NumberOfBouncePoints = 7;
    static constexpr float Trajectory_SpaceBetweenPoints = 0.7f;
    static constexpr int Trajectory_LayerMask = 256;  // the walls' layer 8
    std::array<engine::GameObject*, Trajectory_NumberOfPoints> Trajectory_PointsArray{};
    std::array<engine::GameObject*, Trajectory_NumberOfBouncePoints> Trajectory_BouncePointsArray{};
    bool Trajectory_Started = false;
    engine::Vec2 LaunchDirection;

    // ---- round state ----
    engine::GameObject* VisualBall = nullptr;
    std::vector<engine::GameObject*> CurrentlyMovingBallList;
    int CurrentlyMovingBallCount = 0;
    int CurrentBallCount = 0;
    bool CanLaunch = true;
    int pup_Base = 0;
    int pup_Remaining = 0;
    bool UsingScreen = false;
    bool UsingSlider = false;
    bool UIOpen = false;
    bool DidFirstBallTouch = false;
    bool LaunchCalculationStarted = false;
    float CurrentTimeScale = 1;
    static constexpr float FastForward_FixedTime = 6.0f;
    float FastForward_Timer = 6.0f;
    static constexpr float FastForward_Max = 3.0f;
    static constexpr int LevelWonGoldReward = 10;
    // Gold prices of the power-up and of playing on after a loss.
    static constexpr int PowerUpPrice = 100;
    static constexpr int KeepPlayingPrice = 100;
    engine::Vec2 LaunchPos;
    int BallSpawnAmount = 80;
    static constexpr float BallLaunchPower = 25;
    static constexpr float DelayBetweenBallLaunch = 0.04f;
    static constexpr float MinAngle = 6;
    static constexpr int MaxBlockCount = 154;
    static constexpr int MaxBallCount = 200;
    static constexpr int MaxLaserCount = 25;
    static constexpr float BallCountTextOffset = 1.0f;
    // Game seconds between a loss and its panel: the last glide and the warning are seen.
    static constexpr float LossRevealTime = 1.0f;

    // ---- links set by the scene content ----
    engine::AudioSource* AudioSource_Click = nullptr;
    engine::GameObject* SoundIcon_On = nullptr;
    engine::GameObject* SoundIcon_Off = nullptr;
    engine::GameObject* PlaygroundRightTop = nullptr;    // top of the aiming band
    engine::GameObject* PlaygroundLeftBottom = nullptr;  // bottom of the aiming band
    float bottomLimitY = 0;
    float topLimitY = 0;
    engine::AudioSource* AudioSourceExtra = nullptr;
    engine::AudioSource* AudioSource_Launch = nullptr;  // the volley's launch tick
    engine::AudioSource* AudioSource_Music = nullptr;   // the looped music
    std::shared_ptr<engine::AudioClip> AudioClipWin;
    std::shared_ptr<engine::AudioClip> AudioClipLose;
    // Real seconds at least between two launch ticks: a stream of balls ticks, not buzzes.
    static constexpr float LaunchTickSpacing = 0.12f;
    std::shared_ptr<engine::AudioClip> AudioClipPowerUp;
    std::shared_ptr<engine::AudioClip> AudioClipLaser;
    engine::GameObject* CallBackButton = nullptr;
    engine::GameObject* RewardedAdButton = nullptr;
    engine::GameObject* PowerUpButton = nullptr;
    engine::Animator* GetGoldAnimator = nullptr;  // trigger "GetGold"
    engine::GameObject* AdPopUpContainer = nullptr;
    std::vector<engine::Color> BorderColors;

    // ---- engine hooks ----
    void Awake() override;
    void Start() override;
    void Update() override;

    // ---- round cycle ----
    void StartNextRound();
    void RepositionTheBalls();
    void PlayerWon();
    void PlayerLost();
    void KeepPlaying_Check();  // fail panel: continue for 100 gold
    void LoadNextLevel();      // success panel: the next level
    void ReplayLevel();        // success or fail panel: the level just played, again
    // True while the success or fail panel shows: no aiming, launching or buying.
    bool LevelEnded() const { return levelEnded_; }
    bool LevelWon() const { return levelEnded_ && levelWon_; }
    // The level played in this scene (a win does not change it; the next level does).
    int PlayedLevel() const { return playedLevel_; }
    // A level above those unlocked, opened from the command line: its result is not saved.
    bool PracticeRun() const { return practice_; }
    int RoundsPlayed() const { return roundsPlayed_; }

    // ---- aiming ----
    void RotateLaunchPoint_Slider();  // the aiming slider's change callback

    // ---- volley ----
    void FirstBallTouched(engine::Vec2 FirstTouchPos);
    void BallLanded(engine::Vec2 where);  // every ball of the volley, as it comes down
    void ShakeScreen(float strength);     // an explosion or a laser sweep
    bool ReturnDidFirstBallTouch() const { return DidFirstBallTouch; }
    void CallBackMovingBalls();  // the recall button
    void PowerUpTheBalls(int powerUpAmount);
    void PowerUpBought();  // the power-up button
    void ResetBallCountUI();
    bool VolleyLaunching() const;

    // ---- play screen ----
    void PauseMenu_Open();
    void PauseMenu_Continue();
    void PauseMenu_Restart();
    void PauseMenu_RestartQuestionYes();
    void PauseMenu_RestartQuestionNo();
    void PauseMenu_Menu();
    void PauseMenu_MenuQuestionYes();
    void PauseMenu_MenuQuestionNo();
    void PuaseMenu_Sound();  // the sound switch
    void PauseMenu_UpdateSound();
    void PlaySound(int clipIndex);  // 1 power-up, 2 laser
    // The scene that leaving a level opens.
    static constexpr const char* MenuSceneName = "MenuScene";
    static constexpr const char* StartSceneName = "Start";

    // ---- gold rewards ----
    void UpdateGoldUI();
    bool CheckIfGetGoldReady();
    void GetGold();
    void CheckIfRewardedAdReady();
    void AdPopUp_OpenClose(bool open);
    void ShowRewardedAd();
    void RewardedAdEarned();
    void InterstitialUpdate();

  private:
    // Shows or hides a scene object the scene may lack.
    static void Show(engine::GameObject* object, bool show);
    // set-up
    void MakeTheLevelHarder();
    void VisualBall_Create();
    void CreatePools();
    void PrepareUI();
    void ResetForRoundStart();
    engine::Routine ResetCanLaunch();
    // Once a level-end panel has come in, the board's pictures it covers (beams, streaks,
    // pulses) give back their prepared looks: they are not drawn again before the next board.
    engine::Routine ForgetBoardLooks();
    engine::Routine ShowFailPanel();
    void KeepPlaying();
    // aiming
    void CheckInputs();
    bool CheckIfOutsideOfScreen() const;
    void RotateLaunchPoint();
    void TrajectoryFunctions();
    void StartTrajectory();
    void UpdateTrajectory();
    void TrajectoryBounce();
    engine::Vec2 ReturnTrajectoryPointPosition(float t);
    engine::Vec2 ReturnTrajectoryBouncePointPosition(engine::Vec2 startPos, float t,
                                                     bool topBorder);
    void StartLaunch();
    // Ends an aim in progress without launching: a panel has come over the board.
    void CancelAim();
    // volley
    engine::Routine LaunchTheBalls();
    void LaunchSingleBall(engine::GameObject* ballToLaunch);
    void FastForwardFunctions();
    void UpdateBallCountUI();
    // play screen
    void PlayClickSound();
    void PlayEffect(const std::shared_ptr<engine::AudioClip>& clip);
    void PlayLaunchTick();
    void UpdateMusic();  // the music follows the sound switch
    void SetTheColors();
    void ApplyTheBgGradient();
    void ChangeNeonBorderColor();
    void SetTimeScale(float scale);
    // The panels' input lock: a level-end panel keeps it when a pause or pop-up closes.
    void ReleaseUI();

    bool levelEnded_ = false;
    bool levelWon_ = false;
    int playedLevel_ = 0;
    int nextLevel_ = 0;
    int roundsPlayed_ = 0;
    bool practice_ = false;
    // Saves a level's end, unless it was a practice run, which only says so.
    void SaveResult(const char* how);
    int pupVisualExtra_ = 0;
    bool pressSpent_ = false;     // the pointer's current press may neither aim nor launch
    bool pressOnSlider_ = false;  // the current press began on the aiming slider  // pending power
                                  // points already given to the visual ball
    engine::RoutineHandle launchRoutine_;
    double lastLaunchTick_ = -1;
    engine::RoutineHandle failPanel_;  // the loss's panel, waiting for the board to be seen
};

}  // namespace game
