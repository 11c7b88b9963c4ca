#pragma once
// Process-wide start of the SDL libraries the backend uses. Each start is
// done once; a failure is logged once and reported as false every time.

namespace eng {

class SdlRuntime {
public:
    // The SDL core (no subsystem), needed by the software renderer.
    static bool initCore();
    // Video, for a window; false where there is no display.
    static bool initVideo();
    static bool initTtf();
    // The audio subsystem and the mixer's device; false without a device.
    static bool initAudio();
    // Closes the device; the next initAudio tries again.
    static void quitAudio();
    // Whether a window can be opened (a video driver other than the
    // offscreen and dummy ones starts).
    static bool hasDisplay();
    // Closes sound and fonts (call after the last view and sound are
    // gone); the next init opens them again.
    static void shutdown();
};

}  // namespace eng
