/*
 * On Space, makes sure the folder exists, finds a free file name and captures the screen to it; a
 * failure returns an empty path.
 */
#include "game/startup/ScreenShotScript.h"

#include "engine/core/Folders.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/ScreenCapture.h"

void ScreenShotScript::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Space)) TakeScreenShot();
}

std::string ScreenShotScript::TakeScreenShot() {
    const std::string folder = engine::Folders::ApplicationData() + "/Screenshots/";
    if (!engine::CreateDirectories(folder)) {
        engine::Log::Error("Cannot make the screenshot folder " + folder);
        return {};
    }
    // Counts up from 0 to the first gap: with files 0, 1 and 3 present the new one is 2, so no
    // numbered file is overwritten.
    int i = 0;
    while (engine::FileExists(folder + "CameraScreenShot" + std::to_string(i) + ".png")) ++i;
    const std::string path = folder + "CameraScreenShot" + std::to_string(i) + ".png";
    if (!engine::ScreenCapture::CaptureScreenshot(path)) return {};  // the capture logged why
    engine::Log::Info(path);
    return path;
}
