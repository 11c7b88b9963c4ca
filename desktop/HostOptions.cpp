#include "HostOptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "base/Log.h"

namespace orbis {

namespace {

bool parseFrames(const char* text, int* out) {
    if (!text || !*text) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < 0 || value > INT_MAX) {
        return false;
    }
    *out = static_cast<int>(value);
    return true;
}

}  // namespace

bool HostOptions::parse(int argc, const char* const* argv, HostOptions* out) {
    HostOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            if (i + 1 >= argc || !parseFrames(argv[i + 1], &options.frames)) {
                ENG_LOG("--frames needs a whole number of frames");
                return false;
            }
            ++i;
        } else {
            ENG_LOG("ignoring unknown option [%s]", arg.c_str());
            options.ignored.push_back(arg);
        }
    }
    *out = options;
    return true;
}

}  // namespace orbis
