#pragma once
// Screen captures. A capture completes on the main thread after the next
// draw: the picture is written as PNG into the writable directory (or to
// an absolute path) and the callback gets (ok, full path). Without a frame
// source (the headless engine) the picture is a 1x1 placeholder.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class ScreenCapture {
public:
    // Fills width, height and RGBA rows (top first) of the frame just drawn.
    using FrameSource = std::function<bool(int* width, int* height, std::vector<uint8_t>* rgba)>;

    static void capture(const std::function<void(bool, const std::string&)>& callback, const std::string& filename);

    // Installed by a back-end that renders pixels; null = placeholder.
    static void setFrameSource(FrameSource source);
    // Tests: make every capture fail (the callback gets false) until reset.
    static void setForcedFailure(bool fail);
};

namespace utils {
// Captures the screen after the next draw; see ScreenCapture.
void captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured, const std::string& filename);
}  // namespace utils

}  // namespace eng
