/*
 * Picks the camera's orthographic size once, at start, from the screen's width-to-height ratio; a
 * later resize is not followed.
 */
#include "game/play/CameraSizeController.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace game {

void CameraSizeController::Awake() {
    aspectsWidth = {0, 900, 1000, 1100};
    camSizes = {31, 26.5f, 25};
}

void CameraSizeController::Start() {
    SetCamSize();
}

void CameraSizeController::SetCamSize() {
    if (!MainCam || engine::Screen::height() <= 0) return;
    float r =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    MainCam->orthographicSize = camSizes.back();
    // The upper bounds come to 0.45, 0.5 and 0.55: a 1080 by 2340 screen (about 0.46) gets 26.5,
    // and ratios from 0.55 up keep 25.
    for (size_t k = 0; k + 1 < aspectsWidth.size() && k < camSizes.size(); ++k)
        if (r < aspectsWidth[k + 1] / aspectHeight) {
            MainCam->orthographicSize = camSizes[k];
            return;
        }
}

}  // namespace game
