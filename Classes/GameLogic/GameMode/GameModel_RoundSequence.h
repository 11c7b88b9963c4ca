#pragma once
// The order of a round on the board once its first removals have started
// (a player swap, a booster, a pet skill or a bonus-phase batch): one round
// frame (removal, drop and refill, the search for new runs) repeated while
// new runs appear, the round-end automatic actions once per player round,
// then the end of the frames, which leaves to the round end or, with no
// move left, to the reshuffle.
//
// The sequence is the one place that order is written. It runs the model
// operations of one step at a time and answers the step that follows; the
// caller plays what the step left in the round records before it asks for
// the next one. The board view waits between steps for its animations; the
// headless callers (the tests' round driver, the board benchmark) go on at
// once. Two steps are the caller's own: the removal step (STEP_REMOVE,
// which ends with finishRemoval()) and the drop playback (STEP_DROP). The
// round end and the reshuffle are the caller's too: the sequence stops at
// STEP_ROUND_WILL_END and STEP_RESHUFFLE.
//
//   STEP_FRAME_BEGIN     round_keep_remove, piece_changeStatusWithRemove,
//                        updateObstacleStatus, calculatePieceScore,
//                        checkPetAniStatus(1)                 -> STEP_REMOVE
//   STEP_REMOVE          (the caller's removal step)          -> STEP_REMOVE_END
//   STEP_REMOVE_END      piece_remove_allWillRemovePiece, resetAllStepInfos,
//                        checkPetAniStatus(-1)                -> STEP_DROP_BEGIN
//   STEP_DROP_BEGIN      piece_autoDrop       -> STEP_DROP, or STEP_WILL_END
//   STEP_DROP            (the caller plays the drop records)  -> STEP_DROP_END
//   STEP_DROP_END        piece_autoDrop_refresh, the board trace,
//                        piece_check_canRemove -> STEP_FRAME_BEGIN, or STEP_WILL_END
//   STEP_WILL_END        roundEndAndDoAutoAction(true) the first time in a
//                        player round, (false) otherwise  -> STEP_WILL_END_CHECK
//   STEP_WILL_END_CHECK  piece_check_canRemove -> STEP_FRAME_BEGIN, or STEP_FRAME_END
//   STEP_FRAME_END       doRoundFrameEndAction; findCanRemove or isWin
//                                       -> STEP_ROUND_WILL_END, else STEP_RESHUFFLE
//
// After a reshuffle that found a move the frames end again (STEP_FRAME_END).

#include <cstdint>
#include <vector>

class GameModel_Chessboard;

class GameModel_RoundSequence {
public:
    enum Step : uint8_t {
        STEP_FRAME_BEGIN,
        STEP_REMOVE,
        STEP_REMOVE_END,
        STEP_DROP_BEGIN,
        STEP_DROP,
        STEP_DROP_END,
        STEP_WILL_END,
        STEP_WILL_END_CHECK,
        STEP_FRAME_END,
        STEP_ROUND_WILL_END,
        STEP_RESHUFFLE,
    };

    // Stages of a round, kept by the caller: a player round whose automatic
    // actions have not run yet, one whose have, one whose count-down pieces
    // the round end ticked, and a round started by a booster, a pet skill or
    // a bonus-phase batch (never any automatic action).
    static constexpr int32_t STAGE_PLAYER_MOVE = 0;
    static constexpr int32_t STAGE_AUTO_ACTIONS_DONE = 1;
    static constexpr int32_t STAGE_COUNTDOWN_DONE = 2;
    static constexpr int32_t STAGE_ACTIVE = -1;

    explicit GameModel_RoundSequence(GameModel_Chessboard& board) : m_board(board) {}

    // Runs the model operations of `step` and answers the step that follows
    // it. STEP_WILL_END reads the round stage and moves a player round's 0
    // on to STAGE_AUTO_ACTIONS_DONE. The two steps where the sequence stops
    // (STEP_ROUND_WILL_END, STEP_RESHUFFLE) run nothing and answer
    // themselves.
    Step advance(Step step, int32_t& roundStage);

    // Whether STEP_WILL_END runs the automatic actions in this stage.
    static bool runsAutoActions(int32_t roundStage) { return roundStage == STAGE_PLAYER_MOVE; }

    // The model operations that close the caller's removal step:
    // doFusionChangeStatus, then piece_setGoalStatus_allWillRemovePiece.
    void finishRemoval();

    // The reshuffle's model operations: clearPlayerStepInfo, then
    // chessboard_reset_comb. True when the board has a move again; `cells`
    // receives the indices of the cells that took part.
    bool reshuffle(std::vector<uint8_t>& cells);

    // STEP_DROP_END writes the board's debug trace (test_show_map) only when
    // this is on; off by default.
    void setBoardTrace(bool on) { m_bBoardTrace = on; }

private:
    GameModel_Chessboard& m_board;
    bool m_bBoardTrace = false;
};
