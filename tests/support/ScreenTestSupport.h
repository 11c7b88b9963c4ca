#pragma once
// Fixtures of the screens' tests begin and end here: the game as
// PlatformTestSupport leaves it, and the screens' shared state at its start
// (no one-at-a-time popup shown, no layout lookups heard, no view to open
// after loading).

namespace orbis::test {

class ScreenTestSupport {
public:
    ScreenTestSupport() = delete;

    // TestSupport::beginTest and endTest with this layer's reset.
    static void beginTest();
    static void endTest();

    // The platform layer's reset (the game's views go first, so a panel leaving gives
    // its flag back), then the UI kit's popup flags cleared, the layout
    // lookup observer removed and the loading step's view after loading
    // forgotten.
    static void resetScreens();
};

}  // namespace orbis::test
