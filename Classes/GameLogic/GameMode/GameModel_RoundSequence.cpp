/*
 * Turns each round step into board calls and picks the next step from what the board answers. No
 * position is kept here: the caller passes the returned step back in and owns the round stage.
 * Removal frames repeat for as long as the board reports something to remove.
 */
#include "GameLogic/GameMode/GameModel_RoundSequence.h"

#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "GameLogic/GameMode/GameModel_Codes.h"

GameModel_RoundSequence::Step GameModel_RoundSequence::advance(Step step, int32_t& roundStage) {
    switch (step) {
    case STEP_FRAME_BEGIN:
        m_board.round_keep_remove();
        m_board.piece_changeStatusWithRemove();
        m_board.updateObstacleStatus();
        m_board.calculatePieceScore();
        m_board.checkPetAniStatus(PET_STATUS_COLLECTING);
        return STEP_REMOVE;
    case STEP_REMOVE:
        return STEP_REMOVE_END;
    case STEP_REMOVE_END:
        m_board.piece_remove_allWillRemovePiece();
        m_board.resetAllStepInfos();
        m_board.checkPetAniStatus(-1);
        return STEP_DROP_BEGIN;
    case STEP_DROP_BEGIN:
        // When nothing drops, the refresh and its search are skipped; STEP_WILL_END_CHECK still
        // searches before the frames can end.
        return m_board.piece_autoDrop() ? STEP_DROP : STEP_WILL_END;
    case STEP_DROP:
        return STEP_DROP_END;
    case STEP_DROP_END:
        m_board.piece_autoDrop_refresh();
        if (m_bBoardTrace) {
            m_board.test_show_map(false);
        }
        return m_board.piece_check_canRemove() ? STEP_FRAME_BEGIN : STEP_WILL_END;
    case STEP_WILL_END:
        if (runsAutoActions(roundStage)) {
            // Stage 0 becomes 1 here, so if new runs lead back to this step in the same round, it
            // passes false. Stage -1 stays unchanged and passes false each time.
            roundStage = STAGE_AUTO_ACTIONS_DONE;
            m_board.roundEndAndDoAutoAction(true);
        } else {
            m_board.roundEndAndDoAutoAction(false);
        }
        return STEP_WILL_END_CHECK;
    case STEP_WILL_END_CHECK:
        return m_board.piece_check_canRemove() ? STEP_FRAME_BEGIN : STEP_FRAME_END;
    case STEP_FRAME_END:
        m_board.doRoundFrameEndAction();
        // A won board goes to the round end even with no move left.
        return m_board.findCanRemove() || m_board.isWin() ? STEP_ROUND_WILL_END : STEP_RESHUFFLE;
    case STEP_ROUND_WILL_END:
    case STEP_RESHUFFLE:
        break;
    }
    return step;
}

void GameModel_RoundSequence::finishRemoval() {
    m_board.doFusionChangeStatus();
    m_board.piece_setGoalStatus_allWillRemovePiece();
}

bool GameModel_RoundSequence::reshuffle(std::vector<uint8_t>& cells) {
    m_board.clearPlayerStepInfo();
    return m_board.chessboard_reset_comb(cells);
}
