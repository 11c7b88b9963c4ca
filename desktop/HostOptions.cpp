/*
 * Turns the command line into a HostOptions value. parse() walks the arguments once from left to
 * right, and numeric values go through parseLong(), which checks their form and range. Settings
 * gather in a local object that reaches the caller only when the whole line was accepted.
 */
#include "HostOptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "base/Log.h"

namespace orbis {

namespace {

constexpr long kMaxFrameSide = 8192;

// The whole text must be one decimal number from low to high, both included: "12" passes, while
// "12x" stops at the x and fails. *out is written only on success.
bool parseLong(const char* text, long low, long high, long* out) {
    if (!text || !*text) {
        return false;
    }
    // strtol tells overflow through errno and leaves it alone on success, so an old error would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) {
        return false;
    }
    *out = value;
    return true;
}

// The INT_MAX limit keeps the cast from losing digits; 0 frames is accepted.
bool parseFrames(const char* text, int* out) {
    long value = 0;
    if (!parseLong(text, 0, INT_MAX, &value)) {
        return false;
    }
    *out = static_cast<int>(value);
    return true;
}

}  // namespace

const char* HostOptions::usage() {
    return "usage: orbisfall [OPTION]...\n"
           "Runs the game in a window, or offscreen with --headless.\n"
           "\n"
           "  --headless             run offscreen, without a window\n"
           "  --frames N             run N frames, then exit (default: 180 headless,\n"
           "                         until the window closes otherwise)\n"
           "  --screenshot FILE      write the last frame as PNG\n"
           "  --frame-size WxH       the frame in pixels (default 720x1280, a phone)\n"
           "  --writable DIR         the writable directory (default a per-user data folder)\n"
           "  --resources DIR        the resource root (default the build's generated\n"
           "                         Resources folder)\n"
           "  --seed N               seed the game's random generators\n"
           "  --view NAME[:PARAM]    load the game, then open that registered view\n"
           "                         (frames and script times count from then);\n"
           "                         GameView_MainMenu:loading is a normal start\n"
           "  --input FILE           a script of timed taps, drags and back presses, one a\n"
           "                         line: \"0.5 tap X Y\", \"1.0 drag X1 Y1 X2 Y2 SECONDS\",\n"
           "                         \"2.0 back\" (seconds, then frame pixels from the top left)\n"
           "  --help, -h             print this and exit\n";
}

// "720x1280" splits at index 3 into "720" and "1280". In "1x2x3" the rest is "2x3", which
// parseLong() rejects. Both sides are parsed before either is stored, so a failure changes
// neither.
bool HostOptions::parseFrameSize(const std::string& text, int* width, int* height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    long w = 0, h = 0;
    if (!parseLong(text.substr(0, x).c_str(), 1, kMaxFrameSide, &w) ||
        !parseLong(text.substr(x + 1).c_str(), 1, kMaxFrameSide, &h)) {
        return false;
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

bool HostOptions::parse(int argc, const char* const* argv, HostOptions* out) {
    HostOptions options;
    // The value after an option; false (logged) when it is missing.
    auto value = [&](int* i, const std::string& name, std::string* text) {
        // An empty argument counts as missing. On success the caller's index moves onto the value,
        // and the loop's own ++i then steps past it.
        if (*i + 1 >= argc || argv[*i + 1][0] == '\0') {
            ENG_LOG("%s needs a value", name.c_str());
            return false;
        }
        *text = argv[++*i];
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string text;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            // This reads the next argument without value(), so the index has to be moved by hand
            // below.
            if (i + 1 >= argc || !parseFrames(argv[i + 1], &options.frames)) {
                ENG_LOG("--frames needs a whole number of frames");
                return false;
            }
            // Makes the frame count end a window's run too; DesktopHost::onFrame() otherwise
            // applies it only when headless.
            options.framesGiven = true;
            ++i;
        } else if (arg == "--screenshot") {
            if (!value(&i, arg, &options.screenshot)) return false;
        } else if (arg == "--frame-size") {
            if (!value(&i, arg, &text)) return false;
            if (!parseFrameSize(text, &options.frameWidth, &options.frameHeight)) {
                ENG_LOG("--frame-size needs WIDTHxHEIGHT in pixels, not [%s]", text.c_str());
                return false;
            }
        } else if (arg == "--writable") {
            if (!value(&i, arg, &options.writable)) return false;
        } else if (arg == "--resources") {
            if (!value(&i, arg, &options.resources)) return false;
        } else if (arg == "--seed") {
            if (!value(&i, arg, &text)) return false;
            if (!parseLong(text.c_str(), LONG_MIN, LONG_MAX, &options.seed)) {
                ENG_LOG("--seed needs a whole number, not [%s]", text.c_str());
                return false;
            }
            // Tells "--seed 0" from no seed at all.
            options.seedGiven = true;
        } else if (arg == "--view") {
            if (!value(&i, arg, &text)) return false;
            // Only the first colon splits: "BoardPreview:dream_302" gives the parameter
            // "dream_302", and "A:b:c" keeps "b:c". Without a colon, substr(0, npos) takes the
            // whole text as the name.
            const size_t colon = text.find(':');
            options.viewName = text.substr(0, colon);
            options.viewParameter = colon == std::string::npos ? std::string() : text.substr(colon + 1);
            if (options.viewName.empty()) {
                ENG_LOG("--view needs a view name");
                return false;
            }
        } else if (arg == "--input") {
            if (!value(&i, arg, &options.inputFile)) return false;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad value later in the line still returns false.
            options.help = true;
        } else {
            // An unknown option does not fail the parse. A value after it is read as an argument
            // of its own on the next turn.
            ENG_LOG("ignoring unknown option [%s]", arg.c_str());
            options.ignored.push_back(arg);
        }
    }
    *out = options;
    return true;
}

}  // namespace orbis
