/*
 * Plays a level on a board model without a screen, one player round at a time. A round is opened,
 * a turn is chosen and played, and an accepted swap or a pet skill that hits then runs through the
 * step loop in run(), which calls the removal and round-end handlers until one of them reports the
 * round over. The handlers talk through m_nRoundStage, which tells a fresh move from follow-up
 * frames, and through m_report, which is added to the totals at the end. m_outcome closes the
 * driver for good once it leaves Playing, so one driver serves one level.
 */
#include "RoundDriver.h"

#include <algorithm>

#include "GameData/DreamComponent.h"
#include "GameLogic/GameMode/GameModel_Chessboard.h"
#include "Vesk/Vesk_DefaultEngine.h"
#include "Vesk/Vesk_Helper.h"
#include "base/Clock.h"

namespace {

// A fixed day; every player round moves the clock on by a second, so
// reshuffles in one play draw from different seeds.
constexpr double s_fStartTime = 1766700000.0;

// removeCell compares m_nType with these two values and credits the piece's m_nSpecial as steps or
// as seconds.
constexpr uint8_t s_nStepPiece = 23;
constexpr uint8_t s_nTimePiece = 24;

// Each value goes in as eight bytes, lowest first, so the result does not depend on the machine's
// byte order. The order of the add calls matters: the same values added in another order give
// another hash.
struct s_Hash {
    uint64_t value = 1469598103934665603ull;
    void add(uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            value ^= (v >> (8 * i)) & 0xffu;
            value *= 1099511628211ull;
        }
    }
};

// The direction code that steps from (x1, y1) to its neighbour (x2, y2).
int s_directionTo(int x1, int y1, int x2, int y2) {
    // y grows upward here: from (3, 4) to (3, 5) is DIR_UP.
    if (x2 == x1 && y2 == y1 + 1) {
        return DIR_UP;
    }
    if (x2 == x1 + 1 && y2 == y1) {
        return DIR_RIGHT;
    }
    if (x2 == x1 && y2 == y1 - 1) {
        return DIR_DOWN;
    }
    if (x2 == x1 - 1 && y2 == y1) {
        return DIR_LEFT;
    }
    // The same cell, a diagonal or a cell further off has no direction; chooseSwap then reports no
    // swap.
    return DIR_NONE;
}

}  // namespace

void RoundDriver::seedAll(uint32_t seed) {
    // The remainder plus one stays within 1 to 0x7fffffff, so the cast never gives zero or a
    // negative seed. Seeds 0 and 0x7fffffff both become 1 here.
    Vesk_Helper::rndSeed(static_cast<int>(seed % 0x7fffffffu) + 1);
    Vesk_DefaultEngine::seed(seed + 1);
    eng::Clock::setNow(s_fStartTime);
}

uint64_t RoundDriver::boardHash(const GameModel_Chessboard& board) {
    s_Hash hash;
    hash.add(board.getCols());
    hash.add(board.getRows());
    for (const GameModel_ChessCell& cell : board.m_vCells) {
        hash.add(cell.m_terrain.m_nKind);
        // Packs small fields into one value: type 3 with level 2 gives 3 + 512 = 515. The fields
        // stay apart only while each fits the bits below the next shift.
        hash.add(cell.m_ground.m_nType | (cell.m_ground.m_nLevel << 8));
        hash.add(cell.m_sky.m_nType | (cell.m_sky.m_nLevel << 8) | (cell.m_sky.m_nMax << 16));
        hash.add(cell.m_item.m_nType | (cell.m_item.m_nSpecial << 8) | (cell.m_item.m_nCount << 16));
    }
    hash.add(board.m_nScore);
    hash.add(board.m_goalInfo.m_nCurScore);
    hash.add(board.m_nStepsUsed | (board.m_nExtraSteps << 16));
    // The cast keeps 16 bits, so a count of -1 would be hashed as 65535 and not as a sign-extended
    // 64-bit value.
    hash.add(static_cast<uint16_t>(board.m_nSecondsLeft));
    for (const GameModel_ItemGoal& goal : board.m_goalInfo.m_vItemGoals) {
        hash.add(goal.m_nTarget | (goal.m_nCollected << 16));
    }
    return hash.value;
}

