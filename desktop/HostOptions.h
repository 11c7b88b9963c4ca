#pragma once
// Command-line options of the desktop host.
//   --headless     run without a window
//   --frames N     run N frames, then exit (default: 180 headless)
// Options the host does not know are ignored with a log line.

#include <string>
#include <vector>

namespace orbis {

struct HostOptions {
    bool headless = false;
    int frames = 180;
    std::vector<std::string> ignored;

    // False (with a log line) when an option's value is missing or bad.
    static bool parse(int argc, const char* const* argv, HostOptions* out);
};

}  // namespace orbis
