#pragma once
// The board view playing rounds headless: the board view fixture with a
// manual clock that follows the frames (small steps), the board model's
// notifications on the application's bus, every notification of the board
// recorded with its time, the audio recorder read by time, and touches put
// on board cells through the engine's injector. Times are seconds since
// the test's set-up.

#include <memory>
#include <string>
#include <vector>

#include "BoardViewFixture.h"
#include "GameLogic/GameMode/GameModel_AppNotifier.h"
#include "Vesk/Vesk_App.h"
#include "object/RefPtr.h"

class RoundPlaybackTest : public BoardViewTest {
protected:
    // Frames of this length unless a test says otherwise; long waits with
    // nothing to time go in frames of the usual 1/60 s.
    static constexpr double kFrame = 0.002;
    static constexpr double kCoarse = 1.0 / 60.0;

    // Top row first. Swapping (1, 4) down makes the run 1 1 1 along the
    // top; (2, 0) and (3, 0) stay a possible move.
    static constexpr const char* kOneRunBoard = R"(
    1 2 1 3 4
    2 1 4 5 6
    3 4 5 6 2
    4 5 6 2 4
    1 1 2 1 3
)";

    struct Post {
        std::string name;
        std::string payload;
        double time = 0.0;
    };

    void SetUp() override;
    void TearDown() override;
    // The task event codes the board reported through the game state, in
    // their order.
    const std::vector<std::string>& taskCodes() const { return m_vTaskCodes; }
    std::vector<std::string> m_vTaskCodes;

    // Loads the grid, sets a score goal out of reach, 50 moves, new pieces
    // of the six colours alike and no pet, and makes the board view; false
    // when either fails.
    bool start(const std::string& grid);

    // Frames of `dt` until `seconds` have passed.
    void runFor(double seconds, double dt = kFrame);
    // Frames until the board takes input again (at most `limit` seconds);
    // false when it never does.
    bool runUntilInput(double limit = 30.0);
    // Frames until the board takes input again or the level has ended (at
    // most `limit` seconds); false when neither happens.
    bool runUntilInputOrEnd(double limit, double dt = kFrame);
    // The posts that ended the level ("notify_chessboard_end_play_win",
    // "notify_chessboard_end_play_failure", "notify_arena_end_play").
    std::vector<Post> levelEnds() const;
    double now() const;

    // The posts of one notification, in order.
    std::vector<Post> posts(const std::string& name) const;
    std::vector<std::string> payloads(const std::string& name) const;
    // When each play of the sound effect started.
    std::vector<double> effectTimes(const std::string& name) const;
    void clearRecords();

    // Touches in the board's space: a point of cell (x, y) offset by
    // (dx, dy) points, turned into the scene's points.
    eng::Vec2 boardPoint(int x, int y, float dx = 0.0f, float dy = 0.0f) const;
    // A touch from the centre of (x, y) moved by (dx, dy), then lifted.
    void drag(int x, int y, float dx, float dy);
    void tap(int x, int y);
    // A player's swap from (x, y) toward the direction code.
    void swap(int x, int y, int dir);

    // Where the board's piece nodes disagree with the model, one line each;
    // empty when every occupied cell shows the model's piece in exactly
    // one node of layer 6 and no other node of that layer answers to a
    // cell.
    std::string boardDisagreements() const;

    // The progress of the jewel achievements 29 to 34 (one per jewel of
    // colours 1 to 6 removed); the player has their records from set-up.
    std::vector<int> jewelAchievements() const;
    // The player owns pet `id` (its second talent as given, its skill
    // entries (kind, count, ...) as given) and takes it into the level.
    void usePet(int id, bool secondTalent = false, const std::vector<std::vector<int>>& skills = {});

    // The piece widget of a cell (layer 6), or null.
    GameWidget_ChessPiece* piece(int x, int y) const;

    std::vector<Post> m_posts;

private:
    class Tap;
    std::vector<eng::RefPtr<eng::Ref>> m_taps;
    GameModel_AppNotifier<Vesk_App> m_notifier;
    double m_start = 0.0;
};