RoundDriver::RoundDriver(GameModel_Chessboard& board, uint32_t seed, int dreamRunLevel)
    : m_board(board), m_random(seed), m_nDreamRunLevel(dreamRunLevel) {
    // The board is held by reference and must outlive the driver. Loading the level first lets
    // these reserves match its cell count; with a larger board later the lists simply grow.
    const size_t cells = board.m_vCells.size();
    m_vRemoved.reserve(cells);
    m_vSingles.reserve(cells);
    m_vMade.reserve(cells);
    m_vReshuffled.reserve(cells);
}

bool RoundDriver::chooseSwap(int& x, int& y, int& dir) {
    // The list is rebuilt first because the last round has changed the cells it was made from.
    m_board.findCanRemove();
    const auto& moves = m_board.m_vCanRemoveList;
    if (!moves.empty()) {
        const std::vector<uint8_t>& move =
            moves[Vesk_DefaultEngine::below(m_random, static_cast<uint32_t>(moves.size()))];
        // Entries up to index 4 are read below, so a shorter one cannot be used.
        if (move.size() < 5) {
            return false;
        }
        x = move[1];
        y = move[2];
        // A special pair names both cells; a run names the mover's direction.
        dir = move[0] != DIR_NONE ? move[0] : s_directionTo(move[1], move[2], move[3], move[4]);
        return dir != DIR_NONE;
    }
    // A colour piece next to a jewel is a move the list does not hold.
    const int offsets[4][3] = {{0, 1, 1}, {1, 0, 2}, {0, -1, 4}, {-1, 0, 8}};
    // This search draws nothing from m_random: it takes the first match, row by row from y = 0,
    // and the third number of the offset becomes dir.
    for (int cy = 0; cy < m_board.getRows(); ++cy) {
        for (int cx = 0; cx < m_board.getCols(); ++cx) {
            const GameModel_ChessCell* home = m_board.getCellInfo(cx, cy);
            if (home->m_item.m_nType != ITEM_COLOUR_PIECE || !home->canSwap()) {
                continue;
            }
            for (const auto& o : offsets) {
                // A neighbour beyond the edge comes back as null and is skipped; home needs no
                // such test, as cx and cy stay within the board.
                const GameModel_ChessCell* other = m_board.getCellInfo(cx + o[0], cy + o[1]);
                if (other != nullptr && other->m_item.isJewelType() && other->canSwap()) {
                    x = cx;
                    y = cy;
                    dir = o[2];
                    return true;
                }
            }
        }
    }
    return false;
}

bool RoundDriver::playRound() {
    if (!startRound()) {
        return false;
    }
    chooseTurn();
    playTurn();
    return true;
}

bool RoundDriver::startRound() {
    // Clearing the turn first means that a playTurn after a failed start does nothing.
    m_turn = Turn();
    // beginRound moves the clock and the countdown, so it must not run once the level has an
    // outcome.
    return m_outcome == Outcome::Playing && beginRound();
}

void RoundDriver::chooseTurn() {
    m_turn = Turn();
    // beginRound has already counted this round, so with n = 3 the skill is due in rounds 3, 6 and
    // 9. Rounds with a refused swap count too.
    if (m_nPetSkillEvery > 0 && m_nRoundsPlayed % m_nPetSkillEvery == 0) {
        m_turn.kind = Turn::Kind::PetSkill;
        return;
    }
    m_turn.kind = chooseSwap(m_turn.x, m_turn.y, m_turn.dir) ? Turn::Kind::Swap : Turn::Kind::NoSwap;
}

