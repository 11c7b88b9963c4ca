#pragma once
// Command-line options of the desktop host.
//   --headless             run offscreen, without a window
//   --frames N             run N frames, then exit (default: 180 headless,
//                          until the window closes otherwise)
//   --screenshot FILE      write the last frame as PNG
//   --frame-size WxH       the frame in pixels (default 720x1280, a phone)
//   --writable DIR         the writable directory (default a per-user
//                          data folder)
//   --resources DIR        the resource root (default the build's
//                          generated Resources folder)
//   --seed N               seed every random stream of the game (the board's,
//                          the screens' and the game state's; the framework
//                          generator takes 0 as "seed from the clock") and
//                          start a headless run's clock at a fixed time
//   --view NAME[:PARAM]    load the game, then open that registered view
//                          (frames and script times count from then);
//                          GameView_MainMenu:loading is a normal start
//   --input FILE           a script of timed taps, drags and back presses
//   --help, -h             print the options and exit
// Options the host does not know are ignored with a log line.

#include <string>
#include <vector>

namespace orbis {

struct HostOptions {
    static constexpr int kDefaultHeadlessFrames = 180;

    bool headless = false;
    int frames = kDefaultHeadlessFrames;
    bool framesGiven = false;
    std::string screenshot;
    int frameWidth = 720;
    int frameHeight = 1280;
    std::string writable;
    std::string resources;
    bool seedGiven = false;
    long seed = 0;
    std::string viewName;
    std::string viewParameter;
    std::string inputFile;
    bool help = false;
    std::vector<std::string> ignored;

    // False (with a log line) when an option's value is missing or bad.
    static bool parse(int argc, const char* const* argv, HostOptions* out);
    // "WxH" with both sides in 1..8192.
    static bool parseFrameSize(const std::string& text, int* width, int* height);
    // What --help prints: the command line and every option.
    static const char* usage();
};

}  // namespace orbis
