#pragma once
// A headless player for the board model: plays a loaded level through the
// model's operations in the order the board view's round playback calls
// them, without any drawing or waiting, choosing each swap from the model's
// possible-move list with its own seeded generator.
//
// One player round: the swap (hasRemoveByMove), then the model steps of
// the round sequence (GameModel_RoundSequence) back to back, the driver
// playing the two steps that are the caller's:
//   the removal step: every removed or hit cell's score submitted (steps
//     and seconds of type-23 and -24 pieces credited), then the sequence's
//     finishRemoval (specials made, goals tagged);
//   the drop: nothing to show.
// Where the sequence stops, the driver does what the board view's round end
// and reshuffle do:
//   reshuffle (no move and not won): the sequence's reshuffle, then the
//     frame end again;
//   round will end: count-down pieces tick once per player round; pieces
//     that ran out cost 2 moves each and explode in a new frame
//   round end: clearPlayerStepInfo; the level over: the bonus phase
//     (enterHeroMode, startHeroModeStep, doHeroModeItemSkillOnce per record,
//     then doHeroModeStep rounds until none is left), a win or a loss; the
//     level going on: boss or dream-block skills, checkGoalItemsChanged and
//     a reshuffle when they left no move.
//
// A pet skill (when asked for, every n-th round) plays as a round of its
// own: pet_usingSkill starts the removals and the frames follow without the
// automatic actions or the count-down tick; a skill without target gives
// the board back at once.
//
// The driver is deterministic: seedAll() fixes every random source the
// model draws from (the framework generator, the shared shuffle engine and
// the clock the reshuffle seeds from).

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "GameLogic/GameMode/GameModel_ItemUpdateInfo.h"
#include "GameLogic/GameMode/GameModel_PieceRemove_alone.h"
#include "GameLogic/GameMode/GameModel_RoundSequence.h"

class GameModel_Chessboard;

class RoundDriver {
public:
    enum class Outcome {
        Playing,
        Won,
        Lost,
        // No move left and the reshuffle found none either: the play screen
        // offers a retry; for the driver the level is lost.
        NoMove,
        // A safety limit was reached (frames of one round, rounds of a
        // level): a fault of the rules, never a normal end.
        Stuck,
    };

    // What one player round did, for the checks that follow it.
    struct RoundReport {
        int swapX = 0;
        int swapY = 0;
        int swapDir = 0;
        int swapCode = 0;            // hasRemoveByMove's code
        bool petSkill = false;       // the round was a pet skill, not a swap
        int frames = 0;              // removal frames, count-down and bonus frames included
        int explodedCountDowns = 0;  // count-down pieces that ran out
        int reshuffles = 0;
        int bonusBatches = 0;
        size_t bossChanges = 0;  // cells changed by boss or dream-block skills
        int stepsUsedBefore = 0;
        int stepsUsedAfter = 0;
        int extraStepsBefore = 0;
        int extraStepsAfter = 0;
        int secondsBefore = 0;  // after the seconds of the round's wait
        int secondsAfter = 0;
    };

    struct Totals {
        int rounds = 0;
        int frames = 0;
        int refusedSwaps = 0;
        int petSkills = 0;  // skills that hit and played a round
        int petSkillsWithoutTarget = 0;
        int reshuffles = 0;
        int explodedCountDowns = 0;
        int bonusBatches = 0;
        size_t bossChanges = 0;
    };

    // Most frames in one player round (the bonus phase included) and most
    // refused swaps in a row before the driver calls the level stuck.
    static constexpr int s_nMaxFramesPerRound = 2000;
    static constexpr int s_nMaxRefusedInARow = 8;

    // Seeds the model's random sources and the clock for a reproducible run.
    static void seedAll(uint32_t seed);
    // An FNV-1a hash of every cell's layers and piece, the score, the moves
    // and seconds, and the goal counts: equal boards of equal plays hash
    // equal.
    static uint64_t boardHash(const GameModel_Chessboard& board);

    // `dreamRunLevel`: the position of a dream level in its run (dream-block
    // skills apply from 2 on); ignored on other boards.
    RoundDriver(GameModel_Chessboard& board, uint32_t seed, int dreamRunLevel = 1);

