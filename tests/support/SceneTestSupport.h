#pragma once
// Fixtures of tests that build scenes, draw, load art or play sound begin
// and end here: the base layer as TestSupport leaves it, and no director,
// no cached art and no audio engine.

namespace orbis::test {

class SceneTestSupport {
public:
    SceneTestSupport() = delete;

    // TestSupport::beginTest and endTest with this layer's reset.
    static void beginTest();
    static void endTest();

    // No director and no scene; empty texture, frame, armature, bitmap-font
    // and layout caches; no audio engine and an empty audio record.
    static void resetScene();
};

}  // namespace orbis::test
