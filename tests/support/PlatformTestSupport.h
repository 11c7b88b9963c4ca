#pragma once
// Fixtures of the tests that run the platform bridge and the backend
// clients begin and end here: the game as GameTestSupport leaves it, and
// the deployment settings, the backend clients and the platform manager
// not made yet, so that the next use makes them as a new process does.

namespace orbis::test {

class PlatformTestSupport {
public:
    PlatformTestSupport() = delete;

    // TestSupport::beginTest and endTest with this layer's reset.
    static void beginTest();
    static void endTest();

    // The game layer's reset, then the deployment settings, the two backend
    // clients and the platform manager released: the next settings are read
    // through the search paths in place then and the next clients take
    // them (a backend stand-in listens on a new port each time); the next
    // manager has no waiting callback and reads the stored rating flag
    // again.
    static void resetPlatform();
};

}  // namespace orbis::test
