#pragma once
#include <string>

#include "engine/core/Component.h"

// Developer aid: the Space key saves the screen as "CameraScreenShot{i}.png" in the
// application data folder's "Screenshots" folder, with the first number not yet taken.
class ScreenShotScript : public engine::Component {
  public:
    void Update() override;

    // Makes the folder when it is missing; the file's path, or "" (logged) when it failed.
    static std::string TakeScreenShot();
};
