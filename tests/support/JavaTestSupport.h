#pragma once
// Fixtures of tests that talk to the in-process Java side begin and end
// here: the engine as SceneTestSupport leaves it, the Java side and the
// message router empty, and no resource update manager (a new start of the
// game makes its own).

namespace orbis::test {

class JavaTestSupport {
public:
    JavaTestSupport() = delete;

    // TestSupport::beginTest and endTest with this layer's reset.
    static void beginTest();
    static void endTest();

    // Waits for the Java side's workers, then forgets what it was sent,
    // configured and scripted; the router passes messages to no handler;
    // the process-wide resource update manager goes once its workers have
    // ended (the base reset then drops their queued reports). Then the
    // scene layer's reset.
    static void resetJavaSide();
};

}  // namespace orbis::test
