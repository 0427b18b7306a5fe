/*
 * Presses the space key in a small offscreen engine and looks at which numbered image files appear
 * in the screenshot folder. The application data folder is pointed at a temporary one first,
 * because the script saves below it, and is put back at the end. Key presses are injected before a
 * frame and take effect when that frame runs.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "game/startup/ScreenShotScript.h"
#include "tests/game/ads/TempFolder.h"

TEST(ScreenShotScript, SpaceSavesTheNextFreeNumberAndMakesTheFolder) {
    TempFolder folder;
    std::string previous = engine::Folders::ApplicationData();
    engine::Folders::SetApplicationData(folder.path());
    {
        // The inner block ends the engine's life before the folder setting is restored.
        engine::EngineConfig config;
        config.headless = true;
        config.offscreen = true;
        config.width = 90;
        config.height = 160;
        engine::Engine eng(config);
        engine::GameObject::Create("Shots")->AddComponent<ScreenShotScript>();
        eng.RunFrame();
        engine::LogCapture log;
        engine::Input::InjectKeyDown(engine::Key::Space);
        eng.RunFrame();
        const std::string shots = folder.path() + "/Screenshots/";
        EXPECT_TRUE(engine::FileExists(shots + "CameraScreenShot0.png"));
        EXPECT_TRUE(log.Contains(shots + "CameraScreenShot0.png", engine::LogLevel::Info));
        // Taken numbers are skipped, gaps are filled first.
        std::ofstream(shots + "CameraScreenShot1.png") << "x";
        std::ofstream(shots + "CameraScreenShot3.png") << "x";
        // With 0, 1 and 3 taken, the lowest free number is 2. Counting on from the highest would
        // give 4 instead.
        engine::Input::InjectKeyDown(engine::Key::Space);
        eng.RunFrame();
        EXPECT_TRUE(engine::FileExists(shots + "CameraScreenShot2.png"));
        eng.RunFrame();  // no key, no shot
        EXPECT_FALSE(engine::FileExists(shots + "CameraScreenShot4.png"));
    }
    engine::Folders::SetApplicationData(previous);
}
