#pragma once
#include <string>

namespace engine {

// Writes the current frame as a PNG file. Offscreen (headless) runs write the last drawn
// frame at once; a window writes the frame being drawn, at the end of its drawing (a call
// between frames writes the next frame). Returns false, with a logged error, when there is
// nothing to capture or the file cannot be written (a windowed request reports failures
// to the log when it runs).
class ScreenCapture {
  public:
    static bool CaptureScreenshot(const std::string& path);
    // Drawing use: writes any pending windowed request; called at the end of a frame's drawing.
    static void RunPending();
};

}  // namespace engine