void RoundDriver::playTurn() {
    // The turn is taken out before it is played, so calling playTurn twice cannot play one choice
    // twice.
    const Turn turn = m_turn;
    m_turn = Turn();
    if (turn.kind == Turn::Kind::None) {
        return;
    }
    if (turn.kind == Turn::Kind::PetSkill) {
        if (firePetSkill(m_nPetId, m_nPetSkill)) {
            return;
        }
        // Without a target the player swaps after all.
        Turn swap;
        // The swap is drawn only now, so a skill that hits uses up no number from m_random.
        swap.kind = chooseSwap(swap.x, swap.y, swap.dir) ? Turn::Kind::Swap : Turn::Kind::NoSwap;
        playSwap(swap);
        return;
    }
    playSwap(turn);
}

void RoundDriver::playSwap(const Turn& turn) {
    // NoSwap plays no frames: the round consists of the reshuffle alone, and the next round
    // chooses from the new layout.
    if (turn.kind != Turn::Kind::Swap) {
        // The last round left no move: the reshuffle the round end asks for.
        if (!reshuffle()) {
            finish(Outcome::NoMove);
        }
        return;
    }
    const int x = turn.x;
    const int y = turn.y;
    const int dir = turn.dir;
    m_report.swapX = x;
    m_report.swapY = y;
    m_report.swapDir = dir;
    const GameModel_SwapResult result = m_board.hasRemoveByMove(x, y, dir, false);
    m_report.swapCode = result.m_nCode;
    if (result.m_nCode == SWAP_NONE) {
        // Swapped back, no move used: the player tries again.
        ++m_totals.refusedSwaps;
        // The count goes up before the test, so the eighth refusal in a row ends the level; one
        // accepted swap sets it back to zero.
        if (++m_nRefusedInARow >= s_nMaxRefusedInARow) {
            finish(Outcome::Stuck);
        }
        return;
    }
    m_nRefusedInARow = 0;
    // The stage must be set before run, which passes it to the sequence at each step. This value
    // marks a player's move, where a pet skill starts from STAGE_ACTIVE.
    m_nRoundStage = GameModel_RoundSequence::STAGE_PLAYER_MOVE;
    run(GameModel_RoundSequence::STEP_FRAME_BEGIN);
    endRound();
}

void RoundDriver::setPetSkillEvery(int n, int petId, int skill) {
    m_nPetSkillEvery = n;
    m_nPetId = petId;
    m_nPetSkill = skill;
}

bool RoundDriver::beginRound() {
    eng::Clock::advance(1.0);
    if (m_board.isCountDownLevel()) {
        for (int i = 0; i < m_nSecondsPerRound; ++i) {
            m_board.doLevelCountDown(1.0f);
        }
    }
    // The report is reset after the waiting seconds were taken off, and before any code of the
    // round writes to it.
    m_report = RoundReport();
    m_report.stepsUsedBefore = m_board.m_nStepsUsed;
    m_report.extraStepsBefore = m_board.m_nExtraSteps;
    m_report.secondsBefore = m_board.m_nSecondsLeft;
    if (m_board.isEndPlay()) {
        // Out of time while the player thinks, or no moves given: the play
        // screen's tick ends a level that is not won.
        finish(m_board.isArenaMode() && m_board.isWin() ? Outcome::Won : Outcome::Lost);
        return false;
    }
    // Counts opened rounds and sets the pet skill's rhythm. m_totals.rounds is a different count,
    // raised only in endRound.
    ++m_nRoundsPlayed;
    return true;
}

// Opens a round of its own, so even a skill without target advances the clock and m_nRoundsPlayed.
// It must not be called between startRound and playTurn, whose report it would replace.
bool RoundDriver::usePetSkill(int petId, int skill) {
    return m_outcome == Outcome::Playing && beginRound() && firePetSkill(petId, skill);
}

bool RoundDriver::firePetSkill(int petId, int skill) {
    m_board.clearPlayerStepInfo();
    // Without targets neither run nor endRound is called, so the caller can still play a swap in
    // the same round and report.
    if (!m_board.pet_usingSkill(petId, skill).hasTargets()) {
        ++m_totals.petSkillsWithoutTarget;
        return false;
    }
    ++m_totals.petSkills;
    m_report.petSkill = true;
    m_nRoundStage = GameModel_RoundSequence::STAGE_ACTIVE;
    run(GameModel_RoundSequence::STEP_FRAME_BEGIN);
    endRound();
    return true;
}

