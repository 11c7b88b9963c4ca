#pragma once
// Fixtures of the framework's and the game's tests begin and end here: the
// engine and the Java side as the layers below leave them, no application
// object, no frame sets and no progress in the game state.

namespace orbis::test {

class GameTestSupport {
public:
    GameTestSupport() = delete;

    // TestSupport::beginTest and endTest with this layer's reset.
    static void beginTest();
    static void endTest();

    // Releases the application object (and with it the root layer, the
    // views and the logic) and the frame-set registry, empties the game
    // state's progress, level list, finished tutorial guides and the flags
    // that live for a run of the program (the version check's values among
    // them), takes the activities back to a start (no countdown, no badge,
    // the stored discount state read again) and the sale shop to no goods,
    // makes the ladder state new, empties today's tasks and the dream run
    // and stops the gift countdown's tick, puts back the facade's values
    // and the balances a start has before it reads a player record, no
    // level unlock waiting for the map, no level under way and every random
    // stream at the start of its sequence; then
    // the Java side's and the scene layer's reset.
    static void resetGame();
};

}  // namespace orbis::test
