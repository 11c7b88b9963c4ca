#pragma once
// Every test fixture begins and ends its test here, so that each test meets
// the engine as a first start leaves it, whatever the test before it did.
// This layer resets what every library builds on (the clock, the
// main-thread queue, the autorelease pool, the file lookup); the layers
// above add their own singletons through SceneTestSupport, JavaTestSupport
// and GameTestSupport, which all come back here.

namespace orbis::test {

class TestSupport {
public:
    // Resets the singletons of a layer above this one.
    using LayerReset = void (*)();

    TestSupport() = delete;

    // The first call of every fixture's set-up: puts the test's handler of
    // failed engine checks in place, then resets `above` (when given) and
    // this layer.
    static void beginTest(LayerReset above = nullptr);
    // Called by every fixture's tear-down, before any leak check: resets
    // `above` (when given) and this layer, then takes the handler away
    // again.
    static void endTest(LayerReset above = nullptr);

    // The work handed to workers ended (waited for), then an empty
    // autorelease pool and main-thread queue, the queue owned by the
    // calling thread, out of lockstep and without a work delay; the
    // resource roots and search paths at their defaults with nothing
    // remembered; the system clock in the time zone the test process
    // started in; a log that is not quiet. The writable directory is left
    // where it points: a fixture that writes points it at a folder of its
    // own, and the default would be the player's real one.
    static void resetBase();

private:
    static void installCheckHandler();
    static void removeCheckHandler();
};

}  // namespace orbis::test