// Called after run has returned, also when run stopped on an outcome such as NoMove. The totals
// are updated before the observer is called, so it can read them with this round included.
void RoundDriver::endRound() {
    m_report.stepsUsedAfter = m_board.m_nStepsUsed;
    m_report.secondsAfter = m_board.m_nSecondsLeft;
    m_report.extraStepsAfter = m_board.m_nExtraSteps;
    ++m_totals.rounds;
    m_totals.frames += m_report.frames;
    m_totals.reshuffles += m_report.reshuffles;
    m_totals.explodedCountDowns += m_report.explodedCountDowns;
    m_totals.bonusBatches += m_report.bonusBatches;
    m_totals.bossChanges += m_report.bossChanges;
    if (m_observer) {
        m_observer(m_report);
    }
}

RoundDriver::Outcome RoundDriver::playToEnd(int maxRounds) {
    for (int i = 0; i < maxRounds && m_outcome == Outcome::Playing; ++i) {
        // The result can be ignored: a round that fails to start has set m_outcome, which ends the
        // loop.
        playRound();
    }
    if (m_outcome == Outcome::Playing) {
        finish(Outcome::Stuck);
    }
    return m_outcome;
}

void RoundDriver::run(GameModel_RoundSequence::Step step) {
    using Sequence = GameModel_RoundSequence;
    // One sequence object serves all frames of the round, so whatever it keeps between steps lasts
    // until the round is over.
    Sequence sequence(m_board);
    for (;;) {
        // Tested on every pass, so a cascade or bonus phase that never settles still returns.
        if (m_report.frames > s_nMaxFramesPerRound) {
            finish(Outcome::Stuck);
            return;
        }
        switch (step) {
        case Sequence::STEP_FRAME_BEGIN:
            ++m_report.frames;
            break;
        case Sequence::STEP_REMOVE:
            // Scores and credits read the pieces as they stand, so they come before finishRemoval,
            // which makes the specials.
            playRemovalStep();
            sequence.finishRemoval();
            break;
        case Sequence::STEP_RESHUFFLE:
            // The frames end again after a reshuffle that found a move.
            if (!reshuffle()) {
                finish(Outcome::NoMove);
                return;
            }
            step = Sequence::STEP_FRAME_END;
            continue;
        case Sequence::STEP_ROUND_WILL_END: {
            After after = roundWillEnd();
            // roundEnd can ask for itself again: on a win it starts the bonus phase and returns
            // RoundEnd, and the second call then sets off the first batch.
            while (after == After::RoundEnd) {
                after = roundEnd();
            }
            if (after == After::Done) {
                return;
            }
            // The continue sends the new step through the switch, where STEP_FRAME_BEGIN is
            // counted; a break would advance past it uncounted.
            step = Sequence::STEP_FRAME_BEGIN;
            continue;
        }
        default:
            break;
        }
        step = sequence.advance(step, m_nRoundStage);
    }
}