    // Plays one player round; false when the level was already over. It is
    // the three parts below in turn, which a benchmark may time apart to
    // leave the player's choice out:
    //   startRound  the round's start on the board (the play screen's tick
    //               on a timed board, the end of play); false: no round;
    //   chooseTurn  the player's choice: the pet skill when one is due,
    //               else a swap (chooseSwap), the board untouched but for
    //               the order of its move list;
    //   playTurn    the chosen turn played on the board (a pet skill without
    //               target gives the board back, and the swap is chosen
    //               and played then).
    // Never inlined: callgrind counts the instructions of a round by these
    // functions' names (README, Benchmarks).
    [[gnu::noinline]] bool playRound();
    [[gnu::noinline]] bool startRound();
    [[gnu::noinline]] void chooseTurn();
    [[gnu::noinline]] void playTurn();
    // Plays rounds until the level ends or maxRounds rounds were played
    // (then Stuck).
    Outcome playToEnd(int maxRounds);
    // From now on every n-th round (n > 0) fires the pet's skill instead of
    // a swap; 0 stops it.
    void setPetSkillEvery(int n, int petId, int skill);
    // Fires a pet skill as the player would; false (nothing played, the
    // board given back) when it had no target.
    bool usePetSkill(int petId, int skill);
    // On a timed board (a hidden level, the arena) the play screen's 1 s
    // tick takes this many seconds off before each round (0 by default).
    void setSecondsPerRound(int seconds) { m_nSecondsPerRound = seconds; }
    // Called after every player round with its report.
    void setObserver(std::function<void(const RoundReport&)> observer) { m_observer = std::move(observer); }

    // The swap the driver would play now: a random entry of the possible
    // moves (rebuilt first), or a colour piece next to a jewel when the list
    // is empty. False when there is none.
    bool chooseSwap(int& x, int& y, int& dir);

    Outcome outcome() const { return m_outcome; }
    const Totals& totals() const { return m_totals; }

private:
    // What follows the round end steps: more frames, the round end again,
    // or the end of the round.
    enum class After { Frames, RoundEnd, Done };
    // The turn chooseTurn chose for playTurn.
    struct Turn {
        enum class Kind { None, PetSkill, Swap, NoSwap };
        Kind kind = Kind::None;
        int x = 0;
        int y = 0;
        int dir = 0;
    };

    // A swap turn: hasRemoveByMove and the round's frames; NoSwap: the
    // reshuffle.
    void playSwap(const Turn& turn);

    // Plays the sequence's steps from `first` until the round is over.
    void run(GameModel_RoundSequence::Step first);
    After roundWillEnd();
    After roundEnd();
    // The removal step's model calls: scores, type-23 and -24 credits,
    // specials made.
    void playRemovalStep();
    void removeCell(int x, int y, std::vector<uint8_t>& removed);
    // The bonus phase's specials, made one by one, then its first batch.
    After startBonusPhase();
    // Boss or dream-block skills after a round that did not end the level.
    void playSkills();
    // The reshuffle; false when it found no move (the level cannot go on).
    bool reshuffle();
    void finish(Outcome outcome);
    // A new round's report; false when the level is over already.
    bool beginRound();
    bool firePetSkill(int petId, int skill);
    // The report's counts after a round, and the observer.
    void endRound();

    GameModel_Chessboard& m_board;
    std::mt19937 m_random;
    int m_nDreamRunLevel;
    // The board view's stage of the player round (the round sequence's
    // STAGE_ values).
    int32_t m_nRoundStage = GameModel_RoundSequence::STAGE_PLAYER_MOVE;
    Outcome m_outcome = Outcome::Playing;
    int m_nRefusedInARow = 0;
    int m_nPetSkillEvery = 0;
    int m_nPetId = 0;
    int m_nPetSkill = 0;
    int m_nRoundsPlayed = 0;
    int m_nSecondsPerRound = 0;
    RoundReport m_report;
    Totals m_totals;
    Turn m_turn;
    // Lists of the steps, kept between rounds so that they allocate once.
    std::vector<uint8_t> m_vRemoved;  // per cell, 1 once taken off in the step
    std::vector<GameModel_PieceRemove_alone> m_vSingles;
    std::vector<GameModel_ItemUpdateInfo> m_vMade;
    std::vector<uint8_t> m_vReshuffled;
    std::function<void(const RoundReport&)> m_observer;
};
