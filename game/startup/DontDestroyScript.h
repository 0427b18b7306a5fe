#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

// The game's start-up object, part of the first scene. The first one made fills the game
// state store (save file, ball counts, older skin arrays widened, theme colours, first-run
// values on a new device), survives every scene change and starts the advert requests.
// Later copies (the first scene opened again) remove their whole object at once.
class DontDestroyScript : public engine::Component {
  public:
    static DontDestroyScript* ThisScript;

    engine::Color CorrectColor = engine::Color::FromBytes(235, 165, 0);
    engine::Color CorrectColorLighter = engine::Color::FromBytes(255, 185, 0);

    static constexpr int SkinCount = 22;
    static constexpr float FirstRewardedAdDelay = 2;  // seconds of game time

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void SetDontDestroy();
    void SetForUpdate();
    void CheckForFirstTimeRunning();
    void SetFirstTimeVariables();
    void SetVariablesFirstTime_DailyLogin();
    void SetVariablesFirstTime_Quest();
    engine::Routine LoadRewarded_Co(float seconds);
};