void RoundDriver::playRemovalStep() {
    std::vector<uint8_t>& removed = m_vRemoved;
    // The flags last for one removal step. A cell shared by two runs is taken off once, yet can be
    // removed again in a later frame, when another piece lies there.
    removed.assign(m_board.m_vCells.size(), 0);
    // Runs go at once, at the start of the step.
    for (GameModel_PieceRemove& run : m_board.m_vRemoveRuns) {
        // As the board view does: only a run that makes a special has a
        // pivot to turn into it (the model's refresh keeps the pivot of any
        // run it is given).
        if (run.m_bFusion != 0) {
            m_board.refreshFusionInfo(run);
        }
        const GameModel_ChessCell* pivot = m_board.getCellInfo(run.m_nX, run.m_nY);
        // A run without a special, or whose pivot is off the board or locked, gives its pivot up
        // like any other cell; removeCell copes with the null case.
        if (run.m_bFusion == 0 || pivot == nullptr || pivot->m_sky.isLock()) {
            removeCell(run.m_nX, run.m_nY, removed);
        } else if (!m_board.m_bPetTrial && !m_board.m_bDream) {
            // The new special stays and scores.
            m_board.score_submit(run.m_nX, run.m_nY);
        }
        if (run.hasHorizontalPart()) {
            // The pivot was dealt with above and is left out: a run from x = 2 to 5 with its pivot
            // at 3 removes 2, 4 and 5.
            for (int x = run.m_nMinX; x <= run.m_nMaxX; ++x) {
                if (x != run.m_nX) {
                    removeCell(x, run.m_nY, removed);
                }
            }
        }
        if (run.hasVerticalPart()) {
            for (int y = run.m_nMaxY; y >= run.m_nMinY; --y) {
                if (y != run.m_nY) {
                    removeCell(run.m_nX, y, removed);
                }
            }
        }
    }
    // Single removals go at their delays, and obstacles that were hit but
    // stay show their change; each scores.
    std::vector<GameModel_PieceRemove_alone>& singles = m_vSingles;
    // The loop walks a copy, so it stays valid even if a model call changes m_vRemoveAlone.
    singles.assign(m_board.m_vRemoveAlone.begin(), m_board.m_vRemoveAlone.end());
    for (const GameModel_PieceRemove_alone& single : singles) {
        removeCell(single.m_nX, single.m_nY, removed);
    }
    if (!m_board.m_bPetTrial && !m_board.m_bDream) {
        for (const GameModel_ItemUpdateInfo& update : m_board.m_vItemUpdates) {
            m_board.score_submit(update.m_nX, update.m_nY);
        }
    }
}

void RoundDriver::removeCell(int x, int y, std::vector<uint8_t>& removed) {
    GameModel_ChessCell* cell = m_board.getCellInfo(x, y);
    if (cell == nullptr) {
        return;
    }
    // Cells are numbered row by row: with 9 columns, (4, 2) is index 4 + 2 * 9 = 22.
    const size_t index = static_cast<size_t>(x + y * m_board.getCols());
    // A kept pivot, or a piece already taken off in this step.
    if (cell->m_item.m_nDeleteMode == DELETE_KEPT || removed[index] != 0) {
        return;
    }
    // Scoring comes before the lock test because a hit on a cover scores too. A locked cell is
    // never flagged as removed, so each further hit on it in this step scores again.
    if (!m_board.m_bPetTrial && !m_board.m_bDream) {
        m_board.score_submit(x, y);
    }
    if (cell->m_sky.isLock()) {
        // Only the cover is hit; the piece stays in view.
        return;
    }
    removed[index] = 1;
    // m_nSpecial is the amount: a type-23 piece holding 5 adds 5 steps, and one holding 0 adds
    // none.
    if (cell->m_item.m_nType == s_nStepPiece && cell->m_item.m_nSpecial > 0) {
        m_board.add_playSteps(cell->m_item.m_nSpecial);
    } else if (cell->m_item.m_nType == s_nTimePiece && cell->m_item.m_nSpecial > 0) {
        m_board.add_playTime(cell->m_item.m_nSpecial);
    }
}

RoundDriver::After RoundDriver::roundWillEnd() {
    // The stage set below makes the tick happen once: when the explosion frames come back here,
    // the test fails and the round goes on to its end.
    if (m_nRoundStage != GameModel_RoundSequence::STAGE_AUTO_ACTIONS_DONE) {
        return After::RoundEnd;
    }
    m_nRoundStage = GameModel_RoundSequence::STAGE_COUNTDOWN_DONE;
    int exploded = 0;
    for (const GameModel_ItemUpdateInfo& update : m_board.checkCountDownPieceItem()) {
        GameModel_ChessCell* cell = m_board.getCellInfo(update.m_nX, update.m_nY);
        // Only a piece whose count stands at 0 explodes, and on a level already won none does, so
        // no moves are taken from a winner.
        if (update.m_nKind != UPDATE_PIECE || cell == nullptr || cell->m_item.m_nSpecial != 0 || m_board.isWin()) {
            continue;
        }
        ++exploded;
        if (cell->m_sky.isLock()) {
            cell->m_sky.unlock();
        }
        // The piece's flight reaches the moves label.
        m_board.reduceSteps(2);
    }
    m_report.explodedCountDowns += exploded;
    // The explosions play as one more frame of the same round.
    return exploded > 0 ? After::Frames : After::RoundEnd;
}

