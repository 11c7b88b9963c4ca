#pragma once
// A fingerprint of everything the board model shows after a player round:
// every field of every cell, the play counters and the goal, every record
// list in its order (the possible moves included), the notifications posted
// since the last fingerprint and the next draw of the shared shuffle engine
// (drawn from a copy, so the play is not disturbed). Models that play alike
// give equal fingerprints round by round: the round driver's test compares
// them with recorded ones, the benchmark's comparison script those of two
// builds.

#include <cstdint>
#include <memory>

class GameModel_Chessboard;

class BoardPlayTrace {
public:
    // Records the notifications posted while it lives (it installs itself as
    // the board's notifier and puts the previous one back when it goes).
    BoardPlayTrace();
    ~BoardPlayTrace();
    BoardPlayTrace(const BoardPlayTrace&) = delete;
    BoardPlayTrace& operator=(const BoardPlayTrace&) = delete;

    // The fingerprint of the board now and of the notifications posted
    // since the last call.
    uint64_t fingerprint(const GameModel_Chessboard& board);

private:
    class Recorder;
    std::unique_ptr<Recorder> m_recorder;
};
