// The desktop host: parses the options and runs the game in a window, or
// offscreen with --headless.

#include <cstdio>

#include "DesktopHost.h"
#include "HostOptions.h"

int main(int argc, char** argv) {
    orbis::HostOptions options;
    if (!orbis::HostOptions::parse(argc, argv, &options)) {
        return 2;
    }
    if (options.help) {
        std::fputs(orbis::HostOptions::usage(), stdout);
        return 0;
    }
    return orbis::DesktopHost(options).run();
}