RoundDriver::After RoundDriver::roundEnd() {
    m_nRoundStage = GameModel_RoundSequence::STAGE_PLAYER_MOVE;
    m_board.clearPlayerStepInfo();
    // The order of these tests matters. A level still going on gets its skills, the arena ends
    // without a bonus phase, and a running bonus phase is tested before isWin so that it continues
    // and is not entered again.
    if (!m_board.isEndPlay()) {
        playSkills();
        return After::Done;
    }
    if (m_board.isArenaMode()) {
        finish(m_board.isWin() ? Outcome::Won : Outcome::Lost);
        return After::Done;
    }
    if (m_board.m_nHeroMode != HERO_NONE) {
        // False means no special is left to set off, and the level is won.
        if (m_board.doHeroModeStep()) {
            ++m_report.bonusBatches;
            m_nRoundStage = GameModel_RoundSequence::STAGE_ACTIVE;
            return After::Frames;
        }
        finish(Outcome::Won);
        return After::Done;
    }
    if (m_board.isWin()) {
        // A dream level skips enterHeroMode and is won at once, as is a level for which it returns
        // HERO_NONE.
        const int state = m_board.isDreamMode() ? HERO_NONE : m_board.enterHeroMode();
        if (state == HERO_NONE) {
            finish(Outcome::Won);
            return After::Done;
        }
        return startBonusPhase();
    }
    finish(Outcome::Lost);
    return After::Done;
}

RoundDriver::After RoundDriver::startBonusPhase() {
    m_board.startHeroModeStep();
    std::vector<GameModel_ItemUpdateInfo>& made = m_vMade;
    made.assign(m_board.m_vRoundEndUpdates.begin(), m_board.m_vRoundEndUpdates.end());
    for (size_t i = 0; i < made.size(); ++i) {
        // The argument is true for the last record only: three records give false, false, true.
        // The call stands before the null test so that a record without a cell cannot swallow the
        // final true.
        m_board.doHeroModeItemSkillOnce(i + 1 >= made.size());
        GameModel_ChessCell* cell = m_board.getCellInfo(made[i].m_nX, made[i].m_nY);
        if (cell == nullptr) {
            continue;
        }
        if (made[i].m_nKind == UPDATE_SKY) {
            cell->m_sky.unlock();
        }
        if (!m_board.m_bPetTrial && !m_board.m_bDream) {
            m_board.score_submit(made[i].m_nX, made[i].m_nY);
        }
    }
    // Every move is spent now: the round end sets the specials off.
    return After::RoundEnd;
}

void RoundDriver::playSkills() {
    std::vector<GameModel_ItemUpdateInfo> changed;
    if (m_board.isBossLevel()) {
        changed = m_board.doBossSkills();
    } else if (m_board.isDreamMode() && m_nDreamRunLevel > 1) {
        changed = m_board.doDreamBlockSkills();
    }
    // With nothing changed, the moves found earlier still hold and no new search is needed.
    if (changed.empty()) {
        return;
    }
    m_report.bossChanges += changed.size();
    m_board.checkGoalItemsChanged();
    // The reshuffle runs only when the search finds no move; the level ends only if that fails
    // too.
    if (!m_board.findCanRemove() && !reshuffle()) {
        finish(Outcome::NoMove);
    }
}

bool RoundDriver::reshuffle() {
    // Counted before the attempt, so a reshuffle that finds no move is in the report as well.
    ++m_report.reshuffles;
    return GameModel_RoundSequence(m_board).reshuffle(m_vReshuffled);
}

void RoundDriver::finish(Outcome outcome) {
    // The first outcome stands: a later Stuck cannot overwrite a Won.
    if (m_outcome == Outcome::Playing) {
        m_outcome = outcome;
    }
}
